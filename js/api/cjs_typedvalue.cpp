#include "js/api/cjs_typedvalue.h"

#include <array>
#include <string_view>

#include "js/api/cjs_arrayvalue.h"
#include "js/api/cjs_datevalue.h"
#include "js/api/cjs_objectholder.h"
#include "js/api/cjs_propertyvalue.h"
#include "js/engine/js_engine.h"

namespace cjs_typedvalue {

struct TypeName {
  std::u16string_view name;
  int32_t code;
};

// The type names the engine gives, in the order they are compared.
constexpr std::array<TypeName, 8> kTypeNames = {{
    {u"undefined", kJSApiTypeUndefined},
    {u"null", kJSApiTypeNull},
    {u"string", kJSApiTypeString},
    {u"number", kJSApiTypeNumber},
    {u"boolean", kJSApiTypeBoolean},
    {u"date", kJSApiTypeDate},
    {u"object", kJSApiTypeObject},
    {u"klobj", kJSApiTypeHostObject},
}};

// Types are told apart by the hash of their name, made once.
const std::array<uint32_t, 8>& TypeHashes() {
  static const std::array<uint32_t, 8> hashes = [] {
    std::array<uint32_t, 8> made{};
    for (size_t i = 0; i < kTypeNames.size(); ++i)
      made[i] = JSEngine_HashName(kTypeNames[i].name.data(), kTypeNames[i].name.size());
    return made;
  }();
  return hashes;
}

Dobject* ObjectOf(JSValue* value) { return value ? JSEngine_ToObject(value) : nullptr; }

bool HasClassName(Dobject* object, const char16_t* class_name) {
  if (!object) return false;
  const char16_t* name = JSEngine_GetObjectClassName(object);
  return name && std::u16string_view(name) == class_name;
}

}  // namespace cjs_typedvalue

int32_t JSApi_GetValueType(JSValue* value) {
  if (!value) return kJSApiTypeNone;
  const char16_t* name = JSEngine_GetValueTypeName(value);
  if (!name) return kJSApiTypeNone;
  const uint32_t hash = JSEngine_HashNameZ(name);
  const auto& hashes = cjs_typedvalue::TypeHashes();
  for (size_t i = 0; i < hashes.size(); ++i) {
    if (hashes[i] == hash) return cjs_typedvalue::kTypeNames[i].code;
  }
  return kJSApiTypeNone;
}

int32_t JSApi_GetValueTypeEntry(JSValue* value) { return JSApi_GetValueType(value); }

CJS_TypedValue JSApi_TypedValueFromEngine(JSValue* value) {
  const int32_t code = JSApi_GetValueType(value);
  if (code == kJSApiTypeObject) {
    Dobject* object = cjs_typedvalue::ObjectOf(value);
    if (cjs_typedvalue::HasClassName(object, u"String")) {
      if (JSValue* primitive = JSEngine_GetObjectValue(object))
        return CJS_TypedValue::Wrap(primitive, kJSApiTypeString);
    }
  }
  if (code == kJSApiTypeNone) return CJS_TypedValue();
  return CJS_TypedValue::Wrap(value, code);
}

CJS_TypedValue CJS_TypedValue::Wrap(JSValue* value, int32_t code) {
  CJS_TypedValue typed;
  typed.Attach(value, code);
  return typed;
}

void CJS_TypedValue::Attach(JSValue* value, int32_t code) {
  value_ = value;
  type_ = code;
}

CJS_TypedValue CJS_TypedValue::FromInt(int32_t number) {
  CJS_TypedValue typed;
  typed.SetInt(number);
  return typed;
}

CJS_TypedValue CJS_TypedValue::FromBool(bool value) {
  CJS_TypedValue typed;
  typed.SetBool(value);
  return typed;
}

CJS_TypedValue CJS_TypedValue::FromFloat(float number) {
  CJS_TypedValue typed;
  typed.SetFloat(number);
  return typed;
}

CJS_TypedValue CJS_TypedValue::FromDouble(double number) {
  CJS_TypedValue typed;
  typed.SetDouble(number);
  return typed;
}

CJS_TypedValue CJS_TypedValue::FromHostObject(Dobject* object) {
  CJS_TypedValue typed;
  typed.SetHostObject(object);
  return typed;
}

CJS_TypedValue CJS_TypedValue::FromObject(Dobject* object) {
  CJS_TypedValue typed;
  typed.SetObject(object);
  return typed;
}

CJS_TypedValue CJS_TypedValue::FromHolder(CJS_ObjectHolder* holder) {
  CJS_TypedValue typed;
  typed.SetHolder(holder);
  return typed;
}

CJS_TypedValue CJS_TypedValue::FromWideString(const CKL_WideString& text) {
  CJS_TypedValue typed;
  typed.SetWideString(text);
  return typed;
}

CJS_TypedValue CJS_TypedValue::FromByteString(const CKL_ByteString& text) {
  CJS_TypedValue typed;
  typed.SetByteString(text);
  return typed;
}

CJS_TypedValue CJS_TypedValue::FromArray(CJS_ArrayValue& array) {
  CJS_TypedValue typed;
  typed.SetArray(array);
  return typed;
}

void CJS_TypedValue::AssignFromProperty(const CJS_PropertyValue& property) {
  if (!property.GetValue()) return;
  value_ = property.GetValue();
  type_ = property.GetType();
}

int32_t CJS_TypedValue::ToInteger() const { return value_ ? JSEngine_ToInteger(value_) : 0; }

bool CJS_TypedValue::ToBool() const { return value_ && JSEngine_ToBool(value_) != 0; }

double CJS_TypedValue::ToDouble() const { return value_ ? JSEngine_ToNumber(value_) : 0; }

