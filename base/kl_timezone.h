// The Win32 time-zone record of a zone and year, derived from the time-zone
// database (tzdata TZif files and POSIX TZ rules): one standard offset, one
// daylight offset and the two yearly change rules. Both the script engine's
// local time and the platform layer's GetTimeZoneInformation read it, so the
// two never disagree.
#ifndef BASE_KL_TIMEZONE_H_
#define BASE_KL_TIMEZONE_H_

#include "base/kl_systemtime.h"
#include "base/kl_types.h"

struct KL_TimeZoneRecord {
  // Minutes; UTC = local standard time + bias.
  KL_INT32 bias;
  // Always 0.
  KL_INT32 standard_bias;
  // Minutes added to bias during daylight time (-60 for a one-hour shift);
  // 0 when the year has no daylight time.
  KL_INT32 daylight_bias;
  // The change back to standard time as a yearly rule (wYear 0, wMonth,
  // wDayOfWeek, wDay = week 1-4 or 5 for the last such weekday of the month,
  // wHour/wMinute/wSecond in local daylight time). wMonth 0 when the year
  // has no daylight time.
  SYSTEMTIME standard_date;
  // The change to daylight time, likewise, in local standard time.
  SYSTEMTIME daylight_date;
  // The zone's abbreviations ("CET", "CEST"), NUL-terminated ASCII.
  char standard_name[16];
  char daylight_name[16];
};

// Fills *record for the zone in the given year. zone is null or empty for
// the process zone (TZ, else /etc/localtime), a zone name ("Europe/Berlin",
// with or without a leading ':'; looked up under TZDIR or
// /usr/share/zoneinfo), or a POSIX TZ rule ("CET-1CEST,M3.5.0,M10.5.0/3").
// A year counts as having daylight time when exactly two offset changes fall
// in it; otherwise the record has no rules and the offset of a standard-time
// moment of the year. Returns false, with a UTC record, for a zone that
// cannot be read or parsed. Thread-safe; parsed zones are cached.
bool KL_GetTimeZoneRecord(const char* zone, int year, KL_TimeZoneRecord* record);

// Days since 1970-01-01 of a proleptic Gregorian date, and back. Never fail
// for years within +-1,000,000.
KL_INT64 KL_DaysFromCivil(KL_INT64 year, int month, int day);
void KL_CivilFromDays(KL_INT64 days, KL_INT64* year, int* month, int* day);

#endif  // BASE_KL_TIMEZONE_H_
