#include "pdf/page/render/cpdf_transferfunc.h"

#include <new>

#include "pdf/page/render/cpdf_transferbitmapfilter.h"

CPDF_TransferFunc::CPDF_TransferFunc() {
  for (KL_INT32 row = 0; row < 3; ++row) {
    for (KL_INT32 i = 0; i < 256; ++i) samples_[row][i] = static_cast<KL_BYTE>(i);
  }
}

std::unique_ptr<CPDF_TransferBitmapFilter> CPDF_TransferFunc::CreateFilter(const CKL_DIBSource* src,
                                                                           bool owns_src) const {
  // CKL_Object's allocation answers null when memory runs out.
  std::unique_ptr<CPDF_TransferBitmapFilter> filter(new CPDF_TransferBitmapFilter(this));
  if (!filter) {
    if (owns_src) delete src;
    return nullptr;
  }
  if (!filter->LoadSrc(src, owns_src)) return nullptr;
  return filter;
}

KL_DWORD PDF_ApplyTransferToColor(const CPDF_TransferFunc* table, KL_DWORD color) {
  if (!table) return color & 0xFFFFFF;
  return table->GetRed(color & 0xFF) | table->GetGreen((color >> 8) & 0xFF) << 8 |
         table->GetBlue((color >> 16) & 0xFF) << 16;
}
