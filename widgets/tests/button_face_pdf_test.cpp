// Push-button faces for the seven caption positions, with a form XObject
// icon whose name needs an escape, in real pages: pdftoppm finds the icon's
// pixels and pdftotext -bbox the caption where each position puts them.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>

#include "base/kl_memory.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/graphics/tests/fonts_test_util.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/tests/font_test_util.h"
#include "widgets/cpwl_fontresolver.h"
#include "widgets/pwl_fieldmarks.h"
#include "widgets/tests/pwl_test_host.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 100;
const CKL_FloatRect kFace(20, 140, 20, 80);

CPDF_Stream* MakeStream(const std::string& data, CPDF_Dictionary* dict) {
  KL_BYTE* bytes = static_cast<KL_BYTE*>(KL_Alloc(data.size() + 1));
  memcpy(bytes, data.data(), data.size());
  return CPDF_Stream::Create(bytes, static_cast<KL_UINT32>(data.size()), dict);
}

struct Bounds {
  double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
  bool Empty() const { return left > right; }
};

class ButtonFacePdfTest : public font_test::FontSuite {
 protected:
  static void SetUpTestSuite() {
    fonts_test::PinnedFonts::Get();
    FontSuite::SetUpTestSuite();
  }
  void SetUp() override {
    if (!fonts_test::PinnedFonts::Get().ready())
      GTEST_SKIP() << fonts_test::PinnedFonts::Get().error();
    for (const char* tool : {"pdftoppm", "pdftotext"}) {
      if (fonts_test::CommandOutput(std::string("command -v ") + tool).empty()) {
        GTEST_SKIP() << tool << " is missing";
      }
    }
  }
};

