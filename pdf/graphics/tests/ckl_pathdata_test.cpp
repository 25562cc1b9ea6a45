#include "pdf/graphics/ckl_pathdata.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_graphstatedata.h"

namespace {

struct Pt {
  KL_FLOAT x, y;
  KL_INT32 flag;
};

CKL_PathData MakePath(std::initializer_list<Pt> points) {
  CKL_PathData path;
  EXPECT_TRUE(path.SetPointCount(static_cast<KL_INT32>(points.size())));
  KL_INT32 i = 0;
  for (const Pt& p : points) path.SetPoint(i++, p.x, p.y, p.flag);
  return path;
}

std::vector<KL_FLOAT> Box(const CKL_FloatRect& r) { return {r.left, r.right, r.bottom, r.top}; }

TEST(PathDataTest, PointStorageGrowsOnRequest) {
  CKL_PathData path;
  EXPECT_EQ(path.GetPointCount(), 0);
  EXPECT_EQ(path.GetPoints(), nullptr);
  ASSERT_TRUE(path.AddPointCount(2));
  path.SetPoint(0, 1, 2, KL_PT_MOVETO);
  path.SetPoint(1, 3, 4, KL_PT_LINETO);
  ASSERT_TRUE(path.AllocPointCount(10));
  EXPECT_EQ(path.GetPointCount(), 2);
  EXPECT_EQ(path.GetPointX(1), 3);  // kept
  KL_PATHPOINT* storage = path.GetPoints();
  ASSERT_TRUE(path.AddPointCount(8));  // fits: no new array
  EXPECT_EQ(path.GetPoints(), storage);
  path.TrimPoints(1);
  EXPECT_EQ(path.GetPointCount(), 1);
  path.TrimPoints(5);
  EXPECT_EQ(path.GetPointCount(), 1);

  CKL_PathData copy(path);
  EXPECT_EQ(copy.GetPointCount(), 1);
  EXPECT_EQ(copy.GetPointY(0), 2);
  EXPECT_NE(copy.GetPoints(), path.GetPoints());
}

TEST(PathDataTest, SetPointOutsideThePointsDoesNothing) {
  CKL_PathData empty;
  empty.SetPoint(0, 1, 2, KL_PT_MOVETO);  // wrote through a null array before
  empty.SetPoint(-1, 1, 2, KL_PT_MOVETO);
  EXPECT_EQ(empty.GetPointCount(), 0);
  CKL_PathData path;
  ASSERT_TRUE(path.AddPointCount(1));
  ASSERT_TRUE(path.AllocPointCount(4));
  path.SetPoint(0, 5, 6, KL_PT_MOVETO);
  path.SetPoint(1, 7, 8, KL_PT_LINETO);  // allocated but not counted
  EXPECT_EQ(path.GetPointCount(), 1);
  EXPECT_EQ(path.GetPointX(0), 5);
}

TEST(PathDataTest, AppendAndTransform) {
  CKL_PathData a = MakePath({{0, 0, KL_PT_MOVETO}, {1, 1, KL_PT_LINETO}});
  CKL_Matrix scale(2, 0, 0, 3, 10, 20);
  CKL_PathData b;
  ASSERT_TRUE(b.Append(&a, nullptr));
  ASSERT_TRUE(b.Append(&a, &scale));
  ASSERT_EQ(b.GetPointCount(), 4);
  EXPECT_EQ(b.GetPointX(3), 12);
  EXPECT_EQ(b.GetPointY(3), 23);
  EXPECT_EQ(b.GetFlag(2), KL_PT_MOVETO);
  ASSERT_TRUE(b.Append(&b, nullptr));  // a path appended to itself
  EXPECT_EQ(b.GetPointCount(), 8);
  EXPECT_EQ(b.GetPointX(7), 12);
  b.Transform(nullptr);
  b.Transform(&scale);
  EXPECT_EQ(b.GetPointX(1), 12);
}

TEST(PathDataTest, AppendRectIsARectangle) {
  CKL_PathData path;
  ASSERT_TRUE(path.AppendRect(0, 0, 10, 20));
  ASSERT_EQ(path.GetPointCount(), 5);
  EXPECT_EQ(path.GetFlag(4), KL_PT_LINETO | KL_PT_CLOSEFIGURE);
  EXPECT_TRUE(path.IsRect());
  CKL_FloatRect rect;
  EXPECT_TRUE(path.IsRect(nullptr, &rect));
  EXPECT_EQ(Box(rect), (std::vector<KL_FLOAT>{0, 10, 0, 20}));
  path.SetPoint(4, 1, 0, KL_PT_LINETO);
  EXPECT_FALSE(path.IsRect());
}

TEST(PathDataTest, IsRectCases) {
  struct Case {
    const char* name;
    CKL_PathData path;
    bool plain, with_matrix;
  };
  Case cases[] = {
      {"four points closed",
       MakePath({{0, 0, KL_PT_MOVETO},
                 {0, 5, KL_PT_LINETO},
                 {5, 5, KL_PT_LINETO},
                 {5, 0, KL_PT_LINETO | KL_PT_CLOSEFIGURE}}),
       true, true},
      {"four points open",
       MakePath({{0, 0, KL_PT_MOVETO},
                 {0, 5, KL_PT_LINETO},
                 {5, 5, KL_PT_LINETO},
                 {5, 0, KL_PT_LINETO}}),
       false, true},
      {"diagonal edge",
       MakePath({{0, 0, KL_PT_MOVETO},
                 {1, 5, KL_PT_LINETO},
                 {5, 5, KL_PT_LINETO},
                 {5, 0, KL_PT_LINETO | KL_PT_CLOSEFIGURE}}),
       false, false},
      {"a Bezier point",
       MakePath({{0, 0, KL_PT_MOVETO},
                 {0, 5, KL_PT_BEZIERTO},
                 {5, 5, KL_PT_LINETO},
                 {5, 0, KL_PT_LINETO | KL_PT_CLOSEFIGURE}}),
       false, false},
      {"point 0 of any kind",
       MakePath({{0, 0, KL_PT_LINETO},
                 {0, 5, KL_PT_LINETO},
                 {5, 5, KL_PT_LINETO},
                 {5, 0, KL_PT_LINETO | KL_PT_CLOSEFIGURE}}),
       true, true},
      {"three points", MakePath({{0, 0, 6}, {0, 5, 2}, {5, 5, 3}}), false, false},
  };
  CKL_Matrix identity(1, 0, 0, 1, 0, 0);
  for (Case& c : cases) {
    EXPECT_EQ(c.path.IsRect(), c.plain) << c.name;
    EXPECT_EQ(c.path.IsRect(&identity, nullptr), c.with_matrix) << c.name;
  }
  // A rotation by 90 degrees keeps an axis-aligned rectangle.
  CKL_PathData path;
  ASSERT_TRUE(path.AppendRect(0, 0, 10, 20));
  CKL_Matrix rotate(0, 1, -1, 0, 0, 0);
  CKL_FloatRect rect;
  EXPECT_TRUE(path.IsRect(&rotate, &rect));
  EXPECT_EQ(Box(rect), (std::vector<KL_FLOAT>{-20, 0, 0, 10}));
  CKL_Matrix skew(1, 0, 0.5f, 1, 0, 0);
  EXPECT_FALSE(path.IsRect(&skew, &rect));
}

TEST(PathDataTest, BoundingBoxes) {
  EXPECT_EQ(Box(CKL_PathData().GetBoundingBox()), (std::vector<KL_FLOAT>{0, 0, 0, 0}));
  CKL_PathData curve = MakePath({{0, 0, KL_PT_MOVETO},
                                 {-5, 10, KL_PT_BEZIERTO},
                                 {15, 10, KL_PT_BEZIERTO},
                                 {10, 0, KL_PT_BEZIERTO}});
  EXPECT_EQ(Box(curve.GetBoundingBox()), (std::vector<KL_FLOAT>{-5, 15, 0, 10}));

  struct Case {
    const char* name;
    CKL_PathData path;
    KL_FLOAT width;
    std::vector<KL_FLOAT> box;
  };
  Case cases[] = {
      {"horizontal segment",
       MakePath({{0, 0, KL_PT_MOVETO}, {10, 0, KL_PT_LINETO}}),
       1,
       {-1, 11, -1, 1}},
      {"vertical segment",
       MakePath({{0, 0, KL_PT_MOVETO}, {0, 10, KL_PT_LINETO}}),
       2,
       {-2, 2, -2, 12}},
      {"lone move-to", MakePath({{3, 4, KL_PT_MOVETO}}), 1, {2, 4, 3, 5}},
      {"right angle",
       MakePath({{0, 0, KL_PT_MOVETO}, {10, 0, KL_PT_LINETO}, {10, 10, KL_PT_LINETO}}),
       1,
       {-1, 11, -1, 11}},
      {"two figures",
       MakePath({{0, 0, KL_PT_MOVETO},
                 {10, 0, KL_PT_LINETO},
                 {20, 20, KL_PT_MOVETO},
                 {20, 30, KL_PT_LINETO}}),
       1,
       {-1, 21, -1, 31}},
      {"Bezier controls count",
       MakePath({{0, 0, KL_PT_MOVETO},
                 {0, 10, KL_PT_BEZIERTO},
                 {10, 10, KL_PT_BEZIERTO},
                 {10, 0, KL_PT_BEZIERTO}}),
       1,
       {-1, 11, -1, 10}},
      // Cut short by the end of the path: never read past the last point.
      {"short Bezier run",
       MakePath({{0, 0, KL_PT_MOVETO}, {0, 10, KL_PT_BEZIERTO}}),
       1,
       {-1, 1, -1, 10}},
  };
  for (Case& c : cases) EXPECT_EQ(Box(c.path.GetBoundingBoxStroked(c.width, 10)), c.box) << c.name;
}

TEST(PathDataTest, ZeroAreaPaths) {
  struct Case {
    const char* name;
    CKL_PathData path;
    bool result, thin;
    std::vector<KL_FLOAT> segments;  // x0 y0 x1 y1 per segment
  };
  Case cases[] = {
      {"diagonal there and back",
       MakePath({{0, 0, KL_PT_MOVETO}, {5, 5, KL_PT_LINETO}, {0, 0, KL_PT_LINETO}}),
       true,
       true,
       {0, 0, 5, 5}},
      {"horizontal there and back",
       MakePath({{0, 0, KL_PT_MOVETO}, {5, 0, KL_PT_LINETO}, {0, 0, KL_PT_LINETO}}),
       true,
       false,
       {0, 0, 5, 0}},
      {"two points", MakePath({{0, 0, KL_PT_MOVETO}, {5, 0, KL_PT_LINETO}}), false, false, {}},
      {"retraced polyline",
       MakePath({{0, 0, KL_PT_MOVETO},
                 {1, 1, KL_PT_LINETO},
                 {2, 0, KL_PT_LINETO},
                 {1, 1, KL_PT_LINETO},
                 {0, 0, KL_PT_LINETO}}),
       true,
       true,
       {2, 0, 1, 1, 1, 1, 0, 0}},
      {"vertical spike",
       MakePath({{0, 0, KL_PT_MOVETO},
                 {0, 10, KL_PT_LINETO},
                 {0, 4, KL_PT_LINETO},
                 {3, 4, KL_PT_LINETO}}),
       true,
       true,
       {0, 10, 0, 4}},
      {"a real area",
       MakePath({{0, 0, KL_PT_MOVETO},
                 {0, 10, KL_PT_LINETO},
                 {10, 10, KL_PT_LINETO},
                 {10, 0, KL_PT_LINETO | KL_PT_CLOSEFIGURE}}),
       false,
       false,
       {}},
  };
  for (Case& c : cases) {
    CKL_PathData out;
    bool thin = false;
    CKL_Matrix any(3, 0, 0, 3, 1, 1);
    EXPECT_EQ(c.path.GetZeroAreaPath(out, &any, thin), c.result) << c.name;
    EXPECT_EQ(thin, c.thin) << c.name;
    std::vector<KL_FLOAT> got;
    for (KL_INT32 i = 0; i < out.GetPointCount(); ++i) {
      EXPECT_EQ(out.GetFlag(i), i % 2 ? KL_PT_LINETO : KL_PT_MOVETO) << c.name;
      got.push_back(out.GetPointX(i));
      got.push_back(out.GetPointY(i));
    }
    EXPECT_EQ(got, c.segments) << c.name;
  }
}

TEST(GraphStateDataTest, DefaultsAndIndependentDashArrays) {
  CKL_GraphStateData state;
  EXPECT_EQ(state.line_cap_, 0);
  EXPECT_EQ(state.line_join_, 0);
  EXPECT_EQ(state.dash_count_, 0);
  EXPECT_EQ(state.dash_array_, nullptr);
  EXPECT_EQ(state.miter_limit_, 10);
  EXPECT_EQ(state.line_width_, 1);

  ASSERT_TRUE(state.SetDashCount(2));
  state.dash_array_[0] = 3;
  state.dash_array_[1] = 4;
  state.line_width_ = 2.5f;
  CKL_GraphStateData copy;
  copy.Copy(state);
  copy.dash_array_[0] = 99;
  EXPECT_EQ(state.dash_array_[0], 3);
  EXPECT_EQ(copy.dash_array_[1], 4);
  EXPECT_EQ(copy.line_width_, 2.5f);
  CKL_GraphStateData constructed(state);
  EXPECT_NE(constructed.dash_array_, state.dash_array_);
  EXPECT_EQ(constructed.dash_array_[1], 4);
  ASSERT_TRUE(copy.SetDashCount(0));
  EXPECT_EQ(copy.dash_array_, nullptr);
}

}  // namespace
