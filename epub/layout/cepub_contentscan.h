// The content box of a book page's bitmap: the box around every pixel that
// is not white, two pixels wider on each side.
#pragma once

#include "pdf/graphics/ckl_bitmap.h"
#include "base/ckl_rect.h"

// Scans a bitmap of 4-byte pixels (rows from the top, any pitch); a pixel is
// ink unless its first three bytes are all 0xFF. False when no box shows.
// Each row is read once through GetScanline, each side stopping at its first
// ink: top rows downward, bottom rows upward, then only the rows between for
// the left and right edges.
bool EPUB_ScanContentBox(const CKL_Bitmap& bitmap, KL_RECT& box);
