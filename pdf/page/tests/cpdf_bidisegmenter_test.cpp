#include "pdf/page/cpdf_bidisegmenter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<KL_DWORD> Line(const std::u16string& text) {
  return std::vector<KL_DWORD>(text.begin(), text.end());
}

std::u16string TextOf(const std::vector<PDF_BidiOrderedChar>& ordered) {
  std::u16string text;
  for (const PDF_BidiOrderedChar& oc : ordered) text.push_back(static_cast<char16_t>(oc.c));
  return text;
}

std::vector<KL_INT32> IndexesOf(const std::vector<PDF_BidiOrderedChar>& ordered) {
  std::vector<KL_INT32> indexes;
  for (const PDF_BidiOrderedChar& oc : ordered) indexes.push_back(oc.index);
  return indexes;
}

TEST(BidiProperties, ClassesAndDirections) {
  struct Case {
    KL_WCHAR c;
    PDF_BidiClass cls;
    int direction;
  };
  const Case cases[] = {
      {u'A', PDF_BIDI_L, 1},     {u'1', PDF_BIDI_EN, 1},    {0x0660, PDF_BIDI_AN, 1},
      {0x05D0, PDF_BIDI_R, 2},   {0x0627, PDF_BIDI_AL, 2},  {u' ', PDF_BIDI_WS, 0},
      {u'(', PDF_BIDI_ON, 0},    {0x0300, PDF_BIDI_NSM, 0}, {u',', PDF_BIDI_CS, 0},
      {u'+', PDF_BIDI_ES, 0},    {u'$', PDF_BIDI_ET, 0},    {0x200B, PDF_BIDI_BN, 0},
      {u'\t', PDF_BIDI_S, 0},    {0x2029, PDF_BIDI_B, 0},   {0x202E, PDF_BIDI_RLO, 0},
      {0x202B, PDF_BIDI_RLE, 0}, {0x202D, PDF_BIDI_LRO, 0}, {0x202A, PDF_BIDI_LRE, 0},
      {0x202C, PDF_BIDI_PDF, 0}, {0x4E00, PDF_BIDI_L, 1},   {0xFFFE, PDF_BIDI_ON, 0},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << static_cast<int>(tc.c));
    EXPECT_EQ(PDF_GetBidiClass(tc.c), tc.cls);
    EXPECT_EQ((PDF_GetUnicodeProperties(tc.c) >> 6) & 0x1F, static_cast<KL_DWORD>(tc.cls));
    EXPECT_EQ(PDF_GetBidiDirection(tc.c), tc.direction);
  }
}

TEST(BidiProperties, Mirrors) {
  const std::pair<KL_DWORD, KL_DWORD> pairs[] = {
      {'(', ')'},       {'<', '>'},       {'[', ']'},       {'{', '}'},
      {0x00AB, 0x00BB}, {0x2039, 0x203A}, {0x201C, 0x201D},
  };
  for (const auto& [a, b] : pairs) {
    SCOPED_TRACE(testing::Message() << std::hex << a);
    EXPECT_TRUE(PDF_HasMirrorChar(a));
    EXPECT_TRUE(PDF_HasMirrorChar(b));
    EXPECT_EQ(PDF_MirrorChar(a), b);
    EXPECT_EQ(PDF_MirrorChar(b), a);
    EXPECT_EQ(PDF_GetMirrorChar(a, true), b);
    EXPECT_EQ(PDF_GetMirrorChar(a, false), a);
  }
  // Characters beyond U+FFFF are not the code unit in their low bits:
  // U+10028 is no parenthesis.
  for (KL_DWORD c : {KL_DWORD{'A'}, KL_DWORD{' '}, KL_DWORD{0xFFFE}, KL_DWORD{0x10028}}) {
    EXPECT_FALSE(PDF_HasMirrorChar(c));
    EXPECT_EQ(PDF_MirrorChar(c), c);
    EXPECT_EQ(PDF_GetMirrorChar(c, true), c);
  }
  int mirrored = 0;
  for (KL_DWORD c = 0; c < 0x10000; ++c) {
    const KL_DWORD index = PDF_GetUnicodeProperties(static_cast<KL_WCHAR>(c)) >> 23;
    if (index == 511) continue;
    ++mirrored;
    // Every character with a mirror index maps to another character.
    EXPECT_NE(PDF_MirrorChar(c), c);
  }
  EXPECT_GE(mirrored, 366);
  EXPECT_LT(mirrored, 511);
}

