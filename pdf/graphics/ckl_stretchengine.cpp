#include "pdf/graphics/ckl_stretchengine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/ikl_pausecheck.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ikl_scanlinecomposer.h"

namespace stretchengine_detail {

// Bytes of a row of width pixels of bpp bits, padded to 4.
inline KL_INT64 PaddedPitch(KL_INT64 width, KL_INT32 bpp) { return (width * bpp + 31) / 32 * 4; }

// Cubic sums can leave the byte range by design; the others stay in it as
// long as a column's weights add up to 65536, and the clamp keeps one
// rounding unit too many from wrapping white to black.
inline KL_INT32 ClampColor(KL_INT64 sum, bool) {
  return static_cast<KL_INT32>(std::clamp<KL_INT64>(sum, 0, 0xff0000) >> 16);
}
inline KL_INT64 ClampAlphaWeights(KL_INT64 sum, bool) {
  return std::clamp<KL_INT64>(sum, 0, 0x10000);
}

inline bool Bit(const KL_BYTE* row, KL_INT32 j) { return row[j / 8] & (0x80 >> (j % 8)); }

// Set bits of a word, in plain arithmetic: the build targets processors
// without a population count instruction, where std::popcount becomes a
// library call per word.
inline KL_INT32 PopCount(std::uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555u;
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<KL_INT32>((x * 0x0101010101010101u) >> 56);
}

// Set bits of each byte value.
inline constexpr std::array<KL_BYTE, 256> kByteBits = [] {
  std::array<KL_BYTE, 256> bits{};
  for (int i = 0; i < 256; ++i) bits[i] = static_cast<KL_BYTE>((i & 1) + bits[i / 2]);
  return bits;
}();

// Set bits among the bits of a uniform run of a 1-bit row (most significant
// bit first), whose bytes and edge masks were worked out beforehand: eight
// bytes at a time between the edge bytes, single bytes by table, which a
// column's few bytes need far more often than words.
template <typename Run>
inline KL_INT64 CountRunBits(const KL_BYTE* row, const Run& run) {
  const KL_INT32 first = run.first_byte, last = run.last_byte;
  if (first == last) return kByteBits[row[first] & run.head_mask & run.tail_mask];
  KL_INT64 count = kByteBits[row[first] & run.head_mask] + kByteBits[row[last] & run.tail_mask];
  KL_INT32 i = first + 1;
  for (; i + 8 <= last; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, row + i, sizeof(word));
    count += PopCount(word);
  }
  for (; i < last; ++i) count += kByteBits[row[i]];
  return count;
}

// The sum of weight x 255 over the set bits of a 1-bit row under one
// column's taps; the taps of the uniform run are counted, not weighed.
template <typename Run>
KL_INT64 SumBits(const KL_BYTE* row, const KL_PixelWeight* w, const Run& run) {
  KL_INT64 sum = 0;
  KL_INT32 j = w->src_start;
  for (; j < run.start; ++j)
    if (Bit(row, j)) sum += w->weights[j - w->src_start];
  if (run.end > run.start) {
    sum += CountRunBits(row, run) * run.weight;
    j = run.end;
  }
  for (; j <= w->src_end; ++j)
    if (Bit(row, j)) sum += w->weights[j - w->src_start];
  return sum * 255;
}

// SumBits for a column whose taps lie in one word of the row: the run's
// bits counted under one mask, the other taps' bits tested one by one.
template <typename Window>
inline KL_INT64 SumBitWindow(const KL_BYTE* row, const Window& window) {
  std::uint64_t word;
  std::memcpy(&word, row + window.first_byte, sizeof(word));
  KL_INT64 sum = PopCount(word & window.run_mask) * window.run_weight;
  for (KL_INT32 e = 0; e < window.edges; ++e)
    sum += (word & window.edge_masks[e]) ? window.edge_weights[e] : 0;
  return sum * 255;
}

// The mask of bit j of a row in the word read from byte `first` on.
inline std::uint64_t WindowBit(KL_INT32 j, KL_INT32 first) {
  KL_BYTE bytes[8] = {};
  bytes[j / 8 - first] = static_cast<KL_BYTE>(0x80 >> (j % 8));
  std::uint64_t mask;
  std::memcpy(&mask, bytes, sizeof(mask));
  return mask;
}

// Whether the sums of one row can be taken in 32 bits: each is at most 255
// times the sum of a column's weight magnitudes, which stays near 65536 per
// column (four cubic taps at most 65536 each; box weights add up to 65536
// give or take half a unit a tap), far below 2^31 while a column spans no
// more than this many source pixels.
constexpr KL_INT32 kNarrowSumsMaxSpan = 1 << 20;

