// Boxes of random polylines compared with what Ghostscript measures: the
// plain box with pathbbox, the stroked box with the bbox device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/tests/graphics_test_util.h"

namespace {

using graphics_test::HaveTool;
using graphics_test::RunCommand;
using graphics_test::TempDir;
using graphics_test::WriteFile;

constexpr int kPaths = 200;
constexpr double kPi = 3.14159265358979323846;

// A polyline of 2 to 7 points inside the page, whose direction turns by 20
// to 180 degrees at every bend (gentler bends count as parallel segments,
// whose box can be smaller than the ink).
std::vector<std::pair<float, float>> RandomPolyline(std::mt19937& random) {
  std::uniform_real_distribution<double> coord(200, 400), length(5, 60), turn(20, 179),
      angle(0, 2 * kPi);
  std::bernoulli_distribution left(0.5);
  const int count = 2 + static_cast<int>(random() % 6);
  std::vector<std::pair<float, float>> points;
  double x = coord(random), y = coord(random), direction = angle(random);
  points.emplace_back(static_cast<float>(x), static_cast<float>(y));
  for (int i = 1; i < count; ++i) {
    if (i > 1) direction += (left(random) ? 1 : -1) * turn(random) * kPi / 180;
    const double step = length(random);
    x += step * std::cos(direction);
    y += step * std::sin(direction);
    points.emplace_back(static_cast<float>(x), static_cast<float>(y));
  }
  return points;
}

CKL_PathData ToPath(const std::vector<std::pair<float, float>>& points) {
  CKL_PathData path;
  EXPECT_TRUE(path.SetPointCount(static_cast<KL_INT32>(points.size())));
  for (size_t i = 0; i < points.size(); ++i)
    path.SetPoint(static_cast<KL_INT32>(i), points[i].first, points[i].second,
                  i ? KL_PT_LINETO : KL_PT_MOVETO);
  return path;
}

std::string PostScriptPath(const std::vector<std::pair<float, float>>& points) {
  std::ostringstream out;
  out.precision(9);
  out << "newpath";
  for (size_t i = 0; i < points.size(); ++i)
    out << ' ' << points[i].first << ' ' << points[i].second << (i ? " lineto" : " moveto");
  return out.str();
}

class PathGhostscriptTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTool("gs")) GTEST_SKIP() << "Ghostscript not installed";
    std::mt19937 random(102);
    for (int i = 0; i < kPaths; ++i) polylines_.push_back(RandomPolyline(random));
  }

  std::vector<std::vector<std::pair<float, float>>> polylines_;
  TempDir dir_{"pathbbox"};
};

TEST_F(PathGhostscriptTest, BoundingBoxMatchesPathbbox) {
  // Ghostscript keeps paths in fixed-point device units: a fine resolution
  // makes them precise to 1e-4.
  std::ostringstream program;
  for (const auto& points : polylines_)
    program << PostScriptPath(points) << " pathbbox 4 -1 roll == 3 -1 roll == exch == ==\n";
  const std::string ps = dir_.File("bbox.ps"), out = dir_.File("bbox.txt");
  WriteFile(ps, program.str());
  ASSERT_TRUE(
      RunCommand("gs -q -dNODISPLAY -r7200 -dBATCH -dNOPAUSE " + ps + " > " + out + " 2>&1"));
  std::ifstream in(out);
  for (const auto& points : polylines_) {
    double llx, lly, urx, ury;
    ASSERT_TRUE(in >> llx >> lly >> urx >> ury);
    const CKL_FloatRect box = ToPath(points).GetBoundingBox();
    EXPECT_NEAR(box.left, llx, 1e-3);
    EXPECT_NEAR(box.bottom, lly, 1e-3);
    EXPECT_NEAR(box.right, urx, 1e-3);
    EXPECT_NEAR(box.top, ury, 1e-3);
  }
}

TEST_F(PathGhostscriptTest, StrokedBoxHoldsTheInk) {
  // One page per path, cap and join; the bbox device reports each page.
  struct Stroke {
    int path, cap, join;
    float width;
  };
  std::vector<Stroke> strokes;
  std::mt19937 random(7);
  std::uniform_real_distribution<float> width(0.5f, 12);
  std::ostringstream program;
  for (int i = 0; i < kPaths; ++i) {
    for (int cap = 0; cap < 3; ++cap) {
      for (int join = 0; join < 3; ++join) {
        const Stroke s{i, cap, join, width(random)};
        strokes.push_back(s);
        program << PostScriptPath(polylines_[i]) << ' ' << s.width << " setlinewidth " << cap
                << " setlinecap " << join << " setlinejoin 10 setmiterlimit stroke showpage\n";
      }
    }
  }
  const std::string ps = dir_.File("stroke.ps"), out = dir_.File("stroke.txt");
  WriteFile(ps, program.str());
  ASSERT_TRUE(RunCommand("gs -q -dBATCH -dNOPAUSE -sDEVICE=bbox " + ps + " > " + out + " 2>&1"));
  std::ifstream in(out);
  std::string line;
  size_t index = 0;
  int checked = 0;
  while (std::getline(in, line)) {
    double llx, lly, urx, ury;
    if (std::sscanf(line.c_str(), "%%%%HiResBoundingBox: %lf %lf %lf %lf", &llx, &lly, &urx,
                    &ury) != 4) {
      continue;
    }
    ASSERT_LT(index, strokes.size());
    const Stroke& s = strokes[index++];
    const CKL_FloatRect box = ToPath(polylines_[s.path]).GetBoundingBoxStroked(s.width, 10);
    const std::string what = "path " + std::to_string(s.path) + " cap " + std::to_string(s.cap) +
                             " join " + std::to_string(s.join);
    EXPECT_LE(box.left, llx + 0.05) << what;
    EXPECT_LE(box.bottom, lly + 0.05) << what;
    EXPECT_GE(box.right, urx - 0.05) << what;
    EXPECT_GE(box.top, ury - 0.05) << what;
    ++checked;
  }
  EXPECT_EQ(checked, static_cast<int>(strokes.size()));
}

}  // namespace
