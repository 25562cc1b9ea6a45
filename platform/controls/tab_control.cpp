// The tab control: a row (or rows) of tabs above a raised page frame; the
// selected tab is drawn 2 pixels taller than the others and merges with the
// frame. Presses and keys change the selection after asking the parent
// (TCN_SELCHANGING); TCM_SETCURSEL changes it without asking.
//
// Layout (pinned by the tests): tabs start 2 pixels from the left and top;
// a tab is as wide as its text (and image) plus the horizontal padding on
// both sides, at least the minimum width (kDefaultMinWidth unless
// TCM_SETMINTABWIDTH gave one); rows are as tall as the font (or the
// images) plus the vertical padding on both sides and one pixel. The page
// frame starts below the last row; the display area is the frame inset by
// 4 pixels on every side. With TCS_MULTILINE, tabs wrap into rows that are
// stretched to the full width, and the selected tab's row is moved next to
// the page.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/image_list.h"
#include "platform/controls/internal/common_control.h"
#include "platform/controls/internal/control_common.h"
#include "platform/win/win_paint.h"

namespace plat {
namespace controls_detail {
namespace tab_detail {

constexpr int kStartX = 2;
constexpr int kStartY = 2;
constexpr int kFrameInset = 4;
constexpr int kDefaultMinWidth = 42;
constexpr int kSelectedGrow = 2;
constexpr int kArrowsWidth = 32;
constexpr int kArrowsHeight = 16;

struct Tab {
  std::u16string text;
  int image = -1;
  LPARAM param = 0;
  DWORD state = 0;
};

struct TabRecord : ControlRecord {
  std::vector<Tab> tabs;
  int sel = -1;
  int focus = -1;
  HIMAGELIST images = nullptr;
  HWND tooltips = nullptr;
  bool own_tooltips = false;     // made for TCS_TOOLTIPS, destroyed with the control
  int tools = 0;                 // tools added to the tooltip, one per tab
  int item_cx = 0, item_cy = 0;  // TCM_SETITEMSIZE; 0 = from the contents
  int pad_x = 6, pad_y = 3;
  int min_width = -1;     // -1: kDefaultMinWidth
  int first = 0;          // single line: the first tab shown
  HWND arrows = nullptr;  // single line: the scroll arrows, an up-down child
  bool redraw = true;     // WM_SETREDRAW
};

TabRecord* Rec(HWND hwnd) { return RecordOf<TabRecord>(hwnd); }
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
bool Valid(const TabRecord* r, WPARAM index) { return index < r->tabs.size(); }

// The font the parent gave, DEFAULT_GUI_FONT before any (a dialog gives
// its own font at creation).
HGDIOBJ SelectTabFont(HDC dc, const TabRecord* r) {
  return SelectObject(dc,
                      r->font ? static_cast<HGDIOBJ>(r->font) : GetStockObject(DEFAULT_GUI_FONT));
}

struct Layout {
  std::vector<RECT> rects;  // unselected geometry, client coordinates
  int rows = 0;
  int row_height = 0;
  int frame_top = 0;      // the page frame's top edge
  bool overflow = false;  // single line: the tabs need the scroll arrows
  int max_first = 0;      // the last first-visible tab that still fills the row
};

int ImageWidth(const TabRecord* r, int* height = nullptr) {
  int cx = 0, cy = 0;
  if (r->images) ImageList_GetIconSize(r->images, &cx, &cy);
  if (height) *height = cy;
  return cx;
}

Layout Measure(HWND hwnd, const TabRecord* r) {
  Layout out;
  const DWORD style = StyleOf(hwnd);
  RECT client;
  GetClientRect(hwnd, &client);
  HDC dc = GetDC(hwnd);
  HGDIOBJ old_font = SelectTabFont(dc, r);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  int image_h = 0;
  const int image_w = ImageWidth(r, &image_h);
  out.row_height =
      r->item_cy > 0 ? r->item_cy : std::max<int>(tm.tmHeight, image_h) + 2 * r->pad_y + 1;
  const int min_width = r->min_width >= 0 ? r->min_width : kDefaultMinWidth;
  std::vector<int> widths;
  for (const Tab& tab : r->tabs) {
    SIZE size{};
    GetTextExtentPoint32W(dc, tab.text.c_str(), static_cast<int>(tab.text.size()), &size);
    int w = size.cx + 2 * r->pad_x;
    if (r->images && tab.image >= 0) w += image_w + r->pad_x;
    widths.push_back(std::max(w, min_width));
  }
  SelectObject(dc, old_font);
  ReleaseDC(hwnd, dc);
  if (style & TCS_FIXEDWIDTH) {
    const int widest = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
    std::fill(widths.begin(), widths.end(), r->item_cx > 0 ? r->item_cx : widest);
  }

  // Rows: every tab in one row, or wrapped at the client's width.
  const int avail = std::max(1, static_cast<int>(client.right) - 2 * kStartX);
  std::vector<int> row_of(widths.size(), 0);
  std::vector<int> row_start{0};
  int x = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    if ((style & TCS_MULTILINE) && x > 0 && x + widths[i] > avail) {
      row_start.push_back(static_cast<int>(i));
      x = 0;
    }
    row_of[i] = static_cast<int>(row_start.size()) - 1;
    x += widths[i];
  }
  out.rows = widths.empty() ? 1 : static_cast<int>(row_start.size());
  row_start.push_back(static_cast<int>(widths.size()));

