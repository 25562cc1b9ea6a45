#include "markup/drawing/handlers/creader_vertexannothandler.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/annots/creader_dragoutline.h"
#include "annot/annots/reader_devicebox.h"
#include "annot/undo/creader_undomanager.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/tools/creader_tool.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/drawing/annots/creader_polygonannot.h"
#include "markup/drawing/annots/creader_polylineannot.h"
#include "markup/drawing/annots/reader_drawingannotgeometry.h"
#include "markup/drawing/annots/reader_measurelabels.h"
#include "markup/drawing/feedback/reader_drawingfeedback.h"
#include "markup/drawing/handlers/reader_drawinghandlersupport.h"
#include "markup/drawing/reader_drawingstrings.h"
#include "markup/drawing/shapes/reader_drawinggeometry.h"
#include "markup/drawing/tools/reader_drawingtoolsupport.h"
#include "markup/drawing/tools/reader_inksupport.h"
#include "markup/drawing/undo/creader_drawingundoitems.h"
#include "markup/drawing/undo/reader_drawingundosteps.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_image.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"

namespace vertex_handler_detail {

constexpr uint32_t kStringMove = 24047;
constexpr uint32_t kStringChange = 24048;
constexpr uint32_t kStringProperties = 24054;
constexpr int32_t kCursorArrow = 1;
constexpr int32_t kCursorMove = 4;
constexpr int32_t kVertexHalf = 8;
constexpr int32_t kRepaintMargin = 5;

POINT ToWindow(CReader_PageView* page_view, const CKL_PointF& p) {
  return Reader_PageToDevicePoint(page_view, p.x, p.y);
}

CKL_PointF ToPage(CReader_PageView* page_view, const POINT& p) {
  CKL_PointF out{0, 0};
  page_view->DeviceToPage(p.x, p.y, &out.x, &out.y);
  return out;
}

void SetFrameworkCursor(IReader_App* app, int32_t index) {
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app);
  HCURSOR cursor = manager ? manager->GetCursor(index) : nullptr;
  if (!cursor && index == kCursorArrow) cursor = LoadCursorW(nullptr, IDC_ARROW);
  if (cursor) SetCursor(cursor);
}

int32_t ScreenDpi() {
  HDC screen = GetDC(nullptr);
  if (!screen) return 96;
  const int32_t dpi =
      std::max(GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY));
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

CKL_ArrayTemplate<CKL_PointF> ReadVertices(CReader_MarkupAnnot* annot) {
  CKL_ArrayTemplate<CKL_PointF> points;
  Reader_ReadVertices(annot->GetAnnotDict(), points);
  return points;
}

void WriteVertices(CReader_MarkupAnnot* annot, const CKL_ArrayTemplate<CKL_PointF>& points) {
  if (auto* polygon = dynamic_cast<CReader_PolygonAnnot*>(annot))
    polygon->SetVertices(points);
  else if (auto* polyline = dynamic_cast<CReader_PolyLineAnnot*>(annot))
    polyline->SetVertices(points);
  else
    Reader_WriteVertices(annot->GetAnnotDict(), points);
}

// Every vertex moved by (dx, dy) page units.
void ShiftVertices(CReader_MarkupAnnot* annot, float dx, float dy) {
  CKL_ArrayTemplate<CKL_PointF> v = ReadVertices(annot);
  for (KL_INT32 i = 0; i < v.GetSize(); ++i) {
    v[i].x += dx;
    v[i].y += dy;
  }
  WriteVertices(annot, v);
}

// Owned by the caller: a copy of "Vertices", or an empty array.
CPDF_Array* CopyVertices(CReader_MarkupAnnot* annot) {
  CPDF_Dictionary* dict = annot->GetAnnotDict();
  CPDF_Array* copy = drawing_undo::CopyArray(dict ? dict->GetArray("Vertices") : nullptr);
  return copy ? copy : CPDF_Array::Create();
}

