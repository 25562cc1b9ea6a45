// Number text, case-insensitive comparison, hash codes and memory routines
// shared by the whole system. Nothing here allocates and nothing fails: bad
// input gives the value its leading part gives (often 0).
#ifndef BASE_KL_NUMBER_H_
#define BASE_KL_NUMBER_H_

#include <cstddef>

#include "base/ckl_stringview.h"
#include "base/kl_types.h"

// Decimal text to integers: an optional "-" (a "+" is not accepted), then
// decimal digits up to the first other unit; no white space is skipped. A
// null text gives 0. A value beyond the type's range saturates at its
// largest or smallest value.
KL_INT32 KL_atoi(const char* text);
KL_INT32 KL_wtoi(const char16_t* text);
KL_INT64 KL_atoi64(const char* text);
KL_INT64 KL_wtoi64(const char16_t* text);

// Room for the decimal text of any 64-bit value and its terminating zero.
constexpr int KL_I64TOA_BUFFER_SIZE = 21;

// Writes the decimal text of value ("-" for negatives, no leading zeros, "0"
// for zero) and a terminating zero into buffer, which must hold
// KL_I64TOA_BUFFER_SIZE units. Returns buffer.
char* KL_i64toa(KL_INT64 value, char* buffer);
char16_t* KL_i64tow(KL_INT64 value, char16_t* buffer);

// The number parser behind every PDF number. A text containing "." anywhere
// is a real: is_integer becomes false and value receives a KL_FLOAT
// (KL_atof). Any other text is an integer: is_integer becomes true and value
// receives a KL_INT32 read as one optional "+" or "-" and the decimal digits
// that follow, saturating at the 32-bit range. value points at 4 writable
// bytes. An empty text gives the integer 0. For an integer, low_bits (when
// given) receives the low 32 bits of the value as written, wrapping where
// value saturates (an unsigned bit mask such as 4294963392 gives -3904).
void KL_atonum(const CKL_ByteStringView& text, KL_BOOL& is_integer, void* value,
               KL_INT32* low_bits = nullptr);

// [+-]digits[.digits] as a float: one optional sign, the integer digits, and
// after a "." at most 11 fraction digits (further digits are ignored).
// Reading stops at the first byte that does not fit. An empty text gives 0.
KL_FLOAT KL_atof(const CKL_ByteStringView& text);

// Splits [+-]digits[.digits] into a 32.32 fixed-point value in floor form:
// integer_part + fraction / 2^32 equals the number, up to 9 fraction digits.
// An integer part beyond the 32-bit range becomes 0xFFFFFF (16777215) and
// ends the integer digits. Both outputs start at 0. Returns the number of
// bytes consumed (0 for an empty text).
int KL_ParseDecimal(const CKL_ByteStringView& text, KL_INT32& integer_part, KL_UINT32& fraction);

// An optional "+" or "-", digits, then optionally "." and digits, read from
// the start of the text up to the first unit that does not fit. A negative
// length reads up to the terminating zero; null or empty text gives 0. used,
// when not null, receives the number of units consumed.
KL_FLOAT KL_WideStrToFloat(const char16_t* text, int length, int* used);
// The same over bytes in the system code page.
KL_FLOAT KL_StrToFloat(const char* text, int length, int* used);

// Compares exactly count units (a zero does not stop it) with A-Z folded to
// a-z. 0 when all are equal, else the difference of the first unequal pair:
// as signed bytes for KL_strnicmp, as unsigned units for KL_wcsnicmp.
int KL_strnicmp(const char* a, const char* b, size_t count);
int KL_wcsnicmp(const char16_t* a, const char16_t* b, size_t count);

// Hash codes whose exact values other subsystems store in tables; changing
// them breaks those tables. A negative length reads up to the terminating
// zero; null text gives 0. ignore_case folds A-Z to a-z first.
// KL_HashCodeA: hash * 31 + byte, the bytes taken as signed values.
KL_UINT32 KL_HashCodeA(const char* text, int length, KL_BOOL ignore_case);
// KL_HashCodeW: hash * 1313 + unit, the units taken as unsigned values.
KL_UINT32 KL_HashCodeW(const char16_t* text, int length, KL_BOOL ignore_case);

// Copy n bytes or count 16-bit units; return dst.
void* KL_MemCopy(void* dst, const void* src, size_t n);
char16_t* KL_MemCopyW(char16_t* dst, const char16_t* src, size_t count);
// 0 when the n bytes are equal; otherwise nonzero: the difference of the
// first unequal 32-bit little-endian words or, in the bytes after the last
// whole word, of the first unequal bytes taken as signed.
int KL_MemCompare(const void* a, const void* b, size_t n);
// Fills n bytes with the little-endian bytes of value, repeated.
void KL_MemFill32(void* dst, KL_UINT32 value, size_t n);

// Tangent of an angle in radians.
KL_FLOAT KL_tan(KL_FLOAT angle);
// ln(x) / ln(base).
KL_FLOAT KL_LogBase(KL_FLOAT base, KL_FLOAT x);

#endif  // BASE_KL_NUMBER_H_
