// The page window on documents of the object model in the headless session:
// page rectangles at each zoom, the painted page with its frame, shadow and
// workspace, the zoom steps, the scroll bars and scrolling by bar, wheel
// and keys, and the view history.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "app/core/layout/creader_compactdocview.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/ireader_apphost.h"
#include "platform/com/oleacc_api.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/kit/kit_scroll_bar.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_scrollbar.h"
#include "platform/win/win_system.h"
#include "shell/view/cpdf_tvpageslot.h"
#include "shell/view/cpdf_tvpreview.h"
#include "shell/view/creader_pagetipwnd.h"
#include "shell/view/tests/view_test_support.h"

namespace page_window_test {
namespace {

using view_test::PageDesc;
using view_test::PageWindowFixture;

PageDesc Size(float width, float height, int rotate = 0) {
  PageDesc desc;
  desc.width = width;
  desc.height = height;
  desc.rotate = rotate;
  return desc;
}

std::string File(const std::string& name, const std::vector<PageDesc>& pages) {
  std::string path = view_test::TempPath(name);
  view_test::WritePdf(path, pages);
  return path;
}

SCROLLINFO Info(CPDF_TVPreview& window, int bar) {
  SCROLLINFO info{};
  window.GetScrollInfo(bar, &info, SIF_ALL);
  return info;
}

TEST(PageWindow, PageRectangleIsThePageSizeAt96DpiTimesTheZoom) {
  std::string path = File("sizes.pdf", {Size(612, 792), Size(842, 595), Size(300, 500, 90)});
  struct Case {
    int page;
    double zoom;
    double width_pt;
    double height_pt;
  } cases[] = {
      {0, 0.5, 612, 792}, {0, 1.0, 612, 792}, {0, 1.5, 612, 792},  //
      {1, 0.5, 842, 595}, {1, 1.0, 842, 595}, {1, 1.5, 842, 595},  //
      {2, 1.0, 500, 300}, {2, 1.5, 500, 300},                      // turned by /Rotate
  };
  for (const Case& c : cases) {
    PageWindowFixture f;
    ASSERT_TRUE(f.Open(path));
    f.Window().SetPageAndScroll(c.page, 1);
    f.Window().SetZoom(1, c.zoom);
    f.Window().SetPageAndScroll(c.page, 1);
    f.Settle();
    KL_RECT rect = f.Window().GetPageSlot(c.page)->GetPageRect(1);
    SCOPED_TRACE("page " + std::to_string(c.page) + " zoom " + std::to_string(c.zoom));
    EXPECT_NEAR(rect.right - rect.left, c.width_pt * 96 / 72 * c.zoom, 1.0);
    EXPECT_NEAR(rect.bottom - rect.top, c.height_pt * 96 / 72 * c.zoom, 1.0);
  }
}

// A painter of a band of rows asks only the pages GetPagesNear names: every
// other page's region must lie wholly above or below the band.
TEST(PageWindow, PagesNearABandHoldEveryRegionThatMeetsIt) {
  std::vector<PageDesc> pages;
  for (int i = 0; i < 120; ++i) pages.push_back(i % 2 ? Size(612, 792) : Size(300, 200));
  const std::string path = File("near.pdf", pages);
  for (int32_t mode : {1, 3, 0}) {
    PageWindowFixture f;
    ASSERT_TRUE(f.Open(path));
    f.Window().SetDisplayMode(mode);
    for (double zoom : {0.1, 1.0}) {
      f.Window().SetZoom(1, zoom);
      f.Window().SetPageAndScroll(60, 1);
      f.Window().ScrollBy(0, 70);
      f.Settle();
      const struct { int32_t top, bottom; } bands[] = {{0, 500}, {-28, 40}, {450, 528}};
      for (const auto& band : bands) {
        SCOPED_TRACE("mode " + std::to_string(mode) + " zoom " + std::to_string(zoom) + " band " +
                     std::to_string(band.top) + " " + std::to_string(band.bottom));
        int32_t first = -5, last = -5;
        f.Window().GetPagesNear(band.top, band.bottom, first, last);
        EXPECT_GE(first, 0);
        EXPECT_LT(last, 120);
        EXPECT_LE(last - first, 40) << "a band of the view names a few pages";
        for (int32_t i = 0; i < 120; ++i) {
          if (i >= first && i <= last) continue;
          CReader_PageRegion* region = f.Window().GetRegion(i);
          if (!region) continue;
          const KL_RECT rect = f.Window().GetRegionRect(region);
          EXPECT_TRUE(rect.bottom <= band.top || rect.top >= band.bottom) << "page " << i;
        }
      }
    }
  }
}

TEST(PageWindow, PaintShowsThePageWithItsFrameShadowAndTheWorkspace) {
  PageDesc desc = Size(150, 150);
  desc.square_x = 50;
  desc.square_y = 50;
  desc.square_size = 30;
  std::string path = File("square.pdf", {desc});
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path, 500, 400));
  f.Window().SetPageAndScroll(0, 1);
  f.Window().SetZoom(1, 1.0);
  f.Settle();
  CPDF_TVPageSlot* slot = f.Window().GetPageSlot(0);
  ASSERT_TRUE(slot);
  KL_RECT r = slot->GetPageRect(1);
  ASSERT_EQ(r.right - r.left, 200);
  int32_t sx = 0;
  int32_t sy = 0;
  slot->PageToDevicePoint(65, 65, &sx, &sy);  // the square's centre
  auto& ui = f.Ui();
  HWND w = f.Hwnd();
  EXPECT_EQ(ui.Pixel(w, {sx, sy}), RGB(0, 0, 0));
  EXPECT_EQ(ui.Pixel(w, {r.left + 10, r.top + 10}), RGB(255, 255, 255));
  EXPECT_EQ(ui.Pixel(w, {r.left - 1, r.top + 20}), RGB(0, 0, 0)) << "frame";
  EXPECT_EQ(ui.Pixel(w, {r.right + 2, r.top + 20}), RGB(0, 0, 0)) << "right shadow";
  EXPECT_EQ(ui.Pixel(w, {r.left + 20, r.bottom + 2}), RGB(0, 0, 0)) << "bottom shadow";
  EXPECT_EQ(ui.Pixel(w, {r.right + 2, r.top + 1}), GetSysColor(COLOR_APPWORKSPACE))
      << "the shadow starts 3 pixels below the top";
  EXPECT_EQ(ui.Pixel(w, {5, 5}), GetSysColor(COLOR_APPWORKSPACE));
}

