#include "markup/comments/popup/creader_popupwndlist.h"

#include <new>

#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_pageview.h"
#include "markup/comments/popup/creader_popupwnd.h"
#include "markup/comments/popup/creader_popupwndcontroller.h"
#include "platform/win/win.h"

CReader_PopupWndList::CReader_PopupWndList(IReader_App* app) : app_(app) {
  if (!app_) return;
  app_->RegisterAppEventHandler(this);
  app_->RegisterDocEventHandler(this);
}

CReader_PopupWndList::~CReader_PopupWndList() {
  if (app_) {
    app_->UnregisterAppEventHandler(this);
    app_->UnregisterDocEventHandler(this);
  }
  // Last first: a window's destruction may reach its notify object, which
  // must not find a half-emptied list.
  while (!controllers_.empty()) controllers_.pop_back();
}

CReader_PopupWndController* CReader_PopupWndList::CreateController(CReader_PageView* page_view,
                                                                   CPWL_FontResolver* font_resolver,
                                                                   CPWL_NoteNotify* notify) {
  std::unique_ptr<CReader_PopupWndControllerImp> controller(
      new (std::nothrow) CReader_PopupWndControllerImp(page_view, font_resolver, notify));
  if (!controller) return nullptr;
  controllers_.push_back(std::move(controller));
  return controllers_.back().get();
}

void CReader_PopupWndList::DestroyController(CReader_PopupWndController* controller) {
  if (!controller) return;
  for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
    if (it->get() != controller) continue;
    // Out of the list before the window goes, so nothing the destruction
    // calls finds it.
    std::unique_ptr<CReader_PopupWndControllerImp> gone = std::move(*it);
    controllers_.erase(it);
    return;
  }
}

CReader_PopupWndControllerImp* CReader_PopupWndList::GetController(int32_t index) const {
  if (index < 0 || index >= CountControllers()) return nullptr;
  return controllers_[static_cast<size_t>(index)].get();
}

void CReader_PopupWndList::RefreshOpacity(CReader_PageView* page_view) {
  for (const auto& controller : controllers_) {
    CReader_PopupWnd* window = controller->GetWindowObject();
    if (!window || !window->m_hWnd || !::IsWindowVisible(window->m_hWnd)) continue;
    if (page_view && controller->GetPageView() != page_view) continue;
    window->RefreshOpacity();
    ::InvalidateRect(window->m_hWnd, nullptr, FALSE);
  }
}

void CReader_PopupWndList::DestroyForView(CReader_DocView* view) {
  for (size_t i = controllers_.size(); i-- > 0;) {
    CReader_PageView* page_view = controllers_[i]->GetPageView();
    if (!page_view || page_view->GetDocView() != view) continue;
    std::unique_ptr<CReader_PopupWndControllerImp> gone = std::move(controllers_[i]);
    controllers_.erase(controllers_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void CReader_PopupWndList::OnActivateApp(int32_t active) {
  if (active) return;
  for (const auto& controller : controllers_) {
    CReader_PopupWnd* window = controller->GetWindowObject();
    if (window && window->IsDragging()) window->FinishDrag();
  }
}

void CReader_PopupWndList::OnAfterPagePaint(CReader_DocView* view, HDC) {
  for (const auto& controller : controllers_) {
    CReader_PopupWnd* window = controller->GetWindowObject();
    CReader_PageView* page_view = controller->GetPageView();
    if (!window || !window->m_hWnd || !::IsWindowVisible(window->m_hWnd)) continue;
    if (!page_view || page_view->GetDocView() != view || !page_view->GetPage()) continue;
    window->Replace();
  }
}

void CReader_PopupWndList::OnDocumentWillSave(IReader_Document* document) {
  for (const auto& controller : controllers_) {
    CReader_PopupWnd* window = controller->GetWindowObject();
    CReader_PageView* page_view = controller->GetPageView();
    CReader_DocView* view = page_view ? page_view->GetDocView() : nullptr;
    if (!window || !window->IsFocused() || !view) continue;
    if (static_cast<IReader_Document*>(view->GetDocument()) != document) continue;
    controller->EndEdit();
  }
}
