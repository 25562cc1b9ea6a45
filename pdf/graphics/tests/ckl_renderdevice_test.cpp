// The render device's fall-backs over recording drivers, and the
// rasterising driver with its span renderer drawing into bitmaps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/ckl_matrix.h"
#include "base/ikl_pausecheck.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_clipregion.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/graphics/ckl_spanrenderer.h"

namespace ckl_renderdevice_test {

namespace {

// A driver that records what reaches it and answers as told.
class RecordingDriver : public IKL_DeviceDriver {
 public:
  RecordingDriver(KL_INT32 device_class, KL_INT32 caps) : class_(device_class), caps_(caps) {}
  KL_INT32 GetDeviceCaps(KL_INT32 id) override {
    switch (id) {
      case KL_CAPS_DEVICE_CLASS:
        return class_;
      case KL_CAPS_PIXEL_WIDTH:
        return 100;
      case KL_CAPS_PIXEL_HEIGHT:
        return 80;
      case KL_CAPS_BITS_PIXEL:
        return 24;
      case KL_CAPS_RENDER_CAPS:
        return caps_;
      default:
        return 0;
    }
  }
  void SaveState() override {}
  void RestoreState(bool) override {}
  bool SetClipPathFill(const CKL_PathData*, const CKL_Matrix*, KL_INT32) override { return true; }
  bool DrawPath(const CKL_PathData*, const CKL_Matrix*, const CKL_GraphStateData*, KL_UINT32,
                KL_UINT32, KL_INT32, KL_INT32, CKL_IccTransform*) override {
    ++paths;
    return draw_result;
  }
  bool FillRect(const KL_RECT& rect, KL_UINT32, KL_INT32, CKL_IccTransform*) override {
    last_rect = rect;
    ++rects;
    return fill_result;
  }
  bool GetClipBox(KL_RECT* rect) override {
    *rect = KL_RECT{0, 0, 100, 80};
    return true;
  }
  bool GetDIBits(CKL_Bitmap*, KL_INT32, KL_INT32, CKL_IccTransform*) override { return true; }
  bool SetDIBits(const CKL_DIBSource*, KL_UINT32, const KL_RECT*, KL_INT32, KL_INT32, KL_INT32,
                 KL_INT32, CKL_IccTransform*) override {
    ++set_bits;
    return set_bits_result;
  }
  bool StretchDIBits(const CKL_DIBSource*, KL_UINT32, KL_INT32, KL_INT32, KL_INT32, KL_INT32,
                     const KL_RECT*, KL_INT32, KL_INT32, CKL_IccTransform*) override {
    return true;
  }
  bool StartDIBits(const CKL_DIBSource*, KL_INT32, KL_UINT32, const CKL_Matrix*, KL_INT32, void**,
                   KL_INT32, CKL_IccTransform*) override {
    return true;
  }

