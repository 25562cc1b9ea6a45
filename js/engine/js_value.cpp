#include "js/engine/js_value.h"

#include <cmath>
#include <cstring>

#include "js/engine/js_alloc.h"
#include "js/engine/js_error.h"
#include "js/engine/js_function.h"
#include "js/engine/js_names.h"
#include "js/engine/js_numconv.h"
#include "js/engine/js_object.h"
#include "js/engine/js_object_builtin.h"
#include "js/engine/js_outbuffer.h"
#include "js/engine/js_propertyiterator.h"
#include "js/engine/js_string.h"
#include "js/engine/js_textroutines.h"
#include "js/engine/js_time.h"
#include "js/engine/js_trace.h"

namespace js_value {

JSString* NumberText(double value) {
  if (std::isnan(value)) return JSName(kJSN_NaN);
  if (value >= 0 && value <= 9 && value == std::trunc(value))
    return JSDigitName(static_cast<int>(value));
  if (std::isinf(value)) return JSName(value > 0 ? kJSN_Infinity : kJSN_MinusInfinity);
  char16_t text[kJSNumberTextMax + 1];
  size_t length = JSNumberToText(value, text);
  return JSString::FromText(text, length);
}

int CompareUnits(const JSString* a, const JSString* b) { return StringOrder(a, b); }

// A number compared with a string key: the number's text against the string,
// from the number's side.
int CompareNumberWithString(double number, const JSString* text) {
  JSString* own = NumberText(number);
  if (!own) return -1;
  return CompareUnits(own, text);
}

// Wraps a primitive in an object of the kind's class (js_object_builtin).
Dobject* Wrap(const JSValue& self, JSNameId) { return JSWrapPrimitive(self); }

const char16_t* TextOf(const JSValue& value) {
  JSString* text = value.ToString();
  return text ? text->units : u"";
}

const char16_t* WideClassName(const JSValue& value) {
  JSString* text = JSString::Widen(value.GetClassName());
  return text ? text->units : u"";
}

// ---------------------------------------------------------------------------
// The primitive defaults and the kinds.

class PrimitiveKind : public JSValueKind {
 public:
  constexpr PrimitiveKind() = default;
};

class AbstractKind final : public PrimitiveKind {
 public:
  constexpr AbstractKind() = default;
  bool ToBoolean(const JSValue&) const override { JSAssert("", 3); }
  double ToNumber(const JSValue&) const override { JSAssert("", 4); }
  JSString* ToString(const JSValue&) const override { JSAssert("", 5); }
  Dobject* ToObject(const JSValue&) const override { JSAssert("", 6); }
  int CompareTo(const JSValue&, const JSValue&) const override { JSAssert("", 7); }
  const char* GetClassName() const override { JSAssert("", 8); }
  JSString* GetTypeName(const JSValue&) const override { JSAssert("", 9); }
  uint32_t GetHash(JSValue&) const override { JSAssert("", 10); }
};

class UndefinedKind final : public PrimitiveKind {
 public:
  constexpr UndefinedKind() = default;
  void CheckInvariant(const JSValue&) const override {
    if (std::strcmp(GetClassName(), "Undefined") != 0) JSAssert("", 11);
  }
  bool ToBoolean(const JSValue&) const override { return false; }
  double ToNumber(const JSValue&) const override { return std::nan(""); }
  double ToInteger(const JSValue&) const override { return 0; }
  JSString* ToString(const JSValue&) const override { return JSName(kJSN_undefined); }
  Dobject* ToObject(const JSValue&) const override { return nullptr; }
  int CompareTo(const JSValue&, const JSValue& other) const override {
    return other.kind == this ? 0 : -1;
  }
  const char* GetClassName() const override { return "Undefined"; }
  JSString* GetTypeName(const JSValue&) const override { return JSName(kJSN_undefined); }
  bool IsUndefined() const override { return true; }
  bool IsUndefinedOrNull() const override { return true; }
  uint32_t GetHash(JSValue&) const override { return 0; }
};

class NullKind final : public PrimitiveKind {
 public:
  constexpr NullKind() = default;
  bool ToBoolean(const JSValue&) const override { return false; }
  double ToNumber(const JSValue&) const override { return 0; }
  double ToInteger(const JSValue&) const override { return 0; }
  JSString* ToString(const JSValue&) const override { return JSName(kJSN_null); }
  Dobject* ToObject(const JSValue&) const override { return nullptr; }
  int CompareTo(const JSValue&, const JSValue& other) const override {
    return other.kind == this ? 0 : -1;
  }
  const char* GetClassName() const override { return "Null"; }
  JSString* GetTypeName(const JSValue&) const override { return JSName(kJSN_null); }
  bool IsUndefinedOrNull() const override { return true; }
  uint32_t GetHash(JSValue&) const override { return 0; }
};

class BooleanKind final : public PrimitiveKind {
 public:
  constexpr BooleanKind() = default;
  bool ToBoolean(const JSValue& self) const override { return self.boolean != 0; }
  double ToNumber(const JSValue& self) const override { return self.boolean ? 1 : 0; }
  double ToInteger(const JSValue& self) const override { return self.boolean ? 1 : 0; }
  JSString* ToString(const JSValue& self) const override {
    return JSName(self.boolean ? kJSN_true : kJSN_false);
  }
  Dobject* ToObject(const JSValue& self) const override { return Wrap(self, kJSN_Boolean); }
  int CompareTo(const JSValue& self, const JSValue& other) const override {
    if (std::strcmp(other.GetClassName(), "Boolean") != 0) return -1;
    return static_cast<int>(other.boolean) - static_cast<int>(self.boolean);
  }
  const char* GetClassName() const override { return "Boolean"; }
  JSString* GetTypeName(const JSValue&) const override { return JSName(kJSN_boolean); }
  uint32_t GetHash(JSValue& self) const override { return self.boolean ? 1 : 0; }
};

// Numbers and dates share their arithmetic.
class NumericKind : public PrimitiveKind {
 public:
  constexpr NumericKind() = default;
  bool ToBoolean(const JSValue& self) const override {
    return !(self.number == 0 || std::isnan(self.number));
  }
  double ToNumber(const JSValue& self) const override { return self.number; }
  double ToInteger(const JSValue& self) const override { return JSToInteger(self.number); }
  int32_t ToInt32(const JSValue& self) const override { return JSToInt32(self.number); }
  uint32_t ToUint32(const JSValue& self) const override { return JSToUint32(self.number); }
  uint16_t ToUint16(const JSValue& self) const override { return JSToUint16(self.number); }
  uint32_t GetHash(JSValue& self) const override {
    return static_cast<uint32_t>(static_cast<uint64_t>(JSTruncateToInt64(self.number))) ^
           0x55555555u;
  }
};

class NumberKind final : public NumericKind {
 public:
  constexpr NumberKind() = default;
  JSString* ToStringRadix(const JSValue& self, int radix) const override {
    if (radix < 2 || radix > 36) JSAssert("", 12);
    char16_t text[34];
    size_t length = JSNumberToRadixText(self.number, radix, text);
    return JSString::FromText(text, length);
  }
  JSString* ToString(const JSValue& self) const override { return NumberText(self.number); }
  Dobject* ToObject(const JSValue& self) const override { return Wrap(self, kJSN_Number); }
  int CompareTo(const JSValue& self, const JSValue& other) const override {
    if (other.kind == this) {
      if (self.number > other.number) return 1;
      if (self.number < other.number) return -1;
      return 0;  // equal or unordered: NaN matches any number
    }
    if (other.IsString()) return CompareNumberWithString(self.number, other.string);
    return -1;
  }
  const char* GetClassName() const override { return "Number"; }
  JSString* GetTypeName(const JSValue&) const override { return JSName(kJSN_number); }
  bool IsArrayIndex(const JSValue& self, uint32_t* index) const override {
    *index = JSToUint32(self.number);
    return true;
  }
};

class DateKind final : public NumericKind {
 public:
  constexpr DateKind() = default;
  JSString* ToString(const JSValue& self) const override { return JSDate_ValueText(self.number); }
  Dobject* ToObject(const JSValue& self) const override { return Wrap(self, kJSN_Date); }
  int CompareTo(const JSValue& self, const JSValue& other) const override {
    if (other.kind != this) return -1;
    if (self.number > other.number) return 1;
    if (self.number < other.number) return -1;
    return 0;
  }
  const char* GetClassName() const override { return "Date"; }
  JSString* GetTypeName(const JSValue&) const override { return JSName(kJSN_date); }
};

class StringKind final : public PrimitiveKind {
 public:
  constexpr StringKind() = default;
  bool ToBoolean(const JSValue& self) const override { return self.string->length != 0; }
  double ToNumber(const JSValue& self) const override {
    return JSTextToNumber(self.string->units, self.string->length);
  }
  double ToInteger(const JSValue& self) const override { return JSToInteger(ToNumber(self)); }
  int32_t ToInt32(const JSValue& self) const override { return JSToInt32(ToNumber(self)); }
  uint32_t ToUint32(const JSValue& self) const override { return JSToUint32(ToNumber(self)); }
  uint16_t ToUint16(const JSValue& self) const override { return JSToUint16(ToNumber(self)); }
  JSString* ToString(const JSValue& self) const override { return self.string; }
  JSString* ToSource(const JSValue& self) const override {
    uint32_t length = self.string->length;
    if (length > JSString::kMaxLength - 2) return nullptr;
    JSString* text = JSString::Alloc(length + 2);
    if (!text) return nullptr;
    text->units[0] = u'"';
    std::memcpy(text->units + 1, self.string->units, length * sizeof(char16_t));
    text->units[length + 1] = u'"';
    return text;
  }
  Dobject* ToObject(const JSValue& self) const override { return Wrap(self, kJSN_String); }
  int CompareTo(const JSValue& self, const JSValue& other) const override {
    if (other.kind == this) return CompareUnits(self.string, other.string);
    if (other.IsNumber()) return -CompareNumberWithString(other.number, self.string);
    return -1;
  }
  const char* GetClassName() const override { return "String"; }
  JSString* GetTypeName(const JSValue&) const override { return JSName(kJSN_string); }
  bool IsArrayIndex(const JSValue& self, uint32_t* index) const override {
    *index = 0;
    const JSString* text = self.string;
    if (text->length == 0) return false;
    if (text->units[0] == u'0' && text->length > 1) return false;
    uint32_t value = 0;
    for (uint32_t i = 0; i < text->length; ++i) {
      char16_t unit = text->units[i];
      if (unit < u'0' || unit > u'9') return false;
      if (value > 429496728u) return false;
      value = value * 10 + (unit - u'0');
    }
    *index = value;
    return true;
  }
  uint32_t GetHash(JSValue& self) const override {
    if (self.hash == 0) self.hash = JSEngine_KeyHash(self.string->units, self.string->length);
    return self.hash;
  }
};

class ObjectKind final : public JSValueKind {
 public:
  constexpr ObjectKind() = default;
  JSValue* ToPrimitive(const JSValue& self, JSValue* out, JSString* hint) const override {
    if (!self.object) {
      *out = g_JSUndefined;
      return nullptr;
    }
    if (JSValue* exception = self.object->DefaultValue(out, hint)) return exception;
    if (!out->IsPrimitive()) {
      *out = g_JSUndefined;
      return JSCreateError(nullptr, 69);
    }
    return nullptr;
  }
  bool ToBoolean(const JSValue&) const override { return true; }
  double ToNumber(const JSValue& self) const override {
    JSValue primitive = JSValue::Abstract();
    if (ToPrimitive(self, &primitive, JSName(kJSN_Number)) || !primitive.IsPrimitive())
      return std::nan("");
    return primitive.ToNumber();
  }
  double ToInteger(const JSValue& self) const override { return JSToInteger(ToNumber(self)); }
  int32_t ToInt32(const JSValue& self) const override { return JSToInt32(ToNumber(self)); }
  uint32_t ToUint32(const JSValue& self) const override { return JSToUint32(ToNumber(self)); }
  uint16_t ToUint16(const JSValue& self) const override { return JSToUint16(ToNumber(self)); }
  JSString* ToString(const JSValue& self) const override {
    JSValue primitive = JSValue::Abstract();
    ToPrimitive(self, &primitive, JSName(kJSN_String));
    if (primitive.kind && primitive.IsPrimitive() && primitive.kind != &kJSAbstractKind)
      return primitive.ToString();
    return self.object ? self.object->ClassName() : JSName(kJSN_Object);
  }
  JSString* ToSource(const JSValue& self) const override {
    JSValue* method =
        self.GetHashed(nullptr, JSName(kJSN_toSource), Dobject::NameHash(JSName(kJSN_toSource)));
    JSValue property = method ? *method : g_JSUndefined;
    if (property.IsPrimitive()) return property.ToSource();
    JSValue result = g_JSUndefined;
    if (JSValue* exception = property.Call(nullptr, self.object, &result, nullptr, 0)) {
      EngineTrace("Vobject::toSource() failed with %x\n",
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(exception)));
      return JSName(kJSN_undefined);
    }
    if (result.IsPrimitive()) return result.ToString();
    return JSName(kJSN_undefined);
  }
  Dobject* ToObject(const JSValue& self) const override { return self.object; }
  int CompareTo(const JSValue& self, const JSValue& other) const override {
    if (std::strcmp(other.GetClassName(), "Object") != 0) return -1;
    return self.object == other.object ? 0 : -1;
  }
  const char* GetClassName() const override { return "Object"; }
  JSString* GetTypeName(const JSValue& self) const override {
    return self.object ? self.object->GetTypeName() : nullptr;
  }
  bool IsPrimitive() const override { return false; }
  uint32_t GetHash(JSValue& self) const override {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(self.object));
  }
  JSValue* PutIndex(const JSValue& self, JSCallContext* context, uint32_t index,
                    const JSValue& value) const override {
    return self.object->PutIndex(context, index, value, 0);
  }
  JSValue* Put(const JSValue& self, JSCallContext* context, JSString* name,
               const JSValue& value) const override {
    return self.object->Put(context, name, value, 0);
  }
  JSValue* GetHashed(const JSValue& self, JSCallContext* context, JSString* name,
                     uint32_t hash) const override {
    return self.object->GetHashed(context, name, hash);
  }
  JSValue* GetIndex(const JSValue& self, JSCallContext* context, uint32_t index) const override {
    return self.object->GetIndex(context, index);
  }
  JSValue* Get(const JSValue& self, JSCallContext* context, JSString* name) const override {
    return self.object->Get(context, name);
  }
  JSValue* Construct(const JSValue& self, JSCallContext* context, JSValue* result,
                     JSValue* arguments, uint32_t count) const override {
    return self.object->Construct(context, result, arguments, count);
  }
  JSValue* Call(const JSValue& self, JSCallContext* context, Dobject* this_object, JSValue* result,
                JSValue* arguments, uint32_t count) const override {
    return self.object->Call(context, this_object, result, arguments, count);
  }
  JSValue* StartEnumeration(const JSValue& self, PropertyIterator* iterator) const override {
    JSForIn_Start(iterator, self.object);
    return nullptr;
  }
  void GetErrorInfo(const JSValue& self, JSErrorInfo* info, int32_t line) const override {
    self.object->GetErrorInfo(info, line);
  }
};

