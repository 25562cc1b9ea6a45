// The tabbed toolbar over the fake toolbar model: its default and saved tab
// orders, the keyboard walk of its four situations, contextual tabs,
// collapsing and the side buttons, and the tool popup a collapsed bar
// opens for a tab.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/chrome/bars/cautohidetoolmenu.h"
#include "app/chrome/chrome_host.h"
#include "app/chrome/creader_styles.h"
#include "app/chrome/creader_tabbedtoolbar.h"
#include "app/chrome/tests/chrome_fake_toolbarmodel.h"
#include "app/chrome/tests/chrome_frame_fixture.h"
#include "app/chrome/tests/chrome_test_host.h"
#include "app/chrome/tests/chrome_test_util.h"
#include "app/chrome/toolbars/ctoolbartabwnd.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/reader_language.h"
#include "app/core/images/reader_images.h"
#include "app/core/images/tests/memory_image_package.h"
#include "base/kl_memory.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_pngmodule.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_ids.h"
#include "platform/framework/fw_messages.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_toolbar_edit_box_button.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/settings/settings_store.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/headless_backend.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace chrome_tabbed_test {
namespace {

// Package pictures: a square PNG of 20 x 20 pixels for each id.
class Package : public images_test::MemoryImagePackage {
 public:
  Package() {
    for (KL_UINT32 id : {1114u, 1116u, 1118u, 1119u, 1123u}) AddPng(id, 20, 20, 0xFF000000u + id);
  }
};

const char* const kBuiltIn[] = {"Basic", "View",  "Convert",  "Comments", "Drawing",
                                "Edit",  "Forms", "Organize", "Protect"};

class Model : public chrome_fake::FakeToolbarModel {
 public:
  bool IsToolbarContextual(CReader_Toolbar* toolbar) override {
    return contextual.count(Of(toolbar)->name) != 0;
  }
  void OnToolbarButtonClick(UINT command) override { clicks.push_back(command); }
  std::set<std::string> contextual;
  std::vector<UINT> clicks;
};

class Host : public chrome_test::TestHost {
 public:
  Host() { tabbed = 1; }
  int IsFullScreen() override { return full_screen; }
  int ShowMenuBarItem(const char* item, POINT screen) override {
    menu_items.push_back(item);
    menu_points.push_back(screen);
    return 1;
  }
  int ShowStartMenu(POINT screen, HWND) override {
    start_points.push_back(screen);
    if (on_start_menu) on_start_menu();
    return 1;
  }
  std::function<void()> on_start_menu;
  int full_screen = 0;
  std::vector<std::string> menu_items;
  std::vector<POINT> menu_points, start_points;
};

class TabbedTest : public chrome_test::FrameTest {
 protected:
  TabbedTest() : FrameTest(u"Pagory") {}
  void SetUp() override {
    app.SetRegistryKey(u"Tanvik");
    ASSERT_NO_FATAL_FAILURE(MakeFrame(1250));
    host.frame = frame;
    Reader_SetChromeHost(&host);
    Reader_SetPictureResourcePackage(&package);
  }
  void TearDown() override {
    Reader_SetPictureResourcePackage(nullptr);
    Reader_SetChromeHost(nullptr);
    frame->DestroyWindow();
    model.toolbars.clear();
    ForgetFrame();
  }
  // The nine built-in toolbars in reverse order (less skip), "Probe" and
  // two contextual ones, added as the main frame adds them.
  void Fill(const std::string& skip = "") {
    tabbed = new CReader_TabbedToolbar;
    tabbed->m_bAutoDelete = TRUE;
    ASSERT_TRUE(tabbed->CreateForFrame(frame));
    tabbed->SetSettingsStore(&store);
    std::vector<std::string> names;
    for (int i = 8; i >= 0; --i)
      if (kBuiltIn[i] != skip) names.push_back(kBuiltIn[i]);
    names.push_back("Probe");
    for (const std::string& name : names) Add(name, FALSE);
    model.contextual = {"CtxA", "CtxB"};
    for (const char* name : {"CtxA", "CtxB"}) Add(name, TRUE);
    frame->DockControlBar(tabbed);
    frame->RecalcLayout();
    ui.Settle();
  }
  void Add(const std::string& name, BOOL contextual) {
    chrome_fake::Toolbar* toolbar = model.AddToolbar(name, frame, {57601, 57603, 0, 57607});
    KitToolbar* bar = toolbar->host->GetWindow();
    bar->SetWindowTextW(CKL_WideString::FromLocal(name.c_str()));
    tabbed->AddToolbarTab(bar, TRUE, contextual, TRUE);
    if (contextual) tabbed->ShowToolbarTab(bar->m_hWnd, FALSE);
  }
  CToolbarTabWnd* Tabs() { return tabbed->GetToolbarTabWnd(); }
  // Turns the bar collapsed and clicks its first tab: the tool popup that
  // opens, null when none does.
  CAutoHideToolMenu* CollapseAndClickFirstTab() {
    tabbed->ToggleCollapsed();
    ui.Settle();
    RECT r{};
    if (!Tabs()->GetTabRect(0, r)) {
      ADD_FAILURE() << "the bar has no first tab";
      return nullptr;
    }
    ui.Click(Tabs()->m_hWnd, POINT{r.left + 5, r.top + 5});
    ui.Settle();
    return dynamic_cast<CAutoHideToolMenu*>(KitPopupMenu::GetActiveMenu());
  }
  std::vector<std::string> Order() {
    std::vector<std::string> out;
    for (int i = 0; i < Tabs()->GetTabsNum(); ++i) {
      char16_t text[64] = {};
      GetWindowTextW(Tabs()->GetTabHwnd(i), text, 64);
      out.push_back(static_cast<const char*>(CKL_WideString(text).UTF8Encode()));
    }
    return out;
  }
  int TabOf(const std::string& name) {
    const std::vector<std::string> order = Order();
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i] == name) return static_cast<int>(i);
    return -1;
  }
  void LoadHive(const std::string& text) {
    ASSERT_TRUE(plat::SettingsStore::Current().Load(plat::SettingsRoot::kCurrentUser, text));
  }
  void Key(UINT vk) { SendMessageW(tabbed->m_hWnd, WM_KEYDOWN, vk, 0); }

  Package package;
  Host host;
  Model model;
  CReader_SettingsStore store;
  CReader_TabbedToolbar* tabbed = nullptr;
};

