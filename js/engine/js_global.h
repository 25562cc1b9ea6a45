// The global object of a script run (the end of every scope chain, holding
// the global properties) and the fifteen global functions.
#ifndef JS_ENGINE_JS_GLOBAL_H_
#define JS_ENGINE_JS_GLOBAL_H_

#include <cstddef>
#include <cstdint>

#include "js/engine/js_hostobject.h"
#include "js/engine/js_nativefunction.h"

struct JSThreadContext;

// The global object: a host object of the runtime's this-object class with
// Object.prototype as prototype. Destroy empties its table.
class JSGlobalObject : public JSHostObject {
 public:
  JSGlobalObject(Dobject* prototype, JSEngineRuntime* runtime, int class_index)
      : JSHostObject(prototype, runtime, class_index) {}
  void Destroy() override;
};

// Makes and fills the global object of a run: NaN and Infinity, the
// runtime's global constants, the fifteen global functions, the runtime's
// global functions, the thread's built-in constructors, the runtime's class
// objects, Math, and the members of the this-object class (class_index; -1
// for none), whose constructor callback then runs. The call context gives
// the runtime (may be null: only the engine's own members) and the host
// context. Null without a thread context or when the heap is exhausted.
JSGlobalObject* JSGlobal_Create(JSThreadContext* thread, JSCallContext* context, int class_index);

// The global functions' table (fifteen rows).
extern const NativeFunctionDef kJSGlobalFunctions[];
extern const size_t kJSGlobalFunctionCount;

// The global functions, for the built-ins that share them.
JSValue* JSGlobal_ParseInt(NativeFunction* function, JSCallContext* context, Dobject* this_object,
                           JSValue* result, JSValue* arguments, uint32_t count);
JSValue* JSGlobal_ParseFloat(NativeFunction* function, JSCallContext* context, Dobject* this_object,
                             JSValue* result, JSValue* arguments, uint32_t count);
JSValue* JSGlobal_Escape(NativeFunction* function, JSCallContext* context, Dobject* this_object,
                         JSValue* result, JSValue* arguments, uint32_t count);
JSValue* JSGlobal_Unescape(NativeFunction* function, JSCallContext* context, Dobject* this_object,
                           JSValue* result, JSValue* arguments, uint32_t count);
JSValue* JSGlobal_EncodeURI(NativeFunction* function, JSCallContext* context, Dobject* this_object,
                            JSValue* result, JSValue* arguments, uint32_t count);
JSValue* JSGlobal_EncodeURIComponent(NativeFunction* function, JSCallContext* context,
                                     Dobject* this_object, JSValue* result, JSValue* arguments,
                                     uint32_t count);
JSValue* JSGlobal_DecodeURI(NativeFunction* function, JSCallContext* context, Dobject* this_object,
                            JSValue* result, JSValue* arguments, uint32_t count);
JSValue* JSGlobal_DecodeURIComponent(NativeFunction* function, JSCallContext* context,
                                     Dobject* this_object, JSValue* result, JSValue* arguments,
                                     uint32_t count);

#endif  // JS_ENGINE_JS_GLOBAL_H_
