#include "shell/document/creader_memfilewrite.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

KL_BOOL CReader_MemFileWrite::WriteBlock(const void* data, KL_FILESIZE offset, size_t size) {
  if (!data || size == 0 || offset < 0) return 0;
  const auto start = static_cast<uint64_t>(offset);
  if (start > SIZE_MAX - size) return 0;
  const size_t end = static_cast<size_t>(start) + size;
  if (end > bytes_.size()) {
    // Whole steps keep a long run of small appends from reallocating often.
    if (end > bytes_.capacity()) {
      const size_t rounded = (end + kGrowStep - 1) / kGrowStep * kGrowStep;
      bytes_.reserve(std::max(rounded, bytes_.capacity() * 2));
    }
    bytes_.resize(end);
  }
  std::memcpy(bytes_.data() + start, data, size);
  return 1;
}

std::vector<uint8_t> CReader_MemFileWrite::TakeBytes() {
  std::vector<uint8_t> out;
  out.swap(bytes_);
  return out;
}
