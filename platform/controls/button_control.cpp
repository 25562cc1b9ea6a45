// The "Button" class: push buttons, check boxes, radio buttons, group
// boxes and owner-drawn buttons. The style is read at every use: callers
// rewrite it after creation (an owner-drawn look set on a push button).
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/controls/internal/control_common.h"
#include "platform/controls/internal/dialog_internal.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_image.h"

namespace plat {
namespace controls_detail {
namespace button_detail {

struct ButtonRecord : ControlRecord {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focus = false;
  bool mouse_down = false;  // a press with the pointer captured
  bool space_down = false;
  bool is_default = false;  // an owner-drawn button the dialog made default
  bool dont_click = false;
  HANDLE image = nullptr;
  UINT image_type = IMAGE_BITMAP;
};

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
UINT Kind(DWORD style) { return style & BS_TYPEMASK; }

bool IsCheckKind(UINT kind) {
  return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
         kind == BS_AUTO3STATE || kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}
bool IsRadio(UINT kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }
bool Is3State(UINT kind) { return kind == BS_3STATE || kind == BS_AUTO3STATE; }
bool IsPushLook(DWORD style) {
  const UINT kind = Kind(style);
  return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_USERBUTTON ||
         kind == BS_PUSHBOX || (IsCheckKind(kind) && (style & BS_PUSHLIKE));
}

std::u16string TextOf(HWND hwnd) {
  const int len = GetWindowTextLengthW(hwnd);
  std::u16string text(static_cast<size_t>(len) + 1, u'\0');
  GetWindowTextW(hwnd, text.data(), len + 1);
  text.resize(static_cast<size_t>(len));
  return text;
}

UINT OwnerDrawState(HWND hwnd, const ButtonRecord* r) {
  UINT state = 0;
  if (r->pushed) state |= ODS_SELECTED;
  if (r->focus) state |= ODS_FOCUS;
  if (!IsWindowEnabled(hwnd)) state |= ODS_DISABLED;
  if (r->is_default) state |= ODS_DEFAULT;
  if (r->ui_state & UISF_HIDEFOCUS) state |= ODS_NOFOCUSRECT;
  if (r->ui_state & UISF_HIDEACCEL) state |= ODS_NOACCEL;
  return state;
}

void DrawOwner(HWND hwnd, HDC dc, const ButtonRecord* r, UINT action) {
  RECT client;
  GetClientRect(hwnd, &client);
  DRAWITEMSTRUCT di{ODT_BUTTON,
                    static_cast<UINT>(GetDlgCtrlID(hwnd)),
                    0,
                    action,
                    OwnerDrawState(hwnd, r),
                    hwnd,
                    dc,
                    client,
                    0};
  if (HWND parent = GetParent(hwnd)) {
    SendMessageW(parent, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
  }
}

// Where the text or picture goes inside `box`, from BS_LEFT/RIGHT/CENTER
// and BS_TOP/BOTTOM/VCENTER (a push button centres by default).
UINT AlignFormat(DWORD style, bool push) {
  UINT format = 0;
  switch (style & BS_CENTER) {
    case BS_LEFT:
      format |= DT_LEFT;
      break;
    case BS_RIGHT:
      format |= DT_RIGHT;
      break;
    case BS_CENTER:
      format |= DT_CENTER;
      break;
    default:
      format |= push ? DT_CENTER : DT_LEFT;
      break;
  }
  switch (style & BS_VCENTER) {
    case BS_TOP:
      format |= DT_TOP;
      break;
    case BS_BOTTOM:
      format |= DT_BOTTOM;
      break;
    default:
      format |= DT_VCENTER;
      break;
  }
  return format;
}

// Draws the label (text, or the BS_BITMAP / BS_ICON picture) aligned in
// `box`; answers the rectangle it took, for the focus rectangle.
RECT DrawLabel(HWND hwnd, HDC dc, DWORD style, const ButtonRecord* r, RECT box, bool push) {
  const UINT align = AlignFormat(style, push);
  const bool enabled = IsWindowEnabled(hwnd);
  if ((style & (BS_BITMAP | BS_ICON)) && r->image) {
    int w = 0, h = 0;
    BITMAP bm{};
    if (r->image_type == IMAGE_BITMAP && GetObjectW(r->image, sizeof bm, &bm)) {
      w = bm.bmWidth;
      h = bm.bmHeight;
    } else {
      w = GetSystemMetrics(SM_CXICON);
      h = GetSystemMetrics(SM_CYICON);
    }
    const int x = (align & DT_RIGHT)    ? box.right - w
                  : (align & DT_CENTER) ? (box.left + box.right - w) / 2
                                        : box.left;
    const int y = (align & DT_BOTTOM)    ? box.bottom - h
                  : (align & DT_VCENTER) ? (box.top + box.bottom - h) / 2
                                         : box.top;
    DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(r->image), 0, x, y, w, h,
               (r->image_type == IMAGE_BITMAP ? DST_BITMAP : DST_ICON) |
                   (enabled ? DSS_NORMAL : DSS_DISABLED));
    return RECT{x, y, x + w, y + h};
  }
  const std::u16string text = TextOf(hwnd);
  if (text.empty()) return RECT{0, 0, 0, 0};
  HGDIOBJ old_font = SelectControlFont(dc, r);
  UINT format = PrefixFormat(r) | ((style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE);
  // Measure, then place the measured block as the alignment says (DrawText
  // aligns single lines only).
  RECT measured = box;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, format | DT_CALCRECT);
  const int w = std::min(measured.right - measured.left, box.right - box.left);
  const int h = std::min(measured.bottom - measured.top, box.bottom - box.top);
  const int x = (align & DT_RIGHT)    ? box.right - w
                : (align & DT_CENTER) ? (box.left + box.right - w) / 2
                                      : box.left;
  const int y = (align & DT_BOTTOM)    ? box.bottom - h
                : (align & DT_VCENTER) ? (box.top + box.bottom - h) / 2
                                       : box.top;
  RECT place{x, y, x + w, y + h};
  format |= (align & DT_RIGHT) ? DT_RIGHT : (align & DT_CENTER) ? DT_CENTER : DT_LEFT;
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place, format);
  SelectObject(dc, old_font);
  return place;
}

void DrawPush(HWND hwnd, HDC dc, DWORD style, const ButtonRecord* r) {
  RECT client;
  GetClientRect(hwnd, &client);
  // Push buttons ask but never paint with the brush the parent answers:
  // their face is their own.
  ControlColor(hwnd, dc, WM_CTLCOLORBTN);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  SetBkMode(dc, TRANSPARENT);
  RECT face = client;
  const bool is_default = Kind(style) == BS_DEFPUSHBUTTON;
  if (is_default) {
    FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&face, -1, -1);
  }
  const bool down = r->pushed || (IsCheckKind(Kind(style)) && r->check != BST_UNCHECKED);
  UINT state = DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0);
  if (style & BS_FLAT) state |= DFCS_FLAT;
  DrawFrameControl(dc, &face, DFC_BUTTON, state);
  RECT box = face;
  InflateRect(&box, -4, -3);
  if (down) OffsetRect(&box, 1, 1);
  DrawLabel(hwnd, dc, style, r, box, true);
  if (r->focus && !(r->ui_state & UISF_HIDEFOCUS)) {
    RECT focus = face;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(dc, &focus);
  }
}

