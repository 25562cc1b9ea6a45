// The control wrappers: each member sends its control's message with the
// right parameters, the answers come back through the wrappers, program
// classes derive from them with dynamic creation, owner-drawn buttons and
// menus reach their virtuals, and image lists and menus are destroyed with
// their wrappers unless detached.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fwwrap_ids.h"
#include "platform/framework/fw_controls.h"
#include "platform/framework/fw_module_state.h"
#include "platform/framework/fw_thread.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/testing/framework_session.h"

namespace fw_controls_test {

namespace {

struct Sent {
  std::string target;  // the receiving wrapper's class
  UINT message;
  WPARAM wp;
  LPARAM lp;
};
std::vector<Sent> g_sent;
bool g_recording = false;

// A wrapper that records every message its window procedure receives
// while recording is on.
template <class T>
class Recorded : public T {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (g_recording)
      g_sent.push_back({this->GetRuntimeClass()->class_name, message, wParam, lParam});
    return T::WindowProc(message, wParam, lParam);
  }
};

constexpr LPARAM kAny = static_cast<LPARAM>(0x5A5A5A5A5A5A5A5ALL);

struct ForwardCase {
  const char* name;  // "<wrapper>::<member>"
  std::function<void()> call;
  UINT message;
  WPARAM wp;
  LPARAM lp;  // kAny: not compared (a record the wrapper builds itself)
};

template <class P>
LPARAM Lp(P p) {
  return reinterpret_cast<LPARAM>(p);
}
template <class P>
WPARAM Wp(P p) {
  return reinterpret_cast<WPARAM>(p);
}

class FwControlsTest : public ::testing::Test {
 protected:
  FwControlsTest() {
    plat::RegisterSystemControls();
    g_sent.clear();
    parent.CreateEx(0, nullptr, u"Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 640, 480},
                    nullptr, 0);
  }
  ~FwControlsTest() override {
    g_recording = false;
    FwDeleteTempObjects();
  }

  // Runs each case and checks the first message the call sent.
  void RunTable(const std::vector<ForwardCase>& cases) {
    for (const ForwardCase& c : cases) {
      SCOPED_TRACE(c.name);
      g_sent.clear();
      g_recording = true;
      c.call();
      g_recording = false;
      ASSERT_FALSE(g_sent.empty());
      const std::string name = c.name;
      EXPECT_EQ(g_sent[0].target, name.substr(0, name.find("::")));
      EXPECT_EQ(g_sent[0].message, c.message) << std::hex << g_sent[0].message;
      EXPECT_EQ(g_sent[0].wp, c.wp);
      if (c.lp != kAny) {
        EXPECT_EQ(g_sent[0].lp, c.lp);
      }
    }
  }

