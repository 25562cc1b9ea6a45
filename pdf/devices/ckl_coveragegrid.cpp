#include "pdf/devices/ckl_coveragegrid.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace {

constexpr int kShift = 8;
constexpr int kScale = 1 << kShift;
constexpr int kMask = kScale - 1;

// The sweep's alpha for an area: a cover of 256 per pixel, by the rule.
template <bool kEvenOdd>
[[gnu::always_inline]] inline unsigned Alpha(int area) {
  int cover = area >> (kShift + 1);
  if (cover < 0) cover = -cover;
  if (kEvenOdd) {
    cover &= 2 * kScale - 1;
    if (cover > kScale) cover = 2 * kScale - cover;
  }
  return static_cast<unsigned>(std::min(cover, kMask));
}

// Sets count bytes at p to value. A row's spans are mostly a few bytes,
// which overlapping word stores set without a call.
[[gnu::always_inline]] inline void Fill(std::uint8_t* p, unsigned value, size_t count) {
  if (count > 16) {
    std::memset(p, static_cast<int>(value), count);
    return;
  }
  if (count >= 8) {
    const std::uint64_t word = value * 0x0101010101010101ull;
    std::memcpy(p, &word, 8);
    std::memcpy(p + count - 8, &word, 8);
  } else if (count >= 4) {
    const std::uint32_t word = value * 0x01010101u;
    std::memcpy(p, &word, 4);
    std::memcpy(p + count - 4, &word, 4);
  } else {
    for (size_t i = 0; i < count; ++i) p[i] = static_cast<std::uint8_t>(value);
  }
}

}  // namespace

bool CKL_CoverageGrid::Begin(KL_INT32 width, KL_INT32 height, bool even_odd) {
  // The general rasteriser splits an edge of 16384 pixels or more across,
  // and draws it again after the split: an area that wide is left to it.
  if (width <= 0 || height <= 0 || width >= kMaxPixels || height > kMaxPixels / width) return false;
  const size_t stride = static_cast<size_t>(width) + 1;
  const size_t cells = stride * (static_cast<size_t>(height) + 1);
  // Every cell is zero between passes (each sweep clears what it read), so
  // a grow only needs zeros for the new part.
  // Each grows on its own: a failed grow of one leaves the other larger.
  if (cover_.size() < cells) cover_.resize(cells, 0);
  if (area_.size() < cells) area_.resize(cells, 0);
  const size_t words = (stride + 63) / 64;
  if (present_.size() < words * (static_cast<size_t>(height) + 1))
    present_.resize(words * (static_cast<size_t>(height) + 1), 0);
  if (covers_.size() < static_cast<size_t>(width)) covers_.resize(static_cast<size_t>(width));
  width_ = width;
  height_ = height;
  even_odd_ = even_odd;
  stride_ = stride;
  words_ = words;
  cell_x_ = cell_y_ = INT_MAX;
  cell_cover_ = cell_area_ = 0;
  top_ = INT_MAX;
  bottom_ = -1;
  return true;
}

// The part of an edge within cell row ey, from (x1, y1) to (x2, y2), the
// y values within the row.
void CKL_CoverageGrid::HLine(int ey, int x1, int y1, int x2, int y2) {
  int ex1 = x1 >> kShift;
  const int ex2 = x2 >> kShift;
  const int fx1 = x1 & kMask;
  const int fx2 = x2 & kMask;
  if (y1 == y2) {
    SetCell(ex2, ey);
    return;
  }
  if (ex1 == ex2) {
    const int delta = y2 - y1;
    cell_cover_ += delta;
    cell_area_ += (fx1 + fx2) * delta;
    return;
  }
  // A run of cells along the row, the edge's rise shared out by how far it
  // goes within each, the remainders carried so that none is lost.
  int p = (kScale - fx1) * (y2 - y1);
  int first = kScale;
  int incr = 1;
  long long dx = static_cast<long long>(x2) - x1;
  if (dx < 0) {
    p = fx1 * (y2 - y1);
    first = 0;
    incr = -1;
    dx = -dx;
  }
  int delta = static_cast<int>(p / dx);
  int mod = static_cast<int>(p % dx);
  if (mod < 0) {
    --delta;
    mod += static_cast<int>(dx);
  }
  cell_cover_ += delta;
  cell_area_ += (fx1 + first) * delta;
  ex1 += incr;
  SetCell(ex1, ey);
  y1 += delta;
  if (ex1 != ex2) {
    p = kScale * (y2 - y1 + delta);
    int lift = static_cast<int>(p / dx);
    int rem = static_cast<int>(p % dx);
    if (rem < 0) {
      --lift;
      rem += static_cast<int>(dx);
    }
    mod -= static_cast<int>(dx);
    while (ex1 != ex2) {
      delta = lift;
      mod += rem;
      if (mod >= 0) {
        mod -= static_cast<int>(dx);
        ++delta;
      }
      cell_cover_ += delta;
      cell_area_ += kScale * delta;
      y1 += delta;
      ex1 += incr;
      SetCell(ex1, ey);
    }
  }
  delta = y2 - y1;
  cell_cover_ += delta;
  cell_area_ += (fx2 + kScale - first) * delta;
}

