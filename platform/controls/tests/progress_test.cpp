// Progress bar: the answers of the range, position and step messages, the
// wrap of PBM_STEPIT, the marquee on the clock and the plain look.
#include <algorithm>

#include "platform/controls/image_list.h"
#include "platform/controls/tests/controls_fixture.h"

namespace controls_test {
namespace {

class ProgressTest : public ControlsTest {
 protected:
  HWND MakeBar(DWORD style = 0, RECT r = {10, 10, 210, 30}) {
    return Make(u"msctls_progress32", u"", style, 1008, r);
  }
  LRESULT Send(HWND bar, UINT m, WPARAM w = 0, LPARAM l = 0) { return SendMessageW(bar, m, w, l); }
};

TEST_F(ProgressTest, RangePositionAndStepAnswers) {
  HWND bar = MakeBar();
  struct Case {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT answer;
    int pos_after;
  };
  const Case cases[] = {
      {"default range answered as the previous one", PBM_SETRANGE, 0, MAKELPARAM(0, 10),
       MAKELONG(0, 100), 0},
      {"position answers the previous", PBM_SETPOS, 4, 0, 0, 4},
      {"above the range clamps", PBM_SETPOS, 50, 0, 4, 10},
      {"below the range clamps", PBM_SETPOS, static_cast<WPARAM>(-3), 0, 10, 0},
      {"delta answers the previous", PBM_DELTAPOS, 3, 0, 0, 3},
      {"default step is 10", PBM_SETSTEP, 4, 0, 10, 3},
      {"step it", PBM_STEPIT, 0, 0, 3, 7},
      {"past the maximum starts from the minimum", PBM_STEPIT, 0, 0, 7, 0},
      {"32-bit range answers the previous words", PBM_SETRANGE32, 100, 70000, MAKELONG(0, 10), 100},
      {"position in a 32-bit range", PBM_SETPOS, 65000, 0, 100, 65000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(static_cast<DWORD>(Send(bar, c.message, c.wParam, c.lParam)),
              static_cast<DWORD>(c.answer));
    EXPECT_EQ(Send(bar, PBM_GETPOS), c.pos_after);
  }
  PBRANGE range{};
  EXPECT_EQ(Send(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 100);
  EXPECT_EQ(Send(bar, PBM_GETRANGE, FALSE, 0), 70000);
  EXPECT_EQ(range.iLow, 100);
  EXPECT_EQ(range.iHigh, 70000);
  EXPECT_EQ(static_cast<COLORREF>(Send(bar, PBM_SETBARCOLOR, 0, RGB(1, 2, 3))), CLR_DEFAULT);
  EXPECT_EQ(static_cast<COLORREF>(Send(bar, PBM_SETBARCOLOR, 0, CLR_DEFAULT)), RGB(1, 2, 3));
}

TEST_F(ProgressTest, DonePartDrawnInHighlightOverFaceInsideSunkenFrame) {
  HWND bar = MakeBar(PBS_SMOOTH);
  Send(bar, PBM_SETPOS, 50);
  ui.RunUntilIdle();
  EXPECT_EQ(ui.Pixel(bar, {0, 0}), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(ui.Pixel(bar, {199, 19}), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(ui.Pixel(bar, {1, 10}), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(ui.Pixel(bar, {98, 10}), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(ui.Pixel(bar, {101, 10}), GetSysColor(COLOR_BTNFACE));
  // A vertical bar grows from the bottom.
  HWND tall = MakeBar(PBS_SMOOTH | PBS_VERTICAL, {230, 10, 250, 110});
  Send(tall, PBM_SETPOS, 50);
  ui.RunUntilIdle();
  EXPECT_EQ(ui.Pixel(tall, {10, 97}), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(ui.Pixel(tall, {10, 10}), GetSysColor(COLOR_BTNFACE));
}

TEST_F(ProgressTest, MarqueeMovesOnTheClockAndStops) {
  HWND bar = MakeBar(PBS_MARQUEE | PBS_SMOOTH);
  EXPECT_TRUE(Send(bar, PBM_SETMARQUEE, TRUE, 50));
  ui.RunUntilIdle();
  const plat::Image before = ui.Capture(bar);
  ui.Advance(49);
  EXPECT_EQ(ui.Capture(bar).pixels, before.pixels);
  ui.Advance(1);
  EXPECT_NE(ui.Capture(bar).pixels, before.pixels);
  Send(bar, PBM_SETMARQUEE, FALSE, 0);
  ui.RunUntilIdle();
  const plat::Image stopped = ui.Capture(bar);
  ui.Advance(500);
  EXPECT_EQ(ui.Capture(bar).pixels, stopped.pixels);
}

TEST_F(ProgressTest, PlainLookBlocksAndSmooth) {
  HWND blocks = MakeBar(0, {10, 10, 160, 28});
  HWND smooth = MakeBar(PBS_SMOOTH, {10, 40, 160, 58});
  HWND vertical = MakeBar(PBS_VERTICAL, {180, 10, 198, 110});
  for (HWND bar : {blocks, smooth, vertical}) Send(bar, PBM_SETPOS, 45);
  Send(smooth, PBM_SETBARCOLOR, 0, RGB(0, 160, 0));
  Send(smooth, PBM_SETBKCOLOR, 0, RGB(255, 255, 224));
  ui.RunUntilIdle();
  ui.ExpectImageNear(ui.Capture(Parent()), DataPath("progress_plain.png"), 0);
}

TEST_F(ProgressTest, SetRedrawFalseHoldsThePixelsUntilTrue) {
  HWND bar = MakeBar(PBS_SMOOTH);
  ui.RunUntilIdle();
  SendMessageW(bar, WM_SETREDRAW, FALSE, 0);
  Send(bar, PBM_SETPOS, 50);
  ui.RunUntilIdle();
  EXPECT_EQ(ui.Pixel(bar, {20, 10}), GetSysColor(COLOR_BTNFACE));
  SendMessageW(bar, WM_SETREDRAW, TRUE, 0);
  ui.RunUntilIdle();
  EXPECT_EQ(ui.Pixel(bar, {20, 10}), GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(ProgressTest, TracesNameEachClassesOwnMessages) {
  // 0x0402 is PBM_SETPOS to a progress bar and TBM_GETRANGEMAX to a trackbar.
  struct Case {
    const char16_t* cls;
    UINT message;
    const char* name;
  };
  const Case cases[] = {
      {u"msctls_progress32", 0x0402, "PBM_SETPOS"},
      {u"msctls_trackbar32", 0x0402, "TBM_GETRANGEMAX"},
      {u"msctls_updown32", UDM_SETPOS32, "UDM_SETPOS32"},
      {u"SysTabControl32", TCM_GETITEMCOUNT, "TCM_GETITEMCOUNT"},
  };
  for (const Case& c : cases) {
    HWND w = Make(c.cls, u"", 0, 3, {10, 10, 110, 40});
    ui.ClearTrace();
    SendMessageW(w, c.message, 0, 0);
    const std::vector<std::string> names = ui.TraceNames(w);
    EXPECT_NE(std::find(names.begin(), names.end(), c.name), names.end())
        << c.name << " in " << ::testing::PrintToString(names);
    DestroyWindow(w);
  }
}

}  // namespace
}  // namespace controls_test
