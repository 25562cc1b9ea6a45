// The date and time built-ins: date and time numbers, ISO texts and texts
// by a locale's pictures.
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/system/clock.h"
#include "platform/system/win_time.h"
#include "xfa/formcalc/cformcalc_context.h"
#include "xfa/formcalc/fm_builtins_imp.h"
#include "xfa/formcalc/fm_numtext.h"
#include "xfa/formcalc/picture/cxfa_date.h"
#include "xfa/formcalc/picture/cxfa_datetimeformatter.h"
#include "xfa/formcalc/picture/cxfa_time.h"
#include "xfa/formcalc/picture/xfa_locale.h"

namespace fm_date {

bool AnyNull(int argc, const CFormcalc_Value* args) {
  for (int i = 0; i < argc; ++i) {
    if (args[i].IsNull()) return true;
  }
  return false;
}

std::u16string Ascii(const char* text) {
  std::u16string out;
  for (; *text; ++text) out.push_back(static_cast<char16_t>(*text));
  return out;
}

// The locale of the node running the script, else the provider's default.
std::u16string AmbientLocaleName() {
  CFormcalc_EngineState* state = FM_GetThreadState();
  if (!state) return {};
  if (state->script_locale) return state->script_locale->GetName();
  IXFA_Locale* first = state->locale_provider ? state->locale_provider->GetLocale(0) : nullptr;
  return first ? first->GetName() : std::u16string();
}

// Borrowed from the provider; null for an unknown name.
IXFA_Locale* FindLocale(const std::u16string& name) {
  CFormcalc_EngineState* state = FM_GetThreadState();
  if (!state) return nullptr;
  if (state->locale_provider) return state->locale_provider->GetLocaleByName(name);
  if (state->script_locale && state->script_locale->GetName() == name) return state->script_locale;
  return nullptr;
}

// The locale named by argument index, else the ambient one.
IXFA_Locale* LocaleArgument(int argc, CFormcalc_Value* args, int index) {
  return FindLocale(argc > index ? FM_TextOf(args[index]) : AmbientLocaleName());
}

// 1 short, 3 long, 4 full, anything else med.
const char16_t* StyleName(int argc, CFormcalc_Value* args) {
  switch (argc > 0 ? FM_ToInt32(args[0].ToNumber()) : 0) {
    case 1:
      return u"short";
    case 3:
      return u"long";
    case 4:
      return u"full";
    default:
      return u"med";
  }
}

bool Digits(std::u16string_view text, size_t at, size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return false;
    value = value * 10 + (text[i] - u'0');
  }
  return true;
}

struct IsoTime {
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  int zone_hours = 0, zone_minutes = 0;  // the sign is on the hours
};

// "YYYY[[-]MM[[-]DD]]"; a missing month or day is 1.
bool ReadIsoDate(std::u16string_view text, int& year, int& month, int& day) {
  if (!Digits(text, 0, 4, year)) return false;
  month = day = 1;
  size_t at = 4;
  if (at == text.size()) return true;
  const bool dashed = text[at] == u'-';
  if (dashed) ++at;
  if (!Digits(text, at, 2, month) || month < 1 || month > 12) return false;
  at += 2;
  if (at == text.size()) return true;
  if (dashed) ++at;  // the character before the day is not checked
  if (!Digits(text, at, 2, day) || at + 2 != text.size()) return false;
  return day >= 1 && day <= XFA_DaysInMonth(year, month);
}

