// The calendar against Python's datetime: every day of 1900 to 2100 and
// random days up to 9999-12-31, their day numbers, dates and weekdays; and
// date numbers through the FormCalc engine. Skipped without python3.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "xfa/formcalc/fm_engine.h"
#include "xfa/formcalc/fm_scriptrunner.h"
#include "xfa/formcalc/picture/cxfa_date.h"
#include "xfa/formcalc/picture/xfa_locale.h"

namespace {

constexpr int kLastDay = 2958464;  // 9999-12-31

// Python's year, month, day and weekday of each day number.
std::vector<std::string> PythonDates(const std::vector<int>& numbers) {
  char dir[] = "/tmp/datetime_python_XXXXXX";
  if (!mkdtemp(dir)) return {};
  const std::string base = dir;
  {
    std::ofstream in(base + "/in.txt");
    for (int n : numbers) in << n << "\n";
    std::ofstream py(base + "/run.py");
    py << "import sys, datetime\n"
          "out = []\n"
          "for line in open(sys.argv[1]):\n"
          "    d = datetime.date.fromordinal(int(line) + 693595)\n"
          "    out.append('%d %d %d %d' % (d.year, d.month, d.day, d.isoweekday() % 7))\n"
          "print('\\n'.join(out))\n";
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

TEST(XfaDatePython, DayNumbersAndWeekdays) {
  if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  std::vector<int> numbers;
  const int end2100 = CXFA_Date(2100, 12, 31).ToDayNumber();
  for (int n = 1; n <= end2100; ++n) numbers.push_back(n);
  std::mt19937 random(117);
  std::uniform_int_distribution<int> day(1, kLastDay);
  for (int i = 0; i < 100000; ++i) numbers.push_back(day(random));
  numbers.push_back(kLastDay);
  const std::vector<std::string> lines = PythonDates(numbers);
  ASSERT_EQ(lines.size(), numbers.size());
  int failures = 0;
  for (size_t i = 0; i < numbers.size() && failures < 10; ++i) {
    int year, month, day_of_month, weekday;
    ASSERT_EQ(std::sscanf(lines[i].c_str(), "%d %d %d %d", &year, &month, &day_of_month, &weekday),
              4);
    const CXFA_Date expected(year, month, day_of_month);
    CXFA_Date date;
    date.FromDayNumber(numbers[i]);
    const bool ok = date == expected && expected.ToDayNumber() == numbers[i] &&
                    XFA_DayOfWeek(year, month, day_of_month) == weekday;
    EXPECT_TRUE(ok) << "day " << numbers[i] << ": " << lines[i];
    failures += !ok;
  }
}

TEST(XfaDatePython, FormcalcDateNumbersInvertEachOther) {
  CXFA_BuiltinLocaleProvider locales;
  FM_SetLocaleProvider(&locales);
  // Every day to 2100, then every 97th day to the last; the script counts
  // the days that do not come back.
  const std::string script =
      "var bad = 0\n"
      "for var i = 1 upto " +
      std::to_string(CXFA_Date(2100, 12, 31).ToDayNumber()) +
      " do\n"
      "  if (isodate2num(num2date(i, \"YYYY-MM-DD\")) <> i) then bad = bad + 1 endif\n"
      "endfor\n"
      "for var j = 73415 upto " +
      std::to_string(kLastDay) +
      " step 97 do\n"
      "  if (isodate2num(num2date(j, \"YYYYMMDD\")) <> j) then bad = bad + 1 endif\n"
      "endfor\n"
      "concat(bad, \" \", num2date(" +
      std::to_string(kLastDay) +
      ", \"YYYY-MM-DD\"), \"|\", "
      "num2date(1e15, \"YYYY-MM-DD\"), \"|\")";
  FM_ScriptOutcome outcome = FM_RunStandalone(FM_Utf8ToUtf16(script), 0);
  FM_SetLocaleProvider(nullptr);
  ASSERT_EQ(outcome.status, FM_ScriptOutcome::kDone) << FM_Utf16ToUtf8(outcome.error);
  EXPECT_EQ(FM_Utf16ToUtf8(outcome.result), "0 9999-12-31||");
}

}  // namespace
