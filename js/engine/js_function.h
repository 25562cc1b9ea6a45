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
struct JSThreadContext;

using JSCallRoutine = JSValue* (*)(JSFunctionObject* function, JSCallContext* context,
                                   Dobject* this_object, JSValue* result, JSValue* arguments,
                                   uint32_t count);
using JSConstructRoutine = JSValue* (*)(JSFunctionObject* function, JSCallContext* context,
                                        JSValue* result, JSValue* arguments, uint32_t count);

// The variable object of one call of a script function, marked with that
// function.
class JSActivationObject final : public Dobject {
 public:
  explicit JSActivationObject(const JSFunctionObject* maker) : Dobject(nullptr), maker_(maker) {}
  const JSFunctionObject* Maker() const { return maker_; }

 private:
  const JSFunctionObject* maker_;
};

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
  // twice, so storing a function repeatedly never grows the list; a call's
  // variable object replaces those of earlier calls of the same function.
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

// A count, per thread, of the moments a running call's scope may have become
// reachable from outside it: a scope chain stored into a function's scope
// list, eval code run in a caller's scope, a call's variable object handed on
// as a this object. A call that saw the count unchanged from its start to its
// end left its variable object reachable from nowhere else.
extern thread_local uint64_t g_JSScopeEscapes;
inline void JSScope_NoteEscape() { ++g_JSScopeEscapes; }
inline uint64_t JSScope_Escapes() { return g_JSScopeEscapes; }

// The function object of a value (an object whose class name is
// "Function"), or null.
JSFunctionObject* IsFunctionObject(const JSValue& value);
inline JSFunctionObject* AsFunctionObject(const JSValue& value) { return IsFunctionObject(value); }
inline JSFunctionObject* JSFunction_Test(const JSValue& value) { return IsFunctionObject(value); }

// A plain function object on the calling thread's heap: the parameter
// count as "length" and "arity", the given prototype (null: the thread's
// Function.prototype). Null when the heap is exhausted.
JSFunctionObject* MakeFunctionObject(uint32_t parameter_count, Dobject* prototype);

// The per-thread set-up of Function and Function.prototype, made right
// after Object.prototype: Function.prototype (prototype object_prototype,
// name "prototype", calling it gives undefined) with "constructor",
// "toString", "apply" and "call", and the Function constructor with
// "prototype". Both are stored in the context. False when the heap is
// exhausted.
bool SetUpFunctionBuiltin(JSThreadContext* context, Dobject* object_prototype);
inline bool JSFunction_Init(JSThreadContext* context, Dobject* object_prototype) {
  return SetUpFunctionBuiltin(context, object_prototype);
}

// The calling thread's Function constructor and Function.prototype; null
// before the set-up.
JSFunctionObject* JSFunction_Constructor();
Dobject* JSFunction_Prototype();

#endif  // JS_ENGINE_JS_FUNCTION_H_
