// Table tests of the built-in objects: the edge cases of Object, Array,
// String, Number, Boolean and Math, the behaviour kept as it stands and the
// mended faults, each case one expression and its printed result.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "js/engine/tests/js_builtins_harness.h"

namespace js_builtins_test {

using js_builtins_harness::BuiltinsTest;
using js_builtins_harness::Eval;
using js_builtins_harness::RunScript;

struct Case {
  const char* expression;
  const char* expected;
};

void CheckTable(const Case* cases, size_t count) {
  for (size_t i = 0; i < count; ++i)
    EXPECT_EQ(Eval(cases[i].expression), cases[i].expected) << cases[i].expression;
}

#define CHECK_TABLE(table) CheckTable(table, sizeof(table) / sizeof(table[0]))

TEST_F(BuiltinsTest, ObjectConstructorAndPrototype) {
  static const Case kCases[] = {
      {"Object.prototype.toString.call([])", "[object Array]"},
      {"Object.prototype.toString.call(Math)", "[object Math]"},
      {"({}).toString()", "[object Object]"},
      {"(function(){var o = {}; o.a = 1; o.b = 2; return o.toSource();})()", "({a:1,b:2})"},
      {"({}).toSource()", "({})"},
      {"({s:'x', n:null, u:undefined}).toSource()", "({s:\"x\",n:null,u:undefined})"},
      {"typeof Object(null)", "object"},
      {"Object().toString()", "[object Object]"},
      {"Object(5).toString === Number.prototype.toString", "true"},
      {"(function(){var o = {}; return new Object(o) === o;})()", "true"},
      {"Object('ab').length", "2"},
      {"({}).hasOwnProperty('toString')", "false"},
      {"Object.prototype.hasOwnProperty('toString')", "true"},
      {"Array.prototype.propertyIsEnumerable('join')", "false"},
      {"({a:1}).propertyIsEnumerable('a')", "true"},
      {"Object.prototype.isPrototypeOf({})", "true"},
      {"(function(){var o = {}; return o.isPrototypeOf(o);})()", "false"},
      {"Object.prototype.isPrototypeOf(5)", "false"},
      {"Object.prototype.hasOwnProperty.length", "1"},
      {"Object.prototype.isPrototypeOf.length", "0"},
      {"Object.prototype.propertyIsEnumerable.length", "0"},
      {"({toString: function(){return 'T';}}).toLocaleString()", "T"},
      {"(function(){var o = {x:1}; return o.valueOf() === o;})()", "true"},
      {"[1,2].hasOwnProperty(1)", "true"},
      {"[1,2].hasOwnProperty('1')", "true"},
      {"Object.length", "1"},
  };
  CHECK_TABLE(kCases);
}

TEST_F(BuiltinsTest, ArrayConstructorAndLength) {
  static const Case kCases[] = {
      {"new Array(3).length", "3"},
      {"new Array('3').length + ':' + new Array('3')[0]", "1:3"},
      {"new Array(4294967295).length", "4294967295"},
      {"Array(1, 2, 3).join('-')", "1-2-3"},
      {"(function(){var a = [1,2,3]; a.length = 1; return a.join();})()", "1"},
      {"(function(){var a = []; a[9] = 0; return a.length;})()", "10"},
      {"(function(){var a = []; a['09'] = 0; return a.length;})()", "0"},
      {"(function(){var a = []; a['7'] = 0; return a.length;})()", "8"},
      {"(function(){var a = [1,2]; delete a.length; return a.length;})()", "2"},
      {"(function(){var a = [1,2,3,4]; a.length = 2; a.length = 4; return a[2] + ',' + a[3];})()",
       "undefined,undefined"},
  };
  CHECK_TABLE(kCases);
  EXPECT_EQ(RunScript("try { new Array(-1); } catch (e) { print(e.name, e.number); }"),
            "RangeError -2146823259");
  EXPECT_EQ(RunScript("try { new Array(1.5); } catch (e) { print(e.name); }"), "RangeError");
  EXPECT_EQ(RunScript("try { new Array(4294967296); } catch (e) { print(e.name); }"), "RangeError");
  EXPECT_EQ(
      RunScript("var a = [1]; try { a.length = 1.5; } catch (e) { print(e.name, e.message); }"),
      "TypeError length property must be an integer");
}

TEST_F(BuiltinsTest, ArrayMethods) {
  static const Case kCases[] = {
      {"[1, 2, 3].join()", "1,2,3"},
      {"[1, null, 3].join('-')", "1--3"},
      {"[1, 2].join(undefined)", "1undefined2"},
      {"[1, [2, 3], undefined, 4].toString()", "1,2,3,,4"},
      {"(function(){var a = [,1]; var r = a.shift(); return r + ':' + a.length + ':' + a[0];})()",
       "undefined:1:1"},
      {"[].pop()", "undefined"},
      {"(function(){var a = [1,2]; return a.pop() + ':' + a.length;})()", "2:1"},
      {"(function(){var a = [1]; return a.push(2, 3) + ':' + a;})()", "3:1,2,3"},
      {"[3, 1, 2].sort().join()", "1,2,3"},
      {"[10, 9, 1].sort().join()", "1,10,9"},
      {"(function(){var a = [3, undefined, 0, 1]; delete a[2]; a.sort(); return a.length + ':' + "
       "a[0] + a[1] + a[2] + ':' + (3 in a);})()",
       "4:13undefined:false"},
      {"(function(){var a = [1,2,3,4]; var r = a.splice(1); return r + ':' + a;})()", "2,3,4:1"},
      {"(function(){var a = [1,2,3]; var r = a.splice(); return r + ':' + a.length;})()",
       "1,2,3:0"},
      {"(function(){var a = [1,2,3]; var r = a.splice(1, 1, 'a', 'b'); return r + ':' + a;})()",
       "2:1,a,b,3"},
      {"(function(){var a = [1,2,3,4,5]; var r = a.splice(1, 3, 'x'); return r + ':' + a;})()",
       "2,3,4:1,x,5"},
      {"[1, 2, 3].slice().join()", "1,2,3"},
      {"[1, 2, 3].slice(-2).join()", "2,3"},
      {"[1, 2, 3].slice(1, undefined).length", "0"},
      {"[1, 2].concat(3, [4, 5]).join()", "1,2,3,4,5"},
      {"[1, , 3].concat([, 5]).length", "5"},
      {"[5].indexOf('5')", "0"},
      {"[5].indexOf(NaN)", "0"},
      {"[1, 2, 3].indexOf(4)", "-1"},
      {"[1, 2, 3].reverse().join()", "3,2,1"},
      {"(function(){var a = [1, 0, 3, 0]; delete a[1]; delete a[3]; a.reverse(); return a.length "
       "+ ':' + (0 in a) + (1 in a) + (2 in a) + (3 in a);})()",
       "4:falsetruefalsetrue"},
      {"(function(){var a = [3, 4]; return a.unshift(1, 2) + ':' + a;})()", "4:1,2,3,4"},
      {"[1, 'a', null].toSource()", "[1,\"a\",]"},
      {"[1, 2].toLocaleString()", "1,2"},
      {"Array.prototype.concat.call(5, 6).length", "2"},
      {"(function(){ var o = {length: 2}; o[0] = 'a'; o[1] = 'b'; return "
       "Array.prototype.join.call(o, '+'); })()",
       "a+b"},
      {"Array.prototype.push.length + ':' + Array.prototype.splice.length", "1:2"},
      // Arrays read and set their own length directly; an object that only
      // inherits from an array still gets a length of its own.
      {"(function(){ function F() {} F.prototype = []; var o = new F(); o.push(1, 2); var p = "
       "o.pop(); return p + ':' + o.length + ':' + o.hasOwnProperty('length') + ':' + "
       "F.prototype.length; })()",
       "2:1:true:0"},
      {"(function(){ var a = []; a[5] = 1; return a.pop() + ':' + a.length + ':' + a.pop() + ':' "
       "+ a.length; })()",
       "1:5:undefined:4"},
      {"(function(){ var a = [1, 2, 3]; var s = ''; for (var k in a) s += k + '=' + a.pop() + ' "
       "'; return s + ':' + a.length; })()",
       "0=3 1=2 :1"},
      {"(function(){ var a = [1, 2, 3, 4]; a.length = 1; a.push('x'); return a + ':' + a.length "
       "+ ':' + (2 in a); })()",
       "1,x:2:false"},
      {"(function(){ var a = [1]; a.pop(); a.pop(); return a.push(7) + ':' + a; })()", "1:7"},
  };
  CHECK_TABLE(kCases);
  EXPECT_EQ(RunScript("try { Array.prototype.toLocaleString.call({}); } catch (e) { print(e.name, "
                      "e.message); }"),
            "TypeError Array.prototype.toLocaleString() not transferrable");
}

// Long arrays are joined along the order their elements were stored in;
// holes, elements stored out of order, inherited elements and an element
// whose text changes the array must give what a walk over the indices
// gives.
TEST_F(BuiltinsTest, JoinOfLongArrays) {
  const std::string make =
      "function make(n) { var a = []; for (var i = 0; i < n; i++) a[i] = i % 10; return a; }\n";
  const std::string digits = "0123456789";
  std::string seven;
  for (int i = 0; i < 7; ++i) seven += digits;
  struct JoinCase {
    const char* body;
    std::string expected;
  };
  const JoinCase cases[] = {
      {"var a = make(70); delete a[40]; a.x = 'named'; print(a.join(''));",
       seven.substr(0, 40) + seven.substr(41)},
      {"var a = []; for (var i = 69; i >= 0; i--) a[i] = i % 10; print(a.join(''));", seven},
      {"var a = make(70); a[30] = { toString: function () { a[31] = 'Z'; a.length = 40; return "
       "'O'; } }; print(a.join(''));",
       seven.substr(0, 30) + "OZ" + seven.substr(32, 8)},
      {"var a = make(70); delete a[50]; Array.prototype[50] = 'P'; var r = a.join(''); delete "
       "Array.prototype[50]; print(r);",
       seven.substr(0, 50) + "P" + seven.substr(51)},
      {"var a = make(70); a[10] = null; a[11] = undefined; a[12] = true; a[13] = 'text'; a[14] = "
       "2.5; a.length = 72; print(a.slice(8, 16).join('-'), a.join('').length);",
       "8-9---true-text-2.5-5 76"},
      {"var a = make(70); for (var k in a) { if (k == '5') { delete a[5]; a[5] = 'late'; } } "
       "print(a.join(''));",
       seven.substr(0, 5) + "late" + seven.substr(6)},
  };
  for (const JoinCase& c : cases)
    EXPECT_EQ(RunScript((make + c.body).c_str()), c.expected) << c.body;
}

TEST_F(BuiltinsTest, ArrayLengthsBeyond32Bits) {
  // The length never wraps and nothing changes before the error.
  static const char* const kScripts[] = {
      "var a = []; a.length = 4294967295; try { a.push(1); } catch (e) { print(e.name, a.length); "
      "}",
      "var a = [7]; a.length = 4294967295; try { a.unshift(1); } catch (e) { print(e.name, "
      "a.length, a[0]); }",
      "var a = [7]; a.length = 4294967295; try { a.splice(0, 0, 1, 2); } catch (e) { print(e.name, "
      "a.length, a[0]); }",
      "var a = new Array(4294967295); var b = [1]; try { a.concat(b, b); } catch (e) { "
      "print(e.name); "
      "}",
  };
  EXPECT_EQ(RunScript(kScripts[0]), "TypeError 4294967295");
  EXPECT_EQ(RunScript(kScripts[1]), "TypeError 4294967295 7");
  EXPECT_EQ(RunScript(kScripts[2]), "TypeError 4294967295 7");
  EXPECT_EQ(RunScript(kScripts[3]), "TypeError");
  // Sparse huge arrays stay cheap.
  EXPECT_EQ(RunScript("var a = new Array(4294967295); a[5] = 1; a[4000000000] = 2; "
                      "print(a.indexOf(2), a.slice(3, 7).length, a.reverse()[4294967289]);"),
            "4000000000 4 1");
  EXPECT_EQ(RunScript("var a = new Array(4294967295); a[7] = 'x'; a[4000000000] = 'y';"
                      " print(a.join('')); print(a.toSource().length);"),
            "xy\nERROR: Array.prototype.toSource() length out of range");
  EXPECT_EQ(RunScript("var a = new Array(4294967295); try { a.join(); } catch (e) { print(e.name, "
                      "e.message); }"),
            "RangeError Array.prototype.join() length out of range");
}

TEST_F(BuiltinsTest, CyclicStructuresEndWithCatchableError) {
  EXPECT_EQ(RunScript("var a = [1]; a[1] = a; try { a.join(); print('no'); } catch (e) { "
                      "print(e.name); }"),
            "RangeError");
  EXPECT_EQ(RunScript("var o = {}; o.a = o; try { o.toSource(); print('no'); } catch (e) { "
                      "print(e.name); } print('after');"),
            "RangeError\nafter");
}

TEST_F(BuiltinsTest, StringEdgeCases) {
  static const Case kCases[] = {
      {"'abc'.charAt(-1) + '|' + 'abc'.charAt(3) + '|' + 'abc'.charAt(1.9)", "||b"},
      {"'abc'.charCodeAt(5)", "NaN"},
      {"new String('abc')[1]", "b"},
      {"new String('abc').length", "3"},
      {"'abc'.slice(-2) + '|' + 'abc'.slice(2, 1) + '|' + 'abc'.substring(2, 0)", "bc||ab"},
      {"'abc'.substr(-2) + '|' + 'abc'.substr(1, 1) + '|' + 'abc'.substr() + '|' + "
       "'abc'.substring()",
       "bc|b|abc|abc"},
      {"'abc'.indexOf('', 10)", "3"},
      {"'abc'.lastIndexOf('c', 1)", "-1"},
      {"'abcabc'.lastIndexOf('b')", "4"},
      {"'abc'.localeCompare('abd')", "-1"},
      {"'a'.localeCompare('bb')", "1"},
      {"'ab'.localeCompare('b')", "-1"},
      {"'abc'.localeCompare('abc')", "0"},
      {"'abd'.localeCompare('abc')", "1"},
      {"'a,b,,c'.split(',').length + ':' + 'a,b,,c'.split(',')", "4:a,b,,c"},
      {"'a,b,,c'.split(',', 2).join('|')", "a|b"},
      {"''.split(',').length", "1"},
      {"''.split('').length", "0"},
      {"'abc'.split('').join('|')", "a|b|c"},
      {"'abc'.split().length + ':' + 'xundefinedy'.split().join('|')", "1:x|y"},
      {"String.fromCharCode(65, 66, 65601)", "ABA"},
      {"String.fromCharCode.length", "1"},
      {"'x'.bold()", "<B>x</B>"},
      {"'x'.anchor('y')", "<A NAME=\"y\">x</A>"},
      {"'x'.link('u\"v')", "<A HREF=\"u\"v\">x</A>"},
      {"'x'.fontsize()", "<FONT SIZE=\"undefined\">x</FONT>"},
      {"'x'.sup() + 'x'.sub() + 'x'.strike() + 'x'.fixed()",
       "<SUP>x</SUP><SUB>x</SUB><STRIKE>x</STRIKE><TT>x</TT>"},
      {"'ab1'.toUpperCase()", "AB1"},
      {"'AB'.toLowerCase()", "ab"},
      {"'abc'.concat(1, null)", "abc1null"},
      {"'a\\u0000b'.replace('b', 'c') === 'a\\u0000c'", "true"},
      {"'a\\u0000b'.indexOf('b')", "2"},
      {"'aXbXc'.replace('X', '[$&]')", "a[X]bXc"},
      {"'aXbXc'.replace(/X/g, '-')", "a-b-c"},
      {"'abc'.replace(/(b)/, '[$1$1]')", "a[bb]c"},
      {"'abc'.replace(/b/, function(m, i, s) { return m + i + s; })", "ab1abcc"},
      {"'abcb'.replace('b', function(m, i, s) { return i; })", "a1cb"},
      // A replacement function's arguments with nine groups and with ten.
      {"'abcdefghijk'.replace(/(a)(b)(c)(d)(e)(f)(g)(h)(i)/, function() { return "
       "arguments.length + ':' + arguments[9] + arguments[10] + arguments[11]; })",
       "12:i0abcdefghijkjk"},
      {"'abcdefghijk'.replace(/(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)/, function() { return "
       "arguments.length + ':' + arguments[10] + arguments[11] + arguments[12]; })",
       "13:j0abcdefghijkk"},
      {"'aaa'.replace(/a*?/g, '-')", "-a-a-a-"},
      {"'a1b22'.match(/\\d+/g).join('|')", "1|22"},
      {"'abc'.match(/x/g)", "null"},
      {"'abc'.match('b').index", "1"},
      {"'abc'.search(/c/) + ':' + 'abc'.search('z')", "2:-1"},
      {"'a1b2c'.split(/\\d/).join('|')", "a|b|c"},
      {"'a1b2c'.split(/(\\d)/).join('|')", "a|1|b|2|c"},
      {"'abc'.split(/x*/).join('|')", "a|b|c"},
      {"String.prototype.toString.length + ':' + String.prototype.replace.length", "0:2"},
      {"String(null) + String() + String(1.5)", "null1.5"},
      {"typeof new String('a')", "object"},
      {"(function(){ 'a1b2'.match(/(\\d)/g); 'x9'.replace(/(\\d)/, ''); return RegExp.$1; })()",
       "9"},
  };
  CHECK_TABLE(kCases);
  EXPECT_EQ(RunScript("try { String.prototype.toString.call({}); } catch (e) { print(e.name, "
                      "e.number, e.message); }"),
            "TypeError -2146823283 String.prototype.toString() expects a String not a Object");
}

TEST_F(BuiltinsTest, NumberAndBoolean) {
  static const Case kCases[] = {
      {"(1.005).toFixed(2)", "1.00"},
      {"(-0.001).toFixed(2)", "-0.00"},
      {"(0).toFixed(2)", "0.00"},
      {"(123.456).toFixed()", "123"},
      {"(1e22).toFixed(2)", "1e+22"},
      {"(1e21).toFixed(2)", "1000000000000000000000.00"},
      {"(1.45).toFixed(1)", "1.4"},
      {"(0.5).toFixed(0) + (2.5).toFixed(0) + (1.5).toFixed(0)", "132"},
      {"(123456).toExponential(2)", "1.23e+5"},
      {"(0.00015).toExponential(1)", "1.5e-4"},
      {"(0).toExponential(2)", "0.00e+0"},
      {"(5).toExponential(0)", "5e+0"},
      {"(123.456).toExponential()", "1.23456e+2"},
      {"(0.1).toExponential()", "1e-1"},
      {"(NaN).toExponential(30)", "NaN"},
      {"(-Infinity).toExponential(30)", "-Infinity"},
      {"(5e-324).toExponential(3)", "4.941e-324"},
      {"(1.7976931348623157e308).toExponential(20)", "1.79769313486231570815e+308"},
      {"(0.5).toPrecision(2)", "0.50"},
      {"(123.456).toPrecision(4)", "123.5"},
      {"(0.000001234).toPrecision(2)", "0.0000012"},
      {"(1e-7).toPrecision(1)", "1e-7"},
      {"(123456).toPrecision(2)", "1.2e+5"},
      {"(123.456).toPrecision()", "123.456"},
      {"(1/3).toPrecision(21)", "0.333333333333333314830"},
      {"(255).toString(16)", "ff"},
      {"(255).toString(1.5) + ':' + (255).toString(40)", "255:255"},
      {"(-255).toString(2)", "-11111111"},
      {"(4294967301).toString(2)", "101"},
      {"(0.1).toString(10)", "0.1"},
      {"(1/3).toString()", "0.3333333333333333"},
      {"Number.MIN_VALUE > 0", "true"},
      {"Number.MAX_VALUE", "1.797693134862316e+308"},
      {"Number('12') + Number() + Number(true)", "13"},
      {"typeof new Number(1)", "object"},
      {"new Boolean(false).toString() + Boolean('x') + Boolean()", "falsetruefalse"},
      {"new Number(3).valueOf() + 1", "4"},
      {"Number.prototype.toFixed.call({valueOf: function(){ return 2.5; }}, 0)", "3"},
      {"(1).toFixed.length + ':' + Number.prototype.toString.length", "1:1"},
  };
  CHECK_TABLE(kCases);
  static const char* const kRangeErrors[] = {
      "(1).toFixed(21)",       "(1).toPrecision(0)",      "(NaN).toFixed(30)",
      "(1).toExponential(-1)", "(1).toPrecision(22)",     "(1).toFixed(1e9)",
      "(1).toPrecision(1e9)",  "(1).toExponential(-1e9)",
  };
  for (const char* expression : kRangeErrors)
    EXPECT_EQ(RunScript(std::string("try { ") + expression +
                        "; print('no'); } catch (e) { print(e.name); }"),
              "RangeError")
        << expression;
  EXPECT_EQ(RunScript("try { Number.prototype.toString.call(new Boolean(true)); } catch (e) { "
                      "print(e.name, e.number); }"),
            "TypeError -2146823287");
  EXPECT_EQ(RunScript("try { Boolean.prototype.valueOf.call(1); } catch (e) { print(e.name, "
                      "e.number); }"),
            "TypeError -2146823278");
}

TEST_F(BuiltinsTest, MathEdgeCases) {
  static const Case kCases[] = {
      {"Math.max()", "-Infinity"},
      {"Math.min()", "Infinity"},
      {"(function(){ var called = false; var r = Math.max(NaN, {valueOf: function(){ called = "
       "true; return 1; }}); return r + ':' + called; })()",
       "NaN:false"},
      {"1 / Math.max(-0, 0)", "Infinity"},
      {"1 / Math.min(0, -0)", "-Infinity"},
      {"1 / Math.round(-0.5) + ':' + 1 / Math.round(-0.4)", "-Infinity:-Infinity"},
      {"Math.round(0.49999999999999994)", "1"},
      {"Math.round(2.5) + ':' + Math.round(-2.5)", "3:-2"},
      {"Math.round(4503599627370497)", "4503599627370497"},
      {"Math.round(-4503599627370497)", "-4503599627370497"},
      {"Math.abs() + ':' + Math.atan2(1)", "NaN:NaN"},
      {"Math.pow(NaN, 0) + ':' + Math.pow(1, Infinity) + ':' + Math.pow(-1, -Infinity)",
       "1:NaN:NaN"},
      {"Math.pow(2, 10) + ':' + Math.pow(2, NaN)", "1024:NaN"},
      {"1 / Math.atan2(-0, 5)", "-Infinity"},
      {"Math.atan2(Infinity, -Infinity) === 3 * Math.PI / 4", "true"},
      {"Math.PI + ':' + Math.E + ':' + Math.SQRT1_2",
       "3.141592653589793:2.718281828459045:0.7071067811865476"},
      {"(function(){ var n = 0; for (var p in Math) n++; return n; })()", "0"},
      {"Math.max.length + ':' + Math.random.length", "2:0"},
      {"Object.prototype.toString.call(Math)", "[object Math]"},
      {"(function(){ var r = Math.random(); return r > 0 && r < 1; })()", "true"},
  };
  CHECK_TABLE(kCases);
}

TEST_F(BuiltinsTest, NumberTextIgnoresTheProcessLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = previous ? previous : "C";
  const char* comma_locales[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"};
  bool switched = false;
  for (const char* name : comma_locales)
    if (std::setlocale(LC_NUMERIC, name)) {
      switched = true;
      break;
    }
  if (!switched) GTEST_SKIP() << "no locale with a decimal comma is installed";
  std::string text = Eval(
      "(1.5).toFixed(2) + ' ' + (1.5).toExponential() + ' ' + "
      "(1.5).toPrecision(3) + ' ' + (1.5).toExponential(1)");
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(text, "1.50 1.5e+0 1.50 1.5e+0");
}

}  // namespace js_builtins_test
