// Words and carets of the page text model: word breaks (also across a
// hyphenated line end), the word under a point, carets at characters and
// points, and the caret moves.
#include <gtest/gtest.h>

#include <string>

#include "tools/text/creader_pagetext.h"
#include "tools/text/tests/page_text_test_util.h"

namespace page_text_words_test {

using page_text_test::Centre;
using page_text_test::CharBox;
using page_text_test::Show;
using page_text_test::TextPage;
using page_text_test::TextPdf;
using page_text_test::U;

class PageTextWordsTest : public font_test::FontSuite {};

std::u16string WordOf(const CReader_PageText& text, int32_t index) {
  int32_t start = -1, end = -1;
  if (!text.GetWordBreak(index, start, end)) return u"<none>";
  return U(text.GetText(start, end - start + 1));
}

TEST_F(PageTextWordsTest, AHyphenatedWordIsOneWordFromEitherHalf) {
  TextPage page(TextPdf(Show(72, 700, "an exam-") + Show(72, 684, "ple here")));
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  ASSERT_EQ(U(text.GetAllText()), u"an exam-ple here");
  for (int32_t c : {3, 5, 7, 8, 10}) {
    int32_t start = -1, end = -1;
    ASSERT_TRUE(text.GetWordBreak(c, start, end)) << c;
    EXPECT_EQ(start, 3) << c;
    EXPECT_EQ(end, 10) << c;
  }
  EXPECT_EQ(WordOf(text, 0), u"an");
  EXPECT_EQ(WordOf(text, 13), u"here");
  int32_t start = 0, end = 0;
  EXPECT_FALSE(text.GetWordBreak(-1, start, end));
  EXPECT_FALSE(text.GetWordBreak(text.CountChars(), start, end));
  // The word under a point on the second half.
  float x = 0, y = 0;
  Centre(CharBox(text, 9), x, y);
  int32_t offset = -1;
  EXPECT_EQ(U(text.GetWordAtPoint(x, y, offset)), u"exam-ple");
  EXPECT_EQ(offset, 6);
}

TEST_F(PageTextWordsTest, WordCharactersAreLettersDigitsDotsAndHyphensBelowU0100) {
  TextPage page(TextPdf(Show(72, 700, ".net and -x or 3.14, caf\\351!") +
                        Show("F2", 12, 72, 680, "(ab~cd)")));
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  ASSERT_EQ(U(text.GetAllText()), u".net and -x or 3.14, caf\u00E9!\r\nab\u4E2Dcd");
  const struct {
    int32_t index;
    const char16_t* word;
  } kCases[] = {
      {0, u".net"}, {2, u".net"},       {9, u"-x"},  {15, u"3.14"},   {16, u"3.14"}, {19, u","},
      {20, u" "},   {24, u"caf\u00E9"}, {26, u"ab"}, {28, u"\u4E2D"}, {30, u"cd"},
  };
  for (const auto& c : kCases) EXPECT_EQ(WordOf(text, c.index), c.word) << c.index;
}

TEST_F(PageTextWordsTest, TheWordAtAPointGivesTheOffsetOfTheHitCharacter) {
  TextPage page(TextPdf(Show(72, 700, "say hello now")));
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  const struct {
    int32_t index;
    const char16_t* word;
    int32_t offset;
  } kCases[] = {
      {6, u"hello", 2}, {4, u"hello", 0}, {8, u"hello", 4}, {3, u" ", 0}, {0, u"say", 0},
  };
  for (const auto& c : kCases) {
    float x = 0, y = 0;
    Centre(CharBox(text, c.index), x, y);
    int32_t offset = -7;
    EXPECT_EQ(U(text.GetWordAtPoint(x, y, offset)), c.word) << c.index;
    EXPECT_EQ(offset, c.offset) << c.index;
    EXPECT_EQ(U(text.GetWordTextAtPoint(x, y)), c.word) << c.index;
  }
  int32_t offset = 0;
  EXPECT_EQ(U(text.GetWordAtPoint(300, 300, offset)), u"");
  EXPECT_EQ(offset, -1);
  float x = 0, y = 0;
  Centre(CharBox(text, 5), x, y);
  CKL_RectArray rects;
  ASSERT_EQ(text.GetWordRectsAtPoint(x, y, rects), 1);
  EXPECT_FLOAT_EQ(rects[0].left, CharBox(text, 4).left);
  EXPECT_FLOAT_EQ(rects[0].right, CharBox(text, 8).right);
  EXPECT_EQ(text.GetWordRectsAtPoint(300, 300, rects), 0);
}

TEST_F(PageTextWordsTest, TheMidpointOfACharacterBelongsToItsLeadingEdge) {
  // Times-Roman's "n" is 500 units wide: at 10 points the midpoint is
  // exactly 66.5.
  TextPage page(TextPdf(Show("F6", 10, 64, 700, "(nn)")));
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  const CKL_FloatRect h = CharBox(text, 0);
  const float middle = 66.5f;
  ASSERT_FLOAT_EQ((h.left + h.right) / 2, middle);
  const struct {
    float x;
    int32_t index;
    int32_t leading;
  } kCases[] = {
      {middle, 0, 1},
      {middle + 0.01f, 0, 0},
      {h.left, 0, 1},
      {h.right - 0.01f, 0, 0},
  };
  for (const auto& c : kCases) {
    CReader_TextCaretPos caret;
    ASSERT_TRUE(text.GetCaretAtPoint(c.x, 703, caret)) << c.x;
    EXPECT_EQ(caret.char_index, c.index) << c.x;
    EXPECT_EQ(caret.leading, c.leading) << c.x;
    EXPECT_EQ(caret.box.left, caret.box.right) << "a horizontal caret has no width";
    EXPECT_FLOAT_EQ(caret.box.left, c.leading ? h.left : h.right);
    EXPECT_FLOAT_EQ(caret.box.bottom, h.bottom);
    EXPECT_FLOAT_EQ(caret.box.top, h.top);
    EXPECT_NE(caret.text_object, nullptr);
  }
  CReader_TextCaretPos caret;
  EXPECT_FALSE(text.GetCaretAtPoint(300, 300, caret));
}

TEST_F(PageTextWordsTest, TheCaretCrossesLineEndsBothWays) {
  TextPage page(TextPdf(Show(72, 700, "ab") + Show(72, 684, "cd")));
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  CReader_TextCaretPos at, moved;
  ASSERT_TRUE(text.GetCaretAtChar(1, at, false));
  ASSERT_TRUE(text.MoveCaretNext(at, moved));
  EXPECT_EQ(moved.char_index, 2);
  EXPECT_EQ(moved.leading, 1);
  CReader_TextCaretPos back;
  ASSERT_TRUE(text.MoveCaretPrev(moved, back));
  EXPECT_EQ(back.char_index, 1);
  EXPECT_EQ(back.leading, 0);
  // The page's last character: leading, then trailing, then no move.
  ASSERT_TRUE(text.GetCaretAtChar(3, at, true));
  ASSERT_TRUE(text.MoveCaretNext(at, moved));
  EXPECT_EQ(moved.char_index, 3);
  EXPECT_EQ(moved.leading, 0);
  CReader_TextCaretPos stuck;
  EXPECT_FALSE(text.MoveCaretNext(moved, stuck));
  EXPECT_EQ(stuck.char_index, 3);
  EXPECT_EQ(stuck.leading, 0);
  ASSERT_TRUE(text.GetFirstCaret(at));
  EXPECT_FALSE(text.MoveCaretPrev(at, stuck));
  CReader_TextCaretPos last;
  ASSERT_TRUE(text.GetLastCaret(last));
  EXPECT_EQ(last.char_index, 3);
  EXPECT_EQ(last.leading, 0);
}

TEST_F(PageTextWordsTest, AVirtualSpaceIsNeverACaretTarget) {
  TextPage page(TextPdf(Show(72, 700, "ab") + Show(200, 700, "cd")));
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  ASSERT_EQ(U(text.GetAllText()), u"ab cd");
  CReader_TextCaretPos caret;
  EXPECT_FALSE(text.GetCaretAtChar(2, caret, true));
  const struct {
    int32_t from, leading;
    bool next;
    int32_t to, to_leading;
  } kMoves[] = {
      {1, 1, true, 1, 0},  {1, 0, true, 3, 1},  {3, 1, false, 1, 0},
      {3, 0, false, 3, 1}, {4, 0, false, 3, 0},
  };
  for (const auto& m : kMoves) {
    CReader_TextCaretPos from, to;
    ASSERT_TRUE(text.GetCaretAtChar(m.from, from, m.leading != 0));
    ASSERT_TRUE(m.next ? text.MoveCaretNext(from, to) : text.MoveCaretPrev(from, to));
    EXPECT_EQ(to.char_index, m.to) << m.from << " " << m.leading << " " << m.next;
    EXPECT_EQ(to.leading, m.to_leading) << m.from << " " << m.leading << " " << m.next;
  }
}

TEST_F(PageTextWordsTest, WordMovesStopAtWordEdges) {
  TextPage page(
      TextPdf(Show(72, 700, "one two") + Show(200, 700, "three") + Show(72, 684, "four")));
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  ASSERT_EQ(U(text.GetAllText()), u"one two three\r\nfour");
  const struct {
    int32_t from, leading;
    bool next;
    int32_t to, to_leading;
  } kMoves[] = {
      {1, 1, true, 2, 0},     // inside a word: to its end
      {2, 0, true, 3, 0},     // from a word end to the end of the next unit (the space)
      {3, 0, true, 6, 0},     // and on to the end of "two"
      {6, 0, true, 8, 1},     // across the virtual space to the start of "three"
      {12, 0, true, 13, 1},   // from the line's end to the start of "four"
      {16, 0, true, 16, 0},   // the page's last word end: no move
      {16, 0, false, 13, 1},  // from a word end back to its start
      {5, 1, false, 4, 1},    // inside a word: to its start
      {4, 1, false, 3, 1},    // from a word start to the start of the space
      {8, 1, false, 6, 0},    // back across the virtual space to the end of "two"
      {13, 1, false, 12, 0},  // from a line start to the end of the word above
      {0, 1, false, 0, 1},    // character 0: no move
  };
  for (const auto& m : kMoves) {
    CReader_TextCaretPos from, to;
    ASSERT_TRUE(text.GetCaretAtChar(m.from, from, m.leading != 0)) << m.from;
    const bool moved = m.next ? text.MoveCaretWordNext(from, to) : text.MoveCaretWordPrev(from, to);
    EXPECT_EQ(moved, !(m.to == m.from && m.to_leading == m.leading)) << m.from;
    EXPECT_EQ(to.char_index, m.to) << m.from << " " << m.leading << " " << m.next;
    EXPECT_EQ(to.leading, m.to_leading) << m.from << " " << m.leading << " " << m.next;
  }
}

TEST_F(PageTextWordsTest, LineMovesTakeTheNearestCaretOfTheNextLine) {
  TextPage page(
      TextPdf(Show(72, 700, "abcdefghij") + Show(72, 684, "ab") + Show(72, 668, "abcdefghij")));
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  CReader_TextCaretPos from, to;
  // Beyond the short line's end: its last character's trailing edge.
  ASSERT_TRUE(text.GetCaretAtChar(7, from, true));
  ASSERT_TRUE(text.MoveCaretLineDown(from, to));
  EXPECT_EQ(to.char_index, 11);
  EXPECT_EQ(to.leading, 0);
  // Above the gap between "a" and "b": the first of the tied candidates
  // in text order, a's trailing edge.
  ASSERT_TRUE(text.GetCaretAtChar(1, from, true));
  ASSERT_TRUE(text.MoveCaretLineDown(from, to));
  EXPECT_EQ(to.char_index, 10);
  EXPECT_EQ(to.leading, 0);
  ASSERT_TRUE(text.GetCaretAtChar(11, from, false));
  ASSERT_TRUE(text.MoveCaretLineDown(from, to));
  EXPECT_EQ(to.char_index, 13);
  EXPECT_EQ(to.leading, 0);
  ASSERT_TRUE(text.MoveCaretLineUp(from, to));
  EXPECT_EQ(to.char_index, 1);
  EXPECT_EQ(to.leading, 0);
  // No line below the last or above the first.
  ASSERT_TRUE(text.GetCaretAtChar(14, from, true));
  EXPECT_FALSE(text.MoveCaretLineDown(from, to));
  EXPECT_EQ(to.char_index, 14);
  ASSERT_TRUE(text.GetCaretAtChar(2, from, true));
  EXPECT_FALSE(text.MoveCaretLineUp(from, to));
}

TEST_F(PageTextWordsTest, CaretsInRectanglesProbeTheFirstRunThatMeetsThem) {
  TextPage page(TextPdf(Show(72, 700, "Hello") + Show(72, 650, "world")));
  ASSERT_TRUE(page.ok());
  CReader_PageText& text = page.text();
  const CKL_FloatRect e = CharBox(text, 1);
  CReader_TextCaretPos caret;
  // A point left of the run is clamped to its left edge.
  ASSERT_TRUE(text.GetCaretInRect(CKL_FloatRect(0, 400, 600, 760), CKL_PointF{10, 703}, caret));
  EXPECT_EQ(caret.char_index, 0);
  EXPECT_EQ(caret.leading, 1);
  ASSERT_TRUE(text.GetCaretInRect(CKL_FloatRect(e.left, 400, 600, 760),
                                  CKL_PointF{e.left + 0.5f, 703}, caret));
  EXPECT_EQ(caret.char_index, 1);
  EXPECT_FALSE(text.GetCaretInRect(CKL_FloatRect(300, 400, 0, 100), CKL_PointF{350, 50}, caret));
  // The edge probe lies one point outside the intersection: it finds a
  // character only where the run reaches past the rectangle's corner.
  const CKL_FloatRect inside(e.left + 0.5f, 400, 600, 702);
  ASSERT_TRUE(text.GetCaretAtRectEdge(inside, true, caret));
  EXPECT_EQ(caret.char_index, 1);
  EXPECT_FALSE(text.GetCaretAtRectEdge(CKL_FloatRect(0, 400, 600, 760), true, caret));
  EXPECT_FALSE(text.GetCaretAtRectEdge(CKL_FloatRect(300, 400, 0, 100), false, caret));
}

}  // namespace page_text_words_test
