// Fonts of one file at several sizes share one FreeType face (each with a
// size of its own) and one fontconfig match, and every size measures and
// draws as it does when realised alone. A realised font kept in the cache
// answers as a fresh realisation would, and characters a font lacks find
// the font their own fontconfig sort would put first.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/font_warmup.h"
#include "platform/gdi/internal/font_face.h"
#include "platform/gdi/internal/gdi_imp.h"
#include "platform/gdi/tests/gdi_font_fixture.h"
#include "platform/gdi/tests/gdi_test_util.h"

namespace gdi_font_share_test {
namespace {

using gdi_test::Canvas;

class SharedFaces : public gdi_test::FontTest {};

struct Measured {
  TEXTMETRICW tm{};
  std::vector<INT> widths;
  std::vector<uint32_t> pixels;  // Latin and linked CJK text drawn
  std::vector<uint8_t> glyph;    // an outline's grey bitmap
  GLYPHMETRICS gm{};
};

// The Latin and CJK text every size draws: the Han characters come from a
// linked face, which is shared too.
const std::u16string kText = u"Sizes agree \u4E3B\u754C\u9762";

Measured Measure(HFONT font) {
  Measured m;
  Canvas c(220, 60);
  c.Fill(0x00FFFFFF);
  HGDIOBJ old = SelectObject(c.dc, font);
  EXPECT_TRUE(GetTextMetricsW(c.dc, &m.tm));
  m.widths.resize(0x7F - 0x20);
  EXPECT_TRUE(GetCharWidth32W(c.dc, 0x20, 0x7E, m.widths.data()));
  int han = 0;
  EXPECT_TRUE(GetCharWidth32W(c.dc, 0x754C, 0x754C, &han));
  m.widths.push_back(han);
  SetTextColor(c.dc, RGB(20, 40, 160));
  SetBkMode(c.dc, TRANSPARENT);
  EXPECT_TRUE(TextOutW(c.dc, 2, 2, kText.data(), static_cast<int>(kText.size())));
  m.pixels = c.Pixels();
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  const DWORD n = GetGlyphOutlineW(c.dc, u'g', GGO_GRAY8_BITMAP, &m.gm, 0, nullptr, &identity);
  EXPECT_NE(n, GDI_ERROR);
  if (n != GDI_ERROR && n > 0) {
    m.glyph.resize(n);
    GetGlyphOutlineW(c.dc, u'g', GGO_GRAY8_BITMAP, &m.gm, n, m.glyph.data(), &identity);
  }
  SelectObject(c.dc, old);
  return m;
}

void ExpectSame(const Measured& a, const Measured& b) {
  EXPECT_EQ(a.tm.tmHeight, b.tm.tmHeight);
  EXPECT_EQ(a.tm.tmAscent, b.tm.tmAscent);
  EXPECT_EQ(a.tm.tmAveCharWidth, b.tm.tmAveCharWidth);
  EXPECT_EQ(a.tm.tmMaxCharWidth, b.tm.tmMaxCharWidth);
  EXPECT_EQ(a.tm.tmExternalLeading, b.tm.tmExternalLeading);
  EXPECT_EQ(a.widths, b.widths);
  EXPECT_EQ(a.gm.gmBlackBoxX, b.gm.gmBlackBoxX);
  EXPECT_EQ(a.gm.gmBlackBoxY, b.gm.gmBlackBoxY);
  EXPECT_EQ(a.gm.gmptGlyphOrigin.x, b.gm.gmptGlyphOrigin.x);
  EXPECT_EQ(a.gm.gmptGlyphOrigin.y, b.gm.gmptGlyphOrigin.y);
  EXPECT_EQ(a.glyph, b.glyph);
  EXPECT_TRUE(a.pixels == b.pixels) << "the drawn text differs";
}

FT_Face FaceOf(HFONT font) {
  Canvas c(4, 4);
  HGDIOBJ old = SelectObject(c.dc, font);
  FT_Face face = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(plat::gdi::GdiLock());
    auto dc = plat::gdi::LookupDc(c.dc);
    if (auto f = dc ? plat::gdi::RealiseFont(*dc) : nullptr) face = f->face;
  }
  SelectObject(c.dc, old);
  return face;
}

TEST_F(SharedFaces, SizesOfOneFontShareTheFaceAndMeasureAsAlone) {
  const struct {
    const char16_t* face;
    int small, large;  // lfHeight: negative is an em, positive a cell
    int weight;
  } cases[] = {
      {u"Arial", -11, -24, FW_NORMAL},
      {u"Times New Roman", 13, 30, FW_NORMAL},
      {u"Tahoma", -12, -17, FW_BOLD},  // a synthetic or real bold at both sizes
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << std::string(k.face, k.face + 5) << " " << k.small);
    // Each size alone: nothing else holds the face.
    plat::ResetFontMapper();
    HFONT small = Font(k.face, k.small, k.weight);
    const Measured small_alone = Measure(small);
    DeleteObject(small);
    plat::ResetFontMapper();
    HFONT large = Font(k.face, k.large, k.weight);
    const Measured large_alone = Measure(large);
    DeleteObject(large);
    plat::ResetFontMapper();

    // Both held, measured in turn, each drawing after the other has set
    // its size on the shared face.
    small = Font(k.face, k.small, k.weight);
    large = Font(k.face, k.large, k.weight);
    const FT_Face face = FaceOf(small);
    ASSERT_NE(face, nullptr);
    // The second size asks fontconfig nothing: with an empty configuration
    // underneath, a new match would find no font at all.
    FcConfig* pinned = FcConfigReference(nullptr);
    FcConfig* empty = FcConfigCreate();
    ASSERT_TRUE(FcConfigSetCurrent(empty));
    FcConfigDestroy(empty);
    EXPECT_EQ(FaceOf(large), face);
    ASSERT_TRUE(FcConfigSetCurrent(pinned));
    FcConfigDestroy(pinned);
    for (int round = 0; round < 2; ++round) {
      ExpectSame(Measure(large), large_alone);
      ExpectSame(Measure(small), small_alone);
    }
    DeleteObject(small);
    DeleteObject(large);
  }
  plat::ResetFontMapper();
}

