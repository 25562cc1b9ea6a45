// Calendar functions and the two date-time classes, with Python's datetime
// as the reference for day numbers, weekdays and additions.
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "xfa/foundation/dates/ckl_calendardatetime.h"
#include "xfa/foundation/dates/ckl_calendartimestamp.h"
#include "xfa/foundation/dates/kl_calendar.h"

namespace {

struct Date {
  KL_INT32 year, month, day;
};

Date FromNumber(KL_INT64 number) {
  Date d{};
  KL_DayNumberToDate(number, &d.year, &d.month, &d.day);
  return d;
}

TEST(CalendarTest, LeapYearsAndMonths) {
  EXPECT_TRUE(KL_IsLeapYear(2000));
  EXPECT_TRUE(KL_IsLeapYear(2400));
  EXPECT_FALSE(KL_IsLeapYear(1900));
  EXPECT_FALSE(KL_IsLeapYear(2100));
  EXPECT_TRUE(KL_IsLeapYear(-4));
  EXPECT_EQ(KL_GetDaysInMonth(2012, 2), 29);
  EXPECT_EQ(KL_GetDaysInYear(2011), 365);
  EXPECT_EQ(KL_GetDaysBeforeMonth(2012, 3), 60);
  EXPECT_EQ(KL_GetDaysBeforeMonth(2011, 12), 334);
  // Months outside 1-12 count 0 days and nothing outside the tables is read.
  for (KL_INT32 month : {0, 13, -1, 255}) {
    EXPECT_EQ(KL_GetDaysInMonth(2012, month), 0);
    EXPECT_EQ(KL_GetDaysBeforeMonth(2012, month), 0);
  }
  CKL_CalendarDateTime absent;
  absent.Set(2012, 0, 5, 0, 0, 0, 0);
  EXPECT_EQ(absent.GetDayOfYear(), 5);
  EXPECT_TRUE(absent.AddDays(1));
  CKL_CalendarDateTime late;
  late.Set(2012, 13, 5, 0, 0, 0, 0);
  EXPECT_EQ(late.ToTimestamp(), KL_DateToDayNumber(2012, 1, 5, false) * KL_MS_PER_DAY);
}

TEST(CalendarTest, DayNumbers) {
  const struct {
    KL_INT64 number;
    Date date;
  } cases[] = {{1, {1, 1, 1}},        {1461, {4, 12, 31}}, {146097, {400, 12, 31}},
               {146098, {401, 1, 1}}, {-1, {-1, 12, 31}},  {-365, {-1, 1, 1}},
               {-366, {-2, 12, 31}},  {-1461, {-4, 1, 1}}, {-1462, {-5, 12, 31}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const Date d = FromNumber(c.number);
    EXPECT_EQ(d.year, c.date.year);
    EXPECT_EQ(d.month, c.date.month);
    EXPECT_EQ(d.day, c.date.day);
    EXPECT_EQ(KL_DateToDayNumber(c.date.year, c.date.month, c.date.day, true), c.number);
  }
  EXPECT_EQ(KL_DateToDayNumber(1, 1, 1, false), 0);
  CKL_CalendarDateTime first;
  first.Set(1, 1, 1, 0, 0, 0, 0);
  EXPECT_EQ(first.GetDayOfWeek(), 1);  // a Monday
  CKL_CalendarDateTime before;
  before.Set(-1, 12, 31, 0, 0, 0, 0);
  EXPECT_EQ(before.GetDayOfWeek(), 0);  // the Sunday before
  EXPECT_EQ(before.ToTimestamp(), -KL_MS_PER_DAY);
}

TEST(CalendarTest, Additions) {
  CKL_CalendarDateTime t;
  t.Set(2011, 3, 1, 12, 0, 0, 0);
  EXPECT_TRUE(t.AddDays(-1));
  EXPECT_EQ(t.GetMonth(), 2);
  EXPECT_EQ(t.GetDay(), 28);
  t.Set(2011, 12, 31, 23, 0, 0, 0);
  EXPECT_TRUE(t.AddHours(2));
  EXPECT_EQ(t.GetYear(), 2012);
  EXPECT_EQ(t.GetMonth(), 1);
  EXPECT_EQ(t.GetDay(), 1);
  EXPECT_EQ(t.GetHour(), 1);
  EXPECT_FALSE(t.AddMinutes(0));
  t.Set(1, 1, 15, 0, 0, 0, 0);
  EXPECT_TRUE(t.AddYears(-1));
  EXPECT_EQ(t.GetYear(), -1);
  t.Set(1, 1, 15, 0, 0, 0, 0);
  EXPECT_TRUE(t.AddMonths(-1));
  EXPECT_EQ(t.GetYear(), -1);
  EXPECT_EQ(t.GetMonth(), 12);
  EXPECT_TRUE(t.AddMonths(1));
  EXPECT_EQ(t.GetYear(), 1);
  EXPECT_EQ(t.GetMonth(), 1);
  t.Set(2012, 2, 29, 0, 0, 0, 0);
  EXPECT_TRUE(t.AddYears(1));  // 29 February kept in a common year
  EXPECT_EQ(t.GetDay(), 29);
  t.Set(1, 1, 1, 0, 0, 0, 0);
  EXPECT_TRUE(t.AddDays(-1));
  EXPECT_EQ(t.GetYear(), -1);
  EXPECT_EQ(t.GetDay(), 31);
  EXPECT_TRUE(t.AddMilliseconds(-1));
  EXPECT_EQ(t.GetDay(), 30);
  EXPECT_EQ(t.GetHour(), 23);
  EXPECT_EQ(t.GetMillisecond(), 999);

  CKL_CalendarTimestamp s;
  s.Set(2011, 1, 31, 10, 0, 0, 0);
  EXPECT_TRUE(s.AddMonths(1));
  EXPECT_EQ(s.GetMonth(), 3);
  EXPECT_EQ(s.GetDay(), 3);
  EXPECT_EQ(s.GetHour(), 10);
  EXPECT_FALSE(s.AddYears(0));
  s.SetMilliseconds(-1);
  EXPECT_EQ(s.GetDayNumber(), -1);
  EXPECT_EQ(s.GetDayOfWeek(), 0);
  EXPECT_EQ(s.GetHour(), 23);
  EXPECT_EQ(s.GetMillisecond(), 999);
  s.Set(1, 1, 1, 0, 0, 0, 0);
  EXPECT_TRUE(s.AddYears(-1));
  EXPECT_EQ(s.GetYear(), -1);
  EXPECT_EQ(s.GetMonth(), 1);
}

TEST(CalendarTest, RoundTripThroughTimestamps) {
  CKL_CalendarDateTime t;
  t.Set(1999, 12, 31, 23, 59, 58, 999);
  CKL_CalendarDateTime back;
  back.SetFromTimestamp(t.ToTimestamp());
  EXPECT_EQ(back.GetYear(), 1999);
  EXPECT_EQ(back.GetMonth(), 12);
  EXPECT_EQ(back.GetDay(), 31);
  EXPECT_EQ(back.GetSecond(), 58);
  EXPECT_EQ(back.GetMillisecond(), 999);
  t.Set(-44, 3, 15, 6, 30, 0, 0);
  back.SetFromTimestamp(t.ToTimestamp());
  EXPECT_EQ(back.GetYear(), -44);
  EXPECT_EQ(back.GetMonth(), 3);
  EXPECT_EQ(back.GetDay(), 15);
  EXPECT_EQ(back.GetMinute(), 30);
}

TEST(CalendarTest, AgreesWithPythonDatetime) {
  FILE* pipe = popen("python3 " XFA_FOUNDATION_DIR "/dates/tests/calendar_reference.py", "r");
  if (!pipe) GTEST_SKIP() << "python3 is not available";
  char line[256];
  int dates = 0, sums = 0;
  while (std::fgets(line, sizeof(line), pipe)) {
    if (line[0] == 'D') {
      int y, m, d, weekday;
      long long ordinal;
      ASSERT_EQ(std::sscanf(line + 2, "%d %d %d %lld %d", &y, &m, &d, &ordinal, &weekday), 5);
      ASSERT_EQ(KL_DateToDayNumber(y, m, d, true), ordinal) << line;
      const Date back = FromNumber(ordinal);
      ASSERT_TRUE(back.year == y && back.month == m && back.day == d) << line;
      CKL_CalendarDateTime t;
      t.Set(y, static_cast<KL_UINT8>(m), static_cast<KL_UINT8>(d), 0, 0, 0, 0);
      ASSERT_EQ(t.GetDayOfWeek(), weekday) << line;
      ++dates;
    } else if (line[0] == 'A') {
      int f[7], g[7], n;
      char unit[16];
      ASSERT_EQ(std::sscanf(line + 2, "%d %d %d %d %d %d %d %15s %d %d %d %d %d %d %d %d", &f[0],
                            &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], unit, &n, &g[0], &g[1], &g[2],
                            &g[3], &g[4], &g[5], &g[6]),
                16);
      CKL_CalendarDateTime t;
      t.Set(f[0], static_cast<KL_UINT8>(f[1]), static_cast<KL_UINT8>(f[2]),
            static_cast<KL_UINT8>(f[3]), static_cast<KL_UINT8>(f[4]), static_cast<KL_UINT8>(f[5]),
            static_cast<KL_UINT16>(f[6]));
      CKL_CalendarTimestamp s;
      s.SetMilliseconds(t.ToTimestamp());
      const std::string u = unit;
      if (u == "days") {
        t.AddDays(n), s.AddDays(n);
      } else if (u == "hours") {
        t.AddHours(n), s.AddHours(n);
      } else if (u == "minutes") {
        t.AddMinutes(n), s.AddMinutes(n);
      } else if (u == "seconds") {
        t.AddSeconds(n), s.AddSeconds(n);
      } else {
        t.AddMilliseconds(n), s.AddMilliseconds(n);
      }
      const int got[7] = {t.GetYear(),   t.GetMonth(),  t.GetDay(),        t.GetHour(),
                          t.GetMinute(), t.GetSecond(), t.GetMillisecond()};
      ASSERT_EQ(std::memcmp(got, g, sizeof(got)), 0) << line;
      const int stamp[7] = {s.GetYear(),   s.GetMonth(),  s.GetDay(),        s.GetHour(),
                            s.GetMinute(), s.GetSecond(), s.GetMillisecond()};
      ASSERT_EQ(std::memcmp(stamp, g, sizeof(stamp)), 0) << line;
      ++sums;
    }
  }
  ASSERT_EQ(pclose(pipe), 0);
  EXPECT_EQ(dates, 100000);
  EXPECT_EQ(sums, 20000);
}

}  // namespace