// Measuring annotations show their value in "Contents", which follows
// the geometry.
void UpdateMeasurement(IReader_App* app, CReader_MarkupAnnot* annot, bool closed) {
  const CKL_ByteString intent = annot->GetIntent();
  if (closed) {
    if (intent == "PolygonDimension" || dynamic_cast<CReader_AreaAnnot*>(annot))
      Reader_UpdateAreaLabel(app, annot);
  } else if (intent == "PolyLineDimension" || dynamic_cast<CReader_PerimeterAnnot*>(annot)) {
    Reader_UpdateMeasureLabel(app, annot);
  }
}

}  // namespace vertex_handler_detail

namespace vhd = vertex_handler_detail;
namespace dhs = drawing_handler_support;
namespace dts = drawing_tool_support;

float Reader_VertexHitTolerance(int32_t width, int32_t dpi) {
  const float w = width > 0 ? static_cast<float>(width) : 1.0f;
  const float d = dpi > 0 ? static_cast<float>(dpi) : 96.0f;
  return (w + 10) * 72 / d * 0.25f;
}

bool Reader_HitTestVertexChain(const CKL_ArrayTemplate<CKL_PointF>& v, bool closed, bool filled,
                               float x, float y, float tolerance) {
  const KL_INT32 n = v.GetSize();
  if (n == 0) return false;
  if (n == 1) return std::hypot(x - v[0].x, y - v[0].y) <= tolerance;
  const KL_INT32 segments = closed && n > 2 ? n : n - 1;
  for (KL_INT32 i = 0; i < segments; ++i) {
    const CKL_PointF& a = v[i];
    const CKL_PointF& b = v[(i + 1) % n];
    if (x < std::min(a.x, b.x) - tolerance || x > std::max(a.x, b.x) + tolerance ||
        y < std::min(a.y, b.y) - tolerance || y > std::max(a.y, b.y) + tolerance)
      continue;
    if (Reader_DistanceToLine(x, y, a.x, a.y, b.x, b.y) <= tolerance) return true;
  }
  if (!closed || !filled || n < 3) return false;
  bool inside = false;
  for (KL_INT32 i = 0, j = n - 1; i < n; j = i++) {
    const CKL_PointF& a = v[i];
    const CKL_PointF& b = v[j];
    if ((a.y > y) != (b.y > y) &&
        x < (static_cast<double>(b.x) - a.x) * (y - a.y) / (static_cast<double>(b.y) - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

void Reader_VertexNeighbours(int32_t index, int32_t count, bool closed, int32_t* before,
                             int32_t* after) {
  *before = -1;
  *after = -1;
  if (index < 0 || index >= count || count < 2) return;
  if (closed) {
    *before = (index + count - 1) % count;
    *after = (index + 1) % count;
    // Two vertices have one neighbour, reached both ways.
    if (*before == *after) *after = -1;
    return;
  }
  if (index > 0) *before = index - 1;
  if (index + 1 < count) *after = index + 1;
}

// ---- the family ----

CReader_VertexAnnotHandler::CReader_VertexAnnotHandler(CReader_App* app, const char* subtype,
                                                       const char* name, const char* tool,
                                                       const char* other_tool, uint32_t title,
                                                       bool closed)
    : CReader_MarkupHandler(app),
      subtype_(subtype),
      name_(name),
      tool_(tool),
      other_tool_(other_tool),
      title_(title),
      closed_(closed) {}

CReader_VertexAnnotHandler::~CReader_VertexAnnotHandler() = default;

CReader_MarkupAnnot* CReader_VertexAnnotHandler::AsVertexAnnot(CReader_Annot* annot) const {
  auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot);
  return markup && markup->GetSubtype() == subtype_ ? markup : nullptr;
}

int32_t CReader_VertexAnnotHandler::CanHandle(CReader_Annot* /*annot*/) {
  CReader_Tool* tool = GetApp() ? GetApp()->GetCurrentTool() : nullptr;
  if (!tool) return 0;
  const CKL_ByteString name = tool->GetName();
  return name == "Annot" || name == "Hand" || name == tool_ ||
         (!other_tool_.IsEmpty() && name == other_tool_);
}

int32_t CReader_VertexAnnotHandler::IsSelectable(const CKL_ByteString& /*kind*/) {
  return CanHandle(nullptr);
}

void CReader_VertexAnnotHandler::ForgetMove(CReader_Annot* annot) {
  if (move_.annot == annot) move_ = MoveRecord();
}

void CReader_VertexAnnotHandler::ReleaseAnnot(CReader_Annot* annot) {
  ForgetMove(annot);
  if (drag_annot_ == annot) {
    drag_annot_ = nullptr;
    drag_vertices_.RemoveAll();
  }
  delete annot;
}

int32_t CReader_VertexAnnotHandler::HitTest(CReader_PageView* page_view, CReader_Annot* annot,
                                            const POINT& point) {
  CReader_MarkupAnnot* markup = AsVertexAnnot(annot);
  CPDF_Dictionary* dict = markup ? markup->GetAnnotDict() : nullptr;
  if (!page_view || !dict || !dict->HasKey("Vertices")) return 0;
  const CKL_PointF at = vhd::ToPage(page_view, point);
  CKL_FloatRect rect = markup->GetRect();
  rect.Normalize();
  if (!Reader_PointInRect(at.x, at.y, rect)) return 0;
  int32_t width = 1;
  if (!markup->GetBorderWidth(width)) width = 1;
  uint32_t fill = 0;
  int32_t none = 1;
  const bool filled = closed_ && markup->GetInteriorColor(fill, none) && !none;
  return Reader_HitTestVertexChain(vhd::ReadVertices(markup), closed_, filled, at.x, at.y,
                                   Reader_VertexHitTolerance(width, vhd::ScreenDpi()))
             ? 1
             : 0;
}

void CReader_VertexAnnotHandler::OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                                        CKL_RenderDevice* device, const CKL_Matrix& matrix,
                                        const KL_RECT& /*clip*/, uint32_t /*flags*/) {
  DrawAppearance(annot, device, matrix);
  CReader_MarkupAnnot* markup = AsVertexAnnot(annot);
  if (!markup || !markup->IsSelected() || !dc || !page_view) return;
  uint32_t color = 0;
  markup->GetColor(color);
  CReader_Document* document = ink_support::DocumentOf(annot);
  DrawVertexHandles(dc, annot, page_view, color, document && document->GetFocusAnnot() == annot);
}

void CReader_VertexAnnotHandler::DrawVertexHandles(HDC dc, CReader_Annot* annot,
                                                   CReader_PageView* page_view, uint32_t color,
                                                   bool filled) {
  CReader_MarkupAnnot* markup = AsVertexAnnot(annot);
  if (!dc || !markup || !page_view) return;
  const CKL_ArrayTemplate<CKL_PointF> v = vhd::ReadVertices(markup);
  const KL_INT32 n = v.GetSize();
  const KL_INT32 segments = closed_ && n > 2 ? n : n - 1;
  for (KL_INT32 i = 0; i < segments; ++i)
    Reader_DrawLineHandles(dc, page_view, color, v[i], v[(i + 1) % n], filled);
}

int32_t CReader_VertexAnnotHandler::HitVertex(CReader_Annot* annot, CReader_PageView* page_view,
                                              const POINT& point, bool record) {
  hit_vertex_ = 0;
  CReader_MarkupAnnot* markup = AsVertexAnnot(annot);
  if (markup && page_view) {
    const CKL_ArrayTemplate<CKL_PointF> v = vhd::ReadVertices(markup);
    for (KL_INT32 i = 0; i < v.GetSize(); ++i) {
      const POINT p = vhd::ToWindow(page_view, v[i]);
      if (std::labs(point.x - p.x) <= vhd::kVertexHalf &&
          std::labs(point.y - p.y) <= vhd::kVertexHalf)
        hit_vertex_ = i + 1;
    }
  }
  if (hit_vertex_ && record) drag_start_ = point;
  vhd::SetFrameworkCursor(GetApp(), hit_vertex_ ? vhd::kCursorMove : vhd::kCursorArrow);
  return hit_vertex_;
}

int32_t CReader_VertexAnnotHandler::OnLButtonDown(CReader_PageView* page_view, CReader_Annot* annot,
                                                  uint32_t /*flags*/, const POINT& point) {
  if (annot && annot->IsSelected())
    HitVertex(annot, page_view, point, true);
  else
    hit_vertex_ = 0;
  return 1;
}

int32_t CReader_VertexAnnotHandler::OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot,
                                                uint32_t flags, const POINT& point) {
  if (annot && annot->IsSelected()) {
    HitVertex(annot, page_view, point, false);
  } else {
    hit_vertex_ = 0;
    vhd::SetFrameworkCursor(GetApp(), vhd::kCursorArrow);
  }
  if (point.x == last_hover_.x && point.y == last_hover_.y) return 1;
  CReader_MarkupHandler::OnMouseMove(page_view, annot, flags, point);
  last_hover_ = point;
  return 1;
}

int32_t CReader_VertexAnnotHandler::HitTestHandle(CReader_PageView* /*page_view*/,
                                                  CReader_Annot* /*annot*/,
                                                  const POINT& /*point*/) {
  return hit_vertex_ ? hit_vertex_ + 2 : 1;
}

void CReader_VertexAnnotHandler::OnResizing(CReader_PageView* page_view, CReader_Annot* annot,
                                            int32_t mode, const POINT& down, const POINT& previous,
                                            const POINT& point, int32_t first) {
  CReader_MarkupAnnot* markup = AsVertexAnnot(annot);
  if (!markup || !page_view) return;
  if (first) CReader_MarkupHandler::OnResizing(page_view, annot, mode, down, previous, point, 1);
  KL_RECT page{0, 0, 0, 0};
  page_view->GetPageRect(&page);
  const POINT current{std::clamp<LONG>(point.x, page.left, std::max(page.left, page.right)),
                      std::clamp<LONG>(point.y, page.top, std::max(page.top, page.bottom))};
  if (first || drag_annot_ != annot) {
    drag_annot_ = annot;
    drag_vertices_ = vhd::ReadVertices(markup);
    const int32_t start = mode - 3;
    drag_position_ = start >= 0 && start < drag_vertices_.GetSize()
                         ? vhd::ToWindow(page_view, drag_vertices_[start])
                         : drag_start_;
  }
  const int32_t index = mode - 3;
  const int32_t count = drag_vertices_.GetSize();
  if (index < 0 || index >= count) return;
  drag_vertices_[index] = vhd::ToPage(page_view, drag_position_);
  Reader_InvalidatePointsRect(page_view, drag_vertices_);
  vhd::SetFrameworkCursor(GetApp(), vhd::kCursorMove);
  int32_t before = -1, after = -1;
  Reader_VertexNeighbours(index, count, closed_, &before, &after);
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(GetApp())) {
    for (int32_t neighbour : {before, after}) {
      if (neighbour < 0) continue;
      manager->AddDragPoint(page_view, current, KL_PT_MOVETO, kDragOutlineBorderPath);
      manager->AddDragPoint(page_view, vhd::ToWindow(page_view, drag_vertices_[neighbour]),
                            KL_PT_LINETO, kDragOutlineBorderPath);
    }
  }
  drag_position_ = current;
  drag_vertices_[index] = vhd::ToPage(page_view, current);
  Reader_InvalidatePointsRect(page_view, drag_vertices_);
}

