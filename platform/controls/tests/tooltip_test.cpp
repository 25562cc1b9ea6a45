// Tooltips: tools and their texts, delays on the virtual clock through
// relayed mouse messages, text callbacks, hiding on a press, activation of
// the owner, and a tip window that never takes activation or input.
#include <string>

#include "platform/controls/tests/controls_fixture.h"
#include "platform/gdi/gdi_region.h"
#include "platform/win/win_input.h"

namespace controls_test {
namespace {

using Names = std::vector<std::string>;

// What the tools' window heard, and how it answers text callbacks.
struct TipLog {
  HWND tip = nullptr;
  Names heard;
  int asked = 0;
  bool set_item = false;
  bool relay = true;  // false: the owner's loop relays nothing
  int presses = 0;    // WM_LBUTTONDOWN heard by the tools' window
};
TipLog& T() {
  static TipLog t;
  return t;
}

// The tools' window: relays its mouse messages as an owner's loop does and
// answers TTN_GETDISPINFOW.
LRESULT ToolWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) ++T().presses;
  if (T().tip && T().relay && ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST))) {
    MSG msg{hwnd, message, wParam, lParam, 0, {}};
    SendMessageW(T().tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  }
  if (message == WM_NOTIFY) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr->hwndFrom != T().tip) return 0;
    if (hdr->code == TTN_GETDISPINFOW) {
      auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
      ++T().asked;
      const std::u16string text =
          u"Tool " + std::u16string(1, u'0' + static_cast<char16_t>(hdr->idFrom));
      std::copy(text.begin(), text.end(), info->szText);
      info->szText[text.size()] = 0;
      if (T().set_item) info->uFlags |= TTF_DI_SETITEM;
      T().heard.push_back("TTN_GETDISPINFOW " + std::to_string(hdr->idFrom));
    } else if (hdr->code == TTN_SHOW) {
      T().heard.push_back("TTN_SHOW " + std::to_string(hdr->idFrom));
    } else if (hdr->code == TTN_POP) {
      T().heard.push_back("TTN_POP " + std::to_string(hdr->idFrom));
    }
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class TooltipTest : public ControlsTest {
 protected:
  TooltipTest() { T() = TipLog{}; }
  ~TooltipTest() override {
    if (T().tip && IsWindow(T().tip)) DestroyWindow(T().tip);
    T().tip = nullptr;
    if (owner_ && IsWindow(owner_)) DestroyWindow(owner_);
  }
  // A window with two tools side by side, (10,10)-(60,40) id 1 and
  // (60,10)-(110,40) id 2, callback texts unless given.
  HWND Setup(DWORD tip_style = 0, LPWSTR text = LPSTR_TEXTCALLBACKW) {
    owner_ = ui.CreateTopLevel(u"Tools", ToolWindowProc, RECT{100, 100, 400, 300});
    T().tip = CreateWindowExW(WS_EX_TOPMOST, u"tooltips_class32", nullptr, WS_POPUP | tip_style, 0,
                              0, 0, 0, owner_, nullptr, ui.Instance(), nullptr);
    for (UINT_PTR id : {1, 2}) {
      TTTOOLINFOW ti{};
      ti.cbSize = sizeof ti;
      ti.hwnd = owner_;
      ti.uId = id;
      ti.rect = {static_cast<LONG>(10 + 50 * (id - 1)), 10, static_cast<LONG>(60 + 50 * (id - 1)),
                 40};
      ti.lpszText = text;
      EXPECT_TRUE(SendMessageW(T().tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
    }
    // Off every tool, so the first move onto one is a move.
    ui.MoveTo(owner_, {200, 150});
    T().heard.clear();
    return T().tip;
  }
  bool Shown() const { return IsWindowVisible(T().tip) != FALSE; }
  // Adds a tool on owner_ (or with TTF_IDISHWND, the window uId).
  BOOL AddTool(UINT_PTR id, UINT flags, RECT rect, LPWSTR text = LPSTR_TEXTCALLBACKW) {
    TTTOOLINFOW ti = Info(id);
    ti.uFlags = flags;
    ti.rect = rect;
    ti.lpszText = text;
    return static_cast<BOOL>(SendMessageW(T().tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
  }
  TTTOOLINFOW Info(UINT_PTR id) const {
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = owner_;
    ti.uId = id;
    return ti;
  }
  UINT_PTR CurrentTool() const {
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    if (!SendMessageW(T().tip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&ti))) return 0;
    return ti.uId;
  }

  HWND owner_ = nullptr;
};

TEST_F(TooltipTest, ShowsAfterTheInitialDelayPopsAfterAutoPopAndReshowsOnANeighbour) {
  HWND tip = Setup();
  ui.MoveTo(owner_, {20, 20});
  ui.Advance(499);
  EXPECT_FALSE(Shown());
  ui.Advance(1);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(T().heard, (Names{"TTN_GETDISPINFOW 1", "TTN_SHOW 1"}));
  // Below the cursor by the cursor height; never active, topmost.
  RECT r;
  GetWindowRect(tip, &r);
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(r.left, cursor.x);
  EXPECT_EQ(r.top, cursor.y + GetSystemMetrics(SM_CYCURSOR));
  EXPECT_EQ(GetActiveWindow(), owner_);
  EXPECT_TRUE(GetWindowLongW(tip, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // Moves within the same tool change nothing.
  ui.MoveTo(owner_, {25, 22});
  ui.Advance(4000);
  EXPECT_TRUE(Shown());
  ui.Advance(999);
  EXPECT_TRUE(Shown());
  ui.Advance(1);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(T().heard.back(), "TTN_POP 1");

  // Shown on tool 1, then the neighbour after the reshow delay.
  ui.MoveTo(owner_, {150, 150});
  ui.MoveTo(owner_, {20, 20});
  ui.Advance(500);
  ASSERT_TRUE(Shown());
  T().heard.clear();
  ui.MoveTo(owner_, {70, 20});
  EXPECT_FALSE(Shown());
  ui.Advance(99);
  EXPECT_FALSE(Shown());
  ui.Advance(1);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(T().heard, (Names{"TTN_POP 1", "TTN_GETDISPINFOW 2", "TTN_SHOW 2"}));
  // Every show asks again without TTF_DI_SETITEM.
  EXPECT_EQ(T().asked, 3);
}

TEST_F(TooltipTest, DelaysFollowTheDoubleClickTimeOrAutomaticAndSetItemKeepsTheText) {
  HWND tip = Setup();
  EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 500);
  EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 5000);
  EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0), 100);
  SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(200, 0));
  EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 200);
  EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 2000);
  EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0), 40);
  // -1 goes back to the default.
  SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(-1, 0));
  EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 500);
  SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(200, 0));

  T().set_item = true;
  for (int round = 0; round < 2; ++round) {
    ui.MoveTo(owner_, {150, 150});
    ui.MoveTo(owner_, {20, 20});
    ui.Advance(199);
    EXPECT_FALSE(Shown());
    ui.Advance(1);
    EXPECT_TRUE(Shown());
    ui.Advance(2000);
    EXPECT_FALSE(Shown());
  }
  EXPECT_EQ(T().asked, 1);
  WCHAR buffer[16] = {};
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.hwnd = owner_;
  ti.uId = 1;
  ti.lpszText = buffer;
  SendMessageW(tip, TTM_GETTEXTW, 16, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(std::u16string(buffer), u"Tool 1");
}

