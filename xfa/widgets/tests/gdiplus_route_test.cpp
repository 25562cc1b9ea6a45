// The GDI+ route of the graphics layer on DIB-section devices: creation,
// path conversion, the world transform of fills, copies between graphics,
// and agreement with the raster route on what both draw alike.
#include "xfa/widgets/graphics/ckl_gdiplusrenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "platform/gdi/gdi_bitmap.h"
#include "xfa/widgets/graphics/ckl_color.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/graphics/ckl_graphicsrecorder.h"
#include "xfa/widgets/graphics/ckl_path.h"
#include "xfa/widgets/graphics/ckl_pattern.h"
#include "xfa/widgets/graphics/ckl_shading.h"
#include "xfa/widgets/tests/graphics_test_util.h"

namespace gdiplus_route_test {

namespace {

struct Rect : CKL_Path {
  Rect(KL_FLOAT x, KL_FLOAT y, KL_FLOAT w, KL_FLOAT h) {
    Create();
    AddRectangle(x, y, w, h);
  }
};

// A graphics over a 32-bit DIB section of its own, white.
struct GdiGraphics : CKL_Graphics {
  GdiGraphics(int width, int height) {
    graphics_test::EnsureEngine();
    EXPECT_EQ(Create(width, height, 32, 1, 1), KL_GRAPHICS_OK);
  }
  CKL_Bitmap* Pixels() const { return GetRenderDevice()->GetBitmap(); }
};

struct RasterGraphics : CKL_Graphics {
  RasterGraphics(int width, int height) {
    graphics_test::EnsureEngine();
    EXPECT_EQ(Create(width, height, KL_DIB_Rgb32, 0, 1), KL_GRAPHICS_OK);
  }
  CKL_Bitmap* Pixels() const { return GetRenderDevice()->GetBitmap(); }
};

// Share of pixels whose channels differ by more than 16 levels.
double FarApart(const CKL_Bitmap& a, const CKL_Bitmap& b) {
  int far = 0;
  for (int y = 0; y < a.GetHeight(); ++y)
    for (int x = 0; x < a.GetWidth(); ++x) {
      const KL_UINT32 p = a.GetPixel(x, y), q = b.GetPixel(x, y);
      for (int k = 0; k < 24; k += 8)
        if (std::abs(static_cast<int>((p >> k) & 0xFF) - static_cast<int>((q >> k) & 0xFF)) > 16) {
          ++far;
          break;
        }
    }
  return static_cast<double>(far) / (a.GetWidth() * a.GetHeight());
}

TEST(GdiplusRouteTest, OwnDeviceIsAWhiteSection) {
  GdiGraphics g(30, 20);
  ASSERT_NE(g.GetGdiplusRenderer(), nullptr);
  ASSERT_NE(g.GetGdiplusRenderer()->GetContext(), nullptr);
  EXPECT_EQ(g.GetGdiplusRenderer()->GetContext()->GetPageUnit(), CKL_GdipContext::kUnitPixel);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(g.Pixels()->GetPixel(x, y) & 0xFFFFFF, 0xFFFFFFu);
  KL_INT32 caps = 0;
  g.GetDeviceCap(KL_CAPS_RENDER_CAPS, caps);
  EXPECT_FALSE(caps & KL_RENDER_SOFT_CLIP);
  // A device lent by the caller without the rasteriser gets a renderer too.
  CKL_DIBSectionDevice section(10, 10, 32);
  CKL_Graphics lent;
  ASSERT_EQ(lent.Create(&section, true), KL_GRAPHICS_OK);
  EXPECT_NE(lent.GetGdiplusRenderer(), nullptr);
  CKL_GdiplusRenderer again;
  EXPECT_EQ(again.CreateOwnedDevice(&lent, 5, 5, 32), KL_GRAPHICS_BAD_ARGUMENT);
  EXPECT_EQ(lent.GetGdiplusRenderer()->Attach(&lent), KL_GRAPHICS_WRONG_STATE);
}

TEST(GdiplusRouteTest, PathConversionTypesAndTheShortSegment) {
  struct Case {
    const char* name;
    std::vector<KL_PATHPOINT> points;
    std::vector<KL_BYTE> types;
    float last_x;
  };
  const Case cases[] = {
      {"segment onto its start", {{5, 5, 6}, {5, 5, 2}}, {0, 1}, 5.01f},
      {"then another figure", {{5, 5, 6}, {5, 5, 2}, {1, 1, 6}}, {0, 1, 0}, 1},
      {"three points", {{5, 5, 6}, {5, 5, 2}, {5, 5, 2}}, {0, 1, 1}, 5},
      {"closed segment onto its start", {{5, 5, 6}, {5, 5, 3}}, {0, 0x81}, 5.01f},
      {"bezier and closes",
       {{0, 0, 6}, {1, 1, 4}, {2, 1, 4}, {3, 0, 5}, {4, 4, 3}, {0, 9, 6}, {1, 9, 3}},
       {0, 3, 3, 3, 0x81, 0, 0x81},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKL_PathData data;
    ASSERT_TRUE(data.SetPointCount(static_cast<KL_INT32>(c.points.size())));
    for (size_t i = 0; i < c.points.size(); ++i)
      data.SetPoint(static_cast<KL_INT32>(i), c.points[i].x, c.points[i].y, c.points[i].flag);
    KL_GdipPathForm form;
    ASSERT_TRUE(KL_GdipConvertPath(&data, &form));
    EXPECT_EQ(form.types, c.types);
    EXPECT_FLOAT_EQ(form.points.back().x, c.last_x);
  }
  CKL_PathData empty;
  KL_GdipPathForm form;
  EXPECT_FALSE(KL_GdipConvertPath(&empty, &form));
  EXPECT_FALSE(KL_GdipConvertPath(nullptr, &form));
}

TEST(GdiplusRouteTest, FillMatrixIsUsedOnceThenReset) {
  GdiGraphics g(40, 20);
  CKL_Pattern pattern;
  pattern.Create(12, 0xFF000000, 0xFF000000, nullptr);
  CKL_Color hatched(&pattern, 0);
  g.SetFillColor(&hatched);
  Rect box(0, 0, 5, 5);
  const CKL_Matrix shift(1, 0, 0, 1, 20, 10);
  ASSERT_EQ(g.FillPath(&box, KL_FillModeWinding, &shift), KL_GRAPHICS_OK);
  const CKL_Matrix& world = g.GetGdiplusRenderer()->GetContext()->GetWorldTransform();
  EXPECT_TRUE(world.a == 1 && world.e == 0 && world.f == 0);
  ASSERT_EQ(g.FillPath(&box), KL_GRAPHICS_OK);
  EXPECT_EQ(g.Pixels()->GetPixel(22, 12) & 0xFFFFFF, 0u);
  EXPECT_EQ(g.Pixels()->GetPixel(2, 2) & 0xFFFFFF, 0u);
  EXPECT_EQ(g.Pixels()->GetPixel(12, 2) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(g.GetGdiplusRenderer()->GetContext()->GetLastStatus(), 0);

  // A one-segment figure back onto its start still shows as a dot.
  CKL_Path dot;
  dot.Create();
  dot.MoveTo(30, 3);
  dot.LineTo(30, 3);
  CKL_Color black(0xFF000000);
  g.SetStrokeColor(&black);
  g.SetLineWidth(4, 0);
  g.SetLineCap(1);
  ASSERT_EQ(g.StrokePath(&dot), KL_GRAPHICS_OK);
  EXPECT_LT(g.Pixels()->GetPixel(30, 3) & 0xFF, 128u);
}

TEST(GdiplusRouteTest, RecordedTilesAreNotAvailable) {
  GdiGraphics g(10, 10);
  CKL_GraphicsRecorder recorder;
  recorder.CreateRecorder(CKL_RectF{0, 0, 4, 4});
  CKL_Pattern pattern;
  pattern.CreateFromRecording(CKL_RectF{0, 0, 4, 4}, 4, 4, 0, 1, &recorder, nullptr);
  CKL_Color tiled(&pattern, 0);
  g.SetFillColor(&tiled);
  Rect all(0, 0, 10, 10);
  EXPECT_EQ(g.FillPath(&all), KL_GRAPHICS_NOT_AVAILABLE);
}

TEST(GdiplusRouteTest, RoutesAgreeOnGradientsAndTiles) {
  CKL_Shading axial, radial, radial_wide_begin;
  // The axis spans the shape: beyond it the routes differ (repeat and
  // extension).
  axial.CreateAxial({20, 0}, {370, 0}, 1, 1, 0xFFFF0000, 0xFF0000FF);
  radial.CreateRadial({150, 140}, {170, 150}, 0, 120, 0, 0, 0xFF00FF00, 0xFF202080);
  radial_wide_begin.CreateRadial({150, 140}, {170, 150}, 30, 120, 0, 0, 0xFF00FF00, 0xFF202080);
  CKL_Bitmap tile;
  ASSERT_TRUE(tile.Create(17, 5, KL_DIB_Rgb));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 17; ++x) tile.SetPixel(x, y, 0xFF000000 | (x * 15) << 16 | y * 50);
  CKL_Pattern tiles;
  tiles.CreateFromBitmap(&tile, 17, 5, nullptr);
  CKL_Color colours[] = {CKL_Color(&axial), CKL_Color(&radial), CKL_Color(&tiles, 0)};
  for (CKL_Color& colour : colours) {
    SCOPED_TRACE(colour.GetType());
    CKL_Path shape;
    shape.Create();
    shape.AddEllipse(30, 20, 330, 250);
    shape.AddRectangle(100, 100, 120, 60);
    RasterGraphics raster(400, 300);
    GdiGraphics gdi(400, 300);
    raster.SetFillColor(&colour);
    gdi.SetFillColor(&colour);
    ASSERT_EQ(raster.FillPath(&shape, KL_FillModeAlternate), KL_GRAPHICS_OK);
    ASSERT_EQ(gdi.FillPath(&shape, KL_FillModeAlternate), KL_GRAPHICS_OK);
    EXPECT_LT(FarApart(*raster.Pixels(), *gdi.Pixels()), 0.02);
  }
  // The begin radius has no place on this route.
  GdiGraphics plain(400, 300), wide(400, 300);
  CKL_Color a(&radial), b(&radial_wide_begin);
  plain.SetFillColor(&a);
  wide.SetFillColor(&b);
  Rect all(0, 0, 400, 300);
  plain.FillPath(&all);
  wide.FillPath(&all);
  EXPECT_TRUE(graphics_test::SamePixels(*plain.Pixels(), *wide.Pixels()));
}

TEST(GdiplusRouteTest, TilesInAnyFormatAndBelowAPixel) {
  for (KL_INT32 format : {KL_DIB_Rgb, KL_DIB_Argb, KL_DIB_Rgb32}) {
    SCOPED_TRACE(format);
    CKL_Bitmap tile;
    ASSERT_TRUE(tile.Create(17, 5, format));
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 17; ++x) tile.SetPixel(x, y, 0xFF000000 | (x * 15) << 16 | y * 50);
    CKL_Pattern pattern;
    pattern.CreateFromBitmap(&tile, 17, 5, nullptr);
    CKL_Color tiled(&pattern, 0);
    GdiGraphics g(60, 20);
    g.SetFillColor(&tiled);
    Rect all(0, 0, 60, 20);
    ASSERT_EQ(g.FillPath(&all), KL_GRAPHICS_OK);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 60; ++x)
        ASSERT_EQ(g.Pixels()->GetPixel(x, y) & 0xFFFFFF, tile.GetPixel(x % 17, y % 5) & 0xFFFFFF)
            << x << "," << y;

    CKL_Pattern fine;
    fine.CreateFromBitmap(&tile, 17, 0.3f, nullptr);
    CKL_Color fine_colour(&fine, 0);
    GdiGraphics untouched(20, 20);
    untouched.SetFillColor(&fine_colour);
    EXPECT_EQ(untouched.FillPath(&all), KL_GRAPHICS_BAD_ARGUMENT);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x)
        ASSERT_EQ(untouched.Pixels()->GetPixel(x, y) & 0xFFFFFF, 0xFFFFFFu);
  }
}

