\u0069f (a) b
