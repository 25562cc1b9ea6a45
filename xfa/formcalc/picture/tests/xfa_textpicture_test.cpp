#include "xfa/formcalc/picture/xfa_textpicture.h"

#include <gtest/gtest.h>

#include "xfa/formcalc/picture/tests/picture_test_util.h"
#include "xfa/formcalc/picture/xfa_locale.h"

namespace {

TEST(XfaTextPicture, Format) {
  struct Case {
    const char* value;
    const char* picture;
    bool strip;
    const char* expected;
  };
  const Case cases[] = {
      {"123456789", "999-99-9999", false, "123-45-6789"},
      {"12345678", "999-99-9999", false, "123-45-678"},
      {"1234567890", "999-99-9999", false, "1234567890"},
      {"K1A0B1", "A9A 9A9", false, "K1A 0B1"},
      {"K1A0B", "A9A 9A9", false, "K1A 0B"},
      {"abc", "'ID: 'XXX", false, "ID: abc"},
      {"", "null{'none'}|999", false, "none"},
      {"12", "text{99}", false, "12"},
      {"123-45-6789", "999-99-9999", true, "123-45-6789"},
      {"123-45-6789", "999-99-9999", false, "123-45-6789"},  // "-" fills no "9": left over
      {"\xc3\xa9t\xc3\xa9", "AAA", false, "\xc3\xa9t\xc3\xa9"},
      {"a1", "O0", false, "a1"},
      {"abc", "", false, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(U8(XFA_FormatText(U(c.value), U(c.picture), nullptr, c.strip)), c.expected)
        << c.value << " " << c.picture;
}

TEST(XfaTextPicture, ReadAndMatch) {
  auto en = XFA_CreateBuiltinLocale(0);
  struct Read {
    const char* text;
    const char* picture;
    const char* value;
    int consumed;
  };
  const Read reads[] = {
      {"123-45-6789", "999-99-9999", "123456789", 11},
      {"123-45-678", "999-99-9999", "123-45-678", 10},
      {"123/45", "999-99", "123/45", 3},
      {"ID: abc", "'ID: 'XXX", "abc", 7},
      {"IX: abc", "'ID: 'XXX", "IX: abc", 1},
      {"ab", "text{AA}", "ab", 2},
      {"", "999", "", 0},
  };
  for (const Read& r : reads) {
    std::u16string value = u"old";
    EXPECT_EQ(XFA_ParseTextWithPictureToValue(U(r.text), U(r.picture), en.get(), value), r.consumed)
        << r.text;
    EXPECT_EQ(U8(value), r.value) << r.text;
  }
  std::u16string value = u"old";
  EXPECT_EQ(XFA_ParseTextWithPictureToValue(u"12", u"99", nullptr, value), 0);
  EXPECT_EQ(value, u"");
  EXPECT_EQ(*XFA_CreateTextValue(u"12-3", u"99-9", en.get()), u"123");
  EXPECT_EQ(*XFA_CreateText(u"x"), u"x");

  struct Match {
    const char* text;
    const char* picture;
    bool keep;
    bool matches;
  };
  const Match matches[] = {
      {"123-45-6789", "999-99-9999", true, true},
      {"123456789", "999-99-9999", false, true},
      {"123456789", "999-99-9999", true, false},
      {"123-45-678", "999-99-9999", true, false},
      {"\xc3\xa9", "A", true, false},
      {"a", "9", true, false},
      {"ID: x1", "'ID: 'X9", true, true},
      {"ID- x1", "'ID: 'X9", true, false},
      {"12 kg", "99' kg'", true, true},
      {"12 k", "99' kg'", true, false},  // the entry ends inside the literal
      {"anything", "", true, true},
  };
  for (const Match& m : matches)
    EXPECT_EQ(XFA_ParseText(U(m.text), U(m.picture), en.get(), m.keep), m.matches)
        << m.text << " " << m.picture;
  int position = 2;
  EXPECT_TRUE(XFA_ParseText(u"xx12yy", u"99", en.get(), true, &position));
  EXPECT_EQ(position, 4);
  position = 6;
  EXPECT_FALSE(XFA_ParseText(u"xx12yy", u"99", en.get(), true, &position));
}

}  // namespace
