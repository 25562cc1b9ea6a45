// Whole-bitmap compositing: bitmaps and masks onto bitmaps, rectangle
// fills, the scanline composer and the two helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "base/ckl_rect.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_bitmapscanlinecomposer.h"
#include "pdf/graphics/ckl_clipregion.h"
#include "pdf/graphics/ckl_glyphbitmap.h"
#include "pdf/graphics/ckl_glyphpos.h"
#include "pdf/graphics/kl_blend.h"
#include "pdf/graphics/kl_cmyk.h"
#include "pdf/graphics/kl_composite.h"

namespace {

using Bytes = std::vector<KL_BYTE>;

std::unique_ptr<CKL_Bitmap> Filled(KL_INT32 width, KL_INT32 height, KL_INT32 format,
                                   KL_BYTE value) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  EXPECT_TRUE(bitmap->Create(width, height, format));
  std::memset(bitmap->GetBuffer(), value, static_cast<size_t>(bitmap->GetPitch()) * height);
  return bitmap;
}

Bytes Row(const CKL_Bitmap& bitmap, KL_INT32 y, KL_INT32 bytes) {
  const KL_BYTE* row = bitmap.GetScanline(y);
  return Bytes(row, row + bytes);
}

TEST(OverlapRectTest, ClipsToBothBitmapsAndTheRegion) {
  auto dest = Filled(20, 10, KL_DIB_8bppMask, 0);
  struct Case {
    const char* name;
    KL_INT32 dest_left, dest_top, width, height, src_left, src_top;
    bool clip;
    std::vector<KL_INT32> want;  // dest left, top, width, height, src left, top
  };
  const Case cases[] = {
      {"left edge", -5, 0, 10, 4, 0, 0, false, {0, 0, 3, 4, 5, 0}},
      {"source edge", 0, 0, 10, 4, 3, 0, false, {0, 0, 5, 4, 3, 0}},
      {"right of the bitmap", 25, 0, 10, 4, 0, 0, false, {25, 0, 0, 0, 0, 0}},
      {"clip box", 0, 0, 10, 10, 0, 0, true, {2, 3, 6, 3, 2, 3}},
      {"huge size", 0, 0, 0x7fffffff, 0x7fffffff, 0, 0, false, {0, 0, 8, 6, 0, 0}},
  };
  const CKL_ClipRegion clip(KL_RECT{2, 3, 18, 8});
  for (const Case& c : cases) {
    KL_INT32 dl = c.dest_left, dt = c.dest_top, w = c.width, h = c.height, sl = c.src_left,
             st = c.src_top;
    dest->GetOverlapRect(dl, dt, w, h, 8, 6, sl, st, c.clip ? &clip : nullptr);
    if (c.want[2] == 0) {
      EXPECT_EQ(w, 0) << c.name;
      EXPECT_EQ(h, 0) << c.name;
      continue;
    }
    EXPECT_EQ((std::vector<KL_INT32>{dl, dt, w, h, sl, st}), c.want) << c.name;
  }
}

