#include "pdf/page/cpdf_layouttextextractor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/kl_encoding.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/page/tests/font_test_util.h"
#include "pdf/page/tests/function_test_util.h"
#include "pdf/page/tests/page_test_util.h"

namespace {

using function_test::StreamObject;

class LayoutTextTest : public font_test::FontSuite {};

std::string ShowAt(const std::string& x, const std::string& y, const std::string& text) {
  return "BT /F1 12 Tf " + x + " " + y + " Td (" + text + ") Tj ET\n";
}

// The lines of a page (Helvetica as F1, the form X1 = object 3 holding
// form_content, which may draw the form X2 = object 4 holding nested).
std::vector<std::u16string> Extract(const std::string& content, KL_DWORD flags = 15,
                                    const std::string& form_content = "",
                                    const std::string& nested = "") {
  page_test::TestDocument doc;
  const std::string font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
  doc.Add({StreamObject(2, "", content),
           StreamObject(3,
                        "/Type /XObject /Subtype /Form /BBox [0 0 600 800] /Resources << /Font "
                        "<< /F1 " +
                            font + " >> /XObject << /X2 4 0 R >> >>",
                        form_content),
           StreamObject(4,
                        "/Type /XObject /Subtype /Form /BBox [0 0 600 800] /Resources << /Font "
                        "<< /F1 " +
                            font + " >> >>",
                        nested),
           "1 0 obj\n<< /Type /Page /MediaBox [0 0 612 792] /Contents 2 0 R /Resources << /Font "
           "<< /F1 " +
               font + " >> /XObject << /X1 3 0 R >> >> >>\nendobj\n"});
  CKL_WideStringArray lines;
  PDF_ExtractPageText(lines, doc.get(), doc.Object(1)->AsDictionary(), 80, flags);
  std::vector<std::u16string> out;
  for (KL_INT32 i = 0; i < lines.GetSize(); ++i) {
    std::u16string line;
    for (int k = 0; k < lines[i].GetLength(); ++k) line.push_back(lines[i][k]);
    out.push_back(line);
  }
  return out;
}

using Lines = std::vector<std::u16string>;

// The lines without their leading and trailing spaces: over a narrow text
// width the glyphs' side bearings move words by a cell or two.
Lines Trimmed(const Lines& lines) {
  Lines out;
  for (const std::u16string& line : lines) {
    const size_t first = line.find_first_not_of(u' ');
    const size_t last = line.find_last_not_of(u' ');
    out.push_back(first == std::u16string::npos ? u"" : line.substr(first, last - first + 1));
  }
  return out;
}

TEST_F(LayoutTextTest, WordsLinesAndGaps) {
  EXPECT_EQ(Extract(ShowAt("72", "700", "Hello World")), Lines({u"Hello World "}));
  // Objects touching on one baseline join without a space.
  EXPECT_EQ(Extract(ShowAt("72", "700", "Hel") + ShowAt("90", "700", "lo")), Lines({u"Hello "}));
  // Lines 14 points apart follow each other; a gap of 86 points leaves one
  // empty line.
  EXPECT_EQ(Trimmed(Extract(ShowAt("72", "700", "A") + ShowAt("72", "686", "B") +
                            ShowAt("72", "600", "C"))),
            Lines({u"A", u"B", u"", u"C"}));
  // Words far apart keep their cells.
  const Lines far = Extract(ShowAt("72", "700", "Left") + ShowAt("400", "700", "Right"));
  ASSERT_EQ(far.size(), 1u);
  EXPECT_EQ(far[0].substr(0, 5), u"Left ");
  EXPECT_GT(far[0].find(u"Right"), 40u);
  // Objects outside the page box are left out unless flag 16 is set.
  EXPECT_EQ(Extract(ShowAt("72", "700", "In") + ShowAt("72", "900", "Out")), Lines({u"In "}));
  EXPECT_EQ(Extract(ShowAt("72", "700", "In") + ShowAt("72", "900", "Out"), 15 | 16).size(), 3u);
  EXPECT_TRUE(Extract("").empty());
}

// An object that runs past the page box keeps the characters that touch the
// page; it used to be dropped whole, descenders or ascenders past the edge
// taking a line of text with them.
TEST_F(LayoutTextTest, TextRunningPastThePageBoxKeepsItsCharactersOnThePage) {
  const struct {
    const char* what;
    std::string content;
    Lines lines;
  } kCases[] = {
      // Helvetica's A and B advance 8.004 at 12 points, C 8.664: C starts at
      // 606 inside the 612 wide page and ends outside, D starts outside.
      {"past the right edge", ShowAt("590", "700", "ABCDEFGH"), {u"ABC"}},
      {"from left of the page", ShowAt("-5", "700", "Wide left"), {u"Wide left"}},
      {"descenders below the bottom", ShowAt("72", "1", "gypsy"), {u"gypsy"}},
      {"ascenders above the top", ShowAt("72", "785", "Top"), {u"Top"}},
      // Turned, U and p start on the page, the space after them above it.
      {"turned text past the top",
       "BT /F1 12 Tf 0 1 -1 0 300 780 Tm (Up and away) Tj ET\n",
       {u"Up"}},
      {"wholly outside", ShowAt("72", "700", "In") + ShowAt("620", "700", "Out"), {u"In"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Trimmed(Extract(c.content)), c.lines) << c.what;
  }
  // Flag 16 takes every character.
  EXPECT_EQ(Trimmed(Extract(ShowAt("590", "700", "ABCDEFGH"), 15 | 16)), Lines({u"ABCDEFGH"}));
}

// A CID font without a code for the space answered code 0, and the width
// of whatever CID 0 is (here 1000) joined words set 4 points apart. The
// space is now estimated from the glyphs the object shows (500 here).
TEST_F(LayoutTextTest, CidFontWithoutASpaceSeparatesWords) {
  const struct {
    const char* gap;  // thousandths of the font size
    const char* line;
  } kCases[] = {{"-333", "AB CD"},
                {"0", "ABCD"},
                {"-100", "ABCD"},
                // A justified line's word gap below half the mean advance.
                {"-224", "AB CD"}};
  for (const auto& c : kCases) {
    page_test::TestDocument doc;
    doc.Add({StreamObject(
                 2, "",
                 std::string("BT /F2 12 Tf 72 700 Td [<00010002> ") + c.gap + " <00030004>] TJ ET"),
             "5 0 obj\n<< /Type /Font /Subtype /Type0 /BaseFont /NoSpace /Encoding /Identity-H "
             "/DescendantFonts [6 0 R] /ToUnicode 7 0 R >>\nendobj\n",
             "6 0 obj\n<< /Type /Font /Subtype /CIDFontType2 /BaseFont /NoSpace /CIDSystemInfo "
             "<< /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /DW 1000 "
             "/W [1 [500 500 500 500]] >>\nendobj\n",
             StreamObject(7, "", "1 beginbfrange <0001> <001A> <0041> endbfrange"),
             "1 0 obj\n<< /Type /Page /MediaBox [0 0 612 792] /Contents 2 0 R /Resources << "
             "/Font << /F2 5 0 R >> >> >>\nendobj\n"});
    CKL_WideStringArray lines;
    PDF_ExtractPageText(lines, doc.get(), doc.Object(1)->AsDictionary(), 80, 15);
    Lines out;
    for (KL_INT32 i = 0; i < lines.GetSize(); ++i) {
      std::u16string line;
      for (int k = 0; k < lines[i].GetLength(); ++k) line.push_back(lines[i][k]);
      out.push_back(line);
    }
    const std::string expected = c.line;
    EXPECT_EQ(Trimmed(out), Lines({std::u16string(expected.begin(), expected.end())})) << c.gap;
  }
}

// The trimmed lines of a page whose F1 is Helvetica and F2 a vertical font
// over hello_unicode.ttf, the codes 1 to 4 showing and reading H, e, l, o.
Lines ExtractWithVerticalFont(const std::string& content) {
  const std::string program =
      font_test::ReadFileBytes(std::string(PAGORY_TEST_DATA) + "/fonts/hello_unicode.ttf");
  EXPECT_FALSE(program.empty());
  page_test::TestDocument doc;
  doc.Add({StreamObject(2, "", content),
           "5 0 obj\n<< /Type /Font /Subtype /Type0 /BaseFont /Hello /Encoding /Identity-V "
           "/DescendantFonts [6 0 R] /ToUnicode 7 0 R >>\nendobj\n",
           "6 0 obj\n<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Hello /CIDSystemInfo "
           "<< /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /DW 1000 "
           "/FontDescriptor 8 0 R >>\nendobj\n",
           StreamObject(7, "",
                        "4 beginbfchar <0001> <0048> <0002> <0065> <0003> <006C> <0004> <006F> "
                        "endbfchar"),
           "8 0 obj\n<< /Type /FontDescriptor /FontName /Hello /Flags 4 /FontFile2 9 0 R "
           ">>\nendobj\n",
           StreamObject(9, "", program),
           "1 0 obj\n<< /Type /Page /MediaBox [0 0 612 792] /Contents 2 0 R /Resources << "
           "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> /F2 5 0 R >> "
           ">> >>\nendobj\n"});
  CKL_WideStringArray lines;
  PDF_ExtractPageText(lines, doc.get(), doc.Object(1)->AsDictionary(), 80, 15);
  Lines out;
  for (KL_INT32 i = 0; i < lines.GetSize(); ++i) {
    std::u16string line;
    for (int k = 0; k < lines[i].GetLength(); ++k) line.push_back(lines[i][k]);
    out.push_back(line);
  }
  return Trimmed(out);
}

// Vertical text reads down its columns, the columns from right to left,
// after the page's horizontal text; it used to come out as one line read
// upwards, a glyph per word.
TEST_F(LayoutTextTest, VerticalTextReadsDownItsColumnsFromTheRight) {
  const struct {
    const char* what;
    std::string content;
    Lines lines;
  } kCases[] = {
      {"one column", "BT /F2 12 Tf 300 700 Td <00010002000300030004> Tj ET", {u"Hello"}},
      {"one column in two objects",
       "BT /F2 12 Tf 300 700 Td <00010002> Tj ET BT /F2 12 Tf 300 676 Td <000300030004> Tj ET",
       {u"Hello"}},
      {"two columns, the right one first",
       "BT /F2 12 Tf 280 700 Td <000300030004> Tj ET BT /F2 12 Tf 300 700 Td <00010002> Tj ET",
       {u"He", u"", u"llo"}},
      {"after the horizontal text",
       "BT /F2 12 Tf 300 700 Td <00010002000300030004> Tj ET BT /F1 12 Tf 72 750 Td (Title) Tj "
       "ET",
       {u"Title", u"Hello"}},
      {"past the bottom of the page",
       "BT /F2 12 Tf 300 30 Td <00010002000300030004> Tj ET",
       {u"Hel"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ExtractWithVerticalFont(c.content), c.lines) << c.what;
  }
}

TEST_F(LayoutTextTest, CodesMappedToNoTextKeepTheRestOfTheLine) {
  // Code 3 maps to U+0000, code 4 to "D" written as a code point with a
  // zero last group: neither may end the line early.
  page_test::TestDocument doc;
  doc.Add({StreamObject(2, "",
                        "BT /F2 12 Tf 72 700 Td <000100020003000400050006> Tj 0 -14 Td <0005> Tj "
                        "ET"),
           "5 0 obj\n<< /Type /Font /Subtype /Type0 /BaseFont /NoSpace /Encoding /Identity-H "
           "/DescendantFonts [6 0 R] /ToUnicode 7 0 R >>\nendobj\n",
           "6 0 obj\n<< /Type /Font /Subtype /CIDFontType2 /BaseFont /NoSpace /CIDSystemInfo "
           "<< /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /DW 1000 "
           "/W [1 [500 500 500 500 500 500]] >>\nendobj\n",
           StreamObject(7, "",
                        "1 beginbfrange <0001> <001A> <0041> endbfrange "
                        "2 beginbfchar <0003> <0000> <0004> <00440> endbfchar"),
           "1 0 obj\n<< /Type /Page /MediaBox [0 0 612 792] /Contents 2 0 R /Resources << "
           "/Font << /F2 5 0 R >> >> >>\nendobj\n"});
  CKL_WideStringArray lines;
  PDF_ExtractPageText(lines, doc.get(), doc.Object(1)->AsDictionary(), 80, 15);
  Lines out;
  for (KL_INT32 i = 0; i < lines.GetSize(); ++i) {
    std::u16string line;
    for (int k = 0; k < lines[i].GetLength(); ++k) line.push_back(lines[i][k]);
    out.push_back(line);
  }
  EXPECT_EQ(Trimmed(out), Lines({u"ABDEF", u"E"}));
}

TEST_F(LayoutTextTest, TextInsideForms) {
  const std::string direct = ShowAt("82", "720", "Formed text") + ShowAt("82", "706", "second");
  const Lines expected = Extract(direct);
  ASSERT_EQ(Trimmed(expected), Lines({u"Formed text", u"second"}));
  EXPECT_EQ(Extract("q 1 0 0 1 10 20 cm /X1 Do Q", 15,
                    ShowAt("72", "700", "Formed text") + ShowAt("72", "686", "second")),
            expected);
  // A form inside a form.
  EXPECT_EQ(Extract("q 1 0 0 1 10 0 cm /X1 Do Q", 15, "q 1 0 0 1 0 20 cm /X2 Do Q",
                    ShowAt("72", "700", "Formed text") + ShowAt("72", "686", "second")),
            expected);
}

// Text turned by 90 degrees (by its own matrix or by the form's) reads the
// same inside a form, nested or not, as on the page itself.
TEST_F(LayoutTextTest, TurnedTextInsideForms) {
  const std::string turned =
      "BT /F1 12 Tf 0 1 -1 0 300 100 Tm (Turned text) Tj ET\n"
      "BT /F1 12 Tf 0 1 -1 0 314 100 Tm (next line) Tj ET\n";
  const Lines direct = Extract(turned);
  ASSERT_EQ(Trimmed(direct), Lines({u"Turned text", u"next line"}));
  EXPECT_EQ(Extract("/X1 Do", 15, turned), direct);
  EXPECT_EQ(Extract("/X1 Do", 15, "/X2 Do", turned), direct);
  // Upright text in a form turned by 90 degrees.
  const std::string upright =
      "BT /F1 12 Tf 100 -300 Td (Turned text) Tj ET\n"
      "BT /F1 12 Tf 100 -314 Td (next line) Tj ET\n";
  EXPECT_EQ(Trimmed(Extract("q 0 1 -1 0 0 0 cm /X1 Do Q", 15, upright)), Trimmed(direct));
  // Without flag 1 nothing is turned.
  EXPECT_NE(Trimmed(Extract("/X1 Do", 14, turned)), Trimmed(direct));
}

TEST_F(LayoutTextTest, NullDictionaryEmptiesTheLines) {
  CKL_WideStringArray lines;
  lines.Add(CKL_WideString(u"old"));
  PDF_ExtractPageText(lines, nullptr, nullptr, 80, 15);
  EXPECT_EQ(lines.GetSize(), 0);
}

TEST_F(LayoutTextTest, NumericColumnsAndTurnedPages) {
  // Numbers ending at x = 300 (Helvetica digits are 6.672 wide at 12
  // points, the point 3.336): with flag 4 their last characters share a cell.
  const std::string table = ShowAt("72", "700", "Apples") + ShowAt("283.32", "700", "1.5") +
                            ShowAt("72", "686", "Pears") + ShowAt("269.976", "686", "22.75") +
                            ShowAt("72", "672", "Plums") + ShowAt("263.304", "672", "300.25");
  const Lines lines = Extract(table, 15);
  ASSERT_EQ(lines.size(), 3u);
  const size_t end = lines[0].find(u"1.5") + 2;
  EXPECT_EQ(lines[1].find(u"22.75") + 4, end);
  EXPECT_EQ(lines[2].find(u"300.25") + 5, end);
  EXPECT_EQ(Trimmed(lines)[1].substr(0, 5), u"Pears");

  // Text running up the page comes out horizontally with flag 1.
  const std::string turned = "BT /F1 12 Tf 0 1 -1 0 300 100 Tm (Turned text) Tj ET\n";
  EXPECT_EQ(Trimmed(Extract(turned, 15)), Lines({u"Turned text"}));
  EXPECT_NE(Trimmed(Extract(turned, 14)), Lines({u"Turned text"}));
}

// The byte lines of a page showing codes A to D, which a ToUnicode map
// turns into "A", U+00E9, U+FB01 and U+4E2D, in the given system code page.
std::vector<std::string> ExtractBytes(KL_INT32 code_page) {
  page_test::TestDocument doc;
  doc.Add({StreamObject(2, "", "BT /F1 12 Tf 72 700 Td (ABCD) Tj ET"),
           StreamObject(3, "",
                        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                        "1 begincodespacerange <00> <FF> endcodespacerange\n"
                        "4 beginbfchar <41> <0041> <42> <00E9> <43> <FB01> <44> <4E2D> "
                        "endbfchar\nendcmap end end\n"),
           "1 0 obj\n<< /Type /Page /MediaBox [0 0 612 792] /Contents 2 0 R /Resources << "
           "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 3 0 R "
           ">> >> >> >>\nendobj\n"});
  EXPECT_TRUE(KL_SetSystemCodePage(code_page));
  CKL_ByteStringArray lines;
  lines.Add(CKL_ByteString("old"));
  PDF_ExtractPageTextBytes(lines, doc.get(), doc.Object(1)->AsDictionary(), 80, 15);
  KL_SetSystemCodePage(KL_CODEPAGE_UTF8);
  std::vector<std::string> out;
  for (KL_INT32 i = 0; i < lines.GetSize(); ++i) {
    std::string line(static_cast<const char*>(lines[i]), static_cast<size_t>(lines[i].GetLength()));
    const size_t first = line.find_first_not_of(' ');
    const size_t last = line.find_last_not_of(' ');
    out.push_back(first == std::string::npos ? "" : line.substr(first, last - first + 1));
  }
  return out;
}

TEST_F(LayoutTextTest, BytesInTheSystemCodePage) {
  // A character the code page lacks takes its ASCII replacement text, or "?".
  EXPECT_EQ(ExtractBytes(1252), std::vector<std::string>({"A\xE9"
                                                          "fi?"}));
  EXPECT_EQ(ExtractBytes(932), std::vector<std::string>({"Aefi\x92\x86"}));
  EXPECT_EQ(ExtractBytes(KL_CODEPAGE_UTF8),
            std::vector<std::string>({"A\xC3\xA9\xEF\xAC\x81\xE4\xB8\xAD"}));
}

TEST(WideCharToCodePage, ReplacementsAndDefaults) {
  struct Case {
    KL_WCHAR c;
    KL_INT32 code_page;
    const char* default_text;
    std::string bytes;
  };
  const Case cases[] = {
      {u'?', 1252, "#", "?"},          // a real question mark is no replacement
      {0x00E9, 1252, "#", "\xE9"},     // in the code page
      {0x2212, 1252, "#", "-"},        // missing: ASCII replacement text
      {0x4E2D, 1252, "#", "#"},        // missing, no replacement: default text
      {0x4E2D, 1252, nullptr, ""},     // no default text: nothing
      {0xD800, 1252, "#", "#"},        // a lone surrogate
      {0x4E2D, 932, "#", "\x92\x86"},  // double-byte
      {u'A', 0, "#", "A"},             // code page 0: ASCII as it is
      {0x00E9, 0, "#", "e"},           // others replaced
      {0x4E2D, 0, "#", "#"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << std::hex << static_cast<int>(c.c) << " " << std::dec << c.code_page);
    CKL_ByteString out("x");
    PDF_WideCharToCodePage(out, c.c, c.code_page, c.default_text);
    EXPECT_EQ(std::string(static_cast<const char*>(out), static_cast<size_t>(out.GetLength())),
              "x" + c.bytes);
  }
}

}  // namespace

namespace {

// The exact lines (spaces kept) of a page of the given size whose font F2
// maps codes 1 to 26 to "A" to "Z" and gives the others no text.
Lines ExtractWithCidFont(const std::string& content, const std::string& media_box, KL_DWORD flags) {
  page_test::TestDocument doc;
  doc.Add({StreamObject(2, "", content),
           "5 0 obj\n<< /Type /Font /Subtype /Type0 /BaseFont /Few /Encoding /Identity-H "
           "/DescendantFonts [6 0 R] /ToUnicode 7 0 R >>\nendobj\n",
           "6 0 obj\n<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Few /CIDSystemInfo "
           "<< /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /DW 500 >>\nendobj\n",
           StreamObject(7, "", "1 beginbfrange <0001> <001A> <0041> endbfrange"),
           "1 0 obj\n<< /Type /Page /MediaBox " + media_box +
               " /Contents 2 0 R /Resources << /Font << /F2 5 0 R >> >> >>\nendobj\n"});
  CKL_WideStringArray lines;
  PDF_ExtractPageText(lines, doc.get(), doc.Object(1)->AsDictionary(), 80, flags);
  Lines out;
  for (KL_INT32 i = 0; i < lines.GetSize(); ++i) {
    std::u16string line;
    for (int k = 0; k < lines[i].GetLength(); ++k) line.push_back(lines[i][k]);
    out.push_back(line);
  }
  return out;
}

std::string CidAt(const std::string& size, const std::string& x, const std::string& y,
                  const std::string& hex) {
  return "BT /F2 " + size + " Tf " + x + " " + y + " Td <" + hex + "> Tj ET\n";
}

// Glyphs without text lie anywhere on the page, outside the span the text
// covers: they get no cell of their own (a space at most), and no cell lies
// beyond the grid, whatever the coordinates.
TEST_F(LayoutTextTest, CellsStayWithinTheGrid) {
  const struct {
    const char* name;
    std::string content;
    std::string media_box;
    Lines lines;
  } kCases[] = {
      {"a glyph without text after the word on an ordinary page",
       CidAt("12", "72", "700", "00010002") + CidAt("12", "400", "700", "0030"),
       "[0 0 612 792]",
       {u"AB "}},
      {"a glyph without text before the word",
       CidAt("12", "10", "700", "0030") + CidAt("12", "300", "700", "0003"),
       "[0 0 612 792]",
       {u" C "}},
      {"a glyph without text two billion points away",
       CidAt("12", "72", "700", "0001") + CidAt("12", "2000000000", "700", "0031"),
       "[0 0 3000000000 792]",
       {u"A "}},
      {"a tiny text span",
       CidAt("0.001", "72", "700", "00010002") + CidAt("12", "500", "700", "0032"),
       "[0 0 612 792]",
       {u"AB "}},
      {"a line of text beside one of glyphs without text",
       CidAt("12", "72", "700", "0004") + CidAt("12", "500", "600", "00300031"),
       "[0 0 612 792]",
       {u"D ", u"", u" "}},
  };
  for (const auto& c : kCases) {
    for (KL_DWORD flags : {15u, 8u}) {
      EXPECT_EQ(ExtractWithCidFont(c.content, c.media_box, flags), c.lines)
          << c.name << ", flags " << flags;
    }
  }
  // Far-apart words at huge coordinates: the second at the grid's end (the
  // given one, or one widened to the densest line's 1000 cells).
  for (KL_DWORD flags : {15u, 8u}) {
    const Lines far = ExtractWithCidFont(
        CidAt("12", "1", "700", "0001") + CidAt("12", "2000000000", "700", "0002"),
        "[0 0 3000000000 792]", flags);
    const size_t grid = (flags & 2) ? 1000 : 80;
    ASSERT_EQ(far.size(), 1u);
    EXPECT_EQ(far[0], u"A " + std::u16string(grid - 2, u' ') + u"B ") << flags;
  }
}

}  // namespace

int PDF_LayoutTextFuzzOne(const uint8_t* data, size_t size);

namespace {

TEST_F(LayoutTextTest, FuzzSeedCorpus) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(PAGORY_TEST_DATA "/layout_text_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    PDF_LayoutTextFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  EXPECT_GE(seeds, 5);
}

}  // namespace
