// The printf engine behind CKL_ByteString::Format and CKL_WideString::Format.
//
// The format is parsed here and every argument is fetched here (one va_arg per
// item); each numeric item is printed by snprintf with a rebuilt single-item
// directive, and texts are copied or converted directly. The output length is
// measured by a sizing pass before a buffer of exactly that size is filled.
// Conventions are the Windows ones: "%s" is the format's own width, "%S" the
// other, "I64" marks a 64-bit integer; a width or precision outside 0..131072
// makes the whole result "Bad width" or "Bad precision"; "%n" writes nothing.
#ifndef BASE_KL_FORMAT_H_
#define BASE_KL_FORMAT_H_

#include <cstdarg>

#include "base/fwd.h"

// Largest width or precision a directive may carry.
constexpr int KL_FORMAT_MAX_FIELD = 131072;

// Replace *out by the formatted text. False, with *out unchanged, when the
// text would exceed 0x7fffffff units or memory runs out. The text ends at the
// first zero unit produced.
bool KL_FormatBytes(CKL_ByteString* out, const char* format, va_list arguments);
bool KL_FormatWide(CKL_WideString* out, const char16_t* format, va_list arguments);

#endif  // BASE_KL_FORMAT_H_
