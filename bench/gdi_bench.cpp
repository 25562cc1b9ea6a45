// The GDI layer's blits and fills next to pixman doing the same work:
// BitBlt SRCCOPY against pixman_blt, PatBlt PATINVERT against a plain XOR
// loop, StretchDIBits of a 24-bit page-sized DIB at half size (COLORONCOLOR
// against pixman's nearest transform, HALFTONE against its bilinear one) and
// FillRect of 10,000 small rectangles against pixman_fill, and AlphaBlend of
// 10,000 small premultiplied icons (a note's drawing, 27 x 27) against
// pixman's OVER composite.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"

namespace {

constexpr int kW = 1920, kH = 1080;
constexpr int kPageW = 2550, kPageH = 3300, kHalfW = 1275, kHalfH = 1650;

BITMAPINFO Info(int w, int h, int bpp) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;  // top-down, as pixman's images
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = static_cast<WORD>(bpp);
  bi.bmiHeader.biCompression = BI_RGB;
  return bi;
}

// A memory DC over a 32-bit top-down section filled with noise.
struct Target {
  Target(int w, int h) : width(w), height(h) {
    dc = CreateCompatibleDC(nullptr);
    BITMAPINFO bi = Info(w, h, 32);
    bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    old = SelectObject(dc, bitmap);
    std::mt19937 rng(1);
    auto* p = static_cast<uint32_t*>(bits);
    for (int i = 0; i < w * h; ++i) p[i] = rng();
  }
  ~Target() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  uint32_t* pixels() { return static_cast<uint32_t*>(bits); }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  void* bits = nullptr;
  int width, height;
};

// The 24-bit page: rows padded to four bytes, as DIBs and pixman want them.
struct Page {
  Page() : stride((kPageW * 3 + 3) & ~3), bits(static_cast<size_t>(stride) * kPageH) {
    std::mt19937 rng(2);
    for (auto& b : bits) b = static_cast<uint8_t>(rng());
  }
  int stride;
  std::vector<uint8_t> bits;
};

