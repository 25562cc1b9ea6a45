// Saved docking state: a layout of docked, shared, tabbed, floating and
// pinned panes saved, the frame destroyed and rebuilt, loaded back the
// same; a floating rectangle off every monitor comes back on screen;
// panes saved without the manager's layout (row index 0) dock by their
// recent side.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/kit/kit_registry.h"
#include "platform/kit/kit_workspace.h"
#include "platform/kit/tests/kit_dock_fixture.h"
#include "platform/win/backend.h"
#include "platform/win/win_window.h"

namespace kit_dock_test {
namespace {

struct Snapshot {
  std::map<UINT, RECT> docked;    // pane or group id -> rectangle in the frame
  std::map<UINT, RECT> floating;  // pane id -> its frame's window rectangle
  std::vector<UINT> tabs;         // the group's panes in tab order
  UINT active = 0;
  UINT group_id = 0;
  std::vector<UINT> pinned;
};

class DockStateTest : public DockTest {
 protected:
  std::vector<KitDockingPane*> MakePanes() {
    static constexpr struct {
      UINT id;
      const char16_t* caption;
    } kPanes[] = {{0xA01, u"Bookmarks"}, {0xA02, u"Pages"}, {0xA03, u"Layers"},
                  {0xA04, u"Comments"},  {0xA05, u"Files"}, {0xA06, u"Fields"}};
    std::vector<KitDockingPane*> panes;
    for (const auto& p : kPanes) panes.push_back(Pane(p.id, p.caption));
    return panes;
  }

  Snapshot Take() {
    ui.RunUntilIdle();
    Snapshot s;
    for (KitDockingPane* pane : manager->Panes()) {
      const UINT id = static_cast<UINT>(pane->GetDlgCtrlID());
      if (pane->IsDocked()) s.docked[id] = InFrame(pane->m_hWnd);
      if (pane->IsFloating()) s.floating[id] = Screen(pane->GetParentMiniFrame()->m_hWnd);
      if (pane->IsAutoHideMode()) s.pinned.push_back(id);
      if (auto* group = FwDynamicDowncast<KitTabbedPane>(pane)) {
        s.group_id = id;
        for (KitDockingPane* tab : group->GetPanes()) s.tabs.push_back(tab->GetDlgCtrlID());
        s.active = group->GetActivePane()->GetDlgCtrlID();
      }
    }
    return s;
  }

  void Rebuild() {
    frame->DestroyWindow();
    ui.RunUntilIdle();
    MakeFrame();
    MakePanes();
  }
};

void ExpectSame(const Snapshot& a, const Snapshot& b) {
  ASSERT_EQ(a.docked.size(), b.docked.size());
  for (const auto& [id, rect] : a.docked) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(b.docked.count(id));
    EXPECT_EQ(Tie(rect), Tie(b.docked.at(id)));
  }
  ASSERT_EQ(a.floating.size(), b.floating.size());
  for (const auto& [id, rect] : a.floating) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(b.floating.count(id));
    EXPECT_EQ(Tie(rect), Tie(b.floating.at(id)));
  }
  EXPECT_EQ(a.tabs, b.tabs);
  EXPECT_EQ(a.active, b.active);
  EXPECT_EQ(a.group_id, b.group_id);
  EXPECT_EQ(a.pinned, b.pinned);
}

TEST_F(DockStateTest, LayoutRoundTripsThroughAFrameRebuiltFromScratch) {
  std::vector<KitDockingPane*> p = MakePanes();
  ASSERT_TRUE(p[0]->DockToFrameWindow(CBRS_ALIGN_LEFT));
  ASSERT_TRUE(p[1]->DockBeside(p[0]));  // shares the left strip
  p[1]->m_nAlongSize = 0;
  ASSERT_TRUE(p[2]->DockToFrameWindow(CBRS_ALIGN_RIGHT));
  KitTabbedPane* group = p[3]->AttachToTabWnd(p[2]);
  ASSERT_NE(group, nullptr);
  // The first tab is the active one when saved.
  group->GetUnderlyingWindow()->SetActiveTab(0);
  ASSERT_TRUE(p[4]->FloatControlBar(RECT{300, 220, 520, 400}));
  const RECT high{0, 0, 10, 90};
  ASSERT_TRUE(p[5]->DockToFrameWindow(CBRS_ALIGN_TOP, &high));
  ASSERT_TRUE(p[5]->SetAutoHideMode(TRUE));
  // A splitter moved by hand.
  ui.RunUntilIdle();
  ui.Drag(p[0]->m_pDefaultSlider->m_hWnd, POINT{2, 200}, POINT{37, 200}, 2);
  const Snapshot before = Take();
  ASSERT_EQ(before.docked.size(), 3u);
  ASSERT_EQ(before.tabs.size(), 2u);
  ASSERT_EQ(before.active, 0xA03u);

  ASSERT_TRUE(manager->SaveState(kPrefix));
  const std::string hive = Hive();
  for (const char* key :
       {"ControlBar-2561]", "ControlBar-2564]", "ControlBar-2566]", "DockManager]"})
    EXPECT_NE(hive.find(key), std::string::npos) << key << "\n" << hive;
  EXPECT_NE(hive.find("\"Tabs\"=hex:03,0a,00,00,04,0a,00,00"), std::string::npos) << hive;
  EXPECT_NE(hive.find("\"ActiveTab\"=dword:00000000"), std::string::npos) << hive;

  Rebuild();
  ASSERT_TRUE(manager->LoadState(kPrefix));
  ExpectSame(before, Take());
  // Saving the loaded layout again writes the same layout record.
  auto layout = [](const std::string& text) { return text.substr(text.find("DockManager]")); };
  ASSERT_TRUE(manager->SaveState(kPrefix));
  EXPECT_EQ(layout(Hive()), layout(hive));
}

