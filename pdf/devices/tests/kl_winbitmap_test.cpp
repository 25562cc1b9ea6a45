#include "pdf/devices/kl_winbitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "pdf/devices/tests/devices_test_util.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_objects.h"

namespace {

struct Info {
  BITMAPINFOHEADER header;
  RGBQUAD colours[256];
};

Info Header(int width, int height, int bpp) {
  Info info;
  std::memset(&info, 0, sizeof(info));
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = height;
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(bpp);
  info.header.biCompression = BI_RGB;
  return info;
}

const BITMAPINFO* AsInfo(const Info& info) { return reinterpret_cast<const BITMAPINFO*>(&info); }

TEST(BitmapInfoTest, HeaderAndColourTables) {
  struct Case {
    KL_INT32 format;
    size_t size;
    KL_UINT32 entry1;
    KL_UINT32 entry200;
  };
  const Case cases[] = {
      {KL_DIB_1bppRgb, 40 + 8, 0xFFFFFF, 0},
      {KL_DIB_8bppRgb, 40 + 1024, 0x010101, 200 * 0x010101u},
      {KL_DIB_Rgb, 40, 0, 0},
      {KL_DIB_Argb, 40, 0, 0},
  };
  for (const Case& c : cases) {
    CKL_Bitmap bitmap;
    ASSERT_TRUE(bitmap.Create(3, 2, c.format));
    const CKL_ByteString info = KL_BuildBitmapInfo(&bitmap);
    ASSERT_EQ(static_cast<size_t>(info.GetLength()), c.size) << c.format;
    BITMAPINFOHEADER header;
    std::memcpy(&header, static_cast<const char*>(info), sizeof(header));
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, 3);
    EXPECT_EQ(header.biHeight, -2);
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biBitCount, c.format & 0xFF);
    EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(header.biSizeImage, 0u);
    if (c.size == 40) continue;
    KL_UINT32 entry1, entry;
    std::memcpy(&entry1, static_cast<const char*>(info) + 44, 4);
    EXPECT_EQ(entry1, c.entry1);
    if (c.format == KL_DIB_8bppRgb) {
      std::memcpy(&entry, static_cast<const char*>(info) + 40 + 200 * 4, 4);
      EXPECT_EQ(entry, c.entry200);
    }
  }
  // A stored palette goes in as it is: blue first.
  CKL_Bitmap paletted;
  ASSERT_TRUE(paletted.Create(2, 2, KL_DIB_1bppRgb));
  const KL_UINT32 palette[2] = {0xFF102030, 0xFFA0B0C0};
  paletted.CopyPalette(palette, 2);
  const CKL_ByteString info = KL_BuildBitmapInfo(&paletted);
  const auto* bytes = reinterpret_cast<const uint8_t*>(static_cast<const char*>(info));
  EXPECT_EQ(bytes[40], 0x30);
  EXPECT_EQ(bytes[41], 0x20);
  EXPECT_EQ(bytes[42], 0x10);
  EXPECT_EQ(bytes[43], 0xFF);
}

TEST(BitmapFromDIBTest, BottomUpRowsAreReversed) {
  // 3 x 2 at 24 bits: rows of 12 bytes (9 + padding).
  const uint8_t bits[24] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  0, 0, 0,
                            11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0};
  Info up = Header(3, 2, 24);
  auto bitmap = KL_BitmapFromDIBInfo(AsInfo(up), bits);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->GetFormat(), KL_DIB_Rgb);
  EXPECT_EQ(bitmap->GetScanline(0)[0], 11);
  EXPECT_EQ(bitmap->GetScanline(1)[8], 9);
  Info down = Header(3, -2, 24);
  bitmap = KL_BitmapFromDIBInfo(AsInfo(down), bits);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->GetScanline(0)[0], 1);
  EXPECT_EQ(bitmap->GetScanline(1)[8], 19);
}

TEST(BitmapFromDIBTest, PaletteMadeOpaqueAlphaOnRequest) {
  Info info = Header(2, 1, 8);
  info.colours[5] = RGBQUAD{0x30, 0x20, 0x10, 0};
  const uint8_t bits[4] = {5, 0, 0, 0};
  auto bitmap = KL_BitmapFromDIB(AsInfo(info), bits, false);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->GetFormat(), KL_DIB_8bppRgb);
  EXPECT_EQ(bitmap->GetPixel(0, 0), 0xFF102030u);
  Info argb = Header(1, 1, 32);
  const uint8_t pixel[4] = {1, 2, 3, 4};
  bitmap = KL_BitmapFromDIB(AsInfo(argb), pixel, true);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->GetFormat(), KL_DIB_Argb);
  EXPECT_EQ(bitmap->GetPixel(0, 0), 0x04030201u);
}

TEST(BitmapFromDIBTest, ShortColourTableIsNotReadPastItsEnd) {
  // A packed DIB whose table holds 2 of 256 entries, its pixels right after.
  std::vector<uint8_t> packed(40 + 8 + 4, 0xEE);
  Info header = Header(1, 1, 8);
  header.header.biClrUsed = 2;
  std::memcpy(packed.data(), &header.header, 40);
  const uint8_t table[8] = {1, 2, 3, 0, 4, 5, 6, 0};
  std::memcpy(packed.data() + 40, table, 8);
  packed[48] = 1;
  auto bitmap =
      KL_BitmapFromDIBInfo(reinterpret_cast<const BITMAPINFO*>(packed.data()), packed.data() + 48);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->GetPixel(0, 0), 0xFF060504u);
  EXPECT_EQ(bitmap->GetPaletteArgb(2), 0xFF000000u);
  EXPECT_EQ(bitmap->GetPaletteArgb(255), 0xFF000000u);
}

