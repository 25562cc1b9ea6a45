// libFuzzer target over the date text parser and the text forms: the input
// is read as a date text (bytes widened unit by unit, then byte pairs as
// UTF-16 units); a time value that comes out is written in every text form,
// and the full and UTC forms are read back. The test suite replays the seed
// corpus through KL_JSDateFuzzOne.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/fuzz/fuzz_entry.h"
#include "js/engine/js_time.h"

namespace date_fuzzer_detail {

void Check(const std::u16string& text) {
  double t = ParseDateText(text.c_str());
  if (std::isnan(t)) return;
  if (!(std::fabs(t) <= JSTime::kMaxTimeValue) || t != std::floor(t)) std::abort();
  char out[130];
  for (JSDateForm form : {JSDateForm::kFull, JSDateForm::kDate, JSDateForm::kTime, JSDateForm::kUTC,
                          JSDateForm::kLocale, JSDateForm::kLocaleDate, JSDateForm::kLocaleTime}) {
    JSDate_FormText(t, form, out);
  }
  // The UTC form reads back to the same second, except for the years that
  // a text cannot give: 0-99 read as 1900-1999, and years before 0.
  JSDate_FormText(t, JSDateForm::kUTC, out);
  std::u16string utc(out, out + std::char_traits<char>::length(out));
  if (JSTime::YearFromTime(t) >= 100 && ParseDateText(utc.c_str()) != std::floor(t / 1000) * 1000) {
    std::abort();
  }
  JSDate_FormText(t, JSDateForm::kFull, out);
  std::u16string full(out, out + std::char_traits<char>::length(out));
  (void)ParseDateText(full.c_str());
}

}  // namespace date_fuzzer_detail

int KL_JSDateFuzzOne(const uint8_t* data, size_t size) {
  std::u16string bytes;
  for (size_t i = 0; i < size && data[i]; ++i) bytes.push_back(data[i]);
  date_fuzzer_detail::Check(bytes);
  std::u16string units;
  for (size_t i = 0; i + 1 < size; i += 2) {
    char16_t unit = static_cast<char16_t>(data[i] | data[i + 1] << 8);
    if (!unit) break;
    units.push_back(unit);
  }
  date_fuzzer_detail::Check(units);
  return 0;
}

KL_FUZZ_TEST_ONE_INPUT(KL_JSDateFuzzOne)
