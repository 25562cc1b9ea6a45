// The rubber's trail cells answer both erase questions as asking every
// trail point in turn would: the reference here asks them so, with the
// erase square and the cut discriminant written out, over drags of
// every spread, strokes of every slope and points no drag gives.
#include "markup/drawing/tools/reader_erasetrail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace erasetrail_test {
namespace {

using Trail = std::vector<CKL_PointF>;

bool ReferenceErases(const Trail& trail, const CKL_PointF& p) {
  for (const CKL_PointF& e : trail) {
    if (std::fabs(static_cast<double>(e.x) - p.x) < 10 &&
        std::fabs(static_cast<double>(e.y) - p.y) < 10)
      return true;
  }
  return false;
}

double ReferenceDiscriminant(const CKL_PointF& p, const CKL_PointF& q, const CKL_PointF& e) {
  const double x1 = p.x, y1 = p.y, x2 = q.x, y2 = q.y, ex = e.x, ey = e.y;
  if (x1 != x2 && y1 != y2) {
    const double k = (y1 - y2) / (x1 - x2);
    const double c = (x1 * y2 - x2 * y1) / (x1 - x2);
    const double b = 2 * (k * c - ex - ey * k);
    return b * b - 4 * (k * k + 1) * (c * c + ex * ex - 2 * c * ey + ey * ey - 9);
  }
  if (x1 != x2) return 8 * ey * y1 - 4 * y1 * y1 - 4 * ey * ey + 36;
  if (y1 != y2) return 4 * ey * ey - 4 * (ey * ey + x1 * x1 - 2 * x1 * ex + ex * ex - 9);
  return 0;
}

bool ReferenceCuts(const Trail& trail, const CKL_PointF& p, const CKL_PointF& q) {
  for (const CKL_PointF& e : trail) {
    const bool between = (p.x < e.x && e.x < q.x) || (q.x < e.x && e.x < p.x);
    if (ReferenceDiscriminant(p, q, e) >= 1 && between) return true;
  }
  return false;
}

// A drag: a random walk of `count` steps of up to `step` units from
// (x, y), as mouse moves over a page at some zoom give.
Trail Walk(std::mt19937& random, int count, float x, float y, float step) {
  std::uniform_real_distribution<float> move(-step, step);
  Trail trail;
  for (int i = 0; i < count; ++i) {
    trail.push_back(CKL_PointF{x, y});
    x += move(random);
    y += move(random);
  }
  return trail;
}

// Checks every point of `stroke` and every segment between two of its
// points (neighbours and far apart, in both directions) against the
// reference; answers how many erased and cut, so a case can ask that it
// tested both answers.
struct Count {
  int erased = 0;
  int cut = 0;
};

Count Compare(const Trail& trail, const std::vector<CKL_PointF>& stroke) {
  const Reader_EraseTrail reach(trail);
  Count count;
  for (size_t i = 0; i < stroke.size(); ++i) {
    const bool erased = ReferenceErases(trail, stroke[i]);
    EXPECT_EQ(reach.ErasesPoint(stroke[i]), erased) << "point " << i;
    count.erased += erased;
    for (size_t j : {i + 1, i + 7, i + stroke.size() / 2}) {
      const CKL_PointF& p = stroke[i];
      const CKL_PointF& q = stroke[j % stroke.size()];
      const bool cut = ReferenceCuts(trail, p, q);
      EXPECT_EQ(reach.CutsSegment(p, q), cut) << "segment " << i << " " << j;
      EXPECT_EQ(reach.CutsSegment(q, p), cut) << "segment " << j << " " << i;
      count.cut += cut;
    }
  }
  return count;
}

TEST(EraseTrail, AnswersAsTheWholeTrailDoesForDragsOfEverySpread) {
  std::mt19937 random(7);
  struct Case {
    int trail_points;
    float step;    // the drag's step: a page at high zoom, or far out
    float spread;  // every other stroke point lies in +-spread around the drag
  } cases[] = {
      {1, 0, 30},         // a click
      {200, 0.05f, 12},   // a drag at the highest zoom: many points in a cell
      {300, 2, 60},       // an ordinary drag
      {400, 40, 3000},    // a drag across a page at a small zoom
      {100, 5000, 4e5f},  // a spread that widens the cells
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    const Trail trail = Walk(random, c.trail_points, 300, 400, c.step);
    // The others lie close to it, so that both answers occur.
    std::uniform_real_distribution<float> around(-c.spread, c.spread), close(-12, 12);
    std::vector<CKL_PointF> stroke;
    for (int i = 0; i < 300; ++i) {
      const CKL_PointF& e = trail[i % trail.size()];
      auto& near = i % 2 ? around : close;
      stroke.push_back(CKL_PointF{e.x + near(random), e.y + near(random)});
    }
    const Count count = Compare(trail, stroke);
    EXPECT_GT(count.erased, 0);
    EXPECT_GT(count.cut, 0);
  }
}

TEST(EraseTrail, AnswersAsTheWholeTrailDoesAtTheEdgesOfEachTest) {
  const Trail trail = {{100, 100}, {100.5f, 100}, {130, 90}};
  // Exactly 10 away is kept, just inside is erased; a horizontal segment
  // is cut by a point less than 3 above it, a vertical one never, a
  // steep one by a point beside its line far from its ends.
  const std::vector<CKL_PointF> stroke = {
      {110, 100},     {109.99f, 100}, {90, 109.99f},  {90.5f, 110},  {100, 102.9f},
      {95, 102.9f},   {105, 103.1f},  {100.2f, 50},   {100.2f, 150}, {99.9f, -1e6f},
      {100.1f, 1e6f}, {129.99f, 0},   {130.01f, 180}, {0, 100},      {1e7f, 100},
  };
  Compare(trail, stroke);
}

TEST(EraseTrail, PointsNoDragGivesAnswerAsTheWholeTrailDoes) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float max = std::numeric_limits<float>::max();
  const Trail wild = {{100, 100},     {nan, 100},  {100, nan},  {inf, 100}, {-inf, -inf},
                      {3e30f, 3e30f}, {2e7f, 100}, {max, -max}, {200, 100}};
  const std::vector<CKL_PointF> stroke = {
      {100, 100},   {nan, nan},    {inf, 100}, {-inf, 100}, {3e30f, 3e30f}, {2e7f, 95},
      {150, 101},   {-inf, 101},   {inf, 99},  {max, 100},  {-max, 100},    {1e30f, -1e30f},
      {199, 1e20f}, {101, -1e20f}, {150, 98},  {0, 0},
  };
  Compare(wild, stroke);
  Compare(Trail{}, stroke);
  Compare(Trail{{nan, nan}}, stroke);
}

}  // namespace
}  // namespace erasetrail_test
