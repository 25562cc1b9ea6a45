#include "markup/drawing/loupe/reader_magnifierframe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace magnifierframe_test {

TEST(MagnifierFrameTest, LevelsCycleBothWaysWithTheirSizes) {
  const int32_t sizes[] = {245, 367, 490, 612};
  for (int32_t level = 1; level <= 4; ++level) {
    EXPECT_EQ(Reader_MagnifierFrameSize(level), sizes[level - 1]);
    EXPECT_EQ(Reader_MagnifierNextLevel(level, false), level == 4 ? 1 : level + 1);
    EXPECT_EQ(Reader_MagnifierNextLevel(level, true), level == 1 ? 4 : level - 1);
  }
}

TEST(MagnifierFrameTest, LensCentreAndRadiusScaleWithTheFrame) {
  // A 370-point square frame page shown S x S without rotation: x scales by
  // S / 370 and y is flipped.
  const double page = 370;
  for (int32_t level = 1; level <= 4; ++level) {
    const int32_t s = Reader_MagnifierFrameSize(level);
    const double k = s / page;
    CKL_Matrix display;
    display.Set(static_cast<KL_FLOAT>(k), 0, 0, static_cast<KL_FLOAT>(-k), 0,
                static_cast<KL_FLOAT>(s));
    int32_t cx = 0, cy = 0, r = 0;
    Reader_MagnifierLensInFrame(display, &cx, &cy, &r);
    EXPECT_EQ(cx, std::lround(185.07634 * k)) << level;
    EXPECT_EQ(cy, std::lround(s - 196.79475 * k)) << level;
    // R is the circle's 59.63 page units at the frame's scale, within the
    // rounding of its two ends.
    EXPECT_NEAR(r, 59.62999 * k, 1.0) << level;
    EXPECT_EQ(r, std::lround(244.70633 * k) - cx) << level;
  }
}

}  // namespace magnifierframe_test