// The picture a paint composes is kept for the next paint of the same size,
// yet every paint starts, as a new picture would, all black where a
// plug-in's before-paint hook looks, and a mark one paint's after-paint hook
// drew is gone from the next; a repaint shows the same pixels.
TEST(PageWindow, EachPaintStartsBlackAndKeepsNothingOfTheLastOne) {
  struct Hooks : CReader_DocEventHandler {
    void OnBeforePagePaint(CReader_DocView*, HDC dc) override {
      seen.push_back(GetPixel(dc, 3, 3));
    }
    void OnAfterPagePaint(CReader_DocView*, HDC dc) override {
      if (!mark) return;
      RECT box{2, 2, 12, 12};
      HBRUSH brush = CreateSolidBrush(RGB(200, 0, 0));
      FillRect(dc, &box, brush);
      DeleteObject(brush);
    }
    bool DrawsOnPagePaint(CReader_DocView*) override { return true; }
    bool mark = true;
    std::vector<COLORREF> seen;
  } hooks;
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(File("kept.pdf", {Size(150, 150)}), 500, 400));
  f.Window().SetPageAndScroll(0, 1);
  f.Window().SetZoom(1, 1.0);
  f.Settle();
  f.App().RegisterDocEventHandler(&hooks);
  auto repaint = [&] {
    InvalidateRect(f.Hwnd(), nullptr, FALSE);
    f.Settle();
    return f.Ui().Capture(f.Hwnd());
  };
  repaint();
  EXPECT_EQ(f.Ui().Pixel(f.Hwnd(), {5, 5}), RGB(200, 0, 0)) << "the mark";
  hooks.mark = false;
  plat::Image clean = repaint();
  EXPECT_EQ(f.Ui().Pixel(f.Hwnd(), {5, 5}), GetSysColor(COLOR_APPWORKSPACE)) << "the workspace";
  plat::Image again = repaint();
  ASSERT_EQ(again.pixels.size(), clean.pixels.size());
  EXPECT_TRUE(again.pixels == clean.pixels);
  f.App().UnregisterDocEventHandler(&hooks);
  ASSERT_GE(hooks.seen.size(), 3u);
  for (COLORREF pixel : hooks.seen) EXPECT_EQ(pixel, RGB(0, 0, 0));
}

// With nobody else drawing on its DC the page window paints straight into
// the window; the pixels are those its composed picture gives, after the
// first paint, partial repaints after scrolls, zooms and turns, and
// whatever an earlier paint had left in the window.
TEST(PageWindow, PaintingIntoTheWindowShowsWhatTheComposedPictureShows) {
  struct Listener : CReader_DocEventHandler {
    void OnBeforePagePaint(CReader_DocView*, HDC dc) override {
      (GetObjectType(dc) == OBJ_MEMDC ? composed : direct)++;
    }
    void OnAfterPagePaint(CReader_DocView*, HDC dc) override {
      if (!compose) return;
      // Left in the window for the direct paint that follows to cover.
      RECT box{0, 0, 400, 300};
      HBRUSH brush = CreateSolidBrush(RGB(0, 200, 0));
      FillRect(dc, &box, brush);
      DeleteObject(brush);
    }
    bool DrawsOnPagePaint(CReader_DocView*) override { return compose; }
    bool compose = false;
    int composed = 0;
    int direct = 0;
  } listener;
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(File("direct.pdf", view_test::Pages(3, Size(300, 200))), 360, 260));
  f.App().RegisterDocEventHandler(&listener);
  f.ShowFirstPage();
  f.Settle();
  EXPECT_GT(listener.direct, 0) << "the first paint";
  EXPECT_EQ(listener.composed, 0);
  CPDF_TVPreview& w = f.Window();
  struct Quiet : CReader_DocEventHandler {
    bool DrawsOnPagePaint(CReader_DocView*) override { return true; }
  } quiet;
  struct Step {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"over a mark of a composed paint",
       [&] {
         listener.compose = true;
         InvalidateRect(f.Hwnd(), nullptr, FALSE);
         f.Settle();
         ASSERT_EQ(f.Ui().Pixel(f.Hwnd(), {2, 2}), RGB(0, 200, 0));
         listener.compose = false;
         listener.composed = listener.direct = 0;
         InvalidateRect(f.Hwnd(), nullptr, FALSE);
       }},
      {"scrolled down", [&] { w.ScrollByDelta(0, 37, 0); }},
      {"zoomed", [&] { w.SetZoom(1, 2.0); }},
      {"scrolled both ways", [&] { w.ScrollByDelta(13, 17, 0); }},
      {"scrolled back", [&] { w.ScrollByDelta(-9, -30, 0); }},
      {"turned", [&] { w.RotateClockwise(); }},
      {"zoomed out", [&] { w.SetZoom(1, 0.5); }},
      {"with a picture smaller than the client",
       [&] {
         f.Engine()->SetViewSize(300, 200);
         InvalidateRect(f.Hwnd(), nullptr, FALSE);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    listener.composed = listener.direct = 0;
    step.change();
    f.Settle();
    EXPECT_GT(listener.direct, 0);
    EXPECT_EQ(listener.composed, 0);
    plat::Image direct = f.Ui().Capture(f.Hwnd());
    // The same state painted whole through the composed picture.
    f.App().RegisterDocEventHandler(&quiet);
    InvalidateRect(f.Hwnd(), nullptr, FALSE);
    f.Settle();
    f.App().UnregisterDocEventHandler(&quiet);
    EXPECT_GT(listener.composed, 0);
    plat::Image composed = f.Ui().Capture(f.Hwnd());
    ASSERT_EQ(direct.pixels.size(), composed.pixels.size());
    EXPECT_TRUE(direct.pixels == composed.pixels);
    EXPECT_NE(f.Ui().Pixel(f.Hwnd(), {2, 2}), RGB(0, 200, 0));
  }
  EXPECT_EQ(f.Ui().Pixel(f.Hwnd(), {330, 100}), RGB(0, 0, 0)) << "right of the picture";
  EXPECT_EQ(f.Ui().Pixel(f.Hwnd(), {100, 230}), RGB(0, 0, 0)) << "below the picture";
  f.App().UnregisterDocEventHandler(&listener);
}

