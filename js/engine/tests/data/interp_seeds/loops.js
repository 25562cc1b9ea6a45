var s = 0;
for (var i = 0; i < 50; i++) { if (i % 3 == 0) continue; s += i; }
while (s > 10) s -= 7;
do { s++; } while (s < 20);
L: for (var a = 0; a < 3; a++) for (var b = 0; b < 3; b++) { if (b == 1) continue L; if (a == 2) break L; }
while (1);
