/*---
description: try, catch and finally, with rethrow and return overriding
---*/
var log = [];
try { throw "a"; } catch (e) { log.push("catch " + e); } finally { log.push("finally"); }
assert.sameValue(log.join(","), "catch a,finally");
function f() { try { return "try"; } finally { log.push("f finally"); } }
assert.sameValue(f(), "try");
function g() { try { return 1; } finally { return 2; } }
assert.sameValue(g(), 2);
try {
  try { throw new TypeError("inner"); } finally { log.push("inner finally"); }
} catch (e2) {
  assert(e2 instanceof TypeError);
}
assert.sameValue(log[log.length - 1], "inner finally");
