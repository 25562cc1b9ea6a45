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

}  // namespace
