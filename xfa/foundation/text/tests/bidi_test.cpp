// Bidi ordering of a line: the documented cases, the pair sort, and the
// Unicode bidi test files for the cases without explicit embeddings.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "xfa/foundation/text/ckl_arabicshaper.h"
#include "xfa/foundation/text/kl_bidi.h"
#include "xfa/foundation/text/kl_charprops.h"

namespace bidi_test {

namespace {

const char kUcd[] = "/usr/share/unicode/";

std::vector<KL_BidiChar> Line(const std::u16string& text) {
  std::vector<KL_BidiChar> chars(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    chars[i].char_props = KL_GetCharProps(text[i]);
    chars[i].bidi_pos = static_cast<KL_INT16>(i);
  }
  return chars;
}

std::vector<int> Levels(const std::vector<KL_BidiChar>& chars) {
  std::vector<int> levels;
  for (const auto& c : chars) levels.push_back(c.bidi_level);
  return levels;
}

std::vector<int> Visual(const std::vector<KL_BidiChar>& chars) {
  std::vector<int> order;
  for (const auto& c : chars) order.push_back(c.bidi_pos);
  return order;
}

TEST(BidiTest, DocumentedCases) {
  auto latin = Line(u"abc def");
  KL_BidiResolveLine(latin.data(), static_cast<KL_INT32>(latin.size()), 0);
  for (size_t i = 0; i < latin.size(); ++i) {
    EXPECT_EQ(latin[i].bidi_pos, static_cast<int>(i));
    EXPECT_EQ(latin[i].bidi_order, static_cast<int>(i));
    EXPECT_EQ(latin[i].bidi_level, 0);
  }
  auto abc = Line(u"abc");
  KL_BidiResolveLine(abc.data(), 3, 1);
  EXPECT_EQ(Levels(abc), (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(Visual(abc), (std::vector<int>{0, 1, 2}));
  // Arabic letters then European digits at base 0: the letters are reversed,
  // the digits (EN after AL become AN) keep their order inside the run.
  auto arabic = Line(u"\u0628\u062A 12");
  KL_BidiResolveLine(arabic.data(), 5, 0);
  EXPECT_EQ(Levels(arabic), (std::vector<int>{1, 1, 1, 2, 2}));
  EXPECT_EQ(Visual(arabic), (std::vector<int>{3, 4, 2, 1, 0}));
  EXPECT_EQ(arabic[0].bidi_order, 4);
  // Trailing spaces of an RTL line go back to the base level.
  auto trailing = Line(u"\u05D0\u05D1  ");
  KL_BidiResolveLine(trailing.data(), 4, 0);
  EXPECT_EQ(Levels(trailing), (std::vector<int>{1, 1, 0, 0}));
  EXPECT_EQ(Visual(trailing), (std::vector<int>{1, 0, 2, 3}));
  // Classes go back to the stored ones.
  EXPECT_EQ(trailing[2].bidi_class, KL_BIDI_WS);
  // One character only gets the base level.
  auto one = Line(u"\u05D0");
  KL_BidiResolveLine(one.data(), 1, 1);
  EXPECT_EQ(one[0].bidi_level, 1);
}

TEST(BidiTest, SortPairsIsBoundedOnDescendingKeys) {
  const KL_INT32 n = 1000000;
  std::vector<KL_SortPair> pairs(n), expected;
  for (KL_INT32 i = 0; i < n; ++i) pairs[i] = {i, n - i};
  expected = pairs;
  std::stable_sort(expected.begin(), expected.end(),
                   [](const KL_SortPair& a, const KL_SortPair& b) { return a.key < b.key; });
  KL_SortPairs(pairs.data(), 0, n - 1);
  for (KL_INT32 i = 0; i < n; ++i) {
    ASSERT_EQ(pairs[i].index, expected[i].index);
    ASSERT_EQ(pairs[i].key, expected[i].key);
  }
  KL_SortPair few[] = {{0, 5}, {1, 3}, {2, 9}, {3, 1}};
  KL_SortPairs(few, 1, 2);  // only the inclusive range moves
  EXPECT_EQ(few[0].key, 5);
  EXPECT_EQ(few[1].key, 3);
  KL_SortPairs(few, 0, 3);
  EXPECT_EQ(few[0].index, 3);
  EXPECT_EQ(few[3].index, 2);
}

const char* const kClassNames[] = {"ON", "L", "R",  "AN", "EN",  "AL",  "NSM", "CS",  "ES", "ET",
                                   "BN", "S", "WS", "B",  "RLO", "RLE", "LRO", "LRE", "PDF"};

int ClassOf(const std::string& name) {
  for (int i = 0; i < 19; ++i) {
    if (name == kClassNames[i]) return i;
  }
  return -1;  // the isolates
}

// Compares levels (x ignored) and the order of the characters that have a
// level; returns an empty text when they agree.
std::string Compare(const std::vector<KL_BidiChar>& chars, const std::vector<std::string>& levels,
                    const std::vector<int>& order) {
  for (size_t i = 0; i < chars.size(); ++i) {
    if (levels[i] != "x" && std::stoi(levels[i]) != chars[i].bidi_level) return "levels";
  }
  std::vector<int> visual;
  for (const auto& c : chars) {
    if (levels[static_cast<size_t>(c.bidi_pos)] != "x") visual.push_back(c.bidi_pos);
  }
  return visual == order ? "" : "order";
}

struct KnownList {
  explicit KnownList(const char* name)
      : path(std::string(XFA_FOUNDATION_DIR "/text/tests/data/") + name) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream fields(line);
      std::string key;
      fields >> key;
      listed.insert(key);
    }
  }
  void Check(const std::map<std::string, std::string>& found, const char* header) {
    if (std::getenv("XFA_UPDATE_KNOWN_DIFFERENCES")) {
      std::ofstream out(path);
      out << header;
      for (const auto& [key, reason] : found) out << key << " " << reason << "\n";
    }
    std::vector<std::string> unexpected, agreeing;
    for (const auto& [key, reason] : found) {
      if (!listed.count(key)) unexpected.push_back(key);
    }
    for (const auto& key : listed) {
      if (!found.count(key)) agreeing.push_back(key);
    }
    EXPECT_TRUE(unexpected.empty())
        << unexpected.size() << " new differences, first " << unexpected.front();
    if (!agreeing.empty()) {
      std::printf("%zu listed cases now agree, first %s\n", agreeing.size(),
                  agreeing.front().c_str());
    }
  }
  std::string path;
  std::set<std::string> listed;
};

// Why this engine (the reference state machine of the Unicode 5 era) and
// today's algorithm part on a case, from its classes.
std::string ReasonFor(const std::vector<int>& classes) {
  bool has_b = false, has_s = false, has_bn = false, has_nsm = false;
  for (int c : classes) {
    has_b |= c == static_cast<int>(KL_BIDI_B);
    has_s |= c == static_cast<int>(KL_BIDI_S);
    has_bn |= c == static_cast<int>(KL_BIDI_BN);
    has_nsm |= c == static_cast<int>(KL_BIDI_NSM);
  }
  if (classes.size() < 2)
    return "a single character keeps the base level: the engine resolves lines of two or more";
  if (has_b) return "paragraph separator inside the line: today's X8/L1 end the paragraph there";
  if (has_bn) return "boundary neutrals: today's X9 removes them before W1-W7 and N1-N2";
  if (has_s) {
    return "segment separator: skipped like BN by the weak and neutral passes here, a neutral "
           "in today's rules";
  }
  if (has_nsm)
    return "non-spacing mark: today's W1 takes the previous type, the 5.x machine differs at run "
           "edges";
  return "weak or neutral resolution changed since the Unicode 5 reference machine";
}

TEST(BidiConformanceTest, BidiTestFileAsListed) {
  std::ifstream in(std::string(kUcd) + "BidiTest.txt");
  if (!in.good()) GTEST_SKIP() << "unicode-data is not installed";
  std::vector<std::string> levels;
  std::vector<int> order;
  std::map<std::string, std::string> found;
  int number = 0, compared = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("@Levels:", 0) == 0) {
      std::istringstream fields(line.substr(8));
      levels.clear();
      for (std::string l; fields >> l;) levels.push_back(l);
      continue;
    }
    if (line.rfind("@Reorder:", 0) == 0) {
      std::istringstream fields(line.substr(9));
      order.clear();
      for (int v; fields >> v;) order.push_back(v);
      continue;
    }
    const size_t semi = line.find(';');
    std::istringstream names(line.substr(0, semi));
    std::vector<int> classes;
    bool usable = true;
    for (std::string name; names >> name;) {
      const int cls = ClassOf(name);
      if (cls < 0 || cls >= static_cast<int>(KL_BIDI_RLO))
        usable = false;  // explicit codes and isolates
      classes.push_back(cls);
    }
    if (!usable || classes.size() != levels.size()) continue;
    const int bits = std::stoi(line.substr(semi + 1));
    for (int base : {0, 1}) {
      if (!(bits & (base ? 4 : 2))) continue;
      std::vector<KL_BidiChar> chars(classes.size());
      for (size_t i = 0; i < classes.size(); ++i) {
        chars[i].char_props = static_cast<KL_UINT32>(classes[i]) << KL_CHARPROPS_BIDI_SHIFT;
        chars[i].bidi_pos = static_cast<KL_INT16>(i);
      }
      KL_BidiResolveLine(chars.data(), static_cast<KL_INT32>(chars.size()), base);
      ++compared;
      const std::string result = Compare(chars, levels, order);
      if (!result.empty()) {
        found[std::to_string(number) + (base ? "R" : "L")] = result + ": " + ReasonFor(classes);
      }
    }
  }
  EXPECT_GT(compared, 10000);
  KnownList list("bidi_known_differences.txt");
  list.Check(found,
             "# BidiTest.txt cases (line number, L for base 0, R for base 1) where this engine\n"
             "# differs, with what differs and the rule change behind it. Written by the test\n"
             "# with XFA_UPDATE_KNOWN_DIFFERENCES=1.\n");
}

