#include "base/ckl_widestring.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "base/ckl_placeholder.h"
#include "base/kl_widechar.h"

namespace {

const CKL_StringData* DataOf(const char16_t* chars) {
  return reinterpret_cast<const CKL_StringData*>(chars) - 1;
}

std::u16string Str(const CKL_WideString& s) { return std::u16string(s, s.GetLength()); }

// Case mapping follows the current locale; the C locale maps ASCII only.
class ScopedCType {
 public:
  explicit ScopedCType(const char* name) : saved_(std::setlocale(LC_CTYPE, nullptr)) {
    ok_ = std::setlocale(LC_CTYPE, name) != nullptr;
  }
  ~ScopedCType() { std::setlocale(LC_CTYPE, saved_.c_str()); }
  bool ok() const { return ok_; }

 private:
  std::string saved_;
  bool ok_ = false;
};

}  // namespace

TEST(WideStringConstruct, LengthForms) {
  EXPECT_EQ(CKL_WideString(u"abc", -1).GetLength(), 3);
  EXPECT_EQ(CKL_WideString(u"abc", 0).GetLength(), 0);
  EXPECT_TRUE(CKL_WideString(static_cast<const char16_t*>(nullptr), -1).IsEmpty());
  EXPECT_EQ(CKL_WideString(u'\0').GetLength(), 1);
  // A surrogate pair counts as two characters.
  EXPECT_EQ(CKL_WideString(u"\U0001F600").GetLength(), 2);
  EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<const char16_t*>(CKL_WideString())), "");
}

TEST(WideStringEmpty, AllEmptyFormsAreEqual) {
  CKL_WideString trimmed(u"   ");
  trimmed.TrimRight();
  const CKL_WideString forms[] = {CKL_WideString(), CKL_WideString(u""), trimmed,
                                  CKL_WideString(CKL_WideStringView())};
  for (const auto& a : forms) {
    for (const auto& b : forms) {
      EXPECT_EQ(a.Compare(b), 0);
      EXPECT_TRUE(a == b);
    }
    EXPECT_EQ(a.Compare(u""), 0);
    EXPECT_EQ(a.Compare(static_cast<const char16_t*>(nullptr)), 0);
    EXPECT_EQ(a.Compare(u"x"), -1);
    EXPECT_EQ(a.CompareNoCase(u"x"), -1);
    EXPECT_TRUE(a == static_cast<const char16_t*>(nullptr));
    EXPECT_TRUE(u"" == a);
    EXPECT_TRUE(a.Equal(CKL_WideStringView()));
    EXPECT_EQ(a.Find(u""), -1);
  }
}

TEST(WideStringCopyOnWrite, SharingAndLocking) {
  CKL_WideString a(u"abcdef");
  CKL_WideString b = a;
  EXPECT_EQ(DataOf(a)->refs, 2);
  b.MakeUpper();
  EXPECT_EQ(Str(a), u"abcdef");
  EXPECT_EQ(Str(b), u"ABCDEF");

  char16_t* p = a.LockBuffer();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(DataOf(p)->refs, -1);
  CKL_WideString c = a;
  EXPECT_NE(static_cast<const char16_t*>(c), p);
  c.SetAt(0, u'Z');
  EXPECT_EQ(Str(a), u"abcdef");
  a = b;
  EXPECT_EQ(static_cast<const char16_t*>(a), p);
  EXPECT_EQ(Str(a), u"ABCDEF");
}

TEST(WideStringBuffer, ReleaseBufferReturnsLength) {
  CKL_WideString s;
  char16_t* p = s.GetBuffer(8);
  ASSERT_NE(p, nullptr);
  p[0] = u'h';
  p[1] = u'i';
  p[2] = 0;
  EXPECT_EQ(s.ReleaseBuffer(), 2);
  EXPECT_EQ(Str(s), u"hi");
  EXPECT_EQ(s.ReleaseBuffer(0), 0);
  EXPECT_TRUE(s.IsEmpty());
}

