// The util object through scripts: printd against python's strftime in the
// "C" locale, printf against python's % formatting, printx masks, scand and
// the round trip of scand and printd in four zones.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/tests/js_api_datezones.h"
#include "js/api/tests/js_api_run_script.h"
#include "js/api/tests/js_api_test_host.h"

namespace js_api_test {
namespace js_api_util_test {
namespace {

// Runs the script after the assert helpers; the failure text on failure.
std::string Check(CJS_ScriptRuntime& runtime, const std::string& script) {
  static const std::string helpers =
      "function eq(a, b, what) { if (a !== b) throw what + ': [' + a + '] !== [' + b + ']'; }"
      "function raises(f, message, what) {"
      "  try { f(); } catch (e) { eq(e.message, message, what); return; }"
      "  throw what + ': no error'; }\n";
  return CheckScript(runtime, script, helpers);
}

// A JavaScript string literal of UTF-8 text.
std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char ch : text) {
    if (ch == '\'' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + "'";
}

// The lines python3 prints running `program` in the "C" locale; false when
// there is no python3.
bool RunPython(const std::string& program, std::vector<std::string>& lines) {
  // Per process, so two runs of the suite at once do not share the script.
  const std::string file =
      ::testing::TempDir() + "js_api_util_test_" + std::to_string(getpid()) + ".py";
  std::ofstream(file) << program;
  FILE* pipe = popen(("LC_ALL=C python3 " + file + " 2>/dev/null").c_str(), "r");
  if (!pipe) return false;
  std::string out;
  std::array<char, 4096> buffer;
  size_t read;
  while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), read);
  const int status = pclose(pipe);
  std::remove(file.c_str());
  if (status != 0) return false;
  std::istringstream stream(out);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return true;
}

class UtilObject : public ::testing::Test {
 protected:
  ZoneClock clock_{kDateZones[0]};
  TestHost host_;
  CJS_ScriptRuntime runtime_{&host_, false, nullptr};
};

TEST_F(UtilObject, PrintdFormsPicturesAndErrors) {
  EXPECT_EQ(Check(runtime_,
                  "var d = new Date(2024, 0, 5, 0, 5, 9);"
                  "eq(typeof util, 'object', 'one static instance');"
                  "eq(util.printd(0, d), 'D:20240105000509', 'form 0');"
                  "eq(util.printd(1, d), '2024.01.05 00:05:09', 'form 1');"
                  "eq(util.printd(2, d), '2024/01/05 00:05:09', 'form 2');"
                  "raises(function () { util.printd(3, d); }, 'util.printd: ', 'form 3');"
                  "eq(util.printd('mmm d, yyyy', d), 'Jan 5, 2024', 'picture');"
                  "eq(util.printd('h:MM tt', d), '0:05 AM', 'midnight on the 12-hour clock');"
                  "eq(util.printd('h:MM tt', new Date(2024, 0, 5, 12, 0)), '12:00 PM', 'noon');"
                  "eq(util.printd('h', new Date(2024, 0, 5, 13, 0)), '1', '1 pm');"
                  "eq(util.printd('Month: m, hash h', d), '5ont0: 1, 0a90 0', 'letters in words');"
                  "eq(util.printd('mm', d, false), '01', 'a false XFA flag');"
                  "raises(function () { util.printd('mm', d, true); }, 'util.printd: ', 'XFA');"
                  "raises(function () { util.printd('x', 5); },"
                  "       \"util.printd: The second parameter can't convert to Date!\", 'number');"
                  "raises(function () { util.printd('x', new Date(NaN)); },"
                  "       \"util.printd: The second parameter isn't a valid Date!\", 'NaN');"
                  "raises(function () { util.printd('x'); }, 'util.printd: ', 'one argument');"
                  "raises(function () { util.printd(true, d); }, 'util.printd: ', 'boolean form');"
                  "var far = new Date(2024, 0, 5); far.setFullYear(12000);"
                  "eq(util.printd('yyyy', far), '', 'a year the formatter cannot show');"
                  "eq(util.printd('%Q yyyy', d), '', 'an unknown conversion');"),
            "");
}

TEST_F(UtilObject, PrintfPiecesAndArguments) {
  EXPECT_EQ(
      Check(
          runtime_,
          "eq(util.printf('%d items', 3.7), '3 items', 'truncated');"
          "eq(util.printf('a=%d b=%d', 1), 'a=1 b=', 'a piece without argument');"
          "eq(util.printf('%,0.2f', 2.5), '2.50', 'the comma flag');"
          "eq(util.printf('plain'), 'plain', 'no directive');"
          "eq(util.printf('100%% sure', 1), '100', 'an empty directive');"
          "eq(util.printf('a%nb%pc%d', 1, 2, 3), 'a3', 'n and p give nothing');"
          "eq(util.printf('%ld|%d', 1, 2), '2', 'a length letter gives nothing');"
          "eq(util.printf('%s|%5s|%-4s|%.1s', '\\u00e9', '\\u00fc\\u20ac', 'x', '\\u00e9t'),"
          "   '\\u00e9|   \\u00fc\\u20ac|x   |\\u00e9', 'wide texts');"
          "eq(util.printf('%s', '\\ud83d\\ude00 \\ud800'), '\\ud83d\\ude00 \\ud800', 'surrogates');"
          "eq(util.printf('%c%C', 233, 0x20ac), '\\u00e9\\u20ac', 'characters');"
          "eq(util.printf('%S', 12.5), '12.5', 'numbers as text');"
          "eq(util.printf('%x', -1), 'ffffffff', 'unsigned view');"
          "raises(function () { util.printf(); }, 'util.printf: ', 'no arguments');"
          "eq(util.printf('%1025d', 1), '', 'width above the bound');"
          "eq(util.printf('%1024d', 1).length, 1024, 'width at the bound');"
          "eq(util.printf('%.1025f', 1), '', 'precision above the bound');"
          "eq(util.printf('%999999999d', 1), '', 'a gigabyte of width');"
          "eq(util.printf('%01025d', 1), '', 'zero flag with the width');"
          "eq(util.printf('%.1024f', 1e300).length, 301 + 1 + 1024, 'the longest double');"),
      "");
}

TEST_F(UtilObject, PrintxMasks) {
  EXPECT_EQ(
      Check(runtime_,
            "eq(util.printx('(999) 999-9999', '1234567890'), '(123) 456-7890', 'phone');"
            "eq(util.printx('999-', '123'), '123', 'ends with the source');"
            "eq(util.printx('*?', 'abc'), 'abc', 'star');"
            "eq(util.printx('?\\x3f', '\\u00e9\\u20acx'), '\\u00e9\\u20ac', 'whole characters');"
            "eq(util.printx('<AAA>?A', 'aBcDe'), 'abcDE', 'case changes last');"
            "eq(util.printx('X-X', '#a1'), 'a-1', 'letters or digits');"
            "eq(util.printx('9', 'abc'), '', 'no digit left');"
            "eq(util.printx('\\\\9=9', '12'), '12', 'escape and equals do nothing');"
            "eq(util.printx('A9', '\\u00e91b'), 'b', 'only ASCII letters');"
            "raises(function () { util.printx('9'); }, 'util.printx: ', 'one argument');"),
      "");
}

// Every "<" and ">" of a long mask over a long source used to rewrite the
// whole source: a million of each kept the reader busy for hours.
TEST_F(UtilObject, PrintxCaseChangesOfALongMask) {
  EXPECT_EQ(Check(runtime_,
                  "function twice(text, n) { while (text.length < n) text += text;"
                  "  return text.substring(0, n); }"
                  "var n = 1000000, mask = twice('<>', n) + '<*';"
                  "var out = util.printx(mask, twice('aB', n));"
                  "eq(out.length, n, 'length');"
                  "eq(out.substring(0, 6), 'ababab', 'the last change wins');"
                  "eq(util.printx(twice('>?<?', 8), 'abCD'), 'AbCd', 'each copy in the case of its "
                  "time');"),
            "");
}

TEST_F(UtilObject, Scand) {
  EXPECT_EQ(Check(runtime_,
                  "eq(util.scand('mm/dd/yyyy', '').getTime(), 1689424496000, 'empty: now');"
                  "eq(util.scand('mm/dd/yyyy', '01/05/2024').getTime(),"
                  "   new Date(2024, 0, 5).getTime(), 'by format');"
                  "eq(util.scand('mm/dd/yyyy', '2024-03-05').getTime(),"
                  "   new Date(2024, 2, 5, 12, 34, 56).getTime(), 'loose, at the time now');"
                  "eq(util.scand('', 'x').getTime(), 1689424496000, 'empty format: now');"
                  "eq(util.scand('mm', 'hello').getTime(), 1689424496000, 'nothing read: now');"
                  "raises(function () { util.scand('x'); }, 'util.scand: ', 'one argument');"),
            "");
}

class UtilZones : public ::testing::TestWithParam<DateZone> {};

TEST_P(UtilZones, ScandReadsWhatPrintdWrote) {
  ZoneClock clock(GetParam());
  TestHost host;
  CJS_ScriptRuntime runtime(&host, false, nullptr);
  EXPECT_EQ(Check(runtime,
                  "var pictures = ['mm/dd/yyyy HH:MM:ss', 'yyyy-mm-dd HH:MM:ss', 'dd.mm.yy H:M:s',"
                  "    'mmm d, yyyy HH:MM:ss', 'mmmm d yyyy H:MM:ss', 'ddd m/d/yyyy HH:MM:ss'];"
                  "var dates = [new Date(2024, 0, 5, 0, 5, 9), new Date(2023, 6, 15, 23, 59, 59),"
                  "    new Date(2024, 1, 29, 13, 14, 15), new Date(2031, 11, 31, 12, 0, 0),"
                  "    new Date(2024, 9, 6, 4, 40, 0)];"
                  "for (var p = 0; p < pictures.length; ++p)"
                  "  for (var i = 0; i < dates.length; ++i) {"
                  "    var text = util.printd(pictures[p], dates[i]);"
                  "    eq(util.scand(pictures[p], text).getTime(), dates[i].getTime(), text);"
                  "  }"),
            "");
}

INSTANTIATE_TEST_SUITE_P(Zones, UtilZones, ::testing::ValuesIn(kDateZones),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UtilObject, PrintdMatchesStrftime) {
  struct Picture {
    const char* picture;
    const char* strftime;
  } pictures[] = {
      {"mmmm dddd dd yyyy HH hh MM ss tt", "%B %A %d %Y %H %I %M %S %p"},
      {"mmm ddd mm yy", "%b %a %m %y"},
      {"m/d/yy H:MM", "%-m/%-d/%y %-H:%M"},
      {"yyyy-mm-ddTHH:MM:ss", "%Y-%m-%dT%H:%M:%S"},
  };
  const int hours[] = {0, 11, 12, 13, 23};
  const int years[] = {1999, 2005, 2024, 2031, 1901, 9999};
  std::string script, program = "import time, datetime\ncases = [\n";
  int count = 0;
  for (int month = 1; month <= 12; ++month) {
    for (int weekday_shift = 0; weekday_shift < 7; weekday_shift += 3) {
      const int year = years[(month + weekday_shift) % 6];
      const int day = (month * 2 + weekday_shift) % 28 + 1;
      const int hour = hours[(month + weekday_shift) % 5];
      const int minute = month * 4, second = month * 5 - 1;
      for (const Picture& picture : pictures) {
        char line[256];
        std::snprintf(line, sizeof(line),
                      "console.println(util.printd(%s, new Date(%d, %d, %d, %d, %d, %d)));\n",
                      Quote(picture.picture).c_str(), year, month - 1, day, hour, minute, second);
        script += line;
        std::snprintf(line, sizeof(line), "  ('%s', (%d, %d, %d, %d, %d, %d)),\n", picture.strftime,
                      year, month, day, hour, minute, second);
        program += line;
        ++count;
      }
    }
  }
  program +=
      "]\nfor f, d in cases:\n"
      "  print(time.strftime(f, datetime.datetime(*d).timetuple()))\n";
  std::vector<std::string> expected;
  if (!RunPython(program, expected)) GTEST_SKIP() << "no python3";
  ASSERT_EQ(expected.size(), static_cast<size_t>(count));
  ASSERT_EQ(Check(runtime_, script), "");
  ASSERT_EQ(host_.console.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(host_.console[i], expected[i]) << i;
}

TEST_F(UtilObject, PrintfNumbersMatchPythonFormatting) {
  const char* flags[] = {"", "-", "+", " ", "#", "0", "-+", "0 "};
  const char* widths[] = {"", "1", "12", "40"};
  const char* precisions[] = {"", ".0", ".3", ".40"};
  // The script's argument and python's value: integers as the 32-bit value
  // the conversion sees (unsigned for o, u, x, X).
  struct Value {
    const char* script;
    long long integer;
  } integers[] = {{"7", 7},
                  {"-7", -7},
                  {"2.5", 2},
                  {"-2.5", -2},
                  {"123456789", 123456789},
                  {"-2147483648", -2147483648ll}};
  const char* doubles[] = {"2.5", "-0.5", "0.125", "1e-300", "1e300", "-1234.5678", "7"};
  std::string script, program = "cases = [\n";
  int count = 0;
  auto add = [&](const std::string& directive, const std::string& argument,
                 const std::string& python_value) {
    script += "console.println(util.printf(" + Quote(directive) + ", " + argument + "));\n";
    program += "  ('" + directive + "', " + python_value + "),\n";
    ++count;
  };
  for (const char* flag : flags)
    for (const char* width : widths)
      for (const char* precision : precisions) {
        const std::string spec = std::string("%") + flag + width + precision;
        const bool zero_with_precision =
            std::string(flag).find('0') != std::string::npos && *precision;
        for (char conversion : std::string("diouxX")) {
          // Python writes "0o" for an alternate octal, pads with zeros
          // despite a precision and signs unsigned conversions, where C does
          // none of these.
          const bool is_unsigned = conversion != 'd' && conversion != 'i';
          if (*flag == '#' && conversion == 'o') continue;
          if (zero_with_precision) continue;
          if (is_unsigned && std::string(flag).find_first_of("+ ") != std::string::npos) continue;
          for (const Value& value : integers) {
            long long number = value.integer;
            if (is_unsigned) number &= 0xFFFFFFFFll;
            add(spec + conversion, value.script, std::to_string(number));
          }
        }
        for (char conversion : std::string("eEfgG"))
          for (const char* value : doubles) add(spec + conversion, value, value);
      }
  program +=
      "]\nfor f, v in cases:\n"
      "  print(f % v)\n";
  std::vector<std::string> expected;
  if (!RunPython(program, expected)) GTEST_SKIP() << "no python3";
  ASSERT_EQ(expected.size(), static_cast<size_t>(count));
  ASSERT_EQ(Check(runtime_, script), "");
  ASSERT_EQ(host_.console.size(), expected.size());
  int mismatches = 0;
  for (size_t i = 0; i < expected.size(); ++i)
    if (host_.console[i] != expected[i] && ++mismatches <= 20)
      ADD_FAILURE() << "case " << i << ": [" << host_.console[i] << "] python [" << expected[i]
                    << "]";
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace js_api_util_test
}  // namespace js_api_test
