// Paths, colours, patterns and shadings: the figures the path operations
// build, the accuracy of the arcs, and the value objects' rules.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "pdf/graphics/ckl_pathdata.h"
#include "xfa/widgets/graphics/ckl_color.h"
#include "xfa/widgets/graphics/ckl_path.h"
#include "xfa/widgets/graphics/ckl_pathgenerator.h"
#include "xfa/widgets/graphics/ckl_pattern.h"
#include "xfa/widgets/graphics/ckl_shading.h"
#include "xfa/widgets/graphics/kl_graphicstypes.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<KL_PATHPOINT> Points(const CKL_PathData* data) {
  return std::vector<KL_PATHPOINT>(data->GetPoints(), data->GetPoints() + data->GetPointCount());
}

// A path already created.
struct MadePath : CKL_Path {
  MadePath() { Create(); }
};

// The point of a cubic Bezier at t.
void BezierAt(const KL_PATHPOINT& p0, const KL_PATHPOINT* c, double t, double& x, double& y) {
  const double u = 1 - t;
  x = u * u * u * p0.x + 3 * u * u * t * c[0].x + 3 * u * t * t * c[1].x + t * t * t * c[2].x;
  y = u * u * u * p0.y + 3 * u * u * t * c[0].y + 3 * u * t * t * c[1].y + t * t * t * c[2].y;
}

TEST(PathTest, EveryOperationWaitsForCreate) {
  CKL_Path path;
  EXPECT_EQ(path.MoveTo(1, 2), KL_GRAPHICS_WRONG_STATE);
  EXPECT_EQ(path.AddEllipse(0, 0, 4, 4), KL_GRAPHICS_WRONG_STATE);
  EXPECT_EQ(path.CloseFigure(), KL_GRAPHICS_WRONG_STATE);
  EXPECT_EQ(path.IsEmpty(), KL_GRAPHICS_WRONG_STATE);
  EXPECT_EQ(path.GetPathData(), nullptr);
  EXPECT_EQ(path.Create(), KL_GRAPHICS_OK);
  EXPECT_EQ(path.Create(), KL_GRAPHICS_WRONG_STATE);
  EXPECT_EQ(path.IsEmpty(), 1);
  EXPECT_EQ(path.CloseFigure(), KL_GRAPHICS_OK);  // nothing to close
  EXPECT_EQ(path.GetPathData()->GetPointCount(), 0);
}

