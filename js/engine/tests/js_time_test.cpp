#include "js/engine/js_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "js/engine/js_datetextparser.h"
#include "js/engine/js_string.h"
#include "js/engine/tests/js_date_testzone.h"

namespace js_time_test {

using namespace JSTime;
using js_date_testzone::FixedZone;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string Narrow(const JSString* text) {
  return text ? std::string(text->Data(), text->Data() + text->length) : "<null>";
}

double Utc(double y, double m, double d, double h = 0, double mi = 0, double s = 0) {
  return TimeClip(MakeDate(MakeDay(y, m, d), MakeTime(h, mi, s, 0)));
}

void ExpectSame(double expected, double actual, const std::string& what) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << what << " gave " << actual;
  } else {
    EXPECT_EQ(expected, actual) << what;
  }
}

TEST(TimeArithmetic, CalendarFields) {
  EXPECT_EQ(YearFromTime(-1), 1969);
  EXPECT_EQ(YearFromTime(0), 1970);
  EXPECT_EQ(YearFromTime(951782400000), 2000);
  EXPECT_EQ(MonthFromTime(951782400000), 1);
  EXPECT_EQ(DateFromTime(951782400000), 29);
  EXPECT_EQ(WeekDay(0), 4);
  EXPECT_EQ(WeekDay(-86400000), 3);
  EXPECT_EQ(YearFromTime(8.64e15), 275760);
  EXPECT_EQ(YearFromTime(-8.64e15), -271821);
  EXPECT_EQ(MonthFromTime(-8.64e15), 3);
  EXPECT_EQ(DateFromTime(-8.64e15), 20);
  EXPECT_EQ(HourFromTime(-1), 23);
  EXPECT_EQ(MinFromTime(-1), 59);
  EXPECT_EQ(SecFromTime(-1), 59);
  EXPECT_EQ(msFromTime(-1), 999);
}

TEST(TimeArithmetic, MakeAndClip) {
  struct Case {
    double value;
    double expected;
    const char* what;
  };
  const Case cases[] = {
      {MakeDay(2000, 1, 29), 11016, "MakeDay(2000, 1, 29)"},
      {MakeDay(2001, -1, 1), 11292, "MakeDay(2001, -1, 1)"},
      {MakeDay(2000, 13, 1), 11354, "MakeDay(2000, 13, 1)"},
      {MakeDay(2000, 0, 0), 10956, "MakeDay(2000, 0, 0)"},
      {MakeDay(1970, 0, 1), 0, "MakeDay(1970, 0, 1)"},
      {MakeDay(kNaN, 0, 1), kNaN, "MakeDay(NaN, 0, 1)"},
      {MakeDay(1e300, 0, 1), kNaN, "MakeDay(1e300, 0, 1)"},
      {MakeDay(2147483648.0, 0, 1), kNaN, "MakeDay(2^31, 0, 1)"},
      {MakeDay(2000, 1e300, 1), kNaN, "MakeDay(2000, 1e300, 1)"},
      {MakeTime(1, 2, 3, 4.9), 3723004, "MakeTime(1, 2, 3, 4.9)"},
      {MakeTime(1, INFINITY, 3, 4), kNaN, "MakeTime(1, inf, 3, 4)"},
      {MakeDate(1, 5), 86400005, "MakeDate(1, 5)"},
      {MakeDate(kNaN, 5), kNaN, "MakeDate(NaN, 5)"},
      {TimeClip(8.64e15), 8.64e15, "TimeClip(8.64e15)"},
      {TimeClip(8.64e15 + 1), kNaN, "TimeClip(8.64e15 + 1)"},
      {TimeClip(-8.64e15 - 1), kNaN, "TimeClip(-8.64e15 - 1)"},
      {TimeClip(-1.5), -1, "TimeClip(-1.5)"},
      {TimeToVarDate(0), 25569, "TimeToVarDate(0)"},
      {VarDateToTime(0), -2209161600000.0, "VarDateToTime(0)"},
      {VarDateToTime(25569), 0, "VarDateToTime(25569)"},
  };
  for (const Case& c : cases) ExpectSame(c.expected, c.value, c.what);
}

