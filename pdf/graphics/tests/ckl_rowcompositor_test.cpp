#include "pdf/graphics/ckl_rowcompositor.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/tests/containers_test_allocator.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/internal/rowcompositor_kernels.h"
#include "pdf/graphics/kl_blend.h"
#include "pdf/graphics/kl_cmyk.h"
#include "pdf/graphics/tests/iso_blend_reference.h"

namespace {

using Bytes = std::vector<KL_BYTE>;

TEST(RowCompositorInitTest, RefusalsAndSelectionCodes) {
  struct Case {
    const char* name;
    KL_INT32 dest, src, blend;
    bool clip, ok;
    KL_INT32 code;
  };
  const Case cases[] = {
      {"1-bit destination", KL_DIB_1bppRgb, KL_DIB_Argb, 0, false, false, 0},
      {"RGB onto CMYK", KL_DIB_Cmyk, KL_DIB_Rgb, 0, false, false, 0},
      {"palette onto CMYK", KL_DIB_Cmyk, KL_DIB_8bppRgb, 0, false, false, 0},
      {"CMYK onto RGB", KL_DIB_Rgb, KL_DIB_Cmyk, 0, false, true, 16 + 1 + 2 + 4},
      {"ARGB over ARGB", KL_DIB_Argb, KL_DIB_Argb, 0, false, true, 4},
      {"ARGB over RGB, multiply, clip", KL_DIB_Rgb, KL_DIB_Argb, 1, true, true, 2 + 8},
      {"CMYK with alpha onto CMYK with alpha", KL_DIB_Cmyka, KL_DIB_Cmyka, 1, true, true, 56},
      {"1-bit palette onto ARGB", KL_DIB_Argb, KL_DIB_1bppRgb, 0, false, true, 1 + 2 + 8},
      {"8-bit CMYK onto CMYK", KL_DIB_Cmyk, KL_DIB_8bppCmyk, 0, false, true, 4},
      {"palette onto a byte mask", KL_DIB_8bppMask, KL_DIB_8bppRgb, 0, false, true, 0},
  };
  for (const Case& c : cases) {
    CKL_RowCompositor compositor;
    EXPECT_EQ(compositor.Init(c.dest, c.src, nullptr, 0, c.blend, c.clip), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(compositor.GetSelectionCode(), c.code) << c.name;
    }
  }
  CKL_RowCompositor argb_mask;
  EXPECT_FALSE(argb_mask.Init(KL_DIB_Cmyk, KL_DIB_8bppMask, nullptr, 0xFF112233, 0, false));
  CKL_RowCompositor cmyk_mask;
  EXPECT_TRUE(
      cmyk_mask.Init(KL_DIB_Cmyk, KL_DIB_8bppMask, nullptr, 0x11223344, 0, false, false, 0x1FF));
  EXPECT_EQ(cmyk_mask.GetMaskAlpha(), 0xFF);
  EXPECT_EQ(cmyk_mask.GetMaskChannel(3), 0x44);
}

TEST(RowCompositorInitTest, PreparedPalettes) {
  CKL_RowCompositor mono;
  ASSERT_TRUE(mono.Init(KL_DIB_Rgb, KL_DIB_1bppRgb, nullptr, 0, 0, false));
  ASSERT_TRUE(mono.GetArgbPalette());
  EXPECT_EQ(mono.GetArgbPalette()[0], 0xFF000000u);
  EXPECT_EQ(mono.GetArgbPalette()[1], 0xFFFFFFFFu);

  const KL_UINT32 palette[2] = {0xFF0000FF, 0xFFFF0000};
  CKL_RowCompositor gray;
  ASSERT_TRUE(gray.Init(KL_DIB_8bppRgb, KL_DIB_1bppRgb, palette, 0, 0, false));
  EXPECT_EQ(gray.GetGrayPalette()[0], 11 * 255 / 100);
  EXPECT_EQ(gray.GetGrayPalette()[1], 30 * 255 / 100);

  const KL_UINT32 cmyk_palette[2] = {0x000000FF, 0};
  CKL_RowCompositor cmyk;
  ASSERT_TRUE(cmyk.Init(KL_DIB_Rgb, KL_DIB_1bppCmyk, cmyk_palette, 0, 0, false));
  KL_BYTE r, g, b;
  KL_CmykToRgbBytes(0, 0, 0, 255, r, g, b);
  EXPECT_EQ(cmyk.GetArgbPalette()[0], 0xFF000000u | r << 16 | g << 8 | b);
}

// One pixel row through CompositeRgbRow or CompositeCmykRow.
struct RowCase {
  const char* name;
  KL_INT32 dest_format, src_format, blend;
  Bytes dest, src;
  Bytes clip, src_alpha, dest_alpha;  // empty: none
  Bytes want_dest, want_dest_alpha;
  bool byte_order = false;
};

void RunRow(const RowCase& c) {
  CKL_RowCompositor compositor;
  ASSERT_TRUE(compositor.Init(c.dest_format, c.src_format, nullptr, 0, c.blend, !c.clip.empty(),
                              c.byte_order))
      << c.name;
  Bytes dest = c.dest, dest_alpha = c.dest_alpha;
  const KL_INT32 width = static_cast<KL_INT32>(c.dest.size() / ((c.dest_format & 0xFF) / 8));
  auto or_null = [](const Bytes& v) { return v.empty() ? nullptr : v.data(); };
  if ((c.src_format >> 8) & KL_DIB_FLAG_CMYK)
    compositor.CompositeCmykRow(dest.data(), c.src.data(), width, or_null(c.clip),
                                or_null(c.src_alpha),
                                dest_alpha.empty() ? nullptr : dest_alpha.data());
  else
    compositor.CompositeRgbRow(dest.data(), c.src.data(), width, or_null(c.clip),
                               or_null(c.src_alpha),
                               dest_alpha.empty() ? nullptr : dest_alpha.data());
  EXPECT_EQ(dest, c.want_dest) << c.name << " (code " << compositor.GetSelectionCode() << ")";
  EXPECT_EQ(dest_alpha, c.want_dest_alpha) << c.name;
}

TEST(RowCompositorTest, BitmapSourceExamples) {
  // clang-format off
  const RowCase cases[] = {
      // na = 128 + 128 - 64 = 192, r = 170: 0 under 255 becomes 170.
      {"code 0 normal", KL_DIB_Argb, KL_DIB_Argb, KL_BLEND_NORMAL,
       {0, 0, 0, 128}, {255, 255, 255, 128}, {}, {}, {}, {170, 170, 170, 192}, {}},
      // B = 78, w = 138, channel = (170 x 138 + 85 x 100) / 255 = 125.
      {"code 0 multiply", KL_DIB_Argb, KL_DIB_Argb, KL_BLEND_MULTIPLY,
       {100, 100, 100, 128}, {200, 200, 200, 128}, {}, {}, {}, {125, 125, 125, 192}, {}},
      {"code 1 transparent backdrop", KL_DIB_Argb, KL_DIB_Rgb, KL_BLEND_MULTIPLY,
       {9, 9, 9, 0}, {1, 2, 3}, {}, {}, {}, {1, 2, 3, 255}, {}},
      {"code 9 transparent backdrop", KL_DIB_Argb, KL_DIB_Rgb, KL_BLEND_MULTIPLY,
       {9, 9, 9, 0}, {1, 2, 3}, {77}, {}, {}, {1, 2, 3, 77}, {}},
      {"code 5 copies with alpha 255", KL_DIB_Argb, KL_DIB_Rgb32, KL_BLEND_NORMAL,
       {9, 9, 9, 30}, {1, 2, 3, 4}, {}, {}, {}, {1, 2, 3, 255}, {}},
      {"code 7 block copy", KL_DIB_Rgb, KL_DIB_Rgb, KL_BLEND_NORMAL,
       {0, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6}, {}, {}, {}, {1, 2, 3, 4, 5, 6}, {}},
      {"code 7 from 32 bits", KL_DIB_Rgb, KL_DIB_Rgb32, KL_BLEND_NORMAL,
       {0, 0, 0}, {1, 2, 3, 4}, {}, {}, {}, {1, 2, 3}, {}},
      // (204 x 9 + 51 x 255) / 255 = 58.
      {"code 15 clip 0 skips", KL_DIB_Rgb, KL_DIB_Rgb, KL_BLEND_NORMAL,
       {9, 9, 9, 9, 9, 9}, {0, 0, 0, 255, 255, 255}, {0, 51}, {}, {}, {9, 9, 9, 58, 58, 58}, {}},
      {"code 6 source alpha", KL_DIB_Rgb, KL_DIB_Argb, KL_BLEND_NORMAL,
       {0, 0, 0}, {255, 255, 255, 51}, {}, {}, {}, {51, 51, 51}, {}},
      {"code 3 difference", KL_DIB_Rgb32, KL_DIB_Rgb, KL_BLEND_DIFFERENCE,
       {10, 250, 0, 7}, {250, 10, 0}, {}, {}, {}, {240, 240, 0, 7}, {}},
      {"0x218 source over 0x218 destination", KL_DIB_Rgba, KL_DIB_Rgba, KL_BLEND_NORMAL,
       {0, 0, 0}, {255, 255, 255}, {}, {128}, {128}, {170, 170, 170}, {192}},
      {"code 57 transparent backdrop", KL_DIB_Cmyka, KL_DIB_Cmyk, KL_BLEND_MULTIPLY,
       {9, 9, 9, 9}, {1, 2, 3, 4}, {66}, {}, {0}, {1, 2, 3, 4}, {66}},
      {"code 51 CMYK multiply of full ink over none", KL_DIB_Cmyk, KL_DIB_Cmyk, KL_BLEND_MULTIPLY,
       {0, 0, 0, 0}, {255, 255, 255, 255}, {}, {}, {}, {255, 255, 255, 255}, {}},
      {"code 55 CMYK copy", KL_DIB_Cmyk, KL_DIB_Cmyk, KL_BLEND_NORMAL,
       {0, 0, 0, 0}, {1, 2, 3, 4}, {}, {}, {}, {1, 2, 3, 4}, {}},
      {"code 49 CMYK over opaque backdrop", KL_DIB_Cmyka, KL_DIB_Cmyk, KL_BLEND_MULTIPLY,
       {0, 0, 0, 0}, {255, 255, 255, 255}, {}, {}, {255}, {255, 255, 255, 255}, {255}},
      {"gray under hue keeps the backdrop", KL_DIB_8bppRgb, KL_DIB_Rgb, KL_BLEND_HUE,
       {77}, {0, 0, 255}, {}, {}, {}, {77}, {}},
      {"gray under luminosity takes the source", KL_DIB_8bppRgb, KL_DIB_Rgb, KL_BLEND_LUMINOSITY,
       {77}, {0, 0, 255}, {}, {}, {}, {76}, {}},
      {"gray with alpha, transparent backdrop", KL_DIB_8bppRgba, KL_DIB_Rgb, KL_BLEND_NORMAL,
       {77}, {0, 0, 255}, {100}, {}, {0}, {76}, {100}},
      // No ink is white: gray 255, ink 0.
      {"8-bit CMYK destination holds ink", KL_DIB_8bppCmyk, KL_DIB_Cmyk, KL_BLEND_NORMAL,
       {200}, {0, 0, 0, 0}, {}, {}, {}, {0}, {}},
      {"coverage of an opaque source", KL_DIB_8bppMask, KL_DIB_Rgb, KL_BLEND_NORMAL,
       {0, 10, 200}, {1, 1, 1, 1, 1, 1, 1, 1, 1}, {}, {}, {}, {255, 255, 255}, {}},
      {"coverage with source alpha", KL_DIB_8bppMask, KL_DIB_Argb, KL_BLEND_NORMAL,
       {0, 128}, {1, 1, 1, 128, 1, 1, 1, 128}, {}, {}, {}, {128, 192}, {}},
      {"CMYK source onto RGB through the table", KL_DIB_Rgb, KL_DIB_Cmyk, KL_BLEND_NORMAL,
       {0, 0, 0}, {0, 0, 0, 0}, {}, {}, {}, {255, 255, 255}, {}},
      {"byte order: opaque 32-bit source onto ARGB", KL_DIB_Argb, KL_DIB_Rgb32, KL_BLEND_NORMAL,
       {0, 0, 0, 0}, {1, 2, 3, 4}, {}, {}, {}, {3, 2, 1, 255}, {}, true},
      {"byte order: 24-bit copy", KL_DIB_Rgb, KL_DIB_Rgb, KL_BLEND_NORMAL,
       {0, 0, 0}, {1, 2, 3}, {}, {}, {}, {3, 2, 1}, {}, true},
      {"byte order on an 8-bit destination paints nothing", KL_DIB_8bppRgb, KL_DIB_Rgb,
       KL_BLEND_NORMAL, {5}, {1, 2, 3}, {}, {}, {}, {5}, {}, true},
  };
  // clang-format on
  for (const RowCase& c : cases) RunRow(c);
}

// An independent model of the compositing forms, pixel by pixel on doubles
// kept integral, written from the definitions: it checks that every
// selection code reaches the right form with the right bytes.
struct Pixel {
  int c[4];
  int alpha;
};

int ModelChannel(int mode, int b, int s, bool cmyk) {
  return cmyk ? 255 - KL_BlendChannel(mode, 255 - b, 255 - s) : KL_BlendChannel(mode, b, s);
}

Pixel Model(int mode, Pixel back, Pixel src, int sa, bool dest_alpha, int channels) {
  const bool cmyk = channels == 4;
  int blended[4];
  if (mode >= KL_BLEND_NONSEPARABLE) {
    KL_BYTE s[4], b[4];
    for (int k = 0; k < 4; ++k) {
      s[k] = static_cast<KL_BYTE>(src.c[k]);
      b[k] = static_cast<KL_BYTE>(back.c[k]);
    }
    if (cmyk)
      KL_BlendCmyk(mode, s, b, blended);
    else
      KL_BlendRgb(mode, s, b, blended);
  } else {
    for (int k = 0; k < channels; ++k) blended[k] = ModelChannel(mode, back.c[k], src.c[k], cmyk);
  }
  Pixel out = back;
  if (!dest_alpha) {
    if (sa == 0) return out;
    for (int k = 0; k < channels; ++k) out.c[k] = ((255 - sa) * back.c[k] + sa * blended[k]) / 255;
    return out;
  }
  if (back.alpha == 0) {
    for (int k = 0; k < channels; ++k) out.c[k] = src.c[k];
    out.alpha = sa;
    return out;
  }
  if (sa == 0) return out;
  const int na = back.alpha + sa - back.alpha * sa / 255;
  const int r = sa * 255 / na;
  for (int k = 0; k < channels; ++k) {
    const int w =
        mode == 0 ? src.c[k] : ((255 - back.alpha) * src.c[k] + back.alpha * blended[k]) / 255;
    out.c[k] = (r * w + (255 - r) * back.c[k]) / 255;
  }
  out.alpha = na;
  return out;
}

TEST(RowCompositorTest, EverySelectionCodeFollowsTheForms) {
  const KL_INT32 rgb_sources[] = {KL_DIB_Rgb, KL_DIB_Rgb32, KL_DIB_Argb, KL_DIB_Rgba};
  const KL_INT32 rgb_dests[] = {KL_DIB_Rgb, KL_DIB_Rgb32, KL_DIB_Argb, KL_DIB_Rgba};
  const KL_INT32 cmyk_formats[] = {KL_DIB_Cmyk, KL_DIB_Cmyka};
  const KL_INT32 modes[] = {KL_BLEND_NORMAL, KL_BLEND_MULTIPLY, KL_BLEND_SOFTLIGHT, KL_BLEND_HUE,
                            KL_BLEND_LUMINOSITY};
  std::mt19937 random(29);
  constexpr int kWidth = 64;
  auto run = [&](KL_INT32 dest_format, KL_INT32 src_format, int mode, bool clip) {
    const bool cmyk = (dest_format >> 8) & KL_DIB_FLAG_CMYK;
    const int channels = cmyk ? 4 : 3;
    const int dest_bpp = (dest_format & 0xFF) / 8, src_bpp = (src_format & 0xFF) / 8;
    const bool src_alpha = (src_format >> 8) & KL_DIB_FLAG_ALPHA;
    const bool dest_alpha = (dest_format >> 8) & KL_DIB_FLAG_ALPHA;
    Bytes dest(kWidth * dest_bpp), src(kWidth * src_bpp), clip_row(kWidth), src_extra(kWidth),
        dest_extra(kWidth);
    for (auto* v : {&dest, &src, &clip_row, &src_extra, &dest_extra})
      for (KL_BYTE& b : *v)
        b = static_cast<KL_BYTE>(random() % 4 == 0 ? (random() % 2) * 255 : random());
    const Bytes dest_before = dest, dest_extra_before = dest_extra;
    CKL_RowCompositor compositor;
    ASSERT_TRUE(compositor.Init(dest_format, src_format, nullptr, 0, mode, clip));
    if (cmyk)
      compositor.CompositeCmykRow(dest.data(), src.data(), kWidth, clip ? clip_row.data() : nullptr,
                                  src_extra.data(), dest_extra.data());
    else
      compositor.CompositeRgbRow(dest.data(), src.data(), kWidth, clip ? clip_row.data() : nullptr,
                                 src_extra.data(), dest_extra.data());
    for (int i = 0; i < kWidth; ++i) {
      Pixel back{}, s{};
      for (int k = 0; k < channels; ++k) {
        back.c[k] = dest_before[i * dest_bpp + k];
        s.c[k] = src[i * src_bpp + k];
      }
      back.alpha = dest_format == KL_DIB_Argb ? dest_before[i * 4 + 3] : dest_extra_before[i];
      int a = !src_alpha ? 255 : src_format == KL_DIB_Argb ? src[i * 4 + 3] : src_extra[i];
      const int sa = clip ? clip_row[i] * a / 255 : a;
      const Pixel want = Model(mode, back, s, sa, dest_alpha, channels);
      for (int k = 0; k < channels; ++k)
        ASSERT_EQ(dest[i * dest_bpp + k], want.c[k])
            << std::hex << "dest 0x" << dest_format << " src 0x" << src_format << std::dec
            << " mode " << mode << " clip " << clip << " pixel " << i << " channel " << k;
      // The fourth byte of 0x020 is left alone, except by the block copy of
      // 32-bit rows.
      if (dest_format == KL_DIB_Rgb32) {
        const bool block_copy = src_format == KL_DIB_Rgb32 && mode == 0 && !clip;
        ASSERT_EQ(dest[i * 4 + 3], block_copy ? src[i * 4 + 3] : dest_before[i * 4 + 3]);
      }
      if (dest_alpha) {
        const int got = dest_format == KL_DIB_Argb ? dest[i * 4 + 3] : dest_extra[i];
        ASSERT_EQ(got, want.alpha) << "alpha, dest 0x" << std::hex << dest_format;
      }
    }
  };
  for (int mode : modes)
    for (bool clip : {false, true}) {
      for (KL_INT32 d : rgb_dests)
        for (KL_INT32 s : rgb_sources) run(d, s, mode, clip);
      for (KL_INT32 d : cmyk_formats)
        for (KL_INT32 s : cmyk_formats) run(d, s, mode, clip);
    }
}

TEST(RowCompositorTest, RowCacheFailureLeavesTheRowUnchanged) {
  CKL_RowCompositor compositor;
  ASSERT_TRUE(compositor.Init(KL_DIB_Rgb, KL_DIB_Cmyk, nullptr, 0, 0, false));
  Bytes dest = {1, 2, 3, 4, 5, 6};
  const Bytes src(8, 0);
  {
    ScopedTestAllocator allocator;
    allocator.FailAll(true);
    compositor.CompositeCmykRow(dest.data(), src.data(), 2, nullptr);
  }
  EXPECT_EQ(dest, (Bytes{1, 2, 3, 4, 5, 6}));
  compositor.CompositeCmykRow(dest.data(), src.data(), 2, nullptr);
  EXPECT_EQ(dest, (Bytes{255, 255, 255, 255, 255, 255}));
}

// Palette and mask sources.
TEST(RowCompositorTest, MaskExamples) {
  // sa = 255 x 128 x 255 / 65025 = 128: 0 becomes 128, 128 becomes 192.
  CKL_RowCompositor coverage;
  ASSERT_TRUE(coverage.Init(KL_DIB_8bppMask, KL_DIB_8bppMask, nullptr, 0xFF000000, 0, true));
  Bytes dest = {0, 128};
  const Bytes mask = {255, 255}, clip = {128, 128};
  coverage.CompositeByteMaskRow(dest.data(), mask.data(), 2, clip.data());
  EXPECT_EQ(dest, (Bytes{128, 192}));

  // From bit offset 5: pixel 0 is bit 2 of byte 0, pixel 3 bit 7 of byte 1.
  CKL_RowCompositor bits;
  ASSERT_TRUE(bits.Init(KL_DIB_8bppRgb, KL_DIB_1bppMask, nullptr, 0xFFFFFFFF, 0, false));
  Bytes gray(4, 0);
  const Bytes row = {0x04, 0x80};  // bits 5 and 8 set
  bits.CompositeBitMaskRow(gray.data(), row.data(), 5, 4, nullptr);
  EXPECT_EQ(gray, (Bytes{255, 0, 0, 255}));

  // Onto 0x620 the backdrop alpha comes from the mask row; a transparent
  // pixel takes the clipped coverage as alpha.
  CKL_RowCompositor cmyka;
  ASSERT_TRUE(
      cmyka.Init(KL_DIB_Cmyka, KL_DIB_1bppMask, nullptr, 0x10203040, 0, true, false, 0x1FF));
  Bytes cmyk_dest = {255, 255, 255, 255, 9, 9, 9, 9};
  Bytes cmyk_alpha = {0, 255};
  const Bytes on = {0xC0}, half = {100, 255};
  cmyka.CompositeBitMaskRow(cmyk_dest.data(), on.data(), 0, 2, half.data(), cmyk_alpha.data());
  EXPECT_EQ(cmyk_dest, (Bytes{0x10, 0x20, 0x30, 0x40, 0x10, 0x20, 0x30, 0x40}));
  EXPECT_EQ(cmyk_alpha, (Bytes{100, 255}));

  // Multiply onto 0x420 blends K too.
  CKL_RowCompositor multiply;
  ASSERT_TRUE(multiply.Init(KL_DIB_Cmyk, KL_DIB_1bppMask, nullptr, 0x00000080, KL_BLEND_MULTIPLY,
                            false, false, 0x1FF));
  Bytes k = {0, 0, 0, 0x80};
  multiply.CompositeBitMaskRow(k.data(), on.data(), 0, 1, nullptr);
  EXPECT_EQ(k[3], 255 - (127 * 127) / 255);

  // An ARGB colour through a byte mask onto ARGB: Form B on byte 3.
  CKL_RowCompositor argb;
  ASSERT_TRUE(argb.Init(KL_DIB_Argb, KL_DIB_8bppMask, nullptr, 0xFF0000FF, 0, false));
  Bytes px = {0, 0, 0, 0, 0, 0, 255, 128};
  const Bytes m = {0, 128};
  argb.CompositeByteMaskRow(px.data(), m.data(), 2, nullptr);
  // Transparent: the colour with alpha 0; the other: na = 192, r = 170.
  EXPECT_EQ(px, (Bytes{255, 0, 0, 0, 170, 0, 85, 192}));
}

TEST(RowCompositorTest, PaletteExamples) {
  // Without a palette a 1-bit source is black and white.
  CKL_RowCompositor mono;
  ASSERT_TRUE(mono.Init(KL_DIB_Rgb, KL_DIB_1bppRgb, nullptr, 0, KL_BLEND_MULTIPLY, false));
  Bytes rgb(6, 100);
  const Bytes bits = {0x40};
  mono.CompositePaletteRow(rgb.data(), bits.data(), 0, 2, nullptr);
  EXPECT_EQ(rgb, (Bytes{0, 0, 0, 255, 255, 255}));  // multiply paints as Normal

  // Source alpha 0 leaves a gray pixel alone.
  CKL_RowCompositor gray;
  ASSERT_TRUE(gray.Init(KL_DIB_8bppRgb, KL_DIB_8bppRgba, nullptr, 0, 0, false));
  Bytes g = {7, 7};
  const Bytes idx = {200, 200}, alpha = {0, 255};
  gray.CompositePaletteRow(g.data(), idx.data(), 0, 2, nullptr, alpha.data());
  EXPECT_EQ(g, (Bytes{7, 200}));

  // Onto 0x218 the alpha mask row is updated.
  CKL_RowCompositor rgba;
  ASSERT_TRUE(rgba.Init(KL_DIB_Rgba, KL_DIB_8bppRgb, nullptr, 0, 0, true));
  Bytes d = {0, 0, 0};
  Bytes d_alpha = {0};
  const Bytes one = {255}, clip = {90};
  rgba.CompositePaletteRow(d.data(), one.data(), 0, 1, clip.data(), nullptr, d_alpha.data());
  EXPECT_EQ(d, (Bytes{255, 255, 255}));
  EXPECT_EQ(d_alpha, (Bytes{90}));
}

TEST(RowCompositorTest, EightBitCmykDestinations) {
  // A palette colour and a byte mask of the same colour paint the same byte.
  const KL_UINT32 cmyk = 0x10305070;
  const KL_UINT32 palette[2] = {cmyk, 0};
  CKL_RowCompositor from_palette, from_mask;
  ASSERT_TRUE(from_palette.Init(KL_DIB_8bppCmyk, KL_DIB_1bppCmyk, palette, 0, 0, false));
  ASSERT_TRUE(
      from_mask.Init(KL_DIB_8bppCmyk, KL_DIB_8bppMask, nullptr, cmyk, 0, false, false, 0x1FF));
  Bytes a = {40}, b = {40};
  const Bytes zero_bit = {0}, full = {255};
  from_palette.CompositePaletteRow(a.data(), zero_bit.data(), 0, 1, nullptr);
  from_mask.CompositeByteMaskRow(b.data(), full.data(), 1, nullptr);
  EXPECT_EQ(a, b);
  KL_BYTE r, g, bl;
  KL_CmykToRgbBytes(0x10, 0x30, 0x50, 0x70, r, g, bl);
  EXPECT_EQ(a[0], 255 - (r * 30 + g * 59 + bl * 11) / 100);
  // RGB sources have no way onto CMYK without a transform.
  CKL_RowCompositor rgb_palette;
  EXPECT_FALSE(rgb_palette.Init(KL_DIB_8bppCmyk, KL_DIB_1bppRgb, nullptr, 0, 0, false));

  // An 8-bit CMYK source without palette copies exactly.
  CKL_RowCompositor copy;
  ASSERT_TRUE(copy.Init(KL_DIB_8bppCmyk, KL_DIB_8bppCmyk, nullptr, 0, 0, false));
  Bytes src(256), dest(256, 17);
  for (int i = 0; i < 256; ++i) src[i] = static_cast<KL_BYTE>(i);
  copy.CompositePaletteRow(dest.data(), src.data(), 0, 256, nullptr);
  EXPECT_EQ(dest, src);

  // The byte-order flag is meaningless there: nothing is painted.
  CKL_RowCompositor ordered;
  ASSERT_TRUE(ordered.Init(KL_DIB_8bppCmyk, KL_DIB_8bppCmyk, nullptr, 0, 0, false, true));
  Bytes untouched(4, 3);
  ordered.CompositePaletteRow(untouched.data(), src.data(), 0, 4, nullptr);
  EXPECT_EQ(untouched, Bytes(4, 3));
}

}  // namespace

