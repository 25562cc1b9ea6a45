// The panel strip of a tab group: where its tabs stand (bottom-group tabs
// from the bottom, the share rule when they do not fit, scrolling), the
// menu of all tabs, tabs dragged out of the strip or along it, the
// group's caption buttons and accessibility, and the plain look's pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/chrome/creader_docklayout.h"
#include "app/chrome/creader_multiminiframewnd.h"
#include "app/chrome/creader_styles.h"
#include "app/chrome/docking/ckl_tabbedcontrolbar.h"
#include "app/chrome/docking/cpaneltabwnd.h"
#include "app/chrome/docking/cslider.h"
#include "app/chrome/tests/chrome_docking_fixture.h"
#include "platform/kit/kit_managers.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_tabbed_pane.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/win/win_input.h"
#include "reader_ids.h"

namespace chrome_docking_strip_test {
namespace {

constexpr const char* kNames[] = {"Bookmarks", "Pages", "Layers", "Attachments", "Comments"};

using chrome_docking_test::Tie;

class StripTest : public chrome_docking_test::DockLayoutTest {
 protected:
  void SetUp() override {
    DockLayoutTest::SetUp();
    ASSERT_TRUE(workspace.InitContextMenuManager());
    // The program's strings: "Hide", "Expand", "Close".
    plat::RegisterModuleResources(GetModuleHandleW(nullptr), reader_pack());
  }
  CKL_TabbedControlBar* Apply(int count, std::vector<int> bottom = {}) {
    return ApplyPanes(layout, kNames, count, bottom,
                      [&](int i) { return Pane(kNames[i], 300 + i); });
  }
  RECT TabRect(CPanelTabWnd* tabs, int tab) {
    RECT r{};
    tabs->GetTabRect(tab, r);
    return r;
  }
  LONG StripHeight(CPanelTabWnd* tabs) {
    RECT strip{};
    tabs->GetTabsRect(strip);
    return strip.bottom - strip.top;
  }