  KL_INT32 class_, caps_;
  int paths = 0, rects = 0, set_bits = 0;
  bool draw_result = false, fill_result = true, set_bits_result = true;
  KL_RECT last_rect;
};

CKL_PathData Rect(float l, float b, float r, float t) {
  CKL_PathData path;
  EXPECT_TRUE(path.AppendRect(l, b, r, t));
  return path;
}

CKL_PathData Polygon(const std::vector<std::pair<float, float>>& points, bool close = true) {
  CKL_PathData path;
  EXPECT_TRUE(path.SetPointCount(static_cast<KL_INT32>(points.size())));
  for (size_t i = 0; i < points.size(); ++i)
    path.SetPoint(static_cast<KL_INT32>(i), points[i].first, points[i].second,
                  i == 0 ? KL_PT_MOVETO : KL_PT_LINETO);
  if (close) {
    const KL_INT32 last = static_cast<KL_INT32>(points.size()) - 1;
    path.SetPoint(last, points.back().first, points.back().second,
                  KL_PT_LINETO | KL_PT_CLOSEFIGURE);
  }
  return path;
}

std::unique_ptr<CKL_Bitmap> White(KL_INT32 w, KL_INT32 h, KL_INT32 format = KL_DIB_8bppRgb) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  EXPECT_TRUE(bitmap->Create(w, h, format));
  std::memset(bitmap->GetBuffer(), 0xFF, static_cast<size_t>(bitmap->GetPitch()) * h);
  return bitmap;
}

KL_BYTE At(const CKL_Bitmap& b, KL_INT32 x, KL_INT32 y) { return b.GetScanline(y)[x]; }

long Ink(const CKL_Bitmap& b) {
  long ink = 0;
  for (KL_INT32 y = 0; y < b.GetHeight(); ++y)
    for (KL_INT32 x = 0; x < b.GetWidth(); ++x) ink += 255 - b.GetScanline(y)[x];
  return ink;
}

TEST(RenderDeviceTest, FallBacksOverRecordingDrivers) {
  CKL_RenderDevice device;
  auto owned = std::make_unique<RecordingDriver>(KL_DEVICE_DISPLAY, 0);
  RecordingDriver* driver = owned.get();
  device.SetDeviceDriver(std::move(owned));
  EXPECT_EQ(device.GetWidth(), 100);

  // An unstroked two-point path: a cosmetic line, true though nothing is
  // drawn.
  CKL_PathData line;
  ASSERT_TRUE(line.SetPointCount(2));
  line.SetPoint(0, 1, 1, KL_PT_MOVETO);
  line.SetPoint(1, 9, 9, KL_PT_LINETO);
  EXPECT_TRUE(device.DrawPath(&line, nullptr, nullptr, 0xFF000000, 0, KL_FILL_WINDING));
  EXPECT_EQ(driver->paths, 1);

  // Snapped rectangles.
  constexpr KL_INT32 kMaxInt = std::numeric_limits<KL_INT32>::max();
  constexpr KL_INT32 kMinInt = std::numeric_limits<KL_INT32>::min();
  struct Case {
    float l, b, r, t;
    KL_RECT expected;
  };
  const Case cases[] = {{0.5f, 0.5f, 10.5f, 5.5f, {0, 0, 10, 5}},
                        {2.1f, 0, 2.4f, 3, {2, 0, 3, 3}},
                        {3, 1, 3, 4, {3, 1, 4, 4}},
                        // Beyond the integer range a zero-width or
                        // zero-height fill still snaps to one pixel, at the
                        // edge of the range.
                        {3e9f, 1, 3e9f, 4, {kMaxInt - 1, 1, kMaxInt, 4}},
                        {1, 3e9f, 4, 3e9f, {1, kMaxInt - 1, 4, kMaxInt}},
                        {-3e9f, 1, -3e9f, 4, {kMinInt, 1, kMinInt + 1, 4}}};
  for (const Case& c : cases) {
    CKL_PathData rect = Rect(c.l, c.b, c.r, c.t);
    EXPECT_TRUE(device.DrawPath(&rect, nullptr, nullptr, 0xFF000000, 0, KL_FILL_WINDING));
    EXPECT_EQ(driver->last_rect.left, c.expected.left);
    EXPECT_EQ(driver->last_rect.top, c.expected.top);
    EXPECT_EQ(driver->last_rect.right, c.expected.right);
    EXPECT_EQ(driver->last_rect.bottom, c.expected.bottom);
  }
  // Without a fill the shortcut paints nothing.
  const int rects = driver->rects;
  CKL_PathData rect = Rect(1, 1, 5, 5);
  device.DrawPath(&rect, nullptr, nullptr, 0xFF000000, 0, KL_FILL_NONE);
  EXPECT_EQ(driver->rects, rects);

  // SetDIBits wholly outside the clip box: true, the driver not called.
  CKL_Bitmap bitmap;
  ASSERT_TRUE(bitmap.Create(5, 5, KL_DIB_Rgb));
  EXPECT_TRUE(device.SetDIBits(&bitmap, 200, 200));
  EXPECT_EQ(driver->set_bits, 0);

  // FillRect without rectangle support and without read-back: false.
  driver->fill_result = false;
  EXPECT_FALSE(device.FillRect(KL_RECT{0, 0, 4, 4}, 0xFF000000));
}

TEST(RenderDeviceTest, ReadBackFillReportsTheWriteBack) {
  CKL_RenderDevice device;
  auto owned = std::make_unique<RecordingDriver>(KL_DEVICE_DISPLAY, KL_RENDER_GET_BITS);
  RecordingDriver* driver = owned.get();
  driver->fill_result = false;
  device.SetDeviceDriver(std::move(owned));
  EXPECT_TRUE(device.FillRect(KL_RECT{0, 0, 4, 4}, 0xFF000000));
  driver->set_bits_result = false;
  EXPECT_FALSE(device.FillRect(KL_RECT{0, 0, 4, 4}, 0xFF000000));
}

TEST(RenderDeviceTest, KnockoutOnAPrinterFails) {
  CKL_RenderDevice device;
  device.SetDeviceDriver(std::make_unique<RecordingDriver>(KL_DEVICE_PRINTER, 0));
  CKL_PathData path = Polygon({{1, 1}, {20, 3}, {5, 30}});
  CKL_GraphStateData state;
  EXPECT_FALSE(device.DrawPath(&path, nullptr, &state, 0xFF0000FF, 0x80FF0000, 0x12));
}

TEST(RasterDriverTest, CapsAndClipStack) {
  struct Case {
    KL_INT32 format, caps;
  };
  const Case cases[] = {{KL_DIB_Rgb, 0x1b1},      {KL_DIB_Argb, 0x1f1}, {KL_DIB_1bppMask, 0x1b3},
                        {KL_DIB_8bppMask, 0x1b5}, {KL_DIB_Cmyk, 0x3b1}, {KL_DIB_Cmyka, 0x3f1}};
  for (const Case& c : cases) {
    CKL_BitmapDevice device;
    ASSERT_TRUE(device.Create(4, 4, c.format, 0, nullptr));
    EXPECT_EQ(device.GetRenderCaps(), c.caps) << c.format;
  }
  CKL_BitmapDevice device;
  ASSERT_TRUE(device.Create(50, 40, KL_DIB_Rgb, 0, nullptr));
  device.SaveState();
  EXPECT_TRUE(device.SetClipRect(KL_RECT{5, 6, 20, 30}));
  EXPECT_EQ(device.GetClipBox().left, 5);
  EXPECT_EQ(device.GetClipBox().bottom, 30);
  device.SaveState();
  EXPECT_TRUE(device.SetClipRect(KL_RECT{10, 10, 15, 15}));
  // Restoring while keeping the saved clip, twice: the same clip both times.
  for (int i = 0; i < 2; ++i) {
    device.RestoreState(true);
    EXPECT_EQ(device.GetClipBox().left, 5) << i;
    EXPECT_EQ(device.GetClipBox().right, 20) << i;
  }
  device.RestoreState(false);
  device.RestoreState(false);
  EXPECT_EQ(device.GetClipBox().right, 50);
}

TEST(RasterDriverTest, RectangleClipsAndMasks) {
  CKL_BitmapDevice device;
  ASSERT_TRUE(device.Create(60, 60, KL_DIB_8bppRgb, 0, nullptr));
  auto* driver = static_cast<CKL_RasterDriver*>(device.GetDeviceDriver());
  CKL_PathData rect = Rect(0, 0, 10, 20);
  // A quarter turn keeps the rectangle fast path.
  CKL_Matrix turn(0, 1, -1, 0, 40, 5);
  device.SaveState();
  EXPECT_TRUE(device.SetClipPathFill(&rect, &turn, KL_FILL_WINDING));
  EXPECT_EQ(driver->GetClipRegion()->GetType(), CKL_ClipRegion::RectI);
  EXPECT_EQ(device.GetClipBox().left, 20);
  EXPECT_EQ(device.GetClipBox().top, 5);
  EXPECT_EQ(device.GetClipBox().right, 40);
  EXPECT_EQ(device.GetClipBox().bottom, 15);
  device.RestoreState(false);
  CKL_Matrix rotate;
  rotate.Rotate(0.5f);
  rotate.Translate(30, 5);
  EXPECT_TRUE(device.SetClipPathFill(&rect, &rotate, KL_FILL_WINDING));
  EXPECT_EQ(driver->GetClipRegion()->GetType(), CKL_ClipRegion::MaskF);
}

TEST(RasterDriverTest, SetPixelReadsTheMaskRelativeToItsBox) {
  auto bitmap = White(40, 40, KL_DIB_Rgb);
  CKL_BitmapDevice device;
  ASSERT_TRUE(device.Attach(bitmap.get(), 0, false, nullptr, false));
  // A triangle mask from (10, 10): its box does not start at (0, 0).
  CKL_PathData tri = Polygon({{10, 10}, {30, 10}, {10, 30}});
  ASSERT_TRUE(device.SetClipPathFill(&tri, nullptr, KL_FILL_WINDING));
  EXPECT_EQ(device.GetClipBox().left, 10);
  device.SetPixel(12, 12, 0xFF000000);  // inside
  device.SetPixel(28, 28, 0xFF000000);  // in the box, outside the triangle
  device.SetPixel(5, 5, 0xFF000000);    // outside the box
  EXPECT_EQ(bitmap->GetPixel(12, 12), 0xFF000000u);
  EXPECT_EQ(bitmap->GetPixel(28, 28), 0xFFFFFFFFu);
  EXPECT_EQ(bitmap->GetPixel(5, 5), 0xFFFFFFFFu);
}

TEST(RasterDriverTest, FillRulesAndFullCover) {
  // A star drawn twice over itself: winding fills its centre, even-odd not.
  CKL_PathData square = Rect(10, 10, 30, 30);
  CKL_PathData twice;
  ASSERT_TRUE(twice.Append(&square, nullptr));
  ASSERT_TRUE(twice.Append(&square, nullptr));
  struct Case {
    KL_INT32 mode;
    KL_BYTE centre;
  };
  const Case cases[] = {{KL_FILL_WINDING | KL_FILL_NO_PATHSMOOTH, 0},
                        {KL_FILL_ALTERNATE | KL_FILL_NO_PATHSMOOTH, 255},
                        {6 | KL_FILL_NO_PATHSMOOTH, 0}};
  for (const Case& c : cases) {
    auto bitmap = White(40, 40);
    CKL_BitmapDevice device;
    ASSERT_TRUE(device.Attach(bitmap.get(), 0, false, nullptr, false));
    EXPECT_TRUE(device.DrawPath(&twice, nullptr, nullptr, 0xFF000000, 0, c.mode));
    EXPECT_EQ(At(*bitmap, 20, 20), c.centre) << c.mode;
  }
  // The clip takes winding only for exactly 2: 6 clips even-odd.
  for (KL_INT32 mode : {2, 6}) {
    auto bitmap = White(40, 40);
    CKL_BitmapDevice device;
    ASSERT_TRUE(device.Attach(bitmap.get(), 0, false, nullptr, false));
    ASSERT_TRUE(device.SetClipPathFill(&twice, nullptr, mode));
    device.FillRect(KL_RECT{0, 0, 40, 40}, 0xFF000000);
    EXPECT_EQ(At(*bitmap, 20, 20), mode == 2 ? 0 : 255) << mode;
  }
  // Full cover (24-bit: gray targets ignore it): a sliver covering a
  // fraction of a pixel paints it fully.
  CKL_PathData sliver = Polygon({{5.2f, 5.2f}, {5.4f, 5.2f}, {5.4f, 5.4f}, {5.2f, 5.4f}});
  for (bool full : {false, true}) {
    auto bitmap = White(10, 10, KL_DIB_Rgb);
    CKL_BitmapDevice device;
    ASSERT_TRUE(device.Attach(bitmap.get(), 0, false, nullptr, false));
    device.DrawPath(&sliver, nullptr, nullptr, 0xFF000000, 0,
                    KL_FILL_WINDING | KL_FILL_NO_PATHSMOOTH | (full ? KL_FILL_FULLCOVER : 0));
    if (full) {
      EXPECT_EQ(bitmap->GetPixel(5, 5), 0xFF000000u);
    } else {
      EXPECT_GT(At(*bitmap, 15, 5), 200);
    }
  }
}

TEST(RasterDriverTest, StrokeRules) {
  CKL_GraphStateData state;
  state.line_width_ = 0;
  // A lone dot leaves a mark; the same line-to inside a figure adds none.
  {
    auto bitmap = White(20, 20);
    CKL_BitmapDevice device;
    ASSERT_TRUE(device.Attach(bitmap.get(), 0, false, nullptr, false));
    CKL_PathData dot;
    ASSERT_TRUE(dot.SetPointCount(2));
    dot.SetPoint(0, 10, 10, KL_PT_MOVETO);
    dot.SetPoint(1, 10, 10, KL_PT_LINETO);
    EXPECT_TRUE(
        device.GetDeviceDriver()->DrawPath(&dot, nullptr, &state, 0, 0xFF000000, 0, 0, nullptr));
    EXPECT_GT(Ink(*bitmap), 100);
  }
  // A zero width on a shrinking matrix is still one device pixel wide.
  {
    auto bitmap = White(40, 40);
    CKL_BitmapDevice device;
    ASSERT_TRUE(device.Attach(bitmap.get(), 0, false, nullptr, false));
    CKL_PathData line = Polygon({{0, 200}, {400, 200}}, false);
    const CKL_Matrix shrink(0.1f, 0, 0, 0.1f, 0, 0);
    EXPECT_TRUE(device.DrawPath(&line, &shrink, &state, 0, 0xFF000000, 0));
    EXPECT_NEAR(Ink(*bitmap), 40 * 255, 40 * 255 / 10);
  }
  // Odd dash count: [4] means 4 on, 4 off; a zero dash becomes 0.1; a
  // negative gap 0.
  struct Dash {
    std::vector<float> array;
    long min_ink, max_ink;
  };
  const Dash dashes[] = {{{4}, 38 * 255 / 2 - 600, 38 * 255 / 2 + 600},
                         {{0, 2}, 1, 38 * 255 / 10},
                         {{3, -1}, 38 * 255 - 600, 38 * 255 + 100}};
  for (const Dash& d : dashes) {
    auto bitmap = White(40, 10);
    CKL_BitmapDevice device;
    ASSERT_TRUE(device.Attach(bitmap.get(), 0, false, nullptr, false));
    CKL_GraphStateData dashed;
    dashed.line_width_ = 1;
    ASSERT_TRUE(dashed.SetDashCount(static_cast<KL_INT32>(d.array.size())));
    for (size_t i = 0; i < d.array.size(); ++i) dashed.dash_array_[i] = d.array[i];
    CKL_PathData line = Polygon({{1, 5}, {39, 5}}, false);
    EXPECT_TRUE(device.DrawPath(&line, nullptr, &dashed, 0, 0xFF000000, 0));
    EXPECT_GE(Ink(*bitmap), d.min_ink) << d.array[0];
    EXPECT_LE(Ink(*bitmap), d.max_ink) << d.array[0];
  }
  // A stroke of alpha 0 draws on a group-knockout device only.
  for (bool knockout : {false, true}) {
    auto bitmap = White(20, 20);
    auto backdrop = White(20, 20);
    CKL_BitmapDevice device;
    ASSERT_TRUE(device.Attach(bitmap.get(), 0, false, backdrop.get(), knockout));
    std::memset(bitmap->GetBuffer(), 0, bitmap->GetPitch() * 20);
    CKL_GraphStateData wide;
    wide.line_width_ = 4;
    CKL_PathData line = Polygon({{2, 10}, {18, 10}}, false);
    device.GetDeviceDriver()->DrawPath(&line, nullptr, &wide, 0, 0x00FF0000, 0, 0, nullptr);
    // Knockout: the backdrop (white) shows through the transparent stroke.
    EXPECT_EQ(At(*bitmap, 10, 10), knockout ? 255 : 0) << knockout;
  }
}

// A miter limit below 1 has no meaning (no miter is shorter than the line
// width): it strokes as 1. A limit that is not a number strokes as the
// default 10, an infinite one as no limit.
// The long axis-aligned lines the driver fills as whole pixels give the
// bytes the rasteriser's stroke gives: ends inside and on pixel edges,
// both directions, clipped, off the bitmap, in each format it takes and in
// R, G, B byte order. Lines it leaves to the stroke (off centre, slanted,
// short) are in the table as well.
TEST(RasterDriverTest, CosmeticLinesGiveTheStrokesBytes) {
  struct Line {
    KL_FLOAT x1, y1, x2, y2;
  };
  const Line lines[] = {
      {5.5f, 2.5f, 5.5f, 30.5f},   {5.5f, 30.5f, 5.5f, 2.5f},   {3.5f, 7.5f, 35.5f, 7.5f},
      {35.5f, 7.5f, 3.5f, 7.5f},   {9.5f, 2.f, 9.5f, 31.f},     {9.5f, 2.25f, 9.5f, 31.75f},
      {2.1f, 11.5f, 33.9f, 11.5f}, {0.5f, -20.5f, 0.5f, 60.5f}, {-10.5f, 39.5f, 50.5f, 39.5f},
      {39.5f, 1.5f, 39.5f, 38.5f}, {41.5f, 1.5f, 41.5f, 38.5f}, {6.25f, 2.5f, 6.25f, 30.5f},
      {7.f, 2.5f, 7.f, 30.5f},     {4.5f, 4.5f, 30.5f, 5.5f},   {12.5f, 3.5f, 12.5f, 6.5f},
      {20.5f, 20.5f, 20.5f, 20.5f}};
  const KL_INT32 formats[] = {KL_DIB_Rgb, KL_DIB_Rgb32, KL_DIB_Argb};
  const KL_RECT clips[] = {{0, 0, 40, 40}, {3, 6, 31, 29}};
  for (KL_INT32 format : formats) {
    for (bool rgb_order : {false, true}) {
      for (const KL_RECT& clip : clips) {
        for (const Line& l : lines) {
          SCOPED_TRACE(testing::Message()
                       << "format " << format << " rgb " << rgb_order << " clip " << clip.left
                       << " line " << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2);
          std::unique_ptr<CKL_Bitmap> bitmaps[2];
          for (auto& bitmap : bitmaps) {
            bitmap = White(40, 40, format);
            // A background that varies, so half-covered pixels show their blend.
            const KL_INT32 pitch = bitmap->GetPitch();
            KL_BYTE* pixels = bitmap->GetBuffer();
            for (KL_INT32 y = 0; y < 40; ++y) {
              for (KL_INT32 i = 0; i < pitch; ++i)
                pixels[y * pitch + i] = static_cast<KL_BYTE>(40 + (i * 7 + y * 13) % 200);
            }
          }
          CKL_BitmapDevice fast;
          ASSERT_TRUE(fast.Attach(bitmaps[0].get(), 0, rgb_order, nullptr, false));
          CKL_BitmapDevice stroke;
          ASSERT_TRUE(stroke.Attach(bitmaps[1].get(), 0, rgb_order, nullptr, false));
          ASSERT_TRUE(fast.SetClipRect(clip));
          ASSERT_TRUE(stroke.SetClipRect(clip));
          EXPECT_TRUE(fast.DrawCosmeticLine(l.x1, l.y1, l.x2, l.y2, 0xFF204080));
          CKL_PathData path = Polygon({{l.x1, l.y1}, {l.x2, l.y2}}, false);
          CKL_GraphStateData state;
          EXPECT_TRUE(stroke.GetDeviceDriver()->DrawPath(&path, nullptr, &state, 0, 0xFF204080, 0,
                                                         0, nullptr));
          const size_t bytes = static_cast<size_t>(bitmaps[0]->GetPitch()) * 40;
          EXPECT_EQ(0, std::memcmp(bitmaps[0]->GetBuffer(), bitmaps[1]->GetBuffer(), bytes));
        }
      }
    }
  }
}

// A device draws its paths one after another with the rasteriser, path
// storage and scan line of the path before. Each path must give the bytes
// a device of its own gives: fills by either rule, strokes and both, paths
// that start with a line (no move: the rasteriser starts them where its
// clipper stands), open ones, ones that run off the bitmap, and paths large
// enough that the device lets its tools go, between small ones.
TEST(RasterDriverTest, PathsDrawnOneAfterAnotherGiveTheBytesOfEachDrawnAlone) {
  std::mt19937 random(331);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  constexpr KL_INT32 kSize = 300;
  auto shared = White(kSize, kSize, KL_DIB_Rgb);
  auto alone = White(kSize, kSize, KL_DIB_Rgb);
  CKL_BitmapDevice device;
  ASSERT_TRUE(device.Attach(shared.get(), 0, false, nullptr, false));
  const size_t bytes = static_cast<size_t>(shared->GetPitch()) * kSize;
  const KL_INT32 modes[] = {KL_FILL_WINDING, KL_FILL_ALTERNATE, 0};
  for (int i = 0; i < 120; ++i) {
    SCOPED_TRACE(i);
    // Every tenth path spans the bitmap (and more): beyond what is kept.
    const float extent = i % 10 == 9 ? 400.f : 30.f;
    const float x0 = static_cast<float>(pick(kSize)) - 20,
                y0 = static_cast<float>(pick(kSize)) - 20;
    CKL_PathData path;
    const int count = 2 + pick(6);
    ASSERT_TRUE(path.SetPointCount(count));
    for (int k = 0; k < count; ++k) {
      const float x = x0 + static_cast<float>(random() % 1000) / 1000.f * extent;
      const float y = y0 + static_cast<float>(random() % 1000) / 1000.f * extent;
      KL_INT32 flag = k == 0 && pick(3) ? KL_PT_MOVETO : KL_PT_LINETO;
      if (k == count - 1 && pick(2)) flag |= KL_PT_CLOSEFIGURE;
      path.SetPoint(k, x, y, flag);
    }
    const KL_INT32 mode = modes[pick(3)];
    const bool stroke = mode == 0 || pick(2);
    CKL_GraphStateData state;
    state.line_width_ = 0.5f + static_cast<float>(pick(4));
    const KL_UINT32 fill = 0xFF000000 | (random() & 0xFFFFFF);
    const KL_UINT32 pen = (pick(2) ? 0xFF000000 : 0x80000000) | (random() & 0xFFFFFF);
    EXPECT_TRUE(device.DrawPath(&path, nullptr, stroke ? &state : nullptr, mode ? fill : 0,
                                stroke ? pen : 0, mode));
    CKL_BitmapDevice own;
    ASSERT_TRUE(own.Attach(alone.get(), 0, false, nullptr, false));
    EXPECT_TRUE(own.DrawPath(&path, nullptr, stroke ? &state : nullptr, mode ? fill : 0,
                             stroke ? pen : 0, mode));
    ASSERT_EQ(0, std::memcmp(shared->GetBuffer(), alone->GetBuffer(), bytes));
  }
}

TEST(RasterDriverTest, MiterLimitsOutOfRangeStrokeAsTheirNearestLimit) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A V whose join mitres under a limit of 10 and is bevelled under 1.
  const CKL_PathData v = Polygon({{10, 50}, {30, 10}, {50, 50}}, false);
  auto draw = [&](float limit) {
    auto bitmap = White(60, 60);
    CKL_BitmapDevice device;
    EXPECT_TRUE(device.Attach(bitmap.get(), 0, false, nullptr, false));
    CKL_GraphStateData state;
    state.line_width_ = 8;
    state.miter_limit_ = limit;
    EXPECT_TRUE(device.DrawPath(&v, nullptr, &state, 0, 0xFF000000, 0));
    return bitmap;
  };
  auto same = [](const CKL_Bitmap& a, const CKL_Bitmap& b) {
    return std::memcmp(a.GetBuffer(), b.GetBuffer(), static_cast<size_t>(a.GetPitch()) * 60) == 0;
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

TEST(SpanRendererTest, Writers) {
  // A span that begins left of the clip box and ends right of it.
  {
    auto bitmap = White(20, 1);
    CKL_ClipRegion clip(KL_RECT{5, 0, 10, 1});
    CKL_SpanRenderer r;
    ASSERT_TRUE(r.Init(bitmap.get(), nullptr, &clip, 0xFF000000, false, false, 0, nullptr));
    std::vector<KL_BYTE> covers(20, 255);
    r.RenderSpan(0, 0, 20, covers.data());
    for (KL_INT32 x = 0; x < 20; ++x) EXPECT_EQ(At(*bitmap, x, 0), x >= 5 && x < 10 ? 0 : 255) << x;
  }
  // Full cover: coverage 1 and 255 give the same value; without it a
  // coverage of 128 at alpha 255 gives s = 128.
  for (bool full : {false, true}) {
    auto bitmap = White(2, 1, KL_DIB_Rgb);
    CKL_SpanRenderer r;
    ASSERT_TRUE(r.Init(bitmap.get(), nullptr, nullptr, 0xFF000000, full, false, 0, nullptr));
    const KL_BYTE covers[2] = {1, 255};
    r.RenderSpan(0, 0, 2, covers);
    EXPECT_EQ(At(*bitmap, 0, 0), full ? 0 : 254) << full;
    EXPECT_EQ(At(*bitmap, 3, 0), 0);
    auto gray = White(1, 1);
    CKL_SpanRenderer g;
    ASSERT_TRUE(g.Init(gray.get(), nullptr, nullptr, 0xFF000000, full, false, 0, nullptr));
    const KL_BYTE half = 128;
    g.RenderSpan(0, 0, 1, &half);
    EXPECT_EQ(At(*gray, 0, 0), (255 - 128) * 255 / 255) << full;
  }
  // ARGB over alpha 0: alpha 128 and the full colour.
  {
    CKL_Bitmap argb;
    ASSERT_TRUE(argb.Create(1, 1, KL_DIB_Argb));
    std::memset(argb.GetBuffer(), 0, 4);
    CKL_SpanRenderer r;
    ASSERT_TRUE(r.Init(&argb, nullptr, nullptr, 0xFF112233, false, false, 0, nullptr));
    const KL_BYTE cover = 128;
    r.RenderSpan(0, 0, 1, &cover);
    EXPECT_EQ(argb.GetPixel(0, 0), 0x80112233u);
  }
  // 1-bit with a black and white palette: white sets, black clears, any
  // coverage counts.
  {
    CKL_Bitmap bits;
    ASSERT_TRUE(bits.Create(8, 1, KL_DIB_1bppRgb));
    ASSERT_TRUE(bits.BuildPalette());
    bits.GetBuffer()[0] = 0x0F;
    const KL_BYTE covers[4] = {1, 255, 0, 0};
    CKL_SpanRenderer white, black;
    ASSERT_TRUE(white.Init(&bits, nullptr, nullptr, 0xFFFFFFFF, false, false, 0, nullptr));
    white.RenderSpan(0, 0, 2, covers);
    ASSERT_TRUE(black.Init(&bits, nullptr, nullptr, 0xFF000000, false, false, 0, nullptr));
    black.RenderSpan(0, 4, 2, covers);
    EXPECT_EQ(bits.GetBuffer()[0], 0xC3);
  }
  // CMYK bitmap with an ARGB colour and no transform: refused, and DrawPath
  // reports it.
  {
    CKL_Bitmap cmyk;
    ASSERT_TRUE(cmyk.Create(10, 10, KL_DIB_Cmyk));
    CKL_SpanRenderer r;
    EXPECT_FALSE(r.Init(&cmyk, nullptr, nullptr, 0xFF000000, false, false, 0, nullptr));
    CKL_BitmapDevice device;
    ASSERT_TRUE(device.Attach(&cmyk, 0, false, nullptr, false));
    CKL_PathData tri = Polygon({{1, 1}, {9, 1}, {1, 9}});
    EXPECT_FALSE(device.DrawPath(&tri, nullptr, nullptr, 0xFF000000, 0, KL_FILL_WINDING));
    EXPECT_TRUE(device.DrawPath(&tri, nullptr, nullptr, 0x000000FF, 0, KL_FILL_WINDING, 0x1FF));
  }
  // An 8-bit mask receives 255 scaled, whatever the colour.
  {
    CKL_Bitmap mask;
    ASSERT_TRUE(mask.Create(1, 1, KL_DIB_8bppMask));
    mask.GetBuffer()[0] = 0;
    CKL_SpanRenderer r;
    ASSERT_TRUE(r.Init(&mask, nullptr, nullptr, 0x80102030, false, false, 0, nullptr));
    const KL_BYTE cover = 255;
    r.RenderSpan(0, 0, 1, &cover);
    EXPECT_EQ(mask.GetBuffer()[0], 128);
  }
}

TEST(RasterDriverTest, UnplaceablePathsDrawNothing) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  CKL_GraphStateData state;
  state.line_width_ = 2;
  struct Case {
    const char* name;
    std::vector<std::pair<float, float>> points;
    CKL_Matrix matrix;
  };
  const Case cases[] = {
      {"zero matrix", {{1, 1}, {20, 5}, {5, 20}}, CKL_Matrix(0, 0, 0, 0, 5, 5)},
      {"huge", {{-3e38f, 1}, {3e38f, 5}, {5, 3e38f}}, CKL_Matrix()},
      {"huge through matrix", {{1, 1}, {20, 5}, {5, 20}}, CKL_Matrix(1e30f, 0, 0, 1e30f, 0, 0)},
      {"far away", {{1, 1}, {20, 5}, {5, 20}}, CKL_Matrix(1, 0, 0, 1, 1e30f, -1e30f)},
      {"infinite", {{1, 1}, {inf, 5}, {5, 20}}, CKL_Matrix()},
      {"nan", {{1, 1}, {nan, 5}, {5, nan}}, CKL_Matrix()},
  };
  for (const Case& c : cases) {
    auto bitmap = White(30, 30);
    CKL_BitmapDevice device;
    ASSERT_TRUE(device.Attach(bitmap.get(), 0, false, nullptr, false));
    CKL_PathData path = Polygon(c.points);
    EXPECT_TRUE(device.DrawPath(&path, &c.matrix, &state, 0xFF000000, 0xFF000000,
                                KL_FILL_WINDING | KL_FILL_NO_PATHSMOOTH))
        << c.name;
    // (A huge triangle, or its stroke's miter, may cover the bitmap.)
    if (std::string(c.name).rfind("huge", 0) != 0) {
      EXPECT_EQ(Ink(*bitmap), 0) << c.name << " " << Ink(*bitmap);
    }
    device.SaveState();
    EXPECT_TRUE(device.SetClipPathStroke(&path, &c.matrix, &state)) << c.name;
    device.RestoreState(false);
  }
}

TEST(RasterDriverTest, KnockoutFarLargerThanTheDeviceDrawsItsVisiblePart) {
  auto bitmap = White(50, 50, KL_DIB_Rgb);
  CKL_BitmapDevice device;
  ASSERT_TRUE(device.Attach(bitmap.get(), 0, false, nullptr, false));
  // A filled and translucently stroked square 100 times the device's size.
  CKL_PathData square = Rect(-2500, -2500, 2500, 2500);
  CKL_GraphStateData state;
  state.line_width_ = 10;
  const CKL_Matrix zoom(100, 0, 0, 100, 25, 25);
  EXPECT_TRUE(device.DrawPath(&square, &zoom, &state, 0xFF0000FF, 0x80FF0000,
                              KL_FILL_WINDING | KL_FILL_STROKE));
  EXPECT_EQ(bitmap->GetPixel(25, 25), 0xFF0000FFu);
}

class AlwaysPause : public IKL_PauseCheck {
 public:
  KL_BOOL ShouldPause() override { return 1; }
};

TEST(RasterDriverTest, ImagesThroughStartDIBits) {
  auto src = std::make_unique<CKL_Bitmap>();
  ASSERT_TRUE(src->Create(1100, 950, KL_DIB_Rgb));
  std::mt19937 random(3);
  for (KL_INT32 i = 0; i < src->GetPitch() * 950; ++i)
    src->GetBuffer()[i] = static_cast<KL_BYTE>(random());
  CKL_Matrix m(120, 0, 0, -90, 0, 0);
  m.Rotate(0.4f);
  m.Translate(70, 100);
  auto draw = [&](IKL_PauseCheck* pause) {
    auto bitmap = White(200, 200, KL_DIB_Rgb);
    CKL_BitmapDevice device;
    EXPECT_TRUE(device.Attach(bitmap.get(), 0, false, nullptr, false));
    void* handle = nullptr;
    EXPECT_TRUE(device.StartDIBits(src.get(), 255, 0, &m, 0, &handle));
    int rounds = 0;
    while (device.ContinueDIBits(handle, pause)) ++rounds;
    device.CancelDIBits(handle);
    if (pause) {
      EXPECT_GT(rounds, 0);
    }
    return bitmap;
  };
  AlwaysPause pause;
  auto plain = draw(nullptr);
  auto paused = draw(&pause);
  auto reference = White(200, 200, KL_DIB_Rgb);
  KL_INT32 left = 0, top = 0;
  const KL_RECT box{0, 0, 200, 200};
  auto t = src->TransformTo(&m, left, top, 0, &box);
  ASSERT_TRUE(t);
  reference->CompositeBitmap(left, top, t->GetWidth(), t->GetHeight(), t.get(), 0, 0);
  for (KL_INT32 y = 0; y < 200; ++y) {
    ASSERT_EQ(std::memcmp(plain->GetScanline(y), paused->GetScanline(y), 600), 0) << y;
    ASSERT_EQ(std::memcmp(plain->GetScanline(y), reference->GetScanline(y), 600), 0) << y;
  }
}

}  // namespace

}  // namespace ckl_renderdevice_test
