// Percent-escaping, the system names and the dialogs' input checks.
#include <gtest/gtest.h>

#include <string>

#include "base/kl_encoding.h"
#include "bookstore/reader_requestutils.h"

namespace requestutils_test {
namespace {

std::u16string S(const CKL_WideString& text) { return std::u16string(text); }

TEST(Escape, EveryByteBecomesLowerCaseHex) {
  EXPECT_EQ(S(Reader_EscapeUTF8(u"中a")), u"%e4%b8%ad%61");
  EXPECT_EQ(S(Reader_EscapeUTF8(u"A")), u"%41");
  EXPECT_EQ(S(Reader_EscapeUTF8(u"\n")), u"%0a");
  EXPECT_EQ(S(Reader_EscapeUTF8(u"")), u"");
  EXPECT_EQ(S(Reader_EscapeUTF8(u"a&b=c")), u"%61%26%62%3d%63");
}

TEST(Escape, AnsiUsesTheProcessCodePage) {
  const KL_INT32 saved = KL_GetSystemCodePage();
  ASSERT_TRUE(KL_SetSystemCodePage(936));
  EXPECT_EQ(S(Reader_EscapeANSI(u"中")), u"%d6%d0");
  EXPECT_EQ(S(Reader_EscapeANSI(u"a")), u"%61");
  KL_SetSystemCodePage(saved);
}

TEST(OSName, EveryRowOfTheVersionTable) {
  const struct {
    unsigned major, minor, platform;
    const char16_t* name;
  } cases[] = {
      {4, 0, 2, u"Microsoft Windows NT 4.0"},
      {4, 0, 1, u"Microsoft Windows 95"},
      {4, 10, 1, u"Microsoft Windows 98"},
      {4, 90, 1, u"Microsoft Windows Me"},
      {5, 0, 2, u"Microsoft Windows 2000"},
      {5, 1, 2, u"Microsoft Windows XP"},
      {5, 2, 2, u"Microsoft Windows Server 2003"},
      {6, 0, 2, u"Microsoft Windows Vista"},
      {6, 1, 2, u"Microsoft Windows 7"},
      {6, 2, 2, u"Microsoft Windows 8"},
      {10, 0, 2, u"系统版本10.0"},
      {6, 3, 2, u"系统版本6.3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(S(Reader_OSNameForVersion(c.major, c.minor, c.platform)), c.name)
        << c.major << "." << c.minor;
  // The layer answers NT 6.1.
  EXPECT_EQ(S(Reader_GetOSName()), u"Microsoft Windows 7");
}

TEST(Email, TheStoreRules) {
  const struct {
    const char16_t* text;
    bool valid;
  } cases[] = {
      {u"ann@example.com", true},
      {u"  ann@example.com\t", true},
      {u"-ann@example.com", true},   // the first character is not checked
      {u"ann@ex-.ample.com", true},  // "-." is allowed
      {u"a_b.c@d.e", true},
      {u"", false},
      {u"a", false},
      {u"@a.com", false},
      {u".a@b.com", false},
      {u"a@b.com.", false},
      {u"a@b.com-", false},
      {u"a@b.com@", false},
      {u"ann@example", false},
      {u"a@b@c.com", false},
      {u"ann.@example.com", false},
      {u"ann@.example.com", false},
      {u"an..n@example.com", false},
      {u"an--n@example.com", false},
      {u"ann-@example.com", false},
      {u"ann@-example.com", false},
      {u"an n@example.com", false},
      {u"中@example.com", true},  // the first character again
      {u"a中@example.com", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Reader_IsValidEmail(c.text), c.valid)
        << std::string(CKL_WideString(c.text).UTF8Encode());
}

TEST(Markup, AngleBracketsAndSlashes) {
  const struct {
    const char16_t* text;
    bool clean;
  } cases[] = {
      {u"", true},     {u"plain text 1", true}, {u"<b>", false},
      {u"a>b", false}, {u"a/b", false},         {u"a\\b", true},
  };
  for (const auto& c : cases) EXPECT_EQ(Reader_HasNoMarkupChars(c.text), c.clean);
}

}  // namespace
}  // namespace requestutils_test
