#include "pdf/devices/ckl_gdidriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/devices/ckl_gdiprinterdriver.h"
#include "pdf/devices/ckl_psprinterdriver.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/devices/testing/file_printer.h"
#include "pdf/devices/tests/devices_test_util.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_fontcache.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_textcharpos.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_region.h"

namespace ckl_gdidriver_test {

namespace {

using devices_test::MakePath;
using devices_test::SectionDC;
using devices_testing::FilePrinter;
using devices_testing::FilePrinterConfig;

constexpr KL_UINT32 kBlack = 0xFF000000;

int Ink(const SectionDC& dc) {
  int ink = 0;
  for (int y = 0; y < dc.height(); ++y)
    for (int x = 0; x < dc.width(); ++x) ink += dc.Rgb(x, y) != 0xFFFFFF;
  return ink;
}

CKL_PathData Rect(float l, float t, float r, float b) {
  return MakePath({{l, t, KL_PT_MOVETO},
                   {r, t, KL_PT_LINETO},
                   {r, b, KL_PT_LINETO},
                   {l, b, KL_PT_LINETO},
                   {l, t, KL_PT_LINETO | KL_PT_CLOSEFIGURE}});
}

FilePrinterConfig Small(int level, bool plotter = false) {
  FilePrinterConfig config;
  config.ps_level = level;
  config.plotter = plotter;
  config.paper_width_pt = 144;  // 300 x 300 pixels at 150 dpi
  config.paper_height_pt = 144;
  return config;
}

uint32_t PagePixel(const FilePrinter& printer, HDC dc, int x, int y) {
  return printer.PageSurface(dc)->Row(y)[x] & 0xFFFFFF;
}

TEST(WindowsDeviceTest, DriverFollowsTheDc) {
  devices_test::EngineScope engine;
  ASSERT_TRUE(engine.ok());
  SectionDC memory(10, 10);
  auto display = KL_CreateWindowsDriver(memory.dc(), false);
  EXPECT_NE(dynamic_cast<CKL_GdiDisplayDriver*>(display.get()), nullptr);
  struct Case {
    int level;
    bool plotter;
    KL_INT32 want_level;
  };
  for (const Case& c :
       {Case{3, false, 3}, Case{2, false, 2}, Case{0, false, 0}, Case{3, true, 0}}) {
    SCOPED_TRACE(c.level + (c.plotter ? 100 : 0));
    FilePrinter printer(Small(c.level, c.plotter));
    HDC dc = printer.CreateDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(KL_GetPostScriptLevel(dc), c.want_level);
    auto driver = KL_CreateWindowsDriver(dc, false);
    if (c.want_level) {
      EXPECT_TRUE(driver->IsPSPrintDriver());
    } else {
      EXPECT_NE(dynamic_cast<CKL_GdiPrinterDriver*>(driver.get()), nullptr);
    }
    driver.reset();
    DeleteDC(dc);
  }
  CKL_WindowsDevice device(memory.dc(), false);
  EXPECT_EQ(device.GetDeviceClass(), KL_DEVICE_DISPLAY);
  EXPECT_EQ(device.GetRenderCaps(), 0x33);
}

class GdiDisplayDriverTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { ASSERT_TRUE(engine_.ok()); }
  bool gdiplus() const { return GetParam(); }
  devices_test::EngineScope engine_{GetParam()};
};

TEST_P(GdiDisplayDriverTest, FillRectRefusesTranslucentColours) {
  SectionDC dc(20, 20);
  CKL_GdiDisplayDriver driver(dc.dc());
  EXPECT_EQ(driver.GetDeviceCaps(KL_CAPS_RENDER_CAPS), gdiplus() ? 0x33 : 3);
  EXPECT_FALSE(driver.FillRect(KL_RECT{2, 2, 10, 10}, 0x80FF0000, 0, nullptr));
  EXPECT_TRUE(driver.FillRect(KL_RECT{2, 2, 10, 10}, 0x00FF0000, 0, nullptr));
  EXPECT_EQ(Ink(dc), 0);
  EXPECT_TRUE(driver.FillRect(KL_RECT{2, 2, 10, 10}, 0xFFFF0000, 0, nullptr));
  EXPECT_EQ(dc.Rgb(5, 5), 0xFF0000u);
}

TEST_P(GdiDisplayDriverTest, TranslucentFillsBlendAndAlphaZeroDrawsNothing) {
  for (KL_INT32 full_cover : {0, KL_FILL_FULLCOVER}) {
    SectionDC dc(20, 20, 0x0000FF);
    CKL_GdiDisplayDriver driver(dc.dc());
    CKL_PathData rect = Rect(2, 2, 18, 18);
    EXPECT_TRUE(driver.DrawPath(&rect, nullptr, nullptr, 0x80FF0000, 0,
                                KL_FILL_WINDING | full_cover, 0, nullptr));
    EXPECT_NEAR(dc.Channel(10, 10, 2), 128, 2);
    EXPECT_NEAR(dc.Channel(10, 10, 0), 127, 2);
    EXPECT_EQ(dc.Rgb(0, 0), 0x0000FFu);
    EXPECT_TRUE(
        driver.DrawPath(&rect, nullptr, nullptr, 0x00FF0000, 0, KL_FILL_WINDING, 0, nullptr));
    EXPECT_NEAR(dc.Channel(10, 10, 2), 128, 2);
  }
}

TEST_P(GdiDisplayDriverTest, StrokedAndFilledWithFillColourZeroIsOnlyStroked) {
  SectionDC dc(40, 40);
  CKL_GdiDisplayDriver driver(dc.dc());
  CKL_PathData rect = Rect(5, 5, 35, 35);
  CKL_GraphStateData gs;
  gs.line_width_ = 2;
  EXPECT_TRUE(driver.DrawPath(&rect, nullptr, &gs, 0, kBlack, KL_FILL_WINDING, 0, nullptr));
  EXPECT_EQ(dc.Rgb(20, 20), 0xFFFFFFu);
  EXPECT_EQ(dc.Rgb(5, 20), 0u);
}

// A miter limit below 1 strokes as 1, one that is not a number as the
// default 10, an infinite one as no limit; with the extension and through
// plain GDI, whatever limit the DC had before.
TEST_P(GdiDisplayDriverTest, MiterLimitsOutOfRangeStrokeAsTheirNearestLimit) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A V whose join mitres under a limit of 10 and is bevelled under 1.
  const CKL_PathData v =
      MakePath({{10, 50, KL_PT_MOVETO}, {30, 10, KL_PT_LINETO}, {50, 50, KL_PT_LINETO}});
  auto draw = [&](float limit) {
    auto dc = std::make_unique<SectionDC>(60, 60);
    CKL_GdiDisplayDriver driver(dc->dc());
    CKL_GraphStateData gs;
    gs.line_width_ = 8;
    gs.miter_limit_ = limit;
    EXPECT_TRUE(driver.DrawPath(&v, nullptr, &gs, 0, kBlack, 0, 0, nullptr));
    return dc;
  };
  auto same = [](const SectionDC& a, const SectionDC& b) {
    return std::memcmp(a.bits(), b.bits(), static_cast<size_t>(a.width()) * a.height() * 4) == 0;
  };
  ASSERT_FALSE(same(*draw(1), *draw(10)));
  const struct {
    float limit, strokes_as;
  } cases[] = {{0, 1}, {0.5f, 1}, {-3, 1}, {-inf, 1}, {nan, 10}, {inf, 1e6f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    EXPECT_TRUE(same(*draw(c.limit), *draw(c.strokes_as)));
  }
}

TEST_P(GdiDisplayDriverTest, UnplaceablePathsAndClips) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  CKL_GraphStateData gs;
  for (float bad : {nan, inf, -inf}) {
    SectionDC dc(20, 20);
    CKL_GdiDisplayDriver driver(dc.dc());
    CKL_PathData path =
        MakePath({{1, 1, KL_PT_MOVETO}, {bad, 5, KL_PT_LINETO}, {10, 19, KL_PT_LINETO}});
    EXPECT_TRUE(driver.DrawPath(&path, nullptr, &gs, kBlack, kBlack, KL_FILL_WINDING, 0, nullptr));
    EXPECT_EQ(Ink(dc), 0);
    driver.SaveState();
    driver.SetClipPathFill(&path, nullptr, KL_FILL_WINDING);
    CKL_PathData all = Rect(0, 0, 20, 20);
    EXPECT_TRUE(driver.DrawPath(&all, nullptr, nullptr, kBlack, 0, KL_FILL_WINDING, 0, nullptr));
    EXPECT_EQ(Ink(dc), 0);
    driver.RestoreState(false);
  }
  // Huge finite coordinates go to GDI saturated.
  SectionDC dc(20, 20);
  CKL_GdiDisplayDriver driver(dc.dc());
  CKL_PathData huge = Rect(-1e30f, -1e30f, 1e30f, 1e30f);
  EXPECT_TRUE(driver.DrawPath(&huge, nullptr, nullptr, kBlack, 0,
                              KL_FILL_WINDING | KL_FILL_FULLCOVER, 0, nullptr));
  EXPECT_EQ(Ink(dc), 400);
  // Strokes and stroke clips that far out are left to the render device
  // (the extension draws them when it is loaded).
  const bool stroked = driver.DrawPath(&huge, nullptr, &gs, 0, kBlack, 0, 0, nullptr);
  EXPECT_EQ(stroked, gdiplus());
  driver.SaveState();
  EXPECT_FALSE(driver.SetClipPathStroke(&huge, nullptr, &gs));
  driver.RestoreState(false);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutExtension, GdiDisplayDriverTest, ::testing::Bool());

class PlainGdiTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine_.ok()); }
  devices_test::EngineScope engine_{false};
};

TEST_F(PlainGdiTest, HairThinFillBecomesAOnePixelLine) {
  SectionDC dc(40, 20);
  CKL_GdiDisplayDriver driver(dc.dc());
  CKL_PathData sliver = Rect(5, 10.2f, 30, 10.6f);
  EXPECT_TRUE(driver.DrawPath(&sliver, nullptr, nullptr, kBlack, 0, KL_FILL_WINDING, 0, nullptr));
  int rows = 0;
  for (int y = 0; y < 20; ++y) rows += dc.Rgb(15, y) == 0;
  EXPECT_EQ(rows, 1);
}

TEST_F(PlainGdiTest, DashedTwoPointLinesAreClippedToTheDevice) {
  CKL_GraphStateData gs;
  ASSERT_TRUE(gs.SetDashCount(2));
  gs.dash_array_[0] = 4;
  gs.dash_array_[1] = 2;
  {
    SectionDC dc(40, 40);
    CKL_GdiDisplayDriver driver(dc.dc());
    CKL_PathData far = MakePath({{-5000, -3000, KL_PT_MOVETO}, {-100, -4000, KL_PT_LINETO}});
    EXPECT_TRUE(driver.DrawPath(&far, nullptr, &gs, 0, kBlack, 0, 0, nullptr));
    EXPECT_EQ(Ink(dc), 0);
  }
  SectionDC dc(40, 40);
  CKL_GdiDisplayDriver driver(dc.dc());
  CKL_PathData across = MakePath({{-1e6f, 20, KL_PT_MOVETO}, {1e6f, 20, KL_PT_LINETO}});
  EXPECT_TRUE(driver.DrawPath(&across, nullptr, &gs, 0, kBlack, 0, 0, nullptr));
  EXPECT_GT(Ink(dc), 10);
}