TEST(BidiConformanceTest, BidiCharacterTestFileAsListed) {
  std::ifstream in(std::string(kUcd) + "BidiCharacterTest.txt");
  std::ifstream brackets_file(std::string(kUcd) + "BidiBrackets.txt");
  if (!in.good() || !brackets_file.good()) GTEST_SKIP() << "unicode-data is not installed";
  std::set<unsigned long> brackets;
  for (std::string line; std::getline(brackets_file, line);) {
    if (!line.empty() && line[0] != '#') brackets.insert(std::stoul(line, nullptr, 16));
  }
  std::map<std::string, std::string> found;
  int number = 0, compared = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string f; std::getline(split, f, ';');) fields.push_back(f);
    if (fields.size() < 5) continue;
    const int direction = std::stoi(fields[1]);
    if (direction != 0 && direction != 1) continue;
    std::istringstream cps(fields[0]);
    std::u16string text;
    bool usable = true;
    std::vector<int> classes;
    for (std::string cp; cps >> cp;) {
      const unsigned long value = std::stoul(cp, nullptr, 16);
      if (value > 0xFFFF || brackets.count(value) || (value >= 0x2066 && value <= 0x2069)) {
        usable = false;
        break;
      }
      const KL_UINT32 props = KL_GetCharProps(static_cast<char16_t>(value));
      if (KL_GetLineBreakClass(props) == KL_LB_NONE || KL_GetBidiClass(props) >= KL_BIDI_RLO) {
        usable = false;
        break;
      }
      text += static_cast<char16_t>(value);
      classes.push_back(static_cast<int>(KL_GetBidiClass(props)));
    }
    if (!usable) continue;
    std::istringstream level_fields(fields[3]), order_fields(fields[4]);
    std::vector<std::string> levels;
    for (std::string l; level_fields >> l;) levels.push_back(l);
    std::vector<int> order;
    for (int v; order_fields >> v;) order.push_back(v);
    if (levels.size() != text.size()) continue;
    auto chars = Line(text);
    KL_BidiResolveLine(chars.data(), static_cast<KL_INT32>(chars.size()), direction);
    ++compared;
    const std::string result = Compare(chars, levels, order);
    if (!result.empty()) found[std::to_string(number)] = result + ": " + ReasonFor(classes);
  }
  // Nearly every line of this file holds paired brackets; the few without
  // are compared.
  EXPECT_GT(compared, 0);
  KnownList list("bidi_character_known_differences.txt");
  list.Check(
      found,
      "# BidiCharacterTest.txt lines where this engine differs, with what differs and\n"
      "# the rule change behind it. Written by the test with XFA_UPDATE_KNOWN_DIFFERENCES=1.\n");
}

}  // namespace

