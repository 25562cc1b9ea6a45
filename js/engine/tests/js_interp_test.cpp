#include <gtest/gtest.h>
#include <pthread.h>

#include <cmath>
#include <string>

#include "js/engine/js_interpreter_ops.h"
#include "js/engine/js_names.h"
#include "js/engine/js_value.h"
#include "js/engine/tests/js_interp_cases.h"
#include "js/engine/tests/js_interp_runner.h"

namespace js_interp_test {

using js_interp_cases::ExpectOutputs;
using js_interp_runner::Outcome;
using js_interp_runner::Run;

class Interpreter : public ::testing::Test {
 protected:
  js_interp_runner::Engine engine_;
};

using js_interp_cases::Case;
using js_interp_cases::ErrorCase;
using js_interp_cases::ExpectErrors;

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
      {"function o() { return Object.prototype.toString.call(arguments); } print(o(1))",
       "[object Object]\n"},
      {"function p(a) { return delete a; } print(p(1))", "false\n"},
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
      {"try { } finally { for (var i = 0; i < 5; i++) { if (i == 2) break; print(i); } "
       "switch (i) { case 2: print('two'); break; } }",
       "0\n1\ntwo\n"},
      {"var o = {a: 1}; for (var i = 0; i < 3; i++) { with (o) { try { } finally { if (i == 1) "
       "break; } } print(i); } print('end', typeof a)",
       "0\nend undefined\n"},
      {"for (var i = 0; i < 3; i++) { try { if (i == 1) continue; print(i); } finally { "
       "print('f' + i); } }",
       "0\nf0\nf1\n2\nf2\n"},
  };
  ExpectOutputs(cases, std::size(cases));
}

// Calls of functions that never name "arguments" make no arguments object;
// wherever code can reach it, it is still there.
TEST_F(Interpreter, ArgumentsObjectWhereverCodeCanReachIt) {
  const Case cases[] = {
      {"function f(a) { return eval('arguments.length'); } print(f(1, 2, 3))", "3\n"},
      {"function f() { var g = function () { return arguments.length; }; return g(1); } "
       "print(f(1, 2))",
       "1\n"},
      {"function f() { return (function () { return typeof arguments; })(); } print(f())",
       "object\n"},
      {"function s(a, b) { return b - a; } print([3, 1, 2].sort(s).join())", "3,2,1\n"},
      {"function h() { return k.arguments[1]; } function k(a, b) { return h(); } print(k(1, 2))",
       "2\n"},
      {"function h() { return k['arguments'][0]; } function k(a) { return h(); } print(k(7))",
       "7\n"},
  };
  ExpectOutputs(cases, std::size(cases));
}

