// Typed dates read by format, loosely and by the engine, in four zones with
// the clock fixed at 15 July 2023, 12:34:56 UTC.
#include <string>

#include <gtest/gtest.h>

#include "js/api/jsapi_datetext.h"
#include "js/api/tests/js_api_datezones.h"
#include "js/api/tests/js_api_test_host.h"
#include "js/engine/js_engine.h"

namespace js_api_test {
namespace {

// Fields of an expected local time; kNow takes the field from the clock.
constexpr int kNow = -1;

struct Expected {
  int year, month, day, hour, minute, second;
};

std::string Describe(double t) {
  if (JSEngine_IsNaN(t)) return "NaN";
  char text[64];
  std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", JSEngine_YearFromTime(t),
                JSEngine_MonthFromTime(t) + 1, JSEngine_DateFromTime(t), JSEngine_HourFromTime(t),
                JSEngine_MinFromTime(t), JSEngine_SecFromTime(t));
  return text;
}

class DateText : public ::testing::TestWithParam<DateZone> {
 protected:
  void SetUp() override { zone_ = std::make_unique<ZoneClock>(GetParam()); }
  void TearDown() override { zone_.reset(); }

  std::string Expect(const Expected& e) const {
    const DateZone& zone = GetParam();
    char text[64];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d",
                  e.year == kNow ? 2023 : e.year, e.month == kNow ? 7 : e.month,
                  e.day == kNow ? zone.localDay : e.day, e.hour == kNow ? zone.localHour : e.hour,
                  e.minute == kNow ? 34 : e.minute, e.second == kNow ? 56 : e.second);
    return text;
  }

 private:
  std::unique_ptr<ZoneClock> zone_;
};