void DrawCheck(HWND hwnd, HDC dc, DWORD style, const ButtonRecord* r) {
  RECT client;
  GetClientRect(hwnd, &client);
  // Check boxes and radio buttons take the static colours and brush.
  FillBackground(dc, client, ControlColor(hwnd, dc, WM_CTLCOLORSTATIC));
  const UINT kind = Kind(style);
  constexpr int kGlyph = 13, kGap = 4;
  const bool right = style & BS_LEFTTEXT;
  int top = (client.bottom - kGlyph) / 2;
  if ((style & BS_VCENTER) == BS_TOP) top = 0;
  if ((style & BS_VCENTER) == BS_BOTTOM) top = client.bottom - kGlyph;
  const int left = right ? client.right - kGlyph : 0;
  RECT glyph{left, top, left + kGlyph, top + kGlyph};
  UINT state = IsRadio(kind) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
  if (r->check == BST_CHECKED) state |= DFCS_CHECKED;
  if (r->check == BST_INDETERMINATE && Is3State(kind)) state |= DFCS_BUTTON3STATE | DFCS_CHECKED;
  if (r->pushed) state |= DFCS_PUSHED;
  if (!IsWindowEnabled(hwnd)) state |= DFCS_INACTIVE;
  if (style & BS_FLAT) state |= DFCS_FLAT;
  DrawFrameControl(dc, &glyph, DFC_BUTTON, state);
  RECT box = client;
  if (right) {
    box.right -= kGlyph + kGap;
  } else {
    box.left += kGlyph + kGap;
  }
  RECT label = DrawLabel(hwnd, dc, style, r, box, false);
  if (r->focus && !(r->ui_state & UISF_HIDEFOCUS) && !IsRectEmpty(&label)) {
    InflateRect(&label, 1, 1);
    IntersectRect(&label, &label, &client);
    DrawFocusRect(dc, &label);
  }
}