// Calls whose variable objects hold the same names every time may run in
// the variable object of an earlier call; nothing of that call shows, and a
// variable object that anything else can still reach is never run in again.
TEST_F(Interpreter, VariableObjectsOfFinishedCallsShowNothing) {
  const Case cases[] = {
      // vars start undefined and missing parameters are undefined each call
      {"function f(x) { if (x) var v = x; return v; } print(f(1), f(0), f(2))", "1 undefined 2\n"},
      {"function g(a, b) { return b; } print(g(1, 2), g(1), g(3, 4))", "2 undefined 4\n"},
      {"function dup(a, a) { return a; } function pv(a) { var a; return a; } "
       "print(dup(1, 2), dup(1), dup(3, 4), pv(1), pv(), pv(2))",
       "2 undefined 4 1 undefined 2\n"},
      {"function h(x) { var v; var r = v; v = x; return r; } print(h(1), h(2))",
       "undefined undefined\n"},
      // a function stored during a call keeps that call's scope
      {"function id() { return v; } "
       "function f(v, store) { if (store) { var o = {}; o.g = id; } return v; } "
       "f(1, true); f(2, false); print(id())",
       "1\n"},
      // a call's variable object handed on as a this object stays that call's
      {"var first; function grab() { first = this; } function nop() {} "
       "function f(v, k) { k(); return v; } f(1, grab); f(2, nop); print(typeof first, first.v)",
       "object 1\n"},
      // eval code, direct or through another name, runs in the call's scope
      {"var e = eval; var o = {}; function id() { return v; } "
       "function f(v, s) { if (s) e(s); return v; } f(1, 'o.g = id'); f(2, ''); print(o.g())",
       "1\n"},
      {"var e = eval; function f(v, s) { if (s) e(s); return v; } f(3, 'var w = v'); "
       "print(f(4, ''), typeof w)",
       "4 undefined\n"},
      {"function d(v, s) { return eval(s); } print(d(5, 'v * 2'), d(6, 'v + 1'))", "10 7\n"},
      // with, recursion, and the parameters of callers seen by callees
      {"function f(o, v) { with (o) { r = v; } return r; } var a = {r: 0}; "
       "print(f(a, 1), f(a, 2), a.r)",
       "undefined undefined 2\n"},
      {"function depth(n) { var m = n; if (n > 0) depth(n - 1); return m; } print(depth(5))",
       "5\n"},
      {"function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); } print(fib(15))", "610\n"},
      {"function inner() { return typeof p; } function outer(p) { return inner(); } "
       "print(inner(), outer(1), inner(), outer(2))",
       "undefined number undefined number\n"},
      {"function ar(a) { return arguments.length; } print(ar(1, 2), ar(), ar(1))", "2 0 1\n"},
      // many calls with collections in between
      {"function pair(a, b) { var s = a + ':' + b; return s.length; } var t = 0; "
       "for (var i = 0; i < 20000; i++) t += pair('x' + i, [i, i + 1].join()); print(t)",
       "326674\n"},
      // a comparison that threw leaves its function usable; equal keys keep their order
      {"var cmp = function (a, b) { if (a == 2) throw 'stop'; return a - b; }; "
       "try { var r = [3, 1, 2, 5].sort(cmp); } catch (e) { } print([9, 4, 7].sort(cmp).join())",
       "4,7,9\n"},
      {"var a = []; for (var i = 0; i < 40; i++) a[i] = {k: i % 3, i: i}; "
       "a.sort(function (x, y) { return x.k - y.k; }); var ok = true; "
       "for (var j = 1; j < a.length; j++) if (a[j - 1].k == a[j].k && a[j - 1].i > a[j].i) "
       "ok = false; print(ok, a[0].i, a[14].i, a[39].i)",
       "true 0 1 38\n"},
  };
  ExpectOutputs(cases, std::size(cases));
}

// A break, continue or goto out of a finally block ends the block's nested
// run and goes on at the target in the enclosing code; a pending exception
// is discarded. The block used to run the rest of the enclosing code itself.
TEST_F(Interpreter, JumpsOutOfFinallyBlocks) {
  const Case cases[] = {
      {"try { do { try { throw 'x' } finally { break } } while (0); print('after') } "
       "catch (e) { print('caught') }",
       "after\n"},
      {"var n = 0; while (n < 5000) { try { n++ } finally { continue } } print(n)", "5000\n"},
      {"outer: for (var i = 0; i < 3; i++) { for (var j = 0; j < 3; j++) { try { print(i + '' + "
       "j) } finally { if (j == 1) continue outer; } } } print('end')",
       "00\n01\n10\n11\n20\n21\nend\n"},
      {"for (;;) { try { try { } finally { break; } } finally { print('outer') } } print('done')",
       "outer\ndone\n"},
      {"var o = {a: 1}; L: for (var k = 0; k < 3; k++) { with (o) { try { if (k == 1) throw k } "
       "finally { if (k == 1) break L; } } } print(k, typeof a)",
       "1 undefined\n"},
      {"function h() { try { } finally { goto L; } print('skipped'); L: print('L'); return 1; } "
       "print(h())",
       "L\n1\n"},
      {"function r() { for (;;) { try { return 'r' } finally { break } } return 'after' } "
       "print(r())",
       "after\n"},
      {"try { } finally { goto M; print('no'); M: print('M'); }", "M\n"},
      {"L: for (var i = 0; i < 2; i++) { print('a' + i); } L: for (var j = 0; j < 3; j++) { "
       "if (j == 1) break L; print('b' + j); } print('end')",
       "a0\na1\nb0\nend\n"},
  };
  ExpectOutputs(cases, std::size(cases));
}

