// Reading number entries: the lenient reader by picture, the strict
// matcher, the small "z" pictures of the numeric edit and the plain readers.
#include <algorithm>
#include <cmath>
#include <vector>

#include "xfa/formcalc/picture/cxfa_fixeddecimal.h"
#include "xfa/formcalc/picture/xfa_locale.h"
#include "xfa/formcalc/picture/xfa_picture.h"

namespace xfa_numberparse_detail {

// For each picture index before the point, the digit positions ("9", "z",
// "Z", ",", "8") from there to the point: what the text's integer
// characters are weighed against, so symbols such as a trailing "%" that
// the entry left out do not push digits out.
std::vector<int> PositionsLeft(const std::u16string& body, int point) {
  std::vector<int> left(static_cast<size_t>(point) + 1, 0);
  for (int i = point - 1; i >= 0; --i) {
    char16_t c = body[i];
    bool digit = c == u'9' || c == u'z' || c == u'Z' || c == u',' || c == u'8';
    left[i] = left[i + 1] + (digit ? 1 : 0);
  }
  return left;
}

int TextPointIndex(const std::u16string& text, const std::u16string& decimal) {
  size_t at = decimal.empty() ? std::u16string::npos : text.find(decimal);
  if (at == std::u16string::npos) at = text.find(u'.');
  return at == std::u16string::npos ? static_cast<int>(text.size()) : static_cast<int>(at);
}

bool IsPoint(const std::u16string& text, int t, const std::u16string& decimal) {
  return text[t] == u'.' || XFA_TextContinuesWith(text, t, decimal);
}

int PointWidth(const std::u16string& text, int t, const std::u16string& decimal) {
  return text[t] == u'.' ? 1 : static_cast<int>(decimal.size());
}

// For each text index, the digits and grouping commas (a picture's ","
// is a position too) from there to the text's point T: what
// the picture's remaining digit positions are weighed against, so signs,
// symbols and literals around the number do not push digits out.
std::vector<int> DigitsLeft(const std::u16string& text, int point) {
  std::vector<int> left(text.size() + 1, 0);
  for (int i = static_cast<int>(text.size()) - 1; i >= 0; --i)
    left[i] = left[i + 1] + (i < point && (XFA_IsDigit(text[i]) || text[i] == u',') ? 1 : 0);
  return left;
}

}  // namespace xfa_numberparse_detail

using namespace xfa_numberparse_detail;

