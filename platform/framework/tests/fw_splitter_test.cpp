// Split windows: the dynamic 2 x 2 window a document frame makes, its
// layout against the metrics table, splitting and joining by calls and by
// dragging, shared scroll bars, hit codes, replaced virtuals, the active
// pane, and a random walk that keeps the parts tiled.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/framework/fw_controls.h"
#include "platform/framework/fw_splitter_wnd.h"
#include "platform/framework/tests/fw_doc_test_classes.h"
#include "platform/testing/controls_session.h"

namespace fwsplit {
namespace {

using fwdoc::Live;
constexpr const FwSplitterMetrics& M = kFwSplitterMetrics;

auto Tie(const RECT& r) { return std::make_tuple(r.left, r.top, r.right, r.bottom); }

std::vector<std::string>& Scrolls() {
  static std::vector<std::string> log;
  return log;
}

// Records the shared bars' scrolls it is told of.
class PaneView : public FwView {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  PaneView() { ++Live::views; }
  ~PaneView() override { --Live::views; }
  BOOL OnScroll(UINT code, UINT pos, BOOL do_scroll) override {
    (void)do_scroll;
    Scrolls().push_back(std::to_string(GetDlgCtrlID() - 0xE900) + ":" + std::to_string(code) + "@" +
                        std::to_string(pos));
    return TRUE;
  }
};
const FwRuntimeClass PaneView::kClass = FwRuntimeClassOf<PaneView, FwView>("SplitPaneView");

// Replaces the three virtuals a program customises.
class CustomSplitter : public FwSplitterWnd {
 public:
  BOOL CreateScrollBarCtrl(DWORD style, UINT id) override {
    made.push_back(id);
    return FwSplitterWnd::CreateScrollBarCtrl(style, id);
  }
  int HitTest(POINT point) const override {
    ++hit_tests;
    return FwSplitterWnd::HitTest(point);
  }
  void OnDrawSplitter(FwDC* dc, DrawKind kind, const RECT& rect) override {
    if (dc) drawn.push_back(kind);
    FwSplitterWnd::OnDrawSplitter(dc, kind, rect);
  }
  std::vector<UINT> made;
  mutable int hit_tests = 0;
  std::vector<DrawKind> drawn;
};

// A frame whose client is a dynamic 2 x 2 split window, made as a document
// frame makes it.
class SplitFrame : public fwdoc::PlainFrame {
 public:
  explicit SplitFrame(FwSplitterWnd* splitter) : splitter_(splitter) {}
  BOOL OnCreateClient(CREATESTRUCTW*, FwCreateContext* context) override {
    return splitter_->Create(this, 2, 2, SIZE{20, 20}, context,
                             WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | SPLS_DYNAMIC_SPLIT,
                             0xE900);
  }
  FwSplitterWnd* splitter_;
};

class SplitterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterSystemControls();
    fwdoc::EnsurePack();
    Scrolls().clear();
    Live::docs = Live::views = Live::frames = 0;
  }
  void TearDown() override {
    if (frame) frame->DestroyWindow();
    ui.RunUntilIdle();
    EXPECT_EQ(Live::views + Live::frames, 0);
  }
  void Make(FwSplitterWnd* splitter, int width = 500, int height = 400) {
    frame = new SplitFrame(splitter);
    FwCreateContext context;
    context.new_view_class = &PaneView::kClass;
    ASSERT_TRUE(frame->LoadFrame(fwdoc::kMainId, WS_OVERLAPPEDWINDOW, nullptr, &context));
    app.m_pMainWnd = frame;
    frame->InitialUpdateFrame(nullptr, TRUE);
    frame->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_SHOWWINDOW);
    ui.RunUntilIdle();
    s = splitter;
    RECT client{};
    s->GetClientRect(&client);
    w = client.right;
    h = client.bottom;
    iw = w - M.scroll_bar;
    ih = h - M.scroll_bar;
  }
  RECT ChildRect(HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, s->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  RECT ItemRect(UINT id) { return ChildRect(GetDlgItem(s->m_hWnd, static_cast<int>(id))); }
  HWND Pane(int row, int column) {
    FwWnd* pane = s->GetPane(row, column);
    return pane ? pane->m_hWnd : nullptr;
  }

  plat::test::UiSession ui;
  fwdoc::DocApp app;
  SplitFrame* frame = nullptr;
  FwSplitterWnd* s = nullptr;
  LONG w = 0, h = 0, iw = 0, ih = 0;
};

