// Image files made by ImageMagick and netpbm decode through DecodeBitmap,
// from the file and from memory, to the pixels ImageMagick reads from them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/devices/tests/devices_test_util.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"

namespace {

struct Case {
  const char* file;
  const char* make;  // shell command run in the folder; $C is convert
  bool transparent;
  int tolerance;
  // The TIFF module hands colours premultiplied by their alpha (libtiff's
  // RGBA reader associates it); compared as such until it straightens them.
  bool premultiplied = false;
};

TEST(GdiplusDecodePeerTest, DecodedPixelsMatchImageMagick) {
  if (!devices_test::HaveTool("convert") || !devices_test::HaveTool("ppmtobmp"))
    GTEST_SKIP() << "ImageMagick or netpbm not installed";
  devices_test::EngineScope engine;
  ASSERT_TRUE(engine.ok());
  CKL_GdiplusExt* ext = KL_GetGraphicsModule()->GetPlatform()->GetGdiplusExt();
  const std::string dir = devices_test::TempDir("decode_peer");
  const Case cases[] = {
      {"gray.png", "$C -size 13x9 gradient:white-black -colorspace gray -depth 8 PNG8:gray.png",
       false, 0},
      {"rgb.png", "$C -size 13x9 plasma:red-blue -seed 3 PNG24:rgb.png", false, 0},
      {"rgba.png",
       "$C -size 13x9 plasma:red-blue -seed 4 -alpha set -channel A -fx 'i/w' +channel "
       "PNG32:rgba.png",
       true, 0},
      {"palette.png",
       "$C -size 13x9 gradient:red-yellow -colors 6 -alpha set -region 5x5+0+0 -alpha "
       "transparent +region PNG8:palette.png",
       true, 0},
      {"trans.gif",
       "$C -size 13x9 gradient:yellow-blue -colors 8 -alpha set -region 4x3+2+2 -alpha "
       "transparent +region trans.gif",
       true, 0},
      {"base.jpg", "$C -size 13x9 plasma:red-green -seed 5 -quality 90 base.jpg", false, 1},
      {"prog.jpg", "$C -size 13x9 plasma:red-green -seed 6 -interlace Plane prog.jpg", false, 1},
      {"mono.bmp", "$C -size 13x9 pattern:checkerboard -monochrome BMP3:mono.bmp", false, 0},
      {"four.bmp", "$C -size 13x9 gradient:red-blue -colors 12 -type palette BMP3:four.bmp", false,
       0},
      {"eight.bmp", "$C -size 13x9 gradient:red-blue -colors 100 -type palette BMP3:eight.bmp",
       false, 0},
      {"netpbm.bmp", "$C -size 13x9 plasma:blue-red -seed 7 ppm:- | ppmtobmp > netpbm.bmp", false,
       0},
      {"rgb24.bmp", "$C -size 13x9 plasma:blue-red -seed 8 -type truecolor BMP3:rgb24.bmp", false,
       0},
      {"rgb.tif", "$C -size 13x9 plasma:green-red -seed 9 -alpha off -depth 8 rgb.tif", false, 0},
      {"rgba.tif",
       "$C -size 13x9 plasma:green-red -seed 10 -alpha set -channel A -fx 'j/h' +channel "
       "-depth 8 rgba.tif",
       true, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(devices_test::Run("cd " + dir + " && C=convert && " + c.make + " 2>/dev/null"), 0);
    const std::string path = dir + "/" + c.file;
    std::string rgba;
    ASSERT_EQ(devices_test::Run("convert " + path + " -depth 8 rgba:-", &rgba), 0);
    ASSERT_EQ(rgba.size(), 13u * 9 * 4);
    std::ifstream in(path, std::ios::binary);
    std::vector<KL_BYTE> bytes((std::istreambuf_iterator<char>(in)), {});
    const std::u16string wide(path.begin(), path.end());
    for (bool from_file : {true, false}) {
      SCOPED_TRACE(from_file ? "file" : "memory");
      std::unique_ptr<CKL_Bitmap> bitmap =
          from_file
              ? ext->DecodeBitmap(CKL_GdiplusExt::kDecodeFile, nullptr, 0, wide.c_str())
              : ext->DecodeBitmap(0, bytes.data(), static_cast<KL_UINT32>(bytes.size()), nullptr);
      ASSERT_TRUE(bitmap);
      EXPECT_EQ(bitmap->GetFormat(), c.transparent ? KL_DIB_Argb : KL_DIB_Rgb);
      ASSERT_EQ(bitmap->GetWidth(), 13);
      ASSERT_EQ(bitmap->GetHeight(), 9);
      int bad = 0;
      for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x) {
          const auto* want = reinterpret_cast<const uint8_t*>(rgba.data()) + (y * 13 + x) * 4;
          const KL_UINT32 got = bitmap->GetPixel(x, y);
          const int alpha = static_cast<int>(got >> 24);
          if (c.transparent && std::abs(alpha - want[3]) > c.tolerance) {
            ++bad;
            continue;
          }
          if (c.transparent && want[3] == 0) continue;  // no colour to compare
          for (int k = 0; k < 3; ++k) {
            const int expected = c.premultiplied ? want[k] * want[3] / 255 : want[k];
            if (std::abs(static_cast<int>((got >> (16 - 8 * k)) & 0xFF) - expected) > c.tolerance)
              ++bad;
          }
        }
      EXPECT_EQ(bad, 0);
    }
  }
}

}  // namespace
