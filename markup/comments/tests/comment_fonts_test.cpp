// Fonts of comment appearances: resources found through the page tree, the
// program's own font tag, resource names, standard and installed fonts
// added and found again, and the portable font names of FDF comments.
#include <string>
#include <vector>

#include "app/objects/document/creader_page.h"
#include "app/objects/tests/pdf_test_util.h"
#include "gtest/gtest.h"
#include "markup/base/toolbar/creader_fontnamelist.h"
#include "markup/comments/fonts/reader_commentfonts.h"
#include "markup/comments/fonts/reader_fdffontnames.h"
#include "markup/comments/tests/comment_fdf_test_support.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_page.h"
#include "platform/gdi/gdi_text.h"

namespace comment_fonts_test {

using comment_fdf_test::FdfDocSetup;

std::string Str(const CKL_ByteString& text) { return static_cast<const char*>(text); }

// One page whose fonts are inherited from the page tree's root: F1 a
// document font, F2 tagged 2, F3 tagged 1 (an installed bold face).
std::string FontsPdf() {
  return comment_fdf_test::PdfFromObjects({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 /Resources << /Font << /F1 4 0 R /F2 5 0 R "
      "/F3 6 0 R >> >> >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Times-BoldItalic >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /KlTag 2 >>",
      "<< /Type /Font /Subtype /TrueType /BaseFont /Gentium-Bold /KlTag 1 >>",
  });
}

struct FontsSetup {
  FontsSetup() : path(folder.Path("fonts.pdf")) {
    EXPECT_TRUE(comment_fdf_test::WriteFile(path, FontsPdf()));
    setup = std::make_unique<FdfDocSetup>(path);
    pdf = setup->document ? setup->document->GetPDFDocument() : nullptr;
    CReader_Page* reader_page = setup->document ? setup->document->GetPage(0) : nullptr;
    page = reader_page ? reader_page->GetCorePage() : nullptr;
  }
  CPDF_Dictionary* Fonts() { return Reader_FindResourcesDict(page)->GetDict("Font"); }
  CPDF_Font* Font(const char* key) { return pdf->GetFontForDict(Fonts()->GetDict(key)); }

  pdftest::TempDir folder;
  std::string path;
  std::unique_ptr<FdfDocSetup> setup;
  CPDF_Document* pdf = nullptr;
  CPDF_Page* page = nullptr;
};

TEST(CommentFonts, ResourcesComeFromTheNearestAncestorAndOnlyTagOneIsOwn) {
  FontsSetup f;
  ASSERT_NE(f.page, nullptr);
  CPDF_Dictionary* resources = Reader_FindResourcesDict(f.page);
  ASSERT_NE(resources, nullptr);
  EXPECT_EQ(resources, f.pdf->PageDictAt(0)->GetDict("Parent")->GetDict("Resources"));
  EXPECT_EQ(Reader_FindResourcesDict(nullptr), nullptr);

  EXPECT_FALSE(Reader_HasOwnFontTag(f.Font("F1")));
  EXPECT_FALSE(Reader_HasOwnFontTag(f.Font("F2")));  // "KlTag" 2
  EXPECT_TRUE(Reader_HasOwnFontTag(f.Font("F3")));
  EXPECT_FALSE(Reader_HasOwnFontTag(nullptr));
  Reader_SetOwnFontTag(nullptr);
  Reader_SetOwnFontTag(f.Font("F1"));
  EXPECT_TRUE(Reader_HasOwnFontTag(f.Font("F1")));
  EXPECT_EQ(f.Fonts()->GetDict("F1")->GetInteger("KlTag"), 1);
}

TEST(CommentFonts, TaggedFontsMatchTheirBaseNameWithoutBlanksAndHyphens) {
  FontsSetup f;
  ASSERT_NE(f.page, nullptr);
  CPDF_Font* font = nullptr;
  CKL_ByteString key;
  for (const char* name : {"Gentium Bold", "Gentium-Bold", "GentiumBold", "Gentium - Bold"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Reader_FindTaggedFont(f.page, name, font, key));
    EXPECT_EQ(Str(key), "F3");
    EXPECT_EQ(font, f.Font("F3"));
  }
  // Courier is tagged 2 and Times not at all: neither is the program's.
  EXPECT_FALSE(Reader_FindTaggedFont(f.page, "Courier", font, key));
  EXPECT_EQ(font, nullptr);
  EXPECT_FALSE(Reader_FindTaggedFont(f.page, "Times-BoldItalic", font, key));
}

TEST(CommentFonts, ResourceNamesGrowUntilUnused) {
  CPDF_Dictionary* resources = CPDF_Dictionary::Create();
  CPDF_Dictionary* fonts = CPDF_Dictionary::Create();
  resources->Put("Font", fonts);
  fonts = resources->GetDict("Font");
  struct Row {
    const char* category;
    int32_t length;
    const char* base;
    const char* expected;
  };
  for (const Row& row :
       {Row{"Font", 4, "", "ZiTi"}, Row{"ExtGState", 4, "", "GS23"}, Row{"ColorSpace", 2, "", "CS"},
        Row{"Pattern", 0, "", "Res"}, Row{"Font", 4, "Helvetica", "Helv"},
        Row{"Font", 6, "F", "F12345"}, Row{"Font", 0, "Helvetica", "Helvetica"}}) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(Str(Reader_MakeResourceName(resources, row.category, row.length, row.base)),
              row.expected);
  }
  // Taken names lengthen by the digit of the position: 4, then 5.
  fonts->PutInteger("ZiTi", 1);
  EXPECT_EQ(Str(Reader_MakeResourceName(resources, "Font", 4, "")), "ZiTi4");
  fonts->PutInteger("ZiTi4", 1);
  EXPECT_EQ(Str(Reader_MakeResourceName(resources, "Font", 4, "")), "ZiTi45");
  EXPECT_EQ(Str(Reader_MakeResourceName(nullptr, "Font", 4, "")), "ZiTi");
  // Inside the base name the next character is taken; the result is always
  // unused.
  fonts->PutInteger("Helv", 1);
  fonts->PutInteger("Helve", 1);
  const CKL_ByteString grown = Reader_MakeResourceName(resources, "Font", 4, "Helvetica");
  EXPECT_FALSE(fonts->HasKey(grown)) << Str(grown);
  EXPECT_EQ(Str(grown).rfind("Helv", 0), 0u);
  resources->Release();
}

