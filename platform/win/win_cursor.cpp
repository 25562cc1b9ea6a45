// Cursors: the current shape handed to the backend, the display count,
// the clip rectangle and WM_SETCURSOR's default.
#include <algorithm>

#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/internal/input_state.h"

namespace plat {
namespace win_detail {
namespace cursor_detail {

constexpr WORD kSystemCursors[] = {32512, 32513, 32514, 32515, 32516, 32642, 32643,
                                   32644, 32645, 32646, 32648, 32649, 32650, 32651};

// The backend's shape of a cursor: a system shape when the handle is one
// of the system cursors, otherwise its id 0 with no image. A system cursor
// not loaded yet cannot be the handle, so none is loaded to compare.
CursorShape ShapeOf(HCURSOR cursor) {
  CursorShape shape;
  if (!cursor) return shape;
  for (WORD id : kSystemCursors) {
    if (LoadedSystemCursor(id) == cursor) {
      shape.system_id = id;
      return shape;
    }
  }
  POINT hot{};
  if (GetHotSpot(cursor, &hot)) {
    shape.hot_x = static_cast<int>(hot.x);
    shape.hot_y = static_cast<int>(hot.y);
  }
  return shape;
}

WORD SizingCursor(LRESULT hit) {
  switch (hit) {
    case HTLEFT:
    case HTRIGHT:
      return 32644;
    case HTTOP:
    case HTBOTTOM:
      return 32645;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
      return 32642;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
      return 32643;
  }
  return 32512;
}

}  // namespace cursor_detail

using namespace cursor_detail;

// DefWindowProcW's WM_SETCURSOR: the parent first, then the class cursor in
// the client area, the sizing cursors on the borders, the arrow elsewhere.
LRESULT DefSetCursor(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  HWND parent = (style & WS_CHILD) ? GetParent(hwnd) : nullptr;
  if (parent && SendMessageW(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
  const auto hit = static_cast<short>(LOWORD(lParam));
  const UINT mouse = HIWORD(lParam);
  if (hit == HTERROR) {
    if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN) {
      MessageBeep(0);
    }
    return FALSE;
  }
  if (hit == HTCLIENT) {
    HCURSOR c = reinterpret_cast<HCURSOR>(GetClassLongPtrW(hwnd, GCLP_HCURSOR));
    if (c) SetCursor(c);
    return FALSE;
  }
  SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(SizingCursor(hit))));
  return FALSE;
}

}  // namespace win_detail
}  // namespace plat

using namespace plat;
using namespace plat::win_detail;
using namespace plat::win_detail::cursor_detail;

extern "C" {

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old;
  bool shown;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    old = IS().cursor_shape;
    IS().cursor_shape = cursor;
    shown = IS().cursor_count >= 0;
  }
  if (old != cursor && shown) CurrentBackend().SetCursor(ShapeOf(cursor));
  return old;
}

HCURSOR GetCursor() {
  std::lock_guard<std::mutex> lock(LayerMutex());
  return IS().cursor_shape;
}

int ShowCursor(BOOL show) {
  int count;
  bool changed;
  HCURSOR shape;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    const bool before = IS().cursor_count >= 0;
    IS().cursor_count += show ? 1 : -1;
    count = IS().cursor_count;
    changed = before != (count >= 0);
    shape = IS().cursor_shape;
  }
  if (changed) CurrentBackend().SetCursor(count >= 0 ? ShapeOf(shape) : CursorShape{});
  return count;
}

BOOL ClipCursor(const RECT* rect) {
  POINT pt;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    InputState& is = IS();
    is.cursor_clipped = rect != nullptr;
    if (rect) is.cursor_clip = *rect;
    pt = is.cursor;
  }
  if (rect &&
      (pt.x < rect->left || pt.x >= rect->right || pt.y < rect->top || pt.y >= rect->bottom)) {
    SetCursorPos(std::clamp<int>(pt.x, rect->left, rect->right - 1),
                 std::clamp<int>(pt.y, rect->top, rect->bottom - 1));
  }
  return TRUE;
}

BOOL GetClipCursor(LPRECT rect) {
  if (!rect) return FALSE;
  const ScreenInfo s = CurrentBackend().Screen();
  std::lock_guard<std::mutex> lock(LayerMutex());
  *rect = IS().cursor_clipped ? IS().cursor_clip : RECT{0, 0, s.width, s.height};
  return TRUE;
}

BOOL GetCursorInfo(PCURSORINFO info) {
  if (!info || info->cbSize < sizeof(CURSORINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(LayerMutex());
  info->flags = IS().cursor_count >= 0 ? CURSOR_SHOWING : 0;
  info->hCursor = IS().cursor_shape;
  info->ptScreenPos = IS().cursor;
  return TRUE;
}

}  // extern "C"
