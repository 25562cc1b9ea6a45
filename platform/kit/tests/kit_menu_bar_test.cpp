// The menu bar: buttons made from a menu template of a test pack (of the
// class the frame sets), laid out in rows, opened by a click, by Alt, F10,
// Down and a mnemonic, with the frame's WM_INITMENUPOPUP before a popup
// fills and its popup hooks; ExportToMenu's flags; the system buttons of a
// maximised MDI child; menu buttons on toolbars (split arrow, directions,
// sub-buttons).
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "kittest_menus_ids.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_host_callbacks.h"
#include "platform/kit/kit_menu_bar.h"
#include "platform/kit/kit_popup_menu.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_workspace.h"
#include "platform/resources/resource_api.h"
#include "platform/settings/settings_store.h"
#include "platform/system/win_module.h"
#include "platform/testing/framework_session.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_window.h"

namespace kit_menu_bar_test {
namespace {

using plat::test::UiSession;

void EnsurePack() {
  static std::once_flag once;
  std::call_once(
      once, [] { plat::RegisterModuleResources(GetModuleHandleW(nullptr), kittest_menus_pack()); });
}

// The program's menu-bar button class.
class ProgramMenuButton : public KitToolbarMenuButton {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
};
const FwRuntimeClass ProgramMenuButton::kClass =
    FwRuntimeClassOf<ProgramMenuButton, KitToolbarMenuButton>("KitTestProgramMenuButton");

class MenuFrame : public KitFrameWnd {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
  void OnAny() {}
  void OnUpdateCopy(FwCmdUI* ui) { ui->Enable(FALSE); }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back(LOWORD(wParam));
    return KitFrameWnd::OnCommand(wParam, lParam);
  }
  BOOL OnShowPopupMenu(KitPopupMenu* popup) override {
    shown.push_back(popup->GetMenuBar()->GetCount());
    return !refuse;
  }
  bool refuse = false;
  void OnClosePopupMenu(KitPopupMenu*) override { ++closed; }
  std::vector<UINT> commands;
  std::vector<int> shown;
  int closed = 0;
};
constexpr FwCmdEntry kFrameCommands[] = {
    FwOnCommand<&MenuFrame::OnAny>(ID_KIT_M_NEW),
    FwOnCommand<&MenuFrame::OnAny>(ID_KIT_M_OPEN),
    FwOnCommand<&MenuFrame::OnAny>(ID_KIT_M_FIRST),
    FwOnCommand<&MenuFrame::OnAny>(ID_KIT_M_SECOND),
    FwOnCommand<&MenuFrame::OnAny>(ID_KIT_M_BOLD),
    FwOnCommand<&MenuFrame::OnAny>(ID_KIT_M_ZOOM),
    FwOnCommand<&MenuFrame::OnAny>(ID_KIT_M_EXIT),
    FwOnCommand<&MenuFrame::OnAny>(ID_KIT_M_ABOUT),
    FwOnUpdate<&MenuFrame::OnUpdateCopy>(ID_KIT_M_COPY),
};
const FwCmdMap MenuFrame::kCommandMap{&KitFrameWnd::kCommandMap, kFrameCommands};

class KitMenuBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterSystemControls();
    EnsurePack();
    KitToolbar::SetSizes(SIZE{23, 23}, SIZE{16, 16});
    frame = new MenuFrame;
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_KIT_MENU_MAIN));
    ASSERT_NE(menu, nullptr);
    frame->m_hMenuDefault = menu;
    ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              RECT{100, 100, 800, 500}, nullptr, menu));
    app.m_pMainWnd = frame;
    ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
    bar = new KitMenuBar;
    bar->m_bAutoDelete = TRUE;
    bar->SetMenuButtonRTC(&ProgramMenuButton::kClass);
    ASSERT_TRUE(bar->Create(frame));
    ASSERT_TRUE(bar->CreateFromMenu(GetMenu(frame->m_hWnd), TRUE));
    bar->m_bExclusiveRow = TRUE;
    bar->EnableDocking(CBRS_ALIGN_TOP);
    ASSERT_TRUE(frame->DockControlBar(bar));
    frame->RecalcLayout();
    ui.RunUntilIdle();
  }
  void TearDown() override {
    app.m_pMainWnd = nullptr;
    if (frame && IsWindow(frame->m_hWnd)) frame->DestroyWindow();
    ui.RunUntilIdle();
    KitToolbarImages::ReleaseShared();
  }
  static plat::test::WindowMatch Loop() {
    plat::test::WindowMatch match;
    match.class_name = plat::kMenuClassName;
    return match;
  }
  POINT Centre(int index) const {
    const RECT r = bar->GetButton(index)->m_rect;
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void ResizeClient(LONG width) {
    RECT window{}, client{};
    frame->GetWindowRect(&window);
    frame->GetClientRect(&client);
    frame->SetWindowPos(nullptr, 0, 0, window.right - window.left + width - client.right,
                        window.bottom - window.top, SWP_NOZORDER | SWP_NOMOVE);
    frame->RecalcLayout();
    ui.RunUntilIdle();
  }

  UiSession ui;
  plat::test::TestApp app;
  MenuFrame* frame = nullptr;
  KitMenuBar* bar = nullptr;
};

