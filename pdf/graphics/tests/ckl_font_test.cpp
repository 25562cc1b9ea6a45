#include "pdf/graphics/ckl_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "base/kl_stream.h"
#include "pdf/graphics/ckl_fontmapper.h"
#include "pdf/graphics/ckl_fontmgr.h"
#include "pdf/graphics/ckl_unicodeencoding.h"
#include "pdf/graphics/internal/kl_fontconfig.h"
#include "pdf/graphics/tests/fonts_test_util.h"

namespace {

using fonts_test::EngineTest;
using fonts_test::ReadBytes;

class FontTest : public EngineTest {};

TEST_F(FontTest, EmptyFontAnswersZero) {
  CKL_Font font;
  KL_RECT box;
  EXPECT_EQ(font.GetFace(), nullptr);
  EXPECT_EQ(font.GetSubstFont(), nullptr);
  EXPECT_EQ(font.GetGlyphWidth(3), 0);
  EXPECT_FALSE(font.GetGlyphBBox(3, box));
  EXPECT_FALSE(font.GetBBox(box));
  EXPECT_EQ(font.GetAscent(), 0);
  EXPECT_EQ(font.GetDescent(), 0);
  EXPECT_EQ(font.GetHeight(), 0);
  EXPECT_FALSE(font.IsItalic());
  EXPECT_FALSE(font.IsBold());
  EXPECT_FALSE(font.IsTTFont());
  EXPECT_FALSE(font.IsTrueType());
  EXPECT_TRUE(font.GetFamilyName().IsEmpty());
  EXPECT_TRUE(font.GetPsName().IsEmpty());
  font.AdjustMMParams(1, 500, 700);  // nothing to adjust
  CKL_UnicodeEncoding encoding(&font);
  EXPECT_EQ(encoding.GlyphFromCharCode(0x41), 0x41u);
  EXPECT_EQ(encoding.GlyphFromCharCodeEx(0x41, 0), 0x41u);
  EXPECT_FALSE(font.LoadEmbedded(nullptr, 0));
}

TEST(FontUnitsTest, ScaledTowardZeroOrRawWithoutUnitsPerEm) {
  struct Case {
    long value;
    int units_per_em;
    int expected;
  } cases[] = {{1000, 1000, 1000}, {1024, 2048, 500},  {-1, 2048, 0}, {-3, 2048, -1},
               {1229, 2048, 600},  {-434, 2048, -211}, {384, 0, 384}, {-7, 0, -7}};
  for (const Case& c : cases) {
    EXPECT_EQ(KL_ScaleFontUnits(c.value, c.units_per_em), c.expected)
        << c.value << " / " << c.units_per_em;
  }
}

TEST_F(FontTest, FaceWithoutUnitsPerEmReportsRawValues) {
  // FreeType refuses an SFNT face whose head table says 0 units per em; a
  // bitmap face (BDF) is the kind that has none, and its metrics come raw.
  std::vector<uint8_t> zero = ReadBytes(Generated("zero_upem.ttf"));
  ASSERT_FALSE(zero.empty());
  CKL_Font refused;
  EXPECT_FALSE(refused.LoadEmbedded(zero.data(), static_cast<KL_UINT32>(zero.size())));
  EXPECT_EQ(refused.GetFace(), nullptr);

  std::vector<uint8_t> bdf = ReadBytes(std::string(PAGORY_TEST_DATA) + "/tiny.bdf");
  ASSERT_FALSE(bdf.empty());
  CKL_Font font;
  ASSERT_TRUE(font.LoadEmbedded(bdf.data(), static_cast<KL_UINT32>(bdf.size())));
  ASSERT_EQ(font.GetFace()->units_per_EM, 0);
  FT_UInt glyph = FT_Get_Char_Index(font.GetFace(), 'A');
  // Six pixels of advance in 26.6, unscaled.
  EXPECT_EQ(font.GetGlyphWidth(glyph), 6 * 64);
  KL_RECT box;
  ASSERT_TRUE(font.GetGlyphBBox(glyph, box));
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 5 * 64);
  EXPECT_EQ(box.bottom, 6 * 64);
  EXPECT_FALSE(font.IsTTFont());
  EXPECT_FALSE(font.IsTrueType());
}

