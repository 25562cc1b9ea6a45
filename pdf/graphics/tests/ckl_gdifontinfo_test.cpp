#include "pdf/graphics/ckl_gdifontinfo.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_fontmapper.h"
#include "pdf/graphics/ckl_fontmgr.h"
#include "pdf/graphics/tests/fonts_test_util.h"

namespace {

using fonts_test::CommandOutput;
using fonts_test::EngineTest;

struct InfoDeleter {
  void operator()(IKL_SystemFontInfo* info) const { info->Release(); }
};
using InfoPtr = std::unique_ptr<IKL_SystemFontInfo, InfoDeleter>;

// The source over the pinned fonts, and the handles it gives.
class GdiFontInfoTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    info_.reset(KL_CreateGdiFontInfo());
    ASSERT_TRUE(info_);
  }
  // The face name of the handle MapFont gives ("(none)" for null), and
  // whether it reported an exact match.
  std::string Map(int weight, bool italic, int charset, int pitch, const char* name,
                  bool* exact_out = nullptr) {
    bool exact = false;
    KL_FONTHANDLE handle = info_->MapFont(weight, italic, charset, pitch, name, exact);
    if (exact_out) *exact_out = exact;
    if (!handle) return "(none)";
    CKL_ByteString face;
    EXPECT_TRUE(info_->GetFaceName(handle, face));
    info_->DeleteFont(handle);
    return std::string(face);
  }

  InfoPtr info_;
};

TEST_F(GdiFontInfoTest, StandardNamesTranslateToTheirFacesExactly) {
  bool exact = false;
  KL_FONTHANDLE handle = info_->MapFont(400, false, 0, 0, "Courier-BoldOblique", exact);
  ASSERT_TRUE(handle);
  EXPECT_TRUE(exact);
  CKL_ByteString face;
  ASSERT_TRUE(info_->GetFaceName(handle, face));
  EXPECT_EQ(face, CKL_ByteString("Nimbus Mono PS"));
  int charset = -1;
  ASSERT_TRUE(info_->GetFontCharset(handle, charset));
  EXPECT_EQ(charset, 0);
  // A single font: no collection, and table 0 is the whole file.
  EXPECT_EQ(info_->GetFontData(handle, 0x74746366, nullptr, 0), 0u);
  KL_UINT32 size = info_->GetFontData(handle, 0, nullptr, 0);
  EXPECT_GT(size, 1000u);
  std::vector<uint8_t> head(4);
  EXPECT_EQ(info_->GetFontData(handle, 0, head.data(), 4), 4u);
  EXPECT_EQ(head, (std::vector<uint8_t>{'O', 'T', 'T', 'O'}));
  EXPECT_EQ(info_->GetFontData(handle, 0x68656164, nullptr, 0), 54u);  // "head"
  EXPECT_EQ(info_->GetFontData(handle, 0x7A7A7A7A, nullptr, 0), 0u);   // no such table
  EXPECT_EQ(info_->GetFont("Nimbus Mono PS"), nullptr);
  info_->DeleteFont(handle);

  // Through the mapper: the bold italic face itself, so nothing synthetic.
  CKL_Font font;
  ASSERT_TRUE(font.LoadSubst("Courier-BoldOblique", false, 0, 0, 0, 0));
  ASSERT_TRUE(font.GetFace());
  EXPECT_EQ(font.GetPsName(), CKL_ByteString("NimbusMonoPS-BoldItalic"));
  EXPECT_EQ(font.GetSubstFont()->family_, CKL_ByteString("Nimbus Mono PS"));
  EXPECT_EQ(font.GetSubstFont()->weight_, 0);
  EXPECT_EQ(font.GetSubstFont()->italic_angle_, 0);
  EXPECT_TRUE(font.GetSubstFont()->flags_ & CKL_SubstFont::kFlagExactMatch);
}

