// Whole-bitmap operations: transfers, colour through masks, channels,
// alpha, gamma, colour scales, dithering and mirroring.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "base/ckl_rect.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/kl_dibcolor.h"
#include "pdf/graphics/tests/bitmap_test_util.h"

namespace {

using graphics_test::MakeBitmap;
using graphics_test::RandomBitmap;

KL_BYTE* At(const CKL_Bitmap& b, KL_INT32 x, KL_INT32 y) {
  return b.GetBuffer() + static_cast<size_t>(y) * b.GetPitch() + x * (b.GetBPP() / 8);
}

TEST(BitmapOpsTest, OverlapRectMovesTheSourceCorner) {
  CKL_Bitmap dest;
  ASSERT_TRUE(dest.Create(20, 20, KL_DIB_Rgb));
  KL_INT32 left = -5, top = 0, width = 10, height = 4, src_left = 0, src_top = 0;
  dest.GetOverlapRect(left, top, width, height, 30, 30, src_left, src_top, nullptr);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(src_left, 5);
  EXPECT_EQ(width, 5);
  EXPECT_EQ(height, 4);
}

TEST(BitmapOpsTest, TransferBitmapIntoPaletteAndGray) {
  auto rgb = MakeBitmap(2, 1, KL_DIB_Rgb);
  std::memcpy(rgb->GetBuffer(), "\x0A\x64\xC8\xFF\xFF\xFF", 6);  // B 10, G 100, R 200; white
  auto indexed = MakeBitmap(2, 1, KL_DIB_8bppRgb);
  ASSERT_TRUE(indexed->BuildPalette());
  EXPECT_FALSE(indexed->TransferBitmap(0, 0, 2, 1, rgb.get(), 0, 0));
  for (KL_INT32 format : {KL_DIB_8bppRgb, KL_DIB_8bppMask}) {
    auto gray = MakeBitmap(2, 1, format);
    EXPECT_TRUE(gray->TransferBitmap(0, 0, 2, 1, rgb.get(), 0, 0)) << format;
    EXPECT_EQ(gray->GetBuffer()[0], (200 * 30 + 100 * 59 + 10 * 11) / 100) << format;
    EXPECT_EQ(gray->GetBuffer()[1], 255) << format;
  }
  // CMYK into RGB goes through the built-in conversion; CMYK targets need
  // a colour transform; no buffer is false; nothing overlapping is true.
  auto cmyk = MakeBitmap(2, 1, KL_DIB_Cmyk, 0);
  auto out = MakeBitmap(2, 1, KL_DIB_Rgb, 7);
  EXPECT_TRUE(out->TransferBitmap(0, 0, 2, 1, cmyk.get(), 0, 0));
  EXPECT_EQ(out->GetBuffer()[0], 255);
  EXPECT_FALSE(cmyk->TransferBitmap(0, 0, 2, 1, rgb.get(), 0, 0));
  CKL_Bitmap empty;
  EXPECT_FALSE(empty.TransferBitmap(0, 0, 2, 1, rgb.get(), 0, 0));
  EXPECT_TRUE(out->TransferBitmap(5, 0, 2, 1, rgb.get(), 0, 0));
}

TEST(BitmapOpsTest, TransferMaskPaintsTheColourWithMaskAlpha) {
  auto mask8 = MakeBitmap(2, 1, KL_DIB_8bppMask);
  mask8->GetBuffer()[0] = 255;
  mask8->GetBuffer()[1] = 128;
  // 0x218: colour bytes and the alpha mask.
  auto rgba = MakeBitmap(2, 1, KL_DIB_Rgba, 9);
  EXPECT_TRUE(rgba->TransferMask(0, 0, 2, 1, mask8.get(), 0x80FF0000, 0, 0));
  EXPECT_EQ(std::memcmp(rgba->GetBuffer(), "\x00\x00\xFF\x00\x00\xFF", 6), 0);
  EXPECT_EQ(rgba->GetAlphaMask()->GetBuffer()[0], 128);
  EXPECT_EQ(rgba->GetAlphaMask()->GetBuffer()[1], 128 * 128 / 255);
  // 0x220: the alpha in the pixel.
  auto argb = MakeBitmap(2, 1, KL_DIB_Argb, 9);
  EXPECT_TRUE(argb->TransferMask(0, 0, 2, 1, mask8.get(), 0x80FF0000, 0, 0));
  EXPECT_EQ(std::memcmp(argb->GetBuffer(), "\x00\x00\xFF\x80\x00\x00\xFF\x40", 8), 0);
  // A 1-bit mask: full colour where set, zeros where clear.
  auto mask1 = MakeBitmap(2, 1, KL_DIB_1bppMask);
  mask1->GetBuffer()[0] = 0x80;
  EXPECT_TRUE(rgba->TransferMask(0, 0, 2, 1, mask1.get(), 0x80112233, 0, 0));
  EXPECT_EQ(std::memcmp(rgba->GetBuffer(), "\x33\x22\x11\x00\x00\x00", 6), 0);
  EXPECT_EQ(rgba->GetAlphaMask()->GetBuffer()[0], 255);
  EXPECT_EQ(rgba->GetAlphaMask()->GetBuffer()[1], 0);
  // A CMYK colour (alpha in the flag) onto CMYK with alpha.
  auto cmyka = MakeBitmap(2, 1, KL_DIB_Cmyka, 9);
  EXPECT_TRUE(cmyka->TransferMask(0, 0, 2, 1, mask8.get(), 0x11223344, 0, 0, 0x1FF));
  EXPECT_EQ(std::memcmp(cmyka->GetBuffer(), "\x11\x22\x33\x44\x11\x22\x33\x44", 8), 0);
  EXPECT_EQ(cmyka->GetAlphaMask()->GetBuffer()[1], 128);
  // Refusals: no alpha, below 24 bits, not a mask, ARGB onto CMYK.
  auto rgb = MakeBitmap(2, 1, KL_DIB_Rgb);
  EXPECT_FALSE(rgb->TransferMask(0, 0, 2, 1, mask8.get(), 0x80FF0000, 0, 0));
  auto gray_alpha = MakeBitmap(2, 1, KL_DIB_8bppRgba);
  EXPECT_FALSE(gray_alpha->TransferMask(0, 0, 2, 1, mask8.get(), 0x80FF0000, 0, 0));
  EXPECT_FALSE(rgba->TransferMask(0, 0, 2, 1, rgb.get(), 0x80FF0000, 0, 0));
  EXPECT_FALSE(cmyka->TransferMask(0, 0, 2, 1, mask8.get(), 0x80FF0000, 0, 0));
}

TEST(BitmapOpsTest, LoadChannelConvertsAndCopies) {
  // Alpha from an 8-bit mask into a 24-bit bitmap: it becomes 0x220.
  auto rgb = RandomBitmap(3, 2, KL_DIB_Rgb, 1);
  auto mask = RandomBitmap(3, 2, KL_DIB_8bppMask, 2);
  auto before = rgb->Clone();
  EXPECT_TRUE(rgb->LoadChannel(KL_CHANNEL_ALPHA, mask.get(), KL_CHANNEL_ALPHA));
  ASSERT_EQ(rgb->GetFormat(), KL_DIB_Argb);
  for (KL_INT32 y = 0; y < 2; ++y)
    for (KL_INT32 x = 0; x < 3; ++x) {
      EXPECT_EQ(At(*rgb, x, y)[3], mask->GetScanline(y)[x]);
      EXPECT_EQ(std::memcmp(At(*rgb, x, y), At(*before, x, y), 3), 0);
    }
  // Red of one bitmap into blue of another; a smaller source is stretched.
  auto src = MakeBitmap(1, 1, KL_DIB_Rgb);
  std::memcpy(src->GetBuffer(), "\x01\x02\x03", 3);
  auto dest = MakeBitmap(2, 2, KL_DIB_Rgb, 0);
  EXPECT_TRUE(dest->LoadChannel(KL_CHANNEL_BLUE, src.get(), KL_CHANNEL_RED));
  for (KL_INT32 y = 0; y < 2; ++y)
    for (KL_INT32 x = 0; x < 2; ++x) EXPECT_EQ(std::memcmp(At(*dest, x, y), "\x03\x00\x00", 3), 0);
  // The alpha of a bitmap with a separate mask is read from the mask.
  auto rgba = RandomBitmap(3, 2, KL_DIB_Rgba, 3);
  auto target = MakeBitmap(3, 2, KL_DIB_8bppMask, 0);
  EXPECT_TRUE(target->LoadChannel(KL_CHANNEL_ALPHA, rgba.get(), KL_CHANNEL_ALPHA));
  EXPECT_EQ(std::memcmp(target->GetBuffer(), rgba->GetAlphaMask()->GetBuffer(), 3), 0);
  // Refusals: alpha from a source without alpha, colour from a mask,
  // colour into a mask, unknown channel ids.
  auto plain = MakeBitmap(3, 2, KL_DIB_Rgb);
  EXPECT_FALSE(plain->LoadChannel(KL_CHANNEL_RED, plain.get(), KL_CHANNEL_ALPHA));
  EXPECT_FALSE(plain->LoadChannel(KL_CHANNEL_RED, mask.get(), KL_CHANNEL_RED));
  EXPECT_FALSE(target->LoadChannel(KL_CHANNEL_RED, plain.get(), KL_CHANNEL_RED));
  EXPECT_FALSE(plain->LoadChannel(9, plain.get(), KL_CHANNEL_RED));
}

TEST(BitmapOpsTest, FillChannelAndMultiplyAlphaConvertTo0x220) {
  auto rgb = RandomBitmap(2, 2, KL_DIB_Rgb, 4);
  EXPECT_TRUE(rgb->FillChannel(KL_CHANNEL_ALPHA, 77));
  ASSERT_EQ(rgb->GetFormat(), KL_DIB_Argb);
  EXPECT_EQ(At(*rgb, 1, 1)[3], 77);
  EXPECT_TRUE(rgb->FillChannel(KL_CHANNEL_GREEN, 5));
  EXPECT_EQ(At(*rgb, 0, 1)[1], 5);

  auto gray = MakeBitmap(2, 2, KL_DIB_8bppRgb, 40);  // below 24 bits: to 0x020
  EXPECT_TRUE(gray->FillChannel(KL_CHANNEL_RED, 200));
  EXPECT_EQ(gray->GetFormat(), KL_DIB_Rgb32);
  EXPECT_EQ(std::memcmp(At(*gray, 1, 0), "\x28\x28\xC8", 3), 0);

  auto plain = RandomBitmap(2, 2, KL_DIB_Rgb, 5);
  EXPECT_TRUE(plain->MultiplyAlpha(128));
  ASSERT_EQ(plain->GetFormat(), KL_DIB_Argb);
  EXPECT_EQ(At(*plain, 1, 1)[3], 128);
  EXPECT_TRUE(plain->MultiplyAlpha(128));
  EXPECT_EQ(At(*plain, 1, 1)[3], 128 * 128 / 255);

  // Masks, CMYK and separate masks.
  auto mask1 = MakeBitmap(8, 1, KL_DIB_1bppMask, 0xF0);
  EXPECT_TRUE(mask1->MultiplyAlpha(100));
  EXPECT_EQ(mask1->GetFormat(), KL_DIB_8bppMask);
  EXPECT_EQ(mask1->GetBuffer()[0], 100);
  EXPECT_EQ(mask1->GetBuffer()[7], 0);
  auto cmyk = MakeBitmap(2, 1, KL_DIB_Cmyk);
  EXPECT_TRUE(cmyk->MultiplyAlpha(64));
  EXPECT_EQ(cmyk->GetFormat(), KL_DIB_Cmyka);
  EXPECT_EQ(cmyk->GetAlphaMask()->GetBuffer()[1], 64);
  CKL_Bitmap empty;
  EXPECT_FALSE(empty.MultiplyAlpha(1));
  EXPECT_FALSE(empty.FillChannel(KL_CHANNEL_RED, 1));
  // A channel the format cannot take, or no channel at all, leaves it alone.
  auto mask8 = MakeBitmap(2, 1, KL_DIB_8bppMask, 9);
  EXPECT_FALSE(mask8->FillChannel(KL_CHANNEL_RED, 1));
  EXPECT_FALSE(mask8->FillChannel(9, 1));
  EXPECT_EQ(mask8->GetFormat(), KL_DIB_8bppMask);
  EXPECT_EQ(mask8->GetBuffer()[1], 9);
}

TEST(BitmapOpsTest, MultiplyAlphaByMask) {
  // No alpha: the mask becomes the alpha.
  auto rgb = RandomBitmap(2, 1, KL_DIB_Rgb, 6);
  auto mask = MakeBitmap(2, 1, KL_DIB_8bppMask);
  mask->GetBuffer()[0] = 51;
  mask->GetBuffer()[1] = 255;
  EXPECT_TRUE(rgb->MultiplyAlphaByMask(mask.get()));
  ASSERT_EQ(rgb->GetFormat(), KL_DIB_Argb);
  EXPECT_EQ(At(*rgb, 0, 0)[3], 51);
  // Again: multiplied.
  EXPECT_TRUE(rgb->MultiplyAlphaByMask(mask.get()));
  EXPECT_EQ(At(*rgb, 0, 0)[3], 51 * 51 / 255);
  EXPECT_EQ(At(*rgb, 1, 0)[3], 255);
  // 0x220 refuses a 1-bit mask; a separate mask takes one (cleared bits).
  auto mask1 = MakeBitmap(2, 1, KL_DIB_1bppMask, 0x40);
  EXPECT_FALSE(rgb->MultiplyAlphaByMask(mask1.get()));
  auto rgba = MakeBitmap(2, 1, KL_DIB_Rgba);
  EXPECT_TRUE(rgba->MultiplyAlphaByMask(mask1.get()));
  EXPECT_EQ(rgba->GetAlphaMask()->GetBuffer()[0], 0);
  EXPECT_EQ(rgba->GetAlphaMask()->GetBuffer()[1], 255);
  // A mask of another size is stretched.
  auto small = MakeBitmap(1, 1, KL_DIB_8bppMask, 128);
  auto big = MakeBitmap(4, 3, KL_DIB_8bppMask, 255);
  EXPECT_TRUE(big->MultiplyAlphaByMask(small.get()));
  EXPECT_EQ(big->GetScanline(2)[3], 128);
  EXPECT_FALSE(big->MultiplyAlphaByMask(rgba.get()));  // not a mask
}

TEST(BitmapOpsTest, GammaTables) {
  auto gray = MakeBitmap(4, 1, KL_DIB_8bppRgb);
  std::memcpy(gray->GetBuffer(), "\x01\x80\x00\xFF", 4);
  auto copy = gray->Clone();
  EXPECT_TRUE(gray->GammaAdjust(true));
  EXPECT_EQ(std::memcmp(gray->GetBuffer(), "\x0D\xBC\x00\xFF", 4), 0);  // 13, 188
  EXPECT_TRUE(copy->GammaAdjust(false));
  EXPECT_EQ(copy->GetBuffer()[1], 55);
  EXPECT_EQ(copy->GetBuffer()[3], 255);
  auto rgb = MakeBitmap(1, 1, KL_DIB_Rgb);
  EXPECT_FALSE(rgb->GammaAdjust(true));
}

TEST(BitmapOpsTest, ConvertColorScale) {
  auto rgb = MakeBitmap(2, 1, KL_DIB_Rgb);
  std::memcpy(rgb->GetBuffer(), "\x0A\x64\xC8\x00\x00\x00", 6);
  EXPECT_TRUE(rgb->ConvertColorScale(0, 0xFFFFFF));
  const KL_BYTE g = (200 * 30 + 100 * 59 + 10 * 11) / 100;
  EXPECT_EQ(At(*rgb, 0, 0)[0], g);
  EXPECT_EQ(At(*rgb, 0, 0)[2], g);
  // (blue for black, red for white) in COLORREF order.
  auto pair = MakeBitmap(2, 1, KL_DIB_Rgb);
  std::memcpy(pair->GetBuffer(), "\x00\x00\x00\xFF\xFF\xFF", 6);
  EXPECT_TRUE(pair->ConvertColorScale(0xFF0000, 0x0000FF));
  EXPECT_EQ(std::memcmp(pair->GetBuffer(), "\xFF\x00\x00\x00\x00\xFF", 6), 0);
  // CMYK identity pair: black only.
  auto cmyk = MakeBitmap(1, 1, KL_DIB_Cmyk, 0);
  EXPECT_TRUE(cmyk->ConvertColorScale(0xFF, 0));
  EXPECT_EQ(std::memcmp(cmyk->GetBuffer(), "\x00\x00\x00\x00", 4), 0);
  // Palette formats map their palette; the identity leaves them alone.
  auto indexed = MakeBitmap(2, 1, KL_DIB_8bppRgb, 0);
  EXPECT_TRUE(indexed->ConvertColorScale(0, 0xFFFFFF));
  EXPECT_EQ(indexed->GetPalette(), nullptr);
  EXPECT_TRUE(indexed->ConvertColorScale(0xFF0000, 0x0000FF));
  ASSERT_NE(indexed->GetPalette(), nullptr);
  EXPECT_EQ(indexed->GetPalette()[0], 0xFF0000FFu);
  EXPECT_EQ(indexed->GetPalette()[255], 0xFFFF0000u);
  auto mask = MakeBitmap(1, 1, KL_DIB_8bppMask);
  EXPECT_FALSE(mask->ConvertColorScale(0, 0xFFFFFF));
}

TEST(BitmapOpsTest, DitherFS) {
  const KL_UINT32 black_white[2] = {0xFF000000, 0xFFFFFFFF};
  auto bw = MakeBitmap(5, 5, KL_DIB_8bppRgb, 0);
  for (KL_INT32 y = 0; y < 5; ++y)
    for (KL_INT32 x = 0; x < 5; ++x) At(*bw, x, y)[0] = (x + y) % 2 ? 255 : 0;
  auto before = bw->Clone();
  EXPECT_TRUE(bw->DitherFS(black_white, 2));
  for (KL_INT32 y = 0; y < 5; ++y)
    EXPECT_EQ(std::memcmp(bw->GetScanline(y), before->GetScanline(y), 5), 0);
  // Mid gray becomes about half black and half white.
  auto gray = MakeBitmap(16, 16, KL_DIB_8bppRgb, 128);
  EXPECT_TRUE(gray->DitherFS(black_white, 2));
  int white = 0;
  for (KL_INT32 y = 0; y < 16; ++y)
    for (KL_INT32 x = 0; x < 16; ++x) {
      const KL_BYTE v = At(*gray, x, y)[0];
      ASSERT_TRUE(v == 0 || v == 255);
      white += v == 255;
    }
  EXPECT_NEAR(white, 128, 8);
  // Only inside the rectangle.
  auto part = MakeBitmap(8, 8, KL_DIB_8bppRgb, 100);
  const KL_RECT rect{2, 2, 4, 4};
  EXPECT_TRUE(part->DitherFS(black_white, 2, &rect));
  EXPECT_EQ(At(*part, 1, 1)[0], 100);
  EXPECT_EQ(At(*part, 4, 4)[0], 100);
  EXPECT_NE(At(*part, 2, 2)[0], 100);
  // Refusals: a palette, another format, too small.
  auto rgb = MakeBitmap(8, 8, KL_DIB_Rgb);
  EXPECT_FALSE(rgb->DitherFS(black_white, 2));
  auto tiny = MakeBitmap(3, 3, KL_DIB_8bppRgb);
  EXPECT_FALSE(tiny->DitherFS(black_white, 2));
  ASSERT_TRUE(part->BuildPalette());
  EXPECT_FALSE(part->DitherFS(black_white, 2));
}

TEST(BitmapOpsTest, FlipImageTwiceRestores) {
  for (KL_INT32 format : {KL_DIB_1bppRgb, KL_DIB_8bppRgb, KL_DIB_Rgb, KL_DIB_Argb, KL_DIB_Rgba}) {
    auto src = RandomBitmap(13, 7, format, 9);
    auto once = src->FlipImage(true, true);
    ASSERT_TRUE(once) << format;
    // Mirror x and y: (x, y) comes from (w - 1 - x, h - 1 - y).
    EXPECT_EQ(once->GetPixel(0, 0), src->GetPixel(12, 6)) << format;
    EXPECT_EQ(once->GetPixel(3, 1), src->GetPixel(9, 5)) << format;
    auto twice = once->FlipImage(true, true);
    for (KL_INT32 y = 0; y < 7; ++y)
      for (KL_INT32 x = 0; x < 13; ++x) ASSERT_EQ(twice->GetPixel(x, y), src->GetPixel(x, y));
    if (src->GetAlphaMask()) {
      EXPECT_EQ(once->GetAlphaMask()->GetScanline(0)[0], src->GetAlphaMask()->GetScanline(6)[12]);
    }
  }
}

}  // namespace
