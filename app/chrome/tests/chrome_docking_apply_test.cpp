// Applying a frame's panel layout: the default group on the left, a saved
// layout coming back from the hive and from the history, a floating group,
// a hand-edited hive whose groups claim two billion tabs, and group
// records that do not agree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/chrome/creader_docklayout.h"
#include "app/chrome/creader_multiminiframewnd.h"
#include "app/chrome/docking/ckl_tabbedcontrolbar.h"
#include "app/chrome/tests/chrome_docking_fixture.h"
#include "app/core/config/creader_filehistory.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_registry.h"
#include "platform/kit/kit_tabbed_pane.h"

namespace chrome_docking_apply_test {
namespace {

using chrome_docking_test::KeyOf;

constexpr const char* kNames[] = {"Bookmarks", "Pages", "Layers", "Attachments", "Comments"};

// The program's group a pane is a tab of, or null.
CKL_TabbedControlBar* GroupOf(const CReader_DockLayout& layout, const char* name) {
  KitDockingPane* pane = layout.FindBar(name);
  return pane ? FwDynamicDowncast<CKL_TabbedControlBar>(pane->GetParentTabbedPane()) : nullptr;
}

class ApplyLayoutTest : public chrome_docking_test::DockLayoutTest {
 protected:
  void AddPanes(CReader_DockLayout& layout, int count = 5) {
    for (int i = 0; i < count; ++i) layout.AddBar(kNames[i], Pane(kNames[i]));
  }
  static CKL_DockingControlBar* At(const CReader_DockLayout& layout, const char* name) {
    return FwDynamicDowncast<CKL_DockingControlBar>(layout.FindBar(name));
  }
  // Each pane's group as "name:tab-position", "name:floating" or
  // "name:alone", in list order; groups are told apart by their order of
  // first appearance.
  static std::string Shape(const CReader_DockLayout& layout) {
    std::vector<KitTabbedPane*> groups;
    std::string shape;
    for (int i = 0; i < layout.GetBarCount(); ++i) {
      KitDockingPane* pane = layout.GetBarAt(i);
      shape += layout.GetNameAt(i) + ":";
      if (KitTabbedPane* group = pane->GetParentTabbedPane()) {
        size_t g = 0;
        while (g < groups.size() && groups[g] != group) ++g;
        if (g == groups.size()) groups.push_back(group);
        const std::vector<KitDockingPane*> tabs = group->GetPanes();
        size_t t = 0;
        while (t < tabs.size() && tabs[t] != pane) ++t;
        shape += "g" + std::to_string(g) + "." + std::to_string(t);
        if (group->IsFloating()) shape += "f";
      } else {
        shape += pane->IsFloating() ? "floating" : "alone";
      }
      shape += " ";
    }
    return shape;
  }
};

TEST_F(ApplyLayoutTest, TheDefaultIsOneCollapsedGroupOnTheLeft) {
  CReader_DockLayout layout(frame->m_hWnd);
  AddPanes(layout, 3);
  layout.ApplyLayout(frame->m_hWnd, 0);
  EXPECT_EQ(layout.IsApplied(), 1);
  EXPECT_EQ(Shape(layout), "Bookmarks:g0.0 Pages:g0.1 Layers:g0.2 ");
  KitTabbedPane* group = layout.GetBarAt(0)->GetParentTabbedPane();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_LEFT));
  // Tabs join without taking the first tab's place.
  EXPECT_EQ(group->GetActivePane(), layout.GetBarAt(0));
  ASSERT_NE(GroupOf(layout, "Bookmarks"), nullptr);
  EXPECT_TRUE(GroupOf(layout, "Bookmarks")->IsCollapsed());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(At(layout, kNames[i])->m_bPlaced);
}

