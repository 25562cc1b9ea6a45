// Pages for the page text tests, written as small PDF files (offsets fixed
// by page_test::PdfWithXref). The page's resources hold:
//   F1  Helvetica, WinAnsiEncoding
//   F2  Helvetica whose ToUnicode map gives printable ASCII as it is but
//       "|" = U+FB01 (fi) and "~" = U+4E2D
//   F3  Helvetica whose codes 0 and 65 name glyphs without Unicode
//   F4  a TrueType font whose descriptor says Ascent 10, Descent -900
//   F5  a CID font written vertically (Identity-V): codes 1 to 3 are
//       U+4E2D, U+6587, U+672C
//   F6  Times-Roman (its space is 250 units wide)
// and the form XObjects the test names (objects from 20 up, each with the
// same fonts).
#ifndef TOOLS_TEXT_TESTS_PAGE_TEXT_TEST_UTIL_H_
#define TOOLS_TEXT_TESTS_PAGE_TEXT_TEST_UTIL_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/ckl_widestring.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/tests/font_test_util.h"
#include "pdf/page/tests/page_test_util.h"
#include "tools/text/creader_pagetext.h"

namespace page_text_test {

inline std::string FontResources() {
  return "/Font << /F1 5 0 R /F2 6 0 R /F3 8 0 R /F4 9 0 R /F5 11 0 R /F6 14 0 R >>";
}

inline std::string StreamPiece(int objnum, const std::string& dict, const std::string& data) {
  return std::to_string(objnum) + " 0 obj\n<<" + dict + " /Length " + std::to_string(data.size()) +
         " >>\nstream\n" + data + "\nendstream\nendobj\n";
}

// A form XObject object with the page's fonts and the named forms.
inline std::string FormPiece(int objnum, const std::string& matrix, const std::string& content,
                             const std::string& xobjects = "") {
  return StreamPiece(objnum,
                     " /Type /XObject /Subtype /Form /BBox [-1000 -1000 2000 2000] /Matrix [" +
                         matrix + "] /Resources << " + FontResources() + " /XObject << " +
                         xobjects + " >> >>",
                     content);
}

// The whole file; xobjects is the page's XObject dictionary's content
// ("/X1 20 0 R"), more the further objects.
inline std::string TextPdf(const std::string& content, const std::vector<std::string>& more = {},
                           const std::string& xobjects = "", int width = 612, int height = 792) {
  const std::string to_unicode =
      "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
      "1 begincodespacerange <00> <FF> endcodespacerange\n"
      "1 beginbfrange <20> <7B> <0020> endbfrange\n"
      "2 beginbfchar <7C> <FB01> <7E> <4E2D> endbfchar\n"
      "endcmap end end\n";
  const std::string cjk_unicode =
      "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
      "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
      "3 beginbfchar <0001> <4E2D> <0002> <6587> <0003> <672C> endbfchar\n"
      "endcmap end end\n";
  std::vector<std::string> objects = {
      "5 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding "
      ">>\nendobj\n",
      "6 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 7 0 R >>\nendobj\n",
      StreamPiece(7, "", to_unicode),
      "8 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Differences "
      "[0 /zzNothing 65 /zzNothingEither] >> >>\nendobj\n",
      "9 0 obj\n<< /Type /Font /Subtype /TrueType /BaseFont /Arial /FirstChar 32 /LastChar 126 "
      "/FontDescriptor 10 0 R >>\nendobj\n",
      "10 0 obj\n<< /Type /FontDescriptor /FontName /Arial /Flags 32 /FontBBox [0 -900 1000 10] "
      "/ItalicAngle 0 /Ascent 10 /Descent -900 /CapHeight 10 /StemV 80 >>\nendobj\n",
      "11 0 obj\n<< /Type /Font /Subtype /Type0 /BaseFont /Few /Encoding /Identity-V "
      "/DescendantFonts [12 0 R] /ToUnicode 13 0 R >>\nendobj\n",
      "12 0 obj\n<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Few /CIDSystemInfo << /Registry "
      "(Adobe) /Ordering (Identity) /Supplement 0 >> /DW 1000 >>\nendobj\n",
      StreamPiece(13, "", cjk_unicode),
      "14 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding "
      "/WinAnsiEncoding >>\nendobj\n",
  };
  objects.insert(objects.end(), more.begin(), more.end());
  return page_test::OnePagePdf(width, height,
                               "<< " + FontResources() + " /XObject << " + xobjects + " >> >>",
                               content, objects);
}

inline std::string Show(const std::string& font, double size, double x, double y,
                        const std::string& text) {
  char head[96];
  std::snprintf(head, sizeof(head), "BT /%s %g Tf %g %g Td ", font.c_str(), size, x, y);
  return head + text + " Tj ET\n";
}

// "(text)" drawn with F1 at 12 points.
inline std::string Show(double x, double y, const std::string& text) {
  return Show("F1", 12, x, y, "(" + text + ")");
}

inline std::u16string U(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength()));
}

// One page of a file, parsed, with its model.
class TextPage {
 public:
  explicit TextPage(const std::string& file, int page_index = 0) : file_(file) {
    ok_ = parser_.OpenMemory(reinterpret_cast<const KL_BYTE*>(file_.data()),
                             static_cast<KL_UINT32>(file_.size()), false) == CPDF_Parser::kSuccess;
    EXPECT_TRUE(ok_);
    if (!ok_) return;
    CPDF_Dictionary* dict = parser_.GetDocument()->PageDictAt(page_index);
    ok_ = dict != nullptr;
    if (!ok_) return;
    page_.Bind(parser_.GetDocument(), dict, false);
    page_.ParseAll(nullptr);
    text_.reset(Reader_CreatePageText(&page_));
  }
  CPDF_Page* page() { return &page_; }
  CReader_PageText& text() { return *text_; }
  bool ok() const { return ok_ && text_; }
  int32_t CountPages() { return ok_ ? parser_.GetDocument()->PageCount() : 0; }

 private:
  std::string file_;
  CPDF_Parser parser_;
  CPDF_Page page_;
  std::unique_ptr<CReader_PageText> text_;
  bool ok_ = false;
};

// The box of one character.
inline CKL_FloatRect CharBox(const CReader_PageText& text, int32_t index) {
  CKL_RectArray rects;
  if (text.GetCharRects(index, 1, rects) < 1) return CKL_FloatRect();
  return rects[0];
}

inline void Centre(const CKL_FloatRect& box, float& x, float& y) {
  x = (box.left + box.right) / 2;
  y = (box.bottom + box.top) / 2;
}

// Checks that hold on every page: index round trips, line texts, and the
// caret walks both ways over the same gaps.
void ExpectConsistentModel(const CReader_PageText& text, const std::string& label);

}  // namespace page_text_test

#endif  // TOOLS_TEXT_TESTS_PAGE_TEXT_TEST_UTIL_H_
