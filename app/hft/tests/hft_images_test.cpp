// Categories 113 to 117 through GetEntry: document and inline images, an
// image made from a bitmap, objects and states through the archives, and a
// page copied object by object into a page of a new document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/hft/tests/hft_page_support.h"
#include "app/hft/tests/hft_test_support.h"
#include "pdf/page/cpdf_graphstate.h"
#include "pdf/page/render/tests/render_test_util.h"
#include "pdf/page/tests/page_test_util.h"

namespace hft_images_test {

using hft_test::Bytes;
using hft_test::OpenPage;
using hft_test::WhiteDevice;

class HFTImages : public render_test::RenderSuite {};

// A document image, an inline image, a blue square and text, on 100 x 50.
std::string ImagesFile() {
  return page_test::OnePagePdf(
      100, 50, "<< /XObject << /Im1 5 0 R >> /Font << /F1 6 0 R >> >>",
      "q 40 0 0 20 0 0 cm /Im1 Do Q\n"
      "q 20 0 0 10 50 0 cm BI /W 2 /H 1 /CS /G /BPC 8 ID \x10\xf0 EI Q\n"
      "0 0 1 rg 70 20 20 20 re f\n"
      "BT /F1 12 Tf 5 35 Td (Hi) Tj ET",
      {std::string("5 0 obj\n<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace "
                   "/DeviceRGB /BitsPerComponent 8 /Interpolate true /Length 6 >>\nstream\n"
                   "\xff\x00\x00\x00\xff\x00\nendstream\nendobj\n",
                   166),
       "6 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\nendobj\n"});
}

HFT_PDFImage ImageAt(const OpenPage& open, int32_t index) {
  return HFT_T(ImageObject, GetImage)(HFT_T(PDFPage, GetObjectByIndex)(open.page(), index));
}

TEST_F(HFTImages, DocumentImagesAreSharedAndInlineImagesCopied) {
  OpenPage open(ImagesFile());
  ASSERT_NE(open.page(), nullptr);
  HFT_PDFImage shared = ImageAt(open, 0);
  HFT_PDFImage inline_image = ImageAt(open, 1);
  ASSERT_NE(shared, nullptr);
  ASSERT_NE(inline_image, nullptr);
  EXPECT_EQ(HFT_T(Image, Clone)(shared), shared);
  EXPECT_EQ(HFT_T(Image, GetWidth)(shared), 2);
  EXPECT_EQ(HFT_T(Image, GetHeight)(shared), 1);
  EXPECT_TRUE(HFT_T(Image, IsInterpolate)(shared));
  EXPECT_FALSE(HFT_T(Image, IsMask)(shared));
  EXPECT_EQ(HFT_T(Image, GetOC)(shared), nullptr);
  EXPECT_EQ(HFT_T(Image, GetDocument)(shared), open.doc());
  EXPECT_EQ(reinterpret_cast<HFT_PDFObject>(HFT_T(Image, GetStream)(shared)),
            HFT_T(PDFDocument, GetIndirectObject)(open.doc(), 5));

  HFT_PDFImage copy = HFT_T(Image, Clone)(inline_image);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, inline_image);
  EXPECT_NE(HFT_T(Image, GetStream)(copy), HFT_T(Image, GetStream)(inline_image));
  EXPECT_EQ(HFT_T(Image, GetWidth)(copy), 2);
  HFT_T(Image, Destroy)(copy);

  // The decoded rows of the document image: red, then green.
  HFT_Bitmap mask = nullptr;
  uint32_t matte = 0;
  HFT_Bitmap source = HFT_T(Image, LoadBitmapSource)(shared, &mask, &matte);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(mask, nullptr);
  EXPECT_EQ(matte, 0xFFFFFFFFu);
  const uint8_t* row = HFT_T(Bitmap, GetScanline)(source, 0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(row), 6),
            std::string("\x00\x00\xff\x00\xff\x00", 6));
  HFT_T(Bitmap, Release)(source);
}

