#include "tools/text/snapshot/reader_snapshotgeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace reader_snapshotgeometry {

// trunc(v + 0.5) into an int32; false when it does not fit (or v is NaN).
bool NearestInt32(double v, int32_t* out) {
  const double t = std::trunc(v + 0.5);
  if (!(t >= std::numeric_limits<int32_t>::min() && t <= std::numeric_limits<int32_t>::max()))
    return false;
  *out = static_cast<int32_t>(t);
  return true;
}

bool TruncPositiveInt32(double v, int32_t* out) {
  const double t = std::trunc(v);
  if (!(t >= 1 && t <= std::numeric_limits<int32_t>::max())) return false;
  *out = static_cast<int32_t>(t);
  return true;
}

}  // namespace reader_snapshotgeometry

bool Reader_SnapshotDeviceSize(KL_FLOAT page_width, KL_FLOAT page_height, int32_t rotation,
                               int32_t dpi_x, int32_t dpi_y, int32_t* device_width,
                               int32_t* device_height) {
  double w = page_width, h = page_height;
  rotation %= 4;
  if (rotation < 0) rotation += 4;
  if (rotation == 1 || rotation == 3) std::swap(w, h);
  int32_t dw = 0, dh = 0;
  if (!reader_snapshotgeometry::TruncPositiveInt32(dpi_x * w / 72.0, &dw) ||
      !reader_snapshotgeometry::TruncPositiveInt32(dpi_y * h / 72.0, &dh))
    return false;
  *device_width = dw;
  *device_height = dh;
  return true;
}

bool Reader_SnapshotPixelBounds(const CKL_Matrix& page_to_device, const CKL_FloatRect& selection,
                                KL_FLOAT zoom, Reader_SnapshotBounds* bounds) {
  CKL_PointF corners[4] = {{selection.left, selection.top},
                           {selection.right, selection.top},
                           {selection.left, selection.bottom},
                           {selection.right, selection.bottom}};
  page_to_device.TransformPoints(corners, 4);
  double min_x = corners[0].x, max_x = corners[0].x;
  double min_y = corners[0].y, max_y = corners[0].y;
  for (const CKL_PointF& p : corners) {
    min_x = std::min<double>(min_x, p.x);
    max_x = std::max<double>(max_x, p.x);
    min_y = std::min<double>(min_y, p.y);
    max_y = std::max<double>(max_y, p.y);
  }
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  if (!reader_snapshotgeometry::NearestInt32(zoom * min_x, &left) ||
      !reader_snapshotgeometry::NearestInt32(zoom * max_x, &right) ||
      !reader_snapshotgeometry::NearestInt32(zoom * min_y, &top) ||
      !reader_snapshotgeometry::NearestInt32(zoom * max_y, &bottom))
    return false;
  const int64_t width = int64_t{right} - left;
  const int64_t height = int64_t{bottom} - top;
  if (width <= 0 || height <= 0) return false;
  if (width > kReader_SnapshotMaxSide || height > kReader_SnapshotMaxSide) return false;
  if (width * height > kReader_SnapshotMaxPixels) return false;
  bounds->left = left;
  bounds->top = top;
  bounds->width = static_cast<int32_t>(width);
  bounds->height = static_cast<int32_t>(height);
  return true;
}

int32_t Reader_SnapshotScrollStep(int32_t pointer, int32_t client_extent, int32_t page_start,
                                  int32_t page_end) {
  if (pointer < 0) {
    // The page's leading edge is visible: nothing more to show before it.
    if (page_start >= 0) return 0;
    return std::max(-20, page_start);
  }
  if (pointer >= client_extent) {
    const int64_t rest = int64_t{page_end} - client_extent;
    if (rest <= 0) return 0;
    return static_cast<int32_t>(std::min<int64_t>(20, rest));
  }
  return 0;
}

void Reader_SnapshotTint(uint8_t* pixels, int32_t width, int32_t height, size_t stride) {
  if (!pixels || width <= 0 || height <= 0) return;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* p = pixels + static_cast<size_t>(y) * stride;
    for (int32_t x = 0; x < width; ++x, p += 3) {
      p[0] = static_cast<uint8_t>(p[0] * 125 / 255 + 130);
      p[1] = static_cast<uint8_t>(p[1] * 125 / 255);
      p[2] = static_cast<uint8_t>(p[2] * 125 / 255);
    }
  }
}
