// Whole-bitmap operations between decoding and compositing: transfers with
// conversion, colour through a mask, channels, alpha, gamma, colour scales,
// dithering and mirroring.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#include "base/ckl_rect.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ikl_icctranslator.h"
#include "pdf/graphics/kl_cmyk.h"
#include "pdf/graphics/kl_convertbuffer.h"
#include "pdf/graphics/kl_dibcolor.h"

namespace bitmap_ops_detail {

inline bool OpsGetBit(const KL_BYTE* row, KL_INT32 x) { return row[x / 8] >> (7 - x % 8) & 1; }

inline KL_BYTE* Row(const CKL_Bitmap& bitmap, KL_INT32 y) {
  return bitmap.GetBuffer() + static_cast<size_t>(y) * bitmap.GetPitch();
}

inline KL_BYTE Mul255(KL_INT32 a, KL_INT32 b) { return static_cast<KL_BYTE>(a * b / 255); }

// The sRGB curves as byte tables, rounded to nearest.
struct GammaTables {
  std::array<KL_BYTE, 256> encode{};
  std::array<KL_BYTE, 256> decode{};
  GammaTables() {
    for (int i = 0; i < 256; ++i) {
      const double x = i / 255.0;
      const double e = x <= 0.0031308 ? 12.92 * x : 1.055 * std::pow(x, 1 / 2.4) - 0.055;
      const double d = x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
      encode[i] = static_cast<KL_BYTE>(std::clamp(std::lround(255 * e), 0L, 255L));
      decode[i] = static_cast<KL_BYTE>(std::clamp(std::lround(255 * d), 0L, 255L));
    }
  }
};

const GammaTables& Gamma() {
  static const GammaTables tables;
  return tables;
}

// The colour of a colour-scale pair at brightness g (RGB) or darkness k
// (CMYK), per byte.
inline KL_BYTE ScaleByte(KL_INT32 from, KL_INT32 to, KL_INT32 level) {
  return static_cast<KL_BYTE>(from + (to - from) * level / 255);
}

}  // namespace bitmap_ops_detail

bool CKL_Bitmap::TransferBitmap(KL_INT32 dest_left, KL_INT32 dest_top, KL_INT32 width,
                                KL_INT32 height, const CKL_DIBSource* src, KL_INT32 src_left,
                                KL_INT32 src_top, CKL_IccTransform* icc_transform) {
  if (!buffer_ || !src) return false;
  GetOverlapRect(dest_left, dest_top, width, height, src->GetWidth(), src->GetHeight(), src_left,
                 src_top, nullptr);
  if (width <= 0 || height <= 0) return true;

  const KL_INT32 format = GetFormat();
  if (src->GetFormat() != format || icc_transform) {
    if (palette_) return false;
    // 8-bit targets are filled with gray levels whatever their flags say.
    const KL_INT32 dest_format = bpp_ == 8 ? KL_DIB_8bppMask : format;
    KL_BYTE* dest = buffer_ + static_cast<size_t>(dest_top) * pitch_ +
                    static_cast<size_t>(dest_left) * (bpp_ / 8);
    KL_UINT32* palette = nullptr;
    const bool ok = KL_ConvertBuffer(dest_format, dest, pitch_, width, height, src, src_left,
                                     src_top, &palette, icc_transform);
    KL_Free(palette);
    return ok;
  }
  for (KL_INT32 row = 0; row < height; ++row) {
    const KL_BYTE* s = src->GetScanline(src_top + row);
    if (!s) continue;
    KL_BYTE* d = buffer_ + static_cast<size_t>(dest_top + row) * pitch_;
    if (bpp_ == 1) {
      for (KL_INT32 x = 0; x < width; ++x) {
        const KL_INT32 dx = dest_left + x;
        const KL_BYTE bit = static_cast<KL_BYTE>(0x80 >> (dx % 8));
        if (bitmap_ops_detail::OpsGetBit(s, src_left + x))
          d[dx / 8] |= bit;
        else
          d[dx / 8] &= static_cast<KL_BYTE>(~bit);
      }
    } else {
      const KL_INT32 bytes = bpp_ / 8;
      std::memmove(d + static_cast<size_t>(dest_left) * bytes,
                   s + static_cast<size_t>(src_left) * bytes, static_cast<size_t>(width) * bytes);
    }
  }
  return true;
}

