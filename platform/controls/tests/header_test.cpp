// Header: items and their display order, rectangles, the layout height,
// hit tests, divider tracking with its notifications and vetoes, clicks
// with and without HDS_BUTTONS, owner draw and the divider cursor.
#include <string>

#include "platform/controls/image_list.h"
#include "platform/controls/tests/controls_fixture.h"
#include "platform/gdi/gdi_image.h"
#include "platform/system/win_module.h"

namespace controls_test {
namespace {

using Names = std::vector<std::string>;

struct HeaderLog {
  Names heard;
  bool forbid_begin = false;
  bool forbid_changing = false;
  int stop_track_at = -1;  // HDN_TRACKW answers TRUE at this width
};
std::string HdrRect(const RECT& rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) +
         "," + std::to_string(rc.bottom);
}

HeaderLog& H() {
  static HeaderLog l;
  return l;
}

LRESULT HeaderParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM) {
    const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    H().heard.push_back("WM_DRAWITEM type=" + std::to_string(dis->CtlType) + " item=" +
                        std::to_string(dis->itemID) + " data=" + std::to_string(dis->itemData));
    return TRUE;
  }
  if (message != WM_NOTIFY) return DefWindowProcW(hwnd, message, wParam, lParam);
  const auto* nm = reinterpret_cast<const NMHEADERW*>(lParam);
  if (nm->hdr.code > HDN_FIRST || nm->hdr.code < HDN_FIRST - 99) return 0;
  const std::string width =
      nm->pitem && (nm->pitem->mask & HDI_WIDTH) ? " " + std::to_string(nm->pitem->cxy) : "";
  const std::string item = " " + std::to_string(nm->iItem);
  switch (nm->hdr.code) {
    case HDN_BEGINTRACKW:
      H().heard.push_back("BEGINTRACK" + item + width);
      return H().forbid_begin;
    case HDN_TRACKW:
      H().heard.push_back("TRACK" + item + width);
      return nm->pitem && nm->pitem->cxy == H().stop_track_at;
    case HDN_ENDTRACKW:
      H().heard.push_back("ENDTRACK" + item + width);
      return 0;
    case HDN_ITEMCHANGINGW:
      H().heard.push_back("ITEMCHANGING" + item + width);
      return H().forbid_changing;
    case HDN_ITEMCHANGEDW:
      H().heard.push_back("ITEMCHANGED" + item + width);
      return 0;
    case HDN_ITEMCLICKW:
      H().heard.push_back("ITEMCLICK" + item);
      return 0;
    case HDN_DIVIDERDBLCLICKW:
      H().heard.push_back("DIVIDERDBLCLICK" + item);
      return 0;
  }
  return 0;
}

class HeaderTest : public ControlsTest {
 protected:
  HeaderTest() { H() = HeaderLog{}; }
  ~HeaderTest() override {
    if (owner_ && IsWindow(owner_)) DestroyWindow(owner_);
  }
  HWND MakeHeader(DWORD style = HDS_HORZ | HDS_BUTTONS) {
    owner_ = ui.CreateTopLevel(u"Headers", HeaderParentProc, RECT{100, 100, 500, 300});
    header_ = Make(u"SysHeader32", u"", style, 4711, {0, 0, 300, 20}, owner_);
    return header_;
  }
  int Add(const std::u16string& text, int width, int at = 0x7FFF, int fmt = HDF_STRING) {
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | HDI_LPARAM;
    std::u16string copy = text;
    item.pszText = copy.data();
    item.cxy = width;
    item.fmt = fmt;
    item.lParam = 100 + width;
    return static_cast<int>(
        SendMessageW(header_, HDM_INSERTITEMW, at, reinterpret_cast<LPARAM>(&item)));
  }
  int Width(int index) {
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    if (!SendMessageW(header_, HDM_GETITEMW, index, reinterpret_cast<LPARAM>(&item))) return -1;
    return item.cxy;
  }
  std::string Text(int index) {
    WCHAR buffer[8] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = buffer;
    item.cchTextMax = 8;
    if (!SendMessageW(header_, HDM_GETITEMW, index, reinterpret_cast<LPARAM>(&item)))
      return "<fail>";
    std::string out;
    for (const WCHAR* p = buffer; *p; ++p) out += static_cast<char>(*p);
    return out;
  }
  RECT ItemRect(int index) {
    RECT rc{-1, -1, -1, -1};
    SendMessageW(header_, HDM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rc));
    return rc;
  }

  HWND owner_ = nullptr;
  HWND header_ = nullptr;
};

