/*---
description: two calls of one function make closures with their own variables
---*/
function counter() { var n = 0; var inc = function () { return ++n; }; return inc; }
var first = counter();
var second = counter();
first(); first();
assert.sameValue(first(), 3);
assert.sameValue(second(), 1);
