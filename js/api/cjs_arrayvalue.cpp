#include "js/api/cjs_arrayvalue.h"

#include "js/engine/js_engine.h"

uint32_t CJS_ArrayValue::GetLength() const { return array_ ? JSEngine_GetArrayLength(array_) : 0; }

void CJS_ArrayValue::GetElement(uint32_t index, CJS_TypedValue& value) const {
  if (!array_) {
    value = CJS_TypedValue();
    return;
  }
  value.Attach(JSEngine_GetArrayElement(array_, index), kJSApiTypeObject);
}

void CJS_ArrayValue::SetElement(uint32_t index, const CJS_TypedValue& value) {
  Dobject* array = GetArray();
  if (!array || !value.GetValue()) return;
  JSEngine_PutArrayElement(array, index, value.GetValue(), value.GetType());
}

Dobject* CJS_ArrayValue::GetArray() {
  if (!array_) array_ = JSEngine_NewArray();
  return array_;
}