bool CKL_Bitmap::TransferMask(KL_INT32 dest_left, KL_INT32 dest_top, KL_INT32 width,
                              KL_INT32 height, const CKL_DIBSource* mask, KL_UINT32 color,
                              KL_INT32 src_left, KL_INT32 src_top, KL_INT32 alpha_flag,
                              CKL_IccTransform* icc_transform) {
  if (!buffer_ || !HasAlpha() || !mask || (mask->GetFormat() >> 8) != KL_DIB_FLAG_MASK ||
      bpp_ < 24) {
    return false;
  }
  GetOverlapRect(dest_left, dest_top, width, height, mask->GetWidth(), mask->GetHeight(), src_left,
                 src_top, nullptr);
  if (width <= 0 || height <= 0) return true;

  const bool cmyk_color = alpha_flag >= 256;
  const KL_INT32 alpha = cmyk_color ? alpha_flag & 0xFF : static_cast<KL_INT32>(color >> 24);
  // The colour's bytes in this bitmap's layout.
  KL_BYTE bytes[4] = {0, 0, 0, 0};
  if (cmyk_color) {
    bytes[0] = static_cast<KL_BYTE>(color >> 24);
    bytes[1] = static_cast<KL_BYTE>(color >> 16);
    bytes[2] = static_cast<KL_BYTE>(color >> 8);
    bytes[3] = static_cast<KL_BYTE>(color);
  } else {
    bytes[0] = static_cast<KL_BYTE>(color);
    bytes[1] = static_cast<KL_BYTE>(color >> 8);
    bytes[2] = static_cast<KL_BYTE>(color >> 16);
  }
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  IKL_IccTranslator* icc = icc_transform && module ? module->GetIccTranslator() : nullptr;
  if (icc) {
    KL_BYTE out[4] = {0, 0, 0, 0};
    icc->TranslateScanline(icc_transform, out, bytes, 1);
    std::memcpy(bytes, out, 4);
  } else if (cmyk_color && !IsCmyk()) {
    KL_BYTE r, g, b;
    KL_CmykToRgbBytes(bytes[0], bytes[1], bytes[2], bytes[3], r, g, b);
    bytes[0] = b;
    bytes[1] = g;
    bytes[2] = r;
    bytes[3] = 0;
  } else if (!cmyk_color && IsCmyk()) {
    return false;
  }

  const KL_INT32 step = bpp_ / 8;
  const KL_INT32 colour_bytes = IsCmyk() ? 4 : 3;
  const bool one_bit = mask->GetBPP() == 1;
  const bool argb = GetFormat() == KL_DIB_Argb;
  for (KL_INT32 row = 0; row < height; ++row) {
    const KL_BYTE* m = mask->GetScanline(src_top + row);
    if (!m) continue;
    KL_BYTE* d = buffer_ + static_cast<size_t>(dest_top + row) * pitch_ +
                 static_cast<size_t>(dest_left) * step;
    KL_BYTE* a = nullptr;
    if (!argb && alpha_mask_) a = bitmap_ops_detail::Row(*alpha_mask_, dest_top + row) + dest_left;
    for (KL_INT32 x = 0; x < width; ++x, d += step) {
      const KL_INT32 sx = src_left + x;
      KL_BYTE out_alpha;
      bool paint = true;
      if (one_bit) {
        paint = bitmap_ops_detail::OpsGetBit(m, sx);
        out_alpha = paint ? static_cast<KL_BYTE>(argb ? alpha : 255) : 0;
      } else {
        out_alpha = bitmap_ops_detail::Mul255(m[sx], alpha);
      }
      if (argb) {
        std::memcpy(d, bytes, 3);
        d[3] = out_alpha;
      } else {
        if (paint)
          std::memcpy(d, bytes, colour_bytes);
        else
          std::memset(d, 0, colour_bytes);
        if (a) a[x] = out_alpha;
      }
    }
  }
  return true;
}

