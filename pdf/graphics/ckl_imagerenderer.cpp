#include "pdf/graphics/ckl_imagerenderer.h"

#include <cmath>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_clipregion.h"
#include "pdf/graphics/ckl_imagetransformer.h"

CKL_ImageRenderer::CKL_ImageRenderer() = default;

CKL_ImageRenderer::~CKL_ImageRenderer() = default;

bool CKL_ImageRenderer::Start(CKL_Bitmap* device, const CKL_ClipRegion* clip_rgn,
                              const CKL_DIBSource* src, KL_INT32 bitmap_alpha, KL_UINT32 mask_color,
                              const CKL_Matrix& matrix, KL_INT32 flags, bool rgb_byte_order,
                              KL_INT32 alpha_flag, CKL_IccTransform* icc_transform) {
  if (!device || !src) return false;
  device_ = device;
  clip_rgn_ = clip_rgn;
  bitmap_alpha_ = bitmap_alpha;
  mask_color_ = mask_color;
  matrix_ = matrix;
  flags_ = flags;
  rgb_byte_order_ = rgb_byte_order;
  alpha_flag_ = alpha_flag;
  icc_transform_ = icc_transform;
  if (!std::isfinite(matrix_.a) || !std::isfinite(matrix_.b) || !std::isfinite(matrix_.c) ||
      !std::isfinite(matrix_.d) || !std::isfinite(matrix_.e) || !std::isfinite(matrix_.f)) {
    return false;
  }
  const KL_RECT image = matrix_.GetUnitRect().GetOuterRect();
  clip_box_ =
      clip_rgn ? clip_rgn->GetBox() : KL_RECT{0, 0, device->GetWidth(), device->GetHeight()};
  clip_box_.Intersect(image);
  if (clip_box_.right <= clip_box_.left || clip_box_.bottom <= clip_box_.top) return false;
  // Sizes in 64 bits: a saturated image rectangle may span more than 32.
  const KL_INT64 image_width = KL_INT64{image.right} - image.left;
  const KL_INT64 image_height = KL_INT64{image.bottom} - image.top;
  const double a = matrix_.a, b = matrix_.b, c = matrix_.c, d = matrix_.d;
  // The stretcher's sizes must be 32-bit values it can negate.
  const bool sizes_fit = image_width < 0x7fffffff && image_height < 0x7fffffff;
  // The clip box inside the image's rectangle (meaningful when the sizes
  // fit).
  const KL_RECT relative{static_cast<KL_INT32>(KL_INT64{clip_box_.left} - image.left),
                         static_cast<KL_INT32>(KL_INT64{clip_box_.top} - image.top),
                         static_cast<KL_INT32>(KL_INT64{clip_box_.right} - image.left),
                         static_cast<KL_INT32>(KL_INT64{clip_box_.bottom} - image.top)};
  if (sizes_fit && std::fabs(b) < 0.5 && a != 0 && std::fabs(c) < 0.5 && d != 0) {
    const KL_INT32 dest_width = static_cast<KL_INT32>(a < 0 ? -image_width : image_width);
    const KL_INT32 dest_height = static_cast<KL_INT32>(d > 0 ? -image_height : image_height);
    if (dest_width == 0 || dest_height == 0) return false;
    composer_.Compose(device_, clip_rgn_, bitmap_alpha_, mask_color_, clip_box_, false, false,
                      false, rgb_byte_order_, alpha_flag_, icc_transform_);
    status_ = 1;
    return stretcher_.Start(&composer_, src, dest_width, dest_height, relative, flags_);
  }
  if (sizes_fit && std::fabs(a) < std::fabs(b) / 20 && std::fabs(d) < std::fabs(c) / 20 &&
      std::fabs(a) < 0.5 && std::fabs(d) < 0.5) {
    const KL_RECT flipped = KL_GetFlippedRect(relative, static_cast<KL_INT32>(image_width),
                                              static_cast<KL_INT32>(image_height), c > 0, b < 0);
    composer_.Compose(device_, clip_rgn_, bitmap_alpha_, mask_color_, clip_box_, true, c > 0, b < 0,
                      rgb_byte_order_, alpha_flag_, icc_transform_);
    if (!stretcher_.Start(&composer_, src, static_cast<KL_INT32>(image_height),
                          static_cast<KL_INT32>(image_width), flipped, flags_)) {
      return false;
    }
    status_ = 1;
    return true;
  }
  status_ = 2;
  transformer_ = std::make_unique<CKL_ImageTransformer>();
  transformer_->Start(src, &matrix_, flags_, &clip_box_);
  return true;
}

bool CKL_ImageRenderer::Continue(IKL_PauseCheck* pause) {
  if (status_ == 1) return stretcher_.Continue(pause);
  if (status_ != 2 || !transformer_) return false;
  if (transformer_->Continue(pause)) return true;
  std::unique_ptr<CKL_Bitmap> result = transformer_->GetStorer().Detach();
  status_ = 0;
  if (!result || !result->GetBuffer()) return false;
  const KL_INT32 left = transformer_->GetResultLeft(), top = transformer_->GetResultTop();
  if (result->IsAlphaMask()) {
    KL_UINT32 color = mask_color_;
    KL_INT32 alpha_flag = alpha_flag_;
    if (bitmap_alpha_ < 255) {
      if (alpha_flag < 256) {
        const KL_UINT32 alpha = (color >> 24) * static_cast<KL_UINT32>(bitmap_alpha_) / 255;
        color = (color & 0xFFFFFF) | alpha << 24;
      } else {
        const KL_INT32 alpha = (alpha_flag & 0xFF) * bitmap_alpha_ / 255;
        alpha_flag = (alpha_flag & ~0xFF) | alpha;
      }
    }
    device_->CompositeMask(left, top, result->GetWidth(), result->GetHeight(), result.get(), color,
                           0, 0, 0, clip_rgn_, rgb_byte_order_, alpha_flag, icc_transform_);
    return false;
  }
  if (bitmap_alpha_ < 255) result->MultiplyAlpha(bitmap_alpha_);
  device_->CompositeBitmap(left, top, result->GetWidth(), result->GetHeight(), result.get(), 0, 0,
                           0, clip_rgn_, rgb_byte_order_, icc_transform_);
  return false;
}
