#include "pdf/graphics/ckl_bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "base/ckl_rect.h"

namespace {

TEST(BitmapTest, CreateComputesAlignedPitch) {
  struct Case {
    KL_INT32 width, height, format, pitch;
  };
  for (const Case& c :
       {Case{3, 2, KL_DIB_Rgb, 12}, Case{1, 1, KL_DIB_1bppRgb, 4}, Case{33, 1, KL_DIB_1bppMask, 8},
        Case{5, 5, KL_DIB_8bppMask, 8}, Case{5, 1, KL_DIB_Argb, 20}}) {
    CKL_Bitmap bitmap;
    ASSERT_TRUE(bitmap.Create(c.width, c.height, c.format)) << c.format;
    EXPECT_EQ(bitmap.GetPitch(), c.pitch) << c.format;
    EXPECT_EQ(bitmap.GetFormat(), c.format);
    ASSERT_TRUE(bitmap.GetBuffer());
    EXPECT_EQ(bitmap.GetScanline(c.height - 1), bitmap.GetBuffer() + (c.height - 1) * c.pitch);
    EXPECT_EQ(bitmap.GetScanline(c.height), nullptr);
  }
}

TEST(BitmapTest, CreateRefusesSizesItCannotHold) {
  struct Case {
    const char* name;
    KL_INT32 width, height, format, pitch;
  };
  const Case cases[] = {
      {"zero width", 0, 5, KL_DIB_Rgb, 0},
      {"negative height", 5, -1, KL_DIB_Rgb, 0},
      {"no such depth", 5, 5, 0x010, 0},
      {"row wider than 0x7fffffe0 bits", 0x7fffffe0 / 32 + 1, 1, KL_DIB_Argb, 0},
      {"more than 0x40000000 bytes", 0x10000, 0x4001, KL_DIB_8bppMask, 0},
      // pitch x height would wrap in 32 bits
      {"wrapping size", 0x10000, 0x10000, KL_DIB_Argb, 0},
      {"pitch shorter than a row", 10, 2, KL_DIB_Rgb, 16},
      {"negative pitch", 10, 2, KL_DIB_Rgb, -4},
  };
  for (const Case& c : cases) {
    CKL_Bitmap bitmap;
    EXPECT_FALSE(bitmap.Create(c.width, c.height, c.format, nullptr, c.pitch)) << c.name;
    EXPECT_EQ(bitmap.GetBuffer(), nullptr) << c.name;
  }
}

TEST(BitmapTest, AlphaFormatsOtherThanArgbGetAnOpaqueMask) {
  CKL_Bitmap rgba;
  ASSERT_TRUE(rgba.Create(10, 10, KL_DIB_Rgba));
  ASSERT_TRUE(rgba.GetAlphaMask());
  EXPECT_EQ(rgba.GetAlphaMask()->GetFormat(), KL_DIB_8bppMask);
  EXPECT_EQ(rgba.GetAlphaMask()->GetWidth(), 10);
  EXPECT_EQ(rgba.GetAlphaMask()->GetScanline(9)[9], 255);
  CKL_Bitmap argb;
  ASSERT_TRUE(argb.Create(10, 10, KL_DIB_Argb));
  EXPECT_EQ(argb.GetAlphaMask(), nullptr);
}

TEST(BitmapTest, ExternalBufferIsUsedAndNeverFreed) {
  KL_BYTE rows[2][8] = {};
  {
    CKL_Bitmap bitmap;
    ASSERT_TRUE(bitmap.Create(2, 2, KL_DIB_Rgb, &rows[0][0], 8));
    EXPECT_EQ(bitmap.GetScanline(1), &rows[1][0]);
  }
  rows[1][7] = 1;  // still ours
  EXPECT_EQ(rows[1][7], 1);
}

// A bitmap over a window of a wider bitmap's rows clears only its own
// pixels, whatever the format and colour: the bytes beside and below the
// window keep theirs.
TEST(BitmapTest, ClearOfBorrowedRowsStaysInsideThem) {
  struct Case {
    KL_INT32 format;
    KL_UINT32 colour;
  };
  for (const Case& c :
       {Case{KL_DIB_Rgb, 0xFFFFFFFF}, Case{KL_DIB_Rgb, 0xFF102030}, Case{KL_DIB_Argb, 0},
        Case{KL_DIB_8bppMask, 0x80000000}, Case{KL_DIB_1bppMask, 0xFF000000}}) {
    constexpr KL_INT32 kPitch = 64, kRows = 6;
    std::vector<KL_BYTE> rows(kPitch * kRows, 0x5A);
    CKL_Bitmap window;
    ASSERT_TRUE(window.Create(5, 3, c.format, rows.data() + kPitch + 8, kPitch));
    window.Clear(c.colour);
    const KL_INT32 bytes = (5 * (c.format & 0xFF) + 7) / 8;
    for (KL_INT32 y = 0; y < kRows; ++y) {
      for (KL_INT32 x = 0; x < kPitch; ++x) {
        const bool inside = y >= 1 && y < 4 && x >= 8 && x < 8 + bytes;
        if (!inside) EXPECT_EQ(rows[y * kPitch + x], 0x5A) << c.format << " at " << x << "," << y;
      }
    }
    EXPECT_NE(rows[kPitch + 8], 0x5A) << c.format;
  }
}

// Pixels of a huge page or more start on a huge-page boundary inside their
// block; the block, not the pixels, is what taking over, converting and
// freeing pass on and release.
TEST(BitmapTest, LargeBuffersStartOnAHugePageAndTravelWithTheirBlock) {
  constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
  CKL_Bitmap large;
  ASSERT_TRUE(large.Create(1024, 1024, KL_DIB_Rgb32));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(large.GetBuffer()) % kHugePage, 0u);
  large.Clear(0xFF102030);
  CKL_Bitmap taker;
  ASSERT_TRUE(taker.Create(8, 8, KL_DIB_Rgb));
  taker.TakeOver(&large);
  EXPECT_EQ(large.GetBuffer(), nullptr);
  ASSERT_TRUE(taker.ConvertFormat(KL_DIB_Rgb));
  const KL_BYTE* last = taker.GetScanline(1023) + 3 * 1023;
  EXPECT_EQ(last[0], 0x30);
  EXPECT_EQ(last[2], 0x10);
  ASSERT_TRUE(taker.Create(1500, 1000, KL_DIB_Rgb));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(taker.GetBuffer()) % kHugePage, 0u);
  taker.Clear(0xFFFFFFFF);
  EXPECT_EQ(taker.GetScanline(999)[3 * 1499], 0xFF);
  CKL_Bitmap small;
  ASSERT_TRUE(small.Create(100, 100, KL_DIB_Rgb32));
}

