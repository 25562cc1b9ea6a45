// The answers regions give without the band sweep, and regions rebuilt from
// rectangles, against the band sweep itself: the same rectangles in the same
// order, so callers see the same regions and complexities.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/internal/region.h"

namespace {

using plat::gdi::Region;

std::string Describe(const Region& r) {
  std::string s;
  for (const RECT& q : r.rects())
    s += "[" + std::to_string(q.left) + "," + std::to_string(q.top) + "," +
         std::to_string(q.right) + "," + std::to_string(q.bottom) + "]";
  return s.empty() ? "(empty)" : s;
}

Region Union(const std::vector<RECT>& rects) {
  Region out;
  for (const RECT& r : rects) out = Region::CombineBands(out, Region(r), RGN_OR);
  return out;
}

// Every operation both ways; counts the answers found without the sweep.
void ExpectSameAsSweep(const Region& a, const Region& b, int* plain, const std::string& what) {
  for (int op = RGN_AND; op <= RGN_DIFF; ++op) {
    const Region swept = Region::CombineBands(a, b, op);
    Region quick;
    if (Region::CombinePlain(a, b, op, &quick)) {
      ++*plain;
      EXPECT_EQ(Describe(quick), Describe(swept))
          << what << " op " << op << ": " << Describe(a) << " with " << Describe(b);
      EXPECT_EQ(quick.Complexity(), swept.Complexity());
    }
    EXPECT_EQ(Describe(Region::Combine(a, b, op)), Describe(swept)) << what << " op " << op;
  }
}

TEST(RegionPlainAnswers, MatchTheBandSweep) {
  struct Case {
    const char* name;
    std::vector<RECT> a, b;  // each the union of its rectangles
  };
  const Case cases[] = {
      {"both empty", {}, {}},
      {"empty and rectangle", {}, {{0, 0, 10, 10}}},
      {"rectangle and empty", {{0, 0, 10, 10}}, {}},
      {"empty rectangle", {{5, 5, 5, 9}}, {{0, 0, 10, 10}}},
      {"inverted rectangles", {{10, 10, 0, 0}}, {{12, 8, 4, 2}}},
      {"equal", {{0, 0, 10, 10}}, {{0, 0, 10, 10}}},
      {"equal complex", {{0, 0, 10, 10}, {5, 5, 20, 20}}, {{5, 5, 20, 20}, {0, 0, 10, 10}}},
      {"touching left and right", {{0, 0, 10, 10}}, {{10, 0, 20, 10}}},
      {"touching, bands differ", {{0, 0, 10, 10}}, {{10, 2, 20, 12}}},
      {"touching top and bottom", {{0, 0, 10, 10}}, {{0, 10, 10, 20}}},
      {"touching below, sides differ", {{0, 0, 10, 10}}, {{1, 10, 10, 20}}},
      {"touching corners", {{0, 0, 10, 10}}, {{10, 10, 20, 20}}},
      {"apart", {{0, 0, 10, 10}}, {{30, 40, 50, 60}}},
      {"overlapping in one band", {{0, 0, 10, 10}}, {{5, 0, 15, 10}}},
      {"overlapping in one column", {{0, 0, 10, 10}}, {{0, 5, 10, 15}}},
      {"crossing", {{0, 4, 20, 8}}, {{8, 0, 12, 20}}},
      {"holds", {{0, 0, 20, 20}}, {{5, 5, 10, 10}}},
      {"held", {{5, 5, 10, 10}}, {{0, 0, 20, 20}}},
      {"holds, sharing edges", {{0, 0, 20, 20}}, {{0, 0, 20, 10}}},
      {"holds a complex one", {{0, 0, 40, 40}}, {{1, 1, 5, 5}, {10, 10, 30, 12}}},
      {"held complex", {{1, 1, 5, 5}, {10, 10, 30, 12}}, {{0, 0, 40, 40}}},
      {"complex boxes apart", {{0, 0, 5, 5}, {6, 6, 9, 9}}, {{20, 0, 25, 5}, {30, 9, 31, 10}}},
      {"complex boxes touching", {{0, 0, 5, 5}, {6, 6, 9, 9}}, {{9, 0, 12, 9}}},
      {"box overlaps, rectangles apart", {{0, 0, 5, 5}, {10, 10, 15, 15}}, {{6, 6, 9, 9}}},
      {"rectangle holds box of a ring",
       {{0, 0, 30, 30}},
       {{0, 0, 30, 5}, {0, 25, 30, 30}, {0, 0, 5, 30}, {25, 0, 30, 30}}},
  };
  int plain = 0;
  for (const Case& c : cases) {
    const Region a = Union(c.a), b = Union(c.b);
    ExpectSameAsSweep(a, b, &plain, c.name);
    ExpectSameAsSweep(b, a, &plain, std::string(c.name) + " (swapped)");
  }
  EXPECT_GT(plain, 100);

  // Random rectangles on a small field, so that edges often meet, and
  // regions of a few of them; each one also against its own copy.
  std::mt19937 rng(330);
  auto coord = [&] { return static_cast<int>(rng() % 24) - 4; };
  auto random_region = [&] {
    std::vector<RECT> rects(1 + rng() % (rng() % 3 ? 1 : 4));
    for (RECT& r : rects) r = RECT{coord(), coord(), coord(), coord()};
    return Union(rects);
  };
  plain = 0;
  for (int i = 0; i < 20000; ++i) {
    const Region a = random_region();
    const Region b = rng() % 8 ? random_region() : a;
    ExpectSameAsSweep(a, b, &plain, "random " + std::to_string(i));
    if (HasFailure()) break;
  }
  EXPECT_GT(plain, 20000);
}

TEST(RegionPlainAnswers, RectanglesRebuildAsTheirUnion) {
  const std::vector<std::vector<RECT>> cases = {
      {},
      {{3, 3, 3, 9}, {9, 1, 2, 2}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 10, 20, 20}},
      {{0, 0, 10, 10}, {0, 0, 10, 10}},
      {{0, 0, 10, 10}, {20, 0, 30, 10}, {0, 10, 10, 20}, {20, 10, 30, 20}},
      {{0, 0, 10, 5}, {20, 0, 30, 5}, {0, 5, 10, 8}},
      {{50, 50, 0, 0}, {25, 0, 30, 100}},
  };
  for (const auto& rects : cases)
    EXPECT_EQ(Describe(Region::FromRects(rects)), Describe(Union(rects)));
  // The boxes of a page crowded with notes, most bands meeting a few of
  // thousands: invalidated together by a Select All.
  std::vector<RECT> notes;
  for (int i = 0; i < 1500; ++i)
    notes.push_back(RECT{i * 7 % 580, i * 13 % 760, i * 7 % 580 + 16, i * 13 % 760 + 16});
  EXPECT_EQ(Describe(Region::FromRects(notes)), Describe(Union(notes)));
  // Tall boxes each starting a band below the one before: every band meets
  // most of them, and the list is united in halves.
  std::vector<RECT> tall;
  for (int i = 0; i < 400; ++i) tall.push_back(RECT{i * 3, i, i * 3 + 2, 1000 + i});
  EXPECT_EQ(Describe(Region::FromRects(tall)), Describe(Union(tall)));
  // Random lists, short and long, and the banded data of the result read
  // back as it stands.
  std::mt19937 rng(17);
  for (int i = 0; i < 3000; ++i) {
    std::vector<RECT> rects(rng() % (i % 10 ? 12 : 150));
    for (RECT& r : rects) {
      const int x = static_cast<int>(rng() % 60), y = static_cast<int>(rng() % 60);
      r = RECT{x, y, x + static_cast<int>(rng() % 20) - 3, y + static_cast<int>(rng() % 20) - 3};
    }
    const Region want = Union(rects);
    ASSERT_EQ(Describe(Region::FromRects(rects)), Describe(want)) << "list " << i;
    ASSERT_EQ(Describe(Region::FromRects(want.rects())), Describe(want)) << "list " << i;
  }
}