TEST(PathTest, FiguresHaveTheirPointsAndFlags) {
  struct Case {
    const char* name;
    void (*build)(CKL_Path&);
    std::vector<KL_PATHPOINT> points;
  };
  const Case cases[] = {
      {"rectangle",
       [](CKL_Path& p) { p.AddRectangle(0, 0, 10, 5); },
       {{0, 0, 6}, {0, 5, 2}, {10, 5, 2}, {10, 0, 2}, {0, 0, 3}}},
      {"line", [](CKL_Path& p) { p.AddLine(1, 2, 3, 4); }, {{1, 2, 6}, {3, 4, 2}}},
      {"bezier",
       [](CKL_Path& p) { p.AddBezier(0, 0, 1, 1, 2, 1, 3, 0); },
       {{0, 0, 6}, {1, 1, 4}, {2, 1, 4}, {3, 0, 4}}},
      {"closed line",
       [](CKL_Path& p) {
         p.MoveTo(0, 0);
         p.LineTo(4, 0);
         p.LineTo(4, 4);
         p.CloseFigure();
       },
       {{0, 0, 6}, {4, 0, 2}, {4, 4, 3}}},
      {"pie of sweep 0 is an open radius",
       [](CKL_Path& p) { p.AddPie(0, 0, 20, 10, 0, 0); },
       {{10, 5, 6}, {20, 5, 2}}},
      {"arc of sweep 0 adds nothing", [](CKL_Path& p) { p.AddArc(0, 0, 20, 10, 1, 0); }, {}},
      {"arc of sweep NaN adds nothing",
       [](CKL_Path& p) { p.AddArc(0, 0, 20, 10, 1, std::nanf("")); },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MadePath path;
    c.build(path);
    const std::vector<KL_PATHPOINT> got = Points(path.GetPathData());
    ASSERT_EQ(got.size(), c.points.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_FLOAT_EQ(got[i].x, c.points[i].x) << i;
      EXPECT_FLOAT_EQ(got[i].y, c.points[i].y) << i;
      EXPECT_EQ(got[i].flag, c.points[i].flag) << i;
    }
  }
}

TEST(PathTest, ArcPiecesFollowTheShortPieceRule) {
  struct Case {
    KL_FLOAT start;
    KL_FLOAT sweep;
    int segments;
    double first_angle;
  };
  const Case cases[] = {
      {0, static_cast<KL_FLOAT>(kPi / 2 + 0.005), 1, 0},
      {0, static_cast<KL_FLOAT>(kPi / 2 + 0.02), 2, 0},
      {7.0f, static_cast<KL_FLOAT>(kPi), 2, 7.0 - 2 * kPi},
      {0, 10, 4, 0},  // clamped to a full turn
      {1, -10, 4, 1},
      {-1, static_cast<KL_FLOAT>(kPi), 2, 2 * kPi - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.sweep);
    CKL_PathGenerator generator;
    generator.Create();
    ASSERT_TRUE(generator.AddArc(50, 40, 30, 20, c.start, c.sweep));
    const std::vector<KL_PATHPOINT> got = Points(generator.GetPathData());
    ASSERT_EQ(got.size(), 1u + 3u * c.segments);
    EXPECT_EQ(got[0].flag, KL_PT_MOVETO);
    EXPECT_NEAR(got[0].x, 50 + 30 * std::cos(c.first_angle), 1e-4);
    EXPECT_NEAR(got[0].y, 40 + 20 * std::sin(c.first_angle), 1e-4);
    const double end = c.first_angle + std::max(-2 * kPi, std::min<double>(2 * kPi, c.sweep));
    EXPECT_NEAR(got.back().x, 50 + 30 * std::cos(end), 1e-3);
    EXPECT_NEAR(got.back().y, 40 + 20 * std::sin(end), 1e-3);
  }
}

TEST(PathTest, EllipseIsThirteenPointsFromAngleZeroAndOpen) {
  MadePath path;
  ASSERT_EQ(path.AddEllipse(CKL_RectF{10, 20, 60, 40}), KL_GRAPHICS_OK);
  const std::vector<KL_PATHPOINT> got = Points(path.GetPathData());
  ASSERT_EQ(got.size(), 13u);
  EXPECT_EQ(got[0].flag, KL_PT_MOVETO);
  EXPECT_FLOAT_EQ(got[0].x, 70);
  EXPECT_FLOAT_EQ(got[0].y, 40);
  for (size_t i = 1; i < got.size(); ++i) EXPECT_EQ(got[i].flag, KL_PT_BEZIERTO) << i;
}

TEST(PathTest, PieClosesWithALineToTheCentre) {
  MadePath path;
  path.AddPie(0, 0, 100, 100, 0, static_cast<KL_FLOAT>(kPi / 2));
  const std::vector<KL_PATHPOINT> got = Points(path.GetPathData());
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got.back().flag, KL_PT_LINETO | KL_PT_CLOSEFIGURE);
  EXPECT_FLOAT_EQ(got.back().x, 50);
  EXPECT_FLOAT_EQ(got.back().y, 50);
}

TEST(PathTest, SubpathsAndClearKeepFlags) {
  MadePath a, b;
  b.AddRectangle(0, 0, 1, 1);
  EXPECT_EQ(a.AddSubpath(&b), KL_GRAPHICS_OK);
  EXPECT_EQ(a.AddSubpath(nullptr), KL_GRAPHICS_OK);
  ASSERT_EQ(a.GetPathData()->GetPointCount(), 5);
  EXPECT_EQ(a.GetPathData()->GetFlag(4), KL_PT_LINETO | KL_PT_CLOSEFIGURE);
  EXPECT_EQ(a.Clear(), KL_GRAPHICS_OK);
  EXPECT_EQ(a.IsEmpty(), 1);
}

