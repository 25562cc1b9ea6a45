#include "xfa/foundation/graphics/ckl_graphicspath.h"

#include <cmath>
#include <new>
#include <numbers>

namespace xfa_path {

constexpr double kPi = std::numbers::pi;

// Normalises an engine box (left, right, bottom, top) into x, y, width,
// height with non-negative sizes.
CKL_RectF ToRectF(const CKL_FloatRect& box) {
  CKL_RectF rect{box.left, box.bottom, box.right - box.left, box.top - box.bottom};
  if (rect.width < 0) {
    rect.left += rect.width;
    rect.width = -rect.width;
  }
  if (rect.height < 0) {
    rect.top += rect.height;
    rect.height = -rect.height;
  }
  return rect;
}

}  // namespace xfa_path

bool CKL_GraphicsPath::AddPoint(KL_FLOAT x, KL_FLOAT y, KL_INT32 flag) {
  if (!path_.AddPointCount(1)) return false;
  path_.SetPoint(path_.GetPointCount() - 1, x, y, flag);
  return true;
}

bool CKL_GraphicsPath::CloseFigure() {
  KL_INT32 count = path_.GetPointCount();
  if (count > 0) path_.GetPoints()[count - 1].flag |= KL_PT_CLOSEFIGURE;
  return true;
}

bool CKL_GraphicsPath::AddArcPiece(const CKL_RectF& rect, KL_FLOAT a, KL_FLOAT b, bool move) {
  const double rx = rect.width / 2.0;
  const double ry = rect.height / 2.0;
  const double cx = rect.left + rx;
  const double cy = rect.top + ry;
  // The ellipse's parameter of a direction, so that the piece ends on the
  // ray of its angle also when the ellipse is not a circle.
  double ta = std::atan2(rx * std::sin(a), ry * std::cos(a));
  double tb = std::atan2(rx * std::sin(b), ry * std::cos(b));
  if (std::fabs(tb - ta) > xfa_path::kPi) {
    if (tb > ta)
      tb -= 2 * xfa_path::kPi;
    else
      ta -= 2 * xfa_path::kPi;
  }
  const double h = (tb - ta) / 2;
  // A piece of no length has no tangent; its control points stay at its ends.
  const double k = std::sin(h) != 0 ? 4.0 / 3.0 * (1 - std::cos(h)) / std::sin(h) : 0.0;
  const double ca = std::cos(ta), sa = std::sin(ta);
  const double cb = std::cos(tb), sb = std::sin(tb);
  KL_INT32 first = path_.GetPointCount();
  if (!path_.AddPointCount(move ? 4 : 3)) return false;
  KL_INT32 i = first;
  auto put = [&](double x, double y, KL_INT32 flag) {
    path_.SetPoint(i++, static_cast<KL_FLOAT>(x), static_cast<KL_FLOAT>(y), flag);
  };
  if (move) put(cx + rx * ca, cy + ry * sa, KL_PT_MOVETO);
  put(cx + rx * (ca - k * sa), cy + ry * (sa + k * ca), KL_PT_BEZIERTO);
  put(cx + rx * (cb + k * sb), cy + ry * (sb - k * cb), KL_PT_BEZIERTO);
  put(cx + rx * cb, cy + ry * sb, KL_PT_BEZIERTO);
  return true;
}

bool CKL_GraphicsPath::AddArcPieces(const CKL_RectF& rect, KL_FLOAT start_angle,
                                    KL_FLOAT sweep_angle) {
  double sweep = std::fabs(static_cast<double>(sweep_angle));
  if (!std::isfinite(sweep) || !std::isfinite(start_angle)) return false;
  if (sweep > 2 * xfa_path::kPi) sweep = 2 * xfa_path::kPi;
  const double quarter = xfa_path::kPi / 2;
  KL_INT32 old_count = path_.GetPointCount();
  double angle = start_angle;
  const double end = start_angle + sweep;
  bool move = true;
  do {
    double next = std::fmin(angle + quarter, end);
    if (!AddArcPiece(rect, static_cast<KL_FLOAT>(angle), static_cast<KL_FLOAT>(next), move)) {
      path_.TrimPoints(old_count);
      return false;
    }
    move = false;
    angle = next;
  } while (end - angle > 1e-6);
  return true;
}

bool CKL_GraphicsPath::AddArc(const CKL_RectF& rect, KL_FLOAT start_angle, KL_FLOAT sweep_angle) {
  return AddArcPieces(rect, start_angle, sweep_angle);
}

bool CKL_GraphicsPath::AddBezier(const CKL_PointF* points, KL_INT32 count) {
  if (!points || count != 4) return false;
  return AddBeziers(points, count);
}

