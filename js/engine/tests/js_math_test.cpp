// The Math object: the special values of the ECMAScript 3rd edition
// exactly, and 100,000 random arguments per function within one unit in
// the last place of node's results. Each function is called through the
// Math object's own property, as scripts call it.
#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "js/engine/js_nativefunction.h"
#include "js/engine/js_string.h"
#include "js/engine/js_threadcontext.h"
#include "js/engine/tests/js_builtins_harness.h"
#include "js/engine/tests/js_builtins_node.h"

namespace js_math_test {

using js_builtins_harness::BuiltinsTest;
using js_builtins_harness::Eval;

TEST_F(BuiltinsTest, MathSpecialValuesAreExact) {
  // "z" prints a value with the sign of zero: -0 as "-0".
  struct Case {
    const char* call;
    const char* expected;
  };
  static const Case kCases[] = {
      {"abs(-Infinity)", "Infinity"},
      {"abs(-0)", "0"},
      {"acos(1.5)", "NaN"},
      {"acos(1)", "0"},
      {"asin(-0)", "-0"},
      {"asin(-2)", "NaN"},
      {"atan(-0)", "-0"},
      {"atan(Infinity) == Math.PI / 2", "true"},
      {"atan2(0, -0) == Math.PI", "true"},
      {"atan2(-0, 0)", "-0"},
      {"atan2(-0, -0) == -Math.PI", "true"},
      {"atan2(1, Infinity)", "0"},
      {"atan2(-1, Infinity)", "-0"},
      {"atan2(1, -Infinity) == Math.PI", "true"},
      {"atan2(Infinity, Infinity) == Math.PI / 4", "true"},
      {"atan2(-Infinity, -Infinity) == -3 * Math.PI / 4", "true"},
      {"atan2(NaN, 1)", "NaN"},
      {"ceil(-0.5)", "-0"},
      {"ceil(-0)", "-0"},
      {"ceil(Infinity)", "Infinity"},
      {"cos(Infinity)", "NaN"},
      {"cos(-0)", "1"},
      {"exp(-Infinity)", "0"},
      {"exp(Infinity)", "Infinity"},
      {"exp(-0)", "1"},
      {"floor(-0)", "-0"},
      {"floor(0.5)", "0"},
      {"log(0)", "-Infinity"},
      {"log(-0)", "-Infinity"},
      {"log(-1)", "NaN"},
      {"log(1)", "0"},
      {"max(1, NaN, 3)", "NaN"},
      {"min(-0, 0)", "-0"},
      {"pow(NaN, -0)", "1"},
      {"pow(0, -1)", "Infinity"},
      {"pow(-0, -1)", "-Infinity"},
      {"pow(-0, -2)", "Infinity"},
      {"pow(-0, 3)", "-0"},
      {"pow(2, Infinity)", "Infinity"},
      {"pow(0.5, Infinity)", "0"},
      {"pow(-Infinity, 3)", "-Infinity"},
      {"pow(-Infinity, -3)", "-0"},
      {"pow(-8, 1/3)", "NaN"},
      {"pow(1, NaN)", "NaN"},
      {"round(-0)", "-0"},
      {"round(NaN)", "NaN"},
      {"round(-Infinity)", "-Infinity"},
      {"round(0.5)", "1"},
      {"round(-0.5000000000000001)", "-1"},
      {"round(9007199254740991)", "9007199254740991"},
      {"sin(-0)", "-0"},
      {"sin(Infinity)", "NaN"},
      {"sqrt(-0)", "-0"},
      {"sqrt(-1)", "NaN"},
      {"sqrt(Infinity)", "Infinity"},
      {"tan(-0)", "-0"},
      {"tan(-Infinity)", "NaN"},
  };
  for (const Case& c : kCases) {
    std::string expression = std::string("z(Math.") + c.call + ")";
    std::string script =
        "function z(v) { return v === 0 && 1 / v < 0 ? '-0' : String(v); }\n"
        "print(" +
        expression + ");";
    EXPECT_EQ(js_builtins_harness::RunScript(script), c.expected) << c.call;
  }
}

// Distance in units in the last place, over the ordered doubles.
uint64_t UlpDistance(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : UINT64_MAX;
  auto ordered = [](double x) {
    int64_t i = static_cast<int64_t>(std::bit_cast<uint64_t>(x));
    return i < 0 ? INT64_MIN - i : i;
  };
  int64_t d = ordered(a) - ordered(b);
  return static_cast<uint64_t>(d < 0 ? -d : d);
}

TEST_F(BuiltinsTest, MathFunctionsWithinOneUlpOfNode) {
  if (!js_builtins_node::HaveNode()) GTEST_SKIP() << "node is not installed";
  static const char* const kNames[] = {"abs", "acos",  "asin",  "atan", "atan2", "ceil",
                                       "cos", "exp",   "floor", "log",  "max",   "min",
                                       "pow", "round", "sin",   "sqrt", "tan"};
  const size_t kCount = 100000;
  std::mt19937_64 random(314159);
  auto argument = [&random]() {
    switch (random() % 6) {
      case 0:
        return (static_cast<double>(random() >> 11) * 0x1p-53 - 0.5) * 2;  // [-1, 1)
      case 1:
        return (static_cast<double>(random() >> 11) * 0x1p-53 - 0.5) * 40;
      case 2:
        return std::ldexp(static_cast<double>(random() >> 11) * 0x1p-53,
                          static_cast<int>(random() % 200) - 100) *
               (random() % 2 ? 1 : -1);
      case 3:
        return std::round((static_cast<double>(random() >> 11) * 0x1p-53 - 0.5) * 200) / 2;
      case 4: {
        double x;
        do x = std::bit_cast<double>(random());
        while (!std::isfinite(x));
        return x;
      }
      default:
        return static_cast<double>(random() % 2000) / 8 - 125;
    }
  };
  std::vector<double> xs(kCount), ys(kCount);
  std::string input;
  for (size_t i = 0; i < kCount; ++i) {
    xs[i] = argument();
    ys[i] = argument();
    char line[48];
    std::snprintf(line, sizeof(line), "%016" PRIx64 " %016" PRIx64 "\n",
                  std::bit_cast<uint64_t>(xs[i]), std::bit_cast<uint64_t>(ys[i]));
    input += line;
  }
  std::string script = R"(
const fs = require('fs');
const view = new DataView(new ArrayBuffer(8));
const get = (h) => { view.setBigUint64(0, BigInt('0x' + h)); return view.getFloat64(0); };
const hex = (x) => { view.setFloat64(0, x); return view.getBigUint64(0).toString(16); };
const names = process.env.MATH_NAMES.split(',');
let out = [];
for (const line of fs.readFileSync(process.argv[2], 'utf8').split('\n')) {
  if (!line) continue;
  const [a, b] = line.split(' ').map(get);
  out.push(names.map((n) => hex(Math[n](a, b))).join(' '));
  if (out.length >= 5000) { process.stdout.write(out.join('\n') + '\n'); out = []; }
}
if (out.length) process.stdout.write(out.join('\n') + '\n');
)";
  std::string names;
  for (const char* name : kNames) names += std::string(names.empty() ? "" : ",") + name;
  setenv("MATH_NAMES", names.c_str(), 1);
  std::vector<std::string> expected = js_builtins_node::RunNode(script, input);
  ASSERT_EQ(expected.size(), kCount);
  Dobject* math = JSThreadContext_Find()->math;
  ASSERT_NE(math, nullptr);
  std::vector<JSValue> functions;
  for (const char* name : kNames) {
    std::u16string wide(name, name + std::strlen(name));
    JSValue* f = math->Get(nullptr, JSString::FromText(wide.data(), wide.size()));
    ASSERT_NE(f, nullptr) << name;
    functions.push_back(*f);
  }
  int failures = 0;
  for (size_t i = 0; i < kCount && failures < 10; ++i) {
    const char* p = expected[i].c_str();
    for (size_t f = 0; f < functions.size(); ++f) {
      char* end = nullptr;
      double theirs = std::bit_cast<double>(std::strtoull(p, &end, 16));
      p = end;
      JSValue arguments[2] = {JSValue::Number(xs[i]), JSValue::Number(ys[i])};
      JSValue result = g_JSUndefined;
      ASSERT_EQ(functions[f].Call(nullptr, math, &result, arguments, 2), nullptr);
      double ours = result.number;
      if (UlpDistance(ours, theirs) > 1) {
        ++failures;
        ADD_FAILURE() << kNames[f] << "(" << xs[i] << ", " << ys[i] << "): ours " << ours
                      << ", node " << theirs;
      }
    }
  }
}

}  // namespace js_math_test