TEST_F(SplitterTest, DynamicWindowStartsWithOnePaneAndItsBars) {
  FwSplitterWnd splitter;
  Make(&splitter);
  EXPECT_EQ(s->GetDlgCtrlID(), 0xE900);
  EXPECT_EQ(s->GetRowCount(), 1);
  EXPECT_EQ(s->GetColumnCount(), 1);
  ASSERT_NE(Pane(0, 0), nullptr);
  EXPECT_TRUE(s->GetPane(0, 0)->IsKindOf(&PaneView::kClass));
  EXPECT_EQ(s->GetPane(1, 0), nullptr);
  EXPECT_EQ(Tie(ChildRect(Pane(0, 0))), Tie(RECT{0, 0, iw, ih}));
  // The split boxes sit at the bars' ends; the bars take the rest.
  EXPECT_EQ(Tie(s->GetSplitBoxRect(TRUE)), Tie(RECT{iw, 0, w, M.split_box}));
  EXPECT_EQ(Tie(s->GetSplitBoxRect(FALSE)), Tie(RECT{0, ih, M.split_box, h}));
  EXPECT_EQ(Tie(ItemRect(0xEA10)), Tie(RECT{iw, M.split_box, w, ih}));
  EXPECT_EQ(Tie(ItemRect(0xEA00)), Tie(RECT{M.split_box, ih, iw, h}));
  EXPECT_EQ(Tie(ItemRect(FW_IDW_SIZE_BOX)), Tie(RECT{iw, ih, w, h}));
  // The frame's active view is the pane.
  int row = -1, column = -1;
  EXPECT_EQ(s->GetActivePane(&row, &column), s->GetPane(0, 0));
  EXPECT_EQ(std::make_pair(row, column), std::make_pair(0, 0));
}

TEST_F(SplitterTest, SplitAndDeleteRenumberPanes) {
  FwSplitterWnd splitter;
  Make(&splitter);
  HWND first = Pane(0, 0);
  ASSERT_TRUE(s->SplitRow(100));
  ASSERT_EQ(s->GetRowCount(), 2);
  EXPECT_TRUE(s->GetPane(1, 0)->IsKindOf(&PaneView::kClass));
  EXPECT_EQ(GetDlgCtrlID(Pane(1, 0)), 0xE910);
  EXPECT_EQ(Tie(ChildRect(Pane(0, 0))), Tie(RECT{0, 0, iw, 100}));
  EXPECT_EQ(Tie(s->GetRowBarRect(0)), Tie(RECT{0, 100, w, 100 + M.split_gap}));
  EXPECT_EQ(Tie(ChildRect(Pane(1, 0))), Tie(RECT{0, 100 + M.split_gap, iw, ih}));
  EXPECT_EQ(Tie(ItemRect(0xEA10)), Tie(RECT{iw, 0, w, 100}));  // no split box at the maximum
  EXPECT_EQ(Tie(ItemRect(0xEA11)), Tie(RECT{iw, 100 + M.split_gap, w, ih}));
  EXPECT_FALSE(s->SplitRow(50)) << "at the maximum";
  EXPECT_FALSE(s->SplitColumn(10)) << "below the minimum";
  EXPECT_FALSE(s->SplitColumn(iw - M.split_gap - 10)) << "no room for the new column";
  ASSERT_TRUE(s->SplitColumn(150));
  EXPECT_EQ(Live::views, 4);
  EXPECT_EQ(GetDlgCtrlID(Pane(1, 1)), 0xE911);
  EXPECT_EQ(Tie(ChildRect(Pane(1, 1))), Tie(RECT{150 + M.split_gap, 100 + M.split_gap, iw, ih}));
  EXPECT_EQ(Tie(ItemRect(0xEA01)), Tie(RECT{150 + M.split_gap, ih, iw, h}));

  HWND lower_right = Pane(1, 1);
  s->DeleteRow(0);
  EXPECT_EQ(s->GetRowCount(), 1);
  EXPECT_EQ(Live::views, 2);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(Pane(0, 1), lower_right);
  EXPECT_EQ(GetDlgCtrlID(lower_right), 0xE901);
  EXPECT_EQ(GetDlgItem(s->m_hWnd, 0xEA11), nullptr);
  EXPECT_NE(GetDlgItem(s->m_hWnd, 0xEA10), nullptr);
  s->DeleteColumn(0);
  EXPECT_EQ(Pane(0, 0), lower_right);
  EXPECT_EQ(Tie(ChildRect(lower_right)), Tie(RECT{0, 0, iw, ih}));
  EXPECT_NE(s->GetActivePane(), nullptr);
  s->DeleteColumn(0);  // the last column stays
  EXPECT_EQ(Pane(0, 0), lower_right);
}

