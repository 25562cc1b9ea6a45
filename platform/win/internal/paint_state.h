// Painting's shared internals: the paint lock, visible regions, window DCs
// and the surfaces of top-level windows.
//
// Lock order: the paint lock may be taken first and the layer's lock
// briefly inside it (GDI calls take it too); never the other way round. No
// window procedure runs under the paint lock.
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
