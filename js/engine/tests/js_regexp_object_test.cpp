// RegExp objects through scripts: the constructor and its static match
// properties, the prototype's methods, instances and their properties, the
// errors, and the limits that turn hostile patterns into errors or failed
// searches; RegExpSearch's four result kinds from C++.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "js/engine/js_callcontext.h"
#include "js/engine/js_regexp_matcher.h"
#include "js/engine/js_regexp_object.h"
#include "js/engine/js_string.h"
#include "js/engine/js_threadcontext.h"
#include "js/engine/tests/js_interp_cases.h"
#include "js/engine/tests/js_interp_runner.h"

namespace js_regexp_object_test {

using js_interp_cases::ExpectOutputs;
using js_interp_runner::Outcome;
using js_interp_runner::Run;

class RegExpObjects : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SetUpRegExpBuiltin(JSThreadContext_Find())); }
  js_interp_runner::Engine engine_;
};

using js_interp_cases::Case;

TEST_F(RegExpObjects, ConstructorAndInstances) {
  const Case cases[] = {
      {"var r = /a/; print(RegExp(r) === r, RegExp(r, undefined) === r, new RegExp(r) === r)",
       "true true false\n"},
      {"var r = new RegExp(/a+/i); print(r.source, r.ignoreCase, r.global, r.test('xAA'))",
       "a+ true false true\n"},
      {"var r = new RegExp(); print('[' + r.source + ']', r.exec('ab').index, r.test(''))",
       "[] 0 true\n"},
      {"var r = new RegExp(undefined, undefined); print('[' + r.source + ']', r.global)",
       "[] false\n"},
      {"var r = new RegExp(12, 'g'); print(r.source, r.global, r.test('x12'))", "12 true true\n"},
      {"var r = /x/mg; print(r.toString(), r.multiline, r.global, r.ignoreCase)",
       "/x/mg true true false\n"},
      {"print(/a\\/b/.source, /a\\/b/.test('a/b'))", "a\\/b true\n"},
      {"var r = /a/g; r.source = 'b'; r.global = false; print(r.source, r.global)", "a true\n"},
      {"var r = /a/; print(delete r.source, delete r.lastIndex, r.lastIndex)", "false false 0\n"},
      {"var r = /a/g; r.lastIndex = 2; print(r.exec('aaa').index, r.lastIndex)", "2 3\n"},
      {"var s = ''; for (var k in /a/) s += k; print('[' + s + ']')", "[]\n"},
      {"var s = ''; for (var k in RegExp) s += k + ','; print(s)",
       "input,multiline,lastMatch,lastParen,leftContext,rightContext,$1,$2,$3,$4,$5,$6,$7,$8,$9,"
       "index,lastIndex,\n"},
      {"print(RegExp.length, RegExp.prototype.exec.length, RegExp.prototype.compile.length)",
       "2 1 2\n"},
      {"print(RegExp.prototype.constructor === RegExp, typeof RegExp.prototype.test)",
       "true function\n"},
      {"print(Object.prototype.toString.call(/a/), RegExp.prototype.source === '')",
       "[object RegExp] true\n"},
      {"var r = /(a)(b)?/; print(r('xa')[1], r('xa').index)", "a 1\n"},
      // A literal looks RegExp up when it runs.
      {"RegExp = function(p, f) { this.p = p; this.f = f; }; var r = /ab/g; print(r.p, r.f)",
       "ab g\n"},
  };
  ExpectOutputs(cases, std::size(cases));
}

