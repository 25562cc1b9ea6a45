#include "markup/drawing/handlers/creader_boxshapehandler.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/annots/reader_devicebox.h"
#include "annot/undo/creader_undomanager.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/tools/creader_tool.h"
#include "base/ckl_datetime.h"
#include "base/ckl_privatedata.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/drawing/annots/creader_circleannot.h"
#include "markup/drawing/annots/creader_squareannot.h"
#include "markup/drawing/annots/reader_boxshapes.h"
#include "markup/drawing/feedback/reader_boxshapepreview.h"
#include "markup/drawing/feedback/reader_drawingfeedback.h"
#include "markup/drawing/handlers/reader_drawinghandlersupport.h"
#include "markup/drawing/reader_drawingstrings.h"
#include "markup/drawing/shapes/reader_drawinggeometry.h"
#include "markup/drawing/tools/reader_drawingtoolsupport.h"
#include "markup/drawing/tools/reader_inksupport.h"
#include "markup/drawing/undo/creader_drawingundoitems.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win_input.h"

namespace boxshape_handler_detail {

constexpr uint32_t kStringMove = 24047;
constexpr uint32_t kStringChange = 24048;
constexpr uint32_t kStringProperties = 24054;
constexpr int32_t kViewMargin = 5;
// Screen pixels as page units: n x 72 / the larger resolution x 0.5.
constexpr float kPixelScale = 1.0f / 72;

// The cursors of the grips, as the handler manager's cursor cache numbers
// them: 0 north-west/south-east, 1 north-east/south-west, 2 west/east,
// 3 north/south.
constexpr int32_t kEllipseGripCursors[5] = {-1, 2, 3, 2, 3};
constexpr int32_t kRectangleGripCursors[9] = {-1, 0, 2, 1, 3, 0, 2, 1, 3};

// What a move keeps between the router's steps: attached to the core
// annotation under the handler's key, replaced at the first step of every
// move and freed with the core annotation.
struct BoxMoveRecord : CKL_PrivateObject {
  CReader_Annot* annot = nullptr;
  KL_RECT start{0, 0, 0, 0};
  KL_RECT current{0, 0, 0, 0};
  KL_RECT feedback{0, 0, 0, 0};
};

CReader_MarkupAnnot* AsMarkup(CReader_Annot* annot) {
  return dynamic_cast<CReader_MarkupAnnot*>(annot);
}

CKL_FloatRect InnerRectOf(CReader_MarkupAnnot* annot) {
  CKL_FloatRect inner(0, 0, 0, 0);
  if (auto* circle = dynamic_cast<CReader_CircleAnnot*>(annot))
    circle->GetInnerRect(inner);
  else if (auto* square = dynamic_cast<CReader_SquareAnnot*>(annot))
    square->GetInnerRect(inner);
  else if (annot)
    inner = Reader_BoxShapeInnerRect(annot);
  return inner;
}

void SetInnerRectOf(CReader_MarkupAnnot* annot, const CKL_FloatRect& inner) {
  if (auto* circle = dynamic_cast<CReader_CircleAnnot*>(annot))
    circle->SetInnerRect(inner);
  else if (auto* square = dynamic_cast<CReader_SquareAnnot*>(annot))
    square->SetInnerRect(inner);
  else if (annot)
    Reader_BoxShapeSetInnerRect(annot, inner);
}

RECT ToRect(const KL_RECT& rect) { return RECT{rect.left, rect.top, rect.right, rect.bottom}; }

float PixelsAsPageUnits(float pixels) {
  float value = 0;
  Reader_PixelsToPageUnits(pixels, &value, kPixelScale);
  return value;
}

CKL_FloatRect GrowPage(const CKL_FloatRect& rect, float by) {
  return CKL_FloatRect(rect.left - by, rect.right + by, rect.bottom - by, rect.top + by);
}

bool InsideShape(bool ellipse, float x, float y, const CKL_FloatRect& rect) {
  return ellipse ? Reader_PointInEllipse(x, y, rect) : Reader_PointInRect(x, y, rect);
}

// Truncation of a finite or infinite value into the pixel range.
int32_t TruncSide(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int32_t>(std::clamp(value, -1.0e9, 1.0e9));
}

double Ratio(int32_t delta, int32_t divisor) {
  return std::fabs(static_cast<double>(delta) / static_cast<double>(divisor));
}

}  // namespace boxshape_handler_detail