TEST_F(PlainGdiTest, DashArrayGdiCannotTakeIsRefused) {
  SectionDC dc(60, 20);
  CKL_GdiDisplayDriver driver(dc.dc());
  CKL_GraphStateData gs;
  ASSERT_TRUE(gs.SetDashCount(20));
  for (int i = 0; i < 20; ++i) gs.dash_array_[i] = 2;
  CKL_PathData zig =
      MakePath({{0, 5, KL_PT_MOVETO}, {30, 15, KL_PT_LINETO}, {60, 5, KL_PT_LINETO}});
  const bool drawn = driver.DrawPath(&zig, nullptr, &gs, 0, kBlack, 0, 0, nullptr);
  // Either GDI takes the pen or the call answers false with nothing drawn.
  if (!drawn) {
    EXPECT_EQ(Ink(dc), 0);
  }
}

TEST_F(PlainGdiTest, StrokeClipsJoinByTheGraphStatesMiterLimit) {
  const CKL_PathData v =
      MakePath({{10, 50, KL_PT_MOVETO}, {30, 10, KL_PT_LINETO}, {50, 50, KL_PT_LINETO}});
  auto clip = [&](float limit) {
    auto dc = std::make_unique<SectionDC>(60, 60);
    CKL_GdiDisplayDriver driver(dc->dc());
    CKL_GraphStateData gs;
    gs.line_width_ = 8;
    gs.miter_limit_ = limit;
    EXPECT_TRUE(driver.SetClipPathStroke(&v, nullptr, &gs));
    EXPECT_TRUE(driver.FillRect(KL_RECT{0, 0, 60, 60}, kBlack, 0, nullptr));
    return dc;
  };
  auto same = [](const SectionDC& a, const SectionDC& b) {
    return std::memcmp(a.bits(), b.bits(), static_cast<size_t>(a.width()) * a.height() * 4) == 0;
  };
  // Bevelled under 1, mitred under 10; 0 clips as 1.
  EXPECT_GT(Ink(*clip(1)), 0);
  EXPECT_FALSE(same(*clip(1), *clip(10)));
  EXPECT_TRUE(same(*clip(0), *clip(1)));
}

