// The device driver for printers that do not take PostScript (and
// plotters): the GDI base for paths and clips, images sent at their own
// resolution and stretched by GDI, 1-bit masks by raster operations, and
// rotated 1-bit images resampled upright first. What needs reading back or
// alpha is refused, so the render device rasterises it.
#ifndef PDF_DEVICES_CKL_GDIPRINTERDRIVER_H_
#define PDF_DEVICES_CKL_GDIPRINTERDRIVER_H_

#include <memory>

#include "pdf/devices/ckl_gdidriver.h"

// Returns a new 1-bit bitmap holding source (1 bit) resampled upright under
// matrix at about the source's resolution; release with delete. Null for a
// matrix without area or with a value that is not finite, for a result of
// more than 16 times the source's pixels, or when memory runs out.
std::unique_ptr<CKL_Bitmap> KL_Transform1bppBitmap(const CKL_DIBSource* source,
                                                   const CKL_Matrix* matrix);

class CKL_GdiPrinterDriver final : public CKL_GdiDriver {
 public:
  // hdc: borrowed, must outlive the driver.
  explicit CKL_GdiPrinterDriver(HDC hdc);

  KL_INT32 GetDeviceCaps(KL_INT32 caps_id) override;
  bool SetDIBits(const CKL_DIBSource* bitmap, KL_UINT32 color, const KL_RECT* src_rect,
                 KL_INT32 left, KL_INT32 top, KL_INT32 blend_type, KL_INT32 alpha_flag,
                 CKL_IccTransform* icc_transform) override;
  bool StretchDIBits(const CKL_DIBSource* bitmap, KL_UINT32 color, KL_INT32 dest_left,
                     KL_INT32 dest_top, KL_INT32 dest_width, KL_INT32 dest_height,
                     const KL_RECT* clip_rect, KL_INT32 flags, KL_INT32 alpha_flag,
                     CKL_IccTransform* icc_transform) override;
  bool StartDIBits(const CKL_DIBSource* bitmap, KL_INT32 bitmap_alpha, KL_UINT32 color,
                   const CKL_Matrix* matrix, KL_INT32 render_flags, void** handle,
                   KL_INT32 alpha_flag, CKL_IccTransform* icc_transform) override;

 private:
  KL_INT32 horz_size_ = 0;
  KL_INT32 vert_size_ = 0;
  bool masks_by_rop_ = true;
};

#endif  // PDF_DEVICES_CKL_GDIPRINTERDRIVER_H_
