#include "xfa/foundation/dates/ckl_calendartimestamp.h"

#include "xfa/foundation/dates/kl_calendar.h"

namespace calendar_timestamp_detail {

KL_INT64 FloorDiv(KL_INT64 a, KL_INT64 b) {
  KL_INT64 q = a / b;
  if ((a % b) != 0 && a < 0) --q;
  return q;
}

}  // namespace calendar_timestamp_detail

void CKL_CalendarTimestamp::Set(KL_INT32 year, KL_UINT8 month, KL_UINT8 day, KL_UINT8 hour,
                                KL_UINT8 minute, KL_UINT8 second, KL_UINT16 millisecond) {
  SetDate(year, month, day, ((hour * 60 + minute) * 60 + second) * 1000LL + millisecond);
}

void CKL_CalendarTimestamp::SetDate(KL_INT32 year, KL_INT32 month, KL_INT32 day,
                                    KL_INT64 time_of_day) {
  milliseconds_ = KL_DateToDayNumber(year, month, day, false) * KL_MS_PER_DAY + time_of_day;
}

KL_INT64 CKL_CalendarTimestamp::GetDayNumber() const {
  return KL_DayNumberFromIndex(calendar_timestamp_detail::FloorDiv(milliseconds_, KL_MS_PER_DAY));
}

KL_INT64 CKL_CalendarTimestamp::TimeOfDay() const {
  return milliseconds_ -
         calendar_timestamp_detail::FloorDiv(milliseconds_, KL_MS_PER_DAY) * KL_MS_PER_DAY;
}

void CKL_CalendarTimestamp::GetDate(KL_INT32* year, KL_INT32* month, KL_INT32* day) const {
  KL_DayNumberToDate(GetDayNumber(), year, month, day);
}

KL_INT32 CKL_CalendarTimestamp::GetYear() const {
  KL_INT32 year = 0;
  GetDate(&year, nullptr, nullptr);
  return year;
}

KL_INT32 CKL_CalendarTimestamp::GetMonth() const {
  KL_INT32 month = 0;
  GetDate(nullptr, &month, nullptr);
  return month;
}

KL_INT32 CKL_CalendarTimestamp::GetDay() const {
  KL_INT32 day = 0;
  GetDate(nullptr, nullptr, &day);
  return day;
}

KL_INT32 CKL_CalendarTimestamp::GetDayOfWeek() const {
  return KL_WeekdayOfDayIndex(calendar_timestamp_detail::FloorDiv(milliseconds_, KL_MS_PER_DAY));
}

KL_INT32 CKL_CalendarTimestamp::GetDayOfYear() const {
  KL_INT32 year = 0, month = 0, day = 0;
  GetDate(&year, &month, &day);
  return KL_GetDaysBeforeMonth(year, month) + day;
}

KL_INT32 CKL_CalendarTimestamp::GetHour() const {
  return static_cast<KL_INT32>(TimeOfDay() / 3600000);
}
KL_INT32 CKL_CalendarTimestamp::GetMinute() const {
  return static_cast<KL_INT32>(TimeOfDay() / 60000 % 60);
}
KL_INT32 CKL_CalendarTimestamp::GetSecond() const {
  return static_cast<KL_INT32>(TimeOfDay() / 1000 % 60);
}
KL_INT32 CKL_CalendarTimestamp::GetMillisecond() const {
  return static_cast<KL_INT32>(TimeOfDay() % 1000);
}

bool CKL_CalendarTimestamp::AddYears(KL_INT32 n) {
  if (n == 0) return false;
  KL_INT32 year = 0, month = 0, day = 0;
  GetDate(&year, &month, &day);
  SetDate(KL_AddYearsSkippingZero(year, n), month, day, TimeOfDay());
  return true;
}

bool CKL_CalendarTimestamp::AddMonths(KL_INT32 n) {
  if (n == 0) return false;
  KL_INT32 year = 0, month = 0, day = 0;
  GetDate(&year, &month, &day);
  KL_AddMonthsCarrying(&year, &month, n);
  SetDate(year, month, day, TimeOfDay());
  return true;
}

bool CKL_CalendarTimestamp::AddUnits(KL_INT32 n, KL_INT64 unit) {
  if (n == 0) return false;
  milliseconds_ = static_cast<KL_INT64>(static_cast<KL_UINT64>(milliseconds_) +
                                        static_cast<KL_UINT64>(n * unit));
  return true;
}
