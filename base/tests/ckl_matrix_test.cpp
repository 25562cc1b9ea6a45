#include "base/ckl_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

void ExpectMatrix(const CKL_Matrix& m, float a, float b, float c, float d, float e, float f) {
  EXPECT_NEAR(m.a, a, 1e-5);
  EXPECT_NEAR(m.b, b, 1e-5);
  EXPECT_NEAR(m.c, c, 1e-5);
  EXPECT_NEAR(m.d, d, 1e-5);
  EXPECT_NEAR(m.e, e, 1e-4);
  EXPECT_NEAR(m.f, f, 1e-4);
}

TEST(MatrixTest, DefaultIsIdentity) { ExpectMatrix(CKL_Matrix(), 1, 0, 0, 1, 0, 0); }

TEST(MatrixTest, SetReverse) {
  const CKL_Matrix kMarker(7, 7, 7, 7, 7, 7);
  struct Case {
    const char* name;
    CKL_Matrix m;
    bool invertible;  // IsInvertible
    bool reversed;    // SetReverse writes the target
  } cases[] = {
      {"zero matrix", {0, 0, 0, 0, 5, 6}, false, false},
      {"rank one", {1, 2, 2, 4, 5, 6}, false, false},
      {"collapsed x axis", {0, 0, 3, 4, 1, 1}, false, false},
      {"singular with fractions", {0.5f, 1.5f, 0.25f, 0.75f, 0, 0}, false, false},
      {"determinant 1e-20: huge inverse", {1e-10f, 0, 0, 1e-10f, 0, 0}, false, true},
      {"determinant 1e-60 underflows a float product", {1e-30f, 0, 0, 1e-30f, 0, 0}, false, true},
      {"just above the threshold", {0.01f, 0, 0, 0.0101f, 0, 0}, true, true},
      {"scale and translate", {2, 0, 0, 4, 10, 20}, true, true},
      {"general", {1, 2, 3, 4, 5, 6}, true, true},
      {"rotation", {0, 1, -1, 0, 3, -2}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.m.IsInvertible(), c.invertible);
    CKL_Matrix inverse = kMarker;
    inverse.SetReverse(c.m);
    if (!c.reversed) {
      ExpectMatrix(inverse, 7, 7, 7, 7, 7, 7);
      continue;
    }
    // Mapping a point forth and back returns it.
    float x = 3, y = -5;
    c.m.TransformPoint(x, y);
    inverse.TransformPoint(x, y);
    EXPECT_NEAR(x, 3, 1e-3);
    EXPECT_NEAR(y, -5, 1e-3);
  }
}

TEST(MatrixTest, SetReverseCoefficients) {
  CKL_Matrix inverse;
  inverse.SetReverse(CKL_Matrix(2, 0, 0, 4, 10, 20));
  ExpectMatrix(inverse, 0.5f, 0, 0, 0.25f, -5, -5);
  inverse.SetReverse(CKL_Matrix(1e-10f, 0, 0, 1e-10f, 0, 0));
  EXPECT_FLOAT_EQ(inverse.a, 1e10f);
  EXPECT_FLOAT_EQ(inverse.d, 1e10f);
  // The source may be the target.
  CKL_Matrix m(1, 2, 3, 4, 5, 6);
  m.SetReverse(m);
  ExpectMatrix(m, -2, 1, 1.5f, -0.5f, 1, -2);
}

TEST(MatrixTest, ConcatInverseOfSingularConcatenatesIdentity) {
  CKL_Matrix m(2, 0, 0, 2, 1, 1);
  m.ConcatInverse(CKL_Matrix(1, 2, 2, 4, 9, 9));
  ExpectMatrix(m, 2, 0, 0, 2, 1, 1);
  m.ConcatInverse(CKL_Matrix(2, 0, 0, 2, 0, 0), true);
  ExpectMatrix(m, 1, 0, 0, 1, 1, 1);
}

TEST(MatrixTest, ConcatAppliesThisFirstUnlessPrepended) {
  const CKL_Matrix scale(2, 0, 0, 2, 0, 0);
  const CKL_Matrix move(1, 0, 0, 1, 10, 0);
  CKL_Matrix m = scale;
  m.Concat(move);  // scale, then move
  float x = 1, y = 1;
  m.TransformPoint(x, y);
  EXPECT_FLOAT_EQ(x, 12);
  EXPECT_FLOAT_EQ(y, 2);

  m = scale;
  m.Concat(1, 0, 0, 1, 10, 0, true);  // move, then scale
  x = 1, y = 1;
  m.TransformPoint(x, y);
  EXPECT_FLOAT_EQ(x, 22);
  EXPECT_FLOAT_EQ(y, 2);

  CKL_Matrix out;
  KL_ConcatMatrix(out, CKL_Matrix(1, 2, 3, 4, 5, 6), CKL_Matrix(7, 8, 9, 10, 11, 12));
  ExpectMatrix(out, 25, 28, 57, 64, 100, 112);
}