TEST_F(SplitterTest, PaneBelowItsMinimumGetsNoRoom) {
  FwSplitterWnd splitter;
  Make(&splitter);
  ASSERT_TRUE(s->SplitRow(100));
  s->SetRowInfo(0, 15, 20);
  s->RecalcLayout();
  int current = -1, minimum = -1;
  s->GetRowInfo(0, current, minimum);
  EXPECT_EQ(std::make_pair(current, minimum), std::make_pair(0, 20));
  EXPECT_EQ(Tie(ChildRect(Pane(1, 0))), Tie(RECT{0, M.split_gap, iw, ih}));
  // The last row too, when what is left is below its minimum.
  s->SetRowInfo(0, ih - M.split_gap - 10, 20);
  s->RecalcLayout();
  s->GetRowInfo(1, current, minimum);
  EXPECT_EQ(current, 0);
  EXPECT_EQ(Tie(ChildRect(Pane(0, 0))), Tie(RECT{0, 0, iw, ih - M.split_gap - 10}));
}

TEST_F(SplitterTest, HitCodesOverAGrid) {
  FwSplitterWnd splitter;
  Make(&splitter);
  ASSERT_TRUE(s->SplitRow(100));
  const LONG bar_y = 100 + 2;
  struct Case {
    POINT point;
    int code;
  } cases[] = {
      {{10, 10}, 0},                   // a pane
      {{M.split_box - 1, ih + 2}, 2},  // the column split box
      {{M.split_box, ih + 2}, 0},      // its bar
      {{iw + 2, bar_y}, 101},          // the row bar reaches over the strip
      {{5, bar_y}, 101},               //
      {{5, 100 + M.split_gap}, 0},     // the pane below
      {{iw + 2, 2}, 0},                // no row box at the maximum
  };
  for (const auto& c : cases)
    EXPECT_EQ(s->HitTest(c.point), c.code) << c.point.x << "," << c.point.y;
  ASSERT_TRUE(s->SplitColumn(150));
  const LONG bar_x = 150 + 2;
  const Case more[] = {
      {{bar_x, 10}, 201},
      {{bar_x, ih + 2}, 201},
      {{bar_x, bar_y}, 301},
      {{bar_x + M.split_gap, 10}, 0},
      {{M.split_box - 1, ih + 2}, 0},
  };
  for (const auto& c : more)
    EXPECT_EQ(s->HitTest(c.point), c.code) << c.point.x << "," << c.point.y;
}

