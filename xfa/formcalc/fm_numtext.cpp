#include "xfa/formcalc/fm_numtext.h"

#include <locale.h>
#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>

namespace fm_numtext {

// Room for the fixed text of any double: 309 integer digits, sign, point and
// twelve decimals.
constexpr int kFixedBufferSize = 400;

std::string FixedText(double value, int precision) {
  char buffer[kFixedBufferSize];
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, precision);
  if (error != std::errc()) return std::string();
  return std::string(buffer, end);
}

std::u16string Widen(std::string_view text) { return std::u16string(text.begin(), text.end()); }

bool IsBlank(char16_t unit) { return unit == u' ' || (unit >= u'\t' && unit <= u'\r'); }

bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

locale_t CLocale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return locale;
}

}  // namespace fm_numtext

int32_t FM_ToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

std::u16string FM_FormatNumber(double value) {
  std::string text = fm_numtext::FixedText(value, 12);
  int point = -1;
  for (int i = 99; i >= 1; --i) {
    if (i < static_cast<int>(text.size()) && text[i] == '.') {
      point = i;
      break;
    }
  }
  if (point < 0) return fm_numtext::Widen(std::string_view(text).substr(0, 100));
  // Positions past the end of the text read as "0".
  int end = 100;
  while (end - 1 > point && (end - 1 >= static_cast<int>(text.size()) || text[end - 1] == '0')) {
    --end;
  }
  if (end - 1 == point) --end;
  end = std::min({end, static_cast<int>(text.size()), 99});
  return fm_numtext::Widen(std::string_view(text).substr(0, end));
}

std::u16string FM_FormatFixed6(double value) {
  return fm_numtext::Widen(fm_numtext::FixedText(value, 6));
}

std::u16string FM_FormatDecimal(double value, int decimals) {
  if (decimals < 0 || decimals > 12) decimals = 12;
  std::string text = fm_numtext::FixedText(value, 6);
  size_t point = text.find('.');
  if (point == std::string::npos) return fm_numtext::Widen(text);
  if (decimals == 0) return fm_numtext::Widen(std::string_view(text).substr(0, point));
  size_t have = text.size() - point - 1;
  if (have > static_cast<size_t>(decimals)) {
    text.resize(point + 1 + decimals);
  } else {
    text.append(decimals - have, '0');
  }
  return fm_numtext::Widen(text);
}

double FM_ParseNumber(std::u16string_view text) {
  using fm_numtext::IsDigit;
  size_t i = 0;
  while (i < text.size() && fm_numtext::IsBlank(text[i])) ++i;
  std::string number;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) number.push_back(char(text[i++]));
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) {
    number.push_back(char(text[i++]));
    ++digits;
  }
  if (i < text.size() && text[i] == u'.') {
    size_t fraction_start = i + 1;
    size_t j = fraction_start;
    while (j < text.size() && IsDigit(text[j])) ++j;
    if (digits > 0 || j > fraction_start) {
      number.push_back('.');
      for (size_t k = fraction_start; k < j; ++k) number.push_back(char(text[k]));
      digits += j - fraction_start;
      i = j;
    }
  }
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      number.push_back('e');
      for (size_t k = i + 1; k < j; ++k) number.push_back(char(text[k]));
      while (j < text.size() && IsDigit(text[j])) number.push_back(char(text[j++]));
    }
  }
  return strtod_l(number.c_str(), nullptr, fm_numtext::CLocale());
}
