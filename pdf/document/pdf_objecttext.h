// Small PDF-syntax tools: name escaping (ISO 32000-1, 7.3.5), the text form
// of any object, and clamping of unit values.
#ifndef PDF_DOCUMENT_PDF_OBJECTTEXT_H_
#define PDF_DOCUMENT_PDF_OBJECTTEXT_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_stringview.h"
#include "base/fwd.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

// Decodes the written form of a name (without the "/"): "#" and the two
// bytes after it become one byte (hexadecimal; a byte that is no hex digit
// counts as 0); a "#" among the last two bytes stays as it is. Never fails
// (empty on allocation failure).
CKL_ByteString PDF_UnescapeName(const CKL_ByteStringView& name);
// The same; a name without "#" comes back as a shared copy.
CKL_ByteString PDF_UnescapeNameString(const CKL_ByteString& name);
// The written form of a name (without the "/"): bytes of 0x80 and above,
// white space (0x00 included), delimiters and "#" become "#" and two
// upper-case hexadecimal digits. A name that needs no escape comes back as a
// shared copy. Never fails (empty on allocation failure).
CKL_ByteString PDF_EscapeName(const CKL_ByteString& name);

// Appends the object in PDF syntax and returns the buffer. Null is written
// " null"; numbers and booleans " " and their text; strings literal or, when
// their hex flag is set, hexadecimal; names "/" and the escaped name; an
// indirect element or value, and a reference, " n 0 R" (" n 0 R " inside a
// dictionary and for a reference); a stream its dictionary, "stream\r\n",
// its raw (decrypted, still encoded) bytes and "\r\nendstream", its
// dictionary's Length replaced by the count of those bytes unless it (or
// the object it refers to) is that number already. The generation written
// is always 0. A dictionary key held twice (a damaged file's) is written
// once, with the value lookups see. A stream whose bytes cannot be read is
// written with an empty body. An append that cannot get memory writes
// nothing and leaves the buffer's HasLostData() set.
CKL_ByteTextBuf& PDF_AppendObjectText(CKL_ByteTextBuf& buffer, const CPDF_Object* object);

// Whether a stream dictionary's Length, followed through a reference, is the
// number size. dict may be null (then false).
bool PDF_StatesLength(const CPDF_Dictionary* dict, KL_UINT32 size);

// x clamped to 0..1; NaN gives 0.
KL_FLOAT PDF_ClampUnit(KL_FLOAT x);

#endif  // PDF_DOCUMENT_PDF_OBJECTTEXT_H_
