// The Object constructor and the methods of Object.prototype, the per-thread
// set-up of every built-in object, the wrapper objects that primitives
// convert to, and the nesting guard of natives that call back into other
// natives through conversions.
#ifndef JS_ENGINE_JS_OBJECT_BUILTIN_H_
#define JS_ENGINE_JS_OBJECT_BUILTIN_H_

#include <cstdint>

#include "js/engine/js_value.h"

struct JSThreadContext;
struct JSCallContext;
class Dobject;

// Makes the thread's built-ins once, in this order: Object.prototype,
// Function, the Object constructor and Object.prototype's properties;
// Boolean, String, Number, Array, Math, Date, RegExp, then Error and the
// six native error kinds. Nothing happens when Object.prototype exists.
// False when the heap ran out (slots made before stay).
bool SetUpBuiltins(JSThreadContext* context);

// The Object constructor and prototype alone (step 1 of SetUpBuiltins).
bool SetUpObjectBuiltin(JSThreadContext* context);

// The object a primitive converts to: a Boolean, Number, String or Date
// object with the thread's prototype of that kind (none before the set-up).
// Null when the heap is exhausted.
Dobject* JSWrapPrimitive(const JSValue& value);

// A native that reaches other natives through conversions (join calling
// toString of an element, toSource calling toSource) counts one nesting
// level: against the running call context when the native was called
// without one, else against a per-thread count with the same limits.
// Exception() is the RangeError "nesting too deep" when the level was
// refused.
class JSNativeNesting {
 public:
  explicit JSNativeNesting(JSCallContext* context);
  ~JSNativeNesting();
  JSNativeNesting(const JSNativeNesting&) = delete;
  JSNativeNesting& operator=(const JSNativeNesting&) = delete;
  JSValue* Exception() const { return exception_; }

 private:
  JSCallContext* entered_ = nullptr;
  bool counted_ = false;
  JSValue* exception_ = nullptr;
};

// The source text of a value (Object to source): primitives by their own
// rule; an object by calling its "toSource", whose exception is passed on.
// text receives the result (null only with an exception).
JSValue* JSValue_SourceText(JSCallContext* context, const JSValue& value, JSString** text);

// The string conversion of a value with the exception of a called toString
// or valueOf passed on. text receives the result.
JSValue* JSValue_ToStringChecked(JSCallContext* context, const JSValue& value, JSString** text);

#endif  // JS_ENGINE_JS_OBJECT_BUILTIN_H_
