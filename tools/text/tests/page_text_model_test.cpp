// The page text model over small pages: content order, the three index
// spaces, virtual spaces, hyphenated and blank line ends, duplicates,
// rectangles, forms, vertical writing and the runs' character rules.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "pdf/page/cpdf_formobject.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pageobject.h"
#include "pdf/page/cpdf_textobject.h"
#include "tools/text/creader_pagetext.h"
#include "tools/text/model/creader_pagetextrun.h"
#include "tools/text/tests/page_text_test_util.h"

namespace page_text_model_test {

using page_text_test::Centre;
using page_text_test::CharBox;
using page_text_test::ExpectConsistentModel;
using page_text_test::FormPiece;
using page_text_test::Show;
using page_text_test::TextPage;
using page_text_test::TextPdf;
using page_text_test::U;

class PageTextModelTest : public font_test::FontSuite {};

TEST_F(PageTextModelTest, APageWithoutTextIsEmpty) {
  TextPage page(TextPdf("0 g 10 10 100 100 re f"));
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  EXPECT_EQ(text.CountChars(), 0);
  EXPECT_EQ(text.GetTextLength(), 0);
  EXPECT_EQ(text.CountLines(), 0);
  EXPECT_EQ(U(text.GetAllText()), u"");
  CReader_TextCaretPos caret;
  EXPECT_FALSE(text.GetFirstCaret(caret));
  EXPECT_FALSE(text.GetLastCaret(caret));
  EXPECT_EQ(text.GetLineIndex(0), -1);
  EXPECT_EQ(text.GetChangeTime(), 0u);
  CKL_RectArray rects;
  EXPECT_EQ(text.GetRunRects(rects), 0);
}

TEST_F(PageTextModelTest, TwoRunsOfALineWithAGapShareOneVirtualSpace) {
  TextPage page(TextPdf(Show(72, 700, "Hello") + Show(200, 700, "world")));
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  EXPECT_EQ(text.CountChars(), 11);
  EXPECT_EQ(text.CountLines(), 1);
  EXPECT_EQ(U(text.GetAllText()), u"Hello world");
  EXPECT_EQ(text.GetTextLength(), 11);
  EXPECT_EQ(U(text.GetText(5, 1)), u" ");
  EXPECT_FALSE(text.IsCharInForm(5));
  CKL_RectArray rects;
  EXPECT_EQ(text.GetCharRects(0, -1, rects), 2);
  EXPECT_LT(rects[0].right, rects[1].left);
  // No point along the line answers the virtual space.
  for (float x = 60; x < 260; x += 0.5f) EXPECT_NE(text.GetCharIndexAtPoint(x, 703), 5) << x;
  EXPECT_EQ(text.GetCharIndexAtPoint(150, 703), -1);
  // Ranges that start on the virtual space or outside the text.
  const struct {
    int32_t start;
    int32_t count;
    const char16_t* text;
  } kRanges[] = {
      {5, 3, u" wo"}, {4, 2, u"o "},  {11, 1, u""},   {50, 2, u""},
      {-1, 3, u""},   {9, -1, u"ld"}, {9, 50, u"ld"}, {3, 0, u""},
  };
  for (const auto& r : kRanges)
    EXPECT_EQ(U(text.GetText(r.start, r.count)), r.text) << r.start << " " << r.count;
  EXPECT_EQ(text.CharIndexToTextIndex(5, true), 5);
  EXPECT_EQ(text.TextIndexToCharIndex(5), 5);
  EXPECT_EQ(text.GetLineIndex(5), 0);
  ExpectConsistentModel(text, "two runs");
}

TEST_F(PageTextModelTest, LinesBreakWithCrLfExceptAfterAHyphen) {
  TextPage page(TextPdf(Show(72, 700, "exam-") + Show(72, 684, "ple") + Show(72, 668, "next")));
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  EXPECT_EQ(U(text.GetAllText()), u"exam-ple\r\nnext");
  EXPECT_EQ(text.CountLines(), 3);
  EXPECT_EQ(text.CountChars(), 12);
  EXPECT_EQ(text.GetTextLength(), 14);
  // The second line's first character follows the hyphen at once.
  EXPECT_EQ(text.CharIndexToTextIndex(5, true), 5);
  EXPECT_EQ(text.TextIndexToCharIndex(5), 5);
  // After the line break the next line starts two units later.
  EXPECT_EQ(text.CharIndexToTextIndex(8, true), 10);
  EXPECT_EQ(text.TextIndexToCharIndex(8), 8);
  EXPECT_EQ(text.TextIndexToCharIndex(9), 8);
  EXPECT_EQ(U(text.GetLineText(0)), u"exam-");
  EXPECT_EQ(U(text.GetLineText(1)), u"ple");
  EXPECT_EQ(U(text.GetLineText(3)), u"");
  int32_t first = -1, last = -1;
  EXPECT_TRUE(text.GetLineRuns(2, first, last));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 2);
  EXPECT_FALSE(text.GetLineRuns(3, first, last));
  ExpectConsistentModel(text, "hyphen");
}

