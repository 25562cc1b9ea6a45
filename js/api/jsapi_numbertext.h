// The small text routines that the AF functions, util and the field values
// share: ASCII character tests, trimming of spaces, reading a run of digits
// and the lenient reader of what a user typed as a number. All of them are
// stateless and never fail.
#ifndef JS_API_JSAPI_NUMBERTEXT_H_
#define JS_API_JSAPI_NUMBERTEXT_H_

#include <cstdint>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

// ASCII only: other scripts' digits and letters are ordinary characters.
bool JSApi_IsDigit(char16_t ch);
bool JSApi_IsLetter(char16_t ch);
bool JSApi_IsAlphaNumeric(char16_t ch);

// Only U+0020 (byte 0x20) counts as a space; tabs and other blanks stay.
CKL_WideString JSApi_TrimLeft(const char16_t* text);
CKL_WideString JSApi_TrimRight(const char16_t* text);
CKL_WideString JSApi_Trim(const char16_t* text);
CKL_ByteString JSApi_TrimLeftA(const char* text);
CKL_ByteString JSApi_TrimRightA(const char* text);
CKL_ByteString JSApi_TrimA(const char* text);

// The decimal digits of `text` from `start`, at most `maximum` and never
// more than eleven; `count` is how many were read (0 from a start at or past
// the end). The value wraps in 32 bits.
int32_t JSApi_ParseDigits(const CKL_WideString& text, int start, int& count, int maximum);

// Reads a typed number: a comma or a point is the decimal mark, an "e" needs
// a signed exponent, a minus before the first digit is the sign, and any
// other character makes the text unclean (`valid` false) while the digits
// around it are still read ("12a34" gives 12.34). Empty or blank text gives
// 0, not valid. `negative` only reports the sign seen.
double JSApi_ParseNumber(const char16_t* text, bool& valid, bool& has_decimal, bool& negative,
                         bool& has_exponent);
double JSApi_TextToNumber(const char16_t* text);
// Stores the number and answers the valid flag.
bool JSApi_ParseNumberText(const char16_t* text, double& number, bool& has_decimal);

#endif  // JS_API_JSAPI_NUMBERTEXT_H_
