// The regular-expression compiler and matcher on their own: matches with
// their groups, the program bytes, compile errors, replacement texts, and
// the limits that keep hostile patterns from freezing or crashing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "js/engine/js_regexp_matcher.h"
#include "js/engine/js_string.h"
#include "js/engine/tests/js_regexp_test_util.h"

namespace js_regexp_matcher_test {

using js_regexp_test::Describe;
using js_regexp_test::Show;

using namespace std::literals;
using js_regexp_test::Len;

struct MatchCase {
  std::u16string_view pattern;
  const char16_t* flags;
  std::u16string_view subject;
  int start;
  const char* expected;  // see Describe
};

// The cases the engine answers on purpose unlike other engines, and the
// worked examples of its rules.
const MatchCase kPinned[] = {
    // ".*" steps forward while the rest matches one further on.
    {u"a.*b", u"", u"a1b2b", 0, "0 \"a1b\""},
    // ".*" at the start without m gives up after the first attempt.
    {u".*b", u"", u"a\nb", 0, "none"},
    {u".*b", u"m", u"a\nb", 0, "2 \"b\""},
    // "$" under m consumes the line feed.
    {u"a$", u"m", u"a\nb", 0, "0 \"a\\n\""},
    {u"a$", u"", u"a\nb", 0, "none"},
    {u"^b", u"m", u"a\nb", 0, "2 \"b\""},
    {u"^b", u"", u"a\nb", 0, "none"},
    // "\b" always passes at index 0, "\B" never.
    {u"\\b", u"", u" a", 0, "0 \"\""},
    {u"\\B", u"", u" a", 0, "none"},
    {u"\\B", u"", u"ab", 0, "1 \"\""},
    {u"\\bx", u"", u"x", 0, "0 \"x\""},
    // Records of abandoned branches stay.
    {u"(a)b|ac", u"", u"ac", 0, "0 \"ac\" \"a\""},
    // Classes: "-" after a range or an escape class is a member.
    {u"[a-z-]", u"", u"-", 0, "0 \"-\""},
    {u"[\\w-]", u"", u"-", 0, "0 \"-\""},
    {u"[\\d-z]", u"", u"y-z", 0, "1 \"-\""},
    {u"[\\d-z]", u"", u"yz", 0, "1 \"z\""},
    {u"[\\d-z]", u"", u"y5", 0, "1 \"5\""},
    {u"[a--]", u"", u"b-", 0, "1 \"-\""},
    {u"[]a]", u"", u"]", 0, "0 \"]\""},
    {u"[^]a]", u"", u"]ab", 0, "2 \"b\""},
    {u"[\\D]", u"", u"\u00e9a", 0, "1 \"a\""},
    {u"[^\\d]", u"", u"5\u00e9", 0, "1 \"\u00e9\""},
    {u"[\\b]", u"", u"a\bb", 0, "1 \"\\b\""},
    {u"[\\1]", u"", u"1\x01", 0, "1 \"\\x01\""},
    {u"[\\8]", u"", u"x8", 0, "1 \"8\""},
    // Case folding is ASCII only.
    {u"1a", u"i", u"1A", 0, "0 \"1A\""},
    {u"[a-c]", u"i", u"xB", 0, "1 \"B\""},
    {u"\u00e9", u"i", u"\u00c9\u00e9", 0, "1 \"\u00e9\""},
    {u"(a)\\1", u"i", u"aA", 0, "0 \"aA\" \"a\""},
    // Octal escapes stay below 255.
    {u"\\377", u"",
     u"\x1f"
     u"7",
     0, "0 \"\\x1f7\""},
    {u"\\376", u"", u"\u00fe", 0, "0 \"\u00fe\""},
    {u"\\08", u"",
     u"\x00"
     u"8"sv,
     0, "0 \"\\x008\""},
    {u"(\\x7f|\\x80)", u"", u"\u0080", 0, "0 \"\u0080\" \"\u0080\""},
    {u"\\x4", u"", u"\x04", 0, "0 \"\\x04\""},
    {u"\\xg", u"", u"xg", 0, "0 \"xg\""},
    {u"\\u00e9", u"", u"\u00e9", 0, "0 \"\u00e9\""},
    {u"\\u00g", u"", u"u00g", 0, "0 \"u00g\""},
    {u"\\cJ", u"", u"\n", 0, "0 \"\\n\""},
    {u"\\cj", u"", u"\n", 0, "0 \"\\n\""},
    // A digit escape is a back reference once its group has opened, else octal.
    {u"\\1(a)", u"",
     u"\x01"
     u"a",
     0, "0 \"\\x01a\" \"a\""},
    {u"(a)\\1", u"", u"aa", 0, "0 \"aa\" \"a\""},
    {u"(a\\1)", u"", u"aa", 0, "0 \"a\" \"a\""},
    // Literal "?", "{", "}" and "]".
    {u"?", u"", u"a?", 0, "1 \"?\""},
    {u"(?:a)", u"", u"?:a", 0, "0 \"?:a\" \"?:a\""},
    {u"{", u"", u"a{", 0, "1 \"{\""},
    {u"{1}", u"", u"{1}", 0, "0 \"{1}\""},
    {u"a]", u"", u"a]", 0, "0 \"a]\""},
    // Counts: {3,1} is exactly three.
    {u"x{3,1}", u"", u"xxxxx", 0, "0 \"xxx\""},
    {u"x{2,}", u"", u"xxxxx", 0, "0 \"xxxxx\""},
    {u"x{2}", u"", u"x xxx", 0, "2 \"xx\""},
    {u"x{4294967295}", u"", u"xx", 0, "none"},
    {u"abc{2}", u"", u"abcc", 0, "0 \"abcc\""},
    // An empty iteration still counts.
    {u"(a*)*b", u"", u"b", 0, "0 \"b\" \"\""},
    {u"(a|)+b", u"", u"aab", 0, "0 \"aab\" \"\""},
    // Lazy repetition stops as soon as the rest matches.
    {u"a+?", u"", u"aaa", 0, "0 \"a\""},
    {u"<.*?>", u"", u"<a><b>", 0, "0 \"<a>\""},
    {u"a??b", u"", u"ab", 0, "0 \"ab\""},
    // Greedy repetition drops the iteration after which the rest fails.
    {u"a*ab", u"", u"aaab", 0, "0 \"aaab\""},
    {u"(\\d+)-(\\d*)", u"", u"x12-345y", 0, "1 \"12-345\" \"12\" \"345\""},
    // Groups that did not take part.
    {u"(a)|(b)", u"", u"b", 0, "0 \"b\" - \"b\""},
    {u"(a)?b", u"", u"b", 0, "0 \"b\" -"},
    // The start index.
    {u"a", u"", u"aba", 1, "2 \"a\""},
    {u"a", u"", u"aba", 3, "none"},
    {u"", u"", u"ab", 2, "2 \"\""},
    {u"", u"", u"ab", 3, "none"},
    {u"a", u"", u"a", -1, "none"},
    // The empty pattern matches at every position.
    {u"", u"", u"", 0, "0 \"\""},
    // Wide characters, strings and dots.
    {u"\u4e2d\u6587", u"", u"x\u4e2d\u6587", 0, "1 \"\u4e2d\u6587\""},
    {u"a.c", u"", u"a\nc abc", 0, "4 \"abc\""},
    {u"\\s+", u"", u"a\u00a0 \tb", 0, "2 \" \\t\""},
    {u"\\w+", u"", u"\u00e9t\u00e9", 0, "1 \"t\""},
    {u"^^a", u"", u"a", 0, "0 \"a\""},
    // The search skips to the character a match must begin with, also when
    // it leads a group or a repetition that runs at least once; repetitions
    // that may run zero times, choices and case-blind characters fix none.
    {u"e+", u"", u"abcee e", 0, "3 \"ee\""},
    {u"(ab)c", u"", u"abab abc", 0, "5 \"abc\" \"ab\""},
    {u"((ab))+", u"", u"aab", 0, "1 \"ab\" \"ab\" \"ab\""},
    {u"(e)+?f", u"", u"eeef ef", 0, "0 \"eeef\" \"e\""},
    {u"\u4e2d+x", u"", u"a\u4e2d\u4e2dx", 0, "1 \"\u4e2d\u4e2dx\""},
    {u"(x)*y", u"", u"aay", 0, "2 \"y\" -"},
    {u"a{0}b", u"", u"xb", 0, "1 \"b\""},
    {u"(a|b)c", u"", u"xbc", 0, "1 \"bc\" \"b\""},
    {u"e+", u"i", u"xEe", 0, "1 \"Ee\""},
    {u"e+", u"", u"abc", 0, "none"},
};

TEST(RegExpMatcherMatch, PinnedCases) {
  for (const MatchCase& c : kPinned) {
    RegExpMatcher* m = RegExpMatcher::Make(c.pattern.data(), Len(c.pattern), c.flags, false);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->ErrorCount(), 0u) << Show(c.pattern) << " " << m->LastError();
    EXPECT_EQ(Describe(m, c.subject, c.start), c.expected)
        << "/" << Show(c.pattern) << "/" << Show(c.flags) << " on \"" << Show(c.subject) << "\"";
    EXPECT_FALSE(m->GaveUp());
  }
}

