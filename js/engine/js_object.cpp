#include "js/engine/js_object.h"

#include <cstring>

#include "js/engine/js_callcontext.h"
#include "js/engine/js_error.h"
#include "js/engine/js_function.h"
#include "js/engine/js_names.h"
#include "js/engine/js_string.h"
#include "js/engine/js_trace.h"

namespace js_object {

JSValue IndexKey(uint32_t index) {
  JSValue key;
  key.kind = &kJSNumberKind;
  key.hash = 0;
  key.number = index;
  return key;
}
uint32_t IndexHash(uint32_t index) { return index ^ 0x55555555u; }

const char16_t* ClassText(Dobject* object) {
  JSString* name = object->ClassName();
  return name ? name->units : u"Object";
}

}  // namespace js_object

bool JSString_Equal(const JSString* a, const JSString* b) {
  if (a == b) return true;
  if (!a || !b || a->length != b->length) return false;
  return std::memcmp(a->units, b->units, a->length * sizeof(char16_t)) == 0;
}

void* Dobject::operator new(size_t size, JSAllocContext* context) noexcept {
  return JSEngine_Allocate(context, size);
}

Dobject::Dobject(Dobject* prototype) : prototype_(prototype), className_(JSName(kJSN_Object)) {
  table_.SetParent(prototype ? &prototype->table_ : nullptr);
  value_ = JSValue::Object(this);
}

void Dobject::SetPrototype(Dobject* prototype) {
  ++g_JSPropGeneration;
  prototype_ = prototype;
  table_.SetParent(prototype ? &prototype->table_ : nullptr);
}

uint32_t Dobject::NameHash(JSString* name) { return JSEngine_KeyHash(name->units, name->length); }

bool Dobject::HasClassName(JSString* name) const { return JSString_Equal(className_, name); }

Dobject* Dobject::GetPrototype() { return prototype_; }

JSValue* Dobject::GetHashedNoContext(JSString* name, uint32_t hash) {
  return GetHashed(nullptr, name, hash);
}

JSValue* Dobject::GetIndex(JSCallContext*, uint32_t index) {
  // An element in the element vector is the own entry of its index.
  if (JSProperty* element = table_.Element(index)) return &element->value;
  JSProperty* entry = table_.Find(js_object::IndexKey(index), js_object::IndexHash(index));
  return entry ? &entry->value : nullptr;
}

JSValue* Dobject::Get(JSCallContext* context, JSString* name) {
  return GetHashed(context, name, NameHash(name));
}

JSValue* Dobject::GetHashed(JSCallContext*, JSString* name, uint32_t hash) {
  JSValue key = JSValue::String(name);
  key.hash = hash;
  JSProperty* entry = table_.Find(key, hash);
  return entry ? &entry->value : nullptr;
}

JSValue* Dobject::Lookup(JSString* name) {
  JSValue key = JSValue::String(name);
  uint32_t hash = NameHash(name);
  key.hash = hash;
  JSProperty* entry = table_.Find(key, hash);
  return entry ? &entry->value : nullptr;
}

JSValue* Dobject::PutKey(const JSValue& key, uint32_t hash, const JSValue& value,
                         uint32_t attributes) {
  // A refused put is silent at the object level; only an exhausted heap is
  // reported, as the engine reports it everywhere: no value.
  table_.Put(&context_, key, hash, value, attributes);
  return nullptr;
}

JSValue* Dobject::PutIndex(JSCallContext*, uint32_t index, const JSValue& value,
                           uint32_t attributes) {
  return PutKey(js_object::IndexKey(index), js_object::IndexHash(index), value, attributes);
}

JSValue* Dobject::PutString(JSCallContext* context, JSString* name, JSString* text,
                            uint32_t attributes) {
  return Put(context, name, JSValue::String(text), attributes);
}

JSValue* Dobject::PutNumber(JSCallContext* context, JSString* name, double number,
                            uint32_t attributes) {
  return Put(context, name, JSValue::Number(number), attributes);
}

JSValue* Dobject::PutObject(JSCallContext* context, JSString* name, Dobject* object,
                            uint32_t attributes) {
  return Put(context, name, JSValue::Object(object), attributes);
}

JSValue* Dobject::Put(JSCallContext* context, JSString* name, const JSValue& value,
                      uint32_t attributes) {
  if (context && context->scopeChain) {
    if (JSFunctionObject* function = IsFunctionObject(value))
      function->AppendScope(*context->scopeChain);
  }
  uint32_t hash = NameHash(name);
  JSValue key = JSValue::String(name);
  key.hash = hash;
  return PutKey(key, hash, value, attributes);
}

bool Dobject::CanPut(JSString* name) {
  JSValue key = JSValue::String(name);
  JSProperty* entry = table_.Find(key, NameHash(name));
  return !entry || !(entry->attributes & kJSReadOnly);
}

bool Dobject::HasProperty(JSString* name) { return Lookup(name) != nullptr; }

bool Dobject::HasOwnProperty(JSString* name) {
  JSValue key = JSValue::String(name);
  return table_.FindOwn(key, NameHash(name)) != nullptr;
}

bool Dobject::DeleteIndex(JSCallContext*, uint32_t index) {
  return table_.Delete(js_object::IndexKey(index), js_object::IndexHash(index));
}

bool Dobject::Delete(JSCallContext*, JSString* name) {
  JSValue key = JSValue::String(name);
  return table_.Delete(key, NameHash(name));
}

void Dobject::ClearProperties() { table_.Clear(); }

JSValue* Dobject::DefaultValue(JSValue* out, JSString* hint) {
  bool string_first;
  if (!hint) {
    string_first = HasClassName(JSName(kJSN_Date));
  } else if (JSString_Equal(hint, JSName(kJSN_String))) {
    string_first = true;
  } else if (JSString_Equal(hint, JSName(kJSN_Number))) {
    string_first = false;
  } else {
    JSAssert("", 2);
  }
  JSString* order[2] = {JSName(kJSN_valueOf), JSName(kJSN_toString)};
  if (string_first) std::swap(order[0], order[1]);
  for (JSString* name : order) {
    JSValue* method = Lookup(name);
    if (!method || method->IsPrimitive()) continue;
    JSValue result = JSValue::Undefined();
    if (JSValue* exception = method->Call(nullptr, this, &result, nullptr, 0)) return exception;
    if (result.IsPrimitive()) {
      *out = result;
      return nullptr;
    }
  }
  *out = JSValue::String(className_ ? className_ : JSName(kJSN_Object));
  return nullptr;
}

JSValue* Dobject::Construct(JSCallContext*, JSValue*, JSValue*, uint32_t) {
  return JSCreateError(nullptr, 79, js_object::ClassText(this));
}

JSValue* Dobject::Call(JSCallContext*, Dobject*, JSValue*, JSValue*, uint32_t) {
  return JSCreateError(nullptr, 80, js_object::ClassText(this));
}

JSValue* Dobject::HasInstance(JSCallContext*, const JSValue&, bool* result) {
  *result = false;
  return JSCreateError(nullptr, 81, js_object::ClassText(this));
}

JSString* Dobject::GetTypeName() { return JSName(kJSN_object); }

JSValue* Dobject::PutDefault(const JSValue&) { return JSCreateError(nullptr, 78); }

JSValue* Dobject::PutToCallResult(JSValue*, const JSValue&) { return JSCreateError(nullptr, 65); }

void Dobject::GetErrorInfo(JSErrorInfo* info, int32_t) {
  *info = JSErrorInfo{};
  JSString* text = JSValue::Object(this).ToString();
  info->message = text ? text->units : u"";
}