TEST_F(TooltipTest, APressHidesAndTheTipNeverTakesActivationOrClicks) {
  HWND tip = Setup();
  ui.MoveTo(owner_, {20, 20});
  ui.Advance(500);
  ASSERT_TRUE(Shown());
  RECT r;
  GetWindowRect(tip, &r);
  EXPECT_EQ(SendMessageW(tip, WM_NCHITTEST, 0, MAKELPARAM(r.left + 1, r.top + 1)), HTTRANSPARENT);
  EXPECT_EQ(SendMessageW(tip, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(owner_), 0),
            MA_NOACTIVATE);
  ui.Click(owner_, {20, 20});
  EXPECT_FALSE(Shown());
  EXPECT_EQ(GetActiveWindow(), owner_);
  // Staying on the tool after the press does not bring it back.
  ui.MoveTo(owner_, {22, 21});
  ui.Advance(1000);
  EXPECT_FALSE(Shown());
  // TTM_ACTIVATE FALSE stops showing altogether.
  SendMessageW(tip, TTM_ACTIVATE, FALSE, 0);
  ui.MoveTo(owner_, {70, 20});
  ui.Advance(1000);
  EXPECT_FALSE(Shown());
  SendMessageW(tip, TTM_ACTIVATE, TRUE, 0);
  ui.MoveTo(owner_, {20, 20});
  ui.Advance(500);
  EXPECT_TRUE(Shown());
}

