#include "annot/modules/creader_annotinputforwarders.h"

#include "annot/annots/creader_annotcapture.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_document.h"
#include "platform/system/win_constants.h"

namespace annot_forwarders_detail {

CReader_Annot* AsAnnot(void* object) { return static_cast<CReader_Annot*>(object); }

using ButtonEvent = int32_t (CReader_AnnotCapture::*)(CReader_PageView*, CReader_Annot*, uint32_t,
                                                      const POINT&);

// Every button event both forwarders pass on as it came: to the router's
// handler of that event with the annotation; 0 without a router or point.
int32_t Forward(CReader_AnnotCapture* router, ButtonEvent event, CReader_PageView* page_view,
                void* object, uint32_t flags, const POINT* point) {
  return router && point ? (router->*event)(page_view, AsAnnot(object), flags, *point) : 0;
}

}  // namespace annot_forwarders_detail

using annot_forwarders_detail::AsAnnot;
using annot_forwarders_detail::Forward;

template <typename Handler>
int32_t CReader_AnnotButtonForwarder<Handler>::OnLButtonDown(CReader_PageView* page_view,
                                                             void* annot, uint32_t flags,
                                                             const POINT* point) {
  return Forward(router_, &CReader_AnnotCapture::OnLButtonDown, page_view, annot, flags, point);
}

template <typename Handler>
int32_t CReader_AnnotButtonForwarder<Handler>::OnLButtonUp(CReader_PageView* page_view, void* annot,
                                                           uint32_t flags, const POINT* point) {
  return Forward(router_, &CReader_AnnotCapture::OnLButtonUp, page_view, annot, flags, point);
}

template <typename Handler>
int32_t CReader_AnnotButtonForwarder<Handler>::OnLButtonDblClk(CReader_PageView* page_view,
                                                               void* annot, uint32_t flags,
                                                               const POINT* point) {
  return Forward(router_, &CReader_AnnotCapture::OnLButtonDblClk, page_view, annot, flags, point);
}

template <typename Handler>
int32_t CReader_AnnotButtonForwarder<Handler>::OnMouseMove(CReader_PageView* page_view, void* annot,
                                                           uint32_t flags, const POINT* point) {
  return Forward(router_, &CReader_AnnotCapture::OnMouseMove, page_view, annot, flags, point);
}

template <typename Handler>
int32_t CReader_AnnotButtonForwarder<Handler>::OnRButtonDown(CReader_PageView* page_view,
                                                             void* annot, uint32_t flags,
                                                             const POINT* point) {
  return Forward(router_, &CReader_AnnotCapture::OnRButtonDown, page_view, annot, flags, point);
}

template <typename Handler>
int32_t CReader_AnnotButtonForwarder<Handler>::OnRButtonUp(CReader_PageView* page_view, void* annot,
                                                           uint32_t flags, const POINT* point) {
  return Forward(router_, &CReader_AnnotCapture::OnRButtonUp, page_view, annot, flags, point);
}

template <typename Handler>
int32_t CReader_AnnotButtonForwarder<Handler>::OnRButtonDblClk(CReader_PageView* page_view,
                                                               void* annot, uint32_t flags,
                                                               const POINT* point) {
  return Forward(router_, &CReader_AnnotCapture::OnRButtonDblClk, page_view, annot, flags, point);
}

template class CReader_AnnotButtonForwarder<CReader_CaptureHandler>;
template class CReader_AnnotButtonForwarder<CReader_InputHandler>;

int32_t CReader_AnnotCaptureForwarder::OnMouseMove(CReader_PageView* page_view, void* data,
                                                   uint32_t flags, const POINT* point) {
  if (!router_ || !point) return 0;
  // A button released outside the window sent no button-up: the first
  // move without it ends that press.
  if (router_->IsLeftDown() && !(flags & MK_LBUTTON))
    router_->OnLButtonUp(page_view, AsAnnot(data), flags, *point);
  else if (router_->IsRightDown() && !(flags & MK_RBUTTON))
    router_->OnRButtonUp(page_view, AsAnnot(data), 0, *point);
  // The capture may have ended inside an earlier handler call; only a
  // capture still held brings the annotation.
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  void* captured = document ? document->GetCaptureData() : nullptr;
  if (!captured) return 0;
  return router_->OnMouseMove(page_view, AsAnnot(captured), flags, *point);
}

int32_t CReader_AnnotCaptureForwarder::OnRButtonDown(CReader_PageView* page_view, void* data,
                                                     uint32_t flags, const POINT* point) {
  if (!router_ || !point) return 0;
  router_->FinishPendingOperations();
  return router_->OnRButtonDown(page_view, AsAnnot(data), flags, *point);
}

void* CReader_AnnotInputForwarder::HitTest(CReader_PageView* page_view, int32_t x, int32_t y) {
  if (!page_view) return nullptr;
  // Annotations take no input while the view shows pages in its second
  // display mode.
  CReader_DocView* view = page_view->GetDocView();
  if (view && view->IsDisplayModeTwo()) return nullptr;
  return page_view->GetAnnotAtPoint(x, y, nullptr);
}

int32_t CReader_AnnotInputForwarder::OnMouseWheel(CReader_PageView* page_view, void* object,
                                                  uint32_t flags, int32_t delta,
                                                  const POINT* point) {
  return router_ && point ? router_->OnMouseWheel(page_view, AsAnnot(object), flags, delta, *point)
                          : 0;
}

void CReader_AnnotInputForwarder::OnMouseEnter(CReader_PageView* page_view, void* object) {
  if (router_) router_->OnMouseEnter(page_view, AsAnnot(object));
}

void CReader_AnnotInputForwarder::OnMouseLeave(CReader_PageView* page_view, void* object) {
  if (router_) router_->OnMouseExit(page_view, AsAnnot(object));
}
