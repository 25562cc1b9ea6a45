#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/ckl_widestring.h"
#include "pdf/graphics/ckl_font.h"
#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/foundation/fonts/ckl_textfont.h"
#include "xfa/foundation/fonts/ckl_textfontmanager.h"
#include "xfa/foundation/fonts/kl_enumsystemfonts.h"
#include "xfa/foundation/fonts/kl_unicoderange.h"
#include "xfa/foundation/fonts/tests/engine_for_tests.h"

namespace text_font_test {

namespace {

constexpr char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr char16_t kDejaVuSansW[] = u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool Exists(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file) std::fclose(file);
  return file != nullptr;
}

struct ManagerDeleter {
  void operator()(CKL_TextFontManager* manager) const { manager->Release(); }
};
using ManagerPtr = std::unique_ptr<CKL_TextFontManager, ManagerDeleter>;

ManagerPtr SystemManager() {
  KL_EnsureGraphicsEngineForTests();
  return ManagerPtr(KL_CreateTextFontManager(KL_GetDefaultFontEnumerator(), nullptr, nullptr));
}

std::u16string Family(CKL_TextFont* font) {
  CKL_WideString name;
  font->GetFamilyName(name);
  return std::u16string(static_cast<const char16_t*>(name), name.GetLength());
}

// Advances of the face in 1/1000 em, truncated as the engine scales them.
class FaceAdvances {
 public:
  explicit FaceAdvances(const char* path) {
    if (FT_Init_FreeType(&library_) == 0) FT_New_Face(library_, path, 0, &face_);
  }
  ~FaceAdvances() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }
  bool ok() const { return face_ != nullptr; }
  // -1 when the face lacks the character.
  int Advance(char16_t ch) {
    const FT_UInt glyph = FT_Get_Char_Index(face_, ch);
    if (glyph == 0 || FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE) != 0) return -1;
    return static_cast<int>(face_->glyph->advance.x * 1000 / face_->units_per_EM);
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

TEST(TextFontTest, WidthsEqualTheFaceAdvances) {
  KL_EnsureGraphicsEngineForTests();
  if (!Exists(kDejaVuSans)) GTEST_SKIP() << "DejaVu Sans is not installed";
  FaceAdvances reference(kDejaVuSans);
  ASSERT_TRUE(reference.ok());
  ManagerPtr manager = SystemManager();
  // Loaded by name through the manager, from the file and from memory: the
  // same widths, read twice (the second time from the cache).
  CKL_TextFont* by_name = manager->LoadFont(u"DejaVu Sans", 0, 1252);
  ASSERT_NE(by_name, nullptr);
  EXPECT_EQ(Family(by_name), u"DejaVu Sans");
  CKL_TextFont* by_file = KL_LoadFontFromFile(kDejaVuSansW, nullptr);
  ASSERT_NE(by_file, nullptr);
  std::ifstream in(kDejaVuSans, std::ios::binary);
  std::vector<KL_BYTE> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CKL_TextFont* by_memory =
      KL_LoadFontFromMemory(data.data(), static_cast<KL_INT32>(data.size()), nullptr);
  ASSERT_NE(by_memory, nullptr);

  int checked = 0;
  for (char16_t ch = 0x20; checked < 500 && ch < 0x2000; ++ch) {
    const int expected = reference.Advance(ch);
    if (expected <= 0) continue;
    ++checked;
    for (CKL_TextFont* font : {by_name, by_file, by_memory}) {
      for (int pass = 0; pass < 2; ++pass) {
        KL_INT32 width = 0;
        EXPECT_TRUE(font->GetCharWidth(ch, width)) << std::hex << static_cast<int>(ch);
        EXPECT_EQ(width, expected) << std::hex << static_cast<int>(ch);
      }
    }
  }
  EXPECT_EQ(checked, 500);
  by_memory->Release();
  by_file->Release();
  by_name->Release();
}

TEST(TextFontTest, FileAndStreamFontsKeepNoCharsetAndDoNoFallback) {
  KL_EnsureGraphicsEngineForTests();
  if (!Exists(kDejaVuSans)) GTEST_SKIP() << "DejaVu Sans is not installed";
  CKL_TextFont* file_font = KL_LoadFontFromFile(kDejaVuSansW, nullptr);
  ASSERT_NE(file_font, nullptr);
  // A face with its own program has no substitution record: charset 1.
  EXPECT_EQ(file_font->GetCharset(), 1);
  EXPECT_EQ(file_font->GetFontStyles(), 0u);
  EXPECT_EQ(Family(file_font), u"DejaVu Sans");
  CKL_WideString ps;
  file_font->GetPsName(ps);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(ps)), u"DejaVuSans");
  // No manager, so a CJK character finds no substitute; the miss is cached.
  KL_INT32 width = 0;
  EXPECT_EQ(file_font->GetGlyphIndex(0x4E00), KL_TEXTFONT_NOGLYPH);
  EXPECT_FALSE(file_font->GetCharWidth(0x4E00, width));
  EXPECT_EQ(width, -1);
  EXPECT_FALSE(file_font->GetCharWidth(0x4E00, width));
  EXPECT_EQ(width, -1);
  CKL_Rect glyph_box;
  ASSERT_TRUE(file_font->GetCharBBox(u'H', glyph_box));
  EXPECT_GT(glyph_box.width, 0);
  EXPECT_GT(glyph_box.height, 600);  // cap height in 1/1000 em
  CKL_Rect box;
  ASSERT_TRUE(file_font->GetBBox(box));
  EXPECT_LT(box.top, 0);  // the lower edge is below the baseline
  EXPECT_GT(box.height, 1000);
  EXPECT_GT(file_font->GetAscent(), 0);
  EXPECT_LT(file_font->GetDescent(), 0);
  file_font->ResetCaches();
  CKL_Rect again;
  ASSERT_TRUE(file_font->GetCharBBox(u'H', again));
  EXPECT_EQ(again.left, glyph_box.left);
  EXPECT_EQ(again.height, glyph_box.height);
  file_font->Release();

  // A stream font holds the stream: released here first, it stays readable.
  CKL_Stream* stream = KL_CreateStreamFromPath(kDejaVuSansW, KL_STREAM_READ);
  ASSERT_NE(stream, nullptr);
  CKL_TextFont* stream_font = KL_LoadFontFromStream(stream, nullptr, false);
  ASSERT_NE(stream_font, nullptr);
  stream->Release();
  EXPECT_TRUE(stream_font->GetCharWidth(u'W', width));
  EXPECT_GT(width, 0);
  stream_font->Release();

  // Refused inputs.
  EXPECT_EQ(KL_LoadFontFromFile(u"/nonexistent/font.ttf", nullptr), nullptr);
  const KL_BYTE junk[16] = {1, 2, 3};
  EXPECT_EQ(KL_LoadFontFromMemory(junk, sizeof(junk), nullptr), nullptr);
  EXPECT_EQ(KL_LoadFontFromStream(nullptr, nullptr, true), nullptr);
  EXPECT_EQ(KL_CreateFont(nullptr, nullptr), nullptr);
}

