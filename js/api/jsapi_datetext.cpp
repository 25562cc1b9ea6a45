#include "js/api/jsapi_datetext.h"

#include <vector>

#include "js/api/jsapi_numbertext.h"
#include "js/engine/js_engine.h"

const char16_t* const kJSApiShortMonthNames[12] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                                   u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
const char16_t* const kJSApiLongMonthNames[12] = {
    u"January", u"February", u"March",     u"April",   u"May",      u"June",
    u"July",    u"August",   u"September", u"October", u"November", u"December"};

namespace jsapi_datetext {

struct Fields {
  int year, month, day, hour = 0, minute = 0, second = 0;
};

Fields Today(bool with_time) {
  const double now = JSEngine_DateNow();
  Fields fields{JSEngine_YearFromTime(now), JSEngine_MonthFromTime(now) + 1,
                JSEngine_DateFromTime(now)};
  if (with_time) {
    fields.hour = JSEngine_HourFromTime(now);
    fields.minute = JSEngine_MinFromTime(now);
    fields.second = JSEngine_SecFromTime(now);
  }
  return fields;
}

// The value's character at i; 0 at or past the end (the token skips move i
// without looking at the value).
char16_t At(const CKL_WideString& text, int i) {
  return i >= 0 && i < text.GetLength() ? text[i] : 0;
}

bool IsTokenLetter(char16_t ch) {
  switch (ch) {
    case 'm':
    case 'd':
    case 'y':
    case 'H':
    case 'h':
    case 'M':
    case 's':
    case 't':
      return true;
    default:
      return false;
  }
}

// The field a digit token of letter `ch` fills.
int* DigitField(Fields& fields, char16_t ch) {
  switch (ch) {
    case 'm':
      return &fields.month;
    case 'd':
      return &fields.day;
    case 'H':
    case 'h':
      return &fields.hour;
    case 'M':
      return &fields.minute;
    case 's':
      return &fields.second;
    default:
      return nullptr;
  }
}

// One token of run length `run` at value position i; false when the value
// does not fit it.
bool ReadToken(const CKL_WideString& value, char16_t ch, int run, int& i, Fields& fields,
               bool& pm) {
  int n = 0;
  if (run == 1) {
    if (ch == 't') {
      pm = At(value, i) == 'p';
      i += 1;
    } else if (ch == 'y') {
      i += 1;
    } else {
      *DigitField(fields, ch) = JSApi_ParseDigits(value, i, n, 2);
      i += n;
    }
  } else if (run == 2) {
    if (ch == 't') {
      pm = At(value, i) == 'p' && At(value, i + 1) == 'm';
      i += 2;
    } else if (ch == 'y') {
      fields.year = JSApi_ParseDigits(value, i, n, 4);
      i += n;
    } else {
      *DigitField(fields, ch) = JSApi_ParseDigits(value, i, n, 2);
      i += n;
    }
  } else if (run == 3) {
    if (ch == 'm') {
      const CKL_WideString letters = JSApi_ParseLetters(value, i, n);
      int found = 0;
      for (int k = 0; k < 12 && !found; ++k)
        if (letters.CompareNoCase(kJSApiShortMonthNames[k]) == 0) found = k + 1;
      if (found)
        fields.month = found;
      else
        fields.month = JSApi_ParseDigits(value, i, n, 3);
      i += n;
    } else if (ch == 'y') {
      return false;
    } else {
      i += 3;
    }
  } else {
    if (ch == 'm') {
      CKL_WideString letters = JSApi_ParseLetters(value, i, n);
      letters.MakeLower();
      int found = 0;
      for (int k = 0; k < 12 && !found; ++k) {
        CKL_WideString name(kJSApiLongMonthNames[k]);
        name.MakeLower();
        // An empty run is in every name: January, with nothing read.
        if (name.Find(letters) >= 0) found = k + 1;
      }
      if (found)
        fields.month = found;
      else
        fields.month = JSApi_ParseDigits(value, i, n, 4);
      i += n;
    } else if (ch == 'y') {
      fields.year = JSApi_ParseDigits(value, i, n, 4);
      i += n;
    } else {
      i += 4;
    }
  }
  return true;
}

}  // namespace jsapi_datetext

