// Single pixels, palettes, fills, copies and down-sampling of bitmaps, and
// the two adapters over bitmap sources.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "base/ckl_rect.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibextractor.h"
#include "pdf/graphics/ckl_filtereddib.h"
#include "pdf/graphics/kl_cmyk.h"
#include "pdf/graphics/kl_dibcolor.h"

namespace {

std::unique_ptr<CKL_Bitmap> Make(KL_INT32 width, KL_INT32 height, KL_INT32 format) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  EXPECT_TRUE(bitmap->Create(width, height, format)) << format;
  std::memset(bitmap->GetBuffer(), 0, static_cast<size_t>(bitmap->GetPitch()) * height);
  return bitmap;
}

TEST(DibColorTest, ArgbHelpersAndChannelOffsets) {
  KL_INT32 a, r, g, b;
  KL_ArgbDecode(0x80112233, a, r, g, b);
  EXPECT_EQ(a, 0x80);
  EXPECT_EQ(r, 0x11);
  EXPECT_EQ(g, 0x22);
  EXPECT_EQ(b, 0x33);
  KL_DWORD colorref;
  KL_ArgbToColorRef(0x80112233, a, colorref);
  EXPECT_EQ(a, 0x80);
  EXPECT_EQ(colorref, 0x332211u);
  EXPECT_EQ(KL_ArgbFromColorRef(0x80, 0x332211), 0x80112233u);
  const KL_INT32 offsets[] = {2, 1, 0, 0, 1, 2, 3, 3};
  for (KL_INT32 id = KL_CHANNEL_RED; id <= KL_CHANNEL_ALPHA; ++id)
    EXPECT_EQ(KL_ChannelOffset(id), offsets[id - 1]) << id;
  EXPECT_EQ(KL_ChannelOffset(0), -1);
  EXPECT_EQ(KL_ChannelOffset(9), -1);
}

TEST(BitmapPaletteTest, BuildSetAndFind) {
  auto gray = Make(2, 1, KL_DIB_8bppRgb);
  EXPECT_EQ(gray->FindPalette(0xFF123456), 0x56);  // implied from the low byte
  auto cmyk1 = Make(2, 1, KL_DIB_1bppCmyk);
  EXPECT_EQ(cmyk1->FindPalette(255), 0);
  EXPECT_EQ(cmyk1->FindPalette(0), 1);
  auto cmyk8 = Make(2, 1, KL_DIB_8bppCmyk);
  EXPECT_EQ(cmyk8->FindPalette(200), 55);
  auto mono = Make(2, 1, KL_DIB_1bppRgb);
  EXPECT_EQ(mono->FindPalette(0xFFFFFFFF), 1);
  EXPECT_EQ(mono->FindPalette(0xFF0000FE), 0);

  ASSERT_TRUE(gray->BuildPalette());
  ASSERT_TRUE(gray->GetPalette());
  EXPECT_EQ(gray->GetPalette()[7], 0xFF070707u);
  gray->SetPaletteEntry(3, 0xFFABCDEF);
  EXPECT_EQ(gray->FindPalette(0xFFABCDEF), 3);
  EXPECT_EQ(gray->FindPalette(0x12345678), -1);

  mono->SetPaletteEntry(1, 0xFF00FF00);  // builds the default palette first
  EXPECT_EQ(mono->GetPaletteArgb(0), 0xFF000000u);
  EXPECT_EQ(mono->GetPaletteArgb(1), 0xFF00FF00u);
  auto rgb = Make(2, 1, KL_DIB_Rgb);
  EXPECT_TRUE(rgb->BuildPalette());
  EXPECT_EQ(rgb->GetPalette(), nullptr);
  EXPECT_EQ(rgb->FindPalette(0), -1);
}