// sums[i] += weight * s[i] over a row of bytes; the two never overlap,
// which lets the compiler use vector instructions without a check.
inline void AddWeightedRow(KL_INT32* __restrict sums, const KL_BYTE* __restrict s, KL_INT32 weight,
                           size_t bytes) {
  // Blocks of a fixed length, which the compiler vectorises at -O2.
  constexpr size_t kBlock = 16;
  size_t i = 0;
  for (; i + kBlock <= bytes; i += kBlock) {
    for (size_t k = 0; k < kBlock; ++k) sums[i + k] += weight * s[i + k];
  }
  for (; i < bytes; ++i) sums[i] += weight * s[i];
}

// The horizontal filter of an opaque source of kChannels colour bytes in
// kSrcBytes bytes a pixel (methods 3 and 7), in 32-bit sums: the results of
// the general loop, without its 64-bit products.
template <int kSrcBytes, int kChannels>
void FilterRowNarrow(const KL_BYTE* src, KL_BYTE* inter, KL_INT32 dest_bytes,
                     const CKL_WeightTable& table, KL_INT32 left, KL_INT32 right, bool cubic) {
  for (KL_INT32 col = left; col < right; ++col) {
    const KL_PixelWeight* w = table.GetPixelWeight(col);
    KL_INT32 sums[kChannels] = {};
    const KL_BYTE* s = src + static_cast<size_t>(w->src_start) * kSrcBytes;
    const KL_INT32 taps = w->src_end - w->src_start + 1;
    for (KL_INT32 i = 0; i < taps; ++i, s += kSrcBytes) {
      const KL_INT32 weight = w->weights[i];
      for (int k = 0; k < kChannels; ++k) sums[k] += weight * s[k];
    }
    KL_BYTE* p = inter + static_cast<size_t>(col - left) * dest_bytes;
    for (int k = 0; k < kChannels; ++k) p[k] = static_cast<KL_BYTE>(ClampColor(sums[k], cubic));
  }
}

// The colour sums of 24-bit pixels at s under one column's weight pairs:
// two taps of all three channels in one multiply-add of 16-bit lanes, whose
// 32-bit sums are the scalar loop's exactly. Reads four bytes from each
// tap's pixel, so the column's last pair must not end on the row's last
// pixel.
inline void SumPairedTaps(const KL_BYTE* s, const KL_UINT32* pairs, KL_INT32 count,
                          KL_INT32 sums[3]) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  __m128i acc = zero;
  for (KL_INT32 p = 0; p < count; ++p, s += 6) {
    KL_INT32 first, second;
    std::memcpy(&first, s, sizeof(first));
    std::memcpy(&second, s + 3, sizeof(second));
    // r0 r1 g0 g1 b0 b1 in 16-bit lanes, against w0 w1 repeated.
    const __m128i interleaved =
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(first), _mm_cvtsi32_si128(second));
    const __m128i lanes = _mm_unpacklo_epi8(interleaved, zero);
    acc =
        _mm_add_epi32(acc, _mm_madd_epi16(lanes, _mm_set1_epi32(static_cast<KL_INT32>(pairs[p]))));
  }
  alignas(16) KL_INT32 out[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(out), acc);
  sums[0] = out[0];
  sums[1] = out[1];
  sums[2] = out[2];
#else
  sums[0] = sums[1] = sums[2] = 0;
  for (KL_INT32 p = 0; p < count; ++p, s += 6) {
    const KL_INT32 w0 = static_cast<KL_INT16>(pairs[p] & 0xFFFF);
    const KL_INT32 w1 = static_cast<KL_INT16>(pairs[p] >> 16);
    for (int k = 0; k < 3; ++k) sums[k] += w0 * s[k] + w1 * s[3 + k];
  }
#endif
}

// FilterRowNarrow<3, 3>, for rows red last or (kRedFirst) red first, the
// sums written in the destination's order either way; columns with paired
// weights (paired may be null) take SumPairedTaps.
template <bool kRedFirst, typename PairedColumn>
void FilterRgbRow(const KL_BYTE* src, KL_BYTE* inter, KL_INT32 dest_bytes,
                  const CKL_WeightTable& table, KL_INT32 left, KL_INT32 right, bool cubic,
                  const PairedColumn* paired, const KL_UINT32* pair_weights) {
  for (KL_INT32 col = left; col < right; ++col) {
    const KL_PixelWeight* w = table.GetPixelWeight(col);
    KL_INT32 sums[3] = {};
    const KL_BYTE* s = src + static_cast<size_t>(w->src_start) * 3;
    if (paired && paired[col - left].first >= 0) {
      const PairedColumn& column = paired[col - left];
      SumPairedTaps(s, pair_weights + column.first, column.count, sums);
    } else {
      const KL_INT32 taps = w->src_end - w->src_start + 1;
      KL_INT32 b = 0, g = 0, r = 0;
      for (KL_INT32 i = 0; i < taps; ++i, s += 3) {
        const KL_INT32 weight = w->weights[i];
        b += weight * s[0];
        g += weight * s[1];
        r += weight * s[2];
      }
      sums[0] = b;
      sums[1] = g;
      sums[2] = r;
    }
    KL_BYTE* p = inter + static_cast<size_t>(col - left) * dest_bytes;
    for (int k = 0; k < 3; ++k)
      p[kRedFirst ? 2 - k : k] = static_cast<KL_BYTE>(ClampColor(sums[k], cubic));
  }
}

}  // namespace stretchengine_detail