TEST_F(ButtonFacePdfTest, IconAndCaptionWhereThePositionPutsThem) {
  pwl_test::TestHost host;
  std::unique_ptr<CPDF_Document> document = CPDF_Document::ConstructNew();
  ASSERT_TRUE(document->InitEmpty());
  CPDF_IndirectObjectTable* table = document->GetObjectTable();
  pwl_test::DocumentResolver resolver(&host, document.get());
  resolver.Setup(nullptr);
  CPDF_Dictionary* icon_dict = CPDF_Dictionary::Create();
  icon_dict->PutName("Type", "XObject");
  icon_dict->PutName("Subtype", "Form");
  icon_dict->PutRect("BBox", CKL_FloatRect(0, 10, 0, 10));
  icon_dict->PutString("Name", "My Icon");
  CPDF_Stream* icon = MakeStream("0 0 1 rg 0 0 10 10 re f\n", icon_dict);
  const KL_UINT32 icon_number = table->AddObject(icon);
  struct Page {
    KL_INT32 position;
    KL_FLOAT size;
  };
  std::vector<Page> pages;
  for (KL_FLOAT size : {12.0f, 0.0f})
    for (KL_INT32 position = 0; position <= 6; ++position) pages.push_back({position, size});
  for (const Page& page : pages) {
    const CKL_ByteString face =
        PWL_GetIconCaptionAppStream(kFace, &resolver, icon, nullptr, u"Go",
                                    CPWL_Color(PWL_COLORTYPE_GRAY, 0), page.size, page.position);
    ASSERT_FALSE(face.IsEmpty());
    CPDF_Dictionary* dict = document->InsertNewPage(document->PageCount());
    dict->PutRect("MediaBox", CKL_FloatRect(0, kWidth, 0, kHeight));
    CPDF_Dictionary* resources = CPDF_Dictionary::Create();
    CPDF_Dictionary* fonts = CPDF_Dictionary::Create();
    for (KL_INT32 i = 0; i < resolver.CountEntries(); ++i) {
      if (CPDF_Font* font = resolver.FontAt(i))
        fonts->PutReference(resolver.FontAliasAt(i), table, font->GetFontDict()->GetObjNum());
    }
    resources->Put("Font", fonts);
    CPDF_Dictionary* xobjects = CPDF_Dictionary::Create();
    xobjects->PutReference("My Icon", table, icon_number);
    resources->Put("XObject", xobjects);
    dict->Put("Resources", resources);
    const std::string content(static_cast<const char*>(face), face.GetLength());
    dict->PutReference("Contents", table,
                       table->AddObject(MakeStream(content, CPDF_Dictionary::Create())));
  }
  // Named for the process: runs of the suite in other trees share the folder.
  const std::string dir = ::testing::TempDir() + std::to_string(::getpid()) + "_";
  const std::string pdf = dir + "pwl_faces.pdf";
  {
    CPDF_FileWriter writer(document.get());
    ASSERT_TRUE(writer.BeginFileA(pdf.c_str(), 0));
  }
  ASSERT_EQ(system(("pdftoppm -r 72 " + pdf + " " + dir + "pwl_face").c_str()), 0);
  const std::string boxes = fonts_test::CommandOutput("pdftotext -bbox " + pdf + " -");
  // The words of each page, in page order (y downwards in pdftotext).
  std::vector<Bounds> words;
  const std::regex page_re("<page[^>]*>([\\s\\S]*?)</page>");
  const std::regex word_re(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
      "yMax=\"([0-9.]+)\">Go</word>");
  for (std::sregex_iterator it(boxes.begin(), boxes.end(), page_re), end; it != end; ++it) {
    const std::string body = (*it)[1];
    Bounds word;
    std::smatch m;
    if (std::regex_search(body, m, word_re)) {
      word.left = std::stod(m[1]);
      word.right = std::stod(m[3]);
      word.top = kHeight - std::stod(m[2]);
      word.bottom = kHeight - std::stod(m[4]);
    }
    words.push_back(word);
  }
  ASSERT_EQ(words.size(), pages.size());
  for (size_t i = 0; i < pages.size(); ++i) {
    const Page& page = pages[i];
    SCOPED_TRACE("position " + std::to_string(page.position) +
                 (page.size > 0 ? " fixed" : " automatic"));
    char name[48];
    snprintf(name, sizeof(name), "pwl_face-%02zu.ppm", i + 1);
    std::ifstream in(dir + name, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, depth = 0;
    in >> magic >> w >> h >> depth;
    in.get();
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), rgb.size());
    std::remove((dir + name).c_str());
    ASSERT_EQ(w, kWidth);
    Bounds ink;  // the icon's blue pixels, page units
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const unsigned char* p = &rgb[(y * w + x) * 3];
        if (p[2] > 200 && p[0] < 80) {
          ink.left = std::min<double>(ink.left, x);
          ink.right = std::max<double>(ink.right, x + 1);
          ink.bottom = std::min<double>(ink.bottom, kHeight - y - 1);
          ink.top = std::max<double>(ink.top, kHeight - y);
        }
      }
    }
    const Bounds& word = words[i];
    if (page.position != 1) {
      ASSERT_FALSE(word.Empty());
      EXPECT_GE(word.left, kFace.left - 1);
      EXPECT_LE(word.right, kFace.right + 1);
    } else {
      EXPECT_TRUE(word.Empty());
    }
    if (page.position == 0) {
      EXPECT_TRUE(ink.Empty());
      continue;
    }
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.left, kFace.left - 1);
    EXPECT_LE(ink.right, kFace.right + 1);
    EXPECT_GE(ink.bottom, kFace.bottom - 1);
    EXPECT_LE(ink.top, kFace.top + 1);
    switch (page.position) {
      case 2:
        EXPECT_GE(ink.bottom + 1, word.top);
        break;
      case 3:
        EXPECT_LE(ink.top - 1, word.bottom);
        break;
      case 4:
        EXPECT_LE(ink.right - 1, word.left);
        break;
      case 5:
        EXPECT_GE(ink.left + 1, word.right);
        break;
      default:
        break;
    }
  }
  std::remove(pdf.c_str());
}

}  // namespace