TEST(PageWindow, ZoomStepsFollowThePresetsAndStopAtTheLimits) {
  std::string path = File("zoom.pdf", {Size(200, 200)});
  struct Case {
    double from;
    bool in;
    double to;
    int answer;
  } cases[] = {
      {0.9, true, 1.0, 1},        {1.0, true, 1.25, 1},  {1.0, false, 0.75, 1},
      {0.0834, false, 0.0833, 1}, {64.0, true, 64.0, 0}, {0.0833, false, 0.0833, 0},
  };
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path));
  f.ShowFirstPage();
  for (const Case& c : cases) {
    f.Window().SetZoom(1, c.from);
    int answer = c.in ? f.Window().ZoomIn() : f.Window().ZoomOut();
    EXPECT_EQ(answer, c.answer) << c.from;
    EXPECT_DOUBLE_EQ(f.Window().GetZoom(), c.to) << c.from << (c.in ? " in" : " out");
  }
  EXPECT_EQ(f.Window().SetZoom(0, 2.0), 0);
  EXPECT_DOUBLE_EQ(f.Window().GetZoom(), 0.0833);
}

TEST(PageWindow, AZoomChangeBeforeTheFirstNavigationIsIgnored) {
  std::string path = File("early.pdf", {Size(200, 200), Size(200, 200)});
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path));
  double before = f.Window().GetZoom();
  EXPECT_EQ(f.Window().SetZoom(1, 3.0), 0);
  EXPECT_DOUBLE_EQ(f.Window().GetZoom(), before);
  EXPECT_FALSE(f.Window().IsLaidOut());
  f.ShowFirstPage();
  EXPECT_EQ(f.Window().SetZoom(1, 3.0), 1);
  EXPECT_DOUBLE_EQ(f.Window().GetZoom(), 3.0);
}

TEST(PageWindow, ScrollBarsCarryTheContentTheClientAndThePosition) {
  std::string path = File("bars.pdf", view_test::Pages(3, Size(612, 792)));
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path));
  f.ShowFirstPage();
  for (double zoom : {0.5, 1.0, 1.5}) {
    f.Window().SetZoom(1, zoom);
    f.Window().ScrollByDelta(7, 30, 1);
    f.Settle();
    KL_RECT client = f.Window().GetClientRect();
    SCROLLINFO v = Info(f.Window(), SB_VERT);
    SCROLLINFO h = Info(f.Window(), SB_HORZ);
    SCOPED_TRACE(zoom);
    EXPECT_EQ(v.nMin, 0);
    EXPECT_EQ(v.nMax, f.Engine()->GetContentHeight());
    // The layer keeps a page no larger than the range, as the system does.
    EXPECT_EQ(static_cast<int>(v.nPage), std::min(client.bottom + 1, v.nMax + 1));
    EXPECT_EQ(v.nPos, f.Engine()->GetScrollY());
    EXPECT_EQ(h.nMax, f.Engine()->GetContentWidth());
    EXPECT_EQ(static_cast<int>(h.nPage), std::min(client.right + 1, h.nMax + 1));
    EXPECT_EQ(h.nPos, f.Engine()->GetScrollX());
  }
}

TEST(PageWindow, BothArrowsAreDisabledWhenTheContentFits) {
  std::string path = File("fits.pdf", {Size(100, 100)});
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path));
  f.ShowFirstPage();
  f.Window().SetZoom(1, 1.0);
  f.Settle();
  for (LONG object : {OBJID_VSCROLL, OBJID_HSCROLL}) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetScrollBarInfo(f.Hwnd(), object, &info));
    EXPECT_TRUE(info.rgstate[1] & STATE_SYSTEM_UNAVAILABLE) << object;
    EXPECT_TRUE(info.rgstate[5] & STATE_SYSTEM_UNAVAILABLE) << object;
  }
  int bar = SB_VERT;
  SCROLLINFO v = Info(f.Window(), bar);
  EXPECT_GT(static_cast<int>(v.nPage), v.nMax - v.nMin);
}

// A bar control that counts its paints.
class CountingScrollBar : public KitScrollBar {
 public:
  void OnPaint() override {
    ++paints;
    KitScrollBar::OnPaint();
  }
  int paints = 0;
};