void DrawGroup(HWND hwnd, HDC dc, const ButtonRecord* r) {
  RECT client;
  GetClientRect(hwnd, &client);
  const HBRUSH brush = ControlColor(hwnd, dc, WM_CTLCOLORSTATIC);
  HGDIOBJ old_font = SelectControlFont(dc, r);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  RECT frame = client;
  frame.top += tm.tmHeight / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  const std::u16string text = TextOf(hwnd);
  if (!text.empty()) {
    const UINT format = DT_SINGLELINE | DT_LEFT | DT_TOP | PrefixFormat(r);
    RECT label{8, 0, client.right - 8, tm.tmHeight};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &label, format | DT_CALCRECT);
    // The text sits on the frame with the background behind it.
    RECT back = label;
    InflateRect(&back, 2, 0);
    FillBackground(dc, back, brush);
    if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &label, format);
  }
  SelectObject(dc, old_font);
}

void Paint(HWND hwnd, HDC dc, UINT action) {
  auto* r = RecordOf<ButtonRecord>(hwnd);
  if (!r) return;
  const DWORD style = StyleOf(hwnd);
  const UINT kind = Kind(style);
  if (kind == BS_OWNERDRAW) {
    DrawOwner(hwnd, dc, r, action);
  } else if (kind == BS_GROUPBOX) {
    DrawGroup(hwnd, dc, r);
  } else if (IsPushLook(style)) {
    DrawPush(hwnd, dc, style, r);
  } else {
    DrawCheck(hwnd, dc, style, r);
  }
}

// Shows a change at once: owner-drawn buttons hear what changed.
void Redraw(HWND hwnd, UINT action) {
  if (!IsWindowVisible(hwnd)) return;
  if (Kind(StyleOf(hwnd)) == BS_OWNERDRAW) {
    HDC dc = GetDC(hwnd);
    Paint(hwnd, dc, action);
    ReleaseDC(hwnd, dc);
    return;
  }
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void SetPushed(HWND hwnd, ButtonRecord* r, bool pushed) {
  if (r->pushed == pushed) return;
  r->pushed = pushed;
  Redraw(hwnd, ODA_SELECT);
}

bool IsButtonClass(HWND hwnd) {
  char16_t name[8] = {};
  if (GetClassNameW(hwnd, name, 8) != 6) return false;
  const std::u16string_view want = u"button";
  for (size_t i = 0; i < want.size(); ++i) {
    char16_t c = name[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != want[i]) return false;
  }
  return true;
}

// The other auto radio buttons of the group, WS_GROUP to WS_GROUP, lose
// their check.
void UncheckGroup(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  HWND first = hwnd;
  while (!(GetWindowLongW(first, GWL_STYLE) & WS_GROUP)) {
    HWND prev = GetWindow(first, GW_HWNDPREV);
    if (!prev) break;
    first = prev;
  }
  for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w != first && (GetWindowLongW(w, GWL_STYLE) & WS_GROUP)) break;
    if (w == hwnd) continue;
    if (!IsButtonClass(w)) continue;
    if (Kind(static_cast<DWORD>(GetWindowLongW(w, GWL_STYLE))) == BS_AUTORADIOBUTTON) {
      SendMessageW(w, BM_SETCHECK, BST_UNCHECKED, 0);
    }
  }
}

