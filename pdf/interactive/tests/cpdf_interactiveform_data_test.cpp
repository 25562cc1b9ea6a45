// Whole-form operations: reset, required fields, NeedAppearances, the
// calculation order, and FDF export and import (hostile FDF included).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/kl_encoding.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_fdfdocument.h"
#include "pdf/document/tests/pdf_test_util.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/ipdf_formnotify.h"
#include "pdf/interactive/pdf_formdata.h"
#include "pdf/interactive/tests/widget_test_util.h"

namespace {

using interactive_test::OpenedPdf;

std::string S(const CKL_ByteString& text) { return static_cast<const char*>(text); }
std::string U(const CKL_WideString& text) { return static_cast<const char*>(text.UTF8Encode()); }

// Records the calls and answers Before* with `answer`.
class Recorder : public IPDF_FormNotify {
 public:
  KL_INT32 BeforeValueChange(CPDF_Field*, CKL_WideString&) override { return Log("bv"); }
  KL_INT32 AfterValueChange(CPDF_Field*) override { return Log("av", 0); }
  KL_INT32 BeforeSelectionChange(CPDF_Field*, CKL_WideString&) override { return Log("bs"); }
  KL_INT32 AfterSelectionChange(CPDF_Field*) override { return Log("as", 0); }
  KL_INT32 AfterCheckedStatusChange(CPDF_Field*, const std::vector<KL_BYTE>&) override {
    return Log("ac", 0);
  }
  KL_INT32 BeforeFormReset(CPDF_InteractiveForm*) override { return Log("br"); }
  KL_INT32 AfterFormReset(CPDF_InteractiveForm*) override { return Log("ar", 0); }
  KL_INT32 BeforeFormImportData(CPDF_InteractiveForm*) override { return Log("bi"); }
  KL_INT32 AfterFormImportData(CPDF_InteractiveForm*) override { return Log("ai", 0); }
  KL_INT32 answer = 0;
  std::string calls;

 private:
  KL_INT32 Log(const char* name, KL_INT32 result = 1) {
    calls += std::string(calls.empty() ? "" : " ") + name;
    return result == 1 ? answer : result;
  }
};

// Fields (objects 5 on, all top level and widgets of page 3), the
// AcroForm 4 with extra entries.
std::vector<std::string> Form(const std::vector<std::string>& fields,
                              const std::string& form_extra = "") {
  std::string refs;
  for (size_t i = 0; i < fields.size(); ++i) refs += std::to_string(5 + i) + " 0 R ";
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R >>",
                                      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
                                      "<< /Fields [" + refs + "] " + form_extra + " >>"};
  for (const std::string& field : fields) objects.push_back("<< " + field + " >>");
  return objects;
}

std::unique_ptr<CFDF_Document> Fdf(const std::string& fdf_dict,
                                   const std::vector<std::string>& more = {},
                                   std::string* keep = nullptr) {
  std::string text = "%FDF-1.2\n1 0 obj\n<< /FDF " + fdf_dict + " >>\nendobj\n";
  for (size_t i = 0; i < more.size(); ++i)
    text += std::to_string(2 + i) + " 0 obj\n" + more[i] + "\nendobj\n";
  text += "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
  *keep = text;
  return CFDF_Document::ParseMemory(reinterpret_cast<const KL_BYTE*>(keep->data()),
                                    static_cast<KL_UINT32>(keep->size()));
}

// Whether the object or anything below it (not following references) is a
// reference.
bool HoldsReference(const CPDF_Object* object) {
  if (!object) return false;
  if (object->IsReference()) return true;
  if (const CPDF_Array* array = object->AsArray()) {
    for (KL_INT32 i = 0; i < array->GetCount(); ++i)
      if (HoldsReference(array->GetRawValue(i))) return true;
  }
  if (const CPDF_Dictionary* dict = object->AsDictionary()) {
    KL_POSITION position = dict->FirstPosition();
    while (position) {
      CKL_ByteString key;
      if (HoldsReference(dict->NextEntry(position, key))) return true;
    }
  }
  return false;
}

class FormDataTest : public widget_test::WidgetSuite {};

