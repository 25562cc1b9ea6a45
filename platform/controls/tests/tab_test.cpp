// Tab control: items and the selection through insertions and deletions,
// what presses and keys tell the parent (and what TCM_SETCURSEL does not),
// the item rectangles of single- and multi-line tabs, TCM_ADJUSTRECT both
// ways, hit tests, owner draw and the plain look.
#include <string>

#include "platform/controls/dialog_template_writer.h"
#include "platform/controls/image_list.h"
#include "platform/controls/tests/controls_fixture.h"

namespace controls_test {
namespace tab_test {
namespace {

struct TabLog {
  std::vector<std::string> heard;
  bool forbid = false;
  int sel_seen_at_changing = -2;
};
TabLog& L() {
  static TabLog l;
  return l;
}

LRESULT TabParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    const auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    const int sel = static_cast<int>(SendMessageW(hdr->hwndFrom, TCM_GETCURSEL, 0, 0));
    switch (hdr->code) {
      case TCN_SELCHANGING:
        L().heard.push_back("SELCHANGING " + std::to_string(sel));
        return L().forbid;
      case TCN_SELCHANGE:
        L().heard.push_back("SELCHANGE " + std::to_string(sel));
        return 0;
      case TCN_KEYDOWN:
        L().heard.push_back("KEYDOWN " +
                            std::to_string(reinterpret_cast<const NMTCKEYDOWN*>(lParam)->wVKey));
        return 0;
      case NM_CLICK:
        L().heard.push_back("NM_CLICK");
        return 0;
      case NM_RCLICK:
        L().heard.push_back("NM_RCLICK");
        return 0;
      case NM_TOOLTIPSCREATED:
        L().heard.push_back("TOOLTIPSCREATED");
        return 0;
      case TTN_GETDISPINFOW: {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        L().heard.push_back("GETDISPINFO " + std::to_string(hdr->idFrom));
        info->lpszText = const_cast<LPWSTR>(u"Tab tip");
        return 0;
      }
    }
    return 0;
  }
  return ParentProc(hwnd, message, wParam, lParam);
}

class TabTest : public ControlsTest {
 protected:
  TabTest() { L() = TabLog{}; }
  ~TabTest() override {
    if (owner_ && IsWindow(owner_)) DestroyWindow(owner_);
  }
  HWND MakeTabs(DWORD style, RECT r = {10, 10, 310, 210}) {
    if (!owner_) owner_ = ui.CreateTopLevel(u"Tabs", TabParentProc, RECT{100, 100, 500, 400});
    tabs_ = Make(u"SysTabControl32", u"", style, 12320, r, owner_);
    return tabs_;
  }
  LRESULT Insert(int at, const std::u16string& text, int image = -1, LPARAM param = 0) {
    std::u16string copy = text;
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_PARAM | (image >= 0 ? TCIF_IMAGE : 0);
    item.pszText = copy.data();
    item.iImage = image;
    item.lParam = param;
    return SendMessageW(tabs_, TCM_INSERTITEMW, static_cast<WPARAM>(at),
                        reinterpret_cast<LPARAM>(&item));
  }
  std::string Text(int index, int buffer = 100) {
    std::vector<WCHAR> chars(static_cast<size_t>(buffer) + 1, u'?');
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = chars.data();
    item.cchTextMax = buffer;
    if (!SendMessageW(tabs_, TCM_GETITEMW, static_cast<WPARAM>(index),
                      reinterpret_cast<LPARAM>(&item)))
      return "<fail>";
    std::string out;
    for (const WCHAR* p = chars.data(); *p; ++p) out += static_cast<char>(*p);
    return out;
  }
  RECT ItemRect(int index) {
    RECT rc{};
    SendMessageW(tabs_, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rc));
    return rc;
  }
  int Sel() { return static_cast<int>(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0)); }
  POINT Centre(int index) {
    const RECT rc = ItemRect(index);
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
  HWND owner_ = nullptr;
  HWND tabs_ = nullptr;
};

