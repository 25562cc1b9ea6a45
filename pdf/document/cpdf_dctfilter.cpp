#include "pdf/document/cpdf_dctfilter.h"

#include "pdf/codecs/ckl_jpegmodule.h"

CPDF_DCTFilter::CPDF_DCTFilter(CKL_JpegModule* module) : module_(module) {}

CPDF_DCTFilter::~CPDF_DCTFilter() {
  if (context_) module_->Finish(context_);
}

KL_UINT32 CPDF_DCTFilter::Unread() { return module_->GetAvailInput(context_, nullptr); }

void CPDF_DCTFilter::KeepUnread(const KL_BYTE* data, KL_UINT32 size) {
  const KL_UINT32 unread = Unread();
  if (data == pending_input_.GetBuffer()) {
    pending_input_.Delete(0, static_cast<int>(size - unread));
  } else if (!pending_input_.CopyData(data + (size - unread), static_cast<int>(unread))) {
    ReportEOF(unread);
  }
}

void CPDF_DCTFilter::ProcessData(const KL_BYTE* src, KL_UINT32 size, CKL_BinaryBuf& out) {
  if (!context_) {
    context_ = module_->Start();
    if (!context_) {
      ReportEOF(size);
      return;
    }
  }
  const KL_BYTE* data = src;
  KL_UINT32 data_size = size;
  if (pending_input_.GetSize() > 0) {
    if (pending_input_.AppendBlock(src, static_cast<int>(size)) == 0) {
      ReportEOF(size);
      return;
    }
    data = pending_input_.GetBuffer();
    data_size = static_cast<KL_UINT32>(pending_input_.GetSize());
  }
  module_->Input(context_, data, data_size);

  if (!header_done_) {
    const KL_INT32 result = module_->ReadHeader(context_, &width_, &height_, &components_, nullptr);
    if (result == 1) {
      ReportEOF(Unread());
      return;
    }
    if (result == 2) {
      KeepUnread(data, data_size);
      return;
    }
    header_done_ = true;
    const KL_UINT64 row_size = static_cast<KL_UINT64>(width_) * components_;
    if (width_ <= 0 || components_ <= 0 || row_size > 0x7FFFFFF0) {
      ReportEOF(Unread());
      return;
    }
    row_size_ = static_cast<KL_UINT32>(row_size);
    row_.reset(static_cast<KL_BYTE*>(KL_Alloc(row_size_ + 4)));
    if (!row_) {
      ReportEOF(Unread());
      return;
    }
  }
  // Starting may need more data (a progressive file's scans); until it has
  // started the input is kept.
  if (!started_) {
    if (!module_->StartScanline(context_, 1)) {
      KeepUnread(data, data_size);
      return;
    }
    started_ = true;
  }
  while (rows_decoded_ < height_) {
    if (!module_->ReadScanline(context_, row_.get())) {
      KeepUnread(data, data_size);
      return;
    }
    ++rows_decoded_;
    if (!Output(out, row_.get(), row_size_)) return;
  }
  ReportEOF(Unread());
}