constexpr AbstractKind kAbstract;
constexpr UndefinedKind kUndefined;
constexpr NullKind kNull;
constexpr BooleanKind kBoolean;
constexpr NumberKind kNumber;
constexpr StringKind kString;
constexpr ObjectKind kObject;
constexpr DateKind kDate;

}  // namespace js_value

const JSValueKind& kJSAbstractKind = js_value::kAbstract;
const JSValueKind& kJSUndefinedKind = js_value::kUndefined;
const JSValueKind& kJSNullKind = js_value::kNull;
const JSValueKind& kJSBooleanKind = js_value::kBoolean;
const JSValueKind& kJSNumberKind = js_value::kNumber;
const JSValueKind& kJSStringKind = js_value::kString;
const JSValueKind& kJSObjectKind = js_value::kObject;
const JSValueKind& kJSDateKind = js_value::kDate;

const JSValue g_JSUndefined = {&js_value::kUndefined, 0, {0.0}};
const JSValue g_JSNull = {&js_value::kNull, 0, {0.0}};

// ---------------------------------------------------------------------------
// Defaults of the operation table (the primitive behaviour).

void JSValueKind::CheckInvariant(const JSValue&) const {}

JSValue* JSValueKind::ToPrimitive(const JSValue& self, JSValue* out, JSString*) const {
  *out = self;
  return nullptr;
}