namespace {

// 200 Arabic and mixed Arabic, Latin and digit lines, shaped by the shaper
// with their logical neighbours, ordered at base level 0 and 1 and mirrored
// at odd levels, against fribidi. The lam-alef filler U+FEFF is dropped from
// both sides: fribidi shapes after reordering and so puts the ligature and
// its filler the other way round, and the filler is never drawn.
std::u16string ShapeAndOrder(const std::u16string& text, int base, CKL_ArabicShaper* shaper) {
  std::vector<KL_BidiChar> chars(text.size());
  std::u16string shaped(text.size(), u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t previous = i ? text[i - 1] : 0xFEFF;
    const char16_t next = i + 1 < text.size() ? text[i + 1] : 0xFEFF;
    shaped[i] = shaper->GetShapedCharCode(text[i], previous, next);
    chars[i].char_props = KL_GetCharProps(text[i]);
    chars[i].bidi_pos = static_cast<KL_INT16>(i);
  }
  KL_BidiResolveLine(chars.data(), static_cast<KL_INT32>(chars.size()), base);
  std::u16string visual;
  for (const auto& c : chars) {
    const auto logical = static_cast<size_t>(c.bidi_pos);
    const bool odd = chars[logical].bidi_level & 1;
    const char16_t shown =
        KL_MapCharForLayout(shaped[logical], KL_GetCharProps(shaped[logical]), odd, false);
    if (shown != 0xFEFF) visual += shown;
  }
  return visual;
}

std::string Utf8(const std::u16string& text) {
  return std::string(CKL_WideString(text.data(), static_cast<int>(text.size())).UTF8Encode());
}

TEST(ShapedLineTest, AgreesWithFribidiAsListed) {
  if (std::system("fribidi --version > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "fribidi (libfribidi-bin) is not installed";
  }
  std::mt19937 random(52);
  const std::u16string arabic =
      u"\u0621\u0622\u0623\u0624\u0625\u0626\u0627\u0628\u0629\u062A\u062B\u062C\u062D\u062E"
      u"\u062F\u0630\u0631\u0632\u0633\u0634\u0635\u0636\u0637\u0638\u0639\u063A\u0641\u0642"
      u"\u0643\u0644\u0644\u0644\u0645\u0646\u0647\u0648\u0649\u064A";
  std::vector<std::u16string> lines;
  for (int n = 0; n < 200; ++n) {
    std::u16string line;
    const int words = 1 + static_cast<int>(random() % 6);
    for (int w = 0; w < words; ++w) {
      if (w) line += random() % 5 ? u" " : u", ";
      const int kind = n < 60 ? 0 : static_cast<int>(random() % 4);  // the first 60 all Arabic
      const int length = 1 + static_cast<int>(random() % 6);
      for (int k = 0; k < length; ++k) {
        if (kind <= 1) {
          line += arabic[random() % arabic.size()];
        } else if (kind == 2) {
          line += static_cast<char16_t>(u'a' + random() % 26);
        } else {
          line += static_cast<char16_t>(u'0' + random() % 10);
        }
      }
      if (random() % 8 == 0) line = u"(" + line + u")";
    }
    lines.push_back(line);
  }
  const std::string input = testing::TempDir() + "xfa_fribidi_in.txt";
  {
    std::ofstream out(input, std::ios::binary);
    for (const auto& line : lines) out << Utf8(line) << "\n";
  }
  CKL_ArabicShaper* shaper = KL_CreateArabicShaper();
  std::map<std::string, std::string> found;
  for (int base : {0, 1}) {
    const std::string command =
        std::string("fribidi --charset UTF-8 --nopad ") + (base ? "--rtl " : "--ltr ") + input;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;) output.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0);
    std::istringstream theirs(output);
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string line;
      ASSERT_TRUE(static_cast<bool>(std::getline(theirs, line)));
      CKL_WideString wide = CKL_WideString::FromUTF8(line.data(), static_cast<int>(line.size()));
      std::u16string expected;
      for (int k = 0; k < wide.GetLength(); ++k) {
        if (wide[k] != 0xFEFF) expected += wide[k];
      }
      if (ShapeAndOrder(lines[i], base, shaper) != expected) {
        const bool brackets = lines[i].find_first_of(u"()") != std::u16string::npos;
        found[std::to_string(i) + (base ? "R" : "L")] =
            (brackets ? std::string("paired brackets (fribidi resolves them together, a rule of "
                                    "Unicode 6.3): ")
                      : std::string("other: ")) +
            Utf8(lines[i]);
      }
    }
  }
  shaper->Release();
  std::remove(input.c_str());
  KnownList list("fribidi_known_differences.txt");
  list.Check(found,
             "# Generated lines (index, L for base 0, R for base 1) where shaping and ordering\n"
             "# differ from fribidi, with the reason and the line. Written by the test with\n"
             "# XFA_UPDATE_KNOWN_DIFFERENCES=1.\n");
}

}  // namespace

}  // namespace bidi_test
