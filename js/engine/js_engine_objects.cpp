// The embedding interface's objects, properties and arrays.
#include <charconv>

#include "js/engine/js_alloc.h"
#include "js/engine/js_array.h"
#include "js/engine/js_callcontext.h"
#include "js/engine/js_engine.h"
#include "js/engine/js_engine_runtime.h"
#include "js/engine/js_hostobject.h"
#include "js/engine/js_names.h"
#include "js/engine/js_string.h"
#include "js/engine/js_threadcontext.h"
#include "js/engine/js_trace.h"

namespace js_engine_objects {

Dobject* Checked(Dobject* object) {
  if (!object) JSAssert("js_engine_objects.cpp", 1110);
  return object;
}

JSHostObject* Host(Dobject* object) { return AsHostObject(Checked(object)); }

// The call context of the run in progress for the host context, or null.
JSCallContext* RunFor(JSEngineRuntime* runtime, void* host_context) {
  char digits[32];
  auto made =
      std::to_chars(digits, digits + sizeof(digits), reinterpret_cast<uintptr_t>(host_context));
  size_t length = static_cast<size_t>(made.ptr - digits);
  char16_t units[32];
  for (size_t i = 0; i < length; ++i) units[i] = static_cast<char16_t>(digits[i]);
  JSString* text = JSString::FromText(units, length);
  return text ? static_cast<JSCallContext*>(runtime->runContexts.Lookup(text)) : nullptr;
}

JSString* Name(const char16_t* name) { return JSString::FromZ(name); }

void PutValue(Dobject* object, const char16_t* name, const JSValue& value) {
  JSString* text = Name(name);
  if (text) Checked(object)->Put(nullptr, text, value, 0);
}

const char16_t* Units(JSString* text) { return text ? text->Data() : nullptr; }

}  // namespace js_engine_objects

using js_engine_objects::Checked;
using js_engine_objects::Host;
using js_engine_objects::PutValue;

Dobject* JSEngine_NewObject(JSRuntimeKey* key, void* host_context, int class_index) {
  JSThreadContext* thread = JSThreadContext_Find();
  JSEngineRuntime* runtime = JSEngine_FindRuntime(key);
  if (!thread || !runtime) JSAssert("js_engine_objects.cpp", 1111);
  JSCallContext* run = js_engine_objects::RunFor(runtime, host_context);
  if (!run) return JSHostObject_New(runtime, -1, host_context, nullptr, thread->objectPrototype);
  return JSHostObject_New(runtime, class_index, host_context, run->thisObject,
                          thread->objectPrototype);
}

Dobject* JSEngine_NewRootedObject(JSRuntimeKey* key, void* host_context, int class_index) {
  Dobject* object = JSEngine_NewObject(key, host_context, class_index);
  if (object && !JSEngine_FindRuntime(key)->rootedObjects.Append(object)) return nullptr;
  return object;
}

void JSEngine_DeleteObject(Dobject* object) {
  if (!object) return;
  // The object may still be held by a script: it is emptied and its host
  // side released, but its memory goes back only when nothing reaches it.
  if (JSHostObject* host_object = AsHostObject(object))
    host_object->Destroy();
  else
    object->ClearProperties();
  JSEngine_CollectGarbage();
}

Dobject* JSEngine_GetStaticObject(JSRuntimeKey* key, int class_index) {
  JSEngineRuntime* runtime = JSEngine_FindRuntime(key);
  JSEngineClass* host_class = runtime ? runtime->Class(class_index) : nullptr;
  if (!host_class) JSAssert("js_engine_objects.cpp", 1112);
  return host_class->staticInstance;
}

int JSEngine_GetObjectClassIndex(Dobject* object) {
  JSHostObject* host_object = Host(object);
  return host_object ? host_object->ClassIndex() : -1;
}

JSRuntimeKey* JSEngine_GetObjectRuntime(Dobject* object) {
  JSHostObject* host_object = Host(object);
  JSEngineRuntime* runtime = host_object ? host_object->Runtime() : nullptr;
  return runtime ? runtime->Key() : nullptr;
}

const char16_t* JSEngine_GetObjectTypeName(Dobject* object) {
  return js_engine_objects::Units(Checked(object)->GetTypeName());
}

const char16_t* JSEngine_GetObjectClassName(Dobject* object) {
  return js_engine_objects::Units(Checked(object)->ClassName());
}

void JSEngine_SetPrivate(Dobject* object, void* data) {
  if (JSHostObject* host_object = Host(object)) host_object->privateData = data;
}

void* JSEngine_GetPrivate(Dobject* object) {
  JSHostObject* host_object = Host(object);
  return host_object ? host_object->privateData : nullptr;
}

void JSEngine_SetObjectEqualsHandler(Dobject* object, uintptr_t datum) {
  if (JSHostObject* host_object = Host(object)) host_object->equalityDatum = datum;
}

uintptr_t JSEngine_GetObjectEqualsHandler(Dobject* object) {
  JSHostObject* host_object = Host(object);
  return host_object ? host_object->equalityDatum : 0;
}

void JSEngine_SetObjectCompareHook(Dobject* object, JSEqualityHook hook) {
  if (JSHostObject* host_object = Host(object)) host_object->equalityHook = hook;
}

JSEqualityHook JSEngine_GetObjectCompareHook(Dobject* object) {
  JSHostObject* host_object = Host(object);
  return host_object ? host_object->equalityHook : nullptr;
}