TEST_F(PlainGdiTest, StretchesAndMasks) {
  SectionDC dc(100, 40);
  CKL_GdiDisplayDriver driver(dc.dc());
  CKL_Bitmap image;
  ASSERT_TRUE(image.Create(50, 2, KL_DIB_Rgb));
  for (int x = 0; x < 50; ++x)
    image.SetPixel(x, 0, 0xFF000000 | x * 5), image.SetPixel(x, 1, 0xFF000000 | x * 5);
  const KL_RECT clip{0, 0, 100, 40};
  // 20000 pixels wide: through a stretched bitmap of the visible part.
  EXPECT_TRUE(driver.StretchDIBits(&image, 0, -10000, 0, 20000, 10, &clip, 0, 0, nullptr));
  EXPECT_NE(dc.Rgb(50, 5), 0xFFFFFFu);
  CKL_Bitmap mask;
  ASSERT_TRUE(mask.Create(8, 8, KL_DIB_1bppMask));
  std::memset(mask.GetBuffer(), 0xFF, mask.GetPitch() * 8);
  const KL_RECT all{0, 0, 8, 8};
  EXPECT_TRUE(driver.SetDIBits(&mask, 0xFF00FF00, &all, 10, 20, 0, 0, nullptr));
  EXPECT_EQ(dc.Rgb(12, 22), 0x00FF00u);
  EXPECT_TRUE(driver.SetDIBits(&mask, 0x80FF0000, &all, 30, 20, 0, 0, nullptr));
  EXPECT_NEAR(dc.Channel(32, 22, 2), 255, 1);
  EXPECT_NEAR(dc.Channel(32, 22, 1), 127, 2);
}

