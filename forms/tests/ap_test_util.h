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

namespace ap_test {

// Objects 1, 2, ... in order; object 1 is the catalog.
inline std::string MakePdf(const std::vector<std::string>& objects) {
  std::string pdf = "%PDF-1.7\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[24];
    snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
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
