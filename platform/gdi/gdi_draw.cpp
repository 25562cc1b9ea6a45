#include "platform/gdi/gdi_draw.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "platform/gdi/gdi_region.h"
#include "platform/gdi/internal/gdi_imp.h"
#include "platform/gdi/internal/shapes.h"
#include "platform/system/win_constants.h"

namespace plat::gdi {

namespace draw_detail {

// Cosmetic pen patterns in pixels, as Windows NT draws them.
std::vector<int> CosmeticDashes(const PenObject& pen) {
  switch (pen.Kind()) {
    case PS_DASH:
      return {18, 6};
    case PS_DOT:
      return {3, 3};
    case PS_DASHDOT:
      return {9, 6, 3, 6};
    case PS_DASHDOTDOT:
      return {9, 3, 3, 3, 3, 3};
    case PS_ALTERNATE:
      return {1, 1};
    case PS_USERSTYLE: {
      std::vector<int> d;
      for (DWORD v : pen.user_style) d.push_back(static_cast<int>(std::min<DWORD>(v, 1u << 20)));
      if (d.size() % 2) d.insert(d.end(), d.begin(), d.end());
      return d;
    }
  }
  return {};
}

bool Finite(PointD p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < 1e8 && std::fabs(p.y) < 1e8;
}

// Clips a segment to a box (Liang-Barsky) so that huge coordinates do not
// walk millions of pixels outside the canvas. Keeps the original start for
// the style phase by reporting how many steps were skipped.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double lo_x, double lo_y,
                 double hi_x, double hi_y) {
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - lo_x, hi_x - x0, y0 - lo_y, hi_y - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, r);
    else
      t1 = std::min(t1, r);
  }
  if (t0 > t1) return false;
  const double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy, nx1 = x0 + t1 * dx, ny1 = y0 + t1 * dy;
  x0 = nx0;
  y0 = ny0;
  x1 = nx1;
  y1 = ny1;
  return true;
}

// The pixels of a cosmetic pen along the figures: `on` pixels in the pen's
// colour, `gaps` the style gaps (drawn in the background colour when the
// background mode is OPAQUE).
void CosmeticCoverage(DcObject& dc, const Canvas& c, const std::vector<Contour>& figures,
                      const std::vector<bool>& closed, std::vector<Span>* on_spans,
                      std::vector<Span>* gap_spans) {
  LineStyle style;
  style.dashes = CosmeticDashes(dc.st.Pen());
  const bool opaque_gaps = !style.dashes.empty() && dc.st.bk_mode == OPAQUE;
  auto put = [&](int x, int y, bool on) {
    if (x < 0 || y < 0 || x >= c.width || y >= c.height) return;
    if (!on && !opaque_gaps) return;
    // A pixel that continues the last span of its row grows it: a level
    // line is one span, not one per pixel. The set of pixels is the same.
    std::vector<Span>* spans = on ? on_spans : gap_spans;
    if (!spans->empty() && spans->back().y == y && spans->back().x1 == x)
      ++spans->back().x1;
    else
      spans->push_back(Span{y, x, x + 1});
  };
  // Room for a pixel a step, up to what the canvas can show, so that the
  // span lists grow once and not a doubling at a time.
  double walk = 0;
  for (size_t i = 0; i < figures.size(); ++i) {
    const Contour& f = figures[i];
    const size_t n = f.size();
    for (size_t k = 0, segs = closed[i] ? n : (n ? n - 1 : 0); k < segs; ++k) {
      const PointD a = f[k], b = f[(k + 1) % n];
      if (Finite(a) && Finite(b)) walk += std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)) + 1;
    }
  }
  const size_t room =
      static_cast<size_t>(std::min(walk, 2.0 * (static_cast<double>(c.width) + c.height)));
  on_spans->reserve(room);
  if (opaque_gaps) gap_spans->reserve(room);
  for (size_t i = 0; i < figures.size(); ++i) {
    const Contour& f = figures[i];
    const size_t n = f.size();
    const size_t segs = closed[i] ? n : (n ? n - 1 : 0);
    for (size_t k = 0; k < segs; ++k) {
      const PointD a = f[k], b = f[(k + 1) % n];
      if (!Finite(a) || !Finite(b)) continue;
      long x0 = std::lround(a.x), y0 = std::lround(a.y), x1 = std::lround(b.x),
           y1 = std::lround(b.y);
      const long margin = 4;
      const bool inside = std::min(x0, x1) >= -margin && std::min(y0, y1) >= -margin &&
                          std::max(x0, x1) <= c.width + margin &&
                          std::max(y0, y1) <= c.height + margin;
      if (!inside) {
        // Walk only the visible part, keeping the end-point rule: the style
        // phase advances by the skipped steps.
        double fx0 = x0, fy0 = y0, fx1 = x1, fy1 = y1;
        const long steps = std::max(std::labs(x1 - x0), std::labs(y1 - y0));
        if (!ClipSegment(fx0, fy0, fx1, fy1, -margin, -margin, c.width + margin,
                         c.height + margin)) {
          style.phase += static_cast<int>(steps % 1000000);
          continue;
        }
        const bool x_major = std::labs(x1 - x0) >= std::labs(y1 - y0);
        const long s0 =
            x_major ? std::lround(std::fabs(fx0 - x0)) : std::lround(std::fabs(fy0 - y0));
        const long s1 =
            x_major ? std::lround(std::fabs(fx1 - x0)) : std::lround(std::fabs(fy1 - y0));
        const long ax = x1 - x0, ay = y1 - y0;
        style.phase += static_cast<int>(s0 % 1000000);
        for (long s = s0; s < std::min(s1 + 1, steps); ++s) {
          long px, py;
          if (x_major) {
            px = x0 + (ax > 0 ? s : -s);
            const long double v = static_cast<long double>(s) * ay / std::labs(ax);
            py = y0 + static_cast<long>(std::ceil(v - 0.5L));
          } else {
            py = y0 + (ay > 0 ? s : -s);
            const long double v = static_cast<long double>(s) * ax / std::labs(ay);
            px = x0 + static_cast<long>(std::ceil(v - 0.5L));
          }
          put(static_cast<int>(px), static_cast<int>(py), style.On());
          ++style.phase;
        }
        style.phase += static_cast<int>((steps - std::min(s1 + 1, steps)) % 1000000);
        continue;
      }
      // By reference: a std::function made of the lambda itself would
      // allocate for every segment.
      CosmeticLine(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
                   static_cast<int>(y1), &style, std::ref(put));
    }
  }
}

