#include "markup/comments/popup/creader_popuppagelistener.h"

#include <vector>

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "base/ckl_basicarray.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/comments/hook/creader_commenthook.h"

void CReader_PopupPageListener::OnPagesWillDelete(IReader_Document* doc, int32_t index,
                                                  int32_t count) {
  DestroyWindows(doc, index, count);
}

void CReader_PopupPageListener::OnPagesWillReplace(IReader_Document* doc, int32_t index,
                                                   IReader_Document*, const CKL_DWordArray* pages) {
  DestroyWindows(doc, index, pages ? pages->GetSize() : 0);
}

void CReader_PopupPageListener::OnPageWillChange(IReader_Document* doc, int32_t page, int32_t) {
  DestroyWindows(doc, page, 1);
}

void CReader_PopupPageListener::OnPagesWillExchange(IReader_Document* doc, int32_t a, int32_t b) {
  DestroyWindows(doc, a, 1);
  if (b != a) DestroyWindows(doc, b, 1);
}

void CReader_PopupPageListener::DestroyWindows(IReader_Document* doc, int32_t first,
                                               int32_t count) {
  auto* document = dynamic_cast<CReader_Document*>(doc);
  if (!document || count <= 0) return;
  for (int32_t v = document->GetViewCount(); v-- > 0;) {
    CReader_DocView* view = document->GetView(v);
    if (!view) continue;
    for (int32_t index = first; index < first + count; ++index) {
      CReader_Page* page = document->GetPage(index);
      if (!page) continue;
      CReader_PageView* page_view = nullptr;
      for (int32_t i = 0; i < page->CountPageViews(); ++i) {
        CReader_PageView* candidate = page->GetPageView(i);
        if (candidate && candidate->GetDocView() == view) page_view = candidate;
      }
      if (!page_view) continue;
      const std::vector<CReader_Annot*> annots = page->GetAnnotObjects();
      for (size_t i = annots.size(); i-- > 0;) {
        if (!Reader_IsCommentAnnot(annots[i])) continue;
        auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annots[i]);
        CReader_MarkupPopup* popup = markup ? markup->GetPopup(false) : nullptr;
        if (popup) popup->DestroyWnd(page_view);
      }
    }
  }
}
