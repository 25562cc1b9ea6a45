#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/kl_encoding.h"
#include "platform/system/tests/reference_script.h"
#include "platform/system/win_kernel.h"

namespace {

std::string FromHex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

std::u16string Decode(UINT cp, const std::string& bytes) {
  const int n =
      MultiByteToWideChar(cp, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(n > 0 ? n : 0), u'\0');
  if (n > 0)
    MultiByteToWideChar(cp, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
  return out;
}

std::string Encode(UINT cp, const std::u16string& text, BOOL* used) {
  BOOL* report = cp == CP_UTF8 ? nullptr : used;
  if (used) *used = FALSE;
  const int n = WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                    nullptr, report);
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) {
    WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                        report);
  }
  return out;
}

// Where Python's codec tables and the converters used here (glibc's, which
// carry Windows' tables for these pages) differ, with the reason. Ranges of
// byte sequences (as hex, compared by length and value) allowed to differ.
struct KnownDifference {
  UINT code_page;
  const char* first;
  const char* last;
  const char* reason;
};

const KnownDifference kKnownDifferences[] = {
    {932, "80", "80", "Python maps the undefined byte to U+0080; glibc leaves it undefined"},
    {932, "a0", "a0", "Python maps it to private-use U+F8F0; glibc leaves it undefined"},
    {932, "fd", "ff", "Python maps them to private-use U+F8F1-U+F8F3; glibc leaves them undefined"},
    {932, "8790", "879c",
     "NEC row 13 duplicates of JIS X 0208 symbols: the characters encode to their JIS codes, as "
     "Windows does"},
    {932, "ed40", "eefc",
     "NEC-selected IBM extensions: the characters encode to the IBM codes FAxx-FCxx, as Windows "
     "does"},
    {932, "fa4a", "fa5b",
     "IBM duplicates of NEC row 13 symbols: they encode to the NEC codes, as Windows does"},
    {950, "a2cc", "a2ce", "duplicate ideographs: they encode to A451 and A4CA, as Windows does"},
    {950, "c6a1", "c7fc",
     "ETEN extensions: Python's table and glibc's give different characters for them"},
    {950, "f9e9", "f9fd", "ETEN box-drawing duplicates: they encode to F9F9-F9FE"},
    {1361, "5c", "5c", "Python's Johab reads 0x5C as the won sign; the Windows table keeps '\\'"},
    {1361, "8441", "845d",
     "initial-consonant syllables with fillers: Python decodes them to compatibility jamo, glibc "
     "to conjoining jamo"},
};

bool IsKnownDifference(UINT cp, const std::string& hex) {
  for (const KnownDifference& d : kKnownDifferences) {
    if (d.code_page != cp || hex.size() != std::string(d.first).size()) continue;
    if (hex >= d.first && hex <= d.last) return true;
  }
  return false;
}

TEST(CodePages, EveryDefinedByteAndPairAgreesWithPythonsCodecs) {
  if (!plat_test::HavePython()) GTEST_SKIP() << "python3 is missing";
  const UINT pages[] = {65001, 1252, 932,  936,  949,  950,  874,  1250,
                        1251,  1253, 1254, 1255, 1256, 1257, 1258, 1361};
  for (UINT cp : pages) {
    const auto lines = plat_test::RunReference("codepage " + std::to_string(cp));
    ASSERT_GT(lines.size(), 100u) << cp;
    std::vector<std::string> differences;
    for (const std::string& line : lines) {
      std::istringstream in(line);
      std::string hex, unit;
      in >> hex;
      std::u16string expected;
      while (in >> unit) expected.push_back(static_cast<char16_t>(std::stoi(unit, nullptr, 16)));
      const std::string bytes = FromHex(hex);
      BOOL used = FALSE;
      const std::u16string got = Decode(cp, bytes);
      const std::string back = got == expected ? Encode(cp, got, &used) : std::string();
      if ((got != expected || back != bytes || used) && !IsKnownDifference(cp, hex)) {
        differences.push_back(hex);
      }
    }
    EXPECT_EQ(differences, std::vector<std::string>()) << "code page " << cp;
  }
}