TEST_F(KitMenuBarTest, ShowsTheFramesMenuAsButtonsInRows) {
  // The frame's window menu went to the bar.
  EXPECT_EQ(GetMenu(frame->m_hWnd), nullptr);
  EXPECT_EQ(bar->GetDlgCtrlID(), 0xE806);
  EXPECT_EQ(bar->GetStyle() & 0x50000000u, 0x50000000u);  // a visible child
  EXPECT_EQ(bar->GetBarStyle() & 0x2800u, 0x2800u);       // top, bottom border
  ASSERT_EQ(bar->GetCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(bar->GetButton(i)->GetRuntimeClass()->class_name, "KitTestProgramMenuButton");
    EXPECT_EQ(bar->GetButton(i)->m_nID, kKitMenuPopupId);
  }
  EXPECT_EQ(bar->GetButton(0)->m_strText, u"&File");
  // One row: side by side, 23 high.
  LONG x = 0;
  for (int i = 0; i < 4; ++i) {
    const RECT r = bar->GetButton(i)->m_rect;
    EXPECT_EQ(r.left, x);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, 23);
    EXPECT_GT(r.right - r.left, 2 * kKitMenuBarPadding);
    x = r.right;
  }
  RECT window{};
  bar->GetWindowRect(&window);
  EXPECT_EQ(window.bottom - window.top, 23);
  // Too narrow for one row: the buttons wrap, rows 5 px apart.
  const LONG two_wide = bar->GetButton(1)->m_rect.right + 4;
  ResizeClient(two_wide);
  EXPECT_EQ(bar->GetButton(1)->m_rect.top, 0);
  EXPECT_EQ(bar->GetButton(2)->m_rect.left, 0);
  EXPECT_EQ(bar->GetButton(2)->m_rect.top, 28);
  bar->GetWindowRect(&window);
  EXPECT_EQ(window.bottom - window.top, bar->GetButton(3)->m_rect.bottom);
  EXPECT_GE(bar->GetButton(3)->m_rect.top, 28);
  // The large menu bar's row height.
  ResizeClient(600);
  bar->SetLargeRowHeight(30);
  frame->RecalcLayout();
  ui.RunUntilIdle();
  EXPECT_EQ(bar->GetButton(3)->m_rect.bottom, 30);
  // Right to left: the first button at the right end.
  bar->SetLargeRowHeight(0);
  bar->SetRightToLeft(TRUE);
  bar->AdjustLayout();
  RECT client{};
  bar->GetClientRect(&client);
  EXPECT_EQ(bar->GetButton(0)->m_rect.right, client.right);
  bar->SetRightToLeft(FALSE);
  bar->AdjustLayout();
}

TEST_F(KitMenuBarTest, PlainLookPixelsWithTheKeyboardsHotButton) {
  ui.OnModal(Loop(), [this](UiSession& s, HWND) {
    s.Key(VK_RIGHT);  // Edit hot
    ui.RunUntilIdle();
    ui.ExpectImageNear(ui.Capture(bar->m_hWnd),
                       std::string(PAGORY_TEST_DATA) + "/menu_bar_plain.png", 0);
    s.Key(VK_ESCAPE);
  });
  ui.Key(VK_MENU);
  ui.RunUntilIdle();
}