TEST_F(HFTImages, AnImageMadeFromABitmapDrawsItsPixels) {
  OpenPage open(ImagesFile());
  HFT_PDFImage image = HFT_T(Image, New)(open.doc());
  EXPECT_EQ(HFT_T(Image, GetStream)(image), nullptr);
  HFT_Bitmap bitmap = HFT_T(Bitmap, New)();
  ASSERT_TRUE(HFT_T(Bitmap, Create)(bitmap, 2, 2, 0x018, nullptr, 0));
  HFT_T(Bitmap, Clear)(bitmap, 0xFF00FF00);
  HFT_T(Bitmap, SetPixel)(bitmap, 1, 1, 0xFFFF0000);
  ASSERT_TRUE(HFT_T(Image, SetFromBitmap)(image, bitmap, 0));
  EXPECT_EQ(HFT_T(Image, GetWidth)(image), 2);
  HFT_PDFDictionary dict = HFT_T(Image, GetDict)(image);
  ASSERT_NE(dict, nullptr);
  Bytes space;
  HFT_T(PDFDictionary, GetString)(dict, "ColorSpace", &space.h);
  EXPECT_EQ(space.str(), "DeviceRGB");
  EXPECT_EQ(HFT_T(PDFDictionary, GetInteger)(dict, "Height"), 2);
  HFT_Bitmap back = HFT_T(Image, LoadBitmapSource)(image, nullptr, nullptr);
  ASSERT_NE(back, nullptr);
  // A source is read by its rows (blue, green, red bytes), each valid
  // until the next is asked for.
  const uint8_t* top = HFT_T(Bitmap, GetScanline)(back, 0);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(top), 6),
            std::string("\x00\xff\x00\x00\xff\x00", 6));
  const uint8_t* bottom = HFT_T(Bitmap, GetScanline)(back, 1);
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bottom) + 3, 3),
            std::string("\x00\x00\xff", 3));
  HFT_T(Bitmap, Release)(back);

  // The page's document image replaced: the page now draws the bitmap.
  HFT_PDFImage shared = ImageAt(open, 0);
  ASSERT_TRUE(HFT_T(Image, SetFromBitmap)(shared, bitmap, 0));
  HFT_T(PDFPage, ClearRenderCache)(open.page());
  WhiteDevice device(100, 50);
  HFT_RenderContext context = HFT_T(RenderContext, NewForPage)(open.page(), 0);
  HFT_T(RenderContext, AddPage)
  (context, open.page(), HFT_T(PDFPage, GetDisplayMatrix)(open.page(), 0, 0, 100, 50, 0));
  HFT_T(RenderContext, Render)(context, device.device(), nullptr, nullptr);
  // The image's left column is green, its bottom right pixel red.
  EXPECT_EQ(device.Rgb(2, 32), 0x00FF00u);
  EXPECT_EQ(device.Rgb(38, 48), 0xFF0000u);
  HFT_T(RenderContext, Destroy)(context);

  // A bitmap handed to the cache in its place is drawn instead.
  HFT_Bitmap blue = HFT_T(Bitmap, New)();
  ASSERT_TRUE(HFT_T(Bitmap, Create)(blue, 1, 1, 0x018, nullptr, 0));
  HFT_T(Bitmap, Clear)(blue, 0xFF0000FF);
  HFT_T(Image, ResetCachedBitmap)(shared, open.page(), blue);
  WhiteDevice cached(100, 50);
  context = HFT_T(RenderContext, NewForPage)(open.page(), 0);
  HFT_T(RenderContext, AddPage)
  (context, open.page(), HFT_T(PDFPage, GetDisplayMatrix)(open.page(), 0, 0, 100, 50, 0));
  HFT_T(RenderContext, Render)(context, cached.device(), nullptr, nullptr);
  EXPECT_EQ(cached.Rgb(2, 32), 0x0000FFu);
  HFT_T(RenderContext, Destroy)(context);
  HFT_T(Bitmap, Release)(blue);
  HFT_T(Bitmap, Release)(bitmap);
  HFT_T(Image, Destroy)(image);
}