TEST(BitmapPixelTest, SetThenGetByFormat) {
  struct Case {
    const char* name;
    KL_INT32 format;
    KL_UINT32 set, get;
  };
  KL_BYTE cr, cg, cb;
  KL_CmykToRgbBytes(0x10, 0x20, 0x30, 0x40, cr, cg, cb);
  const KL_BYTE cmyk_gray = KL_GrayOf(cr, cg, cb);
  const Case cases[] = {
      {"1-bit white", KL_DIB_1bppRgb, 0xFFFFFFFF, 0xFFFFFFFF},
      {"1-bit other", KL_DIB_1bppRgb, 0xFFFFFFFE, 0xFF000000},
      {"8-bit gray level", KL_DIB_8bppRgb, 0xFF646464, 0xFF646464},
      {"8-bit gray of red", KL_DIB_8bppRgb, 0xFFFF0000, 0xFF4C4C4C},
      {"24-bit opaque", KL_DIB_Rgb, 0xFF102030, 0xFF102030},
      {"24-bit transparent keeps", KL_DIB_Rgb, 0x00102030, 0xFF000000},
      {"32-bit opaque", KL_DIB_Rgb32, 0xFF102030, 0xFF102030},
      {"1-bit mask", KL_DIB_1bppMask, 0x01000000, 0xFF000000},
      {"1-bit mask clear", KL_DIB_1bppMask, 0x00FFFFFF, 0},
      {"8-bit mask", KL_DIB_8bppMask, 0x7F123456, 0x7F000000},
      {"24-bit with mask", KL_DIB_Rgba, 0x10203040, 0xFF203040},
      {"ARGB", KL_DIB_Argb, 0x10203040, 0x10203040},
      {"1-bit CMYK black", KL_DIB_1bppCmyk, 0xFF, 255},
      {"1-bit CMYK white", KL_DIB_1bppCmyk, 0, 0},
      {"8-bit CMYK", KL_DIB_8bppCmyk, 0x10203040, 255u - cmyk_gray},
      {"CMYK", KL_DIB_Cmyk, 0x10203040, 0x10203040},
      {"CMYK with mask", KL_DIB_Cmyka, 0x10203040, 0x10203040},
      {"8-bit CMYK with mask ignores", KL_DIB_8bppCmyka, 0x10203040, 255},
  };
  for (const Case& c : cases) {
    auto bitmap = Make(9, 2, c.format);
    bitmap->SetPixel(8, 1, c.set);
    EXPECT_EQ(bitmap->GetPixel(8, 1), c.get) << c.name;
  }
}

TEST(BitmapPixelTest, TranslucentColourBlendsOverRgb) {
  auto bitmap = Make(2, 1, KL_DIB_Rgb);
  std::memset(bitmap->GetBuffer(), 0xFF, 6);
  bitmap->SetPixel(1, 0, 0x80FF0000);
  const KL_BYTE* p = bitmap->GetScanline(0) + 3;
  EXPECT_EQ(p[0], 127);  // blue
  EXPECT_EQ(p[1], 127);  // green
  EXPECT_EQ(p[2], 255);  // red
  auto rgb32 = Make(1, 1, KL_DIB_Rgb32);
  rgb32->GetBuffer()[3] = 0x55;
  rgb32->SetPixel(0, 0, 0xFF010203);
  EXPECT_EQ(rgb32->GetBuffer()[3], 0x55);  // the fourth byte is left alone
}

TEST(BitmapPixelTest, OutsideWritesAreIgnoredAndPalettesAreUsed) {
  auto bitmap = Make(3, 3, KL_DIB_8bppRgb);
  for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 3}})
    bitmap->SetPixel(x, y, 0xFFFFFFFF);
  for (KL_INT32 i = 0; i < 3 * bitmap->GetPitch(); ++i) EXPECT_EQ(bitmap->GetBuffer()[i], 0);

  std::vector<KL_UINT32> palette(256, 0xFF000000);
  palette[9] = 0xFF00FF00;
  bitmap->CopyPalette(palette.data(), 256);
  bitmap->SetPixel(1, 1, 0xFF00FF00);
  EXPECT_EQ(bitmap->GetScanline(1)[1], 9);
  EXPECT_EQ(bitmap->GetPixel(1, 1), 0xFF00FF00u);
  bitmap->SetPixel(2, 1, 0xFF123456);  // no entry: index 0
  EXPECT_EQ(bitmap->GetScanline(1)[2], 0);

  CKL_Bitmap empty;
  empty.SetPixel(0, 0, 1);
  EXPECT_EQ(empty.GetPixel(0, 0), 0u);
}

