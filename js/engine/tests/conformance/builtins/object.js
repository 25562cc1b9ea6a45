/*---
description: Object constructor and Object.prototype methods
---*/
var o = new Object();
assert.sameValue(typeof o, "object");
o.p = 1;
assert.sameValue(o.hasOwnProperty("p"), true);
assert.sameValue(o.hasOwnProperty("toString"), false);
assert.sameValue(o.propertyIsEnumerable("p"), true);
assert.sameValue(Object.prototype.isPrototypeOf(o), true);
assert.sameValue(o.toString(), "[object Object]");
assert.sameValue(o.valueOf(), o);
assert.sameValue(typeof Object(1), "object");
assert.sameValue(Object(1).valueOf(), 1);
