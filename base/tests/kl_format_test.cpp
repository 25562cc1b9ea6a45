#include "base/kl_format.h"

#include <gtest/gtest.h>

#include <string>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_encoding.h"

namespace {

template <typename... Args>
std::string F(const char* format, Args... args) {
  CKL_ByteString s;
  s.Format(format, args...);
  return std::string(s, s.GetLength());
}

template <typename... Args>
std::u16string W(const char16_t* format, Args... args) {
  CKL_WideString s;
  s.Format(format, args...);
  return std::u16string(s, s.GetLength());
}

struct ByteCase {
  const char* format;
  std::string got;
  std::string want;
};

struct WideCase {
  const char16_t* format;
  std::u16string got;
  std::u16string want;
};

#define BYTE_CASE(want, format, ...) \
  ByteCase { format, F(format, ##__VA_ARGS__), want }
#define WIDE_CASE(want, format, ...) \
  WideCase { format, W(format, ##__VA_ARGS__), want }

}  // namespace

TEST(FormatBytes, Conventions) {
  const char* null_text = nullptr;
  const ByteCase cases[] = {
      BYTE_CASE("42", "%d", 42),
      BYTE_CASE("   42|42   |00042|+42| 42", "%5d|%-5d|%05d|%+d|% d", 42, 42, 42, 42, 42),
      BYTE_CASE("ff|0xff|FF|10|4294967295", "%x|%#x|%X|%o|%u", 255, 255, 255, 8, -1),
      // "l" is 32-bit; "I64" and "ll" are 64-bit; "h" narrows.
      BYTE_CASE("-1|-1099511627776|8589934592|1", "%ld|%I64d|%lld|%hd", -1, -(1LL << 40), 1LL << 33,
                65537),
      BYTE_CASE("18446744073709551615|ffffffffff", "%I64u|%I64x", ~0ULL, (1ULL << 40) - 1),
      // Width and precision from arguments.
      BYTE_CASE("   42|3.14|   3.142|7   |", "%*d|%.*f|%*.*f|%-*d|", 5, 42, 2, 3.14159, 8, 3,
                3.14159, 4, 7),
      BYTE_CASE("1.234568e+04|0.0001|1E-10|1.500000", "%e|%g|%G|%Lf", 12345.678, 0.0001, 1e-10,
                1.5),
      BYTE_CASE("abc|   ab|ab   |000ab|(null)|(n", "%.3s|%5s|%-5s|%05s|%s|%.2s", "abcdef", "ab",
                "ab", "ab", null_text, null_text),
      BYTE_CASE("byte|A|  A", "%hs|%c|%3c", "byte", 'A', 'A'),
      BYTE_CASE("5%|%|y|100", "%d%%|%%|%y|100%", 5),
      BYTE_CASE("3", "%Nd", 3),
      BYTE_CASE("0000000000001234", "%p", reinterpret_cast<void*>(0x1234)),
      // A zero character ends the text.
      BYTE_CASE("a", "a%cb", 0),
      BYTE_CASE("", ""),
      // Out-of-range widths and precisions replace the whole result.
      BYTE_CASE("Bad width", "x%*dy", 200000, 1),
      BYTE_CASE("Bad width", "%*d", -1, 1),
      BYTE_CASE("Bad width", "%200000d", 1),
      BYTE_CASE("Bad precision", "%.*d", -1, 1),
      BYTE_CASE("Bad precision", "%.131073f", 1.0),
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.format;
}

TEST(FormatBytes, LongItemsKeepLaterArguments) {
  // A wide "f" item followed by a text: both print in full.
  const std::string s = F("%200.2f%s", 1.5, "tail");
  EXPECT_EQ(s, std::string(196, ' ') + "1.50tail");
  const std::string big = F("%.300f|%s", 1e300, "end");
  EXPECT_EQ(big.size(), 301 + 1 + 300 + 4u);
  EXPECT_EQ(big.substr(big.size() - 4), "|end");
  EXPECT_EQ(F("%131072d", 7).size(), 131072u);
}

TEST(FormatBytes, PercentNWritesNothing) {
  int count = -5;
  EXPECT_EQ(F("ab%n%d", &count, 9), "ab9");
  EXPECT_EQ(count, -5);
}

TEST(FormatBytes, ArgumentsMayPointIntoTheTarget) {
  CKL_ByteString s("ab");
  s.Format("%s-%s", static_cast<const char*>(s), static_cast<const char*>(s));
  EXPECT_EQ(std::string(s, s.GetLength()), "ab-ab");
}

TEST(FormatWide, Conventions) {
  const char16_t* null_text = nullptr;
  const WideCase cases[] = {
      WIDE_CASE(u"wide|wide|  w", u"%s|%ls|%3.1s", u"wide", u"wide", u"wide"),
      WIDE_CASE(u"\u03A9|-7|ff", u"%c|%d|%x", u'\u03A9', -7, 255),
      WIDE_CASE(u"-1099511627776|   42", u"%I64d|%*d", -(1LL << 40), 5, 42),
      WIDE_CASE(u"(null)|3.50", u"%s|%.2f", null_text, 3.5),
      WIDE_CASE(u"Bad width", u"%*s", 131073, u"x"),
      WIDE_CASE(u"Bad precision", u"%.*s", -2, u"x"),
      WIDE_CASE(u"100%", u"100%%"),
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.got, c.want) << std::string(
        c.format, c.format + std::char_traits<char16_t>::length(c.format));
  }
}

// The other width's texts go through the system code page (UTF-8 unless a
// process setting selects a Windows code page).
TEST(FormatCrossWidth, SystemCodePage) {
  const ByteCase bytes[] = {
      BYTE_CASE("wide \xC3\xA9|\xE2\x82\xAC|   \xC3\xA9|x\xC3\xA9", "%S|%C|%5ls|%lc%lc",
                u"wide \u00E9", u'\u20AC', u"\u00E9", u'x', u'\u00E9'),
      BYTE_CASE("wi", "%.2S", u"wide"),
  };
  for (const auto& c : bytes) EXPECT_EQ(c.got, c.want) << c.format;
  const WideCase wides[] = {
      WIDE_CASE(u"byte \u00E9|A|   \u00E9", u"%S|%C|%4hs", "byte \xC3\xA9", 'A', "\xC3\xA9"),
      WIDE_CASE(u"(null)", u"%S", static_cast<const char*>(nullptr)),
  };
  for (const auto& c : wides) EXPECT_EQ(c.got, c.want);

  ASSERT_TRUE(KL_SetSystemCodePage(1252));
  const std::string latin = F("%S", u"\u00E9\u20AC");
  const std::u16string back = W(u"%S", "\xE9\x80");
  KL_SetSystemCodePage(KL_CODEPAGE_UTF8);
  EXPECT_EQ(latin, "\xE9\x80");
  EXPECT_EQ(back, u"\u00E9\u20AC");
}
