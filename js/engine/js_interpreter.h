// The interpreter: runs a code block of intermediate code for one
// activation (global code, a called function's body or a finally block)
// against the scope chain of a call context.
#ifndef JS_ENGINE_JS_INTERPRETER_H_
#define JS_ENGINE_JS_INTERPRETER_H_

#include <cstdint>

#include "js/engine/js_object.h"

class FunctionDefinition;
class JSCodeBlock;
class JSPtrArray;
struct JSCallContext;

// Scope-chain entry of a try statement with a catch clause: where the
// handler starts and the name the caught value is bound to. Its typeof
// operation answers none, so name lookups pass over it.
class CatchMarker : public Dobject {
 public:
  CatchMarker(uint32_t handler, JSString* name) : Dobject(nullptr), handler(handler), name(name) {}
  bool IsCatch() override { return true; }
  JSString* GetTypeName() override { return nullptr; }

  uint32_t handler;  // word index in the code block
  JSString* name;
};

// Scope-chain entry of a try statement with a finally clause.
class FinallyMarker : public Dobject {
 public:
  explicit FinallyMarker(uint32_t start) : Dobject(nullptr), start(start) {}
  bool IsFinally() override { return true; }
  JSString* GetTypeName() override { return nullptr; }

  uint32_t start;  // word index of the finally block
};

// Runs `code` from word `start` with the registers (as many as the block's
// local count). Null when the block completed normally (return, the end of
// a finally block, a stop), the completion value in *result; otherwise the
// thrown value, copied into the context's exception slot (*result is then
// undefined). The context's scope chain must not be empty.
JSValue* RunIR(JSCallContext* context, Dobject* this_object, const JSCodeBlock* code,
               uint32_t start, JSValue* result, JSValue* registers);
inline JSValue* RunIR(JSCallContext* context, Dobject* this_object, const JSCodeBlock* code,
                      JSValue* result, JSValue* registers) {
  return RunIR(context, this_object, code, 0, result, registers);
}

// The first value of the name from the innermost entry outwards, with the
// object holding it in *holder; null when no entry has it. The ForCall form
// asks the entries without a call context.
JSValue* ScopeGet(JSCallContext* context, const JSPtrArray& chain, JSString* name, uint32_t hash,
                  Dobject** holder);
JSValue* ScopeGetForCall(const JSPtrArray& chain, JSString* name, uint32_t hash, Dobject** holder);
// The innermost entry that is not a catch or finally marker; null for none.
Dobject* InnermostVariableObject(const JSPtrArray& chain);
// Assignment to a name: into the innermost variable object at the root
// depth, else into the nearest entry above the root depth that has the
// name, else into the entry at the root depth. Failures are not reported.
void PutScope(JSCallContext* context, JSString* name, const JSValue& value);
// The TypeError for a value that converts to no object, with its line.
JSValue* ToObjectError(const JSValue& value, int32_t line);

// Runs a compiled program (or eval code) with a fresh register frame in the
// context as it stands: variables and functions are instantiated into the
// context's variable object first with the attributes. The result and the
// exception are RunIR's.
JSValue* RunProgram(JSCallContext* context, FunctionDefinition* program, JSValue* result,
                    uint32_t attributes = 0);
inline JSValue* JSInterpreter_Run(JSCallContext* context, FunctionDefinition* program,
                                  JSValue* result) {
  return RunProgram(context, program, result);
}

#endif  // JS_ENGINE_JS_INTERPRETER_H_
