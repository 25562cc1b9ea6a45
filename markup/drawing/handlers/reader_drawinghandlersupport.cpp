#include "markup/drawing/handlers/reader_drawinghandlersupport.h"

#include <cfloat>
#include <cmath>

#include "annot/undo/creader_undomanager.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/drawing/reader_drawingstrings.h"
#include "markup/drawing/tools/reader_inksupport.h"
#include "markup/drawing/undo/creader_drawingundoitems.h"

namespace drawing_handler_support {

POINT Centre(const KL_RECT& rect) {
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void PageOffset(CReader_PageView* page_view, int32_t dx, int32_t dy, float* px, float* py) {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  page_view->DeviceToPage(0, 0, &x0, &y0);
  page_view->DeviceToPage(dx, dy, &x1, &y1);
  *px = x1 - x0;
  *py = y1 - y0;
}

CReader_PageView* PageViewOf(CReader_Annot* annot) {
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  return document ? document->GetPageView(page->GetIndex()) : nullptr;
}

bool CentreOffsetTo(CReader_MarkupAnnot* annot, const CKL_FloatRect& rect, float* dx, float* dy) {
  CReader_PageView* page_view = PageViewOf(annot);
  if (!page_view) return false;
  KL_RECT from{0, 0, 0, 0}, to{0, 0, 0, 0};
  CKL_FloatRect current = annot->GetRect();
  current.Normalize();
  page_view->PageRectToDevice(current, &from);
  CKL_FloatRect next = rect;
  next.Normalize();
  page_view->PageRectToDevice(next, &to);
  from.Normalize();
  to.Normalize();
  const POINT a = Centre(to), b = Centre(from);
  PageOffset(page_view, a.x - b.x, a.y - b.y, dx, dy);
  return true;
}

bool PageCentreOffset(const CKL_FloatRect& from, const CKL_FloatRect& to, float* dx, float* dy) {
  const double x = (static_cast<double>(to.left) + to.right) / 2 -
                   (static_cast<double>(from.left) + from.right) / 2;
  const double y = (static_cast<double>(to.bottom) + to.top) / 2 -
                   (static_cast<double>(from.bottom) + from.top) / 2;
  if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > FLT_MAX || std::fabs(y) > FLT_MAX)
    return false;
  *dx = static_cast<float>(x);
  *dy = static_cast<float>(y);
  return true;
}

CKL_WideString SubjectOr(CReader_MarkupAnnot* annot, IReader_App* app, uint32_t fallback) {
  CKL_WideString subject;
  if (!annot->GetSubject(subject) || subject.IsEmpty())
    subject = Reader_LoadPackString(app, fallback);
  return subject;
}

void AddUndo(IReader_App* app, CReader_Document* document, CReader_UndoItem* item) {
  if (CReader_UndoManager* undo = ink_support::UndoOf(app); undo && document)
    undo->AddItem(document, item, 0);
  else
    item->Release();
}

PopupBefore NotePopup(CReader_MarkupAnnot* annot) {
  PopupBefore before;
  if (CReader_MarkupPopup* popup = annot->GetPopup(false)) {
    before.rect = popup->GetRect();
    before.dict = popup->GetPopupDict();
  }
  return before;
}

void SetPopupMove(CReader_AnnotPageMoveUndoItem* item, CReader_MarkupAnnot* annot,
                  const PopupBefore& before) {
  item->popup_dict = before.dict;
  item->popup_rect_first = before.rect;
  if (CReader_MarkupPopup* popup = annot->GetPopup(false))
    item->popup_rect_second = popup->GetRect();
}

void FinishChange(IReader_App* app, CReader_Document* document) {
  if (document) document->SetChangeMark();
  if (CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(app))
    comments->RefreshPropertyBox();
}

}  // namespace drawing_handler_support