namespace bhd = boxshape_handler_detail;
namespace dhs = drawing_handler_support;
namespace dts = drawing_tool_support;

int32_t Reader_BoxShapeGripAt(const Reader_BoxShapeHandlerKind& kind, const KL_RECT& rect,
                              const POINT& point) {
  const int32_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  const int32_t cx = (l + r) / 2, cy = (t + b) / 2;
  const POINT ellipse[4] = {{l, cy}, {cx, b}, {r, cy}, {cx, t}};
  const POINT box[8] = {{l, t}, {l, cy}, {l, b}, {cx, b}, {r, b}, {r, cy}, {r, t}, {cx, t}};
  const POINT* grips = kind.ellipse ? ellipse : box;
  const int32_t count = kind.ellipse ? 4 : 8;
  int32_t found = 0;
  for (int32_t i = 0; i < count; ++i) {
    const POINT& g = grips[i];
    if (point.x >= g.x - kind.grip_before && point.x < g.x + kind.grip_after &&
        point.y >= g.y - kind.grip_before && point.y < g.y + kind.grip_after)
      found = i + 1;
  }
  return found;
}

KL_RECT Reader_BoxShapeResizeRect(const Reader_BoxShapeHandlerKind& kind, const KL_RECT& start,
                                  int32_t grip, const POINT& point, bool square) {
  const int32_t L = start.left, T = start.top, R = start.right, B = start.bottom;
  const int32_t W = R - L, H = B - T;
  const int32_t x = point.x, y = point.y;
  KL_RECT r = start;
  // The sides of each grip: left, top, right, bottom.
  static constexpr bool kEllipseSides[5][4] = {{},
                                               {true, false, false, false},
                                               {false, false, false, true},
                                               {false, false, true, false},
                                               {false, true, false, false}};
  static constexpr bool kBoxSides[9][4] = {{},
                                           {true, true, false, false},
                                           {true, false, false, false},
                                           {true, false, false, true},
                                           {false, false, false, true},
                                           {false, false, true, true},
                                           {false, false, true, false},
                                           {false, true, true, false},
                                           {false, true, false, false}};
  if (grip < 1 || grip > kind.grip_count) return r;
  const bool* sides = kind.ellipse ? kEllipseSides[grip] : kBoxSides[grip];
  auto follow = [&]() {
    if (sides[0]) r.left = x;
    if (sides[1]) r.top = y;
    if (sides[2]) r.right = x;
    if (sides[3]) r.bottom = y;
    return r;
  };
  if (!square) return follow();
  const bool horizontal = sides[0] || sides[2];
  const bool vertical = sides[1] || sides[3];
  // A shape less than a pixel wide or high has no ratio to keep in that
  // direction: the sides follow the pointer.
  if ((horizontal && W == 0) || (vertical && H == 0)) return follow();
  const int32_t larger = std::max(W, H);
  auto centre_vertically = [&](int32_t s) {
    r.top = (T + B) / 2 - s / 2;
    r.bottom = r.top + s;
  };
  auto centre_horizontally = [&](int32_t s) {
    r.left = (L + R) / 2 - s / 2;
    r.right = r.left + s;
  };
  int32_t s = 0;
  if (kind.ellipse) {
    switch (grip) {
      case 1:
        s = bhd::TruncSide(bhd::Ratio(x - R, W) * larger);
        r.left = R - s;
        centre_vertically(s);
        break;
      case 2:
        s = bhd::TruncSide(H * bhd::Ratio(y - T, H));
        r.bottom = T + s;
        centre_horizontally(s);
        break;
      case 3:
        s = bhd::TruncSide(bhd::Ratio(x - L, W) * larger);
        r.right = L + s;
        centre_vertically(s);
        break;
      case 4:
        s = bhd::TruncSide(H * bhd::Ratio(y - B, H));
        r.top = B - s;
        centre_horizontally(s);
        break;
      default:
        break;
    }
    return r;
  }
  switch (grip) {
    case 1:
      s = bhd::TruncSide(std::min(bhd::Ratio(x - R, W), bhd::Ratio(y - B, H)) * larger);
      r.left = R - s;
      r.top = B - s;
      break;
    case 2:
      s = bhd::TruncSide(W * bhd::Ratio(x - R, W));
      r.left = R - s;
      centre_vertically(s);
      break;
    case 3:
      s = bhd::TruncSide(std::min(bhd::Ratio(x - R, W), bhd::Ratio(y - T, H)) * larger);
      r.left = R - s;
      r.bottom = T + s;
      break;
    case 4:
      s = bhd::TruncSide(H * bhd::Ratio(y - T, H));
      r.bottom = T + s;
      centre_horizontally(s);
      break;
    case 5:
      s = bhd::TruncSide(std::min(bhd::Ratio(x - L, W), bhd::Ratio(y - T, H)) * larger);
      r.right = L + s;
      r.bottom = T + s;
      break;
    case 6:
      s = bhd::TruncSide(bhd::Ratio(x - L, W) * H);
      r.right = L + s;
      centre_vertically(s);
      break;
    case 7:
      s = bhd::TruncSide(std::min(bhd::Ratio(x - L, W), bhd::Ratio(y - B, H)) * larger);
      r.right = L + s;
      r.top = B - s;
      break;
    case 8:
      s = bhd::TruncSide(H * bhd::Ratio(y - B, H));
      r.top = B - s;
      centre_horizontally(s);
      break;
    default:
      break;
  }
  return r;
}

