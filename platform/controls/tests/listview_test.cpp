// List view: columns, rows and texts, finds and walks, the notification
// orders of clicks, keys, deletions, check boxes and column clicks, hit
// tests and rectangles, label editing, image-list ownership, scrolling,
// custom and owner draw, a caller's delete rule, and the plain look.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/controls/image_list.h"
#include "platform/controls/tests/controls_fixture.h"

std::string PlatListViewScript(const uint8_t* data, size_t size);

namespace controls_test {
namespace listview_test {
namespace {

using Names = std::vector<std::string>;
using plat::test::UiSession;

std::string Hex(UINT v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%x", v);
  return buffer;
}

std::string LvRect(const RECT& rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) +
         "," + std::to_string(rc.bottom);
}

std::string Narrow(const WCHAR* text) {
  std::string out;
  for (const WCHAR* p = text; p && *p; ++p) out += static_cast<char>(*p);
  return out;
}

// What the list's parent heard, and its answers.
struct ListLog {
  Names heard;
  bool forbid_changing = false;
  LRESULT delete_all_answer = FALSE;
  bool forbid_label_edit = false;
  bool accept_label = true;
  bool log_draw = false;
  bool log_focus = false;
  std::u16string callback_text = u"called";
  bool callback_keep = false;
  int measure_height = 0;
  int measures = 0;
  std::vector<UINT> drawn;       // item ids of WM_DRAWITEM
  COLORREF row_text = CLR_NONE;  // custom draw: text colour given for row 1
};
ListLog& L() {
  static ListLog l;
  return l;
}

LRESULT ListParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MEASUREITEM) {
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    ++L().measures;
    if (L().measure_height) mis->itemHeight = static_cast<UINT>(L().measure_height);
    return TRUE;
  }
  if (message == WM_DRAWITEM) {
    const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (dis->CtlType == ODT_LISTVIEW) L().drawn.push_back(dis->itemID);
    return TRUE;
  }
  if (message != WM_NOTIFY) return DefWindowProcW(hwnd, message, wParam, lParam);
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lParam);
  const auto* act = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
  auto& heard = L().heard;
  switch (hdr->code) {
    case LVN_ITEMCHANGING:
      heard.push_back("CHANGING " + std::to_string(nm->iItem) + " " + Hex(nm->uOldState) + ">" +
                      Hex(nm->uNewState) + " " + Hex(nm->uChanged));
      return L().forbid_changing;
    case LVN_ITEMCHANGED:
      heard.push_back("CHANGED " + std::to_string(nm->iItem) + " " + Hex(nm->uOldState) + ">" +
                      Hex(nm->uNewState) + " " + Hex(nm->uChanged));
      return 0;
    case LVN_INSERTITEM:
      heard.push_back("INSERT " + std::to_string(nm->iItem));
      return 0;
    case LVN_DELETEITEM:
      heard.push_back("DELETE " + std::to_string(nm->iItem) + " " + std::to_string(nm->lParam));
      return 0;
    case LVN_DELETEALLITEMS:
      heard.push_back("DELETEALL");
      return L().delete_all_answer;
    case LVN_COLUMNCLICK:
      heard.push_back("COLUMNCLICK " + std::to_string(nm->iSubItem));
      return 0;
    case HDN_ITEMCLICKW:
      heard.push_back("HDN_ITEMCLICK " +
                      std::to_string(reinterpret_cast<const NMHEADERW*>(lParam)->iItem));
      return 0;
    case LVN_BEGINDRAG:
      heard.push_back("BEGINDRAG " + std::to_string(nm->iItem));
      return 0;
    case LVN_BEGINRDRAG:
      heard.push_back("BEGINRDRAG " + std::to_string(nm->iItem));
      return 0;
    case LVN_ITEMACTIVATE:
      heard.push_back("ACTIVATE " + std::to_string(act->iItem));
      return 0;
    case LVN_KEYDOWN:
      heard.push_back("KEYDOWN " + std::to_string(reinterpret_cast<NMLVKEYDOWN*>(lParam)->wVKey));
      return 0;
    case NM_CLICK:
      heard.push_back("NM_CLICK " + std::to_string(act->iItem));
      return 0;
    case NM_DBLCLK:
      heard.push_back("NM_DBLCLK " + std::to_string(act->iItem));
      return 0;
    case NM_RCLICK:
      heard.push_back("NM_RCLICK " + std::to_string(act->iItem));
      return 0;
    case NM_RETURN:
      heard.push_back("NM_RETURN");
      return 0;
    case NM_SETFOCUS:
    case NM_KILLFOCUS:
      if (L().log_focus) heard.push_back(hdr->code == NM_SETFOCUS ? "NM_SETFOCUS" : "NM_KILLFOCUS");
      return 0;
    case LVN_BEGINLABELEDITW: {
      const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
      heard.push_back("BEGINEDIT " + std::to_string(info->item.iItem) + " " +
                      Narrow(info->item.pszText));
      return L().forbid_label_edit;
    }
    case LVN_ENDLABELEDITW: {
      const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
      heard.push_back("ENDEDIT " + std::to_string(info->item.iItem) + " " +
                      (info->item.pszText ? Narrow(info->item.pszText) : "<null>"));
      return L().accept_label;
    }
    case LVN_GETDISPINFOW: {
      auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
      heard.push_back("GETDISPINFO " + std::to_string(info->item.iItem) + " " +
                      std::to_string(info->item.iSubItem));
      if (info->item.mask & LVIF_TEXT) {
        const std::u16string& text = L().callback_text;
        const size_t n =
            std::min(text.size(), static_cast<size_t>(std::max(info->item.cchTextMax - 1, 0)));
        std::copy_n(text.data(), n, info->item.pszText);
        info->item.pszText[n] = 0;
      }
      if (info->item.mask & LVIF_IMAGE) info->item.iImage = 1;
      if (L().callback_keep) info->item.mask |= LVIF_DI_SETITEM;
      return 0;
    }
    case LVN_GETINFOTIPW: {
      auto* tip = reinterpret_cast<NMLVGETINFOTIPW*>(lParam);
      heard.push_back("GETINFOTIP " + std::to_string(tip->iItem) + " " +
                      std::to_string(tip->iSubItem) + " " + std::to_string(tip->dwFlags) + " " +
                      Narrow(tip->pszText));
      const std::u16string text = u"Info";
      std::copy_n(text.c_str(), text.size() + 1, tip->pszText);
      return 0;
    }
    case NM_CUSTOMDRAW: {
      auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
      if (hdr->hwndFrom != GetDlgItem(hwnd, 5150)) return CDRF_DODEFAULT;  // the header's
      if (!L().log_draw) return CDRF_DODEFAULT;
      const DWORD stage = cd->nmcd.dwDrawStage;
      if (stage == CDDS_PREPAINT) {
        heard.push_back("PREPAINT");
        return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
      }
      if (stage == CDDS_ITEMPREPAINT) {
        heard.push_back("ITEM " + std::to_string(cd->nmcd.dwItemSpec) +
                        " state=" + Hex(cd->nmcd.uItemState));
        if (cd->nmcd.dwItemSpec == 1) {
          cd->clrText = RGB(255, 0, 0);
          return CDRF_NOTIFYSUBITEMDRAW;
        }
        return CDRF_DODEFAULT;
      }
      if (stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
        heard.push_back("SUBITEM " + std::to_string(cd->nmcd.dwItemSpec) + "." +
                        std::to_string(cd->iSubItem));
        return CDRF_DODEFAULT;
      }
      if (stage == CDDS_POSTPAINT) heard.push_back("POSTPAINT");
      return CDRF_DODEFAULT;
    }
  }
  return 0;
}