int CXFA_FixedDecimal::ParseWithPicture(const std::u16string& text, const std::u16string& picture,
                                        const IXFA_Locale* locale) {
  Clear();
  if (picture.empty() || text.empty() || !locale) return 0;
  const std::u16string body = XFA_ResolveNumPicture(picture, locale);
  const int length = static_cast<int>(body.size());
  const int text_length = static_cast<int>(text.size());
  const std::u16string decimal = XFA_GetNumberSymbol(locale, u"decimal");
  const std::u16string minus = XFA_GetNumberSymbol(locale, u"minus");
  const int P = XFA_FindNumberPoint(body);
  const std::vector<int> left = PositionsLeft(body, P);
  const int T = TextPointIndex(text, decimal);
  const std::vector<int> digits_left = DigitsLeft(text, T);

  double g = 0, w = 10;
  bool after_point = false, percent = false, negative = false;
  int64_t e = 0;
  int t = 0;
  // A non-digit at a digit position is stepped over without adding to the
  // value, so a grouping character typed there cannot corrupt it.
  auto take = [&](char16_t c) {
    if (!XFA_IsDigit(c)) return;
    if (after_point) {
      g += (c - u'0') * w;
      w *= 0.1;
    } else {
      g = g * 10 + (c - u'0');
    }
  };
  for (int p = 0; p < length && t < text_length; ++p) {
    const char16_t c = body[p];
    const char16_t ch = text[t];
    switch (c) {
      case u'9':
        if (XFA_IsDigit(ch)) {
          take(ch);
          ++t;
        }
        break;
      case u'z':
      case u',':
        // An optional fraction position left empty is passed over, so that a
        // symbol written after it ("%", "CR", "E") is still read.
        if (c == u'z' && after_point) {
          if (XFA_IsDigit(ch)) {
            take(ch);
            ++t;
          }
        } else if (!after_point && digits_left[t] >= (p < P ? left[p] : 0)) {
          take(ch);
          ++t;
        }
        break;
      case u'Z':
        if (ch != u' ') take(ch);
        ++t;
        break;
      case u'8':
        while (p + 1 < length && body[p + 1] == u'8') ++p;
        while (t < text_length && XFA_IsDigit(text[t])) take(text[t++]);
        break;
      case u'.':
        // A value without fraction digits is written without its point;
        // what follows is still the picture's fraction part.
        if (IsPoint(text, t, decimal) || T >= text_length) {
          after_point = true;
          w = 0.1;
          if (T < text_length) t += PointWidth(text, t, decimal);
        }
        break;
      case u'v':
      case u'V':
        after_point = true;
        w = 0.1;
        if (IsPoint(text, t, decimal)) t += PointWidth(text, t, decimal);
        break;
      case u'$': {
        std::u16string symbol = locale->GetCurrencySymbol(u"symbol");
        if (XFA_TextContinuesWith(text, t, symbol)) t += static_cast<int>(symbol.size());
        break;
      }
      case u'%': {
        percent = true;
        std::u16string symbol = XFA_GetNumberSymbol(locale, u"percent");
        if (XFA_TextContinuesWith(text, t, symbol)) t += static_cast<int>(symbol.size());
        break;
      }
      case u's':
      case u'S':
        if (ch == u'+' || (c == u'S' && ch == u' ')) {
          ++t;
        } else if (XFA_TextContinuesWith(text, t, minus)) {
          negative = true;
          t += static_cast<int>(minus.size());
        }
        break;
      case u'E':
        if (ch == u'E' || ch == u'e') {
          ++t;
          bool minus_exponent = false;
          if (t < text_length && (text[t] == u'+' || text[t] == u'-'))
            minus_exponent = text[t++] == u'-';
          int64_t value = 0;
          for (; t < text_length && XFA_IsDigit(text[t]); ++t)
            value = std::min<int64_t>(value * 10 + (text[t] - u'0'), kXFA_MaxDecimalExponent);
          e = minus_exponent ? -value : value;
        }
        break;
      case u'\'': {
        int at = p;
        std::u16string literal = XFA_ReadQuotedLiteral(body.data(), length, at);
        if (XFA_TextContinuesWith(text, t, literal)) t += static_cast<int>(literal.size());
        p = at;
        break;
      }
      default:
        if (p + 1 < length &&
            ((c == u'C' && body[p + 1] == u'R') || (c == u'D' && body[p + 1] == u'B'))) {
          const char16_t* word = c == u'C' ? u"CR" : u"DB";
          if (ch == u' ') {
            // A positive value is written with two spaces there.
            t += XFA_TextContinuesWith(text, t, u"  ") ? 2 : 1;
          } else if (XFA_TextContinuesWith(text, t, word)) {
            negative = true;
            t += 2;
          }
          ++p;
        } else if (p + 1 < length &&
                   ((c == u'c' && body[p + 1] == u'r') || (c == u'd' && body[p + 1] == u'b'))) {
          // "db" is written in lower case; either case reads.
          if (XFA_TextContinuesWith(text, t, c == u'c' ? u"CR" : u"DB") ||
              (c == u'd' && XFA_TextContinuesWith(text, t, u"db"))) {
            negative = true;
            t += 2;
          }
          ++p;
        }
    }
  }
  if (e != 0) g *= std::pow(10.0, static_cast<double>(e));
  if (percent) g *= 0.01;
  if (negative) g = -g;
  // Beyond the 64-bit integer part the value keeps its magnitude through
  // the exponent, as a text of that many digits does.
  int32_t scale = 0;
  while (std::isfinite(g) && std::fabs(g) >= 9223372036854775807.0) {
    g /= 10;
    ++scale;
  }
  FromDouble(g);
  exponent_ = scale;
  return t;
}

