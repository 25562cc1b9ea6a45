#include "pdf/graphics/ckl_bitmapstorer.h"

#include <cstring>

#include "pdf/graphics/ckl_bitmap.h"

CKL_BitmapStorer::CKL_BitmapStorer() = default;

CKL_BitmapStorer::~CKL_BitmapStorer() = default;

bool CKL_BitmapStorer::SetInfo(KL_INT32 width, KL_INT32 height, KL_INT32 format,
                               const KL_UINT32* palette) {
  bitmap_ = std::make_unique<CKL_Bitmap>();
  if (!bitmap_->Create(width, height, format)) {
    bitmap_.reset();
    return false;
  }
  if (palette) bitmap_->CopyPalette(palette, 256);
  return true;
}

void CKL_BitmapStorer::ComposeScanline(KL_INT32 line, const KL_BYTE* scanline,
                                       const KL_BYTE* alpha_scanline) {
  if (!bitmap_ || line < 0 || line >= bitmap_->GetHeight()) return;
  // The pixels of a row only: a sender's row need not carry the padding
  // up to the pitch.
  const size_t row_bytes = (static_cast<size_t>(bitmap_->GetWidth()) * bitmap_->GetBPP() + 7) / 8;
  if (scanline) {
    std::memcpy(bitmap_->GetBuffer() + static_cast<size_t>(line) * bitmap_->GetPitch(), scanline,
                row_bytes);
  }
  CKL_Bitmap* mask = bitmap_->GetAlphaMask();
  if (mask && alpha_scanline) {
    std::memcpy(mask->GetBuffer() + static_cast<size_t>(line) * mask->GetPitch(), alpha_scanline,
                static_cast<size_t>(bitmap_->GetWidth()));
  }
}

std::unique_ptr<CKL_Bitmap> CKL_BitmapStorer::Detach() { return std::move(bitmap_); }

void CKL_BitmapStorer::Replace(std::unique_ptr<CKL_Bitmap> bitmap) { bitmap_ = std::move(bitmap); }
