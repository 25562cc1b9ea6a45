// The shape path writers: the exact text of the documented cases, boxes
// that hold every point, arcs that follow the ellipse, clouds read back as
// bumps on their circles, line endings, and hostile numbers that must end.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "markup/drawing/shapes/reader_shapepaths.h"
#include "markup/drawing/tests/shape_test_util.h"

namespace shapepaths_test {
namespace {

using shapetest::Op;
using shapetest::ReadPath;
constexpr double kPi = 3.14159265358979323846;

std::string Text(const CKL_ByteString& path) { return std::string(path, path.GetLength()); }

int CountOps(const std::string& text, char kind) {
  int n = 0;
  for (const Op& op : ReadPath(text)) n += op.kind == kind;
  return n;
}

bool IsZero(const CKL_FloatRect& r) {
  return r.left == 0 && r.right == 0 && r.bottom == 0 && r.top == 0;
}

// Every point written (control points too) within the box, allowing for
// the three decimals of the text.
void ExpectPointsInBox(const std::string& text, const CKL_FloatRect& box) {
  for (const Op& op : ReadPath(text)) {
    for (size_t i = 0; i + 1 < op.v.size(); i += 2) {
      EXPECT_GE(op.v[i], box.left - 1e-3) << text;
      EXPECT_LE(op.v[i], box.right + 1e-3) << text;
      EXPECT_GE(op.v[i + 1], box.bottom - 1e-3) << text;
      EXPECT_LE(op.v[i + 1], box.top + 1e-3) << text;
    }
  }
}

CKL_ArrayTemplate<CKL_PointF> Points(std::initializer_list<CKL_PointF> list) {
  CKL_ArrayTemplate<CKL_PointF> points;
  for (const CKL_PointF& p : list) points.Add(p);
  return points;
}

TEST(ShapePaths, TheDocumentedCasesAsText) {
  CKL_ByteString path;
  const CKL_FloatRect circle(0, 10, 0, 10);
  CKL_FloatRect box = Reader_WriteEllipseArc(path, circle, 0, kPi / 2, 1);
  EXPECT_EQ(Text(path), "10.000 5.000 m\n10.000 7.761 7.761 10.000 5.000 10.000 c\n");
  EXPECT_FLOAT_EQ(box.left, 5);
  EXPECT_FLOAT_EQ(box.top, 10);
  // Without the move-to only curves, the start point still in the box.
  box = Reader_WriteEllipseArc(path, circle, 0, kPi / 2, 0);
  EXPECT_EQ(Text(path), "10.000 7.761 7.761 10.000 5.000 10.000 c\n");
  EXPECT_FLOAT_EQ(box.right, 10);
  EXPECT_FLOAT_EQ(box.bottom, 5);

  Reader_WriteEllipseArc(path, circle, 0, 3 * kPi / 2, 1);
  EXPECT_EQ(CountOps(Text(path), 'c'), 3);
  Reader_WriteEllipseArc(path, circle, kPi / 4, -kPi / 4, 1);
  EXPECT_EQ(CountOps(Text(path), 'c'), 2);
  // A decreasing sweep from a quarter point: its empty first piece is left
  // out.
  Reader_WriteEllipseArc(path, circle, kPi / 2, 0, 1);
  EXPECT_EQ(CountOps(Text(path), 'c'), 1);

  path = "junk";
  EXPECT_TRUE(IsZero(Reader_WriteEllipseArc(path, circle, 1, 1.0001, 1)));
  EXPECT_TRUE(path.IsEmpty());
  EXPECT_TRUE(IsZero(Reader_WriteEllipseArc(path, CKL_FloatRect(5, 5, 0, 10), 0, 1, 1)));
  EXPECT_TRUE(IsZero(Reader_WriteEllipse(path, CKL_FloatRect(0, 10, 10, 10), 0)));
  EXPECT_TRUE(IsZero(Reader_WriteRotatedRect(path, CKL_FloatRect(3, 1, 0, 10), 0)));

  Reader_WriteEllipse(path, circle, 0);
  EXPECT_EQ(Text(path).rfind("0.000 5.000 m\n0.000 7.761 2.239 10.000 5.000 10.000 c\n", 0), 0u);
  EXPECT_EQ(CountOps(Text(path), 'c'), 4);

  Reader_WriteRotatedRect(path, CKL_FloatRect(0, 4, 0, 2), 0);
  EXPECT_EQ(Text(path),
            "0.000 2.000 m\n0.000 0.000 l\n4.000 0.000 l\n4.000 2.000 l\n0.000 2.000 l\n");

  int count = 7;
  Reader_WriteCloudyRect(path, CKL_FloatRect(0, 100, 0, 50), count, 0);
  EXPECT_EQ(count, 6);
  for (int vertices : {0, 1}) {
    CKL_ArrayTemplate<CKL_PointF> points;
    for (int i = 0; i < vertices; ++i) points.Add({1, 2});
    count = 8;
    EXPECT_TRUE(IsZero(Reader_WriteCloudyPolygon(path, points, count)));
    EXPECT_TRUE(path.IsEmpty());
  }
  count = 1;
  EXPECT_TRUE(IsZero(Reader_WriteCloudyPolygon(path, Points({{0, 0}, {10, 0}, {5, 5}}), count)));
}

TEST(ShapePaths, LineEndings) {
  using Writer = CKL_FloatRect (*)(CKL_ByteString&, const CKL_PointF&, const CKL_PointF&, float);
  struct Case {
    const char* name;
    Writer writer;
    const char* kinds;  // the operators in order
  } cases[] = {
      {"Square", Reader_WriteLineEndSquare, "mllll"},
      {"Diamond", Reader_WriteLineEndDiamond, "mllll"},
      {"OpenArrow", Reader_WriteLineEndOpenArrow, "mll"},
      {"ClosedArrow", Reader_WriteLineEndClosedArrow, "mll"},
      {"Butt", Reader_WriteLineEndButt, "ml"},
      {"ROpenArrow", Reader_WriteLineEndROpenArrow, "mll"},
      {"RClosedArrow", Reader_WriteLineEndRClosedArrow, "mll"},
      {"Slash", Reader_WriteLineEndSlash, "ml"},
  };
  const CKL_PointF end{100, 50};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKL_ByteString path, straight;
    CKL_FloatRect box = c.writer(path, end, {3, 4}, 10);
    std::string kinds;
    for (const Op& op : ReadPath(Text(path))) kinds += op.kind;
    EXPECT_EQ(kinds, c.kinds);
    ExpectPointsInBox(Text(path), box);
    // A direction too short to have one points along +x.
    c.writer(path, end, {0, 0}, 10);
    c.writer(straight, end, {1, 0}, 10);
    EXPECT_EQ(Text(path), Text(straight));
    c.writer(path, end, {0.00001f, 0}, 10);
    EXPECT_EQ(Text(path), Text(straight));
  }
  CKL_ByteString open, closed;
  Reader_WriteLineEndOpenArrow(open, end, {1, 1}, 8);
  Reader_WriteLineEndClosedArrow(closed, end, {1, 1}, 8);
  EXPECT_EQ(Text(open), Text(closed));
  Reader_WriteLineEndROpenArrow(open, end, {1, 1}, 8);
  Reader_WriteLineEndRClosedArrow(closed, end, {1, 1}, 8);
  EXPECT_EQ(Text(open), Text(closed));
  // The arrow's wings point back along the line, the reversed ones forward.
  Reader_WriteLineEndOpenArrow(open, end, {1, 0}, 10);
  EXPECT_LT(ReadPath(Text(open))[0].v[0], end.x);
  Reader_WriteLineEndROpenArrow(open, end, {1, 0}, 10);
  EXPECT_GT(ReadPath(Text(open))[0].v[0], end.x);

