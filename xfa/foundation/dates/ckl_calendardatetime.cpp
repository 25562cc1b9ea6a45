#include "xfa/foundation/dates/ckl_calendardatetime.h"

#include "xfa/foundation/dates/kl_calendar.h"

namespace calendar_datetime_detail {

// Reduces field + n into 0..range-1; returns the carry (rounded down).
KL_INT64 Carry(KL_INT64 value, KL_INT64 range, KL_INT64* reduced) {
  KL_INT64 quotient = value / range;
  KL_INT64 rest = value % range;
  if (rest < 0) {
    rest += range;
    --quotient;
  }
  *reduced = rest;
  return quotient;
}

}  // namespace calendar_datetime_detail

void CKL_CalendarDateTime::Set(KL_INT32 year, KL_UINT8 month, KL_UINT8 day, KL_UINT8 hour,
                               KL_UINT8 minute, KL_UINT8 second, KL_UINT16 millisecond) {
  year_ = year;
  month_ = month;
  day_ = day;
  hour_ = hour;
  minute_ = minute;
  second_ = second;
  millisecond_ = millisecond;
}

void CKL_CalendarDateTime::SetFromTimestamp(KL_INT64 milliseconds) {
  KL_INT64 time = 0;
  const KL_INT64 index = calendar_datetime_detail::Carry(milliseconds, KL_MS_PER_DAY, &time);
  KL_INT32 year = 0, month = 0, day = 0;
  KL_DayNumberToDate(KL_DayNumberFromIndex(index), &year, &month, &day);
  year_ = year;
  month_ = static_cast<KL_UINT8>(month);
  day_ = static_cast<KL_UINT8>(day);
  hour_ = static_cast<KL_UINT8>(time / 3600000);
  minute_ = static_cast<KL_UINT8>(time / 60000 % 60);
  second_ = static_cast<KL_UINT8>(time / 1000 % 60);
  millisecond_ = static_cast<KL_UINT16>(time % 1000);
}

KL_INT64 CKL_CalendarDateTime::ToTimestamp() const {
  const KL_INT64 days = KL_DateToDayNumber(year_, month_, day_, false);
  return days * KL_MS_PER_DAY + ((hour_ * 60 + minute_) * 60 + second_) * 1000LL + millisecond_;
}

KL_INT32 CKL_CalendarDateTime::GetDayOfWeek() const {
  return KL_WeekdayOfDayIndex(KL_DayIndexFromNumber(GetDayNumber()));
}

KL_INT32 CKL_CalendarDateTime::GetDayOfYear() const {
  return KL_GetDaysBeforeMonth(year_, month_) + day_;
}

KL_INT64 CKL_CalendarDateTime::GetDayNumber() const {
  return KL_DateToDayNumber(year_, month_, day_, true);
}

bool CKL_CalendarDateTime::AddYears(KL_INT32 n) {
  if (n == 0) return false;
  year_ = KL_AddYearsSkippingZero(year_, n);
  return true;
}

bool CKL_CalendarDateTime::AddMonths(KL_INT32 n) {
  if (n == 0) return false;
  KL_INT32 month = month_;
  KL_AddMonthsCarrying(&year_, &month, n);
  month_ = static_cast<KL_UINT8>(month);
  return true;
}

bool CKL_CalendarDateTime::AddDays(KL_INT32 n) { return AddDays64(n); }
bool CKL_CalendarDateTime::AddHours(KL_INT32 n) { return AddHours64(n); }
bool CKL_CalendarDateTime::AddMinutes(KL_INT32 n) { return AddMinutes64(n); }
bool CKL_CalendarDateTime::AddSeconds(KL_INT32 n) { return AddSeconds64(n); }

bool CKL_CalendarDateTime::AddDays64(KL_INT64 n) {
  if (n == 0) return false;
  const KL_INT64 index = KL_DayIndexFromNumber(GetDayNumber()) + n;
  KL_INT32 year = 0, month = 0, day = 0;
  KL_DayNumberToDate(KL_DayNumberFromIndex(index), &year, &month, &day);
  year_ = year;
  month_ = static_cast<KL_UINT8>(month);
  day_ = static_cast<KL_UINT8>(day);
  return true;
}

bool CKL_CalendarDateTime::AddHours64(KL_INT64 n) {
  if (n == 0) return false;
  KL_INT64 hour = 0;
  const KL_INT64 carry = calendar_datetime_detail::Carry(hour_ + n, 24, &hour);
  hour_ = static_cast<KL_UINT8>(hour);
  if (carry) AddDays64(carry);
  return true;
}

bool CKL_CalendarDateTime::AddMinutes64(KL_INT64 n) {
  if (n == 0) return false;
  KL_INT64 minute = 0;
  const KL_INT64 carry = calendar_datetime_detail::Carry(minute_ + n, 60, &minute);
  minute_ = static_cast<KL_UINT8>(minute);
  if (carry) AddHours64(carry);
  return true;
}

bool CKL_CalendarDateTime::AddSeconds64(KL_INT64 n) {
  if (n == 0) return false;
  KL_INT64 second = 0;
  const KL_INT64 carry = calendar_datetime_detail::Carry(second_ + n, 60, &second);
  second_ = static_cast<KL_UINT8>(second);
  if (carry) AddMinutes64(carry);
  return true;
}

bool CKL_CalendarDateTime::AddMilliseconds(KL_INT32 n) {
  if (n == 0) return false;
  KL_INT64 millisecond = 0;
  const KL_INT64 carry =
      calendar_datetime_detail::Carry(static_cast<KL_INT64>(millisecond_) + n, 1000, &millisecond);
  millisecond_ = static_cast<KL_UINT16>(millisecond);
  if (carry) AddSeconds64(carry);
  return true;
}
