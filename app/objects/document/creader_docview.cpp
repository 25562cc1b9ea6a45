#include "app/objects/document/creader_docview.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "app/core/layout/creader_compactviewparams.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_actionhandler.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/creader_pageviewer.h"
#include "app/objects/document/ireader_annotcapture.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "app/objects/document/ireader_viewhost.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_dest.h"
#include "pdf/page/cpdf_page.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"

namespace docview {

// The command the view's window answers with its print dialog.
constexpr WPARAM kPrintCommand = 57607;
// Zooms above 6400 % are refused.
constexpr double kMaxZoom = 64.0;

IReader_AnnotCapture* Router() {
  CReader_App* app = Reader_GetApp();
  return app ? static_cast<IReader_AnnotCapture*>(app->GetAnnotEventRouter()) : nullptr;
}

bool Contains(const KL_RECT& rect, int32_t x, int32_t y) {
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

bool Intersects(const KL_RECT& a, const KL_RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

double CentreDistance(const KL_RECT& rect, double x, double y) {
  const double dx = (rect.left + rect.right) / 2.0 - x;
  const double dy = (rect.top + rect.bottom) / 2.0 - y;
  return dx * dx + dy * dy;
}

}  // namespace docview

CReader_DocView::~CReader_DocView() = default;

IReader_PageWindow* CReader_DocView::GetPageWindow() const {
  return host_ ? host_->GetPageWindow() : nullptr;
}

uint64_t CReader_DocView::NextPageSetSerial() {
  // One count for every view: a view made where another was freed does not
  // answer that view's serial.
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void CReader_DocView::AddPageView(CReader_PageView* page_view) {
  page_views_.push_back(page_view);
  page_set_serial_ = NextPageSetSerial();
}

int32_t CReader_DocView::RemovePageView(CReader_PageView* page_view) {
  const std::span<CReader_PageView* const> listed = Listed();
  auto it = std::find(listed.begin(), listed.end(), page_view);
  const int32_t index = static_cast<int32_t>(it - listed.begin());
  if (it == listed.end()) return index;
  if (index == 0) {
    ++removed_front_;
    if (removed_front_ == page_views_.size()) {
      page_views_.clear();
      removed_front_ = 0;
    }
  } else {
    page_views_.erase(page_views_.begin() + static_cast<std::ptrdiff_t>(removed_front_) + index);
  }
  page_set_serial_ = NextPageSetSerial();
  return index;
}

const std::vector<CReader_PageView*>& CReader_DocView::GetPageViews() const {
  if (removed_front_ != 0) {
    page_views_.erase(page_views_.begin(),
                      page_views_.begin() + static_cast<std::ptrdiff_t>(removed_front_));
    removed_front_ = 0;
  }
  return page_views_;
}

int32_t CReader_DocView::GetPageCount() {
  if (!document_) return 0;
  if (document_->GetXFAKind() == 1) return static_cast<int32_t>(Listed().size());
  return document_->GetPageCount();
}

void* CReader_DocView::GetOCContext() {
  IReader_PageWindow* window = GetPageWindow();
  return window ? window->GetOCContext() : nullptr;
}

int32_t CReader_DocView::RelayoutPages() {
  IReader_PageWindow* window = GetPageWindow();
  return window ? window->Relayout() : 0;
}

int32_t CReader_DocView::ScrollPointTo(int32_t window_x, int32_t window_y, int32_t content_x,
                                       int32_t content_y) {
  IReader_PageWindow* window = GetPageWindow();
  return window ? window->ScrollPointTo(window_x, window_y, content_x, content_y) : 0;
}

int32_t CReader_DocView::HasPageView(CReader_PageView* page_view) {
  if (!page_view) return 0;
  const int32_t count = GetPageCount();
  for (CReader_PageView* listed : Listed()) {
    if (listed != page_view) continue;
    const int32_t index = listed->GetPageIndex();
    return index >= 0 && index < count ? 1 : 0;
  }
  return 0;
}

CReader_PageView* CReader_DocView::GetPageViewByCorePage(CPDF_Page* core_page) {
  if (!core_page) return nullptr;
  // The first by page index: the list is in the order the window made them.
  CReader_PageView* found = nullptr;
  for (CReader_PageView* page_view : Listed()) {
    CReader_Page* page = page_view->GetPage();
    if (!page || page->GetPageDict() != core_page->GetPageDict()) continue;
    if (!found || page_view->GetPageIndex() < found->GetPageIndex()) found = page_view;
  }
  return found;
}

CReader_PageView* CReader_DocView::GetPageView(int32_t page_index) {
  if (!document_ || page_index < 0 || page_index >= GetPageCount()) return nullptr;
  if (document_->GetXFAKind() == 1) {
    for (CReader_PageView* page_view : Listed())
      if (page_view->GetPageIndex() == page_index) return page_view;
    return nullptr;
  }
  CReader_Page* page = document_->GetPage(page_index);
  if (!page) return nullptr;
  for (CReader_PageView* page_view : Listed())
    if (page_view->GetPage() == page) return page_view;
  return nullptr;
}

CReader_PageView* CReader_DocView::GetPageViewAtPoint(int32_t x, int32_t y) {
  CReader_PageView* found = nullptr;
  for (CReader_PageView* page_view : Listed()) {
    KL_RECT rect;
    page_view->GetPageRect(&rect);
    if (!docview::Contains(rect, x, y)) continue;
    if (!found || page_view->GetPageIndex() < found->GetPageIndex()) found = page_view;
  }
  return found;
}

void CReader_DocView::PlaceCaret(CReader_PageView* page_view) {
  HWND hwnd = page_view->GetWindowHandle();
  if (!hwnd) return;
  KL_RECT rect{};
  page_view->PageRectToDevice(caret_.rect, &rect);
  ::CreateCaret(hwnd, nullptr, rect.right - rect.left, rect.bottom - rect.top);
  ::SetCaretPos(rect.left, rect.top);
  ::ShowCaret(hwnd);
}

void CReader_DocView::ShowCaretAt(int32_t page_index, float left, float right, float bottom,
                                  float top) {
  caret_.page_index = page_index;
  caret_.rect = CKL_FloatRect(left, right, bottom, top);
  caret_.visible = 1;
  if (CReader_PageView* page_view = GetPageView(page_index)) PlaceCaret(page_view);
}

void CReader_DocView::SetCaret(CPDF_Page* core_page, int32_t visible, float left, float right,
                               float bottom, float top, intptr_t owner) {
  if (!core_page) return;
  CReader_PageView* page_view = GetPageViewByCorePage(core_page);
  if (!page_view || !page_view->GetWindowHandle()) return;
  caret_.page_index = page_view->GetPageIndex();
  caret_.rect = CKL_FloatRect(left, right, bottom, top);
  caret_.visible = visible;
  caret_.core_page = core_page;
  caret_.owner = owner;
  if (!visible) {
    caret_.core_page = nullptr;
    ::HideCaret(page_view->GetWindowHandle());
    ::DestroyCaret();
    return;
  }
  // The caret goes where the user types: the current view of the active
  // document, which is this view unless another window took the focus.
  CReader_App* app = Reader_GetApp();
  IReader_Document* active = app ? app->GetActiveDocument() : nullptr;
  CReader_DocView* current = active ? active->GetCurrentView() : this;
  if (!current) return;
  if (CReader_PageView* target = current->GetPageViewByCorePage(core_page)) PlaceCaret(target);
}

void CReader_DocView::HideCaret() {
  if (CReader_PageView* page_view = GetPageView(0)) {
    if (HWND hwnd = page_view->GetWindowHandle()) ::HideCaret(hwnd);
  }
  caret_.visible = 0;
}

int32_t CReader_DocView::GetRotation() {
  IReader_PageWindow* window = GetPageWindow();
  return window ? window->GetRotation() : 0;
}

CReader_PageView* CReader_DocView::GetCurrentPageView() {
  IReader_PageWindow* window = GetPageWindow();
  return window ? GetPageView(window->GetCurrentPage()) : nullptr;
}

int32_t CReader_DocView::GetVisiblePageViewCount() {
  int32_t count = 0;
  for (CReader_PageView* page_view : Listed())
    if (page_view->GetRegionData()) ++count;
  return count;
}

CReader_PageView* CReader_DocView::GetVisiblePageView(int32_t index) {
  if (index < 0) return nullptr;
  const std::vector<CReader_PageView*> shown = GetVisiblePageViews();
  return index < static_cast<int32_t>(shown.size()) ? shown[index] : nullptr;
}

std::vector<CReader_PageView*> CReader_DocView::GetVisiblePageViews() {
  std::vector<CReader_PageView*> shown;
  IReader_PageWindow* window = GetPageWindow();
  if (!window) return shown;
  for (CReader_PageView* page_view : Listed())
    if (page_view->GetRegionData()) shown.push_back(page_view);
  const bool reverse = window->IsReverseOrder() != 0;
  std::stable_sort(shown.begin(), shown.end(), [reverse](CReader_PageView* a, CReader_PageView* b) {
    return reverse ? a->GetPageIndex() > b->GetPageIndex() : a->GetPageIndex() < b->GetPageIndex();
  });
  return shown;
}

int32_t CReader_DocView::ZoomToRect(int32_t page_index, float left, float right, float bottom,
                                    float top) {
  IReader_PageWindow* window = GetPageWindow();
  CReader_PageView* page_view = GetPageView(page_index);
  if (!window || !page_view) return 0;
  KL_RECT rect{};
  page_view->PageRectToDevice(CKL_FloatRect(left, right, bottom, top), &rect);
  const double width = static_cast<double>(rect.right) - rect.left;
  const double height = static_cast<double>(rect.bottom) - rect.top;
  // An empty rectangle would give an infinite factor.
  if (width <= 0 || height <= 0) return 0;
  const KL_RECT client = window->GetClientRect();
  const double factor =
      std::min((client.right - client.left) / width, (client.bottom - client.top) / height);
  const double zoom = window->GetZoom() * factor;
  if (!(zoom > 0) || zoom > docview::kMaxZoom) return 0;
  window->SetZoom(kZoomCustom, static_cast<float>(zoom), -1, -1);
  CenterPagePoint(page_index, left + (right - left) / 2, top - (top - bottom) / 2);
  return 1;
}

int32_t CReader_DocView::ShowPagePosition(int32_t page_index, float x, float y) {
  IReader_PageWindow* window = GetPageWindow();
  if (!window) return 0;
  if (page_index < 0 || page_index >= GetPageCount()) page_index = 0;
  window->GoToPosition(page_index, x, y);
  return 1;
}

int32_t CReader_DocView::GoToPageWithZoom(int32_t page_index, int32_t zoom_kind, float zoom) {
  return GoToPageWithZoom(page_index, zoom_kind, &zoom, 1);
}

int32_t CReader_DocView::GoToPageWithZoom(int32_t page_index, int32_t zoom_kind,
                                          const float* params, int32_t count) {
  CReader_PageView* page_view = GetPageView(page_index);
  return page_view ? page_view->GoToDestination(zoom_kind, params, count) : 0;
}

int32_t CReader_DocView::ScrollAnnotIntoView(CReader_Annot* annot) {
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  CReader_PageView* page_view = page ? GetPageView(page->GetIndex()) : nullptr;
  IReader_AnnotCapture* router = docview::Router();
  if (!page_view || !router) return 0;
  const RECT box = router->GetViewBBox(page_view, annot);
  float x = 0;
  float y = 0;
  page_view->DeviceToPage(box.left, box.top, &x, &y);
  CenterPagePoint(page_view->GetPageIndex(), x, y);
  return 1;
}

int32_t CReader_DocView::ShowPageOf(CPDF_Page* core_page) {
  CReader_PageView* page_view = GetPageViewByCorePage(core_page);
  return page_view ? page_view->GoToPage() : 0;
}

int32_t CReader_DocView::GoToDest(const CPDF_Dest& dest) {
  if (!host_ || !document_ || !dest.GetObject()) return 0;
  const int index = dest.GetPageIndex(document_->GetPDFDocument());
  if (index < 0) return 0;
  host_->GoToPage(index, dest.GetObject()->AsArray());
  return 1;
}

int32_t CReader_DocView::DoAction(CPDF_Dictionary* action) {
  CReader_App* app = Reader_GetApp();
  IReader_ActionHandler* handler = app ? app->GetActionHandler() : nullptr;
  if (!handler || !action) return 0;
  return handler->DoBookmarkAction(nullptr, CPDF_Action(action), 3, document_, this);
}

POINT& CReader_DocView::ScrollBy(POINT& out, int32_t dx, int32_t dy) {
  IReader_PageWindow* window = GetPageWindow();
  out = window ? window->ScrollBy(dx, dy) : POINT{0, 0};
  return out;
}

void CReader_DocView::CenterPagePoint(int32_t page_index, float x, float y) {
  IReader_PageWindow* window = GetPageWindow();
  if (!window) return;
  if (host_->GoesToPageBeforeCentring()) host_->GoToPage(page_index, nullptr);
  window->CenterPagePoint(page_index, x, y);
}

int32_t CReader_DocView::NotifyAnnots(CReader_Annot* const* annots, int32_t count, intptr_t value) {
  for (int32_t i = 0; annots && i < count; ++i) {
    CReader_Annot* annot = annots[i];
    CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
    if (CReader_PageView* page_view = page ? GetPageView(page->GetIndex()) : nullptr)
      page_view->Reserved(reinterpret_cast<intptr_t>(annot), value);
  }
  return count;
}

CReader_PageView* CReader_DocView::FindPageViewByRect(const KL_RECT& rect, CReader_PageView* hint) {
  KL_RECT target = rect;
  target.Normalize();
  const bool point = target.left == target.right && target.top == target.bottom;
  auto matches = [&](CReader_PageView* page_view) {
    KL_RECT bounds;
    page_view->GetPageBounds(&bounds);
    return point ? docview::Contains(bounds, target.left, target.top)
                 : docview::Intersects(bounds, target);
  };
  if (hint && matches(hint)) return hint;
  std::vector<CReader_PageView*> by_index(Listed().begin(), Listed().end());
  std::stable_sort(by_index.begin(), by_index.end(), [](CReader_PageView* a, CReader_PageView* b) {
    return a->GetPageIndex() < b->GetPageIndex();
  });
  for (CReader_PageView* page_view : by_index)
    if (matches(page_view)) return page_view;
  const double x = (target.left + target.right) / 2.0;
  const double y = (target.top + target.bottom) / 2.0;
  CReader_PageView* nearest = nullptr;
  double best = std::numeric_limits<double>::infinity();
  for (CReader_PageView* page_view : by_index) {
    KL_RECT bounds;
    page_view->GetPageBounds(&bounds);
    const double distance = docview::CentreDistance(bounds, x, y);
    if (distance <= best) {
      best = distance;
      nearest = page_view;
    }
  }
  return nearest;
}

void CReader_DocView::ExecutePrint() {
  if (HWND hwnd = host_ ? host_->GetWindowHandle() : nullptr)
    ::SendMessageW(hwnd, WM_COMMAND, docview::kPrintCommand, 0);
}

void CReader_DocView::ShowPrintSetup() {
  if (document_) document_->ShowPrintSetup();
}

void CReader_DocView::SetLayoutPosition(int32_t kind) {
  IReader_PageWindow* window = GetPageWindow();
  if (window && kind >= 0 && kind <= 3) window->SetPosition(kind);
}

int32_t CReader_DocView::GetPageLayout() {
  IReader_PageWindow* window = GetPageWindow();
  return window ? window->GetPageLayout() : 0;
}

int32_t CReader_DocView::SetZoom(int32_t zoom_kind, float factor, int32_t x, int32_t y) {
  IReader_PageWindow* window = GetPageWindow();
  if (!window || !window->HasLayout()) return 0;
  return window->SetZoom(zoom_kind, factor, x, y);
}

int32_t CReader_DocView::GetZoomKind() {
  IReader_PageWindow* window = GetPageWindow();
  return window ? window->GetZoomMode() : 0;
}

double CReader_DocView::GetZoom() {
  IReader_PageWindow* window = GetPageWindow();
  return window ? window->GetZoom() : 0.0;
}

int32_t CReader_DocView::GoToPreviousPage() {
  IReader_PageWindow* window = GetPageWindow();
  return window ? window->PreviousPage() : 0;
}

int32_t CReader_DocView::GoToNextPage() {
  IReader_PageWindow* window = GetPageWindow();
  return window ? window->NextPage() : 0;
}

HWND CReader_DocView::GetPageWindowHandle() {
  IReader_PageWindow* window = GetPageWindow();
  return window ? window->GetWindowHandle() : nullptr;
}

IReader_PageViewer* CReader_DocView::CreatePageViewer(IReader_PageViewerOwner* owner) {
  return CReader_PageViewer::Create(this, owner);
}

int32_t CReader_DocView::OnXFAPageChange(void* /*xfa_page*/, int32_t /*kind*/) {
  // Page insertion and removal come from a dynamic XFA form's layout, which
  // no engine provides in this build; other documents answer 0 anyway.
  return 0;
}

void* CReader_DocView::OnXFAWidgetChange(void* widget, int32_t /*kind*/, intptr_t /*a*/,
                                         intptr_t /*b*/) {
  const int32_t xfa_kind = document_ ? document_->GetXFAKind() : 0;
  if (xfa_kind != 1) return reinterpret_cast<void*>(static_cast<intptr_t>(xfa_kind));
  if (!widget) return reinterpret_cast<void*>(intptr_t{1});
  // Naming a widget's page takes the XFA form's widget handler, which no
  // engine provides in this build.
  return nullptr;
}

void CReader_DocView::InvalidateXFARect(CPDF_Page* core_page, float left, float right, float bottom,
                                        float top, intptr_t /*ignored*/) {
  IReader_PageWindow* window = GetPageWindow();
  if (!window || !document_ || document_->GetXFAKind() != 1) return;
  CReader_PageView* page_view = GetPageViewByCorePage(core_page);
  if (!page_view) return;
  KL_RECT rect{};
  page_view->PageRectToDevice(CKL_FloatRect(left, right, bottom, top), &rect);
  window->InvalidateRect(rect, 0);
}

int32_t CReader_DocView::IsDisplayModeTwo() {
  IReader_PageWindow* window = GetPageWindow();
  return window ? window->IsDisplayModeTwo() : 0;
}
