// The row operations of palette and mask sources: colours from the prepared
// palette or the mask colour, coverage from the mask, the clip and the
// source alpha.
#include <cstring>
#include <utility>

#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_rowcompositor.h"
#include "pdf/graphics/internal/rowcompositor_kernels.h"

namespace rowcompositor_masks_detail {

using rowcompositor_detail::BlendGray;
using rowcompositor_detail::BlendPixel;
using rowcompositor_detail::Div255;

// How a destination is painted.
enum class DestKind {
  kCoverage,   // 0x108
  kGray,       // 8 bits without alpha
  kGrayAlpha,  // 8 bits with an alpha mask row
  kRgb,        // 0x018, 0x020
  kArgb,       // 0x220
  kRgbAlpha,   // 0x218
  kCmyk,       // 0x420
  kCmykAlpha,  // 0x620
  kNone,
};

DestKind KindOf(KL_INT32 format, const KL_BYTE* dest_extra_alpha) {
  const bool alpha = (format >> 8) & KL_DIB_FLAG_ALPHA;
  switch (format) {
    case KL_DIB_8bppMask:
      return DestKind::kCoverage;
    case KL_DIB_Rgb:
    case KL_DIB_Rgb32:
      return DestKind::kRgb;
    case KL_DIB_Argb:
      return DestKind::kArgb;
    case KL_DIB_Rgba:
      return dest_extra_alpha ? DestKind::kRgbAlpha : DestKind::kRgb;
    case KL_DIB_Cmyk:
      return DestKind::kCmyk;
    case KL_DIB_Cmyka:
      return dest_extra_alpha ? DestKind::kCmykAlpha : DestKind::kCmyk;
    default:
      break;
  }
  if ((format & 0xFF) == 8)
    return alpha && dest_extra_alpha ? DestKind::kGrayAlpha : DestKind::kGray;
  return DestKind::kNone;
}

// Paints one pixel of colour s (blue, green, red or C, M, Y, K) with
// coverage sa onto a colour destination. Palette sources paint Normal; mask
// sources blend, without the w step for non-separable modes.
struct ColorPainter {
  DestKind kind;
  KL_INT32 bpp;  // destination bytes per pixel
  KL_INT32 mode;
  bool swap;   // destination stores R, G, B
  bool blend;  // false: Normal whatever the mode

  void Paint(KL_BYTE* d, KL_BYTE* extra_alpha, const KL_BYTE* s, KL_INT32 sa) const {
    // Uncovered pixels of targets without alpha stay as they are; most
    // pixels of glyph masks are uncovered.
    if (sa == 0 && (kind == DestKind::kRgb || kind == DestKind::kCmyk)) return;
    const bool cmyk = kind == DestKind::kCmyk || kind == DestKind::kCmykAlpha;
    const int channels = cmyk ? 4 : 3;
    KL_BYTE back[4];
    for (int k = 0; k < channels; ++k) back[k] = d[Index(k, cmyk)];
    const bool normal = !blend || mode == KL_BLEND_NORMAL;
    KL_INT32 blended[4];
    if (normal) {
      for (int k = 0; k < channels; ++k) blended[k] = s[k];
    } else if (cmyk) {
      BlendPixel<4>(mode, s, back, blended);
    } else {
      BlendPixel<3>(mode, s, back, blended);
    }
    KL_BYTE* alpha = kind == DestKind::kArgb                                       ? d + 3
                     : kind == DestKind::kRgbAlpha || kind == DestKind::kCmykAlpha ? extra_alpha
                                                                                   : nullptr;
    KL_INT32 out[4];
    if (!alpha) {
      if (sa == 0) return;
      for (int k = 0; k < channels; ++k)
        out[k] = sa == 255 ? blended[k] : Div255((255 - sa) * back[k] + sa * blended[k]);
    } else {
      const KL_INT32 ba = *alpha;
      if (ba == 0) {
        for (int k = 0; k < channels; ++k) out[k] = s[k];
        *alpha = static_cast<KL_BYTE>(sa);
      } else {
        if (sa == 0) return;
        const KL_INT32 na = ba + sa - ba * sa / 255;
        const KL_INT32 r = sa * 255 / na;
        for (int k = 0; k < channels; ++k) {
          if (normal) {
            out[k] = Div255((255 - r) * back[k] + r * s[k]);
          } else if (mode >= KL_BLEND_NONSEPARABLE) {
            out[k] = Div255(r * blended[k] + (255 - r) * back[k]);
          } else {
            const KL_INT32 w = Div255((255 - ba) * s[k] + ba * blended[k]);
            out[k] = Div255(r * w + (255 - r) * back[k]);
          }
        }
        *alpha = static_cast<KL_BYTE>(na);
      }
    }
    for (int k = 0; k < channels; ++k) d[Index(k, cmyk)] = static_cast<KL_BYTE>(out[k]);
  }

