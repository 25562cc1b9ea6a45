#include "media/richmedia/creader_richmediaedithandler.h"

#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "media/richmedia/creader_richmediaannot.h"

KL_RECT RichMedia_DeviceRect(CReader_PageView* page_view, CReader_RichMediaAnnot* annot) {
  KL_RECT rect{};
  if (!page_view || !annot) return rect;
  CKL_FloatRect page_rect = annot->GetRect();
  page_rect.Normalize();
  page_view->PageRectToDevice(page_rect, &rect);
  rect.Normalize();
  return rect;
}

KL_RECT CReader_RichMediaEditHandler::GetViewBBox(CReader_PageView* page_view,
                                                  CReader_RichMediaAnnot* annot) {
  if (!page_view || !annot) return KL_RECT{};
  KL_RECT rect = RichMedia_DeviceRect(page_view, annot);
  rect.left -= 6;
  rect.top -= 6;
  rect.right += 6;
  rect.bottom += 6;
  return rect;
}

void CReader_RichMediaEditHandler::OnSelectionChanged(CReader_RichMediaAnnot* annot) {
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  if (page) page->InvalidateAnnot(nullptr, annot);
}
