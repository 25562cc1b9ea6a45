// Scroll bars under the virtual clock: arrow repeats, page clicks, thumb
// drags, disabled arrows, SB_CTL routing, the window bars and a view that
// drives its parent's bar controls.
#include "platform/controls/tests/controls_fixture.h"

namespace controls_test {
namespace {

using Names = std::vector<std::string>;

// A vertical control at (10, 10), 16 x 200: arrows of 16, a track of 168;
// range 0-99 with a page of 10 gives a 16-pixel thumb and positions up to 90.
class ScrollBarTest : public ControlsTest {
 protected:
  HWND MakeBar(DWORD style = SBS_VERT) {
    HWND bar = Make(u"ScrollBar", u"", style, 20, {10, 10, 26, 210});
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
    ui.RunUntilIdle();
    return bar;
  }
  void Press(HWND hwnd, POINT client) {
    ui.InjectPointer(Screen(hwnd, client), 0);
    ui.InjectPointer(Screen(hwnd, client), MK_LBUTTON);
    ui.RunUntilIdle();
  }
  void Release(HWND hwnd, POINT client) {
    ui.InjectPointer(Screen(hwnd, client), 0);
    ui.RunUntilIdle();
  }
  void MoveHeld(HWND hwnd, POINT client) {
    ui.InjectPointer(Screen(hwnd, client), MK_LBUTTON);
    ui.RunUntilIdle();
  }
};

TEST_F(ScrollBarTest, ArrowHoldRepeatsAfterTheKeyboardDelayThenEvery50Ms) {
  HWND bar = MakeBar();
  Log().apply_scroll = true;
  Press(bar, {8, 195});
  EXPECT_EQ(Lines(), (Names{"WM_VSCROLL SB_LINEDOWN 0 ctl"}));
  ui.Advance(499);
  EXPECT_EQ(Lines().size(), 1u);
  ui.Advance(1);
  EXPECT_EQ(Lines().size(), 2u);
  ui.Advance(49);
  EXPECT_EQ(Lines().size(), 2u);
  ui.Advance(1);
  EXPECT_EQ(Lines().size(), 3u);
  ui.Advance(100);
  EXPECT_EQ(Lines().size(), 5u);
  // Off the arrow the repeats pause; back on they go on.
  MoveHeld(bar, {8, 100});
  ui.Advance(200);
  EXPECT_EQ(Lines().size(), 5u);
  MoveHeld(bar, {8, 195});
  ui.Advance(50);
  EXPECT_EQ(Lines().size(), 6u);
  Release(bar, {8, 195});
  EXPECT_EQ(Lines().back(), "WM_VSCROLL SB_ENDSCROLL 0 ctl");
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 6);
  EXPECT_EQ(GetCapture(), nullptr);
  ui.Advance(1000);
  EXPECT_EQ(Lines().size(), 7u);
}

TEST_F(ScrollBarTest, PageClicksStopWhenTheThumbReachesThePointer) {
  HWND bar = MakeBar();
  Log().apply_scroll = true;
  Press(bar, {8, 100});
  ui.Advance(2000);
  Release(bar, {8, 100});
  EXPECT_EQ(Lines(), (Names{"WM_VSCROLL SB_PAGEDOWN 0 ctl", "WM_VSCROLL SB_PAGEDOWN 0 ctl",
                            "WM_VSCROLL SB_PAGEDOWN 0 ctl", "WM_VSCROLL SB_PAGEDOWN 0 ctl",
                            "WM_VSCROLL SB_PAGEDOWN 0 ctl", "WM_VSCROLL SB_ENDSCROLL 0 ctl"}));
  SCROLLBARINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetScrollBarInfo(bar, OBJID_CLIENT, &info));
  EXPECT_LE(info.xyThumbTop, 100);
  EXPECT_GT(info.xyThumbBottom, 100);
}

