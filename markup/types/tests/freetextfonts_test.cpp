// Free text font names: base-14 families, composed names, the toolbar
// font list match, resolving a name in documents with and without a form,
// and the fonts of "DA" and the appearance resources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markup/base/toolbar/creader_fontnamelist.h"
#include "markup/types/freetext/creader_freetextannot.h"
#include "markup/types/freetext/reader_freetextfonts.h"
#include "markup/types/tests/freetext_test_support.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/page/cpdf_font.h"

namespace freetextfonts_test {
namespace {

using freetexttest::FreeTextSetup;
using freetexttest::PageSpec;
using freetexttest::Str;

bool FontsHaveTool(const std::string& tool) {
  int status = 0;
  pdftest::Shell("command -v " + tool + " >/dev/null 2>&1", &status);
  return status == 0;
}

struct NameCase {
  const char* name;
  bool standard;
  const char* family;  // null: no family
  bool bold;
  bool italic;
};

TEST(FreeTextFonts, StandardFamiliesInsideNames) {
  const NameCase cases[] = {
      {"Courier", true, "Courier", false, false},
      {"Courier New", false, nullptr, false, false},
      {"CourierNew", true, "Courier", false, false},
      {"Arial,Bold", false, nullptr, false, false},
      {"Helvetica-BoldOblique", true, "Helvetica", true, true},
      {"Helvetica-Oblique", true, "Helvetica", false, true},
      {"Times-Roman", true, "Times Roman", false, false},
      {"Times New Roman", false, nullptr, false, false},
      {"Times-BoldItalic", true, "Times Roman", true, true},
      {"Symbol", false, "Symbol", false, false},
      {"ZapfDingbats", false, "ZapfDingbats", false, false},
      {"helvetica", false, nullptr, false, false},
      {"Helvetica-Italics", true, "Helvetica", false, false},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Reader_IsStandardFontName(c.name), c.standard);
    CKL_ByteString family = "unchanged";
    EXPECT_EQ(Reader_GetStandardFontFamily(c.name, family), c.family != nullptr);
    EXPECT_EQ(Str(family), c.family ? c.family : "unchanged");
    EXPECT_EQ(Reader_IsBoldStandardFont(c.name), c.bold);
    EXPECT_EQ(Reader_IsItalicStandardFont(c.name), c.italic);
  }
}

TEST(FreeTextFonts, ComposedStandardNames) {
  struct {
    const char* family;
    bool bold, italic;
    const char* name;
  } cases[] = {
      {"Courier", false, false, "Courier"},
      {"Courier", true, true, "Courier-BoldOblique"},
      {"Helvetica", false, true, "Helvetica-Oblique"},
      {"Helvetica", true, false, "Helvetica-Bold"},
      {"Times Roman", false, false, "Times-Roman"},
      {"Times Roman", false, true, "Times-Italic"},
      {"Times Roman", true, false, "Times-Bold"},
      {"Times Roman", true, true, "Times-BoldItalic"},
      {"Symbol", true, true, "Symbol-BoldOblique"},
      {"ZapfDingbats", false, true, "ZapfDingbats-Oblique"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Str(Reader_ComposeStandardFontName(c.family, c.bold, c.italic)), c.name);
  }
}

TEST(FreeTextFonts, ToolbarListMatchIgnoresBlanksAndHyphensAndTheLastMatchWins) {
  // Entries beginning with a blank are the alternate names of the next.
  CReader_FontNameList list({" ArialMT", "Arial", " Arial-Black-A", "Arial Black", " ArialBlackB",
                             "Arial-Black", "Gentium"});
  EXPECT_EQ(Str(Reader_MatchFontNameInList(&list, "A-r ial")), "ArialMT");
  // "Arial Black" sorts before "Arial-Black": the second pair answers.
  EXPECT_EQ(Str(Reader_MatchFontNameInList(&list, "ArialBlack")), "ArialBlackB");
  EXPECT_EQ(Str(Reader_MatchFontNameInList(&list, "Gentium")), "Gentium");
  EXPECT_EQ(Str(Reader_MatchFontNameInList(&list, "Arial Narrow")), "Arial Narrow");
  EXPECT_EQ(Str(Reader_MatchFontNameInList(nullptr, "Arial")), "Arial");
  EXPECT_EQ(Str(Reader_MatchToolbarFontName(nullptr, "Arial")), "Arial");
}

TEST(FreeTextFonts, ResolvingWithoutAFormMakesABuiltinFont) {
  FreeTextSetup setup({PageSpec{0, {}}});
  ASSERT_TRUE(setup.document);
  CKL_ByteString resource;
  CPDF_Font* font = Reader_ResolveFreeTextFont(setup.document.get(), "Helvetica-Bold", resource);
  ASSERT_TRUE(font);
  EXPECT_EQ(Str(font->GetBaseFont()), "Helvetica-Bold");
  EXPECT_EQ(Str(font->GetFontDict()->GetString("Subtype")), "Type1");
  EXPECT_EQ(Str(resource), "Helvetica-Bold");
  EXPECT_FALSE(setup.parser->GetDocument()->GetRoot()->HasKey("AcroForm"));
  EXPECT_EQ(Reader_GetFontLineHeight(nullptr, 10), 0.0f);
}

TEST(FreeTextFonts, LineHeightFromAscentAndDescent) {
  FreeTextSetup setup({PageSpec{0, {}}}, "",
                      {"<< /Type /Font /Subtype /Type1 /BaseFont /Courier "
                       "/FontDescriptor << /Type /FontDescriptor /Ascent 800 "
                       "/Descent -200 /Flags 32 >> >>"});
  ASSERT_TRUE(setup.document);
  CPDF_Document* core = setup.parser->GetDocument();
  CPDF_Object* object = core->GetObjectTable()->GetObject(4);
  ASSERT_TRUE(object && object->AsDictionary());
  CPDF_Font* font = core->GetFontForDict(object->AsDictionary());
  ASSERT_TRUE(font);
  // Ascent and descent in thousandths; the loaded face may refine the
  // descriptor's 800 and -200.
  const int extent = font->GetAscent() - font->GetDescent();
  EXPECT_GT(extent, 900);
  EXPECT_LT(extent, 1100);
  EXPECT_FLOAT_EQ(Reader_GetFontLineHeight(font, 12), static_cast<float>(extent) * 0.012f);
}

TEST(FreeTextFonts, ResolvingWithAFormAddsTheFontToItsResources) {
  FreeTextSetup setup({PageSpec{0, {}}}, "/AcroForm << /Fields [] >>");
  ASSERT_TRUE(setup.document);
  CKL_ByteString resource;
  CPDF_Font* font = Reader_ResolveFreeTextFont(setup.document.get(), "Helvetica-Bold", resource);
  ASSERT_TRUE(font);
  EXPECT_FALSE(resource.IsEmpty());
  CPDF_Dictionary* form = setup.parser->GetDocument()->GetRoot()->GetDict("AcroForm");
  CPDF_Dictionary* dr = form ? form->GetDict("DR") : nullptr;
  CPDF_Dictionary* fonts = dr ? dr->GetDict("Font") : nullptr;
  ASSERT_TRUE(fonts);
  ASSERT_TRUE(fonts->GetDict(resource));
  EXPECT_EQ(Str(fonts->GetDict(resource)->GetString("BaseFont")), "Helvetica-Bold");
  EXPECT_NE(fonts->GetRawValue(resource)->GetType(), CPDF_Object::kDictionary)
      << "stored as a reference to an indirect font";

  // A second resolution finds the "DR" font again.
  CKL_ByteString again;
  EXPECT_EQ(Reader_ResolveFreeTextFont(setup.document.get(), "Helvetica-Bold", again), font);
  EXPECT_EQ(Str(again), Str(resource));

  if (!FontsHaveTool("qpdf") || !FontsHaveTool("python3"))
    GTEST_SKIP() << "qpdf or python3 is not installed";
  const std::string out = setup.dir.Path("form.pdf");
  ASSERT_TRUE(pdftest::Save(setup.parser->GetDocument(), out));
  EXPECT_TRUE(pdftest::QpdfCheck(out));
  const std::string script =
      "import json,sys\n"
      "d=json.load(sys.stdin)['qpdf'][1]\n"
      "def v(r): return d['obj:'+r]['value']\n"
      "root=v(d['trailer']['value']['/Root'] if False else "
      "[k for k in d if k.startswith('obj:') and isinstance(d[k].get('value'),dict) and "
      "d[k]['value'].get('/Type')=='/Catalog'][0][4:])\n"
      "form=root['/AcroForm']\n"
      "form=v(form) if isinstance(form,str) else form\n"
      "dr=form['/DR']; dr=v(dr) if isinstance(dr,str) else dr\n"
      "fonts=dr['/Font']; fonts=v(fonts) if isinstance(fonts,str) else fonts\n"
      "for k,r in fonts.items(): f=v(r); print(k,f['/BaseFont'],f['/Subtype'])\n";
  const std::string listing = pdftest::Shell("qpdf --json --json-output " + pdftest::Quote(out) +
                                             " | python3 -c " + pdftest::Quote(script));
  EXPECT_EQ(listing, "/" + Str(resource) + " /Helvetica-Bold /Type1\n");
}

TEST(FreeTextFonts, DefaultAppearanceFontFallsBackToTheFirstAppearanceFont) {
  // Objects: 4-7 the annotations, 8 the appearance, 9 and 10 its fonts.
  FreeTextSetup setup(
      {PageSpec{0,
                {"/Subtype /FreeText /Rect [0 0 100 50] /DA (/F#31 9 Tf) "
                 "/DR << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Courier >> >> >>",
                 "/Subtype /FreeText /Rect [0 0 100 50] /DA (/Missing 9 Tf) /AP << /N 8 0 R >>",
                 "/Subtype /FreeText /Rect [0 0 100 50] /DA (/FB 9 Tf) /AP << /N 8 0 R >>",
                 "/Subtype /FreeText /Rect [0 0 100 50] /AP << /N 8 0 R >>"}}},
      "",
      {"<< /Length 0 /Resources << /Font << /FA 9 0 R /FB 10 0 R >> >> >>\nstream\n\nendstream",
       "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>",
       "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"});
  ASSERT_TRUE(setup.page);
  struct {
    int index;
    const char* name;
    const char* base_font;
  } cases[] = {
      {0, "F1", "Courier"},      // "DR", with the escape decoded
      {1, "FA", "Times-Roman"},  // the first appearance font, renamed
      {2, "FB", "Helvetica"},    // the appearance font by name
      {3, "", nullptr},          // no "DA"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    auto annot = setup.Make(c.index);
    ASSERT_TRUE(annot);
    CKL_ByteString name;
    CPDF_Font* font = annot->GetDAFont(name);
    if (!c.base_font) {
      EXPECT_FALSE(font);
      continue;
    }
    ASSERT_TRUE(font);
    EXPECT_EQ(Str(name), c.name);
    EXPECT_EQ(Str(font->GetBaseFont()), c.base_font);
  }
  auto annot = setup.Make(3);
  CKL_ByteString key;
  CPDF_Font* font = annot->FindAppearanceFont("Helvetica", key);
  ASSERT_TRUE(font);
  EXPECT_EQ(Str(key), "FB");
  EXPECT_FALSE(annot->FindAppearanceFont("helvetica", key));
  EXPECT_FALSE(setup.Make(0)->FindAppearanceFont("Courier", key));
}

}  // namespace
}  // namespace freetextfonts_test