bool CKL_Bitmap::LoadChannel(KL_INT32 dest_channel, const CKL_DIBSource* src,
                             KL_INT32 src_channel) {
  if (!buffer_ || !src || KL_ChannelOffset(dest_channel) < 0 || KL_ChannelOffset(src_channel) < 0) {
    return false;
  }
  std::unique_ptr<CKL_Bitmap> src_temp;  // a converted or stretched source
  const CKL_DIBSource* source = src;
  KL_INT32 src_offset;
  if (src_channel == KL_CHANNEL_ALPHA) {
    if (!src->HasAlpha() && !src->IsAlphaMask()) return false;
    if (src->GetFormat() == KL_DIB_1bppMask) {
      src_temp = src->CloneConvert(KL_DIB_8bppMask);
      if (!src_temp) return false;
      source = src_temp.get();
    }
    src_offset = source->GetFormat() == KL_DIB_Argb ? 3 : 0;
  } else {
    if (src->IsAlphaMask()) return false;
    if (src->GetBPP() < 24) {
      KL_INT32 format;
      if (src->IsCmyk())
        format = src->HasAlpha() ? KL_DIB_Cmyka : KL_DIB_Cmyk;
      else
        format = src->HasAlpha() ? KL_DIB_Rgba : KL_DIB_Rgb;
      src_temp = src->CloneConvert(format);
      if (!src_temp) return false;
      source = src_temp.get();
    }
    src_offset = KL_ChannelOffset(src_channel);
  }

  KL_INT32 dest_offset;
  if (dest_channel != KL_CHANNEL_ALPHA) {
    if (IsAlphaMask()) return false;
    if (bpp_ < 24) {
      KL_INT32 format;
      if (HasAlpha())
        format = IsCmyk() ? KL_DIB_Cmyka : KL_DIB_Argb;
      else
        format = IsCmyk() ? KL_DIB_Cmyk : KL_DIB_Rgb;
      if (!ConvertFormat(format)) return false;
    }
    dest_offset = KL_ChannelOffset(dest_channel);
  } else if (IsAlphaMask()) {
    if (!ConvertFormat(KL_DIB_8bppMask)) return false;
    dest_offset = 0;
  } else if (IsCmyk()) {
    if (!ConvertFormat(KL_DIB_Cmyka)) return false;
    dest_offset = 0;
  } else {
    if (!ConvertFormat(KL_DIB_Argb)) return false;
    dest_offset = 3;
  }

  // Alpha kept in a separate mask is read from the mask.
  if (src_channel == KL_CHANNEL_ALPHA && source->GetAlphaMask()) {
    source = source->GetAlphaMask();
    src_offset = 0;
  }
  std::unique_ptr<CKL_Bitmap> stretched;
  if (source->GetWidth() != width_ || source->GetHeight() != height_) {
    stretched = source->StretchTo(width_, height_, 0);
    if (!stretched) return false;
    source = stretched.get();
  }
  // A stretched 1-bit mask comes back as bytes; a 24-bit colour source
  // stays 24-bit.
  CKL_Bitmap* dest = dest_channel == KL_CHANNEL_ALPHA && alpha_mask_ ? alpha_mask_.get() : this;
  const KL_INT32 src_step = source->GetBPP() / 8;
  const KL_INT32 dest_step = dest->GetBPP() / 8;
  if (src_step < 1 || src_offset >= src_step || dest_offset >= dest_step) return false;
  for (KL_INT32 y = 0; y < height_; ++y) {
    const KL_BYTE* s = source->GetScanline(y);
    if (!s) continue;
    KL_BYTE* d = bitmap_ops_detail::Row(*dest, y);
    for (KL_INT32 x = 0; x < width_; ++x)
      d[x * dest_step + dest_offset] = s[x * src_step + src_offset];
  }
  return true;
}