TEST(BitmapTest, DefaultPalettes) {
  struct Case {
    KL_INT32 format, index;
    KL_UINT32 colour;
  };
  for (const Case& c : {Case{KL_DIB_1bppRgb, 0, 0xFF000000}, Case{KL_DIB_1bppRgb, 1, 0xFFFFFFFF},
                        Case{KL_DIB_1bppCmyk, 1, 0}, Case{KL_DIB_1bppCmyk, 0, 255},
                        Case{KL_DIB_8bppCmyk, 7, 248}, Case{KL_DIB_8bppRgb, 0x56, 0xFF565656}}) {
    CKL_Bitmap bitmap;
    ASSERT_TRUE(bitmap.Create(4, 1, c.format));
    EXPECT_EQ(bitmap.GetPaletteArgb(c.index), c.colour) << c.format << " " << c.index;
  }
}

TEST(BitmapTest, CreatingAgainDropsThePaletteOfTheOldDepth) {
  CKL_Bitmap bitmap;
  ASSERT_TRUE(bitmap.Create(4, 1, KL_DIB_1bppRgb));
  const KL_UINT32 two[2] = {0xFF112233, 0xFF445566};
  bitmap.CopyPalette(two, 2);
  ASSERT_TRUE(bitmap.GetPalette());
  ASSERT_TRUE(bitmap.Create(4, 1, KL_DIB_8bppRgb));
  EXPECT_EQ(bitmap.GetPalette(), nullptr);
  EXPECT_EQ(bitmap.GetPaletteArgb(200), 0xFFC8C8C8u);
}

// A 1-bit bitmap whose pixel x of row y is black when (x + y) % 3 == 0.
std::unique_ptr<CKL_Bitmap> Stripes(KL_INT32 width, KL_INT32 height) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  EXPECT_TRUE(bitmap->Create(width, height, KL_DIB_1bppRgb));
  for (KL_INT32 y = 0; y < height; ++y) {
    KL_BYTE* row = bitmap->GetBuffer() + y * bitmap->GetPitch();
    for (KL_INT32 x = 0; x < width; ++x) {
      KL_BYTE bit = static_cast<KL_BYTE>(0x80 >> (x % 8));
      row[x / 8] = (x + y) % 3 == 0 ? row[x / 8] & ~bit : row[x / 8] | bit;
    }
  }
  return bitmap;
}