TEST(CommentFonts, AddedFontsAreTaggedAndListedOnce) {
  FontsSetup f;
  ASSERT_NE(f.page, nullptr);
  const int32_t before = f.Fonts()->GetCount();
  // A font the page lists already keeps its key.
  CKL_ByteString name;
  EXPECT_TRUE(Reader_AddFontResource(f.page, f.Font("F1"), name));
  EXPECT_EQ(Str(name), "F1");
  EXPECT_EQ(f.Fonts()->GetCount(), before);
  EXPECT_FALSE(Reader_AddFontResource(nullptr, f.Font("F1"), name));
  EXPECT_FALSE(Reader_AddFontResource(f.page, nullptr, name));

  CPDF_Font* dingbats = Reader_AddStandardFont(f.pdf, "ZapfDingbats");
  ASSERT_NE(dingbats, nullptr);
  EXPECT_TRUE(Reader_HasOwnFontTag(dingbats));
  EXPECT_FALSE(dingbats->GetFontDict()->HasKey("Encoding"));
  CPDF_Font* helvetica = Reader_AddStandardFont(f.pdf, "Helvetica");
  ASSERT_NE(helvetica, nullptr);
  EXPECT_TRUE(Reader_HasOwnFontTag(helvetica));
  EXPECT_EQ(Str(helvetica->GetFontDict()->GetString("Encoding")), "WinAnsiEncoding");
  EXPECT_EQ(Reader_AddStandardFont(f.pdf, "NoSuchFont"), nullptr);
  EXPECT_EQ(Str(Reader_AddStandardFont(f.pdf, "Times Roman")->GetBaseFont()), "Times-Roman");

  name = CKL_ByteString();
  EXPECT_TRUE(Reader_AddFontResource(f.page, helvetica, name));
  EXPECT_EQ(Str(name), "ZiTi");
  name = CKL_ByteString();
  EXPECT_TRUE(Reader_AddFontResource(f.page, dingbats, name));
  EXPECT_EQ(Str(name), "ZiTi4");
  EXPECT_EQ(f.Fonts()->GetDict("ZiTi"), helvetica->GetFontDict());
  CPDF_Font* found = nullptr;
  CKL_ByteString key;
  EXPECT_TRUE(Reader_FindTaggedFont(f.page, "Helvetica", found, key));
  EXPECT_EQ(Str(key), "ZiTi");
}

TEST(CommentFonts, ResourcesAreMadeOnAPageWithoutAny) {
  pdftest::TempDir folder;
  const std::string path = folder.Path("bare.pdf");
  ASSERT_TRUE(comment_fdf_test::WriteFile(
      path, comment_fdf_test::PdfFromObjects(
                {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                 "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>"})));
  FdfDocSetup setup(path);
  ASSERT_TRUE(setup.document);
  CPDF_Page* page = setup.document->GetPage(0)->GetCorePage();
  CPDF_Font* font = Reader_AddStandardFont(setup.document->GetPDFDocument(), "Courier");
  CKL_ByteString name("Cour");
  EXPECT_TRUE(Reader_AddFontResource(page, font, name));
  EXPECT_EQ(Str(name), "Cour");
  CPDF_Dictionary* resources = page->form_dict_->GetDict("Resources");
  ASSERT_NE(resources, nullptr);
  EXPECT_EQ(resources->GetDict("Font")->GetDict("Cour"), font->GetFontDict());
}

