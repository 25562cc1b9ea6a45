#include "base/ckl_rect.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "base/ckl_matrix.h"

namespace {

void ExpectRect(const CKL_FloatRect& r, float left, float right, float bottom, float top) {
  EXPECT_FLOAT_EQ(r.left, left);
  EXPECT_FLOAT_EQ(r.right, right);
  EXPECT_FLOAT_EQ(r.bottom, bottom);
  EXPECT_FLOAT_EQ(r.top, top);
}

void ExpectRect(const KL_RECT& r, int left, int top, int right, int bottom) {
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.right, right);
  EXPECT_EQ(r.bottom, bottom);
}

TEST(RectRoundTest, HalvesRoundAwayFromZero) {
  struct Case {
    double x;
    KL_INT32 expected;
  } cases[] = {
      {2.5, 3},   {-2.5, -3},      {-0.4, 0},
      {0.4, 0},   {0.49999997, 0}, {1.5, 2},
      {-1.5, -2}, {0, 0},          {2147483646.4, 2147483646},
  };
  for (const Case& c : cases) EXPECT_EQ(KL_Round(c.x), c.expected) << c.x;
}

TEST(RectRoundTest, OutOfRangeSaturatesInsteadOfUndefinedConversion) {
  EXPECT_EQ(KL_Round(1e20), std::numeric_limits<KL_INT32>::max());
  EXPECT_EQ(KL_Round(-1e20), std::numeric_limits<KL_INT32>::min());
  EXPECT_EQ(KL_Round(-2147483648.4), std::numeric_limits<KL_INT32>::min());
  EXPECT_EQ(KL_Round(std::numeric_limits<double>::infinity()),
            std::numeric_limits<KL_INT32>::max());
  EXPECT_EQ(KL_Round(std::nan("")), 0);
}

TEST(RectLayoutTest, FieldOrdersAreFixed) {
  // Arrays of these records cross module boundaries as raw memory.
  static_assert(sizeof(KL_RECT) == 16 && sizeof(CKL_FloatRect) == 16);
  static_assert(sizeof(CKL_RectF) == 16 && sizeof(CKL_Rect) == 16 && sizeof(CKL_PointF) == 8);
  CKL_FloatRect f(1, 2, 3, 4);
  const float* fields = &f.left;
  EXPECT_EQ(fields[1], 2);  // right
  EXPECT_EQ(fields[2], 3);  // bottom
  EXPECT_EQ(fields[3], 4);  // top
  KL_RECT r{1, 2, 3, 4};
  const KL_INT32* ints = &r.left;
  EXPECT_EQ(ints[1], 2);  // top
  EXPECT_EQ(ints[3], 4);  // bottom
}

TEST(RectLayoutTest, FloatRectFromIntRectPutsSmallerVerticalValueAtBottom) {
  ExpectRect(CKL_FloatRect(KL_RECT{1, 2, 3, 4}), 1, 3, 2, 4);
}

TEST(IntRectTest, IntersectAndUnion) {
  struct Case {
    KL_RECT a, b, intersection, unite;
  } cases[] = {
      // Overlapping.
      {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}, {0, 0, 20, 20}},
      // Sharing an edge: zero width stays as it is.
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {10, 0, 10, 10}, {0, 0, 20, 10}},
      // Apart: all zeros.
      {{0, 0, 10, 10}, {11, 3, 20, 5}, {0, 0, 0, 0}, {0, 0, 20, 10}},
      // Reversed inputs are normalised first.
      {{10, 10, 0, 0}, {20, 20, 5, 5}, {5, 5, 10, 10}, {0, 0, 20, 20}},
  };
  for (const Case& c : cases) {
    KL_RECT r = c.a;
    r.Intersect(c.b);
    ExpectRect(r, c.intersection.left, c.intersection.top, c.intersection.right,
               c.intersection.bottom);
    r = c.a;
    r.Union(c.b);
    ExpectRect(r, c.unite.left, c.unite.top, c.unite.right, c.unite.bottom);
  }
}

TEST(FloatRectTest, IntersectAndUnion) {
  struct Case {
    CKL_FloatRect a, b, intersection, unite;
  } cases[] = {
      {{0, 10, 0, 10}, {5, 20, 5, 20}, {5, 10, 5, 10}, {0, 20, 0, 20}},
      // Shared edge keeps a zero-width rectangle.
      {{0, 10, 0, 10}, {10, 20, 0, 10}, {10, 10, 0, 10}, {0, 20, 0, 10}},
      // Apart in y: all zeros.
      {{0, 10, 0, 10}, {0, 10, 11, 12}, {0, 0, 0, 0}, {0, 10, 0, 12}},
      // Reversed.
      {{10, 0, 10, 0}, {5, 20, 20, 5}, {5, 10, 5, 10}, {0, 20, 0, 20}},
  };
  for (const Case& c : cases) {
    CKL_FloatRect r = c.a;
    r.Intersect(c.b);
    ExpectRect(r, c.intersection.left, c.intersection.right, c.intersection.bottom,
               c.intersection.top);
    r = c.a;
    r.Union(c.b);
    ExpectRect(r, c.unite.left, c.unite.right, c.unite.bottom, c.unite.top);
  }
}

