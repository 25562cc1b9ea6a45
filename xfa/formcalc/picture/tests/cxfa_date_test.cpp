#include "xfa/formcalc/picture/cxfa_date.h"

#include <gtest/gtest.h>

#include <memory>

#include "xfa/formcalc/picture/cxfa_datetimeformatter.h"
#include "xfa/formcalc/picture/tests/picture_test_util.h"
#include "xfa/formcalc/picture/xfa_locale.h"

namespace {

std::unique_ptr<IXFA_Locale> Locale(int index) { return XFA_CreateBuiltinLocale(index); }

std::string Text(const CXFA_Date& d) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%d-%d-%d", d.year, d.month, d.day);
  return buffer;
}

TEST(XfaDate, Calendar) {
  EXPECT_TRUE(XFA_IsLeapYear(2000));
  EXPECT_FALSE(XFA_IsLeapYear(1900));
  EXPECT_TRUE(XFA_IsLeapYear(2024));
  EXPECT_FALSE(XFA_IsLeapYear(2023));
  EXPECT_EQ(XFA_DaysInMonth(2001, 8), 31);
  EXPECT_EQ(XFA_DaysInMonth(2001, 9), 30);
  EXPECT_EQ(XFA_DaysInMonth(2000, 2), 29);
  EXPECT_EQ(XFA_DaysInMonth(1900, 2), 28);
  EXPECT_EQ(XFA_DaysInMonth(2001, 13), 0);
  EXPECT_EQ(XFA_DayCount(1900, 1, 1), 693596);
  EXPECT_EQ(XFA_DayOfWeek(2001, 1, 1), 1);
  EXPECT_EQ(XFA_DayOfWeek(2012, 7, 4), 3);
  EXPECT_EQ(XFA_DayOfWeek(2000, 3, 1), 3);
  EXPECT_EQ(CXFA_Date(1900, 1, 1).ToDayNumber(), 1);
  EXPECT_EQ(CXFA_Date(1900, 3, 1).ToDayNumber(), 60);
  EXPECT_EQ(CXFA_Date(2000, 2, 29).ToDayNumber(), 36584);

  CXFA_Date date;
  date.FromDayNumber(60);
  EXPECT_EQ(Text(date), "1900-3-1");
  date = CXFA_Date(2000, 3, 1);
  date.AddDays(-1);
  EXPECT_EQ(Text(date), "2000-2-29");
  date.AddDays(366);
  EXPECT_EQ(Text(date), "2001-3-1");

  // Week of month and of year. July 2012 starts on a Sunday: its weeks
  // count from 0 until day 7.
  EXPECT_EQ(XFA_WeekOfMonth(CXFA_Date(2012, 7, 4)), 0);
  EXPECT_EQ(XFA_WeekOfMonth(CXFA_Date(2012, 7, 7)), 1);
  EXPECT_EQ(XFA_WeekOfMonth(CXFA_Date(2012, 8, 4)), 0);  // August starts on a Wednesday
  EXPECT_EQ(XFA_WeekOfMonth(CXFA_Date(2012, 8, 5)), 1);
  EXPECT_EQ(XFA_WeekOfYear(CXFA_Date(2012, 7, 4)), 27);
  EXPECT_EQ(XFA_WeekOfYear(CXFA_Date(2012, 1, 1)), 1);

  EXPECT_TRUE(CXFA_Date(2012, 2, 31).IsValid());  // the month's length is not checked
  EXPECT_FALSE(CXFA_Date(2012, 0, 1).IsValid());
  EXPECT_FALSE(CXFA_Date().IsValid());
  EXPECT_EQ(Text(CXFA_Date()), "1900-0-0");
}

TEST(XfaDate, FromISOString) {
  struct Case {
    const char* text;
    const char* date;
  };
  const Case cases[] = {{"2012-7", "2012-7-0"},   {"", "1900-0-0"},     {"2012-07-04", "2012-7-4"},
                        {"20120704", "2012-7-4"}, {"2012", "2012-0-0"}, {"201207", "2012-7-0"}};
  for (const Case& c : cases) EXPECT_EQ(Text(CXFA_Date(U(c.text))), c.date) << c.text;
  // An empty text keeps what the date held.
  CXFA_Date date(2001, 2, 3);
  date.FromISOString(u"");
  EXPECT_EQ(Text(date), "2001-2-3");
}

