// The composite-row kernels for bitmap sources, generated from the two
// compositing forms over a few policy parameters. Used by
// CKL_RowCompositor, and its byte-mask row by the text drawing too.
#ifndef PDF_GRAPHICS_INTERNAL_ROWCOMPOSITOR_KERNELS_H_
#define PDF_GRAPHICS_INTERNAL_ROWCOMPOSITOR_KERNELS_H_

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/kl_types.h"
#include "pdf/graphics/kl_blend.h"

namespace rowcompositor_masks_detail {

// A row of a byte mask painted Normal in colour c (the destination's
// channel order) onto a 24- or 32-bit destination without alpha, under the
// clip's bytes (or none) at constant alpha a.
void PaintByteMaskRgb(KL_BYTE* dest, KL_INT32 bpp, const KL_BYTE* mask, const KL_BYTE* clip,
                      KL_INT32 width, KL_INT32 a, const KL_BYTE* c);

}  // namespace rowcompositor_masks_detail

namespace rowcompositor_detail {

// One row for a kernel. Alpha rows are read with a step (4 for alpha in byte
// 3 of the pixel, 1 for a separate mask row); a kernel whose policy says
// "with alpha" gets a non-null row.
struct RowArgs {
  KL_BYTE* dest;
  const KL_BYTE* src;
  KL_INT32 width;
  const KL_BYTE* clip;
  const KL_BYTE* src_alpha;
  KL_INT32 src_alpha_step;
  KL_BYTE* dest_alpha;
  KL_INT32 dest_alpha_step;
  KL_INT32 src_bpp;   // bytes per source pixel: 1, 3 or 4
  KL_INT32 dest_bpp;  // bytes per destination pixel
  KL_INT32 mode;
  bool swap;  // destination colour stored R, G, B instead of B, G, R
};

// v / 255, exact for 0 <= v < 65535 (every sum of two byte products the
// kernels divide).
inline KL_INT32 Div255(KL_INT32 v) {
  const KL_UINT32 u = static_cast<KL_UINT32>(v);
  return static_cast<KL_INT32>((u + 1 + (u >> 8)) >> 8);
}

// ceil(2^32 / d) for d = 1..255: n x it >> 32 is the exact quotient n / d
// for every n up to 255 x 255, without a division instruction.
inline constexpr std::array<KL_UINT64, 256> kReciprocals = [] {
  std::array<KL_UINT64, 256> table{};
  for (KL_UINT64 d = 1; d < 256; ++d) table[d] = ((KL_UINT64{1} << 32) + d - 1) / d;
  return table;
}();

// n / d for 0 <= n <= 65025 and 1 <= d <= 255.
inline KL_INT32 DivSmall(KL_INT32 n, KL_INT32 d) {
  return static_cast<KL_INT32>(static_cast<KL_UINT64>(n) * kReciprocals[d] >> 32);
}

// The blended channels of one pixel: s and back are blue, green, red (or C,
// M, Y, K), out receives the same order.
template <int kChannels>
inline void BlendPixel(KL_INT32 mode, const KL_BYTE* s, const KL_BYTE* back, KL_INT32* out) {
  if (mode >= KL_BLEND_NONSEPARABLE) {
    if constexpr (kChannels == 4)
      KL_BlendCmyk(mode, s, back, out);
    else
      KL_BlendRgb(mode, s, back, out);
    return;
  }
  for (int k = 0; k < kChannels; ++k) {
    if constexpr (kChannels == 4)
      out[k] = 255 - KL_BlendChannel(mode, 255 - back[k], 255 - s[k]);
    else
      out[k] = KL_BlendChannel(mode, back[k], s[k]);
  }
}

// Destination channel k of a pixel: with swap, blue and red trade places.
template <int kChannels, bool kSwap>
constexpr int DestIndex(int k) {
  return kChannels == 3 && kSwap ? 2 - k : k;
}

// One pixel of an ARGB source painted Normal onto an ARGB destination,
// coverage sa; the general kernel's arithmetic for this case.
inline void ArgbNormalPixel(KL_BYTE* d, const KL_BYTE* s, KL_INT32 sa) {
  const KL_INT32 ba = d[3];
  if (ba == 0) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
    d[3] = static_cast<KL_BYTE>(sa);
    return;
  }
  if (sa == 0) return;
  const KL_INT32 na = ba + sa - Div255(ba * sa);
  const KL_INT32 r = DivSmall(sa * 255, na);
  for (int k = 0; k < 3; ++k) d[k] = static_cast<KL_BYTE>(Div255((255 - r) * d[k] + r * s[k]));
  d[3] = static_cast<KL_BYTE>(na);
}

#if defined(__SSE2__)
// x / 255 in every 16-bit lane, exact for x <= 65279.
inline __m128i Div255Epu16(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)),
                        8);
}

