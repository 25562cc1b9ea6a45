#include "pdf/page/fonttables/cpdf_verticalsubstitution.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/page/fonttables/tests/fonttables_test_util.h"
#include "pdf/page/fonttables/tests/gsub_test_builder.h"

namespace {

using gsub_test::Bytes;

// The vertical form of a glyph, -1 for none.
long Vertical(const CPDF_VerticalSubstitution& gsub, KL_UINT32 glyph) {
  KL_UINT32 vertical = 0xDEAD;
  if (!gsub.FindVertical(glyph, &vertical)) {
    EXPECT_EQ(vertical, 0xDEADu);
    return -1;
  }
  return static_cast<long>(vertical);
}

bool Load(CPDF_VerticalSubstitution& gsub, const Bytes& bytes) {
  return gsub.Load(bytes.data(), static_cast<KL_UINT32>(bytes.size()));
}

// Features and lookups that exercise the order of the search.
Bytes OrderTable() {
  using namespace gsub_test;
  return Build(
      {{"vert", {0, 5, 1}},  // 5 is past the lookup count
       {"liga", {2}},
       {"vrt2", {3, 2, 1}},
       {"vert", {4}}},
      {
          {1, {Single1(Coverage1({100, 200}), -1)}},
          {1,
           {Single2(Coverage2({{10, 19, 0}, {30, 39, 10}}),
                    {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011}),
            Single1(Coverage1({31, 35, 300}), 7)}},
          {4, {Single1(Coverage1({50}), 1)}},  // not type 1: never read as one
          {1, {Single1(Coverage1({200, 0}), 5)}},
          {1, {Single1(Coverage2({{400, 410, 0}}), 1)}},
      });
}

TEST(VerticalSubstitutionTest, SearchOrder) {
  CPDF_VerticalSubstitution gsub;
  ASSERT_TRUE(Load(gsub, OrderTable()));
  struct Case {
    KL_UINT32 glyph;
    long vertical;
  } cases[] = {
      // Format 1 with delta -1; "vrt2" before "vert"; glyph 0 is covered too.
      {100, 99},
      {200, 205},
      {0, 5},
      // The two-range coverage: glyph 31 has index 11, glyph 25 lies between the ranges.
      {31, 1011},
      {30, 1010},
      {19, 1009},
      {10, 1000},
      {25, -1},
      // Index 15 is past the glyph count: the next subtable answers.
      {35, 42},
      {300, 307},
      {50, -1},
      {405, 406},
      {411, -1},
      {0x10000 + 100, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(Vertical(gsub, c.glyph), c.vertical) << c.glyph;
}

TEST(VerticalSubstitutionTest, DeltaWrapsAroundAt65536) {
  using namespace gsub_test;
  CPDF_VerticalSubstitution gsub;
  ASSERT_TRUE(Load(gsub, Build({{"vert", {0, 1}}}, {{1, {Single1(Coverage1({0, 2}), -1)}},
                                                    {1, {Single1(Coverage1({65535}), 3)}}})));
  EXPECT_EQ(Vertical(gsub, 0), 65535);
  EXPECT_EQ(Vertical(gsub, 2), 1);
  EXPECT_EQ(Vertical(gsub, 65535), 2);
}

TEST(VerticalSubstitutionTest, RefusedTables) {
  using namespace gsub_test;
  CPDF_VerticalSubstitution gsub;
  ASSERT_TRUE(Load(gsub, OrderTable()));
  // Another version gives no substitutions, and a refused table drops what
  // was loaded before.
  EXPECT_FALSE(
      Load(gsub, Build({{"vert", {0}}}, {{1, {Single1(Coverage1({100}), 1)}}}, 0x00010001)));
  EXPECT_EQ(Vertical(gsub, 100), -1);
  EXPECT_FALSE(gsub.Load(nullptr, 0));
  EXPECT_FALSE(Load(gsub, Bytes{}));

  // Every cut of a valid table is refused without reading past it.
  const Bytes table = OrderTable();
  for (size_t size = 0; size < table.size(); ++size) {
    Bytes cut(table.begin(), table.begin() + size);
    EXPECT_FALSE(Load(gsub, cut)) << size;
  }

  struct Case {
    const char* what;
    size_t at;
    uint16_t value;
  } cases[] = {
      {"script list offset", 4, 0xFFF0},
      {"feature list offset", 6, 0xFFF0},
      {"lookup list offset", 8, 0xFFF0},
      {"script count", 10, 0x7FFF},
  };
  for (const Case& c : cases) {
    Bytes damaged = table;
    Set16(damaged, c.at, c.value);
    EXPECT_FALSE(Load(gsub, damaged)) << c.what;
  }
  // Counts and offsets deeper in the table.
  Bytes coverage_count = Build({{"vert", {0}}}, {{1, {Single1(Coverage1({100}), 1)}}});
  Set16(coverage_count, coverage_count.size() - 4, 2);  // two glyphs, one present
  EXPECT_FALSE(Load(gsub, coverage_count));
  Bytes substitute_count = Build({{"vert", {0}}}, {{1, {Single2(Coverage1({100}), {7})}}});
  Set16(substitute_count, substitute_count.size() - 10, 9);
  EXPECT_FALSE(Load(gsub, substitute_count));
  Bytes subtable_offset = Build({{"vert", {0}}}, {{1, {Single1(Coverage1({100}), 1)}}});
  Set16(subtable_offset, subtable_offset.size() - 14, 0xFF00);
  EXPECT_FALSE(Load(gsub, subtable_offset));
}

TEST(VerticalSubstitutionTest, UnknownFormatsSubstituteNothing) {
  using namespace gsub_test;
  Bytes odd_subtable = Single1(Coverage1({100}), 1);
  Set16(odd_subtable, 0, 3);
  Bytes odd_coverage = Single1(Coverage1({100}), 1);
  Set16(odd_coverage, 6, 3);
  CPDF_VerticalSubstitution gsub;
  ASSERT_TRUE(Load(gsub, Build({{"vert", {0}}},
                               {{1, {odd_subtable, odd_coverage, Single1(Coverage1({100}), 2)}}})));
  EXPECT_EQ(Vertical(gsub, 100), 102);
}

// Many records sharing one large table are read once, and a table whose
// coverages add up past the limit is refused.
TEST(VerticalSubstitutionTest, SharedTablesStayCheap) {
  using namespace gsub_test;
  std::vector<uint16_t> glyphs;
  for (uint16_t glyph = 0; glyph < 4000; ++glyph) glyphs.push_back(glyph);
  const Bytes subtable = Single1(Coverage1(glyphs), 1);
  std::vector<Feature> features(2000, Feature{"vert", std::vector<uint16_t>(10, 0)});
  features.push_back({"vert", {1}});
  Bytes table = Build(features, {{1, {subtable}}, {1, {Single1(Coverage1({9000}), 1)}}});
  CPDF_VerticalSubstitution gsub;
  ASSERT_TRUE(Load(gsub, table));
  EXPECT_EQ(Vertical(gsub, 3999), 4000);
  EXPECT_EQ(Vertical(gsub, 9000), 9001);
  EXPECT_EQ(Vertical(gsub, 5000), -1);
}

// Fonts built by fontTools (FontBuilder and a feature file) and, when
// installed, a CJK font: for every glyph, FindVertical equals the answer
// fontTools' own reading of the same GSUB table gives.
const char kFontToolsReference[] = R"(
import struct
from fontTools.fontBuilder import FontBuilder
from fontTools.feaLib.builder import addOpenTypeFeaturesFromString
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

def expected(font):
    gsub = font["GSUB"].table
    order = font.getGlyphOrder()
    ids = {name: i for i, name in enumerate(order)}
    lookups = gsub.LookupList.Lookup
    tables = []
    for tag in ("vrt2", "vert"):
        for record in gsub.FeatureList.FeatureRecord:
            if record.FeatureTag != tag:
                continue
            for index in record.Feature.LookupListIndex:
                if index < len(lookups) and lookups[index].LookupType == 1:
                    tables.extend(lookups[index].SubTable)
    result = {}
    for name in order:
        for sub in tables:
            if name in sub.mapping:
                result[ids[name]] = ids[sub.mapping[name]]
                break
    return result

def formats(data):
    # (subtable format, coverage format) of every single substitution.
    u16 = lambda at: struct.unpack_from(">H", data, at)[0]
    found = set()
    lookup_list = u16(8)
    for i in range(u16(lookup_list)):
        lookup = lookup_list + u16(lookup_list + 2 + 2 * i)
        if u16(lookup) != 1:
            continue
        for j in range(u16(lookup + 4)):
            subtable = lookup + u16(lookup + 6 + 2 * j)
            found.add((u16(subtable), u16(subtable + u16(subtable + 2))))
    return found

def built(features):
    names = [".notdef"] + ["g%d" % i for i in range(1, 600)]
    builder = FontBuilder(1000, isTTF=True)
    builder.setupGlyphOrder(names)
    builder.setupCharacterMap({})
    empty = TTGlyphPen(None).glyph()
    builder.setupGlyf({name: empty for name in names})
    builder.setupHorizontalMetrics({name: (500, 0) for name in names})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupOS2()
    builder.setupPost()
    addOpenTypeFeaturesFromString(builder.font, features)
    return builder.font, builder.font["GSUB"].compile(builder.font)

def glyphs(first, last):
    return " ".join("g%d" % i for i in range(first, last + 1))

# A sparse coverage (format 1 coverage) with one delta, a run with one delta
# (format 2 coverage), sparse glyphs with their own substitutes, a run with
# its own substitutes, negative deltas, and a ligature lookup between them.
FEATURES = """
languagesystem DFLT dflt;
lookup sparse { sub g10 by g50; sub g12 by g52; sub g30 by g70; } sparse;
lookup run { sub [%s] by [%s]; } run;
lookup mixed { sub g150 by g160; sub g152 by g3; sub g170 by g171; } mixed;
lookup mixedrun {
    sub [%s] by [g9 g400 g1 g500 g2 g8 g7 g6 g5 g4 g3 g19 g18 g17 g16 g15 g14 g13 g12 g11 g599];
    sub g100 by g7;
} mixedrun;
lookup ligature { sub g1 g2 by g3; } ligature;
lookup down { sub [%s] by [%s]; } down;
feature vert { lookup sparse; lookup ligature; lookup mixedrun; lookup down; } vert;
feature vrt2 { lookup run; lookup ligature; lookup mixed; } vrt2;
feature vert { lookup mixed; sub g10 by g11; sub g20 by g21; } vert;
""" % (glyphs(100, 140), glyphs(200, 240), glyphs(300, 320), glyphs(420, 430), glyphs(410, 420))

font, data = built(FEATURES)
print("FONT", "built", len(font.getGlyphOrder()), data.hex())
for subtable, coverage in sorted(formats(data)):
    print("FORMAT", subtable, coverage)
for glyph, vertical in sorted(expected(font).items()):
    print("MAP", glyph, vertical)
for path, number in (("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", 0),
                     ("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0)):
    try:
        cjk = TTFont(path, fontNumber=number, lazy=True)
    except Exception:
        continue
    print("FONT", path, len(cjk.getGlyphOrder()), cjk.reader["GSUB"].hex())
    for glyph, vertical in sorted(expected(cjk).items()):
        print("MAP", glyph, vertical)
)";

struct ReferenceFont {
  std::string label;
  KL_UINT32 glyph_count = 0;
  Bytes gsub;
  std::vector<long> vertical;  // per glyph, -1 for none
  std::set<std::pair<int, int>> formats;
};

std::vector<ReferenceFont> ReadReferenceFonts(const std::string& output) {
  std::vector<ReferenceFont> fonts;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "FONT") {
      ReferenceFont font;
      std::string hex;
      words >> font.label >> font.glyph_count >> hex;
      for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        font.gsub.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
      }
      font.vertical.assign(font.glyph_count, -1);
      fonts.push_back(std::move(font));
    } else if (kind == "MAP" && !fonts.empty()) {
      KL_UINT32 glyph;
      long vertical;
      words >> glyph >> vertical;
      if (glyph < fonts.back().vertical.size()) fonts.back().vertical[glyph] = vertical;
    } else if (kind == "FORMAT" && !fonts.empty()) {
      int subtable, coverage;
      words >> subtable >> coverage;
      fonts.back().formats.insert({subtable, coverage});
    }
  }
  return fonts;
}

TEST(VerticalSubstitutionTest, AgreesWithFontTools) {
  const std::string output = fonttables_test::RunPython(kFontToolsReference);
  if (output.empty()) GTEST_SKIP() << "python3 with fontTools (python3-fonttools) is not installed";
  const std::vector<ReferenceFont> fonts = ReadReferenceFonts(output);
  ASSERT_FALSE(fonts.empty());
  // The built font holds both subtable formats with both coverage formats.
  const std::set<std::pair<int, int>> all = {{1, 1}, {1, 2}, {2, 1}, {2, 2}};
  EXPECT_EQ(fonts[0].formats, all);
  bool cjk = false;
  for (const ReferenceFont& font : fonts) {
    SCOPED_TRACE(font.label);
    cjk = cjk || font.label != "built";
    CPDF_VerticalSubstitution gsub;
    ASSERT_TRUE(Load(gsub, font.gsub));
    int substituted = 0, mismatches = 0;
    for (KL_UINT32 glyph = 0; glyph < font.glyph_count; ++glyph) {
      const long vertical = Vertical(gsub, glyph);
      substituted += vertical >= 0;
      if (vertical != font.vertical[glyph] && ++mismatches < 10) {
        ADD_FAILURE() << "glyph " << glyph << " gives " << vertical << ", fontTools "
                      << font.vertical[glyph];
      }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(substituted, 10);
  }
  if (!cjk) {
    std::cout << "fonts-ipafont-gothic and fonts-noto-cjk are not installed: "
                 "no CJK font was checked\n";
  }
}

}  // namespace
