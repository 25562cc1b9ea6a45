// Input routing, activation, focus and capture, driven through the test
// session's input path.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/system/clock.h"
#include "platform/win/tests/win_test_windows.h"

namespace wintest {
namespace {

using Names = std::vector<std::string>;
constexpr DWORD kTop = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

class InputTest : public WindowTest {};

TEST_F(InputTest, ClickOnChildOfInactiveTopLevelActivatesThenDelivers) {
  HWND a = Make("a", kTop, {0, 0, 200, 200});
  HWND b = Make("b", kTop, {300, 0, 500, 200});
  HWND c = Make("c", kChild, {10, 10, 60, 60}, b);
  SetActiveWindow(a);
  ASSERT_EQ(GetActiveWindow(), a);
  ASSERT_EQ(GetFocus(), a);
  ui.MoveTo(c, {5, 5});
  Watch({WM_MOUSEACTIVATE, WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_SETFOCUS, WM_KILLFOCUS,
         WM_SETCURSOR, WM_LBUTTONDOWN, WM_LBUTTONUP});
  ui.Click(c, {5, 5});
  EXPECT_EQ(TheWorld().Names(),
            (Names{"c:WM_MOUSEACTIVATE", "b:WM_MOUSEACTIVATE", "a:WM_NCACTIVATE", "a:WM_ACTIVATE",
                   "b:WM_NCACTIVATE", "b:WM_ACTIVATE", "a:WM_KILLFOCUS", "b:WM_SETFOCUS",
                   "c:WM_SETCURSOR", "b:WM_SETCURSOR", "c:WM_LBUTTONDOWN", "c:WM_SETCURSOR",
                   "b:WM_SETCURSOR", "c:WM_LBUTTONUP"}));
  const auto& log = TheWorld().log;
  EXPECT_EQ(LOWORD(log[5].wParam), WA_CLICKACTIVE);
  EXPECT_EQ(reinterpret_cast<HWND>(log[5].lParam), a);
  EXPECT_EQ(reinterpret_cast<HWND>(log[3].lParam), b);
  EXPECT_EQ(LOWORD(log[0].lParam), HTCLIENT);
  EXPECT_EQ(HIWORD(log[0].lParam), WM_LBUTTONDOWN);
  EXPECT_EQ(log[10].lParam, MAKELPARAM(5, 5));
  EXPECT_EQ(GetActiveWindow(), b);
}

TEST_F(InputTest, ProcessGainingActivationHearsActivateAppFirst) {
  HWND a = Make("a", kTop, {0, 0, 200, 200});
  SetActiveWindow(nullptr);
  ASSERT_EQ(GetActiveWindow(), nullptr);
  Watch({WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_SETFOCUS});
  ui.Click(a, {20, 20});
  EXPECT_EQ(TheWorld().Names(),
            (Names{"a:WM_ACTIVATEAPP", "a:WM_NCACTIVATE", "a:WM_ACTIVATE", "a:WM_SETFOCUS"}));
  EXPECT_EQ(TheWorld().log[0].wParam, static_cast<WPARAM>(TRUE));
}

TEST_F(InputTest, MouseActivateAnswers) {
  struct Row {
    LRESULT answer;
    bool activates;
    bool delivered;
  };
  for (const Row& row : {Row{MA_NOACTIVATE, false, true}, Row{MA_ACTIVATEANDEAT, true, false},
                         Row{MA_NOACTIVATEANDEAT, false, false}, Row{MA_ACTIVATE, true, true}}) {
    HWND a = Make("a", kTop, {0, 0, 200, 200});
    HWND b = Make("b", kTop, {300, 0, 500, 200});
    SetActiveWindow(a);
    TheWorld().answers[{b, WM_MOUSEACTIVATE}] = [&](WPARAM, LPARAM) { return row.answer; };
    Watch({WM_LBUTTONDOWN});
    ClearLog();
    ui.Click(b, {20, 20});
    EXPECT_EQ(GetActiveWindow() == b, row.activates) << row.answer;
    EXPECT_EQ(TheWorld().log.size(), row.delivered ? 1u : 0u) << row.answer;
    DestroyWindow(a);
    DestroyWindow(b);
  }
}

TEST_F(InputTest, SetFocusBetweenChildrenAndIntoAnInactiveTopLevel) {
  HWND a = Make("a", kTop, {0, 0, 200, 200});
  HWND c1 = Make("c1", kChild, {0, 0, 50, 50}, a);
  HWND c2 = Make("c2", kChild, {60, 0, 110, 50}, a);
  HWND b = Make("b", kTop, {300, 0, 500, 200});
  HWND d = Make("d", kChild, {0, 0, 50, 50}, b);
  SetFocus(c1);
  Watch({WM_SETFOCUS, WM_KILLFOCUS, WM_ACTIVATE});
  ClearLog();
  EXPECT_EQ(SetFocus(c2), c1);
  ASSERT_EQ(TheWorld().Names(), (Names{"c1:WM_KILLFOCUS", "c2:WM_SETFOCUS"}));
  EXPECT_EQ(reinterpret_cast<HWND>(TheWorld().log[0].wParam), c2);
  EXPECT_EQ(reinterpret_cast<HWND>(TheWorld().log[1].wParam), c1);
  ClearLog();
  // b is active now (created last); focus into a's tree activates a first.
  SetActiveWindow(b);
  SetFocus(d);
  ClearLog();
  SetFocus(c1);
  EXPECT_EQ(TheWorld().Names(), (Names{"b:WM_ACTIVATE", "a:WM_ACTIVATE", "d:WM_KILLFOCUS",
                                       "a:WM_SETFOCUS", "a:WM_KILLFOCUS", "c1:WM_SETFOCUS"}));
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), c1);
}