class ListViewTest : public ControlsTest {
 protected:
  ListViewTest() { L() = ListLog{}; }
  ~ListViewTest() override {
    if (owner_ && IsWindow(owner_)) DestroyWindow(owner_);
  }
  HWND MakeList(DWORD style = LVS_REPORT | LVS_SHOWSELALWAYS, RECT rc = {0, 0, 300, 200}) {
    if (!owner_) owner_ = ui.CreateTopLevel(u"Lists", ListParentProc, RECT{100, 100, 500, 400});
    list_ = Make(u"SysListView32", u"", style | WS_BORDER, 5150, rc, owner_);
    SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 TRUE);
    return list_;
  }
  void Column(const std::u16string& text, int width, int at = 0x7FFF) {
    LVCOLUMNW c{};
    c.mask = LVCF_TEXT | LVCF_WIDTH;
    std::u16string copy = text;
    c.pszText = copy.data();
    c.cx = width;
    SendMessageW(list_, LVM_INSERTCOLUMNW, at, reinterpret_cast<LPARAM>(&c));
  }
  int Add(const std::u16string& text, LPARAM param = 0, int at = 0x7FFF) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = at;
    std::u16string copy = text;
    item.pszText = text == u"<callback>" ? LPSTR_TEXTCALLBACKW : copy.data();
    item.lParam = param;
    return static_cast<int>(
        SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  }
  BOOL SetText(int item, int sub, const std::u16string& text) {
    LVITEMW li{};
    li.iSubItem = sub;
    std::u16string copy = text;
    li.pszText = copy.data();
    return static_cast<BOOL>(
        SendMessageW(list_, LVM_SETITEMTEXTW, item, reinterpret_cast<LPARAM>(&li)));
  }
  std::string Text(int item, int sub = 0, int size = 64) {
    std::vector<WCHAR> buffer(static_cast<size_t>(std::max(size, 1)), 0);
    LVITEMW li{};
    li.iSubItem = sub;
    li.pszText = buffer.data();
    li.cchTextMax = size;
    SendMessageW(list_, LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&li));
    return Narrow(buffer.data());
  }
  void SetState(int item, UINT state, UINT mask) {
    LVITEMW li{};
    li.state = state;
    li.stateMask = mask;
    SendMessageW(list_, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&li));
  }
  UINT State(int item, UINT mask = 0xFFFF) {
    return static_cast<UINT>(SendMessageW(list_, LVM_GETITEMSTATE, item, mask));
  }
  int Next(int start, UINT flags) {
    return static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, start, flags));
  }
  RECT ItemRect(int item, int code) {
    RECT rc{code, 0, 0, 0};
    SendMessageW(list_, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&rc));
    return rc;
  }
  POINT Centre(int item) {
    const RECT rc = ItemRect(item, LVIR_LABEL);
    return POINT{rc.left + 4, (rc.top + rc.bottom) / 2};
  }
  // Selected rows as a string, e.g. "0 2".
  std::string Selected() {
    std::string out;
    for (int k = Next(-1, LVNI_SELECTED); k >= 0; k = Next(k, LVNI_SELECTED))
      out += (out.empty() ? "" : " ") + std::to_string(k);
    return out;
  }
  void ClickWith(UINT vk_modifier, POINT at) {
    ui.InjectKey(vk_modifier, true);
    ui.RunUntilIdle();
    L().heard.clear();  // the modifier's own LVN_KEYDOWN
    ui.Click(list_, at);
    ui.InjectKey(vk_modifier, false);
    ui.RunUntilIdle();
  }
  void Fill(int rows) {
    Column(u"Name", 120);
    Column(u"Size", 80);
    for (int k = 0; k < rows; ++k) Add(u"Row " + std::u16string(1, u'a' + k), 100 + k);
  }

  HWND owner_ = nullptr;
  HWND list_ = nullptr;
};

TEST_F(ListViewTest, ColumnsItemsAndTexts) {
  MakeList();
  Column(u"Name", 100);
  Column(u"Size", 60);
  Column(u"Kind", 50, 1);  // between the two
  HWND header = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(GetDlgCtrlID(header), 0);
  EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageW(list_, LVM_GETCOLUMNWIDTH, 1, 0), 50);
  WCHAR buffer[16] = {};
  LVCOLUMNW c{};
  c.mask = LVCF_TEXT | LVCF_WIDTH;
  c.pszText = buffer;
  c.cchTextMax = 16;
  ASSERT_TRUE(SendMessageW(list_, LVM_GETCOLUMNW, 2, reinterpret_cast<LPARAM>(&c)));
  EXPECT_EQ(Narrow(buffer), "Size");
  EXPECT_EQ(c.cx, 60);
  // Only the text changes, in the list and in its header.
  c.mask = LVCF_TEXT;
  std::u16string bytes = u"Bytes";
  c.pszText = bytes.data();
  EXPECT_TRUE(SendMessageW(list_, LVM_SETCOLUMNW, 2, reinterpret_cast<LPARAM>(&c)));
  EXPECT_EQ(SendMessageW(list_, LVM_GETCOLUMNWIDTH, 2, 0), 60);
  HDITEMW hi{};
  hi.mask = HDI_TEXT;
  hi.pszText = buffer;
  hi.cchTextMax = 16;
  SendMessageW(header, HDM_GETITEMW, 2, reinterpret_cast<LPARAM>(&hi));
  EXPECT_EQ(Narrow(buffer), "Bytes");
  EXPECT_FALSE(SendMessageW(list_, LVM_GETCOLUMNW, 3, reinterpret_cast<LPARAM>(&c)));

  L().heard.clear();
  EXPECT_EQ(Add(u"beta", 2), 0);
  EXPECT_EQ(Add(u"alpha", 1, 0), 0);
  EXPECT_EQ(Add(u"gamma", 3, 99), 2);  // past the end appends
  EXPECT_EQ(L().heard, (Names{"INSERT 0", "INSERT 0", "INSERT 2"}));
  EXPECT_TRUE(SetText(1, 2, u"12 KB"));
  EXPECT_FALSE(SetText(1, 3, u"beyond the columns"));
  EXPECT_FALSE(SetText(7, 1, u"no such row"));
  EXPECT_EQ(Text(1), "beta");
  EXPECT_EQ(Text(1, 2), "12 KB");
  EXPECT_EQ(Text(1, 1), "");
  EXPECT_EQ(Text(1, 7), "");
  EXPECT_EQ(Text(1, 2, 3), "12");  // truncated to the buffer
  // Traces name the list's own messages.
  ui.ClearTrace();
  EXPECT_EQ(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(ui.TraceNames(list_), (Names{"LVM_GETITEMCOUNT"}));

  // Deleting a column takes its cells along.
  EXPECT_TRUE(SendMessageW(list_, LVM_DELETECOLUMN, 1, 0));
  EXPECT_EQ(Text(1, 1), "12 KB");
  EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 2);

  // Callback texts are asked for each time, or once with LVIF_DI_SETITEM.
  Add(u"<callback>", 4);
  L().heard.clear();
  EXPECT_EQ(Text(3), "called");
  EXPECT_EQ(Text(3), "called");
  EXPECT_EQ(L().heard, (Names{"GETDISPINFO 3 0", "GETDISPINFO 3 0"}));
  L().callback_keep = true;
  L().callback_text = u"kept";
  EXPECT_EQ(Text(3), "kept");
  L().callback_text = u"changed";
  EXPECT_EQ(Text(3), "kept");
}

