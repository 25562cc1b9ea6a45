// Tab windows: the activation query and notice around every change of
// the active tab (adding, clicking, hiding, detaching, reactivating,
// refusing), the tab-row buttons and scrolling, tab sizes and options,
// the active tab's close button, detaching and swapping by dragging.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/controls_api.h"
#include "platform/controls/image_list.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/testing/framework_session.h"
#include "platform/win/win.h"

namespace kit_tab_wnd_test {
namespace {

// What the parent of the tab window heard.
struct ParentLog {
  std::vector<std::string> events;
  bool refuse = false;
};
ParentLog* g_log = nullptr;

LRESULT ParentProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (g_log && msg == KitTabWnd::ChangingActiveTabMessage()) {
    auto* tabs = reinterpret_cast<KitTabWnd*>(lp);
    g_log->events.push_back("changing " + std::to_string(wp) +
                            (tabs->IsUserSelectedTab() ? " user" : ""));
    return g_log->refuse ? 1 : 0;
  }
  if (g_log && msg == KitTabWnd::ActiveTabChangedMessage()) {
    g_log->events.push_back("changed " + std::to_string(wp));
    return 0;
  }
  return DefWindowProcW(w, msg, wp, lp);
}

class KitTabWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log = &log;
    parent = ui.CreateTopLevel(u"Tabs", ParentProc, RECT{0, 0, 600, 400});
  }
  void TearDown() override {
    if (tabs.m_hWnd) tabs.DestroyWindow();
    DestroyWindow(parent);
    g_log = nullptr;
  }
  void Make(KitTabWnd& t, int width, KitTabWnd::Location location = KitTabWnd::LOCATION_TOP,
            BOOL close = FALSE) {
    ASSERT_TRUE(t.Create(kKitTabStyleBasic, RECT{0, 0, width, 200}, FwWnd::FromHandle(parent), 77,
                         location, close));
  }
  HWND Page(const KitTabWnd& t) {
    return CreateWindowExW(0, FwDefaultWindowClass(), nullptr, WS_CHILD, 0, 0, 10, 10, t.m_hWnd,
                           nullptr, nullptr, nullptr);
  }
  HWND Add(KitTabWnd& t, const std::u16string& label, BOOL detachable = TRUE) {
    HWND page = Page(t);
    t.AddTab(FwWnd::FromHandle(page), label, UINT(-1), detachable);
    return page;
  }
  POINT Center(const KitTabWnd& t, int tab) {
    RECT r{};
    t.GetTabRect(tab, r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  std::vector<int> VisibleWindows(const KitTabWnd& t) {
    std::vector<int> out;
    for (int i = 0; i < t.GetTabsNum(); ++i)
      if (t.GetTabHwnd(i) && IsWindowVisible(t.GetTabHwnd(i))) out.push_back(i);
    return out;
  }

  plat::test::UiSession ui;
  plat::test::TestApp app;
  ParentLog log;
  HWND parent = nullptr;
  KitTabWnd tabs;
};

TEST_F(KitTabWndTest, EveryActivationIsAskedForAndAnnouncedInOrder) {
  Make(tabs, 500);
  ui.ClearTrace();
  Add(tabs, u"One");
  Add(tabs, u"Two");
  HWND three = Add(tabs, u"Three");

  EXPECT_EQ(log.events, (std::vector<std::string>{"changing 0", "changed 0"}));
  EXPECT_EQ(VisibleWindows(tabs), std::vector<int>{0});

  log.events.clear();
  ui.Click(tabs.m_hWnd, Center(tabs, 2));  // the user's choice
  EXPECT_EQ(tabs.GetActiveTab(), 2);
  EXPECT_EQ(tabs.GetActiveWnd()->m_hWnd, three);
  EXPECT_EQ(VisibleWindows(tabs), std::vector<int>{2});

  tabs.ShowTab(2, FALSE);  // hiding the active tab activates the one before it
  EXPECT_EQ(tabs.GetActiveTab(), 1);
  EXPECT_TRUE(tabs.DetachTab(1, POINT{300, 300}));  // the active tab leaves: tab 0 takes over
  EXPECT_EQ(tabs.GetTabsNum(), 2);
  EXPECT_EQ(tabs.GetActiveTab(), 0);
  tabs.ShowTab(1, TRUE, TRUE, TRUE);  // reactivated
  EXPECT_EQ(tabs.GetActiveTab(), 1);
  EXPECT_EQ(VisibleWindows(tabs), std::vector<int>{1});

  log.refuse = true;  // the parent may refuse
  EXPECT_FALSE(tabs.SetActiveTab(0));
  EXPECT_EQ(tabs.GetActiveTab(), 1);
  EXPECT_FALSE(tabs.SetActiveTab(5));  // out of range: nothing asked
  EXPECT_EQ(log.events, (std::vector<std::string>{"changing 2 user", "changed 2", "changing 1",
                                                  "changed 1", "changing 0", "changed 0",
                                                  "changing 1", "changed 1", "changing 0"}));
  // The parent's message trace names the kit's registered messages.
  std::vector<std::string> kit_messages;
  for (const std::string& name : ui.TraceNames(parent))
    if (name.rfind("KitTabWnd.", 0) == 0) kit_messages.push_back(name.substr(10));
  std::vector<std::string> expected;
  for (int i = 0; i < 5; ++i) {
    expected.push_back("ChangingActiveTab");
    expected.push_back("ActiveTabChanged");
  }
  expected.push_back("ChangingActiveTab");
  EXPECT_EQ(kit_messages, expected);
}

TEST_F(KitTabWndTest, RowButtonsScrollOnlyWhenTheTabsOverflowAndAnEmptiedListHasNone) {
  Make(tabs, 600);
  for (const char16_t* label : {u"Alpha", u"Beta", u"Gamma"}) Add(tabs, label);
  EXPECT_FALSE(tabs.AreScrollButtonsShown());
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(tabs.m_hWnd, kKitTabScrollLeftId)));

  tabs.SetTabMinWidth(150);  // 3 x 150 fits in 600; 5 do not
  Add(tabs, u"Delta");
  Add(tabs, u"Epsilon");
  ASSERT_TRUE(tabs.AreScrollButtonsShown());
  HWND left = GetDlgItem(tabs.m_hWnd, kKitTabScrollLeftId);
  HWND right = GetDlgItem(tabs.m_hWnd, kKitTabScrollRightId);
  EXPECT_TRUE(IsWindowVisible(left) && IsWindowVisible(right));
  EXPECT_FALSE(IsWindowEnabled(left));
  RECT row{}, r{};
  tabs.GetTabsRect(row);
  GetWindowRect(right, &r);
  MapWindowPoints(nullptr, tabs.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.right, row.right);  // the buttons end the row

  ui.Click(right, POINT{3, 3});
  EXPECT_EQ(tabs.GetFirstVisibleTab(), 1);
  RECT first{};
  tabs.GetTabRect(0, first);
  EXPECT_TRUE(IsRectEmpty(&first));  // scrolled away
  tabs.SetActiveTab(0);              // activation scrolls it back into view
  EXPECT_EQ(tabs.GetFirstVisibleTab(), 0);

  // A window that empties the list gets no row buttons at all: the tabs
  // share the row instead.
  KitTabWnd bare;
  Make(bare, 600);
  bare.GetTabRowButtons().clear();
  bare.SetTabMinWidth(150);
  for (const char16_t* label : {u"A", u"B", u"C", u"D", u"E"}) Add(bare, label);
  EXPECT_FALSE(bare.AreScrollButtonsShown());
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(bare.m_hWnd, kKitTabScrollLeftId)));
  RECT last{};
  bare.GetTabRect(4, last);
  EXPECT_LE(last.right, 600);
  EXPECT_GT(last.right, last.left);
  bare.DestroyWindow();
}

