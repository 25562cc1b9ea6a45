// The date arithmetic, local time and the date text parser against node's
// Date on random inputs, in the zone the test runs in (TZ), and round trips
// of the text forms. Skipped with a message when node is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "js/engine/js_date.h"
#include "js/engine/js_time.h"

namespace js_date_node_test {

using namespace JSTime;

bool HaveNode() { return std::system("node --version > /dev/null 2>&1") == 0; }

// Runs a node program over an input file, one result line per input line.
std::vector<std::string> RunNode(const std::string& program, const std::string& input) {
  char dir_template[] = "/tmp/js_date_node_XXXXXX";
  std::vector<std::string> lines;
  const char* dir = mkdtemp(dir_template);
  if (!dir) return lines;
  std::string script_path = std::string(dir) + "/run.js";
  std::string input_path = std::string(dir) + "/input.txt";
  std::ofstream(script_path) << "const fs = require('fs');\n"
                             << "const lines = fs.readFileSync(process.argv[2], 'utf8')"
                                ".split('\\n').filter(l => l.length);\n"
                             << "const out = [];\n"
                             << "for (const line of lines) { const a = line.split('|');\n"
                             << program << "\n}\n"
                             << "process.stdout.write(out.join('\\n') + '\\n');\n";
  std::ofstream(input_path) << input;
  std::string command = "node " + script_path + " " + input_path;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe) {
    std::string text;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
  }
  std::remove(script_path.c_str());
  std::remove(input_path.c_str());
  rmdir(dir);
  return lines;
}

std::string Num(double x) {
  if (std::isnan(x)) return "NaN";
  char text[64];
  std::snprintf(text, sizeof(text), "%.17g", x);
  return text;
}

double Parse(const std::string& text) {
  return text == "NaN" ? NAN : std::strtod(text.c_str(), nullptr);
}

bool Same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

class DateAgainstNode : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveNode()) GTEST_SKIP() << "node is not installed";
  }
  std::mt19937_64 random_{20240601};
  double Uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random_);
  }
  int64_t Int(int64_t lo, int64_t hi) {
    return std::uniform_int_distribution<int64_t>(lo, hi)(random_);
  }
};

TEST_F(DateAgainstNode, UTCGetters) {
  std::vector<double> times = {8.64e15, -8.64e15, 0, -1, 1, 86399999, 86400000, -86400001};
  while (times.size() < 100000) {
    double t = std::floor(Uniform(-8.64e15, 8.64e15));
    if (times.size() % 4 == 0)
      t = std::floor(t / 86400000) * 86400000 + static_cast<double>(Int(-1, 1));
    if (std::fabs(t) <= 8.64e15) times.push_back(t);
  }
  std::string input;
  for (double t : times) input += Num(t) + "\n";
  auto lines = RunNode(
      "const d = new Date(Number(a[0])); out.push([d.getUTCFullYear(), d.getUTCMonth(), "
      "d.getUTCDate(), d.getUTCDay(), d.getUTCHours(), d.getUTCMinutes(), d.getUTCSeconds(), "
      "d.getUTCMilliseconds()].join(' '));",
      input);
  ASSERT_EQ(lines.size(), times.size());
  int failures = 0;
  for (size_t i = 0; i < times.size() && failures < 10; ++i) {
    double t = times[i];
    std::string ours = Num(YearFromTime(t)) + " " + Num(MonthFromTime(t)) + " " +
                       Num(DateFromTime(t)) + " " + Num(WeekDay(t)) + " " + Num(HourFromTime(t)) +
                       " " + Num(MinFromTime(t)) + " " + Num(SecFromTime(t)) + " " +
                       Num(msFromTime(t));
    if (ours != lines[i]) {
      ++failures;
      ADD_FAILURE() << "t=" << Num(t) << " ours " << ours << " node " << lines[i];
    }
  }
}

TEST_F(DateAgainstNode, DateUTC) {
  std::vector<std::vector<double>> lists;
  while (lists.size() < 100000) {
    std::vector<double> list;
    int count = static_cast<int>(Int(1, 7));
    double year;
    switch (Int(0, 3)) {
      case 0:
        year = static_cast<double>(Int(0, 99));
        break;
      case 1:
        year = static_cast<double>(Int(-280000, 280000));
        break;
      case 2:
        year = Uniform(100, 3000) * (Int(0, 1) ? 1 : -1);
        break;
      default:
        year = static_cast<double>(Int(1900, 2100));
        break;
    }
    list.push_back(year);
    if (count > 1) list.push_back(Int(0, 3) ? static_cast<double>(Int(-30, 40)) : Uniform(-30, 40));
    if (count > 2) list.push_back(Int(0, 3) ? static_cast<double>(Int(-40, 70)) : Uniform(-40, 70));
    for (int i = 3; i < count; ++i)
      list.push_back(Int(0, 3) ? static_cast<double>(Int(-100, 100)) : Uniform(-100, 100));
    lists.push_back(list);
  }
  std::string input;
  for (const auto& list : lists) {
    for (size_t i = 0; i < list.size(); ++i) input += (i ? "|" : "") + Num(list[i]);
    input += "\n";
  }
  auto lines = RunNode("out.push(String(Date.UTC(...a.map(Number))));", input);
  ASSERT_EQ(lines.size(), lists.size());
  int failures = 0;
  for (size_t i = 0; i < lists.size() && failures < 10; ++i) {
    double ours =
        JSDate_TimeFromFields(lists[i].data(), static_cast<uint32_t>(lists[i].size()), true);
    if (!Same(ours, Parse(lines[i]))) {
      ++failures;
      std::string args;
      for (double x : lists[i]) args += Num(x) + ",";
      ADD_FAILURE() << "Date.UTC(" << args << ") ours " << Num(ours) << " node " << lines[i];
    }
  }
}

