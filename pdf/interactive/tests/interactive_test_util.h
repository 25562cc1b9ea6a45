// Helpers of the interactive-layer tests: small PDF files written from
// object texts and opened from memory.
#ifndef PDF_INTERACTIVE_TESTS_INTERACTIVE_TEST_UTIL_H_
#define PDF_INTERACTIVE_TESTS_INTERACTIVE_TEST_UTIL_H_

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"

namespace interactive_test {

// A PDF file whose objects 1, 2, ... are the texts given; object 1 is the
// catalog named by the trailer.
inline std::string PdfFromObjects(const std::vector<std::string>& objects) {
  std::string file = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(file.size());
    file += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = file.size();
  file += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char entry[32];
    std::snprintf(entry, sizeof(entry), "%010zu 00000 n \n", offset);
    file += entry;
  }
  file += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
          " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return file;
}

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
