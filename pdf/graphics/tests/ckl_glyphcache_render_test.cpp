// Rendering single glyphs: formats and placement, the size limit, and the
// grey squares of fonts without a face.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_glyphbitmap.h"
#include "pdf/graphics/ckl_glyphcache.h"
#include "pdf/graphics/tests/fonts_test_util.h"

namespace {

using fonts_test::EngineTest;
using fonts_test::ReadBytes;

TEST(GlyphRenderTest, FacelessFontsGiveGreySquares) {
  CKL_Font faceless;
  struct Case {
    KL_UINT32 glyph;
    float scale;
    KL_INT32 size;  // 0: no glyph
  };
  const Case cases[] = {{65, 1, 1}, {65, 1.5f, 2}, {65, 2, 2},     {65, 2.5f, 0},
                        {32, 1, 0}, {160, 1, 0},   {0x10020, 1, 0}};
  for (const Case& c : cases) {
    const CKL_Matrix m(c.scale, 0, 0, c.scale, 0, 0);
    auto glyph = CKL_GlyphCache::RenderGlyph(&faceless, c.glyph, false, &m, 0, KL_GLYPH_AA_GREY);
    if (c.size == 0) {
      EXPECT_EQ(glyph, nullptr) << c.glyph << " " << c.scale;
      continue;
    }
    ASSERT_TRUE(glyph) << c.glyph << " " << c.scale;
    EXPECT_EQ(glyph->bitmap_.GetWidth(), c.size);
    EXPECT_EQ(glyph->top_, c.size);
    EXPECT_EQ(glyph->left_, 0);
    EXPECT_EQ(glyph->bitmap_.GetScanline(c.size - 1)[c.size - 1], 128);
  }
}

class GlyphRenderFaceTest : public EngineTest {};

TEST_F(GlyphRenderFaceTest, ModesLimitAndPlacement) {
  const std::vector<uint8_t> data =
      ReadBytes("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
  if (data.empty()) GTEST_SKIP() << "Liberation Sans missing";
  CKL_Font font;
  ASSERT_TRUE(font.LoadEmbedded(data.data(), static_cast<KL_UINT32>(data.size())));
  const KL_UINT32 h = 43;  // "H" in Liberation Sans
  const CKL_Matrix size40(40, 0, 0, 40, 0, 0);
  auto grey = CKL_GlyphCache::RenderGlyph(&font, h, false, &size40, 0, KL_GLYPH_AA_GREY);
  ASSERT_TRUE(grey);
  EXPECT_EQ(grey->bitmap_.GetFormat(), KL_DIB_8bppMask);
  // The capital stands on the baseline, about 0.73 em high.
  EXPECT_NEAR(grey->top_, 29, 1);
  EXPECT_NEAR(grey->bitmap_.GetHeight(), 29, 1);
  KL_INT32 high = 0;
  for (KL_INT32 y = 0; y < grey->bitmap_.GetHeight(); ++y)
    for (KL_INT32 x = 0; x < grey->bitmap_.GetWidth(); ++x)
      high = std::max<KL_INT32>(high, grey->bitmap_.GetScanline(y)[x]);
  EXPECT_EQ(high, 255);

  auto mono = CKL_GlyphCache::RenderGlyph(&font, h, false, &size40, 0, KL_GLYPH_AA_MONO);
  ASSERT_TRUE(mono);
  EXPECT_EQ(mono->bitmap_.GetFormat(), KL_DIB_1bppMask);
  EXPECT_EQ(mono->top_, grey->top_);

  auto lcd = CKL_GlyphCache::RenderGlyph(&font, h, false, &size40, 0, KL_GLYPH_AA_LCD);
  ASSERT_TRUE(lcd);
  EXPECT_GE(lcd->bitmap_.GetWidth(), 3 * grey->bitmap_.GetWidth());

  // Over 2048 pixels: no glyph. Just under: a glyph.
  const CKL_Matrix huge(3000, 0, 0, 3000, 0, 0);
  EXPECT_EQ(CKL_GlyphCache::RenderGlyph(&font, h, false, &huge, 0, KL_GLYPH_AA_GREY), nullptr);
  const CKL_Matrix large(2000, 0, 0, 2000, 0, 0);
  EXPECT_NE(CKL_GlyphCache::RenderGlyph(&font, h, false, &large, 0, KL_GLYPH_AA_MONO), nullptr);

  // The face's transform is left as it was.
  auto again = CKL_GlyphCache::RenderGlyph(&font, h, false, &size40, 0, KL_GLYPH_AA_GREY);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->bitmap_.GetWidth(), grey->bitmap_.GetWidth());
  // The space has no outline to render.
  EXPECT_EQ(CKL_GlyphCache::RenderGlyph(&font, 3, false, &size40, 0, KL_GLYPH_AA_GREY), nullptr);
}

}  // namespace
