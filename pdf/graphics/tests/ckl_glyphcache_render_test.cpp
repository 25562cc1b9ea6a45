// Rendering single glyphs: formats and placement, the size limit, and the
// grey squares of fonts without a face.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_glyphbitmap.h"
#include "pdf/graphics/ckl_glyphcache.h"
#include "pdf/graphics/ckl_pathdata.h"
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

// FreeType's own rendering of the same glyphs through python3-freetype:
// 200 glyphs at 8 to 40 pixels, every fourth turned by 30 degrees, in grey
// and mono, contrast-stretched as ours are. One line per glyph and mode:
// "gid mode a b c d left top width rows hex".
const char kFreeTypeReference[] = R"PY(
import math, struct, sys, freetype
f32 = lambda x: struct.unpack('f', struct.pack('f', x))[0]
face = freetype.Face(sys.argv[1])
face.set_pixel_sizes(0, 64)
count = 0
for gid in range(1, face.num_glyphs):
    if count == 200:
        break
    size = 8 + (gid * 7) % 33
    if gid % 4 == 0:
        t = math.radians(30)
        a, b, c, d = size * math.cos(t), size * math.sin(t), -size * math.sin(t), size * math.cos(t)
    else:
        a, b, c, d = size, 0.0, 0.0, size
    a, b, c, d = f32(a), f32(b), f32(c), f32(d)
    m = freetype.Matrix(int(a * 1024), int(c * 1024), int(b * 1024), int(d * 1024))
    lines = []
    for mode in (0, 2):
        face.set_transform(m, freetype.Vector(0, 0))
        face.load_glyph(gid, freetype.FT_LOAD_NO_BITMAP)
        face.glyph.render(freetype.FT_RENDER_MODE_NORMAL if mode == 0 else freetype.FT_RENDER_MODE_MONO)
        bm = face.glyph.bitmap
        if bm.width == 0 or bm.rows == 0:
            break
        rows = [bytes(bm.buffer[y * bm.pitch:y * bm.pitch + (bm.width if mode == 0 else (bm.width + 7) // 8)]) for y in range(bm.rows)]
        if mode == 0:
            low = min(min(r) for r in rows); high = max(max(r) for r in rows)
            if low != high and high - low != 255:
                fac = f32(255.0 / (high - low))
                rows = [bytes(max(0, min(255, int(f32(f32(float(v - low) * fac) + 0.5)))) for v in r) for r in rows]
        else:
            keep = (0xFF << (8 - bm.width % 8)) & 0xFF if bm.width % 8 else 0xFF
            rows = [r[:-1] + bytes([r[-1] & keep]) for r in rows]
        lines.append('%d %d %r %r %r %r %d %d %d %d %s' % (gid, mode, a, b, c, d, face.glyph.bitmap_left, face.glyph.bitmap_top, bm.width, bm.rows, b''.join(rows).hex()))
    if len(lines) == 2:
        print('\n'.join(lines))
        count += 1
)PY";

TEST_F(GlyphRenderFaceTest, GreyAndMonoAgreeWithFreeTypeItself) {
  const char* file = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
  const std::vector<uint8_t> data = ReadBytes(file);
  if (data.empty()) GTEST_SKIP() << "Liberation Sans missing";
  const std::vector<std::string> lines =
      fonts_test::Lines(fonts_test::RunPython(kFreeTypeReference, file));
  if (lines.empty()) GTEST_SKIP() << "python3-freetype cannot be run";
  CKL_Font font;
  ASSERT_TRUE(font.LoadEmbedded(data.data(), static_cast<KL_UINT32>(data.size())));
  int compared = 0;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    KL_UINT32 gid;
    int mode, left, top, width, rows;
    float a, b, c, d;
    std::string hex;
    in >> gid >> mode >> a >> b >> c >> d >> left >> top >> width >> rows >> hex;
    const CKL_Matrix m(a, b, c, d, 0, 0);
    auto ours = CKL_GlyphCache::RenderGlyph(&font, gid, false, &m, 0,
                                            mode == 0 ? KL_GLYPH_AA_GREY : KL_GLYPH_AA_MONO);
    ASSERT_TRUE(ours) << line.substr(0, 40);
    EXPECT_EQ(ours->left_, left) << gid;
    EXPECT_EQ(ours->top_, top) << gid;
    ASSERT_EQ(ours->bitmap_.GetWidth(), width) << gid;
    ASSERT_EQ(ours->bitmap_.GetHeight(), rows) << gid;
    const int row_bytes = mode == 0 ? width : (width + 7) / 8;
    std::string mine;
    static const char kHex[] = "0123456789abcdef";
    for (int y = 0; y < rows; ++y) {
      const KL_BYTE* r = ours->bitmap_.GetScanline(y);
      for (int x = 0; x < row_bytes; ++x) {
        KL_BYTE v = r[x];
        if (mode != 0 && x == row_bytes - 1 && width % 8)
          v &= static_cast<KL_BYTE>(0xFF << (8 - width % 8));
        mine += kHex[v >> 4];
        mine += kHex[v & 15];
      }
    }
    EXPECT_EQ(mine, hex) << "glyph " << gid << " mode " << mode;
    ++compared;
  }
  EXPECT_EQ(compared, 400);
}

// A TrueType font of one square glyph whose font program nests one function
// definition in another, which FreeType refuses: every hinted load of it
// fails. Printed as hex.
const char kNestedDefinitionsFont[] = R"PY(
import io
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import newTable
from fontTools.ttLib.tables import ttProgram
def square():
    pen = TTGlyphPen(None)
    pen.moveTo((100, 0)); pen.lineTo((100, 700)); pen.lineTo((600, 700)); pen.lineTo((600, 0))
    pen.closePath()
    return pen.glyph()
fb = FontBuilder(1000, isTTF=True)
fb.setupGlyphOrder([".notdef", "A"])
fb.setupCharacterMap({0x41: "A"})
fb.setupGlyf({".notdef": square(), "A": square()})
fb.setupHorizontalMetrics({".notdef": (700, 100), "A": (700, 100)})
fb.setupHorizontalHeader(ascent=800, descent=-200)
fb.setupNameTable({"familyName": "Kelst Test Nested", "styleName": "Regular"})
fb.setupOS2()
fb.setupPost()
fpgm = newTable("fpgm")
fpgm.program = ttProgram.Program()
fpgm.program.fromAssembly("PUSHB[ ] 0 1\nFDEF[ ]\nFDEF[ ]\nENDF[ ]\nENDF[ ]")
fb.font["fpgm"] = fpgm
fb.font["maxp"].maxFunctionDefs = 2
out = io.BytesIO()
fb.font.save(out)
print(out.getvalue().hex())
)PY";

// Such fonts come in real files; their outlines draw as they are.
TEST_F(GlyphRenderFaceTest, FontWhoseHintingFreeTypeRefusesStillDraws) {
  const std::string hex = fonts_test::RunPython(kNestedDefinitionsFont);
  if (hex.size() < 2) GTEST_SKIP() << "python3 with fontTools cannot be run";
  std::vector<uint8_t> data;
  for (size_t i = 0; i + 1 < hex.size() && hex[i] != '\n'; i += 2)
    data.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  CKL_Font font;
  ASSERT_TRUE(font.LoadEmbedded(data.data(), static_cast<KL_UINT32>(data.size())));
  const CKL_Matrix size40(40, 0, 0, 40, 0, 0);
  for (int mode : {KL_GLYPH_AA_GREY, KL_GLYPH_AA_MONO}) {
    auto glyph = CKL_GlyphCache::RenderGlyph(&font, 1, false, &size40, 0, mode);
    ASSERT_TRUE(glyph) << mode;
    // The square: 0.5 em wide, 0.7 em high, standing on the baseline.
    EXPECT_NEAR(glyph->bitmap_.GetWidth(), 20, 1) << mode;
    EXPECT_NEAR(glyph->top_, 28, 1) << mode;
  }
  std::unique_ptr<CKL_PathData> path = font.LoadGlyphPath(1, 0);
  ASSERT_TRUE(path);
  EXPECT_GE(path->GetPointCount(), 4);
}

}  // namespace
