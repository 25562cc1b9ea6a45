#include "annot/modules/creader_annotselecttool.h"

#include <algorithm>

#include "annot/annots/creader_annothandlermgr.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "platform/gdi/gdi_image.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace annot_select_tool_detail {

// Permission to change annotations (bit 6 of the document's "P").
constexpr uint32_t kModifyAnnotsPermission = 8;
// The band is repainted with this margin so that the outline's border,
// which is drawn on the band's edge, goes too.
constexpr int kBandMargin = 3;

void InvalidateBand(CReader_PageView* page_view, RECT rect) {
  IReader_PageWindow* window = page_view ? page_view->GetPageWindow() : nullptr;
  if (!window) return;
  InflateRect(&rect, kBandMargin, kBandMargin);
  window->InvalidateRect(KL_RECT{rect.left, rect.top, rect.right, rect.bottom}, 0);
}

KL_RECT KlRect(const RECT& r) { return KL_RECT{r.left, r.top, r.right, r.bottom}; }

}  // namespace annot_select_tool_detail

using namespace annot_select_tool_detail;

int32_t CReader_AnnotSelectTool::IsUsable(IReader_App* app) {
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  if (!document || document->GetXFAKind() == 1) return 0;
  return document->CheckPermission(kModifyAnnotsPermission) ? 1 : 0;
}

void CReader_AnnotSelectTool::Activate(intptr_t /*arg*/) { RepaintActiveDocument(); }

void CReader_AnnotSelectTool::Deactivate() { RepaintActiveDocument(); }

void CReader_AnnotSelectTool::RepaintActiveDocument() {
  if (IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr)
    document->RepaintViews(nullptr);
}

CReader_SelectionHandler* CReader_AnnotSelectTool::GetSelectionHandler() {
  return app_ ? app_->FindSelectionHandler("Annotation") : nullptr;
}

CReader_InputHandler* CReader_AnnotSelectTool::GetInputHandler() {
  return app_ ? app_->FindInputHandler("Annotation") : nullptr;
}

int32_t CReader_AnnotSelectTool::OnLButtonDown(CReader_PageView* page_view, uint32_t flags,
                                               const POINT* point) {
  if (!page_view || !point) return 0;
  if (!(flags & (MK_CONTROL | MK_SHIFT))) {
    CReader_Page* page = page_view->GetPage();
    IReader_Document* document = page ? page->GetDocument() : nullptr;
    if (document) {
      document->ClearSelection(1);
      document->SetFocusAnnot(nullptr);
    }
  }
  if (manager_) manager_->ClearDragOutline();
  KL_RECT page_rect;
  page_view->GetPageRect(&page_rect);
  const RECT bounds{page_rect.left, page_rect.top, page_rect.right, page_rect.bottom};
  if (!PtInRect(&bounds, *point)) return 0;
  banding_ = true;
  band_page_view_ = page_view;
  band_start_ = *point;
  band_ = RECT{};
  return 1;
}

int32_t CReader_AnnotSelectTool::OnMouseMove(CReader_PageView* /*page_view*/, uint32_t /*flags*/,
                                             const POINT* point) {
  HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  if (GetCursor() != arrow) SetCursor(arrow);
  // While the band runs the tool has the mouse, so the point may lie over
  // another page or none: the band stays on its own page.
  CReader_PageView* page_view = band_page_view_;
  if (!banding_ || !point || !page_view) return 0;
  RECT band{std::min(band_start_.x, point->x), std::min(band_start_.y, point->y),
            std::max(band_start_.x, point->x), std::max(band_start_.y, point->y)};
  KL_RECT page_rect;
  page_view->GetPageRect(&page_rect);
  const RECT bounds{page_rect.left, page_rect.top, page_rect.right, page_rect.bottom};
  RECT clipped{};
  IntersectRect(&clipped, &band, &bounds);
  if (EqualRect(&clipped, &band_)) return 1;
  if (manager_) {
    manager_->ClearDragOutline();
    manager_->SetDragRect(page_view, KlRect(clipped));
  }
  InvalidateBand(page_view, band_);
  InvalidateBand(page_view, clipped);
  band_ = clipped;
  return 1;
}

int32_t CReader_AnnotSelectTool::OnLButtonUp(CReader_PageView* /*page_view*/, uint32_t /*flags*/,
                                             const POINT* /*point*/) {
  if (banding_) {
    // The band belongs to the page view it started on, wherever the button
    // comes up.
    if (manager_) {
      manager_->ClearDragOutline();
      manager_->SelectAnnotsInRect(band_page_view_, KlRect(band_));
    }
    InvalidateBand(band_page_view_, band_);
    banding_ = false;
    band_page_view_ = nullptr;
    band_ = RECT{};
  }
  return 1;
}

void CReader_AnnotSelectTool::FinishRubberBand() {
  if (!banding_) return;
  if (!app_ || !app_->IsValidPageView(band_page_view_)) {
    banding_ = false;
    band_page_view_ = nullptr;
    if (manager_) manager_->ClearDragOutline();
    return;
  }
  POINT point{};
  GetCursorPos(&point);
  if (HWND window = band_page_view_->GetWindowHandle()) ScreenToClient(window, &point);
  OnLButtonUp(band_page_view_, 0, &point);
}