// Two-digit parts, each at most 60: "hh[:mm[:ss]]" or "hh[mm[ss]]" as the
// text's third character says; "." and three digits; "Z" or a zone in the
// time's form.
bool ReadIsoTime(std::u16string_view text, IsoTime& time) {
  time = IsoTime();
  size_t span = 0;
  while (span < text.size() && ((text[span] >= u'0' && text[span] <= u'9') || text[span] == u':'))
    ++span;
  const bool extended = text.size() > 2 && text[2] == u':';
  const size_t step = extended ? 3 : 2;
  int* parts[] = {&time.hour, &time.minute, &time.second};
  size_t count = 0;
  for (size_t at = 0; count < 3 && at < span; at += step, ++count) {
    if (!Digits(text, at, 2, *parts[count]) || *parts[count] > 60) return false;
    if (extended && at + 2 < span && text[at + 2] != u':') return false;
  }
  if (count == 0 || (count - 1) * step + 2 != span) return false;
  size_t at = span;
  if (at < text.size() && text[at] == u'.') {
    if (!Digits(text, at + 1, 3, time.millisecond)) return false;
    at += 4;
  }
  if (at == text.size()) return true;
  if (text[at] == u'Z' || text[at] == u'z') return true;
  if (text[at] != u'+' && text[at] != u'-') return false;
  const bool negative = text[at++] == u'-';
  if (!Digits(text, at, 2, time.zone_hours) || time.zone_hours > 60) return false;
  at += 2;
  if (at < text.size()) {
    if (extended) {
      if (text[at] != u':') return false;
      ++at;
    }
    if (!Digits(text, at, 2, time.zone_minutes) || time.zone_minutes > 60) return false;
    at += 2;
  }
  if (negative) time.zone_hours = -time.zone_hours;
  return at == text.size();
}

// "YYYYMMDD" or "YYYY-MM-DD", "T" or "t", an ISO time.
bool ReadIsoDateTime(std::u16string_view text, int& year, int& month, int& day, IsoTime& time) {
  size_t t = text.size() > 8 && (text[8] == u'T' || text[8] == u't') ? 8 : 10;
  if (text.size() <= t || (text[t] != u'T' && text[t] != u't')) return false;
  return ReadIsoDate(text.substr(0, t), year, month, day) && year >= 1900 &&
         ReadIsoTime(text.substr(t + 1), time);
}

// 0 for years before 1900 and texts that are no ISO date or date-time.
int IsoDateNumber(std::u16string_view text) {
  int year = 0, month = 0, day = 0;
  IsoTime time;
  const bool ok = text.size() > 10 ? ReadIsoDateTime(text, year, month, day, time)
                                   : ReadIsoDate(text, year, month, day);
  if (!ok || year < 1900) return 0;
  return CXFA_Date(year, month, day).ToDayNumber();
}

struct Clock {
  int64_t utc_ms;
  int64_t local_minus_utc_s;
};

// One reading of the installed clock: now and the local zone's offset then.
Clock ReadClock() {
  const int64_t utc_ms = plat::CurrentClock().UtcNowMs();
  const SYSTEMTIME utc = plat::SystemTimeFromMs(utc_ms);
  SYSTEMTIME local = utc;
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) local = utc;
  return {utc_ms, (plat::SystemTimeToMs(local) - plat::SystemTimeToMs(utc)) / 1000};
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::u16string Printf(const char* format, int a, int b, int c) {
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), format, a, b, c);
  return Ascii(buffer);
}

// The date of a date number. The day number's fraction counts as in the
// month-by-month walk it replaces: n + f (0 < f < 1) is the day before
// n + 1. Days past 9999-12-31 have no four-digit year and give false.
bool DateOfNumber(double n, CXFA_Date& date) {
  if (!(n > 0)) {
    date = CXFA_Date(1900, 1, 1);
    return true;
  }
  if (n > 3e6) return false;  // well past 9999
  const double whole = std::floor(n);
  date.FromDayNumber(static_cast<int64_t>(whole) + (whole == n ? 0 : 1));
  if (whole != n) --date.day;
  return date.year <= 9999 && date.year >= 1900;
}

