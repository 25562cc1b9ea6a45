#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "xfa/foundation/edit/ckl_texteditengine.h"
#include "xfa/foundation/edit/tests/edit_test_support.h"

namespace texteditfind_test {

namespace {

std::vector<KL_INT32> FindAll(CKL_TextEditEngine& engine, const std::u16string& pattern,
                              KL_INT32 start, KL_UINT32 flags) {
  CKL_FindContext* context = engine.BeginFind(
      CKL_WideString(pattern.data(), static_cast<int>(pattern.size())), start, flags);
  std::vector<KL_INT32> found;
  if (!context) return found;
  for (KL_INT32 at = engine.FindNext(context); at >= 0; at = engine.FindNext(context))
    found.push_back(at);
  engine.EndFind(context);
  return found;
}

EnginePtr EngineWith(const std::u16string& text) {
  EnginePtr engine(KL_CreateTextEditEngine());
  engine->SetText(CKL_WideString(text.data(), static_cast<int>(text.size())));
  return engine;
}

TEST(TextEditFindTest, SubstringsAfterTheStartByTheirLastCharacter) {
  EnginePtr engine = EngineWith(u"abcabcab");
  EXPECT_EQ(FindAll(*engine, u"abc", 0, 0), (std::vector<KL_INT32>{5}));
  EXPECT_EQ(FindAll(*engine, u"ab", 0, 0), (std::vector<KL_INT32>{4, 7}));
  EXPECT_EQ(FindAll(*engine, u"ABC", 0, KL_TEXTEDIT_FIND_CASE), (std::vector<KL_INT32>{5}));
  EXPECT_TRUE(FindAll(*engine, u"ABC", 0, 0).empty());
  EXPECT_TRUE(FindAll(*engine, u"", 0, 0).empty());
  EnginePtr overlapping = EngineWith(u"xaaaa");
  EXPECT_EQ(FindAll(*overlapping, u"aa", 0, 0), (std::vector<KL_INT32>{2, 3, 4}));
}

TEST(TextEditFindTest, WholeWordsStandAlone) {
  EnginePtr engine = EngineWith(u"x cat concat cats Cat cat.");
  EXPECT_EQ(FindAll(*engine, u"cat", 0,
                    KL_TEXTEDIT_FIND_WHOLEWORD | KL_TEXTEDIT_FIND_FORWARD | KL_TEXTEDIT_FIND_CASE),
            (std::vector<KL_INT32>{2, 22}));
  EXPECT_EQ(FindAll(*engine, u"cat", 0, KL_TEXTEDIT_FIND_WHOLEWORD | KL_TEXTEDIT_FIND_FORWARD),
            (std::vector<KL_INT32>{2, 18, 22}));
  // The text's last word, also with the line feed as paragraph mark.
  KL_TextEditParams params;
  params.paragraph_char = 0x000A;
  EnginePtr fed(KL_CreateTextEditEngine());
  fed->SetParams(params);
  fed->SetText(u"find me");
  EXPECT_EQ(FindAll(*fed, u"me", 0, KL_TEXTEDIT_FIND_WHOLEWORD | KL_TEXTEDIT_FIND_FORWARD),
            (std::vector<KL_INT32>{5}));
  // Backwards from the end.
  EXPECT_EQ(FindAll(*engine, u"cat", 25, KL_TEXTEDIT_FIND_WHOLEWORD),
            (std::vector<KL_INT32>{22, 18, 2}));
}

std::string Hex(const std::u16string& text) {
  std::string out;
  char unit[8];
  for (char16_t c : text) {
    std::snprintf(unit, sizeof unit, "%s%x", out.empty() ? "" : ".", static_cast<unsigned>(c));
    out += unit;
  }
  return out;
}

// Random texts and patterns over a small alphabet against str.find.
TEST(TextEditFindTest, SubstringsMatchAPythonReference) {
  std::mt19937 random(1234);
  const std::u16string alphabet = u"abAB\u00E9";
  auto text_of = [&](size_t length) {
    std::u16string text;
    for (size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    return text;
  };
  struct Case {
    std::u16string text, pattern;
    KL_INT32 start;
    bool ignore_case;
  };
  std::vector<Case> cases;
  std::ostringstream input;
  for (int i = 0; i < 10000; ++i) {
    Case c;
    c.text = text_of(random() % 40 + 1);
    c.pattern = text_of(random() % 4);
    c.start = static_cast<KL_INT32>(random() % c.text.size());
    c.ignore_case = random() % 2;
    input << c.ignore_case << ' ' << c.start << ' ' << Hex(c.text) << ' ' << Hex(c.pattern) << '\n';
    cases.push_back(c);
  }
  // Named per process: test runs may overlap.
  const std::string stem = testing::TempDir() + "edit_find_" + std::to_string(getpid());
  const std::string in_path = stem + "_cases.txt";
  const std::string out_path = stem + "_answers.txt";
  std::ofstream(in_path) << input.str();
  const std::string command =
      "python3 " XFA_FOUNDATION_DIR "/edit/tests/find_reference.py < " + in_path + " > " + out_path;
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "python3 is not available";
  std::ifstream answers(out_path);
  std::remove(in_path.c_str());
  EnginePtr engine(KL_CreateTextEditEngine());
  for (const Case& c : cases) {
    std::string line;
    ASSERT_TRUE(std::getline(answers, line));
    std::vector<KL_INT32> expected;
    std::istringstream numbers(line);
    for (KL_INT32 n; numbers >> n;) expected.push_back(n);
    engine->SetText(CKL_WideString(c.text.data(), static_cast<int>(c.text.size())));
    ASSERT_EQ(FindAll(*engine, c.pattern, c.start, c.ignore_case ? KL_TEXTEDIT_FIND_CASE : 0),
              expected)
        << Hex(c.text) << " / " << Hex(c.pattern) << " from " << c.start;
  }
  std::remove(out_path.c_str());
}

}  // namespace

}  // namespace texteditfind_test
