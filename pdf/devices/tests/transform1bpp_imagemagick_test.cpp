// KL_Transform1bppBitmap against ImageMagick's point-sampled affine
// distortion of the same image onto the same pixel grid: random 1-bit
// images (of 6 x 6 blocks) under rotations of 10-80 degrees and shears
// agree except along block and image edges (their difference, eroded by one
// pixel, is empty).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "pdf/devices/ckl_gdiprinterdriver.h"
#include "pdf/devices/tests/devices_test_util.h"
#include "pdf/graphics/ckl_bitmap.h"

namespace {

TEST(Transform1bppImageMagickTest, RotationsAndShearsAgreeWithAffineProjection) {
  if (!devices_test::HaveTool("convert")) GTEST_SKIP() << "ImageMagick not installed";
  const std::string dir = devices_test::TempDir("transform1bpp");
  constexpr int kSize = 48;
  CKL_Bitmap source;
  ASSERT_TRUE(source.Create(kSize, kSize, KL_DIB_1bppRgb));
  std::mt19937 random(48);
  std::vector<int> blocks(64);
  for (int& b : blocks) b = random() & 1;
  std::string pbm = "P1\n" + std::to_string(kSize) + " " + std::to_string(kSize) + "\n";
  std::memset(source.GetBuffer(), 0, source.GetPitch() * kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const bool white = blocks[(y / 6) * 8 + x / 6];
      if (white) source.GetBuffer()[y * source.GetPitch() + x / 8] |= 0x80 >> (x % 8);
      pbm += white ? "0 " : "1 ";  // PBM: 1 is black
    }
    pbm += "\n";
  }
  std::ofstream(dir + "/in.pbm") << pbm;
  struct Case {
    double angle;
    double shear;
  };
  for (const Case& c :
       {Case{10, 0}, Case{30, 0}, Case{55, 0}, Case{80, 0}, Case{0, 0.4}, Case{20, -0.3}}) {
    SCOPED_TRACE(std::to_string(c.angle) + " " + std::to_string(c.shear));
    const double a = c.angle * M_PI / 180;
    const CKL_Matrix matrix(static_cast<float>(60 * std::cos(a)),
                            static_cast<float>(60 * std::sin(a)),
                            static_cast<float>(-60 * std::sin(a) + 60 * c.shear),
                            static_cast<float>(60 * std::cos(a)), 100, 100);
    auto result = KL_Transform1bppBitmap(&source, &matrix);
    ASSERT_TRUE(result);
    // The same mapping from source pixels onto the result's grid.
    const double s = std::sqrt(kSize * kSize / matrix.GetUnitArea());
    CKL_Matrix m2 = matrix;
    m2.Scale(static_cast<float>(s), static_cast<float>(s));
    const KL_RECT out = m2.GetUnitRect().GetOuterRect();
    const double sx = m2.a / kSize, rx = m2.b / kSize, ry = -m2.c / kSize, sy = -m2.d / kSize;
    const double tx = m2.c + m2.e - out.left, ty = m2.d + m2.f - out.top;
    const int width = result->GetWidth(), height = result->GetHeight();
    char args[256];
    std::snprintf(args, sizeof(args), "%f,%f,%f,%f,%f,%f", sx, rx, ry, sy, tx, ty);
    std::string gray;
    ASSERT_EQ(devices_test::Run("convert " + dir +
                                    "/in.pbm -virtual-pixel white -filter Point "
                                    "-define distort:viewport=" +
                                    std::to_string(width) + "x" + std::to_string(height) +
                                    "+0+0 -distort AffineProjection " + args + " -depth 8 gray:-",
                                &gray),
              0);
    ASSERT_EQ(gray.size(), static_cast<size_t>(width) * height);
    std::vector<bool> differs(static_cast<size_t>(width) * height);
    int black = 0, differing = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const bool ours_white = result->GetScanline(y)[x / 8] & (0x80 >> (x % 8));
        const bool peer_white = static_cast<unsigned char>(gray[y * width + x]) >= 128;
        differs[y * width + x] = ours_white != peer_white;
        black += !ours_white;
        differing += ours_white != peer_white;
      }
    EXPECT_GT(black, width * height / 8);
    EXPECT_LT(differing, width * height / 10);
    int eroded = 0;
    for (int y = 1; y + 1 < height; ++y)
      for (int x = 1; x + 1 < width; ++x) {
        bool all = true;
        for (int dy = -1; all && dy <= 1; ++dy)
          for (int dx = -1; all && dx <= 1; ++dx) all = differs[(y + dy) * width + x + dx];
        eroded += all;
      }
    EXPECT_EQ(eroded, 0);
  }
}

}  // namespace