TEST(PathTest, ArcControlPointsMatchTheClosedForm) {
  std::mt19937 random(172);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int n = 0; n < 100; ++n) {
    const auto cx = static_cast<KL_FLOAT>(unit(random) * 20 - 10);
    const auto cy = static_cast<KL_FLOAT>(unit(random) * 20 - 10);
    const auto rx = static_cast<KL_FLOAT>(1 + unit(random) * 9);
    const auto ry = static_cast<KL_FLOAT>(1 + unit(random) * 9);
    const auto start = static_cast<KL_FLOAT>(unit(random) * 2 * kPi);
    // Sweeps of up to a quarter turn either way, never 0.
    const auto sweep = static_cast<KL_FLOAT>((unit(random) < 0.5 ? -1 : 1) *
                                             (0.01 + unit(random) * (kPi / 2 - 0.01)));
    CKL_PathGenerator generator;
    generator.Create();
    generator.MoveTo(0, 0);
    generator.ArcTo(cx, cy, rx, ry, start, sweep);
    const KL_PATHPOINT* p = generator.GetPathData()->GetPoints() + 1;
    // The classical form: tangents of length 4/3 tan(sweep / 4) at both
    // ends of the arc.
    const double k = 4.0 / 3.0 * std::tan(sweep / 4.0);
    const double a0 = start, a1 = a0 + static_cast<double>(sweep);
    const double want[3][2] = {
        {cx + rx * (std::cos(a0) - k * std::sin(a0)), cy + ry * (std::sin(a0) + k * std::cos(a0))},
        {cx + rx * (std::cos(a1) + k * std::sin(a1)), cy + ry * (std::sin(a1) - k * std::cos(a1))},
        {cx + rx * std::cos(a1), cy + ry * std::sin(a1)},
    };
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(p[i].x, want[i][0], 1e-5) << n << " point " << i;
      EXPECT_NEAR(p[i].y, want[i][1], 1e-5) << n << " point " << i;
    }
  }
}

TEST(PathTest, FlattenedEllipseStaysOnTheTrueEllipse) {
  const double boxes[][4] = {{0, 0, 200, 100}, {-50, 30, 10, 300}, {5, 5, 1000, 1000}};
  for (const auto& box : boxes) {
    MadePath path;
    path.AddEllipse(static_cast<KL_FLOAT>(box[0]), static_cast<KL_FLOAT>(box[1]),
                    static_cast<KL_FLOAT>(box[2]), static_cast<KL_FLOAT>(box[3]));
    const KL_PATHPOINT* p = path.GetPathData()->GetPoints();
    const double cx = box[0] + box[2] / 2, cy = box[1] + box[3] / 2;
    const double rx = box[2] / 2, ry = box[3] / 2;
    double worst = 0;
    for (int segment = 0; segment < 4; ++segment) {
      const KL_PATHPOINT& from = p[segment * 3];
      for (int i = 0; i < 2500; ++i) {
        double x, y;
        BezierAt(from, p + segment * 3 + 1, i / 2499.0, x, y);
        const double u = (x - cx) / rx, v = (y - cy) / ry;
        worst = std::max(worst, std::fabs(std::sqrt(u * u + v * v) - 1));
      }
    }
    EXPECT_LT(worst, 0.0003) << box[2] << "x" << box[3];
  }
}

TEST(ColorTest, TypesFollowWhatWasSet) {
  CKL_Pattern pattern;
  CKL_Shading shading;
  CKL_Color none;
  EXPECT_EQ(none.GetType(), CKL_Color::kNone);
  CKL_Color from_null_pattern(static_cast<CKL_Pattern*>(nullptr), 0xFF000000);
  EXPECT_EQ(from_null_pattern.GetType(), CKL_Color::kNone);
  CKL_Color from_null_shading(static_cast<CKL_Shading*>(nullptr));
  EXPECT_EQ(from_null_shading.GetType(), CKL_Color::kNone);

  CKL_Color colour(0xFF112233);
  EXPECT_EQ(colour.GetType(), CKL_Color::kSolid);
  EXPECT_EQ(colour.SetPattern(nullptr, 1), KL_GRAPHICS_BAD_ARGUMENT);
  EXPECT_EQ(colour.GetType(), CKL_Color::kSolid);
  EXPECT_EQ(colour.SetPattern(&pattern, 0xFF445566), KL_GRAPHICS_OK);
  EXPECT_EQ(colour.GetPattern(), &pattern);
  EXPECT_EQ(colour.GetArgb(), 0xFF445566u);
  EXPECT_EQ(colour.SetShading(nullptr), KL_GRAPHICS_BAD_ARGUMENT);
  EXPECT_EQ(colour.SetShading(&shading), KL_GRAPHICS_OK);
  EXPECT_EQ(colour.GetShading(), &shading);
  EXPECT_EQ(colour.GetPattern(), nullptr);
  colour.SetArgb(0xFF000000);
  EXPECT_EQ(colour.GetType(), CKL_Color::kSolid);
  EXPECT_EQ(colour.GetPattern(), nullptr);
}

