#include "pdf/graphics/internal/kl_rasterpath.h"

#include <agg_conv_dash.h>
#include <agg_conv_stroke.h>
#include <agg_curves.h>

#include <cmath>

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"

namespace rasterpath_detail {

inline void Map(const CKL_Matrix* m, double& x, double& y) {
  if (!m) return;
  const double nx = m->a * x + m->c * y + m->e;
  const double ny = m->b * x + m->d * y + m->f;
  x = nx;
  y = ny;
}

inline bool Finite(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

template <typename Source>
bool AddOutline(KL_AggRasterizer& ras, Source& source, const CKL_Matrix* matrix) {
  source.rewind(0);
  double x, y;
  unsigned cmd;
  while (!agg::is_stop(cmd = source.vertex(&x, &y))) {
    if (agg::is_vertex(cmd)) {
      Map(matrix, x, y);
      if (!Finite(x, y)) return false;
      if (agg::is_move_to(cmd))
        ras.move_to_d(x, y);
      else
        ras.line_to_d(x, y);
    } else if (agg::is_end_poly(cmd) && agg::is_close(cmd)) {
      ras.close_polygon();
    }
  }
  return true;
}

}  // namespace rasterpath_detail

bool KL_BuildRasterPath(agg::path_storage& storage, const CKL_PathData* path,
                        const CKL_Matrix* matrix) {
  using rasterpath_detail::Finite;
  using rasterpath_detail::Map;
  if (!path) return true;
  const KL_INT32 count = path->GetPointCount();
  const KL_PATHPOINT* points = path->GetPoints();
  for (KL_INT32 i = 0; i < count; ++i) {
    double x = points[i].x, y = points[i].y;
    Map(matrix, x, y);
    if (!Finite(x, y)) return false;
    const KL_INT32 type = points[i].flag & KL_PT_TYPE;
    if (type == KL_PT_MOVETO) {
      storage.move_to(x, y);
    } else if (type == KL_PT_LINETO) {
      // A lone dot still leaves a mark.
      if (i > 0 && (points[i - 1].flag & KL_PT_TYPE) == KL_PT_MOVETO &&
          (i == count - 1 || (points[i + 1].flag & KL_PT_TYPE) == KL_PT_MOVETO) &&
          points[i].x == points[i - 1].x && points[i].y == points[i - 1].y) {
        x += 1;
      }
      storage.line_to(x, y);
    } else if (type == KL_PT_BEZIERTO && i + 2 < count) {
      double x0 = 0, y0 = 0;
      storage.last_vertex(&x0, &y0);
      double x2 = points[i + 1].x, y2 = points[i + 1].y;
      double x3 = points[i + 2].x, y3 = points[i + 2].y;
      Map(matrix, x2, y2);
      Map(matrix, x3, y3);
      if (!Finite(x2, y2) || !Finite(x3, y3)) return false;
      agg::curve4 curve(x0, y0, x, y, x2, y2, x3, y3);
      curve.rewind(0);
      double cx, cy;
      while (!agg::is_stop(curve.vertex(&cx, &cy))) storage.line_to(cx, cy);
      i += 2;
    }
    if (points[i].flag & KL_PT_CLOSEFIGURE) storage.end_poly(agg::path_flags_close);
  }
  return true;
}

bool KL_RasterizeStroke(KL_AggRasterizer& ras, agg::path_storage& path, const CKL_Matrix* matrix,
                        const CKL_GraphStateData* graph_state, double scale) {
  if (!matrix || !graph_state || !std::isfinite(scale)) return false;
  const double unit =
      (static_cast<double>(matrix->GetXUnit()) + static_cast<double>(matrix->GetYUnit())) / 2;
  // A matrix that flattens everything leaves a stroke without area.
  if (!(unit > 0) || !std::isfinite(unit)) return false;
  double width = graph_state->line_width_ * scale;
  const double min_width = 1 / unit;
  if (!(width >= min_width)) width = min_width;
  if (!std::isfinite(width)) return false;

  agg::line_cap_e cap = agg::butt_cap;
  if (graph_state->line_cap_ == CKL_GraphStateData::LineCapRound) cap = agg::round_cap;
  if (graph_state->line_cap_ == CKL_GraphStateData::LineCapSquare) cap = agg::square_cap;
  agg::line_join_e join = agg::miter_join_revert;
  if (graph_state->line_join_ == CKL_GraphStateData::LineJoinRound) join = agg::round_join;
  if (graph_state->line_join_ == CKL_GraphStateData::LineJoinBevel) join = agg::bevel_join;
  const double miter_limit = graph_state->GetStrokeMiterLimit();

  // AGG's width is the whole width: the outline lies half of it on each
  // side of the path.
  if (graph_state->dash_count_ > 0 && graph_state->dash_array_) {
    agg::conv_dash<agg::path_storage> dash(path);
    const KL_INT32 n = graph_state->dash_count_;
    for (KL_INT32 i = 0; i < (n + 1) / 2; ++i) {
      double on = graph_state->dash_array_[2 * i];
      if (!(on > 0.000001)) on = 0.1;
      double off = 2 * i + 1 == n ? on : graph_state->dash_array_[2 * i + 1];
      if (!(off >= 0)) off = 0;
      on *= scale;
      off *= scale;
      if (!std::isfinite(on) || !std::isfinite(off)) return false;
      dash.add_dash(on, off);
    }
    const double phase = graph_state->dash_phase_ * scale;
    dash.dash_start(std::isfinite(phase) ? phase : 0);
    agg::conv_stroke<agg::conv_dash<agg::path_storage>> stroke(dash);
    stroke.line_cap(cap);
    stroke.line_join(join);
    stroke.miter_limit(miter_limit);
    stroke.width(width);
    return rasterpath_detail::AddOutline(ras, stroke, matrix);
  }
  agg::conv_stroke<agg::path_storage> stroke(path);
  stroke.line_cap(cap);
  stroke.line_join(join);
  stroke.miter_limit(miter_limit);
  stroke.width(width);
  return rasterpath_detail::AddOutline(ras, stroke, matrix);
}
