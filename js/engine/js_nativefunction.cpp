#include "js/engine/js_nativefunction.h"

#include "js/engine/js_callcontext.h"
#include "js/engine/js_error.h"
#include "js/engine/js_messages.h"
#include "js/engine/js_string.h"

NativeFunction::NativeFunction(JSNativeRoutine routine, const char16_t* name, uint32_t length,
                               Dobject* prototype)
    : JSFunctionObject(length, prototype ? prototype : JSFunction_Prototype()), routine_(routine) {
  SetName(name);
}

JSValue* NativeFunction::Call(JSCallContext* context, Dobject* this_object, JSValue* result,
                              JSValue* arguments, uint32_t count) {
  if (!routine_) return nullptr;
  // Natives that call back into script (apply, call, eval, sort) nest the
  // interpreter; the guard keeps them within the machine stack.
  if (context) {
    if (JSValue* exception = JSCallContext_Enter(context)) {
      *result = g_JSUndefined;
      return exception;
    }
  }
  // Conversions call natives without a context; the run they serve is the
  // thread's current one. Natives that recurse through each other (toSource
  // or join over nested arrays and objects) never reach a check of the
  // interpreter, so a stopped run refuses to start new ones.
  JSCallContext* run = context ? context : JSCallContext_Current();
  if (run && run->stop.load(std::memory_order_relaxed)) {
    if (context) JSCallContext_Leave(context);
    *result = g_JSUndefined;
    return JSCreateRangeError(nullptr, kJSMessageRunStopped);
  }
  JSValue* exception = routine_(this, context, this_object, result, arguments, count);
  if (context) JSCallContext_Leave(context);
  if (run) JSCallContext_AfterNativeCall(run);
  return exception;
}

bool InstallNativeMethods(Dobject* target, const NativeFunctionDef* table, size_t count,
                          uint32_t attributes) {
  Dobject* prototype = JSFunction_Prototype();
  for (size_t i = 0; i < count; ++i) {
    const NativeFunctionDef& row = table[i];
    JSString* name = row.name < kJSNameCount ? JSName(row.name) : JSString::FromZ(row.text);
    auto* function = new (nullptr) NativeFunction(row.routine, row.text, row.length, prototype);
    if (!name || !function) return false;
    target->PutObject(nullptr, name, function, attributes);
  }
  return true;
}