void FillSpans(const Canvas& c, const Region& clip, const std::vector<Span>& spans,
               const Paint& paint, int rop) {
  for (const Span& s : spans) FillSpan(c, clip, s.y, s.x0, s.x1, paint, rop);
}

// Path building: points are in canvas space.
void PathAdd(DcObject& dc, PointD p, BYTE type) {
  dc.path.points.push_back(p);
  dc.path.types.push_back(type);
}

void PathMoveTo(DcObject& dc, PointD p) {
  PathAdd(dc, p, PT_MOVETO);
  dc.path_open = true;
}

void PathEnsureFigure(DcObject& dc) {
  if (!dc.path_open || dc.path.Empty())
    PathMoveTo(dc, dc.ToDevice(dc.st.current.x, dc.st.current.y));
}

void PathAddClosed(DcObject& dc, const Contour& poly) {
  if (poly.empty()) return;
  PathMoveTo(dc, poly[0]);
  for (size_t i = 1; i < poly.size(); ++i) PathAdd(dc, poly[i], PT_LINETO);
  if (poly.size() == 1) PathAdd(dc, poly[0], PT_LINETO);
  dc.path.types.back() |= PT_CLOSEFIGURE;
  dc.path_open = false;
}

struct Target {
  std::shared_ptr<DcObject> dc;
  Canvas c;
  // The DC's own cached clip, not a copy: it stays as it is while one call
  // draws, and most calls never read it.
  const Region* clip = nullptr;
};

// Looks up a DC for drawing. False with the error set for a bad handle or
// an undrawable bitmap; *nothing set when there is no canvas at all (an
// information DC), where drawing succeeds and changes nothing.
bool Open(HDC h, Target* t, bool* nothing) {
  *nothing = false;
  t->dc = LookupDc(h);
  if (!t->dc) return false;
  t->c = t->dc->MakeCanvas();
  if (!t->c.valid()) {
    *nothing = true;
    return true;
  }
  if (!t->c.drawable()) return Fail<bool>(ERROR_NOT_SUPPORTED, false);
  t->clip = &t->dc->EffectiveClip(t->c);
  return true;
}

// Fills `fill` with the brush and outlines `outline` with the pen, or adds
// the outline to the path inside a bracket.
BOOL DrawShape(HDC h, const Contour& fill, const Contour& outline, bool closed, bool filled) {
  Target t;
  bool nothing;
  if (!Open(h, &t, &nothing)) return FALSE;
  DcObject& dc = *t.dc;
  if (dc.in_path) {
    if (closed) {
      PathAddClosed(dc, outline);
    } else if (!outline.empty()) {
      PathMoveTo(dc, outline[0]);
      for (size_t i = 1; i < outline.size(); ++i) PathAdd(dc, outline[i], PT_LINETO);
    }
    return TRUE;
  }
  if (nothing) return TRUE;
  const std::vector<Contour> outlines =
      outline.empty() ? std::vector<Contour>{} : std::vector<Contour>{outline};
  // Most shapes fill the polygon they outline: one copy serves both.
  std::vector<Contour> own_fills;
  const std::vector<Contour>* fills = &outlines;
  if (&fill != &outline) {
    own_fills.push_back(fill);
    fills = &own_fills;
  }
  DrawFigures(dc, filled && !fill.empty() ? fills : nullptr, dc.st.fill_mode == WINDING, outlines,
              std::vector<bool>(outlines.size(), closed));
  return TRUE;
}