// Program bytes in hex, instruction by instruction as compiled.
std::string Hex(const RegExpMatcher* m) {
  std::string out;
  for (size_t i = 0; i < m->ProgramSize(); ++i) {
    char byte[4];
    std::snprintf(byte, sizeof byte, "%02x", m->Program()[i]);
    out += byte;
  }
  return out;
}

struct ProgramCase {
  const char16_t* pattern;
  const char16_t* flags;
  const char* bytes;
};

const ProgramCase kPrograms[] = {
    {u"a", u"",
     "0161"
     "00"},
    {u"abc", u"",
     "0703000000"
     "610062006300"
     "00"},
    // The quantifier takes the last character of a run alone.
    {u"ab*", u"",
     "0161"
     "11"
     "02000000"
     "00000000"
     "ffffffff"
     "0162"
     "00"},
    {u"a.*", u"",
     "0161"
     "06"
     "00"},
    {u"a.*?", u"",
     "0161"
     "12"
     "01000000"
     "00000000"
     "ffffffff"
     "05"
     "00"},
    {u"A", u"i",
     "0241"
     "00"},
    {u"a", u"i",
     "0241"
     "00"},
    {u"1", u"i",
     "0131"
     "00"},
    {u"\u0101", u"",
     "030101"
     "00"},
    // Alternatives: OP_ALT in front, OP_JUMP behind each branch but the last.
    {u"a|b|", u"",
     "0d07000000"
     "0161"
     "160c000000"
     "0d07000000"
     "0162"
     "1600000000"
     "00"},
    {u"(a)", u"",
     "08"
     "7f00"
     "1000"
     "00000000000000000000000002000000"
     "15"
     "02000000"
     "00000000"
     "0161"
     "00"},
    {u"^(a|b)", u"",
     "13"
     "08"
     "7f00"
     "1000"
     "00000000000000000000000006000000"
     "15"
     "0e000000"
     "00000000"
     "0d07000000"
     "0161"
     "1602000000"
     "0162"
     "00"},
    {u"(a)?x", u"",
     "08"
     "7f00"
     "1000"
     "00000000000000000000000002000001"
     "11"
     "0b000000"
     "00000000"
     "01000000"
     "15"
     "02000000"
     "00000000"
     "0161"
     "0178"
     "00"},
    {u"[b-d]", u"",
     "09"
     "6400"
     "0d00"
     "000000000000000000000000"
     "1c"
     "00"},
    {u"[^a]", u"",
     "0a"
     "6100"
     "0d00"
     "010000000000000000000000"
     "02"
     "00"},
    {u"(a)\\1\\b\\B\\d\\D\\s\\S\\w\\W$", u"",
     "08"
     "7f00"
     "1000"
     "00000000000000000000000002000000"
     "15"
     "02000000"
     "00000000"
     "0161"
     "1f00"
     "17"
     "18"
     "19"
     "1a"
     "1b"
     "1c"
     "1d"
     "1e"
     "14"
     "00"},
};