TEST_P(DateText, ParseDateThreePasses) {
  constexpr int N = kNow;
  struct Case {
    const char* value;
    const char* format;
    Expected expected;
    int32_t failed;
  } cases[] = {
      {"1/2/24", "m/d/yy", {2024, 1, 2, 0, 0, 0}, 0},
      {"12/25/2024", "m/d/yy", {2024, 12, 25, 0, 0, 0}, 0},
      {"1/2/99", "m/d/yy", {2099, 1, 2, 0, 0, 0}, 0},
      {"jan 5, 2024", "mmm d, yyyy", {2024, 1, 5, 0, 0, 0}, 0},
      {"12 5, 2024", "mmm d, yyyy", {2024, 12, 5, 0, 0, 0}, 0},  // digits for mmm
      {"Sept 5, 2024", "mmmm d, yyyy", {2024, 9, 5, 0, 0, 0}, 0},
      {"ju 5, 2024", "mmmm d, yyyy", {2024, 6, 5, 0, 0, 0}, 0},  // the first name with "ju"
      // No letters give January with nothing read: the format fails and the
      // loose pass reads the numbers at the current time of day.
      {"3 5, 2024", "mmmm d, yyyy", {2024, 3, 5, N, N, N}, 0},
      {"1/2/24 3:05 pm", "m/d/yy h:MM tt", {2024, 1, 2, 15, 5, 0}, 0},
      {"1/2/24 12:30 pm", "m/d/yy h:MM tt", {2024, 1, 2, 12, 30, 0}, 0},
      {"1/2/24 12:30 am", "m/d/yy h:MM tt", {2024, 1, 2, 12, 30, 0}, 0},
      {"1/2/24 3:05 PM", "m/d/yy h:MM tt", {2024, 1, 2, 3, 5, 0}, 0},  // lower case only
      {"3:05 p", "h:MM tt", {2023, 7, N, 3, 5, 0}, 0},                 // "m" past the end reads 0
      {"3:05 p", "h:MM t", {2023, 7, N, 15, 5, 0}, 0},
      {"1/2", "m/d/yy", {2023, 1, 2, 0, 0, 0}, 0},  // the value ends: current year
      {"1/2/24extra", "m/d/yy", {2024, 1, 2, 0, 0, 0}, 0},
      {"40/40/40", "m/d/yy", {N, N, N, N, N, N}, 1},
      {"2024-03-05", "m/d/yy", {2024, 3, 5, N, N, N}, 0},
      {"hello", "m/d/yy", {N, N, N, N, N, N}, 1},
      {"24:00", "HH:MM", {2023, 7, 16, 0, 0, 0}, 0},  // midnight at the end of the day
      {"23:60:60", "HH:MM:ss", {2023, 7, 16, 0, 1, 0}, 0},
      {"25", "HH", {N, N, N, N, N, N}, 1},
      {"2/30/24", "m/d/yy", {2024, 3, 1, 0, 0, 0}, 0},  // rolls into March
      {"yy2024", "yyyyyy", {2024, 7, N, 0, 0, 0}, 0},   // longer runs are literals
      {"024", "yyy", {N, N, N, N, N, N}, 1},
      {"5 Foo 2024", "d mmm yyyy", {N, N, N, N, N, N}, 1},
      {"Fri 7/14/23", "ddd m/d/yy", {2023, 7, 14, 0, 0, 0}, 0},
      // Loose pass: counts and the colon.
      {"12:30:45", "x", {2023, 7, N, 12, 30, 45}, 0},
      {"7:08", "x", {2023, 7, N, 7, 8, 0}, 0},
      {"7/4/2023 9:15", "x", {2023, 7, 4, 9, 15, 0}, 0},
      {"7/4 9:15:30", "x", {2023, 7, 4, 9, 15, 30}, 0},  // five numbers, second reading
      {"1/31/2024 10:30:15", "x", {2024, 1, 31, 10, 30, 15}, 0},
      {"5/6 7:08", "x", {2023, 5, 6, 7, 8, 0}, 0},
      {"25/12/2024", "x", {2024, 12, 25, N, N, N}, 0},
      {"1/2/24", "x", {N, N, N, N, N, N}, 1},  // a year of 31 or less never qualifies
      {"13", "mm", {N, N, N, N, N, N}, 1},
      {"5/6/2024 1 2", "x", {2024, 5, 6, N, N, N}, 1},  // four numbers, no colon
  };
  for (const Case& test : cases) {
    int32_t failed = 7;
    const double t = JSApi_ParseDate(CKL_WideString::FromUTF8(test.value),
                                     CKL_WideString::FromUTF8(test.format), failed);
    EXPECT_EQ(Describe(t), Expect(test.expected)) << test.value << " as " << test.format;
    EXPECT_EQ(failed, test.failed) << test.value << " as " << test.format;
  }
}

TEST_P(DateText, EmptyValueOrFormatIsNowAndLeavesFailed) {
  for (const auto& [value, format] :
       {std::pair{u"", u"m/d/yy"}, std::pair{u"1/2/24", u""}, std::pair{u"", u""}}) {
    int32_t failed = 7;
    const double t = JSApi_ParseDate(value, format, failed);
    EXPECT_EQ(Describe(t), Expect({kNow, kNow, kNow, kNow, kNow, kNow}));
    EXPECT_EQ(failed, 7);
  }
}

TEST_P(DateText, FormatPassAloneGivesZeroOnFailure) {
  int32_t failed = 0;
  EXPECT_EQ(JSApi_ParseDateWithFormat(u"x", u"m", failed), 0);
  EXPECT_EQ(failed, 1);
  failed = 0;
  EXPECT_EQ(Describe(JSApi_ParseDateLoose(u"nothing", failed)),
            Expect({kNow, kNow, kNow, kNow, kNow, kNow}));
  EXPECT_EQ(failed, 1);
}

