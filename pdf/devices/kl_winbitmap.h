// Pixels between the engine's bitmaps and the Windows bitmap forms: the
// BITMAPINFO describing an engine bitmap for the GDI calls, engine bitmaps
// from packed DIBs and GDI bitmap handles, device-dependent bitmaps from
// engine bitmaps, and bitmap files loaded into engine bitmaps. Every result
// is a copy; none keeps the caller's pixels.
#ifndef PDF_DEVICES_KL_WINBITMAP_H_
#define PDF_DEVICES_KL_WINBITMAP_H_

#include <memory>

#include "base/ckl_bytestring.h"
#include "base/kl_types.h"
#include "platform/system/win_fwd.h"
#include "platform/system/win_types.h"

class CKL_Bitmap;
class CKL_DIBSource;
struct BITMAPINFO;

// A BITMAPINFO for bitmap: a 40-byte top-down header (biHeight = -height,
// the bitmap's bits per pixel, BI_RGB, other fields 0), then for 1 and 8
// bits per pixel 2 or 256 colour entries: the palette's ARGB values as they
// are stored (blue first), or without a palette black and white (1 bit) or
// the gray ramp (8 bits). Empty when memory runs out.
CKL_ByteString KL_BuildBitmapInfo(const CKL_DIBSource* bitmap);

// Returns an owned bitmap copied from the DIB info + bits: width biWidth,
// height |biHeight|, format biBitCount (1, 8, 24 or 32) plus the alpha flag
// when with_alpha is set (32 bits only). Bottom-up DIBs become top-down;
// the 2 or 256 colour entries after a 1- or 8-bit header (fewer when
// biClrUsed says so; the rest opaque black) become the palette, made
// opaque. Release with delete. Null for other bit counts, compressed DIBs,
// null arguments, sizes the engine refuses, or when memory runs out.
std::unique_ptr<CKL_Bitmap> KL_BitmapFromDIB(const BITMAPINFO* info, const void* bits,
                                             bool with_alpha);
// KL_BitmapFromDIB without alpha.
std::unique_ptr<CKL_Bitmap> KL_BitmapFromDIBInfo(const BITMAPINFO* info, const void* bits);

// Returns an owned GDI bitmap for hdc made from bitmap's pixels
// (CreateDIBitmap with CBM_INIT); delete with DeleteObject. Null when GDI
// refuses it.
HBITMAP KL_CreateDDB(const CKL_DIBSource* bitmap, HDC hdc);

// The size of a GDI bitmap; false (outputs untouched) for a handle that is
// no bitmap.
bool KL_GetBitmapSize(HBITMAP bitmap, KL_INT32* width, KL_INT32* height);

// Returns an owned bitmap loaded from the file at path (UTF-16,
// null-terminated). With the GDI+ extension loaded it decodes any image file
// the codecs read (32-bit images keep their alpha); otherwise Windows bitmap
// files only, as 24 bits. Release with delete; null when the file cannot be
// read or decoded.
std::unique_ptr<CKL_Bitmap> KL_LoadBitmapFile(const char16_t* path);

// Returns an owned bitmap with the pixels of a GDI bitmap, read through hdc
// (null: a memory DC compatible with the screen). 1- and 8-bit bitmaps keep
// their depth and take palette (palette_count ARGB entries; null keeps the
// default); others become 24-bit, or 32-bit made opaque. Release with
// delete; null when GDI copies no rows or memory runs out.
std::unique_ptr<CKL_Bitmap> KL_BitmapFromHBITMAP(HDC hdc, HBITMAP bitmap, const KL_UINT32* palette,
                                                 KL_INT32 palette_count);

#endif  // PDF_DEVICES_KL_WINBITMAP_H_