void FormatTimeResult(CFormcalc_Value* result, int argc, CFormcalc_Value* args, bool gmt) {
  if (AnyNull(argc, args)) {
    result->SetNull();
    return;
  }
  IXFA_Locale* locale = LocaleArgument(argc, args, 2);
  if (!locale) {
    result->SetString(u"");
    return;
  }
  double number = std::trunc(args[0].ToNumber());
  if (!(number > -1e15)) number = number != number ? 0 : -1e15;
  if (number > 1e15) number = 1e15;
  const int64_t n = static_cast<int64_t>(number);
  int64_t hours = n / 3600000, minutes = n % 3600000 / 60000, seconds = n % 60000 / 1000;
  // The parts (local or UTC) carry into each other and the hours wrap into
  // the day, so that every instant has one readable time: a time text with
  // a sign or three-digit hours would read back as nonsense.
  const int64_t offset = gmt ? 0 : ReadClock().local_minus_utc_s;
  int64_t total = hours * 3600 + minutes * 60 + seconds + offset;
  total -= FloorDiv(total, 86400) * 86400;
  hours = total / 3600;
  minutes = total % 3600 / 60;
  seconds = total % 60;
  CXFA_Time time(Printf("%02d:%02d:%02d", static_cast<int>(hours), static_cast<int>(minutes),
                        static_cast<int>(seconds)));
  const std::u16string picture =
      argc > 1 ? FM_TextOf(args[1]) : locale->GetTimePattern(u"med", false);
  FM_SetTextResult(result, CXFA_DateTimeFormatter::FormatTime(time, picture, locale, gmt));
}

void PatternResult(CFormcalc_Value* result, int argc, CFormcalc_Value* args, bool date,
                   bool localized) {
  if (AnyNull(argc, args)) {
    result->SetNull();
    return;
  }
  IXFA_Locale* locale = LocaleArgument(argc, args, 1);
  if (!locale) {
    result->SetString(u"");
    return;
  }
  const char16_t* style = StyleName(argc, args);
  FM_SetTextResult(result, date ? locale->GetDatePattern(style, localized)
                                : locale->GetTimePattern(style, localized));
}

}  // namespace fm_date

using namespace fm_date;

int FM_Date(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
            int, CFormcalc_Value*) {
  const int64_t days = FloorDiv(ReadClock().utc_ms, 86400000);
  CXFA_Date origin(1970, 1, 1);
  result->SetNumber(static_cast<double>(days + origin.ToDayNumber()));
  return 0;
}

int FM_Time(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
            int, CFormcalc_Value*) {
  const int64_t utc_ms = ReadClock().utc_ms;
  const int64_t of_day = utc_ms - FloorDiv(utc_ms, 86400000) * 86400000;
  result->SetNumber(static_cast<double>(of_day / 1000 * 1000));
  return 0;
}

int FM_IsoDate2Num(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*,
                   CFormcalc_Value* result, int argc, CFormcalc_Value* args) {
  if (AnyNull(argc, args)) {
    result->SetNull();
    return 0;
  }
  result->SetNumber(IsoDateNumber(FM_TextOf(args[0])));
  return 0;
}

int FM_IsoTime2Num(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*,
                   CFormcalc_Value* result, int argc, CFormcalc_Value* args) {
  if (AnyNull(argc, args)) {
    result->SetNull();
    return 0;
  }
  const std::u16string text = FM_TextOf(args[0]);
  // Any sign or "Z" counts as a zone, the dashes of a date-time's date too.
  const bool zoned = text.find_first_of(u"+-Zz") != std::u16string::npos;
  IsoTime time;
  int year, month, day;
  if (!ReadIsoTime(text, time) && !ReadIsoDateTime(text, year, month, day, time)) {
    result->SetNumber(0);
    return 0;
  }
  int64_t minutes;
  if (zoned) {
    const int sign = time.zone_hours > 0 ? 1 : -1;
    minutes = int64_t{time.hour - time.zone_hours} * 60 + time.minute - sign * time.zone_minutes;
  } else {
    const int64_t offset = ReadClock().local_minus_utc_s;
    minutes = (time.hour - offset / 3600) * 60 + time.minute - offset % 3600 / 60;
  }
  result->SetNumber(
      static_cast<double>((minutes * 60 + time.second) * 1000 + time.millisecond + 1));
  return 0;
}

