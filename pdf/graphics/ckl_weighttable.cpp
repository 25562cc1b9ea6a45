#include "pdf/graphics/ckl_weighttable.h"

#include <algorithm>
#include <cmath>

namespace weighttable_detail {

inline KL_INT32 Round(double v) { return RoundHalfAway(v); }

}  // namespace weighttable_detail

CKL_WeightTable::CKL_WeightTable() = default;

CKL_WeightTable::~CKL_WeightTable() = default;

bool CKL_WeightTable::Calc(KL_INT32 dest_len, KL_INT32 dest_min, KL_INT32 dest_max,
                           KL_INT32 src_len, KL_INT32 src_min, KL_INT32 src_max, KL_INT32 flags) {
  using weighttable_detail::Round;
  weights_.reset();
  if (dest_len == 0 || dest_max <= dest_min || src_max <= src_min) return false;
  const double scale = static_cast<double>(src_len) / dest_len;
  const double base = dest_len < 0 ? src_len : 0;
  // In 64 bits: a source a billion pixels wide gives records of more than
  // 2^32 bytes, which must be refused rather than wrap to a small size.
  const KL_INT64 ext_size = static_cast<KL_INT64>(std::ceil(std::fabs(static_cast<float>(scale))));
  // Weights a record holds: the first lives in the 12-byte head.
  const KL_INT64 capacity = ext_size + 1 + ((flags & KL_STRETCH_CUBIC) ? 2 : 0);
  const KL_INT64 item_size = 12 + ext_size * 4 + ((flags & KL_STRETCH_CUBIC) ? 8 : 0);
  dest_min_ = dest_min;
  if (0x3ffffffc / item_size < KL_INT64{dest_max} - dest_min) return false;
  item_size_ = static_cast<size_t>(item_size);
  weights_.reset(static_cast<KL_BYTE*>(
      KL_AllocArray(static_cast<size_t>(dest_max - dest_min), item_size_, KL_MEM_NONLEAVE)));
  if (!weights_) return false;

  for (KL_INT32 d = dest_min; d < dest_max; ++d) {
    KL_PixelWeight* w = Record(d);
    if (std::fabs(scale) < 1) {
      const double p = static_cast<float>((d + 0.5) * scale + base);
      if (flags & KL_STRETCH_CUBIC) {
        const KL_INT32 start = static_cast<KL_INT32>(std::floor(p - 0.5));
        const KL_INT32 k = std::clamp(Round((p - start - 0.5) * 256), 0, 256);
        const KL_INT32 taps[4] = {start - 1, start, start + 1, start + 2};
        const KL_INT32 tap_weights[4] = {KL_CubicTable[256 + k], KL_CubicTable[k],
                                         KL_CubicTable[256 - k], KL_CubicTable[512 - k]};
        // Taps off the source move to its edge; taps on one pixel add up.
        const KL_INT32 first = std::clamp(taps[0], src_min, src_max - 1);
        const KL_INT32 last = std::clamp(taps[3], src_min, src_max - 1);
        w->src_start = first;
        w->src_end = last;
        for (KL_INT32 j = 0; j <= last - first; ++j) w->weights[j] = 0;
        for (int t = 0; t < 4; ++t)
          w->weights[std::clamp(taps[t], src_min, src_max - 1) - first] += tap_weights[t] * 256;
        continue;
      }
      if (flags & KL_STRETCH_LINEAR) {
        KL_INT32 start = static_cast<KL_INT32>(std::floor(p - 0.5));
        KL_INT32 end = static_cast<KL_INT32>(std::floor(p + 0.5));
        start = std::clamp(start, src_min, src_max - 1);
        end = std::clamp(end, src_min, src_max - 1);
        w->src_start = start;
        w->src_end = end;
        if (start == end) {
          w->weights[0] = 65536;
        } else {
          w->weights[1] = Round((p - start - 0.5) * 65536);
          w->weights[0] = 65536 - w->weights[1];
        }
        continue;
      }
      KL_INT32 pixel = static_cast<KL_INT32>(std::floor(p));
      pixel = std::clamp(pixel, src_min, src_max - 1);
      w->src_start = w->src_end = pixel;
      w->weights[0] = 65536;
      continue;
    }
    const double s0 = d * scale + base;
    const double s1 = s0 + scale;
    KL_INT32 start = static_cast<KL_INT32>(std::floor(std::min(s0, s1)));
    KL_INT32 end = static_cast<KL_INT32>(std::ceil(std::max(s0, s1)));
    start = std::max(start, src_min);
    end = std::min(end, src_max - 1);
    if (start > end) {
      // Wholly outside the source clip: the edge pixel repeats.
      w->src_start = w->src_end = std::clamp(start, src_min, src_max - 1);
      w->weights[0] = 65536;
      continue;
    }
    w->src_start = start;
    KL_INT32 count = 0;
    KL_INT32 largest = 0;
    KL_INT64 rounded_sum = 0;
    double covered = 0;
    for (KL_INT32 j = start; j <= end; ++j) {
      double x0 = (j - base) / scale, x1 = (j + 1 - base) / scale;
      if (x0 > x1) std::swap(x0, x1);
      const double lo = std::max<double>(x0, d), hi = std::min<double>(x1, d + 1);
      const double share = hi > lo ? hi - lo : 0;
      const KL_INT32 weight = Round(share * 65536);
      // A zero weight on the last pixel ends the record one pixel early;
      // weights are worked out before they are stored, so a record never
      // takes more than its size.
      if (j == end && weight == 0 && count > 0) break;
      if (count == capacity) break;
      covered += share;
      rounded_sum += weight;
      // Of equal largest weights the one first in destination order, so
      // that a mirrored stretch of mirrored pixels gives the same result.
      if (count == 0 || weight > w->weights[largest] ||
          (dest_len < 0 && weight == w->weights[largest]))
        largest = count;
      w->weights[count++] = weight;
    }
    // Rounded one by one, hundreds of box weights can add up to a unit or
    // more too much, and a white column would sum past 255. The largest
    // weight takes the whole rounding error, so the weights add up to
    // exactly the covered share: 65536 wherever the source covers the pixel.
    if (count > 0)
      w->weights[largest] += static_cast<KL_INT32>(Round(covered * 65536) - rounded_sum);
    w->src_end = start + count - 1;
  }
  return true;
}
