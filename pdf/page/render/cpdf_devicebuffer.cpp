#include "pdf/page/render/cpdf_devicebuffer.h"

#include <new>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"

CKL_Matrix PDF_OffscreenMatrix(const CKL_RenderDevice* device, const KL_RECT& rect,
                               KL_INT32 max_dpi) {
  CKL_Matrix matrix(1, 0, 0, 1, static_cast<KL_FLOAT>(-rect.left),
                    static_cast<KL_FLOAT>(-rect.top));
  if (max_dpi <= 0) return matrix;
  const KL_INT32 horz_mm = device->GetDeviceCaps(KL_CAPS_HORZ_SIZE);
  const KL_INT32 vert_mm = device->GetDeviceCaps(KL_CAPS_VERT_SIZE);
  if (horz_mm <= 0 || vert_mm <= 0) return matrix;
  const KL_FLOAT horz_dpi =
      static_cast<KL_FLOAT>(device->GetWidth()) * 254 / (static_cast<KL_FLOAT>(horz_mm) * 10);
  const KL_FLOAT vert_dpi =
      static_cast<KL_FLOAT>(device->GetHeight()) * 254 / (static_cast<KL_FLOAT>(vert_mm) * 10);
  const KL_FLOAT sx = horz_dpi > max_dpi ? max_dpi / horz_dpi : 1;
  const KL_FLOAT sy = vert_dpi > max_dpi ? max_dpi / vert_dpi : 1;
  matrix.Scale(sx, sy);
  return matrix;
}

void PDF_OffscreenSize(const KL_RECT& rect, const CKL_Matrix& matrix, KL_INT32& width,
                       KL_INT32& height) {
  CKL_FloatRect box(rect);
  box.Transform(matrix);
  const KL_RECT outer = box.GetOuterRect();
  width = outer.right - outer.left;
  height = outer.bottom - outer.top;
}

CPDF_DeviceBuffer::CPDF_DeviceBuffer() = default;
CPDF_DeviceBuffer::~CPDF_DeviceBuffer() = default;

bool CPDF_DeviceBuffer::Initialize(CPDF_RenderLayerList* context, CKL_RenderDevice* device,
                                   const KL_RECT& rect, const CPDF_PageObject* object,
                                   KL_INT32 max_dpi, const CPDF_RenderStatus* status) {
  device_ = device;
  rect_ = rect;
  if (device->GetRenderCaps() & KL_RENDER_GET_BITS) {
    matrix_ = CKL_Matrix();
    return true;
  }
  matrix_ = PDF_OffscreenMatrix(device, rect, max_dpi);
  const KL_INT32 format =
      (device->GetRenderCaps() & KL_RENDER_ALPHA_OUTPUT) ? KL_DIB_Argb : KL_DIB_Rgb32;
  // Each round halves the resolution; 40 rounds take any size below a pixel.
  for (int round = 0; round < 40; ++round) {
    KL_INT32 width = 0;
    KL_INT32 height = 0;
    PDF_OffscreenSize(rect, matrix_, width, height);
    if (width <= 0 || height <= 0) return false;
    if (static_cast<KL_INT64>(width) * height * 4 <= kPDF_MaxOffscreenBytes) {
      bitmap_.reset(new CKL_Bitmap);
      if (bitmap_ && bitmap_->Create(width, height, format)) break;
      bitmap_.reset();
    }
    matrix_.Scale(0.5f, 0.5f);
  }
  if (!bitmap_) return false;
  bitmap_device_.reset(new CKL_BitmapDevice);
  if (!bitmap_device_ || !bitmap_device_->Attach(bitmap_.get(), 0, false, nullptr, false)) {
    bitmap_.reset();
    bitmap_device_.reset();
    return false;
  }
  if (context) context->GetBackground(bitmap_.get(), object, status, &matrix_);
  return true;
}

CKL_RenderDevice* CPDF_DeviceBuffer::GetDevice() const {
  return bitmap_device_ ? bitmap_device_.get() : device_;
}

void CPDF_DeviceBuffer::OutputToDevice() {
  if (!bitmap_ || !device_) return;
  device_->StretchDIBits(bitmap_.get(), rect_.left, rect_.top, rect_.right - rect_.left,
                         rect_.bottom - rect_.top);
}
