// Arrays keep their elements in an element vector beside the property
// table. What scripts see must not change: the order for-in gives (the
// order the elements were stored in, named properties among them), holes,
// elements reached through the prototype, sparse and huge indices, index
// texts, the moves of shift, unshift and splice over holes and over
// elements the vector does not hold, and name lookups whose cached answers
// must notice a property appearing or going away.
#include <gtest/gtest.h>

#include <string>

#include "js/engine/tests/js_builtins_harness.h"
#include "js/engine/tests/js_interp_runner.h"

namespace js_array_elements_test {

using js_builtins_harness::BuiltinsTest;
using js_builtins_harness::RunScript;

struct ScriptCase {
  const char* script;
  const char* expected;
};

void ExpectAll(const ScriptCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i)
    EXPECT_EQ(RunScript(cases[i].script), cases[i].expected) << cases[i].script;
}

// for-in lists elements in the order they were stored, a re-stored element
// at the end; deleted elements and elements deleted during the walk are
// skipped.
TEST_F(BuiltinsTest, ElementsEnumerateInStoreOrder) {
  const ScriptCase cases[] = {
      {"var a = [1, 2]; a.x = 'x'; a.pop(); a.push(3); var s = ''; for (var k in a) s += k + ' '; "
       "print(s);",
       "0 x 1 "},
      {"var a = []; a[2] = 'c'; a[0] = 'a'; a.y = 'y'; a[1] = 'b'; var s = ''; for (var k in a) s "
       "+= k + ' '; print(s, a.join(''));",
       "2 0 y 1  abc"},
      {"var a = [0, 1, 2, 3, 4]; delete a[1]; delete a[3]; var s = ''; for (var k in a) s += k + ' "
       "'; print(s, a.length, 1 in a, 2 in a);",
       "0 2 4  5 false true"},
      {"var a = [0, 1, 2, 3, 4, 5]; var s = ''; for (var k in a) { s += k + ' '; if (k == '1') { "
       "delete a[1]; delete a[2]; a[2] = 'n'; } } print(s, a.join());",
       "0 1 3 4 5 2  0,,n,3,4,5"},
      {"var a = []; a['01'] = 'z'; a[1] = 'one'; print(a.length, a['01'], a[1]); var s = ''; for "
       "(var k in a) s += k + ' '; print(s);",
       "2 z one\n01 1 "},
      {"var a = [1, 2, 3]; a.length = 0; a.push('x'); var s = ''; for (var k in a) s += k + ' '; "
       "print(s, a.length, a[0], a[1]);",
       "0  1 x undefined"},
      {"var a = []; for (var i = 0; i < 100; i++) a.push(i); for (var i = 0; i < 95; i++) a.pop(); "
       "a.x = 1; a.push('p'); var s = ''; for (var k in a) s += k + ' '; print(s, a.length);",
       "0 1 2 3 4 x 5  6"},
  };
  ExpectAll(cases, sizeof(cases) / sizeof(cases[0]));
}

// Index texts and numbers name the same element (a text with a leading zero
// is a name); elements missing from the array come from the prototype;
// indices far apart, at 2^32 - 2 and at 2^32 - 1 (a name) keep their rules.
TEST_F(BuiltinsTest, ElementKeysPrototypesAndSparseIndices) {
  const ScriptCase cases[] = {
      {"var a = []; a['3'] = 'three'; a[1] = 'one'; print(a.length, a[3], a['1'], "
       "a.hasOwnProperty(3), a.hasOwnProperty('1'), a.hasOwnProperty('01'));",
       "4 three one true true false"},
      {"var a = [1, 2, 3]; Array.prototype[4] = 'p'; var r = [a[4], a.length, 4 in a, "
       "a.hasOwnProperty(4)]; a[4] = 'own'; r.push(a[4], Array.prototype[4]); delete "
       "Array.prototype[4]; print(r.join());",
       "p,3,true,false,own,p"},
      {"var a = [1, 2, 3]; Array.prototype[1] = 'p'; delete a[1]; var r = a[1] + ' ' + "
       "a.join('-'); a.shift(); r += ' ' + a.join('-') + ' ' + a.hasOwnProperty(0); delete "
       "Array.prototype[1]; print(r);",
       "p 1-p-3 p-3 true"},
      {"var a = []; a[1000000] = 'far'; a[3] = 'near'; a[4294967294] = 'last'; a[4294967295] = "
       "'name'; print(a.length, a[1000000], a[3], a[4294967294], a[4294967295]); a.length = 5; "
       "print(a.length, a[1000000], a[3], a[4294967295]);",
       "4294967295 far near last name\n5 undefined near name"},
  };
  ExpectAll(cases, sizeof(cases) / sizeof(cases[0]));
}