TEST_F(PageTextModelTest, ABlankRunNeverStartsOrEndsALine) {
  TextPage page(TextPdf(Show(100, 720, "  ") + Show(72, 700, "Hello") + Show(103, 700, " ") +
                        Show(72, 684, "Next")));
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  EXPECT_EQ(U(text.GetAllText()), u"Hello\r\nNext");
  EXPECT_EQ(text.CountChars(), 9);
  EXPECT_EQ(text.CountLines(), 2);
  CKL_RectArray rects;
  EXPECT_EQ(text.GetRunRects(rects), 2);
}

TEST_F(PageTextModelTest, TextDrawnTwiceAtNearlyOnePlaceIsOneRun) {
  const struct {
    std::string content;
    const char16_t* text;
  } kCases[] = {
      {Show(72, 700, "Bold") + Show(72.3, 700, "Bold"), u"Bold"},
      // Case is ignored; the narrower copy lies inside the first.
      {Show(72, 700, "BOLD") + Show(72.3, 700.2, "bold"), u"BOLD"},
      // Another word, or the same far away, is kept.
      {Show(72, 700, "Bold") + Show(72.3, 700, "Bald"), u"Bold Bald"},
      {Show(72, 700, "Bold") + Show(300, 700, "Bold"), u"Bold Bold"},
      // The same word on the next line of tightly set rows, whose glyph
      // boxes touch, is no copy.
      {Show(72, 700, "Yes") + Show(72, 688, "Yes"), u"Yes\r\nYes"},
      {Show(72, 700, "Yes") + Show(72.5, 688.5, "Yes"), u"Yes\r\nYes"},
  };
  for (const auto& c : kCases) {
    TextPage page(TextPdf(c.content));
    ASSERT_TRUE(page.ok());
    EXPECT_EQ(U(page.text().GetAllText()), c.text) << c.content;
  }
}

TEST_F(PageTextModelTest, ARubberBandSelectsWholeLinePartsBetweenTheCharactersItTouches) {
  // The small middle run lies below the band, which touches the tall runs
  // at both ends of the line.
  TextPage page(TextPdf(Show("F1", 30, 72, 700, "(TALL)") + Show("F1", 8, 160, 700, "(small)") +
                        Show("F1", 30, 200, 700, "(TALL)") + Show(72, 650, "second line")));
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  ASSERT_EQ(text.CountLines(), 2);
  const CKL_FloatRect band(95, 210, 715, 722);
  CReader_CharRangeArray ranges;
  ASSERT_TRUE(text.GetRangesInRect(band, ranges));
  ASSERT_EQ(ranges.GetSize(), 1);
  EXPECT_EQ(U(text.GetText(ranges[0].first, ranges[0].last - ranges[0].first + 1)), u"ALL small T");
  EXPECT_EQ(U(text.GetTextInRect(band)), u"ALL small T");
  // A band over both lines gives one range each, joined by a line break.
  const CKL_FloatRect both(60, 300, 640, 705);
  EXPECT_EQ(U(text.GetTextInRect(both)), u"TALL small TALL\r\nsecond line");
  CKL_RectArray rects;
  EXPECT_EQ(text.GetRectsInRect(both, rects), 4);
  CReader_QuadArray quads;
  EXPECT_EQ(text.GetQuadsInRect(both, quads), 4);
  EXPECT_EQ(text.GetRectsInRect(CKL_FloatRect(400, 500, 100, 200), rects), 0);
  EXPECT_EQ(rects.GetSize(), 0) << "the array is emptied first";
  EXPECT_EQ(U(text.GetTextInRect(CKL_FloatRect(400, 500, 100, 200))), u"");
}