CXFA_NumberSymbols::CXFA_NumberSymbols(const IXFA_Locale* locale)
    : decimal(XFA_GetNumberSymbol(locale, u"decimal")),
      minus(XFA_GetNumberSymbol(locale, u"minus")),
      currency(locale ? locale->GetCurrencySymbol(u"symbol") : u"$"),
      percent(XFA_GetNumberSymbol(locale, u"percent")) {}

bool CXFA_NumberSymbols::LongerThanBodyTakes(const std::u16string& body, size_t length) const {
  if (body.find_first_of(u"8E") != std::u16string::npos) return false;
  const size_t widest =
      std::max({size_t{2}, decimal.size(), minus.size(), currency.size(), percent.size()});
  return length > body.size() * widest;
}

CXFA_NumberEntry::CXFA_NumberEntry(std::u16string text, const CXFA_NumberSymbols& symbols)
    : text_(std::move(text)), symbols_(symbols) {
  point_ = TextPointIndex(text_, symbols_.decimal);
  has_percent_ = text_.find(symbols_.percent) != std::u16string::npos;
  digits_left_ = DigitsLeft(text_, point_);
  digit_run_end_.resize(text_.size() + 1);
  digit_run_end_[text_.size()] = static_cast<int>(text_.size());
  for (int i = static_cast<int>(text_.size()) - 1; i >= 0; --i)
    digit_run_end_[i] = XFA_IsDigit(text_[i]) ? digit_run_end_[i + 1] : i;
}

bool CXFA_NumberEntry::Matches(const std::u16string& picture) const {
  if (picture.empty()) return text_.empty();
  if (text_.empty()) return false;
  const std::u16string body = XFA_ResolveNumPicture(picture);
  if (symbols_.LongerThanBodyTakes(body, text_.size())) return false;
  const int used = Walk(body);
  return used >= 0 && TookWhole(body, used);
}

bool CXFA_NumberEntry::TookWhole(const std::u16string& body, int used) const {
  // The percent symbol is required even when the text ends before it.
  if (used == static_cast<int>(text_.size()) && XFA_FindNumberSymbol(body, u'%') >= 0 &&
      !has_percent_)
    return false;
  return used == static_cast<int>(text_.size());
}

