#include "media/links/creader_linkeditmodehandler.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "annot/annots/creader_annothandler.h"
#include "annot/annots/creader_annothandlermgr.h"
#include "annot/modules/creader_propertybox.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "media/links/creader_linkannot.h"
#include "media/links/creader_linkannothandler.h"
#include "media/links/creader_linkgeometryundoitem.h"
#include "media/links/link_geometry.h"
#include "media/links/link_strings.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_types.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_input.h"

namespace link_edit {

// Cursor table entries.
constexpr int32_t kCursorArrow = 1;
constexpr int32_t kCursorMove = 4;
// The size cursors of the eight grips, in Link_MakeGrips order.
constexpr int32_t kGripCursors[8] = {7, 6, 5, 8, 7, 6, 5, 8};
// Half sides of the hit squares: a grip's 6x6 square grown by 3; a vertex
// pressed or tested (18x18) and hovered (24x24).
constexpr int32_t kGripHalf = 6;
constexpr int32_t kVertexHalf = 9;
constexpr int32_t kVertexHoverHalf = 12;
// The smallest link a move or resize may leave, in page units.
constexpr float kMinSize = 1.0f;
// Drag outline point flags: move-to and line-to.
constexpr int32_t kMoveTo = 6;
constexpr int32_t kLineTo = 2;

bool InSquare(const POINT& centre, int32_t half, const POINT& point) {
  return point.x >= centre.x - half && point.x < centre.x + half && point.y >= centre.y - half &&
         point.y < centre.y + half;
}

KL_RECT DeviceRect(CReader_PageView* page_view, CReader_LinkAnnot* link) {
  KL_RECT rect{};
  CKL_FloatRect page_rect = link->GetRect();
  page_rect.Normalize();
  page_view->PageRectToDevice(page_rect, &rect);
  rect.Normalize();
  return rect;
}

POINT ToDevice(CReader_PageView* page_view, const CKL_PointF& point) {
  int32_t x = 0, y = 0;
  page_view->PageToDevice(point.x, point.y, &x, &y);
  return POINT{x, y};
}

CKL_PointF ToPage(CReader_PageView* page_view, const POINT& point) {
  CKL_PointF out;
  page_view->DeviceToPage(point.x, point.y, &out.x, &out.y);
  return out;
}

std::vector<POINT> DeviceQuad(CReader_PageView* page_view, CReader_LinkAnnot* link) {
  std::vector<CKL_PointF> points;
  link->GetQuadPoints(points);
  std::vector<POINT> out;
  for (const CKL_PointF& p : points) out.push_back(ToDevice(page_view, p));
  return out;
}

KL_RECT Grown(KL_RECT rect, int32_t by) {
  rect.Normalize();
  return KL_RECT{rect.left - by, rect.top - by, rect.right + by, rect.bottom + by};
}

KL_RECT Bounds(const std::vector<POINT>& points) {
  if (points.empty()) return KL_RECT{};
  KL_RECT box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const POINT& p : points) {
    box.left = std::min(box.left, p.x);
    box.top = std::min(box.top, p.y);
    box.right = std::max(box.right, p.x);
    box.bottom = std::max(box.bottom, p.y);
  }
  return box;
}

void Invalidate(CReader_PageView* page_view, const KL_RECT& rect) {
  if (IReader_PageWindow* window = page_view->GetPageWindow()) window->InvalidateRect(rect, 1);
}

POINT Centre(const KL_RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The page-space offset of a device offset.
CKL_PointF PageOffset(CReader_PageView* page_view, int32_t dx, int32_t dy) {
  const CKL_PointF origin = ToPage(page_view, POINT{0, 0});
  const CKL_PointF moved = ToPage(page_view, POINT{dx, dy});
  return CKL_PointF{moved.x - origin.x, moved.y - origin.y};
}

CKL_FloatRect ToPageRect(CReader_PageView* page_view, const KL_RECT& rect) {
  CKL_FloatRect out;
  page_view->DeviceRectToPage(rect.left, rect.top, rect.right, rect.bottom, &out);
  out.Normalize();
  return out;
}

// The move record of a quadrilateral drag, the core annotation's private
// data under the handler's key.
struct MoveRecord {
  KL_RECT start;
  KL_RECT current;
  KL_RECT last_box;
};

void FreeMoveRecord(void* data) { delete static_cast<MoveRecord*>(data); }

// The link's device rectangle carried from `start` to `end`: the router's
// rectangles may be the link's view box, which is larger than the link.
KL_RECT Follow(const KL_RECT& link, const KL_RECT& start, const KL_RECT& end) {
  const int32_t dx = end.left - start.left;
  const int32_t dy = end.top - start.top;
  return KL_RECT{link.left + dx, link.top + dy, link.right + dx, link.bottom + dy};
}

}  // namespace link_edit