// A name or its metric-compatible stand-in is taken as the face asked for;
// only a standard-14 name reports an exact match.
TEST_F(GdiFontInfoTest, NamesAndTheirMetricCompatibleFacesMatch) {
  struct Case {
    const char* name;
    int charset;
    const char* face;
  } cases[] = {
      {"Arial", 0, "Liberation Sans"},
      {"Times New Roman", 1, "Liberation Serif"},
      {"Courier New", 0, "Liberation Mono"},
      {"nimbus sans", 0, "Nimbus Sans"},
      {"MS Mincho", 128, "Noto Serif CJK JP"},
      {"Foo", 0, "(none)"},
      {"Foo", 1, "(none)"},
      {"Foo", 2, "(none)"},
  };
  for (const Case& c : cases) {
    bool exact = true;
    std::string face = Map(400, false, c.charset, 0, c.name, &exact);
    EXPECT_EQ(face, c.face) << c.name;
    EXPECT_FALSE(exact) << c.name;
  }
}

// The substitution rules see the caller's pitch and family: the roman bit
// picks the serif face where the lookup itself is sent no pitch.
TEST_F(GdiFontInfoTest, SubstitutionRulesSeeTheCallersPitch) {
  EXPECT_EQ(Map(700, false, 128, 0, "Foo"), "Noto Sans CJK JP");      // MS PGothic
  EXPECT_EQ(Map(700, false, 128, 0x10, "Foo"), "Noto Serif CJK JP");  // MS PMincho
  EXPECT_EQ(Map(700, false, 134, 0x10, "Foo"), "Noto Serif CJK SC");  // SimSun
  EXPECT_EQ(Map(700, false, 134, 0, "Foo"), "Noto Sans CJK SC");      // SimHei
}

TEST_F(GdiFontInfoTest, JapaneseSubstitution) {
  struct Case {
    const char* name;
    int weight;
    int pitch;
    const char* face;
  } cases[] = {
      {"HGSGothicM-W5", 400, 0, "MS PGothic"},
      {"HGMaruGothicMPRO", 400, 0, "MS PGothic"},
      {"FooGothic", 400, 0, "MS Gothic"},
      {"FooPGothic", 400, 0, "MS PGothic"},
      {"Foo UI Gothic", 400, 0, "MS UI Gothic"},
      {"\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E", 400, 0, "MS PGothic"},
      {"\x83\x53\x83\x56\x83\x62\x83\x4E", 400, 0, "MS Gothic"},
      {"\xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF", 400, 0, "MS PGothic"},
      {"\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF", 400, 0, "MS Gothic"},
      {"FooMincho", 700, 0, "MS Mincho"},
      {"FooPMincho", 700, 0, "MS PMincho"},
      {"\x96\xBE\x92\xA9", 700, 0, "MS Mincho"},
      {"\x82\x6F\x96\xBE\x92\xA9", 700, 0, "MS PMincho"},
      {"\xE6\x98\x8E\xE6\x9C\x9D", 700, 0, "MS Mincho"},
      {"heiseimin-w3", 700, 0, "MS Mincho"},
      {"Jun101-Light", 700, 0, "MS Gothic"},
      {"Foo", 400, 0, "MS PMincho"},
      {"Foo", 700, 0x10, "MS PMincho"},
      {"Foo", 700, 0, "MS PGothic"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CKL_GdiFontInfo::JapaneseSubstitute(c.name, c.weight, c.pitch),
              CKL_ByteString(c.face))
        << c.name;
  }
  // A missing Shift-JIS face: the substitute's stand-in, taken unchecked.
  EXPECT_EQ(Map(400, false, 128, 0, "HGSGothicM-W5"), "Noto Sans CJK JP");
}

