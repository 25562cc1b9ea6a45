// Hashes, number text, splitting, 4-byte fills and relative paths.
#include <cstring>

#include <gtest/gtest.h>

#include "xfa/foundation/base/kl_textutil.h"

namespace {

TEST(TextUtilTest, Hashes) {
  EXPECT_EQ(KL_WideStringHash(u"", -1, false), 0u);
  EXPECT_EQ(KL_WideStringHash(u"AB", -1, true), KL_WideStringHash(u"ab", -1, false));
  EXPECT_NE(KL_WideStringHash(u"\u00C0", -1, true), KL_WideStringHash(u"\u00E0", -1, true));
  EXPECT_EQ(KL_WideStringHash(u"ab", -1, false), 97u * 1313 + 98);
  EXPECT_EQ(KL_ByteStringHash("ab", -1, false), 97u * 31 + 98);
  EXPECT_EQ(KL_ByteStringHash("UTF", 3, true), KL_ByteStringHash("utf", -1, false));
  EXPECT_EQ(KL_ByteStringHash("\xFF", 1, false), 255u);  // bytes are unsigned
}

TEST(TextUtilTest, WideStringToFloat) {
  const struct {
    const char16_t* text;
    KL_FLOAT value;
    KL_INT32 used;
  } cases[] = {
      {u"-12.5e3", -12.5f, 5}, {u"+.5", 0.5f, 3},     {u".", 0.0f, 1},  {u"", 0.0f, 0},
      {u"42abc", 42.0f, 2},    {u"-0.25", -0.25f, 5}, {u"x1", 0.0f, 0},
  };
  for (const auto& c : cases) {
    KL_INT32 used = -1;
    EXPECT_FLOAT_EQ(KL_WideStringToFloat(c.text, -1, &used), c.value);
    EXPECT_EQ(used, c.used);
  }
  EXPECT_FLOAT_EQ(KL_WideStringToFloat(u"12345", 2, nullptr), 12.0f);
}

TEST(TextUtilTest, HexSplitCompareFillCopy) {
  EXPECT_EQ(KL_HexPairToByte(u'A', u'f'), 0xAF);
  EXPECT_EQ(KL_HexPairToByte(u'g', u'1'), 0x01);
  EXPECT_EQ(KL_HexPairToByte(u'\x0141', u'1'), 0xA1);  // low byte 0x41 'A'
  CKL_WideStringArray fields;
  EXPECT_EQ(KL_SplitWideString(u"a,,b", -1, u',', fields), 3);
  EXPECT_TRUE(fields[1].IsEmpty());
  EXPECT_TRUE(fields[2] == u"b");
  CKL_WideStringArray empty;
  EXPECT_EQ(KL_SplitWideString(u"", -1, u',', empty), 1);
  EXPECT_EQ(KL_CompareWideNoCase(u"ABc", u"abC", 3), 0);
  EXPECT_LT(KL_CompareWideNoCase(u"abc", u"abd", 3), 0);
  unsigned char buffer[8];
  std::memset(buffer, 0xEE, sizeof(buffer));
  KL_FillDwords(buffer, 0x01020304, 7);
  EXPECT_EQ(buffer[4], 0xEE);
  EXPECT_NE(buffer[0], 0xEE);
  unsigned char copy[8];
  std::memset(copy, 0, sizeof(copy));
  KL_CopyDwords(copy, buffer, 7);
  EXPECT_EQ(std::memcmp(copy, buffer, 4), 0);
  EXPECT_EQ(copy[4], 0);
  char16_t dest[3] = {};
  EXPECT_EQ(KL_CopyWideChars(dest, u"xyz", 2), dest);
  EXPECT_EQ(dest[1], u'y');
}

TEST(TextUtilTest, ResolveRelativePath) {
  const struct {
    const char16_t* base;
    const char16_t* relative;
    bool ok;
    const char16_t* result;
  } cases[] = {
      {u"a/b/c.css", u"img.png", true, u"a/b/img.png"},
      {u"a/b/c.css", u"../img.png", true, u"a/img.png"},
      {u"a/b/c.css", u"./img.png", true, u"a/b/img.png"},
      {u"a/b/c.css", u"../../x", false, nullptr},
      {u"a/b/c.css", u"#frag", true, u"a/b/c.css#frag"},
      {u"a/b/c.css", u"ftp:x", true, u"ftp:x"},
      {u"a/b/c.css", u".x", false, nullptr},
      {u"a/b/c.css", u"/root", true, u"/root"},
      {u"a\\b\\c.css", u"..\\d", true, u"a\\d"},
      {u"a/b/c.css", u"./", true, u"a/b/c.css"},
      {u"c.css", u"d.css", true, u"d.css"},
  };
  for (const auto& c : cases) {
    const CKL_ByteString name = CKL_WideString(c.relative).UTF8Encode();
    SCOPED_TRACE(static_cast<const char*>(name));
    CKL_WideString result(u"untouched");
    EXPECT_EQ(KL_ResolveRelativePath(c.base, c.relative, result), c.ok);
    if (c.ok) {
      EXPECT_TRUE(result == c.result);
    }
  }
  EXPECT_TRUE(KL_IsRelativePath(u""));
  EXPECT_FALSE(KL_IsRelativePath(u"http://x"));
  EXPECT_TRUE(KL_IsRelativePath(u"abcde:"));
}

}  // namespace
