// The "Undo" module on the kit test frame whose menu bar is made from the
// test pack's menu (with an "Edit" menu): the popup the user opens shows
// the commands, their texts follow the history, and choosing one runs it.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annot/tests/module_kit_frame.h"
#include "annot/tests/undo_test_support.h"
#include "annot/undo/creader_undoitem.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"

namespace undo_module_kit_test {
namespace {

using Doc = annot_test::PrivateDataDoc<IReader_Document>;

using annot_test::MoveItem;

class UndoKitTest : public annot_test::ModuleKitTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    // The application core makes "Edit" before the modules start.
    edit_toolbar = f.ui().FindToolbar("Edit", frame);
    StartModule(2, Reader_CreateUndoModule);
  }
  CReader_Menu* Edit() { return menu_bar->GetSubMenuByName(CKL_ByteString("Edit"), false); }
  // Opens the "Edit" popup from the bar, answers it, and gives its text.
  std::string ShowEdit(UINT choose) { return ShowMenu(1, choose); }

  CReader_Toolbar* edit_toolbar = nullptr;
};

TEST_F(UndoKitTest, EditPopupFollowsTheHistory) {
  CReader_UndoManager* manager = Reader_GetUndoManager(&f.app);
  ASSERT_NE(manager, nullptr);
  CReader_MenuItem* undo = Edit()->FindItemByName("Undo");
  CReader_MenuItem* redo = Edit()->FindItemByName("Redo");
  ASSERT_TRUE(undo && redo);
  const std::string undo_id = std::to_string(undo->GetCommandId());
  const std::string redo_id = std::to_string(redo->GetCommandId());

  std::string shown = ShowEdit(0);
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = shown.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(shown.substr(at, end - at));
  ASSERT_GE(lines.size(), 4u) << shown;
  EXPECT_EQ(lines[0], "&Undo [" + undo_id + "] grayed") << shown;
  EXPECT_EQ(lines[1], "&Redo [" + redo_id + "] grayed") << shown;
  EXPECT_EQ(lines[2], "-----") << shown;
  EXPECT_EQ(lines[3].rfind("&Copy", 0), 0u) << shown;

  Doc doc;
  f.app.SetActiveDocument(&doc);
  int undone = 0;
  manager->AddItem(&doc, new MoveItem(&undone), 0);
  shown = ShowEdit(undo->GetCommandId());
  EXPECT_NE(shown.find("&Undo Move [" + undo_id + "]\n"), std::string::npos) << shown;
  EXPECT_EQ(undone, 1);
  EXPECT_EQ(redo->GetTitle(), CKL_WideString(u"&Redo Move"));

  manager->SetEnabled(0);
  shown = ShowEdit(0);
  EXPECT_NE(shown.find("&Undo [" + undo_id + "] grayed"), std::string::npos) << shown;
  EXPECT_NE(shown.find("&Redo Move [" + redo_id + "] grayed"), std::string::npos) << shown;
  manager->SetEnabled(1);
}

TEST_F(UndoKitTest, EditToolbarGetsTheButtons) {
  ASSERT_NE(edit_toolbar, nullptr);
  ASSERT_EQ(edit_toolbar->GetButtonCount(), 2);
  CReader_ToolButton* undo = edit_toolbar->GetButton(0);
  CReader_ToolButton* redo = edit_toolbar->GetButton(1);
  EXPECT_EQ(undo->GetName(), CKL_ByteString("Undo"));
  EXPECT_EQ(undo->GetLabel(), CKL_WideString(u"Undo"));
  EXPECT_EQ(undo->GetTooltip(), CKL_WideString(u"Undo the last action"));
  EXPECT_EQ(redo->GetName(), CKL_ByteString("Redo"));
  EXPECT_EQ(redo->GetTooltip(), CKL_WideString(u"Redo the previously undone action"));

  Doc doc;
  f.app.SetActiveDocument(&doc);
  int undone = 0;
  Reader_GetUndoManager(&f.app)->AddItem(&doc, new MoveItem(&undone), 0);
  EXPECT_EQ(undo->ComputeEnabled(), 1);
  EXPECT_EQ(redo->ComputeEnabled(), 0);
  undo->RunExecuteProc();
  EXPECT_EQ(undone, 1);
  EXPECT_EQ(redo->ComputeEnabled(), 1);
}

}  // namespace
}  // namespace undo_module_kit_test
