// The value record, the type tables and the date and time text readers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/kl_encoding.h"
#include "js/api/database/cjs_dbvalue.h"
#include "js/api/database/cjs_row.h"
#include "js/api/tests/js_api_test_host.h"
#include "js/engine/js_engine.h"

int KL_JSApiDbTextFuzzOne(const uint8_t* data, size_t size);

namespace js_api_database_test {
namespace js_api_database_value_test {
namespace {

using js_api_test::Narrow;

TEST(DatabaseTypes, ScriptNumbersAndValueKindsFollowTheTable) {
  const struct {
    int32_t sqlType, code, kind;
  } kRows[] = {
      {-5, 0, 6},   {-2, 1, 7},   {-7, 2, 2},  {1, 3, 8},    {3, 5, 6},    {8, 6, 6},
      {6, 7, 6},    {4, 8, 2},    {-4, 9, 7},  {-1, 10, 8},  {2, 11, 6},   {7, 12, 6},
      {5, 13, 2},   {9, 14, 10},  {10, 14, 9}, {91, 14, 12}, {92, 14, 13}, {11, 15, 11},
      {93, 15, 14}, {-6, 16, 2},  {-3, 17, 7}, {12, 18, 8},  {-8, 19, 8},  {-9, 20, 8},
      {-10, 21, 8}, {-11, 21, 0}, {0, 21, 0},  {100, 21, 0},
  };
  for (const auto& row : kRows) {
    EXPECT_EQ(JSApi_SqlTypeCode(row.sqlType), row.code) << row.sqlType;
    EXPECT_EQ(JSApi_SqlTypeToValueKind(row.sqlType), row.kind) << row.sqlType;
  }
  for (int32_t type = -20; type < 200; ++type) EXPECT_NE(JSApi_SqlTypeCode(type), 4) << type;
  EXPECT_TRUE(JSApi_IsDateTimeSqlType(93));
  EXPECT_FALSE(JSApi_IsDateTimeSqlType(12));
}

TEST(DatabaseValue, TextsBecomeTheirKindsValues) {
  EXPECT_EQ(CJS_DBValue::FromText(2, u"  -42abc").GetInteger(), -42);
  EXPECT_EQ(CJS_DBValue::FromText(2, u"x1").GetInteger(), 0);
  EXPECT_DOUBLE_EQ(CJS_DBValue::FromText(6, u" 3.5e1x").GetDouble(), 35.0);
  EXPECT_DOUBLE_EQ(CJS_DBValue::FromText(6, u"none").GetDouble(), 0.0);
  const CJS_DBValue text = CJS_DBValue::FromText(8, u"pear");
  EXPECT_EQ(text.GetKind(), 8);
  EXPECT_EQ(text.GetLength(), 4);
  EXPECT_EQ(Narrow(text.GetText()), "pear");
  // Byte text is in the system code page.
  const CJS_DBValue bytes = CJS_DBValue::FromText(7, u"\u00e9t\u00e9");
  EXPECT_EQ(bytes.GetLength(), 5);
  ASSERT_TRUE(KL_SetSystemCodePage(1252));
  EXPECT_EQ(CJS_DBValue::FromText(7, u"\u00e9t\u00e9").GetLength(), 3);
  ASSERT_TRUE(KL_SetSystemCodePage(KL_CODEPAGE_UTF8));
  EXPECT_EQ(CJS_DBValue::FromText(15, u"1").GetKind(), 0);
  EXPECT_EQ(CJS_DBValue::FromText(0, u"1").GetKind(), 0);
  CJS_DBValue copy = text;
  copy.Clear();
  EXPECT_EQ(copy.GetKind(), 0);
  EXPECT_EQ(Narrow(text.GetText()), "pear");
}

TEST(DatabaseValue, DateAndTimeTexts) {
  const struct {
    int32_t kind, year, month, day, hour, minute, second;
    uint32_t fraction;
    const char* text;
  } kCases[] = {
      {14, 2020, 3, 2, 13, 5, 9, 0, "2020-03-02 13:05:09"},
      {14, 2020, 3, 2, 0, 0, 0, 0, "2020-03-02"},
      {11, 2020, 3, 2, 0, 0, 0, 7, "2020-03-02 00:00:00 -007"},
      {12, 2021, 12, 31, 9, 9, 9, 0, "2021-12-31"},
      {10, 99, 1, 2, 0, 0, 0, 0, "99-01-02"},
      {13, 2026, 1, 1, 10, 11, 12, 0, "10:11:12"},
      {9, 0, 0, 0, 1, 2, 3, 123456, "01:02:03 -123456"},
  };
  for (const auto& c : kCases) {
    const CJS_DBValue value = CJS_DBValue::FromTimestamp(c.kind, c.year, c.month, c.day, c.hour,
                                                         c.minute, c.second, c.fraction);
    EXPECT_TRUE(value.IsDateTime());
    EXPECT_EQ(Narrow(value.DateTimeText()), c.text);
  }
  EXPECT_EQ(Narrow(CJS_DBValue::FromText(8, u"x").DateTimeText()), "");
}

std::string Shown(bool read, const CJS_DBDateTime& v) {
  if (!read) return "not read";
  return std::to_string(v.year) + "-" + std::to_string(v.month) + "-" + std::to_string(v.day) +
         " " + std::to_string(v.hour) + ":" + std::to_string(v.minute) + ":" +
         std::to_string(v.second);
}

TEST(DatabaseTextReaders, DatesTimesAndTimestamps) {
  const std::string year = std::to_string(JSEngine_YearFromTime(JSEngine_DateNow()));
  const struct {
    char which;  // d date, t time, s timestamp
    const char16_t* text;
    std::string shown;
  } kCases[] = {
      {'d', u"12/31", year + "-12-31 0:0:0"},
      {'d', u"31/12", year + "-12-31 0:0:0"},
      {'d', u"31/12/2021", "2021-12-31 0:0:0"},
      {'d', u"2021-12-31", "2021-12-31 0:0:0"},
      {'d', u"12.31.2021", "2021-12-31 0:0:0"},
      {'d', u"13/13", "not read"},
      {'d', u"12", "not read"},
      {'d', u"", "not read"},
      {'d', u"1/2/3/4", "not read"},
      // The fifth digit is skipped like a separator.
      {'d', u"20211/12/31", "2021-12-31 0:0:0"},
      {'t', u"25:30", "0-0-0 25:30:0"},
      {'t', u"10:11:12", "0-0-0 10:11:12"},
      {'t', u"59:59:59", "0-0-0 59:59:59"},
      {'t', u"10:75", "not read"},
      {'t', u"10", "not read"},
      {'t', u"123:45", "0-0-0 12:45:0"},
      {'s', u"2021-12-31 10:11:12", "2021-12-31 10:11:12"},
      {'s', u"  12/31/2021   08:09", "2021-12-31 8:9:0"},
      {'s', u"2021-12-31 late", "2021-12-31 0:0:0"},
      {'s', u"20211231", "0-0-0 0:0:0"},
      {'s', u"", "0-0-0 0:0:0"},
      {'s', u"13/13/13 10:00", "not read"},
  };
  for (const auto& c : kCases) {
    CJS_DBDateTime value;
    bool read = false;
    if (c.which == 'd')
      read = CJS_RowImpl::ParseDate(c.text, value);
    else if (c.which == 't')
      read = CJS_RowImpl::ParseTime(c.text, value);
    else
      read = CJS_RowImpl::ParseTimestamp(c.text, value);
    if (c.which == 'd' && read) value.hour = value.minute = value.second = 0;
    EXPECT_EQ(Shown(read, value), c.shown) << c.which << " " << Narrow(c.text);
  }
}

// The fuzz target's seeds, and texts of odd units, replayed.
TEST(DatabaseTextReaders, FuzzSeedsReplay) {
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(PAGORY_TEST_DATA) / "dbtext_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    KL_JSApiDbTextFuzzOne(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    ++replayed;
  }
  EXPECT_GE(replayed, 5);
  const uint8_t odd[] = {0x00, 0xd8, 0x31, 0x00, 0x20, 0x00, 0xff, 0xff, 0x39};
  KL_JSApiDbTextFuzzOne(odd, sizeof odd);
  std::string long_text(200000, '1');
  KL_JSApiDbTextFuzzOne(reinterpret_cast<const uint8_t*>(long_text.data()), long_text.size());
}

}  // namespace
}  // namespace js_api_database_value_test
}  // namespace js_api_database_test