// Translate, Scale and Rotate must agree with concatenating their matrices.
TEST(MatrixTest, ElementaryOperationsMatchConcatenation) {
  const CKL_Matrix base(1, 2, 3, 4, 5, 6);
  for (bool prepend : {false, true}) {
    SCOPED_TRACE(prepend ? "prepend" : "append");
    CKL_Matrix m = base, expected = base;
    m.Translate(7, -3, prepend);
    expected.Concat(CKL_Matrix(1, 0, 0, 1, 7, -3), prepend);
    ExpectMatrix(m, expected.a, expected.b, expected.c, expected.d, expected.e, expected.f);

    m = base, expected = base;
    m.Scale(2, -0.5f, prepend);
    expected.Concat(CKL_Matrix(2, 0, 0, -0.5f, 0, 0), prepend);
    ExpectMatrix(m, expected.a, expected.b, expected.c, expected.d, expected.e, expected.f);

    m = base, expected = base;
    m.Rotate(std::numbers::pi_v<float> / 2, prepend);
    expected.Concat(CKL_Matrix(0, 1, -1, 0, 0, 0), prepend);
    ExpectMatrix(m, expected.a, expected.b, expected.c, expected.d, expected.e, expected.f);

    m = base, expected = base;
    m.Shear(std::numbers::pi_v<float> / 4, 0, prepend);
    expected.Concat(CKL_Matrix(1, 1, 0, 1, 0, 0), prepend);
    ExpectMatrix(m, expected.a, expected.b, expected.c, expected.d, expected.e, expected.f);
  }
}

TEST(MatrixTest, RotateAtPrependedRotatesAboutThePoint) {
  CKL_Matrix m;
  m.RotateAt(std::numbers::pi_v<float> / 2, 10, 10, true);
  float x = 10, y = 10;
  m.TransformPoint(x, y);
  EXPECT_NEAR(x, 10, 1e-4);
  EXPECT_NEAR(y, 10, 1e-4);
  x = 11, y = 10;
  m.TransformPoint(x, y);
  EXPECT_NEAR(x, 10, 1e-4);
  EXPECT_NEAR(y, 11, 1e-4);
}

TEST(MatrixTest, Classification) {
  struct Case {
    CKL_Matrix m;
    bool rotated90, scaled;
  } cases[] = {
      {{1, 0, 0, 1, 0, 0}, false, true},
      {{0, 1, -1, 0, 0, 0}, true, false},
      {{1, 0.01f, 0, 1, 0, 0}, false, false},  // 1 is not > 1000 * 0.01
      {{1, 0.0009f, 0.0009f, 1, 0, 0}, false, true},
      {{0.0009f, 1, 1, 0.0009f, 0, 0}, true, false},
      {{0, 0, 0, 0, 0, 0}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.m.Is90Rotated(), c.rotated90);
    EXPECT_EQ(c.m.IsScaled(), c.scaled);
  }
}

TEST(MatrixTest, MatchRect) {
  CKL_Matrix m;
  m.MatchRect(CKL_FloatRect(0, 100, 0, 50), CKL_FloatRect(10, 20, 10, 15));
  ExpectMatrix(m, 10, 0, 0, 10, -100, -100);
  // A source of zero width (and nearly zero height) gets scale 1.
  m.MatchRect(CKL_FloatRect(0, 100, 0, 50), CKL_FloatRect(10, 10, 10, 10.0005f));
  EXPECT_EQ(m.a, 1);
  EXPECT_EQ(m.d, 1);
  EXPECT_FLOAT_EQ(m.e, -10);
  EXPECT_FLOAT_EQ(m.f, -10);
}

TEST(MatrixTest, UnitsAndAreas) {
  const CKL_Matrix m(3, 4, 0, -2, 5, 5);
  EXPECT_FLOAT_EQ(m.GetXUnit(), 5);
  EXPECT_FLOAT_EQ(m.GetYUnit(), 2);
  EXPECT_NEAR(m.GetUnitArea(), 6, 1e-4);  // |det|
  EXPECT_NEAR(CKL_Matrix(2, 1, 1, 3, 0, 0).GetUnitArea(), 5, 1e-4);
  // Degenerate: the Heron product rounds to a tiny negative, never NaN.
  const float area = CKL_Matrix(1, 1, 1, 1, 0, 0).GetUnitArea();
  EXPECT_FALSE(std::isnan(area));
  EXPECT_NEAR(area, 0, 1e-3);
  EXPECT_FLOAT_EQ(m.TransformDistance(10.0f), 35);

  float v[6];
  m.GetUnitParallelogram(v);
  EXPECT_EQ(v[0], 5);
  EXPECT_EQ(v[2], 3);
  EXPECT_EQ(v[5], -2);

  const CKL_FloatRect unit = CKL_Matrix(0, 1, -1, 0, 10, 20).GetUnitRect();
  EXPECT_FLOAT_EQ(unit.left, 9);
  EXPECT_FLOAT_EQ(unit.right, 10);
  EXPECT_FLOAT_EQ(unit.bottom, 20);
  EXPECT_FLOAT_EQ(unit.top, 21);
  const CKL_RectF unit_f = CKL_Matrix(0, 1, -1, 0, 10, 20).GetUnitRectF();
  EXPECT_FLOAT_EQ(unit_f.left, 9);
  EXPECT_FLOAT_EQ(unit_f.top, 20);
  EXPECT_FLOAT_EQ(unit_f.width, 1);
  EXPECT_FLOAT_EQ(unit_f.height, 1);
}

