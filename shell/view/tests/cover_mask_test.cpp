// Which drawings of a sequence the page slot may leave out: those whose
// every pixel is painted over, opaque, by drawings after them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "shell/view/cpdf_tvcovermask.h"

namespace cover_mask_test {
namespace {

CPDF_TVDrawing Known(RECT reach, RECT opaque) { return {reach, opaque, true}; }
CPDF_TVDrawing Unknown(RECT reach) { return {reach, RECT{}, false}; }

TEST(CoverMask, ADrawingIsLeftOutOnlyWhenLaterOpaqueBoxesCoverAllItsReach) {
  const RECT area{0, 0, 200, 100};
  const RECT small{20, 20, 30, 30};
  struct Case {
    const char* name;
    std::vector<CPDF_TVDrawing> drawings;
    std::vector<uint8_t> hidden;
  } cases[] = {
      {"wholly under one later drawing",
       {Known(small, {}), Known({0, 0, 60, 60}, {10, 10, 40, 40})},
       {1, 0}},
      {"exactly under one later drawing", {Known(small, {}), Known({0, 0, 60, 60}, small)}, {1, 0}},
      {"under two later drawings together",
       {Known(small, {}), Known({0, 0, 60, 60}, {10, 10, 25, 40}),
        Known({0, 0, 60, 60}, {25, 10, 40, 40})},
       {1, 0, 0}},
      {"one pixel out on the right",
       {Known(small, {}), Known({0, 0, 60, 60}, {20, 20, 29, 30})},
       {0, 0}},
      {"one pixel out at the bottom",
       {Known(small, {}), Known({0, 0, 60, 60}, {20, 20, 30, 29})},
       {0, 0}},
      {"a pixel between two later drawings",
       {Known(small, {}), Known({0, 0, 60, 60}, {10, 10, 25, 40}),
        Known({0, 0, 60, 60}, {26, 10, 40, 40})},
       {0, 0, 0}},
      {"under an earlier drawing only",
       {Known({0, 0, 60, 60}, {10, 10, 40, 40}), Known(small, {})},
       {0, 0}},
      {"under a later drawing not known to be opaque",
       {Known(small, {}), Unknown({0, 0, 60, 60})},
       {0, 0}},
      {"a drawing not known is never left out",
       {Unknown(small), Known({0, 0, 60, 60}, {10, 10, 40, 40})},
       {0, 0}},
      {"a later opaque box with nothing in it",
       {Known(small, {}), Known({0, 0, 60, 60}, {30, 30, 10, 10})},
       {0, 0}},
      {"a drawing left out hides nothing itself",
       {Known({60, 20, 70, 30}, {}), Known(small, {60, 20, 70, 30}),
        Known({0, 0, 60, 60}, {10, 10, 40, 40})},
       {0, 1, 0}},
      {"outside the area needs no cover",
       {Known({190, 90, 230, 130}, {}), Known({0, 0, 200, 100}, {185, 85, 300, 300})},
       {1, 0}},
      {"wholly outside the area", {Known({300, 300, 310, 310}, {}), Known(small, small)}, {1, 0}},
      {"a reach given with its edges swapped",
       {Known({30, 30, 20, 20}, {}), Known({0, 0, 60, 60}, {20, 20, 29, 30})},
       {0, 0}},
      {"a chain of drawings each under the next",
       {Known(small, {21, 21, 29, 29}), Known({15, 15, 35, 35}, {16, 16, 34, 34}),
        Known({10, 10, 40, 40}, {11, 11, 39, 39}), Known({0, 0, 60, 60}, {5, 5, 45, 45})},
       {1, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CPDF_TVCoverMask::FindHidden(c.drawings, area), c.hidden) << c.name;
  }
}

TEST(CoverMask, AnEmptyAreaLeavesOutEverythingKnown) {
  // Nothing of such a page can be painted.
  EXPECT_EQ(CPDF_TVCoverMask::FindHidden({Known({0, 0, 10, 10}, {}), Unknown({0, 0, 10, 10})},
                                         RECT{50, 50, 50, 80}),
            (std::vector<uint8_t>{1, 0}));
}

}  // namespace
}  // namespace cover_mask_test
