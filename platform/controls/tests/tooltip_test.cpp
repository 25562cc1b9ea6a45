// Tooltips: tools and their texts, delays on the virtual clock through
// relayed mouse messages, text callbacks, hiding on a press, activation of
// the owner, and a tip window that never takes activation or input.
#include <string>

#include "platform/controls/tests/controls_fixture.h"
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
};
TipLog& T() {
  static TipLog t;
  return t;
}

// The tools' window: relays its mouse messages as an owner's loop does and
// answers TTN_GETDISPINFOW.
LRESULT ToolWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (T().tip && ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST))) {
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

}  // namespace
}  // namespace controls_test
