// The Marquee Zoom tool called as the page window calls it, on a page view
// over a fake page window whose window is a real window of the headless
// session (its DCs and pixels are the platform's).
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/view_test_fakes.h"
#include "app/objects/tools/creader_builtintools.h"
#include "app/objects/tools/reader_toolcursors.h"
#include "platform/testing/ui_session.h"

namespace marquee_zoom_test {

// Zoom steps double or halve; scrolls are logged.
class Window : public view_test::FakePageWindow {
 public:
  Window(CReader_Document* document, HWND hwnd) : FakePageWindow(document), hwnd_(hwnd) {}
  HWND GetWindowHandle() override { return hwnd_; }
  int32_t ZoomStep(int32_t in) override {
    Log(in ? "step in" : "step out");
    zoom = in ? zoom * 2 : zoom / 2;
    return 1;
  }
  POINT ScrollBy(int32_t dx, int32_t dy) override {
    Log("scroll " + std::to_string(dx) + " " + std::to_string(dy));
    return POINT{dx, dy};
  }

 private:
  HWND hwnd_;
};

struct Tree {
  Tree() {
    if (!setup.parser) return;
    window.doc_view = &setup.view;
    setup.host.window = &window;
    page_view = window.Place(0, 0, 0, 1.0, &setup.view);
    tool.Activate(0);
  }
  ~Tree() {
    setup.host.window = &setup.window;
    DestroyWindow(hwnd);
  }
  int32_t Click(POINT at) {
    tool.OnLButtonDown(page_view, 0, &at);
    return tool.OnLButtonUp(page_view, 0, &at);
  }
  void Drag(POINT from, POINT to) {
    tool.OnLButtonDown(page_view, 0, &from);
    tool.OnMouseMove(page_view, 0, &to);
    tool.OnLButtonUp(page_view, 0, &to);
  }

