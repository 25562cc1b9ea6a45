// The engine's number conversions against independent implementations:
// node's Number(), |0, >>>0, &0xFFFF and Math.trunc, and python3's "%.16g".
// One process per batch of generated inputs; skipped when a tool is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "js/engine/js_numconv.h"

namespace js_numconv_diff_test {

bool HasTool(const char* name) {
  std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

class TempFile {
 public:
  explicit TempFile(const char* suffix) {
    char pattern[] = "/tmp/pagory_jsnum_XXXXXX";
    int fd = mkstemp(pattern);
    if (fd >= 0) close(fd);
    path_ = std::string(pattern) + suffix;
    std::rename(pattern, path_.c_str());
  }
  ~TempFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Runs `tool script input` and returns its output lines.
std::vector<std::string> RunTool(const char* tool, const std::string& script,
                                 const std::string& input_path) {
  TempFile script_file(".src");
  std::ofstream(script_file.path()) << script;
  std::string command = std::string(tool) + " " + script_file.path() + " " + input_path;
  std::vector<std::string> lines;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return lines;
  std::string line;
  char buffer[4096];
  while (std::fgets(buffer, sizeof(buffer), pipe)) {
    line += buffer;
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      lines.push_back(line);
      line.clear();
    }
  }
  pclose(pipe);
  return lines;
}

// Runs `tool script input` and checks its answer for each of the count
// inputs with check(i, answer), which gives a failure text or an empty
// one: the first ten failures are reported, and none may fail.
template <typename Check>
void ExpectToolAgrees(const char* tool, const std::string& script, const std::string& input_path,
                      size_t count, Check check) {
  std::vector<std::string> answers = RunTool(tool, script, input_path);
  ASSERT_EQ(answers.size(), count);
  int mismatches = 0;
  for (size_t i = 0; i < count; ++i) {
    const std::string failure = check(i, answers[i]);
    if (!failure.empty() && ++mismatches <= 10) ADD_FAILURE() << failure;
  }
  EXPECT_EQ(mismatches, 0);
}

// The streamed parts as one text, numbers as a failure message prints them.
template <typename... Parts>
std::string Text(const Parts&... parts) {
  ::testing::Message message;
  (message << ... << parts);
  return message.GetString();
}

// A JSON string literal of UTF-16 text.
std::string Json(const std::u16string& text) {
  std::string out = "\"";
  for (char16_t unit : text) {
    if (unit >= 0x20 && unit < 0x7F && unit != '"' && unit != '\\') {
      out += static_cast<char>(unit);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof(escape), "\\u%04x", unit);
      out += escape;
    }
  }
  return out + "\"";
}

// node prints numbers in their shortest round-trip text; "-0" for -0.
double ParseNodeNumber(const std::string& text) {
  if (text == "NaN") return NAN;
  if (text == "Infinity") return INFINITY;
  if (text == "-Infinity") return -INFINITY;
  return std::strtod(text.c_str(), nullptr);
}

bool SameNumber(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::u16string MakeNumberText(std::mt19937& random) {
  static const char16_t kSpaces[] = {u' ',   u'\t',  u'\n',  u'\v',  u'\f',  u'\r',
                                     0xA0,   0x1680, 0x2000, 0x2005, 0x200A, 0x2028,
                                     0x2029, 0x202F, 0x205F, 0x3000};
  auto spaces = [&] {
    std::u16string out;
    for (int n = random() % 4 == 0 ? random() % 3 + 1 : 0; n > 0; --n)
      out += kSpaces[random() % std::size(kSpaces)];
    return out;
  };
  auto digits = [&](int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += static_cast<char>('0' + random() % 10);
    return out;
  };
  std::string body;
  int form = random() % 20;
  if (form == 0) {
    static const char* kWords[] = {"Infinity", "-Infinity", "+Infinity", "",    "+",  "-",   ".",
                                   "e5",       "Infinit",   "infinity",  "NaN", "1e", "1e+", ".e1"};
    body = kWords[random() % std::size(kWords)];
  } else if (form == 1) {
    static const char* kHex = "0123456789abcdefABCDEF";
    body = random() % 2 ? "0x" : "0X";
    for (int n = random() % 13 + 1; n > 0; --n) body += kHex[random() % 22];
  } else {
    int sign = random() % 4;
    if (sign == 1) body += '-';
    if (sign == 2) body += '+';
    int whole = random() % 3 == 0 ? 0 : random() % (form < 5 ? 25 : 10) + 1;
    body += digits(whole);
    if (random() % 2 || whole == 0) body += "." + digits(random() % 12 + (whole == 0 ? 1 : 0));
    if (random() % 3 == 0) {
      body += random() % 2 ? 'e' : 'E';
      int exponent_sign = random() % 3;
      if (exponent_sign == 1) body += '-';
      if (exponent_sign == 2) body += '+';
      body += digits(random() % 3 + 1);
    }
    if (random() % 12 == 0) {
      static const char* kJunk[] = {"px", "x", "e", ".", "+", "1.", " 1", "_"};
      body += kJunk[random() % std::size(kJunk)];
    }
  }
  return spaces() + Ascii(body) + spaces();
}

TEST(NumberConversionsAgainstNode, TextToNumber) {
  if (!HasTool("node")) GTEST_SKIP() << "node is not installed";
  std::mt19937 random(11);
  // Left out where the engine's rules differ from the language's on purpose:
  // signed hexadecimal, "0x" without digits, hexadecimal past 13 digits.
  auto excluded = [](const std::u16string& text) {
    size_t i = 0, end = text.size();
    while (i < end && JSIsNumberSpace(text[i])) ++i;
    while (end > i && JSIsNumberSpace(text[end - 1])) --end;
    bool sign = i < end && (text[i] == u'+' || text[i] == u'-');
    size_t start = i + (sign ? 1 : 0);
    if (end - start < 2 || text[start] != u'0' ||
        (text[start + 1] != u'x' && text[start + 1] != u'X'))
      return false;
    return sign || end - start == 2 || end - start > 15;
  };
  std::vector<std::u16string> texts;
  while (texts.size() < 100000) {
    std::u16string text = MakeNumberText(random);
    if (!excluded(text)) texts.push_back(text);
  }
  TempFile input(".txt");
  {
    std::ofstream out(input.path());
    for (const std::u16string& text : texts) out << Json(text) << "\n";
  }
  const std::string script = R"(
const lines = require('fs').readFileSync(process.argv[2], 'utf8').split('\n');
const out = [];
for (const line of lines) {
  if (!line) continue;
  const x = Number(JSON.parse(line));
  out.push(Object.is(x, -0) ? '-0' : String(x));
}
process.stdout.write(out.join('\n') + '\n');
)";
  ExpectToolAgrees("node", script, input.path(), texts.size(),
                   [&](size_t i, const std::string& answer) {
                     double ours = JSTextToNumber(texts[i].data(), texts[i].size());
                     if (SameNumber(ours, ParseNodeNumber(answer))) return std::string();
                     return Text(Json(texts[i]), ": ", ours, " vs node ", answer);
                   });
}

// A double as printf's format for one double writes it ("%.17g", "%a").
std::string Printed(double v, const char* format) {
  char text[64];
  std::snprintf(text, sizeof(text), format, v);
  return text;
}

std::vector<double> MakeDoubles(std::mt19937& random, int count) {
  std::vector<double> values;
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int i = 0; i < count; ++i) {
    double value;
    switch (random() % 6) {
      case 0:
        value = std::ldexp(unit(random), random() % 64);
        break;  // below 2^63
      case 1:
        value = static_cast<double>(static_cast<int64_t>(random()) - (1LL << 31));
        break;
      case 2:
        value = unit(random) * 1e6;
        break;
      case 3:
        value = std::ldexp(unit(random), -(static_cast<int>(random() % 1000)));
        break;
      case 4:
        value = std::ldexp(unit(random), static_cast<int>(random() % 1000));
        break;
      default: {
        uint64_t bits = (static_cast<uint64_t>(random()) << 32) | random();
        std::memcpy(&value, &bits, sizeof(value));
        if (!std::isfinite(value)) value = 0.5;
      }
    }
    values.push_back(value);
  }
  return values;
}

