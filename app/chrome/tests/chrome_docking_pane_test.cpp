// The navigation panels' docking pane: the panel it hosts, the 14 values of
// its saved placement as they stand in the hive, reading them back (also
// from a hive edited by hand), the in-memory record of the per-document
// history, and the pane's behaviour while the program runs in place.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/chrome/creader_multiminiframewnd.h"
#include "app/chrome/docking/ckl_dockingcontrolbar.h"
#include "app/chrome/tests/chrome_docking_fixture.h"
#include "app/core/config/creader_filehistory.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_mdi_frame_wnd.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_registry.h"
#include "platform/kit/kit_tabbed_pane.h"
#include "platform/kit/kit_workspace.h"
#include "platform/settings/settings_store.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"

namespace chrome_docking_pane_test {
namespace {

using chrome_docking_test::DockingPaneTest;
using chrome_docking_test::KeyOf;
using chrome_docking_test::TestChromeHost;
using chrome_docking_test::Tie;

TEST_F(DockingPaneTest, StartsWithTheDefaultsOfAFreshPane) {
  CKL_DockingControlBar pane;
  const CReader_PanelInfo* info = pane.GetPanelInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->panelWindow, nullptr);
  EXPECT_TRUE(info->name.IsEmpty());
  EXPECT_EQ(info->tabLocation, 2);
  EXPECT_EQ(info->callback, nullptr);
  EXPECT_EQ(info->activatedOnce, 0);
  EXPECT_EQ(pane.m_nImageIndex, -1);
  EXPECT_EQ(pane.m_bShown, 1);
  EXPECT_EQ(pane.m_bRestoredActive, 0);
  EXPECT_FALSE(pane.m_bPlaced);
  EXPECT_EQ(pane.m_pMiniFrameRTC, &CReader_MultiMiniFrameWnd::kClass);
}

TEST_F(DockingPaneTest, SetPanelGivesThePaneThePanelsIdAndCaption) {
  CKL_DockingControlBar* pane = Pane("Bookmarks", 1234);
  EXPECT_EQ(pane->GetDlgCtrlID(), 1234);
  char16_t text[64] = {};
  GetWindowTextW(pane->m_hWnd, text, 64);
  EXPECT_EQ(std::u16string(text), u"Bookmarks");
  // A named pane without a window saves 0 as its id.
  EXPECT_EQ(Pane("Named")->GetDlgCtrlID(), 0);

  pane->SetTexts(u"New caption", u"New title");
  GetWindowTextW(pane->m_hWnd, text, 64);
  EXPECT_EQ(std::u16string(text), u"New caption");
  EXPECT_EQ(std::u16string(pane->GetPanelInfo()->title), u"New title");

  // The panel window fills the pane's client area.
  ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_LEFT));
  frame->RecalcLayout();
  pane->AdjustLayout();
  RECT client{}, panel{};
  pane->GetClientRect(&client);
  ::GetWindowRect(pane->GetPanelInfo()->panelWindow, &panel);
  EXPECT_EQ(panel.right - panel.left, client.right - client.left);
  EXPECT_EQ(panel.bottom - panel.top, client.bottom - client.top);
  EXPECT_TRUE(::IsWindowVisible(pane->GetPanelInfo()->panelWindow));
}

TEST_F(DockingPaneTest, SaveWritesTheFourteenValuesOfADockedPane) {
  CKL_DockingControlBar* pane = Pane("Bookmarks", 301);
  ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_LEFT));
  pane->m_nRecentRowIndex = 5;  // never stored
  ASSERT_EQ(pane->SavePanelState(), 1);
  EXPECT_EQ(pane->m_nRecentRowIndex, 0);
  // The kit refreshes the width it remembers while the pane is docked.
  const int mru = pane->m_nMRUWidth;
  EXPECT_GT(mru, 0);

  KitRegistry reg(true);
  ASSERT_TRUE(reg.Open(KeyOf(u"Bookmarks").c_str()));
  const struct {
    const char16_t* name;
    int value;
  } kDwords[] = {
      {u"Count", 0},      {u"Index", 0},          {u"ParentWnd", 0},
      {u"Active", 1},     {u"IsTabbed", 0},       {u"ID", 301},
      {u"IsFloating", 0}, {u"MRUWidth", mru},     {u"PinState", 0},
      {u"IsVisible", 1},  {u"RecentRowIndex", 0}, {u"RecentFrameAlignment", CBRS_ALIGN_LEFT},
  };
  for (const auto& c : kDwords) {
    int value = -1;
    EXPECT_TRUE(reg.Read(c.name, value)) << std::string(c.name, c.name + 3);
    EXPECT_EQ(value, c.value) << std::string(c.name, c.name + 3);
  }
  for (const char16_t* name : {u"RectRecentFloat", u"RectRecentDocked"}) {
    std::vector<BYTE> bytes;
    EXPECT_TRUE(reg.ReadBinary(name, bytes));
    EXPECT_EQ(bytes.size(), 16u);
  }
  RECT docked{};
  ASSERT_TRUE(reg.Read(u"RectRecentDocked", docked));
  EXPECT_GT(docked.right - docked.left, 1);
  // The key holds the 14 values and nothing of the kit's own bar state.
  EXPECT_FALSE(reg.HasValue(u"IsDefaultLayout"));
  const std::string hive = ui.Settings().Dump(plat::SettingsRoot::kCurrentUser);
  EXPECT_NE(hive.find("Panels"), std::string::npos) << hive;
}

