// Whole-program checks of PDF actions through the harness, on files made by
// data/make_action_fixtures.py: open actions that go to a page, run a menu
// command by name or carry a script before a GoTo, an open action that
// switches a layer off (against a peer renderer that shows the layer), a
// page's open action, and the launch of a file that is not there.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pdf/page/render/tests/render_test_util.h"
#include "platform/testing/ui_session.h"
#include "platform/testing/uiprobe_run.h"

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
            (PAGORY_PYTHON " '" + script.string() + "' '" + folder_.string() + "'").c_str()) == 0;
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

TEST_F(UiprobeActions, OpenActionsShowThePageTheyLeadTo) {
  const struct {
    const char* file;
    const char* page;
    const char* answers;
  } kCases[] = {
      {"openaction.pdf", "page: 3\n", ""},  // [2 /FitH 700]
      {"lastpage.pdf", "page: 5\n", ""},    // Named LastPage, through the menu item
      // The script runs (its alert answered with OK), then the GoTo after it.
      {"scriptnext.pdf", "page: 2\n", "answer 25600 25603 "},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    const Result r = Probe(std::string(c.answers) + "open " + c.file + " settle state");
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

// The colours of the shot at the main-window points the run printed for
// "pagepoint" (in order); empty when the run or the shot failed.
std::vector<uint32_t> ShotColours(const Result& r, const fs::path& shot_path) {
  plat::Image shot;
  if (r.code != 0 || !plat::test::UiSession::LoadPng(shot_path.string(), &shot)) return {};
  std::vector<uint32_t> colours;
  for (size_t at = r.out.find("point 1: "); at != std::string::npos;
       at = r.out.find("point 1: ", at + 1)) {
    long x = 0, y = 0;
    if (std::sscanf(r.out.c_str() + at, "point 1: %ld %ld", &x, &y) != 2) return {};
    if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) return {};
    colours.push_back(shot.At(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFFu);
  }
  return colours;
}

TEST_F(UiprobeActions, ALayerSwitchedOffByTheOpenActionIsNotDrawn) {
  // Points inside the layer's square (page space (100, 500)-(300, 700)).
  const double kPoints[][2] = {{120, 520}, {200, 600}, {280, 680}};
  std::string points;
  for (const auto& p : kPoints)
    points += "pagepoint 1 " + std::to_string(static_cast<int>(p[0])) + " " +
              std::to_string(static_cast<int>(p[1])) + " ";

  // A peer renderer and this program show the layer where nothing
  // switches it off.
  if (std::system("command -v pdftoppm >/dev/null 2>&1") == 0) {
    ASSERT_EQ(std::system(("cd '" + folder_.string() +
                           "' && pdftoppm -r 96 -f 1 -l 1 -singlefile layer.pdf peer")
                              .c_str()),
              0);
    render_test::Raster peer;
    ASSERT_TRUE(render_test::ReadImage((folder_ / "peer.ppm").string(), peer));
    for (const auto& p : kPoints) {
      const int px = static_cast<int>(p[0] * 96 / 72);
      const int py = static_cast<int>((792 - p[1]) * 96 / 72);
      ASSERT_TRUE(px < peer.width && py < peer.height);
      const unsigned char* rgb = &peer.rgb[(static_cast<size_t>(py) * peer.width + px) * 3];
      EXPECT_LT(rgb[0] + rgb[1] + rgb[2], 3 * 64) << p[0] << " " << p[1];
    }
  }
  Result r = Probe("open layershown.pdf zoom 100 page 1 settle " + points + "shot shown.png");
  ASSERT_EQ(r.code, 0) << r.err;
  for (const uint32_t colour : ShotColours(r, folder_ / "shown.png"))
    EXPECT_LT((colour >> 16 & 0xFF) + (colour >> 8 & 0xFF) + (colour & 0xFF), 3u * 64)
        << std::hex << colour;
  EXPECT_EQ(ShotColours(r, folder_ / "shown.png").size(), 3u) << r.out;

  // The open action switched it off: white.
  r = Probe("open layer.pdf zoom 100 page 1 settle " + points + "shot hidden.png");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(ShotColours(r, folder_ / "hidden.png"),
            (std::vector<uint32_t>{0xFFFFFF, 0xFFFFFF, 0xFFFFFF}))
      << r.out;
}

// Regression: the switched pages were repainted from what had been rendered
// before, so a layer switched off while its page was shown stayed drawn.
TEST_F(UiprobeActions, ALayerSwitchedOffWhileItsPageIsShownDisappears) {
  // Page 2, already rendered beside page 1, becomes the current page; its
  // open action switches the layer off.
  const Result r = Probe(
      "open layerlater.pdf settle pagepoint 1 200 600 shot before.png page 2 settle state "
      "pagepoint 2 200 600 shot after.png");
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_NE(r.out.find("page: 2\n"), std::string::npos) << r.out;
  plat::Image before, after;
  ASSERT_TRUE(plat::test::UiSession::LoadPng((folder_ / "before.png").string(), &before));
  ASSERT_TRUE(plat::test::UiSession::LoadPng((folder_ / "after.png").string(), &after));
  long x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  const size_t at = r.out.find("point 1: ");
  const size_t at2 = r.out.find("point 2: ");
  ASSERT_TRUE(at != std::string::npos && at2 != std::string::npos) << r.out;
  ASSERT_EQ(std::sscanf(r.out.c_str() + at, "point 1: %ld %ld", &x1, &y1), 2);
  ASSERT_EQ(std::sscanf(r.out.c_str() + at2, "point 2: %ld %ld", &x2, &y2), 2);
  ASSERT_TRUE(x1 >= 0 && y1 >= 0 && x1 < before.width && y1 < before.height) << r.out;
  ASSERT_TRUE(x2 >= 0 && y2 >= 0 && x2 < after.width && y2 < after.height) << r.out;
  EXPECT_EQ(before.At(static_cast<int>(x1), static_cast<int>(y1)) & 0xFFFFFFu, 0u);
  EXPECT_EQ(after.At(static_cast<int>(x2), static_cast<int>(y2)) & 0xFFFFFFu, 0xFFFFFFu);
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
