// The whole-bitmap compositing operations of CKL_Bitmap: a bitmap, or a
// colour through a mask, onto this bitmap row by row through the row
// compositor, and translucent rectangle fills.
#include <algorithm>
#include <cstring>

#include "base/ckl_rect.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_clipregion.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_rowcompositor.h"
#include "pdf/graphics/ikl_icctranslator.h"
#include "pdf/graphics/kl_cmyk.h"

namespace bitmap_composite_detail {

// The coverage of a clip region with a mask: its bitmap and box; none for
// a rectangle region.
struct ClipCoverage {
  const CKL_Bitmap* mask = nullptr;
  KL_RECT box;

  explicit ClipCoverage(const CKL_ClipRegion* clip_rgn) {
    if (clip_rgn && clip_rgn->GetType() == CKL_ClipRegion::MaskF && clip_rgn->GetMask()) {
      mask = clip_rgn->GetMask();
      box = clip_rgn->GetBox();
    }
  }
  // Coverage of destination row y from column x, or null.
  const KL_BYTE* Row(KL_INT32 x, KL_INT32 y) const {
    if (!mask) return nullptr;
    const KL_BYTE* row = mask->GetScanline(y - box.top);
    return row ? row + (x - box.left) : nullptr;
  }
};

// Row y of an alpha mask from column x, or null without a mask.
inline KL_BYTE* AlphaRow(const CKL_Bitmap* mask, KL_INT32 x, KL_INT32 y) {
  if (!mask) return nullptr;
  const KL_BYTE* row = mask->GetScanline(y);
  return row ? const_cast<KL_BYTE*>(row) + x : nullptr;
}

inline KL_INT32 AlphaOf(KL_UINT32 color, KL_INT32 alpha_flag) {
  return (alpha_flag >> 8) & 0xFF ? alpha_flag & 0xFF : static_cast<KL_INT32>(color >> 24);
}

inline IKL_IccTranslator* IccFor(CKL_IccTransform* transform) {
  if (!transform) return nullptr;
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  return module ? module->GetIccTranslator() : nullptr;
}

}  // namespace bitmap_composite_detail

bool CKL_Bitmap::CompositeBitmap(KL_INT32 dest_left, KL_INT32 dest_top, KL_INT32 width,
                                 KL_INT32 height, const CKL_DIBSource* src, KL_INT32 src_left,
                                 KL_INT32 src_top, KL_INT32 blend_type,
                                 const CKL_ClipRegion* clip_rgn, bool rgb_byte_order,
                                 CKL_IccTransform* icc_transform) {
  using namespace bitmap_composite_detail;
  if (!buffer_ || !src) return false;
  if ((src->GetFormat() >> 8) == KL_DIB_FLAG_MASK || bpp_ < 8) return false;
  GetOverlapRect(dest_left, dest_top, width, height, src->GetWidth(), src->GetHeight(), src_left,
                 src_top, clip_rgn);
  if (width <= 0 || height <= 0) return true;
  const ClipCoverage clip(clip_rgn);
  CKL_RowCompositor compositor;
  if (!compositor.Init(GetFormat(), src->GetFormat(), src->GetPalette(), 0, blend_type,
                       clip.mask != nullptr, rgb_byte_order, 0, icc_transform)) {
    return false;
  }
  const KL_INT32 src_bpp = src->GetBPP();
  const KL_INT32 dest_bytes = bpp_ / 8;
  for (KL_INT32 row = 0; row < height; ++row) {
    const KL_BYTE* src_scan = src->GetScanline(src_top + row);
    if (!src_scan) continue;
    KL_BYTE* dest_scan = buffer_ + static_cast<size_t>(dest_top + row) * pitch_ +
                         static_cast<size_t>(dest_left) * dest_bytes;
    const KL_BYTE* clip_scan = clip.Row(dest_left, dest_top + row);
    const KL_BYTE* src_alpha = AlphaRow(src->GetAlphaMask(), src_left, src_top + row);
    KL_BYTE* dest_alpha = AlphaRow(alpha_mask_.get(), dest_left, dest_top + row);
    if (src_bpp == 1) {
      compositor.CompositePaletteRow(dest_scan, src_scan, src_left, width, clip_scan, src_alpha,
                                     dest_alpha);
    } else if (src_bpp == 8) {
      compositor.CompositePaletteRow(dest_scan, src_scan + src_left, 0, width, clip_scan, src_alpha,
                                     dest_alpha);
    } else {
      src_scan += static_cast<size_t>(src_left) * (src_bpp / 8);
      if (src->IsCmyk())
        compositor.CompositeCmykRow(dest_scan, src_scan, width, clip_scan, src_alpha, dest_alpha);
      else
        compositor.CompositeRgbRow(dest_scan, src_scan, width, clip_scan, src_alpha, dest_alpha);
    }
  }
  return true;
}

