// Dragging a floating frame 200 steps back and forth across a frame with
// eight docked panes (each step the kit's drag step: the move, the search
// for a place to dock under the pointer, then the repaint of what it
// uncovered), next to 200 plain SetWindowPos moves of the same window
// with the same repaint. The ratio counter of MiniFrameDragVersusMoves is
// the price of the kit's drag around the move itself.
#include <benchmark/benchmark.h>

#include "bench/bench_util.h"
#include "platform/framework/fw_app.h"
#include "platform/kit/kit_caption_button.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/settings/settings_store.h"
#include "platform/system/clock.h"
#include "platform/win/headless_backend.h"
#include "platform/win/win.h"

namespace {

constexpr int kSteps = 200;

struct Session {
  plat::VirtualClock clock;
  plat::HeadlessBackend backend;
  std::unique_ptr<plat::SettingsStore> settings = plat::SettingsStore::CreateInMemory();
  FwApp app{u"DockBench"};
  Session() {
    plat::SetClock(&clock);
    plat::SetBackend(&backend);
    plat::SettingsStore::SetCurrent(settings.get());
    FwRegisterControlBarClass();
  }
  ~Session() {
    plat::SettingsStore::SetCurrent(nullptr);
    plat::SetBackend(nullptr);
    plat::SetClock(nullptr);
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
};

struct Layout {
  KitMDIFrameWnd* frame = new KitMDIFrameWnd;
  KitMiniFrame* mini = nullptr;
  Layout() {
    frame->Create(FwDefaultWindowClass(), u"Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                  RECT{0, 0, 1200, 900});
    frame->EnableDocking(CBRS_ALIGN_ANY);
    // Two panes in each of four splitters, two on the left, one on the
    // right, one on top.
    const DWORD sides[] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP};
    UINT id = 100;
    for (DWORD side : sides) {
      auto* first = new KitDockingPane;
      first->Create(u"Pane", frame, SIZE{150, 120}, TRUE, ++id);
      first->DockToFrameWindow(side);
      auto* second = new KitDockingPane;
      second->Create(u"Pane", frame, SIZE{150, 120}, TRUE, ++id);
      second->DockBeside(first);
    }
    auto* floating = new KitDockingPane;
    floating->Create(u"Floating", frame, SIZE{200, 150}, TRUE, ++id);
    floating->FloatControlBar(RECT{400, 400, 600, 550});
    mini = floating->GetParentMiniFrame();
    Session::Pump();
  }
  ~Layout() {
    frame->DestroyWindow();
    Session::Pump();
  }
  // Where the pointer is at a step: across the frame's middle and back,
  // clear of the dock site's edges and of every caption.
  static POINT At(int step) {
    const int phase = step % 100;
    const LONG x = 60 + (phase < 50 ? phase : 100 - phase) * 20;
    return POINT{x, 640};
  }
};

void BM_MiniFrameDragVersusMoves(benchmark::State& state) {
  Session session;
  Layout layout;
  KitDockManager::SetDockingMode(kKitDockModeImmediate);
  HWND mini = layout.mini->m_hWnd;
  HWND frame = layout.frame->m_hWnd;
  bench_util::CountWallRatio(
      state,
      [&] {
        if (!IsWindow(mini)) {
          state.SkipWithError("the frame docked during the drag");
          return;
        }
        layout.mini->StartDrag(Layout::At(0), TRUE);
        for (int i = 1; i <= kSteps; ++i) {
          POINT client = Layout::At(i);
          ScreenToClient(mini, &client);
          SendMessageW(mini, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x, client.y));
          UpdateWindow(frame);
          Session::Pump();
        }
        POINT client = Layout::At(kSteps);
        ScreenToClient(mini, &client);
        SendMessageW(mini, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
      },
      [&] {
        for (int i = 1; i <= kSteps; ++i) {
          const POINT at = Layout::At(i);
          SetWindowPos(mini, nullptr, at.x - 30, at.y - 8, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
          UpdateWindow(frame);
          Session::Pump();
        }
      });
  benchmark::DoNotOptimize(IsWindow(mini));
}
BENCHMARK(BM_MiniFrameDragVersusMoves)->Unit(benchmark::kMillisecond);

}  // namespace