TEST_F(DockStateTest, AFloatingRectangleOffEveryMonitorComesBackOnTheNearestOne) {
  std::vector<KitDockingPane*> p = MakePanes();
  ASSERT_TRUE(p[0]->FloatControlBar(RECT{300, 220, 520, 400}));
  ASSERT_TRUE(manager->SaveState(kPrefix));
  struct Case {
    const char* name;
    std::vector<plat::MonitorDesc> monitors;  // empty: the session's screen
    RECT saved;
    RECT work;  // where the frame must come back
  } cases[] = {
      {"beyond the screen", {}, {5000, 4000, 5220, 4180}, {0, 0, 1280, 984}},
      {"beyond the second of two",
       {{RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 728}, true},
        {RECT{1024, 0, 2304, 1024}, RECT{1024, 0, 2304, 984}, false}},
       {3000, 500, 3220, 680},
       {1024, 0, 2304, 984}},
      {"above the first of two",
       {{RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 728}, true},
        {RECT{1024, 0, 2304, 1024}, RECT{1024, 0, 2304, 984}, false}},
       {100, -900, 320, -720},
       {0, 0, 1024, 728}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    if (!k.monitors.empty()) ui.SetMonitors(k.monitors);
    {
      KitRegistry reg(false);
      ASSERT_TRUE(reg.Open(KitGetRegSectionPath(u"ControlBar-2561", kPrefix).c_str()));
      ASSERT_TRUE(reg.Write(kKitBarValueRectRecentFloat, k.saved));
    }
    Rebuild();
    ASSERT_TRUE(manager->LoadState(kPrefix));
    KitDockingPane* pane = manager->FindPane(0xA01);
    ASSERT_TRUE(pane->IsFloating());
    const RECT r = Screen(pane->GetParentMiniFrame()->m_hWnd);
    EXPECT_EQ(r.right - r.left, 220);
    EXPECT_GE(r.left, k.work.left);
    EXPECT_LE(r.right, k.work.right);
    EXPECT_GE(r.top, k.work.top);
    EXPECT_LE(r.top + KitMiniFrame::kBorder + pane->GetParentMiniFrame()->GetCaptionHeight(),
              k.work.bottom);
  }
}

TEST_F(DockStateTest, PanesSavedWithoutTheLayoutDockByTheirRecentSideWithRowIndexZero) {
  std::vector<KitDockingPane*> p = MakePanes();
  ASSERT_TRUE(p[0]->DockToFrameWindow(CBRS_ALIGN_RIGHT));
  ASSERT_TRUE(p[1]->DockToFrameWindow(CBRS_ALIGN_TOP));
  ASSERT_TRUE(manager->SaveState(kPrefix));
  {
    // What a program's own pane saving leaves: row index 0, no layout.
    KitRegistry reg(false);
    ASSERT_TRUE(reg.Open(KitGetRegSectionPath(kKitDockManagerKey, kPrefix).c_str()));
    ASSERT_TRUE(reg.WriteBinary(u"Layout", nullptr, 0));
    for (KitDockingPane* pane : {p[0], p[1]}) {
      KitRegistry bar(false);
      ASSERT_TRUE(bar.Open(pane->StatePath(kPrefix, -1, UINT(-1)).c_str()));
      ASSERT_TRUE(bar.Write(kKitBarValueRecentRowIndex, 0));
    }
  }
  Rebuild();
  ASSERT_TRUE(manager->LoadState(kPrefix));
  ui.RunUntilIdle();
  KitDockingPane* right = manager->FindPane(0xA01);
  KitDockingPane* top = manager->FindPane(0xA02);
  ASSERT_TRUE(right->IsDocked());
  ASSERT_TRUE(top->IsDocked());
  EXPECT_EQ(right->GetCurrentAlignment(), DWORD(CBRS_ALIGN_RIGHT));
  EXPECT_EQ(top->GetCurrentAlignment(), DWORD(CBRS_ALIGN_TOP));
  EXPECT_EQ(InFrame(right->m_hWnd).right, Client().right);
  EXPECT_EQ(InFrame(right->m_hWnd).right - InFrame(right->m_hWnd).left, 200);
  // A pane saved before it was ever shown stays hidden.
  EXPECT_FALSE(manager->FindPane(0xA03)->IsWindowVisible());
}

}  // namespace
}  // namespace kit_dock_test
