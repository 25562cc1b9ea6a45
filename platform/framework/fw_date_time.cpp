#include "platform/framework/fw_date_time.h"

#include <locale.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <string_view>

#include "platform/system/win_time.h"

namespace {

constexpr bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

constexpr int DaysInMonth(int64_t y, int m) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
constexpr int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

constexpr void CivilFromDays(int64_t z, int64_t* y, int* m, int* d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = yoe + era * 400 + (*m <= 2);
}

constexpr int64_t kEpochDays = DaysFromCivil(1899, 12, 30);
static_assert(DaysFromCivil(1970, 1, 1) == 0 && kEpochDays == -25569);

// The values a valid FwOleDateTime can hold: years 100 to 9999.
const double kMinDate = static_cast<double>(DaysFromCivil(100, 1, 1) - kEpochDays) - 1.0;
const double kMaxDate = static_cast<double>(DaysFromCivil(10000, 1, 1) - kEpochDays);

// The conversions Format passes to strftime; each gives ASCII text in the
// "C" locale.
constexpr std::u16string_view kConversions = u"aAbBcCdDeFgGhHIjmMnprRStTuUVwWxXyY%";

locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

}  // namespace

FwOleDateTime::FwOleDateTime(int year, int month, int day, int hour, int minute, int second) {
  SetDateTime(year, month, day, hour, minute, second);
}

FwOleDateTime::FwOleDateTime(const SYSTEMTIME& time) {
  SetDateTime(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
}

FwOleDateTime FwOleDateTime::GetCurrentTime() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return FwOleDateTime(now);
}

int FwOleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
  const bool ok = year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                  day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
                  minute <= 59 && second >= 0 && second <= 59;
  if (!ok) {
    m_dt = 0;
    m_status = invalid;
    return 1;
  }
  const int64_t days = DaysFromCivil(year, month, day) - kEpochDays;
  const double time = (hour * 3600 + minute * 60 + second) / 86400.0;
  // Before the epoch the day counts backwards while the time still runs
  // forwards: -1.25 is 29 December 1899, 06:00.
  m_dt = days >= 0 ? static_cast<double>(days) + time : static_cast<double>(days) - time;
  m_status = valid;
  return 0;
}

bool FwOleDateTime::Split(Parts* parts) const {
  if (m_status != valid || !std::isfinite(m_dt) || m_dt <= kMinDate || m_dt >= kMaxDate) {
    return false;
  }
  int64_t days = static_cast<int64_t>(std::trunc(m_dt));
  int64_t seconds = std::llround(std::fabs(m_dt - static_cast<double>(days)) * 86400.0);
  if (seconds >= 86400) {
    // A time that rounds up to midnight is the next day's start.
    ++days;
    seconds = 0;
  }
  int64_t year = 0;
  CivilFromDays(days + kEpochDays, &year, &parts->month, &parts->day);
  if (year < 100 || year > 9999) return false;
  parts->year = static_cast<int>(year);
  parts->hour = static_cast<int>(seconds / 3600);
  parts->minute = static_cast<int>(seconds / 60 % 60);
  parts->second = static_cast<int>(seconds % 60);
  // 1970-01-01 was a Thursday.
  parts->day_of_week = static_cast<int>((((days + kEpochDays) % 7 + 7) % 7 + 4) % 7);
  parts->day_of_year =
      static_cast<int>(DaysFromCivil(year, parts->month, parts->day) - DaysFromCivil(year, 1, 1));
  return true;
}

int FwOleDateTime::GetYear() const {
  Parts p;
  return Split(&p) ? p.year : -1;
}
int FwOleDateTime::GetMonth() const {
  Parts p;
  return Split(&p) ? p.month : -1;
}
int FwOleDateTime::GetDay() const {
  Parts p;
  return Split(&p) ? p.day : -1;
}
int FwOleDateTime::GetHour() const {
  Parts p;
  return Split(&p) ? p.hour : -1;
}
int FwOleDateTime::GetMinute() const {
  Parts p;
  return Split(&p) ? p.minute : -1;
}
int FwOleDateTime::GetSecond() const {
  Parts p;
  return Split(&p) ? p.second : -1;
}
int FwOleDateTime::GetDayOfWeek() const {
  Parts p;
  return Split(&p) ? p.day_of_week + 1 : -1;
}
int FwOleDateTime::GetDayOfYear() const {
  Parts p;
  return Split(&p) ? p.day_of_year + 1 : -1;
}

BOOL FwOleDateTime::GetAsSystemTime(SYSTEMTIME& time) const {
  Parts p;
  if (!Split(&p)) return FALSE;
  time = {};
  time.wYear = static_cast<WORD>(p.year);
  time.wMonth = static_cast<WORD>(p.month);
  time.wDayOfWeek = static_cast<WORD>(p.day_of_week);
  time.wDay = static_cast<WORD>(p.day);
  time.wHour = static_cast<WORD>(p.hour);
  time.wMinute = static_cast<WORD>(p.minute);
  time.wSecond = static_cast<WORD>(p.second);
  return TRUE;
}

CKL_WideString FwOleDateTime::Format(const char16_t* format) const {
  Parts p;
  if (!format || !Split(&p)) return {};
  std::tm tm{};
  tm.tm_year = p.year - 1900;
  tm.tm_mon = p.month - 1;
  tm.tm_mday = p.day;
  tm.tm_hour = p.hour;
  tm.tm_min = p.minute;
  tm.tm_sec = p.second;
  tm.tm_wday = p.day_of_week;
  tm.tm_yday = p.day_of_year;
  tm.tm_isdst = 0;
  locale_t c = CLocale();
  if (!c) return {};
  CKL_WideString out;
  for (const char16_t* s = format; *s; ++s) {
    if (*s != u'%') {
      out += *s;
      continue;
    }
    const char16_t conversion = s[1];
    if (conversion == 0 || kConversions.find(conversion) == std::u16string_view::npos) return {};
    ++s;
    // One conversion at a time: the literal text never passes through the
    // C library, and the longest conversion (%c) is far below the room.
    const char spec[3] = {'%', static_cast<char>(conversion), 0};
    char buffer[128];
    const size_t n = strftime_l(buffer, sizeof(buffer), spec, &tm, c);
    for (size_t i = 0; i < n; ++i)
      out += static_cast<char16_t>(static_cast<unsigned char>(buffer[i]));
  }
  return out;
}

bool FwOleDateTime::operator==(const FwOleDateTime& other) const {
  return m_status == other.m_status && (m_status != valid || m_dt == other.m_dt);
}

bool FwOleDateTime::operator<(const FwOleDateTime& other) const {
  // Compared on the time line: the backwards-counting days before the
  // epoch are turned round first.
  auto linear = [](double dt) {
    const double days = std::trunc(dt);
    const double time = std::fabs(dt - days);
    return days + time;
  };
  return linear(m_dt) < linear(other.m_dt);
}