int CXFA_NumberEntry::Walk(const std::u16string& body) const {
  const std::u16string& text = text_;
  const std::u16string& decimal = symbols_.decimal;
  const std::u16string& minus = symbols_.minus;
  const std::u16string& currency = symbols_.currency;
  const std::u16string& percent = symbols_.percent;
  const int length = static_cast<int>(body.size());
  const int R = static_cast<int>(text.size());
  const int P = XFA_FindNumberPoint(body);
  const int T = point_;
  const std::vector<int> left = PositionsLeft(body, P);
  bool after_point = false;
  int t = 0;
  for (int p = 0; p < length && t < R; ++p) {
    const char16_t c = body[p];
    const char16_t ch = text[t];
    switch (c) {
      case u'9':
        if (XFA_IsDigit(ch))
          ++t;
        else if (!after_point)
          return -1;
        break;
      case u'z':
        if (!XFA_IsDigit(ch)) {
          // An optional fraction position the formatter left empty.
          if (after_point) break;
          return -1;
        }
        if (after_point || digits_left_[t] >= (p < P ? left[p] : 0)) ++t;
        break;
      case u'Z':
        if (!XFA_IsDigit(ch) && ch != u' ') return -1;
        ++t;
        break;
      case u'8':
        while (p + 1 < length && body[p + 1] == u'8') ++p;
        t = digit_run_end_[t];
        if (t >= R) p = length;
        break;
      case u',':
        if (ch == u',') ++t;
        break;
      case u'.':
        // No fraction digits are written without a point: optional then.
        if (IsPoint(text, t, decimal))
          t += PointWidth(text, t, decimal);
        else if (T < R)
          return -1;
        after_point = true;
        break;
      case u'v':
      case u'V':
        after_point = true;
        if (IsPoint(text, t, decimal)) t += PointWidth(text, t, decimal);
        break;
      case u'$':
        if (currency.size() > static_cast<size_t>(R - t) && !currency.empty()) return -1;
        if (XFA_TextContinuesWith(text, t, currency)) t += static_cast<int>(currency.size());
        break;
      case u'%':
        if (!XFA_TextContinuesWith(text, t, percent)) return -1;
        t += static_cast<int>(percent.size());
        break;
      case u's':
      case u'S':
        // A positive value is written without a sign for "s": no sign
        // matches as well.
        if (ch == u'+' || (c == u'S' && ch == u' ')) {
          ++t;
        } else if (XFA_TextContinuesWith(text, t, minus)) {
          t += static_cast<int>(minus.size());
        } else if (c == u'S') {
          return -1;
        }
        break;
      case u'E':
        if (ch != u'E' && ch != u'e') return -1;
        ++t;
        if (t < R && (text[t] == u'+' || text[t] == u'-')) ++t;
        t = digit_run_end_[t];
        break;
      case u'\'': {
        int at = p;
        std::u16string literal = XFA_ReadQuotedLiteral(body.data(), length, at);
        if (XFA_TextContinuesWith(text, t, literal)) t += static_cast<int>(literal.size());
        p = at;
        break;
      }
      case u'C':
      case u'D':
      case u'c':
      case u'd': {
        if (p + 1 >= length) break;  // a lone last letter is passed over
        const char16_t partner = c == u'C' ? u'R' : c == u'D' ? u'B' : c == u'c' ? u'r' : u'b';
        if (body[p + 1] != partner) return -1;
        const char16_t* word = (c == u'C' || c == u'c') ? u"CR" : u"DB";
        // Positive values are written with two spaces for "CR" and "DB" and
        // with nothing for "cr" and "db" (and "db" itself in lower case).
        if ((c == u'C' || c == u'D') && ch == u' ')
          t += XFA_TextContinuesWith(text, t, u"  ") ? 2 : 1;
        else if (XFA_TextContinuesWith(text, t, word) ||
                 (c == u'd' && XFA_TextContinuesWith(text, t, u"db")))
          t += 2;
        else if (c == u'C' || c == u'D')
          return -1;
        ++p;
        break;
      }
      default:
        break;
    }
  }
  return t;
}

bool XFA_ParseNumberWithPicture(const std::u16string& whole_text, const std::u16string& picture,
                                const IXFA_Locale* locale, bool keep_separators, int* position) {
  int b = position ? *position : 0;
  if (b < 0) b = 0;
  if (picture.empty()) return b >= static_cast<int>(whole_text.size());
  if (b >= static_cast<int>(whole_text.size())) return false;
  std::u16string body = XFA_ResolveNumPicture(picture, locale);
  if (!keep_separators) body = XFA_ScanPictureSymbols(body, kXFA_NumberSeparators);
  const CXFA_NumberSymbols symbols(locale);
  // Without a position the whole entry must be used up, so an entry longer
  // than the body can take is refused before the work that grows with it.
  if (!position && keep_separators && symbols.LongerThanBodyTakes(body, whole_text.size() - b))
    return false;
  std::u16string text = whole_text.substr(b);
  if (!keep_separators) {
    text = XFA_ScanPictureSymbols(text, kXFA_NumberSeparators);
    if (!position && symbols.LongerThanBodyTakes(body, text.size())) return false;
  }
  const CXFA_NumberEntry entry(std::move(text), symbols);
  const int used = entry.Walk(body);
  if (used < 0) return false;
  if (position) {
    *position = b + used;
    return true;
  }
  return entry.TookWhole(body, used);
}

