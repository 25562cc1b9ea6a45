/*---
description: toString with a radix writes the truncated number's low 32 bits, negatives unsigned
---*/
assert.sameValue((0.5).toString(2), "0");
assert.sameValue((255.9).toString(16), "ff");
assert.sameValue((4294967301).toString(2), "101");
assert.sameValue((-1).toString(16), "ffffffff");
assert.sameValue((-1).toString(10), "-1");
assert.sameValue((10).toString(1.5), "10", "a fractional radix gives the decimal text");