TEST_F(FormDataTest, ResetWithRefusalAndLists) {
  OpenedPdf pdf(Form({"/FT /Tx /T (a) /V (x) /DV (d)", "/FT /Tx /T (b) /V (y) /DV (e)"}));
  CPDF_InteractiveForm form(pdf.document(), false);
  Recorder notify;
  form.SetFormNotify(&notify);
  notify.answer = -1;
  EXPECT_FALSE(form.ResetForm(true));
  EXPECT_EQ(notify.calls, "br");
  EXPECT_EQ(U(form.GetField(0)->GetValue()), "x");
  notify.answer = 0;
  notify.calls.clear();
  std::vector<CPDF_Field*> list = {form.GetField(1)};
  EXPECT_TRUE(form.ResetFields(list, false, true));
  EXPECT_EQ(U(form.GetField(0)->GetValue()), "d");
  EXPECT_EQ(U(form.GetField(1)->GetValue()), "y");
  EXPECT_EQ(notify.calls, "br bv av ar");
  EXPECT_TRUE(form.ResetFields(list, true, false));
  EXPECT_EQ(U(form.GetField(1)->GetValue()), "e");
}

TEST_F(FormDataTest, RequiredFields) {
  // A required text with an inherited value, a required radio without V,
  // required check box and list box without values, a required text set.
  std::vector<std::string> objects =
      Form({"/FT /Btn /Ff 2 /T (cb)", "/FT /Ch /Ff 2 /T (lb) /Opt [(a)]",
            "/T (parent) /V (inherited) /Kids [11 0 R]", "/FT /Btn /Ff 32770 /T (radio)",
            "/FT /Tx /Ff 2 /T (set) /V (v)", "/FT /Tx /Ff 6 /T (noexport)"});
  objects.push_back("<< /FT /Tx /Ff 2 /T (kid) /Parent 7 0 R >>");
  OpenedPdf pdf(objects);
  CPDF_InteractiveForm form(pdf.document(), false);
  CPDF_Field* first = form.CheckRequiredFields(nullptr, true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(U(first->GetFullName()), "parent.kid");
  std::vector<CPDF_Field*> list = {first};
  CPDF_Field* next = form.CheckRequiredFields(&list, false);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(U(next->GetFullName()), "radio");
  EXPECT_EQ(form.CheckRequiredFields(nullptr, false), nullptr);
  list = {form.GetField(0, u"set")};
  EXPECT_EQ(form.CheckRequiredFields(&list, true), nullptr);
}

TEST_F(FormDataTest, ARequiredTextHeldInAStreamIsFilled) {
  std::vector<std::string> objects =
      Form({"/FT /Tx /Ff 2 /T (long) /V 7 0 R", "/FT /Tx /Ff 2 /T (blank) /V 8 0 R"});
  objects.push_back("<< /Length 4 >>\nstream\ntext\nendstream");
  objects.push_back("<< /Length 0 >>\nstream\n\nendstream");
  OpenedPdf pdf(objects);
  CPDF_InteractiveForm form(pdf.document(), false);
  CPDF_Field* missing = form.CheckRequiredFields(nullptr, true);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(U(missing->GetFullName()), "blank");
}

TEST_F(FormDataTest, CalculationOrderMoves) {
  struct Case {
    int field;
    KL_INT32 to;
    KL_INT32 answer;
    const char* order;
  } cases[] = {{0, 2, 1, "yxz"}, {0, 3, 2, "yzx"},  {2, 0, 0, "zxy"},
               {1, 1, 1, "xyz"}, {0, -1, 2, "yzx"}, {0, 9, 2, "yzx"}};
  for (const Case& c : cases) {
    OpenedPdf pdf(
        Form({"/FT /Tx /T (x)", "/FT /Tx /T (y)", "/FT /Tx /T (z)"}, "/CO [5 0 R 6 0 R 7 0 R]"));
    CPDF_InteractiveForm form(pdf.document(), false);
    CPDF_Field* fields[] = {form.GetField(0, u"x"), form.GetField(0, u"y"), form.GetField(0, u"z")};
    EXPECT_EQ(form.MoveFieldInCalculationOrder(fields[c.field], c.to), c.answer);
    std::string order;
    for (KL_INT32 i = 0; i < form.CountFieldsInCalculationOrder(); ++i)
      order += U(form.GetFieldInCalculationOrder(i)->GetFullName());
    EXPECT_EQ(order, c.order) << c.field << " to " << c.to;
  }
  OpenedPdf pdf(Form({"/FT /Tx /T (x)", "/FT /Tx /T (y)"}));
  CPDF_InteractiveForm form(pdf.document(), false);
  CPDF_Field* x = form.GetField(0, u"x");
  CPDF_Field* y = form.GetField(0, u"y");
  EXPECT_EQ(form.CountFieldsInCalculationOrder(), 0);
  EXPECT_EQ(form.FindFieldInCalculationOrder(x), -1);
  EXPECT_EQ(form.MoveFieldInCalculationOrder(x, 0), -1);
  EXPECT_EQ(form.InsertFieldInCalculationOrder(x, 5), 0);
  EXPECT_EQ(form.InsertFieldInCalculationOrder(y, 0), 0);
  form.ClearModified();
  EXPECT_EQ(form.InsertFieldInCalculationOrder(x, 0), 1);
  EXPECT_FALSE(form.IsModified());
  EXPECT_EQ(form.InsertFieldInCalculationOrder(nullptr, 0), -1);
  form.RemoveFieldFromCalculationOrder(y);
  EXPECT_EQ(form.CountFieldsInCalculationOrder(), 1);
  EXPECT_EQ(form.GetFieldInCalculationOrder(0), x);
  EXPECT_EQ(form.GetFieldInCalculationOrder(-1), nullptr);
}

// A field written inline in "Fields" moves into the object table when the
// calculation order lists it: its old slot and the order both refer to it,
// so it has one owner and the document frees it once.
TEST_F(FormDataTest, CalculationOrderTakesAnInlineField) {
  OpenedPdf pdf({"<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R >>",
                 "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                 "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
                 "<< /Fields [<< /FT /Tx /T (x) >>] >>"});
  CPDF_InteractiveForm form(pdf.document(), false);
  CPDF_Field* x = form.GetField(0, u"x");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(form.InsertFieldInCalculationOrder(x, 0), 0);
  CPDF_Dictionary* dict = x->GetFieldDict();
  EXPECT_NE(dict->GetObjNum(), 0u);
  CPDF_Array* fields = form.GetFormDict()->GetArray("Fields");
  ASSERT_NE(fields, nullptr);
  ASSERT_NE(fields->GetRawValue(0), nullptr);
  EXPECT_NE(fields->GetRawValue(0)->AsReference(), nullptr);
  EXPECT_EQ(fields->GetDict(0), dict);
  EXPECT_EQ(form.GetFieldInCalculationOrder(0), x);
}

TEST_F(FormDataTest, NeedAppearancesCreatesTheForm) {
  OpenedPdf pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>"});
  CPDF_InteractiveForm form(pdf.document(), false);
  EXPECT_FALSE(form.NeedAppearances());
  form.SetNeedAppearances(true);
  EXPECT_TRUE(form.NeedAppearances());
  EXPECT_TRUE(form.IsGenerateAPEnabled());
  EXPECT_FALSE(form.IsModified());
  ASSERT_NE(form.GetFormDict(), nullptr);
  EXPECT_EQ(form.GetFormDict()->GetDict("DR")->GetDict("Font")->GetCount(), 1);
  form.SetNeedAppearances(false);
  EXPECT_FALSE(form.NeedAppearances());
  EXPECT_FALSE(form.IsGenerateAPEnabled());
}

// The exported FDF's "Fields" as "name=value" lines (a name value with a
// "/"; "-" without "V").
std::string Exported(const CFDF_Document* fdf) {
  const CPDF_Array* fields = fdf->GetRoot()->GetDict("FDF")->GetArray("Fields");
  std::string text;
  for (KL_INT32 i = 0; i < fields->GetCount(); ++i) {
    const CPDF_Dictionary* field = fields->GetDict(i);
    const CPDF_Object* v = field->GetValue("V");
    text += U(field->GetWideText("T")) + "=" +
            (!v            ? "-"
             : v->IsName() ? "/" + S(v->GetString())
                           : S(v->GetString())) +
            "\n";
  }
  return text;
}

TEST_F(FormDataTest, ExportSelectsFieldsAndValueForms) {
  // Objects 5-12 the fields; 13 the kid of p, 14 the check box widget,
  // 15-16 the radio widgets, 17 an empty appearance.
  std::vector<std::string> extra = {
      "<< /FT /Tx /T (kid) /Parent 10 0 R /V (kv) >>",
      "<< /Subtype /Widget /Parent 6 0 R /AS /Off /AP << /N << /Yes 17 0 R /Off 17 0 R >> >> >>",
      "<< /Subtype /Widget /Parent 7 0 R /AS /Off /AP << /N << /0 17 0 R /Off 17 0 R >> >> >>",
      "<< /Subtype /Widget /Parent 7 0 R /AS /1 /AP << /N << /1 17 0 R /Off 17 0 R >> >> >>",
      "<< /Length 0 >>\nstream\n\nendstream"};
  std::vector<std::string> objects = Form(
      {"/FT /Tx /Ff 2 /T (reqempty)", "/FT /Btn /Ff 2 /T (reqcheck) /V /Off /Kids [14 0 R]",
       "/FT /Btn /Ff 32768 /T (radio) /V /1 /Opt [(a) (b)] "
       "/Kids [15 0 R 16 0 R]",
       "/FT /Btn /Ff 65536 /T (push)", "/FT /Tx /Ff 4 /T (noexport) /V (n)",
       "/T (p) /Kids [13 0 R]", "/FT /Tx /T (plain) /V (text)", "/FT /Ch /T (multi) /V [(a) (b)]"});
  objects.insert(objects.end(), extra.begin(), extra.end());
  OpenedPdf form_pdf(objects);
  CPDF_InteractiveForm form(form_pdf.document(), false);
  std::unique_ptr<CFDF_Document> fdf = form.ExportToFDF(CKL_WideString(), {}, false, true);
  ASSERT_NE(fdf, nullptr);
  EXPECT_EQ(Exported(fdf.get()), "reqcheck=/Off\nradio=b\np.kid=kv\nplain=text\nmulti=\n");
  const CPDF_Array* multi =
      fdf->GetRoot()->GetDict("FDF")->GetArray("Fields")->GetDict(4)->GetArray("V");
  ASSERT_NE(multi, nullptr);
  EXPECT_EQ(multi->GetCount(), 2);
  // Include mode with one listed field.
  std::unique_ptr<CFDF_Document> one =
      form.ExportToFDF(CKL_WideString(), {form.GetField(0, u"plain")}, true, true);
  EXPECT_EQ(Exported(one.get()), "plain=text\n");
  EXPECT_FALSE(one->GetRoot()->GetDict("FDF")->HasKey("F"));
  // The simple "F": Windows paths in PDF form, POSIX paths as they are.
  struct PathCase {
    const char16_t* path;
    const char* f;
  } paths[] = {{u"D:\\docs\\a.pdf", "/D/docs/a.pdf"}, {u"/home/u/a.pdf", "/home/u/a.pdf"}};
  for (const PathCase& c : paths) {
    std::unique_ptr<CFDF_Document> with_path = form.ExportToFDF(CKL_WideString(c.path), true);
    const CPDF_Dictionary* fdf_dict = with_path->GetRoot()->GetDict("FDF");
    EXPECT_EQ(S(fdf_dict->GetString("F")), c.f);
    EXPECT_EQ(U(fdf_dict->GetWideText("UF")), c.f);
  }
  std::unique_ptr<CFDF_Document> spec = form.ExportToFDF(CKL_WideString(u"/home/u/a.pdf"), false);
  EXPECT_EQ(S(spec->GetRoot()->GetDict("FDF")->GetDict("F")->GetString("Type")), "Filespec");
  CKL_ByteTextBuf text;
  EXPECT_TRUE(spec->WriteTo(text));
}

TEST_F(FormDataTest, RequiredFieldsWithAValueOfAnyFormAreExported) {
  // Required fields whose values are a selection array or a stream hold a
  // value as much as a string does; only empty ones are left out.
  std::vector<std::string> objects =
      Form({"/FT /Ch /Ff 2097154 /T (many) /Opt [(a) (b) (c)] /V [(a) (c)] /I [0 2]",
            "/FT /Ch /Ff 2097154 /T (none) /Opt [(a)] /V []", "/FT /Tx /Ff 2 /T (long) /V 9 0 R",
            "/FT /Tx /Ff 2 /T (emptystream) /V 10 0 R"});
  objects.push_back("<< /Length 4 >>\nstream\ntext\nendstream");
  objects.push_back("<< /Length 0 >>\nstream\n\nendstream");
  OpenedPdf pdf(objects);
  CPDF_InteractiveForm form(pdf.document(), false);
  std::unique_ptr<CFDF_Document> fdf = form.ExportToFDF(CKL_WideString(), true);
  ASSERT_NE(fdf, nullptr);
  EXPECT_EQ(Exported(fdf.get()), "many=\nlong=text\n");
  CPDF_Field* many = form.GetField(0, u"many");
  many->ClearSelection(false);
  EXPECT_TRUE(form.ImportFromFDF(fdf.get(), false));
  ASSERT_EQ(many->CountSelectedItems(), 2);
  EXPECT_TRUE(many->IsItemSelected(0));
  EXPECT_TRUE(many->IsItemSelected(2));
}

TEST_F(FormDataTest, ExportEmbedsOnlyApprovedFiles) {
  pdf_test::TempDir dir("fdf-files");
  const std::string file = (dir.path() / "data:").string();
  std::ofstream(file, std::ios::binary) << "file contents";
  const std::string missing = (dir.path() / "missing.txt").string();
  OpenedPdf pdf(Form({"/FT /Tx /Ff 1048576 /T (f) /V (" + file + ")",
                      "/FT /Tx /Ff 1048576 /T (g) /V (" + missing + ")"}));
  CPDF_InteractiveForm form(pdf.document(), false);
  // Unapproved: the document named the file, not the user.
  EXPECT_EQ(Exported(form.ExportToFDF(CKL_WideString(), true).get()), "f=-\ng=-\n");
  CPDF_Field* f = form.GetField(0, u"f");
  CPDF_Field* g = form.GetField(0, u"g");
  form.ApproveFileSelectPath(f, CKL_WideString::FromUTF8(file.c_str()));
  form.ApproveFileSelectPath(g, CKL_WideString::FromUTF8(missing.c_str()));
  std::unique_ptr<CFDF_Document> fdf = form.ExportToFDF(CKL_WideString(), true);
  const CPDF_Array* fields = fdf->GetRoot()->GetDict("FDF")->GetArray("Fields");
  const CPDF_Dictionary* spec = fields->GetDict(0)->GetDict("V");
  ASSERT_NE(spec, nullptr);
  EXPECT_TRUE(fields->GetDict(0)->GetRawValue("V")->IsReference());
  EXPECT_EQ(S(spec->GetString("Type")), "Filespec");
  EXPECT_EQ(U(spec->GetWideText("UF")), "Embedded File");
  const CPDF_Stream* stream = spec->GetDict("EF")->GetStream("F");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->GetDict()->GetInteger("DL"), 13);
  EXPECT_EQ(fields->GetDict(1)->GetValue("V"), nullptr);
  // A value changed after the approval is not sent.
  f->SetValue(CKL_WideString::FromUTF8(missing.c_str()));
  EXPECT_EQ(form.ExportToFDF(CKL_WideString(), true)
                ->GetRoot()
                ->GetDict("FDF")
                ->GetArray("Fields")
                ->GetDict(0)
                ->GetValue("V"),
            nullptr);
}

