// The graphics object on a bitmap device: creation, state, dashes, clips,
// and the raster route of pattern and gradient fills.
#include "xfa/widgets/graphics/ckl_graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "xfa/foundation/graphics/kl_hatchmasks.h"
#include "xfa/widgets/graphics/ckl_color.h"
#include "xfa/widgets/graphics/ckl_path.h"
#include "xfa/widgets/graphics/ckl_pattern.h"
#include "xfa/widgets/graphics/ckl_shading.h"
#include "xfa/widgets/tests/graphics_test_util.h"

namespace {

using graphics_test::Surface;

struct Rect : CKL_Path {
  Rect(KL_FLOAT x, KL_FLOAT y, KL_FLOAT w, KL_FLOAT h) {
    Create();
    AddRectangle(x, y, w, h);
  }
};

std::vector<KL_FLOAT> Dashes(CKL_Graphics& g) {
  KL_INT32 count = -1;
  EXPECT_EQ(g.GetDashCount(count), KL_GRAPHICS_OK);
  std::vector<KL_FLOAT> dashes(static_cast<size_t>(count));
  KL_FLOAT phase = 0;
  EXPECT_EQ(g.GetLineDash(phase, dashes.data() ? dashes.data() : &phase), KL_GRAPHICS_OK);
  return dashes;
}

TEST(GraphicsTest, CreateAnswersAndDefaults) {
  Surface surface(20, 20);
  CKL_Graphics g;
  EXPECT_EQ(g.Create(nullptr, true), KL_GRAPHICS_BAD_ARGUMENT);
  KL_FLOAT width = 0;
  EXPECT_EQ(g.GetLineWidth(width), KL_GRAPHICS_WRONG_STATE);
  EXPECT_EQ(g.SetLineCap(1), KL_GRAPHICS_WRONG_STATE);
  EXPECT_EQ(g.Create(&surface.device, true), KL_GRAPHICS_OK);
  EXPECT_EQ(g.Create(&surface.device, true), KL_GRAPHICS_WRONG_STATE);
  EXPECT_EQ(g.Create(10, 10, KL_DIB_Argb, 0, 1), KL_GRAPHICS_WRONG_STATE);
  // The rasteriser needs no GDI+ renderer.
  EXPECT_EQ(g.GetGdiplusRenderer(), nullptr);
  EXPECT_EQ(g.GetLineWidth(width), KL_GRAPHICS_OK);
  EXPECT_EQ(width, 1);
  EXPECT_EQ(g.GetFontSize(), 40);
  EXPECT_EQ(g.GetFontHScale(), 1);
  EXPECT_TRUE(g.IsAntialiased());
  const CKL_Matrix* m = g.GetMatrix();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->a == 1 && m->b == 0 && m->c == 0 && m->d == 1 && m->e == 0 && m->f == 0);
  KL_INT32 caps = 0;
  EXPECT_EQ(g.GetDeviceCap(KL_CAPS_RENDER_CAPS, caps), KL_GRAPHICS_OK);
  EXPECT_TRUE(caps & KL_RENDER_SOFT_CLIP);
  KL_BOOL printer = 1;
  EXPECT_EQ(g.IsPrinterDevice(printer), KL_GRAPHICS_OK);
  EXPECT_EQ(printer, 0);

  CKL_Graphics owned;
  ASSERT_EQ(owned.Create(7, 5, KL_DIB_Argb, 0, 1), KL_GRAPHICS_OK);
  ASSERT_NE(owned.GetRenderDevice(), nullptr);
  EXPECT_EQ(owned.GetRenderDevice()->GetBitmap()->GetPixel(6, 4), 0xFFFFFFFFu);
}