TEST(BitmapClearTest, FillsEveryFormat) {
  struct Case {
    const char* name;
    KL_INT32 format;
    KL_UINT32 colour;
    std::vector<KL_BYTE> pixel;  // the bytes every pixel (or byte) gets
  };
  const Case cases[] = {
      {"1-bit white", KL_DIB_1bppRgb, 0xFFFFFFFF, {0xFF}},
      {"1-bit black", KL_DIB_1bppRgb, 0xFF000000, {0x00}},
      {"1-bit CMYK white", KL_DIB_1bppCmyk, 0, {0xFF}},
      {"8-bit gray", KL_DIB_8bppRgb, 0xFF808080, {0x80}},
      {"8-bit CMYK", KL_DIB_8bppCmyk, 0x40, {0xBF}},
      {"24-bit single byte", KL_DIB_Rgb, 0xFF808080, {0x80, 0x80, 0x80}},
      {"24-bit triples", KL_DIB_Rgb, 0xFF102030, {0x30, 0x20, 0x10}},
      {"32-bit with the alpha byte", KL_DIB_Rgb32, 0x7F102030, {0x30, 0x20, 0x10, 0x7F}},
      {"ARGB", KL_DIB_Argb, 0x7F102030, {0x30, 0x20, 0x10, 0x7F}},
      {"ARGB transparent", KL_DIB_Argb, 0, {0, 0, 0, 0}},
      {"32-bit white", KL_DIB_Rgb32, 0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"CMYK", KL_DIB_Cmyk, 0x01020304, {1, 2, 3, 4}},
      {"1-bit mask", KL_DIB_1bppMask, 0x01000000, {0xFF}},
      {"8-bit mask", KL_DIB_8bppMask, 0x42FFFFFF, {0x42}},
  };
  for (const Case& c : cases) {
    auto bitmap = Make(7, 3, c.format);
    bitmap->Clear(c.colour);
    const size_t size = c.pixel.size();
    const KL_INT32 row_bytes = c.format & 0xFF ? (7 * (c.format & 0xFF) + 7) / 8 : 0;
    for (KL_INT32 y = 0; y < 3; ++y) {
      const KL_BYTE* row = bitmap->GetScanline(y);
      for (KL_INT32 i = 0; i < row_bytes; ++i)
        ASSERT_EQ(row[i], c.pixel[i % size]) << c.name << " row " << y << " byte " << i;
    }
  }
}

TEST(BitmapClearTest, SingleByteFillCoversThePadding) {
  auto bitmap = Make(5, 2, KL_DIB_Rgb);  // 15 bytes of pixels, pitch 16
  bitmap->Clear(0xFF808080);
  EXPECT_EQ(bitmap->GetScanline(0)[15], 0x80);
  bitmap->Clear(0xFF102030);
  EXPECT_EQ(bitmap->GetScanline(0)[15], 0x80);  // triples leave it
}

TEST(BitmapCopyTest, CopyAndTakeOver) {
  auto src = Make(4, 3, KL_DIB_8bppRgba);
  for (KL_INT32 i = 0; i < 3 * src->GetPitch(); ++i) src->GetBuffer()[i] = static_cast<KL_BYTE>(i);
  src->SetPaletteEntry(2, 0xFF0000FF);
  src->GetAlphaMask()->GetBuffer()[1] = 9;

  CKL_Bitmap copy;
  ASSERT_TRUE(copy.Copy(src.get()));
  EXPECT_FALSE(copy.Copy(src.get()));  // already has a buffer
  EXPECT_EQ(copy.GetFormat(), KL_DIB_8bppRgba);
  EXPECT_EQ(std::memcmp(copy.GetBuffer(), src->GetBuffer(), 3 * src->GetPitch()), 0);
  EXPECT_EQ(copy.GetPaletteArgb(2), 0xFF0000FFu);
  EXPECT_EQ(copy.GetAlphaMask()->GetBuffer()[1], 9);

  CKL_Bitmap taker;
  ASSERT_TRUE(taker.Create(1, 1, KL_DIB_Rgb));
  KL_BYTE* buffer = copy.GetBuffer();
  taker.TakeOver(&copy);
  EXPECT_EQ(taker.GetBuffer(), buffer);
  EXPECT_EQ(taker.GetWidth(), 4);
  EXPECT_EQ(taker.GetFormat(), KL_DIB_8bppRgba);
  EXPECT_EQ(taker.GetPaletteArgb(2), 0xFF0000FFu);
  ASSERT_TRUE(taker.GetAlphaMask());
  EXPECT_EQ(copy.GetBuffer(), nullptr);
  EXPECT_EQ(copy.GetPalette(), nullptr);
  EXPECT_EQ(copy.GetAlphaMask(), nullptr);
}

