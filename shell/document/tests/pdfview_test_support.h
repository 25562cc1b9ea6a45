// The document view tests' support: small PDFs of numbered text pages and
// a fixture that starts the reader in a headless session and opens
// documents through the PDF template, each in a view of its own frame.
#ifndef SHELL_DOCUMENT_TESTS_PDFVIEW_TEST_SUPPORT_H_
#define SHELL_DOCUMENT_TESTS_PDFVIEW_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/ui_session.h"
#include "shell/document/ckelstmultidoctemplate.h"
#include "shell/document/cpdfview.h"
#include "shell/frame/cmainframe.h"
#include "shell/startup/creaderwinapp.h"

namespace pdfview_test {

// `count` pages of 612 x 792 points, each with the text "Page N"; extra
// goes into the catalog.
std::string MakePdf(int count, const std::string& extra = std::string());

// A PDF of the given objects, numbered from 1 with object 1 the catalog, with
// its cross-reference table; `trailer_extra` is added to the trailer.
std::string WritePdfObjects(const std::vector<std::string>& objects,
                            const std::string& trailer_extra = std::string());

// The core's modules that pages need, made once for the process.
void EnsureModules();

class PDFViewFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Starts the reader with the arguments after the program name.
  void Start(std::vector<const char*> args = {});
  CMainFrame* Main() const { return app_ ? app_->GetMainFrame() : nullptr; }
  // A file of the test's folder with these bytes; its path.
  std::string Write(const std::string& name, const std::string& bytes);
  // The view of the document opened from path, or null.
  CPDFView* Open(const std::string& path);
  // Lets the page-list worker finish and its strings arrive.
  void WaitForPageList(CPDFView* view);
  static std::vector<std::u16string> Strings(CPDFView* view);

  std::unique_ptr<plat::test::UiSession> ui_;
  std::unique_ptr<CReaderWinApp> app_;
  std::vector<std::unique_ptr<CKelstMultiDocTemplate>> templates_;
  std::filesystem::path dir_;
};

}  // namespace pdfview_test

#endif  // SHELL_DOCUMENT_TESTS_PDFVIEW_TEST_SUPPORT_H_