// Every operation on the values that would overflow a 32-bit conversion:
// no undefined behaviour, and NaN wherever a field would need converting.
TEST(TimeArithmetic, HostileInputsGiveNaN) {
  const double inputs[] = {kNaN,         INFINITY,     -INFINITY,     1e300,
                           -1e300,       2147483648.0, -2147483648.0, 8.64e15 + 1,
                           -8.64e15 - 1, 8.64e15 - 1,  -8.64e15 + 1,  1e20,
                           -1e20,        4294967296.0, -0.0,          5e-324};
  std::unique_ptr<FixedZone> zone(js_date_testzone::Berlin());
  for (double x : inputs) {
    bool huge = !std::isfinite(x) || std::fabs(x) > 6e19;
    for (double r :
         {Day(x), YearFromTime(x), MonthFromTime(x), DateFromTime(x), WeekDay(x), InLeapYear(x)}) {
      if (huge) {
        EXPECT_TRUE(std::isnan(r)) << x;
      }
    }
    // These must merely be defined.
    (void)TimeWithinDay(x), (void)HourFromTime(x), (void)MinFromTime(x), (void)SecFromTime(x);
    (void)msFromTime(x), (void)TimeClip(x), (void)LocalTime(x), (void)LocalToUTC(x);
    (void)DaylightSavingTA(x), (void)TimeToVarDate(x), (void)VarDateToTime(x);
    for (double y : inputs) {
      (void)MakeDay(x, y, 1), (void)MakeDay(2000, x, y), (void)MakeTime(x, y, x, y);
      (void)MakeDate(x, y);
    }
    char text[130];
    for (JSDateForm form : {JSDateForm::kFull, JSDateForm::kDate, JSDateForm::kTime,
                            JSDateForm::kUTC, JSDateForm::kLocale}) {
      JSDate_FormText(x, form, text);
      if (huge) {
        EXPECT_STREQ(text, "Invalid Date") << x;
      }
    }
    EXPECT_TRUE(std::isnan(MakeDay(2000, 0, 1) + MakeDay(x, 0, 1)) || std::isfinite(x));
  }
}

// Beyond 2^53 ms the time value is rounded; the fields stay consistent with
// the day number instead of failing the engine's internal checks.
TEST(TimeArithmetic, FarYearsStayConsistent) {
  for (double year : {606011060.0, -606011060.0, 1e9, -1e9, 285617.0, 3e6, 1.9e9}) {
    double t = TimeFromYear(static_cast<int64_t>(year));
    double month = MonthFromTime(t);
    double date = DateFromTime(t);
    if (!std::isnan(month)) {
      EXPECT_TRUE(month >= 0 && month <= 11) << year;
      EXPECT_TRUE(date >= 1 && date <= 31) << year;
    }
    (void)MakeDay(year, 0, 1), (void)MakeDay(year, 11, 31);
  }
}

TEST(TimeZone, StandardOffsetAndDaylightRule) {
  // Bias -60, daylight from the second Sunday of March (10 March 2024).
  std::unique_ptr<FixedZone> zone(
      new FixedZone(-60, -60, js_date_testzone::Rule(3, 0, 2), js_date_testzone::Rule(10, 0, 5)));
  EXPECT_EQ(LocalTZA(), 3600000);
  EXPECT_EQ(DaylightSavingTA(Utc(2024, 2, 9, 12)), 0);
  EXPECT_EQ(DaylightSavingTA(Utc(2024, 2, 10)), 3600000);
  EXPECT_EQ(DaylightSavingTA(Utc(2024, 2, 10) - 1), 0);
  EXPECT_EQ(LocalTime(Utc(2024, 6, 1)), Utc(2024, 6, 1, 2));
  EXPECT_EQ(LocalToUTC(Utc(2024, 6, 1, 2)), Utc(2024, 6, 1));
}