void CReader_VertexAnnotHandler::RefreshPopup(CReader_PageView* page_view,
                                              CReader_MarkupAnnot* annot) {
  CReader_MarkupPopup* popup = annot->GetPopup(true);
  if (!popup) return;
  popup->RefreshWndDate(page_view);
  popup->SetWndAnchor(annot->GetAnchorPoint(), nullptr);
}

void CReader_VertexAnnotHandler::RepaintWindowRects(CReader_PageView* page_view,
                                                    CReader_MarkupAnnot* annot,
                                                    const KL_RECT& old_rect) {
  const KL_RECT now = ink_support::WindowRect(page_view, annot, 0);
  const KL_RECT both = dts::Grown(dts::BoxUnion(old_rect, now), vhd::kRepaintMargin);
  CKL_FloatRect area(0, 0, 0, 0);
  page_view->DeviceRectToPage(both.left, both.top, both.right, both.bottom, &area);
  ink_support::RepaintPageArea(annot->GetOwnerPage(), area, 0);
  ink_support::RepaintAnnot(annot);
}

void CReader_VertexAnnotHandler::OnResized(CReader_PageView* page_view, CReader_Annot* annot,
                                           int32_t mode, const POINT& /*down*/,
                                           const POINT& /*point*/) {
  CReader_MarkupAnnot* markup = AsVertexAnnot(annot);
  if (!markup || !page_view) return;
  IReader_App* app = GetApp();
  CReader_Page* page = markup->GetOwnerPage();
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  const KL_RECT old_rect = ink_support::WindowRect(page_view, markup, 0);
  CKL_ArrayTemplate<CKL_PointF> v = vhd::ReadVertices(markup);
  const int32_t index = mode - 3;
  if (drag_annot_ == annot && index >= 0 && index < v.GetSize()) {
    CKL_DateTime old_date;
    markup->GetModifiedDate(old_date);
    CPDF_Array* before = vhd::CopyVertices(markup);
    const CKL_PointF q = vhd::ToPage(page_view, drag_position_);
    int32_t prev = -1, next = -1;
    Reader_VertexNeighbours(index, v.GetSize(), closed_, &prev, &next);
    uint32_t color = 0;
    markup->GetColor(color);
    for (int32_t neighbour : {prev, next})
      if (neighbour >= 0) Reader_DrawXorLine(page_view, q, v[neighbour], color);
    v[index] = q;
    vhd::WriteVertices(markup, v);
    vhd::UpdateMeasurement(app, markup, closed_);
    markup->ResetAppearance();
    const CKL_DateTime now;
    markup->SetModifiedDate(now);
    if (CReader_MarkupPopup* popup = markup->GetPopup(true)) {
      popup->RefreshWndDate(page_view);
      popup->SetWndAnchor(markup->GetAnchorPoint(), nullptr);
      if (popup->GetOpen()) popup->ShowWndConnector(true, page_view);
      popup->SetWndContents(markup->GetContents(), nullptr);
    }
    if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app)) panel->UpdateAnnot(markup, 1);
    auto* item = new CReader_AnnotGeometryUndoItem(page, markup->GetAnnotDict());
    item->caption =
        Reader_FormatPackStringText(app, vhd::kStringChange, dhs::SubjectOr(markup, app, title_));
    item->before = before;
    item->after = vhd::CopyVertices(markup);
    item->undo_time = old_date;
    item->redo_time = now;
    dhs::AddUndo(app, document, item);
  }
  drag_annot_ = nullptr;
  drag_vertices_.RemoveAll();
  RepaintWindowRects(page_view, markup, old_rect);
  dhs::FinishChange(app, document);
}

