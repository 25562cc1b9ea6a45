/*---
description: for-in visits enumerable named properties in insertion order and skips deleted ones
---*/
var o = { b: 1, a: 2, c: 3 };
var keys = [];
for (var k in o) keys.push(k);
assert.sameValue(keys.join(","), "b,a,c");
function P() {}
P.prototype.inherited = 1;
var p = new P();
p.own = 2;
keys = [];
for (k in p) keys.push(k);
assert.sameValue(keys.join(","), "own,inherited");
keys = [];
for (k in o) { keys.push(k); delete o.a; }
assert.sameValue(keys.join(","), "b,c", "a property deleted before it is reached is not visited");
for (k in null) $ERROR("for-in over null runs no iteration");
