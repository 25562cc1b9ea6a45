// A growable array of bits kept in 32-bit words. Bit i lives in word i / 32
// at bit 31 - i % 32, counting from the most significant end, so a word
// read as a number sorts its low indexes first.
#ifndef APP_CHROME_CREADER_BITSET_H_
#define APP_CHROME_CREADER_BITSET_H_

#include <cstdint>
#include <vector>

class CReader_BitSet {
 public:
  // Number of bits that were ever touched by Set (highest index + 1).
  int32_t GetCount() const { return count_; }
  // Words allocated; grows two words at a time.
  int32_t GetCapacityWords() const { return static_cast<int32_t>(words_.size()); }

  // False for negative indexes and indexes past the count.
  bool Get(int32_t index) const;
  // Sets or clears one bit, growing the array and raising the count to at
  // least index + 1. Negative indexes are ignored.
  void Set(int32_t index, bool on);
  // The first clear bit below the count, or the count when all are set.
  int32_t FindFirstClear() const;

 private:
  std::vector<uint32_t> words_;
  int32_t count_ = 0;
};

#endif  // APP_CHROME_CREADER_BITSET_H_
