#include "pdf/graphics/ckl_fontmapper.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_fontmgr.h"
#include "pdf/graphics/ckl_unicodeencoding.h"
#include "pdf/graphics/ikl_systemfontinfo.h"
#include "pdf/graphics/internal/kl_fontconfig.h"
#include "pdf/graphics/tests/fonts_test_util.h"

namespace {

using fonts_test::EngineTest;
using fonts_test::ReadBytes;

TEST(StandardFontIndexTest, AliasesBecomeStandardNames) {
  struct Case {
    const char* name;
    int index;
    const char* standard;
  } cases[] = {
      {"Arial", 4, "Helvetica"},
      {"arial,bolditalic", 6, "Helvetica-BoldOblique"},
      {"ArialMT", 4, "Helvetica"},
      {"ArialRoundedMTBold", 5, "Helvetica-Bold"},
      {"CourierNewPS-ItalicMT", 3, "Courier-Oblique"},
      {"CourierStd-BoldOblique", 2, "Courier-BoldOblique"},
      {"TIMESNEWROMAN,BOLD", 9, "Times-Bold"},
      {"TimesNewRomanPSMT", 8, "Times-Roman"},
      {"Times-Roman", 8, "Times-Roman"},
      {"SymbolMT", 12, "Symbol"},
      {"ZapfDingbats", 13, "ZapfDingbats"},
      {"Foo", -1, "Foo"},
      {"Arial,Bol", -1, "Arial,Bol"},
      {"", -1, ""},
  };
  for (const Case& c : cases) {
    CKL_ByteString name(c.name);
    EXPECT_EQ(KL_GetStandardFontIndex(name), c.index) << c.name;
    EXPECT_EQ(name, CKL_ByteString(c.standard)) << c.name;
  }
}

TEST(FaceNameTest, Normalised) {
  struct Case {
    const char* name;
    const char* normalised;
  } cases[] = {
      {"Times New Roman", "timesnewroman"},
      {"Arial-Bold,Italic", "arialbolditalic"},
      {"ABCDEF+Arial", "abcdef"},
      {"+Foo", "+foo"},
      {"Foo+Bar+Baz", "foo"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KL_NormalizeFaceName(c.name), CKL_ByteString(c.normalised)) << c.name;
  }
}

TEST(CodePageTest, Charsets) {
  EXPECT_EQ(KL_CharsetFromCodePage(932), 128);
  EXPECT_EQ(KL_CharsetFromCodePage(936), 134);
  EXPECT_EQ(KL_CharsetFromCodePage(949), 129);
  EXPECT_EQ(KL_CharsetFromCodePage(950), 136);
  EXPECT_EQ(KL_CharsetFromCodePage(1252), 1);
}

// A "name" table of the given records (platform, encoding, name id, text);
// the storage follows the records.
std::vector<uint8_t> NameTable(const std::vector<std::tuple<int, int, int, std::string>>& records) {
  std::vector<uint8_t> table;
  auto put16 = [&](int value) {
    table.push_back(static_cast<uint8_t>(value >> 8));
    table.push_back(static_cast<uint8_t>(value));
  };
  put16(0);
  put16(static_cast<int>(records.size()));
  put16(static_cast<int>(6 + 12 * records.size()));
  std::string storage;
  for (const auto& [platform, encoding, id, text] : records) {
    put16(platform);
    put16(encoding);
    put16(0);
    put16(id);
    put16(static_cast<int>(text.size()));
    put16(static_cast<int>(storage.size()));
    storage += text;
  }
  table.insert(table.end(), storage.begin(), storage.end());
  return table;
}

TEST(NameTableTest, FirstMacRomanRecordOfTheId) {
  std::vector<uint8_t> table = NameTable({{3, 1, 6, std::string("\0W", 2)},
                                          {1, 0, 6, "Ps-Name"},
                                          {1, 0, 6, "Later"},
                                          {1, 0, 1, "Family"},
                                          {1, 1, 4, "Wrong encoding"}});
  EXPECT_EQ(KL_GetNameTableString(table.data(), table.size(), 6), CKL_ByteString("Ps-Name"));
  EXPECT_EQ(KL_GetNameTableString(table.data(), table.size(), 1), CKL_ByteString("Family"));
  EXPECT_TRUE(KL_GetNameTableString(table.data(), table.size(), 4).IsEmpty());
  EXPECT_TRUE(KL_GetNameTableString(table.data(), table.size(), 2).IsEmpty());
}

// Each damaged table lives in a block of exactly its size, so a read past
// it shows under AddressSanitizer.
TEST(NameTableTest, DamagedTablesReadNothingOutside) {
  std::vector<uint8_t> good = NameTable({{1, 0, 6, "Outside"}, {1, 0, 6, "Inside"}});
  struct Case {
    const char* what;
    std::vector<uint8_t> table;
    const char* expected;
  };
  std::vector<Case> cases;
  cases.push_back({"too short for its header", {0, 0, 0, 1, 0}, ""});
  cases.push_back({"header only", {0, 0, 0, 0, 0, 6}, ""});
  {
    std::vector<uint8_t> t = good;
    t[3] = 200;  // 200 records claimed, 2 present
    cases.push_back({"count past the end", t, "Outside"});
  }
  {
    std::vector<uint8_t> t = good;
    t[6 + 10] = 0x7F;  // the first string starts far outside
    cases.push_back({"record outside is skipped", t, "Inside"});
  }
  {
    std::vector<uint8_t> t = good;
    t[6 + 8] = 0x10;  // the first string is 4096 + 7 bytes long
    cases.push_back({"length past the end is skipped", t, "Inside"});
  }
  {
    std::vector<uint8_t> t = good;
    t[4] = 0xFF;  // storage beyond the table
    cases.push_back({"storage outside", t, ""});
  }
  {
    std::vector<uint8_t> t = good;
    t.resize(t.size() - 3);  // the last string cut short
    t[6 + 10] = 0x7F;
    cases.push_back({"truncated storage", t, ""});
  }
  for (const Case& c : cases) {
    std::unique_ptr<uint8_t[]> exact(new uint8_t[c.table.size()]);
    std::copy(c.table.begin(), c.table.end(), exact.get());
    EXPECT_EQ(KL_GetNameTableString(exact.get(), c.table.size(), 6), CKL_ByteString(c.expected))
        << c.what;
  }
  EXPECT_TRUE(KL_GetNameTableString(nullptr, 100, 6).IsEmpty());
}

TEST(CollectionHeaderTest, CountAndOffsetsBoundedByTheData) {
  // "ttcf", version, count 3, offsets 100, 200, 300.
  std::vector<uint8_t> header = {'t', 't', 'c', 'f', 0, 1, 0, 0,   0, 0, 0, 3,
                                 0,   0,   0,   100, 0, 0, 0, 200, 0, 0, 1, 44};
  int count = 0;
  EXPECT_EQ(KL_TTCFaceIndex(header.data(), header.size(), 200, &count), 1);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(KL_TTCFaceIndex(header.data(), header.size(), 300, &count), 2);
  EXPECT_EQ(KL_TTCFaceIndex(header.data(), header.size(), 999, &count), 0);
  // The count claims 0xFFFFFF members; only what the data holds is read.
  header[9] = 0xFF;
  header[10] = 0xFF;
  header[11] = 0xFF;
  std::unique_ptr<uint8_t[]> exact(new uint8_t[header.size() - 2]);
  std::copy(header.begin(), header.end() - 2, exact.get());
  EXPECT_EQ(KL_TTCFaceIndex(exact.get(), header.size() - 2, 300, &count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(KL_TTCFaceIndex(exact.get(), 11, 100, &count), 0);
  EXPECT_EQ(count, 0);
}

TEST(CollectionHeaderTest, ChecksumOfShortDataIsZeroFilled) {
  std::vector<uint8_t> data = {1, 0, 0, 0, 2, 0, 0, 0, 0xFF};
  std::unique_ptr<uint8_t[]> exact(new uint8_t[data.size()]);
  std::copy(data.begin(), data.end(), exact.get());
  EXPECT_EQ(KL_TTCChecksum(exact.get(), data.size()), 1u + 2u + 0xFFu);
  std::vector<uint8_t> long_data(2048, 1);
  // 256 words of 0x01010101.
  EXPECT_EQ(KL_TTCChecksum(long_data.data(), long_data.size()), 256u * 0x01010101u);
}

// What a fake system font source saw and served.
struct FakeState {
  struct Call {
    int weight;
    bool italic;
    int charset;
    int pitch;
    std::string name;
    bool exact_in;
  };
  std::vector<std::pair<std::string, int>> installed;
  // MapFont answers: face name -> file; "*" answers any name.
  std::map<std::string, std::string> map_files;
  std::map<std::string, std::string> get_files;
  std::vector<Call> calls;
  // Reads of a whole font file, by the face name asked for.
  std::map<std::string, int> whole_reads;
  bool released = false;
};

class FakeFontInfo final : public IKL_SystemFontInfo {
 public:
  explicit FakeFontInfo(std::shared_ptr<FakeState> state) : state_(std::move(state)) {}
  void Release() override {
    state_->released = true;
    delete this;
  }
  bool EnumFontList(CKL_FontMapper* mapper) override {
    for (const auto& [name, charset] : state_->installed) {
      mapper->AddInstalledFont(name.c_str(), charset);
    }
    return true;
  }
  KL_FONTHANDLE MapFont(int weight, bool italic, int charset, int pitch_family,
                        const char* face_name, bool& exact) override {
    state_->calls.push_back({weight, italic, charset, pitch_family, face_name, exact});
    auto hit = state_->map_files.find(face_name);
    if (hit == state_->map_files.end()) hit = state_->map_files.find("*");
    if (hit == state_->map_files.end()) return nullptr;
    return new Handle{hit->second, face_name, charset == 1 ? 0 : charset};
  }
  KL_FONTHANDLE GetFont(const char* face_name) override {
    auto hit = state_->get_files.find(face_name);
    if (hit == state_->get_files.end()) return nullptr;
    return new Handle{hit->second, face_name, 0};
  }
  KL_UINT32 GetFontData(KL_FONTHANDLE font, KL_UINT32 table, uint8_t* buffer,
                        KL_UINT32 size) override {
    KL_FontFile file(static_cast<Handle*>(font)->file);
    bool collection = file.Signature() == 0x74746366;
    uint64_t offset = 0, length = 0;
    if (table == 0x74746366) {
      if (!collection) return 0;
      length = file.GetSize();
    } else if (table == 0) {
      length = file.GetSize();
    } else if (!file.FindTable(0, table, offset, length)) {
      return 0;
    }
    if (!buffer) return static_cast<KL_UINT32>(length);
    if ((table == 0 || table == 0x74746366) && size >= file.GetSize()) {
      ++state_->whole_reads[static_cast<Handle*>(font)->name];
    }
    length = std::min<uint64_t>(length, size);
    return file.Read(offset, buffer, length) ? static_cast<KL_UINT32>(length) : 0;
  }
  bool GetFaceName(KL_FONTHANDLE font, CKL_ByteString& name) override {
    name = static_cast<Handle*>(font)->name.c_str();
    return true;
  }
  bool GetFontCharset(KL_FONTHANDLE font, int& charset) override {
    charset = static_cast<Handle*>(font)->charset;
    return true;
  }
  void DeleteFont(KL_FONTHANDLE font) override { delete static_cast<Handle*>(font); }

 private:
  struct Handle {
    std::string file;
    std::string name;
    int charset;
  };
  ~FakeFontInfo() = default;
  std::shared_ptr<FakeState> state_;
};

void DeleteFontMgr(CKL_FontMgr* mgr) { delete mgr; }

// Runs the mapper of a fresh font manager over a fake source (or none).
class MapperTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    state_ = std::make_shared<FakeState>();
    mgr_ = new CKL_FontMgr;
    KL_GetGraphicsModule()->SetFontMgr(mgr_, DeleteFontMgr);
  }
  void UseFakeSource() { mgr_->SetSystemFontInfo(new FakeFontInfo(state_)); }
  const FakeState::Call& LastCall() {
    static FakeState::Call none{};
    return state_->calls.empty() ? none : state_->calls.back();
  }
  std::string PsName(const CKL_Font& font) {
    return font.GetFace() ? std::string(font.GetPsName()) : std::string("(none)");
  }

  std::shared_ptr<FakeState> state_;
  CKL_FontMgr* mgr_ = nullptr;
};

TEST_F(MapperTest, WithoutASourceEveryNameEndsInASubstitute) {
  struct Case {
    const char* name;
    bool truetype;
    KL_DWORD flags;
    int weight;
    const char* family;
    int subst_weight;
    int charset;
    const char* ps_name;
  } cases[] = {
      {"Foo", false, 0, 0, "Kelst Sans", 400, 0, "LiberationSans"},
      {"Foo-Bold", false, 0, 0, "Kelst Sans", 400, 0, "LiberationSans"},
      {"Foo", false, 0x80000, 700, "Kelst Sans", 700, 0, "LiberationSans"},
      {"Foo", false, 2 | 0x80000, 500, "Kelst Serif", 400, 0, "LiberationSerif"},
      {"Times-Roman", false, 0, 0, "Kelst Serif", 320, 0, "LiberationSerif"},
      {"Helvetica-Bold", false, 0, 0, "Kelst Sans", 400, 0, "LiberationSans"},
      {"Symbol", false, 0, 0, "Kelst Symbol", 0, 2, "StandardSymbolsPS"},
      {"Symbol", true, 0, 0, "Kelst Sans", 400, 0, "LiberationSans"},
      {"ZapfDingbats", false, 0, 0, "Kelst Dingbats", 0, 2, "D050000L"},
      {"ZapfDingbats", true, 0, 0, "Kelst Dingbats", 0, 2, "D050000L"},
  };
  for (const Case& c : cases) {
    CKL_Font font;
    ASSERT_TRUE(font.LoadSubst(c.name, c.truetype, c.flags, c.weight, 0, 0));
    ASSERT_TRUE(font.GetSubstFont());
    const CKL_SubstFont& subst = *font.GetSubstFont();
    EXPECT_EQ(subst.family_, CKL_ByteString(c.family)) << c.name;
    EXPECT_EQ(subst.weight_, c.subst_weight) << c.name;
    EXPECT_EQ(subst.charset_, c.charset) << c.name;
    EXPECT_EQ(subst.flags_ & (CKL_SubstFont::kFlagMM | CKL_SubstFont::kFlagExactMatch), 0u)
        << c.name;
    EXPECT_EQ(PsName(font), c.ps_name) << c.name;
    EXPECT_EQ(font.GetFontData(), font.GetFace()->stream->base);
    EXPECT_GT(font.GetSize(), 0u);
  }
}

TEST_F(MapperTest, NamesAndStylesReachTheSourceAsTheRulesSay) {
  UseFakeSource();
  state_->installed = {{"Foo", 0}, {"Qux", 0}};
  state_->map_files["*"] = Generated("plain.ttf");
  struct Case {
    const char* name;
    bool truetype;
    KL_DWORD flags;
    int weight;
    FakeState::Call call;
    bool exact_flag;
  } cases[] = {
      {"Arial,BoldItalic", false, 0, 0, {700, true, 0, 0, "Helvetica-BoldOblique", false}, true},
      {"Arial,BoldItalic", true, 0, 0, {700, true, 0, 0, "Helvetica-BoldOblique", false}, true},
      {"Times-Roman,Bold,Italic",
       false,
       0,
       0,
       {400, false, 0, 0x10, "Times-Roman,Bold,Italic", false},
       false},
      {"Courier,Bold", false, 0, 0, {700, false, 0, 1, "Courier-Bold", false}, true},
      {"Helvetica-Bold,Italic", false, 0, 0, {700, true, 0, 0, "Helvetica-Bold", false}, true},
      {"Arial,Bold,Bold", false, 0, 0, {900, false, 0, 0, "Helvetica-Bold", false}, true},
      {"Foo-Bold", false, 0, 0, {700, false, 0, 0, "Foo", true}, true},
      {"FooRegular", false, 0, 0, {400, false, 0, 0, "Foo", true}, true},
      {"FooBoldItalic", false, 0, 0, {700, true, 0, 0, "Foo", true}, true},
      {"Foo,Italic", false, 0, 0, {400, true, 0, 0, "Foo", true}, true},
      {"BarRegular", false, 0, 0, {400, false, 0, 0, "Bar", false}, false},
      {"Bar", false, 2 | 8 | 1, 0, {400, false, 0, 0x51, "Bar", false}, false},
      {"Bar", false, 0x40, 0, {400, true, 0, 0, "Bar", false}, false},
      {"Bar", false, 0x80000, 600, {600, false, 0, 0, "Bar", false}, false},
      {"Bar-Medium", false, 0, 0, {400, false, 0, 0, "Bar-Medium", false}, false},
      {"BankGothicBT-Medium", false, 0, 0, {400, false, 0, 0, "BankGothic Md BT", false}, false},
      {"Bar", false, 0, 0, {400, false, 134, 0, "Bar", false}, false},
  };
  int index = 0;
  for (const Case& c : cases) {
    int code_page = index++ == 16 ? 936 : 0;
    CKL_Font font;
    ASSERT_TRUE(font.LoadSubst(c.name, c.truetype, c.flags, c.weight, 0, code_page));
    const FakeState::Call& call = LastCall();
    EXPECT_EQ(call.name, c.call.name) << c.name;
    EXPECT_EQ(call.weight, c.call.weight) << c.name;
    EXPECT_EQ(call.italic, c.call.italic) << c.name;
    EXPECT_EQ(call.charset, c.call.charset) << c.name;
    EXPECT_EQ(call.pitch, c.call.pitch) << c.name;
    EXPECT_EQ(call.exact_in, c.call.exact_in) << c.name;
    ASSERT_TRUE(font.GetFace()) << c.name;
    EXPECT_EQ((font.GetSubstFont()->flags_ & CKL_SubstFont::kFlagExactMatch) != 0, c.exact_flag)
        << c.name;
    EXPECT_EQ(font.GetSubstFont()->family_, CKL_ByteString(c.call.name.c_str())) << c.name;
  }
}

TEST_F(MapperTest, CjkRequestsRecordTheirSubstitution) {
  UseFakeSource();
  state_->map_files["*"] = Generated("plain.ttf");
  CKL_Font font;
  ASSERT_TRUE(font.LoadSubst("MinchoBold", false, 0, 0, 0, 932));
  const CKL_SubstFont& subst = *font.GetSubstFont();
  EXPECT_EQ(subst.subst_cjk_, 1);
  EXPECT_EQ(subst.weight_cjk_, 700);
  EXPECT_EQ(subst.italic_cjk_, 0);
  EXPECT_EQ(subst.charset_, 128);
  EXPECT_EQ(LastCall().charset, 128);
}

TEST_F(MapperTest, ItalicAngleStoredForUprightFaces) {
  UseFakeSource();
  state_->installed = {{"Foo", 0}};
  state_->map_files["*"] = Generated("plain.ttf");
  struct Case {
    const char* name;
    KL_DWORD flags;
    int angle;
    int stored;
  } cases[] = {
      {"Bar", 0x80000, -3, 0},
      {"Bar", 0x80000, 4, 0},
      {"Bar", 0x80000, -20, -20},
      {"Foo,Italic", 0, 0, -12},
      {"Foo,Italic", 0x80000, -30, -12},
      {"Bar", 0x40, 0, -12},
      {"Bar", 0, 0, 0},
  };
  for (const Case& c : cases) {
    CKL_Font font;
    ASSERT_TRUE(font.LoadSubst(c.name, false, c.flags, 400, c.angle, 0));
    ASSERT_TRUE(font.GetFace());
    EXPECT_EQ(font.GetSubstFont()->italic_angle_, c.stored) << c.name << " " << c.angle;
  }
}

TEST_F(MapperTest, FontsShareOneCacheEntryUntilTheLastGoes) {
  UseFakeSource();
  state_->map_files["*"] = Generated("plain.ttf");
  auto first = std::make_unique<CKL_Font>();
  auto second = std::make_unique<CKL_Font>();
  ASSERT_TRUE(first->LoadSubst("Bar", false, 0, 0, 0, 0));
  ASSERT_TRUE(second->LoadSubst("Bar", false, 0, 0, 0, 0));
  ASSERT_TRUE(first->GetFace());
  EXPECT_EQ(first->GetFace(), second->GetFace());
  EXPECT_EQ(first->GetFontData(), second->GetFontData());
  EXPECT_EQ(mgr_->GetCacheEntryCount(), 1);
  first.reset();
  EXPECT_EQ(mgr_->GetCacheEntryCount(), 1);
  EXPECT_EQ(second->GetGlyphWidth(1), 600);
  second.reset();
  EXPECT_EQ(mgr_->GetCacheEntryCount(), 0);
}

// A font no document uses any more is kept, so the next document asking for
// it gets the same face and data without reading the file again; the kept
// ones are bounded by count and by bytes, the oldest going first.
TEST_F(MapperTest, FreedSystemFontsAreKeptForTheNextDocumentWithinTheLimits) {
  UseFakeSource();
  state_->map_files["*"] = Generated("plain.ttf");
  auto load = [&](const char* name) {
    auto font = std::make_unique<CKL_Font>();
    EXPECT_TRUE(font->LoadSubst(name, false, 0, 0, 0, 0));
    EXPECT_TRUE(font->GetFace()) << name;
    return font;
  };
  auto first = load("Bar");
  const uint8_t* data = first->GetFontData();
  first.reset();
  EXPECT_EQ(mgr_->GetCacheEntryCount(), 0);
  EXPECT_EQ(mgr_->GetKeptEntryCount(), 1);
  auto second = load("Bar");
  EXPECT_EQ(second->GetFontData(), data);
  EXPECT_EQ(second->GetGlyphWidth(1), 600);
  EXPECT_EQ(state_->whole_reads["Bar"], 1);
  EXPECT_EQ(mgr_->GetCacheEntryCount(), 1);
  EXPECT_EQ(mgr_->GetKeptEntryCount(), 0);
  second.reset();

  // Two kept at most: a, b, c freed in turn leave b and c, so a is read
  // again and c is not.
  mgr_->SetKeptLimits(2, CKL_FontMgr::kDefaultKeptBytes);
  EXPECT_EQ(mgr_->GetKeptEntryCount(), 1);  // Bar, within the new limits
  for (const char* name : {"A", "B", "C"}) load(name);
  EXPECT_EQ(mgr_->GetKeptEntryCount(), 2);
  load("C");
  load("A");
  EXPECT_EQ(state_->whole_reads["C"], 1);
  EXPECT_EQ(state_->whole_reads["A"], 2);

  // A byte budget of one and a half fonts keeps one.
  size_t font_size = ReadBytes(Generated("plain.ttf")).size();
  mgr_->SetKeptLimits(4, font_size + font_size / 2);
  EXPECT_EQ(mgr_->GetKeptEntryCount(), 1);
  for (const char* name : {"D", "E"}) load(name);
  EXPECT_EQ(mgr_->GetKeptEntryCount(), 1);
  load("E");
  EXPECT_EQ(state_->whole_reads["E"], 1);

  // None kept: freed at once, as are the kept ones when dropped.
  mgr_->DropKeptEntries();
  EXPECT_EQ(mgr_->GetKeptEntryCount(), 0);
  mgr_->SetKeptLimits(0, 0);
  load("F");
  EXPECT_EQ(mgr_->GetKeptEntryCount(), 0);
  EXPECT_EQ(mgr_->GetCacheEntryCount(), 0);
}

TEST_F(MapperTest, MultipleMasterRecordSetsTheWeightBeforeMeasuring) {
  // The mapper's own substitutes leave the flag clear; a record that has it
  // makes the width query set the weight coordinate first.
  UseFakeSource();
  state_->map_files["*"] = Generated("variable.ttf");
  CKL_Font font;
  ASSERT_TRUE(font.LoadSubst("Bar", false, 0, 0, 0, 0));
  ASSERT_TRUE(font.GetFace());
  font.GetSubstFont()->flags_ |= CKL_SubstFont::kFlagMM;
  font.GetSubstFont()->weight_ = 700;
  FT_UInt glyph = FT_Get_Char_Index(font.GetFace(), 'A');
  EXPECT_GT(font.GetGlyphWidth(glyph), 0);
  FT_Fixed coords[2] = {0, 0};
  ASSERT_EQ(FT_Get_Var_Design_Coordinates(font.GetFace(), 2, coords), 0);
  EXPECT_EQ(coords[0] / 65536, 700);
  EXPECT_EQ(coords[1] / 65536, 100);
}

TEST_F(MapperTest, SymbolFaceMapsCodesThroughItsSymbolCharmap) {
  UseFakeSource();
  state_->map_files["Bar"] = Generated("symbol.ttf");
  CKL_Font font;
  ASSERT_TRUE(font.LoadSubst("Bar", false, CKL_FontMapper::kFlagSymbolic, 0, 0, 0));
  ASSERT_TRUE(font.GetFace());
  EXPECT_EQ(LastCall().charset, 2);
  EXPECT_EQ(font.GetSubstFont()->charset_, 2);
  std::unique_ptr<IKL_FontEncoding> encoding(KL_CreateUnicodeEncoding(&font));
  EXPECT_EQ(encoding->GlyphFromCharCode(0xF041), 1u);
  // Not in the symbol charmap, and no Apple Roman charmap: the code.
  EXPECT_EQ(encoding->GlyphFromCharCode(0x41), 0x41u);
}

TEST_F(MapperTest, MissingSymbolicFaceIsRetriedAsNonSymbolic) {
  UseFakeSource();
  CKL_Font font;
  ASSERT_TRUE(font.LoadSubst("Bar", false, CKL_FontMapper::kFlagSymbolic, 0, 0, 0));
  ASSERT_EQ(state_->calls.size(), 2u);
  EXPECT_EQ(state_->calls[0].charset, 2);
  EXPECT_EQ(state_->calls[1].charset, 0);
  EXPECT_TRUE(font.GetSubstFont()->flags_ & CKL_SubstFont::kFlagNonSymbol);
  EXPECT_EQ(font.GetSubstFont()->family_, CKL_ByteString("Kelst Sans"));
  ASSERT_TRUE(font.GetFace());
}

TEST_F(MapperTest, MissingCjkFaceFallsBackToTheCharsetsFirstFaceOrNothing) {
  UseFakeSource();
  state_->installed = {{"Foo", 0}, {"Qux", 128}, {"Quux", 128}};
  state_->get_files["Qux"] = Generated("plain.ttf");
  CKL_Font korean;
  EXPECT_TRUE(korean.LoadSubst("Baz", false, 0, 0, 0, 949));
  EXPECT_EQ(korean.GetFace(), nullptr);
  CKL_Font japanese;
  EXPECT_TRUE(japanese.LoadSubst("Baz", false, 0, 0, 0, 932));
  ASSERT_TRUE(japanese.GetFace());
  EXPECT_EQ(japanese.GetSubstFont()->family_, CKL_ByteString("Qux"));
  EXPECT_EQ(japanese.GetSubstFont()->charset_, 128);
}

TEST_F(MapperTest, InstalledListWithLocalisedNamesAndCharsets) {
  UseFakeSource();
  const std::string localised = "\xE6\x98\x8E Plain";
  state_->installed = {{"Foo", 0}, {"Foo", 128}, {localised, 0}, {"Qux", 2}};
  state_->map_files[localised] = Generated("plain.ttf");
  CKL_FontMapper* mapper = mgr_->GetMapper();
  mapper->LoadFontList();
  std::vector<std::string> listed;
  for (const CKL_ByteString& name : mapper->GetInstalledFonts()) listed.emplace_back(name);
  EXPECT_EQ(listed, (std::vector<std::string>{"Foo", " KelstTestPlain-Regular", localised, "Qux"}));
  EXPECT_EQ(mapper->GetCharsets(), (std::vector<int>{0, 128, 2}));
  ASSERT_EQ(mapper->GetCharsetFaces().size(), 3u);
  EXPECT_EQ(mapper->GetCharsetFaces()[1], CKL_ByteString("Foo"));
  EXPECT_EQ(mapper->FindInstalledFont(KL_NormalizeFaceName("KelstTestPlain-Regular")),
            CKL_ByteString(localised.c_str()));
  EXPECT_EQ(mapper->FindInstalledFont("foo"), CKL_ByteString("Foo"));
  EXPECT_TRUE(mapper->FindInstalledFont("bar").IsEmpty());
  EXPECT_EQ(mapper->FindInstalledFontByPrefix("Kelst"), CKL_ByteString(localised.c_str()));
  EXPECT_EQ(mapper->FindInstalledFontByPrefix("Qu"), CKL_ByteString("Qux"));
  EXPECT_TRUE(mapper->FindInstalledFontByPrefix("Zed").IsEmpty());
}

TEST_F(MapperTest, SourceIsReleasedWhenReplacedAndWithTheManager) {
  auto other = std::make_shared<FakeState>();
  mgr_->SetSystemFontInfo(new FakeFontInfo(other));
  mgr_->SetSystemFontInfo(nullptr);  // ignored
  EXPECT_FALSE(other->released);
  UseFakeSource();
  EXPECT_TRUE(other->released);
  KL_GetGraphicsModule()->SetFontMgr(nullptr, nullptr);
  EXPECT_TRUE(state_->released);
}

TEST_F(MapperTest, DamagedCollectionOpensNothing) {
  // A collection header that claims 0xFFFF members, cut after 100 bytes.
  std::vector<uint8_t> bytes = ReadBytes(Generated("collection18.ttc"));
  ASSERT_GT(bytes.size(), 100u);
  bytes.resize(100);
  bytes[10] = 0xFF;
  bytes[11] = 0xFF;
  std::string path = Generated("damaged.ttc");
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  UseFakeSource();
  state_->map_files["*"] = path;
  CKL_Font font;
  EXPECT_TRUE(font.LoadSubst("Bar", false, 0, 0, 0, 0));
  EXPECT_EQ(font.GetFace(), nullptr);
  EXPECT_EQ(mgr_->GetCacheEntryCount(), 0);

  // Straight to the cache: the member table is bounded by the data.
  uint8_t* data = static_cast<uint8_t*>(KL_Alloc(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), data);
  EXPECT_EQ(mgr_->AddCachedTTCFace(bytes.size(), 1, data, bytes.size(), 60), nullptr);
  EXPECT_EQ(mgr_->GetCacheEntryCount(), 0);
}

TEST_F(MapperTest, CollectionMembersPastSixteenAreCachedAndShared) {
  std::vector<uint8_t> bytes = ReadBytes(Generated("collection18.ttc"));
  ASSERT_GT(bytes.size(), 12u + 4 * 18);
  KL_UINT32 size = static_cast<KL_UINT32>(bytes.size());
  auto offset_of = [&](int member) {
    const uint8_t* p = bytes.data() + 12 + 4 * member;
    return (KL_UINT32{p[0]} << 24) | (KL_UINT32{p[1]} << 16) | (KL_UINT32{p[2]} << 8) | p[3];
  };
  KL_UINT32 checksum = KL_TTCChecksum(bytes.data(), size);
  uint8_t* data = static_cast<uint8_t*>(KL_Alloc(size));
  std::copy(bytes.begin(), bytes.end(), data);
  FT_Face member16 = mgr_->AddCachedTTCFace(size, checksum, data, size, offset_of(16));
  ASSERT_TRUE(member16);
  EXPECT_EQ(member16->face_index, 16);
  EXPECT_STREQ(member16->family_name, "Kelst Member 16");
  uint8_t* shared = nullptr;
  FT_Face member17 = mgr_->GetCachedTTCFace(size, checksum, offset_of(17), shared);
  ASSERT_TRUE(member17);
  EXPECT_EQ(shared, data);
  EXPECT_EQ(member17->face_index, 17);
  EXPECT_STREQ(member17->family_name, "Kelst Member 17");
  EXPECT_EQ(mgr_->GetCachedTTCFace(size, checksum, offset_of(16), shared), member16);
  EXPECT_EQ(mgr_->GetCacheEntryCount(), 1);
  mgr_->ReleaseFace(member16);
  mgr_->ReleaseFace(member17);
  EXPECT_EQ(mgr_->GetCacheEntryCount(), 1);
  mgr_->ReleaseFace(member16);
  EXPECT_EQ(mgr_->GetCacheEntryCount(), 0);
  mgr_->ReleaseFace(member16);  // no longer cached: ignored
}

}  // namespace
