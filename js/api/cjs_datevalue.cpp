#include "js/api/cjs_datevalue.h"

#include "js/engine/js_engine.h"

CJS_DateValue::CJS_DateValue(double time) : value_(JSEngine_NewDate(time)) {}

bool CJS_DateValue::IsValid() const { return value_ && !JSEngine_IsNaN(GetTime()); }

double CJS_DateValue::GetTime() const { return value_ ? JSEngine_ToNumber(value_) : 0; }

int32_t CJS_DateValue::GetYear() const {
  return IsValid() ? JSEngine_YearFromTime(JSEngine_LocalTime(GetTime())) : 0;
}

int32_t CJS_DateValue::GetMonth() const {
  return IsValid() ? JSEngine_MonthFromTime(JSEngine_LocalTime(GetTime())) : 0;
}

int32_t CJS_DateValue::GetDay() const {
  return IsValid() ? JSEngine_DateFromTime(JSEngine_LocalTime(GetTime())) : 0;
}

int32_t CJS_DateValue::GetHours() const {
  return IsValid() ? JSEngine_HourFromTime(JSEngine_LocalTime(GetTime())) : 0;
}

int32_t CJS_DateValue::GetMinutes() const {
  return IsValid() ? JSEngine_MinFromTime(JSEngine_LocalTime(GetTime())) : 0;
}

int32_t CJS_DateValue::GetSeconds() const {
  return IsValid() ? JSEngine_SecFromTime(JSEngine_LocalTime(GetTime())) : 0;
}

CKL_WideString CJS_DateValue::ToWideString() const {
  if (!value_) return CKL_WideString();
  const char16_t* text = JSEngine_ToString(value_);
  return text ? CKL_WideString(text) : CKL_WideString();
}
