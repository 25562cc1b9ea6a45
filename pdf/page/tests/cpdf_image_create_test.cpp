// Image XObjects made from bitmaps and JPEG data: dictionaries and data
// bytes of the small cases, the JPEG header probe of files, and pages of
// every bitmap format saved and checked with qpdf and pdfimages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/kl_stream.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/tests/pdf_test_util.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/page/cpdf_image.h"
#include "pdf/page/pdf_imagecreate.h"
#include "pdf/page/render/tests/render_test_util.h"
#include "pdf/page/tests/contentwriter_test_util.h"
#include "pdf/page/tests/page_test_util.h"

namespace cpdf_image_create_test {

namespace {

using contentwriter_test::OnePage;
using contentwriter_test::StreamText;

// A reader over bytes that remembers how far it was read.
class CountingReader : public IKL_FileRead {
 public:
  explicit CountingReader(std::string bytes) : bytes_(std::move(bytes)) {}
  void Release() override {}
  KL_FILESIZE GetSize() override { return static_cast<KL_FILESIZE>(bytes_.size()); }
  using IKL_FileRead::ReadBlock;
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override {
    if (!buffer || size == 0 || offset < 0 || offset + size > bytes_.size()) return 0;
    std::memcpy(buffer, bytes_.data() + offset, size);
    furthest = std::max<size_t>(furthest, offset + size);
    return 1;
  }
  size_t furthest = 0;