TEST_F(KitMenuBarTest, AClickOpensAMenuFilledAfterTheFramesUpdate) {
  ui.ClearTrace();
  std::vector<UINT> edit_states;
  RECT popup_rect{};
  ui.OnModal(Loop(), [&](UiSession&, HWND) {
    auto menus = plat::ActiveMenuPresenter()->OpenMenus();
    ASSERT_EQ(menus.size(), 2u);  // the bar and the Edit popup
    EXPECT_TRUE(menus[0].menu_bar);
    EXPECT_EQ(menus[0].highlight, 1);
    for (const auto& item : menus[1].items) edit_states.push_back(item.state);
    popup_rect = KitPopupMenu::GetActiveMenu()->GetMenuRect();
    plat::ActiveMenuPresenter()->CancelOne();
    plat::ActiveMenuPresenter()->CancelOne();
  });
  ui.Click(bar->m_hWnd, Centre(1));
  // Copy was greyed by the frame's update handler before the popup filled;
  // Paste is greyed in the template; Bold checked.
  ASSERT_EQ(edit_states.size(), 3u);
  EXPECT_EQ(edit_states[0] & MFS_GRAYED, MFS_GRAYED);
  EXPECT_EQ(edit_states[1] & MFS_GRAYED, MFS_GRAYED);
  EXPECT_EQ(edit_states[2] & MFS_CHECKED, MFS_CHECKED);
  // Below the button (direction 1, one pixel up into it).
  RECT button = bar->GetButton(1)->m_rect;
  MapWindowPoints(bar->m_hWnd, nullptr, reinterpret_cast<POINT*>(&button), 2);
  EXPECT_EQ(popup_rect.left, button.left);
  EXPECT_EQ(popup_rect.top, button.bottom - 1);
  EXPECT_EQ(frame->shown, (std::vector<int>{3}));
  EXPECT_EQ(frame->closed, 1);
  // A frame that refuses the popup closes it before any menu loop runs.
  frame->refuse = true;
  ui.Click(bar->m_hWnd, Centre(3));
  EXPECT_EQ(frame->shown.size(), 2u);
  EXPECT_EQ(frame->closed, 2);
  EXPECT_EQ(KitPopupMenu::GetActiveMenu(), nullptr);
  EXPECT_EQ(bar->GetButton(3)->m_nStyle & KitButtonStyle::kPressed, 0u);
  frame->refuse = false;
  const auto names = ui.TraceNames(frame->m_hWnd);
  EXPECT_NE(std::find(names.begin(), names.end(), "WM_INITMENUPOPUP"), names.end());

  // A choice reaches the frame as WM_COMMAND, also from a nested popup.
  ui.AnswerMenu(ID_KIT_M_SECOND);
  ui.Click(bar->m_hWnd, Centre(0));
  ui.RunUntilIdle();
  EXPECT_EQ(frame->commands, (std::vector<UINT>{ID_KIT_M_SECOND}));
  EXPECT_EQ(bar->GetHotButton(), -1);
  ASSERT_FALSE(ui.Menus().empty());
  EXPECT_NE(UiSession::MenuText(ui.Menus().back()).find("second.pdf"), std::string::npos);
}

