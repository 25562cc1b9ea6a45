#include "xfa/formcalc/picture/cxfa_localevalue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "xfa/formcalc/picture/cxfa_datetime.h"
#include "xfa/formcalc/picture/tests/picture_test_util.h"
#include "xfa/formcalc/picture/tests/picture_zone_util.h"
#include "xfa/formcalc/picture/xfa_locale.h"

namespace {

std::string Text(const CXFA_DateTime& v) {
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "%d-%d-%d %02d:%02d:%02d.%03d", v.date.year, v.date.month,
                v.date.day, v.time.hour, v.time.minute, v.time.second, v.time.millisecond);
  return buffer;
}

TEST(XfaDateTime, IsoTextAndSplit) {
  ScopedZone zone(0);
  EXPECT_EQ(Text(CXFA_DateTime(u"2012-07-04T10:20:30")), "2012-7-4 10:20:30.000");
  EXPECT_EQ(Text(CXFA_DateTime(u"2012-07-04")), "2012-7-4 00:00:00.000");
  EXPECT_EQ(Text(CXFA_DateTime(u"2012-07-04T10:20:30.500-01:00")), "2012-7-4 11:20:30.500");
  // Without "T" there is no time.
  EXPECT_EQ(Text(CXFA_DateTime(u"2012-07-04 10:20:30")), "2012-7-4 00:00:00.000");
  EXPECT_EQ(Text(CXFA_DateTime()), "1900-0-0 00:00:00.000");

  std::u16string date = u"x", time = u"y";
  EXPECT_TRUE(XFA_SplitDateTime(u"2012-07-04 10:20", date, time));
  EXPECT_EQ(U8(date), "2012-07-04");
  EXPECT_EQ(U8(time), "10:20");
  EXPECT_TRUE(XFA_SplitDateTime(u"2012-07-04T10:20 x", date, time));
  EXPECT_EQ(U8(time), "10:20 x");
  EXPECT_FALSE(XFA_SplitDateTime(u"20120704", date, time));
  EXPECT_TRUE(date.empty() && time.empty());
  EXPECT_FALSE(XFA_SplitDateTime(u"", date, time));
}

TEST(XfaDateTime, PicturesWithTAndSections) {
  auto en = XFA_CreateBuiltinLocale(0);
  ScopedZone zone(0);
  const CXFA_DateTime value(2012, 7, 4, 10, 20, 30, 0);
  EXPECT_EQ(U8(value.Format(u"YYYY-MM-DDTHH:MM", en.get())), "2012-07-04 10:20");
  EXPECT_EQ(U8(value.Format(u"date{MMM D, YYYY} 'at' time{h:MM A}", en.get())),
            "Jul 4, 2012 at 10:20 AM");
  EXPECT_EQ(U8(value.Format(u"", en.get())), "");

  struct Read {
    const char* picture;
    const char* text;
    const char* value;
  };
  const Read reads[] = {
      {"YYYY-MM-DDTHH:MM", "2012-07-04T10:20", "2012-7-4 10:20:00.000"},
      {"YYYY-MM-DDTHH:MM", "2012-07-04 10:20", "2012-7-4 10:20:00.000"},
      {"date{YYYY-MM-DD} time{h:MM A}", "2012-07-04 10:20 PM", "2012-7-4 22:20:00.000"},
      {"'on' date{D/M/YYYY} time{h A}", "4/7/2012 7 AM", "2012-7-4 07:00:00.000"},
      {"YYYY-MM-DDTHH:MM", "2012-07-04", "1900-0-0 00:00:00.000"},  // does not split
      {"date{YYYY-MM-DD} time{HH:MM}", "2012-07-04 10:20", "2012-7-4 10:20:00.000"},
  };
  for (const Read& r : reads) {
    CXFA_DateTime read(2001, 1, 1, 1, 1, 1, 1);
    read.ParseWithPicture(U(r.text), U(r.picture), en.get());
    EXPECT_EQ(Text(read), r.value) << r.picture;
  }

  struct Match {
    const char* picture;
    const char* text;
    bool matches;
  };
  const Match matches[] = {
      {"YYYY-MM-DDTHH:MM", "2012-07-04T10:20", true},
      {"YYYY-MM-DDTHH:MM", "2012-07-04T25:20", false},
      {"YYYY-MM-DDTHH:MM", "2012-02-30T10:20", false},
      {"date{YYYY-MM-DD} time{HH:MM}", "2012-07-04 10:20", true},
      {"date{YYYY-MM-DD} time{HH:MM}", "2012-07-04 10:61", false},
      {"date{YYYY-MM-DD}x time{HH:MM}", "2012-07-04 10:20", false},
      {"'on' date{YYYY-MM-DD}", "on 2012-07-04 10:20", false},  // the date part holds "on"
      {"", "", true},
      {"", "x", false},
      {"YYYYTHH", "", false},
  };
  for (const Match& m : matches) {
    EXPECT_EQ(XFA_ParseDateTimeWithPicture(U(m.text), U(m.picture), en.get(), true), m.matches)
        << m.picture << " " << m.text;
  }
}