// The device box of a logical rectangle, normalised, with the inside-frame
// pen's inset applied.
struct Box {
  double l, t, r, b;
};
Box DeviceBox(const DcObject& dc, int l, int t, int r, int b) {
  PointD a = dc.ToDevice(l, t), z = dc.ToDevice(r, b);
  Box box{std::round(std::min(a.x, z.x)), std::round(std::min(a.y, z.y)),
          std::round(std::max(a.x, z.x)), std::round(std::max(a.y, z.y))};
  return box;
}

// How far an inside-frame pen's centre line moves in from the left/top and
// the right/bottom edge so that its pixels end at the box; strokes cover
// [c - w/2, c + w/2) at pixel coordinates, hence the two insets of even widths.
struct Inset {
  double lt = 0, rb = 0;
};
Inset PenInset(const DcObject& dc) {
  const PenObject& pen = dc.st.Pen();
  if (pen.Kind() != PS_INSIDEFRAME || !pen.Geometric()) return Inset{};
  const double w = std::max(1.0, std::round(pen.width * (dc.ScaleX() + dc.ScaleY()) / 2));
  const double lt = std::floor(w / 2);
  return Inset{lt, w - 1 - lt};
}

// Whether the polygons are one rectangle, level and upright with whole
// corners: *box is then the rectangle of pixels a fill of them covers
// (empty where it covers none).
bool PixelBox(const std::vector<Contour>& polys, int height, RECT* box) {
  if (polys.size() != 1 || polys[0].size() != 4) return false;
  const Contour& p = polys[0];
  for (const PointD& v : p)
    if (!(std::fabs(v.x) <= 1e9 && std::fabs(v.y) <= 1e9) || v.x != std::floor(v.x) ||
        v.y != std::floor(v.y))
      return false;
  const bool across = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
  const bool down = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
  if (!across && !down) return false;
  // Pixel centres sample the fill: the corners' pixels right and below the
  // lines stay out, and only rows [0, height) are scanned.
  const double l = std::min(p[0].x, p[2].x), r = std::max(p[0].x, p[2].x);
  const double t = std::max(std::min(p[0].y, p[2].y), 0.0);
  const double b = std::min(std::max(p[0].y, p[2].y), static_cast<double>(height));
  *box = RECT{static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r),
              static_cast<LONG>(std::max(b, t))};
  return true;
}

Contour RectPoly(double l, double t, double r, double b) {
  return Contour{{l, t}, {r, t}, {r, b}, {l, b}};
}

