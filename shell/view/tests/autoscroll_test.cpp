// The automatic scroll controller over a real page window: the directions
// chosen from the scroll position, the steps and the stop at the end, the
// speed keys, the layout switched to continuous, middle-button panning and
// pause and resume. The controller's ticks are called directly; the page
// window's timer dispatch is tested with the window's input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/layout/creader_compactdocview.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "shell/view/cpdf_autoscroll.h"
#include "shell/view/tests/view_test_support.h"

namespace autoscroll_test {
namespace {

using view_test::PageDesc;
using view_test::PageWindowFixture;

class Notices : public CReader_DocEventHandler {
 public:
  void OnViewAnimationStarted(void* view) override { events.push_back({"start", view}); }
  void OnViewAnimationStopped(void* view) override { events.push_back({"stop", view}); }
  std::vector<std::pair<std::string, void*>> events;
};

class AutoScrollTest : public testing::Test {
 protected:
  // A document of `pages` letter pages, shown in `mode` at 100 %.
  void Open(int pages, int32_t mode = 1, double zoom = 1.0) {
    std::string path = view_test::TempPath("scroll" + std::to_string(pages) + ".pdf");
    view_test::WritePdf(path, view_test::Pages(pages, PageDesc()));
    ASSERT_TRUE(f.Open(path, 600, 500));
    f.Window().SetDisplayMode(mode);
    f.ShowFirstPage();
    f.Window().SetZoom(1, zoom);
    f.Settle();
    f.App().RegisterDocEventHandler(&notices);
    scroll.SetPageWindow(&f.Window());
  }
  void TearDown() override {
    scroll.Stop();
    f.App().UnregisterDocEventHandler(&notices);
  }
  int32_t Y() { return f.Engine()->GetScrollY(); }
  int32_t X() { return f.Engine()->GetScrollX(); }
  int32_t MaxY() {
    KL_RECT client = f.Window().GetClientRect();
    return f.Engine()->GetContentHeight() - (client.bottom - client.top);
  }
  void* View() { return f.Owner().doc_view; }

