// Page input in whole-program runs: a test module's input listener hears a
// press at a page point, the Hand tool drags the view, the Marquee Zoom
// tool zooms to a box and a web address written in page text opens through
// the Hand tool ("TextLink") after the security question.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pdf/document/tests/pdf_test_util.h"
#include "platform/testing/ui_session.h"
#include "platform/testing/uiprobe_run.h"

namespace uiprobe_input_test {
namespace {

namespace fs = std::filesystem;

using uiprobe_run::Result;

// A PDF of pages given by their dictionary entries (without /Type, /Parent
// and /Contents) and content streams; F1 is Helvetica.
std::string Pdf(const std::vector<std::pair<std::string, std::string>>& pages) {
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "",
                                      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
  std::string kids;
  for (const auto& [entries, content] : pages) {
    const int page = static_cast<int>(objects.size()) + 1;
    kids += std::to_string(page) + " 0 R ";
    objects.push_back("<< /Type /Page /Parent 2 0 R " + entries +
                      " /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                      std::to_string(page + 1) + " 0 R >>");
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                      "\nendstream");
  }
  objects[1] =
      "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>";
  return pdf_test::PdfFromObjects(objects);
}

// Three 612 x 792 pages, the second turned by /Rotate 90, each with a 4 x 4
// black square at page point (100, 100) and some drawing to compare shots.
std::string ThreePages() {
  const std::string content =
      "0 g 100 100 4 4 re f 1 0 0 rg 200 300 150 80 re f 0 0 1 rg 300 600 60 120 re f";
  const std::string box = "/MediaBox [0 0 612 792]";
  return Pdf({{box, content}, {box + " /Rotate 90", content}, {box, content}});
}

// A letter page whose text holds a web address at (72, 700) in 14 points.
std::string LinkPage() {
  return Pdf(
      {{"/MediaBox [0 0 612 792]", "BT /F1 14 Tf 72 700 Td (Visit www.example.com today) Tj ET"}});
}

class UiprobeInput : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("uiprobe_input_");
    ASSERT_FALSE(dir_.empty());
    std::ofstream(dir_ / "f.pdf", std::ios::binary) << ThreePages();
    std::ofstream(dir_ / "link.pdf", std::ios::binary) << LinkPage();
  }
  void TearDown() override { fs::remove_all(dir_); }

  Result Probe(const std::string& args) { return uiprobe_run::Run(dir_, args); }

  // "NAME N: a b c d" numbers after the first match of prefix.
  static std::vector<double> Numbers(const std::string& out, const std::string& prefix,
                                     size_t count) {
    std::vector<double> values;
    const size_t at = out.find(prefix);
    if (at == std::string::npos) return values;
    const char* p = out.c_str() + at + prefix.size();
    for (size_t i = 0; i < count; ++i) {
      char* end = nullptr;
      const double v = std::strtod(p, &end);
      if (end == p) break;
      values.push_back(v);
      p = end;
    }
    return values;
  }

  // "X Y": the main-window point printed after prefix, which the input
  // commands take as it stands; empty when it is missing.
  static std::string PrintedPoint(const std::string& out, const std::string& prefix) {
    const std::vector<double> point = Numbers(out, prefix, 2);
    if (point.size() != 2) return {};
    return std::to_string(static_cast<long>(point[0])) + " " +
           std::to_string(static_cast<long>(point[1]));
  }

  fs::path dir_;
};

TEST_F(UiprobeInput, ATestModulesListenerHearsAPressAtAPagePoint) {
  const std::string setup =
      "--test-modules --marker m.txt answer 'Probe Module' 1 open f.pdf page 2";
  Result r = Probe(setup + " pagepoint 2 102 102");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string at = PrintedPoint(r.out, "point 2: ");
  ASSERT_FALSE(at.empty()) << r.out;
  fs::remove(dir_ / "m.txt");
  r = Probe(setup + " click " + at);
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string marker = uiprobe_run::Slurp(dir_ / "m.txt");
  const std::vector<double> press = Numbers(marker, "press page 2 ", 2);
  ASSERT_EQ(press.size(), 2u) << marker;
  // One pixel at 100 % is 0.75 points.
  EXPECT_LE(std::fabs(press[0] - 102), 1.0) << marker;
  EXPECT_LE(std::fabs(press[1] - 102), 1.0) << marker;
}

