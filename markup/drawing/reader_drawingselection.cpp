#include "markup/drawing/reader_drawingselection.h"

#include <algorithm>

#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "pdf/interactive/cpdf_annotation.h"

int Reader_SelectAnnotsInRect(CReader_PageView* page_view, const CKL_ByteString& subtype,
                              const KL_RECT& rect) {
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!document) return 0;
  KL_RECT marquee = rect;
  marquee.Normalize();
  int added = 0;
  for (int32_t i = 0; i < page->CountAnnots(); ++i) {
    CReader_Annot* annot = page->GetAnnot(i);
    CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
    if (!core || annot->GetSubtype() != subtype) continue;
    KL_RECT box;
    page_view->PageRectToDevice(core->GetRect(), &box);
    box.Normalize();
    if (std::max(box.left, marquee.left) >= std::min(box.right, marquee.right) ||
        std::max(box.top, marquee.top) >= std::min(box.bottom, marquee.bottom)) {
      continue;
    }
    document->AddToSelection(annot);
    if (added++ == 0) document->SetFocusAnnot(annot);
  }
  return added;
}
