// Free text geometry helpers: cloud bump counts (with the cap on file
// sizes), callout line attachment, rectangle fitting and the minimum size.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "markup/types/freetext/creader_freetextannot.h"
#include "markup/types/freetext/reader_freetextgeometry.h"
#include "markup/types/tests/freetext_test_support.h"

namespace freetextgeometry_test {
namespace {

using freetexttest::FreeTextSetup;
using freetexttest::PageSpec;

void ExpectRect(const CKL_FloatRect& actual, const CKL_FloatRect& expected) {
  EXPECT_FLOAT_EQ(actual.left, expected.left);
  EXPECT_FLOAT_EQ(actual.right, expected.right);
  EXPECT_FLOAT_EQ(actual.bottom, expected.bottom);
  EXPECT_FLOAT_EQ(actual.top, expected.top);
}

TEST(FreeTextGeometry, CloudBumpCountsAreBoundedForAnyRectangle) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct {
    CKL_FloatRect rect;
    int intensity;
    int bumps;
  } cases[] = {
      {{0, 100, 0, 50}, 1, 37},
      {{0, 100, 0, 50}, 0, 25},
      {{0, 100, 0, 50}, 2, 25},
      {{0, 1, 0, 1}, 1, 2},
      {{0, 14400, 0, 14400}, 1, 7200},
      {{0, 1e9f, 0, 1e9f}, 1, kMaxCloudBumps},
      {{0, 1e30f, 0, 1e30f}, 0, kMaxCloudBumps},
      {{0, inf, 0, 10}, 1, 2},
      {{0, nan, 0, 10}, 1, 2},
      {{100, 0, 50, 0}, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rect.right);
    EXPECT_EQ(Reader_GetCloudBumpCount(c.rect, c.intensity), c.bumps);
  }
}

TEST(FreeTextGeometry, CalloutLineMeetsTheSideTheStartFaces) {
  const CKL_FloatRect box(100, 200, 100, 150);
  struct {
    CKL_PointF start;
    CKL_PointF knee, end;
  } cases[] = {
      {{50, 125}, {88, 125}, {100, 125}},    // left
      {{260, 10}, {212, 125}, {200, 125}},   // right
      {{150, 20}, {150, 88}, {150, 100}},    // below
      {{150, 300}, {150, 162}, {150, 150}},  // above
      {{120, 125}, {88, 125}, {100, 125}},   // inside, left half
      {{180, 125}, {212, 125}, {200, 125}},  // inside, right half
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start.x);
    CKL_PointF knee, end;
    Reader_AttachCalloutLine(c.start, box, 12, knee, end);
    EXPECT_FLOAT_EQ(knee.x, c.knee.x);
    EXPECT_FLOAT_EQ(knee.y, c.knee.y);
    EXPECT_FLOAT_EQ(end.x, c.end.x);
    EXPECT_FLOAT_EQ(end.y, c.end.y);
  }
}

TEST(FreeTextGeometry, FittingMovesOrClips) {
  const CKL_FloatRect box(0, 100, 0, 100);
  ExpectRect(Reader_FitRectInBox(CKL_FloatRect(90, 120, 10, 30), box, 0),
             CKL_FloatRect(70, 100, 10, 30));
  ExpectRect(Reader_FitRectInBox(CKL_FloatRect(-10, 20, 90, 110), box, 0),
             CKL_FloatRect(0, 30, 80, 100));
  ExpectRect(Reader_FitRectInBox(CKL_FloatRect(90, 120, 10, 30), box, 1),
             CKL_FloatRect(90, 100, 10, 30));
  // Too large to move: cut.
  ExpectRect(Reader_FitRectInBox(CKL_FloatRect(-10, 200, 10, 30), box, 0),
             CKL_FloatRect(0, 100, 10, 30));
  // Reversed input is normalised first.
  ExpectRect(Reader_FitRectInBox(CKL_FloatRect(120, 90, 30, 10), box, 0),
             CKL_FloatRect(70, 100, 10, 30));
  const CKL_PointF p = Reader_ClampPointToRect({-5, 150}, box);
  EXPECT_FLOAT_EQ(p.x, 0);
  EXPECT_FLOAT_EQ(p.y, 100);
  ExpectRect(Reader_UnionRect(CKL_FloatRect(0, 10, 0, 10), CKL_FloatRect(5, 20, -5, 8)),
             CKL_FloatRect(0, 20, -5, 10));
}

TEST(FreeTextGeometry, MinimumSizeKeepsTheCornerThatStayed) {
  // A plain text box with border 1: at least 4 wide and 14 high.
  FreeTextSetup setup({PageSpec{0, {"/Subtype /FreeText /Rect [100 100 200 200]"}}});
  auto annot = setup.Make(0);
  ASSERT_TRUE(annot);
  // The upper right corner dragged towards the lower left one.
  ExpectRect(annot->EnforceMinimumSize(CKL_FloatRect(100, 102, 100, 105)),
             CKL_FloatRect(100, 104, 100, 114));
  ExpectRect(annot->GetRect(), CKL_FloatRect(100, 104, 100, 114));
  // The lower left corner dragged towards the upper right one.
  ExpectRect(annot->EnforceMinimumSize(CKL_FloatRect(103, 104, 110, 114)),
             CKL_FloatRect(100, 104, 100, 114));
  // Large enough: written as proposed.
  ExpectRect(annot->EnforceMinimumSize(CKL_FloatRect(10, 60, 10, 60)),
             CKL_FloatRect(10, 60, 10, 60));
  // Neither corner kept: grown from the lower left.
  ExpectRect(annot->EnforceMinimumSize(CKL_FloatRect(0, 1, 0, 1)), CKL_FloatRect(0, 4, 0, 14));
}

}  // namespace
}  // namespace freetextgeometry_test
