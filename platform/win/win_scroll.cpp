// Scrolling pixels: ScrollDC, ScrollWindowEx and ScrollWindow.
#include <algorithm>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/win/internal/input_state.h"
#include "platform/win/internal/paint_state.h"

namespace plat {
namespace win_detail {
namespace scroll_detail {

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// Copies `area` by (dx, dy) on the DC, clipped to `clip`, and answers the
// part of area ∩ clip that received no pixels (a new region).
HRGN ScrollPixels(HDC dc, int dx, int dy, const RECT& area, const RECT& clip) {
  const RECT dest =
      Intersect(RECT{area.left + dx, area.top + dy, area.right + dx, area.bottom + dy}, clip);
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
  BitBlt(dc, area.left + dx, area.top + dy, area.right - area.left, area.bottom - area.top, dc,
         area.left, area.top, SRCCOPY);
  RestoreDC(dc, saved);
  const RECT scope = Intersect(area, clip);
  HRGN uncovered = CreateRectRgnIndirect(&scope);
  HRGN moved = CreateRectRgnIndirect(&dest);
  CombineRgn(uncovered, uncovered, moved, RGN_DIFF);
  DeleteObject(moved);
  return uncovered;
}

}  // namespace scroll_detail
}  // namespace win_detail
}  // namespace plat

using namespace plat;
using namespace plat::win_detail;
using namespace plat::win_detail::scroll_detail;

extern "C" {

BOOL ScrollDC(HDC dc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
              LPRECT update_rect) {
  if (!dc) return FALSE;
  RECT box;
  GetClipBox(dc, &box);
  const RECT area = scroll ? *scroll : box;
  const RECT c = clip ? *clip : area;
  HRGN uncovered = ScrollPixels(dc, dx, dy, area, c);
  if (update) CombineRgn(update, uncovered, nullptr, RGN_COPY);
  if (update_rect) GetRgnBox(uncovered, update_rect);
  DeleteObject(uncovered);
  return TRUE;
}

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
                   LPRECT update_rect, UINT flags) {
  RECT client;
  if (!GetClientRect(hwnd, &client)) return ERROR;
  const RECT area = scroll ? Intersect(*scroll, client) : client;
  const RECT c = clip ? Intersect(*clip, client) : client;
  CaretHideForPaint(hwnd);
  const bool children = flags & SW_SCROLLCHILDREN;
  HDC dc = GetDCEx(hwnd, nullptr, DCX_CACHE | (children ? kDcxNoStyle : 0));
  HRGN uncovered = ScrollPixels(dc, dx, dy, area, c);
  ReleaseDC(hwnd, dc);
  // The part of the update region inside the scrolled area moves along.
  HRGN pending = CreateRectRgn(0, 0, 0, 0);
  if (GetUpdateRgn(hwnd, pending, FALSE) > NULLREGION) {
    HRGN inside = CreateRectRgnIndirect(&area);
    CombineRgn(inside, inside, pending, RGN_AND);
    ValidateRgn(hwnd, inside);
    OffsetRgn(inside, dx, dy);
    HRGN within = CreateRectRgnIndirect(&c);
    CombineRgn(inside, inside, within, RGN_AND);
    InvalidateRgn(hwnd, inside, FALSE);
    DeleteObject(within);
    DeleteObject(inside);
  }
  DeleteObject(pending);
  if (children) {
    std::vector<HWND> kids;
    for (HWND k = GetWindow(hwnd, GW_CHILD); k; k = GetWindow(k, GW_HWNDNEXT)) kids.push_back(k);
    for (HWND k : kids) {
      RECT r;
      GetWindowRect(k, &r);
      MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
      const RECT hit = Intersect(r, area);
      if (scroll && IsRectEmpty(&hit)) continue;
      SetWindowPos(k, nullptr, r.left + dx, r.top + dy, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS);
    }
  }
  if (flags & SW_INVALIDATE) {
    RedrawWindow(
        hwnd, nullptr, uncovered,
        RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0) | (children ? RDW_ALLCHILDREN : 0));
  }
  RECT box;
  const int type = GetRgnBox(uncovered, &box);
  if (update) CombineRgn(update, uncovered, nullptr, RGN_COPY);
  if (update_rect) *update_rect = box;
  DeleteObject(uncovered);
  CaretShowAfterPaint(hwnd);
  return type;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
  return ScrollWindowEx(hwnd, dx, dy, scroll, clip, nullptr, nullptr,
                        SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN)) != ERROR;
}

}  // extern "C"