TEST(TextFontTest, SubstitutesTagGlyphsByListPosition) {
  KL_EnsureGraphicsEngineForTests();
  ManagerPtr manager = SystemManager();
  CKL_TextFont* latin = manager->LoadFont(u"DejaVu Sans", 0, 1252);
  if (!latin || Family(latin) != u"DejaVu Sans") {
    if (latin) latin->Release();
    GTEST_SKIP() << "DejaVu Sans is not installed";
  }
  // Own glyphs are untagged.
  const KL_INT32 a = latin->GetGlyphIndex(u'A');
  EXPECT_GT(a, 0);
  EXPECT_LT(a, 0x1000000);
  EXPECT_EQ(latin->GetSubstFont(a), latin);

  const KL_INT32 han = latin->GetGlyphIndex(0x4E00);
  if (han == KL_TEXTFONT_NOGLYPH) {
    latin->Release();
    GTEST_SKIP() << "no CJK face is installed";
  }
  EXPECT_EQ(han >> 24, 1);
  CKL_TextFont* cjk = latin->GetSubstFont(han);
  ASSERT_NE(cjk, nullptr);
  ASSERT_NE(cjk, latin);
  // The substitute has the glyph under the untagged index, and a second
  // character of the same range reuses it.
  EXPECT_EQ(cjk->GetGlyphIndex(0x4E00), han & 0xFFFFFF);
  const KL_INT32 other = latin->GetGlyphIndex(0x6C34);
  EXPECT_EQ(other >> 24, 1);
  EXPECT_EQ(latin->GetSubstFont(other), cjk);
  EXPECT_EQ(latin->GetSubstFont(0x05000000), nullptr);
  // The width comes from the substitute, which is a full-width face.
  KL_INT32 width = 0;
  EXPECT_TRUE(latin->GetCharWidth(0x4E00, width));
  EXPECT_EQ(width, 1000);
  CKL_Rect box;
  EXPECT_TRUE(latin->GetCharBBox(0x4E00, box));
  EXPECT_GT(box.width, 500);
  // No range: nobody is asked.
  EXPECT_EQ(latin->GetGlyphIndex(0xFFF5), KL_TEXTFONT_NOGLYPH);
  EXPECT_FALSE(latin->GetCharWidth(0xFFF5, width));
  EXPECT_EQ(width, -1);
  latin->Release();
}

