// Transfer tables from TR objects, their colour mapping and the transfer
// filter over every source format.
#include "pdf/page/render/cpdf_transferfunc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "pdf/document/cpdf_array.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/page/render/cpdf_docrenderdata.h"
#include "pdf/page/render/cpdf_transferbitmapfilter.h"
#include "pdf/page/render/tests/render_test_util.h"
#include "pdf/page/tests/page_test_util.h"

namespace {

class TransferTest : public render_test::RenderSuite {};

constexpr const char kInvert[] = "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>";
constexpr const char kIdentity[] = "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>";
constexpr const char kHalf[] = "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [0.5] /N 1 >>";

TEST_F(TransferTest, TablesFromTransferObjects) {
  page_test::TestDocument document;
  CPDF_Object* invert = document.Add({std::string("1 0 obj ") + kInvert + " endobj"});
  CPDF_Object* identity = document.Add({std::string("2 0 obj ") + kIdentity + " endobj"});
  CPDF_Object* two = document.Add({std::string("3 0 obj [") + kInvert + kInvert + "] endobj"});
  CPDF_Object* three =
      document.Add({std::string("4 0 obj [") + kInvert + kIdentity + kHalf + "] endobj"});
  CPDF_Object* broken = document.Add({"5 0 obj << /FunctionType 7 >> endobj"});
  CPDF_DocRenderData data(document.get());

  const CPDF_TransferFunc* inverted = data.GetTransferFunc(invert);
  ASSERT_TRUE(inverted);
  EXPECT_FALSE(inverted->IsIdentity());
  for (int i : {0, 1, 128, 255}) {
    EXPECT_EQ(inverted->GetRed(i), 255 - i);
    EXPECT_EQ(inverted->GetBlue(i), 255 - i);
  }
  // Cached: the same table again.
  EXPECT_EQ(data.GetTransferFunc(invert), inverted);
  const CPDF_TransferFunc* same = data.GetTransferFunc(identity);
  ASSERT_TRUE(same);
  EXPECT_TRUE(same->IsIdentity());
  EXPECT_EQ(same->GetGreen(77), 77);
  // Two elements give no table; three give red, green, blue.
  EXPECT_EQ(data.GetTransferFunc(two), nullptr);
  const CPDF_TransferFunc* per_channel = data.GetTransferFunc(three);
  ASSERT_TRUE(per_channel);
  EXPECT_EQ(per_channel->GetRed(0), 255);
  EXPECT_EQ(per_channel->GetGreen(200), 200);
  EXPECT_EQ(per_channel->GetBlue(255), 128);
  // A function that does not load caches nothing.
  EXPECT_EQ(data.GetTransferFunc(broken), nullptr);
  EXPECT_EQ(data.GetTransferFunc(broken), nullptr);
  EXPECT_EQ(data.GetTransferFunc(nullptr), nullptr);

  // Red 0x30 inverted, green 0x20 kept, blue 0x10 halved (8 of 16, rounded).
  EXPECT_EQ(PDF_ApplyTransferToColor(per_channel, 0xFF102030),
            static_cast<KL_DWORD>(0xCF | 0x20 << 8 | per_channel->GetBlue(0x10) << 16));
  EXPECT_EQ(per_channel->GetBlue(0x10), 8);
}

TEST_F(TransferTest, ApplyTransferToColorMapsEachByte) {
  CPDF_TransferFunc table;
  for (int i = 0; i < 256; ++i) {
    table.samples_[0][i] = static_cast<KL_BYTE>(i / 2);    // blue
    table.samples_[1][i] = static_cast<KL_BYTE>(255 - i);  // green
    table.samples_[2][i] = static_cast<KL_BYTE>(i | 1);    // red
  }
  // Red in the low byte; the top byte is dropped.
  EXPECT_EQ(PDF_ApplyTransferToColor(&table, 0xAA804020), 0x40BF21u);
  EXPECT_EQ(PDF_ApplyTransferToColor(nullptr, 0xAA804020), 0x804020u);
}

// A 1 x 1 (or 8 x 1 for 1 bit) source of the format with the pixel bytes.
std::unique_ptr<CKL_Bitmap> Source(KL_INT32 format, std::initializer_list<KL_BYTE> bytes) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  EXPECT_TRUE(bitmap->Create((format & 0xFF) == 1 ? 8 : 1, 1, format));
  std::copy(bytes.begin(), bytes.end(), bitmap->GetBuffer());
  return bitmap;
}