TEST(BidiSegmenter, SeparateNeutrals) {
  CPDF_BidiSegmenter seg;
  KL_INT32 start = -1;
  KL_INT32 count = -1;
  // A strong first character completes the empty neutral run.
  EXPECT_TRUE(seg.AppendChar('a'));
  EXPECT_EQ(seg.GetSegment(start, count), 0);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(seg.AppendChar('b'));
  EXPECT_TRUE(seg.AppendChar(' '));
  EXPECT_EQ(seg.GetSegment(start, count), 1);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(seg.AppendChar(0x05D0));
  EXPECT_EQ(seg.GetSegment(start, count), 0);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(seg.EndChars());
  EXPECT_EQ(seg.GetSegment(start, count), 2);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(count, 1);
  // Nothing pending after the end.
  EXPECT_FALSE(seg.EndChars());

  seg.Reset();
  EXPECT_EQ(seg.GetSegment(start, count), 0);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(seg.AppendChar(' '));
  EXPECT_TRUE(seg.AppendChar('a'));
  EXPECT_EQ(seg.GetSegment(start, count), 0);
  EXPECT_EQ(count, 1);
}

TEST(BidiSegmenter, NeutralsJoinStrongRuns) {
  CPDF_BidiSegmenter seg;
  seg.SetSeparateNeutrals(false);
  KL_INT32 start = -1;
  KL_INT32 count = -1;
  // No empty run at the start; neutrals stay in the strong run.
  EXPECT_FALSE(seg.AppendChar('a'));
  EXPECT_FALSE(seg.AppendChar(' '));
  EXPECT_FALSE(seg.AppendChar('b'));
  EXPECT_FALSE(seg.AppendChar(' '));
  EXPECT_TRUE(seg.AppendChar(0x05D0));
  EXPECT_EQ(seg.GetSegment(start, count), 1);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(count, 4);
  EXPECT_TRUE(seg.EndChars());
  EXPECT_EQ(seg.GetSegment(start, count), 2);
  EXPECT_EQ(start, 4);
  EXPECT_EQ(count, 1);

  // Leading neutrals form their own run before the first strong character.
  seg.Reset();
  EXPECT_FALSE(seg.AppendChar(' '));
  EXPECT_FALSE(seg.AppendChar('('));
  EXPECT_TRUE(seg.AppendChar(0x05D0));
  EXPECT_EQ(seg.GetSegment(start, count), 0);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(count, 2);
}

TEST(BidiLine, Segments) {
  struct Case {
    std::u16string text;
    std::vector<std::vector<KL_INT32>> segments;
  };
  const Case cases[] = {
      {u"", {}},
      {u"ab", {{0, 0, 0}, {0, 2, 1}}},
      {u" ab", {{0, 1, 0}, {1, 2, 1}}},
      {u"\u05E9\u05DC \u05D0b", {{0, 0, 0}, {0, 2, 2}, {2, 1, 0}, {3, 1, 2}, {4, 1, 1}}},
  };
  for (const Case& tc : cases) {
    std::vector<std::vector<KL_INT32>> got;
    for (const PDF_BidiSegment& s : PDF_SegmentBidiLine(Line(tc.text))) {
      got.push_back({s.start, s.count, s.direction});
    }
    EXPECT_EQ(got, tc.segments);
  }
}

