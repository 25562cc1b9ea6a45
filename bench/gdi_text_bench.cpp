// The GDI layer's text next to FreeType and fontconfig doing the same work:
// ExtTextOutW of a 2,000-character paragraph at 12 px grey on a 32-bit
// surface (cold: a fresh realisation each time; warm: cached glyphs) against
// FT_Load_Char + FT_Render_Glyph + the same blend; GetTextExtentPoint32W
// against summing FreeType advances; a CreateFontIndirectW + select +
// measure + delete cycle against FcFontMatch of the same pattern.
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"

namespace {

constexpr int kW = 1200, kH = 400, kEm = 12, kLine = 15;

std::u16string Paragraph() {
  const std::u16string words[] = {u"the ",   u"quick ",  u"brown ",  u"fox ",   u"jumps ",
                                  u"over ",  u"lazy ",   u"dogs, ",  u"while ", u"Zephyr ",
                                  u"vexed ", u"jocund ", u"kings; ", u"42 ",    u"(MIX) "};
  std::u16string s;
  for (size_t i = 0; s.size() < 2000; ++i) s += words[(i * 7) % 15];
  s.resize(2000);
  return s;
}

struct Surface {
  Surface() {
    dc = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = kW;
    bi.bmiHeader.biHeight = -kH;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    old = SelectObject(dc, bitmap);
  }
  ~Surface() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  void* bits = nullptr;
};

LOGFONTW Sans(int orientation = 0) {
  LOGFONTW lf{};
  lf.lfHeight = -kEm;
  lf.lfOrientation = orientation;  // a distinct record realises afresh
  const char16_t name[] = u"Liberation Sans";
  for (size_t i = 0; name[i]; ++i) lf.lfFaceName[i] = name[i];
  return lf;
}

// The paragraph in lines of 100 characters.
void DrawParagraph(HDC dc, const std::u16string& text) {
  for (size_t at = 0, line = 0; at < text.size(); at += 100, ++line)
    ExtTextOutW(dc, 2, static_cast<int>(2 + line * kLine), 0, nullptr, text.data() + at, 100,
                nullptr);
}

void BM_Gdi_ExtTextOutCold(benchmark::State& state) {
  Surface s;
  const auto text = Paragraph();
  SetBkMode(s.dc, TRANSPARENT);
  int n = 0;
  for (auto _ : state) {
    const LOGFONTW lf = Sans(++n);
    HFONT f = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(s.dc, f);
    DrawParagraph(s.dc, text);
    SelectObject(s.dc, old);
    DeleteObject(f);
  }
}
BENCHMARK(BM_Gdi_ExtTextOutCold)->Unit(benchmark::kMillisecond);

void BM_Gdi_ExtTextOutWarm(benchmark::State& state) {
  Surface s;
  const auto text = Paragraph();
  SetBkMode(s.dc, TRANSPARENT);
  const LOGFONTW lf = Sans();
  HFONT f = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(s.dc, f);
  DrawParagraph(s.dc, text);
  for (auto _ : state) DrawParagraph(s.dc, text);
  SelectObject(s.dc, old);
  DeleteObject(f);
}
BENCHMARK(BM_Gdi_ExtTextOutWarm)->Unit(benchmark::kMillisecond);

std::string SansFile() {
  FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>("Liberation Sans"));
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult r;
  FcPattern* m = FcFontMatch(nullptr, p, &r);
  FcChar8* file = nullptr;
  std::string out;
  if (m && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch)
    out = reinterpret_cast<const char*>(file);
  if (m) FcPatternDestroy(m);
  FcPatternDestroy(p);
  return out;
}

// Liberation Sans opened with FreeType at the em size; face is null when
// it cannot be opened.
struct SansFace {
  SansFace() {
    FT_Init_FreeType(&lib);
    if (FT_New_Face(lib, SansFile().c_str(), 0, &face) != 0) {
      face = nullptr;
      return;
    }
    FT_Set_Pixel_Sizes(face, kEm, kEm);
  }
  ~SansFace() {
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(lib);
  }
  SansFace(const SansFace&) = delete;
  SansFace& operator=(const SansFace&) = delete;

