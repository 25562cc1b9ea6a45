// The edit's text as content-stream text in real PDF pages: checked by
// qpdf, pdffonts and pdftotext.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstring>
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
#include "widgets/pwl_edittextstream.h"
#include "widgets/tests/edit_test_util.h"
#include "widgets/tests/pwl_test_host.h"

namespace {

// The resolver with font 0 renamed to a name that needs an escape.
class RenamingProvider : public CPWL_FontProvider {
 public:
  explicit RenamingProvider(CPWL_FontResolver* resolver) : resolver_(resolver) {}
  CPDF_Font* FontAt(KL_INT32 index) override { return resolver_->FontAt(index); }
  CKL_ByteString FontAliasAt(KL_INT32 index) override {
    return index == 0 ? CKL_ByteString("Helv Bold") : resolver_->FontAliasAt(index);
  }
  KL_INT32 FontIndexForChar(KL_WORD c, KL_INT32 charset, KL_INT32 preferred) override {
    return resolver_->FontIndexForChar(c, charset, preferred);
  }
  KL_INT32 CodeForChar(KL_INT32 index, KL_WORD c) override {
    return resolver_->CodeForChar(index, c);
  }
  KL_INT32 CharsetForChar(KL_WORD c, KL_INT32 charset) override {
    return resolver_->CharsetForChar(c, charset);
  }

 private:
  CPWL_FontResolver* resolver_;
};

class TextPdfTest : public font_test::FontSuite {
 protected:
  static void SetUpTestSuite() {
    fonts_test::PinnedFonts::Get();
    FontSuite::SetUpTestSuite();
  }
  void SetUp() override {
    if (!fonts_test::PinnedFonts::Get().ready())
      GTEST_SKIP() << fonts_test::PinnedFonts::Get().error();
    for (const char* tool : {"qpdf", "pdffonts", "pdftotext"}) {
      if (fonts_test::CommandOutput(std::string("command -v ") + tool).empty())
        GTEST_SKIP() << tool << " is missing";
    }
  }

  // Adds a page showing the content with every font of the provider under
  // its alias.
  static void AddPage(CPDF_Document* document, CPWL_FontProvider* fonts, KL_INT32 font_count,
                      const CKL_ByteString& content) {
    CPDF_IndirectObjectTable* table = document->GetObjectTable();
    CPDF_Dictionary* page = document->InsertNewPage(document->PageCount());
    ASSERT_NE(page, nullptr);
    page->PutRect("MediaBox", CKL_FloatRect(0, 400, 0, 200));
    CPDF_Dictionary* resources = CPDF_Dictionary::Create();
    CPDF_Dictionary* font_dict = CPDF_Dictionary::Create();
    for (KL_INT32 i = 0; i < font_count; ++i) {
      CPDF_Font* font = fonts->FontAt(i);
      if (font && font->GetFontDict())
        font_dict->PutReference(fonts->FontAliasAt(i), table, font->GetFontDict()->GetObjNum());
    }
    resources->Put("Font", font_dict);
    page->Put("Resources", resources);
    KL_BYTE* data = static_cast<KL_BYTE*>(KL_Alloc(content.GetLength()));
    memcpy(data, static_cast<const char*>(content), content.GetLength());
    CPDF_Stream* stream = CPDF_Stream::Create(data, content.GetLength(), CPDF_Dictionary::Create());
    page->PutReference("Contents", table, table->AddObject(stream));
  }
};

TEST_F(TextPdfTest, LatinChineseAndHangulLinesExtract) {
  pwl_test::TestHost host;
  std::unique_ptr<CPDF_Document> document = CPDF_Document::ConstructNew();
  ASSERT_TRUE(document->InitEmpty());
  pwl_test::DocumentResolver resolver(&host, document.get());
  resolver.Setup(nullptr);
  RenamingProvider renamed(&resolver);
  const std::u16string text = u"Hello widgets\r\n\u4E2D\u6587\u5B57\u4F53\r\n\uD55C\uAD6D\uC5B4";
  for (int pass = 0; pass < 3; ++pass) {
    pwl_test::EnginePtr engine(PWL_NewEditEngine());
    if (pass == 2)
      engine->SetFontProvider(&renamed);
    else
      engine->SetFontProvider(&resolver);
    engine->SetLayoutRect(CKL_FloatRect(20, 380, 20, 180), false);
    engine->SetFontSize(20, false);
    engine->SetMultiLine(true, false);
    engine->Initialize();
    engine->SetText(CKL_WideString(text.data(), static_cast<int>(text.size())), 1, nullptr,
                    nullptr);
    const CKL_ByteString body = PWL_GetEditTextStream(engine.get(), {0, 0}, nullptr, pass != 0, 0);
    ASSERT_FALSE(body.IsEmpty());
    CKL_ByteString content = "BT\n";
    content += body;
    content += "ET\n";
    AddPage(document.get(), pass == 2 ? static_cast<CPWL_FontProvider*>(&renamed) : &resolver,
            resolver.CountEntries(), content);
  }
  const std::string path =
      ::testing::TempDir() + std::to_string(::getpid()) + "_pwl_text_pages.pdf";
  {
    CPDF_FileWriter writer(document.get());
    ASSERT_TRUE(writer.BeginFileA(path.c_str(), 0));
  }
  EXPECT_NE(fonts_test::CommandOutput("qpdf --check " + path + " 2>&1").find("No syntax or stream"),
            std::string::npos);
  const std::string fonts = fonts_test::CommandOutput("pdffonts " + path);
  EXPECT_NE(fonts.find("Helvetica"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("CJK"), std::string::npos) << fonts;
  for (int page = 1; page <= 3; ++page) {
    const std::string extracted = fonts_test::CommandOutput(
        "pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " " + path + " -");
    EXPECT_NE(extracted.find("Hello widgets"), std::string::npos) << page << extracted;
    EXPECT_NE(extracted.find("\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97\xe4\xbd\x93"), std::string::npos)
        << page << extracted;
    EXPECT_NE(extracted.find("\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4"), std::string::npos)
        << page << extracted;
  }
  const std::string raw =
      fonts_test::CommandOutput("qpdf --qdf --object-streams=disable " + path + " - 2>/dev/null");
  EXPECT_NE(raw.find("/Helv#20Bold 20 Tf"), std::string::npos);
  std::remove(path.c_str());
}

}  // namespace
