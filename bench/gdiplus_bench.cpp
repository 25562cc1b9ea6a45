// The GDI+ extension's drawing: 10,000 random translucent paths (polygons
// and Bezier shapes, filled and stroked) through DrawPath onto a 1920 x 1080
// 32-bit DIB section, next to cairo drawing them onto an image surface and
// the bitmap device drawing them into a bitmap of the same size; and
// StretchBitmap of a 3000 x 2000 ARGB image to half and double size next to
// pixman's bilinear composite of the same. Compare each group's times.
// Also 10,000 small note icons, each rasterised afresh.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pixman.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "base/ckl_matrix.h"
#include "bench/random_shapes.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kPaths = 10000;

struct Shape {
  CKL_PathData path;
  KL_UINT32 color;
  bool stroke;
};

const std::vector<std::unique_ptr<Shape>>& Shapes() {
  static const std::vector<std::unique_ptr<Shape>> shapes = [] {
    std::vector<std::unique_ptr<Shape>> out;
    bench_util::RandomShapes generator(1920, kWidth, kHeight, 80, 10);
    for (int i = 0; i < kPaths; ++i) {
      auto shape = std::make_unique<Shape>();
      shape->color = generator.Next(i % 3 == 0, shape->path);
      shape->stroke = i % 2;
      out.push_back(std::move(shape));
    }
    return out;
  }();
  return shapes;
}

const CKL_GraphStateData& Pen() {
  static const CKL_GraphStateData pen = [] {
    CKL_GraphStateData gs;
    gs.line_width_ = 2;
    gs.line_join_ = CKL_GraphStateData::LineJoinRound;
    return gs;
  }();
  return pen;
}

// The engine with the extension, and a memory DC over a 32-bit section.
struct Target {
  Target() {
    KL_InitGraphicsEngine();
    modules = CKL_CodecModules::New();
    KL_SetGraphicsCodecModules(modules);
    KL_InitWindowsDevices(true);
    ext = KL_GetGraphicsModule()->GetPlatform()->GetGdiplusExt();
    BITMAPINFO info;
    std::memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, section);
  }
  ~Target() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(section);
    KL_DestroyGraphicsEngine();
    CKL_CodecModules::Delete(modules);
  }
  CKL_CodecModules* modules;
  CKL_GdiplusExt* ext;
  HBITMAP section;
  HDC dc;
  HGDIOBJ old;
};

