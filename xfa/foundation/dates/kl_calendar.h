// Proleptic Gregorian calendar arithmetic for the XFA date widgets. There is
// no year 0 (the year before 1 is -1) and no day 0: day 1 is 1 January of
// year 1 and day -1 is 31 December of year -1.
#ifndef XFA_FOUNDATION_DATES_KL_CALENDAR_H_
#define XFA_FOUNDATION_DATES_KL_CALENDAR_H_

#include "base/kl_types.h"

constexpr KL_INT64 KL_MS_PER_DAY = 86400000;

// Divisible by 4 and not by 100, or by 400 (negative years alike).
bool KL_IsLeapYear(KL_INT32 year);
KL_INT32 KL_GetDaysInYear(KL_INT32 year);
// 28-31; 0 for a month outside 1-12 (form values may carry month 0).
KL_INT32 KL_GetDaysInMonth(KL_INT32 year, KL_INT32 month);
// Days of the year before the month's first day; 0 outside 1-12.
KL_INT32 KL_GetDaysBeforeMonth(KL_INT32 year, KL_INT32 month);
// One-based: 1 January of year 1 is 1; without one_based it is 0. Dates
// before year 1 count back from -1 in both forms.
KL_INT64 KL_DateToDayNumber(KL_INT32 year, KL_INT32 month, KL_INT32 day, bool one_based);
// The inverse of KL_DateToDayNumber(..., true). Day 0 does not exist and
// reads as day 1.
void KL_DayNumberToDate(KL_INT64 day_number, KL_INT32* year, KL_INT32* month, KL_INT32* day);

// Helpers of the two date-time classes.
// The gapless index of a one-based day number: 0 for day 1, -1 for day -1.
inline KL_INT64 KL_DayIndexFromNumber(KL_INT64 day_number) {
  return day_number >= 1 ? day_number - 1 : day_number;
}
inline KL_INT64 KL_DayNumberFromIndex(KL_INT64 index) { return index >= 0 ? index + 1 : index; }
// 0 Sunday, 1 Monday, ... of a gapless day index (index 0 is a Monday).
KL_INT32 KL_WeekdayOfDayIndex(KL_INT64 index);
// year moved by n, skipping year 0.
KL_INT32 KL_AddYearsSkippingZero(KL_INT32 year, KL_INT64 n);
// month moved by n, carrying whole years (skipping year 0); month receives
// 1-12.
void KL_AddMonthsCarrying(KL_INT32* year, KL_INT32* month, KL_INT64 n);

#endif  // XFA_FOUNDATION_DATES_KL_CALENDAR_H_
