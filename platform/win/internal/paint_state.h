// Painting's shared internals: the paint lock, visible regions, window DCs
// and the surfaces of top-level windows.
//
// Lock order: the paint lock, then the GDI lock, then a backend's own lock,
// then the layer's. Window DCs are set up and regions made under the paint
// lock, so GDI is called inside it; no GDI call may wait for the paint lock,
// and what a GDI call runs for a surface (the screen DC's deferred fill, a
// presented surface's access fence, which waits for the display) takes only
// the later locks. A backend makes no GDI call under its lock, but looks
// windows up. The layer's lock is held briefly, with no GDI or backend call
// inside it (GDI takes it to make, find and free handles); only a surface's
// own small locks are taken under it. No window procedure runs under the
// paint lock.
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
