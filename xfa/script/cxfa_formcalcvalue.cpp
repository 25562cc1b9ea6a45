#include "xfa/script/cxfa_formcalcvalue.h"

#include <cmath>
#include <limits>
#include <new>
#include <string_view>

#include "xfa/formcalc/cformcalc_context.h"
#include "xfa/formcalc/cformcalc_hostobject.h"
#include "xfa/formcalc/cformcalc_value.h"

namespace xfa_formcalcvalue {

std::u16string_view ViewOf(const KL_WCHAR* text) {
  return text ? std::u16string_view(text) : std::u16string_view();
}

void DeleteList(CFormcalc_ValueList* list) {
  if (!list) return;
  for (int i = 0; i < list->GetCount(); ++i) delete list->GetAt(i);
  list->Free();
  delete list;
}

}  // namespace xfa_formcalcvalue

CXFA_FormCalcValue* CXFA_FormCalcValue::Create(CFormcalc_Value* value, bool owns) {
  if (!value) return nullptr;
  return new (std::nothrow) CXFA_FormCalcValue(value, owns);
}

CXFA_FormCalcValue::~CXFA_FormCalcValue() {
  if (owns_) delete value_;
}

void CXFA_FormCalcValue::Release() { delete this; }

int32_t CXFA_FormCalcValue::GetType() {
  const CFormcalc_Value* value = value_ ? value_->Dereferenced() : nullptr;
  if (!value) return XFA_SCRIPTVALUE_Object;
  switch (value->Type()) {
    case FM_VT_NULL:
      return XFA_SCRIPTVALUE_Null;
    case FM_VT_NUMBER:
    case FM_VT_DECIMAL:
      return XFA_SCRIPTVALUE_Number;
    case FM_VT_BOOLEAN:
      return XFA_SCRIPTVALUE_Boolean;
    case FM_VT_STRING:
      return XFA_SCRIPTVALUE_String;
    case FM_VT_ARRAY:
      return XFA_SCRIPTVALUE_Array;
    default:
      return XFA_SCRIPTVALUE_Object;
  }
}

void CXFA_FormCalcValue::CopyIn(const CFormcalc_Value& temporary) {
  if (value_) value_->Assign(temporary);
}

void CXFA_FormCalcValue::SetBoolean(bool value) {
  CFormcalc_Value temporary;
  temporary.SetBoolean(value ? 1 : 0);
  CopyIn(temporary);
}

void CXFA_FormCalcValue::SetNumber(double value) {
  CFormcalc_Value temporary;
  temporary.SetNumber(value);
  CopyIn(temporary);
}

void CXFA_FormCalcValue::SetObject(CXFA_ScriptEngineObject* object) {
  CFormcalc_Value temporary;
  temporary.SetObject(object ? static_cast<CXFA_FormCalcEngineObject*>(object)->GetEngineObject()
                             : nullptr);
  CopyIn(temporary);
}

void CXFA_FormCalcValue::SetString(const KL_WCHAR* text) {
  CFormcalc_Value temporary;
  temporary.SetString(xfa_formcalcvalue::ViewOf(text));
  CopyIn(temporary);
}

void CXFA_FormCalcValue::SetArray(CXFA_ScriptArray* array) {
  if (!array) return;
  CFormcalc_Value temporary;
  temporary.SetArray(new CFormcalc_ValueList);
  const int32_t count = array->GetCount();
  for (int32_t i = 0; i < count; ++i) {
    CXFA_ScriptValue* element = array->GetAt(i);
    if (!element) continue;
    CFormcalc_Value* source = static_cast<CXFA_FormCalcValue*>(element)->GetEngineValue();
    auto* copy = new CFormcalc_Value;
    if (source) copy->Assign(*source);
    temporary.ArrayAppend(copy);
    element->Release();
  }
  CopyIn(temporary);
}

void CXFA_FormCalcValue::SetNull() {
  CFormcalc_Value temporary;
  temporary.SetNull();
  CopyIn(temporary);
}

bool CXFA_FormCalcValue::ToBoolean() { return value_ && value_->ToBoolean() != 0; }

double CXFA_FormCalcValue::ToNumber() { return value_ ? value_->ToNumber() : 0; }

namespace xfa_formcalcvalue {

// Truncates toward zero; a NaN or a number outside the type gives the
// nearest bound (0 for NaN) instead of undefined behaviour.
template <typename T>
T Truncate(double number) {
  if (std::isnan(number)) return 0;
  const double truncated = std::trunc(number);
  constexpr double kLow = static_cast<double>(std::numeric_limits<T>::min());
  constexpr double kHigh = static_cast<double>(std::numeric_limits<T>::max());
  if (truncated <= kLow) return std::numeric_limits<T>::min();
  if (truncated >= kHigh) return std::numeric_limits<T>::max();
  return static_cast<T>(truncated);
}

}  // namespace xfa_formcalcvalue

