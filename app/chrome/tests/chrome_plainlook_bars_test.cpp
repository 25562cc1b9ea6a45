// Every kit bar in the plain look: a frame with one of each (menu bar,
// toolbar buttons in each state, tabbed toolbar, message bar, status bar
// with its elements, docked pane, tab group, MDI tabs and a floating mini
// frame) painted with CDefaultStyle current and compared with committed
// references. A missing reference is written by the run, to be looked at
// and committed.
#include <gtest/gtest.h>

#include <string>

#include "app/chrome/chrome_host.h"
#include "app/chrome/creader_styles.h"
#include "app/chrome/tests/chrome_test_util.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_mdi_frame_wnd.h"
#include "platform/kit/kit_menu_images.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/kit/testing/kit_bars_frame.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace chrome_plainlook_bars_test {
namespace {

using plat::test::UiSession;

TEST(PlainLookBars, EveryKitBarMatchesItsReference) {
  UiSession ui;
  plat::test::TestApp app;
  ASSERT_TRUE(FwRegisterControlBarClass());
  Reader_SetChromeHost(nullptr);
  ASSERT_TRUE(KitVisualManager::SetDefaultManager(&CDefaultStyle::kClass));
  ASSERT_TRUE(chrome_test::LoadProgramMenuGlyphs());
  {
    plat::test::KitBarsFrame bars;
    app.m_pMainWnd = bars.frame();
    ui.RunUntilIdle();
    bars.Invalidate();
    ui.RunUntilIdle();
    const std::string data = std::string(CHROME_TEST_DATA) + "/plain/";
    const plat::Image frame = ui.Capture(bars.frame()->m_hWnd, UiSession::kWindow);
    ui.ExpectImageNear(frame, data + "bars.png", 8);
    ASSERT_NE(bars.mini_frame(), nullptr);
    const plat::Image mini = ui.Capture(bars.mini_frame()->m_hWnd, UiSession::kWindow);
    ui.ExpectImageNear(mini, data + "mini_frame.png", 8);
    // The mini frame's caption is the look's grey.
    EXPECT_EQ(mini.At(mini.width / 2, 6) & 0xFFFFFF, 0x878787u);
    app.m_pMainWnd = nullptr;
  }
  ui.RunUntilIdle();
  KitMenuImages::Reset();
  KitVisualManager::SetDefaultManager(nullptr);
  KitToolbarImages::ReleaseShared();
}

}  // namespace
}  // namespace chrome_plainlook_bars_test