TEST(RegExpMatcherCompile, ProgramBytes) {
  for (const ProgramCase& c : kPrograms) {
    RegExpMatcher* m = RegExpMatcher::Make(c.pattern, Len(c.pattern), c.flags, false);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->ErrorCount(), 0u) << Show(c.pattern);
    EXPECT_EQ(Hex(m), c.bytes) << "/" << Show(c.pattern) << "/" << Show(c.flags);
  }
}

struct ErrorCase {
  std::u16string_view pattern;
  const char16_t* flags;
  const char* error;
};

const ErrorCase kErrors[] = {
    {u")", u"", "unmatched ')'"},
    {u"a)", u"", "unmatched ')'"},
    {u"a{", u"", "badly formed {n,m}"},
    {u"a{1", u"", "badly formed {n,m}"},
    {u"a{,2}", u"", "badly formed {n,m}"},
    {u"a{1,x}", u"", "badly formed {n,m}"},
    {u"a**", u"", "*+? not allowed in atom"},
    {u"+", u"", "*+? not allowed in atom"},
    {u"(a|+)", u"", "*+? not allowed in atom"},
    {u"(a", u"", "')' expected"},
    {u"\\", u"", "no character past '\\'"},
    {u"\\8", u"", "no matching back reference"},
    {u"(a)\\9", u"", "no matching back reference"},
    {u"[a", u"", "']' expected"},
    {u"[a\\", u"", "']' expected"},
    {u"[z-a]", u"", "inverted range in character class"},
    {u"\\c1", u"", "letter expected following \\c"},
    {u"\\c", u"", "letter expected following \\c"},
    {u"[\\c]", u"", "letter expected following \\c"},
    {u"a", u"gg", "bad flag"},
    {u"a", u"x", "bad flag"},
    {u"a", u"gimg", "bad flag"},
};

