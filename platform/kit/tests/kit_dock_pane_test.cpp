// Docking panes on a KitMDIFrameWnd that docks left, top and right: sides
// and their splitters, the refused bottom, a pane docked onto another
// making a tab group through the group virtual, splitter drags, pinning
// with slide-out and slide-back, and the saved state's hive text.
#include <gtest/gtest.h>

#include <vector>

#include "platform/framework/fw_messages.h"
#include "platform/gdi/gdi_image.h"
#include "platform/kit/kit_auto_hide_bar.h"
#include "platform/kit/kit_global_data.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/kit/tests/kit_dock_fixture.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"

namespace kit_dock_test {
namespace {

class GroupMakingPane : public KitDockingPane {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  KitTabbedPane* CreateTabbedControlBar() override {
    ++groups_made;
    return KitDockingPane::CreateTabbedControlBar();
  }
  int groups_made = 0;
};
const FwRuntimeClass GroupMakingPane::kClass =
    FwRuntimeClassOf<GroupMakingPane, KitDockingPane>("GroupMakingPane");

using DockPaneTest = DockTest;

TEST_F(DockPaneTest, SidesTakeTheirStripsWithSplittersAndTheBottomIsRefused) {
  KitDockingPane* left = Pane(101, u"Left");
  KitDockingPane* right = Pane(102, u"Right");
  KitDockingPane* top = Pane(103, u"Top");
  KitDockingPane* bottom = Pane(104, u"Bottom");
  ASSERT_TRUE(left->DockToFrameWindow(CBRS_ALIGN_LEFT));
  ASSERT_TRUE(right->DockToFrameWindow(CBRS_ALIGN_RIGHT));
  const RECT tall{0, 0, 100, 120};
  ASSERT_TRUE(top->DockToFrameWindow(CBRS_ALIGN_TOP, &tall));
  EXPECT_FALSE(bottom->DockToFrameWindow(CBRS_ALIGN_BOTTOM));
  EXPECT_FALSE(bottom->IsDocked());
  EXPECT_FALSE(bottom->IsWindowVisible());
  ui.RunUntilIdle();

  const RECT c = Client();
  const LONG w = KitSlider::kWidth;
  const int cap = left->GetCaptionHeight();
  ASSERT_GT(cap, 0);
  struct Case {
    KitDockingPane* pane;
    RECT rect;
  } cases[] = {
      {left, {0, 0, 200, c.bottom}},
      {right, {c.right - 200, 0, c.right, c.bottom}},
      {top, {200 + w, 0, c.right - 200 - w, 120}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.pane->GetDlgCtrlID());
    EXPECT_EQ(::GetParent(k.pane->m_hWnd), frame->m_hWnd);
    EXPECT_EQ(Tie(InFrame(k.pane->m_hWnd)), Tie(k.rect));
    // The client area starts below the caption.
    RECT client{};
    k.pane->GetClientRect(&client);
    EXPECT_EQ(client.bottom, k.rect.bottom - k.rect.top - cap);
    ASSERT_NE(k.pane->m_pDefaultSlider, nullptr);
  }
  // The splitters lie between the panes and what is left.
  EXPECT_EQ(Tie(InFrame(left->m_pDefaultSlider->m_hWnd)), Tie(RECT{200, 0, 200 + w, c.bottom}));
  EXPECT_EQ(Tie(InFrame(top->m_pDefaultSlider->m_hWnd)),
            Tie(RECT{200 + w, 120, c.right - 200 - w, 120 + w}));
  ASSERT_NE(MdiClient(), nullptr);
  EXPECT_EQ(Tie(InFrame(MdiClient())), Tie(RECT{200 + w, 120 + w, c.right - 200 - w, c.bottom}));
  EXPECT_EQ(manager->Sliders().size(), 3u);

  // Saved: the panes' values and the layout, in the hive's text.
  ASSERT_TRUE(manager->SaveState(kPrefix));
  const std::string hive = Hive();
  EXPECT_NE(hive.find("[SOFTWARE\\DockTest\\Windows\\ControlBar-101]"), std::string::npos) << hive;
  EXPECT_NE(hive.find("\"RecentFrameAlignment\"=dword:00001000"), std::string::npos) << hive;
  EXPECT_NE(hive.find("\"RecentFrameAlignment\"=dword:00004000"), std::string::npos) << hive;
  EXPECT_NE(hive.find("\"MRUWidth\"=dword:000000c8"), std::string::npos) << hive;
  EXPECT_NE(hive.find("[SOFTWARE\\DockTest\\Windows\\DockManager]"), std::string::npos) << hive;
}

TEST_F(DockPaneTest, DockingOntoAPaneMakesATabGroupInItsPlace) {
  auto* a = static_cast<GroupMakingPane*>(Pane(201, u"Alpha", new GroupMakingPane));
  KitDockingPane* b = Pane(202, u"Beta");
  KitDockingPane* c = Pane(203, u"Gamma");
  ASSERT_TRUE(a->DockToFrameWindow(CBRS_ALIGN_LEFT));
  ui.RunUntilIdle();
  const RECT place = InFrame(a->m_hWnd);

  KitTabbedPane* group = b->AttachToTabWnd(a);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(a->groups_made, 1);
  // A third pane joins the same group without a new one.
  EXPECT_EQ(c->AttachToTabWnd(a), group);
  EXPECT_EQ(a->groups_made, 1);
  ui.RunUntilIdle();

  EXPECT_EQ(Tie(InFrame(group->m_hWnd)), Tie(place));
  EXPECT_EQ(group->m_pDefaultSlider, manager->Sliders().front());
  EXPECT_EQ(a->m_pDefaultSlider, nullptr);
  const std::vector<KitDockingPane*> tabs = group->GetPanes();
  ASSERT_EQ(tabs.size(), 3u);
  EXPECT_EQ(tabs[0], a);
  EXPECT_EQ(tabs[1], b);
  EXPECT_EQ(tabs[2], c);
  for (KitDockingPane* pane : tabs) {
    EXPECT_EQ(::GetParent(pane->m_hWnd), group->GetUnderlyingWindow()->m_hWnd);
    EXPECT_EQ(pane->GetCaptionHeight(), 0);
  }
  // The newest tab is active and the group shows its caption.
  EXPECT_EQ(group->GetActivePane(), c);
  char16_t text[32]{};
  ::GetWindowTextW(group->m_hWnd, text, 32);
  EXPECT_EQ(std::u16string(text), u"Gamma");
  EXPECT_NE(std::find(KitTabbedPane::Groups().begin(), KitTabbedPane::Groups().end(), group),
            KitTabbedPane::Groups().end());

  // Taking every tab out ends the group.
  ASSERT_TRUE(a->DockToFrameWindow(CBRS_ALIGN_RIGHT));
  ASSERT_TRUE(b->DockToFrameWindow(CBRS_ALIGN_RIGHT));
  ASSERT_TRUE(c->DockToFrameWindow(CBRS_ALIGN_TOP));
  ui.RunUntilIdle();
  EXPECT_EQ(std::find(KitTabbedPane::Groups().begin(), KitTabbedPane::Groups().end(), group),
            KitTabbedPane::Groups().end());
  EXPECT_EQ(manager->Sliders().size(), 3u);
}

// A pane attached without activation leaves the group's active tab alone and
// stays hidden, but already stands where its tab shows it, just below the
// active window, as choosing its tab and going back would leave it.
TEST_F(DockPaneTest, AnInactiveAttachKeepsTheActiveTabAndPlacesThePaneUnseen) {
  KitDockingPane* a = Pane(211, u"Alpha");
  KitDockingPane* b = Pane(212, u"Beta");
  KitDockingPane* c = Pane(213, u"Gamma");
  KitDockingPane* d = Pane(214, u"Delta");
  ASSERT_TRUE(a->DockToFrameWindow(CBRS_ALIGN_LEFT));
  KitTabbedPane* group = b->AttachToTabWnd(a);
  ASSERT_NE(group, nullptr);
  ui.RunUntilIdle();
  KitTabWnd* tabs = group->GetUnderlyingWindow();
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(group->GetActivePane(), b);
  const RECT b_before = InFrame(b->m_hWnd);

  EXPECT_EQ(c->AttachToTabWnd(a, kKitDockMethodStandard, FALSE), group);
  EXPECT_EQ(d->AttachToTabWnd(a, kKitDockMethodStandard, FALSE), group);
  ui.RunUntilIdle();
  ASSERT_EQ(group->GetPanes().size(), 4u);
  EXPECT_EQ(group->GetPanes()[2], c);
  EXPECT_EQ(group->GetPanes()[3], d);
  EXPECT_EQ(group->GetActivePane(), b);
  EXPECT_TRUE(b->IsWindowVisible());
  EXPECT_EQ(Tie(InFrame(b->m_hWnd)), Tie(b_before));
  char16_t text[32]{};
  ::GetWindowTextW(group->m_hWnd, text, 32);
  EXPECT_EQ(std::u16string(text), u"Beta");
  const RECT area = tabs->GetWndArea();
  for (KitDockingPane* pane : {c, d}) {
    SCOPED_TRACE(pane->GetDlgCtrlID());
    EXPECT_FALSE(::GetWindowLongW(pane->m_hWnd, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(::GetParent(pane->m_hWnd), tabs->m_hWnd);
    EXPECT_EQ(pane->GetCaptionHeight(), 0);
    RECT r{};
    ::GetWindowRect(pane->m_hWnd, &r);
    MapWindowPoints(nullptr, tabs->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(Tie(r), Tie(area));
    EXPECT_TRUE(pane->m_bPlaced);
  }
  // The latest joins just below the active window.
  EXPECT_EQ(::GetWindow(tabs->m_hWnd, GW_CHILD), b->m_hWnd);
  EXPECT_EQ(::GetWindow(b->m_hWnd, GW_HWNDNEXT), d->m_hWnd);

  // Choosing its tab shows it where it stands.
  ASSERT_TRUE(tabs->SetActiveTab(2));
  ui.RunUntilIdle();
  EXPECT_TRUE(c->IsWindowVisible());
  EXPECT_FALSE(b->IsWindowVisible());
  EXPECT_EQ(Tie(InFrame(c->m_hWnd)), Tie(b_before));
}

TEST_F(DockPaneTest, SplitterDragResizesThePaneAndTheClientByTheDraggedAmount) {
  KitDockingPane* left = Pane(301, u"Left");
  KitDockingPane* right = Pane(302, u"Right");
  ASSERT_TRUE(left->DockToFrameWindow(CBRS_ALIGN_LEFT));
  ASSERT_TRUE(right->DockToFrameWindow(CBRS_ALIGN_RIGHT));
  ui.RunUntilIdle();
  struct Case {
    KitDockingPane* pane;
    LONG dx, grows;
  } cases[] = {{left, 40, 40}, {left, -60, -60}, {right, -30, 30}, {right, 50, -50}};
  for (const Case& k : cases) {
    const RECT pane_before = InFrame(k.pane->m_hWnd);
    const RECT client_before = MdiClient() ? InFrame(MdiClient()) : RECT{};
    HWND slider = k.pane->m_pDefaultSlider->m_hWnd;
    ui.Drag(slider, POINT{2, 100}, POINT{2 + k.dx, 100}, 3);
    const RECT pane_after = InFrame(k.pane->m_hWnd);
    EXPECT_EQ(pane_after.right - pane_after.left, pane_before.right - pane_before.left + k.grows);
    if (MdiClient()) {
      const RECT client_after = InFrame(MdiClient());
      EXPECT_EQ(client_after.right - client_after.left,
                client_before.right - client_before.left - k.grows);
    }
  }
}

TEST_F(DockPaneTest, PinnedPaneSlidesOutOnHoverAndBackOnLeave) {
  KitDockingPane* pane = Pane(401, u"Pinned");
  ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_LEFT));
  ui.RunUntilIdle();
  const RECT docked = InFrame(pane->m_hWnd);

  // The pin button of the caption pins it.
  KitCaptionButton* pin = pane->FindCaptionButton(kKitHitPin);
  ASSERT_NE(pin, nullptr);
  RECT window{};
  pane->GetWindowRect(&window);
  const RECT pin_rect = pin->m_rect;
  POINT at{window.left + (pin_rect.left + pin_rect.right) / 2,
           window.top + (pin_rect.top + pin_rect.bottom) / 2};
  ScreenToClient(pane->m_hWnd, &at);
  ui.Click(pane->m_hWnd, at);
  ASSERT_TRUE(pane->IsAutoHideMode());
  EXPECT_FALSE(pane->IsWindowVisible());
  KitAutoHideBar* strip = manager->GetAutoHideBar(CBRS_ALIGN_LEFT, FALSE);
  ASSERT_NE(strip, nullptr);
  ui.RunUntilIdle();
  EXPECT_EQ(Tie(InFrame(strip->m_hWnd)),
            Tie(RECT{0, 0, KitAutoHideBar::kThickness, Client().bottom}));
  EXPECT_EQ(InFrame(MdiClient()).left, KitAutoHideBar::kThickness);
  ASSERT_TRUE(manager->SaveState(kPrefix));
  EXPECT_NE(Hive().find("\"PinState\"=dword:00000001"), std::string::npos);

  // Hovering the strip's button slides the pane out beside the strip.
  ui.MoveTo(strip->m_hWnd, POINT{10, 20});
  ui.MoveTo(strip->m_hWnd, POINT{11, 21});
  ui.Advance(KitAutoHideBar::kHoverMs + 100);
  EXPECT_TRUE(pane->IsSlidOut());
  EXPECT_TRUE(pane->IsWindowVisible());
  EXPECT_EQ(
      Tie(InFrame(pane->m_hWnd)),
      Tie(RECT{KitAutoHideBar::kThickness, 0, KitAutoHideBar::kThickness + 200, Client().bottom}));
  // Into the pane and out over the client area: it slides back.
  ui.MoveTo(pane->m_hWnd, POINT{50, 50});
  ui.Advance(200);
  EXPECT_TRUE(pane->IsSlidOut());
  ui.MoveTo(frame->m_hWnd, POINT{600, 300});
  ui.Advance(200);
  EXPECT_FALSE(pane->IsSlidOut());
  EXPECT_FALSE(pane->IsWindowVisible());

  // Unpinned, it docks where it was.
  ASSERT_TRUE(pane->SetAutoHideMode(FALSE));
  ui.RunUntilIdle();
  EXPECT_EQ(Tie(InFrame(pane->m_hWnd)), Tie(docked));
  EXPECT_FALSE(strip->IsWindowVisible());
}

}  // namespace
}  // namespace kit_dock_test

namespace kit_dock_test {
namespace {

class NoMenuPane : public KitDockingPane {
 public:
  BOOL OnShowControlBarMenu(POINT) override {
    ++asked;
    return FALSE;
  }
  int asked = 0;
};

TEST_F(DockPaneTest, CaptionMenuFloatsPinsAndHidesUnlessTheHookSaysNo) {
  KitDockingPane* pane = Pane(501, u"Menu");
  ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_RIGHT));
  ui.RunUntilIdle();
  const POINT caption = OnCaption(pane);
  ui.AnswerMenu(kKitPaneMenuFloat);
  ui.Click(pane->m_hWnd, caption, VK_RBUTTON);
  ASSERT_TRUE(pane->IsFloating());
  // A floating pane shows its frame's caption, not its own.
  EXPECT_EQ(pane->GetCaptionHeight(), 0);
  ASSERT_TRUE(pane->DockToFrameWindow(pane->m_dwRecentAlignment));
  EXPECT_EQ(pane->GetCurrentAlignment(), DWORD(CBRS_ALIGN_RIGHT));
  ui.RunUntilIdle();
  ui.AnswerMenu(kKitPaneMenuAutoHide);
  ui.Click(pane->m_hWnd, caption, VK_RBUTTON);
  EXPECT_TRUE(pane->IsAutoHideMode());
  ASSERT_TRUE(pane->SetAutoHideMode(FALSE));
  ui.AnswerMenu(kKitPaneMenuHide);
  ui.Click(pane->m_hWnd, caption, VK_RBUTTON);
  EXPECT_FALSE(pane->IsWindowVisible());