TEST(GraphicsTest, DashesScaleByTheWidthAtTheTimeOfTheCall) {
  Surface surface(4, 4);
  struct Case {
    const char* name;
    void (*steps)(CKL_Graphics&);
    std::vector<KL_FLOAT> dashes;
  };
  const Case cases[] = {
      {"width then dash",
       [](CKL_Graphics& g) {
         g.SetLineWidth(2, 1);
         g.SetLineDash_2(KL_DashDash);
       },
       {6, 2}},
      {"dash then width",
       [](CKL_Graphics& g) {
         g.SetLineDash_2(KL_DashDash);
         g.SetLineWidth(2, 1);
       },
       {3, 1}},
      {"unscaled",
       [](CKL_Graphics& g) {
         g.SetLineWidth(2, 0);
         g.SetLineDash_2(KL_DashDashDotDot);
       },
       {4, 1, 2, 1, 2, 1}},
      {"solid after dots",
       [](CKL_Graphics& g) {
         g.SetLineDash_2(KL_DashDot);
         g.SetLineDash_2(KL_DashSolid);
       },
       {}},
      {"negative count", [](CKL_Graphics& g) { g.SetLineDash_1(0, nullptr, -3); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKL_Graphics g;
    g.Create(&surface.device, true);
    c.steps(g);
    EXPECT_EQ(Dashes(g), c.dashes);
  }
  CKL_Graphics g;
  g.Create(&surface.device, true);
  EXPECT_EQ(g.SetLineDash_2(5), KL_GRAPHICS_BAD_ARGUMENT);
  EXPECT_EQ(g.SetLineDash_1(0, nullptr, 2), KL_GRAPHICS_BAD_ARGUMENT);
}

TEST(GraphicsTest, OutOfRangeTextValuesAreReplaced) {
  Surface surface(4, 4);
  CKL_Graphics g;
  g.Create(&surface.device, true);
  g.SetFontSize(0);
  g.SetFontHScale(-2);
  g.SetCharSpacing(-1);
  EXPECT_EQ(g.GetFontSize(), 1);
  EXPECT_EQ(g.GetFontHScale(), 1);
  EXPECT_EQ(g.GetCharSpacing(), 0);
  EXPECT_EQ(g.SetFont(nullptr), KL_GRAPHICS_BAD_ARGUMENT);
  EXPECT_EQ(g.SetStrokeColor(nullptr), KL_GRAPHICS_BAD_ARGUMENT);
}

TEST(GraphicsTest, CallMatrixFollowsTheCurrentOne) {
  Surface surface(40, 40);
  CKL_Graphics g;
  g.Create(&surface.device, false);
  const CKL_Matrix shift(1, 0, 0, 1, 5, 0);
  const CKL_Matrix twice(2, 0, 0, 2, 0, 0);
  g.ConcatMatrix(&shift);
  g.ConcatMatrix(&twice);
  CKL_Color black(0xFF000000);
  g.SetFillColor(&black);
  Rect unit(0, 0, 2, 2);
  // (0, 0) goes to (5, 0) then (10, 0); the call's shift then adds 5.
  ASSERT_EQ(g.FillPath(&unit, KL_FillModeWinding, &shift), KL_GRAPHICS_OK);
  EXPECT_EQ(surface.At(15, 1), 0xFF000000u);
  EXPECT_EQ(surface.At(18, 1), 0xFF000000u);
  EXPECT_EQ(surface.At(14, 1), 0xFFFFFFFFu);
  EXPECT_EQ(surface.At(19, 1), 0xFFFFFFFFu);
}

TEST(GraphicsTest, ClipRectIsRoundedInDevicePixelsAndCleared) {
  Surface surface(30, 30);
  CKL_Graphics g;
  g.Create(&surface.device, true);
  const CKL_Matrix moved(3, 0, 0, 3, 7, 7);
  g.ConcatMatrix(&moved);  // not applied to clip rectangles
  const CKL_RectF rect{0.5f, 0.5f, 10, 10};
  ASSERT_EQ(g.SetClipRect(&rect), KL_GRAPHICS_OK);
  CKL_RectF clip;
  ASSERT_EQ(g.GetClipRect(clip), KL_GRAPHICS_OK);
  EXPECT_EQ(clip.left, 1);
  EXPECT_EQ(clip.top, 1);
  EXPECT_EQ(clip.width, 10);
  EXPECT_EQ(clip.height, 10);
  EXPECT_EQ(g.SetClipRect(nullptr), KL_GRAPHICS_BAD_ARGUMENT);
  ASSERT_EQ(g.ClearClip(), KL_GRAPHICS_OK);
  ASSERT_EQ(g.GetClipRect(clip), KL_GRAPHICS_OK);
  EXPECT_EQ(clip.width, 30);
  EXPECT_EQ(clip.height, 30);
}

TEST(GraphicsTest, RestoreUndoesStateAndClip) {
  Surface surface(30, 30);
  CKL_Graphics g;
  g.Create(&surface.device, true);
  EXPECT_EQ(g.RestoreGraphState(), KL_GRAPHICS_FAILED);
  CKL_Color red(0xFFFF0000), blue(0xFF0000FF);
  g.SetFillColor(&red);
  g.SetLineDash_2(KL_DashDot);
  ASSERT_EQ(g.SaveGraphState(), KL_GRAPHICS_OK);
  g.SetLineWidth(5, 1);
  g.SetFillColor(&blue);
  g.SetStrokeColor(&blue);
  g.SetLineDash_2(KL_DashSolid);
  const CKL_Matrix scale(4, 0, 0, 4, 0, 0);
  g.ConcatMatrix(&scale);
  const CKL_RectF rect{2, 2, 4, 4};
  g.SetClipRect(&rect);
  ASSERT_EQ(g.RestoreGraphState(), KL_GRAPHICS_OK);
  KL_FLOAT width = 0;
  g.GetLineWidth(width);
  EXPECT_EQ(width, 1);
  EXPECT_EQ(g.GetFillColor(), &red);
  EXPECT_EQ(g.GetStrokeColor(), nullptr);
  EXPECT_EQ(g.GetMatrix()->a, 1);
  EXPECT_EQ(Dashes(g), (std::vector<KL_FLOAT>{1, 1}));
  CKL_RectF clip;
  g.GetClipRect(clip);
  EXPECT_EQ(clip.width, 30);
}

TEST(GraphicsTest, StrokesNeedASolidColour) {
  Surface surface(20, 20);
  CKL_Graphics g;
  g.Create(&surface.device, true);
  Rect box(2, 2, 10, 10);
  EXPECT_EQ(g.StrokePath(nullptr), KL_GRAPHICS_BAD_ARGUMENT);
  EXPECT_EQ(g.StrokePath(&box), KL_GRAPHICS_WRONG_STATE);
  EXPECT_EQ(g.FillPath(&box), KL_GRAPHICS_WRONG_STATE);
  CKL_Pattern pattern;
  pattern.Create(4, 0xFF000000, 0xFFFFFFFF, nullptr);
  CKL_Color hatched(&pattern, 0xFF000000);
  g.SetStrokeColor(&hatched);
  EXPECT_EQ(g.StrokePath(&box), KL_GRAPHICS_NOT_AVAILABLE);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(surface.At(x, y), 0xFFFFFFFFu);
}

// The hatch the raster route must paint: background over the box, the
// style's cell repeated from the box's corner.
TEST(GraphicsTest, HatchStartsAtTheBoxCorner) {
  for (KL_INT32 style : {2, 9, 35, 52}) {
    SCOPED_TRACE(style);
    Surface surface(40, 30, 0xFF00FF00);
    CKL_Graphics g;
    g.Create(&surface.device, false);
    CKL_Pattern pattern;
    pattern.Create(style, 0xFF000000, 0xFFFFFFFF, nullptr);
    CKL_Color hatched(&pattern, 0);
    g.SetFillColor(&hatched);
    Rect box(3, 5, 20, 10);
    ASSERT_EQ(g.FillPath(&box), KL_GRAPHICS_OK);
    const KL_BYTE* cell = KL_GetHatchCell(style);
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        KL_UINT32 want = 0xFF00FF00;
        if (x >= 3 && x < 23 && y >= 5 && y < 15)
          want = (cell[(y - 5) & 7] >> (7 - ((x - 3) & 7))) & 1 ? 0xFF000000 : 0xFFFFFFFF;
        ASSERT_EQ(surface.At(x, y), want) << x << "," << y;
      }
    }
  }
}

