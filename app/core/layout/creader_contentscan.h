// The content box of a rendered page: the smallest box around every pixel
// that is not white, found from the page's bitmap for fit visible.
#pragma once

#include "app/core/layout/creader_compactdocview.h"
#include "pdf/graphics/ckl_bitmap.h"

namespace creader_framerenderer {

// Scans a bitmap of 4-byte pixels (rows from the top, any pitch); a pixel
// is ink unless its first three bytes are all 0xFF. False when the page
// shows no box. Reads each row once through GetScanline and stops each side
// at its first ink: top rows downward, bottom rows upward, then only the
// band between them for the left and right edges.
bool ScanContentBox(const CKL_Bitmap& bitmap, CReader_ContentBox& box);

}  // namespace creader_framerenderer
