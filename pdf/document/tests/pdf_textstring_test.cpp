// PDF text strings: PDFDocEncoding and UTF-16 decoding and encoding, and
// string quoting.
#include "pdf/document/pdf_textstring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ckl_charmap.h"

namespace {

std::u16string Decode(const std::vector<KL_BYTE>& bytes, const CKL_CharMap* map = nullptr) {
  CKL_WideString out;
  PDF_TextBytesToWide(out, bytes.data(), static_cast<KL_UINT32>(bytes.size()), map);
  return std::u16string(static_cast<const char16_t*>(out), out.GetLength());
}

std::vector<KL_BYTE> Encode(const std::u16string& text, bool force_unicode = false) {
  CKL_ByteString out;
  PDF_WideToTextString(out, text.data(), static_cast<KL_INT32>(text.size()), force_unicode);
  const char* p = out;
  return std::vector<KL_BYTE>(p, p + out.GetLength());
}

std::string Quote(const std::string& bytes, bool as_hex) {
  CKL_ByteString out;
  PDF_QuoteString(out, CKL_ByteStringView(bytes.data(), static_cast<int>(bytes.size())), as_hex);
  return std::string(static_cast<const char*>(out), out.GetLength());
}

TEST(PdfTextStringTest, DecodesByteOrderMarksAndPdfDocEncoding) {
  struct Case {
    const char* what;
    std::vector<KL_BYTE> bytes;
    std::u16string expected;
  };
  const Case cases[] = {
      {"UTF-16BE", {0xFE, 0xFF, 0x00, 0x41, 0x00, 0x42}, u"AB"},
      {"UTF-16LE", {0xFF, 0xFE, 0x41, 0x00, 0x42, 0x00}, u"AB"},
      {"big-endian behind a swapped mark", {0xFF, 0xFE, 0x00, 0x41}, u"A"},
      {"language tag dropped",
       {0xFE, 0xFF, 0x00, 0x1B, 0x00, 0x65, 0x00, 0x6E, 0x00, 0x1B, 0x00, 0x48, 0x00, 0x69},
       u"Hi"},
      {"unclosed language tag drops the rest",
       {0xFE, 0xFF, 0x00, 0x41, 0x00, 0x1B, 0x00, 0x65},
       u"A"},
      {"trailing odd byte ignored", {0xFE, 0xFF, 0x00, 0x41, 0x00}, u"A"},
      {"mark alone", {0xFE, 0xFF}, u""},
      {"surrogate pair passes through", {0xFE, 0xFF, 0xD8, 0x3D, 0xDE, 0x00}, u"\U0001F600"},
      {"single FE is PDFDocEncoding", {0xFE}, u"\u00FE"},
      {"bullet", {0x80}, u"\u2022"},
      {"euro and breve", {0xA0, 0x18}, u"\u20AC\u02D8"},
      {"undefined bytes", {0x7F, 0x9F, 0xAD}, std::u16string(3, u'\0')},
      {"ASCII", {'T', 'i', 't', 'l', 'e'}, u"Title"},
      {"empty", {}, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.expected) << c.what;
}

CKL_WideString FixedMapping(const CKL_CharMap*, const CKL_ByteStringView& bytes) {
  return CKL_WideString(u"mapped:") + CKL_WideString(static_cast<char16_t>(bytes.GetLength()));
}

TEST(PdfTextStringTest, CharacterMapReplacesPdfDocEncodingOnlyWithoutMark) {
  CKL_CharMap map = {FixedMapping, nullptr, nullptr};
  EXPECT_EQ(Decode({'a', 'b', 'c'}, &map), u"mapped:\u0003");
  EXPECT_EQ(Decode({0xFE, 0xFF, 0x00, 0x41}, &map), u"A");
}

TEST(PdfTextStringTest, EncodesPdfDocEncodingWhenEveryCharacterHasAByte) {
  EXPECT_EQ(Encode(u"caf\u00E9"), (std::vector<KL_BYTE>{0x63, 0x61, 0x66, 0xE9}));
  EXPECT_EQ(Encode(std::u16string(1, u'\0')), std::vector<KL_BYTE>{0x00});
  EXPECT_EQ(Encode(u"\u2022\u20AC\u02D8"), (std::vector<KL_BYTE>{0x80, 0xA0, 0x18}));
  EXPECT_EQ(Encode(u""), std::vector<KL_BYTE>{});
}

TEST(PdfTextStringTest, EncodesUtf16WhenACharacterHasNoByte) {
  // U+4E2D has no PDFDocEncoding byte, and neither has U+0018 (byte 0x18 is
  // the breve).
  EXPECT_EQ(Encode(u"a\u4E2D"), (std::vector<KL_BYTE>{0xFE, 0xFF, 0x00, 0x61, 0x4E, 0x2D}));
  EXPECT_EQ(Encode(u"\u0018"), (std::vector<KL_BYTE>{0xFE, 0xFF, 0x00, 0x18}));
  EXPECT_EQ(Encode(u"ab", true), (std::vector<KL_BYTE>{0xFE, 0xFF, 0x00, 0x61, 0x00, 0x62}));
}

// A file name's byte that is not UTF-8 comes as a lone low surrogate; no
// well-formed UTF-16 holds one, so the replacement character is written.
TEST(PdfTextStringTest, UnpairedSurrogatesAreWrittenAsTheReplacementCharacter) {
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<KL_BYTE> bytes;
  };
  const Case cases[] = {
      {"a carried byte", u"f\xDCE9", {0xFE, 0xFF, 0x00, 0x66, 0xFF, 0xFD}},
      {"a lone high surrogate at the end", u"f\xD83D", {0xFE, 0xFF, 0x00, 0x66, 0xFF, 0xFD}},
      {"two low surrogates", u"\xDC80\xDCFF", {0xFE, 0xFF, 0xFF, 0xFD, 0xFF, 0xFD}},
      {"a high before a character",
       u"\xD800"
       u"a",
       {0xFE, 0xFF, 0xFF, 0xFD, 0x00, 0x61}},
      {"a pair stays", u"\xD83D\xDE00", {0xFE, 0xFF, 0xD8, 0x3D, 0xDE, 0x00}},
      {"a low then a pair",
       u"\xDE00\xD83D\xDE00",
       {0xFE, 0xFF, 0xFF, 0xFD, 0xD8, 0x3D, 0xDE, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Encode(c.text), c.bytes);
  }
}

TEST(PdfTextStringTest, LengthMinusOneEncodesUpToTheTerminator) {
  CKL_ByteString out;
  PDF_WideToTextString(out, u"Hi", -1, false);
  EXPECT_TRUE(out == "Hi");
}

TEST(PdfTextStringTest, EveryDefinedPdfDocEncodingByteRoundTrips) {
  for (int b = 1; b < 256; ++b) {
    if (kPDF_DocEncoding[b] == 0) continue;  // the undefined bytes
    std::vector<KL_BYTE> bytes = {static_cast<KL_BYTE>(b)};
    EXPECT_EQ(Encode(Decode(bytes)), bytes) << "byte " << b;
  }
}

TEST(PdfTextStringTest, UnicodeTextRoundTripsThroughUtf16) {
  // Text starting with thorn and y-diaeresis has PDFDocEncoding bytes, but
  // they would start like a byte-order mark.
  const std::u16string texts[] = {u"\u4E2D\u6587",  u"Gr\u00FC\u00DFe \u03A9", u"\U0001F600 x",
                                  u"\u0018\u0019",  u"\u00FE\u00FFname",       u"\u00FE\u00FF",
                                  u"\u00FF\u00FEx", u"\u00FF\u00FE\u0000x"};
  for (const std::u16string& text : texts) {
    std::vector<KL_BYTE> bytes = Encode(text);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFE);
    EXPECT_EQ(Decode(bytes), text);
  }
}

TEST(PdfTextStringTest, QuotesLiteralAndHexadecimalForms) {
  struct Case {
    std::string bytes;
    std::string literal;
    const char* hex;
  };
  const Case cases[] = {
      {"a()\\", "(a\\(\\)\\\\)", "<6128295C>"},
      {"", "()", "<>"},
      {"x\ny\rz", "(x\\ny\\rz)", "<780A790D7A>"},
      // Other control bytes and zero bytes are written as they are.
      {std::string("\t\0\x7f\xff", 4), std::string("(\t\0\x7f\xff)", 6), "<09007FFF>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Quote(c.bytes, false), c.literal);
    EXPECT_EQ(Quote(c.bytes, true), c.hex);
  }
}

}  // namespace