// The rule day 5 is the last such weekday, also in a month with four.
TEST(TimeZone, LastWeekdayRule) {
  const SYSTEMTIME last_sunday_october = js_date_testzone::Rule(10, 0, 5);
  const SYSTEMTIME last_sunday_march = js_date_testzone::Rule(3, 0, 5);
  struct Case {
    const SYSTEMTIME* rule;
    int year;
    int month;
    int day;
  };
  const Case cases[] = {
      {&last_sunday_october, 2024, 9, 27},  // four Sundays: 6, 13, 20, 27
      {&last_sunday_october, 2021, 9, 31},  // five Sundays
      {&last_sunday_march, 2027, 2, 28},    // four Sundays
      {&last_sunday_march, 2024, 2, 31},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeFromSystemTime(*c.rule, Utc(c.year, 5, 1)), Utc(c.year, c.month, c.day))
        << c.year;
  }
  std::unique_ptr<FixedZone> zone(js_date_testzone::Berlin());
  EXPECT_EQ(DaylightSavingTA(Utc(2024, 9, 26, 23)), 3600000);
  EXPECT_EQ(DaylightSavingTA(Utc(2024, 9, 27, 0, 0, 1)), 0);
  EXPECT_EQ(DaylightSavingTA(Utc(2027, 2, 28, 0, 0, 1)), 3600000);
  EXPECT_EQ(DaylightSavingTA(Utc(2027, 2, 27, 23)), 0);
}

TEST(TimeZone, SouthernRuleWrapsTheYearEnd) {
  std::unique_ptr<FixedZone> zone(js_date_testzone::Sydney());
  EXPECT_EQ(LocalTZA(), 36000000);
  EXPECT_EQ(DaylightSavingTA(Utc(2025, 0, 15)), 3600000);
  EXPECT_EQ(DaylightSavingTA(Utc(2025, 11, 31)), 3600000);
  EXPECT_EQ(DaylightSavingTA(Utc(2025, 6, 1)), 0);
  // First Sunday of October 2025 is the 5th; of April 2025 the 6th.
  EXPECT_EQ(DaylightSavingTA(Utc(2025, 9, 4, 23)), 0);
  EXPECT_EQ(DaylightSavingTA(Utc(2025, 9, 5)), 3600000);
  EXPECT_EQ(DaylightSavingTA(Utc(2025, 3, 6)), 3600000);
  EXPECT_EQ(DaylightSavingTA(Utc(2025, 3, 6, 0, 0, 1)), 0);
}

TEST(TimeZone, NoZoneInformation) {
  struct Case {
    int result;
    int month;
    double tza;
    double dst;
  };
  // Result 0 or a month-0 rule: no daylight time; an error result: UTC.
  const Case cases[] = {
      {0, 3, -3600000, 0}, {1, 0, -3600000, 0}, {3, 3, 0, 0}, {1, 3, -3600000, 3600000}};
  for (const Case& c : cases) {
    FixedZone zone(60, -60, js_date_testzone::Rule(c.month, 0, 1), js_date_testzone::Rule(12, 0, 1),
                   c.result);
    EXPECT_EQ(LocalTZA(), c.tza) << c.result;
    EXPECT_EQ(DaylightSavingTA(Utc(2024, 6, 1)), c.dst) << c.result;
  }
}

TEST(TimeZone, CurrentTimeComesFromTheSource) {
  FixedZone zone(0, 0, SYSTEMTIME{}, SYSTEMTIME{}, 0, 1234.9);
  EXPECT_EQ(CurrentTimeValue(), 1234);
}