  plat::test::UiSession ui;
  FwWnd parent;
};

// Buffers the cases pass by address.
RECT g_rect;
WCHAR g_text[64] = u"text";
int g_ints[4] = {1, 2, 3, 4};
SCROLLINFO g_scroll;
TVITEMW g_tv;
TVINSERTSTRUCTW g_tvins;
TVHITTESTINFO g_tvhit;
TVSORTCB g_tvsort;
LVITEMW g_lv;
LVCOLUMNW g_lvcol;
LVHITTESTINFO g_lvhit;
LVFINDINFOW g_lvfind;
HDITEMW g_hd;
HDLAYOUT g_hdlayout;
HDHITTESTINFO g_hdhit;
TCITEMW g_tc;
TCHITTESTINFO g_tchit;
UDACCEL g_accel[2];
MSG g_msg;
TTTOOLINFOW g_tool;

TEST_F(FwControlsTest, StandardControlMembersSendTheirMessages) {
  Recorded<FwStatic> label;
  Recorded<FwButton> button;
  Recorded<FwEdit> edit;
  Recorded<FwListBox> list;
  Recorded<FwComboBox> combo;
  Recorded<FwScrollBar> bar;
  ASSERT_TRUE(label.Create(u"Label", SS_LEFT, {5, 5, 100, 20}, &parent));
  ASSERT_TRUE(button.Create(u"Check", BS_AUTOCHECKBOX, {5, 25, 100, 45}, &parent, 11));
  ASSERT_TRUE(edit.Create(ES_MULTILINE | WS_BORDER, {110, 5, 300, 80}, &parent, 12));
  ASSERT_TRUE(list.Create(LBS_NOTIFY | LBS_EXTENDEDSEL, {310, 5, 400, 100}, &parent, 13));
  ASSERT_TRUE(combo.Create(CBS_DROPDOWN, {410, 5, 500, 200}, &parent, 14));
  ASSERT_TRUE(bar.Create(SBS_HORZ, {5, 300, 300, 317}, &parent, 15));
  HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
  int a = 0, b = 0;
  BOOL outside = FALSE;

  RunTable({
      {"FwStatic::SetIcon", [&] { label.SetIcon(icon); }, STM_SETICON, Wp(icon), 0},
      {"FwStatic::GetIcon", [&] { label.GetIcon(); }, STM_GETICON, 0, 0},
      {"FwStatic::GetBitmap", [&] { label.GetBitmap(); }, STM_GETIMAGE, IMAGE_BITMAP, 0},
      {"FwButton::SetCheck", [&] { button.SetCheck(BST_CHECKED); }, BM_SETCHECK, BST_CHECKED, 0},
      {"FwButton::GetCheck", [&] { button.GetCheck(); }, BM_GETCHECK, 0, 0},
      {"FwButton::SetState", [&] { button.SetState(TRUE); }, BM_SETSTATE, TRUE, 0},
      {"FwButton::GetState", [&] { button.GetState(); }, BM_GETSTATE, 0, 0},
      {"FwButton::SetButtonStyle", [&] { button.SetButtonStyle(BS_CHECKBOX, FALSE); }, BM_SETSTYLE,
       BS_CHECKBOX, FALSE},
      {"FwButton::SetIcon", [&] { button.SetIcon(icon); }, BM_SETIMAGE, IMAGE_ICON, Lp(icon)},
      {"FwButton::GetBitmap", [&] { button.GetBitmap(); }, BM_GETIMAGE, IMAGE_BITMAP, 0},
      {"FwButton::Click", [&] { button.Click(); }, BM_CLICK, 0, 0},
      {"FwEdit::SetSel", [&] { edit.SetSel(2, 5, TRUE); }, EM_SETSEL, 2, 5},
      {"FwEdit::GetSel", [&] { edit.GetSel(); }, EM_GETSEL, 0, 0},
      {"FwEdit::ReplaceSel", [&] { edit.ReplaceSel(g_text, TRUE); }, EM_REPLACESEL, TRUE,
       Lp(g_text)},
      {"FwEdit::LimitText", [&] { edit.LimitText(40); }, EM_LIMITTEXT, 40, 0},
      {"FwEdit::SetLimitText", [&] { edit.SetLimitText(41); }, EM_SETLIMITTEXT, 41, 0},
      {"FwEdit::GetLimitText", [&] { edit.GetLimitText(); }, EM_GETLIMITTEXT, 0, 0},
      {"FwEdit::GetLine", [&] { edit.GetLine(1, g_text, 64); }, EM_GETLINE, 1, Lp(g_text)},
      {"FwEdit::LineFromChar", [&] { edit.LineFromChar(7); }, EM_LINEFROMCHAR, 7, 0},
      {"FwEdit::LineIndex", [&] { edit.LineIndex(2); }, EM_LINEINDEX, 2, 0},
      {"FwEdit::LineLength", [&] { edit.LineLength(3); }, EM_LINELENGTH, 3, 0},
      {"FwEdit::LineScroll", [&] { edit.LineScroll(4, 1); }, EM_LINESCROLL, 1, 4},
      {"FwEdit::CharFromPos",
       [&] {
         edit.CharFromPos({12, 34});
       },
       EM_CHARFROMPOS, 0, MAKELPARAM(12, 34)},
      {"FwEdit::PosFromChar", [&] { edit.PosFromChar(3); }, EM_POSFROMCHAR, 3, 0},
      {"FwEdit::GetFirstVisibleLine", [&] { edit.GetFirstVisibleLine(); }, EM_GETFIRSTVISIBLELINE,
       0, 0},
      {"FwEdit::SetReadOnly", [&] { edit.SetReadOnly(FALSE); }, EM_SETREADONLY, FALSE, 0},
      {"FwEdit::SetModify", [&] { edit.SetModify(TRUE); }, EM_SETMODIFY, TRUE, 0},
      {"FwEdit::GetModify", [&] { edit.GetModify(); }, EM_GETMODIFY, 0, 0},
      {"FwEdit::GetRect", [&] { edit.GetRect(&g_rect); }, EM_GETRECT, 0, Lp(&g_rect)},
      {"FwEdit::SetPasswordChar", [&] { edit.SetPasswordChar(u'*'); }, EM_SETPASSWORDCHAR, u'*', 0},
      {"FwEdit::SetMargins", [&] { edit.SetMargins(3, 4); }, EM_SETMARGINS,
       EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(3, 4)},
      {"FwEdit::SetTabStops", [&] { edit.SetTabStops(4, g_ints); }, EM_SETTABSTOPS, 4, Lp(g_ints)},
      {"FwEdit::CanUndo", [&] { edit.CanUndo(); }, EM_CANUNDO, 0, 0},
      {"FwEdit::Undo", [&] { edit.Undo(); }, EM_UNDO, 0, 0},
      {"FwEdit::EmptyUndoBuffer", [&] { edit.EmptyUndoBuffer(); }, EM_EMPTYUNDOBUFFER, 0, 0},
      {"FwEdit::Copy", [&] { edit.Copy(); }, WM_COPY, 0, 0},
      {"FwEdit::Cut", [&] { edit.Cut(); }, WM_CUT, 0, 0},
      {"FwEdit::Paste", [&] { edit.Paste(); }, WM_PASTE, 0, 0},
      {"FwEdit::Clear", [&] { edit.Clear(); }, WM_CLEAR, 0, 0},
      {"FwListBox::AddString", [&] { list.AddString(g_text); }, LB_ADDSTRING, 0, Lp(g_text)},
      {"FwListBox::InsertString", [&] { list.InsertString(0, g_text); }, LB_INSERTSTRING, 0,
       Lp(g_text)},
      {"FwListBox::GetText", [&] { list.GetText(1, g_text); }, LB_GETTEXT, 1, Lp(g_text)},
      {"FwListBox::GetTextLen", [&] { list.GetTextLen(1); }, LB_GETTEXTLEN, 1, 0},
      {"FwListBox::SetSel", [&] { list.SetSel(1, TRUE); }, LB_SETSEL, TRUE, 1},
      {"FwListBox::GetSelItems", [&] { list.GetSelItems(4, g_ints); }, LB_GETSELITEMS, 4,
       Lp(g_ints)},
      {"FwListBox::SelItemRange", [&] { list.SelItemRange(TRUE, 0, 1); }, LB_SELITEMRANGE, TRUE,
       MAKELPARAM(0, 1)},
      {"FwListBox::SetItemData", [&] { list.SetItemData(0, 77); }, LB_SETITEMDATA, 0, 77},
      {"FwListBox::GetItemRect", [&] { list.GetItemRect(0, &g_rect); }, LB_GETITEMRECT, 0,
       Lp(&g_rect)},
      {"FwListBox::ItemFromPoint",
       [&] {
         list.ItemFromPoint({3, 20}, outside);
       },
       LB_ITEMFROMPOINT, 0, MAKELPARAM(3, 20)},
      {"FwListBox::SetItemHeight", [&] { list.SetItemHeight(0, 18); }, LB_SETITEMHEIGHT, 0,
       MAKELPARAM(18, 0)},
      {"FwListBox::FindString", [&] { list.FindString(-1, g_text); }, LB_FINDSTRING,
       static_cast<WPARAM>(-1), Lp(g_text)},
      {"FwListBox::FindStringExact", [&] { list.FindStringExact(0, g_text); }, LB_FINDSTRINGEXACT,
       0, Lp(g_text)},
      {"FwListBox::SelectString", [&] { list.SelectString(-1, g_text); }, LB_SELECTSTRING,
       static_cast<WPARAM>(-1), Lp(g_text)},
      {"FwListBox::SetTopIndex", [&] { list.SetTopIndex(1); }, LB_SETTOPINDEX, 1, 0},
      {"FwListBox::SetCaretIndex", [&] { list.SetCaretIndex(1, FALSE); }, LB_SETCARETINDEX, 1, 0},
      {"FwListBox::DeleteString", [&] { list.DeleteString(0); }, LB_DELETESTRING, 0, 0},
      {"FwListBox::ResetContent", [&] { list.ResetContent(); }, LB_RESETCONTENT, 0, 0},
      {"FwComboBox::AddString", [&] { combo.AddString(g_text); }, CB_ADDSTRING, 0, Lp(g_text)},
      {"FwComboBox::InsertString", [&] { combo.InsertString(0, g_text); }, CB_INSERTSTRING, 0,
       Lp(g_text)},
      {"FwComboBox::FindString", [&] { combo.FindString(-1, g_text); }, CB_FINDSTRING,
       static_cast<WPARAM>(-1), Lp(g_text)},
      {"FwComboBox::FindStringExact", [&] { combo.FindStringExact(-1, g_text); },
       CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), Lp(g_text)},
      {"FwComboBox::SelectString", [&] { combo.SelectString(-1, g_text); }, CB_SELECTSTRING,
       static_cast<WPARAM>(-1), Lp(g_text)},
      {"FwComboBox::SetCurSel", [&] { combo.SetCurSel(1); }, CB_SETCURSEL, 1, 0},
      {"FwComboBox::GetCurSel", [&] { combo.GetCurSel(); }, CB_GETCURSEL, 0, 0},
      {"FwComboBox::GetLBText", [&] { combo.GetLBText(0, g_text); }, CB_GETLBTEXT, 0, Lp(g_text)},
      {"FwComboBox::SetItemData", [&] { combo.SetItemData(1, 99); }, CB_SETITEMDATA, 1, 99},
      {"FwComboBox::GetItemData", [&] { combo.GetItemData(1); }, CB_GETITEMDATA, 1, 0},
      {"FwComboBox::SetEditSel", [&] { combo.SetEditSel(1, 3); }, CB_SETEDITSEL, 0,
       MAKELPARAM(1, 3)},
      {"FwComboBox::LimitText", [&] { combo.LimitText(8); }, CB_LIMITTEXT, 8, 0},
      {"FwComboBox::ShowDropDown", [&] { combo.ShowDropDown(FALSE); }, CB_SHOWDROPDOWN, FALSE, 0},
      {"FwComboBox::GetDroppedControlRect", [&] { combo.GetDroppedControlRect(&g_rect); },
       CB_GETDROPPEDCONTROLRECT, 0, Lp(&g_rect)},
      {"FwComboBox::SetDroppedWidth", [&] { combo.SetDroppedWidth(150); }, CB_SETDROPPEDWIDTH, 150,
       0},
      {"FwComboBox::DeleteString", [&] { combo.DeleteString(0); }, CB_DELETESTRING, 0, 0},
      {"FwComboBox::ResetContent", [&] { combo.ResetContent(); }, CB_RESETCONTENT, 0, 0},
      {"FwScrollBar::SetScrollRange", [&] { bar.SetScrollRange(0, 50, FALSE); }, SBM_SETRANGE, 0,
       50},
      {"FwScrollBar::SetScrollPos", [&] { bar.SetScrollPos(7, FALSE); }, SBM_SETPOS, 7, FALSE},
      {"FwScrollBar::GetScrollPos", [&] { bar.GetScrollPos(); }, SBM_GETPOS, 0, 0},
      {"FwScrollBar::GetScrollRange", [&] { bar.GetScrollRange(&a, &b); }, SBM_GETRANGE, Wp(&a),
       Lp(&b)},
      {"FwScrollBar::SetScrollInfo", [&] { bar.SetScrollInfo(&g_scroll, TRUE); }, SBM_SETSCROLLINFO,
       TRUE, Lp(&g_scroll)},
      {"FwScrollBar::EnableScrollBar", [&] { bar.EnableScrollBar(ESB_ENABLE_BOTH); },
       SBM_ENABLE_ARROWS, ESB_ENABLE_BOTH, 0},
  });
}

