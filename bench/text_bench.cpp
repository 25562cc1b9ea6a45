// A text page of 10,000 glyphs of Liberation Sans in lines of 8 to 14
// points, drawn in grey mode at 100 and 300 dpi through the bitmap device
// (glyph cache warm), next to cairo showing the same glyph runs through the
// same font file (cairo_ft_font_face_create_for_ft_face) on an RGB24 image
// surface. Compare each pair's times.
#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_fontcache.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/ckl_textcharpos.h"

namespace {

constexpr char kFontPath[] = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
constexpr int kGlyphs = 10000;
constexpr float kPageWidth = 612, kPageHeight = 792;

struct Line {
  float size;
  std::vector<CKL_TextCharPos> glyphs;  // origins in points, y up
};

struct Page {
  std::vector<uint8_t> data;
  std::unique_ptr<CKL_Font> font;
  std::vector<Line> lines;
};

Page& GetPage() {
  static Page* page = [] {
    KL_InitGraphicsEngine();
    auto* p = new Page;
    std::ifstream in(kFontPath, std::ios::binary);
    p->data.assign(std::istreambuf_iterator<char>(in), {});
    p->font = std::make_unique<CKL_Font>();
    if (p->data.empty() ||
        !p->font->LoadEmbedded(p->data.data(), static_cast<KL_UINT32>(p->data.size())))
      return p;
    FT_Face face = p->font->GetFace();
    std::mt19937 random(7);
    const char* words = "the quick brown fox jumps over a lazy dog PACK MY BOX 0123456789 ";
    int placed = 0, next = 0;
    float y = kPageHeight - 20;
    while (placed < kGlyphs) {
      Line line;
      line.size = static_cast<float>(8 + random() % 7);
      float x = 20;
      while (x < kPageWidth - 40 && placed < kGlyphs) {
        const char c = words[next++ % 66];
        CKL_TextCharPos cp;
        cp.glyph_index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
        cp.origin_x = x;
        cp.origin_y = y;
        line.glyphs.push_back(cp);
        x += p->font->GetGlyphWidth(cp.glyph_index) * line.size / 1000;
        ++placed;
      }
      p->lines.push_back(std::move(line));
      y -= 1.2f * 14 * 0.6f;
      if (y < 20) y = kPageHeight - 20 - static_cast<float>(random() % 7);
    }
    return p;
  }();
  return *page;
}

void BM_DeviceText(benchmark::State& state) {
  Page& page = GetPage();
  if (page.lines.empty()) return state.SkipWithError("Liberation Sans missing");
  const float scale = static_cast<float>(state.range(0)) / 72;
  const int width = static_cast<int>(kPageWidth * scale),
            height = static_cast<int>(kPageHeight * scale);
  CKL_BitmapDevice device;
  if (!device.Create(width, height, KL_DIB_Rgb, 0, nullptr)) return state.SkipWithError("bitmap");
  const CKL_Matrix matrix(scale, 0, 0, -scale, 0, static_cast<KL_FLOAT>(height));
  CKL_FontCache cache;
  auto draw = [&] {
    for (const Line& line : page.lines)
      device.DrawNormalText(static_cast<KL_INT32>(line.glyphs.size()), line.glyphs.data(),
                            page.font.get(), &cache, line.size, &matrix, 0xFF000000, 0);
  };
  draw();  // warm the cache
  for (auto _ : state) {
    device.GetBitmap()->Clear(0xFFFFFFFF);
    draw();
  }
}
BENCHMARK(BM_DeviceText)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CairoText(benchmark::State& state) {
  Page& page = GetPage();
  if (page.lines.empty()) return state.SkipWithError("Liberation Sans missing");
  const double scale = static_cast<double>(state.range(0)) / 72;
  const int width = static_cast<int>(kPageWidth * scale),
            height = static_cast<int>(kPageHeight * scale);
  // A face of cairo's own over the same bytes: cairo sets sizes and
  // transforms on the faces it is given.
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_Init_FreeType(&library);
  FT_New_Memory_Face(library, page.data.data(), static_cast<FT_Long>(page.data.size()), 0, &face);
  cairo_font_face_t* font_face = cairo_ft_font_face_create_for_ft_face(face, 0);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_font_face(cr, font_face);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  std::vector<std::vector<cairo_glyph_t>> runs;
  for (const Line& line : page.lines) {
    std::vector<cairo_glyph_t> run;
    for (const CKL_TextCharPos& cp : line.glyphs)
      run.push_back({cp.glyph_index, cp.origin_x * scale, height - cp.origin_y * scale});
    runs.push_back(std::move(run));
  }
  auto draw = [&] {
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (size_t i = 0; i < runs.size(); ++i) {
      cairo_set_font_size(cr, page.lines[i].size * scale);
      cairo_show_glyphs(cr, runs[i].data(), static_cast<int>(runs[i].size()));
    }
    cairo_surface_flush(surface);
  };
  draw();
  for (auto _ : state) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    draw();
  }
  cairo_font_options_destroy(options);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  cairo_font_face_destroy(font_face);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}
BENCHMARK(BM_CairoText)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
