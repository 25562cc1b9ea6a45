// A growable set of bits kept in 32-bit words. Bit i lives in word i / 32
// under the mask 1 << (31 - i % 32), counting from the most significant
// end, so a word read as a number sorts its low indexes first. The program
// keeps one process-wide set for the dynamic command ids (bit i stands for
// command 46000 + i).
#ifndef APP_CHROME_CREADER_BITSET_H_
#define APP_CHROME_CREADER_BITSET_H_

#include <cstdint>

class CReader_BitSet {
 public:
  CReader_BitSet() = default;
  ~CReader_BitSet();
  CReader_BitSet(CReader_BitSet&& other) noexcept;
  CReader_BitSet& operator=(CReader_BitSet&& other) noexcept;
  CReader_BitSet(const CReader_BitSet&) = delete;
  CReader_BitSet& operator=(const CReader_BitSet&) = delete;

  // Number of bits in use: one past the highest bit ever set. It only
  // grows, except when Reserve shrinks the array below it.
  int32_t GetCount() const { return count_; }
  // Words allocated.
  int32_t GetCapacityWords() const { return capacity_; }
  // Borrowed: the words, valid until the next Reserve; null when empty.
  const uint32_t* GetWords() const { return words_; }

  // False for negative indexes and indexes at or past the count.
  bool Get(int32_t index) const;
  // Sets (value non-zero) or clears one bit of a word that exists; raises
  // the count to index + 1 when it sets a bit at or past it. An index whose
  // word was never allocated is left alone: such a bit is already clear,
  // and setting one goes through SetGrow.
  void Set(int32_t index, uint8_t value);
  // Set, first growing the array with Reserve(index + 1, -1) when index is
  // past the capacity. False only when the array could not grow.
  bool SetGrow(int32_t index, uint8_t value);
  // Makes room for `bits` bits, the capacity a multiple of the step: two
  // words for grow -1, else (grow + 31) / 32 words, grow 0 counting as one
  // word. Shrinking cuts the count to the new capacity. New words are
  // cleared. False when memory runs out (the set is unchanged).
  bool Reserve(int32_t bits, int32_t grow);

  // The first clear bit below the count, or the count when all are set.
  int32_t FindFirstClear() const;

 private:
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  uint32_t* words_ = nullptr;
};

// Borrowed: the process-wide set of dynamic command ids, destroyed at exit.
CReader_BitSet& Reader_GetCommandIdSet();

#endif  // APP_CHROME_CREADER_BITSET_H_
