// Up-down: what a press and a hold tell the parent (UDN_DELTAPOS with the
// acceleration on the clock, then the scroll codes), forbidding answers,
// wrapping, the default range, the buddy's text, keys and placement.
#include <string>

#include "platform/controls/dialog_template_writer.h"
#include "platform/controls/tests/controls_fixture.h"
#include "platform/system/win_time.h"

namespace controls_test {
namespace updown_test {
namespace {

struct SpinLog {
  std::vector<std::string> heard;
  std::vector<int> deltas;
  std::vector<DWORD> delta_times;  // ms since the press
  DWORD start = 0;
  bool forbid = false;
  bool handler_wraps = false;  // wraps 0..12 itself, as a dialog may
  int border_width = -1;       // what a 0..12 handler computes and allows
};
SpinLog& S() {
  static SpinLog l;
  return l;
}

LRESULT SpinParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMUPDOWN*>(lParam);
      if (nm->hdr.code != UDN_DELTAPOS) return 0;
      S().heard.push_back("DELTAPOS " + std::to_string(nm->iPos) + " " +
                          std::to_string(nm->iDelta));
      S().deltas.push_back(nm->iDelta);
      S().delta_times.push_back(GetTickCount() - S().start);
      if (S().border_width >= 0) {
        const int next = nm->iPos + nm->iDelta;
        S().border_width = next > 12 ? 0 : next < 0 ? 12 : next;
        return 0;
      }
      if (S().handler_wraps) {
        const int next = nm->iPos + nm->iDelta;
        if (next > 12 || next < 0) {
          SendMessageW(nm->hdr.hwndFrom, UDM_SETPOS32, 0, next > 12 ? 0 : 12);
          return TRUE;
        }
      }
      return S().forbid;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
      S().heard.push_back(std::string(message == WM_VSCROLL ? "V " : "H ") +
                          ScrollCodeName(LOWORD(wParam)) + " " +
                          std::to_string(static_cast<short>(HIWORD(wParam))));
      return 0;
  }
  return ParentProc(hwnd, message, wParam, lParam);
}

INT_PTR SpinDialogProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY || message == WM_VSCROLL) {
    SpinParentProc(dlg, message, wParam, lParam);
    return TRUE;
  }
  return message == WM_INITDIALOG;
}

class UpDownTest : public ControlsTest {
 protected:
  UpDownTest() { S() = SpinLog{}; }
  ~UpDownTest() override {
    if (owner_ && IsWindow(owner_)) DestroyWindow(owner_);
  }
  HWND MakeSpin(DWORD style, RECT r = {100, 10, 116, 40}) {
    if (!owner_) owner_ = ui.CreateTopLevel(u"Spins", SpinParentProc, RECT{100, 100, 400, 300});
    return Make(u"msctls_updown32", u"", style, 22543, r, owner_);
  }
  // Presses the up (true) or down arrow and releases it.
  void Press(HWND spin, bool up) {
    RECT rc;
    GetClientRect(spin, &rc);
    ui.Click(spin, {rc.right / 2, up ? 2 : rc.bottom - 3});
  }
  HWND owner_ = nullptr;
};

TEST_F(UpDownTest, DefaultRangeMakesTheUpArrowANegativeChange) {
  HWND spin = MakeSpin(0);
  EXPECT_EQ(static_cast<DWORD>(SendMessageW(spin, UDM_GETRANGE, 0, 0)), MAKELONG(0, 100));
  Press(spin, true);
  EXPECT_EQ(S().heard, (std::vector<std::string>{"DELTAPOS 0 -1", "V SB_THUMBPOSITION 0",
                                                 "V SB_ENDSCROLL 0"}));
  S().heard.clear();
  Press(spin, false);
  EXPECT_EQ(S().heard,
            (std::vector<std::string>{"DELTAPOS 0 1", "V SB_THUMBPOSITION 1", "V SB_ENDSCROLL 1"}));
}

