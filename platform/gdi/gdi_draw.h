// Lines, shapes, pixels, rectangle fills and paths. Fills include the left
// and top edges and leave out the right and bottom ones; a shape drawn with
// a null pen is one pixel smaller to the right and below; LineTo leaves out
// its end point; every write goes through the DC's ROP2 mix and clip.
#ifndef PLATFORM_GDI_GDI_DRAW_H_
#define PLATFORM_GDI_GDI_DRAW_H_

#include "platform/gdi/gdi_types.h"

extern "C" {

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT old);
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL PolylineTo(HDC dc, const POINT* points, DWORD count);
BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons);
BOOL PolyBezier(HDC dc, const POINT* points, DWORD count);
BOOL PolyBezierTo(HDC dc, const POINT* points, DWORD count);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Arc(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
BOOL ArcTo(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
BOOL Chord(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
BOOL Pie(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
BOOL AngleArc(HDC dc, int x, int y, DWORD radius, FLOAT start, FLOAT sweep);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
BOOL DrawFocusRect(HDC dc, const RECT* rect);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

BOOL BeginPath(HDC dc);
BOOL EndPath(HDC dc);
BOOL AbortPath(HDC dc);
BOOL CloseFigure(HDC dc);
BOOL FillPath(HDC dc);
BOOL StrokePath(HDC dc);
BOOL StrokeAndFillPath(HDC dc);
BOOL FlattenPath(HDC dc);
BOOL WidenPath(HDC dc);
HRGN PathToRegion(HDC dc);
// Points in logical units; with count 0 answers the number of points.
int GetPath(HDC dc, LPPOINT points, LPBYTE types, int count);

}  // extern "C"

namespace plat {

// One fill of a batch: a rectangle in logical units and its brush.
struct BrushFill {
  RECT rect;
  HBRUSH brush;
};

// Fills each rectangle with its brush, in order: the pixels FillRect called
// on each in turn makes, with the DC, its clip and each run of one brush
// prepared once (drawings of many small fills, such as 3-D edges). FALSE
// when the DC cannot be drawn on, or when a brush is not one (the fills
// with good brushes are made all the same).
BOOL FillRects(HDC dc, const BrushFill* fills, int count);

}  // namespace plat

#endif  // PLATFORM_GDI_GDI_DRAW_H_