TEST_F(GdiFontInfoTest, ChineseSubstitution) {
  // Before it has enumerated for a mapper, KaiTi and FangSong resolve to
  // themselves.
  EXPECT_EQ(static_cast<CKL_GdiFontInfo*>(info_.get())->ChineseSubstitute("KaiTi", 400, 0),
            CKL_ByteString("KaiTi"));
  CKL_FontMapper* mapper = KL_GetFontMgr()->GetMapper();
  mapper->LoadFontList();
  auto* gdi = static_cast<CKL_GdiFontInfo*>(mapper->GetSystemFontInfo());
  struct Case {
    const char* name;
    int weight;
    int pitch;
    const char* face;
  } cases[] = {
      {"Foo", 600, 0, "SimHei"},
      {"Foo", 550, 0, "SimSun"},
      {"Foo", 700, 0x10, "SimSun"},
      {"FooSimHei", 400, 0, "SimHei"},
      {"FooSimSun", 900, 0, "SimSun"},
      {"\xCB\xCE", 900, 0, "SimSun"},
      {"\xE5\xAE\x8B", 900, 0, "SimSun"},
      {"\xBA\xDA", 400, 0, "SimHei"},
      {"\xE9\xBB\x91", 400, 0, "SimHei"},
      // Neither KaiTi nor FangSong is installed: SimSun stands in.
      {"KaiTi_GB2312", 400, 0, "SimSun"},
      {"\xBF\xAC", 400, 0, "SimSun"},
      {"\xB7\xC2\xCB\xCE", 900, 0, "SimSun"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gdi->ChineseSubstitute(c.name, c.weight, c.pitch), CKL_ByteString(c.face)) << c.name;
  }
  EXPECT_EQ(Map(600, false, 134, 0, "Foo"), "Noto Sans CJK SC");
  EXPECT_EQ(Map(550, false, 134, 0, "Foo"), "Noto Serif CJK SC");
  EXPECT_EQ(Map(400, false, 129, 0, "Foo"), "Noto Sans CJK KR");
  EXPECT_EQ(Map(400, false, 136, 0, "MSung-Light"), "Noto Serif CJK TC");
}

TEST_F(GdiFontInfoTest, EnumeratesSfntFamiliesOncePerCharsetInNameOrder) {
  CKL_FontMapper* mapper = KL_GetFontMgr()->GetMapper();
  mapper->LoadFontList();
  const std::vector<CKL_ByteString>& listed = mapper->GetInstalledFonts();
  std::vector<std::string> names;
  for (const CKL_ByteString& name : listed) names.emplace_back(name);
  for (const std::string& name : names) EXPECT_NE(name[0], '@') << name;
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  for (const char* family : {"Kelst Test Plain", "Kelst Test Symbol", "Liberation Sans",
                             "Nimbus Sans", "Noto Sans CJK JP", "DejaVu Sans", "Kelst Member 17"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), family), names.end()) << family;
  }
  std::vector<int> charsets = mapper->GetCharsets();
  std::map<int, std::string> first_face;
  for (size_t i = 0; i < charsets.size(); ++i) {
    first_face[charsets[i]] = std::string(mapper->GetCharsetFaces()[i]);
  }
  EXPECT_EQ(first_face[2], "Kelst Test Symbol");
  for (int charset : {0, 128, 129, 134, 136}) EXPECT_TRUE(first_face.count(charset)) << charset;
  EXPECT_EQ(first_face[128].rfind("Noto", 0), 0u);
}