int64_t CXFA_FormCalcValue::ToInteger64() {
  return xfa_formcalcvalue::Truncate<int64_t>(ToNumber());
}
int32_t CXFA_FormCalcValue::ToInteger() { return xfa_formcalcvalue::Truncate<int32_t>(ToNumber()); }
uint32_t CXFA_FormCalcValue::ToUnsigned() {
  return xfa_formcalcvalue::Truncate<uint32_t>(ToNumber());
}
uint16_t CXFA_FormCalcValue::ToUInt16() {
  return xfa_formcalcvalue::Truncate<uint16_t>(ToNumber());
}

void CXFA_FormCalcValue::ToString(CKL_WideString& text) {
  text.Empty();
  if (!value_) return;
  const CFormcalc_String string = value_->ToStringValue();
  const std::u16string_view view = string.View();
  text = CKL_WideStringView(view);
}

CXFA_ScriptEngineObject* CXFA_FormCalcValue::ToObject() {
  const CFormcalc_Value* value = value_ ? value_->Dereferenced() : nullptr;
  CFormcalc_Object* object = value ? value->Object() : nullptr;
  return object ? new (std::nothrow) CXFA_FormCalcEngineObject(object) : nullptr;
}

CXFA_ScriptArray* CXFA_FormCalcValue::ToArray() {
  const CFormcalc_Value* value = value_ ? value_->Dereferenced() : nullptr;
  if (!value || value->Type() != FM_VT_ARRAY) return nullptr;
  return new (std::nothrow) CXFA_FormCalcArray(value->Array(), false);
}

void CXFA_FormCalcEngineObject::GetClassName(CKL_WideString& name) {
  name.Empty();
  auto* host = dynamic_cast<CFormcalc_HostObject*>(object_);
  CFormcalc_Context* context = host ? host->OwnerContext() : nullptr;
  const CFormcalc_ClassDef* def = context ? context->GetClass(host->ClassIndex()) : nullptr;
  if (def) name = CKL_WideStringView(def->name.View());
}

void CXFA_FormCalcEngineObject::GetTypeName(CKL_WideString& name) {
  name.Empty();
  if (auto* host = dynamic_cast<CFormcalc_HostObject*>(object_)) name = host->TypeName();
}

CXFA_ScriptValue* CXFA_FormCalcEngineObject::GetProperty(const KL_WCHAR* name) {
  if (!object_) return nullptr;
  auto* value = new CFormcalc_Value;
  uint32_t flags = 0;
  if (!object_->GetProperty(FM_GetCurrentRun(), xfa_formcalcvalue::ViewOf(name), value, &flags)) {
    delete value;
    return nullptr;
  }
  return CXFA_FormCalcValue::Create(value, true);
}

CXFA_ScriptValue* CXFA_FormCalcEngineObject::SetProperty(const KL_WCHAR* name,
                                                         CXFA_ScriptValue* value) {
  if (!object_ || !value) return nullptr;
  CFormcalc_Value* engine_value = static_cast<CXFA_FormCalcValue*>(value)->GetEngineValue();
  if (!engine_value) return nullptr;
  const int answer =
      object_->SetProperty(FM_GetCurrentRun(), xfa_formcalcvalue::ViewOf(name), *engine_value, 0);
  return answer == FM_SET_STORED ? value : nullptr;
}

CXFA_FormCalcArray::~CXFA_FormCalcArray() {
  if (owns_) xfa_formcalcvalue::DeleteList(list_);
}

void CXFA_FormCalcArray::Release() { delete this; }

int32_t CXFA_FormCalcArray::GetCount() { return list_ ? list_->GetCount() : 0; }

CXFA_ScriptValue* CXFA_FormCalcArray::GetAt(int32_t index) {
  if (!list_ || index < 0 || index >= list_->GetCount()) return nullptr;
  return CXFA_FormCalcValue::Create(list_->GetAt(index), false);
}

void CXFA_FormCalcArray::SetAt(int32_t index, CXFA_ScriptValue* value) {
  if (!value || !list_) return;
  while (list_->GetCount() < index) {
    const int before = list_->GetCount();
    list_->Add(nullptr);
    if (list_->GetCount() == before) return;
  }
  CFormcalc_Value* source = static_cast<CXFA_FormCalcValue*>(value)->GetEngineValue();
  auto* copy = new CFormcalc_Value;
  if (source) copy->Assign(*source);
  const int before = list_->GetCount();
  list_->Add(copy);
  if (list_->GetCount() == before) delete copy;
}