double JSValueKind::ToInteger(const JSValue& self) const { return JSToInteger(ToNumber(self)); }
int32_t JSValueKind::ToInt32(const JSValue& self) const { return JSToInt32(ToNumber(self)); }
uint32_t JSValueKind::ToUint32(const JSValue& self) const { return JSToUint32(ToNumber(self)); }
uint16_t JSValueKind::ToUint16(const JSValue& self) const { return JSToUint16(ToNumber(self)); }
JSString* JSValueKind::ToStringRadix(const JSValue& self, int) const { return ToString(self); }
JSString* JSValueKind::ToLocaleString(const JSValue& self) const { return ToString(self); }
JSString* JSValueKind::ToSource(const JSValue& self) const { return ToString(self); }
int JSValueKind::CompareTo(const JSValue&, const JSValue&) const { return -1; }
bool JSValueKind::IsPrimitive() const { return true; }
bool JSValueKind::IsUndefined() const { return false; }
bool JSValueKind::IsUndefinedOrNull() const { return false; }

bool JSValueKind::IsArrayIndex(const JSValue&, uint32_t* index) const {
  *index = 0;
  return false;
}

uint32_t JSValueKind::GetHash(JSValue&) const { return 0; }

JSValue* JSValueKind::PutIndex(const JSValue& self, JSCallContext*, uint32_t index,
                               const JSValue& value) const {
  return JSCreateError(nullptr, 68, index, js_value::TextOf(value), js_value::WideClassName(self));
}

