#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "xfa/foundation/graphics/ckl_graphicspath.h"

namespace {

constexpr double kPi = std::numbers::pi;

struct PathDeleter {
  void operator()(CKL_GraphicsPath* path) const { path->Release(); }
};
using PathPtr = std::unique_ptr<CKL_GraphicsPath, PathDeleter>;

PathPtr NewPath() { return PathPtr(KL_CreateGraphicsPath()); }

std::vector<KL_PATHPOINT> Points(const CKL_GraphicsPath& path) {
  const CKL_PathData* data = path.GetPathData();
  return std::vector<KL_PATHPOINT>(data->GetPoints(), data->GetPoints() + data->GetPointCount());
}

std::vector<KL_INT32> Flags(const CKL_GraphicsPath& path) {
  std::vector<KL_INT32> flags;
  for (const KL_PATHPOINT& p : Points(path)) flags.push_back(p.flag);
  return flags;
}

constexpr KL_INT32 M = KL_PT_MOVETO, L = KL_PT_LINETO, B = KL_PT_BEZIERTO, C = KL_PT_CLOSEFIGURE;

TEST(GraphicsPathTest, ShapesGiveTheirPointKinds) {
  const CKL_PointF three[] = {{0, 0}, {10, 0}, {10, 10}};
  const CKL_PointF seven[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
  struct Case {
    const char* name;
    bool (*add)(CKL_GraphicsPath&, const CKL_PointF*, const CKL_PointF*);
    bool result;
    std::vector<KL_INT32> flags;
  };
  const Case cases[] = {
      {"bezier of 3",
       [](CKL_GraphicsPath& p, const CKL_PointF* t, const CKL_PointF*) {
         return p.AddBezier(t, 3);
       },
       false,
       {}},
      {"bezier of 5",
       [](CKL_GraphicsPath& p, const CKL_PointF*, const CKL_PointF* s) {
         return p.AddBezier(s, 5);
       },
       false,
       {}},
      {"bezier of 4",
       [](CKL_GraphicsPath& p, const CKL_PointF*, const CKL_PointF* s) {
         return p.AddBezier(s, 4);
       },
       true,
       {M, B, B, B}},
      {"beziers of 7",
       [](CKL_GraphicsPath& p, const CKL_PointF*, const CKL_PointF* s) {
         return p.AddBeziers(s, 7);
       },
       true,
       {M, B, B, B, B, B, B}},
      {"beziers of 3",
       [](CKL_GraphicsPath& p, const CKL_PointF* t, const CKL_PointF*) {
         return p.AddBeziers(t, 3);
       },
       false,
       {}},
      {"lines of 1",
       [](CKL_GraphicsPath& p, const CKL_PointF* t, const CKL_PointF*) { return p.AddLines(t, 1); },
       false,
       {}},
      {"lines of 3",
       [](CKL_GraphicsPath& p, const CKL_PointF* t, const CKL_PointF*) { return p.AddLines(t, 3); },
       true,
       {M, L, L}},
      {"open polygon",
       [](CKL_GraphicsPath& p, const CKL_PointF* t, const CKL_PointF*) {
         return p.AddPolygon(t, 3);
       },
       true,
       {M, L, L, L | C}},
      {"polygon ending at its start",
       [](CKL_GraphicsPath& p, const CKL_PointF*, const CKL_PointF*) {
         const CKL_PointF pts[] = {{0, 0}, {5, 0}, {5, 5}, {0.005f, 0}};
         return p.AddPolygon(pts, 4);
       },
       true,
       {M, L, L, L | C}},
      {"rectangle",
       [](CKL_GraphicsPath& p, const CKL_PointF*, const CKL_PointF*) {
         return p.AddRectangle({1, 2, 3, 4});
       },
       true,
       {M, L, L, L | C}},
      {"ellipse",
       [](CKL_GraphicsPath& p, const CKL_PointF*, const CKL_PointF*) {
         return p.AddEllipse({0, 0, 20, 10});
       },
       true,
       {M, B, B, B, B, B, B, B, B, B, B, B, B | C}},
      {"pie, full turn",
       [](CKL_GraphicsPath& p, const CKL_PointF*, const CKL_PointF*) {
         return p.AddPie({0, 0, 20, 10}, 0, static_cast<KL_FLOAT>(2 * kPi));
       },
       true,
       {M, B, B, B, B, B, B, B, B, B, B, B, B}},
      {"pie, quarter",
       [](CKL_GraphicsPath& p, const CKL_PointF*, const CKL_PointF*) {
         return p.AddPie({0, 0, 20, 10}, 0, static_cast<KL_FLOAT>(kPi / 2));
       },
       true,
       {M, B, B, B, L, L}},
      {"chord, three quarters",
       [](CKL_GraphicsPath& p, const CKL_PointF*, const CKL_PointF*) {
         return p.AddChord({0, 0, 20, 10}, 0.3f, static_cast<KL_FLOAT>(1.5 * kPi));
       },
       true,
       {M, B, B, B, B, B, B, B, B, B | C}},
      {"arc beyond a turn",
       [](CKL_GraphicsPath& p, const CKL_PointF*, const CKL_PointF*) {
         return p.AddArc({0, 0, 20, 10}, 0, 9);
       },
       true,
       {M, B, B, B, B, B, B, B, B, B, B, B, B}},
      {"round rectangle",
       [](CKL_GraphicsPath& p, const CKL_PointF*, const CKL_PointF*) {
         return p.AddRoundRectangle({0, 0, 40, 20}, 4, 3);
       },
       true,
       {M, L, B, B, B, L, B, B, B, L, B, B, B, L, B, B, B}},
      {"open curve",
       [](CKL_GraphicsPath& p, const CKL_PointF* t, const CKL_PointF*) {
         return p.AddCurve(t, 3, false, 0.5f);
       },
       true,
       {M, B, B, B, B, B, B}},
      {"closed curve",
       [](CKL_GraphicsPath& p, const CKL_PointF* t, const CKL_PointF*) {
         return p.AddCurve(t, 3, true, 0.5f);
       },
       true,
       {M, B, B, B, B, B, B, B, B, B | C}},
      {"curve of 1",
       [](CKL_GraphicsPath& p, const CKL_PointF* t, const CKL_PointF*) {
         return p.AddCurve(t, 1, false, 0.5f);
       },
       false,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PathPtr path = NewPath();
    EXPECT_EQ(c.add(*path, three, seven), c.result);
    EXPECT_EQ(Flags(*path), c.flags);
  }
}

TEST(GraphicsPathTest, LinesContinueOnlyFromTheLastPoint) {
  PathPtr path = NewPath();
  path->AddLine({0, 0}, {10, 0});
  path->AddLine({10.0005f, 0}, {10, 10});  // within 0.001: same figure
  EXPECT_EQ(Flags(*path), (std::vector<KL_INT32>{M, L, L}));
  path->AddLine({20, 20}, {30, 30});  // elsewhere: a new figure
  EXPECT_EQ(Flags(*path), (std::vector<KL_INT32>{M, L, L, M, L}));
  path->CloseFigure();
  EXPECT_EQ(Points(*path).back().flag, L | C);
}

TEST(GraphicsPathTest, ArcControlPointsMatchTheClosedForm) {
  // On a circle the parameter is the angle, so each piece's control points
  // lie on the tangents at distance k = 4/3 tan(h/2) radii.
  struct Case {
    double start, sweep;
  };
  const Case cases[] = {{0, kPi / 2}, {kPi / 3, kPi / 2}, {0.2, 0.7}, {1, -kPi / 2}, {-2, 0.1}};
  const double r = 50, cx = 60, cy = 70;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    PathPtr path = NewPath();
    ASSERT_TRUE(path->AddArc({10, 20, 100, 100}, static_cast<KL_FLOAT>(c.start),
                             static_cast<KL_FLOAT>(c.sweep)));
    std::vector<KL_PATHPOINT> p = Points(*path);
    ASSERT_EQ(p.size(), 4u);
    const double a = c.start, b = c.start + std::fabs(c.sweep);
    const double k = 4.0 / 3.0 * std::tan((b - a) / 4);
    const double expect[4][2] = {
        {cx + r * std::cos(a), cy + r * std::sin(a)},
        {cx + r * (std::cos(a) - k * std::sin(a)), cy + r * (std::sin(a) + k * std::cos(a))},
        {cx + r * (std::cos(b) + k * std::sin(b)), cy + r * (std::sin(b) - k * std::cos(b))},
        {cx + r * std::cos(b), cy + r * std::sin(b)},
    };
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(p[i].x / r, expect[i][0] / r, 1e-5) << i;
      EXPECT_NEAR(p[i].y / r, expect[i][1] / r, 1e-5) << i;
    }
  }
}

TEST(GraphicsPathTest, NegativeSweepDrawsTheSameArc) {
  PathPtr up = NewPath(), down = NewPath();
  up->AddArc({0, 0, 30, 20}, 0.4f, static_cast<KL_FLOAT>(kPi / 2));
  down->AddArc({0, 0, 30, 20}, 0.4f, static_cast<KL_FLOAT>(-kPi / 2));
  std::vector<KL_PATHPOINT> a = Points(*up), b = Points(*down);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].x, b[i].x);
    EXPECT_EQ(a[i].y, b[i].y);
    EXPECT_EQ(a[i].flag, b[i].flag);
  }
}

