// Reading the numeric words of CMap and ToUnicode programs.
#ifndef PDF_PAGE_PDF_CMAP_WORDS_H_
#define PDF_PAGE_PDF_CMAP_WORDS_H_

#include "base/ckl_stringview.h"
#include "base/kl_types.h"

namespace cmap_words {

// The value of a hexadecimal digit, -1 for any other byte.
inline int HexValue(KL_BYTE c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A code word: the hex digits after "<" up to the first other byte, or a
// decimal number up to the first non-digit.
inline KL_DWORD ReadNumber(const CKL_ByteStringView& word) {
  KL_DWORD value = 0;
  if (!word.IsEmpty() && word[0] == '<') {
    for (int i = 1; i < word.GetLength(); ++i) {
      const int digit = HexValue(word[i]);
      if (digit < 0) break;
      value = value * 16 + static_cast<KL_DWORD>(digit);
    }
    return value;
  }
  for (int i = 0; i < word.GetLength() && word[i] >= '0' && word[i] <= '9'; ++i) {
    value = value * 10 + (word[i] - '0');
  }
  return value;
}

}  // namespace cmap_words

#endif  // PDF_PAGE_PDF_CMAP_WORDS_H_
