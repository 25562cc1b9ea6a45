/*---
description: the arguments object holds copies: writing one side does not change the other
---*/
function f(first) { arguments[0] = "changed"; return first; }
assert.sameValue(f(1), 1);
function g(first) { first = 9; return arguments[0]; }
assert.sameValue(g(1), 1);
