#!/usr/bin/env python3
"""Writes the golden file of the built-in tests (seeded, the same on every run).

Tab-separated lines:
  R <hex bits> <places> <text of round(value, places)>
      Python's decimal ROUND_HALF_UP on the "%.13f" text, read back as a
      double and shown as a value with that many places ("%f" cut or padded).
  U <hex of the Latin-1 text> <urllib.parse.quote of its bytes, safe "$-+!*'(),">
  S <hex bits> <width> <precision> <str(value, width, precision)> from "%f"
      Texts avoid "_", "." and "~", which the engine encodes and quote keeps.
"""
import decimal
import random
import struct
import sys
from urllib.parse import quote


def bits(x):
    return struct.pack('<d', x)[::-1].hex()


def fixed_places(x, places):
    s = '%f' % x
    point = s.find('.')
    if places == 0:
        return s[:point]
    have = len(s) - point - 1
    return s[:point + 1 + places] if have > places else s + '0' * (places - have)


def round_text(x, places):
    if places < 0 or places > 12:
        places = 12
    d = decimal.Decimal('%.13f' % x)
    q = d.quantize(decimal.Decimal(1).scaleb(-places), rounding=decimal.ROUND_HALF_UP)
    return fixed_places(float(q), places)


def str_text(x, width, precision):
    if precision < 0:
        precision = 0
    s = '%f' % x
    point = s.find('.')
    i = point if point >= 0 else len(s)
    needed = i + (precision + 1 if precision > 0 else 0)
    if needed > width:
        return '*' * max(width, 0)
    out = ' ' * (width - needed) + s[:i]
    if precision > 0:
        decimals = s[point + 1:] if point >= 0 else ''
        out += '.' + (decimals + '0' * precision)[:precision]
    return out


def main():
    rng = random.Random(115)
    alphabet = [chr(c) for c in range(1, 256) if chr(c) not in '_.~']
    with open(sys.argv[1], 'w', encoding='utf-8') as out:
        for _ in range(100000):
            kind = rng.randrange(4)
            if kind == 0:
                x = rng.randrange(-10**6, 10**6) / 10 ** rng.randrange(0, 8)
            elif kind == 1:
                x = rng.uniform(-1e6, 1e6)
            elif kind == 2:
                x = rng.randrange(-10**5, 10**5) + 0.5 * rng.choice([1, -1]) / 10 ** rng.randrange(0, 6)
            else:
                x = rng.uniform(-1, 1) * 10.0 ** rng.randrange(-8, 9)
            places = rng.randrange(-2, 15)
            out.write('R\t%s\t%d\t%s\n' % (bits(x), places, round_text(x, places)))
        for _ in range(2000):
            text = ''.join(rng.choice(alphabet) for _ in range(rng.randrange(0, 20)))
            data = text.encode('latin-1')
            out.write('U\t%s\t%s\n' % (data.hex(), quote(data, safe="$-+!*'(),")))
        for _ in range(20000):
            x = rng.choice([rng.uniform(-1e7, 1e7), rng.randrange(-10**6, 10**6) / 1000.0,
                            rng.uniform(-1, 1)])
            width = rng.randrange(-2, 25)
            precision = rng.randrange(-2, 12)
            out.write('S\t%s\t%d\t%d\t%s\n' % (bits(x), width, precision,
                                                 str_text(x, width, precision)))


if __name__ == '__main__':
    main()