TEST_F(FormDataTest, ImportByFullNameEncodingsAndOptions) {
  OpenedPdf pdf(Form(
      {"/T (a) /Kids [7 0 R]", "/FT /Ch /T (list) /Opt [(x)]", "/FT /Tx /T (b) /Parent 5 0 R"}));
  CPDF_InteractiveForm form(pdf.document(), false);
  Recorder notify;
  form.SetFormNotify(&notify);
  std::string keep;
  // Kids a/b, a list box with Opt, an unknown field and one without V.
  auto fdf =
      Fdf("<< /Fields [<< /T (a) /Kids [<< /T (b) /V (one) >>] >> "
          "<< /T (list) /V (y) /Opt [(y) (z)] >> << /T (nothing) /V (n) >> "
          "<< /T (a.b) >>] >>",
          {}, &keep);
  ASSERT_NE(fdf, nullptr);
  EXPECT_TRUE(form.ImportFromFDF(fdf.get(), true));
  EXPECT_EQ(U(form.GetField(0, u"a.b")->GetValue()), "one");
  CPDF_Field* list = form.GetField(0, u"list");
  EXPECT_EQ(list->CountOptions(), 2);
  EXPECT_EQ(notify.calls, "bi bv av bs as ai");
  // Shift-JIS from "Encoding", then a byte-order mark and PDFDocEncoding
  // bytes without it.
  std::string keep2;
  auto sjis = Fdf("<< /Encoding /Shift-JIS /Fields [<< /T (a.b) /V <93FA967B> >>] >>", {}, &keep2);
  EXPECT_TRUE(form.ImportFromFDF(sjis.get(), false));
  EXPECT_EQ(U(form.GetField(0, u"a.b")->GetValue()), "日本");
  EXPECT_EQ(S(form.GetFDFEncoding()), "Shift-JIS");
  std::string keep3;
  auto plain =
      Fdf("<< /Fields [<< /T (a.b) /V <E9> >> << /T (list) /V <FEFF0078> >>] >>", {}, &keep3);
  EXPECT_TRUE(form.ImportFromFDF(plain.get(), false));
  EXPECT_EQ(U(form.GetField(0, u"a.b")->GetValue()), "é");
  EXPECT_EQ(S(form.GetFDFEncoding()), "");
  // A refused start changes no field but takes the encoding.
  notify.answer = -1;
  std::string keep4;
  auto refused = Fdf("<< /Encoding /GBK /Fields [<< /T (a.b) /V (two) >>] >>", {}, &keep4);
  EXPECT_FALSE(form.ImportFromFDF(refused.get(), true));
  EXPECT_EQ(U(form.GetField(0, u"a.b")->GetValue()), "é");
  EXPECT_EQ(S(form.GetFDFEncoding()), "GBK");
  EXPECT_FALSE(form.ImportFromFDF(nullptr, false));
}

