#include "base/ckl_urlencoder.h"

#include <gtest/gtest.h>

#include <string>

namespace ckl_urlencoder_test {

namespace {

std::string Str(const CKL_ByteString& bytes) { return std::string(bytes, bytes.GetLength()); }

std::string Utf8(const CKL_WideString& text) { return Str(text.UTF8Encode()); }

CKL_WideString Wide(const char* utf8) { return CKL_WideString::FromUTF8(utf8); }

TEST(UrlEncoder, EscapeRanges) {
  for (int c = 0; c < 0x200; ++c) {
    const bool alphanumeric =
        (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (c < 256) {
      EXPECT_EQ(CKL_URLEncoder::NeedsEncoding(KL_BYTE(c)), !alphanumeric) << c;
    }
    EXPECT_EQ(CKL_URLEncoder::NeedsEncodingW(char16_t(c)), c < 256 && !alphanumeric) << c;
  }
  EXPECT_FALSE(CKL_URLEncoder::NeedsEncodingW(0x20AC));
}

TEST(UrlEncoder, Encode) {
  EXPECT_EQ(Str(CKL_URLEncoder::Encode(CKL_ByteString("a-b.c"))), "a%2db%2ec");
  EXPECT_EQ(Str(CKL_URLEncoder::Encode(CKL_ByteString("Z9"))), "Z9");
  EXPECT_EQ(Str(CKL_URLEncoder::Encode(CKL_ByteString("\xC3\xA9 ~\x01"))), "%c3%a9%20%7e%01");
  EXPECT_EQ(Str(CKL_URLEncoder::Encode(CKL_ByteString())), "");
  EXPECT_EQ(Utf8(CKL_URLEncoder::Encode(Wide("a-b.c \xE2\x82\xAC\xC3\xA9"))),
            "a%2db%2ec%20\xE2\x82\xAC%e9");
  EXPECT_EQ(Str(CKL_URLEncoder::EncodeAll("AB", 2)), "%41%42");
  EXPECT_EQ(Str(CKL_URLEncoder::EncodeAll("\x00\xff", 2)), "%00%ff");
  EXPECT_EQ(Str(CKL_URLEncoder::EncodeAll(nullptr, 2)), "");
  EXPECT_EQ(Str(CKL_URLEncoder::EncodeAll("x", size_t{0x7fffffff})), "");
  EXPECT_EQ(Str(CKL_URLEncoder::EncodeChar('/')), "%2f");
  EXPECT_EQ(Utf8(CKL_URLEncoder::EncodeCharW(u' ')), "%20");
  EXPECT_EQ(Utf8(CKL_URLEncoder::EncodeCharW(0xE9)), "%e9");
}

}  // namespace

}  // namespace ckl_urlencoder_test
