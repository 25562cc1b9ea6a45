#include <gtest/gtest.h>

#include "xfa/foundation/fonts/kl_unicoderange.h"

namespace {

TEST(UnicodeRangeTest, CharactersFindTheirRows) {
  struct Case {
    KL_UINT16 ch;
    KL_UINT16 bit;
    KL_UINT16 code_page;
  };
  const Case cases[] = {
      {0x0041, 0, 1252},     {0x007F, 0, 1252},
      {0x0080, 1, 1252},     {0x0100, 2, 1250},
      {0x3042, 49, 932},     {0xAC00, 56, 949},
      {0xA840, 53, 0xFFFF},  // after the gap row before it
      {0xA880, 115, 0xFFFF}, {0xA8E0, KL_UNICODERANGE_NONE, 0xFFFF},
      {0xFF10, 68, 936},     {0xFF65, 68, 932},
      {0xFFEF, 68, 0xFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ch);
    const KL_UnicodeRange* row = KL_GetUnicodeRange(c.ch);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->range_bit, c.bit);
    EXPECT_EQ(row->code_page, c.code_page);
  }
  EXPECT_EQ(KL_GetUnicodeRange(0xFFF5), nullptr);
  EXPECT_EQ(KL_GetUnicodeRange(0xFFFF), nullptr);
}

TEST(UnicodeRangeTest, EveryCharacterUpToFFEFHasTheRowHoldingIt) {
  const KL_UnicodeRange* previous = nullptr;
  int rows = 0;
  for (unsigned ch = 0; ch <= 0xFFEF; ++ch) {
    const KL_UnicodeRange* row = KL_GetUnicodeRange(static_cast<KL_UINT16>(ch));
    ASSERT_NE(row, nullptr) << std::hex << ch;
    ASSERT_LE(row->first, ch);
    ASSERT_GE(row->last, ch);
    if (row != previous) {
      ++rows;
      if (previous) {
        ASSERT_EQ(previous->last + 1u, row->first) << std::hex << ch;
      }
      previous = row;
    }
  }
  EXPECT_EQ(rows, 173);
}

}  // namespace
