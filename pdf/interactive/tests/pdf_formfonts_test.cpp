#include "pdf/interactive/pdf_formfonts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/kl_encoding.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/tests/pdf_test_util.h"
#include "pdf/graphics/kl_logfont.h"
#include "pdf/interactive/cpdf_defaultappearance.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/pdf_widgetappearance.h"
#include "pdf/interactive/tests/widget_test_util.h"
#include "pdf/page/cpdf_font.h"

namespace pdf_formfonts_test {

namespace {

using interactive_test::OpenedPdf;

std::string S(const CKL_ByteString& text) { return static_cast<const char*>(text); }

// A one-page document without "AcroForm"; object 4 holds whatever the test
// puts there.
std::vector<std::string> PlainObjects(const std::string& object4 = "<< >>") {
  return {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>", object4};
}

class FormFontsTest : public widget_test::WidgetSuite {
 protected:
  // The DR "Font" keys in order.
  static std::string FontKeys(const CPDF_Dictionary* form_dict) {
    const CPDF_Dictionary* fonts = form_dict->GetDict("DR")->GetDict("Font");
    std::string keys;
    KL_POSITION position = fonts->FirstPosition();
    while (position) {
      CKL_ByteString key;
      fonts->NextEntry(position, key);
      keys += (keys.empty() ? "" : " ") + S(key);
    }
    return keys;
  }
  // Saves the document, adds a text widget using each DR font first, and
  // checks the copy with qpdf; returns pdffonts' listing of the copy.
  static std::string SaveAndListFonts(CPDF_Document* document, CPDF_InteractiveForm& form) {
    pdf_test::TempDir dir;
    const std::string path = (dir.path() / "fonts.pdf").string();
    // A widget per form font, so that its appearance names the font.
    CPDF_Dictionary* page = document->PageDictAt(0);
    CPDF_Array* annots = CPDF_Array::Create();
    page->Put("Annots", annots);
    CPDF_Array* fields = CPDF_Array::Create();
    form.GetFormDict()->Put("Fields", fields);
    for (KL_INT32 i = 0; i < form.CountFormFonts(); ++i) {
      CKL_ByteString name;
      form.GetFormFont(i, name);
      CPDF_Dictionary* widget = CPDF_Dictionary::Create();
      widget->PutName("Type", "Annot");
      widget->PutName("Subtype", "Widget");
      widget->PutName("FT", "Tx");
      widget->PutString("T", CKL_ByteString("f") + name);
      widget->PutString("V", "Abc \xe3\x81\x82");
      widget->PutRect("Rect", CKL_FloatRect(10, 190, 10 + 30.0f * i, 30 + 30.0f * i));
      widget->PutString("DA", "/" + name + " 12 Tf 0 g");
      document->GetObjectTable()->AddObject(widget);
      annots->Append(widget, document->GetObjectTable());
      fields->Append(widget, document->GetObjectTable());
      EXPECT_EQ(PDF_BuildWidgetAppearance(document, widget), 1) << S(name);
    }
    if (!widget_test::SaveCopy(document, path)) return "not saved";
    int status = 0;
    const std::string check = pdf_test::RunTool("qpdf --check " + path, &status);
    EXPECT_EQ(status, 0) << check;
    return pdf_test::RunTool("pdffonts " + path, &status);
  }
};

TEST_F(FormFontsTest, NewFormOnAnAnsiSystemGetsHelvetica) {
  OpenedPdf pdf(PlainObjects());
  CPDF_InteractiveForm form(pdf.document(), false);
  form.InitFormDict();
  ASSERT_NE(form.GetFormDict(), nullptr);
  EXPECT_EQ(pdf.document()->GetRoot()->GetDict("AcroForm"), form.GetFormDict());
  EXPECT_NE(form.GetFormDict()->GetObjNum(), 0u);
  EXPECT_EQ(FontKeys(form.GetFormDict()), "Helv");
  const CPDF_Dictionary* helv = form.GetFormDict()->GetDict("DR")->GetDict("Font")->GetDict("Helv");
  EXPECT_EQ(helv->GetString("BaseFont"), "Helvetica");
  EXPECT_EQ(helv->GetString("Encoding"), "WinAnsiEncoding");
  EXPECT_EQ(form.GetDefaultAppearance().GetString(), "/Helv 0 Tf 0 g");
  CKL_ByteString name;
  EXPECT_EQ(form.GetDefaultFormFont(), form.GetFormFont(0, name));
  EXPECT_EQ(name, "Helv");
  const std::string fonts = SaveAndListFonts(pdf.document(), form);
  EXPECT_NE(fonts.find("Helvetica"), std::string::npos) << fonts;
}

TEST_F(FormFontsTest, NewFormOnCjkSystemsAddsTheNativeFont) {
  struct Case {
    KL_INT32 code_page;
    const char* family;
    const char* postscript_prefix;
  } cases[] = {{932, "Noto Serif CJK JP", "NotoSerifCJKjp"},
               {936, "Noto Serif CJK SC", "NotoSerifCJKsc"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(KL_SetSystemCodePage(c.code_page));
    EXPECT_EQ(S(PDF_GetSystemNativeFontName(nullptr)), c.family);
    OpenedPdf pdf(PlainObjects());
    CPDF_InteractiveForm form(pdf.document(), false);
    form.InitFormDict();
    ASSERT_EQ(form.CountFormFonts(), 2) << c.code_page;
    CKL_ByteString second;
    CPDF_Font* font = form.GetFormFont(1, second);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(S(font->GetBaseFont()).rfind(c.postscript_prefix, 0), 0u) << S(font->GetBaseFont());
    EXPECT_EQ(font->GetFontDict()->GetString("Subtype"), "Type0");
    EXPECT_EQ(S(form.GetDefaultAppearance().GetString()), "/" + S(second) + " 0 Tf 0 g");
    const std::string fonts = SaveAndListFonts(pdf.document(), form);
    EXPECT_NE(fonts.find(c.postscript_prefix), std::string::npos) << fonts;
    KL_SetSystemCodePage(KL_CODEPAGE_UTF8);
  }
}

TEST_F(FormFontsTest, ExistingResourcesWithoutDaGetBlackOnly) {
  std::vector<std::string> objects = PlainObjects("<< /DR << >> >>");
  objects[0] = "<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R >>";
  OpenedPdf pdf(objects);
  CPDF_InteractiveForm form(pdf.document(), false);
  form.InitFormDict();
  EXPECT_EQ(form.GetFormDict()->GetString("DA"), "0 g");
  EXPECT_EQ(form.CountFormFonts(), 0);
}

TEST_F(FormFontsTest, AddingFontsNamesThemOnce) {
  // Three distinct dictionaries of one base name with spaces, one non-font
  // entry and one stream.
  std::vector<std::string> objects =
      PlainObjects("<< /DR << /Font << /X 5 0 R /S 9 0 R >> >> /DA (/Helv 9 Tf 0 g) >>");
  objects[0] = "<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R >>";
  objects.push_back("<< /Type /XObject /Subtype /Form /BaseFont /Helvetica >>");
  for (int i = 0; i < 3; ++i)
    objects.push_back("<< /Type /Font /Subtype /TrueType /BaseFont /Times#20New#20Roman >>");
  objects.push_back("<< /Type /Font /Length 0 >>\nstream\n\nendstream");
  OpenedPdf pdf(objects);
  CPDF_Document* document = pdf.document();
  CPDF_InteractiveForm form(document, false);
  EXPECT_EQ(form.CountFormFonts(), 0);
  CPDF_Font* times[3];
  for (int i = 0; i < 3; ++i) {
    times[i] =
        document->GetFontForDict(document->GetObjectTable()->GetObject(6 + i)->AsDictionary());
    ASSERT_NE(times[i], nullptr);
  }
  const char* expected[] = {"Time", "Times", "Timese"};
  for (int i = 0; i < 3; ++i) {
    CKL_ByteString name;
    form.AddFormFont(times[i], name);
    EXPECT_EQ(S(name), expected[i]);
  }
  CKL_ByteString again;
  form.AddFormFont(times[1], again);
  EXPECT_EQ(again, "Times");
  EXPECT_EQ(FontKeys(form.GetFormDict()), "X S Time Times Timese");
  EXPECT_EQ(form.CountFormFonts(), 3);
  // Lookups pass over "X" (no font) and "S" (a stream).
  EXPECT_EQ(form.GetFormFont("X"), nullptr);
  EXPECT_EQ(form.GetFormFont("S"), nullptr);
  EXPECT_EQ(form.GetFormFont("Tim#65s"), times[1]);
  CKL_ByteString name;
  EXPECT_EQ(form.GetFormFont(0, name), times[0]);
  EXPECT_EQ(name, "Time");
  EXPECT_EQ(form.GetFormFontByName("TimesNewRoman", name), times[0]);
  EXPECT_EQ(form.GetFormFontByName("Times New Roman", name), nullptr);
  CPDF_Font* found = nullptr;
  EXPECT_TRUE(form.FindFormFont("Times New Roman", found, name));
  EXPECT_EQ(found, times[0]);
  EXPECT_FALSE(form.FindFormFont("Helvetica", found, name));
  EXPECT_TRUE(form.FindFormFont(times[2], name));
  EXPECT_EQ(name, "Timese");
  // The default font rewrites DA with the old size.
  form.SetDefaultFormFont(times[1]);
  EXPECT_EQ(form.GetDefaultAppearance().GetString(), "/Times 9 Tf 0 g");
  EXPECT_EQ(form.GetDefaultFormFont(), times[1]);
  form.ClearModified();
  form.RemoveFormFont(times[1]);
  EXPECT_TRUE(form.IsModified());
  EXPECT_EQ(FontKeys(form.GetFormDict()), "X S Time Timese");
  form.ClearModified();
  form.RemoveFormFont("Nothing");
  EXPECT_TRUE(form.IsModified());
  form.RemoveFormFont("X");
  EXPECT_EQ(FontKeys(form.GetFormDict()), "S Time Timese");
}

TEST_F(FormFontsTest, NativeFontsByCharset) {
  OpenedPdf pdf(PlainObjects());
  CPDF_Document* document = pdf.document();
  CPDF_InteractiveForm form(document, false);
  form.InitFormDict();
  CKL_ByteString name;
  // Charset 0 is Helvetica, found in DR; AddNativeFormFont marks modified
  // even then.
  form.ClearModified();
  EXPECT_EQ(form.AddNativeFormFont(0, name), form.GetFormFont("Helv"));
  EXPECT_EQ(name, "Helv");
  EXPECT_TRUE(form.IsModified());
  EXPECT_EQ(form.GetNativeFormFont(name), form.GetFormFont("Helv"));
  // A Japanese font is added once.
  CPDF_Font* japanese = form.AddNativeFormFont(128, name);
  ASSERT_NE(japanese, nullptr);
  CKL_ByteString again;
  EXPECT_EQ(form.AddNativeFormFont(128, again), japanese);
  EXPECT_EQ(again, name);
  EXPECT_EQ(form.CountFormFonts(), 2);
  // No face covers Thai in the test fonts.
  KL_LOGFONT log_font;
  EXPECT_EQ(S(PDF_GetNativeFontName(222, &log_font)), "");
  EXPECT_EQ(PDF_AddNativeFormFont(222, document), nullptr);
  EXPECT_EQ(form.AddNativeFormFont(222, name), nullptr);
  EXPECT_EQ(form.CountFormFonts(), 2);
}

TEST_F(FormFontsTest, DefaultAppearanceAndAlignment) {
  OpenedPdf pdf(PlainObjects());
  CPDF_InteractiveForm form(pdf.document(), false);
  EXPECT_EQ(form.GetDefaultAppearance().GetString(), "");
  EXPECT_EQ(form.GetFormAlignment(), 0);
  form.SetFormAlignment(2);
  ASSERT_NE(form.GetFormDict(), nullptr);
  EXPECT_EQ(form.GetFormAlignment(), 2);
  EXPECT_TRUE(form.IsModified());
  form.SetDefaultAppearance(CPDF_DefaultAppearance("/Helv 10 Tf 1 0 0 rg"));
  EXPECT_EQ(form.GetFormDict()->GetString("DA"), "/Helv 10 Tf 1 0 0 rg");
  form.SetDefaultAppearance(CPDF_DefaultAppearance());
  EXPECT_FALSE(form.GetFormDict()->HasKey("DA"));
}

TEST_F(FormFontsTest, ResourceNames) {
  OpenedPdf pdf(
      PlainObjects("<< /Font << /ZiTi 1 0 R /Helv 1 0 R /Helve 1 0 R /GS 1 0 R "
                   "/ZiTi4 1 0 R >> /ExtGState << /GS 1 0 R >> >>"));
  const CPDF_Dictionary* resources = pdf.document()->GetObjectTable()->GetObject(4)->AsDictionary();
  struct Case {
    const char* category;
    KL_INT32 min_length;
    const char* prefix;
    const char* name;
  } cases[] = {
      {"Font", 4, "", "ZiTi45"},   {"Font", 4, "Helvetica", "Helvei"}, {"Font", 0, "Helv", "Helv4"},
      {"ExtGState", 0, "", "GS2"}, {"ColorSpace", 0, "", "CS"},        {"Pattern", 0, "", "Res"},
      {"Font", 6, "Ab", "Ab2345"}, {"Font", 2, "Courier", "Co"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(S(CPDF_InteractiveForm::GenerateResourceName(resources, c.category, c.min_length,
                                                           c.prefix)),
              c.name)
        << c.category << " " << c.prefix;
  }
  EXPECT_EQ(S(CPDF_InteractiveForm::GenerateResourceName(nullptr, "Font", 4, "")), "ZiTi");
}

TEST_F(FormFontsTest, FontsFromInstalledFaces) {
  OpenedPdf pdf(PlainObjects());
  CPDF_Document* document = pdf.document();
  CPDF_Font* bold = nullptr;
  {
    KL_LOGFONT log_font;
    std::snprintf(log_font.face_name, sizeof(log_font.face_name), "%s", "Liberation Sans");
    log_font.weight = 700;
    log_font.italic = true;
    bold = document->AddGdiFont(log_font, false, true);
  }
  ASSERT_NE(bold, nullptr);
  const CPDF_Dictionary* dict = bold->GetFontDict();
  EXPECT_EQ(dict->GetString("BaseFont"), "LiberationSans,BoldItalic");
  EXPECT_EQ(dict->GetString("Subtype"), "TrueType");
  EXPECT_EQ(dict->GetString("Encoding"), "WinAnsiEncoding");
  EXPECT_EQ(dict->GetArray("Widths")->GetCount(), 224);
  EXPECT_EQ(dict->GetDict("FontDescriptor")->GetInteger("Flags"), 96);
  // Russian: an indirect Differences encoding from code 128.
  CPDF_Font* russian = PDF_AddWindowsFormFont(document, "DejaVu Sans", 204);
  ASSERT_NE(russian, nullptr);
  const CPDF_Dictionary* encoding = russian->GetFontDict()->GetDict("Encoding");
  ASSERT_NE(encoding, nullptr);
  EXPECT_TRUE(russian->GetFontDict()->GetRawValue("Encoding")->IsReference());
  EXPECT_EQ(encoding->GetArray("Differences")->GetInteger(0), 128);
  EXPECT_EQ(encoding->GetArray("Differences")->GetCount(), 129);
  EXPECT_EQ(russian->GetCodeForUnicode(0x0402), 128);
  // Shift-JIS vertical: 90ms-RKSJ-V and widths from CID 231.
  KL_LOGFONT japanese;
  ASSERT_TRUE(PDF_FindTrueTypeFaceByName(128, 0, "Noto Serif CJK JP", japanese));
  CPDF_Font* vertical = document->AddGdiFont(japanese, true, true);
  ASSERT_NE(vertical, nullptr);
  EXPECT_EQ(vertical->GetFontDict()->GetString("Encoding"), "90ms-RKSJ-V");
  const CPDF_Dictionary* descendant =
      vertical->GetFontDict()->GetArray("DescendantFonts")->GetDict(0);
  EXPECT_EQ(descendant->GetArray("W")->GetInteger(0), 231);
  // Names: empty, too long, unknown.
  EXPECT_EQ(PDF_AddWindowsFormFont(document, "", 0), nullptr);
  EXPECT_EQ(PDF_AddWindowsFormFont(document, "An installed face name far too long", 0), nullptr);
  EXPECT_EQ(PDF_AddWindowsFormFont(document, "No Such Face", 0), nullptr);
  EXPECT_NE(PDF_AddWindowsFormFontW(document, CKL_WideString(u"DejaVu Sans"), 1), nullptr);
  EXPECT_NE(PDF_AddDefaultGUIFont(document), nullptr);
  EXPECT_EQ(PDF_AddStandardFormFont(document, ""), nullptr);
  EXPECT_EQ(PDF_AddStandardFormFont(document, "Helvetica"),
            PDF_AddStandardFormFont(document, "Helvetica"));
  EXPECT_FALSE(
      PDF_AddStandardFormFont(document, "ZapfDingbats")->GetFontDict()->HasKey("Encoding"));
  EXPECT_EQ(PDF_AddStandardFormFont(document, "Arial")->GetBaseFont(), "Helvetica");
  EXPECT_EQ(PDF_AddStandardFormFont(document, "Foo"), nullptr);
  EXPECT_EQ(PDF_AddNativeFormFont(nullptr), nullptr);
}

TEST_F(FormFontsTest, ControlFontFallsBackToTheFormFontsAndIsWrittenToTheWidget) {
  std::vector<std::string> objects =
      PlainObjects("<< /Fields [5 0 R] /DA (/Helv 9 Tf 0 g) /DR << /Font << /Helv 6 0 R >> >> >>");
  objects[0] = "<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R >>";
  objects[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [5 0 R] >>";
  objects.push_back(
      "<< /Type /Annot /Subtype /Widget /FT /Tx /T (t) /Rect [0 0 100 20] /P 3 0 R >>");
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>");
  OpenedPdf pdf(objects);
  CPDF_Document* document = pdf.document();
  CPDF_InteractiveForm form(document, false);
  ASSERT_EQ(form.CountControls(), 1);
  CPDF_FormControl* control = form.GetField(0)->GetControl(0);
  CPDF_Dictionary* widget = control->GetWidget();
  // Neither the widget nor the page has the font: the form's DR has it.
  EXPECT_EQ(control->GetDefaultControlFont(), form.GetFormFont("Helv"));
  CPDF_Font* times =
      document->GetFontForDict(document->GetObjectTable()->GetObject(7)->AsDictionary());
  ASSERT_NE(times, nullptr);
  // Not a form font yet: nothing is written.
  control->SetDefaultControlFont(times);
  EXPECT_FALSE(widget->HasKey("DA"));
  // The current font: nothing is written either.
  control->SetDefaultControlFont(form.GetFormFont("Helv"));
  EXPECT_FALSE(widget->HasKey("DA"));
  CKL_ByteString name;
  form.AddFormFont(times, name);
  EXPECT_EQ(name, "Time");
  form.ClearModified();
  control->SetDefaultControlFont(times);
  EXPECT_EQ(widget->GetString("DA"), "/Time 9 Tf 0 g");
  EXPECT_TRUE(form.IsModified());
  EXPECT_EQ(control->GetDefaultControlFont(), times);
  EXPECT_EQ(form.GetFormDict()->GetString("DA"), "/Helv 9 Tf 0 g");
}

TEST_F(FormFontsTest, SystemCharsets) {
  struct Case {
    KL_INT32 code_page;
    KL_INT32 charset;
  } cases[] = {{KL_CODEPAGE_UTF8, 0}, {1252, 0}, {932, 128}, {936, 134}, {949, 129}, {950, 136}};
  for (const Case& c : cases) {
    ASSERT_TRUE(KL_SetSystemCodePage(c.code_page));
    EXPECT_EQ(PDF_GetSystemCharset(), c.charset) << c.code_page;
  }
}

}  // namespace

}  // namespace pdf_formfonts_test
