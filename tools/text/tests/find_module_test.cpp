// The find module made by its factory in an application without a main
// window or menus: the controller with its options, the task-pane page,
// the pane hook in its value slot, and what the module takes back when it
// goes.
#include <gtest/gtest.h>

#include "app/core/config/creader_settingsstore.h"
#include "tools/text/find/creader_findcontroller.h"
#include "tools/text/find/creader_findmodule.h"
#include "tools/text/tests/find_test_util.h"

namespace find_module_test {
namespace {

TEST(FindModule, WithoutAFrameTheModuleStillMakesItsControllerPageAndHook) {
  find_test::FindDoc d;
  ASSERT_TRUE(d.ok());
  CReader_App& app = d.f.app;
  CReader_SettingsStore* store = app.GetSettingsStore();
  ASSERT_NE(store, nullptr);
  store->WriteInt(u"Find", u"Option_WholeWord", 1);
  CReader_Module* made = Reader_CreateFindModule(nullptr, &app);
  auto* module = dynamic_cast<CReader_FindModule*>(made);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(made->GetName(), CKL_ByteString("ModuleName_FindTool"));
  CReader_FindController* controller = module->GetController();
  ASSERT_NE(controller, nullptr);
  EXPECT_NE(controller->GetMessageWindow(), nullptr);
  EXPECT_TRUE(controller->whole_words) << "the options are read at start";
  EXPECT_EQ(module->GetToolbar(), nullptr) << "no main window, no toolbar";
  EXPECT_NE(app.GetValueSlotE(), 0);
  // The page is the first registered panel.
  EXPECT_EQ(d.ui().FindPanelIdByName("AdvSearchTaskPane"), 45701);
  // Not made through the module table, the module is not found by name:
  // the hook answers that nothing was done.
  EXPECT_EQ(reinterpret_cast<CReader_FindPaneHook*>(app.GetValueSlotE())->HidePaneIfShown(), 0);
  // The pane toggle only changes the flags while there is no pane.
  module->TogglePane();
  EXPECT_EQ(controller->pane_mode, 0);
  EXPECT_EQ(controller->pane_shown, 1);
  EXPECT_FALSE(controller->IsPaneVisible());

  controller->whole_words = false;
  controller->include_bookmarks = true;
  made->Release();
  EXPECT_EQ(app.GetValueSlotE(), 0);
  EXPECT_EQ(store->ReadInt(u"Find", u"Option_WholeWord", 7), 0u) << "saved when the module goes";
  EXPECT_EQ(store->ReadInt(u"Find", u"Option_IncBmark", 7), 1u);
}

TEST(FindModule, ThePanePageAnswersWithThePackagesTexts) {
  find_test::FindDoc d;
  ASSERT_TRUE(d.ok());
  CReader_Module* made = Reader_CreateFindModule(nullptr, &d.f.app);
  auto* module = dynamic_cast<CReader_FindModule*>(made);
  ASSERT_NE(module, nullptr);
  CReader_FindPanePage page(&d.f.app, module);
  EXPECT_EQ(page.GetName(), CKL_ByteString("AdvSearchTaskPane"));
  EXPECT_EQ(find_test::Narrow(page.GetCaption()), "Search");
  EXPECT_EQ(find_test::Narrow(page.GetTitle()), "&Search ");
  EXPECT_EQ(find_test::Narrow(page.GetTooltip()), "Show or hide search task pane");
  EXPECT_EQ(page.GetWindow(), nullptr) << "no pane yet";
  made->Release();
}

}  // namespace
}  // namespace find_module_test