TEST_F(PageTextModelTest, CharIndexInRectClampsThePointIntoTheCharacter) {
  TextPage page(TextPdf(Show(72, 700, "Hello")));
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  const CKL_FloatRect h = CharBox(text, 0);
  const struct {
    float x, y;
    float want_x, want_y;
  } kPoints[] = {
      {10, 800, h.left, h.top - 1},        // above the top: top - 1
      {10, 100, h.left, 100},              // below the bottom: unchanged
      {500, 702, h.right, 702},            // beyond the right
      {h.left + 1, 702, h.left + 1, 702},  // inside
  };
  for (const auto& p : kPoints) {
    CKL_PointF point{p.x, p.y};
    CKL_FloatRect box;
    EXPECT_EQ(text.GetCharIndexInRect(CKL_FloatRect(0, 600, 0, 792), point, box), 0);
    EXPECT_FLOAT_EQ(point.x, p.want_x) << p.x << " " << p.y;
    EXPECT_FLOAT_EQ(point.y, p.want_y) << p.x << " " << p.y;
    EXPECT_FLOAT_EQ(box.left, h.left);
  }
  CKL_PointF point{0, 0};
  CKL_FloatRect box;
  EXPECT_EQ(text.GetCharIndexInRect(CKL_FloatRect(300, 400, 0, 10), point, box), -1);
}

TEST_F(PageTextModelTest, KerningGapsWiderThanAThirdOfASpaceBecomeSpaces) {
  // Helvetica's space is 278 units (threshold 0.927 at 10 points),
  // Times-Roman's 250 (threshold 0.833).
  const struct {
    const char* font;
    int kerning;
    const char16_t* text;
  } kCases[] = {
      {"F1", -300, u"ab cd"}, {"F1", -50, u"abcd"},   {"F1", -90, u"abcd"},
      {"F6", -90, u"ab cd"},  {"F6", -300, u"ab cd"}, {"F6", 300, u"abcd"},
  };
  for (const auto& c : kCases) {
    TextPage page(TextPdf("BT /" + std::string(c.font) + " 10 Tf 72 700 Td [(ab) " +
                          std::to_string(c.kerning) + " (cd)] TJ ET"));
    ASSERT_TRUE(page.ok());
    CReader_PageText& text = page.text();
    EXPECT_EQ(U(text.GetAllText()), c.text) << c.font << " " << c.kerning;
    const int32_t length = static_cast<int32_t>(std::u16string(c.text).size());
    EXPECT_EQ(text.CountChars(), length) << "the space is a character of the run";
    CKL_RectArray rects;
    EXPECT_EQ(text.GetCharRects(0, -1, rects), 1);
  }
}

TEST_F(PageTextModelTest, SpacesCollapseAndLeadingSpacesAreDropped) {
  const struct {
    std::string text;
    const char16_t* expected;
  } kCases[] = {
      {"a  b", u"a b"},
      {"   ab", u"ab"},
  };
  for (const auto& c : kCases) {
    TextPage page(TextPdf(Show(72, 700, c.text)));
    ASSERT_TRUE(page.ok());
    EXPECT_EQ(U(page.text().GetAllText()), c.expected) << c.text;
    EXPECT_EQ(page.text().CountChars(), static_cast<int32_t>(std::u16string(c.expected).size()))
        << c.text;
  }
}

TEST_F(PageTextModelTest, ARunStartingWithASpaceStartsTheNextWord) {
  // "Hello" is 27.336 wide at 12 points; each piece starts where the last
  // ends, as writers that switch fonts between words draw them.
  TextPage page(TextPdf(Show(72, 700, "Hello") + Show(72 + 27.336, 700, " world") +
                        Show(72 + 27.336 + 32.004, 700, "s")));
  ASSERT_TRUE(page.ok());
  EXPECT_EQ(U(page.text().GetAllText()), u"Hello worlds");
  ExpectConsistentModel(page.text(), "leading space");
  // A space at the end of the first piece as well: still one space.
  TextPage both(TextPdf(Show(72, 700, "Hello ") + Show(72 + 27.336 + 3.336, 700, " world")));
  ASSERT_TRUE(both.ok());
  EXPECT_EQ(U(both.text().GetAllText()), u"Hello world");
}

