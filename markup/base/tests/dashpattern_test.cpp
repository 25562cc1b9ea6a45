#include "markup/base/creader_dashpattern.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Pairs(const CReader_DashPattern& pattern) {
  std::string text;
  for (uint32_t i = 0; i < pattern.GetCount(); ++i)
    text += "(" + std::to_string(pattern.GetPair(i).dash) + "," +
            std::to_string(pattern.GetPair(i).gap) + ")";
  return text;
}

CReader_DashPattern Make(std::initializer_list<CReader_DashPair> pairs, int32_t phase = 0) {
  CReader_DashPattern pattern;
  pattern.SetCount(static_cast<uint32_t>(pairs.size()));
  uint32_t i = 0;
  for (const CReader_DashPair& pair : pairs) pattern.GetPair(i++) = pair;
  pattern.SetPhase(phase);
  return pattern;
}

TEST(DashPattern, StylesMapToPatternsAndBack) {
  const struct {
    int32_t style;
    const char* pairs;
    int32_t back;
  } cases[] = {
      {0, "(2,2)", 1},      {1, "(2,2)", 1},      {2, "(3,3)", 2},
      {3, "(4,4)", 3},      {4, "(4,3)(2,3)", 4}, {5, "(4,3)(16,3)", 5},
      {6, "(8,4)(4,4)", 6}, {7, "(8,4)(4,4)", 6}, {-3, "(2,2)", 1},
  };
  for (const auto& c : cases) {
    const CReader_DashPattern pattern = Reader_DashStyleToPattern(c.style);
    EXPECT_EQ(Pairs(pattern), c.pairs) << c.style;
    EXPECT_EQ(pattern.GetPhase(), 0) << c.style;
    EXPECT_EQ(Reader_DashPatternToStyle(pattern), c.back) << c.style;
  }
}

TEST(DashPattern, PatternsOutsideTheStylesGiveZero) {
  EXPECT_EQ(Reader_DashPatternToStyle(Make({{4, 3}, {16, 3}}, 7)), 5);  // phase ignored
  EXPECT_EQ(Reader_DashPatternToStyle(Make({{5, 5}})), 0);
  EXPECT_EQ(Reader_DashPatternToStyle(Make({{2, 2}, {2, 2}, {2, 2}})), 0);
  EXPECT_EQ(Reader_DashPatternToStyle(Make({{2, 2}, {0, 0}})), 0);  // style 1 has one pair
  EXPECT_EQ(Reader_DashPatternToStyle(CReader_DashPattern()), 0);
}

TEST(DashPattern, EqualsComparesPhaseCountAndPairs) {
  EXPECT_TRUE(CReader_DashPattern().Equals(CReader_DashPattern()));
  EXPECT_FALSE(Make({}, 0).Equals(Make({}, 2)));
  EXPECT_TRUE(Make({}, 0).Differs(Make({}, 2)));
  EXPECT_TRUE(Make({{4, 3}, {2, 3}}, 1).Equals(Make({{4, 3}, {2, 3}}, 1)));
  EXPECT_FALSE(Make({{4, 3}, {2, 3}}).Equals(Make({{4, 3}, {2, 4}})));
  EXPECT_FALSE(Make({{4, 3}}).Equals(Make({{4, 3}, {2, 3}})));
  CReader_DashPattern assigned;
  assigned = Make({{8, 4}}, 3);
  EXPECT_TRUE(assigned.Equals(Make({{8, 4}}, 3)));
}

TEST(DashPattern, NormalizeGivesAnEmptyPatternPhaseZero) {
  CReader_DashPattern empty = Make({}, 2);
  empty.Normalize();
  EXPECT_EQ(empty.GetCount(), 0u);
  EXPECT_EQ(empty.GetPhase(), 0);
  CReader_DashPattern kept = Make({{3, 1}}, 2);
  kept.Normalize();
  EXPECT_EQ(Pairs(kept), "(3,1)");
  EXPECT_EQ(kept.GetPhase(), 2);
}

}  // namespace
