#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/interactive/cpdf_variabletext.h"
#include "pdf/interactive/tests/vartext_test_provider.h"
#include "pdf/interactive/tests/vartext_test_util.h"

namespace {

using P = CPDF_TextPlace;

class VarTextEditTest : public ::testing::Test {
 protected:
  void Setup(bool multi_line, int max_chars = 0, int comb = 0) {
    vt.SetProvider(&provider);
    vt.SetLayoutRect(CKL_FloatRect(0, 100, 0, 100));
    vt.SetFontSize(10);
    vt.SetMultiLine(multi_line);
    vt.SetWordWrap(multi_line);
    vt.SetMaxChars(max_chars);
    vt.SetCombCells(comb);
    vt.Initialize();
  }
  void Set(const std::u16string& text) {
    vt.SetText(View(text), 0, nullptr, nullptr);
    vt.LayoutAll();
  }

  VarTextTestProvider provider;
  CPDF_VariableText vt;
};

struct SetTextCase {
  const char* name;
  bool multi_line;
  int max_chars;
  int comb;
  std::u16string text;
  std::u16string expected;
  int char_count;
};

const SetTextCase kSetTextCases[] = {
    {"CrLfMultiLine", true, 0, 0, u"a\r\nb", u"a\nb", 3},
    {"CrLfSingleLine", false, 0, 0, u"a\r\nb", u"ab", 2},
    {"LfCrIsOnePair", true, 0, 0, u"a\n\rb", u"a\nb", 3},
    {"TwoLineFeedsAreTwoBreaks", true, 0, 0, u"a\n\nb", u"a\n\nb", 4},
    {"LoneCr", true, 0, 0, u"a\rb\r", u"a\nb\n", 4},
    {"TabBecomesSpace", true, 0, 0, u"a\tb", u"a b", 3},
    {"MaxCharsKeepsTheFirst", true, 3, 0, u"abcde", u"abc", 3},
    {"MaxCharsCountsBreaks", true, 3, 0, u"a\r\nbcd", u"a\nb", 3},
    {"DroppedLineEndsCountTowardsMax", false, 3, 0, u"a\nbcd", u"ab", 2},
    {"DroppedPairCountsTwice", false, 3, 0, u"a\r\nbcd", u"a", 1},
    {"CombCellsLimit", false, 0, 4, u"abcdef", u"abcd", 4},
    {"Empty", true, 0, 0, u"", u"", 0},
};

class VarTextSetTextTest : public VarTextEditTest,
                           public ::testing::WithParamInterface<SetTextCase> {};

TEST_P(VarTextSetTextTest, StoresTheText) {
  const SetTextCase& c = GetParam();
  Setup(c.multi_line, c.max_chars, c.comb);
  Set(u"old text\nreplaced");
  Set(c.text);
  EXPECT_EQ(ReadText(vt), c.expected);
  EXPECT_EQ(vt.GetCharCount(), c.char_count);
}

INSTANTIATE_TEST_SUITE_P(Cases, VarTextSetTextTest, ::testing::ValuesIn(kSetTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VarTextEditTest, SetTextTwiceWithoutLayoutReplacesTheText) {
  Setup(true);
  vt.SetText(u"first", 0, nullptr, nullptr);
  vt.SetText(u"second\nline", 0, nullptr, nullptr);
  vt.LayoutAll();
  EXPECT_EQ(ReadText(vt), u"second\nline");
}

TEST_F(VarTextEditTest, InsertCharStopsAtTheLimits) {
  Setup(true, 3);
  P place = vt.GetBeginPlace();
  for (char16_t c : std::u16string(u"abcd")) place = vt.InsertChar(place, c, 0, nullptr);
  EXPECT_EQ(place, P(0, 0, 2));
  vt.LayoutAll();
  EXPECT_EQ(ReadText(vt), u"abc");
  EXPECT_EQ(vt.InsertBreak(place, nullptr, nullptr), place);
}

TEST_F(VarTextEditTest, InsertBreakIsRefusedOnASingleLineEngine) {
  Setup(false);
  Set(u"abc");
  EXPECT_EQ(vt.InsertBreak(P(0, 0, 0), nullptr, nullptr), P(0, 0, 0));
  vt.LayoutAll();
  EXPECT_EQ(ReadText(vt), u"abc");
}

TEST_F(VarTextEditTest, InsertBreakSplitsTheSection) {
  Setup(true);
  Set(u"abcd");
  EXPECT_EQ(vt.InsertBreak(P(0, 0, 1), nullptr, nullptr), P(1, 0, -1));
  vt.LayoutAll();
  EXPECT_EQ(ReadText(vt), u"ab\ncd");
  EXPECT_EQ(vt.InsertBreak(vt.GetEndPlace(), nullptr, nullptr), P(2, 0, -1));
  vt.LayoutAll();
  EXPECT_EQ(ReadText(vt), u"ab\ncd\n");
}

TEST_F(VarTextEditTest, InsertTextWalksLineEndsAndLimits) {
  Setup(true);
  Set(u"xy");
  P place = vt.InsertText(P(0, 0, 0), u"1\r\n2\t3", 0, nullptr, nullptr);
  EXPECT_EQ(place, P(1, 0, 2));
  vt.LayoutAll();
  EXPECT_EQ(ReadText(vt), u"x1\n2 3y");

  CPDF_VariableText single;
  single.SetProvider(&provider);
  single.SetLayoutRect(CKL_FloatRect(0, 100, 0, 100));
  single.SetMaxChars(4);
  single.Initialize();
  place = single.InsertText(single.GetBeginPlace(), u"ab\ncd", 0, nullptr, nullptr);
  EXPECT_EQ(place, P(0, 0, 1));
  place = single.InsertText(place, u"cdef", 0, nullptr, nullptr);
  EXPECT_EQ(place, P(0, 0, 3));
  single.LayoutAll();
  EXPECT_EQ(ReadText(single), u"abcd");
}

TEST_F(VarTextEditTest, DeleteBackwardAtSectionStartJoins) {
  Setup(true);
  Set(u"ab\ncd");
  EXPECT_EQ(vt.DeleteBackward(P(1, 0, -1)), P(0, 0, 1));
  vt.LayoutAll();
  EXPECT_EQ(ReadText(vt), u"abcd");
}

TEST_F(VarTextEditTest, DeleteBackwardRemovesAnEmptySection) {
  Setup(true);
  Set(u"ab\n\ncd");
  EXPECT_EQ(vt.DeleteBackward(P(1, 0, -1)), P(0, 0, 1));
  vt.LayoutAll();
  EXPECT_EQ(ReadText(vt), u"ab\ncd");
  EXPECT_EQ(vt.DeleteBackward(vt.GetBeginPlace()), vt.GetBeginPlace());
  EXPECT_EQ(vt.DeleteBackward(P(0, 0, 0)), P(0, 0, -1));
  vt.LayoutAll();
  EXPECT_EQ(ReadText(vt), u"b\ncd");
}

TEST_F(VarTextEditTest, DeleteForward) {
  Setup(true);
  Set(u"ab\ncd");
  const P end = vt.GetEndPlace();
  EXPECT_EQ(vt.DeleteForward(end), end);
  vt.LayoutAll();
  EXPECT_EQ(ReadText(vt), u"ab\ncd");
  EXPECT_EQ(vt.DeleteForward(P(0, 0, 1)), P(0, 0, 1));
  vt.LayoutAll();
  EXPECT_EQ(ReadText(vt), u"abcd");
  EXPECT_EQ(vt.DeleteForward(P(0, 0, -1)), P(0, 0, -1));
  vt.LayoutAll();
  EXPECT_EQ(ReadText(vt), u"bcd");
}

TEST_F(VarTextEditTest, DeleteForwardAtAWrappedLineStart) {
  Setup(true);
  vt.SetLayoutRect(CKL_FloatRect(0, 30, 0, 100));
  Set(u"abc def");
  // (0, 1, -1) is the caret after the space.
  EXPECT_EQ(vt.DeleteForward(P(0, 1, -1)), P(0, 0, 3));
  vt.LayoutAll();
  EXPECT_EQ(ReadText(vt), u"abc ef");
}

struct RangeCase {
  const char* name;
  std::u16string text;
  int begin;
  int end;
  std::u16string expected;
};

const RangeCase kRangeCases[] = {
    {"InsideASection", u"abcdef", 1, 4, u"aef"},
    {"AcrossOneBreak", u"abc\ndef", 2, 5, u"abef"},
    {"AcrossSeveralSections", u"ab\ncd\n\nef\ngh", 1, 8, u"af\ngh"},
    {"EndAtLaterSectionEnd", u"ab\ncd\n\nef\ngh", 1, 9, u"a\ngh"},
    {"EndAtSectionEnd", u"ab\ncd\nef", 1, 5, u"a\nef"},
    {"WholeText", u"ab\ncd", 0, 5, u""},
    {"OnlyTheBreak", u"ab\ncd", 2, 3, u"abcd"},
    {"EmptyRange", u"ab\ncd", 3, 3, u"ab\ncd"},
    {"FromSectionStart", u"ab\ncd\nef", 3, 7, u"ab\nf"},
};

class VarTextDeleteRangeTest : public VarTextEditTest,
                               public ::testing::WithParamInterface<RangeCase> {};

TEST_P(VarTextDeleteRangeTest, DeletesBetweenThePlaces) {
  const RangeCase& c = GetParam();
  Setup(true);
  Set(c.text);
  const P begin = vt.IndexToPlace(c.begin);
  // Given in reverse: the range puts them in order.
  EXPECT_EQ(vt.DeleteRange(CPDF_TextRange(vt.IndexToPlace(c.end), begin)), begin);
  vt.LayoutAll();
  EXPECT_EQ(ReadText(vt), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, VarTextDeleteRangeTest, ::testing::ValuesIn(kRangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VarTextEditTest, RangeKeepsItsPlacesInOrder) {
  CPDF_TextRange range(P(1, 0, 0), P(0, 3, 4));
  EXPECT_EQ(range.begin, P(0, 3, 4));
  EXPECT_EQ(range.end, P(1, 0, 0));
  range.Set(P(0, 0, 1), P(0, 0, 2));
  EXPECT_EQ(range.begin, P(0, 0, 1));
}

TEST_F(VarTextEditTest, EditsOnAnEngineWithoutSectionsDoNothing) {
  EXPECT_EQ(vt.InsertChar(P(0, 0, -1), u'a', 0, nullptr), P(0, 0, -1));
  EXPECT_EQ(vt.DeleteForward(P(0, 0, -1)), P(0, 0, -1));
  EXPECT_EQ(vt.DeleteBackward(P(0, 0, 0)), P(0, 0, 0));
  vt.DeleteRange(CPDF_TextRange(P(0, 0, -1), P(3, 0, 5)));
  EXPECT_EQ(vt.GetCharCount(), 0);
}

TEST_F(VarTextEditTest, ResetNeedsInitializeAgain) {
  Setup(true);
  Set(u"ab\ncd");
  vt.Reset();
  EXPECT_FALSE(vt.IsInitialized());
  EXPECT_EQ(vt.GetCharCount(), 0);
  vt.Initialize();
  vt.LayoutAll();
  EXPECT_EQ(ReadText(vt), u"");
  EXPECT_EQ(vt.GetEndPlace(), P(0, 0, -1));
}

TEST_F(VarTextEditTest, RichTextCharactersGetCopiedProperties) {
  vt.SetRichText(true);
  Setup(true);
  CPDF_TextCharProps props;
  props.font_index = 5;
  props.font_size = 12;
  props.horizontal_scale = 100;
  vt.InsertChar(vt.GetBeginPlace(), u'\u65e5', 0, &props);
  vt.InsertChar(P(0, 0, 0), u'a', 0, nullptr);
  vt.LayoutAll();
  const std::vector<VarTextLine> lines = ReadLines(vt);
  ASSERT_EQ(lines[0].chars.size(), 2u);
  EXPECT_EQ(lines[0].chars[0].font_index, VarTextTestProvider::kCjkFont);
  EXPECT_FLOAT_EQ(lines[0].chars[0].font_size, 12);
  // Without properties: the section's defaults, font from the provider.
  EXPECT_EQ(lines[0].chars[1].font_index, VarTextTestProvider::kLatinFont);
  EXPECT_FLOAT_EQ(lines[0].chars[1].font_size, 18);
}

}  // namespace
