#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/interactive/cpdf_variabletext.h"
#include "pdf/interactive/cpdf_variabletextiterator.h"
#include "pdf/interactive/tests/vartext_test_provider.h"
#include "pdf/interactive/tests/vartext_test_util.h"

namespace {

using P = CPDF_TextPlace;

class VarTextPlaceTest : public ::testing::Test {
 protected:
  // Layout rectangle (10, 40) x (20, 120): 30 wide, letters 5, spaces 2.5,
  // lines 10 high.
  void Build(const std::u16string& text, int alignment = PDFVT_ALIGN_LEFT) {
    vt.SetProvider(&provider);
    vt.SetLayoutRect(CKL_FloatRect(10, 40, 20, 120));
    vt.SetFontSize(10);
    vt.SetMultiLine(true);
    vt.SetWordWrap(true);
    vt.SetAlignment(alignment);
    vt.Initialize();
    vt.SetText(View(text), 0, nullptr, nullptr);
    vt.LayoutAll();
  }

  VarTextTestProvider provider;
  CPDF_VariableText vt;
};

TEST_F(VarTextPlaceTest, BeginAndEndPlaces) {
  // Lines: "abc " "def" | "" | "gh".
  Build(u"abc def\n\ngh");
  EXPECT_EQ(vt.GetBeginPlace(), P(0, 0, -1));
  EXPECT_EQ(vt.GetEndPlace(), P(2, 0, 1));
  EXPECT_EQ(vt.GetCharCount(), 11);
  EXPECT_EQ(vt.PlaceToIndex(vt.GetEndPlace()), vt.GetCharCount());
  EXPECT_EQ(vt.IndexToPlace(0), vt.GetBeginPlace());
  EXPECT_EQ(vt.IndexToPlace(vt.GetCharCount()), vt.GetEndPlace());
  EXPECT_EQ(vt.IndexToPlace(999), vt.GetEndPlace());
  EXPECT_EQ(vt.IndexToPlace(-3), vt.GetBeginPlace());
}

TEST_F(VarTextPlaceTest, NextAndPrevWalkLinesAndSections) {
  Build(u"abc def\n\ngh");
  const std::vector<P> walk = {P(0, 0, -1), P(0, 0, 0), P(0, 0, 1), P(0, 0, 2), P(0, 0, 3),
                               P(0, 1, -1), P(0, 1, 4), P(0, 1, 5), P(0, 1, 6), P(1, 0, -1),
                               P(2, 0, -1), P(2, 0, 0), P(2, 0, 1)};
  for (size_t i = 0; i + 1 < walk.size(); ++i) {
    EXPECT_EQ(vt.GetNextPlace(walk[i]), walk[i + 1]) << i;
    EXPECT_EQ(vt.GetPrevPlace(walk[i + 1]), walk[i]) << i;
  }
  EXPECT_EQ(vt.GetNextPlace(vt.GetEndPlace()), vt.GetEndPlace());
  EXPECT_EQ(vt.GetPrevPlace(vt.GetBeginPlace()), vt.GetBeginPlace());
  // Out-of-range sections clamp.
  EXPECT_EQ(vt.GetNextPlace(P(-4, 0, 0)), vt.GetBeginPlace());
  EXPECT_EQ(vt.GetPrevPlace(P(9, 0, 0)), vt.GetEndPlace());
}

TEST_F(VarTextPlaceTest, FlatIndicesRoundTrip) {
  Build(u"abc def\n\ngh");
  const std::vector<std::pair<int, P>> cases = {{0, P(0, 0, -1)}, {3, P(0, 0, 2)}, {4, P(0, 0, 3)},
                                                {5, P(0, 1, 4)},  {7, P(0, 1, 6)}, {8, P(1, 0, -1)},
                                                {9, P(2, 0, -1)}, {11, P(2, 0, 1)}};
  for (const auto& [index, place] : cases) {
    EXPECT_EQ(vt.IndexToPlace(index), place) << index;
    EXPECT_EQ(vt.PlaceToIndex(place), index) << index;
  }
  // The start of a wrapped line is the end of the line before.
  EXPECT_EQ(vt.PlaceToIndex(P(0, 1, -1)), 4);
}

TEST_F(VarTextPlaceTest, NormalizeAndAdjustLineStart) {
  Build(u"abc def");
  P place(0, 0, 5);
  vt.NormalizePlace(place);
  EXPECT_EQ(place, P(0, 1, 5));
  place = P(0, 1, -1);
  vt.NormalizePlace(place);
  EXPECT_EQ(place, P(0, 0, 3));
  place = P(-2, 7, 7);
  vt.NormalizePlace(place);
  EXPECT_EQ(place, vt.GetBeginPlace());
  place = P(5, 0, 0);
  vt.NormalizePlace(place);
  EXPECT_EQ(place, vt.GetEndPlace());
  EXPECT_EQ(vt.AdjustLineStart(P(0, 1, -1), true), P(0, 0, 3));
  EXPECT_EQ(vt.AdjustLineStart(P(0, 1, -1), false), P(0, 1, 4));
  EXPECT_EQ(vt.AdjustLineStart(P(0, 0, -1), true), P(0, 0, -1));
}

TEST_F(VarTextPlaceTest, LineAndSectionEnds) {
  Build(u"abc def\nxy");
  EXPECT_EQ(vt.LineStart(P(0, 1, 5)), P(0, 1, -1));
  EXPECT_EQ(vt.LineEnd(P(0, 0, 1)), P(0, 0, 3));
  EXPECT_EQ(vt.LineEnd(P(0, 1, 4)), P(0, 1, 6));
  EXPECT_EQ(vt.LineEnd(P(0, 7, 4)), P(0, 7, 4));
  EXPECT_EQ(vt.SectionStart(P(0, 1, 5)), P(0, 0, -1));
  EXPECT_EQ(vt.SectionEnd(P(0, 0, 0)), P(0, 1, 6));
  EXPECT_EQ(vt.SectionEnd(P(1, 0, -1)), P(1, 0, 1));
  EXPECT_EQ(vt.SectionEnd(P(4, 0, 0)), P(4, 0, 0));
}

TEST_F(VarTextPlaceTest, PointsPickTheNearestPlace) {
  Build(u"abc def\nxy");
  // Line 0 baseline at y = 112; characters 5 wide from x = 10.
  struct Case {
    float x, y;
    P expected;
  };
  const std::vector<Case> cases = {
      {12.4f, 112, P(0, 0, -1)},  // left of the middle of the first character
      {12.6f, 112, P(0, 0, 0)},   // just right of it
      {0, 112, P(0, 0, -1)},     {17.6f, 115, P(0, 0, 1)},
      {100, 112, P(0, 0, 3)},     // beyond the line end
      {12.4f, 102, P(0, 1, -1)},  // start of the wrapped line
      {22.6f, 102, P(0, 1, 6)},  {12.6f, 92, P(1, 0, 0)},
      {17.6f, 92, P(1, 0, 1)},   {12, 200, vt.GetBeginPlace()},  // above everything
      {12, 0, P(1, 0, 1)},                                       // below everything
  };
  for (const Case& c : cases)
    EXPECT_EQ(vt.PlaceFromPoint(CKL_PointF{c.x, c.y}), c.expected) << c.x << "," << c.y;
}

TEST_F(VarTextPlaceTest, VerticalMovesKeepTheUserSpaceX) {
  // Centred lines "abcde " (27.5 wide, x 11.25) and "ab" (10 wide, x 20).
  Build(u"abcde ab", PDFVT_ALIGN_CENTER);
  const std::vector<VarTextLine> lines = ReadLines(vt);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FLOAT_EQ(lines[1].record.position.x, 20);
  // Caret after "abc" at x 11.25 + 15 = 26.25: below it is after the "a"
  // (middle of "b" at 27.5).
  const CKL_PointF caret{26.25f, 0};
  EXPECT_EQ(vt.PlaceBelow(P(0, 0, 2), caret), P(0, 1, 6));
  // From after the "a" of line 1 (x 25) up: between the middles of "c"
  // (23.75) and "d" (28.75).
  EXPECT_EQ(vt.PlaceAbove(P(0, 1, 6), CKL_PointF{25, 0}), P(0, 0, 2));
  EXPECT_EQ(vt.PlaceAbove(P(0, 0, 1), caret), P(0, 0, 1));
  EXPECT_EQ(vt.PlaceBelow(P(0, 1, 6), caret), P(0, 1, 6));
  EXPECT_EQ(vt.PlaceAbove(P(3, 0, 1), caret), P(3, 0, 1));
}

TEST_F(VarTextPlaceTest, VerticalMovesCrossSections) {
  Build(u"ab\ncd");
  EXPECT_EQ(vt.PlaceBelow(P(0, 0, 0), CKL_PointF{16, 0}), P(1, 0, 0));
  EXPECT_EQ(vt.PlaceAbove(P(1, 0, 0), CKL_PointF{11, 0}), P(0, 0, -1));
}

TEST_F(VarTextPlaceTest, IteratorWalksAndReadsRecords) {
  Build(u"abc def\nxy");
  CPDF_VariableTextIterator* it = vt.GetIterator();
  it->SetAtIndex(5);
  EXPECT_EQ(it->GetAt(), P(0, 1, 4));
  CPDF_TextChar ch;
  ASSERT_TRUE(it->GetChar(ch));
  EXPECT_EQ(ch.character, u'd');
  EXPECT_FLOAT_EQ(ch.position.x, 10);
  EXPECT_FLOAT_EQ(ch.position.y, 102);
  EXPECT_FLOAT_EQ(ch.ascent, 8);
  EXPECT_FLOAT_EQ(ch.descent, -2);
  CPDF_TextLineRecord line;
  ASSERT_TRUE(it->GetLine(line));
  EXPECT_EQ(line.place, P(0, 1, -1));
  EXPECT_EQ(line.end_place, P(0, 1, 6));
  EXPECT_FLOAT_EQ(line.width, 15);

  EXPECT_TRUE(it->NextLine());
  EXPECT_EQ(it->GetAt(), P(1, 0, -1));
  EXPECT_FALSE(it->GetChar(ch));
  EXPECT_EQ(ch.place, P(1, 0, -1));
  EXPECT_EQ(ch.character, u'd');  // the rest of the record is left alone
  EXPECT_FALSE(it->NextLine());
  EXPECT_TRUE(it->PrevLine());
  EXPECT_EQ(it->GetAt(), P(0, 1, -1));
  EXPECT_TRUE(it->PrevLine());
  EXPECT_FALSE(it->PrevLine());
  EXPECT_TRUE(it->NextSection());
  EXPECT_FALSE(it->NextSection());
  EXPECT_TRUE(it->PrevSection());
  EXPECT_FALSE(it->PrevSection());

  it->SetAt(vt.GetEndPlace());
  EXPECT_FALSE(it->NextChar());
  it->SetAt(vt.GetBeginPlace());
  EXPECT_FALSE(it->PrevChar());
  it->SetAt(P(7, 0, 0));
  CPDF_TextSectionRecord section;
  EXPECT_FALSE(it->GetSection(section));
  EXPECT_FALSE(it->GetLine(line));
  EXPECT_FALSE(it->NextLine());
}

TEST_F(VarTextPlaceTest, IteratorIsNotMovedByEditing) {
  Build(u"abc");
  CPDF_VariableTextIterator* it = vt.GetIterator();
  it->SetAt(P(0, 0, 2));
  vt.DeleteBackward(P(0, 0, 2));
  vt.InsertChar(P(0, 0, -1), u'x', 0, nullptr);
  EXPECT_EQ(it->GetAt(), P(0, 0, 2));
  EXPECT_EQ(vt.GetIterator(), it);
}

TEST_F(VarTextPlaceTest, IteratorWritesRichProperties) {
  vt.SetRichText(true);
  Build(u"ab");
  CPDF_VariableTextIterator* it = vt.GetIterator();
  it->SetAt(P(0, 0, 1));
  CPDF_TextChar ch;
  ASSERT_TRUE(it->GetChar(ch));
  ch.props.font_size = 30;
  ASSERT_TRUE(it->SetChar(ch));
  CPDF_TextSectionRecord section;
  ASSERT_TRUE(it->GetSection(section));
  section.section_props.alignment = PDFVT_ALIGN_RIGHT;
  ASSERT_TRUE(it->SetSection(section));
  vt.LayoutAll();
  const std::vector<VarTextLine> lines = ReadLines(vt);
  ASSERT_EQ(lines[0].chars.size(), 2u);
  EXPECT_FLOAT_EQ(lines[0].chars[1].width, 15);
  // Right-aligned: 9 + 15 wide in 30.
  EXPECT_FLOAT_EQ(lines[0].record.position.x, 10 + 6);
}

}  // namespace

