// Whole-program runs of links under the Hand tool: the pointing hand over
// a link, a click that goes to the link's destination or runs its action,
// and the release tolerance of the highlight modes.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "media/links/tests/link_test_util.h"
#include "platform/testing/ui_session.h"
#include "platform/testing/uiprobe_run.h"
#include "platform/win/win_paint.h"

namespace links_run_test {
namespace {

namespace fs = std::filesystem;

constexpr char kSafeReadingOff[] =
    "[Software\\Tanvik\\Pagory\\Preferences\\Trust Manager]\n\"bSafeMode\"=sz:\"0\"\n";

// Page 1 holds one link per row; rows are 100 points apart from y 600 down,
// each 200 x 40 points from x 100. Pages are objects 3, 4 and 5.
const std::vector<std::string> kLinks = {
    // row 0: GoTo page 3 FitH, Invert, border 2
    "<< /Type /Annot /Subtype /Link /Rect [100 600 300 640] /H /I /Border [0 0 2] "
    "/A << /S /GoTo /D [5 0 R /FitH 700] >> >>",
    // row 1: a named destination on page 2, mode None
    "<< /Type /Annot /Subtype /Link /Rect [100 500 300 540] /H /N /Dest (second) >>",
    // row 2: an explicit destination array on page 3
    "<< /Type /Annot /Subtype /Link /Rect [100 400 300 440] /Dest [5 0 R /Fit] >>",
    // row 3: "A" (page 2) wins over "Dest" (page 3)
    "<< /Type /Annot /Subtype /Link /Rect [100 300 300 340] /Dest [5 0 R /Fit] "
    "/A << /S /GoTo /D [4 0 R /Fit] >> >>",
    // row 4: a web address
    "<< /Type /Annot /Subtype /Link /Rect [100 200 300 240] "
    "/A << /S /URI /URI (http://www.example.org/linked) >> >>",
};

class LinksRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("links_run_");
    ASSERT_FALSE(dir_.empty());
    ASSERT_TRUE(linktest::WriteFile(
        (dir_ / "links.pdf").string(),
        linktest::MakeLinkPdf(kLinks, 3,
                              "/Names << /Dests << /Names [(second) [4 0 R /XYZ 0 792 0]] >> >>")));
    std::ofstream(dir_ / "off.reg") << kSafeReadingOff;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  uiprobe_run::Result Probe(const std::string& commands) {
    return uiprobe_run::Run(dir_, "--settings off.reg open links.pdf zoom 100 " + commands);
  }
  // The main-window point of a page-1 point, as pagepoint gives it. The
  // points of kPoints come from one run at a case's first question:
  // pagepoint moves nothing, so each is what a run of its own gives.
  std::string Point(double x, double y) {
    const std::pair<double, double> wanted{x, y};
    const bool listed = std::find(kPoints.begin(), kPoints.end(), wanted) != kPoints.end();
    if (listed && !points_.empty()) return points_[wanted];
    const std::vector<std::pair<double, double>> asked =
        listed ? kPoints : std::vector<std::pair<double, double>>{wanted};
    std::string commands;
    for (const auto& [px, py] : asked)
      commands += " pagepoint 1 " + std::to_string(px) + " " + std::to_string(py);
    const uiprobe_run::Result r = Probe(commands);
    size_t at = 0;
    std::map<std::pair<double, double>, std::string> got;
    for (const auto& point : asked) {
      at = r.out.find("point 1: ", at);
      if (at == std::string::npos) break;
      at += 9;
      got[point] = r.out.substr(at, r.out.find('\n', at) - at);
    }
    if (listed) points_ = got;
    return got[wanted];
  }
  std::string PageAfter(const std::string& commands) {
    const uiprobe_run::Result r = Probe(commands + " state");
    const size_t at = r.out.find("\npage: ");
    return at == std::string::npos ? r.err
                                   : r.out.substr(at + 7, r.out.find('\n', at + 1) - at - 7);
  }
  // The point moved by dx pixels.
  static std::string Moved(const std::string& point, int dx) {
    const int x = std::atoi(point.c_str());
    return std::to_string(x + dx) + point.substr(point.find(' '));
  }

  // The page points the cases click and hover.
  static inline const std::vector<std::pair<double, double>> kPoints = {
      {200, 620}, {200, 700}, {200, 520}, {200, 420},
      {200, 320}, {200, 220}, {100, 520}, {100, 620}};

