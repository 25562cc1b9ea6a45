#include "pdf/page/cpdf_cidfont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "base/kl_encoding.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/tests/pdf_test_util.h"
#include "pdf/page/cpdf_cid2unicodemap.h"
#include "pdf/page/cpdf_cmap.h"
#include "pdf/page/cpdf_cmapcache.h"
#include "pdf/page/cpdf_fontglobals.h"
#include "pdf/page/cpdf_textobject.h"
#include "pdf/page/cpdf_textstate.h"
#include "pdf/page/tests/font_test_util.h"

namespace cpdf_cidfont_test {

namespace {

using font_test::Obj;
using font_test::Stream;
using page_test::TestDocument;

using font_test::Text;

class CIDFontTest : public font_test::FontSuite {
 protected:
  // A Type0 font of object 1 over a descendant with the given entries.
  CPDF_CIDFont* LoadType0(TestDocument& doc, const std::string& encoding,
                          const std::string& descendant,
                          const std::vector<std::string>& more = {}) {
    std::vector<std::string> objects = {
        Obj(1, "<< /Type /Font /Subtype /Type0 /BaseFont /Test " + encoding +
                   " /DescendantFonts [2 0 R] >>"),
        Obj(2,
            "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Test /CIDSystemInfo << "
            "/Registry (Adobe) /Ordering (Identity) /Supplement 0 >> " +
                descendant + " >>")};
    objects.insert(objects.end(), more.begin(), more.end());
    doc.Add(objects);
    CPDF_Font* font = doc->GetFontForDict(doc.Object(1)->AsDictionary());
    if (!font) return nullptr;
    EXPECT_EQ(font->GetFontType(), CPDF_Font::kCIDFont);
    return static_cast<CPDF_CIDFont*>(font);
  }
};

TEST_F(CIDFontTest, WidthsFromWAndDW) {
  const struct {
    std::string descendant;
    std::vector<std::pair<KL_DWORD, KL_INT32>> widths;
  } kCases[] = {
      {"/W [1 [500 600] 10 20 700]",
       {{1, 500}, {2, 600}, {3, 1000}, {10, 700}, {20, 700}, {21, 1000}}},
      {"/DW 800 /W [1 [500]]", {{0, 800}, {1, 500}, {2, 800}}},
      {"/W [5 [300.7 400.2] 8]", {{5, 300}, {6, 400}, {8, 1000}}},  // integers; a cut entry ends W
      // Out of order and overlapping: the first entry covering a CID wins.
      {"/W [10 20 700 15 [300 400] 5 12 900 1 [500] 1 3 650 30 [1 2] 29 31 800]",
       {{0, 1000},
        {1, 500},
        {2, 650},
        {3, 650},
        {4, 1000},
        {5, 900},
        {9, 900},
        {10, 700},
        {15, 700},
        {16, 700},
        {20, 700},
        {21, 1000},
        {28, 1000},
        {29, 800},
        {30, 1},
        {31, 2},
        {32, 1000}}},
      // Rows each in order but not with each other, as a CJK font's.
      {"/W [7716 7716 250 814 [500 600 700]]",
       {{813, 1000}, {814, 500}, {815, 600}, {816, 700}, {817, 1000}, {7715, 1000}, {7716, 250}}},
      {"/W [90 90 9 80 80 8 70 70 7 60 60 6 50 50 5 40 40 4 30 30 3 20 20 2 10 10 1]",
       {{10, 1}, {11, 1000}, {20, 2}, {50, 5}, {80, 8}, {89, 1000}, {90, 9}, {91, 1000}}},
      {"/W [100 200 1 50 150 2]", {{49, 1000}, {50, 2}, {99, 2}, {100, 1}, {150, 1}, {201, 1000}}},
      // A reversed range covers nothing; ranges may start below 0 and run
      // to the largest integer.
      {"/W [9 4 123 -5 2 444 40 2147483647 333 41 [777]]",
       {{0, 444}, {2, 444}, {3, 1000}, {5, 1000}, {39, 1000}, {40, 333}, {41, 333}, {65535, 333}}},
  };
  for (const auto& c : kCases) {
    TestDocument doc;
    CPDF_CIDFont* font = LoadType0(doc, "/Encoding /Identity-H", c.descendant);
    ASSERT_NE(font, nullptr) << c.descendant;
    for (const auto& [cid, width] : c.widths) {
      EXPECT_EQ(font->CodeAdvance(cid, 0), width) << c.descendant << " " << cid;
    }
    EXPECT_EQ(font->MeasureString(CKL_ByteStringView("\x00\x01\x00\x02", 4)),
              font->CodeAdvance(1, 0) + font->CodeAdvance(2, 0));
  }
}

// Real files name the identity CMap as the ToUnicode entry; the codes are
// then Unicode values. Any other name or kind keeps the font's own map.
TEST_F(CIDFontTest, ToUnicodeGivenAsIdentityName) {
  const struct {
    const char* to_unicode;
    std::u16string text;
  } kCases[] = {
      {"/ToUnicode /Identity-H", u"Hi\u00E9"},
      {"/ToUnicode /Identity-V", u"Hi\u00E9"},
      {"/ToUnicode /Identity", u""},
      {"/ToUnicode (Identity-H)", u""},
  };
  for (const auto& c : kCases) {
    TestDocument doc;
    CPDF_CIDFont* font =
        LoadType0(doc, std::string("/Encoding /Identity-H ") + c.to_unicode, "/W [1 [500]]");
    ASSERT_NE(font, nullptr) << c.to_unicode;
    std::u16string text;
    for (KL_DWORD code : {0x48u, 0x69u, 0xE9u}) text += Text(font->GetUnicodeForCode(code));
    EXPECT_EQ(text, c.text) << c.to_unicode;
    if (!c.text.empty()) {
      EXPECT_EQ(font->GetCodeForUnicode(u'i'), 0x69) << c.to_unicode;
    }
  }
}

// What the font answered when it scanned every CID for each question: the
// first CID from 0 whose Unicode value matches, else 0.
std::vector<KL_INT32> ScannedCodes(const CPDF_CID2UnicodeMap& map) {
  std::vector<KL_INT32> first(0x10000, 0);
  for (KL_DWORD cid = 0xFFFF;; --cid) {
    first[map.UnicodeFromCID(cid)] = static_cast<KL_INT32>(cid);
    if (cid == 0) break;
  }
  return first;
}

// Every value 0-0xFFFF (and some past it) answers as the scan did.
void ExpectScannedCodes(const CPDF_CIDFont& font) {
  ASSERT_NE(font.GetCID2UnicodeMap(), nullptr);
  const std::vector<KL_INT32> scanned = ScannedCodes(*font.GetCID2UnicodeMap());
  int mismatches = 0;
  for (KL_DWORD unicode = 0; unicode < 0x10000; ++unicode) {
    const KL_INT32 code = font.UnicodeToCode(unicode);
    if (code != scanned[unicode] && ++mismatches <= 5) {
      ADD_FAILURE() << "U+" << std::hex << unicode << ": " << code << " against "
                    << scanned[unicode];
    }
  }
  EXPECT_EQ(mismatches, 0);
  for (KL_DWORD unicode : {0x10000u, 0x10041u, 0x1F600u, 0xFFFFFFFFu}) {
    EXPECT_EQ(font.UnicodeToCode(unicode), 0) << std::hex << unicode;
  }
}

// A "CIDInfo_" record of 2-byte Unicode values for the CIDs from first.
std::vector<KL_BYTE> CIDInfo(KL_UINT32 first, const std::vector<KL_UINT16>& values) {
  std::vector<KL_BYTE> record(28);
  std::memcpy(record.data(), "KLMP", 4);
  font_test::PutLE32(record, 8, first);
  font_test::PutLE32(record, 12, first + static_cast<KL_UINT32>(values.size()) - 1);
  font_test::PutLE32(record, 20, 28);
  font_test::PutLE32(record, 24, 2);
  for (KL_UINT16 value : values) {
    record.push_back(static_cast<KL_BYTE>(value));
    record.push_back(static_cast<KL_BYTE>(value >> 8));
  }
  return record;
}

// The built-in GB1 map gives many values to several CIDs (ASCII among
// them); the font answers with the lowest, as its scan did.
TEST_F(CIDFontTest, IdentityCodedFontAnswersTheLowestCIDOfEachValue) {
  TestDocument doc;
  CPDF_CIDFont* font =
      LoadType0(doc, "/Encoding /Identity-H",
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (GB1) /Supplement 2 >>");
  ASSERT_NE(font, nullptr);
  ASSERT_TRUE(font->GetCID2UnicodeMap() && font->GetCID2UnicodeMap()->IsLoaded());
  const CPDF_CID2UnicodeMap& map = *font->GetCID2UnicodeMap();
  std::vector<int> cids_of(0x10000, 0);
  for (KL_DWORD cid = 0; cid < 0x10000; ++cid) ++cids_of[map.UnicodeFromCID(cid)];
  EXPECT_GT(std::count_if(cids_of.begin() + 1, cids_of.end(), [](int n) { return n > 1; }), 10);
  ExpectScannedCodes(*font);
  EXPECT_EQ(font->UnicodeToCode(u'A'), 34);
  EXPECT_EQ(font->GetCodeForUnicode(u'A'), 34);
}

// A map read from the data package answers from what is loaded now: nothing
// while the package is missing, then each package the cache reloads.
TEST_F(CIDFontTest, IdentityCodedFontFollowsItsMapAcrossReloads) {
  CPDF_CMapCache* cache = CPDF_ModuleRegistry::Instance()->GetFontGlobals()->GetCMapCache();
  pdf_test::TempDir dir{"pagory-cidinfo"};
  cache->ReloadAll(false);
  cache->SetDataFilePath(CKL_ByteString((dir.path().string() + "/missing.ira").c_str()));
  // Duplicates below and above each other, surrogates, a value only past
  // CID 0xFFFF (which the font never reaches), CIDs 0-4 unmapped.
  std::vector<KL_UINT16> first(0x10000);
  for (size_t i = 0; i < first.size(); ++i) {
    first[i] = static_cast<KL_UINT16>(0x3000 + (i * 7919) % 401);
  }
  first[35] = first[17] = 0xD800;
  first[36] = 0xDFFF;
  first[0xFFFE] = 0x4E00;
  first[100] = first[9] = 'A';
  std::vector<KL_UINT16> second(300, 'B');
  second[250] = 'A';
  second[3] = 0xD800;
  const struct {
    const char* name;
    KL_UINT32 first_cid;
    const std::vector<KL_UINT16>* values;
    KL_INT32 code_of_a;
  } kPackages[] = {
      {"dense, past CID 0xFFFF", 5, &first, 14},
      {"short, starting at CID 0", 0, &second, 250},
  };
  {
    TestDocument doc;
    CPDF_CIDFont* font =
        LoadType0(doc, "/Encoding /Identity-H",
                  "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 6 >>");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->GetCID2UnicodeMap(), nullptr);
    EXPECT_FALSE(font->GetCID2UnicodeMap()->IsLoaded());
    for (KL_DWORD unicode : {0u, 0x41u, 0x3000u, 0x10000u}) {
      EXPECT_EQ(font->UnicodeToCode(unicode), 0) << unicode;
    }
    for (const auto& package : kPackages) {
      SCOPED_TRACE(package.name);
      const std::string path = dir.path().string() + "/" + std::to_string(package.first_cid);
      const std::vector<KL_BYTE> bytes =
          font_test::MakePackage({{"CIDInfo_Japan1", CIDInfo(package.first_cid, *package.values)}});
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
      cache->SetDataFilePath(CKL_ByteString(path.c_str()));
      cache->ReloadAll(true);
      ASSERT_TRUE(font->GetCID2UnicodeMap()->IsLoaded());
      ExpectScannedCodes(*font);
      EXPECT_EQ(font->UnicodeToCode('A'), package.code_of_a);
    }
    EXPECT_EQ(font->UnicodeToCode(0xD800), 3);
    EXPECT_EQ(font->UnicodeToCode(0), 300);
  }
  cache->ReloadAll(false);
  cache->SetDataFilePath(CKL_ByteString());
}

TEST_F(CIDFontTest, VerticalMetrics) {
  TestDocument doc;
  CPDF_CIDFont* font = LoadType0(doc, "/Encoding /Identity-V", "/W [1 [500 600]]");
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(font->IsVertical());
  KL_INT16 vx = 0, vy = 0;
  font->GetVertOrigin(1, vx, vy);
  EXPECT_EQ(vx, 250);
  EXPECT_EQ(vy, 880);
  font->GetVertOrigin(7, vx, vy);
  EXPECT_EQ(vx, 500);
  EXPECT_EQ(font->GetVertWidth(1), -1000);

  TestDocument doc2;
  CPDF_CIDFont* with_w2 = LoadType0(doc2, "/Encoding /Identity-V",
                                    "/DW2 [900 -1100] /W2 [1 [-900 250 800] 5 6 -700 100 200]");
  ASSERT_NE(with_w2, nullptr);
  with_w2->GetVertOrigin(1, vx, vy);
  EXPECT_EQ(vx, 250);
  EXPECT_EQ(vy, 800);
  EXPECT_EQ(with_w2->GetVertWidth(1), -900);
  EXPECT_EQ(with_w2->GetVertWidth(6), -700);
  with_w2->GetVertOrigin(3, vx, vy);
  EXPECT_EQ(vy, 900);
  EXPECT_EQ(with_w2->GetVertWidth(3), -1100);

  // A horizontal font ignores W2.
  TestDocument doc3;
  CPDF_CIDFont* horizontal = LoadType0(doc3, "/Encoding /Identity-H", "/W2 [1 [-900 250 800]]");
  ASSERT_NE(horizontal, nullptr);
  EXPECT_FALSE(horizontal->IsVertical());
  EXPECT_EQ(horizontal->GetVertWidth(1), -1000);
}

TEST_F(CIDFontTest, VerticalTextObjects) {
  TestDocument doc;
  CPDF_CIDFont* font = LoadType0(doc, "/Encoding /Identity-V", "/W [1 [500 600]]");
  ASSERT_NE(font, nullptr);
  CPDF_TextObject text;
  CPDF_TextState state;
  state.GetModify()->font_ = font;
  state.GetModify()->font_size_ = 10;
  text.SetTextParams(state);
  const CKL_ByteString strings[2] = {CKL_ByteString("\x00\x01\x00\x02", 4),
                                     CKL_ByteString("\x00\x01", 2)};
  const KL_FLOAT kernings[1] = {100};
  text.SetSegmentText(strings, kernings, 2);
  KL_FLOAT advance_x = 1, advance_y = 1;
  text.CalcPositions(&advance_x, &advance_y, 1, 0);
  // Each glyph moves 1000 down (w1y -1000) at size 10; the kerning of 100
  // moves the pen back by 1.
  EXPECT_FLOAT_EQ(advance_x, 0);
  EXPECT_FLOAT_EQ(advance_y, -10 - 10 - 1 - 10);
  EXPECT_FLOAT_EQ(text.GetPosition(1), -10);
  EXPECT_FLOAT_EQ(text.GetPosition(3), -21);
  KL_DWORD code = 0;
  KL_FLOAT x = 0, y = 0;
  text.CharAt(1, code, x, y);
  EXPECT_EQ(code, 2u);
  EXPECT_FLOAT_EQ(x, -3);          // half of 600 at size 10
  EXPECT_FLOAT_EQ(y, -10 - 8.8f);  // the position minus vy 880
  text.CharAt(0, code, x, y);
  EXPECT_FLOAT_EQ(x, -2.5f);
  EXPECT_FLOAT_EQ(y, -8.8f);
  KL_FLOAT pairs[6];
  ASSERT_EQ(text.GetCharExtents(pairs), 3);
  EXPECT_FLOAT_EQ(pairs[0], 0);
  EXPECT_FLOAT_EQ(pairs[1], -10);
  EXPECT_FLOAT_EQ(pairs[4], -21);
  EXPECT_FLOAT_EQ(pairs[5], -31);
}

TEST_F(CIDFontTest, LoadFailures) {
  const char* kCases[] = {
      "<< /Type /Font /Subtype /Type0 /Encoding /Identity-H >>",
      "<< /Type /Font /Subtype /Type0 /Encoding /Identity-H /DescendantFonts [2 0 R 2 0 R] >>",
      "<< /Type /Font /Subtype /Type0 /DescendantFonts [2 0 R] >>",
      "<< /Type /Font /Subtype /Type0 /Encoding 12 /DescendantFonts [2 0 R] >>",
      "<< /Type /Font /Subtype /Type0 /Encoding /Identity-H /DescendantFonts [12] >>",
  };
  for (const char* dict : kCases) {
    TestDocument doc;
    doc.Add({Obj(1, dict), Obj(2, "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /X >>")});
    EXPECT_EQ(doc->GetFontForDict(doc.Object(1)->AsDictionary()), nullptr) << dict;
  }
}

// A CMap of a code page answers a Unicode value with its bytes in that code
// page, read as one number; a value the code page lacks is its "?".
TEST_F(CIDFontTest, CodePageEncodingsGiveTheCodePagesBytes) {
  const struct {
    const char* encoding;
    char16_t unicode;
    KL_INT32 code;
  } kCases[] = {
      {"/GBK-EUC-H", u'A', 0x41},          {"/GBK-EUC-H", u'\u4E00', 0xD2BB},
      {"/GBK-EUC-H", u'\u4E2D', 0xD6D0},   {"/ETenms-B5-H", u'\u4E00', 0xA440},
      {"/90ms-RKSJ-H", u'\u4E2D', 0x9286}, {"/90ms-RKSJ-H", u'\uFF71', 0xB1},
      {"/KSCms-UHC-H", u'\uAC00', 0xB0A1}, {"/90ms-RKSJ-H", u'\u0E01', '?'},
  };
  for (const auto& c : kCases) {
    TestDocument doc;
    CPDF_CIDFont* font = LoadType0(doc, std::string("/Encoding ") + c.encoding, "/DW 1000");
    ASSERT_NE(font, nullptr) << c.encoding;
    EXPECT_EQ(font->UnicodeToCode(c.unicode), c.code)
        << c.encoding << " U+" << std::hex << static_cast<int>(c.unicode);
  }
}

TEST_F(CIDFontTest, PredefinedAndEmbeddedEncodings) {
  TestDocument doc;
  CPDF_CIDFont* gb =
      LoadType0(doc, "/Encoding /GBK-EUC-H",
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (GB1) /Supplement 2 >> /DW 1000");
  ASSERT_NE(gb, nullptr);
  EXPECT_EQ(gb->GetCharset(), 1);
  EXPECT_TRUE(gb->HasUnicodeMapping());
  EXPECT_EQ(gb->CountChars(CKL_ByteStringView("A\xD2\xBB"
                                              "B")),
            3);
  // GBK-EUC-H maps ASCII to the full-width CIDs of Adobe-GB1.
  EXPECT_EQ(Text(gb->DecodeString(CKL_ByteStringView("A\xD2\xBB"
                                                     "B"))),
            u"\uFF21\u4E00\uFF22");
  EXPECT_EQ(std::string(gb->EncodeString(CKL_WideString(u"\u4E00"))), "\xD2\xBB");
  EXPECT_EQ(gb->CIDFromCode(0xD2BB), gb->GetCMap()->CIDFromCode(0xD2BB));
  EXPECT_EQ(gb->IsCJKStyle(0x41), 1);

  TestDocument doc2;
  CPDF_CIDFont* embedded =
      LoadType0(doc2, "/Encoding 3 0 R", "/W [1 [250]]",
                {Stream(3, "/Type /CMap",
                        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                        "1 begincodespacerange <00> <FF> endcodespacerange\n"
                        "1 begincidrange <41> <5A> 1 endcidrange")});
  ASSERT_NE(embedded, nullptr);
  EXPECT_EQ(embedded->GetCharset(), 5);
  EXPECT_EQ(embedded->CIDFromCode('B'), 2);
  EXPECT_EQ(embedded->CodeLength('B'), 1);
  EXPECT_EQ(embedded->CodeAdvance('A', 0), 250);
  EXPECT_EQ(embedded->CodeAdvance('B', 0), 1000);
  char buffer[4];
  EXPECT_EQ(embedded->WriteCode(buffer, 'C'), 1);
}

// A CID-keyed CFF numbers its glyphs apart from its CIDs. Bare, the face
// takes CIDs; in an OpenType wrapper it takes glyph numbers, and taking the
// CID there drew nothing (or the wrong glyph).
TEST_F(CIDFontTest, CIDKeyedCFFInOpenTypeMapsCIDsThroughItsCharset) {
  struct Case {
    const char* file;
    const char* subtype;
    KL_DWORD code;
    KL_INT32 glyph;
  };
  // cid_keyed_cff.*: U+5B57 is CID 15364 (glyph 1), U+6F22 CID 24227 (glyph 2).
  const Case kCases[] = {
      {"cid_keyed_cff.otf", "/OpenType", 15364, 1},
      {"cid_keyed_cff.otf", "/OpenType", 24227, 2},
      {"cid_keyed_cff.otf", "/OpenType", 100, -1},
      {"cid_keyed_cff.otf", "/OpenType", 0, 0},
      {"cid_keyed_cff.cff", "/CIDFontType0C", 15364, 15364},
      {"cid_keyed_cff.cff", "/CIDFontType0C", 24227, 24227},
  };
  for (const Case& c : kCases) {
    const std::string data =
        font_test::ReadFileBytes(std::string(PAGORY_TEST_DATA) + "/fonts/" + c.file);
    ASSERT_FALSE(data.empty()) << c.file;
    TestDocument doc;
    doc.Add(
        {Obj(1,
             "<< /Type /Font /Subtype /Type0 /BaseFont /Noto /Encoding /Identity-H "
             "/DescendantFonts [2 0 R] >>"),
         Obj(2,
             "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Noto /CIDSystemInfo << "
             "/Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor 3 0 R >>"),
         Obj(3,
             "<< /Type /FontDescriptor /FontName /Noto /Flags 4 /FontBBox [0 -120 1000 880] "
             "/FontFile3 4 0 R >>"),
         Stream(4, std::string("/Subtype ") + c.subtype, data)});
    CPDF_Font* font = doc->GetFontForDict(doc.Object(1)->AsDictionary());
    ASSERT_NE(font, nullptr) << c.file;
    ASSERT_NE(font->GetFont()->GetFace(), nullptr) << c.file;
    EXPECT_EQ(font->CodeToGlyph(c.code, nullptr), c.glyph) << c.file << " " << c.code;
  }
}

// hello_unicode.ttf holds H, e, l, o as glyphs 1 to 4. The maps below swap
// CIDs 1 and 2; CIDs past a map's end (a whole entry or half of one) keep
// their own number as glyph, and no longer draw nothing.
TEST_F(CIDFontTest, CIDsPastAShortCIDToGIDMapKeepTheirNumber) {
  const std::string program =
      font_test::ReadFileBytes(std::string(PAGORY_TEST_DATA) + "/fonts/hello_unicode.ttf");
  ASSERT_FALSE(program.empty());
  const struct {
    std::string map;
    std::vector<std::pair<KL_DWORD, KL_INT32>> glyphs;
  } kCases[] = {
      {std::string("\0\0\0\2\0\1\0\3\0\4", 10), {{1, 2}, {2, 1}, {3, 3}, {4, 4}}},
      {std::string("\0\0\0\2\0\1", 6), {{1, 2}, {2, 1}, {3, 3}, {4, 4}}},
      {std::string("\0\0\0\2\0\1\0", 7), {{1, 2}, {2, 1}, {3, 3}, {4, 4}}},
      {std::string(), {{1, 1}, {4, 4}}},
  };
  for (const auto& c : kCases) {
    TestDocument doc;
    CPDF_CIDFont* font =
        LoadType0(doc, "/Encoding /Identity-H", "/FontDescriptor 3 0 R /CIDToGIDMap 4 0 R",
                  {Obj(3, "<< /Type /FontDescriptor /Flags 4 /FontFile2 5 0 R >>"),
                   Stream(4, "", c.map), Stream(5, "", program)});
    ASSERT_NE(font, nullptr) << c.map.size();
    for (const auto& [code, glyph] : c.glyphs) {
      EXPECT_EQ(font->CodeToGlyph(code, nullptr), glyph) << c.map.size() << " bytes, code " << code;
    }
  }
}

TEST_F(CIDFontTest, ChineseTrueTypeRule) {
  ASSERT_TRUE(KL_SetSystemCodePage(936));
  TestDocument doc;
  doc.Add({Obj(1,
               "<< /Type /Font /Subtype /TrueType /BaseFont /#CB#CE#CC#E5 "
               "/FontDescriptor << /Flags 4 >> >>")});
  CPDF_Font* font = doc->GetFontForDict(doc.Object(1)->AsDictionary());
  KL_SetSystemCodePage(KL_CODEPAGE_UTF8);
  ASSERT_NE(font, nullptr);
  ASSERT_EQ(font->GetFontType(), CPDF_Font::kCIDFont);
  auto* cid = static_cast<CPDF_CIDFont*>(font);
  EXPECT_EQ(std::string(cid->GetCMap()->GetName()), "GBK-EUC-H");
  EXPECT_EQ(cid->GetCharset(), 1);
  EXPECT_EQ(cid->CodeAdvance('A', 0), 500);
  EXPECT_EQ(cid->CodeAdvance(0x1F, 0), 0);
  EXPECT_EQ(cid->CodeAdvance(0xD2BB, 0), 1000);
  EXPECT_EQ(Text(cid->DecodeString(CKL_ByteStringView("\xD2\xBB"))), u"\u4E00");
  EXPECT_EQ(std::string(cid->GetSubtypeName()), "Type0");
}

TEST_F(CIDFontTest, LoadingAsAGBFontTakesTheGBKCMap) {
  TestDocument doc;
  CPDF_CIDFont* font = LoadType0(doc, "/Encoding /Identity-H", "/W [1 [500]]");
  ASSERT_NE(font, nullptr);
  EXPECT_NE(font->GetCharset(), PDF_CHARSET_GB1);
  EXPECT_EQ(font->CIDFromCode(0xB0A1), 0xB0A1);
  ASSERT_TRUE(font->LoadGB());
  EXPECT_EQ(font->GetCharset(), PDF_CHARSET_GB1);
  EXPECT_EQ(std::string(font->GetBaseFont()), "Test");
  ASSERT_NE(font->GetCMap(), nullptr);
  // Two GBK bytes are one code of a CID of the GB collection, not the code.
  const KL_UINT16 cid = font->CIDFromCode(0xB0A1);
  EXPECT_GT(cid, 0);
  EXPECT_NE(cid, 0xB0A1);
  EXPECT_FALSE(font->IsType0());

  CPDF_CIDFont empty;
  EXPECT_FALSE(empty.LoadGB());
}

TEST_F(CIDFontTest, VerticalAdjustments) {
  EXPECT_FLOAT_EQ(PDF_VertAdjustValue(127), 1.0f);
  EXPECT_FLOAT_EQ(PDF_VertAdjustValue(129), -126.0f / 127);
  EXPECT_FLOAT_EQ(PDF_VertAdjustValue(0), 0.0f);
  TestDocument doc;
  CPDF_CIDFont* japan =
      LoadType0(doc, "/Encoding /Identity-V",
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 6 >>");
  ASSERT_NE(japan, nullptr);
  EXPECT_EQ(japan->GetCharset(), 3);
  const std::pair<KL_UINT16, bool> kCids[] = {{97, true},    {96, false},   {7889, true},
                                              {7939, true},  {7940, false}, {8819, true},
                                              {8820, false}, {8729, true}};
  for (const auto& [cid, listed] : kCids) {
    EXPECT_EQ(japan->GetVertAdjust(cid) != nullptr, listed) << cid;
  }
  const KL_BYTE* matrix = japan->GetVertAdjust(8819);
  ASSERT_NE(matrix, nullptr);
  EXPECT_EQ(matrix[4], 218);
  TestDocument doc2;
  CPDF_CIDFont* gb =
      LoadType0(doc2, "/Encoding /Identity-V",
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (GB1) /Supplement 2 >>");
  EXPECT_EQ(gb->GetVertAdjust(97), nullptr);
}

TEST_F(CIDFontTest, DocumentsOnThreadsShareTheCache) {
  // Eight documents, one per thread, load fonts over the same predefined
  // CMaps; all fonts get the cache's CMaps and CID-to-Unicode maps.
  constexpr int kThreads = 8;
  const char* kEncodings[] = {"/GBK-EUC-H", "/UniJIS-UCS2-H", "/90ms-RKSJ-V", "/UniKS-UCS2-H"};
  const char* kOrderings[] = {"GB1", "Japan1", "Japan1", "Korea1"};
  std::vector<std::vector<const void*>> seen(kThreads);
  std::vector<std::u16string> texts(kThreads);
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      TestDocument doc;
      for (int i = 0; i < 4; ++i) {
        doc.Add(
            {Obj(10 * (i + 1),
                 std::string("<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding ") +
                     kEncodings[i] + " /DescendantFonts [" + std::to_string(10 * (i + 1) + 1) +
                     " 0 R] >>"),
             Obj(10 * (i + 1) + 1, std::string("<< /Type /Font /Subtype /CIDFontType0 /BaseFont /X "
                                               "/CIDSystemInfo << /Registry (Adobe) /Ordering (") +
                                       kOrderings[i] + ") /Supplement 2 >> >>")});
      }
      start.arrive_and_wait();
      for (int i = 0; i < 4; ++i) {
        CPDF_Font* font = doc->GetFontForDict(doc.Object(10 * (i + 1))->AsDictionary());
        auto* cid = static_cast<CPDF_CIDFont*>(font);
        seen[t].push_back(cid ? cid->GetCMap() : nullptr);
        seen[t].push_back(cid ? cid->GetCID2UnicodeMap() : nullptr);
        if (cid) texts[t] += Text(cid->DecodeString(CKL_ByteStringView("\xD2\xBB", 2)));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(seen[t], seen[0]) << t;
    EXPECT_EQ(texts[t], texts[0]) << t;
  }
  EXPECT_NE(seen[0][0], nullptr);
  EXPECT_NE(seen[0][1], nullptr);
  EXPECT_EQ(texts[0].substr(0, 1), u"\u4E00");
}

}  // namespace

}  // namespace cpdf_cidfont_test
