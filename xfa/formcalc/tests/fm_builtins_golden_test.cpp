// round and the URL methods against Python, over a seeded set that a
// committed script writes; the entity table against Python's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "xfa/formcalc/fm_builtins_imp.h"
#include "xfa/formcalc/tests/fm_assembler.h"

namespace fm_builtins_golden_test {

namespace {

double FromHex(const std::string& hex) {
  uint64_t bits = std::stoull(hex, nullptr, 16);
  double number;
  std::memcpy(&number, &bits, sizeof(number));
  return number;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool HavePython() { return std::system("python3 --version > /dev/null 2>&1") == 0; }

TEST(FormcalcBuiltinsGoldenTest, RoundUrlAndStrMatchPython) {
  if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
  std::string golden = testing::TempDir() + "fm_builtins_golden.txt";
  std::string command =
      std::string("python3 ") + PAGORY_TEST_DATA + "/make_builtin_golden.py " + golden;
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(golden);
  std::string line;
  int rounds = 0;
  int urls = 0;
  int strs = 0;
  int failures = 0;
  while (std::getline(in, line) && failures < 20) {
    std::vector<std::string> fields;
    std::stringstream split(line);
    std::string field;
    while (std::getline(split, field, '\t')) fields.push_back(field);
    if (fields[0] == "R") {
      ASSERT_EQ(fields.size(), 4u) << line;
      CFormcalc_Value args[2];
      args[0].SetNumber(FromHex(fields[1]));
      args[1].SetNumber(std::stoi(fields[2]));
      CFormcalc_Value result;
      FM_Round(nullptr, nullptr, nullptr, &result, 2, args);
      std::string text = U8(result.ToStringValue().View());
      if (text != fields[3]) {
        ADD_FAILURE() << line << "\n got " << text;
        ++failures;
      }
      ++rounds;
    } else if (fields[0] == "S") {
      CFormcalc_Value args[3];
      args[0].SetNumber(FromHex(fields[1]));
      args[1].SetNumber(std::stoi(fields[2]));
      args[2].SetNumber(std::stoi(fields[3]));
      CFormcalc_Value result;
      FM_Str(nullptr, nullptr, nullptr, &result, 3, args);
      std::string expected = fields.size() > 4 ? fields[4] : "";
      std::string got = U8(result.ToStringValue().View());
      if (got != expected) {
        ADD_FAILURE() << line << "\n got '" << got << "'";
        ++failures;
      }
      ++strs;
    } else {
      std::string expected = fields.size() > 2 ? fields[2] : "";
      std::u16string text;
      for (size_t i = 0; i + 1 < fields[1].size(); i += 2) {
        text.push_back(static_cast<char16_t>(std::stoi(fields[1].substr(i, 2), nullptr, 16)));
      }
      CFormcalc_Value args[2];
      args[0].SetString(text);
      args[1].SetString(u"url");
      CFormcalc_Value encoded;
      FM_Encode(nullptr, nullptr, nullptr, &encoded, 2, args);
      std::string got = U8(encoded.ToStringValue().View());
      args[0].SetString(encoded.ToStringValue());
      CFormcalc_Value decoded;
      FM_Decode(nullptr, nullptr, nullptr, &decoded, 2, args);
      if (got != expected || std::u16string(decoded.ToStringValue().View()) != text) {
        ADD_FAILURE() << line << "\n got " << got;
        ++failures;
      }
      ++urls;
    }
  }
  EXPECT_EQ(rounds, 100000);
  EXPECT_EQ(urls, 2000);
  EXPECT_EQ(strs, 20000);
}

TEST(FormcalcBuiltinsGoldenTest, EntityTableIsTheGeneratedOne) {
  if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
  std::string fresh = testing::TempDir() + "fm_entities_table.inc";
  std::string tools = std::string(PAGORY_TEST_DATA) + "/../../tools";
  std::string command = "cd " + tools + " && python3 make_entities.py > " + fresh;
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(Slurp(fresh), Slurp(tools + "/../fm_entities_table.inc"));
}

TEST(FormcalcBuiltinsGoldenTest, MarkupEncodingRoundTrips) {
  std::u16string text;
  for (char16_t unit = 1; unit < 0x2700; ++unit) text.push_back(unit);
  for (const char16_t* kind : {u"html", u"xml"}) {
    CFormcalc_Value args[2];
    args[0].SetString(text);
    args[1].SetString(kind);
    CFormcalc_Value encoded;
    FM_Encode(nullptr, nullptr, nullptr, &encoded, 2, args);
    args[0].SetString(encoded.ToStringValue());
    CFormcalc_Value decoded;
    FM_Decode(nullptr, nullptr, nullptr, &decoded, 2, args);
    EXPECT_TRUE(std::u16string(decoded.ToStringValue().View()) == text) << U8(kind);
  }
}

}  // namespace

namespace {

TEST(FormcalcBuiltinsGoldenTest, FinanceMatchesPythonReference) {
  if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
  std::string golden = testing::TempDir() + "fm_finance_golden.txt";
  std::string command =
      std::string("python3 ") + PAGORY_TEST_DATA + "/make_finance_golden.py " + golden;
  ASSERT_EQ(std::system(command.c_str()), 0);
  using Handler = int (*)(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*,
                          CFormcalc_Value*, int, CFormcalc_Value*);
  const std::pair<const char*, Handler> handlers[] = {
      {"pmt", FM_Pmt},   {"pv", FM_PV},   {"fv", FM_FV},   {"cterm", FM_CTerm}, {"term", FM_Term},
      {"rate", FM_Rate}, {"npv", FM_NPV}, {"apr", FM_Apr}, {"ipmt", FM_IPmt},   {"ppmt", FM_PPmt}};
  std::ifstream in(golden);
  std::string line;
  int checked = 0;
  int failures = 0;
  while (std::getline(in, line) && failures < 20) {
    std::istringstream fields(line);
    std::string name;
    double tolerance, expected;
    fields >> name >> tolerance >> expected;
    std::vector<double> numbers;
    for (double number; fields >> number;) numbers.push_back(number);
    Handler handler = nullptr;
    for (const auto& [label, function] : handlers) {
      if (name == label) handler = function;
    }
    ASSERT_NE(handler, nullptr) << line;
    std::vector<CFormcalc_Value> args(numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i) args[i].SetNumber(numbers[i]);
    CFormcalc_Value result;
    handler(nullptr, nullptr, nullptr, &result, static_cast<int>(args.size()), args.data());
    double got = result.ToNumber();
    double scale = std::max(1.0, std::fabs(expected));
    if (!(std::fabs(got - expected) <= tolerance * scale)) {
      ADD_FAILURE() << line << "\n got " << got;
      ++failures;
    }
    ++checked;
  }
  EXPECT_EQ(checked, 10000);
}

}  // namespace

}  // namespace fm_builtins_golden_test
