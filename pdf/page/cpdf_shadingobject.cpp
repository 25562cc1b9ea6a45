#include "pdf/page/cpdf_shadingobject.h"

CPDF_ShadingObject::~CPDF_ShadingObject() = default;

void CPDF_ShadingObject::Transform(const CKL_Matrix& matrix) {
  if (!clip_path_.IsNull()) clip_path_.Transform(matrix);
  matrix_.Concat(matrix);
  if (!clip_path_.IsNull()) {
    SetBox(clip_path_.GetClipBox());
  } else {
    CKL_FloatRect box = GetBBox();
    box.Transform(matrix);
    SetBox(box);
  }
}

void CPDF_ShadingObject::CopyTypeData(const CPDF_PageObject& src) {
  const auto& shading = static_cast<const CPDF_ShadingObject&>(src);
  shading_ = shading.shading_;
  matrix_ = shading.matrix_;
}

void CPDF_ShadingObject::UpdateBounds() {
  if (!clip_path_.IsNull()) SetBox(clip_path_.GetClipBox());
}
