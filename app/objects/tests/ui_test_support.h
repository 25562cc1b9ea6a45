// An application object that carries the program's UI manager, with the
// fake hosts, for the menu, toolbar and UI manager tests.
#ifndef APP_OBJECTS_TESTS_UI_TEST_SUPPORT_H_
#define APP_OBJECTS_TESTS_UI_TEST_SUPPORT_H_

#include <string>

#include <gtest/gtest.h>

#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/ui/creader_uimanager.h"
#include "app/objects/ui/reader_commandids.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/testing/ui_session.h"

namespace app_test {

// Installs the UI manager before the application is made and takes it out
// again afterwards, so other tests see applications without one.
struct UiManagerInstalled {
  UiManagerInstalled() {
    Reader_ResetCommandIds();
    Reader_InstallUIManager();
  }
  ~UiManagerInstalled() {
    Reader_SetUIManagerHooks({});
    Reader_ResetCommandIds();
    // Toolbar buttons add their images to the kit's shared lists even
    // without a window; the next test starts without them.
    KitToolbarImages::ReleaseShared();
  }
};

struct UiFixture : UiManagerInstalled, AppFixture {
  CReader_UIManager& ui() { return *app.GetUIManager(); }
};

// A kit frame whose WM_COMMAND handler routes the dynamic range the way the
// main frame does, logging "routed ID" (followed by " -> RESULT" when
// log_result is set) for each command it ran; every other command goes to
// the kit frame.
class RoutingFrame : public KitFrameWnd {
 public:
  explicit RoutingFrame(bool log_result = false) : log_result_(log_result) {}

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    int id = LOWORD(wParam);
    int result = 0;
    if (id >= 46000 && id <= 49000 && Reader_ExecuteDynamicCommand(id, &result)) {
      Log("routed " + std::to_string(id) + (log_result_ ? " -> " + std::to_string(result) : ""));
      return TRUE;
    }
    return KitFrameWnd::OnCommand(wParam, lParam);
  }

 private:
  bool log_result_;
};

// A test suite whose every test runs on a UI session of its own with the
// suite's fixture made on it (the session first, so it outlives the
// fixture): `using Suite = app_test::OnUiSession<Fixture>;`, then TEST_F
// bodies that use `ui` and `f`.
template <typename Fixture>
class OnUiSession : public ::testing::Test {
 protected:
  plat::test::UiSession ui;
  Fixture f{ui};
};

}  // namespace app_test

#endif  // APP_OBJECTS_TESTS_UI_TEST_SUPPORT_H_
