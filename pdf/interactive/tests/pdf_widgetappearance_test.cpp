#include "pdf/interactive/pdf_widgetappearance.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_fdfdocument.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/tests/widget_test_util.h"
#include "pdf/page/cpdf_font.h"

namespace {

using interactive_test::OpenedPdf;
using widget_test::FormObjects;
using widget_test::NormalAppearance;
using widget_test::Num;

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

std::string ArrayText(const CPDF_Array* array) {
  std::string text;
  for (KL_INT32 i = 0; array && i < array->GetCount(); ++i)
    text += (i ? " " : "") + Num(array->GetNumber(i));
  return text;
}

class WidgetAppearanceTest : public widget_test::WidgetSuite {
 protected:
  // Opens a form of these widgets (objects 6 on) and extra objects after
  // them; builds widget 6's appearance and returns the result.
  KL_INT32 Build(const std::vector<std::string>& widgets,
                 const std::vector<std::string>& extra = {},
                 const std::string& form_da = "/Helv 0 Tf 0 g") {
    std::vector<std::string> objects = FormObjects(widgets, form_da);
    objects.insert(objects.end(), extra.begin(), extra.end());
    pdf_ = std::make_unique<OpenedPdf>(objects);
    EXPECT_NE(pdf_->document(), nullptr);
    if (!pdf_->document()) return -1;
    widget_ = pdf_->document()->GetObjectTable()->GetObject(6)->AsDictionary();
    return PDF_BuildWidgetAppearance(pdf_->document(), widget_);
  }
  std::string Appearance() const { return NormalAppearance(widget_); }
  CPDF_Dictionary* StreamDict() const {
    const CPDF_Stream* stream = widget_->GetDict("AP")->GetStream("N");
    return stream ? stream->GetDict() : nullptr;
  }
  CPDF_Font* Helvetica() const {
    return pdf_->document()->GetFontForDict(
        pdf_->document()->GetObjectTable()->GetObject(5)->AsDictionary());
  }

