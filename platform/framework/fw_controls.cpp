#include "platform/framework/fw_controls.h"

#include <algorithm>
#include <functional>

#include "platform/framework/fw_app.h"
#include "platform/framework/fw_module_state.h"
#include "platform/framework/internal/fw_wrapper_temps.h"
#include "platform/gdi/gdi_image.h"

const FwRuntimeClass FwStatic::kClass = FwRuntimeClassOf<FwStatic, FwWnd>("FwStatic");
const FwRuntimeClass FwButton::kClass = FwRuntimeClassOf<FwButton, FwWnd>("FwButton");
const FwRuntimeClass FwEdit::kClass = FwRuntimeClassOf<FwEdit, FwWnd>("FwEdit");
const FwRuntimeClass FwListBox::kClass = FwRuntimeClassOf<FwListBox, FwWnd>("FwListBox");
const FwRuntimeClass FwComboBox::kClass = FwRuntimeClassOf<FwComboBox, FwWnd>("FwComboBox");
const FwRuntimeClass FwScrollBar::kClass = FwRuntimeClassOf<FwScrollBar, FwWnd>("FwScrollBar");
const FwRuntimeClass FwTreeCtrl::kClass = FwRuntimeClassOf<FwTreeCtrl, FwWnd>("FwTreeCtrl");
const FwRuntimeClass FwHeaderCtrl::kClass = FwRuntimeClassOf<FwHeaderCtrl, FwWnd>("FwHeaderCtrl");
const FwRuntimeClass FwListCtrl::kClass = FwRuntimeClassOf<FwListCtrl, FwWnd>("FwListCtrl");
const FwRuntimeClass FwTabCtrl::kClass = FwRuntimeClassOf<FwTabCtrl, FwWnd>("FwTabCtrl");
const FwRuntimeClass FwSliderCtrl::kClass = FwRuntimeClassOf<FwSliderCtrl, FwWnd>("FwSliderCtrl");
const FwRuntimeClass FwSpinButtonCtrl::kClass =
    FwRuntimeClassOf<FwSpinButtonCtrl, FwWnd>("FwSpinButtonCtrl");
const FwRuntimeClass FwProgressCtrl::kClass =
    FwRuntimeClassOf<FwProgressCtrl, FwWnd>("FwProgressCtrl");
const FwRuntimeClass FwToolTipCtrl::kClass =
    FwRuntimeClassOf<FwToolTipCtrl, FwWnd>("FwToolTipCtrl");
const FwRuntimeClass FwImageList::kClass = FwRuntimeClassOf<FwImageList, FwObject>("FwImageList");
const FwRuntimeClass FwMenu::kClass = FwRuntimeClassOf<FwMenu, FwObject>("FwMenu");

namespace {

// Handles and pointers as message parameters.
template <class T>
LPARAM Lp(T value) {
  return reinterpret_cast<LPARAM>(value);
}
template <class T>
WPARAM Wp(T value) {
  return reinterpret_cast<WPARAM>(value);
}
WPARAM Wi(int value) { return static_cast<WPARAM>(value); }
LPARAM Li(int value) { return static_cast<LPARAM>(value); }

// A message's answer as the wrapper's result type.
template <class R>
R Ask(HWND hwnd, UINT message, WPARAM wp = 0, LPARAM lp = 0) {
  return static_cast<R>(SendMessageW(hwnd, message, wp, lp));
}

BOOL CreateChildControl(FwWnd& w, LPCWSTR cls, LPCWSTR text, DWORD style, const RECT& rect,
                        FwWnd* parent, UINT id, DWORD ex_style = 0) {
  // The program registers the classes at start-up; a wrapper made before
  // that (a test, a tool) still finds them.
  plat::RegisterSystemControls();
  return w.CreateEx(ex_style, cls, text, style | WS_CHILD, rect, parent ? parent->m_hWnd : nullptr,
                    id);
}

HIMAGELIST ListOf(FwImageList* list) { return list ? list->m_hImageList : nullptr; }
// The wrapper of the image list a message answered (a temporary one for a
// list without a permanent wrapper), null for none.
FwImageList* ImageListAnswer(LRESULT answer) {
  return FwImageList::FromHandle(reinterpret_cast<HIMAGELIST>(answer));
}

CKL_WideString TextOfLength(int length, const std::function<void(LPWSTR, int)>& fill) {
  CKL_WideString text;
  if (length <= 0) return text;
  LPWSTR buffer = text.GetBuffer(length);
  if (!buffer) return text;
  buffer[0] = 0;
  fill(buffer, length + 1);
  text.ReleaseBuffer();
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Static.

BOOL FwStatic::Create(LPCWSTR text, DWORD style, const RECT& rect, FwWnd* parent, UINT id) {
  return CreateChildControl(*this, u"Static", text, style, rect, parent, id);
}
HICON FwStatic::SetIcon(HICON icon) {
  return reinterpret_cast<HICON>(SendMessage(STM_SETICON, Wp(icon)));
}
HICON FwStatic::GetIcon() const {
  return reinterpret_cast<HICON>(SendMessageW(m_hWnd, STM_GETICON, 0, 0));
}
HBITMAP FwStatic::SetBitmap(HBITMAP bitmap) {
  return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, Lp(bitmap)));
}
HBITMAP FwStatic::GetBitmap() const {
  return reinterpret_cast<HBITMAP>(SendMessageW(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0));
}
HCURSOR FwStatic::SetCursor(HCURSOR cursor) {
  return reinterpret_cast<HCURSOR>(SendMessage(STM_SETIMAGE, IMAGE_CURSOR, Lp(cursor)));
}
HCURSOR FwStatic::GetCursor() const {
  return reinterpret_cast<HCURSOR>(SendMessageW(m_hWnd, STM_GETIMAGE, IMAGE_CURSOR, 0));
}

// ---------------------------------------------------------------------------
// Button.

BOOL FwButton::Create(LPCWSTR text, DWORD style, const RECT& rect, FwWnd* parent, UINT id) {
  return CreateChildControl(*this, u"Button", text, style, rect, parent, id);
}
UINT FwButton::GetState() const { return Ask<UINT>(m_hWnd, BM_GETSTATE); }
void FwButton::SetState(BOOL highlight) { SendMessage(BM_SETSTATE, Wi(highlight)); }
int FwButton::GetCheck() const { return Ask<int>(m_hWnd, BM_GETCHECK); }
void FwButton::SetCheck(int check) { SendMessage(BM_SETCHECK, Wi(check)); }
UINT FwButton::GetButtonStyle() const { return GetStyle() & 0xFF; }
void FwButton::SetButtonStyle(UINT style, BOOL redraw) {
  SendMessage(BM_SETSTYLE, style & 0xFFFF, redraw);
}
HICON FwButton::SetIcon(HICON icon) {
  return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, Lp(icon)));
}
HICON FwButton::GetIcon() const {
  return reinterpret_cast<HICON>(SendMessageW(m_hWnd, BM_GETIMAGE, IMAGE_ICON, 0));
}
HBITMAP FwButton::SetBitmap(HBITMAP bitmap) {
  return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, Lp(bitmap)));
}
HBITMAP FwButton::GetBitmap() const {
  return reinterpret_cast<HBITMAP>(SendMessageW(m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0));
}
HCURSOR FwButton::SetCursor(HCURSOR cursor) {
  return reinterpret_cast<HCURSOR>(SendMessage(BM_SETIMAGE, IMAGE_CURSOR, Lp(cursor)));
}
void FwButton::Click() { SendMessage(BM_CLICK); }
void FwButton::DrawItem(DRAWITEMSTRUCT* item) { (void)item; }

// ---------------------------------------------------------------------------
// Edit.

