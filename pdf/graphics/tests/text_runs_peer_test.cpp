// Text runs next to cairo: a PDF embedding Liberation Sans with lines at
// 9, 12 and 24 points is rendered by pdftocairo, and the same glyphs are
// drawn by DrawNormalText in grey mode at the same positions. Every
// glyph's ink box and the page's total ink must agree.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_fontcache.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/ckl_textcharpos.h"
#include "pdf/graphics/tests/fonts_test_util.h"
#include "pdf/graphics/tests/graphics_test_util.h"

namespace text_runs_peer_test {

namespace {

using fonts_test::EngineTest;
using fonts_test::ReadBytes;
using graphics_test::HaveTool;
using graphics_test::Netpbm;
using graphics_test::ParseNetpbm;
using graphics_test::ReadFile;
using graphics_test::RunCommand;
using graphics_test::TempDir;
using graphics_test::WriteFile;

constexpr char kLiberation[] = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
constexpr int kPageWidth = 288, kPageHeight = 216;  // points
constexpr float kScale = 150.f / 72;
constexpr int kWidth = 600, kHeight = 450;  // pixels at 150 dpi

struct PlacedGlyph {
  char code;
  float size, x, y;  // points, y up
  float advance;     // points
};

std::string MakePdf(const std::vector<PlacedGlyph>& glyphs, const std::vector<int>& widths,
                    const std::vector<uint8_t>& font_file) {
  std::ostringstream content;
  content.precision(9);
  for (const PlacedGlyph& g : glyphs) {
    const bool escape = g.code == '(' || g.code == ')' || g.code == '\\';
    content << "BT /F1 " << g.size << " Tf " << g.x << ' ' << g.y << " Td (" << (escape ? "\\" : "")
            << g.code << ") Tj ET\n";
  }
  const std::string stream = content.str();
  std::ostringstream width_list;
  for (int w : widths) width_list << w << ' ';
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(kPageWidth) + " " +
          std::to_string(kPageHeight) +
          "] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
      "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "endstream",
      "<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans /FirstChar 32 /LastChar 126 "
      "/Widths [" +
          width_list.str() + "] /Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>",
      "<< /Type /FontDescriptor /FontName /LiberationSans /Flags 32 /FontBBox [-544 -303 1302 "
      "980] /ItalicAngle 0 /Ascent 905 /Descent -212 /CapHeight 729 /StemV 80 /FontFile2 7 0 R "
      ">>",
      "<< /Length " + std::to_string(font_file.size()) + " >>\nstream\n" +
          std::string(font_file.begin(), font_file.end()) + "\nendstream"};
  return graphics_test::PdfOfObjects(objects);
}

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool Empty() const { return right < 0; }
};

// The box of the pixels darker than mid-grey inside the window.
Box InkBox(const unsigned char* pixels, int stride, int x0, int y0, int x1, int y1) {
  Box box;
  for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x) {
      if (pixels[y * stride + x] >= 128) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  return box;
}

class TextRunsPeerTest : public EngineTest {
 protected:
  TempDir dir_{"text_peer"};
};