// Blends the four pixels of one 16-bit half: (255 - r) b + r s over 255,
// r given per lane.
inline __m128i BlendHalf(__m128i back, __m128i src, __m128i r) {
  const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), r);
  return Div255Epu16(_mm_add_epi16(_mm_mullo_epi16(back, inv), _mm_mullo_epi16(src, r)));
}
#endif

// A row of ARGB pixels painted Normal onto an ARGB row, clip coverage
// optional (null: none). The same results as ArgbNormalPixel pixel by
// pixel, four pixels at a time: the cases of a transparent backdrop and of
// an uncovered pixel fall out of the general form with r = 255 and r = 0,
// and sa 255 / na is exact in single precision (the quotient is at most 255
// and a non-integral one lies at least 1/255 from an integer).
inline void ArgbNormalSpan(KL_BYTE* dest, const KL_BYTE* src, const KL_BYTE* clip, KL_INT32 width) {
  KL_INT32 i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i one = _mm_set1_epi32(1);
  const __m128i byte = _mm_set1_epi32(255);
  for (; i + 4 <= width; i += 4) {
    KL_BYTE* d = dest + static_cast<size_t>(i) * 4;
    const KL_BYTE* s = src + static_cast<size_t>(i) * 4;
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    __m128i sa = _mm_srli_epi32(sv, 24);
    if (clip) {
      KL_UINT32 c4;
      std::memcpy(&c4, clip + i, 4);
      const __m128i c = _mm_unpacklo_epi16(
          _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c4)), zero), zero);
      // Products of bytes fit the low 16 bits of each 32-bit lane.
      const __m128i p = _mm_mullo_epi16(c, sa);
      sa = _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(p, one), _mm_srli_epi32(p, 8)), 8);
    }
    const __m128i ba = _mm_srli_epi32(dv, 24);
    const __m128i p = _mm_mullo_epi16(ba, sa);
    const __m128i na = _mm_sub_epi32(
        _mm_add_epi32(ba, sa),
        _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(p, one), _mm_srli_epi32(p, 8)), 8));
    const __m128i num = _mm_sub_epi32(_mm_slli_epi32(sa, 8), sa);
    const __m128i den = _mm_max_epi16(na, one);
    __m128i r = _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(num), _mm_cvtepi32_ps(den)));
    const __m128i clear = _mm_cmpeq_epi32(ba, zero);
    r = _mm_or_si128(_mm_and_si128(clear, byte), _mm_andnot_si128(clear, r));
    // r in both 16-bit halves of each pixel's lane, then in all four
    // channels of the pixel.
    const __m128i r2 = _mm_or_si128(r, _mm_slli_epi32(r, 16));
    const __m128i lo = BlendHalf(_mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi8(sv, zero),
                                 _mm_unpacklo_epi32(r2, r2));
    const __m128i hi = BlendHalf(_mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi8(sv, zero),
                                 _mm_unpackhi_epi32(r2, r2));
    const __m128i color = _mm_and_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(0x00FFFFFF));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_or_si128(color, _mm_slli_epi32(na, 24)));
  }
#endif
  for (; i < width; ++i) {
    const KL_BYTE* s = src + static_cast<size_t>(i) * 4;
    KL_INT32 sa = s[3];
    if (clip) sa = Div255(clip[i] * sa);
    ArgbNormalPixel(dest + static_cast<size_t>(i) * 4, s, sa);
  }
}

// A row of ARGB pixels painted Normal onto a 24-bit row, clip coverage
// optional: each channel becomes ((255 - sa) b + sa s) / 255, which keeps
// the backdrop for sa 0 and gives the source for sa 255 as the pixel kernel
// does. Four pixels at a time while a fifth follows (each pixel is read as
// four bytes).
inline void ArgbOntoRgbNormalSpan(KL_BYTE* dest, const KL_BYTE* src, const KL_BYTE* clip,
                                  KL_INT32 width) {
  KL_INT32 i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i one = _mm_set1_epi32(1);
  for (; i + 5 <= width; i += 4) {
    KL_BYTE* d = dest + static_cast<size_t>(i) * 3;
    KL_UINT32 words[4];
    for (int j = 0; j < 4; ++j) std::memcpy(&words[j], d + 3 * j, 4);
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words));
    const __m128i sv =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + static_cast<size_t>(i) * 4));
    __m128i sa = _mm_srli_epi32(sv, 24);
    if (clip) {
      KL_UINT32 c4;
      std::memcpy(&c4, clip + i, 4);
      const __m128i c = _mm_unpacklo_epi16(
          _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c4)), zero), zero);
      const __m128i p = _mm_mullo_epi16(c, sa);
      sa = _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(p, one), _mm_srli_epi32(p, 8)), 8);
    }
    // Four opaque pixels are the source itself (the blend gives exactly
    // that for sa 255).
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, _mm_set1_epi32(255))) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(words), sv);
    } else {
      const __m128i r2 = _mm_or_si128(sa, _mm_slli_epi32(sa, 16));
      const __m128i lo = BlendHalf(_mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi8(sv, zero),
                                   _mm_unpacklo_epi32(r2, r2));
      const __m128i hi = BlendHalf(_mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi8(sv, zero),
                                   _mm_unpackhi_epi32(r2, r2));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(words), _mm_packus_epi16(lo, hi));
    }
    for (int j = 0; j < 4; ++j) std::memcpy(d + 3 * j, &words[j], 3);
  }
