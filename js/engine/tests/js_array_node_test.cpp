// Random array programs run in our engine and in node with the same print:
// arrays of length 0-40 with holes and mixed values, then chains of push,
// pop, shift, unshift, splice, slice, concat, reverse, join, toString and
// sort with a consistent comparison. The deliberate differences (splice()
// without arguments, an undefined end of slice or separator of join,
// indexOf's key comparison) are not generated. Elements of equal text
// print the same, so any order of equal keys after sort agrees.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "js/engine/tests/js_builtins_harness.h"
#include "js/engine/tests/js_builtins_node.h"
#include "js/engine/tests/js_interp_runner.h"

namespace js_array_node_test {

using js_builtins_harness::BuiltinsTest;

const char kHelpers[] =
    "function t(v) { return v === null ? 'N' : v === undefined ? 'U' : typeof v == 'object' ?"
    " '[' + String(v) + ']' : (typeof v).charAt(0) + String(v); }\n"
    "function d(x) { if (typeof x != 'object' || x === null) return t(x);"
    " var s = '[' + x.length + ':'; for (var i = 0; i < x.length; i++) s += ((i in x) ?"
    " t(x[i]) : '_') + ','; return s + ']'; }\n"
    "function byText(x, y) { x = String(x); y = String(y); return x < y ? -1 : x > y ? 1 : 0; }\n"
    "function byNumber(x, y) { return Number(x) - Number(y); }\n";

class Generator {
 public:
  explicit Generator(uint32_t seed) : random_(seed) {}

  std::string Value() {
    switch (Pick(8)) {
      case 0:
        return std::to_string(static_cast<int>(Pick(200)) - 100);
      case 1:
        return std::to_string(Pick(10));
      case 2:
        return "'" + std::string(1, static_cast<char>('a' + Pick(5))) + std::to_string(Pick(3)) +
               "'";
      case 3:
        return Pick(2) ? "true" : "false";
      case 4:
        return "null";
      case 5:
        return "undefined";
      case 6:
        return std::to_string(Pick(100)) + ".5";
      default:
        return "[" + std::to_string(Pick(5)) + "," + std::to_string(Pick(5)) + "]";
    }
  }

  std::string Index() {
    // Mostly inside the array, sometimes negative or beyond it.
    int v = static_cast<int>(Pick(50)) - 8;
    if (Pick(10) == 0) v = -static_cast<int>(Pick(60));
    return std::to_string(v);
  }

  std::string Items(int max) {
    std::string items;
    int n = static_cast<int>(Pick(static_cast<uint32_t>(max) + 1));
    for (int i = 0; i < n; ++i) items += ", " + Value();
    return items;
  }

  std::string Case() {
    std::string text = "(function () { var a = [];";
    int length = static_cast<int>(Pick(41));
    for (int i = 0; i < length; ++i)
      if (Pick(4)) text += " a[" + std::to_string(i) + "] = " + Value() + ";";
    text += " a.length = " + std::to_string(length) + "; print(d(a));";
    int steps = 1 + static_cast<int>(Pick(6));
    for (int s = 0; s < steps; ++s) {
      std::string call;
      switch (Pick(12)) {
        case 0: {
          std::string items = Items(3);
          call = "a.push(" + (items.empty() ? "" : items.substr(2)) + ")";
          break;
        }
        case 1:
          call = "a.pop()";
          break;
        case 2:
          call = "a.shift()";
          break;
        case 3: {
          std::string items = Items(3);
          call = "a.unshift(" + (items.empty() ? "" : items.substr(2)) + ")";
          break;
        }
        case 4: {
          call = "a.splice(" + Index();
          if (Pick(3)) call += ", " + std::to_string(Pick(8)) + Items(3);
          call += ")";
          break;
        }
        case 5: {
          switch (Pick(3)) {
            case 0:
              call = "a.slice()";
              break;
            case 1:
              call = "a.slice(" + Index() + ")";
              break;
            default:
              call = "a.slice(" + Index() + ", " + Index() + ")";
              break;
          }
          break;
        }
        case 6: {
          std::string items = Items(3);
          if (Pick(2)) items += ", [" + Value() + ", " + Value() + "]";
          call = "a.concat(" + (items.empty() ? "" : items.substr(2)) + ")";
          break;
        }
        case 7:
          call = "a.reverse()";
          break;
        case 8: {
          static const char* const kSeparators[] = {"", "'-'", "''", "', '", "0"};
          call = std::string("a.join(") + kSeparators[Pick(5)] + ")";
          break;
        }
        case 9:
          call = "a.toString()";
          break;
        case 10:
          call = Pick(2) ? "a.sort(byText)" : "a.sort()";
          break;
        default:
          call = "a.sort(byNumber)";
          break;
      }
      if (call.find("byNumber") != std::string::npos) {
        // Numeric order only on arrays of numbers (NaN would be inconsistent).
        text += " for (var i = 0; i < a.length; i++) if (typeof a[i] != 'number') a[i] = i;";
      }
      text += " print(d(" + call + "), d(a));";
    }
    return text + " })();\n";
  }

 private:
  uint32_t Pick(uint32_t n) { return static_cast<uint32_t>(random_() % n); }
  std::mt19937 random_;
};

TEST_F(BuiltinsTest, ArrayProgramsAgreeWithNode) {
  if (!js_builtins_node::HaveNode()) GTEST_SKIP() << "node is not installed";
  const int kPrograms = 100, kCasesEach = 100;
  Generator generator(4711);
  std::vector<std::string> programs;
  for (int p = 0; p < kPrograms; ++p) {
    std::string program = kHelpers;
    for (int c = 0; c < kCasesEach; ++c) program += generator.Case();
    programs.push_back(program);
  }
  std::vector<std::string> expected = js_builtins_node::NodeOutputs(programs);
  ASSERT_EQ(expected.size(), programs.size());
  int failures = 0;
  for (size_t p = 0; p < programs.size() && failures < 5; ++p) {
    js_interp_runner::Outcome outcome = js_interp_runner::Run(programs[p], 500000000);
    std::string ours = outcome.output + (outcome.failed ? "UNCAUGHT\n" : "");
    const std::string& node = expected[p];
    if (ours == node) continue;
    ++failures;
    // Report the first differing line with its case.
    size_t at = 0;
    while (at < ours.size() && at < node.size() && ours[at] == node[at]) ++at;
    size_t line_start = ours.rfind('\n', at);
    line_start = line_start == std::string::npos ? 0 : line_start + 1;
    ADD_FAILURE() << "program " << p << (outcome.failed ? " failed: " + outcome.message : "")
                  << "\n ours: " << ours.substr(line_start, 300)
                  << "\n node: " << node.substr(line_start, 300);
  }
}

}  // namespace js_array_node_test
