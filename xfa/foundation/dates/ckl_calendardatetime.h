// A calendar date and time of day as separate fields, with carrying
// addition. No field is validated; a month outside 1-12 counts 0 days.
#ifndef XFA_FOUNDATION_DATES_CKL_CALENDARDATETIME_H_
#define XFA_FOUNDATION_DATES_CKL_CALENDARDATETIME_H_

#include "base/kl_types.h"

class CKL_CalendarDateTime {
 public:
  void Set(KL_INT32 year, KL_UINT8 month, KL_UINT8 day, KL_UINT8 hour, KL_UINT8 minute,
           KL_UINT8 second, KL_UINT16 millisecond);
  // Milliseconds since 1 January of year 1, 00:00:00.000.
  void SetFromTimestamp(KL_INT64 milliseconds);
  KL_INT64 ToTimestamp() const;
  KL_INT32 GetYear() const { return year_; }
  KL_UINT8 GetMonth() const { return month_; }
  KL_UINT8 GetDay() const { return day_; }
  // 0 Sunday, 1 Monday, ...
  KL_INT32 GetDayOfWeek() const;
  KL_INT32 GetDayOfYear() const;
  // One-based.
  KL_INT64 GetDayNumber() const;
  KL_UINT8 GetHour() const { return hour_; }
  KL_UINT8 GetMinute() const { return minute_; }
  KL_UINT8 GetSecond() const { return second_; }
  KL_UINT16 GetMillisecond() const { return millisecond_; }
  // Each Add returns false and does nothing for n = 0, else true.
  // The year moves skipping 0; month and day are kept as they are.
  bool AddYears(KL_INT32 n);
  // Carries whole years; the day is kept.
  bool AddMonths(KL_INT32 n);
  // Moves the date, keeping the time of day.
  bool AddDays(KL_INT32 n);
  // Carry into the next larger unit.
  bool AddHours(KL_INT32 n);
  bool AddMinutes(KL_INT32 n);
  bool AddSeconds(KL_INT32 n);
  bool AddMilliseconds(KL_INT32 n);

 private:
  bool AddDays64(KL_INT64 n);
  bool AddHours64(KL_INT64 n);
  bool AddMinutes64(KL_INT64 n);
  bool AddSeconds64(KL_INT64 n);

  KL_INT32 year_ = 1;
  KL_UINT8 month_ = 1;
  KL_UINT8 day_ = 1;
  KL_UINT8 hour_ = 0;
  KL_UINT8 minute_ = 0;
  KL_UINT8 second_ = 0;
  KL_UINT16 millisecond_ = 0;
};

#endif  // XFA_FOUNDATION_DATES_CKL_CALENDARDATETIME_H_