#endif
  for (; i < width; ++i) {
    const KL_BYTE* s = src + static_cast<size_t>(i) * 4;
    KL_BYTE* d = dest + static_cast<size_t>(i) * 3;
    KL_INT32 sa = s[3];
    if (clip) sa = Div255(clip[i] * sa);
    if (sa == 0) continue;
    for (int k = 0; k < 3; ++k)
      d[k] = static_cast<KL_BYTE>(sa == 255 ? s[k] : Div255((255 - sa) * d[k] + sa * s[k]));
  }
}

// RGB (kCmyk false, 3 channels) or CMYK (4 channels) sources onto
// destinations of the same kind; Form A without destination alpha, Form B
// with it. Every case pixel by pixel; BitmapKernel takes the span path where
// there is one.
template <bool kSrcAlpha, bool kDestAlpha, bool kNormal, bool kClip, bool kCmyk, bool kSwap>
void BitmapKernelGeneral(const RowArgs& a) {
  constexpr int kChannels = kCmyk ? 4 : 3;
  if constexpr (kNormal && !kSrcAlpha && !kClip && !kDestAlpha) {
    if (a.src_bpp == a.dest_bpp && !kSwap) {
      std::memcpy(a.dest, a.src, static_cast<size_t>(a.width) * a.dest_bpp);
      return;
    }
  }
  const KL_BYTE* s = a.src;
  KL_BYTE* d = a.dest;
  for (KL_INT32 i = 0; i < a.width; ++i, s += a.src_bpp, d += a.dest_bpp) {
    KL_INT32 sa = 255;
    if constexpr (kSrcAlpha) sa = a.src_alpha[i * a.src_alpha_step];
    if constexpr (kClip) sa = Div255(a.clip[i] * sa);
    KL_BYTE back[4];
    for (int k = 0; k < kChannels; ++k) back[k] = d[DestIndex<kChannels, kSwap>(k)];
    KL_INT32 blended[4];
    if constexpr (kNormal) {
      for (int k = 0; k < kChannels; ++k) blended[k] = s[k];
    } else {
      BlendPixel<kChannels>(a.mode, s, back, blended);
    }
    KL_INT32 out[4];
    if constexpr (!kDestAlpha) {
      if (sa == 0) continue;
      if (sa == 255) {
        for (int k = 0; k < kChannels; ++k) out[k] = blended[k];
      } else {
        for (int k = 0; k < kChannels; ++k) out[k] = Div255((255 - sa) * back[k] + sa * blended[k]);
      }
    } else {
      KL_BYTE* alpha = a.dest_alpha + i * a.dest_alpha_step;
      const KL_INT32 ba = *alpha;
      if (ba == 0) {
        for (int k = 0; k < kChannels; ++k) out[k] = s[k];
        *alpha = static_cast<KL_BYTE>(sa);
      } else {
        if (sa == 0) continue;
        const KL_INT32 na = ba + sa - Div255(ba * sa);
        const KL_INT32 r = DivSmall(sa * 255, na);
        for (int k = 0; k < kChannels; ++k) {
          if constexpr (kNormal) {
            out[k] = Div255((255 - r) * back[k] + r * s[k]);
          } else {
            const KL_INT32 w = Div255((255 - ba) * s[k] + ba * blended[k]);
            out[k] = Div255(r * w + (255 - r) * back[k]);
          }
        }
        *alpha = static_cast<KL_BYTE>(na);
      }
    }
    for (int k = 0; k < kChannels; ++k)
      d[DestIndex<kChannels, kSwap>(k)] = static_cast<KL_BYTE>(out[k]);
  }
}

