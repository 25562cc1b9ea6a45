// Helpers of the interactive-layer tests: small PDF files written from
// object texts and opened from memory.
#ifndef PDF_INTERACTIVE_TESTS_INTERACTIVE_TEST_UTIL_H_
#define PDF_INTERACTIVE_TESTS_INTERACTIVE_TEST_UTIL_H_

#include <memory>
#include <string>
#include <vector>

#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/tests/pdf_test_util.h"

namespace interactive_test {

// The document layer's builder of small test files.
using pdf_test::PdfFromObjects;

// A document opened from bytes it keeps; document() is null when the open
// failed.
class OpenedPdf {
 public:
  // A file of these bytes.
  static std::unique_ptr<OpenedPdf> FromBytes(std::string bytes) {
    return std::unique_ptr<OpenedPdf>(new OpenedPdf(RawTag(), std::move(bytes)));
  }
  // A file of these objects (PdfFromObjects).
  explicit OpenedPdf(const std::vector<std::string>& objects)
      : OpenedPdf(RawTag(), PdfFromObjects(objects)) {}
  CPDF_Document* document() const { return document_; }

 private:
  struct RawTag {};
  OpenedPdf(RawTag, std::string bytes) : bytes_(std::move(bytes)), parser_(new CPDF_Parser) {
    if (parser_->OpenMemory(reinterpret_cast<const KL_BYTE*>(bytes_.data()),
                            static_cast<KL_UINT32>(bytes_.size()), false) == CPDF_Parser::kSuccess)
      document_ = parser_->GetDocument();
  }
  std::string bytes_;
  std::unique_ptr<CPDF_Parser> parser_;
  CPDF_Document* document_ = nullptr;
};

}  // namespace interactive_test

#endif  // PDF_INTERACTIVE_TESTS_INTERACTIVE_TEST_UTIL_H_
