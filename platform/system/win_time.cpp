#include "platform/system/win_time.h"

#include <climits>
#include <cstring>

#include "base/kl_timezone.h"
#include "platform/system/clock.h"
#include "platform/system/win_kernel.h"

namespace plat {
namespace time_detail {

constexpr int64_t kMsPerDay = 86'400'000;

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

int DaysInMonth(int64_t y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

bool ValidSystemTime(const SYSTEMTIME& t) {
  return t.wYear >= 1601 && t.wYear <= 30827 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
         t.wDay <= DaysInMonth(t.wYear, t.wMonth) && t.wHour < 24 && t.wMinute < 60 &&
         t.wSecond < 60 && t.wMilliseconds < 1000;
}

// The local wall time, in ms since 1970, at which a yearly (wYear 0) or
// absolute rule falls in the given year; false when it does not apply.
bool RuleLocalMs(const SYSTEMTIME& rule, int64_t year, int64_t* ms) {
  if (rule.wMonth < 1 || rule.wMonth > 12) return false;
  int day;
  if (rule.wYear != 0) {
    if (rule.wYear != year) return false;
    day = rule.wDay;
  } else {
    if (rule.wDay < 1 || rule.wDay > 5 || rule.wDayOfWeek > 6) return false;
    const int64_t first = KL_DaysFromCivil(year, rule.wMonth, 1);
    const int first_weekday = static_cast<int>(((first + 4) % 7 + 7) % 7);
    day = 1 + (rule.wDayOfWeek - first_weekday + 7) % 7 + (rule.wDay - 1) * 7;
    while (day > DaysInMonth(year, rule.wMonth)) day -= 7;  // week 5 means the last
  }
  *ms = KL_DaysFromCivil(year, rule.wMonth, day) * kMsPerDay + rule.wHour * 3'600'000LL +
        rule.wMinute * 60'000LL + rule.wSecond * 1000LL + rule.wMilliseconds;
  return true;
}

int64_t YearOfMs(int64_t ms) {
  int64_t y;
  int m, d;
  KL_CivilFromDays(FloorDiv(ms, kMsPerDay), &y, &m, &d);
  return y;
}

// Whether daylight time is in force at a UTC instant; false for a zone
// without rules.
bool IsDaylight(const TIME_ZONE_INFORMATION& z, int64_t utc_ms) {
  const int64_t year = YearOfMs(utc_ms - z.Bias * 60'000LL);
  int64_t start, end;
  if (!RuleLocalMs(z.DaylightDate, year, &start) || !RuleLocalMs(z.StandardDate, year, &end)) {
    return false;
  }
  start += (z.Bias + z.StandardBias) * 60'000LL;  // given in local standard time
  end += (z.Bias + z.DaylightBias) * 60'000LL;    // given in local daylight time
  if (start < end) return utc_ms >= start && utc_ms < end;
  return !(utc_ms >= end && utc_ms < start);  // daylight time spans the year end
}

void CopyName(const char* from, WCHAR (&to)[32]) {
  size_t i = 0;
  for (; from[i] && i + 1 < 32; ++i) to[i] = static_cast<unsigned char>(from[i]);
  to[i] = 0;
}

TIME_ZONE_INFORMATION FromRecord(const KL_TimeZoneRecord& r) {
  TIME_ZONE_INFORMATION z{};
  z.Bias = r.bias;
  z.StandardBias = r.standard_bias;
  z.DaylightBias = r.daylight_bias;
  z.StandardDate = r.standard_date;
  z.DaylightDate = r.daylight_date;
  CopyName(r.standard_name, z.StandardName);
  CopyName(r.daylight_name, z.DaylightName);
  return z;
}

// The local zone's record for the year a UTC instant falls in locally.
TIME_ZONE_INFORMATION ZoneFor(int64_t utc_ms) {
  Clock& clock = CurrentClock();
  const int64_t utc_year = YearOfMs(utc_ms);
  if (utc_year < INT_MIN + 2 || utc_year > INT_MAX - 2) return TIME_ZONE_INFORMATION{};
  TIME_ZONE_INFORMATION z = FromRecord(clock.ZoneRecord(static_cast<int>(utc_year)));
  const int64_t local_year = YearOfMs(utc_ms - z.Bias * 60'000LL);
  if (local_year != utc_year) z = FromRecord(clock.ZoneRecord(static_cast<int>(local_year)));
  return z;
}

bool HasRules(const TIME_ZONE_INFORMATION& z) {
  return z.DaylightDate.wMonth != 0 && z.StandardDate.wMonth != 0;
}

// The offset (UTC - local, ms) in force now.
int64_t CurrentBiasMs() {
  const int64_t now = CurrentClock().UtcNowMs();
  const TIME_ZONE_INFORMATION z = ZoneFor(now);
  const bool daylight = IsDaylight(z, now);
  return (z.Bias + (daylight ? z.DaylightBias : z.StandardBias)) * 60'000LL;
}

int64_t FileTimeToMs(ULONGLONG v) {
  return static_cast<int64_t>(v / 10'000) - static_cast<int64_t>(kFileTimeUnixEpoch / 10'000);
}

}  // namespace time_detail

SYSTEMTIME SystemTimeFromMs(int64_t ms) {
  const int64_t days = time_detail::FloorDiv(ms, time_detail::kMsPerDay);
  const int64_t rest = ms - days * time_detail::kMsPerDay;
  int64_t y;
  int m, d;
  KL_CivilFromDays(days, &y, &m, &d);
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(y);
  t.wMonth = static_cast<WORD>(m);
  t.wDay = static_cast<WORD>(d);
  t.wDayOfWeek = static_cast<WORD>(((days + 4) % 7 + 7) % 7);
  t.wHour = static_cast<WORD>(rest / 3'600'000);
  t.wMinute = static_cast<WORD>(rest / 60'000 % 60);
  t.wSecond = static_cast<WORD>(rest / 1000 % 60);
  t.wMilliseconds = static_cast<WORD>(rest % 1000);
  return t;
}

int64_t SystemTimeToMs(const SYSTEMTIME& t) {
  return KL_DaysFromCivil(t.wYear, t.wMonth, t.wDay) * time_detail::kMsPerDay +
         t.wHour * 3'600'000LL + t.wMinute * 60'000LL + t.wSecond * 1000LL + t.wMilliseconds;
}

int64_t UtcToLocalMs(const TIME_ZONE_INFORMATION& zone, int64_t utc_ms, bool* daylight) {
  const bool d = time_detail::IsDaylight(zone, utc_ms);
  if (daylight) *daylight = d;
  return utc_ms - (zone.Bias + (d ? zone.DaylightBias : zone.StandardBias)) * 60'000LL;
}

}  // namespace plat

extern "C" {

DWORD GetTickCount() { return static_cast<DWORD>(plat::CurrentClock().MonotonicMs()); }

ULONGLONG GetTickCount64() { return plat::CurrentClock().MonotonicMs(); }

DWORD timeGetTime() { return static_cast<DWORD>(plat::CurrentClock().MonotonicMs()); }

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (!count) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  count->QuadPart = static_cast<LONGLONG>(plat::CurrentClock().Monotonic100ns());
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (!frequency) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  frequency->QuadPart = 10'000'000;
  return TRUE;
}

void GetSystemTime(LPSYSTEMTIME time) {
  if (time) *time = plat::SystemTimeFromMs(plat::CurrentClock().UtcNowMs());
}

void GetSystemTimeAsFileTime(LPFILETIME time) {
  if (!time) return;
  const int64_t ms = plat::CurrentClock().UtcNowMs();
  *time = plat::FileTimeFromUint64(static_cast<ULONGLONG>(ms * 10'000) + plat::kFileTimeUnixEpoch);
}

void GetLocalTime(LPSYSTEMTIME time) {
  if (!time) return;
  const int64_t now = plat::CurrentClock().UtcNowMs();
  *time = plat::SystemTimeFromMs(plat::UtcToLocalMs(plat::time_detail::ZoneFor(now), now, nullptr));
}

DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return TIME_ZONE_ID_INVALID;
  }
  const int64_t now = plat::CurrentClock().UtcNowMs();
  *info = plat::time_detail::ZoneFor(now);
  if (!plat::time_detail::HasRules(*info)) return TIME_ZONE_ID_UNKNOWN;
  return plat::time_detail::IsDaylight(*info, now) ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

BOOL FileTimeToSystemTime(const FILETIME* file_time, LPSYSTEMTIME system_time) {
  if (!file_time || !system_time) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const ULONGLONG v = plat::FileTimeToUint64(*file_time);
  if (v >= 0x8000000000000000ull) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const int64_t ms = plat::time_detail::FileTimeToMs(v - v % 10'000);
  *system_time = plat::SystemTimeFromMs(ms);
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* system_time, LPFILETIME file_time) {
  if (!system_time || !file_time || !plat::time_detail::ValidSystemTime(*system_time)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const int64_t ms = plat::SystemTimeToMs(*system_time);
  *file_time = plat::FileTimeFromUint64(
      static_cast<ULONGLONG>(ms + static_cast<int64_t>(plat::kFileTimeUnixEpoch / 10'000)) *
      10'000);
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* file_time, LPFILETIME local_file_time) {
  if (!file_time || !local_file_time) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const int64_t shift = plat::time_detail::CurrentBiasMs() * 10'000;
  const ULONGLONG v = plat::FileTimeToUint64(*file_time);
  *local_file_time = plat::FileTimeFromUint64(v - static_cast<ULONGLONG>(shift));
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local_file_time, LPFILETIME file_time) {
  if (!file_time || !local_file_time) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const int64_t shift = plat::time_detail::CurrentBiasMs() * 10'000;
  const ULONGLONG v = plat::FileTimeToUint64(*local_file_time);
  *file_time = plat::FileTimeFromUint64(v + static_cast<ULONGLONG>(shift));
  return TRUE;
}

BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* utc,
                                     LPSYSTEMTIME local) {
  if (!utc || !local || !plat::time_detail::ValidSystemTime(*utc)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const int64_t ms = plat::SystemTimeToMs(*utc);
  const TIME_ZONE_INFORMATION z = zone ? *zone : plat::time_detail::ZoneFor(ms);
  *local = plat::SystemTimeFromMs(plat::UtcToLocalMs(z, ms, nullptr));
  return TRUE;
}

BOOL TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* local,
                                     LPSYSTEMTIME utc) {
  if (!utc || !local || !plat::time_detail::ValidSystemTime(*local)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const int64_t ms = plat::SystemTimeToMs(*local);
  const TIME_ZONE_INFORMATION z =
      zone ? *zone : plat::time_detail::ZoneFor(ms + 0);  // the year of the local time
  // A wall time in the repeated hour reads as daylight time; one in the
  // skipped hour as standard time.
  const int64_t as_daylight = ms + (z.Bias + z.DaylightBias) * 60'000LL;
  const int64_t as_standard = ms + (z.Bias + z.StandardBias) * 60'000LL;
  const bool daylight =
      plat::time_detail::HasRules(z) && plat::time_detail::IsDaylight(z, as_daylight);
  *utc = plat::SystemTimeFromMs(daylight ? as_daylight : as_standard);
  return TRUE;
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
  const ULONGLONG x = plat::FileTimeToUint64(*a);
  const ULONGLONG y = plat::FileTimeToUint64(*b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

BOOL FileTimeToDosDateTime(const FILETIME* file_time, LPWORD dos_date, LPWORD dos_time) {
  SYSTEMTIME t;
  if (!file_time || !FileTimeToSystemTime(file_time, &t) || t.wYear < 1980 || t.wYear > 2107) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (dos_date) *dos_date = static_cast<WORD>((t.wYear - 1980) << 9 | t.wMonth << 5 | t.wDay);
  if (dos_time) *dos_time = static_cast<WORD>(t.wHour << 11 | t.wMinute << 5 | t.wSecond / 2);
  return TRUE;
}

BOOL DosDateTimeToFileTime(WORD dos_date, WORD dos_time, LPFILETIME file_time) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(1980 + (dos_date >> 9));
  t.wMonth = static_cast<WORD>(dos_date >> 5 & 0x0F);
  t.wDay = static_cast<WORD>(dos_date & 0x1F);
  t.wHour = static_cast<WORD>(dos_time >> 11);
  t.wMinute = static_cast<WORD>(dos_time >> 5 & 0x3F);
  t.wSecond = static_cast<WORD>((dos_time & 0x1F) * 2);
  return SystemTimeToFileTime(&t, file_time);
}

}  // extern "C"