TEST_F(PageTextModelTest, GapsReadAlikeWhereverTheSizeIsSet) {
  // One line drawn three ways: 12 points set by Tf, by "1 Tf" in a text
  // matrix scaled by 12 (as many writers do), and through a scaled page
  // matrix. The gaps are 7.46 and 8.27 points; the words' letters touch.
  const char* kContents[] = {
      "BT /F1 12 Tf 1 0 0 1 72 700 Tm (Hello) Tj 34.8 0 Td (World) Tj 39.6 0 Td (again) Tj ET",
      "BT /F1 1 Tf 12 0 0 12 72 700 Tm (Hello) Tj 2.9 0 Td (World) Tj 3.3 0 Td (again) Tj ET",
      "q 0.5 0 0 0.5 0 0 cm BT /F1 2 Tf 12 0 0 12 144 1400 Tm (Hello) Tj 5.8 0 Td (World) Tj "
      "6.6 0 Td (again) Tj ET Q",
  };
  for (const char* content : kContents) {
    TextPage page(TextPdf(content));
    ASSERT_TRUE(page.ok());
    EXPECT_EQ(U(page.text().GetAllText()), u"Hello World again") << content;
  }
}

TEST_F(PageTextModelTest, ALigatureIsOneCharacterOfSeveralLetters) {
  TextPage page(TextPdf(Show("F2", 12, 72, 700, "(|x)")));
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  EXPECT_EQ(text.CountChars(), 2);
  EXPECT_EQ(text.GetTextLength(), 3);
  EXPECT_EQ(U(text.GetAllText()), u"fix");
  EXPECT_EQ(U(text.GetText(0, 1)), u"fi");
  EXPECT_EQ(text.TextIndexToCharIndex(0), 0);
  EXPECT_EQ(text.TextIndexToCharIndex(1), 0);
  EXPECT_EQ(text.TextIndexToCharIndex(2), 1);
  EXPECT_EQ(text.CharIndexToTextIndex(0, false), 1);
  EXPECT_EQ(text.CharIndexToTextIndex(1, true), 2);
  EXPECT_EQ(text.CharIndexToTextIndex(9, true), 0) << "past the end";
  ExpectConsistentModel(text, "ligature");
}

TEST_F(PageTextModelTest, AGlyphWithoutUnicodeStandsForItsCode) {
  TextPage page(TextPdf(Show("F3", 12, 72, 700, "(xAy\\000z)")));
  ASSERT_TRUE(page.ok());
  EXPECT_EQ(U(page.text().GetAllText()), u"xAy z");
}

TEST_F(PageTextModelTest, BrokenFontMetricsGetAQuarterOfTheAscentAsDescent) {
  TextPage page(TextPdf(Show("F4", 20, 72, 700, "(Hi)")));
  ASSERT_TRUE(page.ok());
  const CKL_FloatRect box = CharBox(page.text(), 0);
  // Ascent 10 gives 0.2 above the baseline at 20 points; Descent -900 is
  // replaced by -2.5 thousandths: 0.05 below it.
  EXPECT_NEAR(box.top, 700.2, 1e-3);
  EXPECT_NEAR(box.bottom, 699.95, 1e-3);
}

TEST_F(PageTextModelTest, TextOutsideThePageBoxHasNoRun) {
  TextPage page(TextPdf(Show(700, 900, "gone") + Show(72, 700, "kept") + Show(-300, 700, "left")));
  ASSERT_TRUE(page.ok());
  EXPECT_EQ(U(page.text().GetAllText()), u"kept");
  // Characters that cross the page's edge stay; those wholly off it go.
  TextPage partial(TextPdf(Show(590, 700, "abcdefgh")));
  ASSERT_TRUE(partial.ok());
  EXPECT_EQ(U(partial.text().GetAllText()), u"abcd");
}