TEST_F(KitTabWndTest, TabSizesFollowTheOptions) {
  struct Case {
    const char* name;
    int max_width, min_width;
    BOOL bold, close;
    int margin;
    bool image = false;
  };
  const Case cases[] = {
      {"plain", 0, 16, FALSE, FALSE, 6},       {"capped", 60, 16, FALSE, FALSE, 6},
      {"raised", 0, 200, FALSE, FALSE, 6},     {"bold", 0, 16, TRUE, FALSE, 6},
      {"close", 0, 16, FALSE, TRUE, 6},        {"margin", 0, 16, FALSE, FALSE, 20},
      {"image", 0, 16, FALSE, FALSE, 6, true},
  };
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
  int plain = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KitTabWnd t;
    Make(t, 600, KitTabWnd::LOCATION_TOP, c.close);
    t.SetTabMaxWidth(c.max_width);
    t.SetTabMinWidth(c.min_width);
    t.SetActiveTabBold(c.bold);
    t.SetTextMargin(c.margin);
    if (c.image) t.SetImageList(images);
    Add(t, u"A rather long label");
    Add(t, u"A rather long label");
    if (c.image) t.SetTabIcon(0, 0);
    RECT active{}, other{};
    t.GetTabRect(0, active);
    t.GetTabRect(1, other);
    const int width = active.right - active.left, other_width = other.right - other.left;
    if (c.image) {
      EXPECT_EQ(width, plain + 16 + 4);
    } else if (c.max_width == 0 && c.min_width == 16 && !c.bold && !c.close && c.margin == 6) {
      plain = width;
      EXPECT_EQ(width, other_width);
    } else if (c.max_width) {
      EXPECT_EQ(width, 60);
    } else if (c.min_width == 200) {
      EXPECT_EQ(width, 200);
    } else if (c.bold) {
      EXPECT_GT(width, other_width);
    } else if (c.close) {
      EXPECT_EQ(width, other_width + kKitTabCloseButtonSize + 4);
    } else {
      EXPECT_EQ(width, plain + 2 * (20 - 6));
    }
    t.DestroyWindow();
  }
  ImageList_Destroy(images);
}

