#include <gtest/gtest.h>

#include <string>

#include "js/engine/tests/js_interp_runner.h"

namespace js_interp_test {

using js_interp_runner::Outcome;
using js_interp_runner::Run;

class Interpreter : public ::testing::Test {
 protected:
  js_interp_runner::Engine engine_;
};

struct Case {
  const char* source;
  const char* output;
};

void ExpectOutputs(const Case* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    Outcome outcome = Run(cases[i].source);
    EXPECT_FALSE(outcome.failed) << cases[i].source << "\n" << outcome.message;
    EXPECT_EQ(outcome.output, cases[i].output) << cases[i].source;
  }
}

TEST_F(Interpreter, OperatorsAndConversions) {
  const Case cases[] = {
      {"print(1 + 2, '1' + 2, 1 + '2', true + 1, null + 1)", "3 12 12 2 1\n"},
      {"print(typeof null, typeof undefined, typeof 1, typeof 'a', typeof true)",
       "null undefined number string boolean\n"},
      {"print(typeof {}, typeof print, typeof Function)", "object function function\n"},
      {"print(null == undefined, '1' == 1, true == 1, NaN == NaN, NaN != NaN)",
       "true true true false true\n"},
      {"print({} == {}, null === undefined, 1 === 1, '' == 0)", "false false true true\n"},
      {"print('b' < 'a', 'a' < 'ab', 1 < NaN, 1 >= NaN, 2 > 1, 'B' >= 'A')",
       "false true false false true true\n"},
      {"var n = NaN; var c = 0; for (var i = 0; i < n; i++) c++; print(c)", "0\n"},
      {"print(5 % 0, Infinity % 2, 5 % Infinity, -7 % 3, 1 / (-0 % 5))",
       "NaN NaN 5 -1 -Infinity\n"},
      {"print(1 << 33, -1 >>> 0, -8 >> 1, ~5, 6 & 3, 6 | 3, 6 ^ 3)", "2 4294967295 -4 -6 2 7 5\n"},
      {"var x = 'a'; x += 1; var y; y += 1; var z = true; z += 1; print(x, y, z)", "a1 NaN 2\n"},
      {"print(++u, u++, typeof u)", "undefined undefined undefined\n"},
      {"var i = 5; print(i++, i, ++i, i--, --i)", "5 6 7 7 5\n"},
      {"var o = {a: 1}; o.a++; ++o.a; o['a'] += 2; print(o.a, o.b++ , o.b)", "5 NaN NaN\n"},
      {"print(-'3', +'4', !0, !'a', void 0)", "-3 4 true false undefined\n"},
      {"print(x); x = 1; print(x)", "undefined\n1\n"},
  };
  ExpectOutputs(cases, std::size(cases));
}

TEST_F(Interpreter, PropertiesAndKeys) {
  const Case cases[] = {
      {"var o = {}; o[1.5] = 'a'; print(o['1.5'])", "a\n"},
      {"var o = {}; o[4294967295] = 'b'; print(o['4294967295'])", "b\n"},
      {"var o = {}; o[-1] = 'c'; o[2] = 'd'; print(o['-1'], o['2'], o[2])", "c d d\n"},
      {"var o = {a: 1, b: 2}; print(delete o.a, o.a, 'b' in o, 'a' in o)",
       "true undefined true false\n"},
      {"var a = [1, 2, 3]; print(a.length, a[1], a)", "3 2 1,2,3\n"},
      {"var s = ''; for (k in {x: 1, y: 2}) s += k; print(s)", "xy\n"},
      {"var c = 0; for (k in null) c++; for (k in undefined) c++; print(c)", "0\n"},
      {"var o = {p: 0}; for (o.p in {m: 1}) ; print(o.p)", "m\n"},
      {"print(delete nothing, delete nothing.x)", "true true\n"},
  };
  ExpectOutputs(cases, std::size(cases));
}

TEST_F(Interpreter, ControlFlow) {
  const Case cases[] = {
      {"var s = 0; for (var i = 0; i < 10; i++) { if (i == 5) continue; if (i == 8) break; "
       "s += i; } print(s)",
       "23\n"},
      {"var i = 0; do { i++; } while (i < 5); while (i < 9) i += 2; print(i)", "9\n"},
      {"outer: for (var i = 0; i < 3; i++) for (var j = 0; j < 3; j++) { if (j == 1) continue "
       "outer; if (i == 2) break outer; print(i, j); }",
       "0 0\n1 0\n"},
      {"function f(x) { switch (x) { case 1: return 'one'; case 'a': return 'A'; default: "
       "return 'other'; } } print(f(1), f('a'), f(3))",
       "one A other\n"},
      {"var s = ''; switch (2) { case 1: s += 1; case 2: s += 2; case 3: s += 3; break; case 4: "
       "s += 4; } print(s)",
       "23\n"},
      {"var o = {a: 1}; with (o) { a = 2; b = 3; } print(o.a, b)", "2 3\n"},
  };
  ExpectOutputs(cases, std::size(cases));
}

