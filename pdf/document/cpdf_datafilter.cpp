#include "pdf/document/cpdf_datafilter.h"

#include <utility>

#include "base/ckl_binarybuf.h"

CPDF_DataFilter::~CPDF_DataFilter() = default;

void CPDF_DataFilter::FilterIn(const KL_BYTE* src, KL_UINT32 size, CKL_BinaryBuf& out) {
  if (finished_) return;
  src_count_ += size;
  if (!next_) {
    ProcessData(src, size, out);
    return;
  }
  CKL_BinaryBuf temp;
  temp.EstimateSize(kBlockSize);
  ProcessData(src, size, temp);
  if (temp.GetSize() > 0)
    next_->FilterIn(temp.GetBuffer(), static_cast<KL_UINT32>(temp.GetSize()), out);
}

void CPDF_DataFilter::FilterFinish(CKL_BinaryBuf& out) {
  if (!next_) {
    if (!finished_) Finish(out);
  } else {
    CKL_BinaryBuf temp;
    if (!finished_) Finish(temp);
    if (temp.GetSize() > 0)
      next_->FilterIn(temp.GetBuffer(), static_cast<KL_UINT32>(temp.GetSize()), out);
    next_->FilterFinish(out);
  }
  finished_ = true;
}

void CPDF_DataFilter::AppendFilter(std::unique_ptr<CPDF_DataFilter> filter) {
  CPDF_DataFilter* last = this;
  while (last->next_) last = last->next_.get();
  last->next_ = std::move(filter);
}

void CPDF_DataFilter::ReportEOF(KL_UINT32 unused_bytes) {
  if (finished_) return;
  finished_ = true;
  src_count_ -= unused_bytes < src_count_ ? unused_bytes : src_count_;
}

bool CPDF_DataFilter::Output(CKL_BinaryBuf& out, const void* data, KL_UINT32 size) {
  if (size == 0) return true;
  if (size <= 0x7FFFFFFF && out.AppendBlock(data, static_cast<int>(size)) != 0) return true;
  ReportEOF(0);
  return false;
}