// A label inside a finally block belongs to its try statement: a goto from
// outside the block may not enter it (it used to run the rest of the block
// and then return from the function).
TEST_F(Interpreter, GotoIntoFinallyBlockIsRefused) {
  const char* const sources[] = {
      "function g() { goto F; try { print('t'); } finally { F: print('in finally'); } "
      "print('after'); return 1; } print(g())",
      "function g() { try { goto F; } finally { F: print('in finally'); } return 1; } g()",
      "function g() { try { } finally { try { } finally { F: print('f'); } goto F; } } g()",
  };
  for (const char* source : sources) {
    Outcome outcome = js_interp_runner::Run(source);
    EXPECT_TRUE(outcome.failed) << source;
    EXPECT_NE(outcome.message.find("cannot goto into with statement"), std::string::npos)
        << source << "\n"
        << outcome.message;
    EXPECT_EQ(outcome.output, "") << source;
  }
  // From an inner finally block to a label of the block around it.
  Outcome nested = js_interp_runner::Run(
      "try { } finally { try { } finally { goto G; print('no'); } print('skipped'); G: "
      "print('G'); }");
  EXPECT_FALSE(nested.failed) << nested.message;
  EXPECT_EQ(nested.output, "G\n");
}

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
      {"function f() {\n goto nowhere;\n}",
       "f(2) : Error: undefined label 'nowhere' in function 'f'", 2},
  };
  ExpectErrors(cases, std::size(cases));
}

TEST_F(Interpreter, FunctionConstructorAndPrototype) {
  const Case cases[] = {
      {"var f = new Function(); var g = Function(); print(f(), g(), f.length)",
       "undefined undefined 0\n"},
      {"print(Function('a', 'b', 'return a+b')(1, 2), Function('a,b', 'return a+b')(1, 2))",
       "3 3\n"},
      {"print(Function('a,', 'return a')(5))", "5\n"},
      {"print(Function('a', 'return a').toString())",
       "function anonymous(a)\\u000D\\u000A{ \\u000D\\u000A}\\u000D\\u000A\n"},
      {"print(print, Function)",
       "function print() { [native code] } function Function() { [native code] }\n"},
      {"print(Function.prototype(), typeof Function.prototype)", "undefined function\n"},
      {"print(print.length, print.arity, Function.length); print.length = 5; delete "
       "print.arity; print(print.length, print.arity)",
       "1 1 1\n1 1\n"},
      {"function f(a, b) { return this + ':' + a + b; } print(f.apply(null, [1, 2]) == "
       "this + ':12', f.call(undefined, 3, 4) == this + ':34')",
       "true true\n"},
      {"function f(a, b, c) { return c + ':' + b; } print(f.apply(this, [1, , 3]))",
       "3:undefined\n"},
      {"function n() { return arguments.length; } print(n.apply(this, new Array(200)), "
       "n.apply(this), n.call(), n.call(this, 1, 2))",
       "200 0 0 2\n"},
      {"function k() { return typeof this; } print(k.apply(5))", "object\n"},
      {"function w() { return arguments.length; } function v() { return w.apply(this, "
       "arguments); } print(v(1, 2, 3))",
       "3\n"},
  };
  ExpectOutputs(cases, std::size(cases));
  const ErrorCase errors[] = {
      {"Function('x y', '')", "anonymous(1) : Error: comma expected in FormalParameterList, not y",
       1},
      {"Function(',', '')",
       "anonymous(1) : Error: Identifier expected in FormalParameterList, not ,", 1},
      {"Function('break')", "anonymous(1) : Error: can only break from within loop or switch", 1},
      {"Function.prototype.toString.call({})", "Function.prototype.toString() not transferrable",
       1},
      {"function f() {} f.apply(this, 'ab')",
       "Function.prototype.apply(): argArray must be array or arguments object", 1},
      {"function f() {} f.apply(this, {length: 2})",
       "Function.prototype.apply(): argArray must be array or arguments object", 1},
  };
  ExpectErrors(errors, std::size(errors));
}

TEST_F(Interpreter, Eval) {
  const Case cases[] = {
      {"print(eval(42), eval('1 + 2'), eval())", "42 3 undefined\n"},
      {"var o = {}; print(eval(o) === o)", "true\n"},
      {"eval('var v = 1'); print(v, delete v, typeof v)", "1 true undefined\n"},
      {"function f(a) { eval('var b = a * 2'); return b; } print(f(4))", "8\n"},
      {"function g() { return eval('this'); } var o = {g: g}; print(o.g() == o)", "true\n"},
      {"try { eval('a b'); } catch (e) { print(e instanceof SyntaxError, e.message); }",
       "true eval(1) : Error: found 'b' when expecting ';'\n"},
      {"try { eval('throw 7'); } catch (e) { print(e); }", "7\n"},
  };
  ExpectOutputs(cases, std::size(cases));
}

