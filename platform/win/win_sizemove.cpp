// The move/size loop of DefWindowProcW (SC_MOVE, SC_SIZE) on the layer's
// nested loop with capture, and the non-client clicks that lead to it.
#include <algorithm>

#include "platform/win/internal/input_state.h"
#include "platform/win/win_scrollbar.h"

namespace plat {
namespace win_detail {

void GetMinMax(HWND hwnd, MINMAXINFO* mmi);

namespace sizemove_detail {

// The loop's filter code for WH_MSGFILTER hooks.
constexpr int kMsgfSizeMove = MSGF_MAX;
constexpr UINT kWmszLeft = 1, kWmszRight = 2, kWmszTop = 3, kWmszTopLeft = 4, kWmszTopRight = 5,
               kWmszBottom = 6, kWmszBottomLeft = 7, kWmszBottomRight = 8;

struct Track {
  HWND hwnd = nullptr;
  bool move = true;
  UINT edge = 0;
  RECT start{};  // screen
  POINT start_pt{};
  HHOOK hook = nullptr;
};
thread_local Track* t_track = nullptr;

bool HasLeft(UINT e) { return e == kWmszLeft || e == kWmszTopLeft || e == kWmszBottomLeft; }
bool HasRight(UINT e) { return e == kWmszRight || e == kWmszTopRight || e == kWmszBottomRight; }
bool HasTop(UINT e) { return e == kWmszTop || e == kWmszTopLeft || e == kWmszTopRight; }
bool HasBottom(UINT e) { return e == kWmszBottom || e == kWmszBottomLeft || e == kWmszBottomRight; }

void Place(const Track& t, RECT r) {
  HWND parent = (GetWindowLongW(t.hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(t.hwnd) : nullptr;
  if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  SetWindowPos(t.hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void Step(Track& t, POINT pt) {
  const int dx = pt.x - t.start_pt.x, dy = pt.y - t.start_pt.y;
  RECT r = t.start;
  if (t.move) {
    OffsetRect(&r, dx, dy);
    SendMessageW(t.hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&r));
  } else {
    if (HasLeft(t.edge)) r.left += dx;
    if (HasRight(t.edge)) r.right += dx;
    if (HasTop(t.edge)) r.top += dy;
    if (HasBottom(t.edge)) r.bottom += dy;
    MINMAXINFO mmi;
    GetMinMax(t.hwnd, &mmi);
    const int w = std::clamp<int>(r.right - r.left, mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x);
    const int h = std::clamp<int>(r.bottom - r.top, mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y);
    if (HasLeft(t.edge)) {
      r.left = r.right - w;
    } else {
      r.right = r.left + w;
    }
    if (HasTop(t.edge)) {
      r.top = r.bottom - h;
    } else {
      r.bottom = r.top + h;
    }
    SendMessageW(t.hwnd, WM_SIZING, t.edge, reinterpret_cast<LPARAM>(&r));
  }
  Place(t, r);
}

LRESULT FilterHook(int code, WPARAM wParam, LPARAM lParam) {
  Track* t = t_track;
  auto* msg = reinterpret_cast<MSG*>(lParam);
  if (code != kMsgfSizeMove || !t || !msg) return CallNextHookEx(nullptr, code, wParam, lParam);
  if (GetCapture() != t->hwnd) {
    EndNestedLoop(t->hwnd, 0);
    return 0;
  }
  switch (msg->message) {
    case WM_MOUSEMOVE:
      Step(*t, msg->pt);
      return 1;
    case WM_LBUTTONUP:
      Step(*t, msg->pt);
      EndNestedLoop(t->hwnd, 1);
      return 1;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (msg->wParam == VK_ESCAPE) {
        Place(*t, t->start);
        EndNestedLoop(t->hwnd, 0);
      } else if (msg->wParam == VK_RETURN) {
        EndNestedLoop(t->hwnd, 1);
      }
      return 1;
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return 1;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace sizemove_detail

using namespace sizemove_detail;

// Runs the loop: the window follows the pointer until the button is
// released (or Return); Escape puts it back where it started.
void RunSizeMove(HWND hwnd, UINT command, LPARAM lParam) {
  if (t_track) return;
  Track t;
  t.hwnd = hwnd;
  t.move = (command & 0xFFF0) == SC_MOVE;
  t.edge = command & 0x000F;
  GetWindowRect(hwnd, &t.start);
  t.start_pt = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  if (!lParam) GetCursorPos(&t.start_pt);
  t_track = &t;
  SetCapture(hwnd);
  SendMessageW(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  t.hook = SetWindowsHookExW(WH_MSGFILTER, FilterHook, nullptr, GetCurrentThreadId());
  NestedLoopParams p;
  p.window = hwnd;
  p.filter_code = kMsgfSizeMove;
  p.disable_owner = false;
  RunNestedLoop(p);
  UnhookWindowsHookEx(t.hook);
  t_track = nullptr;
  if (GetCapture() == hwnd) ReleaseCapture();
  if (IsWindow(hwnd)) SendMessageW(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

// DefWindowProcW's non-client button-down: the caption moves, the borders
// size.
LRESULT DefNcButtonDown(HWND hwnd, WPARAM hit, LPARAM lParam) {
  const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  switch (hit) {
    case HTVSCROLL:
    case HTHSCROLL:
      plat::StartScrollTracking(
          hwnd, hit == HTVSCROLL ? SB_VERT : SB_HORZ,
          POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case HTSIZE:
      // The size box where both bars meet sizes from the bottom-right corner.
      if ((style & WS_THICKFRAME) && !(style & WS_MAXIMIZE)) {
        SendMessageW(hwnd, WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, lParam);
      }
      return 0;
    case HTCAPTION:
      if (!(style & WS_MAXIMIZE)) SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
      return 0;
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
      if (style & WS_THICKFRAME) {
        SendMessageW(hwnd, WM_SYSCOMMAND, SC_SIZE | (hit - HTLEFT + 1), lParam);
      }
      return 0;
  }
  return 0;
}

}  // namespace win_detail
}  // namespace plat