std::shared_ptr<plat::gdi::GlyphStrike> StrikeOf(HFONT font) {
  Canvas c(4, 4);
  HGDIOBJ old = SelectObject(c.dc, font);
  std::shared_ptr<plat::gdi::GlyphStrike> strike;
  {
    std::lock_guard<std::recursive_mutex> lock(plat::gdi::GdiLock());
    auto dc = plat::gdi::LookupDc(c.dc);
    if (auto f = dc ? plat::gdi::RealiseFont(*dc) : nullptr) strike = f->strike;
  }
  SelectObject(c.dc, old);
  return strike;
}

// Fonts whose records differ only in what the names and metrics answer
// (the face name asked for, the charset) and that map to one file at one
// size share one size and glyph cache, and each still measures and draws
// as it does alone; a difference the glyphs show (the size, the quality,
// a synthetic style, the escapement) keeps them apart.
TEST_F(SharedFaces, FontsOfOneFileAndSizeShareTheirGlyphsAndDrawAsAlone) {
  const LOGFONTW base = Record(u"Tahoma", -11);
  auto with = [&](auto change) {
    LOGFONTW lf = base;
    change(lf);
    return lf;
  };
  const struct {
    const char* name;
    LOGFONTW other;
    bool shared;
  } cases[] = {
      {"another name",
       with([](LOGFONTW& lf) { std::char_traits<char16_t>::copy(lf.lfFaceName, u"Arial", 6); }),
       true},
      {"another charset", with([](LOGFONTW& lf) { lf.lfCharSet = DEFAULT_CHARSET; }), true},
      {"a cell height of that em", with([](LOGFONTW& lf) { lf.lfHeight = 12; }), true},
      {"another size", with([](LOGFONTW& lf) { lf.lfHeight = -12; }), false},
      {"mono", with([](LOGFONTW& lf) { lf.lfQuality = NONANTIALIASED_QUALITY; }), false},
      {"synthetic italic", with([](LOGFONTW& lf) { lf.lfItalic = TRUE; }), false},
      {"turned", with([](LOGFONTW& lf) { lf.lfEscapement = 900; }), false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    plat::ResetFontMapper();
    HFONT first = FontOf(base);
    const Measured first_alone = Measure(first);
    DeleteObject(first);
    plat::ResetFontMapper();
    HFONT second = FontOf(k.other);
    const Measured second_alone = Measure(second);
    DeleteObject(second);
    plat::ResetFontMapper();

    first = FontOf(base);
    second = FontOf(k.other);
    const auto strike = StrikeOf(first);
    ASSERT_NE(strike, nullptr);
    EXPECT_EQ(StrikeOf(second) == strike, k.shared);
    // Each draws after the other has filled the cache and set the size.
    for (int round = 0; round < 2; ++round) {
      ExpectSame(Measure(second), second_alone);
      ExpectSame(Measure(first), first_alone);
    }
    DeleteObject(first);
    DeleteObject(second);
  }
  plat::ResetFontMapper();
}

// What a fontconfig sort for the one character puts first among the
// fonts that have it, and second: each character's own sort, as fallbacks
// were once found.
struct OwnSort {
  std::string first, second;
};
OwnSort SortFor(char16_t c) {
  OwnSort out;
  FcPattern* p = FcPatternCreate();
  FcCharSet* cs = FcCharSetCreate();
  FcCharSetAddChar(cs, c);
  FcPatternAddCharSet(p, FC_CHARSET, cs);
  FcPatternAddBool(p, FC_OUTLINE, FcTrue);
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult r;
  FcFontSet* sorted = FcFontSort(nullptr, p, FcFalse, nullptr, &r);
  for (int i = 0; sorted && i < sorted->nfont && out.second.empty(); ++i) {
    FcCharSet* have = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &have) != FcResultMatch ||
        !FcCharSetHasChar(have, c) ||
        FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
      continue;
    FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
    (out.first.empty() ? out.first : out.second) =
        std::string(reinterpret_cast<const char*>(file)) + "#" + std::to_string(index);
  }
  if (sorted) FcFontSetDestroy(sorted);
  FcCharSetDestroy(cs);
  FcPatternDestroy(p);
  return out;
}

