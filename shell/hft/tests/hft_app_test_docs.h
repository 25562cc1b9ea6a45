// The three-page document the document and view entries' tests open.
#ifndef SHELL_HFT_TESTS_HFT_APP_TEST_DOCS_H_
#define SHELL_HFT_TESTS_HFT_APP_TEST_DOCS_H_

#include <string>

#include "pdf/document/tests/pdf_test_util.h"

namespace hft_app_test_docs {

// Three pages of 200 x 300 points, no content.
inline std::string ThreePages() {
  return pdf_test::PdfFromObjects({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] >>",
  });
}

}  // namespace hft_app_test_docs

#endif  // SHELL_HFT_TESTS_HFT_APP_TEST_DOCS_H_
