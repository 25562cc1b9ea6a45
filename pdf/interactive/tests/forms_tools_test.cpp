// Form fields against peer readers: forms_peers.py builds reportlab and
// pikepdf forms, compares pdfprobe fields with qpdf and checks pdfprobe
// fill with qpdf --check, qpdf and pikepdf, and renders filled buttons with
// pdftoppm.
#include <gtest/gtest.h>

#include <string>

#include "pdf/document/tests/pdf_test_util.h"

namespace forms_tools_test {
namespace {

TEST(FormsTools, FieldsAndFillAgreeWithPeers) {
  if (std::system(PAGORY_PYTHON " -c 'import pikepdf, reportlab' 2>/dev/null") != 0 ||
      !pdf_test::HaveQpdf() || std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3-pikepdf, python3-reportlab, qpdf or pdftoppm missing";
  pdf_test::TempDir dir("forms");
  int status = -1;
  const std::string out = pdf_test::RunTool(
      PAGORY_PYTHON " " PAGORY_TEST_DATA "/../forms_peers.py " PAGORY_BIN_DIR "/pdfprobe " +
          dir.path().string() + " 2>&1",
      &status);
  EXPECT_EQ(status, 0) << out;
}

}  // namespace
}  // namespace forms_tools_test
