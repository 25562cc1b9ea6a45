// The "Data" script class: a data object whose one property, creationDate,
// reads 1 and refuses a set.
#ifndef JS_API_CJS_DATA_H_
#define JS_API_CJS_DATA_H_

#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_objectholder.h"

class CJS_Data : public CJS_ObjectHolder {
 public:
  using CJS_ObjectHolder::CJS_ObjectHolder;

  static int DefineClass(JSRuntimeKey* key, int object_type);
  static std::span<const CJS_ConstantSpec> GetConstantTable() { return {}; }
  static std::span<const CJS_PropertySpec> GetPropertyTable();
  static std::span<const CJS_MethodSpec> GetMethodTable() { return {}; }
  static CJS_ClassDefinition Definition() {
    return {DefineClass, GetConstantTable, GetPropertyTable, GetMethodTable, nullptr};
  }
};

class CJS_DataImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"Data";
  using CJS_EmbedObj::CJS_EmbedObj;

  bool creationDate(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
    if (value.IsSetting()) return false;
    value.PutInt(1);
    return true;
  }
};

#endif  // JS_API_CJS_DATA_H_