KL_RECT CReader_LinkEditModeHandler::GetViewBBox(CReader_PageView* page_view,
                                                 CReader_LinkAnnot* link) {
  if (!page_view || !link) return KL_RECT{};
  return link_edit::Grown(link_edit::DeviceRect(page_view, link), 6);
}

void CReader_LinkEditModeHandler::OnDraw(CReader_PageView* page_view, HDC dc,
                                         CReader_LinkAnnot* link, CKL_RenderDevice* device,
                                         const CKL_Matrix& matrix) {
  if (!link) return;
  if (device && !link->DrawAppearance(device, matrix, kAppearanceNormal, nullptr))
    link->DrawBorder(device, matrix, nullptr);
  if (!page_view || !dc) return;
  uint32_t color = 0;
  link->GetColor(color);
  const COLORREF x = color ^ 0xAAAAAA;
  CReader_Page* page = link->GetOwnerPage();
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  const bool focus = document && document->GetFocusAnnot() == link;
  const bool selected = link->IsSelected() != 0;
  if (link->IsQuadLink()) {
    if (selected) {
      Link_DrawQuadSelection(dc, link, page_view, color, focus);
      return;
    }
    std::vector<POINT> points = link_edit::DeviceQuad(page_view, link);
    for (size_t i = 0; i < points.size(); ++i)
      Link_DrawGeometricLine(dc, points[i], points[(i + 1) % points.size()], x);
    return;
  }
  const KL_RECT rect = link_edit::Grown(link_edit::DeviceRect(page_view, link), 1);
  Link_DrawRect(dc, rect, x, false, 1);
  if (selected) {
    std::vector<KL_RECT> grips;
    Link_MakeGrips(rect, grips);
    for (const KL_RECT& grip : grips) {
      Link_DrawRect(dc, grip, focus ? x : RGB(255, 255, 255), true, 1);
      if (!focus) Link_DrawRect(dc, grip, x, false, 1);
    }
    return;
  }
  CKL_FloatRect page_rect = link->GetRect();
  page_rect.Normalize();
  const CKL_PointF corners[4] = {{page_rect.left - 1, page_rect.bottom - 1},
                                 {page_rect.right + 1, page_rect.bottom - 1},
                                 {page_rect.right + 1, page_rect.top + 1},
                                 {page_rect.left - 1, page_rect.top + 1}};
  for (int i = 0; i < 4; ++i)
    Link_DrawGeometricLine(dc, link_edit::ToDevice(page_view, corners[i]),
                           link_edit::ToDevice(page_view, corners[(i + 1) % 4]), x);
}

void CReader_LinkEditModeHandler::SetCursorEntry(int32_t index) {
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_);
  HCURSOR cursor = manager ? manager->GetCursor(index) : nullptr;
  if (cursor && GetCursor() != cursor) SetCursor(cursor);
}

int32_t CReader_LinkEditModeHandler::OnLButtonDown(CReader_PageView* page_view,
                                                   CReader_LinkAnnot* link, const POINT& point) {
  if (!page_view || !link) return 1;
  if (link->IsQuadLink()) {
    for (const POINT& vertex : link_edit::DeviceQuad(page_view, link)) {
      if (!link_edit::InSquare(vertex, link_edit::kVertexHalf, point)) continue;
      SetCursorEntry(link_edit::kCursorMove);
      last_drag_ = Link_ClampPointToView(page_view, point);
      return 1;
    }
    SetCursorEntry(link_edit::kCursorArrow);
    return 1;
  }
  start_ = feedback_ = link_edit::DeviceRect(page_view, link);
  std::vector<KL_RECT> grips;
  Link_MakeGrips(start_, grips);
  for (size_t i = 0; i < grips.size(); ++i) {
    const POINT centre{(grips[i].left + grips[i].right) / 2, (grips[i].top + grips[i].bottom) / 2};
    if (link_edit::InSquare(centre, link_edit::kGripHalf, point)) {
      SetCursorEntry(link_edit::kGripCursors[i]);
      return 1;
    }
  }
  SetCursorEntry(link_edit::kCursorArrow);
  return 1;
}