TEST_F(ApplyLayoutTest, ASavedLayoutComesBackInANewFrame) {
  {
    CReader_DockLayout first(frame->m_hWnd);
    AddPanes(first);
    first.ApplyLayout(frame->m_hWnd, 0);
    // Attachments floats on its own.
    KitDockingPane* attachments = first.FindBar("Attachments");
    attachments->GetParentTabbedPane()->DetachPane(attachments);
    ASSERT_TRUE(attachments->FloatControlBar(RECT{300, 200, 520, 450}));
    CReader_DockLayout::SharedSizes().leftWidth = 300;
    first.SaveLayout(0);
  }
  CReader_DockLayout::SharedSizes() = CReader_PanelAreaSizes{};
  CReader_DockLayout later(frame->m_hWnd);
  AddPanes(later);
  ASSERT_EQ(later.LoadLayoutFromRegistry(), 1);
  later.ApplyLayout(frame->m_hWnd, 1);
  EXPECT_EQ(later.IsApplied(), 1);
  EXPECT_EQ(Shape(later), "Bookmarks:g0.0 Pages:g0.1 Layers:g0.2 Attachments:g1.0f Comments:g0.3 ");
  EXPECT_EQ(CReader_DockLayout::SharedSizes().leftWidth, 300);
  KitMiniFrame* mini = later.FindBar("Attachments")->GetParentTabbedPane()->GetParentMiniFrame();
  ASSERT_NE(mini, nullptr);
  EXPECT_EQ(mini->GetRuntimeClass(), &CReader_MultiMiniFrameWnd::kClass);
  // From the hive the left group comes back collapsed.
  ASSERT_NE(GroupOf(later, "Bookmarks"), nullptr);
  EXPECT_TRUE(GroupOf(later, "Bookmarks")->IsCollapsed());
}

// A group outlives the layout that placed it when the frame stays (a
// layout made again for the same frame): it must not keep pointing at the
// layout that went, and panes handed to another layout take their group
// along to it.
TEST_F(ApplyLayoutTest, AGroupFollowsItsPanesToTheTakerAndForgetsALayoutThatWent) {
  CKL_TabbedControlBar* group = nullptr;
  {
    CReader_DockLayout gone(frame->m_hWnd);
    AddPanes(gone, 3);
    gone.ApplyLayout(frame->m_hWnd, 0);
    group = GroupOf(gone, "Bookmarks");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetLayout(), &gone);
    CReader_DockLayout taker(frame->m_hWnd);
    taker.TakeBarsFrom(gone);
    EXPECT_EQ(group->GetLayout(), &taker);
    gone.TakeBarsFrom(taker);
    EXPECT_EQ(group->GetLayout(), &gone);
  }
  EXPECT_EQ(group->GetLayout(), nullptr);
  // Its sizing after that reads no layout.
  group->SetWindowPos(nullptr, 0, 0, 120, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ui.RunUntilIdle();
}

TEST_F(ApplyLayoutTest, FromTheHistoryTheLeftGroupExpandsOnItsActiveTab) {
  CReader_DockLayout first(frame->m_hWnd);
  AddPanes(first, 3);
  first.ApplyLayout(frame->m_hWnd, 0);
  KitTabbedPane* group = first.GetBarAt(0)->GetParentTabbedPane();
  // Only an expanded group's active tab is saved as active.
  ASSERT_EQ(GroupOf(first, "Pages")->Expand(nullptr, 0), 1);
  group->GetUnderlyingWindow()->SetActiveTab(1);  // Pages
  std::vector<CReader_PanelState> states(3);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(At(first, kNames[i])->FillPanelState(&states[i]), 1);
  ASSERT_EQ(states[1].Active, 1);

  CReader_DockLayout later(frame->m_hWnd);
  AddPanes(later, 3);
  for (int i = 0; i < 3; ++i) At(later, kNames[i])->ApplyPanelState(&states[i]);
  // As LoadLayout leaves a layout that came from the history.
  CReader_FileHistory history(nullptr, 5);
  CReader_DockingState docking;
  docking.panels = states;
  CReader_ViewState view;
  view.path = u"/docs/a.pdf";
  history.Remember(view, &docking);
  chrome_docking_test::TestChromeHost host;
  host.history = &history;
  Reader_SetChromeHost(&host);
  ASSERT_EQ(later.LoadLayout(u"/docs/a.pdf"), 1);
  later.ApplyLayout(frame->m_hWnd, 1);
  EXPECT_EQ(Shape(later), "Bookmarks:g0.0 Pages:g0.1 Layers:g0.2 ");
  ASSERT_NE(GroupOf(later, "Pages"), nullptr);
  EXPECT_FALSE(GroupOf(later, "Pages")->IsCollapsed());
  EXPECT_EQ(later.GetBarAt(0)->GetParentTabbedPane()->GetActivePane(), later.FindBar("Pages"));
}

