// The text forms of numbers against Python's printf and float(), over a
// seeded set of doubles and number texts that a committed script writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "xfa/formcalc/fm_numtext.h"
#include "xfa/formcalc/tests/fm_assembler.h"

namespace {

double FromHex(const std::string& hex) {
  uint64_t bits = std::stoull(hex, nullptr, 16);
  double number;
  std::memcpy(&number, &bits, sizeof(number));
  return number;
}

std::string ToHex(double number) {
  uint64_t bits;
  std::memcpy(&bits, &number, sizeof(bits));
  char text[17];
  std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(bits));
  return text;
}

TEST(FormcalcNumberTextGoldenTest, MatchesPythonFormattingAndParsing) {
  if (std::system("python3 --version > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "python3 is not installed";
  }
  std::string golden = testing::TempDir() + "fm_numtext_golden.txt";
  std::string command =
      std::string("python3 ") + PAGORY_TEST_DATA + "/make_numtext_golden.py " + golden;
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(golden);
  std::string line;
  int numbers = 0;
  int texts = 0;
  int failures = 0;
  while (std::getline(in, line) && failures < 20) {
    std::vector<std::string> fields;
    std::stringstream split(line);
    std::string field;
    while (std::getline(split, field, '\t')) fields.push_back(field);
    if (fields[0] == "N") {
      ASSERT_EQ(fields.size(), 5u) << line;
      double number = FromHex(fields[1]);
      std::string formatted = U8(FM_FormatNumber(number));
      std::string fixed = U8(FM_FormatDecimal(number, std::stoi(fields[3])));
      if (formatted != fields[2] || fixed != fields[4]) {
        ADD_FAILURE() << line << "\n got " << formatted << " and " << fixed;
        ++failures;
      }
      ++numbers;
    } else {
      ASSERT_EQ(fields.size(), 3u) << line;
      std::string parsed = ToHex(FM_ParseNumber(U16(fields[1])));
      if (parsed != fields[2]) {
        ADD_FAILURE() << "'" << fields[1] << "' read as " << parsed << ", want " << fields[2];
        ++failures;
      }
      ++texts;
    }
  }
  EXPECT_EQ(numbers, 100000);
  EXPECT_EQ(texts, 10000);
}

}  // namespace
