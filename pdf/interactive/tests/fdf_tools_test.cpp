// FDF export and import against pdftk: fdf_peers.py fills our export into a
// form with pdftk, imports pdftk's generate_fdf with pdfprobe import-fdf and
// compares the values both ways, with qpdf --check on every saved file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "pdf/document/tests/pdf_test_util.h"

namespace fdf_tools_test {
namespace {

TEST(FdfTools, ExportAndImportAgreeWithPdftk) {
  if (std::system(PAGORY_PYTHON " -c 'import pikepdf' 2>/dev/null") != 0 || !pdf_test::HaveQpdf() ||
      std::system("command -v pdftk >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3-pikepdf, qpdf or pdftk-java missing";
  pdf_test::TempDir dir("fdf");
  int status = -1;
  const std::string out = pdf_test::RunTool(
      PAGORY_PYTHON " " PAGORY_TEST_DATA "/../fdf_peers.py " PAGORY_BIN_DIR "/pdfprobe " +
          dir.path().string() + " 2>&1",
      &status);
  EXPECT_EQ(status, 0) << out;
}

}  // namespace
}  // namespace fdf_tools_test
