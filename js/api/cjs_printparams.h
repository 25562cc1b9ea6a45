// The "PrintParams" script class: the settings of one print request
// (interactive level and two numbers no printing reads) and the named
// constants their values come from.
#ifndef JS_API_CJS_PRINTPARAMS_H_
#define JS_API_CJS_PRINTPARAMS_H_

#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_objectholder.h"

class CJS_PrintParamsImpl;

class CJS_PrintParams : public CJS_ScriptClass<CJS_PrintParams, CJS_PrintParamsImpl> {
 public:
  using CJS_ScriptClass::CJS_ScriptClass;
  static std::span<const CJS_PropertySpec> GetPropertyTable();
};

class CJS_PrintParamsImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"PrintParams";
  using CJS_EmbedObj::CJS_EmbedObj;

  bool binaryOK(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&);
  bool bitmapDPI(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&);
  bool interactive(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&);
  // A new object of the thirteen constant sets on every read; read only.
  bool constants(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&);

  int32_t GetInteractive() const { return interactive_; }

 private:
  int32_t binary_ok_ = 1;
  int32_t bitmap_dpi_ = 300;
  int32_t interactive_ = 0;
};

#endif  // JS_API_CJS_PRINTPARAMS_H_
