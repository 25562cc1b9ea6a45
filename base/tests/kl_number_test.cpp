#include "base/kl_number.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

namespace {

struct IntCase {
  const char* text;
  KL_INT32 expected;
};

TEST(KLAtoi, ReadsOptionalMinusAndDigitsUpToFirstOther) {
  const IntCase cases[] = {
      {"0", 0},
      {"42", 42},
      {"-12x", -12},
      {"+5", 0},  // "+" is not accepted
      {" 7", 0},  // no white space is skipped
      {"-", 0},
      {"", 0},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<KL_INT32>::min()},
      // Beyond the range the value saturates instead of wrapping.
      {"2147483648", 2147483647},
      {"4294967306", 2147483647},
      {"-99999999999", std::numeric_limits<KL_INT32>::min()},
  };
  for (const IntCase& c : cases) {
    EXPECT_EQ(KL_atoi(c.text), c.expected) << c.text;
    std::u16string wide(c.text, c.text + std::strlen(c.text));
    EXPECT_EQ(KL_wtoi(wide.c_str()), c.expected) << c.text;
  }
  EXPECT_EQ(KL_atoi(nullptr), 0);
  EXPECT_EQ(KL_wtoi(nullptr), 0);
}

TEST(KLAtoi64, ReadsSixtyFourBitRange) {
  EXPECT_EQ(KL_atoi64("10000000000"), 10000000000LL);
  EXPECT_EQ(KL_atoi64("-9223372036854775808"), std::numeric_limits<KL_INT64>::min());
  EXPECT_EQ(KL_atoi64("9223372036854775807"), std::numeric_limits<KL_INT64>::max());
  EXPECT_EQ(KL_atoi64("9223372036854775808"), std::numeric_limits<KL_INT64>::max());
  EXPECT_EQ(KL_wtoi64(u"-123456789012z"), -123456789012LL);
  EXPECT_EQ(KL_atoi64(nullptr), 0);
}

TEST(KLI64toa, WritesEveryValueInFull) {
  const struct {
    KL_INT64 value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {7, "7"},
      {-7, "-7"},
      {10, "10"},
      {10000000000LL, "10000000000"},
      {std::numeric_limits<KL_INT64>::max(), "9223372036854775807"},
      {std::numeric_limits<KL_INT64>::min(), "-9223372036854775808"},
  };
  for (const auto& c : cases) {
    char buffer[KL_I64TOA_BUFFER_SIZE];
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(KL_i64toa(c.value, buffer), buffer);
    EXPECT_STREQ(buffer, c.text);
    char16_t wide[KL_I64TOA_BUFFER_SIZE];
    KL_i64tow(c.value, wide);
    EXPECT_EQ(std::u16string(wide), std::u16string(c.text, c.text + std::strlen(c.text)));
  }
}

TEST(KLAtonum, DecidesIntegerOrRealByTheDot) {
  const struct {
    const char* text;
    bool is_integer;
    KL_INT32 integer;
    float real;
    KL_INT32 low_bits;
  } cases[] = {
      {"3.", false, 0, 3.0f, 0},
      {".5", false, 0, 0.5f, 0},
      {"-.25", false, 0, -0.25f, 0},
      {"12.5x", false, 0, 12.5f, 0},
      {"-007", true, -7, 0, -7},
      {"+17", true, 17, 0, 17},
      {"", true, 0, 0, 0},
      {"abc", true, 0, 0, 0},
      {"12ab3", true, 12, 0, 12},
      {"-2147483648", true, std::numeric_limits<KL_INT32>::min(), 0,
       std::numeric_limits<KL_INT32>::min()},
      {"2147483647", true, 2147483647, 0, 2147483647},
      // Overflow saturates; only the low bits wrap (an unsigned mask).
      {"2147483648", true, 2147483647, 0, std::numeric_limits<KL_INT32>::min()},
      {"4294967306", true, 2147483647, 0, 10},
      {"4294963392", true, 2147483647, 0, -3904},
      {"-2147483649", true, std::numeric_limits<KL_INT32>::min(), 0, 2147483647},
  };
  for (const auto& c : cases) {
    KL_BOOL is_integer = -1;
    unsigned char value[4];
    KL_atonum(CKL_ByteStringView(c.text), is_integer, value);
    EXPECT_EQ(is_integer != 0, c.is_integer) << c.text;
    if (c.is_integer) {
      KL_INT32 i;
      std::memcpy(&i, value, 4);
      EXPECT_EQ(i, c.integer) << c.text;
      KL_INT32 low_bits = 12345;
      KL_atonum(CKL_ByteStringView(c.text), is_integer, value, &low_bits);
      std::memcpy(&i, value, 4);
      EXPECT_EQ(i, c.integer) << c.text;
      EXPECT_EQ(low_bits, c.low_bits) << c.text;
    } else {
      float f;
      std::memcpy(&f, value, 4);
      EXPECT_FLOAT_EQ(f, c.real) << c.text;
    }
  }
}

