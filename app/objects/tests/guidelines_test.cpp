// Ruler guide lists of a page view: ordered insertion, exact and near finds.
#include <gtest/gtest.h>

#include "app/objects/document/creader_guidelines.h"

namespace guidelines_test {

TEST(GuideLines, EqualPositionsGoAfterAndRemovalChecksTheIndex) {
  CReader_GuideLines guides;
  EXPECT_EQ(guides.Add(100.0f), 0);
  EXPECT_EQ(guides.Add(50.0f), 0);
  EXPECT_EQ(guides.Add(100.0f), 2);
  EXPECT_EQ(guides.Add(200.0f), 3);
  EXPECT_EQ(guides.Add(100.0f), 3);
  ASSERT_EQ(guides.GetCount(), 5);
  const int32_t found = guides.Find(100.0f);
  EXPECT_GE(found, 1);
  EXPECT_LE(found, 3);
  EXPECT_EQ(guides.Find(99.0f), -1);
  guides.Remove(5);
  guides.Remove(-1);
  EXPECT_EQ(guides.GetCount(), 5);
  guides.Remove(0);
  EXPECT_EQ(guides.GetAt(0), 100.0f);
  guides.Clear();
  EXPECT_EQ(guides.Find(100.0f), -1);
}

TEST(GuideLines, FindNearWithinHalfTheSpan) {
  CReader_GuideLines guides;
  for (float p : {10.0f, 20.0f, 30.0f, 40.0f, 50.0f}) guides.Add(p);
  struct Case {
    float position, a, b;
    int32_t index;
  };
  const Case cases[] = {
      {30.0f, 29.0f, 29.0f, 2},   // exact match, zero tolerance
      {31.0f, 29.0f, 29.0f, -1},  // a = b: nothing but exact
      {31.0f, 28.0f, 34.0f, 2},   // tolerance 3
      {33.0f, 28.0f, 34.0f, -1},  // 3 away: the bounds are open
      {36.0f, 40.0f, 30.0f, 3},   // a > b, tolerance 5: 40 is nearer than 30
      {0.0f, 0.0f, 100.0f, 0},    // everything in reach: the nearest visited
      {54.0f, 50.0f, 60.0f, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(guides.FindNear(c.position, c.a, c.b), c.index)
        << c.position << " " << c.a << " " << c.b;
  CReader_GuideLines empty;
  EXPECT_EQ(empty.FindNear(1.0f, 0.0f, 10.0f), -1);
}

}  // namespace guidelines_test