TEST(TextFontTest, DerivedFontsShareTheFaceWithSyntheticStyles) {
  KL_EnsureGraphicsEngineForTests();
  ManagerPtr manager = SystemManager();
  CKL_TextFont* font = manager->LoadFont(u"DejaVu Sans", 0, 1252);
  ASSERT_NE(font, nullptr);
  // Same styles: the same object, one more reference.
  CKL_TextFont* same = font->DeriveFont(font->GetFontStyles());
  EXPECT_EQ(same, font);
  EXPECT_EQ(same->Release(), 2);  // the manager's and ours remain
  CKL_TextFont* italic = font->DeriveFont(KL_FONTSTYLE_ITALIC);
  ASSERT_NE(italic, nullptr);
  ASSERT_NE(italic, font);
  EXPECT_EQ(italic->GetFontStyles(), KL_FONTSTYLE_ITALIC);
  EXPECT_EQ(italic->GetDeviceFont()->GetFace(), font->GetDeviceFont()->GetFace());
  // The derived font outlives the one it was derived from.
  font->Release();
  manager.reset();
  KL_INT32 width = 0;
  EXPECT_TRUE(italic->GetCharWidth(u'M', width));
  EXPECT_GT(width, 0);
  italic->Release();
}

TEST(TextFontManagerTest, RepeatedRequestsShareFonts) {
  KL_EnsureGraphicsEngineForTests();
  ManagerPtr manager = SystemManager();
  if (manager->GetDescriptors().empty()) GTEST_SKIP() << "no installed fonts";
  struct Case {
    const char* what;
    CKL_TextFont* (*request)(CKL_TextFontManager*);
  };
  const Case cases[] = {
      {"code page",
       [](CKL_TextFontManager* m) { return m->GetDefFontByCodePage(1252, 0, nullptr); }},
      {"code page bold",
       [](CKL_TextFontManager* m) {
         return m->GetDefFontByCodePage(1252, KL_FONTSTYLE_BOLD, nullptr);
       }},
      {"charset", [](CKL_TextFontManager* m) { return m->GetDefFontByCharset(0, 0, nullptr); }},
      {"language",
       [](CKL_TextFontManager* m) { return m->GetDefFontByLanguage(0x409, 0, nullptr); }},
      {"family italic",
       [](CKL_TextFontManager* m) {
         return m->LoadFont(u"DejaVu Serif", KL_FONTSTYLE_ITALIC, 1252);
       }},
      {"unicode",
       [](CKL_TextFontManager* m) { return m->GetDefFontByUnicode(0x3042, 0, nullptr); }},
  };
  for (const Case& c : cases) {
    CKL_TextFont* first = c.request(manager.get());
    if (!first) continue;  // e.g. no Japanese face
    CKL_TextFont* second = c.request(manager.get());
    EXPECT_EQ(first, second) << c.what;
    second->Release();
    first->Release();
  }
  // Bold asked of a face: a bold font, the same object each time.
  CKL_TextFont* plain = manager->GetDefFontByCodePage(1252, 0, nullptr);
  ASSERT_NE(plain, nullptr);
  CKL_TextFont* bold = manager->GetDerivedFont(plain, KL_FONTSTYLE_BOLD, 1252);
  CKL_TextFont* bold2 = manager->GetDerivedFont(plain, KL_FONTSTYLE_BOLD, 1252);
  ASSERT_NE(bold, nullptr);
  EXPECT_NE(bold, plain);
  EXPECT_EQ(bold, bold2);
  EXPECT_TRUE(bold->GetFontStyles() & KL_FONTSTYLE_BOLD);
  for (CKL_TextFont* f : {bold2, bold, plain}) f->Release();
}

TEST(TextFontManagerTest, UnicodeRequestsFindCoveringFaces) {
  KL_EnsureGraphicsEngineForTests();
  ManagerPtr manager = SystemManager();
  EXPECT_EQ(manager->GetDefFontByUnicode(0xFFF5, 0, nullptr), nullptr);
  EXPECT_EQ(manager->GetDefFontByUnicode(0x0800, 0, nullptr), nullptr);  // row without a bit
  CKL_TextFont* kana = manager->GetDefFontByUnicode(0x3042, 0, nullptr);
  if (!kana) GTEST_SKIP() << "no Japanese face is installed";
  EXPECT_NE(kana->GetGlyphIndex(0x3042), KL_TEXTFONT_NOGLYPH);
  EXPECT_LT(kana->GetGlyphIndex(0x3042), 0x1000000);
  // The face it was made from carries range bit 49.
  const std::u16string family = Family(kana);
  bool found = false;
  for (const KL_FontDescriptor& d : manager->GetDescriptors()) {
    if (family == d.face_name && (d.unicode_bits[1] >> (49 - 32) & 1)) found = true;
  }
  EXPECT_TRUE(found) << std::string(family.begin(), family.end());
  EXPECT_EQ(kana->GetCharset(), 128);
  kana->Release();

  // An unknown family falls back to the best face of the code page.
  CKL_TextFont* fallback = manager->GetDefFontByCodePage(1252, 0, u"No Such Family Anywhere");
  ASSERT_NE(fallback, nullptr);
  KL_INT32 width = 0;
  EXPECT_TRUE(fallback->GetCharWidth(u'e', width));
  fallback->Release();
}

