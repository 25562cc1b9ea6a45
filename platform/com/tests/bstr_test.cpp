// BSTR memory rules: length prefix, embedded zeros, odd byte counts, the
// terminator, reallocation that keeps the old string on failure, limits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/com/oleauto_api.h"

namespace {

// The 32-bit byte length just before the text.
DWORD Prefix(BSTR s) {
  DWORD n;
  std::memcpy(&n, reinterpret_cast<const char*>(s) - 4, 4);
  return n;
}

TEST(Bstr, AllocationsKeepLengthZerosAndTerminator) {
  const char16_t with_zero[] = {u'a', 0, u'b'};
  struct Case {
    const char* name;
    BSTR s;
    UINT units;
    UINT bytes;
    std::u16string text;
  } cases[] = {
      {"plain", SysAllocString(u"hello"), 5, 10, u"hello"},
      {"empty", SysAllocString(u""), 0, 0, u""},
      {"embedded zero", SysAllocStringLen(with_zero, 3), 3, 6, std::u16string(with_zero, 3)},
      {"zeroed units", SysAllocStringLen(nullptr, 4), 4, 8, std::u16string(4, u'\0')},
      {"odd bytes", SysAllocStringByteLen("abc", 3), 1, 3, u""},
      {"zeroed odd bytes", SysAllocStringByteLen(nullptr, 5), 2, 5, u""},
  };
  for (auto& c : cases) {
    ASSERT_NE(c.s, nullptr) << c.name;
    EXPECT_EQ(SysStringLen(c.s), c.units) << c.name;
    EXPECT_EQ(SysStringByteLen(c.s), c.bytes) << c.name;
    EXPECT_EQ(Prefix(c.s), c.bytes) << c.name;
    const auto* raw = reinterpret_cast<const unsigned char*>(c.s);
    EXPECT_EQ(raw[c.bytes], 0) << c.name;
    EXPECT_EQ(raw[c.bytes + 1], 0) << c.name;
    if (!c.text.empty()) {
      EXPECT_EQ(std::u16string(c.s, c.units), c.text) << c.name;
    }
    if (std::string(c.name) == "odd bytes") {
      EXPECT_EQ(std::memcmp(c.s, "abc", 3), 0);
    }
    SysFreeString(c.s);
  }
}

TEST(Bstr, NullIsTheEmptyString) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysStringByteLen(nullptr), 0u);
  SysFreeString(nullptr);
  plat::Bstr empty;
  EXPECT_TRUE(empty.View().empty());
}

TEST(Bstr, ReallocationReplacesOnSuccessOnly) {
  BSTR s = SysAllocString(u"old");
  ASSERT_TRUE(SysReAllocString(&s, u"newer"));
  EXPECT_EQ(std::u16string(s, SysStringLen(s)), u"newer");
  // Too long: the call fails and the old string stays.
  EXPECT_FALSE(SysReAllocStringLen(&s, nullptr, 0x40000000u));
  EXPECT_EQ(std::u16string(s, SysStringLen(s)), u"newer");
  // From its own text.
  ASSERT_TRUE(SysReAllocStringLen(&s, s, 3));
  EXPECT_EQ(std::u16string(s, SysStringLen(s)), u"new");
  ASSERT_TRUE(SysReAllocString(&s, nullptr));
  EXPECT_EQ(s, nullptr);
  SysFreeString(s);
}

TEST(Bstr, SizesBeyondTheLimitGiveNull) {
  EXPECT_EQ(SysAllocStringLen(nullptr, 0x40000000u), nullptr);
  EXPECT_EQ(SysAllocStringLen(nullptr, 0xFFFFFFFFu), nullptr);
  EXPECT_EQ(SysAllocStringByteLen(nullptr, 0x80000000u), nullptr);
  EXPECT_EQ(SysAllocStringByteLen(nullptr, 0xFFFFFFFFu), nullptr);
}

TEST(Bstr, HolderCopiesWithByteLengthAndDetaches) {
  plat::Bstr a;
  a.Attach(SysAllocStringByteLen("xyz", 3));
  plat::Bstr b = a;
  EXPECT_EQ(SysStringByteLen(b.Get()), 3u);
  EXPECT_NE(a.Get(), b.Get());
  BSTR raw = b.Detach();
  EXPECT_EQ(b.Get(), nullptr);
  SysFreeString(raw);
}

#if defined(__SANITIZE_ADDRESS__)
// Every free releases its block (no cache), so freeing one string twice is
// reported instead of hidden.
TEST(BstrDeathTest, SecondFreeOfOneStringIsReported) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        BSTR s = SysAllocString(u"twice");
        SysFreeString(s);
        SysFreeString(s);
      },
      "double-free");
}
#endif

}  // namespace
