// Image draws of a laid-out form, each source of image bytes (Base64 with
// line breaks, a name of the PDF's image tree, a file beside the document,
// an address the host downloads) at the four quarter turns, drawn through
// their page widgets and compared with ImageMagick's reading of the same
// file; and a bitmap with alpha on devices with and without alpha output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/tests/python_test_util.h"
#include "xfa/model/cxfa_widget.h"
#include "xfa/model/cxfa_widgetiterator.h"
#include "xfa/model/document/cxfa_formpageview.h"
#include "xfa/model/document/cxfa_widgetfactory.h"
#include "xfa/model/document/xfa_decodeimage.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/layout/cxfa_layoutprocessor.h"
#include "xfa/model/pagewidgets/xfa_imagedata.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/tests/xfa_textlayout_test_util.h"
#include "xfa/widgets/graphics/ckl_graphics.h"

namespace xfa_imageform_test {

using fonts_test::CommandOutput;

// Pixels as ImageMagick reads them: width, height and RGBA bytes.
struct Pixels {
  int width = 0;
  int height = 0;
  std::string rgba;
  uint32_t At(int x, int y) const {
    const size_t at = (static_cast<size_t>(y) * width + x) * 4;
    return (static_cast<uint8_t>(rgba[at]) << 16) | (static_cast<uint8_t>(rgba[at + 1]) << 8) |
           static_cast<uint8_t>(rgba[at + 2]);
  }
  uint8_t Alpha(int x, int y) const {
    return static_cast<uint8_t>(rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]);
  }
};

// The file turned anticlockwise by the quarter turns, as the peer reads it.
Pixels Read(const std::string& file, int degrees) {
  Pixels out;
  const std::string turn = " -rotate " + std::to_string(-degrees);
  std::istringstream size(
      CommandOutput("convert '" + file + "'" + turn + " -format '%w %h' info:"));
  size >> out.width >> out.height;
  out.rgba = CommandOutput("convert '" + file + "'" + turn + " -depth 8 rgba:-");
  if (out.rgba.size() != static_cast<size_t>(out.width) * out.height * 4) out = Pixels();
  return out;
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
        tolerance)
      return false;
  }
  return true;
}