TEST_F(ScrollBarTest, ThumbDragTracksThePointerAndEndsWithThePosition) {
  HWND bar = MakeBar();
  Press(bar, {8, 20});  // 4 pixels into the thumb
  EXPECT_TRUE(Lines().empty());
  // The thumb's leading edge at y - 4; the free track is 152 pixels for
  // positions 0-90 (99 - 10 + 1).
  // Past the end the thumb stays at the last position: nothing new to say.
  const int ys[] = {50, 92, 120, 171, 172, 205, 30};
  int last = 0;
  for (int y : ys) {
    Clear();
    MoveHeld(bar, {8, y});
    const int t = std::clamp(y - 4 - 16, 0, 152);
    const int expected = (90 * t * 2 + 152) / 304;
    const Names said = expected == last
                           ? Names{}
                           : Names{"WM_VSCROLL SB_THUMBTRACK " + std::to_string(expected) + " ctl"};
    ASSERT_EQ(Lines(), said) << y;
    last = expected;
    SCROLLINFO si{sizeof si, SIF_POS | SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(bar, SB_CTL, &si);
    EXPECT_EQ(si.nTrackPos, expected);
    EXPECT_EQ(si.nPos, 0);  // the receiver moves the position, not the bar
  }
  // Far off the bar the thumb snaps back; near again it follows.
  Clear();
  MoveHeld(bar, {120, 100});
  EXPECT_EQ(Lines(), (Names{"WM_VSCROLL SB_THUMBTRACK 0 ctl"}));
  MoveHeld(bar, {8, 92});
  Clear();
  Release(bar, {8, 92});
  EXPECT_EQ(Lines(),
            (Names{"WM_VSCROLL SB_THUMBPOSITION 43 ctl", "WM_VSCROLL SB_ENDSCROLL 0 ctl"}));
}

TEST_F(ScrollBarTest, EnableArrowsGreysAndDisablesEachArrow) {
  HWND bar = MakeBar();
  const plat::Image enabled = ui.Capture(bar);
  SendMessageW(bar, SBM_ENABLE_ARROWS, ESB_DISABLE_UP, 0);
  ui.RunUntilIdle();
  const plat::Image up_off = ui.Capture(bar);
  Press(bar, {8, 5});
  Release(bar, {8, 5});
  EXPECT_TRUE(Lines().empty());
  Press(bar, {8, 195});
  Release(bar, {8, 195});
  EXPECT_EQ(Lines().front(), "WM_VSCROLL SB_LINEDOWN 0 ctl");
  // Only the top arrow's pixels changed.
  bool top_changed = false, rest_changed = false;
  for (int y = 0; y < enabled.height; ++y) {
    for (int x = 0; x < enabled.width; ++x) {
      if (enabled.At(x, y) != up_off.At(x, y)) (y < 16 ? top_changed : rest_changed) = true;
    }
  }
  EXPECT_TRUE(top_changed);
  EXPECT_FALSE(rest_changed);
  EXPECT_FALSE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_UP));  // already so
  EXPECT_TRUE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_BOTH));
  SCROLLBARINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetScrollBarInfo(bar, OBJID_CLIENT, &info));
  EXPECT_TRUE(info.rgstate[1] & STATE_SYSTEM_UNAVAILABLE);
  EXPECT_TRUE(info.rgstate[5] & STATE_SYSTEM_UNAVAILABLE);
  EXPECT_FALSE(info.rgstate[3] & STATE_SYSTEM_INVISIBLE);
  Clear();
  Press(bar, {8, 195});
  Release(bar, {8, 195});
  EXPECT_TRUE(Lines().empty());
}

