// Image objects: an image drawn over the unit square mapped by the matrix.
#ifndef PDF_PAGE_CPDF_IMAGEOBJECT_H_
#define PDF_PAGE_CPDF_IMAGEOBJECT_H_

#include "pdf/page/cpdf_pageobject.h"

class CPDF_Image;

class CPDF_ImageObject final : public CPDF_PageObject {
 public:
  CPDF_ImageObject() : CPDF_PageObject(kImage) {}
  ~CPDF_ImageObject() override;

  // The matrix followed by the given one, then UpdateBounds.
  void Transform(const CKL_Matrix& matrix) override;
  // The image and the matrix.
  void CopyTypeData(const CPDF_PageObject& src) override;
  // The unit square mapped through the matrix.
  void UpdateBounds();

  // Owned when inline or over a direct stream (CPDF_Image::IsOwnedByObject),
  // else borrowed from the document's image cache.
  CPDF_Image* image_ = nullptr;
  CKL_Matrix matrix_;
};

#endif  // PDF_PAGE_CPDF_IMAGEOBJECT_H_
