// The arithmetic of the snapshot tool: the size of the bitmap a marked page
// area becomes, the auto-scroll step of a drag beyond the window, and the
// tint that shows the marked area on screen.
#ifndef TOOLS_TEXT_SNAPSHOT_READER_SNAPSHOTGEOMETRY_H_
#define TOOLS_TEXT_SNAPSHOT_READER_SNAPSHOTGEOMETRY_H_

#include <cstddef>
#include <cstdint>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"

// The largest bitmap a snapshot may become: each side at most this many
// pixels ...
inline constexpr int64_t kReader_SnapshotMaxSide = 32767;
// ... and at most this many pixels in all.
inline constexpr int64_t kReader_SnapshotMaxPixels = int64_t{1} << 28;

// Pixel bounds of the snapshot bitmap in the zoomed device space.
struct Reader_SnapshotBounds {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// The device size of the whole page at the resolution: the page's width and
// height in points (exchanged for rotations 1 and 3) times dpi / 72,
// truncated. False when a result does not fit an int32 or is not positive.
bool Reader_SnapshotDeviceSize(KL_FLOAT page_width, KL_FLOAT page_height, int32_t rotation,
                               int32_t dpi_x, int32_t dpi_y, int32_t* device_width,
                               int32_t* device_height);

// The bitmap's bounds for a selection in page space: its corners mapped by
// page_to_device, each edge times zoom rounded half up (trunc(v + 0.5)).
// False, with bounds untouched, for an empty result or one beyond the limits
// above; the check comes before any allocation, so callers can refuse the
// copy and leave the clipboard as it was.
bool Reader_SnapshotPixelBounds(const CKL_Matrix& page_to_device, const CKL_FloatRect& selection,
                                KL_FLOAT zoom, Reader_SnapshotBounds* bounds);

// One axis of the auto-scroll step while dragging: -20 for a pointer before
// the client area (pointer < 0), +20 beyond it (pointer >= client_extent),
// else 0; then limited by the page's edges in window coordinates so the view
// never scrolls past the page: toward the start at most the part of the page
// before the window (0 once its leading edge is visible), toward the end at
// most page_end - client_extent (0 once its trailing edge is inside).
int32_t Reader_SnapshotScrollStep(int32_t pointer, int32_t client_extent, int32_t page_start,
                                  int32_t page_end);

// Tints 24-bit pixels (blue, green, red) in place: blue becomes
// trunc(blue * 125 / 255 + 130), green and red trunc(value * 125 / 255).
// stride is the byte distance between rows.
void Reader_SnapshotTint(uint8_t* pixels, int32_t width, int32_t height, size_t stride);

#endif  // TOOLS_TEXT_SNAPSHOT_READER_SNAPSHOTGEOMETRY_H_
