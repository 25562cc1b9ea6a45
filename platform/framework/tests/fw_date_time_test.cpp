// FwOleDateTime: the day count and its fraction, validity, the parts of a
// value, and Format against coreutils' date over a table of dates and
// formats; invalid values and unknown conversions give the empty text.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

#include "platform/framework/fw_date_time.h"

namespace {

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::u16string Str(const CKL_WideString& s) {
  return std::u16string(static_cast<const char16_t*>(s), static_cast<size_t>(s.GetLength()));
}

// What `date -u -d <when> +<format>` prints in the "C" locale, without its
// final newline; false when date cannot run.
bool DateOutput(const std::string& when, const std::string& format, std::string* out) {
  const std::string command =
      "LC_ALL=C TZ=UTC date -u -d '" + when + "' '+" + format + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  out->clear();
  char buffer[512];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) out->append(buffer, n);
  if (pclose(pipe) != 0) return false;
  if (!out->empty() && out->back() == '\n') out->pop_back();
  return true;
}

TEST(FwOleDateTimeTest, DaysCountFromTheEpochAndBackwardsBeforeIt) {
  struct Row {
    int y, mo, d, h, mi, s;
    double dt;
  };
  const Row rows[] = {
      {1899, 12, 30, 0, 0, 0, 0.0},    {1899, 12, 30, 12, 0, 0, 0.5},
      {1900, 1, 1, 6, 0, 0, 2.25},     {1899, 12, 29, 6, 0, 0, -1.25},
      {1899, 12, 28, 18, 0, 0, -2.75}, {2000, 1, 1, 0, 0, 0, 36526.0},
      {100, 1, 1, 0, 0, 0, -657434.0}, {9999, 12, 31, 0, 0, 0, 2958465.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.y) + "-" + std::to_string(r.mo) + "-" + std::to_string(r.d));
    FwOleDateTime t(r.y, r.mo, r.d, r.h, r.mi, r.s);
    ASSERT_EQ(t.GetStatus(), FwOleDateTime::valid);
    EXPECT_DOUBLE_EQ(t.m_dt, r.dt);
    EXPECT_EQ(t.GetYear(), r.y);
    EXPECT_EQ(t.GetMonth(), r.mo);
    EXPECT_EQ(t.GetDay(), r.d);
    EXPECT_EQ(t.GetHour(), r.h);
    EXPECT_EQ(t.GetMinute(), r.mi);
    EXPECT_EQ(t.GetSecond(), r.s);
  }
  // A fraction that rounds up to midnight is the next day.
  FwOleDateTime late;
  late.m_dt = 1.0 - 1e-9;
  EXPECT_EQ(late.GetDay(), 31);
  EXPECT_EQ(late.GetHour(), 0);
  // 17 December 2026 was a Thursday, the 351st day of its year.
  FwOleDateTime thursday(2026, 12, 17, 20, 21, 18);
  EXPECT_EQ(thursday.GetDayOfWeek(), 5);
  EXPECT_EQ(thursday.GetDayOfYear(), 351);
  SYSTEMTIME st{};
  ASSERT_TRUE(thursday.GetAsSystemTime(st));
  EXPECT_EQ(st.wDayOfWeek, 4);
  EXPECT_EQ(FwOleDateTime(st), thursday);
  EXPECT_TRUE(FwOleDateTime(1899, 12, 29, 23, 0, 0) < FwOleDateTime(1899, 12, 30, 1, 0, 0));
  EXPECT_TRUE(FwOleDateTime(1899, 12, 28, 23, 0, 0) < FwOleDateTime(1899, 12, 29, 1, 0, 0));
}

