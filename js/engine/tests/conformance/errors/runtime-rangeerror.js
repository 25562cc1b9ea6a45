/*---
description: an array length that is no uint32 throws a RangeError
negative:
  phase: runtime
  type: RangeError
---*/
new Array(-1);