TEST_F(UpDownTest, ForbiddingAnswerLeavesThePosition) {
  HWND spin = MakeSpin(0);
  SendMessageW(spin, UDM_SETRANGE32, 0, 10);
  S().forbid = true;
  Press(spin, true);
  EXPECT_EQ(S().heard, (std::vector<std::string>{"DELTAPOS 0 1", "V SB_ENDSCROLL 0"}));
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), 0);
}

TEST_F(UpDownTest, HoldRepeatsWithTheAccelerationStepsOnTheClock) {
  HWND spin = MakeSpin(0);
  SendMessageW(spin, UDM_SETRANGE32, 0, 10000);
  S().start = GetTickCount();
  const POINT up = Screen(spin, {8, 2});
  ui.InjectPointer(up, MK_LBUTTON);
  ui.RunUntilIdle();
  ui.Advance(6000);
  ui.InjectPointer(up, 0);
  ui.RunUntilIdle();
  ASSERT_FALSE(S().deltas.empty());
  for (size_t i = 0; i < S().deltas.size(); ++i) {
    const DWORD t = S().delta_times[i];
    const int expected = t < 2000 ? 1 : t < 5000 ? 5 : 20;
    EXPECT_EQ(S().deltas[i], expected) << "at " << t << " ms";
  }
  // The first step at the press, the repeats from the keyboard delay on.
  EXPECT_EQ(S().delta_times[0], 0u);
  EXPECT_EQ(S().delta_times[1], 500u);
  EXPECT_EQ(S().delta_times[2], 600u);
  EXPECT_EQ(S().deltas.back(), 20);
  EXPECT_EQ(S().heard.back(),
            "V SB_ENDSCROLL " + std::to_string(SendMessageW(spin, UDM_GETPOS32, 0, 0)));
  // Custom steps replace the defaults.
  UDACCEL accels[2] = {{0, 2}, {1, 7}};
  EXPECT_TRUE(SendMessageW(spin, UDM_SETACCEL, 2, reinterpret_cast<LPARAM>(accels)));
  UDACCEL back[4] = {};
  EXPECT_EQ(SendMessageW(spin, UDM_GETACCEL, 4, reinterpret_cast<LPARAM>(back)), 2);
  EXPECT_EQ(back[1].nInc, 7u);
  EXPECT_FALSE(SendMessageW(spin, UDM_SETACCEL, 0, reinterpret_cast<LPARAM>(accels)));
}

TEST_F(UpDownTest, WrapStyleSetAfterCreationWrapsAtBothEnds) {
  HWND spin = MakeSpin(0);
  SendMessageW(spin, UDM_SETRANGE, 0, MAKELPARAM(12, 0));
  SendMessageW(spin, UDM_SETPOS, 0, MAKELPARAM(12, 0));
  Press(spin, true);  // stops at the end without UDS_WRAP
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), 12);
  SetWindowLongW(spin, GWL_STYLE, GetWindowLongW(spin, GWL_STYLE) | UDS_WRAP);
  S().heard.clear();
  Press(spin, true);
  EXPECT_EQ(S().heard, (std::vector<std::string>{"DELTAPOS 12 1", "V SB_THUMBPOSITION 0",
                                                 "V SB_ENDSCROLL 0"}));
  Press(spin, false);
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), 12);
}

TEST_F(UpDownTest, HandlerMadeWrap) {
  HWND spin = MakeSpin(0);
  SendMessageW(spin, UDM_SETRANGE32, 0, 12);
  SendMessageW(spin, UDM_SETPOS32, 0, 12);
  S().handler_wraps = true;
  Press(spin, true);
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), 0);
  Press(spin, false);
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), 12);
  Press(spin, false);
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), 11);
}

