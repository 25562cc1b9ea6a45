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
#include "app/objects/application/creader_app.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/ui/cpdf_readermenubar.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "menutest_ids.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_window.h"

namespace baseannot_module_kit_test {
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
class TestFrame : public KitMDIFrameWnd {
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

class Doc : public app_test::FakeDocument {
 public:
  uint32_t CheckPermission(uint32_t mask) override { return permissions & mask; }
  uint32_t permissions = 0xFFFFFFFF;
};

CReader_Module* MakeBaseAnnot(HINSTANCE instance, CReader_App* app) {
  return Reader_CreateBaseAnnotModule(instance, app);
}

class BaseAnnotKitTest : public ::testing::Test {
 protected:
  // with_basic: whether the application core made the "Basic" toolbar
  // before the modules start.
  void Start(bool with_basic) {
    plat::RegisterSystemControls();
    static bool registered = false;
    if (!registered) {
      registered = true;
      plat::RegisterModuleResources(GetModuleHandleW(nullptr), menutest_pack());
    }
    f.app.SetFrameHost(&host);
    frame = new TestFrame;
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
    if (with_basic) basic = f.ui().FindToolbar("Basic", frame);
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[4] = MakeBaseAnnot;
    f.app.SetModuleFactoryTable(table);
    f.app.InitModules();
    module = Reader_FindModuleAs<CReader_BaseAnnotModule>(&f.app, "BaseAnnot");
    ASSERT_NE(module, nullptr);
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
  CReader_Menu* Tools() { return menu_bar->GetSubMenuByName(CKL_ByteString("Tools"), false); }
  // Opens the "Tools" popup from the bar (choosing `choose`, or nothing)
  // and gives its text.
  std::string ShowTools(UINT choose) {
    if (choose)
      ui.AnswerMenu(choose);
    else
      ui.AnswerMenuCancel();
    const RECT r = bar->GetButton(2)->m_rect;
    ui.Click(bar->m_hWnd, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    ui.RunUntilIdle();
    auto menus = ui.Menus();
    return menus.empty() ? std::string() : UiSession::MenuText(menus.back());
  }
  // The top-level lines of a popup's text (sub-menu entries are indented).
  std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
      if (text[at] != ' ') lines.push_back(text.substr(at, end - at));
    }
    return lines;
  }

  UiSession ui;
  plat::test::TestApp fwapp;
  // Registered by a test; outlives the application.
  app_test::RecordingTool other_tool{"Other"};
  app_test::UiFixture f;
  MenuFrameHost host{&f.app};
  TestFrame* frame = nullptr;
  CPDF_ReaderMenuBar* bar = nullptr;
  HMENU names = nullptr;
  std::unique_ptr<CReader_MenuBar> menu_bar;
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
