// The readers of the date, time and timestamp texts that a script assigns
// to a date or time column.
#include "js/api/database/cjs_row.h"
#include "js/api/jsapi_numbertext.h"

namespace cjs_row_parse {

struct Groups {
  int32_t number[3] = {};
  int count = 0;
};

// At most three groups of at most `digits` digits. Past a group, and past
// any other character, the scan skips one character more.
Groups Scan(const CKL_WideString& text, int digits) {
  Groups groups;
  int i = 0;
  while (i < text.GetLength() && groups.count < 3) {
    if (JSApi_IsDigit(text[i])) {
      int read = 0;
      groups.number[groups.count++] = JSApi_ParseDigits(text, i, read, digits);
      i += read;
    }
    ++i;
  }
  return groups;
}

constexpr char16_t kBlanks[] = u"\t\n\v\f\r ";

}  // namespace cjs_row_parse

bool CJS_RowImpl::ParseDate(const CKL_WideString& text, CJS_DBDateTime& date) {
  const cjs_row_parse::Groups g = cjs_row_parse::Scan(text, 4);
  const int32_t a = g.number[0], b = g.number[1], c = g.number[2];
  date.year = JSEngine_YearFromTime(JSEngine_DateNow());
  auto month = [](int32_t n) { return n >= 1 && n <= 12; };
  auto day = [](int32_t n) { return n >= 1 && n <= 31; };
  if (g.count == 2) {
    if (month(a) && day(b)) {
      date.month = a;
      date.day = b;
      return true;
    }
    if (day(a) && month(b)) {
      date.day = a;
      date.month = b;
      return true;
    }
    return false;
  }
  if (g.count == 3) {
    if (a > 12 && month(b) && day(c)) {
      date.year = a;
      date.month = b;
      date.day = c;
      return true;
    }
    if (month(a) && day(b) && c > 31) {
      date.month = a;
      date.day = b;
      date.year = c;
      return true;
    }
    if (day(a) && month(b) && c > 31) {
      date.day = a;
      date.month = b;
      date.year = c;
      return true;
    }
  }
  return false;
}

bool CJS_RowImpl::ParseTime(const CKL_WideString& text, CJS_DBDateTime& time) {
  const cjs_row_parse::Groups g = cjs_row_parse::Scan(text, 2);
  const int32_t a = g.number[0], b = g.number[1], c = g.number[2];
  // The hour is held to the same bound as the others: the driver judges it.
  if (g.count == 2 && a < 60 && b < 60) {
    time.hour = a;
    time.minute = b;
    time.second = 0;
    return true;
  }
  if (g.count == 3 && a < 60 && b < 60 && c < 60) {
    time.hour = a;
    time.minute = b;
    time.second = c;
    return true;
  }
  return false;
}

bool CJS_RowImpl::ParseTimestamp(const CKL_WideString& text, CJS_DBDateTime& stamp) {
  CKL_WideString trimmed = text;
  trimmed.TrimLeft(cjs_row_parse::kBlanks);
  const int blank = trimmed.Find(u' ');
  stamp = CJS_DBDateTime();
  if (blank < 0) return true;
  CJS_DBDateTime date;
  if (!ParseDate(trimmed.Left(blank + 1), date)) return false;
  CKL_WideString rest = trimmed.Mid(blank + 1);
  rest.TrimLeft(cjs_row_parse::kBlanks);
  CJS_DBDateTime time;
  // A time that cannot be read leaves midnight.
  if (!ParseTime(rest, time)) time = CJS_DBDateTime();
  stamp.year = date.year;
  stamp.month = date.month;
  stamp.day = date.day;
  stamp.hour = time.hour;
  stamp.minute = time.minute;
  stamp.second = time.second;
  return true;
}
