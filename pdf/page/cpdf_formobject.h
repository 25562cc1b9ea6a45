// Form objects: a form XObject drawn with its matrix.
#ifndef PDF_PAGE_CPDF_FORMOBJECT_H_
#define PDF_PAGE_CPDF_FORMOBJECT_H_

#include <memory>

#include "pdf/page/cpdf_pageobject.h"

class CPDF_FormXObject;

class CPDF_FormObject final : public CPDF_PageObject {
 public:
  CPDF_FormObject();
  ~CPDF_FormObject() override;

  // The form matrix followed by the given one, then UpdateBounds.
  void Transform(const CKL_Matrix& matrix) override;
  // A clone of the source's form and its matrix.
  void CopyTypeData(const CPDF_PageObject& src) override;
  // The box of the form's objects mapped through the form matrix.
  void UpdateBounds();

  std::unique_ptr<CPDF_FormXObject> form_;
  CKL_Matrix form_matrix_;
};

#endif  // PDF_PAGE_CPDF_FORMOBJECT_H_
