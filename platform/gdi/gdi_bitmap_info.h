// The header of a 32-bit top-down DIB, the form every off-screen image of
// the layer and its callers uses: row 0 is the top row, BGRA bytes.
#ifndef PLATFORM_GDI_GDI_BITMAP_INFO_H_
#define PLATFORM_GDI_GDI_BITMAP_INFO_H_

#include "platform/gdi/gdi_types.h"

namespace plat {

inline BITMAPINFO TopDown32BitmapInfo(int width, int height) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  return bi;
}

}  // namespace plat

#endif  // PLATFORM_GDI_GDI_BITMAP_INFO_H_
