// One rendered glyph: its coverage bitmap and where it sits from the glyph
// origin. Made by the glyph cache, which owns it.
#ifndef PDF_GRAPHICS_CKL_GLYPHBITMAP_H_
#define PDF_GRAPHICS_CKL_GLYPHBITMAP_H_

#include <array>
#include <vector>

#include "base/kl_memory.h"
#include "pdf/graphics/ckl_bitmap.h"

// gamma[v] = 255 x (v / 255)^(1 / 1.1), rounded: the weight an LCD sample of
// coverage v blends its colour with, a little stronger so thin stems keep
// their weight. Only 0 maps to 0 and only 255 to 255.
const std::array<KL_BYTE, 256>& KL_LcdGamma();

class CKL_GlyphBitmap : public CKL_Object {
 public:
  // Device pixels from the origin up to the bitmap's first row.
  KL_INT32 top_ = 0;
  // Device pixels from the origin to the bitmap's first column.
  KL_INT32 left_ = 0;
  // Coverage: 0x101 in mono mode, else 0x108 (in LCD mode three samples a
  // pixel, so three times the glyph's width).
  CKL_Bitmap bitmap_;
  // LCD mode: every sample's weight, KL_LcdGamma() of its coverage, the rows
  // of the bitmap's width one after another and then kLcdWeightsPadding
  // zero bytes, so that a 16-byte read from any sample stays inside. Made
  // once with the glyph (a glyph is drawn many times); empty otherwise.
  std::vector<KL_BYTE> lcd_weights_;
  static constexpr size_t kLcdWeightsPadding = 16;

  // Fills lcd_weights_ from bitmap_.
  void MakeLcdWeights();
};

#endif  // PDF_GRAPHICS_CKL_GLYPHBITMAP_H_
