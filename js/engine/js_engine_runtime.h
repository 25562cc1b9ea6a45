// Engine start and end per thread, runtime records filed under their host
// keys, and the registration of host classes, their members and global
// members. Registration answers a negative value on refusal; the runtime
// stays usable.
#ifndef JS_ENGINE_JS_ENGINE_RUNTIME_H_
#define JS_ENGINE_JS_ENGINE_RUNTIME_H_

#include <cstdint>

#include "js/engine/js_runtime.h"

constexpr int kJSRefused = -1;

// Per-thread engine start: the thread-context table becomes a root range of
// the thread's collector, the thread gets its context slot and runtime map.
// False when the thread can get no context or collector (all 64 slots taken)
// or memory runs out. Calling it twice on a thread is an internal assertion.
bool JSEngine_Initialize();
// The local time-zone offset in milliseconds stored by the engine start for
// the date functions, taken once from the date arithmetic's zone (it is
// never refreshed).
double JSEngine_LocalTimeZoneOffset();

// Per-thread engine end: the runtime map goes, the slot is freed, a last
// collection runs and the thread's collector is released.
void JSEngine_Terminate();

// Makes a runtime record with empty tables and files it under the key's
// text (its address in decimal), replacing a record filed there before (the
// old one is left to the collector). Borrowed result: lives until the
// runtime is destroyed; null without an engine start or memory.
JSEngineRuntime* JSEngine_CreateRuntime(JSRuntimeKey* key);
// The record filed under the key, or null.
JSEngineRuntime* JSEngine_FindRuntime(JSRuntimeKey* key);
// An address in decimal, the text runtimes and runs are filed under; null
// without memory.
JSString* JSEngine_AddressText(const void* pointer);
// Clears an object's table and, for a host object, runs its destructor
// once; the memory stays with the collector. Nothing for null.
void JSEngine_RetireObject(Dobject* object);
// Destroys the runtime: property tables of its objects are cleared and host
// destructors run once, its objects become inert, the key leaves the
// thread's runtime map, and a full collection runs. Memory is left to the collector, so
// objects other runtimes still reach stay valid. Nothing for an unknown key.
void JSEngine_DestroyRuntime(JSRuntimeKey* key);

// Class index, or kJSRefused for a missing runtime or a name already used by
// a class, a global member or a reserved name. The name is copied.
int JSEngine_DefineClass(JSRuntimeKey* key, const char16_t* name, int object_type,
                         JSClassConstructor constructor, JSClassDestructor destructor,
                         int constructible);
// 0, or kJSRefused for a missing runtime or class. A later member of the same
// name replaces the earlier one.
int JSEngine_DefineMethod(JSRuntimeKey* key, int class_index, const char16_t* name,
                          JSNativeMethodCallback callback, uint32_t parameter_count);
int JSEngine_DefineProperty(JSRuntimeKey* key, int class_index, const char16_t* name,
                            JSPropertyGetter getter, JSPropertySetter setter);
int JSEngine_DefineDynamicProperties(JSRuntimeKey* key, int class_index, JSDynamicHasProperty has,
                                     JSPropertyGetter get, JSPropertySetter put,
                                     JSDynamicDelete remove);
// The value record is referenced, not copied.
int JSEngine_DefineClassConstant(JSRuntimeKey* key, int class_index, const char16_t* name,
                                 JSValue* value);
// 0, or kJSRefused for a missing runtime or a name already in use.
int JSEngine_DefineGlobalFunction(JSRuntimeKey* key, const char16_t* name,
                                  JSNativeMethodCallback callback, uint32_t parameter_count);
int JSEngine_DefineGlobalConstant(JSRuntimeKey* key, const char16_t* name, JSValue* value);
// The first class of that name, or -1.
int JSEngine_GetClassIndex(JSRuntimeKey* key, const char16_t* name);

// Makes the class objects of the runtime with the thread's Object.prototype
// and Function.prototype (a step of the first program set-up).
bool JSEngineRuntime_MakeClassObjects(JSEngineRuntime* runtime, void* host_context);

#endif  // JS_ENGINE_JS_ENGINE_RUNTIME_H_