TEST_F(DockingPaneTest, TabsOfAGroupSaveTheirPlaceAndOnlyTheActiveOneIsActive) {
  CKL_DockingControlBar* first = Pane("Pages", 11);
  CKL_DockingControlBar* second = Pane("Layers", 12);
  ASSERT_TRUE(first->DockToFrameWindow(CBRS_ALIGN_LEFT));
  KitTabbedPane* group = second->AttachToTabWnd(first);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->GetActivePane(), second);
  ASSERT_EQ(first->SavePanelState(), 1);
  ASSERT_EQ(second->SavePanelState(), 1);

  const struct {
    const char16_t* name;
    int index, active;
  } kCases[] = {{u"Pages", 1, 0}, {u"Layers", 2, 1}};
  for (const auto& c : kCases) {
    KitRegistry reg(true);
    ASSERT_TRUE(reg.Open(KeyOf(c.name).c_str()));
    int count = 0, index = 0, parent = 0, active = -1, tabbed = 0;
    EXPECT_TRUE(reg.Read(u"Count", count));
    EXPECT_TRUE(reg.Read(u"Index", index));
    EXPECT_TRUE(reg.Read(u"ParentWnd", parent));
    EXPECT_TRUE(reg.Read(u"Active", active));
    EXPECT_TRUE(reg.Read(u"IsTabbed", tabbed));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(parent, group->GetDlgCtrlID());
    EXPECT_EQ(active, c.active);
    EXPECT_EQ(tabbed, 1);
  }

  CReader_PanelState record;
  ASSERT_EQ(first->FillPanelState(&record), 1);
  EXPECT_EQ(std::u16string(record.name), u"Pages");
  EXPECT_EQ(std::tie(record.IsTabbed, record.Count, record.Index, record.Active),
            std::make_tuple(1, 2, 1, 0));
  EXPECT_EQ(record.ParentWnd, group->GetDlgCtrlID());
}

TEST_F(DockingPaneTest, AFloatingPaneSavesItsMiniFramesRectangle) {
  CKL_DockingControlBar* pane = Pane("Attachments", 21);
  ASSERT_TRUE(pane->FloatControlBar(RECT{200, 150, 460, 400}));
  KitMiniFrame* mini = pane->GetParentMiniFrame();
  ASSERT_NE(mini, nullptr);
  EXPECT_EQ(mini->GetRuntimeClass(), &CReader_MultiMiniFrameWnd::kClass);
  RECT expected{};
  mini->GetWindowRect(&expected);
  ASSERT_EQ(pane->SavePanelState(), 1);

  KitRegistry reg(true);
  ASSERT_TRUE(reg.Open(KeyOf(u"Attachments").c_str()));
  RECT floating{};
  int is_floating = 0;
  ASSERT_TRUE(reg.Read(u"RectRecentFloat", floating));
  ASSERT_TRUE(reg.Read(u"IsFloating", is_floating));
  EXPECT_EQ(Tie(floating), Tie(expected));
  EXPECT_EQ(is_floating, 1);
}

TEST_F(DockingPaneTest, APaneWithoutANameIsNeitherSavedNorLoaded) {
  CKL_DockingControlBar* pane = Pane("");
  const std::string before = ui.Settings().Dump(plat::SettingsRoot::kCurrentUser);
  EXPECT_EQ(pane->SavePanelState(), 0);
  EXPECT_EQ(pane->LoadPanelState(), 0);
  EXPECT_EQ(ui.Settings().Dump(plat::SettingsRoot::kCurrentUser), before);
  // Nor without a workspace.
  CKL_DockingControlBar* named = Pane("Bookmarks");
  workspace.CleanUp();
  ASSERT_EQ(KitWorkspace::GetInstance(), nullptr);
  EXPECT_EQ(named->SavePanelState(), 0);
}