TEST_F(FontTest, LoadFileReadsThroughItsStream) {
  std::vector<uint8_t> bytes = ReadBytes(Generated("plain.ttf"));
  CKL_Font embedded;
  ASSERT_TRUE(embedded.LoadEmbedded(bytes.data(), static_cast<KL_UINT32>(bytes.size())));
  IKL_FileRead* file = KL_CreateFileRead(CKL_ByteStringView(Generated("plain.ttf").c_str()));
  ASSERT_TRUE(file);
  {
    CKL_Font font;
    ASSERT_TRUE(font.LoadFile(file));
    EXPECT_TRUE(font.IsEmbedded());
    EXPECT_TRUE(font.IsTTFont());
    EXPECT_TRUE(font.IsTrueType());
    EXPECT_EQ(font.GetGlyphWidth(1), 600);
    EXPECT_EQ(font.GetGlyphWidth(1), embedded.GetGlyphWidth(1));
    EXPECT_EQ(font.GetAscent(), embedded.GetAscent());
    EXPECT_EQ(font.GetPsName(), CKL_ByteString("KelstTestPlain-Regular"));
    EXPECT_EQ(font.GetFamilyName(), CKL_ByteString("Kelst Test Plain"));
  }
  file->Release();

  // A file that is not a font opens nothing.
  IKL_FileRead* bdf_text =
      KL_CreateFileRead(CKL_ByteStringView(PAGORY_TEST_DATA "/make_test_fonts.py"));
  ASSERT_TRUE(bdf_text);
  {
    CKL_Font font;
    EXPECT_FALSE(font.LoadFile(bdf_text));
    EXPECT_EQ(font.GetFace(), nullptr);
  }
  bdf_text->Release();
}

TEST_F(FontTest, DestroyingACloneLeavesTheSourceUsable) {
  std::vector<uint8_t> bytes = ReadBytes(Generated("plain.ttf"));
  CKL_Font source;
  ASSERT_TRUE(source.LoadEmbedded(bytes.data(), static_cast<KL_UINT32>(bytes.size())));
  source.GetOwnData().AppendBlock("kept", 4);
  source.extra_[2] = 77;
  {
    CKL_Font clone;
    ASSERT_TRUE(clone.LoadClone(&source));
    EXPECT_TRUE(clone.IsClone());
    EXPECT_EQ(clone.GetFace(), source.GetFace());
    EXPECT_EQ(clone.GetFontData(), source.GetFontData());
    EXPECT_EQ(clone.GetSize(), source.GetSize());
    EXPECT_EQ(clone.GetOwnData().GetBuffer(), source.GetOwnData().GetBuffer());
    EXPECT_EQ(clone.extra_[2], 77u);
    EXPECT_EQ(clone.GetGlyphWidth(1), 600);
  }
  EXPECT_EQ(source.GetGlyphWidth(1), 600);
  ASSERT_EQ(source.GetOwnData().GetSize(), 4);
  EXPECT_EQ(memcmp(source.GetOwnData().GetBuffer(), "kept", 4), 0);

  CKL_Font none;
  EXPECT_FALSE(none.LoadClone(nullptr));
}

