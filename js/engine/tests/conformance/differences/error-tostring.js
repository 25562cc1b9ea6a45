/*---
description: Error.prototype.toString gives the message only
---*/
assert.sameValue(String(new Error("boom")), "boom");
assert.sameValue(new TypeError("t").toString(), "t");
