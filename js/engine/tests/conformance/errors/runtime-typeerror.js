/*---
description: a property of null throws a TypeError
negative:
  phase: runtime
  type: TypeError
---*/
var n = null;
n.property;
