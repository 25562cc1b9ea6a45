#include "annot/tests/module_kit_frame.h"

#include "menutest_ids.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_window.h"

namespace annot_test {

BOOL DynamicCommandFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  int result = 0;
  if (id >= 46000 && id <= 49000 && Reader_ExecuteDynamicCommand(id, &result)) return TRUE;
  return KitMDIFrameWnd::OnCommand(wParam, lParam);
}

BOOL DynamicCommandFrame::OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) {
  if (code == CN_UPDATE_COMMAND_UI && !info && id >= 46000 && id <= 49000 &&
      Reader_UpdateDynamicCommand(static_cast<FwCmdUI*>(extra),
                                  CReader_UIManager::FrameKind::kMain))
    return TRUE;
  return KitMDIFrameWnd::OnCmdMsg(id, code, extra, info);
}

void ModuleKitTest::OpenFrame() {
  plat::RegisterSystemControls();
  static bool registered = false;
  if (!registered) {
    registered = true;
    plat::RegisterModuleResources(GetModuleHandleW(nullptr), menutest_pack());
  }
  f.app.SetFrameHost(&host);
  frame = new DynamicCommandFrame;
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
}

void ModuleKitTest::StartModule(int index, CReader_ModuleFactory factory) {
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  table[index] = factory;
  f.app.SetModuleFactoryTable(table);
  f.app.InitModules();
}

void ModuleKitTest::TearDown() {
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

POINT ModuleKitTest::Centre(int index) const {
  const RECT r = bar->GetButton(index)->m_rect;
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::string ModuleKitTest::ShowMenu(int button, UINT choose) {
  if (choose)
    ui.AnswerMenu(choose);
  else
    ui.AnswerMenuCancel();
  ui.Click(bar->m_hWnd, Centre(button));
  ui.RunUntilIdle();
  auto menus = ui.Menus();
  return menus.empty() ? std::string() : plat::test::UiSession::MenuText(menus.back());
}

}  // namespace annot_test