 private:
  std::string bytes_;
};

// A bitmap of the format whose bytes are given row by row.
std::unique_ptr<CKL_Bitmap> MakeBitmap(int width, int height, KL_INT32 format,
                                       const std::vector<std::vector<KL_BYTE>>& rows) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  if (!bitmap->Create(width, height, format)) return nullptr;
  for (int y = 0; y < height; ++y)
    std::copy(rows[y].begin(), rows[y].end(), bitmap->GetBuffer() + y * bitmap->GetPitch());
  return bitmap;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ImageCreateTest : public page_test::PageDataSuite {
 protected:
  std::string Path(const std::string& name) const { return (dir_.path() / name).string(); }
  // A JPEG made by cjpeg from a noisy 120 x 100 picture; empty without cjpeg.
  std::string MakeJpeg(const std::string& options) {
    std::string ppm = "P6\n120 100\n255\n";
    std::mt19937 random(7);
    for (int i = 0; i < 120 * 100; ++i) {
      const int x = i % 120;
      ppm += static_cast<char>(x * 2);
      ppm += static_cast<char>(random() & 0xFF);
      ppm += static_cast<char>(200 - x);
    }
    std::ofstream(Path("noise.ppm"), std::ios::binary) << ppm;
    const std::string command = "cjpeg " + options + " -quality 95 '" + Path("noise.ppm") +
                                "' > '" + Path("noise.jpg") + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return std::string();
    return ReadFile(Path("noise.jpg"));
  }

  pdf_test::TempDir dir_{"pagory-imagecreate"};
};

TEST_F(ImageCreateTest, BitmapDictionariesAndData) {
  OnePage page("", "<< >>");
  CPDF_Document* document = page.doc().get();
  {
    SCOPED_TRACE("24-bit rows become red, green, blue");
    auto bitmap = MakeBitmap(2, 1, KL_DIB_Rgb, {{1, 2, 3, 4, 5, 6}});
    CPDF_Image image(document);
    image.SetFromBitmap(bitmap.get(), 0);
    ASSERT_NE(image.GetStream(), nullptr);
    EXPECT_EQ(StreamText(image.GetStream()), std::string("\3\2\1\6\5\4", 6));
    CPDF_Dictionary* dict = image.GetStream()->GetDict();
    EXPECT_EQ(dict->GetString("ColorSpace"), "DeviceRGB");
    EXPECT_EQ(dict->GetInteger("BitsPerComponent"), 8);
    EXPECT_EQ(image.GetWidth(), 2);
    EXPECT_EQ(image.GetHeight(), 1);
  }
  {
    SCOPED_TRACE("data written to a file the stream then reads");
    auto bitmap = MakeBitmap(2, 1, KL_DIB_Rgb, {{1, 2, 3, 4, 5, 6}});
    IKL_MemoryStream* file = KL_CreateMemoryStream(true);
    ASSERT_NE(file, nullptr);
    {
      CPDF_Image image(document);
      image.SetFromBitmap(bitmap.get(), 0, file, file);
      ASSERT_NE(image.GetStream(), nullptr);
      EXPECT_FALSE(image.GetStream()->IsMemoryBased());
      CPDF_StreamAccessor data;
      ASSERT_TRUE(data.Load(image.GetStream()));
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.GetData()), data.GetSize()),
                std::string("\3\2\1\6\5\4", 6));
      // The document keeps the stream: it stops reading the file first.
      image.GetStream()->ResetWithData(nullptr, 0, nullptr);
    }
    file->Release();
  }
  {
    SCOPED_TRACE("1-bit mask");
    auto bitmap = MakeBitmap(9, 2, KL_DIB_1bppMask, {{0xF0, 0x80}, {0x0F, 0x00}});
    CPDF_Image image(document);
    image.SetFromBitmap(bitmap.get(), 0);
    CPDF_Dictionary* dict = image.GetStream()->GetDict();
    EXPECT_TRUE(dict->GetBoolean("ImageMask"));
    ASSERT_NE(dict->GetArray("Decode"), nullptr);
    EXPECT_EQ(dict->GetArray("Decode")->GetInteger(0), 1);
    EXPECT_EQ(dict->GetArray("Decode")->GetInteger(1), 0);
    EXPECT_FALSE(dict->HasKey("ColorSpace"));
    EXPECT_EQ(StreamText(image.GetStream()), std::string("\xF0\x80\x0F\x00", 4));
    EXPECT_TRUE(image.IsMask());
  }
  {
    SCOPED_TRACE("8-bit gray without palette");
    auto bitmap = MakeBitmap(3, 1, KL_DIB_8bppRgb, {{0, 128, 255}});
    CPDF_Image image(document);
    image.SetFromBitmap(bitmap.get(), 0);
    CPDF_Array* space = image.GetStream()->GetDict()->GetArray("ColorSpace");
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->GetString(0), "Indexed");
    EXPECT_EQ(space->GetString(1), "DeviceRGB");
    EXPECT_EQ(space->GetInteger(2), 255);
    CPDF_StreamAccessor lookup;
    ASSERT_TRUE(lookup.Load(space->GetStream(3)));
    ASSERT_EQ(lookup.GetSize(), 768u);
    for (int i = 0; i < 768; ++i) ASSERT_EQ(lookup.GetData()[i], i / 3) << i;
    EXPECT_EQ(StreamText(image.GetStream()), std::string("\0\x80\xFF", 3));
  }
  {
    SCOPED_TRACE("32-bit with alpha: the soft mask, also under the JBIG2 flag");
    auto bitmap = MakeBitmap(2, 1, KL_DIB_Argb, {{10, 20, 30, 0, 40, 50, 60, 200}});
    for (KL_INT32 flags : {0, PDF_IMAGE_JBIG2_SMASK | PDF_IMAGE_JBIG2}) {
      CPDF_Image image(document);
      image.SetFromBitmap(bitmap.get(), flags);
      EXPECT_EQ(StreamText(image.GetStream()), std::string("\x1E\x14\x0A\x3C\x32\x28", 6));
      CPDF_Stream* mask = image.GetStream()->GetDict()->GetStream("SMask");
      ASSERT_NE(mask, nullptr);
      EXPECT_FALSE(mask->GetDict()->HasKey("Filter"));
      EXPECT_EQ(mask->GetDict()->GetString("ColorSpace"), "DeviceGray");
      EXPECT_EQ(StreamText(mask), std::string("\0\xC8", 2));
      EXPECT_FALSE(image.GetStream()->GetDict()->HasKey("Filter"));
    }
  }
  {
    SCOPED_TRACE("JBIG2 entries need an encoder");
    auto bitmap = MakeBitmap(8, 1, KL_DIB_1bppMask, {{0xAA}});
    CPDF_ObjectPtr<CPDF_Dictionary> dict(CPDF_Dictionary::Create());
    KL_BYTE* data = nullptr;
    KL_UINT32 size = 0;
    EXPECT_FALSE(PDF_SetJbig2ImageEntries(dict.get(), bitmap.get(), document, &data, &size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(dict->GetCount(), 0);
  }
}

TEST_F(ImageCreateTest, JpegHeaders) {
  if (!render_test::HaveTool("cjpeg -version 2>&1 | grep -q .")) GTEST_SKIP() << "cjpeg missing";
  OnePage page("", "<< >>");
  CPDF_Document* document = page.doc().get();
  const std::string ycc = MakeJpeg("");
  ASSERT_GT(ycc.size(), 12000u);
  const std::string rgb = MakeJpeg("-rgb");
  ASSERT_FALSE(rgb.empty());
  {
    SCOPED_TRACE("RGB JPEG: ColorTransform 0");
    CPDF_Image image(document);
    image.SetJpegData(reinterpret_cast<const KL_BYTE*>(rgb.data()),
                      static_cast<KL_UINT32>(rgb.size()));
    ASSERT_NE(image.GetStream(), nullptr);
    CPDF_Dictionary* dict = image.GetStream()->GetDict();
    EXPECT_EQ(dict->GetString("ColorSpace"), "DeviceRGB");
    EXPECT_EQ(dict->GetString("Filter"), "DCTDecode");
    ASSERT_NE(dict->GetDict("DecodeParms"), nullptr);
    EXPECT_EQ(dict->GetDict("DecodeParms")->GetInteger("ColorTransform"), 0);
    EXPECT_EQ(StreamText(image.GetStream()), rgb);
  }
  {
    SCOPED_TRACE("YCbCr JPEG file: only the first 8192 bytes are read");
    CountingReader reader(ycc);
    CPDF_Image image(document);
    image.SetJpegFile(&reader);
    EXPECT_EQ(reader.furthest, 8192u);
    ASSERT_NE(image.GetStream(), nullptr);
    CPDF_Dictionary* dict = image.GetStream()->GetDict();
    EXPECT_FALSE(dict->HasKey("DecodeParms"));
    EXPECT_EQ(dict->GetInteger("Width"), 120);
    EXPECT_EQ(image.GetStream()->GetRawSize(), ycc.size());
  }
  {
    SCOPED_TRACE("Not a JPEG: nothing changes");
    CPDF_Image image(document);
    const std::string junk = "not a jpeg at all";
    image.SetJpegData(reinterpret_cast<const KL_BYTE*>(junk.data()),
                      static_cast<KL_UINT32>(junk.size()));
    EXPECT_EQ(image.GetStream(), nullptr);
    EXPECT_EQ(image.GetWidth(), 0);
  }
}

// Every format on one page, saved: qpdf accepts the file and pdfimages
// lists and extracts what was stored.
TEST_F(ImageCreateTest, PagesOfEveryFormatPassThePeers) {
  if (!render_test::HaveTool("qpdf --version") || !render_test::HaveTool("pdfimages -v") ||
      !render_test::HaveTool("cjpeg -version 2>&1 | grep -q ."))
    GTEST_SKIP() << "qpdf, poppler-utils or cjpeg missing";
  const std::string jpeg = MakeJpeg("");
  ASSERT_FALSE(jpeg.empty());
  // 4 x 2 pictures.
  // JPEG-coded pixels change gently: chroma is subsampled.
  std::vector<std::vector<KL_BYTE>> rgb_rows(2), argb_rows(2), gray_rows(2), smooth_rows(2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      const KL_BYTE b = static_cast<KL_BYTE>(x * 60), g = static_cast<KL_BYTE>(y * 200),
                    r = static_cast<KL_BYTE>(255 - x * 50);
      rgb_rows[y].insert(rgb_rows[y].end(), {b, g, r});
      argb_rows[y].insert(argb_rows[y].end(), {b, g, r, static_cast<KL_BYTE>(x * 80 + y)});
      gray_rows[y].push_back(static_cast<KL_BYTE>(x * 70 + y * 10));
      smooth_rows[y].insert(smooth_rows[y].end(),
                            {static_cast<KL_BYTE>(100 + x * 5), static_cast<KL_BYTE>(120 + y * 5),
                             static_cast<KL_BYTE>(140 + x * 3)});
    }
  }
  auto palette1 = MakeBitmap(4, 2, KL_DIB_1bppRgb, {{0xA0}, {0x50}});
  palette1->SetPaletteEntry(0, 0xFF0000FF);
  palette1->SetPaletteEntry(1, 0xFFFFFF00);
  auto palette8 = MakeBitmap(4, 2, KL_DIB_8bppRgb, {{0, 1, 2, 3}, {3, 2, 1, 0}});
  for (int i = 0; i < 256; ++i)
    palette8->SetPaletteEntry(i, 0xFF000000u | (i * 40 % 256) << 16 | 0x80);
  struct Case {
    const char* name;
    std::unique_ptr<CKL_Bitmap> bitmap;
    KL_INT32 flags;
    const char* color;  // pdfimages' colour, bits and encoding
    const char* bpc;
    const char* enc;
  };
  Case cases[] = {
      {"rgb", MakeBitmap(4, 2, KL_DIB_Rgb, rgb_rows), 0, "rgb", "8", "image"},
      {"argb", MakeBitmap(4, 2, KL_DIB_Argb, argb_rows), 0, "rgb", "8", "image"},
      {"gray ramp", MakeBitmap(4, 2, KL_DIB_8bppRgb, gray_rows), 0, "index", "8", "image"},
      {"palette 8", std::move(palette8), 0, "index", "8", "image"},
      {"palette 1", std::move(palette1), 0, "index", "1", "image"},
      {"mask", MakeBitmap(4, 2, KL_DIB_1bppMask, {{0x90}, {0x60}}), 0, "-", "1", "image"},
      {"rgb as jpeg", MakeBitmap(4, 2, KL_DIB_Rgb, smooth_rows), PDF_IMAGE_JPEG, "rgb", "8",
       "jpeg"},
  };
  OnePage page("", "<< >>");
  CPDF_Document* document = page.doc().get();
  std::string content;
  CPDF_Dictionary* xobjects = CPDF_Dictionary::Create();
  std::vector<std::unique_ptr<CPDF_Image>> images;
  int index = 0;
  for (Case& c : cases) {
    ASSERT_NE(c.bitmap, nullptr) << c.name;
    images.push_back(std::make_unique<CPDF_Image>(document));
    images.back()->SetFromBitmap(c.bitmap.get(), c.flags);
    ASSERT_NE(images.back()->GetStream(), nullptr) << c.name;
    const std::string name = "Im" + std::to_string(index);
    xobjects->PutReference(CKL_ByteStringView(name.c_str()), document->GetObjectTable(),
                           images.back()->GetStream()->GetObjNum());
    content += "q 20 0 0 10 " + std::to_string(10 + 25 * index) + " 10 cm /" + name + " Do Q\n";
    ++index;
  }
  images.push_back(std::make_unique<CPDF_Image>(document));
  images.back()->SetJpegData(reinterpret_cast<const KL_BYTE*>(jpeg.data()),
                             static_cast<KL_UINT32>(jpeg.size()));
  xobjects->PutReference("Jp", document->GetObjectTable(), images.back()->GetStream()->GetObjNum());
  content += "q 60 0 0 50 20 100 cm /Jp Do Q\n";
  CPDF_Dictionary* resources = CPDF_Dictionary::Create();
  resources->Put("XObject", xobjects);
  page.PageDict()->Put("Resources", resources);
  CPDF_Stream* contents = page.PageDict()->GetStream("Contents");
  ASSERT_TRUE(contents->ResetWithData(reinterpret_cast<const KL_BYTE*>(content.data()),
                                      static_cast<KL_UINT32>(content.size()), nullptr));
  const std::string saved = Path("images.pdf");
  {
    CPDF_FileWriter writer(document);
    ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(saved.c_str()), 0));
  }
  int status = 0;
  const std::string check = pdf_test::RunTool("qpdf --check '" + saved + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << check;

  // pdfimages -list: page num type width height color comp bpc enc ...
  const std::string list = pdf_test::RunTool("pdfimages -list '" + saved + "' 2>&1", &status);
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(list);
  std::string line;
  for (int skip = 0; skip < 2 && std::getline(lines, line); ++skip) {
  }
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::vector<std::string> row;
    for (std::string word; words >> word;) row.push_back(word);
    if (row.size() >= 9) rows.push_back(row);
  }
  // The soft mask follows its image.
  ASSERT_EQ(rows.size(), std::size(cases) + 2) << list;
  size_t r = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rows[r][2], std::string(c.bitmap->IsAlphaMask() ? "stencil" : "image"));
    EXPECT_EQ(rows[r][3], "4");
    EXPECT_EQ(rows[r][4], "2");
    EXPECT_EQ(rows[r][5], c.color);
    EXPECT_EQ(rows[r][7], c.bpc);
    EXPECT_EQ(rows[r][8], c.enc);
    ++r;
    if (std::string(c.name) == "argb") {
      EXPECT_EQ(rows[r][2], "smask");
      EXPECT_EQ(rows[r][5], "gray");
      ++r;
    }
  }
  EXPECT_EQ(rows[r][3], "120");
  EXPECT_EQ(rows[r][8], "jpeg");

  // pdfimages -png gives back the pixels.
  ASSERT_EQ(std::system(("pdfimages -png '" + saved + "' '" + Path("x") + "'").c_str()), 0);
  auto pixel = [](const render_test::Raster& raster, int x, int y) {
    const unsigned char* p = &raster.rgb[(static_cast<size_t>(y) * raster.width + x) * 3];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  auto file = [&](int n) {
    char name[32];
    snprintf(name, sizeof(name), "x-%03d.png", n);
    return Path(name);
  };
  render_test::Raster raster;
  for (int n : {0, 7}) {  // rgb, rgb as jpeg
    SCOPED_TRACE(n);
    ASSERT_TRUE(render_test::ReadImage(file(n), raster));
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 4; ++x) {
        const std::vector<int> got = pixel(raster, x, y);
        const int want[2][3] = {{255 - x * 50, y * 200, x * 60},
                                {140 + x * 3, 120 + y * 5, 100 + x * 5}};
        for (int k = 0; k < 3; ++k)
          EXPECT_NEAR(got[k], want[n ? 1 : 0][k], n ? 12 : 0) << x << "," << y;
      }
    }
  }
  ASSERT_TRUE(render_test::ReadImage(file(2), raster));  // the soft mask
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel(raster, x, y)[0], x * 80 + y);
  ASSERT_TRUE(render_test::ReadImage(file(3), raster));  // gray ramp
  for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel(raster, x, 1)[1], x * 70 + 10);
  // 1-bit images come out as their bits (row 0: 1 0 1 0); the palette is
  // the lookup string.
  ASSERT_TRUE(render_test::ReadImage(file(5), raster));
  EXPECT_EQ(pixel(raster, 0, 0), pixel(raster, 2, 0));
  EXPECT_EQ(pixel(raster, 1, 0), pixel(raster, 3, 0));
  EXPECT_NE(pixel(raster, 0, 0), pixel(raster, 1, 0));
  CPDF_Array* space = images[4]->GetStream()->GetDict()->GetArray("ColorSpace");
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->GetInteger(2), 1);
  EXPECT_EQ(space->GetString(3), CKL_ByteString("\0\0\xFF\xFF\xFF\0", 6));
}

}  // namespace

}  // namespace cpdf_image_create_test
