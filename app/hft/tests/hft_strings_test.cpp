// Categories 17 and 18 through GetEntry: the edge cases of the byte and
// wide string entries, as tables.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "app/hft/tests/hft_test_support.h"

namespace hft_strings_test {

using hft_test::Bytes;
using hft_test::Wide;

TEST(HFTByteString, EmptyStringsTextPointersAndRelease) {
  Bytes empty;
  EXPECT_STREQ(HFT_T(ByteString, GetText)(empty.h), "");
  EXPECT_EQ(HFT_T(ByteString, GetBuffer)(empty.h), nullptr);
  Bytes text("abc");
  EXPECT_EQ(HFT_T(ByteString, GetText)(text.h), HFT_T(ByteString, GetBuffer)(text.h));
  HFT_T(ByteString, Release)(nullptr);

  HFT_ByteString copied = HFT_T(ByteString, NewFromText)("abcdef", -1);
  EXPECT_EQ(HFT_T(ByteString, GetLength)(copied), 6);
  HFT_T(ByteString, Release)(copied);
  HFT_ByteString none = HFT_T(ByteString, NewFromText)(nullptr, 5);
  EXPECT_TRUE(HFT_T(ByteString, IsEmpty)(none));
  HFT_T(ByteString, Release)(none);
  HFT_ByteString zero = HFT_T(ByteString, NewFromBytes)(reinterpret_cast<const uint8_t*>("x"), 0);
  EXPECT_TRUE(HFT_T(ByteString, IsEmpty)(zero));
  HFT_T(ByteString, Release)(zero);
}

TEST(HFTByteString, GetAtIsSignedAndStaysInside) {
  Bytes e9(std::string("\xE9z", 2));
  Bytes empty;
  const struct {
    const Bytes* string;
    int32_t index, expected;
  } cases[] = {{&e9, 0, -23}, {&e9, 1, 'z'},  {&e9, 2, 0},
               {&e9, -1, 0},  {&empty, 0, 0}, {&empty, 7, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(HFT_T(ByteString, GetAt)(c.string->h, c.index), c.expected) << c.index;
  HFT_T(ByteString, SetAt)(empty.h, 0, 'q');
  HFT_T(ByteString, SetAt)(e9.h, 5, 'q');
  EXPECT_TRUE(HFT_T(ByteString, IsEmpty)(empty.h));
  EXPECT_EQ(e9.str(), "\xE9z");
  EXPECT_EQ(HFT_T(ByteString, GetID)(e9.h, 9), 0u);
  EXPECT_EQ(HFT_T(ByteString, GetID)(e9.h, -3), 0u);
}

TEST(HFTByteString, ComparisonsTreatNullTextAsEmpty) {
  Bytes abc("abc"), empty;
  const struct {
    const Bytes* string;
    const char* text;
    int compare;
    KL_BOOL equal;
  } cases[] = {{&empty, nullptr, 0, 1}, {&empty, "", 0, 1},  {&abc, "abd", -1, 0},
               {&abc, "ab", 1, 0},      {&abc, "abc", 0, 1}, {&abc, nullptr, 1, 0},
               {&empty, "a", -1, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(HFT_T(ByteString, CompareText)(c.string->h, c.text), c.compare);
    EXPECT_EQ(HFT_T(ByteString, EqualsText)(c.string->h, c.text), c.equal);
  }
  EXPECT_TRUE(HFT_T(ByteString, EqualsTextNoCase)(abc.h, "AbC"));
  EXPECT_FALSE(HFT_T(ByteString, EqualsTextNoCase)(abc.h, nullptr));
}

TEST(HFTByteString, FormatIntegerAndFloat) {
  Bytes out;
  const struct {
    int32_t value, flags;
    const char* text;
  } cases[] = {{255, 0, "255"}, {255, 2, "ff"},        {255, 6, "FF"},
               {-1, 1, "-1"},   {-1, 0, "4294967295"}, {0, 3, "0"}};
  for (const auto& c : cases) {
    HFT_T(ByteString, FormatInteger)(c.value, c.flags, &out.h);
    EXPECT_EQ(out.str(), c.text) << c.value << " " << c.flags;
  }
  HFT_T(ByteString, FormatFloat)(0.0f, &out.h);
  EXPECT_EQ(out.str(), "0");
  HFT_T(ByteString, Format)(out.h, "%*d", 0x30000, 1);
  EXPECT_EQ(out.str(), "Bad width");
}

TEST(HFTByteString, OutputIntoTheSameStringAndEmbeddedZeros) {
  Bytes s(std::string("a\0b\0c", 5));
  HFT_T(ByteString, Mid)(s.h, 2, &s.h);
  EXPECT_EQ(s.str(), std::string("b\0c", 3));
  HFT_T(ByteString, Append)(s.h, s.h);
  EXPECT_EQ(s.str(), std::string("b\0cb\0c", 6));
  EXPECT_EQ(HFT_T(ByteString, FindChar)(s.h, '\0', 2), 4);
  EXPECT_EQ(HFT_T(ByteString, FindChar)(s.h, 'z', 0), -1);
  EXPECT_EQ(HFT_T(ByteString, Replace)(s.h, s.h, s.h), 1);
  EXPECT_EQ(HFT_T(ByteString, Find)(s.h, s.h, -4), 0);
}

TEST(HFTWideString, EdgeCases) {
  Wide empty;
  EXPECT_NE(HFT_T(WideString, GetBuffer)(empty.h), nullptr);
  EXPECT_EQ(HFT_T(WideString, GetBuffer)(empty.h)[0], 0);
  EXPECT_EQ(HFT_T(WideString, GetAt)(empty.h, 0), 0);
  EXPECT_EQ(HFT_T(WideString, CompareTextNoCase)(empty.h, u""), 0);
  EXPECT_EQ(HFT_T(WideString, CompareTextNoCase)(empty.h, u"x"), -1);
  HFT_T(WideString, Release)(nullptr);

  HFT_WideString three = HFT_T(WideString, NewFromText)(u"abcdef", 3);
  EXPECT_EQ(HFT_T(WideString, GetLength)(three), 3);
  HFT_T(WideString, Release)(three);
  HFT_WideString all = HFT_T(WideString, NewFromText)(u"abcdef", -1);
  EXPECT_EQ(HFT_T(WideString, GetLength)(all), 6);
  HFT_T(WideString, Release)(all);
  HFT_WideString null_text = HFT_T(WideString, NewFromText)(nullptr, -1);
  EXPECT_TRUE(HFT_T(WideString, IsEmpty)(null_text));
  HFT_T(WideString, Release)(null_text);

  Wide e9(u"\u00e9");
  EXPECT_EQ(HFT_T(WideString, GetAt)(e9.h, 0), 233);
  EXPECT_EQ(HFT_T(WideString, GetAt)(e9.h, 1), 0);
  Wide smile(u"\U0001F600");
  EXPECT_EQ(HFT_T(WideString, GetAt)(smile.h, 0), 0xD83D);
  EXPECT_EQ(HFT_T(WideString, GetAt)(smile.h, 1), 0xDE00);

  Bytes bytes;
  HFT_T(WideString, EncodeUTF16LE)(empty.h, 1, &bytes.h);
  EXPECT_EQ(bytes.str(), std::string("\0\0", 2));
  HFT_T(WideString, EncodeUTF16LE)(empty.h, 0, &bytes.h);
  EXPECT_EQ(bytes.str(), "");

  // 18/39 ignores its length and stops at the first zero unit.
  const uint8_t le[] = {'a', 0, 'b', 0, 0, 0, 'c', 0};
  Wide out;
  HFT_T(WideString, FromUTF16LE)(le, 1, &out.h);
  EXPECT_EQ(out.str(), u"ab");
  HFT_T(WideString, FromUTF16LE)(le, 100, &out.h);
  EXPECT_EQ(out.str(), u"ab");
}

TEST(HFTWideString, SubstringsClipNegativeArguments) {
  Wide s(u"abcdef"), out;
  const struct {
    int32_t first, count;
    const char16_t* expected;
  } mids[] = {{-2, 2, u"ab"}, {2, -1, u""}, {4, 10, u"ef"}, {9, 1, u""}};
  for (const auto& c : mids) {
    HFT_T(WideString, MidCount)(s.h, c.first, c.count, &out.h);
    EXPECT_EQ(out.str(), c.expected) << c.first << " " << c.count;
  }
  HFT_T(WideString, Right)(s.h, -1, &out.h);
  EXPECT_EQ(out.str(), u"");
  HFT_T(WideString, Right)(s.h, 99, &out.h);
  EXPECT_EQ(out.str(), u"abcdef");
  EXPECT_EQ(HFT_T(WideString, Delete)(s.h, -3, 2), 4);
  EXPECT_EQ(s.str(), u"cdef");
}

}  // namespace hft_strings_test
