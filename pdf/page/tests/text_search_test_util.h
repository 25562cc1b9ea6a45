// A one-page document for the text search tests: F1 is Helvetica, F2 is
// Helvetica whose ToUnicode map gives printable ASCII as it is except
// "|" = U+FB01 (fi), "~" = U+4E2D and "}" = U+6587 (two CJK characters),
// and 0xA0 = U+00A0.
#ifndef PDF_PAGE_TESTS_TEXT_SEARCH_TEST_UTIL_H_
#define PDF_PAGE_TESTS_TEXT_SEARCH_TEST_UTIL_H_

#include <memory>
#include <string>

#include "base/ckl_widestring.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pagechars.h"
#include "pdf/page/tests/font_test_util.h"
#include "pdf/page/tests/function_test_util.h"
#include "pdf/page/tests/page_test_util.h"

namespace text_search_test {

class SearchPage {
 public:
  // parse: the page is parsed completely and its text page built.
  explicit SearchPage(const std::string& content, bool parse = true) {
    using function_test::StreamObject;
    const std::string cmap =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
        "1 begincodespacerange <00> <FF> endcodespacerange\n"
        "1 beginbfrange <20> <7B> <0020> endbfrange\n"
        "4 beginbfchar <7C> <FB01> <7D> <6587> <7E> <4E2D> <A0> <00A0> endbfchar\n"
        "endcmap end end\n";
    doc_.Add({StreamObject(2, "", content), StreamObject(3, "", cmap),
              "1 0 obj\n<< /Type /Page /MediaBox [0 0 612 792] /Contents 2 0 R /Resources << "
              "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding "
              "/WinAnsiEncoding >> /F2 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
              "/ToUnicode 3 0 R >> >> >> >>\nendobj\n"});
    page_.Bind(doc_.get(), doc_.Object(1)->AsDictionary(), false);
    if (!parse) return;
    page_.ParseAll(nullptr);
    chars_ = std::make_unique<CPDF_PageChars>(&page_, 0);
    chars_->Parse();
  }
  CPDF_Page* page() { return &page_; }
  CPDF_PageChars* chars() { return chars_.get(); }
  CPDF_Document* document() { return doc_.get(); }
  CPDF_Dictionary* page_dict() { return doc_.Object(1)->AsDictionary(); }

 private:
  page_test::TestDocument doc_;
  CPDF_Page page_;
  std::unique_ptr<CPDF_PageChars> chars_;
};

inline std::string Show(const std::string& font, const std::string& x, const std::string& y,
                        const std::string& text) {
  return "BT /" + font + " 12 Tf " + x + " " + y + " Td (" + text + ") Tj ET\n";
}

inline CKL_WideString W(const std::u16string& text) {
  return CKL_WideString(text.data(), static_cast<int>(text.size()));
}

inline std::u16string U(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength()));
}

}  // namespace text_search_test

#endif  // PDF_PAGE_TESTS_TEXT_SEARCH_TEST_UTIL_H_
