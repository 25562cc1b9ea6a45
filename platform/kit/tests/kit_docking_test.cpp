// Fixed docking: rows of bars on a frame's dock bars, wrapping at a narrow
// width, bars of their own row, a bar docked left of another, hidden bars,
// the status bar's strip and the client area left for the view, on a
// frame and an MDI frame; a held layout ending where one layout per step
// would.
#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <vector>

#include "platform/framework/fw_ids.h"
#include "platform/kit/kit_control_bar.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/testing/framework_session.h"

namespace kit_docking_test {
namespace {

auto Tie(const RECT& r) { return std::make_tuple(r.left, r.top, r.right, r.bottom); }

constexpr UINT kMenuRow = 0xE830, kA = 0xE831, kB = 0xE832, kD = 0xE833, kL = 0xE834,
               kStatus = 0xE801;

template <class Frame>
class DockingFixture {
 public:
  explicit DockingFixture(plat::test::UiSession& ui) : ui_(ui) {}

  Frame* Make(LONG client_width, LONG client_height, bool dock = true) {
    frame = new Frame;
    EXPECT_TRUE(frame->Create(FwDefaultWindowClass(), u"Docking", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              RECT{0, 0, 800, 600}));
    Resize(client_width, client_height);
    if (dock) {
      EXPECT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
    }
    return frame;
  }
  void Resize(LONG client_width, LONG client_height) {
    RECT window{}, client{};
    frame->GetWindowRect(&window);
    frame->GetClientRect(&client);
    frame->SetWindowPos(nullptr, 0, 0, window.right - window.left + client_width - client.right,
                        window.bottom - window.top + client_height - client.bottom,
                        SWP_NOZORDER | SWP_NOMOVE);
    frame->RecalcLayout();
  }
  KitControlBar* Bar(UINT id, LONG width, LONG height, DWORD align = CBRS_TOP) {
    auto* bar = new KitControlBar;
    bar->m_bAutoDelete = TRUE;
    bar->m_dwStyle = align;
    bar->m_sizeDefault = SIZE{width, height};
    EXPECT_TRUE(bar->CreateEx(0, kFwControlBarClass, nullptr, WS_CHILD | WS_VISIBLE,
                              RECT{0, 0, 0, 0}, frame->m_hWnd, id));
    bar->EnableDocking(align & CBRS_ALIGN_ANY);
    return bar;
  }
  RECT Rect(UINT id) {
    RECT r{};
    ::GetWindowRect(::GetDlgItem(frame->m_hWnd, static_cast<int>(id)), &r);
    MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  Frame* frame = nullptr;

 private:
  plat::test::UiSession& ui_;
};

class KitDockingTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(FwRegisterControlBarClass()); }
  plat::test::UiSession ui;
  plat::test::TestApp app;
};

TEST_F(KitDockingTest, RowsWrapOwnRowsLeftOfAndTheViewGetsTheRest) {
  DockingFixture<KitFrameWnd> f(ui);
  KitFrameWnd* frame = f.Make(700, 500, /*dock=*/false);
  HWND pane = CreateWindowExW(
      0, FwDefaultWindowClass(), nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, frame->m_hWnd,
      reinterpret_cast<HMENU>(static_cast<uintptr_t>(FW_IDW_PANE_FIRST)), ui.Instance(), nullptr);
  // A plain framework bar of its own: the status bar's strip.
  auto* status = new FwControlBar;
  status->m_bAutoDelete = TRUE;
  status->m_dwStyle = CBRS_BOTTOM;
  status->m_sizeDefault = SIZE{22, 22};
  ASSERT_TRUE(status->CreateEx(0, kFwControlBarClass, nullptr, WS_CHILD | WS_VISIBLE,
                               RECT{0, 0, 0, 0}, frame->m_hWnd, kStatus));
  // Docking after the status bar, as the main frame does: the status bar
  // spans the frame's width below the side dock bars.
  ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));

  KitControlBar* menu = f.Bar(kMenuRow, 150, 20);
  menu->m_bExclusiveRow = TRUE;
  KitControlBar* a = f.Bar(kA, 300, 26);
  KitControlBar* b = f.Bar(kB, 200, 30);
  KitControlBar* d = f.Bar(kD, 100, 26);
  f.Bar(kL, 120, 200, CBRS_LEFT);
  ASSERT_TRUE(frame->DockControlBar(menu, kKitDockBarTop));
  ASSERT_TRUE(frame->DockControlBar(a, kKitDockBarTop));
  frame->RecalcLayout();
  // B dropped just right of A joins A's row.
  RECT a_screen{};
  a->GetWindowRect(&a_screen);
  const RECT drop{a_screen.right + 5, a_screen.top + 2, a_screen.right + 205, a_screen.top + 32};
  ASSERT_TRUE(frame->DockControlBar(b, kKitDockBarTop, &drop));
  ASSERT_TRUE(frame->DockControlBarLeftOf(d, a));
  ASSERT_TRUE(frame->DockControlBar(FwDynamicDowncast<KitControlBar>(
      FwWnd::FromHandlePermanent(::GetDlgItem(frame->m_hWnd, kL)))));
  // A bar of its own row is never joined.
  RECT menu_screen{};
  menu->GetWindowRect(&menu_screen);
  frame->RecalcLayout();
  EXPECT_EQ(frame->GetDockBar(kKitDockBarTop)->Rows().size(), 2u);
  EXPECT_EQ(frame->GetDockBar(kKitDockBarBottom)->Rows().size(), 0u);

  struct Case {
    LONG width;
    bool hide_a;
    RECT menu, a, b, d, left, status, view;
  };
  const Case cases[] = {
      // One line per row; the row is as thick as its thickest bar.
      {700,
       false,
       {0, 0, 150, 20},
       {100, 20, 400, 46},
       {400, 20, 600, 50},
       {0, 20, 100, 46},
       {0, 50, 120, 250},
       {0, 478, 700, 500},
       {120, 50, 700, 478}},
      // Too narrow: B wraps onto a second line of its row.
      {450,
       false,
       {0, 0, 150, 20},
       {100, 20, 400, 46},
       {0, 46, 200, 76},
       {0, 20, 100, 46},
       {0, 76, 120, 276},
       {0, 478, 450, 500},
       {120, 76, 450, 478}},
      // A hidden bar takes no space.
      {700,
       true,
       {0, 0, 150, 20},
       {},
       {100, 20, 300, 50},
       {0, 20, 100, 46},
       {0, 50, 120, 250},
       {0, 478, 700, 500},
       {120, 50, 700, 478}},
  };
  for (const Case& c : cases) {
    a->ShowControlBar(!c.hide_a, FALSE, FALSE);
    f.Resize(c.width, 500);
    SCOPED_TRACE(c.width);
    EXPECT_EQ(Tie(f.Rect(kMenuRow)), Tie(c.menu));
    if (!c.hide_a) {
      EXPECT_EQ(Tie(f.Rect(kA)), Tie(c.a));
    }
    EXPECT_EQ(Tie(f.Rect(kB)), Tie(c.b));
    EXPECT_EQ(Tie(f.Rect(kD)), Tie(c.d));
    EXPECT_EQ(Tie(f.Rect(kL)), Tie(c.left));
    EXPECT_EQ(Tie(f.Rect(kStatus)), Tie(c.status));
    EXPECT_EQ(Tie(f.Rect(FW_IDW_PANE_FIRST)), Tie(c.view));
  }
  EXPECT_EQ(Tie(f.Rect(kKitDockBarTop)), Tie(RECT{0, 0, 700, 50}));
  (void)pane;
  frame->DestroyWindow();
  ui.RunUntilIdle();
}