TEST_F(KitMenuBarTest, KeyboardAltF10ArrowsMnemonicsAndEscape) {
  struct Case {
    const char* name;
    std::function<void(UiSession&)> start;
    std::function<void(UiSession&)> inside;
    std::vector<UINT> commands;
  };
  const Case cases[] = {
      {"Alt, Right, Right, Down, Enter",
       [](UiSession& s) { s.Key(VK_MENU); },
       [this](UiSession& s) {
         EXPECT_EQ(bar->GetHotButton(), 0);
         EXPECT_EQ(plat::ActiveMenuPresenter()->OpenMenus().size(), 1u);
         s.Key(VK_RIGHT);
         s.Key(VK_RIGHT);
         EXPECT_EQ(bar->GetHotButton(), 2);
         s.Key(VK_DOWN);
         s.Key(VK_RETURN);
       },
       {ID_KIT_M_ZOOM}},
      {"F10, Enter opens, Left moves the open menu",
       [](UiSession& s) { s.Key(VK_F10); },
       [this](UiSession& s) {
         s.Key(VK_RETURN);  // File, New highlighted
         s.Key(VK_LEFT);    // wraps to Help, its first entry
         EXPECT_EQ(bar->GetHotButton(), 3);
         s.Key(VK_RETURN);
       },
       {ID_KIT_M_ABOUT}},
      {"Alt+E opens Edit; B chooses Bold",
       [](UiSession& s) { s.Key('E', UiSession::kAlt); },
       [](UiSession& s) { s.Key('B'); },
       {ID_KIT_M_BOLD}},
      {"Right into a sub-menu",
       [](UiSession& s) { s.Key('F', UiSession::kAlt); },
       [](UiSession& s) {
         s.Key('R');  // Recent opens
         EXPECT_EQ(plat::ActiveMenuPresenter()->OpenMenus().size(), 3u);
         s.Key(VK_DOWN);
         s.Key(VK_RETURN);
       },
       {ID_KIT_M_SECOND}},
      {"Esc twice leaves",
       [](UiSession& s) { s.Key(VK_MENU); },
       [this](UiSession& s) {
         s.Key(VK_DOWN);
         EXPECT_EQ(plat::ActiveMenuPresenter()->OpenMenus().size(), 2u);
         s.Key(VK_ESCAPE);
         EXPECT_EQ(plat::ActiveMenuPresenter()->OpenMenus().size(), 1u);
         EXPECT_EQ(bar->GetHotButton(), 0);
         s.Key(VK_ESCAPE);
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame->commands.clear();
    ui.OnModal(Loop(), [&](UiSession& s, HWND) { c.inside(s); });
    c.start(ui);
    ui.RunUntilIdle();
    EXPECT_EQ(frame->commands, c.commands);
    EXPECT_EQ(bar->GetHotButton(), -1);
    EXPECT_EQ(KitPopupMenu::GetActiveMenu(), nullptr);
  }
}

TEST_F(KitMenuBarTest, AFrameForgetsADestroyedBar) {
  EXPECT_EQ(frame->m_pMenuBar, bar);
  bar->DestroyWindow();
  EXPECT_EQ(frame->m_pMenuBar, nullptr);
  // Alt now reaches the frame's own handling, which without a bar opens
  // nothing (the answer only keeps a wrongly opened menu from blocking).
  ui.AnswerMenuCancel();
  ui.Key(VK_MENU);
  EXPECT_TRUE(IsWindow(frame->m_hWnd));
}

TEST_F(KitMenuBarTest, ABarCommandWithoutAMenuIsChosenByKeyOrClick) {
  HMENU quick = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_KIT_MENU_QUICK));
  ASSERT_NE(quick, nullptr);
  ASSERT_TRUE(bar->CreateFromMenu(quick));
  ASSERT_EQ(bar->GetCount(), 2);
  EXPECT_EQ(bar->GetButton(1)->m_nID, static_cast<UINT>(ID_KIT_M_QUICK));
  ui.Key('Q', UiSession::kAlt);
  ui.RunUntilIdle();
  EXPECT_EQ(frame->commands, (std::vector<UINT>{ID_KIT_M_QUICK}));
  ui.OnModal(Loop(), [](UiSession& s, HWND) {
    s.Key(VK_RIGHT);
    s.Key(VK_RETURN);
  });
  ui.Key(VK_F10);
  ui.RunUntilIdle();
  ui.Click(bar->m_hWnd, Centre(1));
  EXPECT_EQ(frame->commands, (std::vector<UINT>{ID_KIT_M_QUICK, ID_KIT_M_QUICK, ID_KIT_M_QUICK}));
  bar->CreateFromMenu(frame->m_hMenuDefault);
  DestroyMenu(quick);
}

TEST_F(KitMenuBarTest, AFrameDestroyedWhileItsMenuIsOpenEndsTheLoop) {
  ui.OnModal(Loop(), [this](UiSession&, HWND) {
    EXPECT_NE(KitPopupMenu::GetActiveMenu(), nullptr);
    frame->DestroyWindow();
  });
  ui.Click(bar->m_hWnd, Centre(0));
  ui.RunUntilIdle();
  EXPECT_EQ(KitPopupMenu::GetActiveMenu(), nullptr);
  EXPECT_EQ(plat::ActiveMenuPresenter(), nullptr);
  frame = nullptr;
}