TEST_F(InputTest, HidingOrDestroyingTheActiveWindowActivatesTheNext) {
  HWND a = Make("a", kTop, {0, 0, 200, 200});
  HWND b = Make("b", kTop, {300, 0, 500, 200});
  HWND owned =
      Make("owned", WS_POPUP | WS_VISIBLE | WS_CAPTION, {50, 50, 150, 150}, nullptr, 0, false, a);
  EXPECT_EQ(GetActiveWindow(), owned);
  // Its owner comes first, although b lies above it.
  SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ShowWindow(owned, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), a);
  DestroyWindow(a);
  EXPECT_EQ(GetActiveWindow(), b);
  // Showing without activation leaves b active.
  HWND c = Make("c", WS_OVERLAPPEDWINDOW, {0, 0, 100, 100});
  ShowWindow(c, SW_SHOWNOACTIVATE);
  EXPECT_EQ(GetActiveWindow(), b);
  ShowWindow(b, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), c);
  DestroyWindow(c);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(InputTest, DisablingTheFocusWindowsParentMovesTheFocusOff) {
  HWND a = Make("a", kTop, {0, 0, 200, 200});
  HWND p = Make("p", kChild, {0, 0, 100, 100}, a);
  HWND c = Make("c", kChild, {0, 0, 50, 50}, p);
  SetFocus(c);
  Watch({WM_KILLFOCUS, WM_ENABLE});
  EnableWindow(p, FALSE);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(TheWorld().Names(), (Names{"c:WM_KILLFOCUS", "p:WM_ENABLE"}));
  // A disabled window refuses the focus.
  EXPECT_EQ(SetFocus(p), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(InputTest, CaptureKeepsTheReleaseAndReportsItsEnd) {
  HWND a = Make("a", kTop, {0, 0, 200, 200});
  HWND c = Make("c", kChild, {10, 10, 60, 60}, a);
  HWND d = Make("d", kChild, {100, 10, 150, 60}, a);
  Watch({WM_LBUTTONUP, WM_CAPTURECHANGED, WM_MOUSEMOVE});
  TheWorld().answers[{c, WM_LBUTTONDOWN}] = [&](WPARAM, LPARAM) {
    if (GetKeyState(VK_LBUTTON) & 0x8000) SetCapture(c);
    return LRESULT{0};
  };
  ui.MoveTo(c, {5, 5});
  POINT p{5, 5};
  ClientToScreen(c, &p);
  ui.InjectPointer(p, MK_LBUTTON);
  ui.RunUntilIdle();
  EXPECT_EQ(GetCapture(), c);
  ClearLog();
  // Released far outside every window: still c's, in c's coordinates.
  ui.InjectPointer({900, 900}, MK_LBUTTON);
  ui.InjectPointer({900, 900}, 0);
  ui.RunUntilIdle();
  ASSERT_EQ(TheWorld().Names(), (Names{"c:WM_MOUSEMOVE", "c:WM_LBUTTONUP"}));
  POINT q{900, 900};
  ScreenToClient(c, &q);
  EXPECT_EQ(TheWorld().log[1].lParam, MAKELPARAM(static_cast<WORD>(q.x), static_cast<WORD>(q.y)));
  ClearLog();
  ReleaseCapture();
  EXPECT_EQ(TheWorld().Names(), (Names{"c:WM_CAPTURECHANGED"}));
  ClearLog();
  SetCapture(c);
  SetCapture(d);
  ASSERT_EQ(TheWorld().Names(), (Names{"c:WM_CAPTURECHANGED"}));
  EXPECT_EQ(reinterpret_cast<HWND>(TheWorld().log[0].lParam), d);
  // Capture ends with its window.
  ClearLog();
  DestroyWindow(d);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, DoubleClicksByClassTimeAndBox) {
  struct Row {
    bool dblclks;
    uint64_t gap_ms;
    int dx;
    bool expect_double;
  };
  const Row rows[] = {{true, 499, 0, true},
                      {true, 500, 0, false},
                      {true, 100, 2, true},
                      {true, 100, 3, false},
                      {false, 100, 0, false}};
  for (const Row& row : rows) {
    HWND a = Make("a", kTop, {0, 0, 200, 200}, nullptr, 0, row.dblclks);
    Watch({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
    ui.Click(a, {50, 50});
    ui.Clock().Advance(row.gap_ms);
    ClearLog();
    ui.Click(a, {50 + row.dx, 50});
    ASSERT_EQ(TheWorld().log.size(), 1u);
    EXPECT_EQ(TheWorld().log[0].message, row.expect_double ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN)
        << row.dblclks << " " << row.gap_ms << " " << row.dx;
    ui.Clock().Advance(1000);
    DestroyWindow(a);
  }
}

TEST_F(InputTest, TenMovesGiveOneMouseMoveAtTheLastPoint) {
  HWND a = Make("a", kTop, {0, 0, 300, 300});
  Watch({WM_MOUSEMOVE});
  for (int i = 1; i <= 10; ++i) {
    POINT p{10 * i, 20};
    ClientToScreen(a, &p);
    ui.InjectPointer(p, 0);
  }
  ui.RunUntilIdle();
  ASSERT_EQ(TheWorld().log.size(), 1u);
  EXPECT_EQ(TheWorld().log[0].lParam, MAKELPARAM(100, 20));
}

TEST_F(InputTest, WheelAtTheFocusWindowTravelsToTheParent) {
  HWND a = Make("a", kTop, {0, 0, 300, 300});
  HWND c = Make("c", kChild, {10, 10, 100, 100}, a);
  SetFocus(c);
  Watch({WM_MOUSEWHEEL});
  ui.Wheel(a, {200, 200}, -WHEEL_DELTA);
  ASSERT_EQ(TheWorld().Names(), (Names{"c:WM_MOUSEWHEEL", "a:WM_MOUSEWHEEL"}));
  EXPECT_EQ(static_cast<short>(HIWORD(TheWorld().log[0].wParam)), -WHEEL_DELTA);
}

TEST_F(InputTest, HoverAfterItsTimeAndLeaveWhenThePointerGoes) {
  HWND a = Make("a", kTop, {0, 0, 300, 300});
  Watch({WM_MOUSEHOVER, WM_MOUSELEAVE});
  ui.MoveTo(a, {50, 50});
  TRACKMOUSEEVENT t{sizeof t, TME_HOVER | TME_LEAVE, a, HOVER_DEFAULT};
  ASSERT_TRUE(TrackMouseEvent(&t));
  TRACKMOUSEEVENT q{sizeof q, TME_QUERY, nullptr, 0};
  TrackMouseEvent(&q);
  EXPECT_EQ(q.hwndTrack, a);
  EXPECT_EQ(q.dwHoverTime, 400u);
  ui.Advance(399);
  EXPECT_TRUE(TheWorld().log.empty());
  ui.MoveTo(a, {51, 51});  // within the 4-pixel box: the hover keeps its start
  ui.Advance(1);
  ASSERT_EQ(TheWorld().Names(), (Names{"a:WM_MOUSEHOVER"}));
  EXPECT_EQ(TheWorld().log[0].lParam, MAKELPARAM(51, 51));
  ClearLog();
  ui.MoveTo(a, {-20, 50});  // off the window
  EXPECT_EQ(TheWorld().Names(), (Names{"a:WM_MOUSELEAVE"}));
  // A caller's own hover time; TME_CANCEL stops it.
  ui.MoveTo(a, {60, 60});
  ClearLog();
  TRACKMOUSEEVENT own{sizeof own, TME_HOVER, a, 1};
  TrackMouseEvent(&own);
  ui.Advance(10);
  EXPECT_EQ(TheWorld().Names(), (Names{"a:WM_MOUSEHOVER"}));
  ClearLog();
  TrackMouseEvent(&own);
  own.dwFlags = TME_HOVER | TME_CANCEL;
  TrackMouseEvent(&own);
  ui.Advance(500);
  EXPECT_TRUE(TheWorld().log.empty());
  // Over the frame: the non-client hover names the area.
  Watch({WM_NCMOUSEHOVER, WM_NCMOUSELEAVE});
  RECT w;
  GetWindowRect(a, &w);
  ui.InjectPointer({(w.left + w.right) / 2, w.top + 10}, 0);
  ui.RunUntilIdle();
  TRACKMOUSEEVENT nc{sizeof nc, TME_HOVER | TME_LEAVE | TME_NONCLIENT, a, HOVER_DEFAULT};
  ASSERT_TRUE(TrackMouseEvent(&nc));
  ui.Advance(400);
  ASSERT_EQ(TheWorld().Names(), (Names{"a:WM_NCMOUSEHOVER"}));
  EXPECT_EQ(TheWorld().log[0].wParam, static_cast<WPARAM>(HTCAPTION));
  ClearLog();
  ui.MoveTo(a, {30, 30});
  EXPECT_EQ(TheWorld().Names(), (Names{"a:WM_NCMOUSELEAVE"}));
}

TEST_F(InputTest, KeysGoToTheFocusElseToTheActiveWindowAsSystemKeys) {
  HWND a = Make("a", kTop, {0, 0, 300, 300});
  HWND c = Make("c", kChild, {10, 10, 100, 100}, a);
  Watch({WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR});
  SetFocus(c);
  ui.Key('A');
  EXPECT_EQ(TheWorld().Names(), (Names{"c:WM_KEYDOWN", "c:WM_CHAR", "c:WM_KEYUP"}));
  EXPECT_EQ(TheWorld().log[1].wParam, static_cast<WPARAM>('a'));
  ClearLog();
  ui.Key('F', plat::test::UiSession::kAlt);
  EXPECT_EQ(TheWorld().Names(), (Names{"c:WM_SYSKEYDOWN", "c:WM_SYSKEYDOWN", "c:WM_SYSCHAR",
                                       "c:WM_SYSKEYUP", "c:WM_SYSKEYUP"}));
  EXPECT_EQ(TheWorld().log[2].wParam, static_cast<WPARAM>('f'));
  EXPECT_TRUE(TheWorld().log[1].lParam & (1 << 29));
  ClearLog();
  // F10 on a window without a menu bar is a system key that opens nothing.
  ui.Key(VK_F10);
  EXPECT_EQ(TheWorld().Names(), (Names{"c:WM_SYSKEYDOWN", "c:WM_SYSKEYUP"}));
  ClearLog();
  SetFocus(nullptr);
  ui.Key(VK_DELETE);
  EXPECT_EQ(TheWorld().Names(), (Names{"a:WM_SYSKEYDOWN", "a:WM_SYSKEYUP"}));
  ClearLog();
  SetFocus(c);
  ui.Type(u"x\U0001F600");
  ASSERT_EQ(TheWorld().NamesFor(c), (Names{"WM_KEYDOWN", "WM_CHAR", "WM_KEYUP", "WM_KEYDOWN",
                                           "WM_CHAR", "WM_CHAR", "WM_KEYUP"}));
  EXPECT_EQ(TheWorld().log[4].wParam, 0xD83Du);
  EXPECT_EQ(TheWorld().log[5].wParam, 0xDE00u);
}

TEST_F(InputTest, KeyStateFollowsRetrievalAsyncStateFollowsInjection) {
  HWND a = Make("a", kTop, {0, 0, 300, 300});
  (void)a;
  ui.InjectKey(VK_SHIFT, true);
  EXPECT_TRUE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
  ui.RunUntilIdle();
  EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
  BYTE keys[256];
  ASSERT_TRUE(GetKeyboardState(keys));
  EXPECT_TRUE(keys[VK_SHIFT] & 0x80);
  ui.InjectKey(VK_SHIFT, false);
  EXPECT_FALSE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
  EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
  ui.RunUntilIdle();
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
  // Toggle keys flip on each press.
  const SHORT before = GetKeyState(VK_INSERT) & 1;
  ui.Key(VK_INSERT);
  EXPECT_NE(GetKeyState(VK_INSERT) & 1, before);
}

TEST_F(InputTest, ClickOnWindowDisabledByAModalOneActivatesItAndBeeps) {
  HWND owner = Make("owner", kTop, {0, 0, 300, 300});
  HWND modal = Make("modal", WS_POPUP | WS_VISIBLE | WS_CAPTION, {50, 50, 150, 150}, nullptr, 0,
                    false, owner);
  EnableWindow(owner, FALSE);
  SetActiveWindow(nullptr);
  Watch({WM_LBUTTONDOWN});
  ui.Backend().ClearCalls();
  ui.Click(owner, {250, 250});
  EXPECT_TRUE(TheWorld().log.empty());
  EXPECT_EQ(GetActiveWindow(), modal);
  EXPECT_EQ(ui.ShellCalls(), (Names{"beep 0"}));
  EnableWindow(owner, TRUE);
}

TEST_F(InputTest, HitTestsOfEveryArea) {
  HWND a = Make("a", kTop | WS_VSCROLL | WS_HSCROLL, {100, 100, 400, 400});
  RECT w, c;
  GetWindowRect(a, &w);
  GetClientRect(a, &c);
  POINT origin{0, 0};
  ClientToScreen(a, &origin);
  const int cap_mid = (w.top + origin.y) / 2 + 2;
  struct Row {
    POINT p;
    LRESULT hit;
  };
  const Row rows[] = {
      {{w.left + 1, w.top + 1}, HTTOPLEFT},
      {{w.right - 2, w.top + 1}, HTTOPRIGHT},
      {{w.left + 1, w.bottom - 2}, HTBOTTOMLEFT},
      {{w.right - 2, w.bottom - 2}, HTBOTTOMRIGHT},
      {{w.left + 1, (w.top + w.bottom) / 2}, HTLEFT},
      {{w.right - 2, (w.top + w.bottom) / 2}, HTRIGHT},
      {{(w.left + w.right) / 2, w.top + 1}, HTTOP},
      {{(w.left + w.right) / 2, w.bottom - 2}, HTBOTTOM},
      {{w.left + 8, cap_mid}, HTSYSMENU},
      {{w.right - 8, cap_mid}, HTCLOSE},
      {{w.right - 8 - 18, cap_mid}, HTMAXBUTTON},
      {{w.right - 8 - 36, cap_mid}, HTMINBUTTON},
      {{(w.left + w.right) / 2, cap_mid}, HTCAPTION},
      {{origin.x + c.right + 4, origin.y + 20}, HTVSCROLL},
      {{origin.x + 20, origin.y + c.bottom + 4}, HTHSCROLL},
      {{origin.x + c.right + 4, origin.y + c.bottom + 4}, HTSIZE},
      {{origin.x + 5, origin.y + 5}, HTCLIENT},
      {{w.right + 5, w.top + 5}, HTNOWHERE},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(SendMessageW(a, WM_NCHITTEST, 0,
                           MAKELPARAM(static_cast<WORD>(row.p.x), static_cast<WORD>(row.p.y))),
              row.hit)
        << row.p.x << "," << row.p.y;
  }
  // A window region cuts the corner away: the point falls through.
  HWND below = Make("below", kTop, {0, 0, 600, 600});
  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetWindowRgn(a, CreateEllipticRgn(0, 0, 300, 300), TRUE);
  EXPECT_EQ(WindowFromPoint({w.left + 2, w.top + 2}), below);
  EXPECT_EQ(SendMessageW(a, WM_NCHITTEST, 0, MAKELPARAM(w.left + 2, w.top + 2)), HTNOWHERE);
  EXPECT_EQ(WindowFromPoint({w.left + 150, w.top + 150}), a);
}

TEST_F(InputTest, TransparentHitTestPassesToTheSiblingBelow) {
  HWND a = Make("a", kTop, {0, 0, 300, 300});
  HWND under = Make("under", kChild, {10, 10, 100, 100}, a);
  HWND over = Make("over", kChild, {10, 10, 100, 100}, a);
  SetWindowPos(over, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  TheWorld().answers[{over, WM_NCHITTEST}] = [](WPARAM, LPARAM) { return LRESULT{HTTRANSPARENT}; };
  Watch({WM_LBUTTONDOWN});
  ui.Click(over, {20, 20});
  EXPECT_EQ(TheWorld().Names(), (Names{"under:WM_LBUTTONDOWN"}));
  // WS_EX_TRANSPARENT children are skipped outright.
  SetWindowLongW(over, GWL_EXSTYLE, WS_EX_TRANSPARENT);
  TheWorld().answers.clear();
  EXPECT_EQ(WindowFromPoint({30, 60}), under);
  EXPECT_EQ(ChildWindowFromPointEx(a, {20, 20}, CWP_SKIPTRANSPARENT), under);
}

TEST_F(InputTest, AttachThreadInputAndPerThreadAnswers) {
  HWND a = Make("a", kTop, {0, 0, 300, 300});
  const DWORD me = GetCurrentThreadId();
  EXPECT_FALSE(AttachThreadInput(me, me, TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(AttachThreadInput(me, 0xFFFFFF, TRUE));
  HWND seen_focus = a, seen_active = a;
  std::thread other([&] {
    seen_focus = GetFocus();
    seen_active = GetActiveWindow();
  });
  other.join();
  EXPECT_EQ(seen_focus, nullptr);
  EXPECT_EQ(seen_active, nullptr);
  EXPECT_EQ(GetForegroundWindow(), a);
}

TEST_F(InputTest, CaptionDragMovesBorderDragSizesEscapeRestores) {
  HWND a = Make("a", kTop, {100, 100, 300, 300});
  plat::test::WindowMatch loop;
  loop.class_name = u"WinTestWindow";
  Watch({WM_ENTERSIZEMOVE, WM_MOVING, WM_SIZING, WM_EXITSIZEMOVE, WM_CAPTURECHANGED});
  // The caption: the window follows the pointer until the release.
  ui.OnModal(loop, [](plat::test::UiSession& s, HWND) {
    s.InjectPointer({230, 150}, MK_LBUTTON);
    s.InjectPointer({230, 150}, 0);
  });
  ui.InjectPointer({200, 110}, 0);
  ui.InjectPointer({200, 110}, MK_LBUTTON);
  ui.RunUntilIdle();
  RECT r;
  GetWindowRect(a, &r);
  EXPECT_EQ(r.left, 130);
  EXPECT_EQ(r.top, 140);
  Names names = TheWorld().Names();
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names.front(), "a:WM_ENTERSIZEMOVE");
  EXPECT_EQ(names[1], "a:WM_MOVING");
  EXPECT_EQ(names.back(), "a:WM_EXITSIZEMOVE");
  EXPECT_EQ(GetCapture(), nullptr);
  // Escape puts it back.
  ui.OnModal(loop, [](plat::test::UiSession& s, HWND) {
    s.InjectPointer({400, 400}, MK_LBUTTON);
    s.InjectKey(VK_ESCAPE, true);
  });
  ui.InjectPointer({230, 150}, MK_LBUTTON);
  ui.RunUntilIdle();
  ui.InjectKey(VK_ESCAPE, false);
  ui.InjectPointer({400, 400}, 0);
  ui.RunUntilIdle();
  GetWindowRect(a, &r);
  EXPECT_EQ(r.left, 130);
  EXPECT_EQ(r.top, 140);
  // The bottom-right corner sizes, within the minimum tracking size.
  ClearLog();
  ui.OnModal(loop, [](plat::test::UiSession& s, HWND) {
    s.InjectPointer({100, 100}, MK_LBUTTON);
    s.InjectPointer({100, 100}, 0);
  });
  ui.InjectPointer({328, 338}, 0);
  ui.InjectPointer({328, 338}, MK_LBUTTON);
  ui.RunUntilIdle();
  GetWindowRect(a, &r);
  EXPECT_EQ(r.left, 130);
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMINTRACK));
  EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYMINTRACK));
  EXPECT_EQ(TheWorld().NamesFor(a)[1], "WM_SIZING");
}

TEST_F(InputTest, CaptionDoubleClickMaximisesAndAltF4Closes) {
  HWND a = Make("a", kTop, {100, 100, 300, 300}, nullptr, 0, true);
  ui.DoubleClick(a, {0, 0});  // client clicks first: nothing happens
  EXPECT_FALSE(IsZoomed(a));
  ui.InjectPointer({200, 110}, 0);
  for (int i = 0; i < 2; ++i) {
    ui.InjectPointer({200, 110}, MK_LBUTTON);
    ui.InjectPointer({200, 110}, 0);
  }
  ui.RunUntilIdle();
  EXPECT_TRUE(IsZoomed(a));
  ui.Key(VK_F4, plat::test::UiSession::kAlt);
  EXPECT_FALSE(IsWindow(a));
}

TEST_F(InputTest, CursorsFromTheClassTheBordersAndTheCalls) {
  HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  HCURSOR ibeam = LoadCursorW(nullptr, IDC_IBEAM);
  ASSERT_TRUE(arrow);
  ASSERT_TRUE(ibeam);
  EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), arrow);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(ibeam, &info));
  EXPECT_EQ(info.xHotspot, 16u);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  HWND a = Make("a", kTop, {100, 100, 300, 300});
  SetClassLongPtrW(a, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(ibeam));
  ui.Backend().ClearCalls();
  ui.MoveTo(a, {20, 20});
  EXPECT_EQ(GetCursor(), ibeam);
  auto calls = ui.Backend().Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "cursor 32513"), calls.end());
  // The left border gives the west-east sizing cursor, through the parent
  // chain's default procedure.
  ui.InjectPointer({101, 200}, 0);
  ui.RunUntilIdle();
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZEWE));
  EXPECT_EQ(SetCursor(arrow), LoadCursorW(nullptr, IDC_SIZEWE));
  EXPECT_EQ(ShowCursor(FALSE), -1);
  CURSORINFO ci{sizeof ci, 0, nullptr, {}};
  ASSERT_TRUE(GetCursorInfo(&ci));
  EXPECT_EQ(ci.flags, 0u);
  EXPECT_EQ(ci.hCursor, arrow);
  EXPECT_EQ(ShowCursor(TRUE), 0);
  // The clip rectangle holds the pointer.
  RECT clip{0, 0, 50, 50};
  ClipCursor(&clip);
  SetCursorPos(400, 400);
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 49);
  EXPECT_EQ(p.y, 49);
  ClipCursor(nullptr);
  RECT got;
  GetClipCursor(&got);
  EXPECT_EQ(got.right, 1280);
}