TEST(GdiplusRouteTest, HatchesAgreeWhereBothAnchorsMeet) {
  // A box corner on the 8-pixel grid puts both routes' cells in one place.
  CKL_Pattern pattern;
  pattern.Create(35, 0xFF000080, 0xFFFFFF00, nullptr);
  CKL_Color hatched(&pattern, 0);
  RasterGraphics raster(100, 80);
  GdiGraphics gdi(100, 80);
  raster.SetFillColor(&hatched);
  gdi.SetFillColor(&hatched);
  Rect box(16, 8, 64, 56);
  ASSERT_EQ(raster.FillPath(&box), KL_GRAPHICS_OK);
  ASSERT_EQ(gdi.FillPath(&box), KL_GRAPHICS_OK);
  EXPECT_TRUE(graphics_test::SamePixels(*raster.Pixels(), *gdi.Pixels()));
  // Off the grid they part: the raster route follows the box.
  RasterGraphics raster_off(100, 80);
  GdiGraphics gdi_off(100, 80);
  raster_off.SetFillColor(&hatched);
  gdi_off.SetFillColor(&hatched);
  Rect moved(19, 8, 64, 56);
  raster_off.FillPath(&moved);
  gdi_off.FillPath(&moved);
  EXPECT_FALSE(graphics_test::SamePixels(*raster_off.Pixels(), *gdi_off.Pixels()));
}

