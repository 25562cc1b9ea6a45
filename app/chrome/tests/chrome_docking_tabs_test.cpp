// Panel tab groups: the default group collapses to its strip and expands
// to the left width, sizes between the two collapse it again, the
// remembered tab comes back, clicks on tabs switch, collapse, expand or
// only tell a bottom-group panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/chrome/creader_docklayout.h"
#include "app/chrome/docking/ckl_tabbedcontrolbar.h"
#include "app/chrome/docking/cpaneltabwnd.h"
#include "app/chrome/docking/ireader_panelcallback.h"
#include "app/chrome/tests/chrome_docking_fixture.h"
#include "platform/kit/kit_slider.h"
#include "platform/kit/kit_tabbed_pane.h"

namespace chrome_docking_tabs_test {
namespace {

constexpr const char* kNames[] = {"Bookmarks", "Pages", "Layers", "Attachments", "Comments"};

class CountingPanel : public IReader_PanelCallback {
 public:
  void OnPanelActivated() override { ++calls; }
  int calls = 0;
};

using chrome_docking_test::WidthOf;

class TabGroupTest : public chrome_docking_test::DockLayoutTest {
 protected:
  // The default layout of count panes; bottom marks panes of the bottom
  // group. Answers the group.
  CKL_TabbedControlBar* Apply(int count, std::vector<int> bottom = {}) {
    return ApplyPanes(layout, kNames, count, bottom, [&](int i) {
      CKL_DockingControlBar* pane = Pane(kNames[i]);
      pane->GetPanelInfo()->callback = &callbacks[i];
      return pane;
    });
  }
  std::string ActiveName(CKL_TabbedControlBar* group) {
    KitDockingPane* active = group->GetActivePane();
    for (int i = 0; i < layout.GetBarCount(); ++i)
      if (layout.GetBarAt(i) == active) return layout.GetNameAt(i);
    return "";
  }

