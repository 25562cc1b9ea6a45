#include "pdf/page/cpdf_imageobject.h"

CPDF_ImageObject::~CPDF_ImageObject() = default;

void CPDF_ImageObject::Transform(const CKL_Matrix& matrix) {
  matrix_.Concat(matrix);
  UpdateBounds();
}

void CPDF_ImageObject::CopyTypeData(const CPDF_PageObject& src) {
  const auto& image = static_cast<const CPDF_ImageObject&>(src);
  image_ = image.image_;
  matrix_ = image.matrix_;
}

void CPDF_ImageObject::UpdateBounds() { SetBox(matrix_.GetUnitRect()); }
