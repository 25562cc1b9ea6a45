// The 2-D graphics layer's fills: hatch, tile and gradient fills of a
// 100 x 100 path on 400 x 300 and 1920 x 1080 bitmap devices (the raster
// route, which copies the whole surface for each fill) and on a 1920 x 1080
// DIB section (the GDI+ route), each next to a solid fill of the same path
// on the same surface; and ShowText of 1,000 characters next to the
// device's DrawNormalText of the same glyph positions. Compare each fill
// with the solid one of its surface.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/ckl_widestring.h"
#include "base/kl_stream.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/ckl_textcharpos.h"
#include "pdf/graphics/ckl_unicodeencoding.h"
#include "xfa/widgets/graphics/ckl_color.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/graphics/ckl_path.h"
#include "xfa/widgets/graphics/ckl_pattern.h"
#include "xfa/widgets/graphics/ckl_shading.h"

namespace {

void EnsureEngine() {
  static bool started = [] {
    KL_InitGraphicsEngine();
    KL_SetGraphicsCodecModules(CKL_CodecModules::New());
    KL_InitWindowsDevices(true);
    return true;
  }();
  (void)started;
}

enum Fill { kSolid, kHatch, kTile, kAxial, kRadial };
enum Surface { kSmallBitmap, kLargeBitmap, kSection };

struct Paints {
  Paints() {
    hatch.Create(9, 0xFF000080, 0xFFFFFFFF, nullptr);
    (void)tile_bitmap.Create(17, 5, KL_DIB_Rgb);
    tile_bitmap.Clear(0xFF804020);
    tile.CreateFromBitmap(&tile_bitmap, 17, 5, nullptr);
    axial.CreateAxial({100, 100}, {200, 200}, 1, 1, 0xFFFF0000, 0xFF0000FF);
    radial.CreateRadial({150, 150}, {150, 150}, 0, 70, 1, 1, 0xFFFF0000, 0xFF0000FF);
    colours[kSolid].SetArgb(0xFF208040);
    colours[kHatch].SetPattern(&hatch, 0);
    colours[kTile].SetPattern(&tile, 0);
    colours[kAxial].SetShading(&axial);
    colours[kRadial].SetShading(&radial);
  }
  CKL_Pattern hatch, tile;
  CKL_Bitmap tile_bitmap;
  CKL_Shading axial, radial;
  CKL_Color colours[5];
};

void BM_Fill(benchmark::State& state) {
  EnsureEngine();
  static Paints paints;
  const auto fill = static_cast<Fill>(state.range(0));
  const auto surface = static_cast<Surface>(state.range(1));
  CKL_Graphics g;
  if (surface == kSmallBitmap)
    g.Create(400, 300, KL_DIB_Argb, 0, 1);
  else
    g.Create(1920, 1080, surface == kSection ? 32 : KL_DIB_Argb, surface == kSection, 1);
  CKL_Path path;
  path.Create();
  path.AddRectangle(100, 100, 100, 100);
  g.SetFillColor(&paints.colours[fill]);
  for (auto _ : state) benchmark::DoNotOptimize(g.FillPath(&path));
}
BENCHMARK(BM_Fill)
    ->ArgNames({"fill", "surface"})
    ->ArgsProduct({{kSolid, kHatch, kTile, kAxial, kRadial},
                   {kSmallBitmap, kLargeBitmap, kSection}})
    ->Unit(benchmark::kMicrosecond);

struct Text {
  Text() {
    EnsureEngine();
    IKL_FileRead* file =
        KL_CreateFileRead("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
    loaded = file && font.LoadFile(file);
    std::u16string units;
    for (int i = 0; i < 1000; ++i) units += static_cast<char16_t>(u'a' + i % 26);
    text = CKL_WideString(units.c_str());
  }
  CKL_Font font;
  bool loaded = false;
  CKL_WideString text;
};

void BM_ShowText(benchmark::State& state) {
  static Text text;
  if (!text.loaded) return state.SkipWithError("no font");
  CKL_Graphics g;
  g.Create(1920, 1080, KL_DIB_Argb, 0, 1);
  CKL_Color black(0xFF000000);
  g.SetFillColor(&black);
  g.SetFont(&text.font);
  g.SetFontSize(1.5f);
  const CKL_PointF at{0, 500};
  for (auto _ : state) benchmark::DoNotOptimize(g.ShowText(&at, &text.text));
}
BENCHMARK(BM_ShowText)->Unit(benchmark::kMicrosecond);

void BM_DrawNormalText(benchmark::State& state) {
  static Text text;
  if (!text.loaded) return state.SkipWithError("no font");
  CKL_BitmapDevice device;
  device.Create(1920, 1080, KL_DIB_Argb, 0, nullptr);
  std::unique_ptr<IKL_FontEncoding> encoding(KL_CreateUnicodeEncoding(&text.font));
  std::vector<CKL_TextCharPos> positions(1000);
  float x = 0;
  for (int i = 0; i < 1000; ++i) {
    CKL_TextCharPos& pos = positions[i];
    pos.glyph_index = encoding->GlyphFromCharCode(text.text[i]);
    pos.font_char_width = text.font.GetGlyphWidth(pos.glyph_index);
    pos.origin_x = x;
    pos.origin_y = 500;
    pos.glyph_adjust = 1;
    pos.adjust_matrix[0] = -1;
    x += pos.font_char_width * 1.5f * 0.001f;
  }
  const CKL_Matrix matrix(1, 0, 0, 1, 0, 1.5f);
  for (auto _ : state) {
    benchmark::DoNotOptimize(device.DrawNormalText(1000, positions.data(), &text.font,
                                                   KL_GetGraphicsModule()->GetFontCache(), -1.5f,
                                                   &matrix, 0xFF000000, 1));
  }
}
BENCHMARK(BM_DrawNormalText)->Unit(benchmark::kMicrosecond);

}  // namespace
