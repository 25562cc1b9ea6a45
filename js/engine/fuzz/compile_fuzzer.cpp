// libFuzzer target over the compiler: the input, read as UTF-8 text, is
// parsed and compiled; every function definition of the result is listed
// and written back as source text. The test suite replays the parser's seed
// corpus through KL_JSCompileFuzzOne.
// Seeds: js/engine/tests/data/parser_seeds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/fuzz/fuzz_entry.h"
#include "js/engine/js_alloc.h"
#include "js/engine/js_compiler.h"
#include "js/engine/js_engine_runtime.h"
#include "js/engine/js_ircode.h"
#include "js/engine/js_outbuffer.h"
#include "js/engine/js_parser.h"
#include "js/engine/js_ptrarray.h"
#include "js/engine/js_syntaxtree.h"
#include "js/engine/js_threadcontext.h"

namespace compile_fuzzer_detail {

// Lists a compiled function and its nested ones. The parser refuses nesting
// past its limit, so the depth test only bounds this walk's own recursion.
void Visit(FunctionDefinition* f, int depth) {
  if (!f || depth > 2 * kJSParserNestingLimit) return;
  JSOutBuffer out;
  if (f->code) JSCodeBlock_List(static_cast<const JSCodeBlock*>(f->code), &out);
  f->ToBuffer(&out);
  for (size_t i = 0; i < f->nestedFunctions.Count(); ++i)
    Visit(static_cast<FunctionDefinition*>(f->nestedFunctions[i]), depth + 1);
}

}  // namespace compile_fuzzer_detail

int KL_JSCompileFuzzOne(const uint8_t* data, size_t size) {
  JSThreadContext* context = JSThreadContext_Find();
  if ((!context || !context->runtimes) && !JSEngine_Initialize()) return 0;
  // Bytes widen one by one: every unit below 256 is reachable.
  std::u16string text(data, data + size);
  {
    JSParser parser("Anonymous", text.data(), text.size());
    JSPtrArray statements;
    JSErrorInfo error{};
    if (!parser.ParseProgram(&statements, &error)) {
      FunctionDefinition* program =
          JSCompile_Program(&statements, text.data(), text.size(), &error);
      compile_fuzzer_detail::Visit(program, 0);
    }
  }
  static unsigned runs = 0;
  if (++runs % 256 == 0) JSEngine_FullCollect();
  return 0;
}

KL_FUZZ_TEST_ONE_INPUT(KL_JSCompileFuzzOne)
