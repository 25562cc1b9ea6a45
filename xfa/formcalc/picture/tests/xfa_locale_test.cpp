#include "xfa/formcalc/picture/xfa_locale.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "platform/system/clock.h"
#include "xfa/formcalc/picture/tests/picture_test_util.h"

namespace {

TEST(XfaLocale, ProviderWithoutLocaleSet) {
  CXFA_BuiltinLocaleProvider provider;
  ASSERT_EQ(provider.CountLocales(), 1);
  IXFA_Locale* en = provider.GetLocale(0);
  ASSERT_NE(en, nullptr);
  EXPECT_EQ(U8(en->GetName()), "en_US");
  EXPECT_EQ(U8(en->GetDatePattern(u"med", false)), "MMM D, YYYY");
  EXPECT_EQ(provider.GetLocale(1), nullptr);
  EXPECT_EQ(provider.GetLocale(-1), nullptr);

  struct Case {
    const char* asked;
    const char* found;  // nullptr: no locale
  };
  const Case cases[] = {{"de_AT", "de_DE"}, {"en_GB", "en_GB"}, {"en_CA", "en_US"},
                        {"en_US", "en_US"}, {"zh_TW", "zh_CN"}, {"fr", "fr_FR"},
                        {"es_MX", "es_ES"}, {"it_CH", "it_IT"}, {"x", nullptr},
                        {"ja_JP", nullptr}, {"", nullptr},      {"EN_GB", nullptr}};
  for (const Case& c : cases) {
    IXFA_Locale* locale = provider.GetLocaleByName(U(c.asked));
    if (!c.found) {
      EXPECT_EQ(locale, nullptr) << c.asked;
    } else {
      ASSERT_NE(locale, nullptr) << c.asked;
      EXPECT_EQ(U8(locale->GetName()), c.found) << c.asked;
    }
  }
  // A built-in loaded once is kept and found again by its own name.
  EXPECT_EQ(provider.GetLocaleByName(u"de_DE"), provider.GetLocaleByName(u"de_CH"));
}

TEST(XfaLocale, CalendarSymbolBlocks) {
  auto en = XFA_CreateBuiltinLocale(0);
  ASSERT_TRUE(en);
  EXPECT_EQ(U8(en->GetCalendarSymbol(u"meridiem", 1, false)), "PM");
  EXPECT_EQ(U8(en->GetCalendarSymbol(u"meridiem", 1, true)), "");
  EXPECT_EQ(U8(en->GetCalendarSymbol(u"month", 12, false)), "");
  EXPECT_EQ(U8(en->GetCalendarSymbol(u"month", -1, false)), "");
  EXPECT_EQ(U8(en->GetCalendarSymbol(u"month", 11, false)), "December");
  EXPECT_EQ(U8(en->GetCalendarSymbol(u"month", 8, true)), "Sep");
  EXPECT_EQ(U8(en->GetCalendarSymbol(u"day", 0, false)), "Sunday");
  EXPECT_EQ(U8(en->GetCalendarSymbol(u"era", 0, false)), "BC");
  EXPECT_EQ(U8(en->GetCalendarSymbol(u"week", 0, false)), "");
  EXPECT_EQ(U8(en->GetCalendarName()), "gregorian");
  EXPECT_EQ(U8(en->GetDescription()), "English(America)");

  // The abbreviated block first: the second block answers full names.
  auto swapped = XFA_CreateXMLLocale(
      "<locale name='t'><calendarSymbols><dayNames abbr='1'><day>Su</day></dayNames>"
      "<dayNames><day>Sunday</day></dayNames><dayNames><day>Third</day></dayNames>"
      "</calendarSymbols></locale>");
  ASSERT_TRUE(swapped);
  EXPECT_EQ(U8(swapped->GetCalendarSymbol(u"day", 0, true)), "Su");
  EXPECT_EQ(U8(swapped->GetCalendarSymbol(u"day", 0, false)), "Sunday");
  EXPECT_EQ(XFA_CreateXMLLocale("not xml"), nullptr);
}

// Every pattern and symbol of the seven built-ins.
TEST(XfaLocale, BuiltinTables) {
  struct Row {
    const char* name;
    const char* desc;
    const char* dates[4];
    const char* times[4];
    const char* symbols;
    const char* currency_pattern;
    const char* decimal;
    const char* grouping;
    const char* currency[3];
    const char* meridiem[2];
    const char* eras[2];
    const char* month_full[2];  // January, March
    const char* month_abbr[2];
    const char* day_full[2];  // Sunday, Wednesday
    const char* day_abbr[2];
  };
  const Row rows[] = {
      {"en_US",
       "English(America)",
       {"EEEE, MMMM D, YYYY", "MMMM D, YYYY", "MMM D, YYYY", "M/D/YY"},
       {"h:MM:SS A Z", "h:MM:SS A Z", "h:MM:SS A", "h:MM A"},
       "GyMdkHmsSEDFwWahKzZ",
       "$z,zz9.99|($z,zz9.99)",
       ".",
       ",",
       {"$", "USD", "."},
       {"AM", "PM"},
       {"BC", "AD"},
       {"January", "March"},
       {"Jan", "Mar"},
       {"Sunday", "Wednesday"},
       {"Sun", "Wed"}},
      {"en_GB",
       "英语(英国)",
       {"EEEE, D MMMM YYYY", "D MMMM YYYY", "D MMM YYYY", "DD/MM/YYYY"},
       {"HH:MM:SS Z", "HH:MM:SS Z", "HH:MM:SS", "HH:MM"},
       "GyMdkHmsSEDFwWahKzZ",
       "$z,zz9.99",
       ".",
       ",",
       {"£", "GBP", "."},
       {"AM", "PM"},
       {"BC", "AD"},
       {"January", "March"},
       {"Jan", "Mar"},
       {"Sunday", "Wednesday"},
       {"Sun", "Wed"}},
      {"zh_CN",
       "中文(简体，中国)",
       {"YYYY'年'M'月'D'日'EEEE", "YYYY'年'M'月'D'日'", "YYYY-M-D", "YY-M-D"},
       {"Ahh'时'MM'分'SS'秒' Z", "Ahh'时'MM'分'SS'秒'", "Ahh:MM:SS", "Ah:MM"},
       "GanjkHmsSEDFwWxhKzZ",
       "$z,zz9.99",
       ".",
       ",",
       {"￥", "CNY", "."},
       {"上午", "下午"},
       {"公元前", "公元"},
       {"一月", "三月"},
       {"一月", "三月"},
       {"星期日", "星期三"},
       {"日", "三"}},
      {"de_DE",
       "德语(德国)",
       {"EEEE, D. MMMM YYYY", "D. MMMM YYYY", "DD.MM.YYYY", "DD.MM.YY"},
       {"H:MM' Uhr 'Z", "HH:MM:SS Z", "HH:MM:SS", "HH:MM"},
       "GjMtkHmsSEDFwWahKzZ",
       "z,zz9.99 $",
       ",",
       ".",
       {"€", "EUR", ","},
       {"AM", "PM"},
       {"v. Chr.", "n. Chr."},
       {"Januar", "März"},
       {"Jan", "Mrz"},
       {"Sonntag", "Mittwoch"},
       {"So", "Mi"}},
      {"fr_FR",
       "法语(法国)",
       {"EEEE D MMMM YYYY", "D MMMM YYYY", "D MMM YY", "DD/MM/YY"},
       {"HH' h 'MM Z", "HH:MM:SS Z", "HH:MM:SS", "HH:MM"},
       "GaMjkHmsSEDFwWxhKzZ",
       "z,zz9.99 $",
       ",",
       "\u00a0",
       {"€", "EUR", ","},
       {"AM", "PM"},
       {"av. J.-C.", "ap. J.-C."},
       {"janvier", "mars"},
       {"janv.", "mars"},
       {"dimanche", "mercredi"},
       {"dim.", "mer."}},
      {"es_ES",
       "西班牙语(西班牙，国际排序)",
       {"EEEE D' de 'MMMM' de 'YYYY", "D' de 'MMMM' de 'YYYY", "DD/MM/YYYY", "DD/MM/YY"},
       {"HH'H'MM''''SS\" Z", "HH:MM:SS Z", "H:MM:SS", "H:MM"},
       "GuMtkhmsSEDFwWahKzZ",
       "z,zz9.99 $",
       ",",
       ".",
       {"€", "EUR", ","},
       {"AM", "PM"},
       {"a.C.", "d.C."},
       {"enero", "marzo"},
       {"ene", "mar"},
       {"domingo", "miércoles"},
       {"dom", "mié"}},
      {"it_IT",
       "意大利语(意大利)",
       {"EEEE D MMMM YYYY", "DD MMMM YYYY", "DD/MMM/YY", "DD/MM/YY"},
       {"HH:MM:SS Z", "H:MM:SS Z", "HH:MM:SS", "HH:MM"},
       "GyMdkHmsSEDFwWahKzZ",
       "$ z,zz9.99",
       ",",
       ".",
       {"€", "EUR", ","},
       {"AM", "PM"},
       {"aC", "dC"},
       {"gennaio", "marzo"},
       {"gen", "mar"},
       {"domenica", "mercoledì"},
       {"dom", "mer"}},
  };
  const char16_t* styles[4] = {u"full", u"long", u"med", u"short"};
  for (int i = 0; i < kXFA_BuiltinLocaleCount; ++i) {
    const Row& r = rows[i];
    auto locale = XFA_CreateBuiltinLocale(i);
    ASSERT_TRUE(locale) << r.name;
    SCOPED_TRACE(r.name);
    EXPECT_EQ(U8(XFA_GetBuiltinLocaleName(i)), r.name);
    EXPECT_EQ(U8(locale->GetName()), r.name);
    EXPECT_EQ(U8(locale->GetDescription()), r.desc);
    EXPECT_EQ(U8(locale->GetCalendarName()), "gregorian");
    for (int s = 0; s < 4; ++s) {
      EXPECT_EQ(U8(locale->GetDatePattern(styles[s], false)), r.dates[s]);
      EXPECT_EQ(U8(locale->GetTimePattern(styles[s], false)), r.times[s]);
    }
    EXPECT_EQ(U8(locale->GetDatePattern(u"medium", false)), "");
    EXPECT_EQ(U8(locale->GetDateTimeSymbols()), r.symbols);
    EXPECT_EQ(U8(locale->GetNumberPattern(u"numeric")), "z,zz9.zzz");
    EXPECT_EQ(U8(locale->GetNumberPattern(u"currency")), r.currency_pattern);
    EXPECT_EQ(U8(locale->GetNumberPattern(u"percent")), "z,zz9%");
    EXPECT_EQ(U8(locale->GetNumberSymbol(u"decimal")), r.decimal);
    EXPECT_EQ(U8(locale->GetNumberSymbol(u"grouping")), r.grouping);
    EXPECT_EQ(U8(locale->GetNumberSymbol(u"percent")), "%");
    EXPECT_EQ(U8(locale->GetNumberSymbol(u"minus")), "-");
    EXPECT_EQ(U8(locale->GetNumberSymbol(u"zero")), "0");
    EXPECT_EQ(U8(locale->GetNumberSymbol(u"Decimal")), "");
    EXPECT_EQ(U8(locale->GetCurrencySymbol(u"symbol")), r.currency[0]);
    EXPECT_EQ(U8(locale->GetCurrencySymbol(u"isoname")), r.currency[1]);
    EXPECT_EQ(U8(locale->GetCurrencySymbol(u"decimal")), r.currency[2]);
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(U8(locale->GetCalendarSymbol(u"meridiem", k, false)), r.meridiem[k]);
      EXPECT_EQ(U8(locale->GetCalendarSymbol(u"era", k, false)), r.eras[k]);
      EXPECT_EQ(U8(locale->GetCalendarSymbol(u"month", 2 * k, false)), r.month_full[k]);
      EXPECT_EQ(U8(locale->GetCalendarSymbol(u"month", 2 * k, true)), r.month_abbr[k]);
      EXPECT_EQ(U8(locale->GetCalendarSymbol(u"day", 3 * k, false)), r.day_full[k]);
      EXPECT_EQ(U8(locale->GetCalendarSymbol(u"day", 3 * k, true)), r.day_abbr[k]);
    }
    EXPECT_EQ(U8(locale->GetCalendarSymbol(u"month", 11, false)).empty(), false);
    EXPECT_EQ(U8(locale->GetCalendarSymbol(u"day", 6, true)).empty(), false);
    EXPECT_EQ(U8(locale->GetCalendarSymbol(u"day", 7, true)), "");
  }
  EXPECT_EQ(XFA_CreateBuiltinLocale(7), nullptr);
  EXPECT_EQ(XFA_CreateBuiltinLocale(-1), nullptr);
}