TEST_F(KitTabWndTest, LocationAndTheSingleTabOptionPlaceTheWindowArea) {
  Make(tabs, 400, KitTabWnd::LOCATION_BOTTOM);
  HWND one = Add(tabs, u"One");
  const int row = tabs.GetTabsHeight();
  ASSERT_GT(row, 0);
  RECT r{};
  GetWindowRect(one, &r);
  MapWindowPoints(nullptr, tabs.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.bottom, 200 - row);

  tabs.SetLocation(KitTabWnd::LOCATION_TOP);
  GetWindowRect(one, &r);
  MapWindowPoints(nullptr, tabs.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.top, row);
  EXPECT_EQ(r.bottom, 200);

  tabs.HideSingleTab();  // one tab: no row, the window fills everything
  GetWindowRect(one, &r);
  EXPECT_EQ(r.bottom - r.top, 200);
  Add(tabs, u"Two");  // two tabs: the row is back
  GetWindowRect(one, &r);
  EXPECT_EQ(r.bottom - r.top, 200 - row);
}

// A tab window whose close button hides the tab instead of closing its
// window, as some owners want.
class HidingTabWnd : public KitTabWnd {
 public:
  void HideTabWindow(FwWnd* wnd) override {
    ShowTab(GetTabFromHwnd(wnd->m_hWnd), FALSE);
    ++hidden;
  }
  int hidden = 0;
};