BOOL FwEdit::Create(DWORD style, const RECT& rect, FwWnd* parent, UINT id) {
  return CreateChildControl(*this, u"Edit", nullptr, style, rect, parent, id);
}
BOOL FwEdit::CanUndo() const { return Ask<BOOL>(m_hWnd, EM_CANUNDO); }
int FwEdit::GetLineCount() const { return Ask<int>(m_hWnd, EM_GETLINECOUNT); }
BOOL FwEdit::GetModify() const { return Ask<BOOL>(m_hWnd, EM_GETMODIFY); }
void FwEdit::SetModify(BOOL modified) { SendMessage(EM_SETMODIFY, Wi(modified)); }
void FwEdit::GetRect(RECT* rect) const { SendMessageW(m_hWnd, EM_GETRECT, 0, Lp(rect)); }
void FwEdit::SetRect(const RECT* rect) { SendMessage(EM_SETRECT, 0, Lp(rect)); }
void FwEdit::SetRectNP(const RECT* rect) { SendMessage(EM_SETRECTNP, 0, Lp(rect)); }
DWORD FwEdit::GetSel() const { return Ask<DWORD>(m_hWnd, EM_GETSEL); }
void FwEdit::GetSel(int& start, int& end) const {
  DWORD s = 0, e = 0;
  SendMessageW(m_hWnd, EM_GETSEL, Wp(&s), Lp(&e));
  start = static_cast<int>(s);
  end = static_cast<int>(e);
}
void FwEdit::SetSel(int start, int end, BOOL no_scroll) {
  SendMessage(EM_SETSEL, Wi(start), Li(end));
  if (!no_scroll) SendMessage(EM_SCROLLCARET);
}
void FwEdit::SetSel(DWORD selection, BOOL no_scroll) {
  SetSel(static_cast<int>(static_cast<short>(LOWORD(selection))),
         static_cast<int>(static_cast<short>(HIWORD(selection))), no_scroll);
}
void FwEdit::ReplaceSel(LPCWSTR text, BOOL can_undo) {
  SendMessage(EM_REPLACESEL, Wi(can_undo), Lp(text));
}
int FwEdit::GetLine(int index, LPWSTR buffer, int max) const {
  if (!buffer || max < 1) return 0;
  // EM_GETLINE reads the room from the buffer's first unit.
  buffer[0] = static_cast<WCHAR>(std::min(max, 0xFFFF));
  return Ask<int>(m_hWnd, EM_GETLINE, Wi(index), Lp(buffer));
}
CKL_WideString FwEdit::GetLine(int index) const {
  const int first = LineIndex(index);
  if (first < 0) return {};
  const int length = LineLength(first);
  CKL_WideString text;
  if (length <= 0) return text;
  LPWSTR buffer = text.GetBuffer(length);
  if (!buffer) return text;
  const int got = GetLine(index, buffer, length);
  text.ReleaseBuffer(std::clamp(got, 0, length));
  return text;
}
int FwEdit::LineFromChar(int index) const { return Ask<int>(m_hWnd, EM_LINEFROMCHAR, Wi(index)); }
int FwEdit::LineIndex(int line) const { return Ask<int>(m_hWnd, EM_LINEINDEX, Wi(line)); }
int FwEdit::LineLength(int index) const { return Ask<int>(m_hWnd, EM_LINELENGTH, Wi(index)); }
void FwEdit::LineScroll(int lines, int chars) { SendMessage(EM_LINESCROLL, Wi(chars), Li(lines)); }
int FwEdit::CharFromPos(POINT point) const {
  return Ask<int>(m_hWnd, EM_CHARFROMPOS, 0, MAKELPARAM(point.x, point.y));
}
POINT FwEdit::PosFromChar(UINT index) const {
  const LRESULT r = SendMessageW(m_hWnd, EM_POSFROMCHAR, index, 0);
  return {static_cast<short>(LOWORD(r)), static_cast<short>(HIWORD(r))};
}
int FwEdit::GetFirstVisibleLine() const { return Ask<int>(m_hWnd, EM_GETFIRSTVISIBLELINE); }
void FwEdit::LimitText(int max) { SendMessage(EM_LIMITTEXT, Wi(max)); }
void FwEdit::SetLimitText(UINT max) { SendMessage(EM_SETLIMITTEXT, max); }
UINT FwEdit::GetLimitText() const { return Ask<UINT>(m_hWnd, EM_GETLIMITTEXT); }
BOOL FwEdit::SetReadOnly(BOOL read_only) {
  return Ask<BOOL>(m_hWnd, EM_SETREADONLY, Wi(read_only));
}
void FwEdit::SetPasswordChar(WCHAR ch) { SendMessage(EM_SETPASSWORDCHAR, ch); }
WCHAR FwEdit::GetPasswordChar() const { return Ask<WCHAR>(m_hWnd, EM_GETPASSWORDCHAR); }
void FwEdit::SetMargins(UINT left, UINT right) {
  SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(left, right));
}
DWORD FwEdit::GetMargins() const { return Ask<DWORD>(m_hWnd, EM_GETMARGINS); }
BOOL FwEdit::SetTabStops(int count, const int* stops) {
  return Ask<BOOL>(m_hWnd, EM_SETTABSTOPS, Wi(count), Lp(stops));
}
void FwEdit::EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
BOOL FwEdit::Undo() { return Ask<BOOL>(m_hWnd, EM_UNDO); }
void FwEdit::Clear() { SendMessage(WM_CLEAR); }
void FwEdit::Copy() { SendMessage(WM_COPY); }
void FwEdit::Cut() { SendMessage(WM_CUT); }
void FwEdit::Paste() { SendMessage(WM_PASTE); }

// ---------------------------------------------------------------------------
// List box.

BOOL FwListBox::Create(DWORD style, const RECT& rect, FwWnd* parent, UINT id) {
  return CreateChildControl(*this, u"ListBox", nullptr, style, rect, parent, id);
}
int FwListBox::GetCount() const { return Ask<int>(m_hWnd, LB_GETCOUNT); }
int FwListBox::GetTopIndex() const { return Ask<int>(m_hWnd, LB_GETTOPINDEX); }
int FwListBox::SetTopIndex(int index) { return Ask<int>(m_hWnd, LB_SETTOPINDEX, Wi(index)); }
int FwListBox::GetHorizontalExtent() const { return Ask<int>(m_hWnd, LB_GETHORIZONTALEXTENT); }
void FwListBox::SetHorizontalExtent(int extent) { SendMessage(LB_SETHORIZONTALEXTENT, Wi(extent)); }
DWORD_PTR FwListBox::GetItemData(int index) const {
  return Ask<DWORD_PTR>(m_hWnd, LB_GETITEMDATA, Wi(index));
}
int FwListBox::SetItemData(int index, DWORD_PTR data) {
  return Ask<int>(m_hWnd, LB_SETITEMDATA, Wi(index), static_cast<LPARAM>(data));
}
void* FwListBox::GetItemDataPtr(int index) const {
  return reinterpret_cast<void*>(GetItemData(index));
}
int FwListBox::SetItemDataPtr(int index, void* data) {
  return SetItemData(index, reinterpret_cast<DWORD_PTR>(data));
}
int FwListBox::GetItemRect(int index, RECT* rect) const {
  return Ask<int>(m_hWnd, LB_GETITEMRECT, Wi(index), Lp(rect));
}
UINT FwListBox::ItemFromPoint(POINT point, BOOL& outside) const {
  const LRESULT r = SendMessageW(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
  outside = HIWORD(r) != 0;
  return LOWORD(r);
}
int FwListBox::SetItemHeight(int index, UINT height) {
  return Ask<int>(m_hWnd, LB_SETITEMHEIGHT, Wi(index), MAKELPARAM(height, 0));
}
int FwListBox::GetItemHeight(int index) const {
  return Ask<int>(m_hWnd, LB_GETITEMHEIGHT, Wi(index));
}
int FwListBox::GetSel(int index) const { return Ask<int>(m_hWnd, LB_GETSEL, Wi(index)); }
int FwListBox::SetSel(int index, BOOL select) {
  return Ask<int>(m_hWnd, LB_SETSEL, Wi(select), Li(index));
}
int FwListBox::GetCurSel() const { return Ask<int>(m_hWnd, LB_GETCURSEL); }
int FwListBox::SetCurSel(int index) { return Ask<int>(m_hWnd, LB_SETCURSEL, Wi(index)); }
int FwListBox::GetSelCount() const { return Ask<int>(m_hWnd, LB_GETSELCOUNT); }
int FwListBox::GetSelItems(int max, int* items) const {
  return Ask<int>(m_hWnd, LB_GETSELITEMS, Wi(max), Lp(items));
}
int FwListBox::SelItemRange(BOOL select, int first, int last) {
  return Ask<int>(m_hWnd, LB_SELITEMRANGE, Wi(select), MAKELPARAM(first, last));
}
int FwListBox::GetText(int index, LPWSTR buffer) const {
  return Ask<int>(m_hWnd, LB_GETTEXT, Wi(index), Lp(buffer));
}
void FwListBox::GetText(int index, CKL_WideString& text) const {
  text = TextOfLength(GetTextLen(index), [&](LPWSTR buffer, int) { GetText(index, buffer); });
}
int FwListBox::GetTextLen(int index) const { return Ask<int>(m_hWnd, LB_GETTEXTLEN, Wi(index)); }
int FwListBox::SetCaretIndex(int index, BOOL scroll) {
  return Ask<int>(m_hWnd, LB_SETCARETINDEX, Wi(index), MAKELPARAM(scroll, 0));
}
int FwListBox::GetCaretIndex() const { return Ask<int>(m_hWnd, LB_GETCARETINDEX); }
void FwListBox::SetAnchorIndex(int index) { SendMessage(LB_SETANCHORINDEX, Wi(index)); }
int FwListBox::GetAnchorIndex() const { return Ask<int>(m_hWnd, LB_GETANCHORINDEX); }
BOOL FwListBox::SetTabStops(int count, const int* stops) {
  return Ask<BOOL>(m_hWnd, LB_SETTABSTOPS, Wi(count), Lp(stops));
}
void FwListBox::SetColumnWidth(int width) { SendMessage(LB_SETCOLUMNWIDTH, Wi(width)); }
int FwListBox::AddString(LPCWSTR text) { return Ask<int>(m_hWnd, LB_ADDSTRING, 0, Lp(text)); }
int FwListBox::InsertString(int index, LPCWSTR text) {
  return Ask<int>(m_hWnd, LB_INSERTSTRING, Wi(index), Lp(text));
}
int FwListBox::DeleteString(UINT index) { return Ask<int>(m_hWnd, LB_DELETESTRING, index); }
void FwListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }
int FwListBox::FindString(int start_after, LPCWSTR text) const {
  return Ask<int>(m_hWnd, LB_FINDSTRING, Wi(start_after), Lp(text));
}
int FwListBox::FindStringExact(int start_after, LPCWSTR text) const {
  return Ask<int>(m_hWnd, LB_FINDSTRINGEXACT, Wi(start_after), Lp(text));
}
int FwListBox::SelectString(int start_after, LPCWSTR text) {
  return Ask<int>(m_hWnd, LB_SELECTSTRING, Wi(start_after), Lp(text));
}
int FwListBox::Dir(UINT attributes, LPCWSTR spec) {
  return Ask<int>(m_hWnd, LB_DIR, attributes, Lp(spec));
}

// ---------------------------------------------------------------------------
// Combo box.

