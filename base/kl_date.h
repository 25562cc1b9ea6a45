// Gregorian calendar routines of the date and time value (CKL_DateTime).
// None of them fails; out-of-range input gives the documented values.
#ifndef BASE_KL_DATE_H_
#define BASE_KL_DATE_H_

#include "base/kl_types.h"

// The offset of a time zone in seconds. The sign of the hours is the sign of
// the whole offset, the minutes are always given as a positive number:
// hours * 3600 + 60 * minutes for hours >= 0, hours * 3600 - 60 * minutes
// for hours < 0 (so minus zero hours and 30 minutes reads as plus 30).
KL_INT32 KL_DateZoneSeconds(KL_INT8 zone_hours, KL_UINT8 zone_minutes);

// True for a year divisible by 400, or by 4 and not by 100.
bool KL_DateIsLeapYear(KL_INT16 year);

// 366 for a leap year, else 365.
KL_INT32 KL_DateDaysInYear(KL_INT16 year);

// The length of the month: 28 or 29 for February, 30 for April, June,
// September and November, 31 for the others, 0 for a month outside 1-12.
KL_UINT8 KL_DateDaysInMonth(KL_INT16 year, KL_UINT8 month);

#endif  // BASE_KL_DATE_H_