// An entry split once answers many pictures as a fresh read of it does,
// with separators kept (the time part is then stripped) and dropped.
TEST(XfaDateTime, OneEntryAnswersManyPictures) {
  auto en = XFA_CreateBuiltinLocale(0);
  struct Picture {
    const char* picture;
    bool kept;
    bool dropped;
  };
  struct Case {
    const char* text;
    std::vector<Picture> pictures;
  };
  const Case cases[] = {
      {"2012-07-04 10:20",
       {{"date{YYYY-MM-DD} time{HH:MM}", true, false},
        {"date{YYYY-MM-DD} time{HHMM}", true, false},
        {"date{YYYY-MM-DD} time{HH}", false, false},
        {"date{YYYY-MM-DD} time{}", false, false},
        {"YYYY-MM-DDTHH:MM", true, true},
        {"YYYY-MM-DDTHHMM", true, false},
        {"YYYY-MM-DDT", false, false},
        {"", false, false}}},
      {"2012-07-04T10:20:30",
       {{"YYYY-MM-DDTHH:MM:SS", true, true},
        {"YYYY-MM-DDTHH:MM", false, false},
        {"date{YYYY-MM-DD}Ttime{HH:MM:SS}", true, true}}},
      {"2012-07-04", {{"YYYY-MM-DDTHH", false, false}, {"date{YYYY-MM-DD}", false, false}}},
  };
  for (const Case& c : cases) {
    const CXFA_DateTimeEntry kept(U(c.text), en.get(), true);
    const CXFA_DateTimeEntry dropped(U(c.text), en.get(), false);
    for (const Picture& p : c.pictures) {
      EXPECT_EQ(kept.Matches(U(p.picture)), p.kept) << p.picture << " " << c.text;
      EXPECT_EQ(dropped.Matches(U(p.picture)), p.dropped) << p.picture << " " << c.text;
      EXPECT_EQ(XFA_ParseDateTimeWithPicture(U(c.text), U(p.picture), en.get(), true), p.kept)
          << p.picture << " " << c.text;
      EXPECT_EQ(XFA_ParseDateTimeWithPicture(U(c.text), U(p.picture), en.get(), false), p.dropped)
          << p.picture << " " << c.text;
    }
  }
}

TEST(XfaDateTime, ApplyZoneOffsetCarriesIntoTheDate) {
  ScopedZone zone(0);
  CXFA_DateTime value(2012, 12, 31, 23, 30, 0, 0);
  value.ApplyZoneOffset(false, 1, 0);
  EXPECT_EQ(Text(value), "2013-1-1 00:30:00.000");
  value.ApplyZoneOffset(true, 1, 30);
  EXPECT_EQ(Text(value), "2012-12-31 23:00:00.000");
}