TEST(CodePages, Win32LengthAndBufferRules) {
  WCHAR wide[8];
  // -1 reads to the terminator and counts it.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", -1, nullptr, 0), 3);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", -1, wide, 8), 3);
  EXPECT_EQ(std::u16string(wide), u"ab");
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", 2, wide, 8), 2);
  // Too small: fails, nothing promised.
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, wide, 3), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  char bytes[8];
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9", -1, nullptr, 0, nullptr, nullptr), 3);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9", 1, bytes, 1, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

  struct BadCall {
    const char* what;
    UINT cp;
    DWORD flags;
    int src_length;
    int dst_length;
    DWORD error;
  };
  const BadCall bad[] = {
      {"zero length", CP_UTF8, 0, 0, 8, ERROR_INVALID_PARAMETER},
      {"length below -1", CP_UTF8, 0, -2, 8, ERROR_INVALID_PARAMETER},
      {"negative size", CP_UTF8, 0, 2, -1, ERROR_INVALID_PARAMETER},
      {"UTF-16 is not a byte page", 1200, 0, 2, 8, ERROR_INVALID_PARAMETER},
      {"UTF-16BE", 1201, 0, 2, 8, ERROR_INVALID_PARAMETER},
      {"unknown page", 12345, 0, 2, 8, ERROR_INVALID_PARAMETER},
      {"flags UTF-8 does not take", CP_UTF8, MB_PRECOMPOSED, 2, 8, ERROR_INVALID_FLAGS},
  };
  for (const BadCall& c : bad) {
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(c.cp, c.flags, "ab", c.src_length, wide, c.dst_length), 0)
        << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
}

TEST(CodePages, InvalidInputAndTheDefaultCharacterReport) {
  WCHAR wide[8];
  // Invalid UTF-8: replaced without the flag, refused with it; a spelled-out
  // U+FFFD is not invalid.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a\xFF", 2, wide, 8), 2);
  EXPECT_EQ(wide[1], 0xFFFD);
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xFF", 2, wide, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xEF\xBF\xBD", 3, wide, 8), 1);
  EXPECT_EQ(MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, "\x81", 1, wide, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);

  struct Case {
    const char* what;
    UINT cp;
    std::u16string text;
    const char* default_char;
    std::string bytes;
    BOOL used;
  };
  const Case cases[] = {
      {"mappable", 1252, u"caf\u00E9", nullptr, "caf\xE9", FALSE},
      {"unmappable", 1252, u"a\u4E2Db", nullptr, "a?b", TRUE},
      {"own question mark", 1252, u"a?b", nullptr, "a?b", FALSE},
      {"both", 1252, u"?\u4E2D?", nullptr, "???", TRUE},
      {"given default", 1252, u"a\u4E2D?", "#", "a#?", TRUE},
      {"surrogate pair is one character", 1252, u"\U0001F600", "#", "#", TRUE},
      {"double-byte default", 936, u"\u0E01x", "\xA1\xA1", "\xA1\xA1x", TRUE},
      {"double-byte mappable", 936, u"\u4E2D", nullptr, "\xD6\xD0", FALSE},
  };
  for (const Case& c : cases) {
    char out[16] = {};
    BOOL used = 2;
    const int n = WideCharToMultiByte(c.cp, 0, c.text.data(), static_cast<int>(c.text.size()), out,
                                      16, c.default_char, &used);
    EXPECT_EQ(std::string(out, n > 0 ? n : 0), c.bytes) << c.what;
    EXPECT_EQ(used, c.used) << c.what;
  }
  BOOL used;
  char out[8];
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, out, 8, nullptr, &used), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, out, 8, "?", nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, u"\xD800", 1, out, 8, nullptr, nullptr),
      0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
}

