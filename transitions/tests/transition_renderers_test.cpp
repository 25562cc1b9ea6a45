// The eleven animations against a recording device: the clips and blit
// positions of chosen steps, as tables of the cases that show each rule,
// and the final frame of every animation equal to the new page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "transitions/creader_transitionanimation.h"
#include "transitions/creader_transitionrenderers.h"
#include "transitions/tests/recording_driver.h"

namespace transition_renderers_test {
namespace {

using K = CReader_AnimationKind;
using transitions_test::RecordingDriver;

struct Case {
  const char* name;
  K kind;
  int width, height;
  int32_t direction, dimension, motion;
  int32_t step;
  int32_t steps;  // the expected step count
  std::vector<std::string> log;
};

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

TEST(TransitionRenderers, StepsDrawTheClipsAndPositionsOfTheirRules) {
  const Case cases[] = {
      {"split vertical outward, odd width: the second strip one pixel wider",
       K::kSplit,
       101,
       50,
       1,
       2,
       2,
       0,
       4,
       {"clip [35 0 50 50]", "image at 0 0", "clip [50 0 66 50]", "image at 0 0"}},
      {"split horizontal inward",
       K::kSplit,
       40,
       100,
       1,
       1,
       1,
       1,
       4,
       {"clip [0 0 40 30]", "image at 0 0", "clip [0 70 40 100]", "image at 0 0"}},
      {"split strips stay inside the target",
       K::kSplit,
       40,
       100,
       1,
       1,
       1,
       9,
       4,
       {"clip [0 0 40 100]", "image at 0 0", "clip [0 0 40 100]", "image at 0 0"}},
      {"blinds on 200 px: three bands",
       K::kBlinds,
       50,
       200,
       1,
       1,
       1,
       0,
       80,
       {"clip [0 0 50 1] [0 80 50 81] [0 160 50 161]", "image at 0 0"}},
      {"blinds vertical",
       K::kBlinds,
       170,
       20,
       1,
       2,
       1,
       4,
       80,
       {"clip [0 0 5 20] [80 0 85 20] [160 0 165 20]", "image at 0 0"}},
      {"box inward at h 100 step 14: the bands overlap",
       K::kBox,
       300,
       100,
       1,
       1,
       1,
       14,
       15,
       {"clip [0 0 300 60] [0 40 150 60] [150 40 300 60] [0 40 300 100]", "image at 0 0"}},
      {"box outward", K::kBox, 61, 31, 1, 1, 2, 0, 15, {"clip [28 14 34 18]", "image at 0 0"}},
      {"wipe code 1, w 1000: step 0 is empty",
       K::kWipe,
       1000,
       10,
       1,
       1,
       1,
       0,
       66,
       {"clip [0 0 0 10]", "image at 0 0"}},
      {"wipe code 4", K::kWipe, 10, 100, 4, 1, 1, 2, 6, {"clip [0 70 10 100]", "image at 0 0"}},
      {"wipe code 5: the diagonal polygon",
       K::kWipe,
       30,
       20,
       5,
       1,
       1,
       1,
       2,
       {"clip <0,0 30,0 0,20 -30,20>", "image at 0 0"}},
      {"wipe code 6",
       K::kWipe,
       30,
       20,
       6,
       1,
       1,
       1,
       2,
       {"clip <30,20 0,20 30,0 60,0>", "image at 0 0"}},
      {"dissolve 250 x 150 step 0: one cell a block",
       K::kDissolve,
       250,
       150,
       1,
       1,
       1,
       0,
       25,
       {"clip [60 0 80 20]", "image at 0 0", "clip [140 80 160 100]", "image at 0 0",
        "clip [280 40 300 60]", "image at 0 0", "clip [40 100 60 120]", "image at 0 0",
        "clip [100 120 120 140]", "image at 0 0", "clip [220 160 240 180]", "image at 0 0"}},
      {"glitter code 5 on 900 x 450: one cell at the top left",
       K::kGlitter,
       900,
       450,
       5,
       1,
       1,
       0,
       15,
       {"clip [0 0 90 90]", "image at 0 0"}},
      {"glitter code 5 step 1: two rows",
       K::kGlitter,
       900,
       450,
       5,
       1,
       1,
       1,
       15,
       {"clip [0 0 180 90]", "image at 0 0", "clip [0 90 90 180]", "image at 0 0"}},
      {"glitter code 6",
       K::kGlitter,
       900,
       450,
       6,
       1,
       1,
       0,
       15,
       {"clip [810 360 900 450]", "image at 0 0"}},
      {"push code 2: the old page leaves to the left",
       K::kPush,
       300,
       40,
       2,
       1,
       1,
       2,
       20,
       {"clip [270 0 300 40]", "image at 270 0", "clip [0 0 270 40]", "other at -30 0"}},
      {"push code 3",
       K::kPush,
       30,
       60,
       3,
       1,
       1,
       1,
       4,
       {"clip [0 0 30 15]", "image at 0 -45", "clip [0 15 30 60]", "other at 0 15"}},
      {"cover code 1", K::kCover, 30, 60, 1, 1, 1, 5, 30, {"clip [0 0 5 60]", "image at -25 0"}},
      {"cover code 7 on a tall target: from above and right",
       K::kCover,
       100,
       200,
       7,
       1,
       1,
       1,
       100,
       {"clip [0 0 100 200]", "image at 99 -198"}},
      {"cover code 5 on a wide target",
       K::kCover,
       200,
       100,
       5,
       1,
       1,
       50,
       100,
       {"clip [0 0 200 100]", "image at -100 -50"}},
      {"uncover code 2",
       K::kUncover,
       30,
       60,
       2,
       1,
       1,
       5,
       30,
       {"clip [25 0 30 60]", "image at 0 0", "clip [0 0 25 60]", "other at -5 0"}},
      {"uncover code 5",
       K::kUncover,
       100,
       200,
       5,
       1,
       1,
       10,
       100,
       {"clip [0 0 100 20] [0 20 10 200]", "image at 0 0", "clip [10 20 100 200]",
        "other at 10 20"}},
      {"uncover code 6",
       K::kUncover,
       100,
       200,
       6,
       1,
       1,
       10,
       100,
       {"clip [90 0 100 200] [0 180 90 200]", "image at 0 0", "clip [0 0 90 180]",
        "other at -10 -20"}},
      {"uncover code 7",
       K::kUncover,
       200,
       100,
       7,
       1,
       1,
       10,
       100,
       {"clip [0 0 200 10] [180 10 200 100]", "image at 0 0", "clip [0 10 180 100]",
        "other at -20 10"}},
      {"uncover code 8",
       K::kUncover,
       200,
       100,
       8,
       1,
       1,
       10,
       100,
       {"clip [0 0 20 100] [20 90 200 100]", "image at 0 0", "clip [20 0 200 90]",
        "other at 20 -10"}},
      {"fade step 0", K::kFade, 10, 10, 1, 1, 1, 0, 51, {"other alpha 0 at 0 0"}},
      {"fade step 1", K::kFade, 10, 10, 1, 1, 1, 1, 51, {"other alpha 5 at 0 0"}},
      {"fade step 2", K::kFade, 10, 10, 1, 1, 1, 2, 51, {"other alpha 10 at 0 0"}},
      {"fade step 52: the low byte of 260",
       K::kFade,
       10,
       10,
       1,
       1,
       1,
       52,
       51,
       {"other alpha 4 at 0 0"}},
      {"fly code 1, scale 1: slides in from the left",
       K::kFly,
       30,
       20,
       1,
       1,
       1,
       1,
       2,
       {"other at 0 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKL_Bitmap image;
    ASSERT_TRUE(image.Create(c.width, c.height, KL_DIB_Rgb));
    std::vector<std::string> log;
    CKL_RenderDevice device;
    device.SetDeviceDriver(std::make_unique<RecordingDriver>(&log, 2000, 2000, &image));
    CReader_TransitionParams params;
    params.direction = c.direction;
    params.dimension = c.dimension;
    params.motion = c.motion;
    auto animation = Transitions_MakeAnimation(c.kind, &device, &image, params);
    EXPECT_EQ(animation->GetStepCount(), c.steps);
    animation->DrawStep(c.step);
    EXPECT_EQ(Join(log), Join(c.log));
  }
}

TEST(TransitionRenderers, GlitterSweepsPickEachCellAtMostOnce) {
  for (int32_t direction : {1, 2, 3, 4}) {
    CKL_Bitmap image;
    ASSERT_TRUE(image.Create(450, 270, KL_DIB_Rgb));  // 5 columns, 3 rows
    std::vector<std::string> log;
    CKL_RenderDevice device;
    device.SetDeviceDriver(std::make_unique<RecordingDriver>(&log, 2000, 2000, &image));
    CReader_TransitionParams params;
    params.direction = direction;
    params.seed = 7;
    auto animation = Transitions_MakeAnimation(K::kGlitter, &device, &image, params);
    ASSERT_EQ(animation->GetStepCount(), 15);
    std::vector<std::string> cells;
    for (int32_t n = 0; n < 15; ++n) {
      log.clear();
      animation->DrawStep(n);
      ASSERT_TRUE(log.empty() || log.size() == 4u) << n;
      if (!log.empty()) cells.push_back(log[2]);
    }
    std::vector<std::string> sorted = cells;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << direction;
    EXPECT_FALSE(cells.empty());
  }
}

// Every animation, run through its steps on a bitmap showing an old page,
// leaves exactly the new page.
TEST(TransitionRenderers, EveryAnimationEndsWithTheNewPage) {
  std::mt19937 random(5);
  for (int k = 0; k <= static_cast<int>(K::kFade); ++k) {
    for (int32_t direction : {1, 2, 3, 4, 5, 6, 7, 8}) {
      SCOPED_TRACE(std::to_string(k) + " " + std::to_string(direction));
      const int width = 37 + static_cast<int>(random() % 60);
      const int height = 29 + static_cast<int>(random() % 60);
      CKL_Bitmap image, screen;
      ASSERT_TRUE(image.Create(width, height, KL_DIB_Rgb));
      ASSERT_TRUE(screen.Create(width, height, KL_DIB_Rgb));
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width * 3; ++x) {
          image.GetBuffer()[y * image.GetPitch() + x] = static_cast<KL_BYTE>(random());
          screen.GetBuffer()[y * screen.GetPitch() + x] = static_cast<KL_BYTE>(x ^ y);
        }
      }
      CKL_BitmapDevice device;
      ASSERT_TRUE(device.Attach(&screen, 0, false, nullptr, false));
      CReader_TransitionParams params;
      params.direction = direction;
      params.dimension = direction % 2 + 1;
      params.motion = direction / 2 % 2 + 1;
      params.scale = direction == 2 ? 20.0f : 1.0f;
      auto animation = Transitions_MakeAnimation(static_cast<K>(k), &device, &image, params);
      // A run without timer pauses: every step, then the final frame.
      struct NoWait final : CReader_TransitionTimer {
        void Start() override {}
        double Elapsed() override { return 0; }
        void Sleep(int32_t) override {}
      } timer;
      animation->Run(timer, 1.0f, 0.0f, 1.0f);
      for (int y = 0; y < height; ++y) {
        ASSERT_EQ(0, memcmp(screen.GetBuffer() + y * screen.GetPitch(),
                            image.GetBuffer() + y * image.GetPitch(), width * 3))
            << "row " << y;
      }
    }
  }
}

// The step counts, clips and blits of random targets and steps, against an
// oracle that works them out on its own from the animations' rules.
TEST(TransitionRenderers, RandomTargetsMatchAnIndependentOracle) {
  struct Kind {
    const char* name;
    K kind;
    std::vector<int32_t> codes;
  };
  const Kind kinds[] = {
      {"split", K::kSplit, {11, 12, 21, 22}},
      {"blinds", K::kBlinds, {1, 2}},
      {"box", K::kBox, {1, 2}},
      {"wipe", K::kWipe, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"dissolve", K::kDissolve, {1}},
      {"glitter", K::kGlitter, {5, 6, 7, 8}},
      {"push", K::kPush, {1, 2, 3, 4}},
      {"cover", K::kCover, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"uncover", K::kUncover, {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  std::mt19937 random(318);
  std::string cases, ours;
  for (int round = 0; round < 12; ++round) {
    for (const Kind& kind : kinds) {
      for (int32_t code : kind.codes) {
        const int width = 1 + static_cast<int>(random() % 2000);
        const int height = 1 + static_cast<int>(random() % 2000);
        CKL_Bitmap image;
        ASSERT_TRUE(image.Create(width, height, KL_DIB_Rgb));
        std::vector<std::string> log;
        CKL_RenderDevice device;
        device.SetDeviceDriver(std::make_unique<RecordingDriver>(&log, 2000, 2000, &image));
        CReader_TransitionParams params;
        params.direction = code;
        params.dimension = code / 10 ? code / 10 : code;
        params.motion = code / 10 ? code % 10 : code;
        auto animation = Transitions_MakeAnimation(kind.kind, &device, &image, params);
        const int32_t steps = animation->GetStepCount();
        const int32_t step = static_cast<int32_t>(random() % static_cast<uint32_t>(steps + 3));
        animation->DrawStep(step);
        cases += std::string(kind.name) + " " + std::to_string(width) + " " +
                 std::to_string(height) + " " + std::to_string(code) + " " + std::to_string(step) +
                 "\n";
        ours += "N " + std::to_string(steps) + "\n" + Join(log);
      }
    }
  }
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::filesystem::path input = dir / ("transition_cases_" + std::to_string(getpid()));
  std::ofstream(input) << cases;
  FILE* pipe =
      popen((PAGORY_PYTHON " '" TRANSITIONS_ORACLE "' < '" + input.string() + "'").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string oracle;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof(buffer), pipe)) oracle.append(buffer, n);
  const int status = pclose(pipe);
  std::filesystem::remove(input);
  if (status != 0 && oracle.empty()) GTEST_SKIP() << "python3 is not available";
  // Compared case by case, so a difference names its case.
  std::istringstream case_lines(cases), our_lines(ours), oracle_lines(oracle);
  std::string case_line, line;
  auto next_case = [](std::istringstream& in) {
    std::string block, l;
    std::streampos mark = in.tellg();
    while (std::getline(in, l)) {
      if (l.rfind("N ", 0) == 0 && !block.empty()) {
        in.seekg(mark);
        break;
      }
      block += l + "\n";
      mark = in.tellg();
    }
    return block;
  };
  while (std::getline(case_lines, case_line))
    EXPECT_EQ(next_case(our_lines), next_case(oracle_lines)) << case_line;
}

}  // namespace
}  // namespace transition_renderers_test
