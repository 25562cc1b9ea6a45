// The recent-file list's menu in a started reader, as the File menu's popup
// updates it before it shows: the entries replace the placeholder in the
// "RecentFile" sub-menu and in the menu bar's copy, and an emptied list
// shows the placeholder disabled and switches the frame's automatic menu
// enabling off.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/objects/ui/cpdf_readermenubar.h"
#include "app/objects/ui/creader_menus.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/kit/kit_toolbar_menu_button.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_window.h"
#include "shell/frame/cmainframe.h"
#include "shell/startup/creader_recentfilelist.h"
#include "shell/startup/creaderwinapp.h"

namespace recent_menu_test {
namespace {

using plat::test::UiSession;

std::string Text(HMENU menu, int position) {
  char16_t buffer[256] = {};
  GetMenuStringW(menu, static_cast<UINT>(position), reinterpret_cast<LPWSTR>(buffer), 256,
                 MF_BYPOSITION);
  return plat::Utf16ToUtf8(buffer);
}

// "text=id" per item, " off" for a grayed one.
std::vector<std::string> Items(HMENU menu) {
  std::vector<std::string> items;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    std::string item = Text(menu, i) + "=" + std::to_string(GetMenuItemID(menu, i));
    if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) item += " off";
    items.push_back(item);
  }
  return items;
}

// The same for the menu bar's copy of the list.
std::vector<std::string> ModelItems(CMainFrame* frame) {
  std::vector<std::string> items;
  CReader_MenuItem* holder = Reader_FindRecentFileMenuItem(frame);
  CReader_Menu* menu = holder ? holder->GetSubMenu() : nullptr;
  for (int32_t i = 0; menu && i < menu->GetItemCount(); ++i) {
    CReader_MenuItem* item = menu->GetItem(i);
    const CKL_WideString title = item->GetTitle();
    std::string text = plat::Utf16ToUtf8(std::u16string(static_cast<const char16_t*>(title),
                                                        static_cast<size_t>(title.GetLength()))) +
                       "=" + std::to_string(item->GetCommandId());
    if (item->GetKitButton() && item->GetKitButton()->IsDisabled()) text += " off";
    items.push_back(text);
  }
  return items;
}

class RecentMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_ = std::make_unique<UiSession>();
    plat::RegisterSystemControls();
    KL_InitWindowsDevices(false);
    const char* argv[] = {"kelstreader"};
    plat::SetCommandLineArguments(1, argv);
    app_ = std::make_unique<CReaderWinApp>();
    ASSERT_TRUE(app_->InitInstance());
    ASSERT_NE(Frame(), nullptr);
    ui_->Settle();
  }
  void TearDown() override {
    if (Frame() && IsWindow(Frame()->m_hWnd)) DestroyWindow(Frame()->m_hWnd);
    if (app_) app_->ExitInstance();
    app_.reset();
    ui_->RunUntilIdle();
  }
  CMainFrame* Frame() const { return app_ ? app_->GetMainFrame() : nullptr; }

  // The File menu the menu bar opens, and its "RecentFile" sub-menu.
  HMENU FileMenu() const {
    auto* button = FwDynamicDowncast<KitToolbarMenuButton>(Frame()->GetKitMenuBar()->GetButton(0));
    return button ? button->m_hMenu : nullptr;
  }
  static int RecentPosition(HMENU file) {
    for (int i = 0; i < GetMenuItemCount(file); ++i)
      if (HMENU sub = GetSubMenu(file, i))
        if (GetMenuItemID(sub, 0) == kReaderRecentFileFirstCommand) return i;
    return -1;
  }

  std::unique_ptr<UiSession> ui_;
  std::unique_ptr<CReaderWinApp> app_;
};

TEST_F(RecentMenu, TheFilePopupShowsTheEntriesAndThenThePlaceholder) {
  HMENU file = FileMenu();
  ASSERT_NE(file, nullptr);
  const int at = RecentPosition(file);
  ASSERT_GE(at, 0);
  HMENU recent = GetSubMenu(file, at);
  const std::vector<std::string> empty{"(Empty)=57616 off"};
  EXPECT_EQ(ModelItems(Frame()), empty);

  app_->AddToRecentFileList(u"/d/one&two.pdf");
  app_->AddToRecentFileList(u"/d/three.pdf");
  FwUpdateMenuCmdUI(Frame(), file, Frame()->m_bAutoMenuEnable);
  const std::vector<std::string> listed{"&1 /d/three.pdf=57616", "&2 /d/one&&two.pdf=57617"};
  EXPECT_EQ(Items(recent), listed);
  EXPECT_EQ(ModelItems(Frame()), listed);
  EXPECT_FALSE(GetMenuState(file, static_cast<UINT>(at), MF_BYPOSITION) & MF_GRAYED);
  EXPECT_TRUE(Frame()->m_bAutoMenuEnable);

  EXPECT_EQ(app_->RemoveFromRecentFileList(0, u"/d/three.pdf"), 1);
  EXPECT_EQ(app_->RemoveFromRecentFileList(0, u"/d/one&two.pdf"), 1);
  EXPECT_EQ(app_->RemoveFromRecentFileList(0, u"/d/one&two.pdf"), 0);
  FwUpdateMenuCmdUI(Frame(), file, Frame()->m_bAutoMenuEnable);
  EXPECT_EQ(Items(recent), empty);
  EXPECT_EQ(ModelItems(Frame()), empty);
  EXPECT_TRUE(GetMenuState(file, static_cast<UINT>(at), MF_BYPOSITION) & MF_GRAYED);
  EXPECT_FALSE(Frame()->m_bAutoMenuEnable);
}

TEST_F(RecentMenu, TheListPopupItselfIsRebuiltInPlace) {
  HMENU file = FileMenu();
  ASSERT_NE(file, nullptr);
  HMENU recent = GetSubMenu(file, RecentPosition(file));
  ASSERT_NE(recent, nullptr);
  for (const char16_t* path : {u"/d/a.pdf", u"/d/b.pdf", u"/d/c.pdf"})
    app_->AddToRecentFileList(path);
  FwUpdateMenuCmdUI(Frame(), recent, TRUE);
  EXPECT_EQ(Items(recent), (std::vector<std::string>{"&1 /d/c.pdf=57616", "&2 /d/b.pdf=57617",
                                                     "&3 /d/a.pdf=57618"}));
  // A smaller list leaves no entry of the larger one behind.
  app_->RemoveFromRecentFileList(0, u"/d/b.pdf");
  FwUpdateMenuCmdUI(Frame(), recent, TRUE);
  EXPECT_EQ(Items(recent), (std::vector<std::string>{"&1 /d/c.pdf=57616", "&2 /d/a.pdf=57617"}));
  EXPECT_EQ(ModelItems(Frame()), Items(recent));
}

}  // namespace
}  // namespace recent_menu_test
