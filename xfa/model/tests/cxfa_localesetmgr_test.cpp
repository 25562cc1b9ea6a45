// A form's locales (its localeSet packet, with the built-ins behind it) and
// the font map of its config packet.
#include "xfa/model/document/cxfa_localesetmgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "xfa/model/document/cxfa_fontmapreader.h"
#include "xfa/model/document/cxfa_nodelocale.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/tests/xfa_io_test_util.h"

namespace cxfa_localesetmgr_test {

const char kLocaleSet[] =
    "<localeSet xmlns=\"http://www.xfa.org/schema/xfa-locale-set/2.7/\">"
    "<locale name=\"de_CH\" desc=\"Deutsch (Schweiz)\">"
    "<calendarSymbols name=\"gregorian\">"
    "<monthNames abbr=\"1\"><month>Jan</month><month>Feb</month></monthNames>"
    "<monthNames><month>Januar</month><month>Februar</month></monthNames>"
    "<dayNames><day>Sonntag</day></dayNames>"
    "</calendarSymbols>"
    "<datePatterns><datePattern name=\"full\">EEEE, D. MMMM YYYY</datePattern>"
    "<datePattern name=\"med\">DD.MM.YYYY</datePattern>"
    "<datePattern name=\"med\">ignored</datePattern></datePatterns>"
    "<timePatterns><timePattern name=\"med\">HH:MM:SS</timePattern></timePatterns>"
    "<dateTimeSymbols>GjMtkHmsSEDFwWahKzZ</dateTimeSymbols>"
    "<numberPatterns><numberPattern name=\"numeric\">z'zz9.zzz</numberPattern></numberPatterns>"
    "<numberSymbols><numberSymbol name=\"decimal\">.</numberSymbol>"
    "<numberSymbol name=\"grouping\">'</numberSymbol></numberSymbols>"
    "<currencySymbols><currencySymbol name=\"symbol\">CHF</currencySymbol></currencySymbols>"
    "</locale></localeSet>";

std::string Package(const std::string& packets) {
  return "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\">" + packets + "</xdp:xdp>";
}

class LocaleSetTest : public ::testing::Test {
 protected:
  CXFA_Node* Packet(const std::string& packets, const char16_t* name) {
    loaded = xfa_io_test::Load(factory.get(), Package(packets));
    EXPECT_EQ(loaded->progress, 100);
    return loaded->document()->GetPacket(name);
  }
  std::unique_ptr<CXFA_NodeFactory> factory{XFA_CreateNodeFactory()};
  std::unique_ptr<xfa_io_test::Loaded> loaded;
};

TEST_F(LocaleSetTest, DeclaredLocaleAnswersFromItsNodes) {
  CXFA_Node* locale_set = Packet(kLocaleSet, u"localeSet");
  ASSERT_NE(locale_set, nullptr);
  CXFA_LocaleSetMgr locales(locale_set);
  ASSERT_EQ(locales.CountLocales(), 1);
  IXFA_Locale* de = locales.GetLocale(0);
  ASSERT_NE(de, nullptr);
  EXPECT_EQ(de->GetName(), u"de_CH");
  EXPECT_EQ(de->GetDescription(), u"Deutsch (Schweiz)");
  EXPECT_EQ(de->GetCalendarName(), u"gregorian");
  // The first list whose abbr equals the request.
  EXPECT_EQ(de->GetCalendarSymbol(u"month", 0, true), u"Jan");
  EXPECT_EQ(de->GetCalendarSymbol(u"month", 1, false), u"Februar");
  EXPECT_EQ(de->GetCalendarSymbol(u"day", 0, false), u"Sonntag");
  EXPECT_EQ(de->GetCalendarSymbol(u"day", 0, true), u"");
  EXPECT_EQ(de->GetCalendarSymbol(u"era", 0, false), u"");
  EXPECT_EQ(de->GetDatePattern(u"med", false), u"DD.MM.YYYY");
  // Localized through the locale's own pattern letters.
  EXPECT_EQ(de->GetDatePattern(u"med", true), u"tt.MM.jjjj");
  EXPECT_EQ(de->GetDatePattern(u"short", false), u"");
  EXPECT_EQ(de->GetTimePattern(u"med", false), u"HH:MM:SS");
  EXPECT_EQ(de->GetDateTimeSymbols(), u"GjMtkHmsSEDFwWahKzZ");
  EXPECT_EQ(de->GetNumberPattern(u"numeric"), u"z'zz9.zzz");
  EXPECT_EQ(de->GetNumberSymbol(u"grouping"), u"'");
  EXPECT_EQ(de->GetCurrencySymbol(u"symbol"), u"CHF");
  EXPECT_EQ(de->GetCurrencySymbol(u"isoname"), u"");
  EXPECT_EQ(locales.GetLocale(1), nullptr);
  EXPECT_EQ(locales.GetLocale(-1), nullptr);
  CXFA_NodeLocale nothing(nullptr);
  EXPECT_EQ(nothing.GetName(), u"");
  EXPECT_EQ(nothing.GetCalendarSymbol(u"month", 0, false), u"");
}

TEST_F(LocaleSetTest, UndeclaredNamesFallBackOnOneCopyOfEachBuiltin) {
  CXFA_LocaleSetMgr locales(Packet(kLocaleSet, u"localeSet"));
  EXPECT_EQ(locales.GetLocaleByName(u"de_CH"), locales.GetLocale(0));
  struct Case {
    const char16_t* name;
    const char16_t* builtin;  // null: none
  } cases[] = {
      {u"fr_CA", u"fr_FR"}, {u"en_GB", u"en_GB"}, {u"en_CA", u"en_US"}, {u"zh_TW", u"zh_CN"},
      {u"de_AT", u"de_DE"}, {u"pt_BR", nullptr},  {u"e", nullptr},      {u"", nullptr},
  };
  for (const Case& c : cases) {
    IXFA_Locale* locale = locales.GetLocaleByName(c.name);
    if (!c.builtin) {
      EXPECT_EQ(locale, nullptr) << std::u16string(c.name).size();
      continue;
    }
    ASSERT_NE(locale, nullptr);
    EXPECT_EQ(locale->GetName(), c.builtin);
  }
  const int loaded_builtins = locales.CountBuiltinLocales();
  EXPECT_EQ(loaded_builtins, 5);
  // Every later lookup, and other regions of a loaded language, answer the
  // copy already loaded.
  IXFA_Locale* fr = locales.GetLocaleByName(u"fr_CA");
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(locales.GetLocaleByName(u"fr_CA"), fr);
    EXPECT_EQ(locales.GetLocaleByName(u"fr_BE"), fr);
    EXPECT_EQ(locales.GetLocaleByName(u"fr_FR"), fr);
  }
  EXPECT_EQ(locales.CountBuiltinLocales(), loaded_builtins);
  EXPECT_EQ(locales.GetLocaleByName(u"fr_FR")->GetDatePattern(u"short", false), u"DD/MM/YY");
}

