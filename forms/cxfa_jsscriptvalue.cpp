#include "forms/cxfa_jsscriptvalue.h"

#include <cmath>
#include <limits>
#include <new>

#include "js/api/cjs_typedvalue.h"
#include "js/engine/js_alloc.h"
#include "js/engine/js_engine.h"

namespace xfa_jsscriptvalue {

// The number truncated toward zero; NaN reads 0 and numbers past the range
// of 64 bits read its ends, so no conversion is undefined.
int64_t Truncated(double number) {
  if (std::isnan(number)) return 0;
  constexpr double kLimit = 9223372036854775807.0;
  if (number >= kLimit) return std::numeric_limits<int64_t>::max();
  if (number <= -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(number);
}

// The collector does not scan the handles' heap memory, so each handle
// roots what it holds for as long as it holds it.
void Root(void* pointer) {
  if (pointer) JSEngine_AddRoot(pointer);
}

void Unroot(void* pointer) {
  if (pointer) JSEngine_RemoveRoot(pointer);
}

// JSEngine_NewValue makes a placeholder that holds nothing yet: the engine
// answers no question about it, so it reads as an empty handle.
bool Readable(const JSValue* value) { return value && value->kind != &kJSAbstractKind; }

bool HoldsObject(JSValue* value) {
  if (!Readable(value)) return false;
  const int32_t type = value ? JSApi_GetValueTypeEntry(value) : kJSApiTypeNone;
  return type == kJSApiTypeObject || type == kJSApiTypeHostObject;
}

}  // namespace xfa_jsscriptvalue

// ---- Values ------------------------------------------------------------

CXFA_JSScriptValue::CXFA_JSScriptValue(JSValue* value) { Hold(value); }

CXFA_JSScriptValue* CXFA_JSScriptValue::Wrap(JSValue* value) {
  return new (std::nothrow) CXFA_JSScriptValue(value);
}

CXFA_JSScriptValue::~CXFA_JSScriptValue() { xfa_jsscriptvalue::Unroot(value_); }

void CXFA_JSScriptValue::Hold(JSValue* value) {
  if (value == value_) return;
  xfa_jsscriptvalue::Root(value);
  xfa_jsscriptvalue::Unroot(value_);
  value_ = value;
}

JSValue* CXFA_JSScriptValue::EnsureEngineValue() {
  if (!value_) Hold(JSEngine_NewValue());
  return value_;
}

void CXFA_JSScriptValue::Assign(JSValue* source) {
  if (!xfa_jsscriptvalue::Readable(source)) return;
  if (JSValue* value = EnsureEngineValue()) JSEngine_CopyValue(value, source);
}

int32_t CXFA_JSScriptValue::GetType() {
  return xfa_jsscriptvalue::Readable(value_) ? JSApi_GetValueTypeEntry(value_) : kJSApiTypeNone;
}

void CXFA_JSScriptValue::SetBoolean(bool value) {
  if (JSValue* engine = EnsureEngineValue()) JSEngine_AssignBool(engine, value ? 1 : 0);
}

void CXFA_JSScriptValue::SetNumber(double value) {
  if (JSValue* engine = EnsureEngineValue()) JSEngine_AssignDouble(engine, value);
}

void CXFA_JSScriptValue::SetInteger64(int64_t value) { SetNumber(static_cast<double>(value)); }

void CXFA_JSScriptValue::SetInteger(int32_t value) {
  if (JSValue* engine = EnsureEngineValue()) JSEngine_AssignInt(engine, value);
}

void CXFA_JSScriptValue::SetUnsigned(uint32_t value) { SetNumber(static_cast<double>(value)); }

void CXFA_JSScriptValue::SetUInt16(uint16_t value) { SetInteger(static_cast<int32_t>(value)); }

void CXFA_JSScriptValue::SetObject(CXFA_ScriptEngineObject* object) {
  Dobject* engine_object = XFAJS_EngineObjectOf(object);
  if (!engine_object) {
    SetNull();
    return;
  }
  if (JSValue* engine = EnsureEngineValue()) JSEngine_AssignObject(engine, engine_object);
}

void CXFA_JSScriptValue::SetString(const KL_WCHAR* text) {
  if (JSValue* engine = EnsureEngineValue()) JSEngine_AssignString(engine, text ? text : u"");
}

void CXFA_JSScriptValue::SetArray(CXFA_ScriptArray* array) {
  auto* js_array = dynamic_cast<CXFA_JSScriptArray*>(array);
  if (!js_array || !js_array->GetEngineArray()) {
    SetNull();
    return;
  }
  if (JSValue* engine = EnsureEngineValue())
    JSEngine_AssignArray(engine, js_array->GetEngineArray());
}

void CXFA_JSScriptValue::SetNull() {
  if (JSValue* engine = EnsureEngineValue()) JSEngine_AssignNull(engine);
}

bool CXFA_JSScriptValue::ToBoolean() {
  return xfa_jsscriptvalue::Readable(value_) && JSEngine_ToBool(value_) != 0;
}

double CXFA_JSScriptValue::ToNumber() {
  return xfa_jsscriptvalue::Readable(value_) ? JSEngine_ToNumber(value_) : 0.0;
}

int64_t CXFA_JSScriptValue::ToInteger64() { return xfa_jsscriptvalue::Truncated(ToNumber()); }

// The narrower reads keep the low bits of the truncated number.
int32_t CXFA_JSScriptValue::ToInteger() { return static_cast<int32_t>(ToInteger64()); }

uint32_t CXFA_JSScriptValue::ToUnsigned() { return static_cast<uint32_t>(ToInteger64()); }

uint16_t CXFA_JSScriptValue::ToUInt16() { return static_cast<uint16_t>(ToInteger64()); }

void CXFA_JSScriptValue::ToString(CKL_WideString& text) {
  const char16_t* units = xfa_jsscriptvalue::Readable(value_) ? JSEngine_ToString(value_) : nullptr;
  text = units ? CKL_WideString(units) : CKL_WideString();
}

CXFA_ScriptEngineObject* CXFA_JSScriptValue::ToObject() {
  if (!xfa_jsscriptvalue::HoldsObject(value_)) return nullptr;
  return CXFA_JSScriptObject::Wrap(JSEngine_ToObject(value_));
}

CXFA_ScriptArray* CXFA_JSScriptValue::ToArray() {
  if (!xfa_jsscriptvalue::HoldsObject(value_)) return nullptr;
  Dobject* object = JSEngine_ToObject(value_);
  return object ? CXFA_JSScriptArray::Wrap(JSEngine_AsArray(object)) : nullptr;
}

// ---- Objects -----------------------------------------------------------

CXFA_JSScriptObject::CXFA_JSScriptObject(Dobject* object) : object_(object) {
  xfa_jsscriptvalue::Root(object_);
}

CXFA_JSScriptObject::CXFA_JSScriptObject(JSValue* value) : value_(value) {
  xfa_jsscriptvalue::Root(value_);
}

CXFA_JSScriptObject* CXFA_JSScriptObject::Wrap(Dobject* object) {
  return object ? new (std::nothrow) CXFA_JSScriptObject(object) : nullptr;
}

CXFA_JSScriptObject::~CXFA_JSScriptObject() {
  xfa_jsscriptvalue::Unroot(value_);
  xfa_jsscriptvalue::Unroot(object_);
}

Dobject* CXFA_JSScriptObject::GetEngineObject() {
  if (object_) return object_;
  return xfa_jsscriptvalue::HoldsObject(value_) ? JSEngine_ToObject(value_) : nullptr;
}

void CXFA_JSScriptObject::GetTypeName(CKL_WideString& name) {
  Dobject* object = GetEngineObject();
  const char16_t* text = object ? JSEngine_GetObjectTypeName(object) : nullptr;
  name = text ? CKL_WideString(text) : CKL_WideString();
}

void CXFA_JSScriptObject::GetClassName(CKL_WideString& name) {
  Dobject* object = GetEngineObject();
  const char16_t* text = object ? JSEngine_GetObjectClassName(object) : nullptr;
  name = text ? CKL_WideString(text) : CKL_WideString();
}

CXFA_ScriptValue* CXFA_JSScriptObject::GetProperty(const KL_WCHAR* name) {
  Dobject* object = GetEngineObject();
  JSValue* value = object && name ? JSEngine_GetProperty(object, name) : nullptr;
  return value ? CXFA_JSScriptValue::Wrap(value) : nullptr;
}

CXFA_ScriptValue* CXFA_JSScriptObject::SetProperty(const KL_WCHAR* name, CXFA_ScriptValue* value) {
  Dobject* object = GetEngineObject();
  JSValue* engine_value = XFAJS_EngineValueOf(value);
  if (object && name && engine_value) JSEngine_PutProperty(object, name, engine_value);
  return nullptr;
}

// ---- Arrays ------------------------------------------------------------

CXFA_JSScriptArray::CXFA_JSScriptArray(Dobject* array) : array_(array) {
  xfa_jsscriptvalue::Root(array_);
}

CXFA_JSScriptArray* CXFA_JSScriptArray::Wrap(Dobject* array) {
  return array ? new (std::nothrow) CXFA_JSScriptArray(array) : nullptr;
}

CXFA_JSScriptArray::~CXFA_JSScriptArray() { xfa_jsscriptvalue::Unroot(array_); }

int32_t CXFA_JSScriptArray::GetCount() {
  if (!array_) return 0;
  const uint32_t length = JSEngine_GetArrayLength(array_);
  return length > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())
             ? std::numeric_limits<int32_t>::max()
             : static_cast<int32_t>(length);
}