TEST(GdiPrinterDriverTest, CapsMirrorsMasksAndRotations) {
  devices_test::EngineScope engine(false);
  ASSERT_TRUE(engine.ok());
  FilePrinter printer(Small(0));
  HDC dc = printer.CreateDC();
  ASSERT_NE(dc, nullptr);
  CKL_GdiPrinterDriver driver(dc);
  EXPECT_EQ(driver.GetDeviceCaps(KL_CAPS_RENDER_CAPS), 2);
  EXPECT_EQ(driver.GetDeviceCaps(KL_CAPS_DEVICE_CLASS), 2);
  EXPECT_EQ(driver.GetDeviceCaps(KL_CAPS_HORZ_SIZE), 51);
  CKL_Bitmap image;
  ASSERT_TRUE(image.Create(100, 4, KL_DIB_Rgb));
  for (int x = 0; x < 100; ++x)
    for (int y = 0; y < 4; ++y) image.SetPixel(x, y, x < 50 ? 0xFFFF0000 : 0xFF0000FF);
  // Width -100 at 150: mirrored, covering 50 .. 149.
  EXPECT_TRUE(driver.StretchDIBits(&image, 0, 150, 10, -100, 4, nullptr, 0, 0, nullptr));
  EXPECT_EQ(PagePixel(printer, dc, 52, 11), 0x0000FFu);
  EXPECT_EQ(PagePixel(printer, dc, 147, 11), 0xFF0000u);
  EXPECT_EQ(PagePixel(printer, dc, 49, 11), 0xFFFFFFu);
  EXPECT_EQ(PagePixel(printer, dc, 150, 11), 0xFFFFFFu);
  CKL_Bitmap mask;
  ASSERT_TRUE(mask.Create(8, 8, KL_DIB_1bppMask));
  std::memset(mask.GetBuffer(), 0xF0, mask.GetPitch() * 8);
  EXPECT_FALSE(driver.StretchDIBits(&mask, 0xC800FF00, 10, 50, 8, 8, nullptr, 0, 0, nullptr));
  EXPECT_TRUE(driver.StretchDIBits(&mask, 0xFF00FF00, 10, 50, 8, 8, nullptr, 0, 0, nullptr));
  EXPECT_EQ(PagePixel(printer, dc, 11, 51), 0x00FF00u);
  EXPECT_EQ(PagePixel(printer, dc, 16, 51), 0xFFFFFFu);
  // Rotations.
  CKL_Bitmap gray;
  ASSERT_TRUE(gray.Create(20, 10, KL_DIB_8bppRgb));
  gray.Clear(0xFF404040);
  const CKL_Matrix quarter(0, 40, -20, 0, 200, 100);
  void* handle = nullptr;
  EXPECT_TRUE(driver.StartDIBits(&gray, 255, 0, &quarter, 0, &handle, 0, nullptr));
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(PagePixel(printer, dc, 190, 120), 0x404040u);
  const double a = 30 * M_PI / 180;
  const CKL_Matrix rotated(
      static_cast<float>(40 * std::cos(a)), static_cast<float>(40 * std::sin(a)),
      static_cast<float>(-40 * std::sin(a)), static_cast<float>(40 * std::cos(a)), 100, 200);
  EXPECT_FALSE(driver.StartDIBits(&gray, 255, 0, &rotated, 0, &handle, 0, nullptr));
  EXPECT_FALSE(driver.StartDIBits(&gray, 254, 0, &quarter, 0, &handle, 0, nullptr));
  CKL_Bitmap bits;
  ASSERT_TRUE(bits.Create(16, 16, KL_DIB_1bppRgb));
  std::memset(bits.GetBuffer(), 0, bits.GetPitch() * 16);  // all black
  EXPECT_TRUE(driver.StartDIBits(&bits, 255, 0, &rotated, 0, &handle, 0, nullptr));
  // Inside the rotated square black, outside its corners white.
  EXPECT_EQ(PagePixel(printer, dc, 100 + 10, 200 + 20), 0u);
  EXPECT_EQ(PagePixel(printer, dc, 100 + 30, 200 + 2), 0xFFFFFFu);
  DeleteDC(dc);
}