TEST(GraphicsTest, AxialExtensionsDecideTheOutside) {
  struct Case {
    KL_BOOL begin, end;
    KL_UINT32 left, right;
  };
  for (const Case& c : {Case{0, 0, 0xFF0000FF, 0xFF0000FF}, Case{1, 1, 0xFF000000, 0xFFFFFFFF},
                        Case{1, 0, 0xFF000000, 0xFF0000FF}}) {
    Surface surface(200, 10, 0xFF0000FF);
    CKL_Graphics g;
    g.Create(&surface.device, false);
    CKL_Shading shading;
    shading.CreateAxial({50, 0}, {150, 0}, c.begin, c.end, 0xFF000000, 0xFFFFFFFF);
    CKL_Color graded(&shading);
    g.SetFillColor(&graded);
    Rect all(0, 0, 200, 10);
    ASSERT_EQ(g.FillPath(&all), KL_GRAPHICS_OK);
    EXPECT_EQ(surface.At(10, 5), c.left);
    EXPECT_EQ(surface.At(190, 5), c.right);
    EXPECT_EQ(surface.At(50, 5), 0xFF000000u);
    EXPECT_EQ(surface.At(100, 5), shading.GetTableEntry(127));
  }
}

TEST(GraphicsTest, RadialOfEqualRadiiUsesTheLinearSolution) {
  Surface surface(100, 20, 0xFF0000FF);
  CKL_Graphics g;
  g.Create(&surface.device, false);
  CKL_Shading shading;
  // a = |c1 - c0|^2 - (r1 - r0)^2 = 0: the centres are as far apart as the
  // radii differ.
  shading.CreateRadial({20, 10}, {60, 10}, 0, 40, 0, 0, 0xFF000000, 0xFFFFFFFF);
  CKL_Color graded(&shading);
  g.SetFillColor(&graded);
  Rect all(0, 0, 100, 20);
  ASSERT_EQ(g.FillPath(&all), KL_GRAPHICS_OK);
  // On the axis s = -c / b = (x - 20) / 80.
  EXPECT_EQ(surface.At(60, 10), shading.GetTableEntry(127));
  EXPECT_EQ(surface.At(21, 10), shading.GetTableEntry(3));
  // At the begin centre s = 0 / 0: not a number, so not covered.
  EXPECT_EQ(surface.At(20, 10), 0xFF0000FFu);
}