TEST(GraphicsPathTest, FlattenedEllipseStaysOnTheEllipse) {
  const double rx = 200, ry = 80, cx = 205, cy = 90;
  PathPtr path = NewPath();
  ASSERT_TRUE(path->AddEllipse({5, 10, 400, 160}));
  std::vector<KL_PATHPOINT> p = Points(*path);
  ASSERT_EQ(p.size(), 13u);
  EXPECT_NEAR(p[0].x, cx + rx, 1e-3);  // starts at angle 0
  EXPECT_NEAR(p[0].y, cy, 1e-3);
  double worst = 0;
  for (size_t piece = 0; piece + 3 < p.size(); piece += 3) {
    for (int step = 0; step <= 64; ++step) {
      double t = step / 64.0, u = 1 - t;
      double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
      double x = w0 * p[piece].x + w1 * p[piece + 1].x + w2 * p[piece + 2].x + w3 * p[piece + 3].x;
      double y = w0 * p[piece].y + w1 * p[piece + 1].y + w2 * p[piece + 2].y + w3 * p[piece + 3].y;
      double radius = std::hypot((x - cx) / rx, (y - cy) / ry);
      worst = std::fmax(worst, std::fabs(radius - 1));
    }
  }
  EXPECT_LT(worst, 0.0003);
}

