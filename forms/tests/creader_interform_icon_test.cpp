// Button icons from bitmap files: the form XObject's dictionary and content,
// a file that passes qpdf, and the image's pixels when the icon is drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "forms/tests/form_test_support.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"

namespace {

using forms_test::FormSetup;
using forms_test::Wide;

// A 24-bit Windows bitmap whose left half is red and right half blue.
void WriteBmp(const std::string& path, int width, int height) {
  const int row = (width * 3 + 3) & ~3;
  const uint32_t image_size = static_cast<uint32_t>(row * height);
  std::vector<uint8_t> out;
  auto put16 = [&](uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
  };
  auto put32 = [&](uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  out.push_back('B');
  out.push_back('M');
  put32(54 + image_size);
  put32(0);
  put32(54);
  put32(40);
  put32(static_cast<uint32_t>(width));
  put32(static_cast<uint32_t>(height));
  put16(1);
  put16(24);
  put32(0);
  put32(image_size);
  put32(2835);
  put32(2835);
  put32(0);
  put32(0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool red = x < width / 2;
      out.push_back(red ? 0 : 255);  // blue
      out.push_back(0);              // green
      out.push_back(red ? 255 : 0);  // red
    }
    for (int pad = width * 3; pad < row; ++pad) out.push_back(0);
  }
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

std::vector<int> Numbers(CPDF_Array* array) {
  std::vector<int> numbers;
  for (int32_t i = 0; array && i < array->GetCount(); ++i) numbers.push_back(array->GetInteger(i));
  return numbers;
}

std::string Content(CPDF_Stream* stream) {
  // The content is written unencoded in memory.
  return std::string(reinterpret_cast<const char*>(stream->GetRawData()), stream->GetRawSize());
}

bool HasTool(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(InterFormIconTest, BitmapBecomesACentredFormXObject) {
  FormSetup setup("scripts.pdf");
  ASSERT_TRUE(setup.document);
  pdftest::TempDir dir;
  struct Case {
    int width, height;
    std::vector<int> matrix;
  };
  // Halves are truncated towards zero.
  for (const Case& c : {Case{4, 2, {1, 0, 0, 1, -2, -1}}, Case{5, 3, {1, 0, 0, 1, -2, -1}}}) {
    const std::string path = dir.Path("icon" + std::to_string(c.width) + ".bmp");
    WriteBmp(path, c.width, c.height);
    CPDF_Stream* icon = setup.form->ImportButtonIcon(Wide(path));
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon->GetObjNum(), 0u);
    CPDF_Dictionary* dict = icon->GetDict();
    EXPECT_EQ(dict->GetString("Type"), "XObject");
    EXPECT_EQ(dict->GetString("Subtype"), "Form");
    EXPECT_EQ(dict->GetString("Name"), "IMG");
    EXPECT_EQ(dict->GetInteger("FormType"), 1);
    EXPECT_EQ(Numbers(dict->GetArray("Matrix")), c.matrix);
    EXPECT_EQ(Numbers(dict->GetArray("BBox")), (std::vector<int>{0, 0, c.width, c.height}));
    CPDF_Dictionary* resources = dict->GetDict("Resources");
    ASSERT_NE(resources, nullptr);
    CPDF_Dictionary* image = resources->GetDict("XObject")->GetDict("Img");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetInteger("Width"), c.width);
    EXPECT_EQ(image->GetInteger("Height"), c.height);
    CPDF_Array* procset = resources->GetArray("ProcSet");
    ASSERT_NE(procset, nullptr);
    EXPECT_EQ(procset->GetString(0), "PDF");
    EXPECT_EQ(procset->GetString(1), "ImageC");
    EXPECT_EQ(Content(icon), "q\n" + std::to_string(c.width) + " 0 0 " + std::to_string(c.height) +
                                 " 0 0 cm\n/Img Do\nQ");
  }

  const std::string junk = dir.Path("junk.bmp");
  std::ofstream(junk) << "not a bitmap";
  EXPECT_EQ(setup.form->ImportButtonIcon(Wide(junk)), nullptr);
  EXPECT_EQ(setup.form->ImportButtonIcon(Wide(dir.Path("missing.bmp"))), nullptr);
}

TEST(InterFormIconTest, SavedIconPassesQpdfAndShowsTheImage) {
  if (!HasTool("qpdf") || !HasTool("pdftoppm")) GTEST_SKIP() << "qpdf or pdftoppm missing";
  FormSetup setup("scripts.pdf");
  ASSERT_TRUE(setup.document);
  pdftest::TempDir dir;
  const std::string bmp = dir.Path("icon.bmp");
  WriteBmp(bmp, 8, 4);
  CPDF_Stream* icon = setup.form->ImportButtonIcon(Wide(bmp));
  ASSERT_NE(icon, nullptr);
  // Field "a" (10 360 150 380 on a 300 x 400 page) shows the icon as its
  // normal appearance.
  CPDF_Dictionary* widget = setup.Field("a")->GetControl(0)->GetWidget();
  CPDF_Dictionary* ap = CPDF_Dictionary::Create();
  ap->PutReference("N", setup.parser->GetDocument()->GetObjectTable(), icon->GetObjNum());
  widget->Put("AP", ap);
  const std::string saved = dir.Path("icon.pdf");
  ASSERT_TRUE(pdftest::Save(setup.parser->GetDocument(), saved));
  EXPECT_TRUE(pdftest::QpdfCheck(saved));

  const std::string prefix = dir.Path("page");
  pdftest::Shell("pdftoppm -r 72 -f 1 -l 1 " + pdftest::Quote(saved) + " " +
                 pdftest::Quote(prefix));
  std::ifstream ppm(prefix + "-1.ppm", std::ios::binary);
  ASSERT_TRUE(ppm) << "no pdftoppm output";
  std::string magic;
  int width = 0, height = 0, max = 0;
  ppm >> magic >> width >> height >> max;
  ppm.get();
  ASSERT_EQ(magic, "P6");
  ASSERT_EQ(width, 300);
  std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 3));
  ppm.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  auto pixel = [&](int x, int y) {
    const size_t at = static_cast<size_t>((y * width + x) * 3);
    return std::vector<int>{pixels[at], pixels[at + 1], pixels[at + 2]};
  };
  // Device row 30 is the middle of the widget (page y 370).
  EXPECT_EQ(pixel(45, 30), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(pixel(115, 30), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(pixel(200, 30), (std::vector<int>{255, 255, 255}));
}

}  // namespace
