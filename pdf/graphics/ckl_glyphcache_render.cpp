// Rendering one glyph into a coverage bitmap through FreeType, with the
// substitution record's slant, weight and multiple-master adjustment.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_LCD_FILTER_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_fontmgr.h"
#include "pdf/graphics/ckl_glyphbitmap.h"
#include "pdf/graphics/ckl_glyphcache.h"
#include "pdf/graphics/kl_emboldentables.h"

namespace glyphrender_detail {

// coefficient x 1024 in 16.16, truncated toward zero and saturated.
FT_Fixed Fixed1024(double v) {
  const double scaled = v * 1024;
  if (!(scaled == scaled)) return 0;
  if (scaled >= 2147483647.0) return 2147483647;
  if (scaled <= -2147483647.0) return -2147483647;
  return static_cast<FT_Fixed>(scaled);
}

class TransformKeeper {
 public:
  explicit TransformKeeper(FT_Face face) : face_(face) {
    FT_Get_Transform(face, &matrix_, &delta_);
  }
  ~TransformKeeper() { FT_Set_Transform(face_, &matrix_, &delta_); }
  TransformKeeper(const TransformKeeper&) = delete;
  TransformKeeper& operator=(const TransformKeeper&) = delete;

 private:
  FT_Face face_;
  FT_Matrix matrix_;
  FT_Vector delta_;
};

}  // namespace glyphrender_detail

const std::array<KL_BYTE, 256>& KL_LcdGamma() {
  static const std::array<KL_BYTE, 256> table = [] {
    std::array<KL_BYTE, 256> t{};
    for (int v = 0; v < 256; ++v)
      t[v] = static_cast<KL_BYTE>(std::lround(255.0 * std::pow(v / 255.0, 1 / 1.1)));
    return t;
  }();
  return table;
}

void CKL_GlyphBitmap::MakeLcdWeights() {
  const std::array<KL_BYTE, 256>& gamma = KL_LcdGamma();
  const size_t width = static_cast<size_t>(std::max(bitmap_.GetWidth(), 0));
  const size_t rows = LcdRows();
  lcd_weights_.assign(width * rows + kLcdWeightsPadding, 0);
  KL_BYTE* out = lcd_weights_.data();
  for (size_t y = 0; y < rows; ++y) {
    const KL_BYTE* in = bitmap_.GetScanline(static_cast<KL_INT32>(y));
    for (size_t x = 0; x < width; ++x) *out++ = gamma[in[x]];
  }
  const size_t row_bytes = LcdRowBytes();
  lcd_rgb_weights_.assign(3 * row_bytes * rows, 0);
  KL_BYTE* ordered = lcd_rgb_weights_.data();
  for (ptrdiff_t phase = 0; phase < 3; ++phase) {
    for (size_t y = 0; y < rows; ++y, ordered += row_bytes) {
      if (row_bytes == 0) continue;
      const KL_BYTE* weights = lcd_weights_.data() + y * width;
      // Byte ch of a pixel weighs sample at + 2 - ch - phase: the first
      // pixel's bytes past 2 - phase have none and stay 0.
      for (ptrdiff_t ch = 0; ch <= 2 - phase; ++ch) ordered[ch] = weights[2 - ch - phase];
      for (size_t at = 3; at < row_bytes; at += 3) {
        const KL_BYTE* in = weights + at - phase;
        ordered[at] = in[2];
        ordered[at + 1] = in[1];
        ordered[at + 2] = in[0];
      }
    }
  }
}