TEST(NumberConversionsAgainstNode, IntegerConversions) {
  if (!HasTool("node")) GTEST_SKIP() << "node is not installed";
  std::mt19937 random(12);
  std::vector<double> values;
  for (double v : MakeDoubles(random, 100000))
    if (std::fabs(v) < 9223372036854775808.0) values.push_back(v);
  TempFile input(".txt");
  {
    std::ofstream out(input.path());
    for (double v : values) out << Printed(v, "%.17g") << "\n";
  }
  const std::string script = R"(
const lines = require('fs').readFileSync(process.argv[2], 'utf8').split('\n');
const out = [];
for (const line of lines) {
  if (!line) continue;
  const x = Number(line);
  out.push([x | 0, x >>> 0, x & 0xFFFF, Math.trunc(x)].join(' '));
}
process.stdout.write(out.join('\n') + '\n');
)";
  ExpectToolAgrees(
      "node", script, input.path(), values.size(), [&](size_t i, const std::string& answer) {
        long long int32 = 0, uint32 = 0, uint16 = 0;
        char trunc_text[64] = {};
        std::sscanf(answer.c_str(), "%lld %lld %lld %63s", &int32, &uint32, &uint16, trunc_text);
        double v = values[i];
        bool same = JSToInt32(v) == int32 && JSToUint32(v) == uint32 && JSToUint16(v) == uint16 &&
                    JSToInteger(v) == ParseNodeNumber(trunc_text);
        return same ? std::string() : Text(v, ": node says ", answer);
      });
}