bool CKL_Bitmap::FillChannel(KL_INT32 dest_channel, KL_INT32 value) {
  if (!buffer_ || KL_ChannelOffset(dest_channel) < 0) return false;
  const KL_BYTE byte = static_cast<KL_BYTE>(value);
  if (dest_channel != KL_CHANNEL_ALPHA) {
    if (IsAlphaMask()) return false;
    if (bpp_ < 24) {
      const KL_INT32 format = 0x020 | (HasAlpha() ? 0x200 : 0) | (IsCmyk() ? 0x400 : 0);
      if (!ConvertFormat(format)) return false;
    }
    const KL_INT32 offset = KL_ChannelOffset(dest_channel);
    const KL_INT32 step = bpp_ / 8;
    for (KL_INT32 y = 0; y < height_; ++y) {
      KL_BYTE* row = bitmap_ops_detail::Row(*this, y);
      for (KL_INT32 x = 0; x < width_; ++x) row[x * step + offset] = byte;
    }
    return true;
  }
  if (IsAlphaMask()) {
    if (!ConvertFormat(KL_DIB_8bppMask)) return false;
    std::memset(buffer_, byte, static_cast<size_t>(pitch_) * height_);
    return true;
  }
  if (!ConvertFormat(IsCmyk() ? KL_DIB_Cmyka : KL_DIB_Argb)) return false;
  if (alpha_mask_) {
    std::memset(alpha_mask_->GetBuffer(), byte,
                static_cast<size_t>(alpha_mask_->GetPitch()) * height_);
    return true;
  }
  for (KL_INT32 y = 0; y < height_; ++y) {
    KL_BYTE* row = bitmap_ops_detail::Row(*this, y);
    for (KL_INT32 x = 0; x < width_; ++x) row[x * 4 + 3] = byte;
  }
  return true;
}

bool CKL_Bitmap::MultiplyAlphaByMask(const CKL_DIBSource* mask) {
  using bitmap_ops_detail::Mul255;
  if (!buffer_ || !mask || (mask->GetFormat() >> 8) != KL_DIB_FLAG_MASK) return false;
  if (!IsAlphaMask() && !HasAlpha()) return LoadChannel(KL_CHANNEL_ALPHA, mask, KL_CHANNEL_ALPHA);
  std::unique_ptr<CKL_Bitmap> stretched;
  const CKL_DIBSource* m = mask;
  if (mask->GetWidth() != width_ || mask->GetHeight() != height_) {
    stretched = mask->StretchTo(width_, height_, 0);
    if (!stretched) return false;
    m = stretched.get();
  }
  const bool one_bit = m->GetBPP() == 1;
  CKL_Bitmap* target;
  KL_INT32 step = 1, offset = 0;
  if (IsAlphaMask()) {
    if (!ConvertFormat(KL_DIB_8bppMask)) return false;
    target = this;
  } else if (GetFormat() == KL_DIB_Argb) {
    if (one_bit) return false;
    target = this;
    step = 4;
    offset = 3;
  } else {
    target = alpha_mask_.get();
    if (!target) return false;
  }
  for (KL_INT32 y = 0; y < height_; ++y) {
    const KL_BYTE* s = m->GetScanline(y);
    if (!s) continue;
    KL_BYTE* d = bitmap_ops_detail::Row(*target, y) + offset;
    for (KL_INT32 x = 0; x < width_; ++x, d += step) {
      if (one_bit) {
        if (!bitmap_ops_detail::OpsGetBit(s, x)) *d = 0;
      } else {
        *d = Mul255(*d, s[x]);
      }
    }
  }
  return true;
}

bool CKL_Bitmap::MultiplyAlpha(KL_INT32 alpha) {
  using bitmap_ops_detail::Mul255;
  if (!buffer_) return false;
  alpha = std::clamp(alpha, 0, 255);
  switch (GetFormat()) {
    case KL_DIB_1bppMask:
      if (!ConvertFormat(KL_DIB_8bppMask)) return false;
      break;
    case KL_DIB_1bppCmyk:
      if (!ConvertFormat(KL_DIB_8bppCmyka)) return false;
      break;
    default:
      if (!HasAlpha() && !IsAlphaMask()) {
        if (!ConvertFormat(IsCmyk() ? (GetFormat() | 0x200) : KL_DIB_Argb)) return false;
      }
      break;
  }
  if (GetFormat() == KL_DIB_8bppMask) {
    for (KL_INT32 y = 0; y < height_; ++y) {
      KL_BYTE* row = bitmap_ops_detail::Row(*this, y);
      for (KL_INT32 x = 0; x < width_; ++x) row[x] = Mul255(row[x], alpha);
    }
    return true;
  }
  if (GetFormat() == KL_DIB_Argb) {
    for (KL_INT32 y = 0; y < height_; ++y) {
      KL_BYTE* row = bitmap_ops_detail::Row(*this, y);
      for (KL_INT32 x = 0; x < width_; ++x) row[x * 4 + 3] = Mul255(row[x * 4 + 3], alpha);
    }
    return true;
  }
  if (!alpha_mask_ && !BuildAlphaMask()) return false;
  return alpha_mask_->MultiplyAlpha(alpha);
}

