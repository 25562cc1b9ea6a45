// The measuring module: its tools and lookups, the three buttons on the
// "Drawing" toolbar after their separator, the "Measure" submenu at index
// 2 of "Comments", when the buttons are enabled and marked, and which
// current tools get the forwarded events.
#include <gtest/gtest.h>

#include <string>

#include "annot/modules/creader_baseannotmodule.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/comments/module/creader_markupannotmodule.h"
#include "markup/drawing/measure/creader_measuredlg.h"
#include "markup/drawing/measure/creader_measuremodule.h"
#include "markup/drawing/tests/ink_test_support.h"

namespace measuremodule_test {
namespace {

using ink_test::InkSetup;

std::string Utf8(const CKL_WideString& text) { return static_cast<const char*>(text.UTF8Encode()); }

CReader_Toolbar* DrawingBar(InkSetup& s) {
  return s.f.app.GetUIManager()->FindToolbar(CKL_ByteString("Drawing"), nullptr);
}

struct ButtonCase {
  const char* name;
  const char* tool;
  const char* label;
  const char* tooltip_start;
};

constexpr ButtonCase kButtons[] = {
    {"Distance Tool", "Distance", "Distance", "Click the start and end line points"},
    {"Perimeter Tool", "Perimeter", "Perimeter", "Click each point to measure the perimeter"},
    {"Area Tool", "Area", "Area", "Click each point and then click the first point"},
};

TEST(MeasureModule, RegistersItsThreeTools) {
  InkSetup s(1.0, false);
  CReader_MeasureModule* module = Reader_GetMeasureModule(&s.f.app);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->GetName(), "MeasureAnnot");
  for (const ButtonCase& c : kButtons) {
    CReader_MeasureTool* tool = module->GetToolByName(c.tool);
    ASSERT_NE(tool, nullptr) << c.tool;
    EXPECT_EQ(s.f.app.FindRegisteredTool(c.tool), tool);
  }
  EXPECT_EQ(module->GetToolByName("Hand"), nullptr);
}

TEST(MeasureModule, ButtonsFollowTheDrawingToolsAfterASeparator) {
  InkSetup s(1.0, false);
  CReader_Toolbar* bar = DrawingBar(s);
  ASSERT_NE(bar, nullptr);
  CReader_ToolButton* separator = bar->FindButtonByName("Measure Separator");
  ASSERT_NE(separator, nullptr);
  EXPECT_TRUE(separator->IsSeparator());
  int32_t last = bar->IndexOfButtonByName("Measure Separator");
  EXPECT_GT(last, bar->IndexOfButtonByName("Rubber Tool"));
  for (const ButtonCase& c : kButtons) {
    CReader_ToolButton* button = bar->FindButtonByName(c.name);
    ASSERT_NE(button, nullptr) << c.name;
    EXPECT_EQ(bar->IndexOfButtonByName(c.name), last + 1) << c.name;
    last = bar->IndexOfButtonByName(c.name);
    EXPECT_EQ(Utf8(button->GetLabel()), c.label);
    EXPECT_EQ(Utf8(button->GetTooltip()).rfind(c.tooltip_start, 0), 0u) << c.name;
    EXPECT_EQ(button->ComputeEnabled(), 0) << c.name;  // no document
  }
}

// Stands for a drawing module that made its toolbar without buttons.
CReader_Module* MakeEmptyDrawingBar(HINSTANCE, CReader_App* app) {
  if (CReader_UIManager* ui = app ? app->GetUIManager() : nullptr)
    ui->CreateToolbar("Drawing", u"Drawing", nullptr, 1);
  return nullptr;
}

TEST(MeasureModule, AnEmptyDrawingToolbarGetsNoSeparator) {
  app_test::UiFixture f;
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  table[2] = Reader_CreateUndoModule;
  table[4] = Reader_CreateBaseAnnotModule;
  table[21] = Reader_CreateMarkupAnnotModule;
  table[22] = MakeEmptyDrawingBar;
  table[25] = Reader_CreateMeasureModule;
  f.app.SetModuleFactoryTable(table);
  f.app.InitModules();
  CReader_Toolbar* bar = f.app.GetUIManager()->FindToolbar(CKL_ByteString("Drawing"), nullptr);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->FindButtonByName("Measure Separator"), nullptr);
  EXPECT_EQ(bar->GetButtonCount(), 3);
  EXPECT_EQ(bar->IndexOfButtonByName("Distance Tool"), 0);
  EXPECT_EQ(bar->IndexOfButtonByName("Area Tool"), 2);
  f.app.ReleaseModulesAndPlugins();
}

TEST(MeasureModule, TheMeasureMenuSitsAtIndexTwoOfComments) {
  InkSetup s(1.0, false);
  CReader_MenuItem* comments = s.host.bar.FindItem("Comments", false);
  ASSERT_NE(comments, nullptr);
  CReader_Menu* menu = comments->GetSubMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_GE(menu->GetItemCount(), 3);
  CReader_MenuItem* measure = menu->GetItem(2);
  EXPECT_EQ(measure->GetName(), "Measure");
  EXPECT_EQ(Utf8(measure->GetTitle()), "&Measure");
  CReader_Menu* sub = measure->GetSubMenu();
  ASSERT_NE(sub, nullptr);
  ASSERT_EQ(sub->GetItemCount(), 3);
  const char* titles[] = {"&Distance", "&Perimeter", "&Area"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sub->GetItem(i)->GetName(), kButtons[i].tool);
    EXPECT_EQ(Utf8(sub->GetItem(i)->GetTitle()), titles[i]);
  }
}

TEST(MeasureModule, ButtonsNeedADocumentThatMayBeChangedAndShowTheCurrentTool) {
  InkSetup s;
  CReader_ToolButton* distance = DrawingBar(s)->FindButtonByName("Distance Tool");
  ASSERT_NE(distance, nullptr);
  EXPECT_EQ(distance->ComputeEnabled(), 1);
  s.owner.xfa_kind = 1;
  EXPECT_EQ(distance->ComputeEnabled(), 0);
  s.owner.xfa_kind = 0;
  s.owner.modify = false;
  EXPECT_EQ(distance->ComputeEnabled(), 0);
  // The command itself is refused too, not only the button greyed.
  EXPECT_EQ(Reader_MeasureCommandExecute(distance->GetClientData()), 0);
  EXPECT_EQ(s.f.app.GetCurrentTool(), nullptr);
  s.owner.modify = true;

  EXPECT_EQ(distance->ComputeMarked(), 0);
  EXPECT_EQ(Reader_MeasureCommandExecute(distance->GetClientData()), 1);
  CReader_MeasureModule* module = Reader_GetMeasureModule(&s.f.app);
  CReader_MeasureTool* tool = module->GetToolByName("Distance");
  EXPECT_EQ(s.f.app.GetCurrentTool(), tool);
  EXPECT_EQ(distance->ComputeMarked(), 1);
  ASSERT_NE(tool->GetWindow(), nullptr);
  EXPECT_TRUE(IsWindowVisible(tool->GetWindow()->m_hWnd));

  // The application's deactivation reaches the current measuring tool.
  s.Click(tool, s.At(100, 600));
  EXPECT_TRUE(tool->IsDrawing());
  s.f.app.FireActivateApp(0);
  EXPECT_FALSE(tool->IsDrawing());
  s.f.app.SetCurrentTool(nullptr, 0, 0);
}

}  // namespace
}  // namespace measuremodule_test