TEST(GdiplusRouteTest, ImagesLandWhereTheRasterRoutePutsThem) {
  CKL_Bitmap picture;
  ASSERT_TRUE(picture.Create(16, 12, KL_DIB_Rgb));
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) picture.SetPixel(x, y, 0xFF000000 | (100 + x * 8) << 16 | y * 20);
  const CKL_Matrix turned(8.66f, 5, -5, 8.66f, 150, 20);
  const CKL_PointF at{2, 3};
  const CKL_RectF rect{20, 30, 100, 80};
  for (int stretch = 0; stretch < 2; ++stretch) {
    SCOPED_TRACE(stretch);
    RasterGraphics raster(400, 300);
    GdiGraphics gdi(400, 300);
    for (CKL_Graphics* g :
         {static_cast<CKL_Graphics*>(&raster), static_cast<CKL_Graphics*>(&gdi)}) {
      if (stretch) {
        const CKL_Matrix small(0.866f, 0.5f, -0.5f, 0.866f, 150, 20);
        ASSERT_EQ(g->StretchImage(&picture, &rect, &small), KL_GRAPHICS_OK);
      } else {
        ASSERT_EQ(g->DrawImage(&picture, &at, &turned), KL_GRAPHICS_OK);
      }
    }
    EXPECT_LT(FarApart(*raster.Pixels(), *gdi.Pixels()), 0.02);
    EXPECT_NE(gdi.Pixels()->GetPixel(150, 80) & 0xFFFFFF, 0xFFFFFFu);
  }
}

