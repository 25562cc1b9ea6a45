// Ink within one row of 4-byte pixels, for the content box scans of PDF
// pages and book pages: a pixel is ink unless its first three bytes are all
// 0xFF. A page is mostly white, so white runs are passed four pixels a test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/kl_types.h"

namespace creader_inkrows {

inline bool IsInk(const KL_BYTE* row, int32_t x) {
  const KL_BYTE* pixel = row + static_cast<size_t>(x) * 4;
  return (pixel[0] & pixel[1] & pixel[2]) != 0xFF;
}

// Whether the four pixels from x are white in their colour bytes.
inline bool FourWhite(const KL_BYTE* row, int32_t x) {
  static constexpr KL_BYTE kColourBytes[8] = {0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0};
  uint64_t mask;
  uint64_t first;
  uint64_t second;
  const KL_BYTE* pixel = row + static_cast<size_t>(x) * 4;
  std::memcpy(&mask, kColourBytes, 8);
  std::memcpy(&first, pixel, 8);
  std::memcpy(&second, pixel + 8, 8);
  return (first & second & mask) == mask;
}

// The first ink pixel of row in [from, to), or to.
inline int32_t FirstInk(const KL_BYTE* row, int32_t from, int32_t to) {
  int32_t x = from;
  while (x <= to - 4 && FourWhite(row, x)) x += 4;
  for (; x < to; ++x) {
    if (IsInk(row, x)) return x;
  }
  return to;
}

// The last ink pixel of row in [from, to), or from - 1.
inline int32_t LastInk(const KL_BYTE* row, int32_t from, int32_t to) {
  int32_t x = to;  // the pixels from x to `to` are white
  while (x - 4 >= from && FourWhite(row, x - 4)) x -= 4;
  for (--x; x >= from; --x) {
    if (IsInk(row, x)) return x;
  }
  return from - 1;
}

}  // namespace creader_inkrows