  fs::path dir_;
  std::map<std::pair<double, double>, std::string> points_;
};

TEST_F(LinksRun, PointingHandOverLinksOnly) {
  const std::string on = Point(200, 620);
  const std::string off = Point(200, 700);
  ASSERT_FALSE(on.empty());
  const uiprobe_run::Result r = Probe("hover " + on + " cursor hover " + off + " cursor");
  ASSERT_EQ(r.code, 0) << r.err;
  const size_t first = r.out.find("cursor: ");
  ASSERT_NE(first, std::string::npos) << r.out;
  EXPECT_EQ(r.out.substr(first, 15), "cursor: annot0\n");
  const size_t second = r.out.find("cursor: ", first + 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_NE(r.out.substr(second, 15), "cursor: annot0\n");
}

TEST_F(LinksRun, ClicksGoWhereTheLinkSays) {
  struct Case {
    const char* name;
    double y;
    const char* page;
  };
  const Case cases[] = {{"GoTo FitH", 620, "3"},
                        {"named Dest", 520, "2"},
                        {"Dest array", 420, "3"},
                        {"A before Dest", 320, "2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PageAfter("click " + Point(200, c.y)), c.page);
  }
}

TEST_F(LinksRun, WebAddressLinkLaunches) {
  const uiprobe_run::Result r =
      Probe("answer 'Security Warning' 6 click " + Point(200, 220) + " shell");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("http://www.example.org/linked"), std::string::npos) << r.out;
}

TEST_F(LinksRun, ReleaseToleranceFollowsTheHighlightMode) {
  // Mode None accepts no release outside; Invert with border 2 takes up to
  // 7 pixels.
  const std::string none_left = Point(100, 520);
  const std::string invert_left = Point(100, 620);
  EXPECT_EQ(PageAfter("press " + Moved(none_left, 3) + " release " + Moved(none_left, -3)), "1");
  EXPECT_EQ(PageAfter("press " + Moved(none_left, 3) + " release " + Moved(none_left, 3)), "2");
  EXPECT_EQ(PageAfter("press " + Moved(invert_left, 3) + " release " + Moved(invert_left, -6)),
            "3");
}

// Press feedback on a page of four links without borders: Invert, a
// quadrilateral Invert (a triangle-like shape inside its Rect), Outline and
// Push.
class LinksFeedback : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("links_feedback_");
    ASSERT_FALSE(dir_.empty());
    ASSERT_TRUE(linktest::WriteFile(
        (dir_ / "feedback.pdf").string(),
        linktest::MakeLinkPdf(
            {"<< /Type /Annot /Subtype /Link /Rect [100 600 300 640] /H /I /Border [0 0 0] >>",
             "<< /Type /Annot /Subtype /Link /Rect [100 460 300 560] /H /I /Border [0 0 0] "
             "/QuadPoints [100 460 300 460 300 560 290 560] >>",
             "<< /Type /Annot /Subtype /Link /Rect [100 360 300 400] /H /O /Border [0 0 0] >>",
             "<< /Type /Annot /Subtype /Link /Rect [100 260 300 300] /H /P /Border [0 0 0] >>"},
            1)));
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  // Main-window points of page points, from one run of pagepoint.
  std::string Point(double x, double y) {
    if (points_.empty()) {
      std::string commands = "open feedback.pdf zoom 100";
      for (const auto& [px, py] : kProbes)
        commands += " pagepoint 1 " + std::to_string(px) + " " + std::to_string(py);
      const uiprobe_run::Result r = uiprobe_run::Run(dir_, commands);
      size_t at = 0;
      for (const auto& probe : kProbes) {
        at = r.out.find("point 1: ", at);
        if (at == std::string::npos) break;
        at += 9;
        points_[probe] = r.out.substr(at, r.out.find('\n', at) - at);
      }
    }
    return points_[{x, y}];
  }
  // The picture while the left button is held at the page point.
  plat::Image Pressed(double x, double y) {
    const std::string at = Point(x, y);
    uiprobe_run::Result r = uiprobe_run::Run(
        dir_, "open feedback.pdf zoom 100 press " + at + " shot p.png release " + at);
    plat::Image image;
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(plat::test::UiSession::LoadPng((dir_ / "p.png").string(), &image));
    return image;
  }
  // The colour at a page point as 0xRRGGBB.
  uint32_t At(const plat::Image& image, double x, double y) {
    const std::string point = Point(x, y);
    const int px = std::atoi(point.c_str());
    const int py = std::atoi(point.c_str() + point.find(' '));
    if (px < 0 || py < 0 || px >= image.width || py >= image.height) return 0xDEAD;
    return image.At(px, py) & 0xFFFFFF;
  }

  static inline const std::vector<std::pair<double, double>> kProbes = {
      {200, 620}, {200, 500}, {280, 480}, {120, 540}, {200, 380},
      {200, 400}, {200, 280}, {200, 300}, {100, 280}};
  std::map<std::pair<double, double>, std::string> points_;
  fs::path dir_;
};

TEST_F(LinksFeedback, InvertOutlineAndPush) {
  // White inverted by yellow is blue (0x0000FF in BGRA order as 0xFF).
  const plat::Image invert = Pressed(200, 620);
  ASSERT_GT(invert.width, 0);
  EXPECT_EQ(At(invert, 200, 620), 0x0000FFu);
  EXPECT_EQ(At(invert, 200, 500), 0xFFFFFFu);

  // The quadrilateral is inverted inside its outline only.
  const plat::Image quad = Pressed(280, 480);
  ASSERT_GT(quad.width, 0);
  EXPECT_EQ(At(quad, 280, 480), 0x0000FFu);
  EXPECT_EQ(At(quad, 120, 540), 0xFFFFFFu);

  // The outline is black on the rectangle's edge.
  const plat::Image outline = Pressed(200, 380);
  ASSERT_GT(outline.width, 0);
  EXPECT_EQ(At(outline, 200, 400), 0x000000u);
  EXPECT_EQ(At(outline, 200, 380), 0xFFFFFFu);

  // Push: dark edges at the top and left, light ones at the bottom and
  // right.
  const plat::Image push = Pressed(200, 280);
  ASSERT_GT(push.width, 0);
  EXPECT_EQ(At(push, 200, 300), 0x404040u);
  EXPECT_EQ(At(push, 100, 280), 0x404040u);
}

}  // namespace
}  // namespace links_run_test
