// Random dates, times and date-times formatted with random pictures under
// each built-in locale: the text matches strictly with the same picture, and
// the lenient reader gives back every field the picture holds unambiguously.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "xfa/formcalc/picture/cxfa_datetime.h"
#include "xfa/formcalc/picture/cxfa_datetimeformatter.h"
#include "xfa/formcalc/picture/cxfa_localevalue.h"
#include "xfa/formcalc/picture/tests/picture_test_util.h"
#include "xfa/formcalc/picture/tests/picture_zone_util.h"
#include "xfa/formcalc/picture/xfa_locale.h"

namespace {

struct Fields {
  bool year = false, month = false, day = false;
  bool hour = false, minute = false, second = false, millisecond = false;
};

class Generator {
 public:
  explicit Generator(const IXFA_Locale* locale) : locale_(locale), random_(117) {}

  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  template <typename T>
  T Pick(const std::vector<T>& items) {
    return items[Uniform(0, static_cast<int>(items.size()) - 1)];
  }

  CXFA_Date RandomDate() {
    const int year = Uniform(0, 3) == 0 ? Uniform(1930, 2029) : Uniform(1900, 9999);
    const int month = Uniform(1, 12);
    return CXFA_Date(year, month, Uniform(1, XFA_DaysInMonth(year, month)));
  }
  CXFA_Time RandomTime() {
    return CXFA_Time(Uniform(0, 23), Uniform(0, 59), Uniform(0, 59), Uniform(0, 999));
  }

  // Tokens between separators. compact: no spaces, no names and nothing
  // with "T" (the date part of a date-time entry ends at its first "T" or
  // space).
  std::u16string DatePicture(const CXFA_Date& date, bool compact, Fields& f) {
    std::vector<const char16_t*> tokens = {u"D", u"DD", u"J",  u"JJJ",  u"M", u"MM",
                                           u"E", u"e",  u"YY", u"YYYY", u"w", u"WW"};
    if (!compact) {
      for (const char16_t* name : {u"MMM", u"MMMM", u"EEE", u"EEEE", u"G"}) tokens.push_back(name);
    }
    std::u16string picture;
    const int count = Uniform(1, 5);
    bool lenient_ok = true, month_ok = true, year_ok = true;
    for (int i = 0; i < count; ++i) {
      if (i) picture += Separator(compact);
      std::u16string token = Pick(tokens);
      picture += token;
      // The last field of a kind wins, so every one must give the value.
      if (token[0] == u'D') f.day = true;
      if (token == u"M" || token == u"MM") f.month = true;
      if (token == u"MMM" || token == u"MMMM") {
        f.month = true;
        month_ok = month_ok && UniqueMonth(date, token.size() == 3);
      }
      if (token == u"YYYY") f.year = true;
      if (token == u"YY") {
        f.year = true;
        year_ok = year_ok && date.year >= 1930 && date.year <= 2029;
      }
      // The lenient reader passes two characters for an era name.
      if (token == u"G" && locale_->GetCalendarSymbol(u"era", 1, false).size() != 2)
        lenient_ok = false;
    }
    f.month = f.month && month_ok;
    f.year = f.year && year_ok;
    if (!lenient_ok) f = Fields();
    return picture;
  }

