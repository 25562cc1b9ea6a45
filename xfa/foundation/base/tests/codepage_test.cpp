// Code-page lookups and converters, checked against Python's codecs and
// glibc's iconv.
#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "xfa/foundation/base/kl_codepage.h"
#include "xfa/foundation/base/kl_codepage_imp.h"

namespace {

const KL_UINT16 kPages[] = {874,  932,  936,  949,  950,  1250, 1251,
                            1252, 1253, 1254, 1255, 1256, 1257, 1258};

std::u16string Decode(KL_UINT16 page, const std::string& bytes, bool stop, KL_INT32* result,
                      KL_INT32* consumed, KL_INT32 capacity = 64) {
  std::u16string out(static_cast<size_t>(capacity), u'\0');
  KL_INT32 in = static_cast<KL_INT32>(bytes.size());
  KL_INT32 produced = capacity;
  *result = KL_DecodeCodePage(page, reinterpret_cast<const KL_BYTE*>(bytes.data()), &in, out.data(),
                              &produced, stop);
  *consumed = in;
  out.resize(static_cast<size_t>(produced));
  return out;
}

std::string Encode(KL_UINT16 page, const std::u16string& text, bool stop, KL_INT32* result,
                   KL_INT32* consumed, KL_INT32 capacity = 64) {
  std::string out(static_cast<size_t>(capacity), '\0');
  KL_INT32 in = static_cast<KL_INT32>(text.size());
  KL_INT32 produced = capacity;
  *result = KL_EncodeCodePage(page, text.data(), &in, reinterpret_cast<KL_BYTE*>(out.data()),
                              &produced, stop);
  *consumed = in;
  out.resize(static_cast<size_t>(produced));
  return out;
}

TEST(CodePageLookupTest, TablesOfTheSpecifiedPairs) {
  EXPECT_EQ(KL_GetCodePageFromCharset(128), 932);
  EXPECT_EQ(KL_GetCodePageFromCharset(3), 0xFFFF);
  EXPECT_EQ(KL_GetCodePageFromCharset(255), 850);
  EXPECT_EQ(KL_GetCharsetFromCodePage(1252), 0);
  EXPECT_EQ(KL_GetCharsetFromCodePage(936), 134);
  EXPECT_EQ(KL_GetCharsetFromCodePage(65001), 0xFFFF);
  EXPECT_EQ(KL_GetCodePageFromLanguage(2052), 936);
  EXPECT_EQ(KL_GetCodePageFromLanguage(1067), 0);
  EXPECT_EQ(KL_GetCodePageFromLanguage(20490), 1252);
  EXPECT_EQ(KL_GetCodePageFromLanguage(1), 0xFFFF);
}

TEST(CodePageLookupTest, NamesInAnyCase) {
  const struct {
    const char* name;
    KL_UINT16 page;
  } cases[] = {
      {"UTF-8", 65001},
      {"utf-8", 65001},
      {"Shift-JIS", 932},
      {"GB2312", 936},
      {"big5", 950},
      {"ISO-8859-1", 1252},
      {"koi8-r", 20866},
      {"x-iscii-pa", 57011},
      {"cspc8codepage437", 437},
      {"ansi_x3.4", 20127},
      {"cseucpkdfmtjapanese", 51932},
      {"no-such-page", 0xFFFF},
      {"", 0xFFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KL_GetCodePageFromName(c.name, -1), c.page);
  }
  EXPECT_EQ(KL_GetCodePageFromWideName(u"Windows-1251", -1), 1251);
  EXPECT_EQ(KL_GetCodePageFromWideName(u"utf-16xx", 6), 1200);
}

TEST(CodePageConvertTest, EdgeCases) {
  KL_INT32 result = 0, consumed = 0;
  EXPECT_EQ(Decode(932, "\x82\xA0", false, &result, &consumed), u"\u3042");
  EXPECT_EQ(consumed, 2);
  // A lead byte at the end is not consumed.
  EXPECT_EQ(Decode(932, "a\x82", false, &result, &consumed), u"a");
  EXPECT_EQ(consumed, 1);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Decode(1252, "a\x81z", false, &result, &consumed), u"a?z");
  EXPECT_EQ(Decode(1252, "a\x81z", true, &result, &consumed), u"a");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(consumed, 1);
  EXPECT_EQ(Decode(936, "\x80", false, &result, &consumed), u"\u20AC");
  EXPECT_EQ(Encode(1252, u"\u20AC", false, &result, &consumed), "\x80");
  EXPECT_EQ(Encode(1252, u"a\u4E00", true, &result, &consumed), "a");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Encode(1252, u"a\u4E00", false, &result, &consumed), "a?");
  EXPECT_EQ(Encode(932, u"\u3042", false, &result, &consumed), "\x82\xA0");
  // Measuring with capacity 0.
  KL_INT32 in = 1, out = 0;
  const char16_t euro = 0x20AC;
  KL_BYTE byte = 0;
  EXPECT_EQ(KL_EncodeCodePage(1250, &euro, &in, &byte, &out, false), 1);
  EXPECT_EQ(out, 1);
  // UTF-16 in both orders.
  EXPECT_EQ(Decode(1201, std::string("\x00\x41\x4E\x00", 4), false, &result, &consumed),
            u"A\u4E00");
  EXPECT_EQ(Decode(1200, std::string("\x41\x00\x00\x4E\x7A", 5), false, &result, &consumed),
            u"A\u4E00");
  EXPECT_EQ(consumed, 4);
  EXPECT_EQ(Encode(1201, u"A", false, &result, &consumed), std::string("\x00\x41", 2));
  // Unknown page, null counts, empty input.
  EXPECT_EQ(Decode(20127, "a", false, &result, &consumed), u"");
  EXPECT_EQ(result, -1);
  EXPECT_EQ(consumed, 0);
  EXPECT_EQ(KL_DecodeCodePage(1252, &byte, nullptr, nullptr, &out, false), -1);
  EXPECT_EQ(Decode(1252, "", false, &result, &consumed), u"");
  EXPECT_EQ(result, 1);
  // 65001 ignores stop-at-invalid.
  EXPECT_EQ(Decode(65001, "\xE4\xB8\x80", true, &result, &consumed), u"\u4E00");
}