bool CKL_Bitmap::GammaAdjust(bool inverse) {
  if (!buffer_ || bpp_ != 8) return false;
  const std::array<KL_BYTE, 256>& table =
      inverse ? bitmap_ops_detail::Gamma().encode : bitmap_ops_detail::Gamma().decode;
  for (KL_INT32 y = 0; y < height_; ++y) {
    KL_BYTE* row = bitmap_ops_detail::Row(*this, y);
    for (KL_INT32 x = 0; x < width_; ++x) row[x] = table[row[x]];
  }
  return true;
}

bool CKL_Bitmap::ConvertColorScale(KL_UINT32 first, KL_UINT32 second) {
  using bitmap_ops_detail::ScaleByte;
  if (!buffer_ || IsAlphaMask()) return false;
  const bool cmyk = IsCmyk();
  // RGB colours come as COLORREF values: red in the low byte.
  const KL_INT32 r0 = first & 0xFF, g0 = first >> 8 & 0xFF, b0 = first >> 16 & 0xFF;
  const KL_INT32 r1 = second & 0xFF, g1 = second >> 8 & 0xFF, b1 = second >> 16 & 0xFF;
  const bool identity = cmyk ? first == 0xFF && second == 0 : first == 0 && second == 0xFFFFFF;

  // Maps one colour: RGB as blue, green, red bytes, CMYK as four bytes.
  auto map_rgb = [&](KL_BYTE* bgr) {
    const KL_INT32 g = KL_GrayOf(bgr[2], bgr[1], bgr[0]);
    if (identity) {
      bgr[0] = bgr[1] = bgr[2] = static_cast<KL_BYTE>(g);
      return;
    }
    bgr[0] = ScaleByte(b0, b1, g);
    bgr[1] = ScaleByte(g0, g1, g);
    bgr[2] = ScaleByte(r0, r1, g);
  };
  auto map_cmyk = [&](KL_BYTE* p) {
    KL_BYTE r, g, b;
    KL_CmykToRgbBytes(p[0], p[1], p[2], p[3], r, g, b);
    const KL_INT32 k = 255 - KL_GrayOf(r, g, b);
    if (identity) {
      p[0] = p[1] = p[2] = 0;
      p[3] = static_cast<KL_BYTE>(k);
      return;
    }
    for (int i = 0; i < 4; ++i) {
      const int shift = 24 - 8 * i;
      p[i] = ScaleByte(static_cast<KL_INT32>(second >> shift & 0xFF),
                       static_cast<KL_INT32>(first >> shift & 0xFF), k);
    }
  };

  if (bpp_ <= 8) {
    if (identity && !palette_) return true;
    if (!palette_ && !BuildPalette()) return false;
    KL_UINT32* entries = palette_.get();
    for (KL_INT32 i = 0; i < (1 << bpp_); ++i) {
      const KL_UINT32 e = entries[i];
      if (cmyk) {
        KL_BYTE p[4] = {static_cast<KL_BYTE>(e >> 24), static_cast<KL_BYTE>(e >> 16),
                        static_cast<KL_BYTE>(e >> 8), static_cast<KL_BYTE>(e)};
        map_cmyk(p);
        entries[i] = KL_UINT32{p[0]} << 24 | KL_UINT32{p[1]} << 16 | KL_UINT32{p[2]} << 8 | p[3];
      } else {
        KL_BYTE p[3] = {static_cast<KL_BYTE>(e), static_cast<KL_BYTE>(e >> 8),
                        static_cast<KL_BYTE>(e >> 16)};
        map_rgb(p);
        entries[i] = 0xFF000000u | KL_UINT32{p[2]} << 16 | KL_UINT32{p[1]} << 8 | p[0];
      }
    }
    return true;
  }
  const KL_INT32 step = bpp_ / 8;
  for (KL_INT32 y = 0; y < height_; ++y) {
    KL_BYTE* row = bitmap_ops_detail::Row(*this, y);
    for (KL_INT32 x = 0; x < width_; ++x) {
      if (cmyk)
        map_cmyk(row + x * step);
      else
        map_rgb(row + x * step);
    }
  }
  return true;
}

