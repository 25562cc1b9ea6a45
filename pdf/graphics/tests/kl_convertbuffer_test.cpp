#include "pdf/graphics/kl_convertbuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "base/ckl_rect.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_palettebuilder.h"
#include "pdf/graphics/kl_cmyk.h"
#include "pdf/graphics/kl_dibcolor.h"

namespace {

using Bytes = std::vector<KL_BYTE>;

// A 2 x 1 source of the format whose pixels are the given bytes (1-bit:
// the first byte); a palette when given.
std::unique_ptr<CKL_Bitmap> Source(KL_INT32 format, const Bytes& bytes,
                                   const std::vector<KL_UINT32>& palette = {}) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  EXPECT_TRUE(bitmap->Create(2, 1, format));
  std::memset(bitmap->GetBuffer(), 0, bitmap->GetPitch());
  std::memcpy(bitmap->GetBuffer(), bytes.data(), bytes.size());
  if (!palette.empty()) bitmap->CopyPalette(palette.data(), static_cast<KL_INT32>(palette.size()));
  return bitmap;
}

struct Case {
  const char* name;
  KL_INT32 dest_format;
  std::unique_ptr<CKL_Bitmap> src;
  bool ok;
  Bytes want;              // the destination bytes of the two pixels
  KL_UINT32 palette1 = 0;  // entry 1 of the output palette, when checked
};

