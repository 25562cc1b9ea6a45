// The "ScrollBar" class: a thin window over the layer's scroll bars, which
// keep its state, draw it and track presses on it.
#include "platform/controls/internal/control_common.h"

namespace plat {
namespace controls_detail {
namespace scrollbar_control_detail {

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
bool IsSizeBox(DWORD style) { return style & (SBS_SIZEBOX | SBS_SIZEGRIP); }

// The alignment styles give the bar its standard thickness along one side
// of the rectangle it was created with.
void Align(HWND hwnd, const CREATESTRUCTW* cs) {
  const DWORD style = static_cast<DWORD>(cs->style);
  const int sx = GetSystemMetrics(SM_CXVSCROLL), sy = GetSystemMetrics(SM_CYHSCROLL);
  int x = cs->x, y = cs->y, w = cs->cx, h = cs->cy;
  const bool lead = style & SBS_TOPALIGN, trail = style & SBS_BOTTOMALIGN;
  if (!lead && !trail) return;
  if (IsSizeBox(style)) {
    if (trail) {
      x += w - sx;
      y += h - sy;
    }
    w = sx;
    h = sy;
  } else if (style & SBS_VERT) {
    if (trail) x += w - sx;
    w = sx;
  } else {
    if (trail) y += h - sy;
    h = sy;
  }
  SetWindowPos(hwnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

int Code(WPARAM key, bool vertical) {
  switch (key) {
    case VK_UP:
      return vertical ? SB_LINEUP : -1;
    case VK_DOWN:
      return vertical ? SB_LINEDOWN : -1;
    case VK_LEFT:
      return vertical ? -1 : SB_LINELEFT;
    case VK_RIGHT:
      return vertical ? -1 : SB_LINERIGHT;
    case VK_PRIOR:
      return SB_PAGEUP;
    case VK_NEXT:
      return SB_PAGEDOWN;
    case VK_HOME:
      return SB_TOP;
    case VK_END:
      return SB_BOTTOM;
  }
  return -1;
}

void SendScroll(HWND hwnd, int code) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  SendMessageW(parent, (StyleOf(hwnd) & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL,
               MAKEWPARAM(static_cast<WORD>(code), 0), reinterpret_cast<LPARAM>(hwnd));
}

int PosOf(HWND hwnd) {
  SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 0, 0};
  GetScrollState(hwnd, SB_CTL, &si);
  return si.nPos;
}

}  // namespace scrollbar_control_detail

LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace scrollbar_control_detail;
  switch (message) {
    case WM_CREATE: {
      // A control's range starts empty.
      SCROLLINFO si{sizeof si, SIF_RANGE | SIF_POS, 0, 0, 0, 0, 0};
      SetScrollState(hwnd, SB_CTL, &si, FALSE);
      Align(hwnd, reinterpret_cast<CREATESTRUCTW*>(lParam));
      return 0;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      PAINTSTRUCT ps;
      HDC dc = message == WM_PAINT ? BeginPaint(hwnd, &ps) : reinterpret_cast<HDC>(wParam);
      const HBRUSH brush = ControlColor(hwnd, dc, WM_CTLCOLORSCROLLBAR);
      if (IsSizeBox(StyleOf(hwnd))) {
        RECT client;
        GetClientRect(hwnd, &client);
        DrawFrameControl(dc, &client, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
      } else {
        DrawControlScrollBar(hwnd, dc, brush);
      }
      if (message == WM_PAINT) EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ClientToScreen(hwnd, &pt);
      if (IsSizeBox(StyleOf(hwnd))) {
        // The grip sizes its top-level window from the bottom-right corner.
        SendMessageW(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT,
                     MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
        return 0;
      }
      if ((StyleOf(hwnd) & WS_TABSTOP) && GetFocus() != hwnd) SetFocus(hwnd);
      StartScrollTracking(hwnd, SB_CTL, pt);
      return 0;
    }
    case WM_KEYDOWN: {
      const int code = Code(wParam, StyleOf(hwnd) & SBS_VERT);
      if (code < 0 || IsSizeBox(StyleOf(hwnd))) break;
      SendScroll(hwnd, code);
      return 0;
    }
    case WM_KEYUP:
      if (Code(wParam, StyleOf(hwnd) & SBS_VERT) < 0 || IsSizeBox(StyleOf(hwnd))) break;
      SendScroll(hwnd, SB_ENDSCROLL);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case SBM_SETPOS: {
      const int old = PosOf(hwnd);
      SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
      SetScrollState(hwnd, SB_CTL, &si, static_cast<BOOL>(lParam));
      return old;
    }
    case SBM_GETPOS:
      return PosOf(hwnd);
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      const int old = PosOf(hwnd);
      SCROLLINFO si{sizeof si, SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0,
                    0,         0};
      SetScrollState(hwnd, SB_CTL, &si, message == SBM_SETRANGEREDRAW);
      return old;
    }
    case SBM_GETRANGE: {
      SCROLLINFO si{sizeof si, SIF_RANGE, 0, 0, 0, 0, 0};
      GetScrollState(hwnd, SB_CTL, &si);
      if (auto* min = reinterpret_cast<int*>(wParam)) *min = si.nMin;
      if (auto* max = reinterpret_cast<int*>(lParam)) *max = si.nMax;
      return 0;
    }
    case SBM_SETSCROLLINFO:
      return SetScrollState(hwnd, SB_CTL, reinterpret_cast<const SCROLLINFO*>(lParam),
                            static_cast<BOOL>(wParam));
    case SBM_GETSCROLLINFO:
      return GetScrollState(hwnd, SB_CTL, reinterpret_cast<SCROLLINFO*>(lParam));
    case SBM_GETSCROLLBARINFO:
      return GetScrollBarState(hwnd, SB_CTL, reinterpret_cast<SCROLLBARINFO*>(lParam));
    case SBM_ENABLE_ARROWS:
      return SetScrollArrows(hwnd, SB_CTL, static_cast<UINT>(wParam));
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace controls_detail
}  // namespace plat