// Regression: a page larger than the range is held clamped, so a bar read
// back never matched what the view gave it and every update painted it
// again, values unchanged.
TEST(PageWindow, BarControlsHoldingTheirValuesAreNotPaintedAgain) {
  std::string path = File("narrow.pdf", view_test::Pages(3, Size(200, 792)));
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path));
  f.ShowFirstPage();
  FwWnd* top = FwWnd::FromHandle(::GetParent(f.Hwnd()));
  ASSERT_TRUE(top);
  CountingScrollBar horizontal, vertical;
  ASSERT_TRUE(horizontal.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, RECT{0, 0, 300, 17}, top, 901));
  ASSERT_TRUE(vertical.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, RECT{0, 20, 17, 320}, top, 902));
  f.Window().SetScrollBarCtrls(&horizontal, &vertical);
  f.Window().SetZoom(1, 1.0);
  f.Settle();
  f.Window().UpdateScrollBars();
  f.Settle();
  ASSERT_LT(Info(f.Window(), SB_HORZ).nPage,
            static_cast<UINT>(f.Window().GetClientRect().right + 1))
      << "the page is held within the range";
  const int before = horizontal.paints + vertical.paints;
  f.Window().UpdateScrollBars();
  f.Window().UpdateScrollBars();
  f.Settle();
  EXPECT_EQ(horizontal.paints + vertical.paints, before);
  // New values are still shown.
  f.Window().SetZoom(1, 1.5);
  f.Settle();
  EXPECT_GT(horizontal.paints + vertical.paints, before);
  f.Window().SetScrollBarCtrls(nullptr, nullptr);
  horizontal.DestroyWindow();
  vertical.DestroyWindow();
}

TEST(PageWindow, ScrollBarMessagesMoveThePages) {
  std::string path = File("msgs.pdf", view_test::Pages(4, Size(612, 792)));
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path, 400, 300));
  f.ShowFirstPage();
  f.Window().SetDisplayMode(1);
  f.Window().SetZoom(1, 1.0);
  f.Settle();
  CReader_CompactDocView* engine = f.Engine();
  KL_RECT client = f.Window().GetClientRect();
  struct Case {
    UINT message;
    UINT code;
    int dx;
    int dy;
  } cases[] = {
      {WM_VSCROLL, SB_LINEDOWN, 0, f.Window().GetLineStepY()},
      {WM_VSCROLL, SB_PAGEDOWN, 0, client.bottom},
      {WM_VSCROLL, SB_LINEUP, 0, -f.Window().GetLineStepY()},
      {WM_HSCROLL, SB_LINERIGHT, f.Window().GetLineStepX(), 0},
      {WM_HSCROLL, SB_LINELEFT, -f.Window().GetLineStepX(), 0},
  };
  EXPECT_EQ(f.Window().GetLineStepY(), client.bottom / 20);
  for (const Case& c : cases) {
    int x = engine->GetScrollX();
    int y = engine->GetScrollY();
    SendMessageW(f.Hwnd(), c.message, c.code, 0);
    EXPECT_EQ(engine->GetScrollX() - x, c.dx) << c.code;
    EXPECT_EQ(engine->GetScrollY() - y, c.dy) << c.code;
    EXPECT_EQ(Info(f.Window(), SB_VERT).nPos, engine->GetScrollY());
  }
  SendMessageW(f.Hwnd(), WM_HSCROLL, SB_RIGHT, 0);
  EXPECT_EQ(engine->GetScrollX(), engine->GetContentWidth() - f.Window().GetClientRect().right);
}

// Counts the page window's paints.
class PaintCounter : public CReader_DocEventHandler {
 public:
  void OnBeforePagePaint(CReader_DocView*, HDC) override { ++paints; }
  int paints = 0;
};

// A scroll along both axes shows both bars at their new places and paints
// the page once, as a scroll along one axis does (it was painted once per
// bar, the first time with the other bar not yet moved).
TEST(PageWindow, AScrollAlongBothAxesPaintsThePageOnce) {
  std::string path = File("diagonal.pdf", view_test::Pages(4, Size(612, 792)));
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path, 300, 200));
  f.ShowFirstPage();
  f.Window().SetDisplayMode(1);
  f.Window().SetZoom(1, 2.0);
  f.Settle();
  CReader_CompactDocView* engine = f.Engine();
  PaintCounter counter;
  f.App().RegisterDocEventHandler(&counter);
  struct Case {
    const char* what;
    int dx;
    int dy;
  } cases[] = {{"down", 0, 40},
               {"right", 30, 0},
               {"down and right", 30, 40},
               {"up and left", -20, -25},
               {"nowhere", 0, 0}};
  int straight = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int x = engine->GetScrollX();
    const int y = engine->GetScrollY();
    counter.paints = 0;
    const POINT moved = f.Window().ScrollByDelta(c.dx, c.dy, 0);
    EXPECT_EQ(moved.x, c.dx);
    EXPECT_EQ(moved.y, c.dy);
    EXPECT_EQ(engine->GetScrollX(), x + c.dx);
    EXPECT_EQ(engine->GetScrollY(), y + c.dy);
    EXPECT_EQ(Info(f.Window(), SB_HORZ).nPos, engine->GetScrollX());
    EXPECT_EQ(Info(f.Window(), SB_VERT).nPos, engine->GetScrollY());
    if (c.dx == 0 && c.dy == 0) {
      EXPECT_EQ(counter.paints, 0);
    } else if (straight < 0) {
      straight = counter.paints;
      EXPECT_GT(straight, 0);
    } else {
      EXPECT_EQ(counter.paints, straight);
    }
  }
  f.App().UnregisterDocEventHandler(&counter);
}