TEST_F(KitDockingTest, MdiFrameLeavesTheRestToTheMdiClient) {
  DockingFixture<KitMDIFrameWnd> f(ui);
  KitMDIFrameWnd* frame = f.Make(640, 480);
  EXPECT_NE(frame->GetDockBar(kKitDockBarRight), nullptr);
  KitControlBar* a = f.Bar(kA, 300, 26);
  KitControlBar* right = f.Bar(kL, 90, 100, CBRS_RIGHT);
  ASSERT_TRUE(frame->DockControlBar(a));
  ASSERT_TRUE(frame->DockControlBar(right, kKitDockBarRight));
  frame->RecalcLayout();
  EXPECT_EQ(Tie(f.Rect(kA)), Tie(RECT{0, 0, 300, 26}));
  EXPECT_EQ(Tie(f.Rect(kL)), Tie(RECT{550, 26, 640, 126}));
  ASSERT_NE(frame->m_hWndMDIClient, nullptr);
  EXPECT_EQ(Tie(f.Rect(FW_IDW_PANE_FIRST)), Tie(RECT{0, 26, 550, 480}));
  frame->DestroyWindow();
  ui.RunUntilIdle();
}

TEST_F(KitDockingTest, EnableDockingMakesOnlyTheEdgesAskedFor) {
  auto* frame = new KitFrameWnd;
  ASSERT_TRUE(
      frame->Create(FwDefaultWindowClass(), u"Docking", WS_OVERLAPPEDWINDOW, RECT{0, 0, 400, 300}));
  ASSERT_TRUE(frame->EnableDocking(0x7000));
  EXPECT_NE(frame->GetDockBar(kKitDockBarTop), nullptr);
  EXPECT_NE(frame->GetDockBar(kKitDockBarLeft), nullptr);
  EXPECT_NE(frame->GetDockBar(kKitDockBarRight), nullptr);
  EXPECT_EQ(frame->GetDockBar(kKitDockBarBottom), nullptr);
  auto* bar = new KitControlBar;
  bar->m_bAutoDelete = TRUE;
  bar->m_sizeDefault = SIZE{50, 20};
  ASSERT_TRUE(bar->CreateEx(0, kFwControlBarClass, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0},
                            frame->m_hWnd, kA));
  EXPECT_FALSE(frame->DockControlBar(bar, kKitDockBarBottom));
  bar->EnableDocking(CBRS_ALIGN_BOTTOM | CBRS_ALIGN_RIGHT);
  EXPECT_TRUE(frame->DockControlBar(bar));
  EXPECT_EQ(bar->m_pDockBar, frame->GetDockBar(kKitDockBarRight));
  EXPECT_EQ(bar->GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_RIGHT);
  // A bar destroyed before its frame leaves its dock bar.
  bar->DestroyWindow();
  EXPECT_TRUE(frame->GetDockBar(kKitDockBarRight)->Rows().empty());
  frame->DestroyWindow();
  ui.RunUntilIdle();
}

