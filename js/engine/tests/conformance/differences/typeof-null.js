/*---
description: typeof null is "null" in this engine
---*/
assert.sameValue(typeof null, "null");
