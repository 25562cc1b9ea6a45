#include "base/ckl_bytestring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "base/ckl_binarybuf.h"

namespace {

// The documented buffer layout: three 32-bit words before the characters.
const CKL_StringData* DataOf(const char* chars) {
  return reinterpret_cast<const CKL_StringData*>(chars) - 1;
}

std::string Str(const CKL_ByteString& s) { return std::string(s, s.GetLength()); }

CKL_ByteString ThreeBlanksTrimmed() {
  CKL_ByteString s("   ");
  s.TrimRight();
  return s;
}

}  // namespace

TEST(ByteStringConstruct, LengthForms) {
  EXPECT_EQ(CKL_ByteString("abc", -1).GetLength(), 3);
  EXPECT_EQ(CKL_ByteString("abc", 0).GetLength(), 0);
  EXPECT_EQ(CKL_ByteString(static_cast<const char*>(nullptr), -1).GetLength(), 0);
  EXPECT_EQ(CKL_ByteString("a\0b", 3).GetLength(), 3);
  // The byte-block form never measures: -1 is empty even for terminated data.
  EXPECT_TRUE(CKL_ByteString(reinterpret_cast<const uint8_t*>("abc"), -1).IsEmpty());
  CKL_ByteString zero('\0');
  EXPECT_EQ(zero.GetLength(), 1);
  EXPECT_EQ(zero.GetAt(0), 0);
  EXPECT_EQ(Str(CKL_ByteString(CKL_ByteStringView("ab"), CKL_ByteStringView("cd"))), "abcd");
  EXPECT_TRUE(CKL_ByteString(CKL_ByteStringView(), CKL_ByteStringView()).IsEmpty());
  // Never null, also without a buffer.
  EXPECT_STREQ(static_cast<const char*>(CKL_ByteString()), "");
}

TEST(ByteStringEmpty, AllEmptyFormsAreEqual) {
  const CKL_ByteString forms[] = {CKL_ByteString(), CKL_ByteString(""), ThreeBlanksTrimmed(),
                                  CKL_ByteString(CKL_ByteStringView())};
  for (const auto& a : forms) {
    EXPECT_TRUE(a.IsEmpty());
    for (const auto& b : forms) {
      EXPECT_TRUE(a == b);
      EXPECT_EQ(a.Compare(b), 0);
    }
    EXPECT_TRUE(a == "");
    EXPECT_TRUE(a == static_cast<const char*>(nullptr));
    EXPECT_TRUE(a == CKL_ByteStringView());
    EXPECT_EQ(a.Compare(CKL_ByteStringView("a")), -1);
    EXPECT_EQ(a.Find('a'), -1);
    EXPECT_EQ(a.GetID(), 0u);
  }
  // The trimmed string keeps its (now empty) buffer.
  CKL_ByteString trimmed = ThreeBlanksTrimmed();
  EXPECT_EQ(DataOf(trimmed)->alloc_length, 3);
}

TEST(ByteStringCopyOnWrite, CopiesShareUntilWritten) {
  CKL_ByteString a("abcdef");
  CKL_ByteString b = a;
  EXPECT_EQ(static_cast<const char*>(a), static_cast<const char*>(b));
  EXPECT_EQ(DataOf(a)->refs, 2);
  EXPECT_EQ(b.Delete(1, 100), 1);
  EXPECT_EQ(Str(b), "a");
  EXPECT_EQ(Str(a), "abcdef");
  EXPECT_EQ(DataOf(a)->refs, 1);

  CKL_ByteString c = a;
  c.SetAt(0, 'X');
  EXPECT_EQ(Str(a), "abcdef");
  EXPECT_EQ(Str(c), "Xbcdef");

  CKL_ByteString d = a;
  d += "g";
  EXPECT_EQ(Str(a), "abcdef");
  EXPECT_EQ(Str(d), "abcdefg");
  // Exact sizing: no spare room after appending.
  EXPECT_EQ(DataOf(d)->alloc_length, 7);

  CKL_ByteString e = a;
  e.MakeUpper();
  EXPECT_EQ(Str(a), "abcdef");
  EXPECT_EQ(Str(e), "ABCDEF");
}

TEST(ByteStringCopyOnWrite, WholeSubstringsShare) {
  CKL_ByteString s("abc");
  EXPECT_EQ(static_cast<const char*>(s.Left(10)), static_cast<const char*>(s));
  EXPECT_EQ(static_cast<const char*>(s.Right(3)), static_cast<const char*>(s));
  EXPECT_EQ(static_cast<const char*>(s.Mid(0)), static_cast<const char*>(s));
}

