/*---
description: numbers print with at most 16 significant digits
---*/
assert.sameValue(String(0.1 + 0.2), "0.3");
assert.sameValue(String(1 / 3), "0.3333333333333333");
assert.sameValue(String(12345678901234567), "1.234567890123457e+16");
assert.sameValue(String(123456789012345680000), "1.234567890123457e+20");