TEST_F(FormDataTest, MultipleSelectionsSurviveARoundTrip) {
  OpenedPdf pdf(Form({"/FT /Ch /Ff 2097152 /T (many) /Opt [(a) (b) (c)] /V [(a) (c)] /I [0 2]"}));
  CPDF_InteractiveForm form(pdf.document(), false);
  std::unique_ptr<CFDF_Document> fdf = form.ExportToFDF(CKL_WideString(), true);
  CPDF_Field* many = form.GetField(0);
  many->ClearSelection(false);
  EXPECT_EQ(many->CountSelectedItems(), 0);
  EXPECT_TRUE(form.ImportFromFDF(fdf.get(), false));
  ASSERT_EQ(many->CountSelectedItems(), 2);
  EXPECT_TRUE(many->IsItemSelected(0));
  EXPECT_TRUE(many->IsItemSelected(2));
}

TEST_F(FormDataTest, ImportedSelectionArrays) {
  struct Case {
    const char* flags;
    const char* fdf_value;
    std::vector<KL_INT32> selected;
  } cases[] = {
      {"/Ff 2097152", "[(c) (zz) (a) (c)]", {0, 2}},
      {"/Ff 2097152", "[(zz)]", {}},
      // A list of one selection keeps the last value it has.
      {"", "[(a) (c) (zz)]", {2}},
  };
  for (const Case& c : cases) {
    OpenedPdf pdf(Form({std::string("/FT /Ch /T (l) /Opt [(a) (b) (c)] /V (b) ") + c.flags}));
    CPDF_InteractiveForm form(pdf.document(), false);
    std::string keep;
    auto fdf = Fdf(std::string("<< /Fields [<< /T (l) /V ") + c.fdf_value + " >>] >>", {}, &keep);
    ASSERT_NE(fdf, nullptr);
    EXPECT_TRUE(form.ImportFromFDF(fdf.get(), false));
    EXPECT_EQ(form.GetField(0)->GetSelectedIndices(), c.selected) << c.flags << c.fdf_value;
  }
}

