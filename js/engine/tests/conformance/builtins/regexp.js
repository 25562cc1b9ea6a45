/*---
description: RegExp objects: exec, test, flags and lastIndex
---*/
var re = /(\d+)-(\d+)/;
var m = re.exec("tel 12-345");
assert.sameValue(m[0], "12-345");
assert.sameValue(m[2], "345");
assert.sameValue(m.index, 4);
var g = /o/g;
assert.sameValue(g.test("foo"), true);
assert.sameValue(g.lastIndex, 2);
assert.sameValue(new RegExp("A", "i").test("a"), true);
assert.sameValue(/a/.global, false);
assert.sameValue(re.source, "(\\d+)-(\\d+)");