// The sweep itself point by point: a region of many bands with a few boxes
// above, across, inside and below it (only the bands a box crosses are
// swept, the rest kept), against the region every point of the field says
// it must be, built row by row in the banded form.
TEST(RegionPlainAnswers, TheBandSweepHoldsEveryPointOfItsOperation) {
  std::mt19937 rng(331);
  auto boxes = [&](int count, int field, int size) {
    std::vector<RECT> rects(static_cast<size_t>(count));
    for (RECT& r : rects) {
      const int x = static_cast<int>(rng() % field), y = static_cast<int>(rng() % field);
      r = RECT{x, y, x + 1 + static_cast<int>(rng() % size),
               y + 1 + static_cast<int>(rng() % size)};
    }
    return Region::FromRects(rects);
  };
  for (int i = 0; i < 600; ++i) {
    const Region a = boxes(1 + static_cast<int>(rng() % 40), 60, 12);
    // A box or a few, often on the edges of a's bands.
    Region b = i % 5 ? boxes(1 + static_cast<int>(rng() % 3), 70, 16) : Region(RECT{0, 0, 0, 0});
    if (i % 7 == 0 && !a.empty()) {
      const RECT& band = a.rects()[rng() % a.rects().size()];
      b = Region(RECT{band.left - 2, band.bottom, band.right + 3, band.bottom + 4});
    }
    for (const auto& [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
      for (int op = RGN_AND; op <= RGN_DIFF; ++op) {
        std::vector<plat::gdi::Span> spans;
        for (int row = -2; row < 90; ++row)
          for (int col = -4; col < 95; ++col) {
            const bool in_x = x.Contains(col, row), in_y = y.Contains(col, row);
            const bool in = op == RGN_AND   ? in_x && in_y
                            : op == RGN_OR  ? in_x || in_y
                            : op == RGN_XOR ? in_x != in_y
                                            : in_x && !in_y;
            if (in) spans.push_back({row, col, col + 1});
          }
        ASSERT_EQ(Describe(Region::CombineBands(x, y, op)),
                  Describe(Region::FromSpans(std::move(spans))))
            << "case " << i << " op " << op << ": " << Describe(x) << " with " << Describe(y);
      }
    }
  }
}

// A box folded into a region of many bands (an update region growing note
// by note): the union with one rectangle gives the band sweep's rectangles,
// and a region covers a rectangle exactly when it holds each of its points.
TEST(RegionPlainAnswers, OneRectangleUnitesAsTheSweepAndIsCoveredPointByPoint) {
  std::mt19937 rng(3310);
  for (int i = 0; i < 3000; ++i) {
    std::vector<RECT> rects(1 + rng() % 30);
    for (RECT& r : rects) {
      const int x = static_cast<int>(rng() % 50), y = static_cast<int>(rng() % 50);
      r = RECT{x, y, x + 1 + static_cast<int>(rng() % 14), y + 1 + static_cast<int>(rng() % 14)};
    }
    const Region a = Region::FromRects(rects);
    // A box anywhere, or one on the edges of one of a's rectangles, or
    // one inside one of them.
    const int x = static_cast<int>(rng() % 60) - 5, y = static_cast<int>(rng() % 60) - 5;
    RECT box{x, y, x + static_cast<int>(rng() % 16), y + static_cast<int>(rng() % 16)};
    const RECT& some = a.rects()[rng() % a.rects().size()];
    if (i % 3 == 1) box = RECT{some.left - 1, some.bottom, some.right, some.bottom + 3};
    if (i % 3 == 2)
      box = RECT{some.left, some.top, some.left + 1 + static_cast<int>(rng() % 4),
                 some.top + 1 + static_cast<int>(rng() % 20)};
    ASSERT_EQ(Describe(Region::UniteRect(a, box)),
              Describe(Region::CombineBands(a, Region(box), RGN_OR)))
        << "case " << i << ": " << Describe(a) << " with " << Describe(Region(box));
    bool all = true;
    for (int row = box.top; row < box.bottom && all; ++row)
      for (int col = box.left; col < box.right && all; ++col) all = a.Contains(col, row);
    ASSERT_EQ(a.Covers(box), all) << "case " << i << ": " << Describe(a);
  }
}

// A clip narrowed to one box under a region of many bands (each note drawn
// under the repaint of a Select All): the intersection with one rectangle,
// either way round, gives the band sweep's rectangles.
TEST(RegionPlainAnswers, OneRectangleIntersectsAsTheSweep) {
  std::mt19937 rng(3311);
  for (int i = 0; i < 3000; ++i) {
    std::vector<RECT> rects(2 + rng() % 30);
    for (RECT& r : rects) {
      const int x = static_cast<int>(rng() % 50), y = static_cast<int>(rng() % 50);
      r = RECT{x, y, x + 1 + static_cast<int>(rng() % 14), y + 1 + static_cast<int>(rng() % 14)};
    }
    const Region a = Region::FromRects(rects);
    // A box anywhere (empty ones too), one on the edges of one of a's
    // rectangles, one inside one of them, or one across a's spans.
    const int x = static_cast<int>(rng() % 60) - 5, y = static_cast<int>(rng() % 60) - 5;
    RECT box{x, y, x + static_cast<int>(rng() % 16), y + static_cast<int>(rng() % 16)};
    const RECT& some = a.rects()[rng() % a.rects().size()];
    if (i % 4 == 1) box = RECT{some.left - 1, some.top, some.right, some.bottom + 3};
    if (i % 4 == 2)
      box = RECT{some.left, some.top, some.left + 1 + static_cast<int>(rng() % 4),
                 some.top + 1 + static_cast<int>(rng() % 20)};
    if (i % 4 == 3) box = RECT{some.left + 1, -5, some.right + 2, 70};
    const std::string sweep = Describe(Region::CombineBands(a, Region(box), RGN_AND));
    ASSERT_EQ(Describe(Region::IntersectRect(a, box)), sweep)
        << "case " << i << ": " << Describe(a) << " with " << Describe(Region(box));
    ASSERT_EQ(Describe(Region::Combine(a, Region(box), RGN_AND)), sweep) << "case " << i;
    ASSERT_EQ(Describe(Region::Combine(Region(box), a, RGN_AND)), sweep) << "case " << i;
  }
}

// The box of a region's rectangles, read from them one by one.
RECT BoxOfRectangles(const Region& r) {
  if (r.rects().empty()) return RECT{0, 0, 0, 0};
  RECT b = r.rects().front();
  for (const RECT& q : r.rects()) {
    b.left = std::min(b.left, q.left);
    b.top = std::min(b.top, q.top);
    b.right = std::max(b.right, q.right);
    b.bottom = std::max(b.bottom, q.bottom);
  }
  return b;
}

// The bounds a region keeps with its rectangles stay their box through
// every way a region is made or changed: the operations, unions and
// intersections with one rectangle, rebuilds, offsets, copies and moves,
// from none, one and many rectangles to any other count.
TEST(RegionStore, BoundsAreTheBoxOfItsRectanglesAfterEveryChange) {
  std::mt19937 rng(3312);
  auto boxes = [&](int count) {
    std::vector<RECT> rects(static_cast<size_t>(count));
    for (RECT& r : rects) {
      const int x = static_cast<int>(rng() % 60) - 10, y = static_cast<int>(rng() % 60) - 10;
      r = RECT{x, y, x + static_cast<int>(rng() % 16), y + static_cast<int>(rng() % 16)};
    }
    return rects;
  };
  Region r;
  int many = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::vector<RECT> rects = boxes(1 + static_cast<int>(rng() % 6));
    const Region other = Region::FromRects(rects);
    switch (rng() % 8) {
      case 0:
        r = Region::Combine(r, other, static_cast<int>(RGN_AND + rng() % 4));
        break;
      case 1:
        r = Region::CombineBands(other, r, static_cast<int>(RGN_AND + rng() % 4));
        break;
      case 2:
        r = Region::UniteRect(r, rects.front());
        break;
      case 3:
        r = Region::IntersectRect(r, RECT{-5, -5, 40 + static_cast<int>(rng() % 20), 50});
        break;
      case 4:
        r.Offset(static_cast<int>(rng() % 9) - 4, static_cast<int>(rng() % 9) - 4);
        break;
      case 5: {
        Region moved = std::move(r);
        r = Region::FromRects(moved.rects());
        ASSERT_EQ(Describe(r), Describe(moved));
        break;
      }
      case 6:
        r = i % 3 ? Region::Combine(r, other, RGN_OR) : Region(rects.front());
        break;
      default: {
        const Region copy = r;
        r = copy;
        break;
      }
    }
    if (r.rects().size() > 1) ++many;
    const RECT want = BoxOfRectangles(r), got = r.Bounds();
    ASSERT_TRUE(got.left == want.left && got.top == want.top && got.right == want.right &&
                got.bottom == want.bottom)
        << "step " << i << ": " << Describe(r);
  }
  // Most steps end on regions of many rectangles, whose bounds are kept.
  EXPECT_GT(many, 1500);
}

