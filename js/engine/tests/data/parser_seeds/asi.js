a
++b
function f() { return
1 }
