// Painting's shared internals: the paint lock, visible regions, window DCs
// and the surfaces of top-level windows.
//
// Lock order: the paint lock, then the GDI lock, then the layer's lock, then
// a backend's own. Window DCs are set up and regions made under the paint
// lock, so GDI is called inside it; no GDI call may wait for the paint lock,
// and what a GDI call runs for a surface (the screen DC's deferred fill, a
// presented surface's access fence) takes at most the layer's lock and the
// backend's. The layer's lock is held briefly, with no GDI call inside it
// (GDI takes it to make, find and free handles). No window procedure runs
// under the paint lock.
#ifndef PLATFORM_WIN_INTERNAL_PAINT_STATE_H_
#define PLATFORM_WIN_INTERNAL_PAINT_STATE_H_

#include <mutex>

#include "platform/win/internal/window_manager.h"
#include "platform/win/win_paint.h"

namespace plat {
namespace win_detail {

std::recursive_mutex& PaintMutex();

// Internal GetDCEx flag: ignore the window's clipping styles (scrolling
// moves the children's pixels with the parent's).
inline constexpr DWORD kDcxNoStyle = 0x80000000u;

// Painting's part of SetWindowPos, ShowWindow and DestroyWindow. Screen
// rectangles from before the change. Call without the layer's lock.
// old_visible: what PaintVisibleBefore answered before the change (owned,
// released here; may be null).
HRGN PaintVisibleBefore(HWND hwnd, UINT flags);
void PaintAfterPosChange(HWND hwnd, const RECT& old_window, bool was_visible, UINT flags,
                         HRGN old_visible);
void PaintWindowDestroyed(HWND hwnd);
// Recomputes the visible region of every DC handed out (windows moved).
void RefreshWindowDcs();

// The caret's hide and show around painting and scrolling.
void CaretHideForPaint(HWND hwnd);
void CaretShowAfterPaint(HWND hwnd);
void CaretWindowDestroyed(HWND hwnd);

}  // namespace win_detail
}  // namespace plat

#endif  // PLATFORM_WIN_INTERNAL_PAINT_STATE_H_