TEST_F(ListViewTest, SortedInsertionFindsAndWalks) {
  MakeList(LVS_REPORT | LVS_SORTASCENDING);
  Column(u"Name", 100);
  for (const char16_t* text : {u"pear", u"Apple", u"fig", u"apricot", u"Banana"}) Add(text, 0);
  std::string order;
  for (int k = 0; k < 5; ++k) order += Text(k) + " ";
  EXPECT_EQ(order, "Apple apricot Banana fig pear ");
  for (int k = 0; k < 5; ++k) {
    LVITEMW li{};
    li.mask = LVIF_PARAM;
    li.iItem = k;
    li.lParam = 10 * k;
    SendMessageW(list_, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&li));
  }
  struct Case {
    UINT flags;
    const char16_t* text;
    LPARAM param;
    int start;
    int found;
  } cases[] = {
      {LVFI_PARAM, nullptr, 30, -1, 3},
      {LVFI_PARAM, nullptr, 30, 3, -1},  // the search starts after the start
      {LVFI_PARAM | LVFI_WRAP, nullptr, 30, 3, 3},
      {LVFI_PARAM | LVFI_WRAP, nullptr, 0, 2, 0},
      {LVFI_PARAM, nullptr, 31, -1, -1},
      {LVFI_STRING, u"FIG", 0, -1, 3},
      {LVFI_STRING, u"fi", 0, -1, -1},
      {LVFI_STRING | LVFI_PARTIAL, u"ap", 0, -1, 0},
      {LVFI_STRING | LVFI_PARTIAL, u"ap", 0, 0, 1},
      {LVFI_STRING | LVFI_PARTIAL, u"ap", 0, 1, -1},
      {LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP, u"ap", 0, 1, 0},
      {LVFI_STRING, nullptr, 0, -1, -1},
      {0, u"pear", 0, -1, -1},
  };
  for (const Case& c : cases) {
    LVFINDINFOW find{};
    find.flags = c.flags;
    find.psz = c.text;
    find.lParam = c.param;
    EXPECT_EQ(SendMessageW(list_, LVM_FINDITEMW, c.start, reinterpret_cast<LPARAM>(&find)), c.found)
        << c.flags << " start " << c.start;
  }
  EXPECT_EQ(SendMessageW(list_, LVM_FINDITEMW, -1, 0), -1);

  SetState(1, LVIS_SELECTED, LVIS_SELECTED);
  SetState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SetState(4, LVIS_CUT, LVIS_CUT);
  struct Walk {
    int start;
    UINT flags;
    int next;
  } walks[] = {
      {-1, LVNI_ALL, 0},     {0, LVNI_ALL, 1},
      {4, LVNI_ALL, -1},     {-1, LVNI_SELECTED, 1},
      {1, LVNI_SELECTED, 3}, {3, LVNI_SELECTED, -1},
      {-1, LVNI_FOCUSED, 3}, {-1, LVNI_CUT, 4},
      {2, LVNI_ABOVE, 1},    {3, LVNI_ABOVE | LVNI_SELECTED, 1},
      {1, LVNI_BELOW, 2},    {4, LVNI_BELOW, -1},
      {0, LVNI_TOLEFT, -1},
  };
  for (const Walk& w : walks)
    EXPECT_EQ(Next(w.start, w.flags), w.next) << w.start << " flags " << w.flags;
  EXPECT_EQ(SendMessageW(list_, LVM_GETSELECTEDCOUNT, 0, 0), 2);
  // Index -1 reaches every row.
  SetState(-1, 0, LVIS_SELECTED);
  EXPECT_EQ(Selected(), "");
  SetState(-1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(Selected(), "0 1 2 3 4");
  EXPECT_EQ(State(99), 0u);
}

TEST_F(ListViewTest, SortItemsWithAComparisonOfItemDataOrIndexes) {
  MakeList();
  Fill(4);  // params 100..103
  auto reverse = [](LPARAM a, LPARAM b, LPARAM) -> int { return a > b ? -1 : a < b ? 1 : 0; };
  EXPECT_TRUE(SendMessageW(list_, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(+reverse)));
  EXPECT_EQ(Text(0) + Text(3), "Row dRow a");
  // Indexes for LVM_SORTITEMSEX; a comparison that answers nonsense
  // leaves the rows in some order, all of them still there.
  auto nonsense = [](LPARAM, LPARAM, LPARAM) -> int { return 1; };
  EXPECT_TRUE(SendMessageW(list_, LVM_SORTITEMSEX, 0, reinterpret_cast<LPARAM>(+nonsense)));
  std::string all;
  for (int k = 0; k < 4; ++k) all += Text(k);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0), 4);
  EXPECT_FALSE(SendMessageW(list_, LVM_SORTITEMS, 0, 0));
}

struct ClickCase {
  const char* name;
  DWORD style;
  std::vector<std::pair<int, UINT>> before;  // rows selected first (item, state)
  UINT modifier;                             // 0, VK_CONTROL or VK_SHIFT
  int target;                                // row clicked; -1: empty space
  bool forbid;
  Names heard;
  std::string selected;
};

TEST_F(ListViewTest, ClickOrdersTable) {
  constexpr UINT kSF = LVIS_SELECTED | LVIS_FOCUSED;
  const ClickCase cases[] = {
      {"single selection",
       LVS_SINGLESEL,
       {{0, kSF}},
       0,
       2,
       false,
       {"CHANGING 0 3>0 8", "CHANGED 0 3>0 8", "CHANGING 2 0>3 8", "CHANGED 2 0>3 8", "NM_CLICK 2"},
       "2"},
      {"single selection forbidden",
       LVS_SINGLESEL,
       {{0, kSF}},
       0,
       2,
       true,
       // Row 0 kept its selection, so row 2 cannot take one.
       {"CHANGING 0 3>0 8", "NM_CLICK 2"},
       "0"},
      {"empty space",
       0,
       {{1, kSF}},
       0,
       -1,
       false,
       {"CHANGING 1 3>1 8", "CHANGED 1 3>1 8", "NM_CLICK -1"},
       ""},
      {"ctrl adds",
       0,
       {{0, kSF}},
       VK_CONTROL,
       2,
       false,
       {"CHANGING 0 3>2 8", "CHANGED 0 3>2 8", "CHANGING 2 0>3 8", "CHANGED 2 0>3 8", "NM_CLICK 2"},
       "0 2"},
      {"ctrl removes",
       0,
       {{0, LVIS_SELECTED}, {2, kSF}},
       VK_CONTROL,
       0,
       false,
       {"CHANGING 2 3>2 8", "CHANGED 2 3>2 8", "CHANGING 0 2>1 8", "CHANGED 0 2>1 8", "NM_CLICK 0"},
       "2"},
      {"ctrl on empty space keeps", 0, {{1, kSF}}, VK_CONTROL, -1, false, {"NM_CLICK -1"}, "1"},
      {"shift extends from the mark",
       0,
       {{1, kSF}},
       VK_SHIFT,
       3,
       false,
       {"CHANGING 1 3>2 8", "CHANGED 1 3>2 8", "CHANGING 2 0>2 8", "CHANGED 2 0>2 8",
        "CHANGING 3 0>3 8", "CHANGED 3 0>3 8", "NM_CLICK 3"},
       "1 2 3"},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    L() = ListLog{};
    MakeList(LVS_REPORT | LVS_SHOWSELALWAYS | c.style);
    Fill(5);
    for (const auto& [item, state] : c.before) SetState(item, state, state);
    // The mark follows the last row set, as a click there would leave it.
    SendMessageW(list_, LVM_SETSELECTIONMARK, 0, c.before.back().first);
    SetFocus(list_);
    L().heard.clear();
    L().forbid_changing = c.forbid;
    const POINT at = c.target >= 0 ? Centre(c.target) : POINT{20, 180};
    if (c.modifier)
      ClickWith(c.modifier, at);
    else
      ui.Click(list_, at);
    EXPECT_EQ(L().heard, c.heard);
    EXPECT_EQ(Selected(), c.selected);
    DestroyWindow(list_);
    ui.Advance(1000);
  }
}

