#!/usr/bin/env python3
"""Writes decimal_goldens.txt: what a script's write of a number stores in
a decimal element, and the number a read of that text gives.

The arithmetic is done step by step in single precision where the stored
files were made that way (struct.pack('f', ...) rounds each step):

  write: thousandths = trunc(x * 999.99994f) in 64 bits (nothing stored
         for NaN, the infinities and values past the 64-bit range), stored
         as "%f" of thousandths * 0.001f.
  read:  f = the text's sign, digits and fraction summed digit by digit in
         single precision (each fraction digit times a weight that is
         multiplied by 0.1f per digit), thousandths = trunc(f * 999.99994f)
         in single precision, saturated to 32 bits (not packed into a
         measurement's 28 bits), read as thousandths * 0.001f.

Each line: INPUT(hex) STORED|- READ(repr)|-
Usage: make_decimal_goldens.py > decimal_goldens.txt
"""
import math
import random
import struct


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def f32_steps(x, steps):
    bits = struct.unpack('I', struct.pack('f', x))[0]
    return [struct.unpack('f', struct.pack('I', bits + k))[0] for k in steps]


SCALE = struct.unpack('f', struct.pack('I', 0x4479FFFF))[0]
MILLI = f32(0.001)


def write(x):
    scaled = x * SCALE
    if not math.isfinite(scaled) or scaled >= 2.0 ** 63 or scaled < -(2.0 ** 63):
        return None
    return '%f' % (math.trunc(scaled) * MILLI)


def parse(text):
    at, negative = 0, False
    if text[:1] in ('+', '-'):
        negative, at = text[0] == '-', 1
    value = 0.0
    while at < len(text) and text[at].isdigit():
        value = f32(f32(value * 10) + int(text[at]))
        at += 1
    if at < len(text) and text[at] == '.':
        at += 1
        weight = f32(0.1)
        while at < len(text) and text[at].isdigit():
            value = f32(value + f32(int(text[at]) * weight))
            weight = f32(weight * f32(0.1))
            at += 1
    return -value if negative else value


def read(text):
    scaled = f32(parse(text) * SCALE)
    if scaled >= 2147483520.0:
        thousandths = 2 ** 31 - 1
    elif scaled <= -2147483648.0:
        thousandths = -(2 ** 31)
    else:
        thousandths = math.trunc(scaled)
    return thousandths * MILLI


def inputs():
    values = [0.0, -0.0, 1.0, -1.0, 2.0, -2.0, 12.5, -12.5, 0.5, 0.001, -0.001, 0.0005,
              -0.0005, 0.0009999, 1.0005, 42.0, 99.99, 100.0, 1000.0, 1234.5678, 65535.0,
              134217.727, -134217.727, 134217.728, -134217.728, 134217.7275, 134217.729,
              -134217.729, 134218.0, 200000.0, 1e6, -1e6, 1e9, 1e12, 1e15, -1e15, 9.2e15,
              1e16, -1e16, 1e300, float('nan'), float('inf'), float('-inf')]
    values += [i / 4 for i in range(-20, 21)]
    values += f32_steps(134217.727, range(-3, 4)) + f32_steps(-134217.727, range(-3, 4))
    values += f32_steps(2.0, range(-2, 3)) + f32_steps(0.001, range(-2, 3))
    rng = random.Random(283)
    values += [f32(rng.uniform(-1000, 1000)) for _ in range(40)]
    values += [round(rng.uniform(-200000, 200000), 3) for _ in range(40)]
    return values


def main():
    for x in inputs():
        stored = write(x)
        if stored is None:
            print(f'{x.hex()} - -')
        else:
            print(f'{x.hex()} {stored} {read(stored)!r}')


if __name__ == '__main__':
    main()
