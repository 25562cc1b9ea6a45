// A frame's panel layout in the hive and in the per-document history:
// saving every pane with the shared sizes, loading it into a new frame's
// panes, the frame with a panel never saved, the history's own layout per
// file, and finding a restored group's tabs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/chrome/creader_docklayout.h"
#include "app/chrome/tests/chrome_docking_fixture.h"
#include "app/core/config/creader_filehistory.h"
#include "app/core/config/creader_preferences.h"
#include "platform/kit/kit_registry.h"
#include "platform/kit/kit_tabbed_pane.h"

namespace chrome_docking_layout_test {
namespace {

using chrome_docking_test::KeyOf;
using chrome_docking_test::TestChromeHost;
using chrome_docking_test::Tie;

class DockLayoutStateTest : public chrome_docking_test::DockLayoutTest {
 protected:
  void SetUp() override {
    DockLayoutTest::SetUp();
    saved_use_ = Reader_GetPreferences().bUseHistoryOpening;
    saved_max_ = Reader_GetPreferences().nSaveMaxSize;
    Reader_SetChromeHost(&host_);
  }
  void TearDown() override {
    Reader_GetPreferences().bUseHistoryOpening = saved_use_;
    Reader_GetPreferences().nSaveMaxSize = saved_max_;
    DockLayoutTest::TearDown();
  }

  // Three panes in one group on the left; the layout borrows them.
  void Fill(CReader_DockLayout& layout, const char* extra = nullptr) {
    const char* names[] = {"Bookmarks", "Pages", "Layers"};
    CKL_DockingControlBar* first = nullptr;
    for (const char* name : names) {
      CKL_DockingControlBar* pane = Pane(name, 0);
      layout.AddBar(name, pane);
      if (!first) {
        EXPECT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_LEFT));
        first = pane;
      } else {
        EXPECT_NE(pane->AttachToTabWnd(first), nullptr);
      }
      pane->m_bPlaced = TRUE;
    }
    if (extra) layout.AddBar(extra, Pane(extra, 0));
  }

  TestChromeHost host_;
  int32_t saved_use_ = 0;
  int32_t saved_max_ = 0;
};

TEST_F(DockLayoutStateTest, SaveWritesEveryPaneAndTheSharedSizes) {
  CReader_DockLayout layout(frame->m_hWnd);
  Fill(layout);
  CReader_DockLayout::SharedSizes().leftWidth = 300;
  CReader_DockLayout::SharedSizes().bottomHeight = 120;
  layout.SaveLayout(0);
  EXPECT_TRUE(layout.GetSavedStates().empty());
  EXPECT_EQ(layout.GetLeftWidth(), 300);
  EXPECT_EQ(layout.GetBottomHeight(), 120);

  for (const char16_t* name : {u"Bookmarks", u"Pages", u"Layers"}) {
    KitRegistry reg(true);
    ASSERT_TRUE(reg.Open(KeyOf(name).c_str()));
    int tabbed = 0, count = 0;
    EXPECT_TRUE(reg.Read(u"IsTabbed", tabbed));
    EXPECT_TRUE(reg.Read(u"Count", count));
    EXPECT_EQ(tabbed, 1);
    EXPECT_EQ(count, 3);
  }
  KitRegistry reg(true);
  ASSERT_TRUE(reg.Open(u"SOFTWARE\\Tanvik\\Pagory\\Windows\\Panels"));
  int left = 0, bottom = 0;
  EXPECT_TRUE(reg.Read(u"LeftWidth", left));
  EXPECT_TRUE(reg.Read(u"BottomHeight", bottom));
  EXPECT_EQ(left, 300);
  EXPECT_EQ(bottom, 120);
}

TEST_F(DockLayoutStateTest, ANewFrameLoadsTheSavedGroupAndSizes) {
  {
    CReader_DockLayout layout(frame->m_hWnd);
    Fill(layout);
    CReader_DockLayout::SharedSizes().leftWidth = 260;
    layout.SaveLayout(0);
  }
  CReader_DockLayout::SharedSizes() = CReader_PanelAreaSizes{};
  CReader_DockLayout later(frame->m_hWnd);
  for (const char* name : {"Bookmarks", "Pages", "Layers"}) later.AddBar(name, Pane(name));
  ASSERT_EQ(later.LoadLayoutFromRegistry(), 1);
  EXPECT_EQ(later.GetLeftWidth(), 260);
  EXPECT_EQ(CReader_DockLayout::SharedSizes().leftWidth, 260);
  EXPECT_EQ(later.IsRestoredFromHistory(), 0);

  // The group's tabs are found by their restored group id and index.
  auto* first = static_cast<CKL_DockingControlBar*>(later.FindBar("Bookmarks"));
  ASSERT_EQ(first->m_bRestoredTabbed, 1);
  const int group = first->m_nRestoredGroupId;
  EXPECT_EQ(later.FindBarInGroup(group, 1), later.FindBar("Bookmarks"));
  EXPECT_EQ(later.FindBarInGroup(group, 2), later.FindBar("Pages"));
  EXPECT_EQ(later.FindBarInGroup(group, 3), later.FindBar("Layers"));
  EXPECT_EQ(later.FindBarInGroup(group, 4), nullptr);
  EXPECT_EQ(later.FindBarInGroup(group + 1, 1), nullptr);
  // The last tab added was the active one.
  auto* layers = static_cast<CKL_DockingControlBar*>(later.FindBar("Layers"));
  EXPECT_EQ(layers->m_bRestoredActive, 1);
  EXPECT_EQ(first->m_bRestoredActive, 0);
}

