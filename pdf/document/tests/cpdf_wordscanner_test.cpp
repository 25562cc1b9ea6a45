#include "pdf/document/cpdf_wordscanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Words(const std::string& text) {
  CPDF_WordScanner scanner(CKL_ByteStringView(text.data(), static_cast<int>(text.size())));
  std::vector<std::string> words;
  for (CKL_ByteStringView word = scanner.NextWord(); !word.IsEmpty(); word = scanner.NextWord())
    words.emplace_back(word.GetPtr(), word.GetLength());
  return words;
}

TEST(WordScannerTest, SplitsWords) {
  struct Case {
    std::string text;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"/Helv 12 Tf 0 g", {"/Helv", "12", "Tf", "0", "g"}},
      {"12 /F1", {"12", "/F1"}},
      {"(a(b)c\\)d) Tj", {"(a(b)c\\)d)", "Tj"}},
      {"<</A 1>>", {"<<", "/A", "1", ">>"}},
      {"<48 65> Tj", {"<48 65>", "Tj"}},
      {"% note\r/Name", {"/Name"}},
      {"% note\n%more\n 1 % tail", {"1"}},
      {"/A/B//C", {"/A", "/B", "/", "/C"}},
      {"[1 2.5]{q}", {"[", "1", "2.5", "]", "{", "q", "}"}},
      {std::string("a\x80"
                   "b\0c",
                   5),
       {"a", "b", "c"}},
      {"1 0 0 1 0 0 cm", {"1", "0", "0", "1", "0", "0", "cm"}},
      // Unterminated strings run to the end of the data.
      {"(open ( paren", {"(open ( paren"}},
      {"x <41", {"x", "<41"}},
      {"(\\", {"(\\"}},
      {"   ", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Words(c.text), c.words) << c.text;
}

TEST(WordScannerTest, WordsPointIntoTheData) {
  const char text[] = "0 g /Helv 12 Tf";
  CPDF_WordScanner scanner(text);
  scanner.NextWord();
  scanner.NextWord();
  CKL_ByteStringView name = scanner.NextWord();
  EXPECT_EQ(name.GetPtr(), text + 4);
  EXPECT_EQ(name.GetLength(), 5);
}

TEST(WordScannerTest, SkipPastToken) {
  CPDF_WordScanner scanner("/Helv 12 Tf 0 g");
  EXPECT_TRUE(scanner.SkipPastToken("Tf"));
  EXPECT_EQ(scanner.NextWord(), CKL_ByteStringView("0"));
  EXPECT_FALSE(scanner.SkipPastToken("Tf"));
  EXPECT_TRUE(scanner.NextWord().IsEmpty());

  // Only whole words count.
  CPDF_WordScanner partial("Tfx Tf");
  EXPECT_TRUE(partial.SkipPastToken("Tf"));
  EXPECT_TRUE(partial.NextWord().IsEmpty());
}

TEST(WordScannerTest, SeekOperands) {
  struct Case {
    const char* text;
    const char* token;
    int n;
    bool found;
    std::vector<std::string> next;  // the words that follow
  };
  const Case cases[] = {
      {"0 g /Helv 12 Tf", "Tf", 2, true, {"/Helv", "12", "Tf"}},
      // The first Tf has one word before it and is passed over.
      {"12 Tf /Helv 10 Tf", "Tf", 2, true, {"/Helv", "10", "Tf"}},
      {"/Helv 12 Tf", "Tf", 2, true, {"/Helv", "12"}},
      {"1 0 0 rg", "rg", 3, true, {"1", "0", "0", "rg"}},
      {"q 1 0 0 1 5 7 cm Q", "cm", 6, true, {"1", "0", "0", "1", "5", "7", "cm", "Q"}},
      {"(a b) Tj", "Tj", 1, true, {"(a b)", "Tj"}},
      {"g", "g", 0, true, {"g"}},
      {"12 Tf", "Tf", 2, false, {}},
      {"/Helv 12 Tf", "Tz", 2, false, {}},
      {"/Helv 12 Tf", "Tf", -1, false, {}},
      // More operands than fit the scanner's inline ring.
      {"1 2 3 4 5 6 7 8 9 10 11 op", "op", 10, true, {"2", "3"}},
  };
  for (const Case& c : cases) {
    CPDF_WordScanner scanner(c.text);
    EXPECT_EQ(scanner.SeekOperands(c.token, c.n), c.found) << c.text;
    if (!c.found) continue;
    for (const std::string& expected : c.next) {
      CKL_ByteStringView word = scanner.NextWord();
      EXPECT_EQ(std::string(word.GetPtr(), word.GetLength()), expected) << c.text;
    }
  }
}

}  // namespace
