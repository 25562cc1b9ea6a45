#include "pdf/codecs/ckl_resampleweighttable.h"

#include <algorithm>
#include <cmath>

#include "base/ckl_rect.h"

namespace resample_weights {

KL_INT32 ClampTo(double v, KL_INT32 lo, KL_INT32 hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return static_cast<KL_INT32>(v);
}

// An allocation of count entries of unit bytes, all zero; null when the
// size is unusable.
void* AllocZeroed(KL_INT64 count, size_t unit) {
  if (count <= 0 || !KL_CheckArraySize(static_cast<size_t>(count), unit)) return nullptr;
  void* block = KL_AllocArray(static_cast<size_t>(count), unit);
  if (block) std::fill_n(static_cast<KL_BYTE*>(block), static_cast<size_t>(count) * unit, 0);
  return block;
}

}  // namespace resample_weights

bool CKL_ResampleWeightTable::Build(KL_INT32 dest_len, KL_INT32 dest_min, KL_INT32 dest_max,
                                    KL_INT32 src_len, KL_INT32 src_min, KL_INT32 src_max,
                                    bool interpolate) {
  entries_.reset();
  dest_min_ = dest_max_ = entry_size_ = 0;
  if (dest_len == 0 || src_len <= 0 || dest_max <= dest_min || src_max <= src_min) return false;
  const double scale = static_cast<double>(src_len) / dest_len;
  const double base = dest_len < 0 ? src_len : 0;
  const double abs_scale = std::fabs(scale);
  // Sizes in 64-bit arithmetic: a destination of 2^31 positions or a scale
  // of 2^31 must fail here, not wrap.
  const KL_INT64 entry_size = static_cast<KL_INT64>(std::ceil(abs_scale)) + 3;
  const KL_INT64 count = static_cast<KL_INT64>(dest_max) - dest_min;
  if (entry_size > 0x7fffffff / 4 || count > 0x7fffffff / entry_size) return false;
  KL_INT32* block =
      static_cast<KL_INT32*>(resample_weights::AllocZeroed(count * entry_size, sizeof(KL_INT32)));
  if (!block) return false;
  entries_.reset(block);
  dest_min_ = dest_min;
  dest_max_ = dest_max;
  entry_size_ = static_cast<KL_INT32>(entry_size);
  const KL_INT32 last_src = src_max - 1;
  const KL_INT32 slots = entry_size_ - 2;
  for (KL_INT32 p = dest_min; p < dest_max; ++p) {
    KL_ResampleWeights* e = MutableEntry(p);
    if (abs_scale < 1) {
      const double s = (p + 0.5) * scale + base;
      if (interpolate) {
        e->start = resample_weights::ClampTo(std::floor(s - 0.5), src_min, last_src);
        e->end = resample_weights::ClampTo(std::floor(s + 0.5), src_min, last_src);
        if (e->start == e->end) {
          e->weights[0] = 65536;
        } else {
          e->weights[1] = KL_Round((s - e->start - 0.5) * 65536);
          e->weights[0] = 65536 - e->weights[1];
        }
      } else {
        e->start = e->end = resample_weights::ClampTo(std::floor(s), src_min, last_src);
        e->weights[0] = 65536;
      }
      continue;
    }
    const double s0 = p * scale + base;
    const double s1 = s0 + scale;
    e->start = resample_weights::ClampTo(std::floor(std::min(s0, s1)), src_min, last_src);
    e->end = resample_weights::ClampTo(std::ceil(std::max(s0, s1)), src_min, last_src);
    if (e->start > e->end) {
      e->end = e->start;
      continue;
    }
    for (KL_INT32 j = e->start; j <= e->end; ++j) {
      double lo = (j - base) / scale;
      double hi = (j + 1 - base) / scale;
      if (lo > hi) std::swap(lo, hi);
      const double overlap = std::min(hi, p + 1.0) - std::max(lo, static_cast<double>(p));
      if (overlap <= 0 && j == e->end) {
        e->end = j - 1;
        break;
      }
      // Rounding of the span ends can name one position more than the
      // entry has room for; the entry ends at its last slot.
      if (j - e->start >= slots) {
        e->end = j - 1;
        break;
      }
      e->weights[j - e->start] = overlap > 0 ? KL_Round(overlap * 65536) : 0;
    }
  }
  return true;
}

KL_ResampleWeights* CKL_ResampleWeightTable::MutableEntry(KL_INT32 pos) {
  return reinterpret_cast<KL_ResampleWeights*>(
      entries_.get() + static_cast<KL_INT64>(pos - dest_min_) * entry_size_);
}

const KL_ResampleWeights* CKL_ResampleWeightTable::GetEntry(KL_INT32 pos) const {
  if (!entries_ || pos < dest_min_ || pos >= dest_max_) return nullptr;
  return reinterpret_cast<const KL_ResampleWeights*>(
      entries_.get() + static_cast<KL_INT64>(pos - dest_min_) * entry_size_);
}

