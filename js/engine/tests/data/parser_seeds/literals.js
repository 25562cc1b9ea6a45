function a.b.c(x) { }
x = {a 1, "b": 2,}
x = [1,]; x = [,]; x = [1,,2]