CKL_StretchEngine::CKL_StretchEngine(IKL_ScanlineComposer* receiver, KL_INT32 dest_format,
                                     KL_INT32 dest_width, KL_INT32 dest_height, const KL_RECT& clip,
                                     const CKL_DIBSource* src, KL_INT32 flags)
    : dest_format_(dest_format),
      dest_bpp_(dest_format & 0xFF),
      src_bpp_(src->GetBPP()),
      has_alpha_(src->HasAlpha()),
      receiver_(receiver),
      dest_width_(dest_width),
      dest_height_(dest_height),
      dest_clip_(clip),
      source_(src),
      src_width_(src->GetWidth()),
      src_height_(src->GetHeight()),
      src_pitch_(src->GetPitch()),
      flags_(flags) {
  using stretchengine_detail::PaddedPitch;
  const KL_INT64 clip_width = KL_INT64{clip.right} - clip.left;
  const KL_INT64 row_size = clip_width > 0 ? PaddedPitch(clip_width, dest_bpp_) : 0;
  if (row_size > 0 && row_size <= 0x7fffffff) {
    dest_scanline_.reset(static_cast<KL_BYTE*>(KL_AllocArray(row_size, 1, KL_MEM_NONLEAVE)));
    // The fourth byte of 32-bit RGB pixels stays 255.
    if (dest_scanline_) std::memset(dest_scanline_.get(), dest_format == 0x020 ? 255 : 0, row_size);
  }
  if (!(flags_ & (KL_STRETCH_LINEAR | KL_STRETCH_CUBIC)) && dest_width != 0) {
    // Linear unless the destination has at least about eight times the
    // source's pixels (64-bit: the product passes 32 bits for big sources).
    const KL_INT64 limit = KL_INT64{src_width_} * src_height_ * 8 / std::abs(KL_INT64{dest_width});
    if (std::abs(KL_INT64{dest_height}) < limit) flags_ = KL_STRETCH_LINEAR;
  }
  const double x_scale = dest_width ? static_cast<double>(src_width_) / dest_width : 0;
  const double y_scale = dest_height ? static_cast<double>(src_height_) / dest_height : 0;
  const double base_x = dest_width < 0 ? dest_width : 0;
  const double base_y = dest_height < 0 ? dest_height : 0;
  double left = x_scale * (clip.left + base_x), right = x_scale * (clip.right + base_x);
  double top = y_scale * (clip.top + base_y), bottom = y_scale * (clip.bottom + base_y);
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  src_clip_.left = static_cast<KL_INT32>(std::floor(left));
  src_clip_.top = static_cast<KL_INT32>(std::floor(top));
  src_clip_.right = static_cast<KL_INT32>(std::ceil(right));
  src_clip_.bottom = static_cast<KL_INT32>(std::ceil(bottom));
  src_clip_.Intersect(KL_RECT{0, 0, src_width_, src_height_});
  if (src_bpp_ == 1)
    trans_method_ = dest_bpp_ == 8 ? 1 : 2;
  else if (src_bpp_ == 8)
    trans_method_ = dest_bpp_ == 8 ? (has_alpha_ ? 4 : 3) : (has_alpha_ ? 6 : 5);
  else
    trans_method_ = has_alpha_ ? 8 : 7;
}

CKL_StretchEngine::~CKL_StretchEngine() = default;