// Moves over holes, over elements stored backwards or far beyond the rest
// (which the vector does not take), and the copies of concat, slice and
// reverse.
TEST_F(BuiltinsTest, ElementMovesOverHolesAndSparseParts) {
  const ScriptCase cases[] = {
      {"var a = []; for (var i = 50; i >= 0; i--) a[i] = i; a.shift(); a.unshift('u'); "
       "a.splice(10, 2, 'x', 'y', 'z'); print(a.length, a.slice(0, 14).join());",
       "52 u,1,2,3,4,5,6,7,8,9,x,y,z,12"},
      {"var a = []; for (var i = 0; i < 40; i++) a[i] = i; a[200] = 'f'; for (var i = 41; i < 60; "
       "i++) a[i] = i; delete a[45]; a.splice(2, 1); print(a.length, a.join('').length, a[43], "
       "a[44], 44 in a, a[199]); a.unshift(1, 2); print(a.length, a[46], 46 in a, a[201]);",
       "200 106 44 undefined false f\n202 undefined false f"},
      {"var a = [0, , 2, , 4, 5, 6]; a.shift(); print(a.length, a.join(), 0 in a, 1 in a); "
       "a.unshift('a', 'b'); print(a.length, a.join(), 2 in a, 3 in a); print(a.splice(1, "
       "3).join(), a.join(), a.length);",
       "6 ,2,,4,5,6 true true\n8 a,b,,2,,4,5,6 true true\nb,,2 a,,4,5,6 5"},
      {"var a = [1, 2, 3, 4]; var b = a.concat([5, , 7], 8); print(b.length, b.join(), 5 in b, 6 "
       "in b); var c = b.slice(2, 7); print(c.length, c.join(), 3 in c); print(a.reverse().join(), "
       "[ , 1, , 3].reverse().join(), 2 in [ , 1, , 3].reverse());",
       "8 1,2,3,4,5,,7,8 true true\n5 3,4,5,,7 true\n4,3,2,1 3,,1, true"},
  };
  ExpectAll(cases, sizeof(cases) / sizeof(cases[0]));
}

