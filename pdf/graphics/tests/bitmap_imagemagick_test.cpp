// Conversion, stretching and compositing of random and photo-like images
// against ImageMagick on the same pixels (netpbm and PAM files).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_imagestretcher.h"
#include "pdf/graphics/kl_convertbuffer.h"
#include "pdf/graphics/tests/bitmap_file_util.h"
#include "pdf/graphics/tests/graphics_test_util.h"
#include "pdf/graphics/tests/stretch_test_util.h"

namespace {

using graphics_test::HaveTool;
using graphics_test::Netpbm;
using graphics_test::ParseNetpbm;
using graphics_test::ReadFile;
using graphics_test::RunCommand;
using graphics_test::TempDir;
using graphics_test::WriteFile;
using Bytes = std::vector<KL_BYTE>;
using graphics_test::Pixels;
using graphics_test::ToFile;

std::unique_ptr<CKL_Bitmap> Random(KL_INT32 w, KL_INT32 h, KL_INT32 format, uint32_t seed) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  EXPECT_TRUE(bitmap->Create(w, h, format));
  std::mt19937 random(seed);
  for (KL_INT32 i = 0; i < bitmap->GetPitch() * h; ++i)
    bitmap->GetBuffer()[i] = static_cast<KL_BYTE>(random());
  return bitmap;
}

// Smooth gradients, a few shapes and a little noise: a photo's kind of
// content for the filters.
std::unique_ptr<CKL_Bitmap> PhotoLike(KL_INT32 w, KL_INT32 h) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  EXPECT_TRUE(bitmap->Create(w, h, KL_DIB_Rgb));
  std::mt19937 random(640);
  for (KL_INT32 y = 0; y < h; ++y) {
    KL_BYTE* row = bitmap->GetBuffer() + static_cast<size_t>(y) * bitmap->GetPitch();
    for (KL_INT32 x = 0; x < w; ++x) {
      const double r = 128 + 100 * std::sin(x / 37.0) * std::cos(y / 23.0);
      const double g = 255.0 * x / w;
      const double b = (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) < 120 * 120 ? 220 : 40;
      const int noise = static_cast<int>(random() % 9) - 4;
      row[x * 3] = static_cast<KL_BYTE>(std::clamp(static_cast<int>(b) + noise, 0, 255));
      row[x * 3 + 1] = static_cast<KL_BYTE>(std::clamp(static_cast<int>(g) + noise, 0, 255));
      row[x * 3 + 2] = static_cast<KL_BYTE>(std::clamp(static_cast<int>(r) + noise, 0, 255));
    }
  }
  return bitmap;
}

class ImageMagickTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTool("convert") || !HaveTool("composite")) GTEST_SKIP() << "ImageMagick not installed";
  }
  TempDir dir_{"magick"};
};

TEST_F(ImageMagickTest, ConversionsToRgbAndGray) {
  struct Case {
    const char* name;
    KL_INT32 src_format, dest_format;
    const char* options;  // of convert, writing a PPM, or a PGM for gray
    int tolerance;
  };
  const Case cases[] = {
      {"1-bit to 24-bit", KL_DIB_1bppRgb, KL_DIB_Rgb, "", 0},
      {"1-bit to 32-bit", KL_DIB_1bppRgb, KL_DIB_Rgb32, "", 0},
      {"gray to 24-bit", KL_DIB_8bppRgb, KL_DIB_Rgb, "", 0},
      {"gray to 32-bit", KL_DIB_8bppRgb, KL_DIB_Argb, "", 0},
      {"ARGB to 24-bit", KL_DIB_Argb, KL_DIB_Rgb, "", 0},
      // Our weights are 0.30, 0.59, 0.11 with a truncating quotient against
      // Rec. 601's 0.2988, 0.5868, 0.1144 rounded: a level apart on nearly
      // every pixel, two at most.
      {"24-bit to gray", KL_DIB_Rgb, KL_DIB_8bppMask, "-grayscale Rec601Luma", 1},
  };
  for (const Case& c : cases) {
    auto src = Random(67, 23, c.src_format, 35);
    const std::string in = dir_.File("in"),
                      out = dir_.File(c.dest_format == KL_DIB_8bppMask ? "out.pgm" : "out.ppm");
    WriteFile(in, ToFile(*src));
    ASSERT_TRUE(RunCommand(std::string("convert ") + in + " " + c.options + " -depth 8 " + out))
        << c.name;
    const Bytes theirs = Pixels(out);
    CKL_Bitmap ours;
    ASSERT_TRUE(ours.Create(67, 23, c.dest_format));
    ASSERT_TRUE(KL_ConvertBuffer(c.dest_format, ours.GetBuffer(), ours.GetPitch(), 67, 23,
                                 src.get(), 0, 0, nullptr, nullptr))
        << c.name;
    const int bytes = (c.dest_format & 0xFF) / 8, channels = bytes == 1 ? 1 : 3;
    ASSERT_EQ(theirs.size(), static_cast<size_t>(67 * 23 * channels)) << c.name;
    int worst = 0, within = 0;
    for (KL_INT32 y = 0; y < 23; ++y)
      for (KL_INT32 x = 0; x < 67; ++x)
        for (int k = 0; k < channels; ++k) {
          const int mine = ours.GetScanline(y)[x * bytes + (channels == 3 ? 2 - k : 0)];
          const int deviation = std::abs(mine - theirs[(y * 67 + x) * channels + k]);
          worst = std::max(worst, deviation);
          within += deviation <= c.tolerance;
        }
    if (c.tolerance == 0) {
      EXPECT_EQ(worst, 0) << c.name;
    } else {
      EXPECT_GE(within, 67 * 23 * 99 / 100) << c.name;
      EXPECT_LE(worst, c.tolerance + 1) << c.name;
    }
  }
}

