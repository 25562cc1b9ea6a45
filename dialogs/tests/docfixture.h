// What the document dialogs' tests share: PDFs written from their objects,
// opened as the program opens them, with the page data module and the
// graphics engine set up, and the peer tools' output.
#ifndef DIALOGS_TESTS_DOCFIXTURE_H_
#define DIALOGS_TESTS_DOCFIXTURE_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_pdfdoc.h"
#include "base/ckl_widestring.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"

class CKL_CodecModules;

namespace dialogs_docfixture {

std::string Utf8(const CKL_WideString& text);
// A path in the temporary folder, distinct per process.
std::string TempPath(const std::string& name);
// A PDF of the given objects (object 1 the catalog); `trailer_extra` goes
// into the trailer (e.g. "/Info 9 0 R"). Returns its path.
std::string WritePdf(const std::string& name, const std::vector<std::string>& objects,
                     const std::string& trailer_extra = "");
std::string Stream(const std::string& dict, const std::string& data);
std::string ReadFile(const std::string& path);
// The command's standard output.
std::string CommandOutput(const std::string& command);

inline constexpr char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr char kLiberation[] =
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";

class DocFixtureTest : public testing::Test {
 protected:
  // Fonts load through the page data module and the graphics engine, as the
  // program's start-up sets them up.
  static void SetUpTestSuite();
  static void TearDownTestSuite();

  void SetUp() override;
  void TearDown() override;
  // The document of a written file (removed at the end of the test); null
  // when it does not open.
  std::unique_ptr<CReader_PDFDoc> OpenDoc(const std::string& path);

  plat::test::UiSession ui;
  plat::test::TestApp app;
  CReader_App reader;
  std::vector<std::string> written;

 private:
  static bool created_registry_;
  static bool started_engine_;
  static CKL_CodecModules* codecs_;
};

}  // namespace dialogs_docfixture

#endif  // DIALOGS_TESTS_DOCFIXTURE_H_
