// A small PDF file written from object texts and opened through the
// document entries, for the tests of the families over the interactive
// layer.
#ifndef APP_HFT_TESTS_HFT_PDF_TEST_SUPPORT_H_
#define APP_HFT_TESTS_HFT_PDF_TEST_SUPPORT_H_

#include <string>
#include <vector>

#include "app/hft/tests/hft_test_support.h"
#include "pdf/document/tests/pdf_test_util.h"

namespace hft_test {

// A document opened from object texts (object 1 the catalog); closed on
// scope exit.
class Doc {
 public:
  explicit Doc(const std::vector<std::string>& objects)
      : bytes_(pdf_test::PdfFromObjects(objects)) {
    doc_ = HFT_T(PDFDocument, OpenMemory)(bytes_.data(), static_cast<uint32_t>(bytes_.size()),
                                          nullptr);
  }
  ~Doc() {
    if (doc_) HFT_T(PDFDocument, Close)(doc_);
  }
  Doc(const Doc&) = delete;
  Doc& operator=(const Doc&) = delete;
  HFT_PDFDocument get() const { return doc_; }
  HFT_PDFObject Object(uint32_t objnum) const {
    return HFT_T(PDFDocument, GetIndirectObject)(doc_, objnum);
  }
  HFT_PDFDictionary Dict(uint32_t objnum) const {
    return HFT_T(PDFObject, GetDict)(Object(objnum));
  }

 private:
  std::string bytes_;
  HFT_PDFDocument doc_ = nullptr;
};

}  // namespace hft_test

#endif  // APP_HFT_TESTS_HFT_PDF_TEST_SUPPORT_H_
