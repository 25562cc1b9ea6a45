#include "xfa/formcalc/picture/cxfa_fixeddecimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "xfa/formcalc/picture/xfa_locale.h"
#include "xfa/formcalc/picture/xfa_picture.h"

namespace xfa_fixeddecimal_detail {

constexpr double kTwo32 = 4294967296.0;

std::u16string Widen(const char* text, size_t length) {
  std::u16string out;
  out.reserve(length);
  for (size_t i = 0; i < length; ++i) out.push_back(static_cast<unsigned char>(text[i]));
  return out;
}

// printf's "%.*f" and "%.*G" without the process locale; halfway cases are
// rounded exactly, as glibc does.
std::u16string FormatFixed(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (std::isnan(value)) return std::signbit(value) ? u"-nan" : u"nan";
  if (std::isinf(value)) return value < 0 ? u"-inf" : u"inf";
  std::vector<char> buffer(330 + static_cast<size_t>(decimals));
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                              std::chars_format::fixed, decimals);
  return Widen(buffer.data(), result.ptr - buffer.data());
}

std::u16string FormatGeneral8(double value) {
  char buffer[64];
  auto result =
      std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 8);
  std::u16string text = Widen(buffer, result.ptr - buffer);
  for (char16_t& c : text) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return text;
}

std::u16string ExponentText(int exponent) {
  char buffer[16];
  std::snprintf(buffer, sizeof(buffer), "E%+d", exponent);
  return Widen(buffer, std::char_traits<char>::length(buffer));
}

// "$" without a locale; a locale's empty currency symbol shows none.
std::u16string CurrencySymbol(const IXFA_Locale* locale) {
  return locale ? locale->GetCurrencySymbol(u"symbol") : u"$";
}

// "-1234567.5" -> "-1,234,567.5".
std::u16string Grouped(const std::u16string& text) {
  size_t start = (!text.empty() && (text[0] == u'-' || text[0] == u'+')) ? 1 : 0;
  size_t end = start;
  while (end < text.size() && XFA_IsDigit(text[end])) ++end;
  std::u16string out = text.substr(0, start);
  for (size_t i = start; i < end; ++i) {
    if (i > start && (end - i) % 3 == 0) out.push_back(u',');
    out.push_back(text[i]);
  }
  out += text.substr(end);
  return out;
}

// The exponent of an "E" picture: brings |value|'s integer part to exactly
// max_digits digits (one for "9.99E"), so each value has one form.
int ScientificExponent(double magnitude, int max_digits) {
  if (magnitude == 0 || !std::isfinite(magnitude)) return 0;
  double limit = std::pow(10.0, max_digits);
  int exponent = 0;
  while (magnitude >= limit && exponent < 400) {
    magnitude /= 10;
    ++exponent;
  }
  const double low = limit / 10;
  while (magnitude < low && exponent > -400) {
    magnitude *= 10;
    --exponent;
  }
  return exponent;
}

double Scaled(double value, int exponent) {
  if (exponent == 0) return value;
  return exponent > 0 ? value / std::pow(10.0, exponent) : value * std::pow(10.0, -exponent);
}

}  // namespace xfa_fixeddecimal_detail

using namespace xfa_fixeddecimal_detail;

// Quoted literals are skipped, so a "." or "E" inside one is text.
int XFA_FindNumberSymbol(const std::u16string& body, char16_t symbol) {
  const int length = static_cast<int>(body.size());
  for (int i = 0; i < length; ++i) {
    if (body[i] == u'\'') {
      XFA_ReadQuotedLiteral(body.data(), length, i);
      continue;
    }
    if (body[i] == symbol) return i;
  }
  return -1;
}

int XFA_FindNumberPoint(const std::u16string& body) {
  for (char16_t c : {u'.', u'v', u'V'}) {
    int at = XFA_FindNumberSymbol(body, c);
    if (at >= 0) return at;
  }
  return static_cast<int>(body.size());
}

namespace xfa_fixeddecimal_detail {}  // namespace xfa_fixeddecimal_detail

using namespace xfa_fixeddecimal_detail;