  // The selected tab's row goes next to the page; the others turn with it.
  const int sel_row = Valid(r, static_cast<WPARAM>(r->sel)) ? row_of[r->sel] : out.rows - 1;
  out.rects.resize(widths.size());
  for (int row = 0; row + 1 < static_cast<int>(row_start.size()); ++row) {
    const int first = row_start[row], end = row_start[row + 1];
    int used = 0;
    for (int i = first; i < end; ++i) used += widths[i];
    const int extra = (out.rows > 1 && !(style & TCS_RAGGEDRIGHT)) ? avail - used : 0;
    const int visual = (row + out.rows - 1 - sel_row) % out.rows;
    const int top = kStartY + visual * out.row_height;
    int left = kStartX;
    if (out.rows == 1)
      for (int i = 0; i < std::min(r->first, end); ++i) left -= widths[i];
    for (int i = first; i < end; ++i) {
      // The stretch is shared out evenly, the remainder to the first tabs.
      const int share = extra > 0 ? extra / (end - first) + (i - first < extra % (end - first)) : 0;
      const int w = widths[i] + share;
      out.rects[i] = {left, top, left + w, top + out.row_height};
      left += w;
    }
  }
  out.frame_top = kStartY + out.rows * out.row_height;
  if (out.rows == 1) {
    int total = 0;
    for (int w : widths) total += w;
    out.overflow = total > avail;
    // The arrows take the row's right end; scrolling stops once the last
    // tab shows beside them.
    int tail = 0;
    out.max_first = static_cast<int>(widths.size());
    while (out.max_first > 0 && tail + widths[out.max_first - 1] <= avail - kArrowsWidth)
      tail += widths[--out.max_first];
    if (out.max_first == static_cast<int>(widths.size()) && out.max_first > 0) --out.max_first;
  }
  return out;
}

// Shows the scroll arrows while single-line tabs overflow, hides them
// otherwise, and keeps their range and the first tab in step.
void UpdateArrows(HWND hwnd, TabRecord* r) {
  const Layout l = Measure(hwnd, r);
  const bool needed = l.overflow && !(StyleOf(hwnd) & TCS_MULTILINE);
  if (!needed) {
    if (r->arrows && IsWindow(r->arrows)) ShowWindow(r->arrows, SW_HIDE);
    if (r->first != 0) {
      r->first = 0;
      InvalidateRect(hwnd, nullptr, TRUE);
    }
    return;
  }
  r->first = std::clamp(r->first, 0, l.max_first);
  RECT client;
  GetClientRect(hwnd, &client);
  const int height = std::min(l.row_height, kArrowsHeight);
  const int top = kStartY + l.row_height - height;
  if (!r->arrows || !IsWindow(r->arrows)) {
    r->arrows = CreateWindowExW(
        0, u"msctls_updown32", u"", WS_CHILD | UDS_HORZ, client.right - kArrowsWidth, top,
        kArrowsWidth, height, hwnd, reinterpret_cast<HMENU>(static_cast<intptr_t>(1)),
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd, GWLP_HINSTANCE)), nullptr);
  }
  if (!r->arrows) return;
  SetWindowPos(r->arrows, nullptr, client.right - kArrowsWidth, top, kArrowsWidth, height,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  SendMessageW(r->arrows, UDM_SETRANGE32, 0, l.max_first);
  SendMessageW(r->arrows, UDM_SETPOS32, 0, r->first);
}

// Keyboard moves keep the selected tab in view.
void ScrollIntoView(HWND hwnd, TabRecord* r, int index) {
  if (!r->arrows || !IsWindowVisible(r->arrows)) return;
  RECT client;
  GetClientRect(hwnd, &client);
  if (index < r->first) r->first = index;
  for (int guard = 0; guard < static_cast<int>(r->tabs.size()); ++guard) {
    const Layout l = Measure(hwnd, r);
    if (r->first >= l.max_first || l.rects[index].right <= client.right - kArrowsWidth) break;
    ++r->first;
  }
  UpdateArrows(hwnd, r);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// The part of a tab inside its edges, where the image and text go.
RECT Content(const RECT& tab) { return {tab.left + 2, tab.top + 2, tab.right - 2, tab.bottom}; }

RECT IconRect(const TabRecord* r, const Tab& tab, const RECT& rc) {
  int h = 0;
  const int w = ImageWidth(r, &h);
  if (!r->images || tab.image < 0) return {};
  const int top = rc.top + (rc.bottom - rc.top - h) / 2;
  return {rc.left + r->pad_x, top, rc.left + r->pad_x + w, top + h};
}

int HitTest(HWND hwnd, const TabRecord* r, POINT pt, UINT* flags) {
  const Layout l = Measure(hwnd, r);
  for (size_t i = 0; i < l.rects.size(); ++i) {
    if (l.rows == 1 && static_cast<int>(i) < r->first) continue;
    if (!PtInRect(&l.rects[i], pt)) continue;
    const RECT icon = IconRect(r, r->tabs[i], l.rects[i]);
    if (flags) *flags = PtInRect(&icon, pt) ? TCHT_ONITEMICON : TCHT_ONITEMLABEL;
    return static_cast<int>(i);
  }
  if (flags) *flags = TCHT_NOWHERE;
  return -1;
}

// One tool per tab over its rectangle; the text comes from the parent
// through TTN_GETDISPINFOW with the tab's index as idFrom.
void SyncTools(HWND hwnd, TabRecord* r) {
  if (!r->tooltips || !IsWindow(r->tooltips)) return;
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.hwnd = hwnd;
  for (int i = 0; i < r->tools; ++i) {
    ti.uId = static_cast<UINT_PTR>(i);
    SendMessageW(r->tooltips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  }
  const Layout l = Measure(hwnd, r);
  r->tools = static_cast<int>(l.rects.size());
  for (int i = 0; i < r->tools; ++i) {
    ti.uFlags = 0;
    ti.uId = static_cast<UINT_PTR>(i);
    ti.rect = l.rects[i];
    ti.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(r->tooltips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  }
}

void Redraw(HWND hwnd) {
  if (TabRecord* r = Rec(hwnd)) {
    if (!r->redraw) return;
    UpdateArrows(hwnd, r);
    SyncTools(hwnd, r);
  }
  InvalidateRect(hwnd, nullptr, TRUE);
}

void MakeTooltips(HWND hwnd, TabRecord* r) {
  r->tooltips = CreateWindowExW(
      WS_EX_TOOLWINDOW | WS_EX_TOPMOST, u"tooltips_class32", u"", WS_POPUP, 0, 0, 0, 0, hwnd,
      nullptr, reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd, GWLP_HINSTANCE)), nullptr);
  if (!r->tooltips) return;
  r->own_tooltips = true;
  NMTOOLTIPSCREATED created{};
  created.hwndToolTips = r->tooltips;
  SendNotify(hwnd, NM_TOOLTIPSCREATED, &created.hdr);
}

// A user's change of the selection: the parent may forbid it.
void ChangeSelection(HWND hwnd, TabRecord* r, int index) {
  if (!Valid(r, static_cast<WPARAM>(index)) || index == r->sel) return;
  if (SendSimpleNotify(hwnd, TCN_SELCHANGING)) return;
  if (!IsWindow(hwnd) || !Valid(r, static_cast<WPARAM>(index))) return;
  r->sel = r->focus = index;
  Redraw(hwnd);
  SendSimpleNotify(hwnd, TCN_SELCHANGE);
}

void StoreItem(Tab* tab, const TCITEMW* item) {
  if ((item->mask & TCIF_TEXT) && item->pszText != LPSTR_TEXTCALLBACKW)
    tab->text = item->pszText ? std::u16string(item->pszText) : std::u16string();
  if (item->mask & TCIF_IMAGE) tab->image = item->iImage;
  if (item->mask & TCIF_PARAM) tab->param = item->lParam;
  if (item->mask & TCIF_STATE)
    tab->state = (tab->state & ~item->dwStateMask) | (item->dwState & item->dwStateMask);
}

BOOL ReadItem(const TabRecord* r, WPARAM index, TCITEMW* item) {
  if (!item || !Valid(r, index)) return FALSE;
  const Tab& tab = r->tabs[index];
  if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
    const size_t n = std::min(tab.text.size(), static_cast<size_t>(item->cchTextMax - 1));
    std::copy_n(tab.text.begin(), n, item->pszText);
    item->pszText[n] = u'\0';
  }
  if (item->mask & TCIF_IMAGE) item->iImage = tab.image;
  if (item->mask & TCIF_PARAM) item->lParam = tab.param;
  if (item->mask & TCIF_STATE) item->dwState = tab.state & item->dwStateMask;
  return TRUE;
}

void DrawTab(HWND hwnd, HDC dc, const TabRecord* r, int index, RECT rc, bool selected,
             bool focused) {
  const Tab& tab = r->tabs[index];
  if (selected) {
    rc.left -= kSelectedGrow;
    rc.right += kSelectedGrow;
    rc.top -= kSelectedGrow;
    rc.bottom += 1;  // over the frame's top edge, so the tab opens into the page
  }
  FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
  RECT edge = rc;
  DrawEdge(dc, &edge, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT | BF_SOFT);
  const RECT content = Content(rc);
  if (StyleOf(hwnd) & TCS_OWNERDRAWFIXED) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_TAB;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    dis.itemID = static_cast<UINT>(index);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = selected ? ODS_SELECTED : 0;
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    dis.rcItem = content;
    dis.itemData = static_cast<ULONG_PTR>(tab.param);
    if (HWND parent = GetParent(hwnd))
      SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  RECT text_rc = content;
  const RECT icon = IconRect(r, tab, rc);
  if (!IsRectEmpty(&icon)) {
    ImageList_Draw(r->images, tab.image, dc, icon.left, icon.top, ILD_TRANSPARENT);
    text_rc.left = icon.right;
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  DrawTextW(dc, tab.text.c_str(), static_cast<int>(tab.text.size()), &text_rc,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (focused && !(r->ui_state & UISF_HIDEFOCUS)) {
    RECT ring{content.left + 1, content.top + 1, content.right - 1, content.bottom - 2};
    DrawFocusRect(dc, &ring);
  }
}

void Paint(HWND hwnd, TabRecord* r, UINT message, WPARAM wParam) {
  ControlPaint paint(hwnd, message, wParam);
  HDC dc = paint.dc();
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  const Layout l = Measure(hwnd, r);
  RECT frame{client.left, l.frame_top, client.right, client.bottom};
  DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT | BF_SOFT);
  HGDIOBJ old_font = SelectTabFont(dc, r);
  const bool has_focus = GetFocus() == hwnd;
  for (size_t i = 0; i < l.rects.size(); ++i) {
    if (static_cast<int>(i) == r->sel || (l.rows == 1 && static_cast<int>(i) < r->first)) continue;
    DrawTab(hwnd, dc, r, static_cast<int>(i), l.rects[i], false,
            has_focus && static_cast<int>(i) == r->focus);
  }
  // The selected tab last: it overlaps its neighbours and the frame.
  if (Valid(r, static_cast<WPARAM>(r->sel)) && (l.rows > 1 || r->sel >= r->first))
    DrawTab(hwnd, dc, r, r->sel, l.rects[r->sel], true, has_focus && r->sel == r->focus);
  SelectObject(dc, old_font);
}

}  // namespace tab_detail

LRESULT TabControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace tab_detail;
  TabRecord* r = Rec(hwnd);
  LRESULT handled = 0;
  if (HandleCommonMessage(hwnd, r, message, wParam, lParam, &handled)) return handled;
  switch (message) {
    case WM_NCCREATE:
      AttachRecord(hwnd, new TabRecord);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
      DestroyRecord(hwnd);
      return 0;
  }
  if (!r) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (r->tooltips && IsWindow(r->tooltips) &&
      (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
       message == WM_RBUTTONDOWN || message == WM_RBUTTONUP)) {
    MSG msg{hwnd, message, wParam, lParam, 0, {}};
    SendMessageW(r->tooltips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  }
  switch (message) {
    case WM_CREATE:
      QueryNotifyFormat(hwnd);
      if (StyleOf(hwnd) & TCS_TOOLTIPS) MakeTooltips(hwnd, r);
      return 0;
    case WM_DESTROY:
      if (r->own_tooltips && r->tooltips && IsWindow(r->tooltips)) DestroyWindow(r->tooltips);
      r->tooltips = nullptr;
      return 0;
    case WM_NOTIFY:
      // The tooltip asks its tool's window, this control; the parent answers.
      if (lParam && reinterpret_cast<const NMHDR*>(lParam)->hwndFrom == r->tooltips) {
        HWND parent = GetParent(hwnd);
        return parent ? SendMessageW(parent, WM_NOTIFY, wParam, lParam) : 0;
      }
      break;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      Paint(hwnd, r, message, wParam);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE:
    case WM_SIZE:
      Redraw(hwnd);
      return 0;
    case WM_SETREDRAW:
      r->redraw = wParam != 0;
      Redraw(hwnd);
      return 0;
    case WM_HSCROLL:
      // The scroll arrows moved the row.
      if (reinterpret_cast<HWND>(lParam) != r->arrows || LOWORD(wParam) != SB_THUMBPOSITION) break;
      r->first = static_cast<short>(HIWORD(wParam));
      Redraw(hwnd);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const DWORD style = StyleOf(hwnd);
      if ((style & TCS_FOCUSONBUTTONDOWN) && !(style & TCS_FOCUSNEVER) && GetFocus() != hwnd)
        SetFocus(hwnd);
      const int index = HitTest(hwnd, r, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, nullptr);
      if (index >= 0) ChangeSelection(hwnd, r, index);
      return 0;
    }
    case WM_LBUTTONUP:
      SendSimpleNotify(hwnd, NM_CLICK);
      return 0;
    case WM_RBUTTONUP:
      SendSimpleNotify(hwnd, NM_RCLICK);
      return 0;
    case WM_KEYDOWN: {
      NMTCKEYDOWN key{};
      key.wVKey = static_cast<WORD>(wParam);
      key.flags = static_cast<UINT>(lParam);
      SendNotify(hwnd, TCN_KEYDOWN, &key.hdr);
      if (!IsWindow(hwnd) || r->tabs.empty()) return 0;
      const int last = static_cast<int>(r->tabs.size()) - 1;
      const int at = r->focus >= 0 ? r->focus : r->sel;
      int target = -1;
      switch (wParam) {
        case VK_LEFT:
          target = std::max(at - 1, 0);
          break;
        case VK_RIGHT:
          target = std::min(at + 1, last);
          break;
        case VK_HOME:
          target = 0;
          break;
        case VK_END:
          target = last;
          break;
      }
      if (target < 0) break;
      ChangeSelection(hwnd, r, target);
      if (IsWindow(hwnd)) ScrollIntoView(hwnd, r, r->sel >= 0 ? r->sel : target);
      return 0;
    }
    case TCM_INSERTITEMW: {
      const auto* item = reinterpret_cast<const TCITEMW*>(lParam);
      const int at = static_cast<int>(wParam);
      if (!item || at < 0) return -1;
      const size_t index = std::min(static_cast<size_t>(at), r->tabs.size());
      Tab tab;
      StoreItem(&tab, item);
      r->tabs.insert(r->tabs.begin() + static_cast<std::ptrdiff_t>(index), std::move(tab));
      // The first tab becomes the selected one; later ones keep the
      // selection on the same tab.
      if (r->tabs.size() == 1) {
        r->sel = r->focus = 0;
      } else {
        if (r->sel >= static_cast<int>(index)) ++r->sel;
        if (r->focus >= static_cast<int>(index)) ++r->focus;
      }
      Redraw(hwnd);
      return static_cast<LRESULT>(index);
    }
    case TCM_DELETEITEM: {
      if (!Valid(r, wParam)) return FALSE;
      const int index = static_cast<int>(wParam);
      r->tabs.erase(r->tabs.begin() + index);
      for (int* slot : {&r->sel, &r->focus}) {
        if (*slot == index)
          *slot = -1;
        else if (*slot > index)
          --*slot;
      }
      Redraw(hwnd);
      return TRUE;
    }
    case TCM_DELETEALLITEMS:
      r->tabs.clear();
      r->sel = r->focus = -1;
      Redraw(hwnd);
      return TRUE;
    case TCM_GETITEMW:
      return ReadItem(r, wParam, reinterpret_cast<TCITEMW*>(lParam));
    case TCM_SETITEMW: {
      const auto* item = reinterpret_cast<const TCITEMW*>(lParam);
      if (!item || !Valid(r, wParam)) return FALSE;
      StoreItem(&r->tabs[wParam], item);
      Redraw(hwnd);
      return TRUE;
    }
    case TCM_GETITEMCOUNT:
      return static_cast<LRESULT>(r->tabs.size());
    case TCM_GETITEMRECT: {
      auto* rc = reinterpret_cast<RECT*>(lParam);
      if (!rc || !Valid(r, wParam)) return FALSE;
      *rc = Measure(hwnd, r).rects[wParam];
      return TRUE;
    }
    case TCM_GETCURSEL:
      return r->sel;
    case TCM_SETCURSEL: {
      if (!Valid(r, wParam)) return -1;
      const int old = r->sel;
      r->sel = r->focus = static_cast<int>(wParam);
      Redraw(hwnd);
      return old;
    }
    case TCM_GETCURFOCUS:
      return r->focus;
    case TCM_SETCURFOCUS:
      if (!Valid(r, wParam)) return 0;
      if (StyleOf(hwnd) & TCS_BUTTONS) {
        r->focus = static_cast<int>(wParam);
        Redraw(hwnd);
      } else {
        ChangeSelection(hwnd, r, static_cast<int>(wParam));
      }
      return 0;
    case TCM_ADJUSTRECT: {
      auto* rc = reinterpret_cast<RECT*>(lParam);
      if (!rc) return 0;
      const int top = Measure(hwnd, r).frame_top + kFrameInset;
      const int sign = wParam ? -1 : 1;
      // Coordinates at the ends of the range wrap rather than overflow.
      const auto move = [](LONG& v, int by) {
        v = static_cast<LONG>(static_cast<uint32_t>(v) + static_cast<uint32_t>(by));
      };
      move(rc->left, sign * kFrameInset);
      move(rc->top, sign * top);
      move(rc->right, -sign * kFrameInset);
      move(rc->bottom, -sign * kFrameInset);
      return 0;
    }
    case TCM_SETITEMSIZE: {
      const Layout l = Measure(hwnd, r);
      const int old_cx = r->item_cx > 0    ? r->item_cx
                         : l.rects.empty() ? 0
                                           : static_cast<int>(l.rects[0].right - l.rects[0].left);
      const int old_cy = l.row_height;
      r->item_cx = static_cast<short>(LOWORD(lParam));
      r->item_cy = static_cast<short>(HIWORD(lParam));
      Redraw(hwnd);
      return static_cast<LRESULT>(
          static_cast<DWORD>(MAKELONG(static_cast<WORD>(old_cx), static_cast<WORD>(old_cy))));
    }
    case TCM_SETPADDING:
      r->pad_x = std::max(0, static_cast<int>(static_cast<short>(LOWORD(lParam))));
      r->pad_y = std::max(0, static_cast<int>(static_cast<short>(HIWORD(lParam))));
      Redraw(hwnd);
      return 0;
    case TCM_SETMINTABWIDTH: {
      const int old = r->min_width >= 0 ? r->min_width : kDefaultMinWidth;
      // Widths stay far from overflowing when the row is summed.
      r->min_width = std::clamp(static_cast<int>(lParam), -1, 0x7FFF);
      Redraw(hwnd);
      return old;
    }
    case TCM_GETROWCOUNT:
      return Measure(hwnd, r).rows;
    case TCM_HITTEST: {
      auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
      if (!info) return -1;
      return HitTest(hwnd, r, info->pt, &info->flags);
    }
    case TCM_SETIMAGELIST: {
      HIMAGELIST old = r->images;
      r->images = reinterpret_cast<HIMAGELIST>(lParam);
      Redraw(hwnd);
      return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(r->images);
    case TCM_GETTOOLTIPS:
      return reinterpret_cast<LRESULT>(r->tooltips);
    case TCM_SETTOOLTIPS:
      // A tooltip handed in belongs to the caller; ours goes.
      if (r->own_tooltips && r->tooltips && r->tooltips != reinterpret_cast<HWND>(wParam) &&
          IsWindow(r->tooltips))
        DestroyWindow(r->tooltips);
      r->own_tooltips = false;
      r->tooltips = reinterpret_cast<HWND>(wParam);
      r->tools = 0;
      SyncTools(hwnd, r);
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace controls_detail
}  // namespace plat
