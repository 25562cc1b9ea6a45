// The generated encoding tables (pdf_fontencoding_data.cpp, written by
// scripts/gen-encodings.py); only pdf_fontencoding.cpp reads them.
#ifndef PDF_PAGE_FONTTABLES_PDF_FONTENCODING_IMP_H_
#define PDF_PAGE_FONTTABLES_PDF_FONTENCODING_IMP_H_

#include "base/kl_types.h"

// The glyph names of encodings 1 to 7, each ended by a zero byte.
extern const char kPDFEncodingNameBlob[];
// Per encoding 1 to 7 and code, the offset of the code's name in the blob;
// 0xFFFF for a code without a glyph.
extern const KL_UINT16 kPDFEncodingNameOffsets[7][256];
// Per encoding 1 to 8 and code, the Unicode value; 0 for none.
extern const KL_UINT16 kPDFEncodingUnicodes[8][256];

#endif  // PDF_PAGE_FONTTABLES_PDF_FONTENCODING_IMP_H_