// In the zone of the run: local getters, the offset, the constructor from
// local fields and Date.parse of a zone-less text, except within a day of a
// daylight change (node reports where its offset changes).
TEST_F(DateAgainstNode, LocalTime) {
  const double start = MakeDate(MakeDay(2008, 0, 1), 0);
  const double end = MakeDate(MakeDay(2099, 11, 31), 0);
  struct Item {
    double t;
    double fields[6];
    std::string text;
  };
  std::vector<Item> items;
  std::string input;
  for (int i = 0; i < 10000; ++i) {
    Item item;
    item.t = std::floor(Uniform(start, end));
    double f[6] = {static_cast<double>(Int(2008, 2099)), static_cast<double>(Int(0, 11)),
                   static_cast<double>(Int(1, 28)),      static_cast<double>(Int(0, 23)),
                   static_cast<double>(Int(0, 59)),      static_cast<double>(Int(0, 59))};
    std::copy(f, f + 6, item.fields);
    char text[64];
    std::snprintf(text, sizeof(text), "%d/%d/%d %02d:%02d:%02d", static_cast<int>(f[1]) + 1,
                  static_cast<int>(f[2]), static_cast<int>(f[0]), static_cast<int>(f[3]),
                  static_cast<int>(f[4]), static_cast<int>(f[5]));
    item.text = text;
    input += Num(item.t);
    for (double x : f) input += "|" + Num(x);
    input += "|" + item.text + "\n";
    items.push_back(item);
  }
  auto lines = RunNode(
      "const t = Number(a[0]); const d = new Date(t);\n"
      "const near = (x) => new Date(x - 129600000).getTimezoneOffset() !== "
      "new Date(x + 129600000).getTimezoneOffset();\n"
      "const c = new Date(+a[1], +a[2], +a[3], +a[4], +a[5], +a[6]).getTime();\n"
      "const p = Date.parse(a[7]);\n"
      "out.push([near(t) ? 1 : 0, d.getFullYear(), d.getMonth(), d.getDate(), d.getDay(), "
      "d.getHours(), d.getMinutes(), d.getSeconds(), d.getMilliseconds(), d.getTimezoneOffset(), "
      "near(c) ? 1 : 0, c, p].join(' '));",
      input);
  ASSERT_EQ(lines.size(), items.size());
  int failures = 0;
  int compared = 0;
  for (size_t i = 0; i < items.size() && failures < 10; ++i) {
    std::istringstream fields(lines[i]);
    std::vector<std::string> node;
    for (std::string word; fields >> word;) node.push_back(word);
    ASSERT_EQ(node.size(), 13u) << lines[i];
    const Item& item = items[i];
    if (node[0] == "0") {
      double t = item.t;
      double local = LocalTime(t);
      std::string ours = Num(YearFromTime(local)) + " " + Num(MonthFromTime(local)) + " " +
                         Num(DateFromTime(local)) + " " + Num(WeekDay(local)) + " " +
                         Num(HourFromTime(local)) + " " + Num(MinFromTime(local)) + " " +
                         Num(SecFromTime(local)) + " " + Num(msFromTime(local)) + " " +
                         Num((t - local) / 60000);
      std::string theirs;
      for (int k = 1; k <= 9; ++k) theirs += (k > 1 ? " " : "") + node[k];
      ++compared;
      if (ours != theirs) {
        ++failures;
        ADD_FAILURE() << "t=" << Num(t) << " ours " << ours << " node " << theirs;
      }
    }
    if (node[10] == "0") {
      double made = JSDate_TimeFromFields(item.fields, 6, false);
      double parsed = ParseDateText(Wide(item.text).c_str());
      if (!Same(made, Parse(node[11])) || !Same(parsed, Parse(node[12]))) {
        ++failures;
        ADD_FAILURE() << item.text << " ours " << Num(made) << " / " << Num(parsed) << " node "
                      << node[11] << " / " << node[12];
      }
    }
  }
  EXPECT_GT(compared, 9000);
}

