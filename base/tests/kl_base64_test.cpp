#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/ckl_base64decoder.h"
#include "base/ckl_base64encoder.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

namespace kl_base64_test {

namespace {

std::string Bytes(const CKL_ByteString& s) { return std::string(s, s.GetLength()); }

// RFC 4648 section 10.
struct Rfc4648Vector {
  const char* data;
  const char* encoded;
};
constexpr Rfc4648Vector kRfc4648[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64Test, EncodesRfc4648VectorsToWideAndByteText) {
  const CKL_Base64Encoder encoder(u'=');
  for (const Rfc4648Vector& v : kRfc4648) {
    SCOPED_TRACE(v.data);
    CKL_WideString wide(u"stale");
    const int wide_length = encoder.Encode(CKL_ByteStringView(v.data), wide);
    EXPECT_EQ(wide.UTF8Encode(), CKL_ByteString(v.encoded));
    EXPECT_EQ(wide_length, wide.GetLength());
    CKL_ByteString bytes("stale");
    const int byte_length = encoder.Encode(CKL_ByteStringView(v.data), bytes);
    EXPECT_EQ(byte_length, bytes.GetLength());
    EXPECT_EQ(bytes, CKL_ByteString(v.encoded));
  }
}

TEST(Base64Test, DecodesRfc4648VectorsWithAndWithoutPadding) {
  const CKL_Base64Decoder decoder(u'=');
  for (const Rfc4648Vector& v : kRfc4648) {
    SCOPED_TRACE(v.encoded);
    const CKL_ByteString encoded(v.encoded);
    CKL_ByteString out("stale");
    EXPECT_EQ(decoder.Decode(CKL_ByteStringView(encoded), out), int(strlen(v.data)));
    EXPECT_EQ(out, CKL_ByteString(v.data));

    std::string unpadded = v.encoded;
    unpadded.erase(unpadded.find_last_not_of('=') + 1);
    const CKL_WideString wide = CKL_WideString::FromUTF8(unpadded.c_str());
    EXPECT_EQ(decoder.Decode(CKL_WideStringView(wide), out), int(strlen(v.data)));
    EXPECT_EQ(out, CKL_ByteString(v.data));
  }
}

TEST(Base64Test, NeededSizesWithoutOutput) {
  const CKL_Base64Encoder encoder(u'=');
  const KL_BYTE data[7] = {};
  EXPECT_EQ(encoder.Encode(data, 0, nullptr), 0);
  EXPECT_EQ(encoder.Encode(data, -3, nullptr), 0);
  EXPECT_EQ(encoder.Encode(data, 1, nullptr), 4);
  EXPECT_EQ(encoder.Encode(data, 3, nullptr), 4);
  EXPECT_EQ(encoder.Encode(data, 7, nullptr), 12);

  const CKL_Base64Decoder decoder(u'=');
  EXPECT_EQ(decoder.Decode(u"Zm9vYg==", 8, nullptr), 4);
  EXPECT_EQ(decoder.Decode(u"Zm9vYmFy", 8, nullptr), 6);
  EXPECT_EQ(decoder.Decode(u"Zm9vYmE", 7, nullptr), 5);
  EXPECT_EQ(decoder.Decode(u"====", 4, nullptr), 0);
  EXPECT_EQ(decoder.Decode(u"", 0, nullptr), 0);
}

TEST(Base64Test, EveryByteValueRoundTrips) {
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  const CKL_Base64Encoder encoder(u'=');
  const CKL_Base64Decoder decoder(u'=');
  for (size_t length : {256, 255, 254}) {
    SCOPED_TRACE(length);
    CKL_WideString text;
    encoder.Encode(CKL_ByteStringView(all.data(), int(length)), text);
    CKL_ByteString back;
    EXPECT_EQ(decoder.Decode(CKL_WideStringView(text), back), int(length));
    EXPECT_EQ(Bytes(back), all.substr(0, length));
  }
}

// Characters are combined through the mapping without validation: a
// character outside the alphabet counts as 255, and only the low 7 bits of a
// character index the standard table. A lone final character fills the top
// 6 bits of a byte.
TEST(Base64Test, DecodingCombinesWhateverTheMappingGives) {
  struct Case {
    const char16_t* text;
    std::string bytes;
  };
  const Case cases[] = {
      {u"Q", "\x40"},
      {u"QQ", "A"},
      {u"A!==", "\x0f"},                     // (0 << 2) | (255 >> 4)
      {u"Zm 9v", "f\x7f\xfd\xbc"},           // the space counts as 255 and shifts the rest
      {u"\u00da\u016d\u0139\u0176", "foo"},  // low 7 bits: "Zm9v"
  };
  const CKL_Base64Decoder decoder(u'=');
  for (const Case& c : cases) {
    CKL_ByteString out;
    decoder.Decode(CKL_WideStringView(c.text), out);
    EXPECT_EQ(Bytes(out), c.bytes);
  }
}

// The URL-safe alphabet of RFC 4648 section 5 and "." as padding, through
// the replaceable mappings.
char16_t UrlSafeMap(KL_UINT8 value) {
  static constexpr char16_t kAlphabet[] =
      u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  return kAlphabet[value & 63];
}
KL_UINT8 UrlSafeReverse(char16_t ch) {
  if (ch == u'-') return 62;
  if (ch == u'_') return 63;
  if (ch >= u'A' && ch <= u'Z') return KL_UINT8(ch - u'A');
  if (ch >= u'a' && ch <= u'z') return KL_UINT8(ch - u'a' + 26);
  if (ch >= u'0' && ch <= u'9') return KL_UINT8(ch - u'0' + 52);
  return 255;
}

TEST(Base64Test, ReplacedMappingAndPadding) {
  CKL_Base64Encoder encoder(u'.');
  encoder.SetMapFunction(UrlSafeMap);
  CKL_ByteString text;
  encoder.Encode(CKL_ByteStringView("\xfb\xff", 2), text);
  EXPECT_EQ(text, CKL_ByteString("-_8."));

  CKL_Base64Decoder decoder(u'.');
  decoder.SetMapFunction(UrlSafeReverse);
  CKL_ByteString out;
  EXPECT_EQ(decoder.Decode(CKL_ByteStringView(text), out), 2);
  EXPECT_EQ(out, CKL_ByteString("\xfb\xff", 2));
}

// An alphabet beyond ASCII goes out as UTF-8 and is read back from UTF-8.
char16_t GreekMap(KL_UINT8 value) { return char16_t(0x0391 + value); }
KL_UINT8 GreekReverse(char16_t ch) {
  return ch >= 0x0391 && ch < 0x0391 + 64 ? KL_UINT8(ch - 0x0391) : 255;
}

TEST(Base64Test, ByteFormsGoThroughUtf8) {
  CKL_Base64Encoder encoder(u'=');
  encoder.SetMapFunction(GreekMap);
  CKL_ByteString text;
  EXPECT_EQ(encoder.Encode(CKL_ByteStringView("hi"), text), 3 * 2 + 1);
  EXPECT_EQ(text.GetAt(0), 0xce);  // U+03AB, the value 26, in UTF-8

  CKL_Base64Decoder decoder(u'=');
  decoder.SetMapFunction(GreekReverse);
  CKL_ByteString out;
  EXPECT_EQ(decoder.Decode(CKL_ByteStringView(text), out), 2);
  EXPECT_EQ(out, CKL_ByteString("hi"));
}

TEST(Base64Test, EmptyInputEmptiesTheOutput) {
  const CKL_Base64Encoder encoder(u'=');
  const CKL_Base64Decoder decoder(u'=');
  CKL_WideString wide(u"stale");
  EXPECT_EQ(encoder.Encode(CKL_ByteStringView(), wide), 0);
  EXPECT_TRUE(wide.IsEmpty());
  CKL_ByteString bytes("stale");
  EXPECT_EQ(decoder.Decode(CKL_WideStringView(u"=="), bytes), 0);
  EXPECT_TRUE(bytes.IsEmpty());
}

}  // namespace

}  // namespace kl_base64_test
