// DIB sections from engine bitmaps (rows copied by their own strides),
// the icon sizes, alpha premultiplication and 32-bit pixel reads.
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/images/reader_bitmaps.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_bitmap_info.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_types.h"

namespace bitmaps_test {

DIBSECTION Section(HBITMAP bitmap) {
  DIBSECTION section{};
  EXPECT_EQ(GetObjectW(bitmap, sizeof(section), &section), static_cast<int>(sizeof(section)));
  return section;
}

void Fill(CKL_Bitmap& bitmap) {
  for (KL_INT32 y = 0; y < bitmap.GetHeight(); ++y) {
    KL_BYTE* row = bitmap.GetBuffer() + static_cast<size_t>(y) * bitmap.GetPitch();
    for (KL_INT32 x = 0; x < bitmap.GetWidth() * bitmap.GetBPP() / 8; ++x)
      row[x] = static_cast<KL_BYTE>(y * 50 + x * 3 + 1);
  }
}

// The section's rows, each of the bitmap's row bytes, equal the bitmap's.
void ExpectSameRows(HBITMAP section_handle, const CKL_Bitmap& bitmap) {
  const DIBSECTION section = Section(section_handle);
  EXPECT_LT(section.dsBmih.biHeight, 0);  // top-down
  const auto* bits = static_cast<const KL_BYTE*>(section.dsBm.bmBits);
  const size_t row_bytes = static_cast<size_t>(bitmap.GetWidth() * bitmap.GetBPP() / 8);
  for (KL_INT32 y = 0; y < bitmap.GetHeight(); ++y) {
    EXPECT_EQ(0, std::memcmp(bits + static_cast<size_t>(y) * section.dsBm.bmWidthBytes,
                             bitmap.GetScanline(y), row_bytes))
        << "row " << y;
  }
}

TEST(Bitmaps, SectionsCopyRowsByTheirOwnStrides) {
  EXPECT_EQ(Reader_CreateDIBSection(nullptr), nullptr);
  CKL_Bitmap plain;
  ASSERT_TRUE(plain.Create(10, 3, 24));
  ASSERT_EQ(plain.GetPitch(), 32);
  Fill(plain);
  HBITMAP section = Reader_CreateDIBSection(&plain);
  ASSERT_TRUE(section);
  EXPECT_EQ(Section(section).dsBm.bmWidthBytes * 3, 96);
  EXPECT_EQ(Section(section).dsBm.bmBitsPixel, 24);
  EXPECT_EQ(0, std::memcmp(Section(section).dsBm.bmBits, plain.GetBuffer(), 96));
  DeleteObject(section);

  // Rows of a caller's buffer with a wider pitch than the section's.
  std::vector<KL_BYTE> rows(40 * 3, 0xEE);
  CKL_Bitmap borrowed;
  ASSERT_TRUE(borrowed.Create(10, 3, 24, rows.data(), 40));
  Fill(borrowed);
  section = Reader_CreateDIBSection(&borrowed);
  ASSERT_TRUE(section);
  ExpectSameRows(section, borrowed);
  DeleteObject(section);
}

TEST(Bitmaps, PaletteBitmapsKeepTheirColours) {
  CKL_Bitmap indexed;
  ASSERT_TRUE(indexed.Create(4, 1, 8));
  const KL_UINT32 palette[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF123456};
  std::vector<KL_UINT32> full(256, 0xFF000000);
  std::copy(palette, palette + 4, full.begin());
  indexed.CopyPalette(full.data(), 256);
  for (int x = 0; x < 4; ++x) indexed.GetBuffer()[x] = static_cast<KL_BYTE>(x);
  HBITMAP section = Reader_CreateDIBSection(&indexed);
  ASSERT_TRUE(section);
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info = plat::TopDown32BitmapInfo(4, 1);
  KL_UINT32 pixels[4] = {};
  ASSERT_EQ(GetDIBits(dc, section, 0, 1, pixels, &info, DIB_RGB_COLORS), 1);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(pixels[x] & 0xFFFFFF, palette[x] & 0xFFFFFF) << x;
  DeleteDC(dc);
  DeleteObject(section);
}

TEST(Bitmaps, IconSizes) {
  EXPECT_EQ(Reader_ScaleBitmapTo16(nullptr), nullptr);
  EXPECT_EQ(Reader_ScaleBitmapTo32(nullptr), nullptr);
  CKL_Bitmap icon;
  ASSERT_TRUE(icon.Create(16, 16, 0x220));
  Fill(icon);
  const std::unique_ptr<CKL_Bitmap> same = Reader_ScaleBitmapTo16(&icon);
  ASSERT_TRUE(same);
  for (KL_INT32 y = 0; y < 16; ++y)
    EXPECT_EQ(0, std::memcmp(same->GetScanline(y), icon.GetScanline(y), 64));
  for (auto scale : {Reader_ScaleBitmapTo24, Reader_ScaleBitmapTo32}) {
    const std::unique_ptr<CKL_Bitmap> scaled = scale(&icon);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->GetWidth(), scaled->GetHeight());
    EXPECT_EQ(scaled->GetFormat(), 0x220);
  }
  EXPECT_EQ(Reader_ScaleBitmapTo24(&icon)->GetWidth(), 24);
  EXPECT_EQ(Reader_ScaleBitmapTo32(&icon)->GetWidth(), 32);
}