TEST(CodePageConvertTest, Utf8KeepsCharactersBeyondTheBmp) {
  KL_INT32 result = 0, consumed = 0;
  const std::u16string smile = u"\U0001F600";
  const std::u16string cjk = u"\U00020000";
  EXPECT_EQ(Decode(65001, "\xF0\x9F\x98\x80", false, &result, &consumed), smile);
  EXPECT_EQ(Decode(65001, "\xF0\xA0\x80\x80z", false, &result, &consumed), cjk + u"z");
  EXPECT_EQ(Encode(65001, smile, false, &result, &consumed), "\xF0\x9F\x98\x80");
  EXPECT_EQ(Encode(65001, cjk, false, &result, &consumed), "\xF0\xA0\x80\x80");
  EXPECT_EQ(consumed, 2);
  // A lone high surrogate keeps the three-byte form.
  EXPECT_EQ(Encode(65001, u"\xD83D", false, &result, &consumed), "\xED\xA0\xBD");
  EXPECT_EQ(Encode(65001, u"\xD83Dx", false, &result, &consumed), "\xED\xA0\xBDx");
  // A pair that does not fit ends the conversion before it.
  EXPECT_EQ(Decode(65001, "a\xF0\x9F\x98\x80", false, &result, &consumed, 2), u"a");
  EXPECT_EQ(consumed, 1);
  EXPECT_EQ(Encode(65001, u"a" + smile, false, &result, &consumed, 4), "a");
  EXPECT_EQ(consumed, 1);
  // Values beyond U+10FFFF and five-byte forms keep their low 16 bits;
  // continuation bytes are not checked.
  EXPECT_EQ(Decode(65001, "\xF4\x90\x80\x80", false, &result, &consumed), std::u16string(1, 0));
  EXPECT_EQ(Decode(65001,
                   "\xC3"
                   "A",
                   false, &result, &consumed),
            u"\u00C1");
  // An unfinished sequence at the end is not consumed.
  EXPECT_EQ(Decode(65001, "a\xE4\xB8", false, &result, &consumed), u"a");
  EXPECT_EQ(consumed, 1);
}

TEST(CodePageConvertTest, SwapByteOrder) {
  char16_t text[] = u"\x1234\xABCD";
  KL_SwapByteOrder16(text, -1);
  EXPECT_EQ(text[0], 0x3412);
  EXPECT_EQ(text[1], 0xCDAB);
  char16_t copy[2];
  KL_CopySwapByteOrder16(text, copy, 2);
  EXPECT_EQ(copy[0], 0x1234);
}

TEST(CodePageConvertTest, DescriptionsOfTheTables) {
  const struct {
    KL_UINT16 page;
    KL_UINT16 max;
  } cases[] = {{874, 8364},  {1250, 8482}, {1258, 8482}, {932, 65509},
               {936, 65509}, {950, 65509}, {949, 65510}};
  for (const auto& c : cases) {
    const KL_CodePageTable* table = KL_FindCodePageTable(c.page);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->max_unicode, c.max) << c.page;
    EXPECT_EQ(table->replacement_byte, 63);
  }
}