TEST(BitmapFromDIBTest, FormatsWithoutEngineFormatGiveNull) {
  const uint8_t bits[64] = {};
  for (int bpp : {4, 16})
    EXPECT_FALSE(KL_BitmapFromDIBInfo(AsInfo(Header(2, 2, bpp)), bits)) << bpp;
  Info rle = Header(2, 2, 8);
  rle.header.biCompression = BI_RLE8;
  EXPECT_FALSE(KL_BitmapFromDIBInfo(AsInfo(rle), bits));
  EXPECT_FALSE(KL_BitmapFromDIBInfo(AsInfo(Header(0, 2, 24)), bits));
  EXPECT_FALSE(KL_BitmapFromDIBInfo(nullptr, bits));
}

TEST(HBitmapTest, DdbRoundTripsEachFormat) {
  for (KL_INT32 format : {KL_DIB_1bppRgb, KL_DIB_8bppRgb, KL_DIB_Rgb, KL_DIB_Rgb32}) {
    SCOPED_TRACE(format);
    CKL_Bitmap bitmap;
    ASSERT_TRUE(bitmap.Create(5, 3, format));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        bitmap.SetPixel(x, y, (x + y) % 2 ? 0xFFFFFFFF : 0xFF000000 | (x * 50) << 8 | y * 90);
    const KL_INT32 dc_format = format == KL_DIB_8bppRgb ? KL_DIB_8bppRgb : format;
    HBITMAP ddb = KL_CreateDDB(&bitmap, nullptr);
    ASSERT_NE(ddb, nullptr);
    KL_INT32 width = 0, height = 0;
    EXPECT_TRUE(KL_GetBitmapSize(ddb, &width, &height));
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    auto back = KL_BitmapFromHBITMAP(nullptr, ddb, nullptr, 0);
    DeleteObject(ddb);
    ASSERT_TRUE(back);
    (void)dc_format;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(back->GetPixel(x, y) & 0xFFFFFF, bitmap.GetPixel(x, y) & 0xFFFFFF)
            << x << "," << y;
  }
  KL_INT32 untouched = 7;
  EXPECT_FALSE(KL_GetBitmapSize(nullptr, &untouched, &untouched));
  EXPECT_EQ(untouched, 7);
}

TEST(HBitmapTest, ThirtyTwoBitHandleBecomesOpaque) {
  Info info = Header(2, -1, 32);
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, AsInfo(info), DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  const uint8_t pixels[8] = {10, 20, 30, 0, 40, 50, 60, 7};
  std::memcpy(bits, pixels, 8);
  auto bitmap = KL_BitmapFromHBITMAP(nullptr, section, nullptr, 0);
  DeleteObject(section);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->GetFormat(), KL_DIB_Rgb32);
  EXPECT_EQ(bitmap->GetScanline(0)[3], 255);
  EXPECT_EQ(bitmap->GetScanline(0)[7], 255);
  EXPECT_EQ(bitmap->GetScanline(0)[4], 40);
  EXPECT_FALSE(KL_BitmapFromHBITMAP(nullptr, nullptr, nullptr, 0));
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

TEST(LoadBitmapFileTest, BothRoutes) {
  const std::string dir = devices_test::TempDir("loadbitmap");
  // A 2 x 2 bottom-up 24-bit BMP.
  std::vector<uint8_t> bmp(54 + 16, 0);
  const uint8_t header[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  40,
                            0,   0,   0,  2, 0, 0, 0, 2, 0, 0, 0,  1, 0, 24, 0};
  std::memcpy(bmp.data(), header, sizeof(header));
  const uint8_t rows[16] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
  std::memcpy(bmp.data() + 54, rows, 16);
  WriteFile(dir + "/a.bmp", bmp);
  WriteFile(dir + "/junk.bmp", {'n', 'o', 'p', 'e'});
  for (bool gdiplus : {true, false}) {
    SCOPED_TRACE(gdiplus);
    devices_test::EngineScope engine(gdiplus);
    ASSERT_TRUE(engine.ok());
    ASSERT_EQ(KL_GetGraphicsModule()->GetPlatform()->IsGdiplusLoaded(), gdiplus);
    auto bitmap = KL_LoadBitmapFile(Wide(dir + "/a.bmp").c_str());
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->GetFormat(), KL_DIB_Rgb);
    // The file's last row is the top one.
    EXPECT_EQ(bitmap->GetPixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(bitmap->GetPixel(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(bitmap->GetPixel(0, 1), 0xFFFF0000u);
    EXPECT_EQ(bitmap->GetPixel(1, 1), 0xFF00FF00u);
    EXPECT_FALSE(KL_LoadBitmapFile(Wide(dir + "/junk.bmp").c_str()));
    EXPECT_FALSE(KL_LoadBitmapFile(Wide(dir + "/missing.bmp").c_str()));
    EXPECT_FALSE(KL_LoadBitmapFile(nullptr));
  }
}

}  // namespace
