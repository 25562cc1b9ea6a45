// The widget font resolver over the test host and the pinned fonts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/kl_encoding.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/tests/fonts_test_util.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/tests/font_test_util.h"
#include "widgets/cpwl_editengine.h"
#include "widgets/cpwl_fontresolver.h"
#include "widgets/tests/pwl_test_host.h"

namespace {

class FontResolverTest : public font_test::FontSuite {
 protected:
  static void SetUpTestSuite() {
    fonts_test::PinnedFonts::Get();
    FontSuite::SetUpTestSuite();
  }
  void SetUp() override {
    if (!fonts_test::PinnedFonts::Get().ready())
      GTEST_SKIP() << fonts_test::PinnedFonts::Get().error();
    KL_SetSystemCodePage(KL_CODEPAGE_UTF8);
  }
  void TearDown() override { KL_SetSystemCodePage(KL_CODEPAGE_UTF8); }

  static std::string Alias(CPWL_FontResolver& resolver, KL_INT32 index) {
    return std::string(static_cast<const char*>(resolver.FontAliasAt(index)));
  }
  static std::string Family(CPWL_FontResolver& resolver, KL_INT32 index) {
    CPDF_Font* font = resolver.FontAt(index);
    return font ? std::string(static_cast<const char*>(font->GetFont()->GetFamilyName()))
                : std::string();
  }