TEST_F(TextRunsPeerTest, GlyphBoxesAndInkAgreeWithCairo) {
  if (!HaveTool("pdftocairo") || !HaveTool("convert"))
    GTEST_SKIP() << "pdftocairo or ImageMagick missing";
  const std::vector<uint8_t> data = ReadBytes(kLiberation);
  if (data.empty()) GTEST_SKIP() << "Liberation Sans missing";
  auto font = std::make_unique<CKL_Font>();
  ASSERT_TRUE(font->LoadEmbedded(data.data(), static_cast<KL_UINT32>(data.size())));
  FT_Face face = font->GetFace();
  std::vector<int> widths;
  std::vector<KL_UINT32> glyph_of(128, 0);
  for (int c = 32; c <= 126; ++c) {
    glyph_of[c] = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
    widths.push_back(font->GetGlyphWidth(glyph_of[c]));
  }

  // Glyphs spaced apart so each one's ink can be told from its neighbours'.
  const struct Line {
    float size, y;
    const char* text;
  } lines[] = {{9, 190, "Hamburgefonstiv,QWjy(1)"},
               {12, 160, "The quick fox & 0123"},
               {24, 110, "Rag@%gjkW"},
               {24, 50, "xyz!?{}"}};
  std::vector<PlacedGlyph> glyphs;
  for (const Line& line : lines) {
    float x = 6;
    for (const char* p = line.text; *p; ++p) {
      const float advance = widths[*p - 32] * line.size / 1000;
      glyphs.push_back({*p, line.size, x, line.y, advance});
      x += advance + 0.45f * line.size;
    }
    ASSERT_LT(x, kPageWidth) << line.text;
  }
  const std::string pdf = dir_.File("text.pdf");
  WriteFile(pdf, MakePdf(glyphs, widths, data));
  ASSERT_TRUE(RunCommand("pdftocairo -png -gray -r 150 -singlefile " + pdf + " " +
                         dir_.File("cairo") + " && convert " + dir_.File("cairo.png") +
                         " -depth 8 " + dir_.File("cairo.pgm")));
  Netpbm theirs;
  ASSERT_TRUE(ParseNetpbm(ReadFile(dir_.File("cairo.pgm")), theirs));
  ASSERT_EQ(theirs.width, kWidth);
  ASSERT_EQ(theirs.height, kHeight);

  CKL_BitmapDevice device;
  ASSERT_TRUE(device.Create(kWidth, kHeight, KL_DIB_8bppRgb, 0, nullptr));
  device.GetBitmap()->Clear(0xFFFFFFFF);
  CKL_FontCache cache;
  const CKL_Matrix page(kScale, 0, 0, -kScale, 0, static_cast<KL_FLOAT>(kHeight));
  size_t start = 0;
  for (const Line& line : lines) {
    std::vector<CKL_TextCharPos> run;
    for (size_t i = start;
         i < glyphs.size() && glyphs[i].size == line.size && glyphs[i].y == line.y; ++i) {
      CKL_TextCharPos cp;
      cp.glyph_index = glyph_of[static_cast<unsigned char>(glyphs[i].code)];
      cp.origin_x = glyphs[i].x;
      cp.origin_y = glyphs[i].y;
      run.push_back(cp);
    }
    start += run.size();
    ASSERT_TRUE(device.DrawNormalText(static_cast<KL_INT32>(run.size()), run.data(), font.get(),
                                      &cache, line.size, &page, 0xFF000000, 0));
  }
  const CKL_Bitmap& ours = *device.GetBitmap();

  int compared = 0, beyond_one = 0;
  for (const PlacedGlyph& g : glyphs) {
    const float margin = 0.2f * g.size;
    const int x0 = static_cast<int>((g.x - margin) * kScale);
    const int x1 = static_cast<int>((g.x + g.advance + margin) * kScale) + 1;
    const int y0 = static_cast<int>((kPageHeight - g.y - 1.05f * g.size) * kScale);
    const int y1 = static_cast<int>((kPageHeight - g.y + 0.35f * g.size) * kScale) + 1;
    const Box a = InkBox(ours.GetBuffer(), ours.GetPitch(), x0, y0, x1, y1);
    const Box b = InkBox(theirs.pixels.data(), kWidth, x0, y0, x1, y1);
    ASSERT_EQ(a.Empty(), b.Empty()) << g.code << " at " << g.size;
    if (a.Empty()) continue;
    ++compared;
    // Glyph bitmaps sit at whole-pixel origins (x floored) where cairo
    // places them at the exact position, so an edge pixel near the
    // threshold can move one more pixel.
    const int off = std::max({std::abs(a.left - b.left), std::abs(a.right - b.right),
                              std::abs(a.top - b.top), std::abs(a.bottom - b.bottom)});
    EXPECT_LE(off, 2) << g.code << " at " << g.size;
    if (off > 1) {
      ++beyond_one;
      std::printf("%c at %g: ours %d,%d-%d,%d cairo %d,%d-%d,%d\n", g.code, g.size, a.left, a.top,
                  a.right, a.bottom, b.left, b.top, b.right, b.bottom);
    }
  }
  EXPECT_LE(beyond_one * 20, compared);
  EXPECT_GT(compared, 50);

  long ink_ours = 0, ink_theirs = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      ink_ours += 255 - ours.GetScanline(y)[x];
      ink_theirs += 255 - theirs.pixels[y * kWidth + x];
    }
  ASSERT_GT(ink_theirs, 0);
  EXPECT_NEAR(static_cast<double>(ink_ours) / ink_theirs, 1.0, 0.05)
      << ink_ours << " vs " << ink_theirs;
  cache.FreeCache();
  font.reset();
}

}  // namespace

}  // namespace text_runs_peer_test