TEST(NumberConversionsAgainstNode, NumberToText) {
  bool have_python = HasTool("python3");
  bool have_node = HasTool("node");
  if (!have_python && !have_node) GTEST_SKIP() << "neither python3 nor node is installed";
  std::mt19937 random(13);
  std::vector<double> values = MakeDoubles(random, 100000);
  // Whole numbers on both sides of the digits-only range and its edges.
  for (double v : {10.0,
                   -1.0,
                   -10.0,
                   99.0,
                   4294967295.0,
                   -2147483648.0,
                   123456789012345.0,
                   999999999999999.0,
                   -999999999999999.0,
                   1e15,
                   -1e15,
                   1e15 + 1,
                   9999999999999998.0,
                   1e16,
                   12345678901234567.0,
                   1e21,
                   -0.0,
                   0.5,
                   -9.0,
                   9.5})
    values.push_back(v);
  std::vector<std::string> ours;
  for (double v : values) {
    char16_t text[kJSNumberTextMax + 1];
    size_t length = JSNumberToText(v, text);
    ours.emplace_back(text, text + length);
  }
  TempFile input(".txt");
  if (have_python) {
    {
      std::ofstream out(input.path());
      for (double v : values) out << Printed(v, "%a") << "\n";
    }
    const std::string script = R"(
import re, sys
for line in open(sys.argv[1]):
    x = float.fromhex(line.strip())
    t = '%.16g' % x
    if t in ('nan', 'inf', '-inf'):
        t = {'nan': 'NaN', 'inf': 'Infinity', '-inf': '-Infinity'}[t]
    elif x == 0:
        t = '0'
    print(re.sub(r'e([+-])0*(\d)', r'e\1\2', t))
)";
    ExpectToolAgrees("python3", script, input.path(), values.size(),
                     [&](size_t i, const std::string& answer) {
                       if (ours[i] == answer) return std::string();
                       return Text(values[i], ": ", ours[i], " vs python ", answer);
                     });
  }
  if (have_node) {
    {
      std::ofstream out(input.path());
      for (size_t i = 0; i < values.size(); ++i)
        out << ours[i] << " " << Printed(values[i], "%.17g") << "\n";
    }
    const std::string script = R"(
const lines = require('fs').readFileSync(process.argv[2], 'utf8').split('\n');
const out = [];
for (const line of lines) {
  if (!line) continue;
  const [printed, exact] = line.split(' ');
  const x = Number(exact);
  const rounded = Number(x.toPrecision(16));
  // toPrecision rounds an exact tie up where "%.16g" rounds it to even:
  // either neighbour is right then.
  const tie = Math.abs(Number(printed) - x) === Math.abs(rounded - x);
  out.push(Object.is(Number(printed), rounded) || tie || x === 0 ? 'ok' : 'bad');
}
process.stdout.write(out.join('\n') + '\n');
)";
    ExpectToolAgrees("node", script, input.path(), values.size(),
                     [&](size_t i, const std::string& answer) {
                       if (answer == "ok") return std::string();
                       return Text(values[i], " printed as ", ours[i]);
                     });
  }
}

}  // namespace js_numconv_diff_test