// A built-in locale answers its name without reading its stored text; the
// name must be the one that text gives, and asking anything else reads it.
TEST(XfaLocale, BuiltinNamesAreTheNamesTheirTextsGive) {
  struct Stored {
    const char* name;
    const char* xml;
  };
  const Stored stored[] = {
#include "xfa/formcalc/picture/xfa_builtinlocales.inc"
  };
  ASSERT_EQ(std::size(stored), static_cast<size_t>(kXFA_BuiltinLocaleCount));
  for (int i = 0; i < kXFA_BuiltinLocaleCount; ++i) {
    std::unique_ptr<IXFA_Locale> parsed = XFA_CreateXMLLocale(stored[i].xml);
    ASSERT_NE(parsed, nullptr) << i;
    std::unique_ptr<IXFA_Locale> builtin = XFA_CreateBuiltinLocale(i);
    ASSERT_NE(builtin, nullptr) << i;
    EXPECT_EQ(builtin->GetName(), parsed->GetName()) << i;
    EXPECT_EQ(builtin->GetDescription(), parsed->GetDescription()) << i;
    EXPECT_EQ(builtin->GetDatePattern(u"med", true), parsed->GetDatePattern(u"med", true)) << i;
    EXPECT_EQ(builtin->GetName(), parsed->GetName()) << i;  // once the text is read
  }
  EXPECT_EQ(XFA_CreateBuiltinLocale(kXFA_BuiltinLocaleCount), nullptr);
  EXPECT_EQ(XFA_CreateBuiltinLocale(-1), nullptr);
}

