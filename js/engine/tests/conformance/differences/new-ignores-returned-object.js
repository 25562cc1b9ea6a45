/*---
description: new answers the object it made even when the constructor returns another object
---*/
function Returns() { this.mine = 1; return { other: true }; }
var made = new Returns();
assert.sameValue(made.mine, 1);
assert.sameValue(made.other, undefined);
