// The innermost loops over 32-bit pixels, written with SSE2 where the
// compiler has it (every x86-64 target): the release build's -O2 leaves
// plain loops scalar, and fills and raster operations spend their time here.
#ifndef PLATFORM_GDI_INTERNAL_PIXEL_LOOPS_H_
#define PLATFORM_GDI_INTERNAL_PIXEL_LOOPS_H_

#include <cstddef>
#include <cstdint>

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

}  // namespace plat::gdi

#endif  // PLATFORM_GDI_INTERNAL_PIXEL_LOOPS_H_
