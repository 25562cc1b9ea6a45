// Text through the graphics layer: glyph origins by the advance rule, the
// same pixels as the device's own glyph run, and the measured extent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "base/ckl_widestring.h"
#include "base/kl_stream.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_textcharpos.h"
#include "xfa/widgets/graphics/ckl_color.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/tests/graphics_test_util.h"

namespace {

using graphics_test::Surface;

constexpr char kFontFile[] = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// Glyph index and advance (1/1000 em, cut to an integer as the engine cuts
// it) of each character, as
// FreeType's Python binding reads them from the file.
bool PeerAdvances(const std::string& text, std::vector<std::pair<int, int>>& out) {
  const std::string command = PAGORY_PYTHON
                              " -c \"import freetype,sys\n"
                              "f=freetype.Face('" +
                              std::string(kFontFile) +
                              "')\n"
                              "for ch in sys.argv[1]:\n"
                              "  f.load_char(ch, freetype.FT_LOAD_NO_SCALE)\n"
                              "  a=f.glyph.advance.x*1000.0/f.units_per_EM\n"
                              "  print(f.get_char_index(ch), int(a))\" '" +
                              text + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  int glyph = 0, advance = 0;
  while (std::fscanf(pipe, "%d %d", &glyph, &advance) == 2) out.emplace_back(glyph, advance);
  return pclose(pipe) == 0 && out.size() == text.size();
}

TEST(TextTest, GlyphsAdvanceByTheRuleAndDrawAsTheDeviceRun) {
  const std::string text = "Hello, Sphinx of quartz";
  std::vector<std::pair<int, int>> advances;
  if (!PeerAdvances(text, advances)) GTEST_SKIP() << "python3-freetype is not available";
  graphics_test::EnsureEngine();
  graphics_test::SansFont sans;
  ASSERT_TRUE(sans.loaded);
  CKL_Font& font = *sans.font;
  const KL_FLOAT size = 20, scale = 1.5f, spacing = 2;
  CKL_Color black(0xFF000000);
  const CKL_WideString wide = CKL_WideString::FromLocal(text.c_str());
  const CKL_PointF at{10, 20};

  Surface shown(600, 80);
  CKL_Graphics g;
  g.Create(&shown.device, true);
  g.SetFont(&font);
  g.SetFontSize(size);
  g.SetFontHScale(scale);
  g.SetCharSpacing(spacing);
  g.SetFillColor(&black);
  ASSERT_EQ(g.ShowText(&at, &wide), KL_GRAPHICS_OK);

  std::vector<CKL_TextCharPos> positions(text.size());
  KL_FLOAT x = at.x;
  for (size_t i = 0; i < text.size(); ++i) {
    CKL_TextCharPos& pos = positions[i];
    const int width = static_cast<int>(std::lround(advances[i].second * scale));
    pos.glyph_index = static_cast<KL_UINT32>(advances[i].first);
    pos.origin_x = x;
    pos.origin_y = at.y;
    pos.font_char_width = width;
    pos.glyph_adjust = 1;
    pos.adjust_matrix[0] = -1;
    x += width * size * 0.001f + spacing;
  }
  Surface direct(600, 80);
  const CKL_Matrix text_matrix(1, 0, 0, 1, 0, size * scale);
  ASSERT_TRUE(direct.device.DrawNormalText(
      static_cast<KL_INT32>(positions.size()), positions.data(), &font,
      KL_GetGraphicsModule()->GetFontCache(), -size * scale, &text_matrix, 0xFF000000, 1));
  EXPECT_TRUE(graphics_test::SamePixels(*shown.device.GetBitmap(), *direct.device.GetBitmap()));
  // Upright, below the point: ink between the line's top and its height.
  int ink_rows_above = 0, ink = 0;
  for (int y = 0; y < 80; ++y)
    for (int px = 0; px < 600; ++px)
      if (shown.At(px, y) != 0xFFFFFFFFu) {
        ++ink;
        if (y < 20) ++ink_rows_above;
      }
  EXPECT_GT(ink, 500);
  EXPECT_EQ(ink_rows_above, 0);

  CKL_RectF extent{at.x, at.y, 0, 0};
  ASSERT_EQ(g.CalcTextRect(extent, &wide), KL_GRAPHICS_OK);
  EXPECT_NEAR(extent.width, x - at.x, 1e-3);
  EXPECT_FLOAT_EQ(extent.height, size * scale);
  CKL_RectF empty{5, 5, 9, 9};
  const CKL_WideString nothing;
  ASSERT_EQ(g.CalcTextRect(empty, &nothing), KL_GRAPHICS_OK);
  EXPECT_EQ(empty.width, 0);
  EXPECT_FLOAT_EQ(empty.height, 30);
  EXPECT_EQ(g.ShowText(&at, &nothing), KL_GRAPHICS_OK);
}

TEST(TextTest, SurrogatePairsAreTwoGlyphsAndAFillColourIsNeeded) {
  graphics_test::EnsureEngine();
  graphics_test::SansFont sans;
  ASSERT_TRUE(sans.loaded);
  CKL_Font& font = *sans.font;
  Surface surface(100, 40);
  CKL_Graphics g;
  g.Create(&surface.device, true);
  g.SetFont(&font);
  g.SetFontSize(10);
  const CKL_WideString pair(u"\U0001F600");
  const CKL_WideString missing(u"\uE000");
  CKL_RectF two{0, 0, 0, 0}, one{0, 0, 0, 0};
  ASSERT_EQ(g.CalcTextRect(two, &pair), KL_GRAPHICS_OK);
  ASSERT_EQ(g.CalcTextRect(one, &missing), KL_GRAPHICS_OK);
  EXPECT_FLOAT_EQ(two.width, 2 * one.width);
  const CKL_PointF at{0, 0};
  EXPECT_EQ(g.ShowText(&at, &pair), KL_GRAPHICS_WRONG_STATE);
  EXPECT_EQ(g.ShowText(nullptr, &pair), KL_GRAPHICS_BAD_ARGUMENT);
}

}  // namespace
