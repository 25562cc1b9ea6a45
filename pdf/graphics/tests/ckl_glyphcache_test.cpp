// The glyph and font caches: keys, reuse, null paths, faces told apart by
// serial number, and the CJK style keeping its own bitmaps.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_fontcache.h"
#include "pdf/graphics/ckl_glyphbitmap.h"
#include "pdf/graphics/ckl_glyphcache.h"
#include "pdf/graphics/ckl_glyphpos.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_textcharpos.h"
#include "pdf/graphics/tests/fonts_test_util.h"

namespace {

using fonts_test::EngineTest;
using fonts_test::ReadBytes;

constexpr char kLiberation[] = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
constexpr char kNimbus[] = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";

std::vector<KL_INT32> KeyWords(const CKL_ByteString& key) {
  std::vector<KL_INT32> words(key.GetLength() / 4);
  std::memcpy(words.data(), static_cast<const char*>(key), words.size() * 4);
  return words;
}

TEST(GlyphCacheKeyTest, SizeKeyWordsAndSaturation) {
  CKL_Font plain;
  const CKL_Matrix m(12.5f, 0, -0.00015f, -12.5f, 100, 200);
  EXPECT_EQ(KeyWords(CKL_GlyphCache::MakeSizeKey(&plain, false, &m, 500, KL_GLYPH_AA_MONO)),
            (std::vector<KL_INT32>{125000, 0, -1, -125000, 500, 2}));
  const CKL_Matrix huge(1e9f, -1e9f, 0, 1, 0, 0);
  EXPECT_EQ(KeyWords(CKL_GlyphCache::MakeSizeKey(&plain, false, &huge, 0, 0)),
            (std::vector<KL_INT32>{2147483647, -2147483647 - 1, 0, 10000, 0, 0}));

  CKL_Font subst;
  ASSERT_TRUE(subst.LoadSubst("Foo", false, 0, 0, 0, 0, true));
  CKL_SubstFont* record = subst.GetSubstFont();
  ASSERT_TRUE(record);
  record->weight_ = 700;
  record->italic_angle_ = -12;
  record->subst_cjk_ = 1;
  record->weight_cjk_ = 900;
  record->italic_cjk_ = 1;
  const CKL_Matrix unit(1, 0, 0, 1, 0, 0);
  EXPECT_EQ(KeyWords(CKL_GlyphCache::MakeSizeKey(&subst, false, &unit, 0, 0)),
            (std::vector<KL_INT32>{10000, 0, 0, 10000, 0, 0, 700, -12, 1}));
  // The CJK style keys on the weight and angle it renders with.
  EXPECT_EQ(KeyWords(CKL_GlyphCache::MakeSizeKey(&subst, true, &unit, 0, 0)),
            (std::vector<KL_INT32>{10000, 0, 0, 10000, 0, 0, 900, -15, 1}));
  record->subst_cjk_ = 0;
  EXPECT_EQ(KeyWords(CKL_GlyphCache::MakeSizeKey(&subst, true, &unit, 0, 0))[6], 700);
}

TEST(GlyphCacheKeyTest, PathKeyWrapsInUnsigned32Bits) {
  CKL_Font plain;
  EXPECT_EQ(CKL_GlyphCache::MakePathKey(&plain, 77, 900), 77u);
  CKL_Font subst;
  ASSERT_TRUE(subst.LoadSubst("Foo", false, 0, 0, 0, 0, true));
  CKL_SubstFont* record = subst.GetSubstFont();
  struct Case {
    int font_width, weight, angle;
  } cases[] = {{0, 0, 0}, {500, 400, -12}, {1000, 900, 30}, {-40, 1400, -45}, {70000, 700, 0}};
  for (const Case& c : cases) {
    record->weight_ = c.weight;
    record->italic_angle_ = c.angle;
    const KL_INT64 inner =
        ((KL_INT64{c.font_width / 16} - 64) * 16 + c.angle / 2) * 64 + c.weight / 16;
    const KL_UINT32 expected = static_cast<KL_UINT32>(5 + static_cast<KL_UINT64>(inner) * 32768u);
    EXPECT_EQ(CKL_GlyphCache::MakePathKey(&subst, 5, c.font_width), expected) << c.font_width;
  }
}

class GlyphCacheTest : public EngineTest {};

TEST_F(GlyphCacheTest, BitmapsAndPathsAreMadeOnceAndKept) {
  const std::vector<uint8_t> data = ReadBytes(kLiberation);
  if (data.empty()) GTEST_SKIP() << "Liberation Sans missing";
  CKL_Font font;
  ASSERT_TRUE(font.LoadEmbedded(data.data(), static_cast<KL_UINT32>(data.size())));
  CKL_FontCache cache;
  CKL_GlyphCache* glyphs = cache.GetGlyphCache(&font);
  ASSERT_TRUE(glyphs);
  EXPECT_EQ(cache.GetGlyphCache(&font), glyphs);

  const CKL_Matrix m12(12, 0, 0, -12, 0, 0), m12moved(12, 0, 0, -12, 50, 7),
      m13(13, 0, 0, -13, 0, 0);
  const CKL_GlyphBitmap* h = glyphs->LoadGlyphBitmap(&font, 43, false, &m12, 0, KL_GLYPH_AA_GREY);
  ASSERT_TRUE(h);
  // The translation is not part of the key.
  EXPECT_EQ(glyphs->LoadGlyphBitmap(&font, 43, false, &m12moved, 0, KL_GLYPH_AA_GREY), h);
  EXPECT_EQ(glyphs->GetSizeCacheCount(), 1);
  EXPECT_NE(glyphs->LoadGlyphBitmap(&font, 43, false, &m13, 0, KL_GLYPH_AA_GREY), h);
  EXPECT_NE(glyphs->LoadGlyphBitmap(&font, 43, false, &m12, 0, KL_GLYPH_AA_MONO), h);
  EXPECT_EQ(glyphs->GetSizeCacheCount(), 3);
  EXPECT_EQ(glyphs->LoadGlyphBitmap(&font, static_cast<KL_UINT32>(-1), false, &m12, 0, 0), nullptr);

  const CKL_PathData* path = glyphs->LoadGlyphPath(&font, 43, 0);
  ASSERT_TRUE(path);
  EXPECT_EQ(glyphs->LoadGlyphPath(&font, 43, 0), path);
  // The space has no outline; the null result is cached as well.
  EXPECT_EQ(glyphs->LoadGlyphPath(&font, 3, 0), nullptr);
  EXPECT_EQ(glyphs->LoadGlyphPath(&font, 3, 0), nullptr);
  EXPECT_EQ(glyphs->LoadGlyphPath(&font, static_cast<KL_UINT32>(-1), 0), nullptr);

  cache.FreeCache();
  EXPECT_EQ(cache.GetGlyphCacheCount(), 0);
}

// A space covers no pixel: it comes back null like a failure, but from the
// cache, so a run of words loads its glyph once instead of at every word.
// Which glyph the face's slot last loaded tells whether it was rendered.
TEST_F(GlyphCacheTest, GlyphsThatCoverNoPixelAreRenderedOnce) {
  const std::vector<uint8_t> data = ReadBytes(kLiberation);
  if (data.empty()) GTEST_SKIP() << "Liberation Sans missing";
  CKL_Font font;
  ASSERT_TRUE(font.LoadEmbedded(data.data(), static_cast<KL_UINT32>(data.size())));
  CKL_FontCache cache;
  CKL_GlyphCache* glyphs = cache.GetGlyphCache(&font);
  ASSERT_TRUE(glyphs);
  FT_GlyphSlot slot = font.GetFace()->glyph;
  constexpr KL_UINT32 kSpace = 3;
  const CKL_Matrix m12(12, 0, 0, -12, 0, 0), m13(13, 0, 0, -13, 0, 0);
  // (In mono mode FreeType gives the space a pixel, kept like any glyph.)
  for (KL_INT32 mode : {KL_GLYPH_AA_GREY, KL_GLYPH_AA_LCD}) {
    EXPECT_EQ(glyphs->LoadGlyphBitmap(&font, kSpace, false, &m12, 0, mode), nullptr) << mode;
    EXPECT_EQ(slot->glyph_index, kSpace) << mode;
    ASSERT_TRUE(glyphs->LoadGlyphBitmap(&font, 43, false, &m12, 0, mode)) << mode;
    EXPECT_EQ(glyphs->LoadGlyphBitmap(&font, kSpace, false, &m12, 0, mode), nullptr) << mode;
    EXPECT_EQ(slot->glyph_index, 43u) << mode;
  }
  // Another size renders its own space once more.
  EXPECT_EQ(glyphs->LoadGlyphBitmap(&font, kSpace, false, &m13, 0, KL_GLYPH_AA_GREY), nullptr);
  EXPECT_EQ(slot->glyph_index, kSpace);
  // A glyph that does not load is asked for again each time.
  const KL_UINT32 missing = static_cast<KL_UINT32>(font.GetFace()->num_glyphs) + 5;
  bool blank = true;
  EXPECT_EQ(CKL_GlyphCache::RenderGlyph(&font, missing, false, &m12, 0, KL_GLYPH_AA_GREY, &blank),
            nullptr);
  EXPECT_FALSE(blank);
  EXPECT_EQ(CKL_GlyphCache::RenderGlyph(&font, kSpace, false, &m12, 0, KL_GLYPH_AA_GREY, &blank),
            nullptr);
  EXPECT_TRUE(blank);
  cache.FreeCache();
}

// Runs switch sizes and modes glyph by glyph (a heading, then body text, a
// bold word): each lookup must find its own size's table, never the one the
// lookup before it used.
TEST_F(GlyphCacheTest, InterleavedSizesAndModesEachFindTheirOwnBitmaps) {
  const std::vector<uint8_t> data = ReadBytes(kLiberation);
  if (data.empty()) GTEST_SKIP() << "Liberation Sans missing";
  CKL_Font font;
  ASSERT_TRUE(font.LoadEmbedded(data.data(), static_cast<KL_UINT32>(data.size())));
  CKL_FontCache cache;
  CKL_GlyphCache* glyphs = cache.GetGlyphCache(&font);
  ASSERT_TRUE(glyphs);
  struct Request {
    KL_FLOAT size;
    KL_INT32 mode;
    int font_width;
  };
  const Request requests[] = {{12, KL_GLYPH_AA_GREY, 0},
                              {30, KL_GLYPH_AA_GREY, 0},
                              {12, KL_GLYPH_AA_MONO, 0},
                              {12, KL_GLYPH_AA_GREY, 500},
                              {30, KL_GLYPH_AA_LCD, 0}};
  std::vector<const CKL_GlyphBitmap*> first;
  for (const Request& r : requests) {
    const CKL_Matrix m(r.size, 0, 0, -r.size, 0, 0);
    first.push_back(glyphs->LoadGlyphBitmap(&font, 43, false, &m, r.font_width, r.mode));
    ASSERT_TRUE(first.back());
  }
  for (size_t i = 0; i < first.size(); ++i)
    for (size_t j = i + 1; j < first.size(); ++j) EXPECT_NE(first[i], first[j]) << i << " " << j;
  // The same requests again, in an order where no two neighbours match.
  for (size_t i : {4u, 0u, 3u, 1u, 2u, 0u, 4u}) {
    const Request& r = requests[i];
    const CKL_Matrix m(r.size, 0, 0, -r.size, 3, 9);
    EXPECT_EQ(glyphs->LoadGlyphBitmap(&font, 43, false, &m, r.font_width, r.mode), first[i]) << i;
  }
  // A glyph of the size last used is rendered for that size.
  const CKL_Matrix m30(30, 0, 0, -30, 0, 0), m12(12, 0, 0, -12, 0, 0);
  const CKL_GlyphBitmap* big = glyphs->LoadGlyphBitmap(&font, 44, false, &m30, 0, KL_GLYPH_AA_GREY);
  const CKL_GlyphBitmap* small =
      glyphs->LoadGlyphBitmap(&font, 44, false, &m12, 0, KL_GLYPH_AA_GREY);
  ASSERT_TRUE(big && small);
  EXPECT_GT(big->bitmap_.GetHeight(), small->bitmap_.GetHeight());
  EXPECT_EQ(glyphs->GetSizeCacheCount(), 5);
  // More sizes than are remembered, twice round (a substituted font's run
  // has one per advance width): each still finds its own table.
  std::vector<const CKL_GlyphBitmap*> widths;
  for (int round = 0; round < 2; ++round) {
    for (int k = 0; k < 40; ++k) {
      const CKL_GlyphBitmap* b =
          glyphs->LoadGlyphBitmap(&font, 43, false, &m12, 205 + 10 * k, KL_GLYPH_AA_GREY);
      ASSERT_TRUE(b);
      if (round == 0) {
        EXPECT_TRUE(std::find(widths.begin(), widths.end(), b) == widths.end()) << k;
        widths.push_back(b);
      } else {
        EXPECT_EQ(b, widths[static_cast<size_t>(k)]) << k;
      }
    }
  }
  EXPECT_EQ(glyphs->GetSizeCacheCount(), 45);
}

// Without the engine no substitute face can be found.
// A run's characters change width, CJK style and adjust matrix from one to
// the next, and some draw nothing: each gets the bitmap a lookup of its own
// gives, and an LCD glyph comes with the weights of its samples.
TEST_F(GlyphCacheTest, ARunsGlyphsAreThoseOfTheirOwnLookups) {
  const std::vector<uint8_t> data = ReadBytes(kLiberation);
  if (data.empty()) GTEST_SKIP() << "Liberation Sans missing";
  CKL_Font owner;
  ASSERT_TRUE(owner.LoadEmbedded(data.data(), static_cast<KL_UINT32>(data.size())));
  // A substituted font, whose CJK style renders bolder under a key of its own.
  CKL_Font font;
  ASSERT_TRUE(font.LoadSubst("Foo", false, 0, 0, 0, 0));
  ASSERT_TRUE(font.LoadClone(&owner));
  CKL_SubstFont* record = font.GetSubstFont();
  ASSERT_TRUE(record);
  record->weight_ = 400;
  record->subst_cjk_ = 1;
  record->weight_cjk_ = 900;
  CKL_FontCache cache;
  CKL_GlyphCache* glyphs = cache.GetGlyphCache(&font);
  ASSERT_TRUE(glyphs);
  struct Char {
    KL_UINT32 glyph;
    int width;
    int style;
    bool adjust;
  };
  const Char run[] = {{43, 0, 0, false},         {44, 0, 0, false},   {3, 0, 0, false},
                      {43, 500, 0, false},       {45, 500, 1, false}, {43, 0, 0, true},
                      {0xFFFFFFFF, 0, 0, false}, {44, 0, 1, false},   {43, 0, 0, false},
                      {46, 500, 0, true}};
  std::vector<Char> all(std::begin(run), std::end(run));
  // More widths than a run remembers, twice round, in both styles.
  for (int round = 0; round < 2; ++round)
    for (int k = 0; k < 12; ++k)
      all.push_back({static_cast<KL_UINT32>(43 + k % 3), 205 + 10 * k, k % 2, false});
  const KL_INT32 count = static_cast<KL_INT32>(all.size());
  std::vector<CKL_TextCharPos> chars(all.size());
  for (size_t i = 0; i < chars.size(); ++i) {
    chars[i].glyph_index = all[i].glyph;
    chars[i].font_char_width = all[i].width;
    chars[i].font_style = all[i].style;
    chars[i].glyph_adjust = all[i].adjust ? 1 : 0;
    if (all[i].adjust) {
      chars[i].adjust_matrix[0] = 0;
      chars[i].adjust_matrix[1] = 1;
      chars[i].adjust_matrix[2] = -1;
      chars[i].adjust_matrix[3] = 0;
    }
  }
  const CKL_Matrix m(14, 0, 0, -14, 0, 0);
  for (KL_INT32 mode : {KL_GLYPH_AA_GREY, KL_GLYPH_AA_LCD}) {
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " round " << round);
      std::vector<CKL_GlyphPos> got(chars.size());
      glyphs->LoadGlyphBitmaps(&font, chars.data(), count, m, mode, got.data());
      for (size_t i = 0; i < chars.size(); ++i) {
        const CKL_TextCharPos& cp = chars[i];
        CKL_Matrix own = m;
        if (cp.glyph_adjust) {
          own = CKL_Matrix(cp.adjust_matrix[0], cp.adjust_matrix[1], cp.adjust_matrix[2],
                           cp.adjust_matrix[3], 0, 0);
          own.Concat(m);
        }
        EXPECT_EQ(got[i].glyph, glyphs->LoadGlyphBitmap(&font, cp.glyph_index, cp.font_style != 0,
                                                        &own, cp.font_char_width, mode))
            << i;
        const bool drawn = cp.glyph_index != 0xFFFFFFFF && cp.glyph_index != 3;
        EXPECT_EQ(got[i].glyph != nullptr, drawn) << i;
        if (!got[i].glyph) continue;
        const CKL_Bitmap& samples = got[i].glyph->bitmap_;
        if (mode != KL_GLYPH_AA_LCD) {
          EXPECT_TRUE(got[i].glyph->lcd_weights_.empty()) << i;
          continue;
        }
        const size_t width = static_cast<size_t>(samples.GetWidth());
        ASSERT_EQ(got[i].glyph->lcd_weights_.size(),
                  width * samples.GetHeight() + CKL_GlyphBitmap::kLcdWeightsPadding)
            << i;
        for (KL_INT32 y = 0; y < samples.GetHeight(); ++y)
          for (size_t x = 0; x < width; ++x)
            ASSERT_EQ(got[i].glyph->lcd_weights_[y * width + x],
                      KL_LcdGamma()[samples.GetScanline(y)[x]])
                << i << " " << x << "," << y;
      }
    }
  }
  // Tables of 16 plain widths and styles and two adjusted sizes, in two
  // modes.
  EXPECT_EQ(glyphs->GetSizeCacheCount(), 2 * 18);
  cache.FreeCache();
}