bool CKL_HorzWeightTable::Build(KL_INT32 dest_len, KL_INT32 src_len, bool interpolate) {
  entries_.reset();
  size_ = 0;
  if (dest_len <= 0 || src_len <= 0) return false;
  auto* e = static_cast<KL_TwoTapWeights*>(
      resample_weights::AllocZeroed(dest_len, sizeof(KL_TwoTapWeights)));
  if (!e) return false;
  entries_.reset(e);
  size_ = dest_len;
  const KL_INT32 n = dest_len;
  const double scale = static_cast<double>(dest_len) / src_len;
  if (scale <= 1) {
    for (KL_INT32 i = 0; i < n; ++i) {
      const KL_INT32 s = std::min(KL_Round(i / scale), src_len - 1);
      e[i] = {s, s, 65536, 0};
    }
    return true;
  }
  KL_INT32 prev = 0;
  for (KL_INT32 i = 0; i < src_len; ++i) {
    const KL_INT32 d = std::min(KL_Round(scale * i), n - 1);
    e[d] = {i, i, 65536, 0};
    if (i == src_len - 1 && d < n - 1) {
      for (KL_INT32 j = prev + 1; j < n; ++j) e[j] = {i, i, 65536, 0};
      return true;
    }
    for (KL_INT32 j = prev + 1; j < d; ++j) {
      const KL_INT32 w1 =
          interpolate ? KL_Round(static_cast<double>(d - j) / (d - prev) * 65536) : 65536;
      e[j] = {i - 1, i, w1, 65536 - w1};
    }
    prev = d;
  }
  return true;
}

const KL_TwoTapWeights* CKL_HorzWeightTable::GetEntry(KL_INT32 pos) const {
  if (pos < 0 || pos >= size_) return nullptr;
  return entries_.get() + pos;
}

bool CKL_VertWeightTable::Build(KL_INT32 dest_len, KL_INT32 src_len) {
  entries_.reset();
  size_ = 0;
  if (dest_len <= 0 || src_len <= 0) return false;
  auto* e = static_cast<KL_TwoTapWeights*>(
      resample_weights::AllocZeroed(dest_len, sizeof(KL_TwoTapWeights)));
  if (!e) return false;
  entries_.reset(e);
  size_ = dest_len;
  const KL_INT32 n = dest_len;
  const double scale = static_cast<double>(dest_len) / src_len;
  if (scale <= 1) {
    for (KL_INT32 i = 0; i < n; ++i) e[i] = {i, i, 65536, 0};
    return true;
  }
  KL_INT32 anchor = 0;
  e[0] = {0, 0, 65536, 0};
  for (KL_INT32 k = 1;; ++k) {
    const double next_d = std::trunc(scale * k);
    if (next_d >= n) break;
    const KL_INT32 next = static_cast<KL_INT32>(next_d);
    e[next] = {next, next, 65536, 0};
    for (KL_INT32 i = anchor + 1; i < next; ++i) {
      const KL_INT32 w1 = KL_Round(static_cast<double>(next - i) / (next - anchor) * 65536);
      e[i] = {anchor, next, w1, 65536 - w1};
    }
    anchor = next;
  }
  for (KL_INT32 i = anchor + 1; i < n; ++i) e[i] = {anchor, anchor, 65536, 0};
  return true;
}

const KL_TwoTapWeights* CKL_VertWeightTable::GetEntry(KL_INT32 pos) const {
  if (pos < 0 || pos >= size_) return nullptr;
  return entries_.get() + pos;
}

KL_INT32 SelectTransformMethod(KL_INT32 target_format, KL_INT32 source_format) {
  // Columns: 1 or 8, 0x108, 24 or 32, 0x120, 0x220, 0x101.
  int column;
  switch (source_format) {
    case 1:
    case 8:
      column = 0;
      break;
    case 0x108:
      column = 1;
      break;
    case 24:
    case 32:
      column = 2;
      break;
    case 0x120:
      column = 3;
      break;
    case 0x220:
      column = 4;
      break;
    case 0x101:
      column = 5;
      break;
    default:
      return -1;
  }
  static constexpr KL_INT32 kToMask[6] = {-1, -1, -1, -1, -1, 0};
  static constexpr KL_INT32 kToGray[6] = {3, 2, 4, 5, 4, 1};
  static constexpr KL_INT32 kToRgb[6] = {8, 7, 9, 10, 9, 6};
  static constexpr KL_INT32 kToRgb32[6] = {8, 7, 9, 10, 11, 6};
  static constexpr KL_INT32 kToArgb[6] = {12, 7, 9, 10, 11, 6};
  switch (target_format) {
    case 1:
    case 0x101:
      return kToMask[column];
    case 8:
    case 0x108:
      return kToGray[column];
    case 24:
      return kToRgb[column];
    case 32:
      return kToRgb32[column];
    case 0x220:
      return kToArgb[column];
    default:
      return -1;
  }
}
