// The interpreter's call context, as far as objects and values use it. The
// interpreter adds the rest of its fields.
#ifndef JS_ENGINE_JS_CALLCONTEXT_H_
#define JS_ENGINE_JS_CALLCONTEXT_H_

class JSPtrArray;
class JSEngineRuntime;

struct JSCallContext {
  // Scope chain of the running code, innermost last; null when none.
  JSPtrArray* scopeChain = nullptr;
  // The host object that the embedding interface received for the run.
  void* hostContext = nullptr;
  // The runtime whose script is running.
  JSEngineRuntime* runtime = nullptr;
};

#endif  // JS_ENGINE_JS_CALLCONTEXT_H_
