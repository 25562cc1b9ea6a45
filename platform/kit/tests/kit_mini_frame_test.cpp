// Floating frames: a pane's caption dragged past the threshold floats it
// in a frame of the class set on it, see-through while the frame holds
// the capture; dragging a frame over a dock site or a pane, with smart
// docking off and on, reaches the pre-dock operation; a caption double
// click docks back; a frame dropped on another's caption merges into it;
// the check-empty message ends an empty frame.
#include <gtest/gtest.h>

#include <vector>

#include "platform/kit/kit_smart_dock_marker.h"
#include "platform/kit/kit_workspace.h"
#include "platform/kit/tests/kit_dock_fixture.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace kit_dock_test {
namespace {

struct PreDockCall {
  int state;
  KitControlBar* target;
  int method;
};
std::vector<PreDockCall> g_pre_dock;
std::vector<int> g_alphas;  // alpha seen at each drag step (-1: not layered)

// The see-through frame of the program's floating panes.
class SeeThroughFrame : public KitMultiMiniFrame {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  void OnCapture(BOOL on) override {
    const LONG ex = GetWindowLongW(m_hWnd, GWL_EXSTYLE);
    if (on) {
      SetWindowLongW(m_hWnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
      SetLayeredWindowAttributes(m_hWnd, 0, 150, LWA_ALPHA);
    } else {
      SetLayeredWindowAttributes(m_hWnd, 0, 255, LWA_ALPHA);
      SetWindowLongW(m_hWnd, GWL_EXSTYLE, ex & ~WS_EX_LAYERED);
    }
  }
  int PreDock(int state, KitControlBar* target, int method) override {
    g_pre_dock.push_back({state, target, method});
    return KitMultiMiniFrame::PreDock(state, target, method);
  }

