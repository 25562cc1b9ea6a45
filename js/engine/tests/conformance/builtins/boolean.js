/*---
description: Boolean conversions and objects
---*/
assert.sameValue(Boolean(""), false);
assert.sameValue(Boolean("0"), true);
assert.sameValue(Boolean({}), true);
assert.sameValue(new Boolean(false).valueOf(), false);
assert.sameValue(typeof new Boolean(false), "object");
assert.sameValue(!!new Boolean(false), true, "a Boolean object is truthy");
assert.sameValue(true.toString(), "true");
