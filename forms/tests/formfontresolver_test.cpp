// The form font resolver over small forms: the default-appearance font and
// its charset, the form's resources, the fonts it lists in the appearance
// stream, and a Japanese face added under a Japanese code page, which
// pdffonts then finds in the saved file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/kl_encoding.h"
#include "forms/creader_formfontresolver.h"
#include "forms/tests/ap_test_util.h"
#include "forms/tests/pinned_font_suite.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/graphics/tests/fonts_test_util.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/tests/font_test_util.h"
#include "widgets/tests/pwl_test_host.h"

namespace formfontresolver_test {
namespace {

std::string Str(const CKL_ByteString& text) { return std::string(text, text.GetLength()); }

using font_test::ReadFileBytes;

// A form with one widget (object 4): its DA, its own dictionary entries,
// and the form's DR fonts (objects 6 on).
struct FormSpec {
  std::string da = "/Helv 10 Tf 0 g";
  std::string widget_extra;
  std::string dr_fonts = "/Helv 6 0 R";
  std::vector<std::string> more_objects;
};

std::string MakeForm(const FormSpec& spec) {
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R /AcroForm 5 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R] >>",
      "<< /Type /Annot /Subtype /Widget /FT /Tx /T (f) /Rect [10 10 110 30] /P 3 0 R /DA (" +
          spec.da + ") " + spec.widget_extra + " >>",
      "<< /Fields [4 0 R] /DR << /Font << " + spec.dr_fonts + " >> >> >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
  };
  objects.insert(objects.end(), spec.more_objects.begin(), spec.more_objects.end());
  return ap_test::MakePdf(objects);
}

class FormFontResolverTest : public forms_test::PinnedFontSuite {
 protected:
  void SetUp() override {
    PinnedFontSuite::SetUp();
    if (IsSkipped()) return;
    KL_SetSystemCodePage(KL_CODEPAGE_UTF8);
  }
  void TearDown() override { KL_SetSystemCodePage(KL_CODEPAGE_UTF8); }

  static CPDF_Dictionary* Widget(CPDF_Document* document) {
    return document->GetRoot()->GetDict("AcroForm")->GetArray("Fields")->GetDict(0);
  }
  static CPDF_Dictionary* AppearanceFonts(CPDF_Dictionary* widget) {
    CPDF_Dictionary* ap = widget->GetDict("AP");
    CPDF_Dictionary* normal = ap ? ap->GetDict("N") : nullptr;
    CPDF_Dictionary* resources = normal ? normal->GetDict("Resources") : nullptr;
    return resources ? resources->GetDict("Font") : nullptr;
  }

  pwl_test::TestHost host_;
};

TEST_F(FormFontResolverTest, TheDefaultAppearanceFontStaysUnlessAnotherNameIsAsked) {
  ap_test::OpenPdf pdf(MakeForm({}));
  ASSERT_NE(pdf.document(), nullptr);
  CPDF_Dictionary* widget = Widget(pdf.document());
  {
    CReader_FormFontResolver resolver(pdf.document(), widget, &host_);
    CKL_ByteString alias;
    CPDF_Font* font = resolver.FindDefaultAppearanceFont(alias);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(Str(alias), "Helv");
    EXPECT_EQ(Str(font->GetBaseFont()), "Helvetica");
    resolver.Setup("Helv");
    ASSERT_EQ(resolver.CountEntries(), 1);
    EXPECT_EQ(Str(resolver.FontAliasAt(0)), "Helv");
    EXPECT_EQ(resolver.GetDefaultFont(), font);
    EXPECT_EQ(Str(resolver.GetDefaultFontAlias()), "Helv");
    // A second default is refused.
    resolver.SetDefaultFont(nullptr, "Other");
    EXPECT_EQ(Str(resolver.GetDefaultFontAlias()), "Helv");
    EXPECT_EQ(resolver.CountEntries(), 1);
    // The font is now listed in the normal appearance's resources.
    CPDF_Dictionary* fonts = AppearanceFonts(widget);
    ASSERT_NE(fonts, nullptr);
    ASSERT_NE(fonts->GetDict("Helv"), nullptr);
    EXPECT_EQ(fonts->GetDict("Helv"), font->GetFontDict());
  }
  CReader_FormFontResolver resolver(pdf.document(), widget, &host_);
  resolver.Setup("Arial");
  ASSERT_GE(resolver.CountEntries(), 1);
  EXPECT_EQ(Str(resolver.FontAliasAt(0)), "Arial_00");
  EXPECT_EQ(Str(resolver.GetDefaultFontAlias()), "Arial_00");
  ASSERT_NE(resolver.FontAt(0), nullptr);
  EXPECT_EQ(resolver.FontAt(0)->GetDocument(), pdf.document());
  ASSERT_NE(AppearanceFonts(widget), nullptr);
  EXPECT_TRUE(AppearanceFonts(widget)->HasKey("Arial_00"));
}

