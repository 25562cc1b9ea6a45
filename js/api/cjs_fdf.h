// The "FDF" script object: the method names of an FDF document with no
// document behind them; every method accepts anything, does nothing and
// succeeds.
#ifndef JS_API_CJS_FDF_H_
#define JS_API_CJS_FDF_H_

#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_objectholder.h"

class CJS_FDF : public CJS_ObjectHolder {
 public:
  using CJS_ObjectHolder::CJS_ObjectHolder;

  static int DefineClass(JSRuntimeKey* key, int object_type);
  static std::span<const CJS_ConstantSpec> GetConstantTable() { return {}; }
  static std::span<const CJS_PropertySpec> GetPropertyTable() { return {}; }
  static std::span<const CJS_MethodSpec> GetMethodTable();
  static CJS_ClassDefinition Definition() {
    return {DefineClass, GetConstantTable, GetPropertyTable, GetMethodTable, nullptr};
  }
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