void CXFA_FixedDecimal::FromDouble(double value) {
  Clear();
  if (std::isnan(value)) return;
  double whole = std::trunc(value);
  if (whole >= 9223372036854775807.0) {
    integer_ = INT64_MAX;
    return;
  }
  if (whole <= -9223372036854775808.0) {
    integer_ = INT64_MIN;
    return;
  }
  integer_ = static_cast<int64_t>(whole);
  double rest = std::fabs(value - whole) * kTwo32;
  fraction_ = rest >= kTwo32 ? UINT32_MAX : static_cast<uint32_t>(rest);
}

void CXFA_FixedDecimal::FromDecimalText(const std::u16string& text) {
  Clear();
  XFA_ParseDecimalText(text, integer_, &fraction_, &exponent_);
}

void CXFA_FixedDecimal::FromText(const std::u16string& text, const std::u16string& picture,
                                 const IXFA_Locale* locale) {
  ParseWithPicture(text, picture, locale);
}

double CXFA_FixedDecimal::ToDouble() const {
  double fraction = fraction_ / kTwo32;
  double value = static_cast<double>(integer_) + (integer_ < 0 ? -fraction : fraction);
  // Zero stays zero whatever the exponent: 0 times an overflowing power
  // would be undefined.
  if (exponent_ != 0 && value != 0) value *= std::pow(10.0, exponent_);
  return value;
}

float CXFA_FixedDecimal::ToFloat() const {
  double fraction = fraction_ / kTwo32;
  float value =
      static_cast<float>(static_cast<double>(integer_) + (integer_ < 0 ? -fraction : fraction));
  if (exponent_ != 0 && value != 0) value = static_cast<float>(value * std::pow(10.0, exponent_));
  return value;
}

std::u16string CXFA_FixedDecimal::ToText() const { return FormatGeneral8(ToDouble()); }

std::u16string CXFA_FixedDecimal::ToString(int decimals, bool trim) const {
  std::u16string text = FormatFixed(ToDouble(), decimals);
  if (trim && decimals > 0 && text.find(u'.') != std::u16string::npos) {
    while (!text.empty() && text.back() == u'0') text.pop_back();
    while (!text.empty() && text.back() == u'.') text.pop_back();
  }
  return text;
}

int XFA_CountFractionSymbols(const std::u16string& body, int point_index, bool& trim) {
  if (point_index < 0) return 0;
  int count = 0;
  for (size_t i = point_index + 1; i < body.size(); ++i) {
    char16_t c = body[i];
    if (c != u'9' && c != u'z' && c != u'Z') break;
    trim = c != u'9';
    ++count;
  }
  return count;
}

void XFA_ParseDecimalText(const std::u16string& text, int64_t& integer, uint32_t* fraction,
                          int32_t* exponent) {
  integer = 0;
  if (fraction) *fraction = 0;
  if (exponent) *exponent = 0;
  size_t i = 0;
  while (i < text.size() && XFA_IsSpace(text[i])) ++i;
  if (i >= text.size()) return;
  bool negative = false;
  if (text[i] == u'+' || text[i] == u'-') negative = text[i++] == u'-';
  int digits = 0;
  int64_t extra_exponent = 0;
  for (; i < text.size() && XFA_IsDigit(text[i]); ++i) {
    if (digits < 18) {
      integer = integer * 10 + (text[i] - u'0');
      ++digits;
    } else if (exponent) {
      // Beyond the kept precision: the digit still counts for the magnitude.
      ++extra_exponent;
    } else {
      break;
    }
  }
  if (negative) integer = -integer;
  if (extra_exponent == 0 && i < text.size() && text[i] == u'.') {
    ++i;
    double sum = 0, weight = 0.1;
    for (int n = 0; n < 16 && i < text.size() && XFA_IsDigit(text[i]); ++n, ++i) {
      sum += (text[i] - u'0') * weight;
      weight *= 0.1;
    }
    if (fraction) *fraction = static_cast<uint32_t>(std::min(sum * kTwo32, 4294967295.0));
  }
  if (!exponent) return;
  // The fraction's digits, and any beyond the sixteenth, are skipped.
  while (i < text.size() && (XFA_IsDigit(text[i]) || text[i] == u'.')) {
    if (text[i] == u'.' && extra_exponent == 0) break;
    ++i;
  }
  int64_t value = 0;
  if (i < text.size() && (text[i] == u'E' || text[i] == u'e')) {
    ++i;
    bool minus = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) minus = text[i++] == u'-';
    for (; i < text.size() && XFA_IsDigit(text[i]); ++i) {
      value = std::min<int64_t>(value * 10 + (text[i] - u'0'), kXFA_MaxDecimalExponent);
    }
    if (minus) value = -value;
  }
  value += extra_exponent;
  if (value > kXFA_MaxDecimalExponent) value = kXFA_MaxDecimalExponent;
  if (value < -kXFA_MaxDecimalExponent) value = -kXFA_MaxDecimalExponent;
  *exponent = static_cast<int32_t>(value);
}