bool CKL_StretchEngine::StartStretchHorz() {
  using stretchengine_detail::PaddedPitch;
  if (dest_width_ == 0 || !dest_scanline_) return false;
  const KL_INT32 clip_width = dest_clip_.right - dest_clip_.left;
  const KL_INT32 rows = src_clip_.bottom - src_clip_.top;
  if (rows <= 0 || src_clip_.right <= src_clip_.left) return false;
  const KL_INT64 pitch = PaddedPitch(clip_width, dest_bpp_);
  if (pitch * rows > 0x20000000) return false;
  inter_pitch_ = static_cast<KL_INT32>(pitch);
  vert_ready_ =
      dest_height_ != 0 && vert_table_.Calc(dest_height_, dest_clip_.top, dest_clip_.bottom,
                                            src_height_, src_clip_.top, src_clip_.bottom, flags_);
  next_dest_row_ = dest_clip_.top;
  ring_rows_ = 0;
  if (vert_ready_) {
    // A ring serves only when each row's source rows start and end no
    // earlier than the previous row's.
    KL_INT32 window = 0;
    const KL_PixelWeight* previous = nullptr;
    for (KL_INT32 r = dest_clip_.top; r < dest_clip_.bottom; ++r) {
      const KL_PixelWeight* w = vert_table_.GetPixelWeight(r);
      if (w->src_start > w->src_end || w->src_start < src_clip_.top ||
          w->src_end >= src_clip_.bottom ||
          (previous && (w->src_start < previous->src_start || w->src_end < previous->src_end))) {
        window = rows;
        break;
      }
      window = std::max(window, w->src_end - w->src_start + 1);
      previous = w;
    }
    if (window < rows) ring_rows_ = window;
  }
  const KL_INT32 kept_rows = ring_rows_ ? ring_rows_ : rows;
  inter_buf_.reset(static_cast<KL_BYTE*>(
      KL_AllocArray(static_cast<size_t>(pitch) * kept_rows, 1, KL_MEM_NONLEAVE)));
  if (!inter_buf_) return false;
  if (has_alpha_ && source_->GetAlphaMask()) {
    extra_mask_pitch_ = static_cast<KL_INT32>(PaddedPitch(clip_width, 8));
    extra_alpha_buf_.reset(static_cast<KL_BYTE*>(
        KL_AllocArray(static_cast<size_t>(extra_mask_pitch_) * kept_rows, 1, KL_MEM_NONLEAVE)));
    dest_mask_scanline_.reset(
        static_cast<KL_BYTE*>(KL_AllocArray(extra_mask_pitch_, 1, KL_MEM_NONLEAVE)));
    if (!extra_alpha_buf_ || !dest_mask_scanline_) return false;
  }
  if (!weight_table_.Calc(dest_width_, dest_clip_.left, dest_clip_.right, src_width_,
                          src_clip_.left, src_clip_.right, flags_)) {
    return false;
  }
  identity_columns_ = true;
  for (KL_INT32 col = dest_clip_.left; col < dest_clip_.right && identity_columns_; ++col) {
    const KL_PixelWeight* w = weight_table_.GetPixelWeight(col);
    identity_columns_ = w->src_start == col && w->src_end == col && w->weights[0] == 65536;
  }
  if (src_bpp_ == 1) {
    // The longest stretch of equal weights of each column: a shrink gives
    // every tap inside the column the same weight.
    uniform_runs_.assign(static_cast<size_t>(clip_width), UniformRun{});
    for (KL_INT32 col = dest_clip_.left; col < dest_clip_.right; ++col) {
      const KL_PixelWeight* w = weight_table_.GetPixelWeight(col);
      UniformRun best;
      KL_INT32 begin = w->src_start;
      for (KL_INT32 j = w->src_start; j <= w->src_end + 1; ++j) {
        if (j <= w->src_end && w->weights[j - w->src_start] == w->weights[begin - w->src_start])
          continue;
        if (j - begin > best.end - best.start) best = {begin, j, w->weights[begin - w->src_start]};
        begin = j;
      }
      if (best.end - best.start >= 16) {
        best.first_byte = best.start / 8;
        best.last_byte = (best.end - 1) / 8;
        best.head_mask = 0xFFu >> (best.start % 8);
        best.tail_mask = (0xFFu << (7 - (best.end - 1) % 8)) & 0xFFu;
      } else {
        best = UniformRun{};
      }
      uniform_runs_[col - dest_clip_.left] = best;
    }
    MakeBitWindows();
  } else if (src_bpp_ == 24 && trans_method_ == 7) {
    PairWeights();
  } else if (src_bpp_ == 8 && (trans_method_ == 5 || trans_method_ == 6)) {
    palette_.resize(256);
    for (KL_INT32 i = 0; i < 256; ++i) palette_[i] = source_->GetPaletteArgb(i);
  }
  cur_row_ = src_clip_.top;
  state_ = 1;
  return true;
}

bool CKL_StretchEngine::Continue(IKL_PauseCheck* pause) {
  while (state_ == 1) {
    if (ContinueStretchHorz(pause)) return true;
    state_ = 2;
    StretchVert();
  }
  return false;
}

