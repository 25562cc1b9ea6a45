// The shared number-text routines: character tests, trimming, digit runs
// and the lenient number reader with its flags.
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "js/api/jsapi_numbertext.h"
#include "js/api/tests/js_api_test_host.h"

namespace js_api_test {
namespace {

TEST(NumberText, CharacterTestsAreAsciiOnly) {
  struct Case {
    char16_t ch;
    bool digit, letter;
  } cases[] = {
      {u'0', true, false},       {u'9', true, false},  {u'a', false, true},
      {u'Z', false, true},       {u'_', false, false}, {u'/', false, false},
      {u':', false, false},      {u'@', false, false}, {u'[', false, false},
      {u'`', false, false},      {u'{', false, false}, {u'\u00e9', false, false},
      {u'\u0663', false, false},  // an Arabic-Indic digit
      {u'\uff11', false, false},  // a full-width digit
  };
  for (const Case& test : cases) {
    EXPECT_EQ(JSApi_IsDigit(test.ch), test.digit) << int(test.ch);
    EXPECT_EQ(JSApi_IsLetter(test.ch), test.letter) << int(test.ch);
    EXPECT_EQ(JSApi_IsAlphaNumeric(test.ch), test.digit || test.letter) << int(test.ch);
  }
}

TEST(NumberText, TrimsSpacesOnly) {
  struct Case {
    const char* text;
    const char* left;
    const char* right;
    const char* both;
  } cases[] = {
      {"", "", "", ""},
      {"   ", "", "", ""},
      {"  a b  ", "a b  ", "  a b", "a b"},
      {" \ta\t ", "\ta\t ", " \ta\t", "\ta\t"},
      {"x", "x", "x", "x"},
  };
  for (const Case& test : cases) {
    const CKL_WideString wide = CKL_WideString::FromUTF8(test.text);
    EXPECT_EQ(Narrow(JSApi_TrimLeft(wide)), test.left) << test.text;
    EXPECT_EQ(Narrow(JSApi_TrimRight(wide)), test.right) << test.text;
    EXPECT_EQ(Narrow(JSApi_Trim(wide)), test.both) << test.text;
    EXPECT_STREQ(JSApi_TrimLeftA(test.text), test.left) << test.text;
    EXPECT_STREQ(JSApi_TrimRightA(test.text), test.right) << test.text;
    EXPECT_STREQ(JSApi_TrimA(test.text), test.both) << test.text;
  }
  EXPECT_EQ(Narrow(JSApi_Trim(nullptr)), "");
  EXPECT_STREQ(JSApi_TrimA(nullptr), "");
}

TEST(NumberText, ParseDigitsReadsAtMostElevenDigits) {
  struct Case {
    const char16_t* text;
    int start, maximum;
    int32_t value;
    int count;
  } cases[] = {
      {u"2024x", 0, 4, 2024, 4},
      {u"2024x", 0, 2, 20, 2},
      {u"2024x", 2, 4, 24, 2},
      {u"x", 0, 4, 0, 0},
      {u"12", 2, 4, 0, 0},
      {u"12", 7, 4, 0, 0},
      {u"", 0, 4, 0, 0},
      {u"007", 0, 4, 7, 3},
      // Eleven digits whatever the maximum, wrapping as 32 bits:
      // 12345678901 - 3 * 2^32.
      {u"123456789012345", 0, 100, static_cast<int32_t>(12345678901ll - 3ll * 4294967296ll), 11},
      {u"4294967296", 0, 100, 0, 10},
  };
  for (const Case& test : cases) {
    int count = -1;
    EXPECT_EQ(JSApi_ParseDigits(test.text, test.start, count, test.maximum), test.value)
        << Narrow(test.text) << " from " << test.start;
    EXPECT_EQ(count, test.count) << Narrow(test.text) << " from " << test.start;
  }
}

TEST(NumberText, ParseNumberRulesAndFlags) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* text;
    double value;
    bool valid, decimal, negative, exponent;
  } cases[] = {
      {"  -12.50  ", -12.5, true, true, true, false},
      {",5", 0.5, true, true, false, false},
      {"1,234", 1.234, true, true, false, false},
      {"1 234", 1234, false, false, false, false},
      {"1e5", 1, true, false, false, false},  // the 5 goes with the e, unsigned
      {"1e+5", 100000, true, false, false, true},
      {"2.5E-1", 0.25, true, true, false, true},
      {"1e", 1, true, false, false, false},  // nothing follows the last e
      {"12a34", 12.34, false, true, false, false},
      {"a5", 5, false, false, false, false},
      {"+5", 5, false, false, false, false},
      {"$5", 5, false, false, false, false},
      {"\t5", 5, false, false, false, false},  // a tab is no space
      {"5-3", 5.3, false, true, false, false},
      {"5-", 5, false, true, false, false},
      {"--5", 5, false, false, true, false},
      {"-", 0, true, false, true, false},
      {"-.5", -0.5, true, true, true, false},
      {"1.2.3", 1.2, true, true, false, false},  // a second mark reads as an e
      {"1.5.+3", 1500, true, true, false, true},
      {"", 0, false, false, false, false},
      {"   ", 0, false, false, false, false},
      {"99999999999999999999", 9223372036854775807.0, true, false, false, false},
      {"-99999999999999999999", -9223372036854775807.0 - 1, true, false, true, false},
      {"1e+999", inf, true, false, false, true},
      {"1e-999", 0, true, false, false, true},
  };
  for (const Case& test : cases) {
    bool valid = !test.valid, decimal = !test.decimal, negative = !test.negative,
         exponent = !test.exponent;
    const CKL_WideString text = CKL_WideString::FromUTF8(test.text);
    EXPECT_EQ(JSApi_ParseNumber(text, valid, decimal, negative, exponent), test.value) << test.text;
    EXPECT_EQ(valid, test.valid) << test.text;
    EXPECT_EQ(decimal, test.decimal) << test.text;
    EXPECT_EQ(negative, test.negative) << test.text;
    EXPECT_EQ(exponent, test.exponent) << test.text;
    EXPECT_EQ(JSApi_TextToNumber(text), test.value) << test.text;
    double number = -1;
    bool has_decimal = !test.decimal;
    EXPECT_EQ(JSApi_ParseNumberText(text, number, has_decimal), test.valid) << test.text;
    EXPECT_EQ(number, test.value) << test.text;
    EXPECT_EQ(has_decimal, test.decimal) << test.text;
  }
}

TEST(NumberText, ParseNumberIgnoresTheProcessLocale) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // Any installed locale with a decimal comma; without one the test still
  // checks the "C" behaviour.
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"})
    if (std::setlocale(LC_ALL, name)) break;
  EXPECT_EQ(JSApi_TextToNumber(u"2.5"), 2.5);
  EXPECT_EQ(JSApi_TextToNumber(u"1,5e+1"), 15);
  std::setlocale(LC_ALL, previous.c_str());
}

}  // namespace
}  // namespace js_api_test