TEST_F(FormFontResolverTest, AFontTheFormHoldsDirectlyIsCopiedIntoTheAppearance) {
  FormSpec spec;
  spec.dr_fonts = "/Helv << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
  ap_test::OpenPdf pdf(MakeForm(spec));
  ASSERT_NE(pdf.document(), nullptr);
  CPDF_Dictionary* widget = Widget(pdf.document());
  CReader_FormFontResolver resolver(pdf.document(), widget, &host_);
  resolver.Setup(nullptr);
  ASSERT_NE(resolver.GetDefaultFont(), nullptr);
  CPDF_Dictionary* fonts = AppearanceFonts(widget);
  ASSERT_NE(fonts, nullptr);
  const CPDF_Dictionary* font = fonts->GetDict("Helv");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetString("Type"), "Font");
  EXPECT_EQ(font->GetString("BaseFont"), "Helvetica");
  EXPECT_NE(font, resolver.GetDefaultFont()->GetFontDict());
  // The appearance's copy is found again as the appearance's font.
  CKL_ByteString alias;
  EXPECT_NE(resolver.LookupResourceFont("Helvetica", 0, alias), nullptr);
  EXPECT_EQ(Str(alias), "Helv");
  // Asked for again and again (once per typed character that needs it),
  // the appearance's font is listed once, under its resource name.
  const KL_INT32 listed = resolver.FontIndexFor("Helvetica", 0, true);
  const KL_INT32 entries = resolver.CountEntries();
  ASSERT_GE(listed, 0);
  EXPECT_EQ(Str(resolver.FontAliasAt(listed)), "Helv");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(resolver.FontIndexFor("Helvetica", 0, true), listed);
  EXPECT_EQ(resolver.CountEntries(), entries);
}

TEST_F(FormFontResolverTest, InheritedAndFormDefaultAppearancesAreFound) {
  // The widget has no DA; its parent field has none either; the form's DA
  // names the font.
  FormSpec spec;
  spec.da = "";
  ap_test::OpenPdf pdf(MakeForm(spec));
  ASSERT_NE(pdf.document(), nullptr);
  CPDF_Dictionary* widget = Widget(pdf.document());
  widget->Remove("DA");
  pdf.document()->GetRoot()->GetDict("AcroForm")->PutString("DA", "/Helv 0 Tf 0 g");
  CReader_FormFontResolver resolver(pdf.document(), widget, &host_);
  CKL_ByteString alias;
  EXPECT_NE(resolver.FindDefaultAppearanceFont(alias), nullptr);
  EXPECT_EQ(Str(alias), "Helv");
  // A DA without Tf finds nothing and leaves the alias empty.
  widget->PutString("DA", "0 g");
  alias = "stale";
  EXPECT_EQ(resolver.FindDefaultAppearanceFont(alias), nullptr);
  EXPECT_TRUE(alias.IsEmpty());
}

