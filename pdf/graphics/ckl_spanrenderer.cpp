#include "pdf/graphics/ckl_spanrenderer.h"

#include <algorithm>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_clipregion.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ikl_icctranslator.h"
#include "pdf/graphics/kl_cmyk.h"
#include "pdf/graphics/kl_dibcolor.h"

namespace spanrenderer_detail {

// Covers, colours and backgrounds are all 0..255: the sums are worked
// unsigned, so that dividing by 255 is a multiply and a shift.
inline KL_BYTE Blend(KL_UINT32 s, KL_UINT32 color, KL_UINT32 back) {
  return static_cast<KL_BYTE>((s * color + back * (255 - s)) / 255);
}

}  // namespace spanrenderer_detail

CKL_SpanRenderer::CKL_SpanRenderer() = default;

CKL_SpanRenderer::~CKL_SpanRenderer() = default;

bool CKL_SpanRenderer::Init(CKL_Bitmap* bitmap, const CKL_Bitmap* backdrop,
                            const CKL_ClipRegion* clip_rgn, KL_UINT32 color, bool full_cover,
                            bool rgb_byte_order, KL_INT32 alpha_flag,
                            CKL_IccTransform* icc_transform) {
  if (!bitmap) return false;
  bitmap_ = bitmap;
  backdrop_ = backdrop;
  clip_rgn_ = clip_rgn;
  full_cover_ = full_cover;
  rgb_byte_order_ = rgb_byte_order;
  if (clip_rgn) {
    clip_box_ = clip_rgn->GetBox();
    if (clip_rgn->GetType() == CKL_ClipRegion::MaskF)
      clip_mask_ = CKL_SharedBitmapRef::Share(clip_rgn->GetMask());
  } else {
    clip_box_ = KL_RECT{0, 0, bitmap->GetWidth(), bitmap->GetHeight()};
  }
  const bool cmyk_color = (alpha_flag >> 8) & 0xFF;
  alpha_ = cmyk_color ? alpha_flag & 0xFF : static_cast<KL_INT32>(color >> 24);
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  IKL_IccTranslator* icc = icc_transform && module ? module->GetIccTranslator() : nullptr;
  // The colour's bytes in memory order for the translator: C, M, Y, K or
  // B, G, R.
  KL_BYTE in[4];
  if (cmyk_color) {
    in[0] = static_cast<KL_BYTE>(color >> 24);
    in[1] = static_cast<KL_BYTE>(color >> 16);
    in[2] = static_cast<KL_BYTE>(color >> 8);
    in[3] = static_cast<KL_BYTE>(color);
  } else {
    in[0] = static_cast<KL_BYTE>(color);
    in[1] = static_cast<KL_BYTE>(color >> 8);
    in[2] = static_cast<KL_BYTE>(color >> 16);
    in[3] = 0;
  }
  KL_BYTE out[4] = {0, 0, 0, 0};
  if (bitmap->GetBPP() == 8) {
    writer_ = &CKL_SpanRenderer::CompositeSpanGray;
    if (bitmap->IsAlphaMask()) {
      gray_ = 255;
    } else if (icc) {
      icc->TranslateScanline(icc_transform, out, in, 1);
      gray_ = out[0];
    } else if (!cmyk_color) {
      gray_ = KL_GrayOf(in[2], in[1], in[0]);
    } else {
      KL_BYTE r, g, b;
      KL_CmykToRgbBytes(in[0], in[1], in[2], in[3], r, g, b);
      gray_ = KL_GrayOf(r, g, b);
    }
    return true;
  }
  if (bitmap->IsCmyk()) {
    writer_ = &CKL_SpanRenderer::CompositeSpanCMYK;
    if (icc) {
      icc->TranslateScanline(icc_transform, out, in, 1);
    } else if (cmyk_color) {
      std::copy(in, in + 4, out);
    } else {
      return false;
    }
    std::copy(out, out + 4, color_bytes_);
    device_color_ =
        KL_UINT32{out[3]} << 24 | KL_UINT32{out[2]} << 16 | KL_UINT32{out[1]} << 8 | out[0];
  } else {
    writer_ = bitmap->GetFormat() == KL_DIB_Argb ? &CKL_SpanRenderer::CompositeSpanARGB
                                                 : &CKL_SpanRenderer::CompositeSpanRGB;
    KL_BYTE r, g, b;
    if (icc) {
      icc->TranslateScanline(icc_transform, out, in, 1);
      b = out[0];
      g = out[1];
      r = out[2];
    } else if (!cmyk_color) {
      b = in[0];
      g = in[1];
      r = in[2];
    } else {
      KL_CmykToRgbBytes(in[0], in[1], in[2], in[3], r, g, b);
    }
    const KL_BYTE a = static_cast<KL_BYTE>(alpha_);
    if (rgb_byte_order) {
      color_bytes_[0] = r;
      color_bytes_[1] = g;
      color_bytes_[2] = b;
    } else {
      color_bytes_[0] = b;
      color_bytes_[1] = g;
      color_bytes_[2] = r;
    }
    color_bytes_[3] = a;
    device_color_ = KL_UINT32{a} << 24 | KL_UINT32{color_bytes_[2]} << 16 |
                    KL_UINT32{color_bytes_[1]} << 8 | color_bytes_[0];
  }
  if (bitmap->GetBPP() == 1) {
    writer_ = &CKL_SpanRenderer::CompositeSpan1bpp;
    const KL_UINT32* palette = bitmap->GetPalette();
    one_bit_index_ = palette ? palette[1] == device_color_ : (device_color_ & 0xFF) == 255;
  }
  return true;
}

