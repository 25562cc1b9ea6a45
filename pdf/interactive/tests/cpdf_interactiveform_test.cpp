// The interactive form and its fields over small documents: loading (the
// first kid deciding, merged names, hidden names), lookups of fields and
// controls by name, point and page, the type table, inheritance, values,
// resets, notification and hostile trees.
#include "pdf/interactive/cpdf_interactiveform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ckl_binarybuf.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/pdf_objecttext.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/ipdf_formnotify.h"
#include "pdf/interactive/tests/interactive_test_util.h"

namespace interactiveform_test {
namespace {

using interactive_test::OpenedPdf;

std::string U8(const CKL_WideString& text) {
  CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

std::string Text(const CPDF_Object* object) {
  CKL_ByteTextBuf buffer;
  PDF_AppendObjectText(buffer, object);
  return std::string(reinterpret_cast<const char*>(buffer.GetBuffer()), buffer.GetSize());
}

std::string S(const CKL_ByteString& bytes) {
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

// A document whose catalog (1) names pages (2) and the AcroForm (3); the
// objects given follow from 4 on.
std::vector<std::string> FormObjects(const std::string& pages, const std::string& acroform,
                                     const std::vector<std::string>& rest) {
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R /AcroForm 3 0 R >>", pages,
                                      acroform};
  objects.insert(objects.end(), rest.begin(), rest.end());
  return objects;
}

const char kNoPages[] = "<< /Type /Pages /Kids [] /Count 0 >>";

class RecordingNotify : public IPDF_FormNotify {
 public:
  KL_INT32 BeforeValueChange(CPDF_Field* field, CKL_WideString& value) override {
    log.push_back("BeforeValue " + U8(field->GetFullName()) + "=" + U8(value));
    if (!replacement.IsEmpty()) value = replacement;
    return answer;
  }
  KL_INT32 AfterValueChange(CPDF_Field* field) override {
    log.push_back("AfterValue " + U8(field->GetFullName()));
    return 0;
  }
  KL_INT32 BeforeSelectionChange(CPDF_Field* field, CKL_WideString&) override {
    log.push_back("BeforeSelection " + U8(field->GetFullName()));
    return answer;
  }
  KL_INT32 AfterSelectionChange(CPDF_Field* field) override {
    log.push_back("AfterSelection " + U8(field->GetFullName()));
    return 0;
  }
  KL_INT32 AfterCheckedStatusChange(CPDF_Field*, const std::vector<KL_BYTE>&) override {
    log.push_back("AfterChecked");
    return 0;
  }
  KL_INT32 BeforeFormReset(CPDF_InteractiveForm*) override { return answer; }
  KL_INT32 AfterFormReset(CPDF_InteractiveForm*) override { return 0; }
  KL_INT32 BeforeFormImportData(CPDF_InteractiveForm*) override { return answer; }
  KL_INT32 AfterFormImportData(CPDF_InteractiveForm*) override { return 0; }

  std::vector<std::string> log;
  KL_INT32 answer = 0;
  CKL_WideString replacement;
};

// Keeps the process-wide switch as the test found it.
class FormTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = CPDF_InteractiveForm::IsUpdateAPEnabled(); }
  void TearDown() override { CPDF_InteractiveForm::EnableUpdateAP(saved_); }

