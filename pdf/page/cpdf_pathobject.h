// Path objects: a path painted by fill, stroke or both.
#ifndef PDF_PAGE_CPDF_PATHOBJECT_H_
#define PDF_PAGE_CPDF_PATHOBJECT_H_

#include "pdf/page/cpdf_pageobject.h"

class CPDF_PathObject final : public CPDF_PageObject {
 public:
  CPDF_PathObject() : CPDF_PageObject(kPath) {}
  ~CPDF_PathObject() override;

  // The matrix followed by the given one, then UpdateBounds.
  void Transform(const CKL_Matrix& matrix) override;
  // Shares the path; copies fill type, stroke flag and matrix.
  void CopyTypeData(const CPDF_PageObject& src) override;
  // Shares the graph state, then UpdateBounds.
  void SetGraphState(const CPDF_GraphState& state);
  // Without a path nothing changes. Otherwise the path's box (stroked with
  // the line width and miter limit when the object strokes with a width),
  // mapped through the matrix; a stroked hairline (width 0) widens it by
  // 0.5 on every side.
  void UpdateBounds();

  CPDF_Path path_;
  // 0 no fill, else the fill rule code of the render device.
  KL_INT32 fill_type_ = 0;
  bool stroke_ = false;
  CKL_Matrix matrix_;
};

#endif  // PDF_PAGE_CPDF_PATHOBJECT_H_
