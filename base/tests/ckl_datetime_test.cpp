#include "base/ckl_datetime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

#include "base/kl_date.h"

namespace ckl_datetime_test {

namespace {

std::string Str(const CKL_ByteString& bytes) { return std::string(bytes, bytes.GetLength()); }

CKL_DateTime Make(int year, int month, int day, int hour, int minute, int second, int tz_hour = 0,
                  int tz_minute = 0) {
  CKL_DateTime d;
  d.year = static_cast<KL_INT16>(year);
  d.month = static_cast<KL_UINT8>(month);
  d.day = static_cast<KL_UINT8>(day);
  d.hour = static_cast<KL_UINT8>(hour);
  d.minute = static_cast<KL_UINT8>(minute);
  d.second = static_cast<KL_UINT8>(second);
  d.tz_hour = static_cast<KL_INT8>(tz_hour);
  d.tz_minute = static_cast<KL_UINT8>(tz_minute);
  return d;
}

// Runs a test body under a fixed time zone and restores the old one.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    const char* old = getenv("TZ");
    had_old_ = old != nullptr;
    if (had_old_) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (had_old_) {
      setenv("TZ", old_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool had_old_ = false;
  std::string old_;
};

TEST(DateTime, ParsesPdfDatesLeniently) {
  struct Case {
    const char* text;
    const char* result;  // ToPDFDateString of the value after parsing
  };
  // Every parse starts from 1999-12-31 11:22:33 -07'15'.
  const Case cases[] = {
      {"D:20230506070809+05'30'", "D:20230506070809+05'30'"},
      {"D:20230506070809-08'00'", "D:20230506070809-08'00'"},
      {"D:20230506070809-08'00", "D:20230506070809-08'00'"},
      {"20230506070809+01'00'", "D:20230506070809+01'00'"},
      {"D:2023", "D:20231231112233-07'15'"},
      {"D:20230506", "D:20230506112233-07'15'"},
      {"D:2023050607", "D:20230506072233-07'15'"},
      {"D:20230506070809", "D:20230506070809-07'15'"},
      {"D:20230506070809Z", "D:20230506070809+00'00'"},
      {"D:20230506070809Z00'00'", "D:20230506070809+00'00'"},
      {"D:20230506070809+05", "D:20230506070809+05'15'"},
      {"D:20230506070809+0530", "D:20230506070809+05'15'"},
      {"D:20230506070809 +05'30'", "D:20230506070809-07'15'"},
      {"2023-05-06 07:08:09 +05:30", "D:20230506070809-07'15'"},
      {"D:202305", "D:20230531112233-07'15'"},
      {"D:2023051", "D:20230501112233-07'15'"},
      {"D:023", "D:00231231112233-07'15'"},
      {"D:202-05-06", "D:02020506112233-07'15'"},
      {"", "D:19991231112233-07'15'"},
      {"D:", "D:19991231112233-07'15'"},
      {"no digits at all", "D:19991231112233-07'15'"},
      {"D:2023-", "D:20231231112233-07'15'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CKL_DateTime d = Make(1999, 12, 31, 11, 22, 33, -7, 15);
    d.ParsePDFDate(c.text);
    EXPECT_EQ(Str(d.ToPDFDateString()), c.result);
  }
}

// Any text parses to some value, and the arithmetic on whatever fields it
// left (months of 0 or 99 included) finishes.
TEST(DateTime, ArbitraryTextAndFieldsNeverHang) {
  std::mt19937 rng(7);
  const char alphabet[] = "D:0123456789+-'Z -:";
  for (int round = 0; round < 5000; ++round) {
    std::string text;
    const int length = rng() % 30;
    for (int i = 0; i < length; ++i) text += alphabet[rng() % (sizeof(alphabet) - 1)];
    CKL_DateTime d = Make(2020, 6, 15, 12, 0, 0);
    d.ParsePDFDate(CKL_ByteStringView(text.data(), static_cast<int>(text.size())));
    d.AddDays(static_cast<KL_INT16>(rng()));
    d.AddSeconds(static_cast<KL_INT32>(rng()));
    const CKL_DateTime utc = d.ToGMT();
    EXPECT_LT(utc.hour, 24);
    EXPECT_LT(utc.minute, 60);
    EXPECT_LT(utc.second, 60);
  }
}

TEST(DateTime, DisplayFormParsesLikeThePlainForm) {
  CKL_DateTime plain = Make(2000, 1, 1, 0, 0, 0);
  CKL_DateTime display = plain;
  plain.ParsePDFDate("D:20230506070809");
  display.ParsePDFDate("2023-05-06 07:08:09");
  EXPECT_EQ(plain, display);
  EXPECT_EQ(Str(Make(2023, 5, 6, 7, 8, 9, -8, 0).ToDisplayString()), "2023-05-06 07:08:09 -08:00");
  EXPECT_EQ(Str(Make(2023, 5, 6, 7, 8, 9, 5, 30).ToDisplayString()), "2023-05-06 07:08:09 +05:30");
}

TEST(DateTime, FormatsZones) {
  EXPECT_EQ(Str(Make(2023, 1, 2, 3, 4, 5, 5, 30).ToPDFDateString()), "D:20230102030405+05'30'");
  EXPECT_EQ(Str(Make(2023, 1, 2, 3, 4, 5).ToPDFDateString()), "D:20230102030405+00'00'");
  EXPECT_EQ(Str(Make(2023, 1, 2, 3, 4, 5, 0, 30).ToPDFDateString()), "D:20230102030405+00'30'");
  EXPECT_EQ(Str(Make(2023, 1, 2, 3, 4, 5, -3, 30).ToPDFDateString()), "D:20230102030405-03'30'");
  EXPECT_EQ(Str(Make(987, 1, 2, 3, 4, 5).ToPDFDateString()), "D:09870102030405+00'00'");
}

TEST(DateTime, ParsedFromStringKeepsTheCurrentTimeForMissingFields) {
  ScopedTimeZone zone("UTC0");
  const CKL_DateTime now;
  const CKL_DateTime year_only(CKL_ByteString("D:2023"));
  EXPECT_EQ(year_only.year, 2023);
  // The two "now" readings could straddle a second or a day; allow that.
  CKL_DateTime expected = now;
  expected.year = 2023;
  EXPECT_LE(std::abs(year_only.ToTimeT() - expected.ToTimeT()), 2);
  EXPECT_EQ(year_only.tz_hour, 0);
}

TEST(DateTime, AddDays) {
  struct Case {
    int y, m, d;
    int days;
    int ey, em, ed;
  };
  const Case cases[] = {
      {2023, 2, 28, 1, 2023, 3, 1},      {2024, 2, 28, 1, 2024, 2, 29},
      {2024, 2, 29, 365, 2025, 2, 28},   {2024, 2, 29, 366, 2025, 3, 1},
      {2024, 2, 29, 1461, 2028, 2, 29},  {2028, 2, 29, -1461, 2024, 2, 29},
      {2023, 12, 31, 1, 2024, 1, 1},     {2023, 1, 31, 1, 2023, 2, 1},
      {2023, 3, 1, -1, 2023, 2, 28},     {2024, 3, 1, -1, 2024, 2, 29},
      {2000, 1, 1, -1, 1999, 12, 31},    {2024, 3, 1, -365, 2023, 3, 2},
      {2025, 2, 28, -365, 2024, 2, 29},  {2000, 1, 1, 32767, 2089, 9, 17},
      {2000, 1, 1, -32768, 1910, 4, 15}, {1900, 2, 28, 1, 1900, 3, 1},
      {2000, 2, 28, 1, 2000, 2, 29},     {2023, 6, 15, 0, 2023, 6, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d << " + " << c.days);
    CKL_DateTime d = Make(c.y, c.m, c.d, 12, 0, 0);
    d.AddDays(static_cast<KL_INT16>(c.days));
    EXPECT_EQ(d, Make(c.ey, c.em, c.ed, 12, 0, 0));
  }
}

// AddDays agrees with the C library's calendar from every day of four years
// (leap days included) over spans that cross several Februaries.
TEST(DateTime, AddDaysMatchesTimegm) {
  const int spans[] = {-32768, -2922, -1461, -1460, -1096, -731, -366, -365, -60,  -29,  -1,
                       1,      28,    59,    365,   366,   730,  1095, 1460, 1461, 2922, 32767};
  for (int start = 0; start < 4 * 366; ++start) {
    tm base{};
    base.tm_year = 2023 - 1900;
    base.tm_mday = 1 + start;
    base.tm_hour = 12;
    const time_t base_t = timegm(&base);
    tm from{};
    gmtime_r(&base_t, &from);
    for (int days : spans) {
      const time_t target_t = base_t + time_t{days} * 86400;
      tm to{};
      gmtime_r(&target_t, &to);
      CKL_DateTime d = Make(from.tm_year + 1900, from.tm_mon + 1, from.tm_mday, 12, 0, 0);
      d.AddDays(static_cast<KL_INT16>(days));
      ASSERT_EQ(Str(d.ToPDFDateString()),
                Str(Make(to.tm_year + 1900, to.tm_mon + 1, to.tm_mday, 12, 0, 0).ToPDFDateString()))
          << from.tm_year + 1900 << "-" << from.tm_mon + 1 << "-" << from.tm_mday << " + " << days;
    }
  }
}

TEST(DateTime, AddSeconds) {
  CKL_DateTime d = Make(2000, 1, 1, 0, 0, 0, 3, 0);
  d.AddSeconds(-1);
  EXPECT_EQ(d, Make(1999, 12, 31, 23, 59, 59, 3, 0));
  d.AddSeconds(1);
  EXPECT_EQ(d, Make(2000, 1, 1, 0, 0, 0, 3, 0));
  d.AddSeconds(86400 * 60 + 3661);
  EXPECT_EQ(d, Make(2000, 3, 1, 1, 1, 1, 3, 0));
  d.AddSeconds(0);
  EXPECT_EQ(d, Make(2000, 3, 1, 1, 1, 1, 3, 0));

  // The extremes of a 32-bit count, with a time of day that would push the
  // sum past 32 bits.
  CKL_DateTime late = Make(2000, 1, 1, 23, 59, 59);
  late.AddSeconds(0x7fffffff);
  EXPECT_EQ(late, Make(2068, 1, 20, 3, 14, 6));
  CKL_DateTime early = Make(2000, 1, 1, 0, 0, 0);
  early.AddSeconds(-0x7fffffff - 1);
  EXPECT_EQ(early, Make(1931, 12, 13, 20, 45, 52));
}

TEST(DateTime, ToGMT) {
  EXPECT_EQ(Make(2023, 12, 31, 23, 30, 0, -1, 0).ToGMT(), Make(2024, 1, 1, 0, 30, 0));
  EXPECT_EQ(Make(2024, 1, 1, 0, 30, 0, 1, 0).ToGMT(), Make(2023, 12, 31, 23, 30, 0));
  EXPECT_EQ(Make(2024, 3, 1, 2, 0, 0, 5, 30).ToGMT(), Make(2024, 2, 29, 20, 30, 0));
  EXPECT_EQ(Make(2023, 3, 1, 2, 0, 0, 5, 30).ToGMT(), Make(2023, 2, 28, 20, 30, 0));
  EXPECT_EQ(Make(2024, 2, 28, 20, 0, 0, -3, 30).ToGMT(), Make(2024, 2, 28, 23, 30, 0));
  EXPECT_EQ(Make(2024, 2, 28, 22, 0, 0, -3, 30).ToGMT(), Make(2024, 2, 29, 1, 30, 0));
}

TEST(DateTime, ComparesInstants) {
  const CKL_DateTime ten_plus_two = Make(2023, 6, 1, 10, 0, 0, 2, 0);
  const CKL_DateTime eight_utc = Make(2023, 6, 1, 8, 0, 0);
  EXPECT_FALSE(ten_plus_two == eight_utc);
  EXPECT_TRUE(ten_plus_two != eight_utc);
  EXPECT_TRUE(ten_plus_two >= eight_utc);
  EXPECT_TRUE(ten_plus_two <= eight_utc);
  EXPECT_FALSE(ten_plus_two > eight_utc);
  EXPECT_FALSE(ten_plus_two < eight_utc);

  const CKL_DateTime later = Make(2023, 6, 1, 8, 0, 1);
  EXPECT_TRUE(ten_plus_two < later);
  EXPECT_TRUE(later > ten_plus_two);
  // The date decides before the time: 1 Jan 00:30 +01'00' is 31 Dec UTC.
  EXPECT_TRUE(Make(2024, 1, 1, 0, 30, 0, 1, 0) < Make(2023, 12, 31, 23, 59, 0));
}

TEST(DateTime, CurrentTimeUsesTheOffsetInForce) {
  const struct {
    const char* zone;
    int winter_hours, winter_minutes, summer_hours, summer_minutes;
  } zones[] = {
      {"UTC0", 0, 0, 0, 0},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1, 0, 2, 0},
      {"NST3:30NDT,M3.2.0,M11.1.0", -3, 30, -2, 30},
      {"IST-5:30", 5, 30, 5, 30},
  };
  for (const auto& z : zones) {
    SCOPED_TRACE(z.zone);
    ScopedTimeZone zone(z.zone);
    const CKL_DateTime winter(SYSTEMTIME{2023, 1, 0, 15, 12, 0, 0, 0});
    EXPECT_EQ(winter.tz_hour, z.winter_hours);
    EXPECT_EQ(winter.tz_minute, z.winter_minutes);
    const CKL_DateTime summer(SYSTEMTIME{2023, 7, 0, 15, 12, 0, 0, 0});
    EXPECT_EQ(summer.tz_hour, z.summer_hours);
    EXPECT_EQ(summer.tz_minute, z.summer_minutes);
    EXPECT_EQ(Str(summer.ToPDFDateString()).substr(0, 16), "D:20230715120000");

    // The current time names the current instant.
    const CKL_DateTime now;
    const time_t t = time(nullptr);
    EXPECT_LE(std::abs(now.ToTimeT() - t), 2);
    const CKL_DateTime utc = now.ToGMT();
    tm fields{};
    fields.tm_year = utc.year - 1900;
    fields.tm_mon = utc.month - 1;
    fields.tm_mday = utc.day;
    fields.tm_hour = utc.hour;
    fields.tm_min = utc.minute;
    fields.tm_sec = utc.second;
    EXPECT_LE(std::abs(timegm(&fields) - t), 2);
  }
}

TEST(DateTime, SystemTimeConversions) {
  ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  SYSTEMTIME st{2024, 2, 4, 29, 13, 14, 15, 999};
  const CKL_DateTime d(st);
  EXPECT_EQ(d, Make(2024, 2, 29, 13, 14, 15, 1, 0));

  SYSTEMTIME out{};
  d.ToSystemTime(out);
  EXPECT_EQ(out.wYear, 2024);
  EXPECT_EQ(out.wMonth, 2);
  EXPECT_EQ(out.wDayOfWeek, 4);  // a Thursday
  EXPECT_EQ(out.wDay, 29);
  EXPECT_EQ(out.wHour, 13);
  EXPECT_EQ(out.wMinute, 14);
  EXPECT_EQ(out.wSecond, 15);
  EXPECT_EQ(out.wMilliseconds, 0);

  // Out-of-range fields come back normalised.
  Make(2023, 13, 32, 25, 0, 0).ToSystemTime(out);
  EXPECT_EQ(out.wYear, 2024);
  EXPECT_EQ(out.wMonth, 2);
  EXPECT_EQ(out.wDay, 2);
  EXPECT_EQ(out.wHour, 1);

  // The PDF date of a record and back.
  const CKL_DateTime parsed(CKL_ByteString("D:20230715120000+02'00'"));
  parsed.ToSystemTime(out);
  EXPECT_EQ(out.wMonth, 7);
  EXPECT_EQ(out.wDay, 15);
  EXPECT_EQ(out.wHour, 12);
  EXPECT_EQ(Str(CKL_DateTime(out).ToPDFDateString()), "D:20230715120000+02'00'");
}

// ToSystemTime finds local fields without asking mktime (which re-reads the
// zone file each call); it must give what mktime and localtime_r give, in
// and around both daylight changes (the skipped hour, the repeated hour),
// for out-of-range fields and in a zone set after the first date was made.
TEST(DateTime, SystemTimeMatchesTheCLibraryAcrossZoneChanges) {
  const char* zones[] = {"CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0", "UTC0",
                         "<+0530>-5:30", "AEST-10AEDT,M10.1.0,M4.1.0/3"};
  struct Fields {
    int year, month, day, hour, minute, second;
  };
  const Fields fields[] = {
      {2024, 3, 31, 1, 59, 59},   {2024, 3, 31, 2, 30, 0}, {2024, 3, 31, 3, 0, 0},
      {2024, 10, 27, 2, 30, 0},   {2024, 10, 27, 3, 0, 0}, {2024, 3, 10, 2, 15, 0},
      {2024, 11, 3, 1, 30, 0},    {2024, 10, 6, 2, 30, 0}, {2024, 4, 7, 2, 30, 0},
      {2023, 13, 32, 25, 61, 61}, {1970, 1, 1, 0, 0, 0},   {1969, 12, 31, 23, 59, 59},
      {2038, 1, 19, 3, 14, 8},    {1900, 2, 29, 12, 0, 0}, {2024, 0, 0, 0, 0, 0}};
  for (const char* name : zones) {
    ScopedTimeZone zone(name);
    for (const Fields& f : fields) {
      const CKL_DateTime d = Make(f.year, f.month, f.day, f.hour, f.minute, f.second);
      SYSTEMTIME expected{1, 1, 1, 1, 1, 1, 1, 1};
      tm local{};
      const time_t t = d.ToTimeT();
      if (t != static_cast<time_t>(-1) && localtime_r(&t, &local)) {
        expected.wYear = static_cast<KL_WORD>(local.tm_year + 1900);
        expected.wMonth = static_cast<KL_WORD>(local.tm_mon + 1);
        expected.wDayOfWeek = static_cast<KL_WORD>(local.tm_wday);
        expected.wDay = static_cast<KL_WORD>(local.tm_mday);
        expected.wHour = static_cast<KL_WORD>(local.tm_hour);
        expected.wMinute = static_cast<KL_WORD>(local.tm_min);
        expected.wSecond = static_cast<KL_WORD>(local.tm_sec);
        expected.wMilliseconds = 0;
      }
      SYSTEMTIME out{1, 1, 1, 1, 1, 1, 1, 1};
      d.ToSystemTime(out);
      SCOPED_TRACE(std::string(name) + " " + Str(d.ToPDFDateString()));
      EXPECT_EQ(out.wYear, expected.wYear);
      EXPECT_EQ(out.wMonth, expected.wMonth);
      EXPECT_EQ(out.wDayOfWeek, expected.wDayOfWeek);
      EXPECT_EQ(out.wDay, expected.wDay);
      EXPECT_EQ(out.wHour, expected.wHour);
      EXPECT_EQ(out.wMinute, expected.wMinute);
      EXPECT_EQ(out.wSecond, expected.wSecond);
      EXPECT_EQ(out.wMilliseconds, expected.wMilliseconds);
    }
    // The current time takes the zone set last.
    const CKL_DateTime now;
    tm now_local{};
    const time_t now_t = time(nullptr);
    localtime_r(&now_t, &now_local);
    EXPECT_EQ(KL_DateZoneSeconds(now.tz_hour, now.tz_minute), now_local.tm_gmtoff);
  }
}

}  // namespace

}  // namespace ckl_datetime_test
