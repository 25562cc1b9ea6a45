// Every appearance writer that has a device twin draws the same pixels:
// the stream as a one-page PDF rendered by pdftoppm at 144 dpi against the
// twin drawn into a bitmap device of the same size and transform.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>
#include <memory>
#include "base/ckl_binarybuf.h"
#include "base/ckl_matrix.h"
#include "base/kl_memory.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/tests/python_test_util.h"
#include "pdf/page/tests/page_test_util.h"
#include "widgets/cpwl_wnd.h"
#include "widgets/pwl_appstream.h"
#include "widgets/pwl_drawing.h"
#include "widgets/pwl_icons.h"

namespace stream_device_test {

namespace {

// The page leaves room around the shapes, so that the two rasterisers'
// edge pixels weigh less than the 1% allowed.
constexpr int kPageSize = 200;  // points; 400 pixels at 144 dpi
constexpr int kPixels = 400;

struct Case {
  std::string name;
  CKL_ByteString stream;
  std::function<void(CKL_RenderDevice*, const CKL_Matrix*)> draw;
};

// P6 pixels as RGB triples; empty when the file is not a P6 of the page's size.
std::vector<unsigned char> ReadPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, depth = 0;
  in >> magic >> width >> height >> depth;
  in.get();
  if (magic != "P6" || width != kPixels || height != kPixels || depth != 255) return {};
  std::vector<unsigned char> pixels(width * height * 3);
  in.read(reinterpret_cast<char*>(pixels.data()), pixels.size());
  return in ? pixels : std::vector<unsigned char>();
}

class StreamDeviceTest : public page_test::PageDataSuite {
 protected:
  void SetUp() override {
    if (fonts_test::CommandOutput("command -v pdftoppm").empty()) {
      GTEST_SKIP() << "pdftoppm is missing";
    }
    started_ = !KL_GetGraphicsModule();
    if (started_) {
      ASSERT_TRUE(KL_InitGraphicsEngine());
    }
  }
  void TearDown() override {
    if (started_) KL_DestroyGraphicsEngine();
  }
  bool started_ = false;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  const CPWL_Color blue(PWL_COLORTYPE_RGB, 0.1f, 0.2f, 0.8f);
  const CPWL_Color light(PWL_COLORTYPE_GRAY, 0.9f);
  const CPWL_Color dark(PWL_COLORTYPE_GRAY, 0.3f);
  const CKL_FloatRect box(12, 88, 20, 80);
  cases.push_back(
      {"filled rectangle", PWL_GetRectFillAppStream(box, blue),
       [=](CKL_RenderDevice* d, const CKL_Matrix* m) { PWL_DrawColorRect(d, m, box, blue, 255); }});
  const struct {
    const char* name;
    KL_INT32 style;
  } styles[] = {{"solid border", PWL_BORDER_SOLID},
                {"dashed border", PWL_BORDER_DASH},
                {"beveled border", PWL_BORDER_BEVELED},
                {"inset border", PWL_BORDER_INSET},
                {"underline border", PWL_BORDER_UNDERLINE}};
  for (const auto& style : styles) {
    // The device dashes 3 on, 3 off: the stream is given the same dash.
    const CPWL_Dash dash(3, 3, 0);
    cases.push_back({style.name,
                     PWL_GetBorderAppStream(box, 4, blue, light, dark, style.style, dash),
                     [=](CKL_RenderDevice* d, const CKL_Matrix* m) {
                       PWL_DrawBorder(d, m, box, 4, blue, light, dark, style.style, dash, 255);
                     }});
  }
  for (KL_INT32 icon = 0; icon < PWL_ICON_COUNT; ++icon) {
    PWL_PathPoint points[64];
    KL_INT32 count = 0;
    PWL_GetIconPath(icon, box, points, 64, count);
    CKL_ByteString stream = "q\n";
    stream += PWL_GetColorAppStream(blue, true);
    stream += PWL_GetPathAppStream(points, count);
    stream += "f*\nQ\n";
    cases.push_back(
        {"icon " + std::to_string(icon), stream, [=](CKL_RenderDevice* d, const CKL_Matrix* m) {
           PWL_DrawIcon(d, m, icon, box, blue, CPWL_Color(), 255);
         }});
  }
  // A widget tree: a root and three children with backgrounds and the
  // ring borders, written as text and drawn on the device. (The device
  // fills the background inside the border while the text fills the whole
  // rectangle, so dashed and underline borders differ in their gaps by
  // design.)
  std::shared_ptr<CPWL_Wnd> tree(new CPWL_Wnd, [](CPWL_Wnd* root) {
    root->Destroy();
    delete root;
  });
  CPWL_CreateParam param;
  param.rect = CKL_FloatRect(10, 100, 10, 100);
  param.style = PWL_STYLE_VISIBLE | PWL_STYLE_BACKGROUND | PWL_STYLE_BORDER;
  param.background_color = CPWL_Color(PWL_COLORTYPE_GRAY, 0.8f);
  param.border_color = blue;
  param.border_width = 3;
  tree->Create(param);
  const KL_INT32 child_styles[3] = {PWL_BORDER_BEVELED, PWL_BORDER_INSET, PWL_BORDER_SOLID};
  for (int i = 0; i < 3; ++i) {
    CPWL_Wnd* child = new CPWL_Wnd;
    CPWL_CreateParam child_param = param;
    child_param.parent = tree.get();
    child_param.input_route = tree->GetCreateParam().input_route;
    child_param.rect = CKL_FloatRect(16 + 28 * i, 40 + 28 * i, 25, 85);
    child_param.background_color = CPWL_Color(PWL_COLORTYPE_RGB, 0.9f, 0.5f - 0.1f * i, 0.2f);
    child_param.border_style = child_styles[i];
    child_param.dash = CPWL_Dash(3, 3, 0);
    child->Create(child_param);
  }
  CKL_ByteTextBuf text;
  tree->WriteAppearance(text);
  cases.push_back(
      {"widget tree", text.GetByteString(),
       [tree](CKL_RenderDevice* d, const CKL_Matrix* m) { tree->DrawAppearance(d, m); }});
  return cases;
}

TEST_F(StreamDeviceTest, WritersAndTwinsDrawTheSamePixels) {
  const std::vector<Case> cases = Cases();
  std::unique_ptr<CPDF_Document> document = CPDF_Document::ConstructNew();
  ASSERT_TRUE(document->InitEmpty());
  CPDF_IndirectObjectTable* table = document->GetObjectTable();
  for (const Case& c : cases) {
    CPDF_Dictionary* page = document->InsertNewPage(document->PageCount());
    ASSERT_NE(page, nullptr);
    page->PutRect("MediaBox", CKL_FloatRect(0, kPageSize, 0, kPageSize));
    KL_BYTE* data = static_cast<KL_BYTE*>(KL_Alloc(c.stream.GetLength() + 1));
    memcpy(data, static_cast<const char*>(c.stream), c.stream.GetLength());
    CPDF_Stream* stream =
        CPDF_Stream::Create(data, c.stream.GetLength(), CPDF_Dictionary::Create());
    page->PutReference("Contents", table, table->AddObject(stream));
  }
  // Named for the process: runs of the suite in other trees share the folder.
  const std::string dir = ::testing::TempDir() + std::to_string(::getpid()) + "_";
  const std::string pdf = dir + "pwl_stream_device.pdf";
  {
    CPDF_FileWriter writer(document.get());
    ASSERT_TRUE(writer.BeginFileA(pdf.c_str(), 0));
  }
  const std::string prefix = dir + "pwl_stream_device";
  ASSERT_EQ(system(("pdftoppm -r 144 " + pdf + " " + prefix).c_str()), 0);
  const CKL_Matrix matrix(2, 0, 0, -2, 0, kPixels);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    char number[24];
    snprintf(number, sizeof(number), "%02zu", i + 1);
    const std::string ppm = prefix + "-" + number + ".ppm";
    const std::vector<unsigned char> reference = ReadPpm(ppm);
    std::remove(ppm.c_str());
    ASSERT_FALSE(reference.empty());
    CKL_BitmapDevice device;
    ASSERT_TRUE(device.Create(kPixels, kPixels, KL_DIB_Rgb32, 0, nullptr));
    device.FillRect(KL_RECT{0, 0, kPixels, kPixels}, 0xFFFFFFFF);
    cases[i].draw(&device, &matrix);
    int differing = 0, painted = 0;
    for (int y = 0; y < kPixels; ++y) {
      for (int x = 0; x < kPixels; ++x) {
        const KL_UINT32 ours = device.GetBitmap()->GetPixel(x, y);
        const unsigned char* theirs = &reference[(y * kPixels + x) * 3];
        const int channels[3] = {static_cast<int>((ours >> 16) & 0xFF),
                                 static_cast<int>((ours >> 8) & 0xFF),
                                 static_cast<int>(ours & 0xFF)};
        bool differs = false;
        for (int k = 0; k < 3; ++k) differs = differs || std::abs(channels[k] - theirs[k]) > 24;
        differing += differs;
        painted += theirs[0] < 250 || theirs[1] < 250 || theirs[2] < 250;
      }
    }
    EXPECT_GT(painted, 0);
    EXPECT_LE(differing, kPixels * kPixels / 100) << differing << " pixels differ";
  }
  std::remove(pdf.c_str());
}

}  // namespace

}  // namespace stream_device_test