  CReader_DockLayout layout{nullptr};
};

TEST_F(StripTest, TabsStandDownTheStripAndBottomGroupTabsFromItsBottom) {
  CKL_TabbedControlBar* group = Expanded(Apply(4, {2}));
  ASSERT_NE(group, nullptr);
  CPanelTabWnd* tabs = group->GetPanelTabs();
  ASSERT_NE(tabs, nullptr);
  RECT strip{};
  tabs->GetTabsRect(strip);
  EXPECT_EQ(strip.right - strip.left, kReaderStripTabWidth);
  const LONG h = strip.bottom;
  ASSERT_GT(h, 4 * 43);
  EXPECT_EQ(Tie(TabRect(tabs, 0)), Tie(RECT{1, 0, 27, 42}));
  EXPECT_EQ(Tie(TabRect(tabs, 1)), Tie(RECT{1, 43, 27, 85}));
  EXPECT_EQ(Tie(TabRect(tabs, 2)), Tie(RECT{1, h - 42, 27, h}));  // the bottom group's
  EXPECT_EQ(Tie(TabRect(tabs, 3)), Tie(RECT{1, 86, 27, 128}));
  // The active panel fills the rest beside the strip.
  EXPECT_EQ(tabs->GetWndArea().left, kReaderStripTabWidth);
  EXPECT_EQ(tabs->GetTabFromPoint(POINT{10, 50}), 1);
  EXPECT_EQ(tabs->GetTabFromPoint(POINT{10, h - 5}), 2);
  EXPECT_EQ(tabs->GetStripOverflow(), 0);

  // A hidden tab takes no room: the tabs after it move up.
  tabs->ShowTab(1, FALSE);
  EXPECT_EQ(Tie(TabRect(tabs, 3)), Tie(RECT{1, 43, 27, 85}));
}

// The strip draws its tabs' icons from the layout's image list; without it
// every tab paints empty.
TEST_F(StripTest, TheStripDrawsFromItsLayoutsImageList) {
  CKL_TabbedControlBar* group = Apply(3);
  ASSERT_NE(group, nullptr);
  CPanelTabWnd* tabs = group->GetPanelTabs();
  ASSERT_NE(tabs, nullptr);
  ASSERT_NE(layout.GetImageList(), nullptr);
  EXPECT_EQ(tabs->m_pImages, layout.GetImageList());
}

TEST_F(StripTest, TabsThatDoNotFitShareTheStripOrScrollWithinTheOverflow) {
  frame->SetWindowPos(nullptr, 0, 0, 900, 220, SWP_NOZORDER | SWP_NOACTIVATE);
  CKL_TabbedControlBar* group = Apply(5, {4});
  ASSERT_NE(group, nullptr);
  ui.RunUntilIdle();
  CPanelTabWnd* tabs = group->GetPanelTabs();
  ASSERT_NE(tabs, nullptr);
  const LONG height = StripHeight(tabs);
  ASSERT_LT(height, 5 * 43);
  ASSERT_GT(height, 50);
  // Every tab from the top, the bottom group's too, each its share.
  const LONG share = height / 5 - 1;
  for (int i = 0; i < 5; ++i) {
    const RECT r = TabRect(tabs, i);
    EXPECT_EQ(r.bottom - r.top, share) << i;
    EXPECT_EQ(r.top, i * share) << i;
  }

  tabs->EnableStripScroll(TRUE);
  tabs->RecalcLayout();
  const int overflow = tabs->GetStripOverflow();
  EXPECT_EQ(overflow, 5 * 43 - height);  // every tab 42 high, 1 apart
  for (const auto& [wanted, kept] : {std::pair{10000, overflow}, {-5, 0}, {7, 7}}) {
    tabs->SetScrollOffset(wanted);
    EXPECT_EQ(tabs->m_nScrollOffset, kept) << wanted;
  }
  EXPECT_EQ(TabRect(tabs, 1).top, 43 - 7);
  // Without tabs the offset is 0.
  tabs->RemoveAllTabs();
  tabs->ClampScrollOffset();
  EXPECT_EQ(tabs->m_nScrollOffset, 0);
}

TEST_F(StripTest, TheMenuOfAllTabsNumbersDownFrom50100AndShowsTheChosenTab) {
  CKL_TabbedControlBar* group = Apply(3);
  ASSERT_NE(group, nullptr);
  CPanelTabWnd* tabs = group->GetPanelTabs();
  ASSERT_NE(tabs, nullptr);
  tabs->SetTabLabel(1, u"A&B");
  tabs->SetTabLabel(2, u"C&&D");
  tabs->ShowTab(2, FALSE);
  ASSERT_EQ(tabs->GetActiveTab(), 0);
  ui.AnswerMenu(50098);
  EXPECT_EQ(tabs->ShowTabsMenu(POINT{100, 100}), 50098u);
  const auto menus = ui.Menus();
  ASSERT_FALSE(menus.empty());
  const auto& items = menus.back();
  ASSERT_EQ(items.size(), 3u);
  const UINT ids[] = {50100, 50099, 50098};
  const char16_t* texts[] = {u"Bookmarks", u"A&&B", u"C&&D"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(items[i].item.id, ids[i]);
    EXPECT_EQ(items[i].item.text, texts[i]);
    EXPECT_EQ((items[i].item.state & MFS_CHECKED) != 0, i == 0) << i;
  }
  EXPECT_TRUE(tabs->IsTabVisible(2));
  EXPECT_EQ(tabs->GetActiveTab(), 2);
}

TEST_F(StripTest, ATabDraggedOutOfTheStripFloatsInAGroupOfItsOwn) {
  CKL_TabbedControlBar* group = Expanded(Apply(3));
  ASSERT_NE(group, nullptr);
  CPanelTabWnd* tabs = group->GetPanelTabs();
  const RECT r = TabRect(tabs, 1);
  ui.Drag(tabs->m_hWnd, POINT{r.left + 10, r.top + 10}, POINT{r.left + 400, r.top + 40}, 6);
  ui.RunUntilIdle();
  KitDockingPane* pages = layout.FindBar("Pages");
  ASSERT_NE(pages, nullptr);
  auto* own = FwDynamicDowncast<CKL_TabbedControlBar>(pages->GetParentTabbedPane());
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, group);
  EXPECT_TRUE(own->IsFloating());
  EXPECT_NE(FwDynamicDowncast<CReader_MultiMiniFrameWnd>(own->GetParentMiniFrame()), nullptr);
  EXPECT_EQ(group->GetTabsNum(), 2);
  // The group it left is docked and vertical: it collapsed.
  EXPECT_TRUE(group->IsCollapsed());