  pwl_test::TestHost host_;
};

TEST_F(FontResolverTest, SetupMakesHelveticaEntryZero) {
  for (const char* name : {static_cast<const char*>(nullptr), ""}) {
    CPWL_FontResolver resolver(&host_);
    resolver.Setup(name);
    ASSERT_EQ(resolver.CountEntries(), 1);
    EXPECT_EQ(Alias(resolver, 0), "Helvetica_00");
    ASSERT_NE(resolver.FontAt(0), nullptr);
    EXPECT_STREQ(resolver.FontAt(0)->GetBaseFont(), "Helvetica");
    EXPECT_EQ(resolver.FontIndexForChar('A', PWL_CHARSET_DEFAULT, -1), 0);
    EXPECT_GE(resolver.CodeForChar(0, 'A'), 0);
    EXPECT_EQ(resolver.CountEntries(), 1);
  }
  CPWL_FontResolver resolver(&host_);
  resolver.Setup("Courier-Bold");
  EXPECT_EQ(Alias(resolver, 0), "Courier-Bold_00");
  EXPECT_EQ(resolver.FontAt(-1), nullptr);
  EXPECT_EQ(resolver.FontAt(1), nullptr);
  EXPECT_TRUE(resolver.FontAliasAt(1).IsEmpty());
  EXPECT_TRUE(resolver.FontAliasAt(-1).IsEmpty());
  EXPECT_EQ(resolver.CodeForChar(5, 'A'), -1);
}

TEST_F(FontResolverTest, IdeographOnAJapaneseSystemGetsTheShiftJisFace) {
  ASSERT_TRUE(KL_SetSystemCodePage(932));
  CPWL_FontResolver resolver(&host_);
  resolver.Setup(nullptr);
  const KL_WORD ideograph = 0x65E5;
  const KL_INT32 charset = resolver.CharsetForChar(ideograph, PWL_CHARSET_DEFAULT);
  EXPECT_EQ(charset, PWL_CHARSET_SHIFTJIS);
  const KL_INT32 index = resolver.FontIndexForChar(ideograph, charset, -1);
  ASSERT_GT(index, 0);
  EXPECT_EQ(Alias(resolver, index), "MSGothic_80");
  EXPECT_GE(resolver.CodeForChar(index, ideograph), 0);
  EXPECT_NE(Family(resolver, index).find("CJK JP"), std::string::npos) << Family(resolver, index);
  // A second character of the same script reuses the entry.
  EXPECT_EQ(resolver.FontIndexForChar(0x672C, charset, -1), index);
}

TEST_F(FontResolverTest, IdeographOnATraditionalChineseSystemGetsTheGb2312Face) {
  ASSERT_TRUE(KL_SetSystemCodePage(950));
  EXPECT_EQ(CPWL_FontResolver::CharsetOfCodePage(), PWL_CHARSET_GB2312);
  CPWL_FontResolver resolver(&host_);
  resolver.Setup(nullptr);
  const KL_INT32 charset = resolver.CharsetForChar(0x4E2D, PWL_CHARSET_DEFAULT);
  EXPECT_EQ(charset, PWL_CHARSET_GB2312);
  const KL_INT32 index = resolver.FontIndexForChar(0x4E2D, charset, -1);
  ASSERT_GT(index, 0);
  EXPECT_EQ(Alias(resolver, index), "SimSun_86");
  EXPECT_NE(Family(resolver, index).find("CJK SC"), std::string::npos) << Family(resolver, index);
}

TEST_F(FontResolverTest, ArialUnicodeIsCreatedOnceAndReused) {
  CPWL_FontResolver resolver(&host_);
  resolver.Setup(nullptr);
  // No installed face shows a private-use character.
  EXPECT_EQ(resolver.FontIndexForChar(0xE000, PWL_CHARSET_ANSI, -1), -1);
  const KL_INT32 index = resolver.FindEntry("ArialUnicodeMS_01", PWL_CHARSET_DEFAULT);
  ASSERT_GE(index, 0);
  const KL_INT32 count = resolver.CountEntries();
  auto arial_creations = [&] {
    int n = 0;
    for (const std::string& created : host_.created_fonts)
      n += created.rfind("Arial Unicode MS:", 0) == 0;
    return n;
  };
  EXPECT_EQ(arial_creations(), 1);
  EXPECT_EQ(resolver.FontIndexForChar(0xE001, PWL_CHARSET_ANSI, -1), -1);
  EXPECT_EQ(resolver.CountEntries(), count);
  EXPECT_EQ(arial_creations(), 1);
  // The name is not installed: fontconfig's match over the pinned fonts
  // (which carry no preference rules) gives the face.
  ASSERT_NE(resolver.FontAt(index), nullptr);
  EXPECT_EQ(Family(resolver, index), "DejaVu Math TeX Gyre");
  EXPECT_STREQ(resolver.FontAt(index)->GetBaseFont(), "DejaVuMathTeXGyre");
}

TEST_F(FontResolverTest, AFailedCreationStaysListedAndIsFoundByItsAlias) {
  CPWL_FontResolver resolver(nullptr);  // no host: native fonts never appear
  resolver.Setup(nullptr);
  ASSERT_NE(resolver.FontAt(0), nullptr) << "the standard fonts need no host";
  const KL_INT32 index = resolver.FontIndexFor("Missing Face", PWL_CHARSET_ANSI, false);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(resolver.FontAt(index), nullptr);
  EXPECT_FALSE(resolver.CanShow(index, 'A'));
  EXPECT_EQ(resolver.FindEntry("MissingFace_00", PWL_CHARSET_ANSI), index);
  EXPECT_EQ(resolver.FindEntry("MissingFace_00", PWL_CHARSET_DEFAULT), index);
  EXPECT_EQ(resolver.FindEntry("MissingFace_00", PWL_CHARSET_GREEK), -1);
  EXPECT_EQ(resolver.FindEntry("", PWL_CHARSET_DEFAULT), 0);
  EXPECT_EQ(resolver.FontIndexFor("Missing Face", PWL_CHARSET_ANSI, false), index);
  EXPECT_EQ(resolver.CountEntries(), 2);
  // Without a host the default face is returned unchecked.
  EXPECT_EQ(std::string(resolver.NativeFaceFor(PWL_CHARSET_SHIFTJIS)), "MS Gothic");
  EXPECT_EQ(resolver.FontIndexForChar(0x3042, PWL_CHARSET_SHIFTJIS, -1), -1);
}

TEST_F(FontResolverTest, EmptyNativeFacesAreNotCached) {
  CPWL_FontResolver resolver(&host_);
  // Charset 3 is no charset a face covers.
  EXPECT_TRUE(resolver.NativeFaceFor(3).IsEmpty());
  EXPECT_TRUE(resolver.NativeFaceFor(3).IsEmpty());
  int lookups = 0;
  for (const std::string& query : host_.face_queries) lookups += query == "first:3";
  EXPECT_EQ(lookups, 2);
  EXPECT_FALSE(resolver.NativeFaceFor(PWL_CHARSET_GREEK).IsEmpty());
  EXPECT_FALSE(resolver.NativeFaceFor(PWL_CHARSET_GREEK).IsEmpty());
  lookups = 0;
  for (const std::string& query : host_.face_queries) lookups += query == "first:161";
  EXPECT_EQ(lookups, 1);
}

TEST_F(FontResolverTest, APreferredIndexThatCannotShowFallsToTheNativeFace) {
  CPWL_FontResolver resolver(&host_);
  resolver.Setup(nullptr);
  const KL_INT32 greek = resolver.FontIndexForChar(0x3B1, PWL_CHARSET_GREEK, -1);
  ASSERT_GT(greek, 0);
  EXPECT_EQ(resolver.FontIndexForChar(0x3B2, PWL_CHARSET_GREEK, greek), greek);
  // 'A' with the Greek font preferred: the Greek font shows it.
  EXPECT_EQ(resolver.FontIndexForChar('A', PWL_CHARSET_GREEK, greek), greek);
  // Entry 0 is only taken for its own charset or DEFAULT.
  EXPECT_EQ(resolver.FontIndexForChar('A', PWL_CHARSET_GREEK, 0), greek);
  EXPECT_EQ(resolver.FontIndexForChar('A', PWL_CHARSET_DEFAULT, 0), 0);
}

TEST_F(FontResolverTest, EveryScriptOfAMixedStringGetsAFontOfItsLanguage) {
  if (fonts_test::CommandOutput("command -v fc-list").empty()) GTEST_SKIP() << "no fc-list";
  CPWL_FontResolver resolver(&host_);
  resolver.Setup(nullptr);
  const struct {
    char16_t character;
    const char* language;
  } cases[] = {{u'Q', "en"},  {0x3A9, "el"},     {0x416, "ru"},  {0x5D0, "he"},
               {0x627, "ar"}, {0x4E2D, "zh-cn"}, {0x3042, "ja"}, {0xD55C, "ko"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    const KL_INT32 charset = resolver.CharsetForChar(c.character, PWL_CHARSET_DEFAULT);
    const KL_INT32 index = resolver.FontIndexForChar(c.character, charset, -1);
    ASSERT_GE(index, 0);
    EXPECT_GE(resolver.CodeForChar(index, c.character), 0);
    const std::string family = Family(resolver, index);
    const std::string listed =
        fonts_test::CommandOutput(std::string("fc-list ':lang=") + c.language + "' family");
    std::set<std::string> families;
    for (const std::string& line : fonts_test::Lines(listed)) {
      std::stringstream names(line);
      for (std::string name; std::getline(names, name, ',');) families.insert(name);
    }
    EXPECT_TRUE(families.count(family)) << family << " for " << c.language;
  }
}

TEST_F(FontResolverTest, CharsetForChar) {
  CPWL_FontResolver resolver(nullptr);
  const struct {
    KL_WORD character;
    KL_INT32 current;
    KL_INT32 expected;
  } cases[] = {
      {'a', PWL_CHARSET_GB2312, 0},
      {0x7E, PWL_CHARSET_SHIFTJIS, 0},
      {0xE9, PWL_CHARSET_DEFAULT, 0},
      {0x7F, PWL_CHARSET_DEFAULT, 0},
      {0x416, PWL_CHARSET_GB2312, PWL_CHARSET_GB2312},
      {0x4E00, 1, 134},
      {0x3000, 1, 134},
      {0x2014, 1, 134},
      {0xE7C7, 1, 134},
      {0x3042, 1, 128},
      {0x30A2, 1, 128},
      {0xFF21, 1, 128},
      {0xAC00, 1, 129},
      {0x1100, 1, 129},
      {0x0E01, 1, 222},
      {0x3B1, 1, 161},
      {0x1F00, 1, 161},
      {0x627, 1, 178},
      {0xFB50, 1, 178},
      {0x5D0, 1, 177},
      {0x416, 1, 204},
      {0x11E, 1, 162},
      {0x131, 1, 162},
      {0x15F, 1, 162},
      {0x100, 1, 238},
      {0x24F, 1, 238},
      {0x1EA0, 1, 163},
      {0x3400, 1, 0},
      {0x2603, 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolver.CharsetForChar(c.character, c.current), c.expected)
        << std::hex << c.character;
  }
  // An East Asian code page claims the shared blocks.
  ASSERT_TRUE(KL_SetSystemCodePage(949));
  EXPECT_EQ(resolver.CharsetForChar(0x4E00, 1), PWL_CHARSET_HANGUL);
  EXPECT_EQ(resolver.CharsetForChar(0x3400, 1), PWL_CHARSET_HANGUL);
  EXPECT_EQ(resolver.CharsetForChar(0x3042, 1), PWL_CHARSET_SHIFTJIS);
}

TEST_F(FontResolverTest, StaticTables) {
  const struct {
    KL_INT32 code_page;
    KL_INT32 charset;
  } pages[] = {{932, 128}, {936, 134}, {949, 129}, {950, 134}, {1252, 0}, {KL_CODEPAGE_UTF8, 0}};
  for (const auto& page : pages) {
    ASSERT_TRUE(KL_SetSystemCodePage(page.code_page));
    EXPECT_EQ(CPWL_FontResolver::CharsetOfCodePage(), page.charset) << page.code_page;
  }
  const struct {
    KL_INT32 charset;
    const char* face;
  } faces[] = {
      {0, "Helvetica"}, {128, "MS Gothic"}, {129, "Batang"}, {134, "SimSun"}, {136, "MingLiU"},
      {178, "Arial"},   {204, "Arial"},     {238, "Tahoma"}, {161, ""},       {1, ""}};
  for (const auto& face : faces) {
    EXPECT_EQ(std::string(CPWL_FontResolver::DefaultFaceForCharset(face.charset)), face.face);
  }
  EXPECT_EQ(std::string(CPWL_FontResolver::MakeAlias("Arial Unicode MS", 1)), "ArialUnicodeMS_01");
  EXPECT_EQ(std::string(CPWL_FontResolver::MakeAlias("SimSun", 134)), "SimSun_86");
  EXPECT_EQ(std::string(CPWL_FontResolver::MakeAlias("", 0)), "_00");
  EXPECT_EQ(std::string(CPWL_FontResolver::MakeAlias("Symbol", 2)), "Symbol_02");
  EXPECT_EQ(std::string(CPWL_FontResolver::MakeAlias("MS Gothic", 0xFF)), "MSGothic_FF");
  EXPECT_EQ(std::string(CPWL_FontResolver::MakeAlias("A B", 0x1A2)), "AB_1A2");
  EXPECT_EQ(std::string(CPWL_FontResolver::MakeAlias("A", -1)), "A_FFFFFFFF");
  EXPECT_TRUE(CPWL_FontResolver::IsBase14FontName("ZapfDingbats"));
  EXPECT_TRUE(CPWL_FontResolver::IsBase14FontName("Times-BoldItalic"));
  EXPECT_FALSE(CPWL_FontResolver::IsBase14FontName("helvetica"));
  EXPECT_FALSE(CPWL_FontResolver::IsBase14FontName("Arial"));
  EXPECT_EQ(CPWL_FontResolver::AddBase14Font(nullptr, "Helvetica"), nullptr);
}

// The fallback chain searched afresh for every character, as the resolver
// answers without remembering what it found.
class UncachedResolver : public CPWL_FontResolver {
 public:
  using CPWL_FontResolver::CPWL_FontResolver;
  KL_INT32 FontIndexForChar(KL_WORD character, KL_INT32 charset,
                            KL_INT32 preferred_index) override {
    if (preferred_index > 0) {
      if (CanShow(preferred_index, character)) return preferred_index;
    } else if (const CPWL_FontEntry* first = EntryAt(0)) {
      if ((charset == PWL_CHARSET_DEFAULT || first->charset == PWL_CHARSET_SYMBOL ||
           first->charset == charset) &&
          CanShow(0, character)) {
        return 0;
      }
    }
    const CKL_ByteString face = NativeFaceFor(charset);
    for (bool search : {true, false}) {
      const KL_INT32 index = FontIndexFor(face, charset, search);
      if (CanShow(index, character)) return index;
    }
    const KL_INT32 index = FontIndexFor("Arial Unicode MS", PWL_CHARSET_DEFAULT, false);
    return CanShow(index, character) ? index : -1;
  }
};

// Alias, charset and base font of every entry.
std::vector<std::string> ListOf(const CPWL_FontResolver& resolver) {
  std::vector<std::string> list;
  for (KL_INT32 i = 0; i < resolver.CountEntries(); ++i) {
    const CPWL_FontEntry* entry = resolver.EntryAt(i);
    std::ostringstream row;
    row << static_cast<const char*>(entry->alias) << ' ' << entry->charset << ' '
        << (entry->font ? static_cast<const char*>(entry->font->GetBaseFont()) : "(none)");
    list.push_back(row.str());
  }
  return list;
}

// Latin, Latin-1, Greek, Cyrillic, Turkish, CJK, kana, Hangul, Arabic,
// symbols, and private-use characters no font shows; twice over, with a
// script change between the same characters.
constexpr KL_WORD kMixedText[] = {
    'H',    'i',    0x00E9, 0x03B1, 0x03A9, 0x0416, 0x044F, 0x011F, 0x4E2D, 0x6587,
    0x3042, 0x30AB, 0xAC00, 0x0627, 0x2211, 0x20AC, 0x2022, 0x25A0, 0xE000, 0xF8FF,
    0x03B1, 'a',    0x4E2D, 0xE000, 0x0416, 0xAC00, 0x2211, 'z',    0x65E5, 0x03C9,
};

// Asks both resolvers for every character of the text, with and without
// the last answer as the preferred font, expecting the same answers.
void ExpectSameAnswers(CPWL_FontResolver& resolver, CPWL_FontResolver& reference,
                       const std::string& phase) {
  KL_INT32 last = -1;
  for (KL_WORD character : kMixedText) {
    const KL_INT32 charset = resolver.CharsetForChar(character, PWL_CHARSET_DEFAULT);
    ASSERT_EQ(charset, reference.CharsetForChar(character, PWL_CHARSET_DEFAULT));
    for (KL_INT32 preferred : {KL_INT32{-1}, last}) {
      const KL_INT32 index = resolver.FontIndexForChar(character, charset, preferred);
      EXPECT_EQ(index, reference.FontIndexForChar(character, charset, preferred))
          << phase << " U+" << std::hex << character << std::dec << " preferred " << preferred;
      if (index >= 0) last = index;
    }
    ASSERT_EQ(ListOf(resolver), ListOf(reference)) << phase << " U+" << std::hex << character;
  }
}

TEST_F(FontResolverTest, RememberedLookupsGiveTheAnswersOfAFreshSearch) {
  for (KL_INT32 code_page : {KL_CODEPAGE_UTF8, 932}) {
    SCOPED_TRACE(code_page);
    ASSERT_TRUE(KL_SetSystemCodePage(code_page));
    CPWL_FontResolver resolver(&host_);
    UncachedResolver reference(&host_);
    resolver.Setup(nullptr);
    reference.Setup(nullptr);
    ExpectSameAnswers(resolver, reference, "first text");
    ASSERT_GT(resolver.CountEntries(), 3);
    ExpectSameAnswers(resolver, reference, "second text");

    // A font added to the list is taken into the answers.
    for (CPWL_FontResolver* each : {static_cast<CPWL_FontResolver*>(&resolver),
                                    static_cast<CPWL_FontResolver*>(&reference)}) {
      each->FontIndexFor("Symbol", PWL_CHARSET_SYMBOL, false);
    }
    ExpectSameAnswers(resolver, reference, "after Symbol");

    // A list built anew in another order: nothing found before stands.
    for (CPWL_FontResolver* each : {static_cast<CPWL_FontResolver*>(&resolver),
                                    static_cast<CPWL_FontResolver*>(&reference)}) {
      each->ClearEntries();
      each->Setup("Courier");
      each->FontIndexFor("Arial Unicode MS", PWL_CHARSET_DEFAULT, false);
    }
    ExpectSameAnswers(resolver, reference, "after clearing");

    // And it is the list a fresh resolver makes for the same calls.
    CPWL_FontResolver fresh(&host_);
    fresh.Setup("Courier");
    fresh.FontIndexFor("Arial Unicode MS", PWL_CHARSET_DEFAULT, false);
    UncachedResolver fresh_reference(&host_);
    fresh_reference.Setup("Courier");
    fresh_reference.FontIndexFor("Arial Unicode MS", PWL_CHARSET_DEFAULT, false);
    ExpectSameAnswers(fresh, fresh_reference, "fresh");
    EXPECT_EQ(ListOf(fresh), ListOf(resolver));
  }
}

}  // namespace

namespace {

class EngineOverResolverTest : public FontResolverTest {};

TEST_F(EngineOverResolverTest, ContentWidthIsTheSumOfTheFontFileAdvances) {
  CPWL_FontResolver resolver(&host_);
  resolver.Setup(nullptr);
  CPWL_EditEngine* engine = PWL_NewEditEngine();
  ASSERT_NE(engine, nullptr);
  engine->SetFontProvider(&resolver);
  engine->SetLayoutRect(CKL_FloatRect(0, 1000, 0, 50), false);
  engine->SetFontSize(12, false);
  engine->Initialize();
  const std::u16string text = u"Widgets, quartz & jumbo fox!";
  for (char16_t c : text) ASSERT_TRUE(engine->InsertChar(c, PWL_CHARSET_DEFAULT, nullptr));
  const CKL_FloatRect content = engine->GetContentRect();
  const KL_FLOAT width = content.right - content.left;
  EXPECT_GT(width, 100);
  EXPECT_EQ(engine->GetFontProvider(), &resolver);
  PWL_DeleteEditEngine(engine);

  // The font program the font object loaded, read by fontTools.
  CKL_Font* font = resolver.FontAt(0)->GetFont();
  ASSERT_NE(font->GetFontData(), nullptr);
  char path[] = "/tmp/pagory_widget_fontXXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, font->GetFontData(), font->GetSize()), static_cast<ssize_t>(font->GetSize()));
  close(fd);
  const std::string program =
      "import sys\n"
      "from fontTools.ttLib import TTFont\n"
      "f = TTFont(sys.argv[1], fontNumber=0)\n"
      "cmap = f.getBestCmap()\n"
      "upem = f['head'].unitsPerEm\n"
      "text = sys.argv[2]\n"
      "print(sum(f['hmtx'][cmap[ord(c)]][0] for c in text) * 1000.0 / upem)\n";
  const std::string output = fonts_test::RunPython(
      program, std::string(path) + " '" + std::string(text.begin(), text.end()) + "'");
  unlink(path);
  if (output.empty()) GTEST_SKIP() << "python3 with fontTools is missing";
  const double thousandths = std::stod(output);
  EXPECT_NEAR(width, thousandths * 12 / 1000, 0.01) << font->GetFamilyName();
}

}  // namespace

namespace pwl_test {
void ReplayEditEngineInputs(unsigned seed, int count, size_t length, CPWL_FontProvider* resolver);
}  // namespace pwl_test

namespace {

TEST_F(EngineOverResolverTest, FuzzSequencesOverTheResolver) {
  CPWL_FontResolver resolver(&host_);
  resolver.Setup(nullptr);
  pwl_test::ReplayEditEngineInputs(1217, 60, 200, &resolver);
}

}  // namespace
