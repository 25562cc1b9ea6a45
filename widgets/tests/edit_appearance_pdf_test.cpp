// Edits drawn on a device against their appearance text in a real page:
// a two-line Latin and CJK edit, a comb edit with a solid border and a
// password edit are drawn at 144 dpi with DrawAppearance, and their
// WriteAppearance plus GetTextAppearance text, on a page whose resources
// name the resolver's fonts, is rendered by pdftoppm at 144 dpi; pdftotext
// reads the edit's text back from the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/ckl_binarybuf.h"
#include "base/ckl_matrix.h"
#include "base/kl_memory.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/tests/fonts_test_util.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/tests/font_test_util.h"
#include "widgets/cpwl_edit.h"
#include "widgets/pwl_editstyles.h"
#include "widgets/tests/pwl_test_host.h"

namespace edit_appearance_pdf_test {

namespace {

// The page, in points; twice that in pixels at 144 dpi.
constexpr int kPageWidth = 200;
constexpr int kPageHeight = 80;
constexpr int kWidth = 2 * kPageWidth;
constexpr int kHeight = 2 * kPageHeight;

struct Raster {
  std::vector<unsigned char> rgb;  // kWidth x kHeight triples
  const unsigned char* At(int x, int y) const { return &rgb[(y * kWidth + x) * 3]; }
};

bool ReadPpm(const std::string& path, Raster& raster) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, depth = 0;
  in >> magic >> width >> height >> depth;
  in.get();
  if (magic != "P6" || width != kWidth || height != kHeight || depth != 255) return false;
  raster.rgb.resize(static_cast<size_t>(width) * height * 3);
  in.read(reinterpret_cast<char*>(raster.rgb.data()),
          static_cast<std::streamsize>(raster.rgb.size()));
  return static_cast<bool>(in);
}

Raster FromDevice(CKL_BitmapDevice& device) {
  Raster raster;
  raster.rgb.resize(static_cast<size_t>(kWidth) * kHeight * 3);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const KL_UINT32 argb = device.GetBitmap()->GetPixel(x, y);
      unsigned char* p = &raster.rgb[(y * kWidth + x) * 3];
      p[0] = (argb >> 16) & 0xFF;
      p[1] = (argb >> 8) & 0xFF;
      p[2] = argb & 0xFF;
    }
  }
  return raster;
}

// The share of pixels whose luminance differs by more than 24. The widget
// draws text with sub-pixel (LCD) coverage, whose colour fringes a grey
// renderer does not have; their luminance is what the two agree on.
// Pixels of the border colour that only the drawing has are passed over:
// the comb separators, which DrawOwn draws and the appearance text leaves
// to the host's own appearance.
double DifferingShare(const Raster& ours, const Raster& peer) {
  long differing = 0;
  for (size_t i = 0; i < ours.rgb.size(); i += 3) {
    const unsigned char* a = &ours.rgb[i];
    const unsigned char* b = &peer.rgb[i];
    if (a[0] > a[1] + 60 && std::min({b[0], b[1], b[2]}) > 200) continue;
    const double la = 0.299 * a[0] + 0.587 * a[1] + 0.114 * a[2];
    const double lb = 0.299 * b[0] + 0.587 * b[1] + 0.114 * b[2];
    differing += std::abs(la - lb) > 24;
  }
  return static_cast<double>(differing) / (kWidth * kHeight);
}

// The first and the last columns holding dark grey or black pixels (the
// text, not the red border) inside the rows from top to bottom; false when
// there are none.
bool InkColumns(const Raster& raster, int top, int bottom, int& first, int& last) {
  first = kWidth;
  last = -1;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const unsigned char* p = raster.At(x, y);
      if (std::max({p[0], p[1], p[2]}) >= 128) continue;
      first = std::min(first, x);
      last = std::max(last, x);
    }
  }
  return last >= 0;
}

struct EditCase {
  const char* name;
  KL_DWORD style;
  const char16_t* text;
  KL_INT32 comb_cells = 0;
  KL_INT32 horz_scale = 100;
  // What pdftotext must find; empty for none.
  std::vector<std::string> extracted;
  std::string not_extracted;
  // The share of pixels allowed to differ.
  double max_share = 0.01;
};