TEST(KLAtof, ReadsSignDigitsAndElevenFractionDigits) {
  const struct {
    const char* text;
    float expected;
  } cases[] = {
      {"", 0},
      {"1.5", 1.5f},
      {"-1.5", -1.5f},
      {"+.75", 0.75f},
      {"0.000000000010", 1e-11f},
      {"0.0000000000019", 0},  // the twelfth fraction digit is ignored
      {"123456", 123456.0f},
      // Reading stops at the first byte that is not part of a number.
      {"12a", 12.0f},
      {"/Helv", 0},
      {"1.2.3", 1.2f},
      {"3e5", 3.0f},
      {"--1", 0},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(KL_atof(CKL_ByteStringView(c.text)), c.expected) << c.text;
  // A view bounds the reading, not the terminator.
  EXPECT_FLOAT_EQ(KL_atof(CKL_ByteStringView("2.75", 3)), 2.7f);
}

TEST(KLParseDecimal, SplitsIntoFloorFormFixedPoint) {
  constexpr KL_UINT32 kHalf = 5 * 429496730u;  // 5 x w[1]
  const struct {
    const char* text;
    int consumed;
    KL_INT32 integer_part;
    KL_UINT32 fraction;
  } cases[] = {
      {"", 0, 0, 0},
      {"7", 1, 7, 0},
      {"1.5", 3, 1, kHalf},
      {"-1.5", 4, -2, 0u - kHalf},
      {"-0.5", 4, -1, 0u - kHalf},
      {"-3", 2, -3, 0},
      {"+2.25", 5, 2, 2 * 429496730u + 5 * 42949673u},
      {"0.999999999", 11, 0, 4294967292u},
      {"0.1234567891", 12, 0,
       429496730u + 2 * 42949673u + 3 * 4294967u + 4 * 429497u + 5 * 42950u + 6 * 4295u + 7 * 429u +
           8 * 43u + 9 * 4u},
      {"12x", 2, 12, 0},
      {"2147483647", 10, 2147483647, 0},
      // An integer part beyond 32 bits becomes 0xFFFFFF; its digits are consumed.
      {"2147483648.5", 12, 0xFFFFFF, kHalf},
      {"-99999999999", 12, -0xFFFFFF, 0},
  };
  for (const auto& c : cases) {
    KL_INT32 integer_part = 99;
    KL_UINT32 fraction = 99;
    EXPECT_EQ(KL_ParseDecimal(CKL_ByteStringView(c.text), integer_part, fraction), c.consumed)
        << c.text;
    EXPECT_EQ(integer_part, c.integer_part) << c.text;
    EXPECT_EQ(fraction, c.fraction) << c.text;
  }
}

TEST(KLWideStrToFloat, StopsAtFirstUnitThatDoesNotFitAndReportsUsed) {
  const struct {
    const char16_t* text;
    int length;
    float expected;
    int used;
  } cases[] = {
      {u"-12.5", -1, -12.5f, 5},   {u"+3", -1, 3.0f, 2},    {u"1.", -1, 1.0f, 2},
      {u"0.125kg", -1, 0.125f, 5}, {u"abc", -1, 0, 0},      {u"", -1, 0, 0},
      {u"12345", 3, 123.0f, 3},    {u"1.5e3", -1, 1.5f, 3},
  };
  for (const auto& c : cases) {
    int used = -1;
    EXPECT_FLOAT_EQ(KL_WideStrToFloat(c.text, c.length, &used), c.expected);
    EXPECT_EQ(used, c.used);
  }
  EXPECT_FLOAT_EQ(KL_WideStrToFloat(nullptr, -1, nullptr), 0);
  int used = -1;
  EXPECT_FLOAT_EQ(KL_StrToFloat("-0.5 pt", -1, &used), -0.5f);
  EXPECT_EQ(used, 4);
  EXPECT_FLOAT_EQ(KL_StrToFloat("42", 1, nullptr), 4.0f);
}

TEST(KLCompareNoCase, ComparesExactlyCountUnits) {
  EXPECT_EQ(KL_strnicmp("Hello", "hELLO", 5), 0);
  // A zero byte does not stop the comparison.
  EXPECT_EQ(KL_strnicmp("a\0b", "A\0B", 3), 0);
  EXPECT_LT(KL_strnicmp("a\0b", "A\0c", 3), 0);
  EXPECT_EQ(KL_strnicmp("abc", "abd", 2), 0);
  EXPECT_EQ(KL_strnicmp("b", "a", 1), 1);
  // Bytes compare as signed: 0xE9 is below "a".
  EXPECT_EQ(KL_strnicmp("\xE9", "a", 1), -23 - 97);
  // Only ASCII letters fold.
  EXPECT_NE(KL_strnicmp("\xC9", "\xE9", 1), 0);

  EXPECT_EQ(KL_wcsnicmp(u"PDF\0x", u"pdf\0X", 5), 0);
  EXPECT_EQ(KL_wcsnicmp(u"\u00e9", u"a", 1), 0xE9 - 0x61);
  EXPECT_EQ(KL_wcsnicmp(u"a", u"\uFFFF", 1), 0x61 - 0xFFFF);
}

TEST(KLHashCode, MatchesTheStoredFormula) {
  const struct {
    const char* text;
    int length;
    bool ignore_case;
    KL_UINT32 expected;
  } byte_cases[] = {
      {"a", -1, false, 97},
      {"\xE9", -1, false, static_cast<KL_UINT32>(-23)},
      {"ab", -1, false, 97 * 31 + 98},
      {"AB", -1, true, 97 * 31 + 98},
      {"AB", -1, false, 65 * 31 + 66},
      {"abc", 2, false, 97 * 31 + 98},
      {"a\0b", 3, false, (97 * 31 + 0) * 31 + 98},
      {"", -1, false, 0},
  };
  for (const auto& c : byte_cases) {
    EXPECT_EQ(KL_HashCodeA(c.text, c.length, c.ignore_case), c.expected) << c.text;
  }
  EXPECT_EQ(KL_HashCodeA(nullptr, -1, false), 0u);
  // Wrapping modulo 2^32 over a long text.
  KL_UINT32 expected = 0;
  std::string long_text(100, 'z');
  for (char c : long_text) expected = expected * 31 + static_cast<KL_UINT32>(c);
  EXPECT_EQ(KL_HashCodeA(long_text.c_str(), -1, false), expected);

  EXPECT_EQ(KL_HashCodeW(u"ab", -1, false), 97u * 1313 + 98);
  EXPECT_EQ(KL_HashCodeW(u"AB", -1, true), KL_HashCodeW(u"ab", -1, false));
  EXPECT_NE(KL_HashCodeW(u"AB", -1, false), KL_HashCodeW(u"ab", -1, false));
  // Units count as unsigned.
  EXPECT_EQ(KL_HashCodeW(u"\uFFFF", -1, false), 0xFFFFu);
  EXPECT_EQ(KL_HashCodeW(u"abc", 1, false), 97u);
  EXPECT_EQ(KL_HashCodeW(nullptr, 3, false), 0u);
}

TEST(KLMemory, CompareAndFill) {
  EXPECT_EQ(KL_MemCompare("abcdefg", "abcdefg", 7), 0);
  EXPECT_NE(KL_MemCompare("abcdXfg", "abcdefg", 7), 0);
  // The word difference is taken little-endian.
  const unsigned char a[4] = {2, 0, 0, 0}, b[4] = {1, 0, 0, 0};
  EXPECT_EQ(KL_MemCompare(a, b, 4), 1);
  // Trailing bytes compare as signed.
  EXPECT_EQ(KL_MemCompare("abcd\x80", "abcd\x01", 5), -128 - 1);
  EXPECT_EQ(KL_MemCompare("x", "y", 0), 0);

  unsigned char buffer[11];
  std::memset(buffer, 0, sizeof(buffer));
  KL_MemFill32(buffer, 0x44332211, 10);
  const unsigned char filled[11] = {0x11, 0x22, 0x33, 0x44, 0x11, 0x22,
                                    0x33, 0x44, 0x11, 0x22, 0x00};
  EXPECT_EQ(std::memcmp(buffer, filled, sizeof(buffer)), 0);

  char16_t units[3] = {};
  EXPECT_EQ(KL_MemCopyW(units, u"xyz", 2), units);
  EXPECT_EQ(units[1], u'y');
  EXPECT_EQ(units[2], 0);
}

TEST(KLMath, TangentAndLogarithm) {
  EXPECT_NEAR(KL_tan(0.7853982f), 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(KL_LogBase(2, 1024), 10.0f);
  EXPECT_FLOAT_EQ(KL_LogBase(10, 0.001f), -3.0f);
}

}  // namespace