TEST(DateText, Forms) {
  std::unique_ptr<FixedZone> zone(js_date_testzone::EastOneHour());
  struct Case {
    double t;
    JSDateForm form;
    const char* text;
  };
  const Case cases[] = {
      {0, JSDateForm::kFull, "Thu Jan 01 01:00:00 GMT+0100 1970"},
      {0, JSDateForm::kDate, "Thu Jan 01 1970"},
      {0, JSDateForm::kTime, "01:00:00 GMT+0100"},
      {0, JSDateForm::kUTC, "Thu, 01 Jan 1970 00:00:00 UTC"},
      {8.64e15, JSDateForm::kUTC, "Sat, 13 Sep 275760 00:00:00 UTC"},
      {-8.64e15, JSDateForm::kUTC, "Tue, 20 Apr -271821 00:00:00 UTC"},
      {-8.64e15, JSDateForm::kFull, "Tue Apr 20 01:00:00 GMT+0100 -271821"},
      {kNaN, JSDateForm::kFull, "Invalid Date"},
      {kNaN, JSDateForm::kUTC, "Invalid Date"},
      {kNaN, JSDateForm::kLocale, "Invalid Date"},
      {0, JSDateForm::kLocale, "Thu Jan  1 00:00:00 1970"},
      {0, JSDateForm::kLocaleDate, "01/01/70"},
      {-1000, JSDateForm::kLocaleTime, "23:59:59"},
      {8.64e15, JSDateForm::kLocaleDate, "09/13/60"},
  };
  for (const Case& c : cases) {
    char text[130];
    JSDate_FormText(c.t, c.form, text);
    EXPECT_STREQ(text, c.text) << c.t << " form " << static_cast<int>(c.form);
  }
}

TEST(DateText, ZoneWestAndDaylight) {
  std::unique_ptr<FixedZone> zone(js_date_testzone::NewYork());
  char text[130];
  JSDate_FormText(Utc(2024, 6, 4, 16, 30), JSDateForm::kFull, text);
  EXPECT_STREQ(text, "Thu Jul 04 12:30:00 GMT-0400 2024");
  JSDate_FormText(Utc(2024, 0, 1, 3), JSDateForm::kTime, text);
  EXPECT_STREQ(text, "22:00:00 GMT-0500");
}

// TimeText takes local time for all six kinds.
TEST(DateText, TimeTextKinds) {
  std::unique_ptr<FixedZone> zone(js_date_testzone::EastOneHour());
  const char* expected[] = {
      "Thu Jan 01 01:00:00 GMT+0100 1970", "Thu Jan 01 1970", "01:00:00 GMT+0100",
      "Thu Jan  1 01:00:00 1970",          "01/01/70",        "01:00:00"};
  for (int kind = 0; kind < 6; ++kind) {
    EXPECT_EQ(Narrow(TimeText(LocalTime(0), kind)), expected[kind]) << kind;
    EXPECT_EQ(Narrow(TimeText(kNaN, kind)), "Invalid Date") << kind;
  }
}

