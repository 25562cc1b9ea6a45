// The document's views: the page windows kept in step with page edits, the
// current view's operations, repainting, page views and highlights of the
// pages, and the commands sent to the views' windows.
#include "app/objects/document/creader_document.h"

#include <algorithm>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "app/objects/document/ireader_viewhost.h"
#include "platform/win/win_message.h"

int32_t CReader_Document::IsValidPageView(CReader_PageView* page_view) {
  if (!page_view) return 0;
  for (CReader_Page* page : pages_) {
    if (page && page->HasPageView(page_view)) return 1;
  }
  return 0;
}

CReader_PageTextModel* CReader_Document::GetPageTextModel(int32_t index) {
  CReader_Page* page = GetPage(index);
  return page ? page->GetTextModel() : nullptr;
}

void CReader_Document::AddPageHighlights(int32_t index, const std::vector<CKL_FloatRect>& rects,
                                         int32_t draw) {
  if (CReader_Page* page = GetPage(index)) page->AddHighlightRects(rects, draw);
}

void CReader_Document::ClearAllPageHighlights() {
  for (int32_t i = 0; i < GetPageCount(); ++i) {
    if (CReader_Page* page = GetPage(i)) page->ClearHighlightRects();
  }
}

int32_t CReader_Document::GetPageHighlights(int32_t index, std::vector<CKL_FloatRect>* out) {
  CReader_Page* page = GetPage(index);
  if (!page) {
    if (out) out->clear();
    return 0;
  }
  return page->GetHighlightRects(out);
}

std::vector<IReader_PageWindow*> CReader_Document::PageWindows() {
  std::vector<IReader_PageWindow*> windows;
  for (CReader_DocView* view : views_) {
    IReader_ViewHost* host = view->GetViewHost();
    if (IReader_PageWindow* window = host ? host->GetPageWindow() : nullptr) {
      windows.push_back(window);
    }
  }
  return windows;
}

void CReader_Document::RepaintWindow(IReader_PageWindow* window) {
  if (window) window->InvalidateRect(window->GetClientRect(), 1);
}

void CReader_Document::ShowPageInCurrentView(int32_t index) {
  IReader_ViewHost* host = current_view_ ? current_view_->GetViewHost() : nullptr;
  if (host) host->GoToPage(std::clamp(index, 0, std::max(GetPageCount() - 1, 0)), nullptr);
}
namespace document_views_detail {

// Menu commands the document sends to its views' windows.
constexpr WPARAM kSaveCommand = 57603;
constexpr WPARAM kSaveAsCommand = 2264;
constexpr WPARAM kUpdateContainerCommand = 57610;

HWND ViewWindow(CReader_DocView* view) {
  IReader_ViewHost* host = view ? view->GetViewHost() : nullptr;
  return host ? host->GetWindowHandle() : nullptr;
}

}  // namespace document_views_detail

using namespace document_views_detail;

void CReader_Document::ExecuteSave() {
  if (HWND window = ViewWindow(GetView(0))) SendMessageW(window, WM_COMMAND, kSaveCommand, 0);
}

void CReader_Document::ExecuteSaveAs() {
  if (HWND window = ViewWindow(GetView(0))) SendMessageW(window, WM_COMMAND, kSaveAsCommand, 0);
}

int32_t CReader_Document::UpdateContainer(ContainerProc callback, void* user_data) {
  CReader_App* app = Reader_GetApp();
  if (!app || !app->IsEmbeddedItemOpen()) return 0;
  container_callback_ = callback;
  container_user_data_ = user_data;
  if (HWND window = ViewWindow(current_view_)) {
    SendMessageW(window, WM_COMMAND, kUpdateContainerCommand, 0);
  }
  return 1;
}

int32_t CReader_Document::DeliverContainerBytes(const uint8_t* bytes, uint32_t length) {
  if (!container_callback_) return 0;
  container_callback_(this, bytes, length, container_user_data_);
  return 1;
}

CReader_DocView* CReader_Document::GetView(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= views_.size()) return nullptr;
  return views_[index];
}

int32_t CReader_Document::HasView(CReader_DocView* view) {
  if (!view) return 0;
  return std::find(views_.begin(), views_.end(), view) != views_.end() ? 1 : 0;
}

void CReader_Document::AddView(CReader_DocView* view) {
  if (!view) return;
  views_.push_back(view);
  view->SetDocument(this);
}

void CReader_Document::RemoveView(CReader_DocView* view) {
  views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
  if (current_view_ == view) current_view_ = nullptr;
}

void CReader_Document::SetCurrentView(CReader_DocView* view) {
  IReader_ViewHost* old_host = current_view_ ? current_view_->GetViewHost() : nullptr;
  if (old_host && old_host->GetPageWindow() && current_view_ != view) ClearSelection(1);
  current_view_ = view;
  IReader_ViewHost* host = view ? view->GetViewHost() : nullptr;
  RepaintWindow(host ? host->GetPageWindow() : nullptr);
}

