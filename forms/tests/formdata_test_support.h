// The form-data tests' setup: a generated form file opened into an
// application document with our interactive form, an application that
// records submissions, mail and messages instead of sending them, and a
// script runtime that records the scripts it is asked to run.
#ifndef FORMS_TESTS_FORMDATA_TEST_SUPPORT_H_
#define FORMS_TESTS_FORMDATA_TEST_SUPPORT_H_

#include <sys/types.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_scriptruntimeprovider.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/ireader_docowner.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/pdf_test_util.h"
#include "app/objects/tests/ui_test_support.h"
#include "base/tests/kl_read_file.h"
#include "forms/creader_interform.h"
#include "forms/tests/form_test_support.h"
#include "pdf/document/cpdf_parser.h"

class CPDF_Field;

namespace formdata_test {

std::string Utf8(const CKL_WideString& text);
CKL_WideString Wide(const std::string& text);
using kl_test::ReadFile;
bool Exists(const std::string& path);

// One field of a generated form: its full name ("a.b" makes a parent),
// "FT", "Ff" and the dictionary entries after them (PDF text, e.g.
// "/V (x)").
struct FieldSpec {
  std::string name;
  std::string type;  // "Tx", "Btn", "Ch", "Sig"
  int flags = 0;
  std::string entries;
  // Radio buttons: the kids' on-states.
  std::vector<std::string> kids;
};

// The standard form of the tests: text "name", password "pw", multi-line
// "notes", check box "agree", radio group "color", combo box "combo",
// list box "list", required empty "req", NoExport "noexp", push button
// "btn", nested "addr.city". Its ID is <0AFF01> <C0FFEE>.
std::vector<FieldSpec> StandardFields();
// Writes a one-page PDF with the fields as merged field widgets.
void WriteFormPDF(const std::string& path, const std::vector<FieldSpec>& fields);

class Owner : public IReader_DocOwner {
 public:
  int32_t GetXFAKind() override { return xfa_kind; }
  void SetXFAKind(int32_t kind) override { xfa_kind = kind; }
  CKL_WideString GetPath(int32_t) override { return Wide(path); }
  uint32_t GetPermissions() override { return 0xFFFFFFFF; }
  void SetPermissions(uint32_t) override {}
  uint32_t CheckPermission(uint32_t mask) override { return mask; }
  void SetChangeFlag(ChangeFlag) override {}
  void ClearChangeFlags() override {}
  int32_t SaveAs(const CKL_WideString& target, int32_t, intptr_t, intptr_t, intptr_t) override;

  int32_t xfa_kind = 0;
  std::string path;
  CPDF_Document* core = nullptr;
};

class Settings : public CReader_SettingsStore {
 public:
  CKL_WideString ReadString(const char16_t* section, const char16_t* name,
                            const char16_t* default_text) override;
  std::map<std::string, std::string> values;  // "section/name" -> text
};

// What the application was asked to send: the file's bytes at the time.
struct Sent {
  std::string file;
  std::string url;
  std::string body;
};
struct Mailed {
  std::string file;
  std::string subject;
  std::string body;
  std::string attachment;
};

class RecordingApp : public CReader_App {
 public:
  int32_t SubmitToURL(const CKL_WideString& file, const CKL_WideString& url,
                      CKL_ByteString* reply) override;
  int32_t MailDocument(const CKL_WideString& path, const CKL_WideString& to,
                       const CKL_WideString& cc, const CKL_WideString& bcc,
                       const CKL_WideString& subject, const CKL_WideString& body,
                       int32_t flags) override;
  CReader_SettingsStore* GetSettingsStore() override { return settings_on ? &settings : nullptr; }
  int32_t IsSafeReadingMode() override { return safe_reading; }

  std::vector<Sent> sent;
  std::vector<Mailed> mailed;
  // Hands the file to the application's own transport (which asks the
  // user about the site) instead of answering send_result.
  bool real_submit = false;
  // Hands mail to the application's own mail service.
  bool real_mail = false;
  int32_t send_result = 1;
  std::string reply_;
  int32_t safe_reading = 0;
  bool settings_on = true;
  Settings settings;
};

// The application published, with the program's UI manager (a message box
// then needs a UiSession made before the fixture to answer it), widgets
// made for the form, and a document of the generated form in a fresh
// folder.
struct FormFixture : app_test::UiManagerInstalled {
  explicit FormFixture(const std::vector<FieldSpec>& fields = StandardFields(),
                       const std::string& file_name = "form.pdf");
  // The document is a copy of the file (made by another program) instead.
  explicit FormFixture(const std::string& source);
  ~FormFixture();

  CReader_InterForm& form() { return *form_; }
  CPDF_InteractiveForm& core() { return *form_->GetCoreForm(); }
  CPDF_Field* Field(const std::string& name);
  std::string Value(const std::string& name);
  void SetValue(const std::string& name, const std::string& value);
  std::string Path(const std::string& name) const { return dir.Path(name); }
  void EnableScripts();
  // Opens owner.path into a new document with our form.
  void OpenDocument();

  CReader_App* previous_app = nullptr;
  pdftest::TempDir dir;
  RecordingApp app;
  app_test::FakeFrameHost frame{&app};
  app_test::FakeAppHost host;
  Owner owner;
  std::unique_ptr<CPDF_Parser> parser;
  std::unique_ptr<CReader_Document> document;
  CReader_InterForm* form_ = nullptr;
  forms_test::RecordingRuntimeProvider provider;
  std::vector<std::string> log;
  CReader_AnnotCapture router{&app, nullptr};
  forms_test::WidgetMaker maker{&log};
};

// tests/data/submit_server.py started for one test with the arguments,
// stopped with it (and by itself after a minute).
class LocalServer {
 public:
  explicit LocalServer(std::vector<std::string> args) : args_(std::move(args)) {}
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;
  // False when the script did not start or printed no port in 20 s.
  bool Start();
  int port() const { return port_; }

 private:
  std::vector<std::string> args_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// The request bodies the server logged, oldest first.
std::vector<std::string> Bodies(const std::string& log);

}  // namespace formdata_test

#endif  // FORMS_TESTS_FORMDATA_TEST_SUPPORT_H_
