// libFuzzer target over the readers of the date, time and timestamp texts
// that scripts assign to date and time columns: the input's bytes, taken in
// pairs, are the UTF-16 units of the text (any length, any units).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/fuzz/fuzz_entry.h"
#include "js/api/database/cjs_row.h"

int KL_JSApiDbTextFuzzOne(const uint8_t* data, size_t size) {
  std::vector<char16_t> units;
  units.reserve(size / 2);
  for (size_t i = 0; i + 1 < size; i += 2)
    units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  const CKL_WideString text(units.data(), static_cast<int>(units.size()));
  CJS_DBDateTime date, time, stamp;
  CJS_RowImpl::ParseDate(text, date);
  CJS_RowImpl::ParseTime(text, time);
  CJS_RowImpl::ParseTimestamp(text, stamp);
  return 0;
}

KL_FUZZ_TEST_ONE_INPUT(KL_JSApiDbTextFuzzOne)