bool CKL_Bitmap::CompositeMask(KL_INT32 dest_left, KL_INT32 dest_top, KL_INT32 width,
                               KL_INT32 height, const CKL_DIBSource* mask, KL_UINT32 color,
                               KL_INT32 src_left, KL_INT32 src_top, KL_INT32 blend_type,
                               const CKL_ClipRegion* clip_rgn, bool rgb_byte_order,
                               KL_INT32 alpha_flag, CKL_IccTransform* icc_transform) {
  using namespace bitmap_composite_detail;
  if (!buffer_ || !mask) return false;
  if ((mask->GetFormat() >> 8) != KL_DIB_FLAG_MASK || bpp_ < 8) return false;
  GetOverlapRect(dest_left, dest_top, width, height, mask->GetWidth(), mask->GetHeight(), src_left,
                 src_top, clip_rgn);
  if (width <= 0 || height <= 0) return true;
  if (AlphaOf(color, alpha_flag) == 0) return true;
  const ClipCoverage clip(clip_rgn);
  CKL_RowCompositor compositor;
  if (!compositor.Init(GetFormat(), mask->GetFormat(), nullptr, color, blend_type,
                       clip.mask != nullptr, rgb_byte_order, alpha_flag, icc_transform)) {
    return false;
  }
  const KL_INT32 dest_bytes = bpp_ / 8;
  for (KL_INT32 row = 0; row < height; ++row) {
    const KL_BYTE* mask_scan = mask->GetScanline(src_top + row);
    if (!mask_scan) continue;
    KL_BYTE* dest_scan = buffer_ + static_cast<size_t>(dest_top + row) * pitch_ +
                         static_cast<size_t>(dest_left) * dest_bytes;
    const KL_BYTE* clip_scan = clip.Row(dest_left, dest_top + row);
    KL_BYTE* dest_alpha = AlphaRow(alpha_mask_.get(), dest_left, dest_top + row);
    if (mask->GetBPP() == 1)
      compositor.CompositeBitMaskRow(dest_scan, mask_scan, src_left, width, clip_scan, dest_alpha);
    else
      compositor.CompositeByteMaskRow(dest_scan, mask_scan + src_left, width, clip_scan,
                                      dest_alpha);
  }
  return true;
}