JSValue* JSEngine_GetObjectValue(Dobject* object) {
  return const_cast<JSValue*>(&Checked(object)->InternalValue());
}

Dobject* JSEngine_AsObject(Dobject* object) { return object; }

Dobject* JSEngine_CheckObject(Dobject* object) { return Checked(object); }

Dobject* JSEngine_AsHostObject(Dobject* object) { return Host(object); }

Dobject* JSEngine_AsArray(Dobject* object) {
  return Checked(object)->HasClassName(JSName(kJSN_Array)) ? object : nullptr;
}

JSValue* JSEngine_GetProperty(Dobject* object, const char16_t* name) {
  JSString* text = js_engine_objects::Name(name);
  return text ? Checked(object)->Get(nullptr, text) : nullptr;
}

int32_t JSEngine_EnumProperties(Dobject* object, JSValue** names, JSValue** values) {
  int32_t count = 0;
  for (JSProperty* entry = Checked(object)->Properties().First(); entry; entry = entry->next) {
    if (entry->attributes & (kJSDontEnum | kJSDeleted)) continue;
    if (names) names[count] = &entry->key;
    if (values) values[count] = &entry->value;
    ++count;
  }
  return count;
}

void JSEngine_PutProperty(Dobject* object, const char16_t* name, JSValue* value) {
  if (!value) JSAssert("js_engine_objects.cpp", 1113);
  PutValue(object, name, *value);
}

void JSEngine_PutPropertyString(Dobject* object, const char16_t* name, const char16_t* text) {
  if (JSValue* value = JSEngine_NewString(text)) PutValue(object, name, *value);
}

void JSEngine_PutPropertyInt(Dobject* object, const char16_t* name, int32_t number) {
  if (JSValue* value = JSEngine_NewNumber(number)) PutValue(object, name, *value);
}

void JSEngine_PutPropertyFloat(Dobject* object, const char16_t* name, float number) {
  if (JSValue* value = JSEngine_NewNumberFloat(number)) PutValue(object, name, *value);
}

void JSEngine_PutPropertyDouble(Dobject* object, const char16_t* name, double number) {
  if (JSValue* value = JSEngine_NewNumberDouble(number)) PutValue(object, name, *value);
}

void JSEngine_PutPropertyBool(Dobject* object, const char16_t* name, uint8_t boolean) {
  if (JSValue* value = JSEngine_NewBool(boolean)) PutValue(object, name, *value);
}

void JSEngine_PutPropertyNull(Dobject* object, const char16_t* name) {
  if (JSValue* value = JSEngine_NewNull()) PutValue(object, name, *value);
}

void JSEngine_PutPropertyObject(Dobject* object, const char16_t* name, Dobject* other) {
  PutValue(object, name, JSValue::Object(other));
}

void JSEngine_StorePropertyString(Dobject* object, const char16_t* name, const char16_t* text) {
  JSEngine_PutPropertyString(object, name, text);
}

void JSEngine_StorePropertyInt(Dobject* object, const char16_t* name, int32_t number) {
  JSEngine_PutPropertyInt(object, name, number);
}

void JSEngine_StorePropertyFloat(Dobject* object, const char16_t* name, float number) {
  JSEngine_PutPropertyFloat(object, name, number);
}

void JSEngine_StorePropertyDouble(Dobject* object, const char16_t* name, double number) {
  JSEngine_PutPropertyDouble(object, name, number);
}

void JSEngine_StorePropertyBool(Dobject* object, const char16_t* name, uint8_t boolean) {
  JSEngine_PutPropertyBool(object, name, boolean);
}

void JSEngine_StorePropertyObject(Dobject* object, const char16_t* name, Dobject* other) {
  JSEngine_PutPropertyObject(object, name, other);
}

void JSEngine_StorePropertyNull(Dobject* object, const char16_t* name) {
  JSEngine_PutPropertyNull(object, name);
}

Dobject* JSEngine_NewArray() { return JSArray_New(); }

Dobject* JSEngine_NewPlainObject() {
  JSThreadContext* thread = JSThreadContext_Find();
  return new (nullptr) Dobject(thread ? thread->objectPrototype : nullptr);
}

int32_t JSEngine_PutArrayElement(Dobject* array, uint32_t index, JSValue* value, int32_t code) {
  Checked(array);
  if (!value) JSAssert("js_engine_objects.cpp", 1114);
  switch (code) {
    case kJSTypeString:
      if (JSString* text = value->ToString())
        array->PutIndex(nullptr, index, JSValue::String(text), 0);
      break;
    case kJSTypeNumber:
      array->PutIndex(nullptr, index, JSValue::Number(value->ToNumber()), 0);
      break;
    case kJSTypeObject:
    case kJSTypeHostObject:
      if (Dobject* object = value->ToObject())
        array->PutIndex(nullptr, index, JSValue::Object(object), 0);
      break;
    default:
      break;
  }
  return 1;
}

JSValue* JSEngine_GetArrayElement(Dobject* array, uint32_t index) {
  return Checked(array)->GetIndex(nullptr, index);
}

uint32_t JSEngine_GetArrayLength(Dobject* array) {
  JSValue* length = Checked(array)->Get(nullptr, JSName(kJSN_length));
  return length ? length->ToUint32() : 0;
}
