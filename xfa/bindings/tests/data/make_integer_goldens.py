#!/usr/bin/env python3
"""Writes integer_goldens.txt: the text a script's write of a number
stores in an integer element ("%d" of the truncated number's low 32 bits,
((trunc(x) + 2**31) % 2**32) - 2**31; 0 for NaN and the infinities), and
the number a read of a content gives (a sign, digits, the rest ignored,
low 32 bits).

Lines: "write INPUT(hex) STORED" and "read CONTENT READ" (the content with
spaces as "_").
Usage: make_integer_goldens.py > integer_goldens.txt
"""
import math
import random
import struct


def wrap(n):
    return ((n + 2 ** 31) % 2 ** 32) - 2 ** 31


def write(x):
    return 0 if not math.isfinite(x) else wrap(math.trunc(x))


def read(text):
    at, negative = 0, False
    if text[:1] in ('-', '+'):
        negative, at = text[0] == '-', 1
    value = 0
    while at < len(text) and text[at].isdigit():
        value = value * 10 + int(text[at])
        at += 1
    return wrap(-value if negative else value)


def main():
    values = [0.0, 1.0, -1.0, 3.7, -3.7, 12.9, -12.9, 0.5, -0.5, 2147483647.0, 2147483648.0,
              -2147483648.0, -2147483649.0, 4294967295.0, 4294967296.0, 4294967301.0,
              1e10, -1e10, 1e15, 1e19, -1e19, 1e300, 2.0 ** 53 + 2, float('nan'),
              float('inf'), float('-inf')]
    rng = random.Random(284)
    values += [rng.uniform(-5e9, 5e9) for _ in range(30)]
    values += [struct.unpack('f', struct.pack('f', rng.uniform(-1e6, 1e6)))[0] for _ in range(20)]
    for x in values:
        print(f'write {x.hex()} {write(x)}')
    contents = ['12.9', '-12.9', '1e3', ' 5', '5 ', '+7', '-', '', 'abc', '00012',
                '2147483647', '2147483648', '-2147483648', '-2147483649', '4294967301',
                '99999999999999999999', '3.999', '-0.9', '12a4']
    contents += [str(rng.randrange(-10 ** 12, 10 ** 12)) for _ in range(20)]
    for text in contents:
        print(f'read {text.replace(" ", "_") or "_empty_"} {read(text)}')


if __name__ == '__main__':
    main()
