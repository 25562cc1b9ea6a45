// The "ListBox" class and the combo box's "ComboLBox": items with text and
// data, single, multiple and extended selection, owner draw, keys with
// type-ahead, mouse selection with auto-scrolling, and the window bars.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

#include "platform/controls/internal/control_common.h"
#include "platform/controls/internal/dialog_internal.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_time.h"

namespace plat {
namespace controls_detail {
namespace list_detail {

constexpr UINT_PTR kScrollTimer = 1;
constexpr UINT kScrollTimerMs = 50;
// Type-ahead: characters typed within this many milliseconds extend the
// prefix searched for.
constexpr DWORD kTypeAheadMs = 1000;

// One counter for every list of the process, so that no two lists, and
// no two states of one list, share a stamp: a list created where a
// destroyed one was (the same handle) starts with a stamp of its own.
uint64_t NewContentStamp() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

struct Item {
  std::u16string text;
  ULONG_PTR data = 0;
  bool selected = false;
  int height = 0;  // owner-draw variable only
};

struct ListRecord : ControlRecord {
  std::vector<Item> items;
  int cur = -1;    // single selection: the selected item
  int caret = 0;   // the focus item
  int anchor = 0;  // extended selection's fixed end
  int top = 0;     // first item shown
  int item_height = 16;
  int horizontal_extent = 0;
  int x_offset = 0;
  int column_width = 0;
  std::vector<int> tabs;
  bool focus = false;
  bool tracking = false;    // the left button is down
  bool drag_select = true;  // a press in a single or extended list selects while it moves
  std::u16string typed;
  DWORD typed_at = 0;
  HWND combo = nullptr;  // the combo box that owns this list, if any
  // The bars the style asked for at creation; each shows only while there
  // is something to scroll, unless LBS_DISABLENOSCROLL keeps it.
  bool want_v = false, want_h = false;
  // Taken anew whenever what the items answer (count, text, data) may
  // have changed; see plat::ListContentStamp.
  uint64_t stamp = NewContentStamp();
};

void ContentChanged(ListRecord* r) { r->stamp = NewContentStamp(); }

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
bool OwnerDraw(DWORD s) { return (s & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
bool HasStrings(DWORD s) { return !OwnerDraw(s) || (s & LBS_HASSTRINGS); }
bool Multiple(DWORD s) { return (s & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
int Count(const ListRecord* r) { return static_cast<int>(r->items.size()); }

// Notifications and owner-draw messages go to the parent, or for a combo
// box's list to the combo box (notifications) and its parent (drawing).
HWND NotifyTarget(HWND hwnd, const ListRecord* r) { return r->combo ? r->combo : GetParent(hwnd); }
HWND DrawOwner(HWND hwnd, const ListRecord* r) {
  return r->combo ? GetParent(r->combo) : GetParent(hwnd);
}
UINT OwnerId(HWND hwnd, const ListRecord* r) {
  return static_cast<UINT>(GetDlgCtrlID(r->combo ? r->combo : hwnd));
}
HWND OwnerItem(HWND hwnd, const ListRecord* r) { return r->combo ? r->combo : hwnd; }
UINT OwnerType(const ListRecord* r) { return r->combo ? ODT_COMBOBOX : ODT_LISTBOX; }

// A combo box's list asks the combo box for its colours, which asks its
// own parent.
HBRUSH ListColor(HWND hwnd, const ListRecord* r, HDC dc) {
  if (!r->combo) return ControlColor(hwnd, dc, WM_CTLCOLORLISTBOX);
  LRESULT brush = SendMessageW(r->combo, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                               reinterpret_cast<LPARAM>(hwnd));
  if (!brush) {
    brush = DefWindowProcW(r->combo, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(hwnd));
  }
  return reinterpret_cast<HBRUSH>(brush);
}

void Notify(HWND hwnd, const ListRecord* r, UINT code) {
  HWND target = NotifyTarget(hwnd, r);
  if (!target) return;
  SendMessageW(target, WM_COMMAND,
               MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), static_cast<WORD>(code)),
               reinterpret_cast<LPARAM>(hwnd));
}

void NotifyIf(HWND hwnd, const ListRecord* r, UINT code) {
  if ((StyleOf(hwnd) & LBS_NOTIFY) || r->combo) Notify(hwnd, r, code);
}

char16_t Fold(char16_t c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  return static_cast<char16_t>(std::towlower(static_cast<wint_t>(c)));
}

int CompareNoCase(const std::u16string& a, const std::u16string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char16_t x = Fold(a[i]), y = Fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool PrefixNoCase(const std::u16string& text, const std::u16string& prefix) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Fold(text[i]) != Fold(prefix[i])) return false;
  }
  return true;
}

int ItemHeight(const ListRecord* r, DWORD style, int i) {
  if ((style & LBS_OWNERDRAWVARIABLE) && i >= 0 && i < Count(r)) {
    return std::max(1, r->items[static_cast<size_t>(i)].height);
  }
  return r->item_height;
}

RECT Client(HWND hwnd) {
  RECT c{};
  GetClientRect(hwnd, &c);
  return c;
}

int PerColumn(HWND hwnd, const ListRecord* r) {
  return std::max(1, static_cast<int>(Client(hwnd).bottom) / std::max(1, r->item_height));
}

int ColumnWidth(HWND hwnd, const ListRecord* r) {
  if (r->column_width > 0) return r->column_width;
  return std::max(1, static_cast<int>(Client(hwnd).right) / 2);
}

// Items fully or partly shown from the top.
int VisibleCount(HWND hwnd, const ListRecord* r) {
  const DWORD style = StyleOf(hwnd);
  const RECT c = Client(hwnd);
  if (style & LBS_MULTICOLUMN) {
    return PerColumn(hwnd, r) * std::max(1, static_cast<int>(c.right) / ColumnWidth(hwnd, r));
  }
  int y = 0, n = 0;
  for (int i = r->top; i < Count(r) && y < c.bottom; ++i, ++n) y += ItemHeight(r, style, i);
  return std::max(1, n);
}

// Items that fit whole, for paging and scrolling.
int WholeCount(HWND hwnd, const ListRecord* r) {
  const DWORD style = StyleOf(hwnd);
  if (style & LBS_MULTICOLUMN) return VisibleCount(hwnd, r);
  const RECT c = Client(hwnd);
  int y = 0, n = 0;
  for (int i = r->top; i < Count(r); ++i) {
    y += ItemHeight(r, style, i);
    if (y > c.bottom) break;
    ++n;
  }
  if (n == 0 && Count(r) == 0) n = std::max(1, static_cast<int>(c.bottom) / r->item_height);
  return std::max(1, n);
}

RECT ItemRect(HWND hwnd, const ListRecord* r, int i) {
  const DWORD style = StyleOf(hwnd);
  const RECT c = Client(hwnd);
  if (style & LBS_MULTICOLUMN) {
    const int per = PerColumn(hwnd, r);
    const int rel = i - r->top;
    const int col = rel >= 0 ? rel / per : -((-rel + per - 1) / per);
    const int row = rel - col * per;
    const int w = ColumnWidth(hwnd, r);
    return RECT{col * w, row * r->item_height, (col + 1) * w, (row + 1) * r->item_height};
  }
  int y = 0;
  if (i >= r->top) {
    for (int k = r->top; k < i; ++k) y += ItemHeight(r, style, k);
  } else {
    for (int k = i; k < r->top; ++k) y -= ItemHeight(r, style, k);
  }
  const int width = std::max(static_cast<int>(c.right), r->horizontal_extent);
  return RECT{-r->x_offset, y, width - r->x_offset, y + ItemHeight(r, style, i)};
}

// The item under a client point; *outside when the point is beyond the
// items (then the nearest item).
int ItemAt(HWND hwnd, const ListRecord* r, POINT p, bool* outside) {
  *outside = false;
  if (Count(r) == 0) {
    *outside = true;
    return 0;
  }
  const DWORD style = StyleOf(hwnd);
  const RECT c = Client(hwnd);
  if (style & LBS_MULTICOLUMN) {
    const int per = PerColumn(hwnd, r);
    const int col = std::max(0, static_cast<int>(p.x) / ColumnWidth(hwnd, r));
    const int row = std::clamp(static_cast<int>(p.y) / r->item_height, 0, per - 1);
    int i = r->top + col * per + row;
    if (i >= Count(r)) {
      *outside = true;
      i = Count(r) - 1;
    }
    return i;
  }
  if (p.y < 0) {
    *outside = true;
    return std::max(0, r->top - 1);
  }
  int y = 0;
  for (int i = r->top; i < Count(r); ++i) {
    y += ItemHeight(r, style, i);
    if (p.y < y) {
      if (p.y >= c.bottom) *outside = true;
      return i;
    }
  }
  *outside = true;
  return Count(r) - 1;
}

void ShowBar(HWND hwnd, int bar, const SCROLLINFO& si, DWORD style) {
  const bool needed = static_cast<int64_t>(si.nPage) <= static_cast<int64_t>(si.nMax) - si.nMin;
  const bool shown = (style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
  const bool want = needed || (style & LBS_DISABLENOSCROLL);
  if (want != shown) ShowScrollBar(hwnd, bar, want);
}

void UpdateBars(HWND hwnd, ListRecord* r) {
  const DWORD style = StyleOf(hwnd);
  const bool multicolumn = (style & LBS_MULTICOLUMN) != 0;
  if (r->want_v && !multicolumn) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask =
        SIF_RANGE | SIF_PAGE | SIF_POS | ((style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
    si.nMin = 0;
    si.nMax = std::max(0, Count(r) - 1);
    si.nPage = static_cast<UINT>(WholeCount(hwnd, r));
    si.nPos = r->top;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
    ShowBar(hwnd, SB_VERT, si, style);
  }
  if (r->want_h) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask =
        SIF_RANGE | SIF_PAGE | SIF_POS | ((style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
    if (multicolumn) {
      const int per = PerColumn(hwnd, r);
      si.nMax = std::max(0, (Count(r) + per - 1) / per - 1);
      si.nPage = static_cast<UINT>(
          std::max(1, static_cast<int>(Client(hwnd).right) / ColumnWidth(hwnd, r)));
      si.nPos = r->top / per;
    } else {
      si.nMax = std::max(0, r->horizontal_extent - 1);
      si.nPage = static_cast<UINT>(std::max(1, static_cast<int>(Client(hwnd).right)));
      si.nPos = r->x_offset;
    }
    SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
    ShowBar(hwnd, SB_HORZ, si, style);
  }
}

// A list out of sight (a combo box's closed list, a list in a hidden
// dialog) is invalidated whole when it or its ancestor is shown, so
// invalidating it at every item added before that is work for nothing.
void Redraw(HWND hwnd) {
  if (!(StyleOf(hwnd) & LBS_NOREDRAW) && IsWindowVisible(hwnd)) InvalidateRect(hwnd, nullptr, TRUE);
}

int MaxTop(HWND hwnd, const ListRecord* r) {
  const DWORD style = StyleOf(hwnd);
  if (style & LBS_MULTICOLUMN) {
    const int per = PerColumn(hwnd, r);
    const int cols = std::max(1, static_cast<int>(Client(hwnd).right) / ColumnWidth(hwnd, r));
    const int total_cols = (Count(r) + per - 1) / per;
    return std::max(0, total_cols - cols) * per;
  }
  // The last top index that still fills the client area.
  const RECT c = Client(hwnd);
  int y = 0, i = Count(r);
  while (i > 0 && y + ItemHeight(r, style, i - 1) <= c.bottom) y += ItemHeight(r, style, --i);
  return std::min(i, std::max(0, Count(r) - 1));
}

void SetTop(HWND hwnd, ListRecord* r, int top) {
  top = std::clamp(top, 0, MaxTop(hwnd, r));
  if (StyleOf(hwnd) & LBS_MULTICOLUMN) top -= top % PerColumn(hwnd, r);
  if (top == r->top) return;
  r->top = top;
  Redraw(hwnd);
  UpdateBars(hwnd, r);
}

void ShowItem(HWND hwnd, ListRecord* r, int i) {
  if (i < 0 || i >= Count(r)) return;
  if (StyleOf(hwnd) & LBS_MULTICOLUMN) {
    const int per = PerColumn(hwnd, r);
    const int cols = std::max(1, static_cast<int>(Client(hwnd).right) / ColumnWidth(hwnd, r));
    if (i < r->top)
      SetTop(hwnd, r, i - i % per);
    else if (i >= r->top + per * cols)
      SetTop(hwnd, r, (i / per - cols + 1) * per);
    return;
  }
  if (i < r->top) {
    SetTop(hwnd, r, i);
    return;
  }
  const DWORD style = StyleOf(hwnd);
  const RECT c = Client(hwnd);
  int top = r->top;
  auto bottom_of = [&](int t) {
    int y = 0;
    for (int k = t; k <= i; ++k) y += ItemHeight(r, style, k);
    return y;
  };
  while (top < i && bottom_of(top) > c.bottom) ++top;
  SetTop(hwnd, r, top);
}

void DrawItem(HWND hwnd, ListRecord* r, HDC dc, int i, UINT action) {
  const DWORD style = StyleOf(hwnd);
  const RECT rect = ItemRect(hwnd, r, i);
  const bool selected = i >= 0 && i < Count(r) &&
                        (Multiple(style) ? r->items[static_cast<size_t>(i)].selected : i == r->cur);
  const bool has_focus = r->focus && i == r->caret;
  if (OwnerDraw(style)) {
    DRAWITEMSTRUCT di{};
    di.CtlType = OwnerType(r);
    di.CtlID = OwnerId(hwnd, r);
    di.itemID = static_cast<UINT>(i);
    di.itemAction = action;
    di.itemState = (selected ? ODS_SELECTED : 0) | (has_focus ? ODS_FOCUS : 0) |
                   (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
    di.hwndItem = OwnerItem(hwnd, r);
    di.hDC = dc;
    di.rcItem = rect;
    di.itemData = i >= 0 && i < Count(r) ? r->items[static_cast<size_t>(i)].data : 0;
    SendMessageW(DrawOwner(hwnd, r), WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
    return;
  }
  if (i < 0 || i >= Count(r)) return;
  if (action != ODA_FOCUS) {
    if (selected) {
      FillRect(dc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      HBRUSH brush = ListColor(hwnd, r, dc);
      FillBackground(dc, rect, brush);
      if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    SetBkMode(dc, TRANSPARENT);
    const std::u16string& text = r->items[static_cast<size_t>(i)].text;
    if (style & LBS_USETABSTOPS) {
      std::vector<int> stops;
      TEXTMETRICW tm{};
      GetTextMetricsW(dc, &tm);
      const int unit = std::max(1, static_cast<int>(tm.tmAveCharWidth));
      for (int t : r->tabs) stops.push_back(t * unit / 4);
      if (stops.empty()) stops.push_back(32 * unit / 4);  // every 32 dialog units
      TabbedTextOutW(dc, rect.left + 2, rect.top, text.c_str(), static_cast<int>(text.size()),
                     static_cast<int>(stops.size()), stops.data(), rect.left + 2);
    } else {
      TextOutW(dc, rect.left + 2, rect.top, text.c_str(), static_cast<int>(text.size()));
    }
  }
  if (has_focus && !(r->ui_state & UISF_HIDEFOCUS)) DrawFocusRect(dc, &rect);
}

// Draws one item now (selection and focus changes) outside WM_PAINT.
void DrawNow(HWND hwnd, ListRecord* r, int i, UINT action) {
  if (i < 0 || i >= Count(r) || (StyleOf(hwnd) & LBS_NOREDRAW) || !IsWindowVisible(hwnd)) return;
  const RECT rect = ItemRect(hwnd, r, i);
  const RECT c = Client(hwnd);
  if (rect.bottom <= 0 || rect.top >= c.bottom) return;
  if (!OwnerDraw(StyleOf(hwnd))) {
    InvalidateRect(hwnd, &rect, TRUE);
    return;
  }
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectControlFont(dc, r);
  DrawItem(hwnd, r, dc, i, action);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
}

void Paint(HWND hwnd, ListRecord* r) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  HGDIOBJ old = SelectControlFont(dc, r);
  HBRUSH brush = ListColor(hwnd, r, dc);
  const COLORREF text_color = GetTextColor(dc);
  RECT c = Client(hwnd);
  FillBackground(dc, c, brush);
  const int last = std::min(Count(r), r->top + VisibleCount(hwnd, r) + 1);
  for (int i = r->top; i < last; ++i) {
    SetTextColor(dc, text_color);
    DrawItem(hwnd, r, dc, i, ODA_DRAWENTIRE);
  }
  // An empty owner-drawn list with the focus still shows it.
  if (Count(r) == 0 && r->focus && OwnerDraw(StyleOf(hwnd))) DrawItem(hwnd, r, dc, -1, ODA_FOCUS);
  SelectObject(dc, old);
  EndPaint(hwnd, &ps);
}

void Measure(HWND hwnd, ListRecord* r, int i) {
  const DWORD style = StyleOf(hwnd);
  MEASUREITEMSTRUCT mi{};
  mi.CtlType = OwnerType(r);
  mi.CtlID = OwnerId(hwnd, r);
  mi.itemID = static_cast<UINT>(i < 0 ? 0 : i);
  mi.itemWidth = static_cast<UINT>(Client(hwnd).right);
  mi.itemHeight = static_cast<UINT>(r->item_height);
  if (i >= 0) mi.itemData = r->items[static_cast<size_t>(i)].data;
  SendMessageW(DrawOwner(hwnd, r), WM_MEASUREITEM, mi.CtlID, reinterpret_cast<LPARAM>(&mi));
  const int h = std::clamp(static_cast<int>(mi.itemHeight), 1, 255);
  if ((style & LBS_OWNERDRAWVARIABLE) && i >= 0) {
    r->items[static_cast<size_t>(i)].height = h;
  } else {
    r->item_height = h;
  }
}

void FontHeight(HWND hwnd, ListRecord* r) {
  const TEXTMETRICW tm = ControlFontMetrics(hwnd, r);
  r->item_height = std::max(1, static_cast<int>(tm.tmHeight));
}

// Where a new item goes in a sorted list.
int SortedPosition(HWND hwnd, ListRecord* r, const Item& item) {
  const DWORD style = StyleOf(hwnd);
  int lo = 0, hi = Count(r);
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    int cmp;
    if (HasStrings(style)) {
      cmp = CompareNoCase(item.text, r->items[static_cast<size_t>(mid)].text);
    } else {
      COMPAREITEMSTRUCT ci{};
      ci.CtlType = OwnerType(r);
      ci.CtlID = OwnerId(hwnd, r);
      ci.hwndItem = OwnerItem(hwnd, r);
      ci.itemID1 = static_cast<UINT>(-1);
      ci.itemData1 = item.data;
      ci.itemID2 = static_cast<UINT>(mid);
      ci.itemData2 = r->items[static_cast<size_t>(mid)].data;
      cmp = static_cast<int>(SendMessageW(DrawOwner(hwnd, r), WM_COMPAREITEM, ci.CtlID,
                                          reinterpret_cast<LPARAM>(&ci)));
    }
    if (cmp < 0) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
}

LRESULT Insert(HWND hwnd, ListRecord* r, int at, LPARAM lParam, bool sorted) {
  const DWORD style = StyleOf(hwnd);
  Item item;
  if (HasStrings(style)) {
    if (!lParam) return LB_ERR;
    item.text = reinterpret_cast<LPCWSTR>(lParam);
  } else {
    item.data = static_cast<ULONG_PTR>(lParam);
  }
  if (sorted && (style & LBS_SORT)) {
    at = SortedPosition(hwnd, r, item);
  } else if (at < 0 || at > Count(r)) {
    if (at != -1) return LB_ERR;
    at = Count(r);
  }
  r->items.insert(r->items.begin() + at, std::move(item));
  ContentChanged(r);
  if (r->cur >= at) ++r->cur;
  if (r->caret >= at && Count(r) > 1) ++r->caret;
  if (r->anchor >= at && Count(r) > 1) ++r->anchor;
  if (style & LBS_OWNERDRAWVARIABLE) Measure(hwnd, r, at);
  Redraw(hwnd);
  UpdateBars(hwnd, r);
  return at;
}

void SendDelete(HWND hwnd, ListRecord* r, int i) {
  if (!OwnerDraw(StyleOf(hwnd))) return;
  DELETEITEMSTRUCT di{};
  di.CtlType = OwnerType(r);
  di.CtlID = OwnerId(hwnd, r);
  di.itemID = static_cast<UINT>(i);
  di.hwndItem = OwnerItem(hwnd, r);
  di.itemData = r->items[static_cast<size_t>(i)].data;
  SendMessageW(DrawOwner(hwnd, r), WM_DELETEITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
}

LRESULT Delete(HWND hwnd, ListRecord* r, int i) {
  if (i < 0 || i >= Count(r)) return LB_ERR;
  SendDelete(hwnd, r, i);
  r->items.erase(r->items.begin() + i);
  ContentChanged(r);
  if (r->cur == i)
    r->cur = -1;
  else if (r->cur > i)
    --r->cur;
  if (r->caret > i || r->caret >= Count(r)) r->caret = std::max(0, r->caret - 1);
  if (r->anchor > i || r->anchor >= Count(r)) r->anchor = std::max(0, r->anchor - 1);
  r->top = std::clamp(r->top, 0, MaxTop(hwnd, r));
  Redraw(hwnd);
  UpdateBars(hwnd, r);
  return Count(r);
}

void Reset(HWND hwnd, ListRecord* r) {
  for (int i = 0; i < Count(r); ++i) SendDelete(hwnd, r, i);
  r->items.clear();
  ContentChanged(r);
  r->cur = -1;
  r->caret = r->anchor = r->top = 0;
  r->x_offset = 0;
  Redraw(hwnd);
  UpdateBars(hwnd, r);
}

bool IsSelected(HWND hwnd, const ListRecord* r, int i) {
  if (i < 0 || i >= Count(r)) return false;
  return Multiple(StyleOf(hwnd)) ? r->items[static_cast<size_t>(i)].selected : i == r->cur;
}

// Changes one item's selection; true when it changed.
bool Select(HWND hwnd, ListRecord* r, int i, bool on) {
  if (i < 0 || i >= Count(r)) return false;
  if (Multiple(StyleOf(hwnd))) {
    if (r->items[static_cast<size_t>(i)].selected == on) return false;
    r->items[static_cast<size_t>(i)].selected = on;
    DrawNow(hwnd, r, i, ODA_SELECT);
    return true;
  }
  const int target = on ? i : (r->cur == i ? -1 : r->cur);
  if (target == r->cur) return false;
  const int old = r->cur;
  r->cur = target;
  DrawNow(hwnd, r, old, ODA_SELECT);
  DrawNow(hwnd, r, target, ODA_SELECT);
  return true;
}

void SetCaret(HWND hwnd, ListRecord* r, int i) {
  if (Count(r) == 0) return;
  i = std::clamp(i, 0, Count(r) - 1);
  if (i == r->caret) return;
  const int old = r->caret;
  r->caret = i;
  if (r->focus) {
    DrawNow(hwnd, r, old, ODA_FOCUS);
    DrawNow(hwnd, r, i, ODA_FOCUS);
  }
}

// Selects exactly the range from..to (extended selection); true on change.
bool SelectOnly(HWND hwnd, ListRecord* r, int from, int to) {
  if (from > to) std::swap(from, to);
  bool changed = false;
  for (int k = 0; k < Count(r); ++k) changed |= Select(hwnd, r, k, k >= from && k <= to);
  return changed;
}

// The user moved to item i by key or mouse.
void UserMove(HWND hwnd, ListRecord* r, int i, bool shift, bool ctrl) {
  const DWORD style = StyleOf(hwnd);
  if (Count(r) == 0) return;
  i = std::clamp(i, 0, Count(r) - 1);
  bool changed = false;
  if (style & LBS_NOSEL) {
  } else if (style & LBS_EXTENDEDSEL) {
    if (shift) {
      changed = SelectOnly(hwnd, r, r->anchor, i);
    } else if (!ctrl) {
      changed = SelectOnly(hwnd, r, i, i);
      r->anchor = i;
    }
  } else if (!(style & LBS_MULTIPLESEL)) {
    changed = Select(hwnd, r, i, true);
  }
  SetCaret(hwnd, r, i);
  ShowItem(hwnd, r, i);
  if (changed) NotifyIf(hwnd, r, LBN_SELCHANGE);
}

void KeyDown(HWND hwnd, ListRecord* r, WPARAM vk) {
  const DWORD style = StyleOf(hwnd);
  int target = r->caret;
  if ((style & LBS_WANTKEYBOARDINPUT) && !r->combo) {
    const LRESULT answer =
        SendMessageW(GetParent(hwnd), WM_VKEYTOITEM,
                     MAKEWPARAM(static_cast<WORD>(vk), static_cast<WORD>(r->caret)),
                     reinterpret_cast<LPARAM>(hwnd));
    if (answer == -2) return;
    if (answer >= 0) {
      UserMove(hwnd, r, static_cast<int>(answer), false, false);
      return;
    }
  }
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const int page = std::max(1, WholeCount(hwnd, r) - 1);
  const bool columns = (style & LBS_MULTICOLUMN) != 0;
  switch (vk) {
    case VK_UP:
      target = r->caret - 1;
      break;
    case VK_DOWN:
      target = r->caret + 1;
      break;
    case VK_LEFT:
      target = columns ? r->caret - PerColumn(hwnd, r) : r->caret - 1;
      break;
    case VK_RIGHT:
      target = columns ? r->caret + PerColumn(hwnd, r) : r->caret + 1;
      break;
    case VK_PRIOR:
      target = r->caret - page;
      break;
    case VK_NEXT:
      target = r->caret + page;
      break;
    case VK_HOME:
      target = 0;
      break;
    case VK_END:
      target = Count(r) - 1;
      break;
    case VK_SPACE:
      if (style & LBS_MULTIPLESEL) {
        if (Select(hwnd, r, r->caret, !IsSelected(hwnd, r, r->caret)))
          NotifyIf(hwnd, r, LBN_SELCHANGE);
      } else if (style & LBS_EXTENDEDSEL) {
        bool changed;
        if (ctrl) {
          changed = Select(hwnd, r, r->caret, !IsSelected(hwnd, r, r->caret));
          r->anchor = r->caret;
        } else {
          changed = shift ? SelectOnly(hwnd, r, r->anchor, r->caret)
                          : SelectOnly(hwnd, r, r->caret, r->caret);
          if (!shift) r->anchor = r->caret;
        }
        if (changed) NotifyIf(hwnd, r, LBN_SELCHANGE);
      }
      return;
    default:
      return;
  }
  if (Count(r) == 0) return;
  UserMove(hwnd, r, target, shift, ctrl);
}

void Char(HWND hwnd, ListRecord* r, char16_t c) {
  const DWORD style = StyleOf(hwnd);
  if (c < u' ') return;
  if ((style & LBS_WANTKEYBOARDINPUT) && !HasStrings(style) && !r->combo) {
    const LRESULT answer =
        SendMessageW(GetParent(hwnd), WM_CHARTOITEM, MAKEWPARAM(c, static_cast<WORD>(r->caret)),
                     reinterpret_cast<LPARAM>(hwnd));
    if (answer >= 0) UserMove(hwnd, r, static_cast<int>(answer), false, false);
    return;
  }
  if (!HasStrings(style) || Count(r) == 0) return;
  const DWORD now = GetTickCount();
  if (now - r->typed_at > kTypeAheadMs) r->typed.clear();
  r->typed_at = now;
  r->typed += c;
  // A first letter searches after the focus item; a longer prefix from it.
  const int start = r->typed.size() == 1 ? r->caret + 1 : r->caret;
  for (int k = 0; k < Count(r); ++k) {
    const int i = (start + k) % Count(r);
    if (PrefixNoCase(r->items[static_cast<size_t>(i)].text, r->typed)) {
      UserMove(hwnd, r, i, false, false);
      return;
    }
  }
}

LRESULT Find(HWND hwnd, const ListRecord* r, WPARAM start_param, LPARAM lParam, bool exact) {
  const DWORD style = StyleOf(hwnd);
  const int n = Count(r);
  if (n == 0) return LB_ERR;
  int start = static_cast<int>(static_cast<INT_PTR>(start_param));
  if (start < -1 || start >= n) start = -1;
  for (int k = 1; k <= n; ++k) {
    const int i = (start + k) % n;
    const Item& item = r->items[static_cast<size_t>(i)];
    if (!HasStrings(style)) {
      if (item.data == static_cast<ULONG_PTR>(lParam)) return i;
      continue;
    }
    if (!lParam) return LB_ERR;
    const std::u16string s = reinterpret_cast<LPCWSTR>(lParam);
    if (exact ? CompareNoCase(item.text, s) == 0 : PrefixNoCase(item.text, s)) return i;
  }
  return LB_ERR;
}

void StartTracking(HWND hwnd, ListRecord* r, POINT p, WPARAM keys) {
  const DWORD style = StyleOf(hwnd);
  bool outside = false;
  const int i = ItemAt(hwnd, r, p, &outside);
  if (Count(r) == 0) return;
  r->tracking = true;
  SetCapture(hwnd);
  if (style & LBS_MULTIPLESEL) {
    if (!outside && Select(hwnd, r, i, !IsSelected(hwnd, r, i))) NotifyIf(hwnd, r, LBN_SELCHANGE);
    SetCaret(hwnd, r, i);
    r->drag_select = false;
    return;
  }
  if (style & LBS_EXTENDEDSEL) {
    const bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
    bool changed = false;
    if (ctrl && !shift) {
      changed = Select(hwnd, r, i, !IsSelected(hwnd, r, i));
      r->anchor = i;
      r->drag_select = false;
    } else {
      if (!shift) r->anchor = i;
      changed = SelectOnly(hwnd, r, r->anchor, i);
      r->drag_select = true;
    }
    SetCaret(hwnd, r, i);
    if (changed) NotifyIf(hwnd, r, LBN_SELCHANGE);
    return;
  }
  r->drag_select = true;
  if (!outside || !r->combo) UserMove(hwnd, r, i, false, false);
}

void TrackTo(HWND hwnd, ListRecord* r, POINT p) {
  const DWORD style = StyleOf(hwnd);
  const RECT c = Client(hwnd);
  bool outside = false;
  int i = ItemAt(hwnd, r, p, &outside);
  if (p.y < 0 || p.y >= c.bottom) {
    // Above or below: scroll one item per tick of the timer.
    SetTimer(hwnd, kScrollTimer, kScrollTimerMs, nullptr);
    return;
  }
  KillTimer(hwnd, kScrollTimer);
  if (!r->drag_select || (style & LBS_NOSEL)) return;
  if (style & LBS_EXTENDEDSEL) {
    const bool changed = SelectOnly(hwnd, r, r->anchor, i);
    SetCaret(hwnd, r, i);
    if (changed) NotifyIf(hwnd, r, LBN_SELCHANGE);
  } else {
    UserMove(hwnd, r, i, false, false);
  }
}

void AutoScrollStep(HWND hwnd, ListRecord* r) {
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(hwnd, &p);
  const RECT c = Client(hwnd);
  if (!r->tracking || (p.y >= 0 && p.y < c.bottom)) {
    KillTimer(hwnd, kScrollTimer);
    return;
  }
  const int target = p.y < 0 ? r->caret - 1 : r->caret + 1;
  if (target < 0 || target >= Count(r)) return;
  if (r->drag_select && (StyleOf(hwnd) & LBS_EXTENDEDSEL)) {
    const bool changed = SelectOnly(hwnd, r, r->anchor, target);
    SetCaret(hwnd, r, target);
    ShowItem(hwnd, r, target);
    if (changed) NotifyIf(hwnd, r, LBN_SELCHANGE);
  } else if (r->drag_select) {
    UserMove(hwnd, r, target, false, false);
  } else {
    SetCaret(hwnd, r, target);
    ShowItem(hwnd, r, target);
  }
}

void EndTracking(HWND hwnd, ListRecord* r) {
  if (!r->tracking) return;
  r->tracking = false;
  KillTimer(hwnd, kScrollTimer);
  if (GetCapture() == hwnd) ReleaseCapture();
}

LRESULT Scroll(HWND hwnd, ListRecord* r, UINT message, WPARAM wParam) {
  const DWORD style = StyleOf(hwnd);
  const int code = LOWORD(wParam);
  const int pos = static_cast<short>(HIWORD(wParam));
  if (message == WM_VSCROLL || (style & LBS_MULTICOLUMN)) {
    const int unit = (style & LBS_MULTICOLUMN) ? PerColumn(hwnd, r) : 1;
    const int page =
        (style & LBS_MULTICOLUMN) ? VisibleCount(hwnd, r) : std::max(1, WholeCount(hwnd, r) - 1);
    int top = r->top;
    if (!ScrollRequest(code, {unit, page, Count(r), pos * unit}, &top)) return 0;
    SetTop(hwnd, r, top);
    return 0;
  }
  const int room = static_cast<int>(Client(hwnd).right);
  int x = r->x_offset;
  switch (code) {
    case SB_LINELEFT:
      x -= 8;
      break;
    case SB_LINERIGHT:
      x += 8;
      break;
    case SB_PAGELEFT:
      x -= room;
      break;
    case SB_PAGERIGHT:
      x += room;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      x = pos;
      break;
    default:
      return 0;
  }
  x = std::clamp(x, 0, std::max(0, r->horizontal_extent - room));
  if (x != r->x_offset) {
    r->x_offset = x;
    Redraw(hwnd);
    UpdateBars(hwnd, r);
  }
  return 0;
}

}  // namespace list_detail

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace list_detail;
  auto* r = RecordOf<ListRecord>(hwnd);
  if (message == WM_NCCREATE) {
    r = new ListRecord;
    AttachRecord(hwnd, r);
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    if (cs->style & LBS_COMBOBOX) r->combo = static_cast<HWND>(cs->lpCreateParams);
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  if (!r) return DefWindowProcW(hwnd, message, wParam, lParam);
  LRESULT result = 0;
  if (HandleCommonMessage(hwnd, r, message, wParam, lParam, &result)) {
    if (message == WM_SETFONT && !OwnerDraw(StyleOf(hwnd))) {
      FontHeight(hwnd, r);
      UpdateBars(hwnd, r);
    }
    return result;
  }
  const DWORD style = StyleOf(hwnd);
  const bool multiple = Multiple(style);
  switch (message) {
    case WM_CREATE: {
      r->want_v = (style & WS_VSCROLL) != 0;
      r->want_h = (style & WS_HSCROLL) != 0;
      FontHeight(hwnd, r);
      if (style & LBS_OWNERDRAWFIXED) Measure(hwnd, r, -1);
      UpdateBars(hwnd, r);
      if (!(style & LBS_NOINTEGRALHEIGHT) && !(style & LBS_OWNERDRAWVARIABLE) && !r->combo) {
        // Whole items only: the height shrinks to a multiple of the item.
        RECT c = Client(hwnd), w{};
        GetWindowRect(hwnd, &w);
        const int extra = c.bottom % r->item_height;
        if (extra && c.bottom > r->item_height) {
          SetWindowPos(hwnd, nullptr, 0, 0, w.right - w.left, w.bottom - w.top - extra,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
      }
      return 0;
    }
    case WM_STYLECHANGED:
      // LBS_HASSTRINGS decides whether an item answers with its text or
      // its data.
      if (static_cast<int>(wParam) == GWL_STYLE) ContentChanged(r);
      break;
    case WM_NCDESTROY:
      Reset(hwnd, r);
      DestroyRecord(hwnd);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_SIZE:
      r->top = std::clamp(r->top, 0, MaxTop(hwnd, r));
      UpdateBars(hwnd, r);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_PAINT:
      Paint(hwnd, r);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      r->focus = true;
      DrawNow(hwnd, r, r->caret, ODA_FOCUS);
      if (!OwnerDraw(style) || Count(r) == 0) InvalidateRect(hwnd, nullptr, TRUE);
      dialog_detail::FollowFocus(hwnd);
      Notify(hwnd, r, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      r->focus = false;
      EndTracking(hwnd, r);
      DrawNow(hwnd, r, r->caret, ODA_FOCUS);
      InvalidateRect(hwnd, nullptr, TRUE);
      Notify(hwnd, r, LBN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_KEYDOWN:
      KeyDown(hwnd, r, wParam);
      return 0;
    case WM_CHAR:
      Char(hwnd, r, static_cast<char16_t>(wParam));
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd && !r->combo) SetFocus(hwnd);
      const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      StartTracking(hwnd, r, p, wParam);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      // The second press of a double click acts as a press, then tells.
      if (GetFocus() != hwnd && !r->combo) SetFocus(hwnd);
      const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      StartTracking(hwnd, r, p, wParam);
      bool outside = false;
      ItemAt(hwnd, r, p, &outside);
      if (!outside) NotifyIf(hwnd, r, LBN_DBLCLK);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (r->tracking && GetCapture() == hwnd) {
        TrackTo(hwnd, r,
                POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      }
      return 0;
    case WM_LBUTTONUP:
      EndTracking(hwnd, r);
      return 0;
    case WM_CAPTURECHANGED:
      r->tracking = false;
      KillTimer(hwnd, kScrollTimer);
      return 0;
    case WM_TIMER:
      if (wParam == kScrollTimer) {
        AutoScrollStep(hwnd, r);
        return 0;
      }
      break;
    case WM_VSCROLL:
    case WM_HSCROLL:
      return Scroll(hwnd, r, message, wParam);
    case WM_MOUSEWHEEL:
      SetTop(hwnd, r, r->top - 3 * static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA);
      return 0;
    case LB_ADDSTRING:
      return Insert(hwnd, r, -1, lParam, true);
    case LB_INSERTSTRING:
      return Insert(hwnd, r, static_cast<int>(static_cast<INT_PTR>(wParam)), lParam, false);
    case LB_DELETESTRING:
      return Delete(hwnd, r, static_cast<int>(static_cast<INT_PTR>(wParam)));
    case LB_RESETCONTENT:
      Reset(hwnd, r);
      return 0;
    case LB_GETCOUNT:
      return Count(r);
    case LB_GETTEXT: {
      const int i = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (i < 0 || i >= Count(r) || !lParam) return LB_ERR;
      const Item& item = r->items[static_cast<size_t>(i)];
      if (!HasStrings(style)) {
        std::memcpy(reinterpret_cast<void*>(lParam), &item.data, sizeof item.data);
        return sizeof item.data;
      }
      std::memcpy(reinterpret_cast<char16_t*>(lParam), item.text.c_str(),
                  (item.text.size() + 1) * sizeof(char16_t));
      return static_cast<LRESULT>(item.text.size());
    }
    case LB_GETTEXTLEN: {
      const int i = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (i < 0 || i >= Count(r)) return LB_ERR;
      return HasStrings(style) ? static_cast<LRESULT>(r->items[static_cast<size_t>(i)].text.size())
                               : static_cast<LRESULT>(sizeof(ULONG_PTR));
    }
    case LB_SETITEMDATA: {
      const int i = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (i < 0 || i >= Count(r)) return LB_ERR;
      r->items[static_cast<size_t>(i)].data = static_cast<ULONG_PTR>(lParam);
      ContentChanged(r);  // a list without strings gives its data as the text
      return TRUE;
    }
    case LB_GETITEMDATA: {
      const int i = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (i < 0 || i >= Count(r)) return LB_ERR;
      return static_cast<LRESULT>(r->items[static_cast<size_t>(i)].data);
    }
    case LB_SETCURSEL: {
      if (multiple) return LB_ERR;
      const int i = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (i < -1 || i >= Count(r)) return LB_ERR;
      if (i == -1) {
        Select(hwnd, r, r->cur, false);
        return LB_ERR;  // as Win32, even though nothing failed
      }
      Select(hwnd, r, i, true);
      SetCaret(hwnd, r, i);
      ShowItem(hwnd, r, i);
      return i;
    }
    case LB_GETCURSEL:
      if (multiple) return Count(r) ? r->caret : LB_ERR;
      return r->cur >= 0 ? r->cur : LB_ERR;
    case LB_SETSEL: {
      if (!multiple) return LB_ERR;
      const int i = static_cast<int>(lParam);
      if (i == -1) {
        for (int k = 0; k < Count(r); ++k) Select(hwnd, r, k, wParam != 0);
        return 0;
      }
      if (i < 0 || i >= Count(r)) return LB_ERR;
      Select(hwnd, r, i, wParam != 0);
      if (wParam) {
        SetCaret(hwnd, r, i);
        r->anchor = i;
      }
      return 0;
    }
    case LB_GETSEL: {
      const int i = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (i < 0 || i >= Count(r)) return LB_ERR;
      return IsSelected(hwnd, r, i) ? 1 : 0;
    }
    case LB_GETSELCOUNT: {
      if (!multiple) return LB_ERR;
      int n = 0;
      for (const Item& item : r->items) n += item.selected;
      return n;
    }
    case LB_GETSELITEMS: {
      if (!multiple) return LB_ERR;
      auto* out = reinterpret_cast<int*>(lParam);
      int n = 0;
      for (int k = 0; k < Count(r) && n < static_cast<int>(wParam); ++k) {
        if (r->items[static_cast<size_t>(k)].selected) {
          if (out) out[n] = k;
          ++n;
        }
      }
      return n;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
      if (!multiple) return LB_ERR;
      int first, last;
      bool on;
      if (message == LB_SELITEMRANGE) {
        first = LOWORD(lParam);
        last = HIWORD(lParam);
        on = wParam != 0;
      } else {
        first = static_cast<int>(static_cast<INT_PTR>(wParam));
        last = static_cast<int>(lParam);
        on = first <= last;
      }
      if (first > last) std::swap(first, last);
      for (int k = std::max(0, first); k <= std::min(last, Count(r) - 1); ++k)
        Select(hwnd, r, k, on);
      return 0;
    }
    case LB_SETANCHORINDEX: {
      const int i = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (i < 0 || i >= Count(r)) return LB_ERR;
      r->anchor = i;
      return 0;
    }
    case LB_GETANCHORINDEX:
      return r->anchor;
    case LB_SETCARETINDEX: {
      const int i = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (i < 0 || i >= Count(r)) return LB_ERR;
      SetCaret(hwnd, r, i);
      if (!lParam) ShowItem(hwnd, r, i);
      return 0;
    }
    case LB_GETCARETINDEX:
      return r->caret;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      return Find(hwnd, r, wParam, lParam, message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
      const LRESULT i = Find(hwnd, r, wParam, lParam, false);
      if (i == LB_ERR) return LB_ERR;
      if (multiple) {
        SetCaret(hwnd, r, static_cast<int>(i));
      } else {
        Select(hwnd, r, static_cast<int>(i), true);
        SetCaret(hwnd, r, static_cast<int>(i));
      }
      ShowItem(hwnd, r, static_cast<int>(i));
      return i;
    }
    case LB_SETTOPINDEX: {
      const int i = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (i < 0 || (i >= Count(r) && Count(r) > 0)) return LB_ERR;
      SetTop(hwnd, r, i);
      return 0;
    }
    case LB_GETTOPINDEX:
      return r->top;
    case LB_SETITEMHEIGHT: {
      const int h = LOWORD(lParam);
      if (h <= 0 || h > 255) return LB_ERR;
      const int i = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (style & LBS_OWNERDRAWVARIABLE) {
        if (i < 0 || i >= Count(r)) return LB_ERR;
        r->items[static_cast<size_t>(i)].height = h;
      } else {
        r->item_height = h;
      }
      UpdateBars(hwnd, r);
      Redraw(hwnd);
      return 0;
    }
    case LB_GETITEMHEIGHT: {
      const int i = static_cast<int>(static_cast<INT_PTR>(wParam));
      if ((style & LBS_OWNERDRAWVARIABLE) && (i < 0 || i >= Count(r))) return LB_ERR;
      return ItemHeight(r, style, i);
    }
    case LB_GETITEMRECT: {
      const int i = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (i < 0 || (i >= Count(r) && !(i == 0 && Count(r) == 0)) || !lParam) return LB_ERR;
      *reinterpret_cast<RECT*>(lParam) = ItemRect(hwnd, r, i);
      return 1;
    }
    case LB_ITEMFROMPOINT: {
      bool outside = false;
      const int i = ItemAt(
          hwnd, r, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))},
          &outside);
      return MAKELONG(static_cast<WORD>(i), outside ? 1 : 0);
    }
    case LB_SETHORIZONTALEXTENT:
      r->horizontal_extent = static_cast<int>(wParam);
      r->x_offset = std::clamp(
          r->x_offset, 0, std::max(0, r->horizontal_extent - static_cast<int>(Client(hwnd).right)));
      UpdateBars(hwnd, r);
      Redraw(hwnd);
      return 0;
    case LB_GETHORIZONTALEXTENT:
      return r->horizontal_extent;
    case LB_SETCOLUMNWIDTH:
      r->column_width = static_cast<int>(wParam);
      UpdateBars(hwnd, r);
      Redraw(hwnd);
      return 0;
    case LB_SETTABSTOPS: {
      r->tabs.clear();
      const auto* stops = reinterpret_cast<const int*>(lParam);
      for (WPARAM k = 0; stops && k < wParam; ++k) r->tabs.push_back(stops[k]);
      if (wParam == 1 && stops) {
        // One value: stops every that many dialog units.
        for (int k = 2; k <= 32; ++k) r->tabs.push_back(stops[0] * k);
      }
      Redraw(hwnd);
      return TRUE;
    }
    case LB_INITSTORAGE:
      r->items.reserve(r->items.size() + static_cast<size_t>(wParam));
      return static_cast<LRESULT>(r->items.capacity());
    case LB_GETLISTBOXINFO:
      return (style & LBS_MULTICOLUMN) ? PerColumn(hwnd, r) : 0;
    case LB_SETLOCALE:
    case LB_GETLOCALE:
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace controls_detail

uint64_t ListContentStamp(HWND box) {
  using namespace controls_detail;
  if (!box || !IsWindow(box) || GetWindowThreadProcessId(box, nullptr) != GetCurrentThreadId())
    return 0;
  // Only a window whose class runs the list's own procedure keeps a list
  // record; a class that merely bears the name may keep anything there.
  const auto proc = reinterpret_cast<WNDPROC>(GetClassLongPtrW(box, GCLP_WNDPROC));
  HWND list = box;
  if (proc == ComboBoxProc) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (!GetComboBoxInfo(box, &info) || !info.hwndList) return 0;
    list = info.hwndList;
    const auto list_proc = reinterpret_cast<WNDPROC>(GetClassLongPtrW(list, GCLP_WNDPROC));
    if (list_proc != ComboListProc && list_proc != ListBoxProc) return 0;
  } else if (proc != ListBoxProc && proc != ComboListProc) {
    return 0;
  }
  const auto* r = RecordOf<list_detail::ListRecord>(list);
  return r ? r->stamp : 0;
}

}  // namespace plat