JSValue* JSValueKind::Put(const JSValue& self, JSCallContext*, JSString* name,
                          const JSValue& value) const {
  return JSCreateError(nullptr, 67, name->Data(), js_value::TextOf(value),
                       js_value::WideClassName(self));
}

JSValue* JSValueKind::GetHashed(const JSValue&, JSCallContext*, JSString*, uint32_t) const {
  return JSCreateError(nullptr, 94);
}

JSValue* JSValueKind::GetIndex(const JSValue&, JSCallContext*, uint32_t) const {
  return JSCreateError(nullptr, 94);
}

JSValue* JSValueKind::Get(const JSValue&, JSCallContext*, JSString*) const {
  return JSCreateError(nullptr, 94);
}

JSValue* JSValueKind::Construct(const JSValue& self, JSCallContext*, JSValue* result, JSValue*,
                                uint32_t) const {
  *result = g_JSUndefined;
  JSErrorInfo record{};
  record.code = 5100;
  return JSCreateError(&record, 72, js_value::TextOf(self));
}

JSValue* JSValueKind::Call(const JSValue& self, JSCallContext*, Dobject*, JSValue* result, JSValue*,
                           uint32_t) const {
  *result = g_JSUndefined;
  return JSCreateError(nullptr, 73, js_value::TextOf(self));
}

