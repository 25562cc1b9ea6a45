// The thumbnail window's fixed rules: the zoom steps, the Extract rule over
// the permission bits and the partner of Swap.
#include <vector>

#include <gtest/gtest.h>

#include "tools/panels/thumbnails/cqv_thumbnailview.h"

namespace thumbnail_rules_test {
namespace {

TEST(ThumbnailRules, ZoomStepsStopAtBothEnds) {
  struct Row {
    double zoom, up, down;
  };
  const Row rows[] = {
      {0.125, 0.18, 0.0625},   {0.0312, 0.0625, 1.0}, {0.6667, 1.0, 0.5},
      {0.12505, 0.18, 0.0625},  // within the tolerance of a step
      {0.2, 0.25, 0.18},       {0.01, 0.0312, 1.0},   {2.0, 1.0, 0.6667},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.zoom);
    EXPECT_DOUBLE_EQ(Thumb_NextZoomUp(row.zoom), row.up);
    EXPECT_DOUBLE_EQ(Thumb_NextZoomDown(row.zoom), row.down);
  }
  EXPECT_TRUE(Thumb_IsLargestZoom(0.6667));
  EXPECT_TRUE(Thumb_IsSmallestZoom(0.03125));
  EXPECT_FALSE(Thumb_IsLargestZoom(0.5));
  EXPECT_FALSE(Thumb_IsSmallestZoom(0.0625));
}

TEST(ThumbnailRules, ExtractReadsThePermissionBitsInBinary) {
  struct Row {
    uint32_t bits;
    bool allowed;
  };
  const Row rows[] = {
      {0xFFFFFFFFu, true},                                   // unrestricted
      {0xFFFFFFFCu, true},                                   // only the two lowest withheld
      {0xFFFFFFECu, false},                                  // extract (16) withheld
      {0xFFFFFFF8u, false},                                  // print (4) withheld
      {0xFFFFF0FCu, false}, {0b111u, true}, {0b100u, true},  // "1" left
      {0b10100u, false},                                     // "101" left
      {0b1u, false},                                         // one digit, last "1"
      {0b10u, true},                                         // two digits, last "0"
      {0u, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bits);
    EXPECT_EQ(Thumb_ExtractAllowed(row.bits), row.allowed);
  }
}

TEST(ThumbnailRules, SwapTakesANeighbourThenTheNearestThenTheNextPage) {
  EXPECT_EQ(Thumb_SwapPartner({}, 7, 8), 6);         // last page: the one before
  EXPECT_EQ(Thumb_SwapPartner({7}, 7, 8), 6);        // only the focus selected
  EXPECT_EQ(Thumb_SwapPartner({}, 2, 8), 3);         // the next page
  EXPECT_EQ(Thumb_SwapPartner({0, 5, 6}, 3, 8), 5);  // the nearest
  EXPECT_EQ(Thumb_SwapPartner({1, 5}, 3, 8), 1);     // a tie: the first found
  EXPECT_EQ(Thumb_SwapPartner({0, 2, 4}, 3, 8), 2);  // a neighbour wins
  EXPECT_EQ(Thumb_SwapPartner({3, 7}, 3, 8), 7);
}

}  // namespace
}  // namespace thumbnail_rules_test
