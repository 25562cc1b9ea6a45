/*---
description: Date objects in UTC
---*/
var d = new Date(Date.UTC(2000, 1, 29, 12, 30, 15, 250));
assert.sameValue(d.getUTCFullYear(), 2000);
assert.sameValue(d.getUTCMonth(), 1);
assert.sameValue(d.getUTCDate(), 29);
assert.sameValue(d.getUTCHours(), 12);
assert.sameValue(d.getUTCMilliseconds(), 250);
assert.sameValue(d.getUTCDay(), 2);
assert.sameValue(new Date(0).getTime(), 0);
assert.sameValue(isNaN(new Date("not a date").getTime()), true);
d.setUTCDate(1);
assert.sameValue(d.getUTCDate(), 1);
assert.sameValue(Date.UTC(1970, 0, 1), 0);
