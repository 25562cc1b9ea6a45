#include "js/engine/js_time.h"

#include <time.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include "js/engine/js_trace.h"

namespace js_time_detail {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Beyond this magnitude a time value's year leaves the 32-bit range (about
// 1.9e9 years); such values have no calendar fields.
constexpr double kHugeTime = 6.0e19;
constexpr int64_t kMinYear = -2147483647LL;
constexpr int64_t kMaxYear = 2147483647LL;

constexpr int32_t kMonthStart[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Internal check numbers of this file.
constexpr int kCheckNegativeDayInYear = 1201;
constexpr int kCheckDayBeyondYear = 1202;

// The zone as read once: the record, the result code and the offset made
// from it.
struct ZoneState {
  int32_t result = 0;
  KL_TimeZoneRecord record{};
  double tza = 0;
};

class SystemTimeSource final : public JSTimeSource {
 public:
  int32_t GetTimeZoneInformation(KL_TimeZoneRecord* record) override {
    double now = GetSystemTime();
    double year = JSTime::YearFromTime(now);
    if (std::isnan(year)) year = 1970;
    if (!KL_GetTimeZoneRecord(nullptr, static_cast<int>(year), record)) return 0;
    if (record->standard_date.wMonth == 0 || record->daylight_date.wMonth == 0) return 0;
    time_t seconds = static_cast<time_t>(std::floor(now / 1000));
    struct tm fields {};
    tzset();
    if (!localtime_r(&seconds, &fields)) return 1;
    return fields.tm_isdst > 0 ? 2 : 1;
  }
  double GetSystemTime() override {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec / 1000000);
  }
};

SystemTimeSource g_system_source;

std::mutex g_zone_mutex;
JSTimeSource* g_source = &g_system_source;
std::atomic<const ZoneState*> g_zone{nullptr};
// Every state ever read stays until the process ends, so a reader never
// holds a freed one when a test installs another source.
std::vector<std::unique_ptr<ZoneState>>& ZoneStates() {
  static std::vector<std::unique_ptr<ZoneState>> states;
  return states;
}

const ZoneState* ReadZoneLocked() {
  auto state = std::make_unique<ZoneState>();
  state->result = g_source->GetTimeZoneInformation(&state->record);
  if (state->result >= 0 && state->result <= 2) {
    state->tza = -(static_cast<double>(state->record.bias) + state->record.standard_bias) * 60000.0;
  }
  const ZoneState* made = state.get();
  ZoneStates().push_back(std::move(state));
  g_zone.store(made, std::memory_order_release);
  return made;
}

const ZoneState* Zone() {
  const ZoneState* zone = g_zone.load(std::memory_order_acquire);
  if (zone) return zone;
  std::lock_guard<std::mutex> lock(g_zone_mutex);
  zone = g_zone.load(std::memory_order_relaxed);
  return zone ? zone : ReadZoneLocked();
}

// The day within the year of t (0-365) and the year; false for a t without
// calendar fields.
bool DayWithinYear(double t, int64_t* day_in_year, int64_t* year) {
  double y = JSTime::YearFromTime(t);
  if (std::isnan(y)) return false;
  *year = static_cast<int64_t>(y);
  *day_in_year = static_cast<int64_t>(JSTime::Day(t)) - JSTime::DayFromYear(*year);
  return true;
}

}  // namespace js_time_detail

