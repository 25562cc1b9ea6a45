// The embedding interface: the one door between the script engine and its
// hosts (the script API and the form script binding). Hosts start the engine
// per thread, make a runtime per runtime key, define their classes and
// global members, run scripts and exchange values and objects with them
// through these functions only.
//
// Everything works on the calling thread's engine context; a runtime must be
// used on the thread that made it. Objects and values handed out stay valid
// while a root reaches them (the thread contexts, a runtime's global, this,
// rooted and run objects, kept results, the running thread's stack); a value
// the host keeps only in its own heap memory is not a root.
//
// Precondition violations (null objects or argument arrays, a null exception
// value) are internal assertions: the process stops.
#ifndef JS_ENGINE_JS_ENGINE_H_
#define JS_ENGINE_JS_ENGINE_H_

#include <cstddef>
#include <cstdint>

#include "js/engine/js_engine_runtime.h"
#include "js/engine/js_runtime.h"
#include "js/engine/js_value.h"

class Dobject;
class JSCollector;
class JSEngineRuntime;
struct JSAllocContext;

// Value type codes of JSEngine_PutArrayElement (the script classes' codes).
enum JSEngineTypeCode : int32_t {
  kJSTypeString = 1,
  kJSTypeNumber = 2,
  kJSTypeBoolean = 3,
  kJSTypeDate = 4,
  kJSTypeObject = 5,
  kJSTypeHostObject = 6,
  kJSTypeNull = 7,
  kJSTypeUndefined = 8,
};

// ---- Engine, runtimes, classes and globals ---------------------------------
// Engine start and end, runtime records and the Define calls are declared
// with the runtime records (js_engine_runtime.h, included above).

// A full collection of the thread's heap; answers 1.
int32_t JSEngine_CollectGarbage();

// ---- Script runs ----------------------------------------------------------

// Compiles the text (length in bytes: length / 2 UTF-16 units) without
// running it: 1, or -1 with the error record filled (message, source line,
// 1-based line).
int32_t JSEngine_CompileScript(JSRuntimeKey* key, void* host_context, const char16_t* text,
                               uint32_t length_bytes, JSErrorInfo* error);
// Compiles and runs the text. *result receives the result value, which stays
// alive until the runtime is destroyed (not set on a syntax error). 1, or -1
// with the error record filled: a syntax error, an escaping exception, or a
// run stopped by JSEngine_StopRun or the run budget ("script run stopped by
// the host"). `variables` (may be null) becomes the run's variables object
// and the innermost entry of its scope chain.
int32_t JSEngine_ExecuteScript(JSRuntimeKey* key, void* host_context, const char16_t* text,
                               uint32_t length_bytes, JSValue** result, JSErrorInfo* error,
                               Dobject* variables);
void JSEngine_SetThisObjectClass(JSRuntimeKey* key, int class_index);
// The this object of the current run of a fresh-global runtime; null for a
// runtime that keeps its global object.
Dobject* JSEngine_GetThisObject(JSRuntimeKey* key);
// Sets the extra scope class (-1: none). A change destroys the existing extra
// scope object and runs a full collection.
void JSEngine_SetRuntimeMode(JSRuntimeKey* key, int class_index);
Dobject* JSEngine_GetRuntimeCache(JSRuntimeKey* key);
void JSEngine_SetRuntimeCache(JSRuntimeKey* key, Dobject* object);

// Ends the run in progress for the host context at its next stop check (any
// thread may call it; the flag is atomic). Nothing when no run is in
// progress for it.
void JSEngine_StopRun(void* host_context);
// Limits the time of every later run of the runtime (0: no limit); a run
// past it is stopped as by JSEngine_StopRun.
void JSEngine_SetRunBudget(JSRuntimeKey* key, uint32_t milliseconds);

// ---- Objects --------------------------------------------------------------

// A host object of the class in the run in progress for the host context;
// without such a run a plain "KlObj" object of class -1 with Object.prototype
// and no constructor call.
Dobject* JSEngine_NewObject(JSRuntimeKey* key, void* host_context, int class_index);
// The same, kept alive until the runtime is destroyed.
Dobject* JSEngine_NewRootedObject(JSRuntimeKey* key, void* host_context, int class_index);
// Clears the object's properties and runs its host destructor once (the
// private pointer is cleared, the object answers no host members), then a
// full collection runs. The memory stays with the collector, so a script
// that still holds the object works on an inert object. Null: nothing.
void JSEngine_DeleteObject(Dobject* object);
Dobject* JSEngine_GetStaticObject(JSRuntimeKey* key, int class_index);
int JSEngine_GetObjectClassIndex(Dobject* object);
JSRuntimeKey* JSEngine_GetObjectRuntime(Dobject* object);
const char16_t* JSEngine_GetObjectTypeName(Dobject* object);
const char16_t* JSEngine_GetObjectClassName(Dobject* object);
void JSEngine_SetPrivate(Dobject* object, void* data);
void* JSEngine_GetPrivate(Dobject* object);
void JSEngine_SetObjectEqualsHandler(Dobject* object, uintptr_t datum);
uintptr_t JSEngine_GetObjectEqualsHandler(Dobject* object);
void JSEngine_SetObjectCompareHook(Dobject* object, JSEqualityHook hook);
JSEqualityHook JSEngine_GetObjectCompareHook(Dobject* object);
JSValue* JSEngine_GetObjectValue(Dobject* object);
Dobject* JSEngine_AsObject(Dobject* object);
Dobject* JSEngine_CheckObject(Dobject* object);
Dobject* JSEngine_AsHostObject(Dobject* object);
Dobject* JSEngine_AsArray(Dobject* object);

// ---- Properties (ordinary properties only; puts have no context) ----------

