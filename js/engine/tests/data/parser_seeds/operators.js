a = b = c; a += b -= c; a <<= 1; a >>>= 2
x = a ? b : c ? d : e
x = a || b && c | d ^ e & f == g < h << i + j * k