CReader_BoxShapeHandler::CReader_BoxShapeHandler(CReader_App* app,
                                                 const Reader_BoxShapeHandlerKind& kind)
    : CReader_MarkupHandler(app), kind_(kind) {}

CReader_BoxShapeHandler::~CReader_BoxShapeHandler() = default;

int32_t CReader_BoxShapeHandler::CanHandle(CReader_Annot* /*annot*/) {
  CReader_Tool* tool = GetApp() ? GetApp()->GetCurrentTool() : nullptr;
  if (!tool) return 0;
  const CKL_ByteString name = tool->GetName();
  return name == "Annot" || name == kind_.tool_name || name == "Hand";
}

int32_t CReader_BoxShapeHandler::IsSelectable(const CKL_ByteString& /*kind*/) {
  return CanHandle(nullptr);
}

CReader_Annot* CReader_BoxShapeHandler::NewAnnot(CPDF_Dictionary* annot_dict, CReader_Page* page) {
  CPDF_Annotation* core = Reader_FindCoreAnnot(page, annot_dict);
  if (!core) return nullptr;
  if (kind_.ellipse) return new CReader_CircleAnnot(core, page);
  return new CReader_SquareAnnot(core, page);
}

void CReader_BoxShapeHandler::ForgetMove(CReader_Annot* annot) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  if (core && core->GetPrivateData(this)) core->SetPrivateObj(this, nullptr);
}

void CReader_BoxShapeHandler::ReleaseAnnot(CReader_Annot* annot) {
  // A move record must not keep pointing at the object once it is gone.
  ForgetMove(annot);
  delete annot;
}

KL_RECT CReader_BoxShapeHandler::GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) {
  return ink_support::WindowRect(page_view, annot, bhd::kViewMargin);
}

