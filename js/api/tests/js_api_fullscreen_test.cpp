// The FullScreen object over a host with a fake document of five pages:
// entering full-screen mode, the cursor it hides and gives back, and the
// page-advance timer.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "js/api/cjs_app.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/cjs_timer.h"
#include "js/api/tests/js_api_run_script.h"
#include "js/api/tests/js_api_test_host.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_input.h"

namespace js_api_fullscreen_test {
namespace {

// A viewer whose one document has `pages` pages; full-screen mode comes
// only when `fullScreenWorks`.
class PagesHost : public js_api_test::TestHost {
 public:
  CReader_Document* GetActiveDocument() override { return hasDocument ? Document() : nullptr; }
  bool IsFullScreen() override { return fullScreen; }
  void SetFullScreen(bool on) override { fullScreen = on && fullScreenWorks; }
  int32_t GetPageCount(CReader_Document* document) override {
    return document == Document() ? pages : 0;
  }
  int32_t GetCurrentPageIndex(CReader_Document* document) override {
    return document == Document() ? current : -1;
  }
  void GoToPage(CReader_Document* document, int32_t index) override {
    if (document == Document() && index >= 0 && index < pages) current = index;
  }
  // A handle only compared, never followed.
  CReader_Document* Document() { return reinterpret_cast<CReader_Document*>(&pages); }

  bool hasDocument = true;
  bool fullScreen = false;
  bool fullScreenWorks = true;
  int32_t pages = 5;
  int32_t current = 0;
};

// The cursor's display count, left as it was.
int CursorCount() {
  const int count = ShowCursor(TRUE) - 1;
  ShowCursor(FALSE);
  return count;
}

class FullScreenTest : public ::testing::Test {
 protected:
  FullScreenTest() : runtime_(std::make_unique<CJS_ScriptRuntime>(&host_, false, nullptr)) {}

  // Runs the script; the failure text, or "" on success.
  std::string Run(const std::string& script) { return js_api_test::ScriptError(*runtime_, script); }