// Every pane's key as a tabbed layout of one group with the given count.
void WriteGroupKeys(int count) {
  for (int i = 0; i < 5; ++i) {
    std::u16string name(kNames[i], kNames[i] + std::char_traits<char>::length(kNames[i]));
    KitRegistry reg(false);
    ASSERT_TRUE(reg.Open(KeyOf(name.c_str()).c_str()));
    reg.Write(u"IsTabbed", 1);
    reg.Write(u"Count", count);
    reg.Write(u"Index", i + 1);
    reg.Write(u"ParentWnd", 9950);
    reg.Write(u"Active", i == 0 ? 1 : 0);
    reg.Write(u"IsFloating", 0);
    reg.Write(u"IsVisible", 1);
    reg.Write(u"RecentFrameAlignment", CBRS_ALIGN_LEFT);
    reg.Write(u"RectRecentDocked", RECT{0, 0, 250, 600});
  }
}

TEST_F(ApplyLayoutTest, AGroupClaimingTwoBillionTabsAppliesAtOnce) {
  std::string expected;
  for (const int count : {5, 0x7FFFFFFF}) {
    WriteGroupKeys(count);
    CReader_DockLayout layout(frame->m_hWnd);
    AddPanes(layout);
    ASSERT_EQ(layout.LoadLayoutFromRegistry(), 1);
    layout.ApplyLayout(frame->m_hWnd, 1);
    EXPECT_EQ(layout.IsApplied(), 1) << count;
    if (expected.empty())
      expected = Shape(layout);
    else
      EXPECT_EQ(Shape(layout), expected);
    for (int i = 0; i < layout.GetBarCount(); ++i) layout.GetBarAt(i)->DestroyWindow();
    ui.RunUntilIdle();
  }
  EXPECT_EQ(expected, "Bookmarks:g0.0 Pages:g0.1 Layers:g0.2 Attachments:g0.3 Comments:g0.4 ");
}

// A hand-edited left width, in the hive or in a file's history: the left
// group opens at the width given when it is one a pane can have, at the
// default width when it is negative, and no wider than the frame however
// large it is.
TEST_F(ApplyLayoutTest, AHandEditedLeftWidthOpensTheLeftGroupOnTheFrame) {
  constexpr int kDefault = kReaderDefaultLeftWidth;
  const struct {
    int saved;
    bool history;
    int low, high;  // the expanded group's width
  } cases[] = {
      {300, false, 300, 300},
      {300, true, 300, 300},
      {-40, false, kDefault, kDefault},
      {-40, true, kDefault, kDefault},
      {0x7FFFFFFF, false, 400, 900},
      {0x7FFFFFFF, true, 400, 900},
      {-0x7FFFFFFF - 1, true, kDefault, kDefault},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.saved) + (c.history ? " history" : " hive"));
    CReader_DockLayout::SharedSizes() = CReader_PanelAreaSizes{};
    WriteGroupKeys(3);
    {
      KitRegistry reg(false);
      ASSERT_TRUE(reg.Open(u"SOFTWARE\\Tanvik\\Pagory\\Windows\\Panels"));
      reg.Write(u"LeftWidth", c.saved);
    }
    CReader_DockLayout layout(frame->m_hWnd);
    AddPanes(layout, 3);
    CReader_FileHistory history(nullptr, 5);
    chrome_docking_test::TestChromeHost host;
    if (c.history) {
      CReader_DockingState docking;
      for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(At(layout, kNames[i])->LoadPanelState());
        CReader_PanelState state;
        ASSERT_EQ(At(layout, kNames[i])->FillPanelState(&state), 1);
        state.IsTabbed = 1;
        state.Index = i + 1;
        state.Count = 3;
        state.ParentWnd = 9950;
        docking.panels.push_back(state);
      }
      docking.LeftWidth = c.saved;
      CReader_ViewState view;
      view.path = u"/docs/a.pdf";
      history.Remember(view, &docking);
      host.history = &history;
      Reader_SetChromeHost(&host);
      ASSERT_EQ(layout.LoadLayout(u"/docs/a.pdf"), 1);
      ASSERT_EQ(layout.IsRestoredFromHistory(), 1);
    } else {
      ASSERT_EQ(layout.LoadLayoutFromRegistry(), 1);
    }
    layout.ApplyLayout(frame->m_hWnd, 1);
    CKL_TabbedControlBar* group = GroupOf(layout, "Bookmarks");
    ASSERT_NE(group, nullptr);
    if (group->IsCollapsed()) ASSERT_EQ(group->Expand(nullptr, 0), 1);
    ui.RunUntilIdle();
    RECT r{};
    group->GetWindowRect(&r);
    EXPECT_GE(r.right - r.left, c.low);
    EXPECT_LE(r.right - r.left, c.high);
    Reader_SetChromeHost(nullptr);
    for (int i = 0; i < layout.GetBarCount(); ++i) layout.GetBarAt(i)->DestroyWindow();
    ui.RunUntilIdle();
  }
}

