// The two-pass weighted stretch: each source row of the source clip is
// filtered horizontally into an intermediate buffer (progressively, with a
// pause check), and the intermediate columns are filtered vertically into
// the destination clip's rows for the receiver. When every destination row
// reads source rows at or after those of the row before (no vertical flip),
// the intermediate is a ring of as many rows as one destination row reads,
// and each destination row is filtered as soon as its last source row is in:
// a large shrink then never writes out an intermediate image.
#ifndef PDF_GRAPHICS_CKL_STRETCHENGINE_H_
#define PDF_GRAPHICS_CKL_STRETCHENGINE_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ckl_rect.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/graphics/ckl_weighttable.h"

class CKL_DIBSource;
class IKL_PauseCheck;

class IKL_ScanlineComposer;

class CKL_StretchEngine : public CKL_Object {
 public:
  // dest_width and dest_height may be negative (mirrored); clip is the part
  // of the destination delivered. receiver and src are borrowed for the
  // engine's life. Without interpolation flags, an enlargement to less than
  // about eight times the source's pixels is linear.
  CKL_StretchEngine(IKL_ScanlineComposer* receiver, KL_INT32 dest_format, KL_INT32 dest_width,
                    KL_INT32 dest_height, const KL_RECT& clip, const CKL_DIBSource* src,
                    KL_INT32 flags);
  ~CKL_StretchEngine();
  CKL_StretchEngine(const CKL_StretchEngine&) = delete;
  CKL_StretchEngine& operator=(const CKL_StretchEngine&) = delete;

  // Prepares the horizontal pass. False when there is nothing to stretch,
  // the buffers would be too large, or memory runs out.
  bool StartStretchHorz();
  // Filters source rows until done (false) or the pause check asks to stop
  // (true; call again).
  bool ContinueStretchHorz(IKL_PauseCheck* pause);
  // Filters the columns and delivers every row of the clip not yet
  // delivered.
  void StretchVert();
  // The horizontal pass until done, then the vertical one: true while
  // paused.
  bool Continue(IKL_PauseCheck* pause);

  KL_INT32 GetFlags() const { return flags_; }
  const KL_RECT& GetSrcClip() const { return src_clip_; }

 private:
  using Buffer = std::unique_ptr<KL_BYTE, KL_FreeDeleter>;

  // The intermediate rows of source row `src_row`.
  size_t InterIndex(KL_INT32 src_row) const {
    const KL_INT32 index = src_row - src_clip_.top;
    return static_cast<size_t>(ring_rows_ ? index % ring_rows_ : index);
  }
  KL_BYTE* InterRow(KL_INT32 src_row) const {
    return inter_buf_.get() + InterIndex(src_row) * inter_pitch_;
  }
  // Whether the pixels left to right - 1 of a 32-bit row all have alpha 255.
  static bool OpaqueSpan(const KL_BYTE* row, KL_INT32 left, KL_INT32 right) {
    KL_BYTE all = 0xFF;
    for (KL_INT32 i = left; i < right; ++i) all &= row[static_cast<size_t>(i) * 4 + 3];
    return all == 0xFF;
  }
  // The horizontal pass of an opaque row of 32-bit pixels with alpha.
  void FilterOpaqueArgbRow(const KL_BYTE* src, KL_BYTE* inter, KL_BYTE* inter_alpha,
                           KL_INT32 dest_bytes, bool cubic) const;
  // Filters destination row r from the intermediate and delivers it.
  void StretchVertRow(KL_INT32 r);
  // With a ring, delivers the destination rows whose source rows are all
  // filtered up to cur_row_.
  void DeliverReadyRows();
  // Fills paired_columns_ and pair_weights_ for a 24-bit source.
  void PairWeights();
  // A column of a 24-bit shrink whose weights fit 16 bits: `count` pairs of
  // them from `first` on in pair_weights_ (the low half the earlier tap, an
  // odd last tap paired with 0).
  struct PairedColumn {
    KL_INT32 first = -1;
    KL_INT32 count = 0;
  };
  const PairedColumn* PairedColumns() const {
    return paired_columns_.empty() ? nullptr : paired_columns_.data();
  }

  KL_INT32 dest_format_;
  KL_INT32 dest_bpp_;
  KL_INT32 src_bpp_;
  bool has_alpha_;
  IKL_ScanlineComposer* receiver_;
  KL_INT32 dest_width_;
  KL_INT32 dest_height_;
  KL_RECT dest_clip_;
  Buffer dest_scanline_;
  Buffer dest_mask_scanline_;
  KL_RECT src_clip_;
  const CKL_DIBSource* source_;
  KL_INT32 src_width_;
  KL_INT32 src_height_;
  KL_INT32 src_pitch_;
  KL_INT32 inter_pitch_ = 0;
  KL_INT32 extra_mask_pitch_ = 0;
  Buffer inter_buf_;
  Buffer extra_alpha_buf_;
  KL_INT32 trans_method_;
  KL_INT32 flags_;
  CKL_WeightTable weight_table_;
  // The vertical weights; with ring_rows_ > 0 the intermediate holds only
  // that many rows, and next_dest_row_ is the next row to deliver.
  CKL_WeightTable vert_table_;
  bool vert_ready_ = false;
  KL_INT32 ring_rows_ = 0;
  KL_INT32 next_dest_row_ = 0;
  // Per destination column of a 1-bit source: the taps [start, end) that
  // share one weight, summed a byte at a time.
  struct UniformRun {
    KL_INT32 start = 0;
    KL_INT32 end = 0;
    KL_INT64 weight = 0;
    // For 1-bit rows: the bytes holding the run's first and last bit and
    // the masks of the run's bits in them.
    KL_INT32 first_byte = 0;
    KL_INT32 last_byte = 0;
    unsigned head_mask = 0;
    unsigned tail_mask = 0;
  };
  std::vector<UniformRun> uniform_runs_;
  // Per destination column of a 1-bit source whose taps lie within eight
  // bytes of the row from first_byte on: the masks of those bytes, read as
  // one word, that pick the uniform run's bits and each other tap's bit.
  // first_byte -1: the column is summed by SumBits.
  struct BitWindow {
    KL_INT32 first_byte = -1;
    KL_INT32 edges = 0;
    KL_INT64 run_weight = 0;
    std::uint64_t run_mask = 0;
    std::uint64_t edge_masks[4] = {};
    KL_INT32 edge_weights[4] = {};
  };
  std::vector<BitWindow> bit_windows_;
  // Every destination column is the source column of its own number.
  bool identity_columns_ = false;
  // Fills bit_windows_ from the weights and uniform_runs_.
  void MakeBitWindows();
  // A palette source's colours, looked up once per stretch rather than
  // once per tap.
  std::vector<KL_UINT32> palette_;
  // A 24-bit source's columns whose weights fit 16 bits, summed two taps at
  // a time (empty when no column does).
  std::vector<PairedColumn> paired_columns_;
  std::vector<KL_UINT32> pair_weights_;
  // The vertical pass's 32-bit sums of one destination row (opaque rows).
  std::vector<KL_INT32> vert_sums_;
  KL_INT32 cur_row_ = 0;
  KL_INT32 state_ = 0;  // 0 idle, 1 horizontal pass, 2 done
};

#endif  // PDF_GRAPHICS_CKL_STRETCHENGINE_H_
