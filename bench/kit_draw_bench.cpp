// The kit's gradient fills over a 1280 x 984 memory bitmap, next to 984
// solid PatBlt rows of the same width through the layer's GDI. The ratio
// counter is the price of a gradient over a plain fill of the same area
// (argument 0: colours changing top to bottom, 1: left to right; the angled
// fill at 45 degrees in its own benchmark).
#include <benchmark/benchmark.h>

#include "bench/bench_util.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_draw_manager.h"

namespace {

constexpr int kWidth = 1280, kHeight = 984;

struct Target {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  HBRUSH brush = CreateSolidBrush(RGB(200, 120, 40));
  Target() {
    BITMAPINFO bi{};
    bi.bmiHeader =
        BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    old = SelectObject(dc, bitmap);
  }
  ~Target() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteObject(brush);
    DeleteDC(dc);
  }
  void PatBltRows() {
    HGDIOBJ previous = SelectObject(dc, brush);
    for (int y = 0; y < kHeight; ++y) PatBlt(dc, 0, y, kWidth, 1, PATCOPY);
    SelectObject(dc, previous);
  }
};

void BM_FillGradientVersusPatBltRows(benchmark::State& state) {
  Target target;
  const bool horizontal = state.range(0) != 0;
  bench_util::CountWallRatio(
      state,
      [&] {
        KitDrawManager(target.dc).FillGradient(RECT{0, 0, kWidth, kHeight}, RGB(255, 139, 3),
                                               RGB(20, 70, 255), horizontal);
      },
      [&] { target.PatBltRows(); });
  benchmark::DoNotOptimize(GetPixel(target.dc, 5, 5));
}
BENCHMARK(BM_FillGradientVersusPatBltRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FillGradient2VersusPatBltRows(benchmark::State& state) {
  Target target;
  bench_util::CountWallRatio(
      state,
      [&] {
        KitDrawManager(target.dc).FillGradient2(RECT{0, 0, kWidth, kHeight}, RGB(240, 240, 240),
                                                RGB(182, 182, 182), 45);
      },
      [&] { target.PatBltRows(); });
  benchmark::DoNotOptimize(GetPixel(target.dc, 5, 5));
}
BENCHMARK(BM_FillGradient2VersusPatBltRows)->Unit(benchmark::kMillisecond);

}  // namespace
