// Tree view: inserting, finding, reading and changing items, deleting with
// its notifications and the caret's move, expansion and selection with
// their notifications and vetoes, sorting, stale handles, and the
// custom-draw item states.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/controls/image_list.h"
#include "platform/controls/tests/controls_fixture.h"

std::string PlatTreeViewScript(const uint8_t* data, size_t size);

namespace controls_test {
namespace {

using Names = std::vector<std::string>;

// What the tree's parent heard, and its answers.
struct TreeLog {
  Names heard;
  bool veto_selection = false;
  bool veto_expand = false;
  bool log_draw = false;
  std::vector<UINT> caret_states;  // uItemState of the caret item
  HTREEITEM caret = nullptr;
  bool veto_edit = false;  // TVN_BEGINLABELEDITW answers TRUE
  bool store_edit = true;  // TVN_ENDLABELEDITW answers TRUE
  HWND editor_at_begin = nullptr;
  POINT drag_at{};
  LRESULT key_answer = 0;   // TVN_KEYDOWN
  std::u16string info_tip;  // appended to what TVN_GETINFOTIPW brings
  std::u16string info_tip_given;
  COLORREF focused_row = CLR_NONE;  // custom-draw colours of the focused row
  HTREEITEM skip_item = nullptr;    // answered CDRF_SKIPDEFAULT
  HTREEITEM font_item = nullptr;    // drawn in `font` through CDRF_NEWFONT
  HFONT font = nullptr;
  std::vector<UINT> hot_states;  // uItemState with CDIS_HOT seen
  int released = 0;              // NM_RELEASEDCAPTURE heard
};
TreeLog& L() {
  static TreeLog l;
  return l;
}

std::string Text(HWND tree, HTREEITEM item) {
  WCHAR buffer[64] = {};
  TVITEMW tv{};
  tv.mask = TVIF_TEXT;
  tv.hItem = item;
  tv.pszText = buffer;
  tv.cchTextMax = 64;
  if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv))) return "<fail>";
  std::string out;
  for (const WCHAR* p = buffer; *p; ++p) out += static_cast<char>(*p);
  return out;
}

LRESULT TreeParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_NOTIFY) return DefWindowProcW(hwnd, message, wParam, lParam);
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  auto* nm = reinterpret_cast<NMTREEVIEWW*>(lParam);
  auto name = [&](HTREEITEM h) { return h ? Text(hdr->hwndFrom, h) : std::string("-"); };
  switch (hdr->code) {
    case TVN_SELCHANGINGW:
      L().heard.push_back("SELCHANGING " + name(nm->itemOld.hItem) + ">" + name(nm->itemNew.hItem) +
                          " " + std::to_string(nm->action));
      return L().veto_selection;
    case TVN_SELCHANGEDW:
      L().heard.push_back("SELCHANGED " + name(nm->itemOld.hItem) + ">" + name(nm->itemNew.hItem) +
                          " " + std::to_string(nm->action));
      return 0;
    case TVN_ITEMEXPANDINGW:
      L().heard.push_back("EXPANDING " + name(nm->itemNew.hItem) + " " +
                          std::to_string(nm->action));
      return L().veto_expand;
    case TVN_ITEMEXPANDEDW:
      L().heard.push_back("EXPANDED " + name(nm->itemNew.hItem) + " " + std::to_string(nm->action));
      return 0;
    case TVN_DELETEITEMW:
      // The item is still readable while it is announced.
      L().heard.push_back("DELETE " + name(nm->itemOld.hItem));
      return 0;
    case NM_SETFOCUS:
      L().heard.push_back("NM_SETFOCUS");
      return 0;
    case NM_CLICK:
      L().heard.push_back("NM_CLICK");
      return 0;
    case NM_RELEASEDCAPTURE:
      ++L().released;
      return 0;
    case TVN_KEYDOWN:
      L().heard.push_back("KEYDOWN " +
                          std::to_string(reinterpret_cast<NMTVKEYDOWN*>(lParam)->wVKey));
      return L().key_answer;
    case NM_CUSTOMDRAW: {
      auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(lParam);
      if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
      if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        if (cd->nmcd.uItemState & CDIS_HOT) L().hot_states.push_back(cd->nmcd.uItemState);
        if (reinterpret_cast<HTREEITEM>(cd->nmcd.dwItemSpec) == L().caret)
          L().caret_states.push_back(cd->nmcd.uItemState);
        // A check-box tree's own colours for the focused row.
        if (L().focused_row != CLR_NONE && (cd->nmcd.uItemState & CDIS_FOCUS)) {
          cd->clrText = RGB(0, 0, 0);
          cd->clrTextBk = L().focused_row;
        }
        const auto item = reinterpret_cast<HTREEITEM>(cd->nmcd.dwItemSpec);
        if (item == L().skip_item) return CDRF_SKIPDEFAULT;
        if (item == L().font_item) {
          SelectObject(cd->nmcd.hdc, L().font);
          return CDRF_NEWFONT;
        }
      }
      return CDRF_DODEFAULT;
    }
    case TVN_BEGINLABELEDITW: {
      auto* info = reinterpret_cast<NMTVDISPINFOW*>(lParam);
      L().editor_at_begin =
          reinterpret_cast<HWND>(SendMessageW(hdr->hwndFrom, TVM_GETEDITCONTROL, 0, 0));
      L().heard.push_back("BEGINEDIT " + name(info->item.hItem));
      return L().veto_edit;
    }
    case TVN_ENDLABELEDITW: {
      auto* info = reinterpret_cast<NMTVDISPINFOW*>(lParam);
      std::string text = "(null)";
      if (info->item.pszText) {
        text.clear();
        for (const WCHAR* p = info->item.pszText; *p; ++p) text += static_cast<char>(*p);
      }
      L().heard.push_back("ENDEDIT " + name(info->item.hItem) + " " + text);
      return L().store_edit;
    }
    case TVN_BEGINDRAGW:
    case TVN_BEGINRDRAGW:
      L().heard.push_back(std::string(hdr->code == TVN_BEGINDRAGW ? "BEGINDRAG " : "BEGINRDRAG ") +
                          name(nm->itemNew.hItem));
      L().drag_at = nm->ptDrag;
      return 0;
    case TVN_GETINFOTIPW: {
      auto* tip = reinterpret_cast<NMTVGETINFOTIPW*>(lParam);
      L().heard.push_back("GETINFOTIP " + name(tip->hItem));
      L().info_tip_given = tip->pszText;
      const std::u16string text = L().info_tip_given + L().info_tip;
      const size_t n = std::min(text.size(), static_cast<size_t>(tip->cchTextMax - 1));
      std::copy_n(text.data(), n, tip->pszText);
      tip->pszText[n] = 0;
      return 0;
    }
    case TVN_SINGLEEXPAND:
      L().heard.push_back("SINGLEEXPAND " + name(nm->itemOld.hItem) + ">" +
                          name(nm->itemNew.hItem));
      return 0;
    case NM_TOOLTIPSCREATED:
      L().heard.push_back("TOOLTIPSCREATED");
      return 0;
    case NM_DBLCLK:
      L().heard.push_back("NM_DBLCLK");
      return 0;
    case NM_RCLICK:
      L().heard.push_back("NM_RCLICK");
      return 1;
  }
  return 0;
}