  auto* quiet = static_cast<NoMenuPane*>(Pane(502, u"Quiet", new NoMenuPane));
  ASSERT_TRUE(quiet->DockToFrameWindow(CBRS_ALIGN_LEFT));
  ui.RunUntilIdle();
  const size_t menus = ui.Menus().size();
  ASSERT_EQ(menus, 3u);
  EXPECT_NE(plat::test::UiSession::MenuText(ui.Menus().front()).find("Auto Hide"),
            std::string::npos);
  ui.Click(quiet->m_hWnd, OnCaption(quiet), VK_RBUTTON);
  EXPECT_EQ(quiet->asked, 1);
  EXPECT_EQ(ui.Menus().size(), menus);
  EXPECT_TRUE(quiet->IsDocked());
}

TEST_F(DockPaneTest, HidingADockedPaneGivesItsStripAndSplitterBack) {
  KitDockingPane* pane = Pane(601, u"Hidden");
  ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_LEFT));
  ui.RunUntilIdle();
  pane->ShowControlBar(FALSE, FALSE, FALSE);
  ui.RunUntilIdle();
  EXPECT_EQ(InFrame(MdiClient()).left, 0);
  EXPECT_FALSE(pane->m_pDefaultSlider->IsWindowVisible());
  // Shown with a delay: the layout waits for the idle update.
  pane->ShowControlBar(TRUE, TRUE, FALSE);
  ui.RunUntilIdle();
  EXPECT_EQ(InFrame(MdiClient()).left, 0);
  frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  ui.RunUntilIdle();
  EXPECT_EQ(InFrame(MdiClient()).left, 200 + KitSlider::kWidth);
  EXPECT_TRUE(pane->m_pDefaultSlider->IsWindowVisible());
}