TEST_F(ImageMagickTest, StretchingAgreesWithBoxAndTriangleFilters) {
  // 648 x 480: every shrink factor divides both sides, so that ImageMagick's
  // box (sampled at pixel centres) and ours (area coverage) mean the same
  // blocks.
  auto photo = PhotoLike(648, 480);
  const std::string in = dir_.File("photo.ppm");
  WriteFile(in, ToFile(*photo));
  // binary: the weights are exact binary fractions (halves, quarters), so
  // only the truncations part the two.
  struct Case {
    KL_INT32 width, height;
    const char* filter;
    bool binary;
  };
  const Case cases[] = {{324, 240, "Box", true},
                        {216, 160, "Box", false},
                        {162, 120, "Box", true},
                        {1296, 960, "Triangle", true},
                        {1944, 1440, "Triangle", false}};
  for (const Case& c : cases) {
    const std::string out = dir_.File("stretched.ppm");
    ASSERT_TRUE(RunCommand("convert " + in + " -filter " + c.filter + " -resize " +
                           std::to_string(c.width) + "x" + std::to_string(c.height) + "! " + out));
    const Bytes theirs = Pixels(out);
    ASSERT_EQ(theirs.size(), static_cast<size_t>(c.width) * c.height * 3);
    RowCollector rows;
    CKL_ImageStretcher stretcher;
    stretcher.Start(&rows, photo.get(), c.width, c.height, KL_RECT{0, 0, c.width, c.height},
                    KL_STRETCH_LINEAR);
    while (stretcher.Continue(nullptr)) {
    }
    ASSERT_EQ(rows.delivered, c.height);
    // Both passes truncate their sums (>> 16) where ImageMagick rounds once,
    // and thirds are rounded weights (3 x 21845 = 65535): two levels at most.
    int worst = 0;
    size_t within = 0;
    for (KL_INT32 y = 0; y < c.height; ++y)
      for (KL_INT32 x = 0; x < c.width; ++x)
        for (int k = 0; k < 3; ++k) {
          const int deviation = std::abs(rows.rows[y][x * 3 + 2 - k] -
                                         theirs[(static_cast<size_t>(y) * c.width + x) * 3 + k]);
          worst = std::max(worst, deviation);
          within += deviation <= 1;
        }
    if (c.binary) {
      EXPECT_GE(within, static_cast<size_t>(c.width) * c.height * 3 * 99 / 100)
          << c.width << "x" << c.height << " " << c.filter;
    }
    EXPECT_LE(worst, 2) << c.width << "x" << c.height << " " << c.filter;
  }
}

TEST_F(ImageMagickTest, CompositingOverRgbAndArgb) {
  auto src = Random(97, 31, KL_DIB_Argb, 77);
  const std::string src_file = dir_.File("src.pam");
  WriteFile(src_file, ToFile(*src));
  // Over a 24-bit backdrop: within a level.
  auto rgb = Random(97, 31, KL_DIB_Rgb, 78);
  const std::string rgb_file = dir_.File("rgb.ppm"), rgb_out = dir_.File("rgb_out.pam");
  WriteFile(rgb_file, ToFile(*rgb));
  ASSERT_TRUE(RunCommand("composite -compose Over " + src_file + " " + rgb_file + " " + rgb_out));
  Bytes theirs = Pixels(rgb_out);
  const int their_channels = static_cast<int>(theirs.size() / (97 * 31));
  ASSERT_GE(their_channels, 3);
  ASSERT_TRUE(rgb->CompositeBitmap(0, 0, 97, 31, src.get(), 0, 0));
  int worst = 0;
  for (KL_INT32 y = 0; y < 31; ++y)
    for (KL_INT32 x = 0; x < 97; ++x)
      for (int k = 0; k < 3; ++k)
        worst = std::max(worst, std::abs(rgb->GetScanline(y)[x * 3 + 2 - k] -
                                         theirs[(y * 97 + x) * their_channels + k]));
  EXPECT_LE(worst, 1);

  // Over an ARGB backdrop: alpha within a level; colour within 2 on 99% of
  // the pixels and never beyond 8.
  auto argb = Random(97, 31, KL_DIB_Argb, 79);
  const std::string argb_file = dir_.File("argb.pam"), argb_out = dir_.File("argb_out.pam");
  WriteFile(argb_file, ToFile(*argb));
  ASSERT_TRUE(RunCommand("composite -compose Over " + src_file + " " + argb_file + " " + argb_out));
  theirs = Pixels(argb_out);
  ASSERT_EQ(theirs.size(), static_cast<size_t>(97 * 31 * 4));
  ASSERT_TRUE(argb->CompositeBitmap(0, 0, 97, 31, src.get(), 0, 0));
  int worst_alpha = 0, worst_color = 0, within = 0;
  for (KL_INT32 y = 0; y < 31; ++y)
    for (KL_INT32 x = 0; x < 97; ++x) {
      const KL_BYTE* mine = argb->GetScanline(y) + x * 4;
      const KL_BYTE* other = theirs.data() + (y * 97 + x) * 4;
      worst_alpha = std::max(worst_alpha, std::abs(mine[3] - other[3]));
      int deviation = 0;
      for (int k = 0; k < 3; ++k) deviation = std::max(deviation, std::abs(mine[2 - k] - other[k]));
      within += deviation <= 2;
      worst_color = std::max(worst_color, deviation);
    }
  EXPECT_LE(worst_alpha, 1);
  EXPECT_GE(within, 97 * 31 * 99 / 100);
  EXPECT_LE(worst_color, 8);
}

}  // namespace