// The backend learns a system cursor by its id whatever was shown before it
// and whichever system cursors were loaded first; a cursor of the program's
// own is no system shape.
TEST_F(InputTest, EachSystemCursorReachesTheBackendByItsIdAndAProgramCursorByNone) {
  uint32_t pixels[32 * 32] = {};
  for (uint32_t& p : pixels) p = 0xFF102030u;
  HBITMAP color = CreateBitmap(32, 32, 1, 32, pixels);
  HBITMAP mask = CreateBitmap(32, 32, 1, 1, nullptr);
  ICONINFO own_info{FALSE, 4, 6, mask, color};
  HCURSOR own = CreateIconIndirect(&own_info);
  DeleteObject(color);
  DeleteObject(mask);
  ASSERT_TRUE(own);
  const WORD ids[] = {32651, 32649, 32512, 32646, 32650, 32642, 32513};
  for (WORD id : ids) {
    SCOPED_TRACE(id);
    SetCursor(own);
    ui.Backend().ClearCalls();
    SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(id)));
    auto calls = ui.Backend().Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "cursor " + std::to_string(id));
    ui.Backend().ClearCalls();
    SetCursor(own);
    calls = ui.Backend().Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "cursor 0");
  }
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  DestroyCursor(own);
}

TEST_F(InputTest, ForegroundTopmostAndMessagePosition) {
  HWND a = Make("a", kTop, {0, 0, 200, 200});
  HWND b = Make("b", kTop, {100, 100, 300, 300});
  EXPECT_EQ(GetTopWindow(nullptr), b);
  EXPECT_TRUE(SetForegroundWindow(a));
  EXPECT_EQ(GetForegroundWindow(), a);
  EXPECT_EQ(GetTopWindow(nullptr), a);
  EXPECT_TRUE(BringWindowToTop(b));
  EXPECT_EQ(GetActiveWindow(), b);
  // A topmost window stays above the others as they come forward.
  SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  BringWindowToTop(b);
  EXPECT_EQ(GetTopWindow(nullptr), a);
  SetWindowPos(a, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  BringWindowToTop(b);
  EXPECT_EQ(GetTopWindow(nullptr), b);
  // The position and time of the last retrieved input.
  Watch({WM_LBUTTONDOWN});
  ui.Click(b, {10, 20});
  POINT expect{10, 20};
  ClientToScreen(b, &expect);
  const DWORD pos = GetMessagePos();
  EXPECT_EQ(static_cast<short>(LOWORD(pos)), expect.x);
  EXPECT_EQ(static_cast<short>(HIWORD(pos)), expect.y);
  EXPECT_EQ(static_cast<DWORD>(GetMessageTime()), GetTickCount());
}

std::atomic<int> g_worker_clicks{0};

LRESULT WorkerProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_LBUTTONDOWN) ++g_worker_clicks;
  return DefWindowProcW(w, m, wp, lp);
}