TEST_F(TooltipTest, AnInactiveOwnerShowsTipsOnlyWithAlwaysTip) {
  for (DWORD style : {DWORD{0}, DWORD{TTS_ALWAYSTIP}}) {
    SCOPED_TRACE(style);
    HWND tip = Setup(style);
    HWND other = ui.CreateTopLevel(u"Other", ToolWindowProc, RECT{500, 500, 600, 600});
    EXPECT_EQ(GetActiveWindow(), other);
    MSG msg{owner_, WM_MOUSEMOVE, 0, MAKELPARAM(20, 20), 0, {}};
    SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    ui.Advance(600);
    EXPECT_EQ(Shown(), style == TTS_ALWAYSTIP);
    EXPECT_EQ(GetActiveWindow(), other);
    DestroyWindow(other);
    DestroyWindow(tip);
    DestroyWindow(owner_);
    T().tip = nullptr;
  }
}

TEST_F(TooltipTest, ToolsAreAddedFoundUpdatedEnumeratedAndDeleted) {
  WCHAR text[] = u"First tool";
  HWND tip = Setup(0, text);
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
  TTTOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V1_SIZE;  // the older record is accepted
  ti.hwnd = owner_;
  ti.uId = 1;
  ti.lpszText = text;
  EXPECT_FALSE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));  // duplicate
  TTTOOLINFOW small = ti;
  small.cbSize = TTTOOLINFOW_V1_SIZE - 1;
  small.uId = 9;
  EXPECT_FALSE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&small)));

  struct Read {
    WPARAM size;
    std::u16string want;
  };
  for (const Read& read : {Read{64, u"First tool"}, Read{6, u"First"}, Read{1, u""}}) {
    WCHAR buffer[64];
    std::fill(std::begin(buffer), std::end(buffer), u'x');
    ti.lpszText = buffer;
    SendMessageW(tip, TTM_GETTEXTW, read.size, reinterpret_cast<LPARAM>(&ti));
    EXPECT_EQ(std::u16string(buffer), read.want) << read.size;
  }
  WCHAR updated[] = u"Changed";
  ti.lpszText = updated;
  SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
  WCHAR buffer[64] = {};
  ti.lpszText = buffer;
  SendMessageW(tip, TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(std::u16string(buffer), u"Changed");

  TTTOOLINFOW found{};
  found.cbSize = sizeof found;
  EXPECT_TRUE(SendMessageW(tip, TTM_ENUMTOOLSW, 1, reinterpret_cast<LPARAM>(&found)));
  EXPECT_EQ(found.uId, 2u);
  EXPECT_EQ(found.rect.left, 60);
  EXPECT_FALSE(SendMessageW(tip, TTM_ENUMTOOLSW, 2, reinterpret_cast<LPARAM>(&found)));
  ti.rect = {0, 0, 5, 5};
  SendMessageW(tip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
  found.hwnd = owner_;
  found.uId = 1;
  EXPECT_TRUE(SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&found)));
  EXPECT_EQ(found.rect.right, 5);

  // One line unless a maximum width is given; then wrapped, and "\n" breaks.
  WCHAR long_text[] = u"A rather long tip text that wraps\nsomewhere";
  ti.lpszText = long_text;
  SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
  const LRESULT one_line = SendMessageW(tip, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 80), -1);
  const LRESULT wrapped = SendMessageW(tip, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_GT(LOWORD(one_line), 80 + 6);
  EXPECT_LE(LOWORD(wrapped), 80 + 6);
  EXPECT_GE(HIWORD(wrapped), 3 * (HIWORD(one_line) - 6));

  SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  EXPECT_FALSE(SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&ti)));
}

