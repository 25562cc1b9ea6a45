// libFuzzer target over the interpreter: the input, read as text (each byte
// one unit), is compiled and run on a fresh global object under an
// instruction budget, a deadline and a heap cap. The test suite replays the
// seed corpus through KL_JSInterpFuzzOne.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/fuzz/fuzz_entry.h"
#include "js/engine/js_alloc.h"
#include "js/engine/js_callcontext.h"
#include "js/engine/js_collector.h"
#include "js/engine/js_collectortable.h"
#include "js/engine/js_compiler.h"
#include "js/engine/js_engine_runtime.h"
#include "js/engine/js_errorbuiltins.h"
#include "js/engine/js_function.h"
#include "js/engine/js_global.h"
#include "js/engine/js_interpreter.h"
#include "js/engine/js_object_builtin.h"
#include "js/engine/js_parser.h"
#include "js/engine/js_ptrarray.h"
#include "js/engine/js_syntaxtree.h"
#include "js/engine/js_threadcontext.h"

namespace interp_fuzzer_detail {

constexpr uint64_t kInstructionBudget = 50000;
constexpr uint32_t kMilliseconds = 1000;
constexpr size_t kHeapCap = size_t{128} << 20;

// The built-in objects, once per thread.
bool SetUp() {
  JSThreadContext* thread = JSThreadContext_Find();
  if ((!thread || !thread->runtimes) && !JSEngine_Initialize()) return false;
  if (!SetUpBuiltins(JSThreadContext_Find())) return false;
  if (JSCollector* collector = JSCollectorTable_Get()) collector->SetPoolByteLimit(kHeapCap);
  return true;
}

void Run(const std::u16string& text) {
  JSParser parser("Anonymous", text.data(), text.size());
  JSPtrArray statements;
  JSErrorInfo error{};
  if (parser.ParseProgram(&statements, &error)) return;
  FunctionDefinition* program = JSCompile_Program(&statements, text.data(), text.size(), &error);
  if (!program) return;
  JSCallContext context;
  JSGlobalObject* global = JSGlobal_Create(JSThreadContext_Find(), &context, -1);
  if (!global) return;
  JSPtrArray chain;
  if (!chain.Append(global)) return;
  JSCallContext_StartAtGlobal(&context, &chain, global);
  JSCallContext_SetBudget(&context, kInstructionBudget, kMilliseconds);
  JSValue result = JSValue::Undefined();
  if (JSValue* exception = RunProgram(&context, program, &result)) {
    JSErrorInfo info{};
    JSValue thrown = *exception;
    thrown.GetErrorInfo(&info, context.throwLine);
  } else {
    result.ToString();
  }
}

}  // namespace interp_fuzzer_detail

int KL_JSInterpFuzzOne(const uint8_t* data, size_t size) {
  if (!interp_fuzzer_detail::SetUp()) return 0;
  std::u16string text(data, data + size);
  interp_fuzzer_detail::Run(text);
  static unsigned runs = 0;
  if (++runs % 64 == 0) JSEngine_FullCollect();
  return 0;
}

KL_FUZZ_TEST_ONE_INPUT(KL_JSInterpFuzzOne)