std::vector<Contour> LogicalPolys(const DcObject& dc, const POINT* pts, const INT* counts, int n) {
  std::vector<Contour> out;
  size_t k = 0;
  for (int i = 0; i < n; ++i) {
    Contour p;
    for (int j = 0; j < counts[i]; ++j, ++k) p.push_back(dc.ToDevice(pts[k].x, pts[k].y));
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace draw_detail

void DrawFigures(DcObject& dc, const std::vector<Contour>* fill, bool winding,
                 const std::vector<Contour>& figures, const std::vector<bool>& closed) {
  Canvas c = dc.MakeCanvas();
  if (!c.drawable()) return;
  // The DC's kept clip, not a copy: nothing below changes the clip.
  const Region& clip = dc.EffectiveClip(c);
  // Every pixel is mixed once: the pen's pixels, then its style gaps, then
  // the interior without them, so that XOR figures undo exactly.
  Region pen_rgn, gap_rgn;
  auto pen = PenPaint(dc, c);
  if (pen && !figures.empty()) {
    if (dc.st.Pen().Geometric()) {
      std::vector<Span> spans;
      ScanPolygons(WidenFigures(dc, figures, closed), true, 0, c.height, &spans, kStrokeSample);
      pen_rgn = Region::FromSpans(std::move(spans));
    } else {
      std::vector<Span> on, gaps;
      draw_detail::CosmeticCoverage(dc, c, figures, closed, &on, &gaps);
      pen_rgn = Region::FromSpans(std::move(on));
      gap_rgn = Region::Combine(Region::FromSpans(std::move(gaps)), pen_rgn, RGN_DIFF);
    }
  }
  if (fill) {
    auto brush = BrushPaint(dc, c, dc.st.Brush());
    RECT box;
    if (brush && pen_rgn.empty() && gap_rgn.empty() &&
        draw_detail::PixelBox(*fill, c.height, &box)) {
      // A box with no outline to leave out: the rectangle the scan would
      // give, filled without scanning its rows or building a region.
      FillBox(c, clip, box, *brush, dc.st.rop2);
    } else if (brush) {
      std::vector<Span> spans;
      ScanPolygons(*fill, winding, 0, c.height, &spans);
      Region area = Region::FromSpans(std::move(spans));
      if (!pen_rgn.empty()) area = Region::Combine(area, pen_rgn, RGN_DIFF);
      if (!gap_rgn.empty()) area = Region::Combine(area, gap_rgn, RGN_DIFF);
      FillRegion(c, clip, area, *brush, dc.st.rop2);
    }
  }
  if (!gap_rgn.empty()) {
    Paint bk;
    bk.value = c.FromColor(dc.st.bk_color);
    FillRegion(c, clip, gap_rgn, bk, dc.st.rop2);
  }
  if (pen) FillRegion(c, clip, pen_rgn, *pen, dc.st.rop2);
}

void FillPolygons(DcObject& dc, const std::vector<Contour>& polys, bool winding) {
  DrawFigures(dc, &polys, winding, {}, {});
}

void StrokeFigures(DcObject& dc, const std::vector<Contour>& figures,
                   const std::vector<bool>& closed) {
  DrawFigures(dc, nullptr, false, figures, closed);
}

void FlattenPathData(const PathData& p, std::vector<Contour>* figures, std::vector<bool>* closed) {
  Contour cur;
  bool cur_closed = false;
  auto flush = [&]() {
    if (!cur.empty()) {
      figures->push_back(std::move(cur));
      closed->push_back(cur_closed);
    }
    cur.clear();
    cur_closed = false;
  };
  for (size_t i = 0; i < p.points.size(); ++i) {
    const BYTE type = p.types[i] & ~PT_CLOSEFIGURE;
    if (type == PT_MOVETO) {
      flush();
      cur.push_back(p.points[i]);
    } else if (type == PT_BEZIERTO && i + 2 < p.points.size() && !cur.empty()) {
      FlattenBezier(cur.back(), p.points[i], p.points[i + 1], p.points[i + 2], &cur);
      i += 2;
    } else {
      if (cur.empty())
        cur.push_back(p.points[i]);
      else
        cur.push_back(p.points[i]);
    }
    if (p.types[i] & PT_CLOSEFIGURE) {
      cur_closed = true;
      flush();
    }
  }
  flush();
}

}  // namespace plat::gdi

using namespace plat::gdi;
using draw_detail::DrawShape;

namespace draw_api {

BOOL Lines(HDC h, const POINT* pts, int count, bool from_current, bool update_current) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  draw_detail::Target t;
  bool nothing;
  if (count < 0 || (count && !pts)) return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  if (!draw_detail::Open(h, &t, &nothing)) return FALSE;
  DcObject& dc = *t.dc;
  if (dc.in_path) {
    if (from_current)
      draw_detail::PathEnsureFigure(dc);
    else if (count)
      draw_detail::PathMoveTo(dc, dc.ToDevice(pts[0].x, pts[0].y));
    for (int i = from_current ? 0 : 1; i < count; ++i)
      draw_detail::PathAdd(dc, dc.ToDevice(pts[i].x, pts[i].y), PT_LINETO);
  } else if (!nothing) {
    Contour f;
    if (from_current) f.push_back(dc.ToDevice(dc.st.current.x, dc.st.current.y));
    for (int i = 0; i < count; ++i) f.push_back(dc.ToDevice(pts[i].x, pts[i].y));
    StrokeFigures(dc, {f}, {false});
  }
  if (update_current && count) dc.st.current = pts[count - 1];
  return TRUE;
}

BOOL Beziers(HDC h, const POINT* pts, DWORD count, bool from_current) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  if (!pts || (from_current ? count % 3 != 0 : (count < 1 || (count - 1) % 3 != 0)))
    return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  draw_detail::Target t;
  bool nothing;
  if (!draw_detail::Open(h, &t, &nothing)) return FALSE;
  DcObject& dc = *t.dc;
  std::vector<PointD> d;
  if (from_current) d.push_back(dc.ToDevice(dc.st.current.x, dc.st.current.y));
  for (DWORD i = 0; i < count; ++i) d.push_back(dc.ToDevice(pts[i].x, pts[i].y));
  if (dc.in_path) {
    if (from_current)
      draw_detail::PathEnsureFigure(dc);
    else
      draw_detail::PathMoveTo(dc, d[0]);
    for (size_t i = 1; i < d.size(); ++i) draw_detail::PathAdd(dc, d[i], PT_BEZIERTO);
  } else if (!nothing) {
    Contour f{d[0]};
    for (size_t i = 1; i + 2 < d.size(); i += 3)
      FlattenBezier(d[i - 1], d[i], d[i + 1], d[i + 2], &f);
    StrokeFigures(dc, {f}, {false});
  }
  if (from_current && count) dc.st.current = pts[count - 1];
  return TRUE;
}

enum class ArcKind { kArc, kArcTo, kChord, kPie };

