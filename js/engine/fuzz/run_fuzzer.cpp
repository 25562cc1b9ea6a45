// libFuzzer target over the embedding interface: the input is run twice
// through JSEngine_ExecuteScript in a runtime that keeps its global object,
// once read as UTF-8 and once as UTF-16 (byte pairs), under a fixed
// instruction budget (so runs are reproducible) and a heap cap. The test
// suite replays the conformance tests through KL_JSRunFuzzOne.
// Seeds: js/engine/tests/conformance/**/*.js.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/fuzz/fuzz_entry.h"
#include "js/engine/js_collector.h"
#include "js/engine/js_collectortable.h"
#include "js/engine/js_conformance.h"
#include "js/engine/js_engine.h"
#include "js/engine/js_engine_runtime.h"
#include "js/engine/js_threadcontext.h"

namespace run_fuzzer_detail {

constexpr uint64_t kInstructionBudget = 100000;
constexpr size_t kHeapCap = size_t{128} << 20;

class FuzzKey final : public JSRuntimeKey {
 public:
  uintptr_t GetHostValue() override { return 0; }
  bool KeepsGlobalObject() override { return true; }
};

int32_t Print(void*, Dobject*, JSValue*, JSValue* arguments, uint32_t count, JSValue*,
              const char16_t*) {
  for (uint32_t i = 0; i < count; ++i) JSEngine_ToString(JSEngine_GetArgument(arguments, i));
  return 1;
}

void Run(const std::u16string& text) {
  FuzzKey key;
  JSEngineRuntime* runtime = JSEngine_CreateRuntime(&key);
  if (!runtime) return;
  runtime->runInstructions = kInstructionBudget;
  JSEngine_DefineGlobalFunction(&key, u"print", Print, 1);
  int host = 0;
  JSValue* result = nullptr;
  JSErrorInfo error{};
  if (JSEngine_ExecuteScript(&key, &host, text.data(), static_cast<uint32_t>(text.size() * 2),
                             &result, &error, nullptr) > 0 &&
      result)
    JSEngine_ToString(result);
  JSEngine_DestroyRuntime(&key);
}

}  // namespace run_fuzzer_detail

int KL_JSRunFuzzOne(const uint8_t* data, size_t size) {
  JSThreadContext* thread = JSThreadContext_Find();
  if ((!thread || !thread->runtimes) && !JSEngine_Initialize()) return 0;
  if (JSCollector* collector = JSCollectorTable_Get())
    collector->SetPoolByteLimit(run_fuzzer_detail::kHeapCap);
  run_fuzzer_detail::Run(
      JSScriptText_FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size)));
  std::u16string units(size / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  run_fuzzer_detail::Run(units);
  return 0;
}

KL_FUZZ_TEST_ONE_INPUT(KL_JSRunFuzzOne)