TEST_F(Interpreter, GlobalFunctions) {
  const Case cases[] = {
      {"print(parseInt('  -0x1A'), parseInt('08'), parseInt('12', 1), parseInt('z', 36))",
       "-26 0 NaN 35\n"},
      {"print(parseInt('ff', 16), parseInt('0xff', 16), parseInt('12abc'), parseInt(''), "
       "parseInt('0'), parseInt('011'), parseInt('11', 2), parseInt('9', 37))",
       "255 255 12 NaN 0 9 3 NaN\n"},
      {"print(parseFloat('-Infinityx'), parseFloat('abc'), parseFloat(' 1.5e3z'), "
       "parseFloat('0x1A'), parseFloat('inf'), parseFloat('nan'), parseFloat('.5'), "
       "parseFloat('\\u00a01'), parseFloat('1e'), parseFloat('-.5e-1'))",
       "-Infinity NaN 1500 0 NaN NaN 0.5 NaN 1 -0.05\n"},
      {"print(escape('a b'), escape('\\u20ac'), escape('\\u0000*@-_+./'), unescape('%u20'), "
       "unescape('%41%u0042%4'), escape('abc'))",
       "a%20b %u20AC %00*@-_+./ %u20 AB%4 abc\n"},
      {"print(encodeURIComponent('a/b'), encodeURI('a/b'), encodeURI('#?x= y'), "
       "encodeURIComponent('\\u00e9\\u20ac\\ud83d\\ude00'))",
       "a%2Fb a/b #?x=%20y %C3%A9%E2%82%AC%F0%9F%98%80\n"},
      {"print(decodeURI('%2F'), decodeURIComponent('%2F'), decodeURIComponent('%C3%A9') == "
       "'\\u00e9', decodeURI('%41%23'), decodeURIComponent('%F0%9F%98%80') == "
       "'\\ud83d\\ude00')",
       "%2F / true A%23 true\n"},
      {"print(decodeURIComponent('%C0%AF'), decodeURI('%C0%AF'), decodeURIComponent('%ED%A0%80') "
       "== '\\ud800')",
       "/ %C0%AF true\n"},
      {"print(isNaN('x'), isNaN('1'), isFinite(1/0), isFinite('2'), NaN, Infinity)",
       "true false false true NaN Infinity\n"},
      {"print(ScriptEngine(), ScriptEngineBuildVersion(), "
       "ScriptEngineMajorVersion(), ScriptEngineMinorVersion())",
       "JavaScript Thu May 12 11:04:46 2011 5 5\n"},
      {"NaN = 1; print(NaN, delete Infinity)", "NaN false\n"},
  };
  ExpectOutputs(cases, std::size(cases));
  const ErrorCase errors[] = {
      {"encodeURI('\\ud800')", "encodeURI() failure", 1},
      {"encodeURIComponent('\\udc00a')", "encodeURIComponent() failure", 1},
      {"decodeURI('%E2%82')", "decodeURI() failure", 1},
      {"decodeURIComponent('%')", "decodeURIComponent() failure", 1},
      {"decodeURIComponent('%F8%80%80%80%80')", "decodeURIComponent() failure", 1},
      {"decodeURIComponent('%F4%90%80%80')", "decodeURIComponent() failure", 1},
  };
  for (const ErrorCase& c : errors) {
    Outcome outcome = js_interp_runner::Run(c.source);
    EXPECT_TRUE(outcome.failed) << c.source;
    EXPECT_EQ(outcome.message, c.message) << c.source;
  }
}

// Loops without calls stop at their backward jumps once the run budget is
// used up; the stopped run returns normally.
TEST_F(Interpreter, EndlessLoopsStopUnderBudget) {
  const char* loops[] = {"while (1);",
                         "for (;;) {}",
                         "do {} while (1)",
                         "L: goto L;",
                         "var i = 0; while (true) { i++; }",
                         "for (var k = 0; k < 1; k--) ;"};
  for (const char* loop : loops) {
    Outcome outcome = js_interp_runner::Run(loop, 100000);
    EXPECT_TRUE(outcome.stopped) << loop;
    EXPECT_FALSE(outcome.failed) << loop << ": " << outcome.message;
    EXPECT_EQ(outcome.result, "undefined") << loop;
  }
  Outcome timed = js_interp_runner::Run("while (1);", 0, 50);
  EXPECT_TRUE(timed.stopped);
  Outcome finite =
      js_interp_runner::Run("var s = 0; for (var i = 0; i < 100; i++) s += i; s", 100000);
  EXPECT_FALSE(finite.stopped);
  EXPECT_EQ(finite.result, "4950");
}