TEST(ConvertBufferTest, EveryRowOfTheTable) {
  KL_BYTE r, g, b;
  KL_CmykToRgbBytes(0, 255, 255, 0, r, g, b);
  const KL_BYTE red_gray = KL_GrayOf(r, g, b);
  const std::vector<KL_UINT32> rgb_palette = {0xFF000000, 0xFF102030};
  const std::vector<KL_UINT32> cmyk_palette = {0x000000FF, 0x10203040};
  KL_BYTE cr, cg, cb;
  KL_CmykToRgbBytes(0x10, 0x20, 0x30, 0x40, cr, cg, cb);
  Case cases[] = {
      {"8-bit to 0x008 copies", KL_DIB_8bppRgb, Source(KL_DIB_8bppRgb, {7, 9}), true, {7, 9}},
      {"8-bit palette to 0x008 indices",
       KL_DIB_8bppRgb,
       Source(KL_DIB_8bppRgb, {1, 0}, rgb_palette),
       true,
       {1, 0},
       0xFF102030},
      {"CMYK palette to 0x008",
       KL_DIB_8bppRgb,
       Source(KL_DIB_1bppCmyk, {0x40}, cmyk_palette),
       true,
       {0, 1},
       0xFF000000u | cr << 16 | cg << 8 | cb},
      {"1-bit without palette to 0x008", KL_DIB_8bppRgb, Source(KL_DIB_1bppRgb, {0x40}), false, {}},
      {"24-bit to 0x008 builds a palette, fullest bucket first (ties keep key order)",
       KL_DIB_8bppRgb,
       Source(KL_DIB_Rgb, {0, 0, 0, 0x3F, 0x2F, 0x1F}),
       true,
       {1, 0}},
      {"CMYK to 0x008 through RGB",
       KL_DIB_8bppRgb,
       Source(KL_DIB_Cmyk, {0, 0, 0, 0, 0, 0, 0, 0}),
       true,
       {0, 0}},
      {"1-bit to 0x018",
       KL_DIB_Rgb,
       Source(KL_DIB_1bppRgb, {0x40}),
       true,
       {0, 0, 0, 255, 255, 255}},
      {"1-bit palette to 0x018",
       KL_DIB_Rgb,
       Source(KL_DIB_1bppRgb, {0x40}, rgb_palette),
       true,
       {0, 0, 0, 0x30, 0x20, 0x10}},
      {"8-bit to 0x218", KL_DIB_Rgba, Source(KL_DIB_8bppRgb, {7, 9}), true, {7, 7, 7, 9, 9, 9}},
      {"24-bit to 0x018",
       KL_DIB_Rgb,
       Source(KL_DIB_Rgb, {1, 2, 3, 4, 5, 6}),
       true,
       {1, 2, 3, 4, 5, 6}},
      {"32-bit to 0x018",
       KL_DIB_Rgb,
       Source(KL_DIB_Argb, {1, 2, 3, 4, 5, 6, 7, 8}),
       true,
       {1, 2, 3, 5, 6, 7}},
      {"CMYK to 0x018",
       KL_DIB_Rgb,
       Source(KL_DIB_Cmyk, {0, 255, 255, 0, 0, 255, 255, 0}),
       true,
       {b, g, r, b, g, r}},
      {"8-bit to 0x020 leaves the fourth byte",
       KL_DIB_Rgb32,
       Source(KL_DIB_8bppRgb, {7, 9}),
       true,
       {7, 7, 7, 0xEE, 9, 9, 9, 0xEE}},
      {"24-bit to 0x220",
       KL_DIB_Argb,
       Source(KL_DIB_Rgb, {1, 2, 3, 4, 5, 6}),
       true,
       {1, 2, 3, 0xEE, 4, 5, 6, 0xEE}},
      {"CMYK to 0x220",
       KL_DIB_Argb,
       Source(KL_DIB_Cmyk, {0, 255, 255, 0, 0, 0, 0, 0}),
       true,
       {b, g, r, 0xEE, 255, 255, 255, 0xEE}},
      {"1-bit to 0x108", KL_DIB_8bppMask, Source(KL_DIB_1bppRgb, {0x40}), true, {0, 255}},
      {"1-bit palette to 0x108",
       KL_DIB_8bppMask,
       Source(KL_DIB_1bppRgb, {0x40}, rgb_palette),
       true,
       {0, KL_GrayOf(0x10, 0x20, 0x30)}},
      {"8-bit palette to 0x108",
       KL_DIB_8bppMask,
       Source(KL_DIB_8bppRgb, {1, 1}, rgb_palette),
       true,
       {KL_GrayOf(0x10, 0x20, 0x30), KL_GrayOf(0x10, 0x20, 0x30)}},
      {"CMYK pixel to gray uses all four bytes",
       KL_DIB_8bppMask,
       Source(KL_DIB_Cmyk, {0, 255, 255, 0, 0, 0, 0, 0}),
       true,
       {red_gray, 255}},
      {"24-bit to 0x108",
       KL_DIB_8bppMask,
       Source(KL_DIB_Rgb, {0, 0, 255, 255, 255, 255}),
       true,
       {76, 255}},
      {"8-bit to 0x408 copies", KL_DIB_8bppCmyk, Source(KL_DIB_8bppRgb, {7, 9}), true, {7, 9}},
      {"CMYK palette to 0x408",
       KL_DIB_8bppCmyk,
       Source(KL_DIB_8bppCmyk, {1, 0}, {0, 0x10203040}),
       true,
       {1, 0},
       0x10203040},
      {"RGB palette to 0x408 needs a transform",
       KL_DIB_8bppCmyk,
       Source(KL_DIB_8bppRgb, {1, 0}, rgb_palette),
       false,
       {}},
      {"24-bit to 0x408 needs a transform",
       KL_DIB_8bppCmyk,
       Source(KL_DIB_Rgb, {0, 0, 0, 0, 0, 0}),
       false,
       {}},
      {"CMYK to 0x408", KL_DIB_8bppCmyk, Source(KL_DIB_Cmyk, {0, 0, 0, 0, 0, 0, 0, 0}), false, {}},
      {"1-bit without palette to 0x608",
       KL_DIB_8bppCmyka,
       Source(KL_DIB_1bppRgb, {0x40}),
       false,
       {}},
      {"1-bit to 0x420",
       KL_DIB_Cmyk,
       Source(KL_DIB_1bppRgb, {0x40}),
       true,
       {0, 0, 0, 255, 0, 0, 0, 0}},
      {"1-bit CMYK palette to 0x420",
       KL_DIB_Cmyk,
       Source(KL_DIB_1bppCmyk, {0x40}, cmyk_palette),
       true,
       {0, 0, 0, 255, 0x10, 0x20, 0x30, 0x40}},
      {"1-bit RGB palette to 0x420",
       KL_DIB_Cmyk,
       Source(KL_DIB_1bppRgb, {0x40}, rgb_palette),
       false,
       {}},
      {"8-bit to 0x620",
       KL_DIB_Cmyka,
       Source(KL_DIB_8bppRgb, {0, 200}),
       true,
       {0, 0, 0, 255, 0, 0, 0, 55}},
      {"24-bit to 0x420", KL_DIB_Cmyk, Source(KL_DIB_Rgb, {0, 0, 0, 0, 0, 0}), false, {}},
      {"CMYK to 0x420 copies",
       KL_DIB_Cmyk,
       Source(KL_DIB_Cmyk, {1, 2, 3, 4, 5, 6, 7, 8}),
       true,
       {1, 2, 3, 4, 5, 6, 7, 8}},
      {"32-bit RGB to 0x420",
       KL_DIB_Cmyk,
       Source(KL_DIB_Rgb32, {0, 0, 0, 0, 0, 0, 0, 0}),
       false,
       {}},
      {"no such destination", 0x010, Source(KL_DIB_Rgb, {0, 0, 0, 0, 0, 0}), false, {}},
      {"1-bit destination", KL_DIB_1bppRgb, Source(KL_DIB_Rgb, {0, 0, 0, 0, 0, 0}), false, {}},
  };
  for (Case& c : cases) {
    Bytes dest(16, 0xEE);
    KL_UINT32* palette = reinterpret_cast<KL_UINT32*>(1);
    const bool ok = KL_ConvertBuffer(c.dest_format, dest.data(), 16, 2, 1, c.src.get(), 0, 0,
                                     &palette, nullptr);
    EXPECT_EQ(ok, c.ok) << c.name;
    if (!ok) {
      EXPECT_EQ(palette, nullptr) << c.name;
      continue;
    }
    dest.resize(c.want.size());
    EXPECT_EQ(dest, c.want) << c.name;
    if (c.palette1) {
      ASSERT_TRUE(palette) << c.name;
      EXPECT_EQ(palette[1], c.palette1) << c.name;
    }
    KL_Free(palette);
  }
}