// Every sequence Python's codec defines and every character it encodes.
TEST(CodePageConvertTest, AgreesWithPythonCodecs) {
  for (KL_UINT16 page : kPages) {
    SCOPED_TRACE(page);
    const std::string command =
        "python3 " XFA_FOUNDATION_DIR "/base/tests/codepage_reference.py " + std::to_string(page);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) GTEST_SKIP() << "python3 is not available";
    std::map<std::string, KL_UINT16> decodes;  // hex bytes -> unit
    std::vector<std::string> encodes(0x10000);
    char line[64];
    while (std::fgets(line, sizeof(line), pipe)) {
      char kind = 0;
      char a[16], b[16];
      if (std::sscanf(line, "%c %15s %15s", &kind, a, b) != 3) continue;
      if (kind == 'D') decodes[a] = static_cast<KL_UINT16>(std::stoul(b, nullptr, 16));
      if (kind == 'E') encodes[std::stoul(a, nullptr, 16)] = b;
    }
    ASSERT_EQ(pclose(pipe), 0);
    ASSERT_GT(decodes.size(), 100u);
    const bool double_byte = KL_FindCodePageTable(page)->max_bytes == 2;
    int checked = 0;
    for (int lead = 0; lead < 256; ++lead) {
      for (int trail = -1; trail < (double_byte ? 256 : 0); ++trail) {
        std::string bytes(1, static_cast<char>(lead));
        if (trail >= 0) bytes += static_cast<char>(trail);
        char hex[8];
        std::snprintf(hex, sizeof(hex), trail >= 0 ? "%02X%02X" : "%02X", lead, trail);
        const auto it = decodes.find(hex);
        KL_INT32 result = 0, consumed = 0;
        const std::u16string got = Decode(page, bytes, true, &result, &consumed);
        if (it != decodes.end()) {
          ASSERT_EQ(result, 1) << hex;
          ASSERT_EQ(consumed, static_cast<KL_INT32>(bytes.size())) << hex;
          ASSERT_EQ(got, std::u16string(1, it->second)) << hex;
          ++checked;
        } else if (trail >= 0 && decodes.count(std::string(hex).substr(0, 2)) == 0) {
          // An undefined pair after a lead byte stops the conversion.
          ASSERT_EQ(result, 0) << hex;
        } else if (trail < 0 && (result != 1 || consumed != 0)) {
          ASSERT_EQ(result, 0) << hex;  // an invalid single byte
        }
      }
    }
    EXPECT_EQ(checked, static_cast<int>(decodes.size()));
    for (int c = 0; c < 0x10000; ++c) {
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      const std::u16string text(1, static_cast<char16_t>(c));
      KL_INT32 result = 0, consumed = 0;
      const std::string got = Encode(page, text, true, &result, &consumed);
      std::string hex;
      for (unsigned char byte : got) {
        char two[3];
        std::snprintf(two, sizeof(two), "%02X", byte);
        hex += two;
      }
      if (!encodes[c].empty()) {
        ASSERT_EQ(hex, encodes[c]) << std::hex << c;
      } else {
        ASSERT_EQ(result, 0) << std::hex << c;
        ASSERT_EQ(Encode(page, text, false, &result, &consumed), "?") << std::hex << c;
      }
    }
  }
}

// glibc's converters, one sequence at a time; nullopt-like empty result for
// an error.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  bool Convert(const std::string& in, std::string* out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buffer[32];
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    char* dst = buffer;
    size_t dst_left = sizeof(buffer);
    if (iconv(cd_, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1) || src_left) {
      return false;
    }
    iconv(cd_, nullptr, nullptr, &dst, &dst_left);
    out->assign(buffer, sizeof(buffer) - dst_left);
    return true;
  }

 private:
  iconv_t cd_;
};

std::string Hex(const std::string& bytes) {
  std::string hex;
  for (unsigned char byte : bytes) {
    char two[3];
    std::snprintf(two, sizeof(two), "%02X", byte);
    hex += two;
  }
  return hex;
}

