#include "markup/drawing/loupe/reader_loupemath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace loupemath_test {

TEST(LoupeMathTest, MagnificationIsBroughtIntoRange) {
  struct Case {
    double in, out;
  };
  // Typed 0 or negative shows 1, 10000 shows 6400, values inside stay.
  const Case cases[] = {{0, 1},     {-5, 1},      {NAN, 1},     {0.5, 0.5},   {1, 1},
                        {200, 200}, {6399, 6399}, {6400, 6400}, {10000, 6400}};
  for (const Case& c : cases) EXPECT_EQ(Reader_LoupeClampMagnify(c.in), c.out) << c.in;
}

TEST(LoupeMathTest, ResizeMagnificationFollowsTheCornerDistance) {
  // A 400 x 300 picture: a corner at the picture's own half sizes is 100 %,
  // half as far on both axes 200 %, on the centre's row or column 6400.
  struct Case {
    int32_t dx, dy;
    double magnify;
  };
  const Case cases[] = {{200, 150, 100}, {-200, 150, 100}, {100, -75, 200},
                        {400, 300, 50},  {0, 150, 6400},   {200, 0, 6400}};
  for (const Case& c : cases)
    EXPECT_NEAR(Reader_LoupeResizeMagnify(400, 300, c.dx, c.dy), c.magnify, 1e-9)
        << c.dx << "," << c.dy;
  // The region drawn for a magnification has the half sizes it came from.
  EXPECT_EQ(Reader_LoupeHalfExtent(400, 200), 100);
  EXPECT_EQ(Reader_LoupeHalfExtent(301, 100), 151);  // 150.5 rounds up
  EXPECT_EQ(Reader_LoupeHalfExtent(400, 6400), 3);   // 3.125
}

TEST(LoupeMathTest, RegionHandlesAreHitWithinThreeExtraPixels) {
  // A 400 x 300 picture at 200 %: the region is 200 x 150 around (500, 400).
  const Reader_LoupeRect region = Reader_LoupeRegion(500, 400, Reader_LoupeHalfExtent(400, 200),
                                                     Reader_LoupeHalfExtent(300, 200));
  EXPECT_EQ(region.left, 400);
  EXPECT_EQ(region.top, 325);
  EXPECT_EQ(region.width, 200);
  EXPECT_EQ(region.height, 150);
  struct Case {
    int32_t x, y, handle;
  };
  const Case cases[] = {
      {400, 325, 1}, {600, 325, 2}, {600, 475, 3}, {400, 475, 4},  // the corners
      {392, 317, 1}, {607, 482, 3},                                // the grown edge
      {391, 325, 0}, {608, 475, 0}, {500, 325, 0}, {500, 400, 0},  // just beyond, or inside
  };
  for (const Case& c : cases)
    EXPECT_EQ(Reader_LoupeHitHandle(region, c.x, c.y), c.handle) << c.x << "," << c.y;
}

TEST(LoupeMathTest, RestoredRectangleIsLargeEnoughAndOnScreen) {
  struct Case {
    Reader_LoupeRect stored, restored;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, {0, 0, 300, 200}},                 // nothing stored
      {{100, 50, 640, 480}, {100, 50, 640, 480}},       // kept as it was
      {{1800, 1000, 400, 300}, {1520, 780, 400, 300}},  // pushed back onto the screen
      {{-40, -10, 250, 100}, {0, 0, 300, 200}},         // grown, then not above or left
      {{10, 10, 3000, 2000}, {0, 0, 3000, 2000}},       // larger than the screen
  };
  for (const Case& c : cases) {
    const Reader_LoupeRect r = Reader_LoupeRestoreRect(c.stored, 1920, 1080);
    EXPECT_EQ(r.left, c.restored.left) << c.stored.left;
    EXPECT_EQ(r.top, c.restored.top) << c.stored.left;
    EXPECT_EQ(r.width, c.restored.width) << c.stored.left;
    EXPECT_EQ(r.height, c.restored.height) << c.stored.left;
  }
}

TEST(LoupeMathTest, MagnifierStepsUpToTenAndDownToOneTenth) {
  std::vector<double> up;
  for (double m = 0.7; up.size() < 12; m = Reader_MagnifierRaise(m)) up.push_back(m);
  // The small steps land exactly on 1 and then the whole steps take over.
  EXPECT_EQ(up, (std::vector<double>{0.7, 0.8, 0.9, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(Reader_MagnifierRaise(9.5), 10);
  EXPECT_EQ(Reader_MagnifierRaise(10), 10);

  std::vector<double> down;
  for (double m = 4; down.size() < 6; m = Reader_MagnifierLower(m)) down.push_back(m);
  EXPECT_EQ(down, (std::vector<double>{4, 3, 2, 1.9, 1.8, 1.7}));
  EXPECT_EQ(Reader_MagnifierLower(0.2), 0.1);
  EXPECT_EQ(Reader_MagnifierLower(0.1), 0.1);
}

}  // namespace loupemath_test