TEST_F(SplitterTest, SharedBarsReachTheirColumnOrRow) {
  FwSplitterWnd splitter;
  Make(&splitter);
  ASSERT_TRUE(s->SplitRow(100));
  ASSERT_TRUE(s->SplitColumn(150));
  auto* view = FwDynamicDowncast<FwView>(s->GetPane(1, 0));
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetScrollBarCtrl(SB_HORZ), nullptr);
  EXPECT_EQ(view->GetScrollBarCtrl(SB_HORZ)->m_hWnd, GetDlgItem(s->m_hWnd, 0xEA00));
  EXPECT_EQ(view->GetScrollBarCtrl(SB_VERT)->m_hWnd, GetDlgItem(s->m_hWnd, 0xEA11));

  HWND bar = GetDlgItem(s->m_hWnd, 0xEA00);
  auto* scroll = FwDynamicDowncast<FwScrollBar>(FwWnd::FromHandle(bar));
  ASSERT_NE(scroll, nullptr);
  scroll->SetScrollRange(0, 100);
  RECT r = ItemRect(0xEA00);
  const LONG mid = (r.bottom - r.top) / 2, arrow = M.scroll_bar;
  ui.ClearTrace();
  ui.Drag(bar, POINT{arrow + 2, mid}, POINT{(r.right - r.left) / 2, mid});
  ASSERT_FALSE(Scrolls().empty());
  for (const std::string& entry : Scrolls()) {
    const int pane = std::stoi(entry.substr(0, entry.find(':')));
    EXPECT_TRUE(pane == 0x00 || pane == 0x10) << entry;  // column 0 only
  }
  bool upper = false, lower = false;
  for (const std::string& entry : Scrolls()) {
    upper |= entry.rfind("0:", 0) == 0;
    lower |= entry.rfind("16:", 0) == 0;
  }
  EXPECT_TRUE(upper && lower);
  // The splitter got the bar's messages and passed them on.
  bool got_hscroll = false;
  for (const auto& e : ui.Trace(s->m_hWnd)) got_hscroll |= e.message == WM_HSCROLL;
  EXPECT_TRUE(got_hscroll);
}

TEST_F(SplitterTest, DraggingSplitsJoinsAndEscapeCancels) {
  FwSplitterWnd splitter;
  Make(&splitter);
  // The row split box dragged into the window makes a row there.
  ui.Drag(s->m_hWnd, POINT{iw + 3, 3}, POINT{iw + 3, 123});
  ASSERT_EQ(s->GetRowCount(), 2);
  int current = 0, minimum = 0;
  s->GetRowInfo(0, current, minimum);
  EXPECT_EQ(current, 123 - M.split_gap / 2);
  // Moving the bar changes the size.
  const LONG y = current + 2;
  ui.Drag(s->m_hWnd, POINT{20, y}, POINT{20, y + 40});
  s->GetRowInfo(0, current, minimum);
  EXPECT_EQ(current, y + 40 - M.split_gap / 2);

  // Escape during a drag changes nothing, pixels included.
  ui.RunUntilIdle();
  const plat::Image before = ui.Screen();
  POINT start{20, current + 2};
  ClientToScreen(s->m_hWnd, &start);
  ui.InjectPointer(start, MK_LBUTTON);
  ui.InjectPointer(POINT{start.x, start.y + 60}, MK_LBUTTON);
  ui.RunUntilIdle();
  EXPECT_TRUE(s->IsTracking());
  ui.Key(VK_ESCAPE);
  EXPECT_FALSE(s->IsTracking());
  ui.InjectPointer(POINT{start.x, start.y + 60}, 0);
  ui.RunUntilIdle();
  int after = 0;
  s->GetRowInfo(0, after, minimum);
  EXPECT_EQ(after, current);
  const plat::Image now = ui.Screen();
  EXPECT_EQ(now.width, before.width);
  EXPECT_TRUE(now.pixels == before.pixels);

  // The bar dragged to the top edge deletes the upper row.
  HWND lower = Pane(1, 0);
  ui.Advance(1000);  // not a double click
  ui.Drag(s->m_hWnd, POINT{200, current + 2}, POINT{200, 1});
  EXPECT_EQ(s->GetRowCount(), 1);
  EXPECT_EQ(Pane(0, 0), lower);
  // Double-clicking the column box splits in the middle.
  ui.DoubleClick(s->m_hWnd, POINT{2, ih + 2});
  ASSERT_EQ(s->GetColumnCount(), 2);
  s->GetColumnInfo(0, current, minimum);
  EXPECT_EQ(current, (iw - M.split_gap) / 2);
}

