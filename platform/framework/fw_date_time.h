// FwOleDateTime: a date and time as a count of days since 30 December 1899
// (the integer part; before that day it counts backwards) plus the time of
// day as a fraction, with a validity status.
#ifndef PLATFORM_FRAMEWORK_FW_DATE_TIME_H_
#define PLATFORM_FRAMEWORK_FW_DATE_TIME_H_

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

typedef double DATE;

class FwOleDateTime {
 public:
  enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

  // 30 December 1899, midnight.
  FwOleDateTime() = default;
  // An invalid date or time (years 100 to 9999, months 1 to 12, days of
  // that month, hours 0 to 23, minutes and seconds 0 to 59) makes the
  // value invalid.
  FwOleDateTime(int year, int month, int day, int hour, int minute, int second);
  explicit FwOleDateTime(const SYSTEMTIME& time);

  // The local time now, from the layer's clock.
  static FwOleDateTime GetCurrentTime();

  // 0 on success; 1 (and the value invalid) for an invalid date or time.
  int SetDateTime(int year, int month, int day, int hour, int minute, int second);
  int SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }
  int SetTime(int hour, int minute, int second) {
    return SetDateTime(1899, 12, 30, hour, minute, second);
  }
  DateTimeStatus GetStatus() const { return m_status; }
  void SetStatus(DateTimeStatus status) { m_status = status; }

  // -1 for a value that is not valid.
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  // 1 = Sunday ... 7 = Saturday.
  int GetDayOfWeek() const;
  // 1 = 1 January.
  int GetDayOfYear() const;
  // FALSE for a value that is not valid.
  BOOL GetAsSystemTime(SYSTEMTIME& time) const;

  // The value through the C library's strftime conversions in the "C"
  // locale (%a %A %b %B %c %C %d %D %e %F %g %G %h %H %I %j %m %M %n %p %r
  // %R %S %t %T %u %U %V %w %W %x %X %y %Y %%); other text is copied as it
  // stands. Empty for a value that is not valid, a null format, or a
  // format with any other conversion (time zones included: the value has
  // none) or a lone % at its end.
  CKL_WideString Format(const char16_t* format) const;

  bool operator==(const FwOleDateTime& other) const;
  bool operator<(const FwOleDateTime& other) const;

  DATE m_dt = 0;
  DateTimeStatus m_status = valid;

 private:
  struct Parts {
    int year, month, day, hour, minute, second, day_of_week, day_of_year;
  };
  bool Split(Parts* parts) const;
};

#endif  // PLATFORM_FRAMEWORK_FW_DATE_TIME_H_
