// Categories 99 to 106 through GetEntry: fonts of each kind loaded from a
// file, the standard fonts, encoding tables, Type 3 characters and the
// vertical metrics of a CID-keyed font.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/hft/tests/hft_page_support.h"
#include "app/hft/tests/hft_test_support.h"
#include "pdf/page/tests/page_test_util.h"

namespace hft_fonts_test {

using hft_test::Bytes;
using hft_test::OpenPage;
using hft_test::Wide;

class HFTFonts : public page_test::PageDataSuite {
 protected:
  void SetUp() override {
    open_ = std::make_unique<OpenPage>(page_test::OnePagePdf(
        100, 100, "<< >>", "",
        {"5 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\nendobj\n",
         "6 0 obj\n<< /Type /Font /Subtype /TrueType /BaseFont /Arial /FirstChar 65 /LastChar 66 "
         "/Widths [700 800] >>\nendobj\n",
         "7 0 obj\n<< /Type /Font /Subtype /Type3 /FontBBox [0 0 10 10] /FontMatrix [0.1 0 0 0.1 "
         "0 0] /CharProcs << /A 8 0 R >> /Encoding << /Type /Encoding /Differences [65 /A /B] >> "
         "/FirstChar 65 /LastChar 66 /Widths [10 12] /Resources << >> >>\nendobj\n",
         "8 0 obj\n<< /Length 22 >>\nstream\n10 0 d0 0 0 10 10 re f\nendstream\nendobj\n",
         "9 0 obj\n<< /Type /Font /Subtype /Type0 /BaseFont /Vert /Encoding /Identity-V "
         "/DescendantFonts [10 0 R] >>\nendobj\n",
         "10 0 obj\n<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Vert /CIDSystemInfo << "
         "/Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /W [1 [500]] /DW 1000 "
         "/W2 [1 [-900 250 880]] /DW2 [880 -1000] >>\nendobj\n",
         "11 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 65 /LastChar "
         "105 /Widths [667 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "
         "0 0 0 222] /Encoding /WinAnsiEncoding >>\nendobj\n"}));
    ASSERT_NE(open_->doc(), nullptr);
  }
  void TearDown() override {
    for (HFT_PDFFont font : loaded_) HFT_T(Font, Destroy)(font);
    open_.reset();
  }
  HFT_PDFFont Load(uint32_t objnum) {
    HFT_PDFObject dict = HFT_T(PDFDocument, GetIndirectObject)(open_->doc(), objnum);
    HFT_PDFFont font = HFT_T(Font, Load)(open_->doc(), reinterpret_cast<HFT_PDFDictionary>(dict));
    if (font) loaded_.push_back(font);
    return font;
  }

