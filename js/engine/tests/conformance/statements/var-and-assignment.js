/*---
description: var declarations are hoisted; assignment operators
---*/
assert.sameValue(hoisted, undefined, "hoisted before its declaration");
var hoisted = 5;
var a = 1, b;
assert.sameValue(b, undefined);
a += 4; a -= 1; a *= 3; a /= 2; a %= 5;
assert.sameValue(a, 1);
var bits = 12; bits &= 10; bits |= 1; bits ^= 3; bits <<= 2; bits >>= 1; bits >>>= 1;
assert.sameValue(bits, 10);
var s = "x"; s += 1;
assert.sameValue(s, "x1");