int32_t CReader_VertexAnnotHandler::OnMoving(CReader_PageView* page_view, CReader_Annot* annot,
                                             const KL_RECT& previous, const KL_RECT& next,
                                             int32_t first) {
  CReader_MarkupAnnot* markup = AsVertexAnnot(annot);
  if (!markup || !page_view) return 1;
  const bool starting = first || move_.annot != annot;
  if (starting) {
    CReader_MarkupHandler::OnMoving(page_view, annot, previous, next, 1);
    move_ = MoveRecord();
    move_.annot = annot;
    move_.start = previous;
  }
  const POINT a = dhs::Centre(next), b = dhs::Centre(move_.start);
  const int32_t dx = a.x - b.x, dy = a.y - b.y;
  const CKL_ArrayTemplate<CKL_PointF> v = vhd::ReadVertices(markup);
  if (v.GetSize() == 0) return 1;
  CReader_AnnotHandlerMgr* manager = starting ? nullptr : Reader_GetAnnotHandlerMgr(GetApp());
  KL_RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (KL_INT32 i = 0; i < v.GetSize(); ++i) {
    const POINT w = vhd::ToWindow(page_view, v[i]);
    const POINT p{w.x + dx, w.y + dy};
    if (manager)
      manager->AddDragPoint(page_view, p, i == 0 ? KL_PT_MOVETO : KL_PT_LINETO,
                            kDragOutlineBorderPath);
    box = KL_RECT{std::min<int32_t>(box.left, p.x), std::min<int32_t>(box.top, p.y),
                  std::max<int32_t>(box.right, p.x), std::max<int32_t>(box.bottom, p.y)};
  }
  if (manager && closed_ && v.GetSize() > 2)
    manager->AddDragPoint(
        page_view,
        POINT{vhd::ToWindow(page_view, v[0]).x + dx, vhd::ToWindow(page_view, v[0]).y + dy},
        KL_PT_LINETO, kDragOutlineBorderPath);
  const KL_RECT area = move_.has_box ? dts::BoxUnion(move_.box, box) : box;
  ink_support::InvalidateWindowRect(page_view, dts::Grown(area, vhd::kRepaintMargin));
  move_.box = box;
  move_.has_box = true;
  move_.target = next;
  return 1;
}