TEST(CompositeRectTest, Examples) {
  // 8-bit mask, a = 128: b becomes (b x 127 + 255 x 128) / 255.
  auto mask = Filled(4, 2, KL_DIB_8bppMask, 100);
  EXPECT_TRUE(mask->CompositeRect(0, 0, 4, 2, 0x80000000));
  EXPECT_EQ(mask->GetScanline(1)[3], (100 * 127 + 255 * 128) / 255);

  // 1-bit from column 3 to column 5 with index 1: bits 3 and 4 only.
  auto mono = Filled(16, 1, KL_DIB_1bppRgb, 0x00);
  EXPECT_TRUE(mono->CompositeRect(3, 0, 2, 1, 0xFFFFFFFF));
  EXPECT_EQ(mono->GetScanline(0)[0], 0x18);
  EXPECT_EQ(mono->GetScanline(0)[1], 0x00);

  // 0x020, a = 128: the fourth byte becomes 255.
  auto rgb32 = Filled(1, 1, KL_DIB_Rgb32, 0);
  EXPECT_TRUE(rgb32->CompositeRect(0, 0, 1, 1, 0x80FFFFFF));
  EXPECT_EQ(Row(*rgb32, 0, 4), (Bytes{128, 128, 128, 255}));

  // 0x420 blends K like the other bytes.
  auto cmyk = Filled(1, 1, KL_DIB_Cmyk, 0);
  EXPECT_TRUE(cmyk->CompositeRect(0, 0, 1, 1, 0x000000FF, 0x180));
  EXPECT_EQ(Row(*cmyk, 0, 4), (Bytes{0, 0, 0, 128}));
  // An ARGB colour cannot go onto CMYK without a transform.
  EXPECT_FALSE(cmyk->CompositeRect(0, 0, 1, 1, 0xFF000000));

  // 0x220: a transparent backdrop takes the colour and alpha a.
  auto argb = Filled(2, 1, KL_DIB_Argb, 0);
  argb->GetBuffer()[7] = 255;
  EXPECT_TRUE(argb->CompositeRect(0, 0, 2, 1, 0x80FF0000));
  EXPECT_EQ(Row(*argb, 0, 8), (Bytes{0, 0, 255, 128, 0, 0, 128, 255}));

  // Opaque fills reach the alpha mask; zero alpha does nothing.
  auto rgba = Filled(2, 1, KL_DIB_Rgba, 0);
  rgba->GetAlphaMask()->GetBuffer()[0] = 0;
  EXPECT_TRUE(rgba->CompositeRect(0, 0, 1, 1, 0xFF102030));
  EXPECT_EQ(Row(*rgba, 0, 3), (Bytes{0x30, 0x20, 0x10}));
  EXPECT_EQ(rgba->GetAlphaMask()->GetBuffer()[0], 255);
  EXPECT_TRUE(rgba->CompositeRect(0, 0, 2, 1, 0x00FFFFFF));
  EXPECT_EQ(Row(*rgba, 0, 6), (Bytes{0x30, 0x20, 0x10, 0, 0, 0}));

  // Outside the bitmap nothing happens; no buffer is false.
  EXPECT_TRUE(rgba->CompositeRect(5, 5, 2, 2, 0xFFFFFFFF));
  CKL_Bitmap empty;
  EXPECT_FALSE(empty.CompositeRect(0, 0, 1, 1, 0xFFFFFFFF));
}

TEST(CompositeBitmapTest, PaintsTheOverlapThroughTheCompositor) {
  auto dest = Filled(4, 3, KL_DIB_Rgb, 0);
  auto src = Filled(3, 3, KL_DIB_Argb, 0);
  for (KL_INT32 y = 0; y < 3; ++y)
    for (KL_INT32 x = 0; x < 3; ++x) src->SetPixel(x, y, 0xFF000000 | (x * 10 + y));
  // Source pixel (1, 1) lands on (3, 2); the rest is cut off.
  EXPECT_TRUE(dest->CompositeBitmap(2, 1, 3, 3, src.get(), 0, 0));
  EXPECT_EQ(dest->GetPixel(3, 2), 0xFF000000u | 11);
  EXPECT_EQ(dest->GetPixel(1, 2), 0xFF000000u);
  EXPECT_TRUE(dest->CompositeBitmap(10, 10, 3, 3, src.get(), 0, 0));  // no overlap

  // A mask clip region gives coverage.
  CKL_SharedBitmapRef coverage(CKL_SharedBitmap::New());
  ASSERT_TRUE(coverage->Create(4, 3, KL_DIB_8bppMask));
  std::memset(coverage->GetBuffer(), 51, coverage->GetPitch() * 3);
  CKL_ClipRegion clip(4, 3);
  clip.IntersectMaskF(0, 0, coverage.Get());
  auto white = Filled(1, 1, KL_DIB_Rgb, 255);
  EXPECT_TRUE(dest->CompositeBitmap(0, 0, 1, 1, white.get(), 0, 0, KL_BLEND_NORMAL, &clip));
  EXPECT_EQ(dest->GetPixel(0, 0), 0xFF333333u);

  // Refusals: a mask source, a 1-bit destination.
  auto mask = Filled(2, 2, KL_DIB_8bppMask, 255);
  EXPECT_FALSE(dest->CompositeBitmap(0, 0, 2, 2, mask.get(), 0, 0));
  auto mono = Filled(8, 1, KL_DIB_1bppRgb, 0);
  EXPECT_FALSE(mono->CompositeBitmap(0, 0, 1, 1, white.get(), 0, 0));

  // A 1-bit source from a bit offset.
  auto bits = Filled(16, 1, KL_DIB_1bppRgb, 0);
  bits->GetBuffer()[0] = 0x10;  // pixel 3 white
  auto gray = Filled(4, 1, KL_DIB_8bppRgb, 7);
  EXPECT_TRUE(gray->CompositeBitmap(0, 0, 4, 1, bits.get(), 2, 0));
  EXPECT_EQ(Row(*gray, 0, 4), (Bytes{0, 255, 0, 0}));
}