bool CKL_GraphicsPath::AddBeziers(const CKL_PointF* points, KL_INT32 count) {
  if (!points || count < 4) return false;
  // Points after the last whole group of three make no curve.
  KL_INT32 used = 1 + (count - 1) / 3 * 3;
  KL_INT32 first = path_.GetPointCount();
  if (!path_.AddPointCount(used)) return false;
  path_.SetPoint(first, points[0].x, points[0].y, KL_PT_MOVETO);
  for (KL_INT32 i = 1; i < used; ++i)
    path_.SetPoint(first + i, points[i].x, points[i].y, KL_PT_BEZIERTO);
  return true;
}

bool CKL_GraphicsPath::AddChord(const CKL_RectF& rect, KL_FLOAT start_angle, KL_FLOAT sweep_angle) {
  if (!AddArc(rect, start_angle, sweep_angle)) return false;
  return CloseFigure();
}

bool CKL_GraphicsPath::AddCurve(const CKL_PointF* points, KL_INT32 count, bool closed,
                                KL_FLOAT tension) {
  if (!points || count < 2) return false;
  auto at = [&](KL_INT32 i) -> const CKL_PointF& {
    if (closed) return points[(i + count) % count];
    return points[i < 0 ? 0 : (i >= count ? count - 1 : i)];
  };
  auto tangent = [&](KL_INT32 i) {
    const CKL_PointF& before = at(i - 1);
    const CKL_PointF& after = at(i + 1);
    return CKL_PointF{(after.x - before.x) * tension / 3, (after.y - before.y) * tension / 3};
  };
  KL_INT32 segments = closed ? count : count - 1;
  KL_INT32 first = path_.GetPointCount();
  if (!path_.AddPointCount(1 + 3 * segments)) return false;
  KL_INT32 n = first;
  path_.SetPoint(n++, points[0].x, points[0].y, KL_PT_MOVETO);
  for (KL_INT32 i = 0; i < segments; ++i) {
    const CKL_PointF& p = at(i);
    const CKL_PointF& q = at(i + 1);
    CKL_PointF tp = tangent(i);
    CKL_PointF tq = tangent(i + 1);
    path_.SetPoint(n++, p.x + tp.x, p.y + tp.y, KL_PT_BEZIERTO);
    path_.SetPoint(n++, q.x - tq.x, q.y - tq.y, KL_PT_BEZIERTO);
    path_.SetPoint(n++, q.x, q.y, KL_PT_BEZIERTO);
  }
  if (closed) CloseFigure();
  return true;
}

bool CKL_GraphicsPath::AddEllipse(const CKL_RectF& rect) {
  KL_INT32 old_count = path_.GetPointCount();
  const double q = xfa_path::kPi / 2;
  for (int i = 0; i < 4; ++i) {
    if (!AddArcPiece(rect, static_cast<KL_FLOAT>(q * i), static_cast<KL_FLOAT>(q * (i + 1)),
                     i == 0)) {
      path_.TrimPoints(old_count);
      return false;
    }
  }
  return CloseFigure();
}

bool CKL_GraphicsPath::AddLines(const CKL_PointF* points, KL_INT32 count) {
  if (!points || count < 2) return false;
  KL_INT32 first = path_.GetPointCount();
  if (!path_.AddPointCount(count)) return false;
  for (KL_INT32 i = 0; i < count; ++i)
    path_.SetPoint(first + i, points[i].x, points[i].y, i == 0 ? KL_PT_MOVETO : KL_PT_LINETO);
  return true;
}

bool CKL_GraphicsPath::AddLine(const CKL_PointF& start, const CKL_PointF& end) {
  KL_INT32 count = path_.GetPointCount();
  bool continues = count > 0 && std::fabs(path_.GetPointX(count - 1) - start.x) < 0.001f &&
                   std::fabs(path_.GetPointY(count - 1) - start.y) < 0.001f;
  if (!path_.AddPointCount(continues ? 1 : 2)) return false;
  KL_INT32 n = count;
  if (!continues) path_.SetPoint(n++, start.x, start.y, KL_PT_MOVETO);
  path_.SetPoint(n, end.x, end.y, KL_PT_LINETO);
  return true;
}

bool CKL_GraphicsPath::AddPath(const CKL_GraphicsPath* other, bool connect) {
  if (!other || other == this) return false;
  const CKL_PathData& src = other->path_;
  if (src.GetPointCount() == 0) return true;
  KL_INT32 old_count = path_.GetPointCount();
  if (connect && !AddPoint(src.GetPointX(0), src.GetPointY(0), KL_PT_LINETO)) return false;
  if (!path_.Append(&src, nullptr)) {
    path_.TrimPoints(old_count);
    return false;
  }
  return true;
}