void CReader_VertexAnnotHandler::ShiftWithUndo(CReader_PageView* page_view,
                                               CReader_MarkupAnnot* annot, float dx, float dy) {
  IReader_App* app = GetApp();
  CReader_Page* page = annot->GetOwnerPage();
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  CPDF_Dictionary* dict = annot->GetAnnotDict();
  if (!page || !dict || !dict->HasKey("Vertices")) return;
  const KL_RECT old_rect = ink_support::WindowRect(page_view, annot, 0);
  CKL_DateTime old_date;
  annot->GetModifiedDate(old_date);
  CPDF_Array* before = vhd::CopyVertices(annot);
  vhd::ShiftVertices(annot, dx, dy);
  annot->ResetAppearance();
  const CKL_DateTime now;
  annot->SetModifiedDate(now);
  if (CReader_MarkupPopup* popup = annot->GetPopup(true)) {
    popup->SetWndAnchor(annot->GetAnchorPoint(), nullptr);
    popup->RefreshWndDate(page_view);
    // The connector belongs to the focus annotation, or in a group to its
    // head.
    CReader_Annot* focus = document ? document->GetFocusAnnot() : nullptr;
    const bool owner = annot->IsGroupMember() ? annot->IsGroupHead() : focus == annot;
    popup->ShowWndConnector(popup->GetOpen() && owner, page_view);
  }
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app)) panel->UpdateAnnot(annot, 1);
  RepaintWindowRects(page_view, annot, old_rect);
  auto* item = new CReader_AnnotGeometryUndoItem(page, dict);
  item->caption =
      Reader_FormatPackStringText(app, vhd::kStringMove, dhs::SubjectOr(annot, app, title_));
  item->before = before;
  item->after = vhd::CopyVertices(annot);
  item->undo_time = old_date;
  item->redo_time = now;
  dhs::AddUndo(app, document, item);
  dhs::FinishChange(app, document);
}

