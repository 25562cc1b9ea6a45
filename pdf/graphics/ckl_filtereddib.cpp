#include "pdf/graphics/ckl_filtereddib.h"

#include <new>

CKL_FilteredDIB::CKL_FilteredDIB() = default;

CKL_FilteredDIB::~CKL_FilteredDIB() {
  if (owns_src_) delete src_;
}

bool CKL_FilteredDIB::LoadSrc(const CKL_DIBSource* src, bool owns_src) {
  if (owns_src_ && src_ != src) delete src_;
  src_ = src;
  owns_src_ = owns_src;
  scanline_.reset();
  if (!src) return false;
  width_ = src->GetWidth();
  height_ = src->GetHeight();
  const KL_INT32 format = GetDestFormat();
  bpp_ = format & 0xFF;
  flags_ = (format >> 8) & 0xFF;
  if (bpp_ != 1 && bpp_ != 8 && bpp_ != 24 && bpp_ != 32) return false;
  if (width_ <= 0 || 0x7fffffe0 / width_ < bpp_) return false;
  pitch_ = (bpp_ * width_ + 31) / 32 * 4;
  palette_.reset(GetDestPalette());
  scanline_.reset(static_cast<KL_BYTE*>(KL_Alloc(pitch_)));
  return scanline_ != nullptr;
}

const KL_BYTE* CKL_FilteredDIB::GetScanline(KL_INT32 line) const {
  if (!src_ || !scanline_) return nullptr;
  const KL_BYTE* src_scan = src_->GetScanline(line);
  if (!src_scan) return nullptr;
  TranslateScanline(scanline_.get(), src_scan);
  return scanline_.get();
}

void CKL_FilteredDIB::DownSampleScanline(KL_INT32 line, KL_BYTE* dest_scan, KL_INT32 dest_bpp,
                                         KL_INT32 dest_width, bool flip, KL_INT32 clip_left,
                                         KL_INT32 clip_width) const {
  if (!src_ || !dest_scan || clip_width <= 0) return;
  // A row of the filter's pitch can be shorter than what the source writes
  // (an enlarged row, or palette entries expanded to four bytes), so the
  // down-samples get a buffer of their own.
  const size_t bytes = static_cast<size_t>(clip_width) * 4;
  if (down_samples_.size() < bytes) {
    try {
      down_samples_.resize(bytes);
    } catch (const std::bad_alloc&) {
      return;
    }
  }
  src_->DownSampleScanline(line, down_samples_.data(), dest_bpp, dest_width, flip, clip_left,
                           clip_width);
  TranslateDownSamples(dest_scan, down_samples_.data(), clip_width, dest_bpp);
}