// Whether the region's rectangles live inside the object itself (a region
// of one rectangle is kept without a heap block).
bool HeldInline(const Region& r) {
  const auto* p = reinterpret_cast<const unsigned char*>(r.rects().data());
  const auto* self = reinterpret_cast<const unsigned char*>(&r);
  return p >= self && p < self + sizeof r;
}

// The store of rectangles at its edges: no, one and two rectangles through
// copies, moves, self-assignment, and growth from one to many and back.
TEST(RegionStore, KeepsItsRectanglesThroughCopiesMovesAndGrowth) {
  const RECT a{0, 0, 10, 10}, b{20, 0, 30, 10};
  const Region none, one(a), two = Region::Combine(Region(a), Region(b), RGN_OR);
  ASSERT_EQ(Describe(two), "[0,0,10,10][20,0,30,10]");
  const struct {
    const char* name;
    const Region& source;
    std::string want;
    int complexity;
  } cases[] = {
      {"empty", none, "(empty)", NULLREGION},
      {"one", one, "[0,0,10,10]", SIMPLEREGION},
      {"two", two, "[0,0,10,10][20,0,30,10]", COMPLEXREGION},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Region copy = c.source;
    EXPECT_EQ(Describe(copy), c.want);
    EXPECT_EQ(copy.Complexity(), c.complexity);
    EXPECT_EQ(copy.empty(), c.complexity == NULLREGION);
    EXPECT_TRUE(copy == c.source);
    const Region& same = copy;
    copy = same;
    EXPECT_EQ(Describe(copy), c.want);
    Region moved = std::move(copy);
    EXPECT_EQ(Describe(moved), c.want);
    EXPECT_EQ(moved.Complexity(), c.complexity);
    // A region moved from stays consistent: its size, emptiness and
    // complexity agree.
    EXPECT_EQ(copy.empty(), copy.rects().empty());
    EXPECT_EQ(copy.Complexity(), copy.rects().empty()       ? NULLREGION
                                 : copy.rects().size() == 1 ? SIMPLEREGION
                                                            : COMPLEXREGION);
    copy = moved;
    EXPECT_EQ(Describe(copy), c.want);
    // Assigning over a region of each other size replaces it wholly.
    for (const Region* over : {&none, &one, &two}) {
      Region target = *over;
      target = c.source;
      EXPECT_EQ(Describe(target), c.want);
      Region from = c.source;
      target = *over;
      target = std::move(from);
      EXPECT_EQ(Describe(target), c.want);
    }
    Region offset = c.source;
    offset.Offset(5, -5);
    Region back = offset;
    back.Offset(-5, 5);
    EXPECT_EQ(Describe(back), c.want);
    if (c.complexity == SIMPLEREGION) {
      EXPECT_TRUE(HeldInline(copy));
      EXPECT_TRUE(HeldInline(moved));
      EXPECT_EQ(Describe(offset), "[5,-5,15,5]");
    }
  }
  // One rectangle grows into many and shrinks back to one, and the region
  // in every state answers as one built afresh.
  Region grown(a);
  grown = Region::Combine(grown, Region(b), RGN_OR);
  EXPECT_EQ(Describe(grown), Describe(two));
  grown = Region::Combine(grown, Region(RECT{0, 20, 30, 30}), RGN_OR);
  EXPECT_EQ(Describe(grown), "[0,0,10,10][20,0,30,10][0,20,30,30]");
  EXPECT_TRUE(grown.Contains(25, 25));
  EXPECT_FALSE(grown.Contains(15, 5));
  grown = Region::Combine(grown, Region(RECT{0, 20, 30, 30}), RGN_AND);
  EXPECT_EQ(Describe(grown), "[0,20,30,30]");
  EXPECT_EQ(grown.Complexity(), SIMPLEREGION);
  EXPECT_TRUE(HeldInline(grown));
  EXPECT_TRUE(grown.Covers(RECT{0, 20, 30, 30}));
  grown = Region::FromRects(two.rects());
  EXPECT_EQ(Describe(grown), Describe(two));
  grown.SetRect(b);
  EXPECT_EQ(Describe(grown), "[20,0,30,10]");
  grown.SetRect(RECT{5, 5, 5, 9});
  EXPECT_TRUE(grown.empty());
  EXPECT_EQ(grown.Bounds().right, 0);
}

}  // namespace