double JSApi_ParseDate(const CKL_WideString& value, const CKL_WideString& format, int32_t& failed) {
  if (format.IsEmpty() || value.IsEmpty()) return JSEngine_DateNow();
  failed = 0;
  double t = JSApi_ParseDateWithFormat(value, format, failed);
  if (failed) {
    failed = 0;
    t = JSApi_ParseDateLoose(value, failed);
  }
  if (JSEngine_IsNaN(t)) t = JSEngine_ParseDate(value);
  return t;
}

double JSApi_ParseDateWithFormat(const CKL_WideString& value, const CKL_WideString& format,
                                 int32_t& failed) {
  using namespace jsapi_datetext;
  Fields fields = Today(false);
  bool pm = false;
  failed = 0;
  const int format_length = format.GetLength();
  int i = 0, j = 0;
  bool stop = false;
  while (j < format_length && !stop) {
    const char16_t ch = format[j];
    if (!IsTokenLetter(ch)) {
      if (i < value.GetLength()) {
        if (value[i] != ch) {
          failed = 1;
          break;
        }
      } else {
        stop = true;  // the value ended: the rest of the format is not asked
      }
      ++i;
      ++j;
      continue;
    }
    const int start = i;
    // Counting stops at five: longer runs are read a letter at a time, and
    // counting them whole at every letter would cost the run's square.
    int run = 1;
    while (run < 5 && j + run < format_length && format[j + run] == ch) ++run;
    if (run > 4) {
      // Longer runs are literal letters, one at a time.
      if (At(value, i) != ch) {
        failed = 1;
        break;
      }
      ++i;
      ++j;
    } else {
      if (!ReadToken(value, ch, run, i, fields, pm)) {
        failed = 1;
        break;
      }
      j += run;
    }
    if (i == start) {
      failed = 1;
      break;
    }
  }
  if (pm && fields.hour < 12) fields.hour += 12;
  if (fields.year >= 0 && fields.year <= 99) fields.year += 2000;
  if (fields.month < 1 || fields.month > 12 || fields.day < 1 || fields.day > 31 ||
      fields.hour < 0 || fields.hour > 24 || fields.minute < 0 || fields.minute > 60 ||
      fields.second < 0 || fields.second > 60)
    failed = 1;
  if (failed) return 0;
  return JSEngine_MakeDate(JSEngine_MakeDay(fields.year, fields.month - 1, fields.day),
                           JSEngine_MakeTime(fields.hour, fields.minute, fields.second, 0));
}

double JSApi_ParseDateLoose(const CKL_WideString& value, int32_t& failed) {
  jsapi_datetext::Fields fields = jsapi_datetext::Today(true);
  failed = 1;
  int numbers[6] = {};
  int count = 0;
  bool colon = false;
  const int length = value.GetLength();
  for (int i = 0; i < length && count < 6;) {
    if (JSApi_IsDigit(value[i])) {
      int n = 0;
      numbers[count++] = JSApi_ParseDigits(value, i, n, 4);
      i += n;
      continue;
    }
    if (value[i] == ':') colon = true;
    ++i;
  }
  const int x1 = numbers[0], x2 = numbers[1], x3 = numbers[2], x4 = numbers[3], x5 = numbers[4],
            x6 = numbers[5];
  int& year = fields.year;
  int& month = fields.month;
  int& day = fields.day;
  int& hour = fields.hour;
  int& minute = fields.minute;
  int& second = fields.second;
  if (colon) {
    bool ok = false;
    if (count <= 3) {
      ok = JSApi_TimeFromNumbers(count, x1, x2, x3, hour, minute, second);
    } else if (count == 4) {
      ok = JSApi_DateFromNumbers(2, x1, x2, 0, year, month, day) &&
           JSApi_TimeFromNumbers(2, x3, x4, 0, hour, minute, second);
    } else if (count == 5) {
      ok = JSApi_DateFromNumbers(3, x1, x2, x3, year, month, day) &&
           JSApi_TimeFromNumbers(2, x4, x5, 0, hour, minute, second);
      if (!ok)
        ok = JSApi_DateFromNumbers(2, x1, x2, 0, year, month, day) &&
             JSApi_TimeFromNumbers(3, x3, x4, x5, hour, minute, second);
    } else {
      ok = JSApi_DateFromNumbers(3, x1, x2, x3, year, month, day) &&
           JSApi_TimeFromNumbers(3, x4, x5, x6, hour, minute, second);
    }
    if (ok) failed = 0;
  }
  if (failed && JSApi_DateFromNumbers(count, x1, x2, x3, year, month, day))
    failed = count > 3 ? 1 : 0;
  CKL_WideString text;
  text.Format(u"%d/%d/%d %d:%d:%d", month, day, year, hour, minute, second);
  return JSEngine_ParseDate(text);
}