TEST_F(RegExpObjects, ExecArrayAndStatics) {
  const Case cases[] = {
      {"var a = /(a)(b)?/.exec('xa'); print(RegExp.$1, RegExp.$2, RegExp.lastParen);"
       "print(a.length, a[0], a[1], '[' + a[2] + ']', a.index, a.lastIndex, a.input)",
       "a undefined undefined\n3 a a [] 1 2 xa\n"},
      {"var a = /(a)|(b)|(c)/.exec('b'); print(a[1], a[2], '[' + a[3] + ']')", "undefined b []\n"},
      {"var r = /b/; print(r.test('abc'), RegExp.leftContext, RegExp.rightContext, RegExp.index,"
       " RegExp.lastIndex, r.lastIndex, RegExp.input, RegExp.lastMatch)",
       "true a c 1 2 0 abc b\n"},
      {"var x = /(b)(c)/.exec('abcd'); print(RegExp['$&'], RegExp['$`'], RegExp[\"$'\"], "
       "RegExp['$+'],"
       " RegExp['$_'], RegExp['$*'])",
       "bc a d c abcd false\n"},
      {"var x = /b/.exec('abc'); print('$&' in RegExp, RegExp['$&'] === RegExp.lastMatch)",
       "true true\n"},
      {"RegExp['$_'] = 'xyz'; print(RegExp.input, /y/.exec()[0], RegExp.leftContext)", "xyz y x\n"},
      {"RegExp.input = 12; print(/1/.exec()[0], typeof RegExp.input)", "1 string\n"},
      {"RegExp.lastMatch = 'q'; var x = /b/.exec('b'); RegExp.lastMatch = 'q'; "
       "print(RegExp.lastMatch)",
       "b\n"},
      {"var x = /(a)/.exec('a'); x = /z/.exec('a'); print(RegExp.$1, RegExp.input)", "a a\n"},
      // Twelve groups: $1-$9 mirror groups 4-12.
      {"var a = /(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)/.exec('abcdefghijkl');"
       "print(RegExp.$1, RegExp.$9, RegExp.lastParen, a.length, a[1], a[10], a[12])",
       "d l l 13 a j l\n"},
      {"var a = /(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(x)?(y)?/.exec('abcdefghij');"
       "print(RegExp.$8, RegExp.$9, a.length, a[10], '[' + a[11] + ']', '[' + a[12] + ']')",
       "undefined undefined 13 j [] []\n"},
      {"var x = /(a)(x)?(b)/.exec('ab'); print(RegExp.lastParen, RegExp.$2, RegExp.$4)",
       "b undefined undefined\n"},
      {"var x = /a/.exec('a'); print('[' + RegExp.lastParen + ']')", "[]\n"},
  };
  ExpectOutputs(cases, std::size(cases));
}

// Repetitions, alternations and ".*" look ahead at the rest of the pattern
// to choose how far they reach; groups that only those look-aheads matched
// are no part of the match.
TEST_F(RegExpObjects, GroupsOnlyFromTheMatchTaken) {
  const Case cases[] = {
      {"var a = /(\\d{1,3})(\\d{3})?/.exec('12345'); print(a[0], a[1], '[' + a[2] + ']', "
       "RegExp.$2)",
       "123 123 [] undefined\n"},
      {"print('12345'.replace(/(\\d{1,3})(\\d{3})?/, '<$1|$2>'))", "<123|>45\n"},
      {"print('12345'.replace(/(\\d{1,3})(\\d{3})?/, function(m, a, b) { return typeof b; }))",
       "undefined45\n"},
      {"var a = /a.*(b)?c/.exec('a1b2c'); print(a[0], '[' + a[1] + ']', RegExp.$1)",
       "a1b2c [] undefined\n"},
      // Groups of the path taken still count.
      {"var a = /(a+?)(b)?c/.exec('aabc'); print(a[1], a[2])", "aa b\n"},
      {"var a = /(ab|a)(bc)?$/.exec('abc'); print(a[1], a[2])", "a bc\n"},
      {"var a = /(a)b|ac/.exec('ac'); print(a[0], a[1])", "ac a\n"},
  };
  ExpectOutputs(cases, std::size(cases));
}

TEST_F(RegExpObjects, LastIndex) {
  const Case cases[] = {
      {"var r = /a/g; print(r.test('aa'), r.lastIndex, r.test('aa'), r.lastIndex, r.test('aa'),"
       " r.lastIndex)",
       "true 1 true 2 false 0\n"},
      {"var r = /a/; r.lastIndex = 5; print(r.test('xa'), r.lastIndex); r.lastIndex = 5;"
       "print(r.test('x'), r.lastIndex)",
       "true 5\nfalse 0\n"},
      {"var r = /a/g; r.lastIndex = -1; print(r.test('a'), r.lastIndex)", "false 0\n"},
      {"var r = /a/g; r.lastIndex = 1.9; print(r.exec('aa').index)", "1\n"},
      {"var r = /a*/g; print(r.exec('b').index, r.lastIndex, r.exec('b').index, r.lastIndex)",
       "0 0 0 0\n"},
  };
  ExpectOutputs(cases, std::size(cases));
}