  CReader_DockLayout layout{nullptr};
  CountingPanel callbacks[5];
};

TEST_F(TabGroupTest, TheDefaultGroupIsTheProgramsAndCollapsesToTheStrip) {
  CKL_TabbedControlBar* group = Apply(3);
  ASSERT_NE(group, nullptr);
  EXPECT_GE(static_cast<UINT>(group->GetDlgCtrlID()), kReaderFirstGroupId);
  EXPECT_LT(static_cast<UINT>(group->GetDlgCtrlID()), KitTabbedPane::kFirstGroupId);
  EXPECT_NE(group->GetPanelTabs(), nullptr);
  EXPECT_TRUE(group->IsCollapsed());
  EXPECT_EQ(WidthOf(group), kReaderStripWidth);
  EXPECT_NE(group->FindCaptionButton(kReaderHitCollapse), nullptr);
  EXPECT_EQ(layout.IsPanelHidden("Pages"), 1);

  // No width known yet: the group expands to 250.
  EXPECT_EQ(group->Expand(nullptr, 0), 1);
  ui.RunUntilIdle();
  EXPECT_FALSE(group->IsCollapsed());
  EXPECT_EQ(WidthOf(group), 250);
  EXPECT_EQ(CReader_DockLayout::SharedSizes().leftWidth, 250);
  EXPECT_EQ(layout.IsPanelHidden("Bookmarks"), 0);

  group->ToggleCollapsed();
  ui.RunUntilIdle();
  EXPECT_TRUE(group->IsCollapsed());
  EXPECT_EQ(WidthOf(group), kReaderStripWidth);
}

TEST_F(TabGroupTest, SizesBetweenTheStripAndAUsableWidthCollapseAgain) {
  CKL_TabbedControlBar* group = Apply(3);
  ASSERT_NE(group, nullptr);
  ASSERT_NE(group->m_pDefaultSlider, nullptr);
  struct Case {
    LONG width;
    bool collapsed;
    LONG result;
  };
  for (const Case& c : {Case{40, true, 28}, Case{60, false, 60}, Case{45, true, 28}}) {
    RECT r{};
    group->GetWindowRect(&r);
    frame->ScreenToClient(&r);
    group->SetWindowPos(nullptr, r.left, r.top, c.width, r.bottom - r.top,
                        SWP_NOZORDER | SWP_NOACTIVATE);
    ui.RunUntilIdle();
    EXPECT_EQ(static_cast<bool>(group->IsCollapsed()), c.collapsed) << c.width;
    EXPECT_EQ(WidthOf(group), c.result) << c.width;
  }
}

// A group the kit docks at a narrow width is left as the kit placed it
// (a collapse then would move the splitter inside the kit's own layout of
// the frame); a resize that is not the kit's collapses it as usual.
TEST_F(TabGroupTest, AGroupTheKitDocksNarrowIsNotCollapsedInTheDockingStep) {
  CKL_TabbedControlBar* group = Expanded(Apply(3));
  ASSERT_NE(group, nullptr);
  ASSERT_TRUE(group->FloatControlBar(RECT{400, 200, 640, 500}));
  ui.RunUntilIdle();
  ASSERT_TRUE(group->IsFloating());
  const RECT narrow{0, 0, 40, 300};
  ASSERT_TRUE(group->DockToFrameWindow(CBRS_ALIGN_LEFT, &narrow, 0));
  ui.RunUntilIdle();
  EXPECT_FALSE(group->IsResizingByKit());
  EXPECT_FALSE(group->IsCollapsed());
  EXPECT_EQ(WidthOf(group), 40);

  RECT r{};
  group->GetWindowRect(&r);
  frame->ScreenToClient(&r);
  group->SetWindowPos(nullptr, r.left, r.top, 45, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ui.RunUntilIdle();
  EXPECT_TRUE(group->IsCollapsed());
  EXPECT_EQ(WidthOf(group), kReaderStripWidth);
}

// The same holds for a group the docking step of another pane narrows: a
// wide pane docked at the frame's outer right edge leaves the expanded
// left group 44 pixels for a moment, and the group keeps its width for
// when the pane goes again.
TEST_F(TabGroupTest, ANeighbourADockingStepNarrowsIsNotCollapsed) {
  CKL_TabbedControlBar* group = Expanded(Apply(3));
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(WidthOf(group), 250);
  RECT client{};
  frame->GetClientRect(&client);
  // Both splitters take their 4 pixels beside their panes.
  const LONG wide = client.right - 44 - 2 * KitSlider::kWidth;
  CKL_DockingControlBar* pane = Pane("Wide");
  ASSERT_TRUE(pane->FloatControlBar(RECT{300, 200, 500, 400}));
  ui.RunUntilIdle();
  const RECT size{0, 0, wide, 300};
  ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_RIGHT, &size, kKitDockOuterEdge));
  ui.RunUntilIdle();
  EXPECT_EQ(WidthOf(group), 44);
  EXPECT_FALSE(group->IsCollapsed());
  EXPECT_FALSE(group->IsPlacedByKit());

