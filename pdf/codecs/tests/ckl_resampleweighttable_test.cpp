#include "pdf/codecs/ckl_resampleweighttable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

std::vector<KL_INT32> Weights(const KL_ResampleWeights* e) {
  std::vector<KL_INT32> w;
  for (KL_INT32 j = e->start; j <= e->end; ++j) w.push_back(e->weights[j - e->start]);
  return w;
}

TEST(ResampleWeightTable, ShrinkingDropsTheZeroOverlapAtTheEnd) {
  CKL_ResampleWeightTable t;
  ASSERT_TRUE(t.Build(4, 0, 4, 10, 0, 10, true));
  const KL_ResampleWeights* e = t.GetEntry(0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->start, 0);
  EXPECT_EQ(e->end, 2);
  EXPECT_EQ(Weights(e), (std::vector<KL_INT32>{26214, 26214, 13107}));
  EXPECT_EQ(t.entry_size(), 6);  // ceiling(2.5) + 3
  EXPECT_EQ(t.GetEntry(4), nullptr);
  EXPECT_EQ(t.GetEntry(-1), nullptr);
}

TEST(ResampleWeightTable, EnlargingTwoToFive) {
  CKL_ResampleWeightTable interpolated, nearest;
  ASSERT_TRUE(interpolated.Build(5, 0, 5, 2, 0, 2, true));
  ASSERT_TRUE(nearest.Build(5, 0, 5, 2, 0, 2, false));
  const KL_INT32 expected_nearest[5] = {0, 0, 1, 1, 1};
  for (KL_INT32 p = 0; p < 5; ++p) {
    SCOPED_TRACE(p);
    const KL_ResampleWeights* e = interpolated.GetEntry(p);
    ASSERT_LE(e->end - e->start, 1);
    KL_INT32 sum = 0;
    for (KL_INT32 w : Weights(e)) sum += w;
    EXPECT_EQ(sum, 65536);
    const KL_ResampleWeights* n = nearest.GetEntry(p);
    EXPECT_EQ(n->start, n->end);
    EXPECT_EQ(n->start, expected_nearest[p]);
    EXPECT_EQ(n->weights[0], 65536);
  }
  // s = 1.5 x 0.4 = 0.6 for position 1: pixels 0 and 1, 0.1 of the second.
  const KL_ResampleWeights* e = interpolated.GetEntry(1);
  EXPECT_EQ(e->start, 0);
  EXPECT_EQ(e->end, 1);
  EXPECT_EQ(e->weights[1], 6554);
  EXPECT_EQ(e->weights[0], 65536 - 6554);
  // The edges clamp to a single source pixel.
  EXPECT_EQ(interpolated.GetEntry(0)->end, 0);
  EXPECT_EQ(interpolated.GetEntry(4)->start, 1);
}

TEST(ResampleWeightTable, RandomLengthsSumToOneAndStayInTheirEntries) {
  std::mt19937 rng(46);
  for (int round = 0; round < 400; ++round) {
    const KL_INT32 src = std::uniform_int_distribution<KL_INT32>(1, 300)(rng);
    KL_INT32 dest = std::uniform_int_distribution<KL_INT32>(1, 300)(rng);
    if (round % 2) dest = -dest;
    const bool interpolate = round % 3 != 0;
    const KL_INT32 count = std::abs(dest);
    CKL_ResampleWeightTable t;
    ASSERT_TRUE(t.Build(dest, 0, count, src, 0, src, interpolate));
    for (KL_INT32 p = 0; p < count; ++p) {
      const KL_ResampleWeights* e = t.GetEntry(p);
      ASSERT_NE(e, nullptr);
      ASSERT_LE(0, e->start);
      ASSERT_LE(e->start, e->end);
      ASSERT_LT(e->end, src);
      const KL_INT32 n = e->end - e->start + 1;
      ASSERT_LE(n + 2, t.entry_size()) << src << " -> " << dest << " at " << p;
      KL_INT64 sum = 0;
      for (KL_INT32 w : Weights(e)) {
        EXPECT_GE(w, 0);
        sum += w;
      }
      // Each stored weight is rounded on its own.
      EXPECT_NEAR(sum, 65536, n) << src << " -> " << dest << " at " << p;
    }
  }
}

TEST(ResampleWeightTable, UnusableSizesFail) {
  CKL_ResampleWeightTable t;
  EXPECT_FALSE(t.Build(0, 0, 4, 10, 0, 10, true));
  EXPECT_FALSE(t.Build(4, 4, 4, 10, 0, 10, true));
  EXPECT_FALSE(t.Build(4, 0, 4, 0, 0, 0, true));
  // Entry size x destination positions past what can be allocated.
  EXPECT_FALSE(t.Build(1, 0, 0x7fffffff, 0x7fffffff, 0, 0x7fffffff, true));
  EXPECT_EQ(t.GetEntry(0), nullptr);
}