 private:
  bool saved_ = true;
};

// Three pages: page 1 holds two overlapping widgets, page 2 none (and a
// widget that is no field), page 3 one.
std::vector<std::string> LoadingObjects() {
  return FormObjects(
      "<< /Type /Pages /Kids [4 0 R 5 0 R 6 0 R] /Count 3 >>",
      "<< /Fields [7 0 R 8 0 R 9 0 R 10 0 R] /DA (/Helv 0 Tf 0 g) >>",
      {
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [11 0 R 8 0 R] >>",  // 4
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [15 0 R] >>",        // 5
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [9 0 R] >>",         // 6
          // a: the first kid is a widget, so a is terminal and its second
          // kid, named b, is no field.
          "<< /T (a) /FT /Tx /V (hello) /Kids [11 0 R 14 0 R] >>",                   // 7
          "<< /T (dup) /FT /Tx /Subtype /Widget /Rect [50 30 150 80] >>",            // 8
          "<< /T (dup) /FT /Btn /Subtype /Widget /Rect [0 0 10 10] >>",              // 9
          "<< /Kids [12 0 R] >>",                                                    // 10
          "<< /Type /Annot /Subtype /Widget /Parent 7 0 R /Rect [100 50 10 10] >>",  // 11
          "<< /T (child) /Parent 10 0 R /FT /Ch /Ff 131072 /Kids [13 0 R] >>",       // 12
          "<< /Subtype /Widget /Parent 12 0 R /Rect [0 0 20 20] >>",                 // 13
          "<< /T (b) /FT /Tx /Parent 7 0 R >>",                                      // 14
          "<< /T (loose) /FT /Tx /Subtype /Widget /Rect [0 0 5 5] >>",               // 15
      });
}

TEST_F(FormTest, Loading) {
  OpenedPdf pdf(LoadingObjects());
  ASSERT_NE(pdf.document(), nullptr);
  CPDF_InteractiveForm form(pdf.document(), false);
  EXPECT_EQ(form.CountFields(), 3);
  std::vector<CKL_WideString> names;
  ASSERT_EQ(form.GetAllFieldNames(names), 3);
  EXPECT_EQ(U8(names[0]), "a");
  EXPECT_EQ(U8(names[1]), "dup");
  EXPECT_EQ(U8(names[2]), "child");
  EXPECT_EQ(form.CountFields(u"a.b"), 0);
  EXPECT_EQ(form.CountFields(u"dup"), 1);

  CPDF_Field* dup = form.GetField(0, u"dup");
  ASSERT_NE(dup, nullptr);
  EXPECT_EQ(form.GetField(1, u"dup"), nullptr);
  EXPECT_EQ(form.GetField(1), dup);
  EXPECT_EQ(form.GetField(-1), nullptr);
  // The merged field keeps the first dictionary and gets both widgets.
  EXPECT_EQ(dup->GetFieldDict()->GetObjNum(), 8u);
  EXPECT_EQ(dup->GetFieldType(), CPDF_Field::kTypeText);
  EXPECT_EQ(form.CountControls(u"dup"), 2);
  EXPECT_EQ(form.CountControls(), 4);
  EXPECT_EQ(form.CountControls(u"nothing"), 0);
  EXPECT_EQ(form.GetControl(2, u"dup"), nullptr);
  EXPECT_EQ(form.GetControl(0, u""), nullptr);

  CPDF_Field* a = form.GetField(0, u"a");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->CountControls(), 1);
  EXPECT_EQ(a->GetControl(0)->GetWidget()->GetObjNum(), 11u);
  EXPECT_EQ(form.GetFieldByDict(a->GetFieldDict()), a);
  EXPECT_EQ(form.GetFieldByDict(form.GetField(1)->GetControl(1)->GetWidget()), dup);
  EXPECT_TRUE(form.HasField(a));
  EXPECT_FALSE(form.HasField(nullptr));
  EXPECT_TRUE(form.HasControl(a->GetControl(0)));
  EXPECT_EQ(U8(form.GetField(2)->GetFullName()), "child");
  EXPECT_EQ(form.GetField(2)->GetFieldType(), CPDF_Field::kTypeComboBox);
}