bool CKL_StretchEngine::ContinueStretchHorz(IKL_PauseCheck* pause) {
  using namespace stretchengine_detail;
  if (dest_width_ == 0) return false;
  if (source_->SkipToScanline(cur_row_, pause)) return true;
  const bool cubic = (flags_ & KL_STRETCH_CUBIC) != 0;
  const KL_INT32 dest_bytes = dest_bpp_ / 8;
  const KL_INT32 src_bytes = src_bpp_ / 8;
  const bool dest_cmyk = (dest_format_ >> 8) & KL_DIB_FLAG_CMYK;
  const CKL_Bitmap* alpha_mask = source_->GetAlphaMask();
  const KL_INT32 format = source_->GetFormat();
  const bool narrow_span = src_clip_.right - src_clip_.left <= kNarrowSumsMaxSpan;
  const bool narrow =
      narrow_span &&
      (trans_method_ == 3 ||
       (trans_method_ == 7 && dest_bytes >= 3 &&
        (src_bytes == 3 || (src_bytes == 4 && !((format >> 8) & KL_DIB_FLAG_CMYK)))));
  KL_INT32 rows_done = 0;
  for (; cur_row_ < src_clip_.bottom; ++cur_row_, ++rows_done) {
    if (rows_done && rows_done % 10 == 0 && pause && pause->ShouldPause()) return true;
    // Rows the source holds red first are filtered as they are, saving the
    // source a pass that turns every pixel around.
    if (narrow && src_bytes == 3 && trans_method_ == 7) {
      if (const KL_BYTE* reversed = source_->GetReversedScanline(cur_row_)) {
        FilterRgbRow<true>(reversed, InterRow(cur_row_), dest_bytes, weight_table_, dest_clip_.left,
                           dest_clip_.right, cubic, PairedColumns(), pair_weights_.data());
        DeliverReadyRows();
        continue;
      }
    }
    const KL_BYTE* src_scan = source_->GetScanline(cur_row_);
    const KL_BYTE* src_alpha = nullptr;
    if (has_alpha_ && alpha_mask) src_alpha = alpha_mask->GetScanline(cur_row_);
    KL_BYTE* inter = InterRow(cur_row_);
    KL_BYTE* inter_alpha = extra_alpha_buf_
                               ? extra_alpha_buf_.get() + InterIndex(cur_row_) * extra_mask_pitch_
                               : nullptr;
    // An unreadable row counts as zeros rather than as whatever the buffer
    // held before.
    if (!src_scan) {
      std::memset(inter, 0, inter_pitch_);
      if (inter_alpha) std::memset(inter_alpha, 0, extra_mask_pitch_);
    }
    // The common opaque gray and RGB rows take the narrow loop.
    if (src_scan && narrow) {
      if (identity_columns_ && (trans_method_ == 3 || (src_bytes == 3 && dest_bytes == 3))) {
        // Each column is its own source column at full weight: the sums are
        // the bytes themselves.
        std::memcpy(inter, src_scan + static_cast<size_t>(dest_clip_.left) * src_bytes,
                    static_cast<size_t>(dest_clip_.right - dest_clip_.left) * src_bytes);
      } else if (trans_method_ == 3) {
        FilterRowNarrow<1, 1>(src_scan, inter, 1, weight_table_, dest_clip_.left, dest_clip_.right,
                              cubic);
      } else if (src_bytes == 3) {
        FilterRgbRow<false>(src_scan, inter, dest_bytes, weight_table_, dest_clip_.left,
                            dest_clip_.right, cubic, PairedColumns(), pair_weights_.data());
      } else {
        FilterRowNarrow<4, 3>(src_scan, inter, dest_bytes, weight_table_, dest_clip_.left,
                              dest_clip_.right, cubic);
      }
      src_scan = nullptr;
    }
    // An opaque row of 32-bit pixels with alpha in their fourth byte: every
    // tap keeps its weight (w * 255 / 255), so the sums are taken without a
    // division per tap, in 32 bits (see kNarrowSumsMaxSpan).
    if (src_scan && trans_method_ == 8 && format == 0x220 && narrow_span &&
        OpaqueSpan(src_scan, src_clip_.left, src_clip_.right)) {
      FilterOpaqueArgbRow(src_scan, inter, inter_alpha, dest_bytes, cubic);
      src_scan = nullptr;
    }
    for (KL_INT32 col = dest_clip_.left; src_scan && col < dest_clip_.right; ++col) {
      const KL_PixelWeight* w = weight_table_.GetPixelWeight(col);
      const KL_INT32 out = col - dest_clip_.left;
      switch (trans_method_) {
        case 1:
        case 2: {
          const BitWindow& window = bit_windows_[out];
          const KL_INT64 sum = window.first_byte >= 0 ? SumBitWindow(src_scan, window)
                                                      : SumBits(src_scan, w, uniform_runs_[out]);
          // Onto colour rows a 1-bit source gives gray pixels.
          const KL_INT32 bytes = std::max(dest_bytes, 1);
          const KL_BYTE level = static_cast<KL_BYTE>(ClampColor(sum, cubic));
          for (KL_INT32 k = 0; k < std::min(bytes, 3); ++k) inter[out * bytes + k] = level;
          break;
        }
        case 3: {
          KL_INT64 sum = 0;
          for (KL_INT32 j = w->src_start; j <= w->src_end; ++j)
            sum += KL_INT64{w->weights[j - w->src_start]} * src_scan[j];
          inter[out] = static_cast<KL_BYTE>(ClampColor(sum, cubic));
          break;
        }
        case 4: {
          KL_INT64 gray = 0, alpha = 0;
          for (KL_INT32 j = w->src_start; j <= w->src_end; ++j) {
            const KL_INT64 weight =
                KL_INT64{w->weights[j - w->src_start]} * (src_alpha ? src_alpha[j] : 255) / 255;
            gray += weight * src_scan[j];
            alpha += weight;
          }
          inter[out] = static_cast<KL_BYTE>(ClampColor(gray, cubic));
          if (inter_alpha)
            inter_alpha[out] = static_cast<KL_BYTE>(ClampAlphaWeights(alpha, cubic) * 255 >> 16);
          break;
        }
        case 5:
        case 6: {
          KL_INT64 sums[4] = {0, 0, 0, 0}, alpha = 0;
          for (KL_INT32 j = w->src_start; j <= w->src_end; ++j) {
            KL_INT64 weight = w->weights[j - w->src_start];
            if (trans_method_ == 6) {
              weight = weight * (src_alpha ? src_alpha[j] : 255) / 255;
              alpha += weight;
            }
            const KL_UINT32 entry = palette_[src_scan[j]];
            if (dest_cmyk) {
              for (int k = 0; k < 4; ++k) sums[k] += weight * ((entry >> (24 - 8 * k)) & 0xFF);
            } else {
              for (int k = 0; k < 3; ++k) sums[k] += weight * ((entry >> (8 * k)) & 0xFF);
            }
          }
          KL_BYTE* p = inter + static_cast<size_t>(out) * dest_bytes;
          const int channels = dest_cmyk && dest_bytes == 4 ? 4 : 3;
          for (int k = 0; k < channels; ++k)
            p[k] = static_cast<KL_BYTE>(ClampColor(sums[k], cubic));
          if (trans_method_ == 6 && inter_alpha)
            inter_alpha[out] = static_cast<KL_BYTE>(ClampAlphaWeights(alpha, cubic) * 255 >> 16);
          break;
        }
        case 7:
        case 8: {
          KL_INT64 sums[4] = {0, 0, 0, 0}, alpha = 0;
          const int channels = src_bytes == 4 && (format >> 8) & KL_DIB_FLAG_CMYK ? 4 : 3;
          for (KL_INT32 j = w->src_start; j <= w->src_end; ++j) {
            KL_INT64 weight = w->weights[j - w->src_start];
            const KL_BYTE* s = src_scan + static_cast<size_t>(j) * src_bytes;
            if (trans_method_ == 8) {
              const KL_INT32 a = format == 0x220 ? s[3] : src_alpha ? src_alpha[j] : 255;
              weight = weight * a / 255;
              alpha += weight;
            }
            for (int k = 0; k < channels; ++k) sums[k] += weight * s[k];
          }
          KL_BYTE* p = inter + static_cast<size_t>(out) * dest_bytes;
          for (int k = 0; k < std::min(channels, dest_bytes); ++k)
            p[k] = static_cast<KL_BYTE>(ClampColor(sums[k], cubic));
          if (trans_method_ == 8) {
            const KL_BYTE a = static_cast<KL_BYTE>(ClampAlphaWeights(alpha, cubic) * 255 >> 16);
            if (dest_format_ == 0x220)
              p[3] = a;
            else if (inter_alpha)
              inter_alpha[out] = a;
          }
          break;
        }
      }
    }
    DeliverReadyRows();
  }
  return false;
}

