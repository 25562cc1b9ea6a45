// List boxes: the model-based script (random and seeds), owner draw,
// notifications, sorting, type-ahead, keyboard input given to the parent
// and the scrolling messages.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/controls/tests/controls_fixture.h"

std::string PlatListScript(const uint8_t* data, size_t size);

namespace controls_test {
namespace {

using plat::test::UiSession;

TEST(ListScript, RandomScriptsMatchTheModel) {
  std::mt19937 random(20261217);
  for (int script = 0; script < 90; ++script) {
    std::vector<uint8_t> bytes(240);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    const std::string violation = PlatListScript(bytes.data(), bytes.size());
    ASSERT_TRUE(violation.empty())
        << "script " << script << " (mode " << bytes[0] % 3 << "): " << violation;
  }
}

TEST(ListScript, SeedCorpus) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/list_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(PlatListScript(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
        << entry.path().filename().string();
    ++seeds;
  }
  EXPECT_GE(seeds, 3);
}

// A parent that answers owner-draw messages and records them.
std::vector<std::string>& DrawLog() {
  static std::vector<std::string> log;
  return log;
}

LRESULT OwnerParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  char line[160];
  switch (message) {
    case WM_MEASUREITEM: {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      std::snprintf(line, sizeof line, "measure type=%u id=%u item=%u data=%lu", mi->CtlType,
                    mi->CtlID, mi->itemID, static_cast<unsigned long>(mi->itemData));
      DrawLog().push_back(line);
      mi->itemHeight = 22;
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      std::snprintf(line, sizeof line, "draw type=%u item=%d action=%u state=0x%x data=%lu",
                    di->CtlType, static_cast<int>(di->itemID), di->itemAction, di->itemState,
                    static_cast<unsigned long>(di->itemData));
      DrawLog().push_back(line);
      return TRUE;
    }
    case WM_DELETEITEM: {
      const auto* di = reinterpret_cast<const DELETEITEMSTRUCT*>(lParam);
      std::snprintf(line, sizeof line, "delete item=%u data=%lu", di->itemID,
                    static_cast<unsigned long>(di->itemData));
      DrawLog().push_back(line);
      return TRUE;
    }
    case WM_COMPAREITEM: {
      const auto* ci = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam);
      return ci->itemData1 < ci->itemData2 ? -1 : ci->itemData1 > ci->itemData2 ? 1 : 0;
    }
    case WM_VKEYTOITEM:
      std::snprintf(line, sizeof line, "vkey %u caret %u", LOWORD(wParam), HIWORD(wParam));
      DrawLog().push_back(line);
      return LOWORD(wParam) == VK_END ? 1 : LOWORD(wParam) == VK_HOME ? -2 : -1;
  }
  return ParentProc(hwnd, message, wParam, lParam);
}

class ListTest : public ControlsTest {
 protected:
  HWND OwnerParentWindow() {
    SetWindowLongPtrW(Parent(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OwnerParent));
    DrawLog().clear();
    return Parent();
  }
};