TEST_F(Interpreter, FunctionsAndClosures) {
  const Case cases[] = {
      {"function f(a, b) { return a + b; } print(f(1, 2), f(1), f.length)", "3 NaN 2\n"},
      {"function fact(n) { if (n <= 1) return 1; return n * fact(n - 1); } print(fact(10))",
       "3628800\n"},
      {"function d(n) { if (n == 0) return 0; return 1 + d(n - 1); } print(d(1000))", "1000\n"},
      {"function counter() { var n = 0; var inc = function() { n = n + 1; return n; }; "
       "return inc; } var c = counter(); c(); c(); print(c())",
       "3\n"},
      {"function F(v) { this.v = v; } var o = new F(4); print(o.v, o instanceof F, "
       "o.constructor == F)",
       "4 true true\n"},
      {"function G() { this.a = 1; return {b: 2}; } var g = new G(); print(g.a, g.b)",
       "1 undefined\n"},
      {"function H() {} delete H.prototype; var h = new H(); print(h instanceof Object)", "true\n"},
      {"function f() {} print(f.toString())",
       "function f()\\u000D\\u000A{ \\u000D\\u000A}\\u000D\\u000A\n"},
      {"var f = function() { return 7; }; print(f(), typeof f)", "7 function\n"},
      {"function e() {} print(e(), e.arguments)", "undefined undefined\n"},
      {"print(3 instanceof Object)", "false\n"},
  };
  ExpectOutputs(cases, std::size(cases));
}

TEST_F(Interpreter, Arguments) {
  const Case cases[] = {
      {"function f(a, b) { print(arguments.length, arguments[2], arguments[0]); a = 9; "
       "print(arguments[0]); arguments[1] = 7; print(b); } f(1, 2, 3)",
       "3 3 1\n1\n2\n"},
      {"function g() { return arguments.callee; } print(g() == g)", "true\n"},
      {"function c() { return arguments.caller; } function d() { return c(); } "
       "print(c() === null, d() == d)",
       "true true\n"},
      {"function e() { var s = ''; for (var k in arguments) s += k; return s; } "
       "print(e(1, 2) == '')",
       "true\n"},
      {"function h() { return arguments['01']; } print(h(5, 6))", "undefined\n"},
      {"function f() { return f.arguments.length; } print(f(1, 2))", "2\n"},
  };
  ExpectOutputs(cases, std::size(cases));
}

TEST_F(Interpreter, Exceptions) {
  const Case cases[] = {
      {"try { throw 1; } catch (e) { print('caught', e); }", "caught 1\n"},
      {"try { print('t'); } finally { print('f'); }", "t\nf\n"},
      {"function f() { try { return 1; } finally { print('fin'); } } print(f())", "fin\n1\n"},
      {"function f() { try { throw 1; } finally { return 2; } } try { f(); } catch (e) { "
       "print('unwound', e); }",
       "unwound 1\n"},
      {"function g() { try { } finally { return 3; } } print(g())", "3\n"},
      {"try { try { throw 'a'; } finally { print('inner'); } } catch (e) { print(e); }",
       "inner\na\n"},
      {"try { try { throw 'a'; } finally { throw 'b'; } } catch (e) { print(e); }", "b\n"},
      {"try { var q = null.x; } catch (e) { print(e instanceof TypeError); }", "true\n"},
      {"var e = 5; try { throw 6; } catch (e) { } print(e)", "6\n"},
      {"function t() { try { throw new Error('m'); } catch (x) { return x.message; } } "
       "print(t())",
       "m\n"},
      {"for (var i = 0; i < 3; i++) { try { if (i == 1) continue; print(i); } finally { "
       "print('f' + i); } }",
       "0\nf0\nf1\n2\nf2\n"},
  };
  ExpectOutputs(cases, std::size(cases));
}

struct ErrorCase {
  const char* source;
  const char* message;
  int line;
};

TEST_F(Interpreter, RunTimeErrors) {
  const ErrorCase cases[] = {
      {"\nwith (null) {}", "cannot convert Null to Object", 2},
      {"undefined.x", "Undefined undefined.x cannot convert to Object", 1},
      {"\n\nundefined.f()", "Undefined undefined.f is undefined and has no Call method", 3},
      {"f()", "property f is undefined and has no Call method", 1},
      {"x instanceof 3", "RHS of instanceof must be an Object, not a Number", 1},
      {"'a' in 'b'", "RHS of in must be an Object, not a String", 1},
      {"var o = {}; o instanceof print", ".prototype must be an Object, not a Undefined", 1},
      {"new print()", "Function does not have a [[Construct]] property", 1},
      {"\nthrow 3", "Unhandled exception: 3", 2},
  };
  for (const ErrorCase& c : cases) {
    Outcome outcome = js_interp_runner::Run(c.source);
    EXPECT_TRUE(outcome.failed) << c.source;
    EXPECT_EQ(outcome.message, c.message) << c.source;
    EXPECT_EQ(outcome.line, c.line) << c.source;
  }
}

TEST_F(Interpreter, Smoke) {
  const Case cases[] = {
      {"print(1 + 2)", "3\n"},
      {"var x = 'a'; x += 1; print(x)", "a1\n"},
  };
  ExpectOutputs(cases, std::size(cases));
}

}  // namespace js_interp_test
