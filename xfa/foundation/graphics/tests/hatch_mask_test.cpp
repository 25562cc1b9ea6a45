#include <gtest/gtest.h>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "xfa/foundation/graphics/kl_hatchmasks.h"

namespace {

bool MaskBit(const CKL_Bitmap& mask, int x, int y) {
  const KL_BYTE* row = mask.GetBuffer() + y * mask.GetPitch();
  return (row[x / 8] >> (7 - x % 8)) & 1;
}

TEST(HatchMaskTest, GeometricStylesDrawTheirLines) {
  struct Case {
    KL_INT32 style;
    bool (*set)(int x, int y);
  };
  const Case cases[] = {
      {0, [](int, int y) { return y % 8 == 0; }},
      {1, [](int x, int) { return x % 8 == 0; }},
      {2, [](int x, int y) { return x % 8 == y % 8; }},
      {3, [](int x, int y) { return x % 8 == 7 - y % 8; }},
      {4, [](int x, int y) { return x % 8 == 0 || y % 8 == 0; }},
      {12, [](int x, int y) { return (x + y) % 2 == 0; }},
      {24, [](int x, int) { return x % 4 == 0; }},
      {27, [](int, int y) { return y % 2 == 0; }},
      {50, [](int x, int y) { return (x % 8 < 4) == (y % 8 < 4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    CKL_Bitmap mask;
    ASSERT_TRUE(KL_CreateHatchMask(c.style, mask));
    EXPECT_EQ(mask.GetFormat(), KL_DIB_1bppMask);
    EXPECT_EQ(mask.GetWidth(), 16);
    EXPECT_EQ(mask.GetHeight(), 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) EXPECT_EQ(MaskBit(mask, x, y), c.set(x, y)) << x << "," << y;
  }
}

TEST(HatchMaskTest, EveryStyleRepeatsItsCell) {
  for (KL_INT32 style = 0; style < KL_HATCH_STYLE_COUNT; ++style) {
    SCOPED_TRACE(style);
    const KL_BYTE* cell = KL_GetHatchCell(style);
    ASSERT_NE(cell, nullptr);
    CKL_Bitmap mask;
    ASSERT_TRUE(KL_CreateHatchMask(style, mask));
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        ASSERT_EQ(MaskBit(mask, x, y), ((cell[y % 8] >> (7 - x % 8)) & 1) != 0);
  }
  // The last style is the solid diamond; its widest row leaves one pixel.
  EXPECT_EQ(KL_GetHatchCell(52)[3], 0xFE);
  EXPECT_EQ(KL_GetHatchCell(17)[7], 0x7F);  // 90 percent
}

TEST(HatchMaskTest, UnknownStylesHaveNoMask) {
  for (KL_INT32 style : {-1, 53, 60}) {
    CKL_Bitmap mask;
    EXPECT_EQ(KL_GetHatchCell(style), nullptr);
    EXPECT_FALSE(KL_CreateHatchMask(style, mask));
    EXPECT_EQ(mask.GetBuffer(), nullptr);
  }
}

}  // namespace
