#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/interactive/cpdf_textsection.h"
#include "pdf/interactive/cpdf_variabletext.h"
#include "pdf/interactive/cpdf_variabletextiterator.h"
#include "pdf/interactive/tests/vartext_test_provider.h"
#include "pdf/interactive/tests/vartext_test_util.h"

namespace {

constexpr float kEps = 1e-4f;

struct EngineSetup {
  float width = 100;
  float height = 100;
  float font_size = 10;
  bool multi_line = true;
  bool wrap = true;
  int alignment = PDFVT_ALIGN_LEFT;
  float line_spacing = 0;
};

class VarTextLayoutTest : public ::testing::Test {
 protected:
  void Build(const EngineSetup& setup, const std::u16string& text) {
    vt.SetProvider(&provider);
    vt.SetLayoutRect(CKL_FloatRect(10, 10 + setup.width, 20, 20 + setup.height));
    vt.SetFontSize(setup.font_size);
    vt.SetMultiLine(setup.multi_line);
    vt.SetWordWrap(setup.wrap);
    vt.SetAlignment(setup.alignment);
    vt.SetLineSpacing(setup.line_spacing);
    vt.Initialize();
    vt.SetText(View(text), 0, nullptr, nullptr);
    vt.LayoutAll();
  }

  VarTextTestProvider provider;
  CPDF_VariableText vt;
};

struct BreakCase {
  const char* name;
  std::u16string text;
  float width;
  std::vector<std::u16string> lines;
};

// At size 10 letters, digits and punctuation advance 5, spaces 2.5 and CJK
// characters 10.
const BreakCase kBreakCases[] = {
    {"BreaksAfterSpaceBeforeWord", u"abc def", 30, {u"abc ", u"def"}},
    {"NoBreakBetweenLettersAndDigits", u"x abc123", 30, {u"x ", u"abc123"}},
    {"OverflowWithoutCandidateBreaksInsideWord", u"abcdef", 20, {u"abcd", u"ef"}},
    {"OpeningBracketIsCandidate", u"x (y", 15, {u"x ", u"(y"}},
    {"NoBreakAfterOpeningBracket", u"x (yz", 17, {u"x ", u"(yz"}},
    {"SpacesBetweenBracketsAreNoCandidates", u"x ( (yz", 25, {u"x ", u"( (yz"}},
    {"BreakAfterPunctuation", u"ab!cd", 20, {u"ab!", u"cd"}},
    {"NoBreakBeforePunctuation", u"abc!", 17, {u"abc", u"!"}},
    {"ConnectorJoins", u"a b,cd", 20, {u"a ", u"b,cd"}},
    {"CurrencyBindsToWhatFollows", u"a $5", 17, {u"a ", u"$5"}},
    {"BreakBeforeCurrencyAfterDigits", u"12$34", 20, {u"12", u"$34"}},
    {"CjkAfterLatinBreaks", u"ab\u65e5\u672c", 20, {u"ab\u65e5", u"\u672c"}},
    {"LatinAfterCjkBreaks", u"\u65e5ab", 17, {u"\u65e5", u"ab"}},
    {"NoBreakBeforeSpaceSpaceOverflowsToNextLine", u"abc d", 17, {u"abc", u" d"}},
    {"TrailingSpaceStaysOnLine", u"ab  cd", 20, {u"ab  ", u"cd"}},
};

class VarTextBreakTest : public VarTextLayoutTest,
                         public ::testing::WithParamInterface<BreakCase> {};

TEST_P(VarTextBreakTest, LinesBreakWhereTheRuleAllows) {
  const BreakCase& c = GetParam();
  EngineSetup setup;
  setup.width = c.width;
  Build(setup, c.text);
  EXPECT_EQ(LineTexts(vt), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, VarTextBreakTest, ::testing::ValuesIn(kBreakCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VarTextLayoutTest, CharWiderThanLineStaysAloneOnItsLine) {
  provider.widths[u'W'] = 2000;  // 20 at size 10
  EngineSetup setup;
  setup.width = 12;
  Build(setup, u"aWb");
  EXPECT_EQ(LineTexts(vt), (std::vector<std::u16string>{u"a", u"W", u"b"}));
  const std::vector<VarTextLine> lines = ReadLines(vt);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_FLOAT_EQ(lines[1].record.width, 20);
}

TEST_F(VarTextLayoutTest, NoWrapKeepsOneLine) {
  EngineSetup setup;
  setup.width = 10;
  setup.wrap = false;
  Build(setup, u"abc def");
  EXPECT_EQ(LineTexts(vt), (std::vector<std::u16string>{u"abc def"}));
}

TEST_F(VarTextLayoutTest, EmptyEngineHasOneEmptyLine) {
  EngineSetup setup;
  setup.line_spacing = 2;
  Build(setup, u"");
  const std::vector<VarTextLine> lines = ReadLines(vt);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].text.empty());
  EXPECT_FLOAT_EQ(lines[0].record.ascent, 8);
  EXPECT_FLOAT_EQ(lines[0].record.descent, -2);
  // Line spacing + ascent - descent.
  const CKL_FloatRect content = vt.GetContentRect();
  EXPECT_FLOAT_EQ(content.top - content.bottom, 12);
  EXPECT_FLOAT_EQ(content.top, 120);
  EXPECT_EQ(vt.GetCharCount(), 0);
}

struct AlignCase {
  int alignment;
  float first_offset;   // offset of the line "abc " (17.5 wide) in a 30 wide box
  float second_offset;  // of "def" (15 wide)
};

class VarTextAlignTest : public VarTextLayoutTest,
                         public ::testing::WithParamInterface<AlignCase> {};

TEST_P(VarTextAlignTest, TrailingSpacesCountInLineWidth) {
  EngineSetup setup;
  setup.width = 30;
  setup.alignment = GetParam().alignment;
  Build(setup, u"abc def");
  const std::vector<VarTextLine> lines = ReadLines(vt);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FLOAT_EQ(lines[0].record.width, 17.5f);
  EXPECT_NEAR(lines[0].record.position.x - 10, GetParam().first_offset, kEps);
  EXPECT_NEAR(lines[1].record.position.x - 10, GetParam().second_offset, kEps);
  EXPECT_NEAR(lines[0].chars[0].position.x - 10, GetParam().first_offset, kEps);
  EXPECT_NEAR(lines[0].chars[3].position.x - 10, GetParam().first_offset + 15, kEps);
}

INSTANTIATE_TEST_SUITE_P(Alignments, VarTextAlignTest,
                         ::testing::Values(AlignCase{PDFVT_ALIGN_LEFT, 0, 0},
                                           AlignCase{PDFVT_ALIGN_CENTER, 6.25f, 7.5f},
                                           AlignCase{PDFVT_ALIGN_RIGHT, 12.5f, 15},
                                           AlignCase{3, 0, 0}, AlignCase{-1, 0, 0}));

TEST_F(VarTextLayoutTest, LineSpacingIsAddedAboveEveryLine) {
  EngineSetup setup;
  setup.width = 30;
  setup.line_spacing = 3;
  Build(setup, u"abc def");
  const std::vector<VarTextLine> lines = ReadLines(vt);
  ASSERT_EQ(lines.size(), 2u);
  // Layout top 120: first baseline 3 + 8 below it, the next 3 + 8 + 2 lower.
  EXPECT_FLOAT_EQ(lines[0].record.position.y, 120 - 11);
  EXPECT_FLOAT_EQ(lines[1].record.position.y, 120 - 11 - 13);
  EXPECT_FLOAT_EQ(lines[0].chars[0].position.y, 120 - 11);
  const CKL_FloatRect content = vt.GetContentRect();
  EXPECT_FLOAT_EQ(content.bottom, 120 - 26);
}

TEST_F(VarTextLayoutTest, SectionsStackWithoutGaps) {
  EngineSetup setup;
  Build(setup, u"ab\r\ncd\n\nef");
  EXPECT_EQ(LineTexts(vt), (std::vector<std::u16string>{u"ab", u"cd", u"", u"ef"}));
  CPDF_VariableTextIterator* it = vt.GetIterator();
  float last_bottom = 120;
  for (int s = 0; s < 4; ++s) {
    it->SetAt(CPDF_TextPlace(s, 0, -1));
    CPDF_TextSectionRecord record;
    ASSERT_TRUE(it->GetSection(record));
    EXPECT_FLOAT_EQ(record.rect.top, last_bottom);
    EXPECT_FLOAT_EQ(record.rect.top - record.rect.bottom, 10);
    last_bottom = record.rect.bottom;
  }
}

struct CombCase {
  int alignment;
  std::u16string text;
  std::vector<int> cells;
};

class VarTextCombTest : public VarTextLayoutTest, public ::testing::WithParamInterface<CombCase> {};

TEST_P(VarTextCombTest, CharactersAreCentredInTheirCells) {
  EngineSetup setup;
  setup.width = 50;  // cells 10 wide
  setup.multi_line = false;
  setup.wrap = false;
  setup.alignment = GetParam().alignment;
  vt.SetCombCells(5);
  Build(setup, GetParam().text);
  const std::vector<VarTextLine> lines = ReadLines(vt);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].chars.size(), GetParam().cells.size());
  for (size_t i = 0; i < lines[0].chars.size(); ++i) {
    const CPDF_TextChar& ch = lines[0].chars[i];
    const float glyph_width = 5;
    EXPECT_NEAR(ch.position.x - 10 + glyph_width / 2, GetParam().cells[i] * 10 + 5, kEps) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cells, VarTextCombTest,
                         ::testing::Values(CombCase{PDFVT_ALIGN_CENTER, u"ab", {1, 2}},
                                           CombCase{PDFVT_ALIGN_LEFT, u"ab", {0, 1}},
                                           CombCase{PDFVT_ALIGN_RIGHT, u"ab", {3, 4}},
                                           CombCase{PDFVT_ALIGN_CENTER, u"abc", {1, 2, 3}},
                                           CombCase{
                                               PDFVT_ALIGN_LEFT, u"abcdefg", {0, 1, 2, 3, 4}}));