KL_RECT CReader_BoxShapeHandler::InnerWindowRect(CReader_PageView* page_view,
                                                 CReader_Annot* annot) {
  KL_RECT out{0, 0, 0, 0};
  CReader_MarkupAnnot* markup = bhd::AsMarkup(annot);
  if (!page_view || !markup) return out;
  CKL_FloatRect inner = bhd::InnerRectOf(markup);
  inner.Normalize();
  return Reader_PageRectToDeviceBox(page_view, inner);
}

int32_t CReader_BoxShapeHandler::HitTest(CReader_PageView* page_view, CReader_Annot* annot,
                                         const POINT& point) {
  CReader_MarkupAnnot* markup = bhd::AsMarkup(annot);
  if (!page_view || !markup) return 0;
  CKL_FloatRect inner = bhd::InnerRectOf(markup);
  inner.Normalize();
  const KL_RECT grown = dts::Grown(InnerWindowRect(page_view, annot), bhd::kViewMargin);
  CKL_FloatRect area(0, 0, 0, 0);
  page_view->DeviceRectToPage(grown.left, grown.top, grown.right, grown.bottom, &area);
  area.Normalize();
  float x = 0, y = 0;
  page_view->DeviceToPage(point.x, point.y, &x, &y);
  if (!bhd::InsideShape(kind_.ellipse, x, y, area)) return 0;
  int32_t width = 1;
  markup->GetBorderWidth(width);
  if (kind_.ellipse) width = std::max(width, 1);
  const float outer_by = bhd::PixelsAsPageUnits(static_cast<float>(kind_.ellipse ? 5 : width + 10));
  const float hole_by =
      bhd::PixelsAsPageUnits(static_cast<float>(width + (kind_.ellipse ? 5 : 10)));
  if (!bhd::InsideShape(kind_.ellipse, x, y, bhd::GrowPage(inner, outer_by))) return 0;
  uint32_t interior = 0;
  int32_t none = 1;
  markup->GetInteriorColor(interior, none);
  if (none == 0) return 1;
  // A shape too small to keep a hole is hit everywhere inside.
  const CKL_FloatRect hole = bhd::GrowPage(inner, -hole_by);
  if (!(hole.left < hole.right) || !(hole.bottom < hole.top)) return 1;
  return bhd::InsideShape(kind_.ellipse, x, y, hole) ? 0 : 1;
}

void CReader_BoxShapeHandler::OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                                     CKL_RenderDevice* device, const CKL_Matrix& matrix,
                                     const KL_RECT& /*clip*/, uint32_t /*flags*/) {
  DrawAppearance(annot, device, matrix);
  CReader_MarkupAnnot* markup = bhd::AsMarkup(annot);
  if (!markup || !markup->IsSelected() || !dc || !page_view) return;
  uint32_t color = 0;
  markup->GetColor(color);
  CReader_Document* document = ink_support::DocumentOf(annot);
  const bool focus = document && document->GetFocusAnnot() == annot;
  DrawSelection(dc, color, InnerWindowRect(page_view, annot), focus);
}

void CReader_EllipseAnnotHandler::DrawSelection(HDC dc, uint32_t color, const KL_RECT& rect,
                                                bool focus) {
  if (!dc) return;
  const COLORREF decoration = Reader_XorColor(color);
  LOGBRUSH line{};
  line.lbStyle = BS_SOLID;
  line.lbColor = decoration;
  HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 1, &line, 0, nullptr);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Ellipse(dc, rect.left, rect.top, rect.right, rect.bottom);
  HBRUSH brush = CreateSolidBrush(focus ? decoration : 0xFFFFFF);
  SelectObject(dc, brush);
  const int32_t cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
  const POINT grips[4] = {{rect.left, cy}, {cx, rect.bottom}, {rect.right, cy}, {cx, rect.top}};
  for (const POINT& g : grips) Rectangle(dc, g.x - 3, g.y - 3, g.x + 4, g.y + 4);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void CReader_RectangleAnnotHandler::DrawSelection(HDC dc, uint32_t color, const KL_RECT& rect,
                                                  bool focus) {
  Reader_DrawRectHandles(dc, color, rect.left, rect.top, rect.right, rect.bottom, focus);
}

