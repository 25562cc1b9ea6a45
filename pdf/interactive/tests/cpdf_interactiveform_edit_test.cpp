// Form structure editing: name checks, new fields and widgets, splitting a
// merged field, renames (with the refusals that change nothing), deletion
// and the hierarchy read by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/tests/pdf_test_util.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/tests/widget_test_util.h"

namespace cpdf_interactiveform_edit_test {

namespace {

using interactive_test::OpenedPdf;

std::string U(const CKL_WideString& text) { return static_cast<const char*>(text.UTF8Encode()); }

// A form whose "Fields" are objects 5 on; page 3 lists no annotations.
std::vector<std::string> Form(const std::vector<std::string>& objects, const std::string& fields) {
  std::vector<std::string> all = {"<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R >>",
                                  "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
                                  "<< /Fields [" + fields + "] >>"};
  all.insert(all.end(), objects.begin(), objects.end());
  return all;
}

// The "T" texts of the AcroForm "Fields" entries.
std::string TopNames(const CPDF_InteractiveForm& form) {
  std::string names;
  for (KL_INT32 i = 0; i < form.CountInternalFields(CKL_WideString()); ++i) {
    const CPDF_Dictionary* dict = form.GetInternalField(i, CKL_WideString());
    names += (names.empty() ? "" : " ") + U(dict->GetWideText("T"));
  }
  return names;
}

// Fields 5 "a" with kid 6 "b" (a text field with two widgets 7 and 8), and
// 9 "z" an empty intermediate.
std::vector<std::string> TwoWidgetForm() {
  return Form({"<< /T (a) /Kids [6 0 R] >>",
               "<< /T (b) /FT /Tx /Ff 4096 /V (val) /DV (dv) /DA (/Helv 9 Tf 0 g) /Parent 5 0 R "
               "/Kids [7 0 R 8 0 R] >>",
               "<< /Type /Annot /Subtype /Widget /Parent 6 0 R /Rect [0 0 10 10] >>",
               "<< /Type /Annot /Subtype /Widget /Parent 6 0 R /Rect [0 20 10 30] >>",
               "<< /T (z) /Kids [] >>"},
              "5 0 R 9 0 R");
}

class FormEditTest : public widget_test::WidgetSuite {};

TEST_F(FormEditTest, CompareAndValidateNames) {
  struct CompareCase {
    const char16_t* a;
    const char16_t* b;
    KL_INT32 result;
  } compares[] = {{u"a.b", u"a.b", 1},
                  {u"a.b", u"a.c", 0},
                  {u"a", u"a.b", 2},
                  {u"a.b", u"a", 3},
                  {u"ab", u"c", 0}};
  for (const CompareCase& c : compares)
    EXPECT_EQ(CPDF_InteractiveForm::CompareFieldNames(c.a, c.b), c.result)
        << U(c.a) << " " << U(c.b);
  OpenedPdf pdf(TwoWidgetForm());
  const CPDF_InteractiveForm form(pdf.document(), false);
  struct Case {
    const char16_t* name;
    KL_INT32 type;
    bool valid;
    const char* normalised;
  } cases[] = {
      {u" ..x .. y.. ", 6, true, "x.y"},
      {u".x..y.", 6, true, "x.y"},
      {u"a", 6, false, ""},
      {u"a.b.c", 6, false, ""},
      {u"a.b", 6, true, "a.b"},
      {u"a.b", 2, false, ""},
      {u"...", 6, false, ""},
      {u"", 6, false, ""},
  };
  for (const Case& c : cases) {
    CKL_WideString name(c.name);
    EXPECT_EQ(form.ValidateFieldName(name, c.type), c.valid) << U(c.name);
    if (c.valid) {
      EXPECT_EQ(U(name), c.normalised) << U(c.name);
    }
  }
}

TEST_F(FormEditTest, NewFieldsAndWidgets) {
  OpenedPdf pdf(TwoWidgetForm());
  CPDF_InteractiveForm form(pdf.document(), false);
  // A new field under an existing intermediate, then a second widget for it
  // splits the merged field.
  CPDF_FormControl* first = form.NewControl(u"a.c", 6);
  ASSERT_NE(first, nullptr);
  CPDF_Field* c = form.GetField(0, u"a.c");
  ASSERT_NE(c, nullptr);
  CPDF_Dictionary* merged = c->GetFieldDict();
  EXPECT_EQ(merged->GetString("Subtype"), "Widget");
  merged->PutString("V", "cv");
  CPDF_FormControl* second = form.NewControl(u"a.c", 6);
  ASSERT_NE(second, nullptr);
  CPDF_Dictionary* split = c->GetFieldDict();
  EXPECT_NE(split, merged);
  EXPECT_EQ(U(split->GetWideText("T")), "c");
  EXPECT_EQ(split->GetString("V"), "cv");
  EXPECT_FALSE(merged->HasKey("T"));
  EXPECT_FALSE(merged->HasKey("V"));
  EXPECT_EQ(merged->GetDict("Parent"), split);
  EXPECT_EQ(split->GetArray("Kids")->GetCount(), 2);
  EXPECT_EQ(c->CountControls(), 2);
  // The new dictionary took the old one's entry, at the end of a's Kids.
  const CPDF_Array* kids = form.GetInternalField(0, u"")->GetArray("Kids");
  EXPECT_EQ(kids->GetDict(kids->GetCount() - 1), split);
  EXPECT_EQ(form.CountInternalFields(u"a"), 2);
  EXPECT_EQ(form.CountInternalFields(u"a.c"), 2);
  EXPECT_EQ(form.GetInternalField(0, u"a.b"),
            form.GetField(0, u"a.b")->GetFieldDict()->GetArray("Kids")->GetDict(0));
  // Refused names create nothing.
  EXPECT_EQ(form.NewField(u"a.b.x", 6), nullptr);
  EXPECT_EQ(form.NewField(u"a.b", 2), nullptr);
  EXPECT_EQ(form.NewField(u"a.b", 9), nullptr);
  EXPECT_EQ(form.NewField(u"a.b", 6), form.GetField(0, u"a.b"));
}

// The form loads fields at most 33 levels deep: a deeper name, for a new
// field or a rename, is refused before anything is written, instead of a
// field the form never finds.
TEST_F(FormEditTest, RegressionANameDeeperThanTheFormLoadsIsRefusedUnwritten) {
  OpenedPdf pdf(TwoWidgetForm());
  CPDF_InteractiveForm form(pdf.document(), false);
  auto levels = [](int count) {
    std::u16string name;
    for (int i = 1; i < count; ++i) name += u"d.";
    name += u"x";
    return CKL_WideString(name.data(), static_cast<int>(name.size()));
  };
  CPDF_IndirectObjectTable* objects = pdf.document()->GetObjectTable();
  for (int count : {34, 2000}) {
    const KL_UINT32 last_object = objects->GetLastObjNum();
    EXPECT_EQ(form.NewField(levels(count), 6), nullptr) << count;
    EXPECT_EQ(form.NewControl(levels(count), 6), nullptr) << count;
    EXPECT_EQ(objects->GetLastObjNum(), last_object) << count;
  }
  EXPECT_EQ(TopNames(form), "a z");
  // A rename to such a name is refused too, instead of reporting success
  // for a field the form then no longer has.
  CPDF_Field* field = form.GetField(0, u"a.b");
  ASSERT_NE(field, nullptr);
  CPDF_FormControl* control = field->GetControl(0);
  EXPECT_FALSE(form.RenameField(field, levels(34)));
  EXPECT_FALSE(form.RenameField(u"a.b", levels(34)));
  EXPECT_FALSE(form.RenameControl(control, levels(34)));
  EXPECT_EQ(form.GetField(0, u"a.b"), field);
  EXPECT_EQ(field->CountControls(), 2);
  EXPECT_EQ(TopNames(form), "a z");
  CPDF_Field* deepest = form.NewField(levels(33), 6);
  ASSERT_NE(deepest, nullptr);
  EXPECT_EQ(form.GetField(0, levels(33)), deepest);
  EXPECT_TRUE(form.RenameField(field, levels(33) + u"y"));
  EXPECT_EQ(form.CountFields(levels(33) + u"y"), 1);
}

// ESC has no byte in document encoding, and in UTF-16 text two of them
// mark a language tag, which reading drops: the name reads back as "c". It
// finds, the second time, the field the first time made, as any other
// name does, instead of making a second field dictionary of that name and
// a control over the first field's own dictionary.
TEST_F(FormEditTest, ANameIsLookedUpAsItReadsBackOnceStored) {
  OpenedPdf pdf(TwoWidgetForm());
  CPDF_InteractiveForm form(pdf.document(), false);
  const CPDF_Array* fields = pdf.document()->GetRoot()->GetDict("AcroForm")->GetArray("Fields");
  const KL_INT32 listed = fields->GetCount();
  const CKL_WideString name(
      u"\x1b\x1b"
      u"c");
  CPDF_FormControl* first = form.NewControl(name, 6);
  ASSERT_NE(first, nullptr);
  CPDF_Field* field = first->GetField();
  EXPECT_EQ(U(field->GetFullName()), "c");
  CPDF_FormControl* second = form.NewControl(name, 6);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->GetWidget(), first->GetWidget());
  EXPECT_EQ(second->GetField(), field);
  EXPECT_EQ(field->CountControls(), 2);
  EXPECT_EQ(form.NewField(name, 6), field);
  EXPECT_EQ(fields->GetCount(), listed + 1);
  // Its type is checked under the name it reads back as.
  EXPECT_EQ(form.NewControl(name, 2), nullptr);
  EXPECT_EQ(form.NewField(name, 2), nullptr);
}

// Regression: a part starting with thorn and y-diaeresis was stored as
// their document-encoding bytes FE FF, which read back as UTF-16.
TEST_F(FormEditTest, ANameStartingLikeAByteOrderMarkReadsBackAsTyped) {
  OpenedPdf pdf(TwoWidgetForm());
  CPDF_InteractiveForm form(pdf.document(), false);
  for (const char16_t* typed : {u"\u00FE\u00FFname", u"a.\u00FE\u00FF", u"\u00FF\u00FEx"}) {
    const CKL_WideString name(typed);
    CPDF_Field* field = form.NewField(name, 6);
    ASSERT_NE(field, nullptr) << U(name);
    EXPECT_EQ(U(field->GetFullName()), U(name));
    EXPECT_EQ(form.GetField(0, name), field) << U(name);
  }
}

TEST_F(FormEditTest, StreamInFieldsIsNoParentForANewField) {
  // A stream's dictionary belongs to the stream: taken as the parent of a
  // new field it got a second owner and was freed twice at close.
  OpenedPdf pdf(Form({"<< /T (s) /Length 0 >>\nstream\n\nendstream"}, "5 0 R"));
  CPDF_InteractiveForm form(pdf.document(), false);
  form.DeleteField(CKL_WideString(u"s"));
  CPDF_Field* field = form.NewField(u"s.b", 6);
  ASSERT_NE(field, nullptr);
  const CPDF_Array* fields = pdf.document()->GetRoot()->GetDict("AcroForm")->GetArray("Fields");
  ASSERT_NE(fields->GetStream(0), nullptr);
  const CPDF_Dictionary* parent = field->GetFieldDict()->GetDict("Parent");
  ASSERT_NE(parent, nullptr);
  EXPECT_NE(parent, fields->GetStream(0)->GetDict());
  EXPECT_EQ(fields->GetCount(), 2);
  EXPECT_EQ(form.GetField(0, u"s.b"), field);
}

TEST_F(FormEditTest, FieldsHeldInPlaceAreNotMoved) {
  // A stream's dictionary, or a dictionary written inline in "Fields",
  // belongs to its container: moving such a field (or linking a widget
  // under such a parent) gave the dictionary a second owner, freed twice at
  // close, or freed it while the rename still used it. Such edits are
  // refused and change nothing.
  const std::string kStream = "<< /T (s) /FT /Tx /Length 0 >>\nstream\n\nendstream";
  struct Case {
    const char* what;
    std::vector<std::string> objects;
    std::string fields;
    const char16_t* field;  // the field edited
    const char16_t* to;     // renamed to; null: a widget is added instead
  } cases[] = {
      {"stream field renamed", {kStream}, "5 0 R", u"s", u"t"},
      {"stream field renamed below a new parent", {kStream}, "5 0 R", u"s", u"q.s"},
      {"field joined to a stream field",
       {kStream, "<< /T (a) /FT /Tx >>"},
       "5 0 R 6 0 R",
       u"a",
       u"s"},
      {"stream field joined to a field",
       {kStream, "<< /T (a) /FT /Tx >>"},
       "5 0 R 6 0 R",
       u"s",
       u"a"},
      {"inline field renamed", {}, "<< /T (d) /FT /Tx >>", u"d", u"e"},
      {"widget added under a stream parent",
       {"<< /T (p) /Kids [6 0 R] /Length 0 >>\nstream\n\nendstream",
        "<< /T (c) /FT /Tx /Parent 5 0 R >>"},
       "5 0 R",
       u"p.c",
       nullptr},
      {"widget added to a stream field", {kStream}, "5 0 R", u"s", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenedPdf pdf(Form(c.objects, c.fields));
    CPDF_InteractiveForm form(pdf.document(), false);
    const KL_INT32 count = form.CountFields(CKL_WideString());
    CPDF_Field* field = form.GetField(0, c.field);
    ASSERT_NE(field, nullptr);
    const CPDF_Dictionary* dict = field->GetFieldDict();
    const KL_INT32 controls = field->CountControls();
    if (c.to) {
      EXPECT_FALSE(form.RenameField(field, c.to));
      EXPECT_FALSE(form.RenameField(CKL_WideString(c.field), c.to));
      EXPECT_EQ(form.GetField(0, c.field), field);
    } else {
      EXPECT_EQ(form.NewControl(c.field, 6), nullptr);
      EXPECT_EQ(field->CountControls(), controls);
    }
    EXPECT_EQ(form.CountFields(CKL_WideString()), count);
    EXPECT_EQ(field->GetFieldDict(), dict);
    // The owned dictionaries were not numbered as objects of their own.
    const CPDF_Array* fields = pdf.document()->GetRoot()->GetDict("AcroForm")->GetArray("Fields");
    for (KL_INT32 i = 0; i < fields->GetCount(); ++i) {
      const CPDF_Dictionary* owned = fields->GetDict(i);
      if (fields->GetStream(i) || !fields->GetRawValue(i)->IsReference()) {
        EXPECT_FALSE(owned->IsIndirect()) << i;
      }
    }
    EXPECT_EQ(TopNames(form), c.fields.find("(d)") != std::string::npos ? "d"
                              : c.objects[0].find("(p)") != std::string::npos
                                  ? "p"
                                  : (count == 2 ? "s a" : "s"));
  }
  // Inline and stream fields can still be deleted, and their names reused.
  OpenedPdf pdf(Form({}, "<< /T (d) /FT /Tx >>"));
  CPDF_InteractiveForm form(pdf.document(), false);
  form.DeleteField(CKL_WideString(u"d"));
  EXPECT_EQ(form.CountFields(CKL_WideString()), 0);
  EXPECT_NE(form.NewField(u"d", 6), nullptr);
  EXPECT_EQ(TopNames(form), "d");
}

TEST_F(FormEditTest, RenamesAndMoves) {
  OpenedPdf pdf(TwoWidgetForm());
  CPDF_InteractiveForm form(pdf.document(), false);
  CPDF_Field* ab = form.GetField(0, u"a.b");
  ASSERT_NE(ab, nullptr);
  ASSERT_EQ(ab->CountControls(), 2);
  // A widget renamed to its own field's name changes nothing.
  CPDF_FormControl* control = ab->GetControl(1);
  EXPECT_TRUE(form.RenameControl(control, u"a.b"));
  EXPECT_EQ(ab->CountControls(), 2);
  // One of two widgets moved to c: a new field whose dictionary is the
  // widget with copies of a.b's entries.
  CPDF_Dictionary* widget = control->GetWidget();
  EXPECT_TRUE(form.RenameControl(control, u"c"));
  ASSERT_NE(control, nullptr);
  CPDF_Field* c = form.GetField(0, u"c");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetFieldDict(), widget);
  EXPECT_EQ(widget->GetString("FT"), "Tx");
  EXPECT_EQ(widget->GetInteger("Ff"), 4096);
  EXPECT_EQ(widget->GetString("V"), "val");
  EXPECT_EQ(widget->GetString("DV"), "dv");
  EXPECT_EQ(widget->GetString("DA"), "/Helv 9 Tf 0 g");
  EXPECT_FALSE(widget->HasKey("Parent"));
  EXPECT_EQ(ab->CountControls(), 1);
  EXPECT_EQ(TopNames(form), "a z c");
  // Renames into the empty intermediate z (no field of its own) are
  // refused and change nothing.
  CPDF_Dictionary* c_dict = c->GetFieldDict();
  EXPECT_FALSE(form.RenameField(c, u"z"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetFieldDict(), c_dict);
  EXPECT_EQ(TopNames(form), "a z c");
  CPDF_FormControl* ab_control = ab->GetControl(0);
  EXPECT_FALSE(form.RenameControl(ab_control, u"z"));
  EXPECT_EQ(form.GetField(0, u"a.b"), ab);
  CPDF_Dictionary* loose = CPDF_Dictionary::Create();
  pdf.document()->GetObjectTable()->AddObject(loose);
  EXPECT_EQ(form.InstallField(loose, u"z"), nullptr);
  EXPECT_FALSE(loose->HasKey("T"));
  EXPECT_EQ(TopNames(form), "a z c");
  // A nested field moved to the top: no Parent, at the end of Fields; its
  // emptied parent a is unlinked.
  CPDF_Dictionary* ab_dict = ab->GetFieldDict();
  EXPECT_TRUE(form.RenameField(ab, u"top"));
  ASSERT_NE(ab, nullptr);
  EXPECT_EQ(ab->GetFieldDict(), ab_dict);
  EXPECT_FALSE(ab_dict->HasKey("Parent"));
  EXPECT_EQ(TopNames(form), "z c top");
  // It keeps its widget.
  EXPECT_EQ(ab->CountControls(), 1);
  // Renaming c to top joins it: top has both widgets.
  EXPECT_TRUE(form.RenameField(u"c", u"top"));
  CPDF_Field* top = form.GetField(0, u"top");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->CountControls(), 2);
  EXPECT_EQ(form.GetField(0, u"c"), nullptr);
}

TEST_F(FormEditTest, DeletingTheLastFieldUnlinksEmptiedParents) {
  OpenedPdf pdf(Form({"<< /T (p) /Kids [6 0 R] >>", "<< /T (q) /Parent 5 0 R /Kids [7 0 R] >>",
                      "<< /T (r) /FT /Tx /Parent 6 0 R >>", "<< /T (s) /FT /Tx >>"},
                     "5 0 R 8 0 R"));
  CPDF_InteractiveForm form(pdf.document(), false);
  ASSERT_EQ(form.CountFields(), 2);
  CPDF_Field* r = form.GetField(0, u"p.q.r");
  ASSERT_NE(r, nullptr);
  form.ClearModified();
  form.DeleteField(r);
  EXPECT_EQ(r, nullptr);
  EXPECT_TRUE(form.IsModified());
  EXPECT_EQ(TopNames(form), "s");
  EXPECT_EQ(form.CountFields(), 1);
  form.DeleteField(u"s");
  EXPECT_EQ(form.CountFields(), 0);
  EXPECT_EQ(TopNames(form), "");
}

// A field whose name lies 33 levels below "p" is neither counted nor
// enumerated under "p": deleting or renaming "p" reaches "p.x" only.
TEST_F(FormEditTest, DeepFieldBesideAShallowOneIsNotTakenByName) {
  std::string deep = "p";
  for (int i = 0; i < 33; ++i) deep += ".q";
  const std::vector<std::string> objects = {"<< /T (" + deep + ") /FT /Tx >>",
                                            "<< /T (p) /Kids [7 0 R] >>",
                                            "<< /T (x) /FT /Tx /Parent 6 0 R >>"};
  {
    OpenedPdf pdf(Form(objects, "5 0 R 6 0 R"));
    CPDF_InteractiveForm form(pdf.document(), false);
    ASSERT_EQ(form.CountFields(u"p"), 1);
    EXPECT_EQ(U(form.GetField(0, u"p")->GetFullName()), "p.x");
    form.DeleteField(u"p");
    EXPECT_EQ(form.GetField(0, u"p.x"), nullptr);
    EXPECT_NE(form.GetField(0, CKL_WideString::FromUTF8(deep.c_str())), nullptr);
  }
  {
    OpenedPdf pdf(Form(objects, "5 0 R 6 0 R"));
    CPDF_InteractiveForm form(pdf.document(), false);
    EXPECT_TRUE(form.RenameField(u"p", u"r"));
    EXPECT_NE(form.GetField(0, u"r"), nullptr);
    EXPECT_NE(form.GetField(0, CKL_WideString::FromUTF8(deep.c_str())), nullptr);
  }
}

TEST_F(FormEditTest, UnicodePartConvertsTheHierarchy) {
  OpenedPdf pdf(
      Form({"<< /T (h) /Kids [6 0 R] >>", "<< /T (old) /FT /Tx /Parent 5 0 R >>"}, "5 0 R"));
  CPDF_InteractiveForm form(pdf.document(), false);
  ASSERT_NE(form.NewField(u"h.日本", 6), nullptr);
  const CPDF_Dictionary* h = form.GetInternalField(0, u"");
  const std::vector<const CPDF_Dictionary*> dicts = {h, h->GetArray("Kids")->GetDict(0),
                                                     h->GetArray("Kids")->GetDict(1)};
  for (const CPDF_Dictionary* dict : dicts) {
    const CKL_ByteString t = dict->GetString("T");
    ASSERT_GE(t.GetLength(), 2);
    EXPECT_EQ(static_cast<unsigned char>(t[0]), 0xFE);
    EXPECT_EQ(static_cast<unsigned char>(t[1]), 0xFF);
  }
  EXPECT_NE(form.GetField(0, u"h.old"), nullptr);
  EXPECT_NE(form.GetField(0, u"h.日本"), nullptr);
}

TEST_F(FormEditTest, SavedEditsPassQpdf) {
  std::vector<std::string> objects = TwoWidgetForm();
  objects[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [7 0 R 8 0 R] >>";
  OpenedPdf pdf(objects);
  CPDF_InteractiveForm form(pdf.document(), false);
  ASSERT_NE(form.NewControl(u"new.field", 6), nullptr);
  CPDF_Field* ab = form.GetField(0, u"a.b");
  ASSERT_TRUE(form.RenameField(ab, u"moved"));
  pdf_test::TempDir dir("form-edit");
  const std::string path = (dir.path() / "edited.pdf").string();
  ASSERT_TRUE(widget_test::SaveCopy(pdf.document(), path));
  int status = -1;
  const std::string check = pdf_test::RunTool("qpdf --check " + path, &status);
  EXPECT_EQ(status, 0) << check;
  // pdfprobe reads the saved file as the form lists itself, and qpdf finds
  // the same full names.
  std::string probe_listing;
  const std::string fields =
      pdf_test::RunTool(std::string(PAGORY_BIN_DIR) + "/pdfprobe fields " + path, &status);
  for (size_t at = fields.find("field: "); at != std::string::npos;
       at = fields.find("field: ", at + 1)) {
    probe_listing += fields.substr(at + 7, fields.find('\n', at) - at - 7) + " ";
  }
  EXPECT_EQ(probe_listing, "new.field moved ");
  const std::string json = pdf_test::RunTool("qpdf --json=2 --json-key=acroform " + path, &status);
  EXPECT_NE(json.find("\"fullname\": \"moved\""), std::string::npos) << json.substr(0, 400);
  EXPECT_EQ(json.find("\"fullname\": \"a.b\""), std::string::npos);
  std::string listing;
  form.ReloadForm();
  for (KL_INT32 i = 0; i < form.CountFields(); ++i)
    listing += U(form.GetField(i)->GetFullName()) + " ";
  EXPECT_EQ(listing, "new.field moved ");
}

// A top field given a new title keeps its field objects and controls,
// found under the new names; a refusal changes nothing.
TEST_F(FormEditTest, RetitlingATopFieldKeepsItsFields) {
  OpenedPdf pdf(TwoWidgetForm());
  CPDF_InteractiveForm form(pdf.document(), false);
  CPDF_Field* field = form.GetField(0, u"a.b");
  ASSERT_NE(field, nullptr);
  CPDF_Dictionary* top = pdf.document()->GetObjectTable()->GetObject(5)->AsDictionary();
  CPDF_Dictionary* kid = pdf.document()->GetObjectTable()->GetObject(6)->AsDictionary();
  ASSERT_TRUE(top && kid);
  struct Refusal {
    const char* what;
    CPDF_Dictionary* dict;
    const char* title;
  } refusals[] = {{"not a top field", kid, "c"},
                  {"an empty title", top, ""},
                  {"its own title", top, "a"},
                  {"a title another top has", top, "z"}};
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    EXPECT_FALSE(form.RetitleTopField(r.dict, r.title));
    EXPECT_EQ(form.GetField(0, u"a.b"), field);
    EXPECT_EQ(TopNames(form), "a z");
  }
  ASSERT_TRUE(form.RetitleTopField(top, "q"));
  EXPECT_EQ(TopNames(form), "q z");
  EXPECT_EQ(form.GetField(0, u"q.b"), field);
  EXPECT_EQ(form.CountFields(u"a"), 0);
  EXPECT_EQ(form.CountFields(CKL_WideString()), 1);
  EXPECT_EQ(field->CountControls(), 2);
  EXPECT_EQ(U(field->GetFullName()), "q.b");
}

}  // namespace

}  // namespace cpdf_interactiveform_edit_test
