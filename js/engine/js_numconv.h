// The engine's own conversions between numbers and text and its integer
// conversions, all independent of the process locale.
#ifndef JS_ENGINE_JS_NUMCONV_H_
#define JS_ENGINE_JS_NUMCONV_H_

#include <cstddef>
#include <cstdint>

// Longest text NumberToText writes, without its terminator.
constexpr size_t kJSNumberTextMax = 32;

// Number to text: "NaN", "Infinity", "-Infinity", otherwise "%.16g" with the
// exponent's leading zeros removed (1e+21, 1e-7). -0 gives "0". Writes at
// most kJSNumberTextMax units plus a zero into out; returns the length.
size_t JSNumberToText(double value, char16_t* out);

// Text to number by the engine's rules: white space around, an optional
// sign, "Infinity", "0x" with hexadecimal digits (accumulated as a double),
// or a decimal number; anything left over gives NaN; empty text gives 0.
double JSTextToNumber(const char16_t* units, size_t count);

// White space of the text-to-number rule.
bool JSIsNumberSpace(char16_t unit);

// Truncation toward zero to 64 bits; NaN, infinities and magnitudes of 2^63
// and more give INT64_MIN (whose low 32 bits are 0).
int64_t JSTruncateToInt64(double value);

double JSToInteger(double value);
int32_t JSToInt32(double value);
uint32_t JSToUint32(double value);
uint16_t JSToUint16(double value);

// The value truncated, cut to the low 32 bits of its magnitude and written
// in radix 2 .. 36 with lower-case digits, "-" first for negative values.
// Returns the length (at most 33); out needs 34 units.
size_t JSNumberToRadixText(double value, int radix, char16_t* out);

#endif  // JS_ENGINE_JS_NUMCONV_H_