BOOL FwComboBox::Create(DWORD style, const RECT& rect, FwWnd* parent, UINT id) {
  return CreateChildControl(*this, u"ComboBox", nullptr, style, rect, parent, id);
}
int FwComboBox::GetCount() const { return Ask<int>(m_hWnd, CB_GETCOUNT); }
int FwComboBox::GetCurSel() const { return Ask<int>(m_hWnd, CB_GETCURSEL); }
int FwComboBox::SetCurSel(int index) { return Ask<int>(m_hWnd, CB_SETCURSEL, Wi(index)); }
DWORD FwComboBox::GetEditSel() const { return Ask<DWORD>(m_hWnd, CB_GETEDITSEL); }
BOOL FwComboBox::SetEditSel(int start, int end) {
  return Ask<BOOL>(m_hWnd, CB_SETEDITSEL, 0, MAKELPARAM(start, end));
}
BOOL FwComboBox::LimitText(int max) { return Ask<BOOL>(m_hWnd, CB_LIMITTEXT, Wi(max)); }
DWORD_PTR FwComboBox::GetItemData(int index) const {
  return Ask<DWORD_PTR>(m_hWnd, CB_GETITEMDATA, Wi(index));
}
int FwComboBox::SetItemData(int index, DWORD_PTR data) {
  return Ask<int>(m_hWnd, CB_SETITEMDATA, Wi(index), static_cast<LPARAM>(data));
}
void* FwComboBox::GetItemDataPtr(int index) const {
  return reinterpret_cast<void*>(GetItemData(index));
}
int FwComboBox::SetItemDataPtr(int index, void* data) {
  return SetItemData(index, reinterpret_cast<DWORD_PTR>(data));
}
int FwComboBox::GetLBText(int index, LPWSTR buffer) const {
  return Ask<int>(m_hWnd, CB_GETLBTEXT, Wi(index), Lp(buffer));
}
void FwComboBox::GetLBText(int index, CKL_WideString& text) const {
  text = TextOfLength(GetLBTextLen(index), [&](LPWSTR buffer, int) { GetLBText(index, buffer); });
}
int FwComboBox::GetLBTextLen(int index) const {
  return Ask<int>(m_hWnd, CB_GETLBTEXTLEN, Wi(index));
}
int FwComboBox::SetItemHeight(int index, UINT height) {
  return Ask<int>(m_hWnd, CB_SETITEMHEIGHT, Wi(index), static_cast<LPARAM>(height));
}
int FwComboBox::GetItemHeight(int index) const {
  return Ask<int>(m_hWnd, CB_GETITEMHEIGHT, Wi(index));
}
int FwComboBox::FindString(int start_after, LPCWSTR text) const {
  return Ask<int>(m_hWnd, CB_FINDSTRING, Wi(start_after), Lp(text));
}
int FwComboBox::FindStringExact(int start_after, LPCWSTR text) const {
  return Ask<int>(m_hWnd, CB_FINDSTRINGEXACT, Wi(start_after), Lp(text));
}
int FwComboBox::SelectString(int start_after, LPCWSTR text) {
  return Ask<int>(m_hWnd, CB_SELECTSTRING, Wi(start_after), Lp(text));
}
int FwComboBox::AddString(LPCWSTR text) { return Ask<int>(m_hWnd, CB_ADDSTRING, 0, Lp(text)); }
int FwComboBox::InsertString(int index, LPCWSTR text) {
  return Ask<int>(m_hWnd, CB_INSERTSTRING, Wi(index), Lp(text));
}
int FwComboBox::DeleteString(UINT index) { return Ask<int>(m_hWnd, CB_DELETESTRING, index); }
void FwComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
void FwComboBox::ShowDropDown(BOOL show) { SendMessage(CB_SHOWDROPDOWN, Wi(show)); }
BOOL FwComboBox::GetDroppedState() const { return Ask<BOOL>(m_hWnd, CB_GETDROPPEDSTATE); }
void FwComboBox::GetDroppedControlRect(RECT* rect) const {
  SendMessageW(m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, Lp(rect));
}
int FwComboBox::SetExtendedUI(BOOL extended) {
  return Ask<int>(m_hWnd, CB_SETEXTENDEDUI, Wi(extended));
}
BOOL FwComboBox::GetExtendedUI() const { return Ask<BOOL>(m_hWnd, CB_GETEXTENDEDUI); }
int FwComboBox::GetTopIndex() const { return Ask<int>(m_hWnd, CB_GETTOPINDEX); }
int FwComboBox::SetTopIndex(int index) { return Ask<int>(m_hWnd, CB_SETTOPINDEX, Wi(index)); }
int FwComboBox::GetDroppedWidth() const { return Ask<int>(m_hWnd, CB_GETDROPPEDWIDTH); }
int FwComboBox::SetDroppedWidth(UINT width) { return Ask<int>(m_hWnd, CB_SETDROPPEDWIDTH, width); }
void FwComboBox::Clear() { SendMessage(WM_CLEAR); }
void FwComboBox::Copy() { SendMessage(WM_COPY); }
void FwComboBox::Cut() { SendMessage(WM_CUT); }
void FwComboBox::Paste() { SendMessage(WM_PASTE); }

// ---------------------------------------------------------------------------
// Scroll bar.

BOOL FwScrollBar::Create(DWORD style, const RECT& rect, FwWnd* parent, UINT id) {
  return CreateChildControl(*this, u"ScrollBar", nullptr, style, rect, parent, id);
}
int FwScrollBar::GetScrollPos() const { return Ask<int>(m_hWnd, SBM_GETPOS); }
int FwScrollBar::SetScrollPos(int pos, BOOL redraw) {
  return Ask<int>(m_hWnd, SBM_SETPOS, Wi(pos), redraw);
}
void FwScrollBar::GetScrollRange(int* min, int* max) const {
  SendMessageW(m_hWnd, SBM_GETRANGE, Wp(min), Lp(max));
}
void FwScrollBar::SetScrollRange(int min, int max, BOOL redraw) {
  SendMessage(redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, Wi(min), Li(max));
}
void FwScrollBar::ShowScrollBar(BOOL show) { ::ShowScrollBar(m_hWnd, SB_CTL, show); }
BOOL FwScrollBar::EnableScrollBar(UINT arrows) {
  return Ask<BOOL>(m_hWnd, SBM_ENABLE_ARROWS, arrows);
}
BOOL FwScrollBar::SetScrollInfo(SCROLLINFO* info, BOOL redraw) {
  if (!info) return FALSE;
  info->cbSize = sizeof(SCROLLINFO);
  SendMessage(SBM_SETSCROLLINFO, Wi(redraw), Lp(info));
  return TRUE;
}
BOOL FwScrollBar::GetScrollInfo(SCROLLINFO* info, UINT mask) {
  if (!info) return FALSE;
  info->cbSize = sizeof(SCROLLINFO);
  info->fMask = mask;
  return Ask<BOOL>(m_hWnd, SBM_GETSCROLLINFO, 0, Lp(info));
}
int FwScrollBar::GetScrollLimit() {
  SCROLLINFO info{};
  if (!GetScrollInfo(&info, SIF_RANGE | SIF_PAGE)) return 0;
  return info.nMax - std::max(static_cast<int>(info.nPage) - 1, 0);
}

// ---------------------------------------------------------------------------
// Tree.

BOOL FwTreeCtrl::Create(DWORD style, const RECT& rect, FwWnd* parent, UINT id) {
  return CreateChildControl(*this, u"SysTreeView32", nullptr, style, rect, parent, id);
}
UINT FwTreeCtrl::GetCount() const { return Ask<UINT>(m_hWnd, TVM_GETCOUNT); }
UINT FwTreeCtrl::GetIndent() const { return Ask<UINT>(m_hWnd, TVM_GETINDENT); }
void FwTreeCtrl::SetIndent(UINT indent) { SendMessage(TVM_SETINDENT, indent); }
FwImageList* FwTreeCtrl::GetImageList(int which) const {
  return ImageListAnswer(SendMessageW(m_hWnd, TVM_GETIMAGELIST, Wi(which), 0));
}
FwImageList* FwTreeCtrl::SetImageList(FwImageList* list, int which) {
  return ImageListAnswer(SendMessage(TVM_SETIMAGELIST, Wi(which), Lp(ListOf(list))));
}
HTREEITEM FwTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const {
  return reinterpret_cast<HTREEITEM>(SendMessageW(m_hWnd, TVM_GETNEXTITEM, code, Lp(item)));
}
BOOL FwTreeCtrl::ItemHasChildren(HTREEITEM item) const {
  TVITEMW tv{};
  tv.mask = TVIF_CHILDREN | TVIF_HANDLE;
  tv.hItem = item;
  return GetItem(&tv) && tv.cChildren != 0;
}
HTREEITEM FwTreeCtrl::GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
HTREEITEM FwTreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
  return GetNextItem(item, TVGN_NEXT);
}
HTREEITEM FwTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const {
  return GetNextItem(item, TVGN_PREVIOUS);
}
HTREEITEM FwTreeCtrl::GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
HTREEITEM FwTreeCtrl::GetFirstVisibleItem() const {
  return GetNextItem(nullptr, TVGN_FIRSTVISIBLE);
}
HTREEITEM FwTreeCtrl::GetNextVisibleItem(HTREEITEM item) const {
  return GetNextItem(item, TVGN_NEXTVISIBLE);
}
HTREEITEM FwTreeCtrl::GetPrevVisibleItem(HTREEITEM item) const {
  return GetNextItem(item, TVGN_PREVIOUSVISIBLE);
}
HTREEITEM FwTreeCtrl::GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
HTREEITEM FwTreeCtrl::GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
HTREEITEM FwTreeCtrl::GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
BOOL FwTreeCtrl::GetItem(TVITEMW* item) const {
  return Ask<BOOL>(m_hWnd, TVM_GETITEMW, 0, Lp(item));
}
BOOL FwTreeCtrl::SetItem(TVITEMW* item) { return Ask<BOOL>(m_hWnd, TVM_SETITEMW, 0, Lp(item)); }
CKL_WideString FwTreeCtrl::GetItemText(HTREEITEM item) const {
  // Labels have no length query: grow the buffer until the text fits.
  for (int room = 128; room <= (1 << 20); room *= 4) {
    CKL_WideString text;
    LPWSTR buffer = text.GetBuffer(room);
    if (!buffer) return {};
    buffer[0] = 0;
    TVITEMW tv{};
    tv.mask = TVIF_TEXT | TVIF_HANDLE;
    tv.hItem = item;
    tv.pszText = buffer;
    tv.cchTextMax = room + 1;
    if (!GetItem(&tv)) return {};
    // The control may answer its own buffer instead of filling ours.
    if (tv.pszText != buffer) return CKL_WideString(tv.pszText ? tv.pszText : u"");
    text.ReleaseBuffer();
    if (text.GetLength() < room) return text;
  }
  return {};
}
BOOL FwTreeCtrl::SetItemText(HTREEITEM item, LPCWSTR text) {
  TVITEMW tv{};
  tv.mask = TVIF_TEXT | TVIF_HANDLE;
  tv.hItem = item;
  tv.pszText = const_cast<LPWSTR>(text);
  return SetItem(&tv);
}
BOOL FwTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selected_image) const {
  TVITEMW tv{};
  tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
  tv.hItem = item;
  if (!GetItem(&tv)) return FALSE;
  image = tv.iImage;
  selected_image = tv.iSelectedImage;
  return TRUE;
}
BOOL FwTreeCtrl::SetItemImage(HTREEITEM item, int image, int selected_image) {
  TVITEMW tv{};
  tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
  tv.hItem = item;
  tv.iImage = image;
  tv.iSelectedImage = selected_image;
  return SetItem(&tv);
}
UINT FwTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const {
  return Ask<UINT>(m_hWnd, TVM_GETITEMSTATE, Wp(item), mask);
}
BOOL FwTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask) {
  TVITEMW tv{};
  tv.mask = TVIF_STATE | TVIF_HANDLE;
  tv.hItem = item;
  tv.state = state;
  tv.stateMask = mask;
  return SetItem(&tv);
}
DWORD_PTR FwTreeCtrl::GetItemData(HTREEITEM item) const {
  TVITEMW tv{};
  tv.mask = TVIF_PARAM | TVIF_HANDLE;
  tv.hItem = item;
  return GetItem(&tv) ? static_cast<DWORD_PTR>(tv.lParam) : 0;
}
BOOL FwTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
  TVITEMW tv{};
  tv.mask = TVIF_PARAM | TVIF_HANDLE;
  tv.hItem = item;
  tv.lParam = static_cast<LPARAM>(data);
  return SetItem(&tv);
}
BOOL FwTreeCtrl::GetCheck(HTREEITEM item) const {
  // State image 2 is the checked box.
  return (GetItemState(item, TVIS_STATEIMAGEMASK) >> 12) == 2;
}
BOOL FwTreeCtrl::SetCheck(HTREEITEM item, BOOL checked) {
  return SetItemState(item, static_cast<UINT>(checked ? 2 : 1) << 12, TVIS_STATEIMAGEMASK);
}
BOOL FwTreeCtrl::GetItemRect(HTREEITEM item, RECT* rect, BOOL text_only) const {
  if (!rect) return FALSE;
  // TVM_GETITEMRECT takes the item in the rectangle it fills.
  *reinterpret_cast<HTREEITEM*>(rect) = item;
  return Ask<BOOL>(m_hWnd, TVM_GETITEMRECT, Wi(text_only), Lp(rect));
}
UINT FwTreeCtrl::GetVisibleCount() const { return Ask<UINT>(m_hWnd, TVM_GETVISIBLECOUNT); }
FwEdit* FwTreeCtrl::GetEditControl() const {
  return FwControlFromHandle<FwEdit>(
      reinterpret_cast<HWND>(SendMessageW(m_hWnd, TVM_GETEDITCONTROL, 0, 0)));
}
HTREEITEM FwTreeCtrl::InsertItem(TVINSERTSTRUCTW* insert) {
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMW, 0, Lp(insert)));
}
HTREEITEM FwTreeCtrl::InsertItem(UINT mask, LPCWSTR text, int image, int selected_image, UINT state,
                                 UINT state_mask, LPARAM param, HTREEITEM parent, HTREEITEM after) {
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item.mask = mask;
  insert.item.pszText = const_cast<LPWSTR>(text);
  insert.item.iImage = image;
  insert.item.iSelectedImage = selected_image;
  insert.item.state = state;
  insert.item.stateMask = state_mask;
  insert.item.lParam = param;
  return InsertItem(&insert);
}
HTREEITEM FwTreeCtrl::InsertItem(LPCWSTR text, HTREEITEM parent, HTREEITEM after) {
  return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}