TEST(MatrixTest, PointsVectorsAndDistances) {
  const CKL_Matrix m(0.5f, 0, 0, 0.5f, 0.25f, -0.25f);
  KL_INT32 ix = 3, iy = -3;
  m.TransformPoint(ix, iy);  // 1.75 -> 2, -1.75 -> -2
  EXPECT_EQ(ix, 2);
  EXPECT_EQ(iy, -2);
  ix = 5, iy = -5;
  m.TransformVector(ix, iy);  // 2.5 -> 3, -2.5 -> -3: halves away from zero
  EXPECT_EQ(ix, 3);
  EXPECT_EQ(iy, -3);

  CKL_PointF points[] = {{0, 0}, {2, 4}};
  m.TransformPoints(points, 2);
  EXPECT_FLOAT_EQ(points[1].x, 1.25f);
  EXPECT_FLOAT_EQ(points[1].y, 1.75f);

  float v[6] = {2, 2, 2, 0, 0, 2};
  m.TransformParallelogram(v);
  EXPECT_FLOAT_EQ(v[0], 1.25f);
  EXPECT_FLOAT_EQ(v[1], 0.75f);
  EXPECT_FLOAT_EQ(v[2], 1);
  EXPECT_FLOAT_EQ(v[5], 1);

  const CKL_Matrix skew(3, 4, -4, 3, 100, 100);
  EXPECT_FLOAT_EQ(skew.TransformXDistance(2.0f), 10);
  EXPECT_FLOAT_EQ(skew.TransformYDistance(-1.0f), 5);
  EXPECT_FLOAT_EQ(skew.TransformDistance(1.0f, 1.0f), std::sqrt(50.0f));
  EXPECT_EQ(skew.TransformDistance(1, 1), 7);
  EXPECT_EQ(skew.TransformXDistance(1), 5);
}

TEST(MatrixTest, TransformRect) {
  // Identity leaves an integer rectangle unchanged.
  CKL_Rect ir{3, 4, 5, 6};
  CKL_Matrix().TransformRect(ir);
  EXPECT_EQ(ir.left, 3);
  EXPECT_EQ(ir.top, 4);
  EXPECT_EQ(ir.width, 5);
  EXPECT_EQ(ir.height, 6);

  // A y flip maps a y-downwards rectangle to its mirror, still in that form.
  const CKL_Matrix flip(1, 0, 0, -1, 0, 100);
  CKL_RectF rf{10, 20, 30, 40};
  flip.TransformRect(rf);
  EXPECT_FLOAT_EQ(rf.left, 10);
  EXPECT_FLOAT_EQ(rf.top, 40);
  EXPECT_FLOAT_EQ(rf.width, 30);
  EXPECT_FLOAT_EQ(rf.height, 40);

  float left = 0, right = 10, top = 0, bottom = 5;
  flip.TransformRect(left, right, top, bottom);
  EXPECT_FLOAT_EQ(top, 100);  // the third value takes the maximum y
  EXPECT_FLOAT_EQ(bottom, 95);

  CKL_Rect rounded{0, 0, 3, 3};
  CKL_Matrix(0.5f, 0, 0, 0.5f, 0, 0).TransformRect(rounded);
  EXPECT_EQ(rounded.width, 2);  // 1.5 rounds away from zero

  float rs[6] = {10, 20, 30, 40, 2, 3};
  CKL_Matrix(2, 0, 0, 2, 0, 0).TransformRectAndSize(rs);
  EXPECT_FLOAT_EQ(rs[0], 20);
  EXPECT_FLOAT_EQ(rs[3], 80);
  EXPECT_FLOAT_EQ(rs[4], 4);
  EXPECT_FLOAT_EQ(rs[5], 6);
  KL_INT32 irs[6] = {1, 1, 3, 3, 3, 5};
  CKL_Matrix(0.5f, 0, 0, 0.5f, 0, 0).TransformRectAndSize(irs);
  EXPECT_EQ(irs[0], 1);  // 0.5 -> 1
  EXPECT_EQ(irs[2], 2);
  EXPECT_EQ(irs[4], 2);
  EXPECT_EQ(irs[5], 3);
}

}  // namespace
