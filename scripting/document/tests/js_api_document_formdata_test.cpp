// The Document members that move form data in and out, over
// tests/data/formdata.pdf (made by make_formdata.py): FDF export with its
// filters, FDF import, the members that do nothing yet, and the argument
// forms of submission and mail that must not end the program. The
// submission, mail and dialog paths through the whole reader are checked
// with uiprobe.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "annot/undo/creader_undoitem.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/tests/pdf_test_util.h"
#include "base/tests/kl_read_file.h"
#include "js/engine/js_engine_runtime.h"
#include "scripting/document/cjs_readerdocument.h"
#include "scripting/document/tests/document_probe.h"
#include "scripting/document/tests/document_script_test.h"
#include "scripting/fields/tests/field_setup.h"

namespace js_api_document_formdata_test {
namespace {

using field_setup::FieldSetup;
using forms_test::Utf8;
using forms_test::Wide;

using kl_test::ReadFile;

class DocumentFormDataTest : public document_test::DocumentClassesTest {
 protected:
  DocumentFormDataTest() : DocumentClassesTest("formdata.pdf") {}
  void SetUp() override { ASSERT_TRUE(setup.document); }

  std::string Export(const std::string& arguments) {
    const std::string path = temp.Path("out.fdf");
    std::filesystem::remove(path);
    const std::string out = Run("this.exportAsFDF(" + arguments + ", 0, '" + path + "');");
    EXPECT_EQ(out, "") << arguments;
    return ReadFile(path);
  }

