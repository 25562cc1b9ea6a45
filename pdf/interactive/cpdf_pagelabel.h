// CPDF_PageLabel: the label a viewer shows for a page (ISO 32000-1,
// 12.4.2), from the catalog's "PageLabels" number tree; the one-based page
// number without one.
#ifndef PDF_INTERACTIVE_CPDF_PAGELABEL_H_
#define PDF_INTERACTIVE_CPDF_PAGELABEL_H_

#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "pdf/document/fwd.h"

class CPDF_PageLabel {
 public:
  // Borrowed: the document (may be null) must outlive the handle.
  explicit CPDF_PageLabel(CPDF_Document* document) : document_(document) {}

  // The label of the page: the prefix and the number part of the range
  // that starts at the greatest key at or below the index; the decimal
  // page_index + 1 when no range applies (a negative index, no range
  // starting at or before it, a value that is no dictionary). Empty
  // without document or catalog.
  CKL_WideString GetLabel(int page_index) const;

 private:
  CPDF_Document* document_;
};

// The number part in a style: "D" decimal, "R"/"r" roman, "A"/"a" letters;
// empty for any other style.
CKL_WideString PDF_FormatPageNumber(int number, const CKL_ByteStringView& style);
// Lower-case roman numerals of number modulo 1,000,000 (no symbol above
// "m"); empty for 0 and below.
CKL_WideString PDF_MakeRoman(int number);
// A lower-case letter repeated: 1 a, 26 z, 27 aa, 53 aaa; the count is taken
// modulo 1000. Empty for 0 and below.
CKL_WideString PDF_MakeLetters(int number);

#endif  // PDF_INTERACTIVE_CPDF_PAGELABEL_H_