class TreeViewTest : public ControlsTest {
 protected:
  TreeViewTest() { L() = TreeLog{}; }
  ~TreeViewTest() override {
    if (owner_ && IsWindow(owner_)) DestroyWindow(owner_);
  }
  HWND MakeTree(DWORD style = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT) {
    owner_ = ui.CreateTopLevel(u"Trees", TreeParentProc, RECT{100, 100, 400, 400});
    tree_ = Make(u"SysTreeView32", u"", style, 19501, {0, 0, 200, 200}, owner_);
    return tree_;
  }
  HTREEITEM Add(const std::u16string& text, HTREEITEM parent = TVI_ROOT,
                HTREEITEM after = TVI_LAST) {
    TVINSERTSTRUCTW ins{};
    ins.hParent = parent;
    ins.hInsertAfter = after;
    ins.item.mask = TVIF_TEXT;
    std::u16string copy = text;
    ins.item.pszText = copy.data();
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
  }
  HTREEITEM Next(UINT code, HTREEITEM item = nullptr) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree_, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
  }
  // The texts of the children of an item (or the roots), in order.
  std::string Children(HTREEITEM parent = nullptr) {
    std::string out;
    for (HTREEITEM i = parent ? Next(TVGN_CHILD, parent) : Next(TVGN_ROOT); i;
         i = Next(TVGN_NEXT, i))
      out += (out.empty() ? "" : " ") + Text(tree_, i);
    return out;
  }
  std::string Visible() {
    std::string out;
    for (HTREEITEM i = Next(TVGN_FIRSTVISIBLE); i; i = Next(TVGN_NEXTVISIBLE, i))
      out += (out.empty() ? "" : " ") + Text(tree_, i);
    return out;
  }
  // TVM_GETITEMRECT: the item handle goes in the rectangle's place.
  RECT ItemRect(HTREEITEM item, bool text_only = true) {
    RECT rc{};
    std::memcpy(&rc, &item, sizeof item);
    if (!SendMessageW(tree_, TVM_GETITEMRECT, text_only, reinterpret_cast<LPARAM>(&rc)))
      return RECT{-1, -1, -1, -1};
    return rc;
  }
  static POINT Centre(const RECT& rc) {
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
  LRESULT Select(HTREEITEM item) {
    return SendMessageW(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
  }
  LRESULT ExpandItem(HTREEITEM item, UINT code) {
    return SendMessageW(tree_, TVM_EXPAND, code, reinterpret_cast<LPARAM>(item));
  }

  HWND owner_ = nullptr;
  HWND tree_ = nullptr;
};

TEST_F(TreeViewTest, InsertPositionsNavigationAndTextReads) {
  MakeTree();
  HTREEITEM b = Add(u"b");
  HTREEITEM a = Add(u"a", TVI_ROOT, TVI_FIRST);
  HTREEITEM d = Add(u"d");
  Add(u"c", TVI_ROOT, b);        // after a given sibling
  Add(u"e", TVI_ROOT, nullptr);  // null counts as last
  EXPECT_EQ(Children(), "a b c d e");
  HTREEITEM b1 = Add(u"B-two", b);
  Add(u"b-one", b, TVI_SORT);
  Add(u"b-three", b, TVI_SORT);
  Add(u"b-zero", b, d);  // a foreign item counts as last
  EXPECT_EQ(Children(b), "b-one b-three B-two b-zero");
  EXPECT_EQ(Next(TVGN_PARENT, b1), b);
  EXPECT_EQ(Next(TVGN_PREVIOUS, b), a);
  EXPECT_EQ(SendMessageW(tree_, TVM_GETCOUNT, 0, 0), 9);
  EXPECT_EQ(Visible(), "a b c d e");
  EXPECT_TRUE(ExpandItem(b, TVE_EXPAND));
  EXPECT_EQ(Visible(), "a b b-one b-three B-two b-zero c d e");
  // Back up from c lands on b's last child; forward from it leaves b.
  HTREEITEM c = Next(TVGN_NEXT, b);
  HTREEITEM last_child = Next(TVGN_PREVIOUSVISIBLE, c);
  EXPECT_EQ(Text(tree_, last_child), "b-zero");
  EXPECT_EQ(Next(TVGN_NEXTVISIBLE, last_child), c);
  EXPECT_EQ(Next(TVGN_LASTVISIBLE), Next(TVGN_NEXT, d));

  // Text reads truncate to the caller's buffer.
  WCHAR small[4];
  TVITEMW tv{};
  tv.mask = TVIF_TEXT | TVIF_CHILDREN;
  tv.hItem = b1;
  tv.pszText = small;
  tv.cchTextMax = 4;
  EXPECT_TRUE(SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv)));
  EXPECT_EQ(std::u16string(small), u"B-t");
  // A parent that got children answers a children count.
  tv.hItem = b;
  EXPECT_TRUE(SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv)));
  EXPECT_EQ(tv.cChildren, 1);
}

TEST_F(TreeViewTest, SelectionNotifiesAndCanBeForbidden) {
  MakeTree();
  HTREEITEM a = Add(u"a");
  HTREEITEM b = Add(u"b");
  HTREEITEM b1 = Add(u"b1", b);
  L().heard.clear();
  EXPECT_TRUE(Select(a));
  EXPECT_EQ(L().heard, (Names{"SELCHANGING ->a 0", "SELCHANGED ->a 0"}));
  EXPECT_EQ(Next(TVGN_CARET), a);
  EXPECT_EQ(SendMessageW(tree_, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(a), TVIS_SELECTED),
            static_cast<LRESULT>(TVIS_SELECTED));
  L().veto_selection = true;
  L().heard.clear();
  EXPECT_FALSE(Select(b1));
  EXPECT_EQ(L().heard, (Names{"SELCHANGING a>b1 0"}));
  EXPECT_EQ(Next(TVGN_CARET), a);
  L().veto_selection = false;
  // Selecting a hidden item expands its parents.
  EXPECT_TRUE(Select(b1));
  EXPECT_EQ(Visible(), "a b b1");
  EXPECT_EQ(SendMessageW(tree_, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(a), TVIS_SELECTED), 0);
  // The drop highlight is separate from the caret.
  EXPECT_TRUE(SendMessageW(tree_, TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(a)));
  EXPECT_EQ(Next(TVGN_DROPHILITE), a);
  EXPECT_EQ(Next(TVGN_CARET), b1);
}

TEST_F(TreeViewTest, ExpansionNotifiesUntilExpandedOnceAndCanBeForbidden) {
  MakeTree();
  HTREEITEM p = Add(u"p");
  Add(u"c", p);
  HTREEITEM lazy = Add(u"lazy");
  TVITEMW tv{};
  tv.mask = TVIF_CHILDREN;
  tv.hItem = lazy;
  tv.cChildren = 1;
  SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
  HTREEITEM leaf = Add(u"leaf");

  L().veto_expand = true;
  L().heard.clear();
  EXPECT_FALSE(ExpandItem(p, TVE_EXPAND));
  EXPECT_EQ(L().heard, (Names{"EXPANDING p 2"}));
  EXPECT_EQ(SendMessageW(tree_, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(p), TVIS_EXPANDED), 0);
  L().veto_expand = false;
  L().heard.clear();
  EXPECT_TRUE(ExpandItem(p, TVE_EXPAND));
  EXPECT_TRUE(ExpandItem(p, TVE_COLLAPSE));
  EXPECT_TRUE(ExpandItem(p, TVE_TOGGLE));
  EXPECT_EQ(L().heard, (Names{"EXPANDING p 2", "EXPANDED p 2"}));
  // Collapsing keeps the children; collapse-reset deletes them.
  EXPECT_TRUE(ExpandItem(p, TVE_COLLAPSE));
  EXPECT_EQ(Children(p), "c");
  L().heard.clear();
  EXPECT_TRUE(ExpandItem(p, TVE_COLLAPSE | TVE_COLLAPSERESET));
  EXPECT_EQ(Children(p), "");
  EXPECT_EQ(L().heard, (Names{"DELETE c"}));
  EXPECT_EQ(SendMessageW(tree_, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(p), TVIS_EXPANDEDONCE),
            0);

  // Children announced by the flag are loaded while expanding.
  L().heard.clear();
  EXPECT_TRUE(ExpandItem(lazy, TVE_EXPAND));
  EXPECT_EQ(L().heard, (Names{"EXPANDING lazy 2", "EXPANDED lazy 2"}));
  EXPECT_FALSE(ExpandItem(leaf, TVE_EXPAND));
}

