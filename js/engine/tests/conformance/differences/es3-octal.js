/*---
description: ES3 octal literals and parseInt with a leading zero
---*/
assert.sameValue(010, 8);
assert.sameValue(parseInt("010"), 8);
assert.sameValue(parseInt("08"), 0);