// Every difference from iconv must be in the committed list, and every
// listed difference must still occur.
TEST(CodePageConvertTest, DiffersFromIconvOnlyAsListed) {
  std::set<std::string> listed;
  std::ifstream list(XFA_FOUNDATION_DIR "/base/tests/data/codepage_iconv_differences.txt");
  ASSERT_TRUE(list.good());
  for (std::string line; std::getline(list, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string page, kind, key;
    fields >> page >> kind >> key;
    listed.insert(page + " " + kind + " " + key);
  }
  std::set<std::string> found;
  for (KL_UINT16 page : kPages) {
    const std::string name = "CP" + std::to_string(page);
    Iconv decoder("UTF-16LE", name.c_str());
    Iconv encoder(name.c_str(), "UTF-16LE");
    if (!decoder.ok() || !encoder.ok()) GTEST_SKIP() << "iconv lacks " << name;
    const bool double_byte = KL_FindCodePageTable(page)->max_bytes == 2;
    for (int lead = 0; lead < 256; ++lead) {
      std::vector<std::string> sequences;
      KL_INT32 result = 0, consumed = 0;
      const std::string single(1, static_cast<char>(lead));
      (void)Decode(page, single, true, &result, &consumed);
      const bool is_lead = double_byte && result == 1 && consumed == 0;
      if (is_lead) {
        for (int trail = 0; trail < 256; ++trail) sequences.push_back(single + char(trail));
      } else {
        sequences.push_back(single);
      }
      for (const std::string& bytes : sequences) {
        const std::u16string ours = Decode(page, bytes, true, &result, &consumed);
        const bool ours_ok = result == 1 && consumed == static_cast<KL_INT32>(bytes.size());
        std::string theirs;
        const bool theirs_ok = decoder.Convert(bytes, &theirs) && theirs.size() == 2;
        const bool same =
            ours_ok == theirs_ok &&
            (!ours_ok || (theirs[0] == char(ours[0] & 0xFF) && theirs[1] == char(ours[0] >> 8)));
        if (!same) found.insert(std::to_string(page) + " decode " + Hex(bytes));
      }
    }
    for (int c = 0; c < 0x10000; ++c) {
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      const std::u16string text(1, static_cast<char16_t>(c));
      KL_INT32 result = 0, consumed = 0;
      const std::string ours = Encode(page, text, true, &result, &consumed);
      const std::string in{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
      std::string theirs;
      const bool theirs_ok = encoder.Convert(in, &theirs);
      if ((result == 1) != theirs_ok || (theirs_ok && ours != theirs)) {
        char key[16];
        std::snprintf(key, sizeof(key), "U+%04X", c);
        found.insert(std::to_string(page) + " encode " + key);
      }
    }
  }
  std::vector<std::string> unexpected, vanished;
  for (const auto& f : found) {
    if (!listed.count(f)) unexpected.push_back(f);
  }
  for (const auto& l : listed) {
    if (!found.count(l)) vanished.push_back(l);
  }
  EXPECT_TRUE(unexpected.empty()) << unexpected.size() << " new, first: " << unexpected[0];
  EXPECT_TRUE(vanished.empty()) << vanished.size() << " gone, first: " << vanished[0];
}

// Measuring gives the length the conversion then produces, and a buffer one
// unit too small ends at a whole character.
TEST(CodePageConvertTest, MeasureAndShortBuffers) {
  const struct {
    KL_UINT16 page;
    std::string bytes;
  } cases[] = {
      {932,
       "a\x82\xA0\x88\x9F"
       "b"},
      {936, "\xD6\xD0\xCE\xC4x"},
      {65001,
       "a\xE4\xB8\x80\xF0\x9F\x98\x80"
       "b"},
      {1201, std::string("\x00\x41\x4E\x00", 4)},
      {1252, "abc\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    KL_INT32 in = static_cast<KL_INT32>(c.bytes.size());
    KL_INT32 out = 0;
    ASSERT_EQ(KL_DecodeCodePage(c.page, reinterpret_cast<const KL_BYTE*>(c.bytes.data()), &in,
                                nullptr, &out, false),
              1);
    KL_INT32 result = 0, consumed = 0;
    const std::u16string full = Decode(c.page, c.bytes, false, &result, &consumed, out);
    EXPECT_EQ(static_cast<KL_INT32>(full.size()), out);
    EXPECT_EQ(consumed, static_cast<KL_INT32>(c.bytes.size()));
    const std::u16string shorter = Decode(c.page, c.bytes, false, &result, &consumed, out - 1);
    EXPECT_LT(shorter.size(), full.size());
    EXPECT_EQ(full.substr(0, shorter.size()), shorter);
    // The bytes consumed decode to exactly what was produced.
    EXPECT_EQ(Decode(c.page, c.bytes.substr(0, static_cast<size_t>(consumed)), false, &result,
                     &consumed, 64),
              shorter);
    // Encoding back: measure, then one byte short.
    KL_INT32 chars = static_cast<KL_INT32>(full.size());
    KL_INT32 bytes = 0;
    ASSERT_EQ(KL_EncodeCodePage(c.page, full.data(), &chars, nullptr, &bytes, false), 1);
    const std::string again = Encode(c.page, full, false, &result, &consumed, bytes);
    EXPECT_EQ(static_cast<KL_INT32>(again.size()), bytes);
    const std::string cut = Encode(c.page, full, false, &result, &consumed, bytes - 1);
    EXPECT_EQ(again.substr(0, cut.size()), cut);
    EXPECT_LT(consumed, static_cast<KL_INT32>(full.size()));
  }
}

}  // namespace
