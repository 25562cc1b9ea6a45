#include "pdf/devices/ckl_gdisectionbitmap.h"

#include <gtest/gtest.h>

#include "pdf/graphics/ckl_rasterdriver.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_types.h"

namespace {

TEST(GdiSectionBitmapTest, GdiAndEngineShareThePixels) {
  CKL_GdiSectionBitmap bitmap(nullptr, 7, 5);
  ASSERT_NE(bitmap.GetDC(), nullptr);
  ASSERT_NE(bitmap.GetBuffer(), nullptr);
  EXPECT_EQ(bitmap.GetFormat(), KL_DIB_Rgb);
  EXPECT_EQ(bitmap.GetWidth(), 7);
  EXPECT_EQ(bitmap.GetHeight(), 5);
  bitmap.Clear(0xFFFFFFFF);
  // GDI on the DC, read by the engine: row 0 is the top row.
  SetPixel(bitmap.GetDC(), 2, 0, RGB(10, 20, 30));
  EXPECT_EQ(bitmap.GetPixel(2, 0), 0xFF0A141Eu);
  // The engine on the bitmap, read by GDI.
  bitmap.SetPixel(6, 4, 0xFF405060);
  EXPECT_EQ(GetPixel(bitmap.GetDC(), 6, 4), RGB(0x40, 0x50, 0x60));
  // A bitmap device draws into the same memory.
  CKL_BitmapDevice device;
  ASSERT_TRUE(device.Attach(&bitmap, 0, false, nullptr, false));
  KL_RECT rect{0, 1, 7, 2};
  EXPECT_TRUE(device.FillRect(rect, 0xFF000000));
  EXPECT_EQ(GetPixel(bitmap.GetDC(), 3, 1), RGB(0, 0, 0));
}

TEST(GdiSectionBitmapTest, FailedCreationLeavesAnEmptyBitmap) {
  for (auto size : {std::pair{0, 10}, std::pair{-3, 4}, std::pair{1 << 30, 1 << 30}}) {
    CKL_GdiSectionBitmap bitmap(nullptr, size.first, size.second);
    EXPECT_EQ(bitmap.GetDC(), nullptr);
    EXPECT_EQ(bitmap.GetBuffer(), nullptr);
    EXPECT_EQ(bitmap.GetWidth(), 0);
    EXPECT_EQ(bitmap.GetHeight(), 0);
    bitmap.Clear(0xFF000000);
    CKL_BitmapDevice device;
    if (device.Attach(&bitmap, 0, false, nullptr, false)) {
      KL_RECT rect{0, 0, 5, 5};
      device.FillRect(rect, 0xFF000000);
    }
  }
}

}  // namespace
