/*---
description: a raw test runs without the harness
flags: [raw]
---*/
if (typeof assert !== "undefined") throw "the harness was loaded";