TEST(XfaLocale, LocalizedPatterns) {
  auto en = XFA_CreateBuiltinLocale(0);
  auto de = XFA_CreateBuiltinLocale(3);
  ASSERT_TRUE(en && de);
  EXPECT_EQ(U8(en->GetDatePattern(u"long", true)), "MMMM d, yyyy");
  EXPECT_EQ(U8(de->GetDatePattern(u"long", true)), "t. MMMM jjjj");
  EXPECT_EQ(U8(en->GetTimePattern(u"med", true)), "h:mm:ss a");

  const std::u16string symbols = en->GetDateTimeSymbols();
  struct Case {
    const char* pattern;
    const uint8_t* table;
    const char* expected;
  };
  const Case cases[] = {
      {"HH:MM", kXFA_TimeLocalizeTable, "hh:mm"},
      {"HH' h 'MM", kXFA_TimeLocalizeTable, "hh h mm"},
      {"h:MM:SS A Z", kXFA_TimeLocalizeTable, "h:mm:ss a z"},
      {"EEEE, MMMM D, YYYY", kXFA_DateLocalizeTable, "EEEE, MMMM d, yyyy"},
      {"A H S Z", kXFA_DateLocalizeTable, "A H S Z"},
      {"it''s D", kXFA_DateLocalizeTable, "it's d"},
      {"'D'D", kXFA_DateLocalizeTable, "Dd"},
  };
  for (const Case& c : cases) {
    std::u16string pattern = U(c.pattern);
    XFA_LocalizePattern(pattern, symbols, c.table);
    EXPECT_EQ(U8(pattern), c.expected) << c.pattern;
  }
  std::u16string pattern = u"D";
  XFA_LocalizePattern(pattern, u"", kXFA_DateLocalizeTable);
  EXPECT_EQ(pattern, std::u16string(1, u'\0'));
}