// Every built-in, reached by name through the manager of a form without
// locales: its patterns and symbols.
TEST_F(LocaleSetTest, BuiltinPatternsAndSymbols) {
  struct Row {
    const char16_t* name;
    const char16_t* date[4];  // full, long, med, short
    const char16_t* time[4];
    const char16_t* date_time_symbols;
    const char16_t* currency_pattern;
    const char16_t* decimal;
    const char16_t* grouping;
    const char16_t* currency[3];   // symbol, isoname, decimal
    const char16_t* abbr_month_3;  // the third abbreviated month
  } rows[] = {
      {u"en_US",
       {u"EEEE, MMMM D, YYYY", u"MMMM D, YYYY", u"MMM D, YYYY", u"M/D/YY"},
       {u"h:MM:SS A Z", u"h:MM:SS A Z", u"h:MM:SS A", u"h:MM A"},
       u"GyMdkHmsSEDFwWahKzZ",
       u"$z,zz9.99|($z,zz9.99)",
       u".",
       u",",
       {u"$", u"USD", u"."},
       u"Mar"},
      {u"en_GB",
       {u"EEEE, D MMMM YYYY", u"D MMMM YYYY", u"D MMM YYYY", u"DD/MM/YYYY"},
       {u"HH:MM:SS Z", u"HH:MM:SS Z", u"HH:MM:SS", u"HH:MM"},
       u"GyMdkHmsSEDFwWahKzZ",
       u"$z,zz9.99",
       u".",
       u",",
       {u"\u00A3", u"GBP", u"."},
       u"Mar"},
      {u"zh_CN",
       {u"YYYY'年'M'月'D'日'EEEE", u"YYYY'年'M'月'D'日'", u"YYYY-M-D", u"YY-M-D"},
       {u"Ahh'时'MM'分'SS'秒' Z", u"Ahh'时'MM'分'SS'秒'", u"Ahh:MM:SS", u"Ah:MM"},
       u"GanjkHmsSEDFwWxhKzZ",
       u"$z,zz9.99",
       u".",
       u",",
       {u"\uFFE5", u"CNY", u"."},
       u"三月"},
      {u"de_DE",
       {u"EEEE, D. MMMM YYYY", u"D. MMMM YYYY", u"DD.MM.YYYY", u"DD.MM.YY"},
       {u"H:MM' Uhr 'Z", u"HH:MM:SS Z", u"HH:MM:SS", u"HH:MM"},
       u"GjMtkHmsSEDFwWahKzZ",
       u"z,zz9.99 $",
       u",",
       u".",
       {u"\u20AC", u"EUR", u","},
       u"Mrz"},
      {u"fr_FR",
       {u"EEEE D MMMM YYYY", u"D MMMM YYYY", u"D MMM YY", u"DD/MM/YY"},
       {u"HH' h 'MM Z", u"HH:MM:SS Z", u"HH:MM:SS", u"HH:MM"},
       u"GaMjkHmsSEDFwWxhKzZ",
       u"z,zz9.99 $",
       u",",
       u"\u00A0",
       {u"\u20AC", u"EUR", u","},
       u"mars"},
      {u"es_ES",
       {u"EEEE D' de 'MMMM' de 'YYYY", u"D' de 'MMMM' de 'YYYY", u"DD/MM/YYYY", u"DD/MM/YY"},
       {u"HH'H'MM''''SS\" Z", u"HH:MM:SS Z", u"H:MM:SS", u"H:MM"},
       u"GuMtkhmsSEDFwWahKzZ",
       u"z,zz9.99 $",
       u",",
       u".",
       {u"\u20AC", u"EUR", u","},
       u"mar"},
      {u"it_IT",
       {u"EEEE D MMMM YYYY", u"DD MMMM YYYY", u"DD/MMM/YY", u"DD/MM/YY"},
       {u"HH:MM:SS Z", u"H:MM:SS Z", u"HH:MM:SS", u"HH:MM"},
       u"GyMdkHmsSEDFwWahKzZ",
       u"$ z,zz9.99",
       u",",
       u".",
       {u"\u20AC", u"EUR", u","},
       u"mar"},
  };
  const char16_t* styles[] = {u"full", u"long", u"med", u"short"};
  CXFA_LocaleSetMgr locales(nullptr);
  for (const Row& row : rows) {
    IXFA_Locale* locale = locales.GetLocaleByName(row.name);
    ASSERT_NE(locale, nullptr);
    SCOPED_TRACE(std::string(row.name, row.name + 5));
    EXPECT_EQ(locale->GetName(), row.name);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(locale->GetDatePattern(styles[i], false), row.date[i]) << i;
      EXPECT_EQ(locale->GetTimePattern(styles[i], false), row.time[i]) << i;
    }
    EXPECT_EQ(locale->GetDateTimeSymbols(), row.date_time_symbols);
    EXPECT_EQ(locale->GetNumberPattern(u"currency"), row.currency_pattern);
    EXPECT_EQ(locale->GetNumberPattern(u"numeric"), u"z,zz9.zzz");
    EXPECT_EQ(locale->GetNumberPattern(u"percent"), u"z,zz9%");
    EXPECT_EQ(locale->GetNumberSymbol(u"decimal"), row.decimal);
    EXPECT_EQ(locale->GetNumberSymbol(u"grouping"), row.grouping);
    EXPECT_EQ(locale->GetCurrencySymbol(u"symbol"), row.currency[0]);
    EXPECT_EQ(locale->GetCurrencySymbol(u"isoname"), row.currency[1]);
    EXPECT_EQ(locale->GetCurrencySymbol(u"decimal"), row.currency[2]);
    EXPECT_EQ(locale->GetCalendarSymbol(u"month", 2, true), row.abbr_month_3);
  }
}

