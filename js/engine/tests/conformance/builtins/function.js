/*---
description: Function call, apply and the Function constructor
---*/
function add(a, b) { return this.base + a + b; }
var o = { base: 10 };
assert.sameValue(add.call(o, 1, 2), 13);
assert.sameValue(add.apply(o, [3, 4]), 17);
var f = new Function("a", "b", "return a * b;");
assert.sameValue(f(6, 7), 42);
assert.sameValue(typeof Function.prototype, "function");
