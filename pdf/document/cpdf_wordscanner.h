// CPDF_WordScanner: splits a short piece of PDF content (a default-appearance
// string such as "/Helv 12 Tf 0 g", a content snippet) into words and finds
// operators and their operands without building objects.
#ifndef PDF_DOCUMENT_CPDF_WORDSCANNER_H_
#define PDF_DOCUMENT_CPDF_WORDSCANNER_H_

#include "base/ckl_stringview.h"
#include "base/kl_types.h"

// Words are views into the scanned bytes, which the scanner does not own or
// copy: the bytes must outlive the scanner and every word it returned. Words
// are as the PDF tokenizer splits them (white space and comments skipped,
// "<<" and ">>" single words, a name "/" and its regular and numeric bytes),
// except that a hexadecimal string "<...>" and a literal string "(...)", with
// its nested parentheses and backslash escapes, are one word each.
class CPDF_WordScanner {
 public:
  explicit CPDF_WordScanner(const CKL_ByteStringView& data)
      : data_(data.GetRawPtr()), size_(static_cast<KL_UINT32>(data.GetLength())) {}
  CPDF_WordScanner(const KL_BYTE* data, KL_UINT32 size) : data_(data), size_(size) {}

  // The next word; an empty view at the end of the data. An unterminated
  // string runs to the end of the data.
  CKL_ByteStringView NextWord();
  // Reads words until one equals the token byte for byte; true with the
  // position just after it, false at the end of the data.
  bool SkipPastToken(const CKL_ByteStringView& token);
  // Finds the first occurrence of the token preceded by at least n words
  // and moves back to just before the n-th word before it, so that the next
  // NextWord returns the first of the token's n operands. Occurrences with
  // fewer words before them are passed over. False at the end of the data
  // (or for a negative n, or when memory for n positions runs out).
  bool SeekOperands(const CKL_ByteStringView& token, KL_INT32 n);

 private:
  // The next token of the PDF tokenizer (a string's opening delimiter
  // alone); empty at the end.
  CKL_ByteStringView NextToken();
  CKL_ByteStringView View(KL_UINT32 start) const {
    return CKL_ByteStringView(data_ + start, static_cast<int>(pos_ - start));
  }

  const KL_BYTE* data_;
  KL_UINT32 size_;
  KL_UINT32 pos_ = 0;
};

#endif  // PDF_DOCUMENT_CPDF_WORDSCANNER_H_
