#include "pdf/page/render/cpdf_scaledrenderbuffer.h"

#include <new>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/page/render/cpdf_devicebuffer.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"

CPDF_ScaledRenderBuffer::CPDF_ScaledRenderBuffer() = default;
CPDF_ScaledRenderBuffer::~CPDF_ScaledRenderBuffer() = default;

bool CPDF_ScaledRenderBuffer::Initialize(CPDF_RenderLayerList* context, CKL_RenderDevice* device,
                                         const KL_RECT& rect, const CPDF_PageObject* object,
                                         KL_INT32 max_dpi, const CPDF_RenderStatus* status) {
  context_ = context;
  device_ = device;
  object_ = object;
  status_ = status;
  rect_ = rect;
  matrix_ = PDF_OffscreenMatrix(device, rect, max_dpi);
  for (int round = 0; round < 40; ++round) {
    KL_INT32 width = 0;
    KL_INT32 height = 0;
    PDF_OffscreenSize(rect, matrix_, width, height);
    if (width <= 0 || height <= 0) return false;
    if (static_cast<KL_INT64>(width) * height * 4 <= kPDF_MaxOffscreenBytes) {
      bitmap_.reset(new CKL_Bitmap);
      if (bitmap_ && bitmap_->Create(width, height, KL_DIB_Argb)) break;
      bitmap_.reset();
    }
    matrix_.Scale(0.5f, 0.5f);
  }
  if (!bitmap_) return false;
  bitmap_->Clear(0);
  bitmap_device_.reset(new CKL_BitmapDevice);
  if (!bitmap_device_ || !bitmap_device_->Attach(bitmap_.get(), 0, false, nullptr, false)) {
    bitmap_.reset();
    bitmap_device_.reset();
    return false;
  }
  return true;
}

CKL_RenderDevice* CPDF_ScaledRenderBuffer::GetDevice() const { return bitmap_device_.get(); }

void CPDF_ScaledRenderBuffer::OutputToDevice() {
  if (!bitmap_ || !device_) return;
  const KL_INT32 width = rect_.right - rect_.left;
  const KL_INT32 height = rect_.bottom - rect_.top;
  if (device_->GetRenderCaps() & KL_RENDER_GET_BITS) {
    if (matrix_.a == 1 && matrix_.d == 1) {
      device_->SetDIBits(bitmap_.get(), rect_.left, rect_.top);
    } else {
      device_->StretchDIBits(bitmap_.get(), rect_.left, rect_.top, width, height);
    }
    return;
  }
  CKL_Bitmap background;
  if (!background.Create(bitmap_->GetWidth(), bitmap_->GetHeight(), KL_DIB_Rgb32)) return;
  if (context_) context_->GetBackground(&background, object_, status_, &matrix_);
  background.CompositeBitmap(0, 0, bitmap_->GetWidth(), bitmap_->GetHeight(), bitmap_.get(), 0, 0);
  device_->StretchDIBits(&background, rect_.left, rect_.top, width, height);
}
