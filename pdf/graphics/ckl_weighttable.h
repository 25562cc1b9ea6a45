// The resampling weights of one direction of a stretch: for each
// destination pixel of a range, the run of source pixels it takes and their
// weights in 16.16 fixed point (65536 = 1).
#ifndef PDF_GRAPHICS_CKL_WEIGHTTABLE_H_
#define PDF_GRAPHICS_CKL_WEIGHTTABLE_H_

#include <array>
#include <memory>

#include "base/kl_memory.h"
#include "base/kl_types.h"

// Stretch flags.
constexpr KL_INT32 KL_STRETCH_QUICK = 0x04;
constexpr KL_INT32 KL_STRETCH_LINEAR = 0x20;
constexpr KL_INT32 KL_STRETCH_CUBIC = 0x80;

namespace weighttable_detail {

constexpr KL_INT32 RoundHalfAway(double v) {
  return v >= 0 ? static_cast<KL_INT32>(v + 0.5) : -static_cast<KL_INT32>(-v + 0.5);
}

// Entries 257-512 of the cubic table as runs of (value, count).
inline constexpr KL_INT32 kCubicTailRuns[][2] = {
    {0, 1},   {-1, 1},   {-2, 1},  {-3, 1},  {-4, 1},  {-5, 1},  {-6, 1},  {-7, 2},  {-8, 1},
    {-9, 1},  {-10, 1},  {-11, 1}, {-12, 2}, {-13, 1}, {-14, 1}, {-15, 2}, {-16, 1}, {-17, 2},
    {-18, 1}, {-19, 2},  {-20, 1}, {-21, 2}, {-22, 2}, {-23, 1}, {-24, 2}, {-25, 2}, {-26, 2},
    {-27, 3}, {-28, 2},  {-29, 2}, {-30, 3}, {-31, 3}, {-32, 3}, {-33, 4}, {-34, 4}, {-35, 5},
    {-36, 9}, {-37, 21}, {-36, 9}, {-35, 6}, {-34, 5}, {-33, 5}, {-32, 4}, {-31, 4}, {-30, 4},
    {-29, 4}, {-28, 3},  {-27, 4}, {-26, 3}, {-25, 3}, {-24, 3}, {-23, 3}, {-22, 4}, {-21, 3},
    {-20, 3}, {-19, 3},  {-18, 3}, {-17, 3}, {-16, 3}, {-15, 3}, {-14, 3}, {-13, 3}, {-12, 3},
    {-11, 3}, {-10, 3},  {-9, 4},  {-8, 3},  {-7, 4},  {-6, 4},  {-5, 4},  {-4, 4},  {-3, 5},
    {-2, 5},  {-1, 6},   {0, 21},
};

}  // namespace weighttable_detail

// The cubic convolution kernel (a = -1) in units of 1/256: entries 0-256
// are round(256 (x^3 - 2 x^2 + 1)) at x = i / 256, entries 257-512 the
// kernel's negative lobe as the engine has always tabulated it.
inline constexpr std::array<KL_INT32, 513> KL_CubicTable = [] {
  std::array<KL_INT32, 513> table{};
  for (int i = 0; i <= 256; ++i) {
    const double x = i / 256.0;
    table[i] = weighttable_detail::RoundHalfAway(256 * (x * x * x - 2 * x * x + 1));
  }
  int at = 257;
  for (const auto& run : weighttable_detail::kCubicTailRuns)
    for (int n = 0; n < run[1] && at < 513; ++n) table[at++] = run[0];
  return table;
}();

// One destination pixel's weights: source pixels start to end inclusive.
struct KL_PixelWeight {
  KL_INT32 src_start;
  KL_INT32 src_end;
  KL_INT32 weights[1];  // end - start + 1 of them
};

class CKL_WeightTable {
 public:
  CKL_WeightTable();
  ~CKL_WeightTable();
  CKL_WeightTable(const CKL_WeightTable&) = delete;
  CKL_WeightTable& operator=(const CKL_WeightTable&) = delete;

  // Builds the weights of destination pixels [dest_min, dest_max) of a
  // destination dest_len long (negative: mirrored) from source pixels
  // [src_min, src_max) of a source src_len long. Shrinking uses box weights;
  // enlarging linear (KL_STRETCH_LINEAR), cubic (KL_STRETCH_CUBIC) or
  // nearest-neighbour weights. False when the table would be too large or
  // memory runs out.
  bool Calc(KL_INT32 dest_len, KL_INT32 dest_min, KL_INT32 dest_max, KL_INT32 src_len,
            KL_INT32 src_min, KL_INT32 src_max, KL_INT32 flags);
  // Borrowed: the weights of destination pixel (dest_min <= pixel <
  // dest_max), valid until the next Calc.
  const KL_PixelWeight* GetPixelWeight(KL_INT32 pixel) const {
    return reinterpret_cast<const KL_PixelWeight*>(
        weights_.get() + static_cast<size_t>(pixel - dest_min_) * item_size_);
  }

 private:
  KL_PixelWeight* Record(KL_INT32 pixel) {
    return reinterpret_cast<KL_PixelWeight*>(weights_.get() +
                                             static_cast<size_t>(pixel - dest_min_) * item_size_);
  }

  KL_INT32 dest_min_ = 0;
  size_t item_size_ = 0;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> weights_;
};

#endif  // PDF_GRAPHICS_CKL_WEIGHTTABLE_H_