BOOL ArcShape(HDC h, int l, int t, int r, int b, int xs, int ys, int xe, int ye, ArcKind kind) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return FALSE;
  const draw_detail::Box box = draw_detail::DeviceBox(*dc, l, t, r, b);
  const draw_detail::Inset in = kind == ArcKind::kChord || kind == ArcKind::kPie
                                    ? draw_detail::PenInset(*dc)
                                    : draw_detail::Inset{};
  const PointD s = dc->ToDevice(xs, ys), e = dc->ToDevice(xe, ye);
  const bool cw = dc->st.arc_direction == AD_CLOCKWISE;
  Contour arc = ArcPolygon(box.l + in.lt, box.t + in.lt, box.r - 1 - in.rb, box.b - 1 - in.rb, s.x,
                           s.y, e.x, e.y, cw);
  if (kind == ArcKind::kArc || kind == ArcKind::kArcTo) {
    if (kind == ArcKind::kArcTo) {
      Contour f{dc->ToDevice(dc->st.current.x, dc->st.current.y)};
      f.insert(f.end(), arc.begin(), arc.end());
      arc = std::move(f);
      if (!arc.empty()) {
        const PointD last =
            dc->ToLogical(arc.back().x - dc->device_origin.x, arc.back().y - dc->device_origin.y);
        dc->st.current =
            POINT{static_cast<LONG>(std::lround(last.x)), static_cast<LONG>(std::lround(last.y))};
      }
    }
    return DrawShape(h, {}, arc, false, false);
  }
  if (kind == ArcKind::kPie)
    arc.push_back(PointD{(box.l + box.r - 1) / 2, (box.t + box.b - 1) / 2});
  return DrawShape(h, arc, arc, true, true);
}

}  // namespace draw_api

extern "C" {

BOOL MoveToEx(HDC h, int x, int y, LPPOINT old) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return FALSE;
  if (old) *old = dc->st.current;
  dc->st.current = POINT{x, y};
  if (dc->in_path) draw_detail::PathMoveTo(*dc, dc->ToDevice(x, y));
  return TRUE;
}

BOOL LineTo(HDC h, int x, int y) {
  const POINT p{x, y};
  return draw_api::Lines(h, &p, 1, true, true);
}

BOOL Polyline(HDC h, const POINT* pts, int count) {
  if (count < 2) return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  return draw_api::Lines(h, pts, count, false, false);
}

BOOL PolylineTo(HDC h, const POINT* pts, DWORD count) {
  return draw_api::Lines(h, pts, static_cast<int>(std::min<DWORD>(count, INT32_MAX)), true, true);
}

BOOL PolyPolyline(HDC h, const POINT* pts, const DWORD* counts, DWORD n) {
  if (!pts || !counts) return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  size_t k = 0;
  for (DWORD i = 0; i < n; ++i) {
    if (counts[i] < 2) return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
    if (!draw_api::Lines(h, pts + k, static_cast<int>(counts[i]), false, false)) return FALSE;
    k += counts[i];
  }
  return TRUE;
}

BOOL PolyPolygon(HDC h, const POINT* pts, const INT* counts, int n) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  if (!pts || !counts || n <= 0) return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  for (int i = 0; i < n; ++i)
    if (counts[i] < 2) return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  draw_detail::Target t;
  bool nothing;
  if (!draw_detail::Open(h, &t, &nothing)) return FALSE;
  DcObject& dc = *t.dc;
  auto polys = draw_detail::LogicalPolys(dc, pts, counts, n);
  if (dc.in_path) {
    for (auto& p : polys) draw_detail::PathAddClosed(dc, p);
    return TRUE;
  }
  if (nothing) return TRUE;
  DrawFigures(dc, &polys, dc.st.fill_mode == WINDING, polys, std::vector<bool>(polys.size(), true));
  return TRUE;
}

BOOL Polygon(HDC h, const POINT* pts, int count) { return PolyPolygon(h, pts, &count, 1); }

BOOL PolyBezier(HDC h, const POINT* pts, DWORD count) {
  return draw_api::Beziers(h, pts, count, false);
}
BOOL PolyBezierTo(HDC h, const POINT* pts, DWORD count) {
  return draw_api::Beziers(h, pts, count, true);
}

BOOL Rectangle(HDC h, int l, int t, int r, int b) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return FALSE;
  draw_detail::Box box = draw_detail::DeviceBox(*dc, l, t, r, b);
  const draw_detail::Inset in = draw_detail::PenInset(*dc);
  // Outline through the last pixel inside the box; the fill, whose right and
  // bottom edges stay out, is therefore one pixel smaller with a null pen.
  const Contour p =
      draw_detail::RectPoly(box.l + in.lt, box.t + in.lt, box.r - 1 - in.rb, box.b - 1 - in.rb);
  return DrawShape(h, p, p, true, true);
}

BOOL RoundRect(HDC h, int l, int t, int r, int b, int w, int ht) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return FALSE;
  draw_detail::Box box = draw_detail::DeviceBox(*dc, l, t, r, b);
  const draw_detail::Inset in = draw_detail::PenInset(*dc);
  const Contour p =
      RoundRectPolygon(box.l + in.lt, box.t + in.lt, box.r - 1 - in.rb, box.b - 1 - in.rb,
                       std::fabs(w * dc->ScaleX()), std::fabs(ht * dc->ScaleY()));
  return DrawShape(h, p, p, true, true);
}

