/*---
description: Error constructors, names, messages and instanceof
---*/
var kinds = [Error, EvalError, RangeError, ReferenceError, SyntaxError, TypeError, URIError];
var names = ["Error", "EvalError", "RangeError", "ReferenceError", "SyntaxError", "TypeError", "URIError"];
for (var i = 0; i < kinds.length; i++) {
  var e = new kinds[i]("m" + i);
  assert.sameValue(e.name, names[i]);
  assert.sameValue(e.message, "m" + i);
  assert.sameValue(e instanceof Error, true, names[i] + " is an Error");
}
assert["throws"](TypeError, function () { null.x; });
assert["throws"](TypeError, function () { var n = 1; n(); });
assert["throws"](URIError, function () { decodeURIComponent("%"); });