TEST(XfaLocaleValue, TypesAndCanonicalTexts) {
  const char* names[] = {"",      "boolean", "integer", "decimal",   "float",
                         "text",  "date",    "time",    "dateTime",  "exData",
                         "image", "line",    "arc",     "rectangle", ""};
  for (int type = 0; type <= 14; ++type)
    EXPECT_EQ(CXFA_LocaleValue(type).GetTypeName(), names[type]) << type;
  EXPECT_EQ(CXFA_LocaleValue(-1).GetTypeName(), "");

  CXFA_LocaleValue value;
  EXPECT_TRUE(value.IsNull() && value.IsValid() && value.IsTextEmpty());
  value.SetDecimal(CXFA_FixedDecimal(1.5));
  EXPECT_EQ(value.GetType(), 4);
  EXPECT_EQ(U8(value.GetText()), "1.5");
  value.SetTime(CXFA_Time(10, 20, 30, 0));
  EXPECT_EQ(U8(value.GetText()), "10:20:30");
  value.SetTime(CXFA_Time(10, 20, 30, 500));
  EXPECT_EQ(U8(value.GetText()), "10:20:30.500");
  value.SetDate(CXFA_Date(2012, 7, 4));
  EXPECT_EQ(value.GetType(), 6);
  EXPECT_EQ(U8(value.GetText()), "2012-07-04");
  // Date-times join the date and time with "T", as the form's data keeps
  // them.
  value.SetDateTime(CXFA_DateTime(2012, 7, 4, 10, 20, 30, 0));
  EXPECT_EQ(U8(value.GetText()), "2012-07-04T10:20:30");
  value.SetDateTime(CXFA_DateTime(2012, 7, 4, 10, 20, 30, 7));
  EXPECT_EQ(U8(value.GetText()), "2012-07-04T10:20:30.007");
  value.SetTextValue(u"abc");
  EXPECT_EQ(value.GetType(), 5);
  EXPECT_EQ(value.GetDecimal().ToDouble(), 0);

  EXPECT_TRUE(CXFA_LocaleValue(2).IsNumeric());
  EXPECT_FALSE(CXFA_LocaleValue(5).IsNumeric());
  EXPECT_TRUE(CXFA_LocaleValue(9).IsContentType());
  EXPECT_FALSE(CXFA_LocaleValue(13).IsLocalizable());
  EXPECT_TRUE(CXFA_LocaleValue(8).IsLocalizable());
  EXPECT_TRUE(CXFA_LocaleValue(6, u"2012-07-04") == CXFA_LocaleValue(6, u"2012-07-04"));
  EXPECT_FALSE(CXFA_LocaleValue(6, u"2012-07-04") == CXFA_LocaleValue(5, u"2012-07-04"));
  CXFA_LocaleValue invalid(6, u"x");
  invalid.SetValid(false);
  CXFA_LocaleValue copy;
  copy.Assign(invalid);
  EXPECT_FALSE(copy.IsValid());
  EXPECT_EQ(U8(copy.GetText()), "x");
}

TEST(XfaLocaleValue, PayloadsAreParsedOnceAndKept) {
  ScopedZone zone(0);
  CXFA_LocaleValue number(3, u"12.5");
  EXPECT_EQ(number.GetDecimal().ToDouble(), 12.5);
  number.SetText(u"99");
  EXPECT_EQ(number.GetDecimal().ToDouble(), 12.5);  // SetText keeps the parsed payload
  CXFA_LocaleValue copy(number);
  EXPECT_EQ(copy.GetDecimal().ToDouble(), 12.5);

  CXFA_LocaleValue date_time(8, u"2012-07-04T10:20:30");
  EXPECT_EQ(Text(date_time.GetDateTime()), "2012-7-4 10:20:30.000");
  EXPECT_EQ(date_time.GetDate().day, 4);
  EXPECT_EQ(date_time.GetTime().minute, 20);
  CXFA_LocaleValue date(6, u"2012-07-04");
  EXPECT_EQ(Text(date.GetDateTime()), "2012-7-4 00:00:00.000");
  EXPECT_EQ(date.GetTime().hour, 0);
  CXFA_LocaleValue time(7, u"10:20");
  EXPECT_EQ(Text(time.GetDateTime()), "1900-0-0 10:20:00.000");
  EXPECT_EQ(CXFA_LocaleValue(5, u"2012").GetDate().year, 1900);
}