TEST_F(HFTImages, ObjectArchivesWriteRepeatsAsIndexesAndReadBack) {
  OpenPage open(ImagesFile());
  HFT_PDFObject font = HFT_T(PDFDocument, GetIndirectObject)(open.doc(), 6);
  HFT_ObjectArchiveWriter writer = HFT_T(ObjectArchiveWriter, New)();
  EXPECT_EQ(HFT_T(ObjectArchiveWriter, WriteObject)(writer, font), writer);
  const int32_t once = HFT_T(ObjectArchiveWriter, GetSize)(writer);
  HFT_T(ObjectArchiveWriter, WriteObject)(writer, font);
  const int32_t twice = HFT_T(ObjectArchiveWriter, GetSize)(writer);
  HFT_T(ObjectArchiveWriter, WriteObject)(writer, nullptr);
  const int32_t size = HFT_T(ObjectArchiveWriter, GetSize)(writer);
  EXPECT_GT(once, 20);
  EXPECT_LT(twice - once, 12);
  const std::string bytes(
      reinterpret_cast<const char*>(HFT_T(ObjectArchiveWriter, GetData)(writer)),
      static_cast<size_t>(size));
  HFT_T(ObjectArchiveWriter, Destroy)(writer);

  HFT_ObjectArchiveReader reader = HFT_T(ObjectArchiveReader, New)(bytes.data(), size);
  HFT_PDFObject first = nullptr, second = nullptr, null_object = font;
  HFT_T(ObjectArchiveReader, ReadObject)(reader, &first);
  HFT_T(ObjectArchiveReader, ReadObject)(reader, &second);
  HFT_T(ObjectArchiveReader, ReadObject)(reader, &null_object);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(second, first);
  EXPECT_EQ(null_object, nullptr);
  EXPECT_TRUE(HFT_T(PDFObject, IsEqual)(first, font));
  EXPECT_TRUE(HFT_T(ObjectArchiveReader, IsEOF)(reader));
  HFT_T(ObjectArchiveReader, Destroy)(reader);

  // Raw reads refuse to pass the end and leave the position.
  const char data[] = {1, 2, 3};
  reader = HFT_T(ObjectArchiveReader, New)(data, 3);
  char out[4] = {};
  EXPECT_FALSE(HFT_T(ObjectArchiveReader, Read)(reader, out, 4));
  EXPECT_TRUE(HFT_T(ObjectArchiveReader, Read)(reader, out, 2));
  EXPECT_EQ(out[1], 2);
  EXPECT_FALSE(HFT_T(ObjectArchiveReader, IsEOF)(reader));
  EXPECT_FALSE(HFT_T(ObjectArchiveReader, Read)(reader, out, 2));
  EXPECT_TRUE(HFT_T(ObjectArchiveReader, Read)(reader, out, 1));
  EXPECT_EQ(out[0], 3);
  EXPECT_TRUE(HFT_T(ObjectArchiveReader, IsEOF)(reader));
  // A direct object read belongs to the reader.
  HFT_T(ObjectArchiveReader, Destroy)(reader);
  writer = HFT_T(ObjectArchiveWriter, New)();
  HFT_PDFObject number = HFT_T(PDFNumber, NewInteger)(7);
  HFT_T(ObjectArchiveWriter, WriteObject)(writer, number);
  HFT_T(PDFObject, Release)(number);
  reader = HFT_T(ObjectArchiveReader, New)(HFT_T(ObjectArchiveWriter, GetData)(writer),
                                           HFT_T(ObjectArchiveWriter, GetSize)(writer));
  HFT_PDFObject seven = nullptr;
  HFT_T(ObjectArchiveReader, ReadObject)(reader, &seven);
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(HFT_T(PDFObject, GetInteger)(seven), 7);
  HFT_T(ObjectArchiveReader, Destroy)(reader);
  HFT_T(ObjectArchiveWriter, Destroy)(writer);
}

