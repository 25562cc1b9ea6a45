#include "markup/drawing/loupe/reader_magnifierbulge.h"

#include <cmath>
#include <cstddef>
#include <cstring>

void Reader_MagnifierBulge(const uint32_t* src, uint32_t* dst, int32_t radius) {
  if (!src || !dst || radius < 1 || radius > 0x7FFF) return;
  const int64_t side = 2 * int64_t{radius} + 1;
  std::memset(dst, 0, static_cast<size_t>(side * side) * sizeof(uint32_t));
  const double r = radius;
  auto at = [side, radius](int64_t x, int64_t y) {
    return static_cast<size_t>((y + radius) * side + (x + radius));
  };
  // a is the offset on the major axis, b on the minor one (0 <= b <= a).
  for (int64_t a = 0; a <= radius - 1; ++a) {
    for (int64_t b = 0; b <= a; ++b) {
      const double d = std::sqrt(static_cast<double>(a * a + b * b));
      if (d > r) break;
      const double f = 1 / (2 - d / r);
      const int64_t sa = std::lround(f * static_cast<double>(a));
      const int64_t sb = std::lround(f * static_cast<double>(b));
      // The eight images of (a, b) under the square's symmetries.
      const int64_t map[8][4] = {{a, b, sa, sb},     {-a, b, -sa, sb},  {a, -b, sa, -sb},
                                 {-a, -b, -sa, -sb}, {b, a, sb, sa},    {-b, a, -sb, sa},
                                 {b, -a, sb, -sa},   {-b, -a, -sb, -sa}};
      for (const auto& m : map) dst[at(m[0], m[1])] = src[at(m[2], m[3])];
    }
  }
}
