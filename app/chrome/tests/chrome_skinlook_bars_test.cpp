// Every kit bar in the skinned look: the frame of the plain-look test (menu
// bar, toolbar buttons in each state, tabbed toolbar, message bar, status
// bar, docked pane, tab group, MDI tabs and a floating mini frame) with
// the test skin applied, compared with committed references (a missing
// reference is written by the run, to be looked at and committed), and
// the repaint the switch of looks gives every window of the frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/chrome/chrome_host.h"
#include "app/chrome/creader_skinlist.h"
#include "app/chrome/creader_styles.h"
#include "app/chrome/tests/chrome_skin_fixture.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_mdi_frame_wnd.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/kit/testing/kit_bars_frame.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/win/win_window.h"

namespace chrome_skinlook_bars_test {
namespace {

using plat::test::UiSession;

BOOL CollectChild(HWND hwnd, LPARAM out) {
  reinterpret_cast<std::vector<HWND>*>(out)->push_back(hwnd);
  return TRUE;
}

// Whether the window, or a window it lies in, clips its siblings and lies
// wholly under a shown sibling above it: nothing of it can be seen, and
// its paint waits until it is uncovered.
bool UnderASibling(HWND hwnd) {
  for (HWND h = hwnd; h && (GetWindowLongW(h, GWL_STYLE) & WS_CHILD); h = GetParent(h)) {
    if (!(GetWindowLongW(h, GWL_STYLE) & WS_CLIPSIBLINGS)) continue;
    RECT own{};
    GetWindowRect(h, &own);
    for (HWND above = GetWindow(h, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
      RECT r{};
      GetWindowRect(above, &r);
      if ((GetWindowLongW(above, GWL_STYLE) & WS_VISIBLE) &&
          !(GetWindowLongW(above, GWL_EXSTYLE) & WS_EX_TRANSPARENT) && own.left >= r.left &&
          own.top >= r.top && own.right <= r.right && own.bottom <= r.bottom)
        return true;
    }
  }
  return false;
}

TEST(SkinLookBars, EveryKitBarMatchesItsReferenceAndTheSwitchRepaintsEachWindowOnce) {
  UiSession ui;
  plat::test::TestApp app;
  ASSERT_TRUE(FwRegisterControlBarClass());
  Reader_SetChromeHost(nullptr);
  const std::filesystem::path skins = chrome_test::MakeSkinsFolder("skinned_bars");
  chrome_test::AddTestSkin(skins, "Blue_tv");
  {
    chrome_test::SkinScope scope(skins);
    ASSERT_EQ(scope.list().Apply(0), 1);
    plat::test::KitBarsFrame bars;
    app.m_pMainWnd = bars.frame();
    ui.RunUntilIdle();
    std::vector<HWND> windows{bars.frame()->m_hWnd};
    EnumChildWindows(bars.frame()->m_hWnd, &CollectChild, reinterpret_cast<LPARAM>(&windows));
    ui.ClearTrace();
    ASSERT_EQ(scope.list().Apply(1), 1);
    ui.RunUntilIdle();
    for (HWND hwnd : windows) {
      // Empty dock sites have nothing to paint.
      RECT client{};
      GetClientRect(hwnd, &client);
      if (!IsWindowVisible(hwnd) || IsRectEmpty(&client)) continue;
      int paints = 0;
      for (const std::string& name : ui.TraceNames(hwnd)) paints += name == "WM_PAINT";
      // A window under a sibling keeps the switch's repaint for when it is
      // uncovered.
      if (UnderASibling(hwnd)) {
        EXPECT_EQ(paints, 0) << hwnd;
        EXPECT_TRUE(GetUpdateRect(hwnd, nullptr, FALSE)) << hwnd;
        continue;
      }
      EXPECT_EQ(paints, 1) << hwnd;
    }
    const std::string data = std::string(CHROME_TEST_DATA) + "/skinned/";
    const plat::Image frame = ui.Capture(bars.frame()->m_hWnd, UiSession::kWindow);
    ui.ExpectImageNear(frame, data + "bars.png", 8);
    ASSERT_NE(bars.mini_frame(), nullptr);
    const plat::Image mini = ui.Capture(bars.mini_frame()->m_hWnd, UiSession::kWindow);
    ui.ExpectImageNear(mini, data + "mini_frame.png", 8);
    app.m_pMainWnd = nullptr;
  }
  ui.RunUntilIdle();
  KitVisualManager::SetDefaultManager(nullptr);
  KitToolbarImages::ReleaseShared();
}

}  // namespace
}  // namespace chrome_skinlook_bars_test
