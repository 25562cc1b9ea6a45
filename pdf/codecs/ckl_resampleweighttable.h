// 16.16 fixed-point weight tables that map destination columns and rows of
// the image-file decoder's target rectangle to source columns and rows, and
// the choice of a row conversion method from the target's and the source's
// pixel formats. A weight of 65536 stands for 1.0.
#ifndef PDF_CODECS_CKL_RESAMPLEWEIGHTTABLE_H_
#define PDF_CODECS_CKL_RESAMPLEWEIGHTTABLE_H_

#include <memory>

#include "base/kl_memory.h"
#include "base/kl_types.h"

// One entry of a CKL_ResampleWeightTable: the source positions start..end
// (inclusive) and one weight per position. An entry whose start is above
// its end holds no weights.
struct KL_ResampleWeights {
  KL_INT32 start;
  KL_INT32 end;
  KL_INT32 weights[1];
};

// Box-filter weights for any scale (the general table of the decoder).
// Each entry holds room for ceiling(|scale|) + 1 weights.
class CKL_ResampleWeightTable {
 public:
  // Rebuilds the table for the destination positions [dest_min, dest_max)
  // of a destination dest_len long (negative: mirrored) drawn from a source
  // src_len long whose positions are clamped to [src_min, src_max). Returns
  // false (and leaves the table empty) when the sizes are unusable or the
  // table cannot be allocated.
  bool Build(KL_INT32 dest_len, KL_INT32 dest_min, KL_INT32 dest_max, KL_INT32 src_len,
             KL_INT32 src_min, KL_INT32 src_max, bool interpolate);

  // Borrowed; the entry for destination position pos, null outside the
  // built range.
  const KL_ResampleWeights* GetEntry(KL_INT32 pos) const;

  // Number of 32-bit values per entry (start, end and the weight slots).
  KL_INT32 entry_size() const { return entry_size_; }
  KL_INT32 dest_min() const { return dest_min_; }
  KL_INT32 dest_max() const { return dest_max_; }

 private:
  KL_ResampleWeights* MutableEntry(KL_INT32 pos);

  KL_INT32 dest_min_ = 0;
  KL_INT32 dest_max_ = 0;
  KL_INT32 entry_size_ = 0;
  std::unique_ptr<KL_INT32, KL_FreeDeleter> entries_;
};

// One entry of the two-tap tables: two source positions and their weights
// (which sum to 65536).
struct KL_TwoTapWeights {
  KL_INT32 src1;
  KL_INT32 src2;
  KL_INT32 weight1;
  KL_INT32 weight2;
};

// Columns of a PNG row: each destination column takes one or two source
// columns (relative to the clip's left edge).
class CKL_HorzWeightTable {
 public:
  // Rebuilds the table for dest_len columns from src_len columns. False
  // when a length is not positive or the table cannot be allocated.
  bool Build(KL_INT32 dest_len, KL_INT32 src_len, bool interpolate);
  // Null outside [0, destination length).
  const KL_TwoTapWeights* GetEntry(KL_INT32 pos) const;
  KL_INT32 size() const { return size_; }

 private:
  KL_INT32 size_ = 0;
  std::unique_ptr<KL_TwoTapWeights, KL_FreeDeleter> entries_;
};

// Rows of the destination rectangle (relative to its top): each row names
// the two anchor rows (rows that receive a source row directly) it is
// blended from.
class CKL_VertWeightTable {
 public:
  bool Build(KL_INT32 dest_len, KL_INT32 src_len);
  const KL_TwoTapWeights* GetEntry(KL_INT32 pos) const;
  KL_INT32 size() const { return size_; }

 private:
  KL_INT32 size_ = 0;
  std::unique_ptr<KL_TwoTapWeights, KL_FreeDeleter> entries_;
};

// The row conversion method, 0 to 12, for a target format code (bits per
// pixel + 256 x the bitmap's flags) and a source format code (the same form;
// 0x120 inverted CMYK, 0x220 B, G, R, A); -1 when the pair is not supported.
KL_INT32 SelectTransformMethod(KL_INT32 target_format, KL_INT32 source_format);

#endif  // PDF_CODECS_CKL_RESAMPLEWEIGHTTABLE_H_
