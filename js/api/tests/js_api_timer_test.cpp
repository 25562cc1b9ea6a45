// Script timers on the test session's virtual clock: intervals, time-outs,
// clearing, the runtime's busy flag, the end of the runtime, and timers
// cleared or orphaned during their own tick.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "js/api/cjs_app.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/cjs_timer.h"
#include "js/api/tests/js_api_run_script.h"
#include "js/api/tests/js_api_test_host.h"
#include "js/engine/js_engine.h"
#include "platform/testing/ui_session.h"

namespace js_api_test {
namespace {

class TimerTest : public ::testing::Test {
 protected:
  TimerTest() : runtime_(std::make_unique<CJS_ScriptRuntime>(&host_, false, nullptr)) {}

  // Runs the script; the failure text, or "" on success.
  std::string Run(const std::string& script) { return ScriptError(*runtime_, script); }
  // The script's value as text, through the console.
  std::string Value(const std::string& expression) {
    host_.console.clear();
    const std::string error = Run("console.println(" + expression + ")");
    return error.empty() && !host_.console.empty() ? host_.console.back() : "error: " + error;
  }
  CJS_AppImpl* App() {
    const int index = JSEngine_GetClassIndex(runtime_.get(), u"app");
    return JSApi_ImplOf<CJS_AppImpl>(JSEngine_GetStaticObject(runtime_.get(), index));
  }