TEST_F(FormFontResolverTest, CharsetOfTheDefaultFont) {
  const std::string program = ReadFileBytes(fonts_test::PinnedFonts::Get().Generated("symbol.ttf"));
  ASSERT_FALSE(program.empty());
  const struct {
    const char* name;
    std::string font_object;
    KL_INT32 charset;
  } cases[] = {
      // Embedded: no substitute, so the Wingdings name decides.
      {"embedded Wingdings",
       "<< /Type /Font /Subtype /TrueType /BaseFont /KelstTestSymbol /FirstChar 32 /LastChar 32 "
       "/Widths [500] /FontDescriptor 8 0 R >>",
       PWL_CHARSET_SYMBOL},
      // Drawn through a substitute: its charset, whatever the name.
      {"substituted Wingdings",
       "<< /Type /Font /Subtype /TrueType /BaseFont /Arial /Encoding /WinAnsiEncoding >>",
       PWL_CHARSET_ANSI},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FormSpec spec;
    spec.da = "/Wingdings 12 Tf 0 g";
    spec.dr_fonts = "/Helv 6 0 R /Wingdings 7 0 R";
    spec.more_objects = {
        c.font_object,
        "<< /Type /FontDescriptor /FontName /KelstTestSymbol /Flags 4 /FontBBox [0 0 1000 1000] "
        "/ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 9 0 R >>",
        ap_test::StreamObject("", program),
    };
    ap_test::OpenPdf pdf(MakeForm(spec));
    ASSERT_NE(pdf.document(), nullptr);
    CReader_FormFontResolver resolver(pdf.document(), Widget(pdf.document()), &host_);
    resolver.Setup(nullptr);
    ASSERT_EQ(resolver.CountEntries(), 1);
    EXPECT_EQ(Str(resolver.FontAliasAt(0)), "Wingdings");
    EXPECT_EQ(resolver.EntryAt(0)->charset, c.charset);
  }
}

TEST_F(FormFontResolverTest, TheLaterFormFontOfACharsetWins) {
  FormSpec spec;
  spec.dr_fonts = "/Helv 6 0 R /ArialA 7 0 R /ArialB 8 0 R /NotAFont 9 0 R";
  spec.more_objects = {
      "<< /Type /Font /Subtype /TrueType /BaseFont /Arial /Encoding /WinAnsiEncoding >>",
      "<< /Type /Font /Subtype /TrueType /BaseFont /Arial,Bold /Encoding /WinAnsiEncoding >>",
      "<< /Subtype /TrueType /BaseFont /Arial /Encoding /WinAnsiEncoding >>",
  };
  ap_test::OpenPdf pdf(MakeForm(spec));
  ASSERT_NE(pdf.document(), nullptr);
  CReader_FormFontResolver resolver(pdf.document(), Widget(pdf.document()), &host_);
  CKL_ByteString alias;
  CPDF_Font* font = resolver.LookupFormFont(alias, PWL_CHARSET_ANSI);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(Str(alias), "ArialB");
  EXPECT_EQ(Str(font->GetBaseFont()), "Arial,Bold");
  // No font of that charset: nothing, alias untouched.
  alias = "kept";
  EXPECT_EQ(resolver.LookupFormFont(alias, PWL_CHARSET_GREEK), nullptr);
  EXPECT_EQ(Str(alias), "kept");
}

TEST_F(FormFontResolverTest, ResourceFontsMatchByExactNameAndSubstituteCharset) {
  FormSpec spec;
  spec.widget_extra = "/AP << /N 7 0 R >>";
  spec.more_objects = {
      ap_test::StreamObject("/Resources << /Font << /F1 6 0 R /F2 8 0 R >> >>", ""),
      "<< /Type /Font /Subtype /TrueType /BaseFont /Arial /Encoding /WinAnsiEncoding >>",
  };
  ap_test::OpenPdf pdf(MakeForm(spec));
  ASSERT_NE(pdf.document(), nullptr);
  CReader_FormFontResolver resolver(pdf.document(), Widget(pdf.document()), &host_);
  CKL_ByteString alias;
  CPDF_Font* font = resolver.LookupResourceFont("Arial", PWL_CHARSET_ANSI, alias);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(Str(alias), "F2");
  EXPECT_EQ(resolver.LookupResourceFont("arial", PWL_CHARSET_ANSI, alias), nullptr);
  EXPECT_EQ(resolver.LookupResourceFont("Arial", PWL_CHARSET_RUSSIAN, alias), nullptr);
}

