// The workspace's managers: shortcut labels through the program's
// callbacks, context menus answered through the session, commands sent to
// the owner, tooltip parameters by kind, and managers made once.
#include <gtest/gtest.h>

#include <string>

#include "platform/framework/fw_frame_wnd.h"
#include "platform/kit/kit_host_callbacks.h"
#include "platform/kit/kit_managers.h"
#include "platform/kit/kit_workspace.h"
#include "platform/testing/framework_session.h"
#include "platform/win/win_menu.h"

namespace kit_managers_test {
namespace {

std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

TEST(KitKeyboard, FormatShortcutNamesModifiersAndKeys) {
  struct Case {
    BYTE flags;
    WORD key;
    const char* expected;
  };
  const Case cases[] = {
      {FVIRTKEY | FCONTROL | FSHIFT, 'S', "Ctrl+Shift+S"},
      {FVIRTKEY | FALT | FCONTROL, VK_F4, "Ctrl+Alt+F4"},
      {FVIRTKEY, VK_DELETE, "Del"},
      {FVIRTKEY | FCONTROL, VK_NEXT, "Ctrl+Page Down"},
      {FVIRTKEY | FCONTROL, VK_ADD, "Ctrl+Num +"},
      {FVIRTKEY | FCONTROL, VK_OEM_PLUS, "Ctrl+="},
      {FVIRTKEY | FCONTROL, '8', "Ctrl+8"},
      {FVIRTKEY, VK_NUMPAD7, "Num 7"},
      {0, 'q', "Q"},                    // a character key shows upper case
      {FVIRTKEY, 0, ""},                // no key
      {FVIRTKEY | FCONTROL, 0xFF, ""},  // a key without a name
  };
  for (const Case& c : cases)
    EXPECT_EQ(Narrow(KitKeyboardManager::FormatShortcut(ACCEL{c.flags, c.key, 1})), c.expected)
        << c.expected;
}

class Shortcuts : public KitHostCallbacks {
 public:
  void GetShortcut(ACCEL& out, UINT command) override {
    out = command == 57603 ? ACCEL{FVIRTKEY | FCONTROL, 'S', 57603} : ACCEL{0, 0, 0};
  }
};

TEST(KitKeyboard, LabelsComeFromTheProgramsCallbacks) {
  KitKeyboardManager keyboard;
  EXPECT_EQ(Narrow(keyboard.ShortcutLabel(57603)), "");  // no callbacks installed
  Shortcuts shortcuts;
  KitHostCallbacks::Set(&shortcuts);
  EXPECT_EQ(Narrow(keyboard.ShortcutLabel(57603)), "Ctrl+S");
  EXPECT_EQ(Narrow(keyboard.ShortcutLabel(57600)), "");
  keyboard.ShowShortcutsInMenus(false);
  EXPECT_EQ(Narrow(keyboard.ShortcutLabel(57603)), "");
  KitHostCallbacks::Set(nullptr);
}

class ContextMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A plain window: a frame would gray the items it has no handler for.
    owner = CreateWindowExW(0, FwDefaultWindowClass(), u"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            0, 0, 400, 300, nullptr, nullptr, ui.Instance(), nullptr);
    ASSERT_NE(owner, nullptr);
    menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 101, u"First");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, 61536, u"Close");
    ASSERT_TRUE(workspace.InitContextMenuManager());
    manager = workspace.GetContextMenuManager();
  }
  void TearDown() override {
    DestroyMenu(menu);
    if (IsWindow(owner)) DestroyWindow(owner);
    ui.RunUntilIdle();
  }
  // The commands that reached the owner, in order.
  std::vector<std::string> Commands() {
    std::vector<std::string> out;
    for (const plat::test::TraceEntry& e : ui.Trace(owner)) {
      if (e.message == WM_COMMAND || e.message == WM_SYSCOMMAND)
        out.push_back(e.name + " " + std::to_string(LOWORD(e.wParam)));
    }
    return out;
  }

  plat::test::UiSession ui;
  plat::test::TestApp app;
  KitWorkspace workspace;
  HWND owner = nullptr;
  HMENU menu = nullptr;
  KitContextMenuManager* manager = nullptr;
};

