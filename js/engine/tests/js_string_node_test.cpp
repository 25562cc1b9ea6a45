// String methods against node: match, replace (template and function),
// search and split on generated texts with literal and simple regexp
// patterns (classes, groups, alternatives, g and i), outside the
// regular-expression differences the engine keeps; and the case mapping of
// every BMP unit under the C.UTF-8 locale, outside the units whose full
// mapping changes the length or depends on context.
#include <gtest/gtest.h>

#include <clocale>
#include <cwctype>
#include <random>
#include <string>
#include <vector>

#include "base/kl_widechar.h"
#include "js/engine/tests/js_builtins_harness.h"
#include "js/engine/tests/js_builtins_node.h"
#include "js/engine/tests/js_interp_runner.h"

namespace js_string_node_test {

using js_builtins_harness::BuiltinsTest;

const char kHelpers[] =
    "function show(x) { if (x === null) return 'N'; if (x === undefined) return 'U';"
    " if (typeof x == 'object') { var s = '[' + x.length + ':'; for (var i = 0; i < x.length;"
    " i++) s += show(x[i]) + ','; return s + (x.index === undefined ? '' : '@' + x.index) + ']'; }"
    " return typeof x == 'string' ? '\"' + x + '\"' : String(x); }\n"
    "function showMatch(x) { if (x && x.length) for (var i = 0; i < x.length; i++)"
    " if (x[i] === undefined) x[i] = ''; return show(x); }\n"
    "function wrap(m) { return '<' + m + ':' + arguments[arguments.length - 2] + '>'; }\n";

std::string Text(std::mt19937& random) {
  static const char kAlphabet[] = "aabbc ,1.A";
  std::string text;
  for (int n = static_cast<int>(random() % 16); n > 0; --n)
    text.push_back(kAlphabet[random() % (sizeof(kAlphabet) - 1)]);
  return text;
}

std::string Pattern(std::mt19937& random) {
  static const char* const kPatterns[] = {
      "a",     "b+",  "[ab]",     "\\d",    "(a)(b)?",  "a|bc", "(a|b)c",
      "a*",    "\\s", "[^a ]+",   "(b)(c)", ",",        "\\.",  "(a+)(b*)",
      "c|(1)", "x*",  "[a-c]{2}", "\\w+",   "(\\w)\\1", "b?",   "(,)",
  };
  static const char* const kFlags[] = {"", "g", "i", "gi"};
  return std::string("/") + kPatterns[random() % (sizeof(kPatterns) / sizeof(kPatterns[0]))] + "/" +
         kFlags[random() % 4];
}

std::string Literal(std::mt19937& random) {
  static const char* const kLiterals[] = {"'a'", "'b'", "','", "''", "'ab'", "' '", "'zz'", "'1.'"};
  return kLiterals[random() % (sizeof(kLiterals) / sizeof(kLiterals[0]))];
}

std::string Case(std::mt19937& random) {
  std::string s = "'" + Text(random) + "'";
  std::string p = Pattern(random);
  std::string l = Literal(random);
  switch (random() % 9) {
    // A group that took no part reads as an empty text in exec arrays: one
    // of the kept regexp differences.
    case 0:
      return "print(showMatch(" + s + ".match(" + p + ")));";
    case 1: {
      // "$1" beyond the groups is one of the kept regexp differences.
      std::string format = p.find('(') != std::string::npos ? "[$&|$1|$`]" : "[$&|$`|$']";
      return "print(show(" + s + ".replace(" + p + ", \"" + format + "\")));";
    }
    case 2:
      return "print(show(" + s + ".replace(" + p + ", wrap)));";
    case 3:
      return "print(show(" + s + ".search(" + p + ")));";
    case 4:
      return "print(show(" + s + ".split(" + p + ")));";
    case 5:
      return "print(show(" + s + ".split(" + l + ")), show(" + s + ".split(" + l + ", 2)));";
    case 6:
      return "print(show(" + s + ".replace(" + l + ", '<$&>')), show(" + s + ".replace(" + l +
             ", wrap)));";
    case 7:
      return "print(show(" + s + ".indexOf(" + l + ")), show(" + s + ".lastIndexOf(" + l + ")));";
    default:
      return "print(showMatch(" + s + ".match(" + l + ")));";
  }
}

TEST_F(BuiltinsTest, StringMethodsAgreeWithNode) {
  if (!js_builtins_node::HaveNode()) GTEST_SKIP() << "node is not installed";
  std::mt19937 random(8128);
  std::vector<std::string> programs;
  std::vector<std::vector<std::string>> cases;
  for (int p = 0; p < 40; ++p) {
    std::string program = kHelpers;
    cases.emplace_back();
    for (int c = 0; c < 100; ++c) {
      cases.back().push_back(Case(random));
      program += cases.back().back() + "\n";
    }
    programs.push_back(program);
  }
  std::vector<std::string> expected = js_builtins_node::NodeOutputs(programs);
  ASSERT_EQ(expected.size(), programs.size());
  int failures = 0;
  for (size_t p = 0; p < programs.size() && failures < 10; ++p) {
    js_interp_runner::Outcome outcome = js_interp_runner::Run(programs[p], 500000000);
    std::string ours = outcome.output + (outcome.failed ? "UNCAUGHT\n" : "");
    const std::string& node = expected[p];
    if (ours == node) continue;
    // Name the first differing case.
    size_t line = 0, at = 0;
    while (at < ours.size() && at < node.size() && ours[at] == node[at]) {
      if (ours[at] == '\n') ++line;
      ++at;
    }
    size_t ours_end = ours.find('\n', at), node_end = node.find('\n', at);
    size_t start = ours.rfind('\n', at ? at - 1 : 0);
    start = start == std::string::npos || at == 0 ? 0 : start + 1;
    ++failures;
    ADD_FAILURE() << (line < cases[p].size() ? cases[p][line] : "?")
                  << "\n ours: " << ours.substr(start, ours_end - start)
                  << "\n node: " << node.substr(start, node_end - start);
  }
}

TEST_F(BuiltinsTest, CaseMappingOfEveryBmpUnitAgreesWithNode) {
  if (!js_builtins_node::HaveNode()) GTEST_SKIP() << "node is not installed";
  const char* previous = std::setlocale(LC_CTYPE, nullptr);
  std::string saved = previous ? previous : "C";
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  const char script[] = R"(
let out = '';
for (let u = 0; u < 0x10000; u++) {
  const c = String.fromCharCode(u);
  const lower = c.toLowerCase(), upper = c.toUpperCase();
  out += (lower.length == 1 ? lower.charCodeAt(0) : -1) + ' ' +
         (upper.length == 1 ? upper.charCodeAt(0) : -1) + '\n';
}
process.stdout.write(out);
)";
  std::vector<std::string> expected = js_builtins_node::RunNode(script, "");
  ASSERT_EQ(expected.size(), 0x10000u);
  // Context-dependent: the capital sigma's lower case depends on its
  // neighbours. Surrogates map to themselves in both. Units the C library's
  // Unicode tables do not know yet (newer than its version) are left out.
  int failures = 0, compared = 0;
  for (uint32_t u = 0; u < 0x10000 && failures < 20; ++u) {
    if (u == 0x03A3 || !std::iswprint(static_cast<wint_t>(u))) continue;
    int lower = 0, upper = 0;
    std::sscanf(expected[u].c_str(), "%d %d", &lower, &upper);
    if (lower >= 0 && !std::iswprint(static_cast<wint_t>(lower))) lower = -1;
    if (upper >= 0 && !std::iswprint(static_cast<wint_t>(upper))) upper = -1;
    char16_t unit = static_cast<char16_t>(u);
    if (lower >= 0) {
      ++compared;
      if (KL_WideCharLower(unit) != lower) {
        ++failures;
        ADD_FAILURE() << std::hex << "lower of U+" << u << ": ours "
                      << static_cast<int>(KL_WideCharLower(unit)) << ", node " << lower;
      }
    }
    if (upper >= 0) {
      ++compared;
      if (KL_WideCharUpper(unit) != upper) {
        ++failures;
        ADD_FAILURE() << std::hex << "upper of U+" << u << ": ours "
                      << static_cast<int>(KL_WideCharUpper(unit)) << ", node " << upper;
      }
    }
  }
  // The method itself maps through the same routines.
  EXPECT_EQ(js_builtins_harness::Eval("'\\u00e9\\u03b1z'.toUpperCase() == '\\u00c9\\u0391Z'"),
            "true");
  std::setlocale(LC_CTYPE, saved.c_str());
  EXPECT_GT(compared, 120000);
}

}  // namespace js_string_node_test
