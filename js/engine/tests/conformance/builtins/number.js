/*---
description: Number constants, conversions and formatting
---*/
assert.sameValue(Number("  42  "), 42);
assert.sameValue(Number("0x10"), 16);
assert.sameValue(isNaN(Number("4x")), true);
assert.sameValue(Number(""), 0);
assert.sameValue(Number.MAX_VALUE > 1e308, true);
assert.sameValue(Number.MIN_VALUE > 0, true);
assert.sameValue(isNaN(Number.NaN), true);
assert.sameValue(Number.POSITIVE_INFINITY, Infinity);
assert.sameValue((255).toString(16), "ff");
assert.sameValue((255).toString(2), "11111111");
assert.sameValue((1.5).toFixed(0).length > 0, true);
assert.sameValue((3.14159).toFixed(2), "3.14");
assert.sameValue(new Number(5).valueOf(), 5);
assert.sameValue(String(1e21), "1e+21");
assert.sameValue(String(-0), "0");
