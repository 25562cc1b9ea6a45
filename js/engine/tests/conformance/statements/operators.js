/*---
description: typeof, delete, void, in, instanceof, comma and conditional
---*/
assert.sameValue(typeof 1, "number");
assert.sameValue(typeof "s", "string");
assert.sameValue(typeof undefined, "undefined");
assert.sameValue(typeof function () {}, "function");
assert.sameValue(typeof {}, "object");
assert.sameValue(typeof notDeclared, "undefined");
var o = { a: 1 };
assert.sameValue(delete o.a, true);
assert.sameValue("a" in o, false);
assert.sameValue(void 0, undefined);
assert.sameValue([] instanceof Array, true);
assert.sameValue((1, 2, 3), 3);
assert.sameValue(true ? "y" : "n", "y");
assert.sameValue(1 + "2", "12");
assert.sameValue("3" * "4", 12);
assert.sameValue(-7 % 3, -1);
assert.sameValue(-1 >>> 28, 15);
assert.sameValue(null == undefined, true);
assert.sameValue(null === undefined, false);
assert.sameValue("10" < "9", true);
assert.sameValue(10 < 9, false);