void CKL_SpanRenderer::RenderSpan(KL_INT32 y, KL_INT32 x, KL_INT32 length, const KL_BYTE* covers) {
  if (!bitmap_ || !bitmap_->GetBuffer() || (!backdrop_ && !writer_)) return;
  if (y < clip_box_.top || y >= clip_box_.bottom || y < 0 || y >= bitmap_->GetHeight()) return;
  if (length <= 0) return;
  Span span;
  span.row = bitmap_->GetBuffer() + static_cast<size_t>(y) * bitmap_->GetPitch();
  span.bytes_per_pixel = bitmap_->GetBPP() / 8;
  span.left = x;
  span.length = length;
  span.covers = covers;
  // The clip box within the bitmap: nothing outside the rows is written.
  span.clip_left = std::max(clip_box_.left, 0);
  span.clip_right = std::min(clip_box_.right, bitmap_->GetWidth());
  span.clip_row = nullptr;
  if (clip_mask_) {
    const KL_INT32 mask_y = y - clip_box_.top;
    if (mask_y < 0 || mask_y >= clip_mask_->GetHeight()) return;
    // Indexed by column - clip_box_.left.
    span.clip_row = clip_mask_->GetScanline(mask_y);
    span.clip_left = std::max(span.clip_left, clip_box_.left);
    span.clip_right = std::min(span.clip_right, clip_box_.left + clip_mask_->GetWidth());
  }
  span.extra_alpha_row = nullptr;
  if (bitmap_->GetBPP() > 1 && bitmap_->GetAlphaMask())
    span.extra_alpha_row = bitmap_->GetAlphaMask()->GetBuffer() +
                           static_cast<size_t>(y) * bitmap_->GetAlphaMask()->GetPitch();
  if (backdrop_) {
    if (y >= backdrop_->GetHeight() || !backdrop_->GetBuffer()) return;
    const KL_BYTE* back = backdrop_->GetScanline(y);
    const KL_INT32 format = bitmap_->GetFormat();
    CompositeSpanKnockout(span, back, (format >> 8) & 2 || (format >> 8) == 1);
    return;
  }
  (this->*writer_)(span);
}

void CKL_SpanRenderer::ColumnRange(const Span& span, KL_INT32& start, KL_INT32& end) const {
  start = span.left < span.clip_left ? span.clip_left - span.left : 0;
  end = span.length;
  if (KL_INT64{span.left} + span.length > span.clip_right) end = span.clip_right - span.left;
}

KL_INT32 CKL_SpanRenderer::PlainAlpha(KL_INT32 c, const Span& span, KL_INT32 col) const {
  if (span.clip_row) {
    const KL_INT32 m = span.clip_row[span.left + col - clip_box_.left];
    return m * c * alpha_ / 65025;
  }
  return c * alpha_ / 255;
}

KL_INT32 CKL_SpanRenderer::CoverAlpha(KL_INT32 c, const Span& span, KL_INT32 col) const {
  if (!full_cover_) return PlainAlpha(c, span, col);
  if (span.clip_row) return span.clip_row[span.left + col - clip_box_.left] * alpha_ / 255;
  return alpha_;
}

void CKL_SpanRenderer::CompositeSpan1bpp(const Span& span) {
  KL_INT32 start, end;
  ColumnRange(span, start, end);
  for (KL_INT32 col = start; col < end; ++col) {
    if (PlainAlpha(span.covers[col], span, col) == 0) continue;
    const KL_INT32 x = span.left + col;
    const KL_BYTE bit = static_cast<KL_BYTE>(0x80 >> (x % 8));
    if (one_bit_index_)
      span.row[x / 8] |= bit;
    else
      span.row[x / 8] &= static_cast<KL_BYTE>(~bit);
  }
}