// Under a matrix that shrinks or shears the user space, every device pixel
// of the path takes the gradient at its own user point, and the pixels
// the gradient does not cover keep their colour.
TEST(GraphicsTest, GradientsFollowAnyFillMatrix) {
  CKL_Shading shading;
  shading.CreateAxial({0, 0}, {400, 0}, 0, 0, 0xFF000000, 0xFFFFFFFF);
  CKL_Color graded(&shading);
  const struct {
    const char* name;
    CKL_Matrix matrix;
    int x, y;     // a device pixel inside the path
    double user;  // its user-space x
  } kCases[] = {
      {"half", CKL_Matrix(0.5f, 0, 0, 0.5f, 0, 0), 150, 75, 300},
      {"quarter wide", CKL_Matrix(0.25f, 0, 0, 1, 0, 0), 90, 40, 360},
      {"shear", CKL_Matrix(0.5f, 0, 0.5f, 0.5f, 0, 0), 120, 40, 160},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Surface surface(200, 100, 0xFF0000FF);
    CKL_Graphics g;
    g.Create(&surface.device, false);
    g.SetFillColor(&graded);
    Rect all(0, 0, 400, 200);
    ASSERT_EQ(g.FillPath(&all, KL_FillModeWinding, &c.matrix), KL_GRAPHICS_OK);
    EXPECT_EQ(surface.At(c.x, c.y), shading.GetTableEntry(static_cast<int>(c.user / 400 * 255)));
  }
  // Outside the unextended gradient (user x beyond 400) the device keeps
  // its pixels, also where the shrunk picture would have brought others.
  CKL_Shading short_one;
  short_one.CreateAxial({0, 0}, {100, 0}, 0, 0, 0xFF000000, 0xFFFFFFFF);
  CKL_Color short_graded(&short_one);
  Surface surface(200, 100, 0xFF0000FF);
  CKL_Graphics g;
  g.Create(&surface.device, false);
  g.SetFillColor(&short_graded);
  Rect all(0, 0, 400, 200);
  const CKL_Matrix half(0.5f, 0, 0, 0.5f, 0, 0);
  ASSERT_EQ(g.FillPath(&all, KL_FillModeWinding, &half), KL_GRAPHICS_OK);
  EXPECT_EQ(surface.At(25, 50), short_one.GetTableEntry(127));
  EXPECT_EQ(surface.At(150, 50), 0xFF0000FFu);
  // A singular matrix paints nothing.
  const CKL_Matrix flat(0, 0, 0, 0, 10, 10);
  ASSERT_EQ(g.FillPath(&all, KL_FillModeWinding, &flat), KL_GRAPHICS_OK);
  EXPECT_EQ(surface.At(150, 50), 0xFF0000FFu);
}