  pane->ShowWindow(SW_HIDE);
  frame->RecalcLayout();
  ui.RunUntilIdle();
  EXPECT_FALSE(group->IsCollapsed());
  EXPECT_EQ(WidthOf(group), 250);
}

TEST_F(TabGroupTest, AMovedLeftSplitterRecordsTheGroupsWidth) {
  CKL_TabbedControlBar* group = Expanded(Apply(3));
  ASSERT_NE(group, nullptr);
  CReader_DockLayout::SharedSizes().leftSplitterMoved = 1;
  group->m_pDefaultSlider->Move(POINT{50, 0});
  ui.RunUntilIdle();
  EXPECT_EQ(WidthOf(group), 300);
  EXPECT_EQ(CReader_DockLayout::SharedSizes().leftWidth, 300);
  EXPECT_EQ(CReader_DockLayout::SharedSizes().leftSplitterMoved, 0);
}

TEST_F(TabGroupTest, ACollapseBringsBackTheRememberedTopGroupTab) {
  // Layers (index 2) belongs to the bottom group.
  CKL_TabbedControlBar* group = Apply(4, {2});
  ASSERT_NE(group, nullptr);
  CPanelTabWnd* tabs = group->GetPanelTabs();
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(group->Expand(nullptr, 0), 1);
  tabs->SetActiveTab(1);
  ASSERT_EQ(group->Collapse(0), 0);
  EXPECT_EQ(tabs->m_nRememberedTab, 1);
  EXPECT_EQ(ActiveName(group), "Pages");
  EXPECT_EQ(group->Collapse(0), 1);  // already collapsed

  ASSERT_EQ(group->Expand(nullptr, 0), 1);
  EXPECT_EQ(ActiveName(group), "Pages");
  tabs->SetActiveTab(2);
  ASSERT_EQ(group->Collapse(0), 0);
  EXPECT_EQ(ActiveName(group), "Bookmarks");
}

TEST_F(TabGroupTest, TabClicksSwitchCollapseExpandOrOnlyTellABottomPanel) {
  CKL_TabbedControlBar* group = Apply(4, {3});
  ASSERT_NE(group, nullptr);
  CPanelTabWnd* tabs = group->GetPanelTabs();
  ASSERT_NE(tabs, nullptr);
  ASSERT_TRUE(group->IsCollapsed());
  ASSERT_EQ(ActiveName(group), "Bookmarks");

  // Another top tab of a collapsed group: activated, the group expands.
  tabs->OnTabClick(1);
  EXPECT_EQ(ActiveName(group), "Pages");
  EXPECT_FALSE(group->IsCollapsed());
  EXPECT_EQ(callbacks[1].calls, 1);

  // A bottom-group tab: its panel is told, the page stays.
  tabs->OnTabClick(3);
  EXPECT_EQ(ActiveName(group), "Pages");
  EXPECT_EQ(callbacks[3].calls, 1);
  EXPECT_FALSE(group->IsCollapsed());

  // The active tab toggles the group.
  tabs->OnTabClick(1);
  EXPECT_TRUE(group->IsCollapsed());
  EXPECT_EQ(ActiveName(group), "Pages");
  tabs->OnTabClick(1);
  EXPECT_FALSE(group->IsCollapsed());
  EXPECT_EQ(callbacks[1].calls, 1);  // told once only

  // A bad index does nothing.
  tabs->OnTabClick(9);
  tabs->OnTabClick(-1);
  EXPECT_EQ(ActiveName(group), "Pages");
  EXPECT_EQ(tabs->SetTabImage(9, 3), 0);
  EXPECT_EQ(tabs->GetTabImage(9), 0);
  EXPECT_EQ(tabs->SetTabImage(0, 3), 1);
  EXPECT_EQ(tabs->GetTabImage(0), 3);
}

TEST_F(TabGroupTest, AGroupOfBottomPanesOnlyNeverSwitchesItsPage) {
  CKL_TabbedControlBar* group = Apply(2, {0, 1});
  ASSERT_NE(group, nullptr);
  ASSERT_TRUE(group->IsCollapsed());
  const std::string before = ActiveName(group);
  group->ToggleCollapsed();
  EXPECT_EQ(ActiveName(group), before);
  EXPECT_EQ(callbacks[0].calls, 1);  // the first visible tab's panel
  EXPECT_EQ(WidthOf(group), kReaderStripWidth);
}

TEST_F(TabGroupTest, TheKitsTabLocationsTradeTheCollapseButtonForAClose) {
  CKL_TabbedControlBar* group = Apply(2);
  ASSERT_NE(group, nullptr);
  EXPECT_NE(group->FindCaptionButton(kReaderHitCollapse), nullptr);
  EXPECT_EQ(group->FindCaptionButton(kKitHitPaneClose), nullptr);
  group->SetTabLocation(1);
  EXPECT_EQ(group->FindCaptionButton(kReaderHitCollapse), nullptr);
  EXPECT_NE(group->FindCaptionButton(kKitHitPaneClose), nullptr);
  EXPECT_EQ(group->GetUnderlyingWindow()->GetLocation(), KitTabWnd::LOCATION_TOP);
}

}  // namespace
}  // namespace chrome_docking_tabs_test