TEST_F(HeaderTest, ItemsRectanglesOrderAndLayout) {
  MakeHeader();
  EXPECT_EQ(Add(u"Name", 100), 0);
  EXPECT_EQ(Add(u"Size", 60), 1);
  EXPECT_EQ(Add(u"First", 40, 0), 0);  // inserted before the others
  EXPECT_EQ(Add(u"Negative", -5, -1), -1);
  EXPECT_EQ(SendMessageW(header_, HDM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(Text(0), "First");
  EXPECT_EQ(Text(2), "Size");
  EXPECT_EQ(Text(3), "<fail>");
  // Text reads truncate to the caller's buffer.
  Add(u"A long title", 10);
  EXPECT_EQ(Text(3), "A long ");
  SendMessageW(header_, HDM_DELETEITEM, 3, 0);
  EXPECT_FALSE(SendMessageW(header_, HDM_DELETEITEM, 3, 0));

  EXPECT_EQ(HdrRect(ItemRect(0)), "0,0,40,20");
  EXPECT_EQ(HdrRect(ItemRect(1)), "40,0,140,20");
  EXPECT_EQ(HdrRect(ItemRect(2)), "140,0,200,20");
  EXPECT_FALSE(SendMessageW(header_, HDM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&owner_)));

  // A display order moves the rectangles; indexes stay.
  int order[3] = {2, 0, 1};
  EXPECT_TRUE(SendMessageW(header_, HDM_SETORDERARRAY, 3, reinterpret_cast<LPARAM>(order)));
  EXPECT_EQ(HdrRect(ItemRect(2)), "0,0,60,20");
  EXPECT_EQ(HdrRect(ItemRect(0)), "60,0,100,20");
  int bad[3] = {0, 0, 1};
  EXPECT_FALSE(SendMessageW(header_, HDM_SETORDERARRAY, 3, reinterpret_cast<LPARAM>(bad)));
  HDITEMW item{};
  item.mask = HDI_ORDER;
  SendMessageW(header_, HDM_GETITEMW, 1, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(item.iOrder, 2);
  EXPECT_EQ(SendMessageW(header_, HDM_ORDERTOINDEX, 0, 0), 2);

  // HDM_LAYOUT: the height follows the font; the area's top moves down.
  RECT area{10, 5, 210, 105};
  WINDOWPOS pos{};
  HDLAYOUT layout{&area, &pos};
  ASSERT_TRUE(SendMessageW(header_, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)));
  HDC dc = GetDC(header_);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(header_, dc);
  SendMessageW(header_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  area = {10, 5, 210, 105};
  SendMessageW(header_, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
  EXPECT_EQ(pos.cy, tm.tmHeight + 6);
  EXPECT_EQ(pos.x, 10);
  EXPECT_EQ(pos.y, 5);
  EXPECT_EQ(pos.cx, 200);
  EXPECT_EQ(area.top, 5 + pos.cy);
  // A hidden header takes no room.
  SetWindowLongW(header_, GWL_STYLE, GetWindowLongW(header_, GWL_STYLE) | HDS_HIDDEN);
  area = {10, 5, 210, 105};
  SendMessageW(header_, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
  EXPECT_EQ(pos.cy, 0);
  EXPECT_EQ(area.top, 5);
}

TEST_F(HeaderTest, HitTestsOverATableOfPoints) {
  MakeHeader();
  Add(u"A", 50);
  Add(u"Hidden", 0);
  Add(u"B", 60);
  struct Case {
    POINT pt;
    UINT flags;
    int item;
  } cases[] = {
      {{10, 10}, HHT_ONHEADER, 0},
      {{45, 10}, HHT_ONHEADER, 0},
      {{46, 10}, HHT_ONDIVIDER, 0},  // left of the divider at 50
      {{49, 10}, HHT_ONDIVIDER, 0},
      {{50, 10}, HHT_ONDIVOPEN, 1},  // right of it: the zero-width item opens
      {{53, 10}, HHT_ONDIVOPEN, 1},
      {{54, 10}, HHT_ONHEADER, 2},
      {{108, 10}, HHT_ONDIVIDER, 2},
      {{114, 10}, HHT_NOWHERE, -1},
      {{200, 10}, HHT_NOWHERE, -1},
      {{-1, 10}, HHT_TOLEFT, -1},
      {{300, 10}, HHT_TORIGHT, -1},
      {{10, -1}, HHT_ABOVE, -1},
      {{10, 20}, HHT_BELOW, -1},
      {{-1, -1}, HHT_TOLEFT | HHT_ABOVE, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pt.x) + "," + std::to_string(c.pt.y));
    HDHITTESTINFO hit{};
    hit.pt = c.pt;
    EXPECT_EQ(SendMessageW(header_, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), c.item);
    EXPECT_EQ(hit.flags, c.flags);
    EXPECT_EQ(hit.iItem, c.item);
  }
}

TEST_F(HeaderTest, DividerDragNotifiesAndCanBeForbidden) {
  struct Case {
    const char* name;
    DWORD style;
    bool forbid_begin;
    bool forbid_changing;
    Names heard;
    int width;
  } cases[] = {
      {"plain",
       HDS_BUTTONS,
       false,
       false,
       {"BEGINTRACK 0 50", "TRACK 0 60", "TRACK 0 70", "ENDTRACK 0 70", "ITEMCHANGING 0 70",
        "ITEMCHANGED 0 70"},
       70},
      {"begin forbidden", HDS_BUTTONS, true, false, {"BEGINTRACK 0 50"}, 50},
      {"change forbidden",
       HDS_BUTTONS,
       false,
       true,
       {"BEGINTRACK 0 50", "TRACK 0 60", "TRACK 0 70", "ENDTRACK 0 70", "ITEMCHANGING 0 70"},
       50},
      {"full drag",
       HDS_BUTTONS | HDS_FULLDRAG,
       false,
       false,
       {"BEGINTRACK 0 50", "TRACK 0 60", "ITEMCHANGING 0 60", "ITEMCHANGED 0 60", "TRACK 0 70",
        "ITEMCHANGING 0 70", "ITEMCHANGED 0 70", "ENDTRACK 0 70"},
       70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    H() = HeaderLog{};
    MakeHeader(c.style);
    Add(u"A", 50);
    Add(u"B", 50);
    H().forbid_begin = c.forbid_begin;
    H().forbid_changing = c.forbid_changing;
    ui.Drag(header_, {49, 10}, {69, 10}, 2);
    EXPECT_EQ(H().heard, c.heard);
    EXPECT_EQ(Width(0), c.width);
    EXPECT_EQ(GetCapture(), nullptr);
    // No click comes of a divider drag.
    DestroyWindow(owner_);
    owner_ = nullptr;
  }
}

TEST_F(HeaderTest, TrackAnswerEndsTheDragAndWidthsStayNonNegative) {
  MakeHeader();
  Add(u"A", 50);
  H().stop_track_at = 40;
  ui.Drag(header_, {49, 10}, {19, 10}, 3);
  EXPECT_EQ(H().heard, (Names{"BEGINTRACK 0 50", "TRACK 0 40", "ENDTRACK 0 50", "ITEMCHANGING 0 50",
                              "ITEMCHANGED 0 50"}));
  EXPECT_EQ(Width(0), 50);
  H().heard.clear();
  H().stop_track_at = -1;
  // Apart in time, so that no press makes a double click.
  ui.Advance(1000);
  ui.Drag(header_, {49, 10}, {0, 10}, 1);
  EXPECT_EQ(Width(0), 1);
  ui.Advance(1000);
  ui.Drag(header_, {1, 10}, {-40, 10}, 1);
  EXPECT_EQ(Width(0), 0);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(HeaderTest, ClicksNotifyOnlyWithButtonsAndDividerDoubleClicks) {
  for (DWORD style : {static_cast<DWORD>(HDS_BUTTONS), static_cast<DWORD>(HDS_HORZ)}) {
    SCOPED_TRACE(style);
    H() = HeaderLog{};
    MakeHeader(style);
    Add(u"A", 50);
    Add(u"B", 50);
    ui.Click(header_, {70, 10});
    // A press carried off the item is no click.
    ui.Drag(header_, {20, 10}, {80, 10}, 2);
    EXPECT_EQ(H().heard, style == HDS_BUTTONS ? Names{"ITEMCLICK 1"} : Names{});
    H().heard.clear();
    ui.Advance(1000);
    ui.DoubleClick(header_, {49, 10});
    EXPECT_EQ(H().heard.back(), "DIVIDERDBLCLICK 0");
    DestroyWindow(owner_);
    owner_ = nullptr;
  }
}

TEST_F(HeaderTest, OwnerDrawnItemsGoToTheParentAndTheDividerCursorIsTheSplitOne) {
  MakeHeader();
  Add(u"Plain", 50);
  Add(u"Drawn", 50, 0x7FFF, HDF_OWNERDRAW);
  UpdateWindow(header_);
  ui.RunUntilIdle();
  ASSERT_FALSE(H().heard.empty());
  EXPECT_EQ(H().heard.back(), "WM_DRAWITEM type=100 item=1 data=150");

  HCURSOR split =
      LoadCursorW(GetModuleHandleW(u"user32.dll"), MAKEINTRESOURCEW(kPlatHeaderSplitCursor));
  ASSERT_NE(split, nullptr);
  ui.MoveTo(header_, {49, 10});
  EXPECT_EQ(GetCursor(), split);
  ui.MoveTo(header_, {20, 10});
  EXPECT_NE(GetCursor(), split);
}

TEST_F(HeaderTest, ThePlainLook) {
  MakeHeader(HDS_HORZ | HDS_BUTTONS);
  SendMessageW(header_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
  {
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 16, 16);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT all{0, 0, 16, 16}, inner{5, 5, 11, 11};
    HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
    FillRect(mem, &all, green);
    FillRect(mem, &inner, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DeleteObject(green);
    SelectObject(mem, old);
    ImageList_Add(images, bmp, nullptr);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
  }
  SendMessageW(header_, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
  Add(u"Name", 70, 0x7FFF, HDF_STRING | HDF_SORTUP);
  Add(u"Size", 60, 0x7FFF, HDF_STRING | HDF_RIGHT | HDF_SORTDOWN);
  Add(u"Kind", 60, 0x7FFF, HDF_STRING | HDF_IMAGE);
  Add(u"A title cut short", 70, 0x7FFF, HDF_STRING | HDF_CENTER);
  UpdateWindow(header_);
  ui.RunUntilIdle();
  ui.ExpectImageNear(ui.Capture(header_), DataPath("header_plain.png"), 0);
  DestroyWindow(owner_);
  owner_ = nullptr;
  ImageList_Destroy(images);
}

}  // namespace
}  // namespace controls_test