int32_t CReader_LinkEditModeHandler::OnMouseMove(CReader_PageView* page_view,
                                                 CReader_LinkAnnot* link, const POINT& point) {
  CReader_Page* page = link ? link->GetOwnerPage() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!page_view || !document || document->GetFocusAnnot() != link) return 1;
  if (link->IsQuadLink()) {
    for (const POINT& vertex : link_edit::DeviceQuad(page_view, link)) {
      if (link_edit::InSquare(vertex, link_edit::kVertexHoverHalf, point)) {
        SetCursorEntry(link_edit::kCursorMove);
        return 1;
      }
    }
    SetCursorEntry(link_edit::kCursorArrow);
    return 1;
  }
  const int32_t grip = GetGripAt(page_view, link, point);
  SetCursorEntry(grip >= kLinkGripFirstRect ? link_edit::kGripCursors[grip - kLinkGripFirstRect]
                                            : link_edit::kCursorArrow);
  return 1;
}

int32_t CReader_LinkEditModeHandler::OnLButtonDblClk() {
  // Kind 0: the selected annotations.
  if (CReader_PropertyBox* box = Reader_GetPropertyBox(app_)) box->Show(0);
  return 1;
}

void CReader_LinkEditModeHandler::OnSelectionChanged(CReader_LinkAnnot* link) {
  CReader_Page* page = link ? link->GetOwnerPage() : nullptr;
  if (page) page->InvalidateAnnot(nullptr, link);
}

int32_t CReader_LinkEditModeHandler::GetGripAt(CReader_PageView* page_view, CReader_LinkAnnot* link,
                                               const POINT& point) {
  if (!page_view || !link) return kLinkGripMove;
  if (link->IsQuadLink()) {
    int32_t grip = kLinkGripMove;
    const std::vector<POINT> vertices = link_edit::DeviceQuad(page_view, link);
    for (size_t i = 0; i < vertices.size(); ++i)
      if (link_edit::InSquare(vertices[i], link_edit::kVertexHalf, point))
        grip = kLinkGripFirstVertex + static_cast<int32_t>(i);
    return grip;
  }
  std::vector<KL_RECT> grips;
  Link_MakeGrips(link_edit::DeviceRect(page_view, link), grips);
  for (size_t i = 0; i < grips.size(); ++i) {
    const POINT centre{(grips[i].left + grips[i].right) / 2, (grips[i].top + grips[i].bottom) / 2};
    if (link_edit::InSquare(centre, link_edit::kGripHalf, point))
      return kLinkGripFirstRect + static_cast<int32_t>(i);
  }
  return kLinkGripMove;
}

int32_t CReader_LinkEditModeHandler::OnMoving(CReader_PageView* page_view, CReader_LinkAnnot* link,
                                              const KL_RECT& start, const KL_RECT& current,
                                              int32_t first) {
  if (!page_view || !link || !link->IsQuadLink()) return 0;
  CPDF_Annotation* core = link->GetCoreAnnot();
  auto* record = core ? static_cast<link_edit::MoveRecord*>(core->GetPrivateData(this)) : nullptr;
  if (first || !record) {
    record = new link_edit::MoveRecord{start, current, KL_RECT{}};
    if (!core || !core->SetPrivateData(this, record, link_edit::FreeMoveRecord)) {
      delete record;
      return 1;
    }
  }
  const POINT from = link_edit::Centre(start);
  const POINT to = link_edit::Centre(current);
  std::vector<POINT> points = link_edit::DeviceQuad(page_view, link);
  for (POINT& p : points) p = POINT{p.x + to.x - from.x, p.y + to.y - from.y};
  const KL_RECT box = link_edit::Bounds(points);
  if (!first && !points.empty()) {
    if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_)) {
      manager->AddDragPoint(page_view, points[0], link_edit::kMoveTo, 0);
      for (size_t i = 1; i < points.size(); ++i)
        manager->AddDragPoint(page_view, points[i], link_edit::kLineTo, 0);
      manager->AddDragPoint(page_view, points[0], link_edit::kLineTo, 0);
    }
  }
  KL_RECT area = box;
  if (!record->last_box.IsEmpty()) area.Union(record->last_box);
  link_edit::Invalidate(page_view, link_edit::Grown(area, 5));
  record->last_box = box;
  record->current = current;
  return 1;
}

