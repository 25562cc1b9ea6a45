// The menu button drops its menu under itself, stays pressed while it is
// open, and sends the chosen command (nothing when dismissed).
#include <gtest/gtest.h>

#include "platform/controls/controls_api.h"
#include "platform/kit/kit_menu_button.h"
#include "platform/testing/framework_session.h"
#include "platform/win/win_menu.h"

namespace kit_menu_button_test {
namespace {

class Parent : public FwWnd {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (FwWnd::OnCommand(wParam, lParam)) return TRUE;  // reflected to the button
    commands.push_back(LOWORD(wParam));
    return TRUE;
  }
  std::vector<UINT> commands;
};

TEST(KitMenuButton, DropsItsMenuAndSendsTheChoice) {
  plat::test::UiSession ui;
  plat::test::TestApp app;
  plat::RegisterSystemControls();
  Parent parent;
  ASSERT_TRUE(parent.CreateEx(0, FwDefaultWindowClass(), u"Parent", WS_POPUP | WS_VISIBLE,
                              RECT{100, 100, 340, 180}, nullptr, 0));
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 501, u"Start");
  AppendMenuW(menu, MF_STRING, 502, u"Stop");
  KitMenuButton button;
  button.m_hMenu = menu;
  ASSERT_TRUE(button.Create(u"Menu", WS_CHILD | WS_VISIBLE, RECT{10, 10, 90, 40}, &parent, 301));
  ui.RunUntilIdle();
  ui.AnswerMenu(502);
  ui.Click(button.m_hWnd, POINT{20, 10});
  EXPECT_EQ(button.m_nMenuResult, 502u);
  EXPECT_FALSE(button.IsMenuOpen());
  ui.Advance(1000);
  ui.AnswerMenuCancel();
  ui.Click(button.m_hWnd, POINT{20, 10});
  EXPECT_EQ(button.m_nMenuResult, 0u);
  EXPECT_EQ(parent.commands, (std::vector<UINT>{502}));
  ASSERT_EQ(ui.Menus().size(), 2u);
  EXPECT_NE(plat::test::UiSession::MenuText(ui.Menus()[0]).find("Stop"), std::string::npos);
  button.DestroyWindow();
  parent.DestroyWindow();
  DestroyMenu(menu);
  ui.RunUntilIdle();
}

}  // namespace
}  // namespace kit_menu_button_test