class EditAppearancePdfTest : public font_test::FontSuite {
 protected:
  static void SetUpTestSuite() {
    // Before fontconfig is first used: the peers find the same faces.
    fonts_test::PinnedFonts::Get();
    FontSuite::SetUpTestSuite();
  }
  void SetUp() override {
    if (!fonts_test::PinnedFonts::Get().ready())
      GTEST_SKIP() << fonts_test::PinnedFonts::Get().error();
    for (const char* tool : {"pdftoppm", "pdftotext"}) {
      if (fonts_test::CommandOutput(std::string("command -v ") + tool).empty())
        GTEST_SKIP() << tool << " is missing";
    }
    ASSERT_TRUE(fonts_.Init(&host_));
  }

  std::unique_ptr<CPWL_Edit> Make(const EditCase& c) {
    auto edit = std::make_unique<CPWL_Edit>();
    CPWL_CreateParam param =
        pwl_test::WidgetParam(CKL_FloatRect(10, 190, 10, 70), &host_, &provider_, fonts_, &window_);
    param.style = PWL_STYLE_VISIBLE | PWL_STYLE_BORDER | c.style;
    param.font_size = 16;
    param.border_width = 1;
    param.border_color = CPWL_Color(PWL_COLORTYPE_RGB, 0.8f, 0.1f, 0.1f);
    param.text_color = CPWL_Color(PWL_COLORTYPE_GRAY, 0);
    edit->Create(param);
    if (c.comb_cells) edit->SetCombCells(c.comb_cells);
    if (c.horz_scale != 100) edit->SetHorzScale(c.horz_scale, false);
    edit->SetText(CKL_WideString(c.text));
    // No caret and no selection in either picture.
    edit->KillFocus();
    return edit;
  }

  // A page of the edit's appearance and text, with every font of the
  // resolver under its alias.
  void AddPage(CPWL_Edit& edit) {
    CPDF_Document* document = fonts_.document.get();
    CPDF_IndirectObjectTable* table = document->GetObjectTable();
    CPDF_Dictionary* page = document->InsertNewPage(document->PageCount());
    ASSERT_NE(page, nullptr);
    page->PutRect("MediaBox", CKL_FloatRect(0, kPageWidth, 0, kPageHeight));
    CPDF_Dictionary* resources = CPDF_Dictionary::Create();
    CPDF_Dictionary* font_dict = CPDF_Dictionary::Create();
    for (KL_INT32 i = 0; i < fonts_.resolver->CountEntries(); ++i) {
      CPDF_Font* font = fonts_.resolver->FontAt(i);
      if (font && font->GetFontDict())
        font_dict->PutReference(fonts_.resolver->FontAliasAt(i), table,
                                font->GetFontDict()->GetObjNum());
    }
    resources->Put("Font", font_dict);
    page->Put("Resources", resources);
    CKL_ByteTextBuf text;
    edit.WriteAppearance(text);
    CKL_ByteString content = text.GetByteString();
    content += edit.GetTextAppearance(CKL_PointF{0, 0});
    KL_BYTE* data = static_cast<KL_BYTE*>(KL_Alloc(content.GetLength() + 1));
    memcpy(data, static_cast<const char*>(content), content.GetLength());
    CPDF_Stream* stream = CPDF_Stream::Create(data, content.GetLength(), CPDF_Dictionary::Create());
    page->PutReference("Contents", table, table->AddObject(stream));
  }

  static Raster Draw(CPWL_Edit& edit) {
    CKL_BitmapDevice device;
    EXPECT_TRUE(device.Create(kWidth, kHeight, KL_DIB_Rgb32, 0, nullptr));
    device.FillRect(KL_RECT{0, 0, kWidth, kHeight}, 0xFFFFFFFF);
    const CKL_Matrix matrix(2, 0, 0, -2, 0, kHeight);
    edit.DrawAppearance(&device, &matrix);
    return FromDevice(device);
  }

  pwl_test::TestHost host_;
  pwl_test::NullProvider provider_;
  int window_ = 0;
  pwl_test::WidgetFonts fonts_;
};