TEST_F(ListViewTest, DoubleClickActivatesAndDragsBegin) {
  MakeList();
  Fill(3);
  SetFocus(list_);
  L().heard.clear();
  ui.DoubleClick(list_, Centre(1));
  EXPECT_EQ(L().heard, (Names{"CHANGING 1 0>3 8", "CHANGED 1 0>3 8", "NM_CLICK 1", "NM_DBLCLK 1",
                              "ACTIVATE 1"}));
  ui.Advance(1000);
  L().heard.clear();
  const POINT from = Centre(0);
  ui.Drag(list_, from, POINT{from.x + 30, from.y + 40}, 3);
  EXPECT_EQ(L().heard, (Names{"CHANGING 1 3>0 8", "CHANGED 1 3>0 8", "CHANGING 0 0>3 8",
                              "CHANGED 0 0>3 8", "BEGINDRAG 0"}));
  EXPECT_EQ(GetCapture(), nullptr);
  // A right click selects and reports NM_RCLICK at the release.
  ui.Advance(1000);
  L().heard.clear();
  ui.Click(list_, Centre(2), VK_RBUTTON);
  EXPECT_EQ(L().heard.back(), "NM_RCLICK 2");
  EXPECT_EQ(Selected(), "2");
}

TEST_F(ListViewTest, ActivationStylesActivateOnSingleClicks) {
  MakeList();
  Fill(3);
  SetFocus(list_);
  SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_ONECLICKACTIVATE,
               LVS_EX_ONECLICKACTIVATE);
  ui.Click(list_, Centre(0));
  EXPECT_EQ(L().heard.back(), "ACTIVATE 0");
  ui.Advance(1000);
  SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE,
               LVS_EX_ONECLICKACTIVATE | LVS_EX_TWOCLICKACTIVATE, LVS_EX_TWOCLICKACTIVATE);
  L().heard.clear();
  ui.Click(list_, Centre(1));  // first click selects
  EXPECT_EQ(L().heard.back(), "NM_CLICK 1");
  ui.Advance(1000);
  ui.Click(list_, Centre(1));  // the second on the selected row activates
  EXPECT_EQ(L().heard.back(), "ACTIVATE 1");
}

TEST_F(ListViewTest, KeyboardMovesWithKeyDownFirst) {
  MakeList();
  Fill(6);
  SetFocus(list_);
  L().heard.clear();
  ui.Key(VK_DOWN);  // no focus yet: the first row
  ui.Key(VK_DOWN);
  EXPECT_EQ(L().heard,
            (Names{"KEYDOWN 40", "CHANGING 0 0>3 8", "CHANGED 0 0>3 8", "KEYDOWN 40",
                   "CHANGING 0 3>0 8", "CHANGED 0 3>0 8", "CHANGING 1 0>3 8", "CHANGED 1 0>3 8"}));
  L().heard.clear();
  ui.Key(VK_DOWN, UiSession::kShift);
  ui.Key(VK_DOWN, UiSession::kShift);
  EXPECT_EQ(Selected(), "1 2 3");
  ui.Key(VK_UP, UiSession::kCtrl);  // the focus moves alone
  EXPECT_EQ(Selected(), "1 2 3");
  EXPECT_EQ(Next(-1, LVNI_FOCUSED), 2);
  ui.Key(VK_SPACE, UiSession::kCtrl);
  EXPECT_EQ(Selected(), "1 3");
  ui.Key(VK_END);
  EXPECT_EQ(Selected(), "5");
  ui.Key(VK_HOME);
  EXPECT_EQ(Selected(), "0");
  L().heard.clear();
  ui.Key(VK_RETURN);
  EXPECT_EQ(L().heard, (Names{"KEYDOWN 13", "NM_RETURN", "ACTIVATE 0"}));

  // Letters search by prefix; a pause on the clock starts a new prefix.
  ui.Type(u"row d");
  EXPECT_EQ(Selected(), "3");
  ui.Advance(1500);
  ui.Type(u"r");  // one letter again steps on from the focused row
  EXPECT_EQ(Selected(), "4");
  ui.Advance(1500);
  ui.Type(u"x");
  EXPECT_EQ(Selected(), "4");
}

TEST_F(ListViewTest, DeletionsNotify) {
  MakeList();
  Fill(4);
  SetState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  L().heard.clear();
  EXPECT_TRUE(SendMessageW(list_, LVM_DELETEITEM, 2, 0));
  EXPECT_FALSE(SendMessageW(list_, LVM_DELETEITEM, 3, 0));
  EXPECT_EQ(L().heard, (Names{"DELETE 2 102"}));
  EXPECT_EQ(Selected(), "");
  EXPECT_EQ(Text(2), "Row d");

  const Names every{"DELETEALL", "DELETE 0 100", "DELETE 1 101", "DELETE 2 103"};
  const Names quiet{"DELETEALL"};
  for (LRESULT answer : {FALSE, TRUE}) {
    SCOPED_TRACE(answer);
    L().heard.clear();
    L().delete_all_answer = answer;
    EXPECT_TRUE(SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(L().heard, answer ? quiet : every);
    EXPECT_EQ(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0), 0);
    Add(u"Row a", 100);
    Add(u"Row b", 101);
    Add(u"Row d", 103);
  }
  // The rows left are announced when the window goes.
  L().heard.clear();
  L().delete_all_answer = FALSE;
  DestroyWindow(list_);
  EXPECT_EQ(L().heard, every);
}