TEST(FwOleDateTimeTest, InvalidDatesMakeTheValueInvalidAndFormatEmpty) {
  struct Row {
    int y, mo, d, h, mi, s;
  };
  const Row rows[] = {
      {2023, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2024, 13, 1, 0, 0, 0},
      {2024, 0, 1, 0, 0, 0},  {2024, 4, 31, 0, 0, 0}, {2024, 1, 0, 0, 0, 0},
      {99, 12, 31, 0, 0, 0},  {10000, 1, 1, 0, 0, 0}, {2024, 1, 1, 24, 0, 0},
      {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60}, {2024, 1, 1, -1, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.y) + "-" + std::to_string(r.mo) + "-" + std::to_string(r.d) +
                 " " + std::to_string(r.h) + ":" + std::to_string(r.mi) + ":" +
                 std::to_string(r.s));
    FwOleDateTime t(r.y, r.mo, r.d, r.h, r.mi, r.s);
    EXPECT_EQ(t.GetStatus(), FwOleDateTime::invalid);
    EXPECT_TRUE(t.Format(u"%Y-%m-%d").IsEmpty());
    EXPECT_EQ(t.GetYear(), -1);
    EXPECT_EQ(t.SetDateTime(2024, 2, 29, 0, 0, 0), 0);
    EXPECT_EQ(t.GetStatus(), FwOleDateTime::valid);
  }
  // Values outside the range, and values that are no numbers.
  for (double dt : {-700000.0, 3000000.0, std::numeric_limits<double>::quiet_NaN(),
                    std::numeric_limits<double>::infinity()}) {
    FwOleDateTime t;
    t.m_dt = dt;
    EXPECT_TRUE(t.Format(u"%Y").IsEmpty()) << dt;
  }
  FwOleDateTime null_value;
  null_value.SetStatus(FwOleDateTime::null);
  EXPECT_TRUE(null_value.Format(u"%Y").IsEmpty());
}

TEST(FwOleDateTimeTest, FormatMatchesTheDateCommand) {
  std::string probe;
  if (!DateOutput("2000-01-01 00:00:00", "%Y", &probe)) GTEST_SKIP() << "date cannot run";
  const char* const dates[] = {
      "1000-01-01 00:00:00", "1752-09-14 23:59:59", "1899-12-30 06:30:05",
      "1900-02-28 12:00:00", "1970-01-01 00:00:00", "2000-02-29 13:45:00",
      "2021-01-03 09:08:07", "2026-12-17 20:21:18", "9999-12-31 23:59:59",
  };
  const char* const formats[] = {
      "%d/%m/%Y %H:%M:%S",       "%a %A %b %B %h",
      "%c|%x|%X|%D|%F|%T|%r|%R", "%C %y %Y %G %g %V %U %W %j %u %w",
      "%e %I %p %M %S %%",       "Page saved on %B %d, %Y at %I:%M %p.",
      "tab%tnewline%nend",       "no conversions at all",
  };
  for (const char* when : dates) {
    int y, mo, d, h, mi, s;
    ASSERT_EQ(std::sscanf(when, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s), 6);
    FwOleDateTime t(y, mo, d, h, mi, s);
    for (const char* format : formats) {
      SCOPED_TRACE(std::string(when) + " " + format);
      std::string expected;
      ASSERT_TRUE(DateOutput(when, format, &expected));
      EXPECT_EQ(Str(t.Format(Wide(format).c_str())), Wide(expected));
    }
  }
}

TEST(FwOleDateTimeTest, UnknownConversionsGiveTheEmptyText) {
  FwOleDateTime t(2024, 5, 6, 7, 8, 9);
  EXPECT_EQ(Str(t.Format(u"")), u"");
  EXPECT_TRUE(t.Format(nullptr).IsEmpty());
  for (const char16_t* format : {u"%Q", u"%z", u"%Z", u"%s", u"%Ey", u"%Od", u"%#d", u"%-d", u"%",
                                 u"%Y%", u"ok %k", u"%\u00e9", u"%\xd800"}) {
    EXPECT_TRUE(t.Format(format).IsEmpty()) << Str(CKL_WideString(format)).size();
  }
  // Text that is not a conversion passes through unit for unit, unpaired
  // surrogates and all.
  const char16_t odd[] = {u'\xd800', u'%', u'Y', u'\x00e9', u'\xdfff', 0};
  const char16_t expected[] = {u'\xd800', u'2', u'0', u'2', u'4', u'\x00e9', u'\xdfff', 0};
  EXPECT_EQ(Str(t.Format(odd)), std::u16string(expected));
  // A long format is formatted whole.
  std::u16string many;
  for (int i = 0; i < 2000; ++i) many += u"%c;";
  EXPECT_EQ(t.Format(many.c_str()).GetLength(), 2000 * 25);
}

}  // namespace