void CReader_VertexAnnotHandler::OnMoved(CReader_PageView* page_view, CReader_Annot* annot,
                                         const KL_RECT& old_rect, const KL_RECT& new_rect) {
  CReader_MarkupAnnot* markup = AsVertexAnnot(annot);
  ForgetMove(annot);
  if (!markup || !page_view) return;
  const POINT a = dhs::Centre(new_rect), b = dhs::Centre(old_rect);
  float dx = 0, dy = 0;
  dhs::PageOffset(page_view, a.x - b.x, a.y - b.y, &dx, &dy);
  if (closed_)
    Reader_DrawXorPolygon(markup, page_view, a.x - b.x, a.y - b.y);
  else
    Reader_DrawXorPolyline(markup, page_view, a.x - b.x, a.y - b.y);
  ShiftWithUndo(page_view, markup, dx, dy);
}

void CReader_VertexAnnotHandler::OnMovedToPage(CReader_PageView* page_view,
                                               CReader_PageView* target, CReader_Annot* annot,
                                               const KL_RECT& old_rect, const KL_RECT& new_rect) {
  CReader_MarkupAnnot* markup = AsVertexAnnot(annot);
  ForgetMove(annot);
  CReader_Page* from = page_view ? page_view->GetPage() : nullptr;
  CReader_Page* to = target ? target->GetPage() : nullptr;
  CPDF_Dictionary* dict = markup ? markup->GetAnnotDict() : nullptr;
  if (!markup || !from || !to || from == to || !dict || !dict->HasKey("Vertices")) return;
  IReader_App* app = GetApp();
  const dhs::PopupBefore popup_before = dhs::NotePopup(markup);
  const KL_RECT old_window = ink_support::WindowRect(page_view, markup, 0);
  CKL_DateTime old_date;
  markup->GetModifiedDate(old_date);
  CPDF_Array* before = vhd::CopyVertices(markup);
  const POINT a = dhs::Centre(new_rect), b = dhs::Centre(old_rect);
  float dx = 0, dy = 0;
  dhs::PageOffset(page_view, a.x - b.x, a.y - b.y, &dx, &dy);
  CKL_ArrayTemplate<CKL_PointF> v = vhd::ReadVertices(markup);
  for (KL_INT32 i = 0; i < v.GetSize(); ++i) {
    const POINT w = vhd::ToWindow(page_view, CKL_PointF{v[i].x + dx, v[i].y + dy});
    v[i] = vhd::ToPage(target, w);
  }
  vhd::WriteVertices(markup, v);
  markup->ResetAppearance();
  markup->SetModifiedDate(CKL_DateTime());
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app)) panel->UpdateAnnot(markup, 1);
  MoveAnnotToPage(page_view, target, markup, old_rect, new_rect);
  if (!to->ContainsAnnot(markup)) {
    before->Release();
    return;
  }
  ink_support::RepaintAnnot(markup);
  CKL_FloatRect old_area(0, 0, 0, 0);
  const KL_RECT grown = dts::Grown(old_window, vhd::kRepaintMargin);
  page_view->DeviceRectToPage(grown.left, grown.top, grown.right, grown.bottom, &old_area);
  ink_support::RepaintPageArea(from, old_area, 0);
  CReader_Document* document = to->GetDocument();
  auto* item = new CReader_AnnotPageMoveUndoItem(from, to, dict);
  item->caption =
      Reader_FormatPackStringText(app, vhd::kStringMove, dhs::SubjectOr(markup, app, title_));
  item->before = before;
  item->after = vhd::CopyVertices(markup);
  item->undo_time = old_date;
  markup->GetModifiedDate(item->redo_time);
  dhs::SetPopupMove(item, markup, popup_before);
  dhs::AddUndo(app, document, item);
  dhs::FinishChange(app, document);
}