TEST_F(ListViewTest, CheckBoxesToggleOnTheStateImageAndSpace) {
  MakeList();
  Fill(3);
  SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
  auto check = [&](int item) { return State(item, LVIS_STATEIMAGEMASK) >> 12; };
  EXPECT_EQ(check(0), 1u);
  ASSERT_NE(SendMessageW(list_, LVM_GETIMAGELIST, LVSIL_STATE, 0), 0);
  LVHITTESTINFO hit{};
  const RECT icon = ItemRect(1, LVIR_ICON);
  hit.pt = POINT{icon.left - 8, (icon.top + icon.bottom) / 2};
  EXPECT_EQ(SendMessageW(list_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
  EXPECT_EQ(hit.flags, LVHT_ONITEMSTATEICON);
  SetFocus(list_);
  L().heard.clear();
  ui.Click(list_, hit.pt);
  EXPECT_EQ(L().heard, (Names{"CHANGING 1 1000>2000 8", "CHANGED 1 1000>2000 8", "NM_CLICK 1"}));
  EXPECT_EQ(check(1), 2u);
  EXPECT_EQ(Selected(), "");  // the check alone changes
  SetState(0, LVIS_FOCUSED, LVIS_FOCUSED);
  ui.Key(VK_SPACE);
  EXPECT_EQ(check(0), 2u);
}

TEST_F(ListViewTest, ColumnClicksComeThroughTheHeaderUnlessNoSortHeader) {
  for (DWORD extra : {0u, static_cast<DWORD>(LVS_NOSORTHEADER)}) {
    SCOPED_TRACE(extra);
    L() = ListLog{};
    MakeList(LVS_REPORT | extra);
    Fill(2);
    HWND header = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
    EXPECT_EQ((GetWindowLongW(header, GWL_STYLE) & HDS_BUTTONS) != 0, extra == 0);
    L().heard.clear();
    ui.Click(header, {150, 5});
    EXPECT_EQ(L().heard, extra ? Names{} : (Names{"HDN_ITEMCLICK 1", "COLUMNCLICK 1"}));
    DestroyWindow(list_);
    ui.Advance(1000);
  }
  // A divider drag in the header resizes the list's column.
  MakeList();
  Fill(2);
  HWND header = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
  ui.Drag(header, {119, 5}, {159, 5}, 2);
  EXPECT_EQ(SendMessageW(list_, LVM_GETCOLUMNWIDTH, 0, 0), 160);
  EXPECT_EQ(ItemRect(0, LVIR_BOUNDS).right, 240);
}

TEST_F(ListViewTest, HitTestsAndRectanglesWithAndWithoutFullRowAndImages) {
  for (bool full_row : {false, true}) {
    for (bool images : {false, true}) {
      SCOPED_TRACE(std::string(full_row ? "full row" : "label") + (images ? " images" : ""));
      L() = ListLog{};
      MakeList();
      Fill(3);
      SetText(1, 1, u"9 KB");
      HIMAGELIST small = nullptr;
      if (images) {
        small = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
        SendMessageW(list_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small));
      }
      if (full_row)
        SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT,
                     LVS_EX_FULLROWSELECT);
      const RECT bounds = ItemRect(1, LVIR_BOUNDS);
      const RECT icon = ItemRect(1, LVIR_ICON);
      const RECT label = ItemRect(1, LVIR_LABEL);
      const int height = bounds.bottom - bounds.top;
      EXPECT_EQ(bounds.left, 0);
      EXPECT_EQ(bounds.right, 200);
      EXPECT_EQ(icon.right - icon.left, images ? 16 : 0);
      EXPECT_EQ(label.left, icon.right);
      EXPECT_EQ(label.right, 120);
      EXPECT_EQ(ItemRect(0, LVIR_BOUNDS).bottom, bounds.top);
      EXPECT_GE(height, images ? 17 : 1);
      RECT sub{LVIR_BOUNDS, 1, 0, 0};
      sub.top = 1;
      sub.left = LVIR_BOUNDS;
      ASSERT_TRUE(SendMessageW(list_, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&sub)));
      EXPECT_EQ(LvRect(sub),
                "120," + std::to_string(bounds.top) + ",200," + std::to_string(bounds.bottom));
      const int y = (bounds.top + bounds.bottom) / 2;
      struct Case {
        POINT pt;
        UINT flags;
        int item;
        UINT sub_flags;
        int sub_item;
        int sub;
      } cases[] = {
          {{label.left + 3, y}, LVHT_ONITEMLABEL, 1, LVHT_ONITEMLABEL, 1, 0},
          {{images ? 5 : -100, y},
           images ? LVHT_ONITEMICON : LVHT_TOLEFT,
           images ? 1 : -1,
           images ? LVHT_ONITEMICON : LVHT_TOLEFT,
           images ? 1 : -1,
           0},
          // Right of the text in column 0 is the label only for full rows.
          {{110, y},
           full_row ? LVHT_ONITEMLABEL : LVHT_NOWHERE,
           full_row ? 1 : -1,
           full_row ? LVHT_ONITEMLABEL : LVHT_NOWHERE,
           full_row ? 1 : -1,
           0},
          {{150, y},
           full_row ? LVHT_ONITEMLABEL : LVHT_NOWHERE,
           full_row ? 1 : -1,
           LVHT_ONITEMLABEL,
           1,
           1},
          {{250, y}, LVHT_NOWHERE, -1, LVHT_NOWHERE, -1, 0},
          {{20, 190}, LVHT_NOWHERE, -1, LVHT_NOWHERE, -1, 0},
          {{20, -3}, LVHT_ABOVE, -1, LVHT_ABOVE, -1, 0},
          {{20, 500}, LVHT_BELOW, -1, LVHT_BELOW, -1, 0},
          {{900, y}, LVHT_TORIGHT, -1, LVHT_TORIGHT, -1, 0},
      };
      for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pt.x) + "," + std::to_string(c.pt.y));
        LVHITTESTINFO hit{};
        hit.pt = c.pt;
        EXPECT_EQ(SendMessageW(list_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), c.item);
        EXPECT_EQ(hit.flags, c.flags);
        LVHITTESTINFO subhit{};
        subhit.pt = c.pt;
        EXPECT_EQ(SendMessageW(list_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&subhit)),
                  c.sub_item);
        EXPECT_EQ(subhit.flags, c.sub_flags);
        if (c.sub_item >= 0) {
          EXPECT_EQ(subhit.iSubItem, c.sub);
        }
      }
      EXPECT_FALSE(SendMessageW(list_, LVM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&sub)));
      DestroyWindow(list_);
    }
  }
}

