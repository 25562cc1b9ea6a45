#include "annot/drawing/loupe/reader_loupemath.h"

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
