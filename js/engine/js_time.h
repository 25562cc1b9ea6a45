// Time values and the calendar arithmetic of the engine's dates: a time value
// is a double of milliseconds since 1970-01-01 00:00 UTC, NaN for an invalid
// date. All operations are pure functions of their arguments, of the local
// zone record (read once per process) and of the clock.
//
// The operations carry the ECMAScript 3rd edition names. Results that are
// integers (day numbers, years, months ...) are returned as doubles: NaN,
// the infinities and values too large to give a year in the 32-bit range
// give NaN instead of an integer, so no input reaches an undefined
// conversion.
#ifndef JS_ENGINE_JS_TIME_H_
#define JS_ENGINE_JS_TIME_H_

#include <cstdint>

#include "base/kl_systemtime.h"
#include "base/kl_timezone.h"

struct JSString;

namespace JSTime {

constexpr int32_t msPerDay = 86400000;
constexpr int32_t HoursPerDay = 24;
constexpr int32_t MinutesPerHour = 60;
constexpr int32_t msPerMinute = 60000;
constexpr int32_t msPerHour = 3600000;
constexpr int32_t msPerSecond = 1000;
constexpr double SecondsPerMinute = 60.0;
// Largest magnitude of a clipped time value.
constexpr double kMaxTimeValue = 8.64e15;
// The automation date epoch 1899-12-30 00:00 as a time value.
constexpr double kVarDateEpoch = -2209161600000.0;

double PositiveModulo(double a, double b);
double TruncateToInteger(double x);
double Day(double t);
double TimeWithinDay(double t);
int32_t IsLeapYear(int64_t y);
int32_t DaysInYear(int64_t y);
int64_t DayFromYear(int64_t y);
double TimeFromYear(int64_t y);
double YearFromTime(double t);
double InLeapYear(double t);
double MonthFromTime(double t);
double DateFromTime(double t);
double WeekDay(double t);
double HourFromTime(double t);
double MinFromTime(double t);
double SecFromTime(double t);
double msFromTime(double t);
double MakeTime(double hour, double min, double sec, double ms);
double MakeDay(double year, double month, double date);
double MakeDate(double day, double time);
double TimeClip(double t);

// The standard-time offset of the local zone in milliseconds, east of UTC
// positive: -(Bias + StandardBias) minutes of the zone record.
double LocalTZA();
// The daylight adjustment at t in milliseconds (0 or -DaylightBias minutes).
double DaylightSavingTA(double t);
double LocalTime(double t);
double LocalToUTC(double t);

// The time value of a SYSTEMTIME record: an absolute date when wYear is not
// 0, else the yearly rule "wDay-th wDayOfWeek of wMonth" (wDay 5 = the last
// one) at 00:00 of the year of t.
double TimeFromSystemTime(const SYSTEMTIME& record, double t);
// The current UTC time with millisecond resolution.
double CurrentTimeValue();

double TimeToVarDate(double t);
double VarDateToTime(double d);

}  // namespace JSTime

// The text forms of a time value.
enum class JSDateForm {
  kFull,        // "Thu Jan 01 01:00:00 GMT+0100 1970"
  kDate,        // "Thu Jan 01 1970"
  kTime,        // "01:00:00 GMT+0100"
  kUTC,         // "Thu, 01 Jan 1970 00:00:00 UTC"
  kLocale,      // strftime "%c" of a local time value
  kLocaleDate,  // strftime "%x"
  kLocaleTime,  // strftime "%X"
};

// The text of a time value in a form as a narrow text (at most 128 bytes
// plus the terminator). "Invalid Date" for NaN and for values too large to
// have calendar fields. The full, date and time forms show the local time
// of t; the locale forms take t as already local. Never fails.
void JSDate_FormText(double t, JSDateForm form, char (&out)[130]);
// The same as a new engine string; null when the heap is exhausted.
JSString* DateToText(double t, JSDateForm form);

// The formatter of the Date methods: t is a local time value for all six
// kinds; kinds 0-2 (full, date, time) convert it back with LocalToUTC, kinds
// 3-5 give the locale, locale date and locale time forms of it. NaN gives
// "Invalid Date". A kind outside 0-5 is an internal check failure. Null when
// the heap is exhausted.
JSString* TimeText(double t, int kind);

// The time value of a date text (zero-terminated UTF-16), or NaN when the
// date text parser rejects it. A text without a zone is local time.
double ParseDateText(const char16_t* text);
// ParseDateText of an engine string's units.
double ParseDateValue(const JSString* text);

// The local zone: the zone record of the current year (result code 0 =
// no daylight time, 1 = standard time now, 2 = daylight time now) and the
// clock. Tests install fixed ones.
class JSTimeSource {
 public:
  virtual int32_t GetTimeZoneInformation(KL_TimeZoneRecord* record) = 0;
  // Milliseconds since 1970-01-01 00:00 UTC.
  virtual double GetSystemTime() = 0;

 protected:
  ~JSTimeSource() = default;
};

// The zone is read at the first need or by JSTime_Initialize and then kept
// for the life of the process. JSTime_Initialize is what the engine start
// calls; it answers LocalTZA.
double JSTime_Initialize();
// Installs a source (borrowed; must outlive its use) and reads its zone
// afresh; null restores the system's source. For tests.
void JSTime_SetSource(JSTimeSource* source);

#endif  // JS_ENGINE_JS_TIME_H_