TEST_F(FontTest, CloneCopiesTheRecordWithoutTheCjkWords) {
  CKL_Font source;
  ASSERT_TRUE(source.LoadSubst("Foo", false, 0, 0, 0, 0));
  CKL_SubstFont* record = source.GetSubstFont();
  ASSERT_TRUE(record);
  record->subst_cjk_ = 1;
  record->weight_cjk_ = 700;
  record->italic_cjk_ = 1;
  record->charset_ = 5;
  CKL_Font clone;
  ASSERT_TRUE(clone.LoadClone(&source));
  ASSERT_TRUE(clone.GetSubstFont());
  EXPECT_NE(clone.GetSubstFont(), record);
  EXPECT_EQ(clone.GetSubstFont()->family_, record->family_);
  EXPECT_EQ(clone.GetSubstFont()->charset_, 5);
  EXPECT_EQ(clone.GetSubstFont()->weight_, record->weight_);
  EXPECT_EQ(clone.GetSubstFont()->subst_cjk_, 0);
  EXPECT_EQ(clone.GetSubstFont()->weight_cjk_, 0);
  EXPECT_EQ(clone.GetSubstFont()->italic_cjk_, 0);
}

TEST_F(FontTest, UnicodeEncodingOverUnicodeAndSymbolCharmaps) {
  std::vector<uint8_t> plain_bytes = ReadBytes(Generated("plain.ttf"));
  std::vector<uint8_t> symbol_bytes = ReadBytes(Generated("symbol.ttf"));
  CKL_Font plain, symbol;
  ASSERT_TRUE(plain.LoadEmbedded(plain_bytes.data(), static_cast<KL_UINT32>(plain_bytes.size())));
  ASSERT_TRUE(
      symbol.LoadEmbedded(symbol_bytes.data(), static_cast<KL_UINT32>(symbol_bytes.size())));

  std::unique_ptr<IKL_FontEncoding> over_plain(KL_CreateUnicodeEncoding(&plain));
  EXPECT_EQ(over_plain->GlyphFromCharCode(0x41), 1u);
  EXPECT_EQ(over_plain->GlyphFromCharCode(0x42), 0u);
  EXPECT_EQ(over_plain->GlyphFromCharCodeEx(0x41, 1), 1u);
  EXPECT_TRUE(over_plain->IsUnicodeCompatible());
  EXPECT_EQ(over_plain->CharCodeFromUnicode(0x20AC), 0x20ACu);
  CKL_WideString text = over_plain->UnicodeFromCharCode(0x20AC);
  ASSERT_EQ(text.GetLength(), 1);
  EXPECT_EQ(text[0], 0x20AC);

  // No Unicode charmap and no symbol substitution: the code is the glyph.
  std::unique_ptr<IKL_FontEncoding> over_symbol(KL_CreateUnicodeEncoding(&symbol));
  EXPECT_EQ(over_symbol->GlyphFromCharCode(0xF041), 0xF041u);
  // The first charmap that is not Unicode: the symbol one.
  EXPECT_EQ(over_symbol->GlyphFromCharCodeEx(0xF041, 0), 1u);
  EXPECT_EQ(over_symbol->GlyphFromCharCodeEx(0x41, 0), 0u);
}

// A font whose only charmap is Apple Roman: Unicode values reach their
// glyphs through their Mac OS Roman codes (widths of form fonts depend on
// it); a value the set lacks has no glyph. The code was taken as the glyph.
TEST_F(FontTest, UnicodeEncodingOverAMacRomanCharmap) {
  std::vector<uint8_t> bytes = ReadBytes(Generated("macroman.ttf"));
  CKL_Font font;
  ASSERT_TRUE(font.LoadEmbedded(bytes.data(), static_cast<KL_UINT32>(bytes.size())));
  std::unique_ptr<IKL_FontEncoding> encoding(KL_CreateUnicodeEncoding(&font));
  EXPECT_EQ(encoding->GlyphFromCharCode(0x41), 1u);
  EXPECT_EQ(encoding->GlyphFromCharCode(0xC4), 1u);  // Adieresis, Mac Roman 0x80
  EXPECT_EQ(encoding->GlyphFromCharCode(0x80), 0u);  // no Mac Roman character
  EXPECT_EQ(encoding->GlyphFromCharCode(0x42), 0u);
}

