// Win32 time calls over plat::Clock: tick counts, the performance counter,
// the system and local time, the time-zone record, and FILETIME, SYSTEMTIME
// and DOS date conversions. Local time is computed from the zone's Win32
// record (one standard offset and the year's two change rules), so the
// system and the virtual clock behave alike.
#ifndef PLATFORM_SYSTEM_WIN_TIME_H_
#define PLATFORM_SYSTEM_WIN_TIME_H_

#include "platform/system/win_types.h"

struct TIME_ZONE_INFORMATION {
  LONG Bias;
  WCHAR StandardName[32];
  SYSTEMTIME StandardDate;
  LONG StandardBias;
  WCHAR DaylightName[32];
  SYSTEMTIME DaylightDate;
  LONG DaylightBias;
};
typedef TIME_ZONE_INFORMATION* LPTIME_ZONE_INFORMATION;
typedef TIME_ZONE_INFORMATION* PTIME_ZONE_INFORMATION;

extern "C" {

// Milliseconds of the clock's monotonic count; the 32-bit forms wrap after
// 2^32 ms (about 49.7 days) and the layer does not hide it.
DWORD GetTickCount();
ULONGLONG GetTickCount64();
DWORD timeGetTime();
// A 10 MHz counter. Never fail for a non-null argument.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

void GetSystemTime(LPSYSTEMTIME time);
void GetSystemTimeAsFileTime(LPFILETIME time);
void GetLocalTime(LPSYSTEMTIME time);
// The local zone's record for the current year. Returns TIME_ZONE_ID_UNKNOWN
// for a zone without daylight time that year, else TIME_ZONE_ID_STANDARD or
// TIME_ZONE_ID_DAYLIGHT for now.
DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION info);

// Conversions. Invalid fields or out-of-range values fail with
// ERROR_INVALID_PARAMETER.
BOOL FileTimeToSystemTime(const FILETIME* file_time, LPSYSTEMTIME system_time);
BOOL SystemTimeToFileTime(const SYSTEMTIME* system_time, LPFILETIME file_time);
// These two apply the zone's current offset (daylight time included when it
// is in force now) to any time, as Win32 does.
BOOL FileTimeToLocalFileTime(const FILETIME* file_time, LPFILETIME local_file_time);
BOOL LocalFileTimeToFileTime(const FILETIME* local_file_time, LPFILETIME file_time);
// With a null zone these use the local zone's record for the year of the
// time given.
BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* utc,
                                     LPSYSTEMTIME local);
BOOL TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* local,
                                     LPSYSTEMTIME utc);
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);
// DOS dates cover 1980-2107; seconds are stored halved (an odd second is
// truncated).
BOOL FileTimeToDosDateTime(const FILETIME* file_time, LPWORD dos_date, LPWORD dos_time);
BOOL DosDateTimeToFileTime(WORD dos_date, WORD dos_time, LPFILETIME file_time);

}  // extern "C"

namespace plat {

// 100-nanosecond intervals between 1601-01-01 and 1970-01-01.
inline constexpr ULONGLONG kFileTimeUnixEpoch = 116444736000000000ull;

inline ULONGLONG FileTimeToUint64(const FILETIME& ft) {
  return static_cast<ULONGLONG>(ft.dwHighDateTime) << 32 | ft.dwLowDateTime;
}
inline FILETIME FileTimeFromUint64(ULONGLONG v) {
  return FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)};
}

// Milliseconds since 1970 (UTC or local wall time alike) as a SYSTEMTIME and
// back. SystemTimeToMs does not check the fields.
SYSTEMTIME SystemTimeFromMs(int64_t ms);
int64_t SystemTimeToMs(const SYSTEMTIME& time);

// The local wall time of a UTC instant under a zone record, and whether
// daylight time is in force then.
int64_t UtcToLocalMs(const TIME_ZONE_INFORMATION& zone, int64_t utc_ms, bool* daylight);

}  // namespace plat

#endif  // PLATFORM_SYSTEM_WIN_TIME_H_