// A pane saved floating whose rectangle is gone (a value of the wrong
// kind reads as none) or too small to take hold of floats at its default
// size on the screen; a usable rectangle is kept as it was.
TEST_F(ApplyLayoutTest, APaneSavedFloatingWithoutAUsableRectangleFloatsAtItsDefaultSize) {
  const struct {
    RECT saved;
    RECT floats;
  } cases[] = {
      {RECT{300, 200, 520, 450}, RECT{300, 200, 520, 450}},
      {RECT{0, 0, 0, 0}, RECT{0, 0, 250, 250}},
      {RECT{300, 200, 300, 200}, RECT{300, 200, 550, 450}},
      {RECT{300, 200, 301, 201}, RECT{300, 200, 550, 450}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.saved.left) + "," + std::to_string(c.saved.top) + "," +
                 std::to_string(c.saved.right) + "," + std::to_string(c.saved.bottom));
    WriteGroupKeys(5);
    {
      KitRegistry reg(false);
      ASSERT_TRUE(reg.Open(KeyOf(u"Attachments").c_str()));
      reg.Write(u"IsTabbed", 0);
      reg.Write(u"Index", 0);
      reg.Write(u"IsFloating", 1);
      reg.Write(u"RectRecentFloat", c.saved);
    }
    CReader_DockLayout layout(frame->m_hWnd);
    AddPanes(layout);
    ASSERT_EQ(layout.LoadLayoutFromRegistry(), 1);
    layout.ApplyLayout(frame->m_hWnd, 1);
    ui.RunUntilIdle();
    EXPECT_EQ(Shape(layout),
              "Bookmarks:g0.0 Pages:g0.1 Layers:g0.2 Attachments:g1.0f Comments:g0.3 ");
    KitTabbedPane* group = layout.FindBar("Attachments")->GetParentTabbedPane();
    ASSERT_NE(group, nullptr);
    KitMiniFrame* mini = group->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    RECT r{};
    mini->GetWindowRect(&r);
    EXPECT_EQ(chrome_docking_test::Tie(r), chrome_docking_test::Tie(c.floats));
    for (int i = 0; i < layout.GetBarCount(); ++i) layout.GetBarAt(i)->DestroyWindow();
    ui.RunUntilIdle();
  }
}