CKL_WideString CJS_TypedValue::ToWideString() const {
  if (!value_) return CKL_WideString();
  const char16_t* text = JSEngine_ToString(value_);
  return text ? CKL_WideString(text) : CKL_WideString();
}

CKL_ByteString CJS_TypedValue::ToByteString() const {
  return CKL_ByteString::FromUnicode(ToWideString());
}

bool CJS_TypedValue::IsObjectOfClass(const char16_t* class_name) const {
  return cjs_typedvalue::HasClassName(cjs_typedvalue::ObjectOf(value_), class_name);
}

Dobject* CJS_TypedValue::ToHostObject() const {
  return IsObjectOfClass(u"KlObj") ? cjs_typedvalue::ObjectOf(value_) : nullptr;
}

CJS_ObjectHolder* CJS_TypedValue::ToHolder() const {
  Dobject* object = ToHostObject();
  return object ? static_cast<CJS_ObjectHolder*>(JSEngine_GetPrivate(object)) : nullptr;
}

Dobject* CJS_TypedValue::ToPlainObject() const {
  return IsObjectOfClass(u"Object") ? cjs_typedvalue::ObjectOf(value_) : nullptr;
}

Dobject* CJS_TypedValue::ToArrayObject() const {
  return IsArrayObject() ? cjs_typedvalue::ObjectOf(value_) : nullptr;
}

bool CJS_TypedValue::IsArrayObject() const {
  return value_ && type_ == kJSApiTypeObject && IsObjectOfClass(u"Array");
}

bool CJS_TypedValue::IsDateObject() const {
  return value_ && type_ == kJSApiTypeObject && IsObjectOfClass(u"Date");
}

bool CJS_TypedValue::ConvertToArray(CJS_ArrayValue& array) const {
  if (!IsArrayObject()) return false;
  array.Attach(cjs_typedvalue::ObjectOf(value_));
  return true;
}

bool CJS_TypedValue::ConvertToDate(CJS_DateValue& date) const {
  if (!value_) return false;
  if (type_ == kJSApiTypeDate) {
    JSValue* made = JSEngine_NewDate(ToDouble());
    if (!made) return false;
    date.Attach(made);
    return true;
  }
  if (!IsDateObject()) return false;
  date.Attach(value_);
  return true;
}

void CJS_TypedValue::SetInt(int32_t number) {
  if (value_)
    JSEngine_AssignInt(value_, number);
  else if (!(value_ = JSEngine_NewNumber(number)))
    return;
  type_ = kJSApiTypeNumber;
}

void CJS_TypedValue::SetDouble(double number) {
  if (value_)
    JSEngine_AssignDouble(value_, number);
  else if (!(value_ = JSEngine_NewNumberDouble(number)))
    return;
  type_ = kJSApiTypeNumber;
}

void CJS_TypedValue::SetFloat(float number) {
  if (value_)
    JSEngine_AssignFloat(value_, number);
  else if (!(value_ = JSEngine_NewNumberFloat(number)))
    return;
  type_ = kJSApiTypeNumber;
}

void CJS_TypedValue::SetBool(bool value) {
  if (value_)
    JSEngine_AssignBool(value_, value ? 1 : 0);
  else if (!(value_ = JSEngine_NewBool(value ? 1 : 0)))
    return;
  type_ = kJSApiTypeBoolean;
}

void CJS_TypedValue::SetWideString(const CKL_WideString& text) {
  if (value_)
    JSEngine_AssignString(value_, text);
  else if (!(value_ = JSEngine_NewString(text)))
    return;
  type_ = kJSApiTypeString;
}

void CJS_TypedValue::SetByteString(const CKL_ByteString& text) {
  SetWideString(CKL_WideString::FromLocal(static_cast<const char*>(text), text.GetLength()));
}

void CJS_TypedValue::SetObject(Dobject* object) {
  if (value_)
    JSEngine_AssignObject(value_, object);
  else if (!(value_ = JSEngine_NewObjectValue(object)))
    return;
  type_ = kJSApiTypeObject;
}

void CJS_TypedValue::SetHostObject(Dobject* object) {
  if (value_)
    JSEngine_AssignHostObject(value_, object);
  else if (!(value_ = JSEngine_NewHostObjectValue(object)))
    return;
  type_ = kJSApiTypeHostObject;
}

void CJS_TypedValue::SetHolder(CJS_ObjectHolder* holder) {
  if (!holder || !holder->GetScriptObject()) return;
  SetHostObject(holder->GetScriptObject());
}

void CJS_TypedValue::SetNull() {
  JSValue* null_value = JSEngine_NewNull();
  if (!null_value) return;
  if (value_)
    JSEngine_CopyValue(value_, null_value);
  else
    value_ = null_value;
  type_ = kJSApiTypeNull;
}

void CJS_TypedValue::SetArray(CJS_ArrayValue& array) {
  Dobject* object = array.GetArray();
  if (!object) return;
  if (value_)
    JSEngine_AssignArray(value_, object);
  else if (!(value_ = JSEngine_NewArrayValue(object)))
    return;
  type_ = kJSApiTypeObject;
}

void CJS_TypedValue::SetDate(const CJS_DateValue& date) {
  if (value_)
    JSEngine_AssignDate(value_, date.GetTime());
  else if (!(value_ = JSEngine_NewDate(date.GetTime())))
    return;
  type_ = kJSApiTypeDate;
}

void CJS_TypedValue::Assign(const CJS_TypedValue& other) {
  if (!value_ && !(value_ = JSEngine_NewValue())) return;
  if (other.value_) JSEngine_CopyValue(value_, other.value_);
  type_ = other.type_;
}
