// An ARGB offscreen bitmap of a device rectangle, limited in resolution and
// size, for drawing that needs a bitmap of its own (soft masks, shadings,
// pattern cells); afterwards put back onto the device.
#ifndef PDF_PAGE_RENDER_CPDF_SCALEDRENDERBUFFER_H_
#define PDF_PAGE_RENDER_CPDF_SCALEDRENDERBUFFER_H_

#include <memory>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/kl_types.h"

class CKL_Bitmap;
class CKL_BitmapDevice;
class CKL_RenderDevice;
class CPDF_PageObject;
class CPDF_RenderLayerList;
class CPDF_RenderStatus;

class CPDF_ScaledRenderBuffer {
 public:
  CPDF_ScaledRenderBuffer();
  ~CPDF_ScaledRenderBuffer();
  CPDF_ScaledRenderBuffer(const CPDF_ScaledRenderBuffer&) = delete;
  CPDF_ScaledRenderBuffer& operator=(const CPDF_ScaledRenderBuffer&) = delete;

  // Borrowed: everything given must outlive the buffer; status (may be
  // null) gives the options the background is drawn with. The bitmap is
  // cleared to transparent. False when no bitmap can be made.
  bool Initialize(CPDF_RenderLayerList* context, CKL_RenderDevice* device, const KL_RECT& rect,
                  const CPDF_PageObject* object, KL_INT32 max_dpi,
                  const CPDF_RenderStatus* status = nullptr);
  // Borrowed: the device over the bitmap, valid while the buffer lives.
  CKL_RenderDevice* GetDevice() const;
  // The device-to-buffer matrix.
  const CKL_Matrix& GetMatrix() const { return matrix_; }
  CKL_Bitmap* GetBitmap() const { return bitmap_.get(); }
  // Puts the bitmap onto the rectangle of the device: directly on a device
  // that reads its pixels back, else composited over the background under
  // the object first.
  void OutputToDevice();

 private:
  CPDF_RenderLayerList* context_ = nullptr;
  CKL_RenderDevice* device_ = nullptr;
  const CPDF_PageObject* object_ = nullptr;
  const CPDF_RenderStatus* status_ = nullptr;
  KL_RECT rect_;
  CKL_Matrix matrix_;
  std::unique_ptr<CKL_Bitmap> bitmap_;
  std::unique_ptr<CKL_BitmapDevice> bitmap_device_;
};

#endif  // PDF_PAGE_RENDER_CPDF_SCALEDRENDERBUFFER_H_