// A list filled out of sight (itself hidden, in a hidden window, a combo
// box's closed list) shows its items once shown, pixel for pixel as a list
// filled in sight.
TEST_F(ListTest, AListFilledOutOfSightShowsItsItemsWhenShown) {
  const auto fill = [](HWND list, UINT add) {
    for (const char16_t* s : {u"Apple", u"Banana", u"Cherry", u"Date"})
      SendMessageW(list, add, 0, reinterpret_cast<LPARAM>(s));
  };
  const RECT where{10, 10, 130, 110};
  const DWORD style = WS_CHILD | WS_BORDER | LBS_NOINTEGRALHEIGHT;
  HWND in_sight = Make(u"ListBox", u"", style | WS_VISIBLE, 1, where);
  fill(in_sight, LB_ADDSTRING);
  ui.RunUntilIdle();
  const plat::Image want = ui.Capture(in_sight);
  DestroyWindow(in_sight);
  ui.RunUntilIdle();

  HWND hidden = Make(u"ListBox", u"", style, 2, where);
  HWND holder = Make(u"Static", u"", WS_CHILD, 3, {0, 0, 300, 200});
  HWND held = Make(u"ListBox", u"", style | WS_VISIBLE, 4, where, holder);
  ui.RunUntilIdle();  // both painted empty while out of sight, if at all
  fill(hidden, LB_ADDSTRING);
  fill(held, LB_ADDSTRING);
  ShowWindow(hidden, SW_SHOW);
  ui.RunUntilIdle();
  EXPECT_EQ(ui.Capture(hidden).pixels, want.pixels) << "the list shown";
  ShowWindow(hidden, SW_HIDE);
  ShowWindow(holder, SW_SHOW);
  ui.RunUntilIdle();
  EXPECT_EQ(ui.Capture(held).pixels, want.pixels) << "its window shown";

  HWND combo = Make(u"ComboBox", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 5,
                    {10, 10, 130, 160});
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(combo, &info));
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  ui.RunUntilIdle();
  SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
  fill(combo, CB_ADDSTRING);
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  ui.RunUntilIdle();
  const plat::Image dropped = ui.Capture(info.hwndList);
  SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  InvalidateRect(info.hwndList, nullptr, TRUE);
  ui.RunUntilIdle();
  EXPECT_EQ(dropped.pixels, ui.Capture(info.hwndList).pixels) << "a combo box's list dropped";
  SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(ListTest, OwnerDrawMeasuresDrawsComparesAndDeletes) {
  OwnerParentWindow();
  HWND l =
      Make(u"ListBox", u"", LBS_OWNERDRAWVARIABLE | LBS_SORT | LBS_NOTIFY, 9, {10, 10, 200, 150});
  for (LPARAM data : {30, 10, 20}) SendMessageW(l, LB_ADDSTRING, 0, data);
  // Sorted by the parent's comparison of the item data.
  EXPECT_EQ(SendMessageW(l, LB_GETITEMDATA, 0, 0), 10);
  EXPECT_EQ(SendMessageW(l, LB_GETITEMDATA, 2, 0), 30);
  EXPECT_EQ(SendMessageW(l, LB_GETITEMHEIGHT, 1, 0), 22);
  EXPECT_EQ(SendMessageW(l, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), 20), 1) << "data compared";
  std::vector<std::string> measures;
  for (const auto& s : DrawLog()) {
    if (s.rfind("measure", 0) == 0) measures.push_back(s);
  }
  EXPECT_EQ(measures, (std::vector<std::string>{"measure type=2 id=9 item=0 data=30",
                                                "measure type=2 id=9 item=0 data=10",
                                                "measure type=2 id=9 item=1 data=20"}));
  DrawLog().clear();
  UpdateWindow(l);
  ui.RunUntilIdle();
  EXPECT_EQ(DrawLog(), (std::vector<std::string>{"draw type=2 item=0 action=1 state=0x0 data=10",
                                                 "draw type=2 item=1 action=1 state=0x0 data=20",
                                                 "draw type=2 item=2 action=1 state=0x0 data=30"}));
  // A click selects and gives the focus: selection and focus drawn.
  DrawLog().clear();
  Clear();
  ui.Click(l, {20, 22 + 5});
  EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), 1);
  bool selected_drawn = false, focus_drawn = false;
  for (const auto& s : DrawLog()) {
    if (s.find("item=1 action=2 state=0x1") != std::string::npos)
      selected_drawn = true;  // ODA_SELECT, selected
    if (s.find("action=4") != std::string::npos) focus_drawn = true;
  }
  EXPECT_TRUE(selected_drawn);
  EXPECT_TRUE(focus_drawn);
  EXPECT_EQ(Lines("WM_COMMAND"),
            (std::vector<std::string>{"WM_COMMAND 9 LBN_SETFOCUS", "WM_COMMAND 9 LBN_SELCHANGE"}));
  // Messages do not notify.
  Clear();
  SendMessageW(l, LB_SETCURSEL, 2, 0);
  EXPECT_TRUE(Lines("WM_COMMAND").empty());
  DrawLog().clear();
  SendMessageW(l, LB_DELETESTRING, 0, 0);
  SendMessageW(l, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(DrawLog(), (std::vector<std::string>{"delete item=0 data=10", "delete item=0 data=20",
                                                 "delete item=1 data=30"}));
  DestroyWindow(l);
}

TEST_F(ListTest, SortingFindingAndTypeAhead) {
  HWND l = Make(u"ListBox", u"", LBS_SORT | LBS_NOTIFY | WS_VSCROLL, 9, {10, 10, 200, 150});
  for (const char16_t* s : {u"pear", u"Apple", u"banana", u"apricot", u"Plum", u"cherry"}) {
    SendMessageW(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  }
  std::vector<std::u16string> order;
  for (int i = 0; i < 6; ++i) {
    char16_t b[32] = {};
    EXPECT_EQ(SendMessageW(l, LB_GETTEXT, i, reinterpret_cast<LPARAM>(b)),
              SendMessageW(l, LB_GETTEXTLEN, i, 0));
    order.push_back(b);
  }
  EXPECT_EQ(order, (std::vector<std::u16string>{u"Apple", u"apricot", u"banana", u"cherry", u"pear",
                                                u"Plum"}));
  struct Find {
    UINT message;
    int start;
    const char16_t* text;
    LRESULT index;
  };
  const Find finds[] = {
      {LB_FINDSTRING, -1, u"AP", 0},
      {LB_FINDSTRING, 0, u"ap", 1},
      {LB_FINDSTRING, 1, u"ap", 0},  // wraps
      {LB_FINDSTRING, -1, u"x", LB_ERR},
      {LB_FINDSTRINGEXACT, -1, u"PLUM", 5},
      {LB_FINDSTRINGEXACT, -1, u"Plu", LB_ERR},
      {LB_SELECTSTRING, -1, u"ch", 3},
  };
  for (const Find& f : finds) {
    EXPECT_EQ(
        SendMessageW(l, f.message, static_cast<WPARAM>(f.start), reinterpret_cast<LPARAM>(f.text)),
        f.index)
        << f.message << " " << f.start;
  }
  EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), 3);
  // Type-ahead: a first letter goes to the next item starting with it; more
  // letters in quick succession extend the prefix; a pause starts anew.
  SetFocus(l);
  Clear();
  ui.Type(u"p");
  EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), 4);
  ui.Type(u"l");
  EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), 5);
  ui.Advance(2000);
  ui.Type(u"a");
  EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(Lines("WM_COMMAND 9 LBN_SELCHANGE").size(), 3u);
  DestroyWindow(l);
}