void CReader_BoxShapeHandler::UpdateGripHover(const KL_RECT& rect, const POINT& point) {
  grip_ = Reader_BoxShapeGripAt(kind_, rect, point);
  HCURSOR cursor = nullptr;
  if (grip_ > 0) {
    const int32_t index =
        kind_.ellipse ? bhd::kEllipseGripCursors[grip_] : bhd::kRectangleGripCursors[grip_];
    if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(GetApp()))
      cursor = manager->GetCursor(index);
  } else {
    cursor = LoadCursorW(nullptr, IDC_ARROW);
  }
  if (cursor) SetCursor(cursor);
}

int32_t CReader_BoxShapeHandler::OnLButtonDown(CReader_PageView* page_view, CReader_Annot* annot,
                                               uint32_t /*flags*/, const POINT& point) {
  start_ = current_ = InnerWindowRect(page_view, annot);
  // A grip hovered over another shape never starts a drag of this one.
  if (annot && annot->IsSelected())
    UpdateGripHover(start_, point);
  else
    grip_ = 0;
  return 1;
}

int32_t CReader_BoxShapeHandler::OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot,
                                             uint32_t flags, const POINT& point) {
  if (annot && annot->IsSelected()) {
    UpdateGripHover(InnerWindowRect(page_view, annot), point);
  } else {
    grip_ = 0;
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  }
  // The base restarts the hover timer and hides the tooltip when the point
  // moved.
  CReader_MarkupHandler::OnMouseMove(page_view, annot, flags, point);
  return 1;
}

int32_t CReader_BoxShapeHandler::HitTestHandle(CReader_PageView* /*page_view*/,
                                               CReader_Annot* /*annot*/, const POINT& /*point*/) {
  return grip_ > 0 ? grip_ + 2 : 1;
}

void CReader_BoxShapeHandler::OnResizing(CReader_PageView* page_view, CReader_Annot* /*annot*/,
                                         int32_t mode, const POINT& /*down*/,
                                         const POINT& /*previous*/, const POINT& point,
                                         int32_t /*first*/) {
  if (!page_view) return;
  KL_RECT area;
  page_view->GetPageRect(&area);
  area.Normalize();
  const POINT clamped{std::clamp(point.x, area.left, area.right),
                      std::clamp(point.y, area.top, area.bottom)};
  const KL_RECT old = current_;
  shift_ = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  current_ = Reader_BoxShapeResizeRect(kind_, start_, mode - 2, clamped, shift_);
  current_.Normalize();
  Reader_AddBoxShapeFeedback(Reader_GetAnnotHandlerMgr(GetApp()), page_view, kind_.ellipse,
                             current_);
  ink_support::InvalidateWindowRect(page_view,
                                    dts::Grown(dts::BoxUnion(old, current_), bhd::kViewMargin));
}

CKL_WideString CReader_BoxShapeHandler::SubjectOf(CReader_MarkupAnnot* annot) {
  CKL_WideString subject;
  if (annot) annot->GetSubject(subject);
  return subject;
}

void CReader_BoxShapeHandler::RefreshPopup(CReader_PageView* page_view, CReader_MarkupAnnot* annot,
                                           bool refill) {
  CReader_MarkupPopup* popup = annot->GetPopup(false);
  if (!popup) return;
  popup->RefreshWndDate(page_view);
  if (refill) popup->UpdateWnd(nullptr);
  popup->SetWndAnchor(annot->GetAnchorPoint(), nullptr);
  if (popup->GetWndValue(nullptr)) popup->ShowWndConnector(true, page_view);
}