template <bool kSrcAlpha, bool kDestAlpha, bool kNormal, bool kClip, bool kCmyk, bool kSwap>
void BitmapKernel(const RowArgs& a) {
  if constexpr (kSrcAlpha && kDestAlpha && kNormal && !kCmyk && !kSwap) {
    // ARGB onto ARGB, the commonest blend: whole spans at a time.
    if (a.src_bpp == 4 && a.dest_bpp == 4 && a.src_alpha == a.src + 3 && a.src_alpha_step == 4 &&
        a.dest_alpha == a.dest + 3 && a.dest_alpha_step == 4) {
      ArgbNormalSpan(a.dest, a.src, kClip ? a.clip : nullptr, a.width);
      return;
    }
  }
  if constexpr (kSrcAlpha && !kDestAlpha && kNormal && !kCmyk && !kSwap) {
    if (a.src_bpp == 4 && a.dest_bpp == 3 && a.src_alpha == a.src + 3 && a.src_alpha_step == 4) {
      ArgbOntoRgbNormalSpan(a.dest, a.src, kClip ? a.clip : nullptr, a.width);
      return;
    }
  }
  BitmapKernelGeneral<kSrcAlpha, kDestAlpha, kNormal, kClip, kCmyk, kSwap>(a);
}

// The kernel of a selection code below 64 (RGB onto RGB, codes 0-15, and
// CMYK onto CMYK, codes 48-63).
template <int kCode>
void BaseKernel(const RowArgs& a) {
  constexpr bool kSrcAlpha = !(kCode & 1), kDestAlpha = !(kCode & 2);
  constexpr bool kNormal = (kCode & 4) != 0, kClip = (kCode & 8) != 0, kCmyk = (kCode & 32) != 0;
  if constexpr (!kCmyk) {
    if (a.swap) return BitmapKernel<kSrcAlpha, kDestAlpha, kNormal, kClip, false, true>(a);
  }
  BitmapKernel<kSrcAlpha, kDestAlpha, kNormal, kClip, kCmyk, false>(a);
}

// The blended gray of backdrop b under source gray g.
inline KL_INT32 BlendGray(KL_INT32 mode, KL_INT32 b, KL_INT32 g) {
  if (mode == KL_BLEND_NORMAL) return g;
  if (mode >= KL_BLEND_NONSEPARABLE) return mode == KL_BLEND_LUMINOSITY ? g : b;
  return KL_BlendChannel(mode, b, g);
}

// Sources onto 8-bit destinations. kGrayInput: the source row holds gray
// levels already (src_bpp 1); otherwise blue, green, red pixels.
template <bool kSrcAlpha, bool kDestAlpha, bool kClip, bool kGrayInput>
void GrayKernel(const RowArgs& a) {
  const KL_BYTE* s = a.src;
  for (KL_INT32 i = 0; i < a.width; ++i, s += a.src_bpp) {
    KL_INT32 sa = 255;
    if constexpr (kSrcAlpha) sa = a.src_alpha[i * a.src_alpha_step];
    if constexpr (kClip) sa = Div255(a.clip[i] * sa);
    if (sa == 0) continue;
    KL_INT32 g;
    if constexpr (kGrayInput)
      g = s[0];
    else
      g = (59 * s[1] + 30 * s[2] + 11 * s[0]) / 100;
    KL_BYTE& d = a.dest[i];
    const KL_INT32 blended = BlendGray(a.mode, d, g);
    if constexpr (!kDestAlpha) {
      d = static_cast<KL_BYTE>(Div255((255 - sa) * d + sa * blended));
    } else {
      KL_BYTE* alpha = a.dest_alpha + i * a.dest_alpha_step;
      const KL_INT32 ba = *alpha;
      if (ba == 0) {
        d = static_cast<KL_BYTE>(g);
        *alpha = static_cast<KL_BYTE>(sa);
        continue;
      }
      const KL_INT32 na = ba + sa - Div255(ba * sa);
      const KL_INT32 r = DivSmall(sa * 255, na);
      d = static_cast<KL_BYTE>(Div255((255 - r) * d + r * blended));
      *alpha = static_cast<KL_BYTE>(na);
    }
  }
}

// Sources onto 0x108 destinations: only coverage is painted.
template <bool kSrcAlpha, bool kClip>
void CoverageKernel(const RowArgs& a) {
  if constexpr (!kSrcAlpha && !kClip) {
    std::memset(a.dest, 255, a.width);
    return;
  }
  for (KL_INT32 i = 0; i < a.width; ++i) {
    KL_INT32 sa = 255;
    if constexpr (kSrcAlpha) sa = a.src_alpha[i * a.src_alpha_step];
    if constexpr (kClip) sa = Div255(a.clip[i] * sa);
    if (sa == 0) continue;
    const KL_INT32 d = a.dest[i];
    a.dest[i] = static_cast<KL_BYTE>(d + sa - Div255(d * sa));
  }
}

}  // namespace rowcompositor_detail

#endif  // PDF_GRAPHICS_INTERNAL_ROWCOMPOSITOR_KERNELS_H_
