// The number texts against node: doubles generated from bit patterns with a
// fixed seed (subnormals, powers of ten and their neighbours, k + 0.5 ties,
// integers up to 2^64, values around 1e21 and 1e22, negatives) through
// toFixed(0..20) below 1e21, toExponential(0..20) and toExponential(),
// toPrecision(1..21), and toString(radix) of integers below 2^32; decimal
// texts of 17 to 25 digits through Number() and parseFloat. Everything must
// be equal character for character; the deliberate differences (16-digit
// number text, toFixed between 1e21 and 1e22) are outside the generated
// ranges and pinned in the table tests.
#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "js/engine/js_global.h"
#include "js/engine/js_number.h"
#include "js/engine/js_numconv.h"
#include "js/engine/js_string.h"
#include "js/engine/tests/js_builtins_harness.h"
#include "js/engine/tests/js_builtins_node.h"

namespace js_number_node_test {

using js_builtins_harness::BuiltinsTest;

double NextUp(double x, int steps) {
  for (int i = 0; i < steps; ++i) x = std::nextafter(x, HUGE_VAL);
  for (int i = 0; i > steps; --i) x = std::nextafter(x, -HUGE_VAL);
  return x;
}

std::vector<double> GenerateDoubles(size_t count) {
  std::mt19937_64 random(20261217);
  std::vector<double> values;
  auto pick = [&](uint64_t n) { return random() % n; };
  while (values.size() < count) {
    double x = 0;
    switch (pick(8)) {
      case 0:  // any finite bit pattern
        do x = std::bit_cast<double>(random());
        while (!std::isfinite(x));
        break;
      case 1:  // subnormals
        x = std::bit_cast<double>(random() & 0x000FFFFFFFFFFFFFu);
        break;
      case 2: {  // powers of ten and one ulp around
        int e = static_cast<int>(pick(632)) - 323;
        x = NextUp(std::strtod(("1e" + std::to_string(e)).c_str(), nullptr),
                   static_cast<int>(pick(3)) - 1);
        break;
      }
      case 3: {  // k + 0.5 ties and decimal ties at scale
        double k = static_cast<double>(pick(1u << 20));
        int scale = static_cast<int>(pick(8));
        x = (k + 0.5) / std::pow(10.0, scale);
        break;
      }
      case 4:  // integers up to 2^64
        x = static_cast<double>(random() >> pick(64));
        break;
      case 5: {  // around 1e21 and 1e22
        double base = pick(2) ? 1e21 : 1e22;
        x = NextUp(base, static_cast<int>(pick(2001)) - 1000);
        break;
      }
      case 6:  // short decimals
        x = static_cast<double>(pick(100000)) / std::pow(10.0, static_cast<int>(pick(10)));
        break;
      default:  // moderate magnitudes
        x = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(pick(140)) - 100);
        break;
    }
    if (pick(2)) x = -x;
    values.push_back(x);
  }
  values.push_back(0.0);
  values.push_back(-0.0);
  values.push_back(5e-324);
  values.push_back(1.7976931348623157e308);
  values.push_back(1.45);
  values.push_back(1.005);
  return values;
}

std::string Ours(double x) {
  std::string line;
  char text[kJSNumberFormatMax + 1];
  auto add = [&](size_t length) {
    line.append(text, length);
    line.push_back(' ');
  };
  if (std::fabs(x) < 1e21)
    for (int f = 0; f <= 20; ++f) add(JSNumber_FixedText(x, f, text));
  for (int f = 0; f <= 20; ++f) add(JSNumber_ExponentialText(x, f, text));
  add(JSNumber_ExponentialText(x, -1, text));
  for (int p = 1; p <= 21; ++p) add(JSNumber_PrecisionText(x, p, text));
  if (x == std::trunc(x) && std::fabs(x) < 4294967296.0) {
    for (int r = 2; r <= 36; ++r) {
      char16_t units[40];
      size_t length = JSNumberToRadixText(x, r, units);
      for (size_t i = 0; i < length; ++i) line.push_back(static_cast<char>(units[i]));
      line.push_back(' ');
    }
  }
  return line;
}

const char kNodeScript[] = R"(
const fs = require('fs');
const lines = fs.readFileSync(process.argv[2], 'utf8').split('\n');
const view = new DataView(new ArrayBuffer(8));
let out = [];
for (const hex of lines) {
  if (!hex) continue;
  view.setBigUint64(0, BigInt('0x' + hex));
  const x = view.getFloat64(0);
  let line = '';
  if (Math.abs(x) < 1e21) for (let f = 0; f <= 20; f++) line += x.toFixed(f) + ' ';
  for (let f = 0; f <= 20; f++) line += x.toExponential(f) + ' ';
  line += x.toExponential() + ' ';
  for (let p = 1; p <= 21; p++) line += x.toPrecision(p) + ' ';
  if (x == Math.trunc(x) && Math.abs(x) < 4294967296)
    for (let r = 2; r <= 36; r++) line += x.toString(r) + ' ';
  out.push(line);
  if (out.length >= 1000) { process.stdout.write(out.join('\n') + '\n'); out = []; }
}
if (out.length) process.stdout.write(out.join('\n') + '\n');
)";