TEST_F(UpDownTest, AutoBuddyInATemplateAlignsAndCarriesTheInteger) {
  plat::DialogTemplateWriter b(DS_SETFONT | WS_POPUP | WS_VISIBLE, 0, 0, 160, 80, u"Spin",
                               u"MS Shell Dlg", 8);
  b.Item(0x81, u"5", WS_BORDER | WS_TABSTOP, 100, 10, 10, 60, 14);
  b.Item(0, u"", UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS, 22543, 0, 0, 10,
         14, u"msctls_updown32");
  HWND dlg = CreateDialogIndirectParamW(nullptr, b.Get(), Parent(), SpinDialogProc, 0);
  ASSERT_TRUE(dlg);
  ui.RunUntilIdle();
  HWND edit = GetDlgItem(dlg, 100);
  HWND spin = GetDlgItem(dlg, 22543);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(spin, UDM_GETBUDDY, 0, 0)), edit);
  RECT e, s;
  GetWindowRect(edit, &e);
  GetWindowRect(spin, &s);
  RECT template_rect{10, 10, 70, 24};
  MapDialogRect(dlg, &template_rect);
  EXPECT_EQ(s.left, e.right);
  EXPECT_EQ(s.top, e.top);
  EXPECT_EQ(s.bottom, e.bottom);
  EXPECT_EQ(e.right - e.left + s.right - s.left, template_rect.right - template_rect.left);

  // The buddy's text is the position.
  SendMessageW(spin, UDM_SETRANGE32, 0, 5000);
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS, 0, 0), 5);
  SendMessageW(spin, UDM_SETPOS32, 0, 1234);
  WCHAR text[32] = {};
  GetWindowTextW(edit, text, 32);
  EXPECT_EQ(std::u16string(text), u"1,234");
  // Up in the buddy steps.
  SetFocus(edit);
  ui.Key(VK_UP);
  GetWindowTextW(edit, text, 32);
  EXPECT_EQ(std::u16string(text), u"1,235");
  SetWindowTextW(edit, u"12x");
  EXPECT_NE(HIWORD(SendMessageW(spin, UDM_GETPOS, 0, 0)), 0);
  BOOL error = FALSE;
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 1235);
  EXPECT_TRUE(error);
  SetWindowTextW(edit, u"2,000");
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 2000);
  EXPECT_FALSE(error);
  // Hexadecimal and no separators.
  EXPECT_EQ(SendMessageW(spin, UDM_SETBASE, 16, 0), 10);
  GetWindowTextW(edit, text, 32);
  EXPECT_EQ(std::u16string(text), u"0x07D0");
  EXPECT_EQ(SendMessageW(spin, UDM_SETBASE, 7, 0), 0);
  SendMessageW(spin, UDM_SETBASE, 10, 0);
  SetWindowLongW(spin, GWL_STYLE, GetWindowLongW(spin, GWL_STYLE) | UDS_NOTHOUSANDS);
  SendMessageW(spin, UDM_SETPOS32, 0, 4321);
  GetWindowTextW(edit, text, 32);
  EXPECT_EQ(std::u16string(text), u"4321");
  DestroyWindow(dlg);
}

TEST_F(UpDownTest, BuddyDestroyedFirstFailsSafely) {
  HWND spin = MakeSpin(UDS_SETBUDDYINT | UDS_ARROWKEYS);
  HWND edit = Make(u"Edit", u"3", WS_BORDER, 5, {10, 10, 90, 30}, owner_);
  EXPECT_EQ(SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0), 0);
  DestroyWindow(edit);
  EXPECT_EQ(SendMessageW(spin, UDM_GETBUDDY, 0, 0), 0);
  SendMessageW(spin, UDM_SETPOS32, 0, 7);
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), 7);
}

TEST_F(UpDownTest, PlainLook) {
  HWND v = MakeSpin(0, {10, 10, 26, 40});
  HWND h = MakeSpin(UDS_HORZ, {40, 10, 72, 26});
  (void)v;
  (void)h;
  ui.RunUntilIdle();
  ui.ExpectImageNear(ui.Capture(owner_), DataPath("updown_plain.png"), 0);
}

