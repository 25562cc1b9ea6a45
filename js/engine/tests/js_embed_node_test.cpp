// Differential test against node: generated ES3 programs (arithmetic and
// string expressions, comparisons and conversions, control flow, functions
// and closures, objects and arrays, try/catch/finally, switch, for-in over
// named keys) run through jsrun and through node, whose print formats
// numbers by this engine's 16-digit rule; both must print the same lines.
// Skipped with a message when node is missing.
//
// The generator keeps away from the deliberate differences of this engine:
// typeof of null and of dates; ES3 octal literals and parseInt("08");
// reserved words (also as property names); statements starting with "[" or
// a regular expression; keyword and numeric property names; for-in order of
// index-like keys; Error.prototype.toString; date texts; localeCompare; radix
// toString of fractions and negatives; Function.prototype.toString;
// regular-expression strategies; catch-variable binding after the catch;
// Math.round and the toFixed/toExponential/toPrecision digit rules;
// fractions inside string concatenation and numbers past 1e15 (number
// texts); reading undeclared names; constructors returning objects; the
// arguments object written through; one function object per function
// literal; and functions stored on objects, which see the object's scope
// before their parameters.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/kl_read_file.h"

namespace js_embed_node_test {

constexpr int kPrograms = 10000;
constexpr int kBatch = 500;

// Numbers print as %.16g does: sixteen significant digits, trailing zeros
// dropped (the generated numbers stay between 1e-6 and 1e15).
const char kNodePrelude[] =
    "function __fmt(v) { if (typeof v !== 'number' || v !== v || v === 0 || !isFinite(v))"
    " return String(v); var t = v.toPrecision(16); if (t.indexOf('e') < 0 &&"
    " t.indexOf('.') >= 0) t = t.replace(/0+$/, '').replace(/[.]$/, ''); return t; }\n"
    "function print() { var out = []; for (var i = 0; i < arguments.length; i++)"
    " out.push(__fmt(arguments[i])); console.log(out.join(' ')); }\n";

class Generator {
 public:
  explicit Generator(uint32_t seed) : random_(seed) {}

  std::string Program(int id) {
    id_ = std::to_string(id);
    std::string text = "print('#" + id_ + "');\n";
    text += "var x" + id_ + " = " + Int() + ", y" + id_ + " = " + Int() + ", s" + id_ + " = " +
            Str() + ";\n";
    int statements = 2 + Pick(5);
    for (int i = 0; i < statements; ++i) text += Statement(i);
    return text;
  }

