#include "platform/system/win_time.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/system/clock.h"
#include "platform/system/tests/reference_script.h"
#include "platform/system/win_kernel.h"

namespace win_time_test {

namespace {

// Installs a virtual clock for one test.
class VirtualClockScope {
 public:
  VirtualClockScope() { plat::SetClock(&clock_); }
  ~VirtualClockScope() { plat::SetClock(nullptr); }
  plat::VirtualClock& clock() { return clock_; }

 private:
  plat::VirtualClock clock_;
};

TEST(VirtualClock, TicksStartFixedMoveOnlyOnAdvanceAndWrap) {
  VirtualClockScope scope;
  EXPECT_EQ(GetTickCount(), 10'000'000u);
  EXPECT_EQ(GetTickCount(), 10'000'000u);
  EXPECT_EQ(timeGetTime(), 10'000'000u);
  LARGE_INTEGER count, frequency;
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(frequency.QuadPart, 10'000'000);
  ASSERT_TRUE(QueryPerformanceCounter(&count));
  EXPECT_EQ(count.QuadPart, 10'000'000LL * 10'000);
  scope.clock().Advance(250);
  EXPECT_EQ(GetTickCount(), 10'000'250u);
  // Past 2^32 ms the 32-bit count wraps to a small number; the 64-bit one
  // goes on.
  scope.clock().Advance((1ull << 32) - 10'000'250 + 17);
  EXPECT_EQ(GetTickCount(), 17u);
  EXPECT_EQ(GetTickCount64(), (1ull << 32) + 17);
  // Callers subtract 32-bit counts across the wrap.
  EXPECT_EQ(static_cast<DWORD>(GetTickCount() - 0xFFFFFFF0u), 33u);
}

TEST(VirtualClock, StartsOnItsDateInUtc) {
  VirtualClockScope scope;
  SYSTEMTIME t;
  GetSystemTime(&t);
  EXPECT_EQ(t.wYear, 2025);
  EXPECT_EQ(t.wMonth, 1);
  EXPECT_EQ(t.wDay, 15);
  EXPECT_EQ(t.wDayOfWeek, 3);
  EXPECT_EQ(t.wHour, 10);
  SYSTEMTIME local;
  GetLocalTime(&local);
  EXPECT_EQ(std::memcmp(&t, &local, sizeof(t)), 0);
  TIME_ZONE_INFORMATION tz;
  EXPECT_EQ(GetTimeZoneInformation(&tz), TIME_ZONE_ID_UNKNOWN);
  EXPECT_EQ(tz.Bias, 0);
  ASSERT_TRUE(scope.clock().SetLocalZone("CET-1CEST,M3.5.0,M10.5.0/3"));
  EXPECT_EQ(GetTimeZoneInformation(&tz), TIME_ZONE_ID_STANDARD);
  EXPECT_EQ(tz.Bias, -60);
  EXPECT_EQ(tz.DaylightBias, -60);
  EXPECT_EQ(tz.StandardBias, 0);
  EXPECT_EQ(tz.DaylightDate.wMonth, 3);
  EXPECT_EQ(tz.DaylightDate.wDay, 5);
  EXPECT_EQ(std::u16string(tz.StandardName), u"CET");
  GetLocalTime(&local);
  EXPECT_EQ(local.wHour, 11);
  EXPECT_FALSE(scope.clock().SetLocalZone("No/Such_Zone"));
}

struct ZoneRow {
  int64_t ms;
  int year, month, day, hour, minute, second, millisecond, weekday;
  DWORD id;
  LONG bias, daylight_bias;
};

std::vector<ZoneRow> ParseZoneRows(const std::vector<std::string>& lines) {
  std::vector<ZoneRow> rows;
  for (const std::string& line : lines) {
    ZoneRow r{};
    long long ms;
    if (std::sscanf(line.c_str(), "%lld %d %d %d %d %d %d %d %d %u %d %d", &ms, &r.year, &r.month,
                    &r.day, &r.hour, &r.minute, &r.second, &r.millisecond, &r.weekday, &r.id,
                    &r.bias, &r.daylight_bias) == 12) {
      r.ms = ms;
      rows.push_back(r);
    }
  }
  return rows;
}

void ExpectRow(const ZoneRow& r, const SYSTEMTIME& local, DWORD id, const TIME_ZONE_INFORMATION& tz,
               const std::string& where) {
  EXPECT_EQ(local.wYear, r.year) << where;
  EXPECT_EQ(local.wMonth, r.month) << where;
  EXPECT_EQ(local.wDay, r.day) << where;
  EXPECT_EQ(local.wHour, r.hour) << where;
  EXPECT_EQ(local.wMinute, r.minute) << where;
  EXPECT_EQ(local.wSecond, r.second) << where;
  EXPECT_EQ(local.wMilliseconds, r.millisecond) << where;
  EXPECT_EQ(local.wDayOfWeek, r.weekday) << where;
  EXPECT_EQ(id, r.id) << where;
  EXPECT_EQ(tz.Bias, r.bias) << where;
  if (r.id == TIME_ZONE_ID_DAYLIGHT) {
    EXPECT_EQ(tz.DaylightBias, r.daylight_bias) << where;
  }
}

TEST(VirtualClock, LocalTimeAndZoneRecordAgreeWithZoneinfo) {
  if (!plat_test::HavePython()) GTEST_SKIP() << "python3 with zoneinfo is missing";
  for (const char* zone :
       {"Europe/Berlin", "America/New_York", "Australia/Sydney", "Asia/Kolkata", "UTC"}) {
    VirtualClockScope scope;
    ASSERT_TRUE(scope.clock().SetLocalZone(zone));
    const auto rows =
        ParseZoneRows(plat_test::RunReference(std::string("zone ") + zone + " 2000 7"));
    ASSERT_GE(rows.size(), 2000u) << zone;
    int failures = 0;
    for (const ZoneRow& r : rows) {
      scope.clock().SetUtcNow(r.ms);
      SYSTEMTIME local;
      GetLocalTime(&local);
      TIME_ZONE_INFORMATION tz;
      const DWORD id = GetTimeZoneInformation(&tz);
      ExpectRow(r, local, id, tz, std::string(zone) + " at " + std::to_string(r.ms));
      if (::testing::Test::HasFailure() && ++failures > 10) return;
    }
  }
}

TEST(SystemClock, AgreesWithTheSystemAndZoneinfo) {
  if (!plat_test::HavePython()) GTEST_SKIP() << "python3 with zoneinfo is missing";
  FILE* date = popen("date +%s%3N", "r");
  ASSERT_NE(date, nullptr);
  long long shell_ms = 0;
  ASSERT_EQ(std::fscanf(date, "%lld", &shell_ms), 1);
  pclose(date);
  plat::SystemClock system;
  EXPECT_NEAR(static_cast<double>(system.UtcNowMs()), static_cast<double>(shell_ms), 50.0);

  const char* saved = std::getenv("TZ");
  const std::string saved_tz = saved ? saved : "";
  for (const char* zone :
       {"Europe/Berlin", "America/New_York", "Australia/Sydney", "Asia/Kolkata", "UTC"}) {
    setenv("TZ", zone, 1);
    plat::SystemClock clock;
    plat::SetClock(&clock);
    SYSTEMTIME before, after;
    GetLocalTime(&before);
    const auto rows = ParseZoneRows(plat_test::RunReference(std::string("now ") + zone));
    ASSERT_EQ(rows.size(), 1u);
    TIME_ZONE_INFORMATION tz;
    const DWORD id = GetTimeZoneInformation(&tz);
    GetLocalTime(&after);
    plat::SetClock(nullptr);
    EXPECT_EQ(id, rows[0].id) << zone;
    EXPECT_EQ(tz.Bias, rows[0].bias) << zone;
    // The reference ran between the two readings, which may straddle an hour.
    EXPECT_TRUE(before.wHour == rows[0].hour || after.wHour == rows[0].hour) << zone;
  }
  if (saved) {
    setenv("TZ", saved_tz.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
}

TEST(FileTime, ConversionsAgreeWithDatetimeAndRoundTrip) {
  if (!plat_test::HavePython()) GTEST_SKIP() << "python3 is missing";
  const auto lines = plat_test::RunReference("filetime 3000 11");
  ASSERT_GT(lines.size(), 6000u);
  for (const std::string& line : lines) {
    unsigned long long ft;
    int y, mo, d, h, mi, s, ms, wd, consumed = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%llu %d %d %d %d %d %d %d %d %n", &ft, &y, &mo, &d, &h,
                          &mi, &s, &ms, &wd, &consumed),
              9);
    const FILETIME file_time = plat::FileTimeFromUint64(ft);
    SYSTEMTIME st;
    ASSERT_TRUE(FileTimeToSystemTime(&file_time, &st)) << line;
    const SYSTEMTIME expected = {static_cast<WORD>(y), static_cast<WORD>(mo), static_cast<WORD>(wd),
                                 static_cast<WORD>(d), static_cast<WORD>(h),  static_cast<WORD>(mi),
                                 static_cast<WORD>(s), static_cast<WORD>(ms)};
    EXPECT_EQ(std::memcmp(&st, &expected, sizeof(st)), 0) << line;
    FILETIME back;
    ASSERT_TRUE(SystemTimeToFileTime(&st, &back)) << line;
    EXPECT_EQ(plat::FileTimeToUint64(back), ft - ft % 10'000) << line;
    const std::string dos = line.substr(consumed);
    WORD date = 0, time = 0;
    if (dos == "-") {
      EXPECT_FALSE(FileTimeToDosDateTime(&file_time, &date, &time)) << line;
      continue;
    }
    unsigned want_date, want_time;
    ASSERT_EQ(std::sscanf(dos.c_str(), "%u %u", &want_date, &want_time), 2);
    ASSERT_TRUE(FileTimeToDosDateTime(&file_time, &date, &time)) << line;
    EXPECT_EQ(date, want_date) << line;
    EXPECT_EQ(time, want_time) << line;
    FILETIME from_dos;
    ASSERT_TRUE(DosDateTimeToFileTime(date, time, &from_dos));
    SYSTEMTIME two_seconds;
    FileTimeToSystemTime(&from_dos, &two_seconds);
    EXPECT_EQ(two_seconds.wSecond, s - s % 2) << line;
    EXPECT_EQ(two_seconds.wMilliseconds, 0) << line;
  }
}

TEST(FileTime, InvalidFieldsAndOrdering) {
  struct Case {
    SYSTEMTIME time;
    BOOL ok;
  };
  const Case cases[] = {
      {{2024, 2, 0, 29, 0, 0, 0, 0}, TRUE},   {{2023, 2, 0, 29, 0, 0, 0, 0}, FALSE},
      {{1600, 12, 0, 31, 0, 0, 0, 0}, FALSE}, {{2024, 13, 0, 1, 0, 0, 0, 0}, FALSE},
      {{2024, 1, 0, 1, 24, 0, 0, 0}, FALSE},  {{2024, 1, 0, 1, 0, 0, 0, 1000}, FALSE},
      {{1601, 1, 0, 1, 0, 0, 0, 0}, TRUE},
  };
  for (const Case& c : cases) {
    FILETIME ft;
    EXPECT_EQ(SystemTimeToFileTime(&c.time, &ft), c.ok) << c.time.wYear << "-" << c.time.wMonth;
  }
  const FILETIME negative = {0, 0x80000000u};
  SYSTEMTIME st;
  EXPECT_FALSE(FileTimeToSystemTime(&negative, &st));
  const FILETIME a = {5, 1}, b = {4, 2};
  EXPECT_EQ(CompareFileTime(&a, &b), -1);
  EXPECT_EQ(CompareFileTime(&b, &a), 1);
  EXPECT_EQ(CompareFileTime(&a, &a), 0);
  WORD date, time;
  EXPECT_FALSE(DosDateTimeToFileTime(0x0000 | 13 << 5 | 1, 0, reinterpret_cast<LPFILETIME>(&st)));
  (void)date;
  (void)time;
}

TEST(ZoneConversions, SpecificZoneAndLocalFileTimes) {
  VirtualClockScope scope;
  ASSERT_TRUE(scope.clock().SetLocalZone("Europe/Berlin"));
  TIME_ZONE_INFORMATION berlin;
  GetTimeZoneInformation(&berlin);
  // 2024-07-01 12:00 UTC is 14:00 in Berlin summer time, and back.
  const SYSTEMTIME utc = {2024, 7, 1, 1, 12, 0, 0, 0};
  SYSTEMTIME local;
  ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(&berlin, &utc, &local));
  EXPECT_EQ(local.wHour, 14);
  SYSTEMTIME again;
  ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(&berlin, &local, &again));
  EXPECT_EQ(again.wHour, 12);
  ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local));
  EXPECT_EQ(local.wHour, 14);
  // FileTimeToLocalFileTime applies today's offset (winter: +1 h) to any
  // date, as Win32 does.
  FILETIME ft, lft;
  SystemTimeToFileTime(&utc, &ft);
  ASSERT_TRUE(FileTimeToLocalFileTime(&ft, &lft));
  EXPECT_EQ(plat::FileTimeToUint64(lft) - plat::FileTimeToUint64(ft), 36'000'000'000ull);
  FILETIME round;
  ASSERT_TRUE(LocalFileTimeToFileTime(&lft, &round));
  EXPECT_EQ(plat::FileTimeToUint64(round), plat::FileTimeToUint64(ft));
}

}  // namespace

}  // namespace win_time_test
