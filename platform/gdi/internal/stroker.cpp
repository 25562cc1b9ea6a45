// Wide-pen outlines through AGG's stroker and dasher. Nothing of AGG leaves
// this file; the library links AGG privately and exports none of it.
#include <agg_conv_dash.h>
#include <agg_conv_stroke.h>
#include <agg_path_storage.h>

#include <algorithm>
#include <cmath>

#include "platform/gdi/internal/gdi_imp.h"

namespace plat::gdi {

namespace stroker_detail {

template <typename Source>
void Collect(Source& src, std::vector<Contour>* out) {
  src.rewind(0);
  double x, y;
  unsigned cmd;
  Contour cur;
  while (!agg::is_stop(cmd = src.vertex(&x, &y))) {
    if (agg::is_move_to(cmd)) {
      if (cur.size() > 2) out->push_back(std::move(cur));
      cur.clear();
      cur.push_back(PointD{x, y});
    } else if (agg::is_vertex(cmd)) {
      cur.push_back(PointD{x, y});
    }
  }
  if (cur.size() > 2) out->push_back(std::move(cur));
}

template <typename Stroke>
void Configure(Stroke& s, const PenObject& pen, double width, double miter) {
  s.width(width);
  switch (pen.style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE:
      s.line_cap(agg::square_cap);
      break;
    case PS_ENDCAP_FLAT:
      s.line_cap(agg::butt_cap);
      break;
    default:
      s.line_cap(agg::round_cap);
  }
  switch (pen.style & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL:
      s.line_join(agg::bevel_join);
      break;
    case PS_JOIN_MITER:
      s.line_join(agg::miter_join_revert);
      break;
    default:
      s.line_join(agg::round_join);
  }
  s.miter_limit(miter);
  // The inner corner is joined through the vertex itself: a mitred inner
  // corner reaches behind a segment shorter than the pen is wide (a dash
  // piece just before a vertex) and its reversed winding cancels part of the
  // stroke, leaving a hole. Overlap is harmless: outlines fill by winding.
  s.inner_join(agg::inner_jag);
}

// Dash pattern of a geometric pen in device units (empty: solid).
std::vector<double> Dashes(const PenObject& pen, double width, double scale) {
  const double w = std::max(width, 1.0);
  switch (pen.Kind()) {
    case PS_DASH:
      return {3 * w, w};
    case PS_DOT:
      return {w, w};
    case PS_DASHDOT:
      return {3 * w, w, w, w};
    case PS_DASHDOTDOT:
      return {3 * w, w, w, w, w, w};
    case PS_USERSTYLE: {
      std::vector<double> d;
      for (DWORD v : pen.user_style) d.push_back(std::max(0.0, v * scale));
      if (d.size() % 2) d.insert(d.end(), d.begin(), d.end());
      return d;
    }
  }
  return {};
}

}  // namespace stroker_detail

std::vector<Contour> WidenFigures(const DcObject& dc, const std::vector<Contour>& figures,
                                  const std::vector<bool>& closed) {
  using namespace stroker_detail;
  const PenObject& pen = dc.st.Pen();
  std::vector<Contour> out;
  if (pen.Kind() == PS_NULL) return out;
  const double scale = pen.Geometric() ? (dc.ScaleX() + dc.ScaleY()) / 2 : 1.0;
  double width = pen.Geometric() ? pen.width * scale : 1.0;
  if (width < 1.0) width = 1.0;
  if (!std::isfinite(width) || width > 1e6) return out;
  agg::path_storage path;
  for (size_t i = 0; i < figures.size(); ++i) {
    const Contour& f = figures[i];
    if (f.empty()) continue;
    path.move_to(f[0].x, f[0].y);
    for (size_t k = 1; k < f.size(); ++k) path.line_to(f[k].x, f[k].y);
    if (f.size() == 1) path.line_to(f[0].x, f[0].y);
    if (closed[i]) path.close_polygon();
  }
  const std::vector<double> dashes = Dashes(pen, width, scale);
  if (!dashes.empty()) {
    double total = 0;
    for (double d : dashes) total += d;
    if (total <= 0) return out;
    agg::conv_dash<agg::path_storage> dash(path);
    for (size_t i = 0; i + 1 < dashes.size(); i += 2) dash.add_dash(dashes[i], dashes[i + 1]);
    agg::conv_stroke<agg::conv_dash<agg::path_storage>> stroke(dash);
    Configure(stroke, pen, width, dc.st.miter_limit);
    Collect(stroke, &out);
  } else {
    agg::conv_stroke<agg::path_storage> stroke(path);
    Configure(stroke, pen, width, dc.st.miter_limit);
    Collect(stroke, &out);
  }
  return out;
}

}  // namespace plat::gdi
