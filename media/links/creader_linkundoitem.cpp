#include "media/links/creader_linkundoitem.h"

#include <vector>

#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"

namespace link_undo {

// Page units added around a changed link when its area is repainted.
constexpr float kRepaintMargin = 5.0f;

CKL_FloatRect RectOf(CReader_Annot* annot) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  CKL_FloatRect rect = core ? core->GetRect() : CKL_FloatRect();
  rect.Normalize();
  return rect;
}

}  // namespace link_undo

void CReader_LinkUndoItem::Flip(bool add) {
  if (!page_ || !dict_) return;
  CKL_FloatRect rect;
  if (add) {
    if (page_->FindAnnotByDict(dict_)) return;
    rect = link_undo::RectOf(page_->AddAnnotFromDict(dict_, -1));
  } else {
    CReader_Annot* annot = page_->FindAnnotByDict(dict_);
    if (!annot) return;
    rect = link_undo::RectOf(annot);
    page_->RemoveAnnot(annot);
  }
  const float m = link_undo::kRepaintMargin;
  page_->InvalidateRects(
      nullptr, {CKL_FloatRect(rect.left - m, rect.right + m, rect.bottom - m, rect.top + m)});
  if (CReader_Document* document = page_->GetDocument()) document->SetChangeMark();
}