TEST(GdiplusRouteTest, CopiesBetweenGraphics) {
  GdiGraphics source(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) source.Pixels()->SetPixel(x, y, 0xFF000000 | x * 0x60000 | y * 8);
  {
    // Identity: the bytes GDI's block transfer gives.
    GdiGraphics whole(40, 30), blitted(40, 30);
    ASSERT_EQ(whole.Transfer_1(&source), KL_GRAPHICS_OK);
    auto dc = [](const CKL_Graphics& g) {
      return static_cast<HDC>(g.GetRenderDevice()->GetDeviceDriver()->GetPlatformSurface());
    };
    BitBlt(dc(blitted), 0, 0, 40, 30, dc(source), 0, 0, SRCCOPY);
    EXPECT_TRUE(graphics_test::SamePixels(*whole.Pixels(), *blitted.Pixels()));

    GdiGraphics region(40, 30), region_blitted(40, 30);
    const CKL_RectF dst{5, 6, 10, 7};
    ASSERT_EQ(region.Transfer_2(&source, 3, 4, &dst), KL_GRAPHICS_OK);
    BitBlt(dc(region_blitted), 5, 6, 10, 7, dc(source), 3, 4, SRCCOPY);
    EXPECT_TRUE(graphics_test::SamePixels(*region.Pixels(), *region_blitted.Pixels()));
  }
  {
    // A scale of two: the engine's transformed image.
    GdiGraphics scaled(100, 80);
    const CKL_Matrix twice(2, 0, 0, 2, 0, 0);
    ASSERT_EQ(scaled.Transfer_1(&source, &twice), KL_GRAPHICS_OK);
    std::unique_ptr<CKL_Bitmap> flipped = source.Pixels()->FlipImage(false, true);
    CKL_Matrix image(40, 0, 0, 30, 0, 0);
    image.Concat(twice);
    KL_INT32 left = 0, top = 0;
    std::unique_ptr<CKL_Bitmap> want = flipped->TransformTo(&image, left, top, 0, nullptr);
    ASSERT_TRUE(want);
    int worst = 0;
    for (int y = 0; y < want->GetHeight(); ++y)
      for (int x = 0; x < want->GetWidth(); ++x)
        for (int k = 0; k < 24; k += 8)
          worst = std::max(
              worst, std::abs(static_cast<int>((want->GetPixel(x, y) >> k) & 0xFF) -
                              static_cast<int>((scaled.Pixels()->GetPixel(left + x, top + y) >> k) &
                                               0xFF)));
    EXPECT_LE(worst, 1);
    EXPECT_EQ(scaled.GetGdiplusRenderer()->GetContext()->GetWorldTransform().a, 1);
  }
  {
    // A raster source with a bitmap device onto a GDI graphics: drawn as a
    // bitmap, without the matrix.
    RasterGraphics raster(40, 30);
    GdiGraphics onto(40, 30);
    CKL_Color red(0xFFFF0000);
    raster.SetFillColor(&red);
    Rect all(0, 0, 40, 30);
    raster.FillPath(&all);
    ASSERT_EQ(onto.Transfer_1(&raster), KL_GRAPHICS_OK);
    EXPECT_EQ(onto.Pixels()->GetPixel(20, 20) & 0xFFFFFF, 0xFF0000u);
  }
}

