// The toolbar manager over a fake toolbar model: the default toolbars,
// the separator rule, the Favorite toolbar's default, saved and recent
// buttons, hidden buttons in the settings, hiding and showing all, the
// first-run layout, floating toolbars and the Toolbars menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/chrome/creader_toolbarhost.h"
#include "app/chrome/creader_toolbarmanager.h"
#include "app/chrome/tests/chrome_fake_toolbarmodel.h"
#include "app/chrome/tests/chrome_frame_fixture.h"
#include "app/core/config/creader_settingsstore.h"
#include "platform/framework/fw_wnd.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_registry.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/kit/kit_toolbar_menu_button.h"
#include "platform/kit/kit_workspace.h"
#include "platform/settings/settings_store.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"

namespace chrome_toolbarmanager_test {

using chrome_fake::FakeToolbarModel;
using Names = std::vector<std::string>;

class ToolbarManagerTest : public chrome_test::FrameTest {
 protected:
  ToolbarManagerTest() : FrameTest(u"Pagory") {}
  void SetUp() override {
    app.SetRegistryKey(u"Tanvik");
    workspace.SetRegistryBase(u"Windows");
    ASSERT_NO_FATAL_FAILURE(MakeFrame(1050));
    manager.SetToolbarModel(&model);
    manager.SetSettingsStore(&store);
    model.manager = &manager;
  }
  void TearDown() override {
    model.toolbars.clear();
    DestroyFrame();
  }
  // The hive holds exactly text (the settings root's keys).
  void LoadHive(const std::string& text) {
    ASSERT_TRUE(plat::SettingsStore::Current().Load(plat::SettingsRoot::kCurrentUser, text));
  }
  void MakeDefaults() {
    ASSERT_EQ(manager.CreateDefaultToolbars(frame), 1);
    manager.SetDefaultButtonNames();
  }
  bool Shown(const std::string& name) {
    chrome_fake::Toolbar* toolbar = model.Find(name);
    KitToolbar* bar = toolbar ? toolbar->host->GetWindow() : nullptr;
    return bar && IsWindowVisible(bar->m_hWnd);
  }

