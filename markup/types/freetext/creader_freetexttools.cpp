#include "markup/types/freetext/creader_freetexttools.h"

#include <algorithm>
#include <new>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "markup/base/comments/ireader_commentshost.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/types/freetext/creader_freetextannot.h"
#include "markup/types/freetext/creader_freetexthandler.h"
#include "markup/types/freetext/creader_freetextmodule.h"
#include "markup/types/freetext/creader_freetextundo.h"
#include "markup/types/freetext/reader_freetextcreate.h"
#include "platform/gdi/gdi_image.h"
#include "platform/win/win_input.h"

namespace freetext_tools {

constexpr char kAnnotationHandlers[] = "Annotation";

CReader_Document* DocumentOf(CReader_PageView* page_view) {
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  return page ? page->GetDocument() : nullptr;
}

KL_RECT Spanned(const POINT& a, const POINT& b) {
  return KL_RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

KL_RECT Clipped(KL_RECT rect, CReader_PageView* page_view) {
  KL_RECT page{};
  page_view->GetPageRect(&page);
  page.Normalize();
  rect.left = std::clamp(rect.left, page.left, page.right);
  rect.right = std::clamp(rect.right, page.left, page.right);
  rect.top = std::clamp(rect.top, page.top, page.bottom);
  rect.bottom = std::clamp(rect.bottom, page.top, page.bottom);
  return rect;
}

void InvalidateGrown(CReader_PageView* page_view, KL_RECT rect) {
  IReader_PageWindow* window = page_view ? page_view->GetPageWindow() : nullptr;
  if (!window) return;
  rect.left -= 1;
  rect.top -= 1;
  rect.right += 1;
  rect.bottom += 1;
  window->InvalidateRect(rect, 0);
}

}  // namespace freetext_tools

using namespace freetext_tools;

// -- Shared -----------------------------------------------------------------

CReader_FreeTextTool::CReader_FreeTextTool(CReader_App* app, CReader_FreeTextModule* module,
                                           CReader_FreeTextAnnotHandler* handler)
    : app_(app), module_(module), handler_(handler) {}

CReader_FreeTextTool::~CReader_FreeTextTool() {
  if (cursor_) DestroyCursor(cursor_);
}

int32_t CReader_FreeTextTool::IsEnabled() { return Reader_IsFreeTextToolEnabled(app_) ? 1 : 0; }

CReader_SelectionHandler* CReader_FreeTextTool::GetSelectionHandler() {
  return app_ ? app_->FindSelectionHandler(kAnnotationHandlers) : nullptr;
}

CReader_InputHandler* CReader_FreeTextTool::GetInputHandler() {
  return app_ ? app_->FindInputHandler(kAnnotationHandlers) : nullptr;
}

bool CReader_FreeTextTool::InsidePage(CReader_PageView* page_view, const POINT& point) {
  if (!page_view) return false;
  KL_RECT page{};
  page_view->GetPageRect(&page);
  page.Normalize();
  return point.x >= page.left && point.x < page.right && point.y >= page.top &&
         point.y < page.bottom;
}

bool CReader_FreeTextTool::HasFreeTextAt(CReader_PageView* page_view, const POINT& point) {
  return page_view && page_view->GetAnnotAtPoint(point.x, point.y, "FreeText") != nullptr;
}

void CReader_FreeTextTool::EndSelection(CReader_PageView* page_view) {
  if (CReader_Document* document = DocumentOf(page_view)) document->ClearSelection(1);
}

void CReader_FreeTextTool::LoadCursor() {
  if (!cursor_ && module_) cursor_ = module_->LoadCursor(kFreeTextCursor);
}

void CReader_FreeTextTool::ShowCursor(HCURSOR cursor) {
  if (cursor && GetCursor() != cursor) SetCursor(cursor);
}

CReader_FreeTextAnnot* CReader_FreeTextTool::Create(CReader_PageView* page_view, const POINT& point,
                                                    int32_t intent, const KL_RECT& rect) {
  if (!module_) return nullptr;
  return Reader_CreateFreeTextAnnot(page_view, point, intent, *module_->GetFormat(), rect);
}

void CReader_FreeTextTool::RunCommonSteps(CReader_PageView* page_view, CReader_FreeTextAnnot* annot,
                                          int32_t first, int32_t last) {
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!document) return;
  for (int32_t step = first; step <= last; ++step) {
    switch (step) {
      case kFreeTextStepSelect:
        document->AddToSelection(annot);
        document->SetFocusAnnot(annot);
        break;
      case kFreeTextStepRepaint:
        page->InvalidateAnnot(nullptr, annot);
        break;
      case kFreeTextStepPanel:
        if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_))
          panel->AddAnnot(annot, 1, 1);
        break;
      case kFreeTextStepNotice:
        if (IReader_CommentsHost* host = Reader_GetCommentsHost(app_))
          host->RegisterNewAnnot(annot);
        break;
      case kFreeTextStepEdit:
        if (handler_) handler_->StartEditing(page_view, annot);
        break;
      case kFreeTextStepUndo:
        if (CReader_UndoManager* undo = Reader_GetUndoManager(app_)) {
          if (auto* item = new (std::nothrow)
                  CReader_FreeTextCreateUndo(page, annot->GetAnnotDict(), annot->GetPopupDict()))
            undo->AddItem(document, item, 0);
        }
        break;
      default:
        break;
    }
  }
}

