#include "xfa/formcalc/picture/cxfa_date.h"

#include <cstdio>

#include "base/kl_timezone.h"
#include "xfa/formcalc/picture/cxfa_datetimeformatter.h"
#include "xfa/formcalc/picture/xfa_datetime_imp.h"

namespace xfa_date_detail {

constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

int DaysBeforeMonth(int year, int month) {
  if (month < 1 || month > 12) return 0;
  return kDaysBefore[month - 1] + (month > 2 && XFA_IsLeapYear(year) ? 1 : 0);
}

int DayOfYear(const CXFA_Date& date) { return DaysBeforeMonth(date.year, date.month) + date.day; }

// Days between 1970-01-01 and 1900-01-01, so that day number n is the civil
// day n - kEpochShift.
constexpr int64_t kEpochShift = 25568;

std::u16string Ascii(const char* text) {
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

std::u16string Number(const char* format, int value) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), format, value);
  return Ascii(buffer);
}

}  // namespace xfa_date_detail

using namespace xfa_date_detail;
using namespace xfa_datetime;

bool XFA_IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int XFA_DaysInMonth(int year, int month) {
  static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && XFA_IsLeapYear(year) ? 29 : kLengths[month - 1];
}

int64_t XFA_DayCount(int year, int month, int day) {
  const int64_t y = year;
  return (y - 1) / 400 + y * 365 + (y - 1) / 4 - (y - 1) / 100 - 365 +
         DaysBeforeMonth(year, month) + day;
}

int XFA_DayOfWeek(int year, int month, int day) {
  static constexpr int kOffsets[12] = {0, 3, 3, 6, 1, 4, 6, 2, 5, 0, 3, 5};
  const int a = year - 1;
  const int offset = month >= 1 && month <= 12 ? kOffsets[month - 1] : 0;
  const int leap = XFA_IsLeapYear(year) && month > 2 ? 1 : 0;
  return (offset + day + a % 7 + a / 4 - a / 100 + a / 400 + leap) % 7;
}

int XFA_WeekOfMonth(const CXFA_Date& date) {
  int week = date.day / 7;
  if (XFA_DayOfWeek(date.year, date.month, 1) + date.day % 7 > 7) ++week;
  return week;
}

int XFA_WeekOfYear(const CXFA_Date& date) {
  const int d = DayOfYear(date);
  int week = d / 7 + 1;
  if (XFA_DayOfWeek(date.year, 1, 1) + d % 7 > 7) ++week;
  return week;
}

void CXFA_Date::FromISOString(const std::u16string& text) {
  if (text.empty()) return;
  *this = CXFA_Date();
  size_t k = 0;
  year = static_cast<uint16_t>(ReadFixed(text, k, 4));
  if (k < text.size() && text[k] == u'-') ++k;
  month = static_cast<uint16_t>(ReadFixed(text, k, 2));
  if (k < text.size() && text[k] == u'-') ++k;
  day = static_cast<uint16_t>(ReadFixed(text, k, 2));
}

int CXFA_Date::ToDayNumber() const {
  return static_cast<int>(XFA_DayCount(year, month, day) - XFA_DayCount(1900, 1, 1) + 1);
}

void CXFA_Date::FromDayNumber(int64_t n) {
  int64_t y = 0;
  int m = 0, d = 0;
  KL_CivilFromDays(n - kEpochShift, &y, &m, &d);
  year = static_cast<uint16_t>(y);
  month = static_cast<uint16_t>(m);
  day = static_cast<uint16_t>(d);
}

bool XFA_IsValidISODate(const std::u16string& text) {
  const size_t length = text.size();
  if (length < 4 || length > 10) return false;
  const bool dashed = text.find(u'-') != std::u16string::npos;
  size_t k = 0;
  int year = 0, month = 0, day = 0;
  if (!MatchDigits(text, k, 4, 4, year)) return false;
  if (dashed) {
    if (k >= length || text[k] != u'-') return false;
    ++k;
  }
  if (k < length && !MatchDigits(text, k, 1, 2, month)) return false;
  if (dashed) {
    if (k >= length || text[k] != u'-') return false;
    ++k;
  }
  if (k < length && !MatchDigits(text, k, 1, 2, day)) return false;
  if (k != length) return false;
  // Every year with four digits from 1900 on: expiry dates and loan ends
  // beyond 2029 are ordinary values.
  if (year < 1900) return false;
  if (month == 0) return length == 4;
  if (month > 12) return false;
  if (day == 0) return length == 6;
  return day <= XFA_DaysInMonth(year, month);
}