BOOL Ellipse(HDC h, int l, int t, int r, int b) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return FALSE;
  draw_detail::Box box = draw_detail::DeviceBox(*dc, l, t, r, b);
  const draw_detail::Inset in = draw_detail::PenInset(*dc);
  const Contour p =
      EllipsePolygon(box.l + in.lt, box.t + in.lt, box.r - 1 - in.rb, box.b - 1 - in.rb);
  return DrawShape(h, p, p, true, true);
}

BOOL Arc(HDC h, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return draw_api::ArcShape(h, l, t, r, b, xs, ys, xe, ye, draw_api::ArcKind::kArc);
}
BOOL ArcTo(HDC h, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return draw_api::ArcShape(h, l, t, r, b, xs, ys, xe, ye, draw_api::ArcKind::kArcTo);
}
BOOL Chord(HDC h, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return draw_api::ArcShape(h, l, t, r, b, xs, ys, xe, ye, draw_api::ArcKind::kChord);
}
BOOL Pie(HDC h, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return draw_api::ArcShape(h, l, t, r, b, xs, ys, xe, ye, draw_api::ArcKind::kPie);
}

BOOL AngleArc(HDC h, int x, int y, DWORD radius, FLOAT start, FLOAT sweep) {
  if (radius > 0x7FFFFFF || !std::isfinite(start) || !std::isfinite(sweep))
    return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return FALSE;
  // AngleArc runs counterclockwise in degrees whatever the arc direction.
  const double a0 = start * M_PI / 180, a1 = (start + sweep) * M_PI / 180;
  const double r = radius;
  const int n = static_cast<int>(std::clamp(std::ceil(r * std::fabs(a1 - a0) / 1.5), 2.0, 4096.0));
  std::vector<POINT> pts;
  for (int i = 0; i <= n; ++i) {
    const double a = a0 + (a1 - a0) * i / n;
    pts.push_back(POINT{static_cast<LONG>(std::lround(x + r * std::cos(a))),
                        static_cast<LONG>(std::lround(y - r * std::sin(a)))});
  }
  return draw_api::Lines(h, pts.data(), static_cast<int>(pts.size()), true, true);
}

COLORREF SetPixel(HDC h, int x, int y, COLORREF color) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  draw_detail::Target t;
  bool nothing;
  if (!draw_detail::Open(h, &t, &nothing) || nothing) return CLR_INVALID;
  const PointD d = t.dc->ToDevice(x, y);
  const int px = static_cast<int>(std::floor(d.x)), py = static_cast<int>(std::floor(d.y));
  if (px < 0 || py < 0 || px >= t.c.width || py >= t.c.height || !t.clip->Contains(px, py))
    return CLR_INVALID;
  t.c.Put(px, py, t.c.FromColor(color) & 0x00FFFFFF);
  t.c.Damage(px, py, px + 1, py + 1);
  return t.c.ToColor(t.c.Get(px, py));
}

BOOL SetPixelV(HDC h, int x, int y, COLORREF color) {
  return SetPixel(h, x, y, color) != CLR_INVALID;
}

COLORREF GetPixel(HDC h, int x, int y) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return CLR_INVALID;
  Canvas c = dc->MakeCanvas();
  if (!c.drawable()) return CLR_INVALID;
  const PointD d = dc->ToDevice(x, y);
  const int px = static_cast<int>(std::floor(d.x)), py = static_cast<int>(std::floor(d.y));
  if (px < 0 || py < 0 || px >= c.width || py >= c.height || !dc->EffectiveClip(c).Contains(px, py))
    return CLR_INVALID;
  return c.ToColor(c.Get(px, py));
}

namespace draw_api {
// A logical rectangle as a device rectangle (right and bottom exclusive).
RECT DeviceRect(const DcObject& dc, const RECT& r) {
  const PointD a = dc.ToDevice(r.left, r.top), b = dc.ToDevice(r.right, r.bottom);
  return RECT{static_cast<LONG>(std::lround(std::min(a.x, b.x))),
              static_cast<LONG>(std::lround(std::min(a.y, b.y))),
              static_cast<LONG>(std::lround(std::max(a.x, b.x))),
              static_cast<LONG>(std::lround(std::max(a.y, b.y)))};
}

BOOL FillDeviceRect(HDC h, const RECT* r, const BrushObject* brush, int rop2, bool use_rop_as_is) {
  draw_detail::Target t;
  bool nothing;
  if (!r) return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  if (!draw_detail::Open(h, &t, &nothing)) return FALSE;
  if (nothing) return TRUE;
  std::optional<Paint> paint;
  if (brush) {
    paint = BrushPaint(*t.dc, t.c, *brush);
    if (!paint) return TRUE;
  }
  (void)use_rop_as_is;
  FillBox(t.c, *t.clip, DeviceRect(*t.dc, *r), paint ? *paint : Paint{}, rop2);
  return TRUE;
}
}  // namespace draw_api