// A stencil mask enlarged on a colour printer keeps hard edges: every page
// pixel it covers is either the colour or untouched white, never a blend.
TEST(GdiPrinterDriverTest, EnlargedMasksAreNotSmoothed) {
  devices_test::EngineScope engine(false);
  ASSERT_TRUE(engine.ok());
  const struct {
    const char* what;
    KL_UINT32 colour;
    KL_INT32 left, top, width, height;
  } cases[] = {
      {"ten times, green", 0xFF00FF00, 10, 50, 40, 20},
      {"ten times, black", 0xFF000000, 10, 50, 40, 20},
      {"wider only", 0xFF00FF00, 10, 50, 40, 2},
      {"taller only", 0xFF00FF00, 10, 50, 4, 20},
      {"mirrored", 0xFF0000FF, 50, 70, -40, -20},
  };
  // Columns 0 and 2 of a 4 x 2 mask are set.
  CKL_Bitmap mask;
  ASSERT_TRUE(mask.Create(4, 2, KL_DIB_1bppMask));
  std::memset(mask.GetBuffer(), 0xA0, mask.GetPitch() * 2);
  for (const auto& c : cases) {
    FilePrinter printer(Small(0));
    HDC dc = printer.CreateDC();
    ASSERT_NE(dc, nullptr);
    CKL_GdiPrinterDriver driver(dc);
    ASSERT_TRUE(driver.StretchDIBits(&mask, c.colour, c.left, c.top, c.width, c.height, nullptr, 0,
                                     0, nullptr))
        << c.what;
    const KL_INT32 left = std::min(c.left, c.left + c.width);
    const KL_INT32 top = std::min(c.top, c.top + c.height);
    const KL_INT32 width = std::abs(c.width), height = std::abs(c.height);
    int painted = 0, blended = 0;
    for (int y = top; y < top + height; ++y) {
      for (int x = left; x < left + width; ++x) {
        const uint32_t pixel = PagePixel(printer, dc, x, y);
        if (pixel == (c.colour & 0xFFFFFF)) {
          ++painted;
        } else if (pixel != 0xFFFFFF) {
          ++blended;
        }
      }
    }
    EXPECT_EQ(blended, 0) << c.what;
    EXPECT_EQ(painted, width * height / 2) << c.what;
    DeleteDC(dc);
  }
}

TEST(GdiPrinterDriverTest, BitmapCutAtItsLeftAndBottomPrintsItsOwnPixels) {
  devices_test::EngineScope engine(false);
  FilePrinter printer(Small(0));
  HDC dc = printer.CreateDC();
  CKL_GdiPrinterDriver driver(dc);
  CKL_Bitmap image;
  ASSERT_TRUE(image.Create(40, 40, KL_DIB_Rgb));
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      image.SetPixel(x, y, 0xFF000000 | (x < 20 ? 0xFF0000 : 0x00FF00) | (y < 20 ? 0 : 0x0000FF));
  // The right half of the top half, placed at (100, 100).
  const KL_RECT cut{20, 0, 40, 20};
  EXPECT_TRUE(driver.SetDIBits(&image, 0, &cut, 100, 100, 0, 0, nullptr));
  EXPECT_EQ(PagePixel(printer, dc, 101, 101), 0x00FF00u);
  EXPECT_EQ(PagePixel(printer, dc, 118, 118), 0x00FF00u);
  EXPECT_EQ(PagePixel(printer, dc, 121, 101), 0xFFFFFFu);
  EXPECT_EQ(PagePixel(printer, dc, 101, 121), 0xFFFFFFu);
  DeleteDC(dc);
}

TEST(Transform1bppBitmapTest, SingularAndExtremeMatricesAreRefused) {
  CKL_Bitmap bits;
  ASSERT_TRUE(bits.Create(64, 64, KL_DIB_1bppRgb));
  std::memset(bits.GetBuffer(), 0xAA, bits.GetPitch() * 64);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const CKL_Matrix refused[] = {
      CKL_Matrix(1, 1, 1, 1, 0, 0),
      CKL_Matrix(0, 0, 0, 0, 0, 0),
      CKL_Matrix(nan, 0, 0, 1, 0, 0),
      CKL_Matrix(1e-6f, 0, 1e6f, 1e-6f, 0, 0),
  };
  for (const CKL_Matrix& m : refused) EXPECT_FALSE(KL_Transform1bppBitmap(&bits, &m));
  const CKL_Matrix rotation(0.866f, 0.5f, -0.5f, 0.866f, 10, 10);
  auto upright = KL_Transform1bppBitmap(&bits, &rotation);
  ASSERT_TRUE(upright);
  EXPECT_GT(upright->GetWidth(), 64);
  EXPECT_LT(upright->GetWidth() * upright->GetHeight(), 64 * 64 * 3);
}