TEST_F(TreeViewTest, DeletingAnnouncesChildrenFirstThenMovesTheCaretAndHandlesStayDead) {
  MakeTree();
  HTREEITEM a = Add(u"a");
  HTREEITEM b = Add(u"b");
  HTREEITEM b1 = Add(u"b1", b);
  Add(u"b1x", b1);
  HTREEITEM c = Add(u"c");
  Select(b1);
  L().heard.clear();
  EXPECT_TRUE(SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(b)));
  EXPECT_EQ(L().heard, (Names{"DELETE b1x", "DELETE b1", "DELETE b", "SELCHANGING ->c 0",
                              "SELCHANGED ->c 0"}));
  EXPECT_EQ(Next(TVGN_CARET), c);
  // Every message fails on a deleted handle.
  for (HTREEITEM dead : {b, b1}) {
    EXPECT_EQ(Text(tree_, dead), "<fail>");
    EXPECT_EQ(Next(TVGN_NEXT, dead), nullptr);
    EXPECT_FALSE(ExpandItem(dead, TVE_EXPAND));
    EXPECT_FALSE(Select(dead));
    EXPECT_FALSE(SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(dead)));
    EXPECT_EQ(Add(u"x", dead), nullptr);
  }
  // Handles are not reused across many inserts and deletes.
  std::vector<HTREEITEM> seen = {a, b, b1, c};
  for (int k = 0; k < 10000; ++k) {
    HTREEITEM h = Add(u"n");
    ASSERT_NE(h, nullptr);
    if (k % 1000 == 0) seen.push_back(h);
    SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(h));
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
  L().heard.clear();
  EXPECT_TRUE(SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
  EXPECT_EQ(L().heard, (Names{"DELETE a", "DELETE c", "SELCHANGED ->- 0"}));
  EXPECT_EQ(SendMessageW(tree_, TVM_GETCOUNT, 0, 0), 0);
}

