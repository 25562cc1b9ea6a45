// The Field tests' and fuzz target's setup: the forms tests' pattern
// (forms/tests/form_test_support.h) over the real engine, with a document
// owner that reports the opened file's own permissions.
#ifndef SCRIPTING_FIELDS_TESTS_FIELD_SETUP_H_
#define SCRIPTING_FIELDS_TESTS_FIELD_SETUP_H_

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "forms/tests/form_test_support.h"

namespace field_setup {

using forms_test::Utf8;
using forms_test::Wide;

// Reports the opened file's own permissions, as the program's document
// owner does.
class FileOwner : public view_test::Owner {
 public:
  uint32_t GetPermissions() override { return permissions; }
  uint32_t CheckPermission(uint32_t mask) override { return permissions & mask; }
  CKL_WideString GetPath(int32_t) override { return path; }
  // Records the path and answers save_answer (0: the save failed).
  int32_t SaveAs(const CKL_WideString& target, int32_t, intptr_t, intptr_t, intptr_t) override {
    saved.push_back(target);
    return save_answer;
  }
  uint32_t permissions = 0xFFFFFFFF;
  int32_t save_answer = 0;
  std::vector<CKL_WideString> saved;
  // The file path the document reports; empty for none.
  CKL_WideString path;
};

// The forms tests' setup (forms/tests/form_test_support.h) over the real
// engine, with a document owner that reports the file's permissions.
struct FieldSetup : app_test::AppFixture {
  explicit FieldSetup(const char* file) : parser(pdftest::Open(forms_test::Data(file))) {
    app.SetAnnotEventRouter(static_cast<IReader_AnnotCapture*>(&router));
    router.RegisterHandler(&maker);
    app.SetActionHandler(&actions);
    host.scripting = 1;
    app.SetScriptRuntimeProvider(&engine_provider);
    if (!parser) return;
    owner.permissions = parser->GetDocument()->PermissionBits();
    document = std::make_unique<CReader_Document>(&owner);
    document->Initialize(parser->GetDocument());
    view = std::make_unique<router_test::TestView>(document.get());
    document->AddView(&view->view);
    document->SetCurrentView(&view->view);
    app.AddDocument(document.get());
    form = new CReader_InterForm(document.get(), nullptr, nullptr);
    maker.form = form;
    document->SetInterForm(static_cast<IReader_InterForm*>(form));
  }
  ~FieldSetup() {
    if (document) {
      app.RemoveDocument(document.get());
      if (document->HasView(&view->view)) document->RemoveView(&view->view);
    }
    view.reset();
    document.reset();
    app.SetActionHandler(nullptr);
    app.SetScriptRuntimeProvider(nullptr);
    app.SetAnnotEventRouter(nullptr);
  }
  void LoadPages() {
    for (int32_t i = 0; i < document->GetPageCount(); ++i) {
      if (CReader_Page* page = document->GetPage(i)) page->GetCorePage();
    }
  }
  CPDF_Field* Field(const char* name) {
    CPDF_InteractiveForm* core = form->GetCoreForm();
    return core ? core->GetField(0, Wide(name)) : nullptr;
  }
  std::string Value(const char* name) {
    CPDF_Field* field = Field(name);
    return field ? Utf8(field->GetValue()) : "<no field>";
  }

