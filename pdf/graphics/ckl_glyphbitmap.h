// One rendered glyph: its coverage bitmap and where it sits from the glyph
// origin. Made by the glyph cache, which owns it.
#ifndef PDF_GRAPHICS_CKL_GLYPHBITMAP_H_
#define PDF_GRAPHICS_CKL_GLYPHBITMAP_H_

#include "base/kl_memory.h"
#include "pdf/graphics/ckl_bitmap.h"

class CKL_GlyphBitmap : public CKL_Object {
 public:
  // Device pixels from the origin up to the bitmap's first row.
  KL_INT32 top_ = 0;
  // Device pixels from the origin to the bitmap's first column.
  KL_INT32 left_ = 0;
  // Coverage: 0x101 in mono mode, else 0x108 (in LCD mode three samples a
  // pixel, so three times the glyph's width).
  CKL_Bitmap bitmap_;
};

#endif  // PDF_GRAPHICS_CKL_GLYPHBITMAP_H_
