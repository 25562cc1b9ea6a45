// Windows bitmaps and stretched bitmaps checked against ImageMagick and
// netpbm: BITMAPINFOs with their rows read back by ImageMagick, bitmap files
// of both tools read through KL_BitmapFromDIB, and StretchBitmap against
// ImageMagick's resizes composited over the same colour.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/devices/kl_winbitmap.h"
#include "pdf/devices/tests/devices_test_util.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "platform/gdi/gdi_types.h"

namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

void WriteFile(const std::string& path, const void* data, size_t size) {
  std::ofstream(path, std::ios::binary)
      .write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// ImageMagick's R, G, B, A bytes of a file.
std::vector<uint8_t> Rgba(const std::string& path) {
  std::string out;
  if (devices_test::Run("convert " + path + " -depth 8 rgba:-", &out) != 0) return {};
  return std::vector<uint8_t>(out.begin(), out.end());
}

void ExpectSamePixels(const CKL_Bitmap& bitmap, const std::vector<uint8_t>& rgba) {
  ASSERT_EQ(rgba.size(), static_cast<size_t>(bitmap.GetWidth()) * bitmap.GetHeight() * 4);
  int bad = 0;
  for (int y = 0; y < bitmap.GetHeight(); ++y)
    for (int x = 0; x < bitmap.GetWidth(); ++x) {
      const uint8_t* want = &rgba[(static_cast<size_t>(y) * bitmap.GetWidth() + x) * 4];
      const KL_UINT32 got = bitmap.GetPixel(x, y);
      bad += ((got >> 16) & 0xFF) != want[0] || ((got >> 8) & 0xFF) != want[1] ||
             (got & 0xFF) != want[2];
    }
  EXPECT_EQ(bad, 0);
}

class WinBitmapImageMagickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!devices_test::HaveTool("convert") || !devices_test::HaveTool("ppmtobmp"))
      GTEST_SKIP() << "ImageMagick or netpbm not installed";
    dir_ = devices_test::TempDir("winbitmap_im");
  }
  std::string dir_;
};