  int Index(int k, bool cmyk) const { return swap && !cmyk ? 2 - k : k; }
};

// The coverage of pixel i of a byte mask painted with alpha a.
inline KL_INT32 ByteMaskCoverage(const KL_BYTE* mask, const KL_BYTE* clip, KL_INT32 i, KL_INT32 a) {
  return clip ? a * clip[i] * mask[i] / 65025 : a * mask[i] / 255;
}

// A byte mask painted Normal in colour c (the destination's channel order)
// onto a 24- or 32-bit destination without alpha; what ColorPainter does
// for this case. Uncovered pixels, most of a glyph's box, are skipped;
// kPlain: no clip and an opaque colour, so the coverage is the mask byte.
template <bool kPlain>
void PaintByteMaskRgbRow(KL_BYTE* dest, KL_INT32 bpp, const KL_BYTE* mask, const KL_BYTE* clip,
                         KL_INT32 width, KL_INT32 a, const KL_BYTE* c) {
  const KL_INT32 c0 = c[0], c1 = c[1], c2 = c[2];
  for (KL_INT32 i = 0; i < width; ++i) {
    if (!mask[i]) continue;
    const KL_INT32 sa = kPlain ? mask[i] : ByteMaskCoverage(mask, clip, i, a);
    if (!kPlain && sa == 0) continue;
    KL_BYTE* d = dest + static_cast<size_t>(i) * bpp;
    if (sa == 255) {
      d[0] = static_cast<KL_BYTE>(c0);
      d[1] = static_cast<KL_BYTE>(c1);
      d[2] = static_cast<KL_BYTE>(c2);
      continue;
    }
    const KL_INT32 keep = 255 - sa;
    d[0] = static_cast<KL_BYTE>(Div255(keep * d[0] + sa * c0));
    d[1] = static_cast<KL_BYTE>(Div255(keep * d[1] + sa * c1));
    d[2] = static_cast<KL_BYTE>(Div255(keep * d[2] + sa * c2));
  }
}

void PaintByteMaskRgb(KL_BYTE* dest, KL_INT32 bpp, const KL_BYTE* mask, const KL_BYTE* clip,
                      KL_INT32 width, KL_INT32 a, const KL_BYTE* c) {
  if (!clip && a == 255)
    PaintByteMaskRgbRow<true>(dest, bpp, mask, clip, width, a, c);
  else
    PaintByteMaskRgbRow<false>(dest, bpp, mask, clip, width, a, c);
}

// The same onto an ARGB destination; here an uncovered pixel over a
// transparent backdrop still takes the colour. kPlain as above: the text
// of a page with a transparency group, drawn into such a destination.
template <bool kPlain>
void PaintByteMaskArgbRow(KL_BYTE* dest, const KL_BYTE* mask, const KL_BYTE* clip, KL_INT32 width,
                          KL_INT32 a, const KL_BYTE* c) {
  for (KL_INT32 i = 0; i < width; ++i) {
    rowcompositor_detail::ArgbNormalPixel(dest + static_cast<size_t>(i) * 4, c,
                                          kPlain ? mask[i] : ByteMaskCoverage(mask, clip, i, a));
  }
}

void PaintByteMaskArgb(KL_BYTE* dest, const KL_BYTE* mask, const KL_BYTE* clip, KL_INT32 width,
                       KL_INT32 a, const KL_BYTE* c) {
  if (!clip && a == 255)
    PaintByteMaskArgbRow<true>(dest, mask, clip, width, a, c);
  else
    PaintByteMaskArgbRow<false>(dest, mask, clip, width, a, c);
}

inline void PaintCoverage(KL_BYTE& d, KL_INT32 sa) {
  if (sa > 0) d = static_cast<KL_BYTE>(d + sa - d * sa / 255);
}

inline bool Bit(const KL_BYTE* row, KL_INT32 index) {
  return row[index / 8] >> (7 - index % 8) & 1;
}

inline void InvertBytes(KL_BYTE* row, KL_INT32 width) {
  for (KL_INT32 i = 0; i < width; ++i) row[i] = static_cast<KL_BYTE>(255 - row[i]);
}

}  // namespace rowcompositor_masks_detail

