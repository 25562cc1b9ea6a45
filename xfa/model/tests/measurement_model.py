#!/usr/bin/env python3
"""Writes data/measurements.txt: random measurement texts with the word,
text and unit conversions a measurement must give for them.

The model repeats every single-precision step of the number reader, the
scaling and the conversions (struct rounding to float after each operation),
so the C++ side must agree bit for bit. Reads nothing; the seed is fixed.
Run: python3 measurement_model.py > data/measurements.txt
"""
import random
import struct


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def bits(x):
    return struct.unpack("<I", struct.pack("<f", x))[0]


SCALE = struct.unpack("<f", struct.pack("<I", 0x4479FFFF))[0]
UNITS = {"": 0, "%": 1, "em": 3, "pt": 4, "in": 5, "pc": 6, "cm": 7, "mm": 8, "mp": 9,
         "xx": 0, "p": 0}
SUFFIX = {1: "%%", 3: "em", 4: "pt", 5: "in", 6: "pc", 7: "cm", 8: "mm", 9: "mp"}
TO_POINTS = {4: 1.0, 5: 72.0, 6: 12.0, 7: 28.346457, 8: 2.8346457, 9: 0.001}
FROM_POINTS = {4: 1.0, 5: 0.013888889, 6: 0.083333336, 7: 0.035277776, 8: 0.35277778, 9: SCALE}


def read_number(text):
    pos, negative, value = 0, False, 0.0
    if pos < len(text) and text[pos] in "+-":
        negative = text[pos] == "-"
        pos += 1
    while pos < len(text) and text[pos].isdigit():
        value = f32(f32(value * 10) + int(text[pos]))
        pos += 1
    if pos < len(text) and text[pos] == ".":
        pos += 1
        weight = f32(0.1)
        while pos < len(text) and text[pos].isdigit():
            value = f32(value + f32(int(text[pos]) * weight))
            weight = f32(weight * f32(0.1))
            pos += 1
    return (-value if negative else value), pos


def parse(text):
    if not text:
        return 0
    if text[0] == "=":
        text = text[1:]
    number, used = read_number(text)
    thousandths = int(f32(number * SCALE))
    word = ((thousandths << 4) | UNITS.get(text[used:], 0)) & 0xFFFFFFFF
    return word - (1 << 32) if word & 0x80000000 else word


def to_string(word):
    value = (word >> 4) * 0.001
    unit = word & 0xF
    if unit in SUFFIX:
        return ("%f" + SUFFIX[unit]) % value, 1
    return "%f" % value, 0


def to_unit(word, unit):
    own = word & 0xF
    value = f32(f32(word >> 4) * f32(0.001))
    if own == unit:
        return value, 1
    if own not in TO_POINTS or unit not in FROM_POINTS:
        return 0.0, 0
    points = f32(value * f32(TO_POINTS[own]))
    return f32(points * f32(FROM_POINTS[unit])), 1


def random_text(rng):
    text = rng.choice(["", "=", ""])
    text += rng.choice(["", "", "-", "+"])
    text += "".join(rng.choice("0123456789") for _ in range(rng.randint(0, 6)))
    if rng.random() < 0.6:
        text += "." + "".join(rng.choice("0123456789") for _ in range(rng.randint(0, 4)))
    return text + rng.choice(list(UNITS))


def main():
    rng = random.Random(173)
    for _ in range(1000):
        text = random_text(rng)
        word = parse(text)
        string, ok = to_string(word)
        fields = [text, str(word), string, str(ok)]
        for unit in range(10):
            value, unit_ok = to_unit(word, unit)
            fields.append("%08x:%d" % (bits(value), unit_ok))
        print("\t".join(fields))


if __name__ == "__main__":
    main()