// -- Typewriter -------------------------------------------------------------

void CReader_TypewriterTool::Activate(intptr_t /*arg*/) { LoadCursor(); }

int32_t CReader_TypewriterTool::OnMouseMove(CReader_PageView* /*page_view*/, uint32_t /*flags*/,
                                            const POINT* /*point*/) {
  ShowCursor(cursor_);
  return 1;
}

int32_t CReader_TypewriterTool::OnLButtonDown(CReader_PageView* page_view, uint32_t /*flags*/,
                                              const POINT* point) {
  if (!point || !InsidePage(page_view, *point)) return 0;
  // An existing free text annotation belongs to the framework.
  if (HasFreeTextAt(page_view, *point)) return 1;
  EndSelection(page_view);
  creating_ = true;
  CReader_FreeTextAnnot* annot = Create(page_view, *point, kFreeTextTypewriter, KL_RECT{});
  if (!annot) {
    creating_ = false;
    return 1;
  }
  RunCommonSteps(page_view, annot, kFreeTextStepSelect, kFreeTextStepEdit);
  creating_ = false;
  RunCommonSteps(page_view, annot, kFreeTextStepUndo, kFreeTextStepUndo);
  return 1;
}

// -- Text box ---------------------------------------------------------------

void CReader_TextboxTool::Activate(intptr_t /*arg*/) { LoadCursor(); }

void CReader_TextboxTool::Deactivate() {
  dragging_ = false;
  page_view_ = nullptr;
}

KL_RECT CReader_TextboxTool::DragRect(const POINT& p) const {
  return Clipped(Spanned(press_, p), page_view_);
}

int32_t CReader_TextboxTool::OnLButtonDown(CReader_PageView* page_view, uint32_t /*flags*/,
                                           const POINT* point) {
  if (!point || !InsidePage(page_view, *point) || dragging_ || HasFreeTextAt(page_view, *point))
    return 0;
  EndSelection(page_view);
  dragging_ = true;
  press_ = *point;
  last_ = *point;
  page_view_ = page_view;
  return 1;
}

int32_t CReader_TextboxTool::OnMouseMove(CReader_PageView* /*page_view*/, uint32_t /*flags*/,
                                         const POINT* point) {
  ShowCursor(cursor_);
  if (!point || !dragging_ || !page_view_ || (point->x == press_.x && point->y == press_.y))
    return 0;
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_);
  const KL_RECT next = DragRect(*point);
  if (manager) {
    manager->ClearDragOutline();
    manager->SetDragRect(page_view_, next);
  }
  KL_RECT both = DragRect(last_);
  both.Union(next);
  InvalidateGrown(page_view_, both);
  last_ = *point;
  return 1;
}

int32_t CReader_TextboxTool::OnLButtonUp(CReader_PageView* page_view, uint32_t /*flags*/,
                                         const POINT* point) {
  if (!point || !dragging_ || !page_view_ || !InsidePage(page_view, *point)) return 0;
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_))
    manager->ClearDragOutline();
  CReader_PageView* drag_view = page_view_;
  CReader_FreeTextAnnot* annot = Create(drag_view, press_, kFreeTextBox, DragRect(*point));
  if (annot) RunCommonSteps(drag_view, annot, kFreeTextStepSelect, kFreeTextStepEdit);
  dragging_ = false;
  page_view_ = nullptr;
  if (annot) RunCommonSteps(drag_view, annot, kFreeTextStepUndo, kFreeTextStepUndo);
  return 0;
}
