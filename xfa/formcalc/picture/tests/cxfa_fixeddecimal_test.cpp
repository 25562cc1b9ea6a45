#include "xfa/formcalc/picture/cxfa_fixeddecimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "xfa/formcalc/picture/tests/picture_test_util.h"
#include "xfa/formcalc/picture/xfa_locale.h"

namespace {

std::string Format(double value, const char* picture, const IXFA_Locale* locale = nullptr,
                   bool plain = false) {
  CXFA_FixedDecimal decimal(value);
  return U8(decimal.FormatWithPicture(u"x", U(picture), locale, plain));
}

TEST(XfaFixedDecimal, Conversions) {
  CXFA_FixedDecimal half(0.5);
  EXPECT_EQ(U8(half.ToText()), "0.5");
  EXPECT_EQ(U8(CXFA_FixedDecimal(int64_t{123456789}).ToText()), "1.2345679E+08");
  EXPECT_EQ(U8(CXFA_FixedDecimal(-0.5).ToText()), "0.5");  // the sign lives in the text
  EXPECT_EQ(U8(CXFA_FixedDecimal(-1.25).ToText()), "-1.25");
  EXPECT_EQ(U8(CXFA_FixedDecimal(1234.5).ToString(2, false)), "1234.50");
  EXPECT_EQ(U8(CXFA_FixedDecimal(1234.5).ToString(3, true)), "1234.5");
  EXPECT_EQ(U8(CXFA_FixedDecimal(1.0).ToString(2, true)), "1");
  EXPECT_EQ(U8(CXFA_FixedDecimal(2.5).ToString(0, false)), "2");  // exact halfway: to even
  EXPECT_EQ(U8(CXFA_FixedDecimal(0.125).ToString(2, false)), "0.12");

  CXFA_FixedDecimal d;
  d.FromDecimalText(u"  -12.5E2");
  EXPECT_EQ(d.integer(), -12);
  EXPECT_EQ(d.fraction(), 0x80000000u);
  EXPECT_EQ(d.exponent(), 2);
  EXPECT_EQ(d.ToDouble(), -1250);
  d.FromDecimalText(u"   ");
  EXPECT_TRUE(d.IsZero());

  int64_t integer;
  uint32_t fraction;
  XFA_ParseDecimalText(u"123456789012345678999", integer, &fraction, nullptr);
  EXPECT_EQ(integer, 123456789012345678);  // without an exponent the rest is not read

  CXFA_FixedDecimal huge(1e30);
  EXPECT_EQ(huge.integer(), INT64_MAX);
  CXFA_FixedDecimal nan(std::nan(""));
  EXPECT_TRUE(nan.IsZero());
}

TEST(XfaFixedDecimal, LongIntegersKeepTheirMagnitude) {
  CXFA_FixedDecimal d;
  d.FromDecimalText(u"12345678901234567890");
  EXPECT_EQ(U8(d.ToText()), "1.2345679E+19");
  d.FromDecimalText(u"-12345678901234567890.75E-2");
  EXPECT_EQ(U8(d.ToText()), "-1.2345679E+17");
  d.FromDecimalText(u"1E99999999999");
  EXPECT_EQ(d.exponent(), kXFA_MaxDecimalExponent);
  d.FromDecimalText(u"1e-99999999999");
  EXPECT_EQ(d.exponent(), -kXFA_MaxDecimalExponent);
}

TEST(XfaFixedDecimal, InfiniteValuesFallBackAtOnce) {
  CXFA_FixedDecimal d;
  d.FromDecimalText(u"1E400");
  ASSERT_TRUE(std::isinf(d.ToDouble()));
  EXPECT_EQ(U8(d.FormatWithPicture(u"1E400", u"9.9E", nullptr, false)), "inf");
  EXPECT_EQ(U8(d.FormatWithPicture(u"1E400", u"zz9", nullptr, true)), "inf");
  d.FromDecimalText(u"-1E400");
  EXPECT_EQ(U8(d.FormatWithPicture(u"-1E400", u"zz9", nullptr, false)), "-inf");
  // A zero with any exponent is zero, not an undefined value.
  for (const std::u16string zero : {u"0E400", u"-0.0e9999", u"0E-400"}) {
    d.FromDecimalText(zero);
    EXPECT_EQ(d.ToDouble(), 0) << U8(zero);
    EXPECT_EQ(d.ToFloat(), 0) << U8(zero);
    EXPECT_EQ(U8(d.ToText()), "0") << U8(zero);
    EXPECT_EQ(U8(d.FormatWithPicture(zero, u"zz9.99", nullptr, false)), "0") << U8(zero);
    EXPECT_EQ(U8(d.FormatWithPicture(zero, u"zero{'none'}|zz9.99", nullptr, false)), "none");
  }
}

// More "9" symbols before an "E" than a double has decimal places: the
// scaled digits would not be finite, so the plain value is shown.
TEST(XfaFixedDecimal, ExponentPicturesBeyondTheDoubleRange) {
  struct Case {
    size_t nines;
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {310, 5, "5"},
      {10000, -5, "-5"},
      {400, 123.456, "123"},
      {3, 12345, "123E+2"},  // an ordinary picture keeps its scientific form
  };
  for (const Case& c : cases) {
    const std::string picture = std::string(c.nines, '9') + "E";
    EXPECT_EQ(Format(c.value, picture.c_str()), c.expected) << c.nines << " " << c.value;
  }
}

TEST(XfaFixedDecimal, FormatWithPicture) {
  auto en = XFA_CreateBuiltinLocale(0);
  auto de = XFA_CreateBuiltinLocale(3);
  auto bare = XFA_CreateXMLLocale(R"(<locale name="xx_XX"/>)");  // no number symbols
  struct Case {
    double value;
    const char* picture;
    const IXFA_Locale* locale;
    bool plain;
    const char* expected;
  };
  const IXFA_Locale* none = nullptr;
  const Case cases[] = {
      {5, "zzz9", none, false, "5"},
      {5, "9999", none, false, "0005"},
      {5, "ZZZ9", none, false, "   5"},
      {1234.5, "z,zz9.99", none, false, "1,234.50"},
      {12345, "z,zz9.99", none, false, "12,345.00"},
      {12345, "z,zz9.99", none, true, "12345.00"},
      {1.5, "zz9.zz", none, false, "1.5"},
      {1, "zz9.zz", none, false, "1"},
      {1, "zz9.99", none, false, "1.00"},
      {12.34, "99v99", none, false, "1234"},
      {12.34, "99V99", none, false, "12.34"},
      {-5, "s999", none, false, "-005"},
      {5, "S999", none, false, " 005"},
      {-5, "999CR", none, false, "005CR"},
      {5, "999CR", none, false, "005  "},
      {-5, "999cr", none, false, "005CR"},
      {5, "999cr", none, false, "005"},
      {-5, "999db", none, false, "005db"},
      {-5, "999DB", none, false, "005DB"},
      {1234.5, "$z,zz9.99", nullptr, false, "$1,234.50"},
      {0.25, "zz9%", en.get(), false, "25%"},
      {5, "999R", none, false, "005R"},
      {0, "zzz9.99", none, false, "0"},
      {0, "zero{'none'}|zzz9", none, false, "none"},
      {5, "", none, false, ""},
      {12345, "9.99E", none, false, "1.23E+4"},
      {0.0123, "9.99E", none, false, "1.23E-2"},
      {-12345, "s9.99E", none, false, "-1.23E+4"},
      {0.0123, "9.99'E'E", none, false, "1.23EE-2"},
      {0.5, ".99", none, false, ".50"},
      {12, "99'.'9", none, false, "01.2"},
      {5, "9.99E", none, false, "5.00E+0"},
      {9.999, "9.99E", none, false, "1.00E+1"},
      {12345, "99.9E", none, false, "12.3E+3"},
      {-1234567.5, "zzz9", none, false, "-1,234,568"},
      {-1234567.5, "zzz9.9", none, false, "-1,234,567.5"},
      {-123, "z9", none, false, "-123"},
      {1234.5, "z,zz9.99", de.get(), false, "1,234,50"},
      {1234.5, "$z,zz9.99", de.get(), false, "€1,234,50"},
      {12.5, "'Total: 'zz9.9' EUR'", none, false, "Total: 12.5 EUR"},
      {12.5, "'it''s 'z9", none, false, "it's 12"},
      {1.23456, "9.88", none, false, "1"},
      {1.5, "9.9$", none, false, "1.5$"},
      {42, "num.integer{}", none, false, "42"},
      {1234567.25, "num.decimal{}", none, false, "1,234,567.25"},
      {0.5, "num.percent{}", none, false, "50%"},
      {1.125, "9.99", none, false, "1.12"},
      {1e17, "zz9", none, false, "100,000,000,000,000,000"},
      {12.5, "zz9.99", bare.get(), false, "12.50"},
      {0.25, "zz9%", bare.get(), false, "25%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Format(c.value, c.picture, c.locale, c.plain), c.expected)
        << c.value << " " << c.picture;
  }
  CXFA_FixedDecimal zero;
  EXPECT_EQ(U8(zero.FormatWithPicture(u"", u"null{'n/a'}|zzz9", nullptr, false)), "n/a");
}

TEST(XfaFixedDecimal, CountFractionSymbols) {
  bool trim = false;
  EXPECT_EQ(XFA_CountFractionSymbols(u"zz9.99z", 3, trim), 3);
  EXPECT_TRUE(trim);
  EXPECT_EQ(XFA_CountFractionSymbols(u"zz9.z9%", 3, trim), 2);
  EXPECT_FALSE(trim);
  trim = true;
  EXPECT_EQ(XFA_CountFractionSymbols(u"zz9", -1, trim), 0);
  EXPECT_EQ(XFA_CountFractionSymbols(u"zz9.", 3, trim), 0);
  EXPECT_TRUE(trim);
}

TEST(XfaNumberReading, ParseWithPicture) {
  auto en = XFA_CreateBuiltinLocale(0);
  auto de = XFA_CreateBuiltinLocale(3);
  struct Case {
    const char* picture;
    const char* text;
    const IXFA_Locale* locale;
    double value;
    int consumed;
  };
  const Case cases[] = {
      {"zz9", "12", en.get(), 12, 2},
      {"z,zz9", "1234", en.get(), 1234, 4},
      {"z,zz9", "1,234", en.get(), 1234, 5},
      {"zz9.99", "3.5", en.get(), 3.5, 3},
      {"zz9.99", "3,5", de.get(), 3.5, 3},
      {"s999", "-12", en.get(), -12, 3},
      {"999CR", "12CR", en.get(), -12, 4},
      {"zz9%", "50%", en.get(), 0.5, 3},
      {"zz9%", "50", en.get(), 50, 2},
      {"9.9E", "1.5E3", en.get(), 1500, 5},
      {"9.9E", "1.5e-1", en.get(), 0.15, 6},
      {"$z9.99", "$12.50", en.get(), 12.5, 6},
      {"99db", "12DB", en.get(), -12, 4},
      {"99db", "12db", en.get(), -12, 4},
      {"9.9zCR", "1.5CR", en.get(), -1.5, 5},
      {"'No. '99", "No. 42", en.get(), 42, 6},
      {"988", "12345", en.get(), 12345, 5},
      {"num.decimal{}", "1234.5", en.get(), 1234.5, 6},
      {"zz9", "12", nullptr, 0, 0},
      {"", "12", en.get(), 0, 0},
      {"zz9", "", en.get(), 0, 0},
      {"9E", "1E99999999999", en.get(), 9223372036854775807.0, 13},
  };
  for (const Case& c : cases) {
    CXFA_FixedDecimal value(int64_t{7});
    int consumed = value.ParseWithPicture(U(c.text), U(c.picture), c.locale);
    EXPECT_NEAR(value.ToDouble(), c.value, 1e-9) << c.picture << " " << c.text;
    EXPECT_EQ(consumed, c.consumed) << c.picture << " " << c.text;
  }

  // Entries beyond the 64-bit integer part keep their magnitude.
  struct Large {
    const char* picture;
    const char* text;
    const char* canonical;
  };
  const Large larges[] = {
      {"8", "1000000000000000000000000000000", "1E+30"},
      {"s8", "-123456789012345678901234", "-1.2345679E+23"},
      {"9.9E", "1.5E30", "1.5E+30"},
      {"8", "9223372036854775807", "9.223372E+18"},
  };
  for (const Large& c : larges) {
    CXFA_FixedDecimal value;
    value.ParseWithPicture(U(c.text), U(c.picture), en.get());
    EXPECT_EQ(U8(value.ToText()), c.canonical) << c.picture << " " << c.text;
  }
}

TEST(XfaNumberReading, MatchByPicture) {
  auto en = XFA_CreateBuiltinLocale(0);
  auto de = XFA_CreateBuiltinLocale(3);
  struct Case {
    const char* picture;
    const char* text;
    const IXFA_Locale* locale;
    bool keep_separators;
    bool matches;
  };
  const Case cases[] = {
      {"zz9.99", "12.34", en.get(), true, true},   {"zz9.99", "12.345", en.get(), true, false},
      {"9,999", "1234", en.get(), true, true},     {"9,999", "1,234", en.get(), true, true},
      {"zz9%", "50", en.get(), true, false},       {"zz9%", "50%", en.get(), true, true},
      {"$z9", "12", en.get(), true, true},         {"$z9", "$12", en.get(), true, true},
      {"9-9", "1-2", en.get(), true, false},       {"9-9", "1-2", en.get(), false, true},
      {"zz9.99", "3,5", de.get(), true, true},     {"zz9.99", "3,5", en.get(), true, false},
      {"s999", "-123", en.get(), true, true},      {"s999", "123", en.get(), true, true},
      {"S999", "123", en.get(), true, false},      {"s999", "x123", en.get(), true, false},
      {"S999", " 123", en.get(), true, true},      {"999CR", "123CR", en.get(), true, true},
      {"999CR", "123 ", en.get(), true, true},     {"999CR", "123XY", en.get(), true, false},
      {"999cr", "123 ", en.get(), true, false},    {"999cr", "123", en.get(), true, true},
      {"999db", "123db", en.get(), true, true},    {"zz9.9z%", "1.5%", en.get(), true, true},
      {"zz9.9zCR", "1.5CR", en.get(), true, true}, {"999CX", "123CR", en.get(), true, false},
      {"999C", "123", en.get(), true, true},       {"9.9E", "1.5E3", en.get(), true, true},
      {"9.9E", "1.5", en.get(), true, true},  // the text ends before "E" is reached
      {"9.9E", "1.5X3", en.get(), true, false},    {"z8", "12345", en.get(), true, true},
      {"zz9", "1a", en.get(), true, false},        {"zzz9", "12", en.get(), true, true},
      {"ZZ9", " 12", en.get(), true, true},        {"99", "1", en.get(), true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(XFA_ParseNumber(U(c.text), U(c.picture), c.locale, c.keep_separators), c.matches)
        << c.picture << " " << c.text;
  }
  int position = 0;
  EXPECT_TRUE(XFA_ParseNumber(u"12.345", u"zz9.99", en.get(), true, &position));
  EXPECT_EQ(position, 5);
  position = 3;
  EXPECT_TRUE(XFA_ParseNumber(u"ab 42 cd", u"99", en.get(), true, &position));
  EXPECT_EQ(position, 5);
  position = 0;
  EXPECT_FALSE(XFA_ParseNumber(u"12", u"", en.get(), true, &position));
  position = 2;
  EXPECT_TRUE(XFA_ParseNumber(u"12", u"", en.get(), true, &position));
  EXPECT_FALSE(XFA_ParseNumber(u"12", u"99", en.get(), true, &position));
  EXPECT_TRUE(XFA_ParseNumber(u"", u"", en.get(), true));
  EXPECT_TRUE(XFA_ParseNumber(u"1.5", u"9.9", nullptr, true));
}

// Entries far longer than the picture: "8" and "E" take any run of digits,
// other symbols at most their symbol's length; trailing text is allowed with
// a position.
TEST(XfaNumberReading, MatchLongEntries) {
  auto en = XFA_CreateBuiltinLocale(0);
  auto wide = XFA_CreateXMLLocale(
      R"(<locale name="xx_XX"><currencySymbols><currencySymbol name="symbol">EURO)"
      R"(</currencySymbol></currencySymbols></locale>)");
  const std::string digits(10000, '7');
  struct Case {
    const char* picture;
    std::string text;
    const IXFA_Locale* locale;
    bool matches;
  };
  const Case cases[] = {
      {"8", digits, en.get(), true},
      {"9.8", "1." + digits, en.get(), true},
      {"9E", "1E" + digits, en.get(), true},
      {"zz9", digits, en.get(), false},
      {"z,zz9.99", digits + ".5", en.get(), false},
      {"$9", "EURO5", wide.get(), true},
      {"$9", "EURO55", wide.get(), false},
  };
  for (const Case& c : cases) {
    for (bool keep : {true, false}) {
      EXPECT_EQ(XFA_ParseNumber(U(c.text), U(c.picture), c.locale, keep), c.matches)
          << c.picture << " " << c.text.size() << " " << keep;
    }
  }
  int position = 0;
  EXPECT_TRUE(XFA_ParseNumber(U("12" + digits), u"99", en.get(), true, &position));
  EXPECT_EQ(position, 2);
}

// An entry read once answers many pictures as a fresh read of it does:
// digit runs that end inside the entry, its point and its percent sign.
TEST(XfaNumberReading, OneEntryAnswersManyPictures) {
  auto en = XFA_CreateBuiltinLocale(0);
  auto de = XFA_CreateBuiltinLocale(3);
  const std::string digits(5000, '3');
  struct Picture {
    const char* picture;
    bool matches;
  };
  struct Case {
    std::string text;
    const IXFA_Locale* locale;
    std::vector<Picture> pictures;
  };
  const Case cases[] = {
      {digits + "x" + digits,
       en.get(),
       {{"8'x'8", true},
        {"8", false},
        {"8'x'", false},
        {"8'y'8", false},
        {"9'x'8", false},
        {"", false}}},
      {"-" + digits + ".5%",
       en.get(),
       {{"s8.9%", true},
        {"S8.9%", true},
        {"s8.9", false},
        {"8.9%", false},
        {"s8.8%", true},
        {"s8.8", false}}},
      {digits + "E-" + digits,
       en.get(),
       {{"8E", true}, {"8.8E", true}, {"8", false}, {"9E", false}, {"8E'x'", true}}},
      {"1" + digits + "," + digits, de.get(), {{"8.8", true}, {"8", false}, {"8.9", false}}},
      {"12", en.get(), {{"99", true}, {"", false}, {"9", false}, {"99%", false}, {"8", true}}},
  };
  for (const Case& c : cases) {
    const CXFA_NumberEntry entry(U(c.text), c.locale);
    for (const Picture& p : c.pictures) {
      EXPECT_EQ(entry.Matches(U(p.picture)), p.matches) << p.picture << " " << c.text.size();
      EXPECT_EQ(XFA_ParseNumber(U(c.text), U(p.picture), c.locale, true), p.matches)
          << p.picture << " " << c.text.size();
    }
  }
}

TEST(XfaNumberReading, SimplePictures) {
  std::u16string picture;
  XFA_BuildNumericPicture(picture, 3, 2, true);
  EXPECT_EQ(picture, u"szzz.zz");
  XFA_BuildNumericPicture(picture, -1, 0, false);
  EXPECT_EQ(picture, u"z*");
  XFA_BuildNumericPicture(picture, 0, -1, false);
  EXPECT_EQ(picture, u".z*");

  auto de = XFA_CreateBuiltinLocale(3);
  struct Case {
    const char* text;
    const char* picture;
    const IXFA_Locale* locale;
    bool matches;
  };
  const Case cases[] = {
      {"-12.5", "szzz.zz", nullptr, true},
      {"+12", "szzz.zz", nullptr, true},
      {"1234", "zzz.zz", nullptr, false},
      {"12345", "z*", nullptr, true},
      {"12.345", "zzz.zz", nullptr, false},
      {"12.34", "zzz.z*", nullptr, true},
      {"12,5", "zzz.zz", de.get(), true},
      {"12,5", "zzz.zz", nullptr, false},
      {"12.5", "zzz", nullptr, false},
      {"", "zzz", nullptr, true},
      {"12", "", nullptr, true},
      {"-1", "zzz", nullptr, false},
      {"1a", "zzz", nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(XFA_MatchNumericPicture(U(c.text), U(c.picture), c.locale), c.matches)
        << c.text << " " << c.picture;
}

TEST(XfaNumberReading, PlainReaders) {
  EXPECT_EQ(XFA_ParseDoubleText(u"  -12.25xyz"), -12.25);
  EXPECT_EQ(XFA_ParseDoubleText(u"   "), 0);
  EXPECT_EQ(XFA_ParseDoubleText(u"+7"), 7);
  EXPECT_FLOAT_EQ(XFA_ParseMeasurementText(u"2in"), 144);
  EXPECT_FLOAT_EQ(XFA_ParseMeasurementText(u"1cm"), 28.346457f);
  EXPECT_FLOAT_EQ(XFA_ParseMeasurementText(u"10mm"), 28.346457f);
  EXPECT_FLOAT_EQ(XFA_ParseMeasurementText(u"50%"), 0.5f);
  EXPECT_FLOAT_EQ(XFA_ParseMeasurementText(u"3pt"), 3);
}

}  // namespace