TEST_F(KitMenuBarTest, ExportToMenuTurnsButtonsIntoMenuFlags) {
  KitMenuBar other;
  ASSERT_TRUE(other.Create(frame, kKitMenuBarStyle, 0xE807));
  KitToolbarMenuButton popup(kKitMenuPopupId, nullptr, -1, u"&Tools");
  KitToolbarMenuButton inner(701, nullptr, -1, u"Inner");
  ASSERT_TRUE(popup.InsertSubItem(inner));
  other.InsertButton(popup);
  KitToolbarButton separator;
  separator.m_nStyle = KitButtonStyle::kSeparator;
  other.InsertButton(separator);
  KitToolbarButton broken(702, -1, u"Broken");
  broken.m_nStyle |= KitButtonStyle::kMenuBreak;
  broken.m_dwdItemData = 0x1234;
  other.InsertButton(broken);
  KitToolbarButton disabled(703, -1, u"Disabled");
  disabled.m_nStyle |= KitButtonStyle::kDisabled;
  other.InsertButton(disabled);
  HMENU exported = other.ExportToMenu();
  ASSERT_NE(exported, nullptr);
  ASSERT_EQ(GetMenuItemCount(exported), 4);
  struct Expect {
    UINT type, state, id;
    bool popup;
    ULONG_PTR data;
  };
  const Expect expected[] = {{MFT_STRING, 0, 0, true, 0},
                             {MFT_SEPARATOR, 0, 0, false, 0},
                             {MFT_MENUBREAK, 0, 702, false, 0x1234},
                             {MFT_STRING, MF_DISABLED | MFS_DEFAULT, 703, false, 0}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
    ASSERT_TRUE(GetMenuItemInfoW(exported, static_cast<UINT>(i), TRUE, &info));
    EXPECT_EQ(info.fType, expected[i].type);
    EXPECT_EQ(info.fState, expected[i].state);
    if (!expected[i].popup && expected[i].type != MFT_SEPARATOR) {
      EXPECT_EQ(info.wID, expected[i].id);
    }
    EXPECT_EQ(info.hSubMenu != nullptr, expected[i].popup);
    EXPECT_EQ(info.dwItemData, expected[i].data);
  }
  EXPECT_EQ(GetMenuItemID(GetSubMenu(exported, 0), 0), 701u);
  DestroyMenu(exported);
  other.DestroyWindow();
}

TEST_F(KitMenuBarTest, ItemsAddedToTheFramesMenuLaterAppear) {
  HMENU view = GetSubMenu(frame->m_hMenuDefault, 2);
  ASSERT_NE(view, nullptr);
  AppendMenuW(view, MF_STRING, ID_KIT_M_ABOUT, u"&Late");
  std::string shown;
  ui.OnModal(Loop(), [&](UiSession& s, HWND) {
    const auto menus = plat::ActiveMenuPresenter()->OpenMenus();
    ASSERT_EQ(menus.size(), 2u);
    ASSERT_EQ(menus[1].items.size(), 2u);
    shown = std::string(menus[1].items[1].text.begin(), menus[1].items[1].text.end());
    s.Key(VK_UP);
    s.Key(VK_RETURN);
  });
  ui.Click(bar->m_hWnd, Centre(2));
  ui.RunUntilIdle();
  EXPECT_EQ(shown, "&Late");
  EXPECT_EQ(frame->commands, (std::vector<UINT>{ID_KIT_M_ABOUT}));
}

TEST_F(KitMenuBarTest, FramesSetMenuIsTakenOverAtIdle) {
  HMENU replacement = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, ID_KIT_M_NEW, u"&New");
  AppendMenuW(replacement, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&Document");
  SetMenu(frame->m_hWnd, replacement);
  PostMessageW(frame->m_hWnd, WM_NULL, 0, 0);  // a new idle round
  ui.RunUntilIdle();
  EXPECT_EQ(GetMenu(frame->m_hWnd), nullptr);
  EXPECT_EQ(bar->GetHMenu(), replacement);
  ASSERT_EQ(bar->GetCount(), 1);
  EXPECT_EQ(bar->GetButton(0)->m_strText, u"&Document");
  EXPECT_EQ(bar->GetDefaultMenu(), frame->m_hMenuDefault);
  bar->CreateFromMenu(frame->m_hMenuDefault);
  DestroyMenu(replacement);
}

// A hidden bar gets no idle update of its items, yet a window menu set
// meanwhile (the default menu the last MDI child's close puts back) must
// not show on the frame in the bar's place; the bar keeps its buttons.
TEST_F(KitMenuBarTest, AHiddenBarStillKeepsTheWindowMenuOffTheFrame) {
  const int buttons = bar->GetCount();
  frame->ShowControlBar(bar, FALSE, FALSE);
  ui.RunUntilIdle();
  ASSERT_FALSE(IsWindowVisible(bar->m_hWnd));
  SetMenu(frame->m_hWnd, frame->m_hMenuDefault);
  PostMessageW(frame->m_hWnd, WM_NULL, 0, 0);  // a new idle round
  ui.RunUntilIdle();
  EXPECT_EQ(GetMenu(frame->m_hWnd), nullptr);
  EXPECT_EQ(bar->GetHMenu(), frame->m_hMenuDefault);
  EXPECT_EQ(bar->GetCount(), buttons);
  EXPECT_FALSE(IsWindowVisible(bar->m_hWnd));
}

