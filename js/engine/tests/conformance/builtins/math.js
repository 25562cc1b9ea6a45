/*---
description: Math functions
---*/
assert.sameValue(Math.abs(-3), 3);
assert.sameValue(Math.floor(-1.5), -2);
assert.sameValue(Math.ceil(1.2), 2);
assert.sameValue(Math.max(1, 5, 3), 5);
assert.sameValue(Math.min(), Infinity);
assert.sameValue(Math.pow(2, 10), 1024);
assert.sameValue(Math.sqrt(81), 9);
assert.sameValue(Math.round(2.5), 3);
assert.sameValue(Math.round(-2.5), -2);
assert.sameValue(isNaN(Math.max(1, NaN)), true);
var r = Math.random();
assert(r >= 0 && r < 1, "random in [0, 1)");
assert.sameValue(Math.PI > 3.14159 && Math.PI < 3.1416, true);
