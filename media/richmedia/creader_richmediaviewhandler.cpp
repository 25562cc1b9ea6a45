#include "media/richmedia/creader_richmediaviewhandler.h"

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_pageview.h"
#include "media/richmedia/creader_richmediaannot.h"
#include "media/richmedia/creader_richmediaedithandler.h"

KL_RECT CReader_RichMediaViewHandler::GetViewBBox(CReader_PageView* page_view,
                                                  CReader_RichMediaAnnot* annot) {
  return RichMedia_DeviceRect(page_view, annot);
}

void CReader_RichMediaViewHandler::OnDraw(CReader_RichMediaAnnot* annot, CKL_RenderDevice* device,
                                          const CKL_Matrix& matrix) {
  if (annot && device) annot->DrawAppearance(device, matrix, kAppearanceNormal, nullptr);
}

int32_t CReader_RichMediaViewHandler::OnMouseMove(CReader_PageView* page_view,
                                                  CReader_RichMediaAnnot* annot,
                                                  const POINT& point) {
  if (!page_view || !annot) return 0;
  const KL_RECT rect = RichMedia_DeviceRect(page_view, annot);
  const bool inside =
      point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
  return inside ? 1 : 0;
}

int32_t CReader_RichMediaViewHandler::OnLButtonDown() {
  return app_ && app_->GetActiveDocument() ? 1 : 0;
}

int32_t CReader_RichMediaViewHandler::OnRButtonDown(CReader_RichMediaAnnot* annot) {
  right_click_ = annot;
  return 1;
}

int32_t CReader_RichMediaViewHandler::OnRButtonUp() {
  right_click_ = nullptr;
  return 1;
}

void CReader_RichMediaViewHandler::Forget(CReader_RichMediaAnnot* annot) {
  if (right_click_ == annot) right_click_ = nullptr;
}
