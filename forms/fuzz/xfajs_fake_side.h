// A small XFA scripting side over the JavaScript binding, for its tests
// and its fuzz target. As the runtime's owner it registers:
//   Thing (one static instance): property "size" (getter and setter),
//     "hidden" (setter only), "broken" (a getter that reports an error);
//     methods add3(a, b, c), make(id) -> a new Item, other(id) -> a new
//     Other, drop(object) (releases it at once), idOf(object); dynamic
//     handlers for every name starting with "dyn"; constant KIND = 7.
//   Item (made on demand): property "id" (its private number); objects
//     compare through one equality function by id.
//   Other (made on demand): property "id"; its own equality function.
//   global constant VERSION = "1.0", global function twice(x).
// Every native callback appends a line to the log.
#ifndef FORMS_FUZZ_XFAJS_FAKE_SIDE_H_
#define FORMS_FUZZ_XFAJS_FAKE_SIDE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/objects/application/creader_scriptruntimeprovider.h"
#include "xfa/model/script/cxfa_scriptservices.h"

class CJS_ScriptRuntime;
class CXFA_JSRuntime;
class IJS_ScriptHost;

namespace xfajs_fake {

// The runtime factory of the tests: engine runtimes made directly, with
// the arguments they were asked with kept.
class FakeRuntimeProvider final : public CReader_ScriptRuntimeProvider {
 public:
  CJS_ScriptRuntime* CreateRuntime(IReader_App* app, intptr_t a, intptr_t b) override;
  void ReleaseRuntime(CJS_ScriptRuntime* runtime) override;
  void Release() override {}

  // The engine runtimes' host (borrowed; null: the base answers).
  IJS_ScriptHost* host = nullptr;
  int32_t made = 0;
  int32_t released = 0;
  intptr_t last_a = 0;
  intptr_t last_b = 0;
};

class FakeSide final : public CXFA_ScriptProvider {
 public:
  FakeSide();
  ~FakeSide() override;

  int32_t RegisterClasses(CXFA_ScriptRuntime* runtime) override;
  void CreateScriptContext(CXFA_ScriptRunner* runner) override;
  void DestroyScriptContext(CXFA_ScriptRunner* runner) override;

  // The state the natives read and write.
  int32_t size = 0;
  int32_t thing_class = -1;
  int32_t item_class = -1;
  int32_t other_class = -1;
  int32_t registered = 0;
  int32_t runners_made = 0;
  int32_t runners_released = 0;
  std::vector<std::string> log;
  // The last runtime that registered its classes (borrowed).
  CXFA_ScriptRuntime* runtime = nullptr;

  // The side the natives of the current thread report to; set by the
  // constructor, cleared by the destructor.
  static FakeSide* Current();
};

// A binding runtime over the fake side and a fake provider, with its
// engine runtime made (the engine must be started on the thread).
struct Binding {
  // host: the engine runtime's host (borrowed, may be null).
  explicit Binding(IJS_ScriptHost* host = nullptr);
  ~Binding();
  // Runs the text in a new runner; the script's value as text, or
  // "error: <message>" when the run failed.
  std::string Run(const std::u16string& script);

  FakeRuntimeProvider provider;
  FakeSide side;
  std::unique_ptr<CXFA_JSRuntime> runtime;
};

std::string Utf8(const std::u16string& text);
std::u16string Wide(const std::string& text);

}  // namespace xfajs_fake

#endif  // FORMS_FUZZ_XFAJS_FAKE_SIDE_H_