std::u16string CXFA_DateTimeFormatter::FormatDate(const CXFA_Date& date,
                                                  const std::u16string& picture,
                                                  const IXFA_Locale* locale) {
  if (picture.empty()) return {};
  const std::u16string body = XFA_ResolveDatePicture(XFA_GetFirstPlainAlternative(picture), locale);
  const std::u16string symbols = SymbolSet(kXFA_DateSymbols, locale);
  auto name = [&](const char16_t* kind, int index, bool abbreviated) {
    return locale ? locale->GetCalendarSymbol(kind, index, abbreviated) : std::u16string();
  };
  const int weekday = XFA_DayOfWeek(date.year, date.month, date.day);
  std::u16string out;
  for (size_t i = 0; i < body.size();) {
    const char16_t c = body[i];
    if (c == u'\'') {
      size_t end;
      out += QuotedRun(body, i, end);
      i = end;
      continue;
    }
    if (!IsSymbol(symbols, c)) {
      out.push_back(c);
      ++i;
      continue;
    }
    const size_t n = RunLength(body, i);
    i += n;
    switch (c) {
      case u'D':
        if (n <= 2) out += Number(n == 1 ? "%d" : "%02d", date.day);
        break;
      case u'J':
        if (n == 1 || n == 3) out += Number(n == 1 ? "%d" : "%03d", DayOfYear(date));
        break;
      case u'M':
        if (n <= 2)
          out += Number(n == 1 ? "%d" : "%02d", date.month);
        else if (n <= 4)
          out += name(u"month", date.month - 1, n == 3);
        break;
      case u'E':
        if (n == 1)
          out += Number("%d", weekday + 1);
        else if (n == 3 || n == 4)
          out += name(u"day", weekday, n == 3);
        break;
      case u'e':
        if (n == 1) out += Number("%d", weekday == 0 ? 7 : weekday);
        break;
      case u'G':
        if (n == 1) out += name(u"era", 1, false);
        break;
      case u'Y':
        if (n == 2)
          out += Number("%02d", date.year % 100);
        else if (n == 4)
          out += Number("%d", date.year);
        break;
      case u'w':
        if (n == 1) out += Number("%d", XFA_WeekOfMonth(date));
        break;
      case u'W':
        if (n == 2) out += Number("%02d", XFA_WeekOfYear(date));
        break;
      default:
        break;
    }
  }
  return out;
}

int CXFA_Date::ParseWithPicture(const std::u16string& text, const std::u16string& picture,
                                const IXFA_Locale* locale) {
  *this = CXFA_Date();
  if (picture.empty() || text.empty() || !locale) return 0;
  const std::u16string body = XFA_ResolveDatePicture(picture, locale);
  const std::u16string symbols = SymbolSet(kXFA_DateSymbols, locale);
  size_t k = 0;
  for (size_t j = 0; j < body.size() && k < text.size();) {
    const char16_t c = body[j];
    if (c == u'\'') {
      size_t end;
      k += QuotedRun(body, j, end).size();
      j = end;
      continue;
    }
    if (!IsSymbol(symbols, c)) {
      ++k;
      ++j;
      continue;
    }
    const size_t n = RunLength(body, j);
    j += n;
    switch (c) {
      case u'D':
        if (n == 1)
          day = static_cast<uint16_t>(ReadOneOrTwo(text, k));
        else if (n == 2)
          day = static_cast<uint16_t>(ReadFixed(text, k, 2));
        break;
      case u'J':
        if (n == 1) {
          for (int i = 0; i < 3 && k < text.size() && XFA_IsDigit(text[k]); ++i) ++k;
        } else if (n == 3) {
          k = std::min(k + 3, text.size());
        }
        break;
      case u'M':
        if (n == 1) {
          month = static_cast<uint16_t>(ReadOneOrTwo(text, k));
        } else if (n == 2) {
          month = static_cast<uint16_t>(ReadFixed(text, k, 2));
        } else if (n <= 4) {
          for (int i = 0; i < 12; ++i) {
            if (PassOver(text, k, locale->GetCalendarSymbol(u"month", i, n == 3))) {
              month = static_cast<uint16_t>(i + 1);
              break;
            }
          }
        }
        break;
      case u'E':
        if (n == 1) {
          ++k;
        } else if (n == 3 || n == 4) {
          for (int i = 0; i < 12; ++i) {
            if (PassOver(text, k, locale->GetCalendarSymbol(u"day", i, n == 3))) break;
          }
        }
        break;
      case u'e':
      case u'w':
        if (n == 1) ++k;
        break;
      case u'G':
        if (n == 1) k = std::min(k + 2, text.size());
        break;
      case u'Y':
        if (n == 2) {
          const int yy = ReadFixed(text, k, 2);
          year = static_cast<uint16_t>(yy < 30 ? 2000 + yy : 1900 + yy);
        } else if (n == 4) {
          int value = 0;
          for (int i = 0; i < 4 && k < text.size() && XFA_IsDigit(text[k]); ++i)
            value = value * 10 + (text[k++] - u'0');
          year = static_cast<uint16_t>(value);
        }
        break;
      case u'W':
        if (n == 2) k = std::min(k + 2, text.size());
        break;
      default:
        break;
    }
  }
  return static_cast<int>(std::min(k, text.size()));
}

