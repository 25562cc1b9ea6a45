// The digits of toFixed, toExponential and toPrecision. The C library's
// conversion is exact; printing one digit more than asked for while the
// rounding mode truncates gives the exact leading digits and the first
// dropped digit, from which the tie-up rounding follows without any
// arithmetic in doubles. The C locale is used for the duration of each
// conversion, so the process's LC_NUMERIC never shows.
#include <locale.h>
#include <cfenv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "js/engine/js_clocalescope.h"
#include "js/engine/js_number.h"
#include "js/engine/js_numconv.h"

namespace js_numberformat {

// The C locale and a rounding mode for one conversion on this thread; the
// rounding mode goes back before the locale.
class ConversionScope {
 public:
  explicit ConversionScope(int rounding) : rounding_(std::fegetround()) {
    std::fesetround(rounding);
  }
  ~ConversionScope() { std::fesetround(rounding_); }
  ConversionScope(const ConversionScope&) = delete;
  ConversionScope& operator=(const ConversionScope&) = delete;

 private:
  int rounding_;
  JSCLocaleScope locale_;
};

// Adds one to the decimal digits text[0 .. length) (other characters, such
// as the point, are passed over). Answers true when the carry ran out of
// the front (all nines), leaving zeros.
bool Increment(char* text, size_t length) {
  for (size_t i = length; i-- > 0;) {
    if (text[i] < '0' || text[i] > '9') continue;
    if (text[i] != '9') {
      ++text[i];
      return false;
    }
    text[i] = '0';
  }
  return true;
}

// count + 1 significant digits of x > 0 (finite), rounded with ties up,
// into digits (zero-terminated); the decimal exponent of the first digit.
void ExactDigits(double x, int count, char* digits, int* exponent) {
  char text[64];
  {
    ConversionScope scope(FE_TOWARDZERO);
    std::snprintf(text, sizeof(text), "%.*e", count + 1, x);
  }
  size_t n = 0;
  const char* p = text;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits[n++] = *p;
  int e = *p == 'e' ? std::atoi(p + 1) : 0;
  // n == count + 2: the last digit decides the rounding.
  char dropped = digits[--n];
  digits[n] = 0;
  if (dropped >= '5' && Increment(digits, n)) {
    digits[0] = '1';
    ++e;
  }
  *exponent = e;
}

// The shortest digits that read back to x > 0 (finite), nearest at that
// length; trailing zeros removed.
void ShortestDigits(double x, char* digits, int* exponent) {
  char text[64];
  auto print = [&](int count) {
    ConversionScope scope(FE_TONEAREST);
    std::snprintf(text, sizeof(text), "%.*e", count - 1, x);
    return strtod_l(text, nullptr, JSCLocale()) == x;
  };
  // Reading back is monotone in the digit count: search for the least.
  int low = 1, high = 17;
  while (low < high) {
    int middle = (low + high) / 2;
    if (print(middle))
      high = middle;
    else
      low = middle + 1;
  }
  print(low);
  size_t n = 0;
  const char* p = text;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits[n++] = *p;
  while (n > 1 && digits[n - 1] == '0') --n;
  digits[n] = 0;
  *exponent = *p == 'e' ? std::atoi(p + 1) : 0;
}

size_t Finish(char* out, size_t length) {
  out[length] = 0;
  return length;
}

size_t SpecialText(double x, char* out) {
  if (std::isnan(x)) return Finish(out, static_cast<size_t>(std::snprintf(out, 8, "NaN")));
  return Finish(
      out, static_cast<size_t>(std::snprintf(out, 16, "%s", x < 0 ? "-Infinity" : "Infinity")));
}

size_t ExponentText(const char* sign, const char* digits, int e, char* out) {
  size_t n = 0;
  for (const char* s = sign; *s; ++s) out[n++] = *s;
  out[n++] = digits[0];
  if (digits[1]) {
    out[n++] = '.';
    for (const char* d = digits + 1; *d; ++d) out[n++] = *d;
  }
  n += static_cast<size_t>(std::snprintf(out + n, 16, "e%s%d", e >= 0 ? "+" : "", e));
  return Finish(out, n);
}

// A finite number's sign and significant figures, nul-ended, with the
// decimal exponent of the first.
struct Figures {
  const char* sign = "";
  char digits[32];
  int e = 0;
};

// Reads x into figures: the shortest that read back as x, or `count` of
// them rounded; zero gives `count` zeros (one for the shortest). False for
// NaN and the infinities, which have no figures.
bool ReadFigures(double x, bool shortest, int count, Figures* figures) {
  if (std::isnan(x) || std::isinf(x)) return false;
  figures->sign = x < 0 ? "-" : "";
  x = std::fabs(x);
  if (x == 0) {
    const int zeros = shortest ? 1 : count;
    std::memset(figures->digits, '0', static_cast<size_t>(zeros));
    figures->digits[zeros] = 0;
  } else if (shortest) {
    ShortestDigits(x, figures->digits, &figures->e);
  } else {
    ExactDigits(x, count - 1, figures->digits, &figures->e);
  }
  return true;
}

}  // namespace js_numberformat

size_t JSNumber_FixedText(double x, int digits, char* out) {
  using namespace js_numberformat;
  if (std::isnan(x)) return SpecialText(x, out);
  bool negative = x < 0;
  x = std::fabs(x);  // -0 writes no sign
  if (x >= 1e22) {
    char16_t wide[kJSNumberTextMax + 1];
    size_t length = JSNumberToText(negative ? -x : x, wide);
    for (size_t i = 0; i < length; ++i) out[i] = static_cast<char>(wide[i]);
    return Finish(out, length);
  }
  char text[kJSNumberFormatMax];
  {
    ConversionScope scope(FE_TOWARDZERO);
    std::snprintf(text, sizeof(text), "%.*f", digits + 1, x);
  }
  size_t length = std::strlen(text);
  char dropped = text[--length];
  text[length] = 0;
  size_t n = 0;
  if (negative) out[n++] = '-';
  if (dropped >= '5' && Increment(text, length)) out[n++] = '1';
  if (digits == 0) text[--length] = 0;  // the point
  std::memcpy(out + n, text, length);
  return Finish(out, n + length);
}

size_t JSNumber_ExponentialText(double x, int digits, char* out) {
  using namespace js_numberformat;
  Figures read;
  if (!ReadFigures(x, digits < 0, digits + 1, &read)) return SpecialText(x, out);
  return ExponentText(read.sign, read.digits, read.e, out);
}

size_t JSNumber_PrecisionText(double x, int precision, char* out) {
  using namespace js_numberformat;
  Figures read;
  if (!ReadFigures(x, false, precision, &read)) return SpecialText(x, out);
  const char* sign = read.sign;
  const char* figures = read.digits;
  const int e = read.e;
  if (e < -6 || e >= precision) return ExponentText(sign, figures, e, out);
  size_t n = 0;
  for (const char* s = sign; *s; ++s) out[n++] = *s;
  if (e >= 0) {
    for (int i = 0; i < precision; ++i) {
      if (i == e + 1) out[n++] = '.';
      out[n++] = figures[i];
    }
  } else {
    out[n++] = '0';
    out[n++] = '.';
    for (int i = 0; i < -(e + 1); ++i) out[n++] = '0';
    for (int i = 0; i < precision; ++i) out[n++] = figures[i];
  }
  return Finish(out, n);
}