  std::unique_ptr<OpenedPdf> pdf_;
  CPDF_Dictionary* widget_ = nullptr;
};

TEST_F(WidgetAppearanceTest, SimpleTextFieldExactStream) {
  ASSERT_EQ(Build({"/FT /Tx /T (f) /V (Hi) /Rect [10 10 110 30] /DA (/Helv 12 Tf 0 g)"}), 1);
  // A single line is centred vertically in the body (the rectangle less a
  // border of 1): its baseline lies the line's ascent below the centred
  // line top.
  const KL_FLOAT ascent = Helvetica()->GetAscent() * 12 / 1000.0f;
  const KL_FLOAT descent = Helvetica()->GetDescent() * 12 / 1000.0f;
  const KL_FLOAT height = ascent - descent;
  const KL_FLOAT baseline = 19 - ascent + (height - 18) / 2;
  EXPECT_EQ(Appearance(),
            "/Tx BMC\nq\nBT\n0 g\n1 " + Num(baseline) + " Td\n/Helv 12 Tf\n(Hi) Tj\nET\nQ\nEMC\n");
  CPDF_Dictionary* dict = StreamDict();
  ASSERT_NE(dict, nullptr);
  EXPECT_EQ(ArrayText(dict->GetArray("Matrix")), "1 0 0 1 0 0");
  EXPECT_EQ(ArrayText(dict->GetArray("BBox")), "0 0 100 20");
  // A new "N" is an indirect stream whose resources copy the form's DR.
  EXPECT_NE(widget_->GetDict("AP")->GetStream("N")->GetObjNum(), 0u);
  const CPDF_Dictionary* resources = dict->GetDict("Resources");
  ASSERT_NE(resources, nullptr);
  const CPDF_Dictionary* form_dr = pdf_->document()->GetRoot()->GetDict("AcroForm")->GetDict("DR");
  EXPECT_NE(resources, form_dr);
  EXPECT_EQ(resources->GetDict("Font")->GetDict("Helv"), form_dr->GetDict("Font")->GetDict("Helv"));
}

// A value of a quarter million characters is decoded and laid out one
// character at a time; each append used to copy the whole text.
TEST_F(WidgetAppearanceTest, LongValueIsDecodedWhole) {
  const std::string value = std::string(1 << 18, 'a') + "END";
  ASSERT_EQ(Build({"/FT /Tx /T (f) /V (" + value + ") /Rect [10 10 110 30] /DA (/Helv 12 Tf 0 g)"}),
            1);
  const std::string appearance = Appearance();
  EXPECT_NE(appearance.find("END) Tj"), std::string::npos);
  EXPECT_EQ(Count(appearance, "a"), size_t{1} << 18);
}

// The value's and options' bytes are text-string codes (en dash, quotes,
// trade mark and euro at 0x85, 0x8D, 0x8E, 0x92 and 0xA0); the appearance
// must write the font's WinAnsi codes of the same characters.
TEST_F(WidgetAppearanceTest, TextStringCodesKeepTheirCharactersInASimpleFont) {
  const std::string codes = "(a\\205b \\215q\\216 \\222 \\240)";
  const std::string winansi =
      "(a\x96"
      "b \x93q\x94 \x99 \x80) Tj";
  for (const std::string kind :
       {"/FT /Tx /V " + codes, "/FT /Ch /Ff 131072 /V " + codes, "/FT /Ch /Opt [" + codes + "]"}) {
    ASSERT_EQ(Build({kind + " /T (f) /Rect [0 0 300 40] /DA (/Helv 12 Tf 0 g)"}), 1) << kind;
    EXPECT_NE(Appearance().find(winansi), std::string::npos) << kind << "\n" << Appearance();
  }
}

TEST_F(WidgetAppearanceTest, RotationGivesMatrixAndBoundingBox) {
  struct Case {
    int rotation;
    const char* matrix;
    const char* bbox;
  } cases[] = {
      {0, "1 0 0 1 0 0", "0 0 100 20"},        {90, "0 1 -1 0 100 0", "0 0 20 100"},
      {180, "-1 0 0 -1 100 20", "0 0 100 20"}, {270, "0 -1 1 0 0 20", "0 0 20 100"},
      {-90, "0 -1 1 0 0 20", "0 0 20 100"},    {-180, "-1 0 0 -1 100 20", "0 0 100 20"},
      {450, "0 1 -1 0 100 0", "0 0 20 100"},   {45, "1 0 0 1 0 0", "0 0 0 0"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Build({"/FT /Tx /T (f) /V (x) /Rect [0 0 100 20] /DA (/Helv 10 Tf 0 g) /MK << /R " +
                     std::to_string(c.rotation) + " >>"}),
              1);
    EXPECT_EQ(ArrayText(StreamDict()->GetArray("Matrix")), c.matrix) << c.rotation;
    EXPECT_EQ(ArrayText(StreamDict()->GetArray("BBox")), c.bbox) << c.rotation;
  }
}

TEST_F(WidgetAppearanceTest, BordersBackgroundsAndInsets) {
  // Beveled width 1 doubles to 2: the text starts 2 in.
  ASSERT_EQ(Build({"/FT /Tx /T (f) /V (Hi) /Rect [0 0 100 20] /DA (/Helv 12 Tf 0 g) "
                   "/BS << /W 1 /S /B >> /MK << /BC [0 0 1] /BG [0.5] >>"}),
            1);
  std::string ap = Appearance();
  EXPECT_EQ(ap.rfind("q\n0.5 g\n0 0 100 20 re f\nQ\nq\n1 g\n1 1 m\n", 0), 0u) << ap;
  EXPECT_NE(ap.find("0 0 1 rg\n0 0 100 20 re\n1 1 98 18 re f*\nQ\n"), std::string::npos) << ap;
  EXPECT_NE(ap.find("BT\n0 g\n2 "), std::string::npos) << ap;
  // "Border" is not read; dashed with "D" and CMYK colour.
  ASSERT_EQ(Build({"/FT /Tx /T (f) /V (Hi) /Rect [0 0 100 20] /DA (/Helv 12 Tf 0 g) "
                   "/Border [0 0 5] /BS << /S /D /D [2 1] >> /MK << /BC [0 0 0 1] >>"}),
            1);
  ap = Appearance();
  EXPECT_EQ(ap.rfind("q\n0 0 0 1 K\n1 w [2 1] 0 d\n", 0), 0u) << ap;
  // No "BS": a solid border of width 1, drawn only with a "BC".
  ASSERT_EQ(Build({"/FT /Tx /T (f) /V (Hi) /Rect [0 0 100 20] /DA (/Helv 12 Tf 0 g)"}), 1);
  EXPECT_EQ(Appearance().rfind("/Tx BMC\n", 0), 0u);
}

TEST_F(WidgetAppearanceTest, ClipOnlyWhenTheTextOverflows) {
  ASSERT_EQ(Build({"/FT /Tx /T (f) /V (Short) /Rect [0 0 100 20] /DA (/Helv 12 Tf 0 g)"}), 1);
  EXPECT_EQ(Appearance().find("re\nW\nn\n"), std::string::npos);
  ASSERT_EQ(Build({"/FT /Tx /T (f) /V (A text far too long for this box) /Rect [0 0 100 20] "
                   "/DA (/Helv 12 Tf 0 g)"}),
            1);
  EXPECT_NE(Appearance().find("q\n1 1 98 18 re\nW\nn\nBT\n"), std::string::npos) << Appearance();
}

TEST_F(WidgetAppearanceTest, AutomaticSizeForTextAndComboAndTwelveForLists) {
  ASSERT_EQ(Build({"/FT /Tx /T (f) /V (Hi) /Rect [0 0 100 20]"}), 1);
  std::string ap = Appearance();
  EXPECT_EQ(ap.find("/Helv 0 Tf"), std::string::npos) << ap;
  EXPECT_NE(ap.find("/Helv "), std::string::npos) << ap;
  ASSERT_EQ(Build({"/FT /Ch /Ff 131072 /T (f) /V (Hi) /Opt [(Hi)] /Rect [0 0 100 20]"}), 1);
  ap = Appearance();
  EXPECT_EQ(ap.find("/Helv 0 Tf"), std::string::npos) << ap;
  EXPECT_NE(ap.find("/Helv "), std::string::npos) << ap;
  ASSERT_EQ(Build({"/FT /Ch /T (f) /Opt [(a) (b)] /Rect [0 0 100 60]"}), 1);
  EXPECT_EQ(Count(Appearance(), "/Helv 12 Tf\n"), 2u) << Appearance();
}

TEST_F(WidgetAppearanceTest, ASizeNoFontCanTakeIsAutomaticAndTheTextKeepsItsFont) {
  // Negative, huge and unreadable sizes from a file's DA: every text the
  // stream shows has a font set before it.
  for (const std::string size : {"-12", "1e39", "-1e39"}) {
    const std::string da = "/DA (/Helv " + size + " Tf 0 g)";
    for (const std::string& widget :
         {"/FT /Tx /T (f) /V (Hi) /Rect [0 0 100 20] " + da,
          "/FT /Ch /Ff 131072 /T (f) /V (Hi) /Opt [(Hi)] /Rect [0 0 100 20] " + da,
          "/FT /Ch /T (f) /Opt [(a) (b)] /Rect [0 0 100 60] " + da}) {
      ASSERT_EQ(Build({widget}), 1) << widget;
      const std::string ap = Appearance();
      EXPECT_EQ(Count(ap, " Tf\n"), Count(ap, ") Tj")) << widget << "\n" << ap;
      EXPECT_EQ(ap.find("/Helv -"), std::string::npos) << widget << "\n" << ap;
      EXPECT_EQ(ap.find("inf"), std::string::npos) << widget << "\n" << ap;
    }
  }
}

TEST_F(WidgetAppearanceTest, PasswordAndCombFields) {
  ASSERT_EQ(Build({"/FT /Tx /Ff 8192 /T (f) /V (abc) /Rect [0 0 100 20] /DA (/Helv 12 Tf 0 g)"}),
            1);
  EXPECT_NE(Appearance().find("(***) Tj\n"), std::string::npos) << Appearance();
  for (const char* max_len : {"/MaxLen 5", ""}) {
    ASSERT_EQ(Build({std::string("/FT /Tx /Ff 16777216 /T (f) /V (abc) /Rect [0 0 100 20] "
                                 "/DA (/Helv 12 Tf 0 g) ") +
                     max_len}),
              1);
    const std::string ap = Appearance();
    EXPECT_EQ(Count(ap, " Td\n"), 3u) << ap;
    EXPECT_EQ(Count(ap, " Tj\n"), 3u) << ap;
    EXPECT_NE(ap.find("(a) Tj\n"), std::string::npos) << ap;
  }
}

// A value longer than MaxLen that comes by another road than typing (a
// script's or an import's SetValue, an FDF import, a reset to a longer
// default) is kept whole, as other readers keep it; a comb field shows its
// first MaxLen characters, one a cell, and nothing past the cells.
TEST_F(WidgetAppearanceTest, CombCellsHoldTheStartOfALongerValue) {
  const std::string fdf_text =
      "%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [<< /T (f) /V (ABCDEFGH) >>] >> >>\nendobj\n"
      "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
  const struct Road {
    const char* name;
    void (*take)(CPDF_InteractiveForm& form, CPDF_Field& field, const std::string& fdf_text);
  } roads[] = {
      {"set", [](CPDF_InteractiveForm&, CPDF_Field& field,
                 const std::string&) { field.SetValue(u"ABCDEFGH", true); }},
      {"FDF import",
       [](CPDF_InteractiveForm& form, CPDF_Field&, const std::string& text) {
         std::unique_ptr<CFDF_Document> fdf = CFDF_Document::ParseMemory(
             reinterpret_cast<const KL_BYTE*>(text.data()), static_cast<KL_UINT32>(text.size()));
         ASSERT_TRUE(fdf);
         EXPECT_TRUE(form.ImportFromFDF(fdf.get(), false));
       }},
      {"reset",
       [](CPDF_InteractiveForm&, CPDF_Field& field, const std::string&) {
         field.SetDefaultValue(u"ABCDEFGH");
         EXPECT_TRUE(field.ResetField(false));
         field.UpdateAppearance();  // as the form filler does after any change
       }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    ASSERT_EQ(Build({"/FT /Tx /Ff 16777216 /T (f) /V (ab) /MaxLen 5 /Rect [0 0 100 20] "
                     "/DA (/Helv 12 Tf 0 g)"}),
              1);
    CPDF_InteractiveForm form(pdf_->document(), true);
    CPDF_Field* field = form.GetField(0);
    ASSERT_NE(field, nullptr);
    road.take(form, *field, fdf_text);
    EXPECT_EQ(field->GetValue(), CKL_WideString(u"ABCDEFGH"));
    const std::string ap = Appearance();
    EXPECT_EQ(Count(ap, " Tj\n"), 5u) << ap;
    EXPECT_NE(ap.find("(E) Tj\n"), std::string::npos) << ap;
    EXPECT_EQ(ap.find("(F) Tj\n"), std::string::npos) << ap;
  }
}

TEST_F(WidgetAppearanceTest, ComboButtonIsThirteenWideAtTheRight) {
  ASSERT_EQ(Build({"/FT /Ch /Ff 131072 /T (f) /V (x) /Rect [0 0 100 20] /DA (/Helv 10 Tf 0 g)"}),
            1);
  std::string ap = Appearance();
  EXPECT_NE(ap.find("q\n1 1 85 18 re\nW\nn\n"), std::string::npos) << ap;
  EXPECT_NE(ap.find("q\n0.862745 0.862745 0.862745 rg\n86 1 13 18 re f\nQ\n"), std::string::npos)
      << ap;
  EXPECT_NE(ap.find("q\n 0 g\n89.5 11.5 m\n95.5 11.5 l\n92.5 8.5 l\n89.5 11.5 l f\nQ\n"),
            std::string::npos)
      << ap;
  // A narrow body: the button still 13 wide, the edit box normalised.
  ASSERT_EQ(Build({"/FT /Ch /Ff 131072 /T (f) /V (x) /Rect [0 0 10 20] /DA (/Helv 10 Tf 0 g)"}), 1);
  ap = Appearance();
  EXPECT_NE(ap.find("-4 1 13 18 re f\n"), std::string::npos) << ap;
  EXPECT_NE(ap.find("q\n-4 1 5 18 re\nW\nn\n"), std::string::npos) << ap;
  // No arrow once the button is 6 high or less.
  ASSERT_EQ(Build({"/FT /Ch /Ff 131072 /T (f) /V (x) /Rect [0 0 100 8] /DA (/Helv 4 Tf 0 g)"}), 1);
  EXPECT_EQ(Appearance().find(" 0 g\n"), std::string::npos) << Appearance();
}

TEST_F(WidgetAppearanceTest, ListBoxTopIndexAndSelection) {
  const std::string list =
      "/FT /Ch /T (f) /Opt [(a) [(xb) (b)] (c) (d)] /I [1 3] "
      "/Rect [0 0 100 200] /DA (/Helv 10 Tf 0 g) ";
  ASSERT_EQ(Build({list + "/TI 2"}), 1);
  std::string ap = Appearance();
  EXPECT_EQ(ap.find("(a) Tj"), std::string::npos) << ap;
  EXPECT_EQ(ap.find("(b) Tj"), std::string::npos) << ap;
  EXPECT_NE(ap.find("(c) Tj"), std::string::npos) << ap;
  // d is selected: a dark row, then white text.
  EXPECT_NE(ap.find("0 0.2 0.443137 rg\n"), std::string::npos) << ap;
  EXPECT_NE(ap.find("BT\n1 g\n"), std::string::npos) << ap;
  EXPECT_EQ(Count(ap, "BT\n"), 2u);
  // A negative top index starts at the first option and draws no rows for
  // options that do not exist.
  ASSERT_EQ(Build({list + "/TI -3"}), 1);
  ap = Appearance();
  EXPECT_EQ(Count(ap, "BT\n"), 4u) << ap;
  EXPECT_LT(ap.find("(a) Tj"), ap.find("(b) Tj"));
  EXPECT_EQ(Count(ap, "0 0.2 0.443137 rg\n"), 2u) << ap;
  // Rows that start below the body are not drawn.
  ASSERT_EQ(Build({"/FT /Ch /T (f) /Opt [(a) (b) (c) (d)] /Rect [0 0 100 25] "
                   "/DA (/Helv 10 Tf 0 g)"}),
            1);
  EXPECT_EQ(Count(Appearance(), "BT\n"), 3u) << Appearance();
}

TEST_F(WidgetAppearanceTest, ButtonsOnlyTakeTheParentState) {
  EXPECT_EQ(Build({"/FT /Btn /Parent 7 0 R /Rect [0 0 10 10]"},
                  {"<< /FT /Btn /T (c) /AS /Yes /Kids [6 0 R] >>"}),
            0);
  EXPECT_EQ(widget_->GetString("AS"), "Yes");
  EXPECT_TRUE(widget_->GetValue("AS")->IsName());
  EXPECT_EQ(widget_->GetDict("AP"), nullptr);
  // A push button and a signature get nothing.
  EXPECT_EQ(Build({"/FT /Btn /Ff 65536 /T (p) /Rect [0 0 10 10]"}), 0);
  EXPECT_EQ(Build({"/FT /Sig /T (s) /Rect [0 0 10 10]"}), 0);
  EXPECT_EQ(widget_->GetDict("AP"), nullptr);
}

TEST_F(WidgetAppearanceTest, MissingDaOrFontChangesNothing) {
  EXPECT_EQ(Build({"/FT /Tx /T (f) /V (x) /Rect [0 0 100 20]"}, {}, ""), 0);
  EXPECT_EQ(widget_->GetDict("AP"), nullptr);
  EXPECT_EQ(Build({"/FT /Tx /T (f) /V (x) /Rect [0 0 100 20] /DA (/Nope 12 Tf 0 g)"}), 0);
  EXPECT_EQ(widget_->GetDict("AP"), nullptr);
  // A widget of no form.
  std::vector<std::string> objects = FormObjects({"/FT /Tx /T (f) /V (x) /Rect [0 0 100 20]"});
  objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
  OpenedPdf pdf(objects);
  CPDF_Dictionary* widget = pdf.document()->GetObjectTable()->GetObject(6)->AsDictionary();
  EXPECT_EQ(PDF_BuildWidgetAppearance(pdf.document(), widget), 0);
  EXPECT_EQ(widget->GetDict("AP"), nullptr);
}

TEST_F(WidgetAppearanceTest, ExistingStreamIsReplacedAndKeepsItsResources) {
  ASSERT_EQ(Build({"/FT /Tx /T (f) /V (New) /Rect [0 0 100 20] /DA (/Helv 12 Tf 0 g) "
                   "/AP << /N 7 0 R >>"},
                  {"<< /Length 6 /Filter /FlateDecode /Resources << /ProcSet [/PDF] >> >>\n"
                   "stream\nxxxxxx\nendstream"}),
            1);
  EXPECT_NE(Appearance().find("(New) Tj"), std::string::npos);
  const CPDF_Dictionary* dict = StreamDict();
  EXPECT_FALSE(dict->HasKey("Filter"));
  EXPECT_NE(dict->GetDict("Resources")->GetDict("Font")->GetDict("Helv"), nullptr);
  EXPECT_NE(dict->GetDict("Resources")->GetArray("ProcSet"), nullptr);
}

TEST_F(WidgetAppearanceTest, AFontTheFormHoldsDirectlyIsCopiedIntoTheResources) {
  // The form's resources hold the font as a direct dictionary, and the old
  // stream's resources name no font: the appearance must still name one a
  // reader can draw with.
  std::vector<std::string> objects = FormObjects(
      {"/FT /Tx /T (f) /V (New) /Rect [0 0 100 20] /DA (/Helv 12 Tf 0 g) /AP << /N 7 0 R >>"});
  objects[3] =
      "<< /Fields [6 0 R] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv << /Type /Font /Subtype "
      "/Type1 /BaseFont /Helvetica >> >> >> >>";
  objects.push_back("<< /Length 0 /Resources << /ProcSet [/PDF] >> >>\nstream\n\nendstream");
  OpenedPdf pdf(objects);
  ASSERT_NE(pdf.document(), nullptr);
  widget_ = pdf.document()->GetObjectTable()->GetObject(6)->AsDictionary();
  ASSERT_EQ(PDF_BuildWidgetAppearance(pdf.document(), widget_), 1);
  EXPECT_NE(Appearance().find("/Helv 12 Tf"), std::string::npos) << Appearance();
  const CPDF_Dictionary* font =
      StreamDict()->GetDict("Resources")->GetDict("Font")->GetDict("Helv");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetString("Type"), "Font");
  EXPECT_EQ(font->GetString("BaseFont"), "Helvetica");
  // A copy: the form's own entry stays where it was.
  const CPDF_Dictionary* form_font = pdf.document()
                                         ->GetRoot()
                                         ->GetDict("AcroForm")
                                         ->GetDict("DR")
                                         ->GetDict("Font")
                                         ->GetDict("Helv");
  EXPECT_NE(font, form_font);
  EXPECT_EQ(form_font->GetObjNum(), 0u);
}

TEST_F(WidgetAppearanceTest, ValueAndSelectionChangesRegenerateWhenAllowed) {
  const std::vector<std::string> widgets = {
      "/FT /Tx /T (t) /Rect [0 0 100 20] /DA (/Helv 12 Tf 0 g)",
      "/FT /Ch /T (l) /Opt [(a) (b) (c)] /Rect [0 30 100 90] /DA (/Helv 12 Tf 0 g)"};
  struct Case {
    bool form_flag;
    bool switch_on;
    bool built;
  } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  for (const Case& c : cases) {
    OpenedPdf pdf(FormObjects(widgets));
    CPDF_Document* document = pdf.document();
    CPDF_Dictionary* text = document->GetObjectTable()->GetObject(6)->AsDictionary();
    CPDF_Dictionary* list = document->GetObjectTable()->GetObject(7)->AsDictionary();
    CPDF_InteractiveForm::EnableUpdateAP(c.switch_on);
    {
      CPDF_InteractiveForm form(document, c.form_flag);
      ASSERT_EQ(form.CountFields(), 2);
      EXPECT_TRUE(form.GetField(0)->SetValue(u"Typed"));
      EXPECT_TRUE(form.GetField(1)->SetItemSelection(1, true));
    }
    CPDF_InteractiveForm::EnableUpdateAP(true);
    EXPECT_EQ(NormalAppearance(text).find("(Typed) Tj") != std::string::npos, c.built);
    const std::string ap = NormalAppearance(list);
    EXPECT_EQ(ap.find("0 0.2 0.443137 rg") != std::string::npos, c.built) << ap;
  }
}

TEST(AppearanceColorTest, DaFillColourAndColourArrays) {
  struct Case {
    const char* da;
    KL_INT32 type;
    KL_FLOAT c0, c3;
  } cases[] = {
      {"/Helv 12 Tf 0.5 g", 1, 0.5f, 0}, {"1 0 0 rg /Helv 12 Tf", 2, 1, 0}, {"0 0 0 1 k", 3, 0, 1},
      {"0.25 G /Helv 0 Tf", 0, 0, 0},    {"0 1 0 rg 0.3 g", 1, 0.3f, 0},    {"", 0, 0, 0},
  };
  for (const Case& c : cases) {
    const CPDF_AppearanceColor color = PDF_ReadDAFillColor(c.da);
    EXPECT_EQ(color.type, c.type) << c.da;
    EXPECT_FLOAT_EQ(color.components[0], c.c0) << c.da;
    EXPECT_FLOAT_EQ(color.components[3], c.c3) << c.da;
  }
  for (int count = 0; count <= 5; ++count) {
    CPDF_Array* array = CPDF_Array::Create();
    for (int i = 0; i < count; ++i) array->AppendNumber(0.5f);
    const KL_INT32 expected = count == 1 ? 1 : count == 3 ? 2 : count == 4 ? 3 : 0;
    EXPECT_EQ(PDF_ColorFromArray(array).type, expected) << count;
    array->Release();
  }
  EXPECT_EQ(PDF_ColorFromArray(nullptr).type, 0);
}

}  // namespace