TEST_F(HFTImages, PageArchivesCopyAPageAndShareRepeatedStates) {
  OpenPage open(ImagesFile());
  HFT_PageArchiveWriter writer = HFT_T(PageArchiveWriter, New)(open.doc());
  const int32_t count = HFT_T(PDFPage, CountObjects)(open.page());
  ASSERT_EQ(count, 4);
  for (int32_t i = 0; i < count; ++i)
    HFT_T(PageArchiveWriter, WritePageObject)
    (writer, HFT_T(PDFPage, GetObjectByIndex)(open.page(), i));
  // One graph state twice: the second is written as "the same".
  HFT_PDFGraphState state = HFT_T(GraphState, New)();
  HFT_T(GraphState, SetLineWidth)(state, 3);
  HFT_T(PageArchiveWriter, WriteGraphState)(writer, &state);
  const int32_t before =
      HFT_T(ObjectArchiveWriter, GetSize)(reinterpret_cast<HFT_ObjectArchiveWriter>(writer));
  HFT_T(PageArchiveWriter, WriteGraphState)(writer, &state);
  const int32_t after =
      HFT_T(ObjectArchiveWriter, GetSize)(reinterpret_cast<HFT_ObjectArchiveWriter>(writer));
  EXPECT_GT(before, 8);
  EXPECT_LE(after - before, 4);
  const std::string bytes(reinterpret_cast<const char*>(HFT_T(ObjectArchiveWriter, GetData)(
                              reinterpret_cast<HFT_ObjectArchiveWriter>(writer))),
                          static_cast<size_t>(after));
  HFT_T(PageArchiveWriter, Destroy)(writer);

  // Into a page of a new document.
  HFT_PDFDocument target = HFT_T(PDFDocument, New)();
  ASSERT_NE(target, nullptr);
  HFT_PDFDictionary page_dict = HFT_T(PDFDocument, CreateNewPage)(target, 0);
  HFT_PDFPage page = HFT_T(PDFPage, New)();
  HFT_T(PDFPage, Load)(page, target, page_dict, 1);
  HFT_T(PDFPage, ParseContent)(page, nullptr);
  HFT_PageArchiveReader reader =
      HFT_T(PageArchiveReader, New)(page, bytes.data(), static_cast<int32_t>(bytes.size()));
  for (int32_t i = 0; i < count; ++i) {
    HFT_PDFPageObject object = nullptr;
    HFT_T(PageArchiveReader, ReadPageObject)(reader, &object);
    ASSERT_NE(object, nullptr) << i;
    EXPECT_EQ(HFT_T(PageObject, GetType)(object),
              HFT_T(PageObject, GetType)(HFT_T(PDFPage, GetObjectByIndex)(open.page(), i)));
    HFT_T(PDFPage, InsertObject)(page, HFT_T(PDFPage, GetLastObjectPosition)(page), object);
  }
  HFT_PDFGraphState first = HFT_T(GraphState, New)();
  HFT_PDFGraphState second = HFT_T(GraphState, New)();
  HFT_T(PageArchiveReader, ReadGraphState)(reader, &first);
  HFT_T(PageArchiveReader, ReadGraphState)(reader, &second);
  // The repeat shares the data block read first (until a change through
  // either handle makes it unique).
  EXPECT_EQ(reinterpret_cast<CPDF_GraphState*>(first)->GetObject(),
            reinterpret_cast<CPDF_GraphState*>(second)->GetObject());
  EXPECT_FLOAT_EQ(HFT_T(GraphState, GetLineWidth)(first), 3);
  EXPECT_FLOAT_EQ(HFT_T(GraphState, GetLineWidth)(second), 3);
  HFT_T(PageArchiveReader, Destroy)(reader);

  // The copy draws like the source.
  const HFT_Matrix matrix = HFT_T(PDFPage, GetDisplayMatrix)(open.page(), 0, 0, 100, 50, 0);
  WhiteDevice source(100, 50), copy(100, 50);
  for (auto [list, device] : {std::pair{open.page(), &source}, std::pair{page, &copy}}) {
    HFT_RenderContext context = HFT_T(RenderContext, NewForPage)(list, 0);
    HFT_T(RenderContext, AddPage)(context, list, matrix);
    HFT_T(RenderContext, Render)(context, device->device(), nullptr, nullptr);
    HFT_T(RenderContext, Destroy)(context);
  }
  EXPECT_EQ(copy.Rgb(80, 20), 0x0000FFu);
  EXPECT_EQ(copy.Pixels(), source.Pixels());
  HFT_T(GraphState, Destroy)(first);
  HFT_T(GraphState, Destroy)(second);
  HFT_T(GraphState, Destroy)(state);
  HFT_T(PDFPage, Destroy)(page);
  HFT_T(PDFDocument, Destroy)(target);
}

}  // namespace hft_images_test