TEST_F(FwControlsTest, StandardControlsAnswerThroughTheirWrappers) {
  FwEdit edit;
  FwComboBox combo;
  FwListBox list;
  FwButton check;
  FwScrollBar bar;
  ASSERT_TRUE(edit.Create(ES_MULTILINE | WS_BORDER, {5, 5, 300, 100}, &parent, 1));
  ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST, {5, 110, 200, 300}, &parent, 2));
  ASSERT_TRUE(list.Create(LBS_NOTIFY, {210, 110, 400, 300}, &parent, 3));
  ASSERT_TRUE(check.Create(u"Check", BS_AUTOCHECKBOX, {5, 310, 200, 330}, &parent, 4));
  ASSERT_TRUE(bar.Create(SBS_HORZ, {5, 340, 300, 357}, &parent, 5));

  edit.SetWindowText(u"first line\r\nsecond");
  EXPECT_EQ(edit.GetLineCount(), 2);
  EXPECT_EQ(edit.GetLine(1), u"second");
  EXPECT_EQ(edit.LineFromChar(13), 1);
  WCHAR cut[4] = {};
  EXPECT_EQ(edit.GetLine(0, cut, 3), 3);  // at most the room, no terminator
  EXPECT_EQ(std::u16string(cut, 3), u"fir");
  EXPECT_EQ(edit.GetLine(0, cut, 0), 0);
  edit.SetSel(0, 5);
  int start = -1, end = -1;
  edit.GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 5);
  edit.ReplaceSel(u"FIRST");
  EXPECT_EQ(edit.GetLine(0), u"FIRST line");
  edit.LimitText(3);
  EXPECT_EQ(edit.GetLimitText(), 3u);

  combo.AddString(u"alpha");
  combo.AddString(u"beta");
  combo.SetItemData(1, 42);
  EXPECT_EQ(combo.GetCount(), 2);
  EXPECT_EQ(combo.SelectString(-1, u"be"), 1);
  CKL_WideString text;
  combo.GetLBText(combo.GetCurSel(), text);
  EXPECT_EQ(text, u"beta");
  EXPECT_EQ(combo.GetItemData(1), 42u);
  EXPECT_EQ(combo.FindStringExact(-1, u"alpha"), 0);

  list.AddString(u"one");
  list.AddString(u"two");
  list.SetCurSel(1);
  list.GetText(list.GetCurSel(), text);
  EXPECT_EQ(text, u"two");
  list.GetText(7, text);  // no such item
  EXPECT_TRUE(text.IsEmpty());

  check.SetCheck(BST_CHECKED);
  EXPECT_EQ(check.GetCheck(), BST_CHECKED);
  EXPECT_EQ(check.GetButtonStyle(), static_cast<UINT>(BS_AUTOCHECKBOX));

  SCROLLINFO info{};
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = 99;
  info.nPage = 10;
  info.nPos = 30;
  EXPECT_TRUE(bar.SetScrollInfo(&info));
  EXPECT_EQ(bar.GetScrollPos(), 30);
  EXPECT_EQ(bar.GetScrollLimit(), 90);
  int lo = -1, hi = -1;
  bar.GetScrollRange(&lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 99);
}

