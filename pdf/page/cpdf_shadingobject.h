// Shading objects (the "sh" operator): a shading painted inside the clip.
#ifndef PDF_PAGE_CPDF_SHADINGOBJECT_H_
#define PDF_PAGE_CPDF_SHADINGOBJECT_H_

#include "pdf/page/cpdf_pageobject.h"

class CPDF_ShadingPattern;

class CPDF_ShadingObject final : public CPDF_PageObject {
 public:
  CPDF_ShadingObject() : CPDF_PageObject(kShading) {}
  ~CPDF_ShadingObject() override;

  // Maps the clip path (when there is one) and multiplies the matrix; the
  // box becomes the clip box, or without clip the old box mapped.
  void Transform(const CKL_Matrix& matrix) override;
  // Shares the shading; copies the matrix.
  void CopyTypeData(const CPDF_PageObject& src) override;
  // The clip box when there is a clip path; else unchanged.
  void UpdateBounds();

  // Borrowed from the document's pattern cache.
  CPDF_ShadingPattern* shading_ = nullptr;
  CKL_Matrix matrix_;
  // A value kept for plug-ins; the host neither sets nor reads it.
  KL_INT32 spare_ = 0;
};

#endif  // PDF_PAGE_CPDF_SHADINGOBJECT_H_