TEST_F(ContextMenuTest, TrackPopupMenuReturnsTheChoiceOrZero) {
  ui.AnswerMenu(101);
  EXPECT_EQ(manager->TrackPopupMenu(menu, 50, 60, owner), 101u);
  ui.AnswerMenuCancel();
  EXPECT_EQ(manager->TrackPopupMenu(menu, 50, 60, owner), 0u);
  ASSERT_EQ(ui.Menus().size(), 2u);
  EXPECT_NE(plat::test::UiSession::MenuText(ui.Menus()[0]).find("First"), std::string::npos);
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(manager->TrackPopupMenu(nullptr, 0, 0, owner), 0u);
}

TEST_F(ContextMenuTest, ShowPopupMenuSendsCommandsAndSystemCommands) {
  ui.ClearTrace();
  ui.AnswerMenu(101);
  EXPECT_TRUE(manager->ShowPopupMenu(menu, 10, 10, owner));
  ui.AnswerMenu(101);
  EXPECT_TRUE(manager->ShowPopupMenu(menu, 10, 10, owner, /*own_message=*/TRUE));
  ui.AnswerMenuCancel();
  EXPECT_TRUE(manager->ShowPopupMenu(menu, 10, 10, owner));
  const std::vector<std::string> before_close = Commands();
  EXPECT_EQ(before_close, (std::vector<std::string>{"WM_COMMAND 101"}));
  ui.AnswerMenu(61536);
  EXPECT_TRUE(manager->ShowPopupMenu(menu, 10, 10, owner));
  ui.RunUntilIdle();
  // SC_CLOSE went out as a system command (and closed the window).
  EXPECT_EQ(Commands().back(), "WM_SYSCOMMAND 61536");
  EXPECT_FALSE(IsWindow(owner));
  EXPECT_FALSE(manager->ShowPopupMenu(menu, 10, 10, nullptr));
}

TEST(KitWorkspaceManagers, EachManagerIsMadeOnceAndReleasedAtCleanUp) {
  KitWorkspace workspace;
  EXPECT_EQ(KitWorkspace::GetInstance(), &workspace);
  EXPECT_TRUE(workspace.InitMouseManager());
  EXPECT_TRUE(workspace.InitContextMenuManager());
  EXPECT_TRUE(workspace.InitKeyboardManager());
  KitMouseManager* mouse = workspace.GetMouseManager();
  EXPECT_FALSE(workspace.InitMouseManager());
  EXPECT_EQ(workspace.GetMouseManager(), mouse);
  EXPECT_TRUE(mouse->AddView(2, u"Page"));
  EXPECT_FALSE(mouse->AddView(3, u"Page"));
  EXPECT_EQ(mouse->GetViewIdByName(u"Page"), 2);

  KitTooltipParams balloon;
  balloon.balloon = TRUE;
  balloon.fill = RGB(255, 255, 225);
  EXPECT_TRUE(workspace.InitTooltipManager(kKitTooltipAll, balloon));
  KitTooltipParams plain;
  workspace.GetTooltipManager()->SetTooltipParams(kKitTooltipStatusBar, plain);
  EXPECT_TRUE(workspace.GetTooltipManager()->GetTooltipParams(kKitTooltipToolbar).balloon);
  EXPECT_EQ(workspace.GetTooltipManager()->GetTooltipParams(kKitTooltipToolbar).fill,
            RGB(255, 255, 225));
  EXPECT_FALSE(workspace.GetTooltipManager()->GetTooltipParams(kKitTooltipStatusBar).balloon);
  EXPECT_EQ(workspace.GetTooltipManager()->GetTooltipParams(kKitTooltipStatusBar).text,
            COLORREF(-1));

  workspace.SetDpiAware();
  workspace.CleanUp();
  EXPECT_EQ(workspace.GetMouseManager(), nullptr);
  EXPECT_EQ(workspace.GetTooltipManager(), nullptr);
  EXPECT_EQ(KitWorkspace::GetInstance(), nullptr);
}

}  // namespace
}  // namespace kit_managers_test
