// Code pages of the XFA foundation: lookups from Windows character sets,
// language identifiers and charset names, and the converters between UTF-16
// and UTF-8, UTF-16 in either byte order and the 14 built-in Windows code
// pages (874, 932, 936, 949, 950, 1250-1258). The converters use their own
// tables, not the system's, so packets decode alike everywhere.
//
// Converter contract (the four converters): *in_count and *out_count hold
// the input length and the output capacity on entry, the input consumed and
// the output produced on return. A null output or a capacity <= 0 only
// measures. Result 1: done (input used up or output full); 0: stopped at an
// invalid sequence because stop_at_invalid was asked; -1: a count pointer is
// null or the code page is unknown (both counts set to 0 when present). Only
// whole characters are consumed. Nothing allocates.
#ifndef XFA_FOUNDATION_BASE_KL_CODEPAGE_H_
#define XFA_FOUNDATION_BASE_KL_CODEPAGE_H_

#include "base/kl_types.h"

// "Unknown" in every lookup result.
constexpr KL_UINT16 KL_CODEPAGE_NONE = 0xFFFF;
constexpr KL_UINT16 KL_CODEPAGE_UTF16LE = 1200;
constexpr KL_UINT16 KL_CODEPAGE_UTF16BE = 1201;
constexpr KL_UINT16 KL_CODEPAGE_UTF_8 = 65001;

KL_UINT16 KL_GetCodePageFromCharset(KL_UINT8 charset);
// The character set of a code page; 0xFFFF when none.
KL_UINT16 KL_GetCharsetFromCodePage(KL_UINT16 code_page);
KL_UINT16 KL_GetCodePageFromLanguage(KL_UINT16 language);
// Names match in any letter case. A negative length reads up to the
// terminating zero; an empty name gives 0xFFFF.
KL_UINT16 KL_GetCodePageFromName(const char* name, KL_INT32 length);
// The low byte of each unit is used.
KL_UINT16 KL_GetCodePageFromWideName(const char16_t* name, KL_INT32 length);

KL_INT32 KL_DecodeCodePage(KL_UINT16 code_page, const KL_BYTE* bytes, KL_INT32* byte_count,
                           char16_t* output, KL_INT32* char_count, bool stop_at_invalid);
KL_INT32 KL_EncodeCodePage(KL_UINT16 code_page, const char16_t* chars, KL_INT32* char_count,
                           KL_BYTE* output, KL_INT32* byte_count, bool stop_at_invalid);

// A four-byte sequence of a value in U+10000..U+10FFFF becomes its surrogate
// pair (two output units, written only when both fit); other values above
// 0xFFFF keep their low 16 bits. Continuation bytes are not checked.
KL_INT32 KL_DecodeUTF8(const KL_BYTE* bytes, KL_INT32* byte_count, char16_t* output,
                       KL_INT32* char_count);
// A high surrogate followed by a low one becomes one four-byte sequence; a
// lone surrogate half is written as three bytes.
KL_INT32 KL_EncodeUTF8(const char16_t* chars, KL_INT32* char_count, KL_BYTE* output,
                       KL_INT32* byte_count);

// Swaps the two bytes of each unit in place; a negative count runs up to the
// terminating zero.
void KL_SwapByteOrder16(char16_t* chars, KL_INT32 count);
void KL_CopySwapByteOrder16(const char16_t* source, char16_t* destination, KL_INT32 count);

#endif  // XFA_FOUNDATION_BASE_KL_CODEPAGE_H_
