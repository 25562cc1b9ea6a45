#include "annot/annots/reader_annotedit.h"

#include "annot/annots/creader_baseannot.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/page/cpdf_page.h"

namespace annotedit {

bool IsLocked(CReader_Annot* annot) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  return core && (core->GetFlags() & kLockedFlag);
}

std::vector<CReader_Annot*> SelectionOf(IReader_Document* document) {
  std::vector<CReader_Annot*> selected;
  const int32_t count = document ? document->GetSelectedAnnotCount() : 0;
  for (int32_t i = 0; i < count; ++i) {
    if (CReader_Annot* annot = document->GetSelectedAnnot(i)) selected.push_back(annot);
  }
  return selected;
}

void TakeCapture(IReader_App* app, IReader_Document* document, CReader_Annot* annot) {
  document->SetCapture(CKL_ByteString("BaseAnnotCapture"), annot);
  if (CReader_UndoManager* undo = Reader_GetUndoManager(app)) undo->SetEnabled(0);
}

IReader_Document* DocumentOf(CReader_Annot* annot) {
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  return page ? page->GetDocument() : nullptr;
}

CKL_FloatRect RectOf(CReader_Annot* annot) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  if (!core) return CKL_FloatRect();
  CKL_FloatRect rect = core->GetRect();
  rect.Normalize();
  return rect;
}

CKL_FloatRect PageBox(CReader_Page* page) {
  CPDF_Page* core = page ? page->GetCorePage() : nullptr;
  if (!core) return CKL_FloatRect();
  CKL_FloatRect box = core->GetPageBox();
  box.Normalize();
  return box;
}

CReader_PageView* CurrentPageViewOf(CReader_Annot* annot) {
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  IReader_Document* document = page ? page->GetDocument() : nullptr;
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  if (!view) return nullptr;
  if (CReader_PageView* page_view = page->GetPageViewOfDocView(view)) return page_view;
  // A page view the window made but has not registered with the page yet.
  for (CReader_PageView* page_view : view->GetPageViews())
    if (page_view && page_view->GetPage() == page) return page_view;
  return nullptr;
}

int32_t Rotation(CReader_PageView* page_view) {
  if (!page_view) return 0;
  CReader_Page* page = page_view->GetPage();
  CPDF_Page* core = page ? page->GetCorePage() : nullptr;
  IReader_PageWindow* window = page_view->GetPageWindow();
  int32_t quarters = (core ? core->GetRotation() : 0) + (window ? window->GetRotation() : 0);
  quarters %= 4;
  if (quarters < 0) quarters += 4;
  return quarters * 90;
}

float MinWidth(CReader_Annot* annot) {
  auto* base = dynamic_cast<CReader_BaseAnnot*>(annot);
  return base ? base->GetSizeBoundX() : 1.0f;
}

float MinHeight(CReader_Annot* annot) {
  auto* base = dynamic_cast<CReader_BaseAnnot*>(annot);
  return base ? base->GetSizeBoundY() : 1.0f;
}

CKL_FloatRect KeepInside(CKL_FloatRect r, const CKL_FloatRect& box) {
  const float width = Width(r);
  const float height = Height(r);
  if (r.left < box.left) {
    r.left = box.left;
    r.right = box.left + width;
  } else if (r.right > box.right) {
    r.right = box.right;
    r.left = box.right - width;
  }
  if (r.top > box.top) {
    r.top = box.top;
    r.bottom = box.top - height;
  } else if (r.bottom < box.bottom) {
    r.bottom = box.bottom;
    r.top = box.bottom + height;
  }
  return r;
}

CKL_FloatRect Moved(const CKL_FloatRect& r, float dx, float dy) {
  return CKL_FloatRect(r.left + dx, r.right + dx, r.bottom + dy, r.top + dy);
}

UndoGroup::UndoGroup(IReader_App* app, IReader_Document* document, const CKL_WideString& caption,
                     bool open) {
  if (!open || !document) return;
  manager_ = Reader_GetUndoManager(app);
  if (!manager_) return;
  document_ = document;
  // Kept as a group even with one item: its caption names the command.
  manager_->BeginGroup(document, caption, 1);
}

UndoGroup::~UndoGroup() {
  if (manager_) manager_->EndGroup(document_);
}

}  // namespace annotedit
