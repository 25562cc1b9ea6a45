x = f(,); y = f(a,,b,)