bool JSApi_DateFromNumbers(int count, int x1, int x2, int x3, int& year, int& month, int& day) {
  auto in = [](int x, int low, int high) { return x >= low && x <= high; };
  if (count == 2) {
    if (x1 < 1) return false;
    if (x1 <= 12 && in(x2, 1, 31)) {
      month = x1;
      day = x2;
      return true;
    }
    if (x1 <= 31 && in(x2, 1, 12)) {
      day = x1;
      month = x2;
      return true;
    }
    return false;
  }
  if (count < 3) return false;
  if (x1 > 12 && in(x2, 1, 12) && in(x3, 1, 31)) {
    year = x1;
    month = x2;
    day = x3;
    return true;
  }
  if (x1 < 1) return false;
  // A year of 31 or less never qualifies as the third number.
  if (x1 <= 12 && in(x2, 1, 31) && x3 > 31) {
    month = x1;
    day = x2;
    year = x3;
    return true;
  }
  if (x1 <= 31 && in(x2, 1, 12) && x3 > 31) {
    day = x1;
    month = x2;
    year = x3;
    return true;
  }
  return false;
}

bool JSApi_TimeFromNumbers(int count, int a, int b, int c, int& hour, int& minute, int& second) {
  auto in = [](int x, int low, int high) { return x >= low && x <= high; };
  if (count == 2 && in(a, 0, 23) && in(b, 0, 59)) {
    hour = a;
    minute = b;
    second = 0;
    return true;
  }
  if (count == 3 && in(a, 0, 23) && in(b, 0, 59) && in(c, 0, 59)) {
    hour = a;
    minute = b;
    second = c;
    return true;
  }
  return false;
}

CKL_WideString JSApi_ParseLetters(const CKL_WideString& text, int start, int& count) {
  count = 0;
  const int length = text.GetLength();
  if (start < 0 || start >= length) return CKL_WideString();
  int end = start;
  while (end < length && JSApi_IsLetter(text[end])) ++end;
  count = end - start;
  return text.Mid(start, count);
}

double JSApi_ParseEngineDateText(const CKL_WideString& text) {
  std::vector<CKL_WideString> tokens(1);
  const int length = text.GetLength();
  for (int i = 0; i < length; ++i) {
    if (text[i] == ' ' || text[i] == ':')
      tokens.emplace_back();
    else
      tokens.back() += text[i];
  }
  if (tokens.size() != 8) return 0;
  int month = 0;
  for (int k = 0; k < 12 && !month; ++k)
    if (tokens[1].Compare(kJSApiShortMonthNames[k]) == 0) month = k + 1;
  if (!month) return JSEngine_ParseDate(text);
  // Cut toward zero; out-of-range texts saturate rather than overflow.
  auto whole = [](const CKL_WideString& token) {
    const double number = JSApi_TextToNumber(token);
    if (!(number > -2147483648.0)) return static_cast<int32_t>(number < 0 ? INT32_MIN : 0);
    if (number >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(number);
  };
  const double t =
      JSEngine_MakeDate(JSEngine_MakeDay(whole(tokens[7]), month - 1, whole(tokens[2])),
                        JSEngine_MakeTime(whole(tokens[3]), whole(tokens[4]), whole(tokens[5]), 0));
  return JSEngine_IsNaN(t) ? JSEngine_ParseDate(text) : t;
}
