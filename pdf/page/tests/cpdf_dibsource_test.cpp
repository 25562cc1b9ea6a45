// The image bitmap source: formats, palettes, Decode arrays, colour keys,
// masks and Matte, downsampled rows, damaged and hostile images, and the
// page image cache that keeps them.
#include "pdf/page/cpdf_dibsource.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/kl_memory.h"
#include "base/tests/containers_test_allocator.h"
#include "pdf/codecs/ckl_jpegmodule.h"
#include "pdf/codecs/tests/jbig2_test_encoder.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/pdf_decodefilterchain.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/page/cpdf_colorspace.h"
#include "pdf/page/cpdf_image.h"
#include "pdf/page/render/cpdf_pagerendercache.h"
#include "pdf/page/render/tests/render_test_util.h"

namespace cpdf_dibsource_test {

namespace {

using render_test::LoadedPage;
using render_test::OnePage;
using render_test::Stream;

std::string Deflate(const std::string& data) {
  KL_BYTE* encoded = nullptr;
  KL_UINT32 size = 0;
  if (!PDF_Deflate(reinterpret_cast<const KL_BYTE*>(data.data()),
                   static_cast<KL_UINT32>(data.size()), &encoded, &size))
    return std::string();
  std::string result(reinterpret_cast<const char*>(encoded), size);
  KL_Free(encoded);
  return result;
}

// A document whose objects 5 on are the given image streams (and other
// objects), object 5 drawn by the page.
class ImageDoc {
 public:
  explicit ImageDoc(const std::vector<std::string>& objects)
      : page_(OnePage("q 10 0 0 10 0 0 cm /Im Do Q", "<< /XObject << /Im 5 0 R >> >>", objects)) {}
  CPDF_Stream* StreamAt(KL_UINT32 objnum) {
    CPDF_Object* object = page_.document()->GetObjectTable()->GetObject(objnum);
    return object ? object->AsStream() : nullptr;
  }
  // Loads object 5 (or another) with the given flags.
  bool Load(CPDF_DIBSource& source, std::unique_ptr<CPDF_DIBSource>* mask = nullptr,
            KL_UINT32* matte = nullptr, KL_UINT32 objnum = 5, KL_INT32 group_family = 0,
            bool load_mask = false) {
    return source.Load(page_.document(), StreamAt(objnum), mask, matte, nullptr, false,
                       group_family, load_mask);
  }
  LoadedPage& page() { return page_; }

