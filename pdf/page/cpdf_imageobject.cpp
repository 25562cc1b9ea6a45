#include "pdf/page/cpdf_imageobject.h"

#include "pdf/page/cpdf_image.h"

CPDF_ImageObject::~CPDF_ImageObject() {
  if (image_ && image_->IsOwnedByObject()) delete image_;
}

void CPDF_ImageObject::Transform(const CKL_Matrix& matrix) {
  matrix_.Concat(matrix);
  UpdateBounds();
}

void CPDF_ImageObject::CopyTypeData(const CPDF_PageObject& src) {
  const auto& image = static_cast<const CPDF_ImageObject&>(src);
  if (image_ && image_ != image.image_ && image_->IsOwnedByObject()) delete image_;
  image_ = image.image_ ? image.image_->Clone() : nullptr;
  matrix_ = image.matrix_;
}

void CPDF_ImageObject::UpdateBounds() { SetBox(matrix_.GetUnitRect()); }
