// Text encodings: the system code page setting, conversion between UTF-16
// and the byte encodings of code pages over caller buffers, and whole-string
// UTF-8 encoding. The wide and byte string members that convert (UTF8Encode,
// FromLocal, FromUnicode, ConvertFrom ...) and CKL_CharMap (ckl_charmap.h)
// are built on these.
#ifndef BASE_KL_ENCODING_H_
#define BASE_KL_ENCODING_H_

#include "base/ckl_stringview.h"
#include "base/fwd.h"
#include "base/kl_types.h"

// Code page 0 is the system code page ("ANSI code page").
constexpr KL_INT32 KL_CODEPAGE_SYSTEM = 0;
constexpr KL_INT32 KL_CODEPAGE_UTF8 = 65001;

// The system code page is UTF-8 unless a process setting switches it to one
// of the Windows code pages 1252, 932, 936, 949 or 950 (used by tests).
// KL_SetSystemCodePage accepts those five and KL_CODEPAGE_UTF8; returns false
// and changes nothing for any other number. Thread-safe; conversions already
// running finish with the old setting.
KL_BOOL KL_SetSystemCodePage(KL_INT32 code_page);
// The system code page's number (KL_CODEPAGE_UTF8 by default). Never 0.
KL_INT32 KL_GetSystemCodePage();

// Converts bytes in a code page (0: the system code page; 65001: UTF-8; any
// Windows code page that glibc's iconv knows as "CP<number>") to UTF-16.
// With dst null, returns the number of units the result needs; otherwise
// writes the result into dst and returns the number of units written.
// Returns 0 for empty input, an unknown code page, or a dst_length too small
// (dst then holds a partial result). Bytes that are not valid in the code
// page become U+FFFD each (a lead byte with a valid trail byte counts as one
// character).
int KL_MultiByteToWide(KL_INT32 code_page, const CKL_ByteStringView& bytes, char16_t* dst,
                       int dst_length);

// The reverse conversion, likewise. A character the code page cannot
// represent becomes "?" (a surrogate pair counts as one character); for UTF-8
// an unpaired surrogate becomes U+FFFD.
int KL_WideToMultiByte(KL_INT32 code_page, const CKL_WideStringView& text, char* dst,
                       int dst_length);
// The same, telling through used_default (when not null) whether any
// character was replaced ("?", or U+FFFD for an unpaired surrogate in UTF-8),
// so that callers need not look for "?" in the output.
int KL_WideToMultiByte(KL_INT32 code_page, const CKL_WideStringView& text, char* dst,
                       int dst_length, KL_BOOL* used_default);

// The UTF-16 units as UTF-8, through the lenient encoder (CKL_UTF8Encoder):
// a lone low surrogate is written as three bytes, an unpaired high surrogate
// is dropped. A negative length reads up to the terminating zero. Never fails
// short of allocation failure, which gives the empty string.
CKL_ByteString KL_UTF8Encode(const char16_t* units, int length);

#endif  // BASE_KL_ENCODING_H_