// The multiple-master adjustment on a variable font with weight and width
// axes, against the advances fontTools' instancer gives.
class MultipleMasterTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    bytes_ = ReadBytes(Generated("variable.ttf"));
    ASSERT_FALSE(bytes_.empty());
    font_ = std::make_unique<CKL_Font>();
    ASSERT_TRUE(font_->LoadEmbedded(bytes_.data(), static_cast<KL_UINT32>(bytes_.size())));
    glyph_a_ = FT_Get_Char_Index(font_->GetFace(), 'A');
    ASSERT_NE(glyph_a_, 0u);
  }
  // The font goes before the engine that owns FreeType.
  void TearDown() override {
    font_.reset();
    EngineTest::TearDown();
  }
  std::vector<long> DesignCoordinates() {
    FT_Fixed coords[2] = {0, 0};
    FT_Get_Var_Design_Coordinates(font_->GetFace(), 2, coords);
    return {coords[0] / 65536, coords[1] / 65536};
  }
  // The advance of "A" at the current coordinates.
  int Advance() { return font_->GetGlyphWidth(glyph_a_); }

  std::vector<uint8_t> bytes_;
  std::unique_ptr<CKL_Font> font_;
  FT_UInt glyph_a_ = 0;
};

TEST_F(MultipleMasterTest, AdvancesMatchTheInstancerAndTheWantedWidthIsReached) {
  std::string reference = fonts_test::RunPython(R"(
import sys
from fontTools.ttLib import TTFont
from fontTools.varLib import instancer
for wght in (400, 700):
    for wdth in (50, 200):
        font = instancer.instantiateVariableFont(TTFont(sys.argv[1]), {"wght": wght, "wdth": wdth})
        print(wght, wdth, font["hmtx"]["A"][0])
)",
                                                Generated("variable.ttf"));
  if (reference.empty()) GTEST_SKIP() << "fontTools' instancer is not available";
  std::map<std::pair<int, int>, int> expected;
  for (const std::string& line : fonts_test::Lines(reference)) {
    int wght = 0, wdth = 0, advance = 0;
    ASSERT_EQ(sscanf(line.c_str(), "%d %d %d", &wght, &wdth, &advance), 3);
    expected[{wght, wdth}] = advance;
  }
  for (int weight : {400, 700}) {
    int narrow = expected[{weight, 50}], wide = expected[{weight, 200}];
    // What the adjustment measures at the width axis' ends.
    for (int width : {50, 200}) {
      FT_Fixed coords[2] = {weight * 65536L, width * 65536L};
      ASSERT_EQ(FT_Set_Var_Design_Coordinates(font_->GetFace(), 2, coords), 0);
      EXPECT_EQ(Advance(), (expected[{weight, width}])) << weight << " " << width;
    }
    font_->AdjustMMParams(glyph_a_, narrow, weight);
    EXPECT_NEAR(Advance(), narrow, 1) << weight;
    font_->AdjustMMParams(glyph_a_, wide, weight);
    EXPECT_NEAR(Advance(), wide, 1) << weight;
    for (int wanted : {narrow + 17, (narrow + wide) / 2, wide - 3}) {
      font_->AdjustMMParams(glyph_a_, wanted, weight);
      EXPECT_NEAR(Advance(), wanted, 1) << weight << " " << wanted;
      EXPECT_EQ(DesignCoordinates()[0], weight);
    }
  }
}

TEST_F(MultipleMasterTest, DefaultWidthWithoutAWantedWidth) {
  font_->AdjustMMParams(glyph_a_, 0, 0);
  EXPECT_EQ(DesignCoordinates(), (std::vector<long>{400, 100}));
  font_->AdjustMMParams(glyph_a_, 0, 650);
  EXPECT_EQ(DesignCoordinates(), (std::vector<long>{650, 100}));
}

TEST_F(MultipleMasterTest, EqualAdvancesLeaveTheFaceAtTheMaximumWidth) {
  // ".notdef" keeps its advance on both axes.
  font_->AdjustMMParams(0, 480, 500);
  EXPECT_EQ(DesignCoordinates(), (std::vector<long>{500, 200}));
}