TEST_F(LocaleSetTest, FormWithoutLocalesHasTheBuiltinEnglish) {
  CXFA_LocaleSetMgr none(nullptr);
  ASSERT_EQ(none.CountLocales(), 1);
  ASSERT_NE(none.GetLocale(0), nullptr);
  EXPECT_EQ(none.GetLocale(0)->GetName(), u"en_US");
  EXPECT_EQ(none.GetLocale(1), nullptr);
  EXPECT_EQ(none.GetLocaleByName(u"en_US"), none.GetLocale(0));
  CXFA_Node* empty =
      Packet("<localeSet xmlns=\"http://www.xfa.org/schema/xfa-locale-set/2.7/\"/>", u"localeSet");
  ASSERT_NE(empty, nullptr);
  CXFA_LocaleSetMgr empty_set(empty);
  EXPECT_EQ(empty_set.CountLocales(), 1);
  EXPECT_EQ(empty_set.GetLocale(0)->GetName(), u"en_US");
}

TEST_F(LocaleSetTest, FontMapReadsThePsMap) {
  CXFA_Node* config =
      Packet("<config xmlns=\"http://www.xfa.org/schema/xci/3.0/\"><present/></config>", u"config");
  ASSERT_NE(config, nullptr);
  CXFA_FontMapReader empty(config);
  EXPECT_EQ(config->GetChildByClassName(0, u"psMap", false), nullptr);
  EXPECT_EQ(empty.Count(), 0);
  // Counting made the missing psMap.
  EXPECT_NE(config->GetChildByClassName(0, u"psMap", false), nullptr);
  CKL_WideString typeface, ps_name;
  EXPECT_FALSE(empty.GetFont(0, typeface, ps_name));

  config = Packet(
      "<config xmlns=\"http://www.xfa.org/schema/xci/3.0/\"><present/><psMap>"
      "<font typeface=\"Myriad Pro\" psName=\"MyriadPro-Regular\" weight=\"normal\"/>"
      "<font psName=\"NoTypeface\"/></psMap></config>",
      u"config");
  CXFA_FontMapReader reader(config);
  ASSERT_EQ(reader.Count(), 2);
  ASSERT_TRUE(reader.GetFont(0, typeface, ps_name));
  EXPECT_EQ(typeface, u"Myriad Pro");
  EXPECT_EQ(ps_name, u"MyriadPro-Regular");
  EXPECT_FALSE(reader.GetFont(1, typeface, ps_name));
  EXPECT_FALSE(reader.GetFont(2, typeface, ps_name));
  EXPECT_FALSE(reader.GetFont(-1, typeface, ps_name));
  CXFA_FontMapReader none(nullptr);
  EXPECT_EQ(none.Count(), 0);
}

}  // namespace cxfa_localesetmgr_test
