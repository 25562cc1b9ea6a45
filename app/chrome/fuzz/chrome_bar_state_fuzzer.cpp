// Random hive text through the settings store into the toolbar manager:
// the hidden buttons, the saved Favorite list and the saved layout are read
// for the default toolbars and a find toolbar; whatever the text holds,
// Favorite ends with buttons that exist elsewhere or separators, the
// default toolbars keep their buttons, a floating toolbar's frame is on a
// monitor and holds it, and nothing reads past a list;
// the saved tab order is read for a tabbed toolbar of six tabs.
// It is the libFuzzer target chrome_bar_state_fuzzer and, through
// ChromeBarStateFuzzOne, the seed replay of the chrome's test suite.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/chrome/creader_tabbedtoolbar.h"
#include "app/chrome/creader_toolbarmanager.h"
#include "app/chrome/fuzz/chrome_fuzz_session.h"
#include "app/chrome/tests/chrome_fake_toolbarmodel.h"
#include "app/core/config/creader_settingsstore.h"
#include "base/fuzz/fuzz_entry.h"
#include "platform/framework/fw_app.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/kit/kit_workspace.h"
#include "platform/settings/settings_store.h"
#include "platform/win/win_system.h"

namespace chrome_bar_state_fuzz {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace chrome_bar_state_fuzz

// The number of buttons Favorite ends with (-1 when the text is not a hive
// or no frame could be made).
int ChromeBarStateApply(const uint8_t* data, size_t size) {
  using namespace chrome_bar_state_fuzz;
  if (!plat::SettingsStore::Current().Load(plat::SettingsRoot::kCurrentUser,
                                           std::string(reinterpret_cast<const char*>(data), size)))
    return -1;
  // The settings store finds its key through the application's names.
  std::unique_ptr<FwApp> own_app;
  if (!FwGetApp()) own_app = std::make_unique<FwApp>(u"Pagory");
  FwApp* app = FwGetApp();
  const CKL_WideString old_key = app->m_pszRegistryKey;
  const CKL_WideString old_profile = app->m_pszProfileName;
  app->m_pszProfileName = u"Pagory";
  app->SetRegistryKey(u"Tanvik");
  FwRegisterControlBarClass();
  int favorites = -1;
  {
    KitWorkspace workspace;
    workspace.SetRegistryBase(u"Windows");
    auto* frame = new KitMDIFrameWnd;
    if (frame->Create(FwDefaultWindowClass(), u"Fuzz", WS_OVERLAPPEDWINDOW, RECT{0, 0, 800, 600})) {
      frame->EnableDocking(CBRS_ALIGN_ANY);
      CReader_SettingsStore store;
      chrome_fake::FakeToolbarModel model;
      CReader_ToolbarManager manager;
      manager.SetToolbarModel(&model);
      manager.SetSettingsStore(&store);
      model.manager = &manager;
      Check(manager.CreateDefaultToolbars(frame) == 1);
      manager.SetDefaultButtonNames();
      model.AddToolbar("ShowHideToolBarFind", frame, {6000, 6001}, {"Find", "FindNext"});
      manager.LoadHiddenButtons();
      manager.LoadFavorites();
      // The saved places, as the frame lays the toolbars out at start: a
      // toolbar that floats afterwards floats on a monitor in a frame that
      // holds it on one row.
      manager.LayoutToolbars(frame, manager.IsSavedLayoutStale());
      for (const auto& toolbar : model.toolbars) {
        KitToolbar* bar = toolbar->host ? toolbar->host->GetWindow() : nullptr;
        auto* mini = bar && bar->m_hWnd ? dynamic_cast<KitMiniFrame*>(bar->GetParent()) : nullptr;
        if (!mini) continue;
        RECT r{};
        mini->GetWindowRect(&r);
        Check(MonitorFromRect(&r, MONITOR_DEFAULTTONULL) != nullptr);
        const SIZE own = bar->CalcFixedLayout(FALSE, TRUE);
        Check(r.right - r.left >= own.cx && r.bottom - r.top >= own.cy);
      }
      for (const char* name : {"Basic", "View", "Edit"}) Check(!model.Find(name)->buttons.empty());
      chrome_fake::Toolbar* favorite = model.Find("Favorite");
      for (const auto& button : favorite->buttons) {
        if (button->command == 0) continue;
        bool found = false;
        for (const auto& toolbar : model.toolbars)
          if (toolbar.get() != favorite)
            for (const auto& other : toolbar->buttons)
              found = found || (other->command == button->command && other->name == button->name);
        Check(found);
      }
      favorites = static_cast<int>(favorite->buttons.size());
      // The saved tab order over a tabbed toolbar of six tabs: every tab
      // stays, each once, and the active tab is one of them or none.
      auto* tabbed = new CReader_TabbedToolbar;
      tabbed->m_bAutoDelete = TRUE;
      if (tabbed->CreateForFrame(frame)) {
        tabbed->SetSettingsStore(&store);
        std::vector<HWND> windows;
        for (const char* name : {"Basic", "View", "Edit", "Comments", "Forms", "Probe"}) {
          chrome_fake::Toolbar* toolbar = model.Find(name);
          if (!toolbar) toolbar = model.AddToolbar(name, frame, {57601});
          KitToolbar* bar = toolbar->host->GetWindow();
          bar->SetWindowTextW(CKL_WideString::FromLocal(name));
          tabbed->AddToolbarTab(bar, TRUE, FALSE, TRUE);
          windows.push_back(bar->m_hWnd);
        }
        tabbed->LoadTabOrder();
        KitTabWnd* tabs = tabbed->GetTabWnd();
        Check(tabs->GetTabsNum() == 6);
        for (HWND window : windows) Check(tabs->GetTabFromHwnd(window) >= 0);
        Check(tabs->GetActiveTab() >= -1 && tabs->GetActiveTab() < 6);
        tabbed->DestroyWindow();
      } else {
        delete tabbed;
      }
      model.toolbars.clear();
      frame->DestroyWindow();
    } else {
      delete frame;
    }
  }
  KitToolbarImages::ReleaseShared();
  app->m_pszRegistryKey = old_key;
  app->m_pszProfileName = old_profile;
  return favorites;
}

int ChromeBarStateFuzzOne(const uint8_t* data, size_t size) {
  ChromeBarStateApply(data, size);
  return 0;
}

KL_FUZZ_TEST_ONE_INPUT(chrome_fuzz::InHeadless<ChromeBarStateFuzzOne>)
