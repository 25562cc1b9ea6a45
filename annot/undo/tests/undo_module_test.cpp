// The "Undo" module on an application with the program's UI manager: its
// items at the top of the "Edit" menu, their texts following the history,
// the commands on the active document; a frame without an "Edit" toolbar.

#include <functional>

#include "annot/tests/undo_test_support.h"
#include "annot/undo/creader_undoitem.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "gtest/gtest.h"

namespace undo_module_test {

namespace {

class MenuHost : public app_test::FakeFrameHost {
 public:
  using FakeFrameHost::FakeFrameHost;
  CReader_MenuBar* GetMenuBar() override { return menu_bar; }
  CReader_MenuBar* menu_bar = nullptr;
};

// A document of two pages.
class Doc : public annot_test::PrivateDataDoc<IReader_Document> {
 public:
  int32_t GetPageCount() override { return 2; }
};

using annot_test::MoveItem;

struct UndoModuleFixture : app_test::UiFixture {
  UndoModuleFixture() {
    CReader_CommandDesc desc;
    desc.name = "Edit";
    desc.caption = u"&Edit";
    edit_menu = ui().NewMenu();
    CReader_MenuItem* edit = ui().NewMenuItem(desc, edit_menu, 1);
    desc.name = "Copy";
    desc.caption = u"&Copy";
    edit_menu->AddItem(ui().NewMenuItem(desc, nullptr, 1), -1, 1);
    bar.AddItem(edit, -1, 1);
    host.menu_bar = &bar;
    app.SetFrameHost(&host);
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[2] = Reader_CreateUndoModule;
    app.SetModuleFactoryTable(table);
    app.InitModules();
  }
  ~UndoModuleFixture() {
    app.ReleaseModulesAndPlugins();
    host.menu_bar = nullptr;
  }
  std::u16string Titles() {
    std::u16string titles;
    for (int32_t i = 0; i < edit_menu->GetItemCount(); ++i) {
      CReader_MenuItem* item = edit_menu->GetItem(i);
      const CKL_WideString title = item->IsSeparator() ? CKL_WideString(u"-") : item->GetTitle();
      titles += std::u16string(title, title.GetLength()) + u"|";
    }
    return titles;
  }
  CReader_MenuItem* Item(const char* name) { return edit_menu->FindItemByName(name); }