TEST(WideStringConcat, Operators) {
  const CKL_WideString s(u"ab");
  const char16_t* null_text = nullptr;
  EXPECT_EQ(Str(s + u"cd"), u"abcd");
  EXPECT_EQ(Str(u"cd" + s), u"cdab");
  EXPECT_EQ(Str(s + s), u"abab");
  EXPECT_EQ(Str(s + u'c'), u"abc");
  EXPECT_EQ(Str(u'c' + s), u"cab");
  EXPECT_EQ(Str(s + null_text), u"ab");
  EXPECT_EQ(Str(CKL_WideStringView(u"x") + s), u"xab");
  EXPECT_EQ(Str(u"x" + CKL_WideStringView(u"y")), u"xy");
  CKL_WideString t = s;
  t += CKL_WideStringView(u"!");
  t += null_text;
  t += u'?';
  EXPECT_EQ(Str(t), u"ab!?");
  EXPECT_EQ(Str(s), u"ab");
}

TEST(WideStringConcat, RepeatedAppendsGrowGeometrically) {
  CKL_WideString s(u"x");
  int moves = 0;
  const char16_t* last = s;
  for (int i = 1; i < 100000; ++i) {
    s += static_cast<char16_t>(u'a' + i % 26);
    if (static_cast<const char16_t*>(s) != last) ++moves;
    last = s;
  }
  EXPECT_EQ(s.GetLength(), 100000);
  EXPECT_EQ(s[99999], u'a' + 99999 % 26);
  EXPECT_EQ(DataOf(s)->length, 100000);
  EXPECT_LT(moves, 40);
  CKL_WideString shared = s;
  shared += u"!";
  EXPECT_EQ(s.GetLength(), 100000);
  EXPECT_EQ(shared.GetLength(), 100001);
}

TEST(WideStringSearch, FindAndCompare) {
  const CKL_WideString s(u"abc");
  EXPECT_EQ(s.Find(u""), 0);
  EXPECT_EQ(s.Find(u"", 1), 1);
  EXPECT_EQ(s.Find(u"", 3), 3);
  EXPECT_EQ(s.Find(u"a", 4), -1);
  EXPECT_EQ(s.Find(u"bc"), 1);
  EXPECT_EQ(s.Find(u"bc", 2), -1);
  EXPECT_EQ(s.Find(u'c'), 2);
  EXPECT_EQ(s.Find(u'c', 3), -1);
  EXPECT_EQ(s.Find(u"cd"), -1);
  // Searches stop at a zero character.
  const CKL_WideString z(u"a\0b", 3);
  EXPECT_EQ(z.Find(u'b'), -1);
  EXPECT_EQ(z.Find(u"b"), -1);

  struct Case {
    const char16_t* text;
    int want;
  } cases[] = {{u"abc", 0}, {u"abd", -1}, {u"ab", 1}, {u"abcd", -1}, {u"\xFFFF", -1}};
  for (const auto& c : cases) EXPECT_EQ(s.Compare(c.text), c.want);
  // Units compare unsigned.
  EXPECT_EQ(CKL_WideString(u"\xFFFF").Compare(CKL_WideString(u"a")), 1);
  EXPECT_EQ(CKL_WideString(u"ABC").CompareNoCase(u"abc"), 0);
  EXPECT_EQ(CKL_WideString(u"ABD").CompareNoCase(u"abc"), 1);
  EXPECT_TRUE(s != u"abd");
  EXPECT_TRUE(s == CKL_WideStringView(u"abc"));
}