TEST(GlyphCacheFacelessTest, FontsWithoutFace) {
  CKL_FontCache cache;
  CKL_Font bare;
  EXPECT_EQ(cache.GetGlyphCache(&bare), nullptr);
  EXPECT_EQ(cache.GetGlyphCache(nullptr), nullptr);
  // Faceless fonts with records share the cache of their external handle.
  CKL_Font a, b;
  ASSERT_TRUE(a.LoadSubst("Foo", false, 0, 0, 0, 0));
  ASSERT_TRUE(b.LoadSubst("Bar", false, 0, 0, 0, 0));
  if (a.GetFace() || b.GetFace()) GTEST_SKIP() << "a substitute face was found";
  CKL_GlyphCache* glyphs = cache.GetGlyphCache(&a);
  ASSERT_TRUE(glyphs);
  EXPECT_EQ(cache.GetGlyphCache(&b), glyphs);
  EXPECT_EQ(glyphs->LoadGlyphPath(&a, 65, 0), nullptr);
  const CKL_Matrix m(1, 0, 0, 1, 0, 0);
  EXPECT_TRUE(glyphs->LoadGlyphBitmap(&a, 65, false, &m, 0, KL_GLYPH_AA_GREY));
}

TEST_F(GlyphCacheTest, CjkStyleGetsItsOwnBitmaps) {
  const std::vector<uint8_t> data = ReadBytes(kLiberation);
  if (data.empty()) GTEST_SKIP() << "Liberation Sans missing";
  CKL_Font owner;
  ASSERT_TRUE(owner.LoadEmbedded(data.data(), static_cast<KL_UINT32>(data.size())));
  // A simple font and a CID font mapped to one face: same record values,
  // the CID font's characters ask for the bold CJK style.
  CKL_Font simple, cid;
  ASSERT_TRUE(simple.LoadSubst("Foo", false, 0, 0, 0, 0));
  ASSERT_TRUE(simple.LoadClone(&owner));
  ASSERT_TRUE(cid.LoadClone(&simple));
  for (CKL_Font* f : {&simple, &cid}) {
    CKL_SubstFont* record = f->GetSubstFont();
    ASSERT_TRUE(record);
    record->weight_ = 400;
    record->subst_cjk_ = 1;
    record->weight_cjk_ = 900;
  }
  ASSERT_EQ(simple.GetFace(), cid.GetFace());
  CKL_FontCache cache;
  CKL_GlyphCache* glyphs = cache.GetGlyphCache(&simple);
  ASSERT_EQ(cache.GetGlyphCache(&cid), glyphs);
  const CKL_Matrix m(24, 0, 0, -24, 0, 0);
  const CKL_GlyphBitmap* plain = glyphs->LoadGlyphBitmap(&simple, 43, false, &m, 0, 0);
  const CKL_GlyphBitmap* bold = glyphs->LoadGlyphBitmap(&cid, 43, true, &m, 0, 0);
  ASSERT_TRUE(plain && bold);
  EXPECT_NE(plain, bold);
  auto ink = [](const CKL_GlyphBitmap* g) {
    KL_INT64 sum = 0;
    for (KL_INT32 y = 0; y < g->bitmap_.GetHeight(); ++y)
      for (KL_INT32 x = 0; x < g->bitmap_.GetWidth(); ++x) sum += g->bitmap_.GetScanline(y)[x];
    return sum;
  };
  EXPECT_GT(ink(bold), ink(plain) * 11 / 10);
  // And the plain request still gets the plain glyph afterwards.
  EXPECT_EQ(glyphs->LoadGlyphBitmap(&simple, 43, false, &m, 0, 0), plain);
}