// Copies of 24- and 32-bit rows, from a column on, write the three colour
// bytes of the rectangle's pixels and nothing else: not the fourth byte of
// a 32-bit destination, not the bytes after the last pixel.
TEST(ConvertBufferTest, ColourCopiesWriteOnlyTheirRectangle) {
  struct CopyCase {
    KL_INT32 src_format;
    KL_INT32 dest_format;
    KL_INT32 left;
    KL_INT32 width;
  };
  const CopyCase cases[] = {
      {KL_DIB_Argb, KL_DIB_Rgb, 0, 7},    {KL_DIB_Argb, KL_DIB_Rgb, 2, 4},
      {KL_DIB_Argb, KL_DIB_Rgb, 6, 1},    {KL_DIB_Rgb32, KL_DIB_Rgb, 1, 5},
      {KL_DIB_Rgb, KL_DIB_Rgb, 3, 3},     {KL_DIB_Rgb, KL_DIB_Rgb, 0, 1},
      {KL_DIB_Argb, KL_DIB_Argb, 1, 6},   {KL_DIB_Rgb, KL_DIB_Rgb32, 2, 5},
      {KL_DIB_Rgb32, KL_DIB_Rgb32, 0, 7},
  };
  constexpr KL_INT32 kPitch = 32;
  for (const CopyCase& c : cases) {
    CKL_Bitmap src;
    ASSERT_TRUE(src.Create(7, 2, c.src_format));
    const KL_INT32 src_bytes = src.GetBPP() / 8;
    for (KL_INT32 row = 0; row < 2; ++row) {
      for (KL_INT32 i = 0; i < 7 * src_bytes; ++i)
        src.GetBuffer()[row * src.GetPitch() + i] = static_cast<KL_BYTE>(row * 100 + i + 1);
    }
    const KL_INT32 dest_bytes = c.dest_format == KL_DIB_Rgb ? 3 : 4;
    Bytes want(2 * kPitch, 0xEE);
    for (KL_INT32 row = 0; row < 2; ++row) {
      for (KL_INT32 x = 0; x < c.width; ++x) {
        for (KL_INT32 k = 0; k < 3; ++k) {
          want[row * kPitch + x * dest_bytes + k] =
              src.GetBuffer()[row * src.GetPitch() + (c.left + x) * src_bytes + k];
        }
      }
    }
    Bytes dest(2 * kPitch, 0xEE);
    EXPECT_TRUE(KL_ConvertBuffer(c.dest_format, dest.data(), kPitch, c.width, 2, &src, c.left, 0,
                                 nullptr, nullptr));
    EXPECT_EQ(dest, want) << std::hex << c.src_format << " to " << c.dest_format << std::dec
                          << " from " << c.left << ", " << c.width << " pixels";
  }
}

// A source of any depth, its rows all zero.
class AnyDepthSource final : public CKL_DIBSource {
 public:
  AnyDepthSource(KL_INT32 bpp, KL_INT32 flags) : row_(64, 0) {
    width_ = 2;
    height_ = 1;
    bpp_ = bpp;
    flags_ = flags;
    pitch_ = 64;
  }
  const KL_BYTE* GetScanline(KL_INT32 line) const override {
    return line == 0 ? row_.data() : nullptr;
  }
  void DownSampleScanline(KL_INT32, KL_BYTE*, KL_INT32, KL_INT32, bool, KL_INT32,
                          KL_INT32) const override {}

