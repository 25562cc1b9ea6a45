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
      {"a later opaque box beyond its own reach covers only within it",
       {Known(small, {}), Known({0, 0, 25, 60}, {0, 0, 60, 60})},
       {0, 0}},
      {"across 64 pixels, under two later drawings meeting there",
       {Known({60, 20, 70, 30}, {}), Known({0, 0, 200, 60}, {0, 0, 64, 60}),
        Known({0, 0, 200, 60}, {64, 0, 130, 60})},
       {1, 0, 0}},
      {"across 64 pixels, the 65th not covered",
       {Known({60, 20, 70, 30}, {}), Known({0, 0, 200, 60}, {0, 0, 64, 60}),
        Known({0, 0, 200, 60}, {65, 0, 130, 60})},
       {0, 0, 0}},
      {"wider than 128 pixels, wholly under a later drawing",
       {Known({10, 20, 150, 30}, {}), Known({0, 0, 200, 60}, {0, 0, 200, 60})},
       {1, 0}},
      {"wider than 128 pixels, its last pixel out",
       {Known({10, 20, 150, 30}, {}), Known({0, 0, 200, 60}, {0, 0, 149, 60})},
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

CPDF_TVDrawing Drawn(RECT reach) {
  CPDF_TVDrawing drawing;
  drawing.reach = reach;
  drawing.drawn = true;
  return drawing;
}

TEST(CoverMask, OnlyDrawingsReachedOverByLaterOnesAndWhatMeetsThemAreWorthAsking) {
  const RECT area{0, 0, 200, 100};
  const RECT small{20, 20, 30, 30};
  CPDF_TVDrawing off_clip = Drawn({0, 0, 60, 60});
  off_clip.drawn = false;
  struct Case {
    const char* name;
    std::vector<CPDF_TVDrawing> drawings;
    std::vector<uint8_t> worth;
  } cases[] = {
      {"alone", {Drawn(small)}, {0}},
      {"side by side", {Drawn(small), Drawn({40, 20, 50, 30})}, {0, 0}},
      {"reached over by a later one, and that one", {Drawn(small), Drawn({0, 0, 60, 60})}, {1, 1}},
      {"reached over by two later ones together",
       {Drawn(small), Drawn({0, 0, 25, 60}), Drawn({25, 0, 60, 60})},
       {1, 1, 1}},
      {"reached over by an earlier one only", {Drawn({0, 0, 60, 60}), Drawn(small)}, {0, 0}},
      {"partly reached over, a cell's width off", {Drawn(small), Drawn({25, 0, 60, 60})}, {0, 0}},
      {"a later one meeting the one reached over",
       {Drawn(small), Drawn({0, 0, 60, 60}), Drawn({25, 25, 80, 80})},
       {1, 1, 1}},
      {"a later one meeting only the one over it",
       {Drawn(small), Drawn({0, 0, 60, 60}), Drawn({55, 55, 80, 80})},
       {1, 1, 0}},
      {"one not drawn neither covers nor is asked", {Drawn(small), off_clip}, {0, 0}},
      {"outside the area nothing need cover it", {Drawn({300, 300, 310, 310})}, {1}},
      {"a reach with its edges swapped", {Drawn({30, 30, 20, 20}), Drawn({0, 0, 60, 60})}, {1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CPDF_TVCoverMask::FindWorthAsking(c.drawings, area), c.worth) << c.name;
  }
}

TEST(CoverMask, WhereReachesLieThreeDeepEveryDrawingDrawnIsWorthAsking) {
  const RECT area{0, 0, 200, 100};
  const RECT half{0, 0, 200, 50};
  // Five half-area reaches over one another and one alone below them: the
  // one below can hide nothing and nothing can hide it.
  std::vector<CPDF_TVDrawing> drawings{Drawn({0, 60, 10, 70})};
  for (int i = 0; i < 5; ++i) drawings.push_back(Drawn(half));
  EXPECT_EQ(CPDF_TVCoverMask::FindWorthAsking(drawings, area),
            (std::vector<uint8_t>{0, 1, 1, 1, 1, 1}));
  // With a sixth the reaches add up to three times the area.
  drawings.push_back(Drawn(half));
  EXPECT_EQ(CPDF_TVCoverMask::FindWorthAsking(drawings, area), std::vector<uint8_t>(7, 1));
  // Those not drawn count for nothing.
  drawings.back().drawn = false;
  EXPECT_EQ(CPDF_TVCoverMask::FindWorthAsking(drawings, area),
            (std::vector<uint8_t>{0, 1, 1, 1, 1, 1, 0}));
}

// Knowing only the opaque boxes worth asking leaves out what knowing all
// of them does, on crowded and sparse pages of many sizes, part off the
// area, some drawings not known or not drawn.
TEST(CoverMask, WhatIsWorthAskingDecidesAllThatIsLeftOut) {
  const RECT area{3, 5, 203, 131};
  uint32_t state = 12345;
  auto next = [&state](uint32_t range) {
    state = state * 1103515245u + 12345u;
    return static_cast<LONG>((state >> 16) % range);
  };
  size_t left_out = 0;
  size_t asked = 0;
  size_t drawn = 0;
  for (int page = 0; page < 24; ++page) {
    const int count = 10 + page * 6;
    std::vector<CPDF_TVDrawing> all;
    for (int i = 0; i < count; ++i) {
      const LONG size = 6 + next(page % 3 == 0 ? 40 : 16);
      const RECT reach{next(230) - 20, next(160) - 20, 0, 0};
      CPDF_TVDrawing drawing;
      drawing.reach = RECT{reach.left, reach.top, reach.left + size, reach.top + size};
      const LONG inset = next(4);
      drawing.opaque = RECT{reach.left + inset, reach.top + inset,
                            reach.left + size - inset + next(3), reach.top + size - inset};
      drawing.drawn = next(10) != 0;
      drawing.known = drawing.drawn && next(8) != 0;
      all.push_back(drawing);
    }
    const std::vector<uint8_t> worth = CPDF_TVCoverMask::FindWorthAsking(all, area);
    std::vector<CPDF_TVDrawing> some = all;
    for (size_t i = 0; i < some.size(); ++i) {
      ASSERT_TRUE(!worth[i] || all[i].drawn) << page << " " << i;
      some[i].known = some[i].known && worth[i];
      asked += worth[i];
      drawn += all[i].drawn;
    }
    const std::vector<uint8_t> hidden = CPDF_TVCoverMask::FindHidden(all, area);
    EXPECT_EQ(CPDF_TVCoverMask::FindHidden(some, area), hidden) << page;
    for (uint8_t one : hidden) left_out += one;
  }
  // The layouts leave out enough, and spare enough questions, to tell.

  EXPECT_GT(left_out, 100u);
  EXPECT_LT(asked, drawn * 3 / 4);
}

TEST(CoverMask, AnEmptyAreaLeavesOutEverythingKnown) {
  // Nothing of such a page can be painted.
  EXPECT_EQ(CPDF_TVCoverMask::FindHidden({Known({0, 0, 10, 10}, {}), Unknown({0, 0, 10, 10})},
                                         RECT{50, 50, 50, 80}),
            (std::vector<uint8_t>{1, 0}));
}

}  // namespace
}  // namespace cover_mask_test