void CReader_BoxShapeHandler::RepaintChange(CReader_PageView* page_view, CReader_MarkupAnnot* annot,
                                            const KL_RECT& a, const KL_RECT& b) {
  CReader_Page* page = annot->GetOwnerPage();
  if (!page || !page_view) return;
  const KL_RECT both = dts::Grown(dts::BoxUnion(a, b), bhd::kViewMargin);
  CKL_FloatRect area(0, 0, 0, 0);
  page_view->DeviceRectToPage(both.left, both.top, both.right, both.bottom, &area);
  area.Normalize();
  page->InvalidateRects(nullptr, std::vector<CKL_FloatRect>{area});
  page->InvalidateAnnot(nullptr, annot);
}

void CReader_BoxShapeHandler::RecordGeometry(CReader_MarkupAnnot* annot, uint32_t caption,
                                             const CKL_FloatRect& rect, bool rect_is_rect,
                                             const CKL_DateTime& old_date,
                                             const CKL_DateTime& new_date) {
  CReader_Page* page = annot->GetOwnerPage();
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!document) return;
  auto* item = new CReader_AnnotGeometryUndoItem(page, annot->GetAnnotDict());
  item->caption = Reader_FormatPackStringText(GetApp(), caption, SubjectOf(annot));
  item->rect = rect;
  item->rect_is_rect = rect_is_rect;
  item->undo_time = old_date;
  item->redo_time = new_date;
  dhs::AddUndo(GetApp(), document, item);
}

void CReader_BoxShapeHandler::OnResized(CReader_PageView* page_view, CReader_Annot* annot,
                                        int32_t /*mode*/, const POINT& /*down*/,
                                        const POINT& /*point*/) {
  CReader_MarkupAnnot* markup = bhd::AsMarkup(annot);
  if (!markup || !page_view) return;
  uint32_t color = 0;
  markup->GetColor(color);
  if (kind_.ellipse)
    Reader_DrawXorEllipse(page_view, bhd::ToRect(current_), color);
  else
    Reader_DrawXorRect(page_view, bhd::ToRect(current_), color);
  CKL_FloatRect old_inner = bhd::InnerRectOf(markup);
  old_inner.Normalize();
  const KL_RECT old_window = GetViewBBox(page_view, annot);
  CKL_DateTime old_date;
  markup->GetModifiedDate(old_date);
  const CKL_DateTime now;

  CKL_FloatRect next(0, 0, 0, 0);
  page_view->DeviceRectToPage(current_.left, current_.top, current_.right, current_.bottom, &next);
  next.Normalize();
  if (next.left < next.right && next.bottom < next.top) bhd::SetInnerRectOf(markup, next);
  markup->ResetAppearance();
  markup->SetModifiedDate(now);
  RefreshPopup(page_view, markup, false);
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(GetApp()))
    panel->UpdateAnnot(markup, 1);
  RepaintChange(page_view, markup, old_window, GetViewBBox(page_view, annot));
  RecordGeometry(markup, bhd::kStringChange, old_inner, false, old_date, now);
  dhs::FinishChange(GetApp(), ink_support::DocumentOf(annot));
}

int32_t CReader_BoxShapeHandler::OnMoving(CReader_PageView* page_view, CReader_Annot* annot,
                                          const KL_RECT& previous, const KL_RECT& next,
                                          int32_t first) {
  CReader_MarkupHandler::OnMoving(page_view, annot, previous, next, first);
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  if (!core || !page_view) return 1;
  auto* record =
      static_cast<bhd::BoxMoveRecord*>(static_cast<CKL_PrivateObject*>(core->GetPrivateData(this)));
  if (first || !record || record->annot != annot) {
    auto* fresh = new bhd::BoxMoveRecord;
    fresh->annot = annot;
    fresh->start = previous;
    fresh->feedback = previous;
    if (!core->SetPrivateObj(this, fresh)) {
      delete fresh;
      return 1;
    }
    record = fresh;
  }
  KL_RECT feedback = InnerWindowRect(page_view, annot);
  if (!first) {
    const POINT a = dhs::Centre(next), b = dhs::Centre(record->start);
    const int32_t dx = a.x - b.x, dy = a.y - b.y;
    feedback =
        KL_RECT{feedback.left + dx, feedback.top + dy, feedback.right + dx, feedback.bottom + dy};
    Reader_AddBoxShapeFeedback(Reader_GetAnnotHandlerMgr(GetApp()), page_view, kind_.ellipse,
                               feedback);
  }
  ink_support::InvalidateWindowRect(
      page_view, dts::Grown(dts::BoxUnion(record->feedback, feedback), bhd::kViewMargin));
  record->current = next;
  record->feedback = feedback;
  return 1;
}