void CKL_StretchEngine::FilterOpaqueArgbRow(const KL_BYTE* src, KL_BYTE* inter,
                                            KL_BYTE* inter_alpha, KL_INT32 dest_bytes,
                                            bool cubic) const {
  using namespace stretchengine_detail;
  const int channels = std::min(3, dest_bytes);
  for (KL_INT32 col = dest_clip_.left; col < dest_clip_.right; ++col) {
    const KL_PixelWeight* w = weight_table_.GetPixelWeight(col);
    const KL_INT32 out = col - dest_clip_.left;
    KL_INT32 b = 0, g = 0, r = 0, alpha = 0;
    const KL_BYTE* s = src + static_cast<size_t>(w->src_start) * 4;
    const KL_INT32 taps = w->src_end - w->src_start + 1;
    for (KL_INT32 i = 0; i < taps; ++i, s += 4) {
      const KL_INT32 weight = w->weights[i];
      b += weight * s[0];
      g += weight * s[1];
      r += weight * s[2];
      alpha += weight;
    }
    const KL_INT32 sums[3] = {b, g, r};
    KL_BYTE* p = inter + static_cast<size_t>(out) * dest_bytes;
    for (int k = 0; k < channels; ++k) p[k] = static_cast<KL_BYTE>(ClampColor(sums[k], cubic));
    const KL_BYTE a = static_cast<KL_BYTE>(ClampAlphaWeights(alpha, cubic) * 255 >> 16);
    if (dest_format_ == 0x220)
      p[3] = a;
    else if (inter_alpha)
      inter_alpha[out] = a;
  }
}

