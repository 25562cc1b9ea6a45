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

// DrawEdge.
inline constexpr UINT BDR_RAISEDOUTER = 0x0001, BDR_SUNKENOUTER = 0x0002, BDR_RAISEDINNER = 0x0004,
                      BDR_SUNKENINNER = 0x0008;
inline constexpr UINT BDR_OUTER = 0x0003, BDR_INNER = 0x000C;
inline constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
                      EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
                      EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER,
                      EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
inline constexpr UINT BF_LEFT = 0x0001, BF_TOP = 0x0002, BF_RIGHT = 0x0004, BF_BOTTOM = 0x0008,
                      BF_TOPLEFT = 0x0003, BF_TOPRIGHT = 0x0006, BF_BOTTOMLEFT = 0x0009,
                      BF_BOTTOMRIGHT = 0x000C, BF_RECT = 0x000F, BF_DIAGONAL = 0x0010,
                      BF_MIDDLE = 0x0800, BF_SOFT = 0x1000, BF_ADJUST = 0x2000, BF_FLAT = 0x4000,
                      BF_MONO = 0x8000;
// DrawFrameControl.
inline constexpr UINT DFC_CAPTION = 1, DFC_MENU = 2, DFC_SCROLL = 3, DFC_BUTTON = 4,
                      DFC_POPUPMENU = 5;
inline constexpr UINT DFCS_CAPTIONCLOSE = 0x0000, DFCS_CAPTIONMIN = 0x0001,
                      DFCS_CAPTIONMAX = 0x0002, DFCS_CAPTIONRESTORE = 0x0003,
                      DFCS_CAPTIONHELP = 0x0004;
inline constexpr UINT DFCS_MENUARROW = 0x0000, DFCS_MENUCHECK = 0x0001, DFCS_MENUBULLET = 0x0002,
                      DFCS_MENUARROWRIGHT = 0x0004, DFCS_MENUARROWUP = 0x0008,
                      DFCS_MENUARROWDOWN = 0x0010;
inline constexpr UINT DFCS_SCROLLUP = 0x0000, DFCS_SCROLLDOWN = 0x0001, DFCS_SCROLLLEFT = 0x0002,
                      DFCS_SCROLLRIGHT = 0x0003, DFCS_SCROLLCOMBOBOX = 0x0005,
                      DFCS_SCROLLSIZEGRIP = 0x0008, DFCS_SCROLLSIZEGRIPRIGHT = 0x0010;
inline constexpr UINT DFCS_BUTTONCHECK = 0x0000, DFCS_BUTTONRADIOIMAGE = 0x0001,
                      DFCS_BUTTONRADIOMASK = 0x0002, DFCS_BUTTONRADIO = 0x0004,
                      DFCS_BUTTON3STATE = 0x0008, DFCS_BUTTONPUSH = 0x0010;
inline constexpr UINT DFCS_INACTIVE = 0x0100, DFCS_PUSHED = 0x0200, DFCS_CHECKED = 0x0400,
                      DFCS_TRANSPARENT = 0x0800, DFCS_HOT = 0x1000, DFCS_ADJUSTRECT = 0x2000,
                      DFCS_FLAT = 0x4000, DFCS_MONO = 0x8000;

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

// The user32 drawing helpers, in the classic look from system colours.
BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags);
BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state);

// Draws text, an icon, a bitmap or what a callback draws, in a state:
// DSS_NORMAL, DSS_UNION (dithered with COLOR_HIGHLIGHT), DSS_DISABLED
// (embossed in COLOR_3DHILIGHT under COLOR_3DSHADOW), DSS_MONO (in `brush`,
// COLOR_WINDOWTEXT when null). `data` is the text (with `wdata` its length,
// 0 for a terminated text), the HICON or HBITMAP, or the callback's value.
// cx and cy of 0 take the item's own size.
typedef BOOL (*DRAWSTATEPROC)(HDC dc, LPARAM data, WPARAM wdata, int cx, int cy);
BOOL DrawStateW(HDC dc, HBRUSH brush, DRAWSTATEPROC proc, LPARAM data, WPARAM wdata, int x, int y,
                int cx, int cy, UINT flags);
inline BOOL DrawState(HDC dc, HBRUSH brush, DRAWSTATEPROC proc, LPARAM data, WPARAM wdata, int x,
                      int y, int cx, int cy, UINT flags) {
  return DrawStateW(dc, brush, proc, data, wdata, x, y, cx, cy, flags);
}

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

// A copy of a window's pixels (its client area, or the whole window) as its
// top-level window's surface holds them (kept while hidden). Empty for a
// window whose top-level window has no surface yet. With a part (in the
// area's own coordinates) only that rectangle of the area is copied, cut to
// the area: a reader of a few pixels need not copy the whole window.
Image CaptureWindowImage(HWND hwnd, bool client_only, const RECT* part = nullptr);
// The composition of the visible top-level windows over COLOR_DESKTOP.
Image ComposeScreenImage();
// Presents the damage of every top-level surface to the backend. The
// layer calls it before a thread blocks.
void PresentDamage();

// A DC to measure text on for `window`, for code that measures on every
// layout. A window DC works out the window's visible region, which
// measuring never reads; a memory DC over the screen's metrics measures the
// same. A window whose class keeps its own DC (whose mapping mode and other
// state may have been changed) gets that DC. Release with ReleaseMeasureDC.
HDC GetMeasureDC(HWND window);
void ReleaseMeasureDC(HWND window, HDC dc);

}  // namespace plat

#endif  // PLATFORM_WIN_WIN_PAINT_H_