TEST(PageWindow, TheThumbMovesThePagesInContinuousModeAndShowsTheTipInSinglePage) {
  std::string path = File("thumb.pdf", view_test::Pages(5, Size(612, 792)));
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path, 400, 300));
  f.ShowFirstPage();
  f.Window().SetZoom(1, 0.5);
  CReader_CompactDocView* engine = f.Engine();

  auto drag = [&](UINT code, int position) {
    SCROLLINFO info{};
    info.fMask = SIF_POS;
    info.nPos = position;
    f.Window().SetScrollInfo(SB_VERT, &info, FALSE);
    // The tracker reports its position through nTrackPos, which the layer
    // fills from the position while no drag of its own runs.
    SendMessageW(f.Hwnd(), WM_VSCROLL, MAKEWPARAM(code, position), 0);
  };

  f.Window().SetDisplayMode(1);
  f.Window().SetPageAndScroll(0, 1);
  f.Settle();
  drag(SB_THUMBTRACK, 900);
  EXPECT_EQ(engine->GetScrollY(), 900);
  EXPECT_EQ(f.Window().GetScrollPageTip(), nullptr);

  f.Window().SetDisplayMode(0);
  f.Window().SetPageAndScroll(0, 1);
  f.Settle();
  int y = engine->GetScrollY();
  drag(SB_THUMBTRACK, 1200);
  EXPECT_EQ(engine->GetScrollY(), y) << "the pages stay while the thumb moves";
  ASSERT_NE(f.Window().GetScrollPageTip(), nullptr);
  EXPECT_TRUE(f.Window().GetScrollPageTip()->IsShown());
  EXPECT_EQ(f.Window().GetScrollPageTip()->GetPage(), engine->GetPageAtOffset(1200));
  drag(SB_THUMBPOSITION, 1200);
  EXPECT_FALSE(f.Window().GetScrollPageTip()->IsShown());
  EXPECT_NE(engine->GetCurrentPage(), 0);
}

TEST(PageWindow, TheWheelScrollsSixtyPixelsANotchAndZoomsWithCtrl) {
  std::string path = File("wheel.pdf", view_test::Pages(4, Size(612, 792)));
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path, 400, 300));
  f.ShowFirstPage();
  f.Window().SetDisplayMode(1);
  f.Window().SetZoom(1, 1.0);
  f.Window().ScrollToY(400, 0);
  f.Settle();
  struct Case {
    int delta;
    int moved;
  } cases[] = {{120, -60}, {-240, 120}, {-120, 60}};
  for (const Case& c : cases) {
    int y = f.Engine()->GetScrollY();
    f.Window().OnWheelDefault(0, static_cast<short>(c.delta), 10, 10);
    EXPECT_EQ(f.Engine()->GetScrollY() - y, c.moved) << c.delta;
  }
  // Through input with Ctrl held: one notch in zooms 1.0 -> 1.25.
  SetFocus(f.Hwnd());
  f.Ui().InjectKey(VK_CONTROL, true);
  f.Ui().Wheel(f.Hwnd(), {100, 100}, 120);
  f.Ui().InjectKey(VK_CONTROL, false);
  f.Settle();
  EXPECT_DOUBLE_EQ(f.Window().GetZoom(), 1.25);
}

TEST(PageWindow, KeysScrollLeftAndRightOnlyWithShift) {
  std::string path = File("keys.pdf", view_test::Pages(3, Size(612, 792)));
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path, 400, 300));
  f.ShowFirstPage();
  f.Window().SetDisplayMode(1);
  f.Window().SetZoom(1, 1.0);
  f.Window().ScrollToX(100);
  f.Settle();
  SetFocus(f.Hwnd());
  CReader_CompactDocView* engine = f.Engine();
  struct Case {
    UINT key;
    UINT modifiers;
    int dx;
    int dy;
  } cases[] = {
      {VK_DOWN, 0, 0, f.Window().GetLineStepY()},
      {VK_UP, 0, 0, -f.Window().GetLineStepY()},
      {VK_RIGHT, 0, 0, 0},
      {VK_RIGHT, plat::test::UiSession::kShift, f.Window().GetLineStepX(), 0},
      {VK_LEFT, 0, 0, 0},
      {VK_LEFT, plat::test::UiSession::kShift, -f.Window().GetLineStepX(), 0},
      {VK_NEXT, 0, 0, f.Window().GetClientRect().bottom - 40},
  };
  for (const Case& c : cases) {
    int x = engine->GetScrollX();
    int y = engine->GetScrollY();
    f.Ui().Key(c.key, c.modifiers);
    EXPECT_EQ(engine->GetScrollX() - x, c.dx) << c.key << " " << c.modifiers;
    EXPECT_EQ(engine->GetScrollY() - y, c.dy) << c.key << " " << c.modifiers;
  }
}

TEST(PageWindow, PageDownInFitPagePostsTheNextPageCommand) {
  std::string path = File("fitpage.pdf", view_test::Pages(3, Size(612, 792)));
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path, 400, 300));
  f.ShowFirstPage();
  f.Window().SetZoom(kZoomFitPage, 0);
  f.Settle();
  view_test::OwnerMessages().clear();
  int y = f.Engine()->GetScrollY();
  f.Window().PageDown();
  f.Window().PageUp();
  f.Ui().RunUntilIdle();
  EXPECT_EQ(f.Engine()->GetScrollY(), y);
  std::vector<std::pair<UINT, WPARAM>> commands;
  for (auto& m : view_test::OwnerMessages()) {
    if (m.first == WM_COMMAND) commands.push_back(m);
  }
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].second, CPDF_TVPreview::kCmdNextPage);
  EXPECT_EQ(commands[1].second, CPDF_TVPreview::kCmdPreviousPage);
}

TEST(PageWindow, NavigationReportsTheCurrentPageAndClampsOutsideIndexes) {
  std::string path = File("nav.pdf", view_test::Pages(4, Size(300, 300)));
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path));
  f.ShowFirstPage();
  struct Case {
    int asked;
    int shown;
  } cases[] = {{2, 2}, {9, 0}, {-3, 0}, {3, 3}};
  for (const Case& c : cases) {
    view_test::OwnerMessages().clear();
    f.Window().SetPageAndScroll(c.asked, 1);
    f.Settle();
    EXPECT_EQ(f.Engine()->GetCurrentPage(), c.shown) << c.asked;
    ASSERT_FALSE(view_test::OwnerMessages().empty());
    EXPECT_EQ(view_test::OwnerMessages().front().first, CPDF_TVPreview::kMsgCurrentPage);
    EXPECT_EQ(static_cast<int>(view_test::OwnerMessages().front().second), c.shown);
  }
  CPDF_TVViewState state;
  ASSERT_TRUE(f.Window().GetViewState(&state));
  EXPECT_EQ(state.page, 3);
}

