// The GDI+ extension's brush fills and transformed bitmap copies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "base/ckl_matrix.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/devices/tests/devices_test_util.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"

namespace {

using devices_test::MakePath;
using devices_test::SectionDC;

CKL_PathData Box(float l, float t, float r, float b) {
  return MakePath({{l, t, KL_PT_MOVETO},
                   {r, t, KL_PT_LINETO},
                   {r, b, KL_PT_LINETO},
                   {l, b, KL_PT_LINETO | KL_PT_CLOSEFIGURE}});
}

class GdiplusFillsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine_.ok());
    ext_ = KL_GetGraphicsModule()->GetPlatform()->GetGdiplusExt();
    ASSERT_NE(ext_, nullptr);
  }
  devices_test::EngineScope engine_;
  CKL_GdiplusExt* ext_ = nullptr;
};

constexpr KL_BYTE kChecker[8] = {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F};

TEST_F(GdiplusFillsTest, HatchIsAnchoredAtTheDeviceOrigin) {
  struct Case {
    const char* name;
    CKL_Matrix world;
  };
  // The cell stays on the device grid whatever the world transform.
  for (const Case& c :
       {Case{"identity", CKL_Matrix()}, Case{"shifted", CKL_Matrix(1, 0, 0, 1, 3, 5)}}) {
    SCOPED_TRACE(c.name);
    SectionDC dc(40, 30, 0x00FF00);
    CKL_PathData box = Box(2, 2, 30, 20);
    KL_GdipBrush brush;
    brush.kind = KL_GdipBrush::kHatch;
    brush.hatch_cell = kChecker;
    brush.foreground_argb = 0xFF000000;
    brush.background_argb = 0xFFFFFFFF;
    ASSERT_TRUE(ext_->FillPathWithBrush(dc.dc(), &box, &c.world, brush));
    const int left = 2 + static_cast<int>(c.world.e), top = 2 + static_cast<int>(c.world.f);
    for (int y = top; y < top + 18; ++y)
      for (int x = left; x < left + 28; ++x) {
        const uint32_t want = (kChecker[y & 7] >> (7 - (x & 7))) & 1 ? 0x000000 : 0xFFFFFF;
        ASSERT_EQ(dc.Rgb(x, y), want) << x << "," << y;
      }
    EXPECT_EQ(dc.Rgb(left - 1, top), 0x00FF00u);
  }
}

TEST_F(GdiplusFillsTest, TextureTilesFromTheWorldOriginInAnyFormat) {
  for (KL_INT32 format : {KL_DIB_Argb, KL_DIB_Rgb}) {
    SCOPED_TRACE(format);
    CKL_Bitmap tile;
    ASSERT_TRUE(tile.Create(17, 5, format));
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 17; ++x) tile.SetPixel(x, y, 0xFF000000 | (x * 15) << 16 | y * 50);
    SectionDC dc(60, 20);
    CKL_PathData all = Box(0, 0, 60, 20);
    KL_GdipBrush brush;
    brush.kind = KL_GdipBrush::kTexture;
    brush.texture = &tile;
    ASSERT_TRUE(ext_->FillPathWithBrush(dc.dc(), &all, nullptr, brush));
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 60; ++x)
        ASSERT_EQ(dc.Rgb(x, y), tile.GetPixel(x % 17, y % 5) & 0xFFFFFF) << x << "," << y;
  }
}

TEST_F(GdiplusFillsTest, LinearGradientRepeatsAlongItsLine) {
  SectionDC dc(300, 4);
  CKL_PathData all = Box(0, 0, 300, 4);
  KL_GdipBrush brush;
  brush.kind = KL_GdipBrush::kLinearGradient;
  brush.x0 = 0;
  brush.x1 = 100;
  brush.begin_argb = 0xFF000000;
  brush.end_argb = 0xFFFFFFFF;
  ASSERT_TRUE(ext_->FillPathWithBrush(dc.dc(), &all, nullptr, brush));
  for (int x : {0, 50, 99, 100, 150, 250}) {
    const double t = std::fmod(x + 0.5, 100.0) / 100;
    EXPECT_NEAR(dc.Channel(x, 2, 1), 255 * t, 1.5) << x;
  }
  // Two equal points give no direction: nothing is drawn.
  SectionDC still(10, 4);
  brush.x1 = 0;
  EXPECT_TRUE(ext_->FillPathWithBrush(still.dc(), &all, nullptr, brush));
  EXPECT_EQ(still.Rgb(5, 2), 0xFFFFFFu);
}