TEST_F(TooltipTest, SubclassedToolsShowWithoutRelayingAndLetClicksThrough) {
  T().relay = false;
  owner_ = ui.CreateTopLevel(u"Tools", ToolWindowProc, RECT{100, 100, 400, 300});
  T().tip = CreateWindowExW(WS_EX_TOPMOST, u"tooltips_class32", nullptr, WS_POPUP, 0, 0, 0, 0,
                            owner_, nullptr, ui.Instance(), nullptr);
  ui.MoveTo(owner_, {200, 150});
  const auto own_proc = reinterpret_cast<LONG_PTR>(&ToolWindowProc);
  ASSERT_TRUE(AddTool(1, TTF_SUBCLASS | TTF_TRANSPARENT, RECT{10, 10, 60, 40}));
  EXPECT_NE(GetWindowLongPtrW(owner_, GWLP_WNDPROC), own_proc);
  T().heard.clear();

  ui.MoveTo(owner_, {20, 20});
  ui.Advance(499);
  EXPECT_FALSE(Shown());
  ui.Advance(1);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(T().heard, (Names{"TTN_GETDISPINFOW 1", "TTN_SHOW 1"}));

  // A click on the tip goes through to the window beneath, which the
  // subclass sees as a press: the tip hides.
  RECT r;
  GetWindowRect(T().tip, &r);
  POINT on_tip{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ScreenToClient(owner_, &on_tip);
  ui.Click(owner_, on_tip);
  EXPECT_EQ(T().presses, 1);
  EXPECT_FALSE(Shown());

  // Leaving the window altogether is noticed without a message to it.
  ui.MoveTo(owner_, {20, 20});
  ui.Advance(500);
  ASSERT_TRUE(Shown());
  T().heard.clear();
  ui.MoveTo(owner_, {-60, -60});
  ui.Advance(100);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(T().heard, (Names{"TTN_POP 1"}));
  ui.MoveTo(owner_, {20, 20});
  ui.Advance(500);
  EXPECT_TRUE(Shown());

  // The owner's procedure comes back when the tool goes, and when the tip
  // goes with its subclassed tools.
  TTTOOLINFOW ti = Info(1);
  SendMessageW(T().tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(GetWindowLongPtrW(owner_, GWLP_WNDPROC), own_proc);
  ASSERT_TRUE(AddTool(2, TTF_SUBCLASS, RECT{60, 10, 110, 40}));
  EXPECT_NE(GetWindowLongPtrW(owner_, GWLP_WNDPROC), own_proc);
  DestroyWindow(T().tip);
  T().tip = nullptr;
  EXPECT_EQ(GetWindowLongPtrW(owner_, GWLP_WNDPROC), own_proc);
}

TEST_F(TooltipTest, TrackingTipsShowAtOnceAtTheTrackPositionUntilDeactivated) {
  HWND tip = Setup();
  WCHAR text[] = u"Tracked";
  ASSERT_TRUE(AddTool(3, TTF_TRACK | TTF_ABSOLUTE, RECT{}, text));
  ASSERT_TRUE(AddTool(4, TTF_TRACK, RECT{}, text));
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  struct Case {
    UINT_PTR id;
    POINT at;
    POINT want;  // the tip's top-left; -1: inside the work area's right and bottom
  };
  const Case cases[] = {
      {3, {150, 160}, {150, 160}},
      {4, {150, 160}, {150, 160}},
      {3, {work.right - 2, work.bottom - 2}, {work.right - 2, work.bottom - 2}},
      {4, {work.right - 2, work.bottom - 2}, {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " at " << c.at.x << "," << c.at.y);
    T().heard.clear();
    TTTOOLINFOW ti = Info(c.id);
    SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(c.at.x, c.at.y));
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
    ASSERT_TRUE(Shown());
    EXPECT_EQ(T().heard, (Names{"TTN_SHOW " + std::to_string(c.id)}));
    RECT r;
    GetWindowRect(tip, &r);
    if (c.want.x >= 0) {
      EXPECT_EQ(r.left, c.want.x);
      EXPECT_EQ(r.top, c.want.y);
    } else {
      EXPECT_LE(r.right, work.right);
      EXPECT_LE(r.bottom, work.bottom);
    }
    // No auto-pop; hovering, relayed presses and other tools leave it.
    ui.MoveTo(owner_, {20, 20});
    ui.Advance(20000);
    ui.Click(owner_, {20, 20});
    EXPECT_TRUE(Shown());
    EXPECT_EQ(CurrentTool(), c.id);
    // A new position moves it.
    SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(200, 210));
    GetWindowRect(tip, &r);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 210);
    SendMessageW(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(T().heard.back(), "TTN_POP " + std::to_string(c.id));
    ui.MoveTo(owner_, {200, 150});
  }
  // A tool without TTF_TRACK is not tracked; hovering never shows a
  // tracking tool.
  TTTOOLINFOW plain = Info(1);
  SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&plain));
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(AddTool(5, TTF_TRACK, RECT{200, 100, 250, 150}, text));
  ui.MoveTo(owner_, {210, 110});
  ui.Advance(1000);
  EXPECT_FALSE(Shown());
}