TEST_F(FormDataTest, HostileFdfImportsEndAndKeepNoReferences) {
  OpenedPdf pdf(Form({"/FT /Ch /T (list) /Opt [(x)]", "/FT /Tx /T (t)"}));
  std::unique_ptr<CPDF_InteractiveForm> form(new CPDF_InteractiveForm(pdf.document(), false));
  // 32 levels, each listing the next twice: 2^32 paths, 33 dictionaries.
  std::vector<std::string> levels;
  for (int i = 0; i < 33; ++i) {
    const std::string next = std::to_string(3 + i) + " 0 R";
    levels.push_back(i < 32
                         ? "<< /T (l" + std::to_string(i) + ") /Kids [" + next + " " + next + "] >>"
                         : "<< /T (t) /V (deep) >>");
  }
  std::string keep;
  auto dag = Fdf(
      "<< /Fields [2 0 R] >>",
      [&] {
        std::vector<std::string> objects = {"<< /T (top) /Kids [3 0 R 3 0 R] >>"};
        objects.insert(objects.end(), levels.begin(), levels.end());
        return objects;
      }(),
      &keep);
  ASSERT_NE(dag, nullptr);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(form->ImportFromFDF(dag.get(), false));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // "Opt" and "V" that contain themselves; then 40 levels of nesting.
  std::string keep2;
  auto loops = Fdf("<< /Fields [<< /T (list) /V 2 0 R /Opt 3 0 R >> << /T (t) /V 2 0 R >>] >>",
                   {"[(v) 2 0 R]", "[(o) [(p) 3 0 R]]"}, &keep2);
  ASSERT_NE(loops, nullptr);
  EXPECT_TRUE(form->ImportFromFDF(loops.get(), false));
  // 40 levels of Kids, each its own object: the import stops at depth 32.
  std::vector<std::string> chain;
  for (int i = 0; i < 40; ++i)
    chain.push_back("<< /T (n" + std::to_string(i) + ") /Kids [" + std::to_string(3 + i) +
                    " 0 R] >>");
  chain.push_back("<< /T (t) /V (n) >>");
  std::string keep3;
  auto deep = Fdf("<< /Fields [2 0 R] >>", chain, &keep3);
  ASSERT_NE(deep, nullptr);
  EXPECT_TRUE(form->ImportFromFDF(deep.get(), false));
  loops.reset();
  dag.reset();
  // The copied "Opt" refers to nothing of the freed FDF.
  const CPDF_Dictionary* list = form->GetField(0, u"list")->GetFieldDict();
  EXPECT_FALSE(HoldsReference(list->GetRawValue("Opt")));
  ASSERT_NE(list->GetArray("Opt"), nullptr);
  EXPECT_EQ(S(list->GetArray("Opt")->GetString(0)), "o");
  pdf_test::TempDir dir("fdf-hostile");
  const std::string path = (dir.path() / "after.pdf").string();
  form.reset();
  ASSERT_TRUE(widget_test::SaveCopy(pdf.document(), path));
  int status = -1;
  const std::string check = pdf_test::RunTool("qpdf --check " + path, &status);
  EXPECT_EQ(status, 0) << check;
}

TEST_F(FormDataTest, CopiesForAnotherDocumentCutLoops) {
  std::string keep;
  auto fdf = Fdf("<< >>", {"[(a) 2 0 R << /K 2 0 R /L 3 0 R >>]", "(leaf)"}, &keep);
  CPDF_Object* copy = PDF_CopyForOtherDocument(fdf->GetObject(2));
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(HoldsReference(copy));
  const CPDF_Array* array = copy->AsArray();
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->GetCount(), 3);
  EXPECT_EQ(array->GetRawValue(1)->GetType(), CPDF_Object::kNull);
  EXPECT_EQ(S(array->GetDict(2)->GetString("L")), "leaf");
  copy->Release();
}

}  // namespace