TEST_F(FwControlsTest, CommonControlMembersSendTheirMessages) {
  Recorded<FwTreeCtrl> tree;
  Recorded<FwListCtrl> view;
  Recorded<FwHeaderCtrl> header;
  Recorded<FwTabCtrl> tab;
  Recorded<FwSliderCtrl> slider;
  Recorded<FwSpinButtonCtrl> spin;
  Recorded<FwProgressCtrl> progress;
  Recorded<FwToolTipCtrl> tips;
  FwEdit buddy;
  ASSERT_TRUE(tree.Create(TVS_HASBUTTONS, {5, 5, 200, 200}, &parent, 21));
  ASSERT_TRUE(view.Create(LVS_REPORT, {210, 5, 400, 200}, &parent, 22));
  ASSERT_TRUE(header.Create(HDS_BUTTONS, {410, 5, 600, 25}, &parent, 23));
  ASSERT_TRUE(tab.Create(0, {5, 210, 300, 400}, &parent, 24));
  ASSERT_TRUE(slider.Create(TBS_HORZ, {310, 210, 500, 240}, &parent, 25));
  ASSERT_TRUE(buddy.Create(WS_BORDER, {310, 250, 360, 270}, &parent, 26));
  ASSERT_TRUE(spin.Create(0, {360, 250, 380, 270}, &parent, 27));
  ASSERT_TRUE(progress.Create(0, {310, 280, 500, 300}, &parent, 28));
  ASSERT_TRUE(tips.Create(&parent));
  HTREEITEM root = tree.InsertItem(u"root");
  int lo = 0, hi = 0;
  FwImageList images;
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32, 0, 1));

  RunTable({
      {"FwTreeCtrl::InsertItem", [&] { tree.InsertItem(&g_tvins); }, TVM_INSERTITEMW, 0,
       Lp(&g_tvins)},
      {"FwTreeCtrl::GetNextItem", [&] { tree.GetNextItem(root, TVGN_CHILD); }, TVM_GETNEXTITEM,
       TVGN_CHILD, Lp(root)},
      {"FwTreeCtrl::GetChildItem", [&] { tree.GetChildItem(root); }, TVM_GETNEXTITEM, TVGN_CHILD,
       Lp(root)},
      {"FwTreeCtrl::GetParentItem", [&] { tree.GetParentItem(root); }, TVM_GETNEXTITEM, TVGN_PARENT,
       Lp(root)},
      {"FwTreeCtrl::GetSelectedItem", [&] { tree.GetSelectedItem(); }, TVM_GETNEXTITEM, TVGN_CARET,
       0},
      {"FwTreeCtrl::GetRootItem", [&] { tree.GetRootItem(); }, TVM_GETNEXTITEM, TVGN_ROOT, 0},
      {"FwTreeCtrl::Expand", [&] { tree.Expand(root, TVE_EXPAND); }, TVM_EXPAND, TVE_EXPAND,
       Lp(root)},
      {"FwTreeCtrl::SelectItem", [&] { tree.SelectItem(root); }, TVM_SELECTITEM, TVGN_CARET,
       Lp(root)},
      {"FwTreeCtrl::GetItem", [&] { tree.GetItem(&g_tv); }, TVM_GETITEMW, 0, Lp(&g_tv)},
      {"FwTreeCtrl::SetItem", [&] { tree.SetItem(&g_tv); }, TVM_SETITEMW, 0, Lp(&g_tv)},
      {"FwTreeCtrl::SetItemText", [&] { tree.SetItemText(root, u"x"); }, TVM_SETITEMW, 0, kAny},
      {"FwTreeCtrl::GetItemState", [&] { tree.GetItemState(root, TVIS_SELECTED); },
       TVM_GETITEMSTATE, Wp(root), TVIS_SELECTED},
      {"FwTreeCtrl::GetItemRect", [&] { tree.GetItemRect(root, &g_rect, TRUE); }, TVM_GETITEMRECT,
       TRUE, Lp(&g_rect)},
      {"FwTreeCtrl::HitTest", [&] { tree.HitTest(&g_tvhit); }, TVM_HITTEST, 0, Lp(&g_tvhit)},
      {"FwTreeCtrl::SortChildren", [&] { tree.SortChildren(root); }, TVM_SORTCHILDREN, 0, Lp(root)},
      {"FwTreeCtrl::SortChildrenCB", [&] { tree.SortChildrenCB(&g_tvsort); }, TVM_SORTCHILDRENCB, 0,
       Lp(&g_tvsort)},
      {"FwTreeCtrl::EnsureVisible", [&] { tree.EnsureVisible(root); }, TVM_ENSUREVISIBLE, 0,
       Lp(root)},
      {"FwTreeCtrl::SetImageList", [&] { tree.SetImageList(&images, TVSIL_NORMAL); },
       TVM_SETIMAGELIST, TVSIL_NORMAL, Lp(images.m_hImageList)},
      {"FwTreeCtrl::SetIndent", [&] { tree.SetIndent(20); }, TVM_SETINDENT, 20, 0},
      {"FwTreeCtrl::GetCount", [&] { tree.GetCount(); }, TVM_GETCOUNT, 0, 0},
      {"FwTreeCtrl::DeleteItem", [&] { tree.DeleteItem(HTREEITEM{}); }, TVM_DELETEITEM, 0, 0},
      {"FwListCtrl::InsertColumn", [&] { view.InsertColumn(0, &g_lvcol); }, LVM_INSERTCOLUMNW, 0,
       Lp(&g_lvcol)},
      {"FwListCtrl::InsertItem", [&] { view.InsertItem(&g_lv); }, LVM_INSERTITEMW, 0, Lp(&g_lv)},
      {"FwListCtrl::GetItem", [&] { view.GetItem(&g_lv); }, LVM_GETITEMW, 0, Lp(&g_lv)},
      {"FwListCtrl::SetItem", [&] { view.SetItem(&g_lv); }, LVM_SETITEMW, 0, Lp(&g_lv)},
      {"FwListCtrl::SetItemText", [&] { view.SetItemText(3, 1, u"x"); }, LVM_SETITEMTEXTW, 3, kAny},
      {"FwListCtrl::GetItemText", [&] { view.GetItemText(2, 1, g_text, 64); }, LVM_GETITEMTEXTW, 2,
       kAny},
      {"FwListCtrl::SetItemState", [&] { view.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED); },
       LVM_SETITEMSTATE, 1, kAny},
      {"FwListCtrl::GetItemState", [&] { view.GetItemState(1, LVIS_FOCUSED); }, LVM_GETITEMSTATE, 1,
       LVIS_FOCUSED},
      {"FwListCtrl::GetNextItem", [&] { view.GetNextItem(-1, LVNI_SELECTED); }, LVM_GETNEXTITEM,
       static_cast<WPARAM>(-1), LVNI_SELECTED},
      {"FwListCtrl::GetItemRect", [&] { view.GetItemRect(0, &g_rect, LVIR_LABEL); },
       LVM_GETITEMRECT, 0, Lp(&g_rect)},
      {"FwListCtrl::HitTest", [&] { view.HitTest(&g_lvhit); }, LVM_HITTEST, 0, Lp(&g_lvhit)},
      {"FwListCtrl::SubItemHitTest", [&] { view.SubItemHitTest(&g_lvhit); }, LVM_SUBITEMHITTEST, 0,
       Lp(&g_lvhit)},
      {"FwListCtrl::FindItem", [&] { view.FindItem(&g_lvfind, 2); }, LVM_FINDITEMW, 2,
       Lp(&g_lvfind)},
      {"FwListCtrl::EnsureVisible", [&] { view.EnsureVisible(4, TRUE); }, LVM_ENSUREVISIBLE, 4,
       MAKELPARAM(TRUE, 0)},
      {"FwListCtrl::SetColumnWidth", [&] { view.SetColumnWidth(0, 80); }, LVM_SETCOLUMNWIDTH, 0,
       MAKELPARAM(80, 0)},
      {"FwListCtrl::GetColumnWidth", [&] { view.GetColumnWidth(1); }, LVM_GETCOLUMNWIDTH, 1, 0},
      {"FwListCtrl::SetExtendedStyle", [&] { view.SetExtendedStyle(LVS_EX_FULLROWSELECT); },
       LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT},
      {"FwListCtrl::SetImageList", [&] { view.SetImageList(&images, LVSIL_SMALL); },
       LVM_SETIMAGELIST, LVSIL_SMALL, Lp(images.m_hImageList)},
      {"FwListCtrl::GetHeaderCtrl", [&] { view.GetHeaderCtrl(); }, LVM_GETHEADER, 0, 0},
      {"FwListCtrl::DeleteColumn", [&] { view.DeleteColumn(2); }, LVM_DELETECOLUMN, 2, 0},
      {"FwListCtrl::DeleteItem", [&] { view.DeleteItem(5); }, LVM_DELETEITEM, 5, 0},
      {"FwListCtrl::DeleteAllItems", [&] { view.DeleteAllItems(); }, LVM_DELETEALLITEMS, 0, 0},
      {"FwHeaderCtrl::InsertItem", [&] { header.InsertItem(0, &g_hd); }, HDM_INSERTITEMW, 0,
       Lp(&g_hd)},
      {"FwHeaderCtrl::GetItem", [&] { header.GetItem(0, &g_hd); }, HDM_GETITEMW, 0, Lp(&g_hd)},
      {"FwHeaderCtrl::Layout", [&] { header.Layout(&g_hdlayout); }, HDM_LAYOUT, 0, Lp(&g_hdlayout)},
      {"FwHeaderCtrl::HitTest", [&] { header.HitTest(&g_hdhit); }, HDM_HITTEST, 0, Lp(&g_hdhit)},
      {"FwHeaderCtrl::GetItemRect", [&] { header.GetItemRect(1, &g_rect); }, HDM_GETITEMRECT, 1,
       Lp(&g_rect)},
      {"FwHeaderCtrl::GetItemCount", [&] { header.GetItemCount(); }, HDM_GETITEMCOUNT, 0, 0},
      {"FwHeaderCtrl::DeleteItem", [&] { header.DeleteItem(0); }, HDM_DELETEITEM, 0, 0},
      {"FwTabCtrl::InsertItem", [&] { tab.InsertItem(1, &g_tc); }, TCM_INSERTITEMW, 1, Lp(&g_tc)},
      {"FwTabCtrl::GetItemRect", [&] { tab.GetItemRect(0, &g_rect); }, TCM_GETITEMRECT, 0,
       Lp(&g_rect)},
      {"FwTabCtrl::AdjustRect", [&] { tab.AdjustRect(TRUE, &g_rect); }, TCM_ADJUSTRECT, TRUE,
       Lp(&g_rect)},
      {"FwTabCtrl::SetCurSel", [&] { tab.SetCurSel(0); }, TCM_SETCURSEL, 0, 0},
      {"FwTabCtrl::GetCurSel", [&] { tab.GetCurSel(); }, TCM_GETCURSEL, 0, 0},
      {"FwTabCtrl::HitTest", [&] { tab.HitTest(&g_tchit); }, TCM_HITTEST, 0, Lp(&g_tchit)},
      {"FwTabCtrl::SetImageList", [&] { tab.SetImageList(&images); }, TCM_SETIMAGELIST, 0,
       Lp(images.m_hImageList)},
      {"FwTabCtrl::GetItemCount", [&] { tab.GetItemCount(); }, TCM_GETITEMCOUNT, 0, 0},
      {"FwTabCtrl::DeleteItem", [&] { tab.DeleteItem(3); }, TCM_DELETEITEM, 3, 0},
      {"FwSliderCtrl::SetRangeMin", [&] { slider.SetRangeMin(5, TRUE); }, TBM_SETRANGEMIN, TRUE, 5},
      {"FwSliderCtrl::SetRangeMax", [&] { slider.SetRangeMax(50, FALSE); }, TBM_SETRANGEMAX, FALSE,
       50},
      {"FwSliderCtrl::SetPos", [&] { slider.SetPos(9); }, TBM_SETPOS, TRUE, 9},
      {"FwSliderCtrl::GetPos", [&] { slider.GetPos(); }, TBM_GETPOS, 0, 0},
      {"FwSliderCtrl::SetPageSize", [&] { slider.SetPageSize(4); }, TBM_SETPAGESIZE, 0, 4},
      {"FwSliderCtrl::SetLineSize", [&] { slider.SetLineSize(2); }, TBM_SETLINESIZE, 0, 2},
      {"FwSliderCtrl::SetTicFreq", [&] { slider.SetTicFreq(10); }, TBM_SETTICFREQ, 10, 0},
      {"FwSliderCtrl::SetTic", [&] { slider.SetTic(20); }, TBM_SETTIC, 0, 20},
      {"FwSliderCtrl::GetThumbRect", [&] { slider.GetThumbRect(&g_rect); }, TBM_GETTHUMBRECT, 0,
       Lp(&g_rect)},
      {"FwSliderCtrl::ClearTics", [&] { slider.ClearTics(TRUE); }, TBM_CLEARTICS, TRUE, 0},
      {"FwSpinButtonCtrl::SetBuddy", [&] { spin.SetBuddy(&buddy); }, UDM_SETBUDDY, Wp(buddy.m_hWnd),
       0},
      {"FwSpinButtonCtrl::SetRange32", [&] { spin.SetRange32(-5, 500); }, UDM_SETRANGE32,
       static_cast<WPARAM>(-5), 500},
      {"FwSpinButtonCtrl::GetRange32", [&] { spin.GetRange32(lo, hi); }, UDM_GETRANGE32, Wp(&lo),
       Lp(&hi)},
      {"FwSpinButtonCtrl::SetPos32", [&] { spin.SetPos32(250); }, UDM_SETPOS32, 0, 250},
      {"FwSpinButtonCtrl::GetPos32", [&] { spin.GetPos32(); }, UDM_GETPOS32, 0, 0},
      {"FwSpinButtonCtrl::SetRange", [&] { spin.SetRange(1, 9); }, UDM_SETRANGE, 0,
       MAKELPARAM(9, 1)},
      {"FwSpinButtonCtrl::SetAccel", [&] { spin.SetAccel(2, g_accel); }, UDM_SETACCEL, 2,
       Lp(g_accel)},
      {"FwSpinButtonCtrl::SetBase", [&] { spin.SetBase(16); }, UDM_SETBASE, 16, 0},
      {"FwProgressCtrl::SetRange32", [&] { progress.SetRange32(0, 1000); }, PBM_SETRANGE32, 0,
       1000},
      {"FwProgressCtrl::SetRange", [&] { progress.SetRange(0, 100); }, PBM_SETRANGE, 0,
       MAKELPARAM(0, 100)},
      {"FwProgressCtrl::SetPos", [&] { progress.SetPos(30); }, PBM_SETPOS, 30, 0},
      {"FwProgressCtrl::OffsetPos", [&] { progress.OffsetPos(5); }, PBM_DELTAPOS, 5, 0},
      {"FwProgressCtrl::SetStep", [&] { progress.SetStep(3); }, PBM_SETSTEP, 3, 0},
      {"FwProgressCtrl::StepIt", [&] { progress.StepIt(); }, PBM_STEPIT, 0, 0},
      {"FwProgressCtrl::GetPos", [&] { progress.GetPos(); }, PBM_GETPOS, 0, 0},
      {"FwToolTipCtrl::AddTool", [&] { tips.AddTool(&buddy, u"Tip"); }, TTM_ADDTOOLW, 0, kAny},
      {"FwToolTipCtrl::RelayEvent", [&] { tips.RelayEvent(&g_msg); }, TTM_RELAYEVENT, 0,
       Lp(&g_msg)},
      {"FwToolTipCtrl::Activate", [&] { tips.Activate(TRUE); }, TTM_ACTIVATE, TRUE, 0},
      {"FwToolTipCtrl::SetMaxTipWidth", [&] { tips.SetMaxTipWidth(300); }, TTM_SETMAXTIPWIDTH, 0,
       300},
      {"FwToolTipCtrl::UpdateTipText", [&] { tips.UpdateTipText(u"New", &buddy); },
       TTM_UPDATETIPTEXTW, 0, kAny},
      {"FwToolTipCtrl::SetToolInfo", [&] { tips.SetToolInfo(&g_tool); }, TTM_SETTOOLINFOW, 0,
       Lp(&g_tool)},
      {"FwToolTipCtrl::SetDelayTime", [&] { tips.SetDelayTime(TTDT_INITIAL, 250); },
       TTM_SETDELAYTIME, TTDT_INITIAL, 250},
      {"FwToolTipCtrl::DelTool", [&] { tips.DelTool(&buddy); }, TTM_DELTOOLW, 0, kAny},
  });
  tree.SetImageList(nullptr, TVSIL_NORMAL);
  view.SetImageList(nullptr, LVSIL_SMALL);
  tab.SetImageList(nullptr);
}

