// Simple-font encodings as 256-entry Unicode tables: copies of the
// predefined ones, comparison, and the Encoding object the content
// generator writes for a table.
#ifndef PDF_PAGE_PDF_ENCODINGOBJECT_H_
#define PDF_PAGE_PDF_ENCODINGOBJECT_H_

#include "base/kl_types.h"
#include "pdf/document/fwd.h"

// Copies the 256 Unicode values of encoding 1-8 into buffer. False (buffer
// untouched) for another code.
bool PDF_GetEncodingUnicodes(KL_INT32 encoding, KL_UINT16* buffer);
// Whether the 256 values of table equal those of encoding_table.
bool PDF_IsSameEncodingTable(const KL_UINT16* table, const KL_UINT16* encoding_table);
// The first code of the 256-entry table whose value is the low 16 bits of
// unicode, or -1 when none is.
KL_INT32 PDF_FindCodeInEncodingTable(const KL_UINT16* table, KL_UINT32 unicode);
// Returns an owned object for a 256-entry Unicode table; release with
// Release(). The name WinAnsiEncoding, MacRomanEncoding or
// MacExpertEncoding when the table equals that encoding; null when it equals
// StandardEncoding or the Symbol encoding; else a dictionary {BaseEncoding
// WinAnsiEncoding, Differences [...]} with one code and glyph name per code
// that differs from WinAnsi.
CPDF_Object* PDF_CreateEncodingObject(const KL_UINT16* table);

#endif  // PDF_PAGE_PDF_ENCODINGOBJECT_H_