TEST_F(DockLayoutStateTest, APanelNeverSavedMakesTheLoadFail) {
  {
    CReader_DockLayout layout(frame->m_hWnd);
    Fill(layout);
    layout.SaveLayout(0);
  }
  CReader_DockLayout later(frame->m_hWnd);
  for (const char* name : {"Bookmarks", "Pages", "Layers", "Attachments"})
    later.AddBar(name, Pane(name));
  EXPECT_EQ(later.LoadLayoutFromRegistry(), 0);
  // A frame whose panes are not the program's has nothing to load either.
  CReader_DockLayout plain(frame->m_hWnd);
  auto* kit_pane = new KitDockingPane;
  ASSERT_TRUE(kit_pane->Create(u"Kit", frame, SIZE{100, 100}, TRUE, 7));
  plain.AddBar("Kit", kit_pane);
  EXPECT_EQ(plain.LoadLayoutFromRegistry(), 0);
}

TEST_F(DockLayoutStateTest, HistoryRecordsAreKeptOnlyWhileTheHistoryIsOn) {
  CReader_DockLayout layout(frame->m_hWnd);
  Fill(layout);
  const struct {
    int use_history, max_size, with_history;
    size_t kept;
  } kCases[] = {
      {1, 200, 1, 3},
      {1, 200, 0, 0},
      {0, 200, 1, 0},
      {1, 0, 1, 0},
  };
  for (const auto& c : kCases) {
    Reader_GetPreferences().bUseHistoryOpening = c.use_history;
    Reader_GetPreferences().nSaveMaxSize = c.max_size;
    layout.SaveLayout(c.with_history);
    EXPECT_EQ(layout.GetSavedStates().size(), c.kept) << c.use_history << c.max_size;
  }
  layout.ClearSavedStates();
  EXPECT_TRUE(layout.GetSavedStates().empty());
}

TEST_F(DockLayoutStateTest, EachFileGetsItsOwnLayoutBackFromTheHistory) {
  Reader_GetPreferences().bUseHistoryOpening = 1;
  CReader_FileHistory history(nullptr, 10);
  host_.history = &history;

  // Two files whose layouts differ in the left width and Layers' width.
  const struct {
    const char16_t* path;
    int left;
  } kFiles[] = {{u"/docs/a.pdf", 210}, {u"/docs/b.pdf", 330}};
  for (const auto& f : kFiles) {
    CReader_DockLayout layout(frame->m_hWnd);
    Fill(layout);
    CReader_DockLayout::SharedSizes().leftWidth = f.left;
    layout.SaveLayout(1);
    ASSERT_EQ(layout.GetSavedStates().size(), 3u);
    CReader_DockingState docking;
    for (const auto& state : layout.GetSavedStates()) docking.panels.push_back(*state);
    docking.panels[2].MRUWidth = f.left / 2;
    docking.LeftWidth = layout.GetLeftWidth();
    docking.BottomHeight = layout.GetBottomHeight();
    CReader_ViewState view;
    view.path = f.path;
    history.Remember(view, &docking);
  }

  for (const auto& f : kFiles) {
    CReader_DockLayout later(frame->m_hWnd);
    for (const char* name : {"Bookmarks", "Pages", "Layers"}) later.AddBar(name, Pane(name));
    ASSERT_EQ(later.LoadLayout(f.path), 1);
    EXPECT_EQ(later.IsRestoredFromHistory(), 1);
    EXPECT_EQ(later.GetLeftWidth(), f.left);
    auto* layers = static_cast<CKL_DockingControlBar*>(later.FindBar("Layers"));
    EXPECT_EQ(layers->m_nMRUWidth, f.left / 2);
    EXPECT_EQ(layers->m_nRestoredIndex, 3);
    EXPECT_TRUE(layers->IsRestoredFromRegistry());
  }

  // A file the history does not know falls back to the hive.
  CReader_DockLayout other(frame->m_hWnd);
  for (const char* name : {"Bookmarks", "Pages", "Layers"}) other.AddBar(name, Pane(name));
  EXPECT_EQ(other.LoadLayout(u"/docs/c.pdf"), 1);
  EXPECT_EQ(other.IsRestoredFromHistory(), 0);
}

TEST_F(DockLayoutStateTest, HandEditedSizesOfTheWrongKindOrSignReadAsUnknown) {
  CReader_DockLayout layout(frame->m_hWnd);
  Fill(layout);
  layout.SaveLayout(0);
  {
    KitRegistry reg(false);
    ASSERT_TRUE(reg.Open(u"SOFTWARE\\Tanvik\\Pagory\\Windows\\Panels"));
    reg.Write(u"LeftWidth", u"wide");
    reg.Write(u"BottomHeight", -40);
  }
  CReader_DockLayout::SharedSizes().leftWidth = 99;
  ASSERT_EQ(layout.LoadLayoutFromRegistry(), 1);
  EXPECT_EQ(layout.GetLeftWidth(), 0);
  EXPECT_EQ(layout.GetBottomHeight(), 0);
  EXPECT_EQ(CReader_DockLayout::SharedSizes().leftWidth, 0);
}

}  // namespace
}  // namespace chrome_docking_layout_test