  plat::test::UiSession ui_;
  PagesHost host_;
  std::unique_ptr<CJS_ScriptRuntime> runtime_;
};

TEST_F(FullScreenTest, TimerAdvancesPagesAndStopsOnTheLast) {
  ASSERT_EQ(Run("var f = app.fs; f.timeDelay = 3; f.useTimer = 1; f.useTimer = 1;"
                "f.isFullScreen = true;"),
            "");
  EXPECT_EQ(CJS_TimerRegistry::GetCount(), 1) << "setting useTimer twice starts one timer";
  for (int tick = 1; tick <= 4; ++tick) {
    ui_.Advance(3000);
    EXPECT_EQ(host_.current, tick);
  }
  ui_.Advance(3000);
  EXPECT_EQ(host_.current, 4) << "the last page stays";
  // A running timer keeps its interval; stopping and starting takes the new one.
  host_.current = 0;
  ASSERT_EQ(Run("f.timeDelay = 10;"), "");
  ui_.Advance(3000);
  EXPECT_EQ(host_.current, 1);
  ASSERT_EQ(Run("f.useTimer = 0; f.useTimer = 1;"), "");
  ui_.Advance(9999);
  EXPECT_EQ(host_.current, 1);
  ui_.Advance(1);
  EXPECT_EQ(host_.current, 2);
  // Out of full-screen mode the ticks show nothing.
  host_.fullScreen = false;
  ui_.Advance(10000);
  EXPECT_EQ(host_.current, 2);
  ASSERT_EQ(Run("f.useTimer = 0;"), "");
  EXPECT_EQ(CJS_TimerRegistry::GetCount(), 0);
}

TEST_F(FullScreenTest, TimerNeedsOneObjectAndAPositiveDelay) {
  struct Case {
    const char* script;
    int timers;
  } cases[] = {
      {"app.fs.timeDelay = 3; app.fs.useTimer = 1;", 0},  // two objects
      {"var f = app.fs; f.useTimer = 1;", 0},
      {"var f = app.fs; f.timeDelay = -2; f.useTimer = 1;", 0},
      {"var f = app.fs; f.timeDelay = 3; f.useTimer = 1; f.timeDelay = 0; f.useTimer = 1;", 0},
      {"var f = app.fs; f.timeDelay = 3000000; f.useTimer = 1;", 1},
  };
  for (const Case& test : cases) {
    ASSERT_EQ(Run(test.script), "") << test.script;
    EXPECT_EQ(CJS_TimerRegistry::GetCount(), test.timers) << test.script;
    Run("if (typeof f == 'object') f.useTimer = 0;");
  }
  // A delay that would overflow in 32 bits gets the longest period.
  EXPECT_EQ(CJS_FullScreenImpl::TimerPeriod(3000000), 0x7FFFFFFFu);
  EXPECT_EQ(CJS_FullScreenImpl::TimerPeriod(3), 3000u);
  EXPECT_EQ(CJS_FullScreenImpl::TimerPeriod(0), 0u);
}

TEST_F(FullScreenTest, EnteringHidesTheCursorOnceAndGivesItBack) {
  const int start = CursorCount();
  ASSERT_EQ(Run("var f = app.fs; f.cursor = cursor.hidden; f.isFullScreen = true;"
                "f.isFullScreen = true; f.timeDelay = 1; f.useTimer = 1;"),
            "");
  EXPECT_TRUE(host_.fullScreen);
  EXPECT_EQ(CursorCount(), start - 1);
  ASSERT_EQ(Run("f.isFullScreen = false; console.println([f.isFullScreen, f.cursor].join())"), "");
  EXPECT_TRUE(host_.fullScreen) << "a script never leaves full-screen mode";
  EXPECT_EQ(host_.console.back(), "true,");
  // The next tick after leaving brings the cursor back.
  host_.fullScreen = false;
  ui_.Advance(1000);
  EXPECT_EQ(CursorCount(), start);
  ASSERT_EQ(Run("f.useTimer = 0; var g = app.fs; g.isFullScreen = true;"), "");
  EXPECT_EQ(CursorCount(), start) << "a new object leaves the cursor alone";
}

// The application's exit event gives back every hidden cursor at once,
// each once, without waiting for a tick; an object that goes gives its
// back too.
TEST_F(FullScreenTest, TheEndOfFullScreenModeGivesTheCursorBack) {
  const int start = CursorCount();
  ASSERT_EQ(Run("var f = app.fs; f.cursor = cursor.delay; f.isFullScreen = true;"), "");
  EXPECT_EQ(CursorCount(), start - 1);
  host_.fullScreen = false;
  CJS_FullScreenImpl::OnFullScreenModeEnded();
  EXPECT_EQ(CursorCount(), start);
  CJS_FullScreenImpl::OnFullScreenModeEnded();
  EXPECT_EQ(CursorCount(), start) << "given back once";
  ASSERT_EQ(Run("var g = app.fs; g.cursor = cursor.hidden; g.isFullScreen = true;"), "");
  EXPECT_EQ(CursorCount(), start - 1);
  runtime_.reset();
  EXPECT_EQ(CursorCount(), start) << "the object that hid it went";
  CJS_FullScreenImpl::OnFullScreenModeEnded();
  EXPECT_EQ(CursorCount(), start);
}

TEST_F(FullScreenTest, EnteringRefusesWithoutDocumentOrMode) {
  host_.hasDocument = false;
  EXPECT_NE(Run("app.fs.isFullScreen = true;").find("FullScreen.isFullScreen: "),
            std::string::npos);
  host_.hasDocument = true;
  host_.fullScreenWorks = false;
  EXPECT_NE(Run("app.fs.isFullScreen = true;").find("FullScreen.isFullScreen: "),
            std::string::npos);
  EXPECT_FALSE(host_.fullScreen);
}

}  // namespace
}  // namespace js_api_fullscreen_test
