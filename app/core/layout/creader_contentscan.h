// The content box of a rendered page: the smallest box around every pixel
// that is not white, found from the page's bitmap for fit visible.
#pragma once

#include <cstdint>

#include "app/core/layout/creader_compactdocview.h"
#include "pdf/graphics/ckl_bitmap.h"

namespace creader_framerenderer {

// Scans a bitmap of 4-byte pixels (rows from the top, any pitch); a pixel
// is ink unless its first three bytes are all 0xFF. False when the page
// shows no box. Reads each row once through GetScanline and stops each side
// at its first ink: top rows downward, bottom rows upward, then only the
// band between them for the left and right edges.
bool ScanContentBox(const CKL_Bitmap& bitmap, CReader_ContentBox& box);

// The most pixels a content box measurement renders: 4096 x 4096, 64 MB,
// past any page at 400% on a 4K screen.
constexpr double kMaxMeasurePixels = 4096.0 * 4096.0;

// The longest side a content box measurement renders: 65536 pixels, past
// a page of the format's largest box (14,400 units a side) at 300 dpi.
constexpr int32_t kMaxMeasureSide = 65536;

// The bitmap a page of width x height display pixels (both positive) is
// measured in: the page's own size up to kMaxMeasurePixels; past that a
// size scaled down to about as many pixels, each side at least one pixel;
// then each side at most kMaxMeasureSide. Never fails.
struct MeasureSize {
  int32_t width;
  int32_t height;
};
MeasureSize MeasuringSize(int32_t width, int32_t height);

}  // namespace creader_framerenderer
