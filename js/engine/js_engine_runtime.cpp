#include "js/engine/js_engine_runtime.h"

#include <atomic>
#include <charconv>

#include "js/engine/js_alloc.h"
#include "js/engine/js_collector.h"
#include "js/engine/js_collectortable.h"
#include "js/engine/js_declaredfunction.h"
#include "js/engine/js_hostobject.h"
#include "js/engine/js_string.h"
#include "js/engine/js_threadcontext.h"
#include "js/engine/js_time.h"
#include "js/engine/js_trace.h"

namespace js_engine_runtime {

std::atomic<double> g_local_time_zone_offset{0};

// The key's full address in decimal.
JSString* KeyText(JSRuntimeKey* key) { return JSEngine_AddressText(key); }

JSString* Copy(const char16_t* name) { return name ? JSString::FromZ(name) : nullptr; }

bool ClassNamed(JSEngineRuntime* runtime, const JSString* name) {
  for (size_t i = 0; i < runtime->classes.Count(); ++i) {
    JSEngineClass* host_class = runtime->Class(static_cast<int>(i));
    if (host_class && host_class->name && JSString_Equal(host_class->name, name)) return true;
  }
  return false;
}

bool NameInUse(JSEngineRuntime* runtime, const JSString* name) {
  return runtime->globals.Lookup(name) || runtime->reservedNames.Lookup(name) ||
         ClassNamed(runtime, name);
}

int AddMember(JSRuntimeKey* key, int class_index, JSNameMap JSEngineClass::*map,
              const char16_t* name, JSGlobalEntry** entry_out) {
  JSEngineRuntime* runtime = JSEngine_FindRuntime(key);
  JSEngineClass* host_class = runtime ? runtime->Class(class_index) : nullptr;
  JSString* text = Copy(name);
  if (!host_class || !text) return kJSRefused;
  JSGlobalEntry* entry = new (nullptr) JSGlobalEntry;
  JSAllocContext context;
  if (!entry || !(host_class->*map).Insert(text, entry, &context)) return kJSRefused;
  *entry_out = entry;
  return 0;
}

int AddGlobal(JSRuntimeKey* key, const char16_t* name, JSGlobalEntry** entry_out) {
  JSEngineRuntime* runtime = JSEngine_FindRuntime(key);
  JSString* text = Copy(name);
  if (!runtime || !text || NameInUse(runtime, text)) return kJSRefused;
  JSGlobalEntry* entry = new (nullptr) JSGlobalEntry;
  JSAllocContext context;
  if (!entry || !runtime->globals.Insert(text, entry, &context)) return kJSRefused;
  *entry_out = entry;
  return 0;
}

}  // namespace js_engine_runtime

bool JSEngine_Initialize() {
  JSThreadContext* context = JSThreadContext_Get();
  JSCollector* collector = JSCollectorTable_Get();
  if (!context || !collector) return false;
  if (context->runtimes) JSAssert("", 1001);
  collector->AddRange(JSThreadContext_TableBegin(), JSThreadContext_TableEnd());
  js_engine_runtime::g_local_time_zone_offset.store(JSTime_Initialize());
  context->collector = collector;
  context->runtimes = new (nullptr) JSNameMap;
  JSInterpreter_Install();
  return context->runtimes != nullptr;
}

double JSEngine_LocalTimeZoneOffset() { return js_engine_runtime::g_local_time_zone_offset.load(); }

void JSEngine_Terminate() {
  JSThreadContext* context = JSThreadContext_Find();
  if (!context || !context->runtimes) JSAssert("", 1002);
  context->runtimes->Destroy(true);
  JSThreadContext_Release();
  JSCollector* collector = JSCollectorTable_Get();
  if (collector) {
    collector->FullCollect();
    collector->RemoveRange(JSThreadContext_TableBegin());
  }
  JSCollectorTable_Release();
}

void JSEngine_RetireObject(Dobject* object) {
  if (!object) return;
  if (JSHostObject* host_object = AsHostObject(object))
    host_object->Destroy();
  else
    object->ClearProperties();
}

