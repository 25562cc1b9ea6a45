// The "ComboBox" class: a selection field (a child "Edit" of id 1001 for
// the simple and drop-down kinds, drawn by the box for a drop-list) over a
// "ComboLBox" list, a child for CBS_SIMPLE and otherwise a topmost popup
// that drops below the box (above it when the work area has no room) and
// holds the pointer while it is open.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/internal/control_common.h"
#include "platform/controls/internal/dialog_internal.h"
#include "platform/win/win_paint.h"

namespace plat {
namespace controls_detail {
namespace combo_detail {

constexpr int kEditId = 1001;
constexpr int kListId = 1000;

struct ComboRecord : ControlRecord {
  HWND edit = nullptr;
  HWND list = nullptr;
  bool dropped = false;
  bool focus = false;
  bool extended_ui = false;
  bool button_down = false;
  bool ignore_first_up = false;  // the release of the press that dropped the list
  int field_height = 20;
  int drop_height = 100;
  int dropped_width = 0;
  int selection_before_drop = -1;
  WNDPROC edit_proc = nullptr;
  DWORD list_bars = 0;  // WS_VSCROLL | WS_HSCROLL given for the list
};

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
UINT Kind(DWORD style) { return style & 3; }
bool IsDropList(HWND hwnd) { return Kind(StyleOf(hwnd)) == CBS_DROPDOWNLIST; }
bool IsSimple(HWND hwnd) { return Kind(StyleOf(hwnd)) == CBS_SIMPLE; }
bool OwnerDraw(DWORD style) { return (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }

void Notify(HWND hwnd, UINT code) { NotifyParent(hwnd, code); }

ComboRecord* RecordOfCombo(HWND combo) { return RecordOf<ComboRecord>(combo); }

int ButtonWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

RECT ButtonRect(HWND hwnd, const ComboRecord* r) {
  if (IsSimple(hwnd)) return RECT{0, 0, 0, 0};
  RECT c{};
  GetClientRect(hwnd, &c);
  return RECT{c.right - ButtonWidth(), 0, c.right, r->field_height};
}

RECT FieldRect(HWND hwnd, const ComboRecord* r) {
  RECT c{};
  GetClientRect(hwnd, &c);
  const RECT b = ButtonRect(hwnd, r);
  return RECT{0, 0, IsSimple(hwnd) ? c.right : b.left, r->field_height};
}

int CurSel(const ComboRecord* r) {
  return static_cast<int>(SendMessageW(r->list, LB_GETCURSEL, 0, 0));
}

std::u16string ItemText(const ComboRecord* r, int i) {
  const LRESULT n = SendMessageW(r->list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
  if (n == LB_ERR || n < 0) return u"";
  std::u16string s(static_cast<size_t>(n) + 1, u'\0');
  SendMessageW(r->list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
  s.resize(static_cast<size_t>(n));
  return s;
}

bool HasStrings(HWND hwnd) {
  const DWORD style = StyleOf(hwnd);
  return !OwnerDraw(style) || (style & CBS_HASSTRINGS);
}

// The field shows the list's selection: the edit's text (selected whole)
// or, for a drop-list, the box's own drawing.
void UpdateField(HWND hwnd, ComboRecord* r) {
  if (r->edit) {
    const int i = CurSel(r);
    const std::u16string text = i >= 0 && HasStrings(hwnd) ? ItemText(r, i) : u"";
    // The edit's own notifications of this change are not the user's.
    SetWindowLongPtrW(r->edit, GWLP_USERDATA, 1);
    SetWindowTextW(r->edit, text.c_str());
    SetWindowLongPtrW(r->edit, GWLP_USERDATA, 0);
    if (r->focus) SendMessageW(r->edit, EM_SETSEL, 0, -1);
  }
  RECT f = FieldRect(hwnd, r);
  InvalidateRect(hwnd, &f, TRUE);
}

void PlaceList(HWND hwnd, ComboRecord* r) {
  RECT box{};
  GetWindowRect(hwnd, &box);
  const int count = static_cast<int>(SendMessageW(r->list, LB_GETCOUNT, 0, 0));
  const int item_h = std::max(1, static_cast<int>(SendMessageW(r->list, LB_GETITEMHEIGHT, 0, 0)));
  const int border = 2 * GetSystemMetrics(SM_CYBORDER);
  int height = r->drop_height;
  if (!(StyleOf(hwnd) & CBS_NOINTEGRALHEIGHT)) {
    // Whole items only, no more than the list holds, at least one.
    const int rows = std::clamp((height - border) / item_h, 1, std::max(1, count));
    height = rows * item_h + border;
  }
  const int width = std::max(static_cast<int>(box.right - box.left), r->dropped_width);
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &mi)) work = mi.rcWork;
  int y = box.bottom;
  if (y + height > work.bottom && box.top - height >= work.top) y = box.top - height;
  SetWindowPos(r->list, HWND_TOPMOST, box.left, y, width, height, SWP_NOACTIVATE);
}

void Drop(HWND hwnd, ComboRecord* r, bool from_press) {
  if (r->dropped || IsSimple(hwnd)) return;
  Notify(hwnd, CBN_DROPDOWN);
  r->selection_before_drop = CurSel(r);
  PlaceList(hwnd, r);
  r->dropped = true;
  r->ignore_first_up = from_press;
  ShowWindow(r->list, SW_SHOWNA);
  SendMessageW(r->list, LB_SETCARETINDEX,
               static_cast<WPARAM>(std::max(0, r->selection_before_drop)), 0);
  UpdateWindow(r->list);
  SetCapture(r->list);
  RECT b = ButtonRect(hwnd, r);
  InvalidateRect(hwnd, &b, TRUE);
}

// Closes the list: accepted, the selection stands (CBN_SELENDOK); else it
// returns to what it was (CBN_SELENDCANCEL). Then CBN_CLOSEUP, and
// CBN_SELCHANGE when an accepted choice changed the selection.
void CloseUp(HWND hwnd, ComboRecord* r, bool accept) {
  if (!r->dropped) return;
  r->dropped = false;
  r->button_down = false;
  if (GetCapture() == r->list) ReleaseCapture();
  ShowWindow(r->list, SW_HIDE);
  const int now = CurSel(r);
  if (!accept && now != r->selection_before_drop) {
    SendMessageW(r->list, LB_SETCURSEL, static_cast<WPARAM>(r->selection_before_drop), 0);
  }
  Notify(hwnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
  Notify(hwnd, CBN_CLOSEUP);
  if (accept && now != r->selection_before_drop) {
    UpdateField(hwnd, r);
    Notify(hwnd, CBN_SELCHANGE);
  } else {
    UpdateField(hwnd, r);
  }
  RECT c{};
  GetClientRect(hwnd, &c);
  InvalidateRect(hwnd, &c, TRUE);
}

// A key for the box; true when it was the box's.
bool Key(HWND hwnd, ComboRecord* r, UINT message, WPARAM vk) {
  const bool alt = message == WM_SYSKEYDOWN;
  if ((vk == VK_F4 && !alt) || (alt && (vk == VK_DOWN || vk == VK_UP))) {
    if (IsSimple(hwnd)) return true;
    if (r->dropped) {
      CloseUp(hwnd, r, true);
    } else {
      Drop(hwnd, r, false);
    }
    return true;
  }
  if (alt) return false;
  if (r->dropped && (vk == VK_RETURN || vk == VK_ESCAPE)) {
    CloseUp(hwnd, r, vk == VK_RETURN);
    return true;
  }
  switch (vk) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
      if (!r->dropped && (vk == VK_HOME || vk == VK_END) && r->edit) return false;
      if (r->extended_ui && !r->dropped && vk == VK_DOWN) {
        Drop(hwnd, r, false);
        return true;
      }
      // The list moves its selection and tells the box (LBN_SELCHANGE).
      SendMessageW(r->list, WM_KEYDOWN, vk, 0);
      return true;
    default:
      return false;
  }
}

// The child edit, subclassed so that the box's keys reach the box and the
// dialog leaves Enter and Esc alone while the list is open.
LRESULT ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND combo = GetParent(edit);
  ComboRecord* r = combo ? RecordOfCombo(combo) : nullptr;
  WNDPROC base = r && r->edit_proc ? r->edit_proc : EditProc;
  if (!r) return CallWindowProcW(base, edit, message, wParam, lParam);
  switch (message) {
    case WM_GETDLGCODE: {
      LRESULT code = CallWindowProcW(base, edit, message, wParam, lParam);
      if (r->dropped) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (Key(combo, r, message, wParam)) return 0;
      break;
    case WM_CHAR:
      if (r->dropped && (wParam == u'\r' || wParam == 0x1B)) return 0;
      break;
    default:
      break;
  }
  return CallWindowProcW(base, edit, message, wParam, lParam);
}

void DrawButton(HWND hwnd, ComboRecord* r, HDC dc) {
  if (IsSimple(hwnd)) return;
  RECT b = ButtonRect(hwnd, r);
  UINT state = DFCS_SCROLLCOMBOBOX;
  if (r->button_down || r->dropped) state |= DFCS_PUSHED;
  if (!IsWindowEnabled(hwnd)) state |= DFCS_INACTIVE;
  DrawFrameControl(dc, &b, DFC_SCROLL, state);
}

void DrawField(HWND hwnd, ComboRecord* r, HDC dc) {
  const DWORD style = StyleOf(hwnd);
  RECT f = FieldRect(hwnd, r);
  const int i = CurSel(r);
  const bool focus_look = r->focus && !r->dropped;
  if (OwnerDraw(style)) {
    DRAWITEMSTRUCT di{};
    di.CtlType = ODT_COMBOBOX;
    di.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    di.itemID = static_cast<UINT>(i);
    di.itemAction = ODA_DRAWENTIRE;
    di.itemState = ODS_COMBOBOXEDIT | (focus_look ? ODS_SELECTED | ODS_FOCUS : 0) |
                   (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
    di.hwndItem = hwnd;
    di.hDC = dc;
    di.rcItem = f;
    di.itemData = i >= 0 ? static_cast<ULONG_PTR>(
                               SendMessageW(r->list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0))
                         : 0;
    SendMessageW(GetParent(hwnd), WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
    return;
  }
  HBRUSH brush =
      ControlColor(hwnd, dc, IsWindowEnabled(hwnd) ? WM_CTLCOLORLISTBOX : WM_CTLCOLORSTATIC);
  FillBackground(dc, f, brush);
  RECT inner = f;
  InflateRect(&inner, -2, -2);
  if (focus_look) {
    FillRect(dc, &inner, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else if (!IsWindowEnabled(hwnd)) {
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  }
  SetBkMode(dc, TRANSPARENT);
  if (i >= 0) {
    const std::u16string text = ItemText(r, i);
    RECT t = inner;
    t.left += 1;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &t,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  if (focus_look && !(r->ui_state & UISF_HIDEFOCUS)) DrawFocusRect(dc, &inner);
}

void Paint(HWND hwnd, ComboRecord* r) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  HGDIOBJ old = SelectControlFont(dc, r);
  if (IsDropList(hwnd)) DrawField(hwnd, r, dc);
  DrawButton(hwnd, r, dc);
  SelectObject(dc, old);
  EndPaint(hwnd, &ps);
}

void Layout(HWND hwnd, ComboRecord* r) {
  const RECT f = FieldRect(hwnd, r);
  if (r->edit) {
    SetWindowPos(r->edit, nullptr, f.left + 2, f.top + 2,
                 std::max(0, static_cast<int>(f.right - f.left) - 4),
                 std::max(0, static_cast<int>(f.bottom - f.top) - 4),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (IsSimple(hwnd) && r->list) {
    RECT c{};
    GetClientRect(hwnd, &c);
    SetWindowPos(r->list, nullptr, 0, r->field_height, c.right,
                 std::max(0, static_cast<int>(c.bottom) - r->field_height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

int MeasureField(HWND hwnd, ComboRecord* r) {
  const TEXTMETRICW tm = ControlFontMetrics(hwnd, r);
  int h = tm.tmHeight + 6;
  if (OwnerDraw(StyleOf(hwnd))) {
    MEASUREITEMSTRUCT mi{};
    mi.CtlType = ODT_COMBOBOX;
    mi.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    mi.itemID = static_cast<UINT>(-1);
    mi.itemHeight = static_cast<UINT>(tm.tmHeight);
    SendMessageW(GetParent(hwnd), WM_MEASUREITEM, mi.CtlID, reinterpret_cast<LPARAM>(&mi));
    h = static_cast<int>(mi.itemHeight) + 6;
  }
  return h;
}

void Create(HWND hwnd, ComboRecord* r, const CREATESTRUCTW* cs) {
  const DWORD style = cs->style;
  r->field_height = MeasureField(hwnd, r);
  DWORD list_style = LBS_COMBOBOX | LBS_NOTIFY | WS_BORDER | LBS_NOINTEGRALHEIGHT | r->list_bars;
  if (style & CBS_OWNERDRAWFIXED) list_style |= LBS_OWNERDRAWFIXED;
  if (style & CBS_OWNERDRAWVARIABLE) list_style |= LBS_OWNERDRAWVARIABLE;
  if (style & CBS_HASSTRINGS) list_style |= LBS_HASSTRINGS;
  if (style & CBS_SORT) list_style |= LBS_SORT;
  if (style & CBS_DISABLENOSCROLL) list_style |= LBS_DISABLENOSCROLL;
  if (Kind(style) == CBS_SIMPLE) {
    r->list = CreateWindowExW(0, u"ComboLBox", u"", WS_CHILD | WS_VISIBLE | list_style, 0,
                              r->field_height, cs->cx, std::max(0, cs->cy - r->field_height), hwnd,
                              reinterpret_cast<HMENU>(static_cast<intptr_t>(kListId)),
                              cs->hInstance, hwnd);
  } else {
    r->drop_height = std::max(cs->cy - r->field_height, 0);
    r->list = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, u"ComboLBox", u"",
                              WS_POPUP | list_style, 0, 0, cs->cx, std::max(1, r->drop_height),
                              nullptr, nullptr, cs->hInstance, hwnd);
    // The box itself is as high as its field.
    SetWindowPos(hwnd, nullptr, 0, 0, cs->cx, r->field_height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (Kind(style) != CBS_DROPDOWNLIST) {
    DWORD edit_style = WS_CHILD | WS_VISIBLE;
    if (style & CBS_AUTOHSCROLL) edit_style |= ES_AUTOHSCROLL;
    if (style & CBS_UPPERCASE) edit_style |= ES_UPPERCASE;
    if (style & CBS_LOWERCASE) edit_style |= ES_LOWERCASE;
    r->edit = CreateWindowExW(0, u"Edit", u"", edit_style, 0, 0, 10, 10, hwnd,
                              reinterpret_cast<HMENU>(static_cast<intptr_t>(kEditId)),
                              cs->hInstance, nullptr);
    if (r->edit) {
      r->edit_proc = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(r->edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ComboEditProc)));
    }
  }
  Layout(hwnd, r);
}

LRESULT Forward(ComboRecord* r, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT v = SendMessageW(r->list, message, wParam, lParam);
  return v;
}

}  // namespace combo_detail

LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace combo_detail;
  auto* r = RecordOf<ComboRecord>(hwnd);
  if (message == WM_NCCREATE) {
    r = new ComboRecord;
    AttachRecord(hwnd, r);
    // Scroll bar styles are the list's; the box itself has none.
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    r->list_bars = cs->style & (WS_VSCROLL | WS_HSCROLL);
    if (r->list_bars) {
      SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(cs->style & ~r->list_bars));
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  if (!r) return DefWindowProcW(hwnd, message, wParam, lParam);
  LRESULT result = 0;
  if (HandleCommonMessage(hwnd, r, message, wParam, lParam, &result)) {
    if (message == WM_SETFONT) {
      if (r->edit) SendMessageW(r->edit, WM_SETFONT, wParam, lParam);
      if (r->list) SendMessageW(r->list, WM_SETFONT, wParam, lParam);
      if (!OwnerDraw(StyleOf(hwnd))) {
        const int old = r->field_height;
        r->field_height = MeasureField(hwnd, r);
        if (!IsSimple(hwnd) && old != r->field_height) {
          RECT w{};
          GetWindowRect(hwnd, &w);
          SetWindowPos(hwnd, nullptr, 0, 0, w.right - w.left, r->field_height,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        Layout(hwnd, r);
      }
    }
    return result;
  }
  switch (message) {
    case WM_CREATE:
      Create(hwnd, r, reinterpret_cast<const CREATESTRUCTW*>(lParam));
      return r->list ? 0 : -1;
    case WM_DESTROY:
      if (r->list && !IsSimple(hwnd)) {
        CloseUp(hwnd, r, false);
        DestroyWindow(r->list);
      }
      r->list = IsSimple(hwnd) ? r->list : nullptr;
      return 0;
    case WM_NCDESTROY:
      DestroyRecord(hwnd);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_SIZE:
      Layout(hwnd, r);
      return 0;
    case WM_PAINT:
      Paint(hwnd, r);
      return 0;
    case WM_ERASEBKGND: {
      RECT c{};
      GetClientRect(hwnd, &c);
      FillBackground(reinterpret_cast<HDC>(wParam), c,
                     ControlColor(hwnd, reinterpret_cast<HDC>(wParam), WM_CTLCOLORLISTBOX));
      return 1;
    }
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
      if (r->dropped) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_SETFOCUS:
      if (r->edit) {
        SetFocus(r->edit);
        return 0;
      }
      if (!r->focus) {
        r->focus = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        dialog_detail::FollowFocus(hwnd);
        Notify(hwnd, CBN_SETFOCUS);
      }
      return 0;
    case WM_KILLFOCUS: {
      HWND to = reinterpret_cast<HWND>(wParam);
      if (to == r->edit || to == r->list) return 0;
      if (r->focus) {
        CloseUp(hwnd, r, false);
        r->focus = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(hwnd, CBN_KILLFOCUS);
      }
      return 0;
    }
    case WM_COMMAND: {
      const HWND from = reinterpret_cast<HWND>(lParam);
      const UINT code = HIWORD(wParam);
      if (from == r->edit && r->edit) {
        if (GetWindowLongPtrW(r->edit, GWLP_USERDATA)) return 0;  // our own update
        switch (code) {
          case EN_SETFOCUS:
            if (!r->focus) {
              r->focus = true;
              dialog_detail::FollowFocus(hwnd);
              Notify(hwnd, CBN_SETFOCUS);
            }
            break;
          case EN_KILLFOCUS: {
            HWND to = GetFocus();
            if (to != hwnd && to != r->list && r->focus) {
              CloseUp(hwnd, r, false);
              r->focus = false;
              Notify(hwnd, CBN_KILLFOCUS);
            }
            break;
          }
          case EN_UPDATE:
            Notify(hwnd, CBN_EDITUPDATE);
            break;
          case EN_CHANGE:
            Notify(hwnd, CBN_EDITCHANGE);
            break;
          case EN_MAXTEXT:
            break;
        }
        return 0;
      }
      if (from == r->list && r->list) {
        if (code == LBN_SELCHANGE) {
          UpdateField(hwnd, r);
          // While the list is open the choice is told when it closes.
          if (!r->dropped) Notify(hwnd, CBN_SELCHANGE);
        } else if (code == LBN_DBLCLK && IsSimple(hwnd)) {
          Notify(hwnd, CBN_DBLCLK);
        }
        return 0;
      }
      return 0;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) != hwnd && GetParent(hwnd)) {
        if (LRESULT b = SendMessageW(GetParent(hwnd), message, wParam, lParam)) return b;
      }
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (Key(hwnd, r, message, wParam)) return 0;
      break;
    case WM_CHAR:
      if (IsDropList(hwnd)) {
        if (r->dropped && (wParam == u'\r' || wParam == 0x1B)) return 0;
        SendMessageW(r->list, WM_CHAR, wParam, lParam);  // type-ahead
        return 0;
      }
      if (r->edit) return SendMessageW(r->edit, WM_CHAR, wParam, lParam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != hwnd && GetFocus() != r->edit) SetFocus(hwnd);
      const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      const RECT b = ButtonRect(hwnd, r);
      const RECT f = FieldRect(hwnd, r);
      const bool on_button = PtInRect(&b, p) != FALSE;
      const bool on_face = IsDropList(hwnd) && PtInRect(&f, p) != FALSE;
      if (on_button || on_face) {
        if (r->dropped) {
          CloseUp(hwnd, r, false);
        } else {
          r->button_down = true;
          Drop(hwnd, r, true);
        }
      }
      return 0;
    }
    case WM_SETTEXT: {
      if (r->edit) return SendMessageW(r->edit, WM_SETTEXT, wParam, lParam);
      // A drop-list shows only its items: the text names one.
      const LRESULT i = SendMessageW(r->list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam);
      if (i == LB_ERR) return CB_ERR;
      SendMessageW(r->list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
      UpdateField(hwnd, r);
      return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      if (r->edit) return SendMessageW(r->edit, message, wParam, lParam);
      const int i = CurSel(r);
      const std::u16string text = i >= 0 && HasStrings(hwnd) ? ItemText(r, i) : u"";
      if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
      if (!lParam || !wParam) return 0;
      const size_t n = std::min(static_cast<size_t>(wParam) - 1, text.size());
      std::memcpy(reinterpret_cast<char16_t*>(lParam), text.data(), n * sizeof(char16_t));
      reinterpret_cast<char16_t*>(lParam)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
      return r->edit ? SendMessageW(r->edit, message, wParam, lParam) : 0;
    case WM_ENABLE:
      if (r->edit) EnableWindow(r->edit, wParam != 0);
      if (r->list) EnableWindow(r->list, wParam != 0);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case CB_ADDSTRING:
      return Forward(r, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING:
      return Forward(r, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
      const LRESULT v = Forward(r, LB_DELETESTRING, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return v;
    }
    case CB_RESETCONTENT:
      Forward(r, LB_RESETCONTENT, 0, 0);
      if (r->edit) SetWindowTextW(r->edit, u"");
      InvalidateRect(hwnd, nullptr, TRUE);
      return CB_OKAY;
    case CB_GETCOUNT:
      return Forward(r, LB_GETCOUNT, 0, 0);
    case CB_GETLBTEXT:
      return Forward(r, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
      return Forward(r, LB_GETTEXTLEN, wParam, lParam);
    case CB_SETITEMDATA:
      return Forward(r, LB_SETITEMDATA, wParam, lParam);
    case CB_GETITEMDATA:
      return Forward(r, LB_GETITEMDATA, wParam, lParam);
    case CB_SETCURSEL: {
      const LRESULT v = Forward(r, LB_SETCURSEL, wParam, 0);
      UpdateField(hwnd, r);
      return v;
    }
    case CB_GETCURSEL:
      return Forward(r, LB_GETCURSEL, 0, 0);
    case CB_FINDSTRING:
      return Forward(r, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
      return Forward(r, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
      const LRESULT v = Forward(r, LB_SELECTSTRING, wParam, lParam);
      if (v != LB_ERR) UpdateField(hwnd, r);
      return v;
    }
    case CB_LIMITTEXT:
      if (!r->edit) return CB_ERR;
      SendMessageW(r->edit, EM_SETLIMITTEXT, wParam, 0);
      return TRUE;
    case CB_GETEDITSEL:
      if (!r->edit) return CB_ERR;
      return SendMessageW(r->edit, EM_GETSEL, wParam, lParam);
    case CB_SETEDITSEL:
      if (!r->edit) return CB_ERR;
      SendMessageW(r->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
                   static_cast<short>(HIWORD(lParam)));
      return TRUE;
    case CB_SHOWDROPDOWN:
      if (wParam) {
        Drop(hwnd, r, false);
      } else {
        CloseUp(hwnd, r, false);
      }
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return r->dropped;
    case CB_GETDROPPEDCONTROLRECT: {
      if (!lParam) return CB_ERR;
      if (!r->dropped && !IsSimple(hwnd)) PlaceList(hwnd, r);
      GetWindowRect(r->list, reinterpret_cast<RECT*>(lParam));
      if (!IsSimple(hwnd)) {
        RECT box{};
        GetWindowRect(hwnd, &box);
        auto* out = reinterpret_cast<RECT*>(lParam);
        // The whole box as dropped: field and list together.
        out->top = std::min(out->top, box.top);
        out->bottom = std::max(out->bottom, box.bottom);
      }
      return TRUE;
    }
    case CB_SETDROPPEDWIDTH:
      r->dropped_width = static_cast<int>(wParam);
      return std::max(r->dropped_width, 0);
    case CB_GETDROPPEDWIDTH: {
      RECT box{};
      GetWindowRect(hwnd, &box);
      return std::max(static_cast<int>(box.right - box.left), r->dropped_width);
    }
    case CB_SETITEMHEIGHT: {
      const int h = static_cast<int>(lParam);
      if (h <= 0 || h > 255) return CB_ERR;
      if (static_cast<int>(static_cast<INT_PTR>(wParam)) == -1) {
        r->field_height = h + 6;
        if (!IsSimple(hwnd)) {
          RECT w{};
          GetWindowRect(hwnd, &w);
          SetWindowPos(hwnd, nullptr, 0, 0, w.right - w.left, r->field_height,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        Layout(hwnd, r);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
      }
      return Forward(r, LB_SETITEMHEIGHT, wParam, MAKELPARAM(h, 0));
    }
    case CB_GETITEMHEIGHT:
      if (static_cast<int>(static_cast<INT_PTR>(wParam)) == -1) return r->field_height - 6;
      return Forward(r, LB_GETITEMHEIGHT, wParam, 0);
    case CB_SETEXTENDEDUI:
      r->extended_ui = wParam != 0;
      return CB_OKAY;
    case CB_GETEXTENDEDUI:
      return r->extended_ui;
    case CB_SETTOPINDEX:
      return Forward(r, LB_SETTOPINDEX, wParam, 0) == LB_ERR ? CB_ERR : 0;
    case CB_GETTOPINDEX:
      return Forward(r, LB_GETTOPINDEX, 0, 0);
    case CB_SETHORIZONTALEXTENT:
      Forward(r, LB_SETHORIZONTALEXTENT, wParam, 0);
      return 0;
    case CB_GETHORIZONTALEXTENT:
      return Forward(r, LB_GETHORIZONTALEXTENT, 0, 0);
    case CB_INITSTORAGE:
      return Forward(r, LB_INITSTORAGE, wParam, lParam);
    case CB_SETLOCALE:
    case CB_GETLOCALE:
      return 0;
    case CB_GETCOMBOBOXINFO:
      return GetComboBoxInfo(hwnd, reinterpret_cast<PCOMBOBOXINFO>(lParam));
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The combo box's list: a list box whose mouse, while dropped, chooses for
// the box.
LRESULT ComboListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace combo_detail;
  HWND combo = nullptr;
  if (message != WM_NCCREATE) {
    // The list keeps its combo box in its record; find it through the
    // list procedure's notify target: the parent for a simple box, the
    // creation parameter otherwise.
    combo = reinterpret_cast<HWND>(GetPropW(hwnd, u"plat.Combo"));
  } else {
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetPropW(hwnd, u"plat.Combo", cs->lpCreateParams);
  }
  ComboRecord* r = combo ? RecordOfCombo(combo) : nullptr;
  if (r && r->dropped && !IsSimple(combo)) {
    const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    RECT c{};
    GetClientRect(hwnd, &c);
    const bool inside = PtInRect(&c, p) != FALSE;
    switch (message) {
      case WM_MOUSEMOVE:
        if (inside) {
          const LRESULT hit = SendMessageW(hwnd, LB_ITEMFROMPOINT, 0, lParam);
          if (!HIWORD(hit) && LOWORD(hit) != CurSel(r)) {
            SendMessageW(hwnd, LB_SETCURSEL, LOWORD(hit), 0);
          }
        }
        return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        r->ignore_first_up = false;
        if (!inside) {
          CloseUp(combo, r, false);
          return 0;
        }
        {
          const LRESULT hit = SendMessageW(hwnd, LB_ITEMFROMPOINT, 0, lParam);
          if (!HIWORD(hit)) SendMessageW(hwnd, LB_SETCURSEL, LOWORD(hit), 0);
        }
        return 0;
      case WM_LBUTTONUP:
        if (r->ignore_first_up) {
          r->ignore_first_up = false;
          if (!inside) return 0;
        }
        if (inside) {
          const LRESULT hit = SendMessageW(hwnd, LB_ITEMFROMPOINT, 0, lParam);
          if (!HIWORD(hit)) {
            SendMessageW(hwnd, LB_SETCURSEL, LOWORD(hit), 0);
            CloseUp(combo, r, true);
          }
        }
        return 0;
      case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != hwnd) CloseUp(combo, r, false);
        return 0;
      case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
      default:
        break;
    }
  }
  if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  if (message == WM_NCDESTROY) RemovePropW(hwnd, u"plat.Combo");
  return ListBoxProc(hwnd, message, wParam, lParam);
}

}  // namespace controls_detail
}  // namespace plat

extern "C" BOOL GetComboBoxInfo(HWND combo, PCOMBOBOXINFO info) {
  using namespace plat::controls_detail;
  using namespace plat::controls_detail::combo_detail;
  char16_t cls[16] = {};
  if (!info || info->cbSize != sizeof(COMBOBOXINFO) || !GetClassNameW(combo, cls, 16) ||
      std::u16string(cls) != u"ComboBox") {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ComboRecord* r = RecordOfCombo(combo);
  if (!r) return FALSE;
  info->rcItem = FieldRect(combo, r);
  InflateRect(&info->rcItem, -2, -2);
  info->rcButton = ButtonRect(combo, r);
  info->stateButton =
      IsSimple(combo) ? STATE_SYSTEM_INVISIBLE : (r->dropped ? STATE_SYSTEM_PRESSED : 0);
  info->hwndCombo = combo;
  info->hwndItem = r->edit ? r->edit : combo;
  info->hwndList = r->list;
  return TRUE;
}