TEST_F(FwControlsTest, CommonControlsAnswerThroughTheirWrappers) {
  FwTreeCtrl tree;
  FwListCtrl view;
  FwTabCtrl tab;
  FwSliderCtrl slider;
  FwSpinButtonCtrl spin;
  FwEdit buddy;
  FwProgressCtrl progress;
  FwToolTipCtrl tips;
  ASSERT_TRUE(
      tree.Create(TVS_HASBUTTONS | TVS_HASLINES | TVS_EDITLABELS, {5, 5, 200, 200}, &parent, 1));
  ASSERT_TRUE(view.Create(LVS_REPORT | LVS_EDITLABELS, {210, 5, 500, 200}, &parent, 2));
  ASSERT_TRUE(tab.Create(0, {5, 210, 300, 400}, &parent, 3));
  ASSERT_TRUE(slider.Create(TBS_HORZ, {310, 210, 500, 240}, &parent, 4));
  ASSERT_TRUE(buddy.Create(WS_BORDER, {310, 250, 360, 270}, &parent, 5));
  ASSERT_TRUE(spin.Create(UDS_SETBUDDYINT, {360, 250, 380, 270}, &parent, 6));
  ASSERT_TRUE(progress.Create(0, {310, 280, 500, 300}, &parent, 7));
  ASSERT_TRUE(tips.Create(&parent));

  // Tree: insertion, navigation, text longer than the first buffer, data,
  // sorting, hit testing and label editing.
  HTREEITEM root = tree.InsertItem(u"root");
  HTREEITEM zed = tree.InsertItem(u"zed", root);
  HTREEITEM alpha = tree.InsertItem(u"alpha", root);
  const std::u16string long_label(300, u'L');
  HTREEITEM longest = tree.InsertItem(long_label.c_str(), root);
  EXPECT_EQ(tree.GetCount(), 4u);
  EXPECT_TRUE(tree.ItemHasChildren(root));
  EXPECT_EQ(tree.GetParentItem(alpha), root);
  EXPECT_EQ(tree.GetChildItem(root), zed);
  EXPECT_EQ(tree.GetItemText(longest), long_label.c_str());
  EXPECT_TRUE(tree.SetItemData(alpha, 0xBEEF));
  EXPECT_EQ(tree.GetItemData(alpha), 0xBEEFu);
  EXPECT_TRUE(tree.SortChildren(root));
  EXPECT_EQ(tree.GetChildItem(root), alpha);
  EXPECT_TRUE(tree.Expand(root, TVE_EXPAND));
  EXPECT_TRUE(tree.SelectItem(alpha));
  EXPECT_EQ(tree.GetSelectedItem(), alpha);
  EXPECT_NE(tree.GetItemState(alpha, TVIS_SELECTED) & TVIS_SELECTED, 0u);
  RECT label{};
  ASSERT_TRUE(tree.GetItemRect(alpha, &label, TRUE));
  UINT flags = 0;
  EXPECT_EQ(tree.HitTest({label.left + 2, (label.top + label.bottom) / 2}, &flags), alpha);
  EXPECT_NE(flags & TVHT_ONITEMLABEL, 0u);
  tree.SetFocus();
  FwEdit* label_edit = tree.EditLabel(alpha);
  ASSERT_NE(label_edit, nullptr);
  EXPECT_EQ(tree.GetEditControl(), label_edit);  // one temporary per window and kind
  EXPECT_TRUE(label_edit->IsKindOf(&FwEdit::kClass));
  label_edit->SetWindowText(u"renamed");
  EXPECT_TRUE(tree.EndEditLabelNow(TRUE));  // cancelled: the label stays
  EXPECT_EQ(tree.GetItemText(alpha), u"alpha");
  ui.RunUntilIdle();

  // List view: columns, items, sub-item text longer than the first buffer.
  EXPECT_EQ(view.InsertColumn(0, u"Name", LVCFMT_LEFT, 120), 0);
  EXPECT_EQ(view.InsertColumn(1, u"Size", LVCFMT_RIGHT, 60, 1), 1);
  EXPECT_EQ(view.GetColumnWidth(0), 120);
  EXPECT_EQ(view.InsertItem(0, u"a.pdf"), 0);
  EXPECT_EQ(view.InsertItem(1, u"b.pdf"), 1);
  EXPECT_TRUE(view.SetItemText(1, 1, long_label.c_str()));
  EXPECT_EQ(view.GetItemText(1, 1), long_label.c_str());
  EXPECT_EQ(view.GetItemText(0, 0), u"a.pdf");
  EXPECT_TRUE(view.SetItemData(1, 7));
  EXPECT_EQ(view.GetItemData(1), 7u);
  EXPECT_TRUE(view.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
  EXPECT_EQ(view.GetNextItem(-1, LVNI_SELECTED), 1);
  EXPECT_EQ(view.GetSelectedCount(), 1);
  FwHeaderCtrl* header = view.GetHeaderCtrl();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->GetItemCount(), 2);
  EXPECT_EQ(view.SetExtendedStyle(LVS_EX_FULLROWSELECT), 0u);
  EXPECT_EQ(view.GetExtendedStyle(), static_cast<DWORD>(LVS_EX_FULLROWSELECT));

  // Tab: items, selection, the display area inside the window rectangle.
  EXPECT_EQ(tab.InsertItem(0, u"General"), 0);
  EXPECT_EQ(tab.InsertItem(1, u"Advanced"), 1);
  EXPECT_EQ(tab.GetItemCount(), 2);
  EXPECT_EQ(tab.SetCurSel(1), 0);
  EXPECT_EQ(tab.GetCurSel(), 1);
  RECT area{0, 0, 295, 190};
  tab.AdjustRect(FALSE, &area);
  EXPECT_GT(area.top, 0);
  RECT back = area;
  tab.AdjustRect(TRUE, &back);
  EXPECT_EQ(back.left, 0);
  EXPECT_EQ(back.top, 0);
  EXPECT_EQ(back.right, 295);
  EXPECT_EQ(back.bottom, 190);

  // Slider, spin with its buddy, progress.
  slider.SetRange(0, 100);
  slider.SetPos(40);
  int lo = -1, hi = -1;
  slider.GetRange(lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 100);
  EXPECT_EQ(slider.GetPos(), 40);
  EXPECT_EQ(spin.SetBuddy(&buddy), nullptr);
  EXPECT_EQ(spin.GetBuddy(), &buddy);  // the permanent object
  spin.SetRange32(-10, 1000);
  spin.SetPos32(750);
  spin.GetRange32(lo, hi);
  EXPECT_EQ(lo, -10);
  EXPECT_EQ(hi, 1000);
  EXPECT_EQ(spin.GetPos32(), 750);
  CKL_WideString shown;
  EXPECT_EQ(::GetWindowTextLengthW(buddy.m_hWnd), 3);  // the buddy shows "750"
  progress.SetRange32(0, 200);
  progress.SetPos(50);
  progress.SetStep(25);
  EXPECT_EQ(progress.StepIt(), 50);
  EXPECT_EQ(progress.GetPos(), 75);
  progress.GetRange(lo, hi);
  EXPECT_EQ(hi, 200);

  // Tooltip: a tool over a window, its text updated and read back.
  EXPECT_TRUE(tips.AddTool(&buddy, u"Type a number"));
  EXPECT_EQ(tips.GetToolCount(), 1);
  tips.UpdateTipText(u"Type a page number", &buddy);
  tips.GetText(shown, &buddy);
  EXPECT_EQ(shown, u"Type a page number");
  EXPECT_EQ(tips.SetMaxTipWidth(200), -1);
  EXPECT_EQ(tips.GetMaxTipWidth(), 200);
  tips.DelTool(&buddy);
  EXPECT_EQ(tips.GetToolCount(), 0);
}

