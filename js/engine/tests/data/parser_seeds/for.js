for (x in obj) ;
for (var i = a in b; i; ) ;
for (var k in o) f(k)
for (;;) {}
for (i = 0, j = 1; i < 3; i++) x