TEST(CodePages, ProcessSettingAndPageFacts) {
  EXPECT_EQ(GetACP(), 65001u);
  EXPECT_EQ(GetOEMCP(), 65001u);
  ASSERT_TRUE(KL_SetSystemCodePage(1252));
  EXPECT_EQ(GetACP(), 1252u);
  EXPECT_EQ(GetOEMCP(), 437u);
  WCHAR wide[4];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xE9", 1, wide, 4), 1);
  EXPECT_EQ(wide[0], 0x00E9);
  ASSERT_TRUE(KL_SetSystemCodePage(936));
  EXPECT_TRUE(IsDBCSLeadByte(0x81));
  EXPECT_FALSE(IsDBCSLeadByte(0x41));
  KL_SetSystemCodePage(KL_CODEPAGE_UTF8);
  EXPECT_FALSE(IsDBCSLeadByte(0x81));
  EXPECT_TRUE(IsDBCSLeadByteEx(932, 0xE0));
  EXPECT_FALSE(IsDBCSLeadByteEx(932, 0xA0));

  struct PageCase {
    UINT cp;
    UINT max_char_size;
    std::vector<BYTE> lead;
  };
  const PageCase pages[] = {
      {65001, 4, {}},
      {1252, 1, {}},
      {932, 2, {0x81, 0x9F, 0xE0, 0xFC}},
      {936, 2, {0x81, 0xFE}},
      {949, 2, {0x81, 0xFE}},
      {950, 2, {0x81, 0xFE}},
      {1361, 2, {0x84, 0xD3, 0xD8, 0xDE, 0xE0, 0xF9}},
  };
  for (const PageCase& p : pages) {
    CPINFO info;
    ASSERT_TRUE(GetCPInfo(p.cp, &info)) << p.cp;
    EXPECT_EQ(info.MaxCharSize, p.max_char_size) << p.cp;
    EXPECT_EQ(info.DefaultChar[0], '?');
    std::vector<BYTE> lead;
    for (int i = 0; i < 12 && info.LeadByte[i]; ++i) lead.push_back(info.LeadByte[i]);
    EXPECT_EQ(lead, p.lead) << p.cp;
    EXPECT_TRUE(IsValidCodePage(p.cp));
  }
  CPINFOEXW ex;
  ASSERT_TRUE(GetCPInfoExW(1252, 0, &ex));
  EXPECT_EQ(ex.CodePage, 1252u);
  EXPECT_EQ(std::u16string(ex.CodePageName), u"1252  (ANSI - Latin I)");
  for (UINT cp : {0u, 1200u, 1201u, 12345u}) EXPECT_FALSE(IsValidCodePage(cp)) << cp;
}

TEST(Locale, DefaultsAndQueries) {
  // The test runs without a language in the environment or with one the
  // table knows; English (US) is the default.
  const LANGID lang = GetUserDefaultUILanguage();
  EXPECT_EQ(GetUserDefaultLangID(), lang);
  EXPECT_EQ(LANGIDFROMLCID(GetUserDefaultLCID()), lang);
  struct Case {
    LCID lcid;
    LCTYPE type;
    const char16_t* text;
  };
  const Case cases[] = {
      {0x0409, LOCALE_SDECIMAL, u"."},
      {0x0409, LOCALE_STHOUSAND, u","},
      {0x0409, LOCALE_SLIST, u","},
      {0x0407, LOCALE_SLIST, u";"},
      {0x0407, LOCALE_SDECIMAL, u","},
      {0x0409, LOCALE_IDEFAULTANSICODEPAGE, u"1252"},
      {0x0411, LOCALE_IDEFAULTANSICODEPAGE, u"932"},
      {0x0804, LOCALE_SISO639LANGNAME, u"zh"},
      {0x0804, LOCALE_SISO3166CTRYNAME, u"CN"},
      {0x0404, LOCALE_SISO3166CTRYNAME, u"TW"},
      {LOCALE_INVARIANT, LOCALE_SLIST, u","},
  };
  for (const Case& c : cases) {
    WCHAR buffer[16];
    const int n = GetLocaleInfoW(c.lcid, c.type, buffer, 16);
    ASSERT_GT(n, 0) << c.lcid << " " << c.type;
    EXPECT_EQ(std::u16string(buffer, n - 1), c.text) << c.lcid << " " << c.type;
    EXPECT_EQ(GetLocaleInfoW(c.lcid, c.type, nullptr, 0), n);
  }
  DWORD number = 0;
  EXPECT_EQ(GetLocaleInfoW(0x0412, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                           reinterpret_cast<LPWSTR>(&number), 2),
            2);
  EXPECT_EQ(number, 949u);
  WCHAR one[1];
  EXPECT_EQ(GetLocaleInfoW(0x0409, LOCALE_IDEFAULTANSICODEPAGE, one, 1), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(GetLocaleInfoW(0x0409, 0x7777, one, 1), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
  EXPECT_EQ(GetLocaleInfoW(0x1234, LOCALE_SLIST, one, 1), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
