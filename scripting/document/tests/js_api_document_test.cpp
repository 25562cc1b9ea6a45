// The Document class over real documents: scripts run as document scripts
// of tests/data/document.pdf (made by make_document.py) and its encrypted
// copy without the modify right; saved changes are checked with qpdf.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/objects/document/creader_page.h"
#include "app/objects/tests/pdf_test_util.h"
#include "js/engine/js_engine_runtime.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "scripting/document/cjs_readerdocument.h"
#include "scripting/document/tests/document_script_test.h"
#include "scripting/fields/tests/field_setup.h"

namespace js_api_document_test {
namespace {

using field_setup::FieldSetup;
using forms_test::Utf8;
using forms_test::Wide;

using document_test::HasQpdf;

class DocumentTest : public document_test::DocumentClassesTest {
 protected:
  explicit DocumentTest(const char* file = "document.pdf") : DocumentClassesTest(file) {}

  pdftest::TempDir temp;
};

class LockedDocumentTest : public DocumentTest {
 protected:
  LockedDocumentTest() : DocumentTest("document_locked.pdf") {}
};

TEST_F(DocumentTest, MemberTablesListEveryMemberInOrder) {
  const auto properties = CJS_ReaderDocumentImpl::GetPropertyTable();
  const auto methods = CJS_ReaderDocumentImpl::GetMethodTable();
  ASSERT_EQ(properties.size(), 30u);
  ASSERT_EQ(methods.size(), 44u);
  EXPECT_EQ(std::u16string(properties.front().name), u"ADBE");
  EXPECT_EQ(std::u16string(properties.back().name), u"zoomType");
  EXPECT_EQ(std::u16string(methods.front().name), u"addAnnot");
  EXPECT_EQ(std::u16string(methods.back().name), u"submitForm");
  EXPECT_EQ(methods.back().parameterCount, 23u);
  // The members are reachable from scripts, the field ones included.
  EXPECT_EQ(Print("typeof this.getNthFieldName + ' ' + typeof this.getField + ' ' + "
                  "typeof this.submitForm"),
            "function function function");
}

// The frame's behaviour over this class: refusals, conversions of argument
// kinds and the error texts.
TEST_F(DocumentTest, FrameCasesOverTheDocumentClass) {
  struct Case {
    const char* script;
    const char* expected;
  } cases[] = {
      // More arguments than declared are accepted.
      {"console.println(this.getNthFieldName(0, 1, 2));", "a"},
      // A String object is text (code 1).
      {"this.title = new String('Obj'); console.println(this.title);", "Obj"},
      // A refused assignment raises with nothing after the blank.
      {"this.numFields = 1;", "error: Document.numFields: "},
      {"this.path = 'x';", "error: Document.path: "},
      // A refused read gives undefined and raises nothing.
      {"console.println(typeof this.mouseX);", "undefined"},
      // A method not built yet refuses with an empty text.
      {"this.addIcon();", "error: Document.addIcon: "},
      // get then set reach one member.
      {"this.dirty = false; var d0 = this.dirty; this.dirty = true; console.println(d0 + ' ' + "
       "this.dirty);",
       "false true"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.script), c.expected) << c.script;
}

TEST_F(DocumentTest, InformationTextAgreesWithTheFile) {
  EXPECT_EQ(Print("this.title"), "Café");
  EXPECT_EQ(Print("this.author"), "東京");
  // The indirect subject is followed by the text property...
  EXPECT_EQ(Print("this.subject"), "indirect");
  EXPECT_EQ(Print("this.keywords.length"), "0");
  // ... and dates are the raw text.
  EXPECT_EQ(Print("this.creationDate"), "D:20240102030405+01'00'");
  // info: direct strings only, key case kept.
  EXPECT_EQ(Run("var i = this.info; var k = []; for (var n in i) k.push(n + '=' + i[n]);"
                "console.println(k.sort().join(','));"),
            "Author=東京,CreationDate=D:20240102030405+01'00',Custom=mine,Title=Café");
}

TEST_F(DocumentTest, SettingInformationEncodesAndMarksTheDocument) {
  if (!HasQpdf()) GTEST_SKIP() << "qpdf is not installed";
  setup.document->ClearModified();
  EXPECT_EQ(Run("this.author = 'Zoë 東京'; this.title = 'Zoë';"), "");
  EXPECT_NE(setup.document->IsModified(), 0);
  CPDF_Dictionary* info = setup.document->GetPDFDocument()->GetInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(Utf8(info->GetWideText("Author")), "Zoë 東京");
  const std::string path = temp.Path("saved.pdf");
  ASSERT_TRUE(pdftest::Save(setup.document->GetPDFDocument(), path));
  int status = 0;
  const std::string json = pdftest::Shell("qpdf --json " + pdftest::Quote(path), &status);
  // Text outside PDFDocEncoding is stored as UTF-16BE with its mark, which
  // qpdf shows as text; "Zoë" alone is the PDFDocEncoding bytes 5A 6F EB.
  EXPECT_NE(json.find("\"/Author\": \"u:Zoë 東京\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"/Title\": \"b:5a6feb\""), std::string::npos) << json;
  const std::string raw =
      pdftest::Shell("qpdf --qdf --object-streams=disable " + pdftest::Quote(path) +
                         " - | grep -a -i -o "
                         "'/Author <feff[0-9a-f]*>'",
                     &status);
  EXPECT_EQ(raw, "/Author <feff005a006f00eb002067714eac>\n");
}

TEST_F(LockedDocumentTest, SettingInformationWithoutModifyRightIsRefused) {
  EXPECT_EQ(Print("this.title"), "Café");
  EXPECT_EQ(Run("this.author = 'x';"), "error: Document.author: ");
  EXPECT_EQ(Print("this.author"), "東京");
  EXPECT_EQ(Run("this.delay = true;"), "error: Document.delay: ");
}

TEST_F(DocumentTest, FileAndFormProperties) {
  EXPECT_EQ(Print("this.numPages"), "3");
  if (HasQpdf()) {
    int status = 0;
    EXPECT_EQ(
        pdftest::Shell("qpdf --show-npages " + pdftest::Quote(forms_test::Data("document.pdf")),
                       &status),
        "3\n");
  }
  EXPECT_EQ(Print("this.numFields"), "3");
  EXPECT_EQ(Print("this.getNthFieldName(0) + this.getNthFieldName(1) + this.getNthFieldName(2)"),
            "abc");
  EXPECT_EQ(Run("this.getNthFieldName(3);"), "error: Document.getNthFieldName: ");
  EXPECT_EQ(Run("this.getNthFieldName();"), "error: Document.getNthFieldName: ");
  EXPECT_EQ(Run("this.getNthFieldName(-1);"), "error: Document.getNthFieldName: ");
  EXPECT_EQ(Print("this.ADBE"), "null");
  EXPECT_EQ(Run("this.ADBE = 3; this.baseURL = 'http://x/'; console.println(this.baseURL);"),
            "http://x/");
  EXPECT_EQ(Run("this.calculate = false; console.println(this.calculate); this.calculateNow();"
                "this.calculate = true; console.println(this.calculate);"),
            "false\ntrue");
  EXPECT_EQ(Print("this.delay"), "0");

  // No path: empty names and size 0; a real file: its size; a removed one: 0.
  EXPECT_EQ(Print("'[' + this.path + '][' + this.documentFileName + '] ' + this.filesize"),
            "[][] 0");
  const std::string file = temp.Path("sized.pdf");
  std::ofstream(file) << std::string(1234, 'x');
  setup.owner.path = Wide(file.c_str());
  EXPECT_EQ(Print("this.path"), file);
  EXPECT_EQ(Print("this.documentFileName"), "sized.pdf");
  EXPECT_EQ(Print("this.filesize"), "1234");
  std::remove(file.c_str());
  EXPECT_EQ(Print("this.filesize"), "0");
  setup.owner.path = u"D:\\docs\\a.pdf";
  EXPECT_EQ(Print("this.path"), "/D/docs/a.pdf");
  EXPECT_EQ(Print("this.documentFileName"), "a.pdf");
}

// Every annotation object of a page wraps an entry still on the page's
// list, and no two share one.
void ExpectPagesWrapTheirOwnEntries(CReader_Document* document, const std::string& when) {
  for (int32_t i = 0; i < document->CountPages(); ++i) {
    CReader_Page* page = document->GetPage(i);
    CPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
    if (!list) continue;
    std::set<CPDF_Annotation*> wrapped;
    for (CReader_Annot* annot : page->GetAnnotObjects()) {
      CPDF_Annotation* core = annot->GetCoreAnnot();
      if (!core) continue;
      EXPECT_GE(list->GetIndex(core), 0) << when << ", page " << i << ": an entry not on the page";
      EXPECT_TRUE(wrapped.insert(core).second) << when << ", page " << i << ": one entry twice";
    }
  }
}

// A page may list one widget dictionary twice (a file naming it twice in
// "Annots"; addField once made such a page for a name whose stored form
// reads back as another name). Each object must wrap its own entry: one
// wrapping the other's kept it after removeField had deleted it, and the
// page read it when it released its objects.
TEST_F(DocumentTest, WidgetsOverOneDictionaryEachWrapTheirOwnEntry) {
  CPDF_Document* pdf = setup.document->GetPDFDocument();
  CPDF_InteractiveForm* form = setup.form->GetCoreForm();
  ASSERT_NE(form, nullptr);
  CPDF_Array* annots = nullptr;
  int32_t page = 0;
  CPDF_FormControl* control = nullptr;
  for (; page < setup.document->CountPages(); ++page) {
    annots = pdf->PageDictAt(page) ? pdf->PageDictAt(page)->GetArray("Annots") : nullptr;
    for (int32_t i = 0; annots && i < annots->GetCount() && !control; ++i)
      control = form->GetControlByDict(annots->GetDict(i));
    if (control) break;
  }
  ASSERT_NE(control, nullptr);
  const CKL_WideString name = control->GetField()->GetFullName();
  ASSERT_TRUE(annots->Append(control->GetWidget(), pdf->GetObjectTable()));
  setup.document->ReloadPage(page);
  ExpectPagesWrapTheirOwnEntries(setup.document.get(), "listed twice");
  EXPECT_EQ(Run("this.removeField('" + Utf8(name) + "');"), "");
  ExpectPagesWrapTheirOwnEntries(setup.document.get(), "after removeField of the twice listed");

  const std::string add =
      "this.addField.apply(this, ['\\x1b\\x1b\\x1b\\x1b\\x1b\\x1bc', 'text', 1, '[1']);";
  EXPECT_EQ(Run(add + add), "");
  ExpectPagesWrapTheirOwnEntries(setup.document.get(), "after addField");
  EXPECT_EQ(Run("this.removeField('');"), "");
  ExpectPagesWrapTheirOwnEntries(setup.document.get(), "after removeField");
}

TEST_F(DocumentTest, RemoveFieldTakesTheFieldAndItsWidgets) {
  if (!HasQpdf()) GTEST_SKIP() << "qpdf is not installed";
  setup.document->ClearModified();
  // An unknown name succeeds without a change.
  EXPECT_EQ(Run("this.removeField('nothing'); this.removeField();"), "");
  EXPECT_EQ(setup.document->IsModified(), 0);
  EXPECT_EQ(Run("this.removeField('a'); console.println(this.numFields + ' ' + "
                "this.getNthFieldName(0) + ' ' + this.getField('a'));"),
            "2 b null");
  EXPECT_NE(setup.document->IsModified(), 0);
  const std::string path = temp.Path("removed.pdf");
  ASSERT_TRUE(pdftest::Save(setup.document->GetPDFDocument(), path));
  EXPECT_TRUE(field_setup::QpdfAccepts(path)) << "qpdf --check failed";
  int status = 0;
  // No field named a and no widget left that points at one.
  const std::string names =
      pdftest::Shell(PAGORY_PYTHON
                         " -c 'import pikepdf,sys\n"
                         "p=pikepdf.open(sys.argv[1])\n"
                         "print(\",\".join(str(f.T) for f in p.Root.AcroForm.Fields))\n"
                         "print(sum(len(pg.obj.get(\"/Annots\", [])) for pg in p.pages))' " +
                         pdftest::Quote(path),
                     &status);
  EXPECT_EQ(names, "b,c\n2\n");
}

TEST_F(DocumentTest, ResetFormResetsTheNamedFields) {
  // An empty list changes nothing.
  setup.document->ClearModified();
  EXPECT_EQ(Run("this.resetForm([]);"), "");
  EXPECT_EQ(setup.Value("a"), "changed");
  EXPECT_EQ(setup.document->IsModified(), 0);
  // A string and a one-element list name the same fields.
  EXPECT_EQ(Run("this.resetForm('a');"), "");
  EXPECT_EQ(setup.Value("a"), "start");
  EXPECT_EQ(setup.Value("b"), "bee");
  EXPECT_NE(setup.document->IsModified(), 0);
  EXPECT_EQ(Run("this.getField('a').value = 'again'; this.resetForm(['a', 'a']);"), "");
  EXPECT_EQ(setup.Value("a"), "start");
  // Without an argument the whole form; b has no default and empties.
  EXPECT_EQ(Run("this.resetForm();"), "");
  EXPECT_EQ(setup.Value("b"), "");
  // An Array made four billion long is refused before any walk; 65,536
  // names are still walked.
  EXPECT_EQ(Run("var a = ['a']; a.length = 4294967295; this.resetForm(a);"),
            "error: Document.resetForm: ");
  EXPECT_EQ(Run("var a = ['a']; a.length = 65536; this.resetForm(a);"), "");
}

// Of changes queued for A, B, A, applying A applies both A changes in
// order and leaves B queued.
TEST_F(DocumentTest, FieldQueueAppliesOneFieldInOrder) {
  EXPECT_EQ(Run("var f = this.getField('a'), g = this.getField('b');"
                "f.delay = true; g.delay = true; f.value = '1'; g.value = '2'; f.value = '3';"
                "f.delay = false; console.println(f.value + ' ' + g.value);"
                "g.delay = false; console.println(g.value);"),
            "3 bee\n2");
  EXPECT_EQ(setup.Value("a"), "3");
  EXPECT_EQ(setup.Value("b"), "2");
}

// Replaying the Document's queue runs c's format script, which turns the
// delay on again; the records being replayed are not the queue's any more,
// so every one is applied.
TEST_F(DocumentTest, FormatScriptSettingDelayDuringTheReplay) {
  EXPECT_NE(Run("var c = this.getField('c'), a = this.getField('a');"
                "c.delay = true; a.delay = true; c.value = 'x'; a.value = 'y';"
                "this.delay = false;")
                .find("format"),
            std::string::npos);
  EXPECT_EQ(setup.Value("c"), "x");
  EXPECT_EQ(setup.Value("a"), "y");
}

namespace {
// A test annotation change: applying it logs its label.
struct LoggedChange : CJS_PendingAnnotChange {
  LoggedChange(const char16_t* nm, std::string label)
      : CJS_PendingAnnotChange(nm), label(std::move(label)) {}
  std::string label;
};
std::vector<std::string>* g_annot_log = nullptr;
void LogAnnotChange(CJS_DocumentImpl*, CJS_PendingAnnotChange& record) {
  if (g_annot_log) g_annot_log->push_back(static_cast<LoggedChange&>(record).label);
}
}  // namespace

TEST(DocumentAnnotQueueTest, AppliesOneNameInOrderAndLeavesTheRest) {
  std::vector<std::string> log;
  g_annot_log = &log;
  CJS_DocumentImpl document(nullptr);
  // Without an applier the records are dropped unapplied.
  document.AddPendingAnnotChange(new LoggedChange(u"A", "dropped"));
  document.ApplyPendingAnnotChanges(u"A");
  EXPECT_TRUE(document.GetAnnotQueue().empty());
  JSApi_SetAnnotChangeApplier(LogAnnotChange);
  document.AddPendingAnnotChange(new LoggedChange(u"A", "a1"));
  document.AddPendingAnnotChange(new LoggedChange(u"B", "b"));
  document.AddPendingAnnotChange(new LoggedChange(u"A", "a2"));
  document.AddPendingAnnotChange(new LoggedChange(u"", "unnamed"));
  document.ApplyPendingAnnotChanges(u"C");
  EXPECT_TRUE(log.empty());
  document.ApplyPendingAnnotChanges(u"A");
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2"}));
  ASSERT_EQ(document.GetAnnotQueue().size(), 2u);
  EXPECT_EQ(Utf8(document.GetAnnotQueue()[0]->GetAnnotName()), "B");
  // Every annotation without NM shares the empty name; the field queue is
  // never touched.
  document.ApplyPendingAnnotChanges(u"");
  EXPECT_EQ(log.back(), "unnamed");
  EXPECT_TRUE(document.GetDelayQueue().empty());
  JSApi_SetAnnotChangeApplier(nullptr);
  g_annot_log = nullptr;
  // The last record goes with the object, unapplied.
}

// A closing document is forgotten by the Document objects bound to it, with
// their queued changes; objects of other documents keep theirs.
TEST_F(DocumentTest, ClosingDocumentDropsItsBindings) {
  CJS_DocumentImpl bound(nullptr), other(nullptr);
  bound.SetDocument(setup.document.get());
  other.SetDocument(reinterpret_cast<CReader_Document*>(&other));
  bound.AddPendingAnnotChange(new CJS_PendingAnnotChange(u"A"));
  other.AddPendingAnnotChange(new CJS_PendingAnnotChange(u"A"));
  EXPECT_EQ(Run("kept = this.getField('a');"), "");
  JSApi_DropDocumentBindings(setup.document.get());
  EXPECT_EQ(bound.GetReaderDocument(), nullptr);
  EXPECT_TRUE(bound.GetAnnotQueue().empty());
  EXPECT_EQ(other.GetAnnotQueue().size(), 1u);
  EXPECT_EQ(Run("try { kept.value = 1; } catch (e) { console.println(e.message); }"),
            "Field.value: ");
  other.SetDocument(nullptr);
}

// A Field keeps the Document object that made it: the object behind
// event.target may be collected while a global still holds its Field, whose
// queued changes are then replayed through it.
TEST_F(DocumentTest, FieldOutlivesTheDocumentObjectThatMadeIt) {
  EXPECT_EQ(Run("kept = event.target.getField('a'); kept.delay = true; kept.value = 'queued';"),
            "");
  JSEngine_CollectGarbage();
  EXPECT_EQ(Run("kept.delay = false; console.println(kept.value);"), "queued");
  EXPECT_EQ(setup.Value("a"), "queued");
}

TEST(DocumentFileNameTest, LastComponentOrEmpty) {
  struct Case {
    const char16_t* path;
    const char* expected;
  } cases[] = {{u"D:\\docs\\a.pdf", "a.pdf"},
               {u"/home/u/b.pdf", "b.pdf"},
               {u"/home/u/", ""},
               {u"plain.pdf", ""},
               {u"", ""},
               {u"a/b\\c.pdf", "c.pdf"}};
  for (const Case& c : cases)
    EXPECT_EQ(Utf8(JSApi_DocumentFileName(c.path)), c.expected) << c.expected;
}

}  // namespace
}  // namespace js_api_document_test

int KL_JSApiDocumentFuzzOne(const uint8_t* data, size_t size);

namespace js_api_document_test {
namespace {

class DocumentFuzzReplay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(JSEngine_Initialize()); }
  static void TearDownTestSuite() { JSEngine_Terminate(); }
};

TEST_F(DocumentFuzzReplay, SeedsRunClean) {
  int replayed = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/document_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    KL_JSApiDocumentFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++replayed;
  }
  KL_JSApiDocumentFuzzOne(nullptr, 0);
  EXPECT_GE(replayed, 4);
}

}  // namespace
}  // namespace js_api_document_test
