// Hashes, number text, hexadecimal digits, splitting, 4-byte fills and copies
// and relative-path resolution shared by the XFA foundation. The hashes key
// the XFA and CSS name tables: their formulas must never change.
#ifndef XFA_FOUNDATION_BASE_KL_TEXTUTIL_H_
#define XFA_FOUNDATION_BASE_KL_TEXTUTIL_H_

#include <cstddef>

#include "base/ckl_objectarray.h"
#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"

// h = h x 31 + byte (bytes unsigned), from 0, wrapping at 32 bits; with
// ignore_case 'A'-'Z' get 32 added first. A negative length reads up to the
// terminating zero.
KL_UINT32 KL_ByteStringHash(const char* text, KL_INT32 length, bool ignore_case);
// h = h x 1313 + unit, likewise (only 'A'-'Z' are folded).
KL_UINT32 KL_WideStringHash(const char16_t* text, KL_INT32 length, bool ignore_case);

// 16 x value(first) + value(second); digits other than 0-9, A-F, a-f count
// 0; only the low byte of each unit is read.
KL_UINT8 KL_HexPairToByte(char16_t first, char16_t second);

// Appends one string per field between separators (empty fields too; an
// empty text gives one empty string). Returns the array's new size.
KL_INT32 KL_SplitWideString(const char16_t* text, KL_INT32 length, char16_t separator,
                            CKL_WideStringArray& fields);

// Copies count units; returns destination.
char16_t* KL_CopyWideChars(char16_t* destination, const char16_t* source, size_t count);
// 0 when the first count units are equal with A-Z folded, else the
// difference of the first unequal folded units.
int KL_CompareWideNoCase(const char16_t* a, const char16_t* b, size_t count);

// [+-]digits[.digits], no exponent. Each fraction weight is the previous one
// times the single-precision number nearest 0.1. used, when not null,
// receives the index where reading stopped. Empty text gives 0.
KL_FLOAT KL_WideStringToFloat(const char16_t* text, KL_INT32 length, KL_INT32* used);

// Fill or copy size rounded down to a multiple of 4 bytes.
void KL_FillDwords(void* buffer, KL_UINT32 value, size_t size);
void KL_CopyDwords(void* destination, const void* source, size_t size);

// False when a ':' is among the first five units, else true (empty too).
bool KL_IsRelativePath(CKL_WideStringView path);
// Resolves relative against the folder of base into result. False (result
// untouched) when the relative text starts with '.' not followed by "./",
// ".\" , "../" or "..\", or climbs above the base; true when a non-empty
// result was stored.
bool KL_ResolveRelativePath(CKL_WideStringView base, CKL_WideStringView relative,
                            CKL_WideString& result);

#endif  // XFA_FOUNDATION_BASE_KL_TEXTUTIL_H_
