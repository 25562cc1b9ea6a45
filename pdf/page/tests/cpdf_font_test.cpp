#include "pdf/page/cpdf_font.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <latch>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "base/kl_encoding.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/page/cpdf_docpagedata.h"
#include "pdf/page/cpdf_glyphnameindex.h"
#include "pdf/page/cpdf_simplefont.h"
#include "pdf/page/cpdf_tounicodemap.h"
#include "pdf/page/cpdf_type1font.h"
#include "pdf/page/fonttables/pdf_fontencoding.h"
#include "pdf/page/pdf_encodingobject.h"
#include "pdf/page/tests/font_test_util.h"

namespace cpdf_font_test {

namespace {

using font_test::Obj;
using font_test::Stream;
using page_test::TestDocument;

using font_test::Text;

class ToUnicodeMapTest : public font_test::FontSuite {};

TEST_F(ToUnicodeMapTest, LookupsOfEverySectionForm) {
  CPDF_ToUnicodeMap map;
  map.LoadText(
      "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
      "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
      "4 beginbfchar <0001> <0041> <0002> <00660066> 67 <0042> <0003> <> endbfchar\n"
      "6 beginbfrange <0100> <01FF> <0041>\n"
      "<00F0> <0105> <0041>\n"
      "<0010> <0012> [<0058> <00590059> <005A>]\n"
      "<0020> <0021> <D835DC00>\n"
      "<0030> <0031> <00660066>\n"
      "<0040> <0041> <FFFF>\n"
      "endbfrange endcmap\n");
  const struct {
    KL_DWORD code;
    std::u16string text;
  } kCases[] = {
      {0x0001, u"A"},
      {0x0002, u"ff"},
      {67, u"B"},           // a decimal source code
      {0x0003, u""},        // an empty destination is dropped
      {0x0100, u"A"},       // low of <0100> <01FF>
      {0x01FF, u"\u0140"},  // its end
      {0x0200, u""},        // past its end
      {0x00F0, u""},        // <00F0> <0105> ends at 0x0005: nothing
      {0x0005, u""},
      {0x0010, u"X"},  // array destinations, one per code
      {0x0011, u"YY"},
      {0x0012, u"Z"},
      {0x0020, u"\xD835\xDC00"},  // a letter outside the BMP stays whole
      {0x0021, u"\xD835\xDC01"},  // and grows in its last unit
      {0x0030, u"ff"},
      {0x0031, u"fg"},
      {0x0040, u"\xFFFF"},  // one unit that is the buffer marker itself
      {0x0041, std::u16string(1, char16_t(0))},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Text(map.Lookup(c.code)), c.text) << std::hex << c.code;
  }
  EXPECT_EQ(map.ReverseLookup('A'), 0x0001u);
  EXPECT_EQ(map.ReverseLookup('X'), 0x0010u);
  EXPECT_EQ(map.ReverseLookup(0x2603), 0u);
  EXPECT_EQ(map.GetCollection(), 0);
}

TEST_F(ToUnicodeMapTest, LongerDestinationsLoseTheirZeroUnits) {
  // A code point written without UTF-16 ("<1F600>") reads as 1F60 and a
  // last group 0; a zero unit inside a text would cut off what follows it.
  CPDF_ToUnicodeMap map;
  map.LoadText(
      "4 beginbfchar <01> <1F600> <02> <00410000> <03> <00000042> <04> <00000000> endbfchar\n"
      "2 beginbfrange <10> <12> <00410000>\n"
      "<20> <21> [<0000004300000044> <0045>]\n"
      "endbfrange\n");
  const struct {
    KL_DWORD code;
    std::u16string text;
  } kCases[] = {
      {0x01, u"\u1F60"},  {0x02, u"A"},
      {0x03, u"B"},       {0x04, std::u16string(1, char16_t(0))},  // as a one-unit 0 destination
      {0x10, u"A"},  // the range grows its last unit from 0
      {0x11, u"A\u0001"}, {0x20, u"CD"},
      {0x21, u"E"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Text(map.Lookup(c.code)), c.text) << std::hex << c.code;
  }
  EXPECT_EQ(map.ReverseLookup('A'), 0x02u);
}

TEST_F(ToUnicodeMapTest, MultiUnitValuesStopAtTheBufferReach) {
  // 30,000 three-unit values need 120,000 buffered units; those past the
  // 16-bit index are dropped instead of wrapping onto earlier entries.
  std::string text = "30000 beginbfchar\n";
  char line[64];
  for (int code = 0; code < 30000; ++code) {
    snprintf(line, sizeof(line), "<%04X> <0061%04X0063>\n", code, 0x4E00 + code % 1000);
    text += line;
  }
  text += "endbfchar\n";
  CPDF_ToUnicodeMap map;
  map.LoadText(CKL_ByteStringView(text.data(), static_cast<int>(text.size())));
  EXPECT_EQ(Text(map.Lookup(0)), u"a\u4E00c");
  EXPECT_EQ(Text(map.Lookup(16383)), std::u16string(u"a") + char16_t(0x4E00 + 383) + u"c");
  for (KL_DWORD code : {16384u, 16385u, 20000u, 29999u}) {
    EXPECT_EQ(Text(map.Lookup(code)), u"") << code;
  }
}

TEST_F(ToUnicodeMapTest, DestinationsLongerThan256UnitsAreDropped) {
  // Repeated by every glyph of a page, a destination of thousands of units
  // multiplies the page's text; the code then reads as the font gives it.
  auto units = [](int count) {
    std::string hex;
    for (int i = 0; i < count; ++i) hex += "0078";
    return hex;
  };
  const std::string text = "3 beginbfchar <01> <" + units(256) + "> <02> <" + units(257) +
                           "> <03> <" + units(10000) + "> endbfchar\n1 beginbfrange <10> <11> [<" +
                           units(300) + "> <0044>] endbfrange\n";
  CPDF_ToUnicodeMap map;
  map.LoadText(CKL_ByteStringView(text.data(), static_cast<int>(text.size())));
  EXPECT_EQ(Text(map.Lookup(0x01)), std::u16string(256, u'x'));
  EXPECT_EQ(Text(map.Lookup(0x02)), u"");
  EXPECT_EQ(Text(map.Lookup(0x03)), u"");
  EXPECT_EQ(Text(map.Lookup(0x10)), u"");
  EXPECT_EQ(Text(map.Lookup(0x11)), u"D");
}

TEST_F(ToUnicodeMapTest, RangesEndingAtTheLastCodeStopThere) {
  // Each range ends at the highest 32-bit code: a count that wraps to 0
  // there would walk on through every code the map can hold.
  CPDF_ToUnicodeMap map;
  map.LoadText(
      "3 beginbfrange <FFFFFFFF> <FFFFFFFF> <0041>\n"
      "<FFFFFFFE> <FFFFFFFF> <00660066>\n"
      "<FFFFFFFF> <FFFFFFFF> [<0058> <0059>]\n"
      "endbfrange\n");
  EXPECT_EQ(Text(map.Lookup(0xFFFFFFFE)), u"ff");
  EXPECT_EQ(Text(map.Lookup(0xFFFFFFFF)), u"X");
  // Nothing spills over onto the lowest codes.
  for (KL_DWORD code : {0u, 1u, 2u}) EXPECT_EQ(Text(map.Lookup(code)), u"") << code;
}

// The first code, in code order, of each one-unit value, found by walking
// the codes the map may hold: what ReverseLookup must answer for each value.
std::map<KL_DWORD, KL_DWORD> FirstCodes(const CPDF_ToUnicodeMap& map,
                                        const std::vector<KL_DWORD>& codes) {
  std::map<KL_DWORD, KL_DWORD> first;
  for (KL_DWORD code : codes) {
    const std::u16string text = Text(map.Lookup(code));
    if (text.size() == 1 && text[0] != 0xFFFF) first.emplace(text[0], code);
  }
  return first;
}

void ExpectReverseLookupsOf(const CPDF_ToUnicodeMap& map, const std::vector<KL_DWORD>& codes) {
  const std::map<KL_DWORD, KL_DWORD> first = FirstCodes(map, codes);
  int wrong = 0;
  for (KL_DWORD unicode = 0; unicode <= 0x10000; ++unicode) {
    const auto it = first.find(unicode);
    const KL_DWORD want = it == first.end() ? 0 : it->second;
    if (map.ReverseLookup(unicode) != want && ++wrong <= 5)
      ADD_FAILURE() << std::hex << "U+" << unicode << ": " << map.ReverseLookup(unicode)
                    << " instead of " << want;
  }
  EXPECT_EQ(wrong, 0);
  for (KL_DWORD unicode : {0x1F600u, 0xFFFFFFFFu}) EXPECT_EQ(map.ReverseLookup(unicode), 0u);
}

// Values given to several codes, listed out of code order, next to longer
// values, the buffered one-unit U+FFFF and a code past 16 bits: each value
// answers its lowest code, and a later section that gives a lower code a
// value or takes one away changes the answers.
TEST_F(ToUnicodeMapTest, ReverseLookupAnswersTheLowestCodeOfEachValue) {
  std::vector<KL_DWORD> codes;
  for (KL_DWORD code = 0; code < 0x400; ++code) codes.push_back(code);
  codes.push_back(0x12345);
  CPDF_ToUnicodeMap map;
  map.LoadText(
      "3 beginbfrange <0300> <0320> <0041>\n"
      "<0100> <0120> <0041>\n"
      "<0200> <0202> [<0042> <00420043> <FFFF>]\n"
      "endbfrange\n"
      "4 beginbfchar <00012345> <0030> <0250> <0042> <0150> <0000> <0050> <0030> endbfchar\n");
  EXPECT_EQ(map.ReverseLookup('A'), 0x0100u);
  EXPECT_EQ(map.ReverseLookup('B'), 0x0101u);
  EXPECT_EQ(map.ReverseLookup('0'), 0x0050u);
  ExpectReverseLookupsOf(map, codes);

  map.LoadText(
      "2 beginbfchar <0010> <0041> <0200> <0058> endbfchar\n"
      "1 beginbfrange <0050> <0051> <0061> endbfrange\n");
  EXPECT_EQ(map.ReverseLookup('A'), 0x0010u);
  EXPECT_EQ(map.ReverseLookup('0'), 0x12345u);
  EXPECT_EQ(map.ReverseLookup('a'), 0x0050u);
  ExpectReverseLookupsOf(map, codes);
}

TEST_F(ToUnicodeMapTest, CollectionNamesAttachTheirCidMap) {
  CPDF_ToUnicodeMap map;
  map.LoadText("/Adobe-Japan1-UCS2 /Adobe-GB1-UCS2 1 beginbfchar <0005> <2603> endbfchar");
  EXPECT_EQ(map.GetCollection(), 1);
  EXPECT_EQ(Text(map.Lookup(5)), u"\u2603");
  // Codes without their own value read the GB1 table: CID 1 is the space,
  // CID 96 the ideographic space; CID 0 gives its value too.
  EXPECT_EQ(Text(map.Lookup(1)), u" ");
  EXPECT_EQ(Text(map.Lookup(96)), u"\u3000");
  EXPECT_EQ(Text(map.Lookup(0)), u"\uFFFD");
}

class SimpleFontTest : public font_test::FontSuite {
 protected:
  // Loads the font of object 1 through the document's cache.
  CPDF_Font* Load(TestDocument& doc, const std::vector<std::string>& objects) {
    doc.Add(objects);
    return doc->GetFontForDict(doc.Object(1)->AsDictionary());
  }
  static std::string DejaVu() { return font_test::ReadFileBytes(font_test::kDejaVuSans); }
};

TEST_F(SimpleFontTest, WidthsFromTheWidthsArray) {
  std::string w95;
  for (int i = 0; i < 95; ++i) w95 += " 500";
  const struct {
    const char* what;
    std::string entries;
    std::vector<std::pair<KL_DWORD, KL_INT32>> widths;
  } kCases[] = {
      {"LastChar 0 covers FirstChar + count - 1",
       "/FirstChar 32 /LastChar 0 /Widths [" + w95 + "]",
       {{31, 0}, {32, 500}, {126, 500}, {127, 0}}},
      {"LastChar past the array",
       "/FirstChar 65 /LastChar 200 /Widths [700 710]",
       {{64, 0}, {65, 700}, {66, 710}, {67, 0}}},
      {"capped at 255",
       "/FirstChar 250 /LastChar 0 /Widths [1 2 3 4 5 6 7 8 9 10]",
       {{250, 1}, {255, 6}}},
      {"FirstChar and LastChar absent", "/Widths [400 401]", {{0, 400}, {1, 401}, {2, 0}}},
      {"MissingWidth fills first",
       "/FirstChar 65 /LastChar 65 /Widths [700] /FontDescriptor << /MissingWidth 333 >>",
       {{64, 333}, {65, 700}, {200, 333}}},
      {"negative widths keep their sign, widths past 16 bits saturate",
       "/FirstChar 65 /Widths [-500 -32767 70000 -70000 2147483647]",
       {{65, -500}, {66, -32767}, {67, 32767}, {68, -32767}, {69, 32767}}},
      {"a negative MissingWidth",
       "/FirstChar 65 /LastChar 65 /Widths [700] /FontDescriptor << /MissingWidth -250 >>",
       {{64, -250}, {65, 700}}},
  };
  for (const auto& c : kCases) {
    TestDocument doc;
    CPDF_Font* font = Load(
        doc, {Obj(1, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica " + c.entries + " >>")});
    ASSERT_NE(font, nullptr) << c.what;
    for (const auto& [code, width] : c.widths) {
      EXPECT_EQ(font->CodeAdvance(code, 0), width) << c.what << " code " << code;
    }
  }
}

// A Type 3 font's box and glyph widths are scaled by its matrix; a hostile
// box or matrix takes them past the integer range, where they saturate.
TEST_F(SimpleFontTest, Type3MetricsBeyondTheIntegerRangeSaturate) {
  constexpr KL_INT32 kMax = 2147483647;
  constexpr KL_INT32 kMin = -kMax - 1;
  TestDocument doc;
  CPDF_Font* font = Load(
      doc, {Obj(1,
                "<< /Type /Font /Subtype /Type3 /FontBBox [-10000000 -10000000 10000000 20000000] "
                "/FontMatrix [10 0 0 10 0 0] /CharProcs << /a 2 0 R /b 3 0 R >> "
                "/Encoding << /Differences [65 /a /b] >> >>"),
            Stream(2, "", "1000000 0 d0"), Stream(3, "", "-1000000 0 d0")});
  ASSERT_NE(font, nullptr);
  const PDF_FontRect& box = font->GetFontBBox();
  EXPECT_EQ(box.left, kMin);
  EXPECT_EQ(box.bottom, kMin);
  EXPECT_EQ(box.right, kMax);
  EXPECT_EQ(box.top, kMax);
  EXPECT_EQ(font->CodeAdvance(65, 0), kMax);
  EXPECT_EQ(font->CodeAdvance(66, 0), kMin);
}

TEST_F(SimpleFontTest, CourierIs600Wide) {
  for (const char* name :
       {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique", "CourierNew"}) {
    TestDocument doc;
    CPDF_Font* font = Load(
        doc, {Obj(1, std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + name + " >>")});
    ASSERT_NE(font, nullptr) << name;
    for (KL_DWORD code : {0u, 32u, 65u, 0xE9u, 255u}) {
      EXPECT_EQ(font->CodeAdvance(code, 0), 600) << name << " " << code;
    }
  }
}

// A Courier with Widths takes them; codes outside FirstChar..LastChar take
// MissingWidth (0 when absent), not Courier's 600.
TEST_F(SimpleFontTest, CourierWithWidthsTakesThem) {
  const struct {
    const char* entries;
    std::vector<std::pair<KL_DWORD, KL_INT32>> widths;
  } kCases[] = {
      {"/FirstChar 65 /LastChar 66 /Widths [1000 300]", {{65, 1000}, {66, 300}, {32, 0}, {67, 0}}},
      {"/FirstChar 65 /LastChar 65 /Widths [1000] /FontDescriptor << /MissingWidth 450 >>",
       {{65, 1000}, {32, 450}}},
      {"/FirstChar 65 /LastChar 65", {{65, 600}, {32, 600}}},
  };
  for (const auto& c : kCases) {
    TestDocument doc;
    CPDF_Font* font =
        Load(doc, {Obj(1, std::string("<< /Type /Font /Subtype /Type1 /BaseFont /Courier ") +
                              c.entries + " >>")});
    ASSERT_NE(font, nullptr) << c.entries;
    for (const auto& [code, width] : c.widths) {
      EXPECT_EQ(font->CodeAdvance(code, 0), width) << c.entries << " code " << code;
    }
  }
}

TEST_F(SimpleFontTest, SubsetPrefix) {
  const std::string program = DejaVu();
  ASSERT_FALSE(program.empty());
  const struct {
    const char* base_font;
    bool embedded;
    const char* expected;
  } kCases[] = {
      {"ABCDEFG+Arial", true, "Arial"},           {"ABCDEF+Arial", true, "ABCDEF+Arial"},
      {"ABCDEFG+Arial", false, "ABCDEFG+Arial"},  {"ABCDEFG+", true, "ABCDEFG+"},
      {"ABCDEFGH+Arial", true, "ABCDEFGH+Arial"},
  };
  for (const auto& c : kCases) {
    TestDocument doc;
    const std::string descriptor = c.embedded
                                       ? "<< /Type /FontDescriptor /Flags 32 /FontFile2 3 0 R >>"
                                       : "<< /Type /FontDescriptor /Flags 32 >>";
    CPDF_Font* font =
        Load(doc, {Obj(1, std::string("<< /Type /Font /Subtype /TrueType /BaseFont /") +
                              c.base_font + " /FontDescriptor 2 0 R >>"),
                   Obj(2, descriptor), Stream(3, "", program)});
    ASSERT_NE(font, nullptr) << c.base_font;
    EXPECT_EQ(std::string(font->GetBaseFont()), c.expected) << c.base_font;
    EXPECT_EQ(font->GetFontFile() != nullptr, c.embedded) << c.base_font;
  }
}

TEST_F(SimpleFontTest, GBKFaceNamesUnderCodePage936) {
  const std::string program = DejaVu();
  const struct {
    KL_INT32 code_page;
    const char* base_font;
    bool font_file2;
    bool cjk;
  } kCases[] = {
      {936, "#CB#CE#CC#E5", false, true},       // SimSun
      {950, "#B7#C2#CB#CE,Bold", false, true},  // FangSong with a style
      {936, "#CB#CE#CC#E5", true, false},       // its own program
      {65001, "#CB#CE#CC#E5", false, false},    // not a Chinese system
      {936, "SimSun", false, false},
  };
  for (const auto& c : kCases) {
    ASSERT_TRUE(KL_SetSystemCodePage(c.code_page));
    TestDocument doc;
    doc.Add({Obj(1, std::string("<< /Type /Font /Subtype /TrueType /BaseFont /") + c.base_font +
                        " /FontDescriptor 2 0 R >>"),
             Obj(2, c.font_file2 ? "<< /Flags 4 /FontFile2 3 0 R >>" : "<< /Flags 4 >>"),
             Stream(3, "", program)});
    const CPDF_Dictionary* dict = doc.Object(1)->AsDictionary();
    EXPECT_EQ(PDF_IsCJKTrueTypeFont(dict), c.cjk) << c.base_font << " " << c.code_page;
    CPDF_Font* font = doc->GetFontForDict(doc.Object(1)->AsDictionary());
    if (!c.cjk) {
      ASSERT_NE(font, nullptr);
      EXPECT_EQ(font->GetFontType(), CPDF_Font::kTrueType);
    }
  }
  KL_SetSystemCodePage(KL_CODEPAGE_UTF8);
}

TEST_F(SimpleFontTest, AllCapUsesTheCapitals) {
  TestDocument doc;
  CPDF_Font* font = Load(
      doc, {Obj(1,
                "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 65 /LastChar 97 "
                "/Encoding /WinAnsiEncoding "
                "/Widths [667 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 556] "
                "/FontDescriptor << /Flags 65568 /StemV 88 >> >>")});
  ASSERT_NE(font, nullptr);
  ASSERT_NE(font->GetFont()->GetFace(), nullptr);
  EXPECT_EQ(font->CodeToGlyph('a', nullptr), font->CodeToGlyph('A', nullptr));
  EXPECT_NE(font->CodeToGlyph('A', nullptr), -1);
  EXPECT_EQ(font->CodeAdvance('a', 0), 667);
  // 0xE0 (agrave) takes 0xC0's glyph; 0xF7 (divide) keeps its own.
  EXPECT_EQ(font->CodeToGlyph(0xE0, nullptr), font->CodeToGlyph(0xC0, nullptr));
  EXPECT_NE(font->CodeToGlyph(0xF7, nullptr), font->CodeToGlyph(0xD7, nullptr));
}

TEST_F(SimpleFontTest, SymbolAndDingbatsUseTheirOwnEncodings) {
  const struct {
    const char* name;
    KL_INT32 encoding;
    KL_DWORD code;
    char16_t unicode;
  } kCases[] = {
      {"Symbol", PDF_ENCODING_SYMBOL, 0x61, 0x03B1},
      {"Symbol", PDF_ENCODING_SYMBOL, 0x47, 0x0393},
      // The Dingbats glyph names (a1, a71) are not in the glyph list; their
      // text comes from the dingbats' own list.
      {"ZapfDingbats", PDF_ENCODING_ZAPFDINGBATS, 0x21, 0x2701},
      {"ZapfDingbats", PDF_ENCODING_ZAPFDINGBATS, 0x6C, 0x25CF},
  };
  for (const auto& c : kCases) {
    TestDocument doc;
    CPDF_Font* font = Load(
        doc, {Obj(1, std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + c.name + " >>")});
    ASSERT_NE(font, nullptr) << c.name;
    auto* simple = static_cast<CPDF_SimpleFont*>(font);
    EXPECT_EQ(simple->GetBaseEncoding(), c.encoding) << c.name;
    EXPECT_FALSE(font->HasUnicodeMapping()) << c.name;
    EXPECT_EQ(font->CodeToUnicode(c.code), c.unicode) << c.name << " " << c.code;
    EXPECT_NE(font->CodeToGlyph(c.code, nullptr), -1) << c.name << " " << c.code;
    EXPECT_GT(font->CodeAdvance(c.code, 0), 0) << c.name << " " << c.code;
    EXPECT_TRUE(font->IsUnembeddedStandard());
    EXPECT_FALSE(font->IsGlyphAvailable(c.code));  // no program of its own
  }
}

TEST_F(SimpleFontTest, DifferencesOutsideTheTableAreIgnored) {
  TestDocument doc;
  CPDF_Font* font = Load(
      doc, {Obj(1,
                "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /BaseEncoding "
                "/WinAnsiEncoding /Differences [-2 /A /B /C /D 254 /E /F /G /H 300 /I] >> >>")});
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->CodeToUnicode(0), u'C');
  EXPECT_EQ(font->CodeToUnicode(1), u'D');
  EXPECT_EQ(font->CodeToUnicode(2), 0);
  EXPECT_EQ(font->CodeToUnicode(254), u'E');
  EXPECT_EQ(font->CodeToUnicode(255), u'F');
  EXPECT_EQ(font->CodeToUnicode(0x80), 0x20AC);  // WinAnsi's Euro stays
  EXPECT_TRUE(static_cast<CPDF_SimpleFont*>(font)->HadDifferences());
}

// Small capitals, old-style figures and other variants are named after
// their base glyph and a suffix; their text is the base's. Names without a
// known base keep what they had: nothing, or the code in a Type 3 font.
TEST_F(SimpleFontTest, DingbatsReadAsTheirCharacters) {
  // The dingbats' names ("a73") are not in the glyph list: without their
  // own list, the check marks of form fields and ■ read as nothing.
  struct Case {
    const char* name;
    const char* dict;
    bool differences;
  } cases[] = {
      {"built-in encoding", "<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>", false},
      {"differences over it",
       "<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats /Encoding << /Differences [110 "
       "/a73 /a20] >> >>",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDocument doc;
    CPDF_Font* font = Load(doc, {Obj(1, c.dict)});
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->CodeToUnicode('n'), 0x25A0);
    EXPECT_EQ(font->CodeToUnicode('4'), 0x2714);
    EXPECT_EQ(font->CodeToUnicode(0xA4), 0x2764);
    EXPECT_EQ(font->CodeToUnicode('o'), c.differences ? 0x2714 : 0x274F);
  }
  // The list is the dingbats' own: another font does not read "a73".
  TestDocument doc;
  CPDF_Font* times = Load(doc, {Obj(1,
                                    "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman "
                                    "/Encoding << /Differences [65 /a73] >> >>")});
  ASSERT_NE(times, nullptr);
  EXPECT_EQ(times->CodeToUnicode(65), 0);
}

TEST_F(SimpleFontTest, SuffixedGlyphNamesReadAsTheirBase) {
  const std::string differences =
      "/Differences [65 /zero.oldstyle /a.sc /Aacute.smcp /uni0042.alt /g17 /x.y.z /f_i /.notdef]";
  const std::string dejavu = DejaVu();
  struct Case {
    const char* name;
    std::vector<std::string> objects;
    KL_UINT16 unknown;  // the text of /g17
  } cases[] = {
      {"type 1",
       {Obj(1, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding << " + differences +
                   " >> >>")},
       0},
      {"embedded truetype",
       {Obj(1,
            "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /Encoding << "
            "/BaseEncoding /WinAnsiEncoding " +
                differences + " >> /FontDescriptor 2 0 R >>"),
        Obj(2, "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontFile2 3 0 R >>"),
        Stream(3, "", dejavu)},
       0},
      {"type 3",
       {Obj(1,
            "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0] "
            "/CharProcs << >> /Encoding << " +
                differences + " >> >>")},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDocument doc;
    CPDF_Font* font = Load(doc, c.objects);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->CodeToUnicode(65), u'0');
    EXPECT_EQ(font->CodeToUnicode(66), u'a');
    EXPECT_EQ(font->CodeToUnicode(67), 0xC1);
    EXPECT_EQ(font->CodeToUnicode(68), u'B');
    EXPECT_EQ(font->CodeToUnicode(69), c.unknown ? 69 : 0);
    EXPECT_EQ(font->CodeToUnicode(70), u'x');
    // A ligature's name reads as its letters, more than one unit.
    EXPECT_EQ(font->CodeToUnicode(71), 0);
    EXPECT_EQ(font->GetUnicodeForCode(71), CKL_WideString(u"fi"));
  }
}

// Glyph names that read as more than one UTF-16 unit (several "uni" groups,
// a code point past U+FFFF, ligature components) give their whole text,
// as a ToUnicode map's string would; a lone surrogate is no text, and what
// the font itself gives a code stays.
TEST_F(SimpleFontTest, GlyphNamesOfSeveralUnitsReadWhole) {
  const std::string differences =
      "/Differences [1 /u1F600 /uniD800 /uni00410042 /f_f_i /T_h.alt /u1F600.sc /A /uni0041]";
  struct Case {
    const char* name;
    std::string font;
    char16_t unread;  // the text of /uniD800
  } cases[] = {
      {"type 1", "/Subtype /Type1 /BaseFont /Times-Roman", 0},
      {"type 3", "/Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0] /CharProcs << >>",
       2},
  };
  const std::u16string texts[] = {u"\U0001F600", u"",           u"AB", u"ffi",
                                  u"Th",         u"\U0001F600", u"A",  u"A"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDocument doc;
    CPDF_Font* font =
        Load(doc, {Obj(1, "<< /Type /Font " + c.font + " /Encoding << " + differences + " >> >>")});
    ASSERT_NE(font, nullptr);
    for (KL_DWORD code = 1; code <= 8; ++code) {
      SCOPED_TRACE(code);
      const std::u16string want =
          code == 2 && c.unread ? std::u16string(1, c.unread) : texts[code - 1];
      const CKL_WideString text = font->GetUnicodeForCode(code);
      EXPECT_EQ(std::u16string(static_cast<const char16_t*>(text), text.GetLength()), want);
      // One unit stays the code's Unicode value; longer texts have none.
      EXPECT_EQ(font->CodeToUnicode(code), want.size() == 1 ? want[0] : 0);
      EXPECT_EQ(font->GetCodeText(code) != nullptr, want.size() > 1);
    }
    EXPECT_EQ(font->DecodeString("\x03\x04"), CKL_WideString(u"ABffi"));
  }
}

// An embedded Type 1 program laid out as Length1, Length2 and Length3 (clear
// text, encrypted part, trailing zeros); its clear text's encoding line is
// replaced when given. Empty when the file is missing.
std::string Type1Program(const std::string& path, const std::string& encoding,
                         std::string* lengths) {
  std::string program = font_test::ReadFileBytes(path);
  if (program.empty()) return program;
  const std::string standard = "/Encoding StandardEncoding def\n";
  const size_t at = program.find(standard);
  if (!encoding.empty() && at != std::string::npos) program.replace(at, standard.size(), encoding);
  size_t clear = program.find("currentfile eexec");
  if (clear == std::string::npos) return std::string();
  clear += 17;
  while (clear < program.size() && (program[clear] == '\r' || program[clear] == '\n')) ++clear;
  size_t zeros = program.rfind("cleartomark");
  while (zeros > clear && std::strchr("0\r\n ", program[zeros - 1])) --zeros;
  *lengths = "/Length1 " + std::to_string(clear) + " /Length2 " + std::to_string(zeros - clear) +
             " /Length3 " + std::to_string(program.size() - zeros);
  return program;
}

// Without Encoding in the file an embedded Type 1 font is laid out by its
// program's own encoding, whatever the flags say, and its text comes from
// the glyphs' names.
TEST_F(SimpleFontTest, EmbeddedType1WithoutEncodingUsesTheProgramsOwn) {
  const std::string custom =
      "/Encoding 256 array\n0 1 255 {1 index exch /.notdef put} for\n"
      "dup 65 /Z put dup 1 /fi put dup 200 /eacute put dup 97 /germandbls put readonly def\n";
  const std::string urw = "/usr/share/fonts/type1/urw-base35/";
  struct Case {
    const char* name;
    std::string file;
    std::string encoding;
    int flags;
    std::vector<std::pair<KL_DWORD, const char*>> codes;  // code, glyph name
  } cases[] = {
      {"custom, symbolic",
       "NimbusRoman-Regular.t1",
       custom,
       4,
       {{65, "Z"}, {1, "fi"}, {200, "eacute"}, {97, "germandbls"}}},
      {"custom, not symbolic",
       "NimbusRoman-Regular.t1",
       custom,
       32,
       {{65, "Z"}, {1, "fi"}, {200, "eacute"}, {97, "germandbls"}}},
      {"symbol font, not symbolic",
       "StandardSymbolsPS.t1",
       "",
       32,
       {{'a', "alpha"}, {'p', "pi"}, {0xA5, "infinity"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string lengths;
    const std::string program = Type1Program(urw + c.file, c.encoding, &lengths);
    if (program.empty()) GTEST_SKIP() << "fonts-urw-base35's Type 1 faces are not installed";
    TestDocument doc;
    CPDF_Font* font = Load(
        doc, {Obj(1, "<< /Type /Font /Subtype /Type1 /BaseFont /Custom /FontDescriptor 2 0 R >>"),
              Obj(2, "<< /Type /FontDescriptor /FontName /Custom /Flags " +
                         std::to_string(c.flags) + " /FontFile 3 0 R >>"),
              Stream(3, lengths, program)});
    ASSERT_NE(font, nullptr);
    const FT_Face face = font->GetFont()->GetFace();
    ASSERT_NE(face, nullptr);
    for (const auto& [code, glyph_name] : c.codes) {
      SCOPED_TRACE(glyph_name);
      EXPECT_EQ(font->CodeToGlyph(code, nullptr),
                static_cast<KL_INT32>(FT_Get_Name_Index(face, const_cast<char*>(glyph_name))));
      EXPECT_EQ(font->CodeToUnicode(code),
                static_cast<KL_UINT16>(PDF_UnicodeFromGlyphName(CKL_ByteStringView(glyph_name))));
    }
  }
}

TEST_F(SimpleFontTest, TextConversions) {
  TestDocument doc;
  CPDF_Font* font = Load(doc, {Obj(1,
                                   "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman "
                                   "/Encoding /WinAnsiEncoding /ToUnicode 2 0 R >>"),
                               Stream(2, "", "1 beginbfchar <41> <0061> endbfchar")});
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(std::string(font->GetSubtypeName()), "Type1");
  EXPECT_TRUE(font->HasUnicodeMapping());
  // ToUnicode wins for A; WinAnsi answers the rest; a code without any
  // value decodes as itself.
  EXPECT_EQ(Text(font->DecodeString(CKL_ByteStringView("AB\x80\x81", 4))), u"aB\u20AC\u0081");
  EXPECT_EQ(std::string(font->EncodeString(CKL_WideString(u"a\u20ACB"))),
            "A\x80"
            "B");
  EXPECT_EQ(font->GetCodeForUnicode('a'), 'A');
  EXPECT_EQ(font->GetCodeForUnicode(0x2603), -1);
  CKL_ByteString bytes;
  font->AppendCodeBytes(bytes, 0x41);
  EXPECT_EQ(std::string(bytes), "A");
  EXPECT_EQ(font->MeasureString(CKL_ByteStringView("AV")),
            font->CodeAdvance('A', 0) + font->CodeAdvance('V', 0));
  EXPECT_GT(font->CodeAdvance('A', 0), 600);  // Times' A is 722 wide
}

// The code of each Unicode value is the lowest code the font gives it, as a
// scan of the table from code 0 finds, whatever the table holds twice.
TEST_F(SimpleFontTest, UnicodeToCodeAnswersTheLowestCodeOfEachValue) {
  const std::string dejavu = DejaVu();
  struct Case {
    const char* name;
    std::vector<std::string> objects;
  };
  // A, B and "a" each at several codes, some below their own code.
  const std::string differences = "/Differences [10 /A /A 65 /B /A 200 /a /a 255 /B]";
  const std::vector<Case> cases = {
      {"standard font, WinAnsi",
       {Obj(1,
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")}},
      {"standard font, repeated names",
       {Obj(1, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding << " + differences +
                   " >> >>")}},
      {"symbol font", {Obj(1, "<< /Type /Font /Subtype /Type1 /BaseFont /Symbol >>")}},
      {"embedded TrueType, repeated names",
       {Obj(1,
            "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /Encoding << "
            "/BaseEncoding /WinAnsiEncoding " +
                differences + " >> /FontDescriptor 2 0 R >>"),
        Obj(2, "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontFile2 3 0 R >>"),
        Stream(3, "", dejavu)}},
      {"type 3, repeated names",
       {Obj(1,
            "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0] "
            "/CharProcs << >> /Encoding << " +
                differences + " >> >>")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDocument doc;
    CPDF_Font* font = Load(doc, c.objects);
    ASSERT_NE(font, nullptr);
    std::vector<KL_INT32> first(0x10000, -1);
    for (KL_INT32 code = 255; code >= 0; --code) first[font->CodeToUnicode(code)] = code;
    int mismatches = 0;
    for (KL_DWORD unicode = 0; unicode < 0x10000; ++unicode) {
      if (font->UnicodeToCode(unicode) != first[unicode] && ++mismatches <= 5)
        ADD_FAILURE() << "U+" << std::hex << unicode << ": " << font->UnicodeToCode(unicode)
                      << " against " << first[unicode];
    }
    EXPECT_EQ(font->UnicodeToCode(0x10041), -1);
    EXPECT_EQ(font->UnicodeToCode(0xFFFFFFFF), -1);
  }
  {
    TestDocument doc;
    CPDF_Font* font = Load(doc, cases[1].objects);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->UnicodeToCode('A'), 10);
    EXPECT_EQ(font->UnicodeToCode('a'), 97);
  }
}

// A table lent out for writing (plug-ins write through it) is read as it is
// at each question, also after earlier questions were answered.
TEST_F(SimpleFontTest, UnicodeToCodeFollowsWritesThroughTheLentTable) {
  TestDocument doc;
  CPDF_Font* font = Load(
      doc,
      {Obj(1,
           "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")});
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->UnicodeToCode('A'), 'A');
  EXPECT_EQ(font->UnicodeToCode(0x2603), -1);
  KL_UINT16* table = static_cast<CPDF_SimpleFont*>(font)->GetUnicodeTable();
  table[7] = 'A';
  table['B'] = 0x2603;
  EXPECT_EQ(font->UnicodeToCode('A'), 7);
  EXPECT_EQ(font->UnicodeToCode(0x2603), 'B');
  EXPECT_EQ(font->UnicodeToCode('B'), -1);
  EXPECT_EQ(std::string(font->EncodeString(CKL_WideString(u"A\u2603"))),
            "\x07"
            "B");
}

TEST_F(SimpleFontTest, EmbeddedTrueTypeWithoutWidths) {
  TestDocument doc;
  CPDF_Font* font =
      Load(doc, {Obj(1,
                     "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans "
                     "/Encoding /WinAnsiEncoding /FontDescriptor 2 0 R >>"),
                 Obj(2, "<< /Flags 32 /FontFile2 3 0 R >>"), Stream(3, "", DejaVu())});
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(static_cast<CPDF_SimpleFont*>(font)->WidthsFromFace());
  // DejaVu Sans: A advances 1401 and space 651 of 2048 units.
  EXPECT_EQ(font->CodeAdvance('A', 0), (1401 * 1000 + 1024) / 2048);
  EXPECT_EQ(font->CodeAdvance(' ', 0), (651 * 1000 + 1024) / 2048);
  EXPECT_TRUE(font->IsGlyphAvailable('A'));
  EXPECT_FALSE(font->IsUnembeddedStandard());
  PDF_FontRect box;
  font->CodeBox('A', box, 0);
  EXPECT_LT(box.left, 10);
  EXPECT_GT(box.top, 700);
  EXPECT_EQ(box.bottom, 0);
  // The bounding box comes from the face when the descriptor has none.
  EXPECT_LT(font->GetFontBBox().bottom, 0);
  EXPECT_GT(font->GetAscent(), 700);
  EXPECT_LT(font->GetDescent(), 0);
}

// The hello_*.ttf fixtures hold H, e, l and o as glyphs 1 to 4, reached
// through the letters (unicode), the codes 1 to 4 (codes), 0xF001 to
// 0xF004 (symbol) or the letters in both a Mac Roman and a Unicode cmap
// (mac_unicode).
class TrueTypeGlyphTest : public SimpleFontTest {
 protected:
  CPDF_Font* LoadTrueType(TestDocument& doc, const char* program, KL_DWORD flags,
                          const std::string& encoding) {
    const std::string bytes =
        font_test::ReadFileBytes(std::string(PAGORY_TEST_DATA) + "/fonts/" + program);
    EXPECT_FALSE(bytes.empty()) << program;
    return Load(doc, {Obj(1, "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Hello " +
                                 encoding + " /FontDescriptor 2 0 R >>"),
                      Obj(2, "<< /Type /FontDescriptor /Flags " + std::to_string(flags) +
                                 " /FontFile2 3 0 R >>"),
                      Stream(3, "", bytes)});
  }
  struct Expected {
    KL_DWORD code;
    KL_INT32 glyph;
    char16_t unicode;
  };
  static void ExpectGlyphs(CPDF_Font* font, const std::vector<Expected>& expected,
                           const std::string& what) {
    ASSERT_NE(font, nullptr) << what;
    for (const Expected& e : expected) {
      EXPECT_EQ(font->CodeToGlyph(e.code, nullptr), e.glyph) << what << " code " << e.code;
      if (e.unicode) {
        EXPECT_EQ(Text(font->GetUnicodeForCode(e.code)), std::u16string(1, e.unicode))
            << what << " code " << e.code;
      }
    }
  }
};

// Flags 36 (symbolic and non-symbolic at once) without an Encoding leave no
// glyph names to look up; the codes go through the font's own cmap, as for a
// symbolic font.
TEST_F(TrueTypeGlyphTest, BothSymbolFlagsWithoutEncodingUseTheFontsCmap) {
  const struct {
    const char* program;
    std::vector<Expected> expected;
  } kCases[] = {
      {"hello_unicode.ttf", {{'H', 1, 0}, {'e', 2, 0}, {'l', 3, 0}, {'o', 4, 0}}},
      {"hello_codes.ttf", {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 4, 0}}},
      {"hello_symbol.ttf", {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 4, 0}}},
  };
  for (const auto& c : kCases) {
    TestDocument doc;
    ExpectGlyphs(LoadTrueType(doc, c.program, 36, ""), c.expected, c.program);
  }
  // With an encoding named the glyphs still go by the names.
  TestDocument doc;
  ExpectGlyphs(LoadTrueType(doc, "hello_unicode.ttf", 36, "/Encoding /WinAnsiEncoding"),
               {{'H', 1, u'H'}, {'o', 4, u'o'}, {'A', 0, u'A'}}, "WinAnsi");
}

// A font flagged non-symbolic alone reads its codes through the names of
// StandardEncoding, which has none for the codes 1 to 4 a subset may use;
// those codes drew as empty boxes where the cmap holds their glyphs. Named
// codes keep the glyphs of their names.
TEST_F(TrueTypeGlyphTest, NonSymbolicCodesWithoutNamesReachTheirGlyphsThroughTheCmap) {
  const struct {
    const char* program;
    const char* encoding;
    std::vector<Expected> expected;
  } kCases[] = {
      {"hello_codes.ttf", "", {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 4, 0}, {'H', 1, u'H'}}},
      {"hello_symbol.ttf", "", {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 4, 0}}},
      {"hello_unicode.ttf", "", {{'H', 1, u'H'}, {'o', 4, u'o'}, {1, 0, 0}}},
      {"hello_unicode.ttf",
       "/Encoding /WinAnsiEncoding",
       {{'H', 1, u'H'}, {'e', 2, u'e'}, {0x81, 0, 0}}},
  };
  for (const auto& c : kCases) {
    TestDocument doc;
    ExpectGlyphs(LoadTrueType(doc, c.program, 32, c.encoding), c.expected,
                 std::string(c.program) + " " + c.encoding);
  }
}

// A symbolic font's Differences names choose both the glyph and the text of
// their codes, ahead of the code read as a character; a code whose name the
// program cannot place still finds its glyph by the code.
TEST_F(TrueTypeGlyphTest, SymbolicDifferencesNameTheGlyphsAndTheText) {
  const struct {
    const char* program;
    const char* encoding;
    std::vector<Expected> expected;
  } kCases[] = {
      {"hello_unicode.ttf",
       "<< /Differences [1 /H /e /l /o] >>",
       {{1, 1, u'H'}, {2, 2, u'e'}, {3, 3, u'l'}, {4, 4, u'o'}}},
      {"hello_unicode.ttf",
       "<< /BaseEncoding /WinAnsiEncoding /Differences [72 /o] >>",
       {{'H', 4, u'o'}, {'o', 4, u'o'}, {'e', 2, u'e'}}},
      {"hello_codes.ttf",
       "<< /Differences [1 /H /e /l /o] >>",
       {{1, 1, u'H'}, {2, 2, u'e'}, {3, 3, u'l'}, {4, 4, u'o'}}},
      {"hello_symbol.ttf",
       "<< /Differences [1 /H /e /l /o] >>",
       {{1, 1, u'H'}, {2, 2, u'e'}, {3, 3, u'l'}, {4, 4, u'o'}}},
      // The Mac Roman cmap, chosen ahead of the Unicode one, used to read
      // every code as itself: codes 1 to 4 drew nothing.
      {"hello_mac_unicode.ttf",
       "<< /Differences [1 /H /e /l /o] >>",
       {{1, 1, u'H'}, {2, 2, u'e'}, {3, 3, u'l'}, {4, 4, u'o'}}},
      {"hello_mac_unicode.ttf",
       "<< /BaseEncoding /WinAnsiEncoding /Differences [72 /o] >>",
       {{'H', 4, u'o'}, {'o', 4, u'o'}, {'e', 2, u'e'}}},
  };
  for (const auto& c : kCases) {
    TestDocument doc;
    ExpectGlyphs(LoadTrueType(doc, c.program, 4, std::string("/Encoding ") + c.encoding),
                 c.expected, std::string(c.program) + " " + c.encoding);
  }
}

TEST_F(SimpleFontTest, DescriptorValues) {
  const struct {
    std::string descriptor;
    KL_DWORD flags;
    KL_INT32 italic_angle;
    KL_INT32 descent;
  } kCases[] = {
      {"", 32, 0, 0},
      {"/Flags 34 /ItalicAngle -12", 34 | CPDF_Font::kFlagItalic, -12, 0},
      {"/Flags 32 /ItalicAngle 12 /Descent 200", 32, 0, -200},
      {"/Flags 32 /Descent 10", 32, 0, 10},
      {"/Flags 32 /ItalicAngle 0 /StemV 80 /Ascent 700 /Descent -200 /CapHeight 700",
       32 | CPDF_Font::kFlagMetricsComplete, 0, -200},
  };
  for (const auto& c : kCases) {
    TestDocument doc;
    CPDF_Font* font = Load(doc, {Obj(1,
                                     "<< /Type /Font /Subtype /TrueType /BaseFont /Foo "
                                     "/FontDescriptor << " +
                                         c.descriptor + " /FontBBox [1 2 3 4] >> >>")});
    ASSERT_NE(font, nullptr) << c.descriptor;
    EXPECT_EQ(font->GetFlags() & ~CPDF_Font::kFlagFixedPitch, c.flags) << c.descriptor;
    EXPECT_EQ(font->GetItalicAngle(), c.italic_angle) << c.descriptor;
    EXPECT_EQ(font->GetFontBBox().left, 1);
    EXPECT_EQ(font->GetFontBBox().bottom, 2);
    EXPECT_EQ(font->GetFontBBox().right, 3);
    EXPECT_EQ(font->GetFontBBox().top, 4);
    if (c.descent) {
      EXPECT_EQ(font->GetDescent(), c.descent) << c.descriptor;
    }
  }
}

TEST_F(SimpleFontTest, StockFonts) {
  CPDF_Font* helvetica = CPDF_Font::GetStockFont("Helvetica");
  ASSERT_NE(helvetica, nullptr);
  EXPECT_EQ(CPDF_Font::GetStockFont("Helvetica"), helvetica);
  EXPECT_EQ(CPDF_Font::GetStockFont("Arial"), helvetica);  // an alias of index 4
  EXPECT_EQ(CPDF_Font::GetStockFont("NoSuchFont"), nullptr);
  EXPECT_EQ(std::string(helvetica->GetBaseFont()), "Helvetica");
  EXPECT_EQ(helvetica->GetDocument(), nullptr);
  EXPECT_EQ(helvetica->CodeToUnicode(0x80), 0x20AC);
  EXPECT_GT(helvetica->CodeAdvance('A', 0), 600);
  CPDF_Font* courier = CPDF_Font::GetStockFont("Courier");
  ASSERT_NE(courier, nullptr);
  EXPECT_NE(courier, helvetica);
  EXPECT_EQ(courier->CodeAdvance('i', 0), 600);
}

TEST_F(SimpleFontTest, FactoryKindsAndFailures) {
  TestDocument doc;
  doc.Add({Obj(1, "<< /Type /Font /Subtype /Type0 /Encoding /Identity-H >>"),
           Obj(2, "<< /Type /Font >>"),
           Obj(3, "<< /Type /Font /Subtype /MMType1 /BaseFont /Foo >>"),
           Obj(4, "<< /Type /Font /Subtype /Type0 /BaseFont /Foo >>")});
  EXPECT_EQ(doc->GetFontForDict(doc.Object(1)->AsDictionary()), nullptr);
  EXPECT_EQ(doc->GetFontForDict(doc.Object(4)->AsDictionary()), nullptr);
  EXPECT_EQ(doc->GetPageData()->FindFont(doc.Object(1)), nullptr);
  EXPECT_EQ(doc->GetFontForDict(nullptr), nullptr);
  // Without Subtype, and for MMType1, a Type 1 font.
  CPDF_Font* plain = doc->GetFontForDict(doc.Object(2)->AsDictionary());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetFontType(), CPDF_Font::kType1);
  EXPECT_EQ(doc->GetFontForDict(doc.Object(2)->AsDictionary()), plain);
  CPDF_Font* mm = doc->GetFontForDict(doc.Object(3)->AsDictionary());
  ASSERT_NE(mm, nullptr);
  EXPECT_EQ(mm->GetFontType(), CPDF_Font::kType1);
  EXPECT_EQ(static_cast<CPDF_Type1Font*>(mm)->GetStandardIndex(), -1);
  EXPECT_EQ(static_cast<CPDF_Type1Font*>(mm)->CodeToGlyphAlt('A'), -1);
}

TEST_F(SimpleFontTest, UnusableProgramFallsBackToASubstitute) {
  TestDocument doc;
  CPDF_Font* font = Load(doc, {Obj(1,
                                   "<< /Type /Font /Subtype /TrueType /BaseFont /Arial "
                                   "/FontDescriptor << /Flags 32 /FontFile2 2 0 R >> >>"),
                               Stream(2, "", "not a font program")});
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetFontFile(), nullptr);
  EXPECT_NE(font->GetFont()->GetFace(), nullptr);
  EXPECT_NE(font->CodeToGlyph('A', nullptr), -1);
}

TEST_F(SimpleFontTest, EncodingObjects) {
  KL_UINT16 table[256];
  ASSERT_TRUE(PDF_GetEncodingUnicodes(PDF_ENCODING_WINANSI, table));
  EXPECT_FALSE(PDF_GetEncodingUnicodes(9, table));
  EXPECT_TRUE(PDF_IsSameEncodingTable(table, PDF_EncodingUnicodes(PDF_ENCODING_WINANSI)));
  EXPECT_FALSE(PDF_IsSameEncodingTable(table, PDF_EncodingUnicodes(PDF_ENCODING_MACROMAN)));
  const struct {
    KL_INT32 encoding;
    const char* name;  // null: no object
  } kCases[] = {{PDF_ENCODING_WINANSI, "WinAnsiEncoding"},
                {PDF_ENCODING_MACROMAN, "MacRomanEncoding"},
                {PDF_ENCODING_MACEXPERT, "MacExpertEncoding"},
                {PDF_ENCODING_STANDARD, nullptr},
                {PDF_ENCODING_SYMBOL, nullptr}};
  for (const auto& c : kCases) {
    ASSERT_TRUE(PDF_GetEncodingUnicodes(c.encoding, table));
    CPDF_ObjectPtr<CPDF_Object> object(PDF_CreateEncodingObject(table));
    if (!c.name) {
      EXPECT_EQ(object, nullptr) << c.encoding;
      continue;
    }
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsName());
    EXPECT_EQ(std::string(object->GetString()), c.name);
  }
  PDF_GetEncodingUnicodes(PDF_ENCODING_WINANSI, table);
  // The first code holding a value, on its low 16 bits.
  EXPECT_EQ(PDF_FindCodeInEncodingTable(table, 0x41), 0x41);
  EXPECT_EQ(PDF_FindCodeInEncodingTable(table, 0x10041), 0x41);
  EXPECT_EQ(PDF_FindCodeInEncodingTable(table, 0x20AC), 0x80);
  EXPECT_EQ(PDF_FindCodeInEncodingTable(table, 0x03B1), -1);
  EXPECT_EQ(PDF_FindCodeInEncodingTable(nullptr, 0x41), -1);
  KL_UINT16 zeros[256] = {};
  EXPECT_EQ(PDF_FindCodeInEncodingTable(zeros, 0), 0);
  table[0x41] = 0x03B1;
  table[0xE9] = 0x0107;
  CPDF_ObjectPtr<CPDF_Object> object(PDF_CreateEncodingObject(table));
  ASSERT_NE(object, nullptr);
  const CPDF_Dictionary* dict = object->AsDictionary();
  ASSERT_NE(dict, nullptr);
  EXPECT_EQ(std::string(dict->GetString("BaseEncoding")), "WinAnsiEncoding");
  const CPDF_Array* differences = dict->GetArray("Differences");
  ASSERT_NE(differences, nullptr);
  ASSERT_EQ(differences->GetCount(), 4);
  EXPECT_EQ(differences->GetInteger(0), 0x41);
  EXPECT_EQ(std::string(differences->GetString(1)), "alpha");
  EXPECT_EQ(differences->GetInteger(2), 0xE9);
  EXPECT_EQ(std::string(differences->GetString(3)), "cacute");
}

TEST_F(SimpleFontTest, ThreadsShareFontsAndMeasure) {
  TestDocument doc;
  doc.Add({Obj(1, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"),
           Obj(2,
               "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FontDescriptor 4 0 R "
               "/ToUnicode 5 0 R >>"),
           Obj(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Bold >>"),
           Obj(4, "<< /Flags 32 /FontFile2 6 0 R >>"),
           Stream(5, "", "1 beginbfrange <20> <7E> <0020> endbfrange"), Stream(6, "", DejaVu())});
  constexpr int kThreads = 8;
  std::vector<std::vector<CPDF_Font*>> seen(kThreads);
  std::vector<std::vector<KL_INT32>> widths(kThreads);
  std::vector<std::u16string> texts(kThreads);
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (KL_UINT32 objnum : {1u, 2u, 3u}) {
        CPDF_Font* font = doc->GetFontForDict(doc.Object(objnum)->AsDictionary());
        seen[t].push_back(font);
        if (!font) continue;
        widths[t].push_back(font->MeasureString(CKL_ByteStringView("The quick brown fox")));
        texts[t] += Text(font->DecodeString(CKL_ByteStringView("fox")));
      }
      seen[t].push_back(CPDF_Font::GetStockFont("ZapfDingbats"));
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(seen[t], seen[0]) << t;
    EXPECT_EQ(widths[t], widths[0]) << t;
    EXPECT_EQ(texts[t], u"foxfoxfox") << t;
  }
  for (CPDF_Font* font : seen[0]) EXPECT_NE(font, nullptr);
}

// The glyph table's name lookups answer as FreeType's own walk does: the
// first glyph of a name, 0 for none, in Type 1, CFF, CID-keyed CFF (no
// names to read: asked name by name) and TrueType faces, for every name any
// of the faces has and a few none has.
TEST(GlyphNameIndexTest, AnswersAsFreeTypesWalk) {
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  const std::string data = PAGORY_TEST_DATA;
  const std::vector<std::string> files = {
      "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1",
      "/usr/share/fonts/opentype/urw-base35/NimbusRoman-Bold.otf",
      "/usr/share/fonts/opentype/urw-base35/StandardSymbolsPS.otf",
      "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf",
      data + "/fonts/cid_keyed_cff.otf",
      data + "/fonts/cid_keyed_cff.cff"};
  std::vector<FT_Face> faces;
  for (const std::string& file : files) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) == 0) faces.push_back(face);
  }
  ASSERT_GE(faces.size(), 2u);
  std::vector<std::string> names = {".notdef", "space", "A", "nosuchglyph", "a.sc", "uni0041"};
  for (FT_Face face : faces) {
    if (!FT_HAS_GLYPH_NAMES(face)) continue;
    char name[256];
    for (FT_Long g = 0; g < face->num_glyphs; ++g)
      if (FT_Get_Glyph_Name(face, static_cast<FT_UInt>(g), name, sizeof(name)) == 0)
        names.emplace_back(name);
  }
  for (FT_Face face : faces) {
    SCOPED_TRACE(face->family_name ? face->family_name : "(no family)");
    CPDF_GlyphNameIndex index(face);
    size_t found = 0;
    for (const std::string& name : names) {
      const unsigned expected = FT_Get_Name_Index(face, const_cast<char*>(name.c_str()));
      ASSERT_EQ(index.Find(name.c_str()), expected) << name;
      found += expected != 0;
    }
    if (FT_HAS_GLYPH_NAMES(face)) EXPECT_GT(found, 0u);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
}

}  // namespace

}  // namespace cpdf_font_test