TEST_F(FormFontResolverTest, NoFontJoinsAStateDictionary) {
  FormSpec spec;
  spec.widget_extra = "/AS /Off /AP << /N << /Yes 7 0 R /Off 8 0 R >> >>";
  spec.more_objects = {ap_test::StreamObject("", "q Q"), ap_test::StreamObject("", "")};
  ap_test::OpenPdf pdf(MakeForm(spec));
  ASSERT_NE(pdf.document(), nullptr);
  CPDF_Dictionary* widget = Widget(pdf.document());
  CReader_FormFontResolver resolver(pdf.document(), widget, &host_);
  resolver.Setup(nullptr);
  CKL_ByteString alias;
  resolver.AddFontToAppearance(resolver.FindDefaultAppearanceFont(alias), "Helv");
  CPDF_Dictionary* states = widget->GetDict("AP")->GetDict("N");
  ASSERT_NE(states, nullptr);
  EXPECT_EQ(states->GetCount(), 2);
  for (const char* state : {"Yes", "Off"})
    EXPECT_FALSE(states->GetStream(state)->GetDict()->HasKey("Resources")) << state;
  // Another state name serves another stream, created on demand.
  resolver.SetAppearanceState("D");
  EXPECT_EQ(Str(resolver.GetAppearanceStateName()), "D");
  ASSERT_NE(widget->GetDict("AP")->GetStream("D"), nullptr);
  CPDF_Dictionary* down = widget->GetDict("AP")->GetStream("D")->GetDict();
  ASSERT_NE(down->GetDict("Resources"), nullptr);
  EXPECT_TRUE(down->GetDict("Resources")->GetDict("Font")->HasKey("Helv"));
}

TEST_F(FormFontResolverTest, AJapaneseValueAddsAJapaneseFontThatPdffontsLists) {
  if (fonts_test::CommandOutput("command -v pdffonts").empty()) GTEST_SKIP() << "no pdffonts";
  ASSERT_TRUE(KL_SetSystemCodePage(932));
  ap_test::OpenPdf pdf(MakeForm({}));
  ASSERT_NE(pdf.document(), nullptr);
  CPDF_Dictionary* widget = Widget(pdf.document());
  CKL_ByteString japanese_alias;
  {
    CReader_FormFontResolver resolver(pdf.document(), widget, &host_);
    resolver.Setup(nullptr);
    const KL_WORD ideograph = 0x65E5;
    const KL_INT32 charset = resolver.CharsetForChar(ideograph, PWL_CHARSET_DEFAULT);
    EXPECT_EQ(charset, PWL_CHARSET_SHIFTJIS);
    const KL_INT32 index = resolver.FontIndexForChar(ideograph, charset, -1);
    ASSERT_GT(index, 0);
    japanese_alias = resolver.FontAliasAt(index);
    ASSERT_GE(resolver.CodeForChar(index, ideograph), 0);
  }
  CPDF_Dictionary* fonts = AppearanceFonts(widget);
  ASSERT_NE(fonts, nullptr);
  EXPECT_TRUE(fonts->HasKey("Helv"));
  ASSERT_TRUE(fonts->HasKey(japanese_alias)) << Str(japanese_alias);
  // Use both fonts in the stream so every reader counts them.
  CPDF_Stream* normal = widget->GetDict("AP")->GetStream("N");
  const std::string content =
      "BT /Helv 10 Tf (A) Tj /" + Str(japanese_alias) + " 10 Tf <0000> Tj ET";
  normal->ReplaceData(reinterpret_cast<KL_BYTE*>(const_cast<char*>(content.data())),
                      static_cast<KL_UINT32>(content.size()), false, false);
  normal->GetDict()->PutRect("BBox", CKL_FloatRect(0, 100, 0, 20));
  normal->GetDict()->PutName("Subtype", "Form");
  const std::string path = testing::TempDir() + "/formfonts_japanese.pdf";
  {
    CPDF_FileWriter writer(pdf.document());
    ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(path.c_str()), 0));
  }
  const std::string listed = fonts_test::CommandOutput("pdffonts " + path);
  EXPECT_NE(listed.find("Helvetica"), std::string::npos) << listed;
  // The Japanese face: a CID font of the pinned CJK family.
  EXPECT_NE(listed.find("CID"), std::string::npos) << listed;
}