// Program classes over the wrappers, created by name.
class CSheetTabs : public FwTabCtrl {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
};
const FwRuntimeClass CSheetTabs::kClass = FwRuntimeClassOf<CSheetTabs, FwTabCtrl>("CSheetTabs");

class CPictureEx : public FwStatic {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
};
const FwRuntimeClass CPictureEx::kClass = FwRuntimeClassOf<CPictureEx, FwStatic>("CPictureEx");

constexpr const FwRuntimeClass* kProgramClasses[] = {&CSheetTabs::kClass, &CPictureEx::kClass};

TEST_F(FwControlsTest, EveryWrapperHasItsRuntimeClassAndProgramClassesAreCreatedByName) {
  struct Row {
    const FwRuntimeClass* cls;
    const char* name;
    const FwRuntimeClass* base;
  };
  const Row rows[] = {
      {&FwStatic::kClass, "FwStatic", &FwWnd::kClass},
      {&FwButton::kClass, "FwButton", &FwWnd::kClass},
      {&FwEdit::kClass, "FwEdit", &FwWnd::kClass},
      {&FwListBox::kClass, "FwListBox", &FwWnd::kClass},
      {&FwComboBox::kClass, "FwComboBox", &FwWnd::kClass},
      {&FwScrollBar::kClass, "FwScrollBar", &FwWnd::kClass},
      {&FwTreeCtrl::kClass, "FwTreeCtrl", &FwWnd::kClass},
      {&FwListCtrl::kClass, "FwListCtrl", &FwWnd::kClass},
      {&FwHeaderCtrl::kClass, "FwHeaderCtrl", &FwWnd::kClass},
      {&FwTabCtrl::kClass, "FwTabCtrl", &FwWnd::kClass},
      {&FwSliderCtrl::kClass, "FwSliderCtrl", &FwWnd::kClass},
      {&FwSpinButtonCtrl::kClass, "FwSpinButtonCtrl", &FwWnd::kClass},
      {&FwProgressCtrl::kClass, "FwProgressCtrl", &FwWnd::kClass},
      {&FwToolTipCtrl::kClass, "FwToolTipCtrl", &FwWnd::kClass},
      {&FwImageList::kClass, "FwImageList", &FwObject::kClass},
      {&FwMenu::kClass, "FwMenu", &FwObject::kClass},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(row.cls->class_name, row.name);
    EXPECT_EQ(row.cls->base, row.base);
    std::unique_ptr<FwObject> made(row.cls->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), row.cls);
  }

  FwGetModuleState()->RegisterClasses(kProgramClasses);
  std::unique_ptr<FwObject> sheet(FwRuntimeClass::CreateObject("CSheetTabs"));
  ASSERT_NE(sheet, nullptr);
  auto* tabs = FwDynamicDowncast<FwTabCtrl>(sheet.get());
  ASSERT_NE(tabs, nullptr);
  ASSERT_TRUE(tabs->Create(0, {0, 0, 200, 100}, &parent, 40));
  EXPECT_EQ(tabs->InsertItem(0, u"Page"), 0);
  EXPECT_EQ(FwWnd::FromHandle(tabs->m_hWnd), tabs);
  std::unique_ptr<FwObject> picture(FwRuntimeClass::CreateObject("CPictureEx"));
  EXPECT_TRUE(picture && picture->IsKindOf(&FwStatic::kClass));
}

