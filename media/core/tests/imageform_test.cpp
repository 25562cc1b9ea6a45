// Image files as Form XObjects: the form's dictionary and content, the
// encoding each kind of file is stored with (read back by pdfimages), the
// picture drawn where a page shows the form, and the form's picture drawn
// into a device context.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/objects/tests/pdf_test_util.h"
#include "media/core/media_imageform.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/devices/tests/devices_test_util.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/page/cpdf_pagedatamodule.h"

namespace media_imageform_test {
namespace {

const char kPage[] =
    "%PDF-1.7\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
    "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"
    "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>\nendobj\n"
    "trailer\n<< /Root 1 0 R >>\n%%EOF\n";

// The graphics engine with the image decoders, and the core's registry
// with the JPEG encoder, for the scope of a test.
class ImageFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine_.ok());
    if (!CPDF_ModuleRegistry::Instance()) made_registry_ = CPDF_ModuleRegistry::CreateInstance();
    modules_ = CKL_CodecModules::New();
    CPDF_ModuleRegistry::Instance()->SetCodecModules(modules_);
    // Colour spaces of the pictures drawn come through the page data.
    CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
    std::ofstream(dir_.Path("page.pdf"), std::ios::binary) << kPage;
    parser_ = pdftest::Open(dir_.Path("page.pdf"));
    ASSERT_TRUE(parser_);
    document_ = parser_->GetDocument();
  }
  void TearDown() override {
    parser_.reset();
    if (CPDF_ModuleRegistry::Instance()) CPDF_ModuleRegistry::Instance()->SetCodecModules(nullptr);
    if (made_registry_) CPDF_ModuleRegistry::DestroyInstance();
    CKL_CodecModules::Delete(modules_);
  }
  // Makes the file with ImageMagick from its arguments.
  // The output's format prefix ("BMP3:") chooses the encoder.
  std::string Make(const std::string& name, const std::string& arguments,
                   const std::string& format = "") {
    const std::string path = dir_.Path(name);
    int status = 0;
    pdftest::Shell("convert " + arguments + " " + format + pdftest::Quote(path), &status);
    EXPECT_EQ(status, 0) << arguments;
    return path;
  }
  CPDF_Stream* Form(const std::string& path) {
    return Media_CreateImageForm(document_, CKL_WideString::FromUTF8(path.c_str()));
  }
  // Shows the form centred at (150, 150) on the page and saves the file.
  std::string Show(CPDF_Stream* form) {
    CPDF_Dictionary* page = document_->PageDictAt(0);
    CPDF_Dictionary* resources = CPDF_Dictionary::Create();
    CPDF_Dictionary* xobjects = CPDF_Dictionary::Create();
    xobjects->PutReference("F", document_->GetObjectTable(), form->GetObjNum());
    resources->Put("XObject", xobjects);
    page->Put("Resources", resources);
    const char content[] = "q 1 0 0 1 150 150 cm /F Do Q";
    CPDF_Stream* stream = CPDF_Stream::Create(nullptr, 0, nullptr);
    stream->ResetWithData(reinterpret_cast<const KL_BYTE*>(content), sizeof(content) - 1,
                          CPDF_Dictionary::Create());
    page->PutReference("Contents", document_->GetObjectTable(),
                       document_->GetObjectTable()->AddObject(stream));
    const std::string out = dir_.Path("shown.pdf");
    EXPECT_TRUE(pdftest::Save(document_, out));
    EXPECT_TRUE(pdftest::QpdfCheck(out));
    return out;
  }

  devices_test::EngineScope engine_;
  bool made_registry_ = false;
  CKL_CodecModules* modules_ = nullptr;
  pdftest::TempDir dir_;
  std::unique_ptr<CPDF_Parser> parser_;
  CPDF_Document* document_ = nullptr;
};

std::string Content(CPDF_Stream* stream) {
  CPDF_StreamAccessor data;
  if (!data.Load(stream)) return "";
  return std::string(reinterpret_cast<const char*>(data.GetData()), data.GetSize());
}

std::string Numbers(CPDF_Array* array) {
  std::string out;
  for (KL_INT32 i = 0; array && i < array->GetCount(); ++i)
    out += (i ? " " : "") + std::to_string(array->GetInteger(i));
  return out;
}