TEST_F(BuiltinsTest, NumberTextsAgreeWithNode) {
  if (!js_builtins_node::HaveNode()) GTEST_SKIP() << "node is not installed";
  std::vector<double> values = GenerateDoubles(100000);
  std::string input;
  for (double x : values) {
    char hex[20];
    std::snprintf(hex, sizeof(hex), "%016" PRIx64 "\n", std::bit_cast<uint64_t>(x));
    input += hex;
  }
  std::vector<std::string> expected = js_builtins_node::RunNode(kNodeScript, input);
  ASSERT_EQ(expected.size(), values.size());
  int failures = 0;
  for (size_t i = 0; i < values.size() && failures < 10; ++i) {
    std::string ours = Ours(values[i]);
    if (ours != expected[i]) {
      ++failures;
      std::istringstream a(ours), b(expected[i]);
      std::string ours_field, node_field;
      int field = 0;
      while (a >> ours_field && b >> node_field && ours_field == node_field) ++field;
      ADD_FAILURE() << "x = " << std::hexfloat << values[i] << std::defaultfloat << " field "
                    << field << ": ours " << ours_field << ", node " << node_field;
    }
  }
}

// Decimal texts of 17 to 25 significant digits with exponents at the ends of
// the double range.
std::vector<std::string> GenerateDecimalTexts(size_t count) {
  std::mt19937_64 random(1217);
  std::vector<std::string> texts;
  while (texts.size() < count) {
    int digits = 17 + static_cast<int>(random() % 9);
    std::string text = random() % 2 ? "-" : "";
    text.push_back(static_cast<char>('1' + random() % 9));
    text.push_back('.');
    for (int i = 1; i < digits; ++i) text.push_back(static_cast<char>('0' + random() % 10));
    int exponent;
    switch (random() % 4) {
      case 0:
        exponent = 290 + static_cast<int>(random() % 20);
        break;  // near the top
      case 1:
        exponent = -330 + static_cast<int>(random() % 30);
        break;  // subnormals
      case 2:
        exponent = -310 + static_cast<int>(random() % 10);
        break;  // normal/subnormal edge
      default:
        exponent = static_cast<int>(random() % 60) - 30;
        break;
    }
    text += "e" + std::to_string(exponent);
    texts.push_back(text);
  }
  return texts;
}

TEST_F(BuiltinsTest, DecimalTextsReadLikeNode) {
  if (!js_builtins_node::HaveNode()) GTEST_SKIP() << "node is not installed";
  std::vector<std::string> texts = GenerateDecimalTexts(5000);
  std::string input;
  for (const std::string& text : texts) input += text + "\n";
  const char script[] = R"(
const fs = require('fs');
const view = new DataView(new ArrayBuffer(8));
const hex = (x) => { view.setFloat64(0, x); return view.getBigUint64(0).toString(16); };
let out = '';
for (const t of fs.readFileSync(process.argv[2], 'utf8').split('\n')) {
  if (!t) continue;
  out += hex(Number(t)) + ' ' + hex(parseFloat(t)) + '\n';
}
process.stdout.write(out);
)";
  std::vector<std::string> expected = js_builtins_node::RunNode(script, input);
  ASSERT_EQ(expected.size(), texts.size());
  int failures = 0;
  for (size_t i = 0; i < texts.size() && failures < 10; ++i) {
    std::u16string units(texts[i].begin(), texts[i].end());
    double number = JSTextToNumber(units.data(), units.size());
    JSValue argument = JSValue::String(JSString::FromText(units.data(), units.size()));
    JSValue parsed = g_JSUndefined;
    ASSERT_EQ(JSGlobal_ParseFloat(nullptr, nullptr, nullptr, &parsed, &argument, 1), nullptr);
    char ours[48];
    std::snprintf(ours, sizeof(ours), "%" PRIx64 " %" PRIx64, std::bit_cast<uint64_t>(number),
                  std::bit_cast<uint64_t>(parsed.ToNumber()));
    if (expected[i] != ours) {
      ++failures;
      ADD_FAILURE() << texts[i] << "\n ours: " << ours << "\n node: " << expected[i];
    }
  }
}

}  // namespace js_number_node_test
