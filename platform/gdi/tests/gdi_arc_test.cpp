// Arcs, pies and chords at the pixel level: outlines on the ideal ellipse and
// inside their sector, complementary pies tiling the ellipse, and the current
// position the arc calls leave.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gdi/tests/gdi_test_util.h"

namespace gdi_arc_test {

namespace {

using gdi_test::Canvas;

constexpr int kSize = 96;

bool Drawn(Canvas& c, int x, int y) { return (c.At(x, y) & 0xFFFFFF) != 0xFFFFFF; }

struct Box {
  int l, t, r, b, xs, ys, xe, ye;
};

const Box kBoxes[] = {
    {10, 10, 80, 60, 90, 10, 10, 90},
    {20, 5, 60, 90, 0, 50, 90, 40},
    {5, 30, 90, 70, 50, 0, 50, 95},
    {15, 15, 75, 75, 75, 45, 45, 15},
};

// Angle of a point seen from the box centre in the ellipse's unit space,
// counter-clockwise on screen (y grows downwards).
double Angle(const Box& k, double x, double y) {
  const double cx = (k.l + k.r) / 2.0, cy = (k.t + k.b) / 2.0;
  const double rx = (k.r - k.l) / 2.0, ry = (k.b - k.t) / 2.0;
  double a = std::atan2(-(y - cy) / ry, (x - cx) / rx);
  return a < 0 ? a + 2 * M_PI : a;
}

// Whether angle a lies on the arc from a0 to a1 (counter-clockwise), with a
// margin in radians.
bool OnArc(double a, double a0, double a1, double margin) {
  auto norm = [](double v) { return std::fmod(std::fmod(v, 2 * M_PI) + 2 * M_PI, 2 * M_PI); };
  const double span = norm(a1 - a0), off = norm(a - a0);
  return off <= span + margin || off >= 2 * M_PI - margin;
}

TEST(Arcs, OutlinesLieOnTheEllipseInsideTheirSectorInBothDirections) {
  for (int dir : {AD_COUNTERCLOCKWISE, AD_CLOCKWISE})
    for (const Box& k : kBoxes) {
      Canvas c(kSize, kSize);
      c.Fill(0x00FFFFFF);
      SetArcDirection(c.dc, dir);
      ASSERT_TRUE(Arc(c.dc, k.l, k.t, k.r, k.b, k.xs, k.ys, k.xe, k.ye));
      double a0 = Angle(k, k.xs, k.ys), a1 = Angle(k, k.xe, k.ye);
      if (dir == AD_CLOCKWISE) std::swap(a0, a1);
      const double cx = (k.l + k.r - 1) / 2.0, cy = (k.t + k.b - 1) / 2.0;
      const double rx = (k.r - k.l - 1) / 2.0, ry = (k.b - k.t - 1) / 2.0;
      int count = 0;
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
          if (!Drawn(c, x, y)) continue;
          ++count;
          // Within about a pixel of the ideal outline ...
          const double e = std::hypot((x - cx) / rx, (y - cy) / ry);
          EXPECT_NEAR(e, 1.0, 1.5 / std::min(rx, ry)) << x << "," << y;
          // ... and inside the sector the arc sweeps.
          EXPECT_TRUE(OnArc(Angle(k, x, y), a0, a1, 2.0 / std::min(rx, ry)))
              << "dir " << dir << " at " << x << "," << y;
        }
      EXPECT_GT(count, 10);
    }
}

TEST(Arcs, ComplementaryPiesTileTheEllipse) {
  for (const Box& k : kBoxes) {
    Canvas whole(kSize, kSize), one(kSize, kSize), other(kSize, kSize);
    for (Canvas* c : {&whole, &one, &other}) {
      c->Fill(0x00FFFFFF);
      SelectObject(c->dc, GetStockObject(BLACK_BRUSH));
      SelectObject(c->dc, GetStockObject(NULL_PEN));
    }
    Ellipse(whole.dc, k.l, k.t, k.r, k.b);
    Pie(one.dc, k.l, k.t, k.r, k.b, k.xs, k.ys, k.xe, k.ye);
    Pie(other.dc, k.l, k.t, k.r, k.b, k.xe, k.ye, k.xs, k.ys);
    int missing = 0, extra = 0, both = 0, area = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const bool w = Drawn(whole, x, y), a = Drawn(one, x, y), b = Drawn(other, x, y);
        area += w;
        missing += w && !a && !b;
        extra += !w && (a || b);
        both += a && b;
      }
    // Only the two radials may go either way: at most their length in pixels.
    const int radials = (k.r - k.l) + (k.b - k.t);
    EXPECT_LE(missing + both, radials) << k.l << "," << k.t;
    EXPECT_LE(extra, radials / 4) << k.l << "," << k.t;
    EXPECT_GT(area, 500);
  }
}

TEST(Arcs, ArcToAndAngleArcMoveTheCurrentPosition) {
  Canvas c(kSize, kSize);
  c.Fill(0x00FFFFFF);
  POINT p{};
  MoveToEx(c.dc, 5, 5, nullptr);
  // Counter-clockwise from the right end to the top end of a circle.
  ASSERT_TRUE(ArcTo(c.dc, 20, 20, 60, 60, 90, 40, 40, 0));
  GetCurrentPositionEx(c.dc, &p);
  EXPECT_NEAR(p.x, 40, 1);
  EXPECT_NEAR(p.y, 20, 1);
  // ArcTo draws the line from the old position to the arc's start.
  EXPECT_TRUE(Drawn(c, 20, 14) || Drawn(c, 20, 15));  // y = 14.5 on (5, 5)-(60, 40)
  EXPECT_TRUE(Drawn(c, 54, 28) || Drawn(c, 54, 29) || Drawn(c, 55, 28));  // on the arc
  MoveToEx(c.dc, 10, 80, nullptr);
  ASSERT_TRUE(AngleArc(c.dc, 50, 70, 20, 0.0f, 90.0f));
  GetCurrentPositionEx(c.dc, &p);
  EXPECT_NEAR(p.x, 50, 1);
  EXPECT_NEAR(p.y, 50, 1);
  EXPECT_TRUE(Drawn(c, 40, 75));   // on the line from (10, 80) to (70, 70)
  EXPECT_FALSE(Drawn(c, 50, 90));  // the lower half is not swept
}

}  // namespace

}  // namespace gdi_arc_test
