// Small PDFs for the appearance tests: numbered object bodies joined into
// a file with a correct cross-reference table, opened with the core parser.
#ifndef FORMS_TESTS_AP_TEST_UTIL_H_
#define FORMS_TESTS_AP_TEST_UTIL_H_

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/fuzz/pdf_from_objects.h"

namespace ap_test {

// Objects 1, 2, ... in order; object 1 is the catalog.
inline std::string MakePdf(const std::vector<std::string>& objects) {
  return pdf_fuzz::PdfFromObjects(objects);
}

inline std::string StreamObject(const std::string& dict, const std::string& data) {
  return "<<" + dict + " /Length " + std::to_string(data.size()) + ">>\nstream\n" + data +
         "\nendstream";
}

// The bytes and the parser over them; document() is null when the file
// did not open.
class OpenPdf {
 public:
  explicit OpenPdf(std::string bytes) : bytes_(std::move(bytes)) {
    parser_ = std::make_unique<CPDF_Parser>();
    if (parser_->OpenMemory(reinterpret_cast<const KL_BYTE*>(bytes_.data()),
                            static_cast<KL_UINT32>(bytes_.size()), false) != CPDF_Parser::kSuccess)
      parser_.reset();
  }
  CPDF_Document* document() const { return parser_ ? parser_->GetDocument() : nullptr; }

 private:
  std::string bytes_;
  std::unique_ptr<CPDF_Parser> parser_;
};

}  // namespace ap_test

#endif  // FORMS_TESTS_AP_TEST_UTIL_H_
