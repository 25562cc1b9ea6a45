// libFuzzer target over the lexer, parser, Resolve, Generate and the
// listing, without running: the input is compiled once read as UTF-16 units
// and once as UTF-8 text. The test suite replays the script suite and its
// mutations through KL_FormcalcParseFuzzOne.
#include <cstddef>
#include <cstdint>
#include <string>

#include "xfa/formcalc/cformcalc_context.h"
#include "xfa/formcalc/fm_compile.h"
#include "xfa/formcalc/fm_scriptrunner.h"

namespace parse_fuzzer_detail {

class Key : public CFormcalc_RuntimeKey {
 public:
  void* GetOwnerHandle() override { return nullptr; }
};

void Compile(const std::u16string& text) {
  Key key;
  CFormcalc_Context* context = FM_CreateContext(&key);
  if (!context) return;
  std::string listing;
  std::u16string errors;
  FM_CompileScript(context, text, &listing, &errors);
  FM_DestroyContext(&key);
}

}  // namespace parse_fuzzer_detail

int KL_FormcalcParseFuzzOne(const uint8_t* data, size_t size) {
  std::u16string units;
  for (size_t i = 0; i + 1 < size; i += 2) units.push_back(data[i] | (data[i + 1] << 8));
  parse_fuzzer_detail::Compile(units);
  parse_fuzzer_detail::Compile(
      FM_Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size)));
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_FormcalcParseFuzzOne(data, size);
}
#endif
