/*---
description: with puts an object on the scope chain
---*/
var o = { x: 1 };
var x = "global";
with (o) { x = 2; var y = x; }
assert.sameValue(o.x, 2);
assert.sameValue(x, "global");
assert.sameValue(y, 2);
