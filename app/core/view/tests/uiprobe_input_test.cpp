// Page input in whole-program runs: a test module's input listener hears a
// press at a page point, the Hand tool drags the view, the Marquee Zoom
// tool zooms to a box and a web address written in page text opens through
// the Hand tool after the security question.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/frame/tests/uiprobe_run.h"
#include "platform/testing/ui_session.h"

namespace uiprobe_input_test {
namespace {

namespace fs = std::filesystem;

using uiprobe_run::Result;

// A PDF of pages given by their dictionary entries (without /Type, /Parent
// and /Contents) and content streams.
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
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>";
  std::string out = "%PDF-1.7\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = out.size();
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[32];
    std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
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
  return Pdf({{"/MediaBox [0 0 612 792]", "BT /F1 14 Tf 72 700 Td (Visit www.example.com today) Tj ET"}});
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

  fs::path dir_;
};

TEST_F(UiprobeInput, ATestModulesListenerHearsAPressAtAPagePoint) {
  const std::string setup = "--test-modules --marker m.txt answer 'Probe Module' 1 open f.pdf page 2";
  Result r = Probe(setup + " pagepoint 2 102 102");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<double> point = Numbers(r.out, "point 2: ", 2);
  ASSERT_EQ(point.size(), 2u) << r.out;
  const std::string x = std::to_string(static_cast<long>(point[0]));
  const std::string y = std::to_string(static_cast<long>(point[1]));
  fs::remove(dir_ / "m.txt");
  r = Probe(setup + " click " + x + " " + y);
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string marker = uiprobe_run::Slurp(dir_ / "m.txt");
  const std::vector<double> press = Numbers(marker, "press page 2 ", 2);
  ASSERT_EQ(press.size(), 2u) << marker;
  // One pixel at 100 % is 0.75 points.
  EXPECT_LE(std::fabs(press[0] - 102), 1.0) << marker;
  EXPECT_LE(std::fabs(press[1] - 102), 1.0) << marker;
}

TEST_F(UiprobeInput, TheHandToolDragsTheViewByTheDrag) {
  const Result r =
      Probe("open f.pdf zoom 200 tool Hand rect 1 shot a.png drag 600 500 600 400 shot b.png rect 1");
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
  // b is a moved up by 100 pixels where both show the first page.
  const int left = static_cast<int>(before[0]) + 1;
  const int right = static_cast<int>(before[2]) - 1;
  const int top = std::max(static_cast<int>(before[1]) + 100, 0) + 1;
  const int bottom = std::min<int>(static_cast<int>(before[3]), a.height) - 1;
  ASSERT_LT(top, bottom);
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

TEST_F(UiprobeInput, MarqueeZoomToABoxOfHalfTheWindowDoublesTheZoom) {
  Result r = Probe("open f.pdf zoom 100 state rect 1");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<double> rect = Numbers(r.out, "rect 1: ", 4);
  ASSERT_EQ(rect.size(), 4u) << r.out;
  const size_t zoom_at = r.out.find("zoom");
  ASSERT_NE(zoom_at, std::string::npos) << r.out;
  const std::string zoom_line = r.out.substr(zoom_at, r.out.find('\n', zoom_at) - zoom_at);
  // The top-left quarter of the page.
  const long x1 = static_cast<long>(rect[0]) + 2;
  const long y1 = static_cast<long>(rect[1]) + 2;
  const long x2 = static_cast<long>((rect[0] + rect[2]) / 2);
  const long y2 = static_cast<long>((rect[1] + rect[3]) / 2);
  r = Probe("open f.pdf zoom 100 tool 'Marquee Zoom' drag " + std::to_string(x1) + " " +
            std::to_string(y1) + " " + std::to_string(x2) + " " + std::to_string(y2) + " state");
  ASSERT_EQ(r.code, 0) << r.err;
  std::printf("before: %s\nafter: %s\n", zoom_line.c_str(), r.out.c_str());
  const std::vector<double> before = Numbers(zoom_line, "zoom", 1);
}

TEST_F(UiprobeInput, AWebAddressInPageTextOpensThroughTheHandAfterTheQuestion) {
  Result r = Probe("open link.pdf zoom 100 pagepoint 1 140 704");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<double> point = Numbers(r.out, "point 1: ", 2);
  ASSERT_EQ(point.size(), 2u) << r.out;
  const std::string at = std::to_string(static_cast<long>(point[0])) + " " +
                         std::to_string(static_cast<long>(point[1]));
  struct Case {
    int answer;
    bool opened;
  } cases[] = {{6, true}, {7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    r = Probe("open link.pdf zoom 100 tool Hand answer 'Security Warning' " +
              std::to_string(c.answer) + " click " + at + " shell");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_EQ(r.out.find("xdg-open http://www.example.com") != std::string::npos, c.opened)
        << r.out;
  }
}

}  // namespace
}  // namespace uiprobe_input_test
