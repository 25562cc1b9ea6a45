// Dragging a floating group of three panel panes 200 steps across a frame
// with five docked panes (each step the drag step: the move, the docking
// decision under the pointer, then the repaint of what it uncovered), in
// the program's mini frame and, interleaved, the same drag of a kit group
// in the plain kit frame without the program's overrides. The ratio
// counter of PanelGroupDragVersusKit is what the program's frame costs.
#include <benchmark/benchmark.h>

#include "app/chrome/creader_multiminiframewnd.h"
#include "app/chrome/docking/ckl_dockingcontrolbar.h"
#include "app/chrome/docking/ckl_tabbedcontrolbar.h"
#include "bench/bench_util.h"
#include "platform/framework/fw_app.h"
#include "platform/kit/kit_caption_button.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_mdi_frame_wnd.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_tabbed_pane.h"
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

// Five docked panes and a floating group of three: the program's panes
// in the program's frame, or the kit's in the kit's.
struct Layout {
  KitMDIFrameWnd* frame = new KitMDIFrameWnd;
  KitMiniFrame* mini = nullptr;
  explicit Layout(bool program) {
    frame->Create(FwDefaultWindowClass(), u"Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                  RECT{0, 0, 1200, 900});
    frame->EnableDocking(CBRS_ALIGN_ANY);
    UINT id = 100;
    auto make = [&](const char16_t* caption) -> KitDockingPane* {
      KitDockingPane* pane = program ? new CKL_DockingControlBar : new KitDockingPane;
      pane->Create(caption, frame, SIZE{150, 120}, TRUE, ++id);
      pane->EnableDocking(CBRS_ALIGN_ANY);
      return pane;
    };
    const DWORD sides[] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP,
                           CBRS_ALIGN_RIGHT};
    KitDockingPane* previous[5] = {};
    for (int i = 0; i < 5; ++i) {
      KitDockingPane* pane = make(u"Docked");
      KitDockingPane* beside = nullptr;
      for (int j = 0; j < i; ++j)
        if (sides[j] == sides[i]) beside = previous[j];
      if (beside)
        pane->DockBeside(beside);
      else
        pane->DockToFrameWindow(sides[i]);
      previous[i] = pane;
    }
    KitDockingPane* first = make(u"Floating");
    first->FloatControlBar(RECT{400, 400, 600, 650});
    KitTabbedPane* group = first->CreateTabbedControlBar();
    if (group) {
      group->TakePlaceOf(first);
      group->AddTab(first);
      for (int i = 0; i < 2; ++i) group->AddTab(make(u"Tab"));
      mini = group->GetParentMiniFrame();
    }
    Session::Pump();
  }
  ~Layout() {
    frame->DestroyWindow();
    Session::Pump();
  }
  // Across the frame's middle and back, clear of the dock site's edges
  // and of every caption.
  static POINT At(int step) {
    const int phase = step % 100;
    const LONG x = 250 + (phase < 50 ? phase : 100 - phase) * 12;
    return POINT{x, 640};
  }
  void Drag() {
    HWND hwnd = mini ? mini->m_hWnd : nullptr;
    if (!hwnd || !IsWindow(hwnd)) return;
    mini->StartDrag(At(0), TRUE);
    for (int i = 1; i <= kSteps; ++i) {
      POINT client = At(i);
      ScreenToClient(hwnd, &client);
      SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x, client.y));
      UpdateWindow(frame->m_hWnd);
      Session::Pump();
    }
    POINT client = At(kSteps);
    ScreenToClient(hwnd, &client);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    Session::Pump();
  }
};

void BM_PanelGroupDragVersusKit(benchmark::State& state) {
  Session session;
  KitDockManager::SetDockingMode(kKitDockModeImmediate);
  Layout program(true);
  Layout kit(false);
  if (!FwDynamicDowncast<CReader_MultiMiniFrameWnd>(program.mini) || !kit.mini ||
      FwDynamicDowncast<CReader_MultiMiniFrameWnd>(kit.mini)) {
    state.SkipWithError("the floating groups were not made as expected");
    return;
  }
  bench_util::CountWallRatio(
      state, [&] { program.Drag(); }, [&] { kit.Drag(); });
  benchmark::DoNotOptimize(program.mini);
}
BENCHMARK(BM_PanelGroupDragVersusKit)->Unit(benchmark::kMillisecond);

}  // namespace
