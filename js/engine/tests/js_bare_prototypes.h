// The engine started for a test of built-ins without the whole global
// object: fresh, empty Object and Function prototypes on the thread's
// context, and, where asked, the error built-ins over them.
#ifndef JS_ENGINE_TESTS_JS_BARE_PROTOTYPES_H_
#define JS_ENGINE_TESTS_JS_BARE_PROTOTYPES_H_

#include "js/engine/js_engine_runtime.h"
#include "js/engine/js_errorbuiltins.h"
#include "js/engine/js_object.h"
#include "js/engine/js_threadcontext.h"

namespace js_bare_prototypes {

// Starts the engine with bare prototypes: the thread's context, or null
// when the engine does not start.
inline JSThreadContext* Start() {
  if (!JSEngine_Initialize()) return nullptr;
  JSThreadContext* context = JSThreadContext_Get();
  context->objectPrototype = new (nullptr) Dobject(nullptr);
  context->functionPrototype = new (nullptr) Dobject(context->objectPrototype);
  return context;
}

// As Start, with the error built-ins set up over the prototypes: null when
// either step fails.
inline JSThreadContext* StartWithErrors() {
  JSThreadContext* context = Start();
  if (!context ||
      !SetUpErrorBuiltins(context, context->objectPrototype, context->functionPrototype))
    return nullptr;
  return context;
}

}  // namespace js_bare_prototypes

#endif  // JS_ENGINE_TESTS_JS_BARE_PROTOTYPES_H_