TEST(PageWindow, BackAndForwardWalkTheRecordedHistory) {
  std::string path = File("history.pdf", view_test::Pages(5, Size(300, 300)));
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path));
  f.ShowFirstPage();
  f.Window().SetDisplayMode(0);
  for (int page : {1, 3}) {
    f.Window().SetPageAndScroll(page, 1);
    f.Settle();  // the history timer records the view after 500 ms
  }
  ASSERT_EQ(f.Engine()->GetCurrentPage(), 3);
  f.Window().GoBack();
  f.Settle();
  EXPECT_EQ(f.Engine()->GetCurrentPage(), 1);
  f.Window().GoForward();
  f.Settle();
  EXPECT_EQ(f.Engine()->GetCurrentPage(), 3);
}

TEST(PageWindow, ASinglePageDocumentIsAlwaysShownAsOnePageInOrder) {
  std::string path = File("single.pdf", {Size(300, 300)});
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path));
  f.Window().SetDisplayMode(3);
  f.Window().SetReverseView(1);
  f.ShowFirstPage();
  EXPECT_EQ(f.Window().GetPageLayout(), 0);
  EXPECT_EQ(f.Window().IsReverseOrder(), 0);
}

TEST(PageWindow, RotationTurnsByQuarters) {
  std::string path = File("rotate.pdf", view_test::Pages(2, Size(200, 400)));
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path));
  f.ShowFirstPage();
  struct Case {
    int from;
    int direction;
    int turned;
  } cases[] = {{0, 1, 1}, {3, 1, 0}, {0, 2, 3}, {1, 2, 0}, {2, 0, 0}, {2, 5, 2}};
  for (const Case& c : cases) {
    f.Window().SetRotation(c.from);
    EXPECT_EQ(f.Window().GetTurnedRotation(c.direction), c.turned) << c.from << " " << c.direction;
  }
  f.Window().SetRotation(0);
  f.Window().SetZoom(1, 1.0);
  f.Window().RotateClockwise();
  f.Settle();
  KL_RECT r = f.Window().GetPageSlot(0)->GetPageRect(1);
  EXPECT_EQ(f.Window().GetRotation(), 1);
  EXPECT_GT(r.right - r.left, r.bottom - r.top);
}

// The region data of the window's update region.
std::vector<unsigned char> UpdateRegionBytes(HWND window) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  GetUpdateRgn(window, region, FALSE);
  std::vector<unsigned char> bytes(GetRegionData(region, 0, nullptr));
  GetRegionData(region, static_cast<DWORD>(bytes.size()), reinterpret_cast<RGNDATA*>(bytes.data()));
  DeleteObject(region);
  return bytes;
}

// Boxes invalidated together leave the update region they leave one by
// one: turned boxes as the box their corners span, empty ones and parts
// outside the window as nothing.
TEST(PageWindow, BoxesInvalidatedTogetherLeaveTheUpdateRegionOfEachInTurn) {
  std::string path = File("boxes.pdf", view_test::Pages(1, Size(612, 792)));
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path, 400, 300));
  f.ShowFirstPage();
  std::vector<std::vector<KL_RECT>> cases = {
      {},
      {{10, 10, 40, 30}},
      {{10, 10, 40, 30}, {30, 20, 60, 50}, {120, 90, 100, 70}, {5, 5, 5, 50}, {380, 280, 450, 350}},
      {{0, 0, 400, 300}, {20, 20, 30, 30}},
  };
  std::vector<KL_RECT> crowded;
  for (int i = 0; i < 500; ++i)
    crowded.push_back(KL_RECT{i * 7 % 380, i * 13 % 280, i * 7 % 380 + 16, i * 13 % 280 + 16});
  cases.push_back(crowded);
  for (size_t i = 0; i < cases.size(); ++i) {
    ValidateRect(f.Hwnd(), nullptr);
    for (const KL_RECT& box : cases[i]) f.Window().InvalidateRect(box, 1);
    const std::vector<unsigned char> one_by_one = UpdateRegionBytes(f.Hwnd());
    ValidateRect(f.Hwnd(), nullptr);
    f.Window().InvalidateRects(cases[i], 1);
    EXPECT_EQ(UpdateRegionBytes(f.Hwnd()), one_by_one) << "case " << i;
  }
}

}  // namespace
}  // namespace page_window_test

namespace page_window_test {
namespace {

TEST(PageWindow, TheClientObjectIsTheDocumentsAccessibleObject) {
  std::string path = File("acc.pdf", view_test::Pages(3, Size(300, 300)));
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path));
  f.ShowFirstPage();
  IAccessible* object = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(f.Hwnd(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                       reinterpret_cast<void**>(&object)),
            S_OK);
  ASSERT_TRUE(object);
  LONG children = 0;
  EXPECT_EQ(object->get_accChildCount(&children), S_OK);
  EXPECT_EQ(children, 3);
  object->Release();
  for (LONG id : {0L, -1L, -3L, -5L, -11L}) {
    EXPECT_EQ(SendMessageW(f.Hwnd(), WM_GETOBJECT, 0, id), 0) << id;
  }
  f.Ui().Settle();
  plat::ReleaseAccessibleCookies();
}