  pdftest::TempDir temp;
};

// The field names an FDF file lists, in order, comma-separated.
std::string FieldNames(const std::string& fdf) {
  std::string names;
  for (size_t at = fdf.find("/T("); at != std::string::npos; at = fdf.find("/T(", at + 1)) {
    const size_t close = fdf.find(')', at);
    names += (names.empty() ? "" : ",") + fdf.substr(at + 3, close - at - 3);
  }
  return names;
}

TEST_F(DocumentFormDataTest, ExportFiltersEmptyAndPasswordFieldsAndFollowsTheNames) {
  struct Case {
    const char* arguments;
    const char* names;
  } cases[] = {
      {"false, true, null", "name,group.x"},
      {"false, true, undefined", "name,group.x"},
      // The writer leaves out a required field without a value.
      {"true, true, null", "name,group.x,group.y"},
      {"true, false, null", "name,group.x,group.y,pass"},
      // A string is no Array: no field is named.
      {"true, true, 'name'", ""},
      // The file lists them in the form's order.
      {"true, true, ['group', 'name']", "name,group.x,group.y"},
      {"false, true, ['group', 'nothing']", "group.x"},
  };
  for (const Case& c : cases) {
    const std::string fdf = Export(c.arguments);
    EXPECT_EQ(fdf.rfind("%FDF-", 0), 0u) << c.arguments;
    EXPECT_EQ(FieldNames(fdf), c.names) << c.arguments;
    // A password field's value is never written into a file.
    EXPECT_EQ(fdf.find("secret"), std::string::npos) << c.arguments;
  }
}

TEST_F(DocumentFormDataTest, ExportRefusals) {
  const std::string path = temp.Path("out.fdf");
  // An Array too long to walk is refused before the walk.
  EXPECT_EQ(
      Run("var a = []; a.length = 4294967295; this.exportAsFDF(true, true, a, 0, '" + path + "');"),
      "error: Document.exportAsFDF: ");
  setup.owner.permissions &= ~0x200u;
  EXPECT_EQ(Run("this.exportAsFDF(true, true, null, 0, '" + path + "');"),
            "error: Document.exportAsFDF: ");
  EXPECT_EQ(Run("this.exportAsXFDF();"), "error: Document.exportAsXFDF: ");
  EXPECT_EQ(Run("this.mailForm(false, 'x@y');"), "error: Document.mailForm: ");
  EXPECT_FALSE(std::filesystem::exists(path));
  setup.owner.permissions = 0xFFFFFFFF;
  // A folder that does not exist: the write fails, and so does the member.
  EXPECT_EQ(Run("this.exportAsFDF(true, true, null, 0, '" + temp.Path("no/out.fdf") + "');"),
            "error: Document.exportAsFDF: ");
}

TEST_F(DocumentFormDataTest, ImportSetsTheValuesAndMarksTheDocument) {
  const std::string path = temp.Path("in.fdf");
  std::ofstream(path, std::ios::binary)
      << "%FDF-1.2\n1 0 obj\n<</FDF<</Fields[<</T(name)/V(Zed)>><</T(group)/Kids[<</T(y)/V(Why)"
         ">>]>>]>>>>\nendobj\ntrailer\n<</Root 1 0 R>>\n%%EOF\n";
  ASSERT_FALSE(setup.document->IsModified());
  EXPECT_EQ(Run("this.importAnFDF('  " + path + "  ');"), "");
  EXPECT_EQ(setup.Value("name"), "Zed");
  EXPECT_EQ(setup.Value("group.y"), "Why");
  EXPECT_TRUE(setup.document->IsModified());
  EXPECT_EQ(Run("this.importAnFDF('" + temp.Path("missing.fdf") + "');"),
            "error: Document.importAnFDF: ");
  // Filling is not allowed: nothing is imported.
  setup.owner.permissions &= ~(0x08u | 0x20u | 0x100u);
  std::ofstream(path, std::ios::binary)
      << "%FDF-1.2\n1 0 obj\n<</FDF<</Fields[<</T(name)/V(Eve)>>]>>>>\nendobj\ntrailer\n<</Root 1 "
         "0 R>>\n%%EOF\n";
  EXPECT_EQ(Run("this.importAnFDF('" + path + "');"), "error: Document.importAnFDF: ");
  for (const char* member : {"importAnXFDF", "importDataObject", "importTextData"})
    EXPECT_EQ(Run(std::string("this.") + member + "();"),
              std::string("error: Document.") + member + ": ");
  EXPECT_EQ(setup.Value("name"), "Zed");
}

// A step that does nothing, to see whether the history still holds it.
class NoStep : public CReader_UndoItem {
 public:
  void Undo() override {}
  void Redo() override {}
  CKL_WideString GetCaption() override { return CKL_WideString(u"Step"); }
  void Release() override { delete this; }
};

TEST_F(DocumentFormDataTest, ImportClearsTheUndoHistoryAndAFailedOneKeepsIt) {
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  table[2] = Reader_CreateUndoModule;
  setup.app.SetModuleFactoryTable(table);
  setup.app.InitModules();
  CReader_UndoManager* undo = Reader_GetUndoManager(&setup.app);
  ASSERT_TRUE(undo);
  undo->AddItem(setup.document.get(), new NoStep, 0);
  ASSERT_TRUE(undo->CanUndo(setup.document.get()));
  EXPECT_EQ(Run("this.importAnFDF('" + temp.Path("missing.fdf") + "');"),
            "error: Document.importAnFDF: ");
  EXPECT_TRUE(undo->CanUndo(setup.document.get()));
  const std::string path = temp.Path("in.fdf");
  std::ofstream(path, std::ios::binary)
      << "%FDF-1.2\n1 0 obj\n<</FDF<</Fields[<</T(name)/V(Zed)>>]>>>>\nendobj\ntrailer\n<</Root 1 "
         "0 R>>\n%%EOF\n";
  EXPECT_EQ(Run("this.importAnFDF('" + path + "');"), "");
  EXPECT_FALSE(undo->CanUndo(setup.document.get()));
  // The document (and its script runtime) goes before the modules do.
  setup.app.RemoveDocument(setup.document.get());
  setup.document->RemoveView(&setup.view->view);
  setup.view.reset();
  setup.document.reset();
  setup.app.ReleaseModulesAndPlugins();
}

TEST_F(DocumentFormDataTest, PlaceholdersSucceedWithoutDoingAnything) {
  EXPECT_EQ(Run("console.println(typeof this.exportAsXFDF()); this.exportAsText(); "
                "this.importAnXFDF(); this.importDataObject('a', 'b'); this.importTextData('c');"),
            "undefined");
  EXPECT_FALSE(setup.document->IsModified());
}

TEST_F(DocumentFormDataTest, ArgumentObjectsThatAreNoPlainObjectsReadNothing) {
  // Without a form server nothing is sent; each call returns normally.
  for (const char* script :
       {"this.submitForm([1]);", "this.submitForm(new Date());", "this.submitForm(5);",
        "this.submitForm({cURL: 'http://127.0.0.1:9/', cSubmitAs: 'XFD'});",
        "this.submitForm({cURL: 'http://127.0.0.1:9/', aFields: ['name'], bFDF: false});",
        "this.submitForm('http://127.0.0.1:9/', true, true, []);"}) {
    EXPECT_EQ(Run(script), "") << script;
  }
  EXPECT_EQ(Run("this.submitForm();"), "error: Document.submitForm: ");
  EXPECT_EQ(Run("var a = []; a.length = 70000; this.submitForm({cURL: 'http://127.0.0.1:9/', "
                "aFields: a});"),
            "error: Document.submitForm: ");
}

TEST_F(DocumentFormDataTest, SafeReadingExportsImportsAndMailsNothing) {
  const std::string path = temp.Path("out.fdf");
  const std::string in = temp.Path("in.fdf");
  std::ofstream(in, std::ios::binary)
      << "%FDF-1.2\n1 0 obj\n<</FDF<</Fields[<</T(name)/V(Eve)>>]>>>>\nendobj\ntrailer\n<</Root 1 "
         "0 R>>\n%%EOF\n";
  setup.engine_provider.host.secure = true;
  setup.engine_provider.host.boxes.clear();
  EXPECT_EQ(Run("this.exportAsFDF(true, true, null, 0, '" + path + "'); this.importAnFDF('" + in +
                "'); this.mailForm(false, 'x@y'); this.mailDoc(false, 'x@y'); "
                "this.exportAsXFDF(); this.importTextData();"),
            "");
  EXPECT_EQ(setup.engine_provider.host.boxes.size(), 1u);
  setup.engine_provider.host.secure = false;
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(setup.Value("name"), "Ann");
  EXPECT_FALSE(setup.document->IsModified());
}

// ---- the whole reader ----

class DocumentFormDataProbeTest : public document_probe::ProbeTest {
 protected:
  void SetUp() override { Prepare({"formdata.pdf"}); }
  // The script, then the commands after it (a box to answer at the end
  // is armed there: "answer MATCH" takes the next matching box).
  std::string Run(const std::string& options, const std::string& script,
                  const std::string& after = "") {
    return ProbeTest::Run(options, "formdata.pdf", "js " + pdftest::Quote(script) + " " + after);
  }
  // The field values a peer reads from the file, "name=value" by line.
  std::string PeerValues(const std::string& file) {
    return pdftest::Shell(
        PAGORY_PYTHON " -c " +
        pdftest::Quote("import pikepdf, sys\n"
                       "p = pikepdf.open(sys.argv[1])\n"
                       "for f in p.Root.AcroForm.Fields:\n"
                       "  kids = f.get('/Kids') or [f]\n"
                       "  for k in kids:\n"
                       "    n = str(f.T) + ('.' + str(k.T) if k is not f else '')\n"
                       "    print(n + '=' + str(k.get('/V', '')))\n") +
        " " + pdftest::Quote(file));
  }
};

TEST_F(DocumentFormDataProbeTest, ExportedFDFFillsAPeerCopyAndAPeerFDFImports) {
  if (!document_probe::HasTool("pdftk")) GTEST_SKIP() << "pdftk is not installed";
  const std::string out =
      Run("--settings reader.reg",
          "this.getField('name').value = 'Zoe'; this.getField('group.y').value = 'why'; "
          "this.getField('pass').value = 'hidden'; this.exportAsFDF(false, true, null, 0, '" +
              dir + "/out.fdf');",
          "answer 'Kelst Reader' 7");
  ASSERT_TRUE(std::filesystem::exists(dir + "/out.fdf")) << out;
  pdftest::Shell("cd " + pdftest::Quote(dir) +
                 " && pdftk formdata.pdf fill_form out.fdf output filled.pdf");
  // The filled-in values, and the password field as it was.
  EXPECT_EQ(PeerValues(dir + "/filled.pdf"),
            "name=Zoe\ngroup.x=1\ngroup.y=why\npass=secret\nreq=\n");

  // A peer's FDF of other values comes in through importAnFDF.
  pdftest::Shell("cd " + pdftest::Quote(dir) + " && " PAGORY_PYTHON " -c " +
                 pdftest::Quote("import pikepdf\n"
                                "p = pikepdf.open('formdata.pdf')\n"
                                "p.Root.AcroForm.Fields[0].V = pikepdf.String('Peer')\n"
                                "p.Root.AcroForm.Fields[3].V = pikepdf.String('R')\n"
                                "p.save('peer.pdf')\n") +
                 " && pdftk peer.pdf generate_fdf output peer.fdf");
  ASSERT_TRUE(std::filesystem::exists(dir + "/peer.fdf"));
  const std::string imported =
      Run("--settings reader.reg",
          "this.importAnFDF('" + dir +
              "/peer.fdf'); console.println(this.getField('name').value + ' ' + "
              "this.getField('req').value + ' ' + this.dirty);",
          "answer 'Kelst Reader' 7");
  EXPECT_EQ(status, 0) << imported;
  EXPECT_NE(imported.find("Peer R true"), std::string::npos) << imported;
}

TEST_F(DocumentFormDataProbeTest, FileDialogsChooseTheFDF) {
  // Without a path (or with an undefined one) the save dialog, then the
  // open dialog, name the file.
  const std::string chosen = dir + "/chosen.fdf";
  const std::string out = ProbeTest::Run(
      "--settings reader.reg", "formdata.pdf",
      "file " + chosen + " js " +
          pdftest::Quote("this.getField('name').value = 'Zed'; this.exportAsFDF(true);") + " js " +
          pdftest::Quote("this.getField('name').value = 'other';") + " file " + chosen + " js " +
          pdftest::Quote(
              "this.importAnFDF(undefined); console.println(this.getField('name').value);") +
          " answer 'Kelst Reader' 7");
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(FieldNames(ReadFile(chosen)), "name,group.x,group.y") << out;
  EXPECT_NE(out.find("\nZed\n"), std::string::npos) << out;
}

TEST_F(DocumentFormDataProbeTest, SubmissionsPostToTheServer) {
  // A local server that appends every body it is posted to "posts".
  std::ofstream(dir + "/serve.py")
      << "import http.server, sys, time\n"
         "class H(http.server.BaseHTTPRequestHandler):\n"
         "    def do_POST(self):\n"
         "        body = self.rfile.read(int(self.headers.get('Content-Length', 0)))\n"
         "        with open('posts', 'ab') as f:\n"
         "            f.write(self.path.encode() + b'\\n' + body + b'\\n--\\n')\n"
         "        self.send_response(200)\n"
         "        self.send_header('Content-Length', '0')\n"
         "        self.end_headers()\n"
         "    def log_message(self, *a): pass\n"
         "s = http.server.HTTPServer(('127.0.0.1', 0), H)\n"
         "s.timeout = 0.2\n"
         "open('port.tmp', 'w').write(str(s.server_address[1]))\n"
         "import os; os.rename('port.tmp', 'port')\n"
         "end = time.time() + 30\n"
         "while time.time() < end and not os.path.exists('stop'): s.handle_request()\n";
  pdftest::Shell("cd " + pdftest::Quote(dir) +
                 " && (" PAGORY_PYTHON " serve.py >/dev/null 2>&1 &)");
  for (int i = 0; i < 100 && !std::filesystem::exists(dir + "/port"); ++i)
    pdftest::Shell("sleep 0.05");
  const std::string port = ReadFile(dir + "/port");
  ASSERT_FALSE(port.empty());
  const std::string url = "http://127.0.0.1:" + port;
  // One answer armed before each question: an answer still armed would act
  // on the same box again.
  const std::string yes = "answer 'Security Warning' 6 js ";
  const std::string out = ProbeTest::Run(
      "--settings reader.reg", "formdata.pdf",
      yes +
          pdftest::Quote("this.submitForm({cURL: '" + url +
                         "/a', aFields: ['name'], bFDF: false});") +
          " " + yes +
          pdftest::Quote("this.submitForm({cURL: '" + url + "/b', cSubmitAs: 'XFDF'});") +
          // A required field without a value: nothing goes, and nothing is
          // asked.
          " js " + pdftest::Quote("this.submitForm('" + url + "/none', true, true);") + " js " +
          pdftest::Quote("this.submitForm({cURL: '" + url + "/xfd', cSubmitAs: 'XFD'});") + " " +
          yes +
          pdftest::Quote("this.getField('req').value = 'r'; this.submitForm('" + url +
                         "/c', true, true);") +
          " answer 'Kelst Reader' 7");
  std::ofstream(dir + "/stop") << "";
  const std::string posts = ReadFile(dir + "/posts");
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(posts.find("/a\nname=Ann\n--"), std::string::npos) << posts;
  EXPECT_NE(posts.find("/b\n<?xml"), std::string::npos) << posts;
  EXPECT_NE(posts.find("<field name=\"group.x\"><value>1</value>"), std::string::npos) << posts;
  EXPECT_EQ(posts.find("/none"), std::string::npos) << posts;
  EXPECT_EQ(posts.find("/xfd\n"), std::string::npos) << posts;
  // The whole form as FDF, the required field filled.
  EXPECT_NE(posts.find("/c\n%FDF-"), std::string::npos) << posts;
  EXPECT_NE(posts.find("/T(req)/V(r)"), std::string::npos) << posts;
}

TEST_F(DocumentFormDataProbeTest, MailFormAttachesTheWholeFormAsFDF) {
  // uiprobe prints the mail launches after the script with "shell".
  const std::string shell =
      ProbeTest::Run("--settings reader.reg", "formdata.pdf",
                     "js " + pdftest::Quote("this.mailForm(true, 'x@y');") + " shell");
  EXPECT_EQ(status, 0) << shell;
  const size_t at = shell.find("mail to x@y");
  ASSERT_NE(at, std::string::npos) << shell;
  const size_t attach = shell.find(" attach ", at);
  ASSERT_NE(attach, std::string::npos) << shell;
  const std::string file = shell.substr(attach + 8, shell.find('\n', attach) - attach - 8);
  EXPECT_EQ(std::filesystem::path(file).filename(), "formdata.FDF");
  // The mailer's copy outlives the script.
  EXPECT_TRUE(std::filesystem::exists(file)) << file;
  EXPECT_EQ(FieldNames(ReadFile(file)), "name,group.x,group.y,pass");
  EXPECT_EQ(ReadFile(file).find("secret"), std::string::npos);
}

TEST_F(DocumentFormDataProbeTest, MailDocForms) {
  const std::string shell = ProbeTest::Run(
      "--settings reader.reg", "formdata.pdf",
      "js " +
          pdftest::Quote("this.mailDoc(false, 'a@b', '', '', 'Subj'); this.mailDoc([]); "
                         "this.mailDoc({cTo: 'c@d', cMsg: 'Hi'}); this.mailDoc(1, 2, 3, 4, 5, 6, "
                         "7);") +
          " shell");
  EXPECT_EQ(status, 0) << shell;
  EXPECT_NE(shell.find("mail to a@b subject \"Subj\" body \"\" attach "), std::string::npos)
      << shell;
  EXPECT_NE(shell.find("mail to c@d subject \"\" body \"Hi\" attach "), std::string::npos) << shell;
  // An Array and more than six arguments read nothing: no recipient.
  size_t bare = 0;
  for (size_t at = shell.find("mail subject \"\" body \"\" attach "); at != std::string::npos;
       at = shell.find("mail subject \"\" body \"\" attach ", at + 1))
    ++bare;
  EXPECT_EQ(bare, 2u) << shell;
  EXPECT_NE(shell.find("/formdata.pdf"), std::string::npos) << shell;
}

TEST_F(DocumentFormDataProbeTest, SafeReadingExportsSubmitsAndMailsNothing) {
  // The notice shows once: a second one would stay unanswered (exit 6).
  const std::string shell = ProbeTest::Run(
      "", "formdata.pdf",
      "answer 'Kelst Reader' 1 js " +
          pdftest::Quote("this.exportAsFDF(true, true, null, 0, '" + dir +
                         "/out.fdf'); this.mailForm(false, 'x@y'); this.mailDoc(false, 'a@b'); "
                         "this.importAnFDF('" +
                         dir + "/out.fdf'); console.println('done');") +
          " shell");
  EXPECT_EQ(status, 0) << shell;
  EXPECT_NE(shell.find("done"), std::string::npos) << shell;
  EXPECT_EQ(shell.find("mail "), std::string::npos) << shell;
  EXPECT_FALSE(std::filesystem::exists(dir + "/out.fdf"));
}

}  // namespace
}  // namespace js_api_document_formdata_test