TEST_F(ListViewTest, LabelEditingThroughTheEditControl) {
  MakeList(LVS_REPORT | LVS_EDITLABELS);
  Fill(2);
  L().heard.clear();
  L().forbid_label_edit = true;
  EXPECT_EQ(SendMessageW(list_, LVM_EDITLABELW, 0, 0), 0);
  EXPECT_EQ(L().heard, (Names{"BEGINEDIT 0 Row a"}));
  L().forbid_label_edit = false;
  L().heard.clear();
  HWND edit = reinterpret_cast<HWND>(SendMessageW(list_, LVM_EDITLABELW, 0, 0));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETEDITCONTROL, 0, 0)), edit);
  EXPECT_EQ(GetFocus(), edit);
  ui.Type(u"Renamed");
  ui.Key(VK_RETURN);
  // The accepted text arrives as a text change of the row.
  EXPECT_EQ(L().heard, (Names{"BEGINEDIT 0 Row a", "ENDEDIT 0 Renamed", "CHANGING 0 0>0 1",
                              "CHANGED 0 0>0 1"}));
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(Text(0), "Renamed");
  EXPECT_EQ(GetFocus(), list_);
  // Escape cancels: the end carries no text and nothing changes.
  edit = reinterpret_cast<HWND>(SendMessageW(list_, LVM_EDITLABELW, 1, 0));
  ui.Type(u"Lost");
  ui.Key(VK_ESCAPE);
  EXPECT_EQ(L().heard.back(), "ENDEDIT 1 <null>");
  EXPECT_EQ(Text(1), "Row b");
  // A parent that refuses keeps the old text.
  L().accept_label = false;
  SendMessageW(list_, LVM_EDITLABELW, 1, 0);
  ui.Type(u"Refused");
  SetFocus(owner_);  // losing the focus ends the edit, keeping what was typed
  EXPECT_EQ(L().heard.back(), "ENDEDIT 1 Refused");
  EXPECT_EQ(Text(1), "Row b");
  EXPECT_EQ(SendMessageW(list_, LVM_GETEDITCONTROL, 0, 0), 0);

  // A second click on the focused row's label edits it after the
  // double-click time.
  L().accept_label = true;
  SetFocus(list_);
  ui.Click(list_, Centre(1));
  ui.Advance(1000);
  ui.Click(list_, Centre(1));
  EXPECT_EQ(SendMessageW(list_, LVM_GETEDITCONTROL, 0, 0), 0);
  ui.Advance(GetDoubleClickTime());
  EXPECT_NE(SendMessageW(list_, LVM_GETEDITCONTROL, 0, 0), 0);
  SendMessageW(list_, LVM_EDITLABELW, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(SendMessageW(list_, LVM_GETEDITCONTROL, 0, 0), 0);
}

TEST_F(ListViewTest, ImageListsAreDestroyedWithTheControlUnlessShared) {
  for (bool shared : {false, true}) {
    SCOPED_TRACE(shared);
    MakeList(LVS_REPORT | (shared ? LVS_SHAREIMAGELISTS : 0));
    HIMAGELIST small = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    HIMAGELIST normal = ImageList_Create(32, 32, ILC_COLOR32, 1, 1);
    EXPECT_EQ(SendMessageW(list_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small)),
              0);
    SendMessageW(list_, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(normal));
    EXPECT_EQ(SendMessageW(list_, LVM_GETIMAGELIST, LVSIL_SMALL, 0),
              reinterpret_cast<LRESULT>(small));
    EXPECT_EQ(SendMessageW(list_, LVM_SETIMAGELIST, 7, 0), 0);
    DestroyWindow(list_);
    // The creator's own destroy afterwards: a stale handle fails safely.
    EXPECT_EQ(ImageList_Destroy(small), shared ? TRUE : FALSE);
    EXPECT_EQ(ImageList_Destroy(normal), shared ? TRUE : FALSE);
  }
}

TEST_F(ListViewTest, ScrollingEnsureVisibleWheelAndTheHeaderFollowing) {
  MakeList();
  Column(u"Name", 250);
  Column(u"Size", 200);
  for (int k = 0; k < 40; ++k) Add(u"Row " + std::u16string(1, u'A' + k % 26), k);
  const int per_page = static_cast<int>(SendMessageW(list_, LVM_GETCOUNTPERPAGE, 0, 0));
  EXPECT_GT(per_page, 3);
  EXPECT_LT(per_page, 15);
  EXPECT_TRUE(GetWindowLongW(list_, GWL_STYLE) & WS_VSCROLL);
  EXPECT_TRUE(GetWindowLongW(list_, GWL_STYLE) & WS_HSCROLL);
  EXPECT_TRUE(SendMessageW(list_, LVM_ENSUREVISIBLE, 30, FALSE));
  EXPECT_EQ(SendMessageW(list_, LVM_GETTOPINDEX, 0, 0), 30 - per_page + 1);
  EXPECT_TRUE(SendMessageW(list_, LVM_ENSUREVISIBLE, 2, FALSE));
  EXPECT_EQ(SendMessageW(list_, LVM_GETTOPINDEX, 0, 0), 2);
  EXPECT_FALSE(SendMessageW(list_, LVM_ENSUREVISIBLE, 40, FALSE));
  SetFocus(list_);
  ui.Wheel(list_, {50, 50}, -WHEEL_DELTA);
  EXPECT_EQ(SendMessageW(list_, LVM_GETTOPINDEX, 0, 0), 5);
  SendMessageW(list_, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(SendMessageW(list_, LVM_GETTOPINDEX, 0, 0), 40 - per_page);
  // Rows keep their places relative to the top row.
  EXPECT_EQ(ItemRect(40 - per_page, LVIR_BOUNDS).top,
            ItemRect(0, LVIR_BOUNDS).top + 0 * 0 +
                (40 - per_page) * (ItemRect(1, LVIR_BOUNDS).top - ItemRect(0, LVIR_BOUNDS).top));
  HWND header = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
  EXPECT_TRUE(SendMessageW(list_, LVM_SCROLL, 40, 0));
  RECT place;
  GetWindowRect(header, &place);
  POINT origin{0, 0};
  ClientToScreen(list_, &origin);
  EXPECT_EQ(place.left - origin.x, -40);
  EXPECT_EQ(ItemRect(0, LVIR_BOUNDS).left, -40);
  ui.Key(VK_LEFT);
  EXPECT_EQ(ItemRect(0, LVIR_BOUNDS).left, -32);
}

TEST_F(ListViewTest, CustomDrawStagesAndOwnerDrawnRows) {
  MakeList();
  Fill(2);
  L().log_draw = true;
  SetState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SetFocus(list_);
  L().heard.clear();
  InvalidateRect(list_, nullptr, TRUE);
  UpdateWindow(list_);
  ui.RunUntilIdle();
  EXPECT_EQ(L().heard, (Names{"PREPAINT", "ITEM 0 state=11", "ITEM 1 state=0", "SUBITEM 1.0",
                              "SUBITEM 1.1", "POSTPAINT"}));
  // Row 1's text took the parent's red.
  const RECT label = ItemRect(1, LVIR_LABEL);
  const plat::Image shot = ui.Capture(list_);
  bool red = false;
  for (int y = label.top; y < label.bottom; ++y)
    for (int x = label.left; x < label.left + 30; ++x)
      if (GetRValue(ui.Pixel(list_, {x, y})) > GetGValue(ui.Pixel(list_, {x, y})) + 100) red = true;
  EXPECT_TRUE(red);
  (void)shot;
  DestroyWindow(list_);

  L() = ListLog{};
  L().measure_height = 24;
  MakeList(LVS_REPORT | LVS_OWNERDRAWFIXED);
  Fill(3);
  UpdateWindow(list_);
  ui.RunUntilIdle();
  EXPECT_EQ(L().measures, 1);
  EXPECT_EQ(ItemRect(1, LVIR_BOUNDS).top - ItemRect(0, LVIR_BOUNDS).top, 24);
  EXPECT_EQ(L().drawn, (std::vector<UINT>{0, 1, 2}));
}

TEST_F(ListViewTest, InfoTipsAskTheParentAndLabelTipsShowCutLabels) {
  plat::test::WindowMatch tips;
  tips.class_name = u"tooltips_class32";
  const auto shown_tip = [&]() -> HWND {
    for (HWND tip : ui.FindAll(tips))
      if (IsWindowVisible(tip)) return tip;
    return nullptr;
  };
  MakeList();
  Fill(2);
  SetText(1, 0, u"A label far too long for its column");
  SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_INFOTIP, LVS_EX_INFOTIP);
  ui.MoveTo(list_, Centre(0));
  ui.Advance(1000);
  ASSERT_FALSE(L().heard.empty());
  // A whole label: the parent's text starts empty.
  EXPECT_EQ(L().heard.back(), "GETINFOTIP 0 0 1 ");
  EXPECT_NE(shown_tip(), nullptr);
  ui.MoveTo(list_, Centre(1));
  ui.Advance(1000);
  EXPECT_EQ(L().heard.back(), "GETINFOTIP 1 0 0 A label far too long for its column");

  // Label tips alone: only a cut label shows one, and the parent is not asked.
  SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_INFOTIP | LVS_EX_LABELTIP,
               LVS_EX_LABELTIP);
  L().heard.clear();
  ui.MoveTo(list_, Centre(0));
  ui.Advance(1000);
  EXPECT_EQ(shown_tip(), nullptr);
  ui.MoveTo(list_, Centre(1));
  ui.Advance(1000);
  EXPECT_NE(shown_tip(), nullptr);
  EXPECT_EQ(L().heard, Names{});
  SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_LABELTIP, 0);
  EXPECT_EQ(ui.FindAll(tips).size(), 0u);
}

