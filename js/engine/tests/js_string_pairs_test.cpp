// Texts built by appending: what scripts see of them is the same as of a text
// made in one piece, and building one copies a number of units proportional
// to its length (counted through the concatenation statistics, not timed).
#include <gtest/gtest.h>

#include <string>

#include "js/engine/js_string.h"
#include "js/engine/tests/js_builtins_harness.h"

namespace js_string_pairs_test {

using js_builtins_harness::BuiltinsTest;
using js_builtins_harness::RunScript;

// Builds `built` from 300 pieces ("p0;p1;...") by +=, and `whole` the same
// text in one piece through join, then runs the body.
std::string WithBuiltText(const std::string& body) {
  return "var built = ''; var list = [];"
         "for (var i = 0; i < 300; i++) { built += 'p' + i + ';'; list[i] = 'p' + i + ';'; }"
         "var whole = list.join('');" +
         body;
}

TEST_F(BuiltinsTest, AppendedTextReadsAsTextMadeInOnePiece) {
  struct Case {
    const char* body;
    const char* expected;
  };
  static const Case kCases[] = {
      {"print(built.length, whole.length, built == whole, built === whole)", "1390 1390 true true"},
      {"print(built < whole, built > whole, built <= whole, built + '' < whole + 'x')",
       "false false true true"},
      {"print(built.charAt(1389), built.charCodeAt(0), built[3], built.indexOf('p299'))",
       "; 112 p 1385"},
      {"print(built.lastIndexOf('p1'), built.substring(5, 9), built.slice(-5))", "885 ;p2; p299;"},
      {"print(built.split(';').length, built.split(';')[150], built.replace(/p(\\d+);/g, '$1,')"
       ".length)",
       "301 p150 1090"},
      {"var o = {}; o[built] = 1; print(o[whole], whole in o, o[built.substring(0)])", "1 true 1"},
      {"var o = {}; o[whole] = 2; for (var k in o) print(k === built, k.length)", "true 1390"},
      {"print(built.toUpperCase().length, built.concat('!').length, typeof built)",
       "1390 1391 string"},
      {"var s = new String(built); print(s.length, s.charAt(2), s == whole)", "1390 ; true"},
      {"print(Number(built.substring(22, 23)) + 1, parseInt(built.substring(1380, 1385)) + 1)",
       "8 NaN"},
      {"var a = built; built += 'x'; print(a.length, built.length, a == whole, built == whole)",
       "1390 1391 true false"},
      {"var t = whole + whole; var u = built + built; print(t == u, u.length, u.indexOf('p0', 5))",
       "true 2780 1390"},
      {"var big = ''; for (var i = 0; i < 50; i++) big = built + big; print(big.length, "
       "big.substring(1390 * 49, 1390 * 49 + 6), big.lastIndexOf('p299;p0;'))",
       "69500 p0;p1; 68105"},
      // A zero unit ends a text for the relational operators.
      {"var x = built + '\\u0000' + 'tail'; print(x.length, x.indexOf('tail'), x > built, "
       "x == built)",
       "1395 1391 false false"},
  };
  for (const Case& c : kCases) EXPECT_EQ(RunScript(WithBuiltText(c.body)), c.expected) << c.body;
}

TEST_F(BuiltinsTest, NumbersBesideTextReadAsTheirText) {
  // Short results take the number's digits directly, long ones as a part.
  EXPECT_EQ(RunScript("var pad = new Array(200).join('x'); var s = 'v';"
                      "print('a' + 12, 12 + 'a', 'a' + -12, 'a' + 1.5, 'a' + -0, 'a' + NaN,"
                      "'a' + 1e21, 'a' + -Infinity, '' + 123, 7 + '', 'a' + 0.1 + 0.2);"
                      "s += 45; s += 6; print(s, (pad + 99).length, (99 + pad).substring(0, 4),"
                      "(pad + 1e-7).slice(-5))"),
            "a12 12a a-12 a1.5 a0 aNaN a1e+21 a-Infinity 123 7 a0.10.2\n"
            "v456 201 99xx x1e-7");
}

TEST_F(BuiltinsTest, AppendingCopiesEachPieceABoundedNumberOfTimes) {
  // 40,000 appends of two units, read once at the end: a copy of the whole
  // text at every append would copy about 800 million units.
  const std::string script =
      "var s = ''; for (var i = 0; i < 40000; i++) s += 'ab';"
      "var t = 'x'; for (var j = 0; j < 20000; j++) t = t.concat('y');"
      "print(s.length, s.charCodeAt(79999), s.indexOf('ba'), t.length, t.charAt(20000))";
  JSStringConcatStats before = JSString_ConcatStats();
  EXPECT_EQ(RunScript(script), "80000 98 1 20001 y");
  JSStringConcatStats after = JSString_ConcatStats();
  uint64_t copied = after.unitsCopied - before.unitsCopied;
  EXPECT_LE(copied, 3u * (80000 + 20001)) << "units copied building 100,001 units";
  EXPECT_GE(after.joins - before.joins, 2u);
}

TEST_F(BuiltinsTest, TextReadBetweenAppendsIsJoinedOncePerRead) {
  // A pair read twice is joined once; reading the older text after a newer
  // one was built from it gives the older text.
  JSStringConcatStats before = JSString_ConcatStats();
  EXPECT_EQ(RunScript("var s = ''; for (var i = 0; i < 200; i++) s += 'abcd';"
                      "var old = s; s += 'end';"
                      "print(old.length, old.charAt(799), old.indexOf('end'), s.indexOf('end'),"
                      "old.indexOf('end'), s.charAt(800))"),
            "800 d -1 800 -1 e");
  JSStringConcatStats after = JSString_ConcatStats();
  EXPECT_EQ(after.joins - before.joins, 2u);
}

TEST_F(BuiltinsTest, PartsAndJoinedUnitsSurviveCollections) {
  // Enough garbage between building, joining and reading again that the
  // collector runs several times; a part or joined block it did not see
  // through the pair would be reused and the texts would differ.
  EXPECT_EQ(
      RunScript("var s = '', list = [];"
                "for (var i = 0; i < 3000; i++) { s += 'piece' + i + ';'; list[i] = 'piece' + "
                "i + ';'; }"
                "function churn() { var junk; for (var j = 0; j < 60000; j++) junk = {a: j, "
                "b: 'x' + j, c: [j]}; }"
                "churn(); var whole = list.join(''); list = null;"
                "print(s == whole, s.length);"
                "churn(); var t = s + '#'; churn();"
                "print(t.substring(0, t.length - 1) == whole, t.indexOf('piece2999;#'))"),
      "true 28890\ntrue 28880");
}

}  // namespace js_string_pairs_test
