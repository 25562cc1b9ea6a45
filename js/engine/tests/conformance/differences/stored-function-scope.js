/*---
description: a function stored as a property sees the holder's scope before its own parameters
---*/
var shadow = "global";
var holder = {};
holder.f = function (shadow) { return shadow; };
assert.sameValue(holder.f("parameter"), "global");