namespace JSTime {

double PositiveModulo(double a, double b) {
  double r = std::fmod(a, b);
  // + 0.0 turns a remainder of -0 into +0, so no field reads as -0.
  return r < 0 ? r + b : r + 0.0;
}

double TruncateToInteger(double x) { return x >= 0 ? std::floor(x) : -std::floor(-x); }

double Day(double t) {
  if (!std::isfinite(t) || std::fabs(t) > js_time_detail::kHugeTime) return js_time_detail::kNaN;
  return std::floor(t / msPerDay);
}

double TimeWithinDay(double t) { return PositiveModulo(t, msPerDay); }

int32_t IsLeapYear(int64_t y) { return (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 1 : 0; }

int32_t DaysInYear(int64_t y) { return 365 + IsLeapYear(y); }

int64_t DayFromYear(int64_t y) {
  double yd = static_cast<double>(y);
  return 365 * (y - 1970) + static_cast<int64_t>(std::floor((yd - 1969) * 0.25)) -
         static_cast<int64_t>(std::floor((yd - 1901) * 0.01)) +
         static_cast<int64_t>(std::floor((yd - 1601) * 0.0025));
}

double TimeFromYear(int64_t y) { return static_cast<double>(msPerDay) * DayFromYear(y); }

double YearFromTime(double t) {
  // Searched on the day number, which equals the search on t wherever t is
  // exact, and keeps YearFromTime and Day consistent beyond that, so the day
  // within the year is always 0-365.
  double day = Day(t);
  if (std::isnan(day)) return js_time_detail::kNaN;
  int64_t d = static_cast<int64_t>(day);
  int64_t y = static_cast<int64_t>(t / (msPerDay * 365.2425)) + 1970;
  if (DayFromYear(y) > d) {
    do {
      --y;
    } while (DayFromYear(y) > d);
  } else {
    while (DayFromYear(y + 1) <= d) ++y;
  }
  if (y < js_time_detail::kMinYear || y > js_time_detail::kMaxYear) return js_time_detail::kNaN;
  return static_cast<double>(y);
}

double InLeapYear(double t) {
  double y = YearFromTime(t);
  return std::isnan(y) ? js_time_detail::kNaN : IsLeapYear(static_cast<int64_t>(y));
}

double MonthFromTime(double t) {
  int64_t d = 0;
  int64_t year = 0;
  if (!js_time_detail::DayWithinYear(t, &d, &year)) return js_time_detail::kNaN;
  if (d < 0) JSAssert("time", js_time_detail::kCheckNegativeDayInYear);
  if (d < 31) return 0;
  if (d < 59) return 1;
  d -= IsLeapYear(year);
  static constexpr int32_t kEnds[] = {59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
  for (int m = 0; m < 11; ++m) {
    if (d < kEnds[m]) return m + 1;
  }
  JSAssert("time", js_time_detail::kCheckDayBeyondYear);
}

double DateFromTime(double t) {
  int64_t d = 0;
  int64_t year = 0;
  if (!js_time_detail::DayWithinYear(t, &d, &year)) return js_time_detail::kNaN;
  int m = static_cast<int>(MonthFromTime(t));
  if (m == 0) return static_cast<double>(d + 1);
  if (m == 1) return static_cast<double>(d - 30);
  static constexpr int32_t kOffsets[] = {58, 89, 119, 150, 180, 211, 242, 272, 303, 333};
  return static_cast<double>(d - IsLeapYear(year) - kOffsets[m - 2]);
}

double WeekDay(double t) { return PositiveModulo(Day(t) + 4, 7); }

double HourFromTime(double t) { return PositiveModulo(std::floor(t / msPerHour), HoursPerDay); }

double MinFromTime(double t) { return PositiveModulo(std::floor(t / msPerMinute), MinutesPerHour); }

double SecFromTime(double t) {
  return PositiveModulo(std::floor(t / msPerSecond), SecondsPerMinute);
}

double msFromTime(double t) { return PositiveModulo(t, msPerSecond); }

double MakeTime(double hour, double min, double sec, double ms) {
  if (!std::isfinite(hour) || !std::isfinite(min) || !std::isfinite(sec) || !std::isfinite(ms)) {
    return js_time_detail::kNaN;
  }
  return TruncateToInteger(hour) * msPerHour + TruncateToInteger(min) * msPerMinute +
         TruncateToInteger(sec) * msPerSecond + TruncateToInteger(ms);
}

double MakeDay(double year, double month, double date) {
  if (!std::isfinite(year) || !std::isfinite(month) || !std::isfinite(date))
    return js_time_detail::kNaN;
  double y = TruncateToInteger(year);
  double m = TruncateToInteger(month);
  double dt = TruncateToInteger(date);
  double ym_exact = y + std::floor(m * (1.0 / 12));
  if (!(ym_exact >= js_time_detail::kMinYear && ym_exact <= js_time_detail::kMaxYear)) {
    return js_time_detail::kNaN;
  }
  int64_t ym = static_cast<int64_t>(ym_exact);
  int mn = static_cast<int>(PositiveModulo(m, 12));
  double t = TimeFromYear(ym) + static_cast<double>(js_time_detail::kMonthStart[mn]) * msPerDay;
  if (IsLeapYear(ym) && mn >= 2) t += msPerDay;
  if (YearFromTime(t) != static_cast<double>(ym) || MonthFromTime(t) != mn ||
      DateFromTime(t) != 1) {
    return js_time_detail::kNaN;
  }
  return Day(t) + dt - 1;
}

double MakeDate(double day, double time) {
  if (!std::isfinite(day) || !std::isfinite(time)) return js_time_detail::kNaN;
  return day * msPerDay + time;
}

double TimeClip(double t) {
  if (!std::isfinite(t) || std::fabs(t) > kMaxTimeValue) return js_time_detail::kNaN;
  return TruncateToInteger(t);
}

double LocalTZA() { return js_time_detail::Zone()->tza; }

double DaylightSavingTA(double t) {
  const js_time_detail::ZoneState* zone = js_time_detail::Zone();
  if (zone->result <= 0 || zone->result > 2) return 0;
  const KL_TimeZoneRecord& record = zone->record;
  if (record.standard_date.wMonth == 0 || record.daylight_date.wMonth == 0) return 0;
  double dst_start = TimeFromSystemTime(record.daylight_date, t);
  double std_start = TimeFromSystemTime(record.standard_date, t);
  bool in_daylight;
  if (dst_start <= std_start) {
    in_daylight = dst_start <= t && t <= std_start;
  } else {
    // A southern zone: the daylight period wraps the year end.
    in_daylight = t >= dst_start || t <= std_start;
  }
  return in_daylight ? -static_cast<double>(record.daylight_bias) * 60000 : 0;
}

double LocalTime(double t) { return t + LocalTZA() + DaylightSavingTA(t); }

double LocalToUTC(double t) {
  double u = t - LocalTZA();
  return u - DaylightSavingTA(u);
}

double TimeFromSystemTime(const SYSTEMTIME& record, double t) {
  if (record.wYear != 0) {
    return TimeClip(
        MakeDate(MakeDay(record.wYear, record.wMonth - 1, record.wDay),
                 MakeTime(record.wHour, record.wMinute, record.wSecond, record.wMilliseconds)));
  }
  double y = YearFromTime(t);
  if (std::isnan(y)) return js_time_detail::kNaN;
  double m = record.wMonth - 1;
  double first = WeekDay(MakeDate(MakeDay(y, m, 1), 0));
  if (std::isnan(first)) return js_time_detail::kNaN;
  int k = record.wDayOfWeek - static_cast<int>(first) + 7;
  if (k >= 7) k -= 7;
  int day_of_month = k + 7 * record.wDay - 6;
  if (record.wDay >= 5) {
    // 5 is the last such weekday of the month, which may be the fourth.
    double days_in_month = MakeDay(y, m + 1, 1) - MakeDay(y, m, 1);
    while (day_of_month > days_in_month) day_of_month -= 7;
  }
  return TimeClip(MakeDate(MakeDay(y, m, day_of_month), 0));
}

double CurrentTimeValue() {
  JSTimeSource* source;
  {
    std::lock_guard<std::mutex> lock(js_time_detail::g_zone_mutex);
    source = js_time_detail::g_source;
  }
  return TimeClip(std::floor(source->GetSystemTime()));
}

double TimeToVarDate(double t) { return (t - kVarDateEpoch) / msPerDay; }

double VarDateToTime(double d) { return static_cast<double>(msPerDay) * d + kVarDateEpoch; }

}  // namespace JSTime

double JSTime_Initialize() { return JSTime::LocalTZA(); }

void JSTime_SetSource(JSTimeSource* source) {
  std::lock_guard<std::mutex> lock(js_time_detail::g_zone_mutex);
  js_time_detail::g_source = source ? source : &js_time_detail::g_system_source;
  js_time_detail::ReadZoneLocked();
}