TEST(BidiLine, Ordering) {
  // Hebrew shalom, alef/bet/gimel, Arabic salam.
  const std::u16string shalom = u"\u05E9\u05DC\u05D5\u05DD";
  const std::u16string shalom_rev = u"\u05DD\u05D5\u05DC\u05E9";
  const std::u16string salam = u"\u0633\u0644\u0645";
  const std::u16string salam_rev = u"\u0645\u0644\u0633";
  struct Case {
    const char* name;
    std::u16string text;
    bool rtl_flag;
    std::u16string expected;
  };
  const Case cases[] = {
      {"latin unchanged", u"Hello, world (1)", false, u"Hello, world (1)"},
      {"hebrew then latin", shalom + u" abc", false, u"abc " + shalom_rev},
      {"parentheses exchanged", u"\u05D0(\u05D1)\u05D2", false, u"\u05D2(\u05D1)\u05D0"},
      {"arabic word in a latin line", u"ab " + salam + u" cd", false, u"ab " + salam_rev + u" cd"},
      {"arabic word in brackets", u"ab [" + salam + u"] cd", false, u"ab [" + salam_rev + u"] cd"},
      {"leading space", u" ab", false, u" ab"},
      {"flag on latin", u"abc def", true, u"abc def"},
      {"flag on latin in parentheses", u"(abc)", true, u"(abc)"},
      {"flag on neutrals only", u"(- ]", true, u"[ -)"},
      {"no-text records keep their place", u"\u05D0\uFFFE\u05D1", false, u"\u05D1\uFFFE\u05D0"},
      {"digits after hebrew", shalom + u" 12", false, u"12 " + shalom_rev},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    const auto ordered = PDF_OrderBidiLine(Line(tc.text), tc.rtl_flag);
    EXPECT_EQ(TextOf(ordered), tc.expected);
    ASSERT_EQ(ordered.size(), tc.text.size());
  }
  // Each record is emitted once, with its own index.
  const auto ordered = PDF_OrderBidiLine(Line(shalom + u" abc"), false);
  EXPECT_EQ(IndexesOf(ordered), (std::vector<KL_INT32>{5, 6, 7, 4, 3, 2, 1, 0}));
}

TEST(BidiLine, LongLineIndexes) {
  // More than 65,535 records: indexes must not wrap.
  std::vector<KL_DWORD> line(70000, 'a');
  line[69999] = 0x05D0;
  line[69998] = 0x05D1;
  line[69997] = ' ';
  // One segment each way: the line reads right to left.
  const auto ordered = PDF_OrderBidiLine(line, false);
  ASSERT_EQ(ordered.size(), line.size());
  EXPECT_EQ(ordered[0].index, 69999);
  EXPECT_EQ(ordered[1].index, 69998);
  EXPECT_EQ(ordered[2].index, 69997);
  EXPECT_EQ(ordered[3].index, 0);
  EXPECT_EQ(ordered[69999].index, 69996);
}

// The Unicode bidirectional character tests, limited to lines whose
// characters are L, R, AL, EN, WS or ON (no explicit embeddings) and where
// our simpler rules agree with the full algorithm: lines without right to
// left characters in a left-to-right or automatic paragraph (kept in order),
// and lines without left-to-right characters in a right-to-left or automatic
// paragraph (reversed whole; with a right-to-left paragraph the text page's
// flag 1 is set). Mixed lines are ordered by the simpler segment reversal
// and are not compared.
TEST(BidiLine, AgreesWithUnicodeCharacterTests) {
  std::ifstream in("/usr/share/unicode/BidiCharacterTest.txt");
  if (!in) GTEST_SKIP() << "unicode-data is not installed";
  std::string row;
  int compared = 0;
  while (std::getline(in, row)) {
    if (row.empty() || row[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream fs(row);
    for (std::string f; std::getline(fs, f, ';');) fields.push_back(f);
    if (fields.size() < 5) continue;
    std::vector<KL_DWORD> line;
    bool usable = true;
    bool has_rtl = false;
    bool has_ltr = false;
    std::stringstream cs(fields[0]);
    for (std::string hex; cs >> hex;) {
      const KL_DWORD c = static_cast<KL_DWORD>(std::stoul(hex, nullptr, 16));
      if (c > 0xFFFF) {
        usable = false;
        break;
      }
      switch (PDF_GetBidiClass(static_cast<KL_WCHAR>(c))) {
        case PDF_BIDI_L:
        case PDF_BIDI_EN:
          has_ltr = true;
          break;
        case PDF_BIDI_R:
        case PDF_BIDI_AL:
          has_rtl = true;
          break;
        case PDF_BIDI_WS:
        case PDF_BIDI_ON:
          break;
        default:
          usable = false;
      }
      line.push_back(c);
    }
    if (!usable || line.empty()) continue;
    const int paragraph = std::stoi(fields[1]);
    bool flag = false;
    if (!has_rtl) {
      if (paragraph == 1) continue;
    } else if (!has_ltr) {
      if (paragraph == 0) continue;
      flag = paragraph == 1;
    } else {
      continue;
    }
    std::vector<KL_INT32> expected;
    std::stringstream os(fields[4]);
    for (KL_INT32 index; os >> index;) expected.push_back(index);
    SCOPED_TRACE(row);
    EXPECT_EQ(IndexesOf(PDF_OrderBidiLine(line, flag)), expected);
    ++compared;
  }
  EXPECT_GT(compared, 100);
}

}  // namespace