TEST_P(DateText, EngineDateText) {
  struct Case {
    const char16_t* text;
    const char* expected;  // null: the engine's parser of the text
  } cases[] = {
      {u"Tue Jan 02 10:00:00 GMT+0800 2024", "2024-01-02 10:00:00"},
      {u"Xyz Dec 31 23:59:59 GMT-0500 1999", "1999-12-31 23:59:59"},
      {u"Tue Jan 02 2024", "1970-01-01 00:00:00"},
      {u"Tue Jan 02 10:00::00 GMT+0800 2024", "1970-01-01 00:00:00"},
      {u"", "1970-01-01 00:00:00"},
      {u"Tue jan 02 10:00:00 GMT+0800 2024", nullptr},  // case-sensitive names
      {u"Tue 1 02 10:00:00 x 2024", nullptr},
  };
  for (const Case& test : cases) {
    const double t = JSApi_ParseEngineDateText(test.text);
    if (test.expected && std::string(test.expected).starts_with("1970")) {
      EXPECT_EQ(t, 0) << Narrow(test.text);
    } else if (test.expected) {
      EXPECT_EQ(Describe(t), test.expected) << Narrow(test.text);
    } else {
      EXPECT_EQ(Describe(t), Describe(JSEngine_ParseDate(test.text))) << Narrow(test.text);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Zones, DateText, ::testing::ValuesIn(kDateZones),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DateNumbers, DateAndTimeFromNumbers) {
  struct DateCase {
    int count, x1, x2, x3;
    bool ok;
    int year, month, day;
  } dates[] = {
      {2, 0, 5, 0, false, 1, 1, 1},          {2, 12, 31, 0, true, 1, 12, 31},
      {2, 13, 12, 0, true, 1, 12, 13},       {2, 32, 1, 0, false, 1, 1, 1},
      {3, 2024, 3, 5, true, 2024, 3, 5},     {3, 1, 2, 24, false, 1, 1, 1},
      {3, 25, 12, 2024, true, 2024, 12, 25}, {3, 0, 5, 2024, false, 1, 1, 1},
      {3, 13, 13, 2024, false, 1, 1, 1},     {1, 5, 0, 0, false, 1, 1, 1},
      {6, 1, 2, 2024, true, 2024, 1, 2},
  };
  for (const DateCase& test : dates) {
    int year = 1, month = 1, day = 1;
    EXPECT_EQ(JSApi_DateFromNumbers(test.count, test.x1, test.x2, test.x3, year, month, day),
              test.ok)
        << test.count << ": " << test.x1 << " " << test.x2 << " " << test.x3;
    EXPECT_EQ(year * 10000 + month * 100 + day, test.year * 10000 + test.month * 100 + test.day)
        << test.count << ": " << test.x1 << " " << test.x2 << " " << test.x3;
  }
  struct TimeCase {
    int count, a, b, c;
    bool ok;
    int hour, minute, second;
  } times[] = {
      {2, 23, 59, 9, true, 23, 59, 0}, {2, 24, 0, 0, false, 9, 9, 9}, {3, 1, 2, 3, true, 1, 2, 3},
      {3, 1, 2, 60, false, 9, 9, 9},   {1, 5, 0, 0, false, 9, 9, 9},  {4, 1, 2, 3, false, 9, 9, 9},
  };
  for (const TimeCase& test : times) {
    int hour = 9, minute = 9, second = 9;
    EXPECT_EQ(JSApi_TimeFromNumbers(test.count, test.a, test.b, test.c, hour, minute, second),
              test.ok);
    EXPECT_EQ(hour * 10000 + minute * 100 + second,
              test.hour * 10000 + test.minute * 100 + test.second);
  }
}

TEST(DateNumbers, ParseLetters) {
  struct Case {
    const char16_t* text;
    int start;
    const char* letters;
  } cases[] = {
      {u"ab12", 0, "ab"}, {u"ab12", 1, "b"},   {u"ab", 5, ""},
      {u"1a", 0, ""},     {u"\u00e9a", 0, ""}, {u"Sept 5", 0, "Sept"},
  };
  for (const Case& test : cases) {
    int count = -1;
    EXPECT_EQ(Narrow(JSApi_ParseLetters(test.text, test.start, count)), test.letters);
    EXPECT_EQ(count, static_cast<int>(std::string(test.letters).size()));
  }
}

}  // namespace
}  // namespace js_api_test
