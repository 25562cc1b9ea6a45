// The "BaseAnnot" module on the kit test frame, whose menu bar comes from
// the test pack's menu (with "Edit" holding "Paste", and "Tools") and
// which has a "Basic" toolbar: the "Annot" button and "Tools" item select
// the selection tool and are enabled only for a document that allows
// changing annotations, and the page context menu gains "PasteAnnot".
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/modules/creader_annotselecttool.h"
#include "annot/modules/creader_baseannotmodule.h"
#include "annot/modules/reader_modulelookup.h"
#include "annot/tests/module_kit_frame.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"

namespace baseannot_module_kit_test {
namespace {

class Doc : public app_test::FakeDocument {
 public:
  uint32_t CheckPermission(uint32_t mask) override { return permissions & mask; }
  uint32_t permissions = 0xFFFFFFFF;
};

// A tool a test registers; a base listed before the frame, so that it
// outlives the application.
struct OtherTool {
  app_test::RecordingTool other_tool{"Other"};
};

class BaseAnnotKitTest : protected OtherTool, public annot_test::ModuleKitTest {
 protected:
  // with_basic: whether the application core made the "Basic" toolbar
  // before the modules start.
  void Start(bool with_basic) {
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    if (with_basic) basic = f.ui().FindToolbar("Basic", frame);
    StartModule(4, Reader_CreateBaseAnnotModule);
    module = Reader_FindModuleAs<CReader_BaseAnnotModule>(&f.app, "BaseAnnot");
    ASSERT_NE(module, nullptr);
  }
  CReader_Menu* Tools() { return menu_bar->GetSubMenuByName(CKL_ByteString("Tools"), false); }
  // Opens the "Tools" popup from the bar (choosing `choose`, or nothing)
  // and gives its text.
  std::string ShowTools(UINT choose) { return ShowMenu(2, choose); }
  // The top-level lines of a popup's text (sub-menu entries are indented).
  std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
      if (text[at] != ' ') lines.push_back(text.substr(at, end - at));
    }
    return lines;
  }

  CReader_Toolbar* basic = nullptr;
  CReader_BaseAnnotModule* module = nullptr;
};

TEST_F(BaseAnnotKitTest, ButtonAndToolsItemSelectTheTool) {
  Start(true);
  CReader_Tool* tool = module->GetSelectTool();
  ASSERT_NE(basic, nullptr);
  ASSERT_EQ(basic->GetButtonCount(), 1);
  CReader_ToolButton* button = basic->GetButton(0);
  EXPECT_EQ(button->GetName(), CKL_ByteString("Annot"));
  EXPECT_EQ(button->GetLabel(), CKL_WideString(u"Annotation Selection"));
  EXPECT_EQ(button->GetTooltip(), CKL_WideString(u"Select annotations"));
  CReader_MenuItem* item = Tools()->GetItem(1);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetName(), CKL_ByteString("Annot"));
  const std::string id = std::to_string(item->GetCommandId());

  // Hand takes the active document for the program's own document class
  // when it is deactivated, which the fake is not: leave Hand first.
  f.app.RegisterTool(&other_tool);
  f.app.SetCurrentTool(&other_tool, 0, 1);
  Doc doc;
  f.app.SetActiveDocument(&doc);
  std::vector<std::string> lines = Lines(ShowTools(0));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], "&Annotation Selection [" + id + "]");
  EXPECT_NE(f.app.GetCurrentTool(), tool);

  // Chosen from the menu: the tool becomes current and the item checked.
  ShowTools(static_cast<UINT>(item->GetCommandId()));
  EXPECT_EQ(f.app.GetCurrentTool(), tool);
  EXPECT_EQ(button->ComputeMarked(), 1);
  lines = Lines(ShowTools(0));
  EXPECT_EQ(lines[1], "&Annotation Selection [" + id + "] checked");

  // The button does the same after another tool was chosen.
  f.app.SetCurrentTool(&other_tool, 0, 1);
  EXPECT_EQ(button->ComputeMarked(), 0);
  button->Execute();
  ui.RunUntilIdle();
  EXPECT_EQ(f.app.GetCurrentTool(), tool);
}

