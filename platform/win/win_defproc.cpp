// DefWindowProcW's defaults for the messages of window records, and
// CallWindowProcW.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/internal/input_state.h"
#include "platform/win/internal/menu_state.h"
#include "platform/win/internal/monitor_state.h"
#include "platform/win/internal/peer_protocol.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_scrollbar.h"

namespace plat {
namespace win_detail {
void RunSizeMove(HWND hwnd, UINT command, LPARAM lParam);
void DrawNonClientAs(HWND hwnd, bool active);
LRESULT DefNcButtonDown(HWND hwnd, WPARAM hit, LPARAM lParam);
void DefaultNcCalc(HWND hwnd, RECT* r);
void GetMinMax(HWND hwnd, MINMAXINFO* mmi);
namespace defproc_detail {

// The colours a control draws with when its parent leaves WM_CTLCOLOR* to
// the default: window colours for edits and lists, the face elsewhere.
LRESULT DefControlColor(HDC dc, UINT message) {
  if (message == WM_CTLCOLORSCROLLBAR)
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
  const bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
  const int back = window ? COLOR_WINDOW : COLOR_BTNFACE;
  SetTextColor(dc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
  SetBkColor(dc, GetSysColor(back));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(back));
}

}  // namespace defproc_detail
}  // namespace win_detail
}  // namespace plat

using namespace plat::win_detail;
using namespace plat::win_detail::defproc_detail;

namespace {
// The context help id lives in a property of the layer's own.
constexpr char16_t kContextHelpProp[] = u"plat.ContextHelpId";
// The keyboard-cue state (UISF_*) of a window that keeps no record of its
// own.
constexpr char16_t kUiStateProp[] = u"plat.UiState";

UINT UiStateOf(HWND hwnd) {
  return static_cast<UINT>(reinterpret_cast<uintptr_t>(GetPropW(hwnd, kUiStateProp)));
}

UINT ChangedUiState(UINT state, WPARAM wParam) {
  const UINT flags = HIWORD(wParam) & (UISF_HIDEFOCUS | UISF_HIDEACCEL | UISF_ACTIVE);
  switch (LOWORD(wParam)) {
    case UIS_SET:
      return state | flags;
    case UIS_CLEAR:
      return state & ~flags;
    case UIS_INITIALIZE:
      return flags;
    default:
      return state;
  }
}
}  // namespace

