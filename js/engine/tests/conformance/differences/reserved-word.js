/*---
description: future reserved words of ES3 cannot be variable names
negative:
  phase: parse
  type: SyntaxError
---*/
var class = 1;
