// A bitmap source that reads another one through a transfer function's
// ramps, row by row, without copying it.
#ifndef PDF_PAGE_RENDER_CPDF_TRANSFERBITMAPFILTER_H_
#define PDF_PAGE_RENDER_CPDF_TRANSFERBITMAPFILTER_H_

#include "pdf/graphics/ckl_filtereddib.h"

class CPDF_TransferFunc;

class CPDF_TransferBitmapFilter final : public CKL_FilteredDIB {
 public:
  // Borrowed: the table must outlive the filter. Call LoadSrc next.
  explicit CPDF_TransferBitmapFilter(const CPDF_TransferFunc* table);

  // Masks give 0x108, sources with alpha 0x220, everything else 0x018.
  KL_INT32 GetDestFormat() override;
  KL_UINT32* GetDestPalette() override { return nullptr; }
  const KL_BYTE* GetScanline(KL_INT32 line) const override;
  void TranslateScanline(KL_BYTE* dest_scan, const KL_BYTE* src_scan) const override;
  void TranslateDownSamples(KL_BYTE* dest_buf, const KL_BYTE* src_buf, KL_INT32 pixels,
                            KL_INT32 dest_bpp) const override;
  KL_BOOL SkipToScanline(KL_INT32 /*line*/, IKL_PauseCheck* /*pause*/) const override { return 0; }
  void SetDownSampleSize(KL_INT32 /*width*/, KL_INT32 /*height*/) const override {}

 private:
  const CPDF_TransferFunc* table_;
  const KL_BYTE* red_;
  const KL_BYTE* green_;
  const KL_BYTE* blue_;
  // The row being translated, for sources whose alpha is a separate mask.
  mutable KL_INT32 line_ = 0;
};

#endif  // PDF_PAGE_RENDER_CPDF_TRANSFERBITMAPFILTER_H_