TEST(FloatRectTest, ContainsCountsBordersAndNormalises) {
  CKL_FloatRect r(10, 0, 10, 0);  // reversed
  EXPECT_TRUE(r.Contains(CKL_FloatRect(0, 10, 0, 10)));
  EXPECT_TRUE(r.Contains(CKL_FloatRect(8, 2, 8, 2)));
  EXPECT_FALSE(r.Contains(CKL_FloatRect(0, 10.5f, 0, 10)));
  EXPECT_TRUE(r.Contains(0, 10));
  EXPECT_TRUE(r.Contains(5, 5));
  EXPECT_FALSE(r.Contains(-0.1f, 5));
  EXPECT_FALSE(r.Contains(5, 10.1f));
  ExpectRect(r, 10, 0, 10, 0);  // the queries leave the rectangle as it was
}

TEST(FloatRectTest, UpdateRectGrowsWithoutNormalising) {
  CKL_FloatRect r(1, 2, 1, 2);
  r.UpdateRect(-3, 5);
  ExpectRect(r, -3, 2, 1, 5);
  r.UpdateRect(0, 0);
  ExpectRect(r, -3, 2, 0, 5);
}

TEST(FloatRectTest, TransformGivesBoundingBoxOfCorners) {
  CKL_FloatRect r(0, 2, 0, 1);
  CKL_Matrix rotate90(0, 1, -1, 0, 10, 20);
  r.Transform(rotate90);
  ExpectRect(r, 9, 10, 20, 22);
}

