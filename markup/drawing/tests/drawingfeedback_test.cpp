// The drawing feedback on a window of the headless session: a page view of
// a fake page window over a real top-level window, at scale 1 (page y 400
// at the top). XOR figures erase themselves when drawn again, the flipped
// colour is what shows, grips and previews draw where they should, the
// invalidated areas are the ones asked for, and no pen or brush is left
// behind.
#include <gtest/gtest.h>

#include <string>

#include "app/objects/tests/view_test_fakes.h"
#include "markup/drawing/annots/creader_inkannot.h"
#include "markup/drawing/feedback/reader_drawingfeedback.h"
#include "markup/drawing/tests/drawing_test_support.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_paint.h"

namespace drawingfeedback_test {
namespace {

using plat::test::UiSession;

class WindowedPageWindow : public view_test::FakePageWindow {
 public:
  WindowedPageWindow(CReader_Document* document, HWND hwnd)
      : view_test::FakePageWindow(document), hwnd_(hwnd) {}
  HWND GetWindowHandle() override { return hwnd_; }

 private:
  HWND hwnd_;
};

struct FeedbackSetup {
  FeedbackSetup()
      : hwnd(ui.CreateTopLevel(u"page", nullptr, RECT{0, 0, 520, 520})),
        window(drawing.session ? drawing.session->document.get() : nullptr, hwnd) {
    if (drawing.session) view = window.Place(0, 0, 0, 1.0);
    ui.RunUntilIdle();
    pens = plat::GdiLiveObjectCount(OBJ_PEN);
    brushes = plat::GdiLiveObjectCount(OBJ_BRUSH);
  }
  ~FeedbackSetup() {
    EXPECT_EQ(plat::GdiLiveObjectCount(OBJ_PEN), pens);
    EXPECT_EQ(plat::GdiLiveObjectCount(OBJ_BRUSH), brushes);
    DestroyWindow(hwnd);
    ui.RunUntilIdle();
  }
  std::vector<uint32_t> Pixels() { return ui.Capture(hwnd).pixels; }