TEST_F(ScrollBarTest, ScrollCallsReachTheControlAsMessages) {
  HWND bar = MakeBar();
  ui.ClearTrace();
  SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 30, 0};
  EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &si, TRUE), 30);
  SCROLLINFO got{sizeof got, SIF_ALL, 0, 0, 0, 0, 0};
  EXPECT_TRUE(GetScrollInfo(bar, SB_CTL, &got));
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, 95, FALSE), 30);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 90);  // clamped to the last page
  EXPECT_TRUE(SetScrollRange(bar, SB_CTL, 5, 50, FALSE));
  int lo = 0, hi = 0;
  EXPECT_TRUE(GetScrollRange(bar, SB_CTL, &lo, &hi));
  EXPECT_EQ(lo, 5);
  EXPECT_EQ(hi, 50);
  const Names trace = ui.TraceNames(bar);
  const Names expected = {"SBM_SETSCROLLINFO", "SBM_GETSCROLLINFO", "SBM_SETPOS",
                          "SBM_GETPOS",        "SBM_SETRANGE",      "SBM_GETRANGE"};
  Names sbm;
  for (const std::string& n : trace) {
    if (n.rfind("SBM_", 0) == 0) sbm.push_back(n);
  }
  EXPECT_EQ(sbm, expected) << ::testing::PrintToString(trace);
  EXPECT_EQ(got.nMin, 0);
  EXPECT_EQ(got.nMax, 99);
  EXPECT_EQ(got.nPage, 10u);
  EXPECT_EQ(got.nPos, 30);
  // ShowScrollBar on a control shows and hides the window.
  EXPECT_TRUE(ShowScrollBar(bar, SB_CTL, FALSE));
  EXPECT_FALSE(IsWindowVisible(bar));
  EXPECT_TRUE(ShowScrollBar(bar, SB_CTL, TRUE));
  EXPECT_TRUE(IsWindowVisible(bar));
}

TEST_F(ScrollBarTest, ControlRangeStartsEmptyAndKeysGiveTheirCodes) {
  HWND bar = Make(u"ScrollBar", u"", SBS_HORZ | WS_TABSTOP, 21, {10, 10, 210, 26});
  int lo = -1, hi = -1;
  GetScrollRange(bar, SB_CTL, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
  SetFocus(bar);
  const std::pair<UINT, const char*> keys[] = {
      {VK_LEFT, "SB_LINEUP"},   {VK_RIGHT, "SB_LINEDOWN"}, {VK_PRIOR, "SB_PAGEUP"},
      {VK_NEXT, "SB_PAGEDOWN"}, {VK_HOME, "SB_TOP"},       {VK_END, "SB_BOTTOM"},
  };
  for (const auto& [vk, name] : keys) {
    Clear();
    ui.Key(vk);
    EXPECT_EQ(Lines(), (Names{std::string("WM_HSCROLL ") + name + " 0 ctl",
                              "WM_HSCROLL SB_ENDSCROLL 0 ctl"}));
  }
}

TEST_F(ScrollBarTest, AlignStylesGiveTheStandardThickness) {
  struct Case {
    DWORD style;
    RECT expected;  // parent client coordinates
  };
  const Case cases[] = {
      {SBS_HORZ | SBS_TOPALIGN, {10, 10, 110, 26}},
      {SBS_HORZ | SBS_BOTTOMALIGN, {10, 44, 110, 60}},
      {SBS_VERT | SBS_LEFTALIGN, {10, 10, 26, 60}},
      {SBS_VERT | SBS_RIGHTALIGN, {94, 10, 110, 60}},
      {SBS_SIZEBOX | SBS_SIZEBOXBOTTOMRIGHTALIGN, {94, 44, 110, 60}},
  };
  for (const Case& c : cases) {
    HWND bar = Make(u"ScrollBar", u"", c.style, 22, {10, 10, 110, 60});
    RECT r;
    GetWindowRect(bar, &r);
    MapWindowPoints(nullptr, Parent(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, c.expected.left) << c.style;
    EXPECT_EQ(r.top, c.expected.top) << c.style;
    EXPECT_EQ(r.right, c.expected.right) << c.style;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.style;
    DestroyWindow(bar);
  }
}

// A window with both bars; its procedure is the logging parent's.
class WindowBarTest : public ScrollBarTest {
 protected:
  HWND MakeWindow(DWORD extra = 0) {
    HWND w = ui.CreateTopLevel(u"Bars", ParentProc, RECT{200, 200, 400, 400});
    SetWindowLongW(w, GWL_STYLE, GetWindowLongW(w, GWL_STYLE) | WS_VSCROLL | WS_HSCROLL | extra);
    SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    for (int bar : {SB_HORZ, SB_VERT}) {
      SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
      SetScrollInfo(w, bar, &si, TRUE);
    }
    ui.RunUntilIdle();
    return w;
  }
  // A window bar's rectangle in window coordinates.
  RECT BarRect(HWND w, LONG object) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    GetScrollBarInfo(w, object, &info);
    RECT wr;
    GetWindowRect(w, &wr);
    OffsetRect(&info.rcScrollBar, -wr.left, -wr.top);
    return info.rcScrollBar;
  }
};

TEST_F(WindowBarTest, WindowBarsSendToTheirWindowWithoutAHandle) {
  HWND w = MakeWindow();
  Log().apply_scroll = true;
  const RECT v = BarRect(w, OBJID_VSCROLL);
  RECT wr;
  GetWindowRect(w, &wr);
  const POINT down{wr.left + v.left + 8, wr.top + v.bottom - 8};
  ui.InjectPointer(down, 0);
  ui.InjectPointer(down, MK_LBUTTON);
  ui.RunUntilIdle();
  ui.Advance(500);
  ui.InjectPointer(down, 0);
  ui.RunUntilIdle();
  EXPECT_EQ(Lines(), (Names{"WM_VSCROLL SB_LINEDOWN 0 window", "WM_VSCROLL SB_LINEDOWN 0 window",
                            "WM_VSCROLL SB_ENDSCROLL 0 window"}));
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 2);
  DestroyWindow(w);
}

