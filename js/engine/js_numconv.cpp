#include "js/engine/js_numconv.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <locale.h>

#include "js/engine/js_clocalescope.h"
#include "js/engine/js_textroutines.h"

namespace js_numconv {

size_t CopyAscii(const char* text, char16_t* out) {
  size_t length = std::strlen(text);
  for (size_t i = 0; i < length; ++i) out[i] = static_cast<unsigned char>(text[i]);
  out[length] = 0;
  return length;
}

bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

// Length of the decimal literal at text: digits, an optional fraction, an
// optional exponent (taken only when it has digits). 0 when there is no
// digit in the mantissa.
size_t ScanDecimal(const char16_t* text, size_t count) {
  size_t i = 0;
  size_t mantissa_digits = 0;
  while (i < count && IsDigit(text[i])) ++i, ++mantissa_digits;
  if (i < count && text[i] == u'.') {
    ++i;
    while (i < count && IsDigit(text[i])) ++i, ++mantissa_digits;
  }
  if (mantissa_digits == 0) return 0;
  if (i < count && (text[i] == u'e' || text[i] == u'E')) {
    size_t j = i + 1;
    if (j < count && (text[j] == u'+' || text[j] == u'-')) ++j;
    if (j < count && IsDigit(text[j])) {
      while (j < count && IsDigit(text[j])) ++j;
      i = j;
    }
  }
  return i;
}

double ParseDecimal(const char16_t* text, size_t length) {
  char local[128];
  char* ascii = length < sizeof(local) ? local : static_cast<char*>(std::malloc(length + 1));
  if (!ascii) return std::nan("");
  for (size_t i = 0; i < length; ++i) ascii[i] = static_cast<char>(text[i]);
  ascii[length] = 0;
  // strtod is correctly rounded and handles overflow and underflow; the
  // text is plain decimal here, and the C locale fixes the decimal point.
  double value = strtod_l(ascii, nullptr, JSCLocale());
  if (ascii != local) std::free(ascii);
  return value;
}

}  // namespace js_numconv

bool JSIsNumberSpace(char16_t unit) {
  if ((unit >= 9 && unit <= 13) || unit == 32 || unit == 0xA0) return true;
  if (unit < 0x1680) return false;
  return unit == 0x1680 || (unit >= 0x2000 && unit <= 0x200A) || unit == 0x2028 || unit == 0x2029 ||
         unit == 0x202F || unit == 0x205F || unit == 0x3000;
}

size_t JSNumberToText(double value, char16_t* out) {
  using js_numconv::CopyAscii;
  if (std::isnan(value)) return CopyAscii("NaN", out);
  if (value >= 0 && value <= 9 && value == std::trunc(value)) {
    out[0] = static_cast<char16_t>(u'0' + static_cast<int>(value));
    out[1] = 0;
    return 1;
  }
  if (std::isinf(value)) return CopyAscii(value > 0 ? "Infinity" : "-Infinity", out);
  // Whole numbers below 10^15 print as all their digits under "%.16g": the
  // common case (counters, indices) is written without the general
  // formatter.
  if (value > -1e15 && value < 1e15 && value == std::trunc(value)) {
    uint64_t magnitude = static_cast<uint64_t>(value < 0 ? -value : value);
    char16_t digits[20];
    size_t count = 0;
    do {
      digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude);
    size_t length = 0;
    if (value < 0) out[length++] = u'-';
    while (count) out[length++] = digits[--count];
    out[length] = 0;
    return length;
  }
  char text[64];
  auto result = std::to_chars(text, text + sizeof(text) - 1, value, std::chars_format::general, 16);
  *result.ptr = 0;
  // Exponent digits lose their leading zeros: e+05 becomes e+5.
  if (char* e = std::strchr(text, 'e')) {
    char* digits = e + 2;
    char* first = digits;
    while (*first == '0' && first[1]) ++first;
    std::memmove(digits, first, std::strlen(first) + 1);
  }
  return CopyAscii(text, out);
}

double JSTextToNumber(const char16_t* units, size_t count) {
  size_t i = 0;
  while (i < count && JSIsNumberSpace(units[i])) ++i;
  size_t end = count;
  while (end > i && JSIsNumberSpace(units[end - 1])) --end;
  if (i == end) return 0;
  bool negative = false;
  if (units[i] == u'+' || units[i] == u'-') {
    negative = units[i] == u'-';
    ++i;
  }
  double value;
  size_t used;
  static const char16_t kInfinity[] = u"Infinity";
  if (end - i >= 8 && std::memcmp(units + i, kInfinity, 8 * sizeof(char16_t)) == 0) {
    value = INFINITY;
    used = 8;
  } else if (end - i >= 2 && units[i] == u'0' && (units[i + 1] == u'x' || units[i + 1] == u'X')) {
    value = 0;
    used = 2;
    for (int digit; i + used < end && (digit = JSText_HexDigit(units[i + used])) >= 0; ++used)
      value = value * 16 + digit;
  } else {
    used = js_numconv::ScanDecimal(units + i, end - i);
    if (used == 0) return std::nan("");
    value = js_numconv::ParseDecimal(units + i, used);
  }
  if (i + used != end) return std::nan("");
  return negative ? -value : value;
}

int64_t JSTruncateToInt64(double value) {
  if (!(std::fabs(value) < 9223372036854775808.0)) return INT64_MIN;
  return static_cast<int64_t>(value);
}

double JSToInteger(double value) {
  if (std::isnan(value)) return 0;
  if (value == 0 || std::isinf(value)) return value;
  return std::trunc(value);
}

int32_t JSToInt32(double value) { return static_cast<int32_t>(JSToUint32(value)); }

uint32_t JSToUint32(double value) {
  if (value == 0 || !std::isfinite(value)) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(JSTruncateToInt64(value)));
}

uint16_t JSToUint16(double value) { return static_cast<uint16_t>(JSToUint32(value)); }

size_t JSNumberToRadixText(double value, int radix, char16_t* out) {
  int64_t whole = std::isfinite(value) ? JSTruncateToInt64(value) : 0;
  bool negative = whole < 0;
  uint32_t magnitude = static_cast<uint32_t>(negative ? 0 - static_cast<uint64_t>(whole)
                                                      : static_cast<uint64_t>(whole));
  char16_t digits[33];
  size_t count = 0;
  do {
    uint32_t digit = magnitude % static_cast<uint32_t>(radix);
    digits[count++] = static_cast<char16_t>(digit < 10 ? u'0' + digit : u'a' + digit - 10);
    magnitude /= static_cast<uint32_t>(radix);
  } while (magnitude);
  size_t length = 0;
  if (negative && !(count == 1 && digits[0] == u'0')) out[length++] = u'-';
  while (count) out[length++] = digits[--count];
  out[length] = 0;
  return length;
}
