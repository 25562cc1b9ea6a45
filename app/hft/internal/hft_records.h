// Copies of the callback records plug-ins hand the host. A record begins
// with its own size in bytes; the host reads no byte beyond it, and a field
// that lies wholly or partly beyond it reads as zero, so a shorter record of
// an older plug-in has null callbacks from its end on.
#ifndef APP_HFT_INTERNAL_HFT_RECORDS_H_
#define APP_HFT_INTERNAL_HFT_RECORDS_H_

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace hft_records {

// The record's bytes up to its size (nothing for a null record or a size
// below 1); fields not wholly inside are cleared by KeepWhole.
template <typename Record>
Record CopyRecord(const Record* source) {
  Record copy{};
  if (!source || source->size <= 0) return copy;
  std::memcpy(static_cast<void*>(&copy), source,
              std::min(static_cast<size_t>(source->size), sizeof(Record)));
  return copy;
}

// Clears each field that does not end within the record's size.
template <typename Record, typename... Fields>
void KeepWhole(Record& copy, Fields Record::*... fields) {
  const auto clear = [&copy](auto Record::*field) {
    auto& value = copy.*field;
    const size_t end = static_cast<size_t>(reinterpret_cast<const char*>(&value) -
                                           reinterpret_cast<const char*>(&copy)) +
                       sizeof(value);
    if (copy.size <= 0 || end > static_cast<size_t>(copy.size)) value = {};
  };
  (clear(fields), ...);
}

}  // namespace hft_records

#endif  // APP_HFT_INTERNAL_HFT_RECORDS_H_