 protected:
  void OnDragStep(POINT screen) override {
    BYTE alpha = 0;
    DWORD flags = 0;
    const bool layered = (GetWindowLongW(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED) &&
                         GetLayeredWindowAttributes(m_hWnd, nullptr, &alpha, &flags);
    g_alphas.push_back(layered ? alpha : -1);
    KitMultiMiniFrame::OnDragStep(screen);
  }
};
const FwRuntimeClass SeeThroughFrame::kClass =
    FwRuntimeClassOf<SeeThroughFrame, KitMultiMiniFrame>("SeeThroughFrame");

class MiniFrameTest : public DockTest {
 protected:
  void SetUp() override {
    DockTest::SetUp();
    g_pre_dock.clear();
    g_alphas.clear();
  }
  KitDockingPane* FloatingPane(UINT id, const char16_t* caption, const RECT& rect) {
    KitDockingPane* pane = Pane(id, caption);
    pane->m_pMiniFrameRTC = &SeeThroughFrame::kClass;
    EXPECT_TRUE(pane->FloatControlBar(rect));
    return pane;
  }
  // Drags a frame's caption so the pointer ends at a screen point.
  void DragFrameTo(KitMiniFrame* mini, POINT screen, int steps = 4) {
    POINT to = screen;
    ScreenToClient(mini->m_hWnd, &to);
    ui.Drag(mini->m_hWnd, OnCaption(mini), to, steps);
  }
  static POINT Centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
};

TEST_F(MiniFrameTest, CaptionDragFloatsThePaneInItsFrameClassSeeThroughWhileCaptured) {
  KitDockingPane* pane = Pane(501, u"Bookmarks");
  pane->m_pMiniFrameRTC = &SeeThroughFrame::kClass;
  ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_LEFT));
  ui.RunUntilIdle();
  // Within the drag threshold nothing floats.
  ui.Drag(pane->m_hWnd, OnCaption(pane), POINT{OnCaption(pane).x + 2, OnCaption(pane).y + 2}, 2);
  EXPECT_TRUE(pane->IsDocked());
  ui.Advance(1000);  // no double click
  ui.Drag(pane->m_hWnd, OnCaption(pane), POINT{400, 250}, 4);
  ASSERT_TRUE(pane->IsFloating());
  KitMiniFrame* mini = pane->GetParentMiniFrame();
  EXPECT_EQ(mini->GetRuntimeClass(), &SeeThroughFrame::kClass);
  EXPECT_EQ(::GetWindow(mini->m_hWnd, GW_OWNER), frame->m_hWnd);
  ASSERT_FALSE(g_alphas.empty());
  for (int alpha : g_alphas) EXPECT_EQ(alpha, 150);
  EXPECT_EQ(GetWindowLongW(mini->m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  EXPECT_TRUE(g_pre_dock.empty());
  // The frame followed the pointer: it holds its caption.
  POINT pointer{};
  GetCursorPos(&pointer);
  EXPECT_EQ(mini->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pointer.x, pointer.y)), kKitHitCaption);
  EXPECT_FALSE(pane->IsDocked());
  EXPECT_EQ(manager->Sliders().size(), 0u);
  EXPECT_NE(
      std::find(KitMiniFrame::FloatingBars().begin(), KitMiniFrame::FloatingBars().end(), pane),
      KitMiniFrame::FloatingBars().end());
}

TEST_F(MiniFrameTest, DraggingOverASiteOrAPaneReachesThePreDockOperation) {
  KitDockManager::SetDockingMode(kKitDockModeSmart);
  EXPECT_EQ(KitDockManager::GetDockingMode(), 129u);
  // Where the moving pane ends: tabbed, or docked at an x of the frame.
  constexpr LONG kOuter = 0, kInner = 200 + KitSlider::kWidth, kRight = -1;
  struct Case {
    const char* name;
    bool smart;
    bool onto_pane;
    bool client_arrow;
    int state;
    LONG left;
  } cases[] = {
      {"site, immediate", false, false, false, kKitPreDockBeside, kRight},
      {"pane caption, immediate", false, true, false, kKitPreDockInto, 0},
      {"side marker, smart", true, false, false, kKitPreDockBeside, kOuter},
      {"client-area arrow, smart", true, false, true, kKitPreDockBeside, kInner},
      {"tab marker, smart", true, true, false, kKitPreDockInto, 0},
  };
  UINT id = 600;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    g_pre_dock.clear();
    KitDockManager::SetDockingMode(k.smart ? kKitDockModeSmart : kKitDockModeImmediate);
    KitDockingPane* target = Pane(++id, u"Target");
    ASSERT_TRUE(target->DockToFrameWindow(CBRS_ALIGN_LEFT));
    KitDockingPane* moving = FloatingPane(++id, u"Moving", RECT{450, 300, 650, 450});
    ui.RunUntilIdle();
    KitMiniFrame* mini = moving->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    const RECT site = manager->GetDockSiteRect();
    POINT to{};
    if (k.smart) {
      // Over the target the central group shows; the drop is on a marker.
      RECT t{};
      target->GetWindowRect(&t);
      // Over the client area the group stands at its centre.
      const RECT rest = manager->GetClientAreaRect();
      if (k.onto_pane) {
        to = Centre(t);
      } else if (k.client_arrow) {
        to = POINT{Centre(rest).x - KitSmartDockMarker::kSize, Centre(rest).y};
      } else {
        to = POINT{site.left + 4 + KitSmartDockMarker::kSize / 2, (site.top + site.bottom) / 2};
      }
      if (!k.onto_pane && !k.client_arrow) {
        // The side markers stand at the site's edges; the left one lies
        // over the target pane, beside the central group.
        EXPECT_LT(to.x, Centre(t).x - KitSmartDockMarker::kSize * 3 / 2);
      }
    } else {
      RECT t{};
      target->GetWindowRect(&t);
      to = k.onto_pane ? POINT{t.left + 40, t.top + target->GetCaptionHeight() / 2}
                       : POINT{site.right - 5, (site.top + site.bottom) / 2};
    }
    DragFrameTo(mini, to);
    ASSERT_EQ(g_pre_dock.size(), 1u);
    EXPECT_EQ(g_pre_dock[0].state, k.state);
    EXPECT_EQ(g_pre_dock[0].method, kKitDockMethodMouse);
    EXPECT_EQ(g_pre_dock[0].target, k.onto_pane ? target : nullptr);
    EXPECT_FALSE(moving->IsFloating());
    if (k.onto_pane) {
      ASSERT_TRUE(moving->IsTabbed());
      EXPECT_EQ(moving->GetParentTabbedPane()->GetActivePane(), moving);
    } else {
      EXPECT_TRUE(moving->IsDocked());
      EXPECT_EQ(moving->GetCurrentAlignment(),
                DWORD(k.left == kRight ? CBRS_ALIGN_RIGHT : CBRS_ALIGN_LEFT));
      ui.RunUntilIdle();
      if (k.left == kRight) {
        EXPECT_EQ(InFrame(moving->m_hWnd).right, Client().right);
      } else {
        EXPECT_EQ(InFrame(moving->m_hWnd).left, k.left);
      }
    }
    ui.RunUntilIdle();
    // The emptied frame is gone.
    for (KitControlBar* bar : KitMiniFrame::FloatingBars()) EXPECT_NE(bar, moving);
    // The markers went with the drag.
    if (KitSmartDockMarker* marker = manager->GetSmartDockMarkers()->Get(0)) {
      EXPECT_FALSE(marker->IsWindowVisible());
    }
    target->DestroyWindow();
    moving->DestroyWindow();
    ui.RunUntilIdle();
  }
}