TEST(RegExpMatcherCompile, ErrorsAreCountedNotThrown) {
  for (const ErrorCase& c : kErrors) {
    RegExpMatcher* m = RegExpMatcher::Make(c.pattern.data(), Len(c.pattern), c.flags, false);
    ASSERT_NE(m, nullptr);
    EXPECT_GT(m->ErrorCount(), 0u) << Show(c.pattern);
    ASSERT_NE(m->LastError(), nullptr) << Show(c.pattern);
    EXPECT_STREQ(m->LastError(), c.error) << Show(c.pattern);
    EXPECT_FALSE(m->Test(u"a)\\", 0));
  }
}

TEST(RegExpMatcherCompile, FlagsInTheOrderGiven) {
  RegExpMatcher* m = RegExpMatcher::Make(u"x", 1, u"mg", true);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(std::u16string(m->FlagText()), u"mg");
  EXPECT_EQ(m->Flags(), kRegExpGlobal | kRegExpMultiline);
}

TEST(RegExpMatcherCompile, BadFlagKeepsThePreviousProgram) {
  RegExpMatcher* m = RegExpMatcher::Make(u"b", 1, u"i", false);
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(m->Compile(u"c", u"gg", false));
  EXPECT_EQ(std::u16string(m->Pattern()), u"b");
  EXPECT_EQ(m->Flags(), kRegExpIgnoreCase);
  ASSERT_TRUE(m->Test(u"aB", 0));
  EXPECT_EQ(m->Match().start, 1);
}

TEST(RegExpMatcherCompile, RecompileReplacesPatternAndGroups) {
  RegExpMatcher* m = RegExpMatcher::Make(u"(a)", 3, u"", false);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->Compile(u"(b)(c)(d)", u"", false));
  EXPECT_EQ(m->GroupCount(), 3u);
  EXPECT_EQ(Describe(m, u"bcd", 0), "0 \"bcd\" \"b\" \"c\" \"d\"");
  ASSERT_TRUE(m->Compile(u"x", u"", true));
  EXPECT_EQ(m->GroupCount(), 0u);
  EXPECT_EQ(Describe(m, u"bcd", 0), "none");
}

TEST(RegExpMatcherCompile, QuantifierCountsSaturate) {
  RegExpMatcher* m = RegExpMatcher::Make(u"a{99999999999,}", 15, u"", false);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->ErrorCount(), 0u);
  // After the 21-byte filter: OP_REPEAT, body length, min, max.
  EXPECT_EQ(Hex(m).substr(42, 26),
            "11"
            "02000000"
            "feffffff"
            "ffffffff");
  ASSERT_TRUE(m->Compile(u"a{1,4294967295}", u"", false));
  EXPECT_EQ(Hex(m).substr(42, 26),
            "11"
            "02000000"
            "01000000"
            "feffffff");
}

struct ReplaceCase {
  const char16_t* format;
  const char* expected;
};

