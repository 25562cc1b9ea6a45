// Whole-program runs of rich media annotations through uiprobe, over the
// committed fixtures of data/make_run_fixtures.py: the hand and the tip,
// the stand-in player with the poster and its line, players moving with
// the page, the closing rules (Escape, the loupe, the player window's close
// box, full-screen mode, page changes), full screen from the context menu,
// the site question in safe reading mode, and no asset folder left behind.
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "platform/testing/ui_session.h"
#include "platform/testing/uiprobe_run.h"

namespace richmedia_run_test {
namespace {

namespace fs = std::filesystem;

constexpr char kSafeReadingOff[] =
    "[Software\\Tanvik\\Pagory\\Preferences\\Trust Manager]\n\"bSafeMode\"=sz:\"0\"\n";
constexpr char kSafeReadingOn[] =
    "[Software\\Tanvik\\Pagory\\Preferences\\Trust Manager]\n\"bSafeMode\"=sz:\"1\"\n";

struct Player {
  std::string nm, kind, window;
  int left = 0, top = 0, right = 0, bottom = 0;
  std::string folder;
  int caption = -1, topmost = -1;
};

// The report of one "richmedia" command.
struct Report {
  std::vector<Player> players;
  int hand = -1, tip = -1, fullscreen = -1, folders = -1;
};

// Every "richmedia" report of a run, in order.
std::vector<Report> Reports(const std::string& out) {
  std::vector<Report> reports;
  Report current;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string head;
    words >> head;
    if (head == "player") {
      Player p;
      words >> p.nm >> p.kind >> p.window >> p.left >> p.top >> p.right >> p.bottom >> p.folder;
      std::string word;
      while (words >> word) {
        if (word == "caption") words >> p.caption;
        if (word == "topmost") words >> p.topmost;
      }
      current.players.push_back(p);
    } else if (head == "hand:") {
      words >> current.hand;
    } else if (head == "tip:") {
      words >> current.tip;
    } else if (head == "fullscreen:") {
      words >> current.fullscreen;
    } else if (head == "folders:") {
      words >> current.folders;
      reports.push_back(current);
      current = Report();
    }
  }
  return reports;
}

bool IsGreen(uint32_t rgb) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return g > 120 && r < 60 && b < 60;
}

// Dark pixels on the row: the stand-in's line of text.
int DarkOnRow(const plat::Image& image, int y, int left, int right) {
  int dark = 0;
  for (int x = left; x < right; ++x) {
    const uint32_t rgb = image.At(x, y) & 0xFFFFFF;
    if (((rgb >> 16) & 0xFF) < 80 && ((rgb >> 8) & 0xFF) < 80 && (rgb & 0xFF) < 80) ++dark;
  }
  return dark;
}

// The dark pixels of the rows inside the player's rectangle.
int DarkIn(const plat::Image& image, const Player& p) {
  int dark = 0;
  for (int y = p.top; y < p.bottom && y < image.height; ++y)
    dark += DarkOnRow(image, y, p.left, std::min(p.right, image.width));
  return dark;
}

class RichMediaRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("richmedia_run_");
    ASSERT_FALSE(dir_.empty());
    for (const char* name : {"richmedia_run.pdf", "richmedia_pv.pdf"})
      fs::copy_file(fs::path(PAGORY_TEST_DATA) / name, dir_ / name);
    std::ofstream(dir_ / "off.reg") << kSafeReadingOff;
    std::ofstream(dir_ / "on.reg") << kSafeReadingOn;
    // The reader's private temporary folder, with the asset folders, lies
    // in the run's folder.
    fs::create_directory(dir_ / "tmp");
    if (const char* old = std::getenv("TMPDIR")) old_tmpdir_ = old;
    setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
  }
  void TearDown() override {
    if (old_tmpdir_.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", old_tmpdir_.c_str(), 1);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  uiprobe_run::Result Probe(const std::string& commands, const char* file = "richmedia_run.pdf",
                            const char* settings = "off.reg") {
    return uiprobe_run::Run(
        dir_, std::string("--settings ") + settings + " open " + file + " zoom 100 " + commands);
  }
  // The main-window point of a point of page 1 (after the commands).
  std::string Point(double x, double y, const std::string& before = "") {
    const uiprobe_run::Result r =
        Probe(before + " pagepoint 1 " + std::to_string(x) + " " + std::to_string(y));
    const size_t at = r.out.find("point 1: ");
    if (at == std::string::npos) return "";
    return r.out.substr(at + 9, r.out.find('\n', at) - at - 9);
  }
  // The main-window points of points of page 1, from one run: pagepoint
  // moves nothing, so each is what Point gives it alone (empty for one the
  // run did not print).
  template <size_t N>
  std::array<std::string, N> Points(const std::pair<double, double> (&points)[N]) {
    std::string commands;
    for (const auto& [x, y] : points)
      commands += " pagepoint 1 " + std::to_string(x) + " " + std::to_string(y);
    const uiprobe_run::Result r = Probe(commands);
    std::array<std::string, N> out;
    std::istringstream lines(r.out);
    size_t n = 0;
    for (std::string line; n < N && std::getline(lines, line);)
      if (line.rfind("point 1: ", 0) == 0) out[n++] = line.substr(9);
    return out;
  }
  // The folders left in the private temporary folder after a run.
  int LeftFolders() const {
    int count = 0;
    std::error_code error;
    for (const auto& top : fs::directory_iterator(dir_ / "tmp", error))
      for (const auto& entry : fs::directory_iterator(top.path(), error))
        count += entry.is_directory();
    return count;
  }
  plat::Image Shot(const char* name) {
    plat::Image image;
    EXPECT_TRUE(plat::test::UiSession::LoadPng((dir_ / name).string(), &image));
    return image;
  }

  fs::path dir_;
  std::string old_tmpdir_;
};

