#include "pdf/graphics/kl_blendimage.h"

#include <cstddef>

void KL_BlendImage24(uint8_t* buffer, int32_t width, int32_t height, int32_t pitch, uint32_t color,
                     int32_t alpha) {
  if (!buffer || width <= 0 || height <= 0 || pitch < width * 3) return;
  if (alpha < 0) alpha = 0;
  if (alpha > 255) alpha = 255;
  const uint32_t a = static_cast<uint32_t>(alpha);
  const uint32_t keep = 255 - a;
  // Blue, green, red: the pixel byte order.
  const uint32_t channel[3] = {(color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF};
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = buffer + static_cast<ptrdiff_t>(y) * pitch;
    for (int32_t x = 0; x < width * 3; ++x) {
      const uint32_t value = row[x] * keep + channel[x % 3] * a;
      row[x] = static_cast<uint8_t>((value + 127) / 255);
    }
  }
}