TEST_F(RegExpObjects, Compile) {
  const Case cases[] = {
      {"var r = /a/g; print(r.compile('b+', 'i'), r.source, r.global, r.ignoreCase, r.test('BB'),"
       " r)",
       "undefined b+ false true true /b+/i\n"},
      // A failed compile keeps the old pattern, flags and program.
      {"var r = /a/g; r.compile('(', ''); print(r.source, r.global, r.test('a'), r)",
       "a true true /a/g\n"},
      {"var r = /a/g; r.compile('b', 'gg'); print(r, r.test('a'))", "/a/g true\n"},
      {"var r = /a/g; r.compile(); print('[' + r.source + ']', r.global, r)", "[] false //\n"},
      {"var r = /a/g; r.compile('c'); print(r, r.test('c'))", "/c/ true\n"},
  };
  ExpectOutputs(cases, std::size(cases));
}

TEST_F(RegExpObjects, Errors) {
  const Case cases[] = {
      {"try { RegExp(/a/, 'g') } catch (e) { print(e.message, e.number) }",
       "TypeError in RegExp.prototype.constructor -2146828288\n"},
      {"try { new RegExp(/a/, 'g') } catch (e) { print(e.message) }",
       "TypeError in RegExp.prototype.constructor\n"},
      {"try { new RegExp('a', 'gg') } catch (e) { print(e.message, e.number, e instanceof "
       "SyntaxError) }",
       "Error compiling regular expression -2146823271 true\n"},
      {"try { new RegExp('a**') } catch (e) { print(e.number) }", "-2146823271\n"},
      {"try { new RegExp('a', 'g\\0') } catch (e) { print(e.number) }", "-2146823271\n"},
      {"try { RegExp.prototype.exec.call({}, 'a') } catch (e) { print(e.message) }",
       "RegExp.prototype.exec() not transferrable\n"},
      {"try { RegExp.prototype.test.call({}, 'a') } catch (e) { print(e.message) }",
       "RegExp.prototype.exec() not transferrable\n"},
      {"try { RegExp.prototype.compile.call(1) } catch (e) { print(e.message) }",
       "RegExp.prototype.compile() not transferrable\n"},
      {"try { RegExp.prototype.toString.call('x') } catch (e) { print(e.message) }",
       "RegExp.prototype.toString() not transferrable\n"},
      {"try { RegExp.prototype.exec('a') } catch (e) { print(e.message) }",
       "RegExp.prototype.exec() not transferrable\n"},
  };
  ExpectOutputs(cases, std::size(cases));
}

TEST_F(RegExpObjects, HostilePatterns) {
  const Case cases[] = {
      // 131,072 nested groups and 131,072 alternatives, built by doubling.
      {"var o = '(', c = ')'; for (var i = 0; i < 17; i++) { o += o; c += c; }"
       "try { new RegExp(o + 'a' + c) } catch (e) { print(e.number) }",
       "-2146823271\n"},
      {"var s = 'a|'; for (var i = 0; i < 17; i++) s += s;"
       "try { new RegExp(s + 'a') } catch (e) { print(e.number) }",
       "-2146823271\n"},
      // A search that gives up is no answer: every search throws a
      // RangeError a script can catch, and lastIndex and the statics stay.
      {"var x = /(q)/.exec('q'); var s = ''; for (var i = 0; i < 40; i++) s += 'a';"
       "var r = /a*a*a*a*a*a*a*a*a*a*a*a*c/g; r.lastIndex = 3;"
       "try { r.test(s) } catch (e) { print(e instanceof RangeError, e.message) }"
       "print(r.lastIndex, RegExp.$1, RegExp.input)",
       "true regular expression too complex\n3 q q\n"},
      {"var s = new Array(101).join('a'), r = /a*a*a*c|a/, g = /a*a*a*c|a/g, out = [];"
       "var searches = [function () { return r.test(s) }, function () { return r.exec(s) },"
       " function () { return s.match(g) }, function () { return s.match(r) },"
       " function () { return s.search(r) }, function () { return s.replace(g, 'b') },"
       " function () { return s.replace(r, function (m) { return m }) },"
       " function () { return s.split(r) }, function () { return g.exec(s) }];"
       "for (var i = 0; i < searches.length; i++) {"
       " try { out.push(String(searches[i]())) } catch (e) { out.push(e.message) } }"
       "print(out.join('; '))",
       "regular expression too complex; regular expression too complex; regular expression too "
       "complex; regular expression too complex; regular expression too complex; regular "
       "expression too complex; regular expression too complex; regular expression too complex; "
       "regular expression too complex\n"},
      // The same pattern on a text within the limits answers as before.
      {"print(/a*a*a*c|a/.test('aaaa'), 'aaaa'.match(/a*a*a*c|a/g).length)", "true 4\n"},
  };
  ExpectOutputs(cases, std::size(cases));
}