TEST(TextFontManagerTest, FontsOutliveTheirManager) {
  KL_EnsureGraphicsEngineForTests();
  if (!Exists(kDejaVuSans)) GTEST_SKIP() << "DejaVu Sans is not installed";
  ManagerPtr manager = SystemManager();
  CKL_TextFont* latin = manager->LoadFont(u"DejaVu Sans", 0, 1252);
  ASSERT_NE(latin, nullptr);
  (void)latin->GetGlyphIndex(0x4E00);  // may add a substitute
  CKL_TextFont* derived = latin->DeriveFont(KL_FONTSTYLE_BOLD);
  CKL_TextFont* file_font = manager->LoadFontFromFile(kDejaVuSansW);
  ASSERT_NE(file_font, nullptr);
  CKL_TextFont* file_again = manager->LoadFontFromFile(kDejaVuSansW);
  EXPECT_EQ(file_font, file_again);
  file_again->Release();
  std::ifstream in(kDejaVuSans, std::ios::binary);
  std::vector<KL_BYTE> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CKL_TextFont* memory_font =
      manager->LoadFontFromMemory(data.data(), static_cast<KL_INT32>(data.size()));
  ASSERT_NE(memory_font, nullptr);
  CKL_Stream* stream = KL_CreateStreamFromPath(kDejaVuSansW, KL_STREAM_READ);
  CKL_TextFont* stream_font = manager->LoadFontFromStream(stream, u"Streamed", 0, 1252, true);
  ASSERT_NE(stream_font, nullptr);
  CKL_TextFont* by_family = manager->LoadFont(u"Streamed", 0, 1252);
  EXPECT_EQ(by_family, stream_font);
  by_family->Release();
  manager->ClearFontCache();

  // The manager goes first; every font still works and then dies cleanly.
  manager.reset();
  for (CKL_TextFont* f : {latin, derived, file_font, memory_font, stream_font}) {
    KL_INT32 width = 0;
    EXPECT_TRUE(f->GetCharWidth(u'x', width));
    EXPECT_EQ(f->GetManager(), nullptr);
    (void)f->GetGlyphIndex(0x0E01);  // a new range asks nobody now
  }
  for (CKL_TextFont* f : {latin, derived, file_font, memory_font, stream_font}) f->Release();
}

// A descriptor list of its own: the matcher's choices decide the fonts.
void TwoFaces(std::vector<KL_FontDescriptor>& list, void*, const char16_t* face) {
  auto add = [&list](const char16_t* name, KL_UINT32 styles) {
    KL_FontDescriptor d{};
    std::char_traits<char16_t>::copy(d.face_name, name, std::char_traits<char16_t>::length(name));
    d.styles = styles;
    d.charset = 0;
    d.unicode_bits[0] = 1;
    d.code_page_bits[0] = 1;
    list.push_back(d);
  };
  if (!face || std::u16string(face) == u"DejaVu Sans Mono") add(u"DejaVu Sans Mono", 1);
  if (!face || std::u16string(face) == u"DejaVu Serif") add(u"DejaVu Serif", 2);
}

TEST(TextFontManagerTest, MatchScoresPickTheFace) {
  KL_EnsureGraphicsEngineForTests();
  ManagerPtr manager(KL_CreateTextFontManager(&TwoFaces, nullptr, nullptr));
  ASSERT_EQ(manager->GetDescriptors().size(), 2u);
  CKL_TextFont* mono = manager->GetDefFontByCodePage(1252, KL_FONTSTYLE_FIXEDPITCH, nullptr);
  CKL_TextFont* serif = manager->GetDefFontByCodePage(1252, KL_FONTSTYLE_SERIF, nullptr);
  ASSERT_NE(mono, nullptr);
  ASSERT_NE(serif, nullptr);
  EXPECT_NE(mono, serif);
  if (Exists(kDejaVuSans)) {
    EXPECT_EQ(Family(mono), u"DejaVu Sans Mono");
    EXPECT_EQ(Family(serif), u"DejaVu Serif");
  }
  // No descriptor carries Greek: nothing.
  EXPECT_EQ(manager->GetDefFontByCodePage(1253, 0, nullptr), nullptr);
  mono->Release();
  serif->Release();
}

}  // namespace

}  // namespace text_font_test