// An owner-drawn button paints itself when its parent gets WM_DRAWITEM.
class DrawnButton : public FwButton {
 public:
  void DrawItem(DRAWITEMSTRUCT* item) override {
    ++draws;
    hwnd_drawn = item->hwndItem;
    FillRect(item->hDC, &item->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  int draws = 0;
  HWND hwnd_drawn = nullptr;
};

TEST_F(FwControlsTest, AnOwnerDrawnButtonDrawsThroughItsVirtual) {
  DrawnButton button;
  ASSERT_TRUE(button.Create(u"", BS_OWNERDRAW | WS_VISIBLE, {10, 10, 60, 40}, &parent, 50));
  parent.UpdateWindow();
  ui.RunUntilIdle();
  EXPECT_GE(button.draws, 1);
  EXPECT_EQ(button.hwnd_drawn, button.m_hWnd);
  EXPECT_EQ(ui.Pixel(button.m_hWnd, {20, 15}), RGB(0, 0, 0));
}

TEST_F(FwControlsTest, ImageListsAreDestroyedWithTheirWrapperUnlessDetached) {
  plat::RegisterModuleResources(GetModuleHandleW(nullptr), fwwrap_pack());
  FwBitmap strip;
  ASSERT_TRUE(strip.LoadBitmap(IDB_WRAPPER_STRIP));
  FwDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
  FwBitmap canvas;
  FwDC* screen = FwDC::FromHandle(GetDC(nullptr));
  ASSERT_TRUE(canvas.CreateCompatibleBitmap(screen, 40, 20));
  ReleaseDC(nullptr, screen->m_hDC);
  // Kept as a handle: the temporary wrapper goes at the next idle time.
  const HBITMAP old = *memory.SelectObject(&canvas);

  {
    FwImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 2));
    EXPECT_EQ(list.Add(&strip, RGB(255, 255, 255)), 0);
    EXPECT_EQ(list.GetImageCount(), 2);
    EXPECT_EQ(FwImageList::FromHandle(list.m_hImageList), &list);
    memory.FillSolidRect(0, 0, 40, 20, RGB(0, 255, 0));
    EXPECT_TRUE(list.Draw(&memory, 1, {20, 0}, ILD_TRANSPARENT));
    EXPECT_EQ(memory.GetPixel(28, 8), RGB(0, 0, 255));
    EXPECT_EQ(memory.GetPixel(20, 0), RGB(0, 255, 0));  // the masked border
    EXPECT_TRUE(list.Remove(0));
    EXPECT_EQ(list.GetImageCount(), 1);
    HICON icon = list.ExtractIcon(0);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(list.Add(icon), 1);
    DestroyIcon(icon);
  }
  {
    // From the current resource module, cut into 16-pixel cells.
    FwImageList list;
    ASSERT_TRUE(list.Create(IDB_WRAPPER_STRIP, 16, 0, RGB(255, 255, 255)));
    EXPECT_EQ(list.GetImageCount(), 2);
    EXPECT_FALSE(list.Create(16, 16, ILC_COLOR32, 0, 1));  // holds one already
  }
  HIMAGELIST kept = nullptr;
  {
    FwImageList list;
    ASSERT_TRUE(list.Create(8, 8, ILC_COLOR32, 1, 1));
    kept = list.Detach();
    EXPECT_EQ(FwImageList::FromHandlePermanent(kept), nullptr);
  }
  EXPECT_EQ(ImageList_GetImageCount(kept), 0);  // still alive
  FwImageList* temporary = FwImageList::FromHandle(kept);
  ASSERT_NE(temporary, nullptr);
  EXPECT_EQ(temporary->m_hImageList, kept);
  FwDeleteTempObjects();  // drops the temporary, keeps the list
  EXPECT_EQ(ImageList_GetImageCount(kept), 0);
  FwImageList owner;
  EXPECT_TRUE(owner.Attach(kept));  // and this one destroys it
  memory.SelectObject(FwBitmap::FromHandle(old));
}