void CKL_StretchEngine::PairWeights() {
  const KL_INT32 clip_width = dest_clip_.right - dest_clip_.left;
  paired_columns_.assign(static_cast<size_t>(clip_width), PairedColumn{});
  pair_weights_.clear();
  bool any = false;
  for (KL_INT32 col = dest_clip_.left; col < dest_clip_.right; ++col) {
    const KL_PixelWeight* w = weight_table_.GetPixelWeight(col);
    const KL_INT32 taps = w->src_end - w->src_start + 1;
    const KL_INT32 count = (taps + 1) / 2;
    // The last pair reads four bytes from pixel start + 2 count - 1.
    const bool inside =
        taps > 0 && (KL_INT64{w->src_start} + 2 * count - 1) * 3 + 4 <= KL_INT64{src_width_} * 3;
    const bool fits = std::all_of(w->weights, w->weights + std::max(taps, 0),
                                  [](KL_INT32 v) { return v >= -32768 && v <= 32767; });
    if (!inside || !fits) continue;
    paired_columns_[col - dest_clip_.left] = {static_cast<KL_INT32>(pair_weights_.size()), count};
    for (KL_INT32 p = 0; p < count; ++p) {
      const KL_INT32 low = w->weights[2 * p];
      const KL_INT32 high = 2 * p + 1 < taps ? w->weights[2 * p + 1] : 0;
      pair_weights_.push_back((static_cast<KL_UINT32>(low) & 0xFFFF) |
                              (static_cast<KL_UINT32>(high) & 0xFFFF) << 16);
    }
    any = true;
  }
  if (!any) paired_columns_.clear();
}

void CKL_StretchEngine::MakeBitWindows() {
  using stretchengine_detail::WindowBit;
  const KL_INT32 clip_width = dest_clip_.right - dest_clip_.left;
  bit_windows_.assign(static_cast<size_t>(clip_width), BitWindow{});
  const KL_INT64 row_bytes = (KL_INT64{src_width_} + 7) / 8;
  for (KL_INT32 col = dest_clip_.left; col < dest_clip_.right; ++col) {
    const KL_PixelWeight* w = weight_table_.GetPixelWeight(col);
    const UniformRun& run = uniform_runs_[col - dest_clip_.left];
    const KL_INT32 first = w->src_start / 8;
    if (w->src_start > w->src_end || w->src_end / 8 - first >= 8 || first + 8 > row_bytes) continue;
    BitWindow window;
    window.first_byte = first;
    window.run_weight = run.weight;
    bool fits = true;
    for (KL_INT32 j = w->src_start; j <= w->src_end && fits; ++j) {
      if (j >= run.start && j < run.end) {
        window.run_mask |= WindowBit(j, first);
      } else if (window.edges < 4) {
        window.edge_masks[window.edges] = WindowBit(j, first);
        window.edge_weights[window.edges++] = w->weights[j - w->src_start];
      } else {
        fits = false;
      }
    }
    if (fits) bit_windows_[col - dest_clip_.left] = window;
  }
}

void CKL_StretchEngine::DeliverReadyRows() {
  while (ring_rows_ && next_dest_row_ < dest_clip_.bottom &&
         vert_table_.GetPixelWeight(next_dest_row_)->src_end <= cur_row_) {
    StretchVertRow(next_dest_row_++);
  }
}

void CKL_StretchEngine::StretchVert() {
  if (!vert_ready_) return;
  while (next_dest_row_ < dest_clip_.bottom) StretchVertRow(next_dest_row_++);
}

