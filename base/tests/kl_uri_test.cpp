#include "base/kl_uri.h"

#include <gtest/gtest.h>

#include <string>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_encoding.h"

namespace kl_uri_test {

namespace {

std::string Str(const CKL_ByteString& bytes) { return std::string(bytes, bytes.GetLength()); }

std::string Utf8(const CKL_WideString& text) { return Str(text.UTF8Encode()); }

CKL_WideString Wide(const char* utf8) { return CKL_WideString::FromUTF8(utf8); }

// Switches the system code page for one test.
class ScopedCodePage {
 public:
  explicit ScopedCodePage(KL_INT32 code_page) : old_(KL_GetSystemCodePage()) {
    EXPECT_TRUE(KL_SetSystemCodePage(code_page));
  }
  ~ScopedCodePage() { KL_SetSystemCodePage(old_); }

 private:
  KL_INT32 old_;
};

TEST(UriEscaping, EscapeSet) {
  // Every ASCII character, escaped or not, by both encoders.
  const std::string escaped_ascii = "\"#%<>[\\]^`{|}~";
  for (int c = 1; c < 128; ++c) {
    SCOPED_TRACE(c);
    const char16_t text[2] = {static_cast<char16_t>(c), 0};
    const bool escape = c <= 0x20 || c == 0x7F || escaped_ascii.find(char(c)) != std::string::npos;
    char expected[4];
    snprintf(expected, sizeof(expected), "%%%02X", c);
    const std::string want = escape ? expected : std::string(1, char(c));
    EXPECT_EQ(Str(KL_EncodeURI(text)), want);
    EXPECT_EQ(Str(KL_EncodeURIUTF8(text)), want);
  }
  const char16_t nul[1] = {0};
  EXPECT_EQ(Str(KL_EncodeURI(CKL_WideStringView(nul, 1))), "%00");
}

TEST(UriEscaping, Encode) {
  EXPECT_EQ(Str(KL_EncodeURI(u"a b#c")), "a%20b%23c");
  EXPECT_EQ(Str(KL_EncodeURI(u"(x)+y/z?q=1&r=~")), "(x)+y/z?q=1&r=%7E");
  EXPECT_EQ(Str(KL_EncodeURI(u"")), "");
  EXPECT_EQ(Str(KL_EncodeURIUTF8(Wide("\xC3\xA9"))), "%C3%A9");
  EXPECT_EQ(Str(KL_EncodeURIUTF8(Wide("a\xF0\x9F\x98\x80 "))), "a%F0%9F%98%80%20");
  {
    ScopedCodePage code_page(KL_CODEPAGE_UTF8);
    EXPECT_EQ(Str(KL_EncodeURI(Wide("\xC3\xA9\xF0\x9F\x98\x80"))), "%C3%A9%F0%9F%98%80");
  }
  {
    ScopedCodePage code_page(1252);
    EXPECT_EQ(Str(KL_EncodeURI(Wide("caf\xC3\xA9 \xE2\x82\xAC"))), "caf%E9%20%80");
  }
  {
    ScopedCodePage code_page(932);
    EXPECT_EQ(Str(KL_EncodeURI(Wide("\xE3\x81\x82"))), "%82%A0");
  }
}

TEST(UriEscaping, Decode) {
  EXPECT_EQ(Utf8(KL_DecodeURIUTF8("%41%4a%zz%4")), "AJ%zz%4");
  EXPECT_EQ(Utf8(KL_DecodeURIUTF8("%C3%A9%c3%a9")), "\xC3\xA9\xC3\xA9");
  EXPECT_EQ(Utf8(KL_DecodeURIUTF8("100%")), "100%");
  EXPECT_EQ(Utf8(KL_DecodeURIUTF8("%%41")), "%A");
  EXPECT_EQ(Utf8(KL_DecodeURIUTF8("%2541")), "%41");
  EXPECT_EQ(Utf8(KL_DecodeURIUTF8("a%20b+c")), "a b+c");
  EXPECT_EQ(Utf8(KL_DecodeURIUTF8("")), "");
  {
    ScopedCodePage code_page(1252);
    EXPECT_EQ(Utf8(KL_DecodeURI("caf%E9%20%80")), "caf\xC3\xA9 \xE2\x82\xAC");
  }
  {
    ScopedCodePage code_page(KL_CODEPAGE_UTF8);
    EXPECT_EQ(Utf8(KL_DecodeURI("%C3%A9x")), "\xC3\xA9x");
  }
  // Round trip through both forms.
  const CKL_WideString text = Wide("a b#c%d \xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80~");
  EXPECT_EQ(KL_DecodeURIUTF8(KL_EncodeURIUTF8(text)), text);
  ScopedCodePage code_page(KL_CODEPAGE_UTF8);
  EXPECT_EQ(KL_DecodeURI(KL_EncodeURI(text)), text);
}

TEST(UriEscaping, DigitHelpers) {
  for (int c = 0; c < 256; ++c) {
    const bool decimal = c >= '0' && c <= '9';
    const bool hex = decimal || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    EXPECT_EQ(KL_IsDecimalDigit(c), decimal) << c;
    EXPECT_EQ(KL_IsHexDigit(c), hex) << c;
  }
  EXPECT_EQ(KL_HexCharToValue('0'), 0);
  EXPECT_EQ(KL_HexCharToValue('9'), 9);
  EXPECT_EQ(KL_HexCharToValue('a'), 10);
  EXPECT_EQ(KL_HexCharToValue('F'), 15);
  EXPECT_EQ(KL_ToUpperASCII('q'), 'Q');
  EXPECT_EQ(KL_ToUpperASCII('Q'), 'Q');
  EXPECT_EQ(KL_ToUpperASCII(0xE9), 0xE9);
}

}  // namespace

}  // namespace kl_uri_test
