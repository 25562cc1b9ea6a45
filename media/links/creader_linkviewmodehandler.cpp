#include "media/links/creader_linkviewmodehandler.h"

#include <vector>

#include "annot/annots/creader_annothandlermgr.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_actionhandler.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "media/links/creader_linkannot.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_dest.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/gdi_types.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_input.h"

namespace link_view {

// The cursor table's pointing hand.
constexpr int32_t kHandCursor = 0;
// How far outside its rectangle a link with a highlight mode still takes
// the release, beyond its border width.
constexpr int32_t kReleaseSlack = 5;

KL_RECT DeviceRect(CReader_PageView* page_view, CReader_LinkAnnot* link) {
  KL_RECT rect{};
  CKL_FloatRect page_rect = link->GetRect();
  page_rect.Normalize();
  page_view->PageRectToDevice(page_rect, &rect);
  rect.Normalize();
  return rect;
}

void Invalidate(CReader_PageView* page_view, const KL_RECT& rect) {
  if (IReader_PageWindow* window = page_view->GetPageWindow()) window->InvalidateRect(rect, 1);
}

std::vector<POINT> DeviceQuad(CReader_PageView* page_view, CReader_LinkAnnot* link) {
  std::vector<CKL_PointF> points;
  link->GetQuadPoints(points);
  std::vector<POINT> out;
  for (size_t i = 0; i < points.size() && i < 4; ++i) {
    int32_t x = 0, y = 0;
    page_view->PageToDevice(points[i].x, points[i].y, &x, &y);
    out.push_back(POINT{x, y});
  }
  return out;
}

void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

}  // namespace link_view

KL_RECT CReader_LinkViewModeHandler::GetViewBBox(CReader_PageView* page_view,
                                                 CReader_LinkAnnot* link) {
  if (!page_view || !link) return KL_RECT{};
  return link_view::DeviceRect(page_view, link);
}

void CReader_LinkViewModeHandler::OnDraw(CReader_PageView* page_view, HDC dc,
                                         CReader_LinkAnnot* link, CKL_RenderDevice* device,
                                         const CKL_Matrix& matrix) {
  if (!link) return;
  if (device && !link->DrawAppearance(device, matrix, kAppearanceNormal, nullptr))
    link->DrawBorder(device, matrix, nullptr);
  if (!pressed_ || link != pressed_link_ || !page_view || !dc) return;
  DrawFeedback(page_view, dc, link);
}

void CReader_LinkViewModeHandler::DrawFeedback(CReader_PageView* page_view, HDC dc,
                                               CReader_LinkAnnot* link) {
  KL_RECT r = link_view::DeviceRect(page_view, link);
  const bool quad = link->IsQuadLink();
  const std::vector<POINT> points =
      quad ? link_view::DeviceQuad(page_view, link) : std::vector<POINT>();
  switch (link->GetHighlightMode()) {
    case kLinkHighlightInvert: {
      const int saved = SaveDC(dc);
      HRGN clip = quad ? CreatePolygonRgn(points.data(), static_cast<int>(points.size()), ALTERNATE)
                       : CreateRectRgn(r.left, r.top, r.right, r.bottom);
      if (clip) SelectClipRgn(dc, clip);
      HBRUSH brush = CreateSolidBrush(RGB(255, 255, 0));
      HGDIOBJ old = SelectObject(dc, brush);
      PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, PATINVERT);
      SelectObject(dc, old);
      DeleteObject(brush);
      RestoreDC(dc, saved);
      if (clip) DeleteObject(clip);
      break;
    }
    case kLinkHighlightOutline: {
      const int old_rop = SetROP2(dc, R2_COPYPEN);
      HPEN pen = CreatePen(PS_SOLID, link->GetBorderWidth(), RGB(0, 0, 0));
      HGDIOBJ old_pen = SelectObject(dc, pen);
      HGDIOBJ old_brush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
      if (quad)
        Polygon(dc, points.data(), static_cast<int>(points.size()));
      else
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
      SelectObject(dc, old_brush);
      SelectObject(dc, old_pen);
      DeleteObject(pen);
      SetROP2(dc, old_rop);
      break;
    }
    case kLinkHighlightPush: {
      // Always the rectangle, also for quadrilateral links.
      r.right -= 1;
      r.bottom -= 1;
      const int w = r.right - r.left - 6;
      const int h = r.bottom - r.top - 6;
      if (w > 0 && h > 0) {
        HDC memory = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
        if (memory && bitmap) {
          HGDIOBJ old = SelectObject(memory, bitmap);
          BitBlt(memory, 0, 0, w, h, dc, r.left, r.top, SRCCOPY);
          BitBlt(dc, r.left + 2, r.top + 2, w, h, memory, 0, 0, SRCCOPY);
          SelectObject(memory, old);
        }
        if (bitmap) DeleteObject(bitmap);
        if (memory) DeleteDC(memory);
      }
      const int old_rop = SetROP2(dc, R2_COPYPEN);
      const int L = r.left, T = r.top, R = r.right, B = r.bottom;
      HPEN dark = CreatePen(PS_SOLID, 1, RGB(64, 64, 64));
      HGDIOBJ old_pen = SelectObject(dc, dark);
      link_view::Line(dc, L, T, R + 1, T);
      link_view::Line(dc, L, T, L, B + 1);
      link_view::Line(dc, L + 1, T + 1, R, T + 1);
      link_view::Line(dc, L + 1, T + 1, L + 1, B);
      HPEN light = CreatePen(PS_SOLID, 1, RGB(191, 191, 191));
      SelectObject(dc, light);
      link_view::Line(dc, R, B, L, B);
      link_view::Line(dc, R, B, R, T);
      link_view::Line(dc, R - 1, B - 1, L + 1, B - 1);
      link_view::Line(dc, R - 1, B - 1, R - 1, T + 1);
      SelectObject(dc, old_pen);
      DeleteObject(dark);
      DeleteObject(light);
      SetROP2(dc, old_rop);
      break;
    }
    default:
      break;
  }
}