// A toolbar with a split menu button and a plain drop-down button.
class ToolbarMenuButtonTest : public KitMenuBarTest {};

TEST_F(ToolbarMenuButtonTest, SplitArrowFaceAndDirections) {
  auto* toolbar = new KitToolbar;
  toolbar->m_bAutoDelete = TRUE;
  ASSERT_TRUE(toolbar->CreateEx(frame, 0x800, 0x50402800, RECT{0, 0, 0, 0}, 0xE820));
  const UINT ids[] = {ID_KIT_M_NEW, ID_KIT_M_OPEN};
  ASSERT_TRUE(toolbar->SetButtons(ids, 2));
  KitToolbarMenuButton split(ID_KIT_M_NEW, nullptr, 0);
  split.m_bDrawDownArrow = TRUE;
  KitToolbarMenuButton first(ID_KIT_M_FIRST, nullptr, -1, u"&First");
  KitToolbarMenuButton recent(kKitMenuPopupId, nullptr, -1, u"&Recent");
  KitToolbarMenuButton second(ID_KIT_M_SECOND, nullptr, -1, u"&Second");
  ASSERT_TRUE(recent.InsertSubItem(second));
  ASSERT_TRUE(split.InsertSubItem(first));
  ASSERT_TRUE(split.InsertSubItem(recent, 1));
  EXPECT_FALSE(split.InsertSubItem(first, 5));
  EXPECT_TRUE(split.InsertSubItem(first, 2));
  EXPECT_TRUE(split.RemoveSubItemAt(2));
  EXPECT_FALSE(split.RemoveSubItemAt(2));
  ASSERT_EQ(toolbar->ReplaceButton(ID_KIT_M_NEW, split), 1);
  frame->DockControlBar(toolbar);
  frame->RecalcLayout();
  ui.RunUntilIdle();
  auto* button = FwDynamicDowncast<KitToolbarMenuButton>(toolbar->GetButton(0));
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(button->GetSubItemCount(), 2);
  const RECT r = button->m_rect;
  EXPECT_EQ(r.right - r.left, 23 + kKitMenuArrowWidth);

  // The face sends the command.
  frame->commands.clear();
  ui.Click(toolbar->m_hWnd, POINT{r.left + 5, r.top + 10});
  EXPECT_EQ(frame->commands, (std::vector<UINT>{ID_KIT_M_NEW}));

  // The arrow drops the menu below the button; its sub-menu opens to the
  // right, or to the left from a right-to-left popup.
  frame->commands.clear();
  int direction = 0, rtl_direction = 0, root_direction = 0;
  ui.OnModal(Loop(), [&](UiSession& s, HWND) {
    KitPopupMenu* root = KitPopupMenu::GetActiveMenu();
    root_direction = root->GetDirection();
    s.Key(VK_DOWN);
    s.Key(VK_DOWN);
    s.Key(VK_RIGHT);
    auto* entry = root->GetMenuBar()->GetMenuItem(1);
    ASSERT_NE(entry->m_pPopupMenu, nullptr);
    direction = entry->m_pPopupMenu->GetDirection();
    s.Key(VK_LEFT);
    SetWindowLongW(root->m_hWnd, GWL_EXSTYLE,
                   GetWindowLongW(root->m_hWnd, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
    s.Key(VK_RIGHT);
    ASSERT_NE(entry->m_pPopupMenu, nullptr);
    rtl_direction = entry->m_pPopupMenu->GetDirection();
    s.Key(VK_RETURN);
  });
  ui.Click(toolbar->m_hWnd, POINT{r.right - 4, r.top + 10});
  ui.RunUntilIdle();
  EXPECT_EQ(root_direction, kKitMenuDirectionDown);
  EXPECT_EQ(direction, kKitMenuDirectionRight);
  EXPECT_EQ(rtl_direction, kKitMenuDirectionLeft);
  EXPECT_EQ(frame->commands, (std::vector<UINT>{ID_KIT_M_SECOND}));
  EXPECT_EQ(button->m_pPopupMenu, nullptr);
  EXPECT_FALSE(button->m_bDropped);

  // A button without any menu opens nothing.
  KitToolbarMenuButton empty(ID_KIT_M_OPEN, nullptr, 1);
  EXPECT_FALSE(empty.OpenPopupMenu(toolbar));
  EXPECT_FALSE(empty.OnClick(toolbar, FALSE));

  // The temporary holder collects sub-buttons and makes a menu of them.
  KitToolbarMenuButton holder(kKitMenuPopupId, nullptr, -1, u"TEMPMENU");
  EXPECT_EQ(holder.CreateMenu(), nullptr);
  holder.CopySubItemsFrom(*button);
  HMENU made = holder.CreateMenu();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(GetMenuItemCount(made), 2);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(made, 1), 0), static_cast<UINT>(ID_KIT_M_SECOND));
  DestroyMenu(made);
}

}  // namespace
}  // namespace kit_menu_bar_test

