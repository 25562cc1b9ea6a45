#include "base/kl_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_charmap.h"
#include "base/ckl_utf8decoder.h"
#include "base/ckl_utf8encoder.h"
#include "base/ckl_widestring.h"

namespace {

std::string Bytes(const CKL_ByteString& s) {
  return std::string(CKL_ByteStringView(s).AsStdView());
}
std::u16string Units(const CKL_WideString& s) {
  return std::u16string(CKL_WideStringView(s).AsStdView());
}

// Switches the system code page for one test and restores UTF-8 after it.
class SystemCodePage {
 public:
  explicit SystemCodePage(KL_INT32 code_page) { EXPECT_TRUE(KL_SetSystemCodePage(code_page)); }
  ~SystemCodePage() { KL_SetSystemCodePage(KL_CODEPAGE_UTF8); }
};

// ---------------------------------------------------------------------------
// The lenient UTF-8 decoder, as a state machine and as whole-string decoding.

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u16string units;
};

const DecodeCase kLenientDecodeCases[] = {
    // RFC 3629, section 7.
    {"rfc3629 A not-identical-to alpha", "\x41\xE2\x89\xA2\xCE\x91\x2E", u"\u0041\u2262\u0391."},
    {"rfc3629 Korean", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4", u"\uD55C\uAD6D\uC5B4"},
    {"rfc3629 Japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", u"\u65E5\u672C\u8A9E"},
    {"rfc3629 BOM and stem", "\xEF\xBB\xBF\xF0\xA3\x8E\xB4", u"\uFEFF\U000233B4"},
    {"euro", "\xE2\x82\xAC", u"\u20AC"},
    {"supplementary as a pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
    // Invalid input is skipped as the steps say, without U+FFFD.
    {"cut by ASCII", "\xC3\x41", u"A"},
    {"cut by a lead byte", "\xE2\x82\xC3\xA9", u"\u00E9"},
    {"stray continuation", std::string("\x80", 1), u""},
    {"cut at the end", "a\xE2\x82", u"a"},
    {"FE and FF inside a sequence", "\xE2\xFE\x82\xFF\xAC", u"\u20AC"},
    {"overlong slash accepted", "\xC0\xAF", u"/"},
    {"surrogate code point kept", "\xED\xA0\x80", u"\xD800"},
    {"above U+10FFFF dropped", "\xF4\x90\x80\x80x", u"x"},
    {"five-byte form dropped", "\xF8\x88\x80\x80\x80y", u"y"},
    {"five-byte overlong of a BMP value", "\xF8\x80\x80\x81\x81", u"A"},
};

TEST(UTF8Decode, LenientDecoderOnValidAndInvalidSequences) {
  for (const DecodeCase& c : kLenientDecodeCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Units(CKL_WideString::FromUTF8(c.bytes.data(), static_cast<int>(c.bytes.size()))),
              c.units);
    CKL_ByteString bytes(c.bytes.data(), static_cast<int>(c.bytes.size()));
    EXPECT_EQ(Units(bytes.UTF8Decode()), c.units);
    CKL_UTF8Decoder decoder;
    for (char b : c.bytes) decoder.Input(static_cast<KL_BYTE>(b));
    EXPECT_EQ(Units(decoder.GetResult()), c.units);
  }
}

TEST(UTF8Decode, NegativeLengthReadsToTheTerminator) {
  EXPECT_EQ(Units(CKL_WideString::FromUTF8("h\xC3\xA9llo\0ignored", -1)), u"h\u00E9llo");
  EXPECT_TRUE(CKL_WideString::FromUTF8(nullptr, -1).IsEmpty());
  EXPECT_TRUE(CKL_WideString::FromUTF8("abc", 0).IsEmpty());
}

TEST(UTF8Decoder, AppendCharAndClear) {
  CKL_UTF8Decoder decoder;
  decoder.AppendChar(0x41);
  decoder.AppendChar(0xDC00);  // a surrogate value is kept as one unit
  decoder.AppendChar(0x1F600);
  decoder.AppendChar(0x110000);  // dropped
  EXPECT_EQ(Units(decoder.GetResult()), u"A\xDC00\xD83D\xDE00");

  // Clear also forgets a sequence in progress.
  decoder.Input(0xE2);
  decoder.Input(0x82);
  decoder.Clear();
  EXPECT_TRUE(decoder.GetResult().IsEmpty());
  decoder.Input(0xAC);
  EXPECT_TRUE(decoder.GetResult().IsEmpty());
  decoder.Input('z');
  EXPECT_EQ(Units(decoder.GetResult()), u"z");
}

// ---------------------------------------------------------------------------
// The lenient UTF-8 encoder.

struct EncodeCase {
  const char* name;
  std::u16string units;
  std::string bytes;
};

const EncodeCase kLenientEncodeCases[] = {
    {"rfc3629 A not-identical-to alpha", u"\u0041\u2262\u0391.", "\x41\xE2\x89\xA2\xCE\x91\x2E"},
    {"rfc3629 Korean", u"\uD55C\uAD6D\uC5B4", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4"},
    {"rfc3629 BOM and stem", u"\uFEFF\U000233B4", "\xEF\xBB\xBF\xF0\xA3\x8E\xB4"},
    {"length boundaries", u"\u007F\u0080\u07FF\u0800\uFFFF",
     "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
    {"pair", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
    {"highest code point", u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF"},
    {"lone low surrogate as three bytes", u"\xDE00", "\xED\xB8\x80"},
    {"high surrogate at the end dropped", u"a\xD83D", "a"},
    {"high surrogate replaced by a new one", u"\xD83D\xD83D\xDE00", "\xF0\x9F\x98\x80"},
    // An unpaired high surrogate must not take the next character with it.
    {"unpaired high surrogate keeps the next character", u"\xD83D\u0041", "A"},
    {"unpaired high surrogate before a two-byte unit", u"\xD800\u00E9", "\xC3\xA9"},
};

TEST(UTF8Encode, LenientEncoderOnPairsAndLoneSurrogates) {
  for (const EncodeCase& c : kLenientEncodeCases) {
    SCOPED_TRACE(c.name);
    const int length = static_cast<int>(c.units.size());
    EXPECT_EQ(Bytes(KL_UTF8Encode(c.units.data(), length)), c.bytes);
    CKL_WideString text(c.units.data(), length);
    EXPECT_EQ(Bytes(text.UTF8Encode()), c.bytes);
    EXPECT_EQ(Bytes(CKL_WideString::UTF8EncodeToBytes(text)), c.bytes);
    CKL_UTF8Encoder encoder;
    for (char16_t u : c.units) encoder.Input(u);
    EXPECT_EQ(Bytes(encoder.GetResult()), c.bytes);
  }
  EXPECT_EQ(Bytes(KL_UTF8Encode(u"ab\0c", -1)), "ab");
  EXPECT_TRUE(KL_UTF8Encode(nullptr, -1).IsEmpty());
}

TEST(UTF8Encode, RoundTripsEveryCodePoint) {
  std::u16string all;
  for (char32_t c = 1; c <= 0x10FFFF; c += (c < 0x10000 ? 1 : 97)) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    if (c < 0x10000) {
      all.push_back(static_cast<char16_t>(c));
    } else {
      all.push_back(static_cast<char16_t>(0xD800 | ((c - 0x10000) >> 10)));
      all.push_back(static_cast<char16_t>(0xDC00 | ((c - 0x10000) & 0x3FF)));
    }
  }
  CKL_WideString text(all.data(), static_cast<int>(all.size()));
  CKL_ByteString utf8 = text.UTF8Encode();
  EXPECT_EQ(Units(utf8.UTF8Decode()), all);
  // The system code page (UTF-8) gives the same bytes for valid text.
  EXPECT_EQ(Bytes(CKL_ByteString::FromUnicode(text)), Bytes(utf8));
  EXPECT_EQ(Units(CKL_WideString::FromLocal(utf8, utf8.GetLength())), all);
}

// ---------------------------------------------------------------------------
// UTF-16LE bytes.

TEST(UTF16LE, EncodeWithAndWithoutTerminator) {
  EXPECT_EQ(Bytes(CKL_WideString(u"A").EncodeUTF16LE(true)), std::string("A\0\0\0", 4));
  EXPECT_EQ(Bytes(CKL_WideString(u"A").EncodeUTF16LE(false)), std::string("A\0", 2));
  EXPECT_EQ(Bytes(CKL_WideString().EncodeUTF16LE(true)), std::string("\0\0", 2));
  EXPECT_TRUE(CKL_WideString().EncodeUTF16LE(false).IsEmpty());
  EXPECT_EQ(Bytes(CKL_WideString(u"\u20AC\xD83D").EncodeUTF16LE(false)),
            std::string("\xAC\x20\x3D\xD8", 4));
}

TEST(UTF16LE, DecodeStopsAtZeroUnitOrLength) {
  const uint8_t data[] = {'a', 0, 0xAC, 0x20, 0, 0, 'z', 0};
  EXPECT_EQ(Units(CKL_WideString::FromUTF16LE(data, -1)), u"a\u20AC");
  EXPECT_EQ(Units(CKL_WideString::FromUTF16LE(data, sizeof(data))), u"a\u20AC");
  EXPECT_EQ(Units(CKL_WideString::FromUTF16LE(data, 3)), u"a");  // an odd last byte is not read
  EXPECT_TRUE(CKL_WideString::FromUTF16LE(data, 1).IsEmpty());
  EXPECT_TRUE(CKL_WideString::FromUTF16LE(data + 4, -1).IsEmpty());
  EXPECT_TRUE(CKL_WideString::FromUTF16LE(nullptr, 8).IsEmpty());
  // A zero byte alone does not end the data; a zero unit does.
  const uint8_t high_zero[] = {0x00, 0x4E, 0x2D, 0x00, 0, 0};
  EXPECT_EQ(Units(CKL_WideString::FromUTF16LE(high_zero, -1)), u"\u4E00\u002D");
}

// ---------------------------------------------------------------------------
// The system code page: UTF-8 on Linux, converted strictly.

TEST(SystemCodePageUTF8, InvalidSequencesBecomeReplacementCharacters) {
  ASSERT_EQ(KL_GetSystemCodePage(), KL_CODEPAGE_UTF8);
  const DecodeCase cases[] = {
      {"valid", "a\xC3\xA9\xF0\x9F\x98\x80", u"a\u00E9\xD83D\xDE00"},
      {"cut by ASCII", "\xC3\x41", u"\uFFFD\u0041"},
      {"stray continuation", "\x80\xBF", u"\uFFFD\uFFFD"},
      {"overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"maximal subpart is one", "\xF0\x9F\x98z", u"\uFFFDz"},
      {"cut at the end", "\xE2\x82", u"\uFFFD"},
      {"FE FF", "\xFE\xFF", u"\uFFFD\uFFFD"},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Units(CKL_WideString::FromLocal(c.bytes.data(), static_cast<int>(c.bytes.size()))),
              c.units);
  }
  EXPECT_EQ(Bytes(CKL_ByteString::FromUnicode(u"\xD800x\xDC00", -1)), "\xEF\xBF\xBDx\xEF\xBF\xBD");
  EXPECT_TRUE(CKL_WideString::FromLocal(nullptr, -1).IsEmpty());
  EXPECT_TRUE(CKL_ByteString::FromUnicode(u"", -1).IsEmpty());
}

TEST(SystemCodePageSetting, AcceptsOnlyTheSelectablePages) {
  for (KL_INT32 code_page : {1252, 932, 936, 949, 950, KL_CODEPAGE_UTF8}) {
    EXPECT_TRUE(KL_SetSystemCodePage(code_page));
    EXPECT_EQ(KL_GetSystemCodePage(), code_page);
  }
  EXPECT_FALSE(KL_SetSystemCodePage(0));
  EXPECT_FALSE(KL_SetSystemCodePage(1250));
  EXPECT_EQ(KL_GetSystemCodePage(), KL_CODEPAGE_UTF8);
}

TEST(SystemCodePage1252, WindowsTableIncludingUndefinedBytes) {
  SystemCodePage page(1252);
  EXPECT_EQ(Units(CKL_WideString::FromLocal("\x80\x9F\xE9\xFF", -1)), u"\u20AC\u0178\u00E9\u00FF");
  // 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character; Windows maps them to
  // the C1 controls, both ways.
  EXPECT_EQ(Units(CKL_WideString::FromLocal("\x81\x8D\x8F\x90\x9D", -1)),
            u"\u0081\u008D\u008F\u0090\u009D");
  EXPECT_EQ(Bytes(CKL_ByteString::FromUnicode(u"\u0081\u009D\u20AC", -1)), "\x81\x9D\x80");
  // Unmappable characters become "?", a surrogate pair once.
  EXPECT_EQ(Bytes(CKL_ByteString::FromUnicode(u"\u4E2Da\xD83D\xDE00"
                                              u"b\xDC00",
                                              -1)),
            "?a?b?");
}

// ---------------------------------------------------------------------------
// Double-byte code pages through the character maps and the system setting.

struct CodePageCase {
  KL_INT32 code_page;
  std::string bytes;
  std::u16string units;
};

// Known mappings, each way round.
const CodePageCase kCodePageCases[] = {
    {932, "\x93\xFA\x96\x7B\x8C\xEA", u"\u65E5\u672C\u8A9E"},
    {932, "a\xB1\x5C\x81\x60", u"a\uFF71\u005C\uFF5E"},  // half-width kana, Windows wave dash
    {936, "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587"},
    {936, "\x80\xA8\xA6", u"\u20AC\u00E9"},
    {949, "\xC7\xD1\xB1\xB9\xBE\xEE", u"\uD55C\uAD6D\uC5B4"},
    {949, "\x81\x41", u"\uAC02"},  // extended (Unified Hangul Code) range
    {950, "\xA4\xA4\xA4\xE5", u"\u4E2D\u6587"},
    {950, "\xA3\xE1", u"\u20AC"},
};

TEST(CodePageConversion, KnownSequencesBothWays) {
  for (const CodePageCase& c : kCodePageCases) {
    SCOPED_TRACE(c.code_page);
    const CKL_CharMap* map = CKL_CharMap::GetDefaultMapper(c.code_page);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->get_code_page, nullptr);
    EXPECT_EQ(map->get_code_page(), c.code_page);
    CKL_ByteString bytes(c.bytes.data(), static_cast<int>(c.bytes.size()));
    CKL_WideString text(c.units.data(), static_cast<int>(c.units.size()));
    EXPECT_EQ(Units(map->get_wide_string(map, bytes)), c.units);
    EXPECT_EQ(Bytes(map->get_byte_string(map, text)), c.bytes);

    CKL_WideString converted;
    converted.ConvertFrom(bytes, map);
    EXPECT_EQ(Units(converted), c.units);
    CKL_ByteString back("old content");
    back.ConvertFrom(text, map);
    EXPECT_EQ(Bytes(back), c.bytes);

    SystemCodePage page(c.code_page);
    EXPECT_EQ(Units(CKL_WideString::FromLocal(bytes, bytes.GetLength())), c.units);
    EXPECT_EQ(Bytes(CKL_ByteString::FromUnicode(text)), c.bytes);
  }
}

// Unmappable characters: "?" when encoding (a surrogate pair once), U+FFFD
// when decoding, where a lead byte with a valid trail byte counts as one
// character and a lead byte with an invalid trail byte leaves that byte to be
// read on its own.
TEST(CodePageConversion, UnmappableCharactersAndInvalidBytes) {
  const CodePageCase encode_cases[] = {
      {932, "?a?b?",
       u"\uD55Ca\xD83D\xDE00"
       u"b\u00E9"},
      {936, "?a?", u"\uD55Ca\xDC00"},
      {949, "?a?", u"\u00E9a\xD83D\xDE00"},
      {950, "?a?", u"\uD55Ca\u00E9"},
  };
  for (const CodePageCase& c : encode_cases) {
    SCOPED_TRACE(c.code_page);
    const CKL_CharMap* map = CKL_CharMap::GetDefaultMapper(c.code_page);
    CKL_WideString text(c.units.data(), static_cast<int>(c.units.size()));
    EXPECT_EQ(Bytes(CKL_CharMap::GetByteString(map, text)), c.bytes);
  }
  const CodePageCase decode_cases[] = {
      {932, "\x85\x40z", u"\uFFFDz"},   // unassigned double-byte character
      {932, "\x81\x20z", u"\uFFFD z"},  // invalid trail byte read on its own
      {932, "\x80z", u"\uFFFDz"},       // not a lead byte, no character
      {932, "z\x93", u"z\uFFFD"},       // lead byte cut off at the end
      {936, "\xFF\xD6\xD0", u"\uFFFD\u4E2D"},
      {936, "\x81\x7F", u"\uFFFD\u007F"},
      {949, "\x85\x40", u"\uFFFD@"},  // 0x40 is no trail byte here
      {949, "\xA2\xE8", u"\uFFFD"},   // unassigned symbol
      // glibc's converter steps over that one before it stops; what follows survives.
      {949, "\xA2\xE8\xB0\xA1z", u"\uFFFD\uAC00z"},
      {950, "\xA4\x30", u"\uFFFD0"},
      {950, "\xA3\xC0\xA4\xA4", u"\uFFFD\u4E2D"},
  };
  for (const CodePageCase& c : decode_cases) {
    SCOPED_TRACE(c.code_page);
    const CKL_CharMap* map = CKL_CharMap::GetDefaultMapper(c.code_page);
    CKL_ByteString bytes(c.bytes.data(), static_cast<int>(c.bytes.size()));
    EXPECT_EQ(Units(CKL_CharMap::GetWideString(map, bytes)), c.units);
  }
}

TEST(CharMap, DefaultMappers) {
  const CKL_CharMap* system = CKL_CharMap::GetDefaultMapper(0);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->get_code_page, nullptr);
  EXPECT_EQ(CKL_CharMap::GetDefaultMapper(1252), nullptr);
  EXPECT_EQ(CKL_CharMap::GetDefaultMapper(65001), nullptr);
  EXPECT_EQ(CKL_CharMap::GetDefaultMapper(-1), nullptr);
  for (KL_INT32 code_page : {0, 932, 936, 949, 950}) {
    const CKL_CharMap* map = CKL_CharMap::GetDefaultMapper(code_page);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map, CKL_CharMap::GetDefaultMapper(code_page));
    EXPECT_EQ(map->get_wide_string, &CKL_CharMap::GetWideString);
    EXPECT_EQ(map->get_byte_string, &CKL_CharMap::GetByteString);
    EXPECT_TRUE(map->get_wide_string(map, CKL_ByteString()).IsEmpty());
    EXPECT_TRUE(map->get_byte_string(map, CKL_WideString()).IsEmpty());
  }
  // The system map follows the setting.
  CKL_ByteString bytes("\xD6\xD0");
  EXPECT_EQ(Units(system->get_wide_string(system, bytes)), u"\uFFFD\uFFFD");
  SystemCodePage page(936);
  EXPECT_EQ(Units(system->get_wide_string(system, bytes)), u"\u4E2D");
}

// A map of another module: ConvertFrom goes through its functions.
CKL_WideString UpperWide(const CKL_CharMap*, const CKL_ByteStringView& bytes) {
  std::u16string out;
  for (int i = 0; i < bytes.GetLength(); ++i) out.push_back(u'A' + (bytes[i] - 'a'));
  return CKL_WideString(out.data(), static_cast<int>(out.size()));
}

TEST(CharMap, ConvertFromUsesTheGivenMapOrTheSystemMap) {
  const CKL_CharMap custom = {UpperWide, nullptr, nullptr};
  CKL_WideString text(u"previous");
  text.ConvertFrom(CKL_ByteString("abc"), &custom);
  EXPECT_EQ(Units(text), u"ABC");
  CKL_ByteString bytes("previous");
  bytes.ConvertFrom(CKL_WideString(u"abc"), &custom);  // no byte conversion: empty
  EXPECT_TRUE(bytes.IsEmpty());

  text.ConvertFrom(CKL_ByteString("\xC3\xA9"));
  EXPECT_EQ(Units(text), u"\u00E9");
  bytes.ConvertFrom(CKL_WideString(u"\u00E9"));
  EXPECT_EQ(Bytes(bytes), "\xC3\xA9");
  text.ConvertFrom(CKL_ByteString());
  EXPECT_TRUE(text.IsEmpty());
}

// ---------------------------------------------------------------------------
// The conversion layer over caller buffers.

TEST(MultiByteToWide, MeasuresThenConvertsIntoExactBuffer) {
  const CKL_ByteStringView bytes(
      "\x93\xFA\x96\x7B"
      "abc");
  ASSERT_EQ(KL_MultiByteToWide(932, bytes, nullptr, 0), 5);
  char16_t out[5];
  EXPECT_EQ(KL_MultiByteToWide(932, bytes, out, 5), 5);
  EXPECT_EQ(std::u16string(out, 5), u"\u65E5\u672Cabc");
  // Too small a buffer is a failure, not a silent cut.
  EXPECT_EQ(KL_MultiByteToWide(932, bytes, out, 4), 0);
  EXPECT_EQ(KL_MultiByteToWide(932, CKL_ByteStringView(), out, 5), 0);
  // Unknown code pages fail; other Windows code pages glibc knows work.
  EXPECT_EQ(KL_MultiByteToWide(12345, bytes, nullptr, 0), 0);
  EXPECT_EQ(KL_MultiByteToWide(1251, CKL_ByteStringView("\xC0"), out, 5), 1);
  EXPECT_EQ(out[0], u'\u0410');

  char narrow[3];
  EXPECT_EQ(KL_WideToMultiByte(949, CKL_WideStringView(u"\uD55Cx"), nullptr, 0), 3);
  EXPECT_EQ(KL_WideToMultiByte(949, CKL_WideStringView(u"\uD55Cx"), narrow, 3), 3);
  EXPECT_EQ(std::string(narrow, 3), "\xC7\xD1x");
  EXPECT_EQ(KL_WideToMultiByte(949, CKL_WideStringView(u"\uD55Cx"), narrow, 2), 0);
  EXPECT_EQ(KL_WideToMultiByte(KL_CODEPAGE_UTF8, CKL_WideStringView(u"\u20AC"), nullptr, 0), 3);
}

TEST(MultiByteToWide, LongInputCrossesConversionChunks) {
  std::string bytes;
  std::u16string units;
  for (int i = 0; i < 3000; ++i) {
    bytes +=
        "\xD6\xD0"
        "a";
    units += u"\u4E2Da";
  }
  bytes += "\xFF";
  units += u"\uFFFD";
  const CKL_CharMap* map = CKL_CharMap::GetDefaultMapper(936);
  CKL_ByteString source(bytes.data(), static_cast<int>(bytes.size()));
  CKL_WideString wide = map->get_wide_string(map, source);
  EXPECT_EQ(Units(wide), units);
  units.back() = u'\xDC00';  // encodes as "?"
  bytes.back() = '?';
  CKL_WideString text(units.data(), static_cast<int>(units.size()));
  EXPECT_EQ(Bytes(map->get_byte_string(map, text)), bytes);
}

TEST(MultiByteToWide, ConvertsOnSeveralThreadsAtOnce) {
  std::vector<std::thread> threads;
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &failures] {
      const KL_INT32 pages[] = {932, 936, 949, 950};
      const CKL_CharMap* map = CKL_CharMap::GetDefaultMapper(pages[t]);
      for (int i = 0; i < 200; ++i) {
        CKL_ByteString bytes = map->get_byte_string(map, CKL_WideString(u"\u4E2D1"));
        if (Units(map->get_wide_string(map, bytes)) != u"\u4E2D1") ++failures[t];
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
}

}  // namespace

// Hebrew (1255) and Vietnamese (1258) marks stay one character per byte, and
// a letter at the end of the text is not held back by the converter.
TEST(KlEncodingCombiningPages, OneCharacterPerByte) {
  struct Case {
    KL_INT32 code_page;
    std::string bytes;
    std::u16string units;
  };
  const Case cases[] = {
      {1255, "\xF9\xD1", u"\u05E9\u05C1"},
      {1255, "\xE0", u"\u05D0"},
      {1255, "\xE0\xC8\xE1", u"\u05D0\u05B8\u05D1"},
      {1258, "a\xCC", u"a\u0300"},
      {1258, "A", u"A"},
  };
  for (const Case& c : cases) {
    const CKL_ByteStringView bytes(c.bytes.data(), static_cast<int>(c.bytes.size()));
    char16_t out[16] = {};
    const int n = KL_MultiByteToWide(c.code_page, bytes, out, 16);
    EXPECT_EQ(std::u16string(out, n > 0 ? n : 0), c.units) << c.code_page << " " << c.bytes;
    EXPECT_EQ(KL_MultiByteToWide(c.code_page, bytes, nullptr, 0), static_cast<int>(c.units.size()));
  }
}

// The reporting form tells a replaced character apart from a real "?".
TEST(WideToMultiByte, ReportsReplacedCharacters) {
  struct Case {
    KL_INT32 code_page;
    std::u16string units;
    std::string bytes;
    KL_BOOL replaced;
  };
  const Case cases[] = {
      {1252, u"a?b", "a?b", false},
      {1252, u"a\u20ACb",
       "a\x80"
       "b",
       false},
      {1252, u"a\u4E2Db", "a?b", true},
      {1252, u"\xD83D\xDE00", "?", true},
      {932, u"\u4E2D", "\x92\x86", false},
      {932, u"\uD55C", "?", true},
      {KL_CODEPAGE_UTF8, u"?\u00E9", "?\xC3\xA9", false},
      {KL_CODEPAGE_UTF8, u"\xDC00", "\xEF\xBF\xBD", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code_page);
    const CKL_WideStringView text(c.units.data(), static_cast<int>(c.units.size()));
    KL_BOOL replaced = 2;
    char out[16] = {};
    const int n = KL_WideToMultiByte(c.code_page, text, out, sizeof(out), &replaced);
    EXPECT_EQ(std::string(out, static_cast<size_t>(n)), c.bytes);
    EXPECT_EQ(replaced, c.replaced);
    EXPECT_EQ(KL_WideToMultiByte(c.code_page, text, nullptr, 0, nullptr), n);
  }
}