// Sections made after the last layout have no lines yet, and a section
// wrapped as ordinary text has several: comb layout gives each one line.
TEST_F(VarTextLayoutTest, CombLaysOutEverySectionOnOneLine) {
  EngineSetup setup;
  setup.width = 20;  // four characters a line as ordinary text
  Build(setup, u"abcdefg\nhi");
  ASSERT_EQ(ReadLines(vt).size(), 3u);
  vt.SetCombCells(20);
  vt.InsertBreak(vt.GetEndPlace(), nullptr, nullptr);
  vt.InsertChar(CPDF_TextPlace(2, 0, -1), u'z', 0, nullptr);
  vt.LayoutAll();
  const std::vector<VarTextLine> lines = ReadLines(vt);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].chars.size(), 7u);
  EXPECT_EQ(lines[1].chars.size(), 2u);
  EXPECT_EQ(lines[2].chars.size(), 1u);
  EXPECT_EQ(vt.GetSection(2)->CountLines(), 1);
}

TEST_F(VarTextLayoutTest, CombTailCentresTheNextCharacter) {
  EngineSetup setup;
  setup.width = 50;
  setup.multi_line = false;
  vt.SetCombCells(5);
  Build(setup, u"ab");
  const std::vector<VarTextLine> lines = ReadLines(vt);
  ASSERT_EQ(lines[0].chars.size(), 2u);
  // a: 5 wide plus a tail of 10 - (5 + 5) / 2; b (the last) has no tail.
  EXPECT_FLOAT_EQ(lines[0].chars[0].width, 10);
  EXPECT_FLOAT_EQ(lines[0].chars[1].width, 5);
  EXPECT_FLOAT_EQ(lines[0].record.width, 15 - 2.5f + 5 - 2.5f + 0);
}

