// SYSTEMTIME: the Windows calendar-time record, eight 16-bit fields in the
// Win32 order. The base library is the lowest layer that passes it, so the
// record is declared here and the platform layer's Win32 types take it from
// this header.
#ifndef BASE_KL_SYSTEMTIME_H_
#define BASE_KL_SYSTEMTIME_H_

#include "base/kl_types.h"

struct SYSTEMTIME {
  KL_WORD wYear;
  KL_WORD wMonth;      // 1-12
  KL_WORD wDayOfWeek;  // 0 = Sunday
  KL_WORD wDay;        // 1-31
  KL_WORD wHour;
  KL_WORD wMinute;
  KL_WORD wSecond;
  KL_WORD wMilliseconds;
};

#endif  // BASE_KL_SYSTEMTIME_H_
