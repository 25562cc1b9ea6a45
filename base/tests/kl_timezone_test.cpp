#include "base/kl_timezone.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct RuleCase {
  const char* zone;
  int year;
  KL_INT32 bias;
  KL_INT32 daylight_bias;
  // Daylight start and standard start: month, weekday, week, hour.
  int dst[4];
  int std[4];
  const char* standard_name;
};

// Rules read from tzdata files and from POSIX rules, including a southern
// zone, a zone without daylight time and a half-hour offset.
const RuleCase kRuleCases[] = {
    {"Europe/Berlin", 2025, -60, -60, {3, 0, 5, 2}, {10, 0, 5, 3}, "CET"},
    {"Europe/Berlin", 1993, -60, -60, {3, 0, 5, 2}, {9, 0, 5, 3}, "CET"},
    {"America/New_York", 2025, 300, -60, {3, 0, 2, 2}, {11, 0, 1, 2}, "EST"},
    {"America/New_York", 2000, 300, -60, {4, 0, 1, 2}, {10, 0, 5, 2}, "EST"},
    {"Australia/Sydney", 2025, -600, -60, {10, 0, 1, 2}, {4, 0, 1, 3}, "AEST"},
    {"Asia/Kolkata", 2025, -330, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, "IST"},
    {"UTC", 2025, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, "UTC"},
    {"CET-1CEST,M3.5.0,M10.5.0/3", 2031, -60, -60, {3, 0, 5, 2}, {10, 0, 5, 3}, "CET"},
    {"<+0530>-5:30", 2025, -330, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, "+0530"},
    {"Europe/Berlin", 2060, -60, -60, {3, 0, 5, 2}, {10, 0, 5, 3}, "CET"},
};

TEST(KlTimeZoneRecord, RulesOfZonesAndYears) {
  for (const RuleCase& c : kRuleCases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.year));
    KL_TimeZoneRecord r;
    ASSERT_TRUE(KL_GetTimeZoneRecord(c.zone, c.year, &r));
    EXPECT_EQ(r.bias, c.bias);
    EXPECT_EQ(r.standard_bias, 0);
    EXPECT_EQ(r.daylight_bias, c.daylight_bias);
    EXPECT_EQ(r.daylight_date.wMonth, c.dst[0]);
    EXPECT_EQ(r.standard_date.wMonth, c.std[0]);
    if (c.dst[0]) {
      EXPECT_EQ(r.daylight_date.wDayOfWeek, c.dst[1]);
      EXPECT_EQ(r.daylight_date.wDay, c.dst[2]);
      EXPECT_EQ(r.daylight_date.wHour, c.dst[3]);
      EXPECT_EQ(r.standard_date.wDayOfWeek, c.std[1]);
      EXPECT_EQ(r.standard_date.wDay, c.std[2]);
      EXPECT_EQ(r.standard_date.wHour, c.std[3]);
      EXPECT_EQ(r.daylight_date.wYear, 0);
    }
    EXPECT_STREQ(r.standard_name, c.standard_name);
  }
}

TEST(KlTimeZoneRecord, UnreadableZonesGiveUtcAndFalse) {
  for (const char* zone : {"No/Such_Zone", "../../etc/passwd", "X"}) {
    KL_TimeZoneRecord r;
    EXPECT_FALSE(KL_GetTimeZoneRecord(zone, 2025, &r)) << zone;
    EXPECT_EQ(r.bias, 0);
    EXPECT_EQ(r.daylight_date.wMonth, 0);
  }
}

TEST(KlTimeZoneRecord, CivilDayCountsRoundTrip) {
  EXPECT_EQ(KL_DaysFromCivil(1970, 1, 1), 0);
  EXPECT_EQ(KL_DaysFromCivil(1601, 1, 1), -134774);
  EXPECT_EQ(KL_DaysFromCivil(2000, 3, 1), 11017);
  for (KL_INT64 d = -800000; d < 800000; d += 997) {
    KL_INT64 y;
    int m, day;
    KL_CivilFromDays(d, &y, &m, &day);
    EXPECT_EQ(KL_DaysFromCivil(y, m, day), d);
  }
}

}  // namespace
