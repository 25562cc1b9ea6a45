// Painting and compositing: update regions, WM_PAINT, window DCs over the
// top-level window's surface, scrolling, window regions, layered windows
// and the user32 drawing helpers.
//
// Each visible top-level window owns a plat::Surface of its window
// rectangle; a child window owns no pixels and draws into its top-level
// window's surface through a DC clipped to its visible region. WM_PAINT is
// never queued: it is made at retrieval for the first window of the thread
// (tree pre-order) with an update region or the internal-paint flag.
#ifndef PLATFORM_WIN_WIN_PAINT_H_
#define PLATFORM_WIN_WIN_PAINT_H_

#include <cstdint>
#include <vector>

#include "platform/system/win_constants.h"
#include "platform/system/win_types.h"

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

inline constexpr DWORD DCX_WINDOW = 0x00000001, DCX_CACHE = 0x00000002,
                       DCX_NORESETATTRS = 0x00000004, DCX_CLIPCHILDREN = 0x00000008,
                       DCX_CLIPSIBLINGS = 0x00000010, DCX_PARENTCLIP = 0x00000020,
                       DCX_EXCLUDERGN = 0x00000040, DCX_INTERSECTRGN = 0x00000080,
                       DCX_EXCLUDEUPDATE = 0x00000100, DCX_INTERSECTUPDATE = 0x00000200,
                       DCX_LOCKWINDOWUPDATE = 0x00000400, DCX_VALIDATE = 0x00200000;
inline constexpr DWORD LWA_COLORKEY = 0x00000001, LWA_ALPHA = 0x00000002;
inline constexpr DWORD ULW_COLORKEY = 0x00000001, ULW_ALPHA = 0x00000002, ULW_OPAQUE = 0x00000004;

struct BLENDFUNCTION;

extern "C" {
// Update regions. A null window means every top-level window.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL ValidateRgn(HWND hwnd, HRGN rgn);
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN rgn, UINT flags);
BOOL UpdateWindow(HWND hwnd);
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// Window DCs. Release every DC from GetDC/GetDCEx/GetWindowDC with
// ReleaseDC. GetDC(NULL) is a DC over the composition of the program's
// visible top-level windows; drawing on it writes into their surfaces.
HDC GetDC(HWND hwnd);
HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
HWND WindowFromDC(HDC dc);

// Scrolling. ScrollWindowEx answers the region type of what it uncovered.
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
                   LPRECT update_rect, UINT flags);
BOOL ScrollDC(HDC dc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
              LPRECT update_rect);
BOOL LockWindowUpdate(HWND hwnd);

// Window regions: the window owns the region from a successful call on.
int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw);
int GetWindowRgn(HWND hwnd, HRGN rgn);

// Layered top-level windows. A child window fails with
// ERROR_INVALID_PARAMETER and draws opaque.
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags);
BOOL UpdateLayeredWindow(HWND hwnd, HDC screen_dc, POINT* dst, SIZE* size, HDC src_dc, POINT* src,
                         COLORREF key, BLENDFUNCTION* blend, DWORD flags);

// Rectangle helpers.
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT dst, const RECT* src);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
BOOL InflateRect(LPRECT rect, int dx, int dy);
BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b);
BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b);
BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b);

// System colour brushes: owned by the layer, never deleted by callers.
HBRUSH GetSysColorBrush(int index);
}  // extern "C"

namespace plat {

// A BGRA image, top-down, 4 bytes a pixel with no padding.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A copy of a window's pixels (its client area, or the whole window), as
// composed in its top-level window's surface. Empty for a hidden window.
Image CaptureWindowImage(HWND hwnd, bool client_only);
// The composition of the visible top-level windows over COLOR_DESKTOP.
Image ComposeScreenImage();
// Presents the damage of every top-level surface to the backend. The
// layer calls it before a thread blocks.
void PresentDamage();

}  // namespace plat

#endif  // PLATFORM_WIN_WIN_PAINT_H_