class ImageFormTest : public xfa_textlayout_test::TextLayoutTest {
 protected:
  void SetUp() override {
    TextLayoutTest::SetUp();
    if (CommandOutput("convert -version").empty())
      GTEST_SKIP() << "ImageMagick's convert is missing";
    folder =
        std::filesystem::temp_directory_path() / ("xfa_imageform_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // 4 x 2: red, blue on the top row; lime, yellow below; each 2 x 1.
    png = (folder / "quad.png").string();
    ASSERT_TRUE(CommandOutput("convert -size 2x1 xc:red xc:blue +append \\( -size 2x1 xc:lime "
                              "xc:yellow +append \\) -append '" +
                              png + "' && echo ok") == "ok\n");
  }
  void TearDown() override {
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    TextLayoutTest::TearDown();
  }
  CXFA_Widget* Widget(const std::u16string& name) {
    CXFA_LayoutProcessor* processor = view->GetLayoutProcessor();
    CXFA_Node* node = xfa_textlayout_test::FindNamed(processor->GetFormRoot(), name);
    return node ? CXFA_WidgetFactory::GetWidget(processor->GetLayoutItem(node)) : nullptr;
  }

  std::filesystem::path folder;
  std::string png;
};

// Each source at each quarter turn fills the box the fit aspect and the
// centred alignment give with the file's pixels, turned as the draw is.
TEST_F(ImageFormTest, EverySourceDrawsItsPixelsAtEveryQuarterTurn) {
  const std::string bytes = ReadBytes(png);
  char* text = XFA_Base64Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  ASSERT_NE(text, nullptr);
  std::string base64;
  const std::string all = text;
  for (size_t i = 0; i < all.size(); i += 76) base64 += all.substr(i, 76) + "&#10;";
  KL_Free(text);
  app_host.downloads["http://images.example/quad.png"] = bytes;
  host.url = (folder / "form.pdf").string();
  prepare_pdf = [&](xfa_formdoc_test::TestPDF& pdf) {
    CPDF_Array* names = CPDF_Array::Create();
    names->AppendString("quad");
    names->Append(pdf.Stream(bytes), pdf.document->GetObjectTable());
    CPDF_Dictionary* tree = CPDF_Dictionary::Create();
    tree->Put("Names", names);
    CPDF_Dictionary* catalog_names = CPDF_Dictionary::Create();
    catalog_names->Put("XFAImages", tree);
    pdf.document->GetRoot()->Put("Names", catalog_names);
  };
  const struct {
    const char* name;
    std::string image;
  } kSources[] = {
      {"b64",
       "<image contentType=\"image/png\" transferEncoding=\"base64\">" + base64 + "</image>"},
      {"named", "<image href=\"quad\"/>"},
      {"file", "<image href=\"quad.png\"/>"},
      {"web", "<image href=\"http://images.example/quad.png\"/>"},
  };
  const int kTurns[] = {0, 90, 180, 270};
  std::string draws;
  for (size_t s = 0; s < std::size(kSources); ++s) {
    for (size_t t = 0; t < std::size(kTurns); ++t) {
      // Anchored at the box's centre, so that every turn stays on the page.
      char box[200];
      std::snprintf(box, sizeof box,
                    "x=\"%zupt\" y=\"%zupt\" w=\"60pt\" h=\"60pt\" rotate=\"%d\" "
                    "anchorType=\"middleCenter\"",
                    60 + 110 * t, 60 + 110 * s, kTurns[t]);
      draws += std::string("<draw name=\"") + kSources[s].name + std::to_string(kTurns[t]) + "\" " +
               box + "><value>" + kSources[s].image +
               "</value><para hAlign=\"center\" vAlign=\"middle\"/></draw>";
    }
  }
  Run("<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template><subform name=\"form1\" "
      "layout=\"position\"><pageSet><pageArea name=\"P\"><contentArea x=\"0pt\" y=\"0pt\" "
      "w=\"612pt\" h=\"792pt\"/><medium stock=\"letter\" short=\"8.5in\" long=\"11in\"/>"
      "</pageArea></pageSet>" +
      draws + "</subform></template></xdp:xdp>");
  auto* page = static_cast<CXFA_FormPageView*>(view->GetPageView(0));
  ASSERT_NE(page, nullptr);
  page->LoadPageView();

  CKL_Bitmap bitmap;
  ASSERT_TRUE(bitmap.Create(612, 792, KL_DIB_Argb));
  bitmap.Clear(0xFFFFFFFF);
  CKL_BitmapDevice device;
  ASSERT_TRUE(device.Attach(&bitmap, 0, false, nullptr, false));
  CKL_Graphics graphics;
  ASSERT_EQ(graphics.Create(&device, true), CKL_Graphics::kOk);
  CKL_Matrix matrix;
  page->GetDisplayMatrix(matrix, KL_RECT{0, 0, 612, 792}, 0);
  CXFA_WidgetIterator* it = page->CreateWidgetIterator(2, 0xF11);
  ASSERT_NE(it, nullptr);
  for (CXFA_Widget* w = it->MoveToNext(); w; w = it->MoveToNext())
    w->RenderWidget(&graphics, &matrix, 0, 0);
  it->Release();

  for (size_t s = 0; s < std::size(kSources); ++s) {
    for (size_t t = 0; t < std::size(kTurns); ++t) {
      const std::string name = kSources[s].name + std::to_string(kTurns[t]);
      SCOPED_TRACE(name);
      CXFA_Widget* widget = Widget(std::u16string(name.begin(), name.end()));
      ASSERT_NE(widget, nullptr);
      const Pixels expected = Read(png, kTurns[t]);
      ASSERT_EQ(expected.width * expected.height, 8);
      // The 4 x 2 image fitted into the 60 x 60 box is 60 x 30, centred;
      // a quarter turn makes that 30 x 60 on the page about the centre.
      CKL_RectF rect;
      widget->GetRotatedRect(rect);
      const bool upright = kTurns[t] % 180 == 0;
      const float w = upright ? 60 : 30;
      const float h = upright ? 30 : 60;
      const float left = rect.left + (rect.width - w) / 2;
      const float top = rect.top + (rect.height - h) / 2;
      ASSERT_EQ(static_cast<float>(expected.width) / expected.height, w / h);
      int wrong = 0;
      for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
          const int px = static_cast<int>(left + (x + 0.5f) * w / expected.width);
          const int py = static_cast<int>(top + (y + 0.5f) * h / expected.height);
          const uint32_t got = bitmap.GetPixel(px, py) & 0xFFFFFF;
          if (!Near(got, expected.At(x, y), 16)) {
            ++wrong;
            ADD_FAILURE() << "pixel " << x << "," << y << " at " << px << "," << py << ": "
                          << std::hex << got << " not " << expected.At(x, y);
          }
        }
      }
      // Outside the image, within the box: the page shows.
      const int bx = static_cast<int>(upright ? left + w / 2 : left - 5);
      const int by = static_cast<int>(upright ? top - 5 : top + h / 2);
      EXPECT_EQ(bitmap.GetPixel(bx, by) & 0xFFFFFF, 0xFFFFFFu);
      EXPECT_EQ(wrong, 0);
    }
  }
}