// Texts both parsers accept, with equal time values.
TEST_F(DateAgainstNode, ParseGeneratedTexts) {
  static const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static const char* kLongMonths[] = {"January",   "February", "March",    "April",
                                      "May",       "June",     "July",     "August",
                                      "September", "October",  "November", "December"};
  static const char* kZones[] = {"GMT", "UT",  "EST", "EDT", "CST",
                                 "CDT", "MST", "MDT", "PST", "PDT"};
  std::vector<std::string> texts;
  // Texts without a zone, read as local time.
  std::vector<bool> local;
  const double lo = MakeDate(MakeDay(1000, 0, 1), 0);
  const double hi = MakeDate(MakeDay(9999, 11, 31), 0);
  for (int i = 0; i < 20000; ++i) {
    double t = std::floor(Uniform(lo, hi) / 1000) * 1000;
    char text[130];
    int kind = static_cast<int>(Int(0, 4));
    if (kind == 0) {
      JSDate_FormText(t, JSDateForm::kFull, text);
    } else if (kind == 1) {
      JSDate_FormText(t, JSDateForm::kUTC, text);
    } else if (kind == 2) {
      // RFC 2822 with a day name and a zone name or a whole-hour offset.
      int y = static_cast<int>(Int(1970, 2099));
      int m = static_cast<int>(Int(0, 11));
      int d = static_cast<int>(Int(1, 28));
      double day = MakeDay(y, m, d);
      int wd = static_cast<int>(WeekDay(MakeDate(day, 0)));
      char zone[16];
      if (Int(0, 1)) {
        std::snprintf(zone, sizeof(zone), "%s", kZones[Int(0, 9)]);
      } else {
        int hours = static_cast<int>(Int(-12, 12));
        std::snprintf(zone, sizeof(zone), "%c%02d00", hours < 0 ? '-' : '+', std::abs(hours));
      }
      std::snprintf(text, sizeof(text), "%s, %02d %s %d %02d:%02d:%02d %s", kDays[wd], d,
                    kMonths[m], y, static_cast<int>(Int(0, 23)), static_cast<int>(Int(0, 59)),
                    static_cast<int>(Int(0, 59)), zone);
    } else if (kind == 3) {
      std::snprintf(text, sizeof(text), "%s %d, %d %02d:%02d", kLongMonths[Int(0, 11)],
                    static_cast<int>(Int(1, 28)), static_cast<int>(Int(2008, 2099)),
                    static_cast<int>(Int(0, 23)), static_cast<int>(Int(0, 59)));
    } else {
      std::snprintf(text, sizeof(text), "%s, %02d %s %d (a comment) %02d:%02d:%02d GMT",
                    kDays[Int(0, 6)], static_cast<int>(Int(1, 28)), kMonths[Int(0, 11)],
                    static_cast<int>(Int(1970, 2099)), static_cast<int>(Int(0, 23)),
                    static_cast<int>(Int(0, 59)), static_cast<int>(Int(0, 59)));
    }
    texts.push_back(text);
    local.push_back(kind == 3);
  }
  std::string input;
  for (const auto& text : texts) input += text + "\n";
  auto lines = RunNode(
      "const p = Date.parse(a[0]);\n"
      "const near = isNaN(p) ? 0 : (new Date(p - 129600000).getTimezoneOffset() !== "
      "new Date(p + 129600000).getTimezoneOffset() ? 1 : 0);\n"
      "out.push(p + ' ' + near);",
      input);
  ASSERT_EQ(lines.size(), texts.size());
  int failures = 0;
  for (size_t i = 0; i < texts.size() && failures < 10; ++i) {
    std::istringstream fields(lines[i]);
    std::string value, near;
    fields >> value >> near;
    double ours = ParseDateText(Wide(texts[i]).c_str());
    bool local_text = local[i];
    if (local_text && near == "1") continue;
    if (std::isnan(Parse(value)) || !Same(ours, Parse(value))) {
      ++failures;
      ADD_FAILURE() << "\"" << texts[i] << "\" ours " << Num(ours) << " node " << value;
    }
  }
}

// Texts of random dates read back to the same second, in every zone, except
// in the hour before the change back to standard time, where the full form
// shows the standard-time suffix.
TEST(DateRoundTrip, FullAndUTCForms) {
  std::mt19937_64 random(7);
  const double lo = MakeDate(MakeDay(100, 0, 1), 0);
  const double hi = MakeDate(MakeDay(275759, 11, 31), 0);
  int failures = 0;
  for (int i = 0; i < 10000 && failures < 10; ++i) {
    double t = std::floor(std::uniform_real_distribution<double>(lo, hi)(random));
    double second = std::floor(t / 1000) * 1000;
    char text[130];
    JSDate_FormText(t, JSDateForm::kUTC, text);
    double back = ParseDateText(Wide(text).c_str());
    if (back != second) {
      ++failures;
      ADD_FAILURE() << text << " read " << Num(back) << " for " << Num(t);
    }
    if (LocalToUTC(LocalTime(t)) != t) continue;
    JSDate_FormText(t, JSDateForm::kFull, text);
    back = ParseDateText(Wide(text).c_str());
    if (back != second) {
      ++failures;
      ADD_FAILURE() << text << " read " << Num(back) << " for " << Num(t);
    }
  }
}

}  // namespace js_date_node_test