TEST_F(ListViewTest, WidthsViewsAndPages) {
  MakeList();
  Fill(3);
  SetText(1, 0, u"A much longer label");
  SetText(2, 1, u"Sub");
  const int label = static_cast<int>(SendMessageW(
      list_, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(u"A much longer label")));
  EXPECT_GT(label, 40);
  EXPECT_EQ(SendMessageW(list_, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(u"")), 0);
  // Autosize fits the widest text; with the header, the title too; the last
  // column then fills the rest of the list.
  EXPECT_TRUE(SendMessageW(list_, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE));
  const int fitted = static_cast<int>(SendMessageW(list_, LVM_GETCOLUMNWIDTH, 0, 0));
  EXPECT_GE(fitted, label + 4);
  EXPECT_LE(fitted, label + 20);
  EXPECT_TRUE(SendMessageW(list_, LVM_SETCOLUMNWIDTH, 1, LVSCW_AUTOSIZE));
  const int sub = static_cast<int>(SendMessageW(list_, LVM_GETCOLUMNWIDTH, 1, 0));
  EXPECT_LT(sub, 40);
  EXPECT_TRUE(SendMessageW(list_, LVM_SETCOLUMNWIDTH, 1, LVSCW_AUTOSIZE_USEHEADER));
  RECT client;
  GetClientRect(list_, &client);
  EXPECT_EQ(fitted + SendMessageW(list_, LVM_GETCOLUMNWIDTH, 1, 0), client.right);
  EXPECT_FALSE(SendMessageW(list_, LVM_SETCOLUMNWIDTH, 5, 10));

  // Without a column header the rows start at the top.
  const int with_header = ItemRect(0, LVIR_BOUNDS).top;
  EXPECT_GT(with_header, 0);
  SetWindowLongW(list_, GWL_STYLE, GetWindowLongW(list_, GWL_STYLE) | LVS_NOCOLUMNHEADER);
  EXPECT_EQ(ItemRect(0, LVIR_BOUNDS).top, 0);
  HWND header = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
  EXPECT_FALSE(IsWindowVisible(header));
  // The other views: one column of rows the width of the list, no header.
  SetWindowLongW(
      list_, GWL_STYLE,
      (GetWindowLongW(list_, GWL_STYLE) & ~(LVS_TYPEMASK | LVS_NOCOLUMNHEADER)) | LVS_LIST);
  EXPECT_FALSE(IsWindowVisible(header));
  EXPECT_EQ(LvRect(ItemRect(1, LVIR_BOUNDS)),
            "0," + std::to_string(ItemRect(0, LVIR_BOUNDS).bottom) + "," +
                std::to_string(client.right) + "," +
                std::to_string(2 * ItemRect(0, LVIR_BOUNDS).bottom));
  LVHITTESTINFO hit{};
  hit.pt = Centre(2);
  EXPECT_EQ(SendMessageW(list_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 2);
  SetWindowLongW(list_, GWL_STYLE, (GetWindowLongW(list_, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_REPORT);
  EXPECT_TRUE(IsWindowVisible(header));
  EXPECT_EQ(ItemRect(0, LVIR_BOUNDS).top, with_header);

  // Page Down goes to the last whole row shown, then a page on.
  while (SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0) < 40) Add(u"More", 0);
  const int page = static_cast<int>(SendMessageW(list_, LVM_GETCOUNTPERPAGE, 0, 0));
  SetFocus(list_);
  ui.Key(VK_HOME);
  ui.Key(VK_NEXT);
  EXPECT_EQ(Next(-1, LVNI_FOCUSED), page - 1);
  ui.Key(VK_NEXT);
  EXPECT_EQ(Next(-1, LVNI_FOCUSED), 2 * page - 2);
  EXPECT_EQ(SendMessageW(list_, LVM_GETTOPINDEX, 0, 0), page - 1);
  ui.Key(VK_PRIOR);
  EXPECT_EQ(Next(-1, LVNI_FOCUSED), page - 1);
}

TEST_F(ListViewTest, ImageCallbacksAndDoubleBufferingGiveTheSamePixels) {
  MakeList();
  HIMAGELIST small = ImageList_Create(16, 16, ILC_COLOR32, 2, 1);
  ImageList_SetImageCount(small, 2);
  SendMessageW(list_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small));
  Fill(2);
  LVITEMW li{};
  li.mask = LVIF_IMAGE;
  li.iItem = 1;
  li.iImage = I_IMAGECALLBACK;
  SendMessageW(list_, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&li));
  L().heard.clear();
  li.iImage = 0;
  SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&li));
  EXPECT_EQ(li.iImage, 1);  // the parent's answer
  EXPECT_EQ(L().heard, (Names{"GETDISPINFO 1 0"}));
  SetState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  UpdateWindow(list_);
  ui.RunUntilIdle();
  const plat::Image plain = ui.Capture(list_);
  SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_DOUBLEBUFFER, LVS_EX_DOUBLEBUFFER);
  UpdateWindow(list_);
  ui.RunUntilIdle();
  const plat::Image buffered = ui.Capture(list_);
  ASSERT_EQ(plain.width, buffered.width);
  ASSERT_EQ(plain.height, buffered.height);
  EXPECT_TRUE(plain.pixels == buffered.pixels);
}

// A header procedure that paints its items itself from the header's own
// answers, as the list panel does, and leaves the rest to the header.
WNDPROC g_header_proc = nullptr;
int g_header_paints = 0;
LRESULT PaintingHeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return CallWindowProcW(g_header_proc, hwnd, message, wParam, lParam);
  ++g_header_paints;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  const int count = static_cast<int>(SendMessageW(hwnd, HDM_GETITEMCOUNT, 0, 0));
  for (int k = 0; k < count; ++k) {
    RECT rc{};
    SendMessageW(hwnd, HDM_GETITEMRECT, k, reinterpret_cast<LPARAM>(&rc));
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    SendMessageW(hwnd, HDM_GETITEMW, k, reinterpret_cast<LPARAM>(&item));
    HBRUSH brush = CreateSolidBrush(k % 2 ? RGB(0, 128, 0) : RGB(128, 0, 0));
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
  }
  EndPaint(hwnd, &ps);
  return 0;
}