TEST(PageWindow, AResizeMovesTheClientObject) {
  std::string path = File("accsize.pdf", view_test::Pages(2, Size(300, 300)));
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path));
  f.ShowFirstPage();
  f.Ui().ClearAccessibilityEvents();
  RECT r{};
  ::GetWindowRect(f.Hwnd(), &r);
  ::SetWindowPos(f.Hwnd(), nullptr, 0, 0, r.right - r.left - 20, r.bottom - r.top - 10,
                 SWP_NOMOVE | SWP_NOZORDER);
  f.Ui().Settle();
  int moves = 0;
  for (const plat::AccessibilityEvent& e : f.Ui().AccessibilityEvents()) {
    if (e.event == EVENT_OBJECT_LOCATIONCHANGE && e.window == f.Hwnd() &&
        e.object_id == OBJID_CLIENT)
      ++moves;
  }
  EXPECT_GE(moves, 1);
  plat::ReleaseAccessibleCookies();
}

}  // namespace
}  // namespace page_window_test

namespace page_window_test {
namespace {

class BusyHost : public IReader_AppHost {
 public:
  int32_t IsCountZero() override { return busy ? 0 : 1; }
  bool busy = false;
};

TEST(PageWindow, WhileWorkIsPendingPaintsFillTheThemeColourAndNothingRenders) {
  PageDesc desc = Size(150, 150);
  desc.square_x = 50;
  desc.square_y = 50;
  desc.square_size = 30;
  std::string path = File("pending.pdf", {desc});
  PageWindowFixture f;
  BusyHost host;
  f.App().SetAppHost(&host);
  ASSERT_TRUE(f.Open(path, 500, 400));
  f.ShowFirstPage();
  f.Window().SetZoom(1, 1.0);
  f.Settle();
  KL_RECT r = f.Window().GetPageSlot(0)->GetPageRect(1);
  int32_t sx = 0;
  int32_t sy = 0;
  f.Window().GetPageSlot(0)->PageToDevicePoint(65, 65, &sx, &sy);
  ASSERT_EQ(f.Ui().Pixel(f.Hwnd(), {sx, sy}), RGB(0, 0, 0));

  host.busy = true;
  f.Window().SetZoom(1, 1.5);  // a new frame that may not render yet
  InvalidateRect(f.Hwnd(), nullptr, FALSE);
  f.Ui().Advance(200);
  COLORREF theme = f.Ui().Pixel(f.Hwnd(), {5, 5});
  EXPECT_EQ(f.Ui().Pixel(f.Hwnd(), {r.left + 20, r.top + 20}), theme);
  EXPECT_EQ(f.Ui().Pixel(f.Hwnd(), {sx, sy}), theme);

  host.busy = false;
  InvalidateRect(f.Hwnd(), nullptr, FALSE);
  f.Settle();
  EXPECT_FALSE(f.Window().IsRendering());
  f.Window().GetPageSlot(0)->PageToDevicePoint(65, 65, &sx, &sy);
  EXPECT_EQ(f.Ui().Pixel(f.Hwnd(), {sx, sy}), RGB(0, 0, 0));
  f.Close();
  f.App().SetAppHost(nullptr);
}

}  // namespace
}  // namespace page_window_test

namespace page_window_test {
namespace {

TEST(PageWindow, ClicksOnTheBarsScrollByLinesAndPages) {
  std::string path = File("clicks.pdf", view_test::Pages(4, Size(612, 792)));
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path, 400, 300));
  f.ShowFirstPage();
  f.Window().SetDisplayMode(1);
  f.Window().SetZoom(1, 1.0);
  f.Settle();
  CReader_CompactDocView* engine = f.Engine();
  KL_RECT client = f.Window().GetClientRect();
  SCROLLBARINFO bar{};
  bar.cbSize = sizeof bar;
  ASSERT_TRUE(GetScrollBarInfo(f.Hwnd(), OBJID_VSCROLL, &bar));
  POINT origin{0, 0};
  ClientToScreen(f.Hwnd(), &origin);
  const int x = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2 - origin.x;
  const int arrow = bar.dxyLineButton;
  struct Case {
    const char* what;
    int y;
    int moved;
  } cases[] = {
      {"down arrow", bar.rcScrollBar.bottom - origin.y - arrow / 2, f.Window().GetLineStepY()},
      {"up arrow", bar.rcScrollBar.top - origin.y + arrow / 2, -f.Window().GetLineStepY()},
      {"below the thumb", bar.rcScrollBar.bottom - origin.y - arrow - 4, client.bottom},
  };
  for (const Case& c : cases) {
    int y = engine->GetScrollY();
    f.Ui().Click(f.Hwnd(), {x, c.y});
    f.Settle();
    EXPECT_EQ(engine->GetScrollY() - y, c.moved) << c.what;
    SCROLLINFO info{};
    f.Window().GetScrollInfo(SB_VERT, &info, SIF_POS);
    EXPECT_EQ(info.nPos, engine->GetScrollY()) << c.what;
  }
}

}  // namespace
}  // namespace page_window_test

namespace page_window_test {
namespace {

TEST(PageWindow, ContinuousModeShowsTheNextPageBelowAfterTheGap) {
  std::string path = File("gap.pdf", {Size(300, 200), Size(400, 150), Size(300, 200)});
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path, 600, 500));
  f.Window().SetDisplayMode(1);
  f.ShowFirstPage();
  f.Window().SetZoom(1, 1.0);
  f.Settle();
  KL_RECT first = f.Window().GetPageSlot(0)->GetPageRect(1);
  KL_RECT second = f.Window().GetPageSlot(1)->GetPageRect(1);
  EXPECT_EQ(second.top - first.bottom, 8);
  EXPECT_EQ(second.right - second.left, 400 * 96 / 72);
  // Both are painted: white inside, the workspace in the gap beside them.
  EXPECT_EQ(f.Ui().Pixel(f.Hwnd(), {second.left + 5, second.top + 5}), RGB(255, 255, 255));
  EXPECT_EQ(f.Ui().Pixel(f.Hwnd(), {first.left + 5, first.bottom + 6}),
            GetSysColor(COLOR_APPWORKSPACE));
}

}  // namespace
}  // namespace page_window_test

