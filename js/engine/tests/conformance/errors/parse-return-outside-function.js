/*---
description: return outside a function is a syntax error
negative:
  phase: parse
  type: SyntaxError
---*/
return 1;