TEST_F(WinBitmapImageMagickTest, BitmapInfoAndRowsReadBackByImageMagick) {
  struct Case {
    const char* name;
    KL_INT32 format;
    bool palette;
  };
  const Case cases[] = {
      {"1 bit", KL_DIB_1bppRgb, false},      {"1 bit with palette", KL_DIB_1bppRgb, true},
      {"8 bit gray", KL_DIB_8bppRgb, false}, {"8 bit with palette", KL_DIB_8bppRgb, true},
      {"24 bit", KL_DIB_Rgb, false},         {"32 bit", KL_DIB_Rgb32, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int width = 11, height = 7;
    CKL_Bitmap bitmap;
    ASSERT_TRUE(bitmap.Create(width, height, c.format));
    if (c.palette) {
      std::vector<KL_UINT32> palette(c.format == KL_DIB_1bppRgb ? 2 : 256);
      for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = 0xFF000000u | static_cast<KL_UINT32>(i * 37 % 256) << 16 |
                     static_cast<KL_UINT32>(255 - i) << 8 | static_cast<KL_UINT32>(i * 11 % 256);
      bitmap.CopyPalette(palette.data(), static_cast<KL_INT32>(palette.size()));
    }
    std::memset(bitmap.GetBuffer(), 0, static_cast<size_t>(bitmap.GetPitch()) * height);
    for (int y = 0; y < height; ++y) {
      KL_BYTE* row = bitmap.GetBuffer() + y * bitmap.GetPitch();
      for (int x = 0; x < width; ++x) {
        const int v = (x * 23 + y * 41) % 256;
        if (c.format == KL_DIB_1bppRgb) {
          if ((x + y) % 3 == 0) row[x / 8] |= 0x80 >> (x % 8);
        } else if (c.format == KL_DIB_8bppRgb) {
          row[x] = static_cast<KL_BYTE>(v);
        } else {
          const int bytes = c.format == KL_DIB_Rgb ? 3 : 4;
          row[x * bytes] = static_cast<KL_BYTE>(v);
          row[x * bytes + 1] = static_cast<KL_BYTE>(255 - v);
          row[x * bytes + 2] = static_cast<KL_BYTE>(x * 20);
          if (bytes == 4) row[x * 4 + 3] = 0;
        }
      }
    }
    const CKL_ByteString info = KL_BuildBitmapInfo(&bitmap);
    const size_t pixels = static_cast<size_t>(bitmap.GetPitch()) * height;
    std::vector<uint8_t> file(14 + info.GetLength() + pixels, 0);
    file[0] = 'B';
    file[1] = 'M';
    const uint32_t size = static_cast<uint32_t>(file.size());
    const uint32_t offset = 14 + info.GetLength();
    std::memcpy(&file[2], &size, 4);
    std::memcpy(&file[10], &offset, 4);
    std::memcpy(&file[14], static_cast<const char*>(info), info.GetLength());
    std::memcpy(&file[offset], bitmap.GetBuffer(), pixels);
    const std::string path = dir_ + "/built.bmp";
    WriteFile(path, file.data(), file.size());
    ExpectSamePixels(bitmap, Rgba(path));
  }
}

TEST_F(WinBitmapImageMagickTest, BitmapFilesOfBothToolsComeBackThroughBitmapFromDIB) {
  struct Case {
    const char* file;
    const char* make;
  };
  const Case cases[] = {
      {"pbm.bmp", "convert -size 13x9 pattern:checkerboard -monochrome pbm:- | ppmtobmp > pbm.bmp"},
      {"pgm.bmp",
       "convert -size 13x9 gradient:white-black -colorspace gray pgm:- | ppmtobmp -bpp=8 > "
       "pgm.bmp"},
      {"ppm.bmp", "convert -size 13x9 plasma:red-blue -seed 2 ppm:- | ppmtobmp > ppm.bmp"},
      {"im8.bmp",
       "convert -size 13x9 plasma:red-blue -seed 4 -colors 60 -type palette -compress none "
       "BMP3:im8.bmp"},
      {"im24.bmp", "convert -size 13x9 plasma:red-blue -seed 3 -type truecolor BMP3:im24.bmp"},
      {"im1.bmp", "convert -size 13x9 pattern:gray50 -monochrome BMP3:im1.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(devices_test::Run("cd " + dir_ + " && " + c.make + " 2>/dev/null"), 0);
    const std::vector<uint8_t> file = ReadFile(dir_ + "/" + c.file);
    ASSERT_GT(file.size(), 54u);
    uint32_t offset;
    std::memcpy(&offset, &file[10], 4);
    ASSERT_LT(offset, file.size());
    // Copied for the record's alignment.
    std::vector<uint32_t> info((offset - 14 + 3) / 4 + 256);
    std::memcpy(info.data(), &file[14], offset - 14);
    auto bitmap =
        KL_BitmapFromDIBInfo(reinterpret_cast<const BITMAPINFO*>(info.data()), &file[offset]);
    ASSERT_TRUE(bitmap);
    ExpectSamePixels(*bitmap, Rgba(dir_ + "/" + c.file));
  }
}

TEST_F(WinBitmapImageMagickTest, StretchBitmapAgreesWithImageMagickResizes) {
  devices_test::EngineScope engine;
  ASSERT_TRUE(engine.ok());
  CKL_GdiplusExt* ext = KL_GetGraphicsModule()->GetPlatform()->GetGdiplusExt();
  const int width = 60, height = 40;
  // A smooth translucent image: colour and alpha vary slowly.
  CKL_Bitmap image;
  ASSERT_TRUE(image.Create(width, height, KL_DIB_Argb));
  std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t r = static_cast<uint8_t>(x * 4), g = static_cast<uint8_t>(y * 6),
                    b = static_cast<uint8_t>(255 - x * 2), a = static_cast<uint8_t>(120 + x * 2);
      image.SetPixel(x, y, static_cast<KL_UINT32>(a) << 24 | r << 16 | g << 8 | b);
      uint8_t* p = &raw[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = r;
      p[1] = g;
      p[2] = b;
      p[3] = a;
    }
  WriteFile(dir_ + "/in.rgba", raw.data(), raw.size());
  struct Case {
    int width, height;
    const char* filter;
  };
  for (const Case& c : {Case{23, 17, "Box"}, Case{150, 100, "Triangle"}}) {
    SCOPED_TRACE(c.filter);
    devices_test::SectionDC dc(c.width, c.height, 0x3366AA);
    ASSERT_EQ(ext->StretchBitmap(dc.dc(), &image, 0, 0, c.width, c.height), 1);
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    std::string out;
    ASSERT_EQ(devices_test::Run("convert -size " + size +
                                    " xc:'#3366AA' \\( -size 60x40 -depth 8 rgba:" + dir_ +
                                    "/in.rgba -filter " + c.filter + " -resize " + size +
                                    "! \\) -composite -depth 8 rgb:-",
                                &out),
              0);
    ASSERT_EQ(out.size(), static_cast<size_t>(c.width) * c.height * 3);
    int off = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const auto* want = reinterpret_cast<const uint8_t*>(&out[(y * c.width + x) * 3]);
        for (int k = 0; k < 3; ++k)
          if (std::abs(dc.Channel(x, y, 2 - k) - want[k]) > 3) {
            ++off;
            break;
          }
      }
    EXPECT_LE(off, c.width * c.height / 100);
  }
}

}  // namespace