TEST_F(RichMediaRun, HandAndTipOverContentThatStarts) {
  const auto [click, none, blank] = Points({{200, 575}, {200, 350}, {50, 750}});
  ASSERT_FALSE(click.empty());
  const uiprobe_run::Result r =
      Probe("hover " + click + " advance 300 richmedia hover " + blank + " cursor hover " + none +
            " cursor richmedia hover " + click + " advance 300 click " + click + " richmedia");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<Report> reports = Reports(r.out);
  ASSERT_EQ(reports.size(), 3u) << r.out;
  EXPECT_EQ(reports[0].hand, 1);
  EXPECT_EQ(reports[0].tip, 1);
  // Over content that cannot start the Hand tool keeps its own cursor.
  EXPECT_EQ(reports[1].hand, 0);
  EXPECT_EQ(reports[1].tip, 0);
  // A click starts the player and the tip goes.
  EXPECT_EQ(reports[2].players.size(), 1u);
  EXPECT_EQ(reports[2].tip, 0);
  const size_t first = r.out.find("cursor: ");
  const size_t second = r.out.find("cursor: ", first + 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(r.out.substr(first, r.out.find('\n', first) - first),
            r.out.substr(second, r.out.find('\n', second) - second));
}

TEST_F(RichMediaRun, ClickShowsThePosterWithTheNoPlayerLineAndItFollowsTheScroll) {
  const std::string click = Point(200, 575);
  ASSERT_FALSE(click.empty());
  const uiprobe_run::Result r = Probe("shot before.png click " + click +
                                      " shot after.png richmedia scroll 0 120 shot scrolled.png "
                                      "richmedia");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<Report> reports = Reports(r.out);
  ASSERT_EQ(reports.size(), 2u) << r.out;
  ASSERT_EQ(reports[0].players.size(), 1u);
  const Player placed = reports[0].players[0];
  EXPECT_EQ(placed.nm, "click");
  EXPECT_EQ(placed.kind, "embedded");
  EXPECT_EQ(placed.window, "live");
  EXPECT_EQ(placed.folder, "present");
  EXPECT_EQ(reports[0].folders, 1);
  const plat::Image before = Shot("before.png");
  const plat::Image after = Shot("after.png");
  // The page alone shows the green poster; the player shows it too, with
  // its one dark line.
  EXPECT_TRUE(IsGreen(before.At(placed.left + 6, placed.top + 6) & 0xFFFFFF));
  EXPECT_EQ(DarkIn(before, placed), 0);
  EXPECT_TRUE(IsGreen(after.At(placed.left + 6, placed.top + 6) & 0xFFFFFF));
  EXPECT_GT(DarkIn(after, placed), 50);
  // Scrolled: the player stands over the annotation again.
  ASSERT_EQ(reports[1].players.size(), 1u);
  const Player moved = reports[1].players[0];
  EXPECT_EQ(moved.top, placed.top - 120);
  EXPECT_EQ(moved.left, placed.left);
  const plat::Image scrolled = Shot("scrolled.png");
  EXPECT_GT(DarkIn(scrolled, moved), 50);
}

TEST_F(RichMediaRun, EscapeClosesTheNewestAndTheLoupeTheEmbeddedOnes) {
  const auto [click, site, windowed] = Points({{200, 575}, {450, 350}, {450, 575}});
  ASSERT_FALSE(click.empty());
  const uiprobe_run::Result r =
      Probe("click " + click + " click " + site + " richmedia key escape richmedia click " +
            windowed + " click " + site + " tool 'Loupe Tool' richmedia");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<Report> reports = Reports(r.out);
  ASSERT_EQ(reports.size(), 3u) << r.out;
  ASSERT_EQ(reports[0].players.size(), 2u);
  EXPECT_EQ(reports[0].folders, 2);
  ASSERT_EQ(reports[1].players.size(), 1u);
  EXPECT_EQ(reports[1].players[0].nm, "click");
  EXPECT_EQ(reports[1].folders, 1);
  ASSERT_EQ(reports[2].players.size(), 1u);
  EXPECT_EQ(reports[2].players[0].nm, "windowed");
  EXPECT_EQ(reports[2].players[0].kind, "windowed");
  EXPECT_EQ(reports[2].players[0].caption, 1);
  EXPECT_EQ(reports[2].folders, 1);
  EXPECT_EQ(LeftFolders(), 0);
}

TEST_F(RichMediaRun, ThePlayerWindowOpensBesideTheAnnotationAndItsCloseBoxClosesEveryPlayer) {
  const auto [click, windowed, corner] = Points({{200, 575}, {450, 575}, {550, 650}});
  ASSERT_FALSE(click.empty());
  const uiprobe_run::Result first = Probe("click " + click + " click " + windowed +
                                          " key enter richmedia shotwin ShockwaveFlash "
                                          "window.png");
  ASSERT_EQ(first.code, 0) << first.err;
  const std::vector<Report> opened = Reports(first.out);
  ASSERT_EQ(opened.size(), 1u) << first.out;
  ASSERT_EQ(opened[0].players.size(), 2u);
  const Player window = opened[0].players[1];
  EXPECT_EQ(window.kind, "windowed");
  // Enter does not close it; it stands right of the annotation, from its
  // top, 300 x 200 with its frame.
  EXPECT_EQ(window.window, "live");
  const int corner_x = std::atoi(corner.c_str());
  const int corner_y = std::atoi(corner.c_str() + corner.find(' '));
  EXPECT_NEAR(window.left, corner_x, 6);
  EXPECT_GT(window.top, corner_y);
  EXPECT_NEAR(window.top, corner_y, 40);
  EXPECT_LE(window.right - window.left, 300);
  EXPECT_GT(window.right - window.left, 280);
  // The poster scaled into the window, with the line across its middle.
  const plat::Image shown = Shot("window.png");
  ASSERT_GT(shown.width, 0);
  EXPECT_TRUE(IsGreen(shown.At(shown.width / 2, 8) & 0xFFFFFF));
  EXPECT_GT(DarkOnRow(shown, shown.height / 2, 0, shown.width), 10);
  // The close box, at the right end of the caption above the player.
  const std::string close_box =
      std::to_string(window.right - 8) + " " + std::to_string(window.top - 14);
  const uiprobe_run::Result r =
      Probe("click " + click + " click " + windowed + " click " + close_box + " richmedia");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<Report> closed = Reports(r.out);
  ASSERT_EQ(closed.size(), 1u) << r.out;
  EXPECT_TRUE(closed[0].players.empty());
  EXPECT_EQ(closed[0].folders, 0);
}

TEST_F(RichMediaRun, FullScreenFromTheContextMenu) {
  const std::string click = Point(200, 575);
  ASSERT_FALSE(click.empty());
  const uiprobe_run::Result r = Probe("menu 28765 click " + click + " right richmedia");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<Report> reports = Reports(r.out);
  ASSERT_EQ(reports.size(), 1u) << r.out;
  ASSERT_EQ(reports[0].players.size(), 1u);
  const Player& p = reports[0].players[0];
  EXPECT_EQ(p.kind, "fullscreen");
  EXPECT_EQ(p.window, "live");
  EXPECT_EQ(p.caption, 0);
  EXPECT_EQ(p.topmost, 1);
  EXPECT_GE(p.right - p.left, 1024);
}

TEST_F(RichMediaRun, InFullScreenModeEscapeClosesNothing) {
  const std::string click = Point(200, 575, "command 2219");
  ASSERT_FALSE(click.empty());
  const uiprobe_run::Result r =
      Probe("command 2219 click " + click + " richmedia key escape richmedia key escape richmedia");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<Report> reports = Reports(r.out);
  ASSERT_EQ(reports.size(), 3u) << r.out;
  EXPECT_EQ(reports[0].fullscreen, 1);
  EXPECT_EQ(reports[0].players.size(), 1u);
  // The first Escape ends full-screen mode only; the next closes the player.
  EXPECT_EQ(reports[1].fullscreen, 0);
  EXPECT_EQ(reports[1].players.size(), 1u);
  EXPECT_TRUE(reports[2].players.empty());
  EXPECT_EQ(reports[2].folders, 0);
}

TEST_F(RichMediaRun, PageVisibleStartsAndHiddenStops) {
  const uiprobe_run::Result r =
      Probe("richmedia page 3 richmedia page 1 richmedia", "richmedia_pv.pdf");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<Report> reports = Reports(r.out);
  ASSERT_EQ(reports.size(), 3u) << r.out;
  EXPECT_TRUE(reports[0].players.empty());
  ASSERT_EQ(reports[1].players.size(), 1u);
  EXPECT_EQ(reports[1].players[0].nm, "pv");
  EXPECT_EQ(reports[1].folders, 1);
  EXPECT_TRUE(reports[2].players.empty());
  EXPECT_EQ(reports[2].folders, 0);
}

TEST_F(RichMediaRun, SafeReadingAsksAboutTheSite) {
  const std::string site = Point(450, 350);
  ASSERT_FALSE(site.empty());
  // No leaves neither player nor folder; Yes starts it.
  const uiprobe_run::Result r =
      Probe("answer TEXT62011 7 click " + site + " richmedia answer TEXT62011 6 click " + site +
                " richmedia",
            "richmedia_run.pdf", "on.reg");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<Report> reports = Reports(r.out);
  ASSERT_EQ(reports.size(), 2u) << r.out;
  EXPECT_TRUE(reports[0].players.empty());
  EXPECT_EQ(reports[0].folders, 0);
  ASSERT_EQ(reports[1].players.size(), 1u);
  // Unanswered, the question shows the first value of the variables (the
  // run stops there and leaves its folder behind).
  const uiprobe_run::Result asked = Probe("click " + site, "richmedia_run.pdf", "on.reg");
  EXPECT_EQ(asked.code, 6);
  EXPECT_NE(asked.err.find("site:\n\nhttp://example.org/a\n\n"), std::string::npos) << asked.err;
  // Content without variables is not asked about.
  const std::string click = Point(200, 575);
  const uiprobe_run::Result plain =
      Probe("click " + click + " richmedia", "richmedia_run.pdf", "on.reg");
  ASSERT_EQ(plain.code, 0) << plain.err;
  const std::vector<Report> started = Reports(plain.out);
  ASSERT_EQ(started.size(), 1u) << plain.out;
  EXPECT_EQ(started[0].players.size(), 1u);
}

// A replaced page frees its annotation objects without a page event: the
// players go with them, and the next paint reads nothing freed.
TEST_F(RichMediaRun, ReplacingThePageClosesItsPlayers) {
  const std::string click = Point(200, 575);
  ASSERT_FALSE(click.empty());
  fs::copy_file(dir_ / "richmedia_run.pdf", dir_ / "other.pdf");
  std::ofstream(dir_ / "replace.js")
      << "this.replacePages({nPage: 0, cPath: \"" << (dir_ / "other.pdf").string() << "\"});";
  const uiprobe_run::Result r =
      Probe("click " + click + " richmedia jsfile replace.js scroll 0 120 richmedia");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err.find("ERROR"), std::string::npos) << r.err;
  const std::vector<Report> reports = Reports(r.out);
  ASSERT_EQ(reports.size(), 2u) << r.out;
  EXPECT_EQ(reports[0].players.size(), 1u);
  EXPECT_TRUE(reports[1].players.empty());
  EXPECT_EQ(reports[1].folders, 0);
}

TEST_F(RichMediaRun, QuitLeavesNoAssetFolder) {
  const auto [click, windowed] = Points({{200, 575}, {450, 575}});
  ASSERT_FALSE(click.empty());
  const uiprobe_run::Result r = Probe("click " + click + " click " + windowed + " richmedia quit");
  const std::vector<Report> reports = Reports(r.out);
  ASSERT_EQ(reports.size(), 1u) << r.out;
  EXPECT_EQ(reports[0].folders, 2);
  EXPECT_EQ(LeftFolders(), 0);
}

}  // namespace
}  // namespace richmedia_run_test
