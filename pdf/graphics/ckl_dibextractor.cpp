#include "pdf/graphics/ckl_dibextractor.h"

CKL_DIBExtractor::CKL_DIBExtractor(const CKL_DIBSource* src) {
  if (!src) return;
  KL_BYTE* buffer = src->GetBuffer();
  if (!buffer) {
    bitmap_ = src->Clone();
    return;
  }
  std::unique_ptr<CKL_Bitmap> bitmap(new CKL_Bitmap);
  // The source's own pitch: rows of a source made over a caller's buffer
  // need not be 4-byte aligned, and a recomputed pitch would misplace them.
  if (!bitmap || !bitmap->Create(src->GetWidth(), src->GetHeight(), src->GetFormat(), buffer,
                                 src->GetPitch())) {
    return;
  }
  bitmap->CopyPalette(src->GetPalette(), 256);
  bitmap->SetAlphaMask(src->GetAlphaMask());
  bitmap_ = std::move(bitmap);
}

CKL_DIBExtractor::~CKL_DIBExtractor() = default;