TEST_F(TabbedTest, WithoutASavedOrderTheBuiltInNamesComeFirst) {
  const struct {
    const char* skip;
    std::vector<std::string> order;
  } kCases[] = {
      {"",
       {"Basic", "View", "Convert", "Comments", "Drawing", "Edit", "Forms", "Organize", "Protect",
        "Probe", "CtxA", "CtxB"}},
      // Each name moves to its own index when it comes, so without
      // "Convert" the others end up before "Protect".
      {"Convert",
       {"Basic", "View", "Comments", "Drawing", "Edit", "Forms", "Organize", "Probe", "Protect",
        "CtxA", "CtxB"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.skip);
    Fill(c.skip);
    // Tab names are the toolbar objects'.
    EXPECT_EQ(Tabs()->GetTabToolbarName(Tabs()->GetTabsNum() - 1), u"CtxB");
    tabbed->ApplyDefaultTabOrder();  // what the frame does while nothing is saved
    EXPECT_EQ(Order(), c.order);
    tabbed->DestroyWindow();
    model.toolbars.clear();
  }
}

TEST_F(TabbedTest, TheSavedOrderMovesTabsAndARefusedActiveTabKeepsTheKitsChoice) {
  LoadHive(
      "[Software\\Tanvik\\Pagory\\Windows\\Toolbars\\TabbedToolbar]\n"
      "\"Probe\"=dword:00000000\n"
      "\"Edit\"=dword:00000001\n"
      "\"Gone\"=dword:00000002\n"
      "\"Basic\"=dword:00000063\n"
      "\"ActiveTab\"=dword:00000001\n");
  Fill();
  tabbed->LoadTabOrder();
  std::vector<std::string> order = Order();
  ASSERT_EQ(order.size(), 12u);
  EXPECT_EQ(order[0], "Probe");
  EXPECT_EQ(order[1], "Edit");
  EXPECT_EQ(order.back(), "Basic");  // a position beyond the tabs is the end
  EXPECT_EQ(Tabs()->GetActiveTab(), 1);

  // Saved from a collapsed bar: -1, which an expanded bar refuses.
  store.WriteInt(kTabbedToolbarSection, kTabbedToolbarActiveTab, static_cast<uint32_t>(-1));
  tabbed->LoadTabOrder();
  EXPECT_EQ(Tabs()->GetActiveTab(), 1);

  // The order written back names each tab by its window text; a window
  // without a text is not written.
  ::SetWindowTextW(Tabs()->GetTabHwnd(2), u"");
  store.DeleteSection(kTabbedToolbarSection);
  tabbed->SaveTabOrder();
  EXPECT_EQ(store.CountValues(kTabbedToolbarSection), 12);  // 11 tabs and "ActiveTab"
  EXPECT_EQ(store.ReadInt(kTabbedToolbarSection, u"Edit", 99), 1u);
  EXPECT_EQ(store.ReadInt(kTabbedToolbarSection, kTabbedToolbarActiveTab, 99), 1u);
}

TEST_F(TabbedTest, TheKeyboardWalkOverItsFourSituations) {
  Fill();
  tabbed->ApplyDefaultTabOrder();
  const int n = Tabs()->GetTabsNum();
  ASSERT_EQ(n, 12);
  CTabStartMenu& start = Tabs()->GetStartMenu();
  struct Step {
    const char* name;
    std::function<void()> before;
    UINT key;
    int active, hot;
    bool start_lit, in_toolbar;
  };
  auto at = [&](int tab) {
    return [this, tab] {
      if (tabbed->IsCollapsed()) tabbed->ToggleCollapsed();
      Tabs()->SetActiveTab(tab);
      tabbed->BeginKeyNavigation(frame);
    };
  };
  auto collapsed_at = [&](int hot) {
    return [this, hot] {
      if (!tabbed->IsCollapsed()) tabbed->ToggleCollapsed();
      Tabs()->SetHotTab(hot);
    };
  };
  const Step kSteps[] = {
      {"Left from tab 0 lights the start menu", at(0), VK_LEFT, 0, -1, true, false},
      {"Right from the start menu: tab 0", nullptr, VK_RIGHT, 0, 0, false, false},
      {"Left again, then Left from the start menu: the last ordinary tab", nullptr, VK_LEFT, 0, -1,
       true, false},
      {"", nullptr, VK_LEFT, n - 3, n - 3, false, false},
      {"Right on the last ordinary tab clears the highlight", nullptr, VK_RIGHT, n - 3, -1, false,
       false},
      {"Right walks", at(2), VK_RIGHT, 3, 3, false, false},
      {"Down enters the toolbar", nullptr, VK_DOWN, 3, -1, false, true},
      {"Left goes to the toolbar", nullptr, VK_LEFT, 3, -1, false, true},
      {"Up leaves it", nullptr, VK_UP, 3, 3, false, false},
      {"Escape ends the walk", nullptr, VK_ESCAPE, 3, -1, false, false},
      {"collapsed: Right moves the highlight only", collapsed_at(2), VK_RIGHT, -1, 3, false, false},
      {"collapsed: Left too", nullptr, VK_LEFT, -1, 2, false, false},
      {"collapsed: Escape", nullptr, VK_ESCAPE, -1, -1, false, false},
  };
  for (const Step& s : kSteps) {
    SCOPED_TRACE(s.name);
    if (s.before) s.before();
    Key(s.key);
    EXPECT_EQ(Tabs()->GetActiveTab(), s.active);
    EXPECT_EQ(Tabs()->GetHotTab(), s.hot);
    EXPECT_EQ(start.IsHighlighted() != FALSE, s.start_lit);
    EXPECT_EQ(tabbed->IsInToolbarMode() != FALSE, s.in_toolbar);
  }
  // Enter on the lit start menu drops the start menu at its bottom-left.
  at(0)();
  Key(VK_LEFT);
  Key(VK_RETURN);
  ASSERT_EQ(host.start_points.size(), 1u);
  RECT r{};
  GetWindowRect(start.m_hWnd, &r);
  EXPECT_EQ(host.start_points[0].x, r.left);
  EXPECT_EQ(host.start_points[0].y, r.bottom);
  EXPECT_FALSE(tabbed->IsKeyNavigating());
}

TEST_F(TabbedTest, AHiddenContextualToolbarGivesItsTabBackWhenShown) {
  Fill();
  tabbed->ApplyDefaultTabOrder();
  const int ctx = TabOf("CtxA");
  const HWND window = Tabs()->GetTabHwnd(ctx);
  tabbed->ShowToolbarTab(window, TRUE);
  ASSERT_TRUE(Tabs()->SetActiveTab(ctx));
  tabbed->OnToolbarHidden(window, "CtxA");
  tabbed->ShowToolbarTab(window, FALSE);
  EXPECT_EQ(Tabs()->GetActiveTab(), 0);
  EXPECT_EQ(tabbed->GetRememberedToolbar(), CKL_ByteString("CtxA"));
  tabbed->OnToolbarShown(window, "CtxA");
  tabbed->ShowToolbarTab(window, TRUE);
  EXPECT_EQ(Tabs()->GetActiveTab(), ctx);
  // Another toolbar's showing changes nothing.
  Tabs()->SetActiveTab(1);
  tabbed->OnToolbarShown(Tabs()->GetTabHwnd(TabOf("CtxB")), "CtxB");
  EXPECT_EQ(Tabs()->GetActiveTab(), 1);
}

TEST_F(TabbedTest, CollapsingAndTheSideButtons) {
  Fill();
  tabbed->ApplyDefaultTabOrder();
  CTabbedToolBarButton& collapse = Tabs()->GetCollapseButton();
  CTabbedToolBarButton& help = Tabs()->GetHelpButton();
  CTabbedToolBarButton& read = Tabs()->GetReadModeButton();
  EXPECT_EQ(GetDlgCtrlID(read.m_hWnd), 33265);
  EXPECT_EQ(read.GetNormalImageId(), 1123);
  EXPECT_EQ(read.GetAlternateImageId(), 1116);
  EXPECT_EQ(collapse.GetNormalImageId(), 1114);
  EXPECT_EQ(collapse.GetAlternateImageId(), 1119);
  EXPECT_EQ(help.GetNormalImageId(), 1118);
  EXPECT_EQ(help.GetAlternateImageId(), -1);
  EXPECT_EQ(GetDlgCtrlID(Tabs()->GetStartMenu().m_hWnd), 2406);
  // Laid out collapse, help, read mode, left to right.
  RECT c{}, h{}, r{};
  GetWindowRect(collapse.m_hWnd, &c);
  GetWindowRect(help.m_hWnd, &h);
  GetWindowRect(read.m_hWnd, &r);
  EXPECT_LT(c.left, h.left);
  EXPECT_LT(h.left, r.left);
  EXPECT_EQ(r.right - r.left, 22);  // the picture's width + 2, square
  EXPECT_EQ(r.bottom - r.top, 22);
  CKL_WideString expand_tip, collapse_tip;
  Reader_LoadString(expand_tip, 63591);
  Reader_LoadString(collapse_tip, 63590);

  Tabs()->SetActiveTab(4);
  RECT before{};
  GetWindowRect(tabbed->m_hWnd, &before);
  ui.Click(collapse.m_hWnd, POINT{2, 2});
  ui.Settle();
  EXPECT_TRUE(tabbed->IsCollapsed());
  EXPECT_EQ(Tabs()->GetActiveTab(), -1);
  EXPECT_EQ(collapse.GetTooltip(), std::u16string(static_cast<const char16_t*>(expand_tip)));
  EXPECT_EQ(collapse.GetShownImageId(), 1119);
  RECT after{};
  GetWindowRect(tabbed->m_hWnd, &after);
  EXPECT_LT(after.bottom - after.top, before.bottom - before.top);
  // No toolbar shows while collapsed.
  for (int i = 0; i < Tabs()->GetTabsNum(); ++i)
    EXPECT_FALSE(IsWindowVisible(Tabs()->GetTabHwnd(i))) << i;

  // Expanding by the button makes tab 0 active.
  ui.Click(collapse.m_hWnd, POINT{2, 2});
  ui.Settle();
  EXPECT_FALSE(tabbed->IsCollapsed());
  EXPECT_EQ(Tabs()->GetActiveTab(), 0);
  EXPECT_EQ(collapse.GetTooltip(), std::u16string(static_cast<const char16_t*>(collapse_tip)));
  EXPECT_EQ(collapse.GetShownImageId(), 1114);

  // Expanding by a double click makes the clicked tab active.
  tabbed->ToggleCollapsed();
  RECT tab{};
  ASSERT_TRUE(Tabs()->GetTabRect(3, tab));
  KitPopupMenu* popup = nullptr;
  ::SendMessageW(Tabs()->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(tab.left + 5, tab.top + 5));
  popup = KitPopupMenu::GetActiveMenu();
  ::SendMessageW(Tabs()->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(tab.left + 5, tab.top + 5));
  ::SendMessageW(Tabs()->m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON,
                 MAKELPARAM(tab.left + 5, tab.top + 5));
  ui.Settle();
  EXPECT_NE(popup, nullptr);  // the first click opened the tool popup
  EXPECT_FALSE(tabbed->IsCollapsed());
  EXPECT_EQ(Tabs()->GetActiveTab(), 3);

  // The help button drops the "Help" menu under its bottom-left corner.
  ui.Click(help.m_hWnd, POINT{2, 2});
  ui.Settle();
  ASSERT_EQ(host.menu_items, std::vector<std::string>{"Help"});
  GetWindowRect(help.m_hWnd, &h);
  EXPECT_EQ(host.menu_points[0].x, h.left);
  EXPECT_EQ(host.menu_points[0].y, h.bottom + 1);
}

// The side buttons reach into the top of the active tab's bar, which lies
// above them: the row shows the same pixels whether the whole row, the bar
// alone or the buttons alone were painted last.
TEST_F(TabbedTest, TheSideButtonsOverTheActiveBarPaintTheSameInAnyOrder) {
  Fill();
  tabbed->ApplyDefaultTabOrder();
  Tabs()->SetActiveTab(0);
  ui.Settle();
  HWND bar = Tabs()->GetTabHwnd(Tabs()->GetActiveTab());
  HWND read = Tabs()->GetReadModeButton().m_hWnd;
  RECT bar_rect{}, button{}, shared{};
  GetWindowRect(bar, &bar_rect);
  GetWindowRect(read, &button);
  ASSERT_TRUE(IntersectRect(&shared, &bar_rect, &button));  // the case shown here
  auto paint = [&](HWND window) {
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return ui.Capture(Tabs()->m_hWnd);
  };
  const plat::Image whole = paint(Tabs()->m_hWnd);
  EXPECT_EQ(paint(bar).pixels, whole.pixels) << "the bar painted last";
  for (HWND side : {Tabs()->GetCollapseButton().m_hWnd, Tabs()->GetHelpButton().m_hWnd, read})
    EXPECT_EQ(paint(side).pixels, whole.pixels) << "a button painted last";
}

TEST_F(TabbedTest, HidingTheLastTabHidesTheBarButNotInFullScreen) {
  Fill();
  for (int i = 0; i < Tabs()->GetTabsNum(); ++i) Tabs()->ShowTab(i, FALSE);
  EXPECT_FALSE(IsWindowVisible(tabbed->m_hWnd));
  Tabs()->ShowTab(0, TRUE);
  EXPECT_TRUE(IsWindowVisible(tabbed->m_hWnd));
  host.full_screen = 1;
  EXPECT_TRUE(Tabs()->ShowTab(1, FALSE));
  EXPECT_FALSE(Tabs()->IsTabVisible(1));  // was hidden above; nothing changed
  EXPECT_TRUE(Tabs()->ShowTab(0, FALSE));
  EXPECT_TRUE(Tabs()->IsTabVisible(0));
}

TEST_F(TabbedTest, TheToolPopupBorrowsTheToolbarAndFadesOut) {
  Fill();
  tabbed->ApplyDefaultTabOrder();
  // An edit box on the toolbar of tab 1 moves into the popup and back.
  const int tab = 1;
  auto* source = dynamic_cast<KitToolbar*>(Tabs()->GetTabWnd(tab));
  ASSERT_NE(source, nullptr);
  source->InsertButton(
      KitToolbarEditBoxButton(4321, -1, KitToolbarEditBoxButton::kDefaultStyle, 60));
  source->AdjustLayout();
  const int buttons = source->GetCount();
  auto* edit = FwDynamicDowncast<KitToolbarEditBoxButton>(source->GetButton(buttons - 1));
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(edit->GetHwnd(), nullptr);
  tabbed->ToggleCollapsed();
  ui.Settle();

  for (bool focused : {false, true}) {
    SCOPED_TRACE(focused ? "edit box focused" : "no focus");
    RECT r{};
    ASSERT_TRUE(Tabs()->GetTabRect(tab, r));
    ui.Click(Tabs()->m_hWnd, POINT{r.left + 5, r.top + 5});
    ui.Settle();
    auto* popup = dynamic_cast<CAutoHideToolMenu*>(KitPopupMenu::GetActiveMenu());
    ASSERT_NE(popup, nullptr);
    const HWND window = popup->m_hWnd;
    EXPECT_EQ(popup->GetSourceToolbar(), source->m_hWnd);
    EXPECT_EQ(Tabs()->GetActiveTab(), tab);
    // As wide as the frame's client area, at the bottom of the tab row.
    RECT client{}, popup_rect{}, tabs_rect{};
    GetClientRect(frame->m_hWnd, &client);
    GetWindowRect(window, &popup_rect);
    GetWindowRect(Tabs()->m_hWnd, &tabs_rect);
    EXPECT_EQ(popup->GetMenuRect().right - popup->GetMenuRect().left,
              client.right + 2 * kKitMenuBorder);
    EXPECT_EQ(popup_rect.top, tabs_rect.bottom - 2);
    // The toolbar's own buttons, lent (not copied), the edit box with them.
    CAutoHideToolBar* bar = popup->GetToolBar();
    EXPECT_EQ(bar->GetCount(), buttons);
    EXPECT_EQ(source->GetCount(), 0);
    EXPECT_EQ(bar->GetButton(buttons - 1), edit);
    ASSERT_NE(edit->GetHwnd(), nullptr);
    EXPECT_EQ(GetParent(edit->GetHwnd()), bar->m_hWnd);
    if (focused) SetFocus(edit->GetHwnd());

    // Right and Left move the highlight.
    SendMessageW(window, WM_KEYDOWN, VK_RIGHT, 0);
    const int first = bar->GetHighlightedButton();
    SendMessageW(window, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_NE(bar->GetHighlightedButton(), first);
    SendMessageW(window, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(bar->GetHighlightedButton(), first);

    // Escape closes it: the highlight goes to the tab that was active.
    ui.ClearTrace();
    SendMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(Tabs()->GetHotTab(), tab);
    EXPECT_EQ(Tabs()->GetActiveTab(), -1);
    EXPECT_TRUE(popup->IsClosing());
    ui.Advance(10);
    ui.Advance(10);
    ui.Advance(10);
    ui.Settle();
    EXPECT_FALSE(IsWindow(window));
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "layered 0x%llx ",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
    std::vector<int> alphas;
    for (const std::string& call : ui.Backend().Calls())
      if (call.rfind(prefix, 0) == 0) alphas.push_back(std::stoi(call.substr(std::strlen(prefix))));
    ASSERT_GE(alphas.size(), 2u);
    EXPECT_EQ(std::vector<int>(alphas.end() - 2, alphas.end()), (std::vector<int>{255, 155}));
    // Everything is back in the toolbar.
    EXPECT_EQ(source->GetCount(), buttons);
    ASSERT_NE(edit->GetHwnd(), nullptr);
    EXPECT_EQ(GetParent(edit->GetHwnd()), source->m_hWnd);
    ui.Advance(1000);  // the next click is no double click
  }
}

TEST_F(TabbedTest, AClickInTheToolPopupIsHeardThenSent) {
  Fill();
  tabbed->ApplyDefaultTabOrder();
  CAutoHideToolMenu* popup = CollapseAndClickFirstTab();
  ASSERT_NE(popup, nullptr);
  CAutoHideToolBar* bar = popup->GetToolBar();
  ASSERT_GE(bar->GetCount(), 1);
  const RECT button = bar->GetButton(0)->m_rect;
  ui.ClearTrace();
  ui.Click(bar->m_hWnd, POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
  ui.Settle();
  EXPECT_EQ(model.clicks, std::vector<UINT>{57601});
  // The status bar goes back to its idle text, then the command comes.
  bool idle = false, sent = false, idle_first = false;
  for (const plat::test::TraceEntry& e : ui.Trace(frame->m_hWnd)) {
    if (e.message == WM_SETMESSAGESTRING && e.wParam == FW_IDS_IDLEMESSAGE) idle = true;
    if (e.message == WM_COMMAND && LOWORD(e.wParam) == 57601 && !sent) {
      sent = true;
      idle_first = idle;
    }
  }
  EXPECT_TRUE(sent);
  EXPECT_TRUE(idle_first);
  ui.Advance(50);
  ui.Settle();
  EXPECT_EQ(KitPopupMenu::GetActiveMenu(), nullptr);

  // A second tab's popup while the first is open: the first goes at once
  // and gives its buttons back; the same tab's toolbar can open again.
  for (int tab : {0, 1, 1}) {
    RECT r{};
    ASSERT_TRUE(Tabs()->GetTabRect(tab, r));
    ui.Click(Tabs()->m_hWnd, POINT{r.left + 5, r.top + 5});
    ui.Advance(1000);
  }
  auto* last = dynamic_cast<CAutoHideToolMenu*>(KitPopupMenu::GetActiveMenu());
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->GetToolBar()->GetCount(), 4);
  for (int tab : {0, 1})
    EXPECT_EQ(dynamic_cast<KitToolbar*>(Tabs()->GetTabWnd(tab))->GetCount(), tab == 1 ? 0 : 4);
  SendMessageW(last->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
  ui.Advance(50);
  ui.Settle();
}

TEST_F(TabbedTest, APressElsewhereClosesTheToolPopupAsAMenuWould) {
  Fill();
  tabbed->ApplyDefaultTabOrder();
  tabbed->ToggleCollapsed();
  ui.Settle();
  auto open_popup = [&](int tab) -> CAutoHideToolMenu* {
    RECT r{};
    if (!Tabs()->GetTabRect(tab, r)) return nullptr;
    ui.Click(Tabs()->m_hWnd, POINT{r.left + 5, r.top + 5});
    ui.Settle();
    return dynamic_cast<CAutoHideToolMenu*>(KitPopupMenu::GetActiveMenu());
  };

  // A press on the frame below the popup closes it and is not delivered.
  CAutoHideToolMenu* popup = open_popup(1);
  ASSERT_NE(popup, nullptr);
  const HWND window = popup->m_hWnd;
  RECT popup_rect{};
  GetWindowRect(window, &popup_rect);
  POINT below{popup_rect.left + 40, popup_rect.bottom + 60};
  const HWND target = WindowFromPoint(below);
  ASSERT_NE(target, nullptr);
  ASSERT_NE(target, window);
  ScreenToClient(target, &below);
  ui.ClearTrace();
  ui.Click(target, below);
  EXPECT_TRUE(popup->IsClosing());
  EXPECT_EQ(Tabs()->GetActiveTab(), -1);
  bool pressed = false;
  for (const plat::test::TraceEntry& e : ui.Trace(target))
    if (e.message == WM_LBUTTONDOWN) pressed = true;
  EXPECT_FALSE(pressed);
  ui.Advance(50);
  ui.Settle();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(dynamic_cast<KitToolbar*>(Tabs()->GetTabWnd(1))->GetCount(), 4);
  ui.Advance(1000);

  // A right press on a side button closes it too; the tabs' own presses
  // are the tab window's: a double click on the popup's tab expands the
  // bar on that tab.
  popup = open_popup(1);
  ASSERT_NE(popup, nullptr);
  ui.Click(Tabs()->GetCollapseButton().m_hWnd, POINT{2, 2}, VK_RBUTTON);
  EXPECT_TRUE(popup->IsClosing());
  EXPECT_TRUE(tabbed->IsCollapsed());
  ui.Advance(1000);
  ui.Settle();
  popup = open_popup(1);
  ASSERT_NE(popup, nullptr);
  RECT r{};
  ASSERT_TRUE(Tabs()->GetTabRect(1, r));
  ui.DoubleClick(Tabs()->m_hWnd, POINT{r.left + 5, r.top + 5});
  ui.Advance(50);
  ui.Settle();
  EXPECT_FALSE(tabbed->IsCollapsed());
  EXPECT_EQ(Tabs()->GetActiveTab(), 1);
  EXPECT_EQ(KitPopupMenu::GetActiveMenu(), nullptr);
  EXPECT_EQ(dynamic_cast<KitToolbar*>(Tabs()->GetTabWnd(1))->GetCount(), 4);
  ui.Advance(1000);

  // Presses in a modal window opened over the popup are that window's.
  tabbed->ToggleCollapsed();
  ui.Settle();
  popup = open_popup(1);
  ASSERT_NE(popup, nullptr);
  bool answered = false;
  ui.OnModal({.caption = u"Over the popup"}, [&](plat::test::UiSession& session, HWND box) {
    session.Click(box, POINT{4, 4});
    answered = !popup->IsClosing();
    plat::test::UiSession::Close()(session, box);
  });
  MessageBoxW(frame->m_hWnd, u"Text", u"Over the popup", MB_OK);
  EXPECT_TRUE(answered);
  EXPECT_FALSE(popup->IsClosing());
  SendMessageW(popup->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
  ui.Advance(50);
  ui.Settle();
}

TEST_F(TabbedTest, LabelsFollowTheToolbarTitlesAndTheBarAnswersForItsButtons) {
  Fill();
  tabbed->ApplyDefaultTabOrder();
  EXPECT_FALSE(Tabs()->SetTabLabel(-1, u"x"));
  EXPECT_FALSE(Tabs()->SetTabLabel(Tabs()->GetTabsNum(), u"x"));
  EXPECT_FALSE(Tabs()->SetTabLabel(0, u""));
  // After a language change each tab takes its toolbar's title, and so
  // does the toolbar's window.
  model.Find("View")->title = u"Affichage";
  tabbed->RefreshTabLabels();
  std::u16string label;
  ASSERT_TRUE(Tabs()->GetTabLabel(1, label));
  EXPECT_EQ(label, u"Affichage");
  EXPECT_EQ(Order()[1], "Affichage");
  ASSERT_TRUE(Tabs()->GetTabLabel(0, label));
  EXPECT_EQ(label, u"Basic");

  // Accessibility: no result variant is refused; a point on no button is
  // the bar itself (child 0).
  EXPECT_EQ(tabbed->accHitTest(0, 0, nullptr), E_INVALIDARG);
  RECT bar{};
  GetWindowRect(tabbed->m_hWnd, &bar);
  VARIANT child{};
  EXPECT_EQ(tabbed->accHitTest(bar.right - 1, bar.bottom - 1, &child), S_OK);
  EXPECT_EQ(child.vt, VT_I4);
  EXPECT_EQ(child.lVal, 0);
  // Context menus and double clicks on the bar itself do nothing.
  EXPECT_EQ(SendMessageW(tabbed->m_hWnd, WM_CONTEXTMENU, 0, 0), 0);
  EXPECT_EQ(SendMessageW(tabbed->m_hWnd, WM_LBUTTONDBLCLK, 0, 0), 0);
  EXPECT_FALSE(tabbed->IsCollapsed());
  tabbed->RemoveAllTabs();
  EXPECT_EQ(Tabs()->GetTabsNum(), 0);
  EXPECT_EQ(Tabs()->GetActiveTab(), -1);
}

TEST_F(TabbedTest, PicturesInThePlainLook) {
  // The look takes its start-button frames (picture 1111) from the
  // built-in set when it is made.
  Reader_SetPictureResourcePackage(nullptr);
  Reader_RegisterStyleClasses();
  ASSERT_TRUE(Reader_SetDefaultStyle("CDefaultStyle"));
  Reader_SetPictureResourcePackage(&package);
  Fill();
  tabbed->ApplyDefaultTabOrder();
  // The contextual tab, shown and active, next to the ordinary ones.
  const int ctx = TabOf("CtxA");
  tabbed->ShowToolbarTab(Tabs()->GetTabHwnd(ctx), TRUE);
  Tabs()->SetActiveTab(ctx);
  frame->RecalcLayout();
  ui.Settle();
  ui.ExpectImageNear(ui.Capture(Tabs()->m_hWnd), chrome_test::DataPath("top/contextual.png"), 8);
  // The start button normal, highlighted and pressed (its menu open).
  CTabStartMenu& start = Tabs()->GetStartMenu();
  ui.ExpectImageNear(ui.Capture(start.m_hWnd), chrome_test::DataPath("top/start_normal.png"), 8);
  start.SetHighlighted(TRUE);
  ui.Settle();
  ui.ExpectImageNear(ui.Capture(start.m_hWnd), chrome_test::DataPath("top/start_hot.png"), 8);
  plat::Image pressed;
  host.on_start_menu = [&] { pressed = ui.Capture(start.m_hWnd); };
  start.PressFromKeyboard();
  ui.ExpectImageNear(pressed, chrome_test::DataPath("top/start_pressed.png"), 8);
  // The tool popup of the collapsed bar.
  CAutoHideToolMenu* popup = CollapseAndClickFirstTab();
  ASSERT_NE(popup, nullptr);
  ui.ExpectImageNear(ui.Capture(popup->m_hWnd), chrome_test::DataPath("top/popup.png"), 8);
  SendMessageW(popup->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
  ui.Advance(50);
  ui.Settle();
  KitVisualManager::SetDefaultManager(nullptr);
}

}  // namespace
}  // namespace chrome_tabbed_test
