#include "pdf/page/cpdf_formobject.h"

#include "pdf/page/cpdf_formxobject.h"

CPDF_FormObject::CPDF_FormObject() : CPDF_PageObject(kForm) {}

CPDF_FormObject::~CPDF_FormObject() = default;

void CPDF_FormObject::Transform(const CKL_Matrix& matrix) {
  form_matrix_.Concat(matrix);
  UpdateBounds();
}

void CPDF_FormObject::CopyTypeData(const CPDF_PageObject& src) {
  const auto& form = static_cast<const CPDF_FormObject&>(src);
  form_ = form.form_ ? form.form_->Clone() : nullptr;
  form_matrix_ = form.form_matrix_;
}

void CPDF_FormObject::UpdateBounds() {
  if (!form_) return;
  CKL_FloatRect box = form_->CalcBoundingBox();
  box.Transform(form_matrix_);
  SetBox(box);
}
