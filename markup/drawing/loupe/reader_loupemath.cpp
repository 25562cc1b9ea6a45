#include "markup/drawing/loupe/reader_loupemath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

double Reader_LoupeClampMagnify(double value) {
  if (!(value > 0)) return kReader_LoupeMinMagnify;  // also NaN
  if (value >= kReader_LoupeMaxMagnify) return kReader_LoupeMaxMagnify;
  return value;
}

double Reader_LoupeResizeMagnify(int32_t picture_width, int32_t picture_height, int32_t dx,
                                 int32_t dy) {
  const double product = std::fabs(static_cast<double>(dx)) * std::fabs(static_cast<double>(dy));
  if (product == 0) return kReader_LoupeMaxMagnify;
  const double area = (picture_width / 2.0) * (picture_height / 2.0);
  return 100 * std::sqrt(area / product);
}

int32_t Reader_LoupeHalfExtent(int32_t picture_extent, double magnify) {
  magnify = Reader_LoupeClampMagnify(magnify);
  return static_cast<int32_t>(std::lround((picture_extent / 2.0) * 100 / magnify));
}

Reader_LoupeRect Reader_LoupeRestoreRect(const Reader_LoupeRect& stored, int32_t screen_width,
                                         int32_t screen_height) {
  Reader_LoupeRect r = stored;
  r.width = std::max(r.width, kReader_LoupeMinWidth);
  r.height = std::max(r.height, kReader_LoupeMinHeight);
  r.left = std::max(std::min(r.left, screen_width - r.width), 0);
  r.top = std::max(std::min(r.top, screen_height - r.height), 0);
  return r;
}

Reader_LoupeRect Reader_LoupeRegion(int32_t kx, int32_t ky, int32_t half_width,
                                    int32_t half_height) {
  return {kx - half_width, ky - half_height, 2 * half_width, 2 * half_height};
}

int32_t Reader_LoupeHitHandle(const Reader_LoupeRect& region, int32_t x, int32_t y) {
  const int32_t right = region.left + region.width, bottom = region.top + region.height;
  const int32_t corners[4][2] = {
      {region.left, region.top}, {right, region.top}, {right, bottom}, {region.left, bottom}};
  // The handle square is corner - 5 .. corner + 5 (exclusive), grown by 3.
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t cx = corners[i][0], cy = corners[i][1];
    if (x >= cx - 8 && x < cx + 8 && y >= cy - 8 && y < cy + 8) return i + 1;
  }
  return 0;
}

namespace reader_loupemath {

// Steps of 0.1 would otherwise drift (0.9 + 0.1 landing just below 1 and
// taking the small step again); the values live on tenths.
double ToTenths(double value) { return std::round(value * 10) / 10; }

}  // namespace reader_loupemath

double Reader_MagnifierRaise(double magnify) {
  const double next = magnify >= 1 ? magnify + 1 : magnify + 0.1;
  return std::min(reader_loupemath::ToTenths(next), kReader_MagnifierMaxMagnify);
}

double Reader_MagnifierLower(double magnify) {
  const double next = magnify > 2 ? magnify - 1 : magnify - 0.1;
  return std::max(reader_loupemath::ToTenths(next), kReader_MagnifierMinMagnify);
}