void BM_Gdi_BitBltSrcCopy(benchmark::State& state) {
  Target src(kW, kH), dst(kW, kH);
  for (auto _ : state) BitBlt(dst.dc, 0, 0, kW, kH, src.dc, 0, 0, SRCCOPY);
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(BM_Gdi_BitBltSrcCopy)->Unit(benchmark::kMillisecond);

void BM_Pixman_Blt(benchmark::State& state) {
  Target src(kW, kH), dst(kW, kH);
  for (auto _ : state) pixman_blt(src.pixels(), dst.pixels(), kW, kW, 32, 32, 0, 0, 0, 0, kW, kH);
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(BM_Pixman_Blt)->Unit(benchmark::kMillisecond);

void BM_Gdi_PatBltPatInvert(benchmark::State& state) {
  Target dst(kW, kH);
  HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
  HGDIOBJ old = SelectObject(dst.dc, brush);
  for (auto _ : state) PatBlt(dst.dc, 0, 0, kW, kH, PATINVERT);
  SelectObject(dst.dc, old);
  DeleteObject(brush);
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(BM_Gdi_PatBltPatInvert)->Unit(benchmark::kMillisecond);

void BM_Plain_XorLoop(benchmark::State& state) {
  Target dst(kW, kH);
  for (auto _ : state) {
    uint32_t* p = dst.pixels();
    for (int i = 0; i < kW * kH; ++i) p[i] ^= 0x00123456u;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(BM_Plain_XorLoop)->Unit(benchmark::kMillisecond);

void GdiStretch(benchmark::State& state, int mode) {
  Page page;
  Target dst(kHalfW, kHalfH);
  BITMAPINFO bi = Info(kPageW, kPageH, 24);
  SetStretchBltMode(dst.dc, mode);
  for (auto _ : state)
    StretchDIBits(dst.dc, 0, 0, kHalfW, kHalfH, 0, 0, kPageW, kPageH, page.bits.data(), &bi,
                  DIB_RGB_COLORS, SRCCOPY);
  state.SetItemsProcessed(state.iterations() * kHalfW * kHalfH);
}

void PixmanStretch(benchmark::State& state, pixman_filter_t filter) {
  Page page;
  Target dst(kHalfW, kHalfH);
  pixman_image_t* s = pixman_image_create_bits(
      PIXMAN_r8g8b8, kPageW, kPageH, reinterpret_cast<uint32_t*>(page.bits.data()), page.stride);
  pixman_image_t* d =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, kHalfW, kHalfH, dst.pixels(), kHalfW * 4);
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(2.0), pixman_double_to_fixed(2.0));
  pixman_image_set_transform(s, &t);
  pixman_image_set_filter(s, filter, nullptr, 0);
  for (auto _ : state)
    pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, kHalfW, kHalfH);
  pixman_image_unref(s);
  pixman_image_unref(d);
  state.SetItemsProcessed(state.iterations() * kHalfW * kHalfH);
}

void BM_Gdi_StretchDIBitsColorOnColor(benchmark::State& state) { GdiStretch(state, COLORONCOLOR); }
BENCHMARK(BM_Gdi_StretchDIBitsColorOnColor)->Unit(benchmark::kMillisecond);
void BM_Pixman_StretchNearest(benchmark::State& state) {
  PixmanStretch(state, PIXMAN_FILTER_NEAREST);
}
BENCHMARK(BM_Pixman_StretchNearest)->Unit(benchmark::kMillisecond);
void BM_Gdi_StretchDIBitsHalftone(benchmark::State& state) { GdiStretch(state, HALFTONE); }
BENCHMARK(BM_Gdi_StretchDIBitsHalftone)->Unit(benchmark::kMillisecond);
void BM_Pixman_StretchBilinear(benchmark::State& state) {
  PixmanStretch(state, PIXMAN_FILTER_BILINEAR);
}
BENCHMARK(BM_Pixman_StretchBilinear)->Unit(benchmark::kMillisecond);

std::vector<RECT> SmallRects() {
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> x(0, kW - 40), y(0, kH - 40), s(4, 40);
  std::vector<RECT> rects(10000);
  for (RECT& r : rects) {
    r.left = x(rng);
    r.top = y(rng);
    r.right = r.left + s(rng);
    r.bottom = r.top + s(rng);
  }
  return rects;
}

void BM_Gdi_FillRect10000(benchmark::State& state) {
  Target dst(kW, kH);
  const auto rects = SmallRects();
  HBRUSH brush = CreateSolidBrush(RGB(0x20, 0x80, 0xC0));
  for (auto _ : state)
    for (const RECT& r : rects) FillRect(dst.dc, &r, brush);
  DeleteObject(brush);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Gdi_FillRect10000)->Unit(benchmark::kMillisecond);

void BM_Pixman_Fill10000(benchmark::State& state) {
  Target dst(kW, kH);
  const auto rects = SmallRects();
  for (auto _ : state)
    for (const RECT& r : rects)
      pixman_fill(dst.pixels(), kW, 32, r.left, r.top, r.right - r.left, r.bottom - r.top,
                  0x002080C0u);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Pixman_Fill10000)->Unit(benchmark::kMillisecond);

// A 27 x 27 premultiplied icon: a disc, opaque inside, translucent at its
// edge and transparent in the corners, as a rasterised note leaves it.
struct Icon {
  static constexpr int kSide = 27;
  Icon() : target(kSide, kSide) {
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const double dx = x - 13, dy = y - 13;
        const double d = 13.5 - std::sqrt(dx * dx + dy * dy);
        const uint32_t a = d >= 1 ? 255 : d <= 0 ? 0 : static_cast<uint32_t>(d * 255);
        target.pixels()[y * kSide + x] =
            a << 24 | (a * 0x20 / 255) << 16 | (a * 0x80 / 255) << 8 | (a * 0xC0 / 255);
      }
  }
  Target target;
};

void BM_Gdi_AlphaBlendSmall10000(benchmark::State& state) {
  Target dst(kW, kH);
  Icon icon;
  const auto rects = SmallRects();
  const BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  for (auto _ : state)
    for (const RECT& r : rects)
      AlphaBlend(dst.dc, r.left, r.top, Icon::kSide, Icon::kSide, icon.target.dc, 0, 0, Icon::kSide,
                 Icon::kSide, bf);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Gdi_AlphaBlendSmall10000)->Unit(benchmark::kMillisecond);

void BM_Pixman_OverSmall10000(benchmark::State& state) {
  Target dst(kW, kH);
  Icon icon;
  const auto rects = SmallRects();
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, dst.pixels(), kW * 4);
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, Icon::kSide, Icon::kSide,
                                               icon.target.pixels(), Icon::kSide * 4);
  for (auto _ : state)
    for (const RECT& r : rects)
      pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, r.left, r.top,
                               Icon::kSide, Icon::kSide);
  pixman_image_unref(s);
  pixman_image_unref(d);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Pixman_OverSmall10000)->Unit(benchmark::kMillisecond);

}  // namespace