TEST(GdiplusRouteTest, WindowsDevicesWithoutABitmap) {
  graphics_test::EnsureEngine();
  // A Windows device over the memory DC of a section whose pixels the test
  // reads through the section.
  CKL_DIBSectionDevice section(60, 40, 32);
  ASSERT_NE(section.GetBitmap(), nullptr);
  section.GetBitmap()->Clear(0xFFFFFFFF);
  CKL_WindowsDevice window(section.GetDC(), false);
  ASSERT_EQ(window.GetBitmap(), nullptr);
  CKL_Graphics g;
  ASSERT_EQ(g.Create(&window, true), KL_GRAPHICS_OK);
  ASSERT_NE(g.GetGdiplusRenderer(), nullptr);
  CKL_Pattern pattern;
  pattern.Create(50, 0xFF000000, 0xFFFF0000, nullptr);  // 4 x 4 checks
  CKL_Color hatched(&pattern, 0);
  g.SetFillColor(&hatched);
  Rect box(0, 0, 8, 8);
  ASSERT_EQ(g.FillPath(&box), KL_GRAPHICS_OK);
  EXPECT_EQ(section.GetBitmap()->GetPixel(1, 1) & 0xFFFFFF, 0u);
  EXPECT_EQ(section.GetBitmap()->GetPixel(5, 1) & 0xFFFFFF, 0xFF0000u);

  // Onto a raster graphics there is no bitmap to hand over.
  RasterGraphics raster(60, 40);
  EXPECT_EQ(raster.Transfer_1(&g), KL_GRAPHICS_BAD_ARGUMENT);
  const CKL_RectF dst{0, 0, 10, 10};
  EXPECT_EQ(raster.Transfer_2(&g, 0, 0, &dst), KL_GRAPHICS_BAD_ARGUMENT);
  EXPECT_EQ(raster.Pixels()->GetPixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);

  // Through GDI+ with a matrix the pixels are read from the context.
  GdiGraphics scaled(120, 80);
  const CKL_Matrix twice(2, 0, 0, 2, 0, 0);
  ASSERT_EQ(scaled.Transfer_1(&g, &twice), KL_GRAPHICS_OK);
  EXPECT_EQ(scaled.Pixels()->GetPixel(3, 3) & 0xFFFFFF, 0u);
  EXPECT_EQ(scaled.Pixels()->GetPixel(11, 3) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(scaled.Pixels()->GetPixel(40, 40) & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace

}  // namespace gdiplus_route_test
