// Pens, brushes, palettes and the object calls every GDI object shares
// (selection, deletion, description, stock objects).
#ifndef PLATFORM_GDI_GDI_OBJECTS_H_
#define PLATFORM_GDI_GDI_OBJECTS_H_

#include "platform/gdi/gdi_types.h"

extern "C" {

// Pens. Width 0 is the one-pixel cosmetic pen; CreatePen with PS_SOLID and
// a width above 1 is geometric with round caps and joins.
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD style_count,
                  const DWORD* style_entries);

HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
// The bitmap's pixels are copied; a monochrome bitmap gives a pattern that
// takes the DC's text (0 bits) and background (1 bits) colours.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateDIBPatternBrushPt(const void* packed_dib, UINT usage);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);

HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background);
UINT RealizePalette(HDC dc);
// A fixed 256-entry palette: the 6 x 6 x 6 colour cube and a ramp of 40
// greys. Surfaces here are 32-bit, which ignore a palette when realised;
// dc is only checked.
HPALETTE CreateHalftonePalette(HDC dc);
COLORREF GetNearestColor(HDC dc, COLORREF color);

// Stock objects have fixed handles and are never deleted.
HGDIOBJ GetStockObject(int id);
// Returns the previous object of that kind; for a region the clip
// complexity (as SelectClipRgn); null (HGDI_ERROR for regions) on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj);
// FALSE for an object selected into a DC; TRUE and nothing for stock objects.
BOOL DeleteObject(HGDIOBJ obj);
int GetObjectW(HGDIOBJ obj, int size, LPVOID buffer);
DWORD GetObjectType(HGDIOBJ obj);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);

}  // extern "C"

inline int GetObject(HGDIOBJ obj, int size, LPVOID buffer) { return GetObjectW(obj, size, buffer); }

#endif  // PLATFORM_GDI_GDI_OBJECTS_H_
