// Blending a colour over pixels read back from the screen, for drawings
// that must show what lies beneath them.
#ifndef PDF_GRAPHICS_KL_BLENDIMAGE_H_
#define PDF_GRAPHICS_KL_BLENDIMAGE_H_

#include <cstdint>

// Blends `color` (red in the lowest byte, then green, then blue; the top
// byte is ignored) with `alpha` (0 leaves the image, 255 covers it; values
// outside are clamped) over a 24-bit image whose pixels are blue, green,
// red bytes, rows `pitch` bytes apart. Each channel becomes
// (pixel * (255 - alpha) + colour * alpha) / 255, rounded. Nothing happens
// for a null buffer, a size of 0 or less, or a pitch shorter than a row.
void KL_BlendImage24(uint8_t* buffer, int32_t width, int32_t height, int32_t pitch, uint32_t color,
                     int32_t alpha);

#endif  // PDF_GRAPHICS_KL_BLENDIMAGE_H_
