// Geometry of the text markup tools: the stored quad order and rectangle,
// caret orientation from text matrices (scaled ones included), the turn
// classes with the page and view rotation, and the caret's place and
// margin.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "markup/types/textmarkup/reader_textmarkupgeometry.h"
#include "pdf/document/cpdf_array.h"

namespace textmarkupgeometry_test {
namespace {

TEST(TextMarkupGeometry, QuadsBecomeUpperLeftFirstPoints) {
  // Lower-left, lower-right, upper-right, upper-left, as the selection gives.
  const float quads[16] = {10, 100, 60, 100, 60, 112, 10, 112, 10, 80, 40, 80, 40, 92, 10, 92};
  CKL_FloatRect rect(quads[0], quads[0], quads[1], quads[1]);
  CPDF_Array* array = CPDF_Array::Create();
  ASSERT_TRUE(array);
  Reader_QuadsToQuadPoints(rect, quads, 1, array);
  const float want[8] = {10, 112, 60, 112, 10, 100, 60, 100};
  ASSERT_EQ(array->GetCount(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(array->GetNumber(i), want[i]) << i;
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.bottom, 100);
  EXPECT_EQ(rect.right, 60);
  EXPECT_EQ(rect.top, 112);
  // Without an array only the rectangle grows.
  Reader_QuadsToQuadPoints(rect, quads, 2, nullptr);
  EXPECT_EQ(rect.bottom, 80);
  EXPECT_EQ(array->GetCount(), 8);
  array->Release();
}

TEST(TextMarkupGeometry, TruncateAndRange) {
  EXPECT_FLOAT_EQ(Reader_TextMarkupTruncate(0.99999f, 4), 0.9999f);
  EXPECT_FLOAT_EQ(Reader_TextMarkupTruncate(-1.23456f, 4), -1.2345f);
  EXPECT_TRUE(Reader_TextMarkupInRange(1.0, 1.5, 0.5));
  EXPECT_TRUE(Reader_TextMarkupInRange(2.0, 1.5, 0.5));
  EXPECT_FALSE(Reader_TextMarkupInRange(2.01, 1.5, 0.5));
}

TEST(TextMarkupGeometry, OrientationClasses) {
  struct Case {
    CKL_Matrix text_matrix;
    float font_size;
    bool vertical;
    int rotate;
    int step;
    CaretTurn turn;
  };
  const Case cases[] = {
      {{1, 0, 0, 1, 0, 0}, 12, false, 0, 0, CaretTurn::kUpright},
      {{1, 0, 0, 1, 0, 0}, 12, false, 180, 0, CaretTurn::kUpsideDown},
      {{1, 0, 0, 1, 0, 0}, 12, false, 90, 1, CaretTurn::kUpsideDown},
      {{1, 0, 0, 1, 0, 0}, 12, false, 540, 0, CaretTurn::kUpright},
      {{0, 1, -1, 0, 0, 0}, 12, false, 0, 0, CaretTurn::kTurnedPlus90},
      {{0, -1, 1, 0, 0, 0}, 12, false, 0, 0, CaretTurn::kTurnedMinus90},
      // Text drawn at "1 Tf" with the matrix scaled by 12, on a turned page.
      {{0, 12, -12, 0, 0, 0}, 1, false, 90, 0, CaretTurn::kTurnedPlus90},
      // A font size of 0 or NaN divides nothing.
      {{0, 12, -12, 0, 0, 0}, 0, false, 0, 0, CaretTurn::kTurnedPlus90},
      {{0, 12, -12, 0, 0, 0},
       std::numeric_limits<float>::quiet_NaN(),
       false,
       0,
       0,
       CaretTurn::kTurnedPlus90},
      {{0, 24, -24, 0, 0, 0}, 24, false, 0, 0, CaretTurn::kTurnedPlus90},
      // Vertical writing turns upright text by three quarters.
      {{1, 0, 0, 1, 0, 0}, 10, true, 0, 0, CaretTurn::kTurnedMinus90},
      {{12, 0, 0, 12, 0, 0}, 1, true, 0, 0, CaretTurn::kTurnedMinus90},
  };
  for (const Case& c : cases) {
    const CKL_Matrix m = Reader_CaretOrientationFromText(c.text_matrix, c.font_size, c.vertical);
    for (float v : {m.a, m.b, m.c, m.d}) EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(m.e, 0);
    EXPECT_EQ(m.f, 0);
    // Never the invisible caret of an all-zero matrix.
    EXPECT_NE(std::fabs(m.a) + std::fabs(m.b) + std::fabs(m.c) + std::fabs(m.d), 0.0f);
    EXPECT_EQ(Reader_CaretTurn(m, c.rotate, c.step), c.turn)
        << c.text_matrix.a << " " << c.text_matrix.b << " " << c.font_size << " " << c.rotate;
  }
  // Unit matrices come out as they went in, cut to four decimals.
  const CKL_Matrix unit =
      Reader_CaretOrientationFromText({0.6f, 0.8f, -0.8f, 0.6f, 5, 5}, 9, false);
  EXPECT_FLOAT_EQ(unit.a, 0.6f);
  EXPECT_FLOAT_EQ(unit.b, 0.8f);
  EXPECT_FLOAT_EQ(unit.c, -0.8f);
}

TEST(TextMarkupGeometry, OrientationFromQuadCorners) {
  struct Case {
    float quad[8];
    float a, b, c, d;
  };
  const Case cases[] = {
      {{10, 100, 60, 100, 60, 112, 10, 112}, 1, 0, 0, 1},
      {{100, 10, 100, 60, 88, 60, 88, 10}, 0, 1, -1, 0},
      {{60, 112, 10, 112, 10, 100, 60, 100}, -1, 0, 0, -1},
      {{88, 60, 88, 10, 100, 10, 100, 60}, 0, -1, 1, 0},
      {{0, 0, 0, 0, 0, 0, 0, 0}, 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    const CKL_Matrix m = Reader_CaretOrientationFromQuad(c.quad);
    EXPECT_EQ(m.a, c.a);
    EXPECT_EQ(m.b, c.b);
    EXPECT_EQ(m.c, c.c);
    EXPECT_EQ(m.d, c.d);
  }
}

TEST(TextMarkupGeometry, CaretPlaceAndMargin) {
  // An insertion point 12 high at x 100, from y 200 to 212.
  const CKL_FloatRect box(100, 100, 200, 212);
  struct Case {
    CaretTurn turn;
    float left, right, bottom, top;
  };
  const Case cases[] = {
      {CaretTurn::kUpright, 96.7f, 103.3f, 194.6f, 204.5f},
      {CaretTurn::kUpsideDown, 96.7f, 103.3f, 207.5f, 217.4f},
      {CaretTurn::kTurnedPlus90, 107.5f, 104.5f, 196.94f, 203.06f},
      {CaretTurn::kTurnedMinus90, 95.5f, 92.5f, 196.94f, 203.06f},
  };
  for (const Case& c : cases) {
    const CReader_CaretPlacement p = Reader_PlaceCaret(box, c.turn);
    EXPECT_NEAR(p.rect.left, c.left, 1e-3);
    EXPECT_NEAR(p.rect.right, c.right, 1e-3);
    EXPECT_NEAR(p.rect.bottom, c.bottom, 1e-3);
    EXPECT_NEAR(p.rect.top, c.top, 1e-3);
    if (c.turn == CaretTurn::kUpright || c.turn == CaretTurn::kUpsideDown)
      EXPECT_NEAR(p.margin, std::floor(1000 * (p.rect.right - p.rect.left)) * 0.0002, 2e-4);
    else
      EXPECT_NEAR(p.margin, std::floor(1000 * (p.rect.top - p.rect.bottom)) / 6000, 2e-4);
  }
  // A reversed box is normalised first.
  const CReader_CaretPlacement flipped =
      Reader_PlaceCaret(CKL_FloatRect(100, 100, 212, 200), CaretTurn::kUpright);
  EXPECT_NEAR(flipped.rect.top, 204.5f, 1e-3);
  // The replace caret box: the start of the first quad, as high as it.
  const float quad[8] = {10, 100, 60, 100, 60, 112, 10, 112};
  const CKL_FloatRect start = Reader_ReplaceCaretBox(quad);
  EXPECT_EQ(start.left, 10);
  EXPECT_EQ(start.right, 10);
  EXPECT_EQ(start.bottom, 100);
  EXPECT_EQ(start.top, 112);
}

}  // namespace
}  // namespace textmarkupgeometry_test