TEST(ByteStringLock, LockedBufferIsNeverShared) {
  CKL_ByteString locked("abc");
  char* p = locked.LockBuffer();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(DataOf(p)->refs, -1);

  CKL_ByteString copy = locked;
  EXPECT_NE(static_cast<const char*>(copy), p);
  copy.SetAt(0, 'X');
  EXPECT_EQ(Str(locked), "abc");

  // Assigning into the locked string copies into its own buffer.
  CKL_ByteString other("xyz");
  locked = other;
  EXPECT_EQ(static_cast<const char*>(locked), p);
  EXPECT_EQ(Str(locked), "xyz");
  EXPECT_NE(static_cast<const char*>(other), p);
  EXPECT_EQ(DataOf(other)->refs, 1);

  // And assigning from it gives the other string its own copy.
  CKL_ByteString target;
  target = locked;
  EXPECT_NE(static_cast<const char*>(target), p);
  EXPECT_EQ(Str(target), "xyz");

  EXPECT_EQ(CKL_ByteString().LockBuffer(), nullptr);
}

// A buffer with room for a record after its bytes, and strings sharing it.
TEST(ByteStringCopyOnWrite, BuffersWithExtraRoomAreSharedAsAnyOther) {
  for (int length : {1, 2, 3, 4, 5, 11, 12, 13, 100}) {
    SCOPED_TRACE(length);
    const std::string text(static_cast<size_t>(length), 'q');
    size_t offset = 0;
    CKL_StringData* data = CKL_StringData::CreateWithExtra(text.data(), length, 40, &offset);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->refs, 1);
    EXPECT_EQ(data->length, length);
    EXPECT_EQ(data->Bytes()[length], 0);
    // The extra bytes start after the terminator, aligned for a pointer.
    EXPECT_GE(offset, sizeof(CKL_StringData) + static_cast<size_t>(length) + 1);
    EXPECT_EQ(offset % alignof(void*), 0u);
    EXPECT_LT(offset, sizeof(CKL_StringData) + static_cast<size_t>(length) + 1 + alignof(void*));
    memset(reinterpret_cast<char*>(data) + offset, 0x5A, 40);
    {
      CKL_ByteString shared = CKL_ByteString::ShareBuffer(data);
      EXPECT_EQ(static_cast<const char*>(shared), data->Bytes());
      EXPECT_EQ(Str(shared), text);
      EXPECT_EQ(data->refs, 2);
      // Shared: a write goes to a copy, never over the extra bytes.
      shared += "more";
      EXPECT_NE(static_cast<const char*>(shared), data->Bytes());
      EXPECT_EQ(data->refs, 1);
    }
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(data)[offset], 0x5A);
    CKL_StringData::Release(data);
  }
  size_t offset = 0;
  EXPECT_EQ(CKL_StringData::CreateWithExtra("", 0, 8, &offset), nullptr);
  EXPECT_TRUE(CKL_ByteString::ShareBuffer(nullptr).IsEmpty());
  // A locked buffer is copied, as a copy of its string would be.
  CKL_ByteString locked("abc");
  char* p = locked.LockBuffer();
  ASSERT_NE(p, nullptr);
  CKL_ByteString copy = CKL_ByteString::ShareBuffer(const_cast<CKL_StringData*>(DataOf(p)));
  EXPECT_NE(static_cast<const char*>(copy), p);
  EXPECT_EQ(Str(copy), "abc");
}

TEST(ByteStringBuffer, GetAndReleaseBuffer) {
  CKL_ByteString s;
  EXPECT_EQ(s.GetBuffer(0), nullptr);
  char* p = s.GetBuffer(10);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(s.GetLength(), 0);
  std::memcpy(p, "hello\0xy", 8);
  s.ReleaseBuffer(-1);
  EXPECT_EQ(Str(s), "hello");
  EXPECT_EQ(DataOf(s)->alloc_length, 10);

  // A shared buffer is copied before it is handed out for writing.
  CKL_ByteString shared = s;
  char* q = shared.GetBuffer(2);
  EXPECT_NE(q, static_cast<const char*>(s));
  q[0] = 'J';
  shared.ReleaseBuffer(5);
  EXPECT_EQ(Str(shared), "Jello");
  EXPECT_EQ(Str(s), "hello");

  shared.ReleaseBuffer(0);
  EXPECT_TRUE(shared.IsEmpty());

  CKL_ByteString r("abc");
  r.Reserve(100);
  EXPECT_EQ(Str(r), "abc");
  EXPECT_GE(DataOf(r)->alloc_length, 100);
  CKL_ByteString none;
  none.Reserve(100);
  EXPECT_EQ(none.GetLength(), 0);
}

