/*---
description: tests flagged onlyStrict are skipped
flags: [onlyStrict]
---*/
"use strict";
undeclared = 1;