TEST_F(ListTest, ExtendedSelectionByShiftAndCtrlClicksAndDragWithAutoScroll) {
  HWND l = Make(u"ListBox", u"", LBS_EXTENDEDSEL | LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT,
                9, {10, 10, 200, 90});
  for (int i = 0; i < 30; ++i) {
    const std::u16string s = u"item " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
    SendMessageW(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
  }
  const int h = static_cast<int>(SendMessageW(l, LB_GETITEMHEIGHT, 0, 0));
  auto selected = [&] {
    int items[64];
    const int n =
        static_cast<int>(SendMessageW(l, LB_GETSELITEMS, 64, reinterpret_cast<LPARAM>(items)));
    return std::vector<int>(items, items + std::max(0, n));
  };
  ui.Click(l, {20, h / 2});
  ui.Advance(1000);
  ui.InjectPointer(Screen(l, {20, 2 * h + h / 2}), 0);
  ui.Key(VK_SHIFT);  // nothing
  // Shift+click extends from the anchor; Ctrl+click toggles one item.
  SendMessageW(l, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(20, 2 * h + h / 2));
  SendMessageW(l, WM_LBUTTONUP, 0, MAKELPARAM(20, 2 * h + h / 2));
  EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2}));
  SendMessageW(l, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(20, h + h / 2));
  SendMessageW(l, WM_LBUTTONUP, 0, MAKELPARAM(20, h + h / 2));
  EXPECT_EQ(selected(), (std::vector<int>{0, 2}));
  // A drag below the list scrolls it on the timer, selecting as it goes.
  ui.Advance(1000);
  ui.InjectPointer(Screen(l, {20, h / 2}), 0);
  ui.InjectPointer(Screen(l, {20, h / 2}), MK_LBUTTON);
  ui.InjectPointer(Screen(l, {20, 120}), MK_LBUTTON);
  ui.Advance(500);
  const int top = static_cast<int>(SendMessageW(l, LB_GETTOPINDEX, 0, 0));
  EXPECT_GT(top, 3);
  ui.InjectPointer(Screen(l, {20, 120}), 0);
  ui.RunUntilIdle();
  const std::vector<int> sel = selected();
  ASSERT_FALSE(sel.empty());
  EXPECT_EQ(sel.front(), 0);
  EXPECT_EQ(sel.back(), static_cast<int>(SendMessageW(l, LB_GETCARETINDEX, 0, 0)));
  EXPECT_EQ(static_cast<int>(sel.size()), sel.back() + 1) << "a contiguous range";
  EXPECT_EQ(GetCapture(), nullptr);
  // The bar follows the top index.
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(l, SB_VERT, &si);
  EXPECT_EQ(si.nPos, static_cast<int>(SendMessageW(l, LB_GETTOPINDEX, 0, 0)));
  EXPECT_EQ(si.nMax, 29);
  SendMessageW(l, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(SendMessageW(l, LB_GETTOPINDEX, 0, 0), 0);
  DestroyWindow(l);
}

TEST_F(ListTest, KeyboardInputGoesToTheParentFirstAndDoubleClicksNotify) {
  OwnerParentWindow();
  HWND l = Make(u"ListBox", u"", LBS_WANTKEYBOARDINPUT | LBS_NOTIFY, 9, {10, 10, 200, 150});
  for (const char16_t* s : {u"a", u"b", u"c"})
    SendMessageW(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SetFocus(l);
  ui.Key(VK_DOWN);  // -1: the default
  EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), 1);
  ui.Key(VK_HOME);  // -2: handled by the parent
  EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), 1);
  ui.Key(VK_END);  // 1: go to item 1
  EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), 1);
  std::vector<std::string> vkeys;
  for (const auto& s : DrawLog()) {
    if (s.rfind("vkey", 0) == 0) vkeys.push_back(s);
  }
  EXPECT_EQ(vkeys.front(), "vkey 40 caret 0");
  Clear();
  const int h = static_cast<int>(SendMessageW(l, LB_GETITEMHEIGHT, 0, 0));
  ui.DoubleClick(l, {10, 2 * h + 2});
  EXPECT_EQ(SendMessageW(l, LB_GETCURSEL, 0, 0), 2);
  const auto lines = Lines("WM_COMMAND");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "WM_COMMAND 9 LBN_DBLCLK");
  EXPECT_EQ(SendMessageW(l, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
  DestroyWindow(l);
}

}  // namespace
}  // namespace controls_test