JSString* JSEngine_AddressText(const void* pointer) {
  char digits[32];
  auto made = std::to_chars(digits, digits + sizeof(digits), reinterpret_cast<uintptr_t>(pointer));
  size_t length = static_cast<size_t>(made.ptr - digits);
  char16_t units[32];
  for (size_t i = 0; i < length; ++i) units[i] = static_cast<char16_t>(digits[i]);
  return JSString::FromText(units, length);
}

JSEngineRuntime* JSEngine_FindRuntime(JSRuntimeKey* key) {
  JSThreadContext* context = JSThreadContext_Find();
  if (!context || !context->runtimes || !key) return nullptr;
  JSString* text = js_engine_runtime::KeyText(key);
  return text ? static_cast<JSEngineRuntime*>(context->runtimes->Lookup(text)) : nullptr;
}

JSEngineRuntime* JSEngine_CreateRuntime(JSRuntimeKey* key) {
  JSThreadContext* context = JSThreadContext_Find();
  if (!context || !context->runtimes || !key) return nullptr;
  JSEngine_SetStackBottom(__builtin_frame_address(0));
  JSString* text = js_engine_runtime::KeyText(key);
  JSEngineRuntime* runtime = new (nullptr) JSEngineRuntime(key);
  JSAllocContext allocation;
  if (!text || !runtime || !context->runtimes->Insert(text, runtime, &allocation)) return nullptr;
  return runtime;
}

void JSEngine_DestroyRuntime(JSRuntimeKey* key) {
  JSEngineRuntime* runtime = JSEngine_FindRuntime(key);
  if (!runtime) return;
  runtime->rootedObjects.Release();
  JSEngine_RetireObject(runtime->globalObject);
  for (JSPtrListNode* node = runtime->runObjects.First(); node; node = node->next)
    JSEngine_RetireObject(static_cast<Dobject*>(node->element));
  runtime->runObjects.Release();
  JSEngine_RetireObject(runtime->thisObject);
  for (JSPtrListNode* node = runtime->thisObjectStack.First(); node; node = node->next)
    JSEngine_RetireObject(static_cast<Dobject*>(node->element));
  runtime->thisObjectStack.Release();
  runtime->thisClassStack.Release();
  JSEngine_RetireObject(runtime->extraScopeObject);
  runtime->globalObject = runtime->thisObject = runtime->extraScopeObject = nullptr;
  for (size_t i = 0; i < runtime->classes.Count(); ++i) {
    JSEngineClass* host_class = runtime->Class(static_cast<int>(i));
    if (!host_class) continue;
    JSEngine_RetireObject(host_class->staticInstance);
    if (JSHostObject* prototype = AsHostObject(host_class->prototype)) prototype->Disable();
    if (JSFunctionObject* constructor = host_class->constructorFunction) {
      constructor->Scope().Empty();
      constructor->ClearProperties();
    }
    host_class->staticInstance = host_class->prototype = nullptr;
    host_class->constructorFunction = nullptr;
  }
  runtime->classes.Empty();
  runtime->MarkDestroyed();
  runtime->keptResults.Empty();
  JSThreadContext* context = JSThreadContext_Find();
  // The key's entry goes with its record: an entry left with an empty value
  // for every runtime ever made kept the thread's heap growing with each
  // document opened, and every collection marking it.
  if (JSString* text = js_engine_runtime::KeyText(key)) context->runtimes->Remove(text);
  JSEngine_FullCollect();
}