TEST_F(DockingPaneTest, LoadReadsBackWhatSaveWroteAndKeepsGroupValuesOfAnUntabbedKey) {
  CKL_DockingControlBar* saved = Pane("Bookmarks", 41);
  ASSERT_TRUE(saved->DockToFrameWindow(CBRS_ALIGN_LEFT));
  ASSERT_EQ(saved->SavePanelState(), 1);

  CKL_DockingControlBar* loaded = Pane("Bookmarks");
  loaded->m_nRestoredGroupId = 9951;
  loaded->m_nRestoredIndex = 3;
  loaded->m_nRestoredCount = 4;
  EXPECT_EQ(loaded->LoadPanelState(), 1);
  EXPECT_TRUE(loaded->IsRestoredFromRegistry());
  EXPECT_EQ(loaded->GetDlgCtrlID(), 41);
  EXPECT_EQ(Tie(loaded->m_rectRecentDocked), Tie(saved->m_rectRecentDocked));
  EXPECT_EQ(loaded->m_dwRecentAlignment, static_cast<DWORD>(CBRS_ALIGN_LEFT));
  EXPECT_EQ(loaded->m_nMRUWidth, saved->m_nMRUWidth);
  EXPECT_EQ(loaded->m_bRestoredActive, 1);
  EXPECT_EQ(loaded->m_bRestoredTabbed, 0);
  // "IsTabbed" 0: the old group values stay.
  EXPECT_EQ(
      std::tie(loaded->m_nRestoredGroupId, loaded->m_nRestoredIndex, loaded->m_nRestoredCount),
      std::make_tuple(9951, 3, 4));

  EXPECT_EQ(Pane("NeverSaved")->LoadPanelState(), 0);
}

// A pane saves at every resize of a layout; a save with nothing new leaves
// the settings file as it is, and one with a change writes it.
TEST_F(DockingPaneTest, ASaveWithNothingNewLeavesTheSettingsFileUntouched) {
  namespace fs = std::filesystem;
  const fs::path folder =
      fs::temp_directory_path() / ("chrome_dock_save_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::unique_ptr<plat::SettingsStore> store =
      plat::SettingsStore::CreateInFolder(folder.string(), "");
  ASSERT_NE(store, nullptr);
  plat::SettingsStore::SetCurrent(store.get());
  struct Restore {
    plat::SettingsStore* store;
    ~Restore() { plat::SettingsStore::SetCurrent(store); }
  } restore{&ui.Settings()};
  // The file's identity: every write replaces it with a new one.
  auto stamp = [&] {
    std::vector<std::pair<std::string, uintmax_t>> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
      struct stat st {};
      if (::stat(entry.path().c_str(), &st) == 0)
        files.emplace_back(entry.path().filename().string(), static_cast<uintmax_t>(st.st_ino));
    }
    std::sort(files.begin(), files.end());
    return files;
  };

  CKL_DockingControlBar* pane = Pane("Bookmarks", 51);
  ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_LEFT));
  ASSERT_EQ(pane->SavePanelState(), 1);
  const auto first = stamp();
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(pane->SavePanelState(), 1);
  EXPECT_EQ(stamp(), first);

  ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_RIGHT));
  ASSERT_EQ(pane->SavePanelState(), 1);
  EXPECT_NE(stamp(), first);
  KitRegistry reg(true);
  ASSERT_TRUE(reg.Open(KeyOf(u"Bookmarks").c_str()));
  int alignment = 0;
  ASSERT_TRUE(reg.Read(u"RecentFrameAlignment", alignment));
  EXPECT_EQ(alignment, CBRS_ALIGN_RIGHT);
  reg.Close();
  plat::SettingsStore::SetCurrent(restore.store);
  store.reset();
  fs::remove_all(folder);
}

