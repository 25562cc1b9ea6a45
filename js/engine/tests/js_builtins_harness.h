// The fixture of the built-in tests: the engine started on the test's
// thread with the full set of built-ins, and a helper that runs a script and
// answers its printed output (or the uncaught error).
#ifndef JS_ENGINE_TESTS_JS_BUILTINS_HARNESS_H_
#define JS_ENGINE_TESTS_JS_BUILTINS_HARNESS_H_

#include <gtest/gtest.h>

#include <string>

#include "js/engine/js_engine_runtime.h"
#include "js/engine/js_object_builtin.h"
#include "js/engine/js_threadcontext.h"
#include "js/engine/tests/js_interp_runner.h"

namespace js_builtins_harness {

class BuiltinsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(JSEngine_Initialize());
    ASSERT_TRUE(SetUpBuiltins(JSThreadContext_Find()));
  }
  void TearDown() override { JSEngine_Terminate(); }
};

// The output of a script, with "ERROR: <message>" appended for an uncaught
// error. Trailing line feeds removed.
inline std::string RunScript(const std::string& text) {
  js_interp_runner::Outcome outcome = js_interp_runner::Run(text, 200000000);
  std::string out = outcome.output;
  if (outcome.failed) out += "ERROR: " + outcome.message;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// print(expression) of one expression.
inline std::string Eval(const std::string& expression) {
  return RunScript("print(" + expression + ");");
}

}  // namespace js_builtins_harness

#endif  // JS_ENGINE_TESTS_JS_BUILTINS_HARNESS_H_