TEST_F(MiniFrameTest, DropAtTheBottomEdgeOfAFrameWithoutBottomDockingStaysFloating) {
  KitDockManager::SetDockingMode(kKitDockModeImmediate);
  KitDockingPane* moving = FloatingPane(701, u"Moving", RECT{450, 300, 650, 450});
  KitMiniFrame* mini = moving->GetParentMiniFrame();
  const RECT site = manager->GetDockSiteRect();
  DragFrameTo(mini, POINT{(site.left + site.right) / 2, site.bottom - 5});
  EXPECT_TRUE(moving->IsFloating());
  ASSERT_EQ(g_pre_dock.size(), 1u);
  EXPECT_EQ(g_pre_dock[0].state, kKitPreDockBeside);
}

TEST_F(MiniFrameTest, CaptionDoubleClickDocksBackWhereThePaneWas) {
  KitDockingPane* pane = Pane(801, u"Pages");
  pane->m_pMiniFrameRTC = &SeeThroughFrame::kClass;
  const RECT wide{0, 0, 260, 10};
  ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_RIGHT, &wide));
  ui.RunUntilIdle();
  const RECT docked = InFrame(pane->m_hWnd);
  ASSERT_TRUE(pane->FloatControlBar(RECT{300, 200, 500, 400}));
  ui.RunUntilIdle();
  KitMiniFrame* mini = pane->GetParentMiniFrame();
  ASSERT_NE(mini, nullptr);
  ui.DoubleClick(mini->m_hWnd, OnCaption(mini));
  ASSERT_TRUE(pane->IsDocked());
  ui.RunUntilIdle();
  EXPECT_EQ(Tie(InFrame(pane->m_hWnd)), Tie(docked));
  EXPECT_EQ(Tie(pane->m_rectRecentFloat), Tie(RECT{300, 200, 500, 400}));
}

TEST_F(MiniFrameTest, AFrameDroppedOnAnotherCaptionMergesAsTabs) {
  KitDockManager::SetDockingMode(kKitDockModeImmediate);
  KitDockingPane* stay = FloatingPane(901, u"Stay", RECT{100, 150, 300, 350});
  KitDockingPane* moving = FloatingPane(902, u"Moving", RECT{500, 300, 700, 500});
  KitMiniFrame* target = stay->GetParentMiniFrame();
  KitMiniFrame* mini = moving->GetParentMiniFrame();
  HWND mini_hwnd = mini->m_hWnd;
  RECT target_window{};
  target->GetWindowRect(&target_window);
  DragFrameTo(mini, POINT{target_window.left + 60, target_window.top + 8});
  EXPECT_FALSE(IsWindow(mini_hwnd));
  ASSERT_TRUE(moving->IsTabbed());
  KitTabbedPane* group = moving->GetParentTabbedPane();
  EXPECT_EQ(stay->GetParentTabbedPane(), group);
  EXPECT_EQ(group->GetParentMiniFrame(), target);
  EXPECT_EQ(target->Bars().size(), 1u);
  EXPECT_TRUE(g_pre_dock.empty());
}

