#include "js/engine/js_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "js/engine/js_bitarray.h"

TEST(PageReservation, CommitWriteDecommitReadsZeroAndRelease) {
  constexpr size_t kSize = 2 * 1024 * 1024;
  constexpr size_t kStep = 64 * 1024;
  auto* base = static_cast<uint8_t*>(ReservePages(kSize));
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(base) % 4096, 0u);
  for (size_t offset = 0; offset < kSize; offset += kStep) {
    ASSERT_EQ(CommitPages(base, offset, kStep), 0);
    EXPECT_EQ(base[offset], 0);
    EXPECT_EQ(base[offset + kStep - 1], 0);
    std::memset(base + offset, 0x5A, kStep);
  }
  EXPECT_EQ(DecommitPages(base, 0, kSize), 0);
  ASSERT_EQ(CommitPages(base, 0, kSize), 0);
  for (size_t offset = 0; offset < kSize; offset += 4096) ASSERT_EQ(base[offset], 0) << offset;
  EXPECT_EQ(base[kSize - 1], 0);
  EXPECT_EQ(ReleasePages(base, kSize), 0);
}

TEST(PageReservation, PrefaultedPagesReadZeroAndKeepWhatWasWritten) {
  constexpr size_t kSize = 256 * 1024;
  auto* base = static_cast<uint8_t*>(ReservePages(kSize));
  ASSERT_NE(base, nullptr);
  ASSERT_EQ(CommitPages(base, 0, kSize / 2), 0);
  std::memset(base, 0x77, 4096);
  PrefaultPages(base, 0, kSize / 2);
  EXPECT_EQ(base[0], 0x77);
  EXPECT_EQ(base[4095], 0x77);
  for (size_t offset = 4096; offset < kSize / 2; offset += 4096) ASSERT_EQ(base[offset], 0);
  std::memset(base + 4096, 0x11, kSize / 2 - 4096);
  EXPECT_EQ(base[kSize / 2 - 1], 0x11);
  // Nothing to do for a null base or an empty range.
  PrefaultPages(nullptr, 0, 4096);
  PrefaultPages(base, 0, 0);
  EXPECT_EQ(ReleasePages(base, kSize), 0);
}

TEST(PageReservation, FailuresReportOne) {
  EXPECT_EQ(ReservePages(0), nullptr);
  EXPECT_EQ(CommitPages(nullptr, 0, 4096), 1);
  EXPECT_EQ(DecommitPages(nullptr, 0, 4096), 1);
  EXPECT_EQ(ReleasePages(nullptr, 4096), 1);
  // A misaligned range is refused by the system.
  void* base = ReservePages(8192);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(CommitPages(base, 1, 4096), 1);
  EXPECT_EQ(ReleasePages(base, 8192), 0);
}

TEST(BitArray, ThirtyThreeBitsHaveTwoWordsAndTwoSpareZeroWords) {
  BitArray bits;
  bits.Clear();
  EXPECT_EQ(bits.words, nullptr);
  ASSERT_TRUE(bits.Create(33));
  EXPECT_EQ(bits.bitCount, 33u);
  EXPECT_EQ(bits.wordCount, 2u);
  for (size_t i = 0; i < bits.wordCount + 2; ++i) EXPECT_EQ(bits.words[i], 0u) << i;
  bits.Set(0);
  bits.Set(32);
  EXPECT_EQ(bits.words[0], 1u);
  EXPECT_EQ(bits.words[1], 1u);
  EXPECT_TRUE(bits.TestAndSet(32));
  EXPECT_FALSE(bits.TestAndSet(5));
  bits.Reset(0);
  EXPECT_FALSE(bits.Test(0));
  bits.Zero();
  for (size_t i = 0; i < bits.wordCount + 2; ++i) EXPECT_EQ(bits.words[i], 0u);
  bits.Free();
  EXPECT_EQ(bits.words, nullptr);
}

TEST(BitArray, WordCountRoundsUp) {
  struct Case {
    size_t bits;
    size_t words;
  };
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{32, 1}, Case{64, 2}, Case{65, 3}}) {
    BitArray bits;
    ASSERT_TRUE(bits.Create(c.bits));
    EXPECT_EQ(bits.wordCount, c.words) << c.bits;
    bits.Free();
  }
}