void CKL_RowCompositor::CompositePaletteRow(KL_BYTE* dest_scan, const KL_BYTE* src_scan,
                                            KL_INT32 src_left, KL_INT32 width,
                                            const KL_BYTE* clip_scan,
                                            const KL_BYTE* src_extra_alpha,
                                            KL_BYTE* dest_extra_alpha) {
  using namespace rowcompositor_masks_detail;
  const KL_INT32 src_bpp = src_format_ & 0xFF;
  if (!dest_scan || !src_scan || width <= 0 || (src_bpp != 1 && src_bpp != 8)) return;
  if (has_clip_ && !clip_scan) return;
  if (src_left < 0) return;
  const bool one_bit = src_bpp == 1;
  DestKind kind = KindOf(dest_format_, dest_extra_alpha);
  if (rgb_byte_order_) {
    // Only 24- and 32-bit RGB destinations store R, G, B; the source alpha
    // row is not read in this mode, and 0x220 keeps its alpha in byte 3.
    if (kind == DestKind::kRgbAlpha) kind = DestKind::kRgb;
    if (kind != DestKind::kRgb && kind != DestKind::kArgb) return;
    src_extra_alpha = nullptr;
  }
  if (kind == DestKind::kNone) return;
  const bool src_alpha = !one_bit && ((src_format_ >> 8) & KL_DIB_FLAG_ALPHA) && src_extra_alpha;
  auto index_of = [&](KL_INT32 i) -> KL_INT32 {
    return one_bit ? Bit(src_scan, src_left + i) : src_scan[i];
  };
  auto coverage = [&](KL_INT32 i) -> KL_INT32 {
    if (src_alpha) return clip_scan ? src_extra_alpha[i] * clip_scan[i] / 255 : src_extra_alpha[i];
    return clip_scan ? clip_scan[i] : 255;
  };

  if (kind == DestKind::kCoverage) {
    if (!src_alpha && !clip_scan) {
      std::memset(dest_scan, 255, width);
      return;
    }
    for (KL_INT32 i = 0; i < width; ++i) PaintCoverage(dest_scan[i], coverage(i));
    return;
  }
  if (!palette_) return;

  if (kind == DestKind::kGray || kind == DestKind::kGrayAlpha) {
    const KL_BYTE* gray = palette_.get();
    const bool invert = (dest_format_ >> 8) & KL_DIB_FLAG_CMYK;
    if (invert) InvertBytes(dest_scan, width);
    for (KL_INT32 i = 0; i < width; ++i) {
      const KL_INT32 c = gray[index_of(i)];
      KL_BYTE& d = dest_scan[i];
      const KL_INT32 blended = BlendGray(blend_type_, d, c);
      const KL_INT32 sa = coverage(i);
      if (kind == DestKind::kGray) {
        if (!src_alpha && !clip_scan)
          d = static_cast<KL_BYTE>(blended);
        else
          d = static_cast<KL_BYTE>(Div255((255 - sa) * d + sa * blended));
        continue;
      }
      KL_BYTE& alpha = dest_extra_alpha[i];
      if (sa == 0) continue;
      if (src_alpha && alpha == 0) {
        d = static_cast<KL_BYTE>(c);
        alpha = static_cast<KL_BYTE>(sa);
        continue;
      }
      if (!src_alpha && sa == 255) {
        d = static_cast<KL_BYTE>(alpha == 0 ? c : blended);
        alpha = 255;
        continue;
      }
      const KL_INT32 na = alpha + sa - alpha * sa / 255;
      const KL_INT32 r = sa * 255 / na;
      d = static_cast<KL_BYTE>(Div255((255 - r) * d + r * blended));
      alpha = static_cast<KL_BYTE>(na);
    }
    if (invert) InvertBytes(dest_scan, width);
    return;
  }

  const auto* argb = reinterpret_cast<const KL_UINT32*>(palette_.get());
  const bool cmyk = kind == DestKind::kCmyk || kind == DestKind::kCmykAlpha;
  const ColorPainter painter{kind, (dest_format_ & 0xFF) / 8, blend_type_, rgb_byte_order_, false};
  for (KL_INT32 i = 0; i < width; ++i) {
    const KL_UINT32 entry = argb[index_of(i)];
    KL_BYTE s[4];
    if (cmyk) {
      s[0] = static_cast<KL_BYTE>(entry >> 24);
      s[1] = static_cast<KL_BYTE>(entry >> 16);
      s[2] = static_cast<KL_BYTE>(entry >> 8);
      s[3] = static_cast<KL_BYTE>(entry);
    } else {
      s[0] = static_cast<KL_BYTE>(entry);
      s[1] = static_cast<KL_BYTE>(entry >> 8);
      s[2] = static_cast<KL_BYTE>(entry >> 16);
    }
    painter.Paint(dest_scan + static_cast<size_t>(i) * painter.bpp,
                  dest_extra_alpha ? dest_extra_alpha + i : nullptr, s, coverage(i));
  }
}

