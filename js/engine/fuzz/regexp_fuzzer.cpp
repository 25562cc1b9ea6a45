// libFuzzer target over the regular-expression engine. The input splits at
// its first three zero bytes into pattern, flags, subject and replacement
// text; bytes widen to units, and a byte from 0xF0 up joins the next byte
// into one unit 0x000-0xFFF so that wide codes are reached. The pattern is
// compiled, Test runs from every start index of the subject, and each match
// is expanded with the replacement and spliced into the subject. The work of
// one input is capped at one step budget in all, so that no input runs much
// longer than two searches that give up. The test suite replays the seed
// corpus through KL_JSRegExpFuzzOne.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/fuzz/fuzz_entry.h"
#include "js/engine/js_alloc.h"
#include "js/engine/js_engine_runtime.h"
#include "js/engine/js_regexp_matcher.h"
#include "js/engine/js_string.h"
#include "js/engine/js_threadcontext.h"

namespace regexp_fuzzer_detail {

std::u16string Units(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] >= 0xF0 && i + 1 < size) {
      text += static_cast<char16_t>(((data[i] & 0x0F) << 8) | data[i + 1]);
      ++i;
    } else {
      text += static_cast<char16_t>(data[i]);
    }
  }
  return text;
}

}  // namespace regexp_fuzzer_detail

int KL_JSRegExpFuzzOne(const uint8_t* data, size_t size) {
  JSThreadContext* context = JSThreadContext_Find();
  if ((!context || !context->runtimes) && !JSEngine_Initialize()) return 0;
  const uint8_t* parts[4] = {data, data, data, data};
  size_t lengths[4] = {0, 0, 0, 0};
  size_t part = 0;
  size_t begin = 0;
  for (size_t i = 0; i <= size; ++i) {
    if (i == size || (data[i] == 0 && part < 3)) {
      parts[part] = data + begin;
      lengths[part] = i - begin;
      begin = i + 1;
      if (++part == 4 || i == size) break;
    }
  }
  std::u16string pattern = regexp_fuzzer_detail::Units(parts[0], lengths[0]);
  std::u16string flags = regexp_fuzzer_detail::Units(parts[1], lengths[1] < 4 ? lengths[1] : 4);
  std::u16string subject = regexp_fuzzer_detail::Units(parts[2], lengths[2]);
  std::u16string replacement = regexp_fuzzer_detail::Units(parts[3], lengths[3]);
  // A zero unit ends the flag text.
  flags = flags.c_str();

  RegExpMatcher* matcher = RegExpMatcher::Make(
      pattern.data(), static_cast<uint32_t>(pattern.size()), flags.c_str(), false);
  if (matcher && matcher->ErrorCount() == 0) {
    const uint32_t length = static_cast<uint32_t>(subject.size());
    uint64_t steps = 0;
    for (uint32_t start = 0; start <= length && steps < kRegExpStepBudget; ++start) {
      bool found = matcher->Test(subject.data(), length, static_cast<int32_t>(start));
      steps += matcher->Steps();
      if (matcher->GaveUp()) break;
      if (!found) continue;
      JSString* text =
          matcher->ExpandReplacement(replacement.data(), static_cast<uint32_t>(replacement.size()));
      if (text)
        RegExpMatcher::Splice(subject.data(), length, matcher->Match(), text->units, text->length);
    }
    matcher->Destroy(true);
  }
  static unsigned runs = 0;
  if (++runs % 256 == 0) JSEngine_FullCollect();
  return 0;
}

KL_FUZZ_TEST_ONE_INPUT(KL_JSRegExpFuzzOne)
