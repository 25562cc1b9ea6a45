#include "pdf/document/cpdf_predictorfilter.h"

#include <algorithm>
#include <cstring>

#include "base/ckl_binarybuf.h"
#include "pdf/codecs/kl_predictor.h"

CPDF_PredictorFilter::~CPDF_PredictorFilter() = default;

std::unique_ptr<CPDF_PredictorFilter> CPDF_PredictorFilter::Create(KL_INT32 Predictor,
                                                                   KL_INT32 Colors,
                                                                   KL_INT32 BitsPerComponent,
                                                                   KL_INT32 Columns) {
  // The whole-buffer decoders' limits: no negative factor, at most
  // 0x7FFFFFF8 bits per row.
  const KL_INT32 data_size = KL_PredictorRowSize(Colors, BitsPerComponent, Columns);
  const KL_INT32 pixel_size = KL_PredictorRowSize(Colors, BitsPerComponent, 1);
  if (data_size < 0 || pixel_size < 0) return nullptr;
  std::unique_ptr<CPDF_PredictorFilter> filter(new CPDF_PredictorFilter);
  if (!filter) return nullptr;
  filter->png_ = Predictor >= 10;
  filter->bytes_per_pixel_ = static_cast<KL_UINT32>(pixel_size);
  filter->bits_per_component_ = BitsPerComponent;
  filter->colors_ = Colors;
  filter->row_size_ = static_cast<KL_UINT32>(data_size) + (filter->png_ ? 1 : 0);
  if (filter->row_size_ == 0) return filter;
  filter->current_row_.reset(static_cast<KL_BYTE*>(KL_Alloc(filter->row_size_)));
  if (!filter->current_row_) return nullptr;
  if (filter->png_) {
    filter->previous_row_.reset(static_cast<KL_BYTE*>(KL_Alloc(filter->row_size_)));
    if (!filter->previous_row_) return nullptr;
  }
  return filter;
}

bool CPDF_PredictorFilter::EmitRow(CKL_BinaryBuf& out) {
  KL_BYTE* row = current_row_.get();
  if (!png_) {
    KL_TIFFPredictLine(row, row_size_, bits_per_component_, colors_);
    ++row_count_;
    return Output(out, row, row_size_);
  }
  // Unfilter in place one byte down (dropping the tag), against the
  // previous output row, zeros for the first.
  const KL_UINT32 data_size = row_size_ - 1;
  KL_PNGPredictLine(row, row, row_count_ ? previous_row_.get() : nullptr, data_size,
                    std::max<KL_UINT32>(bytes_per_pixel_, 1));
  if (data_size) std::memcpy(previous_row_.get(), row, data_size);
  ++row_count_;
  return Output(out, row, data_size);
}

void CPDF_PredictorFilter::ProcessData(const KL_BYTE* src, KL_UINT32 size, CKL_BinaryBuf& out) {
  if (row_size_ == 0) return;
  while (size) {
    const KL_UINT32 n = std::min(size, row_size_ - fill_);
    std::memcpy(current_row_.get() + fill_, src, n);
    fill_ += n;
    src += n;
    size -= n;
    if (fill_ < row_size_) return;
    fill_ = 0;
    if (!EmitRow(out)) return;
  }
}
