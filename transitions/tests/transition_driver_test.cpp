// The frame-paced driver on a clock of the test's own: the order and
// pacing of the steps, late frames, the durations that draw nothing, and
// the step counts that leave only the final frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "transitions/creader_transition.h"
#include "transitions/creader_transitionanimation.h"
#include "transitions/creader_transitionrenderers.h"
#include "transitions/tests/recording_driver.h"

namespace transition_driver_test {
namespace {

using transitions_test::RecordingDriver;

// Virtual time: Sleep advances it, and a draw may cost time too.
class FakeTimer final : public CReader_TransitionTimer {
 public:
  void Start() override { start = now; }
  double Elapsed() override { return now - start; }
  void Sleep(int32_t milliseconds) override {
    sleeps.push_back(milliseconds);
    now += milliseconds / 1000.0;
  }
  double now = 100.0;
  double start = 0;
  std::vector<int32_t> sleeps;
};

class CountingAnimation final : public CReader_TransitionAnimation {
 public:
  CountingAnimation(CKL_RenderDevice* device, const CKL_Bitmap* image, int32_t steps,
                    FakeTimer* timer, double cost)
      : CReader_TransitionAnimation(device, image), timer_(timer), cost_(cost) {
    step_count_ = steps;
  }
  void DrawStep(int32_t n) override {
    drawn.push_back(n);
    times.push_back(timer_->now - timer_->start);
    timer_->now += cost_;
  }
  std::vector<int32_t> drawn;
  std::vector<double> times;