TEST(ByteStringBuffer, OversizedRequestsLeaveTheStringUnchanged) {
  CKL_ByteString s("keep");
  EXPECT_EQ(s.GetBuffer(0x7fffffff), nullptr);
  EXPECT_EQ(Str(s), "keep");
  // A sum beyond 0x7fffffff fails before anything is read from the data.
  s.ConcatInPlace(0x7ffffffe, "x");
  EXPECT_EQ(Str(s), "keep");
  CKL_ByteString big(CKL_ByteStringView(s), CKL_ByteStringView("x", 0x7fffffff));
  EXPECT_TRUE(big.IsEmpty());
}

TEST(ByteStringConcat, OperatorsAndSelfAppend) {
  CKL_ByteString s("ab");
  const char* null_text = nullptr;
  EXPECT_EQ(Str(s + "cd"), "abcd");
  EXPECT_EQ(Str("cd" + s), "cdab");
  EXPECT_EQ(Str(s + s), "abab");
  EXPECT_EQ(Str(s + CKL_ByteStringView("x")), "abx");
  EXPECT_EQ(Str(CKL_ByteStringView("x") + CKL_ByteStringView("y")), "xy");
  EXPECT_EQ(Str(CKL_ByteStringView("x") + "y"), "xy");
  EXPECT_EQ(Str(s + 'c'), "abc");
  EXPECT_EQ(Str(s + null_text), "ab");
  s += null_text;
  EXPECT_EQ(Str(s), "ab");
  s += '\0';
  EXPECT_EQ(s.GetLength(), 3);

  CKL_ByteString self("xyz");
  self += self;
  EXPECT_EQ(Str(self), "xyzxyz");
  self.Reserve(20);
  self += static_cast<const char*>(self);
  EXPECT_EQ(Str(self), "xyzxyzxyzxyz");
  // Assigning a view of the string's own tail.
  self = CKL_ByteStringView(static_cast<const char*>(self) + 9, 3);
  EXPECT_EQ(Str(self), "xyz");
}

// Appending one character at a time used to reallocate on every append,
// which made building a long title or field value quadratic.
TEST(ByteStringConcat, RepeatedAppendsGrowGeometrically) {
  CKL_ByteString s("x");
  int moves = 0;
  const char* last = s;
  for (int i = 1; i < 100000; ++i) {
    s += static_cast<char>('a' + i % 26);
    if (static_cast<const char*>(s) != last) ++moves;
    last = s;
  }
  EXPECT_EQ(s.GetLength(), 100000);
  EXPECT_EQ(s[99999], 'a' + 99999 % 26);
  EXPECT_EQ(static_cast<const char*>(s)[100000], '\0');
  EXPECT_LT(moves, 40);

  // A shared buffer is still copied before the append and the other sharer
  // keeps its text; a locked one keeps its content when it moves.
  CKL_ByteString shared = s;
  shared += "!";
  EXPECT_EQ(s.GetLength(), 100000);
  EXPECT_EQ(shared.GetLength(), 100001);
  CKL_ByteString locked("ab");
  locked.LockBuffer();
  for (int i = 0; i < 100; ++i) locked += 'c';
  EXPECT_EQ(locked.GetLength(), 102);
  EXPECT_EQ(Str(locked.Left(4)), "abcc");
}

