// Fonts of one file at several sizes share one FreeType face (each with a
// size of its own) and one fontconfig match, and every size measures and
// draws as it does when realised alone.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace gdi_font_share_test