  plat::test::UiSession ui;
  HWND hwnd = ui.CreateTopLevel(u"Pages", DefWindowProcW, {0, 0, 808, 627});
  view_test::ViewSetup setup;
  Window window{&setup.document, hwnd};
  CReader_PageView* page_view = nullptr;
  CReader_MarqueeZoomTool tool;
};

using Log = std::vector<std::string>;

TEST(MarqueeZoom, ClicksStepAndBringThePagePointBackToTheMiddle) {
  Tree t;
  ASSERT_TRUE(t.setup.parser);
  // The fake keeps the page where it was, so the point comes back to where
  // it was clicked: (100, 100) moves by its distance from (400, 300).
  EXPECT_EQ(t.Click({100, 100}), 1);
  EXPECT_EQ(t.window.log, (Log{"step in", "scroll -300 -200"}));
  EXPECT_EQ(t.tool.GetCursorId(), 134);

  t.window.log.clear();
  EXPECT_EQ(t.tool.OnKeyDown(VK_CONTROL, 0), 1);
  EXPECT_EQ(t.tool.GetCursorId(), 135);
  EXPECT_EQ(t.Click({500, 350}), 1);
  EXPECT_EQ(t.window.log, (Log{"step out", "scroll 100 50"}));
  EXPECT_EQ(t.tool.OnKeyUp(VK_CONTROL, 0), 1);
  EXPECT_EQ(t.tool.GetCursorId(), 134);
  EXPECT_EQ(t.tool.OnKeyDown('A', 0), 0);
}

TEST(MarqueeZoom, AtTheMaximumAZoomInClickDoesNothing) {
  Tree t;
  ASSERT_TRUE(t.setup.parser);
  t.window.zoom = 64.0;
  POINT at{100, 100};
  t.tool.OnMouseMove(t.page_view, 0, &at);
  EXPECT_EQ(t.tool.GetCursorId(), 136);
  EXPECT_EQ(t.Click(at), 1);
  EXPECT_TRUE(t.window.log.empty());
  EXPECT_EQ(t.tool.GetCursorId(), 136);
  // Ctrl: zooming out is possible again.
  t.tool.OnKeyDown(VK_CONTROL, 0);
  EXPECT_EQ(t.tool.GetCursorId(), 135);
  t.tool.OnKeyUp(VK_CONTROL, 0);
  EXPECT_EQ(t.tool.GetCursorId(), 136);
}

TEST(MarqueeZoom, ShowsItsCursorsOnScreen) {
  Tree t;
  ASSERT_TRUE(t.setup.parser);
  POINT at{100, 100};
  t.tool.OnMouseMove(t.page_view, 0, &at);
  EXPECT_EQ(GetCursor(), Reader_LoadToolCursor(134));
  t.tool.OnKeyDown(VK_CONTROL, 0);
  EXPECT_EQ(GetCursor(), Reader_LoadToolCursor(135));
  t.tool.OnKeyUp(VK_CONTROL, 0);
  t.window.zoom = 64.0;
  t.tool.OnMouseMove(t.page_view, 0, &at);
  EXPECT_EQ(GetCursor(), Reader_LoadToolCursor(136));
}

TEST(MarqueeZoom, DragsZoomToTheRectangleWithinTheLimits) {
  const struct {
    const char* what;
    double zoom;
    bool out;
    POINT from, to;
    Log log;
  } cases[] = {
      // Client 800 x 600: a quarter of it doubles the zoom, its centre
      // (200, 150) goes to the middle.
      {"quarter", 1.0, false, {0, 0}, {400, 300}, {"zoom 1 2", "scroll -200 -150"}},
      {"quarter, drawn backwards",
       1.0,
       false,
       {400, 300},
       {0, 0},
       {"zoom 1 2", "scroll -200 -150"}},
      {"narrow: capped at 64",
       2.0,
       false,
       {100, 100},
       {110, 110},
       {"zoom 1 64", "scroll -295 -195"}},
      {"zoom out: divided", 2.0, true, {0, 0}, {400, 300}, {"zoom 1 1", "scroll -200 -150"}},
      {"zoom out: raised to the minimum",
       0.1,
       true,
       {0, 0},
       {400, 300},
       {"zoom 1 0.0833", "scroll -200 -150"}},
      {"moved 9 pixels: a click",
       1.0,
       false,
       {100, 100},
       {109, 109},
       {"step in", "scroll -291 -191"}},
      {"zero width", 1.0, false, {100, 100}, {100, 300}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Tree t;
    ASSERT_TRUE(t.setup.parser);
    t.window.zoom = c.zoom;
    if (c.out) t.tool.OnKeyDown(VK_CONTROL, 0);
    t.Drag(c.from, c.to);
    EXPECT_EQ(t.window.log, c.log);
    EXPECT_EQ(t.tool.IsCapturing(), 0);
  }
}

TEST(MarqueeZoom, TheBandUsesTheLastDrawnCorner) {
  Tree t;
  ASSERT_TRUE(t.setup.parser);
  POINT from{0, 0}, corner{400, 300}, up{10, 10};
  t.tool.OnLButtonDown(t.page_view, 0, &from);
  t.tool.OnMouseMove(t.page_view, 0, &corner);
  EXPECT_EQ(t.tool.IsCapturing(), 1);
  t.tool.OnLButtonUp(t.page_view, 0, &up);  // within 10 pixels, but a drag
  EXPECT_EQ(t.window.log, (Log{"zoom 1 2", "scroll -200 -150"}));
}

TEST(MarqueeZoom, TheRubberBandIsDrawnInXorAndErased) {
  Tree t;
  ASSERT_TRUE(t.setup.parser);
  InvalidateRect(t.hwnd, nullptr, TRUE);
  UpdateWindow(t.hwnd);
  const plat::Image before = t.ui.Capture(t.hwnd);
  ASSERT_GT(before.width, 300);
  // The top edge of a band from (50, 50): pixels along y = 50 that differ.
  auto changed_on_row = [&](const plat::Image& now, int y, int x0, int x1) {
    int changed = 0;
    for (int x = x0; x < x1; ++x) changed += now.At(x, y) != before.At(x, y);
    return changed;
  };
  POINT from{50, 50}, first{300, 200}, second{150, 250};
  t.tool.OnLButtonDown(t.page_view, 0, &from);
  t.tool.OnMouseMove(t.page_view, 0, &first);
  const plat::Image mid = t.ui.Capture(t.hwnd);
  // Dotted: the edge alternates between the pen's dots and its gaps (the
  // opaque background colour, also XORed).
  EXPECT_GT(changed_on_row(mid, 50, 51, 300), 50);
  std::set<uint32_t> edge;
  for (int x = 51; x < 300; ++x) edge.insert(mid.At(x, 50));
  EXPECT_GE(edge.size(), 2u);
  EXPECT_GT(changed_on_row(mid, 200, 51, 300), 50);  // the bottom edge
  // The band moves: the old bottom edge is gone, the new one is there.
  t.tool.OnMouseMove(t.page_view, 0, &second);
  const plat::Image moved = t.ui.Capture(t.hwnd);
  EXPECT_EQ(changed_on_row(moved, 200, 160, 300), 0);
  EXPECT_GT(changed_on_row(moved, 250, 51, 150), 20);
  // Drawing over the same corner twice leaves the pixels as they were.
  t.tool.OnMouseMove(t.page_view, 0, &from);
  const plat::Image back = t.ui.Capture(t.hwnd);
  EXPECT_EQ(back.pixels, before.pixels);
}

}  // namespace marquee_zoom_test
