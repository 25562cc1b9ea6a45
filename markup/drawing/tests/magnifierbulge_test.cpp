#include "markup/drawing/loupe/reader_magnifierbulge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace magnifierbulge_test {

// Each pixel names its own position: 0xFF000000 | x << 12 | y.
std::vector<uint32_t> Positions(int32_t side) {
  std::vector<uint32_t> pixels(static_cast<size_t>(side) * side);
  for (int32_t y = 0; y < side; ++y)
    for (int32_t x = 0; x < side; ++x)
      pixels[static_cast<size_t>(y) * side + x] = 0xFF000000u | (uint32_t(x) << 12) | uint32_t(y);
  return pixels;
}

TEST(MagnifierBulgeTest, CentreEnlargedRimKeptOutsideCleared) {
  for (int32_t radius : {5, 60, 123}) {
    const int32_t side = 2 * radius + 1;
    const std::vector<uint32_t> src = Positions(side);
    std::vector<uint32_t> dst(src.size(), 0xDEADBEEF);
    Reader_MagnifierBulge(src.data(), dst.data(), radius);
    for (int32_t y = 0; y < side; ++y) {
      for (int32_t x = 0; x < side; ++x) {
        const int32_t dx = x - radius, dy = y - radius;
        const double d = std::hypot(dx, dy);
        const uint32_t got = dst[static_cast<size_t>(y) * side + x];
        if (d > radius || std::abs(dx) > radius - 1 || std::abs(dy) > radius - 1) {
          ASSERT_EQ(got, 0u) << radius << ": " << dx << "," << dy;
          continue;
        }
        // Every pixel comes from the same direction, f times as far out.
        const double f = 1 / (2 - d / radius);
        const int32_t sx = radius + static_cast<int32_t>(std::lround(f * dx));
        const int32_t sy = radius + static_cast<int32_t>(std::lround(f * dy));
        ASSERT_EQ(got, src[static_cast<size_t>(sy) * side + sx])
            << radius << ": " << dx << "," << dy;
      }
    }
    // The centre stays, and near it the picture is twice as large.
    EXPECT_EQ(dst[static_cast<size_t>(radius) * side + radius],
              src[static_cast<size_t>(radius) * side + radius]);
  }
  // Radius 5: (3, 4) lies on the rim and is unchanged; (2, 0) near the
  // centre shows the source's (1, 0) (f = 0.625).
  const int32_t radius = 5, side = 11;
  const std::vector<uint32_t> src = Positions(side);
  std::vector<uint32_t> dst(src.size());
  Reader_MagnifierBulge(src.data(), dst.data(), radius);
  EXPECT_EQ(dst[(5 + 4) * side + (5 + 3)], src[(5 + 4) * side + (5 + 3)]);
  EXPECT_EQ(dst[5 * side + (5 + 2)], src[5 * side + (5 + 1)]);
}

TEST(MagnifierBulgeTest, NearCentreTwiceLarger) {
  const int32_t radius = 100, side = 201;
  const std::vector<uint32_t> src = Positions(side);
  std::vector<uint32_t> dst(src.size());
  Reader_MagnifierBulge(src.data(), dst.data(), radius);
  // f is about 1/2 near the centre: offsets 2 and 4 show the source's 1 and 2.
  EXPECT_EQ(dst[100 * side + 102], src[100 * side + 101]);
  EXPECT_EQ(dst[96 * side + 100], src[98 * side + 100]);
}

}  // namespace magnifierbulge_test