TEST(GraphicsTest, DegenerateGradientsPaintNothing) {
  CKL_Shading same_points, same_circles;
  same_points.CreateAxial({30, 30}, {30, 30}, 1, 1, 0xFF000000, 0xFFFFFFFF);
  same_circles.CreateRadial({30, 30}, {30, 30}, 10, 10, 1, 1, 0xFF000000, 0xFFFFFFFF);
  for (CKL_Shading* shading : {&same_points, &same_circles}) {
    Surface surface(60, 60, 0xFF123456);
    CKL_Graphics g;
    g.Create(&surface.device, false);
    CKL_Color graded(shading);
    g.SetFillColor(&graded);
    Rect all(0, 0, 60, 60);
    ASSERT_EQ(g.FillPath(&all), KL_GRAPHICS_OK);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x) ASSERT_EQ(surface.At(x, y), 0xFF123456u) << x << "," << y;
  }
}

TEST(GraphicsTest, TilesBelowAPixelAreRefused) {
  CKL_Bitmap tile;
  ASSERT_TRUE(tile.Create(4, 4, KL_DIB_Argb));
  tile.Clear(0xFF000000);
  CKL_Pattern pattern;
  pattern.CreateFromBitmap(&tile, 0.3f, 4, nullptr);
  Surface surface(20, 20);
  CKL_Graphics g;
  g.Create(&surface.device, false);
  CKL_Color tiled(&pattern, 0);
  g.SetFillColor(&tiled);
  Rect all(0, 0, 20, 20);
  EXPECT_EQ(g.FillPath(&all), KL_GRAPHICS_BAD_ARGUMENT);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(surface.At(x, y), 0xFFFFFFFFu);
}

// Tiles of 24 bits and with padded rows land with every pixel in place,
// on devices with and without alpha.
TEST(GraphicsTest, OddTilesFillCorrectly) {
  for (KL_INT32 device_format : {KL_DIB_Argb, KL_DIB_Rgb32, KL_DIB_Rgb}) {
    for (KL_INT32 format : {KL_DIB_Rgb, KL_DIB_Argb, KL_DIB_Rgb32}) {
      SCOPED_TRACE(testing::Message() << device_format << " " << format);
      CKL_Bitmap tile;
      ASSERT_TRUE(tile.Create(17, 5, format));
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 17; ++x) tile.SetPixel(x, y, 0xFF000000 | (x * 15) << 16 | y * 50);
      CKL_Pattern pattern;
      pattern.CreateFromBitmap(&tile, 17, 5, nullptr);
      CKL_Graphics g;
      ASSERT_EQ(g.Create(60, 20, device_format, 0, 0), KL_GRAPHICS_OK);
      CKL_Color tiled(&pattern, 0);
      g.SetFillColor(&tiled);
      Rect all(0, 0, 60, 20);
      ASSERT_EQ(g.FillPath(&all), KL_GRAPHICS_OK);
      const CKL_Bitmap* pixels = g.GetRenderDevice()->GetBitmap();
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
          ASSERT_EQ(pixels->GetPixel(x, y) & 0xFFFFFF, tile.GetPixel(x % 17, y % 5) & 0xFFFFFF)
              << x << "," << y;
    }
  }
}

}  // namespace
