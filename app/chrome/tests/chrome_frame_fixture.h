// A fixture with a main frame made as the program makes its own: an MDI
// frame titled "Reader", from (50, 50) to (right, 650), with the control
// bar class registered, docking on every side (unless a test says not)
// and the application's main window set to it.
#ifndef APP_CHROME_TESTS_CHROME_FRAME_FIXTURE_H_
#define APP_CHROME_TESTS_CHROME_FRAME_FIXTURE_H_

#include <gtest/gtest.h>

#include "platform/framework/fw_control_bar.h"
#include "platform/kit/kit_mdi_frame_wnd.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"

namespace chrome_test {

class FrameTest : public ::testing::Test {
 protected:
  explicit FrameTest(const char16_t* app_name = u"TestApp") : app(app_name) {}

  // Called through ASSERT_NO_FATAL_FAILURE, so a frame that is not made
  // ends the set-up.
  void MakeFrame(LONG right = 850, bool docking = true) {
    ASSERT_TRUE(FwRegisterControlBarClass());
    frame = new KitMDIFrameWnd;
    ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Reader", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              RECT{50, 50, right, 650}));
    if (docking) frame->EnableDocking(CBRS_ALIGN_ANY);
    app.m_pMainWnd = frame;
  }
  void DestroyFrame() {
    frame->DestroyWindow();
    ForgetFrame();
  }
  // After the frame's window is gone: the application forgets it, the
  // messages left run and the toolbars' shared pictures go.
  void ForgetFrame() {
    app.m_pMainWnd = nullptr;
    ui.RunUntilIdle();
    KitToolbarImages::ReleaseShared();
  }

  plat::test::UiSession ui;
  plat::test::TestApp app;
  KitMDIFrameWnd* frame = nullptr;
};

}  // namespace chrome_test

#endif  // APP_CHROME_TESTS_CHROME_FRAME_FIXTURE_H_
