// One glyph of a text run prepared for composition: its bitmap and origin.
#ifndef PDF_GRAPHICS_CKL_GLYPHPOS_H_
#define PDF_GRAPHICS_CKL_GLYPHPOS_H_

#include <algorithm>
#include <cmath>

#include "base/ckl_rect.h"
#include "base/kl_types.h"

class CKL_GlyphBitmap;

struct CKL_GlyphPos {
  // Borrowed from the glyph cache; null for nothing to draw.
  const CKL_GlyphBitmap* glyph = nullptr;
  // The origin in whole device pixels, and as floats in device space.
  KL_INT32 origin_x = 0;
  KL_INT32 origin_y = 0;
  KL_FLOAT fx = 0;
  KL_FLOAT fy = 0;
};

// Glyph origins in whole device pixels are kept within this distance of
// the device's origin: a glyph placed there still misses every device, and
// adding a glyph bitmap's offsets and size to it cannot overflow.
inline constexpr KL_INT32 kGlyphOriginLimit = 1 << 30;

// The origin of a glyph at device coordinate v, rounded down; NaN lands
// outside the device.
inline KL_INT32 KL_GlyphOriginFloor(double v) {
  if (!(v > -kGlyphOriginLimit)) return -kGlyphOriginLimit;
  if (v >= kGlyphOriginLimit) return kGlyphOriginLimit;
  return static_cast<KL_INT32>(std::floor(v));
}

// The origin of a glyph at device coordinate v, rounded as KL_Round.
inline KL_INT32 KL_GlyphOriginRound(double v) {
  return std::clamp(KL_Round(v), -kGlyphOriginLimit, kGlyphOriginLimit);
}

#endif  // PDF_GRAPHICS_CKL_GLYPHPOS_H_