TEST(ByteStringSubstrings, Clipping) {
  const CKL_ByteString s("abcdef");
  struct Case {
    CKL_ByteString got;
    const char* want;
  } cases[] = {
      {s.Mid(2, 100), "cdef"},  {s.Mid(7), ""},    {s.Mid(-3, 2), "ab"}, {s.Mid(6), ""},
      {s.Mid(1, -1), ""},       {s.Left(-1), ""},  {s.Left(2), "ab"},    {s.Right(2), "ef"},
      {s.Right(100), "abcdef"}, {s.Right(-5), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Str(c.got), c.want);
}

TEST(ByteStringSearch, ZeroBytesAndSequences) {
  const CKL_ByteString s("ab\0cd", 5);
  EXPECT_EQ(s.Find('\0'), 2);
  EXPECT_EQ(s.Find(CKL_ByteStringView("cd")), 3);
  // Find(char) stops at a zero byte; the sequence search does not.
  EXPECT_EQ(s.Find('c'), -1);
  EXPECT_EQ(s.Find('c', 3), 3);
  EXPECT_EQ(s.ReverseFind('b'), 1);
  EXPECT_EQ(s.ReverseFind('z'), -1);
  EXPECT_EQ(s.Find('a', 5), -1);
  EXPECT_EQ(s.Find(CKL_ByteStringView("")), -1);
  EXPECT_EQ(s.Find(CKL_ByteStringView("d"), 6), -1);
  EXPECT_EQ(s.Find(CKL_ByteStringView("d"), 4), 4);
  EXPECT_EQ(CKL_ByteString("abc").Find('\0'), 3);

  const uint8_t hay[] = {1, 2, 3, 1, 2, 4};
  const uint8_t needle[] = {1, 2, 4};
  EXPECT_EQ(KL_FindBytes(hay, 6, needle, 3), hay + 3);
  EXPECT_EQ(KL_FindBytes(hay, 6, needle, 0), nullptr);
  EXPECT_EQ(KL_FindBytes(hay, 2, needle, 3), nullptr);
  EXPECT_EQ(KL_FindBytes(hay, 5, needle, 3), nullptr);
}

TEST(ByteStringCompare, OrderAndCase) {
  const CKL_ByteString s("abc");
  struct Case {
    const char* other;
    int want;
  } cases[] = {{"abc", 0}, {"abd", -1}, {"abb", 1}, {"ab", 1}, {"abcd", -1}, {"", 1}};
  for (const auto& c : cases) EXPECT_EQ(s.Compare(CKL_ByteStringView(c.other)), c.want) << c.other;
  // Bytes compare unsigned.
  EXPECT_EQ(CKL_ByteString("\x80").Compare(CKL_ByteStringView("a")), 1);
  EXPECT_TRUE(CKL_ByteString("AbC").EqualNoCase(CKL_ByteStringView("aBc")));
  EXPECT_FALSE(CKL_ByteString("AbC").EqualNoCase(CKL_ByteStringView("aBcd")));
  EXPECT_FALSE(CKL_ByteString("\xC9").EqualNoCase(CKL_ByteStringView("\xE9")));
  EXPECT_TRUE(CKL_ByteString("a\0b", 3) != CKL_ByteString("a\0c", 3));
}

TEST(ByteStringEdit, InsertDeleteRemove) {
  CKL_ByteString s("abc");
  EXPECT_EQ(s.Insert(-5, 'X'), 4);
  EXPECT_EQ(s.Insert(100, 'Y'), 5);
  EXPECT_EQ(Str(s), "XabcY");
  EXPECT_EQ(s.Delete(-1, 1), 4);
  EXPECT_EQ(s.Delete(1, 0), 4);
  EXPECT_EQ(s.Delete(4, 1), 4);
  EXPECT_EQ(s.Delete(1, 2), 2);
  EXPECT_EQ(Str(s), "aY");
  EXPECT_EQ(CKL_ByteString().Delete(0, 1), 0);

  CKL_ByteString r("a.b.c.");
  CKL_ByteString sharer = r;
  EXPECT_EQ(r.Remove('.'), 3);
  EXPECT_EQ(Str(r), "abc");
  EXPECT_EQ(Str(sharer), "a.b.c.");
  EXPECT_EQ(r.Remove('z'), 0);
}

TEST(ByteStringEdit, Replace) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    int count;
    const char* want;
  } cases[] = {
      {"aaaa", "aa", "b", 2, "bb"},
      {"aaa", "a", "", 3, ""},
      {"abcabc", "bc", "XYZ", 2, "aXYZaXYZ"},
      {"abab", "ab", "abab", 2, "abababab"},
      {"abc", "z", "y", 0, "abc"},
      {"abc", "", "y", 0, "abc"},
      {"", "a", "b", 0, ""},
  };
  for (const auto& c : cases) {
    CKL_ByteString s(c.text);
    EXPECT_EQ(s.Replace(CKL_ByteStringView(c.from), CKL_ByteStringView(c.to)), c.count) << c.text;
    EXPECT_EQ(Str(s), c.want) << c.text;
  }
  CKL_ByteString zeros("a\0a", 3);
  EXPECT_EQ(zeros.Replace(CKL_ByteStringView("a"), CKL_ByteStringView("bb")), 2);
  EXPECT_EQ(Str(zeros), std::string("bb\0bb", 5));
}

