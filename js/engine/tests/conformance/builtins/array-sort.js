/*---
description: Array sort with and without a comparison function
---*/
assert.sameValue([3, 1, 10, 2].sort().join(), "1,10,2,3");
assert.sameValue([3, 1, 10, 2].sort(function (a, b) { return a - b; }).join(), "1,2,3,10");
var holes = [3, undefined, 1];
holes.sort();
assert.sameValue(holes[2], undefined, "undefined sorts last");
