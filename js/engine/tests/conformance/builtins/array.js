/*---
description: Array constructor, length and the mutating methods
---*/
var a = new Array(3);
assert.sameValue(a.length, 3);
a = [1, 2, 3];
assert.sameValue(a.push(4, 5), 5);
assert.sameValue(a.pop(), 5);
assert.sameValue(a.shift(), 1);
assert.sameValue(a.unshift(0), 4);
assert.sameValue(a.join("-"), "0-2-3-4");
assert.sameValue(a.reverse().join(), "4,3,2,0");
assert.sameValue(a.slice(1, 3).join(), "3,2");
assert.sameValue(a.splice(1, 2, "x").join(), "3,2");
assert.sameValue(a.join(), "4,x,0");
assert.sameValue([1].concat([2, 3], 4).join(), "1,2,3,4");
a[10] = 1;
assert.sameValue(a.length, 11);
a.length = 2;
assert.sameValue(a[2], undefined);
assert.sameValue(String([1, [2, 3]]), "1,2,3");