void CKL_SpanRenderer::CompositeSpanGray(const Span& span) {
  using spanrenderer_detail::Blend;
  KL_INT32 start, end;
  ColumnRange(span, start, end);
  for (KL_INT32 col = start; col < end; ++col) {
    const KL_INT32 x = span.left + col;
    KL_BYTE* p = span.row + x;
    if (span.extra_alpha_row) {
      const KL_INT32 s = CoverAlpha(span.covers[col], span, col);
      if (s == 0) continue;
      KL_BYTE* a = span.extra_alpha_row + x;
      if (s == 255) {
        *p = static_cast<KL_BYTE>(gray_);
        *a = static_cast<KL_BYTE>(alpha_);
        continue;
      }
      const KL_INT32 new_alpha = *a + s - s * *a / 255;
      const KL_INT32 r = s * 255 / new_alpha;
      *a = static_cast<KL_BYTE>(new_alpha);
      *p = Blend(r, gray_, *p);
    } else {
      const KL_INT32 s = PlainAlpha(span.covers[col], span, col);
      if (s == 0) continue;
      *p = s == 255 ? static_cast<KL_BYTE>(gray_) : Blend(s, gray_, *p);
    }
  }
}

void CKL_SpanRenderer::CompositeSpanARGB(const Span& span) {
  using spanrenderer_detail::Blend;
  KL_INT32 start, end;
  ColumnRange(span, start, end);
  for (KL_INT32 col = start; col < end; ++col) {
    const KL_INT32 s = rgb_byte_order_ ? PlainAlpha(span.covers[col], span, col)
                                       : CoverAlpha(span.covers[col], span, col);
    if (s == 0) continue;
    KL_BYTE* p = span.row + static_cast<size_t>(span.left + col) * 4;
    if (s == 255) {
      std::copy(color_bytes_, color_bytes_ + 4, p);
      continue;
    }
    const KL_INT32 new_alpha = p[3] + s - s * p[3] / 255;
    const KL_INT32 r = s * 255 / new_alpha;
    p[3] = static_cast<KL_BYTE>(new_alpha);
    for (int i = 0; i < 3; ++i) p[i] = Blend(r, color_bytes_[i], p[i]);
  }
}

void CKL_SpanRenderer::CompositeSpanRGB(const Span& span) {
  using spanrenderer_detail::Blend;
  KL_INT32 start, end;
  ColumnRange(span, start, end);
  const KL_INT32 bytes = span.bytes_per_pixel;
  KL_BYTE* extra = rgb_byte_order_ ? nullptr : span.extra_alpha_row;
  if (!extra && !span.clip_row) {
    // The common span: no clip mask and no alpha row, so the coverage
    // comes from the cover bytes (or is the colour's alpha throughout) and
    // the per-pixel work is the blend alone.
    const bool constant = full_cover_ && !rgb_byte_order_;
    KL_BYTE* p = span.row + (static_cast<size_t>(span.left) + start) * bytes;
    if (bytes == 4)
      BlendRow<4>(p, span.covers, start, end, constant);
    else
      BlendRow<3>(p, span.covers, start, end, constant);
    return;
  }
  for (KL_INT32 col = start; col < end; ++col) {
    const KL_INT32 s = rgb_byte_order_ ? PlainAlpha(span.covers[col], span, col)
                                       : CoverAlpha(span.covers[col], span, col);
    if (s == 0) continue;
    const KL_INT32 x = span.left + col;
    KL_BYTE* p = span.row + static_cast<size_t>(x) * bytes;
    if (extra) {
      KL_BYTE* a = extra + x;
      if (s == 255) {
        std::copy(color_bytes_, color_bytes_ + 3, p);
        *a = static_cast<KL_BYTE>(alpha_);
        continue;
      }
      const KL_INT32 new_alpha = *a + s - s * *a / 255;
      const KL_INT32 r = s * 255 / new_alpha;
      *a = static_cast<KL_BYTE>(new_alpha);
      for (int i = 0; i < 3; ++i) p[i] = Blend(r, color_bytes_[i], p[i]);
      continue;
    }
    if (s == 255) {
      std::copy(color_bytes_, color_bytes_ + (bytes == 4 ? 4 : 3), p);
      continue;
    }
    for (int i = 0; i < 3; ++i) p[i] = Blend(s, color_bytes_[i], p[i]);
  }
}