KL_RECT CReader_LinkEditModeHandler::ResizeRect(const KL_RECT& start, int32_t grip,
                                                const POINT& point, bool square) {
  const int32_t index = grip - kLinkGripFirstRect;
  const int32_t l0 = start.left, t0 = start.top, r0 = start.right, b0 = start.bottom;
  const int32_t w0 = r0 - l0, h0 = b0 - t0;
  const int32_t x = point.x, y = point.y;
  KL_RECT r = start;
  const bool corner = index == 0 || index == 2 || index == 4 || index == 6;
  // A zero-width or zero-height start has no scale to keep: the square
  // corner resize then works as the plain one.
  if (square && corner && (w0 == 0 || h0 == 0)) square = false;
  if (!square) {
    switch (index) {
      case 0:
        r.left = x, r.top = y;
        break;
      case 1:
        r.top = y;
        break;
      case 2:
        r.right = x, r.top = y;
        break;
      case 3:
        r.right = x;
        break;
      case 4:
        r.right = x, r.bottom = y;
        break;
      case 5:
        r.bottom = y;
        break;
      case 6:
        r.left = x, r.bottom = y;
        break;
      case 7:
        r.left = x;
        break;
      default:
        break;
    }
    r.Normalize();
    return r;
  }
  if (corner) {
    const int32_t xf = (index == 0 || index == 6) ? r0 : l0;
    const int32_t yf = (index == 0 || index == 2) ? b0 : t0;
    const double s = std::min(std::abs(x - xf) / static_cast<double>(w0),
                              std::abs(y - yf) / static_cast<double>(h0));
    const int32_t side = static_cast<int32_t>(std::max(w0, h0) * s);
    if (index == 0) r = KL_RECT{xf - side, yf - side, xf, yf};
    if (index == 2) r = KL_RECT{xf, yf - side, xf + side, yf};
    if (index == 4) r = KL_RECT{xf, yf, xf + side, yf + side};
    if (index == 6) r = KL_RECT{xf - side, yf, xf, yf + side};
  } else {
    const int32_t cx = (l0 + r0) / 2, cy = (t0 + b0) / 2;
    int32_t side = 0;
    switch (index) {
      case 1:
        side = std::abs(y - b0);
        r = KL_RECT{cx - side / 2, b0 - side, cx - side / 2 + side, b0};
        break;
      case 3:
        side = std::abs(x - l0);
        r = KL_RECT{l0, cy - side / 2, l0 + side, cy - side / 2 + side};
        break;
      case 5:
        side = std::abs(y - t0);
        r = KL_RECT{cx - side / 2, t0, cx - side / 2 + side, t0 + side};
        break;
      case 7:
        side = std::abs(x - r0);
        r = KL_RECT{r0 - side, cy - side / 2, r0, cy - side / 2 + side};
        break;
      default:
        break;
    }
  }
  r.Normalize();
  return r;
}

void CReader_LinkEditModeHandler::OnResizing(CReader_PageView* page_view, CReader_LinkAnnot* link,
                                             int32_t grip, const POINT& previous,
                                             const POINT& point, bool first) {
  if (!page_view || !link) return;
  if (first && !link->IsQuadLink()) start_ = feedback_ = link_edit::DeviceRect(page_view, link);
  const POINT clamped = Link_ClampPointToView(page_view, point);
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_);
  if (link->IsQuadLink()) {
    std::vector<CKL_PointF> quad;
    link->GetQuadPoints(quad);
    const int32_t v = grip - kLinkGripFirstVertex;
    if (v < 0 || v >= static_cast<int32_t>(quad.size())) return;
    quad[v] = link_edit::ToPage(page_view, previous);
    Link_InvalidatePoints(page_view, quad);
    const size_t n = quad.size();
    const CKL_PointF& before = quad[(v + n - 1) % n];
    const CKL_PointF& after = quad[(v + 1) % n];
    if (manager) {
      for (const CKL_PointF* neighbour : {&after, &before}) {
        manager->AddDragPoint(page_view, clamped, link_edit::kMoveTo, 0);
        manager->AddDragPoint(page_view, link_edit::ToDevice(page_view, *neighbour),
                              link_edit::kLineTo, 0);
      }
    }
    last_drag_ = clamped;
    quad[v] = link_edit::ToPage(page_view, clamped);
    Link_InvalidatePoints(page_view, quad);
    return;
  }
  const KL_RECT previous_feedback = feedback_;
  square_ = GetKeyState(VK_SHIFT) < 0 ? 1 : 0;
  feedback_ = ResizeRect(start_, grip, clamped, square_ != 0);
  if (manager) manager->SetDragRect(page_view, feedback_);
  KL_RECT area = feedback_;
  area.Union(previous_feedback);
  link_edit::Invalidate(page_view, link_edit::Grown(area, 5));
}

