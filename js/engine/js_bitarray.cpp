#include "js/engine/js_bitarray.h"

#include <cstring>

#include "base/kl_memory.h"

void BitArray::Clear() {
  words = nullptr;
  wordCount = 0;
  bitCount = 0;
}

bool BitArray::Create(size_t bits) {
  size_t count = (bits + 31) / 32;
  words = static_cast<uint32_t*>(KL_AllocArray(count + 2, sizeof(uint32_t)));
  if (!words) {
    Clear();
    return false;
  }
  std::memset(words, 0, (count + 2) * sizeof(uint32_t));
  wordCount = count;
  bitCount = bits;
  return true;
}

void BitArray::Free() {
  if (words) KL_Free(words);
  words = nullptr;
}

void BitArray::Zero() {
  if (words) std::memset(words, 0, (wordCount + 2) * sizeof(uint32_t));
}