TEST_F(VarTextLayoutTest, CombTailsGoWhenCombIsTurnedOff) {
  EngineSetup setup;
  setup.width = 50;
  setup.multi_line = false;
  vt.SetCombCells(5);
  Build(setup, u"ab");
  vt.SetCombCells(0);
  vt.LayoutAll();
  const std::vector<VarTextLine> lines = ReadLines(vt);
  EXPECT_FLOAT_EQ(lines[0].chars[0].width, 5);
  EXPECT_FLOAT_EQ(lines[0].chars[1].position.x - 10, 5);
}

struct AutoSizeCase {
  const char* name;
  bool multi_line;
  float width;
  float height;
  float expected;
};

// "ab" at size s is s wide and s high (ascent 0.8 s, descent -0.2 s).
const AutoSizeCase kAutoSizeCases[] = {
    {"NothingFitsGivesFour", false, 100, 1, 4},      {"SizesUpToNineFit", false, 100, 9.5f, 9},
    {"SingleLineAtMost144", false, 1000, 1000, 144}, {"MultiLineAtMost12", true, 1000, 1000, 12},
    {"WidthDecides", false, 20.00005f, 1000, 20},    {"ZeroWidthGivesZero", false, 0, 100, 0},
    {"MultiLineNothingFits", true, 100, 1, 4},
};

