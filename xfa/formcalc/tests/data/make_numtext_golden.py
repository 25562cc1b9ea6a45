#!/usr/bin/env python3
"""Writes the golden file of the number-text tests.

Each line is tab-separated:
  N <hex bits> <number text> <decimals> <fixed-decimals text>
  P <text> <hex bits of the number its leading part reads as>
Number texts are Python's "%.12f" and "%f" trimmed by the engine's rules;
the leading number of P texts is read by Python's float(). The generator is
seeded, so the file is the same on every run.
"""
import math
import random
import re
import struct
import sys

COUNT = 100000


def bits(x):
    return struct.pack('<d', x)[::-1].hex()


def c_fixed(x, precision):
    # glibc prints the sign of a NaN; Python does not.
    if math.isnan(x):
        return '-nan' if math.copysign(1.0, x) < 0 else 'nan'
    return '%.*f' % (precision, x)


def format_number(x):
    s = c_fixed(x, 12)
    point = None
    for i in range(99, 0, -1):
        if i < len(s) and s[i] == '.':
            point = i
            break
    if point is None:
        return s[:100]
    end = 100
    while end - 1 > point and (end - 1 >= len(s) or s[end - 1] == '0'):
        end -= 1
    if end - 1 == point:
        end -= 1
    return s[:min(end, len(s), 99)]


def format_decimal(x, d):
    if d < 0 or d > 12:
        d = 12
    s = c_fixed(x, 6)
    point = s.find('.')
    if point < 0:
        return s
    if d == 0:
        return s[:point]
    have = len(s) - point - 1
    if have > d:
        return s[:point + 1 + d]
    return s + '0' * (d - have)


def random_double(rng):
    kind = rng.randrange(8)
    if kind == 0:
        return float(rng.randrange(-10**9, 10**9))
    if kind == 1:
        return rng.uniform(-1000, 1000)
    if kind == 2:
        return rng.uniform(-1, 1) * 10.0 ** rng.randrange(-320, -5)
    if kind == 3:
        return rng.uniform(-1, 1) * 10.0 ** rng.randrange(15, 308)
    if kind == 4:
        return rng.choice([0.0, -0.0, math.inf, -math.inf, math.nan, -math.nan,
                           0.5, 1e100, 2.5, 0.125, 1e15 + 0.3])
    if kind == 5:
        return round(rng.uniform(-100, 100), rng.randrange(0, 13))
    if kind == 6:
        return struct.unpack('<d', struct.pack('<Q', rng.getrandbits(64)))[0]
    return rng.randrange(0, 10**6) / 1000.0


LEADING = re.compile(r'[ \t\n\v\f\r]*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)')


def random_text(rng):
    parts = [rng.choice(['', ' ', '  ', '\u00a0'])]
    parts.append(rng.choice(['', '+', '-']))
    parts.append(''.join(rng.choice('0123456789') for _ in range(rng.randrange(0, 6))))
    if rng.random() < 0.5:
        parts.append('.' + ''.join(rng.choice('0123456789') for _ in range(rng.randrange(0, 5))))
    if rng.random() < 0.3:
        parts.append(rng.choice(['e', 'E']) + rng.choice(['', '+', '-']) +
                     ''.join(rng.choice('0123456789') for _ in range(rng.randrange(0, 4))))
    parts.append(rng.choice(['', 'x', 'abc', ' 7', 'e', '.5', 'inf', 'nan', '0x1A']))
    return ''.join(parts)


def leading_number(text):
    match = LEADING.match(text)
    return float(match.group(1)) if match else 0.0


def main():
    rng = random.Random(20261217)
    with open(sys.argv[1], 'w', encoding='utf-8') as out:
        for _ in range(COUNT):
            x = random_double(rng)
            d = rng.randrange(0, 15)
            out.write('N\t%s\t%s\t%d\t%s\n' % (bits(x), format_number(x), d, format_decimal(x, d)))
        for _ in range(COUNT // 10):
            text = random_text(rng)
            out.write('P\t%s\t%s\n' % (text, bits(leading_number(text))))


if __name__ == '__main__':
    main()