TEST_F(ImageFormTest, FormCentresThePictureOnTheOrigin) {
  CPDF_Stream* form = Form(Make("a.png", "-size 100x51 xc:red"));
  ASSERT_TRUE(form);
  EXPECT_NE(form->GetObjNum(), 0u);
  CPDF_Dictionary* dict = form->GetDict();
  EXPECT_EQ(dict->GetString("Subtype"), "Form");
  EXPECT_EQ(dict->GetString("Type"), "XObject");
  EXPECT_EQ(dict->GetString("Name"), "IMG");
  EXPECT_EQ(dict->GetInteger("FormType"), 1);
  EXPECT_EQ(Numbers(dict->GetArray("Matrix")), "1 0 0 1 -50 -25");
  EXPECT_EQ(Numbers(dict->GetArray("BBox")), "0 0 100 51");
  CPDF_Dictionary* resources = dict->GetDict("Resources");
  ASSERT_TRUE(resources);
  CPDF_Stream* image = resources->GetDict("XObject")->GetStream("Img");
  ASSERT_TRUE(image);
  EXPECT_NE(image->GetObjNum(), 0u);
  EXPECT_EQ(image->GetDict()->GetInteger("Width"), 100);
  EXPECT_EQ(resources->GetArray("ProcSet")->GetString(1), "ImageC");
  EXPECT_EQ(Content(form), "q\n100 0 0 51 0 0 cm\n/Img Do\nQ");

  // The page shows the red picture around (150, 150), nothing outside it.
  const std::string out = Show(form);
  pdftest::Shell("pdftoppm -r 72 -png -singlefile " + pdftest::Quote(out) + " " +
                 pdftest::Quote(dir_.Path("shown")));
  const std::string pixels = pdftest::Shell(
      "convert " + pdftest::Quote(dir_.Path("shown.png")) +
      " -format '%[pixel:p{150,150}] %[pixel:p{105,150}] %[pixel:p{150,120}]' info:");
  EXPECT_EQ(pixels, "srgb(255,0,0) srgb(255,0,0) srgb(255,255,255)")
      << "a 100 x 51 box from (100, 125) to (200, 176)";
}

TEST_F(ImageFormTest, EachKindOfFileIsStoredWithItsEncoding) {
  struct Case {
    const char* name;
    const char* arguments;
    const char* format;
    const char* encoding;  // pdfimages -list's column
  };
  const Case cases[] = {
      {"alpha.png", "-size 8x6 xc:'rgba(255,0,0,0.5)'", "", "image"},
      {"photo.jpg", "-size 8x6 plasma:red-blue", "", "jpeg"},
      {"plain.bmp", "-size 8x6 xc:green", "BMP3:", "jpeg"},
      {"anim.gif", "-size 8x6 xc:blue", "", "image"},
      {"palette.png", "-size 4x6 xc:red xc:blue +append -colors 4", "PNG8:", "image"},
      {"scan.tiff", "-size 8x6 xc:yellow -type TrueColor", "", "jpeg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPDF_Stream* form = Form(Make(c.name, c.arguments, c.format));
    ASSERT_TRUE(form);
    const std::string out = Show(form);
    std::istringstream list(pdftest::Shell("pdfimages -list " + pdftest::Quote(out)));
    std::string line, encoding;
    for (int row = 0; std::getline(list, line); ++row) {
      if (row < 2) continue;
      std::istringstream fields(line);
      std::string field;
      for (int i = 0; i < 9 && fields >> field; ++i) encoding = field;
    }
    EXPECT_EQ(encoding, c.encoding);
  }
}

TEST_F(ImageFormTest, NoFormWithoutADecodablePicture) {
  std::ofstream(dir_.Path("junk.png"), std::ios::binary) << "not a picture";
  EXPECT_FALSE(Form(dir_.Path("junk.png")));
  EXPECT_FALSE(Form(dir_.Path("missing.png")));
  EXPECT_FALSE(Form(""));
  EXPECT_FALSE(Media_CreateImageForm(nullptr, u"/x.png"));
}

TEST_F(ImageFormTest, DrawingFitsCentresAndStretches) {
  CPDF_Stream* form = Form(Make("wide.png", "-size 40x20 xc:red"));
  ASSERT_TRUE(form);
  struct Case {
    int left, top, right, bottom;
    bool stretch;
    // The drawn box: red inside, white just outside.
    int x0, y0, x1, y1;
  };
  const Case cases[] = {
      {0, 0, 100, 100, false, 30, 40, 70, 60},  // never taller than its 20 rows
      {0, 0, 20, 100, false, 0, 45, 20, 55},    // narrower box: width bounds it
      {10, 10, 90, 50, true, 10, 10, 90, 50},   // stretched to the box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.right) + (c.stretch ? " stretch" : ""));
    devices_test::SectionDC dc(100, 100);
    Media_DrawFormImage(document_, form, dc.dc(), c.left, c.top, c.right, c.bottom, c.stretch);
    EXPECT_EQ(dc.Rgb(c.x0, c.y0), 0xFF0000u);
    EXPECT_EQ(dc.Rgb(c.x1 - 1, c.y1 - 1), 0xFF0000u);
    if (c.x0 > 0) {
      EXPECT_EQ(dc.Rgb(c.x0 - 1, c.y0), 0xFFFFFFu);
    }
    if (c.y1 < 100) {
      EXPECT_EQ(dc.Rgb(c.x0, c.y1), 0xFFFFFFu);
    }
  }
  devices_test::SectionDC untouched(10, 10);
  Media_DrawFormImage(document_, nullptr, untouched.dc(), 0, 0, 10, 10, true);
  EXPECT_EQ(untouched.Rgb(5, 5), 0xFFFFFFu);
}

TEST_F(ImageFormTest, AMaskedPictureIsBlended) {
  CPDF_Stream* form = Form(Make("half.png", "-size 10x10 xc:'rgba(255,0,0,0.5)'"));
  ASSERT_TRUE(form);
  devices_test::SectionDC dc(10, 10);
  Media_DrawFormImage(document_, form, dc.dc(), 0, 0, 10, 10, true);
  EXPECT_EQ(dc.Channel(5, 5, 2), 255);
  EXPECT_NEAR(dc.Channel(5, 5, 1), 127, 3) << "half the white shows through";
}

}  // namespace
}  // namespace media_imageform_test