// A menu whose owner-drawn items measure and draw themselves.
class DrawnMenu : public FwMenu {
 public:
  void MeasureItem(MEASUREITEMSTRUCT* item) override {
    measured.push_back(item->itemID);
    item->itemWidth = 90;
    item->itemHeight = 22;
  }
  void DrawItem(DRAWITEMSTRUCT* item) override {
    drawn.push_back(item->itemID);
    menu_drawn = reinterpret_cast<HMENU>(item->hwndItem);
  }
  std::vector<UINT> measured, drawn;
  HMENU menu_drawn = nullptr;
};

TEST_F(FwControlsTest, MenusLoadFromTheResourceModuleAndOwnerDrawnItemsReachTheirMenu) {
  plat::RegisterModuleResources(GetModuleHandleW(nullptr), fwwrap_pack());
  FwMenu bar;
  ASSERT_TRUE(bar.LoadMenu(IDR_WRAPPER_MENU));
  EXPECT_FALSE(bar.LoadMenu(IDR_WRAPPER_MENU));  // holds one already
  EXPECT_EQ(FwMenu::FromHandle(bar.m_hMenu), &bar);
  FwMenu* file = bar.GetSubMenu(0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(FwMenu::FromHandlePermanent(file->m_hMenu), nullptr);  // a temporary
  EXPECT_EQ(file->GetMenuItemCount(), 2);
  CKL_WideString text;
  EXPECT_EQ(file->GetMenuString(ID_WRAPPER_OPEN, text, MF_BYCOMMAND), 5);
  EXPECT_EQ(text, u"&Open");
  EXPECT_EQ(bar.GetSubMenu(1), nullptr);

  // The sub-menu as a permanent object with an owner-drawn item.
  DrawnMenu drawn;
  ASSERT_TRUE(drawn.Attach(file->m_hMenu));
  EXPECT_EQ(bar.GetSubMenu(0), &drawn);
  ASSERT_TRUE(
      drawn.ModifyMenu(ID_WRAPPER_DRAWN, MF_BYCOMMAND | MF_OWNERDRAW, ID_WRAPPER_DRAWN, nullptr));
  ui.AnswerMenu(ID_WRAPPER_OPEN);
  const BOOL chosen = drawn.TrackPopupMenu(TPM_RETURNCMD, 100, 100, &parent);
  EXPECT_EQ(chosen, static_cast<BOOL>(ID_WRAPPER_OPEN));
  EXPECT_EQ(drawn.measured, std::vector<UINT>{ID_WRAPPER_DRAWN});
  ASSERT_FALSE(drawn.drawn.empty());
  EXPECT_EQ(drawn.drawn.front(), static_cast<UINT>(ID_WRAPPER_DRAWN));
  EXPECT_EQ(drawn.menu_drawn, drawn.m_hMenu);
  // The sub-menu belongs to the bar: it goes with it.
  drawn.Detach();

  // A popup made here and detached survives its wrapper.
  HMENU kept = nullptr;
  {
    FwMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    EXPECT_TRUE(popup.AppendMenu(MF_STRING, 5, u"Five"));
    kept = popup.Detach();
  }
  EXPECT_TRUE(IsMenu(kept));
  EXPECT_EQ(GetMenuItemCount(kept), 1);
  FwMenu owner;
  EXPECT_TRUE(owner.Attach(kept));
}

}  // namespace

}  // namespace fw_controls_test