  plat::test::UiSession ui_;
  TestHost host_;
  std::unique_ptr<CJS_ScriptRuntime> runtime_;
};

TEST_F(TimerTest, IntervalsTickAtTheirPeriod) {
  ASSERT_EQ(Run("var n = 0, m = 0; var t = app.setInterval('n++', 250);"
                "var u = app.setInterval('m++');"),
            "");
  EXPECT_EQ(Value("typeof t"), "object");
  ui_.Advance(999);
  EXPECT_EQ(Value("n + ' ' + m"), "3 0");
  ui_.Advance(1);
  EXPECT_EQ(Value("n + ' ' + m"), "4 1");
  ASSERT_EQ(CJS_TimerRegistry::GetCount(), 2);
  ASSERT_EQ(Run("app.clearTimeOut(t); app.clearInterval(u);"), "") << "either clear stops either";
  ui_.Advance(3000);
  EXPECT_EQ(Value("n + ' ' + m"), "4 1");
  EXPECT_EQ(CJS_TimerRegistry::GetCount(), 0);
  EXPECT_TRUE(App()->GetTimers().empty());
  // A TimerObj nobody keeps goes to the collector; its timer goes on.
  ASSERT_EQ(Run("app.setInterval('n++', 100);"), "");
  JSEngine_CollectGarbage();
  ui_.Advance(1000);
  EXPECT_EQ(Value("n"), "14");
}

TEST_F(TimerTest, TimeOutsRunOnceAtTheFirstTickPastTheirTime) {
  ASSERT_EQ(Run("var a = 0, b = 0; var t = app.setTimeOut('a++', 1500);"
                "var s = app.setTimeOut('b++', 100);"),
            "");
  ui_.Advance(999);
  EXPECT_EQ(Value("a + ' ' + b"), "0 0");
  ui_.Advance(1);
  EXPECT_EQ(Value("a + ' ' + b"), "0 1");
  ui_.Advance(999);
  EXPECT_EQ(Value("a + ' ' + b"), "0 1");
  ui_.Advance(1);
  EXPECT_EQ(Value("a + ' ' + b"), "1 1");
  ui_.Advance(5000);
  EXPECT_EQ(Value("a + ' ' + b"), "1 1");
  // Fired time-outs are stopped but stay with app until cleared.
  EXPECT_EQ(CJS_TimerRegistry::GetCount(), 0);
  EXPECT_EQ(App()->GetTimers().size(), 2u);
  ASSERT_EQ(Run("app.clearTimeOut(t); app.clearTimeOut(t); app.clearInterval(s);"), "");
  EXPECT_TRUE(App()->GetTimers().empty());
}

TEST_F(TimerTest, ArgumentsAndClearingWhatIsNoTimer) {
  const std::string count_error = "app.setInterval: The amount of parameters is not correct !";
  EXPECT_NE(Run("app.setInterval()").find(count_error), std::string::npos);
  EXPECT_NE(Run("app.setInterval('a', 1, 2)").find(count_error), std::string::npos);
  EXPECT_NE(Run("app.clearInterval()").find("app.clearInterval: The amount"), std::string::npos);
  EXPECT_EQ(Value("typeof app.setInterval('')"), "undefined");
  EXPECT_EQ(Value("typeof app.setTimeOut('', 10)"), "undefined");
  EXPECT_EQ(CJS_TimerRegistry::GetCount(), 0) << "an empty script starts nothing";
  EXPECT_EQ(Run("app.clearInterval(7); app.clearTimeOut({}); app.clearInterval(app);"), "");
}

TEST_F(TimerTest, BusyRuntimeRunsNoTimerScripts) {
  ASSERT_EQ(Run("var n = 0, a = 0; app.setInterval('n++', 500); app.setTimeOut('a++', 1000);"), "");
  runtime_->SetBusy(true);
  ui_.Advance(2000);
  EXPECT_EQ(Value("n + ' ' + a"), "0 0");
  runtime_->SetBusy(false);
  ui_.Advance(1000);
  EXPECT_EQ(Value("n + ' ' + a"), "2 0") << "the time-out that came while busy is stopped";
}

TEST_F(TimerTest, TimersEndWithTheirRuntime) {
  ASSERT_EQ(Run("app.setInterval('1', 100); app.setTimeOut('1', 5000);"), "");
  EXPECT_EQ(CJS_TimerRegistry::GetCount(), 2);
  runtime_.reset();
  EXPECT_EQ(CJS_TimerRegistry::GetCount(), 0);
  ui_.Advance(10000);  // the session's leak check finds no timer at its end
}

// Clearing a timer from its own script used to free the record under the
// tick that still used it.
TEST_F(TimerTest, TimersClearedDuringTheirOwnTick) {
  ASSERT_EQ(Run("var n = 0, k = 0;"
                "var t = app.setInterval('if (++n > 3) app.clearInterval(t)', 100);"
                "var s = app.setTimeOut('k++; app.clearTimeOut(s)', 500);"),
            "");
  ui_.Advance(3000);
  EXPECT_EQ(Value("n + ' ' + k"), "4 1");
  EXPECT_EQ(CJS_TimerRegistry::GetCount(), 0);
  EXPECT_TRUE(App()->GetTimers().empty());
  EXPECT_EQ(Run("app.clearInterval(t); app.clearTimeOut(s);"), "") << "cleared twice";
}

// A host whose console line "end" destroys the runtime the script runs in,
// as closing the script's document does in the reader.
class EndingHost : public TestHost {
 public:
  std::unique_ptr<CJS_ScriptRuntime>* runtime = nullptr;
  void ConsolePrintln(const CKL_WideString& text) override {
    TestHost::ConsolePrintln(text);
    if (Narrow(text) == "end") runtime->reset();
  }
};

TEST(TimerEnd, ScriptEndsItsRuntimeInsideATick) {
  const char* scripts[] = {
      "var n = 0; app.setInterval('if (++n == 2) console.println(\"end\")', 100);"
      "app.setInterval('n += 100', 100000);",
      "app.setTimeOut('console.println(\"end\")', 100); app.setTimeOut('1', 500);",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    plat::test::UiSession ui;
    EndingHost host;
    auto runtime = std::make_unique<CJS_ScriptRuntime>(&host, false, nullptr);
    host.runtime = &runtime;
    CJS_ScriptContext* context = runtime->NewContext();
    CKL_WideString info;
    ASSERT_TRUE(context->RunScript(CKL_WideString::FromUTF8(script), info)) << Narrow(info);
    runtime->ReleaseContext(context);
    ui.Advance(3000);
    EXPECT_FALSE(runtime);
    EXPECT_EQ(host.console, std::vector<std::string>{"end"});
    EXPECT_EQ(CJS_TimerRegistry::GetCount(), 0);
  }
}

// An implementation object's own timer, started with BeginTimer, reaches its
// OnTimer through the same registry; the object may end during a tick.
class TickCounter : public CJS_EmbedObj {
 public:
  TickCounter() : CJS_EmbedObj(nullptr) {}
  ~TickCounter() override { EndTimer(timer); }
  void OnTimer(CJS_Timer* ticking) override {
    EXPECT_EQ(ticking, timer);
    if (++ticks == endAt) delete this;
  }
  CJS_Timer* timer = nullptr;
  int ticks = 0;
  int endAt = 0;
};

TEST_F(TimerTest, EmbedObjectTimersAndOwnersEndingInATick) {
  auto* counter = new TickCounter;
  counter->timer = counter->BeginTimer(100);
  ASSERT_TRUE(counter->timer);
  ui_.Advance(350);
  EXPECT_EQ(counter->ticks, 3);
  counter->endAt = 5;
  ui_.Advance(1000);  // the counter deletes itself at its fifth tick
  EXPECT_EQ(CJS_TimerRegistry::GetCount(), 0);
}

}  // namespace
}  // namespace js_api_test
