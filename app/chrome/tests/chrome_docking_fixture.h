// A test frame that docks on its left, top and right, with the kit's
// workspace and an application named like the program, for the tests of
// the navigation panels' panes and their layout.
#ifndef APP_CHROME_TESTS_CHROME_DOCKING_FIXTURE_H_
#define APP_CHROME_TESTS_CHROME_DOCKING_FIXTURE_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/chrome/chrome_host.h"
#include "app/chrome/creader_docklayout.h"
#include "app/chrome/docking/ckl_dockingcontrolbar.h"
#include "app/chrome/docking/ckl_tabbedcontrolbar.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_mdi_frame_wnd.h"
#include "platform/kit/kit_workspace.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"

namespace chrome_docking_test {

inline auto Tie(const RECT& r) { return std::make_tuple(r.left, r.top, r.right, r.bottom); }

inline constexpr const char16_t* kPanels = u"SOFTWARE\\Tanvik\\Pagory\\Windows\\Panels\\";

inline std::u16string KeyOf(const char16_t* name) { return std::u16string(kPanels) + name; }

class TestChromeHost : public IReader_ChromeHost {
 public:
  int IsTabbedToolbarMode() override { return 0; }
  FwWnd* GetFrameWindow() override { return nullptr; }
  int IsInPlaceActive() override { return in_place; }
  CReader_FileHistory* GetFileHistory() override { return history; }
  int IsClassicLook() override { return 1; }
  void SetClassicLook(int) override {}
  int in_place = 0;
  CReader_FileHistory* history = nullptr;
};

class DockingPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FwRegisterControlBarClass());
    app.SetRegistryKey(u"Tanvik");
    workspace.SetRegistryBase(u"Windows");
    KitDockManager::SetDockingMode(kKitDockModeStandard);
    frame = new KitMDIFrameWnd;
    ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              RECT{0, 0, 900, 700}));
    ASSERT_TRUE(frame->EnableDocking(0x7000));
  }
  void TearDown() override {
    Reader_SetChromeHost(nullptr);
    if (frame && frame->m_hWnd) frame->DestroyWindow();
    ui.RunUntilIdle();
  }

  // A pane made as the dock layout makes them, hosting a panel window of
  // control id panel_id (none when 0).
  CKL_DockingControlBar* Pane(const char* name, int panel_id = 0) {
    auto* pane = new CKL_DockingControlBar;
    EXPECT_TRUE(pane->Create(u"Caption", frame, SIZE{250, 250}, TRUE, 101));
    HWND panel = nullptr;
    if (panel_id) {
      panels.push_back(std::make_unique<FwWnd>());
      FwWnd* wnd = panels.back().get();
      EXPECT_TRUE(wnd->CreateEx(0, FwDefaultWindowClass(), u"", WS_CHILD, RECT{0, 0, 10, 10},
                                pane->m_hWnd, static_cast<UINT>(panel_id)));
      panel = wnd->m_hWnd;
    }
    const CKL_WideString wide = CKL_WideString::FromLocal(name);
    pane->SetPanel(panel, wide, wide, name, kReaderTabLocationPanelStrip, nullptr, nullptr);
    return pane;
  }

  plat::test::UiSession ui;
  plat::test::TestApp app{u"Pagory"};
  KitWorkspace workspace;
  KitMDIFrameWnd* frame = nullptr;
  // The panel windows' objects (their windows go with the frame).
  std::vector<std::unique_ptr<FwWnd>> panels;
};

// The fixture of the dock layout tests: the panes' frame, with the panel
// areas' shared sizes back at their defaults before and after each test.
class DockLayoutTest : public DockingPaneTest {
 protected:
  void SetUp() override {
    DockingPaneTest::SetUp();
    CReader_DockLayout::SharedSizes() = CReader_PanelAreaSizes{};
  }
  void TearDown() override {
    CReader_DockLayout::SharedSizes() = CReader_PanelAreaSizes{};
    DockingPaneTest::TearDown();
  }

  // Adds count panes to layout under names[i], each made by make(i) and
  // put in the bottom group when its index is in bottom, applies the
  // layout to the frame and answers the tabbed group of the first pane.
  template <typename Make>
  CKL_TabbedControlBar* ApplyPanes(CReader_DockLayout& layout, const char* const* names, int count,
                                   const std::vector<int>& bottom, Make make) {
    for (int i = 0; i < count; ++i) {
      CKL_DockingControlBar* pane = make(i);
      for (int b : bottom)
        if (b == i) pane->SetBottomGroup(TRUE);
      layout.AddBar(names[i], pane);
    }
    layout.ApplyLayout(frame->m_hWnd, 0);
    ui.RunUntilIdle();
    return FwDynamicDowncast<CKL_TabbedControlBar>(layout.GetBarAt(0)->GetParentTabbedPane());
  }
  // Expands group out of its strip and lets the frame lay it out; null,
  // with a failure, when group is null or does not expand.
  CKL_TabbedControlBar* Expanded(CKL_TabbedControlBar* group) {
    if (!group) return nullptr;
    if (group->Expand(nullptr, 0) != 1) {
      ADD_FAILURE() << "the group did not expand";
      return nullptr;
    }
    ui.RunUntilIdle();
    return group;
  }
};

inline LONG WidthOf(FwWnd* wnd) {
  RECT r{};
  wnd->GetWindowRect(&r);
  return r.right - r.left;
}

}  // namespace chrome_docking_test

#endif  // APP_CHROME_TESTS_CHROME_DOCKING_FIXTURE_H_