TEST(WideStringEdit, DeleteReplaceRemove) {
  CKL_WideString s(u"abcdef");
  EXPECT_EQ(s.Delete(2, 100), 2);
  EXPECT_EQ(Str(s), u"ab");

  struct Case {
    const char16_t* text;
    const char16_t* from;
    const char16_t* to;
    int count;
    std::u16string want;
  } cases[] = {
      {u"abab", u"ab", u"abab", 2, u"abababab"},
      {u"aaaa", u"aa", u"b", 2, u"bb"},
      {u"aaa", u"a", nullptr, 3, u""},
      {u"abc", nullptr, u"x", 0, u"abc"},
      {u"abc", u"", u"x", 0, u"abc"},
  };
  for (const auto& c : cases) {
    CKL_WideString r(c.text);
    EXPECT_EQ(r.Replace(c.from, c.to), c.count);
    EXPECT_EQ(Str(r), c.want);
  }
  // Occurrences after a zero character are not replaced.
  CKL_WideString z(u"a\0a", 3);
  EXPECT_EQ(z.Replace(u"a", u"bb"), 1);
  EXPECT_EQ(Str(z), std::u16string(u"bb\0a", 4));

  CKL_WideString r(u"x-y-z");
  EXPECT_EQ(r.Remove(u'-'), 2);
  EXPECT_EQ(Str(r), u"xyz");
  EXPECT_EQ(r.Insert(1, u'+'), 4);
  EXPECT_EQ(Str(r), u"x+yz");
}

TEST(WideStringEdit, TrimSets) {
  CKL_WideString s(u"\t xyx abc yx");
  s.TrimLeft();
  s.TrimLeft(u"xy");
  EXPECT_EQ(Str(s), u" abc yx");
  s.TrimRight(u"");
  s.TrimRight(static_cast<const char16_t*>(nullptr));
  s.TrimRight(u"xy");
  s.TrimRight(u' ');
  s.TrimLeft(u' ');
  EXPECT_EQ(Str(s), u"abc");
}

TEST(WideStringCase, LocaleMapping) {
  CKL_WideString ascii(u"Hello \u00E9");
  ascii.MakeUpper();
  EXPECT_EQ(Str(ascii).substr(0, 6), u"HELLO ");
  ScopedCType utf8("C.UTF-8");
  if (!utf8.ok()) GTEST_SKIP() << "C.UTF-8 locale not available";
  CKL_WideString s(u"\u00E9\u0414x\U0001F600");
  s.MakeUpper();
  EXPECT_EQ(Str(s), u"\u00C9\u0414X\U0001F600");
  s.MakeLower();
  EXPECT_EQ(Str(s), u"\u00E9\u0434x\U0001F600");
  EXPECT_EQ(CKL_WideString(u"\u00C9T\u00C9").CompareNoCase(u"\u00E9t\u00E9"), 0);
  EXPECT_EQ(KL_WideCharLower(0xD83D), 0xD83D);
}

TEST(WideStringNumbers, Wtof) {
  struct Case {
    const char16_t* text;
    int length;
    float want;
  } cases[] = {
      {u"-12.5", 5, -12.5f}, {u"1.", 2, 1.0f},       {u"+3.25", 5, 3.25f},
      {u"", 0, 0.0f},        {u"12.5xyz", 4, 12.5f}, {u"0.125", 5, 0.125f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(KL_wtof(c.text, c.length), c.want);
  EXPECT_FLOAT_EQ(CKL_WideString(u"-0.5").GetFloat(), -0.5f);
  EXPECT_FLOAT_EQ(CKL_WideString().GetFloat(), 0.0f);
  EXPECT_EQ(CKL_WideString(u"-12x").GetInteger(), -12);
  EXPECT_EQ(CKL_WideString().GetInteger(), 0);
}

// Only the first "%s" takes the value, and the value is never read as a
// format itself.
TEST(KLFillPlaceholder, PutsTheValueInTheFirstSlotAsText) {
  struct Case {
    const char16_t* text;
    const char16_t* value;
    const char16_t* want;
  } cases[] = {
      {u"Open %s?", u"a.pdf", u"Open a.pdf?"},
      {u"%s", u"x", u"x"},
      {u"%s end", u"", u" end"},
      {u"no slot", u"x", u"no slot"},
      {u"%s and %s", u"one", u"one and %s"},
      {u"a %s b", u"%s%d", u"a %s%d b"},
      {u"trailing %", u"x", u"trailing %"},
      {u"", u"x", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KL_FillPlaceholder(CKL_WideString(c.text), CKL_WideString(c.value)),
              CKL_WideString(c.want))
        << static_cast<const char*>(CKL_WideString(c.text).UTF8Encode());
  }
}