TEST_F(ListViewTest, AHeaderWhoseProcedureIsReplacedPaintsItself) {
  MakeList();
  Fill(2);
  HWND header = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
  g_header_paints = 0;
  g_header_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(header, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PaintingHeaderProc)));
  // Only the text of a column changes, and the header repaints it.
  LVCOLUMNW c{};
  c.mask = LVCF_TEXT;
  std::u16string text = u"Renamed";
  c.pszText = text.data();
  SendMessageW(list_, LVM_SETCOLUMNW, 1, reinterpret_cast<LPARAM>(&c));
  InvalidateRect(list_, nullptr, TRUE);
  UpdateWindow(list_);
  ui.RunUntilIdle();
  EXPECT_GT(g_header_paints, 0);
  EXPECT_EQ(ui.Pixel(header, {10, 5}), RGB(128, 0, 0));
  EXPECT_EQ(ui.Pixel(header, {130, 5}), RGB(0, 128, 0));
  SetWindowLongPtrW(header, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_header_proc));
}

// The list panel's deletion of a row's item (a negative index meaning the
// selected one): indexes outside the rows are ignored; the last of several
// rows first selects and focuses the previous one, a single row sets the
// selection mark to -1, any other row selects and focuses the next one;
// the row selected is scrolled into view; then the item goes. Answers the
// row selected afterwards.
int DeleteRowItem(HWND list, int index) {
  if (index < 0) index = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, -1, LVNI_SELECTED));
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  if (index < 0 || index >= count) return -2;
  LVITEMW li{};
  li.state = li.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  if (index == count - 1 && index != 0) {
    SendMessageW(list, LVM_SETITEMSTATE, index - 1, reinterpret_cast<LPARAM>(&li));
    SendMessageW(list, LVM_ENSUREVISIBLE, index - 1, FALSE);
  } else if (count < 2) {
    SendMessageW(list, LVM_SETSELECTIONMARK, 0, -1);
  } else {
    SendMessageW(list, LVM_SETITEMSTATE, index + 1, reinterpret_cast<LPARAM>(&li));
    SendMessageW(list, LVM_ENSUREVISIBLE, index + 1, FALSE);
  }
  SendMessageW(list, LVM_DELETEITEM, index, 0);
  return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, -1, LVNI_SELECTED));
}

TEST_F(ListViewTest, TheListPanelsDeleteRule) {
  // The panel's list: report view, single selection, selection always
  // shown, no sort header; grid lines and full-row selection added.
  MakeList(0x4000800D & 0xFFFF);
  SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
               SendMessageW(list_, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) | 0x21);
  Fill(0);
  for (int k = 0; k < 30; ++k) Add(u"Row", k);
  struct Step {
    int select;  // -1: none
    int index;   // what the panel is asked to delete (-1: the selected row)
    int answer;  // -2: ignored
    int selected_after;
    int count_after;
  } steps[] = {
      {29, -1, 28, 28, 29},  // the last of several: the previous row
      {0, -1, 0, 0, 28},     // the first: the next one, now at 0
      {10, 10, 10, 10, 27},  // a middle row: the next one
      {5, 40, -2, 5, 27},    // outside the rows: nothing happens
      {-1, -1, -2, -1, 27},  // nothing selected: nothing happens
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.select) + " " + std::to_string(s.index));
    SetState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (s.select >= 0)
      SetState(s.select, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(DeleteRowItem(list_, s.index), s.answer);
    EXPECT_EQ(Selected(), s.selected_after >= 0 ? std::to_string(s.selected_after) : "");
    EXPECT_EQ(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0), s.count_after);
  }
  // The row selected after deleting the last of many is in view.
  SetState(26, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SendMessageW(list_, LVM_ENSUREVISIBLE, 0, FALSE);
  EXPECT_EQ(DeleteRowItem(list_, -1), 25);
  const int top = static_cast<int>(SendMessageW(list_, LVM_GETTOPINDEX, 0, 0));
  const int per_page = static_cast<int>(SendMessageW(list_, LVM_GETCOUNTPERPAGE, 0, 0));
  EXPECT_LE(top, 25);
  EXPECT_LT(25, top + per_page);
  // A click on empty space: the panel clears every focus itself.
  SetFocus(list_);
  ui.Click(list_, {250, 100});  // right of the columns
  SetState(-1, 0, LVIS_FOCUSED);
  EXPECT_EQ(Next(-1, LVNI_FOCUSED), -1);
  EXPECT_EQ(Selected(), "");
  // The only row leaves none and no selection mark.
  SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
  Add(u"Only", 1);
  SetState(0, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(DeleteRowItem(list_, -1), -1);
  EXPECT_EQ(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageW(list_, LVM_GETSELECTIONMARK, 0, 0), -1);
}

TEST_F(ListViewTest, ThePlainLook) {
  MakeList(LVS_REPORT | LVS_SHOWSELALWAYS, {0, 0, 260, 120});
  SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
               LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
  HIMAGELIST small = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
  {
    // One image: a blue square with a white centre.
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 16, 16);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT all{0, 0, 16, 16}, inner{4, 4, 12, 12};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200));
    FillRect(mem, &all, blue);
    FillRect(mem, &inner, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DeleteObject(blue);
    SelectObject(mem, old);
    ImageList_Add(small, bmp, nullptr);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
  }
  SendMessageW(list_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small));
  Column(u"Name", 110);
  Column(u"A size column title that is long", 90);
  for (const char16_t* text : {u"First", u"Second row with a long name", u"Third"}) Add(text, 0);
  SetText(0, 1, u"1 KB");
  SetText(1, 1, u"2,048 KB of data");
  SetText(2, 1, u"3 KB");
  SetState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SetState(2, 2u << 12, LVIS_STATEIMAGEMASK);
  for (bool focused : {true, false}) {
    SCOPED_TRACE(focused);
    SetFocus(focused ? list_ : owner_);
    UpdateWindow(list_);
    ui.RunUntilIdle();
    const auto shot = ui.Capture(list_, UiSession::kWindow);
    ui.ExpectImageNear(shot, DataPath(focused ? "list_report_focused.png" : "list_report.png"), 0);
  }
}

TEST(ListViewScript, RandomScriptsKeepTheAnswersConsistent) {
  std::mt19937 random(20261217);
  for (int script = 0; script < 60; ++script) {
    std::vector<uint8_t> bytes(400);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    const std::string violation = PlatListViewScript(bytes.data(), bytes.size());
    ASSERT_TRUE(violation.empty()) << "script " << script << ": " << violation;
  }
}

TEST(ListViewScript, SeedCorpus) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/listview_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(PlatListViewScript(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
        << entry.path().filename().string();
    ++seeds;
  }
  EXPECT_GE(seeds, 3);
}

}  // namespace
}  // namespace listview_test
}  // namespace controls_test
