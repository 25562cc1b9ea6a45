/*---
description: declared functions, expressions, closures and recursion
---*/
function counter() { var n = 0; var inc = function () { return ++n; }; return inc; }
var c1 = counter();
c1(); c1();
assert.sameValue(c1(), 3);
assert.sameValue(fact(10), 3628800, "declaration hoisted");
function fact(n) { return n <= 1 ? 1 : n * fact(n - 1); }
var sq = function (v) { return v * v; };
assert.sameValue(sq(7), 49);
function noReturn() {}
assert.sameValue(noReturn(), undefined);
assert.sameValue(fact.length, 1);
