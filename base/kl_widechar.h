// Compare, case and search routines over UTF-16 (char16_t) text. The C
// library's wide routines work on the 32-bit wchar_t and cannot be used.
// Case mapping folds each BMP unit through the current locale's towlower /
// towupper; surrogate units are left unchanged.
#ifndef BASE_KL_WIDECHAR_H_
#define BASE_KL_WIDECHAR_H_

#include "base/kl_types.h"

char16_t KL_WideCharLower(char16_t ch);
char16_t KL_WideCharUpper(char16_t ch);

// Units before the terminating zero; null gives 0.
int KL_WideStrLen(const char16_t* text);
// Units before the terminating zero, at most max_length.
int KL_WideStrLenMax(const char16_t* text, int max_length);
// Negative, 0 or positive, comparing unsigned units up to the first
// difference or the terminating zero. Neither text may be null.
int KL_WideStrCmp(const char16_t* a, const char16_t* b);
// The same with both sides folded by KL_WideCharLower.
int KL_WideStrICmp(const char16_t* a, const char16_t* b);
// Borrowed: the first occurrence of ch in the zero-terminated text (the
// terminator itself when ch is 0), or null.
const char16_t* KL_WideStrChr(const char16_t* text, char16_t ch);
// Borrowed: the first occurrence of the zero-terminated needle in the
// zero-terminated text (the text itself for an empty needle), or null.
const char16_t* KL_WideStrStr(const char16_t* text, const char16_t* needle);

#endif  // BASE_KL_WIDECHAR_H_