  // One hour family per picture: 12-hour fields (with or without a
  // meridiem) or 24-hour fields, as the strict matcher checks the hour read
  // last against 13 or 24.
  std::u16string TimePicture(bool compact, bool section, Fields& f) {
    const bool twelve = Uniform(0, 1) == 1;
    std::vector<const char16_t*> tokens = {u"MM", u"SS", u"FFF"};
    for (const char16_t* hour : twelve ? std::vector<const char16_t*>{u"hh", u"kk", u"A"}
                                       : std::vector<const char16_t*>{u"HH", u"KK"})
      tokens.push_back(hour);
    // The time of a date-time is matched with its separators and quoted
    // text dropped, so its fields keep a fixed width and "z" (whose sign is a
    // separator) stays out.
    if (!section) {
      for (const char16_t* one : {u"M", u"S", u"z"}) tokens.push_back(one);
      for (const char16_t* one : twelve ? std::vector<const char16_t*>{u"h", u"k"}
                                        : std::vector<const char16_t*>{u"H", u"K"})
        tokens.push_back(one);
    }
    if (!compact) tokens.push_back(u"Z");
    std::u16string picture;
    const int count = Uniform(1, 5);
    bool hour = false, meridiem = false;
    char16_t previous = 0;
    for (int i = 0; i < count; ++i) {
      std::u16string token = Pick(tokens);
      // Without separators two runs of one letter would merge.
      if (section && token[0] == previous) continue;
      previous = token[0];
      if (!picture.empty()) {
        picture += section ? Pick(std::vector<const char16_t*>{u"-", u"/", u".", u":", u" "})
                           : Separator(false);
      }
      picture += token;
      if (std::u16string(u"hkHK").find(token[0]) != std::u16string::npos) hour = true;
      if (token == u"A") meridiem = true;
      if (token[0] == u'M') f.minute = true;
      if (token[0] == u'S') f.second = true;
      if (token == u"FFF") f.millisecond = true;
    }
    f.hour = hour && (!twelve || meridiem);
    return picture;
  }

 private:
  std::u16string Separator(bool compact) {
    std::vector<const char16_t*> separators = {u"-", u"/", u".", u"'x'", u":"};
    if (!compact) {
      for (const char16_t* more : {u" ", u", ", u" 'at' "}) separators.push_back(more);
    }
    return Pick(separators);
  }

  // Whether no earlier month's name begins the month's name.
  bool UniqueMonth(const CXFA_Date& date, bool abbreviated) {
    const std::u16string name = locale_->GetCalendarSymbol(u"month", date.month - 1, abbreviated);
    for (int i = 0; i + 1 < date.month; ++i) {
      const std::u16string other = locale_->GetCalendarSymbol(u"month", i, abbreviated);
      if (!other.empty() && name.compare(0, other.size(), other) == 0) return false;
    }
    return true;
  }