JSValue* JSValueKind::StartEnumeration(const JSValue&, PropertyIterator*) const {
  return JSCreateError(nullptr, 74);
}

void JSValueKind::GetErrorInfo(const JSValue& self, JSErrorInfo* info, int32_t line) const {
  *info = JSErrorInfo{};
  JSOutBuffer text;
  if (text.AppendWide(u"Unhandled exception: ") && text.AppendWide(js_value::TextOf(self)) &&
      text.AppendUnit(0))
    info->message = reinterpret_cast<const char16_t*>(text.TakeData());
  info->line = line;
}

// ---------------------------------------------------------------------------
// JSValue

JSValue JSValue::Abstract() { return {&js_value::kAbstract, 0, {0.0}}; }
JSValue JSValue::Undefined() { return g_JSUndefined; }
JSValue JSValue::Null() { return g_JSNull; }

JSValue JSValue::Boolean(bool value) {
  JSValue made{&js_value::kBoolean, 0, {0.0}};
  made.boolean = value ? 1 : 0;
  return made;
}

JSValue JSValue::Number(double value) { return {&js_value::kNumber, 0, {value}}; }

JSValue JSValue::String(JSString* text) {
  JSValue made{&js_value::kString, 0, {0.0}};
  made.string = text;
  return made;
}