class VarTextAutoSizeTest : public VarTextLayoutTest,
                            public ::testing::WithParamInterface<AutoSizeCase> {};

TEST_P(VarTextAutoSizeTest, PicksTheLargestFittingCandidate) {
  const AutoSizeCase& c = GetParam();
  EngineSetup setup;
  setup.width = c.width;
  setup.height = c.height;
  setup.multi_line = c.multi_line;
  setup.wrap = false;
  vt.SetAutoFontSize(true);
  Build(setup, u"ab");
  EXPECT_FLOAT_EQ(vt.GetFontSize(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, VarTextAutoSizeTest, ::testing::ValuesIn(kAutoSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct AutoSizeTextCase {
  const char* name;
  std::u16string text;
  bool multi_line;
  bool wrap;
  float width;
  float height;
  char16_t mask;
  float expected;
};

// The search measures every candidate size from advances read once per
// character: each section's own, the mask character's, and the line
// breaks of wrapped text. 'W' advances 2000.
const AutoSizeTextCase kAutoSizeTextCases[] = {
    {"LongerSectionDecides", u"a\nabcdefgh", true, false, 40, 100, 0, 10},
    {"EverySectionsHeightCounts", u"a\nb\nc\nd", true, false, 100, 30, 0, 6},
    {"WrappedLinesAddHeight", u"ab cd ef gh", true, true, 30, 30, 0, 10},
    {"WrapBreaksAtBrackets", u"x (yz (ab", true, true, 15, 30, 0, 8},
    {"UnwrappedBracketsOverflow", u"x (yz (ab", true, false, 15, 30, 0, 4},
    {"MaskCharIsMeasured", u"a b", false, false, 30, 100, u'W', 4},
    {"CjkTakesItsOwnAdvance", u"ab\u65e5\u672c", false, false, 60, 100, 0, 20},
    {"SpacesTakeTheirOwnAdvance", u"abc def", false, false, 100, 100, 0, 30},
};

class VarTextAutoSizeTextTest : public VarTextLayoutTest,
                                public ::testing::WithParamInterface<AutoSizeTextCase> {};

TEST_P(VarTextAutoSizeTextTest, PicksTheSizeOfTheSearch) {
  const AutoSizeTextCase& c = GetParam();
  provider.widths[u'W'] = 2000;
  if (c.mask) vt.SetMaskChar(c.mask);
  EngineSetup setup;
  setup.width = c.width;
  setup.height = c.height;
  setup.multi_line = c.multi_line;
  setup.wrap = c.wrap;
  vt.SetAutoFontSize(true);
  Build(setup, c.text);
  EXPECT_FLOAT_EQ(vt.GetFontSize(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, VarTextAutoSizeTextTest, ::testing::ValuesIn(kAutoSizeTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VarTextLayoutTest, AutoSizeMeasuresTheTextAsItIsNow) {
  EngineSetup setup;
  setup.multi_line = false;
  setup.wrap = false;
  vt.SetAutoFontSize(true);
  Build(setup, u"ab");
  EXPECT_FLOAT_EQ(vt.GetFontSize(), 100);
  const std::u16string longer = u"abcdefghijklmnop";
  vt.SetText(View(longer), 0, nullptr, nullptr);
  vt.LayoutAll();
  EXPECT_FLOAT_EQ(vt.GetFontSize(), 12);
}

TEST_F(VarTextLayoutTest, AutoSizeLaysOutEverySection) {
  EngineSetup setup;
  setup.height = 9.5f * 2;
  vt.SetAutoFontSize(true);
  Build(setup, u"ab\ncd");
  EXPECT_FLOAT_EQ(vt.GetFontSize(), 9);
  const std::vector<VarTextLine> lines = ReadLines(vt);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FLOAT_EQ(lines[1].record.width, 9);
}

TEST_F(VarTextLayoutTest, WithoutProviderMetricsAreZero) {
  vt.SetLayoutRect(CKL_FloatRect(0, 100, 0, 100));
  vt.SetFontSize(10);
  vt.Initialize();
  vt.SetText(u"ab", 0, nullptr, nullptr);
  const CKL_FloatRect content = vt.LayoutAll();
  EXPECT_FLOAT_EQ(content.right, 0);
  EXPECT_FLOAT_EQ(content.bottom, 0);
  const std::vector<VarTextLine> lines = ReadLines(vt);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].chars.size(), 2u);
  EXPECT_EQ(lines[0].chars[0].font_index, -1);
  EXPECT_FLOAT_EQ(lines[0].chars[1].width, 0);
}

TEST_F(VarTextLayoutTest, UninitialisedEngineLaysOutNothing) {
  vt.SetProvider(&provider);
  vt.SetLayoutRect(CKL_FloatRect(0, 100, 0, 100));
  const CKL_FloatRect content = vt.LayoutAll();
  EXPECT_FLOAT_EQ(content.right, 0);
  EXPECT_FLOAT_EQ(content.bottom, 0);
  EXPECT_EQ(vt.GetBeginPlace(), CPDF_TextPlace());
  EXPECT_EQ(vt.GetEndPlace(), CPDF_TextPlace());
  vt.SetText(u"abc", 0, nullptr, nullptr);
  EXPECT_EQ(vt.GetCharCount(), 0);
}

TEST_F(VarTextLayoutTest, MaskCharIsMeasuredInsteadOfTheText) {
  provider.widths[u'*'] = 700;
  vt.SetMaskChar(u'*');
  EngineSetup setup;
  Build(setup, u"a\u65e5");
  const std::vector<VarTextLine> lines = ReadLines(vt);
  ASSERT_EQ(lines[0].chars.size(), 2u);
  EXPECT_EQ(lines[0].text, u"a\u65e5");
  EXPECT_FLOAT_EQ(lines[0].chars[0].width, 7);
  EXPECT_FLOAT_EQ(lines[0].chars[1].width, 7);
  EXPECT_EQ(lines[0].chars[1].font_index, VarTextTestProvider::kLatinFont);
}

TEST_F(VarTextLayoutTest, SpacingAndScaleShapeTheAdvance) {
  vt.SetCharSpacing(1);
  vt.SetHorizontalScale(50);
  EngineSetup setup;
  Build(setup, u"ab");
  const std::vector<VarTextLine> lines = ReadLines(vt);
  // (5 + 1) x 0.5
  EXPECT_FLOAT_EQ(lines[0].chars[0].width, 3);
  EXPECT_FLOAT_EQ(lines[0].chars[1].position.x - 10, 3);
}

TEST_F(VarTextLayoutTest, CjkCharactersTakeTheProvidersFont) {
  EngineSetup setup;
  vt.SetProvider(&provider);
  Build(setup, u"a\u65e5");
  const std::vector<VarTextLine> lines = ReadLines(vt);
  EXPECT_EQ(lines[0].chars[0].font_index, VarTextTestProvider::kLatinFont);
  EXPECT_EQ(lines[0].chars[1].font_index, VarTextTestProvider::kCjkFont);
  EXPECT_FLOAT_EQ(lines[0].chars[1].width, 10);
}

TEST_F(VarTextLayoutTest, CharsetReachesTheProvider) {
  vt.SetProvider(&provider);
  vt.SetLayoutRect(CKL_FloatRect(0, 100, 0, 100));
  vt.Initialize();
  vt.InsertChar(vt.GetBeginPlace(), u'x', 128, nullptr);
  EXPECT_EQ(provider.last_charset, 128);
  vt.LayoutAll();
  CPDF_VariableTextIterator* it = vt.GetIterator();
  it->SetAt(CPDF_TextPlace(0, 0, 0));
  CPDF_TextChar ch;
  ASSERT_TRUE(it->GetChar(ch));
  EXPECT_EQ(ch.charset, 128);
}

TEST_F(VarTextLayoutTest, RichTextScriptsAreHalvedAndRaised) {
  vt.SetRichText(true);
  EngineSetup setup;
  Build(setup, u"");
  CPDF_TextCharProps props;
  props.font_index = 0;
  props.font_size = 20;
  props.horizontal_scale = 100;
  CPDF_TextPlace place = vt.InsertChar(vt.GetBeginPlace(), u'a', 0, &props);
  props.script = PDFVT_SCRIPT_SUPER;
  place = vt.InsertChar(place, u'b', 0, &props);
  props.script = PDFVT_SCRIPT_SUB;
  vt.InsertChar(place, u'c', 0, &props);
  vt.LayoutAll();
  const std::vector<VarTextLine> lines = ReadLines(vt);
  ASSERT_EQ(lines[0].chars.size(), 3u);
  const CPDF_TextChar& a = lines[0].chars[0];
  const CPDF_TextChar& b = lines[0].chars[1];
  const CPDF_TextChar& c = lines[0].chars[2];
  EXPECT_FLOAT_EQ(a.font_size, 20);
  EXPECT_FLOAT_EQ(b.font_size, 10);
  EXPECT_FLOAT_EQ(b.width, 5);
  EXPECT_EQ(b.props.script, PDFVT_SCRIPT_SUPER);
  // The line takes full-size metrics; super rises by its half-size ascent,
  // sub drops by its half-size descent.
  EXPECT_FLOAT_EQ(lines[0].record.ascent, 16);
  EXPECT_FLOAT_EQ(b.position.y, a.position.y + 8);
  EXPECT_FLOAT_EQ(c.position.y, a.position.y - 2);
  EXPECT_FLOAT_EQ(c.position.x - b.position.x, 5);
}

TEST_F(VarTextLayoutTest, RichTextInitializeMakesEngineDefaults) {
  vt.SetRichText(true);
  EngineSetup setup;
  Build(setup, u"a");
  CPDF_VariableTextIterator* it = vt.GetIterator();
  it->SetAt(CPDF_TextPlace(0, 0, -1));
  CPDF_TextSectionRecord record;
  ASSERT_TRUE(it->GetSection(record));
  EXPECT_EQ(record.char_props.font_index, 0);
  EXPECT_FLOAT_EQ(record.char_props.font_size, 18);
  EXPECT_EQ(record.char_props.horizontal_scale, 100);
  it->SetAt(CPDF_TextPlace(0, 0, 0));
  CPDF_TextChar ch;
  ASSERT_TRUE(it->GetChar(ch));
  EXPECT_FLOAT_EQ(ch.font_size, 18);
  EXPECT_FLOAT_EQ(ch.width, 9);
}

TEST_F(VarTextLayoutTest, ContentRectIsTheUnionInUserSpace) {
  EngineSetup setup;
  setup.width = 40;
  setup.alignment = PDFVT_ALIGN_CENTER;
  Build(setup, u"ab\nabcd");
  const CKL_FloatRect content = vt.GetContentRect();
  EXPECT_FLOAT_EQ(content.left, 10 + 10);
  EXPECT_FLOAT_EQ(content.right, 10 + 30);
  EXPECT_FLOAT_EQ(content.top, 120);
  EXPECT_FLOAT_EQ(content.bottom, 100);
}

}  // namespace
