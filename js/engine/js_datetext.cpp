// The text forms of time values and the reading of date texts.
#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>

#include "js/engine/js_datetextparser.h"
#include "js/engine/js_string.h"
#include "js/engine/js_time.h"
#include "js/engine/js_trace.h"

namespace js_datetext_detail {

constexpr char kDayNames[] = "SunMonTueWedThuFriSat";
constexpr char kMonthNames[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
constexpr char kInvalidDate[] = "Invalid Date";
// Longest texts of the local forms and of the UTC form; a clipped time value
// never needs more.
constexpr size_t kLocalFormLength = 36;
constexpr size_t kUTCFormLength = 32;
constexpr size_t kLocaleFormLength = 128;
constexpr int kCheckTextKind = 1210;

// strftime reads the process's locale; one caller at a time.
std::mutex g_strftime_mutex;

struct Fields {
  const char* weekday;
  const char* month;
  int date;
  int hours;
  int minutes;
  int seconds;
  int year;
};

bool BreakDown(double t, Fields* fields) {
  double year = JSTime::YearFromTime(t);
  if (std::isnan(year)) return false;
  fields->weekday = kDayNames + 3 * static_cast<int>(JSTime::WeekDay(t));
  fields->month = kMonthNames + 3 * static_cast<int>(JSTime::MonthFromTime(t));
  fields->date = static_cast<int>(JSTime::DateFromTime(t));
  fields->hours = static_cast<int>(JSTime::HourFromTime(t));
  fields->minutes = static_cast<int>(JSTime::MinFromTime(t));
  fields->seconds = static_cast<int>(JSTime::SecFromTime(t));
  fields->year = static_cast<int>(year);
  return true;
}

void Cut(char* text, size_t length) {
  if (std::strlen(text) > length) text[length] = 0;
}

void LocaleText(double local, const char* conversion, char (&out)[130]) {
  // Seconds as 64 bits, so the text is defined over the whole clipped range.
  time_t seconds = static_cast<time_t>(JSTime::TruncateToInteger(local * 0.001));
  struct tm fields {};
  size_t written = 0;
  if (gmtime_r(&seconds, &fields)) {
    std::lock_guard<std::mutex> lock(g_strftime_mutex);
    written = strftime(out, kLocaleFormLength + 1, conversion, &fields);
  }
  if (written == 0) std::snprintf(out, sizeof(out), "nan");
}

}  // namespace js_datetext_detail

void JSDate_FormText(double t, JSDateForm form, char (&out)[130]) {
  using namespace js_datetext_detail;
  out[0] = 0;
  js_datetext_detail::Fields f{};
  if (std::isnan(t)) {
    std::snprintf(out, sizeof(out), "%s", kInvalidDate);
    return;
  }
  switch (form) {
    case JSDateForm::kFull:
    case JSDateForm::kDate:
    case JSDateForm::kTime: {
      double offset = JSTime::LocalTZA() + JSTime::DaylightSavingTA(t);
      if (!BreakDown(t + offset, &f)) break;
      char sign = '+';
      if (offset < 0) {
        sign = '-';
        offset = -offset;
      }
      int zone = static_cast<int>(JSTime::TruncateToInteger(offset / 60000));
      if (form == JSDateForm::kFull) {
        std::snprintf(out, sizeof(out), "%.3s %.3s %02d %02d:%02d:%02d GMT%c%02d%02d %d", f.weekday,
                      f.month, f.date, f.hours, f.minutes, f.seconds, sign, zone / 60, zone % 60,
                      f.year);
      } else if (form == JSDateForm::kDate) {
        std::snprintf(out, sizeof(out), "%.3s %.3s %02d %d", f.weekday, f.month, f.date, f.year);
      } else {
        std::snprintf(out, sizeof(out), "%02d:%02d:%02d GMT%c%02d%02d", f.hours, f.minutes,
                      f.seconds, sign, zone / 60, zone % 60);
      }
      Cut(out, kLocalFormLength);
      return;
    }
    case JSDateForm::kUTC:
      if (!BreakDown(t, &f)) break;
      std::snprintf(out, sizeof(out), "%.3s, %02d %.3s %d %02d:%02d:%02d UTC", f.weekday, f.date,
                    f.month, f.year, f.hours, f.minutes, f.seconds);
      Cut(out, kUTCFormLength);
      return;
    case JSDateForm::kLocale:
    case JSDateForm::kLocaleDate:
    case JSDateForm::kLocaleTime:
      if (std::isnan(JSTime::YearFromTime(t))) break;
      LocaleText(t,
                 form == JSDateForm::kLocale       ? "%c"
                 : form == JSDateForm::kLocaleDate ? "%x"
                                                   : "%X",
                 out);
      return;
  }
  // Values too large to have calendar fields.
  std::snprintf(out, sizeof(out), "%s", kInvalidDate);
}

JSString* DateToText(double t, JSDateForm form) {
  char text[130];
  JSDate_FormText(t, form, text);
  return JSString::Widen(text);
}

JSString* TimeText(double t, int kind) {
  if (std::isnan(t)) return JSString::Widen(js_datetext_detail::kInvalidDate);
  switch (kind) {
    case 0:
      return DateToText(JSTime::LocalToUTC(t), JSDateForm::kFull);
    case 1:
      return DateToText(JSTime::LocalToUTC(t), JSDateForm::kDate);
    case 2:
      return DateToText(JSTime::LocalToUTC(t), JSDateForm::kTime);
    case 3:
      return DateToText(t, JSDateForm::kLocale);
    case 4:
      return DateToText(t, JSDateForm::kLocaleDate);
    case 5:
      return DateToText(t, JSDateForm::kLocaleTime);
    default:
      JSAssert("datetext", js_datetext_detail::kCheckTextKind);
  }
}

double ParseDateText(const char16_t* text) {
  JSDateTextParser parser;
  if (!parser.Parse(text)) return std::numeric_limits<double>::quiet_NaN();
  double time = JSTime::MakeTime(parser.hour, parser.minute, parser.second, parser.milliseconds);
  bool local = parser.zoneOffset == JSDateTextParser::kNoZone;
  if (local) {
    time -= JSTime::LocalTZA();
  } else {
    time += 3600000.0 * parser.zoneOffset;
  }
  double t = JSTime::MakeDate(JSTime::MakeDay(parser.year, parser.month - 1, parser.day), time);
  if (local) t -= JSTime::DaylightSavingTA(t);
  return JSTime::TimeClip(t);
}

double ParseDateValue(const JSString* text) { return ParseDateText(text ? text->units : u""); }
