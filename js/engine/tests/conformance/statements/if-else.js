/*---
description: if and else, nested, with every falsy value
---*/
var falsy = [false, 0, "", null, undefined, NaN];
for (var i = 0; i < falsy.length; i++) {
  if (falsy[i]) $ERROR("value " + i + " is truthy");
}
var r;
if (1) if (0) r = "inner"; else r = "dangling else binds inner";
assert.sameValue(r, "dangling else binds inner");
