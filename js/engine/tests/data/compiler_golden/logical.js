y = a && b || c;
