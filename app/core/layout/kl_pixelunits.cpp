#include "app/core/layout/kl_pixelunits.h"

#include <cmath>
#include <limits>

int32_t KL_PixelsFromPoints(float points, int32_t dpi) {
  const double pixels = static_cast<double>(points) * dpi * static_cast<double>(1.0f / 72.0f);
  if (!(pixels > 0)) return 0;
  if (pixels >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(pixels);
}

float KL_PointsFromPixels(int32_t pixels, int32_t dpi) {
  if (dpi <= 0) return 0;
  return static_cast<float>(static_cast<double>(pixels) * 72.0 / dpi);
}
