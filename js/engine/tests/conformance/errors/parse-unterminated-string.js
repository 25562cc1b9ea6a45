/*---
description: an unterminated string is a syntax error
negative:
  phase: parse
  type: SyntaxError
---*/
var s = "open;