  FT_Library lib = nullptr;
  FT_Face face = nullptr;
};

// FreeType alone: load, render and blend each character at pen positions
// from its advances, onto the same kind of surface.
void BM_FreeType_LoadRenderBlend(benchmark::State& state) {
  const SansFace sans;
  if (!sans.face) {
    state.SkipWithError("no Liberation Sans");
    return;
  }
  const FT_Face face = sans.face;
  std::vector<uint32_t> pixels(static_cast<size_t>(kW) * kH);
  const auto text = Paragraph();
  const uint32_t colour = 0;
  for (auto _ : state) {
    for (size_t at = 0, line = 0; at < text.size(); at += 100, ++line) {
      long pen = 2;
      const long base = 2 + static_cast<long>(line) * kLine + 11;
      for (size_t i = at; i < at + 100; ++i) {
        if (FT_Load_Char(face, text[i], FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
          continue;
        const FT_GlyphSlot g = face->glyph;
        for (unsigned row = 0; row < g->bitmap.rows; ++row) {
          const long y = base - g->bitmap_top + row;
          if (y < 0 || y >= kH) continue;
          for (unsigned col = 0; col < g->bitmap.width; ++col) {
            const long x = pen + g->bitmap_left + col;
            const unsigned cov = g->bitmap.buffer[row * g->bitmap.pitch + col];
            if (!cov || x < 0 || x >= kW) continue;
            uint32_t& d = pixels[static_cast<size_t>(y) * kW + x];
            uint32_t out = 0;
            for (int s = 0; s < 24; s += 8) {
              const uint32_t tc = (colour >> s) & 0xFF, dv = (d >> s) & 0xFF;
              out |= ((tc * cov + dv * (255 - cov) + 127) / 255) << s;
            }
            d = out;
          }
        }
        pen += (g->advance.x + 32) >> 6;
      }
    }
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_FreeType_LoadRenderBlend)->Unit(benchmark::kMillisecond);

void BM_Gdi_GetTextExtentPoint32(benchmark::State& state) {
  Surface s;
  const auto text = Paragraph();
  const LOGFONTW lf = Sans();
  HFONT f = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(s.dc, f);
  SIZE size;
  for (auto _ : state) {
    GetTextExtentPoint32W(s.dc, text.data(), static_cast<int>(text.size()), &size);
    benchmark::DoNotOptimize(size);
  }
  SelectObject(s.dc, old);
  DeleteObject(f);
}
BENCHMARK(BM_Gdi_GetTextExtentPoint32)->Unit(benchmark::kMicrosecond);

void BM_FreeType_SumAdvances(benchmark::State& state) {
  const SansFace sans;
  if (!sans.face) {
    state.SkipWithError("no Liberation Sans");
    return;
  }
  const FT_Face face = sans.face;
  const auto text = Paragraph();
  for (auto _ : state) {
    long sum = 0;
    for (char16_t c : text)
      if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0) sum += (face->glyph->advance.x + 32) >> 6;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_FreeType_SumAdvances)->Unit(benchmark::kMicrosecond);

void BM_Gdi_CreateSelectMeasureDelete(benchmark::State& state) {
  Surface s;
  SIZE size;
  int n = 0;
  for (auto _ : state) {
    const LOGFONTW lf = Sans(++n);
    HFONT f = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(s.dc, f);
    GetTextExtentPoint32W(s.dc, u"Measure", 7, &size);
    SelectObject(s.dc, old);
    DeleteObject(f);
    benchmark::DoNotOptimize(size);
  }
}
BENCHMARK(BM_Gdi_CreateSelectMeasureDelete)->Unit(benchmark::kMicrosecond);

void BM_Fontconfig_FcFontMatch(benchmark::State& state) {
  for (auto _ : state) {
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>("Liberation Sans"));
    FcPatternAddInteger(p, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(p, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(p, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult r;
    FcPattern* m = FcFontMatch(nullptr, p, &r);
    benchmark::DoNotOptimize(m);
    if (m) FcPatternDestroy(m);
    FcPatternDestroy(p);
  }
}
BENCHMARK(BM_Fontconfig_FcFontMatch)->Unit(benchmark::kMicrosecond);

}  // namespace