TEST_F(KitTabWndTest, TheActiveTabsCloseButtonClosesOrHidesItsWindow) {
  Make(tabs, 500, KitTabWnd::LOCATION_TOP, /*close=*/TRUE);
  EXPECT_TRUE(tabs.IsActiveTabCloseButton() && tabs.GetCreationCloseButton());
  Add(tabs, u"Keep");
  HWND doomed = Add(tabs, u"Close me");
  tabs.SetActiveTab(1);
  RECT tab{};
  tabs.GetTabRect(1, tab);
  const POINT close{tab.right - 4 - kKitTabCloseButtonSize / 2, (tab.top + tab.bottom) / 2};
  ui.Click(tabs.m_hWnd, close);
  EXPECT_FALSE(IsWindow(doomed));  // WM_CLOSE destroyed it
  EXPECT_EQ(tabs.GetTabHwnd(1), nullptr);

  tabs.DestroyWindow();
  HidingTabWnd hiding;
  Make(hiding, 500, KitTabWnd::LOCATION_TOP, TRUE);
  Add(hiding, u"One");
  HWND two = Add(hiding, u"Two");
  hiding.SetActiveTab(1);
  hiding.GetTabRect(1, tab);
  ui.Click(hiding.m_hWnd,
           POINT{tab.right - 4 - kKitTabCloseButtonSize / 2, (tab.top + tab.bottom) / 2});
  EXPECT_EQ(hiding.hidden, 1);
  EXPECT_TRUE(IsWindow(two));
  EXPECT_FALSE(hiding.IsTabVisible(1));
  EXPECT_EQ(hiding.GetActiveTab(), 0);
  hiding.DestroyWindow();
}

TEST_F(KitTabWndTest, DraggingATabOutDetachesItAndAlongTheRowSwapsIt) {
  Make(tabs, 500);
  HWND fixed = Add(tabs, u"Fixed", /*detachable=*/FALSE);
  HWND loose = Add(tabs, u"Loose");
  Add(tabs, u"Third");
  tabs.EnableTabSwap();

  ui.Drag(tabs.m_hWnd, Center(tabs, 0), POINT{Center(tabs, 0).x, 150});
  EXPECT_EQ(tabs.GetTabFromHwnd(fixed), 0);  // fixed tabs stay

  const POINT from = Center(tabs, 1);
  ui.Drag(tabs.m_hWnd, from, POINT{from.x, 150});
  EXPECT_EQ(tabs.GetTabsNum(), 2);
  EXPECT_EQ(tabs.GetTabFromHwnd(loose), -1);
  EXPECT_EQ(GetParent(loose), parent);
  EXPECT_TRUE(IsWindowVisible(loose));

  ui.Drag(tabs.m_hWnd, Center(tabs, 1), Center(tabs, 0));  // "Third" onto "Fixed"
  std::u16string label;
  tabs.GetTabLabel(0, label);
  EXPECT_EQ(label, u"Third");
  EXPECT_EQ(tabs.GetActiveTab(), 0);
  EXPECT_EQ(tabs.GetTabFromHwnd(fixed), 1);
  DestroyWindow(loose);
}

TEST_F(KitTabWndTest, AccessibilityLocatesHitTestsAndActivatesTabs) {
  Make(tabs, 500);
  Add(tabs, u"One");
  Add(tabs, u"Two");
  RECT screen{}, tab{};
  ASSERT_TRUE(tabs.AccGetLocation(1, screen));
  tabs.GetTabRect(1, tab);
  MapWindowPoints(tabs.m_hWnd, nullptr, reinterpret_cast<POINT*>(&tab), 2);
  EXPECT_EQ(screen.left, tab.left);
  EXPECT_EQ(screen.bottom, tab.bottom);
  EXPECT_EQ(tabs.AccHitTest(POINT{(screen.left + screen.right) / 2, screen.top + 2}), 1);
  EXPECT_EQ(tabs.AccHitTest(POINT{screen.right + 300, screen.top}), -1);
  EXPECT_FALSE(tabs.AccGetLocation(7, screen));
  log.events.clear();
  EXPECT_TRUE(tabs.AccDoDefaultAction(1));
  EXPECT_EQ(tabs.GetActiveTab(), 1);
  EXPECT_EQ(log.events, (std::vector<std::string>{"changing 1 user", "changed 1"}));
}