int FM_Date2Num(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*,
                CFormcalc_Value* result, int argc, CFormcalc_Value* args) {
  if (AnyNull(argc, args)) {
    result->SetNull();
    return 0;
  }
  IXFA_Locale* locale = LocaleArgument(argc, args, 2);
  if (!locale) {
    result->SetNumber(0);
    return 0;
  }
  const std::u16string picture =
      argc > 1 ? FM_TextOf(args[1]) : locale->GetDatePattern(u"med", false);
  CXFA_Date date;
  if (date.ParseWithPicture(FM_TextOf(args[0]), picture, locale) == 0) {
    result->SetNumber(0);
    return 0;
  }
  result->SetNumber(IsoDateNumber(Printf("%4d-%02d-%02d", date.year, date.month, date.day)));
  return 0;
}

int FM_Time2Num(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*,
                CFormcalc_Value* result, int argc, CFormcalc_Value* args) {
  if (AnyNull(argc, args)) {
    result->SetNull();
    return 0;
  }
  IXFA_Locale* locale = LocaleArgument(argc, args, 2);
  if (!locale) {
    result->SetNumber(0);
    return 0;
  }
  const std::u16string picture =
      argc > 1 ? FM_TextOf(args[1]) : locale->GetTimePattern(u"med", false);
  CXFA_Time parsed;
  IsoTime time;
  if (parsed.ParseWithPicture(FM_TextOf(args[0]), picture, locale) == 0 ||
      !ReadIsoTime(Printf("%02d:%02d:%02d.", parsed.hour, parsed.minute, parsed.second) +
                       Printf("%03d", parsed.millisecond, 0, 0),
                   time)) {
    result->SetNumber(0);
    return 0;
  }
  result->SetNumber(time.hour * 3600000.0 + time.minute * 60000.0 + time.second * 1000.0 +
                    time.millisecond + 1);
  return 0;
}

int FM_Num2Date(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*,
                CFormcalc_Value* result, int argc, CFormcalc_Value* args) {
  if (AnyNull(argc, args)) {
    result->SetNull();
    return 0;
  }
  IXFA_Locale* locale = LocaleArgument(argc, args, 2);
  CXFA_Date date;
  if (!locale || !DateOfNumber(args[0].ToNumber(), date)) {
    result->SetString(u"");
    return 0;
  }
  const std::u16string picture =
      argc > 1 ? FM_TextOf(args[1]) : locale->GetDatePattern(u"med", false);
  FM_SetTextResult(result, CXFA_DateTimeFormatter::FormatDate(date, picture, locale));
  return 0;
}

int FM_Num2Time(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*,
                CFormcalc_Value* result, int argc, CFormcalc_Value* args) {
  FormatTimeResult(result, argc, args, false);
  return 0;
}

int FM_Num2GMTime(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*,
                  CFormcalc_Value* result, int argc, CFormcalc_Value* args) {
  FormatTimeResult(result, argc, args, true);
  return 0;
}

int FM_DateFmt(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*,
               CFormcalc_Value* result, int argc, CFormcalc_Value* args) {
  PatternResult(result, argc, args, true, false);
  return 0;
}

int FM_LocalDateFmt(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*,
                    CFormcalc_Value* result, int argc, CFormcalc_Value* args) {
  PatternResult(result, argc, args, true, true);
  return 0;
}

int FM_TimeFmt(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*,
               CFormcalc_Value* result, int argc, CFormcalc_Value* args) {
  PatternResult(result, argc, args, false, false);
  return 0;
}

int FM_LocalTimeFmt(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*,
                    CFormcalc_Value* result, int argc, CFormcalc_Value* args) {
  PatternResult(result, argc, args, false, true);
  return 0;
}
