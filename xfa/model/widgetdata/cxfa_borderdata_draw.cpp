// Drawing of border, rectangle and arc boxes: the fill, the outline pieces
// of edges and corners, and the three-dimensional frames.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "xfa/model/dom/cxfa_measurement.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/pagewidgets/xfa_drawbox.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/widgetdata/cxfa_contentdata.h"
#include "xfa/widgets/graphics/ckl_color.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/graphics/ckl_path.h"
#include "xfa/widgets/graphics/ckl_pattern.h"
#include "xfa/widgets/graphics/ckl_shading.h"

namespace xfa_boxdraw {

constexpr KL_UINT32 kElementArc = 10;
constexpr KL_UINT32 kElementMargin = 21;
constexpr KL_UINT32 kElementBorder = 45;
constexpr KL_UINT32 kElementPattern = 55;
constexpr KL_UINT32 kElementEdge = 65;
constexpr KL_UINT32 kElementStipple = 66;
constexpr KL_UINT32 kElementCorner = 94;
constexpr KL_UINT32 kElementLinear = 129;
constexpr KL_UINT32 kElementRectangle = 142;
constexpr KL_UINT32 kElementFill = 157;
constexpr KL_UINT32 kElementRadial = 178;
constexpr KL_UINT32 kAttrStartAngle = 83;
constexpr KL_UINT32 kAttrSweepAngle = 97;
constexpr KL_UINT32 kAttrCircular = 137;
constexpr double kPi = 3.14159265358979323846;

KL_UINT32 Named(const char16_t* name) {
  const XFA_EnumInfo* info = XFA_GetEnumByName(name);
  return info ? info->value : 0xFFFFFFFFu;
}

bool IsVisible(KL_UINT32 presence) { return presence == Named(u"visible"); }

KL_FLOAT HalfThickness(const CXFA_StrokeData& stroke) {
  return std::max(0.0f, stroke.GetThickness() / 2);
}

CKL_RectF Inset(const CKL_RectF& rect, KL_FLOAT d) {
  return CKL_RectF{rect.left + d, rect.top + d, rect.width - 2 * d, rect.height - 2 * d};
}

// A border's margin shrinks the box before its fill and strokes.
CKL_RectF InsideMargin(CXFA_Node* box, const CKL_RectF& rect) {
  if (box->GetElement() != kElementBorder) return rect;
  CXFA_MarginData margin(box->GetChildByElement(0, kElementMargin, false));
  if (!margin.GetNode()) return rect;
  KL_FLOAT left = 0, top = 0, right = 0, bottom = 0;
  margin.GetLeftInset(left);
  margin.GetTopInset(top);
  margin.GetRightInset(right);
  margin.GetBottomInset(bottom);
  return CKL_RectF{rect.left + left, rect.top + top, rect.width - left - right,
                   rect.height - top - bottom};
}

// The hand decides where a stroke of thickness 2t lies: left outside the
// box (grow by t), right inside it (shrink by t), even centred on it.
CKL_RectF ByHand(const CKL_RectF& rect, KL_UINT32 hand, KL_FLOAT t) {
  if (hand == Named(u"left")) return Inset(rect, -t);
  if (hand == Named(u"right")) return Inset(rect, t);
  return rect;
}

// The ellipse of an arc or of a box drawn round.
void AddEllipsePath(CKL_Path& path, CXFA_Node* box, const CKL_RectF& rect, bool round) {
  KL_FLOAT rx = rect.width / 2;
  KL_FLOAT ry = rect.height / 2;
  const bool arc = box->GetElement() == kElementArc;
  bool circular = false;
  if (arc) box->GetBooleanAttribute(kAttrCircular, circular, true, true);
  if (circular || round) rx = ry = std::min(rx, ry);
  const KL_FLOAT cx = rect.left + rect.width / 2;
  const KL_FLOAT cy = rect.top + rect.height / 2;
  CXFA_Measurement start;
  CXFA_Measurement sweep;
  const bool has_start = arc && box->GetMeasureAttribute(kAttrStartAngle, start, true, true);
  const bool has_sweep = arc && box->GetMeasureAttribute(kAttrSweepAngle, sweep, true, true);
  if (has_start || has_sweep) {
    // XFA angles turn counter-clockwise with y up; the device's y is down.
    const double start_degrees = has_start ? start.GetValue() : 0.0;
    const double sweep_degrees = has_sweep ? sweep.GetValue() : 360.0;
    path.AddArc(cx - rx, cy - ry, 2 * rx, 2 * ry, static_cast<KL_FLOAT>(-start_degrees * kPi / 180),
                static_cast<KL_FLOAT>(-sweep_degrees * kPi / 180));
  } else {
    path.AddEllipse(cx - rx, cy - ry, 2 * rx, 2 * ry);
  }
}

struct Point {
  KL_FLOAT x;
  KL_FLOAT y;
};

// Adds piece k (corner for even k, edge for odd k) of the outline of rect.
void AddPiece(const std::vector<CXFA_StrokeData>& strokes, int k, const CKL_RectF& rect,
              CKL_Path& path, bool move_to, bool use_radius) {
  const KL_FLOAT x = rect.left, y = rect.top, w = rect.width, h = rect.height;
  const int corner_entry = k - k % 2;
  const int next_entry = (corner_entry + 2) % 8;
  const KL_FLOAT r = use_radius ? strokes[corner_entry].GetRadius() : 0;
  const KL_FLOAT r2 = use_radius ? strokes[next_entry].GetRadius() : 0;
  const int corner = corner_entry / 2;
  const Point corner_end[4] = {{x + r, y}, {x + w, y + r}, {x + w - r, y + h}, {x, y + h - r}};
  if (k % 2 == 1) {
    const Point to[4] = {{x + w - r2, y}, {x + w, y + h - r2}, {x + r2, y + h}, {x, y + r2}};
    if (move_to) path.MoveTo(corner_end[corner].x, corner_end[corner].y);
    path.LineTo(to[corner].x, to[corner].y);
    return;
  }
  const Point from[4] = {{x, y + r}, {x + w - r, y}, {x + w, y + h - r}, {x + r, y + h}};
  const Point origin[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  const Point inward[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  if (move_to) path.MoveTo(from[corner].x, from[corner].y);
  const CXFA_StrokeData& stroke = strokes[corner_entry];
  const bool inverted = stroke.IsInverted();
  if (stroke.GetJoinType() == Named(u"round")) {
    Point centre = origin[corner];
    double start_angle;
    double sweep_angle;
    if (!inverted) {
      centre =
          Point{origin[corner].x + r * inward[corner].x, origin[corner].y + r * inward[corner].y};
      static constexpr double kStarts[4] = {kPi, 3 * kPi / 2, 0, kPi / 2};
      start_angle = kStarts[corner];
      sweep_angle = kPi / 2;
    } else {
      static constexpr double kStarts[4] = {kPi / 2, kPi, 3 * kPi / 2, 0};
      start_angle = kStarts[corner];
      sweep_angle = -kPi / 2;
    }
    if (r < 0) start_angle -= kPi;
    const KL_FLOAT radius = std::fabs(r);
    path.ArcTo(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius,
               static_cast<KL_FLOAT>(start_angle), static_cast<KL_FLOAT>(sweep_angle));
    return;
  }
  if (inverted)
    path.LineTo(origin[corner].x + r * inward[corner].x, origin[corner].y + r * inward[corner].y);
  else
    path.LineTo(origin[corner].x, origin[corner].y);
  path.LineTo(corner_end[corner].x, corner_end[corner].y);
}

void StrokeWith(CKL_Graphics* graphics, const CXFA_StrokeData& stroke, const CKL_Path& path,
                const CKL_Matrix* matrix) {
  if (!stroke.GetNode() || !IsVisible(stroke.GetPresence())) return;
  const KL_FLOAT thickness = stroke.GetThickness();
  if (thickness < 0.001f) return;
  graphics->SaveGraphState();
  graphics->SetLineWidth(thickness, true);
  graphics->SetLineCap(0);
  graphics->SetLineDash_2(XFA_GetDashStyle(stroke.GetStrokeType()));
  CKL_Color color(stroke.GetColor());
  graphics->SetStrokeColor(&color);
  graphics->StrokePath(&path, matrix);
  graphics->RestoreGraphState();
}

void FillWith(CKL_Graphics* graphics, const CKL_Path& path, KL_UINT32 argb, KL_INT32 fill_mode,
              const CKL_Matrix* matrix) {
  CKL_Color color(argb);
  graphics->SaveGraphState();
  graphics->SetFillColor(&color);
  graphics->FillPath(&path, fill_mode, matrix);
  graphics->RestoreGraphState();
}

KL_INT32 HatchStyle(KL_UINT32 type) {
  if (type == Named(u"horizontal")) return 0;
  if (type == Named(u"vertical")) return 1;
  if (type == Named(u"diagonalLeft")) return 2;
  if (type == Named(u"diagonalRight")) return 3;
  if (type == Named(u"crossDiagonal")) return 5;
  return 4;
}

// A graded fill is painted over a copy of the whole surface and put back
// through the path under the matrix, which costs a transform of the whole
// copy unless the matrix is the identity. Under a similarity (rotation,
// reflection and uniform scale, as page display matrices are) the path
// and the gradient map to device space exactly, so they are handed over
// already mapped.
bool MapsToDeviceExactly(CKL_Graphics* graphics, const CKL_Matrix* matrix) {
  if (!matrix) return false;
  const CKL_Matrix* current = graphics->GetMatrix();
  if (current && !(current->a == 1 && current->b == 0 && current->c == 0 && current->d == 1 &&
                   current->e == 0 && current->f == 0))
    return false;
  const KL_FLOAT a = matrix->a, b = matrix->b, c = matrix->c, d = matrix->d;
  constexpr KL_FLOAT kEpsilon = 1e-4f;
  return (std::fabs(a - d) < kEpsilon && std::fabs(b + c) < kEpsilon) ||
         (std::fabs(a + d) < kEpsilon && std::fabs(b - c) < kEpsilon);
}

CKL_PointF Mapped(const CKL_Matrix& matrix, CKL_PointF point) {
  matrix.TransformPoint(point.x, point.y);
  return point;
}

void DrawGradedFill(CXFA_FillData& fill, KL_UINT32 kind, CKL_Path& path, CKL_Graphics* graphics,
                    const CKL_RectF& area, const CKL_Matrix* matrix) {
  const KL_UINT32 fill_argb = fill.GetColor(false);
  const bool device = MapsToDeviceExactly(graphics, matrix);
  const CKL_Matrix identity;
  const CKL_Matrix& to_device = device ? *matrix : identity;
  KL_FLOAT scale = 1;
  if (device) {
    path.GetPathData()->Transform(matrix);
    scale = std::sqrt(std::fabs(matrix->a * matrix->d - matrix->b * matrix->c));
  }
  KL_DWORD other = 0;
  CKL_Shading shading;
  if (kind == kElementLinear) {
    const KL_UINT32 type = fill.GetLinear(other);
    const KL_FLOAT x = area.left, y = area.top, w = area.width, h = area.height;
    CKL_PointF begin{x, y};
    CKL_PointF end{x + w, y};
    if (type == Named(u"toLeft")) {
      begin = CKL_PointF{x + w, y};
      end = CKL_PointF{x, y};
    } else if (type == Named(u"toBottom")) {
      end = CKL_PointF{x, y + h};
    } else if (type == Named(u"toTop")) {
      begin = CKL_PointF{x, y + h};
      end = CKL_PointF{x, y};
    }
    shading.CreateAxial(Mapped(to_device, begin), Mapped(to_device, end), false, false, fill_argb,
                        other);
  } else {
    const KL_UINT32 type = fill.GetRadial(other);
    const CKL_PointF centre =
        Mapped(to_device, CKL_PointF{area.left + area.width / 2, area.top + area.height / 2});
    const bool to_edge = type == Named(u"toEdge");
    shading.CreateRadial(centre, centre, 0, scale * std::max(area.width, area.height) / 2, true,
                         true, to_edge ? fill_argb : other, to_edge ? other : fill_argb);
  }
  CKL_Color color(&shading);
  graphics->SaveGraphState();
  graphics->SetFillColor(&color);
  graphics->FillPath(&path, KL_FillModeWinding, device ? nullptr : matrix);
  graphics->RestoreGraphState();
}

void DrawFill(CXFA_Node* box, const std::vector<CXFA_StrokeData>& strokes, CKL_Graphics* graphics,
              const CKL_RectF& rect, const CKL_Matrix* matrix, bool round) {
  CXFA_FillData fill(box->GetChildByElement(0, kElementFill, false));
  if (!fill.GetNode() || !IsVisible(fill.GetPresence())) return;
  CKL_Path path;
  path.Create();
  CKL_RectF area = rect;
  CXFA_BorderData border(box);
  if (box->GetElement() == kElementArc || round) {
    area = ByHand(rect, border.GetHand(), HalfThickness(border.GetEdge(0)));
    AddEllipsePath(path, box, area, round);
  } else {
    area = InsideMargin(box, rect);
    for (int k = 0; k < 8; ++k) AddPiece(strokes, k, area, path, k == 0, true);
  }
  path.CloseFigure();

  const KL_UINT32 fill_argb = fill.GetColor(false);
  const KL_UINT32 kind = fill.GetFillType();
  CKL_Color color(fill_argb);
  CKL_Pattern pattern;
  KL_DWORD other = 0;
  if (kind == kElementPattern) {
    const KL_UINT32 type = fill.GetPattern(other);
    pattern.Create(HatchStyle(type), other, fill_argb, nullptr);
    color.SetPattern(&pattern, other);
  } else if (kind == kElementLinear || kind == kElementRadial) {
    DrawGradedFill(fill, kind, path, graphics, area, matrix);
    return;
  } else if (kind == kElementStipple) {
    const KL_INT32 rate = fill.GetStipple(other);
    const KL_UINT32 alpha = static_cast<KL_UINT32>(rate * 255 / 100) & 0xFF;
    color.SetArgb((alpha << 24) | (other & 0x00FFFFFF));
  }
  graphics->SaveGraphState();
  graphics->SetFillColor(&color);
  graphics->FillPath(&path, KL_FillModeWinding, matrix);
  graphics->RestoreGraphState();
}

// A bevel of width s: the upper-left band in one colour, the lower-right in
// the other.
void DrawBevel(CKL_Graphics* graphics, const CKL_RectF& rect, KL_FLOAT s, KL_UINT32 upper_left,
               KL_UINT32 lower_right, const CKL_Matrix* matrix) {
  const KL_FLOAT x = rect.left, y = rect.top, w = rect.width, h = rect.height;
  CKL_Path band;
  band.Create();
  band.MoveTo(x, y + h);
  band.LineTo(x, y);
  band.LineTo(x + w, y);
  band.LineTo(x + w - s, y + s);
  band.LineTo(x + s, y + s);
  band.LineTo(x + s, y + h - s);
  band.LineTo(x, y + h);
  FillWith(graphics, band, upper_left, KL_FillModeWinding, matrix);
  band.Clear();
  band.MoveTo(x + w, y);
  band.LineTo(x + w, y + h);
  band.LineTo(x, y + h);
  band.LineTo(x + s, y + h - s);
  band.LineTo(x + w - s, y + h - s);
  band.LineTo(x + w - s, y + s);
  band.LineTo(x + w, y);
  FillWith(graphics, band, lower_right, KL_FillModeWinding, matrix);
}

void Draw3DRect(CKL_Graphics* graphics, KL_UINT32 kind, const CKL_RectF& rect, KL_FLOAT t,
                const CKL_Matrix* matrix) {
  const CKL_RectF inner = Inset(rect, t / 2);
  if (kind == Named(u"lowered") || kind == Named(u"raised")) {
    CKL_Path ring;
    ring.Create();
    ring.AddRectangle(rect.left, rect.top, rect.width, rect.height);
    ring.AddRectangle(inner.left, inner.top, inner.width, inner.height);
    FillWith(graphics, ring, 0xFF000000, KL_FillModeAlternate, matrix);
    if (kind == Named(u"lowered"))
      DrawBevel(graphics, inner, t / 2, 0xFF808080, 0xFFC0C0C0, matrix);
    else
      DrawBevel(graphics, inner, t / 2, 0xFFFFFFFF, 0xFF808080, matrix);
    return;
  }
  if (kind == Named(u"etched")) {
    DrawBevel(graphics, rect, t, 0xFF808080, 0xFFFFFFFF, matrix);
    DrawBevel(graphics, inner, t / 2, 0xFFFFFFFF, 0xFF808080, matrix);
  } else {
    DrawBevel(graphics, rect, t, 0xFF808080, 0xFF000000, matrix);
    DrawBevel(graphics, inner, t / 2, 0xFF000000, 0xFF808080, matrix);
  }
}

void StrokeArc(CKL_Graphics* graphics, const CKL_RectF& square, double start, double sweep,
               KL_UINT32 argb, const CKL_Matrix* matrix) {
  CKL_Path path;
  path.Create();
  path.AddArc(square.left, square.top, square.width, square.height, static_cast<KL_FLOAT>(start),
              static_cast<KL_FLOAT>(sweep));
  CKL_Color color(argb);
  graphics->SetStrokeColor(&color);
  graphics->StrokePath(&path, matrix);
}

void DrawSunkenCircle(CKL_Graphics* graphics, const CKL_RectF& rect, KL_FLOAT t,
                      const CKL_Matrix* matrix) {
  graphics->SaveGraphState();
  graphics->SetLineWidth(t, false);
  const KL_FLOAT side = 2 * (std::min(rect.width, rect.height) / 2);
  CKL_RectF square{rect.left + (rect.width - side) / 2, rect.top + (rect.height - side) / 2, side,
                   side};
  StrokeArc(graphics, square, 3 * kPi / 4, kPi, 0xFF808080, matrix);
  StrokeArc(graphics, square, -kPi / 4, kPi, 0xFFFFFFFF, matrix);
  square = Inset(square, t);
  StrokeArc(graphics, square, 3 * kPi / 4, kPi, 0xFF404040, matrix);
  StrokeArc(graphics, square, -kPi / 4, kPi, 0xFFC0C0C0, matrix);
  graphics->RestoreGraphState();
}

void DrawRoundStrokes(CXFA_BorderData& border, CKL_Graphics* graphics, const CKL_RectF& rect,
                      const CKL_Matrix* matrix, bool round) {
  CXFA_StrokeData edge = border.GetEdge(0);
  if (!IsVisible(edge.GetPresence())) return;
  const KL_FLOAT t = std::max(0.0f, edge.GetThickness());
  const CKL_RectF area = ByHand(rect, border.GetHand(), t / 2);
  bool corner_visible = false;
  KL_FLOAT thickness = 0;
  const KL_UINT32 kind = border.Get3DStyle(corner_visible, thickness);
  if (kind != 0 && round && corner_visible && thickness >= 0.001f) {
    DrawSunkenCircle(graphics, area, t, matrix);
    return;
  }
  if (t < 0.001f) return;
  CKL_Path path;
  path.Create();
  AddEllipsePath(path, border.GetNode(), area, round);
  StrokeWith(graphics, edge, path, matrix);
}

void DrawRectStrokes(CXFA_BorderData& border, const std::vector<CXFA_StrokeData>& strokes,
                     CKL_Graphics* graphics, const CKL_RectF& rect, const CKL_Matrix* matrix) {
  CKL_RectF area = InsideMargin(border.GetNode(), rect);
  const KL_UINT32 hand = border.GetHand();
  const KL_FLOAT sign = hand == Named(u"left") ? 1.0f : hand == Named(u"right") ? -1.0f : 0.0f;
  if (sign != 0) {
    const KL_FLOAT top = sign * HalfThickness(strokes[1]);
    const KL_FLOAT right = sign * HalfThickness(strokes[3]);
    const KL_FLOAT bottom = sign * HalfThickness(strokes[5]);
    const KL_FLOAT left = sign * HalfThickness(strokes[7]);
    area = CKL_RectF{area.left - left, area.top - top, area.width + left + right,
                     area.height + top + bottom};
  }
  bool corner_visible = false;
  KL_FLOAT thickness = 0;
  if (const KL_UINT32 kind = border.Get3DStyle(corner_visible, thickness)) {
    if (corner_visible && thickness >= 0.001f) Draw3DRect(graphics, kind, area, thickness, matrix);
    return;
  }
  bool uniform = true;
  for (int i = 0; i < 8 && uniform; ++i) uniform = strokes[i].SameStyles(strokes[(i + 1) % 8], 0);
  for (int corner = 2; corner < 8 && uniform; corner += 2)
    uniform = strokes[corner].SameStyles(strokes[corner - 2], 1 | 2);
  uniform = uniform && !strokes[0].IsInverted() && strokes[0].GetJoinType() == Named(u"square");

  CKL_Path path;
  path.Create();
  bool start = true;
  int figure_from = 0;
  for (int i = 0; i < 8; ++i) {
    const CXFA_StrokeData& stroke = strokes[i];
    if (start) figure_from = i;
    if (stroke.GetRadius() < 0) {
      if (!path.IsEmpty()) {
        StrokeWith(graphics, stroke, path, matrix);
        path.Clear();
      }
      start = true;
      continue;
    }
    AddPiece(strokes, i, area, path, start, !uniform);
    if (!stroke.SameStyles(strokes[(i + 1) % 8], 0)) {
      StrokeWith(graphics, stroke, path, matrix);
      path.Clear();
      start = true;
    } else {
      start = false;
    }
  }
  if (!path.IsEmpty()) {
    // One figure all the way round ends where it began: closing it joins
    // the last edge to the first instead of leaving two butt ends there.
    if (figure_from == 0) path.CloseFigure();
    StrokeWith(graphics, strokes[7], path, matrix);
  }
}

}  // namespace xfa_boxdraw

namespace xbd = xfa_boxdraw;

void CXFA_BorderData::GetStrokes(std::vector<CXFA_StrokeData>& strokes, bool keep_missing) const {
  strokes.assign(8, CXFA_StrokeData());
  if (!node_) return;
  const bool corner_missing = !node_->GetChildByElement(0, xbd::kElementCorner, false);
  for (int i = 0; i < 4; ++i) {
    strokes[2 * i] = CXFA_StrokeData(node_->GetChildByElement(i, xbd::kElementCorner, i == 0));
    strokes[2 * i + 1] = CXFA_StrokeData(node_->GetChildByElement(i, xbd::kElementEdge, i == 0));
  }
  // A corner made here takes the thickness of the first edge: with the
  // default thickness it would not be alike a thicker edge, every side
  // would be stroked alone with butt caps and the outer corners notched.
  // Drawing edits nothing, so the host is not told of it.
  if (corner_missing && strokes[0].GetNode() && strokes[1].GetNode())
    strokes[0].SetThickness(strokes[1].GetThickness(), false);
  if (keep_missing) return;
  // Corners 1 and 2 borrow corner 0, corner 3 corner 1; edges likewise.
  static constexpr int kLender[8] = {0, 1, 0, 1, 0, 1, 2, 3};
  for (int i = 2; i < 8; ++i)
    if (!strokes[i].GetNode()) strokes[i] = strokes[kLender[i]];
}

KL_UINT32 CXFA_BorderData::Get3DStyle(bool& visible, KL_FLOAT& thickness) const {
  visible = false;
  thickness = 0;
  if (!node_ || node_->GetElement() == xbd::kElementArc) return 0;
  std::vector<CXFA_StrokeData> strokes;
  GetStrokes(strokes, true);
  visible = xbd::IsVisible(strokes[0].GetPresence());
  thickness = strokes[0].GetThickness();
  KL_UINT32 kind = 0;
  bool first = true;
  for (const CXFA_StrokeData& stroke : strokes) {
    if (!stroke.GetNode()) continue;
    const KL_UINT32 each = stroke.GetStrokeType();
    if (first) {
      kind = each;
      first = false;
    } else if (each != kind) {
      return 0;
    }
  }
  if (kind == xbd::Named(u"embossed") || kind == xbd::Named(u"raised") ||
      kind == xbd::Named(u"etched") || kind == xbd::Named(u"lowered"))
    return kind;
  return 0;
}

KL_INT32 CXFA_BorderData::HasUniformStrokes() const {
  if (!node_ || node_->GetElement() == xbd::kElementArc) return 1;
  std::vector<CXFA_StrokeData> strokes;
  GetStrokes(strokes, true);
  const CXFA_StrokeData* first = nullptr;
  for (const CXFA_StrokeData& stroke : strokes) {
    if (!stroke.GetNode()) continue;
    if (!first)
      first = &stroke;
    else if (!stroke.SameStyles(*first, 0))
      return 0;
  }
  return 1;
}

void CXFA_BorderData::Draw(CKL_Graphics* graphics, const CKL_RectF& rect, const CKL_Matrix* matrix,
                           bool round) {
  if (!node_ || !graphics || !(rect.width > 0) || !(rect.height > 0)) return;
  if (!xbd::IsVisible(GetPresence())) return;
  const KL_UINT32 element = node_->GetElement();
  if (element != xbd::kElementArc && element != xbd::kElementBorder &&
      element != xbd::kElementRectangle)
    return;
  const bool elliptic = element == xbd::kElementArc || round;
  std::vector<CXFA_StrokeData> strokes;
  if (!elliptic) GetStrokes(strokes, false);
  xbd::DrawFill(node_, strokes, graphics, rect, matrix, round);
  if (elliptic)
    xbd::DrawRoundStrokes(*this, graphics, rect, matrix, round);
  else
    xbd::DrawRectStrokes(*this, strokes, graphics, rect, matrix);
}