HBITMAP MakeSection(int bpp, void** bits) {
  BITMAPINFO info = plat::TopDown32BitmapInfo(2, 2);
  info.bmiHeader.biBitCount = static_cast<WORD>(bpp);
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

TEST(Bitmaps, PremultiplyAndPixelReads) {
  void* bits = nullptr;
  HBITMAP section = MakeSection(32, &bits);
  ASSERT_TRUE(section && bits);
  const KL_BYTE start[16] = {200, 100, 50,  128,  // blue, green, red, alpha
                             255, 255, 255, 0,   10, 20, 30, 255, 90, 60, 30, 51};
  std::memcpy(bits, start, 16);
  EXPECT_EQ(Reader_PremultiplyAlpha(section, true), 1);
  const KL_BYTE once[16] = {100, 50, 25, 128, 0, 0, 0, 0, 10, 20, 30, 255, 18, 12, 6, 51};
  EXPECT_EQ(0, std::memcmp(bits, once, 16));
  EXPECT_EQ(Reader_PremultiplyAlpha(section, true), 1);  // already premultiplied
  EXPECT_EQ(0, std::memcmp(bits, once, 16));

  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO* info = nullptr;
  void* pixels = nullptr;
  ASSERT_EQ(Reader_GetBitmapBits32(dc, section, &info, &pixels), 1);
  ASSERT_TRUE(info && pixels);
  EXPECT_EQ(info->bmiHeader.biBitCount, 32);
  EXPECT_EQ(info->bmiHeader.biWidth, 2);
  // The rows come bottom-up or top-down as the header says; both rows hold
  // the premultiplied pixels.
  const auto* got = static_cast<const KL_BYTE*>(pixels);
  const bool bottom_up = info->bmiHeader.biHeight > 0;
  EXPECT_EQ(0, std::memcmp(got + (bottom_up ? 8 : 0), once, 8));
  std::free(info);
  std::free(pixels);

  void* rgb_bits = nullptr;
  HBITMAP rgb = MakeSection(24, &rgb_bits);
  ASSERT_TRUE(rgb);
  info = reinterpret_cast<BITMAPINFO*>(1);
  pixels = reinterpret_cast<void*>(1);
  EXPECT_EQ(Reader_GetBitmapBits32(dc, rgb, &info, &pixels), 0);
  EXPECT_EQ(info, nullptr);
  EXPECT_EQ(pixels, nullptr);
  EXPECT_EQ(Reader_PremultiplyAlpha(rgb, true), 0);
  EXPECT_EQ(Reader_PremultiplyAlpha(nullptr, false), 0);
  DeleteDC(dc);
  DeleteObject(rgb);
  DeleteObject(section);
}

}  // namespace bitmaps_test
