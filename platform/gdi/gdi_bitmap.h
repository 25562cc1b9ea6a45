// Bitmaps, DIB sections, DIB transfers and blits. DIB headers are untrusted
// input: sizes, bit counts, colour tables, compression and masks are checked
// before any pixel is read, and oversized images fail the call.
#ifndef PLATFORM_GDI_GDI_BITMAP_H_
#define PLATFORM_GDI_GDI_BITMAP_H_

#include "platform/gdi/gdi_types.h"

extern "C" {

// 1, 24 and 32 bits per pixel; other depths fail with ERROR_INVALID_PARAMETER.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bpp, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bm);
// 32-bit, or monochrome for a memory DC with a monochrome bitmap selected;
// width or height 0 gives the stock 1 x 1 monochrome bitmap.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
// The bits are one block at a stable address until the section is deleted.
// `section` must be null; DIB_PAL_COLORS fails with ERROR_INVALID_PARAMETER.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info,
              UINT usage);
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
              const BITMAPINFO* info, UINT usage);
int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int src_x, int src_y,
                      UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
int StretchDIBits(HDC dc, int x, int y, int width, int height, int src_x, int src_y, int src_width,
                  int src_height, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits);
BOOL GdiFlush();

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                int src_width, int src_height, DWORD rop);
BOOL TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                    int src_width, int src_height, UINT transparent);
BOOL AlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                int src_width, int src_height, BLENDFUNCTION blend);
BOOL GradientFill(HDC dc, TRIVERTEX* vertices, ULONG count, PVOID mesh, ULONG mesh_count,
                  ULONG mode);

}  // extern "C"

namespace plat::gdi {

// Faults in the pages of a large bitmap's pixels on a thread of its own,
// without changing them, so that the first drawing into a bitmap made
// ahead of its use finds its memory there. Small bitmaps, which come from
// the heap already touched, and invalid handles are left alone.
void PrefaultBitmap(HBITMAP bitmap);

}  // namespace plat::gdi

#endif  // PLATFORM_GDI_GDI_BITMAP_H_
