// Random closed paths for the benchmarks that draw many shapes, so that
// the device and the cairo reference are fed the same outlines.
#ifndef BENCH_RANDOM_SHAPES_H_
#define BENCH_RANDOM_SHAPES_H_

#include <random>

#include "pdf/graphics/ckl_pathdata.h"

namespace bench_util {

// Draws shapes scattered over a width x height area from a seeded
// generator: each is a closed polygon of 3 to 2 + max_polygon_points
// points, or a closed run of 1 to 4 Bezier curves, spread up to spread
// around its centre, with a translucent colour.
class RandomShapes {
 public:
  RandomShapes(unsigned seed, float width, float height, float spread, int max_polygon_points)
      : random_(seed),
        centre_x_(0, width),
        centre_y_(0, height),
        offset_(-spread, spread),
        max_polygon_points_(max_polygon_points) {}

  // Fills path with the next shape and returns its ARGB colour.
  KL_UINT32 Next(bool bezier, CKL_PathData& path) {
    const float cx = centre_x_(random_), cy = centre_y_(random_);
    const int count = bezier ? 1 + 3 * (1 + static_cast<int>(random_() % 4))
                             : 3 + static_cast<int>(random_() % max_polygon_points_);
    path.SetPointCount(count);
    for (int k = 0; k < count; ++k) {
      const KL_INT32 flag = k == 0 ? KL_PT_MOVETO : bezier ? KL_PT_BEZIERTO : KL_PT_LINETO;
      path.SetPoint(k, cx + offset_(random_), cy + offset_(random_),
                    k == count - 1 ? flag | KL_PT_CLOSEFIGURE : flag);
    }
    return (0x40u + random_() % 0x80) << 24 | (random_() & 0xFFFFFF);
  }

  // The generator itself, for a caller that draws more per shape.
  std::mt19937& random() { return random_; }

 private:
  std::mt19937 random_;
  std::uniform_real_distribution<float> centre_x_, centre_y_, offset_;
  int max_polygon_points_;
};

}  // namespace bench_util

#endif  // BENCH_RANDOM_SHAPES_H_