TEST(RegExpMatcherReplace, ExpandReplacement) {
  // "xabcy" with whole match "abc" at 1 and groups "a" and (none).
  const char16_t* subject = u"xabcy";
  RegExpRange groups[2] = {{1, 2}, {-1, -1}};
  const ReplaceCase cases[] = {
      {u"[$&]", "[abc]"}, {u"[$`]", "[x]"}, {u"[$']", "[y]"}, {u"$1$2", "a"},
      {u"$01", "a"},      {u"$5", ""},      {u"$12", ""},     {u"$0x", "$0x"},
      {u"$00", "$00"},    {u"$$", "$$"},    {u"a$", "a$"},    {u"$x", "$x"},
      {u"$", "$"},        {u"", ""},        {u"$1$", "a$"},   {u"$&$&", "abcabc"},
  };
  for (const ReplaceCase& c : cases) {
    JSString* text = RegExpMatcher::ExpandReplacement(c.format, Len(c.format), subject, 5,
                                                      RegExpRange{1, 4}, 2, groups);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Show(std::u16string_view(text->units, text->length)), c.expected) << Show(c.format);
  }
}

TEST(RegExpMatcherReplace, OwnRecordsAndSplice) {
  RegExpMatcher* m = RegExpMatcher::Make(u"(\\d+)", 5, u"", false);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->Test(u"ab12cd", 0));
  JSString* text = m->ExpandReplacement(u"<$1>", 4);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text->units), u"<12>");
  JSString* spliced = RegExpMatcher::Splice(u"ab12cd", 6, m->Match(), text->units, text->length);
  ASSERT_NE(spliced, nullptr);
  EXPECT_EQ(std::u16string(spliced->units), u"ab<12>cd");
  EXPECT_EQ(RegExpMatcher::Splice(u"ab", 2, RegExpRange{1, 3}, u"", 0), nullptr);
  JSString* empty = RegExpMatcher::Splice(u"ab", 2, RegExpRange{0, 2}, u"", 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->length, 0u);
}

// Hostile patterns: deep nesting and long alternations fail to compile,
// exponential searches give up. Both are decided by counts, not by time.
TEST(RegExpMatcherLimits, DeepNestingAndLongAlternationsDoNotCompile) {
  std::u16string nested(100000, u'(');
  nested += u"a";
  nested += std::u16string(100000, u')');
  RegExpMatcher* m = RegExpMatcher::Make(nested.data(), Len(nested), u"", true);
  ASSERT_NE(m, nullptr);
  EXPECT_GT(m->ErrorCount(), 0u);
  EXPECT_STREQ(m->LastError(), "nesting too deep");

  std::u16string alternatives = u"a";
  for (int i = 0; i < 100000; ++i) alternatives += u"|a";
  ASSERT_FALSE(m->Compile(alternatives.data(), Len(alternatives), u"", true));
  EXPECT_STREQ(m->LastError(), "too many alternatives");

  // Just inside the limits both compile and match.
  std::u16string fine(kRegExpMaxNesting, u'(');
  fine += u"a";
  fine += std::u16string(kRegExpMaxNesting, u')');
  ASSERT_TRUE(m->Compile(fine.data(), Len(fine), u"", true)) << m->LastError();
  EXPECT_TRUE(m->Test(u"a", 0));
  EXPECT_FALSE(m->GaveUp());
  std::u16string many = u"a0";
  for (uint32_t i = 1; i + 1 < kRegExpMaxAlternatives; ++i)
    many += u"|a" + std::u16string(1, u'0' + i % 10) + u"x";
  ASSERT_TRUE(m->Compile(many.data(), Len(many), u"", true)) << m->LastError();
  EXPECT_TRUE(m->Test(u"--a9x", 0));
}

TEST(RegExpMatcherLimits, ExponentialSearchesGiveUp) {
  const char16_t* patterns[] = {
      u"a*a*a*a*a*a*a*a*a*a*a*a*c",
      u"(a|a)(a|a)(a|a)(a|a)(a|a)(a|a)(a|a)(a|a)(a|a)(a|a)(a|a)(a|a)(a|a)b",
      u"(a*a*a*a*a*)*b",
      u".*.*.*.*.*b",
  };
  std::u16string subject(40, u'a');
  for (const char16_t* pattern : patterns) {
    RegExpMatcher* m = RegExpMatcher::Make(pattern, Len(pattern), u"", false);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->Test(subject.data(), Len(subject), 0)) << Show(pattern);
    EXPECT_TRUE(m->GaveUp()) << Show(pattern);
    EXPECT_EQ(m->Match().start, -1);
    // The next search starts with a fresh budget.
    m->Test(u"aaab", 0);
    EXPECT_FALSE(m->GaveUp()) << Show(pattern);
  }
}