TEST_F(SplitterTest, DerivedVirtualsAreUsed) {
  CustomSplitter splitter;
  Make(&splitter);
  EXPECT_EQ(splitter.made, (std::vector<UINT>{0xEA00, 0xEA10, FW_IDW_SIZE_BOX}));
  ui.Drag(s->m_hWnd, POINT{2, ih + 2}, POINT{200, ih + 2});
  EXPECT_GT(splitter.hit_tests, 0);
  EXPECT_EQ(s->GetColumnCount(), 2);
  EXPECT_EQ(splitter.made.back(), 0xEA01u);
  splitter.drawn.clear();
  s->Invalidate();
  ui.RunUntilIdle();
  EXPECT_NE(std::find(splitter.drawn.begin(), splitter.drawn.end(), FwSplitterWnd::kSplitBar),
            splitter.drawn.end());
  EXPECT_NE(std::find(splitter.drawn.begin(), splitter.drawn.end(), FwSplitterWnd::kSplitBox),
            splitter.drawn.end());
}

TEST_F(SplitterTest, ActivePaneFollowsClicksAndCalls) {
  FwSplitterWnd splitter;
  Make(&splitter);
  ASSERT_TRUE(s->SplitRow(100));
  ASSERT_TRUE(s->SplitColumn(150));
  int row = -1, column = -1;
  // A click on another pane of the already active frame makes it the
  // active view, and so does one that first activates the frame.
  ASSERT_EQ(GetActiveWindow(), frame->m_hWnd);
  ui.Click(Pane(1, 1), POINT{5, 5});
  EXPECT_EQ(s->GetActivePane(&row, &column), s->GetPane(1, 1));
  EXPECT_EQ(std::make_pair(row, column), std::make_pair(1, 1));
  EXPECT_EQ(frame->GetActiveView(), s->GetPane(1, 1));
  HWND other = ui.CreateTopLevel(u"other", DefWindowProcW, RECT{600, 0, 700, 100});
  SetActiveWindow(other);
  ui.Click(Pane(0, 0), POINT{5, 5});
  DestroyWindow(other);
  EXPECT_EQ(frame->GetActiveView(), s->GetPane(0, 0));
  s->SetActivePane(0, 1);
  EXPECT_EQ(s->GetActivePane(&row, &column), s->GetPane(0, 1));
  EXPECT_TRUE(s->CanActivateNext());
  s->ActivateNext();
  EXPECT_EQ(s->GetActivePane(&row, &column), s->GetPane(1, 0));
  s->ActivateNext(TRUE);
  EXPECT_EQ(s->GetActivePane(), s->GetPane(0, 1));
  // Deleting the active pane's column hands activation to a live pane.
  s->DeleteColumn(1);
  EXPECT_EQ(s->GetActivePane(), s->GetPane(0, 0));
}

// A static grid: the owner makes each pane; nothing splits or joins.
class StaticFrame : public fwdoc::PlainFrame {
 public:
  BOOL OnCreateClient(CREATESTRUCTW*, FwCreateContext* context) override {
    if (!splitter.CreateStatic(this, 1, 3)) return FALSE;
    for (int c = 0; c < 3; ++c)
      if (!splitter.CreateView(0, c, &PaneView::kClass, SIZE{100, 0}, context)) return FALSE;
    return TRUE;
  }
  FwSplitterWnd splitter;
};

TEST_F(SplitterTest, StaticGridKeepsItsPanes) {
  auto* made = new StaticFrame;
  frame = nullptr;
  FwCreateContext context;
  ASSERT_TRUE(made->LoadFrame(fwdoc::kMainId, WS_OVERLAPPEDWINDOW, nullptr, &context));
  app.m_pMainWnd = made;
  made->SetWindowPos(nullptr, 0, 0, 500, 300, SWP_NOZORDER | SWP_SHOWWINDOW);
  ui.RunUntilIdle();
  s = &made->splitter;
  RECT client{};
  s->GetClientRect(&client);
  EXPECT_EQ(Live::views, 3);
  EXPECT_EQ(Tie(ChildRect(Pane(0, 0))), Tie(RECT{0, 0, 100, client.bottom}));
  EXPECT_EQ(Tie(ChildRect(Pane(0, 1))),
            Tie(RECT{100 + M.split_gap, 0, 200 + M.split_gap, client.bottom}));
  EXPECT_EQ(Tie(ChildRect(Pane(0, 2))),
            Tie(RECT{200 + 2 * M.split_gap, 0, client.right, client.bottom}));
  EXPECT_FALSE(s->SplitRow(50));
  s->DeleteColumn(0);
  EXPECT_EQ(s->GetColumnCount(), 3);
  EXPECT_FALSE(s->CreateView(0, 1, &PaneView::kClass, SIZE{}, &context)) << "cell taken";
  EXPECT_EQ(s->HitTest(POINT{100 + 1, 5}), FwSplitterWnd::kColumnBar);
  // A bar dragged past the edge of a static grid keeps both panes.
  ui.Drag(s->m_hWnd, POINT{101, 5}, POINT{2, 5});
  EXPECT_EQ(s->GetColumnCount(), 3);
  EXPECT_EQ(Live::views, 3);
  made->DestroyWindow();
}

