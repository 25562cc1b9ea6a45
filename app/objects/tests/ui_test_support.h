// An application object that carries the program's UI manager, with the
// fake hosts, for the menu, toolbar and UI manager tests.
#ifndef APP_OBJECTS_TESTS_UI_TEST_SUPPORT_H_
#define APP_OBJECTS_TESTS_UI_TEST_SUPPORT_H_

#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/ui/creader_uimanager.h"
#include "app/objects/ui/reader_commandids.h"
#include "platform/kit/kit_toolbar_images.h"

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

}  // namespace app_test

#endif  // APP_OBJECTS_TESTS_UI_TEST_SUPPORT_H_