TEST(GraphicsPathTest, PieLinesReachTheCentreAndTheStartRay) {
  PathPtr path = NewPath();
  ASSERT_TRUE(
      path->AddPie({0, 0, 40, 20}, static_cast<KL_FLOAT>(kPi / 4), static_cast<KL_FLOAT>(kPi / 2)));
  std::vector<KL_PATHPOINT> p = Points(*path);
  ASSERT_EQ(p.size(), 6u);
  EXPECT_FLOAT_EQ(p[4].x, 20);
  EXPECT_FLOAT_EQ(p[4].y, 10);
  // The edge point on the 45° ray: x - cx == y - cy, on the ellipse.
  EXPECT_NEAR(p[5].x - 20, p[5].y - 10, 1e-4);
  EXPECT_NEAR(std::hypot((p[5].x - 20) / 20, (p[5].y - 10) / 10), 1, 1e-5);
  // The arc starts on the same ray.
  EXPECT_NEAR(p[0].x - 20, p[0].y - 10, 1e-4);

  PathPtr flat = NewPath();  // no area: the edge point is the centre, no NaN
  ASSERT_TRUE(flat->AddPie({5, 5, 0, 0}, 1, 1));
  for (const KL_PATHPOINT& q : Points(*flat)) {
    EXPECT_FLOAT_EQ(q.x, 5);
    EXPECT_FLOAT_EQ(q.y, 5);
  }
}

TEST(GraphicsPathTest, CurveTangentsFollowTheTension) {
  const CKL_PointF pts[] = {{0, 0}, {30, 0}, {30, 30}};
  PathPtr path = NewPath();
  ASSERT_TRUE(path->AddCurve(pts, 3, false, 1.5f));
  std::vector<KL_PATHPOINT> p = Points(*path);
  // Tangents: t0 = (30,0)*0.5, t1 = (30,30)*0.5, t2 = (0,30)*0.5.
  const float expect[][2] = {{0, 0}, {15, 0}, {15, -15}, {30, 0}, {45, 15}, {30, 15}, {30, 30}};
  ASSERT_EQ(p.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    EXPECT_FLOAT_EQ(p[i].x, expect[i][0]) << i;
    EXPECT_FLOAT_EQ(p[i].y, expect[i][1]) << i;
  }
}

TEST(GraphicsPathTest, RoundRectangleCorners) {
  PathPtr path = NewPath();
  ASSERT_TRUE(path->AddRoundRectangle({10, 20, 40, 30}, 5, 4));
  std::vector<KL_PATHPOINT> p = Points(*path);
  const float ends[][2] = {{10, 46}, {10, 24}, {15, 20}, {45, 20}, {50, 24},
                           {50, 46}, {45, 50}, {15, 50}, {10, 46}};
  const size_t at[] = {0, 1, 4, 5, 8, 9, 12, 13, 16};
  for (int i = 0; i < 9; ++i) {
    EXPECT_NEAR(p[at[i]].x, ends[i][0], 1e-4) << i;
    EXPECT_NEAR(p[at[i]].y, ends[i][1], 1e-4) << i;
  }
  EXPECT_EQ(p.back().flag & C, 0);
}

TEST(GraphicsPathTest, AddPathAndBoxes) {
  PathPtr a = NewPath(), b = NewPath();
  a->AddLine({0, 0}, {10, 10});
  EXPECT_TRUE(a->AddPath(b.get(), true));  // empty: nothing added
  EXPECT_EQ(Points(*a).size(), 2u);
  b->AddRectangle({20, 30, -10, 5});
  ASSERT_TRUE(a->AddPath(b.get(), true));
  EXPECT_EQ(Flags(*a), (std::vector<KL_INT32>{M, L, L, M, L, L, L | C}));
  EXPECT_FLOAT_EQ(Points(*a)[2].x, 20);
  EXPECT_FALSE(a->AddPath(nullptr, false));

  CKL_RectF box;
  ASSERT_TRUE(b->GetBBox(box));
  EXPECT_FLOAT_EQ(box.left, 10);
  EXPECT_FLOAT_EQ(box.top, 30);
  EXPECT_FLOAT_EQ(box.width, 10);
  EXPECT_FLOAT_EQ(box.height, 5);
  CKL_RectF stroked;
  ASSERT_TRUE(b->GetStrokedBBox(stroked, 2, 10));
  EXPECT_LE(stroked.left, 9);
  EXPECT_GE(stroked.left + stroked.width, 21);
  EXPECT_GE(stroked.width, 12);
}

}  // namespace
