// Random hive text through the settings store into a frame's saved-state
// load: whatever the text holds, loading keeps the frame and its bars on a
// monitor with ordered, bounded rectangles and known alignments. It is the
// libFuzzer target plat_kit_state_fuzzer and, through PlatKitStateFuzzOne,
// the seed replay of the kit's test suite (which provides the window
// system; the libFuzzer entry makes a headless one itself).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/framework/fw_frame_wnd.h"
#include "platform/kit/kit_control_bar.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_tabbed_pane.h"
#include "platform/kit/kit_workspace.h"
#include "platform/settings/settings_store.h"
#include "platform/win/win_system.h"

namespace plat_kit_state_fuzz {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Ordered(const RECT& r) { return r.left <= r.right && r.top <= r.bottom; }

// A frame with panes and groups loads the docking layout: every pane ends
// docked, tabbed, floating on a monitor or pinned, never in two places.
void LoadDocking(const char16_t* prefix) {
  auto* frame = new KitFrameWnd;
  if (!frame->Create(FwDefaultWindowClass(), u"Fuzz", WS_OVERLAPPEDWINDOW, RECT{0, 0, 640, 480})) {
    delete frame;
    return;
  }
  frame->EnableDocking(0x7000);
  KitDockManager* manager = frame->GetDockManager();
  Check(manager != nullptr);
  for (UINT id : {0xA01u, 0xA02u, 0xA03u, 0xA04u}) {
    auto* pane = new KitDockingPane;
    if (!pane->Create(u"Pane", frame, SIZE{120, 100}, TRUE, id)) delete pane;
  }
  manager->LoadState(prefix);
  for (KitDockingPane* pane : manager->Panes()) {
    const int places = (pane->IsDocked() ? 1 : 0) + (pane->IsTabbed() ? 1 : 0) +
                       (pane->IsFloating() ? 1 : 0) + (pane->IsAutoHideMode() ? 1 : 0);
    Check(places <= 1);
    Check(Ordered(pane->m_rectRecentDocked) && Ordered(pane->m_rectRecentFloat));
    if (KitMiniFrame* mini = pane->GetParentMiniFrame()) {
      RECT r{};
      mini->GetWindowRect(&r);
      Check(MonitorFromRect(&r, MONITOR_DEFAULTTONULL) != nullptr);
    }
    if (KitTabbedPane* group = pane->GetParentTabbedPane()) Check(group->GetTabsNum() > 0);
  }
  frame->DestroyWindow();
}

}  // namespace plat_kit_state_fuzz

// The prefix the seeds write under.
inline constexpr const char16_t* kPlatKitFuzzPrefix = u"SOFTWARE\\Fuzz\\Windows\\";

int PlatKitStateFuzzOne(const uint8_t* data, size_t size) {
  using namespace plat_kit_state_fuzz;
  if (!plat::SettingsStore::Current().Load(plat::SettingsRoot::kCurrentUser,
                                           std::string(reinterpret_cast<const char*>(data), size)))
    return 0;
  FwRegisterControlBarClass();
  auto* frame = new FwFrameWnd;
  if (!frame->Create(FwDefaultWindowClass(), u"Fuzz", WS_OVERLAPPEDWINDOW, RECT{0, 0, 400, 300})) {
    delete frame;
    return 0;
  }
  auto* bar = new KitControlBar;
  bar->m_bAutoDelete = TRUE;
  bar->m_dwStyle = CBRS_TOP;
  bar->m_sizeDefault = SIZE{20, 20};
  if (bar->CreateEx(0, kFwControlBarClass, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0},
                    frame->m_hWnd, 0xE81B)) {
    KitWorkspace workspace;
    workspace.LoadState(frame, kPlatKitFuzzPrefix);
    bar->LoadState(kPlatKitFuzzPrefix);
    Check(Ordered(bar->m_rectRecentDocked) && Ordered(bar->m_rectRecentFloat));
    const DWORD a = bar->m_dwRecentAlignment;
    Check(a == CBRS_ALIGN_LEFT || a == CBRS_ALIGN_TOP || a == CBRS_ALIGN_RIGHT ||
          a == CBRS_ALIGN_BOTTOM);
    Check(bar->m_nRecentRowIndex >= 0 && bar->m_nRecentRowIndex <= kKitBarMaxRowIndex);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    GetWindowPlacement(frame->m_hWnd, &placement);
    Check(Ordered(placement.rcNormalPosition));
    RECT r = placement.rcNormalPosition;
    Check(MonitorFromRect(&r, MONITOR_DEFAULTTONULL) != nullptr || r.left == r.right ||
          r.top == r.bottom);
  }
  frame->DestroyWindow();
  plat_kit_state_fuzz::LoadDocking(kPlatKitFuzzPrefix);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
#include "platform/win/headless_backend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto* backend = [] {
    auto* b = new plat::HeadlessBackend;
    plat::SetBackend(b);
    plat::SettingsStore::SetCurrent(plat::SettingsStore::CreateInMemory().release());
    return b;
  }();
  (void)backend;
  return PlatKitStateFuzzOne(data, size);
}
#endif
