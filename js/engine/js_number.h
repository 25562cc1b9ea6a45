// The Number and Boolean built-ins (constructors, wrapper objects and
// prototypes with their methods, among them the fixed, exponential and
// precision number texts) and the numeric routines the other built-ins
// share.
#ifndef JS_ENGINE_JS_NUMBER_H_
#define JS_ENGINE_JS_NUMBER_H_

#include <cstddef>
#include <cstdint>

#include "js/engine/js_object.h"

struct JSThreadContext;

// Process-wide NaN (bit pattern 0x7FF8000000000000) and Infinity.
extern const double g_JSNaN;
extern const double g_JSInfinity;

// A Number object: class "Number", internal value a number.
class Dnumber : public Dobject {
 public:
  Dnumber(Dobject* prototype, double value);
};

// A Boolean object: class "Boolean", internal value a boolean.
class Dboolean : public Dobject {
 public:
  Dboolean(Dobject* prototype, bool value);
};

// Number and Number.prototype (a Number object holding +0), then stored in
// the context; likewise Boolean. False when the heap is exhausted.
bool SetUpNumberBuiltin(JSThreadContext* context);
bool SetUpBooleanBuiltin(JSThreadContext* context);

// Numeric support.
bool IsFiniteNumber(double x);
bool IsInfiniteNumber(double x);
bool SignBit(double x);
double Floor(double x);
// e^x (the C library's exp).
double ExpValue(double x);
// NaN for a NaN exponent, 1 for a zero exponent, else pow(x, y).
double PowValue(double x, double y);
// The C library's atan2, whose special values are the language's.
double Atan2Value(double y, double x);
// Skips white space and "+"; base 0 picks 16 for "0x", 8 for a leading 0,
// else 10; base 16 skips "0x". Overflow sets errno to ERANGE and gives all
// ones. end (may be null) receives the position after the digits.
uint64_t ParseUint64(const char16_t* text, const char16_t** end, int base);
double Uint64ToDouble(uint64_t value);
// The list separator: always "," (there is no locale identifier here).
// Writes at most 4 units and a zero; returns the length.
size_t ListSeparator(const void* locale, char16_t* buffer);
// Integer to text in a radix 2 .. 36 (lower-case digits, "-" first).
// buffer needs 66 units; returns the length.
size_t IntToText(int64_t value, char16_t* buffer, int radix);

// The number texts of toFixed, toExponential and toPrecision, from the
// exact binary value of x with ties rounding up, independent of the process
// locale. out needs kJSNumberFormatMax + 1 bytes; returns the length.
constexpr size_t kJSNumberFormatMax = 128;
// digits 0 .. 20; for |x| >= 1e22 (and NaN, infinities) the plain number text.
size_t JSNumber_FixedText(double x, int digits, char* out);
// digits 0 .. 20, or -1 for the shortest digits that read back to x.
size_t JSNumber_ExponentialText(double x, int digits, char* out);
// precision 1 .. 21.
size_t JSNumber_PrecisionText(double x, int precision, char* out);

#endif  // JS_ENGINE_JS_NUMBER_H_
