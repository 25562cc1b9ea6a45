/*---
description: the global functions
---*/
assert.sameValue(parseInt("42px"), 42);
assert.sameValue(parseInt("ff", 16), 255);
assert.sameValue(parseInt("0x1A"), 26);
assert.sameValue(isNaN(parseInt("x")), true);
assert.sameValue(parseFloat("3.5e2abc"), 350);
assert.sameValue(isFinite(1 / 0), false);
assert.sameValue(escape("a b"), "a%20b");
assert.sameValue(unescape("%41"), "A");
assert.sameValue(encodeURIComponent("a/b c"), "a%2Fb%20c");
assert.sameValue(decodeURIComponent("%E2%82%AC"), "\u20AC");
assert.sameValue(encodeURI("http://x/a b"), "http://x/a%20b");
assert.sameValue(eval("1 + 2"), 3);
var viaEval = 0;
eval("viaEval = 7");
assert.sameValue(viaEval, 7);
