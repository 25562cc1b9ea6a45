// PDF text strings (ISO 32000-1, 7.9.2.2): byte strings holding either
// PDFDocEncoding text or UTF-16 text behind a byte-order mark, converted to
// and from wide (UTF-16) text; and byte strings written in PDF string
// syntax.
#ifndef PDF_DOCUMENT_PDF_TEXTSTRING_H_
#define PDF_DOCUMENT_PDF_TEXTSTRING_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"

struct CKL_CharMap;

// PDFDocEncoding (ISO 32000-1, Annex D) as Unicode values; bytes 0x00-0x17
// map to U+0000-U+0017, the undefined bytes 0x7F, 0x9F and 0xAD to U+0000.
extern const KL_WORD kPDF_DocEncoding[256];

// Decodes a text string. Bytes starting FE FF are UTF-16BE; bytes starting
// FF FE are UTF-16LE, unless the third byte is 0 (a wrongly marked
// big-endian string). In UTF-16 text a language tag (ESC, the tag, ESC) is
// dropped, as is everything after an ESC without a closing ESC, and a
// trailing odd byte is ignored. Other bytes go through char_map when given,
// else through PDFDocEncoding. Never fails (empty on allocation failure).
void PDF_TextBytesToWide(CKL_WideString& out, const KL_BYTE* bytes, KL_UINT32 length,
                         const CKL_CharMap* char_map = nullptr);
void PDF_TextStringToWide(CKL_WideString& out, const CKL_ByteString& bytes,
                          const CKL_CharMap* char_map = nullptr);

// Encodes wide text (length -1: up to the terminating zero) as a text
// string: PDFDocEncoding bytes when every character has one, force_unicode
// is not set and the bytes do not start FE FF or FF FE (which would read
// back as UTF-16), else FE FF and the text as UTF-16BE, each unpaired
// surrogate written as U+FFFD so that the string is well-formed.
void PDF_WideToTextString(CKL_ByteString& out, const char16_t* text, KL_INT32 length,
                          bool force_unicode = false);

// The bytes in PDF string syntax: hexadecimal "<...>" with two upper-case
// digits per byte, or literal "(...)" with LF as "\n", CR as "\r" and "(",
// ")", "\" preceded by a backslash (other bytes as they are).
void PDF_QuoteString(CKL_ByteString& out, const CKL_ByteStringView& bytes, bool as_hex);

#endif  // PDF_DOCUMENT_PDF_TEXTSTRING_H_