int JSEngine_DefineClass(JSRuntimeKey* key, const char16_t* name, int object_type,
                         JSClassConstructor constructor, JSClassDestructor destructor,
                         int constructible) {
  JSEngineRuntime* runtime = JSEngine_FindRuntime(key);
  JSString* text = js_engine_runtime::Copy(name);
  if (!runtime || !text || js_engine_runtime::NameInUse(runtime, text)) return kJSRefused;
  JSEngineClass* host_class = new (nullptr) JSEngineClass;
  if (!host_class) return kJSRefused;
  host_class->name = text;
  host_class->objectType = object_type;
  host_class->constructible = constructible;
  host_class->constructor = constructor;
  host_class->destructor = destructor;
  if (!runtime->classes.Append(host_class)) return kJSRefused;
  return static_cast<int>(runtime->classes.Count() - 1);
}

int JSEngine_DefineMethod(JSRuntimeKey* key, int class_index, const char16_t* name,
                          JSNativeMethodCallback callback, uint32_t parameter_count) {
  JSGlobalEntry* entry;
  if (js_engine_runtime::AddMember(key, class_index, &JSEngineClass::methods, name, &entry) != 0)
    return kJSRefused;
  entry->callback = callback;
  entry->parameterCount = parameter_count;
  return 0;
}

int JSEngine_DefineProperty(JSRuntimeKey* key, int class_index, const char16_t* name,
                            JSPropertyGetter getter, JSPropertySetter setter) {
  JSGlobalEntry* entry;
  if (js_engine_runtime::AddMember(key, class_index, &JSEngineClass::properties, name, &entry) != 0)
    return kJSRefused;
  entry->getter = getter;
  entry->setter = setter;
  return 0;
}

int JSEngine_DefineDynamicProperties(JSRuntimeKey* key, int class_index, JSDynamicHasProperty has,
                                     JSPropertyGetter get, JSPropertySetter put,
                                     JSDynamicDelete remove) {
  JSEngineRuntime* runtime = JSEngine_FindRuntime(key);
  JSEngineClass* host_class = runtime ? runtime->Class(class_index) : nullptr;
  if (!host_class) return kJSRefused;
  host_class->dynamicHas = has;
  host_class->dynamicGet = get;
  host_class->dynamicPut = put;
  host_class->dynamicDelete = remove;
  return 0;
}

int JSEngine_DefineClassConstant(JSRuntimeKey* key, int class_index, const char16_t* name,
                                 JSValue* value) {
  JSGlobalEntry* entry;
  if (js_engine_runtime::AddMember(key, class_index, &JSEngineClass::constants, name, &entry) != 0)
    return kJSRefused;
  entry->value = value;
  return 0;
}

int JSEngine_DefineGlobalFunction(JSRuntimeKey* key, const char16_t* name,
                                  JSNativeMethodCallback callback, uint32_t parameter_count) {
  JSGlobalEntry* entry;
  if (js_engine_runtime::AddGlobal(key, name, &entry) != 0) return kJSRefused;
  entry->callback = callback;
  entry->parameterCount = parameter_count;
  return 0;
}

int JSEngine_DefineGlobalConstant(JSRuntimeKey* key, const char16_t* name, JSValue* value) {
  JSGlobalEntry* entry;
  if (js_engine_runtime::AddGlobal(key, name, &entry) != 0) return kJSRefused;
  entry->value = value;
  return 0;
}

int JSEngine_GetClassIndex(JSRuntimeKey* key, const char16_t* name) {
  JSEngineRuntime* runtime = JSEngine_FindRuntime(key);
  if (!runtime || !name) return -1;
  for (size_t i = 0; i < runtime->classes.Count(); ++i) {
    JSEngineClass* host_class = runtime->Class(static_cast<int>(i));
    if (!host_class || !host_class->name) continue;
    const char16_t* a = host_class->name->units;
    const char16_t* b = name;
    while (*a && *a == *b) ++a, ++b;
    if (*a == *b) return static_cast<int>(i);
  }
  return -1;
}

bool JSEngineRuntime_MakeClassObjects(JSEngineRuntime* runtime, void* host_context) {
  JSThreadContext* context = JSThreadContext_Find();
  if (!runtime || !context) return false;
  return JSHostObject_MakeClassObjects(runtime, context->objectPrototype,
                                       context->functionPrototype, host_context);
}