TEST_F(UiprobeInput, TheHandToolDragsTheViewByTheDrag) {
  // The navigation pane is hidden (command 2368): its thumbnails' box
  // follows the view and would differ between the shots.
  const Result r = Probe(
      "open f.pdf command 2368 zoom 200 tool Hand rect 1 shot a.png drag 600 500 600 400 shot "
      "b.png rect 1");
  ASSERT_EQ(r.code, 0) << r.err;
  const size_t first = r.out.find("rect 1: ");
  ASSERT_NE(first, std::string::npos) << r.out;
  const std::vector<double> before = Numbers(r.out, "rect 1: ", 4);
  const std::vector<double> after = Numbers(r.out.substr(first + 1), "rect 1: ", 4);
  ASSERT_EQ(before.size(), 4u) << r.out;
  ASSERT_EQ(after.size(), 4u) << r.out;
  EXPECT_EQ(after[1], before[1] - 100) << r.out;
  EXPECT_EQ(after[0], before[0]) << r.out;

  plat::Image a, b;
  ASSERT_TRUE(plat::test::UiSession::LoadPng((dir_ / "a.png").string(), &a));
  ASSERT_TRUE(plat::test::UiSession::LoadPng((dir_ / "b.png").string(), &b));
  ASSERT_EQ(a.width, b.width);
  // b is a moved up by 100 pixels where both show the first page (a part
  // well inside the view, clear of its scroll bars).
  const int left = static_cast<int>(before[0]) + 1;
  // The page is wider than the view at this zoom: the area stops short of
  // the vertical scroll bar at the window's right edge, whose thumb moves.
  const int right = std::min({static_cast<int>(before[2]) - 1, left + 900, a.width - 40});
  const int top = std::max(static_cast<int>(before[1]) + 100, 0) + 1;
  const int bottom = std::min(static_cast<int>(before[3]) - 1, top + 600);
  ASSERT_LT(top, bottom);
  ASSERT_LT(bottom, a.height);
  int differing = 0, compared = 0;
  for (int y = top; y < bottom; y += 3) {
    for (int x = left; x < right && x < a.width; x += 3) {
      ++compared;
      if ((a.At(x, y) & 0xFFFFFF) != (b.At(x, y - 100) & 0xFFFFFF)) ++differing;
    }
  }
  ASSERT_GT(compared, 1000);
  EXPECT_EQ(differing, 0);
}

// With the whole page fitted in the window, its top-left quarter is a box of
// half the window's height: zooming to it doubles the zoom.
TEST_F(UiprobeInput, MarqueeZoomToABoxOfHalfTheWindowDoublesTheZoom) {
  Result r = Probe("open f.pdf zoom fitpage state rect 1");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<double> rect = Numbers(r.out, "rect 1: ", 4);
  const std::vector<double> zoom = Numbers(r.out, "zoom: ", 1);
  ASSERT_EQ(rect.size(), 4u) << r.out;
  ASSERT_EQ(zoom.size(), 1u) << r.out;
  auto point = [&](double x, double y) {
    return std::to_string(static_cast<long>(x)) + " " + std::to_string(static_cast<long>(y));
  };
  r = Probe("open f.pdf zoom fitpage tool 'Marquee Zoom' drag " + point(rect[0], rect[1]) + " " +
            point((rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2) + " state");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<double> zoomed = Numbers(r.out, "zoom: ", 1);
  ASSERT_EQ(zoomed.size(), 1u) << r.out;
  // The view keeps a margin around the fitted page.
  EXPECT_NEAR(zoomed[0] / zoom[0], 2.0, 0.1) << r.out;
}

TEST_F(UiprobeInput, AWebAddressInPageTextOpensThroughTheHandAfterTheQuestion) {
  // A point on "www.example.com".
  Result r = Probe("open link.pdf zoom 100 pagepoint 1 140 704");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string at = PrintedPoint(r.out, "point 1: ");
  ASSERT_FALSE(at.empty()) << r.out;
  // Safe reading (on by default) would block every link.
  std::ofstream(dir_ / "unsafe.reg") << "[Software\\Tanvik\\Pagory\\Preferences\\Trust Manager]\n"
                                        "\"bSafeMode\"=sz:\"0\"\n";
  // The question's box is the program's own Yes/No box, which shows the
  // program's name as its caption: it is answered by its text.
  const std::string question =
      "'The document is trying to connect to the site:\n\nhttp://www.example.com\n\n"
      "If you trust the site, click \"Yes\", otherwise click \"No\". \n'";
  struct Case {
    int answer;
    bool opened;
  } cases[] = {{6, true}, {7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    r = Probe("--settings unsafe.reg open link.pdf zoom 100 tool Hand answer " + question + " " +
              std::to_string(c.answer) + " click " + at + " shell");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_EQ(r.out.find("xdg-open http://www.example.com") != std::string::npos, c.opened)
        << r.out;
  }
}

}  // namespace
}  // namespace uiprobe_input_test
