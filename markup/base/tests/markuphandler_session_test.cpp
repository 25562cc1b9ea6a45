// The markup handler base in a UI session: the hover timer on the
// system handle's timers and the session's virtual clock, the selection
// frame and the XOR tracking rectangle read back from a real window's
// pixels.
#include <string>

#include "annot/modules/creader_systemhandle.h"
#include "gtest/gtest.h"
#include "markup/base/creader_markuphandler.h"
#include "markup/base/tests/markup_test_handler.h"
#include "markup/base/tests/markup_test_support.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace markuphandler_session_test {
namespace {

using markup_test::BaseTestHandler;
using markup_test::FakeCommentsModule;
using markup_test::Joined;
using markup_test::Log;
using markup_test::MarkupSetup;
using markup_test::TestMarkupAnnot;

// How many times the log holds `line`.
int Count(const std::string& line) {
  int n = 0;
  for (const std::string& each : Log()) n += each == line;
  return n;
}

TEST(MarkupHandlerSession, HoverTimerRunsOnTheVirtualClock) {
  plat::test::UiSession ui;
  HWND window = ui.CreateTopLevel(u"Page", DefWindowProcW, RECT{0, 0, 800, 800});
  MarkupSetup setup("markup.pdf", true);
  BaseTestHandler handler(&setup.app, "Square");
  CReader_SystemHandle timers(&setup.app);
  handler.timer_host = &timers;
  TestMarkupAnnot* annot = setup.Annot("sq2");
  ASSERT_TRUE(annot);

  handler.OnMouseEnter(setup.page_view, annot);
  handler.OnMouseMove(setup.page_view, annot, 0, POINT{310, 520});
  Log().clear();
  ui.Advance(799);
  EXPECT_EQ(Count("comments:show tooltip"), 0);
  ui.Advance(1);
  EXPECT_EQ(Count("comments:show tooltip"), 1);

  // A move to the same point keeps the running timer: 400 + 400 ms after
  // the first move it ticks again.
  Log().clear();
  ui.Advance(400);
  handler.OnMouseMove(setup.page_view, annot, 0, POINT{310, 520});
  EXPECT_EQ(Joined("comments:"), "");
  ui.Advance(400);
  EXPECT_EQ(Count("comments:show tooltip"), 1);

  // A move elsewhere restarts it from that moment.
  Log().clear();
  ui.Advance(300);
  handler.OnMouseMove(setup.page_view, annot, 0, POINT{312, 520});
  EXPECT_EQ(Joined("comments:"), "hide tooltip");
  ui.Advance(799);
  EXPECT_EQ(Count("comments:show tooltip"), 0);
  ui.Advance(1);
  EXPECT_EQ(Count("comments:show tooltip"), 1);

  // With the left button held down a move stops the timer for good.
  RECT frame{};
  GetWindowRect(window, &frame);
  const POINT inside{frame.left + 50, frame.top + 50};
  ui.InjectPointer(inside, 0);
  ui.InjectPointer(inside, MK_LBUTTON);
  ui.RunUntilIdle();
  ASSERT_LT(GetKeyState(VK_LBUTTON), 0);
  Log().clear();
  handler.OnMouseMove(setup.page_view, annot, MK_LBUTTON, POINT{330, 520});
  ui.Advance(5000);
  EXPECT_EQ(Count("comments:show tooltip"), 0);
  EXPECT_EQ(Count("comments:hide tooltip"), 1);
  ui.InjectPointer(inside, 0);
  ui.RunUntilIdle();

  // Leaving ends the hover state and its timer.
  handler.OnMouseMove(setup.page_view, annot, 0, POINT{340, 520});
  handler.OnMouseExit(setup.page_view, annot);
  Log().clear();
  ui.Advance(5000);
  EXPECT_EQ(Joined("comments:"), "");
  EXPECT_EQ(FakeCommentsModule::current->hovered, nullptr);
  DestroyWindow(window);
}

uint32_t Rgb(const plat::Image& image, int x, int y) { return image.At(x, y) & 0xFFFFFF; }

TEST(MarkupHandlerSession, SelectionFrameOnTheWindowOfRect) {
  plat::test::UiSession ui;
  HWND window = ui.CreateTopLevel(u"Page", DefWindowProcW, RECT{0, 0, 800, 800});
  MarkupSetup setup("markup.pdf");
  setup.square.accept_focus = 1;
  BaseTestHandler handler(&setup.app, "Square");
  TestMarkupAnnot* annot = setup.Annot("sq2");  // window [300 512 400 592]
  ASSERT_TRUE(annot);
  annot->SetSelected(1);
  struct Row {
    const char* what;
    bool focus;
    uint32_t frame;
  };
  const Row rows[] = {{"selected", false, 0x000000}, {"focus", true, 0xFF0000}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.focus) {
      ASSERT_EQ(setup.document->SetFocusAnnot(annot), 1);
    }
    HDC dc = GetDC(window);
    PatBlt(dc, 0, 0, 800, 800, WHITENESS);
    handler.OnDraw(setup.page_view, dc, annot, nullptr, CKL_Matrix(), KL_RECT{}, 0);
    ReleaseDC(window, dc);
    const plat::Image image = ui.Capture(window);
    ASSERT_GT(image.width, 400);
    for (const POINT p : {POINT{300, 550}, POINT{399, 550}, POINT{350, 512}, POINT{350, 591}})
      EXPECT_EQ(Rgb(image, p.x, p.y), row.frame) << p.x << "," << p.y;
    for (const POINT p : {POINT{301, 550}, POINT{299, 550}, POINT{350, 513}, POINT{350, 592}})
      EXPECT_EQ(Rgb(image, p.x, p.y), 0xFFFFFFu) << p.x << "," << p.y;
  }
  DestroyWindow(window);
}

