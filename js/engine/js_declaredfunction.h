// Functions written in script: the function object of a compiled
// FunctionDefinition, its call (activation object, parameters, arguments
// object, scope chain, register frame) and construction, and the
// instantiation of a definition's declarations into a variable object.
#ifndef JS_ENGINE_JS_DECLAREDFUNCTION_H_
#define JS_ENGINE_JS_DECLAREDFUNCTION_H_

#include <cstdint>

#include "js/engine/js_function.h"

class FunctionDefinition;

class JSDeclaredFunction : public JSFunctionObject {
 public:
  // "length" = the parameter count, prototype Function.prototype.
  explicit JSDeclaredFunction(FunctionDefinition* definition);

  // ScriptFunctionCall. A null context runs in the thread's innermost
  // running context (calls from conversions); without one nothing runs.
  JSValue* Call(JSCallContext* context, Dobject* this_object, JSValue* result, JSValue* arguments,
                uint32_t count) override;
  // A new object inheriting from "prototype" (Object.prototype when that is
  // missing or primitive); the result is always the new object.
  JSValue* Construct(JSCallContext* context, JSValue* result, JSValue* arguments,
                     uint32_t count) override;
  // The definition's source text (an empty body once compiled).
  JSString* SourceText() override;

  FunctionDefinition* Definition() const { return definition_; }

 private:
  FunctionDefinition* definition_;
  // The variable object of a finished call that nothing else can reach,
  // kept for the next call of a function whose calls make the same names
  // every time (no arguments object, no nested functions, no caller
  // parameters): a sort's comparison function then allocates nothing per
  // call.
  Dobject* spareActivation_ = nullptr;
};

// The call of a script function under its other name.
inline JSValue* ScriptFunctionCall(JSDeclaredFunction* function, JSCallContext* context,
                                   Dobject* this_object, JSValue* result, JSValue* arguments,
                                   uint32_t count) {
  return function->Call(context, this_object, result, arguments, count);
}

// The maker the compiler's semantic pass calls: the function with a new
// "prototype" object whose "constructor" is the function (both DontEnum).
JSFunctionObject* MakeDeclaredFunction(FunctionDefinition* definition);

// Puts every var name (undefined, only where absent) and every named nested
// function of the definition on the variable object with the attributes.
void Instantiate(FunctionDefinition* definition, Dobject* variables, uint32_t attributes);

// Connects the run side to the compiler (the maker of declared functions
// and the helper of the "in" operator). Called by the engine start; calling
// it again changes nothing.
void JSInterpreter_Install();

#endif  // JS_ENGINE_JS_DECLAREDFUNCTION_H_