TEST_F(PageTextModelTest, TextInNestedFormsReadsAsTheSameTextDrawnDirectly) {
  const std::string inner = Show(10, 20, "Nested text") + Show(10, 8, "second line");
  const std::string file = TextPdf("q 1 0 0 1 5 5 cm /X1 Do Q",
                                   {FormPiece(20, "2 0 0 2 30 40", "/X2 Do", "/X2 21 0 R"),
                                    FormPiece(21, "1.5 0 0 1.5 -10 4", inner)},
                                   "/X1 20 0 R");
  TextPage nested(file);
  ASSERT_TRUE(nested.ok());
  // The same text drawn on the page where the matrices put it:
  // x' = 3x + 15, y' = 3y + 53, at three times the size.
  TextPage direct(
      TextPdf(Show("F1", 36, 45, 113, "(Nested text)") + Show("F1", 36, 45, 77, "(second line)")));
  ASSERT_TRUE(direct.ok());
  EXPECT_EQ(U(nested.text().GetAllText()), u"Nested text\r\nsecond line");
  EXPECT_EQ(U(nested.text().GetAllText()), U(direct.text().GetAllText()));
  ASSERT_EQ(nested.text().CountChars(), direct.text().CountChars());
  for (int32_t c = 0; c < nested.text().CountChars(); ++c) {
    EXPECT_TRUE(nested.text().IsCharInForm(c)) << c;
    EXPECT_FALSE(direct.text().IsCharInForm(c)) << c;
    const CKL_FloatRect a = CharBox(nested.text(), c);
    const CKL_FloatRect b = CharBox(direct.text(), c);
    EXPECT_NEAR(a.left, b.left, 0.01) << c;
    EXPECT_NEAR(a.right, b.right, 0.01) << c;
    EXPECT_NEAR(a.bottom, b.bottom, 0.01) << c;
    EXPECT_NEAR(a.top, b.top, 0.01) << c;
  }
  ExpectConsistentModel(nested.text(), "nested forms");
}

TEST_F(PageTextModelTest, FormsNestedDeeplyAreWalkedWithoutRecursion) {
  std::vector<std::string> forms;
  const int depth = 500;
  for (int i = 0; i < depth; ++i) {
    const int objnum = 20 + i;
    const std::string content =
        i + 1 < depth ? "/X" + std::to_string(objnum + 1) + " Do" : Show(72, 700, "deep");
    const std::string xobjects = i + 1 < depth ? "/X" + std::to_string(objnum + 1) + " " +
                                                     std::to_string(objnum + 1) + " 0 R"
                                               : "";
    forms.push_back(FormPiece(objnum, "1 0 0 1 0 0", content, xobjects));
  }
  TextPage page(TextPdf("/X20 Do", forms, "/X20 20 0 R"));
  ASSERT_TRUE(page.ok());
  // However deep the parser follows the forms, the walk does not fail.
  EXPECT_LE(page.text().CountChars(), 4);
}

TEST_F(PageTextModelTest, VerticalTextGivesColumnBoxesAndFlatCarets) {
  TextPage page(TextPdf(Show("F5", 20, 300, 700, "<000100020003>")));
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  EXPECT_EQ(U(text.GetAllText()), u"\u4E2D\u6587\u672C");
  ASSERT_EQ(text.CountChars(), 3);
  const CKL_FloatRect first = CharBox(text, 0);
  const CKL_FloatRect second = CharBox(text, 1);
  // One column: same left and right, the second character below the first.
  EXPECT_FLOAT_EQ(first.left, second.left);
  EXPECT_FLOAT_EQ(first.right, second.right);
  EXPECT_NEAR(first.right - first.left, 20, 0.01);
  EXPECT_NEAR(first.bottom, second.top, 0.01);
  EXPECT_GT(first.top, second.top);
  CReader_TextCaretPos caret;
  ASSERT_TRUE(text.GetCaretAtChar(1, caret, true));
  EXPECT_FLOAT_EQ(caret.box.top, caret.box.bottom);
  EXPECT_FLOAT_EQ(caret.box.top, second.top);
  EXPECT_FLOAT_EQ(caret.box.left, second.left);
  ASSERT_TRUE(text.GetCaretAtChar(1, caret, false));
  EXPECT_FLOAT_EQ(caret.box.top, second.bottom);
  CReader_QuadArray quads;
  ASSERT_EQ(text.GetCharQuads(0, 1, quads), 1);
  // Right-end, right-start, left-start, left-end.
  EXPECT_FLOAT_EQ(quads[0].points[0], first.right);
  EXPECT_FLOAT_EQ(quads[0].points[1], first.bottom);
  EXPECT_FLOAT_EQ(quads[0].points[3], first.top);
  EXPECT_FLOAT_EQ(quads[0].points[4], first.left);
  float x = 0, y = 0;
  Centre(second, x, y);
  EXPECT_EQ(text.GetCharIndexAtPoint(x, y), 1);
  ExpectConsistentModel(text, "vertical");
}