TEST(XfaLocaleValue, FormatValue) {
  auto en = XFA_CreateBuiltinLocale(0);
  ScopedZone zone(0);
  struct Case {
    int type;
    const char* text;
    const char* picture;
    const char* shown;
  };
  const Case cases[] = {
      {4, "-5", "zz9", "-5"},  // the sign is kept for a picture without one
      {4, "-5", "s99", "-05"},
      {4, "-5", "99CR", "-05CR"},
      // Between -1 and 0 only the text holds the sign; the sign symbols show it.
      {4, "-0.5", "S9.99", "-0.50"},
      {4, "-0.5", "s9.99", "-0.50"},
      {4, "-0.5", "9.99CR", "-0.50CR"},
      {4, "-0.5", "9.99db", "-0.50db"},
      {4, "-0.5", "zz9.99", "-0.50"},
      {4, "-0.05E1", "S9.9", "-0.5"},
      {4, "-0.5E1", "S9", "-5"},
      // A zero is not negative.
      {4, "-0", "zz9", "0"},
      {4, "-0.0", "zero{'none'}|zz9", "none"},
      {2, "1234", "z,zz9", "1,234"},
      {6, "2031-05-01", "MMM D, YYYY", "May 1, 2031"},  // years after 2029 format
      {6, "2012-07-04", "MMM D, YYYY", "Jul 4, 2012"},
      {6, "1899-05-01", "MMM D, YYYY", "1899-05-01"},
      {6, "2012-02-30", "MMM D, YYYY", "2012-02-30"},
      {7, "25:00:00", "HH:MM", "25:00:00"},
      {7, "10:20:30", "h:MM A", "10:20 AM"},
      {8, "2012-07-04T10:20:30", "YYYY-MM-DDTHH:MM", "2012-07-04 10:20"},
      {8, "2012-07-04 10:20:30", "date{D MMM} time{HH}", "4 Jul 10"},
      {8, "2012-07-04", "YYYY-MM-DDTHH:MM", "2012-07-04"},
      {5, "123456789", "999-99-9999", "123-45-6789"},
      {9, "abc", "X", "abc"},
      {0, "abc", "X", "abc"},
      {6, "", "YYYY", ""},
      {6, "2012-07-04", "", "2012-07-04"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        U8(CXFA_LocaleValue(c.type, U(c.text)).FormatValue(U(c.picture), en.get(), false, false)),
        c.shown)
        << c.type << " " << c.text << " " << c.picture;
  }
  EXPECT_EQ(U8(XFA_FormatValueAsDate(u"2012-07-04", u"DD/MM/YYYY", en.get())), "04/07/2012");
  EXPECT_EQ(U8(XFA_FormatValueAsTime(u"13:05:00", u"h:MM A", en.get())), "1:05 PM");
  EXPECT_EQ(U8(XFA_FormatValueAsFloat(u"1234.5", u"z,zz9.99", en.get())), "1,234.50");
  EXPECT_EQ(U8(XFA_FormatValueAsText(u"ab", u"A-A", en.get())), "a-b");
}

TEST(XfaLocaleValue, ReadingEntries) {
  auto en = XFA_CreateBuiltinLocale(0);
  ScopedZone zone(0);
  struct Case {
    int type;
    const char* entry;
    const char* picture;
    const char* text;
  };
  const Case cases[] = {
      {6, "04/07/2012", "DD/MM/YYYY", "2012-07-04"},
      {6, "", "DD/MM/YYYY", "1900-00-00"},
      {6, "Jul 4, 2012", "date.med{}", "2012-07-04"},
      {7, "1:05 PM", "h:MM A", "13:05:00"},
      {7, "10:20:30.5", "HH:MM:SS.FFF", "10:20:30.005"},
      {8, "04/07/2012 1:05 PM", "DD/MM/YYYYTh:MM A", "2012-07-04T13:05:00"},
      {8, "2012-07-04", "YYYY-MM-DDTHH:MM", "1900-00-00T00:00:00"},
      {2, "1,234", "z,zz9", "1234"},
      {4, "12.50", "zz9.99", "12.5"},
      {5, "123-45-6789", "999-99-9999", "123456789"},
      {0, "as is", "999", "as is"},
      {11, "as is", "999", "as is"},
  };
  for (const Case& c : cases) {
    CXFA_LocaleValue value(c.type, U(c.entry), U(c.picture), en.get());
    EXPECT_TRUE(value.IsValid());
    EXPECT_EQ(value.GetType(), c.type);
    EXPECT_EQ(U8(value.GetText()), c.text) << c.type << " " << c.entry;
  }
  EXPECT_EQ(U8(XFA_ParseValueAsDate(u"4.7.2012", u"D.M.YYYY", en.get())), "2012-07-04");
  EXPECT_EQ(U8(XFA_ParseValueAsTime(u"7 PM", u"h A", en.get())), "19:00:00");
  EXPECT_EQ(U8(XFA_ParseValueAsFloat(u"1,234.5", u"z,zz9.9", en.get())), "1234.5");
  EXPECT_EQ(U8(XFA_ParseValueAsText(u"ab", u"AA", en.get())), "ab");
}

}  // namespace