bool White(const CKL_DIBSource& bitmap, KL_INT32 x, KL_INT32 y) {
  return bitmap.GetScanline(y)[x / 8] >> (7 - x % 8) & 1;
}

TEST(BitmapCloneTest, OneBitClipsRealignOrCopyBytes) {
  auto source = Stripes(45, 6);
  for (KL_INT32 left : {0, 3, 8, 13}) {
    KL_RECT clip{left, 1, 45, 5};
    std::unique_ptr<CKL_Bitmap> clone = source->Clone(&clip);
    ASSERT_TRUE(clone) << left;
    EXPECT_EQ(clone->GetWidth(), 45 - left);
    EXPECT_EQ(clone->GetHeight(), 4);
    for (KL_INT32 y = 0; y < 4; ++y)
      for (KL_INT32 x = 0; x < 45 - left; ++x)
        ASSERT_EQ(White(*clone, x, y), White(*source, x + left, y + 1)) << left << " " << x;
  }
}

TEST(BitmapCloneTest, KeepsFormatPaletteAndAlphaMask) {
  CKL_Bitmap source;
  ASSERT_TRUE(source.Create(6, 4, KL_DIB_8bppRgba));
  for (KL_INT32 i = 0; i < 4 * source.GetPitch(); ++i)
    source.GetBuffer()[i] = static_cast<KL_BYTE>(i);
  std::vector<KL_UINT32> palette(256, 0xFF0000FF);
  source.CopyPalette(palette.data(), 256);
  source.GetAlphaMask()->GetBuffer()[source.GetAlphaMask()->GetPitch() * 2 + 3] = 7;
  KL_RECT clip{2, 1, 100, 3};
  std::unique_ptr<CKL_Bitmap> clone = source.Clone(&clip);
  ASSERT_TRUE(clone);
  EXPECT_EQ(clone->GetFormat(), KL_DIB_8bppRgba);
  EXPECT_EQ(clone->GetWidth(), 4);
  EXPECT_EQ(clone->GetHeight(), 2);
  EXPECT_EQ(clone->GetScanline(0)[0], source.GetScanline(1)[2]);
  EXPECT_EQ(clone->GetPaletteArgb(9), 0xFF0000FFu);
  ASSERT_TRUE(clone->GetAlphaMask());
  EXPECT_EQ(clone->GetAlphaMask()->GetScanline(1)[1], 7);

  KL_RECT outside{10, 10, 20, 20};
  EXPECT_EQ(source.Clone(&outside), nullptr);
  EXPECT_TRUE(source.Clone());
}

TEST(BitmapTransferTest, SameFormatCopiesTheClippedRectangle) {
  CKL_Bitmap src, dest;
  ASSERT_TRUE(src.Create(4, 4, KL_DIB_Rgb));
  ASSERT_TRUE(dest.Create(3, 3, KL_DIB_Rgb));
  for (KL_INT32 y = 0; y < 4; ++y)
    for (KL_INT32 x = 0; x < 12; ++x)
      src.GetBuffer()[y * src.GetPitch() + x] = static_cast<KL_BYTE>(y * 16 + x);
  std::memset(dest.GetBuffer(), 0, dest.GetPitch() * 3);
  // Placed one pixel up and left of the target: source pixel (1, 1) lands
  // on (0, 0); the rest beyond the target's right and bottom is cut off.
  EXPECT_TRUE(dest.TransferBitmap(-1, -1, 10, 10, &src, 0, 0));
  for (KL_INT32 y = 0; y < 3; ++y)
    for (KL_INT32 x = 0; x < 9; ++x)
      EXPECT_EQ(dest.GetScanline(y)[x], (y + 1) * 16 + x + 3) << x << "," << y;
  EXPECT_TRUE(dest.TransferBitmap(5, 0, 1, 1, &src, 0, 0));  // nothing overlaps
}

TEST(BitmapTransferTest, OneBitRowsAreCopiedBitByBit) {
  auto src = Stripes(20, 3);
  CKL_Bitmap dest;
  ASSERT_TRUE(dest.Create(30, 3, KL_DIB_1bppRgb));
  std::memset(dest.GetBuffer(), 0x00, dest.GetPitch() * 3);
  EXPECT_TRUE(dest.TransferBitmap(5, 0, 11, 3, src.get(), 3, 0));
  for (KL_INT32 y = 0; y < 3; ++y)
    for (KL_INT32 x = 0; x < 30; ++x) {
      bool expected = x >= 5 && x < 16 ? White(*src, x - 2, y) : false;
      ASSERT_EQ(White(dest, x, y), expected) << x << "," << y;
    }
}

