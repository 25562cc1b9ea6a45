// The router's selection primitives: the document's annotation selection
// changed with the group rules of the group provider.
#include <vector>

#include "annot/annots/creader_annotcapture.h"
#include "annot/annots/creader_annotgroupprovider.h"
#include "annot/annots/creader_annothandler.h"
#include "annot/annots/reader_annotedit.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "pdf/interactive/cpdf_annotation.h"

namespace annotselect {

// The Locked annotation flag.

bool Meets(const KL_RECT& a, const KL_RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace annotselect

std::vector<CReader_Annot*> CReader_AnnotCapture::Selection(IReader_Document* document) {
  std::vector<CReader_Annot*> selected;
  if (!document) return selected;
  const int32_t count = document->GetSelectedAnnotCount();
  for (int32_t i = 0; i < count; ++i) {
    if (CReader_Annot* annot = document->GetSelectedAnnot(i)) selected.push_back(annot);
  }
  return selected;
}

void CReader_AnnotCapture::SelectAnnot(IReader_Document* document, CReader_Annot* annot) {
  if (!document || !annot) return;
  if (!IsGrouped(annot)) {
    document->AddToSelection(annot);
    return;
  }
  CReader_Annot* head = group_provider_->GetHead(annot);
  if (!head) return;
  document->AddToSelection(head);
  const int32_t count = group_provider_->GetMemberCount(head);
  for (int32_t i = 0; i < count; ++i) {
    if (CReader_Annot* member = group_provider_->GetMember(head, i))
      document->AddToSelection(member);
  }
}

void CReader_AnnotCapture::DeselectAnnot(IReader_Document* document, CReader_Annot* annot) {
  if (!document || !annot) return;
  if (!IsGrouped(annot)) {
    document->RemoveFromSelection(annot);
    return;
  }
  CReader_Annot* head = group_provider_->GetHead(annot);
  if (!head) return;
  const int32_t count = group_provider_->GetMemberCount(head);
  for (int32_t i = 0; i < count; ++i) {
    if (CReader_Annot* member = group_provider_->GetMember(head, i))
      document->RemoveFromSelection(member);
  }
  document->RemoveFromSelection(head);
}

void CReader_AnnotCapture::DeselectOthers(IReader_Document* document, CReader_Annot* keep) {
  if (!document) return;
  const bool grouped = IsGrouped(keep);
  CReader_Annot* head = grouped ? group_provider_->GetHead(keep) : nullptr;
  const std::vector<CReader_Annot*> selected = Selection(document);
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    CReader_Annot* annot = *it;
    if (annot == keep) continue;
    if (grouped && IsGrouped(annot) && group_provider_->GetHead(annot) == head) continue;
    document->RemoveFromSelection(annot);
  }
}

void CReader_AnnotCapture::DeselectOnOtherPages(IReader_Document* document, CReader_Page* page) {
  for (CReader_Annot* annot : Selection(document)) {
    if (annot->GetOwnerPage() != page) document->RemoveFromSelection(annot);
  }
}

void CReader_AnnotCapture::DeselectOnPage(IReader_Document* document, CReader_Page* page) {
  for (CReader_Annot* annot : Selection(document)) {
    if (annot->GetOwnerPage() == page) document->RemoveFromSelection(annot);
  }
}

void CReader_AnnotCapture::ExtendSelection(CReader_PageView* page_view) {
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  IReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!document || document->GetSelectedAnnotCount() < 2) return;
  CKL_FloatRect united;
  bool any = false;
  for (CReader_Annot* annot : Selection(document)) {
    CPDF_Annotation* core = annot->GetCoreAnnot();
    if (!core) continue;
    const CKL_FloatRect rect = core->GetRect();
    if (!any) {
      united = rect;
      any = true;
    } else {
      united.Union(rect);
    }
  }
  if (!any) return;
  KL_RECT area;
  page_view->PageRectToDevice(united, &area);
  area.Normalize();
  const std::vector<CReader_Annot*> annots = page->GetAnnotObjects();
  for (CReader_Annot* annot : annots) {
    if (annot->IsSelected() || !GetEventHandler(annot)) continue;
    if (annotselect::Meets(annotedit::ToKL(GetViewBBox(page_view, annot)), area))
      SelectAnnot(document, annot);
  }
}

void CReader_AnnotCapture::FocusAnnot(CReader_Annot* annot) {
  IReader_Document* document = annotedit::DocumentOf(annot);
  if (!document) return;
  CReader_Annot* target = annot;
  if (IsGrouped(annot)) {
    if (CReader_Annot* head = group_provider_->GetHead(annot)) target = head;
  }
  document->SetFocusAnnot(target);
}

void CReader_AnnotCapture::SelectAnnotsInRect(CReader_PageView* page_view, const KL_RECT& rect) {
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  IReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!document) return;
  KL_RECT area = rect;
  area.Normalize();
  bool first = true;
  const std::vector<CReader_Annot*> annots = page->GetAnnotObjects();
  for (CReader_Annot* annot : annots) {
    if (annot->IsSelected() || !GetEventHandler(annot)) continue;
    if (!annotselect::Meets(annotedit::ToKL(GetViewBBox(page_view, annot)), area)) continue;
    if (first) {
      FocusAnnot(annot);
      first = false;
    }
    SelectAnnot(document, annot);
  }
}

int32_t CReader_AnnotCapture::CanSelectAnnot(CReader_Annot* annot) {
  CReader_AnnotHandler* handler = GetEventHandler(annot);
  if (!handler || !handler->IsSelectable(annot->GetToolName())) return 0;
  return annotedit::IsLocked(annot) ? 0 : 1;
}

int32_t CReader_AnnotCapture::CanHandleSelection(IReader_Document* document) {
  for (CReader_Annot* annot : Selection(document)) {
    CReader_AnnotHandler* handler = GetHandler(annot);
    if (!handler || !handler->CanDelete(annot)) return 0;
  }
  return 1;
}