TEST(CommentFonts, FontNamesSplitByTheirEnding) {
  struct Row {
    const char* name;
    const char* face;
    bool bold;
    bool italic;
  };
  for (const Row& row :
       {Row{"Arial,Bold", "Arial", true, false}, Row{"Courier-BoldOblique", "Courier", true, true},
        Row{"Times-Roman", "Times Roman", false, false},
        Row{"Times-Italic", "Times Roman", false, true}, Row{"Times", "Times Roman", false, false},
        Row{"Arial,BoldItalic", "Arial", true, true},
        Row{"Verdana-oblique", "Verdana", false, true},
        // The comma form of bold-oblique is not recognised.
        Row{"Arial,BoldOblique", "Arial,BoldOblique", false, false},
        Row{"DejaVu Sans", "DejaVu Sans", false, false}}) {
    SCOPED_TRACE(row.name);
    CKL_ByteString face;
    bool bold = true;
    bool italic = true;
    Reader_ParseFontName(row.name, face, bold, italic);
    EXPECT_EQ(Str(face), row.face);
    EXPECT_EQ(bold, row.bold);
    EXPECT_EQ(italic, row.italic);
  }
}

TEST(CommentFonts, SystemFontsChooseTheirCharsetAndRefuseFixedPitch) {
  // A Windows name of the alias table enumerates nothing: no charset is
  // offered, so DEFAULT is used; a charset given is used as it is.
  EXPECT_EQ(Reader_ChooseFontCharset("Arial", kCommentFontChooseCharset), DEFAULT_CHARSET);
  EXPECT_EQ(Reader_ChooseFontCharset("Arial", SHIFTJIS_CHARSET), SHIFTJIS_CHARSET);
  EXPECT_FALSE(Reader_FaceSupportsCharset("No Such Face", ANSI_CHARSET));
  if (!Reader_FaceSupportsCharset("DejaVu Sans", ANSI_CHARSET))
    GTEST_SKIP() << "the DejaVu faces are not installed";
  const int32_t chosen = Reader_ChooseFontCharset("DejaVu Sans", kCommentFontChooseCharset);
  EXPECT_TRUE(chosen == ANSI_CHARSET || Reader_FaceSupportsCharset("DejaVu Sans", chosen));

  FontsSetup f;
  ASSERT_NE(f.pdf, nullptr);
  CPDF_Font* bold = Reader_AddSystemFont(f.pdf, "DejaVu Sans-Bold", kCommentFontChooseCharset);
  ASSERT_NE(bold, nullptr);
  EXPECT_TRUE(Reader_HasOwnFontTag(bold));
  EXPECT_NE(Str(bold->GetBaseFont()).find("DejaVu"), std::string::npos) << Str(bold->GetBaseFont());
  EXPECT_EQ(Reader_AddSystemFont(f.pdf, "DejaVu Sans Mono", kCommentFontChooseCharset), nullptr);
  EXPECT_EQ(Reader_AddSystemFont(nullptr, "DejaVu Sans", 0), nullptr);
}

TEST(FdfFontNames, StandardFamiliesExportAsShortNames) {
  struct Row {
    const char* base_font;
    const char* exported;
  };
  for (const Row& row :
       {Row{"Helvetica-BoldOblique", "HeBO"}, Row{"Helvetica-Bold", "HeBo"},
        Row{"Helvetica", "Helv"}, Row{"Times-Italic", "TiIt"}, Row{"Times-Roman", "TiRo"},
        Row{"Times-BoldItalic", "TiBI"}, Row{"Times-Bold", "TiBo"}, Row{"Courier", "Cour"},
        Row{"Courier-Oblique", "CoOb"}, Row{"Courier-ObliqueBold", "CoBO"}, Row{"Symbol", "Symb"},
        Row{"ZapfDingbats", "ZaDb"}, Row{"Arial-Bold", ""}}) {
    SCOPED_TRACE(row.base_font);
    CKL_ByteString family;
    bool bold = false;
    bool italic = false;
    comment_fdf_fonts::NormaliseBaseFont(row.base_font, family, bold, italic);
    EXPECT_EQ(Str(comment_fdf_fonts::ShortName(family, bold, italic)), row.exported);
  }
  EXPECT_EQ(Str(comment_fdf_fonts::ShortName("Symbol", true, true)), "Symb");
}

