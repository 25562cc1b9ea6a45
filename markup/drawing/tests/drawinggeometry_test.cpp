// The drawing tools' geometry: segment tests and clipping to the page area,
// hit tests, distances, pixels as page units at two screen resolutions,
// rectangle adjustments.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "annot/annots/reader_annotgeometry.h"
#include "markup/drawing/shapes/reader_drawinggeometry.h"
#include "platform/gdi/gdi_dc.h"

namespace drawinggeometry_test {
namespace {

TEST(DrawingGeometry, SegmentsIntersectWhenTheyTouch) {
  struct Case {
    POINT p1, p2, q1, q2;
    int expected;
  } cases[] = {
      {{0, 0}, {10, 0}, {10, 0}, {20, 5}, 1},   // touching ends
      {{0, 0}, {10, 10}, {0, 10}, {10, 0}, 1},  // crossing
      {{0, 0}, {10, 0}, {0, 1}, {10, 1}, 0},    // parallel apart
      {{0, 0}, {10, 0}, {5, 0}, {15, 0}, 1},    // collinear overlap
      {{0, 0}, {4, 4}, {5, 5}, {9, 9}, 0},      // collinear apart
      {{0, 0}, {10, 10}, {6, 4}, {20, 4}, 0},   // boxes meet, lines do not
      {{INT_MIN / 2, 0}, {INT_MAX / 2, 0}, {0, INT_MIN / 2}, {0, INT_MAX / 2}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Reader_SegmentsIntersect(c.p1, c.p2, c.q1, c.q2), c.expected)
        << c.p1.x << "," << c.p1.y << " " << c.q1.x << "," << c.q1.y;
  }
  EXPECT_FLOAT_EQ(Reader_SegmentCross(1, 0, 0, 1, 0, 0), 1);
}

TEST(DrawingGeometry, ClipsADraggedSegmentWhereItLeavesThePage) {
  const RECT page{0, 0, 100, 100};
  struct Case {
    POINT inner, outer;
    int answer;
    POINT out;
  } cases[] = {
      {{50, 50}, {150, 50}, 1, {100, 50}},  // out through the right edge
      {{50, 50}, {50, -50}, 1, {50, 0}},    // through the top
      {{50, 50}, {-50, 150}, 1, {0, 100}},  // through the bottom-left corner
      {{20, 40}, {120, 90}, 1, {100, 80}},
      {{50, 50}, {60, 60}, 0, {-7, -7}},  // stays inside
      // Along the top edge and out to the right: the corner, not 0 / 0.
      {{50, 0}, {150, 0}, 1, {100, 0}},
      // Down the right edge and out below.
      {{100, 50}, {100, 150}, 1, {100, 100}},
  };
  for (const Case& c : cases) {
    POINT out{-7, -7};
    EXPECT_EQ(Reader_ClipSegmentToRect(c.inner, c.outer, page, &out), c.answer)
        << c.outer.x << "," << c.outer.y;
    EXPECT_EQ(out.x, c.out.x) << c.outer.x << "," << c.outer.y;
    EXPECT_EQ(out.y, c.out.y) << c.outer.x << "," << c.outer.y;
  }
  POINT out{-7, -7};
  EXPECT_EQ(Reader_ClipSegmentToRect({5, 5}, {500, 5}, RECT{10, 10, 10, 20}, &out), 0);
  // Window coordinates near the integer range do not overflow.
  EXPECT_EQ(Reader_ClipSegmentToRect({0, 0}, {INT_MAX, INT_MAX / 3},
                                     RECT{-1000000000, -1000000000, 1000000000, 1000000000}, &out),
            1);
  EXPECT_EQ(out.x, 1000000000);
}

TEST(DrawingGeometry, HitTests) {
  const CKL_FloatRect box(0, 20, 0, 10);
  EXPECT_TRUE(Reader_PointInRect(20, 10, box));
  EXPECT_FALSE(Reader_PointInRect(20.01f, 5, box));
  EXPECT_TRUE(Reader_PointInEllipse(10, 5, box));
  EXPECT_TRUE(Reader_PointInEllipse(0, 5, box));
  EXPECT_FALSE(Reader_PointInEllipse(0, 0, box));  // the corner
  EXPECT_FALSE(Reader_PointInEllipse(2, 9, box));

  CKL_ArrayTemplate<CKL_PointF> square;
  for (CKL_PointF p : {CKL_PointF{0, 0}, CKL_PointF{10, 0}, CKL_PointF{10, 10}, CKL_PointF{0, 10}})
    square.Add(p);
  CKL_ArrayTemplate<CKL_PointF> triangle;
  for (CKL_PointF p : {CKL_PointF{0, 0}, CKL_PointF{10, 5}, CKL_PointF{0, 10}}) triangle.Add(p);
  struct Case {
    const CKL_ArrayTemplate<CKL_PointF>* points;
    float x, y;
    bool inside;
  } cases[] = {
      {&square, 5, 5, true},    {&square, 15, 5, false},  {&square, -1, 5, false},
      {&triangle, 2, 5, true},  {&triangle, 9, 1, false}, {&triangle, 5, 7, true},
      {&triangle, 5, 8, false}, {nullptr, 1, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Reader_PointInPolygon(c.x, c.y, c.points), c.inside) << c.x << "," << c.y;
  }
  // A point on the level of an edge's upper end does not count that edge:
  // the triangle's apex level (y 10) is outside, its base level inside.
  EXPECT_FALSE(Reader_PointInPolygon(-1, 10, &triangle));
  CKL_ArrayTemplate<CKL_PointF> two;
  two.Add({0, 0});
  two.Add({5, 5});
  EXPECT_FALSE(Reader_PointInPolygon(1, 1, &two));
}

TEST(DrawingGeometry, DistancesAndRectangles) {
  EXPECT_FLOAT_EQ(Reader_DistanceToLine(3, 4, 0, 0, 0, 0), 5);
  EXPECT_FLOAT_EQ(Reader_DistanceToLine(3, 4, 1, 0, 1, 9), 2);
  EXPECT_NEAR(Reader_DistanceToLine(0, 2, -5, -5, 5, 5), std::sqrt(2.0f), 1e-5);

  CKL_FloatRect grown = Reader_DeflateRect(CKL_FloatRect(0, 10, 0, 10), -2, -2);
  EXPECT_FLOAT_EQ(grown.left, -2);
  EXPECT_FLOAT_EQ(grown.right, 12);
  EXPECT_FLOAT_EQ(grown.bottom, -2);
  EXPECT_FLOAT_EQ(grown.top, 12);
  CKL_FloatRect crossed = Reader_DeflateRect(CKL_FloatRect(0, 10, 0, 10), 8, 1);
  EXPECT_FLOAT_EQ(crossed.left, 2);
  EXPECT_FLOAT_EQ(crossed.right, 8);
  CKL_FloatRect sides = Reader_DeflateRectSides(CKL_FloatRect(0, 10, 0, 10), 1, 2, 3, 4);
  EXPECT_FLOAT_EQ(sides.left, 1);
  EXPECT_FLOAT_EQ(sides.bottom, 2);
  EXPECT_FLOAT_EQ(sides.right, 7);
  EXPECT_FLOAT_EQ(sides.top, 6);
  CKL_FloatRect turned = Reader_RotatedRectBounds(CKL_FloatRect(0, 20, 0, 10), 3.14159265 / 2);
  EXPECT_NEAR(turned.left, 5, 1e-4);
  EXPECT_NEAR(turned.right, 15, 1e-4);
  EXPECT_NEAR(turned.bottom, -5, 1e-4);
  EXPECT_NEAR(turned.top, 15, 1e-4);
}

// The screen's resolution is read at every call.
TEST(DrawingGeometry, PixelsAsPageUnitsFollowTheScreen) {
  float value = 0, x = 0, y = 0;
  Reader_PixelsToPageUnits(4, &value, 1.0f / 72);
  EXPECT_FLOAT_EQ(value, 1.5f);
  Reader_PixelSizeToPageUnits(96, 48, &x, &y, 1.0f / 72);
  EXPECT_FLOAT_EQ(x, 72);
  EXPECT_FLOAT_EQ(y, 36);
  plat::SetScreenResolution(120, 144);
  Reader_PixelsToPageUnits(4, &value, 1.0f / 72);
  EXPECT_FLOAT_EQ(value, 1.0f);
  Reader_PixelSizeToPageUnits(96, 48, &x, &y, 2.0f / 72);
  EXPECT_FLOAT_EQ(x, 28.8f);
  EXPECT_FLOAT_EQ(y, 12);
  plat::SetScreenResolution(0, 0);
  Reader_PixelsToPageUnits(4, &value, 1.0f / 72);
  EXPECT_FLOAT_EQ(value, 1.5f);
}

}  // namespace
}  // namespace drawinggeometry_test