TEST_F(TooltipTest, HitTestAndWindowFromPointFindTheToolUnderAPoint) {
  HWND tip = Setup();
  // A child over the right part of tool 1, a tool of its own.
  HWND child = CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, 30, 10, 40, 30, owner_,
                               reinterpret_cast<HMENU>(7), ui.Instance(), nullptr);
  WCHAR child_text[] = u"Child";
  ASSERT_TRUE(AddTool(reinterpret_cast<UINT_PTR>(child), TTF_IDISHWND, RECT{}, child_text));
  const UINT_PTR kChild = reinterpret_cast<UINT_PTR>(child), kNone = 0xDEAD;
  struct Case {
    HWND hwnd;
    POINT pt;
    UINT_PTR want;
  };
  const Case cases[] = {
      {owner_, {10, 10}, 1},     {owner_, {59, 39}, 1},     {owner_, {60, 10}, 2},
      {owner_, {5, 5}, kNone},   {owner_, {10, 40}, kNone}, {child, {0, 0}, kChild},
      {child, {39, 29}, kChild}, {child, {40, 0}, kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pt.x << "," << c.pt.y);
    TTHITTESTINFOW hit{};
    hit.hwnd = c.hwnd;
    hit.pt = c.pt;
    hit.ti.cbSize = sizeof hit.ti;
    hit.ti.uId = kNone;
    EXPECT_EQ(SendMessageW(tip, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit)), c.want != kNone);
    EXPECT_EQ(hit.ti.uId, c.want);
  }
  TTHITTESTINFOW unsized{};
  unsized.hwnd = owner_;
  unsized.pt = {20, 20};
  unsized.ti.uId = kNone;
  EXPECT_TRUE(SendMessageW(tip, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&unsized)));
  EXPECT_EQ(unsized.ti.uId, kNone);  // found, but nothing written without cbSize

  // By default the window under a point is the one the system finds ...
  for (const auto& [client, want] : {std::pair{POINT{20, 20}, owner_}, {POINT{40, 20}, child}}) {
    POINT screen = Screen(owner_, client);
    EXPECT_EQ(reinterpret_cast<HWND>(
                  SendMessageW(tip, TTM_WINDOWFROMPOINT, 0, reinterpret_cast<LPARAM>(&screen))),
              want);
  }
  // ... and over the child, its own tool shows.
  ui.MoveTo(owner_, {40, 20});
  ui.Advance(500);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(CurrentTool(), kChild);
  ui.MoveTo(owner_, {200, 150});
  ui.Advance(5000);

  // A subclass of the tip that answers the owner for every point shows the
  // owner's tool 1 there instead.
  static WNDPROC tip_proc;
  static HWND redirect;
  redirect = owner_;
  tip_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      tip, GWLP_WNDPROC,
      reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == TTM_WINDOWFROMPOINT) return reinterpret_cast<LRESULT>(redirect);
        return CallWindowProcW(tip_proc, h, m, w, l);
      })));
  ui.MoveTo(owner_, {40, 20});
  ui.Advance(500);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(CurrentTool(), 1u);
  SetWindowLongPtrW(tip, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(tip_proc));
}

