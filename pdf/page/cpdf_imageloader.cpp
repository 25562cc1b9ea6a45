#include "pdf/page/cpdf_imageloader.h"

#include "pdf/page/cpdf_dibsource.h"
#include "pdf/page/cpdf_image.h"
#include "pdf/page/cpdf_imageobject.h"
#include "pdf/page/render/cpdf_pagerendercache.h"

CPDF_ImageLoader::CPDF_ImageLoader() = default;
CPDF_ImageLoader::~CPDF_ImageLoader() = default;

bool CPDF_ImageLoader::Load(const CPDF_ImageObject* object, CPDF_PageRenderCache* cache,
                            bool std_cs, KL_INT32 group_family, bool load_mask,
                            KL_INT32 drawn_width, KL_INT32 drawn_height, bool scaled_copies) {
  Release();
  const CPDF_Image* image = object ? object->image_ : nullptr;
  if (!image || !image->GetStream()) return false;
  if (cache && !image->IsOwnedByObject()) {
    cache->GetCachedBitmap(image->GetStream(), &bitmap_, &mask_, &matte_, std_cs, group_family,
                           load_mask, drawn_width, drawn_height, scaled_copies);
    cached_ = true;
    return bitmap_ != nullptr;
  }
  std::unique_ptr<CPDF_DIBSource> mask;
  owned_bitmap_ = image->CreateBitmapSource(&mask, &matte_, std_cs, group_family, load_mask);
  owned_mask_ = std::move(mask);
  if (owned_bitmap_ && drawn_width > 0 && drawn_height > 0)
    owned_bitmap_->SetDownSampleSize(drawn_width, drawn_height);
  bitmap_ = owned_bitmap_.get();
  mask_ = owned_mask_.get();
  return bitmap_ != nullptr;
}

std::unique_ptr<CKL_DIBSource> CPDF_ImageLoader::TakeBitmap() { return std::move(owned_bitmap_); }

void CPDF_ImageLoader::Release() {
  bitmap_ = nullptr;
  mask_ = nullptr;
  matte_ = 0xFFFFFFFF;
  cached_ = false;
  owned_bitmap_.reset();
  owned_mask_.reset();
}