namespace kit_menu_bar_test {
namespace {

// Records the system commands an MDI child gets (and carries them out).
class RecordingChild : public KitMDIChildWnd {
 public:
  void OnSysCommand(UINT id, LPARAM lParam) override {
    sys_commands.push_back(id & 0xFFF0);
    KitMDIChildWnd::OnSysCommand(id, lParam);
  }
  static std::vector<UINT> sys_commands;
};
std::vector<UINT> RecordingChild::sys_commands;

TEST(KitMenuBarMdi, AMaximisedChildsSystemButtonsSitOnTheBar) {
  UiSession ui;
  plat::test::TestApp app;
  plat::RegisterSystemControls();
  EnsurePack();
  RecordingChild::sys_commands.clear();
  auto* frame = new KitMDIFrameWnd;
  HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_KIT_MENU_MAIN));
  frame->m_hMenuDefault = menu;
  ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"MDI", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            RECT{0, 0, 800, 600}, nullptr, menu));
  app.m_pMainWnd = frame;
  ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
  auto* bar = new KitMenuBar;
  bar->m_bAutoDelete = TRUE;
  ASSERT_TRUE(bar->Create(frame));
  ASSERT_TRUE(bar->CreateFromMenu(menu, TRUE));
  bar->EnableDocking(CBRS_ALIGN_TOP);
  ASSERT_TRUE(frame->DockControlBar(bar));
  frame->RecalcLayout();
  auto* child = new RecordingChild;
  ASSERT_TRUE(child->CreateChild(nullptr, u"Doc", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_MAXIMIZE,
                                 RECT{0, 0, 300, 200}, frame, nullptr));
  child->ActivateFrame(SW_SHOWMAXIMIZED);
  PostMessageW(frame->m_hWnd, WM_NULL, 0, 0);
  ui.RunUntilIdle();
  ASSERT_EQ(bar->GetMaximizedChild(), child->m_hWnd);
  RECT client{};
  bar->GetClientRect(&client);
  const RECT close = bar->GetSystemButtonRect(SC_CLOSE);
  const RECT restore = bar->GetSystemButtonRect(SC_RESTORE);
  const RECT minimize = bar->GetSystemButtonRect(SC_MINIMIZE);
  EXPECT_EQ(close.right, client.right - 2);
  EXPECT_EQ(close.right - close.left, kKitMenuBarSystemButton);
  EXPECT_LT(restore.right, close.left);
  EXPECT_LT(minimize.right, restore.left);
  ui.Click(bar->m_hWnd,
           POINT{(restore.left + restore.right) / 2, (restore.top + restore.bottom) / 2});
  EXPECT_EQ(RecordingChild::sys_commands, (std::vector<UINT>{SC_RESTORE}));
  PostMessageW(frame->m_hWnd, WM_NULL, 0, 0);
  ui.RunUntilIdle();
  EXPECT_EQ(bar->GetMaximizedChild(), nullptr);
  EXPECT_EQ(bar->GetSystemButtonRect(SC_CLOSE).right, 0);
  app.m_pMainWnd = nullptr;
  frame->DestroyWindow();
  ui.RunUntilIdle();
}

}  // namespace
}  // namespace kit_menu_bar_test

