// The system colour brushes and the plain non-client frame: border,
// caption with its buttons and the window scroll-bar areas, drawn from
// system colours.
#include <algorithm>

#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/win/internal/input_state.h"
#include "platform/win/internal/menu_state.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_scrollbar.h"

namespace plat {
namespace win_detail {

RECT NonClient(DWORD style, DWORD ex_style, bool menu);

namespace nonclient_detail {

constexpr int kColorCount = 31;

HBRUSH* Brushes() {
  static HBRUSH* brushes = [] {
    auto* b = new HBRUSH[kColorCount];
    for (int i = 0; i < kColorCount; ++i) b[i] = CreateSolidBrush(GetSysColor(i));
    return b;
  }();
  return brushes;
}

void Fill(HDC dc, RECT r, int color) { FillRect(dc, &r, GetSysColorBrush(color)); }

}  // namespace nonclient_detail

using namespace nonclient_detail;

void DrawNonClientAs(HWND hwnd, bool active) {
  RECT wr, cr;
  if (!GetWindowRect(hwnd, &wr) || !GetClientRect(hwnd, &cr)) return;
  const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  const LONG ex = GetWindowLongW(hwnd, GWL_EXSTYLE);
  const RECT nc = NonClient(static_cast<DWORD>(style), static_cast<DWORD>(ex), false);
  const int w = wr.right - wr.left, h = wr.bottom - wr.top;
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  POINT client_origin{0, 0};
  ClientToScreen(hwnd, &client_origin);
  const RECT client{client_origin.x - wr.left, client_origin.y - wr.top,
                    client_origin.x - wr.left + cr.right, client_origin.y - wr.top + cr.bottom};
  // The frame: everything outside the client area and the scroll bars.
  HRGN frame = CreateRectRgn(0, 0, w, h);
  HRGN inner = CreateRectRgn(nc.left, nc.top, w - nc.right, h - nc.bottom);
  CombineRgn(frame, frame, inner, RGN_DIFF);
  FillRgn(dc, frame, GetSysColorBrush(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
  DeleteObject(inner);
  DeleteObject(frame);
  if ((style & WS_CAPTION) == WS_CAPTION) {
    const int cap = GetSystemMetrics(SM_CYCAPTION);
    const int box = GetSystemMetrics(SM_CXSIZE);
    RECT caption{nc.left, nc.top - cap, w - nc.right, nc.top};
    Fill(dc, caption, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    if (style & WS_SYSMENU) {
      int right = caption.right;
      const UINT kinds[] = {DFCS_CAPTIONCLOSE,
                            (style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX,
                            DFCS_CAPTIONMIN};
      const int buttons = (style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) ? 3 : 1;
      for (int i = 0; i < buttons; ++i) {
        RECT b{right - box + 1, caption.top + 1, right - 1, caption.bottom - 1};
        // The close box follows the system menu's Close item.
        const bool enabled = i == 0
                                 ? SystemCloseEnabled(hwnd)
                                 : (i == 1 ? (style & WS_MAXIMIZEBOX) : (style & WS_MINIMIZEBOX));
        DrawFrameControl(dc, &b, DFC_CAPTION, kinds[i] | (enabled ? 0 : DFCS_INACTIVE));
        right -= box;
      }
    }
  }
  if (!(style & WS_CHILD)) DrawMenuBarAt(hwnd, dc, nc.left, nc.top, w - nc.left - nc.right);
  plat::DrawWindowScrollBars(hwnd, dc, client);
  ReleaseDC(hwnd, dc);
}

void DrawNonClient(HWND hwnd) {
  DrawNonClientAs(hwnd, GetForegroundWindow() == GetAncestor(hwnd, GA_ROOT));
}

}  // namespace win_detail
}  // namespace plat

extern "C" HBRUSH GetSysColorBrush(int index) {
  using namespace plat::win_detail::nonclient_detail;
  if (index < 0 || index >= kColorCount) return nullptr;
  return Brushes()[index];
}