// A resolver made again for the same widget (the typing, then the commit's
// appearance) finds the font the first one put into the appearance, under
// the alias it gave it: the installed face's family is the font's name, not
// the face asked for (the CJK face), or the installed face is of another
// character set than the one asked for (the Greek text); every resolver
// added another copy.
TEST_F(FormFontResolverTest, ALaterResolverOfTheWidgetReusesTheFontItsAppearanceHolds) {
  struct Case {
    KL_INT32 code_page;
    KL_WORD character;
  };
  for (const Case& c : {Case{936, 0x4E2D}, Case{1252, 0x03B1}}) {
    SCOPED_TRACE(c.code_page);
    ASSERT_TRUE(KL_SetSystemCodePage(c.code_page));
    ap_test::OpenPdf pdf(MakeForm({}));
    ASSERT_NE(pdf.document(), nullptr);
    CPDF_Document* document = pdf.document();
    CPDF_Dictionary* widget = Widget(document);
    auto resolve = [&](CKL_ByteString* alias) -> CPDF_Font* {
      CReader_FormFontResolver resolver(document, widget, &host_);
      resolver.Setup(nullptr);
      const KL_INT32 charset = resolver.CharsetForChar(c.character, PWL_CHARSET_DEFAULT);
      const KL_INT32 index = resolver.FontIndexForChar(c.character, charset, -1);
      if (index <= 0) return nullptr;
      *alias = resolver.FontAliasAt(index);
      return resolver.FontAt(index);
    };
    CKL_ByteString first_alias;
    CPDF_Font* first = resolve(&first_alias);
    ASSERT_NE(first, nullptr);
    const KL_UINT32 objects = document->GetObjectTable()->GetLastObjNum();
    for (int again = 0; again < 3; ++again) {
      CKL_ByteString alias;
      CPDF_Font* font = resolve(&alias);
      ASSERT_NE(font, nullptr);
      EXPECT_EQ(font->GetFontDict(), first->GetFontDict());
      EXPECT_EQ(Str(alias), Str(first_alias));
    }
    EXPECT_EQ(document->GetObjectTable()->GetLastObjNum(), objects);
    EXPECT_EQ(AppearanceFonts(widget)->GetCount(), 2);

    // Asked for the native face itself, the document's fonts not searched
    // (as after a document font of the face that cannot show the text):
    // the font made and listed first, not another copy.
    auto made = [&] {
      CReader_FormFontResolver resolver(document, widget, &host_);
      resolver.Setup(nullptr);
      const KL_INT32 charset = resolver.CharsetForChar(c.character, PWL_CHARSET_DEFAULT);
      return resolver.FontAt(
          resolver.FontIndexFor(resolver.NativeFaceFor(charset), charset, false));
    };
    CPDF_Font* native = made();
    ASSERT_NE(native, nullptr);
    const KL_UINT32 with_native = document->GetObjectTable()->GetLastObjNum();
    for (int again = 0; again < 3; ++again) {
      CPDF_Font* font = made();
      ASSERT_NE(font, nullptr);
      EXPECT_EQ(font->GetFontDict(), native->GetFontDict());
    }
    EXPECT_EQ(document->GetObjectTable()->GetLastObjNum(), with_native);
  }
}

// The pinned font set lives in the temporary folder. Where TMPDIR names a
// folder that does not exist, the suite skips with the reason; it used to
// stop its set-up half-way and crash in its tear-down. Run in a child of
// this program, filtered to one test of the suite.
TEST(PinnedFontSuiteTest, AMissingTemporaryFolderSkipsTheSuiteWithTheReason) {
  const std::string missing =
      testing::TempDir() + "/no_such_folder_" + std::to_string(::getpid()) + "/tmp";
  const std::string command =
      "env -u GTEST_OUTPUT -u GTEST_SHARD_INDEX -u GTEST_TOTAL_SHARDS TMPDIR='" + missing + "' '" +
      std::filesystem::read_symlink("/proc/self/exe").string() +
      "' --gtest_filter=FormFontResolverTest."
      "ALaterResolverOfTheWidgetReusesTheFontItsAppearanceHolds 2>&1; echo \"exit $?\"";
  const std::string output = fonts_test::CommandOutput(command);
  EXPECT_NE(output.find("no temporary folder"), std::string::npos) << output;
  EXPECT_NE(output.find("[  SKIPPED ] 1 test"), std::string::npos) << output;
  EXPECT_NE(output.find("exit 0"), std::string::npos) << output;
}

}  // namespace
}  // namespace formfontresolver_test