TEST(FdfFontNames, ShortNamesImportAsFamilyAndStyle) {
  struct Row {
    const char* name;
    const char* full;
    bool standard;
  };
  for (const Row& row :
       {Row{"CoOb", "Courier-Oblique", false}, Row{"TiBI", "Times Roman-BoldItalic", false},
        Row{"Symb", "Symbol", true}, Row{"Helv", "Helvetica", true},
        Row{"HeBo", "Helvetica-Bold", false}, Row{"TiRo", "Times Roman", true},
        Row{"Cour", "Courier", true}, Row{"ZaDb", "ZapfDingbats", true},
        Row{"MyFaceBo", "MyFaceBo-Bold", false}, Row{"DejaVu Sans", "DejaVu Sans", false}}) {
    SCOPED_TRACE(row.name);
    const CKL_ByteString full = comment_fdf_fonts::LongName(row.name);
    EXPECT_EQ(Str(full), row.full);
    EXPECT_EQ(comment_fdf_fonts::IsStandardFamily(full), row.standard);
  }
}

TEST(FdfFontNames, InstalledFontsMatchByFaceThenDisplayName) {
  CReader_FontNameList list(
      {" Arial-BoldMT", "Arial Bold", "DejaVu Sans", "Liberation Sans", "Zeta Face"});
  for (const char* name : {"Arial Bold", "Arial-Bold", "ArialBold", "Arial-BoldMT"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Str(comment_fdf_fonts::FindInstalledFont(&list, name)), "Arial Bold");
  }
  EXPECT_EQ(Str(comment_fdf_fonts::FindInstalledFont(&list, "DejaVu-Sans")), "DejaVu Sans");
  // No match: the face "Arial" is drawn with, else the first of the list.
  EXPECT_EQ(Str(comment_fdf_fonts::FindInstalledFont(&list, "Nothing")), "Liberation Sans");
  CReader_FontNameList without({"Zeta Face", "Beta Face"});
  EXPECT_EQ(Str(comment_fdf_fonts::FindInstalledFont(&without, "Nothing")), "Beta Face");
  EXPECT_EQ(Str(comment_fdf_fonts::FindInstalledFont(static_cast<CReader_FontNameList*>(nullptr),
                                                     "Nothing")),
            "Nothing");
}

TEST(FdfFontNames, ExportNamesThePageFontsFamilyAndKeepsUnlistedNames) {
  FontsSetup f;
  ASSERT_TRUE(f.setup->document);
  IReader_Document* document = f.setup->document.get();
  CReader_App* app = &f.setup->app;
  EXPECT_EQ(Str(comment_fdf_fonts::MapFontForExport(app, document, "F1", 0)), "TiBI");
  EXPECT_EQ(Str(comment_fdf_fonts::MapFontForExport(app, document, "Helv", 0)), "Helv");
  EXPECT_EQ(Str(comment_fdf_fonts::MapFontForExport(app, nullptr, "F1", 0)), "F1");
  EXPECT_EQ(Str(comment_fdf_fonts::MapFontForExport(app, document, "F1", 7)), "F1");
}

TEST(FdfFontNames, ImportAddsATaggedFontOnceAndReusesIt) {
  FontsSetup f;
  ASSERT_TRUE(f.setup->document);
  IReader_Document* document = f.setup->document.get();
  CReader_App* app = &f.setup->app;
  const CKL_ByteString name = comment_fdf_fonts::MapFontForImport(app, document, "Helv", 0);
  EXPECT_EQ(Str(name), "ZiTi");
  CPDF_Dictionary* font = f.Fonts()->GetDict(name);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(Str(font->GetString("BaseFont")), "Helvetica");
  EXPECT_EQ(font->GetInteger("KlTag"), 1);
  const int32_t count = f.Fonts()->GetCount();
  EXPECT_EQ(Str(comment_fdf_fonts::MapFontForImport(app, document, "Helv", 0)), "ZiTi");
  EXPECT_EQ(f.Fonts()->GetCount(), count);
  // "He" + "Bo" is no standard family name: an installed face is added.
  const CKL_ByteString bold = comment_fdf_fonts::MapFontForImport(app, document, "HeBo", 0);
  ASSERT_FALSE(bold.IsEmpty());
  CPDF_Dictionary* installed = f.Fonts()->GetDict(bold);
  ASSERT_NE(installed, nullptr);
  EXPECT_EQ(installed->GetInteger("KlTag"), 1);
  EXPECT_NE(Str(installed->GetString("BaseFont")), "Helvetica-Bold");
  // Without the page the name stays.
  EXPECT_EQ(Str(comment_fdf_fonts::MapFontForImport(app, document, "Helv", 3)), "Helv");
}

}  // namespace comment_fonts_test
