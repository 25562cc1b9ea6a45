// One rendered glyph: its coverage bitmap and where it sits from the glyph
// origin. Made by the glyph cache, which owns it.
#ifndef PDF_GRAPHICS_CKL_GLYPHBITMAP_H_
#define PDF_GRAPHICS_CKL_GLYPHBITMAP_H_

#include <algorithm>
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
  // LCD mode: the same weights as R, G, B screens blend them, in the memory
  // order of a pixel (blue, green, red), for each of the three phases p of
  // the glyph's first sample (0, 1, 2: that sample drives the first pixel's
  // channel p places on). Pixel c's byte ch weighs sample 3c + 2 - ch - p,
  // 0 where that lies before the first. Rows of 3 x (width / 3) bytes one
  // after another, the phases' sets one after another: a row blends in one
  // pass, with no reordering at each draw.
  std::vector<KL_BYTE> lcd_rgb_weights_;

  // Fills lcd_weights_ and lcd_rgb_weights_ from bitmap_.
  void MakeLcdWeights();
  // True when both weight sets are there for bitmap_ as it is.
  bool HasLcdWeights() const {
    return !lcd_weights_.empty() && lcd_rgb_weights_.size() == 3 * LcdRowBytes() * LcdRows();
  }
  // The first of phase's rows in lcd_rgb_weights_.
  const KL_BYTE* LcdRgbWeights(KL_INT32 phase) const {
    return lcd_rgb_weights_.data() + static_cast<size_t>(phase) * LcdRowBytes() * LcdRows();
  }

 private:
  size_t LcdRows() const {
    return bitmap_.GetBuffer() ? static_cast<size_t>(std::max(bitmap_.GetHeight(), 0)) : 0;
  }
  size_t LcdRowBytes() const {
    return 3 * static_cast<size_t>(std::max(bitmap_.GetWidth(), 0) / 3);
  }
};

#endif  // PDF_GRAPHICS_CKL_GLYPHBITMAP_H_