TEST_F(GlyphCacheTest, DestroyedFaceIsNeverServedToItsSuccessor) {
  const std::vector<uint8_t> liberation = ReadBytes(kLiberation);
  const std::vector<uint8_t> nimbus = ReadBytes(kNimbus);
  if (liberation.empty() || nimbus.empty()) GTEST_SKIP() << "fonts missing";
  CKL_FontCache* cache = KL_GetGraphicsModule()->GetFontCache();
  cache->FreeCache();
  const CKL_Matrix m(30, 0, 0, -30, 0, 0);
  const KL_UINT32 glyph = 40;
  KL_INT32 first_width = 0;
  {
    auto first = std::make_unique<CKL_Font>();
    ASSERT_TRUE(first->LoadEmbedded(liberation.data(), static_cast<KL_UINT32>(liberation.size())));
    const CKL_GlyphBitmap* bitmap =
        cache->GetGlyphCache(first.get())->LoadGlyphBitmap(first.get(), glyph, false, &m, 0, 0);
    ASSERT_TRUE(bitmap);
    first_width = bitmap->bitmap_.GetWidth();
    EXPECT_EQ(cache->GetGlyphCacheCount(), 1);
  }
  // The destroyed face's cache is dropped on the next lookup.
  EXPECT_EQ(cache->GetGlyphCacheCount(), 0);
  for (int round = 0; round < 4; ++round) {
    auto second = std::make_unique<CKL_Font>();
    ASSERT_TRUE(second->LoadEmbedded(nimbus.data(), static_cast<KL_UINT32>(nimbus.size())));
    const CKL_GlyphBitmap* bitmap =
        cache->GetGlyphCache(second.get())->LoadGlyphBitmap(second.get(), glyph, false, &m, 0, 0);
    auto expected = CKL_GlyphCache::RenderGlyph(second.get(), glyph, false, &m, 0, 0);
    ASSERT_TRUE(bitmap && expected);
    EXPECT_EQ(bitmap->bitmap_.GetWidth(), expected->bitmap_.GetWidth());
    EXPECT_EQ(bitmap->top_, expected->top_);
    EXPECT_EQ(bitmap->left_, expected->left_);
  }
  EXPECT_EQ(cache->GetGlyphCacheCount(), 0);
  (void)first_width;
}

