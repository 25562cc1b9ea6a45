// Tree view: inserting, finding, reading and changing items, deleting with
// its notifications and the caret's move, expansion and selection with
// their notifications and vetoes, sorting, stale handles, and the
// custom-draw item states.
#include <string>

#include "platform/controls/image_list.h"
#include "platform/controls/tests/controls_fixture.h"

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
    case TVN_KEYDOWN:
      L().heard.push_back("KEYDOWN " +
                          std::to_string(reinterpret_cast<NMTVKEYDOWN*>(lParam)->wVKey));
      return 0;
    case NM_CUSTOMDRAW: {
      auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(lParam);
      if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
      if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT &&
          reinterpret_cast<HTREEITEM>(cd->nmcd.dwItemSpec) == L().caret)
        L().caret_states.push_back(cd->nmcd.uItemState);
      return CDRF_DODEFAULT;
    }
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
  RECT label{};
  *reinterpret_cast<HTREEITEM*>(&label) = b;
  ASSERT_TRUE(SendMessageW(tree_, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label)));
  const POINT on_label{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
  SetFocus(owner_);
  L().heard.clear();
  ui.Click(tree_, on_label);
  EXPECT_EQ(L().heard, (Names{"NM_SETFOCUS", "SELCHANGING ->b 1", "SELCHANGED ->b 1", "NM_CLICK"}));
  EXPECT_EQ(GetFocus(), tree_);
  // A forbidden change leaves the selection.
  L().veto_selection = true;
  L().heard.clear();
  RECT a_label{};
  *reinterpret_cast<HTREEITEM*>(&a_label) = a;
  SendMessageW(tree_, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&a_label));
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
  RECT text{};
  *reinterpret_cast<HTREEITEM*>(&text) = b;
  ASSERT_TRUE(SendMessageW(tree_, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&text)));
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
    if (!focused) EXPECT_EQ(differing, 0);
    EXPECT_LT(differing, 2 * (200 + 20));
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(tree_, screen);
  }
}

}  // namespace
}  // namespace controls_test
