// Regions (banded rectangle lists) and the DC's clip.
#ifndef PLATFORM_GDI_GDI_REGION_H_
#define PLATFORM_GDI_GDI_REGION_H_

#include "platform/gdi/gdi_types.h"

extern "C" {

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rect);
HRGN CreatePolygonRgn(const POINT* points, int count, int fill_mode);
HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fill_mode);
// Returns the complexity of the result, ERROR on failure.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
int OffsetRgn(HRGN rgn, int dx, int dy);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL RectInRegion(HRGN rgn, const RECT* rect);
BOOL EqualRgn(HRGN a, HRGN b);
int GetRgnBox(HRGN rgn, LPRECT rect);
// With a null buffer or a size below the need, answers the size needed
// (0 and ERROR_INVALID_PARAMETER... only for a bad handle); otherwise fills
// RGNDATAHEADER and the rectangles and answers the size written.
DWORD GetRegionData(HRGN rgn, DWORD size, LPRGNDATA data);
// The header and count must fit `size`; a scale-and-translate XFORM may be
// given. Fails with ERROR_INVALID_PARAMETER otherwise.
HRGN ExtCreateRegion(const XFORM* xform, DWORD size, const RGNDATA* data);

BOOL FillRgn(HDC dc, HRGN rgn, HBRUSH brush);
BOOL FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int width, int height);
BOOL InvertRgn(HDC dc, HRGN rgn);
BOOL PaintRgn(HDC dc, HRGN rgn);

int SelectClipRgn(HDC dc, HRGN rgn);
int ExtSelectClipRgn(HDC dc, HRGN rgn, int mode);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC dc, int dx, int dy);
int GetClipBox(HDC dc, LPRECT rect);
// 1 with a copy of the application clip in `rgn`, 0 when the DC has none,
// -1 on failure.
int GetClipRgn(HDC dc, HRGN rgn);
BOOL PtVisible(HDC dc, int x, int y);
BOOL RectVisible(HDC dc, const RECT* rect);
BOOL SelectClipPath(HDC dc, int mode);

}  // extern "C"

#endif  // PLATFORM_GDI_GDI_REGION_H_