  std::unique_ptr<OpenPage> open_;
  std::vector<HFT_PDFFont> loaded_;
};

TEST_F(HFTFonts, EachKindAnswersItsTypeNameAndCasts) {
  struct Case {
    uint32_t objnum;
    int32_t type;
    const char* type_name;
    const char* base_font;
    bool embedded;
  } cases[] = {
      {5, 1, "Type1", "Helvetica", false},
      {6, 2, "TrueType", "Arial", false},
      {7, 3, "Type3", "", true},
      {9, 4, "Type0", "Vert", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type_name);
    HFT_PDFFont font = Load(c.objnum);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(HFT_T(Font, GetFontType)(font), c.type);
    Bytes name, base;
    HFT_T(Font, GetFontTypeName)(font, &name.h);
    HFT_T(Font, GetBaseFont)(font, &base.h);
    EXPECT_EQ(name.str(), c.type_name);
    EXPECT_EQ(base.str(), c.base_font);
    EXPECT_EQ(HFT_T(Font, IsEmbedded)(font) != 0, c.embedded);
    EXPECT_EQ(HFT_T(Font, GetFontFile)(font), nullptr);
    EXPECT_EQ(HFT_T(Font, GetDocument)(font), open_->doc());
    EXPECT_EQ(HFT_T(Font, AsType1Font)(font) == font, c.type == 1);
    EXPECT_EQ(HFT_T(Font, AsTrueTypeFont)(font) == font, c.type == 2);
    EXPECT_EQ(HFT_T(Font, AsType3Font)(font) == font, c.type == 3);
    EXPECT_EQ(HFT_T(Font, AsCIDFont)(font) == font, c.type == 4);
    EXPECT_EQ(HFT_T(Font, AsType1Font)(font) == nullptr, c.type != 1);
    // Type 3 fonts and fonts without program have no glyph to test.
    if (c.type == 3) {
      EXPECT_FALSE(HFT_T(Font, HasGlyph)(font, 65));
    }
  }
  EXPECT_EQ(HFT_T(Font, Reserved29)(), 0);
  EXPECT_EQ(HFT_T(FontSpare, Reserved0)(), 0);
}

TEST_F(HFTFonts, StandardFontsAreMadeOnceAndMeasureTheirCodes) {
  HFT_PDFFont helvetica = HFT_T(Font, GetStandardFont)("Helvetica");
  ASSERT_NE(helvetica, nullptr);
  EXPECT_EQ(HFT_T(Font, GetStandardFont)("Helvetica"), helvetica);
  EXPECT_EQ(HFT_T(Font, GetStandardFont)("NotAStandardFont"), nullptr);
  // An alias names the standard font it stands for.
  EXPECT_EQ(HFT_T(Font, GetStandardFont)("Arial"), helvetica);
  EXPECT_EQ(HFT_T(Font, GetStandardFont)(nullptr), nullptr);
  EXPECT_NE(HFT_T(Font, GetStandardFont)("Times-Roman"), helvetica);
  EXPECT_TRUE(HFT_T(Font, IsStandardFont)(helvetica));
  EXPECT_GE(HFT_T(Type1Font, GetStandardFontIndex)(helvetica), 0);
  EXPECT_EQ(HFT_T(Type1Font, GetStandardFontIndex)(Load(6)), -1);
  // Widths from the font's Widths array.
  HFT_PDFFont widths = Load(11);
  ASSERT_NE(widths, nullptr);
  EXPECT_EQ(HFT_T(Font, GetCharWidth)(widths, 'A'), 667);
  EXPECT_EQ(HFT_T(Type1Font, GetCharWidth)(widths, 'i'), 222);
  EXPECT_EQ(HFT_T(Font, MeasureString)(widths, "AiA", 3), 667 + 222 + 667);
  EXPECT_EQ(HFT_T(Font, MeasureString)(widths, nullptr, 3), 0);
  EXPECT_EQ(HFT_T(TrueTypeFont, GetCharWidth)(Load(6), 'B'), 800);
  EXPECT_EQ(HFT_T(Font, CountChars)(helvetica, "AiA", 3), 3);
  EXPECT_EQ(HFT_T(Font, GetCharSize)(helvetica, 'A'), 1);

  // Codes and text both ways through the font's encoding.
  Bytes encoded;
  HFT_T(Font, EncodeString)(helvetica, u"Ai\u20ac", &encoded.h);
  EXPECT_EQ(encoded.str(), "Ai\x80");
  Wide decoded;
  HFT_T(Font, DecodeString)(helvetica, "Ai\x80", &decoded.h);
  EXPECT_EQ(decoded.str(), u"Ai\u20ac");
  Wide one;
  HFT_T(Font, UnicodeFromCharCode)(helvetica, 0x80, &one.h);
  EXPECT_EQ(one.str(), u"\u20ac");
  EXPECT_EQ(HFT_T(Font, CharCodeFromUnicode)(helvetica, u'\u20ac'), 0x80);
  const uint16_t* table = HFT_T(Type1Font, GetEncodingTable)(helvetica);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(HFT_T(FontEncoding, GetUnicode)(table, 0x141), 0x41);
  EXPECT_EQ(HFT_T(FontEncoding, GetCharCode)(table, 0x20AC), 0x80);
  char buffer[4] = {};
  EXPECT_EQ(HFT_T(Font, AppendChar)(helvetica, buffer, 'Z'), 1);
  EXPECT_EQ(buffer[0], 'Z');

  // The outline of a glyph, as a path of its own.
  if (HFT_T(Font, GetFace)(helvetica)) {
    EXPECT_TRUE(HFT_T(Font, HasGlyph)(helvetica, 'A'));
    HFT_PDFPath path = HFT_T(Font, GetGlyphPath)(helvetica, 'A', 0);
    ASSERT_NE(path, nullptr);
    EXPECT_GT(HFT_T(Path, CountPoints)(path), 3);
    HFT_T(Path, Destroy)(path);
  }
}

TEST_F(HFTFonts, EncodingTablesCompareAndBecomeEncodingObjects) {
  uint16_t* zero = HFT_T(FontEncoding, New)();
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(HFT_T(FontEncoding, GetCharCode)(zero, 0), 0);
  EXPECT_EQ(HFT_T(FontEncoding, GetCharCode)(zero, 0x41), -1);
  EXPECT_EQ(HFT_T(FontEncoding, NewPredefined)(0), nullptr);
  EXPECT_EQ(HFT_T(FontEncoding, NewPredefined)(9), nullptr);
  struct Case {
    int32_t number;
    const char* name;  // null: no object
  } cases[] = {{1, "WinAnsiEncoding"},
               {2, "MacRomanEncoding"},
               {3, "MacExpertEncoding"},
               {4, nullptr},
               {5, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    uint16_t* table = HFT_T(FontEncoding, NewPredefined)(c.number);
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(HFT_T(FontEncoding, IsSame)(table, zero));
    HFT_PDFObject object = HFT_T(FontEncoding, CreateObject)(table);
    if (c.name) {
      ASSERT_NE(object, nullptr);
      Bytes name;
      HFT_T(PDFObject, GetString)(object, &name.h);
      EXPECT_EQ(name.str(), c.name);
      HFT_T(PDFObject, Release)(object);
    } else {
      EXPECT_EQ(object, nullptr);
    }
    HFT_T(FontEncoding, Destroy)(table);
  }
  // A changed WinAnsi table is written as its differences.
  uint16_t* changed = HFT_T(FontEncoding, NewPredefined)(1);
  uint16_t* plain = HFT_T(FontEncoding, NewPredefined)(1);
  EXPECT_TRUE(HFT_T(FontEncoding, IsSame)(changed, plain));
  HFT_T(FontEncoding, SetUnicode)(changed, 0x141, 0x3B1);
  EXPECT_EQ(HFT_T(FontEncoding, GetUnicode)(changed, 0x41), 0x3B1);
  EXPECT_FALSE(HFT_T(FontEncoding, IsSame)(changed, plain));
  HFT_PDFObject dict = HFT_T(FontEncoding, CreateObject)(changed);
  ASSERT_NE(dict, nullptr);
  HFT_PDFDictionary differences = HFT_T(PDFObject, GetDict)(dict);
  ASSERT_NE(differences, nullptr);
  Bytes base;
  HFT_T(PDFDictionary, GetString)(differences, "BaseEncoding", &base.h);
  EXPECT_EQ(base.str(), "WinAnsiEncoding");
  HFT_T(PDFObject, Release)(dict);
  HFT_T(FontEncoding, Reserved3)();
  HFT_T(FontEncoding, Destroy)(changed);
  HFT_T(FontEncoding, Destroy)(plain);
  HFT_T(FontEncoding, Destroy)(zero);
}

TEST_F(HFTFonts, Type3CharactersLoadOnceFromTheirProcedures) {
  HFT_PDFFont font = Load(7);
  ASSERT_NE(font, nullptr);
  const HFT_Matrix matrix = HFT_T(Type3Font, GetFontMatrix)(font);
  EXPECT_FLOAT_EQ(matrix.a, 0.1f);
  EXPECT_FLOAT_EQ(matrix.d, 0.1f);
  HFT_PDFType3Char a = HFT_T(Type3Font, LoadChar)(font, 'A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(HFT_T(Type3Font, LoadChar)(font, 'A'), a);
  // B has a name but no procedure; C has no name.
  EXPECT_EQ(HFT_T(Type3Font, LoadChar)(font, 'B'), nullptr);
  EXPECT_EQ(HFT_T(Type3Font, LoadChar)(font, 'C'), nullptr);
  EXPECT_TRUE(HFT_T(Type3Char, IsColored)(a));
  EXPECT_FALSE(HFT_T(Type3Char, NeedsPageResources)(a));
  EXPECT_NE(HFT_T(Type3Char, GetForm)(a), nullptr);
  EXPECT_EQ(HFT_T(Type3Char, GetWidth)(a), 1000);
  EXPECT_GT(HFT_T(Type3Font, GetCharWidth)(font, 'A'), 0);
  EXPECT_EQ(HFT_T(Type3Font, GetCharTypeWidth)(font, 'A'), HFT_T(Font, GetCharWidth)(font, 'A'));
  ASSERT_NE(HFT_T(Type3Font, GetEncodingTable)(font), nullptr);
  EXPECT_EQ(HFT_T(Type3Font, GetEncodingTable)(font)['A'], 'A');

  HFT_PDFType3Char empty = HFT_T(Type3Char, New)();
  EXPECT_EQ(HFT_T(Type3Char, GetForm)(empty), nullptr);
  EXPECT_EQ(HFT_T(Type3Char, GetBitmap)(empty), nullptr);
  EXPECT_FLOAT_EQ(HFT_T(Type3Char, GetImageMatrix)(empty).a, 1);
  EXPECT_FALSE(HFT_T(Type3Char, IsColored)(empty));
  HFT_T(Type3Char, Destroy)(empty);
}

TEST_F(HFTFonts, CIDFontsReadTwoByteCodesAndVerticalMetrics) {
  HFT_PDFFont font = Load(9);
  ASSERT_NE(font, nullptr);
  Bytes codes(std::string("\x00\x01\x00\x05", 4));
  int32_t position = 0;
  EXPECT_EQ(HFT_T(CIDFont, GetNextChar)(font, codes.h, &position), 1);
  EXPECT_EQ(position, 2);
  EXPECT_EQ(HFT_T(Font, GetNextChar)(font, codes.h, &position), 5);
  EXPECT_EQ(position, 4);
  EXPECT_EQ(HFT_T(Font, GetNextChar)(font, codes.h, &position), 0);
  EXPECT_EQ(position, 4);
  EXPECT_EQ(HFT_T(CIDFont, CountChars)(font, "\x00\x01\x00\x05", 4), 2);
  EXPECT_EQ(HFT_T(CIDFont, GetCharSize)(font, 1), 2);
  char buffer[4] = {};
  EXPECT_EQ(HFT_T(CIDFont, AppendChar)(font, buffer, 0x0102), 2);
  EXPECT_EQ(std::string(buffer, 2), "\x01\x02");
  EXPECT_EQ(HFT_T(CIDFont, CIDFromCharCode)(font, 5), 5);
  EXPECT_TRUE(HFT_T(CIDFont, IsTrueTypeBased)(font));
  EXPECT_TRUE(HFT_T(CIDFont, IsVertWriting)(font));
  EXPECT_EQ(HFT_T(CIDFont, GetCharWidth)(font, 1), 500);
  EXPECT_EQ(HFT_T(CIDFont, GetCharWidth)(font, 5), 1000);
  // W2 for CID 1, DW2 for the others (the origin's x from the width).
  struct Case {
    int32_t cid;
    int32_t advance;
    int16_t vx, vy;
  } cases[] = {{1, -900, 250, 880}, {5, -1000, 500, 880}};
  for (const Case& c : cases) {
    EXPECT_EQ(HFT_T(CIDFont, GetVertWidth)(font, c.cid), c.advance);
    int16_t vx = 0, vy = 0;
    HFT_T(CIDFont, GetVertOrigin)(font, c.cid, &vx, &vy);
    EXPECT_EQ(vx, c.vx) << c.cid;
    EXPECT_EQ(vy, c.vy) << c.cid;
  }
  // An unembedded font of another collection has no upright transform.
  EXPECT_EQ(HFT_T(CIDFont, GetCIDTransform)(font, 1), nullptr);

  // Loaded again as a GB font, two GBK bytes are one code of the GB
  // collection.
  ASSERT_TRUE(HFT_T(CIDFont, LoadGB)(font));
  EXPECT_EQ(HFT_T(CIDFont, GetCharset)(font), 1);
  EXPECT_NE(HFT_T(CIDFont, CIDFromCharCode)(font, 0xB0A1), 0xB0A1);
  HFT_PDFFont empty = HFT_T(CIDFont, New)();
  EXPECT_FALSE(HFT_T(CIDFont, LoadGB)(empty));
  EXPECT_EQ(HFT_T(CIDFont, CIDFromCharCode)(Load(5), 7), 7);
  HFT_T(CIDFont, Destroy)(empty);
  HFT_T(Type1Font, Destroy)(HFT_T(Type1Font, New)());
  HFT_T(TrueTypeFont, Destroy)(HFT_T(TrueTypeFont, New)());
  HFT_T(Type3Font, Destroy)(HFT_T(Type3Font, New)());
  HFT_T(Font, Destroy)(nullptr);
}

}  // namespace hft_fonts_test