TEST_F(PageTextModelTest, HorizontalQuadsRunCounterClockwiseFromTheBottomLeft) {
  TextPage page(TextPdf(Show(72, 700, "ab")));
  ASSERT_TRUE(page.ok());
  CReader_QuadArray quads;
  ASSERT_EQ(page.text().GetCharQuads(0, 2, quads), 1);
  const CKL_FloatRect box = CharBox(page.text(), 0);
  const float* p = quads[0].points;
  EXPECT_FLOAT_EQ(p[0], box.left);
  EXPECT_FLOAT_EQ(p[1], box.bottom);
  EXPECT_GT(p[2], box.right);
  EXPECT_FLOAT_EQ(p[3], box.bottom);
  EXPECT_FLOAT_EQ(p[5], box.top);
  EXPECT_FLOAT_EQ(p[6], box.left);
  CReader_QuadArray runs;
  EXPECT_EQ(page.text().GetRunQuads(runs), 1);
}

TEST_F(PageTextModelTest, RemovingAndAddingObjectsRenumbersTheText) {
  TextPage page(TextPdf(Show(72, 700, "one") + Show(72, 684, "two") + Show(72, 668, "three")));
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  std::vector<CPDF_TextObject*> objects;
  KL_POSITION position = page.page()->GetFirstObjectPosition();
  while (position) {
    CPDF_PageObject* object = page.page()->GetNextObject(position);
    if (object->GetType() == CPDF_PageObject::kText)
      objects.push_back(static_cast<CPDF_TextObject*>(object));
  }
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(text.GetChangeTime(), 0u);
  ASSERT_TRUE(text.RemoveTextObject(objects[1]));
  const uint32_t removed = text.GetChangeTime();
  EXPECT_NE(removed, 0u);
  EXPECT_EQ(U(text.GetAllText()), u"one\r\nthree");
  EXPECT_EQ(text.CountLines(), 2);
  EXPECT_EQ(text.CountChars(), 8);
  EXPECT_FALSE(text.RemoveTextObject(objects[1]));
  // Adding it back reloads: the page's order, not the order of additions.
  EXPECT_TRUE(text.AddTextObject(objects[1], nullptr));
  EXPECT_EQ(U(text.GetAllText()), u"one\r\ntwo\r\nthree");
  EXPECT_GT(text.GetChangeTime(), removed);
  EXPECT_FALSE(text.AddTextObject(objects[1], objects[0])) << "it has a run already";
  ASSERT_TRUE(text.RemoveTextObject(objects[0]));
  EXPECT_EQ(U(text.GetAllText()), u"two\r\nthree");
  EXPECT_EQ(text.CharIndexToTextIndex(3, true), 5);
  // Two reloads within one millisecond still stamp different times.
  ASSERT_TRUE(text.Reload());
  const uint32_t first = text.GetChangeTime();
  ASSERT_TRUE(text.Reload());
  EXPECT_GT(text.GetChangeTime(), first);
  EXPECT_EQ(U(text.GetAllText()), u"one\r\ntwo\r\nthree");
}