std::u16string CXFA_FixedDecimal::FormatWithPicture(const std::u16string& value_text,
                                                    const std::u16string& picture,
                                                    const IXFA_Locale* locale,
                                                    bool plain_when_unfit, bool* fell_back) const {
  if (fell_back) *fell_back = false;
  if (picture.empty()) return {};
  std::u16string body;
  if (value_text.empty())
    body = XFA_GetNullOrZeroPicture(picture, true);
  else if (IsZero())
    body = XFA_GetNullOrZeroPicture(picture, false);
  else
    body = XFA_ResolveNumPicture(XFA_GetFirstPlainAlternative(picture), locale);
  const int length = static_cast<int>(body.size());
  const int point = XFA_FindNumberPoint(body);
  const bool has_point = point < length;

  double value = ToDouble();
  // A value between -1 and 0 has no integer part to carry its sign: the
  // text does, and the sign symbols must show it.
  if (integer_ == 0 && value > 0 && !value_text.empty() && value_text[0] == u'-') value = -value;
  if (XFA_FindNumberSymbol(body, u'%') >= 0) value *= 100;
  bool trim = false;
  const int decimals = XFA_CountFractionSymbols(body, has_point ? point : -1, trim);
  const std::u16string full = FormatFixed(value, decimals);
  std::u16string full_trimmed = full;
  if (trim && decimals > 0 && full_trimmed.find(u'.') != std::u16string::npos) {
    while (full_trimmed.back() == u'0') full_trimmed.pop_back();
    while (full_trimmed.back() == u'.') full_trimmed.pop_back();
  }

  auto fallback = [&]() {
    if (fell_back) *fell_back = true;
    std::u16string t = full_trimmed;
    if (!has_point) {
      size_t dot = t.find(u'.');
      if (dot != std::u16string::npos) t.erase(dot);
    }
    return plain_when_unfit ? t : Grouped(t);
  };
  // An infinite or undefined value has no digits to lay out.
  if (!std::isfinite(value)) return fallback();

  int exponent = 0;
  int exponent_digits = 0;  // 0: no exponent laid out
  if (XFA_FindNumberSymbol(body, u'E') >= 0 && value != 0) {
    int nines = 0;
    for (int i = 0; i < point; ++i) nines += body[i] == u'9';
    exponent_digits = std::max(nines, 1);
    exponent = ScientificExponent(std::fabs(value), exponent_digits);
  }
  std::u16string digits_text = full_trimmed;
  if (exponent_digits > 0) {
    // Rounding can carry into one more integer digit (9.999 as "9.99E"):
    // one more division then brings it back.
    for (int pass = 0; pass < 2; ++pass) {
      // More digit positions than a double has decimal places: no finite
      // scaled value to lay out.
      const double scaled = Scaled(value, exponent);
      if (!std::isfinite(scaled)) return fallback();
      digits_text = FormatFixed(scaled, decimals);
      size_t start = digits_text[0] == u'-' ? 1 : 0;
      size_t end = digits_text.find(u'.');
      if (end == std::u16string::npos) end = digits_text.size();
      if (static_cast<int>(end - start) <= exponent_digits) break;
      ++exponent;
    }
    if (trim && decimals > 0 && digits_text.find(u'.') != std::u16string::npos) {
      while (digits_text.back() == u'0') digits_text.pop_back();
      while (digits_text.back() == u'.') digits_text.pop_back();
    }
  }

  std::u16string digits = digits_text;
  if (!has_point) {
    size_t dot = digits.find(u'.');
    if (dot != std::u16string::npos) digits.erase(dot);
  }
  bool negative = false;
  if (!digits.empty() && digits[0] == u'-') {
    negative = true;
    digits.erase(0, 1);
  }
  size_t dot = digits.find(u'.');
  const int integer_digits = static_cast<int>(dot == std::u16string::npos ? digits.size() : dot);
  int d = integer_digits - 1;

  const std::u16string exponent_text = ExponentText(exponent);
  std::u16string result;  // built reversed: the integer walk grows it at its front
  auto prepend = [&](const std::u16string& s) {
    result.insert(result.end(), s.rbegin(), s.rend());
  };
  for (int i = point - 1; i >= 0; --i) {
    char16_t c = body[i];
    switch (c) {
      case u'9':
        result.push_back(d >= 0 ? digits[d--] : u'0');
        break;
      case u'z':
        if (d >= 0) result.push_back(digits[d--]);
        break;
      case u'Z':
        result.push_back(d >= 0 ? digits[d--] : u' ');
        break;
      case u',':
        if (d >= 0) result.push_back(u',');
        break;
      case u'$':
        prepend(CurrencySymbol(locale));
        break;
      case u'%':
        prepend(XFA_GetNumberSymbol(locale, u"percent"));
        break;
      case u's':
        if (negative) result.push_back(u'-');
        break;
      case u'S':
        result.push_back(negative ? u'-' : u' ');
        break;
      case u'E':
        prepend(exponent_text);
        break;
      case u'\'': {
        int at = i;
        prepend(XFA_ReadQuotedLiteralBackward(body.data(), at));
        i = at;
        break;
      }
      default:
        if (i > 0 && ((c == u'R' && body[i - 1] == u'C') || (c == u'B' && body[i - 1] == u'D'))) {
          prepend(negative ? (c == u'R' ? u"CR" : u"DB") : u"  ");
          --i;
        } else if (i > 0 &&
                   ((c == u'r' && body[i - 1] == u'c') || (c == u'b' && body[i - 1] == u'd'))) {
          if (negative) prepend(c == u'r' ? u"CR" : u"db");
          --i;
        } else {
          result.push_back(c);
        }
    }
  }
  // A lone leading zero (of a value below one) is not a digit that must fit
  // a body such as ".99" or "'none'"; an empty body still falls back.
  if (d > 0 || (d == 0 && (digits[0] != u'0' || body.empty()))) return fallback();
  std::reverse(result.begin(), result.end());
  if (!has_point) return result;

  size_t j = dot == std::u16string::npos ? digits.size() : dot + 1;
  const bool has_fraction_digits = j < digits.size();
  const char16_t point_symbol = body[point];
  if (point_symbol == u'V' ||
      (point_symbol == u'.' &&
       (has_fraction_digits || (point + 1 < length && body[point + 1] == u'9'))))
    result += XFA_GetNumberSymbol(locale, u"decimal");
  for (int i = point + 1; i < length; ++i) {
    char16_t c = body[i];
    switch (c) {
      case u'9':
        result.push_back(j < digits.size() ? digits[j++] : u'0');
        break;
      case u'z':
      case u'Z':
        if (j < digits.size()) result.push_back(digits[j++]);
        break;
      case u'8':
        while (i + 1 < length && body[i + 1] == u'8') ++i;
        while (j < digits.size()) result.push_back(digits[j++]);
        break;
      case u'E':
        result += exponent_text;
        break;
      case u'$':
        result += CurrencySymbol(locale);
        break;
      case u'%':
        result += XFA_GetNumberSymbol(locale, u"percent");
        break;
      case u'\'': {
        int at = i;
        result += XFA_ReadQuotedLiteral(body.data(), length, at);
        i = at;
        break;
      }
      default:
        if (i + 1 < length &&
            ((c == u'C' && body[i + 1] == u'R') || (c == u'D' && body[i + 1] == u'B'))) {
          result += negative ? (c == u'C' ? u"CR" : u"DB") : u"  ";
          ++i;
        } else if (i + 1 < length &&
                   ((c == u'c' && body[i + 1] == u'r') || (c == u'd' && body[i + 1] == u'b'))) {
          if (negative) result += c == u'c' ? u"CR" : u"db";
          ++i;
        } else {
          result.push_back(c);
        }
    }
  }
  if (j < digits.size()) return fallback();
  return result;
}