namespace {

// The blended colour of ISO 32000-1 in 0..1 for backdrop b and source s
// (blue, green, red bytes).
std::array<double, 3> IsoBlend(int mode, const KL_BYTE* b, const KL_BYTE* s) {
  if (mode >= KL_BLEND_NONSEPARABLE) {
    const iso_blend::Rgb rgb =
        iso_blend::IsoNonSeparable(mode, {b[2] / 255.0, b[1] / 255.0, b[0] / 255.0},
                                   {s[2] / 255.0, s[1] / 255.0, s[0] / 255.0});
    return {rgb[2], rgb[1], rgb[0]};
  }
  std::array<double, 3> out;
  for (int k = 0; k < 3; ++k) out[k] = iso_blend::IsoSeparable(mode, b[k] / 255.0, s[k] / 255.0);
  return out;
}

// Levels between a byte and the level nearest to an exact value in 0..1.
int Deviation(double want, int got) {
  return std::abs(got - static_cast<int>(std::lround(255 * want)));
}

// Compositing of ISO 32000-1, 11.3.3, in floating point, against the
// kernels on random pixels: without destination alpha (Form A) and with it
// (Form B).
TEST(RowCompositorTest, FormsAgreeWithTheStandard) {
  const int modes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 21, 22, 23, 24};
  std::mt19937 random(11);
  constexpr int kPixels = 100000;
  for (int mode : modes) {
    CKL_RowCompositor form_a, form_b;
    ASSERT_TRUE(form_a.Init(KL_DIB_Rgb, KL_DIB_Argb, nullptr, 0, mode, false));
    ASSERT_TRUE(form_b.Init(KL_DIB_Argb, KL_DIB_Argb, nullptr, 0, mode, false));
    int worst_a = 0, within_a = 0, worst_b_alpha = 0, worst_b = 0, within_b = 0;
    for (int i = 0; i < kPixels; ++i) {
      KL_BYTE src[4], back[4];
      for (int k = 0; k < 4; ++k) {
        src[k] = static_cast<KL_BYTE>(random());
        back[k] = static_cast<KL_BYTE>(random());
      }
      const std::array<double, 3> blended = IsoBlend(mode, back, src);
      const double as = src[3] / 255.0, ab = back[3] / 255.0;

      KL_BYTE a[3] = {back[0], back[1], back[2]};
      form_a.CompositeRgbRow(a, src, 1, nullptr);
      int deviation_a = 0;
      for (int k = 0; k < 3; ++k)
        deviation_a =
            std::max(deviation_a, Deviation((1 - as) * back[k] / 255.0 + as * blended[k], a[k]));
      within_a += deviation_a <= 3;
      worst_a = std::max(worst_a, deviation_a);

      KL_BYTE b[4] = {back[0], back[1], back[2], back[3]};
      form_b.CompositeRgbRow(b, src, 1, nullptr);
      const double ar = ab + as - ab * as;
      worst_b_alpha = std::max(worst_b_alpha, Deviation(ar, b[3]));
      int deviation = 0;
      for (int k = 0; k < 3; ++k) {
        const double cb = back[k] / 255.0, cs = src[k] / 255.0;
        const double want =
            ar == 0 ? cs : (1 - as / ar) * cb + as / ar * ((1 - ab) * cs + ab * blended[k]);
        deviation = std::max(deviation, Deviation(want, b[k]));
      }
      // A transparent result has no colour to compare.
      if (b[3] == 0) deviation = 0;
      within_b += deviation <= 2;
      worst_b = std::max(worst_b, deviation);
    }
    // The non-separable blend functions themselves may stray further (see
    // the blend tests); compositing adds no more than a level to them.
    if (mode >= KL_BLEND_NONSEPARABLE) {
      EXPECT_GE(within_a, kPixels * 995 / 1000) << "mode " << mode;
      EXPECT_LE(worst_a, 10) << "mode " << mode;
    } else {
      EXPECT_LE(worst_a, 3) << "mode " << mode;
    }
    EXPECT_LE(worst_b_alpha, 1) << "mode " << mode;
    EXPECT_GE(within_b, kPixels * 95 / 100) << "mode " << mode;
    EXPECT_LE(worst_b, 8) << "mode " << mode;
  }
}

}  // namespace