TEST_F(KitDockingTest, ARectangleAboveTheTopDockBarGivesANewFirstRow) {
  DockingFixture<KitFrameWnd> f(ui);
  KitFrameWnd* frame = f.Make(600, 400);
  KitControlBar* a = f.Bar(kA, 300, 26);
  KitControlBar* menu = f.Bar(kMenuRow, 150, 20);
  KitControlBar* b = f.Bar(kB, 100, 26);
  ASSERT_TRUE(frame->DockControlBar(a, kKitDockBarTop));
  ASSERT_TRUE(frame->DockControlBar(menu, kKitDockBarTop));
  frame->RecalcLayout();
  RECT top{};
  frame->GetDockBar(kKitDockBarTop)->GetWindowRect(&top);
  const RECT above{top.left, top.top - 1, top.left + 1, top.top};
  // Whether or not the bar keeps a row of its own.
  for (BOOL own_row : {TRUE, FALSE}) {
    SCOPED_TRACE(own_row);
    menu->m_bExclusiveRow = own_row;
    ASSERT_TRUE(frame->DockControlBar(menu, kKitDockBarTop, &above));
    frame->RecalcLayout();
    const auto& rows = frame->GetDockBar(kKitDockBarTop)->Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], std::vector<KitControlBar*>{menu});
    EXPECT_EQ(Tie(f.Rect(kMenuRow)), Tie(RECT{0, 0, 150, 20}));
    EXPECT_EQ(Tie(f.Rect(kA)), Tie(RECT{0, 20, 300, 46}));
  }
  // A rectangle inside the dock bar keeps the old rule: the row under it.
  RECT a_screen{};
  a->GetWindowRect(&a_screen);
  const RECT drop{a_screen.right + 5, a_screen.top + 2, a_screen.right + 105, a_screen.top + 28};
  ASSERT_TRUE(frame->DockControlBar(b, kKitDockBarTop, &drop));
  EXPECT_EQ(frame->GetDockBar(kKitDockBarTop)->RowOf(b), 1);
  frame->DestroyWindow();
  ui.RunUntilIdle();
}

