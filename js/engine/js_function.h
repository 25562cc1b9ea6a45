// The base of every callable object: class name "Function", a name text for
// its native source text, own "length" and "arity" (the declared parameter
// count, attributes ReadOnly | DontEnum | DontDelete), its own scope list,
// and call and construct routines given by its maker.
#ifndef JS_ENGINE_JS_FUNCTION_H_
#define JS_ENGINE_JS_FUNCTION_H_

#include <cstdint>

#include "js/engine/js_object.h"
#include "js/engine/js_ptrarray.h"

class JSFunctionObject;

using JSCallRoutine = JSValue* (*)(JSFunctionObject* function, JSCallContext* context,
                                   Dobject* this_object, JSValue* result, JSValue* arguments,
                                   uint32_t count);
using JSConstructRoutine = JSValue* (*)(JSFunctionObject* function, JSCallContext* context,
                                        JSValue* result, JSValue* arguments, uint32_t count);

class JSFunctionObject : public Dobject {
 public:
  // MakeFunctionObject: the given prototype (Function.prototype for the
  // engine's functions), an empty scope list, "length" and "arity". A null
  // routine leaves calling or constructing to the object defaults.
  JSFunctionObject(uint32_t parameter_count, Dobject* prototype, JSCallRoutine call = nullptr,
                   JSConstructRoutine construct = nullptr);

  JSValue* Call(JSCallContext* context, Dobject* this_object, JSValue* result, JSValue* arguments,
                uint32_t count) override;
  JSValue* Construct(JSCallContext* context, JSValue* result, JSValue* arguments,
                     uint32_t count) override;
  JSValue* HasInstance(JSCallContext* context, const JSValue& value, bool* result) override;
  JSString* GetTypeName() override;
  // "function <name>() { [native code] }".
  virtual JSString* SourceText();

  // Appends the scope chain to the function's scope list. An object the list
  // already holds moves to its new, innermost place instead of being added
  // twice, so storing a function repeatedly never grows the list.
  bool AppendScope(const JSPtrArray& chain);
  JSPtrArray& Scope() { return scope_; }

  // Borrowed: static or collected text that outlives the function.
  void SetName(const char16_t* name) { name_ = name; }
  const char16_t* Name() const { return name_; }

 private:
  JSPtrArray scope_;
  const char16_t* name_ = u"Function";
  JSCallRoutine call_;
  JSConstructRoutine construct_;
};

// The function object of a value (an object whose class name is
// "Function"), or null.
JSFunctionObject* IsFunctionObject(const JSValue& value);

#endif  // JS_ENGINE_JS_FUNCTION_H_