std::string Named(const plat::gdi::font_face_detail::Fallback& f) {
  return f.file.empty() ? "" : f.file + "#" + std::to_string(f.index);
}

// Han, kana, Hangul, Arabic, Hebrew, Devanagari, Thai, a dingbat, a
// private-use character no font has, and Latin every font has.
const char16_t kFallbackCases[] = {0x4E3B, 0x754C, 0x30AB, 0xD55C, 0x0628, 0x05D0,
                                   0x0915, 0x0E01, 0x2603, 0xE123, u'a'};

// Under the pinned fonts and under every font the machine has (where the
// scripts have several fonts each, in an order fontconfig decides).
TEST_F(SharedFaces, ACharactersFallbackIsTheFontItsOwnSortPutsFirst) {
  using plat::gdi::font_face_detail::Fallback;
  using plat::gdi::font_face_detail::FallbackFrom;
  for (const bool system : {false, true}) {
    SCOPED_TRACE(system ? "the system's fonts" : "the pinned fonts");
    plat::ResetFontMapper();
    std::lock_guard<std::recursive_mutex> lock(plat::gdi::GdiLock());
    plat::gdi::AwaitFontconfig();
    FcConfig* pinned = FcConfigReference(nullptr);
    if (system) {
      FcConfig* config = FcConfigCreate();
      if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>("/etc/fonts/fonts.conf"),
                                FcFalse) ||
          !FcConfigBuildFonts(config) || !FcConfigSetCurrent(config)) {
        FcConfigDestroy(config);
        FcConfigDestroy(pinned);
        continue;
      }
      FcConfigDestroy(config);
    }
    int found = 0;
    for (char16_t c : kFallbackCases) {
      SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<int>(c));
      const OwnSort own = SortFor(c);
      Fallback first, again, next;
      const int at = FallbackFrom(c, 0, &first);
      EXPECT_EQ(Named(first), own.first);
      EXPECT_EQ(at < 0, own.first.empty());
      // Asked again (from what was kept), and past the first.
      EXPECT_EQ(FallbackFrom(c, 0, &again), at);
      EXPECT_EQ(Named(again), own.first);
      if (at >= 0) {
        ++found;
        FallbackFrom(c, at + 1, &next);
        EXPECT_EQ(Named(next), own.second);
      }
    }
    EXPECT_GE(found, 4) << "the fonts should cover most of the scripts";
    // The kept sort belongs to this configuration: drop it before the next.
    plat::gdi::ResetFontCache();
    FcConfigSetCurrent(pinned);
    FcConfigDestroy(pinned);
  }
  plat::ResetFontMapper();
}

TEST_F(SharedFaces, AKeptFontAnswersAsAFreshRealisation) {
  const struct {
    const char16_t* face;
    int height, weight;
    bool italic;
  } cases[] = {
      {u"Arial", -11, FW_NORMAL, false},
      {u"Times New Roman", 16, FW_BOLD, false},
      {u"Tahoma", -13, FW_NORMAL, true},
      {u"Courier New", -12, FW_NORMAL, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << std::string(k.face, k.face + 5) << " " << k.height);
    LOGFONTW lf = Record(k.face, k.height, k.weight);
    lf.lfItalic = k.italic;
    plat::ResetFontMapper();
    HFONT font = FontOf(lf);
    const Measured fresh = Measure(font);
    // The same record in another font object, with other fonts and their
    // fallbacks realised in between, comes from the cache.
    HFONT other = Font(u"Verdana", -20, FW_BOLD);
    Measure(other);
    HFONT twin = FontOf(lf);
    ExpectSame(Measure(twin), fresh);
    ExpectSame(Measure(font), fresh);
    DeleteObject(twin);
    DeleteObject(other);
    DeleteObject(font);
  }
  plat::ResetFontMapper();
}

