// Clones of random bitmaps compared with ImageMagick's crop of the same
// pixels written as PBM, PGM and PPM.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/ckl_rect.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/tests/graphics_test_util.h"

namespace {

using graphics_test::HaveTool;
using graphics_test::ReadFile;
using graphics_test::RunCommand;
using graphics_test::TempDir;
using graphics_test::WriteFile;

struct Format {
  KL_INT32 code;
  const char* magic;  // P4 (PBM), P5 (PGM), P6 (PPM)
  const char* suffix;
};

// Bytes of one row of the netpbm file for the bitmap's row y. PBM marks
// black with 1, our 1-bit RGB white with 1, so bits are inverted; PPM holds
// red, green, blue where we hold blue, green, red.
std::string NetpbmRow(const CKL_Bitmap& bitmap, KL_INT32 y) {
  const KL_BYTE* row = bitmap.GetScanline(y);
  const KL_INT32 w = bitmap.GetWidth();
  std::string out;
  switch (bitmap.GetBPP()) {
    case 1:
      for (KL_INT32 i = 0; i < (w + 7) / 8; ++i) {
        KL_BYTE bits = static_cast<KL_BYTE>(~row[i]);
        if (i == (w - 1) / 8 && w % 8) bits &= static_cast<KL_BYTE>(0xFF << (8 - w % 8));
        out += static_cast<char>(bits);
      }
      break;
    case 8:
      out.append(reinterpret_cast<const char*>(row), w);
      break;
    default:
      for (KL_INT32 x = 0; x < w; ++x) {
        out += static_cast<char>(row[3 * x + 2]);
        out += static_cast<char>(row[3 * x + 1]);
        out += static_cast<char>(row[3 * x]);
      }
  }
  return out;
}

std::string Netpbm(const CKL_Bitmap& bitmap, const char* magic) {
  std::ostringstream out;
  out << magic << '\n' << bitmap.GetWidth() << ' ' << bitmap.GetHeight() << '\n';
  if (bitmap.GetBPP() != 1) out << "255\n";
  for (KL_INT32 y = 0; y < bitmap.GetHeight(); ++y) out << NetpbmRow(bitmap, y);
  return out.str();
}

// The pixel bytes of a binary netpbm file, after its header.
std::string NetpbmPixels(const std::vector<unsigned char>& file) {
  graphics_test::Netpbm image;
  if (!graphics_test::ParseNetpbm(file, image)) return {};
  return std::string(image.pixels.begin(), image.pixels.end());
}

TEST(BitmapCloneImageMagickTest, ClonesMatchCrops) {
  if (!HaveTool("convert")) GTEST_SKIP() << "ImageMagick convert not installed";
  TempDir dir("clone");
  std::mt19937 random(21);
  const Format formats[] = {
      {KL_DIB_1bppRgb, "P4", "pbm"}, {KL_DIB_8bppRgb, "P5", "pgm"}, {KL_DIB_Rgb, "P6", "ppm"}};
  for (const Format& f : formats) {
    CKL_Bitmap source;
    ASSERT_TRUE(source.Create(61, 13, f.code));
    for (KL_INT32 i = 0; i < source.GetPitch() * 13; ++i)
      source.GetBuffer()[i] = static_cast<KL_BYTE>(random());
    const std::string in = dir.File(std::string("in.") + f.suffix);
    WriteFile(in, Netpbm(source, f.magic));
    const int offsets = f.code == KL_DIB_1bppRgb ? 16 : 4;
    for (int left = 0; left < offsets; ++left) {
      const KL_INT32 top = left % 3;
      const KL_INT32 width = 61 - left - (left % 5);
      const KL_INT32 height = 13 - top - 1;
      const std::string out = dir.File(std::string("out.") + f.suffix);
      ASSERT_TRUE(RunCommand("convert " + in + " -crop " + std::to_string(width) + "x" +
                             std::to_string(height) + "+" + std::to_string(left) + "+" +
                             std::to_string(top) + " +repage " + out))
          << f.suffix << " " << left;
      KL_RECT clip{left, top, left + width, top + height};
      std::unique_ptr<CKL_Bitmap> clone = source.Clone(&clip);
      ASSERT_TRUE(clone);
      std::string ours;
      for (KL_INT32 y = 0; y < clone->GetHeight(); ++y) ours += NetpbmRow(*clone, y);
      EXPECT_EQ(ours, NetpbmPixels(ReadFile(out))) << f.suffix << " at x = " << left;
    }
  }
}

}  // namespace