TEST_F(TreeViewTest, SortingByTextAndByCallbackAndTheCaretItemState) {
  MakeTree();
  for (const char16_t* t : {u"delta", u"Alpha", u"charlie", u"bravo"}) Add(t);
  EXPECT_TRUE(SendMessageW(tree_, TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
  EXPECT_EQ(Children(), "Alpha bravo charlie delta");
  // By lParam, descending.
  int k = 0;
  for (HTREEITEM i = Next(TVGN_ROOT); i; i = Next(TVGN_NEXT, i)) {
    TVITEMW tv{};
    tv.mask = TVIF_PARAM;
    tv.hItem = i;
    tv.lParam = k++;
    SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
  }
  TVSORTCB sort{TVI_ROOT, [](LPARAM x, LPARAM y, LPARAM) { return x > y ? -1 : x < y ? 1 : 0; }, 0};
  EXPECT_TRUE(SendMessageW(tree_, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort)));
  EXPECT_EQ(Children(), "delta charlie bravo Alpha");

  // The caret item draws as selected and focused only while the tree has
  // the focus.
  L().caret = Next(TVGN_ROOT);
  Select(L().caret);
  SetFocus(tree_);
  UpdateWindow(tree_);
  ui.RunUntilIdle();
  ASSERT_FALSE(L().caret_states.empty());
  EXPECT_EQ(L().caret_states.back(), CDIS_SELECTED | CDIS_FOCUS);
  SetFocus(owner_);
  UpdateWindow(tree_);
  ui.RunUntilIdle();
  EXPECT_EQ(L().caret_states.back(), static_cast<UINT>(CDIS_SELECTED));
}

TEST_F(TreeViewTest, ClicksSelectByMouseOrToggleTheButtonAndKeysMoveByKeyboard) {
  MakeTree();
  HTREEITEM a = Add(u"a");
  HTREEITEM b = Add(u"b");
  Add(u"b1", b);
  const RECT label = ItemRect(b);
  ASSERT_GE(label.left, 0);
  const POINT on_label{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
  SetFocus(owner_);
  L().heard.clear();
  ui.Click(tree_, on_label);
  EXPECT_EQ(L().heard, (Names{"NM_SETFOCUS", "SELCHANGING ->b 1", "SELCHANGED ->b 1", "NM_CLICK"}));
  EXPECT_EQ(GetFocus(), tree_);
  // A forbidden change leaves the selection.
  L().veto_selection = true;
  L().heard.clear();
  const RECT a_label = ItemRect(a);
  ui.Advance(1000);
  ui.Click(tree_, {a_label.left + 2, a_label.top + 2});
  EXPECT_EQ(L().heard, (Names{"SELCHANGING b>a 1", "NM_CLICK"}));
  EXPECT_EQ(Next(TVGN_CARET), b);
  L().veto_selection = false;

  // The button: its area hit-tests as such and toggles without selecting.
  TVHITTESTINFO hit{};
  hit.pt = {label.left - 19 / 2 - 1, on_label.y};
  EXPECT_EQ(reinterpret_cast<HTREEITEM>(
                SendMessageW(tree_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))),
            b);
  EXPECT_EQ(hit.flags, TVHT_ONITEMBUTTON);
  L().heard.clear();
  ui.Advance(1000);
  ui.Click(tree_, hit.pt);
  EXPECT_EQ(L().heard, (Names{"EXPANDING b 2", "EXPANDED b 2", "NM_CLICK"}));

  struct Probe {
    POINT pt;
    UINT flags;
  };
  const Probe probes[] = {
      {{label.left, on_label.y}, TVHT_ONITEMLABEL},
      {{label.right - 1, on_label.y}, TVHT_ONITEMLABEL},
      {{label.right, on_label.y}, TVHT_ONITEMRIGHT},
      {{0, on_label.y}, TVHT_ONITEMINDENT},
      {{5, 199}, TVHT_NOWHERE},
      {{5, -1}, TVHT_ABOVE},
      {{5, 200}, TVHT_BELOW},
      {{-1, 5}, TVHT_TOLEFT},
      {{200, 5}, TVHT_TORIGHT},
  };
  for (const Probe& p : probes) {
    hit.pt = p.pt;
    SendMessageW(tree_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    EXPECT_EQ(hit.flags, p.flags) << p.pt.x << "," << p.pt.y;
  }

  // Keys: TVN_KEYDOWN first; Down, Left to the parent, Left collapses.
  L().heard.clear();
  ui.Key(VK_DOWN);
  ui.Key(VK_LEFT);
  ui.Key(VK_LEFT);
  EXPECT_EQ(L().heard, (Names{"KEYDOWN 40", "SELCHANGING b>b1 2", "SELCHANGED b>b1 2", "KEYDOWN 37",
                              "SELCHANGING b1>b 2", "SELCHANGED b1>b 2", "KEYDOWN 37",
                              "EXPANDING b 1", "EXPANDED b 1"}));
  L().heard.clear();
  ui.Key(VK_RIGHT);
  ui.Key(VK_RIGHT);
  EXPECT_EQ(L().heard, (Names{"KEYDOWN 39", "EXPANDING b 2", "EXPANDED b 2", "KEYDOWN 39",
                              "SELCHANGING b>b1 2", "SELCHANGED b>b1 2"}));
}

TEST_F(TreeViewTest, CheckBoxesComeFromTheStyleAndToggleOnTheStateImageAndSpace) {
  MakeTree(TVS_HASBUTTONS | TVS_LINESATROOT);
  HTREEITEM a = Add(u"a");
  EXPECT_EQ(SendMessageW(tree_, TVM_GETIMAGELIST, TVSIL_STATE, 0), 0);
  // Switched on after creation, off, and on again: a fresh list each time.
  const LONG style = GetWindowLongW(tree_, GWL_STYLE);
  SetWindowLongW(tree_, GWL_STYLE, style | TVS_CHECKBOXES);
  const LRESULT first = SendMessageW(tree_, TVM_GETIMAGELIST, TVSIL_STATE, 0);
  ASSERT_NE(first, 0);
  SetWindowLongW(tree_, GWL_STYLE, style);
  SetWindowLongW(tree_, GWL_STYLE, style | TVS_CHECKBOXES);
  const auto states =
      reinterpret_cast<HIMAGELIST>(SendMessageW(tree_, TVM_GETIMAGELIST, TVSIL_STATE, 0));
  ASSERT_NE(states, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(states), 3);
  auto check = [&](HTREEITEM item) {
    return SendMessageW(tree_, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item),
                        TVIS_STATEIMAGEMASK) >>
           12;
  };
  HTREEITEM b = Add(u"b");
  EXPECT_EQ(check(a), 1);
  EXPECT_EQ(check(b), 1);

  // The check box rectangle a caller derives from the text rectangle and
  // the state image width: a press at its centre toggles before NM_CLICK.
  const RECT text = ItemRect(b);
  ASSERT_GE(text.left, 0);
  int cx = 0, cy = 0;
  ImageList_GetIconSize(states, &cx, &cy);
  const POINT centre{text.left - cx / 2, (text.top + text.bottom) / 2};
  TVHITTESTINFO hit{};
  hit.pt = centre;
  SendMessageW(tree_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  EXPECT_EQ(hit.flags, TVHT_ONITEMSTATEICON);
  EXPECT_EQ(hit.hItem, b);
  ui.Click(tree_, centre);
  EXPECT_EQ(check(b), 2);
  ui.Advance(1000);
  ui.Click(tree_, centre);
  EXPECT_EQ(check(b), 1);
  Select(a);
  SetFocus(tree_);
  ui.Key(VK_SPACE);
  EXPECT_EQ(check(a), 2);
}

TEST_F(TreeViewTest, ThePlainLookAndPaintingIntoAMemoryDcGiveTheSamePixels) {
  MakeTree(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_CHECKBOXES | TVS_SHOWSELALWAYS);
  HTREEITEM a = Add(u"Alpha");
  HTREEITEM a1 = Add(u"Child one", a);
  Add(u"Child two", a);
  HTREEITEM b = Add(u"Beta");
  Add(u"Hidden", b);
  Add(u"Gamma");
  ExpandItem(a, TVE_EXPAND);
  Select(a1);
  SendMessageW(tree_, TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(b));
  TVITEMW tv{};
  tv.mask = TVIF_STATE;
  tv.hItem = a;
  tv.state = 2u << 12;
  tv.stateMask = TVIS_STATEIMAGEMASK;
  SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
  for (bool focused : {true, false}) {
    SCOPED_TRACE(focused);
    SetFocus(focused ? tree_ : owner_);
    UpdateWindow(tree_);
    ui.RunUntilIdle();
    const auto shot = ui.Capture(tree_);
    ui.ExpectImageNear(shot, DataPath(focused ? "tree_plain_focused.png" : "tree_plain.png"), 0);

    // What a double-buffering subclass does: the default painting into a
    // memory DC given in wParam, then one blit.
    HDC screen = GetDC(tree_);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 200, 200);
    HGDIOBJ old = SelectObject(mem, bmp);
    SendMessageW(tree_, WM_PAINT, reinterpret_cast<WPARAM>(mem), 0);
    int differing = 0;
    for (int y = 0; y < 200; y += 1)
      for (int x = 0; x < 200; x += 1)
        if (GetPixel(mem, x, y) != ui.Pixel(tree_, {x, y})) ++differing;
    // The focus rectangle's dots are phased by the DC's origin, which
    // differs between the window and a memory DC; everything else matches.
    if (!focused) {
      EXPECT_EQ(differing, 0);
    }
    EXPECT_LT(differing, 2 * (200 + 20));
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(tree_, screen);
  }
}

// Editing a label: begun by the message or by a second press on the
// caret's label, ended by Enter, Escape, focus loss or the message.
TEST_F(TreeViewTest, LabelEditingBeginsAndEndsWithItsNotifications) {
  MakeTree(TVS_HASBUTTONS | TVS_LINESATROOT | TVS_EDITLABELS);
  HTREEITEM a = Add(u"alpha");
  HTREEITEM b = Add(u"beta");
  auto edit = [&](HTREEITEM item) {
    return reinterpret_cast<HWND>(
        SendMessageW(tree_, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(item)));
  };
  auto editor = [&] {
    return reinterpret_cast<HWND>(SendMessageW(tree_, TVM_GETEDITCONTROL, 0, 0));
  };
  struct Case {
    const char* name;
    bool veto;
    bool store;
    UINT end_key;      // 0: the focus goes to the owner; 1: TVM_ENDEDITLABELNOW
    const char* end;   // what TVN_ENDLABELEDITW carried
    const char* text;  // the item's text afterwards
  };
  const Case cases[] = {
      {"enter stores", false, true, VK_RETURN, "ENDEDIT alpha alphaX", "alphaX"},
      {"parent refuses", false, false, VK_RETURN, "ENDEDIT alpha alphaX", "alpha"},
      {"escape cancels", false, true, VK_ESCAPE, "ENDEDIT alpha (null)", "alpha"},
      {"focus loss stores", false, true, 0, "ENDEDIT alpha alphaX", "alphaX"},
      {"end now", false, true, 1, "ENDEDIT alpha alphaX", "alphaX"},
      {"vetoed", true, true, VK_RETURN, nullptr, "alpha"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TVITEMW tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = a;
    std::u16string reset = u"alpha";
    tv.pszText = reset.data();
    SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
    Select(b);
    L() = TreeLog{};
    L().veto_edit = c.veto;
    L().store_edit = c.store;
    HWND e = edit(a);
    // The editor exists while the parent is asked, so it can subclass it.
    ASSERT_NE(L().editor_at_begin, nullptr);
    EXPECT_EQ(Next(TVGN_CARET), a);
    if (c.veto) {
      EXPECT_EQ(e, nullptr);
      EXPECT_EQ(editor(), nullptr);
      EXPECT_FALSE(IsWindow(L().editor_at_begin));
      EXPECT_EQ(L().heard,
                (Names{"SELCHANGING beta>alpha 0", "SELCHANGED beta>alpha 0", "BEGINEDIT alpha"}));
      continue;
    }
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e, L().editor_at_begin);
    EXPECT_EQ(GetFocus(), e);
    // The editor sits over the text and holds it, all selected.
    RECT er;
    GetWindowRect(e, &er);
    MapWindowPoints(nullptr, tree_, reinterpret_cast<POINT*>(&er), 2);
    EXPECT_EQ(er.left, ItemRect(a).left);
    EXPECT_EQ(er.top, ItemRect(a).top);
    ui.Key(VK_END);
    ui.Type(u"X");
    L().heard.clear();
    if (c.end_key == 0) {
      SetFocus(owner_);
    } else if (c.end_key == 1) {
      EXPECT_TRUE(SendMessageW(tree_, TVM_ENDEDITLABELNOW, FALSE, 0));
    } else {
      ui.Key(c.end_key);
    }
    // The tree takes the focus back from its editor, but not from a
    // window that took it.
    if (c.end_key == 0) {
      EXPECT_EQ(L().heard, (Names{c.end}));
    } else {
      EXPECT_EQ(L().heard, (Names{c.end, "NM_SETFOCUS"}));
    }
    EXPECT_FALSE(IsWindow(e));
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(Text(tree_, a), c.text);
    if (c.end_key > 1) {
      EXPECT_EQ(GetFocus(), tree_);
    }
  }
  EXPECT_FALSE(SendMessageW(tree_, TVM_ENDEDITLABELNOW, FALSE, 0));

  // A second press on the caret's label edits it once the double-click
  // time has gone by; a double click does not.
  SetFocus(tree_);
  Select(a);
  const POINT on_a = Centre(ItemRect(a));
  L() = TreeLog{};
  ui.Advance(1000);
  ui.Click(tree_, on_a);
  EXPECT_EQ(editor(), nullptr);
  ui.Advance(GetDoubleClickTime() - 1);
  EXPECT_EQ(editor(), nullptr);
  ui.Advance(1);
  ASSERT_NE(editor(), nullptr);
  EXPECT_EQ(L().heard, (Names{"NM_CLICK", "BEGINEDIT alpha"}));
  ui.Key(VK_ESCAPE);
  L() = TreeLog{};
  ui.Advance(1000);
  ui.DoubleClick(tree_, on_a);
  ui.Advance(2000);
  EXPECT_EQ(editor(), nullptr);
  EXPECT_EQ(std::count(L().heard.begin(), L().heard.end(), "NM_DBLCLK"), 1);
  EXPECT_EQ(std::count(L().heard.begin(), L().heard.end(), "BEGINEDIT alpha"), 0);
  // A first press on another item selects it and edits nothing.
  L() = TreeLog{};
  ui.Click(tree_, Centre(ItemRect(b)));
  ui.Advance(2000);
  EXPECT_EQ(editor(), nullptr);
  EXPECT_EQ(Next(TVGN_CARET), b);
  // Deleting the edited item cancels the edit first.
  HWND e = edit(a);
  ASSERT_NE(e, nullptr);
  L().heard.clear();
  SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(a));
  EXPECT_EQ(L().heard, (Names{"ENDEDIT alpha (null)", "NM_SETFOCUS", "DELETE alpha",
                              "SELCHANGING ->beta 0", "SELCHANGED ->beta 0"}));
  EXPECT_FALSE(IsWindow(e));
}

