// The innermost loops over 32-bit (and a 24-bit fill's) pixels, written with SSE2 where the
// compiler has it (every x86-64 target): the release build's -O2 leaves
// plain loops scalar, and fills and raster operations spend their time here.
#ifndef PLATFORM_GDI_INTERNAL_PIXEL_LOOPS_H_
#define PLATFORM_GDI_INTERNAL_PIXEL_LOOPS_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat::gdi {

// p[0 .. n) = v.
inline void FillPixels(uint32_t* p, size_t n, uint32_t v) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i w = _mm_set1_epi32(static_cast<int>(v));
  for (; i + 8 <= n; i += 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), w);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 4), w);
  }
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), w);
#endif
  for (; i < n; ++i) p[i] = v;
}

// Each of `rows` rows of n pixels from `first`, `stride` bytes apart, = v:
// the first row stored, the others copied from it. A copy is as fast as the
// stores, and the library's copy runs the same in every build, where an
// instrumented one (coverage, sanitizers) pays a hook for each turn of a
// store loop.
inline void FillPixelRows(uint8_t* first, ptrdiff_t stride, size_t n, int rows, uint32_t v) {
  if (rows <= 0 || n == 0) return;
  auto* row0 = reinterpret_cast<uint32_t*>(first);
  FillPixels(row0, n, v);
  for (int y = 1; y < rows; ++y) std::memcpy(first + y * stride, row0, n * sizeof(uint32_t));
}

// The n 24-bit pixels from p = the low three bytes of v: one pixel stored,
// then what is filled copied onto the rest, doubling, so that a row costs a
// few library copies in every build.
inline void FillPixels24(uint8_t* p, size_t n, uint32_t v) {
  if (n == 0) return;
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  const size_t total = n * 3;
  for (size_t done = 3; done < total;) {
    const size_t k = done < total - done ? done : total - done;
    std::memcpy(p + done, p, k);
    done += k;
  }
}

// FillPixelRows over 24-bit pixels.
inline void FillPixelRows24(uint8_t* first, ptrdiff_t stride, size_t n, int rows, uint32_t v) {
  if (rows <= 0 || n == 0) return;
  FillPixels24(first, n, v);
  for (int y = 1; y < rows; ++y) std::memcpy(first + y * stride, first, n * 3);
}

// p[0 .. n) = q[0 .. n) & bits.
inline void CopyPixelsMasked(uint32_t* p, const uint32_t* q, size_t n, uint32_t bits) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i m = _mm_set1_epi32(static_cast<int>(bits));
  for (; i + 4 <= n; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_and_si128(v, m));
  }
#endif
  for (; i < n; ++i) p[i] = q[i] & bits;
}

// p[i] = (p[i] & ones) | (~p[i] & zeros): any bitwise operation of the
// destination with fixed operands.
inline void MixPixels(uint32_t* p, size_t n, uint32_t ones, uint32_t zeros) {
  size_t i = 0;
  if (ones == zeros) {
    FillPixels(p, n, ones);
    return;
  }
#if defined(__SSE2__)
  if (zeros == ~ones) {
    // The inverting codes (PATINVERT, DSTINVERT, R2_XORPEN ...): one XOR.
    const __m128i x = _mm_set1_epi32(static_cast<int>(zeros));
    for (; i + 8 <= n; i += 8) {
      auto* q = reinterpret_cast<__m128i*>(p + i);
      _mm_storeu_si128(q, _mm_xor_si128(_mm_loadu_si128(q), x));
      _mm_storeu_si128(q + 1, _mm_xor_si128(_mm_loadu_si128(q + 1), x));
    }
  }
  const __m128i o = _mm_set1_epi32(static_cast<int>(ones));
  const __m128i z = _mm_set1_epi32(static_cast<int>(zeros));
  for (; i + 4 <= n; i += 4) {
    auto* q = reinterpret_cast<__m128i*>(p + i);
    const __m128i d = _mm_loadu_si128(q);
    _mm_storeu_si128(q, _mm_or_si128(_mm_and_si128(d, o), _mm_andnot_si128(d, z)));
  }
#endif
  for (; i < n; ++i) p[i] = (p[i] & ones) | (~p[i] & zeros);
}

// A premultiplied source pixel over a destination pixel, each channel
// min(src + (dst x (255 - src alpha) + 127) / 255, 255): two channels at a
// time in 16-bit lanes, with the exact rounded division by 255
// (t = x + 128, (t + t / 256) / 256) and no carry between lanes. A
// transparent source (0) and an opaque one give the destination and the
// source themselves.
inline uint32_t PremultipliedOver(uint32_t src, uint32_t dst) {
  const uint32_t inv = 255 - (src >> 24);
  auto pair = [inv](uint32_t s2, uint32_t d2) {
    uint32_t t = d2 * inv + 0x00800080u;
    t = ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    t += s2;
    const uint32_t over = (t >> 8) & 0x00010001u;
    return (t | (over * 0xFFu)) & 0x00FF00FFu;
  };
  return pair(src & 0x00FF00FFu, dst & 0x00FF00FFu) |
         (pair((src >> 8) & 0x00FF00FFu, (dst >> 8) & 0x00FF00FFu) << 8);
}

#if defined(__SSE2__)
// PremultipliedOver for two pixels unpacked to 16-bit lanes; the products
// stay below 65536, so the same sums fit the lanes.
inline __m128i PremultipliedOverLanes(__m128i s16, __m128i d16) {
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)),
                                            _MM_SHUFFLE(3, 3, 3, 3));
  const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
  __m128i t = _mm_add_epi16(_mm_mullo_epi16(d16, inv), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
#endif

// d[i] = PremultipliedOver(s[i], d[i]) for i in [0, n).
inline void PremultipliedOverPixels(uint32_t* d, const uint32_t* s, size_t n) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; i + 4 <= n; i += 4) {
    const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    // Four transparent pixels leave the destination; four opaque ones
    // replace it.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sp, zero)) == 0xFFFF) continue;
    auto* q = reinterpret_cast<__m128i*>(d + i);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sp, opaque), opaque)) == 0xFFFF) {
      _mm_storeu_si128(q, sp);
      continue;
    }
    const __m128i dp = _mm_loadu_si128(q);
    const __m128i low =
        PremultipliedOverLanes(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero));
    const __m128i high =
        PremultipliedOverLanes(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero));
    _mm_storeu_si128(q, _mm_adds_epu8(_mm_packus_epi16(low, high), sp));
  }
#endif
  for (; i < n; ++i) {
    const uint32_t sp = s[i];
    if (sp == 0) continue;
    d[i] = (sp >> 24) == 255 ? sp : PremultipliedOver(sp, d[i]);
  }
}

}  // namespace plat::gdi

#endif  // PLATFORM_GDI_INTERNAL_PIXEL_LOOPS_H_
