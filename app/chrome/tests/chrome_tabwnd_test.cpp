// The program's tab window: closing a tab's window hides the tab, the tab
// row never scrolls by itself and lays out no row buttons, and the right
// click's menu of all tabs shows and activates the chosen one.
#include "app/chrome/ctabwnd.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/framework/fw_wnd.h"
#include "platform/kit/kit_workspace.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_window.h"

namespace chrome_tabwnd_test {
namespace {

using plat::MenuTreeItem;
using plat::test::UiSession;

class TabWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(workspace.InitContextMenuManager());
    host = ui.CreateTopLevel(u"Tabs", DefWindowProcW, RECT{0, 0, 400, 200});
    // As the UI manager's tab window makes it: document style, the close
    // button on the active tab, tabs 60 pixels wide.
    ASSERT_TRUE(tabs.Create(kKitTabStyleDocument, RECT{0, 0, 0, 0}, FwWnd::FromHandle(host), 77,
                            KitTabWnd::LOCATION_TOP, TRUE));
    tabs.EnableActiveTabCloseButton(TRUE);
    tabs.SetTabMaxWidth(60);
    ::MoveWindow(tabs.m_hWnd, 0, 0, 300, 150, TRUE);
    for (const char16_t* label : {u"One", u"A&B", u"Three", u"Four"}) {
      HWND page = CreateWindowExW(0, FwDefaultWindowClass(), nullptr, WS_CHILD, 0, 0, 10, 10,
                                  tabs.m_hWnd, nullptr, nullptr, nullptr);
      tabs.AddTab(FwWnd::FromHandle(page), label);
    }
    tabs.SetActiveTab(0);
    ui.RunUntilIdle();
  }
  void TearDown() override {
    if (tabs.m_hWnd) tabs.DestroyWindow();
    DestroyWindow(host);
    ui.RunUntilIdle();
  }
  void RightClickOnRow() {
    RECT row{};
    tabs.GetTabsRect(row);
    ui.Click(tabs.m_hWnd, POINT{row.right - 2, (row.top + row.bottom) / 2}, VK_RBUTTON);
  }
  const std::vector<MenuTreeItem>& LastMenu() {
    menus = ui.Menus();
    static const std::vector<MenuTreeItem> none;
    return menus.empty() ? none : menus.back();
  }

  UiSession ui;
  plat::test::TestApp app;
  KitWorkspace workspace;
  HWND host = nullptr;
  CTabWnd tabs;
  std::vector<std::vector<MenuTreeItem>> menus;
};

TEST_F(TabWindow, MenuIsOnAndTheRowHasNoButtons) {
  EXPECT_EQ(tabs.IsMenuEnabled(), 1);
  EXPECT_TRUE(tabs.GetTabRowButtons().empty());
}

TEST_F(TabWindow, ClosingATabsWindowHidesTheTabAndActivatesAnother) {
  HWND first = tabs.GetTabHwnd(0);
  tabs.HideTabWindow(tabs.GetTabWnd(0));
  ui.RunUntilIdle();
  EXPECT_TRUE(IsWindow(first));  // hidden, not closed
  EXPECT_FALSE(tabs.IsTabVisible(0));
  EXPECT_NE(tabs.GetActiveTab(), 0);
  EXPECT_TRUE(tabs.IsTabVisible(tabs.GetActiveTab()));
  EXPECT_EQ(tabs.GetVisibleTabsNum(), 3);
  EXPECT_TRUE(tabs.IsActiveTabCloseButton());
  tabs.HideTabWindow(nullptr);  // nothing to hide
  EXPECT_EQ(tabs.GetVisibleTabsNum(), 3);
}

TEST_F(TabWindow, WithTwoTabsVisibleTheCloseButtonGoesAndTheCaptureIsReleased) {
  tabs.ShowTab(2, FALSE);
  tabs.ShowTab(3, FALSE);
  ASSERT_EQ(tabs.GetVisibleTabsNum(), 2);
  ::SetCapture(tabs.m_hWnd);
  tabs.HideTabWindow(tabs.GetTabWnd(tabs.GetActiveTab()));
  ui.RunUntilIdle();
  EXPECT_EQ(tabs.GetVisibleTabsNum(), 1);
  EXPECT_FALSE(tabs.IsActiveTabCloseButton());
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_EQ(tabs.GetActiveTab(), 1);
}