HTREEITEM FwTreeCtrl::InsertItem(LPCWSTR text, int image, int selected_image, HTREEITEM parent,
                                 HTREEITEM after) {
  return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selected_image, 0, 0,
                    0, parent, after);
}
BOOL FwTreeCtrl::DeleteItem(HTREEITEM item) {
  return Ask<BOOL>(m_hWnd, TVM_DELETEITEM, 0, Lp(item));
}
BOOL FwTreeCtrl::DeleteAllItems() { return DeleteItem(TVI_ROOT); }
BOOL FwTreeCtrl::Expand(HTREEITEM item, UINT code) {
  return Ask<BOOL>(m_hWnd, TVM_EXPAND, code, Lp(item));
}
BOOL FwTreeCtrl::Select(HTREEITEM item, UINT code) {
  return Ask<BOOL>(m_hWnd, TVM_SELECTITEM, code, Lp(item));
}
BOOL FwTreeCtrl::SelectItem(HTREEITEM item) { return Select(item, TVGN_CARET); }
BOOL FwTreeCtrl::SelectDropTarget(HTREEITEM item) { return Select(item, TVGN_DROPHILITE); }
BOOL FwTreeCtrl::SelectSetFirstVisible(HTREEITEM item) { return Select(item, TVGN_FIRSTVISIBLE); }
FwEdit* FwTreeCtrl::EditLabel(HTREEITEM item) {
  return FwControlFromHandle<FwEdit>(
      reinterpret_cast<HWND>(SendMessage(TVM_EDITLABELW, 0, Lp(item))));
}
BOOL FwTreeCtrl::EndEditLabelNow(BOOL cancel) {
  return Ask<BOOL>(m_hWnd, TVM_ENDEDITLABELNOW, Wi(cancel));
}
HTREEITEM FwTreeCtrl::HitTest(POINT point, UINT* flags) const {
  TVHITTESTINFO info{};
  info.pt = point;
  HTREEITEM item = HitTest(&info);
  if (flags) *flags = info.flags;
  return item;
}
HTREEITEM FwTreeCtrl::HitTest(TVHITTESTINFO* info) const {
  return reinterpret_cast<HTREEITEM>(SendMessageW(m_hWnd, TVM_HITTEST, 0, Lp(info)));
}
BOOL FwTreeCtrl::SortChildren(HTREEITEM item) {
  return Ask<BOOL>(m_hWnd, TVM_SORTCHILDREN, 0, Lp(item));
}
BOOL FwTreeCtrl::SortChildrenCB(TVSORTCB* sort) {
  return Ask<BOOL>(m_hWnd, TVM_SORTCHILDRENCB, 0, Lp(sort));
}
BOOL FwTreeCtrl::EnsureVisible(HTREEITEM item) {
  return Ask<BOOL>(m_hWnd, TVM_ENSUREVISIBLE, 0, Lp(item));
}
COLORREF FwTreeCtrl::SetBkColor(COLORREF color) {
  return Ask<COLORREF>(m_hWnd, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(color));
}
COLORREF FwTreeCtrl::SetTextColor(COLORREF color) {
  return Ask<COLORREF>(m_hWnd, TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(color));
}

// ---------------------------------------------------------------------------
// Header.

BOOL FwHeaderCtrl::Create(DWORD style, const RECT& rect, FwWnd* parent, UINT id) {
  return CreateChildControl(*this, WC_HEADERW, nullptr, style, rect, parent, id);
}
int FwHeaderCtrl::GetItemCount() const { return Ask<int>(m_hWnd, HDM_GETITEMCOUNT); }
BOOL FwHeaderCtrl::GetItem(int index, HDITEMW* item) const {
  return Ask<BOOL>(m_hWnd, HDM_GETITEMW, Wi(index), Lp(item));
}
BOOL FwHeaderCtrl::SetItem(int index, HDITEMW* item) {
  return Ask<BOOL>(m_hWnd, HDM_SETITEMW, Wi(index), Lp(item));
}
int FwHeaderCtrl::InsertItem(int index, HDITEMW* item) {
  return Ask<int>(m_hWnd, HDM_INSERTITEMW, Wi(index), Lp(item));
}
BOOL FwHeaderCtrl::DeleteItem(int index) { return Ask<BOOL>(m_hWnd, HDM_DELETEITEM, Wi(index)); }
BOOL FwHeaderCtrl::Layout(HDLAYOUT* layout) { return Ask<BOOL>(m_hWnd, HDM_LAYOUT, 0, Lp(layout)); }
int FwHeaderCtrl::HitTest(HDHITTESTINFO* info) {
  return Ask<int>(m_hWnd, HDM_HITTEST, 0, Lp(info));
}
BOOL FwHeaderCtrl::GetItemRect(int index, RECT* rect) const {
  return Ask<BOOL>(m_hWnd, HDM_GETITEMRECT, Wi(index), Lp(rect));
}
FwImageList* FwHeaderCtrl::SetImageList(FwImageList* list) {
  return ImageListAnswer(SendMessage(HDM_SETIMAGELIST, 0, Lp(ListOf(list))));
}
FwImageList* FwHeaderCtrl::GetImageList() const {
  return ImageListAnswer(SendMessageW(m_hWnd, HDM_GETIMAGELIST, 0, 0));
}
int FwHeaderCtrl::OrderToIndex(int order) const {
  return Ask<int>(m_hWnd, HDM_ORDERTOINDEX, Wi(order));
}
BOOL FwHeaderCtrl::GetOrderArray(int* array, int count) const {
  return Ask<BOOL>(m_hWnd, HDM_GETORDERARRAY, Wi(count), Lp(array));
}
BOOL FwHeaderCtrl::SetOrderArray(int count, const int* array) {
  return Ask<BOOL>(m_hWnd, HDM_SETORDERARRAY, Wi(count), Lp(array));
}

// ---------------------------------------------------------------------------
// List view.