TEST(PatternTest, CreatorsCheckStyleArgumentsAndState) {
  const CKL_Matrix shift(1, 0, 0, 1, 5, 6);
  struct Case {
    KL_INT32 style;
    KL_INT32 result;
  };
  for (const Case& c : {Case{53, KL_GRAPHICS_BAD_ARGUMENT}, Case{-1, KL_GRAPHICS_BAD_ARGUMENT},
                        Case{0, KL_GRAPHICS_OK}, Case{52, KL_GRAPHICS_OK}}) {
    CKL_Pattern pattern;
    EXPECT_EQ(pattern.Create(c.style, 1, 2, &shift), c.result) << c.style;
  }
  CKL_Pattern hatch;
  ASSERT_EQ(hatch.Create(7, 0xFF000000, 0xFFFFFFFF, nullptr), KL_GRAPHICS_OK);
  EXPECT_EQ(hatch.GetMatrix().e, 0);
  EXPECT_EQ(hatch.Create(7, 0, 0, nullptr), KL_GRAPHICS_WRONG_STATE);
  EXPECT_EQ(hatch.CreateFromBitmap(nullptr, 1, 1, nullptr), KL_GRAPHICS_BAD_ARGUMENT);
  EXPECT_EQ(hatch.CreateFromRecording(CKL_RectF{}, 1, 1, 0, 0, nullptr, nullptr),
            KL_GRAPHICS_BAD_ARGUMENT);
  CKL_Pattern moved;
  ASSERT_EQ(moved.Create(1, 0, 0, &shift), KL_GRAPHICS_OK);
  EXPECT_EQ(moved.GetMatrix().e, 5);
  EXPECT_EQ(moved.GetMatrix().f, 6);
}

TEST(ShadingTest, TableEntriesAreTruncatedSteps) {
  struct Case {
    KL_UINT32 begin, end;
    int index;
    KL_UINT32 entry;
  };
  const Case cases[] = {
      {0xFF000000, 0xFFFFFFFF, 0, 0xFF000000},   {0xFF000000, 0xFFFFFFFF, 1, 0xFF010101},
      {0xFF000000, 0xFFFFFFFF, 128, 0xFF808080}, {0xFF000000, 0xFFFFFFFF, 255, 0xFFFFFFFF},
      {0xFFFFFFFF, 0xFF000000, 1, 0xFFFEFEFE},   {0xFFFFFFFF, 0xFF000000, 128, 0xFF7F7F7F},
      {0x00FF0000, 0xFF0000FF, 255, 0xFF0000FF},
  };
  for (const Case& c : cases) {
    CKL_Shading axial, radial;
    ASSERT_EQ(axial.CreateAxial({0, 0}, {1, 0}, 0, 0, c.begin, c.end), KL_GRAPHICS_OK);
    ASSERT_EQ(radial.CreateRadial({0, 0}, {0, 0}, 0, 1, 0, 0, c.begin, c.end), KL_GRAPHICS_OK);
    EXPECT_EQ(axial.GetTableEntry(c.index), c.entry) << std::hex << c.begin << " " << c.index;
    EXPECT_EQ(radial.GetTableEntry(c.index), c.entry);
    EXPECT_EQ(axial.CreateAxial({0, 0}, {1, 0}, 0, 0, 0, 0), KL_GRAPHICS_WRONG_STATE);
    EXPECT_EQ(radial.CreateRadial({0, 0}, {0, 0}, 0, 1, 0, 0, 0, 0), KL_GRAPHICS_WRONG_STATE);
  }
}

}  // namespace
