// The page's operations that go through its page views' windows.
#include <vector>

#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"

CReader_PageView* CReader_Page::GetPageViewOfDocView(CReader_DocView* doc_view) {
  return doc_view ? FindPageViewByWindow(doc_view->GetPageWindow()) : nullptr;
}

int32_t CReader_Page::InvalidateAnnot(CReader_PageView* except, CReader_Annot* annot) {
  for (CReader_PageView* page_view : page_views_) {
    if (page_view != except) page_view->InvalidateAnnotRect(annot);
  }
  return CountPageViews();
}

int32_t CReader_Page::InvalidateRects(CReader_PageView* except,
                                      const std::vector<CKL_FloatRect>& rects) {
  for (CReader_PageView* page_view : page_views_) {
    if (page_view != except) page_view->InvalidatePageRects(rects);
  }
  return CountPageViews();
}
