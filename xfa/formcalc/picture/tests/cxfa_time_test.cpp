#include "xfa/formcalc/picture/cxfa_time.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "xfa/formcalc/picture/cxfa_datetimeformatter.h"
#include "xfa/formcalc/picture/tests/picture_test_util.h"
#include "xfa/formcalc/picture/tests/picture_zone_util.h"
#include "xfa/formcalc/picture/xfa_locale.h"

namespace {

std::string Text(const CXFA_Time& t) {
  char buffer[48];
  std::snprintf(buffer, sizeof(buffer), "%02d:%02d:%02d.%03d", t.hour, t.minute, t.second,
                t.millisecond);
  return buffer;
}

TEST(XfaTime, Milliseconds) {
  EXPECT_EQ(CXFA_Time().ToMilliseconds(), 1);
  EXPECT_EQ(CXFA_Time(1, 0, 0, 0).ToMilliseconds(), 3600001);
  EXPECT_EQ(CXFA_Time(23, 59, 59, 999).ToMilliseconds(), 86400000);
  CXFA_Time time(5, 5, 5, 5);
  time.FromMilliseconds(1);
  EXPECT_EQ(Text(time), "00:00:00.000");
  time.FromMilliseconds(37230046);
  EXPECT_EQ(Text(time), "10:20:30.045");
  time.Reset();
  EXPECT_EQ(Text(time), "00:00:00.000");
}

TEST(XfaTime, FromISOStringAndZones) {
  struct Case {
    int local_zone;
    const char* text;
    const char* time;
  };
  const Case cases[] = {
      {0, "10:20:30", "10:20:30.000"},       {0, "102030", "10:20:30.000"},
      {0, "10:20:30.045", "10:20:30.045"},   {0, "10:20", "10:20:00.000"},
      {1, "10:00:00-05:00", "16:00:00.000"}, {1, "23:30:00Z", "00:30:00.000"},
      {1, "23:00:00Z", "24:00:00.000"},      {0, "10:00:00+05:30", "04:30:00.000"},
      {-5, "02:00:00Z", "21:00:00.000"},     {0, "00:10:00+01:00", "23:10:00.000"},
      {5, "10:20:30", "10:20:30.000"},  // no zone: no conversion
  };
  for (const Case& c : cases) {
    ScopedZone zone(c.local_zone);
    EXPECT_EQ(Text(CXFA_Time(U(c.text))), c.time) << c.text;
  }
  CXFA_Time time(1, 2, 3, 4);
  time.FromISOString(u"");
  EXPECT_EQ(Text(time), "01:02:03.004");
}

TEST(XfaTime, IsValidISOTime) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"10:20:30", true},
      {"102030", true},
      {"10:20:30.123", true},
      {"10:20:30.1234", false},
      {"24:00:00", false},
      {"10:20:30+05:00", true},
      {"10:20:30Z", true},
      {"10:20:30+13:00", false},
      {"10:60:00", false},
      {"10:20:60", false},
      {"1", false},
      {"10:20", true},
      {"10", true},
      {"10:2x", false},
      {"1020:30", false},
      {"10:20:30-05", true},
      {"10:20:30+05:60", false},
      {"10:20:30.", true},
      {"10:20:30Zx", false},
      {"1020.5", true},
  };
  for (const Case& c : cases) EXPECT_EQ(XFA_IsValidISOTime(U(c.text)), c.valid) << c.text;
}