TEST_F(TabTest, ItemsAndSelectionThroughInsertsAndDeletes) {
  MakeTabs(0);
  EXPECT_EQ(Sel(), -1);
  EXPECT_EQ(Insert(0, u"Description"), 0);
  EXPECT_EQ(Sel(), 0);                 // the first tab becomes the selected one
  EXPECT_EQ(Insert(99, u"Fonts"), 1);  // past the end appends
  EXPECT_EQ(Insert(0, u"Security"), 0);
  EXPECT_EQ(Sel(), 1);  // still "Description"
  EXPECT_EQ(Insert(-1, u"Bad"), -1);
  EXPECT_EQ(SendMessageW(tabs_, TCM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(Text(0) + "|" + Text(1) + "|" + Text(2), "Security|Description|Fonts");
  EXPECT_EQ(Text(1, 5), "Desc");  // truncated to the buffer, terminated
  EXPECT_EQ(Text(3), "<fail>");

  TCITEMW set{};
  set.mask = TCIF_PARAM | TCIF_STATE;
  set.lParam = 77;
  set.dwState = TCIS_HIGHLIGHTED;
  set.dwStateMask = TCIS_HIGHLIGHTED;
  EXPECT_TRUE(SendMessageW(tabs_, TCM_SETITEMW, 2, reinterpret_cast<LPARAM>(&set)));
  EXPECT_FALSE(SendMessageW(tabs_, TCM_SETITEMW, 3, reinterpret_cast<LPARAM>(&set)));
  TCITEMW get{};
  get.mask = TCIF_PARAM | TCIF_STATE;
  get.dwStateMask = TCIS_HIGHLIGHTED | TCIS_BUTTONPRESSED;
  EXPECT_TRUE(SendMessageW(tabs_, TCM_GETITEMW, 2, reinterpret_cast<LPARAM>(&get)));
  EXPECT_EQ(get.lParam, 77);
  EXPECT_EQ(get.dwState, TCIS_HIGHLIGHTED);

  EXPECT_TRUE(SendMessageW(tabs_, TCM_DELETEITEM, 0, 0));
  EXPECT_EQ(Sel(), 0);
  EXPECT_TRUE(SendMessageW(tabs_, TCM_DELETEITEM, 0, 0));
  EXPECT_EQ(Sel(), -1);  // the selected tab went
  EXPECT_FALSE(SendMessageW(tabs_, TCM_DELETEITEM, 5, 0));
  EXPECT_TRUE(SendMessageW(tabs_, TCM_DELETEALLITEMS, 0, 0));
  EXPECT_EQ(SendMessageW(tabs_, TCM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(TabTest, PressAsksTheParentAndSetCurSelDoesNot) {
  MakeTabs(0);
  for (const char16_t* t : {u"One", u"Two", u"Three"}) Insert(99, t);
  ui.RunUntilIdle();
  struct Case {
    bool forbid;
    int press;
    std::vector<std::string> heard;
    int sel_after;
  };
  const Case cases[] = {
      {true, 1, {"SELCHANGING 0", "NM_CLICK"}, 0},
      {false, 1, {"SELCHANGING 0", "SELCHANGE 1", "NM_CLICK"}, 1},
      {false, 1, {"NM_CLICK"}, 1},  // the selected tab again: nothing changes
  };
  for (const Case& c : cases) {
    L().heard.clear();
    L().forbid = c.forbid;
    ui.Click(tabs_, Centre(c.press));
    EXPECT_EQ(L().heard, c.heard);
    EXPECT_EQ(Sel(), c.sel_after);
  }
  EXPECT_EQ(SendMessageW(tabs_, TCM_GETCURFOCUS, 0, 0), 1);
  // No TCS_FOCUSONBUTTONDOWN: the press leaves the focus where it was.
  EXPECT_NE(GetFocus(), tabs_);
  L().heard.clear();
  EXPECT_EQ(SendMessageW(tabs_, TCM_SETCURSEL, 2, 0), 1);
  EXPECT_EQ(SendMessageW(tabs_, TCM_SETCURSEL, 7, 0), -1);
  EXPECT_TRUE(L().heard.empty());
  EXPECT_EQ(Sel(), 2);
  EXPECT_EQ(SendMessageW(tabs_, TCM_GETCURFOCUS, 0, 0), 2);
  // TCM_SETCURFOCUS on tabs (not buttons) is a selection change that asks.
  SendMessageW(tabs_, TCM_SETCURFOCUS, 0, 0);
  EXPECT_EQ(L().heard, (std::vector<std::string>{"SELCHANGING 2", "SELCHANGE 0"}));
  L().heard.clear();
  ui.Click(tabs_, Centre(2), VK_RBUTTON);
  EXPECT_EQ(L().heard, (std::vector<std::string>{"NM_RCLICK"}));
}

TEST_F(TabTest, ArrowsWithTheFocusAskFirstAndStopAtTheEnds) {
  MakeTabs(TCS_FOCUSONBUTTONDOWN);
  for (const char16_t* t : {u"One", u"Two", u"Three"}) Insert(99, t);
  ui.Click(tabs_, Centre(0));
  EXPECT_EQ(GetFocus(), tabs_);
  struct Case {
    UINT vk;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {VK_RIGHT, {"KEYDOWN 39", "SELCHANGING 0", "SELCHANGE 1"}},
      {VK_END, {"KEYDOWN 35", "SELCHANGING 1", "SELCHANGE 2"}},
      {VK_RIGHT, {"KEYDOWN 39"}},
      {VK_HOME, {"KEYDOWN 36", "SELCHANGING 2", "SELCHANGE 0"}},
      {VK_LEFT, {"KEYDOWN 37"}},
  };
  for (const Case& c : cases) {
    L().heard.clear();
    ui.Key(c.vk);
    EXPECT_EQ(L().heard, c.heard) << c.vk;
  }
  L().forbid = true;
  ui.Key(VK_RIGHT);
  EXPECT_EQ(Sel(), 0);
  // TCS_FOCUSNEVER wins over a press.
  HWND never = MakeTabs(TCS_FOCUSONBUTTONDOWN | TCS_FOCUSNEVER, {10, 220, 300, 260});
  Insert(0, u"Only");
  SetFocus(nullptr);
  ui.Click(never, Centre(0));
  EXPECT_NE(GetFocus(), never);
}

TEST_F(TabTest, SingleLineRectanglesAdjustRectAndHitTests) {
  MakeTabs(0);
  for (const char16_t* t : {u"General", u"A", u"Page Display"}) Insert(99, t);
  const RECT r0 = ItemRect(0), r1 = ItemRect(1), r2 = ItemRect(2);
  EXPECT_EQ(r0.left, 2);
  EXPECT_EQ(r0.top, 2);
  EXPECT_EQ(r1.left, r0.right);
  EXPECT_EQ(r2.left, r1.right);
  EXPECT_EQ(r1.right - r1.left, 42);  // the minimum width
  EXPECT_GT(r2.right - r2.left, r0.right - r0.left);
  EXPECT_EQ(SendMessageW(tabs_, TCM_GETROWCOUNT, 0, 0), 1);
  const int height = r0.bottom - r0.top;

  // FALSE: window to display area; TRUE: back.
  RECT rc{10, 10, 310, 210};
  SendMessageW(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rc));
  EXPECT_EQ(rc.left, 14);
  EXPECT_EQ(rc.top, 10 + 2 + height + 4);
  EXPECT_EQ(rc.right, 306);
  EXPECT_EQ(rc.bottom, 206);
  SendMessageW(tabs_, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&rc));
  EXPECT_EQ(rc.left, 10);
  EXPECT_EQ(rc.top, 10);
  EXPECT_EQ(rc.right, 310);
  EXPECT_EQ(rc.bottom, 210);

  struct Case {
    POINT pt;
    int index;
    UINT flags;
  };
  const Case cases[] = {
      {{r0.left, r0.top}, 0, TCHT_ONITEMLABEL},
      {{r0.right - 1, r0.bottom - 1}, 0, TCHT_ONITEMLABEL},
      {{r1.left, r1.top + 3}, 1, TCHT_ONITEMLABEL},
      {{r2.right, r2.top + 3}, -1, TCHT_NOWHERE},
      {{50, 100}, -1, TCHT_NOWHERE},
  };
  for (const Case& c : cases) {
    TCHITTESTINFO info{c.pt, 0};
    EXPECT_EQ(SendMessageW(tabs_, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), c.index)
        << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(info.flags, c.flags);
  }

  // An image list puts the icon before the text.
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
  ImageList_SetImageCount(images, 1);
  SendMessageW(tabs_, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
  TCITEMW item{};
  item.mask = TCIF_IMAGE;
  item.iImage = 0;
  SendMessageW(tabs_, TCM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  const RECT with_icon = ItemRect(0);
  TCHITTESTINFO on_icon{{with_icon.left + 6 + 8, (with_icon.top + with_icon.bottom) / 2}, 0};
  EXPECT_EQ(SendMessageW(tabs_, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&on_icon)), 0);
  EXPECT_EQ(on_icon.flags, TCHT_ONITEMICON);
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(tabs_, TCM_GETIMAGELIST, 0, 0)), images);
  DestroyWindow(tabs_);
  ImageList_Destroy(images);  // the control does not own it
}

TEST_F(TabTest, MultiLineRowsFillTheWidthAndTheSelectedRowMeetsThePage) {
  MakeTabs(TCS_MULTILINE, {10, 10, 170, 210});
  for (int i = 0; i < 7; ++i)
    Insert(99, u"Tab " + std::u16string(1, static_cast<char16_t>(u'1' + i)));
  const int rows = static_cast<int>(SendMessageW(tabs_, TCM_GETROWCOUNT, 0, 0));
  ASSERT_GE(rows, 2);
  const int height = ItemRect(0).bottom - ItemRect(0).top;
  const int frame_top = 2 + rows * height;
  // Tab 0 is selected: its row is the one next to the page, and every row
  // is stretched to the full width.
  EXPECT_EQ(ItemRect(0).bottom, frame_top);
  for (int i = 0; i < 7; ++i) {
    const RECT rc = ItemRect(i);
    const bool row_end = i == 6 || ItemRect(i + 1).top != rc.top;
    if (row_end) {
      EXPECT_EQ(rc.right, 160 - 2) << i;
    }
  }
  // Selecting a tab of another row moves that row down.
  SendMessageW(tabs_, TCM_SETCURSEL, 6, 0);
  EXPECT_EQ(ItemRect(6).bottom, frame_top);
  EXPECT_LT(ItemRect(0).bottom, frame_top);
  RECT rc{0, 0, 160, 200};
  SendMessageW(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rc));
  EXPECT_EQ(rc.top, frame_top + 4);
  SendMessageW(tabs_, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&rc));
  EXPECT_EQ(rc.top, 0);
  // A fixed width with TCS_FIXEDWIDTH.
  HWND fixed = MakeTabs(TCS_FIXEDWIDTH, {10, 220, 300, 260});
  Insert(0, u"A");
  Insert(1, u"Longer text");
  EXPECT_EQ(ItemRect(0).right - ItemRect(0).left, ItemRect(1).right - ItemRect(1).left);
  SendMessageW(fixed, TCM_SETITEMSIZE, 0, MAKELPARAM(80, 24));
  EXPECT_EQ(ItemRect(1).right - ItemRect(1).left, 80);
  EXPECT_EQ(ItemRect(1).bottom - ItemRect(1).top, 24);
  EXPECT_EQ(SendMessageW(fixed, TCM_SETMINTABWIDTH, 0, 100), 42);
  EXPECT_EQ(SendMessageW(fixed, TCM_SETMINTABWIDTH, 0, -1), 100);
}

