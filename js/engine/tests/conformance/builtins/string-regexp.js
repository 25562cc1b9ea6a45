/*---
description: String match, replace, search and split with regular expressions
---*/
assert.sameValue("a1b22c".replace(/\d+/g, "#"), "a#b#c");
assert.sameValue("john smith".replace(/(\w+)\s(\w+)/, "$2 $1"), "smith john");
assert.sameValue("abcabc".match(/b/g).length, 2);
assert.sameValue("xyz".search(/z/), 2);
assert.sameValue("a1b2c".split(/\d/).join(), "a,b,c");
assert.sameValue("aaa".replace("a", "b"), "baa");