// The realised font of the DC's selected font (the cache's entry).
std::shared_ptr<plat::gdi::RealFont> RealisedIn(HDC dc) {
  std::lock_guard<std::recursive_mutex> lock(plat::gdi::GdiLock());
  auto object = plat::gdi::LookupDc(dc);
  return object ? plat::gdi::RealiseFont(*object) : nullptr;
}

// Records one field apart, and one record under another scale, are kept
// apart: each, looked up among all the others, measures and draws as it
// does realised alone after a reset, comes back as the same kept font
// while nothing resets, and a reset drops it.
TEST_F(SharedFaces, EveryFieldOfTheRecordAndTheScaleKeepsItsOwnKeptFont) {
  struct Case {
    const char* name;
    LOGFONTW lf;
    int zoom_x, zoom_y;  // the mapping mode's scale it is measured under
  };
  std::vector<Case> cases;
  const LOGFONTW base = Record(u"Arial", -12);
  auto with = [&](const char* name, auto change, int zoom_x = 1, int zoom_y = 1) {
    LOGFONTW lf = base;
    change(lf);
    cases.push_back({name, lf, zoom_x, zoom_y});
  };
  with("base", [](LOGFONTW&) {});
  with("height", [](LOGFONTW& lf) { lf.lfHeight = -13; });
  with("cell height", [](LOGFONTW& lf) { lf.lfHeight = 12; });
  with("width", [](LOGFONTW& lf) { lf.lfWidth = 9; });
  with("bold", [](LOGFONTW& lf) { lf.lfWeight = FW_BOLD; });
  with("semibold", [](LOGFONTW& lf) { lf.lfWeight = FW_SEMIBOLD; });
  with("italic", [](LOGFONTW& lf) { lf.lfItalic = TRUE; });
  with("underline", [](LOGFONTW& lf) { lf.lfUnderline = TRUE; });
  with("mono quality", [](LOGFONTW& lf) { lf.lfQuality = NONANTIALIASED_QUALITY; });
  with("face", [](LOGFONTW& lf) { std::memcpy(lf.lfFaceName, u"Times New Roman", 32); });
  with("face by family", [](LOGFONTW& lf) {
    lf.lfFaceName[0] = 0;
    lf.lfPitchAndFamily = FF_ROMAN;
  });
  const auto same = [](LOGFONTW&) {};
  const auto narrow = [](LOGFONTW& lf) { lf.lfWidth = 9; };
  with("zoomed", same, 2, 2);
  with("zoomed height", narrow, 1, 2);
  with("zoomed width", narrow, 2, 1);

  auto measure = [](const Case& k, std::shared_ptr<plat::gdi::RealFont>* kept) {
    HFONT font = CreateFontIndirectW(&k.lf);
    Canvas c(220, 60);
    if (k.zoom_x != 1 || k.zoom_y != 1) {
      SetMapMode(c.dc, MM_ANISOTROPIC);
      SetWindowExtEx(c.dc, 1, 1, nullptr);
      SetViewportExtEx(c.dc, k.zoom_x, k.zoom_y, nullptr);
    }
    c.Fill(0x00FFFFFF);
    HGDIOBJ old = SelectObject(c.dc, font);
    Measured m;
    EXPECT_TRUE(GetTextMetricsW(c.dc, &m.tm));
    m.widths.resize(0x7F - 0x20);
    EXPECT_TRUE(GetCharWidth32W(c.dc, 0x20, 0x7E, m.widths.data()));
    SetBkMode(c.dc, TRANSPARENT);
    EXPECT_TRUE(TextOutW(c.dc, 1, 1, u"Kept apart", 10));
    m.pixels = c.Pixels();
    if (kept) *kept = RealisedIn(c.dc);
    SelectObject(c.dc, old);
    DeleteObject(font);
    return m;
  };

  std::vector<Measured> alone;
  for (const Case& k : cases) {
    plat::ResetFontMapper();
    alone.push_back(measure(k, nullptr));
  }
  plat::ResetFontMapper();
  std::vector<std::shared_ptr<plat::gdi::RealFont>> kept(cases.size());
  for (size_t i = 0; i < cases.size(); ++i) measure(cases[i], &kept[i]);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    std::shared_ptr<plat::gdi::RealFont> again;
    ExpectSame(measure(cases[i], &again), alone[i]);
    ASSERT_TRUE(again);
    EXPECT_EQ(again, kept[i]) << "not the kept font";
    for (size_t j = 0; j < i; ++j) EXPECT_NE(kept[j], kept[i]) << "shares " << cases[j].name;
  }
  plat::gdi::ResetFontCache();
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    std::shared_ptr<plat::gdi::RealFont> fresh;
    ExpectSame(measure(cases[i], &fresh), alone[i]);
    EXPECT_NE(fresh, kept[i]) << "kept across the reset";
  }
  plat::ResetFontMapper();
}