TEST_F(DockPaneTest, SplittersShowTheGlobalResizeCursors) {
  KitDockingPane* left = Pane(701, u"Left");
  KitDockingPane* top = Pane(702, u"Top");
  ASSERT_TRUE(left->DockToFrameWindow(CBRS_ALIGN_LEFT));
  ASSERT_TRUE(top->DockToFrameWindow(CBRS_ALIGN_TOP));
  ui.RunUntilIdle();
  HCURSOR we = LoadCursorW(nullptr, IDC_SIZEWE), ns = LoadCursorW(nullptr, IDC_SIZENS);
  HCURSOR own = LoadCursorW(nullptr, IDC_CROSS);
  struct Case {
    HCURSOR stretch, stretch_vert;
    KitDockingPane* pane;
    HCURSOR expected;
  } cases[] = {{nullptr, nullptr, left, we},
               {nullptr, nullptr, top, ns},
               {own, nullptr, left, own},
               {nullptr, own, top, own}};
  for (const Case& k : cases) {
    KitGlobalData::Get().m_hcurStretch = k.stretch;
    KitGlobalData::Get().m_hcurStretchVert = k.stretch_vert;
    ui.MoveTo(k.pane->m_pDefaultSlider->m_hWnd, POINT{1, 1});
    ui.MoveTo(k.pane->m_pDefaultSlider->m_hWnd, POINT{2, 2});
    EXPECT_EQ(GetCursor(), k.expected);
  }
  KitGlobalData::Get().m_hcurStretch = KitGlobalData::Get().m_hcurStretchVert = nullptr;
}

}  // namespace
}  // namespace kit_dock_test