namespace kit_menu_bar_test {
namespace {

// A program's bar whose state lives elsewhere in its tabbed mode.
class TabbedModeMenuBar : public KitMenuBar {
 public:
  BOOL LoadState(const char16_t*, int, UINT) override { return TRUE; }
  BOOL SaveState(const char16_t*, int, UINT) override { return TRUE; }
};

TEST_F(KitMenuBarTest, StateGoesThroughTheBarsVirtuals) {
  app.SetRegistryKey(u"Tanvik");
  KitWorkspace workspace;
  workspace.SetRegistryBase(u"Windows");
  ASSERT_TRUE(workspace.SaveState(frame));
  std::string hive = ui.Settings().Dump(plat::SettingsRoot::kCurrentUser);
  const size_t key = hive.find("ControlBar-59398]");
  ASSERT_NE(key, std::string::npos) << hive;
  EXPECT_NE(hive.find("\"RectRecentDocked\"", key), std::string::npos);
  EXPECT_NE(hive.find("\"IsVisible\"", key), std::string::npos);

  // An override that writes nothing leaves no key behind the program's back.
  auto* tabbed = new TabbedModeMenuBar;
  tabbed->m_bAutoDelete = TRUE;
  ASSERT_TRUE(tabbed->Create(frame, kKitMenuBarStyle, 0xE807));
  ASSERT_TRUE(workspace.SaveState(frame));
  hive = ui.Settings().Dump(plat::SettingsRoot::kCurrentUser);
  EXPECT_EQ(hive.find("ControlBar-59399]"), std::string::npos) << hive;
  EXPECT_TRUE(workspace.LoadState(frame));
}

// Shortcuts the program's callbacks know show after the entries' text.
class ShortcutCallbacks : public KitHostCallbacks {
 public:
  void GetShortcut(ACCEL& out, UINT command) override {
    out = command == ID_KIT_M_OPEN ? ACCEL{FVIRTKEY | FCONTROL, 'O', 0} : ACCEL{0, 0, 0};
  }
};

TEST_F(KitMenuBarTest, EntriesShowShortcutsFromTheCallbacksAndRightToLeftBarsAlignRight) {
  KitWorkspace workspace;
  ASSERT_TRUE(workspace.InitKeyboardManager());
  ShortcutCallbacks callbacks;
  auto open_width = [&]() {
    LONG width = 0;
    ui.OnModal(Loop(), [&](UiSession&, HWND) {
      KitPopupMenu* popup = KitPopupMenu::GetActiveMenu();
      KitToolbarButton* open = popup->GetMenuBar()->GetButton(1);
      width = open->OnCalculateSize(nullptr, SIZE{0, 23}, FALSE).cx;
      plat::ActiveMenuPresenter()->CancelOne();
      plat::ActiveMenuPresenter()->CancelOne();
    });
    ui.Click(bar->m_hWnd, Centre(0));
    return width;
  };
  const LONG plain = open_width();
  KitHostCallbacks::Set(&callbacks);
  const LONG with_shortcut = open_width();
  workspace.GetKeyboardManager()->ShowShortcutsInMenus(false);
  const LONG switched_off = open_width();
  KitHostCallbacks::Set(nullptr);
  EXPECT_GT(with_shortcut, plain + kKitMenuShortcutGap);
  EXPECT_EQ(switched_off, plain);

  // A right-to-left bar drops its menus with their right edge at the
  // button's right edge.
  bar->SetRightToLeft(TRUE);
  bar->AdjustLayout();
  RECT placed{};
  ui.OnModal(Loop(), [&](UiSession&, HWND) {
    placed = KitPopupMenu::GetActiveMenu()->GetMenuRect();
    plat::ActiveMenuPresenter()->CancelOne();
    plat::ActiveMenuPresenter()->CancelOne();
  });
  ui.Click(bar->m_hWnd, Centre(1));
  RECT button = bar->GetButton(1)->m_rect;
  MapWindowPoints(bar->m_hWnd, nullptr, reinterpret_cast<POINT*>(&button), 2);
  EXPECT_EQ(placed.right, button.right - 1);
  // Its popups are right to left: mirrored entries, sub-menus to the left.
  int direction = 0;
  ui.OnModal(Loop(), [&](UiSession& s, HWND) {
    KitPopupMenu* popup = KitPopupMenu::GetActiveMenu();
    EXPECT_NE(GetWindowLongW(popup->m_hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL, 0);
    s.Key(VK_DOWN);
    ui.RunUntilIdle();
    ui.ExpectImageNear(ui.Capture(popup->m_hWnd),
                       std::string(PAGORY_TEST_DATA) + "/popup_menu_rtl.png", 0);
    s.Key('R');  // Recent
    auto* recent = popup->GetMenuBar()->GetMenuItem(3);
    ASSERT_NE(recent->m_pPopupMenu, nullptr);
    direction = recent->m_pPopupMenu->GetDirection();
    s.Key(VK_ESCAPE);
    s.Key(VK_ESCAPE);
    s.Key(VK_ESCAPE);
  });
  bar->SetHotButton(-1);
  ui.Click(bar->m_hWnd, Centre(0));
  EXPECT_EQ(direction, kKitMenuDirectionLeft);
  bar->SetRightToLeft(FALSE);
}

}  // namespace
}  // namespace kit_menu_bar_test
