// Filling, then stroking (width 2, round joins) 10,000 random paths -
// polygons of 3 to 20 points and Bezier shapes in translucent colours - on
// a 2550 x 3300 RGB bitmap (a letter page at 300 dpi) through the bitmap
// device, next to cairo drawing the same paths with the same fill rules,
// widths and joins on an RGB24 image surface. Compare each pair's times.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/random_shapes.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_rasterdriver.h"

namespace {

constexpr int kWidth = 2550;
constexpr int kHeight = 3300;
constexpr int kPaths = 10000;

struct Shape {
  CKL_PathData path;
  KL_UINT32 color;
  bool even_odd;
};

const std::vector<std::unique_ptr<Shape>>& Shapes() {
  static const std::vector<std::unique_ptr<Shape>> shapes = [] {
    std::vector<std::unique_ptr<Shape>> out;
    bench_util::RandomShapes generator(2550, kWidth, kHeight, 150, 18);
    for (int i = 0; i < kPaths; ++i) {
      auto shape = std::make_unique<Shape>();
      shape->color = generator.Next(i % 3 == 0, shape->path);
      shape->even_odd = generator.random()() % 2;
      out.push_back(std::move(shape));
    }
    return out;
  }();
  return shapes;
}

void BM_DeviceFill(benchmark::State& state) {
  CKL_BitmapDevice device;
  if (!device.Create(kWidth, kHeight, KL_DIB_Rgb, 0, nullptr)) return;
  for (auto _ : state) {
    for (const auto& s : Shapes())
      device.DrawPath(&s->path, nullptr, nullptr, s->color, 0, s->even_odd ? 1 : 2);
  }
}
BENCHMARK(BM_DeviceFill)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DeviceStroke(benchmark::State& state) {
  CKL_BitmapDevice device;
  if (!device.Create(kWidth, kHeight, KL_DIB_Rgb, 0, nullptr)) return;
  CKL_GraphStateData graph_state;
  graph_state.line_width_ = 2;
  graph_state.line_join_ = CKL_GraphStateData::LineJoinRound;
  for (auto _ : state) {
    for (const auto& s : Shapes()) device.DrawPath(&s->path, nullptr, &graph_state, 0, s->color, 0);
  }
}
BENCHMARK(BM_DeviceStroke)->Unit(benchmark::kMillisecond)->UseRealTime();

void AddCairoPath(cairo_t* cr, const CKL_PathData& path) {
  const KL_PATHPOINT* p = path.GetPoints();
  for (KL_INT32 k = 0; k < path.GetPointCount(); ++k) {
    const KL_INT32 type = p[k].flag & KL_PT_TYPE;
    if (type == KL_PT_MOVETO) {
      cairo_move_to(cr, p[k].x, p[k].y);
    } else if (type == KL_PT_LINETO) {
      cairo_line_to(cr, p[k].x, p[k].y);
    } else {
      cairo_curve_to(cr, p[k].x, p[k].y, p[k + 1].x, p[k + 1].y, p[k + 2].x, p[k + 2].y);
      k += 2;
    }
    if (p[k].flag & KL_PT_CLOSEFIGURE) cairo_close_path(cr);
  }
}

void SetCairoColor(cairo_t* cr, KL_UINT32 argb) {
  cairo_set_source_rgba(cr, (argb >> 16 & 0xFF) / 255.0, (argb >> 8 & 0xFF) / 255.0,
                        (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

void BM_CairoFill(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  for (auto _ : state) {
    for (const auto& s : Shapes()) {
      AddCairoPath(cr, s->path);
      cairo_set_fill_rule(cr, s->even_odd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
      SetCairoColor(cr, s->color);
      cairo_fill(cr);
    }
    cairo_surface_flush(surface);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoFill)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CairoStroke(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_line_width(cr, 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (auto _ : state) {
    for (const auto& s : Shapes()) {
      AddCairoPath(cr, s->path);
      SetCairoColor(cr, s->color);
      cairo_stroke(cr);
    }
    cairo_surface_flush(surface);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoStroke)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