namespace {

// The kernels' quotients without division instructions stay exact.
TEST(RowCompositorTest, FastQuotientsAreExact) {
  for (KL_INT32 v = 0; v < 65535; ++v) ASSERT_EQ(rowcompositor_detail::Div255(v), v / 255) << v;
  for (KL_INT32 d = 1; d < 256; ++d)
    for (KL_INT32 n = 0; n <= 65025; ++n)
      ASSERT_EQ(rowcompositor_detail::DivSmall(n, d), n / d) << n << " / " << d;
}

}  // namespace

namespace {

// One pixel painted by a byte mask and by a palette entry onto every
// destination format, with coverage 128 (a full mask under clip 128). The
// colour is 0xFF3060A0 (gray 88), or the CMYK value 0x10203040 for CMYK
// destinations; backdrops are gray 200, B, G, R 10, 20, 30 (and a fourth
// byte 7), or C, M, Y, K 100 each.
struct DestCase {
  const char* name;
  KL_INT32 format;
  Bytes dest, dest_alpha;
  Bytes want, want_alpha;
};

// clang-format off
const DestCase kDestCases[] = {
    {"0x108", KL_DIB_8bppMask, {0}, {}, {128}, {}},
    {"0x008", KL_DIB_8bppRgb, {200}, {}, {143}, {}},
    {"0x208 transparent", KL_DIB_8bppRgba, {200}, {0}, {88}, {128}},
    {"0x018", KL_DIB_Rgb, {10, 20, 30}, {}, {85, 58, 39}, {}},
    {"0x020", KL_DIB_Rgb32, {10, 20, 30, 7}, {}, {85, 58, 39, 7}, {}},
    {"0x220 transparent", KL_DIB_Argb, {10, 20, 30, 0}, {}, {160, 96, 48, 128}, {}},
    {"0x218 opaque", KL_DIB_Rgba, {10, 20, 30}, {255}, {85, 58, 39}, {255}},
    {"0x420", KL_DIB_Cmyk, {100, 100, 100, 100}, {}, {57, 65, 73, 81}, {}},
    {"0x620 transparent", KL_DIB_Cmyka, {100, 100, 100, 100}, {0}, {16, 32, 48, 64}, {128}},
};
// clang-format on

bool CmykDest(KL_INT32 format) { return (format >> 8) & KL_DIB_FLAG_CMYK; }

TEST(RowCompositorTest, ByteMaskOntoEveryDestination) {
  for (const DestCase& c : kDestCases) {
    const bool cmyk = CmykDest(c.format);
    CKL_RowCompositor compositor;
    ASSERT_TRUE(compositor.Init(c.format, KL_DIB_8bppMask, nullptr, cmyk ? 0x10203040 : 0xFF3060A0,
                                0, true, false, cmyk ? 0x1FF : 0))
        << c.name;
    Bytes dest = c.dest, alpha = c.dest_alpha;
    const Bytes mask = {255}, clip = {128};
    compositor.CompositeByteMaskRow(dest.data(), mask.data(), 1, clip.data(),
                                    alpha.empty() ? nullptr : alpha.data());
    EXPECT_EQ(dest, c.want) << c.name;
    EXPECT_EQ(alpha, c.want_alpha) << c.name;
  }
}

TEST(RowCompositorTest, PaletteOntoEveryDestination) {
  for (const DestCase& c : kDestCases) {
    const bool cmyk = CmykDest(c.format);
    std::vector<KL_UINT32> palette(256, 0);
    palette[5] = cmyk ? 0x10203040 : 0xFF3060A0;
    CKL_RowCompositor compositor;
    ASSERT_TRUE(compositor.Init(c.format, cmyk ? KL_DIB_8bppCmyk : KL_DIB_8bppRgb, palette.data(),
                                0, 0, true))
        << c.name;
    Bytes dest = c.dest, alpha = c.dest_alpha;
    const Bytes index = {5}, clip = {128};
    compositor.CompositePaletteRow(dest.data(), index.data(), 0, 1, clip.data(), nullptr,
                                   alpha.empty() ? nullptr : alpha.data());
    EXPECT_EQ(dest, c.want) << c.name;
    EXPECT_EQ(alpha, c.want_alpha) << c.name;
  }
}

}  // namespace

