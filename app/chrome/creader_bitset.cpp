#include "app/chrome/creader_bitset.h"

#include <cstddef>

namespace {

uint32_t BitMask(int32_t index) { return 1u << (31 - index % 32); }

}  // namespace

bool CReader_BitSet::Get(int32_t index) const {
  if (index < 0 || index >= count_) return false;
  return (words_[index / 32] & BitMask(index)) != 0;
}

void CReader_BitSet::Set(int32_t index, bool on) {
  if (index < 0) return;
  std::size_t word = static_cast<std::size_t>(index) / 32;
  while (words_.size() <= word) words_.resize(words_.size() + 2, 0);
  if (on)
    words_[word] |= BitMask(index);
  else
    words_[word] &= ~BitMask(index);
  if (index >= count_) count_ = index + 1;
}

int32_t CReader_BitSet::FindFirstClear() const {
  for (int32_t i = 0; i < count_; ++i) {
    if ((words_[i / 32] & BitMask(i)) == 0) return i;
  }
  return count_;
}
