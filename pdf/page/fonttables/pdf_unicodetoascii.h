// Plain-ASCII stand-ins for Unicode characters, for extracted text whose
// code page lacks a character.
#ifndef PDF_PAGE_FONTTABLES_PDF_UNICODETOASCII_H_
#define PDF_PAGE_FONTTABLES_PDF_UNICODETOASCII_H_

#include "base/kl_types.h"

// Borrowed, static: a short ASCII text for the character (U+00E9 "e",
// U+FB01 "fi"); null for a character the table does not hold.
const char* PDF_UnicodeToASCII(KL_UINT32 unicode);

#endif  // PDF_PAGE_FONTTABLES_PDF_UNICODETOASCII_H_