TEST_F(SharedFaces, AResetFontCacheAsksFontconfigAgain) {
  using plat::gdi::font_face_detail::Fallback;
  using plat::gdi::font_face_detail::FallbackFrom;
  plat::ResetFontMapper();
  HFONT font = Font(u"Arial", -12);
  Canvas c(8, 8);
  HGDIOBJ old = SelectObject(c.dc, font);
  TEXTMETRICW before{};
  ASSERT_TRUE(GetTextMetricsW(c.dc, &before));
  {
    std::lock_guard<std::recursive_mutex> lock(plat::gdi::GdiLock());
    Fallback han;
    ASSERT_GE(FallbackFrom(0x4E3B, 0, &han), 0);
  }
  // After a reset, with an empty configuration underneath, nothing kept
  // answers: no font, no fallback.
  plat::ResetFontMapper();
  {
    std::lock_guard<std::recursive_mutex> lock(plat::gdi::GdiLock());
    plat::gdi::AwaitFontconfig();
    FcConfig* pinned = FcConfigReference(nullptr);
    FcConfig* empty = FcConfigCreate();
    ASSERT_TRUE(FcConfigSetCurrent(empty));
    FcConfigDestroy(empty);
    Fallback han;
    EXPECT_EQ(FallbackFrom(0x4E3B, 0, &han), -1);
    EXPECT_TRUE(han.file.empty());
    TEXTMETRICW none{};
    EXPECT_FALSE(GetTextMetricsW(c.dc, &none));
    ASSERT_TRUE(FcConfigSetCurrent(pinned));
    FcConfigDestroy(pinned);
  }
  // Reset again under the real configuration: the same answers as before.
  plat::ResetFontMapper();
  TEXTMETRICW after{};
  ASSERT_TRUE(GetTextMetricsW(c.dc, &after));
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  {
    std::lock_guard<std::recursive_mutex> lock(plat::gdi::GdiLock());
    Fallback han;
    EXPECT_GE(FallbackFrom(0x4E3B, 0, &han), 0);
  }
  SelectObject(c.dc, old);
  DeleteObject(font);
  plat::ResetFontMapper();
}

// A warm-up's answers, kept before the fonts are realised, while they are,
// or dropped by a reset while it still prepares them, are the ones the
// lookups make themselves: the same faces, metrics and drawn text, the Han
// characters from the same fallback font.
TEST_F(SharedFaces, AWarmUpsKeptAnswersMeasureAndDrawAsTheLookupsOwn) {
  const plat::WarmUpFont kFonts[] = {
      {u"Tahoma", FW_NORMAL, false},
      {u"System", FW_BOLD, false},
      {u"Liberation Serif", FW_BOLD, true},
      {u"", FW_NORMAL, false},
  };
  auto measure_all = [&] {
    std::vector<Measured> out;
    for (const plat::WarmUpFont& font : kFonts) {
      LOGFONTW lf = Record(std::u16string(font.face).c_str(), -13, font.weight);
      lf.lfItalic = font.italic ? 1 : 0;
      HFONT f = FontOf(lf);
      out.push_back(Measure(f));
      DeleteObject(f);
    }
    return out;
  };
  plat::ResetFontMapper();
  const std::vector<Measured> cold = measure_all();
  enum class When { kAfter, kAlongside, kAfterAReset };
  for (When when : {When::kAfter, When::kAlongside, When::kAfterAReset}) {
    SCOPED_TRACE(static_cast<int>(when));
    plat::ResetFontMapper();
    std::vector<Measured> warm;
    {
      plat::FontconfigWarmUp warm_up(kFonts, true);
      if (when == When::kAlongside) warm = measure_all();
      if (when == When::kAfterAReset) plat::ResetFontMapper();
    }
    if (when != When::kAlongside) warm = measure_all();
    ASSERT_EQ(warm.size(), cold.size());
    for (size_t i = 0; i < cold.size(); ++i) ExpectSame(cold[i], warm[i]);
  }
  plat::ResetFontMapper();
}

}  // namespace
}  // namespace gdi_font_share_test
