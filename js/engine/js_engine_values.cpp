// The embedding interface's values, names, dates and memory.
#include <cmath>
#include <cstring>

#include "js/engine/js_alloc.h"
#include "js/engine/js_engine.h"
#include "js/engine/js_object.h"
#include "js/engine/js_string.h"
#include "js/engine/js_time.h"
#include "js/engine/js_trace.h"

namespace js_engine_values {

JSValue* Checked(JSValue* value) {
  if (!value) JSAssert("js_engine_values.cpp", 1120);
  return value;
}

// Truncation toward zero to 32 bits; NaN and values out of range give the
// processor's "integer indefinite", as the date getters always answered.
int32_t Truncate(double number) {
  if (std::isnan(number) || number >= 2147483648.0 || number <= -2147483649.0) return INT32_MIN;
  return static_cast<int32_t>(number);
}

const char16_t* Units(JSString* text) { return text ? text->Data() : nullptr; }

}  // namespace js_engine_values

using js_engine_values::Checked;
using js_engine_values::Truncate;

JSValue* JSEngine_NewNumber(int32_t number) { return JSValue_New(JSValue::Number(number)); }

JSValue* JSEngine_NewNumberDouble(double number) { return JSValue_New(JSValue::Number(number)); }

JSValue* JSEngine_NewNumberFloat(float number) { return JSValue_New(JSValue::Number(number)); }

JSValue* JSEngine_NewBool(int32_t value) {
  return JSValue_New(JSValue::Boolean((value & 0xFF) != 0));
}

JSValue* JSEngine_NewObjectValue(Dobject* object) { return JSValue_New(JSValue::Object(object)); }

JSValue* JSEngine_NewArrayValue(Dobject* array) { return JSValue_New(JSValue::Object(array)); }

JSValue* JSEngine_NewHostObjectValue(Dobject* object) {
  return JSValue_New(JSValue::Object(object));
}

JSValue* JSEngine_NewString(const char16_t* text) {
  JSString* copy = JSString::FromZ(text);
  return copy ? JSValue_New(JSValue::String(copy)) : nullptr;
}

JSValue* JSEngine_NewStringN(const char16_t* text, uint32_t length) {
  JSString* copy = JSString::FromText(text, length);
  return copy ? JSValue_New(JSValue::String(copy)) : nullptr;
}

JSValue* JSEngine_NewNull() { return JSValue_New(JSValue::Null()); }

JSValue* JSEngine_NewDate(double time) { return JSValue_New(JSValue::Date(time)); }

JSValue* JSEngine_NewValue() { return JSValue_New(JSValue::Abstract()); }

JSValue* JSEngine_GetArgument(JSValue* arguments, uint32_t index) {
  return Checked(arguments) + index;
}

const char16_t* JSEngine_GetValueTypeName(JSValue* value) {
  return js_engine_values::Units(Checked(value)->GetTypeName());
}

int32_t JSEngine_ToInteger(JSValue* value) { return Checked(value)->ToInt32(); }

int32_t JSEngine_ToBool(JSValue* value) { return Checked(value)->ToBoolean() ? 1 : 0; }

double JSEngine_ToNumber(JSValue* value) { return Checked(value)->ToNumber(); }

Dobject* JSEngine_ToObject(JSValue* value) { return Checked(value)->ToObject(); }

const char16_t* JSEngine_ToString(JSValue* value) {
  return js_engine_values::Units(Checked(value)->ToString());
}

void JSEngine_AssignInt(JSValue* value, int32_t number) {
  *Checked(value) = JSValue::Number(number);
}

void JSEngine_AssignFloat(JSValue* value, float number) {
  *Checked(value) = JSValue::Number(number);
}

void JSEngine_AssignDouble(JSValue* value, double number) {
  *Checked(value) = JSValue::Number(number);
}

void JSEngine_AssignDate(JSValue* value, double time) { *Checked(value) = JSValue::Date(time); }

void JSEngine_AssignBool(JSValue* value, uint8_t boolean) {
  *Checked(value) = JSValue::Boolean(boolean != 0);
}

void JSEngine_AssignObject(JSValue* value, Dobject* object) {
  *Checked(value) = JSValue::Object(object);
}

void JSEngine_AssignArray(JSValue* value, Dobject* array) {
  *Checked(value) = JSValue::Object(array);
}

void JSEngine_AssignHostObject(JSValue* value, Dobject* object) {
  *Checked(value) = JSValue::Object(object);
}

void JSEngine_AssignString(JSValue* value, const char16_t* text) {
  Checked(value);
  JSString* copy = JSString::FromZ(text);
  *value = copy ? JSValue::String(copy) : JSValue::Undefined();
}

void JSEngine_AssignNull(JSValue* value) { *Checked(value) = g_JSNull; }

void JSEngine_CopyValue(JSValue* destination, const JSValue* source) {
  if (!source) JSAssert("js_engine_values.cpp", 1121);
  *Checked(destination) = *source;
}

uint32_t JSEngine_HashNameZ(const char16_t* text) {
  size_t length = 0;
  if (text)
    while (text[length]) ++length;
  return JSEngine_HashName(text, length);
}

double JSEngine_DateNow() { return JSTime::LocalTime(JSTime::CurrentTimeValue()); }

int32_t JSEngine_YearFromTime(double time) { return Truncate(JSTime::YearFromTime(time)); }

int32_t JSEngine_MonthFromTime(double time) { return Truncate(JSTime::MonthFromTime(time)); }

int32_t JSEngine_DateFromTime(double time) { return Truncate(JSTime::DateFromTime(time)); }

int32_t JSEngine_HourFromTime(double time) { return Truncate(JSTime::HourFromTime(time)); }

int32_t JSEngine_MinFromTime(double time) { return Truncate(JSTime::MinFromTime(time)); }

int32_t JSEngine_SecFromTime(double time) { return Truncate(JSTime::SecFromTime(time)); }

double JSEngine_ParseDate(const char16_t* text) {
  return JSTime::LocalTime(ParseDateText(text ? text : u""));
}

double JSEngine_MakeDay(int32_t year, int32_t month, int32_t date) {
  return JSTime::MakeDay(year, month, date);
}

double JSEngine_MakeTime(int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds) {
  return JSTime::MakeTime(hours, minutes, seconds, milliseconds);
}

double JSEngine_MakeDate(double day, double time) { return JSTime::MakeDate(day, time); }

double JSEngine_LocalTime(double time) { return JSTime::LocalTime(time); }

int32_t JSEngine_IsNaN(double number) {
  uint64_t bits;
  std::memcpy(&bits, &number, sizeof(bits));
  return ((bits >> 52) & 0x7FF) == 0x7FF && (bits & 0xFFFFFFFFFFFFFull) != 0 ? 1 : 0;
}

void* JSEngine_AllocIn(size_t size, JSAllocContext* context) {
  return JSEngine_Allocate(context, size);
}

void* JSEngine_AllocRecord(size_t size, JSCollector* collector) {
  return JSEngine_AllocFrom(collector, size);
}