TEST_F(MiniFrameTest, CloseButtonHidesAndCheckEmptyEndsAnEmptyFrame) {
  KitDockingPane* pane = FloatingPane(1001, u"Closing", RECT{200, 200, 400, 400});
  KitMiniFrame* mini = pane->GetParentMiniFrame();
  KitCaptionButton* close = mini->FindCaptionButton(kKitHitFrameClose);
  ASSERT_NE(close, nullptr);
  RECT window{};
  mini->GetWindowRect(&window);
  POINT at{window.left + (close->m_rect.left + close->m_rect.right) / 2,
           window.top + (close->m_rect.top + close->m_rect.bottom) / 2};
  EXPECT_EQ(mini->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)), LRESULT{HTCLOSE});
  ScreenToClient(mini->m_hWnd, &at);
  ui.Click(mini->m_hWnd, at);
  EXPECT_FALSE(mini->IsWindowVisible());
  EXPECT_FALSE(pane->IsWindowVisible());
  // Shown again, then docked away: the frame left empty goes.
  pane->ShowControlBar(TRUE, FALSE, FALSE);
  EXPECT_TRUE(mini->IsWindowVisible());
  HWND mini_hwnd = mini->m_hWnd;
  ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_TOP));
  EXPECT_FALSE(IsWindow(mini_hwnd));
}

}  // namespace
}  // namespace kit_dock_test