TEST_F(TooltipTest, PrefixesAreProcessedUnlessNoPrefixAndLineBreaksAreKept) {
  WCHAR ampersands[] = u"A&&&&B";
  LRESULT widths[2] = {};
  for (DWORD style : {DWORD{0}, DWORD{TTS_NOPREFIX}}) {
    HWND tip = Setup(style, ampersands);
    TTTOOLINFOW ti = Info(1);
    widths[style ? 1 : 0] =
        LOWORD(SendMessageW(tip, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&ti)));
    if (style) {
      // Both line breaks start a new line once a maximum width is set.
      WCHAR one[] = u"Line", three[] = u"Line\r\nLine\nLine";
      SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 300);
      ti.lpszText = one;
      SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
      const int one_line =
          HIWORD(SendMessageW(tip, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&ti)));
      ti.lpszText = three;
      SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
      const int three_lines =
          HIWORD(SendMessageW(tip, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&ti)));
      const int frame = 6;  // frame and padding, top and bottom
      EXPECT_EQ(three_lines - frame, 3 * (one_line - frame));
    }
    DestroyWindow(tip);
    DestroyWindow(owner_);
    T().tip = nullptr;
  }
  // "&&" shows one ampersand: two fewer characters wide.
  EXPECT_LT(widths[0], widths[1]);
}

// A balloon's stem points at the track position: the window starts left of
// it, the bubble below the stem, and the region leaves the corners beside
// the stem out.
TEST_F(TooltipTest, ABalloonPointsItsStemAtTheTrackPosition) {
  WCHAR text[] = u"Balloon";
  HWND tip = Setup(TTS_BALLOON);
  ASSERT_TRUE(AddTool(3, TTF_TRACK | TTF_ABSOLUTE, RECT{}, text));
  TTTOOLINFOW ti = Info(3);
  SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(150, 160));
  SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
  ASSERT_TRUE(Shown());
  RECT r;
  GetWindowRect(tip, &r);
  EXPECT_EQ(r.left, 150 - 16);
  EXPECT_EQ(r.top, 160);
  // Text, padding and the stem.
  EXPECT_GT(r.bottom - r.top, 12 + 2 * 7 + 8);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(tip, region), ERROR);
  EXPECT_TRUE(PtInRegion(region, 16, 1));                     // the stem's tip
  EXPECT_FALSE(PtInRegion(region, 2, 2));                     // beside the stem
  EXPECT_FALSE(PtInRegion(region, r.right - r.left - 2, 2));  // the other corner
  EXPECT_TRUE(PtInRegion(region, (r.right - r.left) / 2, (r.bottom - r.top) / 2));
  DeleteObject(region);
  // Moved with the position.
  SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(200, 210));
  GetWindowRect(tip, &r);
  EXPECT_EQ(r.left, 200 - 16);
  EXPECT_EQ(r.top, 210);
}

}  // namespace
}  // namespace controls_test