BOOL FwListCtrl::Create(DWORD style, const RECT& rect, FwWnd* parent, UINT id) {
  return CreateChildControl(*this, WC_LISTVIEWW, nullptr, style, rect, parent, id);
}
COLORREF FwListCtrl::GetBkColor() const { return Ask<COLORREF>(m_hWnd, LVM_GETBKCOLOR); }
BOOL FwListCtrl::SetBkColor(COLORREF color) {
  return Ask<BOOL>(m_hWnd, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(color));
}
BOOL FwListCtrl::SetTextColor(COLORREF color) {
  return Ask<BOOL>(m_hWnd, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(color));
}
BOOL FwListCtrl::SetTextBkColor(COLORREF color) {
  return Ask<BOOL>(m_hWnd, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(color));
}
FwImageList* FwListCtrl::GetImageList(int which) const {
  return ImageListAnswer(SendMessageW(m_hWnd, LVM_GETIMAGELIST, Wi(which), 0));
}
FwImageList* FwListCtrl::SetImageList(FwImageList* list, int which) {
  return ImageListAnswer(SendMessage(LVM_SETIMAGELIST, Wi(which), Lp(ListOf(list))));
}
int FwListCtrl::GetItemCount() const { return Ask<int>(m_hWnd, LVM_GETITEMCOUNT); }
BOOL FwListCtrl::SetItemCount(int count) { return Ask<BOOL>(m_hWnd, LVM_SETITEMCOUNT, Wi(count)); }
BOOL FwListCtrl::GetItem(LVITEMW* item) const {
  return Ask<BOOL>(m_hWnd, LVM_GETITEMW, 0, Lp(item));
}
BOOL FwListCtrl::SetItem(const LVITEMW* item) {
  return Ask<BOOL>(m_hWnd, LVM_SETITEMW, 0, Lp(item));
}
BOOL FwListCtrl::SetItem(int index, int sub_item, UINT mask, LPCWSTR text, int image, UINT state,
                         UINT state_mask, LPARAM param) {
  LVITEMW item{};
  item.mask = mask;
  item.iItem = index;
  item.iSubItem = sub_item;
  item.pszText = const_cast<LPWSTR>(text);
  item.iImage = image;
  item.state = state;
  item.stateMask = state_mask;
  item.lParam = param;
  return SetItem(&item);
}
UINT FwListCtrl::GetItemState(int index, UINT mask) const {
  return Ask<UINT>(m_hWnd, LVM_GETITEMSTATE, Wi(index), mask);
}
BOOL FwListCtrl::SetItemState(int index, UINT state, UINT mask) {
  LVITEMW item{};
  item.state = state;
  item.stateMask = mask;
  return Ask<BOOL>(m_hWnd, LVM_SETITEMSTATE, Wi(index), Lp(&item));
}
int FwListCtrl::GetItemText(int index, int sub_item, LPWSTR buffer, int max) const {
  if (!buffer || max < 1) return 0;
  LVITEMW item{};
  item.iSubItem = sub_item;
  item.pszText = buffer;
  item.cchTextMax = max;
  return Ask<int>(m_hWnd, LVM_GETITEMTEXTW, Wi(index), Lp(&item));
}
CKL_WideString FwListCtrl::GetItemText(int index, int sub_item) const {
  // No length query either: grow until the text fits.
  for (int room = 128; room <= (1 << 20); room *= 4) {
    CKL_WideString text;
    LPWSTR buffer = text.GetBuffer(room);
    if (!buffer) return {};
    const int got = GetItemText(index, sub_item, buffer, room + 1);
    text.ReleaseBuffer(std::clamp(got, 0, room));
    if (got < room) return text;
  }
  return {};
}
BOOL FwListCtrl::SetItemText(int index, int sub_item, LPCWSTR text) {
  LVITEMW item{};
  item.iSubItem = sub_item;
  item.pszText = const_cast<LPWSTR>(text);
  return Ask<BOOL>(m_hWnd, LVM_SETITEMTEXTW, Wi(index), Lp(&item));
}
DWORD_PTR FwListCtrl::GetItemData(int index) const {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = index;
  return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}
BOOL FwListCtrl::SetItemData(int index, DWORD_PTR data) {
  return SetItem(index, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(data));
}
int FwListCtrl::GetNextItem(int index, int flags) const {
  return Ask<int>(m_hWnd, LVM_GETNEXTITEM, Wi(index), Li(flags));
}
BOOL FwListCtrl::GetItemRect(int index, RECT* rect, UINT code) const {
  if (!rect) return FALSE;
  rect->left = static_cast<LONG>(code);
  return Ask<BOOL>(m_hWnd, LVM_GETITEMRECT, Wi(index), Lp(rect));
}
BOOL FwListCtrl::GetSubItemRect(int index, int sub_item, int area, RECT* rect) const {
  if (!rect) return FALSE;
  rect->top = sub_item;
  rect->left = area;
  return Ask<BOOL>(m_hWnd, LVM_GETSUBITEMRECT, Wi(index), Lp(rect));
}
int FwListCtrl::GetSelectedCount() const { return Ask<int>(m_hWnd, LVM_GETSELECTEDCOUNT); }
int FwListCtrl::GetSelectionMark() const { return Ask<int>(m_hWnd, LVM_GETSELECTIONMARK); }
int FwListCtrl::SetSelectionMark(int index) {
  return Ask<int>(m_hWnd, LVM_SETSELECTIONMARK, 0, Li(index));
}
int FwListCtrl::GetTopIndex() const { return Ask<int>(m_hWnd, LVM_GETTOPINDEX); }
int FwListCtrl::GetCountPerPage() const { return Ask<int>(m_hWnd, LVM_GETCOUNTPERPAGE); }
int FwListCtrl::GetStringWidth(LPCWSTR text) const {
  return Ask<int>(m_hWnd, LVM_GETSTRINGWIDTHW, 0, Lp(text));
}
DWORD FwListCtrl::GetExtendedStyle() const {
  return Ask<DWORD>(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE);
}
DWORD FwListCtrl::SetExtendedStyle(DWORD style) {
  return static_cast<DWORD>(
      SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)));
}
FwHeaderCtrl* FwListCtrl::GetHeaderCtrl() const {
  return FwControlFromHandle<FwHeaderCtrl>(
      reinterpret_cast<HWND>(SendMessageW(m_hWnd, LVM_GETHEADER, 0, 0)));
}
FwEdit* FwListCtrl::GetEditControl() const {
  return FwControlFromHandle<FwEdit>(
      reinterpret_cast<HWND>(SendMessageW(m_hWnd, LVM_GETEDITCONTROL, 0, 0)));
}
int FwListCtrl::InsertItem(const LVITEMW* item) {
  return Ask<int>(m_hWnd, LVM_INSERTITEMW, 0, Lp(item));
}
int FwListCtrl::InsertItem(int index, LPCWSTR text) {
  return InsertItem(LVIF_TEXT, index, text, 0, 0, 0, 0);
}
int FwListCtrl::InsertItem(int index, LPCWSTR text, int image) {
  return InsertItem(LVIF_TEXT | LVIF_IMAGE, index, text, 0, 0, image, 0);
}
int FwListCtrl::InsertItem(UINT mask, int index, LPCWSTR text, UINT state, UINT state_mask,
                           int image, LPARAM param) {
  LVITEMW item{};
  item.mask = mask;
  item.iItem = index;
  item.pszText = const_cast<LPWSTR>(text);
  item.state = state;
  item.stateMask = state_mask;
  item.iImage = image;
  item.lParam = param;
  return InsertItem(&item);
}
BOOL FwListCtrl::DeleteItem(int index) { return Ask<BOOL>(m_hWnd, LVM_DELETEITEM, Wi(index)); }
BOOL FwListCtrl::DeleteAllItems() { return Ask<BOOL>(m_hWnd, LVM_DELETEALLITEMS); }
int FwListCtrl::InsertColumn(int index, const LVCOLUMNW* column) {
  return Ask<int>(m_hWnd, LVM_INSERTCOLUMNW, Wi(index), Lp(column));
}
int FwListCtrl::InsertColumn(int index, LPCWSTR heading, int format, int width, int sub_item) {
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_FMT;
  column.pszText = const_cast<LPWSTR>(heading);
  column.fmt = format;
  if (width != -1) {
    column.mask |= LVCF_WIDTH;
    column.cx = width;
  }
  if (sub_item != -1) {
    column.mask |= LVCF_SUBITEM;
    column.iSubItem = sub_item;
  }
  return InsertColumn(index, &column);
}
BOOL FwListCtrl::DeleteColumn(int index) { return Ask<BOOL>(m_hWnd, LVM_DELETECOLUMN, Wi(index)); }
BOOL FwListCtrl::GetColumn(int index, LVCOLUMNW* column) const {
  return Ask<BOOL>(m_hWnd, LVM_GETCOLUMNW, Wi(index), Lp(column));
}
BOOL FwListCtrl::SetColumn(int index, const LVCOLUMNW* column) {
  return Ask<BOOL>(m_hWnd, LVM_SETCOLUMNW, Wi(index), Lp(column));
}
int FwListCtrl::GetColumnWidth(int index) const {
  return Ask<int>(m_hWnd, LVM_GETCOLUMNWIDTH, Wi(index));
}
BOOL FwListCtrl::SetColumnWidth(int index, int width) {
  return Ask<BOOL>(m_hWnd, LVM_SETCOLUMNWIDTH, Wi(index), MAKELPARAM(width, 0));
}
int FwListCtrl::HitTest(LVHITTESTINFO* info) const {
  return Ask<int>(m_hWnd, LVM_HITTEST, 0, Lp(info));
}
int FwListCtrl::HitTest(POINT point, UINT* flags) const {
  LVHITTESTINFO info{};
  info.pt = point;
  const int index = HitTest(&info);
  if (flags) *flags = info.flags;
  return index;
}
int FwListCtrl::SubItemHitTest(LVHITTESTINFO* info) {
  return Ask<int>(m_hWnd, LVM_SUBITEMHITTEST, 0, Lp(info));
}
BOOL FwListCtrl::EnsureVisible(int index, BOOL partial_ok) {
  return Ask<BOOL>(m_hWnd, LVM_ENSUREVISIBLE, Wi(index), MAKELPARAM(partial_ok, 0));
}
int FwListCtrl::FindItem(LVFINDINFOW* find, int start) const {
  return Ask<int>(m_hWnd, LVM_FINDITEMW, Wi(start), Lp(find));
}
BOOL FwListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR data) {
  return Ask<BOOL>(m_hWnd, LVM_SORTITEMS, data, Lp(compare));
}
BOOL FwListCtrl::RedrawItems(int first, int last) {
  return Ask<BOOL>(m_hWnd, LVM_REDRAWITEMS, Wi(first), Li(last));
}
BOOL FwListCtrl::Update(int index) { return Ask<BOOL>(m_hWnd, LVM_UPDATE, Wi(index)); }
FwEdit* FwListCtrl::EditLabel(int index) {
  return FwControlFromHandle<FwEdit>(
      reinterpret_cast<HWND>(SendMessage(LVM_EDITLABELW, Wi(index))));
}

// ---------------------------------------------------------------------------
// Tab.