// shift, unshift and splice on a sparse array (or array-like) of a huge
// length move the elements it holds, and those its prototypes hold, as a
// walk over every index would, without taking that walk's time. Each case
// runs at L = 2^20 - 1, where the walk is quick, and at L = 2^32 - 1 under a
// deadline; indices past L / 2 print as "L-n", so both print node's line
// for L = 2^20 - 1 (node itself walks: it takes minutes at 2^32 - 1).
TEST_F(BuiltinsTest, SparseMovesOfHugeArraysMatchTheWalk) {
  const std::string kPrelude =
      "function p(i) { return i > L / 2 ? 'L-' + (L - i) : String(i); }\n"
      "function d(a) { var k = []; for (var i in a) k.push(Number(i)); k.sort(function (x, y) {"
      " return x - y; }); var s = p(a.length) + ':'; for (var j = 0; j < k.length; j++) s += ' ' +"
      " p(k[j]) + '=' + a[k[j]]; return s; }\n"
      "function r(v) { return v === undefined ? 'U' : typeof v == 'object' ? '[' + d(v) + ']' :"
      " p(v); }\n";
  const ScriptCase cases[] = {
      // unshift: holes, an element at the top, up to exactly 2^32 - 1.
      {"var a = []; a.length = L - 5; a[0] = 'a'; a[5] = 'b'; a[L - 6] = 'z'; return "
       "r(a.unshift(1, 2)) + ' ' + d(a);",
       "L-3 L-3: 0=1 1=2 2=a 7=b L-4=z"},
      {"var a = []; a.length = L - 2; a[L - 3] = 'top'; a[1] = 'b'; return r(a.unshift('x', "
       "'y')) + ' ' + d(a);",
       "L-0 L-0: 0=x 1=y 3=b L-1=top"},
      // shift: a hole first, elements that move onto holes.
      {"var a = []; a.length = L; a[1] = 'b'; a[L - 1] = 'z'; return r(a.shift()) + ' ' + d(a);",
       "U L-1: 0=b L-2=z"},
      {"var a = []; a.length = L; a[0] = 'a'; a[1] = 'b'; a[3] = 'd'; return r(a.shift()) + ' ' "
       "+ d(a);",
       "a L-1: 0=b 2=d"},
      // splice: removing, inserting more than it removes, near the top.
      {"var a = []; a.length = L; a[0] = 'a'; a[2] = 'c'; a[3] = 'd'; a[L - 2] = 'y'; return "
       "r(a.splice(1, 2)) + ' ' + d(a);",
       "[2: 1=c] L-2: 0=a 1=d L-4=y"},
      {"var a = []; a.length = L - 5; a[2] = 'c'; a[3] = 'd'; a[9] = 'j'; return r(a.splice(3, "
       "1, 'x', 'y', 'z')) + ' ' + d(a);",
       "[1: 0=d] L-3: 2=c 3=x 4=y 5=z 11=j"},
      {"var a = []; a.length = L; a[L - 6] = 'p'; a[L - 4] = 'q'; a[L - 1] = 'z'; return "
       "r(a.splice(L - 5, 2, 'n')) + ' ' + d(a);",
       "[2: 1=q] L-1: L-6=p L-5=n L-2=z"},
      {"var a = []; a.length = L - 1; a[7] = 'h'; a[L - 5] = 'w'; return r(a.splice(0, 0, 'm')) "
       "+ ' ' + d(a);",
       "[0:] L-0: 0=m 8=h L-4=w"},
      {"var a = []; a.length = L; a[1] = 'b'; a[2] = 'c'; a[L - 1] = 'z'; a[L - 3] = 'x'; return "
       "r(a.splice(1, 1, 'n')) + ' ' + d(a);",
       "[1: 0=b] L-0: 1=n 2=c L-3=x L-1=z"},
      // Elements the prototypes hold are read through and become own.
      {"Array.prototype[3] = 'p'; try { var a = []; a.length = L - 5; a[5] = 'f'; return "
       "r(a.unshift('x')) + ' ' + d(a) + ' ' + a.hasOwnProperty(4); } finally { delete "
       "Array.prototype[3]; }",
       "L-4 L-4: 0=x 3=p 4=p 6=f true"},
      {"Array.prototype[2] = 'p'; try { var a = []; a.length = L; a[5] = 'f'; return "
       "r(a.shift()) + ' ' + d(a) + ' ' + a.hasOwnProperty(1); } finally { delete "
       "Array.prototype[2]; }",
       "U L-1: 1=p 2=p 4=f true"},
      {"Object.prototype[4] = 'o'; try { var a = []; a.length = L - 5; a[0] = 'a'; return "
       "r(a.splice(2, 1, 'x', 'y')) + ' ' + d(a) + ' ' + a.hasOwnProperty(5); } finally { "
       "delete Object.prototype[4]; }",
       "[1: 4=o] L-4: 0=a 2=x 3=y 4=o 5=o true"},
      // Objects that are no arrays.
      {"var o = {length: L - 5}; o[0] = 'a'; o[7] = 'b'; return "
       "r(Array.prototype.unshift.call(o, 'x')) + ' ' + p(o.length) + ' ' + o[0] + o[1] + o[8] "
       "+ ' ' + (7 in o);",
       "L-4 L-4 xab false"},
      {"var o = {length: L}; o[1] = 'a'; o[L - 1] = 'b'; return r(Array.prototype.shift.call(o)) "
       "+ ' ' + p(o.length) + ' ' + o[0] + o[L - 2] + ' ' + ((L - 1) in o);",
       "U L-1 ab false"},
  };
  for (const ScriptCase& c : cases) {
    for (const char* length : {"1048575", "4294967295"}) {
      SCOPED_TRACE(std::string(length) + ": " + c.script);
      const js_interp_runner::Outcome outcome =
          js_interp_runner::Run("var L = " + std::string(length) + ";\n" + kPrelude +
                                    "print((function () { " + c.script + " })());",
                                0, 5000);
      EXPECT_FALSE(outcome.failed) << outcome.message;
      EXPECT_EQ(outcome.output, std::string(c.expected) + "\n");
    }
  }
}

// A name looked up again after an object on the scope chain gained or lost
// it answers the new binding; a text's length is its length whatever
// String.prototype holds.
TEST_F(BuiltinsTest, LookupsSeeBindingsComeAndGo) {
  const ScriptCase cases[] = {
      {"var o = {}; var x = 'global'; var r = []; with (o) { for (var i = 0; i < 3; i++) { "
       "r.push(x); if (i == 0) o.x = 'own'; if (i == 1) delete o.x; } } print(r.join());",
       "global,own,global"},
      {"function f() { var r = []; for (var i = 0; i < 3; i++) { r.push(typeof y); if (i == 0) g.y "
       "= 1; if (i == 1) delete g.y; } return r.join(); } var g = this; print(f());",
       "undefined,number,undefined"},
      {"var s = 'abc'; var t = ''; print(s.length, 'hello'.length, ''.length, t.length); "
       "String.prototype.length = 9; print('xy'.length);",
       "3 5 0 0\n2"},
  };
  ExpectAll(cases, sizeof(cases) / sizeof(cases[0]));
}

}  // namespace js_array_elements_test