void CReader_VertexAnnotHandler::SetAnnotRect(CReader_PageView* page_view, CReader_Annot* annot,
                                              const CKL_FloatRect& rect, int32_t /*code*/) {
  CReader_MarkupAnnot* markup = AsVertexAnnot(annot);
  if (!markup) return;
  CKL_FloatRect current = markup->GetRect();
  current.Normalize();
  CKL_FloatRect next = rect;
  next.Normalize();
  CReader_PageView* view = page_view ? page_view : dhs::PageViewOf(markup);
  if (!view) return;
  ShiftWithUndo(view, markup, next.left - current.left, next.top - current.top);
}

int32_t CReader_VertexAnnotHandler::SupportsMenuGroup(const CKL_ByteString& /*kind*/,
                                                      int32_t group) {
  return group == kAnnotMenuSize ? 0 : 1;
}

CKL_WideString CReader_VertexAnnotHandler::GetKindTitle(const CKL_ByteString& /*kind*/) {
  CKL_WideString title = Reader_LoadPackString(GetApp(), title_);
  title += u" ";
  title += Reader_LoadPackString(GetApp(), vhd::kStringProperties);
  return title;
}

void CReader_VertexAnnotHandler::OffsetToRect(CReader_Annot* annot, const CKL_FloatRect& rect) {
  CReader_MarkupAnnot* markup = AsVertexAnnot(annot);
  float dx = 0, dy = 0;
  if (!markup || !dhs::CentreOffsetTo(markup, rect, &dx, &dy)) return;
  vhd::ShiftVertices(markup, dx, dy);
  markup->ResetAppearance();
}

