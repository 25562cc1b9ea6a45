// The kit test frame the module tests start their module on: a main frame
// whose menu bar is made from the test pack's menu (with "Edit" holding
// "Paste", and "Tools"), routing the dynamic command range as the main
// frame does, with the application's menu bar built from it.
#ifndef ANNOT_TESTS_MODULE_KIT_FRAME_H_
#define ANNOT_TESTS_MODULE_KIT_FRAME_H_

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/objects/application/creader_app.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/ui/cpdf_readermenubar.h"
#include "app/objects/ui/creader_menus.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"

namespace annot_test {

class MenuFrameHost : public app_test::FakeFrameHost {
 public:
  using FakeFrameHost::FakeFrameHost;
  CReader_MenuBar* GetMenuBar() override { return menu_bar; }
  CReader_MenuBar* menu_bar = nullptr;
};

// Routes the dynamic command range and its update pass as the main frame
// does.
class DynamicCommandFrame : public KitMDIFrameWnd {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override;
};

class ModuleKitTest : public ::testing::Test {
 protected:
  // Opens the frame and builds the menu bar; the modules are not started.
  void OpenFrame();
  // Starts the one module the factory makes, at its place in the table.
  void StartModule(int index, CReader_ModuleFactory factory);
  void TearDown() override;

  // The centre of the menu bar's button.
  POINT Centre(int index) const;
  // Opens the popup of the menu bar's button (choosing `choose`, or
  // nothing) and gives its text.
  std::string ShowMenu(int button, UINT choose);

  plat::test::UiSession ui;
  plat::test::TestApp fwapp;
  app_test::UiFixture f;
  MenuFrameHost host{&f.app};
  DynamicCommandFrame* frame = nullptr;
  CPDF_ReaderMenuBar* bar = nullptr;
  HMENU names = nullptr;
  std::unique_ptr<CReader_MenuBar> menu_bar;
};

}  // namespace annot_test

#endif  // ANNOT_TESTS_MODULE_KIT_FRAME_H_
