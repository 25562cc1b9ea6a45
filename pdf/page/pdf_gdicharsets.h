// The upper halves of the Windows code pages of the single-byte character
// sets whose installed-face fonts carry a Differences encoding (Thai,
// Central European, Cyrillic, Greek, Turkish, Hebrew, Arabic, Baltic).
#ifndef PDF_PAGE_PDF_GDICHARSETS_H_
#define PDF_PAGE_PDF_GDICHARSETS_H_

#include "base/kl_types.h"

struct PDF_GdiCharsetTable {
  KL_INT32 charset;
  KL_INT32 code_page;
  // The Unicode values of codes 128-255; 0 where the code page has none.
  KL_UINT16 unicodes[128];
};

// In the order 222, 238, 204, 161, 162, 177, 178, 186.
extern const PDF_GdiCharsetTable PDF_GdiCharsetTables[8];

// Borrowed (static): the table of the character set, null for another.
inline const PDF_GdiCharsetTable* PDF_FindGdiCharsetTable(KL_INT32 charset) {
  for (const PDF_GdiCharsetTable& table : PDF_GdiCharsetTables) {
    if (table.charset == charset) return &table;
  }
  return nullptr;
}

#endif  // PDF_PAGE_PDF_GDICHARSETS_H_