bool CKL_Bitmap::DitherFS(const KL_UINT32* palette, KL_INT32 palette_size, const KL_RECT* rect) {
  if (!buffer_ || GetFormat() != KL_DIB_8bppRgb || palette_ || (width_ < 4 && height_ < 4))
    return false;
  if (!palette || palette_size <= 0) return false;
  KL_RECT work{0, 0, width_, height_};
  if (rect) work.Intersect(*rect);
  std::array<KL_BYTE, 256> nearest{};
  for (int i = 0; i < 256; ++i) {
    KL_INT32 best = 0, best_distance = 0x7fffffff;
    for (KL_INT32 j = 0; j < palette_size; ++j) {
      const KL_INT32 p = static_cast<KL_INT32>(palette[j] & 0xFF);
      const KL_INT32 distance = (p - i) * (p - i);
      if (distance < best_distance) {
        best_distance = distance;
        best = p;
      }
    }
    nearest[i] = static_cast<KL_BYTE>(best);
  }
  auto add = [&](KL_INT32 x, KL_INT32 y, KL_INT32 error) {
    if (x < work.left || x >= work.right || y < work.top || y >= work.bottom) return;
    KL_BYTE* p = bitmap_ops_detail::Row(*this, y) + x;
    *p = static_cast<KL_BYTE>(std::clamp(*p + error, 0, 255));
  };
  for (KL_INT32 y = work.top; y < work.bottom; ++y) {
    KL_BYTE* row = bitmap_ops_detail::Row(*this, y);
    for (KL_INT32 x = work.left; x < work.right; ++x) {
      const KL_INT32 v = row[x];
      const KL_INT32 n = nearest[v];
      row[x] = static_cast<KL_BYTE>(n);
      const KL_INT32 e = v - n;
      add(x + 1, y, e * 7 / 16);
      add(x + 1, y + 1, e / 16);
      add(x, y + 1, e * 5 / 16);
      add(x - 1, y + 1, e * 3 / 16);
    }
  }
  return true;
}

std::unique_ptr<CKL_Bitmap> CKL_DIBSource::FlipImage(bool mirror_x, bool mirror_y) const {
  auto result = std::make_unique<CKL_Bitmap>();
  if (!result->Create(width_, height_, GetFormat())) return nullptr;
  if (palette_) result->CopyPalette(palette_.get(), bpp_ == 1 ? 2 : 256);
  auto flip = [&](const CKL_DIBSource& from, CKL_Bitmap& to) {
    const KL_INT32 bpp = from.GetBPP();
    const KL_INT32 w = from.GetWidth(), h = from.GetHeight();
    for (KL_INT32 y = 0; y < h; ++y) {
      const KL_BYTE* s = from.GetScanline(mirror_y ? h - 1 - y : y);
      KL_BYTE* d = to.GetBuffer() + static_cast<size_t>(y) * to.GetPitch();
      if (!s) {
        std::memset(d, 0, to.GetPitch());
        continue;
      }
      if (!mirror_x) {
        std::memcpy(d, s, to.GetPitch());
        continue;
      }
      if (bpp == 1) {
        std::memset(d, 0, to.GetPitch());
        for (KL_INT32 x = 0; x < w; ++x) {
          const KL_INT32 sx = w - 1 - x;
          if (s[sx / 8] >> (7 - sx % 8) & 1) d[x / 8] |= static_cast<KL_BYTE>(0x80 >> (x % 8));
        }
        continue;
      }
      const KL_INT32 bytes = bpp / 8;
      for (KL_INT32 x = 0; x < w; ++x)
        std::memcpy(d + static_cast<size_t>(x) * bytes, s + static_cast<size_t>(w - 1 - x) * bytes,
                    bytes);
    }
  };
  flip(*this, *result);
  if (alpha_mask_ && result->GetAlphaMask()) flip(*alpha_mask_, *result->GetAlphaMask());
  return result;
}