TEST_F(PageTextModelTest, AddingAFormObjectAddsItsTextObjectsThatHaveNoRun) {
  TextPage page(TextPdf(Show(72, 720, "before") + "/X1 Do",
                        {FormPiece(20, "1 0 0 1 0 0", Show(72, 700, "in") + Show(72, 684, "form"))},
                        "/X1 20 0 R"));
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  ASSERT_EQ(U(text.GetAllText()), u"before\r\nin\r\nform");
  KL_POSITION position = page.page()->GetFirstObjectPosition();
  CPDF_PageObject* first = page.page()->GetNextObject(position);
  auto* form = static_cast<CPDF_FormObject*>(page.page()->GetNextObject(position));
  ASSERT_EQ(form->GetType(), CPDF_PageObject::kForm);
  // Every text object of the form has its run: nothing to add.
  EXPECT_EQ(text.AddFormObject(form, first), 0);
  KL_POSITION inner = form->form_->GetFirstObjectPosition();
  while (inner) {
    auto* object = static_cast<CPDF_TextObject*>(form->form_->GetNextObject(inner));
    ASSERT_TRUE(text.RemoveTextObject(object));
  }
  EXPECT_EQ(U(text.GetAllText()), u"before");
  // The first addition reloads the page, which brings back the other one.
  EXPECT_EQ(text.AddFormObject(form, first), 1);
  EXPECT_EQ(U(text.GetAllText()), u"before\r\nin\r\nform");
  EXPECT_TRUE(text.IsCharInForm(6));
  EXPECT_FALSE(text.IsCharInForm(0));
  EXPECT_EQ(text.AddFormObject(nullptr, nullptr), 0);
}

TEST_F(PageTextModelTest, QueriesRunWhileAnotherThreadReloads) {
  TextPage page(TextPdf(Show(72, 700, "alpha beta") + Show(72, 684, "gamma")));
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  std::atomic<bool> stop{false};
  std::atomic<int> bad{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t) {
    readers.emplace_back([&] {
      while (!stop) {
        const std::u16string all = U(text.GetAllText());
        if (all != u"alpha beta\r\ngamma") ++bad;
        CKL_RectArray rects;
        text.GetCharRects(0, -1, rects);
      }
    });
  }
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(text.Reload());
  stop = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(bad, 0);
}

TEST_F(PageTextModelTest, TheHookAnswersFromTheModel) {
  TextPage page(TextPdf(Show(72, 700, "Hello world")));
  ASSERT_TRUE(page.ok());
  CReader_PageTextModel& hook = page.text();
  const CKL_FloatRect e = CharBox(page.text(), 1);
  float x = 0, y = 0;
  Centre(e, x, y);
  CKL_FloatRect box;
  ASSERT_EQ(hook.GetTextRectAtPoint(x, y, &box), 1);
  EXPECT_FLOAT_EQ(box.left, e.left);
  EXPECT_EQ(U(hook.GetWordTextAtPoint(x, y)), u"Hello");
  EXPECT_EQ(hook.GetTextRectAtPoint(300, 300, &box), 0);
  EXPECT_NE(dynamic_cast<IReader_PageText*>(&hook), nullptr);
}

TEST_F(PageTextModelTest, EveryFixturePageKeepsItsIndicesAndCaretWalksConsistent) {
  const char* const kFiles[] = {"two_column.pdf", "kerned.pdf",    "hyphenated.pdf",
                                "form.pdf",       "ligatures.pdf", "cairo_text.pdf"};
  for (const char* name : kFiles) {
    const std::string bytes = font_test::ReadFileBytes(std::string(PAGORY_TEST_DATA) + "/" + name);
    ASSERT_FALSE(bytes.empty()) << name;
    TextPage first(bytes);
    ASSERT_TRUE(first.ok()) << name;
    for (int index = 0; index < first.CountPages(); ++index) {
      TextPage page(bytes, index);
      ASSERT_TRUE(page.ok()) << name << " page " << index;
      EXPECT_GT(page.text().CountChars(), 0) << name << " page " << index;
      ExpectConsistentModel(page.text(), std::string(name) + " page " + std::to_string(index));
    }
  }
}