TEST_F(MultipleMasterTest, FaceWithoutAxesIsLeftAlone) {
  std::vector<uint8_t> bytes = ReadBytes(Generated("plain.ttf"));
  CKL_Font plain;
  ASSERT_TRUE(plain.LoadEmbedded(bytes.data(), static_cast<KL_UINT32>(bytes.size())));
  plain.AdjustMMParams(1, 500, 700);
  EXPECT_EQ(plain.GetGlyphWidth(1), 600);
}

// Metrics and names of whole fonts against fontTools: every glyph's
// advance and control box, the face metrics and the name records
// (data/font_metrics.py prints them).
class FontMetricsTest : public EngineTest {
 protected:
  // stored: a dump of data/ that font_metrics.py made once, taken while the
  // font file has the digest it names (fontTools needs some 20 s for a CJK
  // collection's 65,535 glyphs); otherwise fontTools runs.
  void CompareWithFontTools(CKL_Font& font, const std::string& path, int index, int box_tolerance,
                            const char* stored = nullptr);
};

// fontTools' dump of path, from the stored file when it was made from the
// same bytes; empty when neither can be had.
std::string FontToolsDump(const std::string& path, int index, const char* stored) {
  const std::string data = PAGORY_TEST_DATA;
  if (stored) {
    const std::string dump = fonts_test::CommandOutput("xz -dc '" + data + "/" + stored + "'");
    const std::string digest = fonts_test::CommandOutput("sha256sum '" + path + "'");
    if (dump.size() > 66 && digest.size() > 64 && dump.compare(0, 2, "F ") == 0 &&
        dump.compare(2, 64, digest, 0, 64) == 0) {
      return dump;
    }
  }
  for (const char* python : {PAGORY_PYTHON, "python3"}) {
    std::string dump =
        fonts_test::CommandOutput(std::string(python) + " '" + data + "/font_metrics.py' '" + path +
                                  "' " + std::to_string(index) + " 2>/dev/null");
    if (!dump.empty()) return dump;
  }
  return {};
}

int Scaled(double value, int upem) { return static_cast<int>(std::trunc(value * 1000 / upem)); }

