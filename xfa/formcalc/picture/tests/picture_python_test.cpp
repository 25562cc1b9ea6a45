// Number texts against Python's formatting of the same doubles: the
// canonical "%.8G" text, the grouped plain fallback and simple grouped
// pictures. Skipped without python3.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "xfa/formcalc/picture/cxfa_fixeddecimal.h"
#include "xfa/formcalc/picture/tests/picture_test_util.h"

namespace picture_python_test {

namespace {

// Runs a Python script over lines of hex floats; one output line each.
std::vector<std::string> RunPython(const std::string& script, const std::vector<double>& values) {
  char dir[] = "/tmp/picture_python_XXXXXX";
  if (!mkdtemp(dir)) return {};
  const std::string base = dir;
  {
    std::ofstream in(base + "/in.txt");
    char buffer[64];
    for (double v : values) {
      std::snprintf(buffer, sizeof(buffer), "%a\n", v);
      in << buffer;
    }
    std::ofstream py(base + "/run.py");
    py << "import sys\nfor line in open(sys.argv[1]):\n    v = float.fromhex(line.strip())\n    "
       << script << "\n";
  }
  const std::string command =
      "python3 " + base + "/run.py " + base + "/in.txt > " + base + "/out.txt 2>/dev/null";
  std::vector<std::string> lines;
  if (std::system(command.c_str()) == 0) {
    std::ifstream out(base + "/out.txt");
    for (std::string line; std::getline(out, line);) lines.push_back(line);
  }
  std::system(("rm -rf " + base).c_str());
  return lines;
}

bool HavePython() { return std::system("python3 -c pass >/dev/null 2>&1") == 0; }

std::vector<double> RandomDoubles(int count, double low_exponent, double high_exponent, int seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> exponent(low_exponent, high_exponent);
  std::vector<double> values;
  for (int i = 0; i < count; ++i) {
    double v = std::pow(10.0, exponent(random));
    if (i % 7 == 0) v = std::round(v * 100) / 100;  // exact cents: halfway cases
    if (random() % 2) v = -v;
    // The fixed-decimal form keeps 32 fraction bits; compare what it holds.
    values.push_back(CXFA_FixedDecimal(v).ToDouble());
  }
  return values;
}

TEST(PicturePython, CanonicalText) {
  if (!HavePython()) GTEST_SKIP() << "python3 not found";
  const std::vector<double> values = RandomDoubles(100000, -6, 18, 1);
  const std::vector<std::string> expected = RunPython("print('%.8G' % v)", values);
  ASSERT_EQ(expected.size(), values.size());
  int failures = 0;
  for (size_t i = 0; i < values.size() && failures < 10; ++i) {
    std::string got = U8(CXFA_FixedDecimal(values[i]).ToText());
    if (got != expected[i]) {
      ++failures;
      ADD_FAILURE() << values[i] << ": " << got << " vs " << expected[i];
    }
  }
}

TEST(PicturePython, GroupedFallbackAndSimplePictures) {
  if (!HavePython()) GTEST_SKIP() << "python3 not found";
  const std::vector<double> values = RandomDoubles(20000, -3, 9, 2);
  // "zz9.999" cannot hold these, so the grouped fallback with three
  // decimals answers (trim is off: the last symbol is "9").
  const std::vector<std::string> fallback = RunPython("print(format(v, ',.3f'))", values);
  const std::vector<std::string> simple = RunPython("print(format(v, ',.2f'))", values);
  ASSERT_EQ(fallback.size(), values.size());
  ASSERT_EQ(simple.size(), values.size());
  int failures = 0;
  int fitted = 0;
  for (size_t i = 0; i < values.size() && failures < 10; ++i) {
    CXFA_FixedDecimal value(values[i]);
    if (value.IsZero() || std::fabs(values[i]) < 1) continue;  // zero body; the sign of (-1, 0)
    bool fell_back = false;
    std::string got = U8(value.FormatWithPicture(u"v", u"9.999", nullptr, false, &fell_back));
    if (fell_back && got != fallback[i]) {
      ++failures;
      ADD_FAILURE() << values[i] << ": " << got << " vs " << fallback[i];
    }
    got = U8(value.FormatWithPicture(u"v", u"sz,zzz,zz9.99", nullptr, false, &fell_back));
    if (!fell_back) {
      ++fitted;
      if (got != simple[i]) {
        ++failures;
        ADD_FAILURE() << values[i] << ": " << got << " vs " << simple[i];
      }
    }
  }
  EXPECT_GT(fitted, 10000);
}

}  // namespace

}  // namespace picture_python_test