TEST(BitmapAlphaMaskTest, SetAndCloneMasks) {
  auto rgba = Make(4, 2, KL_DIB_Rgba);
  auto narrow = Make(3, 2, KL_DIB_8bppMask);
  std::memset(narrow->GetBuffer(), 7, narrow->GetPitch() * 2);
  EXPECT_FALSE(rgba->SetAlphaMask(narrow.get()));
  EXPECT_EQ(rgba->GetAlphaMask()->GetScanline(0)[0], 255);  // unchanged

  auto wide = Make(6, 3, KL_DIB_8bppMask);
  wide->GetBuffer()[wide->GetPitch() + 2] = 42;
  KL_RECT clip{2, 1, 6, 3};
  EXPECT_TRUE(rgba->SetAlphaMask(wide.get(), &clip));
  EXPECT_EQ(rgba->GetAlphaMask()->GetScanline(0)[0], 42);
  EXPECT_TRUE(rgba->SetAlphaMask(nullptr));
  EXPECT_EQ(rgba->GetAlphaMask()->GetScanline(0)[0], 255);

  auto argb = Make(3, 2, KL_DIB_Argb);
  EXPECT_FALSE(argb->SetAlphaMask(nullptr));  // alpha lives in the pixel
  argb->SetPixel(2, 1, 0x33000000);
  KL_RECT corner{1, 1, 3, 2};
  std::unique_ptr<CKL_Bitmap> alpha = argb->CloneAlphaMask(&corner);
  ASSERT_TRUE(alpha);
  EXPECT_EQ(alpha->GetFormat(), KL_DIB_8bppMask);
  EXPECT_EQ(alpha->GetWidth(), 2);
  EXPECT_EQ(alpha->GetHeight(), 1);
  EXPECT_EQ(alpha->GetScanline(0)[1], 0x33);
  KL_RECT outside{5, 5, 9, 9};
  EXPECT_EQ(argb->CloneAlphaMask(&outside), nullptr);
  EXPECT_EQ(rgba->CloneAlphaMask(), nullptr);
}

TEST(BitmapDownSampleTest, PicksColumnsByDepth) {
  // 8-bit gray 0, 10, 20, ... 70 down-sampled to 4 columns.
  auto gray = Make(8, 1, KL_DIB_8bppRgb);
  for (int i = 0; i < 8; ++i) gray->GetBuffer()[i] = static_cast<KL_BYTE>(10 * i);
  KL_BYTE out[16] = {};
  gray->DownSampleScanline(0, out, 8, 4, false, 0, 4);
  EXPECT_EQ(std::vector<KL_BYTE>(out, out + 4), (std::vector<KL_BYTE>{0, 20, 40, 60}));
  gray->DownSampleScanline(0, out, 8, 4, true, 1, 2);
  EXPECT_EQ(std::vector<KL_BYTE>(out, out + 2), (std::vector<KL_BYTE>{50, 30}));

  auto mono = Make(4, 1, KL_DIB_1bppRgb);
  mono->GetBuffer()[0] = 0xA0;  // 1 0 1 0
  mono->DownSampleScanline(0, out, 8, 8, false, 0, 8);
  EXPECT_EQ(std::vector<KL_BYTE>(out, out + 8),
            (std::vector<KL_BYTE>{255, 255, 0, 0, 255, 255, 0, 0}));

  gray->SetPaletteEntry(30 / 10 * 10, 0xFF112233);  // entry 30
  gray->DownSampleScanline(0, out, 24, 8, false, 3, 1);
  EXPECT_EQ(std::vector<KL_BYTE>(out, out + 3), (std::vector<KL_BYTE>{0x33, 0x22, 0x11}));
  auto cmyk = Make(2, 1, KL_DIB_8bppCmyk);
  cmyk->SetPaletteEntry(0, 0x01020304);
  cmyk->DownSampleScanline(0, out, 32, 2, false, 0, 1);
  EXPECT_EQ(std::vector<KL_BYTE>(out, out + 4), (std::vector<KL_BYTE>{1, 2, 3, 4}));

  auto rgb = Make(2, 1, KL_DIB_Rgb);
  std::memcpy(rgb->GetBuffer(), "\x01\x02\x03\x04\x05\x06", 6);
  rgb->DownSampleScanline(0, out, 24, 4, false, 0, 4);
  EXPECT_EQ(std::memcmp(out, "\x01\x02\x03\x01\x02\x03\x04\x05\x06\x04\x05\x06", 12), 0);
}

TEST(BitmapDownSampleTest, WideSourcesDoNotOverflowTheColumnProduct) {
  // (clip left + i) x width passes 2^31 here: 70000 x 40000.
  CKL_Bitmap wide;
  ASSERT_TRUE(wide.Create(40000, 1, KL_DIB_8bppMask));
  for (KL_INT32 x = 0; x < 40000; ++x) wide.GetBuffer()[x] = static_cast<KL_BYTE>(x / 1000);
  KL_BYTE out[1];
  wide.DownSampleScanline(0, out, 8, 80000, false, 70000, 1);
  EXPECT_EQ(out[0], 35);  // column 35000
}

