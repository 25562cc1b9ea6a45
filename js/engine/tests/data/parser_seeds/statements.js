var a = 1, b; const c = 2
if (a) if (b) c; else d
do x++; while (x < 3)