TEST(HorzWeightTable, ShrinkingTakesTheRoundedSourceColumn) {
  CKL_HorzWeightTable t;
  ASSERT_TRUE(t.Build(4, 10, true));
  const KL_INT32 expected[4] = {0, 3, 5, 8};  // KL_Round(i x 2.5)
  for (KL_INT32 i = 0; i < 4; ++i) {
    EXPECT_EQ(t.GetEntry(i)->src1, expected[i]);
    EXPECT_EQ(t.GetEntry(i)->src2, expected[i]);
    EXPECT_EQ(t.GetEntry(i)->weight1, 65536);
  }
  EXPECT_EQ(t.GetEntry(4), nullptr);
}

TEST(HorzWeightTable, EnlargingBlendsNeighboursAndFillsTheTail) {
  CKL_HorzWeightTable on, off;
  ASSERT_TRUE(on.Build(10, 4, true));
  ASSERT_TRUE(off.Build(10, 4, false));
  // scale 2.5: source 0 lands on 0, 1 on 3, 2 on 5; the last source pixel
  // (at 8) fills every column after 5.
  struct Row {
    KL_INT32 s1, s2, w1_on;
  } rows[10] = {{0, 0, 65536}, {0, 1, 43691}, {0, 1, 21845}, {1, 1, 65536}, {1, 2, 32768},
                {2, 2, 65536}, {3, 3, 65536}, {3, 3, 65536}, {3, 3, 65536}, {3, 3, 65536}};
  for (KL_INT32 j = 0; j < 10; ++j) {
    SCOPED_TRACE(j);
    const KL_TwoTapWeights* a = on.GetEntry(j);
    EXPECT_EQ(a->src1, rows[j].s1);
    EXPECT_EQ(a->src2, rows[j].s2);
    EXPECT_EQ(a->weight1, rows[j].w1_on);
    EXPECT_EQ(a->weight1 + a->weight2, 65536);
    const KL_TwoTapWeights* b = off.GetEntry(j);
    EXPECT_EQ(b->src1, rows[j].s1);
    EXPECT_EQ(b->weight1, 65536);
    EXPECT_EQ(b->weight2, 0);
  }
}

TEST(VertWeightTable, AnchorsAndBlendedRows) {
  CKL_VertWeightTable t;
  ASSERT_TRUE(t.Build(5, 2));
  // scale 2.5: anchors 0 and 2; rows 3 and 4 repeat the last anchor.
  struct Row {
    KL_INT32 a, b, w1;
  } rows[5] = {{0, 0, 65536}, {0, 2, 32768}, {2, 2, 65536}, {2, 2, 65536}, {2, 2, 65536}};
  for (KL_INT32 i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t.GetEntry(i)->src1, rows[i].a);
    EXPECT_EQ(t.GetEntry(i)->src2, rows[i].b);
    EXPECT_EQ(t.GetEntry(i)->weight1, rows[i].w1);
    EXPECT_EQ(t.GetEntry(i)->weight1 + t.GetEntry(i)->weight2, 65536);
  }
  CKL_VertWeightTable same;
  ASSERT_TRUE(same.Build(3, 6));
  for (KL_INT32 i = 0; i < 3; ++i) EXPECT_EQ(same.GetEntry(i)->src1, i);
  EXPECT_FALSE(same.Build(0, 6));
  EXPECT_EQ(same.GetEntry(0), nullptr);
}

TEST(SelectTransformMethod, Table) {
  struct Case {
    KL_INT32 target, source, method;
  } cases[] = {
      {24, 0x220, 9},    {0x220, 0x220, 11}, {32, 0x220, 11},   {0x220, 8, 12},  {32, 8, 8},
      {24, 1, 8},        {8, 24, 4},         {0x108, 0x120, 5}, {8, 0x108, 2},   {8, 8, 3},
      {8, 0x101, 1},     {24, 0x101, 6},     {0x220, 0x108, 7}, {24, 0x120, 10}, {1, 0x101, 0},
      {0x101, 0x101, 0}, {1, 8, -1},         {1, 0x220, -1},    {16, 24, -1},    {24, 16, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SelectTransformMethod(c.target, c.source), c.method)
        << std::hex << c.target << " " << c.source;
  }
}

}  // namespace
