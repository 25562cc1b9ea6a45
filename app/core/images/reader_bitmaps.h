// Engine bitmaps to and from Windows bitmaps for the interface chrome: DIB
// sections made from bitmaps, the small icon sizes, alpha premultiplication
// and 32-bit pixel reads.
#ifndef APP_CORE_IMAGES_READER_BITMAPS_H_
#define APP_CORE_IMAGES_READER_BITMAPS_H_

#include <memory>

#include "platform/system/win_fwd.h"
#include "platform/system/win_types.h"

class CKL_Bitmap;
class CKL_DIBSource;
struct BITMAPINFO;

// A new top-down DIB section with the bitmap's size, bits per pixel and
// rows (1-, 4- and 8-bit bitmaps with their palette, or a grey ramp); the
// caller owns it. Null for null or when the section cannot be made.
HBITMAP Reader_CreateDIBSection(const CKL_DIBSource* bitmap);
// The same section with its alpha premultiplied (Reader_PremultiplyAlpha
// without the check), as the bars' image lists take pictures.
HBITMAP Reader_CreatePremultipliedSection(const CKL_DIBSource* bitmap);
// The bitmap stretched to 16 x 16, 24 x 24 or 32 x 32; null for null.
std::unique_ptr<CKL_Bitmap> Reader_ScaleBitmapTo16(const CKL_DIBSource* bitmap);
std::unique_ptr<CKL_Bitmap> Reader_ScaleBitmapTo24(const CKL_DIBSource* bitmap);
std::unique_ptr<CKL_Bitmap> Reader_ScaleBitmapTo32(const CKL_DIBSource* bitmap);

// Multiplies each colour channel of a 32-bit DIB section by its alpha
// (truncating). With check, a section whose every pixel has alpha at least
// each of its channels counts as premultiplied and is left alone. 0 when the
// bitmap is not a 32-bit DIB section, else 1.
int Reader_PremultiplyAlpha(HBITMAP bitmap, bool check);
// 1 with a 52-byte BITMAPINFO and the bitmap's 32-bit pixels, both from
// malloc (the caller frees them with free); 0, allocating nothing, for
// other bitmaps or on failure.
int Reader_GetBitmapBits32(HDC dc, HBITMAP bitmap, BITMAPINFO** info, void** bits);

#endif  // APP_CORE_IMAGES_READER_BITMAPS_H_