TEST_F(TabWindow, RightClickListsEveryTabWithDoubledAmpersandsAndTheActiveChecked) {
  tabs.ShowTab(3, FALSE);  // hidden tabs are listed too
  tabs.SetActiveTab(2);
  ui.AnswerMenuCancel();
  RightClickOnRow();
  const std::vector<MenuTreeItem>& items = LastMenu();
  ASSERT_EQ(items.size(), 4u);
  const UINT ids[] = {50100, 50099, 50098, 50097};
  const char16_t* labels[] = {u"One", u"A&&B", u"Three", u"Four"};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i].item.id, ids[i]);
    EXPECT_EQ(items[i].item.text, labels[i]);
    EXPECT_EQ((items[i].item.state & MFS_CHECKED) != 0, i == 2);
  }
  // A dismissed menu changes nothing.
  EXPECT_EQ(tabs.GetActiveTab(), 2);
  EXPECT_FALSE(tabs.IsTabVisible(3));
}

TEST_F(TabWindow, TheActiveTabWithoutAWindowIsNotChecked) {
  ::DestroyWindow(tabs.GetTabHwnd(0));
  ASSERT_EQ(tabs.GetActiveTab(), 0);
  ui.AnswerMenuCancel();
  tabs.ShowTabsMenu(POINT{20, 20});
  const std::vector<MenuTreeItem>& items = LastMenu();
  ASSERT_EQ(items.size(), 4u);
  for (const MenuTreeItem& item : items) EXPECT_EQ(item.item.state & MFS_CHECKED, 0u);
}

TEST_F(TabWindow, ChoosingAHiddenTabWithOneVisibleBringsTheCloseButtonBack) {
  tabs.HideTabWindow(tabs.GetTabWnd(3));
  tabs.HideTabWindow(tabs.GetTabWnd(2));
  tabs.HideTabWindow(tabs.GetTabWnd(0));  // two were visible: the button goes
  ASSERT_EQ(tabs.GetVisibleTabsNum(), 1);
  ASSERT_FALSE(tabs.IsActiveTabCloseButton());
  ui.AnswerMenu(50098);  // "Three"
  RightClickOnRow();
  EXPECT_TRUE(tabs.IsTabVisible(2));
  EXPECT_EQ(tabs.GetActiveTab(), 2);
  EXPECT_TRUE(tabs.IsActiveTabCloseButton());
  EXPECT_FALSE(tabs.IsUserSelectedTab());
  EXPECT_TRUE(IsWindowVisible(tabs.GetTabHwnd(2)));
}

TEST_F(TabWindow, ChoosingAVisibleTabActivatesIt) {
  ui.AnswerMenu(50099);
  tabs.ShowTabsMenu(POINT{20, 20});
  EXPECT_EQ(tabs.GetActiveTab(), 1);
  EXPECT_EQ(tabs.GetVisibleTabsNum(), 4);
}

TEST_F(TabWindow, WithoutAContextMenuManagerThereIsNoMenu) {
  workspace.CleanUp();
  const size_t before = ui.Menus().size();
  tabs.ShowTabsMenu(POINT{20, 20});
  RightClickOnRow();
  EXPECT_EQ(ui.Menus().size(), before);
}

TEST_F(TabWindow, TheRowKeepsItsScrollPositionWhenATabBeyondTheEdgeIsActivated) {
  ::MoveWindow(tabs.m_hWnd, 0, 0, 90, 150, TRUE);
  tabs.RecalcLayout();
  const int first = tabs.GetFirstVisibleTab();
  EXPECT_TRUE(tabs.EnsureTabVisible(3));
  tabs.SetActiveTab(3);
  EXPECT_EQ(tabs.GetActiveTab(), 3);
  EXPECT_EQ(tabs.GetFirstVisibleTab(), first);
}

}  // namespace
}  // namespace chrome_tabwnd_test