void CKL_RowCompositor::CompositeByteMaskRow(KL_BYTE* dest_scan, const KL_BYTE* src_scan,
                                             KL_INT32 width, const KL_BYTE* clip_scan,
                                             KL_BYTE* dest_extra_alpha) {
  CompositeMaskRow(dest_scan, src_scan, 0, width, clip_scan, dest_extra_alpha, false);
}

void CKL_RowCompositor::CompositeBitMaskRow(KL_BYTE* dest_scan, const KL_BYTE* src_scan,
                                            KL_INT32 src_left, KL_INT32 width,
                                            const KL_BYTE* clip_scan, KL_BYTE* dest_extra_alpha) {
  CompositeMaskRow(dest_scan, src_scan, src_left, width, clip_scan, dest_extra_alpha, true);
}

void CKL_RowCompositor::CompositeMaskRow(KL_BYTE* dest_scan, const KL_BYTE* src_scan,
                                         KL_INT32 src_left, KL_INT32 width,
                                         const KL_BYTE* clip_scan, KL_BYTE* dest_extra_alpha,
                                         bool bit_mask) {
  using namespace rowcompositor_masks_detail;
  if (src_format_ != KL_DIB_1bppMask && src_format_ != KL_DIB_8bppMask) return;
  if (!dest_scan || !src_scan || width <= 0 || src_left < 0) return;
  if (has_clip_ && !clip_scan) return;
  DestKind kind = KindOf(dest_format_, dest_extra_alpha);
  if (rgb_byte_order_ && kind != DestKind::kCoverage && kind != DestKind::kGray &&
      kind != DestKind::kGrayAlpha) {
    // R, G, B colour order exists only for 24- and 32-bit RGB destinations.
    if (kind == DestKind::kRgbAlpha) kind = DestKind::kRgb;
    if (kind != DestKind::kRgb && kind != DestKind::kArgb) return;
  }
  if (kind == DestKind::kNone) return;
  const KL_INT32 a = mask_alpha_;
  // -1: the pixel is skipped (a clear bit).
  auto coverage = [&](KL_INT32 i) -> KL_INT32 {
    if (bit_mask) {
      if (!Bit(src_scan, src_left + i)) return -1;
      return clip_scan ? clip_scan[i] * a / 255 : a;
    }
    return clip_scan ? a * clip_scan[i] * src_scan[i] / 65025 : a * src_scan[i] / 255;
  };

  if (kind == DestKind::kCoverage) {
    for (KL_INT32 i = 0; i < width; ++i) {
      const KL_INT32 sa = coverage(i);
      if (sa >= 0) PaintCoverage(dest_scan[i], sa);
    }
    return;
  }
  if (kind == DestKind::kGray || kind == DestKind::kGrayAlpha) {
    // The gray level is prepared inverted for 8-bit CMYK destinations.
    const KL_INT32 g = mask_channels_[0];
    for (KL_INT32 i = 0; i < width; ++i) {
      const KL_INT32 sa = coverage(i);
      if (sa < 0) continue;
      KL_BYTE& d = dest_scan[i];
      if (kind == DestKind::kGray) {
        if (sa > 0) d = static_cast<KL_BYTE>(Div255(g * sa + (255 - sa) * d));
        continue;
      }
      KL_BYTE& alpha = dest_extra_alpha[i];
      if (alpha == 0) {
        d = static_cast<KL_BYTE>(g);
        alpha = static_cast<KL_BYTE>(sa);
        continue;
      }
      const KL_INT32 na = alpha + sa - sa * alpha / 255;
      const KL_INT32 r = sa * 255 / na;
      d = static_cast<KL_BYTE>(Div255(g * r + (255 - r) * d));
      alpha = static_cast<KL_BYTE>(na);
    }
    return;
  }

  const bool cmyk = kind == DestKind::kCmyk || kind == DestKind::kCmykAlpha;
  KL_BYTE color[4];
  if (cmyk) {
    for (int k = 0; k < 4; ++k) color[k] = static_cast<KL_BYTE>(mask_channels_[k]);
  } else {
    color[0] = static_cast<KL_BYTE>(mask_channels_[2]);
    color[1] = static_cast<KL_BYTE>(mask_channels_[1]);
    color[2] = static_cast<KL_BYTE>(mask_channels_[0]);
    color[3] = 0;
  }
  if (!bit_mask && blend_type_ == KL_BLEND_NORMAL &&
      (kind == DestKind::kRgb || kind == DestKind::kArgb)) {
    // Glyph masks painted Normal, the bulk of text drawing: the same
    // arithmetic without the per-pixel dispatch.
    if (rgb_byte_order_) std::swap(color[0], color[2]);
    if (kind == DestKind::kRgb)
      PaintByteMaskRgb(dest_scan, (dest_format_ & 0xFF) / 8, src_scan, clip_scan, width, a, color);
    else
      PaintByteMaskArgb(dest_scan, src_scan, clip_scan, width, a, color);
    return;
  }
  const ColorPainter painter{kind, (dest_format_ & 0xFF) / 8, blend_type_, rgb_byte_order_, true};
  for (KL_INT32 i = 0; i < width; ++i) {
    const KL_INT32 sa = coverage(i);
    if (sa < 0) continue;
    painter.Paint(dest_scan + static_cast<size_t>(i) * painter.bpp,
                  dest_extra_alpha ? dest_extra_alpha + i : nullptr, color, sa);
  }
}
