// One glyph of a text run prepared for composition: its bitmap and origin.
#ifndef PDF_GRAPHICS_CKL_GLYPHPOS_H_
#define PDF_GRAPHICS_CKL_GLYPHPOS_H_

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

#endif  // PDF_GRAPHICS_CKL_GLYPHPOS_H_
