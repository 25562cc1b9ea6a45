// Random hive text through the settings store into a frame's panel layout:
// the panes load their saved placement and the layout is applied, and
// whatever the text holds, every pane ends in exactly one place with
// ordered rectangles and floating frames on a monitor and large enough to
// take hold of, without stalling.
// It is the libFuzzer target chrome_dock_state_fuzzer and, through
// ChromeDockStateFuzzOne, the seed replay of the chrome's test suite.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/chrome/creader_docklayout.h"
#include "app/chrome/docking/ckl_dockingcontrolbar.h"
#include "app/chrome/fuzz/chrome_fuzz_session.h"
#include "base/fuzz/fuzz_entry.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_tabbed_pane.h"
#include "platform/kit/kit_workspace.h"
#include "platform/settings/settings_store.h"
#include "platform/win/win_system.h"

namespace chrome_dock_state_fuzz {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Ordered(const RECT& r) { return r.left <= r.right && r.top <= r.bottom; }

constexpr const char* kPaneNames[] = {"Bookmarks", "Pages", "Layers", "Attachments", "Comments"};

}  // namespace chrome_dock_state_fuzz

// The layout's load answer for the text (-1 when the text is not a hive or
// no frame could be made).
int ChromeDockStateApply(const uint8_t* data, size_t size) {
  using namespace chrome_dock_state_fuzz;
  if (!plat::SettingsStore::Current().Load(plat::SettingsRoot::kCurrentUser,
                                           std::string(reinterpret_cast<const char*>(data), size)))
    return -1;
  FwRegisterControlBarClass();
  KitWorkspace workspace;
  workspace.SetRegistryBase(u"Windows");
  auto* frame = new KitFrameWnd;
  if (!frame->Create(FwDefaultWindowClass(), u"Fuzz", WS_OVERLAPPEDWINDOW, RECT{0, 0, 800, 600})) {
    delete frame;
    return -1;
  }
  frame->EnableDocking(0x7000);
  int loaded = -1;
  {
    CReader_DockLayout layout(frame->m_hWnd);
    for (const char* name : kPaneNames) {
      auto* pane = new CKL_DockingControlBar;
      if (!pane->Create(u"Pane", frame, SIZE{250, 250}, TRUE, 101)) {
        delete pane;
        continue;
      }
      const CKL_WideString wide = CKL_WideString::FromLocal(name);
      pane->SetPanel(nullptr, wide, wide, name, kReaderTabLocationPanelStrip, nullptr, nullptr);
      layout.AddBar(name, pane);
    }
    loaded = layout.LoadLayoutFromRegistry();
    layout.ApplyLayout(frame->m_hWnd, loaded);
    for (int i = 0; i < layout.GetBarCount(); ++i) {
      KitDockingPane* pane = layout.GetBarAt(i);
      const int places = (pane->IsDocked() ? 1 : 0) + (pane->IsTabbed() ? 1 : 0) +
                         (pane->IsFloating() ? 1 : 0) + (pane->IsAutoHideMode() ? 1 : 0);
      Check(places == 1);
      Check(Ordered(pane->m_rectRecentDocked) && Ordered(pane->m_rectRecentFloat));
      KitMiniFrame* mini = pane->GetParentMiniFrame();
      if (KitTabbedPane* group = pane->GetParentTabbedPane()) {
        Check(group->GetTabsNum() > 0 && group->GetTabsNum() <= layout.GetBarCount());
        mini = group->GetParentMiniFrame();
      }
      if (mini) {
        RECT r{};
        mini->GetWindowRect(&r);
        Check(MonitorFromRect(&r, MONITOR_DEFAULTTONULL) != nullptr);
        Check(r.right - r.left >= kKitPaneMinExtent && r.bottom - r.top >= kKitPaneMinExtent);
      }
    }
  }
  frame->DestroyWindow();
  return loaded;
}

int ChromeDockStateFuzzOne(const uint8_t* data, size_t size) {
  ChromeDockStateApply(data, size);
  return 0;
}

KL_FUZZ_TEST_ONE_INPUT(chrome_fuzz::InHeadless<ChromeDockStateFuzzOne>)