TEST(FloatRectTest, Subtract) {
  const CKL_FloatRect a(0, 10, 0, 10);
  struct Case {
    const char* name;
    CKL_FloatRect b;
    int count;
    CKL_FloatRect pieces[4];
  } cases[] = {
      {"hole in the middle",
       {3, 6, 3, 6},
       4,
       {{0, 3, 0, 10}, {3, 10, 6, 10}, {6, 10, 0, 6}, {3, 6, 0, 3}}},
      {"wholly to the right: A, then an all-zero piece below",
       {20, 30, 2, 8},
       2,
       {{0, 10, 0, 10}, {0, 0, 0, 0}}},
      {"covers A", {-1, 11, -1, 11}, 0, {}},
      {"reversed B is normalised",
       {6, 3, 6, 3},
       4,
       {{0, 3, 0, 10}, {3, 10, 6, 10}, {6, 10, 0, 6}, {3, 6, 0, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKL_FloatRect out[4];
    ASSERT_EQ(a.Subtract(c.b, out), c.count);
    for (int i = 0; i < c.count; ++i)
      ExpectRect(out[i], c.pieces[i].left, c.pieces[i].right, c.pieces[i].bottom, c.pieces[i].top);
  }
}

TEST(FloatRectTest, IntegerRects) {
  const CKL_FloatRect r(0.5f, 2.5f, -1.2f, 3.7f);
  ExpectRect(r.GetOuterRect(), 0, -2, 3, 4);
  ExpectRect(r.GetInnerRect(), 1, -1, 2, 3);
  // x: length 2, a tie, so the floor start 0. y: length ceil(4.9) = 5; start
  // -2 errs 0.7 + 0.8, start -1 errs 0.3 + 0.2, so -1.
  ExpectRect(r.GetClosestRect(), 0, -1, 2, 4);
  ExpectRect(CKL_FloatRect(2.5f, 0.5f, 3.7f, -1.2f).GetClosestRect(), 0, -1, 2, 4);
}

TEST(FloatRectTest, IntegerRectsOfHugeCoordinatesSaturate) {
  const CKL_FloatRect r(-1e30f, 1e30f, -1e30f, 1e30f);
  ExpectRect(r.GetOuterRect(), std::numeric_limits<KL_INT32>::min(),
             std::numeric_limits<KL_INT32>::min(), std::numeric_limits<KL_INT32>::max(),
             std::numeric_limits<KL_INT32>::max());
}

TEST(RangeTest, IntersectRange) {
  struct Case {
    float a1, a2, b1, b2;
    bool overlaps;
    float out1, out2;
  } cases[] = {
      {0, 1, 1, 2, false, 0, 0},  // touching only
      {0, 2, 1, 3, true, 1, 2},  {1, 3, 0, 2, true, 1, 2},
      {0, 5, 1, 2, true, 1, 2},  {3, 4, 0, 1, false, 0, 0},
  };
  for (const Case& c : cases) {
    float out1 = -7, out2 = -7;
    EXPECT_EQ(KL_IntersectRange(c.a1, c.a2, c.b1, c.b2, out1, out2), c.overlaps);
    if (c.overlaps) {
      EXPECT_EQ(out1, c.out1);
      EXPECT_EQ(out2, c.out2);
    } else {
      EXPECT_EQ(out1, -7);
    }
  }
}

TEST(RangeTest, MatchFloatRange) {
  struct Case {
    float start, end;
    KL_INT32 out_start, out_end;
  } cases[] = {
      {0.5f, 2.5f, 0, 2},    // tie: floor wins
      {0.9f, 2.9f, 1, 3},    // ceil clearly closer
      {0.2f, 2.6f, 0, 3},    // length 3, floor start closer
      {-1.5f, 0.5f, -2, 0},  // tie on the negative side
      {3, 3, 3, 3},
  };
  for (const Case& c : cases) {
    KL_INT32 s = 0, e = 0;
    KL_MatchFloatRange(c.start, c.end, s, e);
    EXPECT_EQ(s, c.out_start) << c.start << ".." << c.end;
    EXPECT_EQ(e, c.out_end) << c.start << ".." << c.end;
  }
}

TEST(RangeTest, BoundingBox) {
  const CKL_PointF points[] = {{1, 5}, {-2, 3}, {4, -1}};
  ExpectRect(KL_GetBoundingBox(points, 3), -2, 4, -1, 5);
  ExpectRect(KL_GetBoundingBox(points, 0), 0, 0, 0, 0);
  ExpectRect(KL_GetBoundingBox(points, 1), 1, 1, 5, 5);
}

TEST(IntRectTest, SubtractGivesTheUncoveredPiecesInOrder) {
  struct Case {
    const char* what;
    KL_RECT a;
    KL_RECT b;
    std::vector<std::array<KL_INT32, 4>> pieces;
  } cases[] = {
      {"apart", {0, 0, 10, 10}, {20, 20, 30, 30}, {{0, 0, 10, 10}}},
      {"b covers a", {2, 2, 8, 8}, {0, 0, 10, 10}, {}},
      {"b inside a",
       {0, 0, 10, 10},
       {3, 4, 6, 7},
       {{0, 0, 10, 4}, {0, 4, 3, 7}, {6, 4, 10, 7}, {0, 7, 10, 10}}},
      {"b over the top", {0, 0, 10, 10}, {-5, -5, 15, 4}, {{0, 4, 10, 10}}},
      {"b over the bottom", {0, 0, 10, 10}, {-5, 6, 15, 15}, {{0, 0, 10, 6}}},
      {"b over the left", {0, 0, 10, 10}, {-5, -5, 3, 15}, {{3, 0, 10, 10}}},
      {"b over the right", {0, 0, 10, 10}, {7, -5, 15, 15}, {{0, 0, 7, 10}}},
      {"b on the top-left corner", {0, 0, 10, 10}, {-5, -5, 4, 3}, {{4, 0, 10, 3}, {0, 3, 10, 10}}},
      {"b on the bottom-right corner",
       {0, 0, 10, 10},
       {6, 8, 20, 20},
       {{0, 0, 10, 8}, {0, 8, 6, 10}}},
      {"scrolled down: strip at the bottom",
       {0, 0, 300, 200},
       {0, -50, 300, 150},
       {{0, 150, 300, 200}}},
      {"reversed rectangles", {10, 10, 0, 0}, {15, 15, 5, 5}, {{0, 0, 10, 5}, {0, 5, 5, 10}}},
      {"empty b", {0, 0, 10, 10}, {5, 5, 5, 5}, {{0, 0, 10, 5}, {0, 5, 10, 10}}},
  };
  for (const Case& c : cases) {
    KL_RECT pieces[4];
    const KL_INT32 count = KL_RECT::Subtract(c.a, c.b, pieces);
    ASSERT_EQ(count, static_cast<KL_INT32>(c.pieces.size())) << c.what;
    for (KL_INT32 i = 0; i < count; ++i) {
      const std::array<KL_INT32, 4> got = {pieces[i].left, pieces[i].top, pieces[i].right,
                                           pieces[i].bottom};
      EXPECT_EQ(got, c.pieces[i]) << c.what << " piece " << i;
    }
  }
}

}  // namespace