TEST(XfaTime, FormatWithPicture) {
  auto en = XFA_CreateBuiltinLocale(0);
  auto zh = XFA_CreateBuiltinLocale(2);
  struct Case {
    const IXFA_Locale* locale;
    int zone;
    CXFA_Time time;
    const char* picture;
    bool no_zone_offset;
    const char* text;
  };
  const Case cases[] = {
      {en.get(), 0, CXFA_Time(0, 5, 0, 0), "h:MM A", false, "12:05 AM"},
      {en.get(), 0, CXFA_Time(12, 30, 0, 0), "h:MM A", false, "12:30 PM"},
      {en.get(), 0, CXFA_Time(23, 59, 0, 0), "h:MM A", false, "11:59 PM"},
      {en.get(), 0, CXFA_Time(9, 5, 7, 0), "HH:MM:SS", false, "09:05:07"},
      {en.get(), 0, CXFA_Time(0, 0, 0, 0), "K", false, "24"},
      {en.get(), 0, CXFA_Time(12, 0, 0, 0), "k", false, "12"},
      {en.get(), 0, CXFA_Time(13, 0, 0, 0), "kk KK hh", false, "01 13 01"},
      {en.get(), 0, CXFA_Time(10, 20, 30, 45), "HH:MM:SS.FFF", false, "10:20:30.045"},
      {en.get(), 1, CXFA_Time(10, 0, 0, 0), "Z", false, "GMT+01:00"},
      {en.get(), 0, CXFA_Time(10, 0, 0, 0), "Z", false, "GMT"},
      {en.get(), -5, CXFA_Time(10, 0, 0, 0), "Z", false, "GMT-5:00"},
      {en.get(), 1, CXFA_Time(10, 0, 0, 0), "Z", true, "GMT"},
      {en.get(), 0, CXFA_Time(10, 0, 0, 0), "z", false, ""},
      {en.get(), 3, CXFA_Time(10, 0, 0, 0), "z", false, "+03:00"},
      {en.get(), 0, CXFA_Time(15, 0, 0, 0), "hh 'h' HH", false, "03 h 15"},
      {en.get(), 0, CXFA_Time(15, 0, 0, 0), "F FF AA HHH", false, "   "},  // unknown runs
      {en.get(), 0, CXFA_Time(15, 4, 0, 0), "time.short{}", false, "3:04 PM"},
      {en.get(), 0, CXFA_Time(15, 4, 5, 0), "time{}", false, "15:04:05"},
      {nullptr, 0, CXFA_Time(15, 4, 0, 0), "h A", false, "3 PM"},
      {zh.get(), 0, CXFA_Time(15, 4, 0, 0), "Ah:MM", false, "下午3:04"},
  };
  for (const Case& c : cases) {
    ScopedZone zone(c.zone);
    EXPECT_EQ(
        U8(CXFA_DateTimeFormatter::FormatTime(c.time, U(c.picture), c.locale, c.no_zone_offset)),
        c.text)
        << c.picture;
  }
}

TEST(XfaTime, LenientRead) {
  auto en = XFA_CreateBuiltinLocale(0);
  struct Case {
    int zone;
    const char* picture;
    const char* text;
    const char* time;
    int consumed;
  };
  const Case cases[] = {
      {0, "h:MM A", "2:05 PM", "14:05:00.000", 7},
      {0, "h:MM A", "12:05 AM", "00:05:00.000", 8},
      {0, "h:MM A", "12:05 PM", "12:05:00.000", 8},
      {0, "HH:MM Z", "10:00 EST", "15:00:00.000", 9},
      {0, "HH:MM Z", "10:00 PDT", "17:00:00.000", 9},
      {1, "HH:MM Z", "10:00 GMT+05:30", "05:30:00.000", 15},
      {0, "HH:MM z", "10:00 -02:00", "12:00:00.000", 12},
      {0, "HH:MM z", "10:00 Z", "10:00:00.000", 7},
      {-5, "HH:MM Z", "10:00 GMT-5:00", "10:00:00.000", 14},
      {0, "KK:MM", "24:10", "00:10:00.000", 5},
      {0, "HH:MM:SS.FFF", "10:20:30.045", "10:20:30.045", 12},
      {0, "HH:MM:SS", "10:20", "10:20:00.000", 5},
      {0, "HHxMM", "10:20", "10:20:00.000", 5},
      {0, "time.med{}", "3:04:05 PM", "15:04:05.000", 10},
  };
  for (const Case& c : cases) {
    ScopedZone zone(c.zone);
    CXFA_Time time(1, 1, 1, 1);
    EXPECT_EQ(time.ParseWithPicture(U(c.text), U(c.picture), en.get()), c.consumed) << c.text;
    EXPECT_EQ(Text(time), c.time) << c.picture << " " << c.text;
  }
}