TEST(XfaDate, IsValidISODate) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"2012-07-04", true},
      {"20120704", true},
      {"2012", true},
      {"201207", true},
      {"2012-07", false},
      {"1899-12-31", false},
      {"2012-13-01", false},
      {"2012-02-30", false},
      {"2012-02-29", true},
      {"2011-02-29", false},
      {"2012-7-4", true},
      {"2012-07-00", false},
      {"201200", false},
      {"2012-00-01", false},
      {"12-07-04", false},
      {"2012/07/04", false},
      {"20120704x", false},
      {"123", false},
      {"2012-07-041", false},
      // Years after 2029 are ordinary dates.
      {"2031-01-01", true},
      {"2030-12-31", true},
      {"9999-12-31", true},
      {"2029-12-31", true},
  };
  for (const Case& c : cases) EXPECT_EQ(XFA_IsValidISODate(U(c.text)), c.valid) << c.text;
}

TEST(XfaDate, FormatWithPicture) {
  auto en = Locale(0);
  auto de = Locale(3);
  struct Case {
    const IXFA_Locale* locale;
    CXFA_Date date;
    const char* picture;
    const char* text;
  };
  const CXFA_Date july4(2012, 7, 4);
  const Case cases[] = {
      {en.get(), july4, "MMMM D, YYYY", "July 4, 2012"},
      {en.get(), july4, "EEE DD/MM/YY", "Wed 04/07/12"},
      {en.get(), july4, "EEEE", "Wednesday"},
      {en.get(), july4, "JJJ", "186"},
      {en.get(), july4, "J", "186"},
      {en.get(), CXFA_Date(2012, 1, 5), "JJJ", "005"},
      {en.get(), july4, "e", "3"},
      {en.get(), CXFA_Date(2012, 7, 8), "e E", "7 1"},
      {en.get(), july4, "G", "AD"},
      {en.get(), july4, "date.short{}", "7/4/12"},
      {en.get(), july4, "date.medium{}", "Jul 4, 2012"},
      {en.get(), july4, "date{YYYY-MM-DD}", "2012-07-04"},
      {en.get(), july4, "date{}", "2012-07-04"},
      {en.get(), july4, "yyyy-DDD", "-"},  // locale letters and unknown runs print nothing
      {en.get(), july4, "'Day' D 'of' MMM", "Day 4 of Jul"},
      {en.get(), july4, "D''M", "47"},
      {en.get(), july4, "w WW", "0 27"},
      {en.get(), july4, "null{x}|MM", "07"},
      {en.get(), july4, "", ""},
      {nullptr, july4, "MMM D YYYY", " 4 2012"},
      {de.get(), july4, "EEEE, D. MMMM YYYY", "Mittwoch, 4. Juli 2012"},
      {de.get(), july4, "G", "n. Chr."},
      {de.get(), july4, "date.full{}", "Mittwoch, 4. Juli 2012"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(U8(CXFA_DateTimeFormatter::FormatDate(c.date, U(c.picture), c.locale)), c.text)
        << c.picture;
  }
}

TEST(XfaDate, LenientRead) {
  auto en = Locale(0);
  struct Case {
    const char* picture;
    const char* text;
    const char* date;
    int consumed;
  };
  const Case cases[] = {
      {"YYYY-MM-DD", "2012-07-04", "2012-7-4", 10},
      {"MMMM D, YYYY", "July 4, 2012", "2012-7-4", 12},
      {"MMM D, YYYY", "Jul 14, 2012", "2012-7-14", 12},
      {"MMMM", "Ju", "1900-0-0", 0},        // no name: nothing consumed
      {"D/M/YY", "4/7/29", "2029-7-4", 6},  // the two-digit-year window
      {"D/M/YY", "4/7/30", "1930-7-4", 6},
      {"DD.MM.YYYY", "04x07x2012", "2012-7-4", 10},  // literals are not compared
      {"EEE DD", "Wed 04", "1900-0-4", 6},
      {"YYYY-MM-DD", "2012", "2012-0-0", 4},  // stops at the text's end
      {"YYYY", "12", "12-0-0", 2},
      {"'on' D", "on 5", "1900-0-5", 4},
      {"DDD D", "x9", "1900-0-9", 2},  // unknown runs consume nothing
      {"date.short{}", "7/4/12", "2012-7-4", 6},
      {"JJJ YYYY", "186 2012", "2012-0-0", 8},
  };
  for (const Case& c : cases) {
    CXFA_Date date(2001, 1, 1);
    EXPECT_EQ(date.ParseWithPicture(U(c.text), U(c.picture), en.get()), c.consumed) << c.picture;
    EXPECT_EQ(Text(date), c.date) << c.picture << " " << c.text;
  }
  CXFA_Date date(2001, 1, 1);
  EXPECT_EQ(date.ParseWithPicture(u"2012", u"YYYY", nullptr), 0);
  EXPECT_EQ(Text(date), "1900-0-0");
}

TEST(XfaDate, StrictMatch) {
  auto en = Locale(0);
  struct Case {
    const char* picture;
    const char* text;
    bool keep_separators;
    bool matches;
  };
  const Case cases[] = {
      {"YYYY-MM-DD", "2012-02-30", true, false},
      {"YYYY-MM-DD", "2012-02-29", true, true},
      {"YYYY-MM-DD", "2011-02-29", true, false},
      {"YYYY-MM-DD", "12-02-29", true, false},
      {"YYYY-MM-DD", "2012/02/29", true, false},
      {"YYYY-MM-DD", "2012/02/29", false, true},  // separators dropped
      {"YY-MM-DD", "29-01-01", true, true},
      {"YYYY", "1899", true, false},
      {"MMMM D, YYYY", "July 4, 2012", true, true},
      {"MMMM D, YYYY", "Jully 4, 2012", true, false},
      {"EEE D", "Wed 4", true, true},
      {"EEE D", "Wex 4", true, false},
      {"G YYYY", "AD 2012", true, true},
      {"G YYYY", "BC 2012", true, true},
      {"G YYYY", "CE 2012", true, false},
      {"D/M/YYYY", "4/7/2012", true, true},
      {"D/M/YYYY", "x/7/2012", true, false},
      {"DD/MM/YYYY", "4/07/2012", true, false},
      {"DDD", "004", true, false},                 // unknown runs fail
      {"YYYY-MM-DD", "2012-07-04x", true, false},  // text left over
      {"YYYYMM", "201207", true, true},
      {"'on' D MMM YYYY", "on 4 Jul 2012", true, true},
      {"'on' D MMM YYYY", "at 4 Jul 2012", true, false},
      {"", "", true, true},
      {"", "x", true, false},
      {"YYYY", "", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(XFA_ParseDate(U(c.text), U(c.picture), en.get(), c.keep_separators), c.matches)
        << c.picture << " " << c.text;
  }
  // The two-digit year window.
  CXFA_Date date;
  ASSERT_TRUE(XFA_ParseDateWithPicture(u"29-01-01", u"YY-MM-DD", en.get(), true, nullptr, &date));
  EXPECT_EQ(date.year, 2029);
  ASSERT_TRUE(XFA_ParseDateWithPicture(u"30-01-01", u"YY-MM-DD", en.get(), true, nullptr, &date));
  EXPECT_EQ(date.year, 1930);
  // With a position the match may stop inside the text.
  int position = 3;
  EXPECT_TRUE(XFA_ParseDate(u"at 2012-07-04 10:20", u"YYYY-MM-DD", en.get(), true, &position));
  EXPECT_EQ(position, 13);
  EXPECT_FALSE(XFA_ParseDate(u"2012", u"YYYY", nullptr, true));
}

}  // namespace