  KitWorkspace workspace;
  CReader_SettingsStore store;
  FakeToolbarModel model;
  CReader_ToolbarManager manager;
};

TEST_F(ToolbarManagerTest, DefaultToolbarsAreMadeInOrderAndAFailureStopsThere) {
  CReader_ToolbarManager without_model;
  EXPECT_EQ(without_model.CreateDefaultToolbars(frame), 0);

  MakeDefaults();
  ASSERT_EQ(model.toolbars.size(), 4u);
  EXPECT_EQ(model.toolbars[0]->name, "Basic");
  EXPECT_EQ(model.toolbars[1]->name, "View");
  EXPECT_EQ(model.toolbars[2]->name, "Edit");
  EXPECT_EQ(model.toolbars[3]->name, "Favorite");
  EXPECT_TRUE(model.toolbars[0]->built_in);
  EXPECT_FALSE(model.toolbars[3]->built_in);
  EXPECT_TRUE(model.toolbars[3]->buttons.empty());
  EXPECT_EQ(model.Describe("View"),
            (Names{"GoBack", "GoForward", "-", "MarqueeZoom", "ActualSize", "FitPage", "FitWidth",
                   "FitVisible", "-", "ScaleIn", "ScaleOut", "-", "RotateCW", "RotateCCW"}));
  // The zoom-out command carries the name "ScaleIn".
  EXPECT_EQ(model.toolbars[1]->buttons[9]->command, 2224);
  EXPECT_EQ(manager.GetFavoriteToolbar(), FakeToolbarModel::Handle(model.toolbars[3].get()));

  // A toolbar that cannot be made (its name is taken) fails the step; the
  // ones after it are not asked for.
  FakeToolbarModel other;
  other.AddToolbar("View", frame, {});
  CReader_ToolbarManager second;
  second.SetToolbarModel(&other);
  EXPECT_EQ(second.CreateDefaultToolbars(frame), 0);
  EXPECT_EQ(other.toolbars.size(), 2u);  // "View" and "Basic"
  Reader_SetToolbarModel(&model);
}

TEST_F(ToolbarManagerTest, SeparatorRule) {
  // "s" a separator, "b" a shown button, "h" a hidden one; the expected
  // separators in order, 1 shown.
  const struct {
    const char* items;
    std::vector<int> separators;
  } kCases[] = {
      {"bsb", {1}},      {"bsh", {0}},      // a hidden last button hides the separator before it
      {"bsshb", {0, 1}},                    // two separators with nothing shown between show as one
      {"bssb", {0, 1}},  {"sbsb", {1, 1}},  // a leading separator before a shown button stays
      {"bsbs", {1, 0}},                     // none at the end
      {"bshsb", {0, 1}}, {"hsb", {1}},     {"bssss", {0, 0, 0, 0}},
  };
  for (const auto& c : kCases) {
    std::vector<UINT> ids;
    UINT next = 100;
    for (const char* p = c.items; *p; ++p) ids.push_back(*p == 's' ? 0 : next++);
    chrome_fake::Toolbar* toolbar = model.AddToolbar(c.items, frame, ids);
    ASSERT_NE(toolbar, nullptr);
    KitToolbar* bar = toolbar->host->GetWindow();
    for (int i = 0; c.items[i]; ++i) bar->GetButton(i)->m_bVisible = c.items[i] != 'h';
    Reader_UpdateToolbarSeparators(bar);
    std::vector<int> shown;
    for (int i = 0; c.items[i]; ++i)
      if (c.items[i] == 's') shown.push_back(bar->GetButton(i)->m_bVisible ? 1 : 0);
    EXPECT_EQ(shown, c.separators) << c.items;
  }
  Reader_UpdateToolbarSeparators(nullptr);
}

TEST_F(ToolbarManagerTest, FavoritesWithoutSavedKeysTakeTheDefaultNamesOnce) {
  LoadHive("");
  MakeDefaults();
  // A module toolbar with "Hand" again and a name the list has.
  model.AddToolbar("Comments", frame, {3000, 3001, 3002}, {"Hand", "Annot", "Other"});
  model.AddToolbar("Format", frame, {3100}, {"Line Tool"});
  manager.LoadFavorites();
  EXPECT_EQ(model.Describe("Favorite"),
            (Names{"FullScreen", "Hand", "GoBack", "GoForward", "Annot"}));
  KitToolbar* bar = model.Find("Favorite")->host->GetWindow();
  EXPECT_TRUE(bar->IsCustomizeButtonEnabled());
  EXPECT_EQ(bar->GetButton(0)->m_nID, 2219u);
}

TEST_F(ToolbarManagerTest, FavoritesFromSavedKeysKeepTheirOrderAndSkipUnknownNames) {
  LoadHive(
      "[Software\\Tanvik\\Pagory\\Windows\\Kelst Vevarodevade Tools\\1]\n"
      "\"ButtonName\"=sz:\"GoBack\"\n"
      "[Software\\Tanvik\\Pagory\\Windows\\Kelst Vevarodevade Tools\\2]\n"
      "\"ButtonName\"=sz:\"Separator\"\n"
      "[Software\\Tanvik\\Pagory\\Windows\\Kelst Vevarodevade Tools\\3]\n"
      "\"ButtonName\"=sz:\"Nothing\"\n"
      "[Software\\Tanvik\\Pagory\\Windows\\Kelst Vevarodevade Tools\\4]\n"
      "\"ButtonName\"=sz:\"Hand\"\n");
  MakeDefaults();
  manager.LoadFavorites();
  EXPECT_EQ(model.Describe("Favorite"), (Names{"GoBack", "-", "Hand"}));
}

TEST_F(ToolbarManagerTest, RecentFavoritesKeepTheLastEightAndForgetRemovedButtons) {
  MakeDefaults();
  std::vector<UINT> ids;
  std::vector<std::string> names;
  for (UINT i = 0; i < 10; ++i) {
    ids.push_back(4000 + i);
    names.push_back("Cmd" + std::to_string(i));
  }
  chrome_fake::Toolbar* tools = model.AddToolbar("Tools", frame, ids, names);
  for (int i = 0; i < 9; ++i)
    manager.AddRecentFavorite(FakeToolbarModel::Handle(tools->buttons[i].get()));
  EXPECT_EQ(model.Describe("Favorite"),
            (Names{"Cmd1", "Cmd2", "Cmd3", "Cmd4", "Cmd5", "Cmd6", "Cmd7", "Cmd8"}));
  EXPECT_EQ(manager.GetRecentFavorites().size(), 8u);
  // Already on Favorite: nothing changes.
  manager.AddRecentFavorite(FakeToolbarModel::Handle(tools->buttons[5].get()));
  EXPECT_EQ(model.Describe("Favorite").size(), 8u);

  // A recent button the model takes off Favorite leaves the list, so the
  // next command does not push out a button that is gone.
  chrome_fake::Toolbar* favorite = model.Find("Favorite");
  model.RemoveButton(FakeToolbarModel::Handle(favorite),
                     FakeToolbarModel::Handle(favorite->buttons[0].get()));
  EXPECT_EQ(manager.GetRecentFavorites().size(), 7u);
  manager.AddRecentFavorite(FakeToolbarModel::Handle(tools->buttons[9].get()));
  EXPECT_EQ(model.Describe("Favorite"),
            (Names{"Cmd2", "Cmd3", "Cmd4", "Cmd5", "Cmd6", "Cmd7", "Cmd8", "Cmd9"}));
  manager.ClearRecentFavorites();
  EXPECT_TRUE(manager.GetRecentFavorites().empty());
}

TEST_F(ToolbarManagerTest, HideAllThenShowAllShowsExactlyTheToolbarsThatWereVisible) {
  MakeDefaults();
  model.AddToolbar("Probe", frame, {5000});
  model.ShowToolbar(model.FindToolbar(CKL_ByteString("Basic")), false, false);
  model.ShowToolbar(model.FindToolbar(CKL_ByteString("Edit")), false, false);
  ui.RunUntilIdle();
  EXPECT_FALSE(manager.RestoreVisibleToolbars());  // nothing remembered

  EXPECT_EQ(manager.AreToolbarsShown(), 1);
  manager.RememberVisibleToolbars();
  manager.ShowAllToolbars(frame, 0);
  ui.RunUntilIdle();
  EXPECT_EQ(manager.AreToolbarsShown(), 0);
  EXPECT_TRUE(manager.RestoreVisibleToolbars());
  ui.RunUntilIdle();
  for (const char* name : {"View", "Favorite", "Probe"}) EXPECT_TRUE(Shown(name)) << name;
  for (const char* name : {"Basic", "Edit"}) EXPECT_FALSE(Shown(name)) << name;
  EXPECT_FALSE(manager.RestoreVisibleToolbars());  // emptied

  manager.ShowAllToolbars(frame, 5);
  ui.RunUntilIdle();
  for (const char* name : {"Basic", "View", "Edit", "Favorite", "Probe"})
    EXPECT_TRUE(Shown(name)) << name;
}

TEST_F(ToolbarManagerTest, FirstRunLayoutShowsViewFavoriteAndFindOnOneRow) {
  MakeDefaults();
  model.AddToolbar("ShowHideToolBarFind", frame, {6000, 6001}, {"Find", "FindNext"});
  model.AddToolbar("Probe", frame, {6100});
  LoadHive("");
  EXPECT_TRUE(manager.IsSavedLayoutStale());
  manager.LoadFavorites();
  manager.LayoutToolbars(frame, TRUE);
  ui.RunUntilIdle();
  frame->RecalcLayout();
  ui.RunUntilIdle();
  for (const char* name : {"View", "Favorite", "ShowHideToolBarFind"})
    EXPECT_TRUE(Shown(name)) << name;
  for (const char* name : {"Basic", "Edit", "Probe"}) EXPECT_FALSE(Shown(name)) << name;
  EXPECT_EQ(model.Describe("View")[3], "(MarqueeZoom)");
  RECT favorite{}, view{}, find{};
  GetWindowRect(model.Find("Favorite")->host->GetWindow()->m_hWnd, &favorite);
  GetWindowRect(model.Find("View")->host->GetWindow()->m_hWnd, &view);
  GetWindowRect(model.Find("ShowHideToolBarFind")->host->GetWindow()->m_hWnd, &find);
  EXPECT_EQ(favorite.top, view.top);
  EXPECT_EQ(view.top, find.top);
  EXPECT_LT(favorite.left, view.left);
  EXPECT_LT(view.left, find.left);
}

TEST_F(ToolbarManagerTest, SavedLayoutIsStaleUnlessItCountsEveryToolbar) {
  MakeDefaults();
  const std::string key = "[Software\\Tanvik\\Pagory\\Windows\\Toolbars\\Toolbar\\";
  LoadHive("");
  EXPECT_TRUE(manager.IsSavedLayoutStale());
  LoadHive(key + "A]\n" + key + "B]\n" + key + "C]\n");
  EXPECT_TRUE(manager.IsSavedLayoutStale());
  LoadHive(key + "A]\n" + key + "B]\n" + key + "C]\n" + key + "D]\n");
  EXPECT_FALSE(manager.IsSavedLayoutStale());
}

TEST_F(ToolbarManagerTest, HiddenButtonsAreSavedByNameAndComeBack) {
  LoadHive(
      "[Software\\Tanvik\\Pagory\\Windows\\Toolbars\\ToolBarButtons\\Old]\n"
      "\"Stale\"=dword:00000000\n");
  MakeDefaults();
  chrome_fake::Toolbar* probe = model.AddToolbar("Probe", frame, {7000, 7001}, {"Named", ""});
  chrome_fake::Toolbar* view = model.Find("View");
  model.SetButtonVisible(FakeToolbarModel::Handle(view->buttons[12].get()), false);  // RotateCW
  model.SetButtonVisible(FakeToolbarModel::Handle(probe->buttons[0].get()), false);
  model.SetButtonVisible(FakeToolbarModel::Handle(probe->buttons[1].get()), false);  // no name
  manager.SaveHiddenButtons();
  EXPECT_EQ(store.CountSubsections(u"Windows\\Toolbars\\ToolBarButtons"), 2);
  EXPECT_EQ(store.ReadInt(u"Windows\\Toolbars\\ToolBarButtons\\View", u"RotateCW", 7), 0u);
  EXPECT_EQ(store.CountValues(u"Windows\\Toolbars\\ToolBarButtons\\Probe"), 1);

  // The next start: every toolbar shows all its buttons until the load.
  for (chrome_fake::Toolbar* t : {view, probe})
    for (auto& button : t->buttons)
      model.SetButtonVisible(FakeToolbarModel::Handle(button.get()), true);
  manager.LoadHiddenButtons();
  EXPECT_EQ(model.Describe("View")[12], "(RotateCW)");
  EXPECT_EQ(model.Describe("View")[11], "-");  // RotateCCW still follows it
  EXPECT_EQ(model.Describe("Probe"), (Names{"(Named)", ""}));
}

TEST_F(ToolbarManagerTest, FloatingToolbarIsFoundByItsFramesCorner) {
  MakeDefaults();
  KitToolbar* view = model.Find("View")->host->GetWindow();
  KitDockManager* docks = KitDockManager::FromFrame(frame->m_hWnd);
  ASSERT_NE(docks, nullptr);
  KitMiniFrame* floating = docks->FloatBar(view, RECT{300, 200, 600, 260});
  ASSERT_NE(floating, nullptr);
  ui.RunUntilIdle();
  RECT rect{};
  GetWindowRect(floating->m_hWnd, &rect);
  EXPECT_EQ(manager.FindFloatingToolbarAt(rect.left, rect.top),
            FakeToolbarModel::Handle(model.Find("View")));
  EXPECT_EQ(manager.FindFloatingToolbarAt(rect.left + 1, rect.top), nullptr);
  EXPECT_EQ(manager.IsAnyToolbarFloating(), 1);
  manager.DockFloatingToolbars(frame);
  ui.RunUntilIdle();
  EXPECT_EQ(manager.IsAnyToolbarFloating(), 0);
}

// The layout saved at exit holds every toolbar: a toolbar floating then
// floats again at the same place, and the docked ones come back in their
// rows, in order, and keep being hidden when they were.
TEST_F(ToolbarManagerTest, TheSavedLayoutBringsFloatingAndDockedToolbarsBack) {
  MakeDefaults();
  model.AddToolbar("ShowHideToolBarFind", frame, {6000, 6001}, {"Find", "FindNext"});
  LoadHive("");
  manager.LoadFavorites();
  manager.LayoutToolbars(frame, TRUE);
  frame->RecalcLayout();
  ui.RunUntilIdle();
  KitToolbar* view = model.Find("View")->host->GetWindow();
  KitToolbar* favorite = model.Find("Favorite")->host->GetWindow();
  KitToolbar* find = model.Find("ShowHideToolBarFind")->host->GetWindow();
  KitDockManager* docks = KitDockManager::FromFrame(frame->m_hWnd);
  ASSERT_NE(docks, nullptr);
  KitMiniFrame* floating = docks->FloatBar(view, RECT{300, 200, 600, 260});
  ASSERT_NE(floating, nullptr);
  floating->SetWindowPos(nullptr, 320, 230, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  frame->RecalcLayout();
  ui.RunUntilIdle();
  RECT floated{}, favorite_at{}, find_at{};
  GetWindowRect(floating->m_hWnd, &floated);
  GetWindowRect(favorite->m_hWnd, &favorite_at);
  GetWindowRect(find->m_hWnd, &find_at);
  ASSERT_EQ(favorite_at.top, find_at.top);  // one row: Favorite, then Find

  EXPECT_TRUE(manager.IsSavedLayoutStale());
  manager.SaveLayout();
  EXPECT_FALSE(manager.IsSavedLayoutStale());
  EXPECT_EQ(store.ReadString(u"Windows\\Toolbars\\Toolbar\\ControlBar-1", u"Name", u""),
            CKL_WideString(u"View"));

  // The next start docks everything first; the saved layout then places it.
  manager.DockFloatingToolbars(frame);
  docks->DockToolbar(find, CBRS_ALIGN_TOP);  // a row of its own
  frame->RecalcLayout();
  ui.RunUntilIdle();
  ASSERT_EQ(manager.IsAnyToolbarFloating(), 0);
  manager.LayoutToolbars(frame, manager.IsSavedLayoutStale());
  ui.RunUntilIdle();
  KitMiniFrame* again = dynamic_cast<KitMiniFrame*>(view->GetParent());
  ASSERT_NE(again, nullptr);
  RECT now{};
  GetWindowRect(again->m_hWnd, &now);
  EXPECT_EQ(now.left, floated.left);
  EXPECT_EQ(now.top, floated.top);
  EXPECT_TRUE(IsWindowVisible(again->m_hWnd));
  GetWindowRect(favorite->m_hWnd, &favorite_at);
  GetWindowRect(find->m_hWnd, &find_at);
  EXPECT_EQ(favorite_at.top, find_at.top);
  EXPECT_LT(favorite_at.left, find_at.left);
  EXPECT_FALSE(Shown("Basic"));
  EXPECT_FALSE(Shown("Edit"));
}

// A floating toolbar whose saved frame is too small for it (a damaged or
// hand-edited place) floats where it was saved at its own size: the bar is
// never squeezed out of sight. A frame that fits is kept as it was.
TEST_F(ToolbarManagerTest, AFloatingToolbarSavedTooSmallFloatsAtItsOwnSize) {
  MakeDefaults();
  LoadHive("");
  manager.LoadFavorites();
  manager.LayoutToolbars(frame, TRUE);
  frame->RecalcLayout();
  ui.RunUntilIdle();
  KitToolbar* view = model.Find("View")->host->GetWindow();
  KitDockManager* docks = KitDockManager::FromFrame(frame->m_hWnd);
  ASSERT_NE(docks, nullptr);
  const SIZE own = view->CalcFixedLayout(FALSE, TRUE);
  ASSERT_GT(own.cx, 40);
  const LONG width = own.cx + 2 * KitMiniFrame::kBorder;
  KitMiniFrame* made = docks->FloatBar(view, RECT{300, 200, 300 + width, 200 + 60});
  ASSERT_NE(made, nullptr);
  const LONG height = own.cy + 2 * KitMiniFrame::kBorder + made->GetCaptionHeight();
  const struct {
    RECT saved;
    RECT frame;
  } cases[] = {
      {RECT{300, 200, 301, 201}, RECT{300, 200, 300 + width, 200 + height}},
      {RECT{300, 200, 300 + width, 200 + 12}, RECT{300, 200, 300 + width, 200 + height}},
      {RECT{300, 200, 300 + width + 40, 200 + height + 10},
       RECT{300, 200, 300 + width + 40, 200 + height + 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved.right - c.saved.left);
    docks->FloatBar(view, RECT{300, 200, 300 + width, 200 + height});
    manager.SaveLayout();
    {
      KitRegistry reg(false);
      ASSERT_TRUE(reg.Open(u"SOFTWARE\\Tanvik\\Pagory\\Windows\\Toolbars\\Toolbar\\ControlBar-1"));
      reg.Write(u"RectRecentFloat", c.saved);
    }
    manager.DockFloatingToolbars(frame);
    frame->RecalcLayout();
    ui.RunUntilIdle();
    manager.LayoutToolbars(frame, manager.IsSavedLayoutStale());
    ui.RunUntilIdle();
    auto* mini = dynamic_cast<KitMiniFrame*>(view->GetParent());
    ASSERT_NE(mini, nullptr);
    RECT r{};
    GetWindowRect(mini->m_hWnd, &r);
    EXPECT_EQ(r.left, c.frame.left);
    EXPECT_EQ(r.top, c.frame.top);
    EXPECT_EQ(r.right, c.frame.right);
    EXPECT_EQ(r.bottom, c.frame.bottom);
    RECT bar{};
    GetWindowRect(view->m_hWnd, &bar);
    EXPECT_GE(bar.right - bar.left, own.cx);
    EXPECT_GE(bar.bottom - bar.top, own.cy);
  }
}

// A saved layout whose places cannot be read (values of the wrong type)
// is laid out as a first run would: View, Favorite and Find share the top
// row rather than each damaged toolbar taking a row of its own, none is
// left off screen, and the next save gives them their places again.
TEST_F(ToolbarManagerTest, RegressionDamagedSavedPlacesDockTheToolbarsAsOnAFirstRun) {
  MakeDefaults();
  model.AddToolbar("ShowHideToolBarFind", frame, {6000, 6001}, {"Find", "FindNext"});
  std::string hive;
  const char* names[] = {"Basic", "View", "Edit", "Favorite", "ShowHideToolBarFind"};
  for (int i = 0; i < 5; ++i) {
    hive += "[Software\\Tanvik\\Pagory\\Windows\\Toolbars\\Toolbar\\ControlBar-" +
            std::to_string(i) + "]\n\"Name\"=sz:\"" + names[i] + "\"\n";
    // View's and Find's places damaged.
    if (i == 1 || i == 4) hive += "\"ID\"=sz:\"59597\"\n\"IsFloating\"=sz:\"0\"\n";
  }
  LoadHive(hive);
  manager.LoadFavorites();
  ASSERT_FALSE(manager.IsSavedLayoutStale());
  manager.LayoutToolbars(frame, manager.IsSavedLayoutStale());
  frame->RecalcLayout();
  ui.RunUntilIdle();
  for (const char* name : {"View", "Favorite", "ShowHideToolBarFind"})
    EXPECT_TRUE(Shown(name)) << name;
  for (const char* name : {"Basic", "Edit"}) EXPECT_FALSE(Shown(name)) << name;
  RECT favorite{}, view{}, find{};
  GetWindowRect(model.Find("Favorite")->host->GetWindow()->m_hWnd, &favorite);
  GetWindowRect(model.Find("View")->host->GetWindow()->m_hWnd, &view);
  GetWindowRect(model.Find("ShowHideToolBarFind")->host->GetWindow()->m_hWnd, &find);
  EXPECT_EQ(favorite.top, view.top);
  EXPECT_EQ(view.top, find.top);
  EXPECT_LT(favorite.left, view.left);
  EXPECT_LT(view.left, find.left);
  manager.SaveLayout();
  EXPECT_NE(store.ReadInt(u"Windows\\Toolbars\\Toolbar\\ControlBar-1", u"ID", 0), 0);
}

// A key with the toolbar's name alone is no damage: that toolbar never had
// a place and stays where it is.
TEST_F(ToolbarManagerTest, AToolbarSavedWithoutAPlaceStaysWhereItIs) {
  MakeDefaults();
  std::string hive;
  const char* names[] = {"Basic", "View", "Edit", "Favorite"};
  for (int i = 0; i < 4; ++i)
    hive += "[Software\\Tanvik\\Pagory\\Windows\\Toolbars\\Toolbar\\ControlBar-" +
            std::to_string(i) + "]\n\"Name\"=sz:\"" + names[i] + "\"\n";
  LoadHive(hive);
  manager.LoadFavorites();
  ASSERT_FALSE(manager.IsSavedLayoutStale());
  manager.LayoutToolbars(frame, manager.IsSavedLayoutStale());
  frame->RecalcLayout();
  ui.RunUntilIdle();
  EXPECT_EQ(model.Find("Edit")->host->GetWindow()->m_pDockBar, nullptr);
}

TEST_F(ToolbarManagerTest, ToolbarsMenuListsModuleToolbarsLastCreatedFirst) {
  MakeDefaults();
  model.AddToolbar("ShowHideToolBarFind", frame, {6000})->title = u"F&ind";
  model.AddToolbar("Probe", frame, {6100});
  manager.BuildToolbarsMenu(frame, 33246, FALSE);
  ASSERT_EQ(model.toolbars_menu.size(), 4u);
  EXPECT_EQ(model.toolbars_menu[0].command, 33246u);
  EXPECT_EQ(model.toolbars_menu[1].name, "Probe");
  EXPECT_EQ(model.toolbars_menu[2].name, "ShowHideToolBarFind");
  EXPECT_EQ(model.toolbars_menu[3].name, "Favorite");
  EXPECT_EQ(model.toolbars_menu[2].command, model.Find("ShowHideToolBarFind")->command);
  // The tip's format comes from the program's strings ("Show or hide %s
  // toolbar"); the accelerator mark is gone from the title in it.
  EXPECT_EQ(model.toolbars_menu[2].title, u"F&ind");
  EXPECT_EQ(model.toolbars_menu[2].tooltip.find(u'&'), std::u16string::npos);

  // Again: nothing new; with refresh the titles follow the toolbars.
  model.Find("Probe")->title = u"Probe Bar";
  manager.BuildToolbarsMenu(frame, 33246, FALSE);
  EXPECT_EQ(model.toolbars_menu.size(), 4u);
  EXPECT_EQ(model.toolbars_menu[1].title, u"Probe");
  manager.BuildToolbarsMenu(frame, 33246, TRUE);
  EXPECT_EQ(model.toolbars_menu[1].title, u"Probe Bar");
}

// The entries of a kit menu as "command text" lines.
std::vector<std::string> Entries(const KitToolbarMenuButton& menu) {
  std::vector<std::string> out;
  for (int i = 0; i < menu.GetSubItemCount(); ++i) {
    const KitToolbarMenuButton* entry = menu.GetSubItem(i);
    out.push_back(std::to_string(entry->m_nID) + " " +
                  static_cast<const char*>(
                      CKL_ByteString::FromUnicode(CKL_WideString(entry->m_strText.c_str()))));
  }
  return out;
}

TEST_F(ToolbarManagerTest, RightClickMenuListsFurtherToolbarsInOrderAfterItsAnchor) {
  MakeDefaults();
  model.AddToolbar("ShowHideToolBarFind", frame, {6000})->title = u"F&ind";
  model.AddToolbar("Probe", frame, {6100});
  // A drop-down toolbar is never listed.
  model.AddToolbar("Shapes", frame, {6200})->host = std::make_unique<CReader_ToolbarHost>(true);
  KitToolbarMenuButton menu;
  for (auto [command, text] :
       {std::pair<UINT, const char16_t*>{2278, u"&Basic"}, {2280, u"&View"}, {33246, u"&Edit"}})
    ASSERT_TRUE(menu.InsertSubItem(KitToolbarMenuButton(command, nullptr, -1, text)));
  // Listed by title, the name where there is none (no program texts here).
  const std::string favorite = std::to_string(model.Find("Favorite")->command) + " Favorite";
  const std::string find = std::to_string(model.Find("ShowHideToolBarFind")->command);
  const std::string probe = std::to_string(model.Find("Probe")->command);

  EXPECT_EQ(Reader_InsertToolbarMenuItems(&model, &menu, 2280, FALSE), 3);
  const Names filled{"2278 &Basic",   "2280 &View",     favorite,
                     find + " F&ind", probe + " Probe", "33246 &Edit"};
  EXPECT_EQ(Entries(menu), filled);
  // Filled once: a second request changes nothing, even a new title.
  model.Find("Probe")->title = u"Probe Bar";
  EXPECT_EQ(Reader_InsertToolbarMenuItems(&model, &menu, 2280, FALSE), 0);
  EXPECT_EQ(Entries(menu), filled);
  // With refresh the titles follow and a toolbar made since joins.
  model.AddToolbar("Late", frame, {6300});
  EXPECT_EQ(Reader_InsertToolbarMenuItems(&model, &menu, 2280, TRUE), 1);
  const std::string late = std::to_string(model.Find("Late")->command);
  EXPECT_EQ(Entries(menu), (Names{"2278 &Basic", "2280 &View", favorite, find + " F&ind",
                                  probe + " Probe Bar", late + " Late", "33246 &Edit"}));
  // Without its anchor the menu stays as it is.
  KitToolbarMenuButton other;
  EXPECT_EQ(Reader_InsertToolbarMenuItems(&model, &other, 2280, FALSE), 0);
  EXPECT_EQ(other.GetSubItemCount(), 0);
}

std::vector<std::string> MenuLines(const std::vector<chrome_fake::MenuEntry>& menu) {
  std::vector<std::string> out;
  for (const chrome_fake::MenuEntry& entry : menu)
    out.push_back(
        entry.name + " " + std::to_string(entry.command) + " " +
        static_cast<const char*>(CKL_ByteString::FromUnicode(CKL_WideString(entry.title.c_str()))));
  return out;
}

TEST_F(ToolbarManagerTest, PanelsMenuListsThePanelsInRegistrationOrderOnce) {
  model.tabbed = 0;
  model.panels = {{CKL_ByteString("ShowHideBookmarks"), 45401, CKL_WideString(u"&Bookmarks")},
                  {CKL_ByteString("ShowHideThumbnails"), 45403, CKL_WideString(u"&Pages")}};
  manager.BuildPanelsMenu(frame, FALSE);
  const Names classic{"ShowHideBookmarks 45401 &Bookmarks", "ShowHideThumbnails 45403 &Pages"};
  EXPECT_EQ(MenuLines(model.navigation_menu), classic);
  EXPECT_TRUE(model.tabbed_navigation_menu.empty());  // classic mode has no tabbed menu

  // Built again after a language change: only refresh gives new captions.
  model.panels[1].caption = u"&Seiten";
  manager.BuildPanelsMenu(frame, FALSE);
  EXPECT_EQ(MenuLines(model.navigation_menu), classic);
  manager.BuildPanelsMenu(frame, TRUE);
  EXPECT_EQ(MenuLines(model.navigation_menu),
            (Names{"ShowHideBookmarks 45401 &Bookmarks", "ShowHideThumbnails 45403 &Seiten"}));

  // Tabbed mode fills the tabbed menu's panels too; a panel registered
  // since is added to both.
  model.tabbed = 1;
  model.panels.push_back(
      {CKL_ByteString("ShowHideAnnotManager"), 45404, CKL_WideString(u"Commen&ts")});
  manager.BuildPanelsMenu(frame, FALSE);
  EXPECT_EQ(model.navigation_menu.size(), 3u);
  EXPECT_EQ(MenuLines(model.tabbed_navigation_menu),
            (Names{"ShowHideBookmarks 45401 &Bookmarks", "ShowHideThumbnails 45403 &Seiten",
                   "ShowHideAnnotManager 45404 Commen&ts"}));
  // A menu that does not exist is left alone.
  model.has_tabbed_navigation = false;
  manager.BuildPanelsMenu(frame, TRUE);
  EXPECT_EQ(model.navigation_menu.size(), 3u);
}

TEST_F(ToolbarManagerTest, DefaultLabelsFollowTheButtonsAToolbarStillHas) {
  MakeDefaults();
  chrome_fake::Toolbar* basic = model.Find("Basic");
  ASSERT_NE(basic, nullptr);
  // The frame takes Open off Basic before a language change labels again.
  model.RemoveButton(FakeToolbarModel::Handle(basic),
                     FakeToolbarModel::Handle(basic->buttons.front().get()));
  manager.SetDefaultButtonLabels();
  ASSERT_EQ(basic->buttons.front()->command, 57603);
  EXPECT_EQ(basic->buttons.front()->label, u"#62038");  // Save
  EXPECT_EQ(basic->buttons.back()->label, u"#62055");   // Hand
}

TEST_F(ToolbarManagerTest, TabbedModeKeepsFavoriteSmallAndLeavesTheClassicMenuAlone) {
  MakeDefaults();
  model.AddToolbar("Probe", frame, {6100});
  model.tabbed = 1;
  LoadHive("");
  manager.LoadFavorites();
  KitToolbar* favorite = model.Find("Favorite")->host->GetWindow();
  EXPECT_TRUE(favorite->IsLocked());
  EXPECT_EQ(favorite->GetButtonSize().cx, 23);
  EXPECT_EQ(favorite->GetImageSize().cx, 16);
  // The tabbed toolbar lists the toolbars; the classic menu stays as it is.
  manager.BuildToolbarsMenu(frame, 33246, FALSE);
  EXPECT_EQ(model.toolbars_menu.size(), 1u);
  // Without a tabbed toolbar to expand, showing all leaves the bars alone.
  model.ShowToolbar(FakeToolbarModel::Handle(model.Find("Probe")), false, false);
  manager.ShowAllToolbars(frame, 5);
  EXPECT_FALSE(Shown("Probe"));
}

}  // namespace chrome_toolbarmanager_test