TEST_F(WindowBarTest, ControlAndWindowBarDrawTheSamePixelsForTheSameState) {
  HWND w = MakeWindow();
  const RECT v = BarRect(w, OBJID_VSCROLL);
  HWND bar =
      Make(u"ScrollBar", u"", SBS_VERT, 23, {10, 10, 10 + v.right - v.left, 10 + v.bottom - v.top});
  for (int pos : {0, 37, 90}) {
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, pos, 0};
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    ui.RunUntilIdle();
    const plat::Image window = ui.Capture(w, plat::test::UiSession::kWindow);
    const plat::Image control = ui.Capture(bar);
    ASSERT_EQ(control.width, v.right - v.left);
    int differ = 0;
    for (int y = 0; y < control.height; ++y) {
      for (int x = 0; x < control.width; ++x) {
        differ += (control.At(x, y) & 0xFFFFFF) != (window.At(v.left + x, v.top + y) & 0xFFFFFF);
      }
    }
    EXPECT_EQ(differ, 0) << pos;
  }
  DestroyWindow(w);
}

TEST_F(WindowBarTest, SetScrollInfoRedrawsTheWindowBarOnlyWhenAsked) {
  HWND w = MakeWindow();
  const plat::Image before = ui.Capture(w, plat::test::UiSession::kWindow);
  SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 60, 0};
  SetScrollInfo(w, SB_VERT, &si, FALSE);
  EXPECT_EQ(ui.Capture(w, plat::test::UiSession::kWindow).pixels, before.pixels);
  si.nPos = 70;
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  EXPECT_NE(ui.Capture(w, plat::test::UiSession::kWindow).pixels, before.pixels);
  EXPECT_TRUE(EnableScrollBar(w, SB_BOTH, ESB_DISABLE_BOTH));
  SCROLLBARINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetScrollBarInfo(w, OBJID_HSCROLL, &info));
  EXPECT_TRUE(info.rgstate[1] & STATE_SYSTEM_UNAVAILABLE);
  EXPECT_FALSE(GetScrollBarInfo(w, 12345, &info));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  DestroyWindow(w);
}