TEST(DIBExtractorTest, ViewsBuffersInPlaceAndClonesOthers) {
  auto src = Make(3, 2, KL_DIB_8bppRgba);
  src->SetPaletteEntry(1, 0xFF010203);
  src->GetAlphaMask()->GetBuffer()[0] = 5;
  {
    CKL_DIBExtractor view(src.get());
    ASSERT_TRUE(view.GetBitmap());
    EXPECT_EQ(view.GetBitmap()->GetBuffer(), src->GetBuffer());
    EXPECT_EQ(view.GetBitmap()->GetPaletteArgb(1), 0xFF010203u);
    EXPECT_EQ(view.GetBitmap()->GetAlphaMask()->GetBuffer()[0], 5);
  }
  src->GetBuffer()[0] = 1;  // the view never freed it

  // A bitmap over caller rows of an unaligned pitch is viewed with it.
  KL_BYTE rows[2][3] = {{1, 2, 3}, {4, 5, 6}};
  CKL_Bitmap tight;
  ASSERT_TRUE(tight.Create(3, 2, KL_DIB_8bppMask, &rows[0][0], 3));
  CKL_DIBExtractor view(&tight);
  ASSERT_TRUE(view.GetBitmap());
  EXPECT_EQ(view.GetBitmap()->GetScanline(1)[0], 4);
}

// Inverts gray bytes: 8-bit in, 8-bit out.
class InvertingDIB : public CKL_FilteredDIB {
 public:
  KL_INT32 GetDestFormat() override { return KL_DIB_8bppRgb; }
  KL_UINT32* GetDestPalette() override { return nullptr; }
  void TranslateScanline(KL_BYTE* dest, const KL_BYTE* src) const override {
    for (KL_INT32 i = 0; i < GetWidth(); ++i) dest[i] = static_cast<KL_BYTE>(255 - src[i]);
  }
  void TranslateDownSamples(KL_BYTE* dest, const KL_BYTE* src, KL_INT32 pixels,
                            KL_INT32) const override {
    for (KL_INT32 i = 0; i < pixels; ++i) dest[i] = static_cast<KL_BYTE>(255 - src[i]);
  }
};

// A source without a buffer in memory, counting its deletion.
class CountingSource : public CKL_Bitmap {
 public:
  explicit CountingSource(int* deleted) : deleted_(deleted) {}
  ~CountingSource() override { ++*deleted_; }
  KL_BYTE* GetBuffer() const override { return nullptr; }

 private:
  int* deleted_;
};

TEST(FilteredDIBTest, ConvertsRowsAndDownSamples) {
  int deleted = 0;
  auto* src = new CountingSource(&deleted);
  ASSERT_TRUE(src->Create(3, 2, KL_DIB_8bppRgb));
  KL_BYTE* rows = const_cast<KL_BYTE*>(src->GetScanline(0));
  std::memcpy(rows, "\x00\x10\x20\x00", 4);
  std::memcpy(rows + src->GetPitch(), "\x30\x40\x50\x00", 4);
  {
    InvertingDIB filter;
    ASSERT_TRUE(filter.LoadSrc(src, true));
    EXPECT_EQ(filter.GetFormat(), KL_DIB_8bppRgb);
    EXPECT_EQ(filter.GetWidth(), 3);
    EXPECT_EQ(filter.GetPitch(), 4);
    EXPECT_EQ(filter.GetBuffer(), nullptr);
    const KL_BYTE* row = filter.GetScanline(1);
    ASSERT_TRUE(row);
    EXPECT_EQ(row[0], 0xCF);
    EXPECT_EQ(filter.GetScanline(2), nullptr);
    // An enlarged row is longer than the filter's own row buffer.
    KL_BYTE out[12];
    filter.DownSampleScanline(0, out, 8, 12, false, 0, 12);
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(out[11], 0xDF);
    // A source without buffer is cloned by the extractor.
    CKL_DIBExtractor view(&filter);
    ASSERT_TRUE(view.GetBitmap());
    EXPECT_EQ(view.GetBitmap()->GetScanline(0)[1], 0xEF);
  }
  EXPECT_EQ(deleted, 1);
}

}  // namespace
