// The offscreen fall-back for an object a device cannot draw natively: on a
// device that reads its pixels back the object is drawn again directly;
// otherwise into a bitmap of the object's rectangle (over the background
// under it), limited in resolution and size, which is then stretched onto
// the device.
#ifndef PDF_PAGE_RENDER_CPDF_DEVICEBUFFER_H_
#define PDF_PAGE_RENDER_CPDF_DEVICEBUFFER_H_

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

// Bytes an offscreen bitmap may take; the resolution is halved until it
// fits.
constexpr KL_INT64 kPDF_MaxOffscreenBytes = 0xa00000;

// The device-to-buffer matrix of rect: translated to the buffer origin and
// scaled down where the device resolution exceeds max_dpi (0: no limit).
CKL_Matrix PDF_OffscreenMatrix(const CKL_RenderDevice* device, const KL_RECT& rect,
                               KL_INT32 max_dpi);
// The integer size of rect under matrix, rounded outwards.
void PDF_OffscreenSize(const KL_RECT& rect, const CKL_Matrix& matrix, KL_INT32& width,
                       KL_INT32& height);

class CPDF_DeviceBuffer {
 public:
  CPDF_DeviceBuffer();
  ~CPDF_DeviceBuffer();
  CPDF_DeviceBuffer(const CPDF_DeviceBuffer&) = delete;
  CPDF_DeviceBuffer& operator=(const CPDF_DeviceBuffer&) = delete;

  // Borrowed: everything given must outlive the buffer; status (may be
  // null) gives the options the background is drawn with. False when no
  // bitmap of a positive size can be made.
  bool Initialize(CPDF_RenderLayerList* context, CKL_RenderDevice* device, const KL_RECT& rect,
                  const CPDF_PageObject* object, KL_INT32 max_dpi,
                  const CPDF_RenderStatus* status = nullptr);
  // Borrowed: the device to draw on (the original one when drawing
  // directly), valid while the buffer lives.
  CKL_RenderDevice* GetDevice() const;
  // The device-to-buffer matrix; the identity when drawing directly.
  const CKL_Matrix& GetMatrix() const { return matrix_; }
  // Borrowed: the bitmap, null when drawing directly.
  CKL_Bitmap* GetBitmap() const { return bitmap_.get(); }
  // Stretches the bitmap (if any) onto the rectangle of the device.
  void OutputToDevice();

 private:
  CKL_RenderDevice* device_ = nullptr;
  KL_RECT rect_;
  CKL_Matrix matrix_;
  std::unique_ptr<CKL_Bitmap> bitmap_;
  std::unique_ptr<CKL_BitmapDevice> bitmap_device_;
};

#endif  // PDF_PAGE_RENDER_CPDF_DEVICEBUFFER_H_
