/*---
description: reading a name declared nowhere gives undefined instead of a ReferenceError
---*/
assert.sameValue(nowhereDeclared, undefined);
assert.sameValue(typeof nowhereDeclared, "undefined");