namespace kit_dock_test {
namespace {

TEST_F(DockPaneTest, CreationKeepsTheCallersSizesStylesAndIds) {
  struct Case {
    const char* who;
    SIZE size;
    UINT id;
    DWORD style, tabbed_style, bar_style;
  } cases[] = {
      {"panel pane", {250, 250}, 101, 0x40000048, 0x20, 15},
      {"main frame pane", {239, 500}, 0xE8EA, 0x46001440, 0x20, 15 | 0x34},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.who);
    auto* pane = new KitDockingPane;
    ASSERT_TRUE(
        pane->Create(u"Pane", frame, k.size, TRUE, k.id, k.style, k.tabbed_style, k.bar_style));
    EXPECT_EQ(static_cast<UINT>(pane->GetDlgCtrlID()), k.id);
    EXPECT_EQ(pane->GetStyle() & WS_VISIBLE, 0u);
    EXPECT_EQ(pane->GetStyle() & 0xFFFF0000u & ~DWORD(WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
              k.style & 0xFFBF0000u & ~DWORD(WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    EXPECT_EQ(pane->GetBarStyle(), k.style & CBRS_ALL);
    EXPECT_EQ(pane->m_dwTabbedStyle, k.tabbed_style);
    EXPECT_EQ(pane->m_dwControlBarStyle, k.bar_style);
    EXPECT_TRUE(pane->CanFloat() && pane->CanAutoHide() && pane->CanBeResized() &&
                pane->CanBeClosed());
    ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_LEFT));
    ui.RunUntilIdle();
    const RECT r = InFrame(pane->m_hWnd);
    EXPECT_EQ(r.right - r.left, k.size.cx);
    pane->DestroyWindow();
    ui.RunUntilIdle();
    EXPECT_TRUE(manager->Sliders().empty());
    EXPECT_EQ(manager->FindPane(k.id), nullptr);
  }
}

}  // namespace
}  // namespace kit_dock_test