TEST_F(EditAppearancePdfTest, DrawingAgreesWithTheAppearanceText) {
  const EditCase cases[] = {
      {"two lines, Latin and CJK",
       PWL_EDIT_MULTILINE,
       u"Widget text\r\n\u4E2D\u6587\u5B57\u4F53",
       0,
       100,
       {"Widget text", "\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97\xe4\xbd\x93"},
       "",
       // The CJK face's stems land a pixel apart here and there (2.5%).
       0.03},
      // The anti-aliased edges of the separators, beside the passed-over
      // pixels, stay (1.7%).
      {"comb with a solid border", PWL_EDIT_COMB, u"1234567890", 10, 100, {}, "", 0.02},
      {"password", PWL_EDIT_PASSWORD, u"secret", 0, 100, {"******"}, "secret"},
      {"Latin at half width", 0, u"Widget text", 0, 50, {"Widget text"}, ""},
      {"Latin at full width", 0, u"Widget text", 0, 100, {"Widget text"}, ""},
  };
  std::vector<std::unique_ptr<CPWL_Edit>> edits;
  // A widget frees its children in Destroy, also when an assertion ends
  // the test early.
  struct DestroyEdits {
    std::vector<std::unique_ptr<CPWL_Edit>>& edits;
    ~DestroyEdits() {
      for (auto& edit : edits)
        if (edit && edit->IsValid()) edit->Destroy();
    }
  } destroy_edits{edits};
  for (const EditCase& c : cases) {
    edits.push_back(Make(c));
    AddPage(*edits.back());
  }
  // Named for the process: other runs of the suite may share the folder.
  const std::string dir = ::testing::TempDir();
  const std::string pdf = dir + "pwl_edit_appearance_" + std::to_string(::getpid()) + ".pdf";
  {
    CPDF_FileWriter writer(fonts_.document.get());
    ASSERT_TRUE(writer.BeginFileA(pdf.c_str(), 0));
  }
  const std::string prefix = pdf.substr(0, pdf.size() - 4);
  ASSERT_EQ(std::system(("pdftoppm -r 144 " + pdf + " " + prefix).c_str()), 0);
  std::vector<int> widths;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const EditCase& c = cases[i];
    SCOPED_TRACE(c.name);
    char number[32];
    std::snprintf(number, sizeof(number), "-%zu.ppm", i + 1);
    Raster poppler;
    ASSERT_TRUE(ReadPpm(prefix + number, poppler));
    std::remove((prefix + number).c_str());
    const Raster ours = Draw(*edits[i]);
    if (std::getenv("PWL_DUMP")) {
      std::ofstream out(prefix + "-ours" + number, std::ios::binary);
      out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
      out.write(reinterpret_cast<const char*>(ours.rgb.data()), ours.rgb.size());
      std::ofstream peer(prefix + "-peer" + number, std::ios::binary);
      peer << "P6\n" << kWidth << " " << kHeight << "\n255\n";
      peer.write(reinterpret_cast<const char*>(poppler.rgb.data()), poppler.rgb.size());
    }
    EXPECT_LE(DifferingShare(ours, poppler), c.max_share);
    // Text ink between the border lines, in both pictures.
    int first = 0, last = 0, peer_first = 0, peer_last = 0;
    ASSERT_TRUE(InkColumns(ours, 24, kHeight - 24, first, last));
    ASSERT_TRUE(InkColumns(poppler, 24, kHeight - 24, peer_first, peer_last));
    EXPECT_NEAR(last - first, peer_last - peer_first, 3);
    widths.push_back(last - first);
    const std::string text =
        fonts_test::CommandOutput("pdftotext -f " + std::to_string(i + 1) + " -l " +
                                  std::to_string(i + 1) + " " + pdf + " -");
    for (const std::string& wanted : c.extracted)
      EXPECT_NE(text.find(wanted), std::string::npos) << text;
    if (!c.not_extracted.empty()) {
      EXPECT_EQ(text.find(c.not_extracted), std::string::npos) << text;
    }
    if (c.comb_cells) {
      // Digits in cell order, whatever spacing pdftotext puts between them.
      std::string digits;
      for (char ch : text)
        if (ch >= '0' && ch <= '9') digits += ch;
      EXPECT_EQ(digits, "1234567890") << text;
    }
  }
  // A horizontal scale of 50 halves the drawn width of the text.
  ASSERT_EQ(widths.size(), std::size(cases));
  EXPECT_NEAR(widths[3] * 2, widths[4], 4);
  if (!std::getenv("PWL_DUMP")) std::remove(pdf.c_str());
}

}  // namespace

}  // namespace edit_appearance_pdf_test
