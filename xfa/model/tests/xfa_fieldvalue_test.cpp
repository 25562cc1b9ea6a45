#include "xfa/model/widgetdata/xfa_fieldvalue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "xfa/formcalc/picture/cxfa_fixeddecimal.h"
#include "xfa/formcalc/picture/cxfa_localevalue.h"
#include "xfa/formcalc/picture/xfa_locale.h"

namespace xfa_fieldvalue_test {

constexpr int kEnUS = 0;
constexpr int kDeDE = 3;

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

TEST(NormalizeNumberTextTest, CanonicalFormsUnderLocales) {
  std::unique_ptr<IXFA_Locale> de = XFA_CreateBuiltinLocale(kDeDE);
  std::unique_ptr<IXFA_Locale> en = XFA_CreateBuiltinLocale(kEnUS);
  ASSERT_TRUE(de && en);
  const struct {
    const char16_t* text;
    const IXFA_Locale* locale;
    const char16_t* expected;
  } cases[] = {
      {u"1,5", de.get(), u"1.5"},     {u"1,5,2", de.get(), u"0"}, {u"1.5", de.get(), u"1.5"},
      {u"1,5", en.get(), u"0"},       {u"1,5", nullptr, u"0"},    {u" -3 ", nullptr, u"-3"},
      {u"-3.25", en.get(), u"-3.25"}, {u"3-", nullptr, u"0"},     {u"12a", nullptr, u"0"},
      {u"   ", nullptr, u"   "},      {u"", nullptr, u""},        {u"1 2", nullptr, u"0"},
      {u"--1", nullptr, u"0"},        {u".5", nullptr, u".5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Narrow(XFA_NormalizeNumberText(c.text, c.locale)), Narrow(c.expected))
        << Narrow(c.text);
  }
}

TEST(LimitNumberDigitsTest, LeadAndFractionLimits) {
  const struct {
    const char16_t* text;
    int lead;
    int frac;
    const char16_t* expected;
  } cases[] = {
      {u"3.14159", -1, -1, u"3.14159"},
      {u"3.14159", -1, 2, u"3.14"},
      {u"-3.14159", -1, 2, u"-3.14"},
      {u"3.14159", 5, 2, u"3.14"},
      {u"3.1", -1, 2, u"3.1"},
      {u"1234.56", 5, -1, u"1234.56"},
      {u"123456", 5, -1, u""},
      {u"-12345", 5, -1, u"-12345"},
      {u"12345.6789", 4, -1, u""},
      {u"99", 0, -1, u""},
      {u"", 3, 2, u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Narrow(XFA_LimitNumberDigits(c.text, c.lead, c.frac)), Narrow(c.expected))
        << Narrow(c.text) << " " << c.lead << " " << c.frac;
  }
}

TEST(IsValidISOValueTest, CalendarTypesAndOthers) {
  const struct {
    const char16_t* text;
    int type;
    bool valid;
  } cases[] = {
      {u"", XFA_VT_DATE, true},
      {u"2009-12-24", XFA_VT_DATE, true},
      {u"2009-12-24T10:00:00", XFA_VT_DATE, true},
      {u"2009-13-24", XFA_VT_DATE, false},
      {u"24.12.2009", XFA_VT_DATE, false},
      {u"10:00:00", XFA_VT_TIME, true},
      {u"2009-12-24T10:00:00", XFA_VT_TIME, true},
      {u"25:00:00", XFA_VT_TIME, false},
      {u"2009-12-24", XFA_VT_DATETIME, false},
      {u"2009-12-24T10:00:00", XFA_VT_DATETIME, true},
      {u"2009-12-24T99:00:00", XFA_VT_DATETIME, false},
      {u"anything", XFA_VT_TEXT, true},
      {u"abc", XFA_VT_FLOAT, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(XFA_IsValidISOValue(c.text, c.type), c.valid) << Narrow(c.text) << " " << c.type;
  }
}

TEST(CreateFixedDecimalTest, ReadsTheLocaleDecimalSymbol) {
  std::unique_ptr<IXFA_Locale> de = XFA_CreateBuiltinLocale(kDeDE);
  ASSERT_TRUE(de);
  std::unique_ptr<CXFA_FixedDecimal> value = XFA_CreateFixedDecimal(u"1,5", de.get());
  ASSERT_TRUE(value);
  EXPECT_DOUBLE_EQ(value->ToDouble(), 1.5);
  value = XFA_CreateFixedDecimal(u"-2.25", nullptr);
  ASSERT_TRUE(value);
  EXPECT_DOUBLE_EQ(value->ToDouble(), -2.25);
  value = XFA_CreateFixedDecimal(u"1,5,2", de.get());
  ASSERT_TRUE(value);
  EXPECT_TRUE(value->IsZero());
}

}  // namespace xfa_fieldvalue_test