void CReader_LinkEditModeHandler::CommitRect(CReader_PageView* page_view, CReader_LinkAnnot* link,
                                             const KL_RECT& old_rect, const KL_RECT& new_rect,
                                             uint32_t caption) {
  CReader_Page* page = link->GetOwnerPage();
  if (!page) return;
  const CKL_FloatRect rect = link_edit::ToPageRect(page_view, new_rect);
  if (rect.right - rect.left < link_edit::kMinSize || rect.top - rect.bottom < link_edit::kMinSize)
    return;
  auto* item = new CReader_LinkGeometryUndoItem(page, link->GetAnnotDict(), kLinkGeometryRect);
  item->SetCaption(Link_FormatUndoCaption(app_, caption, kLinkStringName));
  item->SetBefore(Link_ReadGeometry(link));
  link->SetRect(rect);
  link->ResetAppearance();
  item->SetAfter(Link_ReadGeometry(link));
  if (CReader_UndoManager* undo = Reader_GetUndoManager(app_))
    undo->AddItem(page->GetDocument(), item, 0);
  else
    item->Release();
  page->InvalidateAnnot(nullptr, link);
  page->InvalidateRects(nullptr, {link_edit::ToPageRect(page_view, link_edit::Grown(old_rect, 4))});
  if (page->GetDocument()) page->GetDocument()->SetChangeMark();
}

namespace link_edit {

// Writes new vertices with one geometry undo step.
void CommitQuad(CReader_App* app, CReader_PageView* page_view, CReader_LinkAnnot* link,
                const std::vector<CKL_PointF>& quad, uint32_t caption) {
  CReader_Page* page = link->GetOwnerPage();
  if (!page || quad.size() < 4) return;
  const KL_RECT old_device = DeviceRect(page_view, link);
  auto* item = new CReader_LinkGeometryUndoItem(page, link->GetAnnotDict(), kLinkGeometryQuad);
  item->SetCaption(Link_FormatUndoCaption(app, caption, kLinkStringName));
  item->SetBefore(Link_ReadGeometry(link));
  link->SetQuadPoints(quad);
  link->ResetAppearance();
  item->SetAfter(Link_ReadGeometry(link));
  KL_RECT area = DeviceRect(page_view, link);
  area.Union(old_device);
  page->InvalidateAnnot(nullptr, link);
  page->InvalidateRects(nullptr, {ToPageRect(page_view, Grown(area, 5))});
  if (CReader_UndoManager* undo = Reader_GetUndoManager(app))
    undo->AddItem(page->GetDocument(), item, 0);
  else
    item->Release();
  if (page->GetDocument()) page->GetDocument()->SetChangeMark();
}

}  // namespace link_edit

void CReader_LinkEditModeHandler::OnResizeEnd(CReader_PageView* page_view, CReader_LinkAnnot* link,
                                              int32_t grip) {
  if (!page_view || !link) return;
  if (!link->IsQuadLink()) {
    CommitRect(page_view, link, link_edit::DeviceRect(page_view, link), feedback_,
               kLinkStringChange);
    return;
  }
  std::vector<CKL_PointF> quad;
  link->GetQuadPoints(quad);
  const int32_t v = grip - kLinkGripFirstVertex;
  if (v < 0 || v >= static_cast<int32_t>(quad.size())) return;
  quad[v] = link_edit::ToPage(page_view, last_drag_);
  link_edit::CommitQuad(app_, page_view, link, quad, kLinkStringChange);
}

void CReader_LinkEditModeHandler::OnMoveEnd(CReader_PageView* page_view, CReader_LinkAnnot* link,
                                            const KL_RECT& start, const KL_RECT& end) {
  if (!page_view || !link) return;
  if (!link->IsQuadLink()) {
    CommitRect(page_view, link, start,
               link_edit::Follow(link_edit::DeviceRect(page_view, link), start, end),
               kLinkStringMove);
    return;
  }
  const POINT from = link_edit::Centre(start);
  const POINT to = link_edit::Centre(end);
  const CKL_PointF offset = link_edit::PageOffset(page_view, to.x - from.x, to.y - from.y);
  std::vector<CKL_PointF> quad;
  link->GetQuadPoints(quad);
  for (CKL_PointF& p : quad) p = CKL_PointF{p.x + offset.x, p.y + offset.y};
  link_edit::CommitQuad(app_, page_view, link, quad, kLinkStringMove);
}