void BM_GdiplusDrawPath(benchmark::State& state) {
  Target target;
  for (auto _ : state) {
    for (const auto& s : Shapes()) {
      target.ext->DrawPath(target.dc, &s->path, nullptr, s->stroke ? &Pen() : nullptr,
                           s->stroke ? 0 : s->color, s->stroke ? s->color : 0, s->stroke ? 0 : 2);
    }
  }
}
BENCHMARK(BM_GdiplusDrawPath)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BitmapDeviceDrawPath(benchmark::State& state) {
  CKL_BitmapDevice device;
  if (!device.Create(kWidth, kHeight, KL_DIB_Rgb32, 0, nullptr)) return;
  for (auto _ : state) {
    for (const auto& s : Shapes()) {
      device.DrawPath(&s->path, nullptr, s->stroke ? &Pen() : nullptr, s->stroke ? 0 : s->color,
                      s->stroke ? s->color : 0, s->stroke ? 0 : 2);
    }
  }
}
BENCHMARK(BM_BitmapDeviceDrawPath)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CairoDrawPath(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_line_width(cr, 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (auto _ : state) {
    for (const auto& s : Shapes()) {
      const KL_PATHPOINT* p = s->path.GetPoints();
      const int count = s->path.GetPointCount();
      cairo_new_path(cr);
      for (int k = 0; k < count; ++k) {
        const KL_INT32 type = p[k].flag & KL_PT_TYPE;
        if (type == KL_PT_MOVETO) {
          cairo_move_to(cr, p[k].x, p[k].y);
        } else if (type == KL_PT_BEZIERTO && k + 2 < count) {
          cairo_curve_to(cr, p[k].x, p[k].y, p[k + 1].x, p[k + 1].y, p[k + 2].x, p[k + 2].y);
          k += 2;
        } else {
          cairo_line_to(cr, p[k].x, p[k].y);
        }
      }
      cairo_close_path(cr);
      const KL_UINT32 c = s->color;
      cairo_set_source_rgba(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0,
                            (c & 255) / 255.0, (c >> 24) / 255.0);
      if (s->stroke) {
        cairo_stroke(cr);
      } else {
        cairo_fill(cr);
      }
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoDrawPath)->Unit(benchmark::kMillisecond)->UseRealTime();

// A note's icon (a page with a folded corner and a curve inside), filled
// and stroked at the zoom of a page shown whole, 10,000 times at different
// fractional places: each is rasterised, as on the first paint of a page
// crowded with notes (an extension that keeps no drawings).
void BM_GdiplusDrawSmallIcons(benchmark::State& state) {
  Target target;
  CKL_GdiplusExt ext(0);
  if (!ext.Load()) return;
  CKL_PathData icon;
  const KL_PATHPOINT points[] = {{1, 1, KL_PT_MOVETO},
                                 {15, 1, KL_PT_LINETO},
                                 {19, 5, KL_PT_LINETO},
                                 {19, 19, KL_PT_LINETO},
                                 {1, 19, KL_PT_LINETO | KL_PT_CLOSEFIGURE},
                                 {4, 12, KL_PT_MOVETO},
                                 {8, 8, KL_PT_BEZIERTO},
                                 {12, 16, KL_PT_BEZIERTO},
                                 {16, 12, KL_PT_BEZIERTO}};
  constexpr KL_INT32 kCount = static_cast<KL_INT32>(sizeof(points) / sizeof(points[0]));
  if (!icon.SetPointCount(kCount)) return;
  for (KL_INT32 k = 0; k < kCount; ++k) icon.SetPoint(k, points[k].x, points[k].y, points[k].flag);
  CKL_GraphStateData pen;
  pen.line_width_ = 1;
  for (auto _ : state) {
    for (int i = 0; i < kPaths; ++i) {
      const CKL_Matrix place(1.3333f, 0, 0, -1.3333f, static_cast<float>(i * 7 % 1880) + 0.37f,
                             static_cast<float>(i * 13 % 1040) + 30.71f);
      ext.DrawPath(target.dc, &icon, &place, &pen, 0xFFFFE060, 0xFF000000, KL_FILL_WINDING);
    }
  }
  state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(BM_GdiplusDrawSmallIcons)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kImageWidth = 3000;
constexpr int kImageHeight = 2000;

const CKL_Bitmap& Image() {
  static const CKL_Bitmap* image = [] {
    auto* bitmap = new CKL_Bitmap;
    if (!bitmap->Create(kImageWidth, kImageHeight, KL_DIB_Argb)) return bitmap;
    std::mt19937 random(3000);
    auto* words = reinterpret_cast<uint32_t*>(bitmap->GetBuffer());
    for (int i = 0; i < kImageWidth * kImageHeight; ++i) words[i] = random();
    return bitmap;
  }();
  return *image;
}

void BM_GdiplusStretchBitmap(benchmark::State& state) {
  const int scale_percent = static_cast<int>(state.range(0));
  const int width = kImageWidth * scale_percent / 100, height = kImageHeight * scale_percent / 100;
  const CKL_Bitmap& image = Image();
  Target target;
  // A section of the destination size.
  BITMAPINFO info;
  std::memset(&info, 0, sizeof(info));
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, section);
  for (auto _ : state) target.ext->StretchBitmap(dc, &image, 0, 0, width, height);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(section);
}
BENCHMARK(BM_GdiplusStretchBitmap)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PixmanStretch(benchmark::State& state) {
  const int scale_percent = static_cast<int>(state.range(0));
  const int width = kImageWidth * scale_percent / 100, height = kImageHeight * scale_percent / 100;
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kImageWidth, kImageHeight,
                                                 reinterpret_cast<uint32_t*>(Image().GetBuffer()),
                                                 Image().GetPitch());
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, nullptr, 0);
  pixman_transform_t transform;
  pixman_transform_init_scale(&transform, pixman_double_to_fixed(100.0 / scale_percent),
                              pixman_double_to_fixed(100.0 / scale_percent));
  pixman_image_set_transform(src, &transform);
  pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  for (auto _ : state)
    pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, width, height);
  pixman_image_unref(src);
  pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanStretch)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