int FillRect(HDC h, const RECT* r, HBRUSH brush) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  std::shared_ptr<BrushObject> b;
  // A system colour index plus one stands for a brush in Win32; the window
  // system installs those, so here only real brushes are accepted.
  b = LookupGdiAs<BrushObject>(brush, OBJ_BRUSH);
  if (!b) return Fail<int>(ERROR_INVALID_HANDLE, 0);
  // FillRect ignores the ROP2 mix.
  return draw_api::FillDeviceRect(h, r, b.get(), R2_COPYPEN, true);
}

}  // extern "C"

BOOL plat::FillRects(HDC h, const BrushFill* fills, int count) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  if (count < 0 || (count && !fills)) return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  draw_detail::Target t;
  bool nothing;
  if (!draw_detail::Open(h, &t, &nothing)) return FALSE;
  BOOL ok = TRUE;
  HBRUSH last = nullptr;
  std::shared_ptr<BrushObject> b;
  std::optional<Paint> paint;
  for (int i = 0; i < count; ++i) {
    if (!b || fills[i].brush != last) {
      last = fills[i].brush;
      b = LookupGdiAs<BrushObject>(last, OBJ_BRUSH);
      if (b && !nothing) paint = BrushPaint(*t.dc, t.c, *b);
    }
    if (!b) {
      ok = Fail<BOOL>(ERROR_INVALID_HANDLE, FALSE);
      continue;
    }
    if (nothing || !paint) continue;
    FillBox(t.c, *t.clip, draw_api::DeviceRect(*t.dc, fills[i].rect), *paint, R2_COPYPEN);
  }
  return ok;
}

extern "C" {

int FrameRect(HDC h, const RECT* r, HBRUSH brush) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto b = LookupGdiAs<BrushObject>(brush, OBJ_BRUSH);
  if (!b || !r) return FALSE;
  if (r->right <= r->left || r->bottom <= r->top) return TRUE;
  const RECT sides[4] = {{r->left, r->top, r->right, r->top + 1},
                         {r->left, r->bottom - 1, r->right, r->bottom},
                         {r->left, r->top + 1, r->left + 1, r->bottom - 1},
                         {r->right - 1, r->top + 1, r->right, r->bottom - 1}};
  for (const RECT& s : sides)
    if (s.left < s.right && s.top < s.bottom &&
        !draw_api::FillDeviceRect(h, &s, b.get(), R2_COPYPEN, true))
      return FALSE;
  return TRUE;
}

BOOL InvertRect(HDC h, const RECT* r) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  return draw_api::FillDeviceRect(h, r, nullptr, R2_NOT, true);
}

BOOL DrawFocusRect(HDC h, const RECT* r) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  draw_detail::Target t;
  bool nothing;
  if (!r) return FALSE;
  if (!draw_detail::Open(h, &t, &nothing)) return FALSE;
  if (nothing) return TRUE;
  // A one-pixel dotted frame XORed on, so that drawing it twice removes it:
  // every other pixel, in a checkerboard over device coordinates.
  const RECT d = draw_api::DeviceRect(*t.dc, *r);
  auto dot = [&](int x, int y) {
    if (((x + y) & 1) || x < 0 || y < 0 || x >= t.c.width || y >= t.c.height) return;
    if (!t.clip->Contains(x, y)) return;
    t.c.Put(x, y, Rop2(R2_XORPEN, 0x00FFFFFF, t.c.Get(x, y)));
    t.c.Damage(x, y, x + 1, y + 1);
  };
  if (d.right <= d.left || d.bottom <= d.top) return TRUE;
  for (int x = d.left; x < d.right; ++x) {
    dot(x, d.top);
    if (d.bottom - 1 != d.top) dot(x, d.bottom - 1);
  }
  for (int y = d.top + 1; y < d.bottom - 1; ++y) {
    dot(d.left, y);
    if (d.right - 1 != d.left) dot(d.right - 1, y);
  }
  return TRUE;
}

BOOL BeginPath(HDC h) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return FALSE;
  dc->path = PathData{};
  dc->in_path = true;
  dc->path_open = false;
  return TRUE;
}

BOOL EndPath(HDC h) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return FALSE;
  if (!dc->in_path) return Fail<BOOL>(kErrorCanNotComplete, FALSE);
  dc->in_path = false;
  return TRUE;
}

BOOL AbortPath(HDC h) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return FALSE;
  dc->in_path = false;
  dc->path = PathData{};
  return TRUE;
}

BOOL CloseFigure(HDC h) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return FALSE;
  if (!dc->in_path || dc->path.Empty()) return Fail<BOOL>(kErrorCanNotComplete, FALSE);
  dc->path.types.back() |= PT_CLOSEFIGURE;
  dc->path_open = false;
  return TRUE;
}

