#include "markup/drawing/undo/reader_drawingundosteps.h"

#include <vector>

#include "annot/annots/creader_annothandlermgr.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/drawing/annots/creader_inkannot.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/page/cpdf_page.h"

namespace drawing_undo {

namespace {

IReader_App* AppOf(CReader_Page* page) {
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  return document ? document->GetApp() : nullptr;
}

}  // namespace

CReader_MarkupAnnot* Find(CReader_Page* page, const CPDF_Dictionary* dict) {
  if (!page || !dict) return nullptr;
  return dynamic_cast<CReader_MarkupAnnot*>(page->FindAnnotByDict(dict));
}

CReader_MarkupAnnot* Insert(CReader_Page* page, CPDF_Dictionary* dict) {
  if (!page || !dict) return nullptr;
  if (CReader_MarkupAnnot* existing = Find(page, dict)) return existing;
  return dynamic_cast<CReader_MarkupAnnot*>(page->AddAnnotFromDict(dict, -1));
}

void InsertPopup(CReader_Page* page, CPDF_Dictionary* popup_dict) {
  if (!page || !popup_dict || page->FindAnnotByDict(popup_dict)) return;
  page->AddAnnotFromDict(popup_dict, -1);
}

void Delete(CReader_Page* page, CReader_MarkupAnnot* annot) {
  if (!page || !annot) return;
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(AppOf(page)))
    panel->RemoveAnnot(annot, 1);
  // Straight off the page: the handler's own deletion records a step of
  // its own, which the history refuses while it replays this item, and
  // the deletion would then never happen.
  if (CReader_Document* document = page->GetDocument()) document->RemoveFromSelection(annot);
  if (annot->GetPopup(false)) annot->DestroyPopup();
  page->RemoveAnnot(annot);
}

void PanelUpdate(CReader_Page* page, CReader_MarkupAnnot* annot) {
  if (!annot) return;
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(AppOf(page)))
    panel->UpdateAnnot(annot, 1);
}

void PanelAdd(CReader_Page* page, CReader_MarkupAnnot* annot) {
  if (!annot) return;
  CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(AppOf(page));
  const int32_t shown = comments ? (comments->IsCommentShown(annot) ? 1 : 0) : 1;
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(AppOf(page)))
    panel->AddAnnot(annot, 1, shown ? 0 : 1);
}

void CommentsRefresh(CReader_Page* page) {
  if (CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(AppOf(page)))
    comments->RefreshPropertyBox();
}

void RestoreStrokes(CReader_InkAnnot* ink, const CPDF_Array* strokes) {
  if (!ink) return;
  ink->RemoveInkList();
  if (!strokes) return;
  for (KL_INT32 s = 0; s < strokes->GetCount(); ++s) {
    const CPDF_Object* value = strokes->GetValue(s);
    const CPDF_Array* array = value ? value->AsArray() : nullptr;
    if (!array) continue;
    Reader_InkStroke stroke;
    for (KL_INT32 i = 0; i + 1 < array->GetCount(); i += 2)
      stroke.Add(CKL_PointF{array->GetNumber(i), array->GetNumber(i + 1)});
    ink->AddStroke(stroke);
  }
}

void PopupRefresh(CReader_MarkupAnnot* annot, bool refill) {
  CReader_MarkupPopup* popup = annot ? annot->GetPopup(true) : nullptr;
  if (!popup) return;
  if (refill) popup->UpdateWnd(nullptr);
  popup->SetWndAnchor(annot->GetAnchorPoint(), nullptr);
}

CKL_FloatRect RectGrown(CReader_MarkupAnnot* annot) {
  CKL_FloatRect rect = annot ? annot->GetRect() : CKL_FloatRect();
  rect.Normalize();
  return CKL_FloatRect(rect.left - 5, rect.right + 5, rect.bottom - 5, rect.top + 5);
}

CKL_FloatRect PageBoxGrown(CReader_Page* page) {
  CPDF_Page* core = page ? page->GetCorePage() : nullptr;
  if (!core) return CKL_FloatRect();
  const CKL_FloatRect& box = core->GetPageBox();
  return CKL_FloatRect(box.left - 24, box.right + 24, box.bottom - 24, box.top + 24);
}

void Repaint(CReader_Page* page, const CKL_FloatRect& rect) {
  if (!page) return;
  page->InvalidateRects(nullptr, std::vector<CKL_FloatRect>{rect});
  if (CReader_Document* document = page->GetDocument()) document->SetChangeMark();
}

CPDF_Array* CopyArray(const CPDF_Array* array) {
  if (!array) return nullptr;
  CPDF_Object* copy = array->Clone(true);
  CPDF_Array* result = copy ? copy->AsArray() : nullptr;
  if (copy && !result) copy->Release();
  return result;
}

void ReleaseArray(CPDF_Array*& array) {
  if (array) array->Release();
  array = nullptr;
}

}  // namespace drawing_undo
