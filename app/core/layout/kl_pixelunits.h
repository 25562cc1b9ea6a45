// Points and pixels at a resolution.
#ifndef APP_CORE_LAYOUT_KL_PIXELUNITS_H_
#define APP_CORE_LAYOUT_KL_PIXELUNITS_H_

#include <cstdint>

// points x dpi x (1/72 as a float), truncated toward zero; 0 when negative
// or not a number, and at most INT32_MAX.
int32_t KL_PixelsFromPoints(float points, int32_t dpi);
// pixels x 72 / dpi; 0 for a resolution of 0 or less.
float KL_PointsFromPixels(int32_t pixels, int32_t dpi);

#endif  // APP_CORE_LAYOUT_KL_PIXELUNITS_H_