void FontMetricsTest::CompareWithFontTools(CKL_Font& font, const std::string& path, int index,
                                           int box_tolerance, const char* stored) {
  const std::string dump = FontToolsDump(path, index, stored);
  if (dump.empty()) GTEST_SKIP() << "python3 with fontTools (python3-fonttools) is not installed";
  int upem = 0, glyphs = 0, mismatches = 0;
  std::map<int, std::string> names;
  for (const std::string& line : fonts_test::Lines(dump)) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "M") {
      long asc, desc, height, max_advance, x_min, y_min, x_max, y_max, ul_pos, ul_thick;
      in >> upem >> asc >> desc >> height >> max_advance >> x_min >> y_min >> x_max >> y_max >>
          ul_pos >> ul_thick;
      EXPECT_EQ(font.GetAscent(), Scaled(asc, upem));
      EXPECT_EQ(font.GetDescent(), Scaled(desc, upem));
      EXPECT_EQ(font.GetHeight(), Scaled(height, upem));
      EXPECT_EQ(font.GetMaxAdvanceWidth(), Scaled(max_advance, upem));
      EXPECT_EQ(font.GetUnderlinePos(), Scaled(ul_pos, upem));
      EXPECT_EQ(font.GetUnderlineThickness(), Scaled(ul_thick, upem));
      KL_RECT box;
      ASSERT_TRUE(font.GetBBox(box));
      EXPECT_EQ(box.left, Scaled(x_min, upem));
      EXPECT_EQ(box.top, Scaled(y_min, upem));
      EXPECT_EQ(box.right, Scaled(x_max, upem));
      EXPECT_EQ(box.bottom, Scaled(y_max, upem));
    } else if (kind == "G") {
      int gid = 0;
      long advance = 0;
      std::string first;
      in >> gid >> advance >> first;
      ++glyphs;
      bool ok = font.GetGlyphWidth(gid) == Scaled(advance, upem);
      KL_RECT box;
      ok = ok && font.GetGlyphBBox(gid, box);
      if (first == "-") {
        ok = ok && box.left == box.right && box.top == box.bottom;
      } else {
        double x_min = std::stod(first), y_min, x_max, y_max;
        in >> y_min >> x_max >> y_max;
        ok = ok && std::abs(box.left - Scaled(x_min, upem)) <= box_tolerance &&
             std::abs(box.top - Scaled(y_min, upem)) <= box_tolerance &&
             std::abs(box.right - Scaled(x_max, upem)) <= box_tolerance &&
             std::abs(box.bottom - Scaled(y_max, upem)) <= box_tolerance;
      }
      if (!ok && ++mismatches <= 5) ADD_FAILURE() << path << " glyph " << gid << ": " << line;
    } else if (kind == "N") {
      int id = 0;
      std::string hex;
      in >> id >> hex;
      std::string bytes;
      for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
      }
      names[id] = bytes;
    }
  }
  EXPECT_GT(glyphs, 100);
  EXPECT_EQ(mismatches, 0) << path;

  // The name table's records by id, and the face's own names.
  KL_FontFile file(path);
  uint64_t member = 0, offset = 0, length = 0;
  ASSERT_TRUE(file.MemberOffset(index, member));
  ASSERT_TRUE(file.FindTable(member, 0x6E616D65, offset, length));
  std::vector<uint8_t> table(length);
  ASSERT_TRUE(file.Read(offset, table.data(), length));
  for (int id = 0; id < 26; ++id) {
    CKL_ByteString got = KL_GetNameTableString(table.data(), static_cast<KL_UINT32>(length), id);
    std::string want = names.count(id) ? names[id] : std::string();
    EXPECT_EQ(std::string(got, got.GetLength()), want) << path << " name " << id;
  }
  if (names.count(6)) {
    EXPECT_EQ(std::string(font.GetPsName()), names[6]);
  }
  if (names.count(1) && !names.count(16)) {
    EXPECT_EQ(std::string(font.GetFamilyName()), names[1]);
  }
}

TEST_F(FontMetricsTest, LiberationSansTrueType) {
  std::string path = KL_FindFontFile("Liberation Sans", "LiberationSans-Regular.ttf");
  ASSERT_FALSE(path.empty());
  std::vector<uint8_t> bytes = ReadBytes(path);
  CKL_Font font;
  ASSERT_TRUE(font.LoadEmbedded(bytes.data(), static_cast<KL_UINT32>(bytes.size())));
  CompareWithFontTools(font, path, 0, 0);
}

TEST_F(FontMetricsTest, NimbusSansCff) {
  std::string path = KL_FindFontFile("Nimbus Sans", "NimbusSans-Regular.otf");
  ASSERT_FALSE(path.empty());
  std::vector<uint8_t> bytes = ReadBytes(path);
  CKL_Font font;
  ASSERT_TRUE(font.LoadEmbedded(bytes.data(), static_cast<KL_UINT32>(bytes.size())));
  CompareWithFontTools(font, path, 0, 1);
}

TEST_F(FontMetricsTest, NotoCjkCollectionMember) {
  // Korean is the collection's second member; the mapper opens it at the
  // index the collection header gives.
  std::string path = KL_FindFontFile("Noto Sans CJK KR", "NotoSansCJK-Regular.ttc");
  ASSERT_FALSE(path.empty());
  CKL_Font font;
  ASSERT_TRUE(font.LoadSubst("Noto Sans CJK KR", false, 0, 0, 0, 0));
  ASSERT_TRUE(font.GetFace());
  ASSERT_EQ(font.GetFace()->face_index, 1);
  CompareWithFontTools(font, path, 1, 1, "noto_sans_cjk_kr.metrics.xz");
}

}  // namespace
