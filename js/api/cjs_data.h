// The "Data" script class: a data object whose one property, creationDate,
// reads 1 and refuses a set.
#ifndef JS_API_CJS_DATA_H_
#define JS_API_CJS_DATA_H_

#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_objectholder.h"

class CJS_DataImpl;

class CJS_Data : public CJS_ScriptClass<CJS_Data, CJS_DataImpl> {
 public:
  using CJS_ScriptClass::CJS_ScriptClass;
  static std::span<const CJS_PropertySpec> GetPropertyTable();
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
