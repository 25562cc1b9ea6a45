// A fixed array of bits over 32-bit words, the collector's mark and
// allocation maps. Two spare zero words follow the last word, so that a scan
// that reads one word past the bits it needs stays inside the array.
#ifndef JS_ENGINE_JS_BITARRAY_H_
#define JS_ENGINE_JS_BITARRAY_H_

#include <cstddef>
#include <cstdint>

#include "base/fuzz/no_coverage.h"

#define KL_BIT_OP KL_NO_FUZZ_COVERAGE __attribute__((always_inline)) inline

struct BitArray {
  uint32_t* words = nullptr;
  size_t wordCount = 0;
  size_t bitCount = 0;

  // All three fields zero, no words. Does not free.
  void Clear();
  // bitCount = bits, wordCount = (bits + 31) / 32 and a zeroed array of
  // wordCount + 2 words from the platform heap. False (and cleared) when
  // memory runs out. Release with Free.
  [[nodiscard]] bool Create(size_t bits);
  // Returns the words; the array is then empty. Null words are fine.
  void Free();
  // Clears every bit.
  void Zero();

  // Outside the fuzz coverage, like the collector that calls them, and
  // always inlined: the sanitizer builds otherwise leave each a call, a
  // fifth of a collection's marking.
  KL_BIT_OP bool Test(size_t bit) const { return (words[bit >> 5] >> (bit & 31)) & 1u; }
  KL_BIT_OP void Set(size_t bit) { words[bit >> 5] |= 1u << (bit & 31); }
  KL_BIT_OP void Reset(size_t bit) { words[bit >> 5] &= ~(1u << (bit & 31)); }
  // Sets the bit and answers whether it was set before.
  KL_BIT_OP bool TestAndSet(size_t bit) {
    uint32_t mask = 1u << (bit & 31);
    uint32_t old = words[bit >> 5];
    words[bit >> 5] = old | mask;
    return (old & mask) != 0;
  }
};

#undef KL_BIT_OP

#endif  // JS_ENGINE_JS_BITARRAY_H_
