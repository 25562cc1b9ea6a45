#include "pdf/page/cpdf_pagechars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_textobject.h"
#include "pdf/page/tests/font_test_util.h"
#include "pdf/page/tests/function_test_util.h"
#include "pdf/page/tests/page_test_util.h"

namespace {

using function_test::StreamObject;

// The graphics engine runs so that Helvetica has its substitute face.
class PageCharsTest : public font_test::FontSuite {};

// Helvetica as F1 (with alef and bet at codes 1 and 2) and the form X1
// (object 3, its content given) under the matrix of its "cm".
struct TextPage {
  explicit TextPage(const std::string& content, const std::string& form_content = "",
                    const std::string& nested_content = "") {
    const std::string font =
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Differences [1 "
        "/alef /bet] >> >>";
    const std::string resources = "<< /Font << /F1 " + font + " >> /XObject << /X1 3 0 R >> >>";
    doc.Add({StreamObject(2, "", content),
             StreamObject(3,
                          "/Type /XObject /Subtype /Form /BBox [0 0 600 800] /Resources "
                          "<< /Font << /F1 " +
                              font + " >> /XObject << /X2 4 0 R >> >>",
                          form_content),
             StreamObject(4,
                          "/Type /XObject /Subtype /Form /BBox [0 0 600 800] /Resources "
                          "<< /Font << /F1 " +
                              font + " >> >>",
                          nested_content),
             "1 0 obj\n<< /Type /Page /MediaBox [0 0 612 792] /Contents 2 0 R /Resources " +
                 resources + " >>\nendobj\n"});
    page.Bind(doc.get(), doc.Object(1)->AsDictionary(), false);
    page.ParseAll(nullptr);
  }
  std::u16string Parse(KL_INT32 flags = 0) {
    chars = std::make_unique<CPDF_PageChars>(&page, flags);
    EXPECT_TRUE(chars->Parse());
    return chars->GetPageText();
  }
  page_test::TestDocument doc;
  CPDF_Page page;
  std::unique_ptr<CPDF_PageChars> chars;
};

std::u16string U(const char* text) {
  std::u16string out;
  for (const char* p = text; *p; ++p) out.push_back(static_cast<unsigned char>(*p));
  return out;
}

std::u16string Str(const CKL_WideString& text) {
  std::u16string out;
  for (int i = 0; i < text.GetLength(); ++i) out.push_back(text[i]);
  return out;
}

std::string Show(const std::string& x, const std::string& y, const std::string& text) {
  return "BT /F1 12 Tf " + x + " " + y + " Td (" + text + ") Tj ET\n";
}

TEST_F(PageCharsTest, TwoLettersAndTheIndex) {
  TextPage tp(Show("72", "700", "AB"));
  EXPECT_EQ(tp.Parse(), u"AB");
  CPDF_PageChars& chars = *tp.chars;
  EXPECT_TRUE(chars.IsParsed());
  ASSERT_EQ(chars.GetCharCount(), 2);
  EXPECT_EQ(chars.CharIndexToTextPos(0), 0);
  EXPECT_EQ(chars.CharIndexToTextPos(1), 1);
  EXPECT_EQ(chars.CharIndexToTextPos(2), -1);
  EXPECT_EQ(chars.TextPosToCharIndex(1), 1);
  EXPECT_EQ(chars.TextPosToCharIndex(2), -1);
  PDF_CharInfo info;
  chars.GetCharInfo(0, &info);
  EXPECT_EQ(info.unicode, u'A');
  EXPECT_EQ(info.char_code, 'A');
  EXPECT_EQ(info.kind, 0);
  EXPECT_EQ(info.font_size, 12);
  EXPECT_NEAR(info.origin_x, 72, 0.01);
  EXPECT_NEAR(info.origin_y, 700, 0.01);
  EXPECT_LT(info.box.left, info.box.right);
  EXPECT_LT(info.box.bottom, info.box.top);
  EXPECT_NEAR(info.box.bottom, 700, 1);
  // An index equal to the count copies nothing.
  PDF_CharInfo untouched;
  untouched.font_size = -7;
  chars.GetCharInfo(2, &untouched);
  EXPECT_EQ(untouched.font_size, -7);
  EXPECT_EQ(untouched.unicode, 0);
  // A second parse gives the same result.
  EXPECT_TRUE(chars.Parse());
  EXPECT_EQ(chars.GetPageText(), u"AB");
  EXPECT_EQ(chars.GetCharCount(), 2);
  EXPECT_EQ(chars.CharIndexToTextPos(1), 1);
}

TEST_F(PageCharsTest, LinesSpacesAndHyphens) {
  struct Case {
    const char* name;
    std::string content;
    std::u16string text;
  };
  const Case cases[] = {
      {"line break", Show("72", "700", "Hello") + Show("72", "680", "World"), u"Hello\r\nWorld"},
      {"generated space", Show("72", "700", "Hello") + Show("120", "700", "World"), u"Hello World"},
      {"touching objects join", Show("72", "700", "Hel") + "BT /F1 12 Tf 90 700 Td (lo) Tj ET",
       u"Hello"},
      {"objects in x order", Show("120", "700", "World") + Show("72", "700", "Hello"),
       u"Hello World"},
      {"letters join across a hyphen", Show("72", "700", "exam-") + Show("72", "680", "ple"),
       u"example"},
      {"digits keep the hyphen", Show("72", "700", "12-") + Show("72", "680", "34"), u"12-\r\n34"},
      {"spaces collapse", Show("72", "700", "a  b"), u"a b"},
      {"faked bold", Show("72", "700", "Bold") + Show("72.3", "700", "Bold"), u"Bold"},
      {"kerning gap", "BT /F1 12 Tf 72 700 Td [(ab) -2000 (cd)] TJ ET", u"ab cd"},
      {"code 5 without unicode", "BT /F1 12 Tf 72 700 Td (a\\005b) Tj ET", U("a\005b")},
      {"zero-box object ignored", "BT /F1 0 Tf 72 700 Td (zz) Tj ET" + Show("72", "680", "x"),
       u"x"},
      {"hebrew then latin", "BT /F1 12 Tf 72 700 Td (\\001\\002 abc) Tj ET", u"abc \u05D1\u05D0"},
      {"form", "q 1 0 0 1 10 20 cm /X1 Do Q", u"Hello"},
      {"nested form", "q 1 0 0 1 10 20 cm /X1 Do Q", u"Nested"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    const std::string name = tc.name;
    TextPage tp(tc.content, name == "form" ? Show("72", "700", "Hello") : "/X2 Do",
                Show("72", "700", "Nested"));
    EXPECT_EQ(tp.Parse(), tc.text);
    // Every text-bearing record maps to its page-text position and back.
    CPDF_PageChars& chars = *tp.chars;
    for (KL_INT32 i = 0; i < chars.GetCharCount(); ++i) {
      PDF_CharInfo info;
      chars.GetCharInfo(i, &info);
      const KL_INT32 pos = chars.CharIndexToTextPos(i);
      if (info.kind == 2) {
        EXPECT_EQ(pos, -1);
        continue;
      }
      ASSERT_GE(pos, 0) << i;
      EXPECT_EQ(chars.TextPosToCharIndex(pos), i);
      EXPECT_EQ(chars.GetPageText()[static_cast<size_t>(pos)], info.unicode);
    }
  }
}

TEST_F(PageCharsTest, FormMatrixAndPlacement) {
  TextPage tp("q 1 0 0 1 10 20 cm /X1 Do Q", Show("72", "700", "Hi"));
  EXPECT_EQ(tp.Parse(), u"Hi");
  PDF_CharInfo info;
  tp.chars->GetCharInfo(0, &info);
  EXPECT_NEAR(info.origin_x, 82, 0.01);
  EXPECT_NEAR(info.origin_y, 720, 0.01);
  EXPECT_EQ(info.matrix.e, 10);
  EXPECT_EQ(info.matrix.f, 20);
}

TEST_F(PageCharsTest, RecordsWithoutText) {
  // Code 0 has no text: a record of kind 2 that the index skips.
  TextPage tp("BT /F1 12 Tf 72 700 Td (a\\000b) Tj ET");
  EXPECT_EQ(tp.Parse(), u"ab");
  CPDF_PageChars& chars = *tp.chars;
  ASSERT_EQ(chars.GetCharCount(), 3);
  PDF_CharInfo info;
  chars.GetCharInfo(1, &info);
  EXPECT_EQ(info.kind, 2);
  EXPECT_EQ(chars.CharIndexToTextPos(0), 0);
  EXPECT_EQ(chars.CharIndexToTextPos(1), -1);
  EXPECT_EQ(chars.CharIndexToTextPos(2), 1);
  EXPECT_EQ(chars.TextPosToCharIndex(1), 2);

  // A last record without text: positions past the end stay -1.
  TextPage tail("BT /F1 12 Tf 72 700 Td (a\\000) Tj ET");
  EXPECT_EQ(tail.Parse(), u"a");
  EXPECT_EQ(tail.chars->TextPosToCharIndex(0), 0);
  EXPECT_EQ(tail.chars->TextPosToCharIndex(1), -1);
  EXPECT_EQ(tail.chars->CharIndexToTextPos(1), -1);

  // Generated line breaks take text positions of their own.
  TextPage lines(Show("72", "700", "a") + Show("72", "680", "b"));
  EXPECT_EQ(lines.Parse(), u"a\r\nb");
  ASSERT_EQ(lines.chars->GetCharCount(), 4);
  lines.chars->GetCharInfo(1, &info);
  EXPECT_EQ(info.kind, 1);
  EXPECT_EQ(info.unicode, u'\r');
  EXPECT_EQ(lines.chars->CharIndexToTextPos(3), 3);
}

TEST_F(PageCharsTest, MoreThan65535Characters) {
  std::string content;
  for (int line = 0; line < 140; ++line) {
    content += "BT /F1 1 Tf 10 " + std::to_string(780 - line * 5) + " Td (" +
               std::string(500, 'x') + ") Tj ET\n";
  }
  TextPage tp(content);
  const std::u16string text = tp.Parse();
  CPDF_PageChars& chars = *tp.chars;
  ASSERT_EQ(chars.GetCharCount(), 70000 + 139 * 2);
  const KL_INT32 last = chars.GetCharCount() - 1;
  EXPECT_EQ(chars.CharIndexToTextPos(last), static_cast<KL_INT32>(text.size()) - 1);
  EXPECT_EQ(chars.TextPosToCharIndex(static_cast<KL_INT32>(text.size()) - 1), last);
}

TEST(PageChars, StandaloneCharacters) {
  struct Case {
    KL_WCHAR c;
    bool standalone;
  };
  const Case cases[] = {{u'a', false},   {0xFE, false},   {0xFF, true},    {0x0400, false},
                        {0x052F, false}, {0x0530, true},  {0x0627, false}, {0x4E00, true},
                        {0xFB50, false}, {0xFEFF, false}, {0xFF10, true}};
  for (const Case& tc : cases) {
    EXPECT_EQ(PDF_IsStandaloneChar(tc.c), tc.standalone) << std::hex << static_cast<int>(tc.c);
  }
  CPDF_PageChars none(static_cast<CPDF_Page*>(nullptr), 0);
  EXPECT_FALSE(none.Parse());
  EXPECT_FALSE(none.IsParsed());
  EXPECT_EQ(CPDF_PageChars::CharWidth(-1, nullptr), 0);
}

// "Hello World\r\nab": records 0-4 Hello, 5 a generated space, 6-10 World,
// 11 and 12 the generated CR LF, 13 and 14 ab.
class PageCharsQueryTest : public PageCharsTest {
 protected:
  PageCharsQueryTest()
      : tp(Show("72", "700", "Hello") + Show("120", "700", "World") + Show("72", "680", "ab")) {}
  void SetUp() override {
    ASSERT_EQ(tp.Parse(), u"Hello World\r\nab");
    ASSERT_EQ(tp.chars->GetCharCount(), 15);
  }
  CKL_FloatRect Box(KL_INT32 i) {
    PDF_CharInfo info;
    tp.chars->GetCharInfo(i, &info);
    return info.box;
  }
  TextPage tp;
};

TEST_F(PageCharsQueryTest, RangeRectangles) {
  CPDF_PageChars& chars = *tp.chars;
  struct Case {
    KL_INT32 first, count, rects;
  };
  const Case cases[] = {{0, 3, 1}, {3, 5, 2}, {0, -1, 3}, {11, 2, 1}, {13, 100, 1}};
  for (const Case& tc : cases) {
    CKL_RectArray rects;
    chars.GetRangeRects(tc.first, tc.count, rects);
    EXPECT_EQ(rects.GetSize(), tc.rects) << tc.first << "+" << tc.count;
    EXPECT_EQ(chars.CountRangeRects(tc.first, tc.count), tc.rects);
  }
  CKL_RectArray rects;
  chars.GetRangeRects(0, 5, rects);
  ASSERT_EQ(rects.GetSize(), 1);
  EXPECT_NEAR(rects[0].left, Box(0).left, 0.01);
  EXPECT_NEAR(rects[0].right, Box(4).right, 0.01);
  EXPECT_LT(rects[0].bottom, 700);  // the font's descent
  EXPECT_GT(rects[0].top, 708);
  // Generated records only: one all-zero rectangle.
  rects.RemoveAll();
  chars.GetRangeRects(11, 2, rects);
  ASSERT_EQ(rects.GetSize(), 1);
  EXPECT_EQ(rects[0].left, 0);
  EXPECT_EQ(rects[0].top, 0);
  rects.RemoveAll();
  chars.GetRangeRects(-1, 2, rects);
  chars.GetRangeRects(0, 0, rects);
  EXPECT_EQ(rects.GetSize(), 0);

  EXPECT_EQ(chars.CountRangeRects(6, 5), 1);
  KL_FLOAT l = -1, t = -1, r = -1, b = -1;
  chars.GetRangeRect(0, l, t, r, b);
  EXPECT_NEAR(l, Box(6).left, 0.01);
  EXPECT_NEAR(r, Box(10).right, 0.01);
  KL_FLOAT untouched = -9;
  chars.GetRangeRect(1, untouched, untouched, untouched, untouched);
  EXPECT_EQ(untouched, -9);

  // Rectangles of the text inside a rectangle: the two words of line one.
  rects.RemoveAll();
  chars.GetRectsInRect(CKL_FloatRect(60, 200, 695, 715), rects);
  EXPECT_EQ(rects.GetSize(), 2);
}

TEST_F(PageCharsQueryTest, HitTests) {
  CPDF_PageChars& chars = *tp.chars;
  const CKL_FloatRect e = Box(1);
  EXPECT_EQ(chars.HitTest((e.left + e.right) / 2, (e.bottom + e.top) / 2, 0, 0), 1);
  EXPECT_EQ(chars.HitTestPoint(CKL_PointF{(e.left + e.right) / 2, e.bottom}, 0, 0), 1);
  // Between the words: nothing without tolerance, the nearest edge with it.
  const KL_FLOAT gap_x = Box(4).right + 2;
  EXPECT_EQ(chars.HitTest(gap_x, 703, 0, 0), -1);
  EXPECT_EQ(chars.HitTest(gap_x, 703, 40, 4), 4);
  EXPECT_EQ(chars.HitTest(Box(6).left - 2, 703, 40, 4), 6);
  EXPECT_EQ(chars.HitTest(500, 500, 10, 10), -1);
}

TEST_F(PageCharsQueryTest, CaretMoves) {
  CPDF_PageChars& chars = *tp.chars;
  struct Case {
    KL_INT32 index, direction, result;
  };
  const Case cases[] = {
      {10, 1, 13},                                                      // over the generated CR LF
      {13, -1, 10}, {0, -1, -1}, {14, 1, -2}, {4, 1, 5},   {0, 2, 13},  // next line
      {13, -2, 0},  {14, -2, 1}, {13, 2, -1}, {99, 1, -1}, {-1, -2, -1},
  };
  for (const Case& tc : cases) {
    EXPECT_EQ(chars.NextCharInDirection(tc.index, tc.direction), tc.result)
        << tc.index << " " << tc.direction;
  }
}

TEST_F(PageCharsQueryTest, WordsAndText) {
  CPDF_PageChars& chars = *tp.chars;
  struct Case {
    KL_INT32 index, direction, result;
  };
  const Case cases[] = {{0, -1, -1}, {2, 1, 5},  {3, -1, 0}, {14, 1, 15},
                        {5, 1, 5},   {8, -1, 5}, {2, 0, -1}, {15, 1, -1}};
  for (const Case& tc : cases) {
    EXPECT_EQ(chars.FindWordBoundary(tc.index, tc.direction), tc.result)
        << tc.index << " " << tc.direction;
  }
  EXPECT_EQ(Str(chars.GetText(0, -1)), chars.GetPageText());
  EXPECT_EQ(Str(chars.GetText(6, 5)), u"World");
  EXPECT_EQ(Str(chars.GetText(-3, 3)), u"Hel");
  EXPECT_EQ(Str(chars.GetText(13, -1)), u"ab");
  EXPECT_TRUE(chars.GetText(0, 0).IsEmpty());

  EXPECT_EQ(Str(chars.GetTextInRect(CKL_FloatRect(60, 200, 675, 715))), u"Hello World\r\nab");
  // Cut after the first word: its space follows.
  EXPECT_EQ(Str(chars.GetTextInRect(CKL_FloatRect(60, Box(4).right + 1, 695, 715))), u"Hello ");

  EXPECT_EQ(chars.CountSegmentsInRect(60, 715, Box(10).right - 1, 695), 1);
  KL_INT32 start = -1, count = -1;
  chars.GetSegmentInRect(0, start, count);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(count, 11);
  chars.GetSegmentInRect(1, start, count);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(chars.CountSegmentsInRect(60, 690, 80, 670), 1);
  chars.GetSegmentInRect(0, start, count);
  EXPECT_EQ(start, 13);
  EXPECT_EQ(count, 2);
}

TEST(PageChars, QueriesBeforeParse) {
  CPDF_PageChars chars(static_cast<CPDF_Page*>(nullptr), 0);
  CKL_RectArray rects;
  chars.GetRangeRects(0, -1, rects);
  chars.GetRectsInRect(CKL_FloatRect(0, 10, 0, 10), rects);
  EXPECT_EQ(rects.GetSize(), 0);
  EXPECT_EQ(chars.HitTest(0, 0, 1, 1), -3);
  EXPECT_EQ(chars.NextCharInDirection(0, 1), -3);
  EXPECT_EQ(chars.CountRangeRects(0, -1), -1);
  EXPECT_EQ(chars.CountSegmentsInRect(0, 10, 10, 0), -1);
  EXPECT_EQ(chars.FindWordBoundary(0, 1), -1);
  EXPECT_TRUE(chars.GetText(0, -1).IsEmpty());
  EXPECT_TRUE(chars.GetTextInRect(CKL_FloatRect(0, 10, 0, 10)).IsEmpty());
}

}  // namespace