CXFA_ScriptValue* CXFA_JSScriptArray::GetAt(int32_t index) {
  if (!array_ || index < 0 || index >= GetCount()) return nullptr;
  JSValue* value = JSEngine_GetArrayElement(array_, static_cast<uint32_t>(index));
  return value ? CXFA_JSScriptValue::Wrap(value) : nullptr;
}

void CXFA_JSScriptArray::SetAt(int32_t index, CXFA_ScriptValue* value) {
  JSValue* engine_value = XFAJS_EngineValueOf(value);
  if (!array_ || index < 0 || !engine_value) return;
  JSEngine_PutArrayElement(array_, static_cast<uint32_t>(index), engine_value,
                           JSApi_GetValueTypeEntry(engine_value));
}

Dobject* XFAJS_EngineObjectOf(CXFA_ScriptEngineObject* object) {
  auto* js_object = dynamic_cast<CXFA_JSScriptObject*>(object);
  return js_object ? js_object->GetEngineObject() : nullptr;
}

JSValue* XFAJS_EngineValueOf(CXFA_ScriptValue* value) {
  auto* js_value = dynamic_cast<CXFA_JSScriptValue*>(value);
  JSValue* engine_value = js_value ? js_value->GetEngineValue() : nullptr;
  return xfa_jsscriptvalue::Readable(engine_value) ? engine_value : nullptr;
}