TEST(BitmapTransferTest, ConvertsBetweenTheCodecFormats) {
  // A 24-bit source pixel (B 10, G 100, R 200) and its gray level.
  CKL_Bitmap rgb;
  ASSERT_TRUE(rgb.Create(1, 1, KL_DIB_Rgb));
  KL_BYTE* p = rgb.GetBuffer();
  p[0] = 10;
  p[1] = 100;
  p[2] = 200;
  CKL_Bitmap gray;
  ASSERT_TRUE(gray.Create(1, 1, KL_DIB_8bppMask));
  EXPECT_TRUE(gray.TransferBitmap(0, 0, 1, 1, &rgb, 0, 0));
  EXPECT_EQ(gray.GetBuffer()[0], (200 * 30 + 100 * 59 + 10 * 11) / 100);

  // 0x220 into 0x020: colour bytes move, the fourth byte stays.
  CKL_Bitmap argb, rgb32;
  ASSERT_TRUE(argb.Create(1, 1, KL_DIB_Argb));
  ASSERT_TRUE(rgb32.Create(1, 1, KL_DIB_Rgb32));
  std::memcpy(argb.GetBuffer(), "\x01\x02\x03\x04", 4);
  std::memcpy(rgb32.GetBuffer(), "\x00\x00\x00\x99", 4);
  EXPECT_TRUE(rgb32.TransferBitmap(0, 0, 1, 1, &argb, 0, 0));
  EXPECT_EQ(std::memcmp(rgb32.GetBuffer(), "\x01\x02\x03\x99", 4), 0);

  // 1 bit without palette into 24 bits: black and white.
  auto stripes = Stripes(3, 1);
  CKL_Bitmap wide;
  ASSERT_TRUE(wide.Create(3, 1, KL_DIB_Rgb));
  EXPECT_TRUE(wide.TransferBitmap(0, 0, 3, 1, stripes.get(), 0, 0));
  EXPECT_EQ(std::memcmp(wide.GetBuffer(), "\x00\x00\x00\xFF\xFF\xFF\xFF\xFF\xFF", 9), 0);

  // 8 bits with a palette into 32 bits: the palette colours.
  CKL_Bitmap indexed;
  ASSERT_TRUE(indexed.Create(2, 1, KL_DIB_8bppRgb));
  std::vector<KL_UINT32> palette(256, 0);
  palette[5] = 0xFF102030;
  indexed.CopyPalette(palette.data(), 256);
  indexed.GetBuffer()[0] = 5;
  indexed.GetBuffer()[1] = 0;
  CKL_Bitmap out;
  ASSERT_TRUE(out.Create(2, 1, KL_DIB_Argb));
  std::memset(out.GetBuffer(), 0xEE, 8);
  EXPECT_TRUE(out.TransferBitmap(0, 0, 2, 1, &indexed, 0, 0));
  EXPECT_EQ(std::memcmp(out.GetBuffer(), "\x30\x20\x10\xEE\x00\x00\x00\xEE", 8), 0);
}

TEST(BitmapTransferTest, RefusesConversionsItCannotMake) {
  CKL_Bitmap rgb;
  ASSERT_TRUE(rgb.Create(2, 2, KL_DIB_Rgb));
  struct Case {
    const char* name;
    KL_INT32 dest_format, src_format;
    bool dest_palette;
  };
  // (CMYK sources convert through the built-in table: BitmapOpsTest.)
  const Case cases[] = {
      {"CMYK target", KL_DIB_Cmyk, KL_DIB_Rgb, false},
      {"1-bit target", KL_DIB_1bppRgb, KL_DIB_Rgb, false},
      {"palette target", KL_DIB_8bppRgb, KL_DIB_Rgb, true},
  };
  for (const Case& c : cases) {
    CKL_Bitmap dest, src;
    ASSERT_TRUE(dest.Create(2, 2, c.dest_format));
    ASSERT_TRUE(src.Create(2, 2, c.src_format));
    if (c.dest_palette) {
      std::vector<KL_UINT32> palette(256, 0);
      dest.CopyPalette(palette.data(), 256);
    }
    EXPECT_FALSE(dest.TransferBitmap(0, 0, 2, 2, &src, 0, 0)) << c.name;
  }
  CKL_Bitmap empty;
  EXPECT_FALSE(empty.TransferBitmap(0, 0, 2, 2, &rgb, 0, 0));
}

}  // namespace