// The outline's rename in place: the parent subclasses the editor when
// editing begins and stretches it to 2 pixels short of the tree's right
// edge on every size change; at the end it reads the editor and stores
// the text itself.
struct Renamer {
  HWND tree = nullptr;
  WNDPROC base = nullptr;
  std::u16string stored;
  int sizes = 0;
};
Renamer& R() {
  static Renamer r;
  return r;
}

LRESULT StretchedEditorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_WINDOWPOSCHANGING) {
    auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
    if (!(pos->flags & SWP_NOSIZE)) {
      RECT client;
      GetClientRect(R().tree, &client);
      POINT at{pos->x, pos->y};
      if (pos->flags & SWP_NOMOVE) {
        RECT now;
        GetWindowRect(hwnd, &now);
        at = {now.left, now.top};
        ScreenToClient(R().tree, &at);
      }
      pos->cx = client.right - 2 - at.x;
      ++R().sizes;
    }
  }
  return CallWindowProcW(R().base, hwnd, message, wParam, lParam);
}

LRESULT RenamingParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_NOTIFY) return DefWindowProcW(hwnd, message, wParam, lParam);
  auto* info = reinterpret_cast<NMTVDISPINFOW*>(lParam);
  HWND tree = info->hdr.hwndFrom;
  HWND editor = reinterpret_cast<HWND>(SendMessageW(tree, TVM_GETEDITCONTROL, 0, 0));
  if (info->hdr.code == TVN_BEGINLABELEDITW) {
    R().tree = tree;
    R().base = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(editor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StretchedEditorProc)));
    return 0;
  }
  if (info->hdr.code == TVN_ENDLABELEDITW) {
    SetWindowLongPtrW(editor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(R().base));
    if (info->item.pszText) {
      WCHAR text[1023] = {};
      GetWindowTextW(editor, text, 1023);
      R().stored = text;
      TVITEMW tv{};
      tv.mask = TVIF_TEXT;
      tv.hItem = info->item.hItem;
      tv.pszText = text;
      SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
    }
    return 0;
  }
  return 0;
}

TEST_F(TreeViewTest, RenameInPlaceWithTheEditorStretchedByTheParent) {
  R() = Renamer{};
  owner_ = ui.CreateTopLevel(u"Outline", RenamingParentProc, RECT{100, 100, 400, 400});
  tree_ =
      Make(u"SysTreeView32", u"", TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS,
           19501, {0, 0, 200, 200}, owner_);
  HTREEITEM chapter = Add(u"Chapter");
  HTREEITEM section = Add(u"Section", chapter);
  ExpandItem(chapter, TVE_EXPAND);
  HWND e = reinterpret_cast<HWND>(
      SendMessageW(tree_, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(section)));
  ASSERT_NE(e, nullptr);
  auto right_edge = [&] {
    RECT er;
    GetWindowRect(e, &er);
    MapWindowPoints(nullptr, tree_, reinterpret_cast<POINT*>(&er), 2);
    return er.right;
  };
  RECT client;
  GetClientRect(tree_, &client);
  EXPECT_EQ(right_edge(), client.right - 2);
  const int sizes = R().sizes;
  ui.Key(VK_END);
  ui.Type(u" two");
  // Each change of the text sizes the editor again, and the parent
  // stretches it again.
  EXPECT_GT(R().sizes, sizes);
  EXPECT_EQ(right_edge(), client.right - 2);
  ui.Key(VK_RETURN);
  EXPECT_EQ(R().stored, u"Section two");
  EXPECT_EQ(Text(tree_, section), "Section two");
  EXPECT_FALSE(IsWindow(e));
}