namespace {

// Random bytes with the values the fast paths treat apart (0 and 255)
// drawn often.
KL_BYTE EdgyByte(std::mt19937& random) {
  const KL_UINT32 v = random();
  switch (v % 4) {
    case 0:
      return 0;
    case 1:
      return 255;
    default:
      return static_cast<KL_BYTE>(v >> 8);
  }
}

Bytes RandomRow(std::mt19937& random, size_t size) {
  Bytes row(size);
  for (KL_BYTE& b : row) b = EdgyByte(random);
  return row;
}

// The span path for ARGB onto ARGB, Normal, against the pixel-by-pixel
// kernel: every pair of source and backdrop alpha under a few clip levels,
// then random spans of every length up to 40 at odd offsets.
TEST(RowCompositorTest, ArgbNormalSpanMatchesThePixelKernel) {
  using rowcompositor_detail::RowArgs;
  std::mt19937 random(41);
  auto general = [](KL_BYTE* dest, const KL_BYTE* src, const KL_BYTE* clip, KL_INT32 width) {
    RowArgs a{};
    a.dest = dest;
    a.src = src;
    a.width = width;
    a.clip = clip;
    a.src_alpha = src + 3;
    a.src_alpha_step = 4;
    a.dest_alpha = dest + 3;
    a.dest_alpha_step = 4;
    a.src_bpp = a.dest_bpp = 4;
    if (clip)
      rowcompositor_detail::BitmapKernelGeneral<true, true, true, true, false, false>(a);
    else
      rowcompositor_detail::BitmapKernelGeneral<true, true, true, false, false, false>(a);
  };
  for (int clip_level : {-1, 0, 1, 128, 254, 255}) {
    Bytes src = RandomRow(random, 65536 * 4), dest = RandomRow(random, 65536 * 4);
    for (int i = 0; i < 65536; ++i) {
      src[i * 4 + 3] = static_cast<KL_BYTE>(i >> 8);
      dest[i * 4 + 3] = static_cast<KL_BYTE>(i);
    }
    const Bytes clip(65536, static_cast<KL_BYTE>(clip_level));
    const KL_BYTE* clip_row = clip_level < 0 ? nullptr : clip.data();
    Bytes want = dest;
    general(want.data(), src.data(), clip_row, 65536);
    rowcompositor_detail::ArgbNormalSpan(dest.data(), src.data(), clip_row, 65536);
    EXPECT_EQ(dest, want) << "clip " << clip_level;
  }
  for (KL_INT32 width = 0; width <= 40; ++width) {
    for (int with_clip = 0; with_clip < 2; ++with_clip) {
      const Bytes src = RandomRow(random, width * 4 + 12), clip = RandomRow(random, width + 3);
      Bytes dest = RandomRow(random, width * 4 + 8);
      Bytes want = dest;
      const KL_BYTE* clip_row = with_clip ? clip.data() + 3 : nullptr;
      general(want.data() + 4, src.data() + 12, clip_row, width);
      rowcompositor_detail::ArgbNormalSpan(dest.data() + 4, src.data() + 12, clip_row, width);
      EXPECT_EQ(dest, want) << "width " << width << " clip " << with_clip;
    }
  }
}

// An opaque colour through an unclipped byte mask (a glyph run's usual
// case) onto ARGB, against the pixel kernel at the mask byte as coverage:
// random backdrops of every alpha, masks with many 0 and 255 bytes.
TEST(RowCompositorTest, OpaqueByteMaskOntoArgbMatchesThePixelKernel) {
  std::mt19937 random(330);
  constexpr KL_UINT32 kColour = 0xFF3060A0;
  const KL_BYTE colour[3] = {0xA0, 0x60, 0x30};
  CKL_RowCompositor compositor;
  ASSERT_TRUE(compositor.Init(KL_DIB_Argb, KL_DIB_8bppMask, nullptr, kColour, 0, false));
  for (KL_INT32 width = 1; width <= 40; ++width) {
    const Bytes mask = RandomRow(random, width);
    Bytes dest = RandomRow(random, width * 4);
    Bytes want = dest;
    for (KL_INT32 i = 0; i < width; ++i)
      rowcompositor_detail::ArgbNormalPixel(want.data() + i * 4, colour, mask[i]);
    compositor.CompositeByteMaskRow(dest.data(), mask.data(), width, nullptr);
    EXPECT_EQ(dest, want) << "width " << width;
  }
}

// The span path for ARGB onto 24-bit rows, Normal, against the
// pixel-by-pixel kernel, the same way.
TEST(RowCompositorTest, ArgbOntoRgbSpanMatchesThePixelKernel) {
  using rowcompositor_detail::RowArgs;
  std::mt19937 random(47);
  auto general = [](KL_BYTE* dest, const KL_BYTE* src, const KL_BYTE* clip, KL_INT32 width) {
    RowArgs a{};
    a.dest = dest;
    a.src = src;
    a.width = width;
    a.clip = clip;
    a.src_alpha = src + 3;
    a.src_alpha_step = 4;
    a.src_bpp = 4;
    a.dest_bpp = 3;
    if (clip)
      rowcompositor_detail::BitmapKernelGeneral<true, false, true, true, false, false>(a);
    else
      rowcompositor_detail::BitmapKernelGeneral<true, false, true, false, false, false>(a);
  };
  for (int clip_level : {-1, 0, 1, 128, 255}) {
    // Every alpha, and runs of opaque pixels (whole groups of four among
    // them) between translucent ones.
    for (bool opaque_runs : {false, true}) {
      Bytes src = RandomRow(random, 65536 * 4), dest = RandomRow(random, 65536 * 3);
      for (int i = 0; i < 65536; ++i)
        src[i * 4 + 3] = static_cast<KL_BYTE>(opaque_runs && (i / 7) % 3 ? 255 : i);
      const Bytes clip(65536, static_cast<KL_BYTE>(clip_level));
      const KL_BYTE* clip_row = clip_level < 0 ? nullptr : clip.data();
      Bytes want = dest;
      general(want.data(), src.data(), clip_row, 65536);
      rowcompositor_detail::ArgbOntoRgbNormalSpan(dest.data(), src.data(), clip_row, 65536);
      EXPECT_EQ(dest, want) << "clip " << clip_level << " opaque runs " << opaque_runs;
    }
  }
  for (KL_INT32 width = 0; width <= 40; ++width) {
    for (int with_clip = 0; with_clip < 2; ++with_clip) {
      const Bytes src = RandomRow(random, width * 4 + 12), clip = RandomRow(random, width + 3);
      Bytes dest = RandomRow(random, width * 3 + 6);
      Bytes want = dest;
      const KL_BYTE* clip_row = with_clip ? clip.data() + 3 : nullptr;
      general(want.data() + 3, src.data() + 12, clip_row, width);
      rowcompositor_detail::ArgbOntoRgbNormalSpan(dest.data() + 3, src.data() + 12, clip_row,
                                                  width);
      EXPECT_EQ(dest, want) << "width " << width << " clip " << with_clip;
    }
  }
}

// Byte masks painted Normal onto 24-bit, 32-bit and ARGB rows, in both
// channel orders, with and without clip, against the forms written out with
// plain division.
TEST(RowCompositorTest, ByteMaskNormalMatchesTheForms) {
  std::mt19937 random(43);
  struct Case {
    KL_INT32 format;
    bool rgb_byte_order, clip;
  };
  const Case cases[] = {
      {KL_DIB_Rgb, false, false},  {KL_DIB_Rgb, true, true},    {KL_DIB_Rgb32, false, true},
      {KL_DIB_Rgb32, true, false}, {KL_DIB_Argb, false, false}, {KL_DIB_Argb, false, true},
      {KL_DIB_Argb, true, true},
  };
  constexpr KL_INT32 kWidth = 257;
  for (const Case& c : cases) {
    for (KL_UINT32 color : {0xFF000000u, 0xFF3060A0u, 0x80FFFFFFu, 0x01102030u}) {
      const KL_INT32 bpp = (c.format & 0xFF) / 8;
      const Bytes mask = RandomRow(random, kWidth), clip = RandomRow(random, kWidth);
      Bytes dest = RandomRow(random, static_cast<size_t>(kWidth) * bpp);
      CKL_RowCompositor compositor;
      ASSERT_TRUE(compositor.Init(c.format, KL_DIB_8bppMask, nullptr, color, KL_BLEND_NORMAL,
                                  c.clip, c.rgb_byte_order));
      Bytes want = dest;
      const KL_INT32 a = color >> 24;
      KL_INT32 channel[3] = {static_cast<KL_INT32>(color & 0xFF),
                             static_cast<KL_INT32>(color >> 8 & 0xFF),
                             static_cast<KL_INT32>(color >> 16 & 0xFF)};
      if (c.rgb_byte_order) std::swap(channel[0], channel[2]);
      for (KL_INT32 i = 0; i < kWidth; ++i) {
        const KL_INT32 sa = c.clip ? a * clip[i] * mask[i] / 65025 : a * mask[i] / 255;
        KL_BYTE* d = want.data() + static_cast<size_t>(i) * bpp;
        if (c.format != KL_DIB_Argb) {
          if (sa == 0) continue;
          for (int k = 0; k < 3; ++k)
            d[k] = static_cast<KL_BYTE>(((255 - sa) * d[k] + sa * channel[k]) / 255);
          continue;
        }
        const KL_INT32 ba = d[3];
        if (ba == 0) {
          for (int k = 0; k < 3; ++k) d[k] = static_cast<KL_BYTE>(channel[k]);
          d[3] = static_cast<KL_BYTE>(sa);
          continue;
        }
        if (sa == 0) continue;
        const KL_INT32 na = ba + sa - ba * sa / 255;
        const KL_INT32 r = sa * 255 / na;
        for (int k = 0; k < 3; ++k)
          d[k] = static_cast<KL_BYTE>(((255 - r) * d[k] + r * channel[k]) / 255);
        d[3] = static_cast<KL_BYTE>(na);
      }
      compositor.CompositeByteMaskRow(dest.data(), mask.data(), kWidth,
                                      c.clip ? clip.data() : nullptr);
      EXPECT_EQ(dest, want) << std::hex << c.format << " " << color << " order " << c.rgb_byte_order
                            << " clip " << c.clip;
    }
  }
}

}  // namespace