TEST_F(TransferTest, TheFilterTranslatesEverySourceFormat) {
  CPDF_TransferFunc invert;
  for (int row = 0; row < 3; ++row) {
    for (int i = 0; i < 256; ++i) invert.samples_[row][i] = static_cast<KL_BYTE>(255 - i);
  }
  struct Case {
    const char* name;
    KL_INT32 format;
    std::initializer_list<KL_BYTE> in;
    KL_INT32 out_format;
    std::initializer_list<KL_BYTE> out;
  } cases[] = {
      {"24-bit white", KL_DIB_Rgb, {255, 255, 255}, KL_DIB_Rgb, {0, 0, 0}},
      {"24-bit", KL_DIB_Rgb, {10, 20, 30}, KL_DIB_Rgb, {245, 235, 225}},
      {"32-bit", KL_DIB_Rgb32, {10, 20, 30, 99}, KL_DIB_Rgb, {245, 235, 225}},
      {"ARGB keeps alpha", KL_DIB_Argb, {10, 20, 30, 99}, KL_DIB_Argb, {245, 235, 225, 99}},
      {"8-bit grey", KL_DIB_8bppRgb, {40}, KL_DIB_Rgb, {215, 215, 215}},
      {"8-bit mask", KL_DIB_8bppMask, {40}, KL_DIB_8bppMask, {215}},
      {"1-bit mask", KL_DIB_1bppMask, {0x80}, KL_DIB_8bppMask, {0, 255}},
      {"1-bit black and white", KL_DIB_1bppRgb, {0x80}, KL_DIB_Rgb, {0, 0, 0, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CKL_Bitmap> source = Source(c.format, c.in);
    std::unique_ptr<CPDF_TransferBitmapFilter> filter = invert.CreateFilter(source.get(), false);
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->GetFormat(), c.out_format);
    const KL_BYTE* row = filter->GetScanline(0);
    ASSERT_TRUE(row);
    size_t i = 0;
    for (KL_BYTE expected : c.out) EXPECT_EQ(row[i++], expected) << i;
  }
}

// A 1-bit image with a palette keeps its colours under the ramps, as the
// 8-bit path does (a red-and-blue palette is no longer black and white).
TEST_F(TransferTest, OneBitSourcesGoThroughTheirPalette) {
  CPDF_TransferFunc identity;
  std::unique_ptr<CKL_Bitmap> source = Source(KL_DIB_1bppRgb, {0x80});
  source->SetPaletteEntry(0, 0xFFFF0000);
  source->SetPaletteEntry(1, 0xFF0000FF);
  std::unique_ptr<CPDF_TransferBitmapFilter> filter = identity.CreateFilter(source.get(), false);
  const KL_BYTE* row = filter->GetScanline(0);
  // Pixel 0 is bit 1 (blue), pixel 1 bit 0 (red); bytes blue, green, red.
  EXPECT_EQ(row[0], 255);
  EXPECT_EQ(row[2], 0);
  EXPECT_EQ(row[3], 0);
  EXPECT_EQ(row[5], 255);
  // An inverted image (palette white, black) stays inverted.
  std::unique_ptr<CKL_Bitmap> inverted = Source(KL_DIB_1bppRgb, {0x80});
  inverted->SetPaletteEntry(0, 0xFFFFFFFF);
  inverted->SetPaletteEntry(1, 0xFF000000);
  filter = identity.CreateFilter(inverted.get(), false);
  row = filter->GetScanline(0);
  EXPECT_EQ(row[0], 0);
  EXPECT_EQ(row[3], 255);
}

TEST_F(TransferTest, AnOwnedSourceGoesWithTheFilter) {
  CPDF_TransferFunc identity;
  std::unique_ptr<CKL_Bitmap> source = Source(KL_DIB_Rgb, {1, 2, 3});
  std::unique_ptr<CPDF_TransferBitmapFilter> filter = identity.CreateFilter(source.release(), true);
  ASSERT_TRUE(filter);
  EXPECT_EQ(filter->GetScanline(0)[2], 3);
  // Under ASan a leak or double free of the source shows here.
}

}  // namespace
