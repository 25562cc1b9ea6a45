// Form data exchange helpers: FDF field values decoded as the form reads
// them, and copies of objects made for another document.
#ifndef PDF_INTERACTIVE_PDF_FORMDATA_H_
#define PDF_INTERACTIVE_PDF_FORMDATA_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "pdf/document/fwd.h"

// The FDF field's "V" as text: through the code page of a known FDF
// "Encoding" ("BigFive", "GBK", "Shift-JIS", "UHC"); else as a text string
// when it starts with a byte-order mark; else in the system code page (on
// a UTF-8 system, bytes that are no UTF-8 are read as PDFDocEncoding).
void PDF_DecodeFDFFieldValue(const CPDF_Dictionary* fdf_field, CKL_WideString& value,
                             const CKL_ByteString& encoding);

// An owned direct copy of the object for another document: references are
// replaced by copies of their targets, and a reference back into an object
// being copied (a loop) becomes the null object, so the copy refers to
// nothing of the source. Null for a null object or when memory runs out.
CPDF_Object* PDF_CopyForOtherDocument(const CPDF_Object* object);

// Whether a field's own "V" leaves a required field unfilled: no value, an
// empty string or name, an empty array, or a stream of no text. A multiple
// selection or a long text held in a stream is a value as much as a string.
bool PDF_IsEmptyFieldValue(const CPDF_Object* value);

#endif  // PDF_INTERACTIVE_PDF_FORMDATA_H_