BOOL FwTabCtrl::Create(DWORD style, const RECT& rect, FwWnd* parent, UINT id) {
  return CreateChildControl(*this, u"SysTabControl32", nullptr, style, rect, parent, id);
}
FwImageList* FwTabCtrl::GetImageList() const {
  return ImageListAnswer(SendMessageW(m_hWnd, TCM_GETIMAGELIST, 0, 0));
}
FwImageList* FwTabCtrl::SetImageList(FwImageList* list) {
  return ImageListAnswer(SendMessage(TCM_SETIMAGELIST, 0, Lp(ListOf(list))));
}
int FwTabCtrl::GetItemCount() const { return Ask<int>(m_hWnd, TCM_GETITEMCOUNT); }
BOOL FwTabCtrl::GetItem(int index, TCITEMW* item) const {
  return Ask<BOOL>(m_hWnd, TCM_GETITEMW, Wi(index), Lp(item));
}
BOOL FwTabCtrl::SetItem(int index, TCITEMW* item) {
  return Ask<BOOL>(m_hWnd, TCM_SETITEMW, Wi(index), Lp(item));
}
LONG FwTabCtrl::InsertItem(int index, TCITEMW* item) {
  return Ask<LONG>(m_hWnd, TCM_INSERTITEMW, Wi(index), Lp(item));
}
LONG FwTabCtrl::InsertItem(int index, LPCWSTR text) {
  return InsertItem(TCIF_TEXT, index, text, 0, 0);
}
LONG FwTabCtrl::InsertItem(int index, LPCWSTR text, int image) {
  return InsertItem(TCIF_TEXT | TCIF_IMAGE, index, text, image, 0);
}
LONG FwTabCtrl::InsertItem(UINT mask, int index, LPCWSTR text, int image, LPARAM param) {
  TCITEMW item{};
  item.mask = mask;
  item.pszText = const_cast<LPWSTR>(text);
  item.iImage = image;
  item.lParam = param;
  return InsertItem(index, &item);
}
BOOL FwTabCtrl::DeleteItem(int index) { return Ask<BOOL>(m_hWnd, TCM_DELETEITEM, Wi(index)); }
BOOL FwTabCtrl::DeleteAllItems() { return Ask<BOOL>(m_hWnd, TCM_DELETEALLITEMS); }
BOOL FwTabCtrl::GetItemRect(int index, RECT* rect) const {
  return Ask<BOOL>(m_hWnd, TCM_GETITEMRECT, Wi(index), Lp(rect));
}
int FwTabCtrl::GetCurSel() const { return Ask<int>(m_hWnd, TCM_GETCURSEL); }
int FwTabCtrl::SetCurSel(int index) { return Ask<int>(m_hWnd, TCM_SETCURSEL, Wi(index)); }
int FwTabCtrl::GetCurFocus() const { return Ask<int>(m_hWnd, TCM_GETCURFOCUS); }
void FwTabCtrl::SetCurFocus(int index) { SendMessage(TCM_SETCURFOCUS, Wi(index)); }
int FwTabCtrl::HitTest(TCHITTESTINFO* info) const {
  return Ask<int>(m_hWnd, TCM_HITTEST, 0, Lp(info));
}
void FwTabCtrl::AdjustRect(BOOL larger, RECT* rect) {
  SendMessage(TCM_ADJUSTRECT, Wi(larger), Lp(rect));
}
SIZE FwTabCtrl::SetItemSize(SIZE size) {
  const LRESULT r = SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy));
  return {LOWORD(r), HIWORD(r)};
}
void FwTabCtrl::SetPadding(SIZE size) {
  SendMessage(TCM_SETPADDING, 0, MAKELPARAM(size.cx, size.cy));
}
int FwTabCtrl::GetRowCount() const { return Ask<int>(m_hWnd, TCM_GETROWCOUNT); }
FwToolTipCtrl* FwTabCtrl::GetToolTips() const {
  return FwControlFromHandle<FwToolTipCtrl>(
      reinterpret_cast<HWND>(SendMessageW(m_hWnd, TCM_GETTOOLTIPS, 0, 0)));
}
void FwTabCtrl::SetToolTips(FwToolTipCtrl* tips) {
  SendMessage(TCM_SETTOOLTIPS, Wp(tips ? tips->m_hWnd : nullptr));
}
int FwTabCtrl::SetMinTabWidth(int width) {
  return Ask<int>(m_hWnd, TCM_SETMINTABWIDTH, 0, Li(width));
}
void FwTabCtrl::DeselectAll(BOOL exclude_focus) { SendMessage(TCM_DESELECTALL, Wi(exclude_focus)); }
BOOL FwTabCtrl::HighlightItem(int index, BOOL highlight) {
  return Ask<BOOL>(m_hWnd, TCM_HIGHLIGHTITEM, Wi(index), MAKELPARAM(highlight, 0));
}

// ---------------------------------------------------------------------------
// Slider.

BOOL FwSliderCtrl::Create(DWORD style, const RECT& rect, FwWnd* parent, UINT id) {
  return CreateChildControl(*this, u"msctls_trackbar32", nullptr, style, rect, parent, id);
}
int FwSliderCtrl::GetLineSize() const { return Ask<int>(m_hWnd, TBM_GETLINESIZE); }
int FwSliderCtrl::SetLineSize(int size) { return Ask<int>(m_hWnd, TBM_SETLINESIZE, 0, Li(size)); }
int FwSliderCtrl::GetPageSize() const { return Ask<int>(m_hWnd, TBM_GETPAGESIZE); }
int FwSliderCtrl::SetPageSize(int size) { return Ask<int>(m_hWnd, TBM_SETPAGESIZE, 0, Li(size)); }
int FwSliderCtrl::GetRangeMax() const { return Ask<int>(m_hWnd, TBM_GETRANGEMAX); }
int FwSliderCtrl::GetRangeMin() const { return Ask<int>(m_hWnd, TBM_GETRANGEMIN); }
void FwSliderCtrl::GetRange(int& min, int& max) const {
  min = GetRangeMin();
  max = GetRangeMax();
}
void FwSliderCtrl::SetRangeMin(int min, BOOL redraw) {
  SendMessage(TBM_SETRANGEMIN, Wi(redraw), Li(min));
}
void FwSliderCtrl::SetRangeMax(int max, BOOL redraw) {
  SendMessage(TBM_SETRANGEMAX, Wi(redraw), Li(max));
}
void FwSliderCtrl::SetRange(int min, int max, BOOL redraw) {
  SetRangeMin(min, FALSE);
  SetRangeMax(max, redraw);
}
void FwSliderCtrl::GetSelection(int& min, int& max) const {
  min = Ask<int>(m_hWnd, TBM_GETSELSTART);
  max = Ask<int>(m_hWnd, TBM_GETSELEND);
}
void FwSliderCtrl::SetSelection(int min, int max) {
  SendMessage(TBM_SETSELSTART, FALSE, Li(min));
  SendMessage(TBM_SETSELEND, TRUE, Li(max));
}
void FwSliderCtrl::ClearSel(BOOL redraw) { SendMessage(TBM_CLEARSEL, Wi(redraw)); }
void FwSliderCtrl::GetChannelRect(RECT* rect) const {
  SendMessageW(m_hWnd, TBM_GETCHANNELRECT, 0, Lp(rect));
}
void FwSliderCtrl::GetThumbRect(RECT* rect) const {
  SendMessageW(m_hWnd, TBM_GETTHUMBRECT, 0, Lp(rect));
}
int FwSliderCtrl::GetPos() const { return Ask<int>(m_hWnd, TBM_GETPOS); }
void FwSliderCtrl::SetPos(int pos) { SendMessage(TBM_SETPOS, TRUE, Li(pos)); }
UINT FwSliderCtrl::GetNumTics() const { return Ask<UINT>(m_hWnd, TBM_GETNUMTICS); }
int FwSliderCtrl::GetTic(int index) const { return Ask<int>(m_hWnd, TBM_GETTIC, Wi(index)); }
int FwSliderCtrl::GetTicPos(int index) const { return Ask<int>(m_hWnd, TBM_GETTICPOS, Wi(index)); }
BOOL FwSliderCtrl::SetTic(int pos) { return Ask<BOOL>(m_hWnd, TBM_SETTIC, 0, Li(pos)); }
void FwSliderCtrl::SetTicFreq(int frequency) { SendMessage(TBM_SETTICFREQ, Wi(frequency)); }
void FwSliderCtrl::ClearTics(BOOL redraw) { SendMessage(TBM_CLEARTICS, Wi(redraw)); }
FwWnd* FwSliderCtrl::SetBuddy(FwWnd* buddy, BOOL left) {
  return FwWnd::FromHandle(reinterpret_cast<HWND>(
      SendMessage(TBM_SETBUDDY, Wi(left), Lp(buddy ? buddy->m_hWnd : nullptr))));
}
FwWnd* FwSliderCtrl::GetBuddy(BOOL left) const {
  return FwWnd::FromHandle(reinterpret_cast<HWND>(SendMessageW(m_hWnd, TBM_GETBUDDY, Wi(left), 0)));
}
FwToolTipCtrl* FwSliderCtrl::GetToolTips() const {
  return FwControlFromHandle<FwToolTipCtrl>(
      reinterpret_cast<HWND>(SendMessageW(m_hWnd, TBM_GETTOOLTIPS, 0, 0)));
}
void FwSliderCtrl::SetToolTips(FwToolTipCtrl* tips) {
  SendMessage(TBM_SETTOOLTIPS, Wp(tips ? tips->m_hWnd : nullptr));
}

// ---------------------------------------------------------------------------
// Spin button.

