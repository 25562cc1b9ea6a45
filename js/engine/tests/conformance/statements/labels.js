/*---
description: labelled break and continue leave and restart outer loops
---*/
var hits = [];
outer: for (var i = 0; i < 3; i++) {
  for (var j = 0; j < 3; j++) {
    if (j == 1) continue outer;
    if (i == 2) break outer;
    hits.push(i + "" + j);
  }
}
assert.sameValue(hits.join(","), "00,10");
block: { hits.length = 0; break block; }
assert.sameValue(hits.length, 0);