TEST(DIBSectionDeviceTest, GrayRampAndFailure) {
  devices_test::EngineScope engine;
  CKL_DIBSectionDevice device(16, 4, KL_DIB_8bppRgb);
  ASSERT_NE(device.GetBitmap(), nullptr);
  ASSERT_NE(device.GetDC(), nullptr);
  for (int x = 0; x < 16; ++x) device.GetBitmap()->GetBuffer()[x] = static_cast<KL_BYTE>(x * 16);
  // Read back through a blit: the section's colour table is the gray ramp.
  SectionDC copy(16, 4, 0x123456);
  ASSERT_TRUE(BitBlt(copy.dc(), 0, 0, 16, 4, device.GetDC(), 0, 0, SRCCOPY));
  for (int x = 0; x < 16; ++x) EXPECT_EQ(copy.Rgb(x, 0), static_cast<uint32_t>(x * 16) * 0x010101u);
  CKL_DIBSectionDevice rgb32(20, 10, KL_DIB_Rgb32);
  ASSERT_NE(rgb32.GetBitmap(), nullptr);
  CKL_PathData rect = Rect(2, 2, 8, 8);
  EXPECT_TRUE(rgb32.DrawPath(&rect, nullptr, nullptr, 0xFFFF0000, 0, KL_FILL_WINDING));
  EXPECT_EQ(rgb32.GetBitmap()->GetPixel(5, 5) & 0xFFFFFF, 0xFF0000u);
  CKL_DIBSectionDevice failed(1 << 20, 1 << 20, KL_DIB_Rgb32);
  EXPECT_EQ(failed.GetBitmap(), nullptr);
  EXPECT_EQ(failed.GetDC(), nullptr);
  EXPECT_FALSE(failed.DrawPath(&rect, nullptr, nullptr, kBlack, 0, KL_FILL_WINDING));
}