 private:
  FakeTimer* timer_;
  double cost_;
};

struct Screen {
  Screen() {
    EXPECT_TRUE(image.Create(40, 30, KL_DIB_Rgb));
    device.SetDeviceDriver(std::make_unique<RecordingDriver>(&log, 40, 30, &image));
  }
  CKL_Bitmap image;
  std::vector<std::string> log;
  CKL_RenderDevice device;
};

const std::vector<std::string> kFinalFrame = {"clip [0 0 40 30]", "image at 0 0"};

TEST(TransitionDriver, StepsInOrderAtTheirTimesThenTheFinalFrame) {
  Screen screen;
  FakeTimer timer;
  CountingAnimation animation(&screen.device, &screen.image, 51, &timer, 0.0);
  animation.Run(timer, 1.0f, 0.0f, 1.0f);
  ASSERT_GE(animation.drawn.size(), 50u);
  ASSERT_LE(animation.drawn.size(), 52u);
  for (size_t i = 0; i < animation.drawn.size(); ++i) {
    EXPECT_EQ(animation.drawn[i], static_cast<int32_t>(i));
    EXPECT_NEAR(animation.times[i], i / 51.0, 0.002) << i;
  }
  EXPECT_EQ(screen.log, kFinalFrame);
  EXPECT_LE(timer.now - timer.start, 1.0 + 1.0 / 51);
}

TEST(TransitionDriver, LateFramesSkipStepsAndStillEndOnTimeWithTheFinalFrame) {
  Screen screen;
  FakeTimer timer;
  CountingAnimation animation(&screen.device, &screen.image, 51, &timer, 3.0 / 51);
  animation.Run(timer, 1.0f, 0.0f, 1.0f);
  ASSERT_GE(animation.drawn.size(), 2u);
  EXPECT_LT(animation.drawn.size(), 25u);  // steps were skipped
  for (size_t i = 1; i < animation.drawn.size(); ++i)
    EXPECT_GT(animation.drawn[i], animation.drawn[i - 1]);
  EXPECT_LE(timer.now - timer.start, 1.0 + 3.0 / 51 + 1e-6);
  EXPECT_EQ(screen.log, kFinalFrame);
}

TEST(TransitionDriver, DurationsOutsideTheRangeAndEqualPositionsDrawNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float duration, from, to;
  } cases[] = {{0.0005f, 0, 1}, {7.0f, 0, 1},       {nan, 0, 1},
               {0.0f, 0, 1},    {1.0f, 0.5f, 0.5f}, {1.0f, 1.0f, 0.0f}};
  for (const Case& c : cases) {
    Screen screen;
    FakeTimer timer;
    CountingAnimation animation(&screen.device, &screen.image, 51, &timer, 0.0);
    animation.Run(timer, c.duration, c.from, c.to);
    EXPECT_TRUE(animation.drawn.empty()) << c.duration;
    EXPECT_TRUE(screen.log.empty()) << c.duration;
  }
  // Six seconds still plays, over six seconds.
  Screen screen;
  FakeTimer timer;
  CountingAnimation animation(&screen.device, &screen.image, 51, &timer, 0.0);
  animation.Run(timer, 6.0f, 0.0f, 1.0f);
  EXPECT_GE(animation.drawn.size(), 51u);
  EXPECT_LE(animation.drawn.size(), 52u);
  EXPECT_NEAR(timer.now - timer.start, 6.0, 0.2);
}

TEST(TransitionDriver, WithoutStepsOnlyTheFinalFrameIsDrawn) {
  for (int32_t steps : {0, -3}) {
    Screen screen;
    FakeTimer timer;
    CountingAnimation animation(&screen.device, &screen.image, steps, &timer, 0.0);
    animation.Run(timer, 1.0f, 0.0f, 1.0f);
    EXPECT_TRUE(animation.drawn.empty());
    EXPECT_EQ(screen.log, kFinalFrame);
  }
}

// Animations whose step count comes out 0 on small targets, and Fly with
// scales from a file, play through the real animations: only the final
// frame (or sane steps), never a read outside a table.
TEST(TransitionDriver, DegenerateTargetsAndFlyScalesPlaySafely) {
  struct Case {
    CReader_AnimationKind kind;
    int width, height;
    int32_t direction;
  } cases[] = {
      {CReader_AnimationKind::kWipe, 10, 30, 1},  {CReader_AnimationKind::kPush, 14, 30, 1},
      {CReader_AnimationKind::kWipe, 40, 10, 3},  {CReader_AnimationKind::kGlitter, 1, 1, 1},
      {CReader_AnimationKind::kGlitter, 1, 1, 3},
  };
  for (const Case& c : cases) {
    CKL_Bitmap image;
    ASSERT_TRUE(image.Create(c.width, c.height, KL_DIB_Rgb));
    std::vector<std::string> log;
    CKL_RenderDevice device;
    device.SetDeviceDriver(std::make_unique<RecordingDriver>(&log, 100, 100, &image));
    CReader_TransitionParams params;
    params.direction = c.direction;
    auto animation = Transitions_MakeAnimation(c.kind, &device, &image, params);
    FakeTimer timer;
    animation->Run(timer, 1.0f, 0.0f, 1.0f);
    if (animation->GetStepCount() == 0) {
      EXPECT_EQ(log.size(), 2u);
      EXPECT_EQ(log.back(), "image at 0 0");
    }
  }
  // The effect's reading of SS, then the animation it makes.
  CKL_Bitmap image;
  ASSERT_TRUE(image.Create(4, 4, KL_DIB_Rgb));
  CReader_Transition* fly = new CReader_Transition(CReader_TransitionStyle::kFly);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float ss : {-3.0f, 0.0f, 1e30f, nan}) {
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    dict->PutNumber("SS", ss);
    CReader_TransitionParams params;
    ASSERT_TRUE(fly->ReadParams(dict, params));
    dict->Release();
    EXPECT_TRUE(params.scale >= 1.0f && params.scale <= 100.0f) << ss;
    std::vector<std::string> log;
    CKL_RenderDevice device;
    device.SetDeviceDriver(std::make_unique<RecordingDriver>(&log, 100, 100, &image));
    auto animation =
        Transitions_MakeAnimation(CReader_AnimationKind::kFly, &device, &image, params);
    EXPECT_GE(animation->GetStepCount(), 0);
    FakeTimer timer;
    animation->Run(timer, 1.0f, 0.0f, 1.0f);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "image at 0 0");
  }
  fly->Release();
}

}  // namespace
}  // namespace transition_driver_test
