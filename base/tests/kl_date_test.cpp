#include "base/kl_date.h"

#include <gtest/gtest.h>

namespace {

TEST(CalendarRoutines, LeapYearsAndLengths) {
  struct Case {
    KL_INT16 year;
    bool leap;
  };
  const Case cases[] = {{2023, false}, {2024, true}, {1900, false}, {2000, true},
                        {2100, false}, {2400, true}, {0, true},     {-4, true},
                        {-100, false}, {1, false},   {32767, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(KL_DateIsLeapYear(c.year), c.leap);
    EXPECT_EQ(KL_DateDaysInYear(c.year), c.leap ? 366 : 365);
    EXPECT_EQ(KL_DateDaysInMonth(c.year, 2), c.leap ? 29 : 28);
  }
}

TEST(CalendarRoutines, MonthLengths) {
  const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int total = 0;
  for (int month = 1; month <= 12; ++month) {
    EXPECT_EQ(KL_DateDaysInMonth(2023, month), lengths[month - 1]) << month;
    total += KL_DateDaysInMonth(2023, month);
  }
  EXPECT_EQ(total, 365);
  EXPECT_EQ(KL_DateDaysInMonth(2023, 0), 0);
  EXPECT_EQ(KL_DateDaysInMonth(2023, 13), 0);
  EXPECT_EQ(KL_DateDaysInMonth(2023, 255), 0);
}

TEST(CalendarRoutines, ZoneSeconds) {
  struct Case {
    KL_INT8 hours;
    KL_UINT8 minutes;
    KL_INT32 seconds;
  };
  const Case cases[] = {
      {0, 0, 0},      {5, 30, 19800},    {-8, 0, -28800},    {-3, 30, -12600},     {0, 30, 1800},
      {14, 0, 50400}, {-12, 45, -45900}, {127, 255, 472500}, {-128, 255, -476100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KL_DateZoneSeconds(c.hours, c.minutes), c.seconds)
        << int(c.hours) << ":" << int(c.minutes);
  }
}

}  // namespace