// Input for a top-level window of another thread reaches that thread.
TEST_F(InputTest, EventsForAnotherThreadsWindowGoToItsQueue) {
  HWND mine = Make("mine", kTop, {0, 0, 100, 100});
  std::atomic<HWND> theirs{nullptr};
  std::atomic<DWORD> their_thread{0};
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WorkerProc;
    wc.lpszClassName = u"WinTestWorker";
    RegisterClassExW(&wc);
    HWND w = CreateWindowExW(0, u"WinTestWorker", u"", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100,
                             nullptr, nullptr, nullptr, nullptr);
    their_thread = GetCurrentThreadId();
    theirs = w;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    DestroyWindow(w);
    UnregisterClassW(u"WinTestWorker", nullptr);
    finished = true;
  });
  ASSERT_TRUE(ui.RunUntil([&] { return theirs.load() != nullptr; }));
  g_worker_clicks = 0;
  Watch({WM_LBUTTONDOWN});
  ui.InjectPointer({250, 50}, 0);
  ui.InjectPointer({250, 50}, MK_LBUTTON);
  ui.InjectPointer({250, 50}, 0);
  EXPECT_TRUE(ui.RunUntil([] { return g_worker_clicks.load() == 1; }));
  EXPECT_TRUE(TheWorld().NamesFor(mine).empty());
  // The worker's window took the activation on the click.
  EXPECT_EQ(GetForegroundWindow(), theirs.load());
  EXPECT_EQ(GetActiveWindow(), nullptr);
  // Its window's end activates ours: this thread answers while it waits.
  PostThreadMessageW(their_thread, WM_QUIT, 0, 0);
  EXPECT_TRUE(ui.RunUntil([&] { return finished.load(); }));
  worker.join();
}

}  // namespace
}  // namespace wintest