// A bitmap with alpha blends onto a device that keeps alpha; a device
// without alpha output gets it converted to plain colour first, so its
// half-transparent pixel shows its own colour at full strength.
TEST_F(ImageFormTest, AlphaIsConvertedOnlyForDevicesWithoutAlphaOutput) {
  const std::string file = (folder / "alpha.png").string();
  ASSERT_EQ(CommandOutput("convert -size 1x1 xc:'rgba(255,0,0,1)' xc:'rgba(0,0,255,0.5)' +append "
                          "'" +
                          file + "' && echo ok"),
            "ok\n");
  const Pixels expected = Read(file, 0);
  ASSERT_EQ(expected.width, 2);
  ASSERT_NEAR(expected.Alpha(1, 0), 128, 1);
  const std::string bytes = ReadBytes(file);
  IKL_FileRead* stream = KL_CreateMemoryStream(
      reinterpret_cast<KL_BYTE*>(const_cast<char*>(bytes.data())), bytes.size(), false);
  ASSERT_NE(stream, nullptr);
  std::unique_ptr<CKL_Bitmap> image(XFA_DecodeImage(stream, 0));
  stream->Release();
  ASSERT_NE(image, nullptr);
  ASSERT_TRUE(image->HasAlpha());

  for (const KL_INT32 format : {KL_DIB_Argb, KL_DIB_Rgb32}) {
    SCOPED_TRACE(format);
    CKL_Bitmap page;
    ASSERT_TRUE(page.Create(40, 20, format));
    page.Clear(0xFFFFFFFF);
    CKL_BitmapDevice device;
    ASSERT_TRUE(device.Attach(&page, 0, false, nullptr, false));
    CKL_Graphics graphics;
    ASSERT_EQ(graphics.Create(&device, false), CKL_Graphics::kOk);
    const CKL_Matrix identity;
    XFA_DrawImageInBox(&graphics, CKL_RectF{0, 0, 40, 20}, &identity, image.get(),
                       XFA_GetEnumByName(u"none")->value, XFA_GetEnumByName(u"left")->value,
                       XFA_GetEnumByName(u"top")->value, 0);
    EXPECT_TRUE(Near(page.GetPixel(10, 10) & 0xFFFFFF, expected.At(0, 0), 8));
    const uint32_t blended = 0x7F7FFF;  // half blue over white
    const uint32_t want = format == KL_DIB_Argb ? blended : expected.At(1, 0);
    EXPECT_TRUE(Near(page.GetPixel(30, 10) & 0xFFFFFF, want, 8))
        << std::hex << (page.GetPixel(30, 10) & 0xFFFFFF) << " not " << want;
  }
}

}  // namespace xfa_imageform_test
