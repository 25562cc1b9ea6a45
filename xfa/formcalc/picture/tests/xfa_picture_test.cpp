#include "xfa/formcalc/picture/xfa_picture.h"

#include <gtest/gtest.h>

#include "xfa/formcalc/picture/tests/picture_test_util.h"
#include "xfa/formcalc/picture/xfa_locale.h"

namespace {

TEST(XfaPicture, CategoriesAndBodies) {
  auto en = XFA_CreateBuiltinLocale(0);
  struct Case {
    const char* picture;
    const char* null_body;
    const char* zero_body;
    const char* plain;
  };
  const Case cases[] = {
      {"null{}|zzz9", "", "", "zzz9"},
      {"null{'n/a'}|zzz9", "'n/a'", "", "zzz9"},
      {"zero{'none'}|zzz9", "", "'none'", "zzz9"},
      {"zzz9", "", "", "zzz9"},
      {"null{x|zero{y}|z", "", "y", "z"},  // no "}" in the null alternative
      {"null{a}|zero{b}", "a", "b", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(U8(XFA_GetNullOrZeroPicture(U(c.picture), true)), c.null_body) << c.picture;
    EXPECT_EQ(U8(XFA_GetNullOrZeroPicture(U(c.picture), false)), c.zero_body) << c.picture;
    EXPECT_EQ(U8(XFA_GetFirstPlainAlternative(U(c.picture))), c.plain) << c.picture;
  }

  auto split = XFA_SplitPictureAlternatives(u"'a|b'9||");
  ASSERT_EQ(split.size(), 4u);
  EXPECT_EQ(split[0], u"'a");
  EXPECT_EQ(split[1], u"b'9");
  EXPECT_EQ(split[2], u"");
  EXPECT_EQ(XFA_SplitPictureAlternatives(u"zz9").size(), 1u);

  const char* decimal = "z,zzz,zzz,zzz,zzz,zzz.zzzzzzzz";
  struct Num {
    const char* picture;
    const char* body;
  };
  const Num nums[] = {
      {"num.integer{}", decimal},
      {"num.decimal{}", decimal},
      {"num.currency{}", "$z,zzz,zzz,zzz,zzz,zzz.zzzzzzzz"},
      {"num.percent{}", "z,zzz,zzz,zzz,zzz,zzz.zzzzzzzz%"},
      {"num.money{}", "num.money{}"},
      {"num{}", "num{}"},
      {"num{zz9.99}", "zz9.99"},
      {"num{zz9", "num{zz9"},
      {"num.decimal", "num.decimal"},
      {"num", "num"},
      {"zz9", "zz9"},
  };
  for (const Num& n : nums)
    EXPECT_EQ(U8(XFA_ResolveNumPicture(U(n.picture), en.get())), n.body) << n.picture;

  struct Styled {
    const char* picture;
    bool time;
    bool with_locale;
    const char* body;
  };
  const Styled styled[] = {
      {"date.medium{}", false, true, "MMM D, YYYY"},
      {"date.default{}", false, true, "MMM D, YYYY"},
      {"date.full{}", false, true, "EEEE, MMMM D, YYYY"},
      {"date.bogus{}", false, true, "YYYY-MM-DD"},
      {"date.full{}", false, false, "YYYY-MM-DD"},
      {"date.full", false, true, "YYYY-MM-DD"},
      {"date{}", false, true, "YYYY-MM-DD"},
      {"date", false, true, "YYYY-MM-DD"},
      {"date{D/M}", false, true, "D/M"},
      {"'date' D", false, true, "'date' D"},
      {"time.short{}", true, true, "h:MM A"},
      {"time.medium{}", true, true, "h:MM:SS A"},
      {"time{}", true, true, "HH:MM:SS"},
      {"time{HH}", true, true, "HH"},
  };
  for (const Styled& s : styled) {
    const IXFA_Locale* locale = s.with_locale ? en.get() : nullptr;
    std::u16string body = s.time ? XFA_ResolveTimePicture(U(s.picture), locale)
                                 : XFA_ResolveDatePicture(U(s.picture), locale);
    EXPECT_EQ(U8(body), s.body) << s.picture;
  }

  EXPECT_EQ(XFA_StripTextCategory(u"text{AA9}"), u"AA9");
  EXPECT_EQ(XFA_StripTextCategory(u"A{9}"), u"A{9}");
  EXPECT_EQ(XFA_StripTextCategory(u"text{AA9"), u"AA9");
}

TEST(XfaPicture, QuotedLiteralsAndHelpers) {
  const std::u16string picture = u"'it''s'9";
  int at = 0;
  EXPECT_EQ(XFA_ReadQuotedLiteral(picture.data(), picture.size(), at), u"it's");
  EXPECT_EQ(at, 6);
  at = 7;  // not on a quote
  EXPECT_EQ(XFA_ReadQuotedLiteral(picture.data(), picture.size(), at), u"");
  EXPECT_EQ(at, 7);
  const std::u16string open = u"'abc";
  at = 0;
  EXPECT_EQ(XFA_ReadQuotedLiteral(open.data(), open.size(), at), u"abc");
  EXPECT_EQ(at, 4);

  at = 6;
  EXPECT_EQ(XFA_ReadQuotedLiteralBackward(picture.data(), at), u"it's");
  EXPECT_EQ(at, 0);
  const std::u16string unopened = u"ab'";
  at = 2;
  EXPECT_EQ(XFA_ReadQuotedLiteralBackward(unopened.data(), at), u"ab");
  EXPECT_EQ(at, 0);

  // Quoted runs go whole; a doubled quote starts another run.
  EXPECT_EQ(XFA_ScanPictureSymbols(u"'it''s'", u""), u"");
  EXPECT_EQ(XFA_ScanPictureSymbols(u"a'b'c'd", u""), u"ac");
  EXPECT_EQ(XFA_ScanPictureSymbols(u"12-34 'x'/5", kXFA_NumberSeparators), u"12345");
  EXPECT_EQ(XFA_ScanPictureSymbols(u"1,2.3", kXFA_TextSeparators), u"123");

  struct Int {
    const char* text;
    int value;
  };
  const Int ints[] = {{"42", 42},
                      {"  -17x", -17},
                      {"+5", 5},
                      {"abc", 0},
                      {"", 0},
                      {"- 3", 0},
                      {"\t9", 9},
                      {"99999999999", 2147483647},
                      {"-99999999999", -2147483647 - 1}};
  for (const Int& i : ints) EXPECT_EQ(XFA_TextToInteger(U(i.text)), i.value) << i.text;

  EXPECT_TRUE(XFA_IsLetter(u'Z'));
  EXPECT_FALSE(XFA_IsLetter(u'\u00e9'));
  EXPECT_TRUE(XFA_IsSpace(u'\r'));
  EXPECT_FALSE(XFA_IsSpace(u'\u00a0'));
}

}  // namespace
