// A dialog-sized window with 200 statics and buttons repainted (invalidate,
// WM_PAINT per control, WM_CTLCOLOR* answered by default, text drawn), next
// to drawing the same faces, frames and texts through the GDI layer into one
// DC. The ratio counter of ControlsRepaintVersusDirect is the price of the
// controls and the window system around the same pixels.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/surface.h"
#include "platform/win/win.h"

namespace {

constexpr int kColumns = 10, kRows = 20, kCellW = 60, kCellH = 22;
constexpr int kWidth = kColumns * kCellW, kHeight = kRows * kCellH;

std::u16string Label(int i) {
  std::u16string text = u"Item ";
  for (char c : std::to_string(i)) text += static_cast<char16_t>(c);
  return text;
}

RECT CellRect(int i) {
  const int x = (i % kColumns) * kCellW, y = (i / kColumns) * kCellH;
  return RECT{x + 2, y + 2, x + kCellW - 2, y + kCellH - 2};
}

struct Dialog {
  HWND top = nullptr;
  Dialog() {
    plat::RegisterSystemControls();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
    wc.lpszClassName = u"BenchControlsDialog";
    RegisterClassExW(&wc);
    top = CreateWindowExW(0, u"BenchControlsDialog", u"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                          kHeight, nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < kColumns * kRows; ++i) {
      const RECT r = CellRect(i);
      const bool button = i % 2;
      CreateWindowExW(0, button ? u"Button" : u"Static", Label(i).c_str(),
                      WS_CHILD | WS_VISIBLE | (button ? BS_PUSHBUTTON : SS_LEFT), r.left, r.top,
                      r.right - r.left, r.bottom - r.top, top,
                      reinterpret_cast<HMENU>(static_cast<intptr_t>(100 + i)), nullptr, nullptr);
    }
    Pump();
  }
  ~Dialog() { DestroyWindow(top); }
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
  std::vector<std::u16string> labels;
  Direct() {
    for (int i = 0; i < kColumns * kRows; ++i) labels.push_back(Label(i));
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
  }
  ~Direct() { DeleteDC(dc); }
  void Draw() {
    RECT all{0, 0, kWidth, kHeight};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    for (int i = 0; i < kColumns * kRows; ++i) {
      RECT r = CellRect(i);
      const std::u16string& text = labels[static_cast<size_t>(i)];
      if (i % 2) {
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                  DT_SINGLELINE | DT_CENTER | DT_VCENTER);
      } else {
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_WORDBREAK | DT_LEFT);
      }
    }
  }
};

void BM_ControlsRepaint(benchmark::State& state) {
  Dialog dialog;
  for (auto _ : state) dialog.Repaint();
}
BENCHMARK(BM_ControlsRepaint)->Unit(benchmark::kMillisecond);

void BM_DirectDraw(benchmark::State& state) {
  Direct direct;
  for (auto _ : state) direct.Draw();
}
BENCHMARK(BM_DirectDraw)->Unit(benchmark::kMillisecond);

void BM_ControlsRepaintVersusDirect(benchmark::State& state) {
  Dialog dialog;
  Direct direct;
  bench_util::CountWallRatio(
      state, [&] { dialog.Repaint(); }, [&] { direct.Draw(); });
}
BENCHMARK(BM_ControlsRepaintVersusDirect)->Unit(benchmark::kMillisecond);

}  // namespace