TEST_F(GdiplusFillsTest, PathGradientRunsFromTheCentreToTheCircle) {
  SectionDC dc(100, 100, 0x0000FF);
  CKL_PathData all = Box(0, 0, 100, 100);
  KL_GdipBrush brush;
  brush.kind = KL_GdipBrush::kPathGradient;
  brush.x0 = 40;
  brush.y0 = 50;
  brush.x1 = 50;
  brush.y1 = 50;
  brush.r1 = 40;
  brush.begin_argb = 0xFF000000;
  brush.end_argb = 0xFFFFFFFF;
  ASSERT_TRUE(ext_->FillPathWithBrush(dc.dc(), &all, nullptr, brush));
  EXPECT_LT(dc.Channel(40, 50, 1), 8);
  // Halfway to the circle on both sides of the centre.
  EXPECT_NEAR(dc.Channel(65, 50, 1), 128, 6);
  EXPECT_NEAR(dc.Channel(25, 50, 1), 128, 6);
  EXPECT_EQ(dc.Rgb(95, 50), 0x0000FFu);  // outside the circle
  EXPECT_EQ(dc.Rgb(2, 2), 0x0000FFu);
}

TEST_F(GdiplusFillsTest, BrushFillIsEvenOddAndHonoursTheClip) {
  SectionDC dc(40, 40);
  CKL_PathData rings = MakePath({{0, 0, KL_PT_MOVETO},
                                 {40, 0, KL_PT_LINETO},
                                 {40, 40, KL_PT_LINETO},
                                 {0, 40, KL_PT_LINETO | KL_PT_CLOSEFIGURE},
                                 {10, 10, KL_PT_MOVETO},
                                 {30, 10, KL_PT_LINETO},
                                 {30, 30, KL_PT_LINETO},
                                 {10, 30, KL_PT_LINETO | KL_PT_CLOSEFIGURE}});
  HRGN region = CreateRectRgn(0, 0, 35, 40);
  SelectClipRgn(dc.dc(), region);
  DeleteObject(region);
  KL_GdipBrush brush;
  brush.kind = KL_GdipBrush::kLinearGradient;
  brush.x1 = 1000;
  brush.begin_argb = brush.end_argb = 0xFF000000;
  ASSERT_TRUE(ext_->FillPathWithBrush(dc.dc(), &rings, nullptr, brush));
  EXPECT_EQ(dc.Rgb(5, 5), 0u);
  EXPECT_EQ(dc.Rgb(20, 20), 0xFFFFFFu);
  EXPECT_EQ(dc.Rgb(37, 5), 0xFFFFFFu);
}

TEST_F(GdiplusFillsTest, TransformedCopyEqualsTheEngineTransformer) {
  CKL_Bitmap source;
  ASSERT_TRUE(source.Create(10, 8, KL_DIB_Rgb));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) source.SetPixel(x, y, 0xFF000000 | x * 0x190000 | y * 0x1F00);
  SectionDC dc(60, 40, 0x00FF00);
  const CKL_Matrix twice(2, 0, 0, 2, 4, 6);
  ASSERT_TRUE(ext_->DrawBitmapTransformed(dc.dc(), &source, 1, 2, &twice));
  std::unique_ptr<CKL_Bitmap> flipped = source.FlipImage(false, true);
  CKL_Matrix image(10, 0, 0, 8, 1, 2);
  image.Concat(twice);
  KL_INT32 left = 0, top = 0;
  std::unique_ptr<CKL_Bitmap> want = flipped->TransformTo(&image, left, top, 0, nullptr);
  ASSERT_TRUE(want);
  EXPECT_EQ(left, 6);
  EXPECT_EQ(top, 10);
  for (int y = 0; y < want->GetHeight(); ++y)
    for (int x = 0; x < want->GetWidth(); ++x) {
      const KL_UINT32 pixel = want->GetPixel(x, y);
      if ((pixel >> 24) != 0xFF) continue;
      for (int k = 0; k < 3; ++k)
        ASSERT_NEAR(dc.Channel(left + x, top + y, k), (pixel >> (8 * k)) & 0xFF, 1)
            << x << "," << y;
    }
  EXPECT_EQ(dc.Rgb(5, 9), 0x00FF00u);
}

}  // namespace