TEST(CompositeMaskTest, ColourThroughMasks) {
  auto dest = Filled(3, 1, KL_DIB_Rgb, 0);
  auto mask = Filled(3, 1, KL_DIB_8bppMask, 0);
  mask->GetBuffer()[1] = 255;
  EXPECT_TRUE(dest->CompositeMask(0, 0, 3, 1, mask.get(), 0xFF0000FF, 0, 0));
  EXPECT_EQ(Row(*dest, 0, 9), (Bytes{0, 0, 0, 255, 0, 0, 0, 0, 0}));
  // Zero alpha: true, nothing painted.
  EXPECT_TRUE(dest->CompositeMask(0, 0, 3, 1, mask.get(), 0x00FF0000, 0, 0));
  EXPECT_EQ(dest->GetPixel(1, 0), 0xFF0000FFu);
  // Not a mask.
  EXPECT_FALSE(dest->CompositeMask(0, 0, 3, 1, dest.get(), 0xFF0000FF, 0, 0));
  // A 1-bit mask from bit 4.
  auto bits = Filled(8, 1, KL_DIB_1bppMask, 0);
  bits->GetBuffer()[0] = 0x08;  // pixel 4
  auto gray = Filled(2, 1, KL_DIB_8bppRgb, 0);
  EXPECT_TRUE(gray->CompositeMask(0, 0, 2, 1, bits.get(), 0xFFFFFFFF, 4, 0));
  EXPECT_EQ(Row(*gray, 0, 2), (Bytes{255, 0}));
}

// Sends rows of one value to a composer.
void Feed(CKL_BitmapScanlineComposer& composer, KL_INT32 width, KL_INT32 rows, KL_INT32 format,
          const std::vector<Bytes>& lines) {
  ASSERT_TRUE(composer.SetInfo(width, rows, format, nullptr));
  for (KL_INT32 i = 0; i < rows; ++i) composer.ComposeScanline(i, lines[i].data(), nullptr);
}

TEST(BitmapScanlineComposerTest, BitmapAlphaScalesCoverage) {
  auto dest = Filled(3, 2, KL_DIB_8bppRgb, 0);
  CKL_BitmapScanlineComposer composer;
  composer.Compose(dest.get(), nullptr, 128, 0, KL_RECT{0, 0, 3, 2}, false, false, false);
  Feed(composer, 3, 2, KL_DIB_8bppRgb, {Bytes(3, 255), Bytes(3, 255)});
  EXPECT_EQ(Row(*dest, 1, 3), Bytes(3, 128));
}

