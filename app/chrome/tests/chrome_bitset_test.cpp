// The growable bit set under the dynamic command ids.
#include <gtest/gtest.h>

#include <vector>

#include "app/chrome/creader_bitset.h"

namespace chrome_bitset_test {

struct Step {
  bool grow;  // SetGrow, else Set
  int32_t index;
  uint8_t value;
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  int32_t capacity;
  int32_t count;
  std::vector<uint32_t> words;  // the leading words expected
};

TEST(ChromeBitSet, StepsGiveCapacityCountAndWords) {
  const Case cases[] = {
      {"first bit of an empty set", {{true, 0, 1}}, 2, 1, {0x80000000u, 0}},
      {"bit 64 at capacity 2", {{true, 0, 1}, {true, 64, 1}}, 4, 65, {0x80000000u, 0, 0x80000000u}},
      {"bit 31 is the low bit", {{true, 31, 1}}, 2, 32, {0x00000001u}},
      {"clearing below the count keeps it",
       {{true, 0, 1}, {true, 5, 1}, {false, 0, 0}},
       2,
       6,
       {0x04000000u}},
      {"Set past the count inside a word raises the count",
       {{true, 0, 1}, {false, 40, 1}},
       2,
       41,
       {0x80000000u, 0x00800000u}},
      // Set on a word that was never allocated writes nothing.
      {"Set past the capacity is ignored",
       {{true, 0, 1}, {false, 2900, 1}, {false, 2900, 0}},
       2,
       1,
       {0x80000000u, 0}},
      {"Set on an empty set is ignored", {{false, 3, 1}}, 0, 0, {}},
      {"SetGrow of a clear bit grows but keeps the count",
       {{true, 0, 1}, {true, 100, 0}},
       4,
       1,
       {0x80000000u, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CReader_BitSet bits;
    for (const Step& step : c.steps) {
      if (step.grow)
        EXPECT_TRUE(bits.SetGrow(step.index, step.value));
      else
        bits.Set(step.index, step.value);
    }
    EXPECT_EQ(bits.GetCapacityWords(), c.capacity);
    EXPECT_EQ(bits.GetCount(), c.count);
    ASSERT_LE(c.words.size(), static_cast<size_t>(bits.GetCapacityWords()));
    for (size_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(bits.GetWords()[i], c.words[i]) << i;
  }
}

TEST(ChromeBitSet, ReserveRoundsToItsStepAndCutsTheCountWhenItShrinks) {
  CReader_BitSet bits;
  EXPECT_TRUE(bits.Reserve(1, 0));  // grow 0: one word at a time
  EXPECT_EQ(bits.GetCapacityWords(), 1);
  EXPECT_TRUE(bits.Reserve(33, 96));  // three words a step
  EXPECT_EQ(bits.GetCapacityWords(), 3);
  EXPECT_TRUE(bits.Reserve(65, -1));  // three words needed: already the capacity
  EXPECT_EQ(bits.GetCapacityWords(), 3);
  EXPECT_TRUE(bits.Reserve(97, -1));  // four words, a multiple of two
  EXPECT_EQ(bits.GetCapacityWords(), 4);
  EXPECT_TRUE(bits.SetGrow(100, 1));
  EXPECT_EQ(bits.GetCount(), 101);
  EXPECT_TRUE(bits.Reserve(40, -1));
  EXPECT_EQ(bits.GetCapacityWords(), 2);
  EXPECT_EQ(bits.GetCount(), 64);
  // The grown words are clear, so the scan finds bit 0 free.
  EXPECT_EQ(bits.FindFirstClear(), 0);
  EXPECT_FALSE(bits.Get(100));
}

TEST(ChromeBitSet, MovesHandTheWordsOver) {
  CReader_BitSet bits;
  ASSERT_TRUE(bits.SetGrow(3, 1));
  CReader_BitSet other(std::move(bits));
  EXPECT_TRUE(other.Get(3));
  EXPECT_EQ(bits.GetCapacityWords(), 0);
  bits = std::move(other);
  EXPECT_EQ(bits.GetCount(), 4);
  EXPECT_EQ(bits.FindFirstClear(), 0);
}

}  // namespace chrome_bitset_test