TEST_F(Interpreter, WatchdogThreadStopsTheRun) {
  Outcome outcome = js_interp_runner::RunWithWatchdog(
      "function spin() { for (;;) {} } try { spin(); } finally { print('unreached'); }", 30);
  EXPECT_TRUE(outcome.stopped);
  EXPECT_FALSE(outcome.failed);
  // A stop ends finally blocks too: nothing runs after it.
  EXPECT_EQ(outcome.output, "");
}

// On a thread with a small machine stack the headroom check ends deep
// recursion with the RangeError before the stack runs out.
TEST(InterpreterSmallStack, RecursionEndsWithRangeError) {
  struct Work {
    static void* Run(void* data) {
      js_interp_runner::Engine engine;
      *static_cast<Outcome*>(data) = js_interp_runner::Run(
          "function f(n) { return f(n + 1) + 1; } try { f(0) } catch (e) { print(e instanceof "
          "RangeError) }");
      return nullptr;
    }
  };
  Outcome outcome;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 1024 * 1024);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, Work::Run, &outcome), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  EXPECT_FALSE(outcome.failed) << outcome.message;
  EXPECT_EQ(outcome.output, "true\n");
}

TEST_F(Interpreter, UnboundedRecursionThrowsRangeError) {
  const Case cases[] = {
      {"function f() { f() } try { f() } catch (e) { print(e instanceof RangeError, "
       "e.message) }",
       "true nesting too deep\n"},
      {"function g(n) { return n == 0 ? 0 : 1 + g(n - 1); } print(g(1000))", "1000\n"},
      {"function h() { return eval('h()'); } try { h(); } catch (e) { print(e instanceof "
       "RangeError) }",
       "true\n"},
      {"function a() { return a.apply(this, arguments); } try { a(); } catch (e) { print(e "
       "instanceof RangeError) }",
       "true\n"},
      {"function t() { try { t(); } finally { } } try { t(); } catch (e) { print(e instanceof "
       "RangeError) }",
       "true\n"},
  };
  ExpectOutputs(cases, std::size(cases));
}

TEST_F(Interpreter, ApplyRefusesHugeArgumentLists) {
  const Case cases[] = {
      {"function f() { return 1; } var a = []; a.length = 4294967295; try { f.apply(null, a); "
       "} catch (e) { print(e instanceof RangeError, e.message); }",
       "true Function.prototype.apply(): too many arguments\n"},
      {"function n() { return arguments.length; } var a = []; a.length = 65536; print(n.apply("
       "null, a))",
       "65536\n"},
  };
  ExpectOutputs(cases, std::size(cases));
}

// A cached binding must answer as a full lookup does: after a delete, and
// after a call that adds a nearer binding inside with.
TEST_F(Interpreter, ScopeCacheFollowsDeletesAndShadowing) {
  const Case cases[] = {
      {"x = 1; x; delete x; x = 5; print(x)", "5\n"},
      {"y = 1; print(y); delete y; print(y); y = 2; print(y)", "1\nundefined\n2\n"},
      {"var x = 'global'; var o = {}; function add() { o.x = 'own'; } with (o) { print(x); "
       "add(); print(x); }",
       "global\nown\n"},
      {"var z = 1; var o = {z: 2}; function drop() { delete o.z; } with (o) { print(z); drop(); "
       "print(z); }",
       "2\n1\n"},
      {"var c = 0; for (var i = 0; i < 5; i++) { c += i; if (i == 2) delete c; } print(c)",
       "NaN\n"},
      // Elements come and go between the lookups of names; the names an
      // array gains and loses still count.
      {"var a = []; var n = 'outer'; function grow() { a.push(1); a.n = 'own'; } with (a) { "
       "print(n); a.push(0); print(n); grow(); print(n, length); a.pop(); delete a.n; "
       "print(n, length); a[5] = 1; print(n, length); }",
       "outer\nouter\nown 2\nouter 1\nouter 6\n"},
      {"var s = 0; var q = [1, 2, 3]; for (var i = 0; i < 3; i++) { s += q[i]; q[9] = i; "
       "delete q[9]; } print(s, q.length)",
       "6 10\n"},
  };
  ExpectOutputs(cases, std::size(cases));
}