int32_t CReader_Document::RepaintViews(CReader_DocView* except) {
  for (CReader_DocView* view : views_) {
    if (view == except) continue;
    IReader_ViewHost* host = view->GetViewHost();
    RepaintWindow(host ? host->GetPageWindow() : nullptr);
  }
  return GetViewCount();
}

int32_t CReader_Document::RepaintAnnotsOfType(const char* subtype) {
  for (CReader_DocView* view : views_) {
    for (CReader_PageView* page_view : view->GetPageViews()) {
      CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
      if (!page) continue;
      for (CReader_Annot* annot : page->GetAnnotObjects()) {
        if (!subtype || annot->GetSubtype().EqualNoCase(subtype)) {
          page_view->InvalidateAnnotRect(annot);
        }
      }
    }
  }
  return GetViewCount();
}

int32_t CReader_Document::IsAnyViewBusy() {
  for (IReader_PageWindow* window : PageWindows()) {
    if (window->IsBusy()) return 1;
  }
  return 0;
}

// The current view.

CReader_PageView* CReader_Document::GetPageViewAtPoint(int32_t x, int32_t y) {
  return current_view_ ? current_view_->GetPageViewAtPoint(x, y) : nullptr;
}

CReader_PageView* CReader_Document::GetPageView(int32_t page_index) {
  return current_view_ ? current_view_->GetPageView(page_index) : nullptr;
}

int32_t CReader_Document::GetVisiblePageViewCount() {
  return current_view_ ? current_view_->GetVisiblePageViewCount() : 0;
}

CReader_PageView* CReader_Document::GetVisiblePageView(int32_t index) {
  return current_view_ ? current_view_->GetVisiblePageView(index) : nullptr;
}

int32_t CReader_Document::ZoomToRect(int32_t page_index, float left, float right, float bottom,
                                     float top) {
  return current_view_ ? current_view_->ZoomToRect(page_index, left, right, bottom, top) : 0;
}

int32_t CReader_Document::ShowPagePosition(int32_t page_index, float x, float y) {
  return current_view_ ? current_view_->ShowPagePosition(page_index, x, y) : 0;
}

int32_t CReader_Document::ScrollAnnotIntoView(CReader_Annot* annot) {
  return current_view_ ? current_view_->ScrollAnnotIntoView(annot) : 0;
}

int32_t CReader_Document::GoToPageWithZoom(int32_t page_index, int32_t zoom_kind, float zoom) {
  return current_view_ ? current_view_->GoToPageWithZoom(page_index, zoom_kind, zoom) : 0;
}

int32_t CReader_Document::ShowPageOf(CPDF_Page* core_page) {
  return current_view_ ? current_view_->ShowPageOf(core_page) : 0;
}

int32_t CReader_Document::GoToDest(const CPDF_Dest& dest) {
  return current_view_ ? current_view_->GoToDest(dest) : 0;
}

int32_t CReader_Document::DoAction(CPDF_Dictionary* action) {
  return current_view_ ? current_view_->DoAction(action) : 0;
}

void CReader_Document::ScrollViewBy(int32_t dx, int32_t dy) {
  POINT scrolled{};
  if (current_view_) current_view_->ScrollBy(scrolled, dx, dy);
}

int32_t CReader_Document::CenterPagePoint(int32_t page_index, float x, float y) {
  if (!current_view_) return 0;
  current_view_->CenterPagePoint(page_index, x, y);
  return 1;
}

int32_t CReader_Document::NotifyAnnots(CReader_Annot* const* annots, int32_t count,
                                       intptr_t value) {
  return current_view_ ? current_view_->NotifyAnnots(annots, count, value) : 0;
}

CReader_PageView* CReader_Document::GetCurrentPageView() {
  return current_view_ ? current_view_->GetCurrentPageView() : nullptr;
}

void CReader_Document::ExecutePrint() {
  if (current_view_) current_view_->ExecutePrint();
}

CReader_PageView* CReader_Document::FindPageViewByRect(const KL_RECT& rect,
                                                       CReader_PageView* hint) {
  return current_view_ ? current_view_->FindPageViewByRect(rect, hint) : nullptr;
}

int32_t CReader_Document::GetCurrentLocation(int32_t* page_index, CReader_ViewDest* destination) {
  CReader_PageView* page_view = current_view_ ? current_view_->GetVisiblePageView(0) : nullptr;
  if (!page_view) return 0;
  if (page_index) *page_index = page_view->GetPageIndex();
  if (destination) page_view->GetDestination(destination);
  return 1;
}