TEST_F(UpDownTest, AlignLeftTakesTheBuddysLeftEdge) {
  HWND spin = MakeSpin(UDS_ALIGNLEFT, {0, 0, 14, 10});
  HWND edit = Make(u"Edit", u"", WS_BORDER, 5, {40, 50, 140, 72}, owner_);
  SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
  RECT e, s;
  GetWindowRect(edit, &e);
  GetWindowRect(spin, &s);
  MapWindowPoints(nullptr, owner_, reinterpret_cast<POINT*>(&e), 2);
  MapWindowPoints(nullptr, owner_, reinterpret_cast<POINT*>(&s), 2);
  EXPECT_EQ(s.left, 40);
  EXPECT_EQ(s.right, 54);
  EXPECT_EQ(s.top, 50);
  EXPECT_EQ(s.bottom, 72);
  EXPECT_EQ(e.left, 54);
  EXPECT_EQ(e.right, 140);
}

TEST_F(UpDownTest, HotTrackDrawsTheHoveredArrowAndHeldArrowPushed) {
  HWND spin = MakeSpin(UDS_HOTTRACK, {10, 10, 26, 40});
  const plat::Image idle = ui.Capture(spin);
  ui.MoveTo(spin, {8, 4});
  const plat::Image hot = ui.Capture(spin);
  EXPECT_NE(hot.pixels, idle.pixels);
  ui.MoveTo(owner_, {200, 150});
  EXPECT_EQ(ui.Capture(spin).pixels, idle.pixels);
  // Held, the arrow shows pushed until the release.
  SendMessageW(spin, UDM_SETRANGE32, 0, 10);
  ui.InjectPointer(Screen(spin, {8, 25}), MK_LBUTTON);
  ui.RunUntilIdle();
  const plat::Image pushed = ui.Capture(spin);
  EXPECT_NE(pushed.pixels, idle.pixels);
  ui.InjectPointer(Screen(spin, {8, 25}), 0);
  ui.RunUntilIdle();
  ui.MoveTo(owner_, {200, 150});
  EXPECT_EQ(ui.Capture(spin).pixels, idle.pixels);
}

TEST_F(UpDownTest, ThicknessSpinnerWrapsAsItsHandlerComputes) {
  // A 0..12 spinner beside a two-character edit: position 1 at first, wrap
  // turned on once the dialog is set up; the handler computes the wrapped
  // value itself and lets the change proceed.
  HWND spin = MakeSpin(UDS_ARROWKEYS | UDS_SETBUDDYINT | UDS_ALIGNRIGHT);
  HWND edit = Make(u"Edit", u"", WS_BORDER, 22018, {10, 10, 60, 30}, owner_);
  SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
  SendMessageW(spin, UDM_SETRANGE, 0, MAKELPARAM(12, 0));
  SendMessageW(spin, UDM_SETPOS, 0, MAKELPARAM(1, 0));
  SetWindowLongW(spin, GWL_STYLE, GetWindowLongW(spin, GWL_STYLE) | UDS_WRAP);
  S().border_width = 1;
  struct Case {
    bool up;
    int repeat;
    int width;
  };
  const Case cases[] = {{false, 1, 0}, {false, 1, 12}, {true, 1, 0}, {true, 3, 3}};
  for (const Case& c : cases) {
    for (int i = 0; i < c.repeat; ++i) Press(spin, c.up);
    EXPECT_EQ(S().border_width, c.width);
    EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), c.width);
  }
  // The buddy's arrow keys step the same way.
  SetFocus(edit);
  ui.Key(VK_DOWN);
  ui.Key(VK_DOWN);
  ui.Key(VK_DOWN);
  ui.Key(VK_DOWN);
  EXPECT_EQ(S().border_width, 12);
  WCHAR text[8] = {};
  GetWindowTextW(edit, text, 8);
  EXPECT_EQ(std::u16string(text), u"12");
}

}  // namespace
}  // namespace updown_test
}  // namespace controls_test
