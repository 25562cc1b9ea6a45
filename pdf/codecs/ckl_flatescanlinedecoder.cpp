#include "pdf/codecs/ckl_flatescanlinedecoder.h"

#include <algorithm>
#include <cstring>

namespace flatescanline_detail {

// A zeroed block: rows past the end of the data repeat what the buffers
// held, which must never be uninitialised memory.
std::unique_ptr<KL_BYTE, KL_FreeDeleter> AllocZeroed(KL_UINT64 size) {
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> block(
      static_cast<KL_BYTE*>(KL_Alloc(static_cast<size_t>(size))));
  if (block) std::memset(block.get(), 0, static_cast<size_t>(size));
  return block;
}

}  // namespace flatescanline_detail

std::unique_ptr<CKL_FlateScanlineDecoder> CKL_FlateScanlineDecoder::Create(
    const KL_BYTE* src, KL_UINT32 src_size, KL_INT32 width, KL_INT32 height, KL_INT32 components,
    KL_INT32 bits_per_component, KL_INT32 Predictor, KL_INT32 Colors, KL_INT32 BitsPerComponent,
    KL_INT32 Columns) {
  using flatescanline_detail::AllocZeroed;
  if (width <= 0 || height <= 0 || components <= 0 || bits_per_component <= 0) return nullptr;
  // Three 31-bit factors: the product is computed in two checked steps.
  const KL_INT64 pixel_bits = static_cast<KL_INT64>(components) * bits_per_component;
  if (pixel_bits > (static_cast<KL_INT64>(KL_MAX_ALLOC_SIZE) * 8) / width) return nullptr;
  const KL_INT64 pitch = (pixel_bits * width + 7) / 8;

  std::unique_ptr<CKL_FlateScanlineDecoder> decoder(new CKL_FlateScanlineDecoder);
  if (!decoder) return nullptr;
  decoder->orig_width_ = decoder->output_width_ = width;
  decoder->orig_height_ = decoder->output_height_ = height;
  decoder->components_ = components;
  decoder->bits_per_component_ = bits_per_component;
  decoder->pitch_ = static_cast<KL_INT32>(pitch);
  decoder->colors_transformed_ = 0;
  decoder->src_ = src;
  decoder->src_size_ = src ? src_size : 0;
  decoder->line_ = AllocZeroed(pitch);
  if (!decoder->line_) return nullptr;

  decoder->predictor_ = KL_GetPredictorKind(Predictor);
  if (decoder->predictor_ != KL_PredictorKind::kNone) {
    const KL_INT32 row_size = KL_PredictorRowSize(Colors, BitsPerComponent, Columns);
    // An empty predictor row could never fill an image row.
    if (row_size <= 0) return nullptr;
    decoder->colors_ = Colors;
    decoder->predictor_bpc_ = BitsPerComponent;
    decoder->columns_ = Columns;
    decoder->row_size_ = static_cast<KL_UINT32>(row_size);
    decoder->bytes_per_pixel_ =
        static_cast<KL_UINT32>((static_cast<KL_INT64>(Colors) * BitsPerComponent + 7) / 8);
    decoder->previous_row_ = AllocZeroed(row_size);
    decoder->predict_row_ = AllocZeroed(row_size);
    decoder->raw_row_ = AllocZeroed(static_cast<KL_UINT64>(row_size) + 1);
    if (!decoder->previous_row_ || !decoder->predict_row_ || !decoder->raw_row_) return nullptr;
  }
  return decoder;
}

CKL_FlateScanlineDecoder::~CKL_FlateScanlineDecoder() = default;

KL_INT32 CKL_FlateScanlineDecoder::SourceBytesUsed() {
  if (!stream_) return 0;
  return static_cast<KL_INT32>(
      std::min<KL_UINT32>(KL_InflateTotalIn(stream_.get()), KL_MAX_ALLOC_SIZE));
}

bool CKL_FlateScanlineDecoder::Restart() {
  stream_.reset(KL_InflateInit(KL_FlateAlloc, KL_FlateFree));
  if (!stream_) return false;
  KL_InflateSetInput(stream_.get(), src_, src_size_);
  leftover_ = 0;
  if (previous_row_) std::memset(previous_row_.get(), 0, row_size_);
  return true;
}

void CKL_FlateScanlineDecoder::Inflate(KL_BYTE* buffer, KL_UINT32 size) {
  // The result does not matter: once the data ends or breaks, the buffer
  // simply keeps its old bytes.
  if (stream_) KL_InflateOutput(stream_.get(), buffer, size);
}

void CKL_FlateScanlineDecoder::DecodePredictorRow(KL_BYTE* dest) {
  if (predictor_ == KL_PredictorKind::kPNG) {
    Inflate(raw_row_.get(), row_size_ + 1);
    KL_PNGPredictLine(dest, raw_row_.get(), previous_row_.get(), row_size_, bytes_per_pixel_);
    std::memcpy(previous_row_.get(), dest, row_size_);
  } else {
    Inflate(dest, row_size_);
    KL_TIFFPredictLine(dest, row_size_, predictor_bpc_, colors_);
  }
}

const KL_BYTE* CKL_FlateScanlineDecoder::DecodeNextLine() {
  KL_BYTE* line = line_.get();
  const KL_UINT32 pitch = static_cast<KL_UINT32>(pitch_);
  if (predictor_ == KL_PredictorKind::kNone) {
    Inflate(line, pitch);
    return line;
  }
  if (row_size_ == pitch) {
    DecodePredictorRow(line);
    return line;
  }
  // Predictor rows and image rows differ in size: image rows are cut from
  // the stream of predictor rows, carrying the tail of one into the next.
  KL_UINT32 filled = std::min(pitch, leftover_);
  std::memcpy(line, predict_row_.get() + (row_size_ - leftover_), filled);
  leftover_ -= filled;
  while (filled < pitch) {
    DecodePredictorRow(predict_row_.get());
    const KL_UINT32 taken = std::min(row_size_, pitch - filled);
    std::memcpy(line + filled, predict_row_.get(), taken);
    leftover_ = row_size_ - taken;
    filled += taken;
  }
  return line;
}

void CKL_FlateScanlineDecoder::OnOutputSize(KL_INT32, KL_INT32) {}
