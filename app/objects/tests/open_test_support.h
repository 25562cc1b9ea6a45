// The opening tests' environment: a headless session, an application with
// the program's UI manager, the document operations object with its
// document object, and answers for the Password dialog and the messages
// that record what the user saw, in order.
#ifndef APP_OBJECTS_TESTS_OPEN_TEST_SUPPORT_H_
#define APP_OBJECTS_TESTS_OPEN_TEST_SUPPORT_H_

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/core/testing/app_test_files.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_pdfdoc.h"
#include "app/objects/tests/pdf_test_util.h"
#include "app/objects/tests/ui_test_support.h"
#include "platform/testing/ui_session.h"

namespace open_test {

// A fixture of the opening tests (tests/data/open/).
std::string Data(const std::string& name);
// Whether the Debian tool is on the path.
bool HaveTool(const std::string& name);

// The Password dialog's edit control.
constexpr int kPasswordEdit = 1133;

struct OpenEnv {
  OpenEnv();
  ~OpenEnv();
  // A document operations object with its document object, as the
  // application core makes them before an open.
  std::unique_ptr<CReader_PDFDoc> NewDoc();
  // Answers every later Password dialog with the texts in turn (Cancel
  // after the last), logging "dialog <text>" or "dialog cancel".
  void AnswerPasswords(std::vector<std::u16string> texts);
  // Answers every later message box with OK, logging its text (UTF-8).
  void AnswerMessages();
  // Box records: the style and caption of each box shown, in order.
  std::vector<std::string> BoxStyles();
  std::vector<std::u16string> BoxCaptions();

  plat::test::UiSession ui;
  app_test::UiFixture f;
  std::vector<std::string> events;

 private:
  std::vector<std::u16string> passwords_;
  size_t next_password_ = 0;
  size_t first_box_ = 0;
};

// The message the password dialog shows after a wrong password.
inline constexpr char kInvalidPassword[] = "Invalid password. Enter password again.";

// The whole file's bytes; empty when it cannot be read.
using app_test::ReadAll;

}  // namespace open_test

#endif  // APP_OBJECTS_TESTS_OPEN_TEST_SUPPORT_H_
