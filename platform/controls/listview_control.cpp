// The list view: rows of cells under a header child, in report view. The
// other views lay rows out as one column of small-icon rows without a
// header.
//
// Every notification may call back into the control and change its rows,
// so after each one an index is found again from the row's id (ids are
// never reused) before it is used.
#include <algorithm>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/internal/common_control.h"
#include "platform/controls/internal/control_common.h"
#include "platform/controls/internal/listview_internal.h"
#include "platform/controls/internal/listview_record.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/system/win_time.h"
#include "platform/win/win_paint.h"

namespace plat {
namespace controls_detail {
namespace listview {

ListRecord* Rec(HWND hwnd) { return RecordOf<ListRecord>(hwnd); }
DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
bool Report(HWND hwnd) { return (Style(hwnd) & LVS_TYPEMASK) == LVS_REPORT; }
int Count(const ListRecord* r) { return static_cast<int>(r->rows.size()); }
bool ValidItem(const ListRecord* r, int item) { return item >= 0 && item < Count(r); }

RECT Client(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  return client;
}

int Relocate(const ListRecord* r, int item, uint64_t id) {
  if (ValidItem(r, item) && r->rows[static_cast<size_t>(item)].id == id) return item;
  for (size_t k = 0; k < r->rows.size(); ++k)
    if (r->rows[k].id == id) return static_cast<int>(k);
  return -1;
}

void Redraw(HWND hwnd, const ListRecord* r) {
  if (r->redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

UINT KeyFlags() {
  UINT flags = 0;
  if (GetKeyState(VK_MENU) < 0) flags |= LVKF_ALT;
  if (GetKeyState(VK_CONTROL) < 0) flags |= LVKF_CONTROL;
  if (GetKeyState(VK_SHIFT) < 0) flags |= LVKF_SHIFT;
  return flags;
}

LRESULT NotifyList(HWND hwnd, ListRecord* r, UINT code, int item, int subitem, UINT new_state,
                   UINT old_state, UINT changed, POINT at) {
  NMLISTVIEW nm{};
  nm.iItem = item;
  nm.iSubItem = subitem;
  nm.uNewState = new_state;
  nm.uOldState = old_state;
  nm.uChanged = changed;
  nm.ptAction = at;
  if (ValidItem(r, item)) nm.lParam = r->rows[static_cast<size_t>(item)].param;
  return SendNotify(hwnd, code, &nm.hdr);
}

LRESULT NotifyActivate(HWND hwnd, ListRecord* r, UINT code, int item, int subitem, POINT at,
                       UINT key_flags) {
  NMITEMACTIVATE nm{};
  nm.iItem = item;
  nm.iSubItem = subitem;
  nm.ptAction = at;
  nm.uKeyFlags = key_flags;
  if (ValidItem(r, item)) {
    nm.lParam = r->rows[static_cast<size_t>(item)].param;
    nm.uNewState = nm.uOldState = r->rows[static_cast<size_t>(item)].state;
  }
  return SendNotify(hwnd, code, &nm.hdr);
}

void InvalidateItem(HWND hwnd, ListRecord* r, int item) {
  if (!r->redraw || !ValidItem(r, item) || item < r->top) return;
  const RECT client = Client(hwnd);
  const int top = RowTop(hwnd, r, item);
  if (top >= client.bottom) return;  // not shown
  RECT row{0, top, client.right, top + RowHeight(hwnd, r)};
  InvalidateRect(hwnd, &row, TRUE);
}

// ---------------------------------------------------------------------------
// Geometry.

int MeasureRowHeight(HWND hwnd, ListRecord* r);

int RowHeight(HWND hwnd, ListRecord* r) {
  if (r->row_height > 0) return r->row_height;
  r->row_height = MeasureRowHeight(hwnd, r);
  return r->row_height;
}

int MeasureRowHeight(HWND hwnd, ListRecord* r) {
  if ((Style(hwnd) & LVS_OWNERDRAWFIXED) && Report(hwnd)) {
    if (r->owner_height < 0) {
      // Asked once, as Win32 does.
      r->owner_height = 0;
      MEASUREITEMSTRUCT mis{};
      mis.CtlType = ODT_LISTVIEW;
      mis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
      const TEXTMETRICW tm = ControlFontMetrics(hwnd, r);
      mis.itemHeight = static_cast<UINT>(tm.tmHeight + 3);
      if (HWND parent = GetParent(hwnd))
        SendMessageW(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
      r->owner_height = std::clamp(static_cast<int>(mis.itemHeight), 1, 1024);
    }
    if (r->owner_height > 0) return r->owner_height;
  }
  const TEXTMETRICW tm = ControlFontMetrics(hwnd, r);
  int height = tm.tmHeight + 3;
  int cx = 0, cy = 0;
  if (r->small && ImageList_GetIconSize(r->small, &cx, &cy)) height = std::max(height, cy + 1);
  if (r->state && ImageList_GetIconSize(r->state, &cx, &cy)) height = std::max(height, cy + 1);
  return std::max(height, 1);
}

int ColumnCount(HWND hwnd, const ListRecord* r) {
  return Report(hwnd) ? static_cast<int>(r->columns.size()) : 1;
}

int ColumnWidth(HWND hwnd, const ListRecord* r, int column) {
  if (!Report(hwnd)) return std::max(static_cast<int>(Client(hwnd).right), 1);
  if (column < 0 || column >= static_cast<int>(r->columns.size())) return 0;
  return r->columns[static_cast<size_t>(column)].width;
}

int ColumnLeft(HWND hwnd, const ListRecord* r, int column) {
  int x = -r->scroll_x;
  for (int k = 0; k < column && k < ColumnCount(hwnd, r); ++k) x += ColumnWidth(hwnd, r, k);
  return x;
}

int TotalWidth(HWND hwnd, const ListRecord* r) {
  int total = 0;
  for (int k = 0; k < ColumnCount(hwnd, r); ++k) total += ColumnWidth(hwnd, r, k);
  return total;
}

int RowTop(HWND hwnd, ListRecord* r, int item) {
  return r->header_height + (item - r->top) * RowHeight(hwnd, r);
}

LabelLayout Layout(HWND hwnd, ListRecord* r, int item) {
  LabelLayout l{};
  const int top = RowTop(hwnd, r, item);
  const int bottom = top + RowHeight(hwnd, r);
  const int left = -r->scroll_x;
  l.bounds = RECT{left, top, left + TotalWidth(hwnd, r), bottom};
  const int column_right = left + ColumnWidth(hwnd, r, 0);
  int x = left;
  int cx = 0, cy = 0;
  if (ValidItem(r, item) && r->small && ImageList_GetIconSize(r->small, &cx, &cy))
    x += r->rows[static_cast<size_t>(item)].indent * cx;
  l.state = RECT{x, top, x, bottom};
  if (r->state && ImageList_GetIconSize(r->state, &cx, &cy)) {
    l.state.right = x + cx;
    x += cx;
  }
  l.icon = RECT{x, top, x, bottom};
  if (r->small && ImageList_GetIconSize(r->small, &cx, &cy)) {
    l.icon.right = x + cx;
    x += cx;
  }
  l.label = RECT{x, top, std::max(x, column_right), bottom};
  return l;
}

RECT CellRect(HWND hwnd, ListRecord* r, int item, int column) {
  const int top = RowTop(hwnd, r, item);
  const int left = ColumnLeft(hwnd, r, column);
  return RECT{left, top, left + ColumnWidth(hwnd, r, column), top + RowHeight(hwnd, r)};
}

// ---------------------------------------------------------------------------
// Texts.

// Asks the parent for the display fields of a callback cell.
void AskDisplay(HWND hwnd, ListRecord* r, int item, int subitem, UINT mask, NMLVDISPINFOW* info,
                WCHAR* buffer, int size) {
  const Row& row = r->rows[static_cast<size_t>(item)];
  const uint64_t id = row.id;
  info->item.mask = mask;
  info->item.iItem = item;
  info->item.iSubItem = subitem;
  info->item.state = row.state;
  info->item.stateMask = 0xFFFF;
  info->item.lParam = row.param;
  info->item.iImage = row.image;
  info->item.iIndent = row.indent;
  info->item.pszText = buffer;
  info->item.cchTextMax = size;
  if (buffer && size > 0) buffer[0] = 0;
  SendNotify(hwnd, LVN_GETDISPINFOW, &info->hdr);
  if (!(info->item.mask & LVIF_DI_SETITEM)) return;
  const int again = Relocate(r, item, id);
  if (again < 0) return;
  Row& keep = r->rows[static_cast<size_t>(again)];
  if ((mask & LVIF_TEXT) && info->item.pszText && info->item.pszText != LPSTR_TEXTCALLBACKW) {
    if (keep.cells.size() <= static_cast<size_t>(subitem))
      keep.cells.resize(static_cast<size_t>(subitem) + 1);
    keep.cells[static_cast<size_t>(subitem)].text = info->item.pszText;
    keep.cells[static_cast<size_t>(subitem)].callback = false;
  }
  if ((mask & LVIF_IMAGE) && subitem == 0) keep.image = info->item.iImage;
}

std::u16string CellText(HWND hwnd, ListRecord* r, int item, int subitem) {
  if (!ValidItem(r, item) || subitem < 0) return {};
  const Row& row = r->rows[static_cast<size_t>(item)];
  if (static_cast<size_t>(subitem) >= row.cells.size()) return {};
  const Cell& cell = row.cells[static_cast<size_t>(subitem)];
  if (!cell.callback) return cell.text;
  WCHAR buffer[260];
  NMLVDISPINFOW info{};
  AskDisplay(hwnd, r, item, subitem, LVIF_TEXT, &info, buffer, 260);
  buffer[259] = 0;
  if (!info.item.pszText || info.item.pszText == LPSTR_TEXTCALLBACKW) return {};
  return info.item.pszText == buffer ? std::u16string(buffer) : std::u16string(info.item.pszText);
}

int RowImage(HWND hwnd, ListRecord* r, int item) {
  if (!ValidItem(r, item)) return -1;
  if (r->rows[static_cast<size_t>(item)].image != I_IMAGECALLBACK)
    return r->rows[static_cast<size_t>(item)].image;
  NMLVDISPINFOW info{};
  AskDisplay(hwnd, r, item, 0, LVIF_IMAGE, &info, nullptr, 0);
  return info.item.iImage;
}

int StringWidth(HWND hwnd, const ListRecord* r, const std::u16string& text) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectControlFont(dc, r);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return size.cx;
}

int CompareText(const std::u16string& a, const std::u16string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t k = 0; k < n; ++k) {
    const auto ca = std::towlower(static_cast<wint_t>(a[k]));
    const auto cb = std::towlower(static_cast<wint_t>(b[k]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool StartsWith(const std::u16string& text, const std::u16string& prefix) {
  if (prefix.size() > text.size()) return false;
  return CompareText(text.substr(0, prefix.size()), prefix) == 0;
}

void CopyOut(const std::u16string& text, LPWSTR buffer, int size) {
  if (!buffer || size <= 0 || buffer == LPSTR_TEXTCALLBACKW) return;
  const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::copy_n(text.data(), n, buffer);
  buffer[n] = 0;
}

// ---------------------------------------------------------------------------
// Scrolling and layout.

int WholeRows(HWND hwnd, ListRecord* r) {
  const int area = static_cast<int>(Client(hwnd).bottom) - r->header_height;
  return std::max(0, area / RowHeight(hwnd, r));
}

void ShowBar(HWND hwnd, int bar, const SCROLLINFO& si) {
  const bool needed = static_cast<int64_t>(si.nPage) <= static_cast<int64_t>(si.nMax) - si.nMin;
  const bool shown = (Style(hwnd) & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
  if (needed != shown) ShowScrollBar(hwnd, bar, needed);
}

// Sets one bar's range 0..max, page and position, drawn now or at the next
// paint, and shows or hides it to match.
void SetBar(HWND hwnd, int bar, int max, int page, int pos, BOOL draw) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMax = max;
  si.nPage = static_cast<UINT>(page);
  si.nPos = pos;
  SetScrollInfo(hwnd, bar, &si, draw);
  ShowBar(hwnd, bar, si);
}

void PlaceHeader(HWND hwnd, ListRecord* r) {
  if (!r->header) return;
  const bool shown = Report(hwnd) && !(Style(hwnd) & LVS_NOCOLUMNHEADER);
  RECT area = Client(hwnd);
  area.left -= r->scroll_x;
  WINDOWPOS pos{};
  HDLAYOUT layout{&area, &pos};
  if (!shown || !SendMessageW(r->header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout))) {
    pos = WINDOWPOS{};
  }
  r->header_height = shown ? pos.cy : 0;
  SetWindowPos(r->header, nullptr, pos.x, pos.y, pos.cx, pos.cy,
               SWP_NOZORDER | SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

// Clamps the scroll positions, sets the bars and places the header. The
// bars change the client area, which comes back here through WM_SIZE.
void UpdateLayout(HWND hwnd, ListRecord* r) {
  if (r->in_layout) return;
  r->in_layout = true;
  for (int pass = 0; pass < 3; ++pass) {
    const RECT before = Client(hwnd);
    PlaceHeader(hwnd, r);
    const int page = WholeRows(hwnd, r);
    r->top = std::clamp(r->top, 0, std::max(0, Count(r) - std::max(page, 1)));
    const int width = Report(hwnd) ? TotalWidth(hwnd, r) : 0;
    r->scroll_x = std::clamp(r->scroll_x, 0, std::max(0, width - static_cast<int>(before.right)));
    if (!(Style(hwnd) & LVS_NOSCROLL)) {
      SetBar(hwnd, SB_VERT, std::max(0, Count(r) - 1), std::max(page, 1), r->top, TRUE);
      SetBar(hwnd, SB_HORZ, std::max(0, width - 1),
             std::max(1, static_cast<int>(Client(hwnd).right)), r->scroll_x, TRUE);
    }
    const RECT after = Client(hwnd);
    if (after.right == before.right && after.bottom == before.bottom) break;
  }
  PlaceHeader(hwnd, r);
  r->in_layout = false;
}

// After rows come or go: the vertical bar and the top row only. The
// header and the columns stay; a bar that appears or goes changes the
// client area, which needs the whole layout.
void UpdateRows(HWND hwnd, ListRecord* r) {
  if (r->in_layout) return;
  const RECT before = Client(hwnd);
  const int page = WholeRows(hwnd, r);
  r->top = std::clamp(r->top, 0, std::max(0, Count(r) - std::max(page, 1)));
  if (!(Style(hwnd) & LVS_NOSCROLL)) {
    // Drawn at the next paint rather than at every row.
    SetBar(hwnd, SB_VERT, std::max(0, Count(r) - 1), std::max(page, 1), r->top, FALSE);
    if (r->redraw && (Style(hwnd) & WS_VSCROLL))
      RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
  }
  const RECT after = Client(hwnd);
  if (after.right != before.right || after.bottom != before.bottom) UpdateLayout(hwnd, r);
}

// Repaints the rows from `item` down, when any of them is shown.
void InvalidateFrom(HWND hwnd, ListRecord* r, int item) {
  if (!r->redraw) return;
  const RECT client = Client(hwnd);
  RECT rows{0, std::max(RowTop(hwnd, r, std::max(item, r->top)), r->header_height), client.right,
            client.bottom};
  if (rows.top < rows.bottom) InvalidateRect(hwnd, &rows, TRUE);
}

void SetTop(HWND hwnd, ListRecord* r, int top) {
  const int old = r->top;
  r->top = top;
  UpdateLayout(hwnd, r);
  if (r->top != old) Redraw(hwnd, r);
}

void SetScrollX(HWND hwnd, ListRecord* r, int x) {
  const int old = r->scroll_x;
  r->scroll_x = x;
  UpdateLayout(hwnd, r);
  if (r->scroll_x != old) Redraw(hwnd, r);
}

bool EnsureVisible(HWND hwnd, ListRecord* r, int item, bool partial_ok) {
  if (!ValidItem(r, item)) return false;
  const int page = std::max(WholeRows(hwnd, r), 1);
  if (item < r->top) {
    SetTop(hwnd, r, item);
  } else if (item >= r->top + page) {
    // A partly shown last row is enough when the caller says so.
    const int area = static_cast<int>(Client(hwnd).bottom) - r->header_height;
    if (!(partial_ok && (item - r->top) * RowHeight(hwnd, r) < area))
      SetTop(hwnd, r, item - page + 1);
  }
  return true;
}

void OnScroll(HWND hwnd, ListRecord* r, int bar, int code) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  GetScrollInfo(hwnd, bar, &si);
  const bool vertical = bar == SB_VERT;
  int pos = vertical ? r->top : r->scroll_x;
  const int line = vertical ? 1 : 8;
  const int page = std::max(1, static_cast<int>(si.nPage));
  if (!ScrollRequest(code, {line, page, si.nMax, si.nTrackPos}, &pos)) return;
  if (vertical)
    SetTop(hwnd, r, pos);
  else
    SetScrollX(hwnd, r, pos);
}

// ---------------------------------------------------------------------------
// States.

// Changes one row's state with LVN_ITEMCHANGING (TRUE forbids) and
// LVN_ITEMCHANGED; false when forbidden or the row went.
bool ChangeState(HWND hwnd, ListRecord* r, int item, UINT state) {
  if (!ValidItem(r, item)) return false;
  const Row& row = r->rows[static_cast<size_t>(item)];
  const UINT old = row.state;
  if (old == state) return true;
  const uint64_t id = row.id;
  if (NotifyList(hwnd, r, LVN_ITEMCHANGING, item, 0, state, old, LVIF_STATE)) return false;
  item = Relocate(r, item, id);
  if (item < 0) return false;
  r->rows[static_cast<size_t>(item)].state = state;
  InvalidateItem(hwnd, r, item);
  NotifyList(hwnd, r, LVN_ITEMCHANGED, item, 0, state, old, LVIF_STATE);
  return true;
}

bool SingleSelection(HWND hwnd) { return (Style(hwnd) & LVS_SINGLESEL) != 0; }

// The bits of `bits` that some row other than `id` holds.
UINT OthersHold(const ListRecord* r, uint64_t id, UINT bits) {
  UINT held = 0;
  for (const Row& row : r->rows)
    if (row.id != id) held |= row.state & bits;
  return held;
}

// Sets the masked bits of one row. Focus is held by one row at most, and
// in single selection the selection too: the others lose them first.
bool SetStateBits(HWND hwnd, ListRecord* r, int item, UINT bits, UINT mask) {
  if (!ValidItem(r, item)) return false;
  const uint64_t id = r->rows[static_cast<size_t>(item)].id;
  UINT drop = 0;
  if ((mask & LVIS_FOCUSED) && (bits & LVIS_FOCUSED)) drop |= LVIS_FOCUSED;
  if ((mask & LVIS_SELECTED) && (bits & LVIS_SELECTED) && SingleSelection(hwnd))
    drop |= LVIS_SELECTED;
  if (drop) {
    for (size_t k = 0; k < r->rows.size(); ++k) {
      if (r->rows[k].id == id || !(r->rows[k].state & drop)) continue;
      ChangeState(hwnd, r, static_cast<int>(k), r->rows[k].state & ~drop);
    }
    // What another row kept (its change was forbidden) this one cannot take.
    const UINT kept = OthersHold(r, id, drop);
    bits &= ~kept;
    mask &= ~kept;
  }
  item = Relocate(r, item, id);
  if (item < 0) return false;
  const UINT now = r->rows[static_cast<size_t>(item)].state;
  return ChangeState(hwnd, r, item, (now & ~mask) | (bits & mask));
}

// Selects and focuses one row; every other loses selection and focus,
// each in one change.
void SelectOnly(HWND hwnd, ListRecord* r, int item) {
  const uint64_t id = ValidItem(r, item) ? r->rows[static_cast<size_t>(item)].id : 0;
  for (size_t k = 0; k < r->rows.size(); ++k) {
    if (r->rows[k].id == id || !(r->rows[k].state & (LVIS_SELECTED | LVIS_FOCUSED))) continue;
    ChangeState(hwnd, r, static_cast<int>(k), r->rows[k].state & ~(LVIS_SELECTED | LVIS_FOCUSED));
  }
  item = id ? Relocate(r, item, id) : -1;
  if (item < 0) return;
  UINT add = LVIS_SELECTED | LVIS_FOCUSED;
  add &= ~OthersHold(r, id, LVIS_FOCUSED | (SingleSelection(hwnd) ? LVIS_SELECTED : 0));
  ChangeState(hwnd, r, item, r->rows[static_cast<size_t>(item)].state | add);
  // The notifications may have moved the row.
  r->mark = Relocate(r, item, id);
}

void DeselectAll(HWND hwnd, ListRecord* r) {
  for (size_t k = 0; k < r->rows.size(); ++k)
    if (r->rows[k].state & LVIS_SELECTED)
      ChangeState(hwnd, r, static_cast<int>(k), r->rows[k].state & ~LVIS_SELECTED);
}

// Shift's range from the mark to the item; with keep, others stay selected.
// The other rows change first, so that the focus is never held twice.
void SelectRange(HWND hwnd, ListRecord* r, int item, bool keep) {
  if (!ValidItem(r, item)) return;
  const int anchor = ValidItem(r, r->mark) ? r->mark : item;
  const int lo = std::min(anchor, item), hi = std::max(anchor, item);
  const uint64_t id = r->rows[static_cast<size_t>(item)].id;
  for (size_t k = 0; k < r->rows.size(); ++k) {
    if (r->rows[k].id == id) continue;
    const int i = static_cast<int>(k);
    UINT state = r->rows[k].state & ~LVIS_FOCUSED;
    if (i >= lo && i <= hi)
      state |= LVIS_SELECTED;
    else if (!keep)
      state &= ~LVIS_SELECTED;
    ChangeState(hwnd, r, i, state);
  }
  item = Relocate(r, item, id);
  if (item < 0) return;
  const UINT add = LVIS_SELECTED | (LVIS_FOCUSED & ~OthersHold(r, id, LVIS_FOCUSED));
  ChangeState(hwnd, r, item, r->rows[static_cast<size_t>(item)].state | add);
}

int FocusedItem(const ListRecord* r) {
  for (size_t k = 0; k < r->rows.size(); ++k)
    if (r->rows[k].state & LVIS_FOCUSED) return static_cast<int>(k);
  return -1;
}

int SelectedCount(const ListRecord* r) {
  int n = 0;
  for (const Row& row : r->rows)
    if (row.state & LVIS_SELECTED) ++n;
  return n;
}

constexpr UINT kUnchecked = 1u << 12, kChecked = 2u << 12;

// The control's own state images for LVS_EX_CHECKBOXES: 1 unchecked,
// 2 checked (image 0 is a blank).
void BuildCheckImages(ListRecord* r) {
  if (!r->check) r->check = CreateCheckStateImages({2, 2, 15, 15});
  r->state = r->check;
  for (Row& row : r->rows)
    if (!(row.state & LVIS_STATEIMAGEMASK)) row.state |= kUnchecked;
}

void ToggleCheck(HWND hwnd, ListRecord* r, int item) {
  if (!ValidItem(r, item)) return;
  const UINT state = r->rows[static_cast<size_t>(item)].state;
  const UINT image = state & LVIS_STATEIMAGEMASK;
  ChangeState(hwnd, r, item,
              (state & ~LVIS_STATEIMAGEMASK) | (image == kChecked ? kUnchecked : kChecked));
}

// ---------------------------------------------------------------------------
// Items.

void SetCellText(Row& row, int subitem, LPCWSTR text) {
  if (row.cells.size() <= static_cast<size_t>(subitem))
    row.cells.resize(static_cast<size_t>(subitem) + 1);
  Cell& cell = row.cells[static_cast<size_t>(subitem)];
  cell.callback = text == LPSTR_TEXTCALLBACKW;
  cell.text = (text && !cell.callback) ? std::u16string(text) : std::u16string();
}

LRESULT InsertItem(HWND hwnd, ListRecord* r, const LVITEMW* in) {
  if (!in || in->iSubItem != 0 || in->iItem < 0 || r->rows.size() >= 0x7FFFFFFE) return -1;
  Row row;
  row.id = r->next_id++;
  // Room for a cell per column, so that filling the sub-items later does
  // not grow the vector step by step.
  row.cells.reserve(std::max<size_t>(r->columns.size(), 1));
  row.cells.resize(1);
  if (in->mask & LVIF_TEXT) SetCellText(row, 0, in->pszText);
  if (in->mask & LVIF_IMAGE) row.image = in->iImage;
  if (in->mask & LVIF_PARAM) row.param = in->lParam;
  if (in->mask & LVIF_INDENT) row.indent = std::max(in->iIndent, 0);
  UINT wanted = 0, wanted_mask = 0;
  if (in->mask & LVIF_STATE) {
    // Selection and focus go through the state change after the insert,
    // so they keep their rules and notifications.
    wanted = in->state & in->stateMask & (LVIS_SELECTED | LVIS_FOCUSED);
    wanted_mask = wanted;
    row.state = in->state & in->stateMask & ~(LVIS_SELECTED | LVIS_FOCUSED);
  }
  if ((r->ex_style & LVS_EX_CHECKBOXES) && !(row.state & LVIS_STATEIMAGEMASK))
    row.state |= kUnchecked;
  int at = std::min(in->iItem, Count(r));
  const DWORD style = Style(hwnd);
  if (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
    const bool ascending = style & LVS_SORTASCENDING;
    const std::u16string& text = row.cells[0].text;
    const auto before = [&](const Row& other) {
      const int c = CompareText(other.cells[0].text, text);
      return ascending ? c <= 0 : c >= 0;
    };
    at = static_cast<int>(std::partition_point(r->rows.begin(), r->rows.end(), before) -
                          r->rows.begin());
  }
  const uint64_t id = row.id;
  r->rows.insert(r->rows.begin() + at, std::move(row));
  if (r->mark >= at) ++r->mark;
  if (r->press.item >= at) ++r->press.item;
  UpdateRows(hwnd, r);
  InvalidateFrom(hwnd, r, at);
  NotifyList(hwnd, r, LVN_INSERTITEM, at);
  if (wanted_mask) {
    const int again = Relocate(r, at, id);
    if (again >= 0) SetStateBits(hwnd, r, again, wanted, wanted_mask);
  }
  return Relocate(r, at, id);
}

// Removes a row whose LVN_DELETEITEM was sent; keeps the mark and the
// label editor pointing at the same rows.
void RemoveRow(HWND hwnd, ListRecord* r, int item) {
  r->rows.erase(r->rows.begin() + item);
  if (r->mark == item)
    r->mark = -1;
  else if (r->mark > item)
    --r->mark;
  if (r->press.item == item)
    r->press.item = -1;
  else if (r->press.item > item)
    --r->press.item;
  (void)hwnd;
}

LRESULT DeleteItem(HWND hwnd, ListRecord* r, int item) {
  if (!ValidItem(r, item)) return FALSE;
  const uint64_t id = r->rows[static_cast<size_t>(item)].id;
  if (r->edit && r->edit_row == id) EndEdit(hwnd, r, true);
  item = Relocate(r, item, id);
  if (item < 0) return FALSE;
  NotifyList(hwnd, r, LVN_DELETEITEM, item);
  item = Relocate(r, item, id);
  if (item < 0) return TRUE;  // the answer deleted it already
  RemoveRow(hwnd, r, item);
  const int top = r->top;
  UpdateRows(hwnd, r);
  if (r->top != top)
    Redraw(hwnd, r);
  else
    InvalidateFrom(hwnd, r, item);
  return TRUE;
}

LRESULT DeleteAll(HWND hwnd, ListRecord* r) {
  if (r->edit) EndEdit(hwnd, r, true);
  if (r->rows.empty()) return TRUE;
  // TRUE asks for no LVN_DELETEITEM per row.
  const bool quiet = NotifyList(hwnd, r, LVN_DELETEALLITEMS, -1) != 0;
  if (!quiet) {
    std::vector<uint64_t> ids;
    ids.reserve(r->rows.size());
    for (const Row& row : r->rows) ids.push_back(row.id);
    for (size_t k = 0; k < ids.size(); ++k) {
      const int item = Relocate(r, static_cast<int>(k), ids[k]);
      if (item >= 0) NotifyList(hwnd, r, LVN_DELETEITEM, item);
    }
  }
  r->rows.clear();
  r->mark = -1;
  r->press.item = -1;
  r->top = 0;
  UpdateLayout(hwnd, r);
  Redraw(hwnd, r);
  return TRUE;
}

LRESULT GetItem(HWND hwnd, ListRecord* r, LVITEMW* out) {
  if (!out || !ValidItem(r, out->iItem) || out->iSubItem < 0) return FALSE;
  const int item = out->iItem;
  const int sub = out->iSubItem;
  if (out->mask & LVIF_TEXT) CopyOut(CellText(hwnd, r, item, sub), out->pszText, out->cchTextMax);
  if (!ValidItem(r, item)) return FALSE;
  const Row& row = r->rows[static_cast<size_t>(item)];
  if (out->mask & LVIF_STATE) out->state = row.state & out->stateMask;
  if (out->mask & LVIF_PARAM) out->lParam = row.param;
  if (out->mask & LVIF_INDENT) out->iIndent = row.indent;
  if (out->mask & LVIF_IMAGE) {
    if (sub == 0)
      out->iImage = RowImage(hwnd, r, item);
    else
      out->iImage = static_cast<size_t>(sub) < row.cells.size()
                        ? row.cells[static_cast<size_t>(sub)].image
                        : 0;
  }
  return TRUE;
}

bool SubItemAllowed(HWND hwnd, const ListRecord* r, int sub) {
  return sub == 0 || (sub > 0 && sub < ColumnCount(hwnd, r));
}

LRESULT SetItem(HWND hwnd, ListRecord* r, const LVITEMW* in) {
  if (!in || !ValidItem(r, in->iItem) || !SubItemAllowed(hwnd, r, in->iSubItem)) return FALSE;
  int item = in->iItem;
  const int sub = in->iSubItem;
  const uint64_t id = r->rows[static_cast<size_t>(item)].id;
  const UINT other = in->mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT);
  if (other) {
    const UINT state = r->rows[static_cast<size_t>(item)].state;
    if (sub == 0 && NotifyList(hwnd, r, LVN_ITEMCHANGING, item, 0, state, state, other))
      return FALSE;
    item = Relocate(r, item, id);
    if (item < 0) return FALSE;
    Row& row = r->rows[static_cast<size_t>(item)];
    if (in->mask & LVIF_TEXT) SetCellText(row, sub, in->pszText);
    if (in->mask & LVIF_IMAGE) {
      if (sub == 0) {
        row.image = in->iImage;
      } else {
        if (row.cells.size() <= static_cast<size_t>(sub))
          row.cells.resize(static_cast<size_t>(sub) + 1);
        row.cells[static_cast<size_t>(sub)].image = in->iImage;
      }
    }
    if (sub == 0 && (in->mask & LVIF_PARAM)) row.param = in->lParam;
    if (sub == 0 && (in->mask & LVIF_INDENT)) row.indent = std::max(in->iIndent, 0);
    InvalidateItem(hwnd, r, item);
    if (sub == 0) NotifyList(hwnd, r, LVN_ITEMCHANGED, item, 0, state, state, other);
  }
  if ((in->mask & LVIF_STATE) && sub == 0) {
    item = Relocate(r, item, id);
    if (item < 0) return FALSE;
    return SetStateBits(hwnd, r, item, in->state, in->stateMask) ? TRUE : FALSE;
  }
  return TRUE;
}

LRESULT SetItemState(HWND hwnd, ListRecord* r, int item, const LVITEMW* in) {
  if (!in) return FALSE;
  if (item != -1) return SetStateBits(hwnd, r, item, in->state, in->stateMask) ? TRUE : FALSE;
  // Every row; focus cannot go to all of them, so only its removal counts.
  UINT mask = in->stateMask;
  if ((in->state & LVIS_FOCUSED) && (mask & LVIS_FOCUSED)) mask &= ~LVIS_FOCUSED;
  if ((in->state & LVIS_SELECTED) && (mask & LVIS_SELECTED) && SingleSelection(hwnd))
    mask &= ~LVIS_SELECTED;
  for (size_t k = 0; k < r->rows.size(); ++k) {
    const UINT state = r->rows[k].state;
    ChangeState(hwnd, r, static_cast<int>(k), (state & ~mask) | (in->state & mask));
  }
  return TRUE;
}

LRESULT GetNextItem(const ListRecord* r, int start, UINT flags) {
  const UINT want = flags & (LVNI_SELECTED | LVNI_FOCUSED | LVNI_CUT | LVNI_DROPHILITED);
  const auto matches = [&](int k) {
    return (r->rows[static_cast<size_t>(k)].state & want) == want;
  };
  if (flags & (LVNI_TOLEFT | LVNI_TORIGHT)) return -1;  // one column of rows
  if (flags & LVNI_ABOVE) {
    for (int k = std::min(start, Count(r)) - 1; k >= 0; --k)
      if (matches(k)) return k;
    return -1;
  }
  // LVNI_BELOW and the plain search go down; -1 starts at the first row.
  for (int k = start < 0 ? 0 : start + 1; k < Count(r); ++k)
    if (matches(k)) return k;
  return -1;
}

LRESULT FindItem(HWND hwnd, ListRecord* r, int start, const LVFINDINFOW* find) {
  if (!find) return -1;
  const int n = Count(r);
  if (n == 0) return -1;
  const int first = start < 0 || start >= n ? 0 : start + 1;
  const bool wrap = find->flags & LVFI_WRAP;
  const bool by_param = find->flags & LVFI_PARAM;
  std::u16string wanted;
  if (!by_param) {
    if (!(find->flags & (LVFI_STRING | LVFI_PARTIAL | LVFI_SUBSTRING)) || !find->psz) return -1;
    wanted = find->psz;
  }
  const bool partial = find->flags & (LVFI_PARTIAL | LVFI_SUBSTRING);
  const int steps = wrap ? n : n - first;
  for (int step = 0; step < steps; ++step) {
    const int k = (first + step) % n;
    if (k >= Count(r)) break;
    if (by_param) {
      if (r->rows[static_cast<size_t>(k)].param == find->lParam) return k;
      continue;
    }
    const std::u16string text = CellText(hwnd, r, k, 0);
    if (partial ? StartsWith(text, wanted) : CompareText(text, wanted) == 0) return k;
  }
  return -1;
}

// A merge sort that stays within bounds whatever the comparison answers
// (a comparison that is not a strict order only gives some order).
template <typename Less>
void GuardedSort(std::vector<int>& order, Less less) {
  std::vector<int> buffer(order.size());
  for (size_t width = 1; width < order.size(); width *= 2) {
    for (size_t lo = 0; lo < order.size(); lo += 2 * width) {
      const size_t mid = std::min(lo + width, order.size());
      const size_t hi = std::min(lo + 2 * width, order.size());
      size_t a = lo, b = mid, out = lo;
      while (a < mid && b < hi) buffer[out++] = less(order[b], order[a]) ? order[b++] : order[a++];
      while (a < mid) buffer[out++] = order[a++];
      while (b < hi) buffer[out++] = order[b++];
    }
    order.swap(buffer);
  }
}

// LVM_SORTITEMS passes the rows' item data, LVM_SORTITEMSEX their indexes.
// The comparison may call back; a change of the rows meanwhile abandons
// the sort.
LRESULT SortItems(HWND hwnd, ListRecord* r, PFNLVCOMPARE compare, LPARAM data, bool by_index) {
  if (!compare) return FALSE;
  if (r->edit) EndEdit(hwnd, r, true);
  std::vector<uint64_t> ids;
  std::vector<LPARAM> params;
  for (const Row& row : r->rows) {
    ids.push_back(row.id);
    params.push_back(row.param);
  }
  std::vector<int> order(r->rows.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
  GuardedSort(order, [&](int a, int b) {
    const LPARAM x = by_index ? a : params[static_cast<size_t>(a)];
    const LPARAM y = by_index ? b : params[static_cast<size_t>(b)];
    return compare(x, y, data) < 0;
  });
  if (r->rows.size() != ids.size()) return FALSE;
  for (size_t k = 0; k < ids.size(); ++k)
    if (r->rows[k].id != ids[k]) return FALSE;
  const uint64_t mark_id = ValidItem(r, r->mark) ? r->rows[static_cast<size_t>(r->mark)].id : 0;
  std::vector<Row> sorted;
  sorted.reserve(r->rows.size());
  for (int k : order) sorted.push_back(std::move(r->rows[static_cast<size_t>(k)]));
  r->rows.swap(sorted);
  if (mark_id) r->mark = Relocate(r, 0, mark_id);
  Redraw(hwnd, r);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Columns.

void SyncHeaderItem(ListRecord* r, int column, UINT mask) {
  if (!r->header) return;
  const Column& c = r->columns[static_cast<size_t>(column)];
  // A copy: the header's notifications may change the columns meanwhile.
  std::u16string text = c.text;
  HDITEMW item{};
  item.mask = mask;
  item.cxy = c.width;
  item.pszText = text.data();
  const int just = c.fmt & LVCFMT_JUSTIFYMASK;
  item.fmt = HDF_STRING |
             (just == LVCFMT_RIGHT    ? HDF_RIGHT
              : just == LVCFMT_CENTER ? HDF_CENTER
                                      : HDF_LEFT) |
             ((c.fmt & LVCFMT_IMAGE) ? HDF_IMAGE : 0);
  item.iImage = c.image;
  SendMessageW(r->header, HDM_SETITEMW, static_cast<WPARAM>(column),
               reinterpret_cast<LPARAM>(&item));
}

LRESULT InsertColumn(HWND hwnd, ListRecord* r, int at, const LVCOLUMNW* in) {
  if (!in || at < 0 || r->columns.size() >= 0x7FFF) return -1;
  at = std::min(at, static_cast<int>(r->columns.size()));
  Column c;
  if (in->mask & LVCF_FMT) c.fmt = in->fmt;
  if (in->mask & LVCF_WIDTH) c.width = std::max(in->cx, 0);
  if ((in->mask & LVCF_TEXT) && in->pszText && in->pszText != LPSTR_TEXTCALLBACKW)
    c.text = in->pszText;
  c.subitem = (in->mask & LVCF_SUBITEM) ? in->iSubItem : at;
  if (in->mask & LVCF_IMAGE) c.image = in->iImage;
  if (in->mask & LVCF_MINWIDTH) c.min_width = std::max(in->cxMin, 0);
  r->columns.insert(r->columns.begin() + at, c);
  // The cells follow their columns.
  if (!r->columns.empty() && r->columns.size() > 1) {
    for (Row& row : r->rows)
      if (row.cells.size() > static_cast<size_t>(at))
        row.cells.insert(row.cells.begin() + at, Cell{});
  }
  for (Row& row : r->rows)
    if (row.cells.empty()) row.cells.resize(1);
  if (r->header) {
    HDITEMW item{};
    item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
    item.cxy = c.width;
    item.pszText = const_cast<LPWSTR>(c.text.c_str());
    item.fmt = HDF_STRING;
    SendMessageW(r->header, HDM_INSERTITEMW, static_cast<WPARAM>(at),
                 reinterpret_cast<LPARAM>(&item));
    SyncHeaderItem(r, at, HDI_FORMAT | HDI_IMAGE);
  }
  UpdateLayout(hwnd, r);
  Redraw(hwnd, r);
  return at;
}

LRESULT DeleteColumn(HWND hwnd, ListRecord* r, int column) {
  if (column < 0 || column >= static_cast<int>(r->columns.size())) return FALSE;
  r->columns.erase(r->columns.begin() + column);
  for (Row& row : r->rows) {
    if (row.cells.size() > static_cast<size_t>(column) && !(column == 0 && row.cells.size() == 1))
      row.cells.erase(row.cells.begin() + column);
    if (row.cells.empty()) row.cells.resize(1);
  }
  if (r->header) SendMessageW(r->header, HDM_DELETEITEM, static_cast<WPARAM>(column), 0);
  UpdateLayout(hwnd, r);
  Redraw(hwnd, r);
  return TRUE;
}

LRESULT GetColumn(const ListRecord* r, int column, LVCOLUMNW* out) {
  if (!out || column < 0 || column >= static_cast<int>(r->columns.size())) return FALSE;
  const Column& c = r->columns[static_cast<size_t>(column)];
  if (out->mask & LVCF_FMT) out->fmt = c.fmt;
  if (out->mask & LVCF_WIDTH) out->cx = c.width;
  if (out->mask & LVCF_TEXT) CopyOut(c.text, out->pszText, out->cchTextMax);
  if (out->mask & LVCF_SUBITEM) out->iSubItem = c.subitem;
  if (out->mask & LVCF_IMAGE) out->iImage = c.image;
  if (out->mask & LVCF_ORDER) out->iOrder = column;
  if (out->mask & LVCF_MINWIDTH) out->cxMin = c.min_width;
  return TRUE;
}

LRESULT SetColumn(HWND hwnd, ListRecord* r, int column, const LVCOLUMNW* in) {
  if (!in || column < 0 || column >= static_cast<int>(r->columns.size())) return FALSE;
  Column& c = r->columns[static_cast<size_t>(column)];
  UINT header_mask = 0;
  if (in->mask & LVCF_FMT) {
    c.fmt = in->fmt;
    header_mask |= HDI_FORMAT;
  }
  if (in->mask & LVCF_WIDTH) {
    c.width = std::max(in->cx, 0);
    header_mask |= HDI_WIDTH;
  }
  if (in->mask & LVCF_TEXT) {
    c.text = (in->pszText && in->pszText != LPSTR_TEXTCALLBACKW) ? in->pszText : u"";
    header_mask |= HDI_TEXT;
  }
  if (in->mask & LVCF_SUBITEM) c.subitem = in->iSubItem;
  if (in->mask & LVCF_IMAGE) {
    c.image = in->iImage;
    header_mask |= HDI_IMAGE;
  }
  if (in->mask & LVCF_MINWIDTH) c.min_width = std::max(in->cxMin, 0);
  if (header_mask) SyncHeaderItem(r, column, header_mask);
  if ((header_mask & HDI_WIDTH) && r->header && column < static_cast<int>(r->columns.size())) {
    // The header's parent may have forbidden the change: the header's
    // width is the one shown.
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    if (SendMessageW(r->header, HDM_GETITEMW, static_cast<WPARAM>(column),
                     reinterpret_cast<LPARAM>(&item)))
      r->columns[static_cast<size_t>(column)].width = item.cxy;
  }
  UpdateLayout(hwnd, r);
  Redraw(hwnd, r);
  return TRUE;
}

int ContentWidth(HWND hwnd, ListRecord* r, int column) {
  int width = 0;
  for (int k = 0; k < Count(r); ++k) {
    int w = StringWidth(hwnd, r, CellText(hwnd, r, k, column));
    if (column == 0) {
      const LabelLayout l = Layout(hwnd, r, k);
      w += l.label.left - l.bounds.left + 2 * kLabelPadding + 2;
    } else {
      w += 2 * kSubPadding;
    }
    width = std::max(width, w);
  }
  return width;
}

LRESULT SetColumnWidth(HWND hwnd, ListRecord* r, int column, int cx) {
  if (!Report(hwnd)) return FALSE;
  if (column < 0 || column >= static_cast<int>(r->columns.size())) return FALSE;
  int width = cx;
  if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
    width = ContentWidth(hwnd, r, column);
    if (cx == LVSCW_AUTOSIZE_USEHEADER) {
      const Column& c = r->columns[static_cast<size_t>(column)];
      width = std::max(width, StringWidth(hwnd, r, c.text) + 2 * kSubPadding + 4);
      // The last column takes the rest of the client area.
      if (column + 1 == static_cast<int>(r->columns.size())) {
        const int rest =
            static_cast<int>(Client(hwnd).right) - (ColumnLeft(hwnd, r, column) + r->scroll_x);
        width = std::max(width, rest);
      }
    }
  } else if (cx < 0) {
    return FALSE;
  }
  LVCOLUMNW c{};
  c.mask = LVCF_WIDTH;
  c.cx = width;
  return SetColumn(hwnd, r, column, &c);
}

// ---------------------------------------------------------------------------
// Hit testing.

UINT HitTest(HWND hwnd, ListRecord* r, POINT pt, int* item, int* subitem, bool any_cell) {
  *item = -1;
  if (subitem) *subitem = 0;
  const RECT client = Client(hwnd);
  UINT outside = 0;
  if (pt.x < 0) outside |= LVHT_TOLEFT;
  if (pt.x >= client.right) outside |= LVHT_TORIGHT;
  if (pt.y < 0) outside |= LVHT_ABOVE;
  if (pt.y >= client.bottom) outside |= LVHT_BELOW;
  if (outside) return outside;
  if (pt.y < r->header_height) return LVHT_NOWHERE;
  const int row = r->top + (pt.y - r->header_height) / RowHeight(hwnd, r);
  if (!ValidItem(r, row)) return LVHT_NOWHERE;
  const LabelLayout l = Layout(hwnd, r, row);
  if (pt.x >= l.bounds.right || pt.x < l.bounds.left) return LVHT_NOWHERE;
  int column = 0;
  for (int k = ColumnCount(hwnd, r) - 1; k >= 0; --k) {
    if (pt.x >= ColumnLeft(hwnd, r, k)) {
      column = k;
      break;
    }
  }
  const bool full_row = r->ex_style & LVS_EX_FULLROWSELECT;
  UINT where = LVHT_NOWHERE;
  if (column == 0 && pt.x >= l.state.left && pt.x < l.state.right) {
    where = LVHT_ONITEMSTATEICON;
  } else if (column == 0 && pt.x >= l.icon.left && pt.x < l.icon.right) {
    where = LVHT_ONITEMICON;
  } else if (column == 0) {
    // Without full-row selection only the text itself is the label.
    const int text_right =
        l.label.left + StringWidth(hwnd, r, CellText(hwnd, r, row, 0)) + 2 * kLabelPadding;
    if (full_row || pt.x < std::min(text_right, static_cast<int>(l.label.right)))
      where = LVHT_ONITEMLABEL;
  } else if (full_row || any_cell) {
    where = LVHT_ONITEMLABEL;
  }
  if (where == LVHT_NOWHERE) return where;
  *item = row;
  if (subitem) *subitem = column;
  return where;
}

void CreateHeader(HWND hwnd, ListRecord* r) {
  const DWORD style = Style(hwnd);
  r->header = CreateWindowExW(0, WC_HEADERW, nullptr,
                              WS_CHILD | HDS_HORZ | ((style & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS) |
                                  ((style & LVS_NOCOLUMNHEADER) ? HDS_HIDDEN : 0),
                              0, 0, 0, 0, hwnd, nullptr, nullptr, nullptr);
}

void DestroyImageLists(HWND hwnd, ListRecord* r) {
  if (!(Style(hwnd) & LVS_SHAREIMAGELISTS)) {
    if (r->normal) ImageList_Destroy(r->normal);
    if (r->small) ImageList_Destroy(r->small);
    if (r->state && r->state != r->check) ImageList_Destroy(r->state);
  }
  if (r->check) ImageList_Destroy(r->check);
  r->normal = r->small = r->state = r->check = nullptr;
}

LRESULT SetImageList(HWND hwnd, ListRecord* r, WPARAM which, HIMAGELIST list) {
  HIMAGELIST* slot = which == LVSIL_NORMAL  ? &r->normal
                     : which == LVSIL_SMALL ? &r->small
                     : which == LVSIL_STATE ? &r->state
                                            : nullptr;
  if (!slot) return 0;
  HIMAGELIST old = *slot;
  *slot = list;
  r->row_height = 0;
  if (which == LVSIL_STATE && old == r->check) old = nullptr;  // ours is not handed out
  UpdateLayout(hwnd, r);
  Redraw(hwnd, r);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT SetExtendedStyle(HWND hwnd, ListRecord* r, WPARAM mask, LPARAM styles) {
  const DWORD old = r->ex_style;
  r->row_height = 0;
  const DWORD m = mask ? static_cast<DWORD>(mask) : 0xFFFFFFFFu;
  r->ex_style = (old & ~m) | (static_cast<DWORD>(styles) & m);
  if ((r->ex_style & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES)) BuildCheckImages(r);
  if (!(r->ex_style & LVS_EX_CHECKBOXES) && (old & LVS_EX_CHECKBOXES) && r->state == r->check)
    r->state = nullptr;
  UpdateTips(hwnd, r);
  UpdateLayout(hwnd, r);
  Redraw(hwnd, r);
  return static_cast<LRESULT>(old);
}

LRESULT ItemRect(HWND hwnd, ListRecord* r, int item, RECT* rc) {
  if (!rc || !ValidItem(r, item)) return FALSE;
  const LabelLayout l = Layout(hwnd, r, item);
  switch (rc->left) {
    case LVIR_BOUNDS:
      *rc = l.bounds;
      return TRUE;
    case LVIR_ICON:
      *rc = l.icon;
      return TRUE;
    case LVIR_LABEL:
      *rc = l.label;
      return TRUE;
    case LVIR_SELECTBOUNDS:
      *rc = RECT{l.icon.left, l.bounds.top, l.label.right, l.bounds.bottom};
      if (r->ex_style & LVS_EX_FULLROWSELECT) rc->right = l.bounds.right;
      return TRUE;
  }
  return FALSE;
}

LRESULT SubItemRect(HWND hwnd, ListRecord* r, int item, RECT* rc) {
  if (!rc || !ValidItem(r, item)) return FALSE;
  const int sub = rc->top;
  const int code = rc->left;
  if (sub < 0 || sub >= std::max(ColumnCount(hwnd, r), 1)) return FALSE;
  if (sub == 0) {
    if (code == LVIR_BOUNDS) {
      *rc = Layout(hwnd, r, item).bounds;
      return TRUE;
    }
    rc->left = code;
    return ItemRect(hwnd, r, item, rc);
  }
  const RECT cell = CellRect(hwnd, r, item, sub);
  int cx = 0, cy = 0;
  const bool images =
      (r->ex_style & LVS_EX_SUBITEMIMAGES) && r->small && ImageList_GetIconSize(r->small, &cx, &cy);
  switch (code) {
    case LVIR_BOUNDS:
    case LVIR_SELECTBOUNDS:
      *rc = cell;
      return TRUE;
    case LVIR_ICON:
      *rc = RECT{cell.left, cell.top, cell.left + (images ? cx : 0), cell.bottom};
      return TRUE;
    case LVIR_LABEL:
      *rc = RECT{cell.left + (images ? cx : 0), cell.top, cell.right, cell.bottom};
      return TRUE;
  }
  return FALSE;
}

}  // namespace listview

LRESULT ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace listview;
  ListRecord* r = Rec(hwnd);
  LRESULT handled = 0;
  if (HandleCommonMessage(hwnd, r, message, wParam, lParam, &handled)) {
    if (message == WM_SETFONT && r) {
      r->row_height = 0;
      if (r->header) SendMessageW(r->header, WM_SETFONT, wParam, lParam);
      UpdateLayout(hwnd, r);
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
    }
    return handled;
  }
  switch (message) {
    case WM_NCCREATE: {
      auto* record = new ListRecord;
      record->bk = GetSysColor(COLOR_WINDOW);
      record->text = GetSysColor(COLOR_WINDOWTEXT);
      AttachRecord(hwnd, record);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    case WM_CREATE:
      QueryNotifyFormat(hwnd);
      if (r) {
        CreateHeader(hwnd, r);
        UpdateLayout(hwnd, r);
      }
      return 0;
    case WM_DESTROY:
      // Every row is announced before the window goes, as Win32 does.
      if (r) {
        KillTimer(hwnd, kEditTimer);
        DeleteAll(hwnd, r);
        if (r->tips) DestroyWindow(r->tips);
        r->tips = nullptr;
      }
      return 0;
    case WM_NCDESTROY:
      if (r) DestroyImageLists(hwnd, r);
      DestroyRecord(hwnd);
      return 0;
  }
  if (!r) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (LRESULT answer; HandleViewMessage(hwnd, r, message, wParam, true, &Paint, &answer))
    return answer;
  switch (message) {
    case WM_SIZE:
      UpdateLayout(hwnd, r);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_STYLECHANGED:
      if (wParam == static_cast<WPARAM>(GWL_STYLE) && lParam) {
        const auto* change = reinterpret_cast<const STYLESTRUCT*>(lParam);
        r->row_height = 0;
        if (r->header) {
          const LONG hs = GetWindowLongW(r->header, GWL_STYLE);
          LONG want =
              (change->styleNew & LVS_NOSORTHEADER) ? (hs & ~HDS_BUTTONS) : (hs | HDS_BUTTONS);
          want =
              (change->styleNew & LVS_NOCOLUMNHEADER) ? (want | HDS_HIDDEN) : (want & ~HDS_HIDDEN);
          if (want != hs) SetWindowLongW(r->header, GWL_STYLE, want);
        }
        UpdateLayout(hwnd, r);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      if (hdr && hdr->hwndFrom == r->header && r->header)
        return OnHeaderNotify(hwnd, r, wParam, hdr);
      if (hdr && r->tips && hdr->hwndFrom == r->tips && hdr->code == TTN_GETDISPINFOW)
        AnswerTipText(hwnd, r, reinterpret_cast<NMTTDISPINFOW*>(lParam));
      return 0;
    }
    case WM_COMMAND:
      return 0;
    case WM_TIMER:
      if (wParam == kEditTimer) {
        KillTimer(hwnd, kEditTimer);
        const int focus = FocusedItem(r);
        if (ValidItem(r, focus)) EditLabel(hwnd, r, focus);
        return 0;
      }
      break;
    case WM_VSCROLL:
    case WM_HSCROLL:
      OnScroll(hwnd, r, message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL: {
      const int delta = static_cast<short>(HIWORD(wParam));
      SetTop(hwnd, r, r->top - delta * 3 / WHEEL_DELTA);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      RelayToTips(hwnd, r, message, wParam, lParam);
      OnButtonDown(hwnd, r, message, wParam, lParam);
      return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
      OnDoubleClick(hwnd, r, message, wParam, lParam);
      return 0;
    case WM_MOUSEMOVE:
      RelayToTips(hwnd, r, message, wParam, lParam);
      OnMouseMove(hwnd, r, lParam);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      OnButtonUp(hwnd, r, message, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != hwnd) r->press = Press{};
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(hwnd, r, wParam, lParam);
      return 0;
    case WM_CHAR:
      OnChar(hwnd, r, wParam);
      return 0;

    case LVM_GETHEADER:
      return reinterpret_cast<LRESULT>(r->header);
    case LVM_INSERTCOLUMNW:
      return InsertColumn(hwnd, r, static_cast<int>(wParam),
                          reinterpret_cast<const LVCOLUMNW*>(lParam));
    case LVM_DELETECOLUMN:
      return DeleteColumn(hwnd, r, static_cast<int>(wParam));
    case LVM_GETCOLUMNW:
      return GetColumn(r, static_cast<int>(wParam), reinterpret_cast<LVCOLUMNW*>(lParam));
    case LVM_SETCOLUMNW:
      return SetColumn(hwnd, r, static_cast<int>(wParam),
                       reinterpret_cast<const LVCOLUMNW*>(lParam));
    case LVM_SETCOLUMNWIDTH:
      return SetColumnWidth(hwnd, r, static_cast<int>(wParam),
                            static_cast<int>(static_cast<short>(LOWORD(lParam))));
    case LVM_GETCOLUMNWIDTH: {
      const int column = static_cast<int>(wParam);
      if (Report(hwnd) && (column < 0 || column >= static_cast<int>(r->columns.size()))) return 0;
      return ColumnWidth(hwnd, r, column);
    }
    case LVM_INSERTITEMW:
      return InsertItem(hwnd, r, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_DELETEITEM:
      return DeleteItem(hwnd, r, static_cast<int>(wParam));
    case LVM_DELETEALLITEMS:
      return DeleteAll(hwnd, r);
    case LVM_GETITEMCOUNT:
      return Count(r);
    case LVM_SETITEMCOUNT:
      // Without LVS_OWNERDATA the count only reserves room.
      if (wParam < 0x1000000) r->rows.reserve(static_cast<size_t>(wParam));
      return TRUE;
    case LVM_GETITEMW:
      return GetItem(hwnd, r, reinterpret_cast<LVITEMW*>(lParam));
    case LVM_SETITEMW:
      return SetItem(hwnd, r, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_GETITEMTEXTW: {
      auto* out = reinterpret_cast<LVITEMW*>(lParam);
      if (!out || !ValidItem(r, static_cast<int>(wParam)) || out->iSubItem < 0) return 0;
      const std::u16string text = CellText(hwnd, r, static_cast<int>(wParam), out->iSubItem);
      if (!out->pszText || out->cchTextMax <= 0) return 0;
      CopyOut(text, out->pszText, out->cchTextMax);
      return static_cast<LRESULT>(std::min(text.size(), static_cast<size_t>(out->cchTextMax - 1)));
    }
    case LVM_SETITEMTEXTW: {
      const auto* in = reinterpret_cast<const LVITEMW*>(lParam);
      if (!in) return FALSE;
      LVITEMW set{};
      set.mask = LVIF_TEXT;
      set.iItem = static_cast<int>(wParam);
      set.iSubItem = in->iSubItem;
      set.pszText = in->pszText;
      return SetItem(hwnd, r, &set);
    }
    case LVM_SETITEMSTATE:
      return SetItemState(hwnd, r, static_cast<int>(wParam),
                          reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_GETITEMSTATE:
      if (!ValidItem(r, static_cast<int>(wParam))) return 0;
      return static_cast<LRESULT>(r->rows[wParam].state & static_cast<UINT>(lParam));
    case LVM_GETNEXTITEM:
      return GetNextItem(r, static_cast<int>(wParam), static_cast<UINT>(LOWORD(lParam)));
    case LVM_GETSELECTEDCOUNT:
      return SelectedCount(r);
    case LVM_SETSELECTIONMARK: {
      const int old = r->mark;
      r->mark = ValidItem(r, static_cast<int>(lParam)) ? static_cast<int>(lParam) : -1;
      return old;
    }
    case LVM_GETSELECTIONMARK:
      return r->mark;
    case LVM_ENSUREVISIBLE:
      return EnsureVisible(hwnd, r, static_cast<int>(wParam), lParam != 0) ? TRUE : FALSE;
    case LVM_FINDITEMW:
      return FindItem(hwnd, r, static_cast<int>(wParam),
                      reinterpret_cast<const LVFINDINFOW*>(lParam));
    case LVM_GETITEMRECT:
      return ItemRect(hwnd, r, static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case LVM_GETSUBITEMRECT:
      return SubItemRect(hwnd, r, static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
      if (!info) return -1;
      int sub = 0;
      info->flags = HitTest(hwnd, r, info->pt, &info->iItem, &sub, message == LVM_SUBITEMHITTEST);
      if (message == LVM_SUBITEMHITTEST) info->iSubItem = sub;
      return info->iItem;
    }
    case LVM_GETTOPINDEX:
      return Count(r) ? r->top : 0;
    case LVM_GETCOUNTPERPAGE:
      return WholeRows(hwnd, r);
    case LVM_SCROLL: {
      const int dx = static_cast<int>(wParam), dy = static_cast<int>(lParam);
      if (dx) SetScrollX(hwnd, r, r->scroll_x + dx);
      if (dy) {
        const int height = RowHeight(hwnd, r);
        SetTop(hwnd, r,
               r->top + (dy >= 0 ? (dy + height - 1) / height : -((-dy + height - 1) / height)));
      }
      return TRUE;
    }
    case LVM_REDRAWITEMS: {
      const int first = std::max(static_cast<int>(wParam), 0);
      const int last = std::min(static_cast<int>(lParam), Count(r) - 1);
      for (int k = first; k <= last && k < r->top + WholeRows(hwnd, r) + 1; ++k)
        if (k >= r->top) InvalidateItem(hwnd, r, k);
      return TRUE;
    }
    case LVM_UPDATE:
      if (!ValidItem(r, static_cast<int>(wParam))) return FALSE;
      UpdateLayout(hwnd, r);
      InvalidateItem(hwnd, r, static_cast<int>(wParam));
      return TRUE;
    case LVM_SORTITEMS:
      return SortItems(hwnd, r, reinterpret_cast<PFNLVCOMPARE>(lParam), static_cast<LPARAM>(wParam),
                       false);
    case LVM_SORTITEMSEX:
      return SortItems(hwnd, r, reinterpret_cast<PFNLVCOMPARE>(lParam), static_cast<LPARAM>(wParam),
                       true);
    case LVM_SETIMAGELIST:
      return SetImageList(hwnd, r, wParam, reinterpret_cast<HIMAGELIST>(lParam));
    case LVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(wParam == LVSIL_NORMAL  ? r->normal
                                       : wParam == LVSIL_SMALL ? r->small
                                       : wParam == LVSIL_STATE ? r->state
                                                               : nullptr);
    case LVM_SETBKCOLOR:
    case LVM_SETTEXTCOLOR:
    case LVM_SETTEXTBKCOLOR: {
      COLORREF& slot = message == LVM_SETBKCOLOR     ? r->bk
                       : message == LVM_SETTEXTCOLOR ? r->text
                                                     : r->text_bk;
      slot = static_cast<COLORREF>(lParam);
      Redraw(hwnd, r);
      return TRUE;
    }
    case LVM_GETBKCOLOR:
      return static_cast<LRESULT>(r->bk);
    case LVM_GETTEXTCOLOR:
      return static_cast<LRESULT>(r->text);
    case LVM_GETTEXTBKCOLOR:
      return static_cast<LRESULT>(r->text_bk);
    case LVM_GETSTRINGWIDTHW:
      return lParam ? StringWidth(hwnd, r, reinterpret_cast<LPCWSTR>(lParam)) : 0;
    case LVM_EDITLABELW:
      if (static_cast<int>(wParam) == -1) {
        EndEdit(hwnd, r, true);
        return 0;
      }
      return reinterpret_cast<LRESULT>(EditLabel(hwnd, r, static_cast<int>(wParam)));
    case LVM_GETEDITCONTROL:
      return reinterpret_cast<LRESULT>(r->edit);
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
      return SetExtendedStyle(hwnd, r, wParam, lParam);
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return static_cast<LRESULT>(r->ex_style);
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace controls_detail
}  // namespace plat