// The four result kinds as the String methods see them.
TEST_F(RegExpObjects, SearchResultKinds) {
  JSValue arguments[2] = {JSValue::Undefined(), JSValue::Undefined()};
  JSCallContext context;
  JSValue pattern = JSValue::String(JSString::FromZ(u"b+"));
  JSValue flags = JSValue::String(JSString::FromZ(u"g"));
  arguments[0] = pattern;
  arguments[1] = flags;
  JSValue made_value = JSValue::Undefined();
  ASSERT_EQ(GetRegExpConstructor()->Construct(&context, &made_value, arguments, 2), nullptr);
  RegExpObject* regexp = IsRegExpObject(made_value);
  ASSERT_NE(regexp, nullptr);
  JSValue subject = JSValue::String(JSString::FromZ(u"abbcb"));

  JSValue result = JSValue::Undefined();
  ASSERT_EQ(RegExpSearch(&context, regexp, &result, 1, &subject, RegExpResultKind::kMatchText),
            nullptr);
  ASSERT_TRUE(result.IsString());
  EXPECT_EQ(std::u16string(result.string->units), u"bb");
  EXPECT_EQ(regexp->LastIndex()->ToNumber(), 3);

  ASSERT_EQ(RegExpSearch(&context, regexp, &result, 1, &subject, RegExpResultKind::kMatchIndex),
            nullptr);
  EXPECT_EQ(result.ToNumber(), 1);  // from 0: lastIndex is not used
  EXPECT_EQ(regexp->LastIndex()->ToNumber(), 3);

  ASSERT_EQ(RegExpSearch(&context, regexp, &result, 1, &subject, RegExpResultKind::kMatchFlag),
            nullptr);
  EXPECT_TRUE(result.ToBoolean());
  EXPECT_EQ(regexp->LastIndex()->ToNumber(), 5);

  ASSERT_EQ(RegExpSearch(&context, regexp, &result, 1, &subject, RegExpResultKind::kMatchText),
            nullptr);
  ASSERT_TRUE(result.IsString());
  EXPECT_EQ(result.string, nullptr);  // no match: a string without text
  EXPECT_EQ(regexp->LastIndex()->ToNumber(), 0);

  JSValue none = JSValue::String(JSString::FromZ(u"x"));
  ASSERT_EQ(RegExpSearch(&context, regexp, &result, 1, &none, RegExpResultKind::kMatchArray),
            nullptr);
  EXPECT_FALSE(result.IsObject());
  EXPECT_TRUE(result.IsUndefinedOrNull() && !result.IsUndefined());
  *regexp->LastIndex() = JSValue::Number(2);
  ASSERT_EQ(RegExpSearch(&context, regexp, &result, 1, &none, RegExpResultKind::kMatchIndex),
            nullptr);
  EXPECT_EQ(result.ToNumber(), -1);
  EXPECT_EQ(regexp->LastIndex()->ToNumber(), 2);  // kMatchIndex never changes it
  // Statics describe the last successful search.
  EXPECT_EQ(std::u16string(GetRegExpConstructor()->Static(kRegExpStaticLastMatch)->string->units),
            u"b");
  EXPECT_EQ(IsRegExpObject(JSValue::Object(JSThreadContext_Find()->regExpPrototype)), nullptr);
  EXPECT_EQ(IsRegExpObject(subject), nullptr);
}

}  // namespace js_regexp_object_test

namespace js_regexp_object_test {

// The benchmark script searches a generated 1 MiB text; its checksum is the
// one node prints for it.
TEST_F(RegExpObjects, BenchmarkChecksumAgreesWithNode) {
  std::ifstream in(PAGORY_TEST_DATA "/../../../../bench/js/regexp.js");
  ASSERT_TRUE(in.good());
  std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Outcome outcome = js_interp_runner::Run(script);
  EXPECT_FALSE(outcome.failed) << outcome.message;
  EXPECT_EQ(outcome.output, "regexp checksum 160584 85736863\n");
}

}  // namespace js_regexp_object_test