// Smoothed text blends in a 24-bit section's own rows only while the DC
// maps onto them as they are; elsewhere it goes through a copy of the run's
// box, and both give the same colours.
TEST(DIBSectionDeviceTest, SmoothedTextInTheSectionsRowsAndThroughACopy) {
  devices_test::EngineScope engine;
  ASSERT_TRUE(engine.ok());
  std::ifstream file("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                     std::ios::binary);
  const std::vector<KL_BYTE> data{std::istreambuf_iterator<char>(file), {}};
  if (data.empty()) GTEST_SKIP() << "Liberation Sans missing";
  {
    CKL_FontCache cache;
    CKL_Font font;
    ASSERT_TRUE(font.LoadEmbedded(data.data(), static_cast<KL_UINT32>(data.size())));
    std::vector<CKL_TextCharPos> run(4);
    const float xs[] = {3.3f, 20.6f, 41, 70.2f};
    for (size_t i = 0; i < run.size(); ++i) {
      run[i].glyph_index = 43;
      run[i].origin_x = xs[i];
      run[i].origin_y = 30;
    }
    constexpr KL_INT32 kWidth = 90, kHeight = 40;
    auto paint = [&](CKL_DIBSectionDevice& device, KL_UINT32 colour, KL_INT32 flags, bool cut) {
      CKL_Bitmap& bitmap = *device.GetBitmap();
      const KL_INT32 bytes = bitmap.GetBPP() / 8;
      for (KL_INT32 y = 0; y < kHeight; ++y)
        for (KL_INT32 x = 0; x < kWidth; ++x)
          for (KL_INT32 i = 0; i < 3; ++i)
            bitmap.GetBuffer()[y * bitmap.GetPitch() + x * bytes + i] =
                static_cast<KL_BYTE>(x * 3 + y * 5 + i * 70);
      if (cut) ASSERT_TRUE(device.SetClipRect(KL_RECT{10, 12, 60, 40}));
      ASSERT_TRUE(device.DrawNormalText(static_cast<KL_INT32>(run.size()), run.data(), &font,
                                        &cache, 22, nullptr, colour, flags));
    };
    struct Case {
      KL_INT32 flags;
      KL_UINT32 colour;
    };
    for (const Case& text : {Case{1, 0xFF203040}, Case{0, 0xFF203040}, Case{0, 0x80C02010}}) {
      for (bool cut : {false, true}) {
        SCOPED_TRACE(testing::Message() << "flags " << text.flags << " colour " << std::hex
                                        << text.colour << " cut " << cut);
        CKL_DIBSectionDevice rgb(kWidth, kHeight, KL_DIB_Rgb);
        CKL_DIBSectionDevice rgb32(kWidth, kHeight, KL_DIB_Rgb32);
        ASSERT_NE(rgb.GetBitmap(), nullptr);
        ASSERT_NE(rgb32.GetBitmap(), nullptr);
        paint(rgb, text.colour, text.flags, cut);
        paint(rgb32, text.colour, text.flags, cut);
        int changed = 0;
        for (KL_INT32 y = 0; y < kHeight; ++y) {
          for (KL_INT32 x = 0; x < kWidth; ++x) {
            for (KL_INT32 i = 0; i < 3; ++i) {
              const KL_BYTE a = rgb.GetBitmap()->GetScanline(y)[x * 3 + i];
              ASSERT_EQ(a, rgb32.GetBitmap()->GetScanline(y)[x * 4 + i]) << x << "," << y;
              const bool moved = a != static_cast<KL_BYTE>(x * 3 + y * 5 + i * 70);
              if (moved && cut) ASSERT_TRUE(x >= 10 && x < 60 && y >= 12) << x << "," << y;
              changed += moved;
            }
          }
        }
        EXPECT_GT(changed, 100);
      }
    }
  }

  // Which DC states let the driver hand out the section's rows.
  CKL_DIBSectionDevice device(20, 10, KL_DIB_Rgb);
  ASSERT_NE(device.GetBitmap(), nullptr);
  HDC dc = device.GetDC();
  IKL_DeviceDriver* driver = device.GetDeviceDriver();
  EXPECT_EQ(driver->GetCopyTarget(), device.GetBitmap());
  HRGN rect = CreateRectRgn(2, 2, 12, 8);
  HRGN other = CreateRectRgn(14, 2, 18, 8);
  HRGN two = CreateRectRgn(0, 0, 1, 1);
  CombineRgn(two, rect, other, RGN_OR);
  HBITMAP stranger = CreateCompatibleBitmap(dc, 20, 10);
  const XFORM shift{1, 0, 0, 1, 3, 0};
  struct State {
    const char* name;
    bool target;
    std::function<void()> set;
  };
  const State states[] = {
      {"rectangle clip", true, [&] { SelectClipRgn(dc, rect); }},
      {"two rectangles", false, [&] { SelectClipRgn(dc, two); }},
      {"viewport origin", false, [&] { SetViewportOrgEx(dc, 3, 0, nullptr); }},
      {"window origin", false, [&] { SetWindowOrgEx(dc, 0, 2, nullptr); }},
      {"world transform", false,
       [&] {
         SetGraphicsMode(dc, GM_ADVANCED);
         SetWorldTransform(dc, &shift);
       }},
      {"map mode", false, [&] { SetMapMode(dc, MM_LOMETRIC); }},
      {"another bitmap", false, [&] { SelectObject(dc, stranger); }},
  };
  for (const State& state : states) {
    SCOPED_TRACE(state.name);
    const int saved = SaveDC(dc);
    HGDIOBJ section = GetCurrentObject(dc, OBJ_BITMAP);
    state.set();
    EXPECT_EQ(driver->GetCopyTarget() != nullptr, state.target);
    SelectObject(dc, section);
    RestoreDC(dc, saved);
    EXPECT_EQ(driver->GetCopyTarget(), device.GetBitmap());
  }
  DeleteObject(stranger);
  DeleteObject(two);
  DeleteObject(other);
  DeleteObject(rect);
}

}  // namespace

}  // namespace ckl_gdidriver_test