  CKL_ByteString circle;
  CKL_FloatRect box = Reader_WriteLineEndCircle(circle, end, 3);
  EXPECT_FLOAT_EQ(box.left, 97);
  EXPECT_FLOAT_EQ(box.top, 53);
  EXPECT_EQ(CountOps(Text(circle), 'c'), 4);
}

TEST(ShapePaths, EveryWrittenPointLiesInTheBox) {
  CKL_ByteString path;
  // The writer runs first, then its text is read: the order in which one
  // call's arguments are evaluated is the compiler's choice.
  auto expect_in_box = [&path](const CKL_FloatRect& box) { ExpectPointsInBox(Text(path), box); };
  for (double rotation : {0.0, 0.3, 2.0, -1.1}) {
    SCOPED_TRACE(rotation);
    const CKL_FloatRect rect(10, 70, -5, 25);
    expect_in_box(Reader_WriteEllipse(path, rect, rotation));
    expect_in_box(Reader_WriteRotatedRect(path, rect, rotation));
    expect_in_box(Reader_WriteEllipseArc(path, rect, rotation, rotation + 4, 1));
    int count = 16;
    expect_in_box(Reader_WriteCloudyEllipse(path, rect, count, rotation));
    count = 16;
    expect_in_box(Reader_WriteCloudyRect(path, rect, count, rotation));
  }
  int count = 24;
  expect_in_box(Reader_WriteCloudyPolygon(path, Points({{0, 0}, {60, 10}, {30, 50}}), count));
}

// 16 points of each piece lie within 0.05 % of the radius of the analytic
// ellipse (turned back by the rotation first).
TEST(ShapePaths, ArcsAndEllipsesFollowTheEllipse) {
  struct Case {
    CKL_FloatRect rect;
    double rotation;
  } cases[] = {{{0, 100, 0, 100}, 0},
               {{-20, 180, 10, 60}, 0},
               {{0, 40, 0, 300}, 0.7},
               {{50, 90, 50, 70}, -2.5},
               {{0, 1000, 0, 999}, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    const double cx = (c.rect.left + c.rect.right) / 2.0, cy = (c.rect.bottom + c.rect.top) / 2.0;
    const double rx = (c.rect.right - c.rect.left) / 2.0, ry = (c.rect.top - c.rect.bottom) / 2.0;
    auto check = [&](const std::string& text, double rotation) {
      for (const auto& [x, y] : shapetest::SamplePath(ReadPath(text), 16)) {
        double dx = x - cx, dy = y - cy;
        double ux = dx * std::cos(-rotation) - dy * std::sin(-rotation);
        double uy = dx * std::sin(-rotation) + dy * std::cos(-rotation);
        double r = std::sqrt(ux * ux / (rx * rx) + uy * uy / (ry * ry));
        EXPECT_NEAR(r, 1.0, 0.0005 + 0.001 / std::min(rx, ry)) << x << " " << y;
      }
    };
    CKL_ByteString path;
    Reader_WriteEllipse(path, c.rect, c.rotation);
    check(Text(path), c.rotation);
    for (auto [from, to] : {std::pair{0.1, 2.9}, {-1.0, 5.5}, {3.0, -0.4}}) {
      Reader_WriteEllipseArc(path, c.rect, from, to, 1);
      check(Text(path), 0);
    }
  }
}

// The bump centres, placed independently of the writers.
std::vector<std::pair<double, double>> EllipseCentres(const CKL_FloatRect& r, int n) {
  std::vector<std::pair<double, double>> out;
  for (int i = 0; i < n; ++i) {
    double t = i * 2 * kPi / n;
    out.push_back({(r.left + r.right) / 2.0 + (r.right - r.left) / 2.0 * std::cos(t),
                   (r.bottom + r.top) / 2.0 + (r.top - r.bottom) / 2.0 * std::sin(t)});
  }
  return out;
}

std::vector<std::pair<double, double>> RectCentres(const CKL_FloatRect& r, int n) {
  std::vector<std::pair<double, double>> out;
  double w = r.right - r.left, h = r.top - r.bottom, d = 2 * (w + h) / n;
  for (int j = 0; j < n / 2; ++j) {
    double t = j * d;
    out.push_back(t <= w ? std::pair{r.left + t, double(r.bottom)}
                         : std::pair{double(r.right), r.bottom + t - w});
  }
  for (int j = 0; j < n / 2; ++j) {
    double t = j * d;
    out.push_back(t <= w ? std::pair{r.right - t, double(r.top)}
                         : std::pair{double(r.left), r.top - (t - w)});
  }
  return out;
}

// One open figure whose curve ends all lie on the bump circles, passing
// through an intersection of every two neighbouring circles.
void ExpectCloud(const std::string& text, const std::vector<std::pair<double, double>>& centres) {
  std::vector<Op> ops = ReadPath(text);
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops[0].kind, 'm');
  for (size_t i = 1; i < ops.size(); ++i) EXPECT_EQ(ops[i].kind, 'c') << i;
  const size_t n = centres.size();
  double largest = 0;
  for (size_t k = 0; k < n; ++k) {
    auto [ax, ay] = centres[k];
    auto [bx, by] = centres[(k + 1) % n];
    largest = std::max(largest, std::hypot(bx - ax, by - ay));
  }
  const double radius = 0.625 * largest;
  std::vector<std::pair<double, double>> ends;
  for (const Op& op : ops) ends.push_back({op.v[op.v.size() - 2], op.v[op.v.size() - 1]});
  for (auto [x, y] : ends) {
    double nearest = 1e9;
    for (auto [cx, cy] : centres)
      nearest = std::min(nearest, std::fabs(std::hypot(x - cx, y - cy) - radius));
    EXPECT_LT(nearest, 0.01) << x << " " << y;
  }
  for (size_t k = 0; k < n; ++k) {
    auto [ax, ay] = centres[k];
    auto [bx, by] = centres[(k + 1) % n];
    // The two intersections of the circles of radius R around a and b.
    double d = std::hypot(bx - ax, by - ay), h = std::sqrt(radius * radius - d * d / 4);
    double mx = (ax + bx) / 2, my = (ay + by) / 2, ux = (bx - ax) / d, uy = (by - ay) / d;
    double best = 1e9;
    for (auto [x, y] : ends) {
      best = std::min(best, std::hypot(x - (mx - uy * h), y - (my + ux * h)));
      best = std::min(best, std::hypot(x - (mx + uy * h), y - (my - ux * h)));
    }
    EXPECT_LT(best, 0.01) << "bump " << k;
  }
}

TEST(ShapePaths, CloudsAreBumpsOnTheirCircles) {
  CKL_ByteString path;
  const CKL_FloatRect rect(0, 120, 0, 60);
  int count = 16;
  Reader_WriteCloudyEllipse(path, rect, count, 0);
  EXPECT_EQ(count, 16);
  ExpectCloud(Text(path), EllipseCentres(rect, 16));
  count = 8;
  Reader_WriteCloudyRect(path, rect, count, 0);
  EXPECT_EQ(count, 8);
  ExpectCloud(Text(path), RectCentres(rect, 8));
  // A triangle whose edges each take whole spacings: the centres fall on
  // the edges at multiples of the spacing.
  count = 12;
  Reader_WriteCloudyPolygon(path, Points({{0, 0}, {30, 0}, {0, 40}}), count);
  EXPECT_EQ(count, 12);
  std::vector<std::pair<double, double>> triangle;
  for (int i = 0; i < 3; ++i) triangle.push_back({i * 10.0, 0});
  for (int i = 0; i < 5; ++i) triangle.push_back({30 - i * 6.0, i * 8.0});
  for (int i = 0; i < 4; ++i) triangle.push_back({0, 40 - i * 10.0});
  ExpectCloud(Text(path), triangle);
}

// The cloud of an outline drawn clockwise bulges outwards like that of the
// same outline drawn the other way round from the same first point: both
// write the same path. It bulged inwards.
TEST(ShapePaths, AClockwiseCloudBulgesOutwards) {
  CKL_ByteString anticlockwise, clockwise;
  int count = 12;
  const CKL_FloatRect anticlockwise_box =
      Reader_WriteCloudyPolygon(anticlockwise, Points({{0, 0}, {30, 0}, {0, 40}}), count);
  count = 12;
  const CKL_FloatRect clockwise_box =
      Reader_WriteCloudyPolygon(clockwise, Points({{0, 0}, {0, 40}, {30, 0}}), count);
  EXPECT_EQ(count, 12);
  EXPECT_FALSE(clockwise.IsEmpty());
  EXPECT_EQ(Text(clockwise), Text(anticlockwise));
  EXPECT_EQ(clockwise_box.left, anticlockwise_box.left);
  EXPECT_EQ(clockwise_box.top, anticlockwise_box.top);
}

// Numbers a damaged file can carry: every writer ends with a refusal or a
// finite path of a bounded number of pieces.
TEST(ShapePaths, HostileNumbersEndWithARefusalOrABoundedPath) {
  const float inf = std::numeric_limits<float>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto expect_bounded = [](const CKL_ByteString& path, int bumps) {
    for (const Op& op : ReadPath(Text(path)))
      for (double v : op.v) EXPECT_TRUE(std::isfinite(v));
    // A big arc and a hook per bump, each of at most five pieces.
    EXPECT_LE(CountOps(Text(path), 'c'), 2 * 5 * std::max(bumps, 1));
  };
  CKL_ByteString path;
  int count = 24;
  CKL_FloatRect box = Reader_WriteCloudyPolygon(path, Points({{5, 5}, {5, 5}, {5, 5}}), count);
  EXPECT_TRUE(IsZero(box));
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(path.IsEmpty());

  count = 40;
  Reader_WriteCloudyPolygon(path, Points({{0, 0}, {0, 0}, {50, 0}, {50, 40}, {50, 40}, {0, 40}}),
                            count);
  EXPECT_GT(count, 1);
  expect_bounded(path, count);

  struct Rect {
    CKL_FloatRect rect;
    double rotation;
  } rects[] = {{{0, inf, 0, 10}, 0},
               {{0, 10, -inf, 10}, 0},
               {{0, 10, 0, 10}, nan},
               {{0, static_cast<float>(1e39), 0, 10}, 0},
               {{-3e38f, 3e38f, -3e38f, 3e38f}, 0}};
  for (const Rect& r : rects) {
    count = 16;
    Reader_WriteCloudyEllipse(path, r.rect, count, r.rotation);
    expect_bounded(path, count);
    count = 16;
    Reader_WriteCloudyRect(path, r.rect, count, r.rotation);
    expect_bounded(path, count);
    Reader_WriteEllipse(path, r.rect, r.rotation);
    expect_bounded(path, 1);
    Reader_WriteRotatedRect(path, r.rect, r.rotation);
    expect_bounded(path, 1);
  }
  EXPECT_TRUE(IsZero(Reader_WriteEllipseArc(path, CKL_FloatRect(0, 10, 0, 10), nan, 1, 1)));
  EXPECT_TRUE(IsZero(Reader_WriteEllipseArc(path, CKL_FloatRect(0, 10, 0, 10), 0, inf, 1)));
  Reader_WriteEllipseArc(path, CKL_FloatRect(0, 10, 0, 10), 0, 1e6, 1);
  EXPECT_LE(CountOps(Text(path), 'c'), static_cast<int>(1e6 / (kPi / 2)) + 2);
  EXPECT_TRUE(IsZero(Reader_WriteLineEndSquare(path, {inf, 0}, {1, 0}, 4)));
  EXPECT_TRUE(IsZero(Reader_WriteLineEndOpenArrow(path, {0, 0}, {nanf(""), 0}, 4)));
  EXPECT_TRUE(IsZero(Reader_WriteLineEndCircle(path, {0, 0}, inf)));
  count = 8;
  EXPECT_TRUE(IsZero(Reader_WriteCloudyPolygon(path, Points({{0, 0}, {inf, 3}}), count)));
}

}  // namespace
}  // namespace shapepaths_test
