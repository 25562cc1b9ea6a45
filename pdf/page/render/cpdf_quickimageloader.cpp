#include "pdf/page/render/cpdf_quickimageloader.h"

#include "base/ckl_rect.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/page/cpdf_imageloader.h"
#include "pdf/page/cpdf_imageobject.h"

CPDF_QuickImageLoader::CPDF_QuickImageLoader() = default;
CPDF_QuickImageLoader::~CPDF_QuickImageLoader() = default;

bool CPDF_QuickImageLoader::Start(CKL_RenderDevice* device, CPDF_PageRenderCache* cache,
                                  const CPDF_ImageObject* object, const CKL_Matrix& matrix,
                                  IKL_PauseCheck* /*pause*/) {
  bitmap_.reset();
  if (!device || !object) return false;
  CKL_Matrix image_matrix = object->matrix_;
  image_matrix.Concat(matrix);
  if (image_matrix.GetUnitArea() < 4) {
    if (CKL_Bitmap* target = device->GetBitmap())
      target->SetPixel(KL_Round(image_matrix.e), KL_Round(image_matrix.f), kTinyImageColor);
    return false;
  }
  CPDF_ImageLoader loader;
  if (!loader.Load(object, cache, false, 0, false)) return false;
  const KL_RECT clip = device->GetClipBox();
  bitmap_ = loader.GetBitmap()->TransformTo(&image_matrix, left_, top_, 1, &clip);
  if (bitmap_ && bitmap_->IsAlphaMask()) bitmap_.reset();
  return false;
}

bool CPDF_QuickImageLoader::DrawImage(CKL_RenderDevice* device, CPDF_PageRenderCache* cache,
                                      const CPDF_ImageObject* object, const CKL_Matrix& matrix) {
  CPDF_QuickImageLoader loader;
  loader.Start(device, cache, object, matrix, nullptr);
  return loader.GetBitmap() &&
         device->SetDIBits(loader.GetBitmap(), loader.GetLeft(), loader.GetTop());
}