  UiSession ui;
  drawing_test::DrawingSetup drawing{"inkshapes.pdf"};
  HWND hwnd;
  WindowedPageWindow window;
  CReader_PageView* view = nullptr;
  long pens = 0, brushes = 0;
};

TEST(DrawingFeedback, XorFiguresEraseThemselves) {
  FeedbackSetup setup;
  ASSERT_NE(setup.view, nullptr);
  const std::vector<uint32_t> before = setup.Pixels();
  const RECT rect{40, 40, 120, 90};
  Reader_DrawXorRect(setup.view, rect, 0x0000FF);
  EXPECT_NE(setup.Pixels(), before);
  EXPECT_EQ(setup.ui.Pixel(setup.hwnd, POINT{40, 60}), 0xAAAA55u);
  // The interior is left as it was.
  EXPECT_EQ(setup.ui.Pixel(setup.hwnd, POINT{80, 60}), 0xFFFFFFu);
  Reader_DrawXorRect(setup.view, rect, 0x0000FF);
  EXPECT_EQ(setup.Pixels(), before);

  Reader_DrawXorEllipse(setup.view, rect, 0x00FF00);
  EXPECT_NE(setup.Pixels(), before);
  Reader_DrawXorEllipse(setup.view, rect, 0x00FF00);
  EXPECT_EQ(setup.Pixels(), before);

  // Page y 300 is window row 100.
  Reader_DrawXorLine(setup.view, CKL_PointF{10, 300}, CKL_PointF{100, 300}, 0x0000FF);
  EXPECT_EQ(setup.ui.Pixel(setup.hwnd, POINT{50, 100}), 0xAAAA55u);
  Reader_DrawXorLine(setup.view, CKL_PointF{10, 300}, CKL_PointF{100, 300}, 0x0000FF);
  EXPECT_EQ(setup.ui.Pixel(setup.hwnd, POINT{50, 100}), 0xFFFFFFu);

  auto* ink = setup.drawing.Get<CReader_InkAnnot>("hline");
  ASSERT_NE(ink, nullptr);
  Reader_DrawXorInk(ink, setup.view, 0, 0);
  // Not flipped: the annotation's own black.
  EXPECT_EQ(setup.ui.Pixel(setup.hwnd, POINT{150, 300}), 0x000000u);
  Reader_DrawXorInk(ink, setup.view, 0, 0);
  EXPECT_EQ(setup.Pixels(), before);

  // Nothing for an empty rectangle or a missing page view.
  Reader_DrawXorRect(setup.view, RECT{50, 50, 50, 80}, 0);
  Reader_DrawXorRect(nullptr, rect, 0);
  Reader_DrawXorInk(nullptr, setup.view, 0, 0);
  EXPECT_EQ(setup.Pixels(), before);
}

TEST(DrawingFeedback, Grips) {
  FeedbackSetup setup;
  ASSERT_NE(setup.view, nullptr);
  HDC dc = GetDC(setup.hwnd);
  Reader_DrawRectHandles(dc, 0x0000FF, 50, 50, 150, 130, false);
  EXPECT_EQ(setup.ui.Pixel(setup.hwnd, POINT{47, 47}), 0xAAAA55u);
  EXPECT_EQ(setup.ui.Pixel(setup.hwnd, POINT{49, 49}), 0xFFFFFFu);
  EXPECT_EQ(setup.ui.Pixel(setup.hwnd, POINT{100, 90}), 0xFFFFFFu);
  EXPECT_EQ(setup.ui.Pixel(setup.hwnd, POINT{100, 47}), 0xAAAA55u);  // the top middle
  EXPECT_EQ(setup.ui.Pixel(setup.hwnd, POINT{150, 100}), 0xAAAA55u);
  Reader_DrawLineHandles(dc, setup.view, 0x0000FF, CKL_PointF{200, 300}, CKL_PointF{300, 300},
                         true);
  EXPECT_EQ(setup.ui.Pixel(setup.hwnd, POINT{250, 100}), 0xAAAA55u);
  EXPECT_EQ(setup.ui.Pixel(setup.hwnd, POINT{299, 99}), 0xAAAA55u);  // inside a filled grip
  EXPECT_EQ(setup.ui.Pixel(setup.hwnd, POINT{305, 100}), 0xFFFFFFu);
  ReleaseDC(setup.hwnd, dc);
}

TEST(DrawingFeedback, LinePreviews) {
  FeedbackSetup setup;
  ASSERT_NE(setup.view, nullptr);
  const std::vector<uint32_t> before = setup.Pixels();
  drawing_test::MemoryStore store;
  HDC dc = GetDC(setup.hwnd);
  Reader_DrawLinePreview(&store, dc, 0, 0, 0, 2, 0x0000FF, 50, 100, 250, 100, setup.view,
                         u"Annotation\\Line");
  EXPECT_EQ(setup.Pixels(), before);
  // Solid, width 2 x 1.33333: red along the line, nothing beyond its end.
  Reader_DrawLinePreview(&store, dc, 1, 0, 0, 2, 0x0000FF, 50, 100, 250, 100, setup.view,
                         u"Annotation\\Line");
  EXPECT_EQ(setup.ui.Pixel(setup.hwnd, POINT{150, 100}), 0x0000FFu);
  EXPECT_EQ(setup.ui.Pixel(setup.hwnd, POINT{150, 106}), 0xFFFFFFu);
  EXPECT_EQ(setup.ui.Pixel(setup.hwnd, POINT{300, 100}), 0xFFFFFFu);
  // Endings alone with border style 0: a butt bar across the start (s =
  // 14 pixels each way) and an open arrow at the end.
  Reader_DrawLinePreview(&store, dc, 0, kReaderLineEndButt, kReaderLineEndOpenArrow, 2, 0x0000FF,
                         50, 300, 250, 300, setup.view, u"Annotation\\Line");
  EXPECT_EQ(setup.ui.Pixel(setup.hwnd, POINT{50, 290}), 0x0000FFu);
  EXPECT_EQ(setup.ui.Pixel(setup.hwnd, POINT{150, 300}), 0xFFFFFFu);
  ReleaseDC(setup.hwnd, dc);
}

TEST(DrawingFeedback, InvalidationAndPoints) {
  FeedbackSetup setup;
  ASSERT_NE(setup.view, nullptr);
  ValidateRect(setup.hwnd, nullptr);
  CKL_ArrayTemplate<CKL_PointF> points;
  Reader_InvalidatePointsRect(setup.view, points);
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(setup.hwnd, &update, FALSE));
  points.Add(CKL_PointF{100, 300});
  Reader_InvalidatePointsRect(setup.view, points);
  ASSERT_TRUE(GetUpdateRect(setup.hwnd, &update, FALSE));
  EXPECT_EQ(update.left, 95);
  EXPECT_EQ(update.top, 95);
  EXPECT_EQ(update.right - update.left, 11);
  EXPECT_EQ(update.bottom - update.top, 11);
  ValidateRect(setup.hwnd, nullptr);
  Reader_InvalidateDeviceRect(setup.view, RECT{20, 30, 40, 50});
  ASSERT_TRUE(GetUpdateRect(setup.hwnd, &update, FALSE));
  EXPECT_EQ(update.left, 15);
  EXPECT_EQ(update.bottom, 55);

