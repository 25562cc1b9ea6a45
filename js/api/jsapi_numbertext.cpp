#include "js/api/jsapi_numbertext.h"

#include <charconv>
#include <limits>
#include <string>
#include <string_view>

namespace jsapi_numbertext {

template <typename Char>
size_t Length(const Char* text) {
  size_t length = 0;
  if (text)
    while (text[length]) ++length;
  return length;
}

// [first, last) of the text without its leading and trailing spaces.
template <typename Char>
void SpanWithoutSpaces(const Char* text, bool left, bool right, size_t& first, size_t& last) {
  first = 0;
  last = Length(text);
  if (left)
    while (first < last && text[first] == ' ') ++first;
  if (right)
    while (last > first && text[last - 1] == ' ') --last;
}

CKL_WideString TrimWide(const char16_t* text, bool left, bool right) {
  size_t first, last;
  SpanWithoutSpaces(text, left, right, first, last);
  return CKL_WideString(text ? text + first : u"", static_cast<int>(last - first));
}

CKL_ByteString TrimBytes(const char* text, bool left, bool right) {
  size_t first, last;
  SpanWithoutSpaces(text, left, right, first, last);
  return CKL_ByteString(text ? text + first : "", static_cast<int>(last - first));
}

// What atof and strtod make of the text: the longest prefix that reads as a
// number, 0 when none does. Locale-free, so a decimal comma in the process
// locale changes nothing.
double ReadDouble(std::string_view text) {
  double value = 0;
  // Out of range: from_chars leaves value untouched; the C library answers
  // infinity for overflow and (about) zero for underflow.
  const char* p = text.data();
  const char* end = p + text.size();
  auto result = std::from_chars(p, end, value);
  if (result.ec == std::errc::result_out_of_range) {
    // An exponent large enough to overflow is positive; to underflow, negative.
    const bool negative = !text.empty() && text[0] == '-';
    const size_t e = text.find_first_of("eE");
    const bool tiny = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
    if (tiny) return negative ? -0.0 : 0.0;
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  }
  return result.ec == std::errc() ? value : 0;
}

// An optional sign and digits as a 64-bit integer; overflow saturates.
double ReadInteger(std::string_view text) {
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) i = 1;
  int64_t value = 0;
  bool saturated = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    const int64_t limit =
        negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    if (saturated) continue;
    if (negative) {
      if (value < (limit + digit) / 10) {
        value = limit;
        saturated = true;
      } else {
        value = value * 10 - digit;
      }
    } else if (value > (limit - digit) / 10) {
      value = limit;
      saturated = true;
    } else {
      value = value * 10 + digit;
    }
  }
  return static_cast<double>(value);
}

}  // namespace jsapi_numbertext

bool JSApi_IsDigit(char16_t ch) { return ch >= '0' && ch <= '9'; }

bool JSApi_IsLetter(char16_t ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

bool JSApi_IsAlphaNumeric(char16_t ch) { return JSApi_IsDigit(ch) || JSApi_IsLetter(ch); }

CKL_WideString JSApi_TrimLeft(const char16_t* text) {
  return jsapi_numbertext::TrimWide(text, true, false);
}

CKL_WideString JSApi_TrimRight(const char16_t* text) {
  return jsapi_numbertext::TrimWide(text, false, true);
}

CKL_WideString JSApi_Trim(const char16_t* text) {
  return jsapi_numbertext::TrimWide(text, true, true);
}

CKL_ByteString JSApi_TrimLeftA(const char* text) {
  return jsapi_numbertext::TrimBytes(text, true, false);
}

CKL_ByteString JSApi_TrimRightA(const char* text) {
  return jsapi_numbertext::TrimBytes(text, false, true);
}

CKL_ByteString JSApi_TrimA(const char* text) {
  return jsapi_numbertext::TrimBytes(text, true, true);
}

int32_t JSApi_ParseDigits(const CKL_WideString& text, int start, int& count, int maximum) {
  count = 0;
  // Unsigned, so that eleven digits wrap as 32-bit arithmetic does.
  uint32_t value = 0;
  const int length = text.GetLength();
  for (int i = start; i >= 0 && i < length && i - start <= 10 && JSApi_IsDigit(text[i]); ++i) {
    value = value * 10u + static_cast<uint32_t>(text[i] - '0');
    count = i - start + 1;
    if (count >= maximum) break;
  }
  return static_cast<int32_t>(value);
}

double JSApi_ParseNumber(const char16_t* text, bool& valid, bool& has_decimal, bool& negative,
                         bool& has_exponent) {
  valid = has_decimal = negative = has_exponent = false;
  size_t first, end;
  jsapi_numbertext::SpanWithoutSpaces(text, true, true, first, end);
  if (first == end) return 0;
  valid = true;
  std::string accumulated;
  bool digit_seen = false;
  for (size_t i = first; i < end; ++i) {
    const char16_t ch = text[i];
    if (JSApi_IsDigit(ch)) {
      accumulated += static_cast<char>(ch);
      digit_seen = true;
      continue;
    }
    if (ch == ' ') {
      valid = false;
      continue;
    }
    bool exponent_rule = ch == 'e' || ch == 'E';
    if (ch == ',' || ch == '.') {
      if (!has_decimal) {
        accumulated += digit_seen ? "." : "0.";
        digit_seen = true;
        has_decimal = true;
        continue;
      }
      exponent_rule = true;  // a second decimal mark reads as an "e"
    }
    bool minus_rule = ch == '-';
    if (exponent_rule) {
      if (!has_exponent) {
        // The next character goes with the "e", whatever it is; the last
        // character has none.
        if (i + 1 < end) {
          const char16_t next = text[++i];
          if (next == '+' || next == '-') {
            accumulated += 'e';
            accumulated += static_cast<char>(next);
            has_exponent = true;
          }
        }
        continue;
      }
      minus_rule = true;
    }
    if (minus_rule && !digit_seen && !negative) {
      accumulated += static_cast<char>(ch);
      negative = true;
      continue;
    }
    valid = false;
    if (i != first && !has_decimal && digit_seen) {
      // Acts as the decimal mark between two runs of digits.
      accumulated += '.';
      has_decimal = true;
    } else {
      accumulated.clear();
      digit_seen = false;
      has_decimal = false;
    }
  }
  if (accumulated.empty()) return 0;
  if (has_exponent || has_decimal) return jsapi_numbertext::ReadDouble(accumulated);
  return jsapi_numbertext::ReadInteger(accumulated);
}

double JSApi_TextToNumber(const char16_t* text) {
  bool valid, has_decimal, negative, has_exponent;
  return JSApi_ParseNumber(text, valid, has_decimal, negative, has_exponent);
}

bool JSApi_ParseNumberText(const char16_t* text, double& number, bool& has_decimal) {
  bool valid, negative, has_exponent;
  number = JSApi_ParseNumber(text, valid, has_decimal, negative, has_exponent);
  return valid;
}
