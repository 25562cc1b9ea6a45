// The content box scan, a row at a time: a page at a large zoom is tens of
// millions of pixels, so each pixel costs a byte test, not a call.
#include "epub/layout/cepub_contentscan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/core/layout/creader_inkrows.h"

bool EPUB_ScanContentBox(const CKL_Bitmap& bitmap, KL_RECT& box) {
  const int32_t w = bitmap.GetWidth(), h = bitmap.GetHeight();
  if (w <= 0 || h <= 0) return false;
  int32_t top = -1, first = 0;
  for (int32_t y = 0; y < h; ++y) {
    const KL_BYTE* row = bitmap.GetScanline(y);
    if (!row) return false;
    const int32_t x = creader_inkrows::FirstInk(row, 0, w);
    if (x < w) {
      top = y;
      first = x;
      break;
    }
  }
  if (top < 0) return false;
  int32_t left = first;
  for (int32_t y = top + 1; y < h && left > 0; ++y)
    left = creader_inkrows::FirstInk(bitmap.GetScanline(y), 0, left);
  int32_t bottom = top + 1;
  for (int32_t y = h - 1; y > top; --y) {
    if (creader_inkrows::FirstInk(bitmap.GetScanline(y), left, w) < w) {
      bottom = y + 1;
      break;
    }
  }
  // The rightmost column past first with ink from the top row to the bottom.
  int32_t last = first;
  for (int32_t y = top; y < bottom && last < w - 1; ++y)
    last = std::max(last, creader_inkrows::LastInk(bitmap.GetScanline(y), last + 1, w));
  if (last <= first) return false;
  const double right = last + 0.5;
  box = KL_RECT{left - 2, top - 2, static_cast<int32_t>(std::trunc(right + 2)), bottom + 2};
  return true;
}
