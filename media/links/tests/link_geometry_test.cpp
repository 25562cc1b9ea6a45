#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/objects/tests/pdf_test_util.h"
#include "gtest/gtest.h"
#include "media/links/link_geometry.h"

namespace {

TEST(LinkGeometryTest, GripsInOrderAroundTheRectangle) {
  std::vector<KL_RECT> grips;
  Link_MakeGrips(KL_RECT{10, 20, 31, 41}, grips);
  ASSERT_EQ(grips.size(), 8u);
  const POINT centres[8] = {{10, 20}, {20, 20}, {31, 20}, {31, 30},
                            {31, 41}, {20, 41}, {10, 41}, {10, 30}};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(grips[i].left, centres[i].x - 3);
    EXPECT_EQ(grips[i].top, centres[i].y - 3);
    EXPECT_EQ(grips[i].right, centres[i].x + 3);
    EXPECT_EQ(grips[i].bottom, centres[i].y + 3);
  }
}

TEST(LinkGeometryTest, PointInRectIncludesEdges) {
  const CKL_FloatRect rect(10, 20, 30, 40);
  struct Case {
    CKL_PointF point;
    bool inside;
  };
  const Case cases[] = {{{15, 35}, true},      {{20, 35}, true},     {{10, 30}, true},
                        {{20.01f, 35}, false}, {{15, 29.9f}, false}, {{15, 40}, true}};
  for (const Case& c : cases) EXPECT_EQ(Link_PointInRect(c.point, rect), c.inside);
}

TEST(LinkGeometryTest, PointInPolygonEdgeCases) {
  const std::vector<CKL_PointF> triangle = {{0, 0}, {10, 0}, {5, 10}};
  EXPECT_TRUE(Link_PointInPolygon({5, 5}, triangle));
  // The top vertex: both its edges exclude their upper end.
  EXPECT_FALSE(Link_PointInPolygon({5, 10}, triangle));
  EXPECT_FALSE(Link_PointInPolygon({11, 5}, triangle));
  EXPECT_FALSE(Link_PointInPolygon({5, 5}, {{0, 0}, {10, 0}}));
  // A nearly vertical edge is taken as vertical, never divided by.
  const std::vector<CKL_PointF> sliver = {{0, 0}, {0.00005f, 10}, {-5, 10}, {-5, 0}};
  EXPECT_TRUE(Link_PointInPolygon({-2, 5}, sliver));
  EXPECT_FALSE(Link_PointInPolygon({2, 5}, sliver));
}

TEST(LinkGeometryTest, PixelsToPointsAtScreenResolution) {
  float w = 0, h = 0;
  Link_PixelsToPoints(96, 48, 1.0f / 72.0f, &w, &h);
  EXPECT_FLOAT_EQ(w, 72);
  EXPECT_FLOAT_EQ(h, 36);
}

TEST(LinkGeometryTest, DeflateAndCosine) {
  CKL_FloatRect r = Link_DeflateRect(CKL_FloatRect(0, 10, 0, 10), 6, -2);
  EXPECT_EQ(r.left, 4);
  EXPECT_EQ(r.right, 6);
  EXPECT_EQ(r.bottom, -2);
  EXPECT_EQ(r.top, 12);
  EXPECT_NEAR(static_cast<double>(Link_VectorCosine({1, 0}, {0, 3})), 0.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(Link_VectorCosine({2, 2}, {5, 5})), 1.0, 1e-12);
}

// 2,000 random polygons on an even grid, probed at random points, at their
// vertices and at their edges' midpoints, against the Python oracle.
TEST(LinkGeometryTest, PointInPolygonMatchesAnEvenOddOracle) {
  std::mt19937 random(194);
  std::uniform_int_distribution<int> coord(0, 10);
  std::uniform_int_distribution<int> sides(3, 7);
  std::ostringstream input;
  std::vector<bool> ours;
  for (int n = 0; n < 2000; ++n) {
    std::vector<CKL_PointF> polygon(sides(random));
    for (CKL_PointF& p : polygon) p = {2.0f * coord(random), 2.0f * coord(random)};
    std::vector<CKL_PointF> probes = {
        {static_cast<float>(coord(random) * 2 + 1), static_cast<float>(coord(random) * 2)},
        polygon[n % polygon.size()]};
    const CKL_PointF& a = polygon[0];
    const CKL_PointF& b = polygon[1];
    probes.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
    for (const CKL_PointF& probe : probes) {
      input << probe.x << " " << probe.y;
      for (const CKL_PointF& p : polygon) input << " " << p.x << " " << p.y;
      input << "\n";
      ours.push_back(Link_PointInPolygon(probe, polygon));
    }
  }
  pdftest::TempDir dir;
  const std::string cases = dir.Path("cases.txt");
  {
    FILE* f = fopen(cases.c_str(), "w");
    ASSERT_TRUE(f);
    fputs(input.str().c_str(), f);
    fclose(f);
  }
  int status = 0;
  const std::string oracle = std::string(PAGORY_TEST_DATA) + "/../polygon_oracle.py";
  const std::string out =
      pdftest::Shell("python3 " + pdftest::Quote(oracle) + " < " + pdftest::Quote(cases), &status);
  if (status == 127) GTEST_SKIP() << "python3 missing";
  ASSERT_EQ(status, 0);
  std::istringstream answers(out);
  std::istringstream lines(input.str());
  int mismatches = 0;
  for (size_t i = 0; i < ours.size(); ++i) {
    int expected = -1;
    answers >> expected;
    std::string line;
    std::getline(lines, line);
    if (expected != (ours[i] ? 1 : 0) && ++mismatches <= 5) ADD_FAILURE() << line;
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
