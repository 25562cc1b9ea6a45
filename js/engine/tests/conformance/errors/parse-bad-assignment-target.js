/*---
description: a literal cannot be assigned to
negative:
  phase: parse
  type: SyntaxError
---*/
1 = 2;