void CReader_BoxShapeHandler::OnMoved(CReader_PageView* page_view, CReader_Annot* annot,
                                      const KL_RECT& old_rect, const KL_RECT& new_rect) {
  // A keyboard move after this one starts from its own rectangle.
  ForgetMove(annot);
  CReader_MarkupAnnot* markup = bhd::AsMarkup(annot);
  if (!markup || !page_view) return;
  CKL_FloatRect from(0, 0, 0, 0), to(0, 0, 0, 0);
  page_view->DeviceRectToPage(old_rect.left, old_rect.top, old_rect.right, old_rect.bottom, &from);
  page_view->DeviceRectToPage(new_rect.left, new_rect.top, new_rect.right, new_rect.bottom, &to);
  from.Normalize();
  to.Normalize();
  CKL_FloatRect old = markup->GetRect();
  old.Normalize();
  CKL_DateTime old_date;
  markup->GetModifiedDate(old_date);
  const KL_RECT old_window = GetViewBBox(page_view, annot);
  // The router drags the view box, 5 pixels beyond "Rect": "Rect" moves by
  // the offset of the two boxes' centres, so a move never changes its size.
  if (to.left < to.right && to.bottom < to.top) {
    const float dx = (to.left + to.right) / 2 - (from.left + from.right) / 2;
    const float dy = (to.bottom + to.top) / 2 - (from.bottom + from.top) / 2;
    markup->SetRect(CKL_FloatRect(old.left + dx, old.right + dx, old.bottom + dy, old.top + dy));
  }
  markup->ResetAppearance();
  const CKL_DateTime now;
  markup->SetModifiedDate(now);
  if (CReader_MarkupPopup* popup = markup->GetPopup(false)) {
    popup->RefreshWndDate(page_view);
    popup->SetWndAnchor(markup->GetAnchorPoint(), nullptr);
    CReader_Document* document = ink_support::DocumentOf(annot);
    const bool focus = document && document->GetFocusAnnot() == annot;
    if ((focus || markup->IsGroupHead()) && popup->GetWndValue(nullptr))
      popup->ShowWndConnector(true, page_view);
    else
      popup->ShowWndConnector(false, nullptr);
  }
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(GetApp()))
    panel->UpdateAnnot(markup, 1);
  RepaintChange(page_view, markup, old_window, GetViewBBox(page_view, annot));
  RecordGeometry(markup, bhd::kStringMove, old, true, old_date, now);
  dhs::FinishChange(GetApp(), ink_support::DocumentOf(annot));
}