namespace draw_api {
// The closed path of a DC for the path calls; false with
// kErrorCanNotComplete while the bracket is open or without a path.
std::shared_ptr<DcObject> ClosedPath(HDC h) {
  auto dc = LookupDc(h);
  if (!dc) return nullptr;
  if (dc->in_path) return Fail<std::shared_ptr<DcObject>>(kErrorCanNotComplete, nullptr);
  return dc;
}

BOOL PathDraw(HDC h, bool fill, bool stroke) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = ClosedPath(h);
  if (!dc) return FALSE;
  std::vector<Contour> figures;
  std::vector<bool> closed;
  FlattenPathData(dc->path, &figures, &closed);
  Canvas c = dc->MakeCanvas();
  if (c.valid() && !c.drawable()) return Fail<BOOL>(ERROR_NOT_SUPPORTED, FALSE);
  DrawFigures(*dc, fill ? &figures : nullptr, dc->st.fill_mode == WINDING,
              stroke ? figures : std::vector<Contour>{}, closed);
  dc->path = PathData{};
  return TRUE;
}

Region PathRegion(const DcObject& dc) {
  std::vector<Contour> figures;
  std::vector<bool> closed;
  FlattenPathData(dc.path, &figures, &closed);
  for (Contour& f : figures)
    for (PointD& p : f) {
      p.x -= dc.device_origin.x;
      p.y -= dc.device_origin.y;
    }
  std::vector<Span> spans;
  ScanPolygons(figures, dc.st.fill_mode == WINDING, -kRegionRows, kRegionRows, &spans);
  return Region::FromSpans(std::move(spans));
}
}  // namespace draw_api

BOOL FillPath(HDC h) { return draw_api::PathDraw(h, true, false); }
BOOL StrokePath(HDC h) { return draw_api::PathDraw(h, false, true); }
BOOL StrokeAndFillPath(HDC h) { return draw_api::PathDraw(h, true, true); }

BOOL FlattenPath(HDC h) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = draw_api::ClosedPath(h);
  if (!dc) return FALSE;
  std::vector<Contour> figures;
  std::vector<bool> closed;
  FlattenPathData(dc->path, &figures, &closed);
  PathData out;
  for (size_t i = 0; i < figures.size(); ++i) {
    for (size_t k = 0; k < figures[i].size(); ++k) {
      out.points.push_back(figures[i][k]);
      out.types.push_back(k == 0 ? PT_MOVETO : PT_LINETO);
    }
    if (closed[i]) out.types.back() |= PT_CLOSEFIGURE;
  }
  dc->path = std::move(out);
  return TRUE;
}

BOOL WidenPath(HDC h) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = draw_api::ClosedPath(h);
  if (!dc) return FALSE;
  std::vector<Contour> figures;
  std::vector<bool> closed;
  FlattenPathData(dc->path, &figures, &closed);
  PathData out;
  // The outline moves by half a pixel: strokes sample at pixel coordinates,
  // path fills and clips at pixel centres.
  for (const Contour& p : WidenFigures(*dc, figures, closed)) {
    for (size_t k = 0; k < p.size(); ++k) {
      out.points.push_back(PointD{p[k].x + kFillSample, p[k].y + kFillSample});
      out.types.push_back(k == 0 ? PT_MOVETO : PT_LINETO);
    }
    out.types.back() |= PT_CLOSEFIGURE;
  }
  dc->path = std::move(out);
  return TRUE;
}

HRGN PathToRegion(HDC h) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = draw_api::ClosedPath(h);
  if (!dc) return nullptr;
  return WithoutThrowing<HRGN>(nullptr, [&] {
    Region r = draw_api::PathRegion(*dc);
    dc->path = PathData{};
    auto o = std::make_shared<RegionObject>();
    o->rgn = std::move(r);
    return static_cast<HRGN>(AddObject(o));
  });
}

int GetPath(HDC h, LPPOINT pts, LPBYTE types, int count) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = draw_api::ClosedPath(h);
  if (!dc) return -1;
  const int n = static_cast<int>(dc->path.points.size());
  if (count == 0) return n;
  if (count < n || !pts || !types) return Fail<int>(ERROR_INVALID_PARAMETER, -1);
  for (int i = 0; i < n; ++i) {
    const PointD l = dc->ToLogical(dc->path.points[i].x - dc->device_origin.x,
                                   dc->path.points[i].y - dc->device_origin.y);
    pts[i] = POINT{static_cast<LONG>(std::lround(l.x)), static_cast<LONG>(std::lround(l.y))};
    types[i] = dc->path.types[i];
  }
  return n;
}

BOOL SelectClipPath(HDC h, int mode) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = draw_api::ClosedPath(h);
  if (!dc) return FALSE;
  if (mode < RGN_AND || mode > RGN_COPY) return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  return WithoutThrowing<BOOL>(FALSE, [&] {
    Region r = draw_api::PathRegion(*dc);
    dc->path = PathData{};
    return SelectClipRegionInternal(*dc, &r, mode) != ERROR ? TRUE : FALSE;
  });
}

}  // extern "C"