// What "z" writes, the local zone's offset, nothing for zone 0, matches
// again.
TEST(XfaTime, ZoneOffsetsMatchAsWritten) {
  auto en = XFA_CreateBuiltinLocale(0);
  const CXFA_Time value(10, 20, 0, 0);
  for (int zone : {0, 1, -5}) {
    ScopedZone scoped(zone);
    for (const std::u16string picture : {u"HH:MM z", u"HH:MMz", u"HH:MMz' h'"}) {
      const std::u16string text =
          CXFA_DateTimeFormatter::FormatTime(value, picture, en.get(), false);
      EXPECT_TRUE(XFA_ParseTime(text, picture, en.get(), false))
          << zone << " " << U8(picture) << " [" << U8(text) << "]";
    }
  }
  ScopedZone scoped(1);
  EXPECT_FALSE(XFA_ParseTime(u"10:20", u"HH:MMz", en.get(), false));  // the zone is asked for
  EXPECT_FALSE(XFA_ParseTime(u"10:20x", u"HH:MMz", en.get(), false));
}

// A form's locale without meridiem names writes "AM" and "PM"; entries
// written so read and match as such.
TEST(XfaTime, MeridiemWithoutLocaleNames) {
  auto bare = XFA_CreateXMLLocale(R"(<locale name="xx_XX"><calendarSymbols>)"
                                  R"(<meridiemNames><meridiem/><meridiem/></meridiemNames>)"
                                  R"(</calendarSymbols></locale>)");
  ASSERT_TRUE(bare);
  ScopedZone zone(0);
  struct Case {
    const char* text;
    int hour;
  };
  for (const Case& c : {Case{"1:05 PM", 13}, Case{"12:05 AM", 0}}) {
    const CXFA_Time written(c.hour, 5, 0, 0);
    EXPECT_EQ(U8(CXFA_DateTimeFormatter::FormatTime(written, u"h:MM A", bare.get(), false)),
              c.text);
    CXFA_Time read;
    EXPECT_EQ(read.ParseWithPicture(U(c.text), u"h:MM A", bare.get()),
              static_cast<int>(strlen(c.text)));
    EXPECT_EQ(Text(read), Text(written)) << c.text;
    EXPECT_TRUE(XFA_ParseTime(U(c.text), u"h:MM A", bare.get(), false)) << c.text;
  }
  EXPECT_FALSE(XFA_ParseTime(u"1:05 XM", u"h:MM A", bare.get(), false));
}

TEST(XfaTime, StrictMatch) {
  auto en = XFA_CreateBuiltinLocale(0);
  ScopedZone zone(0);
  struct Case {
    const char* picture;
    const char* text;
    bool strip;
    bool matches;
  };
  const Case cases[] = {
      {"HH:MM", "25:00", false, false},
      {"HH:MM", "23:59", false, true},
      {"HH:MM", "23:60", false, false},
      {"hh:MM A", "11:00 PM", false, true},
      {"hh:MM A", "13:00 PM", false, false},  // checked against 13 with a meridiem
      {"hh:MM A", "11:00 XM", false, false},
      {"HH:MM:SS.FFF", "10:20:30.045", false, true},
      {"HH:MM:SS.FFF", "10:20:30.45", false, false},
      {"HH:MM", "10.20", false, false},
      {"HH:MM", "10.20", true, true},  // this matcher strips when its flag is set
      {"HH:MM Z", "10:20 EST", false, true},
      {"HH:MM Z", "10:20 GMT+01:00", false, true},
      {"HH:MM Z", "10:20 GMT+xx:00", false, false},
      {"HH:MM z", "10:20 +01:00", false, true},
      {"HH:MM z", "10:20 Z", false, true},
      {"F", "1", false, false},
      {"HH:MM", "10:20x", false, false},
      {"'at' H", "at 9", false, true},
      {"'at' H", "on 9", false, false},
      {"KK:MM", "24:10", false, true},  // midnight as "K" writes it
      {"HH:MM", "24:10", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(XFA_ParseTime(U(c.text), U(c.picture), en.get(), c.strip), c.matches)
        << c.picture << " " << c.text;
  }
  int position = 0;
  EXPECT_TRUE(XFA_ParseTime(u"10:20 and more", u"HH:MM", en.get(), false, &position));
  EXPECT_EQ(position, 5);
  EXPECT_FALSE(XFA_ParseTime(u"10:20", u"HH:MM", nullptr, false));
}

}  // namespace