// Group records that do not agree, as a crash between two panes' saves or
// a hand edit leaves them: a pane no saved group takes joins the left
// group, where the panels menu shows it, and the others keep their places.
TEST_F(ApplyLayoutTest, APaneNoSavedGroupTakesJoinsTheLeftGroup) {
  const struct {
    const char* what;
    int count;             // every pane's claimed tab count
    const char16_t* pane;  // a pane whose record names another group
    std::string shape;
  } cases[] = {
      {"the group claims two tabs of five", 2, nullptr,
       "Bookmarks:g0.0 Pages:g0.1 Layers:g0.2 Attachments:g0.3 Comments:g0.4 "},
      {"Layers names a group that is not saved", 5, u"Layers",
       "Bookmarks:g0.0 Pages:g0.1 Layers:g0.4 Attachments:g0.2 Comments:g0.3 "},
      {"the leader names a group that is not saved", 5, u"Bookmarks",
       "Bookmarks:g0.0 Pages:g0.1 Layers:g0.2 Attachments:g0.3 Comments:g0.4 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteGroupKeys(c.count);
    if (c.pane) {
      KitRegistry reg(false);
      ASSERT_TRUE(reg.Open(KeyOf(c.pane).c_str()));
      reg.Write(u"ParentWnd", 777);
    }
    CReader_DockLayout layout(frame->m_hWnd);
    AddPanes(layout);
    ASSERT_EQ(layout.LoadLayoutFromRegistry(), 1);
    layout.ApplyLayout(frame->m_hWnd, 1);
    ui.RunUntilIdle();
    EXPECT_EQ(Shape(layout), c.shape);
    KitTabbedPane* group = layout.FindBar("Bookmarks")->GetParentTabbedPane();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetCurrentAlignment(), static_cast<DWORD>(CBRS_ALIGN_LEFT));
    for (int i = 0; i < layout.GetBarCount(); ++i) layout.GetBarAt(i)->DestroyWindow();
    ui.RunUntilIdle();
  }
}

// A frame with a pane fewer than the saved layout, as a second frame of a
// document is: the panes after the missing one keep their saved group,
// docked on the left or floating.
TEST_F(ApplyLayoutTest, AFrameWithAPaneFewerKeepsTheLaterPanesInTheirGroup) {
  for (const bool floating : {false, true}) {
    SCOPED_TRACE(floating ? "floating group" : "left group");
    WriteGroupKeys(5);
    if (floating) {
      for (const char16_t* name :
           {u"Bookmarks", u"Pages", u"Layers", u"Attachments", u"Comments"}) {
        KitRegistry reg(false);
        ASSERT_TRUE(reg.Open(KeyOf(name).c_str()));
        reg.Write(u"IsFloating", 1);
        reg.Write(u"RectRecentFloat", RECT{300, 200, 550, 450});
      }
    }
    CReader_DockLayout layout(frame->m_hWnd);
    for (const char* name : {"Bookmarks", "Layers", "Attachments", "Comments"})
      layout.AddBar(name, Pane(name));
    ASSERT_EQ(layout.LoadLayoutFromRegistry(), 1);
    layout.ApplyLayout(frame->m_hWnd, 1);
    ui.RunUntilIdle();
    EXPECT_EQ(Shape(layout), floating
                                 ? "Bookmarks:g0.0f Layers:g0.1f Attachments:g0.2f Comments:g0.3f "
                                 : "Bookmarks:g0.0 Layers:g0.1 Attachments:g0.2 Comments:g0.3 ");
    for (int i = 0; i < layout.GetBarCount(); ++i) layout.GetBarAt(i)->DestroyWindow();
    ui.RunUntilIdle();
  }
}

TEST_F(ApplyLayoutTest, ALoneLeaderIsWrappedInAGroupOfItsOwn) {
  CReader_DockLayout layout(frame->m_hWnd);
  CKL_DockingControlBar* pane = Pane("Bookmarks");
  layout.AddBar("Bookmarks", pane);
  pane->m_dwRecentAlignment = CBRS_ALIGN_LEFT;
  layout.ApplyLayout(frame->m_hWnd, 1);
  EXPECT_EQ(layout.IsApplied(), 1);
  EXPECT_EQ(Shape(layout), "Bookmarks:g0.0 ");
  EXPECT_EQ(layout.ConvertToTabbed(pane), 1);  // already in a group
  EXPECT_EQ(layout.ConvertToTabbed(nullptr), 0);
}

}  // namespace
}  // namespace chrome_docking_apply_test
