// Whole-program checks of PDF actions through the harness, on files made by
// data/make_action_fixtures.py: open actions that go to a page, run a menu
// command by name or carry a script before a GoTo, an open action that
// switches a layer off (against a peer renderer that shows the layer), a
// page's open action, and the launch of a file that is not there.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/core/frame/tests/uiprobe_run.h"
#include "pdf/page/render/tests/render_test_util.h"
#include "platform/testing/ui_session.h"

namespace uiprobe_actions_test {
namespace {

namespace fs = std::filesystem;

using uiprobe_run::Result;

class UiprobeActions : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = uiprobe_run::MakeTempDir("uiprobe-actions-");
    const fs::path script = fs::path(PAGORY_TEST_DATA).parent_path().parent_path() / "view" /
                            "tests" / "data" / "make_action_fixtures.py";
    made_ =
        !folder_.empty() &&
        std::system(
            ("/usr/bin/python3 '" + script.string() + "' '" + folder_.string() + "'").c_str()) == 0;
  }
  static void TearDownTestSuite() {
    if (!folder_.empty()) fs::remove_all(folder_);
  }
  void SetUp() override {
    if (!made_) GTEST_SKIP() << "the fixtures need pikepdf";
  }

  Result Probe(const std::string& args) { return uiprobe_run::Run(folder_, args); }

  static fs::path folder_;
  static bool made_;
};

fs::path UiprobeActions::folder_;
bool UiprobeActions::made_ = false;

// The two numbers after "point N: " in the output; false without them.
bool PointOf(const std::string& out, int page, long* x, long* y) {
  const std::string key = "point " + std::to_string(page) + ": ";
  const size_t at = out.find(key);
  return at != std::string::npos &&
         std::sscanf(out.c_str() + at + key.size(), "%ld %ld", x, y) == 2;
}

TEST_F(UiprobeActions, OpenActionsShowThePageTheyLeadTo) {
  const struct {
    const char* file;
    const char* page;
  } kCases[] = {
      {"openaction.pdf", "page: 3\n"},  // [2 /FitH 700]
      {"lastpage.pdf", "page: 5\n"},    // Named LastPage, through the menu item
      // No script runtime in the program yet: the script is skipped and
      // the GoTo after it runs.
      {"scriptnext.pdf", "page: 2\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    const Result r = Probe(std::string("open ") + c.file + " settle state");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("open: 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.page), std::string::npos) << r.out;
  }
}

TEST_F(UiprobeActions, APageOpenActionRunsWhenThePageIsShown) {
  const Result r = Probe("open pageopen.pdf state page 3 settle state");
  ASSERT_EQ(r.code, 0) << r.err;
  const size_t first = r.out.find("page: 1\n");
  ASSERT_NE(first, std::string::npos) << r.out;
  // Page 3's open action goes back to page 1.
  EXPECT_NE(r.out.find("page: 1\n", first + 1), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("page: 3\n"), std::string::npos) << r.out;
}

TEST_F(UiprobeActions, ALayerSwitchedOffByTheOpenActionIsNotDrawn) {
  if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftoppm";
  ASSERT_EQ(std::system(("cd '" + folder_.string() +
                         "' && pdftoppm -r 96 -f 1 -l 1 -singlefile layer.pdf peer")
                            .c_str()),
            0);
  render_test::Raster peer;
  ASSERT_TRUE(render_test::ReadImage((folder_ / "peer.ppm").string(), peer));
  const Result r = Probe(
      "open layer.pdf zoom 100 page 1 settle pagepoint 1 120 520 pagepoint 1 200 600 "
      "pagepoint 1 280 680 shot s.png");
  ASSERT_EQ(r.code, 0) << r.err;
  plat::Image shot;
  ASSERT_TRUE(plat::test::UiSession::LoadPng((folder_ / "s.png").string(), &shot));
  // Points inside the layer's square (page space (100, 500)-(300, 700)).
  const double kPoints[][2] = {{120, 520}, {200, 600}, {280, 680}};
  size_t from = 0;
  for (const auto& p : kPoints) {
    SCOPED_TRACE(std::to_string(p[0]) + " " + std::to_string(p[1]));
    // The peer shows the layer: black there.
    const int px = static_cast<int>(p[0] * 96 / 72);
    const int py = static_cast<int>((792 - p[1]) * 96 / 72);
    ASSERT_LT(px, peer.width);
    ASSERT_LT(py, peer.height);
    const unsigned char* rgb = &peer.rgb[(static_cast<size_t>(py) * peer.width + px) * 3];
    EXPECT_LT(rgb[0] + rgb[1] + rgb[2], 3 * 64);
    // The program does not: white.
    long x = 0, y = 0;
    const size_t at = r.out.find("point 1: ", from);
    ASSERT_NE(at, std::string::npos) << r.out;
    ASSERT_TRUE(PointOf(r.out.substr(at), 1, &x, &y)) << r.out;
    from = at + 1;
    ASSERT_TRUE(x >= 0 && y >= 0 && x < shot.width && y < shot.height) << r.out;
    EXPECT_EQ(shot.At(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFFu, 0xFFFFFFu)
        << std::hex << shot.At(static_cast<int>(x), static_cast<int>(y));
  }
}

TEST_F(UiprobeActions, LaunchingAMissingFileSaysSo) {
  Result r = Probe("answer 'Could not open the file; File not found.' 1 open launch.pdf app");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("documents: 1\n"), std::string::npos) << r.out;
  // Unanswered, the message ends the run.
  r = Probe("open launch.pdf");
  EXPECT_EQ(r.code, 6) << r.out;
  EXPECT_NE(r.err.find("unanswered"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace uiprobe_actions_test