namespace {

TEST_F(VarTextPlaceTest, PlacesAtTheEdgesOfTheirTypeAreClamped) {
  Build(u"ab\ncd");
  constexpr KL_INT32 kMax = INT32_MAX;
  constexpr KL_INT32 kMin = INT32_MIN;
  EXPECT_EQ(vt.PlaceToIndex(P(0, 0, kMax)), 2);
  EXPECT_EQ(vt.PlaceToIndex(P(1, 0, kMin)), 3);
  EXPECT_EQ(vt.IndexToPlace(kMax), vt.GetEndPlace());
  EXPECT_EQ(vt.IndexToPlace(kMin), vt.GetBeginPlace());
  EXPECT_EQ(vt.PlaceAbove(P(1, kMin, 0), CKL_PointF{16, 0}), P(0, 0, 0));
  EXPECT_EQ(vt.PlaceBelow(P(0, kMax, 0), CKL_PointF{16, 0}), P(1, 0, 0));
  EXPECT_EQ(vt.GetNextPlace(P(0, kMax, kMax)), P(1, 0, -1));
  EXPECT_EQ(vt.GetPrevPlace(P(1, kMin, kMin)), P(0, 0, 1));

  CPDF_VariableTextIterator* it = vt.GetIterator();
  it->SetAt(P(kMax, kMax, kMax));
  EXPECT_FALSE(it->NextSection());
  EXPECT_FALSE(it->NextLine());
  it->SetAt(P(0, kMax, 0));
  EXPECT_TRUE(it->NextLine());
  EXPECT_EQ(it->GetAt(), P(1, 0, -1));

  EXPECT_EQ(vt.InsertChar(P(0, 0, kMax), u'x', 0, nullptr), P(0, 0, 2));
  vt.SetMultiLine(true);
  EXPECT_EQ(vt.InsertBreak(P(1, 0, kMin), nullptr, nullptr), P(2, 0, -1));
  vt.DeleteRange(CPDF_TextRange(P(0, 0, kMax), P(0, 0, kMax)));
  vt.LayoutAll();
  EXPECT_EQ(ReadText(vt), u"abx\n\ncd");
}

}  // namespace