// The look-ahead strategy never backtracks into finished iterations, so
// nested repetitions that are exponential elsewhere stay cheap here.
TEST(RegExpMatcherLimits, NestedRepetitionsStayPolynomial) {
  const char16_t* patterns[] = {u"(a|a)*b", u"(a*)*b", u"(a|aa)+c", u"(a+)+b", u"((a|a)*)*b"};
  std::u16string subject(40, u'a');
  for (const char16_t* pattern : patterns) {
    RegExpMatcher* m = RegExpMatcher::Make(pattern, Len(pattern), u"", false);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->Test(subject.data(), Len(subject), 0)) << Show(pattern);
    EXPECT_FALSE(m->GaveUp()) << Show(pattern);
    EXPECT_LT(m->Steps(), 100000u) << Show(pattern);
  }
}

// 200 groups need 1,600 bytes of saved records per repetition: more than
// the scratch area holds, so the records come from the heap.
TEST(RegExpMatcherMatch, ManyGroupsInsideARepetition) {
  std::u16string pattern = u"(";
  for (int i = 0; i < 199; ++i) pattern += u"(b?)";
  pattern += u"a)*c";
  RegExpMatcher* m = RegExpMatcher::Make(pattern.data(), Len(pattern), u"", true);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->GroupCount(), 200u);
  ASSERT_TRUE(m->Test(u"xbaaac", 0));
  EXPECT_EQ(m->Match().start, 1);
  EXPECT_EQ(m->Match().end, 6);
  EXPECT_EQ(m->Group(0).start, 4);
  EXPECT_EQ(m->Group(0).end, 5);
  // The failed fourth iteration left its empty records at 5.
  EXPECT_EQ(m->Group(199).start, 5);
  EXPECT_EQ(m->Group(199).end, 5);
}

// The budget grows with the subject: scanning a long text never gives up.
TEST(RegExpMatcherLimits, LongSubjectsAreScannedToTheEnd) {
  std::u16string subject;
  for (int i = 0; i < 100000; ++i) subject += u"ab12 ";
  subject += u"z999x";
  const char16_t* pattern = u"[a-z]\\d{3}x";
  RegExpMatcher* m = RegExpMatcher::Make(pattern, Len(pattern), u"", false);
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->Test(subject.data(), Len(subject), 0));
  EXPECT_EQ(m->Match().start, 500000);
  EXPECT_FALSE(m->GaveUp());
  EXPECT_GT(m->Steps(), kRegExpStepBudget);
}

// A repetition that runs to the end of a long run from every start costs
// the square of the run; over a thousand units such a search used to give
// up and answer "no match" although the text ends with a match.
TEST(RegExpMatcherLimits, SearchesQuadraticInTheSubjectFinish) {
  const char16_t* patterns[] = {u"a*b", u"(a)*b", u"[^x]*?y|b"};
  std::u16string subject(1000, u'a');
  subject += u"cb";
  for (const char16_t* pattern : patterns) {
    RegExpMatcher* m = RegExpMatcher::Make(pattern, Len(pattern), u"", false);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->Test(subject.data(), Len(subject), 0)) << Show(pattern);
    EXPECT_EQ(m->Match().start, 1001) << Show(pattern);
    EXPECT_EQ(m->Match().end, 1002) << Show(pattern);
    EXPECT_FALSE(m->GaveUp()) << Show(pattern);
    // More than a budget linear in the subject allows.
    EXPECT_GT(m->Steps(), kRegExpStepBudget + kRegExpStepsPerUnit * Len(subject)) << Show(pattern);
  }
}

TEST(RegExpMatcherLimits, LongChainsOfRepetitionsGiveUpInsteadOfRecursing) {
  std::u16string pattern;
  for (int i = 0; i < 5000; ++i) pattern += u"a?";
  RegExpMatcher* m = RegExpMatcher::Make(pattern.data(), Len(pattern), u"", true);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->ErrorCount(), 0u);
  std::u16string subject(5000, u'a');
  EXPECT_FALSE(m->Test(subject.data(), Len(subject), 0));
  EXPECT_TRUE(m->GaveUp());
}

}  // namespace js_regexp_matcher_test