void CReader_BoxShapeHandler::SetAnnotRect(CReader_PageView* page_view, CReader_Annot* annot,
                                           const CKL_FloatRect& rect, int32_t /*code*/) {
  ForgetMove(annot);
  CReader_MarkupAnnot* markup = bhd::AsMarkup(annot);
  CReader_Page* page = markup ? markup->GetOwnerPage() : nullptr;
  if (!page) return;
  CReader_PageView* view = page_view;
  if (!view)
    if (CReader_Document* document = page->GetDocument())
      view = document->GetPageView(page->GetIndex());
  const KL_RECT old_window = view ? GetViewBBox(view, annot) : KL_RECT{0, 0, 0, 0};
  CKL_FloatRect old = markup->GetRect();
  old.Normalize();
  CKL_DateTime old_date;
  markup->GetModifiedDate(old_date);
  const CKL_DateTime now;
  RecordGeometry(markup, kind_.set_rect_caption, old, true, old_date, now);
  CKL_FloatRect next = rect;
  next.Normalize();
  markup->SetRect(next);
  markup->ResetAppearance();
  markup->SetModifiedDate(now);
  RefreshPopup(view, markup, true);
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(GetApp()))
    panel->UpdateAnnot(markup, 1);
  page->InvalidateAnnot(nullptr, annot);
  if (view) ink_support::InvalidateWindowRect(view, dts::Grown(old_window, bhd::kViewMargin));
  dhs::FinishChange(GetApp(), page->GetDocument());
}

void CReader_BoxShapeHandler::OnMovedToPage(CReader_PageView* page_view, CReader_PageView* target,
                                            CReader_Annot* annot, const KL_RECT& old_rect,
                                            const KL_RECT& new_rect) {
  ForgetMove(annot);
  CReader_MarkupAnnot* markup = bhd::AsMarkup(annot);
  CReader_Page* from = page_view ? page_view->GetPage() : nullptr;
  CReader_Page* to = target ? target->GetPage() : nullptr;
  if (!markup || !from || !to || from == to) return;
  const dhs::PopupBefore popup_before = dhs::NotePopup(markup);
  CKL_FloatRect old = markup->GetRect();
  old.Normalize();
  CKL_DateTime old_date;
  markup->GetModifiedDate(old_date);
  // The base puts "Rect" where the dragged view box lies on the target
  // page, 5 pixels inside it, and regenerates the appearance there.
  MoveAnnotToPage(page_view, target, annot, old_rect, new_rect);
  if (!to->ContainsAnnot(annot)) return;
  const CKL_DateTime now;
  markup->SetModifiedDate(now);
  CReader_Document* document = to->GetDocument();
  auto* item = new CReader_AnnotPageMoveUndoItem(from, to, markup->GetAnnotDict());
  item->caption = Reader_FormatPackStringText(GetApp(), bhd::kStringMove, SubjectOf(markup));
  item->rect = old;
  item->undo_time = old_date;
  item->redo_time = now;
  dhs::SetPopupMove(item, markup, popup_before);
  dhs::AddUndo(GetApp(), document, item);
  to->InvalidateAnnot(nullptr, annot);
  CKL_FloatRect area(0, 0, 0, 0);
  const KL_RECT grown = dts::Grown(old_rect, bhd::kViewMargin);
  page_view->DeviceRectToPage(grown.left, grown.top, grown.right, grown.bottom, &area);
  area.Normalize();
  from->InvalidateRects(nullptr, std::vector<CKL_FloatRect>{area});
  if (CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(GetApp()))
    comments->RefreshPropertyBox();
}

int32_t CReader_BoxShapeHandler::OnKeyResizing(CReader_PageView* page_view,
                                               CReader_Annot* /*annot*/, const KL_RECT& previous,
                                               const KL_RECT& next, intptr_t reserved) {
  if (!page_view) return 1;
  if (reserved == 0)
    Reader_AddBoxShapeFeedback(Reader_GetAnnotHandlerMgr(GetApp()), page_view, kind_.ellipse, next);
  ink_support::InvalidateWindowRect(page_view,
                                    dts::Grown(dts::BoxUnion(previous, next), bhd::kViewMargin));
  return 1;
}

CKL_WideString CReader_BoxShapeHandler::GetKindTitle(const CKL_ByteString& /*kind*/) {
  CKL_WideString title = Reader_LoadPackString(GetApp(), kind_.subject_id);
  title += u" ";
  title += Reader_LoadPackString(GetApp(), bhd::kStringProperties);
  return title;
}