// The pixels of the image that differ from `base`, as a count.
int Differing(const plat::Image& image, const plat::Image& base) {
  int n = 0;
  for (size_t i = 0; i < image.pixels.size() && i < base.pixels.size(); ++i)
    n += (image.pixels[i] & 0xFFFFFF) != (base.pixels[i] & 0xFFFFFF);
  return n;
}

TEST(MarkupHandlerSession, TrackingRectangleIsDrawnAndErasedByXor) {
  plat::test::UiSession ui;
  HWND window = ui.CreateTopLevel(u"Page", DefWindowProcW, RECT{0, 0, 400, 300});
  MarkupSetup setup("markup.pdf");
  setup.first->window.hwnd = window;
  BaseTestHandler handler(&setup.app, "Square");
  HDC dc = GetDC(window);
  PatBlt(dc, 0, 0, 400, 300, WHITENESS);
  // Something that is not white under the frame, so the inversion shows.
  const RECT band{0, 100, 400, 140};
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200));
  FillRect(dc, &band, blue);
  DeleteObject(blue);
  ReleaseDC(window, dc);
  const plat::Image before = ui.Capture(window);

  const KL_RECT first{50, 60, 150, 160};
  handler.DrawTrackingRect(setup.page_view, nullptr, first);
  const plat::Image drawn = ui.Capture(window);
  const int changed = Differing(drawn, before);
  EXPECT_GT(changed, 0);
  // Only the 1-pixel border changes: at most its length.
  EXPECT_LE(changed, 2 * (100 + 100));
  EXPECT_EQ(Rgb(drawn, 100, 110), Rgb(before, 100, 110));  // inside untouched

  // Drawn again on the same place it is gone.
  handler.DrawTrackingRect(setup.page_view, nullptr, first);
  EXPECT_EQ(Differing(ui.Capture(window), before), 0);

  // Moving: the previous rectangle is erased, the new one drawn.
  const KL_RECT second{200, 80, 300, 200};
  handler.DrawTrackingRect(setup.page_view, nullptr, first);
  handler.DrawTrackingRect(setup.page_view, &first, second);
  const plat::Image moved = ui.Capture(window);
  EXPECT_GT(Differing(moved, before), 0);
  handler.DrawTrackingRect(setup.page_view, nullptr, second);
  EXPECT_EQ(Differing(ui.Capture(window), before), 0);

  // A page view without a window draws nothing and does not fail.
  setup.first->window.hwnd = nullptr;
  handler.DrawTrackingRect(setup.page_view, nullptr, first);
  EXPECT_EQ(Differing(ui.Capture(window), before), 0);
  DestroyWindow(window);
}

}  // namespace
}  // namespace markuphandler_session_test