// Dragging: a move out of the SM_CXDRAG x SM_CYDRAG box around the press
// begins it (not with TVS_DISABLEDRAGDROP); a move inside it is a click.
TEST_F(TreeViewTest, DragsBeginBeyondTheDragBoxUnlessDisabled) {
  const int cx = GetSystemMetrics(SM_CXDRAG);
  struct Case {
    DWORD style;
    bool right;
    POINT delta;
    Names heard;
  };
  const Case cases[] = {
      {0, false, {cx + 1, 0}, {"BEGINDRAG b"}},
      {0, false, {0, -GetSystemMetrics(SM_CYDRAG) - 1}, {"BEGINDRAG b"}},
      {0, false, {cx, 0}, {"NM_CLICK"}},
      {0, true, {cx + 1, 0}, {"BEGINRDRAG b"}},
      {TVS_DISABLEDRAGDROP, false, {cx + 5, 0}, {"NM_CLICK"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.style << " " << c.right << " " << c.delta.x);
    MakeTree(TVS_HASBUTTONS | TVS_LINESATROOT | c.style);
    Add(u"a");
    HTREEITEM b = Add(u"b");
    SetFocus(tree_);
    const POINT from = Centre(ItemRect(b));
    const POINT to{from.x + c.delta.x, from.y + c.delta.y};
    const UINT button = c.right ? MK_RBUTTON : MK_LBUTTON;
    L().heard.clear();
    L().released = 0;
    ui.InjectPointer(Screen(tree_, from), 0);
    ui.InjectPointer(Screen(tree_, from), button);
    ui.RunUntilIdle();
    EXPECT_EQ(GetCapture(), tree_);
    ui.InjectPointer(Screen(tree_, to), button);
    ui.RunUntilIdle();
    ui.InjectPointer(Screen(tree_, to), 0);
    ui.RunUntilIdle();
    Names heard;
    for (const std::string& h : L().heard)
      if (h.rfind("SEL", 0) != 0) heard.push_back(h == "NM_RCLICK" ? "NM_CLICK" : h);
    EXPECT_EQ(heard, c.heard);
    if (!heard.empty() && heard.front().rfind("BEGIN", 0) == 0) {
      EXPECT_EQ(L().drag_at.x, from.x);
      EXPECT_EQ(L().drag_at.y, from.y);
    }
    EXPECT_EQ(GetCapture(), nullptr);
    // Click or drag, the press's capture ends once and the parent hears it.
    EXPECT_EQ(L().released, 1);
    DestroyWindow(owner_);
  }
}

// Scrolling: the bar follows the shown rows, the wheel moves by the
// system's lines, the caret is kept in view, and TVM_ENSUREVISIBLE says
// whether it scrolled without expanding.
TEST_F(TreeViewTest, ScrollingKeepsTheCaretInViewAndFollowsBarsAndWheel) {
  MakeTree(TVS_HASBUTTONS | TVS_LINESATROOT);
  std::vector<HTREEITEM> items;
  for (int k = 0; k < 40; ++k) items.push_back(Add(u"item " + std::u16string(1, u'A' + k % 26)));
  HTREEITEM hidden = Add(u"child", items[30]);
  UpdateWindow(tree_);
  const int page = static_cast<int>(SendMessageW(tree_, TVM_GETVISIBLECOUNT, 0, 0));
  ASSERT_GT(page, 3);
  ASSERT_LT(page, 40);
  EXPECT_TRUE(GetWindowLongW(tree_, GWL_STYLE) & WS_VSCROLL);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  GetScrollInfo(tree_, SB_VERT, &si);
  EXPECT_EQ(si.nMax, 39);
  EXPECT_EQ(static_cast<int>(si.nPage), page);
  EXPECT_EQ(si.nPos, 0);
  auto top = [&] { return Next(TVGN_FIRSTVISIBLE); };

  UINT lines = 0;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  SetFocus(tree_);  // the wheel goes to the focus
  ui.Wheel(tree_, {10, 10}, -WHEEL_DELTA);
  EXPECT_EQ(top(), items[lines]);
  ui.Wheel(tree_, {10, 10}, WHEEL_DELTA);
  EXPECT_EQ(top(), items[0]);
  SendMessageW(tree_, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(top(), items[static_cast<size_t>(page)]);
  SendMessageW(tree_, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(top(), items[static_cast<size_t>(page - 1)]);
  SendMessageW(tree_, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(top(), items[static_cast<size_t>(40 - page)]);
  UpdateWindow(tree_);
  GetScrollInfo(tree_, SB_VERT, &si);
  EXPECT_EQ(si.nPos, 40 - page);
  // Rows above the top are outside the client area, not missing.
  const RECT above = ItemRect(items[0]);
  EXPECT_LT(above.bottom, 0);

  // Keys keep the caret in view: Home, Page Down by a page less one, End.
  SetFocus(tree_);
  ui.Key(VK_HOME);
  EXPECT_EQ(top(), items[0]);
  ui.Key(VK_NEXT);
  EXPECT_EQ(Next(TVGN_CARET), items[static_cast<size_t>(page - 1)]);
  EXPECT_EQ(top(), items[0]);
  ui.Key(VK_NEXT);
  EXPECT_EQ(Next(TVGN_CARET), items[static_cast<size_t>(2 * (page - 1))]);
  EXPECT_EQ(top(), items[static_cast<size_t>(2 * (page - 1) - page + 1)]);
  ui.Key(VK_PRIOR);
  EXPECT_EQ(Next(TVGN_CARET), items[static_cast<size_t>(page - 1)]);
  ui.Key(VK_END);
  EXPECT_EQ(top(), items[static_cast<size_t>(40 - page)]);

  // Scrolled without expanding: nonzero; with an expansion: zero.
  EXPECT_TRUE(SendMessageW(tree_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(items[2])));
  EXPECT_EQ(top(), items[2]);
  EXPECT_FALSE(SendMessageW(tree_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(items[3])));
  EXPECT_FALSE(SendMessageW(tree_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hidden)));
  EXPECT_EQ(Next(TVGN_NEXTVISIBLE, items[30]), hidden);
  const RECT shown = ItemRect(hidden);
  RECT client;
  GetClientRect(tree_, &client);
  EXPECT_GE(shown.top, 0);
  EXPECT_LE(shown.bottom, client.bottom);
  // The first visible item, as far as the content allows.
  EXPECT_TRUE(
      SendMessageW(tree_, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(items[5])));
  EXPECT_EQ(top(), items[5]);
  EXPECT_TRUE(
      SendMessageW(tree_, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(hidden)));
  HTREEITEM last_page = Next(TVGN_LASTVISIBLE);
  for (int k = 1; k < page; ++k) last_page = Next(TVGN_PREVIOUSVISIBLE, last_page);
  EXPECT_EQ(top(), last_page);

  // No bars at all with TVS_NOSCROLL; a long label brings the horizontal
  // bar, which TVS_NOHSCROLL keeps away.
  SetWindowLongW(tree_, GWL_STYLE, GetWindowLongW(tree_, GWL_STYLE) | TVS_NOSCROLL);
  UpdateWindow(tree_);
  EXPECT_FALSE(GetWindowLongW(tree_, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
  SetWindowLongW(tree_, GWL_STYLE, GetWindowLongW(tree_, GWL_STYLE) & ~TVS_NOSCROLL);
  Add(u"a label far too long to fit in the two hundred pixels of this tree");
  UpdateWindow(tree_);
  EXPECT_TRUE(GetWindowLongW(tree_, GWL_STYLE) & WS_HSCROLL);
  SendMessageW(tree_, WM_HSCROLL, SB_LINERIGHT, 0);
  EXPECT_EQ(ItemRect(items[0]).left, 19 - 19);
  SetWindowLongW(tree_, GWL_STYLE, GetWindowLongW(tree_, GWL_STYLE) | TVS_NOHSCROLL);
  UpdateWindow(tree_);
  EXPECT_FALSE(GetWindowLongW(tree_, GWL_STYLE) & WS_HSCROLL);
  EXPECT_EQ(ItemRect(items[0]).left, 19);
}

// "+", "-" and "*" of the keypad, and type-ahead on the clock.
TEST_F(TreeViewTest, KeypadExpansionAndIncrementalSearch) {
  MakeTree();
  HTREEITEM a = Add(u"apple");
  HTREEITEM a1 = Add(u"apricot", a);
  HTREEITEM a11 = Add(u"avocado", a1);
  HTREEITEM b = Add(u"banana");
  HTREEITEM b2 = Add(u"blueberry");
  HTREEITEM c = Add(u"cherry");
  (void)c;
  SetFocus(tree_);
  Select(a);
  L().heard.clear();
  ui.Key(VK_MULTIPLY);
  EXPECT_EQ(L().heard, (Names{"KEYDOWN 106", "EXPANDING apple 2", "EXPANDED apple 2",
                              "EXPANDING apricot 2", "EXPANDED apricot 2"}));
  EXPECT_EQ(Next(TVGN_NEXTVISIBLE, a1), a11);
  ui.Key(VK_SUBTRACT);
  EXPECT_EQ(Next(TVGN_NEXTVISIBLE, a), b);
  ui.Key(VK_ADD);
  EXPECT_EQ(Next(TVGN_NEXTVISIBLE, a), a1);
  EXPECT_EQ(Next(TVGN_CARET), a);  // the keypad keys searched for nothing

  struct Step {
    std::u16string typed;
    uint64_t pause;
    HTREEITEM caret;
  };
  const Step steps[] = {
      {u"b", 0, b},    {u"l", 100, b2},   // "bl" extends the prefix
      {u"c", 1001, c}, {u"a", 1001, a},   // after a pause, afresh
      {u"a", 100, a1}, {u"a", 100, a11},  // a repeated letter steps on
      {u"a", 100, a},  {u"x", 1001, a},   // wraps; no match stays
  };
  for (const Step& s : steps) {
    ui.Advance(s.pause);
    ui.Type(s.typed);
    EXPECT_EQ(Next(TVGN_CARET), s.caret) << static_cast<char>(s.typed[0]);
  }
  // A parent's nonzero TVN_KEYDOWN keeps the character out.
  L().key_answer = 1;
  ui.Advance(1001);
  ui.Type(u"b");
  EXPECT_EQ(Next(TVGN_CARET), a);
}

// The control's own tooltip: the whole text of a cut label after the
// initial delay, shown over the label; with TVS_INFOTIP, the parent's tip.
TEST_F(TreeViewTest, OwnTooltipShowsCutLabelsAndInfoTips) {
  for (bool info : {false, true}) {
    SCOPED_TRACE(info);
    L().heard.clear();
    MakeTree(TVS_HASBUTTONS | TVS_LINESATROOT | (info ? TVS_INFOTIP : 0));
    EXPECT_EQ(L().heard, (Names{"TOOLTIPSCREATED"}));
    HWND tips = reinterpret_cast<HWND>(SendMessageW(tree_, TVM_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tips, nullptr);
    HTREEITEM small = Add(u"short");
    HTREEITEM cut = Add(u"a label far too long to be shown whole in this tree view");
    auto tip_text = [&] {
      return IsWindowVisible(tips) ? std::u16string(u"shown") : std::u16string();
    };
    L().info_tip = u" [tip]";
    ui.MoveTo(tree_, Centre(ItemRect(small)));
    ui.Advance(GetDoubleClickTime());
    EXPECT_EQ(tip_text().empty(), !info);
    if (info) {
      EXPECT_EQ(L().info_tip_given, u"");
    }
    ui.MoveTo(tree_, {150, Centre(ItemRect(cut)).y});
    ui.Advance(GetDoubleClickTime() + 100);
    ASSERT_TRUE(IsWindowVisible(tips));
    if (info) {
      // The parent's buffer starts as the whole label of a cut item.
      EXPECT_EQ(L().info_tip_given, u"a label far too long to be shown whole in this tree view");
    } else {
      // In place: the tip's text sits where the label's text starts.
      RECT tr;
      GetWindowRect(tips, &tr);
      POINT label{ItemRect(cut).left + 2 - 3, 0};
      ClientToScreen(tree_, &label);
      EXPECT_EQ(tr.left, label.x);
      EXPECT_GT(tr.right - tr.left, 200);
    }
    if (info) {
      EXPECT_EQ(std::count(L().heard.begin(), L().heard.end(),
                           "GETINFOTIP a label far too long "
                           "to be shown whole in this tree view"),
                1);
    }
    ui.Click(tree_, {150, Centre(ItemRect(cut)).y});
    EXPECT_FALSE(IsWindowVisible(tips));
    DestroyWindow(owner_);
    EXPECT_FALSE(IsWindow(tips));
  }
  // TVS_NOTOOLTIPS: none; TVM_SETTOOLTIPS hands the old one back.
  L().heard.clear();
  MakeTree(TVS_NOTOOLTIPS);
  EXPECT_EQ(SendMessageW(tree_, TVM_GETTOOLTIPS, 0, 0), 0);
  EXPECT_TRUE(L().heard.empty());
  SetWindowLongW(tree_, GWL_STYLE, GetWindowLongW(tree_, GWL_STYLE) & ~TVS_NOTOOLTIPS);
  HWND made = reinterpret_cast<HWND>(SendMessageW(tree_, TVM_GETTOOLTIPS, 0, 0));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(tree_, TVM_SETTOOLTIPS, 0, 0)), made);
  EXPECT_EQ(SendMessageW(tree_, TVM_GETTOOLTIPS, 0, 0), 0);
  DestroyWindow(tree_);
  EXPECT_TRUE(IsWindow(made));  // the caller's now
  DestroyWindow(made);
}

// A partial expansion shows the children and keeps the "+" button; a
// full one or a collapse ends it.
TEST_F(TreeViewTest, PartialExpansionKeepsThePlusButton) {
  MakeTree();
  HTREEITEM p = Add(u"parent");
  Add(u"child", p);
  auto state = [&] {
    return static_cast<UINT>(SendMessageW(tree_, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(p),
                                          TVIS_EXPANDED | TVIS_EXPANDPARTIAL));
  };
  const RECT row = ItemRect(p);
  const POINT bar{row.left - 19 / 2, Centre(row).y - 2};  // the "+" sign's upright
  EXPECT_TRUE(ExpandItem(p, TVE_EXPAND | TVE_EXPANDPARTIAL));
  EXPECT_EQ(state(), TVIS_EXPANDED | TVIS_EXPANDPARTIAL);
  EXPECT_EQ(Visible(), "parent child");
  UpdateWindow(tree_);
  ui.RunUntilIdle();
  EXPECT_EQ(ui.Pixel(tree_, bar), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_TRUE(ExpandItem(p, TVE_EXPAND));
  EXPECT_EQ(state(), static_cast<UINT>(TVIS_EXPANDED));
  UpdateWindow(tree_);
  ui.RunUntilIdle();
  EXPECT_EQ(ui.Pixel(tree_, bar), GetSysColor(COLOR_WINDOW));
  ExpandItem(p, TVE_EXPAND | TVE_EXPANDPARTIAL);
  EXPECT_TRUE(ExpandItem(p, TVE_COLLAPSE));
  EXPECT_EQ(state(), 0u);
}

// A 16 x 16 32-bit list of solid squares in the given colours.
HIMAGELIST SquareList(std::initializer_list<COLORREF> colours) {
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 12);
  for (COLORREF c : colours) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 16;
    bi.bmiHeader.biHeight = -16;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* px = static_cast<uint32_t*>(bits);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        px[y * 16 + x] =
            (x >= 2 && x < 14 && y >= 2 && y < 14)
                ? 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c)
                : 0u;
    ImageList_Add(list, bmp, nullptr);
    DeleteObject(bmp);
  }
  return list;
}

// Every area of a row at its first and last pixel, over a three-level
// tree: the indent per level (19), the 9 x 9 button centred in the last
// indent, the 16-pixel state and normal images, then the label.
TEST_F(TreeViewTest, HitTestAreasAtTheirFirstAndLastPixels) {
  struct Config {
    const char* name;
    DWORD style;
    bool images;
  };
  const Config configs[] = {
      {"buttons", TVS_HASBUTTONS | TVS_HASLINES, false},
      {"lines at root", TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, false},
      {"check boxes and images", TVS_HASBUTTONS | TVS_LINESATROOT | TVS_CHECKBOXES, true},
  };
  for (const Config& c : configs) {
    SCOPED_TRACE(c.name);
    MakeTree(c.style);
    HIMAGELIST list = c.images ? SquareList({RGB(255, 0, 0)}) : nullptr;
    if (list) SendMessageW(tree_, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(list));
    HTREEITEM top = Add(u"top");
    HTREEITEM middle = Add(u"middle", top);
    Add(u"leaf", middle);
    ExpandItem(top, TVE_EXPAND);
    const int root = (c.style & TVS_LINESATROOT) ? 1 : 0;
    const int x = (1 + root) * 19;  // the middle item's content
    const int images = (c.images ? 16 : 0) + ((c.style & TVS_CHECKBOXES) ? 16 : 0);
    const RECT label = ItemRect(middle);
    EXPECT_EQ(label.left, x + images);
    const int y = Centre(label).y;
    const int button = x - 19 / 2;  // its centre column
    struct Probe {
      int px, py;
      UINT flags;
    };
    std::vector<Probe> probes = {
        {0, y, TVHT_ONITEMINDENT},
        {button - 5, y, TVHT_ONITEMINDENT},
        {button - 4, y, TVHT_ONITEMBUTTON},
        {button + 4, y, TVHT_ONITEMBUTTON},
        {button + 5, y, TVHT_ONITEMINDENT},
        {x - 1, y, TVHT_ONITEMINDENT},
        {label.left, label.top, TVHT_ONITEMLABEL},
        {label.right - 1, label.bottom - 1, TVHT_ONITEMLABEL},
        {label.right, y, TVHT_ONITEMRIGHT},
        {199, y, TVHT_ONITEMRIGHT},
    };
    if (c.style & TVS_CHECKBOXES) {
      probes.push_back({x, label.top, TVHT_ONITEMSTATEICON});
      probes.push_back({x + 15, label.bottom - 1, TVHT_ONITEMSTATEICON});
    }
    if (c.images) {
      probes.push_back({label.left - 16, label.top, TVHT_ONITEMICON});
      probes.push_back({label.left - 1, label.bottom - 1, TVHT_ONITEMICON});
    }
    for (const Probe& p : probes) {
      TVHITTESTINFO hit{};
      hit.pt = {p.px, p.py};
      SendMessageW(tree_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
      EXPECT_EQ(hit.flags, p.flags) << p.px << "," << p.py;
      EXPECT_EQ(hit.hItem, middle) << p.px << "," << p.py;
    }
    // A root item without TVS_LINESATROOT has no button and no indent.
    TVHITTESTINFO hit{};
    hit.pt = {0, Centre(ItemRect(top)).y};
    SendMessageW(tree_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    EXPECT_EQ(hit.flags, root ? TVHT_ONITEMINDENT
                              : (c.images || (c.style & TVS_CHECKBOXES) ? TVHT_ONITEMSTATEICON
                                                                        : TVHT_ONITEMLABEL));
    DestroyWindow(owner_);
    if (list) ImageList_Destroy(list);
  }
}

// Custom draw as a check-box tree uses it: its own colours for the focused
// row, an item it draws itself, and an item in a font it selects.
TEST_F(TreeViewTest, CustomDrawColoursSkipAndFontOfItems) {
  MakeTree(TVS_HASBUTTONS | TVS_LINESATROOT | TVS_CHECKBOXES | TVS_SHOWSELALWAYS);
  HIMAGELIST list = SquareList({RGB(0, 128, 0), RGB(0, 0, 255)});
  SendMessageW(tree_, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(list));
  SendMessageW(tree_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
  HTREEITEM c = Add(u"charlie");
  HTREEITEM a = Add(u"alpha");
  HTREEITEM b = Add(u"bravo");
  SendMessageW(tree_, TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  EXPECT_EQ(Children(), "alpha bravo charlie");
  Select(a);
  L().focused_row = RGB(187, 215, 255);
  SetFocus(tree_);
  UpdateWindow(tree_);
  ui.RunUntilIdle();
  const RECT la = ItemRect(a);
  EXPECT_EQ(ui.Pixel(tree_, {la.left + 1, la.top + 1}), RGB(187, 215, 255));
  // Unfocused, the caret row is no longer the focused one.
  SetFocus(owner_);
  UpdateWindow(tree_);
  ui.RunUntilIdle();
  EXPECT_EQ(ui.Pixel(tree_, {la.left + 1, la.top + 1}), GetSysColor(COLOR_BTNFACE));

  // Skipped: nothing of the row is drawn. A parent's font: the text
  // covers more pixels in bold.
  auto ink = [&](HTREEITEM item) {
    const RECT rc = ItemRect(item);
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x)
        if (ui.Pixel(tree_, {x, y}) != GetSysColor(COLOR_WINDOW)) ++n;
    return n;
  };
  const int plain_ink = ink(c);
  ASSERT_GT(plain_ink, 0);
  LOGFONTW lf{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  lf.lfWeight = FW_BOLD;
  L().font = CreateFontIndirectW(&lf);
  L().font_item = c;
  L().skip_item = b;
  InvalidateRect(tree_, nullptr, TRUE);
  UpdateWindow(tree_);
  ui.RunUntilIdle();
  EXPECT_EQ(ink(b), 0);
  EXPECT_EQ(ui.Pixel(tree_, {Centre(ItemRect(b)).x - 32 - 8, Centre(ItemRect(b)).y}),
            GetSysColor(COLOR_WINDOW));  // no check box either
  EXPECT_GT(ink(c), plain_ink);
  DestroyWindow(owner_);
  DeleteObject(L().font);
  ImageList_Destroy(list);
}

// Filling a collapsed branch leaves the tree's window valid, except when a
// shown item gains its first child (its button appears); an item that is
// shown invalidates it.
TEST_F(TreeViewTest, OnlyInsertionsThatShowSomethingInvalidate) {
  MakeTree();
  ui.RunUntilIdle();
  const HTREEITEM root = Add(u"root");
  auto valid_after = [&](auto insert) {
    ValidateRect(tree_, nullptr);
    insert();
    return !GetUpdateRect(tree_, nullptr, FALSE);
  };
  EXPECT_FALSE(valid_after([&] { Add(u"first", root); })) << "the root gains its button";
  EXPECT_TRUE(valid_after([&] { Add(u"second", root); }));
  const HTREEITEM second = Next(TVGN_CHILD, root);
  EXPECT_TRUE(valid_after([&] { Add(u"grandchild", second); })) << "below a hidden item";
  EXPECT_FALSE(valid_after([&] { Add(u"another root"); }));
  SendMessageW(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
  EXPECT_FALSE(valid_after([&] { Add(u"third", root); })) << "shown now";
  ui.RunUntilIdle();
  EXPECT_EQ(Children(root), "first second third");
}

// Hot tracking, single expansion, whole-row selection and bold labels.
TEST_F(TreeViewTest, TrackSelectSingleExpandFullRowAndBold) {
  MakeTree(TVS_HASBUTTONS | TVS_LINESATROOT | TVS_TRACKSELECT | TVS_SINGLEEXPAND);
  HTREEITEM a = Add(u"alpha");
  HTREEITEM a1 = Add(u"alpha one", a);
  HTREEITEM a11 = Add(u"alpha one one", a1);
  HTREEITEM b = Add(u"bravo");
  Add(u"bravo one", b);
  (void)a11;
  SendMessageW(tree_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
  L().caret = b;
  ui.MoveTo(tree_, Centre(ItemRect(a)));
  UpdateWindow(tree_);
  ui.RunUntilIdle();
  ASSERT_FALSE(L().hot_states.empty());
  EXPECT_EQ(L().hot_states.back() & CDIS_HOT, static_cast<UINT>(CDIS_HOT));
  // Leaving the window ends the hot state.
  L().hot_states.clear();
  ui.MoveTo(owner_, {250, 250});
  UpdateWindow(tree_);
  ui.RunUntilIdle();
  EXPECT_TRUE(L().hot_states.empty());

  // A click expands the new caret and collapses the old one's branch.
  ExpandItem(a, TVE_EXPAND);
  ExpandItem(a1, TVE_EXPAND);
  Select(a11);
  L().heard.clear();
  ui.Click(tree_, Centre(ItemRect(b)));
  EXPECT_EQ(L().heard,
            (Names{"NM_SETFOCUS", "SELCHANGING alpha one one>bravo 1",
                   "SELCHANGED alpha one one>bravo 1", "SINGLEEXPAND alpha one one>bravo",
                   "EXPANDING alpha one 1", "EXPANDED alpha one 1", "EXPANDING alpha 1",
                   "EXPANDED alpha 1", "EXPANDING bravo 2", "EXPANDED bravo 2", "NM_CLICK"}));
  EXPECT_EQ(Visible(), "alpha bravo bravo one");

  // Whole-row selection paints to the right edge; bold labels are wider.
  const COLORREF at_right_before = ui.Pixel(tree_, {195, Centre(ItemRect(b)).y});
  EXPECT_EQ(at_right_before, GetSysColor(COLOR_WINDOW));
  SetWindowLongW(tree_, GWL_STYLE, GetWindowLongW(tree_, GWL_STYLE) | TVS_FULLROWSELECT);
  UpdateWindow(tree_);
  ui.RunUntilIdle();
  EXPECT_EQ(ui.Pixel(tree_, {195, Centre(ItemRect(b)).y}), GetSysColor(COLOR_HIGHLIGHT));
  const LONG plain = ItemRect(b).right - ItemRect(b).left;
  TVITEMW tv{};
  tv.mask = TVIF_STATE;
  tv.hItem = b;
  tv.state = TVIS_BOLD;
  tv.stateMask = TVIS_BOLD;
  SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
  EXPECT_GT(ItemRect(b).right - ItemRect(b).left, plain);
}

// The plain look of bold and cut items with images.
TEST_F(TreeViewTest, BoldAndCutItemsLook) {
  MakeTree(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);
  HIMAGELIST list = SquareList({RGB(200, 0, 0), RGB(0, 0, 200)});
  SendMessageW(tree_, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(list));
  SendMessageW(tree_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
  auto add = [&](const std::u16string& text, HTREEITEM parent, UINT state) {
    TVINSERTSTRUCTW ins{};
    ins.hParent = parent;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_STATE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    std::u16string copy = text;
    ins.item.pszText = copy.data();
    ins.item.state = state;
    ins.item.stateMask = state;
    ins.item.iImage = 0;
    ins.item.iSelectedImage = 1;
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
  };
  HTREEITEM top = add(u"Bold chapter", TVI_ROOT, TVIS_BOLD);
  add(u"Cut section", top, TVIS_CUT);
  HTREEITEM plain = add(u"Plain section", top, 0);
  add(u"Bold and cut", TVI_ROOT, TVIS_BOLD | TVIS_CUT);
  ExpandItem(top, TVE_EXPAND);
  Select(plain);
  SetFocus(tree_);
  UpdateWindow(tree_);
  ui.RunUntilIdle();
  ui.ExpectImageNear(ui.Capture(tree_), DataPath("tree_bold_cut.png"), 0);
  DestroyWindow(owner_);
  ImageList_Destroy(list);
}

// Random message scripts against the model of the items, and the seeds.
TEST(TreeViewScript, RandomScriptsMatchTheModel) {
  std::mt19937 random(20261217);
  for (int script = 0; script < 60; ++script) {
    std::vector<uint8_t> bytes(400);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    ASSERT_EQ(PlatTreeViewScript(bytes.data(), bytes.size()), "") << "script " << script;
  }
}

TEST(TreeViewScript, SeedCorpus) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/tree_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(PlatTreeViewScript(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
        << entry.path().filename().string();
    ++seeds;
  }
  EXPECT_GE(seeds, 3);
}

}  // namespace
}  // namespace controls_test
