/*---
description: for, while and do-while loops with break and continue
---*/
var sum = 0;
for (var i = 0; i < 10; i++) { if (i == 3) continue; if (i == 8) break; sum += i; }
assert.sameValue(sum, 25);
var n = 0;
while (n < 100) n += 7;
assert.sameValue(n, 105);
var k = 10;
do { k++; } while (k < 5);
assert.sameValue(k, 11, "do-while runs its body once");
var count = 0;
for (;;) { if (++count == 4) break; }
assert.sameValue(count, 4);