std::unique_ptr<CKL_GlyphBitmap> CKL_GlyphCache::RenderGlyph(CKL_Font* font, KL_UINT32 glyph,
                                                             bool cjk_style,
                                                             const CKL_Matrix* matrix,
                                                             int font_width, KL_INT32 anti_alias,
                                                             bool* blank) {
  using namespace glyphrender_detail;
  if (blank) *blank = false;
  if (!font || !matrix) return nullptr;
  FT_Face face = font->GetFace();
  if (!face) {
    // Without a face a glyph is a small grey square (spaces stay empty).
    const KL_UINT32 code = glyph & 0xFFFF;
    if (code == 32 || code == 160) {
      if (blank) *blank = true;
      return nullptr;
    }
    const double e = std::ceil(static_cast<double>(matrix->GetYUnit()));
    if (!(e >= 1 && e <= 2)) return nullptr;
    auto result = std::make_unique<CKL_GlyphBitmap>();
    const KL_INT32 size = static_cast<KL_INT32>(e);
    if (!result->bitmap_.Create(size, size, KL_DIB_8bppMask)) return nullptr;
    std::memset(result->bitmap_.GetBuffer(), 128,
                static_cast<size_t>(result->bitmap_.GetPitch()) * size);
    result->left_ = 0;
    result->top_ = size;
    return result;
  }
  KL_ScopedLock lock(KL_GetFreeTypeLock());
  FT_Matrix ft{Fixed1024(matrix->a), Fixed1024(matrix->c), Fixed1024(matrix->b),
               Fixed1024(matrix->d)};
  CKL_SubstFont* subst = font->GetSubstFont();
  KL_INT32 angle = 0, weight = 0;
  if (subst) {
    if (subst->subst_cjk_ && cjk_style) {
      angle = subst->italic_cjk_ ? -15 : 0;
      weight = subst->weight_cjk_;
    } else {
      angle = subst->italic_angle_;
      weight = subst->weight_;
    }
  }
  if (angle != 0) {
    const KL_INT64 s = KL_ItalicSlant(angle);
    if (font->IsVertical())
      ft.yx = static_cast<FT_Fixed>(ft.yx - s * ft.yy / 100);
    else
      ft.xy = static_cast<FT_Fixed>(ft.xy + s * ft.xx / 100);
  }
  if (subst && (subst->flags_ & CKL_SubstFont::kFlagMM))
    font->AdjustMMParams(glyph, font_width, subst->weight_);
  TransformKeeper keeper(face);
  FT_Set_Transform(face, &ft, nullptr);
  const FT_Int32 flags =
      FT_IS_SFNT(face) ? FT_LOAD_NO_BITMAP : FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING;
  if (KL_LoadGlyphForDrawing(face, glyph, flags) != 0) return nullptr;
  if (subst && !(subst->flags_ & CKL_SubstFont::kFlagMM) && weight > 400) {
    const KL_INT64 scale = std::llabs(ft.xx) + std::llabs(ft.xy);
    FT_Pos strength;
    if (subst->charset_ == 128)
      strength = static_cast<FT_Pos>(scale * KL_EmboldenLevel(KL_EmboldenShiftJisTable, weight) *
                                     2 / 36655);
    else
      strength =
          static_cast<FT_Pos>(scale * KL_EmboldenLevel(KL_EmboldenBitmapTable, weight) / 36655);
    FT_Outline_Embolden(&face->glyph->outline, strength);
  }
  FT_Library_SetLcdFilter(face->glyph->library, FT_LCD_FILTER_DEFAULT);
  const FT_Render_Mode mode = anti_alias == KL_GLYPH_AA_MONO  ? FT_RENDER_MODE_MONO
                              : anti_alias == KL_GLYPH_AA_LCD ? FT_RENDER_MODE_LCD
                                                              : FT_RENDER_MODE_NORMAL;
  if (FT_Render_Glyph(face->glyph, mode) != 0) return nullptr;
  const FT_Bitmap& ft_bitmap = face->glyph->bitmap;
  const KL_INT32 width = static_cast<KL_INT32>(ft_bitmap.width);
  const KL_INT32 rows = static_cast<KL_INT32>(ft_bitmap.rows);
  if (width > KL_MAX_GLYPH_BITMAP || rows > KL_MAX_GLYPH_BITMAP) return nullptr;
  const bool one_bit_source = ft_bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
  const bool lcd = anti_alias == KL_GLYPH_AA_LCD;
  auto result = std::make_unique<CKL_GlyphBitmap>();
  result->left_ = face->glyph->bitmap_left;
  result->top_ = face->glyph->bitmap_top;
  const KL_INT32 out_width = one_bit_source && lcd ? width * 3 : width;
  if (!result->bitmap_.Create(out_width, rows,
                              anti_alias == KL_GLYPH_AA_MONO ? KL_DIB_1bppMask : KL_DIB_8bppMask)) {
    // No bitmap has an empty side: such a glyph covers no pixel.
    if (blank) *blank = out_width == 0 || rows == 0;
    return nullptr;
  }
  CKL_Bitmap& out = result->bitmap_;
  const KL_INT32 src_pitch = std::abs(ft_bitmap.pitch);
  auto src_row = [&](KL_INT32 y) {
    return ft_bitmap.pitch >= 0 ? ft_bitmap.buffer + static_cast<size_t>(y) * src_pitch
                                : ft_bitmap.buffer + static_cast<size_t>(rows - 1 - y) * src_pitch;
  };
  auto dest_row = [&](KL_INT32 y) {
    return out.GetBuffer() + static_cast<size_t>(y) * out.GetPitch();
  };
  if (anti_alias == KL_GLYPH_AA_MONO || one_bit_source) {
    for (KL_INT32 y = 0; y < rows; ++y) {
      const KL_BYTE* s = src_row(y);
      KL_BYTE* d = dest_row(y);
      if (anti_alias == KL_GLYPH_AA_MONO) {
        std::memcpy(d, s, std::min(src_pitch, out.GetPitch()));
        continue;
      }
      for (KL_INT32 x = 0; x < width; ++x) {
        const KL_BYTE v = s[x / 8] >> (7 - x % 8) & 1 ? 255 : 0;
        if (lcd)
          std::memset(d + x * 3, v, 3);
        else
          d[x] = v;
      }
    }
    return result;
  }
  // Grey and LCD samples stretched to the full range.
  KL_INT32 low = 255, high = 0;
  for (KL_INT32 y = 0; y < rows; ++y) {
    const KL_BYTE* s = src_row(y);
    for (KL_INT32 x = 0; x < width; ++x) {
      low = std::min<KL_INT32>(low, s[x]);
      high = std::max<KL_INT32>(high, s[x]);
    }
  }
  const KL_INT32 copy = std::min(src_pitch, out.GetPitch());
  if (low == high || high - low == 255) {
    for (KL_INT32 y = 0; y < rows; ++y) std::memcpy(dest_row(y), src_row(y), copy);
    return result;
  }
  const float factor = 255.0f / static_cast<float>(high - low);
  for (KL_INT32 y = 0; y < rows; ++y) {
    const KL_BYTE* s = src_row(y);
    KL_BYTE* d = dest_row(y);
    for (KL_INT32 x = 0; x < width; ++x) {
      const int v = static_cast<int>(static_cast<float>(s[x] - low) * factor + 0.5f);
      d[x] = static_cast<KL_BYTE>(std::clamp(v, 0, 255));
    }
  }
  return result;
}
