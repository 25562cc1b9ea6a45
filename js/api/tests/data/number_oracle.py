#!/usr/bin/env python3
"""Writes number_oracle.txt: AFNumber_Format texts computed with decimal.

Each line: the value as python's shortest round-trip text, the number of
decimals, the separator style and the expected text (negative style 0, no
currency), tab-separated. The value is rounded half away from zero on its
exact binary value after 1e-15 is added for decimals above 0.
"""
import random
import sys
from decimal import ROUND_HALF_UP, Decimal

random.seed(20241217)


def text(x, n, style):
    v = Decimal(x + 1e-15 if n > 0 else x)
    q = v.quantize(Decimal(1).scaleb(-n), rounding=ROUND_HALF_UP)
    negative = q < 0
    digits = format(abs(q), "f")
    whole, _, fraction = digits.partition(".")
    if style in (0, 2):
        sep = "," if style == 0 else "."
        groups = []
        while len(whole) > 3:
            groups.insert(0, whole[-3:])
            whole = whole[:-3]
        whole = sep.join([whole] + groups)
    mark = "," if style >= 2 else "."
    out = whole + (mark + fraction if n > 0 else "")
    return ("-" if negative else "") + out


values = [0.0, -0.0, 0.125, 2.5, -2.5, 0.5, 1.005, 1.5, 1234567.891]
for n in range(9):
    half = 0.5 / 10**n
    for k in (1, 3, 7, 123, 99999):
        exact = k * 2 * half
        values += [exact + half, -(exact + half)]
        values += [float.__add__(exact + half, 0) * (1 + 2**-52), (exact + half) * (1 - 2**-52)]
while len(values) < 20000:
    magnitude = random.randint(-12, 17)
    x = random.uniform(1, 10) * 10.0**magnitude
    if random.random() < 0.3:
        x = round(x * 8) / 8  # exact eighths and halves
    values.append(-x if random.random() < 0.5 else x)

with open(sys.argv[1] if len(sys.argv) > 1 else "number_oracle.txt", "w") as out:
    for i, x in enumerate(values[:20000]):
        n = i % 9
        style = (i // 9) % 4
        out.write(f"{x!r}\t{n}\t{style}\t{text(x, n, style)}\n")