  std::vector<std::string> log;
  CReader_AnnotCapture router{&app, nullptr};
  forms_test::WidgetMaker maker{&log};
  CReader_ActionHandler actions{&app};
  forms_test::EngineRuntimeProvider engine_provider;
  std::unique_ptr<CPDF_Parser> parser;
  FileOwner owner;
  std::unique_ptr<CReader_Document> document;
  std::unique_ptr<router_test::TestView> view;
  CReader_InterForm* form = nullptr;
};

// Runs the script as a document script of the setup's document; false when
// it raised (info holds the message).
inline bool RunDocumentScript(CReader_Document* document, const CKL_WideString& script,
                              CKL_WideString& info) {
  CJS_ScriptRuntime* runtime = document ? document->GetScriptRuntime() : nullptr;
  if (!runtime) return false;
  runtime->SetCurrentDocument(document);
  CJS_ScriptContext* context = runtime->NewContext();
  if (!context) return false;
  context->OnDoc_Open(document, CKL_WideString());
  const bool ok = context->RunScript(script, info);
  runtime->ReleaseContext(context);
  return ok;
}

// Runs the script as a document script of the setup's document (or of
// document, one of its engine's): the console lines it printed, then
// "error: <message>" when it raised.
inline std::string RunForConsole(FieldSetup& setup, const std::string& script,
                                 CReader_Document* document = nullptr) {
  setup.engine_provider.host.console.clear();
  CKL_WideString info;
  const bool ok =
      RunDocumentScript(document ? document : setup.document.get(), Wide(script.c_str()), info);
  std::string out;
  for (const std::string& line : setup.engine_provider.host.console)
    out += (out.empty() ? "" : "\n") + line;
  if (!ok) {
    std::string message = Utf8(info);
    const size_t start = message.find("] : ");
    if (start != std::string::npos) message = message.substr(start + 4);
    out += (out.empty() ? "" : "\n") + std::string("error: ") + message;
  }
  return out;
}

// Saves the setup's document to path with the core's writer and checks
// the file with qpdf (warnings allowed).
// Whether qpdf finds the file sound: no error, warnings allowed (exit 3).
inline bool QpdfAccepts(const std::string& path) {
  int status = 0;
  pdftest::Shell("qpdf --check " + pdftest::Quote(path) + " >/dev/null 2>&1", &status);
  return status == 0 || status == 3 * 256;
}

inline void SaveChecked(FieldSetup& setup, const std::string& path) {
  EXPECT_TRUE(pdftest::Save(setup.document->GetPDFDocument(), path));
  EXPECT_TRUE(QpdfAccepts(path)) << "qpdf --check failed";
}

// One line "<name> <key> <value>" of a saved-file reader script: entries
// maps "<name> <key>" to the value. Lines of another shape are passed over.
inline void AddSavedEntry(const std::string& line, std::map<std::string, std::string>& entries) {
  const size_t first = line.find(' ');
  const size_t second = line.find(' ', first + 1);
  if (first == std::string::npos || second == std::string::npos) return;
  entries[line.substr(0, second)] = line.substr(second + 1);
}

// The uiprobe harness built beside the test program.
inline std::filesystem::path ProbePath() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "uiprobe";
}

// The reader (uiprobe) over a copy of a fixture, F.pdf in the folder: the
// script runs in it, the Save command (57603) writes it over itself and the
// reader quits. `copy` is the saved file; `output` is what uiprobe printed.
struct ReaderSave {
  std::string copy;
  std::string output;
  int status = 0;
};
inline ReaderSave SaveInReader(const pdftest::TempDir& temp, const char* fixture,
                               const std::string& script) {
  ReaderSave run;
  run.copy = temp.Path("F.pdf");
  std::filesystem::copy_file(forms_test::Data(fixture), run.copy);
  run.output = pdftest::Shell(
      "cd " + pdftest::Quote(std::filesystem::path(run.copy).parent_path().string()) + " && " +
          pdftest::Quote(ProbePath().string()) + " open F.pdf js '" + script +
          "' command 57603 quit 2>&1",
      &run.status);
  return run;
}

// Whether the shell check passes, its output dropped.
inline bool ShellCheck(const std::string& check) {
  int status = 0;
  pdftest::Shell(check + " >/dev/null 2>&1", &status);
  return status == 0;
}

// Whether the command is on the PATH.
inline bool HasTool(const std::string& command) { return ShellCheck("command -v " + command); }

// Whether python3 reads pikepdf. Asked once per program: starting Python
// with pikepdf costs a tenth of a second of CPU time.
inline bool HasPikepdf() {
  static const bool have = ShellCheck(PAGORY_PYTHON " -c 'import pikepdf'");
  return have;
}

// The output of the reader script (a file of the test data) over the files.
inline std::string RunSavedReader(const char* script, const std::vector<std::string>& paths) {
  std::string command = PAGORY_PYTHON " " + pdftest::Quote(forms_test::Data(script));
  for (const std::string& path : paths) command += " " + pdftest::Quote(path);
  int status = 0;
  return pdftest::Shell(command, &status);
}

// The fixture of a test of document scripts: the setup opened on a file of
// the test data with its pages loaded, its scripts run through Run and
// expressions printed through Print. A fixture adds its suite's set-up and
// its own helpers.
class DocumentScriptTest : public ::testing::Test {
 protected:
  explicit DocumentScriptTest(const char* file) : setup(file) {}

  void SetUp() override {
    ASSERT_TRUE(setup.document);
    setup.LoadPages();
  }

  // The console lines the script printed, then "error: <message>" when it
  // raised.
  std::string Run(const std::string& script) { return RunForConsole(setup, script); }
  std::string Print(const std::string& expression) {
    return Run("console.println(" + expression + ");");
  }

  FieldSetup setup;
};

}  // namespace field_setup

#endif  // SCRIPTING_FIELDS_TESTS_FIELD_SETUP_H_
