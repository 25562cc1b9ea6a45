L: while (1) { break L; continue L }
goto L;
switch (x) { case 1: a(); default: b() }