TEST(DateTextParser, Fields) {
  struct Case {
    const char16_t* text;
    bool ok;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, zone = 0;
  };
  constexpr int kNone = JSDateTextParser::kNoZone;
  const Case cases[] = {
      {u"Thu, 12 May 2011 11:04:46 GMT", true, 2011, 5, 12, 11, 4, 46, 0},
      {u"5/12/2011", true, 2011, 5, 12, 0, 0, 0, kNone},
      {u"2011/5/12", true, 2011, 5, 12, 0, 0, 0, kNone},
      {u"2011-5-12", true, 2011, 5, 12, 0, 0, 0, kNone},
      {u"5/12/13", false},
      {u"0/0/0", false},
      {u"13/13/13", false},
      {u"12/25/2010 5 pm", true, 2010, 12, 25, 17, 0, 0, kNone},
      {u"12/25/2010 12:15 a.m.", true, 2010, 12, 25, 0, 15, 0, kNone},
      {u"12/25/2010 12:15 PM", true, 2010, 12, 25, 12, 15, 0, kNone},
      {u"12/25/2010 13:15 pm", false},
      {u"1/1/2000 10:00 +0530", false},
      {u"1/1/2000 10:00 -0500", true, 2000, 1, 1, 10, 0, 0, 5},
      {u"1/1/2000 10:00 +0100", true, 2000, 1, 1, 10, 0, 0, -1},
      {u"1/1/2000 10:00 GMT+0200", true, 2000, 1, 1, 10, 0, 0, -2},
      {u"1/1/2000 10:00 EST", true, 2000, 1, 1, 10, 0, 0, 5},
      {u"1/1/2000 10:00 EDT", true, 2000, 1, 1, 10, 0, 0, 4},
      {u"1/1/2000 10:00 bst", true, 2000, 1, 1, 10, 0, 0, -1},
      {u"1/1/2000 10:00 nzdt", false},
      {u"1/1/2000 10:00 cet dst", true, 2000, 1, 1, 10, 0, 0, -2},
      {u"1/1/2000 10:00 est dst", true, 2000, 1, 1, 10, 0, 0, 4},
      {u"1/1/2000 10:00 +1300", false},
      {u"Jan 1 99", true, 1999, 1, 1, 0, 0, 0, kNone},
      {u"January 12, 2011 10:30", true, 2011, 1, 12, 10, 30, 0, kNone},
      {u"May 12 10:30 2011", true, 2011, 5, 12, 10, 30, 0, kNone},
      {u"12 May 2011", true, 2011, 5, 12, 0, 0, 0, kNone},
      {u"12-May-2011", true, 2011, 5, 12, 0, 0, 0, kNone},
      {u"Montag, 12. Mai 2011", false},
      {u"Jan (a (nested) comment) 1 2000", true, 2000, 1, 1, 0, 0, 0, kNone},
      {u"Jan 1 2000 (open", false},
      {u"Jan 1 1234567890", false},
      {u"Jan 1 2000 \u00e9t\u00e9", false},
      {u"Jan 1 2000 zp4", false},
      {u"Jan 1", false},
      {u"", false},
      {u"Jan 1 2000 24:00", false},
      {u"Jan 1 2000 10:", false},
      {u"Jan 1 2000 10:00 +", false},
      {u"Sun Feb 30 2000", true, 2000, 2, 30, 0, 0, 0, kNone},
      {u"Thu Jan 01 01:00:00 GMT+0100 1970", true, 1970, 1, 1, 1, 0, 0, -1},
  };
  for (const Case& c : cases) {
    JSDateTextParser parser;
    std::u16string text(c.text);
    ASSERT_EQ(parser.Parse(c.text), c.ok) << std::string(text.begin(), text.end());
    if (!c.ok) continue;
    EXPECT_EQ(parser.year, c.year);
    EXPECT_EQ(parser.month, c.month);
    EXPECT_EQ(parser.day, c.day);
    EXPECT_EQ(parser.hour, c.hour);
    EXPECT_EQ(parser.minute, c.minute);
    EXPECT_EQ(parser.second, c.second);
    EXPECT_EQ(parser.zoneOffset, c.zone) << std::string(text.begin(), text.end());
  }
}

TEST(DateTextParser, TimeValues) {
  std::unique_ptr<FixedZone> zone(js_date_testzone::EastOneHour());
  struct Case {
    const char16_t* text;
    double t;
  };
  const Case cases[] = {
      {u"Thu, 01 Jan 1970 00:00:00 UTC", 0},
      {u"Thu Jan 01 01:00:00 GMT+0100 1970", 0},
      {u"1/1/1970 01:00:00", 0},  // local time
      {u"Thu, 12 May 2011 11:04:46 GMT", 1305198286000},
      {u"Sat, 13 Sep 275760 00:00:00 UTC", 8.64e15},
      {u"Sat, 13 Sep 275760 00:00:01 UTC", kNaN},
      {u"x", kNaN},
  };
  for (const Case& c : cases) {
    std::u16string text(c.text);
    ExpectSame(c.t, ParseDateText(c.text), std::string(text.begin(), text.end()));
  }
}

}  // namespace js_time_test