// Random splits, deletions, resizes and window sizes: the parts never
// overlap and stay inside, ids match positions, the active pane lives.
TEST_F(SplitterTest, RandomWalkKeepsThePartsTiled) {
  FwSplitterWnd splitter;
  Make(&splitter);
  std::mt19937 rng(99);
  for (int step = 0; step < 300; ++step) {
    const int pick = static_cast<int>(rng() % 6);
    const int amount = static_cast<int>(rng() % 420);
    if (pick == 0) s->SplitRow(amount);
    if (pick == 1) s->SplitColumn(amount);
    if (pick == 2) s->DeleteRow(static_cast<int>(rng() % 2));
    if (pick == 3) s->DeleteColumn(static_cast<int>(rng() % 2));
    if (pick == 4) {
      s->SetRowInfo(0, amount, 20);
      s->SetColumnInfo(0, static_cast<int>(rng() % 420), 20);
      s->RecalcLayout();
    }
    if (pick == 5)
      frame->SetWindowPos(nullptr, 0, 0, 60 + amount, 60 + static_cast<int>(rng() % 400),
                          SWP_NOZORDER | SWP_NOMOVE);
    RECT client{};
    s->GetClientRect(&client);
    std::vector<RECT> parts;
    for (int r = 0; r < s->GetRowCount(); ++r)
      for (int c = 0; c < s->GetColumnCount(); ++c) {
        ASSERT_NE(Pane(r, c), nullptr) << step;
        EXPECT_EQ(GetDlgCtrlID(Pane(r, c)), FwSplitterWnd::IdFromRowCol(r, c));
        parts.push_back(ChildRect(Pane(r, c)));
      }
    for (int c = 0; c < s->GetColumnCount(); ++c) parts.push_back(ItemRect(0xEA00 + c));
    for (int r = 0; r < s->GetRowCount(); ++r) parts.push_back(ItemRect(0xEA10 + r));
    parts.push_back(ItemRect(FW_IDW_SIZE_BOX));
    for (int r = 0; r + 1 < s->GetRowCount(); ++r) parts.push_back(s->GetRowBarRect(r));
    for (int c = 0; c + 1 < s->GetColumnCount(); ++c) parts.push_back(s->GetColumnBarRect(c));
    EXPECT_EQ(Live::views, s->GetRowCount() * s->GetColumnCount());
    for (size_t i = 0; i < parts.size(); ++i) {
      const RECT& a = parts[i];
      EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= client.right && a.bottom <= client.bottom)
          << step;
      for (size_t j = i + 1; j < parts.size(); ++j) {
        RECT both{};
        // Bars of rows and columns cross at their intersection, by design.
        const bool both_bars =
            i >= parts.size() - (s->GetRowCount() - 1) - (s->GetColumnCount() - 1);
        if (!both_bars && IntersectRect(&both, &a, &parts[j])) {
          ADD_FAILURE() << "step " << step << " parts " << i << " and " << j << " overlap";
        }
      }
    }
    int row = -1, column = -1;
    FwWnd* active = s->GetActivePane(&row, &column);
    ASSERT_NE(active, nullptr) << step;
    EXPECT_EQ(active, s->GetPane(row, column));
  }
}

}  // namespace
}  // namespace fwsplit
