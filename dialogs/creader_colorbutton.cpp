#include "dialogs/creader_colorbutton.h"

#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win.h"

namespace colorbutton {

// The colour lives in the window's user data, so a button made by a
// dialog template works before any object attaches to it.
uint32_t ColorOf(HWND window) {
  return static_cast<uint32_t>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

// A push-button frame with the colour filling its inside; a disabled
// button shows grey instead of its colour.
constexpr COLORREF kDisabledFill = RGB(125, 125, 125);

void Paint(HWND window) {
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(window, &paint);
  RECT rect{};
  ::GetClientRect(window, &rect);
  const bool enabled = ::IsWindowEnabled(window) != 0;
  const bool focused = ::GetFocus() == window;
  RECT frame = rect;
  ::DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH);
  const int dx = ::GetSystemMetrics(SM_CXEDGE), dy = ::GetSystemMetrics(SM_CYEDGE);
  RECT inside = {rect.left + dx, rect.top + dy, rect.right - dx, rect.bottom - dy};
  HBRUSH fill = ::CreateSolidBrush(enabled ? ColorOf(window) : kDisabledFill);
  ::FillRect(dc, &inside, fill);
  ::DeleteObject(fill);
  if (enabled && focused) {
    RECT focus = {inside.left + 1, inside.top + 1, inside.right - 1, inside.bottom - 1};
    ::DrawFocusRect(dc, &focus);
  }
  ::EndPaint(window, &paint);
}

void Click(HWND window) {
  const int id = ::GetDlgCtrlID(window);
  ::SendMessageW(::GetParent(window), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(window));
}

LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_LBUTTONDOWN:
      ::SetFocus(window);
      return 0;
    case WM_LBUTTONUP:
      Click(window);
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE) Click(window);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        Click(window);
        return 0;
      }
      break;
    case WM_GETDLGCODE: {
      // Enter stays with the button, which clicks itself.
      const MSG* msg = reinterpret_cast<const MSG*>(lParam);
      const bool enter = msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN;
      return DLGC_BUTTON | (enter ? DLGC_WANTMESSAGE : 0);
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      ::InvalidateRect(window, nullptr, TRUE);
      break;
    default:
      break;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace colorbutton

bool CReader_ColorButton::RegisterWindowClass() {
  WNDCLASSW existing{};
  if (::GetClassInfoW(nullptr, reinterpret_cast<LPCWSTR>(kClassName), &existing)) return true;
  WNDCLASSW wc{};
  wc.lpfnWndProc = colorbutton::WindowProc;
  wc.lpszClassName = reinterpret_cast<LPCWSTR>(kClassName);
  return ::RegisterClassW(&wc) != 0;
}

bool CReader_ColorButton::Create(HWND parent, int32_t id, const RECT& rect) {
  if (!RegisterWindowClass()) return false;
  window_ = ::CreateWindowExW(0, reinterpret_cast<LPCWSTR>(kClassName), nullptr,
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect.left, rect.top,
                              rect.right - rect.left, rect.bottom - rect.top, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  return window_ != nullptr;
}

bool CReader_ColorButton::Attach(HWND dialog, int32_t id) {
  window_ = ::GetDlgItem(dialog, id);
  return window_ != nullptr;
}

void CReader_ColorButton::SetColor(uint32_t color, bool repaint) {
  if (!window_) return;
  ::SetWindowLongPtrW(window_, GWLP_USERDATA, static_cast<LONG_PTR>(color));
  if (repaint) {
    ::InvalidateRect(window_, nullptr, TRUE);
    ::UpdateWindow(window_);
  }
}

uint32_t CReader_ColorButton::GetColor() const {
  return window_ ? colorbutton::ColorOf(window_) : 0;
}

void CReader_ColorButton::Enable(bool enable) {
  if (window_) ::EnableWindow(window_, enable ? TRUE : FALSE);
}