bool XFA_ParseNumber(const std::u16string& text, const std::u16string& picture,
                     const IXFA_Locale* locale, bool keep_separators, int* position) {
  return XFA_ParseNumberWithPicture(text, picture, locale, keep_separators, position);
}

void XFA_BuildNumericPicture(std::u16string& out, int integer_digits, int fraction_digits,
                             bool is_signed) {
  out.clear();
  if (is_signed) out += u's';
  if (integer_digits == -1)
    out += u"z*";
  else if (integer_digits > 0)
    out.append(static_cast<size_t>(integer_digits), u'z');
  if (fraction_digits != 0) out += u'.';
  if (fraction_digits == -1)
    out += u"z*";
  else if (fraction_digits > 0)
    out.append(static_cast<size_t>(fraction_digits), u'z');
}

bool XFA_MatchNumericPicture(const std::u16string& text, const std::u16string& picture,
                             const IXFA_Locale* locale) {
  if (text.empty() || picture.empty()) return true;
  size_t t = 0, p = 0;
  if (picture[0] == u's') {
    if (text[0] == u'+' || text[0] == u'-') ++t;
    ++p;
  }
  auto digits = [&]() {
    bool any = false;
    while (t < text.size() && XFA_IsDigit(text[t])) {
      if (!any) {
        if (p < picture.size() && picture[p] == u'z') {
          ++p;
          if (p < picture.size() && picture[p] == u'*') any = true;
        } else {
          return false;
        }
      }
      ++t;
    }
    return true;
  };
  if (!digits()) return false;
  if (t >= text.size()) return true;
  const std::u16string decimal = XFA_GetNumberSymbol(locale, u"decimal");
  size_t point = picture.find(u'.', p);
  if (point == std::u16string::npos) return false;
  if (text[t] == u'.')
    ++t;
  else if (XFA_TextContinuesWith(text, t, decimal))
    t += decimal.size();
  else
    return false;
  p = point + 1;
  return digits() && t >= text.size();
}

double XFA_ParseDoubleText(const std::u16string& text) {
  size_t i = 0;
  while (i < text.size() && XFA_IsSpace(text[i])) ++i;
  if (i >= text.size()) return 0;
  bool negative = false;
  if (text[i] == u'+' || text[i] == u'-') negative = text[i++] == u'-';
  double value = 0;
  for (; i < text.size() && XFA_IsDigit(text[i]); ++i) value = value * 10 + (text[i] - u'0');
  if (i < text.size() && text[i] == u'.') {
    ++i;
    double weight = 0.1;
    for (int n = 0; n < 16 && i < text.size() && XFA_IsDigit(text[i]); ++n, ++i) {
      value += (text[i] - u'0') * weight;
      weight *= 0.1;
    }
  }
  return negative ? -value : value;
}

float XFA_ParseMeasurementText(const std::u16string& text) {
  size_t i = 0;
  while (i < text.size() && XFA_IsSpace(text[i])) ++i;
  if (i >= text.size()) return 0;
  bool negative = false;
  if (text[i] == u'+' || text[i] == u'-') negative = text[i++] == u'-';
  float value = 0;
  for (; i < text.size() && XFA_IsDigit(text[i]); ++i) value = value * 10 + (text[i] - u'0');
  if (i < text.size() && text[i] == u'.') {
    ++i;
    float weight = 0.1f;
    for (int n = 0; n < 16 && i < text.size() && XFA_IsDigit(text[i]); ++n, ++i) {
      value += (text[i] - u'0') * weight;
      weight *= 0.1f;
    }
  }
  if (negative) value = -value;
  std::u16string unit = text.substr(i);
  if (unit == u"cm") return value * 28.346457f;
  if (unit == u"mm") return value * 2.8346457f;
  if (unit == u"in") return value * 72;
  if (unit == u"%") return value * 0.01f;
  return value;
}
