// libFuzzer target over the script parser: the input is parsed as UTF-16
// units (byte pairs, little-endian), as UTF-8 text widened unit by unit,
// and split at its first zero byte into Function-constructor parameter and
// body texts. The test suite replays the seed corpus through
// KL_JSParserFuzzOne.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/fuzz/fuzz_entry.h"
#include "js/engine/js_alloc.h"
#include "js/engine/js_engine_runtime.h"
#include "js/engine/js_parser.h"
#include "js/engine/js_ptrarray.h"
#include "js/engine/js_string.h"
#include "js/engine/js_textroutines.h"
#include "js/engine/js_threadcontext.h"

namespace parser_fuzzer_detail {

void ParseUnits(const std::u16string& text) {
  JSParser parser("Anonymous", text.data(), text.size());
  JSPtrArray statements;
  JSErrorInfo error{};
  parser.ParseProgram(&statements, &error);
}

// UTF-8 decoded leniently: a malformed byte stands for itself.
std::u16string FromUtf8(const uint8_t* data, size_t size) {
  std::u16string out;
  for (size_t i = 0; i < size;) {
    uint8_t c = data[i];
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t u = extra == 3 ? c & 7 : extra == 2 ? c & 15 : extra == 1 ? c & 31 : c;
    size_t j = i + 1;
    for (int k = 0; k < extra && j < size && (data[j] & 0xC0) == 0x80; ++k, ++j)
      u = (u << 6) | (data[j] & 63);
    if (j - i != static_cast<size_t>(extra) + 1) u = c;
    i = j;
    // Past the last code point the value is cut to one unit.
    if (u > 0x10FFFF)
      out.push_back(static_cast<char16_t>(u));
    else
      JSText_PutCodePoint(out, u);
  }
  return out;
}

}  // namespace parser_fuzzer_detail

int KL_JSParserFuzzOne(const uint8_t* data, size_t size) {
  using namespace parser_fuzzer_detail;
  // The engine start makes the thread's name table a root, so that the
  // collections between runs keep it.
  JSThreadContext* context = JSThreadContext_Find();
  if ((!context || !context->runtimes) && !JSEngine_Initialize()) return 0;
  std::u16string units;
  for (size_t i = 0; i + 1 < size; i += 2)
    units.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  ParseUnits(units);
  std::u16string text = FromUtf8(data, size);
  ParseUnits(text);

  size_t split = text.find(u'\0');
  if (split != std::u16string::npos) {
    JSString* parameters = JSString::FromText(text.data(), split);
    JSString* body = JSString::FromText(text.data() + split + 1, text.size() - split - 1);
    if (parameters && body) {
      FunctionDefinition* definition = nullptr;
      JSErrorInfo error{};
      JSParser::ParseFunctionParts(&definition, parameters, body, &error);
    }
  }
  // Trees are garbage once parsed; keep the heap small across runs.
  static unsigned runs = 0;
  if (++runs % 256 == 0) JSEngine_FullCollect();
  return 0;
}

KL_FUZZ_TEST_ONE_INPUT(KL_JSParserFuzzOne)
