// The content box scan, a row or a run of rows at a time: a page measured at
// a large zoom is tens of millions of pixels, so each pixel costs a byte
// test, not a call.
#include "app/core/layout/creader_contentscan.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "app/core/layout/creader_inkrows.h"

namespace creader_framerenderer {

MeasureSize MeasuringSize(int32_t width, int32_t height) {
  MeasureSize size{width, height};
  const double pixels = static_cast<double>(width) * height;
  if (pixels > kMaxMeasurePixels) {
    const double scale = std::sqrt(kMaxMeasurePixels / pixels);
    const double w = width * scale;
    const double h = height * scale;
    size = {std::max(1, static_cast<int32_t>(std::ceil(w))),
            std::max(1, static_cast<int32_t>(std::ceil(h)))};
    // A page millions of times longer than wide scales to a side under two
    // pixels; rounded up to one or two, it would leave a bitmap of up to
    // eleven times the bound (760 MB for a page of 2^31 x 1 pixels). The
    // long side then takes only what the short one leaves it.
    constexpr int32_t kBound = static_cast<int32_t>(kMaxMeasurePixels);
    if (h < 2) size.width = std::min(size.width, kBound / size.height);
    if (w < 2) size.height = std::min(size.height, kBound / size.width);
  }
  // A side past kMaxMeasureSide is measured at that length, whatever the
  // other: a page far longer than wide (a box 2^31 units wide) otherwise
  // took the whole bound, a 64 MB bitmap of two rows, cleared, drawn and
  // scanned for ink that covers a few of its pixels.
  size.width = std::min(size.width, kMaxMeasureSide);
  size.height = std::min(size.height, kMaxMeasureSide);
  return size;
}

bool ScanContentBox(const CKL_Bitmap& bitmap, CReader_ContentBox& box) {
  const int32_t w = bitmap.GetWidth();
  const int32_t h = bitmap.GetHeight();
  const KL_BYTE* buffer = bitmap.GetBuffer();
  if (w <= 0 || h <= 0 || !buffer) return false;
  // Rows found by their offset, not a call each: a page whose box is far
  // longer than wide is measured as millions of rows of one pixel.
  const size_t pitch = static_cast<size_t>(bitmap.GetPitch());
  auto row_at = [buffer, pitch](int32_t y) { return buffer + static_cast<size_t>(y) * pitch; };

  // Rows that follow each other with no padding are one run of pixels: a
  // page far longer than wide is measured as millions of rows of a pixel or
  // two, whose white rows are then passed in one search, not a call each.
  const int64_t pixels = static_cast<int64_t>(w) * h;
  const bool run = pitch == static_cast<size_t>(w) * 4 && pixels < INT32_MAX;
  const int32_t total = run ? static_cast<int32_t>(pixels) : 0;

  // The first row with ink, and its first ink pixel x0.
  int32_t top = -1;
  int32_t x0 = 0;
  if (run) {
    const int32_t at = creader_inkrows::FirstInk(buffer, 0, total);
    if (at < total) {
      top = at / w;
      x0 = at % w;
    }
  } else {
    for (int32_t y = 0; y < h; ++y) {
      const KL_BYTE* row = row_at(y);
      int32_t x = creader_inkrows::FirstInk(row, 0, w);
      if (x < w) {
        top = y;
        x0 = x;
        break;
      }
    }
  }
  if (top < 0) return false;

  // The leftmost column up to x0 with ink below the top row, and u, the
  // first row below the top where that column has ink: the first row whose
  // first ink lies left of every row above it. Without one, left and u stay
  // 0.
  int32_t left = 0;
  int32_t u = 0;
  int32_t limit = x0 + 1;  // columns still able to lower left
  if (run) {
    // Each search finds the next row with ink and its first ink pixel.
    for (int32_t from = (top + 1) * w; from < total && limit > 0;) {
      const int32_t at = creader_inkrows::FirstInk(buffer, from, total);
      if (at >= total) break;
      const int32_t y = at / w;
      if (at % w < limit) {
        left = at % w;
        u = y;
        limit = left;
      }
      from = (y + 1) * w;
    }
  } else {
    for (int32_t y = top + 1; y < h && limit > 0; ++y) {
      const KL_BYTE* row = row_at(y);
      int32_t x = creader_inkrows::FirstInk(row, 0, limit);
      if (x < limit) {
        left = x;
        u = y;
        limit = x;
      }
    }
  }

  // The last row below u with ink from left on.
  int32_t bottom = h - 1;
  if (run) {
    // Each search finds the last row with ink and its last ink pixel; a row
    // whose last ink lies left of left has none from left on.
    const int32_t first = (u + 1) * w;
    for (int32_t to = total; to > first;) {
      const int32_t at = creader_inkrows::LastInk(buffer, first, to);
      if (at < first) break;
      const int32_t y = at / w;
      if (at % w >= left) {
        bottom = y + 1;
        break;
      }
      to = y * w;
    }
  } else {
    for (int32_t y = h - 1; y > u; --y) {
      const KL_BYTE* row = row_at(y);
      if (creader_inkrows::FirstInk(row, left, w) < w) {
        bottom = y + 1;
        break;
      }
    }
  }
  bottom = std::max(bottom, u);

  // The rightmost column past x0 with ink in the rows between the top and
  // the bottom.
  int32_t last = x0;  // columns past it can still raise right
  for (int32_t y = top + 1; y < bottom && last < w - 1; ++y) {
    const KL_BYTE* row = row_at(y);
    last = std::max(last, creader_inkrows::LastInk(row, last + 1, w));
  }
  if (last <= x0) return false;
  const double right = last + 0.5;
  box.left = std::trunc(left - 2.0);
  box.top = std::trunc(top - 2.0);
  box.right = std::trunc(right + 2.0);
  box.bottom = std::trunc(bottom + 2.0);
  return true;
}

}  // namespace creader_framerenderer
