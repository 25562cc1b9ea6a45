/*---
description: String methods on primitive strings
---*/
var s = "Hello, World";
assert.sameValue(s.length, 12);
assert.sameValue(s.charAt(4), "o");
assert.sameValue(s.charCodeAt(0), 72);
assert.sameValue(s.indexOf("o"), 4);
assert.sameValue(s.lastIndexOf("o"), 8);
assert.sameValue(s.substring(7), "World");
assert.sameValue(s.substring(5, 0), "Hello");
assert.sameValue(s.substr(-5, 3), "Wor");
assert.sameValue(s.slice(-5, -1), "Worl");
assert.sameValue(s.toUpperCase(), "HELLO, WORLD");
assert.sameValue(s.toLowerCase(), "hello, world");
assert.sameValue(s.split(", ").length, 2);
assert.sameValue("a,b,,c".split(",").join("|"), "a|b||c");
assert.sameValue(String.fromCharCode(65, 66), "AB");
assert.sameValue("abc".concat("d", 1), "abcd1");
assert.sameValue(new String("x").valueOf(), "x");
