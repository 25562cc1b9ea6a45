// A transfer function (the TR entry of a graphics state) as three byte
// ramps, built once per document and TR object by the document's render
// data, and what applies it to colours and bitmaps.
#ifndef PDF_PAGE_RENDER_CPDF_TRANSFERFUNC_H_
#define PDF_PAGE_RENDER_CPDF_TRANSFERFUNC_H_

#include <memory>

#include "base/kl_types.h"

class CKL_DIBSource;
class CPDF_TransferBitmapFilter;

class CPDF_TransferFunc {
 public:
  // Every ramp maps i to i.
  CPDF_TransferFunc();

  KL_BYTE GetBlue(KL_INT32 v) const { return samples_[0][v & 0xFF]; }
  KL_BYTE GetGreen(KL_INT32 v) const { return samples_[1][v & 0xFF]; }
  KL_BYTE GetRed(KL_INT32 v) const { return samples_[2][v & 0xFF]; }
  bool IsIdentity() const { return identity_ != 0; }

  // Returns an owned filter that reads src through the ramps (callers skip
  // identity tables, which would change nothing); it deletes
  // src when owns_src is set (then src must come from new). Borrowed: this
  // table must outlive the filter. Null when the filter cannot be made.
  std::unique_ptr<CPDF_TransferBitmapFilter> CreateFilter(const CKL_DIBSource* src,
                                                          bool owns_src) const;

  // Rows in the order blue, green, red.
  KL_BYTE samples_[3][256];
  KL_INT32 identity_ = 1;
};

// The colour (red in the low byte, then green, then blue) with each byte
// through its own ramp; the top byte is dropped. A null table changes
// nothing but the top byte.
KL_DWORD PDF_ApplyTransferToColor(const CPDF_TransferFunc* table, KL_DWORD color);

#endif  // PDF_PAGE_RENDER_CPDF_TRANSFERFUNC_H_