void CReader_VertexAnnotHandler::AdjustPasted(CReader_Annot* annot, const CKL_FloatRect& rect) {
  CReader_MarkupAnnot* markup = AsVertexAnnot(annot);
  CPDF_Dictionary* dict = markup ? markup->GetAnnotDict() : nullptr;
  float dx = 0, dy = 0;
  // A pasted element without vertices gets none made up here.
  if (!dict || !dict->HasKey("Vertices") ||
      !dhs::PageCentreOffset(markup->GetRect(), rect, &dx, &dy))
    return;
  vhd::ShiftVertices(markup, dx, dy);
}

// ---- the members ----

CReader_PolyLineAnnotHandler::CReader_PolyLineAnnotHandler(CReader_App* app)
    : CReader_VertexAnnotHandler(app, "PolyLine", "PolyLineAnnotHandler", "PolyLine", "", 24044,
                                 false) {}

CReader_Annot* CReader_PolyLineAnnotHandler::NewAnnot(CPDF_Dictionary* annot_dict,
                                                      CReader_Page* page) {
  CPDF_Annotation* core = Reader_FindCoreAnnot(page, annot_dict);
  if (!core) return nullptr;
  CReader_Tool* tool = GetApp() ? GetApp()->GetCurrentTool() : nullptr;
  if (tool && tool->GetName() == "Perimeter") return new CReader_PerimeterAnnot(core, page);
  return new CReader_PolyLineAnnot(core, page);
}

CReader_PolygonAnnotHandler::CReader_PolygonAnnotHandler(CReader_App* app)
    : CReader_VertexAnnotHandler(app, "Polygon", "PolygonAnnotHandler", "Polygon", "Cloudy", 24043,
                                 true) {}

CReader_Annot* CReader_PolygonAnnotHandler::NewAnnot(CPDF_Dictionary* annot_dict,
                                                     CReader_Page* page) {
  CPDF_Annotation* core = Reader_FindCoreAnnot(page, annot_dict);
  if (!core) return nullptr;
  CReader_Tool* tool = GetApp() ? GetApp()->GetCurrentTool() : nullptr;
  const CKL_ByteString name = tool ? tool->GetName() : CKL_ByteString();
  if (name == "Cloudy") return new CReader_CloudAnnot(core, page);
  if (name == "Area") return new CReader_AreaAnnot(core, page);
  return new CReader_PolygonAnnot(core, page);
}