// A completed click: auto kinds change their check first, then the parent
// hears BN_CLICKED.
void Click(HWND hwnd) {
  const UINT kind = Kind(StyleOf(hwnd));
  const auto* r = RecordOf<ButtonRecord>(hwnd);
  if (!r) return;
  switch (kind) {
    case BS_AUTOCHECKBOX:
      SendMessageW(hwnd, BM_SETCHECK, r->check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    case BS_AUTO3STATE:
      SendMessageW(hwnd, BM_SETCHECK, (r->check + 1) % 3, 0);
      break;
    case BS_AUTORADIOBUTTON:
      SendMessageW(hwnd, BM_SETCHECK, BST_CHECKED, 0);
      UncheckGroup(hwnd);
      break;
  }
  NotifyParent(hwnd, BN_CLICKED);
}

bool NotifiesAlways(UINT kind) {
  return kind == BS_USERBUTTON || kind == BS_RADIOBUTTON || kind == BS_OWNERDRAW;
}

POINT PointOf(LPARAM lParam) {
  return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

}  // namespace button_detail

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace button_detail;
  auto* r = RecordOf<ButtonRecord>(hwnd);
  LRESULT result;
  if (HandleCommonMessage(hwnd, r, message, wParam, lParam, &result)) return result;
  if (!r && message != WM_NCCREATE) return DefWindowProcW(hwnd, message, wParam, lParam);
  const DWORD style = StyleOf(hwnd);
  const UINT kind = Kind(style);
  switch (message) {
    case WM_NCCREATE:
      AttachRecord(hwnd, new ButtonRecord);
      break;
    case WM_NCDESTROY:
      DestroyRecord(hwnd);
      break;
    case WM_NCHITTEST:
      if (kind == BS_GROUPBOX) return HTTRANSPARENT;
      break;
    case WM_GETDLGCODE:
      switch (kind) {
        case BS_DEFPUSHBUTTON:
          return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON:
        case BS_OWNERDRAW:
          return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
          return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX:
          return DLGC_STATIC;
      }
      return DLGC_BUTTON;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Paint(hwnd, dc, ODA_DRAWENTIRE);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(hwnd, reinterpret_cast<HDC>(wParam), ODA_DRAWENTIRE);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (kind == BS_GROUPBOX) return 0;
      // A double click is a second press unless the parent asked to hear
      // double clicks.
      if ((style & BS_NOTIFY) || NotifiesAlways(kind)) {
        NotifyParent(hwnd, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (kind == BS_GROUPBOX) return 0;
      // Pressed before it takes the focus, so that the focus does not
      // choose a radio button a second time.
      r->mouse_down = true;
      if (GetFocus() != hwnd) SetFocus(hwnd);
      r = RecordOf<ButtonRecord>(hwnd);
      if (!r) return 0;
      SetCapture(hwnd);
      SetPushed(hwnd, r, true);
      return 0;
    case WM_MOUSEMOVE:
      if (r->mouse_down && GetCapture() == hwnd) {
        RECT client;
        GetClientRect(hwnd, &client);
        SetPushed(hwnd, r, PtInRect(&client, PointOf(lParam)));
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!r->mouse_down) return 0;
      RECT client;
      GetClientRect(hwnd, &client);
      const bool inside = PtInRect(&client, PointOf(lParam));
      r->mouse_down = false;
      SetPushed(hwnd, r, false);
      // The capture goes before the parent hears the click, which may open
      // a modal window.
      if (GetCapture() == hwnd) ReleaseCapture();
      if (inside) Click(hwnd);
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (r->mouse_down) {
        r->mouse_down = false;
        SetPushed(hwnd, r, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && kind != BS_GROUPBOX && !r->mouse_down && !r->space_down) {
        r->space_down = true;
        SetPushed(hwnd, r, true);
        return 0;
      }
      break;
    case WM_KEYUP:
      if (wParam == VK_SPACE && r->space_down) {
        r->space_down = false;
        SetPushed(hwnd, r, false);
        Click(hwnd);
        return 0;
      }
      break;
    case WM_SETFOCUS:
      r->focus = true;
      Redraw(hwnd, ODA_FOCUS);
      dialog_detail::FollowFocus(hwnd);
      if (style & BS_NOTIFY) NotifyParent(hwnd, BN_SETFOCUS);
      // A radio button reached from the keyboard is chosen, unless its
      // dialog asked otherwise (BM_SETDONTCLICK); a press chooses it itself.
      if (IsRadio(kind) && !r->dont_click && !r->mouse_down && r->check == BST_UNCHECKED &&
          GetKeyState(VK_LBUTTON) >= 0) {
        Click(hwnd);
      }
      return 0;
    case WM_KILLFOCUS:
      r->focus = false;
      if (r->space_down) {
        r->space_down = false;
        r->pushed = false;
      }
      Redraw(hwnd, ODA_FOCUS);
      if (style & BS_NOTIFY) NotifyParent(hwnd, BN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      Redraw(hwnd, ODA_DRAWENTIRE);
      return 0;
    case WM_SETTEXT: {
      const LRESULT done = DefWindowProcW(hwnd, message, wParam, lParam);
      Redraw(hwnd, ODA_DRAWENTIRE);
      return done;
    }
    case BM_GETCHECK:
      return IsCheckKind(kind) ? r->check : BST_UNCHECKED;
    case BM_SETCHECK: {
      if (!IsCheckKind(kind)) return 0;
      UINT check = static_cast<UINT>(wParam);
      if (check == BST_INDETERMINATE && !Is3State(kind)) check = BST_CHECKED;
      if (check > BST_INDETERMINATE) check = BST_CHECKED;
      if (check != r->check) {
        r->check = check;
        Redraw(hwnd, ODA_SELECT);
      }
      return 0;
    }
    case BM_GETSTATE:
      return (IsCheckKind(kind) ? r->check : 0) | (r->pushed ? BST_PUSHED : 0) |
             (r->focus ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(hwnd, r, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      DWORD type = static_cast<DWORD>(wParam) & 0xFFFF;
      // An owner-drawn button keeps its type; made default it is told so
      // through ODS_DEFAULT.
      if (kind == BS_OWNERDRAW && (type & BS_TYPEMASK) != BS_OWNERDRAW) {
        r->is_default = (type & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        type = (type & ~BS_TYPEMASK) | BS_OWNERDRAW;
      }
      SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>((style & 0xFFFF0000) | type));
      if (lParam) Redraw(hwnd, ODA_DRAWENTIRE);
      return 0;
    }
    case BM_CLICK:
      if (!IsWindowEnabled(hwnd)) return 0;
      SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      SendMessageW(hwnd, WM_LBUTTONUP, 0, 0);
      return 0;
    case BM_SETDONTCLICK:
      r->dont_click = wParam != 0;
      return 0;
    case BM_SETIMAGE: {
      if (wParam != IMAGE_BITMAP && wParam != IMAGE_ICON) return 0;
      HANDLE old = r->image;
      r->image = reinterpret_cast<HANDLE>(lParam);
      r->image_type = static_cast<UINT>(wParam);
      Redraw(hwnd, ODA_DRAWENTIRE);
      return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE:
      return wParam == r->image_type ? reinterpret_cast<LRESULT>(r->image) : 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace controls_detail
}  // namespace plat
