/*---
description: a failed assertion throws a Test262Error
negative:
  phase: runtime
  type: Test262Error
---*/
assert.sameValue(1, 2);
