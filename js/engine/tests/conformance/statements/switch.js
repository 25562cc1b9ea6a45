/*---
description: switch compares with ===, falls through and finds default anywhere
---*/
function pick(x) {
  var out = "";
  switch (x) {
    case 1: out += "one";
    case 2: out += "two"; break;
    default: out += "default";
    case "1": out += "string";
  }
  return out;
}
assert.sameValue(pick(1), "onetwo");
assert.sameValue(pick(2), "two");
assert.sameValue(pick("1"), "string");
assert.sameValue(pick(3), "defaultstring");