TEST_F(KitTabWndTest, RemovingTabsDestroysOrKeepsWindowsAndAutomaticColoursGoByPosition) {
  Make(tabs, 500);
  HWND a = Add(tabs, u"A");
  HWND b = Add(tabs, u"B");
  HWND c = Add(tabs, u"C");
  EXPECT_EQ(tabs.GetTabBkColor(0), COLORREF(-1));
  tabs.EnableAutoColor();
  EXPECT_NE(tabs.GetTabBkColor(0), COLORREF(-1));
  EXPECT_NE(tabs.GetTabBkColor(0), tabs.GetTabBkColor(1));
  tabs.SetTabBkColor(1, RGB(1, 2, 3));
  EXPECT_EQ(tabs.GetTabBkColor(1), RGB(1, 2, 3));

  EXPECT_TRUE(tabs.RemoveTab(0));
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(tabs.GetActiveTab(), 0);  // B took A's place
  EXPECT_TRUE(tabs.RemoveTab(0, TRUE, /*keep_window=*/TRUE));
  EXPECT_TRUE(IsWindow(b));
  EXPECT_FALSE(IsWindowVisible(b));
  EXPECT_FALSE(tabs.RemoveTab(3));
  tabs.RemoveAllTabs();
  EXPECT_EQ(tabs.GetTabsNum(), 0);
  EXPECT_EQ(tabs.GetActiveTab(), -1);
  EXPECT_TRUE(IsWindow(c));
  EXPECT_FALSE(IsWindowVisible(c));
}

// Records the tooltip texts it hands out.
class TipTabWnd : public KitTabWnd {
 public:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const BOOL handled = KitTabWnd::OnNotify(wParam, lParam, result);
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    if (handled && info->hdr.code == TTN_NEEDTEXTW && info->lpszText)
      tips.emplace_back(info->lpszText);
    return handled;
  }
  std::vector<std::u16string> tips;
};

TEST_F(KitTabWndTest, TooltipsNameTheTabAndTheCloseButton) {
  TipTabWnd t;
  Make(t, 500, KitTabWnd::LOCATION_TOP, TRUE);
  t.SetCloseButtonTooltip(u"Close");
  Add(t, u"First");
  Add(t, u"Second");
  t.SetTabTooltip(1, u"The second page");
  SetActiveWindow(parent);
  ui.MoveTo(t.m_hWnd, Center(t, 1));
  ui.Advance(1000);
  ui.RunUntilIdle();
  ASSERT_FALSE(t.tips.empty());
  EXPECT_EQ(t.tips.back(), u"The second page");
  RECT tab{};
  t.GetTabRect(0, tab);
  ui.MoveTo(t.m_hWnd,
            POINT{tab.right - 4 - kKitTabCloseButtonSize / 2, (tab.top + tab.bottom) / 2});
  ui.Advance(1000);
  ui.RunUntilIdle();
  EXPECT_EQ(t.tips.back(), u"Close");
  t.DestroyWindow();
}

TEST_F(KitTabWndTest, TheTabUnderThePointerIsHighlightedUntilThePointerLeaves) {
  Make(tabs, 400);
  Add(tabs, u"One");
  Add(tabs, u"Two");
  tabs.RecalcLayout();
  ui.RunUntilIdle();
  EXPECT_EQ(tabs.GetHighlightedTab(), -1);
  ui.MoveTo(tabs.m_hWnd, Center(tabs, 1));
  ui.RunUntilIdle();
  EXPECT_EQ(tabs.GetHighlightedTab(), 1);
  ui.MoveTo(tabs.m_hWnd, Center(tabs, 0));
  ui.RunUntilIdle();
  EXPECT_EQ(tabs.GetHighlightedTab(), 0);
  // Below the row, over the window area: none.
  ui.MoveTo(tabs.m_hWnd, POINT{200, 150});
  ui.RunUntilIdle();
  EXPECT_EQ(tabs.GetHighlightedTab(), -1);
  // Out of the tab window altogether.
  ui.MoveTo(tabs.m_hWnd, Center(tabs, 1));
  ui.RunUntilIdle();
  ui.MoveTo(parent, POINT{500, 350});
  ui.RunUntilIdle();
  EXPECT_EQ(tabs.GetHighlightedTab(), -1);
}

}  // namespace
}  // namespace kit_tab_wnd_test