// Every dropping cache (the module's and each open document's) forgets a
// destroyed face, not only the first to look; a keeping cache does not.
TEST_F(GlyphCacheTest, EveryDroppingCacheForgetsADestroyedFace) {
  const std::vector<uint8_t> liberation = ReadBytes(kLiberation);
  if (liberation.empty()) GTEST_SKIP() << "fonts missing";
  CKL_FontCache first(true);
  CKL_FontCache second(true);
  CKL_FontCache keeping(false);
  const CKL_Matrix m(30, 0, 0, -30, 0, 0);
  {
    CKL_Font font;
    ASSERT_TRUE(font.LoadEmbedded(liberation.data(), static_cast<KL_UINT32>(liberation.size())));
    for (CKL_FontCache* cache : {&first, &second, &keeping}) {
      ASSERT_TRUE(cache->GetGlyphCache(&font)->LoadGlyphBitmap(&font, 40, false, &m, 0, 0));
      EXPECT_EQ(cache->GetGlyphCacheCount(), 1);
    }
  }
  EXPECT_EQ(first.GetGlyphCacheCount(), 0);
  EXPECT_EQ(second.GetGlyphCacheCount(), 0);
  EXPECT_EQ(keeping.GetGlyphCacheCount(), 1);
}

}  // namespace