namespace page_window_test {
namespace {

TEST(PageWindow, ASynchronisedPaneReportsItsMovesAndTheViewHearsTheZoom) {
  std::string path = File("panes.pdf", view_test::Pages(3, Size(612, 792)));
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path, 400, 300));
  f.ShowFirstPage();
  f.Window().SetDisplayMode(1);
  f.Window().SetPaneSynchronisation(1);
  f.Owner().syncs.clear();
  f.Window().SetZoom(1, 1.5);
  EXPECT_DOUBLE_EQ(f.Owner().zooms.back(), 1.5);
  f.Window().SetPageAndScroll(2, 1);
  f.Window().ScrollByDelta(0, 40, 0);
  f.Window().RotateClockwise();
  using Kind = CPDF_TVPaneSync::Kind;
  std::vector<Kind> kinds;
  for (const CPDF_TVPaneSync& sync : f.Owner().syncs) kinds.push_back(sync.kind);
  ASSERT_GE(kinds.size(), 4u);
  EXPECT_EQ(kinds[0], Kind::kZoom);
  EXPECT_DOUBLE_EQ(f.Owner().syncs[0].factor, 1.5);
  EXPECT_EQ(kinds[1], Kind::kPage);
  EXPECT_EQ(f.Owner().syncs[1].page, 2);
  EXPECT_EQ(kinds[2], Kind::kScroll);
  EXPECT_EQ(f.Owner().syncs[2].mode, 1) << "the vertical bar";
  EXPECT_EQ(kinds.back(), Kind::kRotate);
  EXPECT_EQ(f.Owner().syncs.back().mode, 1) << "clockwise";

  f.Window().SetPaneSynchronisation(0);
  f.Owner().syncs.clear();
  f.Window().SetZoom(1, 2.0);
  f.Window().SetPageAndScroll(1, 1);
  EXPECT_TRUE(f.Owner().syncs.empty());
}

}  // namespace
}  // namespace page_window_test

namespace page_window_test {
namespace {

TEST(PageWindow, FitWidthAndFitPageFillTheClientLessTheGaps) {
  std::string path = File("fits2.pdf", {Size(612, 792), Size(842, 595), Size(300, 300)});
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path, 500, 400));
  for (int page : {0, 1, 2}) {
    f.Window().SetDisplayMode(0);
    f.Window().SetPageAndScroll(page, 1);
    f.Settle();
    f.Window().SetZoom(kZoomFitWidth, 0);
    f.Settle();
    KL_RECT client = f.Window().GetClientRect();
    KL_RECT r = f.Window().GetPageSlot(page)->GetPageRect(1);
    SCOPED_TRACE(page);
    EXPECT_NEAR(r.right - r.left, client.right - 16, 1.0) << "fit width";
    f.Window().SetZoom(kZoomFitPage, 0);
    f.Settle();
    client = f.Window().GetClientRect();
    r = f.Window().GetPageSlot(page)->GetPageRect(1);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    EXPECT_LE(w, client.right - 16 + 1);
    EXPECT_LE(h, client.bottom - 16 + 1);
    EXPECT_TRUE(std::abs(w - (client.right - 16)) <= 1 || std::abs(h - (client.bottom - 16)) <= 1)
        << "fit page touches one pair of gaps: " << w << " x " << h;
  }
}

// The focus makes the page window's view current; it repaints the page only
// when that changes what is current, not when it already was.
TEST(PageWindow, FocusRepaintsThePageOnlyWhenItMakesTheViewCurrent) {
  std::string path = File("focus.pdf", view_test::Pages(1, Size(612, 792)));
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path, 400, 300));
  f.ShowFirstPage();
  CReader_DocView* view = f.Window().GetDocView();
  ASSERT_TRUE(view);
  for (const bool current : {false, true}) {
    SetFocus(nullptr);
    f.Document()->SetCurrentView(current ? view : nullptr);
    f.Settle();
    RECT pending{};
    ASSERT_FALSE(GetUpdateRect(f.Hwnd(), &pending, FALSE));
    SetFocus(f.Hwnd());
    EXPECT_EQ(f.Document()->GetCurrentView(), view);
    EXPECT_EQ(GetUpdateRect(f.Hwnd(), &pending, FALSE) != FALSE, !current) << current;
  }
}

// A click on the page makes its view current too, with the same repaint only
// when that changes what is current: on a page of many comments each click
// drew all of them again.
TEST(PageWindow, AClickRepaintsThePageOnlyWhenItMakesTheViewCurrent) {
  std::string path = File("click.pdf", view_test::Pages(1, Size(612, 792)));
  PageWindowFixture f;
  ASSERT_TRUE(f.Open(path, 400, 300));
  f.ShowFirstPage();
  CReader_DocView* view = f.Window().GetDocView();
  ASSERT_TRUE(view);
  const KL_RECT page = f.Window().GetPageSlot(0)->GetPageRect(1);
  const POINT on_page{(page.left + page.right) / 2, (page.top + page.bottom) / 2};
  for (const bool current : {false, true}) {
    SetFocus(f.Hwnd());
    f.Document()->SetCurrentView(current ? view : nullptr);
    f.Settle();
    RECT pending{};
    ASSERT_FALSE(GetUpdateRect(f.Hwnd(), &pending, FALSE));
    SendMessageW(f.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(on_page.x, on_page.y));
    EXPECT_EQ(f.Document()->GetCurrentView(), view);
    EXPECT_EQ(GetUpdateRect(f.Hwnd(), &pending, FALSE) != FALSE, !current) << current;
    SendMessageW(f.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(on_page.x, on_page.y));
    f.Settle();
  }
}

}  // namespace
}  // namespace page_window_test