// Per pixel, Blend; an opaque colour's cover is its own coverage. A covered
// pixel takes the colour's bytes in place: a copy of three or four bytes
// would be a library call each.
template <KL_INT32 kBytes>
void CKL_SpanRenderer::BlendRow(KL_BYTE* p, const KL_BYTE* covers, KL_INT32 start, KL_INT32 end,
                                bool constant) const {
  const KL_UINT32 alpha = static_cast<KL_UINT32>(alpha_);
  const KL_BYTE b0 = color_bytes_[0], b1 = color_bytes_[1], b2 = color_bytes_[2],
                b3 = color_bytes_[3];
  const KL_UINT32 c0 = b0, c1 = b1, c2 = b2;
  using spanrenderer_detail::Blend;
  for (KL_INT32 col = start; col < end; ++col, p += kBytes) {
    const KL_UINT32 s = constant ? alpha : alpha == 255 ? covers[col] : covers[col] * alpha / 255;
    if (s == 0) continue;
    if (s == 255) {
      p[0] = b0;
      p[1] = b1;
      p[2] = b2;
      if constexpr (kBytes == 4) p[3] = b3;
      continue;
    }
    p[0] = Blend(s, c0, p[0]);
    p[1] = Blend(s, c1, p[1]);
    p[2] = Blend(s, c2, p[2]);
  }
}

void CKL_SpanRenderer::CompositeSpanCMYK(const Span& span) {
  using spanrenderer_detail::Blend;
  KL_INT32 start, end;
  ColumnRange(span, start, end);
  for (KL_INT32 col = start; col < end; ++col) {
    const KL_INT32 x = span.left + col;
    KL_BYTE* p = span.row + static_cast<size_t>(x) * 4;
    if (span.extra_alpha_row) {
      const KL_INT32 s = CoverAlpha(span.covers[col], span, col);
      if (s == 0) continue;
      KL_BYTE* a = span.extra_alpha_row + x;
      if (s == 255) {
        std::copy(color_bytes_, color_bytes_ + 4, p);
        *a = static_cast<KL_BYTE>(alpha_);
        continue;
      }
      const KL_INT32 new_alpha = *a + s - s * *a / 255;
      const KL_INT32 r = s * 255 / new_alpha;
      *a = static_cast<KL_BYTE>(new_alpha);
      for (int i = 0; i < 4; ++i) p[i] = Blend(r, color_bytes_[i], p[i]);
    } else {
      const KL_INT32 s = PlainAlpha(span.covers[col], span, col);
      if (s == 0) continue;
      if (s == 255) {
        std::copy(color_bytes_, color_bytes_ + 4, p);
        continue;
      }
      for (int i = 0; i < 4; ++i) p[i] = Blend(s, color_bytes_[i], p[i]);
    }
  }
}

void CKL_SpanRenderer::CompositeSpanKnockout(const Span& span, const KL_BYTE* backdrop_row,
                                             bool dest_has_alpha) {
  using spanrenderer_detail::Blend;
  if (span.bytes_per_pixel == 0) {
    CompositeSpan1bpp(span);
    return;
  }
  KL_INT32 start, end;
  ColumnRange(span, start, end);
  const KL_INT32 bytes = span.bytes_per_pixel;
  for (KL_INT32 col = start; col < end; ++col) {
    const KL_INT32 x = span.left + col;
    const KL_INT32 c = span.covers[col];
    const KL_INT32 s = span.clip_row ? span.clip_row[x - clip_box_.left] * alpha_ / 255 : alpha_;
    KL_BYTE* d = span.row + static_cast<size_t>(x) * bytes;
    const KL_BYTE* b = backdrop_row + static_cast<size_t>(x) * bytes;
    if (bytes == 4 && dest_has_alpha) {
      if (s == 0) {
        std::copy(b, b + 4, d);
        continue;
      }
      const KL_INT32 new_alpha = b[3] + s - s * b[3] / 255;
      const KL_INT32 r = s * 255 / new_alpha;
      d[3] = static_cast<KL_BYTE>(new_alpha);
      for (int i = 0; i < 3; ++i) {
        const KL_BYTE result = Blend(r, color_bytes_[i], b[i]);
        d[i] = full_cover_ ? result : Blend(c, result, d[i]);
      }
    } else if (bytes >= 3) {
      for (int i = 0; i < 3; ++i) {
        const KL_BYTE result = Blend(s, color_bytes_[i], b[i]);
        d[i] = full_cover_ && !rgb_byte_order_ ? result : Blend(c, result, d[i]);
      }
    } else {
      const KL_BYTE result = Blend(s, gray_, b[0]);
      d[0] = full_cover_ ? result : Blend(c, result, d[0]);
    }
  }
}
