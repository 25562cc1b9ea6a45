// The interpreter's call context: the state of one script run that the
// interpreter, the function calls, eval and the native functions share.
// One lives on the machine stack of whoever starts a run.
#ifndef JS_ENGINE_JS_CALLCONTEXT_H_
#define JS_ENGINE_JS_CALLCONTEXT_H_

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "js/engine/js_value.h"

class Dobject;
class JSFunctionObject;
class JSPtrArray;
class JSEngineRuntime;

// The host side of calls on host objects: the this object a method of a
// host object runs with (null: the object itself), and the notice after
// such a call with the calling code's this object.
class JSHostCalls {
 public:
  virtual Dobject* ThisForHostObject(Dobject* object) = 0;
  virtual void AfterHostCall(Dobject* this_object) = 0;

 protected:
  ~JSHostCalls() = default;
};

// A parameter of a running call as the functions it calls see it: the name
// and the value passed for it (an argument slot or the shared undefined).
struct JSArgumentBinding {
  JSString* name;
  const JSValue* value;
};

// The activation objects of the calls in progress, innermost first.
struct JSActivation {
  Dobject* object;
  const JSActivation* outer;
};

struct JSCallContext {
  // Scope chain of the running code, innermost last; null when none.
  JSPtrArray* scopeChain = nullptr;
  // The host object that the embedding interface received for the run.
  void* hostContext = nullptr;
  // The runtime whose script is running (its class table included).
  JSEngineRuntime* runtime = nullptr;

  // Entries at the bottom of the chain that every script call copies into
  // its own chain ("bottom count"), and the depth below which PutScope does
  // not search.
  uint32_t rootCount = 0;
  uint32_t rootDepth = 0;
  Dobject* thisObject = nullptr;
  Dobject* variableObject = nullptr;
  Dobject* globalObject = nullptr;
  // The this object of the code that makes the current call.
  Dobject* callerThis = nullptr;
  JSFunctionObject* currentFunction = nullptr;
  // Parameters of the calls in progress, visible to the next callee.
  const JSArgumentBinding* bindings = nullptr;
  uint32_t bindingCount = 0;
  const JSActivation* activations = nullptr;

  // The value that escaped a code block, and the line of the last throw.
  JSValue exception = JSValue::Undefined();
  int32_t throwLine = 0;
  bool finallyReturn = false;
  // Set when a finally block's nested run ended by a jump out of the block
  // (break, continue or goto): the target, and the scope entries below the
  // run's entry depth that the jump's pops left for the enclosing run.
  bool finallyJumped = false;
  uint32_t finallyJumpTarget = 0;
  uint32_t finallyJumpPops = 0;
  // Set by a failed assert: the error ends the run, no handler catches it.
  bool fatal = false;
  // The error a host property getter raised (undefined: none); the property
  // read that called it throws it.
  JSValue getterError = JSValue::Undefined();
  JSHostCalls* hostCalls = nullptr;

  // Set from any thread to stop the run at its next check.
  std::atomic<bool> stop{false};
  // Set with `stop` when the heap's cap refused memory during the run: the
  // run ends with "out of memory".
  bool outOfMemory = false;
  // The line of the instruction after which the stopped run ended, in the
  // innermost code that saw the stop (0: not known).
  int32_t stopLine = 0;
  // The run budget the stop checks consult: instructions left (0: no
  // limit) and a steady-clock deadline in nanoseconds (0: none). A used-up
  // budget sets `stop`.
  uint64_t instructionBudget = 0;
  int64_t deadline = 0;
  uint32_t clockCountdown = 0;

  // Nesting of RunIR and native calls on the machine stack.
  uint32_t depth = 0;
};

// Deepest nesting of script and native calls a run allows; past it, or with
// less than kJSStackHeadroom bytes of machine stack left, a call throws a
// RangeError ("nesting too deep") that scripts can catch.
constexpr uint32_t kJSMaxCallDepth = 3000;
constexpr size_t kJSStackHeadroom = 256 * 1024;

// Enters one nesting level: null, or the RangeError (the level is then not
// entered). Every successful enter is paired with a leave.
JSValue* JSCallContext_Enter(JSCallContext* context);
void JSCallContext_Leave(JSCallContext* context);

// The stop check: consumes one unit of the instruction budget, reads the
// clock every few thousand checks against the deadline, and answers whether
// the run is to stop (a used-up budget sets the stop flag).
bool JSCallContext_ShouldStop(JSCallContext* context);
// The stop check with a fresh clock reading, consuming no instruction: for
// callers that check once per long piece of work (a regular-expression
// search, thousands of array elements), where the clock interval of
// JSCallContext_ShouldStop would let the run go on far past its deadline.
bool JSCallContext_DeadlinePassed(JSCallContext* context);
// After each call of a built-in: a built-in over a long text or array can
// take seconds, and a loop of such calls would otherwise reach the clock
// check of JSCallContext_ShouldStop only after thousands of them. Sets the
// stop flag when the deadline has passed; the run ends at its next check.
void JSCallContext_AfterNativeCall(JSCallContext* context);

// The heap's cap refused memory: stops the thread's current run, if any,
// as out of memory. A heap at its cap collects the whole heap at each
// refusal, so a run that went on (catching the errors, or allocating again
// at once) would spend the rest of its budget in collections.
void JSCallContext_HeapRefused();

// Points a fresh context at a program's top level over one global object:
// the chain (holding the global object alone) is the scope chain and its
// root, and the global object is the this, variable and global object.
void JSCallContext_StartAtGlobal(JSCallContext* context, JSPtrArray* chain, Dobject* global);

// Sets the run budget: an instruction count (0: no limit) and a time limit
// in milliseconds from now (0: none).
void JSCallContext_SetBudget(JSCallContext* context, uint64_t instructions, uint32_t milliseconds);

// The innermost running context of the thread (RunIR keeps it), for calls
// that arrive without one (conversions calling valueOf or toString); null
// outside a run. SetCurrent answers the previous one.
JSCallContext* JSCallContext_Current();
JSCallContext* JSCallContext_SetCurrent(JSCallContext* context);

#endif  // JS_ENGINE_JS_CALLCONTEXT_H_