TEST_F(BaseAnnotKitTest, EnabledOnlyWhereAnnotationsMayChange) {
  Start(true);
  ASSERT_NE(basic, nullptr);
  CReader_ToolButton* button = basic->GetButton(0);
  CReader_MenuItem* item = Tools()->GetItem(1);
  ASSERT_TRUE(button && item);
  struct Case {
    const char* what;
    bool document;
    int32_t xfa_kind;
    uint32_t permissions;
    int expected;
  };
  const Case cases[] = {
      {"no document", false, 0, 0xFFFFFFFF, 0},
      {"plain document", true, 0, 0xFFFFFFFF, 1},
      {"static XFA form", true, 2, 0xFFFFFFFF, 1},
      {"dynamic XFA form", true, 1, 0xFFFFFFFF, 0},
      {"no permission to change annotations", true, 0, 0xFFFFFFFF & ~8u, 0},
  };
  for (const Case& c : cases) {
    Doc doc;
    doc.xfa_kind = c.xfa_kind;
    doc.permissions = c.permissions;
    f.app.SetActiveDocument(c.document ? &doc : nullptr);
    EXPECT_EQ(button->ComputeEnabled(), c.expected) << c.what;
    EXPECT_EQ(item->ComputeEnabled(), c.expected) << c.what;
    EXPECT_EQ(module->GetSelectTool()->KeepOnDocumentSwitch(), c.expected) << c.what;
    f.app.SetActiveDocument(nullptr);
  }
}

TEST_F(BaseAnnotKitTest, PageContextMenuBeginsWithPasteAnnot) {
  Start(true);
  CReader_UIManager& manager = f.ui();
  CReader_Menu* menu = manager.NewMenu();
  ASSERT_NE(menu, nullptr);
  CReader_CommandDesc desc;
  desc.name = "Existing";
  desc.caption = u"Existing";
  ASSERT_TRUE(menu->AddItem(manager.NewMenuItem(desc, nullptr, 1), 0, 1));
  manager.FireNamedCallback(menu, "Page");
  ASSERT_EQ(menu->GetItemCount(), 3);
  CReader_MenuItem* paste = menu->GetItem(0);
  EXPECT_EQ(paste->GetName(), CKL_ByteString("PasteAnnot"));
  EXPECT_EQ(paste->GetTitle(), CKL_WideString(u"&Paste"));
  EXPECT_EQ(paste->GetTooltip(), CKL_WideString(u"&Paste"));
  EXPECT_TRUE(menu->GetItem(1)->IsSeparator());
  EXPECT_EQ(menu->GetItem(2)->GetName(), CKL_ByteString("Existing"));
  // Nothing to paste onto without a document.
  EXPECT_EQ(paste->ComputeEnabled(), 0);
  paste->Execute();
  manager.DeleteMenu(menu);
}

TEST_F(BaseAnnotKitTest, LanguageChangeRestoresTheTexts) {
  Start(true);
  ASSERT_NE(basic, nullptr);
  CReader_ToolButton* button = basic->GetButton(0);
  CReader_MenuItem* item = Tools()->GetItem(1);
  button->SetLabel(u"x");
  item->SetTitle(u"y");
  f.app.FireUILanguageChanged();
  EXPECT_EQ(button->GetLabel(), CKL_WideString(u"Annotation Selection"));
  EXPECT_EQ(item->GetTitle(), CKL_WideString(u"&Annotation Selection"));
}

TEST_F(BaseAnnotKitTest, WithoutBasicToolbarOnlyTheMenuItemIsAdded) {
  Start(false);
  EXPECT_EQ(f.ui().FindToolbar("Basic", nullptr), nullptr);
  EXPECT_NE(Reader_GetAnnotHandlerMgr(&f.app), nullptr);
  CReader_MenuItem* item = Tools()->GetItem(1);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetName(), CKL_ByteString("Annot"));
}

}  // namespace
}  // namespace baseannot_module_kit_test
