#include "xfa/model/document/cxfa_formpageview.h"

#include "base/ckl_matrix.h"
#include "xfa/foundation/graphics/kl_orientationmatrix.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/layout/cxfa_layoutitem.h"

CXFA_FormPageView::~CXFA_FormPageView() {
  if (loaded_) UnloadPageView();
}

int32_t CXFA_FormPageView::GetPageIndex() { return view_ ? view_->GetPageViewIndex(this) : -1; }

void CXFA_FormPageView::GetPageSize(float& width, float& height) {
  width = height = 0;
  if (page_) page_->GetSize(width, height);
}

CKL_RectF CXFA_FormPageView::GetPageViewRect() {
  CKL_RectF rect;
  GetPageSize(rect.width, rect.height);
  return rect;
}

void CXFA_FormPageView::GetDisplayMatrix(CKL_Matrix& matrix, const KL_RECT& rect,
                                         int32_t rotation) {
  CKL_RectF page = GetPageViewRect();
  CKL_RectF device;
  device.left = static_cast<float>(rect.left);
  device.top = static_cast<float>(rect.top);
  device.width = static_cast<float>(rect.right - rect.left);
  device.height = static_cast<float>(rect.bottom - rect.top);
  KL_GetOrientationMatrix(matrix, page, device, rotation, 0);
}
