// The random source: the published check words of the pseudo-DES hash, the
// range and moments of the doubles, and concurrent draws that never share a
// counter value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "js/engine/js_random.h"

namespace js_random_test {

TEST(RandomSource, NextRandomWordGivesThePsdesCheckWords) {
  struct Case {
    uint32_t seed, counter, expected;
  };
  static const Case kCases[] = {
      {1, 1, 0x509C0C23u},
      {1, 99, 0xA66CB41Au},
      {99, 1, 0x64300984u},
      {99, 99, 0x59BA89EBu},
  };
  for (const Case& c : kCases) {
    JSRandom_SetState(c.seed, c.counter);
    EXPECT_EQ(NextRandomWord(), c.expected) << c.seed << "," << c.counter;
    EXPECT_EQ(JSRandom_Counter(), c.counter + 1);
  }
}

TEST(RandomSource, DoublesUseTwoCounterStepsAndStayInRange) {
  JSRandom_SetState(7, 0xFFFFFFF0u);
  uint32_t first = JSRandom_Hash(7, 0xFFFFFFF0u);
  uint32_t second = JSRandom_Hash(7, 0xFFFFFFF1u);
  int64_t expected = static_cast<int64_t>(
      (uint64_t{first} << 32) + static_cast<uint64_t>(int64_t{static_cast<int32_t>(second)}));
  EXPECT_EQ(NextRandom64(), expected);
  // The counter wraps at 32 bits.
  JSRandom_SetState(7, 0xFFFFFFFFu);
  NextRandomWord();
  EXPECT_EQ(JSRandom_Counter(), 0u);

  JSRandom_SetState(12345, 0);
  const int kDraws = 1000000;
  double sum = 0, squares = 0, low = 1, high = 0;
  for (int i = 0; i < kDraws; ++i) {
    double x = NextRandomDouble();
    low = std::min(low, x);
    high = std::max(high, x);
    sum += x;
    squares += x * x;
  }
  EXPECT_GE(low, 0x1p-65);
  EXPECT_LT(high, 1.0);
  double mean = sum / kDraws;
  double variance = squares / kDraws - mean * mean;
  EXPECT_NEAR(mean, 0.5, 0.002);
  EXPECT_NEAR(variance, 1.0 / 12, 0.002);
}

TEST(RandomSource, ConversionEndsAtTwoToTheMinus65AndBelowOne) {
  EXPECT_EQ(JSRandom_ToDouble(0), 0x1p-65);
  EXPECT_EQ(JSRandom_ToDouble(0x7FF), 0x1p-65);  // the low bits do not count
  EXPECT_EQ(JSRandom_ToDouble(INT64_MIN), 0.5 + 0x1p-65);
  EXPECT_LT(JSRandom_ToDouble(-1), 1.0);
  EXPECT_LT(JSRandom_ToDouble(INT64_MAX), 0.5);
  EXPECT_EQ(JSRandom_ToDouble(int64_t{1} << 62), 0.25 + 0x1p-65);
}

TEST(RandomSource, SeedComesFromTheClockOnce) {
  JSRandom_SetClock([]() -> int64_t { return (int64_t{5} << 32) | 77; });
  JSRandom_SetState(0, 0);
  uint32_t word = NextRandomWord();
  EXPECT_EQ(word, JSRandom_Hash(77, 5));
  EXPECT_EQ(JSRandom_Seed(), 77u);
  JSRandom_SetClock([]() -> int64_t { return 1234; });
  NextRandomWord();
  EXPECT_EQ(JSRandom_Seed(), 77u);
  JSRandom_SetClock(nullptr);
}

TEST(RandomSource, ConcurrentDrawsNeverShareACounter) {
  JSRandom_SetState(99, 0);
  const int kThreads = 8, kEach = 20000;
  std::vector<std::vector<uint32_t>> words(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&words, t] {
      for (int i = 0; i < kEach; ++i) words[t].push_back(NextRandomWord());
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(JSRandom_Counter(), static_cast<uint32_t>(kThreads * kEach));
  // Every counter value 0 .. n-1 was hashed exactly once.
  std::vector<uint32_t> all;
  for (auto& list : words) all.insert(all.end(), list.begin(), list.end());
  std::vector<uint32_t> expected;
  for (uint32_t c = 0; c < kThreads * kEach; ++c) expected.push_back(JSRandom_Hash(99, c));
  std::sort(all.begin(), all.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(all, expected);
}

}  // namespace js_random_test
