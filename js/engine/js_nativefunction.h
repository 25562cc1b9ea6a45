// Native functions: the function objects through which every built-in
// method is called, and the installation of a table of them on an object.
#ifndef JS_ENGINE_JS_NATIVEFUNCTION_H_
#define JS_ENGINE_JS_NATIVEFUNCTION_H_

#include <cstddef>
#include <cstdint>

#include "js/engine/js_function.h"
#include "js/engine/js_names.h"

class NativeFunction;

// A native routine: the function object itself, the call context, the this
// object, the result to fill (undefined on entry), the arguments (count
// consecutive values; missing ones count as undefined). Returns null on
// success or the thrown value (an exception value, e.g. from JSCreateError).
using JSNativeRoutine = JSValue* (*)(NativeFunction* function, JSCallContext* context,
                                     Dobject* this_object, JSValue* result, JSValue* arguments,
                                     uint32_t count);

class NativeFunction : public JSFunctionObject {
 public:
  // The routine with its member name (shown by the native source text;
  // borrowed: static text) and its "length". A null prototype is the
  // thread's Function.prototype.
  NativeFunction(JSNativeRoutine routine, const char16_t* name, uint32_t length,
                 Dobject* prototype);

  // Forwards to the routine. A call nested too deep on the machine stack
  // throws the RangeError of the nesting guard instead.
  JSValue* Call(JSCallContext* context, Dobject* this_object, JSValue* result, JSValue* arguments,
                uint32_t count) override;

  JSNativeRoutine Routine() const { return routine_; }

 private:
  JSNativeRoutine routine_;
};
using JSNativeMethod = NativeFunction;

// A row of a native method table: the property name (a predefined name; the
// value kJSNameCount makes it from the text), the member name text (static,
// zero-terminated), the routine and the declared parameter count.
struct NativeFunctionDef {
  JSNameId name;
  const char16_t* text;
  JSNativeRoutine routine;
  uint32_t length;
};

// For each row in table order: a NativeFunction with the thread's
// Function.prototype, stored on target under the row's name with the given
// attribute bits (no call context). False when the heap ran out (rows
// installed before stay).
bool InstallNativeMethods(Dobject* target, const NativeFunctionDef* table, size_t count,
                          uint32_t attributes);
inline bool InstallMethodTable(Dobject* target, const NativeFunctionDef* table, size_t count,
                               uint32_t attributes) {
  return InstallNativeMethods(target, table, count, attributes);
}

// An argument of a native call, undefined beyond the count.
inline const JSValue& JSNative_Argument(const JSValue* arguments, uint32_t count, uint32_t index) {
  return index < count ? arguments[index] : g_JSUndefined;
}

#endif  // JS_ENGINE_JS_NATIVEFUNCTION_H_