TEST(XfaLocale, TimeZoneHolderCountsStandardHours) {
  plat::VirtualClock clock;
  plat::SetClock(&clock);
  struct Case {
    const char* zone;
    int64_t utc_ms;
    int hours;
  };
  const int64_t kJuly = 1'752'000'000'000;  // 2025-07-08, summer in the north
  const Case cases[] = {
      {"UTC0", plat::VirtualClock::kStartUtcMs, 0},
      {"CET-1CEST,M3.5.0,M10.5.0/3", plat::VirtualClock::kStartUtcMs, 1},
      {"CET-1CEST,M3.5.0,M10.5.0/3", kJuly, 1},
      {"EST5EDT,M3.2.0,M11.1.0", kJuly, -5},
      {"IST-5:30", plat::VirtualClock::kStartUtcMs, 5},
      {"<-0330>3:30", plat::VirtualClock::kStartUtcMs, -3},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(clock.SetLocalZone(c.zone)) << c.zone;
    clock.SetUtcNow(c.utc_ms);
    EXPECT_EQ(XFA_CreateTimeZoneProvider()->GetTimeZone(), c.hours) << c.zone;
    EXPECT_EQ(XFA_GetTimeZoneProvider()->GetTimeZone(), c.hours) << c.zone;
  }
  XFA_GetTimeZoneProvider()->SetTimeZone(-7);
  EXPECT_EQ(XFA_GetTimeZoneProvider()->GetTimeZone(), -7);
  XFA_DestroyTimeZoneProvider();
  clock.SetLocalZone("UTC0");
  EXPECT_EQ(XFA_GetTimeZoneProvider()->GetTimeZone(), 0);  // made again on demand
  XFA_DestroyTimeZoneProvider();
  plat::SetClock(nullptr);
}

}  // namespace
