// The "FDF" script object: the method names of an FDF document with no
// document behind them; every method accepts anything, does nothing and
// succeeds.
#ifndef JS_API_CJS_FDF_H_
#define JS_API_CJS_FDF_H_

#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_objectholder.h"

class CJS_FDFImpl;

class CJS_FDF : public CJS_ScriptClass<CJS_FDF, CJS_FDFImpl> {
 public:
  using CJS_ScriptClass::CJS_ScriptClass;
  static std::span<const CJS_MethodSpec> GetMethodTable();
};

class CJS_FDFImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"FDF";
  using CJS_EmbedObj::CJS_EmbedObj;

  bool addContact(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue&, CKL_WideString&) {
    return true;
  }
  bool addRequest(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue&, CKL_WideString&) {
    return true;
  }
  bool close(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue&, CKL_WideString&) {
    return true;
  }
  bool mail(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue&, CKL_WideString&) {
    return true;
  }
  bool save(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue&, CKL_WideString&) {
    return true;
  }
};

#endif  // JS_API_CJS_FDF_H_
