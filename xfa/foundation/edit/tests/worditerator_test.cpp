#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "xfa/foundation/edit/ckl_worditerator.h"

namespace {

using WordsPtr = std::unique_ptr<CKL_WordIterator, KL_WordIteratorDeleter>;

// The words of a text as (start, length), walking forwards from the first.
std::vector<std::pair<KL_INT32, KL_INT32>> Words(const std::u16string& text) {
  WordsPtr words(KL_CreateWordIterator());
  EXPECT_TRUE(words->SetString(CKL_WideString(text.data(), static_cast<int>(text.size()))));
  std::vector<std::pair<KL_INT32, KL_INT32>> found;
  do {
    found.emplace_back(words->GetWordStart(), words->GetWordLength());
  } while (words->Next(false));
  return found;
}

std::vector<std::u16string> WordTexts(const std::u16string& text) {
  std::vector<std::u16string> texts;
  for (auto [start, length] : Words(text)) texts.push_back(text.substr(start, length));
  return texts;
}

TEST(WordBreakClassTest, TellingRows) {
  struct Row {
    char16_t unit;
    KL_UINT8 word_class;
  };
  const Row rows[] = {
      {0x0020, KL_WORDBREAK_OTHER},
      {0x000D, KL_WORDBREAK_CR},
      {0x000A, KL_WORDBREAK_LF},
      {0x000B, KL_WORDBREAK_NEWLINE},
      {0x000C, KL_WORDBREAK_NEWLINE},
      {0x0085, KL_WORDBREAK_NEWLINE},
      {0x2028, KL_WORDBREAK_NEWLINE},
      {0x2029, KL_WORDBREAK_NEWLINE},
      {0x0300, KL_WORDBREAK_EXTEND},
      {0x00AD, KL_WORDBREAK_FORMAT},
      {0x30A1, KL_WORDBREAK_KATAKANA},
      {u'a', KL_WORDBREAK_ALETTER},
      {u'Z', KL_WORDBREAK_ALETTER},
      {0x05D0, KL_WORDBREAK_ALETTER},
      {0xAC00, KL_WORDBREAK_ALETTER},
      {0xFF21, KL_WORDBREAK_ALETTER},
      {0x003A, KL_WORDBREAK_MIDLETTER},
      {0x002C, KL_WORDBREAK_MIDNUM},
      {0x003B, KL_WORDBREAK_MIDNUM},
      {0x0027, KL_WORDBREAK_MIDNUMLET},
      {0x002E, KL_WORDBREAK_MIDNUMLET},
      {0x2019, KL_WORDBREAK_MIDNUMLET},
      {u'0', KL_WORDBREAK_NUMERIC},
      {u'9', KL_WORDBREAK_NUMERIC},
      {0x0660, KL_WORDBREAK_NUMERIC},
      {0x005F, KL_WORDBREAK_EXTENDNUMLET},
      {0x4E00, KL_WORDBREAK_OTHER},
      {0x3041, KL_WORDBREAK_OTHER},
      {0x0E01, KL_WORDBREAK_OTHER},
      {0x002D, KL_WORDBREAK_OTHER},
      // Assigned only after 5.2.
      {0x08A0, KL_WORDBREAK_OTHER},
  };
  for (const Row& row : rows)
    EXPECT_EQ(KL_GetWordBreakClass(row.unit), row.word_class)
        << std::hex << static_cast<int>(row.unit);
  // Packed two to a byte, the even unit high.
  EXPECT_EQ(KL_GetWordBreakTable()[0x000A / 2], (KL_WORDBREAK_LF << 4) | KL_WORDBREAK_NEWLINE);
}

TEST(WordIteratorTest, WordsOfTexts) {
  struct Case {
    std::u16string text;
    std::vector<std::u16string> words;
  };
  const Case cases[] = {
      {u"don't stop", {u"don't", u" ", u"stop"}},
      {u"cats' toys", {u"cats", u"'", u" ", u"toys"}},
      {u"3.14", {u"3.14"}},
      {u"a.1", {u"a", u".", u"1"}},
      {u"1,000,5", {u"1,000,5"}},
      {u"e.g.", {u"e.g", u"."}},
      {u"\u4E00\u4E8C\u4E09", {u"\u4E00", u"\u4E8C", u"\u4E09"}},
      {u"\u30A2\u30A4 ok", {u"\u30A2\u30A4", u" ", u"ok"}},
      {u"snake_case_9", {u"snake_case_9"}},
      {u"a  b", {u"a", u" ", u" ", u"b"}},
      {u"x", {u"x"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WordTexts(c.text), c.words) << std::string(c.text.begin(), c.text.end());
}

TEST(WordIteratorTest, SetAtFindsTheWordAroundAnIndex) {
  const std::u16string text = u"one don't 3.14 x";
  WordsPtr words(KL_CreateWordIterator());
  ASSERT_TRUE(words->SetString(CKL_WideString(text.data(), static_cast<int>(text.size()))));
  struct Case {
    KL_INT32 index, start, length;
  };
  const Case cases[] = {{0, 0, 3}, {2, 0, 3},   {3, 3, 1},   {7, 4, 5},
                        {6, 4, 5}, {11, 10, 4}, {12, 10, 4}, {15, 15, 1}};
  for (const Case& c : cases) {
    words->SetAt(c.index);
    EXPECT_EQ(words->GetWordStart(), c.start) << c.index;
    EXPECT_EQ(words->GetWordLength(), c.length) << c.index;
  }
  words->SetAt(5);
  CKL_WideString word;
  words->GetWord(word);
  EXPECT_EQ(word, CKL_WideString(u"don't"));
  EXPECT_FALSE(words->IsAtEnd(true));
  // Backwards from the last word.
  words->SetAt(15);
  EXPECT_TRUE(words->IsAtEnd(true));
  std::vector<KL_INT32> starts;
  do {
    starts.push_back(words->GetWordStart());
  } while (words->Next(true));
  EXPECT_EQ(starts, (std::vector<KL_INT32>{15, 14, 10, 9, 4, 3, 0}));
  EXPECT_TRUE(words->IsAtEnd(false));
}

// The boundaries of the Unicode word-break test file, compared line by line
// with the boundaries the iterator finds. Lines are skipped that hold code
// points beyond the BMP or assigned after Unicode 5.2; the lines where the
// later rules of the file give other boundaries are listed, each with the
// rules behind the difference, in data/wordbreak_known_differences.txt.
struct TestLine {
  int number;
  std::u16string text;
  std::set<KL_INT32> boundaries;
  std::vector<std::string> rules;  // at each position 0..n
};

std::vector<bool> AssignedBy52() {
  std::vector<bool> assigned(0x10000, false);
  std::ifstream in("/usr/share/unicode/DerivedAge.txt");
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    const size_t semi = line.find(';');
    if (semi == std::string::npos) continue;
    const std::string range = line.substr(0, semi);
    const double age = std::atof(line.substr(semi + 1).c_str());
    const unsigned long first = std::strtoul(range.c_str(), nullptr, 16);
    const size_t dots = range.find("..");
    const unsigned long last =
        dots == std::string::npos ? first : std::strtoul(range.c_str() + dots + 2, nullptr, 16);
    if (age > 5.25) continue;
    for (unsigned long c = first; c <= last && c < 0x10000; ++c) assigned[c] = true;
  }
  return assigned;
}

std::vector<TestLine> ReadTestFile(const std::vector<bool>& assigned, int* skipped) {
  std::vector<TestLine> lines;
  std::ifstream in("/usr/share/unicode/auxiliary/WordBreakTest.txt");
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    const size_t hash = raw.find('#');
    const std::string data = raw.substr(0, hash);
    if (data.find_first_not_of(" \t") == std::string::npos) continue;
    TestLine line;
    line.number = number;
    std::istringstream tokens(data);
    std::string token;
    bool usable = true;
    while (tokens >> token) {
      if (token == "\xC3\xB7") {  // ÷
        line.boundaries.insert(static_cast<KL_INT32>(line.text.size()));
      } else if (token != "\xC3\x97") {  // ×
        const unsigned long c = std::strtoul(token.c_str(), nullptr, 16);
        if (c > 0xFFFF || !assigned[c]) usable = false;
        line.text += static_cast<char16_t>(c);
      }
    }
    if (!usable) {
      ++*skipped;
      continue;
    }
    const std::string comment = hash == std::string::npos ? "" : raw.substr(hash);
    for (size_t at = comment.find('['); at != std::string::npos; at = comment.find('[', at + 1))
      line.rules.push_back("WB" + comment.substr(at + 1, comment.find(']', at) - at - 1));
    lines.push_back(line);
  }
  return lines;
}

std::set<KL_INT32> FoundBoundaries(const std::u16string& text) {
  std::set<KL_INT32> found;
  for (auto [start, length] : Words(text)) {
    found.insert(start);
    found.insert(start + length);
  }
  return found;
}

TEST(WordIteratorTest, AgreesWithTheUnicodeTestFileApartFromLaterRules) {
  const std::vector<bool> assigned = AssignedBy52();
  int skipped = 0;
  const std::vector<TestLine> lines = ReadTestFile(assigned, &skipped);
  if (lines.empty()) GTEST_SKIP() << "unicode-data is not installed";
  std::map<int, std::string> known;
  {
    std::ifstream in(XFA_FOUNDATION_DIR "/edit/tests/data/wordbreak_known_differences.txt");
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      known[std::atoi(line.c_str())] = line.substr(line.find(' ') + 1);
    }
  }
  std::ostringstream listing;
  int agree = 0;
  std::vector<int> new_passes;
  for (const TestLine& line : lines) {
    const std::set<KL_INT32> found = FoundBoundaries(line.text);
    if (found == line.boundaries) {
      ++agree;
      if (known.count(line.number)) new_passes.push_back(line.number);
      continue;
    }
    std::set<std::string> rules;
    for (KL_INT32 at = 0; at <= static_cast<KL_INT32>(line.text.size()); ++at) {
      if (found.count(at) != line.boundaries.count(at) &&
          static_cast<size_t>(at) < line.rules.size())
        rules.insert(line.rules[static_cast<size_t>(at)]);
    }
    std::string why;
    for (const std::string& rule : rules) why += (why.empty() ? "" : " ") + rule;
    listing << line.number << ' ' << why << '\n';
    EXPECT_TRUE(known.count(line.number)) << "line " << line.number << " differs (" << why << ")";
  }
  if (const char* out = std::getenv("PAGORY_WORDBREAK_DIFFERENCES"))
    std::ofstream(out) << listing.str();
  for (int number : new_passes) std::printf("word-break test line %d now agrees\n", number);
  EXPECT_GT(agree, 200);
  std::printf("word-break test: %d lines agree, %zu differ by later rules, %d skipped\n", agree,
              lines.size() - static_cast<size_t>(agree), skipped);
}

}  // namespace