bool CKL_GraphicsPath::AddPie(const CKL_RectF& rect, KL_FLOAT start_angle, KL_FLOAT sweep_angle) {
  KL_INT32 old_count = path_.GetPointCount();
  if (!AddArc(rect, start_angle, sweep_angle)) return false;
  if (std::fabs(sweep_angle) == static_cast<KL_FLOAT>(2 * xfa_path::kPi)) return true;
  const double rx = rect.width / 2.0;
  const double ry = rect.height / 2.0;
  const double cx = rect.left + rx;
  const double cy = rect.top + ry;
  const double c = std::cos(start_angle), s = std::sin(start_angle);
  const double len = std::sqrt(ry * ry * c * c + rx * rx * s * s);
  // A collapsed ellipse has no edge point: it is its centre.
  const double ex = len > 0 ? cx + rx * ry * c / len : cx;
  const double ey = len > 0 ? cy + rx * ry * s / len : cy;
  if (!AddPoint(static_cast<KL_FLOAT>(cx), static_cast<KL_FLOAT>(cy), KL_PT_LINETO) ||
      !AddPoint(static_cast<KL_FLOAT>(ex), static_cast<KL_FLOAT>(ey), KL_PT_LINETO)) {
    path_.TrimPoints(old_count);
    return false;
  }
  return true;
}

bool CKL_GraphicsPath::AddPolygon(const CKL_PointF* points, KL_INT32 count) {
  if (!points || count < 2) return false;
  KL_INT32 old_count = path_.GetPointCount();
  if (!AddLines(points, count)) return false;
  const CKL_PointF& last = points[count - 1];
  if (std::fabs(last.x - points[0].x) >= 0.01f || std::fabs(last.y - points[0].y) >= 0.01f) {
    if (!AddPoint(points[0].x, points[0].y, KL_PT_LINETO)) {
      path_.TrimPoints(old_count);
      return false;
    }
  }
  return CloseFigure();
}

bool CKL_GraphicsPath::AddRectangle(const CKL_RectF& rect) {
  KL_INT32 first = path_.GetPointCount();
  if (!path_.AddPointCount(4)) return false;
  const KL_FLOAT right = rect.left + rect.width;
  const KL_FLOAT bottom = rect.top + rect.height;
  path_.SetPoint(first, rect.left, rect.top, KL_PT_MOVETO);
  path_.SetPoint(first + 1, right, rect.top, KL_PT_LINETO);
  path_.SetPoint(first + 2, right, bottom, KL_PT_LINETO);
  path_.SetPoint(first + 3, rect.left, bottom, KL_PT_LINETO | KL_PT_CLOSEFIGURE);
  return true;
}

bool CKL_GraphicsPath::AddRoundRectangle(const CKL_RectF& rect, KL_FLOAT rx, KL_FLOAT ry) {
  const KL_FLOAT x = rect.left, y = rect.top, w = rect.width, h = rect.height;
  const KL_FLOAT bw = 2 * rx, bh = 2 * ry;
  const KL_FLOAT pi = static_cast<KL_FLOAT>(xfa_path::kPi);
  KL_INT32 old_count = path_.GetPointCount();
  bool ok = AddPoint(x, y + h - ry, KL_PT_MOVETO) && AddPoint(x, y + ry, KL_PT_LINETO) &&
            AddArcPiece({x, y, bw, bh}, pi, 1.5f * pi, false) &&
            AddPoint(x + w - rx, y, KL_PT_LINETO) &&
            AddArcPiece({x + w - bw, y, bw, bh}, 1.5f * pi, 2 * pi, false) &&
            AddPoint(x + w, y + h - ry, KL_PT_LINETO) &&
            AddArcPiece({x + w - bw, y + h - bh, bw, bh}, 0, 0.5f * pi, false) &&
            AddPoint(x + rx, y + h, KL_PT_LINETO) &&
            AddArcPiece({x, y + h - bh, bw, bh}, 0.5f * pi, pi, false);
  if (!ok) path_.TrimPoints(old_count);
  return ok;
}

bool CKL_GraphicsPath::GetStrokedBBox(CKL_RectF& rect, KL_FLOAT line_width,
                                      KL_FLOAT miter_limit) const {
  rect = xfa_path::ToRectF(path_.GetBoundingBoxStroked(line_width, miter_limit));
  return true;
}

bool CKL_GraphicsPath::GetBBox(CKL_RectF& rect) const {
  rect = xfa_path::ToRectF(path_.GetBoundingBox());
  return true;
}

CKL_GraphicsPath* KL_CreateGraphicsPath() { return new (std::nothrow) CKL_GraphicsPath; }