 private:
  LoadedPage page_;
};

std::string Image(const std::string& dict, const std::string& data) {
  return Stream("/Type /XObject /Subtype /Image " + dict, data);
}

std::string Bytes(std::initializer_list<int> values) {
  std::string text;
  for (int v : values) text += static_cast<char>(v);
  return text;
}

std::vector<int> Row(const CKL_DIBSource& source, int line, int count) {
  const KL_BYTE* row = source.GetScanline(line);
  std::vector<int> values;
  if (!row) return values;
  for (int i = 0; i < count; ++i) values.push_back(row[i]);
  return values;
}

class DIBSourceTest : public render_test::RenderSuite {};

TEST_F(DIBSourceTest, OneBitGrayGetsAPaletteOnlyWithAnInvertingDecode) {
  struct Case {
    const char* decode;
    bool palette;
  } cases[] = {{"", false}, {"/Decode [0 1]", false}, {"/Decode [1 0]", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decode);
    ImageDoc doc({Image(std::string("/Width 8 /Height 1 /ColorSpace /DeviceGray "
                                    "/BitsPerComponent 1 ") +
                            c.decode,
                        Bytes({0xA5}))});
    CPDF_DIBSource source;
    ASSERT_TRUE(doc.Load(source));
    EXPECT_EQ(source.GetFormat(), KL_DIB_1bppRgb);
    ASSERT_EQ(source.GetPalette() != nullptr, c.palette);
    if (c.palette) {
      EXPECT_EQ(source.GetPalette()[0], 0xFFFFFFFFu);
      EXPECT_EQ(source.GetPalette()[1], 0xFF000000u);
    }
    EXPECT_EQ(Row(source, 0, 1), std::vector<int>{0xA5});
  }
}

TEST_F(DIBSourceTest, ImageMasksAreInvertedOnlyWithTheDefaultDecode) {
  struct Case {
    const char* decode;
    int row;
  } cases[] = {{"", 0x5A}, {"/Decode [0 1]", 0x5A}, {"/Decode [1 0]", 0xA5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decode);
    ImageDoc doc(
        {Image(std::string("/Width 8 /Height 1 /ImageMask true ") + c.decode, Bytes({0xA5}))});
    CPDF_DIBSource source;
    ASSERT_TRUE(doc.Load(source));
    EXPECT_EQ(source.GetFormat(), KL_DIB_1bppMask);
    EXPECT_EQ(Row(source, 0, 1), std::vector<int>{c.row});
  }
}

TEST_F(DIBSourceTest, ColourKeysTurnIntoAlpha) {
  struct Case {
    std::string name;
    std::string image;
    std::vector<int> alphas;  // of the pixels, in order
  } cases[] = {
      {"rgb near black",
       Image("/Width 3 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Mask [0 10 0 10 0 "
             "10]",
             Bytes({5, 5, 5, 200, 10, 10, 10, 10, 11})),
       {0, 255, 255}},
      {"indexed index 3",
       Image("/Width 4 /Height 1 /ColorSpace [/Indexed /DeviceRGB 15 <" + std::string(96, 'f') +
                 ">] /BitsPerComponent 4 /Mask [3 3]",
             Bytes({0x01, 0x23})),
       {255, 255, 255, 0}},
      {"one bit, key 1",
       Image("/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 1 "
             "/Mask [1 1]",
             Bytes({0x40})),
       {255, 0}},
      // Too short a Mask turns keying on with empty ranges: nothing keyed.
      {"short mask",
       Image("/Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Mask "
             "[0 10]",
             Bytes({0, 0, 0, 5, 5, 5})),
       {255, 255}},
      // With an SMask the Mask array is ignored.
      {"smask wins",
       Image("/Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Mask [0 10 0 10 0 "
             "10] /SMask 6 0 R",
             Bytes({0, 0, 0})),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageDoc doc({c.image, Image("/Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                                 Bytes({128}))});
    CPDF_DIBSource source;
    ASSERT_TRUE(doc.Load(source));
    if (c.alphas.empty()) {
      EXPECT_FALSE(source.HasColorKey());
      EXPECT_NE(source.GetFormat(), KL_DIB_Argb);
      continue;
    }
    ASSERT_EQ(source.GetFormat(), KL_DIB_Argb);
    const KL_BYTE* row = source.GetScanline(0);
    ASSERT_NE(row, nullptr);
    for (size_t i = 0; i < c.alphas.size(); ++i) EXPECT_EQ(row[4 * i + 3], c.alphas[i]) << i;
    // Downsampled rows key alike.
    std::vector<KL_BYTE> down(4 * c.alphas.size());
    source.DownSampleScanline(0, down.data(), 32, static_cast<KL_INT32>(c.alphas.size()), false, 0,
                              static_cast<KL_INT32>(c.alphas.size()));
    for (size_t i = 0; i < c.alphas.size(); ++i) EXPECT_EQ(down[4 * i + 3], c.alphas[i]) << i;
  }
}

TEST_F(DIBSourceTest, IndexedImagesGetTheirPalette) {
  ImageDoc doc({Image("/Width 2 /Height 1 /ColorSpace [/Indexed /DeviceRGB 15 <ff0000 00ff00" +
                          std::string(84, '0') + ">] /BitsPerComponent 4",
                      Bytes({0x10}))});
  CPDF_DIBSource source;
  ASSERT_TRUE(doc.Load(source));
  EXPECT_EQ(source.GetFormat(), KL_DIB_8bppRgb);
  ASSERT_NE(source.GetPalette(), nullptr);
  EXPECT_EQ(source.GetPalette()[0], 0xFFFF0000u);
  EXPECT_EQ(source.GetPalette()[1], 0xFF00FF00u);
  EXPECT_EQ(Row(source, 0, 2), (std::vector<int>{1, 0}));
}

// Samples past the highest index take the last entry (a lookup of two
// colours under 2-bit samples), not black.
TEST_F(DIBSourceTest, IndexedSamplesPastTheHighestIndexTakeTheLastEntry) {
  ImageDoc doc(
      {Image("/Width 4 /Height 1 /ColorSpace [/Indexed /DeviceRGB 1 <ff0000 0000ff>] "
             "/BitsPerComponent 2",
             Bytes({0x1B}))});
  CPDF_DIBSource source;
  ASSERT_TRUE(doc.Load(source));
  ASSERT_NE(source.GetPalette(), nullptr);
  const KL_UINT32 expected[4] = {0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(source.GetPalette()[i], expected[i]) << i;
}

TEST_F(DIBSourceTest, RgbRowsBecomeBlueGreenRed) {
  struct Case {
    std::string name;
    std::string dict;
    std::string data;
    std::vector<int> bgr;
  } cases[] = {
      {"8 bits", "/BitsPerComponent 8", Bytes({10, 20, 30}), {30, 20, 10}},
      {"16 bits keep the high bytes",
       "/BitsPerComponent 16",
       Bytes({10, 99, 20, 99, 30, 99}),
       {30, 20, 10}},
      {"4 bits scale up", "/BitsPerComponent 4", Bytes({0x1F, 0x80}), {136, 255, 17}},
      {"decode inverts",
       "/BitsPerComponent 8 /Decode [1 0 1 0 1 0]",
       Bytes({0, 255, 255}),
       {0, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageDoc doc({Image("/Width 1 /Height 1 /ColorSpace /DeviceRGB " + c.dict, c.data)});
    CPDF_DIBSource source;
    ASSERT_TRUE(doc.Load(source));
    EXPECT_EQ(source.GetFormat(), KL_DIB_Rgb);
    EXPECT_EQ(Row(source, 0, 3), c.bgr);
  }
}

TEST_F(DIBSourceTest, RedFirstRowsOnlyWhereGetScanlineWouldJustReorder) {
  // Where it answers, the red-first row turned around is GetScanline's row,
  // also for rows missing from the data; where samples need more than
  // reordering it does not answer.
  const std::string rgb = Bytes({10, 20, 30, 40, 50, 60});
  const struct {
    const char* name;
    std::string dict;
    std::string data;
    bool answers;
  } cases[] = {
      {"8-bit DeviceRGB", "/ColorSpace /DeviceRGB /BitsPerComponent 8", rgb, true},
      {"8-bit CalRGB", "/ColorSpace [/CalRGB << /WhitePoint [1 1 1] >>] /BitsPerComponent 8", rgb,
       true},
      {"flate, one row short", "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode",
       Deflate(rgb), true},
      {"16 bits", "/ColorSpace /DeviceRGB /BitsPerComponent 16", rgb + rgb, false},
      {"a decode array", "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Decode [1 0 1 0 1 0]", rgb,
       false},
      {"a colour key", "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Mask [0 20 0 255 0 255]", rgb,
       false},
      {"gray", "/ColorSpace /DeviceGray /BitsPerComponent 8", rgb, false},
      {"CMYK", "/ColorSpace /DeviceCMYK /BitsPerComponent 8", rgb + rgb, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageDoc doc({Image("/Width 2 /Height 2 " + c.dict, c.data)});
    CPDF_DIBSource source;
    ASSERT_TRUE(doc.Load(source));
    for (int line = 0; line < 2; ++line) {
      const KL_BYTE* red_first = source.GetReversedScanline(line);
      ASSERT_EQ(red_first != nullptr, c.answers) << line;
      if (!red_first) continue;
      std::vector<int> turned;
      for (int x = 0; x < 2; ++x)
        for (int k = 2; k >= 0; --k) turned.push_back(red_first[3 * x + k]);
      EXPECT_EQ(turned, Row(source, line, 6)) << line;
    }
    EXPECT_EQ(source.GetReversedScanline(2), nullptr);
    EXPECT_EQ(source.GetReversedScanline(-1), nullptr);
  }
}

TEST_F(DIBSourceTest, CmykInACmykGroupConvertsWithoutProfile) {
  // Decode [1 0 ...] takes the per-pixel path: c = 1, m = y = k = 0.
  const std::string image = Image(
      "/Width 1 /Height 1 /ColorSpace /DeviceCMYK /BitsPerComponent 8 /Decode [1 0 1 0 1 0 1 0]",
      Bytes({0, 255, 255, 255}));
  ImageDoc doc({image});
  CPDF_DIBSource in_group;
  ASSERT_TRUE(doc.Load(in_group, nullptr, nullptr, 5, PDFCS_DEVICECMYK, true));
  EXPECT_EQ(Row(in_group, 0, 3), (std::vector<int>{255, 255, 0}));
  CPDF_DIBSource plain;
  ASSERT_TRUE(doc.Load(plain));
  const std::vector<int> profiled = Row(plain, 0, 3);
  ASSERT_EQ(profiled.size(), 3u);
  EXPECT_LT(profiled[1], 250);  // cyan through the CMYK conversion is not pure
}

TEST_F(DIBSourceTest, SizesAreLimited) {
  struct Case {
    int width;
    int height;
    bool loads;
  } cases[] = {{65535, 1, true}, {65536, 1, false}, {0, 1, false},
               {1, 65535, true}, {1, 65536, false}, {1, -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    ImageDoc doc(
        {Image("/Width " + std::to_string(c.width) + " /Height " + std::to_string(c.height) +
                   " /ColorSpace /DeviceGray "
                   "/BitsPerComponent 1",
               std::string(8192, '\0'))});
    CPDF_DIBSource source;
    EXPECT_EQ(doc.Load(source), c.loads);
  }
}

TEST_F(DIBSourceTest, SoftMaskMatteIsReportedInRgb) {
  struct Case {
    std::string space;
    std::string matte;
    KL_UINT32 expected;
  } cases[] = {{"/DeviceRGB", "/Matte [1 1 1]", 0x00FFFFFF},
               {"/DeviceRGB", "/Matte [1 0 0]", 0x00FF0000},
               {"/DeviceGray", "/Matte [0]", 0},
               {"/DeviceRGB", "", CPDF_DIBSource::kNoMatte}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.matte);
    const int comps = c.space == "/DeviceRGB" ? 3 : 1;
    ImageDoc doc(
        {Image("/Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace " + c.space + " /SMask 6 0 R",
               std::string(comps, '\x40')),
         Image("/Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 " + c.matte,
               Bytes({128}))});
    CPDF_DIBSource source;
    std::unique_ptr<CPDF_DIBSource> mask;
    KL_UINT32 matte = 0;
    ASSERT_TRUE(doc.Load(source, &mask, &matte));
    EXPECT_EQ(matte, c.expected);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(Row(*mask, 0, 1), std::vector<int>{128});
  }
}

TEST_F(DIBSourceTest, StencilMaskStreamIsTheSecondSource) {
  ImageDoc doc({Image("/Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /Mask 6 0 R",
                      Bytes({0})),
                Image("/Width 8 /Height 1 /ImageMask true", Bytes({0x0F}))});
  CPDF_DIBSource source;
  std::unique_ptr<CPDF_DIBSource> mask;
  KL_UINT32 matte = 0;
  ASSERT_TRUE(doc.Load(source, &mask, &matte));
  EXPECT_EQ(matte, CPDF_DIBSource::kNoMatte);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->GetFormat(), KL_DIB_1bppMask);
  EXPECT_EQ(Row(*mask, 0, 1), std::vector<int>{0xF0});
}

TEST_F(DIBSourceTest, DownsampledTwelveBitPixelsStartMidByte) {
  // Two pixels of three 4-bit components: (1, 2, 3) and (4, 5, 6).
  ImageDoc doc({Image("/Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 4",
                      Bytes({0x12, 0x34, 0x56}))});
  CPDF_DIBSource source;
  ASSERT_TRUE(doc.Load(source));
  KL_BYTE out[6] = {};
  source.DownSampleScanline(0, out, 24, 2, false, 0, 2);
  EXPECT_EQ((std::vector<int>(out, out + 6)), (std::vector<int>{51, 34, 17, 102, 85, 68}));
  source.DownSampleScanline(0, out, 24, 2, true, 0, 2);
  EXPECT_EQ((std::vector<int>(out, out + 6)), (std::vector<int>{102, 85, 68, 51, 34, 17}));
}

// Columns of the widest images map in 64 bits at every depth: (65534 x
// 65535) passes 32 bits.
TEST_F(DIBSourceTest, WideDownsampledRowsMapColumnsWithoutOverflow) {
  std::string data(8192, '\0');
  data[8191] = 0x02;  // pixel 65534 set
  ImageDoc doc({Image("/Width 65535 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 1", data)});
  CPDF_DIBSource source;
  ASSERT_TRUE(doc.Load(source));
  KL_BYTE out[2] = {7, 7};
  source.DownSampleScanline(0, out, 8, 65535, false, 65533, 2);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0xFF);
}

TEST_F(DIBSourceTest, MissingRowsReadAsWhite) {
  ImageDoc doc(
      {Image("/Width 2 /Height 3 /ColorSpace /DeviceGray /BitsPerComponent 8", Bytes({1, 2, 3}))});
  CPDF_DIBSource source;
  ASSERT_TRUE(doc.Load(source));
  EXPECT_EQ(Row(source, 0, 2), (std::vector<int>{1, 2}));
  EXPECT_EQ(Row(source, 1, 2), (std::vector<int>{255, 255}));
  EXPECT_EQ(Row(source, 2, 2), (std::vector<int>{255, 255}));
  KL_BYTE out[2] = {};
  source.DownSampleScanline(2, out, 8, 2, false, 0, 2);
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(Row(source, 3, 2), std::vector<int>{});
}

// Rows past the data all read alike and are converted once; a row with
// data read in between must not leave its pixels in the rows after it.
TEST_F(DIBSourceTest, RowsPastTheDataReadAlikeInAnyOrder) {
  struct Case {
    const char* dict;
    std::string data;
    int bytes;
    std::vector<int> first;
    std::vector<int> missing;
  } cases[] = {
      // 72 bits: one whole word and one byte of a mask row.
      {"/Width 72 /Height 4 /ImageMask true",
       Bytes({0, 1, 2, 3, 4, 5, 6, 7, 0x0F}),
       9,
       {0xFF, 0xFE, 0xFD, 0xFC, 0xFB, 0xFA, 0xF9, 0xF8, 0xF0},
       std::vector<int>(9, 0)},
      {"/Width 2 /Height 4 /ColorSpace /DeviceGray /BitsPerComponent 8",
       Bytes({1, 2}),
       2,
       {1, 2},
       {255, 255}},
      {"/Width 2 /Height 4 /ColorSpace /DeviceGray /BitsPerComponent 8 /Mask [255 255]",
       Bytes({1, 2}),
       8,
       {1, 1, 1, 255, 2, 2, 2, 255},
       {255, 255, 255, 0, 255, 255, 255, 0}},
      {"/Width 1 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8",
       Bytes({10, 20, 30}),
       3,
       {30, 20, 10},
       {255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dict);
    ImageDoc doc({Image(c.dict, c.data)});
    CPDF_DIBSource source;
    ASSERT_TRUE(doc.Load(source));
    for (int line : {2, 0, 3, 1, 0, 0, 3}) {
      SCOPED_TRACE(line);
      EXPECT_EQ(Row(source, line, c.bytes), line == 0 ? c.first : c.missing);
    }
  }
}

TEST_F(DIBSourceTest, FlateImagesDecodeThroughTheScanlineDecoder) {
  std::string samples;
  for (int i = 0; i < 12; ++i) samples += static_cast<char>(i * 20);
  ImageDoc doc(
      {Image("/Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter "
             "/FlateDecode",
             Deflate(samples))});
  CPDF_DIBSource source;
  ASSERT_TRUE(doc.Load(source));
  EXPECT_EQ(Row(source, 1, 6), (std::vector<int>{160, 140, 120, 220, 200, 180}));
  EXPECT_EQ(Row(source, 0, 3), (std::vector<int>{40, 20, 0}));
}

// JBIG2 embedded streams from the codec tests' encoder: a generic region
// (arithmetic, typical prediction) and an MMR one, as images and masks.
TEST_F(DIBSourceTest, Jbig2ImagesDecodeWhole) {
  const jbig2_test::Bitmap page = jbig2_test::MakeTextLikeBitmap(77, 40, 7);
  struct Case {
    std::string name;
    jbig2_test::Bytes region;
    bool mask;
  } cases[] = {
      {"generic", jbig2_test::GenericRegionData(page, 0, 0, 0, jbig2_test::NominalGeneric(0, true)),
       false},
      {"mmr", jbig2_test::MMRRegionData(page, 0, 0, 0), false},
      {"generic mask", jbig2_test::GenericRegionData(page, 0, 0, 0, jbig2_test::NominalGeneric(1)),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const jbig2_test::Bytes stream = jbig2_test::SequentialSegments(
        {jbig2_test::PageInfoSegment(77, 40), jbig2_test::MakeSegment(1, 38, c.region)});
    const std::string data(stream.begin(), stream.end());
    ImageDoc doc(
        {Image(std::string("/Width 77 /Height 40 /Filter /JBIG2Decode ") +
                   (c.mask ? "/ImageMask true" : "/ColorSpace /DeviceGray /BitsPerComponent 1"),
               data)});
    CPDF_DIBSource source;
    ASSERT_TRUE(doc.Load(source));
    EXPECT_EQ(source.GetFormat(), c.mask ? KL_DIB_1bppMask : KL_DIB_1bppRgb);
    int wrong = 0;
    for (int y = 0; y < 40; ++y) {
      const KL_BYTE* row = source.GetScanline(y);
      ASSERT_NE(row, nullptr);
      for (int x = 0; x < 77; ++x) {
        // Samples are 0 for black; a mask's rows are set where it paints.
        const bool bit = (row[x / 8] >> (7 - x % 8)) & 1;
        const bool black = page.Get(x, y);
        if (bit != (c.mask ? black : !black)) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// A symbol dictionary in the JBIG2Globals stream, a text region using it
// in the image's own data.
TEST_F(DIBSourceTest, Jbig2GlobalsReachTheDecoder) {
  std::vector<jbig2_test::Bitmap> glyphs;
  std::vector<jbig2_test::NewSymbol> symbols;
  for (int i = 0; i < 3; ++i) {
    glyphs.push_back(jbig2_test::MakeTextLikeBitmap(5 + i, 7, 30 + i));
    jbig2_test::NewSymbol symbol;
    symbol.bitmap = glyphs.back();
    symbols.push_back(symbol);
  }
  jbig2_test::TextParams text;
  text.width = 30;
  text.height = 12;
  std::vector<jbig2_test::TextInstance> instances(3);
  for (int i = 0; i < 3; ++i) {
    instances[i].id = i;
    instances[i].s = 1 + 8 * i;
    instances[i].t = 2;
  }
  jbig2_test::Segment dictionary = jbig2_test::MakeSegment(
      1, 0, jbig2_test::SymbolDictData({}, {}, symbols, {true, true, true}));
  dictionary.page = 0;
  const jbig2_test::Bytes globals = jbig2_test::SequentialSegments({dictionary});
  const jbig2_test::Bytes page = jbig2_test::SequentialSegments(
      {jbig2_test::PageInfoSegment(30, 12),
       jbig2_test::MakeSegment(2, 6, jbig2_test::TextRegionData(0, 0, 0, text, glyphs, instances),
                               {1})});
  const jbig2_test::Bitmap expected = jbig2_test::RenderTextRegion(text, glyphs, instances);
  ImageDoc doc({Image("/Width 30 /Height 12 /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter "
                      "/JBIG2Decode /DecodeParms << /JBIG2Globals 6 0 R >>",
                      std::string(page.begin(), page.end())),
                Stream("", std::string(globals.begin(), globals.end()))});
  CPDF_DIBSource source;
  ASSERT_TRUE(doc.Load(source));
  int wrong = 0;
  int black = 0;
  for (int y = 0; y < 12; ++y) {
    const KL_BYTE* row = source.GetScanline(y);
    ASSERT_NE(row, nullptr);
    for (int x = 0; x < 30; ++x) {
      const bool ink = !((row[x / 8] >> (7 - x % 8)) & 1);
      black += ink;
      if (ink != static_cast<bool>(expected.Get(x, y))) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(black, 10);
}

TEST_F(DIBSourceTest, BadImagesFailToLoad) {
  const char* cases[] = {
      "/Width 2 /Height 2 /ColorSpace /NoSuchSpace /BitsPerComponent 8",
      "/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /NoSuchDecode",
      "/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 3",
      "/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 32",
      "/Width 2 /Height 2 /ColorSpace /DeviceGray",
      "/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /DCTDecode",
      "/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /JPXDecode",
      "/Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8",
      // A JBIG2 page has one bit a pixel; reading more ran past its rows.
      "/Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /JBIG2Decode",
  };
  for (const char* dict : cases) {
    SCOPED_TRACE(dict);
    ImageDoc doc({Image(dict, "abcd")});
    CPDF_DIBSource source;
    EXPECT_FALSE(doc.Load(source));
  }
}

// Declared sizes far beyond the data are not honoured: rows past the data
// or past the decoded-size limit read as missing rows, and nothing is
// allocated for the image as declared (4 GiB of samples).
TEST_F(DIBSourceTest, HostileSizesStayCheap) {
  const std::string tiny = Deflate(std::string(64, '\0'));
  ImageDoc doc(
      {Image("/Width 65535 /Height 65535 /ColorSpace /DeviceGray /BitsPerComponent 8 "
             "/Filter /FlateDecode",
             tiny),
       Image("/Width 65535 /Height 65535 /ColorSpace /DeviceGray /BitsPerComponent 8", "abc")});
  for (KL_UINT32 objnum : {5u, 6u}) {
    SCOPED_TRACE(objnum);
    ScopedTestAllocator allocator;
    {
      CPDF_DIBSource source;
      ASSERT_TRUE(doc.Load(source, nullptr, nullptr, objnum));
      const KL_BYTE* last = source.GetScanline(65534);
      ASSERT_NE(last, nullptr);
      EXPECT_EQ(last[0], 255);
      EXPECT_EQ(last[65534], 255);
      std::vector<KL_BYTE> down(100);
      source.DownSampleScanline(60000, down.data(), 8, 100, false, 0, 100);
      EXPECT_EQ(down[0], 255);
      // Under the decoded-size limit the rows decode (to nothing but the
      // inflated zeros, then the last bytes again).
      ASSERT_NE(source.GetScanline(16000), nullptr);
    }
    // A row of samples is 64 KiB: what the decoder asks the memory manager
    // for (the source's own row buffer comes from the heap, not from it)
    // stays within a few rows' worth, whatever the declared height.
    EXPECT_LT(allocator.requested_bytes(), 16u * 65536);
  }
}

// A stencil mask takes one bit a pixel; JPEG 2000 data decodes to bytes,
// so such a mask is refused rather than read past its rows.
TEST_F(DIBSourceTest, Jpeg2000MaskFailsToLoad) {
  std::ifstream in(PAGORY_TEST_DATA "/image_seeds/jpx_none", std::ios::binary);
  std::string jpx((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(jpx.size(), 8u);
  jpx.erase(0, 8);  // the seed's header
  struct Case {
    const char* dict;
    bool loads;
  } cases[] = {
      {"/Width 24 /Height 16 /Filter /JPXDecode", true},
      {"/Width 24 /Height 16 /Filter /JPXDecode /ImageMask true", false},
      {"/Width 24 /Height 16 /Filter /JPXDecode /ImageMask true /BitsPerComponent 1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dict);
    ImageDoc doc({Image(c.dict, jpx)});
    CPDF_DIBSource source;
    EXPECT_EQ(doc.Load(source), c.loads);
    // The page draws (the mask as nothing) without touching memory it
    // does not own.
    EXPECT_NE(render_test::RenderPage(doc.page().page()), nullptr);
  }
}

// A Decode array inverts JPEG 2000 samples as it does others, also when
// the depth comes from the data alone.
TEST_F(DIBSourceTest, Jpeg2000SamplesFollowTheDecodeArray) {
  std::ifstream in(PAGORY_TEST_DATA "/image_seeds/jpx_none", std::ios::binary);
  std::string jpx((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(jpx.size(), 8u);
  jpx.erase(0, 8);  // the seed's header
  const std::string plain_dict = "/Width 24 /Height 16 /Filter /JPXDecode /ColorSpace /DeviceRGB";
  ImageDoc plain_doc({Image(plain_dict, jpx)});
  CPDF_DIBSource plain;
  ASSERT_TRUE(plain_doc.Load(plain));
  const std::vector<int> expected = Row(plain, 8, 72);
  ASSERT_EQ(expected.size(), 72u);
  for (const char* extra :
       {" /Decode [1 0 1 0 1 0]", " /BitsPerComponent 8 /Decode [1 0 1 0 1 0]"}) {
    SCOPED_TRACE(extra);
    ImageDoc doc({Image(plain_dict + extra, jpx)});
    CPDF_DIBSource source;
    ASSERT_TRUE(doc.Load(source));
    const std::vector<int> row = Row(source, 8, 72);
    ASSERT_EQ(row.size(), expected.size());
    int wrong = 0;
    for (size_t i = 0; i < row.size(); ++i) wrong += std::abs(row[i] - (255 - expected[i])) > 1;
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(DIBSourceTest, ImageCreatesItsBitmapSource) {
  ImageDoc doc({Image("/Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /SMask 6 0 R",
                      Bytes({7})),
                Image("/Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /Matte [1]",
                      Bytes({9}))});
  CPDF_Image* image = doc.page().document()->GetImage(doc.StreamAt(5));
  ASSERT_NE(image, nullptr);
  std::unique_ptr<CPDF_DIBSource> mask;
  KL_UINT32 matte = 0;
  std::unique_ptr<CPDF_DIBSource> source = image->CreateBitmapSource(&mask, &matte);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(Row(*source, 0, 1), std::vector<int>{7});
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(Row(*mask, 0, 1), std::vector<int>{9});
  EXPECT_EQ(matte, 0x00FFFFFFu);
  EXPECT_NE(image->CreateBitmapSource(nullptr, nullptr), nullptr);
}

class PageRenderCacheTest : public render_test::RenderSuite {};

TEST_F(PageRenderCacheTest, BigImagesAreKeptAsSources) {
  struct Case {
    int height;
    bool kept;
  } cases[] = {{2500, true}, {2499, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    ImageDoc doc({Image("/Width 8000 /Height " + std::to_string(c.height) +
                            " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode",
                        Deflate(std::string(100, '\0')))});
    CPDF_PageRenderCache* cache = doc.page().page().GetRenderCache();
    ASSERT_NE(cache, nullptr);
    const CKL_DIBSource* bitmap = nullptr;
    const CKL_DIBSource* mask = nullptr;
    KL_UINT32 matte = 0;
    cache->GetCachedBitmap(doc.StreamAt(5), &bitmap, &mask, &matte, false, 0, false);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetBuffer() == nullptr, c.kept);
    EXPECT_EQ(cache->GetCachedSize(doc.StreamAt(5)), c.kept ? 0u : 24000u * c.height);
    EXPECT_EQ(mask, nullptr);
    EXPECT_EQ(matte, CPDF_DIBSource::kNoMatte);
    cache->ClearImageData();
    EXPECT_EQ(bitmap->GetScanline(0)[0], 0);
  }
}

// A DCT image is decoded at a fraction of its size no smaller than it is
// drawn, and again when a later drawing needs more of it.
TEST_F(PageRenderCacheTest, DctImagesDecodeNoSmallerThanDrawn) {
  CKL_Bitmap gradient;
  ASSERT_TRUE(gradient.Create(64, 48, KL_DIB_8bppRgb));
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) gradient.GetBuffer()[y * gradient.GetPitch() + x] = x * 4;
  KL_BYTE* encoded = nullptr;
  KL_UINT32 size = 0;
  ASSERT_TRUE(CPDF_ModuleRegistry::Instance()->JpegModule()->Encode(&gradient, &encoded, &size, 90,
                                                                    nullptr, 0, nullptr));
  const std::string jpeg(reinterpret_cast<const char*>(encoded), size);
  KL_Free(encoded);
  const std::string gray = "/Width 64 /Height 48 /ColorSpace /DeviceGray /BitsPerComponent 8";
  const struct {
    bool dct;
    std::vector<std::array<int, 4>> steps;  // drawn width, height; decoded width, height
    KL_UINT32 decodes;
  } cases[] = {
      // Half, then smaller (kept), then wider than what was decoded.
      {true, {{30, 20, 32, 24}, {16, 12, 32, 24}, {33, 20, 64, 48}, {8, 6, 64, 48}}, 2},
      // An eighth, then the image's own size asked for.
      {true, {{8, 6, 8, 6}, {0, 0, 64, 48}}, 2},
      {true, {{100, 100, 64, 48}, {1, 1, 64, 48}}, 1},
      // Other filters decode at the image's own size.
      {false, {{8, 6, 64, 48}}, 1},
  };
  for (const auto& c : cases) {
    ImageDoc doc({Image(gray + (c.dct ? " /Filter /DCTDecode" : ""),
                        c.dct ? jpeg : std::string(64 * 48, '\x40'))});
    CPDF_PageRenderCache* cache = doc.page().page().GetRenderCache();
    ASSERT_NE(cache, nullptr);
    for (const auto& step : c.steps) {
      SCOPED_TRACE(testing::Message() << c.dct << " drawn " << step[0] << "x" << step[1]);
      const CKL_DIBSource* bitmap = nullptr;
      const CKL_DIBSource* mask = nullptr;
      KL_UINT32 matte = 0;
      cache->GetCachedBitmap(doc.StreamAt(5), &bitmap, &mask, &matte, false, 0, false, step[0],
                             step[1]);
      ASSERT_NE(bitmap, nullptr);
      EXPECT_EQ(bitmap->GetWidth(), step[2]);
      EXPECT_EQ(bitmap->GetHeight(), step[3]);
      // The left and right edges keep the gradient's values.
      const KL_BYTE* row = bitmap->GetScanline(bitmap->GetHeight() / 2);
      ASSERT_NE(row, nullptr);
      if (c.dct) {
        EXPECT_NEAR(row[0], 2 * 64 / bitmap->GetWidth(), 6);
        EXPECT_NEAR(row[bitmap->GetWidth() - 1], 255 - 2 * 64 / bitmap->GetWidth(), 6);
      }
    }
    EXPECT_EQ(cache->GetDecodeCount(), c.decodes);
  }
}

TEST_F(PageRenderCacheTest, BigMasksAreKeptAsSources) {
  // 4,096 gray bytes a row: 768 rows are the largest mask still copied.
  struct Case {
    int height;
    bool kept;
  } cases[] = {{769, true}, {768, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    ImageDoc doc(
        {Image("/Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /SMask 6 0 R",
               Bytes({7})),
         Image("/Width 4096 /Height " + std::to_string(c.height) +
                   " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode",
               Deflate(std::string(100, '\0')))});
    CPDF_PageRenderCache* cache = doc.page().page().GetRenderCache();
    ASSERT_NE(cache, nullptr);
    const CKL_DIBSource* bitmap = nullptr;
    const CKL_DIBSource* mask = nullptr;
    KL_UINT32 matte = 0;
    cache->GetCachedBitmap(doc.StreamAt(5), &bitmap, &mask, &matte, false, 0, false);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetBuffer() == nullptr, c.kept);
    EXPECT_EQ(cache->GetCachedSize(doc.StreamAt(5)),
              4u + 1024u + (c.kept ? 0u : 4096u * c.height + 1024u));
    cache->ClearImageData();
    EXPECT_EQ(mask->GetScanline(0)[0], 0);
    EXPECT_NE(mask->GetScanline(c.height - 1), nullptr);
  }
}

TEST_F(PageRenderCacheTest, EntriesDecodeOnceAndAnswerLaterRequestsAlike) {
  ImageDoc doc(
      {Image("/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /SMask 6 0 R",
             Bytes({1, 2})),
       Image("/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", Bytes({3, 4}))});
  CPDF_PageRenderCache* cache = doc.page().page().GetRenderCache();
  ASSERT_NE(cache, nullptr);
  CPDF_Stream* stream = doc.StreamAt(5);
  EXPECT_EQ(cache->GetCachedSize(stream), 0u);
  const CKL_DIBSource* first = nullptr;
  const CKL_DIBSource* first_mask = nullptr;
  KL_UINT32 matte = 0;
  cache->GetCachedBitmap(stream, &first, &first_mask, &matte, false, 0, false);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first_mask, nullptr);
  // Two 8-bit rows of 4 bytes, each with a palette's worth.
  EXPECT_EQ(cache->GetCachedSize(stream), 4u + 1024u + 4u + 1024u);
  EXPECT_EQ(cache->GetTotalSize(), cache->GetCachedSize(stream));
  const CKL_DIBSource* second = nullptr;
  const CKL_DIBSource* second_mask = nullptr;
  cache->GetCachedBitmap(stream, &second, &second_mask, &matte, true, PDFCS_DEVICECMYK, true);
  EXPECT_EQ(second, first);
  EXPECT_EQ(second_mask, first_mask);
  EXPECT_EQ(cache->GetDecodeCount(), 1u);

  // A bitmap handed in replaces the image; the mask stays.
  CKL_Bitmap replacement;
  ASSERT_TRUE(replacement.Create(3, 3, KL_DIB_Rgb));
  cache->ResetBitmap(stream, &replacement);
  cache->GetCachedBitmap(stream, &second, &second_mask, &matte, false, 0, false);
  EXPECT_EQ(second->GetWidth(), 3);
  EXPECT_EQ(second_mask, first_mask);
  EXPECT_EQ(cache->GetDecodeCount(), 1u);

  // Null for a stream without entry creates nothing.
  CPDF_Stream* other = doc.StreamAt(6);
  cache->ResetBitmap(other, nullptr);
  EXPECT_EQ(cache->GetEntryCount(), 1);
  cache->ResetBitmap(stream, nullptr);
  EXPECT_EQ(cache->GetEntryCount(), 1);
  cache->GetCachedBitmap(stream, &second, &second_mask, &matte, false, 0, false);
  EXPECT_EQ(cache->GetDecodeCount(), 2u);

  doc.page().page().DropCachedImages();
  EXPECT_EQ(cache->GetEntryCount(), 0);
  EXPECT_EQ(cache->GetTotalSize(), 0u);
}

TEST_F(PageRenderCacheTest, ImagesHandTheirBitmapToThePageCache) {
  ImageDoc doc(
      {Image("/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", Bytes({1, 2}))});
  CPDF_Image* image = doc.page().document()->GetImage(doc.StreamAt(5));
  ASSERT_NE(image, nullptr);
  CKL_Bitmap bitmap;
  ASSERT_TRUE(bitmap.Create(5, 4, KL_DIB_Rgb));
  image->SetCachedBitmap(&doc.page().page(), &bitmap);
  CPDF_PageRenderCache* cache = doc.page().page().GetRenderCache();
  const CKL_DIBSource* cached = nullptr;
  const CKL_DIBSource* mask = nullptr;
  KL_UINT32 matte = 0;
  cache->GetCachedBitmap(doc.StreamAt(5), &cached, &mask, &matte, false, 0, false);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->GetWidth(), 5);
  EXPECT_EQ(cache->GetDecodeCount(), 0u);
  image->SetCachedBitmap(&doc.page().page(), nullptr);
  EXPECT_EQ(cache->GetCachedSize(doc.StreamAt(5)), 0u);
  image->SetCachedBitmap(nullptr, &bitmap);  // no page: nothing
}

TEST_F(PageRenderCacheTest, FailedLoadsAreTriedAgain) {
  ImageDoc doc(
      {Image("/Width 2 /Height 1 /ColorSpace /NoSuchSpace /BitsPerComponent 8", Bytes({1, 2}))});
  CPDF_PageRenderCache* cache = doc.page().page().GetRenderCache();
  ASSERT_NE(cache, nullptr);
  const CKL_DIBSource* bitmap = nullptr;
  const CKL_DIBSource* mask = nullptr;
  KL_UINT32 matte = 0;
  for (int i = 0; i < 2; ++i) {
    cache->GetCachedBitmap(doc.StreamAt(5), &bitmap, &mask, &matte, false, 0, false);
    EXPECT_EQ(bitmap, nullptr);
  }
  EXPECT_EQ(cache->GetDecodeCount(), 2u);
}

}  // namespace

}  // namespace cpdf_dibsource_test