BOOL FwSpinButtonCtrl::Create(DWORD style, const RECT& rect, FwWnd* parent, UINT id) {
  return CreateChildControl(*this, u"msctls_updown32", nullptr, style, rect, parent, id);
}
BOOL FwSpinButtonCtrl::SetAccel(int count, UDACCEL* accel) {
  return Ask<BOOL>(m_hWnd, UDM_SETACCEL, Wi(count), Lp(accel));
}
UINT FwSpinButtonCtrl::GetAccel(int count, UDACCEL* accel) const {
  return Ask<UINT>(m_hWnd, UDM_GETACCEL, Wi(count), Lp(accel));
}
int FwSpinButtonCtrl::SetBase(int base) { return Ask<int>(m_hWnd, UDM_SETBASE, Wi(base)); }
UINT FwSpinButtonCtrl::GetBase() const { return Ask<UINT>(m_hWnd, UDM_GETBASE); }
FwWnd* FwSpinButtonCtrl::SetBuddy(FwWnd* buddy) {
  return FwWnd::FromHandle(
      reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, Wp(buddy ? buddy->m_hWnd : nullptr))));
}
FwWnd* FwSpinButtonCtrl::GetBuddy() const {
  return FwWnd::FromHandle(reinterpret_cast<HWND>(SendMessageW(m_hWnd, UDM_GETBUDDY, 0, 0)));
}
int FwSpinButtonCtrl::GetPos() const { return Ask<int>(m_hWnd, UDM_GETPOS); }
int FwSpinButtonCtrl::SetPos(int pos) {
  return Ask<int>(m_hWnd, UDM_SETPOS, 0, MAKELPARAM(pos, 0));
}
DWORD FwSpinButtonCtrl::GetRange() const { return Ask<DWORD>(m_hWnd, UDM_GETRANGE); }
void FwSpinButtonCtrl::GetRange(int& lower, int& upper) const {
  const DWORD r = GetRange();
  lower = static_cast<short>(HIWORD(r));
  upper = static_cast<short>(LOWORD(r));
}
void FwSpinButtonCtrl::SetRange(short lower, short upper) {
  SendMessage(UDM_SETRANGE, 0, MAKELPARAM(upper, lower));
}
void FwSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
  SendMessageW(m_hWnd, UDM_GETRANGE32, Wp(&lower), Lp(&upper));
}
void FwSpinButtonCtrl::SetRange32(int lower, int upper) {
  SendMessage(UDM_SETRANGE32, Wi(lower), Li(upper));
}
int FwSpinButtonCtrl::GetPos32(BOOL* error) const {
  return Ask<int>(m_hWnd, UDM_GETPOS32, 0, Lp(error));
}
int FwSpinButtonCtrl::SetPos32(int pos) { return Ask<int>(m_hWnd, UDM_SETPOS32, 0, Li(pos)); }

// ---------------------------------------------------------------------------
// Progress bar.

BOOL FwProgressCtrl::Create(DWORD style, const RECT& rect, FwWnd* parent, UINT id) {
  return CreateChildControl(*this, u"msctls_progress32", nullptr, style, rect, parent, id);
}
void FwProgressCtrl::SetRange(short lower, short upper) {
  SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper));
}
void FwProgressCtrl::SetRange32(int lower, int upper) {
  SendMessage(PBM_SETRANGE32, Wi(lower), Li(upper));
}
void FwProgressCtrl::GetRange(int& lower, int& upper) const {
  PBRANGE range{};
  SendMessageW(m_hWnd, PBM_GETRANGE, TRUE, Lp(&range));
  lower = range.iLow;
  upper = range.iHigh;
}
int FwProgressCtrl::GetPos() const { return Ask<int>(m_hWnd, PBM_GETPOS); }
int FwProgressCtrl::SetPos(int pos) { return Ask<int>(m_hWnd, PBM_SETPOS, Wi(pos)); }
int FwProgressCtrl::OffsetPos(int delta) { return Ask<int>(m_hWnd, PBM_DELTAPOS, Wi(delta)); }
int FwProgressCtrl::SetStep(int step) { return Ask<int>(m_hWnd, PBM_SETSTEP, Wi(step)); }
int FwProgressCtrl::StepIt() { return Ask<int>(m_hWnd, PBM_STEPIT); }
COLORREF FwProgressCtrl::SetBarColor(COLORREF color) {
  return Ask<COLORREF>(m_hWnd, PBM_SETBARCOLOR, 0, static_cast<LPARAM>(color));
}
COLORREF FwProgressCtrl::SetBkColor(COLORREF color) {
  return Ask<COLORREF>(m_hWnd, PBM_SETBKCOLOR, 0, static_cast<LPARAM>(color));
}
BOOL FwProgressCtrl::SetMarquee(BOOL on, int interval_ms) {
  return Ask<BOOL>(m_hWnd, PBM_SETMARQUEE, Wi(on), Li(interval_ms));
}

// ---------------------------------------------------------------------------
// Tooltip.

namespace {

TTTOOLINFOW ToolOf(const FwWnd* wnd, UINT_PTR id) {
  TTTOOLINFOW info{};
  info.cbSize = sizeof(info);
  info.hwnd = wnd ? wnd->m_hWnd : nullptr;
  info.uId = id;
  if (wnd && id == 0) {
    // Id 0 names the whole window, as AddTool registered it.
    info.uFlags = TTF_IDISHWND;
    info.uId = reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
  }
  return info;
}

}  // namespace

BOOL FwToolTipCtrl::Create(FwWnd* parent, DWORD style) {
  plat::RegisterSystemControls();
  return CreateEx(WS_EX_TOPMOST, u"tooltips_class32", nullptr, WS_POPUP | style,
                  {CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT},
                  parent ? parent->m_hWnd : nullptr, 0);
}
BOOL FwToolTipCtrl::AddTool(FwWnd* wnd, LPCWSTR text, const RECT* rect, UINT_PTR id) {
  if (!wnd || !wnd->m_hWnd) return FALSE;
  TTTOOLINFOW info{};
  info.cbSize = sizeof(info);
  info.hwnd = wnd->m_hWnd;
  info.lpszText = const_cast<LPWSTR>(text);
  if (rect) {
    info.uId = id;
    info.rect = *rect;
    info.uFlags = TTF_SUBCLASS;
  } else if (id == 0) {
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.uId = reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
  } else {
    info.uId = id;
    info.uFlags = TTF_SUBCLASS;
    ::GetClientRect(wnd->m_hWnd, &info.rect);
  }
  return Ask<BOOL>(m_hWnd, TTM_ADDTOOLW, 0, Lp(&info));
}
BOOL FwToolTipCtrl::AddTool(FwWnd* wnd, UINT text_id, const RECT* rect, UINT_PTR id) {
  if (!wnd || !wnd->m_hWnd) return FALSE;
  const CKL_WideString text = FwLoadString(text_id);
  return AddTool(wnd, static_cast<const char16_t*>(text), rect, id);
}
void FwToolTipCtrl::DelTool(FwWnd* wnd, UINT_PTR id) {
  TTTOOLINFOW info = ToolOf(wnd, id);
  SendMessage(TTM_DELTOOLW, 0, Lp(&info));
}
void FwToolTipCtrl::Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, Wi(activate)); }
void FwToolTipCtrl::RelayEvent(MSG* msg) { SendMessage(TTM_RELAYEVENT, 0, Lp(msg)); }
int FwToolTipCtrl::SetMaxTipWidth(int width) {
  return Ask<int>(m_hWnd, TTM_SETMAXTIPWIDTH, 0, Li(width));
}
int FwToolTipCtrl::GetMaxTipWidth() const { return Ask<int>(m_hWnd, TTM_GETMAXTIPWIDTH); }
void FwToolTipCtrl::UpdateTipText(LPCWSTR text, FwWnd* wnd, UINT_PTR id) {
  TTTOOLINFOW info = ToolOf(wnd, id);
  info.lpszText = const_cast<LPWSTR>(text);
  SendMessage(TTM_UPDATETIPTEXTW, 0, Lp(&info));
}
void FwToolTipCtrl::GetText(CKL_WideString& text, FwWnd* wnd, UINT_PTR id) const {
  // TTM_GETTEXTW takes the room in wParam; 80 units is the tooltip's own
  // limit for texts it keeps, longer ones are cut.
  constexpr int kRoom = 1024;
  TTTOOLINFOW info = ToolOf(wnd, id);
  LPWSTR buffer = text.GetBuffer(kRoom);
  if (!buffer) return;
  buffer[0] = 0;
  info.lpszText = buffer;
  SendMessageW(m_hWnd, TTM_GETTEXTW, kRoom + 1, Lp(&info));
  text.ReleaseBuffer();
}
void FwToolTipCtrl::SetToolRect(FwWnd* wnd, UINT_PTR id, const RECT* rect) {
  TTTOOLINFOW info = ToolOf(wnd, id);
  if (rect) info.rect = *rect;
  SendMessage(TTM_NEWTOOLRECTW, 0, Lp(&info));
}
BOOL FwToolTipCtrl::GetToolInfo(TTTOOLINFOW* info, FwWnd* wnd, UINT_PTR id) const {
  if (!info) return FALSE;
  *info = ToolOf(wnd, id);
  return Ask<BOOL>(m_hWnd, TTM_GETTOOLINFOW, 0, Lp(info));
}
void FwToolTipCtrl::SetToolInfo(TTTOOLINFOW* info) { SendMessage(TTM_SETTOOLINFOW, 0, Lp(info)); }
BOOL FwToolTipCtrl::HitTest(FwWnd* wnd, POINT point, TTTOOLINFOW* info) const {
  if (!wnd || !info) return FALSE;
  TTHITTESTINFOW hit{};
  hit.hwnd = wnd->m_hWnd;
  hit.pt = point;
  hit.ti.cbSize = sizeof(hit.ti);
  if (!SendMessageW(m_hWnd, TTM_HITTESTW, 0, Lp(&hit))) return FALSE;
  *info = hit.ti;
  return TRUE;
}
int FwToolTipCtrl::GetToolCount() const { return Ask<int>(m_hWnd, TTM_GETTOOLCOUNT); }
void FwToolTipCtrl::SetDelayTime(UINT delay_ms) {
  SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, static_cast<LPARAM>(delay_ms));
}
void FwToolTipCtrl::SetDelayTime(DWORD which, int delay_ms) {
  SendMessage(TTM_SETDELAYTIME, which, Li(delay_ms));
}
int FwToolTipCtrl::GetDelayTime(DWORD which) const {
  return Ask<int>(m_hWnd, TTM_GETDELAYTIME, which);
}
void FwToolTipCtrl::SetTipBkColor(COLORREF color) { SendMessage(TTM_SETTIPBKCOLOR, color); }
void FwToolTipCtrl::SetTipTextColor(COLORREF color) { SendMessage(TTM_SETTIPTEXTCOLOR, color); }
void FwToolTipCtrl::SetMargin(RECT* rect) { SendMessage(TTM_SETMARGIN, 0, Lp(rect)); }
BOOL FwToolTipCtrl::SetTitle(UINT icon, LPCWSTR title) {
  return Ask<BOOL>(m_hWnd, TTM_SETTITLEW, icon, Lp(title));
}
void FwToolTipCtrl::Pop() { SendMessage(TTM_POP); }
void FwToolTipCtrl::Update() { SendMessage(TTM_UPDATE); }