TEST(PageTextRunTest, ARunWithoutTextObjectOrFontDoesNotBuild) {
  CReader_PageTextRun none(nullptr, nullptr, CKL_Matrix(), false);
  EXPECT_FALSE(none.Build());
  EXPECT_FALSE(none.IsBlank());
  EXPECT_EQ(U(none.GetTextRange(0, 5)), u"");
  EXPECT_EQ(none.TextOffsetToCharIndex(0), 0);
  const CKL_FloatRect box = none.GetCharBox(0, -1);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  CReader_TextCaretPos caret;
  EXPECT_FALSE(none.GetCaretAtChar(0, caret, true));
  EXPECT_FALSE(none.GetCaretAtPoint(0, 0, caret));
  CPDF_TextObject fontless;
  CReader_PageTextRun no_font(nullptr, &fontless, CKL_Matrix(), false);
  EXPECT_FALSE(no_font.Build());
}

class PageTextRunFixture : public font_test::FontSuite {};

TEST_F(PageTextRunFixture, RunTextRangesAndBoxes) {
  TextPage page(TextPdf(Show("F2", 12, 72, 700, "(a|b)")));
  ASSERT_TRUE(page.ok());
  KL_POSITION position = page.page()->GetFirstObjectPosition();
  auto* object = static_cast<CPDF_TextObject*>(page.page()->GetNextObject(position));
  CReader_PageTextRun run(page.page(), object, CKL_Matrix(), false);
  ASSERT_TRUE(run.Build());
  EXPECT_EQ(run.CountChars(), 3);
  EXPECT_EQ(run.GetTextLength(), 4);
  const struct {
    int32_t start, count;
    const char16_t* text;
  } kRanges[] = {{0, 4, u"afib"}, {1, 2, u"fi"}, {2, -1, u"ib"}, {3, 9, u"b"}, {7, 1, u""}};
  for (const auto& r : kRanges)
    EXPECT_EQ(U(run.GetTextRange(r.start, r.count)), r.text) << r.start << " " << r.count;
  EXPECT_EQ(U(run.GetTextUnit(1)), u"f");
  EXPECT_EQ(U(run.GetCharText(1, 1)), u"fi");
  EXPECT_EQ(U(run.GetAllCharText()), u"afib");
  EXPECT_EQ(run.TextOffsetToCharIndex(2), 1);
  EXPECT_EQ(run.TextOffsetToCharIndex(3), 2);
  EXPECT_EQ(run.TextOffsetToCharIndex(4), 0) << "past the text";
  const CKL_FloatRect both = run.GetTextRangeBox(1, 2);
  const CKL_FloatRect lig = run.GetCharBox(1, 1);
  EXPECT_FLOAT_EQ(both.left, lig.left);
  EXPECT_FLOAT_EQ(both.right, lig.right);
  const CReader_TextQuad quad = run.GetTextQuad();
  for (float v : quad.points) EXPECT_EQ(v, 0);
  EXPECT_FLOAT_EQ(run.GetBounds().left, run.GetRect().left);
  EXPECT_FALSE(run.IsVertical());
  EXPECT_FALSE(run.IsBlank());
}

TEST_F(PageTextRunFixture, ClassifyTellsWordsGapsAndLinesApart) {
  const struct {
    std::string second;
    int32_t relation;
  } kCases[] = {
      {Show(72 + 13.344, 700, "cd"), 0},  // "ab" is 13.344 wide at 12 points
      {Show(120, 700, "cd"), 1},
      {Show(72, 680, "cd"), 2},
      {Show(72 + 13.344, 702.5, "cd"), 2},
      // A run that starts with a space where the last one ends (writers that
      // change the font before a space): the dropped space still parts the
      // words.
      {Show(72 + 13.344, 700, " cd"), 1},
      {Show(72 + 13.344, 700, "   cd"), 1},
  };
  for (const auto& c : kCases) {
    TextPage page(TextPdf(Show(72, 700, "ab") + c.second));
    ASSERT_TRUE(page.ok());
    KL_POSITION position = page.page()->GetFirstObjectPosition();
    auto* first = static_cast<CPDF_TextObject*>(page.page()->GetNextObject(position));
    auto* second = static_cast<CPDF_TextObject*>(page.page()->GetNextObject(position));
    CReader_PageTextRun a(page.page(), first, CKL_Matrix(), false);
    CReader_PageTextRun b(page.page(), second, CKL_Matrix(), false);
    ASSERT_TRUE(a.Build());
    ASSERT_TRUE(b.Build());
    EXPECT_EQ(a.Classify(b), c.relation) << c.second;
  }
}

}  // namespace page_text_model_test