TEST_F(DockingPaneTest, HandEditedValuesOfTheWrongKindCountAsMissing) {
  {
    KitRegistry reg(false);
    ASSERT_TRUE(reg.Open(KeyOf(u"Bookmarks").c_str()));
    reg.Write(u"IsTabbed", 1);
    reg.Write(u"Count", u"many");  // text where a number belongs
    reg.Write(u"Index", 2);
    reg.Write(u"ParentWnd", 9950);
    const BYTE eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    reg.WriteBinary(u"RectRecentDocked", eight, sizeof(eight));
    // A floating frame far off every screen.
    reg.Write(u"RectRecentFloat", RECT{90000, 90000, 90300, 90200});
    reg.Write(u"RecentFrameAlignment", 0x1234);
  }
  CKL_DockingControlBar* pane = Pane("Bookmarks");
  pane->m_rectRecentDocked = RECT{0, 0, 200, 500};
  pane->m_nRestoredCount = 6;
  ASSERT_EQ(pane->LoadPanelState(), 1);
  EXPECT_EQ(pane->m_nRestoredCount, 6);
  EXPECT_EQ(std::tie(pane->m_bRestoredTabbed, pane->m_nRestoredIndex, pane->m_nRestoredGroupId),
            std::make_tuple(1, 2, 9950));
  EXPECT_EQ(Tie(pane->m_rectRecentDocked), std::make_tuple(0, 0, 200, 500));
  // Its caption strip is back on the screen, and the alignment is a side.
  POINT caption{pane->m_rectRecentFloat.left + 5, pane->m_rectRecentFloat.top + 2};
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(caption, MONITOR_DEFAULTTONEAREST), &info));
  EXPECT_TRUE(PtInRect(&info.rcWork, caption));
  const DWORD alignment = pane->m_dwRecentAlignment;
  EXPECT_TRUE(alignment == CBRS_ALIGN_LEFT || alignment == CBRS_ALIGN_TOP ||
              alignment == CBRS_ALIGN_RIGHT || alignment == CBRS_ALIGN_BOTTOM);
}

TEST_F(DockingPaneTest, TheHistoryRecordCarriesAPanesStateToAnotherPane) {
  CKL_DockingControlBar* source = Pane("Thumbnails", 51);
  ASSERT_TRUE(source->DockToFrameWindow(CBRS_ALIGN_LEFT));
  source->m_nPinState = 1;
  CReader_PanelState record;
  record.RecentRowIndex = 9;
  EXPECT_EQ(source->FillPanelState(nullptr), 0);
  ASSERT_EQ(source->FillPanelState(&record), 1);
  EXPECT_EQ(std::u16string(record.name), u"Thumbnails");
  EXPECT_EQ(record.ID, 51);
  EXPECT_EQ(record.RecentRowIndex, 0);
  EXPECT_EQ(record.RecentFrameAlignment, static_cast<int32_t>(CBRS_ALIGN_LEFT));
  EXPECT_EQ(std::tie(record.IsTabbed, record.Active, record.IsFloating, record.IsVisible),
            std::make_tuple(0, 1, 0, 1));
  ASSERT_TRUE(record.RectRecentDocked.has_value());

  CKL_DockingControlBar* target = Pane("Thumbnails");
  EXPECT_EQ(target->ApplyPanelState(nullptr), 0);
  record.IsTabbed = 1;
  record.ParentWnd = 9952;
  record.Index = 2;
  record.Count = 3;
  ASSERT_EQ(target->ApplyPanelState(&record), 1);
  EXPECT_TRUE(target->IsRestoredFromRegistry());
  EXPECT_EQ(target->GetDlgCtrlID(), 51);
  EXPECT_EQ(Tie(target->m_rectRecentDocked), Tie(source->m_rectRecentDocked));
  EXPECT_EQ(std::tie(target->m_nMRUWidth, target->m_nPinState),
            std::make_tuple(record.MRUWidth, 1));
  EXPECT_EQ(std::tie(target->m_bRestoredTabbed, target->m_nRestoredGroupId,
                     target->m_nRestoredIndex, target->m_nRestoredCount),
            std::make_tuple(1, 9952, 2, 3));
}

TEST_F(DockingPaneTest, InPlaceAPaneCannotFloatAndIsMadeWithoutMultiPaneFloating) {
  TestChromeHost host;
  Reader_SetChromeHost(&host);
  CKL_DockingControlBar* outside = Pane("Outside");
  EXPECT_TRUE(outside->CanFloat());
  EXPECT_NE(outside->m_dwStyle & kReaderPaneFloatMulti, 0u);

  host.in_place = 1;
  CKL_DockingControlBar* inside = Pane("Inside");
  EXPECT_FALSE(inside->CanFloat());
  EXPECT_FALSE(outside->CanFloat());
  EXPECT_EQ(inside->m_dwStyle & kReaderPaneFloatMulti, 0u);
  EXPECT_FALSE(inside->FloatControlBar(RECT{100, 100, 300, 300}));
}

TEST_F(DockingPaneTest, ShowsOneCloseButtonAndNoDockingMenu) {
  CKL_DockingControlBar* pane = Pane("Bookmarks");
  ASSERT_EQ(pane->CaptionButtons().size(), 1u);
  EXPECT_EQ(pane->CaptionButtons()[0]->m_nHit, kKitHitPaneClose);
  EXPECT_FALSE(pane->OnShowControlBarMenu(POINT{10, 10}));
}

}  // namespace
}  // namespace chrome_docking_pane_test
