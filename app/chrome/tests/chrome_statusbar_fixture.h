// A fixture of the status bar's tests: a plain frame titled "Reader" at
// (0, 0), the application's main window, and the status bar object each
// test creates for it in its own way (it deletes itself with its window).
// With the host, the chrome host is the fixture's StatusBarHost over the
// frame until the frame closes.
#ifndef APP_CHROME_TESTS_CHROME_STATUSBAR_FIXTURE_H_
#define APP_CHROME_TESTS_CHROME_STATUSBAR_FIXTURE_H_

#include <gtest/gtest.h>

#include "app/chrome/chrome_host.h"
#include "app/chrome/cribbonstatusbar.h"
#include "app/chrome/tests/chrome_statusbar_host.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"

namespace chrome_test {

class StatusBarFixture : public ::testing::Test {
 protected:
  // Called through ASSERT_NO_FATAL_FAILURE, so a frame that is not made
  // ends the set-up.
  void MakeFrame(LONG width, LONG height, bool with_host) {
    frame = new KitFrameWnd;
    ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Reader", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              RECT{0, 0, width, height}));
    app.m_pMainWnd = frame;
    if (with_host) {
      host.frame = frame;
      Reader_SetChromeHost(&host);
      hosted_ = true;
    }
    bar = new CRibbonStatusBar;
    bar->m_bAutoDelete = TRUE;
  }
  // Takes the host back, closes the frame (unless a test did), runs the
  // messages left and lets the toolbars' shared pictures go.
  void CloseFrame() {
    if (hosted_) Reader_SetChromeHost(nullptr);
    if (frame) frame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    ui.RunUntilIdle();
    KitToolbarImages::ReleaseShared();
  }

  plat::test::UiSession ui;
  plat::test::TestApp app;
  StatusBarHost host;
  KitFrameWnd* frame = nullptr;
  CRibbonStatusBar* bar = nullptr;

 private:
  bool hosted_ = false;
};

}  // namespace chrome_test

#endif  // APP_CHROME_TESTS_CHROME_STATUSBAR_FIXTURE_H_