  const IXFA_Locale* locale_;
  std::mt19937 random_;
};

void ExpectDate(const CXFA_Date& read, const CXFA_Date& date, const Fields& f,
                const std::string& trace) {
  if (f.year) {
    EXPECT_EQ(read.year, date.year) << trace;
  }
  if (f.month) {
    EXPECT_EQ(read.month, date.month) << trace;
  }
  if (f.day) {
    EXPECT_EQ(read.day, date.day) << trace;
  }
}

void ExpectTime(const CXFA_Time& read, const CXFA_Time& time, const Fields& f,
                const std::string& trace) {
  if (f.hour) {
    EXPECT_EQ(read.hour, time.hour) << trace;
  }
  if (f.minute) {
    EXPECT_EQ(read.minute, time.minute) << trace;
  }
  if (f.second) {
    EXPECT_EQ(read.second, time.second) << trace;
  }
  if (f.millisecond) {
    EXPECT_EQ(read.millisecond, time.millisecond) << trace;
  }
}

TEST(XfaDateTimeRoundTrip, RandomPicturesInEveryLocale) {
  constexpr int kRounds = 10000 / kXFA_BuiltinLocaleCount + 1;
  int failures = 0;
  for (int index = 0; index < kXFA_BuiltinLocaleCount && failures == 0; ++index) {
    auto locale = XFA_CreateBuiltinLocale(index);
    ASSERT_NE(locale, nullptr);
    Generator g(locale.get());
    for (int round = 0; round < kRounds && !::testing::Test::HasFailure(); ++round) {
      ScopedZone zone(g.Pick(std::vector<int>{1, -5, 8}));
      const std::string where = U8(locale->GetName()) + " round " + std::to_string(round);

      // Dates.
      Fields df;
      const CXFA_Date date = g.RandomDate();
      const std::u16string dp = g.DatePicture(date, false, df);
      const std::u16string dt = CXFA_DateTimeFormatter::FormatDate(date, dp, locale.get());
      const std::string dtrace = where + " " + U8(dp) + " -> " + U8(dt);
      EXPECT_TRUE(XFA_ParseDate(dt, dp, locale.get(), true)) << dtrace;
      CXFA_Date read;
      read.ParseWithPicture(dt, dp, locale.get());
      ExpectDate(read, date, df, dtrace);

      // Times.
      Fields tf;
      const CXFA_Time time = g.RandomTime();
      const std::u16string tp = g.TimePicture(false, false, tf);
      const std::u16string tt = CXFA_DateTimeFormatter::FormatTime(time, tp, locale.get(), false);
      const std::string ttrace = where + " " + U8(tp) + " -> " + U8(tt);
      EXPECT_TRUE(XFA_ParseTime(tt, tp, locale.get(), false)) << ttrace;
      CXFA_Time read_time(1, 2, 3, 4);
      read_time.ParseWithPicture(tt, tp, locale.get());
      ExpectTime(read_time, time, tf, ttrace);

      // Date-times, split at "T" or made of sections.
      Fields cdf, ctf;
      const CXFA_DateTime value{date.year,   date.month,  date.day,        time.hour,
                                time.minute, time.second, time.millisecond};
      const bool sections = g.Uniform(0, 1) == 1;
      const std::u16string cdp = g.DatePicture(date, true, cdf);
      // The time part of a date-time entry is matched with its separators
      // dropped, with "T" and with sections alike.
      const std::u16string ctp = g.TimePicture(true, true, ctf);
      const std::u16string picture =
          sections ? u"date{" + cdp + u"} time{" + ctp + u"}" : cdp + u"T" + ctp;
      const std::u16string text = value.Format(picture, locale.get());
      const std::string trace = where + " " + U8(picture) + " -> " + U8(text);
      EXPECT_TRUE(XFA_ParseDateTimeWithPicture(text, picture, locale.get(), true)) << trace;
      CXFA_DateTime read_value;
      read_value.ParseWithPicture(text, picture, locale.get());
      ExpectDate(read_value.date, date, cdf, trace);
      ExpectTime(read_value.time, time, ctf, trace);
      if (::testing::Test::HasFailure()) ++failures;
    }
  }
}

// A formatted value read back as an entry gives its canonical text, when
// the picture holds every field.
TEST(XfaDateTimeRoundTrip, LocaleValueEntries) {
  ScopedZone zone(1);
  std::mt19937 random(7);
  for (int index = 0; index < kXFA_BuiltinLocaleCount; ++index) {
    auto locale = XFA_CreateBuiltinLocale(index);
    const std::string name = U8(locale->GetName());
    Generator g(locale.get());
    for (int round = 0; round < 200; ++round) {
      const CXFA_Date date = g.RandomDate();
      CXFA_Time time = g.RandomTime();
      if (round % 2) time.millisecond = 0;
      struct Case {
        int type;
        std::u16string canonical;
        std::u16string picture;
      };
      CXFA_LocaleValue d, t, dt;
      d.SetDate(date);
      t.SetTime(time);
      dt.SetDateTime(CXFA_DateTime(date.year, date.month, date.day, time.hour, time.minute,
                                   time.second, time.millisecond));
      const std::vector<Case> cases = {
          {6, d.GetText(), u"date{DD/MM/YYYY}"},
          {6, d.GetText(), u"D MMMM YYYY"},
          {7, t.GetText(), u"time{HH:MM:SS.FFF z}"},
          {7, t.GetText(), u"h:MM:SS.FFF A"},
          {8, dt.GetText(), u"YYYY-MM-DDTHH:MM:SS.FFF"},
          {8, dt.GetText(), u"date{DD.MM.YYYY} time{KK:MM:SS.FFF}"},
          {2, u"1234", u"zzz9"},
          {3, u"-12.5", u"s99.9"},
          {4, u"0.25", u"9.99"},
          {1, u"1", u"9"},
          {5, u"123ABC", u"999-AAA"},
      };
      for (const Case& c : cases) {
        const std::u16string shown = CXFA_LocaleValue(c.type, c.canonical)
                                         .FormatValue(c.picture, locale.get(), false, false);
        const CXFA_LocaleValue read(c.type, shown, c.picture, locale.get());
        EXPECT_EQ(U8(read.GetText()), U8(c.canonical))
            << name << " " << U8(c.picture) << " -> " << U8(shown);
      }
      if (::testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