JSValue JSValue::Object(Dobject* object) {
  JSValue made{&js_value::kObject, 0, {0.0}};
  made.object = object;
  return made;
}

JSValue JSValue::Date(double time) { return {&js_value::kDate, 0, {time}}; }

bool JSValue::IsNumber() const { return kind == &js_value::kNumber; }
bool JSValue::IsString() const { return kind == &js_value::kString; }
bool JSValue::IsDate() const { return kind == &js_value::kDate; }
bool JSValue::IsObject() const { return kind == &js_value::kObject; }

void JSValue::CheckInvariant() const { kind->CheckInvariant(*this); }
JSValue* JSValue::ToPrimitive(JSValue* out, JSString* hint) const {
  return kind->ToPrimitive(*this, out, hint);
}
bool JSValue::ToBoolean() const { return kind->ToBoolean(*this); }
double JSValue::ToNumber() const { return kind->ToNumber(*this); }
double JSValue::ToInteger() const { return kind->ToInteger(*this); }
int32_t JSValue::ToInt32() const { return kind->ToInt32(*this); }
uint32_t JSValue::ToUint32() const { return kind->ToUint32(*this); }
uint16_t JSValue::ToUint16() const { return kind->ToUint16(*this); }
JSString* JSValue::ToStringRadix(int radix) const { return kind->ToStringRadix(*this, radix); }
JSString* JSValue::ToString() const { return kind->ToString(*this); }
JSString* JSValue::ToLocaleString() const { return kind->ToLocaleString(*this); }
JSString* JSValue::ToSource() const { return kind->ToSource(*this); }
Dobject* JSValue::ToObject() const { return kind->ToObject(*this); }
int JSValue::CompareTo(const JSValue& other) const { return kind->CompareTo(*this, other); }
const char* JSValue::GetClassName() const { return kind->GetClassName(); }
JSString* JSValue::GetTypeName() const { return kind->GetTypeName(*this); }
bool JSValue::IsPrimitive() const { return kind->IsPrimitive(); }
bool JSValue::IsUndefined() const { return kind->IsUndefined(); }
bool JSValue::IsUndefinedOrNull() const { return kind->IsUndefinedOrNull(); }
bool JSValue::IsArrayIndex(uint32_t* index) const { return kind->IsArrayIndex(*this, index); }
uint32_t JSValue::GetHash() { return kind->GetHash(*this); }
JSValue* JSValue::PutIndex(JSCallContext* context, uint32_t index, const JSValue& value) const {
  return kind->PutIndex(*this, context, index, value);
}
JSValue* JSValue::Put(JSCallContext* context, JSString* name, const JSValue& value) const {
  return kind->Put(*this, context, name, value);
}
JSValue* JSValue::GetHashed(JSCallContext* context, JSString* name, uint32_t hash) const {
  return kind->GetHashed(*this, context, name, hash);
}
JSValue* JSValue::GetIndex(JSCallContext* context, uint32_t index) const {
  return kind->GetIndex(*this, context, index);
}
JSValue* JSValue::Get(JSCallContext* context, JSString* name) const {
  return kind->Get(*this, context, name);
}
JSValue* JSValue::Construct(JSCallContext* context, JSValue* result, JSValue* arguments,
                            uint32_t count) const {
  return kind->Construct(*this, context, result, arguments, count);
}
JSValue* JSValue::Call(JSCallContext* context, Dobject* this_object, JSValue* result,
                       JSValue* arguments, uint32_t count) const {
  return kind->Call(*this, context, this_object, result, arguments, count);
}
JSValue* JSValue::StartEnumeration(PropertyIterator* iterator) const {
  return kind->StartEnumeration(*this, iterator);
}
void JSValue::GetErrorInfo(JSErrorInfo* info, int32_t line) const {
  kind->GetErrorInfo(*this, info, line);
}

JSValue* JSValue_New(const JSValue& value) {
  auto* made = static_cast<JSValue*>(JSEngine_Alloc(sizeof(JSValue)));
  if (made) *made = value;
  return made;
}

JSString* JSDate_ValueText(double time) { return DateToText(time, JSDateForm::kFull); }