  // The last two: one can still go, a single tab never.
  EXPECT_EQ(tabs->DetachTab(0, POINT{500, 300}), TRUE);
  ui.RunUntilIdle();
  EXPECT_EQ(tabs->DetachTab(0, POINT{500, 300}), FALSE);
  EXPECT_EQ(group->GetTabsNum(), 1);
}

TEST_F(StripTest, ATabDraggedAlongTheStripSwapsPlacesWhenSwappingIsOn) {
  CKL_TabbedControlBar* group = Expanded(Apply(3));
  ASSERT_NE(group, nullptr);
  CPanelTabWnd* tabs = group->GetPanelTabs();
  tabs->EnableTabSwap(TRUE);
  const HWND first = tabs->GetTabHwnd(0);
  ui.Drag(tabs->m_hWnd, POINT{10, 10}, POINT{12, 60}, 4);
  EXPECT_EQ(tabs->GetTabHwnd(1), first);
  EXPECT_EQ(group->GetTabsNum(), 3);
}

TEST_F(StripTest, TheCaptionButtonsSayHideExpandAndClose) {
  CKL_TabbedControlBar* group = Apply(2);
  ASSERT_NE(group, nullptr);
  KitCaptionButton* button = group->FindCaptionButton(kReaderHitCollapse);
  ASSERT_NE(button, nullptr);
  std::u16string tip;
  ASSERT_TRUE(button->GetTooltip(tip));
  EXPECT_EQ(tip, u"Expand");
  group->ToggleCollapsed();
  ASSERT_TRUE(button->GetTooltip(tip));
  EXPECT_EQ(tip, u"Hide");

  group->SetTabLocation(0);
  KitCaptionButton* close = group->FindCaptionButton(kKitHitPaneClose);
  ASSERT_NE(FwDynamicDowncast<CReader_CloseCaptionButton>(close), nullptr);
  ASSERT_TRUE(close->GetTooltip(tip));
  EXPECT_EQ(tip, u"Close");
}

TEST_F(StripTest, TheCollapseButtonAnswersAccessibilityAndToggles) {
  CKL_TabbedControlBar* group = Apply(2);
  ASSERT_NE(group, nullptr);
  ASSERT_TRUE(group->IsCollapsed());
  std::u16string name;
  ASSERT_TRUE(group->OnAccGetName(name));
  EXPECT_EQ(name, u"TabbedControlBar");
  RECT window{};
  group->GetWindowRect(&window);
  const LONG child = KitAccPackPoint(POINT{window.left + 3, window.top + 3});
  ASSERT_TRUE(group->OnSetAccData(child));
  EXPECT_EQ(group->m_accData.name, u"Expand");
  EXPECT_EQ(group->m_accData.default_action, u"Press");
  EXPECT_EQ(group->m_accData.role, 43);
  EXPECT_EQ(group->m_accData.state, 0x100000);
  EXPECT_FALSE(IsRectEmpty(&group->m_accData.location));
  // Below the caption, nothing of the button's.
  EXPECT_FALSE(group->OnSetAccData(KitAccPackPoint(POINT{window.left + 3, window.bottom - 3})));

  VARIANT v{};
  v.vt = VT_I4;
  v.lVal = child;
  EXPECT_EQ(group->accDoDefaultAction(v), S_OK);
  ui.RunUntilIdle();
  EXPECT_FALSE(group->IsCollapsed());
  // The strip's own default action is a tab click: the active tab
  // collapses the group again.
  EXPECT_TRUE(group->GetPanelTabs()->AccDoDefaultAction(group->GetPanelTabs()->GetActiveTab()));
  EXPECT_TRUE(group->IsCollapsed());
}

// The sink answers the group's context menu when it wants to.
class MenuSink : public CReader_PanelSink {
 public:
  int OnContextMenu(HWND, HWND, POINT) override { return ++asked, answer; }
  void OnPanelActivated(const CKL_ByteString&) override {}
  void OnPanelArea(const CKL_ByteString&, int, int, int, int, HWND) override {}
  int answer = 0;
  int asked = 0;
};

class MenuHost : public chrome_docking_test::TestChromeHost {
 public:
  int ShowNavigationMenu(HWND, POINT) override { return ++shown, 1; }
  int shown = 0;
};

TEST_F(StripTest, AGroupsMenuIsTheSinksOrElseTheNavigationMenu) {
  MenuSink sink;
  MenuHost host;
  Reader_SetChromeHost(&host);
  layout.Init(frame->m_hWnd, 2, 0xF000, &sink);
  CKL_TabbedControlBar* group = Apply(2);
  ASSERT_NE(group, nullptr);
  sink.answer = 1;
  EXPECT_FALSE(group->OnShowControlBarMenu(POINT{5, 5}));
  EXPECT_EQ(sink.asked, 1);
  EXPECT_EQ(host.shown, 0);
  sink.answer = 0;
  EXPECT_FALSE(group->OnShowControlBarMenu(POINT{5, 5}));
  EXPECT_EQ(sink.asked, 2);
  EXPECT_EQ(host.shown, 1);
}

// The plain look's strip: collapsed, expanded with a bottom-group tab and
// the tab under the pointer lit, the group's caption with its button, and
// the splitter beside the group.
TEST_F(StripTest, PixelsOfThePlainStripAndCaption) {
  KitVisualManager::SetInstance(new CDefaultStyle);  // owned by the kit
  CKL_TabbedControlBar* group = Apply(4, {3});
  ASSERT_NE(group, nullptr);
  CPanelTabWnd* tabs = group->GetPanelTabs();
  ui.RunUntilIdle();
  const std::string data = CHROME_TEST_DATA "/docking/";
  ui.ExpectImageNear(ui.Capture(tabs->m_hWnd), data + "strip_collapsed.png", 2);
  ASSERT_EQ(group->Expand(nullptr, 0), 1);
  ui.RunUntilIdle();
  ui.MoveTo(tabs->m_hWnd, POINT{10, 60});
  ui.ExpectImageNear(ui.Capture(tabs->m_hWnd), data + "strip_expanded_hot.png", 2);
  ui.ExpectImageNear(ui.Capture(group->m_hWnd, plat::test::UiSession::kWindow),
                     data + "group_caption.png", 2);
  // The splitter right of the expanded group.
  ASSERT_NE(group->m_pDefaultSlider, nullptr);
  EXPECT_EQ(group->m_pDefaultSlider->GetRuntimeClass(), &CSlider::kClass);
  ui.ExpectImageNear(ui.Capture(group->m_pDefaultSlider->m_hWnd, plat::test::UiSession::kWindow),
                     data + "splitter_left.png", 2);
  KitVisualManager::SetInstance(nullptr);
}

}  // namespace
}  // namespace chrome_docking_strip_test