TEST_F(Interpreter, GotoIntoForInBodyEndsTheLoop) {
  const Case cases[] = {
      {"goto L; for (var k in {a: 1, b: 2}) { L: print('body', k); } print('after')",
       "body undefined\nafter\n"},
      {"var o = {p: 0}; goto M; for (o.p in {a: 1}) { M: print('m'); } print('done')", "m\ndone\n"},
  };
  ExpectOutputs(cases, std::size(cases));
}

TEST_F(Interpreter, FailedAssertEndsTheRun) {
  Outcome outcome = js_interp_runner::Run(
      "try {\n assert(1 == 2);\n} catch (e) { print('caught'); }\n"
      "print('after');");
  EXPECT_TRUE(outcome.failed);
  EXPECT_EQ(outcome.output, "");
  EXPECT_EQ(outcome.message, "assert() line 2");
  Outcome passing = js_interp_runner::Run("assert(1 == 1); print('ok')");
  EXPECT_FALSE(passing.failed);
  EXPECT_EQ(passing.output, "ok\n");
}

// Behaviour kept as the engine has always had it, which scripts may rely
// on.
TEST_F(Interpreter, KeptBehaviour) {
  const Case cases[] = {
      // String comparison stops at a zero unit.
      {"print('a\\u0000b' < 'a\\u0000c', 'a\\u0000b' == 'a\\u0000c')", "false false\n"},
      // The right operand of *, &, | and ^ converts first.
      {"var log = ''; var a = {valueOf: function () { log += 'a'; return 2; }}; var b = "
       "{valueOf: function () { log += 'b'; return 3; }}; print(a * b, a & b, a - b, log)",
       "6 2 -1 babaab\n"},
      // Errors while converting the operands of a comparison are not reported.
      {"var bad = {valueOf: function () { throw 'no'; }}; print(bad < 1, 1 > bad)",
       "false false\n"},
      // A function literal evaluated repeatedly is one object.
      {"var fs = []; for (var i = 0; i < 2; i++) fs[i] = function () {}; print(fs[0] === "
       "fs[1])",
       "true\n"},
      // The caller's parameters are visible to the callee.
      {"function inner() { return typeof outerParam; } function outer(outerParam) { return "
       "inner(); } print(outer(1), inner())",
       "number undefined\n"},
      // A plain call's this is the holder of the function.
      {"function who() { return this; } print(who() == this)", "true\n"},
      // The caught value is assigned as an undeclared name is: found nowhere,
      // it lands on the global object.
      {"function f() { try { throw 1; } catch (caught) { } return caught; } print(f(), typeof "
       "caught)",
       "1 number\n"},
      {"function g() { var held; try { throw 2; } catch (held) { } return held; } print(g(), "
       "typeof held)",
       "2 undefined\n"},
      // The global object is a host object; typeof answers "object".
      {"print(typeof this, this == this)", "object true\n"},
  };
  ExpectOutputs(cases, std::size(cases));
}

// Date values (the primitive kind dates convert to) are equal when their
// time values are; NaN is unequal to itself.
TEST_F(Interpreter, DateValuesCompareByTimeValue) {
  const double nan = std::nan("");
  struct {
    double a, b;
    bool equal;
  } cases[] = {{1000, 1000, true}, {1000, 1001, false}, {nan, nan, false}, {0, -0.0, true}};
  for (const auto& c : cases) {
    bool equal = !c.equal;
    EXPECT_EQ(js_ops::Equal(nullptr, JSValue::Date(c.a), JSValue::Date(c.b), &equal), nullptr);
    EXPECT_EQ(equal, c.equal) << c.a << " " << c.b;
    EXPECT_EQ(js_ops::StrictEqual(JSValue::Date(c.a), JSValue::Date(c.b)), c.equal);
  }
  bool equal = true;
  EXPECT_EQ(js_ops::Equal(nullptr, JSValue::Date(5), JSValue::Number(5), &equal), nullptr);
  EXPECT_FALSE(equal);
  EXPECT_EQ(js_ops::TypeofText(JSValue::Date(5)), JSName(kJSN_date));
}

TEST_F(Interpreter, Smoke) {
  const Case cases[] = {
      {"print(1 + 2)", "3\n"},
      {"var x = 'a'; x += 1; print(x)", "a1\n"},
  };
  ExpectOutputs(cases, std::size(cases));
}

}  // namespace js_interp_test