TEST_F(TabTest, TabSheetPageAreaFromTabZeroSitsInsideTheFrame) {
  // A tab sheet places its pages from tab 0's rectangle: the client less 1
  // on the left, 3 on the right and bottom, and the tab's height plus 3 at
  // the top; the page must cover neither a tab nor the frame's outer edge.
  MakeTabs(WS_CLIPSIBLINGS);
  SendMessageW(tabs_, TCM_SETMINTABWIDTH, 0, 100);
  for (const char16_t* t : {u"Description", u"Fonts"}) Insert(99, t);
  RECT client, tab0;
  GetClientRect(tabs_, &client);
  tab0 = ItemRect(0);
  EXPECT_GE(tab0.right - tab0.left, 100);
  EXPECT_EQ(ItemRect(1).right - ItemRect(1).left, 100);  // "Fonts" widened
  const RECT page{client.left + 1, client.top + (tab0.bottom - tab0.top) + 3, client.right - 3,
                  client.bottom - 3};
  EXPECT_GE(page.top, tab0.bottom);
  RECT display = client;
  SendMessageW(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  EXPECT_LE(page.top, display.top);
  ui.RunUntilIdle();
  const int frame_top = tab0.bottom;
  EXPECT_EQ(ui.Pixel(tabs_, {150, frame_top}), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(ui.Pixel(tabs_, {0, 150}), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(TabTest, OwnerDrawAsksTheParentPerTab) {
  MakeTabs(TCS_OWNERDRAWFIXED);
  Insert(0, u"One", -1, 11);
  Insert(1, u"Two", -1, 22);
  Log().lines.clear();
  InvalidateRect(tabs_, nullptr, TRUE);
  ui.RunUntilIdle();
  const std::vector<std::string> drawn = Lines("WM_DRAWITEM");
  EXPECT_EQ(drawn, (std::vector<std::string>{"WM_DRAWITEM 12320 type=101 action=1 state=0x0",
                                             "WM_DRAWITEM 12320 type=101 action=1 state=0x1"}));
}

TEST_F(TabTest, PlainLookSelectedTabTwoPixelsTaller) {
  MakeTabs(0, {10, 10, 260, 110});
  for (const char16_t* t : {u"General", u"Fonts", u"Security"}) Insert(99, t);
  SendMessageW(tabs_, TCM_SETCURSEL, 1, 0);
  ui.RunUntilIdle();
  const RECT r0 = ItemRect(0), r1 = ItemRect(1);
  // The outer light edge of the selected tab starts 2 pixels above the others.
  EXPECT_EQ(ui.Pixel(tabs_, {(r1.left + r1.right) / 2, r1.top - 2}),
            GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(ui.Pixel(tabs_, {(r0.left + r0.right) / 2, r0.top - 2}), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ui.Pixel(tabs_, {(r0.left + r0.right) / 2, r0.top}), GetSysColor(COLOR_BTNHIGHLIGHT));
  // It opens into the page: no frame line below it.
  EXPECT_EQ(ui.Pixel(tabs_, {(r1.left + r1.right) / 2, r1.bottom}), GetSysColor(COLOR_BTNFACE));
  ui.ExpectImageNear(ui.Capture(tabs_), DataPath("tab_plain.png"), 0);
  HWND multi = MakeTabs(TCS_MULTILINE | TCS_FOCUSONBUTTONDOWN, {10, 120, 170, 240});
  for (int i = 0; i < 6; ++i)
    Insert(99, u"Page " + std::u16string(1, static_cast<char16_t>(u'1' + i)));
  ui.Click(multi, Centre(1));
  ui.ExpectImageNear(ui.Capture(multi), DataPath("tab_multiline.png"), 0);
}

TEST_F(TabTest, SingleLineOverflowScrollsWithArrows) {
  MakeTabs(TCS_FOCUSONBUTTONDOWN, {10, 10, 210, 110});
  Insert(0, u"First");
  HWND arrows = GetDlgItem(tabs_, 1);
  EXPECT_TRUE(!arrows || !IsWindowVisible(arrows));
  for (int i = 1; i < 8; ++i)
    Insert(99, u"Page " + std::u16string(1, static_cast<char16_t>(u'0' + i)));
  arrows = GetDlgItem(tabs_, 1);
  ASSERT_TRUE(arrows);
  EXPECT_TRUE(IsWindowVisible(arrows));
  RECT a;
  GetWindowRect(arrows, &a);
  MapWindowPoints(nullptr, tabs_, reinterpret_cast<POINT*>(&a), 2);
  EXPECT_EQ(a.right, 200);
  // The right arrow shows the row from the next tab on.
  ui.Click(arrows, {(a.right - a.left) * 3 / 4, 4});
  EXPECT_EQ(ItemRect(1).left, 2);
  EXPECT_LT(ItemRect(0).right, 3);
  TCHITTESTINFO hidden{{1, 5}, 0};
  EXPECT_EQ(SendMessageW(tabs_, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hidden)), -1);
  // Keys keep the selection in view.
  ui.Click(tabs_, Centre(1));
  ui.Key(VK_END);
  EXPECT_EQ(Sel(), 7);
  EXPECT_LE(ItemRect(7).right, 200 - 32);
  EXPECT_GE(ItemRect(7).left, 2);
  ui.Key(VK_HOME);
  EXPECT_EQ(ItemRect(0).left, 2);
  // Once everything fits the arrows go.
  SendMessageW(tabs_, TCM_DELETEALLITEMS, 0, 0);
  EXPECT_FALSE(IsWindowVisible(arrows));
}

TEST_F(TabTest, TooltipsStyleMakesAToolPerTabAnsweredByTheParent) {
  MakeTabs(TCS_TOOLTIPS);
  EXPECT_EQ(L().heard, (std::vector<std::string>{"TOOLTIPSCREATED"}));
  HWND tip = reinterpret_cast<HWND>(SendMessageW(tabs_, TCM_GETTOOLTIPS, 0, 0));
  ASSERT_TRUE(tip);
  for (const char16_t* t : {u"One", u"Two"}) Insert(99, t);
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
  L().heard.clear();
  ui.MoveTo(tabs_, Centre(1));
  ui.Advance(500);
  EXPECT_TRUE(IsWindowVisible(tip));
  EXPECT_EQ(L().heard, (std::vector<std::string>{"GETDISPINFO 1"}));
  // A tooltip handed in replaces ours, which goes.
  HWND mine = CreateWindowExW(0, u"tooltips_class32", u"", WS_POPUP, 0, 0, 0, 0, owner_, nullptr,
                              ui.Instance(), nullptr);
  SendMessageW(tabs_, TCM_SETTOOLTIPS, reinterpret_cast<WPARAM>(mine), 0);
  EXPECT_FALSE(IsWindow(tip));
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(tabs_, TCM_GETTOOLTIPS, 0, 0)), mine);
  EXPECT_EQ(SendMessageW(mine, TTM_GETTOOLCOUNT, 0, 0), 2);
  DestroyWindow(tabs_);
  EXPECT_TRUE(IsWindow(mine));
  DestroyWindow(mine);
}

INT_PTR QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST_F(TabTest, TabKeyReachesPageControlsThroughAControlParentTabControl) {
  plat::DialogTemplateWriter b(DS_SETFONT | WS_POPUP | WS_VISIBLE, 0, 0, 200, 120, u"Sheet",
                               u"MS Shell Dlg", 8);
  b.Item(0x80, u"Before", WS_TABSTOP, 1, 5, 5, 50, 14);
  b.Item(0, u"", WS_TABSTOP, 12320, 5, 25, 150, 70, u"SysTabControl32");
  b.Item(0x80, u"After", WS_TABSTOP, 2, 5, 100, 50, 14);
  HWND d = CreateDialogIndirectParamW(nullptr, b.Get(), Parent(), QuietDialogProc, 0);
  ASSERT_TRUE(d);
  HWND tabs = GetDlgItem(d, 12320);
  SetWindowLongW(tabs, GWL_EXSTYLE, GetWindowLongW(tabs, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
  HWND page_edit =
      CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 40, 80, 20, tabs,
                      reinterpret_cast<HMENU>(static_cast<intptr_t>(50)), ui.Instance(), nullptr);
  EXPECT_EQ(GetNextDlgTabItem(d, GetDlgItem(d, 1), FALSE), page_edit);
  EXPECT_EQ(GetNextDlgTabItem(d, page_edit, FALSE), GetDlgItem(d, 2));
  EXPECT_EQ(GetNextDlgTabItem(d, GetDlgItem(d, 2), TRUE), page_edit);
  DestroyWindow(d);
}

}  // namespace
}  // namespace tab_test
}  // namespace controls_test
