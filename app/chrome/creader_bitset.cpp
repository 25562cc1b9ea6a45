#include "app/chrome/creader_bitset.h"

#include <cstring>
#include <utility>

#include "base/kl_memory.h"

namespace creader_bitset_detail {

uint32_t BitMask(int32_t index) { return 1u << (31 - index % 32); }

}  // namespace creader_bitset_detail

CReader_BitSet::~CReader_BitSet() { KL_Free(words_); }

CReader_BitSet::CReader_BitSet(CReader_BitSet&& other) noexcept
    : count_(std::exchange(other.count_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      words_(std::exchange(other.words_, nullptr)) {}

CReader_BitSet& CReader_BitSet::operator=(CReader_BitSet&& other) noexcept {
  if (this != &other) {
    KL_Free(words_);
    count_ = std::exchange(other.count_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    words_ = std::exchange(other.words_, nullptr);
  }
  return *this;
}

bool CReader_BitSet::Get(int32_t index) const {
  if (index < 0 || index >= count_ || index / 32 >= capacity_) return false;
  return (words_[index / 32] & creader_bitset_detail::BitMask(index)) != 0;
}

void CReader_BitSet::Set(int32_t index, uint8_t value) {
  // A word that does not exist holds no set bit; writing there would leave
  // the array, and raising the count over it would cover unwritten words.
  if (index < 0 || index / 32 >= capacity_) return;
  const uint32_t mask = creader_bitset_detail::BitMask(index);
  if (value) {
    words_[index / 32] |= mask;
    if (index >= count_) count_ = index + 1;
  } else {
    words_[index / 32] &= ~mask;
  }
}

bool CReader_BitSet::SetGrow(int32_t index, uint8_t value) {
  if (index < 0) return false;
  if (static_cast<int64_t>(index) >= static_cast<int64_t>(capacity_) * 32 &&
      !Reserve(index + 1, -1))
    return false;
  Set(index, value);
  return true;
}

bool CReader_BitSet::Reserve(int32_t bits, int32_t grow) {
  if (bits < 0) return false;
  const int64_t step = grow == -1 ? 2 : (grow == 0 ? 1 : (static_cast<int64_t>(grow) + 31) / 32);
  if (step <= 0) return false;
  const int64_t needed = (static_cast<int64_t>(bits) + 31) / 32;
  if (needed == capacity_) return true;
  const int64_t words = step * ((needed + step - 1) / step);
  if (words == capacity_) return true;
  if (words > INT32_MAX / 32) return false;
  uint32_t* grown = nullptr;
  if (words > 0) {
    grown = KL_ReallocN(words_, static_cast<size_t>(words));
    if (!grown) return false;
    // Cleared so that a bit set far past the count leaves no unwritten bits
    // below it for the free-id scan to read.
    if (words > capacity_)
      std::memset(grown + capacity_, 0, static_cast<size_t>(words - capacity_) * sizeof(uint32_t));
  } else {
    KL_Free(words_);
  }
  words_ = grown;
  capacity_ = static_cast<int32_t>(words);
  if (static_cast<int64_t>(capacity_) * 32 < count_) count_ = capacity_ * 32;
  return true;
}

int32_t CReader_BitSet::FindFirstClear() const {
  for (int32_t i = 0; i < count_; ++i) {
    if ((words_[i / 32] & creader_bitset_detail::BitMask(i)) == 0) return i;
  }
  return count_;
}

CReader_BitSet& Reader_GetCommandIdSet() {
  static CReader_BitSet set;
  return set;
}
