/*---
description: the arguments object
---*/
function f(first) { return [arguments.length, arguments[0], arguments[2]].join(); }
assert.sameValue(f(1, 2, 3), "3,1,3");
function g() { return arguments.callee; }
assert.sameValue(g(), g);