  MenuHost host{&app};
  CReader_MenuBar bar;
  CReader_Menu* edit_menu = nullptr;
};

TEST(UndoModuleTest, EditMenuBeginsWithUndoRedoAndASeparator) {
  UndoModuleFixture f;
  CReader_UndoManager* manager = Reader_GetUndoManager(&f.app);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(f.Titles(), u"&Undo|&Redo|-|&Copy|");
  CReader_MenuItem* undo = f.Item("Undo");
  ASSERT_NE(undo, nullptr);
  EXPECT_EQ(undo->GetTooltip(), CKL_WideString(u"Undo the last action"));
  const Reader_Accelerator undo_key = undo->GetAccelerator();
  const Reader_Accelerator redo_key = f.Item("Redo")->GetAccelerator();
  EXPECT_EQ(undo_key.key, 'Z');
  EXPECT_EQ(undo_key.shift, 0);
  EXPECT_EQ(redo_key.shift, 1);
  EXPECT_EQ(redo_key.ctrl, 1);

  // No document: both commands are off.
  EXPECT_EQ(undo->ComputeEnabled(), 0);

  Doc doc;
  f.app.SetActiveDocument(&doc);
  int undone = 0;
  manager->AddItem(&doc, new MoveItem(&undone), 0);
  EXPECT_EQ(undo->GetTitle(), CKL_WideString(u"&Undo Move"));
  EXPECT_EQ(undo->ComputeEnabled(), 1);
  EXPECT_EQ(f.Item("Redo")->ComputeEnabled(), 0);
  undo->Execute();
  EXPECT_EQ(undone, 1);
  EXPECT_EQ(undo->GetTitle(), CKL_WideString(u"&Undo"));
  EXPECT_EQ(f.Item("Redo")->GetTitle(), CKL_WideString(u"&Redo Move"));
  EXPECT_EQ(f.Item("Redo")->ComputeEnabled(), 1);

  manager->SetEnabled(0);
  EXPECT_EQ(undo->ComputeEnabled(), 0);
  EXPECT_EQ(f.Item("Redo")->ComputeEnabled(), 0);
  manager->SetEnabled(1);
  f.app.SetActiveDocument(nullptr);
}

// Undo items keep pointers to page objects; the page edits that destroy
// page objects drop the history before they do, the others keep it.
TEST(UndoModuleTest, PageEditsThatDestroyPageObjectsDropTheHistory) {
  UndoModuleFixture f;
  CReader_UndoManager* manager = Reader_GetUndoManager(&f.app);
  ASSERT_NE(manager, nullptr);
  Doc doc;
  CKL_DWordArray pages;
  struct Case {
    const char* edit;
    std::function<void()> fire;
    int32_t kept;
  };
  const Case cases[] = {
      {"delete", [&] { f.app.FirePagesWillDelete(&doc, 0, 1); }, 0},
      {"replace", [&] { f.app.FirePagesWillReplace(&doc, 0, nullptr, &pages); }, 0},
      {"change (rotate, boxes)", [&] { f.app.FirePageWillChange(&doc, 0, 1); }, 0},
      // A plug-in may end a page change it never began.
      {"plug-in change ended", [&] { f.app.FirePageDidChange(&doc, 0, 0); }, 0},
      {"boxes or reload", [&] { f.app.FirePageBoxesWillChange(&doc, 1, nullptr, nullptr); }, 0},
      {"boxes or reload past the end",
       [&] { f.app.FirePageBoxesWillChange(&doc, 2, nullptr, nullptr); }, 1},
      {"boxes or reload before the start",
       [&] { f.app.FirePageBoxesWillChange(&doc, -1, nullptr, nullptr); }, 1},
      {"insert", [&] { f.app.FirePagesWillInsert(&doc, 0, 1); }, 1},
      {"exchange", [&] { f.app.FirePagesWillExchange(&doc, 0, 1); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    int undone = 0;
    manager->AddItem(&doc, new MoveItem(&undone), 0);
    ASSERT_EQ(manager->CanUndo(&doc), 1);
    c.fire();
    EXPECT_EQ(manager->CanUndo(&doc), c.kept);
    manager->Undo(&doc);
    EXPECT_EQ(undone, c.kept);
    manager->Clear(&doc);
  }
  // A text edited in place keeps a secondary history: both go.
  int undone = 0;
  manager->AddItem(&doc, new MoveItem(&undone), 0);
  manager->BeginSecondary(&doc, nullptr, 0);
  manager->AddItem(&doc, new MoveItem(&undone), 1);
  f.app.FirePagesWillDelete(&doc, 0, 1);
  EXPECT_EQ(manager->CanUndo(&doc), 0);
  manager->EndSecondary(&doc);
  EXPECT_EQ(manager->CanUndo(&doc), 0);
  manager->Undo(&doc);
  EXPECT_EQ(undone, 0);
}

// Other listeners of a deletion or replacement end the edits on the pages
// going (a popup's typed text is committed) and record after the first
// drop; what they record names those pages too and goes when the edit is
// done.
TEST(UndoModuleTest, ItemsRecordedWhilePagesGoAreDroppedWhenTheyAreGone) {
  UndoModuleFixture f;
  CReader_UndoManager* manager = Reader_GetUndoManager(&f.app);
  ASSERT_NE(manager, nullptr);
  Doc doc;
  CKL_DWordArray pages;
  struct Case {
    const char* edit;
    std::function<void()> will;
    std::function<void()> did;
  };
  const Case cases[] = {
      {"delete", [&] { f.app.FirePagesWillDelete(&doc, 0, 1); },
       [&] { f.app.FirePagesDidDelete(&doc, 0, 1); }},
      {"replace", [&] { f.app.FirePagesWillReplace(&doc, 0, nullptr, &pages); },
       [&] { f.app.FirePagesDidReplace(&doc, 0, nullptr, &pages); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    int undone = 0;
    c.will();
    manager->AddItem(&doc, new MoveItem(&undone), 0);
    ASSERT_EQ(manager->CanUndo(&doc), 1);
    c.did();
    EXPECT_EQ(manager->CanUndo(&doc), 0);
    manager->Undo(&doc);
    EXPECT_EQ(undone, 0);
    manager->Clear(&doc);
  }
}

}  // namespace

}  // namespace undo_module_test