// ---------------------------------------------------------------------------
// Image list.

FwImageList::~FwImageList() {
  if (!temporary_) DeleteImageList();
}

FwImageList* FwImageList::FromHandle(HIMAGELIST list) {
  return FwWrapperTemps::ImageList(list, false);
}
FwImageList* FwImageList::FromHandlePermanent(HIMAGELIST list) {
  return FwWrapperTemps::ImageList(list, true);
}
BOOL FwImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  if (m_hImageList) return FALSE;
  HIMAGELIST list = ImageList_Create(cx, cy, flags, initial, grow);
  if (!list) return FALSE;
  if (!Attach(list)) {
    ImageList_Destroy(list);
    return FALSE;
  }
  return TRUE;
}
BOOL FwImageList::Create(UINT bitmap_id, int cx, int grow, COLORREF mask) {
  return Create(MAKEINTRESOURCEW(bitmap_id), cx, grow, mask);
}
BOOL FwImageList::Create(LPCWSTR bitmap_name, int cx, int grow, COLORREF mask) {
  if (m_hImageList) return FALSE;
  HIMAGELIST list = ImageList_LoadImageW(FwGetResourceHandle(), bitmap_name, cx, grow, mask,
                                         IMAGE_BITMAP, LR_CREATEDIBSECTION);
  if (!list) return FALSE;
  if (!Attach(list)) {
    ImageList_Destroy(list);
    return FALSE;
  }
  return TRUE;
}
BOOL FwImageList::DeleteImageList() {
  HIMAGELIST list = Detach();
  return list && ImageList_Destroy(list);
}
BOOL FwImageList::Attach(HIMAGELIST list) {
  if (!list || m_hImageList || FwImageList::FromHandlePermanent(list)) return FALSE;
  m_hImageList = list;
  if (!temporary_) FwWrapperTemps::SetPermanentImageList(list, this);
  return TRUE;
}
HIMAGELIST FwImageList::Detach() {
  HIMAGELIST list = m_hImageList;
  if (list && !temporary_ && FwImageList::FromHandlePermanent(list) == this) {
    FwWrapperTemps::SetPermanentImageList(list, nullptr);
  }
  m_hImageList = nullptr;
  return list;
}
int FwImageList::GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
BOOL FwImageList::SetImageCount(UINT count) { return ImageList_SetImageCount(m_hImageList, count); }
int FwImageList::Add(FwBitmap* image, FwBitmap* mask) {
  return ImageList_Add(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr,
                       mask ? static_cast<HBITMAP>(*mask) : nullptr);
}
int FwImageList::Add(FwBitmap* image, COLORREF key) {
  return ImageList_AddMasked(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr, key);
}
int FwImageList::Add(HICON icon) { return ImageList_AddIcon(m_hImageList, icon); }
BOOL FwImageList::Replace(int index, FwBitmap* image, FwBitmap* mask) {
  return ImageList_Replace(m_hImageList, index, image ? static_cast<HBITMAP>(*image) : nullptr,
                           mask ? static_cast<HBITMAP>(*mask) : nullptr);
}
int FwImageList::Replace(int index, HICON icon) {
  return ImageList_ReplaceIcon(m_hImageList, index, icon);
}
BOOL FwImageList::Remove(int index) { return ImageList_Remove(m_hImageList, index); }
BOOL FwImageList::Draw(FwDC* dc, int index, POINT point, UINT style) {
  return dc && ImageList_Draw(m_hImageList, index, dc->m_hDC, point.x, point.y, style);
}
COLORREF FwImageList::SetBkColor(COLORREF color) {
  return ImageList_SetBkColor(m_hImageList, color);
}
COLORREF FwImageList::GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
BOOL FwImageList::GetImageInfo(int index, IMAGEINFO* info) const {
  return ImageList_GetImageInfo(m_hImageList, index, info);
}
HICON FwImageList::ExtractIcon(int index) { return ImageList_GetIcon(m_hImageList, index, 0); }
BOOL FwImageList::SetOverlayImage(int image, int overlay) {
  return ImageList_SetOverlayImage(m_hImageList, image, overlay);
}

// ---------------------------------------------------------------------------
// Menu.

FwMenu::~FwMenu() {
  if (!temporary_) DestroyMenu();
}

FwMenu* FwMenu::FromHandle(HMENU menu) { return FwWrapperTemps::Menu(menu, false); }
FwMenu* FwMenu::FromHandlePermanent(HMENU menu) { return FwWrapperTemps::Menu(menu, true); }

namespace {
BOOL AttachMade(FwMenu& wrapper, HMENU menu) {
  if (!menu) return FALSE;
  if (!wrapper.Attach(menu)) {
    ::DestroyMenu(menu);
    return FALSE;
  }
  return TRUE;
}
}  // namespace

BOOL FwMenu::CreateMenu() { return !m_hMenu && AttachMade(*this, ::CreateMenu()); }
BOOL FwMenu::CreatePopupMenu() { return !m_hMenu && AttachMade(*this, ::CreatePopupMenu()); }
BOOL FwMenu::LoadMenu(UINT id) { return LoadMenu(MAKEINTRESOURCEW(id)); }
BOOL FwMenu::LoadMenu(LPCWSTR name) {
  return !m_hMenu && AttachMade(*this, LoadMenuW(FwGetResourceHandle(), name));
}
BOOL FwMenu::LoadMenuIndirect(const void* menu_template) {
  return !m_hMenu && AttachMade(*this, LoadMenuIndirectW(menu_template));
}
BOOL FwMenu::DestroyMenu() {
  HMENU menu = Detach();
  return menu && ::DestroyMenu(menu);
}
BOOL FwMenu::Attach(HMENU menu) {
  if (!menu || m_hMenu || FwMenu::FromHandlePermanent(menu)) return FALSE;
  m_hMenu = menu;
  if (!temporary_) FwWrapperTemps::SetPermanentMenu(menu, this);
  return TRUE;
}
HMENU FwMenu::Detach() {
  HMENU menu = m_hMenu;
  if (menu && !temporary_ && FwMenu::FromHandlePermanent(menu) == this) {
    FwWrapperTemps::SetPermanentMenu(menu, nullptr);
  }
  m_hMenu = nullptr;
  return menu;
}
BOOL FwMenu::AppendMenu(UINT flags, UINT_PTR id, LPCWSTR text) {
  return AppendMenuW(m_hMenu, flags, id, text);
}
BOOL FwMenu::InsertMenu(UINT position, UINT flags, UINT_PTR id, LPCWSTR text) {
  return InsertMenuW(m_hMenu, position, flags, id, text);
}
BOOL FwMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR id, LPCWSTR text) {
  return ModifyMenuW(m_hMenu, position, flags, id, text);
}
BOOL FwMenu::RemoveMenu(UINT position, UINT flags) {
  return ::RemoveMenu(m_hMenu, position, flags);
}
BOOL FwMenu::DeleteMenu(UINT position, UINT flags) {
  return ::DeleteMenu(m_hMenu, position, flags);
}
BOOL FwMenu::InsertMenuItem(UINT item, const MENUITEMINFOW* info, BOOL by_position) {
  return InsertMenuItemW(m_hMenu, item, by_position, info);
}
BOOL FwMenu::GetMenuItemInfo(UINT item, MENUITEMINFOW* info, BOOL by_position) const {
  return GetMenuItemInfoW(m_hMenu, item, by_position, info);
}
BOOL FwMenu::SetMenuItemInfo(UINT item, const MENUITEMINFOW* info, BOOL by_position) {
  return SetMenuItemInfoW(m_hMenu, item, by_position, info);
}
UINT FwMenu::CheckMenuItem(UINT item, UINT check) {
  return static_cast<UINT>(::CheckMenuItem(m_hMenu, item, check));
}
BOOL FwMenu::CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags) {
  return ::CheckMenuRadioItem(m_hMenu, first, last, item, flags);
}
UINT FwMenu::EnableMenuItem(UINT item, UINT enable) {
  return static_cast<UINT>(::EnableMenuItem(m_hMenu, item, enable));
}
BOOL FwMenu::SetMenuItemBitmaps(UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked) {
  return ::SetMenuItemBitmaps(m_hMenu, position, flags, unchecked, checked);
}
BOOL FwMenu::SetDefaultItem(UINT item, BOOL by_position) {
  return SetMenuDefaultItem(m_hMenu, item, by_position);
}
UINT FwMenu::GetDefaultItem(UINT flags, BOOL by_position) const {
  return GetMenuDefaultItem(m_hMenu, by_position, flags);
}
int FwMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
UINT FwMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
UINT FwMenu::GetMenuState(UINT item, UINT flags) const {
  return ::GetMenuState(m_hMenu, item, flags);
}
int FwMenu::GetMenuString(UINT item, LPWSTR buffer, int max, UINT flags) const {
  return GetMenuStringW(m_hMenu, item, buffer, max, flags);
}
int FwMenu::GetMenuString(UINT item, CKL_WideString& text, UINT flags) const {
  const int length = GetMenuStringW(m_hMenu, item, nullptr, 0, flags);
  text = TextOfLength(
      length, [&](LPWSTR buffer, int room) { GetMenuStringW(m_hMenu, item, buffer, room, flags); });
  return text.GetLength();
}
FwMenu* FwMenu::GetSubMenu(int position) const {
  return FwMenu::FromHandle(::GetSubMenu(m_hMenu, position));
}
BOOL FwMenu::TrackPopupMenu(UINT flags, int x, int y, FwWnd* owner, const RECT* ignored) {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, ignored);
}
BOOL FwMenu::TrackPopupMenuEx(UINT flags, int x, int y, FwWnd* owner, TPMPARAMS* params) {
  return ::TrackPopupMenuEx(m_hMenu, flags, x, y, owner ? owner->m_hWnd : nullptr, params);
}
void FwMenu::DrawItem(DRAWITEMSTRUCT* item) { (void)item; }
void FwMenu::MeasureItem(MEASUREITEMSTRUCT* item) { (void)item; }
