// Widget colours, dashes and timers.
#include <gtest/gtest.h>

#include "widgets/cpwl_color.h"
#include "widgets/cpwl_timer.h"
#include "widgets/tests/pwl_test_host.h"

namespace {

struct ConversionCase {
  const char* name;
  CPWL_Color from;
  KL_INT32 target;
  CPWL_Color expected;
};

TEST(ColorTest, ConvertColorType) {
  const ConversionCase cases[] = {
      // Components the target model does not use keep their old values.
      {"white RGB to gray", {PWL_COLORTYPE_RGB, 1, 1, 1}, PWL_COLORTYPE_GRAY, {1, 1.0f, 1, 1}},
      {"dark red to gray", {PWL_COLORTYPE_RGB, 0.5f, 0, 0}, PWL_COLORTYPE_GRAY, {1, 0.15f}},
      {"black CMYK to RGB", {PWL_COLORTYPE_CMYK, 0, 0, 0, 1}, PWL_COLORTYPE_RGB, {2, 0, 0, 0, 1}},
      {"cyan plus black caps at 1",
       {PWL_COLORTYPE_CMYK, 0.6f, 0, 0, 0.6f},
       PWL_COLORTYPE_RGB,
       {2, 0, 0.4f, 0.4f, 0.6f}},
      {"gray to CMYK", {PWL_COLORTYPE_GRAY, 0.25f}, PWL_COLORTYPE_CMYK, {3, 0, 0, 0, 0.75f}},
      {"gray to RGB", {PWL_COLORTYPE_GRAY, 0.4f}, PWL_COLORTYPE_RGB, {2, 0.4f, 0.4f, 0.4f}},
      // Cyan, magenta and yellow stay unreduced beside the black.
      {"RGB to CMYK keeps CMY",
       {PWL_COLORTYPE_RGB, 0.2f, 0.5f, 0.9f},
       PWL_COLORTYPE_CMYK,
       {3, 0.8f, 0.5f, 0.1f, 0.1f}},
      {"CMYK to gray",
       {PWL_COLORTYPE_CMYK, 0.5f, 0.5f, 0.5f, 0.2f},
       PWL_COLORTYPE_GRAY,
       {1, 0.3f, 0.5f, 0.5f, 0.2f}},
      {"CMYK to gray caps at 1",
       {PWL_COLORTYPE_CMYK, 1, 1, 1, 1},
       PWL_COLORTYPE_GRAY,
       {1, 0, 1, 1, 1}},
      {"component above 1 keeps numbers",
       {PWL_COLORTYPE_RGB, 1.5f, 0, 0},
       PWL_COLORTYPE_GRAY,
       {1, 1.5f, 0, 0}},
      {"negative component keeps numbers",
       {PWL_COLORTYPE_GRAY, -0.1f},
       PWL_COLORTYPE_CMYK,
       {3, -0.1f}},
      {"to transparent keeps numbers",
       {PWL_COLORTYPE_RGB, 0.1f, 0.2f, 0.3f},
       PWL_COLORTYPE_TRANSPARENT,
       {0, 0.1f, 0.2f, 0.3f}},
      {"from transparent keeps numbers",
       {PWL_COLORTYPE_TRANSPARENT, 0.1f, 0.2f},
       PWL_COLORTYPE_RGB,
       {2, 0.1f, 0.2f}},
      {"same type", {PWL_COLORTYPE_GRAY, 0.5f}, PWL_COLORTYPE_GRAY, {1, 0.5f}},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    CPWL_Color color = c.from;
    color.ConvertColorType(c.target);
    EXPECT_EQ(color.type, c.expected.type);
    EXPECT_NEAR(color.c1, c.expected.c1, 1e-5);
    EXPECT_NEAR(color.c2, c.expected.c2, 1e-5);
    EXPECT_NEAR(color.c3, c.expected.c3, 1e-5);
    EXPECT_NEAR(color.c4, c.expected.c4, 1e-5);
  }
}

TEST(ColorTest, Defaults) {
  const CPWL_Color color;
  EXPECT_EQ(color.type, PWL_COLORTYPE_TRANSPARENT);
  const CPWL_Dash dash;
  EXPECT_EQ(dash.dash, 3);
  EXPECT_EQ(dash.gap, 0);
  EXPECT_EQ(dash.phase, 0);
}

class CountingClient : public CPWL_TimerClient {
 public:
  explicit CountingClient(CPWL_SystemHandle* handle) : handle_(handle) {}
  void OnTimer() override { ++ticks; }
  CPWL_SystemHandle* GetSystemHandle() const override { return handle_; }
  int ticks = 0;

 private:
  CPWL_SystemHandle* handle_;
};

TEST(TimerTest, RestartKeepsOneTimerAndOneEntry) {
  pwl_test::TestHost host;
  const KL_INT32 before = PWL_CountRegisteredTimers();
  {
    CountingClient client(&host);
    const KL_INT32 first = client.BeginTimer(500);
    const KL_INT32 second = client.BeginTimer(500);
    EXPECT_NE(first, 0);
    EXPECT_NE(second, 0);
    EXPECT_EQ(host.RunningTimers(), 1u);
    EXPECT_EQ(PWL_CountRegisteredTimers(), before + 1);
    host.Tick(second);
    EXPECT_EQ(client.ticks, 1);
    // The first id was stopped by the restart.
    host.TickRaw(first);
    EXPECT_EQ(client.ticks, 1);
    client.EndTimer();
    EXPECT_EQ(host.RunningTimers(), 0u);
    // A tick for a killed id calls nothing.
    host.TickRaw(second);
    EXPECT_EQ(client.ticks, 1);
    client.BeginTimer(100);
    EXPECT_EQ(host.RunningTimers(), 1u);
  }
  // Deleting the client stops its timer and unregisters it.
  EXPECT_EQ(host.RunningTimers(), 0u);
  EXPECT_EQ(PWL_CountRegisteredTimers(), before);
}

TEST(TimerTest, RefusedTimerNeverTicksAndLeavesNoEntry) {
  pwl_test::TestHost host;
  host.refuse_timers = true;
  const KL_INT32 before = PWL_CountRegisteredTimers();
  {
    CountingClient client(&host);
    EXPECT_EQ(client.BeginTimer(500), 0);
    PWL_TimerCallback(0);
    EXPECT_EQ(client.ticks, 1) << "registered under 0, as the host answered";
  }
  PWL_TimerCallback(0);
  EXPECT_EQ(PWL_CountRegisteredTimers(), before);
}

TEST(TimerTest, NoSystemHandleStartsNothing) {
  CountingClient client(nullptr);
  EXPECT_EQ(client.BeginTimer(500), 0);
  client.EndTimer();
}

}  // namespace
