// Running a test's script in a fresh context of a script runtime, the way
// the object tests check what a script sees: the failure text, a checked
// script with the assert helpers before it, or the value it printed.
#ifndef JS_API_TESTS_JS_API_RUN_SCRIPT_H_
#define JS_API_TESTS_JS_API_RUN_SCRIPT_H_

#include <string>
#include <vector>

#include "base/ckl_widestring.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/tests/js_api_test_host.h"

namespace js_api_test {

// Runs the UTF-8 script in a new context, released afterwards; true when
// it ran, with the engine's message in *info otherwise.
inline bool RunInNewContext(CJS_ScriptRuntime& runtime, const std::string& script,
                            std::string* info = nullptr) {
  CJS_ScriptContext* context = runtime.NewContext();
  CKL_WideString message;
  const bool ok = context->RunScript(
      CKL_WideString::FromUTF8(script.data(), static_cast<int>(script.size())), message);
  runtime.ReleaseContext(context);
  if (info) *info = Narrow(message);
  return ok;
}

// The failure text of the script, "" when it ran.
inline std::string ScriptError(CJS_ScriptRuntime& runtime, const std::string& script) {
  std::string info;
  return RunInNewContext(runtime, script, &info) ? std::string() : info;
}

// eq(a, b, what) throws "what: a !== b" unless a === b; raises(f, message,
// what) throws unless f throws an error of that message.
inline const std::string kAssertHelpers =
    "function eq(a, b, what) { if (a !== b) throw what + ': ' + a + ' !== ' + b; }"
    "function raises(f, message, what) {"
    "  try { f(); } catch (e) { eq(e.message, message, what); return; }"
    "  throw what + ': no error'; }\n";

// The script after the assert helpers: the failure text, "" when it ran.
inline std::string CheckScript(CJS_ScriptRuntime& runtime, const std::string& script,
                               const std::string& helpers = kAssertHelpers) {
  return ScriptError(runtime, helpers + script);
}

// The value the body of a function returns, as the console prints it;
// "error: INFO" when the script fails and "<nothing>" when nothing was
// printed. console is the host's list of printed lines.
inline std::string ScriptResult(CJS_ScriptRuntime& runtime, std::vector<std::string>& console,
                                const std::string& body) {
  const std::string text = "var r = (function () { " + body + " })(); console.println('' + r);";
  console.clear();
  std::string info;
  if (!RunInNewContext(runtime, text, &info)) return "error: " + info;
  return console.empty() ? "<nothing>" : console.back();
}

}  // namespace js_api_test

#endif  // JS_API_TESTS_JS_API_RUN_SCRIPT_H_