TEST(ByteStringEdit, Trim) {
  CKL_ByteString s(" \t\r\nabc \v\f");
  s.TrimRight();
  EXPECT_EQ(Str(s), " \t\r\nabc");
  s.TrimLeft();
  EXPECT_EQ(Str(s), "abc");
  s.TrimLeft(CKL_ByteStringView(""));
  s.TrimRight('c');
  EXPECT_EQ(Str(s), "ab");
  s.TrimLeft(CKL_ByteStringView("ba"));
  EXPECT_TRUE(s.IsEmpty());
}

TEST(ByteStringConvert, GetID) {
  const CKL_ByteString s("ABC");
  EXPECT_EQ(s.GetID(0), 0x41424300u);
  EXPECT_EQ(s.GetID(2), 0x43000000u);
  EXPECT_EQ(s.GetID(3), 0u);
  EXPECT_EQ(CKL_ByteString("\xff\xfe\x01\x02\x03").GetID(), 0xfffe0102u);
  EXPECT_EQ(CKL_ByteStringView("glyf").GetID(), 0x676c7966u);
}

TEST(ByteStringConvert, FormatInteger) {
  struct Case {
    int value;
    KL_DWORD flags;
    const char* want;
  } cases[] = {
      {-1, 1, "-1"},
      {-1, 2, "ffffffff"},
      {-1, 6, "FFFFFFFF"},
      {-1, 0, "4294967295"},
      {0, 0, "0"},
      {0, 2, "0"},
      {INT32_MIN, 1, "-2147483648"},
      {INT32_MAX, 1, "2147483647"},
      {-255, 3, "-ff"},
      {0xABC, 6, "ABC"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Str(CKL_ByteString::FormatInteger(c.value, c.flags)), c.want) << c.value;
  }
}

TEST(ByteStringConvert, FormatFloat) {
  struct Case {
    float value;
    const char* want;
  } cases[] = {
      {0.0f, "0"},
      {-0.0f, "0"},
      {12345.678f, "12345.7"},
      {0.1f, "0.1"},
      {0.001234f, "0.001234"},
      {-1.5f, "-1.5"},
      {1.0f, "1"},
      {100000.4f, "100000"},
      {123456.5f, "123457"},
      {-0.0000001f, "0"},
      {3.14159265f, "3.14159"},
      {72.0f, "72"},
      {2147483648.0f, "2147483648"},
      {-1e10f, "-10000000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Str(CKL_ByteString::FormatFloat(c.value)), c.want) << c.value;
  }
  EXPECT_EQ(Str(CKL_ByteString::FormatFloat(std::numeric_limits<float>::quiet_NaN())), "0");
  const CKL_ByteString inf = CKL_ByteString::FormatFloat(std::numeric_limits<float>::infinity());
  EXPECT_EQ(inf.GetLength(), 39);
  EXPECT_EQ(Str(inf.Left(3)), "340");
}

// The writers that format numbers in place (KL_FloatToText, a text buffer)
// give FormatFloat's text for every value, the longest (a sign and 39
// digits) too, and write nothing past the room they are given.
TEST(ByteStringConvert, FloatTextWrittenInPlaceIsFormatFloats) {
  const float values[] = {0.0f,
                          -0.0f,
                          12345.678f,
                          0.001234f,
                          -1.5f,
                          123456.5f,
                          -0.0000001f,
                          2147483648.0f,
                          -3.4028234663852886e38f,
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
  for (const float value : values) {
    const std::string want = Str(CKL_ByteString::FormatFloat(value));
    char text[kKL_FloatTextSize + 1];
    std::memset(text, '#', sizeof(text));
    const int length = KL_FloatToText(text, value);
    ASSERT_GT(length, 0);
    ASSERT_LT(length, kKL_FloatTextSize);
    EXPECT_EQ(std::string(text, static_cast<size_t>(length)), want) << value;
    EXPECT_EQ(text[kKL_FloatTextSize], '#') << value;
    CKL_ByteTextBuf buf;
    buf << "x" << value;
    EXPECT_EQ(Str(buf.GetByteString()), "x" + want) << value;
  }
  EXPECT_EQ(Str(CKL_ByteString::FormatFloat(-3.4028234663852886e38f)).size(), 40u);
}
