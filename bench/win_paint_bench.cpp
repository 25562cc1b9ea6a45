// A full repaint of a 1280 x 984 top-level window with 100 clipped child
// windows (invalidate, WM_PAINT, class-brush erase, one rectangle each),
// next to filling the same surface with 101 rectangles through the GDI
// layer directly. The ratio counter of WindowRepaintVersusDirect is the
// price of the window system around the same pixels.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/bench_util.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/surface.h"
#include "platform/win/win.h"

namespace {

constexpr int kWidth = 1280, kHeight = 984, kGrid = 10;

LRESULT ChildProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT r{4, 4, 60, 40};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    EndPaint(w, &ps);
    return 0;
  }
  return DefWindowProcW(w, m, wp, lp);
}

struct Scene {
  HWND top = nullptr;
  Scene() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = u"BenchPaintTop";
    RegisterClassExW(&wc);
    wc.lpfnWndProc = ChildProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
    wc.lpszClassName = u"BenchPaintChild";
    RegisterClassExW(&wc);
    top = CreateWindowExW(0, u"BenchPaintTop", u"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                          kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
    const int cw = kWidth / kGrid, ch = kHeight / kGrid;
    for (int i = 0; i < kGrid * kGrid; ++i) {
      // Overlapping a little, so that sibling clipping has work to do.
      CreateWindowExW(0, u"BenchPaintChild", u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                      (i % kGrid) * cw, (i / kGrid) * ch, cw + 4, ch + 4, top, nullptr, nullptr,
                      nullptr);
    }
    Pump();
  }
  ~Scene() { DestroyWindow(top); }
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  void Repaint() {
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    Pump();
  }
};

struct Direct {
  plat::Surface surface{kWidth, kHeight};
  HDC dc = plat::CreateSurfaceDC(&surface, plat::ScreenDeviceInfo());
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  ~Direct() { DeleteDC(dc); }
  void Fill() {
    RECT all{0, 0, kWidth, kHeight};
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    const int cw = kWidth / kGrid, ch = kHeight / kGrid;
    for (int i = 0; i < kGrid * kGrid; ++i) {
      RECT r{(i % kGrid) * cw, (i / kGrid) * ch, (i % kGrid) * cw + cw, (i / kGrid) * ch + ch};
      FillRect(dc, &r, face);
    }
  }
};

void BM_WindowRepaint(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.Repaint();
}
BENCHMARK(BM_WindowRepaint)->Unit(benchmark::kMillisecond);

void BM_DirectFill(benchmark::State& state) {
  Direct direct;
  for (auto _ : state) direct.Fill();
}
BENCHMARK(BM_DirectFill)->Unit(benchmark::kMillisecond);

void BM_WindowRepaintVersusDirect(benchmark::State& state) {
  Scene scene;
  Direct direct;
  bench_util::CountWallRatio(
      state, [&] { scene.Repaint(); }, [&] { direct.Fill(); });
}
BENCHMARK(BM_WindowRepaintVersusDirect)->Unit(benchmark::kMillisecond);

}  // namespace