void CKL_CoverageGrid::Line(int x1, int y1, int x2, int y2) {
  long long dx = static_cast<long long>(x2) - x1;
  long long dy = static_cast<long long>(y2) - y1;
  const int ex1 = x1 >> kShift;
  int ey1 = y1 >> kShift;
  const int ey2 = y2 >> kShift;
  const int fy1 = y1 & kMask;
  const int fy2 = y2 & kMask;
  top_ = std::min(top_, std::min(ey1, ey2));
  bottom_ = std::max(bottom_, std::max(ey1, ey2));
  SetCell(ex1, ey1);
  if (ey1 == ey2) {
    HLine(ey1, x1, fy1, x2, fy2);
    return;
  }
  int incr = 1;
  if (dx == 0) {
    // A vertical edge: one cell per row, all alike between its ends.
    const int two_fx = (x1 - (ex1 << kShift)) << 1;
    int first = kScale;
    if (dy < 0) {
      first = 0;
      incr = -1;
    }
    int delta = first - fy1;
    cell_cover_ += delta;
    cell_area_ += two_fx * delta;
    ey1 += incr;
    SetCell(ex1, ey1);
    // The rows between the ends each get a whole row's cover in one cell:
    // summed straight into the grid (never nothing, so always present),
    // as the cell the rasteriser would start and leave in each.
    if (ey1 != ey2) {
      delta = first + first - kScale;
      const int area = two_fx * delta;
      const std::ptrdiff_t step = incr * static_cast<std::ptrdiff_t>(stride_);
      const std::ptrdiff_t word_step = incr * static_cast<std::ptrdiff_t>(words_);
      int* cover = cover_.data() + static_cast<size_t>(ey1) * stride_ + static_cast<size_t>(ex1);
      int* area_at = area_.data() + (cover - cover_.data());
      std::uint64_t* word =
          present_.data() + static_cast<size_t>(ey1) * words_ + (static_cast<size_t>(ex1) >> 6);
      const std::uint64_t bit = std::uint64_t{1} << (ex1 & 63);
      for (int rows = (ey2 - ey1) * incr; rows > 0; --rows) {
        *cover += delta;
        *area_at += area;
        *word |= bit;
        cover += step;
        area_at += step;
        word += word_step;
      }
      ey1 = ey2;
      cell_y_ = ey2;
    }
    delta = fy2 - kScale + first;
    cell_cover_ += delta;
    cell_area_ += two_fx * delta;
    return;
  }
  // Row by row: where the edge crosses each row boundary, with the
  // remainders carried as in HLine.
  long long p = (kScale - fy1) * dx;
  int first = kScale;
  if (dy < 0) {
    p = fy1 * dx;
    first = 0;
    incr = -1;
    dy = -dy;
  }
  int delta = static_cast<int>(p / dy);
  int mod = static_cast<int>(p % dy);
  if (mod < 0) {
    --delta;
    mod += static_cast<int>(dy);
  }
  int x_from = x1 + delta;
  HLine(ey1, x1, fy1, x_from, first);
  ey1 += incr;
  SetCell(x_from >> kShift, ey1);
  if (ey1 != ey2) {
    p = kScale * dx;
    int lift = static_cast<int>(p / dy);
    int rem = static_cast<int>(p % dy);
    if (rem < 0) {
      --lift;
      rem += static_cast<int>(dy);
    }
    mod -= static_cast<int>(dy);
    while (ey1 != ey2) {
      delta = lift;
      mod += rem;
      if (mod >= 0) {
        mod -= static_cast<int>(dy);
        ++delta;
      }
      const int x_to = x_from + delta;
      HLine(ey1, x_from, kScale - first, x_to, first);
      x_from = x_to;
      ey1 += incr;
      SetCell(x_from >> kShift, ey1);
    }
  }
  HLine(ey1, x_from, kScale - first, x2, fy2);
}

// The coverage of row y into covers_, the cells read cleared. A cell's
// pixel is covered by the cells left of it and by its own share; the
// pixels between two cells by the cells left of them alone, as one span;
// past a row's last cell nothing is covered.
bool CKL_CoverageGrid::SweepRow(KL_INT32 y, KL_INT32* x0, KL_INT32* count) {
  return even_odd_ ? SweepRowBy<true>(y, x0, count) : SweepRowBy<false>(y, x0, count);
}

template <bool kEvenOdd>
bool CKL_CoverageGrid::SweepRowBy(KL_INT32 y, KL_INT32* x0, KL_INT32* count) {
  std::uint64_t* present = present_.data() + static_cast<size_t>(y) * words_;
  int* cover = cover_.data() + static_cast<size_t>(y) * stride_;
  int* area = area_.data() + static_cast<size_t>(y) * stride_;
  std::uint8_t* covers = covers_.data();
  bool any = false;
  KL_INT32 lit_first = INT_MAX;
  KL_INT32 lit_last = -1;
  // Where the span after the last cell read starts, once there is one.
  KL_INT32 span_from = -1;
  int run = 0;
  for (size_t w = 0; w < words_; ++w) {
    std::uint64_t bits = present[w];
    present[w] = 0;
    while (bits) {
      const KL_INT32 x = static_cast<KL_INT32>(w * 64) + std::countr_zero(bits);
      bits &= bits - 1;
      any = true;
      if (span_from >= 0 && span_from < x) {
        const KL_INT32 to = std::min(x, width_);
        if (span_from < to) {
          const unsigned alpha = Alpha<kEvenOdd>(run << (kShift + 1));
          Fill(covers + span_from, alpha, static_cast<size_t>(to - span_from));
          if (alpha) {
            lit_first = std::min(lit_first, span_from);
            lit_last = to - 1;
          }
        }
      }
      run += cover[x];
      const int own = area[x];
      cover[x] = 0;
      area[x] = 0;
      span_from = x;
      if (own) {
        span_from = x + 1;
        if (x < width_) {
          const unsigned alpha = Alpha<kEvenOdd>((run << (kShift + 1)) - own);
          covers[x] = static_cast<std::uint8_t>(alpha);
          if (alpha) {
            lit_first = std::min(lit_first, x);
            lit_last = x;
          }
        }
      }
    }
  }
  *x0 = lit_first;
  *count = lit_last >= lit_first ? lit_last - lit_first + 1 : 0;
  return any;
}
