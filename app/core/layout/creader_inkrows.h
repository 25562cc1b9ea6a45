// Ink within one row of 4-byte pixels, for the content box scans of PDF
// pages and book pages: a pixel is ink unless its first three bytes are all
// 0xFF. A page is mostly white, so white runs are passed four pixels a test,
// and runs the drawing left as cleared (all four bytes 0xFF) a block of
// pixels a memcmp.
#pragma once

#include <array>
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

// The pixels one memcmp passes: a few kilobytes, so that a row of a large
// page takes a few calls and a block with ink costs little to test again
// four pixels at a time.
inline constexpr int32_t kClearedBlock = 512;

inline const KL_BYTE* ClearedBytes() {
  static const std::array<KL_BYTE, kClearedBlock* 4> bytes = [] {
    std::array<KL_BYTE, kClearedBlock * 4> all{};
    all.fill(0xFF);
    return all;
  }();
  return bytes.data();
}

inline bool BlockCleared(const KL_BYTE* row, int32_t x) {
  return std::memcmp(row + static_cast<size_t>(x) * 4, ClearedBytes(), kClearedBlock * 4) == 0;
}

// The first ink pixel of row in [from, to), or to.
inline int32_t FirstInk(const KL_BYTE* row, int32_t from, int32_t to) {
  int32_t x = from;
  for (;;) {
    while (to - x >= kClearedBlock && BlockCleared(row, x)) x += kClearedBlock;
    // A block drawn white, or the one with the ink: four pixels a test.
    const int32_t end = to - x > kClearedBlock ? x + kClearedBlock : to;
    while (x <= end - 4 && FourWhite(row, x)) x += 4;
    if (x <= end - 4 || end == to) break;
  }
  for (; x < to; ++x) {
    if (IsInk(row, x)) return x;
  }
  return to;
}

// The last ink pixel of row in [from, to), or from - 1.
inline int32_t LastInk(const KL_BYTE* row, int32_t from, int32_t to) {
  int32_t x = to;  // the pixels from x to `to` are white
  for (;;) {
    while (x - from >= kClearedBlock && BlockCleared(row, x - kClearedBlock)) x -= kClearedBlock;
    const int32_t end = x - from > kClearedBlock ? x - kClearedBlock : from;
    while (x - 4 >= end && FourWhite(row, x - 4)) x -= 4;
    if (x - 4 >= end || end == from) break;
  }
  for (--x; x >= from; --x) {
    if (IsInk(row, x)) return x;
  }
  return from - 1;
}

}  // namespace creader_inkrows