// The list read on a thread of its own while the caller goes on is the list
// read in place; a source released while its reading runs waits for it.
TEST_F(GdiFontInfoTest, FacesReadInTheBackgroundListAsReadInPlace) {
  auto list = [](bool prefetch) {
    CKL_FontMapper mapper(KL_GetFontMgr());
    mapper.SetSystemFontInfo(KL_CreateGdiFontInfo());
    if (prefetch) {
      mapper.PrefetchFontList();
      mapper.PrefetchFontList();
    }
    mapper.LoadFontList();
    // Once listed, nothing is read again.
    mapper.PrefetchFontList();
    std::vector<std::string> out;
    for (const CKL_ByteString& name : mapper.GetInstalledFonts()) out.emplace_back(name);
    for (size_t i = 0; i < mapper.GetCharsets().size(); ++i)
      out.push_back(std::to_string(mapper.GetCharsets()[i]) + " " +
                    std::string(mapper.GetCharsetFaces()[i]));
    return out;
  };
  const std::vector<std::string> in_place = list(false);
  EXPECT_GT(in_place.size(), 5u);
  EXPECT_EQ(list(true), in_place);
  InfoPtr released(KL_CreateGdiFontInfo());
  released->PrefetchFontList();
  released.reset();
}

// A request's answer is kept: asked again, asked from several threads at
// once, or matched ahead by the standard faces' warm-up, every request gives
// what a fresh source gives it (file, member, family, charset, exactness).
TEST_F(GdiFontInfoTest, KeptAndWarmedAnswersAreThoseOfAFreshSource) {
  struct Request {
    int weight;
    bool italic;
    int charset;
    int pitch;
    const char* name;
  };
  const Request requests[] = {
      {400, false, 0, 0, "Helvetica"},   {700, false, 0, 0, "Times-Bold"},
      {400, false, 0, 1, "Courier"},     {400, false, 0, 0, "Courier"},
      {400, true, 1, 0, "Times-Italic"}, {700, true, 0, 0, "Helvetica-BoldOblique"},
      {400, false, 1, 0, "Arial"},       {700, false, 1, 0, "Arial"},
      {400, false, 1, 0x11, "Verdana"},  {400, false, 128, 0, "MS Mincho"},
      {400, false, 134, 0, "SimSun"},    {400, false, 1, 0, "NoSuchFaceAtAll"},
      {400, false, 2, 0, "Symbol"},      {400, false, 1, 0, "Nimbus Sans"}};
  auto answer = [](IKL_SystemFontInfo* info, const Request& r) {
    bool exact = false;
    KL_FONTHANDLE handle = info->MapFont(r.weight, r.italic, r.charset, r.pitch, r.name, exact);
    if (!handle) return std::string("(none)");
    CKL_ByteString face;
    int charset = -1;
    EXPECT_TRUE(info->GetFaceName(handle, face));
    EXPECT_TRUE(info->GetFontCharset(handle, charset));
    const KL_UINT32 size = info->GetFontData(handle, 0, nullptr, 0);
    std::vector<uint8_t> head(std::min<KL_UINT32>(size, 64));
    info->GetFontData(handle, 0, head.data(), static_cast<KL_UINT32>(head.size()));
    info->DeleteFont(handle);
    return std::string(face) + " " + std::to_string(charset) + " " + std::to_string(size) + " " +
           std::string(head.begin(), head.end()) + (exact ? " exact" : "");
  };
  std::vector<std::string> fresh;
  for (const Request& r : requests) {
    InfoPtr info(KL_CreateGdiFontInfo());
    fresh.push_back(answer(info.get(), r));
  }
  for (bool warmed : {false, true}) {
    SCOPED_TRACE(warmed ? "warmed" : "kept");
    InfoPtr info(KL_CreateGdiFontInfo());
    if (warmed) info->PrefetchFontList();
    std::vector<std::vector<std::string>> got(4);
    std::vector<std::thread> threads;
    for (auto& out : got) {
      threads.emplace_back([&] {
        for (int round = 0; round < 2; ++round)
          for (const Request& r : requests) out.push_back(answer(info.get(), r));
      });
    }
    for (std::thread& t : threads) t.join();
    for (const auto& out : got) {
      ASSERT_EQ(out.size(), 2 * fresh.size());
      for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], fresh[i % fresh.size()]) << i;
    }
  }
  // A source destroyed while it warms up stops and goes.
  InfoPtr leaving(KL_CreateGdiFontInfo());
  leaving->PrefetchFontList();
  leaving.reset();
}

