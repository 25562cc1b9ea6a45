// The shape path writers: exact path text of the endings, the ellipse, the
// arc cuts and the cloudy border, their bounds, and refused input.
#include "markup/base/reader_shapepath.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/config/tests/german_numbers.h"

namespace shapepath_test {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::string Text(const CKL_ByteString& s) {
  return std::string(static_cast<const char*>(s), s.GetLength());
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int CountOps(const std::string& text, char op) {
  int n = 0;
  for (const std::string& line : Lines(text))
    if (!line.empty() && line.back() == op) ++n;
  return n;
}

TEST(LineEndingPath, OpenArrowTrailsBackAlongTheLine) {
  CKL_ByteString path;
  CKL_FloatRect box = Reader_GetLineEndingPath({100, 100}, {1, 0}, 4, 1, path);
  EXPECT_EQ(Text(path), "94.804 97.000 m\n100.000 100.000 l\n94.804 103.000 l\n");
  EXPECT_FLOAT_EQ(box.left, 94.80385f);
  EXPECT_FLOAT_EQ(box.right, 100);
  EXPECT_FLOAT_EQ(box.bottom, 97);
  EXPECT_FLOAT_EQ(box.top, 103);
}

TEST(LineEndingPath, ZeroDirectionCountsAsPlusX) {
  for (int code = 1; code <= 9; ++code) {
    CKL_ByteString a, b;
    Reader_GetLineEndingPath({50, 60}, {0, 0}, code, 2, a);
    Reader_GetLineEndingPath({50, 60}, {1, 0}, code, 2, b);
    EXPECT_EQ(Text(a), Text(b)) << code;
    EXPECT_FALSE(a.IsEmpty()) << code;
  }
}

TEST(LineEndingPath, KindsTable) {
  struct Case {
    int code;
    const char* text;
  };
  // Width 1 at (10, 20) along +x: size 6.
  const Case cases[] = {
      {5, "4.804 17.000 m\n10.000 20.000 l\n4.804 23.000 l\n4.804 17.000 l\n"},
      {6, "10.000 23.000 m\n10.000 17.000 l\n"},
      {7, "15.196 23.000 m\n10.000 20.000 l\n15.196 17.000 l\n"},
      {8, "15.196 23.000 m\n10.000 20.000 l\n15.196 17.000 l\n15.196 23.000 l\n"},
      {9, "11.500 22.598 m\n8.500 17.402 l\n"},
      {1, "7.000 23.000 m\n7.000 17.000 l\n13.000 17.000 l\n13.000 23.000 l\n7.000 23.000 l\n"},
  };
  for (const Case& c : cases) {
    CKL_ByteString path;
    Reader_GetLineEndingPath({10, 20}, {3, 0}, c.code, 1, path);
    EXPECT_EQ(Text(path), c.text) << c.code;
  }
}

TEST(LineEndingPath, DirectionTurnsTheEnding) {
  // Pointing down: the open arrow's wings trail upwards.
  CKL_ByteString path;
  Reader_GetLineEndingPath({0, 0}, {0, -5}, 4, 1, path);
  EXPECT_EQ(Text(path), "-3.000 5.196 m\n0.000 0.000 l\n3.000 5.196 l\n");
  // The diamond is the square turned by a further 45 degrees.
  CKL_FloatRect box = Reader_GetLineEndingPath({0, 0}, {1, 0}, 3, 1, path);
  EXPECT_NEAR(box.right, 3 * std::sqrt(2.0), 1e-4);
  EXPECT_NEAR(box.top, 3 * std::sqrt(2.0), 1e-4);
}

TEST(LineEndingPath, CircleRadiusIsThreeWidths) {
  CKL_ByteString path;
  CKL_FloatRect box = Reader_GetLineEndingPath({100, 100}, {1, 1}, 2, 2, path);
  EXPECT_FLOAT_EQ(box.left, 94);
  EXPECT_FLOAT_EQ(box.right, 106);
  EXPECT_FLOAT_EQ(box.bottom, 94);
  EXPECT_FLOAT_EQ(box.top, 106);
  EXPECT_EQ(Lines(Text(path)).front(), "94.000 100.000 m");
  EXPECT_EQ(CountOps(Text(path), 'c'), 4);
}

TEST(LineEndingPath, NoneAndUnknownCodesGiveThePoint) {
  for (int code : {0, 10, -1, 1000}) {
    CKL_ByteString path("x");
    CKL_FloatRect box = Reader_GetLineEndingPath({7, 8}, {1, 0}, code, 1, path);
    EXPECT_TRUE(path.IsEmpty()) << code;
    EXPECT_EQ(box.left, 7);
    EXPECT_EQ(box.right, 7);
    EXPECT_EQ(box.bottom, 8);
    EXPECT_EQ(box.top, 8);
  }
  // A width of 0 makes a square of no size: refused, the point's box.
  CKL_ByteString path;
  CKL_FloatRect box = Reader_GetLineEndingPath({7, 8}, {1, 0}, 1, 0, path);
  EXPECT_TRUE(path.IsEmpty());
  EXPECT_EQ(box.left, 7);
  EXPECT_EQ(box.top, 8);
}

TEST(LineEndingPath, NonFiniteInputWritesNothing) {
  const float nan = std::nanf(""), inf = INFINITY;
  for (int code = 1; code <= 9; ++code) {
    CKL_ByteString path;
    Reader_GetLineEndingPath({nan, 0}, {1, 0}, code, 1, path);
    EXPECT_TRUE(path.IsEmpty());
    Reader_GetLineEndingPath({0, 0}, {inf, 0}, code, 1, path);
    EXPECT_EQ(Text(path).find("nan"), std::string::npos);
    EXPECT_EQ(Text(path).find("inf"), std::string::npos);
  }
}

TEST(EllipsePath, ThirteenPointsWithTheCircleConstant) {
  CKL_ByteString path;
  CKL_FloatRect box = Reader_GetEllipsePath(CKL_FloatRect(0, 100, 0, 50), 0, path);
  EXPECT_EQ(Text(path),
            "0.000 25.000 m\n"
            "0.000 38.807 22.386 50.000 50.000 50.000 c\n"
            "77.614 50.000 100.000 38.807 100.000 25.000 c\n"
            "100.000 11.193 77.614 0.000 50.000 0.000 c\n"
            "22.386 0.000 0.000 11.193 0.000 25.000 c\n");
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 100);
  EXPECT_EQ(box.top, 50);
}

TEST(EllipsePath, TurnedAboutTheCentre) {
  CKL_ByteString path;
  CKL_FloatRect box = Reader_GetEllipsePath(CKL_FloatRect(0, 100, 0, 50), kPi / 2, path);
  EXPECT_EQ(Lines(Text(path)).front(), "50.000 -25.000 m");
  EXPECT_NEAR(box.bottom, -25, 1e-3);
  EXPECT_NEAR(box.top, 75, 1e-3);
}

TEST(ShapePaths, RefuseEmptyAndNonFiniteRectangles) {
  const float nan = std::nanf("");
  const CKL_FloatRect bad[] = {CKL_FloatRect(10, 10, 0, 5), CKL_FloatRect(10, 0, 0, 5),
                               CKL_FloatRect(0, 10, 5, 5), CKL_FloatRect(nan, 10, 0, 5),
                               CKL_FloatRect(-INFINITY, INFINITY, 0, 5)};
  for (const CKL_FloatRect& r : bad) {
    CKL_ByteString path("old");
    CKL_FloatRect box = Reader_GetEllipsePath(r, 0, path);
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    path = "old";
    Reader_GetRotatedRectPath(r, 0, path);
    EXPECT_TRUE(path.IsEmpty());
    path = "old";
    Reader_GetArcPath(r, 0, 1, true, path);
    EXPECT_TRUE(path.IsEmpty());
  }
  CKL_ByteString path;
  Reader_GetEllipsePath(CKL_FloatRect(0, 10, 0, 10), std::nan(""), path);
  EXPECT_TRUE(path.IsEmpty());
}

TEST(RotatedRectPath, CornersFromUpperLeftBackToIt) {
  CKL_ByteString path;
  Reader_GetRotatedRectPath(CKL_FloatRect(0, 20, 0, 10), 0, path);
  EXPECT_EQ(Text(path),
            "0.000 10.000 m\n0.000 0.000 l\n20.000 0.000 l\n20.000 10.000 l\n0.000 10.000 l\n");
  CKL_FloatRect box = Reader_GetRotatedRectPath(CKL_FloatRect(0, 20, 0, 10), kPi / 2, path);
  EXPECT_EQ(Lines(Text(path)).front(), "5.000 -5.000 m");
  EXPECT_NEAR(box.left, 5, 1e-4);
  EXPECT_NEAR(box.right, 15, 1e-4);
  EXPECT_NEAR(box.bottom, -5, 1e-4);
  EXPECT_NEAR(box.top, 15, 1e-4);
}

TEST(ArcPath, CutAtTheQuarterPointsBetween) {
  struct Case {
    double start, end;
    int curves;
  };
  const Case cases[] = {
      {0, kPi, 2},     {kPi / 2, 0, 1},   {0, kPi / 2, 1}, {kPi, 0, 2},
      {0.1, 0.2, 1},   {0.3, 4.0, 3},     {4.0, 0.3, 3},   {-kPi / 2, kPi / 2, 2},
      {0, 2 * kPi, 4}, {1.5707964, 0, 1}, {-0.5, -2.0, 2}, {2 * kPi, 0, 4},
  };
  for (const Case& c : cases) {
    CKL_ByteString path;
    Reader_GetArcPath(CKL_FloatRect(0, 100, 0, 60), c.start, c.end, true, path);
    std::string text = Text(path);
    EXPECT_EQ(CountOps(text, 'c'), c.curves) << c.start << " " << c.end << "\n" << text;
    EXPECT_EQ(CountOps(text, 'm'), 1);
    EXPECT_EQ(text.find("nan"), std::string::npos) << text;
  }
}

TEST(ArcPath, QuarterOfACircleUsesTheCircleConstant) {
  CKL_ByteString path;
  CKL_FloatRect box = Reader_GetArcPath(CKL_FloatRect(0, 2, 0, 2), 0, kPi / 2, true, path);
  EXPECT_EQ(Text(path), "2.000 1.000 m\n2.000 1.552 1.552 2.000 1.000 2.000 c\n");
  EXPECT_FLOAT_EQ(box.left, 1);
  EXPECT_FLOAT_EQ(box.right, 2);
  EXPECT_FLOAT_EQ(box.bottom, 1);
  EXPECT_FLOAT_EQ(box.top, 2);
  // Without the move the start point still counts for the bounds.
  box = Reader_GetArcPath(CKL_FloatRect(0, 2, 0, 2), kPi / 2, 0, false, path);
  EXPECT_EQ(Text(path), "1.552 2.000 2.000 1.552 2.000 1.000 c\n");
  EXPECT_FLOAT_EQ(box.left, 1);
}

TEST(ArcPath, RefusesTinyAndEndlessSweeps) {
  CKL_ByteString path;
  Reader_GetArcPath(CKL_FloatRect(0, 2, 0, 2), 1, 1.00005, true, path);
  EXPECT_TRUE(path.IsEmpty());
  Reader_GetArcPath(CKL_FloatRect(0, 2, 0, 2), 0, 1e30, true, path);
  EXPECT_TRUE(path.IsEmpty());
  Reader_GetArcPath(CKL_FloatRect(0, 2, 0, 2), 0, INFINITY, true, path);
  EXPECT_TRUE(path.IsEmpty());
}

TEST(CloudRectPath, PointsAlongTheSidesFromBothCorners) {
  CKL_ArrayTemplate<CKL_PointF> points;
  Reader_GetCloudRectPoints(CKL_FloatRect(0, 100, 0, 50), 25, 0, points);
  ASSERT_EQ(points.GetSize(), 24);
  // Step 12: 0..96 along the bottom, then the right side from 108 - 100.
  EXPECT_FLOAT_EQ(points[1].x, 12);
  EXPECT_FLOAT_EQ(points[8].x, 96);
  EXPECT_FLOAT_EQ(points[9].x, 100);
  EXPECT_FLOAT_EQ(points[9].y, 8);
  EXPECT_FLOAT_EQ(points[12].x, 100);
  EXPECT_FLOAT_EQ(points[12].y, 50);
  EXPECT_FLOAT_EQ(points[21].x, 0);
  EXPECT_FLOAT_EQ(points[21].y, 42);
}

TEST(CloudRectPath, OneMoveAndArcsAroundEveryPoint) {
  for (double angle : {0.0, kPi / 6}) {
    CKL_ByteString path;
    CKL_FloatRect rect(0, 100, 0, 50);
    CKL_FloatRect box = Reader_GetCloudRectPath(rect, 25, angle, path);
    std::string text = Text(path);
    EXPECT_EQ(CountOps(text, 'm'), 1);
    EXPECT_GE(CountOps(text, 'c'), 48);
    EXPECT_EQ(text.find("nan"), std::string::npos);
    // The bumps stand out of the rectangle by at most their radius, 0.625
    // of the step of 12.
    if (angle == 0) {
      EXPECT_LE(box.left, 0);
      EXPECT_GE(box.left, -7.5 - 4);
      EXPECT_GE(box.top, 50);
      EXPECT_LE(box.top, 57.5 + 4);
    }
  }
}

TEST(CloudRectPath, RefusedInputGivesTheRectangle) {
  const CKL_FloatRect r(0, 100, 0, 50);
  for (int n : {1, 0, -5, kReaderMaxCloudBumps + 1}) {
    CKL_ByteString path("old");
    CKL_FloatRect box = Reader_GetCloudRectPath(r, n, 0, path);
    EXPECT_TRUE(path.IsEmpty()) << n;
    EXPECT_EQ(box.right, 100);
    EXPECT_EQ(box.top, 50);
  }
  CKL_ByteString path;
  CKL_FloatRect box = Reader_GetCloudRectPath(r, 20, std::nan(""), path);
  EXPECT_TRUE(path.IsEmpty());
  EXPECT_EQ(box.right, 100);
  box = Reader_GetCloudRectPath(CKL_FloatRect(5, 5, 0, 10), 20, 0, path);
  EXPECT_TRUE(path.IsEmpty());
  EXPECT_EQ(box.left, 5);
  // The largest count allowed still writes.
  Reader_GetCloudRectPath(r, kReaderMaxCloudBumps, 0, path);
  EXPECT_FALSE(path.IsEmpty());
}

// The German locale is made for the test (localedef comes with the build's
// packages), so a machine without one still runs the check.
TEST(ShapePaths, NumbersIgnoreTheLocale) {
  CKL_ByteString path;
  {
    config_test::GermanNumbers german;
    ASSERT_TRUE(german.IsActive()) << "no decimal-comma locale could be made";
    Reader_GetEllipsePath(CKL_FloatRect(0, 1.5f, 0, 1), 0, path);
  }
  EXPECT_EQ(Lines(Text(path)).front(), "0.000 0.500 m");
}

}  // namespace
}  // namespace shapepath_test