TEST(BitmapScanlineComposerTest, VerticalRowsBecomeColumns) {
  auto dest = Filled(3, 2, KL_DIB_8bppRgb, 0);
  CKL_BitmapScanlineComposer composer;
  composer.Compose(dest.get(), nullptr, 255, 0, KL_RECT{0, 0, 3, 2}, true, true, false);
  // Incoming row 0 (two pixels 10, 20) is the rightmost column.
  Feed(composer, 2, 3, KL_DIB_8bppRgb, {Bytes{10, 20}, Bytes{30, 40}, Bytes{50, 60}});
  EXPECT_EQ(Row(*dest, 0, 3), (Bytes{50, 30, 10}));
  EXPECT_EQ(Row(*dest, 1, 3), (Bytes{60, 40, 20}));

  auto flipped = Filled(1, 2, KL_DIB_8bppRgb, 0);
  CKL_BitmapScanlineComposer up;
  up.Compose(flipped.get(), nullptr, 255, 0, KL_RECT{0, 0, 1, 2}, true, false, true);
  Feed(up, 2, 1, KL_DIB_8bppRgb, {Bytes{10, 20}});
  EXPECT_EQ(flipped->GetScanline(0)[0], 20);
  EXPECT_EQ(flipped->GetScanline(1)[0], 10);
}

TEST(BitmapScanlineComposerTest, MaskRowsAndRefusals) {
  auto dest = Filled(2, 1, KL_DIB_Rgb, 0);
  CKL_BitmapScanlineComposer composer;
  composer.Compose(dest.get(), nullptr, 255, 0xFF00FF00, KL_RECT{0, 0, 2, 1}, false, false, false);
  Feed(composer, 2, 1, KL_DIB_8bppMask, {Bytes{0, 255}});
  EXPECT_EQ(Row(*dest, 0, 6), (Bytes{0, 0, 0, 0, 255, 0}));

  auto mono = Filled(8, 1, KL_DIB_1bppRgb, 0);
  CKL_BitmapScanlineComposer refused;
  refused.Compose(mono.get(), nullptr, 255, 0, KL_RECT{0, 0, 8, 1}, false, false, false);
  EXPECT_FALSE(refused.SetInfo(8, 1, KL_DIB_Rgb, nullptr));
}

TEST(CompositeHelpersTest, ColorToArgbAndGlyphBoxes) {
  KL_UINT32 argb = 0;
  KL_ColorToArgb(argb, 0x80123456, 0, nullptr);
  EXPECT_EQ(argb, 0x80123456u);
  KL_BYTE r, g, b;
  KL_CmykToRgbBytes(0x10, 0x20, 0x30, 0x40, r, g, b);
  KL_ColorToArgb(argb, 0x10203040, 0x01770155, nullptr);  // fill colour: fill alpha 0x55
  EXPECT_EQ(argb, 0x55000000u | r << 16 | g << 8 | b);
  KL_ColorToArgb(argb, 0x10203040, 0x00770155, nullptr);  // stroke alpha 0x77
  EXPECT_EQ(argb >> 24, 0x77u);

  CKL_GlyphBitmap a, c;
  a.left_ = 1;
  a.top_ = 8;
  ASSERT_TRUE(a.bitmap_.Create(6, 10, KL_DIB_8bppMask));
  c.left_ = -2;
  c.top_ = 3;
  ASSERT_TRUE(c.bitmap_.Create(9, 4, KL_DIB_8bppMask));
  CKL_GlyphPos run[3];
  run[0] = {&a, 10, 20, 10, 20};
  run[1] = {nullptr, 100, 100, 100, 100};
  run[2] = {&c, 30, 20, 30, 20};
  const KL_RECT box = KL_GetGlyphsBBox(run, 3, 0);
  EXPECT_EQ((std::vector<KL_INT32>{box.left, box.top, box.right, box.bottom}),
            (std::vector<KL_INT32>{11, 12, 37, 22}));
  const KL_RECT lcd = KL_GetGlyphsBBox(run, 3, 3);
  EXPECT_EQ(lcd.right, 31);
  const KL_RECT none = KL_GetGlyphsBBox(run + 1, 1, 0);
  EXPECT_EQ((std::vector<KL_INT32>{none.left, none.top, none.right, none.bottom}),
            (std::vector<KL_INT32>{0, 0, 0, 0}));
}

}  // namespace
