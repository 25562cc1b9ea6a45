// The "Undo" module on the kit test frame whose menu bar is made from the
// test pack's menu (with an "Edit" menu): the popup the user opens shows
// the commands, their texts follow the history, and choosing one runs it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annot/undo/creader_undoitem.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/ui/cpdf_readermenubar.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "menutest_ids.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_ids.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_popup_menu.h"
#include "platform/kit/kit_registry.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_window.h"

namespace undo_module_kit_test {
namespace {

using plat::test::UiSession;

class MenuFrameHost : public app_test::FakeFrameHost {
 public:
  using FakeFrameHost::FakeFrameHost;
  CReader_MenuBar* GetMenuBar() override { return menu_bar; }
  CReader_MenuBar* menu_bar = nullptr;
};

// Routes the dynamic command range and its update pass as the main frame
// does.
class UndoTestFrame : public KitMDIFrameWnd {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(wParam);
    int result = 0;
    if (id >= 46000 && id <= 49000 && Reader_ExecuteDynamicCommand(id, &result)) return TRUE;
    return KitMDIFrameWnd::OnCommand(wParam, lParam);
  }
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override {
    if (code == CN_UPDATE_COMMAND_UI && !info && id >= 46000 && id <= 49000 &&
        Reader_UpdateDynamicCommand(static_cast<FwCmdUI*>(extra),
                                    CReader_UIManager::FrameKind::kMain))
      return TRUE;
    return KitMDIFrameWnd::OnCmdMsg(id, code, extra, info);
  }
};

class Doc : public IReader_Document {
 public:
  ~Doc() {
    for (auto& [key, entry] : data_) entry.second(entry.first);
  }
  void SetPrivateData(void* key, void* data, FreeProc free) override { data_[key] = {data, free}; }
  void* GetPrivateData(void* key) override {
    auto it = data_.find(key);
    return it == data_.end() ? nullptr : it->second.first;
  }

 private:
  std::map<void*, std::pair<void*, FreeProc>> data_;
};

class MoveItem : public CReader_UndoItem {
 public:
  explicit MoveItem(int* undone) : undone_(undone) {}
  void Undo() override { ++*undone_; }
  void Redo() override { --*undone_; }
  CKL_WideString GetCaption() override { return u"Move"; }
  void Release() override { delete this; }

 private:
  int* undone_;
};

CReader_Module* MakeUndo(HINSTANCE instance, CReader_App* app) {
  return Reader_CreateUndoModule(instance, app);
}

class UndoKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterSystemControls();
    static bool registered = false;
    if (!registered) {
      registered = true;
      plat::RegisterModuleResources(GetModuleHandleW(nullptr), menutest_pack());
    }
    f.app.SetFrameHost(&host);
    frame = new UndoTestFrame;
    frame->m_bAutoMenuEnable = FALSE;
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MENUTEST_MAIN));
    names = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MENUTEST_NAMES));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(names, nullptr);
    frame->m_hMenuDefault = menu;
    ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Reader", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              RECT{100, 100, 800, 500}, nullptr, menu));
    fwapp.m_pMainWnd = frame;
    fwapp.m_pszRegistryKey = u"TestKey";
    fwapp.m_pszProfileName = u"Reader";
    host.main_window = frame->m_hWnd;
    ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
    bar = new CPDF_ReaderMenuBar;
    bar->m_bAutoDelete = TRUE;
    ASSERT_TRUE(bar->Create(frame, 0));
    ASSERT_TRUE(bar->CreateFromMenu(GetMenu(frame->m_hWnd), TRUE));
    bar->m_bExclusiveRow = TRUE;
    bar->EnableDocking(CBRS_ALIGN_TOP);
    ASSERT_TRUE(frame->DockControlBar(bar));
    frame->RecalcLayout();
    ui.RunUntilIdle();
    menu_bar = std::make_unique<CReader_MenuBar>();
    menu_bar->BuildFromKitMenuBar(bar, names);
    host.menu_bar = menu_bar.get();
    // The application core makes "Edit" before the modules start.
    edit_toolbar = f.ui().FindToolbar("Edit", frame);
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[2] = MakeUndo;
    f.app.SetModuleFactoryTable(table);
    f.app.InitModules();
  }
  void TearDown() override {
    f.app.SetActiveDocument(nullptr);
    f.app.ReleaseModulesAndPlugins();
    host.menu_bar = nullptr;
    menu_bar.reset();
    fwapp.m_pMainWnd = nullptr;
    if (frame && IsWindow(frame->m_hWnd)) frame->DestroyWindow();
    if (names) DestroyMenu(names);
    ui.RunUntilIdle();
    KitToolbarImages::ReleaseShared();
  }
  POINT Centre(int index) const {
    const RECT r = bar->GetButton(index)->m_rect;
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  CReader_Menu* Edit() { return menu_bar->GetSubMenuByName(CKL_ByteString("Edit"), false); }
  // Opens the "Edit" popup from the bar, answers it, and gives its text.
  std::string ShowEdit(UINT choose) {
    if (choose)
      ui.AnswerMenu(choose);
    else
      ui.AnswerMenuCancel();
    ui.Click(bar->m_hWnd, Centre(1));
    ui.RunUntilIdle();
    auto menus = ui.Menus();
    return menus.empty() ? std::string() : UiSession::MenuText(menus.back());
  }

  UiSession ui;
  plat::test::TestApp fwapp;
  app_test::UiFixture f;
  MenuFrameHost host{&f.app};
  UndoTestFrame* frame = nullptr;
  CPDF_ReaderMenuBar* bar = nullptr;
  HMENU names = nullptr;
  std::unique_ptr<CReader_MenuBar> menu_bar;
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