TEST_F(GdiFontInfoTest, CollectionMembersOpenAtTheirIndexAndShareOneEntry) {
  std::string path = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
  std::string members = fonts_test::RunPython(R"(
import sys
from fontTools.ttLib import TTCollection
for font in TTCollection(sys.argv[1], lazy=True).fonts:
    name = font["name"]
    print(name.getDebugName(1) + "|" + name.getDebugName(6))
)",
                                              path);
  if (members.empty()) GTEST_SKIP() << "fontTools or the Noto CJK collection is missing";
  std::vector<std::unique_ptr<CKL_Font>> fonts;
  int index = 0;
  for (const std::string& line : fonts_test::Lines(members)) {
    std::string family = line.substr(0, line.find('|'));
    std::string ps_name = line.substr(line.find('|') + 1);
    fonts.push_back(std::make_unique<CKL_Font>());
    ASSERT_TRUE(fonts.back()->LoadSubst(family.c_str(), false, 0, 0, 0, 0));
    ASSERT_TRUE(fonts.back()->GetFace()) << family;
    EXPECT_EQ(fonts.back()->GetFace()->face_index, index) << family;
    EXPECT_EQ(std::string(fonts.back()->GetPsName()), ps_name) << family;
    ++index;
  }
  EXPECT_EQ(index, 10);
  EXPECT_EQ(KL_GetFontMgr()->GetCacheEntryCount(), 1);
  fonts.clear();
  EXPECT_EQ(KL_GetFontMgr()->GetCacheEntryCount(), 0);

  // Members 16 and 17 of the generated collection, shared the same way.
  CKL_Font member16, member17;
  ASSERT_TRUE(member16.LoadSubst("Kelst Member 16", false, 0, 0, 0, 0));
  ASSERT_TRUE(member17.LoadSubst("Kelst Member 17", false, 0, 0, 0, 0));
  ASSERT_TRUE(member16.GetFace());
  ASSERT_TRUE(member17.GetFace());
  EXPECT_EQ(member16.GetFace()->face_index, 16);
  EXPECT_EQ(member17.GetFace()->face_index, 17);
  EXPECT_EQ(member16.GetPsName(), CKL_ByteString("KelstMember16-Regular"));
  EXPECT_EQ(member16.GetFontData(), member17.GetFontData());
  EXPECT_EQ(KL_GetFontMgr()->GetCacheEntryCount(), 1);
}

// The face the mapper chooses against fc-match under the same pinned
// configuration: the standard 14 (which reach fontconfig by their own
// names) and the Windows core faces with their styles.
TEST_F(GdiFontInfoTest, ChoicesAgreeWithFcMatch) {
  if (CommandOutput("command -v fc-match").empty()) GTEST_SKIP() << "fc-match is missing";
  struct Case {
    const char* name;
    bool truetype;
    const char* pattern;
  } cases[] = {
      {"Courier", false, "Courier"},
      {"Courier-Bold", false, "Courier:bold"},
      {"Courier-BoldOblique", false, "Courier:bold:italic"},
      {"Courier-Oblique", false, "Courier:italic"},
      {"Helvetica", false, "Helvetica"},
      {"Helvetica-Bold", false, "Helvetica:bold"},
      {"Helvetica-BoldOblique", false, "Helvetica:bold:italic"},
      {"Helvetica-Oblique", false, "Helvetica:italic"},
      {"Times-Roman", false, "Times"},
      {"Times-Bold", false, "Times:bold"},
      {"Times-BoldItalic", false, "Times:bold:italic"},
      {"Times-Italic", false, "Times:italic"},
      {"Symbol", true, "Symbol"},
      {"ZapfDingbats", true, "ZapfDingbats"},
      {"Arial", false, "Arial"},
      {"Arial-Bold", false, "Arial:bold"},
      {"Arial-BoldItalic", false, "Arial:bold:italic"},
      {"Arial-Italic", false, "Arial:italic"},
      {"TimesNewRoman", false, "TimesNewRoman"},
      {"TimesNewRoman-Bold", false, "TimesNewRoman:bold"},
      {"TimesNewRoman-Italic", false, "TimesNewRoman:italic"},
      {"CourierNew", false, "CourierNew"},
      {"CourierNew-BoldItalic", false, "CourierNew:bold:italic"},
      // Aliases of the standard 14 in TrueType fonts take the standard face.
      {"Arial,Bold", true, "Helvetica:bold"},
      {"Times New Roman,Italic", true, "Times:italic"},
      {"Courier New", true, "Courier"},
  };
  for (const Case& c : cases) {
    std::string expected =
        CommandOutput(std::string("fc-match -f '%{family[0]}' '") + c.pattern + "'");
    CKL_Font font;
    ASSERT_TRUE(font.LoadSubst(c.name, c.truetype, 0, 0, 0, 0));
    ASSERT_TRUE(font.GetFace()) << c.name;
    EXPECT_EQ(std::string(font.GetFamilyName()), expected) << c.name;
  }
}