bool CKL_Bitmap::CompositeRect(KL_INT32 left, KL_INT32 top, KL_INT32 width, KL_INT32 height,
                               KL_UINT32 color, KL_INT32 alpha_flag,
                               CKL_IccTransform* icc_transform) {
  using namespace bitmap_composite_detail;
  if (!buffer_) return false;
  const KL_INT32 alpha = AlphaOf(color, alpha_flag);
  if (alpha == 0) return true;
  const KL_INT64 right64 = std::min<KL_INT64>(KL_INT64{left} + width, width_);
  const KL_INT64 bottom64 = std::min<KL_INT64>(KL_INT64{top} + height, height_);
  left = std::max(left, 0);
  top = std::max(top, 0);
  if (right64 <= left || bottom64 <= top) return true;
  const KL_INT32 right = static_cast<KL_INT32>(right64);
  const KL_INT32 bottom = static_cast<KL_INT32>(bottom64);
  const bool cmyk_color = (alpha_flag >> 8) & 0xFF;
  // The colour's bytes in memory order: B, G, R, A, or C, M, Y, K.
  KL_BYTE bytes[4];
  for (int i = 0; i < 4; ++i)
    bytes[i] = static_cast<KL_BYTE>(cmyk_color ? color >> (24 - 8 * i) : color >> (8 * i));
  IKL_IccTranslator* icc = IccFor(icc_transform);

  if (bpp_ == 8) {
    KL_INT32 level = 255;
    if ((flags_) != KL_DIB_FLAG_MASK) {
      if (icc) {
        KL_BYTE gray = 0;
        icc->TranslateScanline(icc_transform, &gray, bytes, 1);
        level = gray;
      } else if (cmyk_color) {
        KL_BYTE r, g, b;
        KL_CmykToRgbBytes(bytes[0], bytes[1], bytes[2], bytes[3], r, g, b);
        level = (59 * g + 11 * b + 30 * r) / 100;
      } else {
        level = (59 * bytes[1] + 11 * bytes[0] + 30 * bytes[2]) / 100;
      }
      if (IsCmyk()) level = 255 - level;
    }
    for (KL_INT32 y = top; y < bottom; ++y) {
      KL_BYTE* p = buffer_ + static_cast<size_t>(y) * pitch_ + left;
      if (alpha == 255) {
        std::memset(p, level, right - left);
        continue;
      }
      for (KL_INT32 x = 0; x < right - left; ++x)
        p[x] = static_cast<KL_BYTE>((p[x] * (255 - alpha) + level * alpha) / 255);
    }
    return true;
  }
  if (bpp_ == 1) {
    KL_INT32 index;
    if (palette_) {
      // The later of two equal entries wins; 0 when none matches.
      index = palette_.get()[1] == color ? 1 : 0;
    } else {
      index = (color & 0xFF) == 0xFF ? 1 : 0;
    }
    for (KL_INT32 y = top; y < bottom; ++y) {
      KL_BYTE* row = buffer_ + static_cast<size_t>(y) * pitch_;
      for (KL_INT32 x = left; x < right; ++x) {
        const KL_BYTE bit = static_cast<KL_BYTE>(0x80 >> (x % 8));
        row[x / 8] = index ? row[x / 8] | bit : row[x / 8] & ~bit;
      }
    }
    return true;
  }
  if (bpp_ < 24) return false;

  if (icc) {
    KL_BYTE converted[4] = {0, 0, 0, 0};
    icc->TranslateScanline(icc_transform, converted, bytes, 1);
    std::copy(converted, converted + (IsCmyk() ? 4 : 3), bytes);
  } else if (cmyk_color && !IsCmyk()) {
    KL_BYTE r, g, b;
    KL_CmykToRgbBytes(bytes[0], bytes[1], bytes[2], bytes[3], r, g, b);
    bytes[0] = b;
    bytes[1] = g;
    bytes[2] = r;
  } else if (!cmyk_color && IsCmyk()) {
    return false;
  }
  if (!IsCmyk()) bytes[3] = static_cast<KL_BYTE>(alpha);

  const KL_INT32 step = bpp_ / 8;
  const KL_INT32 format = GetFormat();
  CKL_Bitmap* mask = alpha_mask_.get();
  for (KL_INT32 y = top; y < bottom; ++y) {
    KL_BYTE* p = buffer_ + static_cast<size_t>(y) * pitch_ + static_cast<size_t>(left) * step;
    KL_BYTE* mask_row = AlphaRow(mask, left, y);
    for (KL_INT32 x = 0; x < right - left; ++x, p += step) {
      if (alpha == 255) {
        std::memcpy(p, bytes, step);
        if (mask_row) mask_row[x] = 255;
        continue;
      }
      KL_BYTE* back_alpha = format == KL_DIB_Argb ? p + 3 : mask_row ? mask_row + x : nullptr;
      const KL_INT32 channels = format == KL_DIB_Argb ? 3 : step;
      if (back_alpha) {
        const KL_INT32 ba = *back_alpha;
        if (ba == 0) {
          std::memcpy(p, bytes, channels);
          *back_alpha = static_cast<KL_BYTE>(alpha);
          continue;
        }
        const KL_INT32 na = ba + alpha - ba * alpha / 255;
        const KL_INT32 r = alpha * 255 / na;
        for (KL_INT32 k = 0; k < channels; ++k)
          p[k] = static_cast<KL_BYTE>((bytes[k] * r + p[k] * (255 - r)) / 255);
        *back_alpha = static_cast<KL_BYTE>(na);
        continue;
      }
      for (KL_INT32 k = 0; k < std::min(step, 3); ++k)
        p[k] = static_cast<KL_BYTE>((bytes[k] * alpha + (255 - alpha) * p[k]) / 255);
      if (format == KL_DIB_Rgb32) p[3] = 255;
      if (format == KL_DIB_Cmyk)
        p[3] = static_cast<KL_BYTE>((bytes[3] * alpha + (255 - alpha) * p[3]) / 255);
    }
  }
  return true;
}