// What the main frame's creation does to its bars, run once with a layout
// per step and once under a layout hold: the shown bars, the bars shown
// and hidden again on the way (their places are saved with the bar state)
// and a pane docked and hidden end where they would without the hold.
TEST_F(KitDockingTest, AHeldLayoutEndsWhereOneLayoutPerStepWould) {
  constexpr UINT kC = 0xE835, kPane = 0xE836;
  struct Result {
    std::vector<std::tuple<LONG, LONG, LONG, LONG>> rects;
    std::vector<int> rows;
    std::vector<bool> shown;
  };
  auto run = [&](bool held) {
    DockingFixture<KitMDIFrameWnd> f(ui);
    KitMDIFrameWnd* frame = f.Make(640, 480);
    auto* status = new FwControlBar;
    status->m_bAutoDelete = TRUE;
    status->m_dwStyle = CBRS_BOTTOM;
    status->m_sizeDefault = SIZE{22, 22};
    EXPECT_TRUE(status->CreateEx(0, kFwControlBarClass, nullptr, WS_CHILD | WS_VISIBLE,
                                 RECT{0, 0, 0, 0}, frame->m_hWnd, kStatus));
    KitControlBar* menu = f.Bar(kMenuRow, 150, 20);
    menu->m_bExclusiveRow = TRUE;
    KitControlBar* a = f.Bar(kA, 300, 26);
    KitControlBar* b = f.Bar(kB, 200, 30);
    KitControlBar* c = f.Bar(kC, 120, 26);
    KitControlBar* d = f.Bar(kD, 100, 26);
    KitControlBar* left = f.Bar(kL, 80, 150, CBRS_LEFT);
    auto* pane = new KitDockingPane;
    EXPECT_TRUE(pane->Create(u"Pane", frame, SIZE{200, 150}, TRUE, kPane));
    pane->EnableDocking(CBRS_ALIGN_RIGHT);
    EXPECT_TRUE(frame->DockControlBar(menu, kKitDockBarTop));
    frame->RecalcLayout();
    const RECT menu_before = f.Rect(kMenuRow);
    {
      std::optional<FwLayoutHold> hold;
      if (held) hold.emplace(frame);
      // Modules: each bar docked and shown; one hidden again at once.
      for (KitControlBar* bar : {a, b, c}) {
        EXPECT_TRUE(frame->DockControlBar(bar, kKitDockBarTop));
        bar->ShowControlBar(TRUE, FALSE, FALSE);
      }
      b->ShowControlBar(FALSE, FALSE, FALSE);
      EXPECT_TRUE(frame->DockControlBar(left, kKitDockBarLeft));
      left->ShowControlBar(TRUE, FALSE, FALSE);
      status->ShowWindow(SW_HIDE);
      frame->RecalcLayout();
      status->ShowWindow(SW_SHOW);
      // The pane docked, then hidden until asked for.
      pane->DockToFrameWindow(CBRS_ALIGN_RIGHT);
      pane->ShowControlBar(FALSE, FALSE, FALSE);
      // The toolbar manager: each bar docked again and hidden, then the
      // wanted ones shown.
      for (KitControlBar* bar : {a, b, c, d}) {
        EXPECT_TRUE(frame->DockControlBar(bar, kKitDockBarTop));
        bar->ShowControlBar(FALSE, FALSE, FALSE);
      }
      EXPECT_TRUE(frame->DockControlBarLeftOf(c, a));
      for (KitControlBar* bar : {a, c}) bar->ShowControlBar(TRUE, FALSE, FALSE);
      // Hiding a hidden bar again moves nothing.
      d->ShowControlBar(FALSE, FALSE, FALSE);
      if (held) {
        EXPECT_TRUE(frame->IsLayoutHeld());
        EXPECT_EQ(Tie(f.Rect(kMenuRow)), Tie(menu_before));
      }
    }
    frame->RecalcLayout();
    Result result;
    for (UINT id : {kMenuRow, kA, kB, kC, kD, kL, kStatus, kPane, UINT(FW_IDW_PANE_FIRST)}) {
      result.rects.push_back(Tie(f.Rect(id)));
      result.shown.push_back(::IsWindowVisible(::GetDlgItem(frame->m_hWnd, static_cast<int>(id))) !=
                             FALSE);
    }
    for (KitControlBar* bar : {menu, a, b, c, d, left})
      result.rows.push_back(bar->m_nRecentRowIndex);
    frame->DestroyWindow();
    ui.RunUntilIdle();
    return result;
  };
  const Result stepwise = run(false);
  const Result held = run(true);
  EXPECT_EQ(held.rects, stepwise.rects);
  EXPECT_EQ(held.rows, stepwise.rows);
  EXPECT_EQ(held.shown, stepwise.shown);
  // The hidden bars were placed: B by its show, the pane by its dock.
  EXPECT_NE(std::get<2>(stepwise.rects[2]), std::get<0>(stepwise.rects[2]));
  EXPECT_NE(std::get<3>(stepwise.rects[7]), std::get<1>(stepwise.rects[7]));
}

}  // namespace
}  // namespace kit_docking_test