TEST_F(GdiFontInfoTest, CjkRequestsLandOnFacesCoveringTheirLanguage) {
  if (CommandOutput("command -v fc-list").empty()) GTEST_SKIP() << "fc-list is missing";
  struct Case {
    int code_page;
    const char* language;
    std::vector<const char*> names;
  } cases[] = {
      {932, "ja", {"MS Mincho", "MS-PGothic", "HGSGothicM-W5", "Ryumin-Light", "Foo"}},
      {936, "zh-cn", {"SimSun", "SimHei", "STSong-Light", "KaiTi_GB2312", "Foo,Bold"}},
      {949, "ko", {"Gulim", "Batang", "HYSMyeongJo-Medium", "Foo"}},
      {950, "zh-tw", {"MingLiU", "MSung-Light", "MHei-Medium", "Foo"}},
  };
  for (const Case& c : cases) {
    std::string families = CommandOutput(std::string("fc-list ':lang=") + c.language + "' family");
    for (const char* name : c.names) {
      CKL_Font font;
      ASSERT_TRUE(font.LoadSubst(name, false, 0, 0, 0, c.code_page));
      ASSERT_TRUE(font.GetFace()) << name;
      std::string family(font.GetFamilyName());
      EXPECT_NE(families.find(family), std::string::npos) << name << " -> " << family;
      EXPECT_EQ(font.GetSubstFont()->charset_, KL_CharsetFromCodePage(c.code_page));
    }
  }
}

// The CJK collection (about 20 MB) stays with the font manager after the
// last font of a document goes, and the next document's font opens on it.
TEST_F(GdiFontInfoTest, TheNextDocumentReusesAFreedCjkCollection) {
  CKL_FontMgr* mgr = KL_GetFontMgr();
  ASSERT_TRUE(mgr);
  mgr->DropKeptEntries();
  auto first = std::make_unique<CKL_Font>();
  ASSERT_TRUE(first->LoadSubst("SimSun", false, 0, 400, 0, 936));
  ASSERT_TRUE(first->GetFace());
  if (first->GetFace()->stream->size < (1u << 20)) GTEST_SKIP() << "no large CJK collection";
  const uint8_t* data = first->GetFontData();
  const int in_use = mgr->GetCacheEntryCount();
  first.reset();
  EXPECT_EQ(mgr->GetCacheEntryCount(), in_use - 1);
  EXPECT_EQ(mgr->GetKeptEntryCount(), 1);
  CKL_Font second;
  ASSERT_TRUE(second.LoadSubst("SimSun", false, 0, 400, 0, 936));
  EXPECT_EQ(second.GetFontData(), data);
  EXPECT_EQ(mgr->GetKeptEntryCount(), 0);
}

}  // namespace