TEST_F(WindowBarTest, SizeBoxSizesTheWindowFromItsCorner) {
  HWND w = MakeWindow();
  const RECT v = BarRect(w, OBJID_VSCROLL), h = BarRect(w, OBJID_HSCROLL);
  RECT wr;
  GetWindowRect(w, &wr);
  const POINT grip{wr.left + v.left + 8, wr.top + h.top + 8};
  EXPECT_EQ(SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(grip.x, grip.y)), HTSIZE);
  plat::test::WindowMatch loop;
  loop.caption = u"Bars";
  ui.OnModal(loop, [grip](plat::test::UiSession& s, HWND) {
    s.InjectPointer({grip.x + 40, grip.y + 30}, MK_LBUTTON);
    s.InjectPointer({grip.x + 40, grip.y + 30}, 0);
  });
  ui.InjectPointer(grip, 0);
  ui.InjectPointer(grip, MK_LBUTTON);
  ui.RunUntilIdle();
  RECT after;
  GetWindowRect(w, &after);
  EXPECT_EQ(after.left, wr.left);
  EXPECT_EQ(after.top, wr.top);
  EXPECT_EQ(after.right, wr.right + 40);
  EXPECT_EQ(after.bottom, wr.bottom + 30);
  DestroyWindow(w);
}

// A view that, like the reader's page windows, keeps no bars of its own:
// it moves its offset and sets its parent's bar control with SB_CTL, greying
// the arrow that can go no further.
struct View {
  HWND bar = nullptr;
  int offset = 0;
  WNDPROC base = nullptr;  // the subclassed window's own procedure
};
View* g_view = nullptr;

void SyncBar(View& v) {
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 49, 10, v.offset, 0};
  v.offset = SetScrollInfo(v.bar, SB_CTL, &si, TRUE);
  EnableScrollBar(v.bar, SB_CTL,
                  v.offset == 0    ? ESB_DISABLE_UP
                  : v.offset == 40 ? ESB_DISABLE_DOWN
                                   : ESB_ENABLE_BOTH);
}

LRESULT ViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_VSCROLL && g_view) {
    switch (LOWORD(wParam)) {
      case SB_LINEUP:
        --g_view->offset;
        break;
      case SB_LINEDOWN:
        ++g_view->offset;
        break;
      case SB_PAGEUP:
        g_view->offset -= 10;
        break;
      case SB_PAGEDOWN:
        g_view->offset += 10;
        break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION:
        g_view->offset = static_cast<short>(HIWORD(wParam));
        break;
      default:
        return 0;
    }
    g_view->offset = std::clamp(g_view->offset, 0, 40);
    SyncBar(*g_view);
    return 0;
  }
  return g_view ? CallWindowProcW(g_view->base, hwnd, message, wParam, lParam)
                : DefWindowProcW(hwnd, message, wParam, lParam);
}

// The frame hands its bar's messages to the view.
LRESULT FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_VSCROLL) {
    HWND view = GetDlgItem(hwnd, 30);
    return SendMessageW(view, message, wParam, lParam);
  }
  return ParentProc(hwnd, message, wParam, lParam);
}

TEST_F(ScrollBarTest, ViewDrivingItsParentsBarControlScrollsInStep) {
  HWND frame = ui.CreateTopLevel(u"Frame", FrameProc, RECT{100, 100, 400, 400});
  HWND view = Make(u"Static", u"", SS_NOTIFY, 30, {0, 0, 200, 200}, frame);
  const auto base = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ViewProc)));
  HWND bar = Make(u"ScrollBar", u"", SBS_VERT, 31, {200, 0, 216, 200}, frame);
  View v{bar, 0, base};
  g_view = &v;
  SyncBar(v);
  // The top arrow is greyed: pressing it does nothing.
  Press(bar, {8, 5});
  Release(bar, {8, 5});
  EXPECT_EQ(v.offset, 0);
  Press(bar, {8, 195});
  ui.Advance(600);  // one at once, one after the delay, two more
  Release(bar, {8, 195});
  EXPECT_EQ(v.offset, 4);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 4);
  Press(bar, {8, 190});
  ui.Advance(5000);
  Release(bar, {8, 190});
  EXPECT_EQ(v.offset, 40);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 40);
  SCROLLBARINFO info{};
  info.cbSize = sizeof info;
  GetScrollBarInfo(bar, OBJID_CLIENT, &info);
  EXPECT_TRUE(info.rgstate[5] & STATE_SYSTEM_UNAVAILABLE);
  EXPECT_FALSE(info.rgstate[1] & STATE_SYSTEM_UNAVAILABLE);
  DestroyWindow(frame);
  g_view = nullptr;
}

}  // namespace
}  // namespace controls_test