TEST_F(FormTest, ControlsOnPages) {
  OpenedPdf pdf(LoadingObjects());
  ASSERT_NE(pdf.document(), nullptr);
  CPDF_InteractiveForm form(pdf.document(), false);
  CPDF_Dictionary* page1 = pdf.document()->PageDictAt(0);
  EXPECT_EQ(form.CountPageControls(page1), 2);
  EXPECT_EQ(form.GetPageControl(page1, 1)->GetWidget()->GetObjNum(), 8u);
  EXPECT_EQ(form.GetPageControl(page1, 2), nullptr);
  struct Case {
    float x, y;
    KL_UINT32 widget;  // 0: none
  } cases[] = {{60, 40, 8},  {10, 10, 11}, {100, 50, 8}, {150, 80, 8},
               {20, 20, 11}, {5, 5, 0},    {151, 80, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    CPDF_FormControl* control = form.GetControlAtPoint(page1, c.x, c.y);
    EXPECT_EQ(control ? control->GetWidget()->GetObjNum() : 0u, c.widget);
  }
  struct PageCase {
    KL_INT32 start;
    bool next;
    KL_INT32 found;
  } pages[] = {{0, true, 2}, {0, false, 2}, {2, true, 0},  {1, false, 0},
               {1, true, 2}, {3, true, -1}, {-1, true, -1}};
  for (const PageCase& c : pages)
    EXPECT_EQ(form.GetPageWithWidget(c.start, c.next), c.found) << c.start << " " << c.next;

  // The widget of page 2 joins the form.
  form.FixPageFields(pdf.document()->PageDictAt(1));
  EXPECT_EQ(form.CountFields(), 4);
  EXPECT_EQ(form.CountControls(u"loose"), 1);
  EXPECT_EQ(form.GetPageWithWidget(0, true), 1);
  form.FixPageFields(pdf.document()->PageDictAt(1));
  EXPECT_EQ(form.CountControls(), 5);
  form.ReloadForm();
  EXPECT_EQ(form.CountFields(), 3);
  EXPECT_EQ(form.CountControls(), 4);
}

TEST_F(FormTest, UnnamedKidsRepeatingFTAreWidgets) {
  // A radio group whose widgets repeat "FT" without names of their own.
  OpenedPdf pdf(
      FormObjects(kNoPages, "<< /Fields [4 0 R] >>",
                  {"<< /T (color) /FT /Btn /Ff 49152 /Kids [5 0 R 6 0 R] >>",
                   "<< /FT /Btn /Subtype /Widget /Parent 4 0 R /AS /red /Rect [0 0 9 9] >>",
                   "<< /FT /Btn /Subtype /Widget /Parent 4 0 R /AS /Off /Rect [9 0 18 9] >>"}));
  ASSERT_NE(pdf.document(), nullptr);
  CPDF_InteractiveForm form(pdf.document(), false);
  ASSERT_EQ(form.CountFields(), 1);
  EXPECT_EQ(form.GetField(0)->GetFieldType(), CPDF_Field::kTypeRadioButton);
  EXPECT_EQ(form.CountControls(u"color"), 2);
}

TEST_F(FormTest, OnlyStartingPageHasWidget) {
  OpenedPdf pdf(FormObjects(
      "<< /Type /Pages /Kids [4 0 R 5 0 R] /Count 2 >>", "<< /Fields [6 0 R] >>",
      {"<< /Type /Page /Parent 2 0 R /Annots [6 0 R] >>", "<< /Type /Page /Parent 2 0 R >>",
       "<< /T (x) /FT /Tx /Subtype /Widget /Rect [0 0 1 1] >>"}));
  ASSERT_NE(pdf.document(), nullptr);
  CPDF_InteractiveForm form(pdf.document(), false);
  EXPECT_EQ(form.GetPageWithWidget(0, true), -1);
  EXPECT_EQ(form.GetPageWithWidget(0, false), -1);
  EXPECT_EQ(form.GetPageWithWidget(1, true), 0);
}

TEST_F(FormTest, NoAcroForm) {
  OpenedPdf pdf({"<< /Type /Catalog /Pages 2 0 R >>", kNoPages});
  ASSERT_NE(pdf.document(), nullptr);
  CPDF_InteractiveForm form(pdf.document(), false);
  EXPECT_EQ(form.CountFields(), 0);
  EXPECT_EQ(form.GetField(0), nullptr);
  EXPECT_EQ(form.CountControls(), 0);
  EXPECT_EQ(form.GetFormDict(), nullptr);
  form.ReloadForm();
  EXPECT_FALSE(form.IsModified());
}

TEST_F(FormTest, TypesAndFlags) {
  struct Case {
    const char* entries;
    KL_INT32 type;
    KL_INT32 public_type;
    KL_DWORD flags;
  } cases[] = {
      {"/FT /Btn /Ff 98304", CPDF_Field::kRadioButton, 3, 0},
      {"/FT /Btn /Ff 33603584", CPDF_Field::kRadioButton, 3, 0x300},
      {"/FT /Btn /Ff 65536", CPDF_Field::kPushButton, 1, 0},
      {"/FT /Btn /Ff 7", CPDF_Field::kCheckBox, 2, 7},
      {"/FT /Tx /Ff 34615299", CPDF_Field::kFile, 6, 3},  // file + rich + text bits
      {"/FT /Tx /Ff 33566720", CPDF_Field::kRichText, 6, 0},
      {"/FT /Tx /Ff 8400899", CPDF_Field::kText, 6, 0x703},
      {"/FT /Ch /Ff 393216", CPDF_Field::kComboBox, 4, 0x100},
      {"/FT /Ch /Ff 2097152", CPDF_Field::kListBox, 5, 0x100},
      {"/FT /Sig", CPDF_Field::kSign, 7, 0},
      {"/FT /Foo /Ff 4", CPDF_Field::kUnknown, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    OpenedPdf pdf(FormObjects(kNoPages, "<< /Fields [4 0 R] >>",
                              {std::string("<< /T (f) ") + c.entries + " >>"}));
    ASSERT_NE(pdf.document(), nullptr);
    CPDF_InteractiveForm form(pdf.document(), false);
    CPDF_Field* field = form.GetField(0);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetType(), c.type);
    EXPECT_EQ(field->GetFieldType(), c.public_type);
    EXPECT_EQ(field->GetFlags(), c.flags);
  }
}

// A field (object 4) under a chain of n parents (5 ...), the last of which
// holds the given entries.
std::vector<std::string> ChainObjects(int n, const std::string& top) {
  std::vector<std::string> rest;
  for (int i = 0; i <= n; ++i) {
    std::string dict = "<< /T (p" + std::to_string(i) + ")";
    if (i < n) dict += " /Parent " + std::to_string(5 + i) + " 0 R";
    if (i == n) dict += " " + top;
    rest.push_back(dict + " >>");
  }
  return FormObjects(kNoPages, "<< /Fields [] >>", rest);
}

TEST_F(FormTest, InheritanceDepth) {
  for (int n : {32, 33}) {
    OpenedPdf pdf(ChainObjects(n, "/FT /Tx /Ff 4096"));
    ASSERT_NE(pdf.document(), nullptr);
    CPDF_InteractiveForm form(pdf.document(), false);
    CPDF_Dictionary* leaf = pdf.document()->GetObjectTable()->GetObject(4)->AsDictionary();
    CPDF_Field field(&form, leaf);
    EXPECT_EQ(field.GetFieldType(), n == 32 ? CPDF_Field::kTypeText : CPDF_Field::kTypeUnknown);
    EXPECT_EQ(field.GetFieldFlags(), n == 32 ? 4096 : 0);
    // The full name reads the dictionary and 32 ancestors.
    std::string name = U8(PDF_GetFullFieldName(leaf));
    EXPECT_EQ(name.substr(0, n == 32 ? 4 : 4), n == 32 ? "p32." : "p32.");
    EXPECT_EQ(name.substr(name.size() - 3), ".p0");
  }
}

TEST_F(FormTest, FullNames) {
  OpenedPdf pdf(FormObjects(kNoPages, "<< /Fields [4 0 R] >>",
                            {"<< /T (top) /Kids [5 0 R] >>", "<< /Parent 4 0 R /Kids [6 0 R] >>",
                             "<< /T (x) /FT /Tx /Parent 5 0 R >>",
                             // a Parent cycle
                             "<< /T (c1) /Parent 8 0 R >>", "<< /T (c2) /Parent 7 0 R >>"}));
  ASSERT_NE(pdf.document(), nullptr);
  CPDF_InteractiveForm form(pdf.document(), false);
  ASSERT_EQ(form.CountFields(), 1);
  EXPECT_EQ(U8(form.GetField(0)->GetFullName()), "top.x");
  CPDF_Dictionary* cyclic = pdf.document()->GetObjectTable()->GetObject(7)->AsDictionary();
  // The chain ends where it comes back.
  EXPECT_EQ(U8(PDF_GetFullFieldName(cyclic)), "c2.c1");
  EXPECT_EQ(PDF_GetFieldAttr(cyclic, "FT"), nullptr);
}

// A field whose "Parent" chain comes back is loaded under the names met
// before the repeat.
TEST_F(FormTest, FieldsWhoseParentsLoopAreLoaded) {
  const std::string widget = "/Subtype /Widget /Rect [0 0 10 10] /FT /Tx /V (v)";
  struct Case {
    const char* name;
    const char* fields;
    std::vector<std::string> objects;  // from 4 on
    const char* full_name;
  } cases[] = {
      {"the parent lists the field and names it as its parent",
       "[4 0 R]",
       {"<< /T (p) /Parent 5 0 R " + widget + " >>", "<< /T (q) /Parent 4 0 R /Kids [4 0 R] >>"},
       "q.p"},
      {"the same, listed from the parent",
       "[5 0 R]",
       {"<< /T (p) /Parent 5 0 R " + widget + " >>", "<< /T (q) /Parent 4 0 R /Kids [4 0 R] >>"},
       "q.p"},
      {"its own parent", "[4 0 R]", {"<< /T (s) /Parent 4 0 R " + widget + " >>"}, "s"},
      {"a loop above the field",
       "[4 0 R]",
       {"<< /T (x) /Parent 5 0 R " + widget + " >>", "<< /T (a) /Parent 6 0 R >>",
        "<< /T (b) /Parent 5 0 R >>"},
       "b.a.x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenedPdf pdf(FormObjects(kNoPages, std::string("<< /Fields ") + c.fields + " >>", c.objects));
    ASSERT_NE(pdf.document(), nullptr);
    CPDF_InteractiveForm form(pdf.document(), false);
    ASSERT_EQ(form.CountFields(), 1);
    CPDF_Field* field = form.GetField(0);
    EXPECT_EQ(U8(field->GetFullName()), c.full_name);
    EXPECT_EQ(field->GetFieldType(), CPDF_Field::kTypeText);
    EXPECT_EQ(U8(field->GetValue()), "v");
    EXPECT_EQ(field->CountControls(), 1);
    CKL_WideString name = CKL_WideString::FromUTF8(c.full_name);
    EXPECT_EQ(form.CountFields(name), 1);
  }
}

TEST_F(FormTest, Values) {
  struct Case {
    const char* entries;
    const char* value;
    const char* default_value;
  } cases[] = {
      {"/FT /Tx /V (v) /DV (d)", "v", "d"},
      {"/FT /Tx /DV (d)", "d", "d"},
      {"/FT /Tx /V /Name /DV (d)", "", "d"},
      {"/FT /Tx /V 12", "", ""},
      {"/FT /Tx /V [(first) (second)]", "first", ""},
      {"/FT /Tx /V <FEFF03B1>", "\xCE\xB1", ""},
      {"/FT /Tx /Ff 33554432 /V (v) /DV (d)", "v", "d"},
      {"/FT /Tx /Ff 33554432 /RV (r) /V (v)", "r", ""},
      {"/FT /Tx /Ff 33554432 /DV (d)", "d", "d"},
      {"/FT /Tx /V 5 0 R", "from stream", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    OpenedPdf pdf(FormObjects(kNoPages, "<< /Fields [4 0 R] >>",
                              {std::string("<< /T (f) ") + c.entries + " >>",
                               "<< /Length 11 >>\nstream\nfrom stream\nendstream"}));
    ASSERT_NE(pdf.document(), nullptr);
    CPDF_InteractiveForm form(pdf.document(), false);
    CPDF_Field* field = form.GetField(0);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(U8(field->GetValue()), c.value);
    EXPECT_EQ(U8(field->GetDefaultValue()), c.default_value);
  }
}

TEST_F(FormTest, ANewValueOfARichTextFieldIsTheValueReadBack) {
  // A rich value left beside the new text would be read in its place, by
  // this reader and by others.
  CPDF_InteractiveForm::EnableUpdateAP(false);
  OpenedPdf pdf(FormObjects(kNoPages, "<< /Fields [4 0 R] >>",
                            {"<< /T (f) /FT /Tx /Ff 33554432 /V (old) /RV (<p>old</p>) /DV (d) "
                             "/DS (font: 9pt) >>"}));
  ASSERT_NE(pdf.document(), nullptr);
  CPDF_InteractiveForm form(pdf.document(), false);
  CPDF_Field* field = form.GetField(0);
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->SetValue(u"typed"));
  EXPECT_EQ(U8(field->GetValue()), "typed");
  EXPECT_FALSE(field->GetFieldDict()->HasKey("RV"));
  EXPECT_EQ(S(field->GetDefaultStyle()), "font: 9pt");
  // The default value is not the value: a rich value stays beside it.
  field->GetFieldDict()->PutString("RV", "<p>rich</p>");
  EXPECT_TRUE(field->SetDefaultValue(u"other"));
  EXPECT_EQ(U8(field->GetValue()), "<p>rich</p>");
}

TEST_F(FormTest, SetValueNotifies) {
  CPDF_InteractiveForm::EnableUpdateAP(false);
  OpenedPdf pdf(FormObjects(
      kNoPages, "<< /Fields [4 0 R] >>",
      {"<< /T (f) /FT /Tx /V (old) /I [0] /Parent 5 0 R >>", "<< /T (p) /Kids [4 0 R] >>"}));
  ASSERT_NE(pdf.document(), nullptr);
  CPDF_InteractiveForm form(pdf.document(), false);
  RecordingNotify notify;
  form.SetFormNotify(&notify);
  CPDF_Field* field = form.GetField(0);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(U8(field->GetFullName()), "p.f");

  // A refusal leaves the dictionary byte for byte.
  const std::string before = Text(field->GetFieldDict());
  notify.answer = -1;
  EXPECT_FALSE(field->SetValue(u"new", true));
  EXPECT_EQ(Text(field->GetFieldDict()), before);
  EXPECT_FALSE(form.IsModified());
  EXPECT_EQ(notify.log, (std::vector<std::string>{"BeforeValue p.f=new"}));

  notify.log.clear();
  notify.answer = 0;
  notify.replacement = u"changed";
  EXPECT_TRUE(field->SetValue(u"new", true));
  EXPECT_EQ(notify.log, (std::vector<std::string>{"BeforeValue p.f=new", "AfterValue p.f"}));
  EXPECT_EQ(U8(field->GetValue()), "changed");
  EXPECT_FALSE(field->GetFieldDict()->HasKey("I"));
  EXPECT_TRUE(form.IsModified());

  // Without the notify flag nobody is told; Unicode goes in as UTF-16BE.
  notify.log.clear();
  EXPECT_TRUE(field->SetValue(u"\u65e5\u672c", false));
  EXPECT_TRUE(notify.log.empty());
  EXPECT_EQ(S(field->GetFieldDict()->GetString("V")), std::string("\xFE\xFF\x65\xE5\x67\x2C"));
  EXPECT_TRUE(field->SetDefaultValue(u"dflt"));
  EXPECT_EQ(U8(field->GetDefaultValue()), "dflt");
  // The modified flag is never cleared by the form.
  form.ReloadForm();
  EXPECT_TRUE(form.IsModified());
}

TEST_F(FormTest, Reset) {
  struct Case {
    const char* entries;
    bool result;
    const char* v_after;   // text of V, "-" when absent
    const char* rv_after;  // "-" when absent
    std::vector<std::string> log;
  } cases[] = {
      {"/FT /Tx /V (same) /DV (same)", false, "same", "-", {}},
      {"/FT /Tx /V (v) /DV (d)", true, "d", "-", {"BeforeValue f=d", "AfterValue f"}},
      {"/FT /Tx /V (v)", true, "-", "-", {"BeforeValue f=", "AfterValue f"}},
      {"/FT /Tx /Ff 33554432 /V (d) /DV (d) /RV (r)",
       true,
       "d",
       "d",
       {"BeforeValue f=d", "AfterValue f"}},
      {"/FT /Btn /Ff 65536 /V (v) /DV (d)", true, "d", "-", {"BeforeValue f=d", "AfterValue f"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    OpenedPdf pdf(FormObjects(kNoPages, "<< /Fields [4 0 R] >>",
                              {std::string("<< /T (f) ") + c.entries + " >>"}));
    ASSERT_NE(pdf.document(), nullptr);
    CPDF_InteractiveForm form(pdf.document(), false);
    RecordingNotify notify;
    form.SetFormNotify(&notify);
    CPDF_Field* field = form.GetField(0);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->ResetField(true), c.result);
    const CPDF_Dictionary* dict = field->GetFieldDict();
    EXPECT_EQ(dict->HasKey("V") ? S(dict->GetString("V")) : "-", c.v_after);
    EXPECT_EQ(dict->HasKey("RV") ? S(dict->GetString("RV")) : "-", c.rv_after);
    EXPECT_EQ(notify.log, c.log);
    EXPECT_EQ(form.IsModified(), c.result);
  }
}

TEST_F(FormTest, Attributes) {
  OpenedPdf pdf(FormObjects(kNoPages, "<< /Fields [4 0 R 5 0 R] >>",
                            {"<< /T (t) /FT /Tx /Ff 33554432 /TU (alt) /Kids [6 0 R] >>",
                             "<< /T (c) /FT /Ch /Ff 131072 >>",
                             "<< /Subtype /Widget /Parent 4 0 R /MaxLen 9 /Rect [0 0 1 1] >>"}));
  ASSERT_NE(pdf.document(), nullptr);
  CPDF_InteractiveForm form(pdf.document(), false);
  CPDF_Field* text = form.GetField(0, u"t");
  CPDF_Field* combo = form.GetField(0, u"c");
  ASSERT_TRUE(text && combo);
  EXPECT_EQ(text->GetMaxLen(), 9);  // from the widget
  text->SetMaxLen(-5);
  EXPECT_EQ(text->GetFieldDict()->GetInteger("MaxLen"), 0);
  EXPECT_EQ(text->GetMaxLen(), 0);
  combo->SetMaxLen(5);
  EXPECT_FALSE(combo->GetFieldDict()->HasKey("MaxLen"));

  form.ClearModified();
  text->SetAlternateName(CKL_WideString(u"alt"));
  EXPECT_FALSE(form.IsModified());
  text->SetAlternateName(CKL_WideString(u"other"));
  EXPECT_EQ(U8(text->GetAlternateName()), "other");
  EXPECT_TRUE(form.IsModified());
  text->SetDefaultStyle("font: 12pt");
  EXPECT_EQ(S(text->GetDefaultStyle()), "font: 12pt");
  text->SetDefaultStyle("");
  EXPECT_FALSE(text->GetFieldDict()->HasKey("DS"));
  text->SetFieldFlags(0);
  EXPECT_EQ(text->GetType(), CPDF_Field::kText);

  // Rich text: 64 bytes inline, 65 in an indirect stream.
  text->SetRichTextValue(CKL_ByteString(std::string(64, 'r').c_str()));
  EXPECT_TRUE(text->GetFieldDict()->GetRawValue("RV")->IsString());
  text->SetRichTextValue(CKL_ByteString(std::string(65, 's').c_str()));
  const CPDF_Object* raw = text->GetFieldDict()->GetRawValue("RV");
  ASSERT_TRUE(raw->IsReference());
  const CPDF_Object* stream = raw->Resolve();
  ASSERT_TRUE(stream && stream->IsStream());
  EXPECT_TRUE(stream->IsIndirect());
  EXPECT_EQ(U8(text->GetRichTextValue()), std::string(65, 's'));
}

TEST_F(FormTest, UnicodeNameHelpers) {
  EXPECT_FALSE(PDF_FieldNameHasUnicodePart(u""));
  EXPECT_FALSE(PDF_FieldNameHasUnicodePart(u"a..b\u00e9"));
  EXPECT_TRUE(PDF_FieldNameHasUnicodePart(u"a.\u65e5.b"));
  EXPECT_EQ(S(PDF_WideToUTF16BE(u"")), std::string("\xFE\xFF"));
  EXPECT_EQ(S(PDF_WideToUTF16BE(u"A\u65e5")), std::string("\xFE\xFF\x00\x41\x65\xE5", 6));

  OpenedPdf pdf(FormObjects(kNoPages, "<< /Fields [4 0 R] >>",
                            {"<< /T (top) /Kids [5 0 R 5 0 R 6 0 R] >>",
                             "<< /T (k\xe9) /Parent 4 0 R >>", "<< /Parent 4 0 R >>"}));
  ASSERT_NE(pdf.document(), nullptr);
  CPDF_IndirectObjectTable* table = pdf.document()->GetObjectTable();
  CPDF_Dictionary* top = table->GetObject(4)->AsDictionary();
  EXPECT_FALSE(PDF_FieldTreeHasUnicodeName(top));
  PDF_ConvertFieldTreeNamesToUnicode(top);
  EXPECT_EQ(S(top->GetString("T")), std::string("\xFE\xFF\x00t\x00o\x00p", 8));
  EXPECT_EQ(S(table->GetObject(5)->AsDictionary()->GetString("T")),
            std::string("\xFE\xFF\x00k\x00\xe9", 6));
  EXPECT_FALSE(table->GetObject(6)->AsDictionary()->HasKey("T"));
  EXPECT_TRUE(PDF_FieldTreeHasUnicodeName(top));
}

TEST_F(FormTest, HostileTrees) {
  // A 32-level DAG whose every Kids array lists the next level twice.
  std::vector<std::string> rest;
  for (int i = 0; i < 33; ++i) {
    const std::string next = std::to_string(5 + i) + " 0 R";
    rest.push_back(i < 32
                       ? "<< /T (n" + std::to_string(i) + ") /Kids [" + next + " " + next + "] >>"
                       : "<< /T (leaf) /FT /Tx >>");
  }
  std::string dots(100000, '.');
  std::string parts = "q";
  for (int i = 1; i < 50000; ++i) parts += ".q";
  rest.push_back("<< /T (" + dots + ") /FT /Tx >>");                // 37
  rest.push_back("<< /T (" + parts + ") /FT /Tx >>");               // 38
  rest.push_back("<< /T (a.b) /FT /Tx >>");                         // 39
  rest.push_back("<< /T (a) /FT /Tx >>");                           // 40
  rest.push_back("<< /T (cyc) /Parent 42 0 R /FT /Tx >>");          // 41
  rest.push_back("<< /T (cyc2) /Parent 41 0 R /Kids [41 0 R] >>");  // 42
  OpenedPdf pdf(
      FormObjects(kNoPages, "<< /Fields [4 0 R 37 0 R 38 0 R 39 0 R 40 0 R 42 0 R] >>", rest));
  ASSERT_NE(pdf.document(), nullptr);
  CPDF_InteractiveForm form(pdf.document(), false);
  // The DAG ends at depth 32 (the leaf sits at 33); "a" hides "a.b"; the
  // long name is stored but deeper than counting goes; the Parent cycle
  // ends at its repeat.
  EXPECT_EQ(form.CountFields(), 3);
  EXPECT_EQ(form.CountFields(u"a"), 1);
  EXPECT_NE(form.GetField(0, u"a"), nullptr);
  EXPECT_EQ(form.CountFields(u"n0"), 0);
  EXPECT_EQ(form.CountFields(u"cyc2.cyc"), 1);
  form.ReloadForm();
  EXPECT_EQ(form.CountFields(), 3);
  // Everything the form made is freed by the destructor (checked by the
  // leak sanitizer).
}

}  // namespace
}  // namespace interactiveform_test