 private:
  int Pick(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
  std::string Int() { return std::to_string(Pick(200) - 50); }
  std::string Small() { return std::to_string(1 + Pick(9)); }
  std::string Str() {
    static const char* const kTexts[] = {"''",   "'abc'", "'Hello'", "'a b c'",
                                         "'12'", "' 7 '", "'x,y,z'", "'true'"};
    return kTexts[Pick(8)];
  }
  std::string X() { return Pick(2) ? "x" + id_ : "y" + id_; }
  std::string S() { return "s" + id_; }

  // Integral numeric expressions of modest size.
  std::string Num(int depth = 0) {
    if (depth > 2) return Pick(2) ? X() : Int();
    switch (Pick(12)) {
      case 0:
        return "(" + Num(depth + 1) + " + " + Num(depth + 1) + ")";
      case 1:
        return "(" + Num(depth + 1) + " - " + Num(depth + 1) + ")";
      case 2:
        return "(" + Num(depth + 1) + " * " + Small() + ")";
      case 3:
        return "(" + Num(depth + 1) + " % " + Small() + ")";
      case 4:
        return "(" + Num(depth + 1) + " & " + Num(depth + 1) + ")";
      case 5:
        return "(" + Num(depth + 1) + " | " + Small() + ")";
      case 6:
        return "(" + Num(depth + 1) + " >> 1)";
      case 7:
        return "Math.max(" + Num(depth + 1) + ", " + Num(depth + 1) + ")";
      case 8:
        return "Math.abs(" + Num(depth + 1) + ")";
      case 9:
        return S() + ".length";
      case 10:
        return "(" + Bool(depth + 1) + " ? " + Num(depth + 1) + " : " + Num(depth + 1) + ")";
      default:
        return Pick(2) ? X() : Int();
    }
  }
  std::string Bool(int depth = 0) {
    switch (Pick(8)) {
      case 0:
        return "(" + Num(depth + 1) + " < " + Num(depth + 1) + ")";
      case 1:
        return "(" + Num(depth + 1) + " == " + Num(depth + 1) + ")";
      case 2:
        return "(" + S() + " == " + Str() + ")";
      case 3:
        return "!" + Bool(depth + 1);
      case 4:
        return "(" + Bool(depth + 2) + " && " + Bool(depth + 2) + ")";
      case 5:
        return "(" + Bool(depth + 2) + " || " + Bool(depth + 2) + ")";
      case 6:
        return "(" + S() + " < " + Str() + ")";
      default:
        return Pick(2) ? "true" : "false";
    }
  }
  std::string Text(int depth = 0) {
    switch (Pick(9)) {
      case 0:
        return "(" + S() + " + " + Num(depth + 1) + ")";
      case 1:
        return S() + ".toUpperCase()";
      case 2:
        return S() + ".charAt(" + Small() + ")";
      case 3:
        return S() + ".substring(1, " + Small() + ")";
      case 4:
        return "String(" + Num(depth + 1) + ")";
      case 5:
        return "typeof " + (Pick(2) ? X() : S());
      case 6:
        return S() + ".split('').reverse().join('-')";
      case 7:
        return "(" + Str() + " + " + Bool(depth + 1) + ")";
      default:
        return S();
    }
  }
  std::string Any() {
    switch (Pick(6)) {
      case 0:
        return Text();
      case 1:
        return Bool();
      case 2:
        return "(" + Num() + " / " + Small() + ")";
      case 3:
        return "Number(" + Str() + ")";
      case 4:
        return "parseInt(" + Str() + ")";
      default:
        return Num();
    }
  }

  std::string Statement(int index) {
    std::string n = id_ + "_" + std::to_string(index);
    switch (Pick(11)) {
      case 0:
        return "print(" + Any() + ", " + Any() + ");\n";
      case 1:
        return "if (" + Bool() + ") { print(" + Any() + "); } else { " + X() + " = " + Num() +
               "; print(" + X() + "); }\n";
      case 2:
        return "var t" + n + " = 0; for (var i" + n + " = 0; i" + n + " < " + Small() + "; i" + n +
               "++) { if (i" + n + " == 3) continue; t" + n + " += i" + n + " * " + Num() +
               "; } print(t" + n + ");\n";
      case 3:
        return "var w" + n + " = " + Small() + "; while (w" + n + " > 0) { " + S() + " += w" + n +
               "; w" + n + "--; } print(" + S() + ");\n";
      case 4:
        return "switch (" + Num() +
               " % 3) { case 0: print('zero'); case 1: print('one'); break;"
               " default: print('other', " +
               Any() + "); }\n";
      case 5:
        return "try { if (" + Bool() + ") throw " + Num() + "; print('none'); } catch (e" + n +
               ") { print('caught', e" + n + "); } finally { print('finally'); }\n";
      case 6:
        return "function f" + n + "(p" + n + ", q" + n + ") { if (p" + n + " >= q" + n +
               ") return p" + n + " - q" + n + "; return f" + n + "(q" + n + ", p" + n +
               ") + 1; } print(f" + n + "(" + Num() + ", " + Num() + "));\n";
      case 7:
        return "function mk" + n + "() { var c" + n + " = " + Int() + "; var inc" + n +
               " = function () { c" + n + " = c" + n + " + " + Small() + "; return c" + n +
               "; }; return inc" + n + "; } var g" + n + " = mk" + n + "(); g" + n + "(); print(g" +
               n + "());\n";
      case 8:
        return "var o" + n + " = {alpha: " + Num() + ", beta: " + Str() + "}; o" + n +
               ".gamma = " + Bool() + "; var k" + n + " = ''; for (var key" + n + " in o" + n +
               ") k" + n + " += key" + n + " + '=' + o" + n + "[key" + n + "] + ';'; print(k" + n +
               ");\n";
      case 9:
        return "var a" + n + " = [" + Int() + ", " + Int() + ", " + Str() + "]; a" + n + ".push(" +
               Num() + "); print(a" + n + ".length, a" + n + ".join('|'), a" + n +
               ".slice(1).reverse().join(), a" + n + ".concat([" + Int() + "]).length);\n";
      default:
        return X() + " = " + Num() + "; print(" + X() + ", " + Text() + ");\n";
    }
  }

  std::mt19937 random_;
  std::string id_;
};

using kl_test::ReadFile;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

int RunTo(const std::string& command, const std::string& out) {
  int status = std::system((command + " > " + out + " 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(NodeDifferential, GeneratedProgramsPrintTheSame) {
  if (std::system("command -v node > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "node is not installed; the differential test needs it";
  std::string dir = ::testing::TempDir();
  for (int first = 0; first < kPrograms; first += kBatch) {
    Generator generator(static_cast<uint32_t>(first) * 2654435761u + 17);
    std::string batch;
    std::vector<std::string> programs;
    for (int id = first; id < first + kBatch; ++id) {
      programs.push_back(generator.Program(id));
      batch += programs.back();
    }
    std::string ours_file = dir + "js_diff_ours.js", node_file = dir + "js_diff_node.js";
    std::ofstream(ours_file, std::ios::binary) << batch;
    std::ofstream(node_file, std::ios::binary) << kNodePrelude << batch;
    std::string ours_out = dir + "js_diff_ours.out", node_out = dir + "js_diff_node.out";
    int ours_status = RunTo(std::string(PAGORY_BIN_DIR) + "/jsrun " + ours_file, ours_out);
    int node_status = RunTo("node " + node_file, node_out);
    ASSERT_EQ(node_status, 0) << "node failed on batch " << first << ": " << ReadFile(node_out);
    std::vector<std::string> ours = Lines(ReadFile(ours_out)), theirs = Lines(ReadFile(node_out));
    std::string current = "#?";
    size_t count = std::max(ours.size(), theirs.size());
    for (size_t i = 0; i < count; ++i) {
      std::string a = i < ours.size() ? ours[i] : "(missing)";
      std::string b = i < theirs.size() ? theirs[i] : "(missing)";
      if (!b.empty() && b[0] == '#') current = b;
      if (a != b) {
        int id = std::atoi(current.c_str() + 1);
        ADD_FAILURE() << "program " << current << ": jsrun printed \"" << a << "\", node \"" << b
                      << "\"\n"
                      << (id >= first && id < first + kBatch ? programs[id - first] : "");
        break;
      }
    }
    EXPECT_EQ(ours_status, 0) << "batch " << first;
  }
}

}  // namespace js_embed_node_test
