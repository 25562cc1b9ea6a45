// A KitMDIFrameWnd docking left, top and right, with panes made on
// request, for the docking tests.
#ifndef PLATFORM_KIT_TESTS_KIT_DOCK_FIXTURE_H_
#define PLATFORM_KIT_TESTS_KIT_DOCK_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_slider.h"
#include "platform/kit/kit_tabbed_pane.h"
#include "platform/settings/settings_store.h"
#include "platform/testing/framework_session.h"

namespace kit_dock_test {

inline auto Tie(const RECT& r) { return std::make_tuple(r.left, r.top, r.right, r.bottom); }

// Where saved state goes in these tests.
inline constexpr const char16_t* kPrefix = u"SOFTWARE\\DockTest\\Windows\\";

class DockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FwRegisterControlBarClass());
    KitDockManager::SetDockingMode(kKitDockModeStandard);
    MakeFrame();
  }
  void TearDown() override {
    if (frame && frame->m_hWnd) frame->DestroyWindow();
    ui.RunUntilIdle();
    KitDockManager::SetDockingMode(kKitDockModeStandard);
  }

  void MakeFrame() {
    frame = new KitMDIFrameWnd;
    ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Docking", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              RECT{0, 0, 900, 700}));
    // The main frame's sides: left, top and right.
    ASSERT_TRUE(frame->EnableDocking(0x7000));
    manager = frame->GetDockManager();
    ASSERT_NE(manager, nullptr);
  }

  KitDockingPane* Pane(UINT id, const char16_t* caption, KitDockingPane* pane = nullptr) {
    if (!pane) pane = new KitDockingPane;
    EXPECT_TRUE(pane->Create(caption, frame, SIZE{200, 150}, TRUE, id));
    return pane;
  }

  // A window's rectangle in the frame's client coordinates.
  RECT InFrame(HWND hwnd) const {
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  RECT Screen(HWND hwnd) const {
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    return r;
  }
  RECT Client() const {
    RECT r{};
    frame->GetClientRect(&r);
    return r;
  }
  HWND MdiClient() const { return frame->m_hWndMDIClient; }
  // A point on a pane's caption, in its client coordinates.
  static POINT OnCaption(KitDockingPane* pane) { return POINT{30, -pane->GetCaptionHeight() / 2}; }
  static POINT OnCaption(KitMiniFrame* mini) {
    return POINT{30, -mini->GetCaptionHeight() / 2 - 1};
  }
  std::string Hive() { return ui.Settings().Dump(plat::SettingsRoot::kCurrentUser); }

  plat::test::UiSession ui;
  plat::test::TestApp app;
  KitMDIFrameWnd* frame = nullptr;
  KitDockManager* manager = nullptr;
};

}  // namespace kit_dock_test

#endif  // PLATFORM_KIT_TESTS_KIT_DOCK_FIXTURE_H_