 private:
  std::vector<KL_BYTE> row_;
};

TEST(ConvertBufferTest, OtherDepthsAndDestinationsFail) {
  const KL_INT32 destinations[] = {KL_DIB_8bppMask, KL_DIB_8bppRgb,  KL_DIB_Rgb,
                                   KL_DIB_Rgb32,    KL_DIB_8bppCmyk, KL_DIB_Cmyk};
  for (KL_INT32 bpp = 2; bpp <= 23; ++bpp) {
    if (bpp == 8) continue;
    const AnyDepthSource odd(bpp, 0);
    for (KL_INT32 dest_format : destinations) {
      KL_BYTE dest[64];
      EXPECT_FALSE(KL_ConvertBuffer(dest_format, dest, 16, 2, 1, &odd, 0, 0, nullptr, nullptr))
          << bpp << " bits to 0x" << std::hex << dest_format;
    }
  }
  // Destinations outside the table, from every source the table knows.
  const KL_INT32 sources[] = {KL_DIB_1bppRgb, KL_DIB_8bppRgb, KL_DIB_Rgb,     KL_DIB_Rgb32,
                              KL_DIB_Argb,    KL_DIB_Cmyk,    KL_DIB_8bppMask};
  const KL_INT32 others[] = {KL_DIB_1bppRgb, KL_DIB_1bppMask, KL_DIB_1bppCmyk, 0x010, 0x118, 0x308};
  for (KL_INT32 src_format : sources) {
    const AnyDepthSource src(src_format & 0xFF, src_format >> 8);
    for (KL_INT32 dest_format : others) {
      KL_BYTE dest[64];
      EXPECT_FALSE(KL_ConvertBuffer(dest_format, dest, 16, 2, 1, &src, 0, 0, nullptr, nullptr))
          << std::hex << "0x" << src_format << " to 0x" << dest_format;
    }
  }
}

TEST(PaletteBuilderTest, ThreeColoursQuantisedToBucketEdges) {
  CKL_Bitmap src;
  ASSERT_TRUE(src.Create(4, 1, KL_DIB_Rgb));
  const Bytes pixels = {0x12, 0x34, 0x56, 0x12, 0x34, 0x56, 0xFF, 0xEE, 0xDD, 0x01, 0x02, 0x03};
  std::memcpy(src.GetBuffer(), pixels.data(), pixels.size());
  KL_BYTE dest[4];
  KL_UINT32* palette = nullptr;
  ASSERT_TRUE(KL_ConvertBuffer(KL_DIB_8bppRgb, dest, 4, 4, 1, &src, 0, 0, &palette, nullptr));
  ASSERT_TRUE(palette);
  EXPECT_EQ(palette[0], 0xFF503010u);  // the most frequent: R 0x56, G 0x34, B 0x12
  EXPECT_EQ(dest[0], 0);
  EXPECT_EQ(dest[1], 0);
  // The two single pixels in the order the sort leaves them.
  EXPECT_EQ(palette[dest[2]], 0xFFD0E0F0u);
  EXPECT_EQ(palette[dest[3]], 0xFF000000u);
  for (int i = 3; i < 256; ++i) EXPECT_EQ(palette[i], 0xFF000000u) << i;
  KL_Free(palette);
}

TEST(PaletteBuilderTest, RareColoursMapToTheNearestEntry) {
  // 300 distinct buckets: 256 of them twice, 44 once.
  CKL_Bitmap src;
  ASSERT_TRUE(src.Create(556, 1, KL_DIB_Rgb));
  KL_BYTE* p = src.GetBuffer();
  KL_INT32 x = 0;
  for (int key = 0; key < 300; ++key) {
    for (int n = 0; n < (key < 256 ? 2 : 1); ++n, ++x) {
      p[x * 3 + 2] = static_cast<KL_BYTE>((key >> 8) << 4);
      p[x * 3 + 1] = static_cast<KL_BYTE>(((key >> 4) & 15) << 4);
      p[x * 3] = static_cast<KL_BYTE>((key & 15) << 4);
    }
  }
  CKL_PaletteBuilder builder;
  ASSERT_TRUE(builder.Build(&src, 1));
  // Key 256 + 5 (R 0x10, G 0x00, B 0x50) is rare; its nearest entry is key
  // 5 (R 0, G 0, B 0x50) at distance 256.
  const KL_BYTE index = builder.IndexOf(0x50, 0x00, 0x10);
  EXPECT_EQ(builder.GetPalette()[index], 0xFF000050u);
  EXPECT_FALSE(builder.Build(&src, 2));
}