  CKL_ArrayTemplate<POINT> device;
  device.Add(POINT{10, 100});
  device.Add(POINT{200, 350});
  CKL_ArrayTemplate<CKL_PointF> page;
  page.Add(CKL_PointF{1, 1});
  Reader_DeviceToPagePoints(setup.view, device, page);
  ASSERT_EQ(page.GetSize(), 2);
  EXPECT_FLOAT_EQ(page[0].x, 10);
  EXPECT_FLOAT_EQ(page[0].y, 300);
  EXPECT_FLOAT_EQ(page[1].y, 50);
}

TEST(DrawingFeedback, CloudPreview) {
  FeedbackSetup setup;
  ASSERT_NE(setup.view, nullptr);
  CKL_ArrayTemplate<CKL_PointF> points;
  points.Add(CKL_PointF{100, 300});
  EXPECT_TRUE(Reader_CloudPreviewCentres(points, 2).empty());
  points.Add(CKL_PointF{260, 300});
  // Two points at intensity 2: 16 centres, there and back; the equal y
  // is moved by 0.01.
  const std::vector<CKL_PointF> centres = Reader_CloudPreviewCentres(points, 2);
  ASSERT_EQ(centres.size(), 16u);
  EXPECT_FLOAT_EQ(centres[0].x, 100);
  EXPECT_NEAR(centres[4].x, 180, 0.01);
  EXPECT_NEAR(centres[8].x, 260, 0.01);
  EXPECT_NEAR(centres[8].y, 300.01, 0.001);
  EXPECT_NEAR(centres[12].x, 180, 0.01);
  EXPECT_EQ(Reader_CloudPreviewCentres(points, 0).size(), 32u);

  const std::vector<uint32_t> before = setup.Pixels();
  HDC dc = GetDC(setup.hwnd);
  Reader_DrawCloudPreview(dc, points, setup.view, 0x0000FF, 1, 2);
  ReleaseDC(setup.hwnd, dc);
  const std::vector<uint32_t> after = setup.Pixels();
  // Bumps of radius 12.5 around the segment at row 100: red pixels above
  // and below it, none far away.
  int red = 0, far = 0;
  const plat::Image image = setup.ui.Capture(setup.hwnd);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.At(x, y) == before[static_cast<size_t>(y) * image.width + x]) continue;
      ++red;
      if (y < 100 - 30 || y > 100 + 30 || x < 100 - 30 || x > 260 + 30) ++far;
    }
  }
  EXPECT_GT(red, 100);
  EXPECT_EQ(far, 0);
  EXPECT_NE(after, before);
}

}  // namespace
}  // namespace drawingfeedback_test
