/*---
description: a function stored as a property or variable sees its own parameters and locals before the scopes around it
---*/
var shadow = "global";
var holder = {};
holder.f = function (shadow) { return shadow; };
assert.sameValue(holder.f("parameter"), "parameter");
var local = function () { var shadow = "local"; return shadow; };
assert.sameValue(local(), "local");
assert.sameValue(shadow, "global");