void CReader_LinkViewModeHandler::SetHandCursor() {
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_);
  HCURSOR hand = manager ? manager->GetCursor(link_view::kHandCursor) : nullptr;
  if (hand && GetCursor() != hand) SetCursor(hand);
}

int32_t CReader_LinkViewModeHandler::OnLButtonDown(CReader_PageView* page_view,
                                                   CReader_LinkAnnot* link, uint32_t /*flags*/,
                                                   const POINT& /*point*/) {
  pressed_ = 1;
  pressed_link_ = link;
  if (page_view && link && link->GetHighlightMode() != kLinkHighlightNone)
    link_view::Invalidate(page_view, link_view::DeviceRect(page_view, link));
  SetHandCursor();
  return 1;
}

int32_t CReader_LinkViewModeHandler::OnLButtonUp(CReader_PageView* page_view,
                                                 CReader_LinkAnnot* /*link*/, uint32_t /*flags*/,
                                                 const POINT& point) {
  CReader_LinkAnnot* link = pressed_link_;
  const bool was_pressed = pressed_ != 0;
  pressed_ = 0;
  pressed_link_ = nullptr;
  if (!was_pressed || !link || !page_view) return 1;
  KL_RECT r = link_view::DeviceRect(page_view, link);
  if (link->GetHighlightMode() != kLinkHighlightNone) {
    const int32_t grow = link->GetBorderWidth() + link_view::kReleaseSlack;
    r = KL_RECT{r.left - grow, r.top - grow, r.right + grow, r.bottom + grow};
    link_view::Invalidate(page_view, r);
  }
  if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
    Follow(page_view, link);
  return 1;
}

void CReader_LinkViewModeHandler::Follow(CReader_PageView* page_view, CReader_LinkAnnot* link) {
  CReader_Page* page = page_view->GetPage();
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!document) return;
  if (CPDF_Dictionary* action = link->GetAction()) {
    document->SetFocusAnnot(nullptr);
    if (IReader_ActionHandler* runner = app_ ? app_->GetActionHandler() : nullptr)
      runner->DoLinkAction(CPDF_Action(action), document, document->GetCurrentView());
    return;
  }
  if (CPDF_Array* dest = link->GetDest()) {
    if (CReader_DocView* doc_view = page_view->GetDocView()) doc_view->GoToDest(CPDF_Dest(dest));
  }
}

int32_t CReader_LinkViewModeHandler::OnMouseMove(CReader_PageView* /*page_view*/,
                                                 CReader_LinkAnnot* /*link*/, uint32_t /*flags*/,
                                                 const POINT& /*point*/) {
  SetHandCursor();
  return 1;
}

void CReader_LinkViewModeHandler::ForgetLink(CReader_LinkAnnot* link) {
  if (link && link == pressed_link_) {
    pressed_link_ = nullptr;
    pressed_ = 0;
  }
}