TEST(ConvertFormatTest, InPlaceShortcutsAndMasks) {
  CKL_Bitmap rgb32;
  ASSERT_TRUE(rgb32.Create(2, 1, KL_DIB_Rgb32));
  std::memcpy(rgb32.GetBuffer(), "\x01\x02\x03\x04\x05\x06\x07\x08", 8);
  KL_BYTE* buffer = rgb32.GetBuffer();
  ASSERT_TRUE(rgb32.ConvertFormat(KL_DIB_Argb));
  EXPECT_EQ(rgb32.GetBuffer(), buffer);
  EXPECT_EQ(std::memcmp(buffer, "\x01\x02\x03\xFF\x05\x06\x07\xFF", 8), 0);

  CKL_Bitmap gray;
  ASSERT_TRUE(gray.Create(2, 1, KL_DIB_8bppRgb));
  buffer = gray.GetBuffer();
  ASSERT_TRUE(gray.ConvertFormat(KL_DIB_8bppMask));
  EXPECT_EQ(gray.GetBuffer(), buffer);
  EXPECT_EQ(gray.GetFormat(), KL_DIB_8bppMask);

  // 0x220 to 0x218: byte 3 moves into a new alpha mask.
  CKL_Bitmap argb;
  ASSERT_TRUE(argb.Create(2, 1, KL_DIB_Argb));
  std::memcpy(argb.GetBuffer(), "\x01\x02\x03\x40\x05\x06\x07\x80", 8);
  ASSERT_TRUE(argb.ConvertFormat(KL_DIB_Rgba));
  EXPECT_EQ(argb.GetFormat(), KL_DIB_Rgba);
  EXPECT_EQ(std::memcmp(argb.GetBuffer(), "\x01\x02\x03\x05\x06\x07", 6), 0);
  ASSERT_TRUE(argb.GetAlphaMask());
  EXPECT_EQ(argb.GetAlphaMask()->GetScanline(0)[1], 0x80);
  // And back: the mask goes into byte 3.
  ASSERT_TRUE(argb.ConvertFormat(KL_DIB_Argb));
  EXPECT_EQ(argb.GetAlphaMask(), nullptr);
  EXPECT_EQ(argb.GetScanline(0)[7], 0x80);

  // A refused pair leaves the bitmap as it was.
  CKL_Bitmap rgb;
  ASSERT_TRUE(rgb.Create(2, 1, KL_DIB_Rgb));
  buffer = rgb.GetBuffer();
  EXPECT_FALSE(rgb.ConvertFormat(KL_DIB_Cmyk));
  EXPECT_EQ(rgb.GetBuffer(), buffer);
  EXPECT_EQ(rgb.GetFormat(), KL_DIB_Rgb);
}

TEST(CloneConvertTest, ConvertedCopies) {
  auto src = Source(KL_DIB_1bppRgb, {0x40});
  std::unique_ptr<CKL_Bitmap> cmyk = src->CloneConvert(KL_DIB_Cmyk);
  ASSERT_TRUE(cmyk);
  EXPECT_EQ(cmyk->GetPixel(0, 0), 0x000000FFu);  // clear bit: K 255
  EXPECT_EQ(cmyk->GetPixel(1, 0), 0u);
  // With a clip rectangle: a converted clone of the rectangle.
  auto rgba = Source(KL_DIB_Argb, {1, 2, 3, 4, 5, 6, 7, 8});
  const KL_RECT right{1, 0, 2, 1};
  std::unique_ptr<CKL_Bitmap> part = rgba->CloneConvert(KL_DIB_Rgba, &right);
  ASSERT_TRUE(part);
  EXPECT_EQ(part->GetWidth(), 1);
  EXPECT_EQ(part->GetAlphaMask()->GetScanline(0)[0], 8);
  std::unique_ptr<CKL_Bitmap> argb = rgba->CloneConvert(KL_DIB_Rgba);
  ASSERT_TRUE(argb);
  EXPECT_EQ(argb->GetAlphaMask()->GetScanline(0)[0], 4);
  EXPECT_EQ(src->CloneConvert(KL_DIB_8bppCmyk), nullptr);
}

}  // namespace
