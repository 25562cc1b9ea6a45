#include "media/links/creader_quadlinktool.h"

#include <algorithm>
#include <cmath>

#include "annot/annots/creader_annothandlermgr.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "media/links/creader_linkannot.h"
#include "media/links/link_geometry.h"
#include "platform/win/win_input.h"

namespace quad_link_tool {

constexpr int32_t kCrossCursor = 2;
constexpr int32_t kRepaintMargin = 5;
// A polygon whose device box is no larger than this makes no link.
constexpr int32_t kMinSize = 6;
constexpr uint32_t kRed = 0x0000FF;  // 0x00BBGGRR
constexpr int32_t kPrintFlag = 4;
constexpr int32_t kBorderWidth = 2;
constexpr uint32_t kEscape = 27;
// 4 / pi: radians to eighths of a turn.
constexpr long double kEighthsPerRadian = 1.2732395093040454L;
constexpr long double kPi = 3.14159265358979323846L;

bool Same(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

bool Inside(const KL_RECT& r, const POINT& p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

KL_RECT PageRect(CReader_PageView* page_view) {
  KL_RECT rect{0, 0, 0, 0};
  if (page_view) page_view->GetPageRect(&rect);
  return rect;
}

void Invalidate(CReader_PageView* page_view, const KL_RECT* rect, bool erase) {
  IReader_PageWindow* window = page_view ? page_view->GetPageWindow() : nullptr;
  if (!window) return;
  if (rect)
    window->InvalidateRect(*rect, erase ? 1 : 0);
  else
    window->InvalidateRect(PageRect(page_view), erase ? 1 : 0);
}

// The segment's box grown by the repaint margin.
void InvalidateSegment(CReader_PageView* page_view, const POINT& a, const POINT& b) {
  KL_RECT rect{std::min(a.x, b.x) - kRepaintMargin, std::min(a.y, b.y) - kRepaintMargin,
               std::max(a.x, b.x) + kRepaintMargin, std::max(a.y, b.y) + kRepaintMargin};
  Invalidate(page_view, &rect, true);
}

CKL_PointF ToPage(CReader_PageView* page_view, const POINT& point) {
  CKL_PointF out{0, 0};
  page_view->DeviceToPage(point.x, point.y, &out.x, &out.y);
  return out;
}

POINT ToDevice(CReader_PageView* page_view, const CKL_PointF& point) {
  int32_t x = 0, y = 0;
  page_view->PageToDevice(point.x, point.y, &x, &y);
  return POINT{x, y};
}

CReader_DocView* DocViewOf(CReader_PageView* page_view) {
  return page_view ? page_view->GetDocView() : nullptr;
}

}  // namespace quad_link_tool

namespace qlt = quad_link_tool;

void CReader_QuadLinkTool::Activate(intptr_t /*arg*/) {
  Reader_ResetLinkToolDocuments(app_, false);
}

void CReader_QuadLinkTool::Deactivate() { Reader_ResetLinkToolDocuments(app_, true); }

int32_t CReader_QuadLinkTool::KeepOnDocumentSwitch() { return Reader_LinkToolAvailable(app_); }

CReader_SelectionHandler* CReader_QuadLinkTool::GetSelectionHandler() {
  return app_ ? app_->FindSelectionHandler("Annotation") : nullptr;
}

CReader_InputHandler* CReader_QuadLinkTool::GetInputHandler() {
  return app_ ? app_->FindInputHandler("Annotation") : nullptr;
}

void CReader_QuadLinkTool::Discard() {
  vertices_.clear();
  qlt::Invalidate(page_view_, nullptr, true);
  active_ = false;
  page_view_ = nullptr;
}

int32_t CReader_QuadLinkTool::OnKeyDown(uint32_t key, uint32_t /*flags*/) {
  if (active_ && key == qlt::kEscape) {
    ReleaseCapture();
    Discard();
  }
  return active_ ? 1 : 0;
}

int32_t CReader_QuadLinkTool::OnRButtonUp(CReader_PageView* /*page_view*/, uint32_t /*flags*/,
                                          const POINT* /*point*/) {
  ready_ = false;
  if (!active_ || !page_view_) return 0;
  Discard();
  return 1;
}

void CReader_QuadLinkTool::Abandon() {
  if (!active_) return;
  active_ = false;
  ready_ = false;
  page_view_ = nullptr;
  vertices_.clear();
}

POINT CReader_QuadLinkTool::Snapped(const POINT& point) const {
  const long double dx = point.x - last_.x, dy = point.y - last_.y;
  const long double length = std::sqrt(dx * dx + dy * dy);
  if (length <= 1 || !page_view_) return point;
  long double angle = std::acos(Link_VectorCosine(
      CKL_PointF{static_cast<float>(dx), static_cast<float>(dy)}, CKL_PointF{1, 0}));
  if (dy < 0) angle = -angle;
  const long double k = std::floor(angle * qlt::kEighthsPerRadian + 0.5L);
  const long double a = k * qlt::kPi / 4;
  const POINT origin = qlt::ToDevice(page_view_, last_page_);
  return POINT{origin.x + static_cast<LONG>(length * std::cos(a)),
               origin.y + static_cast<LONG>(length * std::sin(a))};
}

int32_t CReader_QuadLinkTool::OnLButtonDown(CReader_PageView* page_view, uint32_t flags,
                                            const POINT* point) {
  if (!page_view || !point) return 0;
  POINT at = *point;
  if (!active_) {
    if (!qlt::Inside(qlt::PageRect(page_view), at)) return 0;
    CReader_Page* page = page_view->GetPage();
    if (CReader_Document* document = page ? page->GetDocument() : nullptr) {
      document->KillFocusAnnot(1);
      document->ClearAnnotSelection();
    }
    ready_ = false;
    active_ = true;
    vertices_.clear();
    last_ = pointer_ = last_appended_ = at;
    page_view_ = page_view;
    last_page_ = qlt::ToPage(page_view, at);
    vertices_.push_back(last_page_);
    Reader_SetLinkDragStyle(page_view, true);
  } else {
    if (qlt::DocViewOf(page_view) != qlt::DocViewOf(page_view_)) {
      CReader_Page* page = page_view_ ? page_view_->GetPage() : nullptr;
      if (CReader_Document* document = page ? page->GetDocument() : nullptr)
        document->RepaintViews(nullptr);
      Reader_SetLinkDragStyle(page_view_, false);
      vertices_.clear();
      active_ = false;
      page_view_ = nullptr;
      return 1;
    }
    if (flags & MK_SHIFT) at = Snapped(at);
    if (!qlt::Same(at, last_) && !qlt::Inside(qlt::PageRect(page_view_), at))
      at = Link_ClampPointToView(page_view_, at);
  }
  last_ = at;
  last_page_ = qlt::ToPage(page_view_, at);
  if (!qlt::Same(at, last_appended_)) {
    last_appended_ = at;
    vertices_.push_back(last_page_);
  }
  if (vertices_.size() >= 4) ready_ = true;
  return 1;
}

int32_t CReader_QuadLinkTool::OnMouseMove(CReader_PageView* page_view, uint32_t flags,
                                          const POINT* point) {
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_);
  HCURSOR cross = manager ? manager->GetCursor(qlt::kCrossCursor) : nullptr;
  if (cross && GetCursor() != cross) SetCursor(cross);
  if (!active_ || !page_view_ || !point) return 1;
  if (qlt::DocViewOf(page_view) != qlt::DocViewOf(page_view_)) return 0;
  qlt::InvalidateSegment(page_view_, last_, pointer_);
  POINT at = *point;
  if (flags & MK_SHIFT) at = Snapped(at);
  if (!qlt::Inside(qlt::PageRect(page_view_), at)) at = Link_ClampPointToView(page_view_, at);
  pointer_ = at;
  qlt::InvalidateSegment(page_view_, last_, pointer_);
  return 1;
}

int32_t CReader_QuadLinkTool::OnLButtonUp(CReader_PageView* /*page_view*/, uint32_t /*flags*/,
                                          const POINT* /*point*/) {
  if (!ready_) return 1;
  CReader_PageView* page_view = page_view_;
  Reader_SetLinkDragStyle(page_view, false);
  active_ = false;
  qlt::InvalidateSegment(page_view, last_, pointer_);
  // The flag goes first: the Create Link dialog runs its own loops.
  ready_ = false;
  CommitPolygon();
  qlt::Invalidate(page_view, nullptr, false);
  return 1;
}

int32_t CReader_QuadLinkTool::OnDraw(CReader_DocView* /*view*/, HDC dc,
                                     CKL_RenderDevice* /*device*/, intptr_t /*reserved*/) {
  if (!active_ || !page_view_ || !dc) return 1;
  for (size_t i = 1; i < vertices_.size(); ++i)
    Link_DrawXorLine(dc, qlt::ToDevice(page_view_, vertices_[i - 1]),
                     qlt::ToDevice(page_view_, vertices_[i]));
  Link_DrawXorLine(dc, last_, pointer_);
  return 1;
}

CReader_LinkAnnot* CReader_QuadLinkTool::CommitPolygon() {
  CReader_PageView* page_view = page_view_;
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  if (!page || vertices_.size() < 4) return nullptr;
  KL_RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (const CKL_PointF& vertex : vertices_) {
    const POINT p = qlt::ToDevice(page_view, vertex);
    box.left = std::min(box.left, p.x);
    box.top = std::min(box.top, p.y);
    box.right = std::max(box.right, p.x);
    box.bottom = std::max(box.bottom, p.y);
  }
  if (box.right - box.left <= qlt::kMinSize && box.bottom - box.top <= qlt::kMinSize)
    return nullptr;
  CKL_FloatRect rect(0, 0, 0, 0);
  page_view->DeviceRectToPage(box.left, box.top, box.right, box.bottom, &rect);
  rect.Normalize();
  auto* link = dynamic_cast<CReader_LinkAnnot*>(page->CreateAnnot("Link", rect));
  if (!link) return nullptr;
  link->SetFlags(qlt::kPrintFlag);
  link->SetColor(qlt::kRed);
  link->SetBorderWidth(qlt::kBorderWidth);
  link->SetQuadPoints(vertices_);
  Reader_FinishNewLink(app_, this, page_view, link);
  return link;
}