bool XFA_ParseDateWithPicture(const std::u16string& entry, const std::u16string& picture,
                              const IXFA_Locale* locale, bool keep_separators, int* position,
                              CXFA_Date* out) {
  const int b = position ? std::max(*position, 0) : 0;
  if (picture.empty()) return b >= static_cast<int>(entry.size());
  if (b >= static_cast<int>(entry.size()) || !locale) return false;
  std::u16string body = XFA_ResolveDatePicture(picture, locale);
  // A view, not a copy: each alternative of a picture walks the entry anew.
  std::u16string_view text = std::u16string_view(entry).substr(b);
  std::u16string stripped;
  if (!keep_separators) {
    body = XFA_ScanPictureSymbols(body, kXFA_TextSeparators);
    stripped = XFA_ScanPictureSymbols(std::u16string(text), kXFA_TextSeparators);
    text = stripped;
  }
  const std::u16string symbols = SymbolSet(kXFA_DateSymbols, locale);
  CXFA_Date date(1900, 1, 1);
  size_t j = 0, k = 0;
  while (j < body.size() && k < text.size()) {
    const char16_t c = body[j];
    if (c == u'\'') {
      size_t end;
      if (!PassOver(text, k, QuotedRun(body, j, end))) return false;
      j = end;
      continue;
    }
    if (!IsSymbol(symbols, c)) {
      if (text[k] != c) return false;
      ++k;
      ++j;
      continue;
    }
    const size_t n = RunLength(body, j);
    j += n;
    int value = 0;
    bool ok = false;
    switch (c) {
      case u'D':
      case u'M':
        if (n <= 2) {
          ok = MatchDigits(text, k, n, 2, value);
          (c == u'D' ? date.day : date.month) = static_cast<uint16_t>(value);
        } else if (c == u'M' && n <= 4) {
          for (int i = 0; i < 12 && !ok; ++i) {
            if (PassOver(text, k, locale->GetCalendarSymbol(u"month", i, n == 3))) {
              date.month = static_cast<uint16_t>(i + 1);
              ok = true;
            }
          }
        }
        break;
      case u'J':
        if (n == 1 || n == 3) ok = MatchDigits(text, k, n, 3, value);
        break;
      case u'E':
        if (n == 1) {
          ok = MatchDigits(text, k, 1, 1, value);
        } else if (n == 3 || n == 4) {
          for (int i = 0; i < 12 && !ok; ++i)
            ok = PassOver(text, k, locale->GetCalendarSymbol(u"day", i, n == 3));
        }
        break;
      case u'e':
      case u'w':
        if (n == 1) ok = MatchDigits(text, k, 1, 1, value);
        break;
      case u'G':
        if (n == 1) {
          for (int i = 0; i < 2 && !ok; ++i)
            ok = PassOver(text, k, locale->GetCalendarSymbol(u"era", i, false));
        }
        break;
      case u'Y':
        if (n == 2 && MatchDigits(text, k, 2, 2, value)) {
          date.year = static_cast<uint16_t>(value < 30 ? 2000 + value : 1900 + value);
          ok = true;
        } else if (n == 4 && MatchDigits(text, k, 4, 4, value)) {
          date.year = static_cast<uint16_t>(value);
          ok = true;
        }
        break;
      case u'W':
        if (n == 2) ok = MatchDigits(text, k, 2, 2, value);
        break;
      default:
        break;
    }
    if (!ok) return false;
  }
  if (position) {
    *position = b + static_cast<int>(k);
  } else if (j < body.size() || k < text.size()) {
    return false;
  }
  if (date.year < 1900) return false;
  if (date.month == 0) {
    if (text.size() != 4) return false;
  } else if (date.month > 12) {
    return false;
  } else if (date.day == 0) {
    if (text.size() != 6) return false;
  } else if (date.day > XFA_DaysInMonth(date.year, date.month)) {
    return false;
  }
  if (out) *out = date;
  return true;
}

bool XFA_ParseDate(const std::u16string& text, const std::u16string& picture,
                   const IXFA_Locale* locale, bool keep_separators, int* position) {
  return XFA_ParseDateWithPicture(text, picture, locale, keep_separators, position);
}
