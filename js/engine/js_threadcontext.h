// Per-thread engine state: a fixed table of 64 thread contexts in static
// storage under one critical section, with a one-entry cache. The whole
// table is a root range of the collector of every thread that started the
// engine, so everything a context holds stays alive.
#ifndef JS_ENGINE_JS_THREADCONTEXT_H_
#define JS_ENGINE_JS_THREADCONTEXT_H_

#include <cstdint>

class Dobject;
class JSCollector;
class JSFunctionObject;
class JSNameMap;
class NameTable;

constexpr int kJSThreadContextCount = 64;
constexpr int kJSErrorKindCount = 7;  // Error and the six native kinds

struct JSThreadContext {
  long threadId;  // 0 = free slot
  JSCollector* collector;
  NameTable* identifiers;  // made on first use
  JSNameMap* runtimes;     // runtime key text -> JSEngineRuntime
  void* currentProgram;
  // The built-in objects, made once per thread by the built-ins' set-up.
  // Constructors left null are not put on global objects.
  Dobject* objectPrototype;
  JSFunctionObject* objectConstructor;
  JSFunctionObject* arrayConstructor;
  JSFunctionObject* stringConstructor;
  JSFunctionObject* booleanConstructor;
  JSFunctionObject* numberConstructor;
  Dobject* arrayPrototype;
  Dobject* stringPrototype;
  Dobject* booleanPrototype;
  Dobject* numberPrototype;
  JSFunctionObject* functionConstructor;
  Dobject* functionPrototype;
  JSFunctionObject* errorConstructors[kJSErrorKindCount];
  Dobject* errorPrototypes[kJSErrorKindCount];
  JSFunctionObject* regExpConstructor;
  Dobject* regExpPrototype;
  Dobject* math;
  JSFunctionObject* dateConstructor;
  Dobject* datePrototype;
  // The native function behind the "in" operator, made on first use.
  Dobject* inHelper;
  // Set once code of this thread reads a property named "arguments" (a
  // function's arguments seen from outside it): from then on every call
  // makes its arguments object.
  bool argumentsPropertyRead;
};

// The calling thread's context, made (cleared, with this thread's id) on
// first use. Null when all 64 slots belong to other threads ("threadcontext
// is full" goes to the diagnostic output).
JSThreadContext* JSThreadContext_Get();
// The calling thread's context if it has one, else null; never makes one.
JSThreadContext* JSThreadContext_Find();
// Clears the calling thread's slot (it becomes free) and the cache.
void JSThreadContext_Release();
// The thread's identifier table, made on first use; null when the heap is
// exhausted or the thread has no context.
NameTable* JSThreadContext_Identifiers();
// The whole table, for the collector's root range.
const void* JSThreadContext_TableBegin();
const void* JSThreadContext_TableEnd();
// Slots in use, for tests and diagnostics.
int JSThreadContext_UsedSlots();

#endif  // JS_ENGINE_JS_THREADCONTEXT_H_