void CKL_StretchEngine::StretchVertRow(KL_INT32 r) {
  using namespace stretchengine_detail;
  const bool cubic = (flags_ & KL_STRETCH_CUBIC) != 0;
  const KL_INT32 dest_bytes = std::max(dest_bpp_ / 8, 1);
  const bool dest_cmyk = (dest_format_ >> 8) & KL_DIB_FLAG_CMYK;
  const int channels = dest_bytes == 1 ? 1 : dest_cmyk && dest_bytes == 4 ? 4 : 3;
  // Gray with alpha (method 4) is filtered premultiplied like the colour
  // methods 6 and 8, so it is brought back the same way; left premultiplied
  // it would darken every partly transparent pixel.
  const bool premultiplied = trans_method_ == 4 || trans_method_ == 6 || trans_method_ == 8;
  KL_BYTE* row = dest_scanline_.get();
  KL_BYTE* row_alpha = dest_mask_scanline_.get();
  auto inter_at = [&](KL_INT32 src_row) {
    return inter_buf_.get() + InterIndex(src_row) * inter_pitch_;
  };
  auto alpha_at = [&](KL_INT32 src_row) {
    return extra_alpha_buf_.get() + InterIndex(src_row) * extra_mask_pitch_;
  };
  const KL_PixelWeight* w = vert_table_.GetPixelWeight(r);
  const KL_INT32 width = dest_clip_.right - dest_clip_.left;
  // Opaque rows whose every byte is a colour sum: a source row at a time
  // into 32-bit sums (see kNarrowSumsMaxSpan), the same results in the
  // order the rows lie in memory.
  if (!premultiplied && channels == dest_bytes &&
      src_clip_.bottom - src_clip_.top <= kNarrowSumsMaxSpan) {
    const size_t bytes = static_cast<size_t>(width) * dest_bytes;
    vert_sums_.assign(bytes, 0);
    KL_INT32* sums = vert_sums_.data();
    for (KL_INT32 j = w->src_start; j <= w->src_end; ++j)
      AddWeightedRow(sums, inter_at(j), w->weights[j - w->src_start], bytes);
    for (size_t i = 0; i < bytes; ++i) row[i] = static_cast<KL_BYTE>(ClampColor(sums[i], cubic));
    receiver_->ComposeScanline(r - dest_clip_.top, row, row_alpha);
    return;
  }
  // Premultiplied 32-bit rows with alpha in their fourth byte: the colour
  // and alpha sums are the byte sums of the rows, taken as above; each pixel
  // is then brought back as below, without a division where it is opaque.
  if (premultiplied && dest_format_ == 0x220 && channels == 3 &&
      src_clip_.bottom - src_clip_.top <= kNarrowSumsMaxSpan) {
    const size_t bytes = static_cast<size_t>(width) * 4;
    vert_sums_.assign(bytes, 0);
    KL_INT32* sums = vert_sums_.data();
    for (KL_INT32 j = w->src_start; j <= w->src_end; ++j)
      AddWeightedRow(sums, inter_at(j), w->weights[j - w->src_start], bytes);
    for (KL_INT32 col = 0; col < width; ++col, sums += 4) {
      KL_BYTE* p = row + static_cast<size_t>(col) * 4;
      // Opaque: c * 255 / (255 << 16) is c >> 16 for c at or above 0.
      if (!cubic && sums[3] == 0xff0000 && sums[0] >= 0 && sums[1] >= 0 && sums[2] >= 0) {
        p[0] = static_cast<KL_BYTE>(std::min(sums[0] >> 16, 255));
        p[1] = static_cast<KL_BYTE>(std::min(sums[1] >> 16, 255));
        p[2] = static_cast<KL_BYTE>(std::min(sums[2] >> 16, 255));
        p[3] = 255;
        continue;
      }
      KL_INT64 alpha = sums[3];
      if (cubic) alpha = std::clamp<KL_INT64>(alpha, 0, 0xff0000);
      if (alpha) {
        for (int k = 0; k < 3; ++k) {
          const KL_INT64 c = cubic ? std::clamp<KL_INT64>(sums[k], 0, 0xff0000) : sums[k];
          p[k] = static_cast<KL_BYTE>(std::min<KL_INT64>(c * 255 / alpha, 255));
        }
      }
      p[3] = static_cast<KL_BYTE>(ClampColor(alpha, cubic));
    }
    receiver_->ComposeScanline(r - dest_clip_.top, row, row_alpha);
    return;
  }
  for (KL_INT32 col = 0; col < width; ++col) {
    KL_BYTE* p = row + static_cast<size_t>(col) * dest_bytes;
    KL_INT64 sums[4] = {0, 0, 0, 0}, alpha = 0;
    for (KL_INT32 j = w->src_start; j <= w->src_end; ++j) {
      const KL_INT64 weight = w->weights[j - w->src_start];
      const KL_BYTE* s = inter_at(j) + static_cast<size_t>(col) * dest_bytes;
      for (int k = 0; k < channels; ++k) sums[k] += weight * s[k];
      if (premultiplied) {
        KL_INT32 a = 255;
        if (dest_format_ == 0x220)
          a = s[3];
        else if (extra_alpha_buf_)
          a = alpha_at(j)[col];
        alpha += weight * a;
      }
    }
    if (premultiplied) {
      if (cubic) alpha = std::clamp<KL_INT64>(alpha, 0, 0xff0000);
      if (alpha) {
        for (int k = 0; k < channels; ++k) {
          const KL_INT64 c = cubic ? std::clamp<KL_INT64>(sums[k], 0, 0xff0000) : sums[k];
          p[k] = static_cast<KL_BYTE>(std::min<KL_INT64>(c * 255 / alpha, 255));
        }
      }
    } else {
      for (int k = 0; k < channels; ++k) p[k] = static_cast<KL_BYTE>(ClampColor(sums[k], cubic));
    }
    if (premultiplied) {
      const KL_BYTE a = static_cast<KL_BYTE>(ClampColor(alpha, cubic));
      if (dest_format_ == 0x220)
        p[3] = a;
      else if (row_alpha)
        row_alpha[col] = a;
    }
  }
  receiver_->ComposeScanline(r - dest_clip_.top, row, row_alpha);
}