JSValue* JSEngine_GetProperty(Dobject* object, const char16_t* name);
// Own enumerable properties in insertion order; the arrays (each may be
// null) receive references to the keys and values. Answers the count.
int32_t JSEngine_EnumProperties(Dobject* object, JSValue** names, JSValue** values);
void JSEngine_PutProperty(Dobject* object, const char16_t* name, JSValue* value);
void JSEngine_PutPropertyString(Dobject* object, const char16_t* name, const char16_t* text);
void JSEngine_PutPropertyInt(Dobject* object, const char16_t* name, int32_t number);
void JSEngine_PutPropertyFloat(Dobject* object, const char16_t* name, float number);
void JSEngine_PutPropertyDouble(Dobject* object, const char16_t* name, double number);
void JSEngine_PutPropertyBool(Dobject* object, const char16_t* name, uint8_t value);
void JSEngine_PutPropertyNull(Dobject* object, const char16_t* name);
void JSEngine_PutPropertyObject(Dobject* object, const char16_t* name, Dobject* other);
void JSEngine_StorePropertyString(Dobject* object, const char16_t* name, const char16_t* text);
void JSEngine_StorePropertyInt(Dobject* object, const char16_t* name, int32_t number);
void JSEngine_StorePropertyFloat(Dobject* object, const char16_t* name, float number);
void JSEngine_StorePropertyDouble(Dobject* object, const char16_t* name, double number);
void JSEngine_StorePropertyBool(Dobject* object, const char16_t* name, uint8_t value);
void JSEngine_StorePropertyObject(Dobject* object, const char16_t* name, Dobject* other);
void JSEngine_StorePropertyNull(Dobject* object, const char16_t* name);

// ---- Arrays ---------------------------------------------------------------

Dobject* JSEngine_NewArray();
// A new ordinary object ("Object", with Object.prototype); null when memory
// runs out.
Dobject* JSEngine_NewPlainObject();
// Stores for codes 1 (string), 2 (number), 5 and 6 (object) only; answers 1.
int32_t JSEngine_PutArrayElement(Dobject* array, uint32_t index, JSValue* value, int32_t code);
JSValue* JSEngine_GetArrayElement(Dobject* array, uint32_t index);
uint32_t JSEngine_GetArrayLength(Dobject* array);

// ---- Values (records on the collected heap; null when memory runs out) ----

JSValue* JSEngine_NewNumber(int32_t number);
JSValue* JSEngine_NewNumberDouble(double number);
JSValue* JSEngine_NewNumberFloat(float number);
JSValue* JSEngine_NewBool(int32_t value);
JSValue* JSEngine_NewObjectValue(Dobject* object);
JSValue* JSEngine_NewArrayValue(Dobject* array);
JSValue* JSEngine_NewHostObjectValue(Dobject* object);
JSValue* JSEngine_NewString(const char16_t* text);
JSValue* JSEngine_NewStringN(const char16_t* text, uint32_t length);
JSValue* JSEngine_NewNull();
JSValue* JSEngine_NewDate(double time);
JSValue* JSEngine_NewValue();
// The i-th argument of a native callback's argument array (not checked
// against the count).
JSValue* JSEngine_GetArgument(JSValue* arguments, uint32_t index);
const char16_t* JSEngine_GetValueTypeName(JSValue* value);
int32_t JSEngine_ToInteger(JSValue* value);
int32_t JSEngine_ToBool(JSValue* value);
double JSEngine_ToNumber(JSValue* value);
Dobject* JSEngine_ToObject(JSValue* value);
const char16_t* JSEngine_ToString(JSValue* value);
void JSEngine_AssignInt(JSValue* value, int32_t number);
void JSEngine_AssignFloat(JSValue* value, float number);
void JSEngine_AssignDouble(JSValue* value, double number);
void JSEngine_AssignDate(JSValue* value, double time);
void JSEngine_AssignBool(JSValue* value, uint8_t boolean);
void JSEngine_AssignObject(JSValue* value, Dobject* object);
void JSEngine_AssignArray(JSValue* value, Dobject* array);
void JSEngine_AssignHostObject(JSValue* value, Dobject* object);
void JSEngine_AssignString(JSValue* value, const char16_t* text);
void JSEngine_AssignNull(JSValue* value);
void JSEngine_CopyValue(JSValue* destination, const JSValue* source);

// ---- Errors and names -------------------------------------------------------

// Fills the exception value with a new Error whose message is "where: message".
void JSEngine_ThrowError(JSValue* exception, const char16_t* where, const char16_t* message);
uint32_t JSEngine_HashName(const char16_t* units, size_t count);
uint32_t JSEngine_HashNameZ(const char16_t* text);

// ---- Dates (time values in milliseconds since 1970-01-01 00:00 UTC) -------

double JSEngine_DateNow();
int32_t JSEngine_YearFromTime(double time);
int32_t JSEngine_MonthFromTime(double time);
int32_t JSEngine_DateFromTime(double time);
int32_t JSEngine_HourFromTime(double time);
int32_t JSEngine_MinFromTime(double time);
int32_t JSEngine_SecFromTime(double time);
double JSEngine_ParseDate(const char16_t* text);
double JSEngine_MakeDay(int32_t year, int32_t month, int32_t date);
double JSEngine_MakeTime(int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds);
double JSEngine_MakeDate(double day, double time);
double JSEngine_LocalTime(double time);
int32_t JSEngine_IsNaN(double number);

// ---- Memory ---------------------------------------------------------------

void* JSEngine_Alloc(size_t size);
void* JSEngine_AllocIn(size_t size, JSAllocContext* context);
// A null collector writes "gc is NULL" and is an internal assertion.
void* JSEngine_AllocRecord(size_t size, JSCollector* collector);
void JSEngine_Free(void* block);

#endif  // JS_ENGINE_JS_ENGINE_H_