  PageWindowFixture f;
  Notices notices;
  CPDF_AutoScroll scroll;
};

TEST_F(AutoScrollTest, FromTheTopItScrollsDownTwoPixelsATickAndStopsAtTheEnd) {
  Open(3);
  ASSERT_EQ(Y(), 0);
  EXPECT_EQ(scroll.Start(), 1);
  EXPECT_EQ(scroll.Start(), 0) << "already running";
  EXPECT_EQ(scroll.GetVerticalDirection(), CPDF_AutoScroll::kDown);
  EXPECT_EQ(notices.events, (std::vector<std::pair<std::string, void*>>{{"start", View()}}));
  for (int tick = 1; tick <= 3; ++tick) {
    scroll.OnTimer(0, 1);
    EXPECT_EQ(Y(), 2 * tick);
  }
  // The window's timer 0 runs every 50 ms while scrolling.
  f.Ui().ClearTrace();
  f.Ui().Advance(100);
  int timers = 0;
  for (const auto& entry : f.Ui().Trace(f.Hwnd())) {
    if (entry.message == WM_TIMER && entry.wParam == CPDF_TVPreview::kTimerAutoScroll) ++timers;
  }
  EXPECT_EQ(timers, 2);

  f.Window().ScrollToY(MaxY() - 3, 0);
  scroll.OnTimer(0, 1);
  EXPECT_TRUE(scroll.IsRunning());
  scroll.OnTimer(0, 1);
  EXPECT_EQ(Y(), MaxY());
  EXPECT_TRUE(scroll.IsRunning()) << "it moved 1 pixel";
  scroll.OnTimer(0, 1);
  EXPECT_FALSE(scroll.IsRunning());
  EXPECT_EQ(notices.events.back(), (std::pair<std::string, void*>{"stop", View()}));
  f.Ui().ClearTrace();
  f.Ui().Advance(200);
  for (const auto& entry : f.Ui().Trace(f.Hwnd())) {
    EXPECT_FALSE(entry.message == WM_TIMER && entry.wParam == 0) << "timer killed";
  }
}

TEST_F(AutoScrollTest, StartedAtTheBottomItScrollsUp) {
  Open(3);
  f.Window().ScrollToY(MaxY(), 0);
  ASSERT_EQ(Y(), MaxY());
  scroll.Start();
  EXPECT_EQ(scroll.GetVerticalDirection(), CPDF_AutoScroll::kUp);
  EXPECT_EQ(scroll.GetVerticalSpeed(), -2);
  scroll.OnTimer(0, 1);
  EXPECT_EQ(Y(), MaxY() - 2);
}

TEST_F(AutoScrollTest, KeysChangeTheSpeedSkippingZeroAndEscStops) {
  Open(3);
  EXPECT_EQ(scroll.OnKeyDown(27, 1, 0), 0) << "Esc is not used while off";
  EXPECT_EQ(scroll.OnKeyDown(38, 1, 0), 0);
  scroll.Start();
  const struct {
    UINT key;
    int32_t speed;
    int32_t direction;
  } steps[] = {
      {38, 1, CPDF_AutoScroll::kDown}, {38, -1, CPDF_AutoScroll::kUp},
      {38, -2, CPDF_AutoScroll::kUp},  {40, -1, CPDF_AutoScroll::kUp},
      {40, 1, CPDF_AutoScroll::kDown}, {40, 2, CPDF_AutoScroll::kDown},
      {40, 3, CPDF_AutoScroll::kDown},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(scroll.OnKeyDown(step.key, 1, 0), 1);
    EXPECT_EQ(scroll.GetVerticalSpeed(), step.speed);
    EXPECT_EQ(scroll.GetVerticalDirection(), step.direction);
  }
  EXPECT_EQ(scroll.OnKeyDown('A', 1, 0), 0);
  // Reverse flips the direction and keeps the pace.
  EXPECT_EQ(scroll.Reverse(), 1);
  EXPECT_EQ(scroll.GetVerticalSpeed(), -3);
  EXPECT_EQ(scroll.OnKeyDown(27, 1, 0), 1);
  EXPECT_EQ(scroll.GetState(), CPDF_AutoScroll::kOff);
  EXPECT_EQ(scroll.Reverse(), 0);
  // The speed persists to the next run; the direction comes from the
  // position (at the top: down).
  scroll.Start();
  EXPECT_EQ(scroll.GetVerticalSpeed(), 3);
}

TEST(AutoScroll, SinglePageAndFacingBecomeContinuousAtTheFirstTick) {
  const struct {
    int pages;
    int32_t mode;
    int32_t after;
  } cases[] = {{3, 0, 1}, {4, 2, 3}, {3, 1, 1}, {1, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pages << " pages, mode " << c.mode);
    PageWindowFixture fixture;
    std::string path = view_test::TempPath("modes" + std::to_string(c.pages) + ".pdf");
    view_test::WritePdf(path, view_test::Pages(c.pages, PageDesc()));
    ASSERT_TRUE(fixture.Open(path, 600, 500));
    fixture.Window().SetDisplayMode(c.mode);
    fixture.ShowFirstPage();
    CPDF_AutoScroll controller;
    controller.SetPageWindow(&fixture.Window());
    controller.Start();
    EXPECT_EQ(fixture.Engine()->GetPageDisplayMode(), c.mode) << "not before the tick";
    controller.OnTimer(0, 1);
    EXPECT_EQ(fixture.Engine()->GetPageDisplayMode(), c.after);
    controller.Stop();
  }
}

TEST_F(AutoScrollTest, PanningScrollsTowardsThePointerByItsDistanceFromTheMarker) {
  Open(3, 1, 2.0);
  f.Window().ScrollToX(300);
  const KL_RECT marker{100, 100, 130, 130};

  // 40 pixels below: 40 pixels down a tick, nothing sideways.
  scroll.TrackPoint(marker, 115, 170);
  EXPECT_TRUE(scroll.IsRunning());
  int32_t x = X(), y = Y();
  scroll.OnTimer(1, 1);
  EXPECT_EQ(Y(), y + 40);
  EXPECT_EQ(X(), x);

  // Level with the marker and 40 pixels left: 40 left, and 2 down.
  scroll.TrackPoint(marker, 60, 115);
  x = X(), y = Y();
  scroll.OnTimer(1, 1);
  EXPECT_EQ(X(), x - 40);
  EXPECT_EQ(Y(), y + 2);

  // Up and right at once, each by its own distance.
  scroll.TrackPoint(marker, 140, 90);
  x = X(), y = Y();
  scroll.OnTimer(1, 1);
  EXPECT_EQ(X(), x + 10);
  EXPECT_EQ(Y(), y - 10);

  // On the right or bottom edge: outside with distance 0, creeping down.
  scroll.TrackPoint(marker, 130, 130);
  EXPECT_TRUE(scroll.IsRunning());
  x = X(), y = Y();
  scroll.OnTimer(1, 1);
  EXPECT_EQ(X(), x);
  EXPECT_EQ(Y(), y + 2);

  // Back inside: stopped.
  scroll.TrackPoint(marker, 129, 100);
  EXPECT_FALSE(scroll.IsRunning());
}

TEST_F(AutoScrollTest, PauseAndResumeChooseTheDirectionsAgain) {
  Open(3);
  EXPECT_EQ(scroll.Pause(), 0);
  EXPECT_EQ(scroll.Resume(), 0);
  scroll.Start();
  EXPECT_EQ(scroll.Pause(), 1);
  EXPECT_EQ(scroll.GetState(), CPDF_AutoScroll::kPaused);
  EXPECT_EQ(scroll.Pause(), 0);
  f.Window().ScrollToY(MaxY(), 0);
  EXPECT_EQ(scroll.Resume(), 1);
  EXPECT_TRUE(scroll.IsRunning());
  EXPECT_EQ(scroll.GetVerticalDirection(), CPDF_AutoScroll::kUp);
  // A paused controller's stop raises the stop notice once more.
  scroll.Pause();
  notices.events.clear();
  EXPECT_EQ(scroll.Stop(), 1);
  EXPECT_EQ(scroll.Stop(), 0);
  EXPECT_EQ(notices.events, (std::vector<std::pair<std::string, void*>>{{"stop", View()}}));
}

}  // namespace
}  // namespace autoscroll_test