extern "C" {

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto w = Get(hwnd);
  if (!w) return 0;
  bool handled = false;
  LRESULT r = DefPaintMessage(hwnd, message, wParam, lParam, &handled);
  if (handled) return r;
  r = DefImeMessage(hwnd, message, wParam, lParam, &handled);
  if (handled) return r;
  if (DefMenuMessage(hwnd, message, wParam, lParam, &r)) return r;
  if (DefShowAsync(hwnd, message, wParam)) return 0;
  if (message == plat::peer::kPeerRequestMessage) return plat::peer::CarryOutRequest(hwnd, lParam);
  switch (message) {
    case WM_NCHITTEST:
      return plat::DefaultHitTest(
          hwnd, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
    case WM_MOUSEACTIVATE: {
      // The parent chain answers first.
      const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
      if (style & WS_CHILD) {
        HWND parent = GetParent(hwnd);
        if (parent) {
          const LRESULT answer = SendMessageW(parent, WM_MOUSEACTIVATE, wParam, lParam);
          if (answer) return answer;
        }
      }
      return MA_ACTIVATE;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(hwnd);
      return 0;
    case WM_NCACTIVATE:
      // The caption shows the new state at once; the client area stays.
      if (IsWindowVisible(hwnd)) DrawNonClientAs(hwnd, wParam != 0);
      return TRUE;
    case WM_SETCURSOR:
      return DefSetCursor(hwnd, wParam, lParam);
    case WM_CANCELMODE:
      plat::CancelScrollTracking(hwnd);
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != hwnd) plat::CancelScrollTracking(hwnd);
      return 0;
    case WM_NCDESTROY:
      plat::CancelScrollTracking(hwnd);
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return DefControlColor(reinterpret_cast<HDC>(wParam), message);
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
      // Unhandled wheel turns travel to the parent.
      const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
      HWND parent = (style & WS_CHILD) ? GetParent(hwnd) : nullptr;
      return parent ? SendMessageW(parent, message, wParam, lParam) : 0;
    }
    case WM_KEYDOWN:
      // F1 asks for help on the focus control (else the active window).
      if (wParam == VK_F1 && !(GetKeyState(VK_SHIFT) & 0x8000) &&
          !(GetKeyState(VK_CONTROL) & 0x8000)) {
        HWND target = GetFocus();
        if (!target) target = GetActiveWindow();
        if (!target) return 0;
        HELPINFO info{};
        info.cbSize = sizeof info;
        info.iContextType = HELPINFO_WINDOW;
        info.iCtrlId = GetDlgCtrlID(target);
        info.hItemHandle = target;
        info.dwContextId = GetWindowContextHelpId(target);
        GetCursorPos(&info.MousePos);
        SendMessageW(target, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
      }
      return 0;
    case WM_CHANGEUISTATE: {
      // A child's request goes up; the top-level window decides and sends
      // the update down its tree when something changes. Initialising
      // hides both cues unless the user keeps them always shown.
      if (LOWORD(wParam) < UIS_SET || LOWORD(wParam) > UIS_INITIALIZE) return 0;
      const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
      HWND parent = (style & WS_CHILD) ? GetParent(hwnd) : nullptr;
      if (parent) return SendMessageW(parent, message, wParam, lParam);
      WPARAM update = wParam;
      if (LOWORD(wParam) == UIS_INITIALIZE) {
        BOOL cues = FALSE;
        SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &cues, 0);
        update = MAKEWPARAM(UIS_INITIALIZE, cues ? 0 : UISF_HIDEFOCUS | UISF_HIDEACCEL);
      }
      const UINT state = UiStateOf(hwnd);
      if (ChangedUiState(state, update) != state || LOWORD(update) == UIS_INITIALIZE) {
        SendMessageW(hwnd, WM_UPDATEUISTATE, update, 0);
      }
      return 0;
    }
    case WM_UPDATEUISTATE: {
      const UINT state = ChangedUiState(UiStateOf(hwnd), wParam);
      if (state) {
        SetPropW(hwnd, kUiStateProp, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(state)));
      } else {
        RemovePropW(hwnd, kUiStateProp);
      }
      for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        SendMessageW(c, WM_UPDATEUISTATE, wParam, lParam);
      }
      return 0;
    }
    case WM_QUERYUISTATE:
      return UiStateOf(hwnd);
    case WM_HELP: {
      // Unhandled help goes up: a child's to its parent, an owned window's
      // to its owner.
      const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
      HWND up = (style & WS_CHILD) ? GetParent(hwnd) : GetWindow(hwnd, GW_OWNER);
      return up ? SendMessageW(up, WM_HELP, wParam, lParam) : TRUE;
    }
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (lParam & (1 << 29))) {
        SendMessageW(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_NCLBUTTONDBLCLK:
      // A double click on a bar is a second press.
      if (wParam == HTVSCROLL || wParam == HTHSCROLL) return DefNcButtonDown(hwnd, wParam, lParam);
      if (wParam == HTCAPTION) {
        const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
        if (style & WS_MAXIMIZEBOX) {
          SendMessageW(hwnd, WM_SYSCOMMAND, (style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE,
                       lParam);
        }
      }
      return 0;
    case WM_NCLBUTTONDOWN:
      return DefNcButtonDown(hwnd, wParam, lParam);
    case WM_NCLBUTTONUP: {
      const WPARAM command =
          wParam == HTCLOSE       ? SC_CLOSE
          : wParam == HTMINBUTTON ? SC_MINIMIZE
          : wParam == HTMAXBUTTON
              ? ((GetWindowLongW(hwnd, GWL_STYLE) & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE)
              : 0;
      if (command) SendMessageW(hwnd, WM_SYSCOMMAND, command, lParam);
      return 0;
    }
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
        std::lock_guard<std::mutex> lock(plat::LayerMutex());
        w->text = ToU16(cs->lpszName);
      }
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                       : reinterpret_cast<RECT*>(lParam);
      if (r) DefaultNcCalc(hwnd, r);
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SETTEXT: {
      std::u16string text = lParam ? ToU16(reinterpret_cast<LPCWSTR>(lParam)) : u"";
      bool native;
      {
        std::lock_guard<std::mutex> lock(plat::LayerMutex());
        w->text = text;
        native = w->native;
      }
      if (native) plat::CurrentBackend().SetNativeTitle(reinterpret_cast<uintptr_t>(hwnd), text);
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<LPWSTR>(lParam);
      const int size = static_cast<int>(wParam);
      if (!buffer || size <= 0) return 0;
      std::lock_guard<std::mutex> lock(plat::LayerMutex());
      const int n = std::min(static_cast<int>(w->text.size()), size - 1);
      std::memcpy(buffer, w->text.data(), static_cast<size_t>(n) * sizeof(char16_t));
      buffer[n] = 0;
      return n;
    }
    case WM_GETTEXTLENGTH: {
      std::lock_guard<std::mutex> lock(plat::LayerMutex());
      return static_cast<LRESULT>(w->text.size());
    }
    case WM_WINDOWPOSCHANGED: {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!pos) return 0;
      RECT client;
      DWORD style;
      {
        std::lock_guard<std::mutex> lock(plat::LayerMutex());
        client = w->client;
        style = w->style;
      }
      if (!(pos->flags & SWP_NOCLIENTMOVE)) {
        SendTo(hwnd, WM_MOVE, 0,
               MAKELPARAM(static_cast<WORD>(client.left), static_cast<WORD>(client.top)));
      }
      if (!(pos->flags & SWP_NOCLIENTSIZE)) {
        const WPARAM type = (style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                            : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                    : SIZE_RESTORED;
        SendTo(hwnd, WM_SIZE, type,
               MAKELPARAM(static_cast<WORD>(client.right - client.left),
                          static_cast<WORD>(client.bottom - client.top)));
      }
      return 0;
    }
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          SendTo(hwnd, WM_CLOSE, 0, 0);
          return 0;
        case SC_MINIMIZE:
          ShowWindow(hwnd, SW_MINIMIZE);
          return 0;
        case SC_MAXIMIZE:
          ShowWindow(hwnd, SW_MAXIMIZE);
          return 0;
        case SC_RESTORE:
          ShowWindow(hwnd, SW_RESTORE);
          return 0;
        case SC_MOVE:
        case SC_SIZE:
          RunSizeMove(hwnd, static_cast<UINT>(wParam), lParam);
          return 0;
      }
      return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
      return TRUE;
    case WM_GETMINMAXINFO:
    case WM_SHOWWINDOW:
    default:
      // WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR and WM_UNDO do nothing here;
      // only edit and combo boxes act on them.
      return 0;
  }
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  return proc(hwnd, message, wParam, lParam);
}

BOOL SetWindowContextHelpId(HWND hwnd, DWORD id) {
  return SetPropW(hwnd, kContextHelpProp, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(id)));
}

DWORD GetWindowContextHelpId(HWND hwnd) {
  return static_cast<DWORD>(reinterpret_cast<uintptr_t>(GetPropW(hwnd, kContextHelpProp)));
}

}  // extern "C"