void CReader_LinkEditModeHandler::OnMovedToPage(CReader_PageView* source, CReader_PageView* target,
                                                CReader_LinkAnnot* link, const KL_RECT& start,
                                                const KL_RECT& end) {
  CReader_Page* from = source ? source->GetPage() : nullptr;
  CReader_Page* to = target ? target->GetPage() : nullptr;
  if (!from || !to || !link) return;
  const CReader_LinkGeometry before = Link_ReadGeometry(link);
  const bool quad_link = link->IsQuadLink();
  if (!from->MoveAnnotToPage(to, link)) return;
  if (quad_link) {
    const POINT a = link_edit::Centre(start);
    const POINT b = link_edit::Centre(end);
    const CKL_PointF offset = link_edit::PageOffset(source, b.x - a.x, b.y - a.y);
    std::vector<CKL_PointF> quad = before.quad;
    for (CKL_PointF& p : quad) {
      const POINT device = link_edit::ToDevice(source, CKL_PointF{p.x + offset.x, p.y + offset.y});
      p = link_edit::ToPage(target, device);
    }
    link->SetQuadPoints(quad);
  } else {
    link->SetRect(link_edit::ToPageRect(
        target, link_edit::Follow(link_edit::DeviceRect(source, link), start, end)));
  }
  link->ResetAppearance();
  auto* item = new CReader_LinkPageMoveUndoItem(from, to, link->GetAnnotDict(),
                                                quad_link ? kLinkGeometryQuad : kLinkGeometryRect);
  item->SetCaption(Link_FormatUndoCaption(app_, kLinkStringMove, kLinkStringName));
  item->SetBefore(before);
  item->SetAfter(Link_ReadGeometry(link));
  if (CReader_UndoManager* undo = Reader_GetUndoManager(app_))
    undo->AddItem(from->GetDocument(), item, 0);
  else
    item->Release();
  to->InvalidateAnnot(nullptr, link);
  from->InvalidateRects(nullptr, {link_edit::ToPageRect(source, link_edit::Grown(start, 4))});
  if (from->GetDocument()) from->GetDocument()->SetChangeMark();
}

void CReader_LinkEditModeHandler::SetPosition(CReader_PageView* page_view, CReader_LinkAnnot* link,
                                              const CKL_FloatRect& rect) {
  CReader_Page* page = link ? link->GetOwnerPage() : nullptr;
  if (!page_view || !page) return;
  CKL_FloatRect old_rect = link->GetRect();
  old_rect.Normalize();
  CKL_FloatRect new_rect = rect;
  new_rect.Normalize();
  if (link->IsQuadLink()) {
    std::vector<CKL_PointF> quad;
    link->GetQuadPoints(quad);
    for (CKL_PointF& p : quad)
      p = CKL_PointF{p.x + new_rect.left - old_rect.left, p.y + new_rect.top - old_rect.top};
    link_edit::CommitQuad(app_, page_view, link, quad, kLinkStringMove);
    return;
  }
  const KL_RECT old_device = link_edit::DeviceRect(page_view, link);
  auto* item = new CReader_LinkGeometryUndoItem(page, link->GetAnnotDict(), kLinkGeometryRect);
  item->SetCaption(Link_FormatUndoCaption(app_, kLinkStringMove, kLinkStringName));
  item->SetBefore(Link_ReadGeometry(link));
  link->SetRect(new_rect);
  link->ResetAppearance();
  item->SetAfter(Link_ReadGeometry(link));
  if (CReader_UndoManager* undo = Reader_GetUndoManager(app_))
    undo->AddItem(page->GetDocument(), item, 0);
  else
    item->Release();
  KL_RECT area = link_edit::DeviceRect(page_view, link);
  area.Union(old_device);
  page->InvalidateAnnot(nullptr, link);
  page->InvalidateRects(nullptr, {link_edit::ToPageRect(page_view, link_edit::Grown(area, 5))});
  if (page->GetDocument()) page->GetDocument()->SetChangeMark();
}

int32_t CReader_LinkEditModeHandler::AllowsCommand(int32_t group) {
  if (group != kAnnotMenuSize) return 1;
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  for (int32_t i = 0; document && i < document->GetSelectedAnnotCount(); ++i) {
    CReader_LinkAnnot* link = Link_AsLinkAnnot(document->GetSelectedAnnot(i));
    if (link && link->IsQuadLink()) return 0;
  }
  return 1;
}