namespace kit_dock_test {
namespace {

// The toolbars of the first part float in single-bar frames too.
TEST_F(MiniFrameTest, AToolbarFloatsInASingleBarFrameAndDocksBackOnItsSide) {
  auto* bar = new KitControlBar;
  bar->m_bAutoDelete = TRUE;
  bar->m_dwStyle = CBRS_TOP;
  bar->m_sizeDefault = SIZE{160, 26};
  ASSERT_TRUE(bar->CreateEx(0, kFwControlBarClass, u"Standard", WS_CHILD | WS_VISIBLE,
                            RECT{0, 0, 0, 0}, frame->m_hWnd, 0xE81C));
  bar->EnableDocking(CBRS_ALIGN_ANY);
  ASSERT_TRUE(frame->DockControlBar(bar, kKitDockBarTop));
  ui.RunUntilIdle();

  KitMiniFrame* mini = manager->FloatBar(bar, RECT{300, 300, 480, 340});
  ASSERT_NE(mini, nullptr);
  EXPECT_EQ(mini->GetRuntimeClass(), &KitMiniFrame::kClass);
  EXPECT_EQ(::GetParent(bar->m_hWnd), mini->m_hWnd);
  EXPECT_EQ(bar->m_pDockBar, nullptr);
  EXPECT_EQ(bar->m_dwRecentAlignment, DWORD(CBRS_ALIGN_TOP));
  ui.RunUntilIdle();
  EXPECT_EQ(frame->GetDockBar(kKitDockBarTop)->Rows().size(), 0u);

  // Dragged to the left edge it docks there, on the left dock bar.
  const RECT site = manager->GetDockSiteRect();
  KitDockManager::SetDockingMode(kKitDockModeImmediate);
  DragFrameTo(mini, POINT{site.left + 5, (site.top + site.bottom) / 2});
  ASSERT_NE(bar->m_pDockBar, nullptr);
  EXPECT_EQ(bar->m_pDockBar, frame->GetDockBar(kKitDockBarLeft));
  EXPECT_EQ(::GetParent(bar->m_hWnd), frame->m_hWnd);

  ui.RunUntilIdle();
  const RECT docked_left = InFrame(bar->m_hWnd);

  // Floated again and double-clicked, it goes back to the side it left.
  mini = manager->FloatBar(bar, RECT{300, 300, 480, 340});
  ASSERT_NE(mini, nullptr);
  EXPECT_EQ(bar->m_dwRecentAlignment, DWORD(CBRS_ALIGN_LEFT));
  HWND mini_hwnd = mini->m_hWnd;
  ui.Advance(1000);
  ui.DoubleClick(mini_hwnd, OnCaption(mini));
  EXPECT_FALSE(IsWindow(mini_hwnd));
  EXPECT_EQ(bar->m_pDockBar, frame->GetDockBar(kKitDockBarLeft));
  ui.RunUntilIdle();
  EXPECT_EQ(Tie(InFrame(bar->m_hWnd)), Tie(docked_left));
}

// A toolbar floating when the frame's state is saved floats again at the
// same place when the state is loaded, even after it was docked meanwhile.
TEST_F(MiniFrameTest, AToolbarFloatingAtSaveFloatsThereAgainAtLoad) {
  KitWorkspace workspace;
  workspace.SetRegistryBase(u"FloatingAtSave");
  auto* bar = new KitControlBar;
  bar->m_bAutoDelete = TRUE;
  bar->m_dwStyle = CBRS_TOP;
  bar->m_sizeDefault = SIZE{160, 26};
  ASSERT_TRUE(bar->CreateEx(0, kFwControlBarClass, u"Standard", WS_CHILD | WS_VISIBLE,
                            RECT{0, 0, 0, 0}, frame->m_hWnd, 0xE830));
  bar->EnableDocking(CBRS_ALIGN_ANY);
  ASSERT_TRUE(frame->DockControlBar(bar, kKitDockBarTop));
  KitMiniFrame* mini = manager->FloatBar(bar, RECT{300, 300, 480, 340});
  ASSERT_NE(mini, nullptr);
  mini->SetWindowPos(nullptr, 320, 330, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ui.RunUntilIdle();
  ASSERT_TRUE(workspace.SaveState(frame));

  ASSERT_TRUE(manager->DockToolbar(bar, CBRS_ALIGN_TOP));
  ui.RunUntilIdle();
  ASSERT_EQ(::GetParent(bar->m_hWnd), frame->m_hWnd);
  workspace.LoadState(frame);
  ui.RunUntilIdle();
  auto* again =
      FwDynamicDowncast<KitMiniFrame>(FwWnd::FromHandlePermanent(::GetParent(bar->m_hWnd)));
  ASSERT_NE(again, nullptr);
  RECT at{};
  GetWindowRect(again->m_hWnd, &at);
  EXPECT_EQ(at.left, 320);
  EXPECT_EQ(at.top, 330);
  EXPECT_TRUE(IsWindowVisible(again->m_hWnd));
  EXPECT_EQ(bar->m_pDockBar, nullptr);
}

// The program's frame picks the highlighted marker itself.
class LeftMarkerFrame : public KitMultiMiniFrame {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  int GetHighlightedMarker(POINT, int) override { return KitSmartDockMarker::kLeft; }
};
const FwRuntimeClass LeftMarkerFrame::kClass =
    FwRuntimeClassOf<LeftMarkerFrame, KitMultiMiniFrame>("LeftMarkerFrame");

TEST_F(MiniFrameTest, TheHighlightedMarkerHookDecidesTheSmartDrop) {
  // The pane's own mode wins over the process-wide one.
  KitDockManager::SetDockingMode(kKitDockModeImmediate);
  KitDockingPane* pane = Pane(1101, u"Smart");
  pane->SetDockingMode(kKitDockModeSmart);
  pane->m_pMiniFrameRTC = &LeftMarkerFrame::kClass;
  ASSERT_TRUE(pane->FloatControlBar(RECT{450, 300, 650, 450}));
  KitMiniFrame* mini = pane->GetParentMiniFrame();
  // Dropped in the middle of the client area, far from every marker.
  DragFrameTo(mini, POINT{500, 420});
  ASSERT_TRUE(pane->IsDocked());
  EXPECT_EQ(pane->GetCurrentAlignment(), DWORD(CBRS_ALIGN_LEFT));
  KitSmartDockMarker* left = manager->GetSmartDockMarkers()->Get(KitSmartDockMarker::kLeft);
  ASSERT_NE(left, nullptr);
  EXPECT_FALSE(left->IsWindowVisible());
  EXPECT_TRUE(GetWindowLongW(left->m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_EQ(::GetParent(left->m_hWnd), nullptr);
}

}  // namespace
}  // namespace kit_dock_test

namespace kit_dock_test {
namespace {

TEST_F(MiniFrameTest, ATabDraggedOutOfItsGroupFloatsAndTheDragGoesOnWithItsFrame) {
  KitDockManager::SetDockingMode(kKitDockModeImmediate);
  KitDockingPane* a = Pane(1201, u"Alpha");
  KitDockingPane* b = Pane(1202, u"Beta");
  b->m_pMiniFrameRTC = &SeeThroughFrame::kClass;
  ASSERT_TRUE(a->DockToFrameWindow(CBRS_ALIGN_LEFT));
  KitTabbedPane* group = b->AttachToTabWnd(a);
  ASSERT_NE(group, nullptr);
  ui.RunUntilIdle();
  KitTabWnd* tabs = group->GetUnderlyingWindow();
  RECT tab{};
  ASSERT_TRUE(tabs->GetTabRect(1, tab));
  const POINT from{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
  ui.Drag(tabs->m_hWnd, from, POINT{from.x + 300, from.y - 200}, 6);
  ASSERT_TRUE(b->IsFloating());
  EXPECT_FALSE(b->IsTabbed());
  EXPECT_EQ(group->GetTabsNum(), 1);
  EXPECT_EQ(group->GetActivePane(), a);
  // The frame followed the pointer after the tab came off, see-through.
  EXPECT_GT(g_alphas.size(), 1u);
  for (int alpha : g_alphas) EXPECT_EQ(alpha, 150);
  RECT window{};
  b->GetParentMiniFrame()->GetWindowRect(&window);
  POINT pointer{};
  GetCursorPos(&pointer);
  EXPECT_TRUE(PtInRect(&window, pointer));

  // Saved: the pane floats where its frame is.
  ASSERT_TRUE(manager->SaveState(kPrefix));
  const std::string hive = Hive();
  const size_t key = hive.find("ControlBar-1202]");
  ASSERT_NE(key, std::string::npos);
  EXPECT_NE(hive.find("\"IsFloating\"=dword:00000001", key), std::string::npos);
}

// A pane floated out of a document frame floats in a frame the main
// frame owns; it goes with the document frame it docks in, whose pointer
// its pane keeps, rather than outliving it.
TEST_F(MiniFrameTest, FramesFloatingAPaneOfADocumentFrameGoWithIt) {
  auto* child = new KitMDIChildWnd;
  ASSERT_TRUE(child->CreateChild(FwDefaultWindowClass(), u"Document",
                                 WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 RECT{CW_USEDEFAULT, 0, 0, 0}, frame, nullptr));
  ASSERT_TRUE(child->EnableDocking(0x7000));
  auto* pane = new KitDockingPane;
  ASSERT_TRUE(pane->Create(u"Panel", child, SIZE{200, 150}, TRUE, 4711));
  ASSERT_TRUE(pane->FloatControlBar(RECT{300, 300, 500, 450}));
  KitMiniFrame* mini = pane->GetParentMiniFrame();
  ASSERT_NE(mini, nullptr);
  const HWND mini_hwnd = mini->m_hWnd;
  const HWND pane_hwnd = pane->m_hWnd;
  // A main frame's own floating pane stays.
  KitDockingPane* own = FloatingPane(4712, u"Own", RECT{100, 100, 300, 250});
  const HWND own_mini = own->GetParentMiniFrame()->m_hWnd;
  child->DestroyWindow();
  ui.RunUntilIdle();
  EXPECT_FALSE(IsWindow(mini_hwnd));
  EXPECT_FALSE(IsWindow(pane_hwnd));
  EXPECT_TRUE(IsWindow(own_mini));
}

}  // namespace
}  // namespace kit_dock_test
