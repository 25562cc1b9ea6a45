// A date and time as one signed count of milliseconds; 0 is 1 January of
// year 1, 00:00:00.000.
#ifndef XFA_FOUNDATION_DATES_CKL_CALENDARTIMESTAMP_H_
#define XFA_FOUNDATION_DATES_CKL_CALENDARTIMESTAMP_H_

#include "base/kl_types.h"

class CKL_CalendarTimestamp {
 public:
  void Set(KL_INT32 year, KL_UINT8 month, KL_UINT8 day, KL_UINT8 hour, KL_UINT8 minute,
           KL_UINT8 second, KL_UINT16 millisecond);
  void SetMilliseconds(KL_INT64 milliseconds) { milliseconds_ = milliseconds; }
  KL_INT64 GetMilliseconds() const { return milliseconds_; }
  KL_INT32 GetYear() const;
  KL_INT32 GetMonth() const;
  KL_INT32 GetDay() const;
  // 0 Sunday, 1 Monday, ...
  KL_INT32 GetDayOfWeek() const;
  KL_INT32 GetDayOfYear() const;
  // One-based.
  KL_INT64 GetDayNumber() const;
  KL_INT32 GetHour() const;
  KL_INT32 GetMinute() const;
  KL_INT32 GetSecond() const;
  KL_INT32 GetMillisecond() const;
  // Each Add returns false and does nothing for n = 0, else true. Years and
  // months rebuild the count from the moved date and the old time of day, so
  // a day the new month lacks runs into the next one.
  bool AddYears(KL_INT32 n);
  bool AddMonths(KL_INT32 n);
  bool AddDays(KL_INT32 n) { return AddUnits(n, 86400000); }
  bool AddHours(KL_INT32 n) { return AddUnits(n, 3600000); }
  bool AddMinutes(KL_INT32 n) { return AddUnits(n, 60000); }
  bool AddSeconds(KL_INT32 n) { return AddUnits(n, 1000); }
  bool AddMilliseconds(KL_INT32 n) { return AddUnits(n, 1); }

 private:
  bool AddUnits(KL_INT32 n, KL_INT64 unit);
  KL_INT64 TimeOfDay() const;
  void GetDate(KL_INT32* year, KL_INT32* month, KL_INT32* day) const;
  void SetDate(KL_INT32 year, KL_INT32 month, KL_INT32 day, KL_INT64 time_of_day);

  KL_INT64 milliseconds_ = 0;
};

#endif  // XFA_FOUNDATION_DATES_CKL_CALENDARTIMESTAMP_H_
